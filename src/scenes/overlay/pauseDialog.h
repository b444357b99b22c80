#pragma once
// What the two pause overlays share: the veil, the dialog with its picture, a column of buttons,
// the music and sound switches and the promotion strip; Continue and the back key return to the
// game where it was.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scenes.h"
#include "scripts/kit/buttonColumn.h"
#include "scripts/kit/promoStrip.h"
#include "scripts/kit/soundSwitches.h"

namespace zorvel {

class pauseDialog : public engine::Scene {
public:
    // `pause` of a pack level, or `pauseThemes` of the daily puzzle.
    enum class Kind { pack, daily };
    explicit pauseDialog(Kind kind) : kind_(kind) {}

    void create(engine::Group& view, const engine::Params& params) override;
    void show(engine::Phase phase, const engine::Params& params) override;
    void hide(engine::Phase phase) override;
    void destroy() override;
    // Sound `tap`, then the overlay hides and the game goes on.
    bool backBtnFunc() override;
    // Enter presses Continue.
    bool defaultBtnFunc() override;

    promoStrip* strip() const { return strip_.get(); }
    engine::GroupPtr dialog() const { return dialog_; }

private:
    void leaveFor(const std::string& scene, const engine::Params& params);

    Kind kind_;
    int pack_ = 0;
    bool leaving_ = false;
    engine::GroupPtr dialog_;
    std::unique_ptr<buttonColumn> buttons_;
    size_t continueIndex_ = 0;
    std::unique_ptr<soundSwitches> switches_;
    std::unique_ptr<promoStrip> strip_;
};

}  // namespace zorvel
