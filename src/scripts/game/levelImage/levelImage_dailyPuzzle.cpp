/*
 * Draws a two-faced card sized by its border picture, and turns it by narrowing the card to almost
 * nothing and widening it again. The constructor lays out both faces in one group with the back
 * hidden, so a turn creates no display objects and just switches visibility at its midpoint. side_
 * names the face at rest, while turning_ keeps turns from overlapping. The turn's callbacks hold a
 * raw this, so their tweens are owned by lifetime_, which deleteSelf and the destructor both end.
 */
#include "scripts/game/levelImage/levelImage_dailyPuzzle.h"

#include <array>

#include "scripts/core/atlases.h"
#include "scripts/core/colors.h"
#include "scripts/core/daudio.h"
#include "scripts/core/gv.h"

namespace zorvel {

namespace {
// One half of a turn, narrowing or widening, so a whole turn lasts 400 ms.
constexpr double kHalfTurn = 200;  // ms
constexpr const char* kBorder = "images/dailyPuzzle/border.png";
const std::array<const char*, 14> kThemePictures = {
    "animal", "plants", "countries", "architecture", "sports",    "human",  "guns",
    "space",  "fish",   "food",      "clothes",      "transport", "cinema", "music"};

// Scales a text down to `limit` wide when it is wider.
void fitWidth(engine::Text& t, double limit) {
    // With a limit of 400, a text 500 wide gets a scale of 0.8 on both axes, and one 300 wide gets
    // 1.
    t.measure();
    t.xScale = t.yScale = t.width > limit && t.width > 0 ? limit / t.width : 1;
}
}  // namespace

// Theme numbers start at 1: 3 gives countries.jpg, while 0 and 15 both give animal.jpg.
std::string themePictureFile(int themeId) {
    const int k = themeId >= 1 && themeId <= static_cast<int>(kThemePictures.size()) ? themeId : 1;
    return std::string("images/dailyPuzzle/") + kThemePictures[k - 1] + ".jpg";
}

levelImage_dailyPuzzle::levelImage_dailyPuzzle(LevelImageOptions o)
    : group_(engine::newGroup()), card_(engine::newGroup(group_.get())) {
    const auto& values = gv();
    // The border's proportions set the card's size, and the measures below are fractions of it. An
    // unreadable border picture throws here.
    const auto fit = fitPicture(readPictureSize(kBorder), o.W, o.H);
    cardW_ = fit.x;
    cardH_ = fit.y;
    group_->name = "levelImage";
    card_->name = "card";

    // The picture spans -0.48 to 0.36 of the card's height, with y growing downward from the
    // centre. That leaves a strip below it for the front title.
    const double picW = 0.97 * cardW_, picH = 0.84 * cardH_, picY = -0.06 * cardH_;
    picture_ = engine::newImage(card_.get(), themePictureFile(o.themeId), picW, picH);
    picture_->y = picY;
    picture_->name = "themePicture";
    back_ = engine::newRect(card_.get(), 0, picY, picW, picH);
    back_->fill = colConv(colors().textColor);
    back_->visible = false;
    back_->name = "cardBack";
    // Added after the picture and the back so that it lies over the edges of both.
    border_ = engine::newImage(card_.get(), kBorder, cardW_, cardH_);
    border_->tint = colConv(colors().textColor);
    border_->name = "cardBorder";

    const engine::Color ink = colConv(colors().wordCellSelection);
    const double titleSize = 0.065 * cardH_;
    frontTitle_ = engine::newText(card_.get(), {.text = o.themeName,
                                                .font = values.neSkif,
                                                .fontSize = titleSize,
                                                .align = engine::TextAlign::Center,
                                                .color = ink});
    // Anchored by its bottom edge, so a title shrunk by fitWidth still ends at the same height.
    frontTitle_->anchorY = 1;
    frontTitle_->y = 0.485 * cardH_;
    frontTitle_->name = "frontTitle";
    fitWidth(*frontTitle_, 0.8 * cardW_);

    const double badgeSide = 0.1 * cardH_;
    badge_ =
        newSprite(card_.get(), values.themesSprSheet, "question", badgeSide, badgeSide, values.themesInfo);
    badge_->name = "question";
    badge_->x = cardW_ / 2 - 0.04 * cardW_ - badgeSide / 2;
    // The badge sits on the title's drawn top edge, which depends on yScale, so this has to follow
    // fitWidth.
    badge_->y = frontTitle_->y - frontTitle_->height * frontTitle_->yScale - badgeSide / 2;

    backTitle_ = engine::newText(card_.get(), {.text = o.themeName,
                                               .font = values.neSkif,
                                               .fontSize = 1.5 * titleSize,
                                               .align = engine::TextAlign::Center,
                                               .color = ink});
    backTitle_->anchorY = 0;
    backTitle_->y = picY - picH / 2 + 0.05 * cardH_;
    backTitle_->name = "backTitle";
    fitWidth(*backTitle_, 0.85 * cardW_);
    backTitle_->visible = false;

    description_ = engine::newEmbossedText(card_.get(), {.text = o.description,
                                                         .width = 0.8 * cardW_,
                                                         .font = values.neSkif,
                                                         .fontSize = 0.75 * titleSize,
                                                         .align = engine::TextAlign::Center,
                                                         .color = ink});
    description_->anchorY = 0;
    description_->y = backTitle_->y + backTitle_->height * backTitle_->yScale + 0.04 * cardH_;
    description_->name = "description";
    // A long description is shrunk to stay on the card's back.
    description_->measure();
    // The room runs to the back's lower edge at 0.36 of the card's height, less a margin of 0.02.
    // A description starting at -0.29 has 0.63; if it is 0.9 high, it is scaled by 0.7 on both
    // axes.
    const double room = picY + picH / 2 - description_->y - 0.02 * cardH_;
    if (description_->height > room && description_->height > 0)
        description_->xScale = description_->yScale = room / description_->height;
    description_->visible = false;
}

levelImage_dailyPuzzle::~levelImage_dailyPuzzle() {
    lifetime_.end();
}

// The word number is ignored because the card has no marks: the point is the picture's position,
// converted through the card that holds it.
engine::Point levelImage_dailyPuzzle::getCalcFlyCoordinate(int) const {
    return card_->localToContent({picture_->x, picture_->y});
}

// The border is left out because it belongs to both sides.
void levelImage_dailyPuzzle::showFaces(bool front) {
    frontTitle_->visible = front;
    picture_->visible = front;
    badge_->visible = front;
    back_->visible = !front;
    backTitle_->visible = !front;
    description_->visible = !front;
}

void levelImage_dailyPuzzle::turn() {
    // A second turn begun midway would take a half-narrowed xScale as s and leave the card narrow
    // for good.
    if (turning_) return;
    daudio().play(daudio().fly_card);
    const double s = card_->xScale;
    turning_ = true;
    engine::timeline().to(card_, {.time = kHalfTurn,
                                  .xScale = 0.001,
                                  .onComplete =
                                      [this, s] {
                                          // The card is too thin here for the swap to be seen.
                                          // side_ still names the old face: "up" makes the
                                          // argument false, which brings up the back.
                                          showFaces(side_ != "up");
                                          engine::timeline().to(card_, {.time = kHalfTurn,
                                                                        .xScale = s,
                                                                        .onComplete =
                                                                            [this] {
                                                                                // Changed at the very end, so side() reports the
                                                                                // starting face for as long as turning() is true.
                                                                                side_ = side_ == "up" ? "down"
                                                                                                      : "up";
                                                                                turning_ = false;
                                                                            },
                                                                        .owner = &lifetime_});
                                      },
                                  .owner = &lifetime_});
}

void levelImage_dailyPuzzle::turnIfDownSide() {
    if (side_ == "down") turn();
}

// Also takes the group off the display, which the destructor does not do itself.
void levelImage_dailyPuzzle::deleteSelf() {
    lifetime_.end();
    if (group_) group_->removeSelf();
}

}  // namespace zorvel
