/*
 * Lays out one promotion entry from its box size and index, and opens a store page when a touch
 * ends on it. The index picks the picture, the translation keys and the store address keys, so all
 * of these must exist for each index used. The transparent area_ takes the touches, and only
 * between setListening(true) and setListening(false) or deleteSelf().
 */
#include "scripts/kit/promoCell.h"

#include <string>

#include "scripts/core/colors.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/services/analyticsEvents.h"
#include "scripts/services/outsideLinks.h"

namespace zorvel {

promoCell::promoCell(Options o) : group_(engine::newGroup()), index_(o.index) {
    const auto& values = gv();
    // Index 2 gives the title key PromoGame2 and the blurb key PromoGame2Text.
    const std::string key = "PromoGame" + std::to_string(index_);
    group_->name = "promoCell" + std::to_string(index_);
    area_ = engine::newRect(group_.get(), 0, 0, o.W, o.H);
    area_->name = "promoCellArea";
    area_->hasFill = false;

    const double icon = 0.8 * o.H;
    auto image = engine::newImage(group_.get(), values.promoSpritesSprSheet, index_, icon, icon);
    image->name = "promoIcon";
    // The icon sits flush with the left edge: for a 400 by 100 box it is 80 wide and centred at
    // -160, leaving the text to start one sideStep right of -120.
    image->x = -o.W / 2 + icon / 2;

    const double textLeft = -o.W / 2 + icon + values.sideStep;
    const double textW = o.W - icon - values.sideStep;
    auto title = engine::newText(group_.get(), {.text = translations().get(key),
                                                .font = values.calibrib,
                                                .fontSize = 0.3 * icon,
                                                .align = engine::TextAlign::Center,
                                                .color = colConv(colors().textColor)});
    title->name = "promoTitle";
    title->anchorY = 0;
    title->x = textLeft + textW / 2;
    title->y = -o.H / 2 + 0.1 * o.H;
    auto blurb = engine::newEmbossedText(group_.get(), {.text = translations().get(key + "Text"),
                                                        .width = textW,
                                                        .font = values.calibrib,
                                                        .fontSize = 0.05 * (o.W + o.H),
                                                        .align = engine::TextAlign::Center,
                                                        .color = colConv(colors().textColor)});
    blurb->name = "promoBlurb";
    blurb->anchorY = 0;
    blurb->x = title->x;
    // Both texts are anchored at their top edge, so the blurb starts where the measured title ends
    // and follows its font size.
    blurb->y = title->y + title->height;
}

promoCell::~promoCell() = default;

void promoCell::setListening(bool listening) {
    if (!listening) {
        area_->onTouch = nullptr;
        return;
    }
    area_->onTouch = [this](const engine::TouchEvent& e) {
        // Other phases, and a touch that ends outside the area, are still taken but do nothing.
        if (e.phase == engine::TouchPhase::Ended && area_->containsContentPoint(e.pos)) {
            const std::string n = std::to_string(index_);
            openStoreAddress("PromoGameLinkAndroid" + n, "PromoGameLinkIOS" + n);
            analyticsEvents().PROMO_CLK(index_);
        }
        return true;
    };
}

void promoCell::deleteSelf() {
    // The handler captures a bare this, so it is dropped before the group goes.
    area_->onTouch = nullptr;
    group_->removeSelf();
}

}  // namespace zorvel
