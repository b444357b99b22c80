/*
 * Builds a tile from stacked layers and switches which of them are visible as the tile is picked,
 * found, hinted or revealed. The flag setters store a flag and pass the look on to a look-only
 * method, so the look can change without altering what getState reports. setState runs the same
 * look methods on a saved record.
 */
#include "scripts/game/wordCell.h"

#include "scripts/core/anim.h"
#include "scripts/core/colors.h"
#include "scripts/core/gv.h"
#include "scripts/kit/gameFrame.h"

namespace zorvel {

wordCell::wordCell(Options o)
    : info_{o.slog, o.index, o.wordIndex, o.slogAtWordInx},
      displayIndex_(o.index),
      group_(engine::newGroup()) {
    group_->name = "wordCell" + std::to_string(o.index);
    idle_ = newGameFrame(group_.get(), "syllable_idle_" + o.gameType, o.W, o.H);
    press_ = newGameFrame(group_.get(), "syllable_press", o.W, o.H);
    press_->visible = false;
    hint_ = newGameFrame(group_.get(), "syllable_used_" + o.gameType, o.W, o.H);
    hint_->visible = false;
    text_ = engine::newText(group_.get(), {.text = o.slog,
                                           .font = gv().droidSansBold,
                                           .fontSize = 0.55 * o.H,
                                           .align = engine::TextAlign::Center,
                                           .color = colConv(colors().textColor)});
    // Long syllables shrink to stay inside the tile's border.
    const double room = 0.7 * o.W;
    // With a tile 100 wide the room is 70, so text 140 wide is scaled by 0.5; both axes share the
    // factor to keep the letters' proportions.
    if (text_->width > room) text_->xScale = text_->yScale = room / text_->width;
}

void wordCell::setIsSelection(bool b) {
    isSelection_ = b;
    setSelection(b);
}

void wordCell::setSelection(bool b) {
    idle_->visible = !b;
    press_->visible = b;
    text_->color = colConv(b ? colors().wordCellSelection : colors().textColor);
}

void wordCell::setIsGuess(bool b) {
    isGuess_ = b;
    setGuess(b);
}

// Hides all four layers of a found tile. A false argument returns at once, so this can't bring a
// hidden tile back.
void wordCell::setGuess(bool b) {
    if (!b) return;
    idle_->visible = press_->visible = hint_->visible = text_->visible = false;
    text_->color = colConv(colors().wordCellGuess);
}

void wordCell::setHintUsed(bool b) {
    hint_->visible = b;
    if (b)
        anim().scaleUpDownLoopCnt({.dObj = group_,
                                   .xScaleU = 1.2,
                                   .yScaleU = 1.2,
                                   .xScaleD = 1,
                                   .yScaleD = 1,
                                   .timeU = 100,
                                   .timeD = 100,
                                   .loopCnt = 1});
}

// The selection flag survives the hiding, and on the way back it decides between the idle and the
// pressed layer.
void wordCell::setStartState(bool b) {
    if (b) {
        idle_->visible = text_->visible = false;
        if (isSelection_) press_->visible = false;
        return;
    }
    text_->visible = true;
    idle_->visible = !isSelection_;
    press_->visible = isSelection_;
}

WordCellState wordCell::getState() const {
    return {info_.slog, info_.index, info_.wordIndex, info_.slogAtWordInx, isGuess_, isSelection_};
}

void wordCell::setState(const WordCellState& s) {
    info_ = {s.slog, s.index, s.wordIndex, s.slogAtWordInx};
    isGuess_ = s.isGuess;
    isSelection_ = s.isSelection;
    // The selection look makes one layer visible, so the found look must come second or a found
    // tile would show again.
    setSelection(isSelection_);
    setGuess(isGuess_);
}

void wordCell::deleteSelf() {
    group_->removeSelf();
}

}  // namespace zorvel
