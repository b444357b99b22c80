#pragma once
// The form of the overlays that ask and wait for an answer: the veil and one choiceBox 0.8 x the
// screen wide, centred. Its buttons take touches once the dialog has appeared and stop when it
// has been hidden. The rate and all-levels-complete dialogs are made of it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scenes.h"
#include "scripts/dialogs/choiceBox.h"

namespace zorvel {

class choiceDialog : public engine::Scene {
public:
    struct Content {
        std::string picture{};
        std::string text{};
        std::vector<DialogButtonOptions> buttons{};
        // The button Enter presses; none where the answers weigh the same.
        std::optional<size_t> defaultButton{};
    };
    // Both get the dialog, so that the buttons' actions can close it.
    using Build = std::function<Content(choiceDialog&)>;
    using Back = std::function<void(choiceDialog&)>;

    choiceDialog(Build build, Back back);

    void create(engine::Group& view, const engine::Params& params) override;
    void show(engine::Phase phase, const engine::Params& params) override;
    void hide(engine::Phase phase) override;
    void destroy() override;
    // The back key and whichever button the content hands it to.
    bool backBtnFunc() override;
    bool defaultBtnFunc() override;

    // Whether this dialog is the overlay on screen; a late tap of a dialog on its way out does
    // nothing.
    bool isShown() const;

private:
    Build build_;
    Back back_;
    std::unique_ptr<choiceBox> box_;
    std::optional<size_t> defaultButton_;
};

}  // namespace zorvel
