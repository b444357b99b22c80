#pragma once
// The scene `mainScene`, the hub of the game: the mascot with the pulsing play button, the shelf
// with the achievements, leaderboard and community buttons and the radio carrying the music and
// sound switches, the information button, the daily-puzzle alarm clock and the coins button with
// the balance. The clock comes alive and rings once the daily puzzle may be played.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/scenes.h"
#include "platform/timeline.h"
#include "scripts/core/pictureDecoder.h"

namespace zorvel {

class button;
class oneFrameButton;
class switchButton;

class mainScene : public engine::Scene {
public:
    mainScene();
    ~mainScene() override;

    void create(engine::Group& view, const engine::Params& params) override;
    void show(engine::Phase phase, const engine::Params& params) override;
    void hide(engine::Phase phase) override;
    void destroy() override;
    // The back key leaves the game.
    bool backBtnFunc() override;

    // Enables or disables every control of the menu together.
    void enableButtons(bool flag);
    void showDailyPuzzleAvailable();
    void hideDailyPuzzleAvailable();
    // Rings once now and then every 10 s.
    void ringClock();
    // A rewarded video has credited `addCoins` coins: the balance is read again from the settings
    // and the coins message opens.
    void showAddCoinsDialog(int addCoins);

    // The daily puzzle's three conditions, evaluated now.
    bool dailyPuzzleConditionHolds() const;
    bool dailyPuzzleIsAvailable() const { return dailyPuzzleIsAvailable_; }
    bool isRinging() const { return ringTimer_ != 0; }

    // The pieces the layout is checked by.
    engine::GroupPtr shelf() const { return shelf_; }
    engine::GroupPtr radio() const { return radio_; }
    engine::GroupPtr clockGroup() const { return clockGroup_; }
    engine::GroupPtr mascot() const { return mascot_; }
    engine::GroupPtr playButton() const;
    engine::GroupPtr infoButton() const;
    engine::GroupPtr storeButton() const;
    engine::GroupPtr musicSwitch() const;
    engine::GroupPtr soundSwitch() const;
    std::shared_ptr<engine::Text> balanceText() const { return balance_; }
    std::shared_ptr<engine::Image> eyes() const { return eyes_; }
    std::shared_ptr<engine::Image> shelfPicture() const { return shelfPicture_; }
    // The shelf's buttons from the left: achievements, leaderboard, community, hidden community.
    engine::GroupPtr shelfButton(int i) const;
    const pictureDecoder& decoder() const { return decoder_; }

    // The pictures this scene's first frame draws: its own pictures and the atlases its sprites
    // come from. A screen that leads here decodes them ahead.
    static std::vector<std::string> picturesOfMainScene();

private:
    void buildBackground(engine::Group& view);
    void buildShelf(engine::Group& view);
    // Built after the bottom row, which it must stay clear of; drawn below it.
    void buildMascot();
    void buildBottomRow(engine::Group& view);
    void buildClock(engine::Group& view, double centreX, double bottom);
    // Runs the availability check; true once it has succeeded.
    void checkDailyPuzzle();
    void ringOnce();
    void cancelTimers();

    void onGameServicesButton(bool achievements);
    void onCommunityButton(const std::string& linkKey);
    void onMusicSwitch();
    void onSoundSwitch();
    void onClock();
    void setBalance(std::int64_t coins);

    bool allLevelsComplete_ = false;
    std::int64_t coins_ = 0;
    std::int64_t dailyPuzzleTime_ = 0;
    int completedLevels_ = 0;
    bool dailyPuzzleIsAvailable_ = false;
    engine::TimerId ringTimer_ = 0;
    engine::TimerId checkDailyPuzzleTimer_ = 0;
    engine::TimerId rehearseTimer_ = 0;
    int soundTaps_ = 0;

    engine::GroupPtr shelf_, radio_, mascot_, clockGroup_, storeGroup_;
    std::shared_ptr<engine::Image> shelfPicture_, eyes_, dot_;
    std::shared_ptr<engine::Text> balance_, dotText_;
    double eyesX_ = 0, eyesY_ = 0;
    double shelfBottom_ = 0, bottomRowTop_ = 0;

    std::unique_ptr<button> playBtn_, iBtn_, achBtn_, leadBtn_, vkBtn_, fBtn_, storeBtn_;
    std::unique_ptr<switchButton> musicSwitch_, soundSwitch_, voiceSwitch_;
    std::unique_ptr<oneFrameButton> clockBtn_;
    // Pack selection's pictures, decoded while the menu rests: its play button leads there.
    pictureDecoder decoder_;
};

std::unique_ptr<engine::Scene> newMainScene();

}  // namespace zorvel
