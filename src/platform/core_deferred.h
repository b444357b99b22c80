#pragma once
// Deferred release of objects whose code may still be on the stack. Every entry point of the
// engine core (a touch, a clock step, a scene change, the back key) holds a DispatchGuard; objects
// handed to deferRelease while one is held are let go only when the outermost guard ends, so a
// callback can tear down the screen it belongs to and still return safely.

#include <memory>

namespace engine {

class DispatchGuard {
public:
    DispatchGuard();
    ~DispatchGuard();
    DispatchGuard(const DispatchGuard&) = delete;
    DispatchGuard& operator=(const DispatchGuard&) = delete;
};

// Keeps `object` alive until the outermost DispatchGuard ends (or releases it at once when none
// is held).
void deferRelease(std::shared_ptr<void> object);

}  // namespace engine
