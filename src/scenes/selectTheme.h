#pragma once
// The scene `selectTheme`: the daily puzzle's wheel of themes. The theme is drawn when the scene
// is built; Go plays a rewarded video that stamps the day and spins the wheel, Stop lets it halt
// on the drawn theme, and the game scene then starts the daily puzzle with it.

#include <functional>
#include <memory>
#include <string>

#include "platform/scenes.h"
#include "scripts/data/db.h"
#include "scripts/game/lightsGroup.h"
#include "scripts/game/wheelOfFortune.h"
#include "scripts/kit/oneFrameButton.h"

namespace zorvel {

// The daily screens' buttons: h = 0.05 x (screen width + screen height) high and 4 h wide, or,
// where that is wider than 0.7 x the screen width, that wide and `clampedHeight` x the width high.
struct DailyButtonSize {
    double width, height;
};
DailyButtonSize dailyButtonSize(double clampedHeight);

// The daily screens' backdrop: their background over the whole screen and the lights (1.5 x the
// screen width across, 16 rays) at its centre, both put into `view`.
std::unique_ptr<lightsGroup> newDailyBackdrop(engine::Group& view);

// The daily screens' long red button: frame `red_button_long` of the dialog atlas with a label
// in `neSkif` at a tenth of its width, swelling while pressed, built disabled and hidden.
std::unique_ptr<oneFrameButton> newDailyButton(engine::Group& parent, const std::string& name,
                                               const std::string& textKey, double width, double height,
                                               std::function<void()> onTap, double labelX = 0);

class selectTheme : public engine::Scene {
public:
    void create(engine::Group& view, const engine::Params& params) override;
    void show(engine::Phase phase, const engine::Params& params) override;
    void hide(engine::Phase phase) override;
    void destroy() override;
    bool backBtnFunc() override;
    // The wheel has halted on the drawn theme.
    void endRollFunc();

    const ThemeDraw& theme() const { return theme_; }
    wheelOfFortune* wheel() const { return wheel_.get(); }
    lightsGroup* lights() const { return lights_.get(); }
    const std::shared_ptr<engine::Text>& prompt() const { return prompt_; }

private:
    void goTapped();
    void videoWatched();
    void videoClosed();
    void stopTapped();
    // Leaves for the main menu once, whatever asks for it again.
    void toMainMenu();
    void setStartControls(bool on);

    ThemeDraw theme_;
    std::unique_ptr<wheelOfFortune> wheel_;
    std::unique_ptr<oneFrameButton> playBtn_, stopBtn_, backBtn_;
    std::shared_ptr<engine::Text> prompt_;
    std::unique_ptr<lightsGroup> lights_;
    double promptScale_ = 1;
    bool videoAsked_ = false;
    bool leaving_ = false;
    engine::Lifetime lifetime_;
    // Advert callbacks may arrive after the scene is gone; they check this first.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

std::unique_ptr<engine::Scene> newSelectTheme();

}  // namespace zorvel
