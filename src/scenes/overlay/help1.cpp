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
        .onContinue =
            [](const engine::Params& params) {
                engine::scenes().showOverlay("help2", {.params = params, .isModal = false});
            },
        // Under the picture (`pictureBottom`), the pointer reaching up into it, so that the bubble
        // hides nothing of what it points at; without the picture's edge, a little below the middle.
        .place =
            [](const engine::Params& params, const helpBubble& bubble) {
                const double pictureBottom = numberParam(params, "pictureBottom", -1);
                if (pictureBottom < 0) return engine::Point{gv().W / 2, 0.6 * gv().H - ads().getAdsHeight()};
                // The group's origin is the body's centre and the pointer stands above it, so the
                // bounds' lower edge is the body's half height.
                const auto bounds = bubble.getImgGroup()->contentBounds();
                const double halfBody = bounds.y + bounds.height;
                return engine::Point{gv().W / 2, pictureBottom + 0.01 * gv().H + halfBody};
            }});
}

}  // namespace zorvel
