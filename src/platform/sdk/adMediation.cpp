#include "platform/sdk/adMediation.h"

namespace engine::sdk {

namespace {
std::shared_ptr<AdMediation>& current() {
    // Kept to the very end: a desktop SDK may hold nodes on the stage.
    static auto* sdk = new std::shared_ptr<AdMediation>;
    return *sdk;
}
}  // namespace

AdMediation& adMediation() {
    if (!current()) current() = std::make_shared<NoAdverts>();
    return *current();
}

void setAdMediation(std::shared_ptr<AdMediation> sdk) {
    current() = std::move(sdk);
}

}  // namespace engine::sdk
