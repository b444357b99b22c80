/*
 * Builds a level's cell once, from the state that stateOf() derives from the two flags. The state
 * picks the thumbnail's opacity, the border picture and whether the number or the tick shows.
 * Nothing here updates the parts later, so a level whose flags change needs a new cell.
 */
#include "scripts/kit/levelCell.h"

#include "scripts/core/colors.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"
#include "scripts/kit/gameFrame.h"

namespace zorvel {

levelCell::State levelCell::stateOf(int open, int completed) {
    // Only the exact value 1 counts for either flag: (open 0, completed 1) is Completed, (1, 0) is
    // Current, and (2, 0) is Closed.
    if (completed == 1) return State::Completed;
    return open == 1 ? State::Current : State::Closed;
}

std::string levelCell::thumbnailFile(int pack, int level) {
    const std::string p = std::to_string(pack);
    return "images/pack" + p + "_cut/img_" + p + "-" + std::to_string(level) + ".jpg";
}

levelCell::levelCell(Options o)
    : state_(stateOf(o.open, o.completed)), level_(o.level), group_(engine::newGroup()) {
    const auto& values = gv();
    const double W = o.W, H = o.H;
    group_->name = "levelCell_" + std::to_string(o.level);

    // Both sides come from the width, so the thumbnail stays square whatever the cell's height.
    thumbnail_ = engine::newImage(group_.get(), thumbnailFile(o.pack, o.level), 0.8 * W, 0.8 * W);
    thumbnail_->name = "levelThumbnail";
    thumbnail_->alpha = state_ == State::Completed ? 1 : 0.5;

    // Made after the thumbnail so that the border is drawn over the picture.
    frame_ = newGameFrame(group_.get(),
                          state_ == State::Current ? "level_cell_border_current" : "level_cell_border", W, H);
    frame_->name = "levelFrame";

    const auto ink = colConv(colors().wordCellSelection);
    const double numberX = -0.3 * W, numberY = -0.27 * H;
    number_ = engine::newText(group_.get(), {.text = std::to_string(o.level),
                                             .x = numberX,
                                             .y = numberY,
                                             .font = values.carterOne,
                                             .fontSize = 0.07 * (W + H),
                                             .align = engine::TextAlign::Center,
                                             .color = ink});
    number_->name = "levelNumber";
    number_->visible = state_ != State::Completed;

    title_ = engine::newText(group_.get(), {.text = o.name,
                                            .x = 0,
                                            .y = 0.35 * H,
                                            .width = 0.9 * W,
                                            .font = values.carterOne,
                                            .fontSize = 0.03 * (W + H),
                                            .align = engine::TextAlign::Center,
                                            .color = ink});
    title_->name = "levelName";

    const double tickW = 0.2 * W;
    const double tickH =
        values.gameSpriteInfo ? f().getSpriteH(*values.gameSpriteInfo, "check", tickW) : tickW;
    tick_ = newGameFrame(group_.get(), "check", tickW, tickH);
    tick_->name = "levelTick";
    tick_->x = numberX;
    tick_->y = numberY;
    // The tick stands exactly where the number does, so the two visibility tests must stay
    // opposite or both would show at once.
    tick_->visible = state_ == State::Completed;
}

void levelCell::deleteSelf() {
    if (group_) group_->removeSelf();
}

}  // namespace zorvel
