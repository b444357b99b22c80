#include "platform/core_deferred.h"

#include <vector>

namespace engine {

namespace {
int depth = 0;
std::vector<std::shared_ptr<void>>& graveyard() {
    // Never destroyed: what waits here is released only by the engine, never by the end of the process.
    static auto& g = *new std::vector<std::shared_ptr<void>>;
    return g;
}
}  // namespace

DispatchGuard::DispatchGuard() {
    ++depth;
}

DispatchGuard::~DispatchGuard() {
    if (depth > 1) {
        --depth;
        return;
    }
    // Releasing may run destructors that defer more; keep the guard up while emptying.
    while (!graveyard().empty()) {
        auto batch = std::move(graveyard());
        graveyard().clear();
        batch.clear();
    }
    --depth;
}

void deferRelease(std::shared_ptr<void> object) {
    if (depth == 0) return;  // `object` goes out of scope here
    graveyard().push_back(std::move(object));
}

}  // namespace engine
