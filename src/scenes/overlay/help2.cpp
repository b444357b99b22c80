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
        // Under the picture (`pictureBottom`, passed on by help1), clear of the things in it, the
        // pointer reaching down towards the tiles; without it, a little above the middle.
        .place = [](const engine::Params& params, const helpBubble& bubble) {
            const double pictureBottom = numberParam(params, "pictureBottom", -1);
            if (pictureBottom < 0) return engine::Point{gv().W / 2, 0.55 * gv().H - ads().getAdsHeight()};
            // The pointer stands below the body, so the bounds' upper edge is the body's half height.
            const double halfBody = -bubble.getImgGroup()->contentBounds().y;
            return engine::Point{gv().W / 2, pictureBottom + 0.01 * gv().H + halfBody};
        }});
}

}  // namespace zorvel
