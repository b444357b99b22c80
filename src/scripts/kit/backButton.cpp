/*
 * Builds the menu screens' back button and places it from the shared layout values.
 */
#include "scripts/kit/backButton.h"

#include "scripts/core/gv.h"
#include "scripts/kit/gameFrame.h"

namespace zorvel {

std::unique_ptr<oneFrameButton> newBackButton(std::function<void()> action) {
    const auto& values = gv();
    // The width follows from the tool bar's height, so the picture keeps its proportions.
    const double h = values.toolBarH, w = gameFrameWidth("back_idle", h);
    auto button = std::make_unique<oneFrameButton>(
        oneFrameButton::Options{.width = w,
                                .height = h,
                                .touchEndedFunc = std::move(action),
                                .animation = "scaleUp",
                                .frame = SpriteFrame{.ss = values.gameSpritesSprSheet,
                                                     .info = values.gameSpriteInfo,
                                                     .name = "back_idle",
                                                     .width = w,
                                                     .height = h},
                                .name = "backBtn"});
    // The group is placed by its centre, hence the half sizes: with a safe area of 20, a side step
    // of 10 and a height of 40, y is 20 + 5 + 20 = 45.
    auto g = button->getImgGroup();
    g->x = values.sideStep + w / 2;
    g->y = values.safeAreaTop + values.sideStep / 2 + h / 2;
    return button;
}

}  // namespace zorvel
