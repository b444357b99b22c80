#include "scenes/overlay/help2.h"

#include "scripts/ads/ads.h"
#include "scripts/core/gv.h"
#include "scripts/kit/helpBubble.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newHelp2() {
    // The level play object closes it when the first word is found.
    return std::make_unique<helpOverlay>(helpOverlay::Options{
        .bubble = {.W = 0.8, .H = 0.24, .textKey = "HelpText2", .pointer = HelpPointer::down},
        .layer = helpOverlay::Layer::transparent,
        .back = helpOverlay::Back::tapOnly,
        .place = [](const engine::Params&, const helpBubble&) {
            return engine::Point{gv().W / 2, 0.55 * gv().H - ads().getAdsHeight()};
        }});
}

}  // namespace zorvel
