#include "platform/sdk/gameCenter.h"

#include "platform/sdk/localGameCenter.h"

namespace engine::sdk {

namespace {
std::shared_ptr<GameCenter>& current() {
    // Kept to the very end: a desktop SDK may hold nodes on the stage.
    static auto* sdk = new std::shared_ptr<GameCenter>;
    return *sdk;
}
}  // namespace

GameCenter& gameCenter() {
    if (!current()) current() = std::make_shared<LocalGameCenter>();
    return *current();
}

void setGameCenter(std::shared_ptr<GameCenter> sdk) {
    current() = std::move(sdk);
}

}  // namespace engine::sdk
