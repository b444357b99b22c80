#include "scripts/game/celebration.h"

#include <cmath>
#include <numbers>

#include "scripts/core/colors.h"
#include "scripts/core/daudio.h"

namespace zorvel {

celebration::celebration(engine::Group* parent, engine::Point centre, double reach, engine::Group* button)
    : group_(engine::newGroup(parent)) {
    group_->name = "celebration";
    group_->x = centre.x;
    group_->y = centre.y;
    const auto& palette = colors().confetti;
    const double piece = 0.05 * reach;
    // Spread by the golden angle, so the burst looks thrown by hand and is the same every time.
    const double golden = std::numbers::pi * (3 - std::sqrt(5.0));
    auto& tl = engine::timeline();
    for (int k = 0; k < kPieces; ++k) {
        const double angle = k * golden;
        const double far = reach * (0.45 + 0.55 * ((k * 7) % 10) / 9.0);
        auto p = engine::newRect(group_.get(), 0, 0, piece * (k % 2 ? 1.6 : 1), piece);
        p->fill = colConv(palette[static_cast<size_t>(k) % palette.size()]);
        p->rotation = (k * 37) % 180;
        p->xScale = p->yScale = 0.2;
        const double outX = far * std::cos(angle), outY = far * std::sin(angle);
        const double out = 0.35 * kDuration;
        tl.to(p, {.time = out,
                  .x = outX,
                  .y = outY,
                  .xScale = 1,
                  .yScale = 1,
                  .rotation = p->rotation + 180,
                  .owner = &lifetime_});
        // Then it drifts down as it fades.
        tl.to(p, {.time = kDuration - out,
                  .delay = out,
                  .y = outY + 0.5 * reach,
                  .rotation = p->rotation + 540,
                  .alpha = 0,
                  .owner = &lifetime_});
    }
    auto group = group_;
    tl.after(
        kDuration, [group] { group->removeSelf(); }, &lifetime_);

    // "images/zorvel_cheer.png" is square with his head 0.08 of it right of and 0.1 below its
    // middle: the head goes over the button's face. He stays up until the level's end.
    const double side = kMascotSize * button->contentBounds().height;
    mascot_ = engine::newImage(button, "images/zorvel_cheer.png", side, side);
    mascot_->name = "cheeringMascot";
    mascot_->x = -0.08 * side;
    mascot_->y = -0.1 * side;
    mascot_->xScale = mascot_->yScale = 0.4;
    tl.to(mascot_, {.time = kMascotPop, .xScale = 1, .yScale = 1, .owner = &lifetime_});
    daudio().play(daudio().cheer);
}

celebration::~celebration() {
    lifetime_.end();
    group_->removeSelf();
    mascot_->removeSelf();
}

}  // namespace zorvel
