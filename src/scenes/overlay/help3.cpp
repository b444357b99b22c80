#include "scenes/overlay/help3.h"

#include "scripts/core/gv.h"
#include "scripts/kit/helpBubble.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newHelp3() {
    // The level play object closes it when the hint is taken.
    return std::make_unique<helpOverlay>(helpOverlay::Options{
        .bubble =
            {.W = 0.7, .H = 0.28, .textKey = "HelpText3", .pointer = HelpPointer::right, .pointerAt = 0.3},
        .layer = helpOverlay::Layer::transparent,
        .back = helpOverlay::Back::tapOnly,
        // The bubble and its pointer together stand a little left of the middle; the pointer, low
        // on the bubble's right edge, is level with the word panel (`y`) and the hint button at its
        // end, so the bubble rises above the panel and leaves the tile row under it in sight.
        .place = [](const engine::Params& params, const helpBubble& bubble) {
            const auto bounds = bubble.getImgGroup()->contentBounds();
            const double centreOffset = bounds.x + bounds.width / 2;
            return engine::Point{0.45 * gv().W - centreOffset,
                                 numberParam(params, "y", gv().H / 2) - bubble.pointer()->y};
        }});
}

}  // namespace zorvel
