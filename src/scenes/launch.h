#pragma once
// The scene `launch`, first of every start: the launch picture, the platform set-up, the database
// with the start count and the first-start preparation, the player's flags into the game-wide
// values, and then the terms consent, the age gate or, with both settled, the services and the
// main menu.

#include <memory>
#include <string>

#include "platform/scenes.h"

namespace zorvel {

class Launch : public engine::Scene {
public:
    void create(engine::Group& view, const engine::Params& params) override;
    void show(engine::Phase phase, const engine::Params& params) override;
    // No back action: the back key does nothing while the game starts.

private:
    void goToMainMenu();
};

std::unique_ptr<engine::Scene> newLaunch();

// The launch picture of a resolution multiplier: "Launch.png", "Launch@2x.png" or "Launch@3x.png".
std::string launchPictureFile(int mult);

// Opens the database (copying or upgrading it), counts the start, prepares pack 1 level 1 on the
// very first start and copies the player's flags into the game-wide values.
void countStartAndReadFlags();

}  // namespace zorvel
