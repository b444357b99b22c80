/*
 * Builds a promoted game's icon and title and gives both the same touch handler. The entry number
 * k ties everything together: it picks the icon's frame, the title's text, the store links and the
 * reported click, so these must be numbered alike.
 */
#include "scripts/kit/otherGamesCell.h"

#include "scripts/core/colors.h"
#include "scripts/core/daudio.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/services/analyticsEvents.h"
#include "scripts/services/outsideLinks.h"

namespace zorvel {

otherGamesCell::otherGamesCell(const Options& o) : k_(o.k), group_(engine::newGroup()) {
    const GameValues& values = gv();
    const std::string k = std::to_string(o.k);
    group_->name = o.name;
    auto icon = engine::newImage(group_.get(), values.promoSpritesSprSheet, o.k, o.size, o.size);
    icon->name = "promoIcon";
    const std::string title = translations().get("PromoGame" + k);
    const std::string font = values.neSkif;
    title_ = engine::newText(group_.get(), {.text = title,
                                            .font = font,
                                            .fontSize = o.titleSize,
                                            .align = engine::TextAlign::Center,
                                            .color = colConv(colors().textColor)});
    // Puts the title under the icon with a gap of 5% of its side: size 100 and a title 20 high
    // give 50 + 5 + 10 = 65.
    title_->y = o.size / 2 + 0.05 * o.size + title_->height / 2;
    title_->name = "promoTitle";

    // The handler copies the number instead of capturing this, so it does not depend on the cell
    // object's lifetime.
    const int entry = o.k;
    icon->onTouch = [entry](const engine::TouchEvent& e) {
        if (e.phase != engine::TouchPhase::Began) return true;
        daudio().play(daudio().tap);
        const std::string n = std::to_string(entry);
        openStoreAddress("PromoGameLinkAndroid" + n, "PromoGameLinkIOS" + n);
        analyticsEvents().PROMO_CLK(entry);
        return true;
    };
    title_->onTouch = icon->onTouch;
}

void otherGamesCell::deleteSelf() {
    group_->removeSelf();
}

}  // namespace zorvel
