#include "platform/sdk/playGames.h"

#include "platform/sdk/localPlayGames.h"

namespace engine::sdk {

namespace {
std::shared_ptr<PlayGames>& current() {
    // Kept to the very end: a desktop SDK may hold nodes on the stage.
    static auto* sdk = new std::shared_ptr<PlayGames>;
    return *sdk;
}
}  // namespace

PlayGames& playGames() {
    if (!current()) current() = std::make_shared<LocalPlayGames>();
    return *current();
}

void setPlayGames(std::shared_ptr<PlayGames> sdk) {
    current() = std::move(sdk);
}

}  // namespace engine::sdk
