#pragma once
// The mascot's speech bubble of the tutorial, and the overlay that shows one: a framed bubble
// with the mascot's face, a text, an optional Continue button and a pointer aimed at what the
// bubble talks about, over a dim or a see-through layer.

#include <functional>
#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/scenes.h"
#include "scripts/kit/oneFrameButton.h"

namespace zorvel {

// Where the pointer stands and which way it points.
enum class HelpPointer { up, down, right };

class helpBubble {
public:
    struct Options {
        double W = 0;  // the bubble's own size, content units
        double H = 0;
        std::string textKey{};
        HelpPointer pointer = HelpPointer::up;
        double pointerAt = 0;  // along the edge it stands on, from the centre, in bubble widths
        bool continueBtn = false;
        std::function<void()> onContinue{};  // the Continue button's release
    };
    explicit helpBubble(Options options);
    ~helpBubble();
    helpBubble(const helpBubble&) = delete;
    helpBubble& operator=(const helpBubble&) = delete;

    // The group's origin is the bubble's centre; the pointer reaches outside it.
    engine::GroupPtr getImgGroup() const { return group_; }
    void setEnabled(bool enabled);
    void deleteSelf();

    double width() const { return W_; }
    double height() const { return H_; }
    const std::shared_ptr<engine::Image>& pointer() const { return arrow_; }
    const std::shared_ptr<engine::Image>& face() const { return face_; }
    const std::shared_ptr<engine::Text>& text() const { return text_; }
    oneFrameButton* continueButton() const { return button_.get(); }
    // Where the pointer's tip is, in content coordinates, and the way it points (unit vector).
    engine::Point tipInContent() const;
    engine::Point direction() const;

private:
    engine::GroupPtr group_;
    double W_ = 0, H_ = 0;
    std::shared_ptr<engine::Image> arrow_, face_;
    std::shared_ptr<engine::Text> text_;
    std::unique_ptr<oneFrameButton> button_;
    engine::Point dir_;
};

// One tutorial overlay: builds its bubble when created, places it from the parameters, and
// answers the back key as the bubble's rules say.
class helpOverlay : public engine::Scene {
public:
    // What lies under the bubble: a dim that blocks the game, the same dim closing the bubble on
    // a touch, or nothing the player sees or touches.
    enum class Layer { dim, dimListening, transparent };
    // The back key: treated as Continue, closing the bubble, or only the tap sound.
    enum class Back { asContinue, close, tapOnly };
    struct Options {
        helpBubble::Options bubble{};  // its size in screen widths (W and H), its text and pointer
        Layer layer = Layer::dim;
        Back back = Back::tapOnly;
        // Continue (and the back key that stands for it), after the tap sound, given the
        // overlay's parameters; closes the bubble when not given.
        std::function<void(const engine::Params&)> onContinue{};
        // Where the bubble's centre goes, given the overlay's parameters and the bubble.
        std::function<engine::Point(const engine::Params&, const helpBubble&)> place{};
    };
    explicit helpOverlay(Options options) : opts_(std::move(options)) {}

    void create(engine::Group& view, const engine::Params& params) override;
    void show(engine::Phase phase, const engine::Params& params) override;
    void hide(engine::Phase phase) override;
    void destroy() override;
    bool backBtnFunc() override;
    // Enter presses Continue on a bubble that has one.
    bool defaultBtnFunc() override;

    helpBubble* bubble() const { return bubble_.get(); }
    const std::shared_ptr<engine::RectShape>& layer() const { return layer_; }

private:
    void doContinue();
    void close();

    Options opts_;
    engine::Params params_;
    std::unique_ptr<helpBubble> bubble_;
    std::shared_ptr<engine::RectShape> layer_;
    bool closing_ = false;
};

// A number among an overlay's parameters, or `fallback` when it is missing or not a number.
double numberParam(const engine::Params& params, const char* key, double fallback);

// The tool bar's bottom edge on the game screen, where the bubble about the coins hangs.
double toolBarBottom();

}  // namespace zorvel
