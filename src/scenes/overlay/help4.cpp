/*
 * Configures a helpOverlay with a dimming layer and a bubble that has its own continue button. The
 * position is worked out from the bubble's measured bounds and ignores the scene parameters.
 */
#include "scenes/overlay/help4.h"

#include "scripts/core/gv.h"
#include "scripts/kit/helpBubble.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newHelp4() {
    return std::make_unique<helpOverlay>(
        helpOverlay::Options{.bubble = {.W = 0.8,
                                        .H = 0.4,
                                        .textKey = "HelpText4",
                                        .pointer = HelpPointer::up,
                                        .pointerAt = 0.4,
                                        .continueBtn = true},
                             .layer = helpOverlay::Layer::dim,
                             .back = helpOverlay::Back::asContinue,
                             // Just below the tool bar, the pointer reaching up to the coin counter.
                             .place = [](const engine::Params&, const helpBubble& bubble) {
                                 const auto bounds = bubble.getImgGroup()->contentBounds();
                                 // bounds.y is the upper edge relative to the group's origin, so
                                 // subtracting it puts that edge at the bar's bottom: with -120
                                 // and a bar ending at 60, the origin goes to 180.
                                 return engine::Point{gv().W / 2, toolBarBottom() - bounds.y};
                             }});
}

}  // namespace zorvel
