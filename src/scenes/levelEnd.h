#pragma once
// The scene `levelEnd`: the celebration after a pack level solved for the first time. A phrase,
// the pack cover losing the level's piece, a gift of coins (doubled after a video when one is on
// offer), the rate prompt at every fifth gift and, after the very first level, the last tutorial
// bubble. Continue (or the back key) may show an interstitial and goes on to the next level
// through `load`, or to the main menu after the last level of the last pack.

#include <memory>

#include "platform/scenes.h"
#include "scripts/game/lightsGroup.h"
#include "scripts/game/present.h"
#include "scripts/kit/oneFrameButton.h"
#include "scripts/packSlider/packImage.h"

namespace zorvel {

class levelEnd : public engine::Scene {
public:
    void create(engine::Group& view, const engine::Params& params) override;
    void show(engine::Phase phase, const engine::Params& params) override;
    void hide(engine::Phase phase) override;
    void destroy() override;
    // The back key and Continue: an interstitial when one may be shown, then the next scene.
    bool backBtnFunc() override;
    void goToNextScene();
    // The Double button's pulse.
    void blinkButton();

    // What the tests read.
    bool doublingOffered() const { return offer_; }
    present* gift() const { return gift_.get(); }
    packImage* cover() const { return cover_.get(); }
    lightsGroup* lights() const { return lights_.get(); }
    oneFrameButton* continueButton() const { return continue_.get(); }
    oneFrameButton* doubleButton() const { return double_.get(); }
    double coverSide() const { return side_; }
    double coverCentreY() const { return coverY_; }
    double shownAt() const { return shownAt_; }  // app time the sequence started

private:
    void runSequence();
    void openGift();
    void onGiftOpened();
    void doubleTouch();

    int oldPack_ = 0, oldLevel_ = 0, pack_ = 0, level_ = 0, levelsInPack_ = 0;
    bool allLevelsComplete_ = false;
    bool offer_ = false;
    bool leaving_ = false, gone_ = false;
    double side_ = 0, coverY_ = 0, shownAt_ = 0;
    engine::NodePtr phrase_, tick_;
    std::unique_ptr<present> gift_;
    std::unique_ptr<packImage> cover_;
    std::unique_ptr<lightsGroup> lights_;
    std::unique_ptr<oneFrameButton> continue_, double_;
    engine::TimerId pulseTimer_ = 0;
    engine::Lifetime lifetime_;  // the sequence's timers and tweens, the pulse
    // Advert callbacks may come after the scene is gone; they check this first.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

std::unique_ptr<engine::Scene> newLevelEnd();

}  // namespace zorvel
