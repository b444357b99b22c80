#include "scenes/overlay/help1.h"

#include "scripts/ads/ads.h"
#include "scripts/core/gv.h"
#include "scripts/kit/helpBubble.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newHelp1() {
    return std::make_unique<helpOverlay>(helpOverlay::Options{
        .bubble =
            {.W = 0.8, .H = 0.48, .textKey = "HelpText1", .pointer = HelpPointer::up, .continueBtn = true},
        .layer = helpOverlay::Layer::dim,
        .back = helpOverlay::Back::asContinue,
        // The next bubble takes this one's place and lets the player at the grid.
        .onContinue = [] { engine::scenes().showOverlay("help2", {.isModal = false}); },
        .place =
            [](const engine::Params&, const helpBubble&) {
                return engine::Point{gv().W / 2, 0.6 * gv().H - ads().getAdsHeight()};
            }});
}

}  // namespace zorvel
