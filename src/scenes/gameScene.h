#pragma once
// The scene `gameScene`: one level in play. It reads what the level needs, decides on the banner,
// builds the level play object and hands it the back key and the coins from video.

#include <memory>
#include <string>
#include <vector>

#include "platform/scenes.h"
#include "scripts/game/game.h"

namespace zorvel {

class gameScene : public engine::Scene {
public:
    void create(engine::Group& view, const engine::Params& params) override;
    void show(engine::Phase phase, const engine::Params& params) override;
    void destroy() override;
    bool backBtnFunc() override;
    // The coins-for-video overlay has added n coins to the settings.
    void updateCoins(int n);

    // The pictures the first frame of a standard level draws that are not in an atlas: the
    // level's photograph and the background. Level selection decodes them ahead.
    static std::vector<std::string> picturesOfGameScene(int pack, int level);

    game* getGame() const { return game_.get(); }
    double adsHeight() const { return adsHeight_; }
    const std::string& placement() const { return placement_; }

private:
    std::unique_ptr<game> game_;
    std::string placement_;
    double adsHeight_ = 0;
    bool unplayable_ = false;  // the level has no word to find and is left at once
};

// True when every word of a level can be spelt from tiles and there is at least one.
bool hasPlayableWords(const std::vector<std::string>& words);

std::unique_ptr<engine::Scene> newGameScene();

}  // namespace zorvel
