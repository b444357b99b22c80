/*
 * Builds the dimmed tutorial overlay with the `HelpText6` bubble, hung at a height the caller
 * passes.
 */
#include "scenes/overlay/help6.h"

#include "scripts/core/gv.h"
#include "scripts/kit/helpBubble.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newHelp6() {
    return std::make_unique<helpOverlay>(helpOverlay::Options{
        .bubble = {.W = 0.8, .H = 0.32, .textKey = "HelpText6", .pointer = HelpPointer::up, .pointerAt = 0.3},
        .layer = helpOverlay::Layer::dimListening,
        .back = helpOverlay::Back::close,
        // The group's top edge (the pointer's) at `y`, on the pack cover.
        .place = [](const engine::Params& params, const helpBubble& bubble) {
            const double y = numberParam(params, "y", gv().H / 3);
            const auto bounds = bubble.getImgGroup()->contentBounds();
            // `bounds.y` is the content's top measured from the group's origin: with -100 and a
            // `y` of 300, the origin goes to 400.
            return engine::Point{gv().W / 2, y - bounds.y};
        }});
}

}  // namespace zorvel
