#pragma once
// The scene `levelEndThemes`: the daily puzzle's end screen. It grants the daily coins as it is
// built, plays its celebration (the clock bursts, the coins fly off, the mascot appears) and
// offers the main menu or, when a rewarded video is ready, another daily puzzle at once.

#include <memory>
#include <string>
#include <vector>

#include "platform/scenes.h"
#include "scripts/game/lightsGroup.h"
#include "scripts/kit/oneFrameButton.h"

namespace zorvel {

class levelEndThemes : public engine::Scene {
public:
    void create(engine::Group& view, const engine::Params& params) override;
    void show(engine::Phase phase, const engine::Params& params) override;
    void hide(engine::Phase phase) override;
    void destroy() override;
    bool backBtnFunc() override;
    // Leaves for the main menu.
    void goToNextScene();

    bool replayOffered() const { return replayOffer_; }
    // The coins were added to the stored balance (false while they are owed).
    bool coinsGranted() const { return coinsGranted_; }
    lightsGroup* lights() const { return lights_.get(); }

private:
    void grow(const std::shared_ptr<engine::Node>& node, double time, engine::Easing easing, double full = 1);
    void burstClock();
    void payWhatIsOwed();
    // Leaves once; a second tap, the back key or a queued step asks in vain.
    void leave(const std::string& scene);

    bool replayOffer_ = false;
    bool coinsGranted_ = false;
    bool leaving_ = false;
    std::unique_ptr<oneFrameButton> okBtn_, rewardedBtn_;
    std::shared_ptr<engine::Text> title_, coinsText_;
    std::shared_ptr<engine::Image> clock_, mascot_;
    engine::GroupPtr coins_;
    std::unique_ptr<lightsGroup> lights_;
    double clockW_ = 0;
    double titleScale_ = 1;
    engine::Lifetime lifetime_;
};

std::unique_ptr<engine::Scene> newLevelEndThemes();

}  // namespace zorvel
