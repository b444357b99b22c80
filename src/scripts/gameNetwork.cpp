/*
 * Hands out one game network object per platform, built on first request and kept until reset; a
 * platform other than "android" gets the GCenter one.
 */
#include "scripts/gameNetwork.h"

#include <memory>

#include "scripts/gCenter.h"
#include "scripts/gpgs.h"

namespace zorvel {

namespace {

std::unique_ptr<Gpgs>& gpgsInstance() {
    static std::unique_ptr<Gpgs> g;
    return g;
}

std::unique_ptr<GCenter>& gCenterInstance() {
    static std::unique_ptr<GCenter> g;
    return g;
}

}  // namespace

GameNetwork* gameNetworkFor(const std::string& platform) {
    if (platform == "android") {
        if (!gpgsInstance()) gpgsInstance() = std::make_unique<Gpgs>();
        return gpgsInstance().get();
    }
    if (!gCenterInstance()) gCenterInstance() = std::make_unique<GCenter>();
    return gCenterInstance().get();
}

// Destroys both objects, so pointers handed out earlier must not be used again; the next request
// builds a new one.
void resetGameNetworks() {
    gpgsInstance().reset();
    gCenterInstance().reset();
}

}  // namespace zorvel
