/*
 * Lays out one pack's levels in two columns inside a scroll view and turns taps on the cells into
 * opening a level. The grid is built in create, but the cells get their touch handlers when the
 * scene has fully appeared and lose them as soon as it starts to hide. A press belongs to one cell
 * until the finger lifts or moves far enough vertically for the grid to take it over. While the
 * scene is shown, the pictures of the level most likely to be played next are decoded ahead.
 */
#include "scenes/selectLevel.h"

#include <algorithm>
#include <cmath>

#include "common/jsonNumber.h"
#include "platform/system.h"
#include "scenes/registry.h"
#include "scripts/ads/ads.h"
#include "scripts/core/anim.h"
#include "scripts/core/daudio.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"
#include "scripts/core/previousScene.h"
#include "scripts/data/db.h"
#include "scripts/kit/backButton.h"
#include "scripts/kit/gameFrame.h"
#include "scripts/kit/levelCell.h"
#include "scripts/kit/oneFrameButton.h"

namespace zorvel {

namespace {
// A whole number that fits an int, else 0 (no pack).
int intParam(const engine::Params& p, const char* key) {
    return json_number::member<int>(p, key).value_or(0);
}

// Rows are this many cell heights apart.
constexpr double kRowStep = 1.2;
// Each cell leans by up to this many degrees either way, as if laid down by hand.
constexpr int kMaxLean = 12;
}  // namespace

std::unique_ptr<engine::Scene> newSelectLevel() {
    return std::make_unique<selectLevel>();
}

// Offsets run from 0 at the top to hv - hc, a negative number, at the bottom. With n = 20, hc =
// 2000 and hv = 800 the range is -1200: level 3 gives 0, level 10 gives -1200 / 16 * 7 = -525 and
// level 17 gives -1200. The middle case needs 4 < L <= n - 4, so n is at least 9 there and the
// divisor cannot be 0.
double selectLevel::firstOffset(int L, int n, double hc, double hv) {
    const double bottom = std::min(0.0, hv - hc);
    double offset = 0;
    if (L <= 4)
        offset = 0;
    else if (L <= n - 4)
        offset = (hv - hc) / (n - 4) * (L - 3);
    else
        offset = hv - hc;
    // A grid shorter than its viewport stays at the top.
    return std::clamp(offset, bottom, 0.0);
}

void selectLevel::create(engine::Group& view, const engine::Params& params) {
    const auto& values = gv();
    auto& d = db();
    pack_ = intParam(params, "pack");
    const auto levels = d.readLevelAllStringWherePack(pack_);
    const auto levelsAtPack = d.readLevelsAtPack();
    // The smaller of the pack's level count and the rows actually read, so the loop below cannot
    // index past the rows. A pack outside the list gives 0 and an empty grid.
    const int n = pack_ >= 1 && pack_ <= static_cast<int>(levelsAtPack.size())
                      ? std::min(levelsAtPack[pack_ - 1], static_cast<int>(levels.size()))
                      : 0;
    const int lastLevelPlayed = static_cast<int>(d.readOneValueFromSettingsTbl("lastLevelPlayed"));

    auto background = engine::newImage(&view, "images/levelselect_background.jpg", values.W, values.H);
    background->anchorX = 0;
    background->anchorY = 0;

    backBtn_ = newBackButton([this] { backBtnFunc(); });
    const auto back = backBtn_->getImgGroup();
    const double backH = values.toolBarH;
    const double backBottom = back->y + backH / 2;

    const double footerW = 0.8 * values.W;
    // Without sprite data the footer has no height and the grid runs down to the screen's bottom.
    const double footerH =
        values.gameSpriteInfo ? f().getSpriteH(*values.gameSpriteInfo, "level_select_pic", footerW) : 0;

    // The grid runs from under the back button to the footer picture; cells are as wide as two
    // fit with margins, or smaller on a wide screen so that rows stay visible.
    const double viewportH = values.H - (backBottom + footerH);
    // The height left for cells, which caps the width of two cells at three quarters of it. With W
    // = 1000, sideStep = 20 and a = 1200, the pair is min(940, 900) = 900 wide and a cell 450.
    const double a = values.H - (footerH + back->y + backH + values.sideStep + values.safeAreaTop);
    const double w2 = std::min(values.W - 3 * values.sideStep, 0.75 * a);
    cell_ = w2 / 2;
    const double spacer = 0.025 * (values.H + values.W);
    // Rounded up, so 5 levels take 3 rows.
    const int rows = (n + 1) / 2;
    const double contentH = 2 * spacer + rows * kRowStep * cell_;
    // Half the width that two cells and three gaps leave over; 0 when the width, not the height,
    // set the cell size.
    const double marginX = (values.W - (3 * values.sideStep + 2 * cell_)) / 2;

    grid_ = engine::newScrollView(&view, {.width = values.W,
                                          .height = viewportH,
                                          .horizontal = false,
                                          .vertical = true,
                                          .bounce = true,
                                          .scrollHeight = contentH,
                                          .handOverThreshold = 0});
    grid_->name = "levelGrid";
    grid_->x = 0;
    grid_->y = backBottom;
    auto& random = engine::sys().random();
    // Cell k takes row k - 1 and is given k as its level, so the rows must come in level order
    // without gaps.
    for (int k = 1; k <= n; ++k) {
        const auto& row = levels[k - 1];
        cells_.push_back(std::make_unique<levelCell>(levelCell::Options{.W = cell_,
                                                                        .H = cell_,
                                                                        .pack = pack_,
                                                                        .level = k,
                                                                        .open = row.open,
                                                                        .completed = row.completed,
                                                                        .name = row.name}));
        auto g = cells_.back()->getImgGroup();
        // Level 5 lands in row 3, column 1, and level 6 in row 3, column 2.
        const int r = (k + 1) / 2, c = k % 2 == 1 ? 1 : 2;
        g->x = marginX + values.sideStep + cell_ / 2 + (c - 1) * (values.sideStep + cell_);
        // The centre of the cell. For row 1 this is spacer + 0.7 cells, which leaves the 0.2 cells
        // of row spacing above the cell.
        g->y = spacer + r * kRowStep * cell_ - cell_ / 2;
        g->rotation = random.nextInt(-kMaxLean, kMaxLean);
        grid_->content().insert(g);
    }

    // Reaches past the back button's lower edge, over the first part of the grid's viewport; the
    // lower border overlaps the viewport's end likewise.
    auto up =
        engine::newImage(&view, "images/up_border.png", values.W, backBottom + 0.05 * (values.W + values.H));
    up->anchorX = 0;
    up->anchorY = 0;
    auto down =
        engine::newImage(&view, "images/down_border.png", values.W, footerH + 0.075 * (values.W + values.H));
    down->anchorX = 0;
    down->anchorY = 1;
    down->y = values.H;

    view.insert(back);
    auto footer = newGameFrame(&view, "level_select_pic", footerW, footerH);
    footer->name = "levelSelectPic";
    footer->x = values.HW;
    footer->y = values.H - footerH / 2;
    const double eyesW = 0.25 * footerW;
    const double eyesH =
        values.gameSpriteInfo ? f().getSpriteH(*values.gameSpriteInfo, "level_select_eyes", eyesW) : 0;
    // Kept in a member because show moves it sideways later.
    eyes_ = newGameFrame(&view, "level_select_eyes", eyesW, eyesH);
    eyes_->name = "levelSelectEyes";
    eyes_->x = footer->x + 0.1 * eyesW;
    eyes_->y = footer->y - eyesH / 2;

    // The heights must be the ones the grid was made with, or the offset would not match its
    // scroll range.
    grid_->scrollToPosition({0, firstOffset(lastLevelPlayed, n, contentH, viewportH)}, 100);
}

// The first phase clears away the previous scene and hides the ads; input, decoding and the moving
// eyes wait for the second.
void selectLevel::show(engine::Phase phase, const engine::Params&) {
    if (phase == engine::Phase::Will) {
        removePreviousScene(*this);
        ads().hide();
        return;
    }
    if (backBtn_) backBtn_->setEnabled(true);
    setListening(true);
    // With 0 every open level is completed and there is no likely next one, so nothing is decoded.
    if (const int k = levelToGoOn(); k != 0)
        decoder_.decode(picturesShownFirst("gameScene", {.pack = pack_, .level = k}));
    if (eyes_)
        anim().startMove({.dObj = eyes_,
                          .startX = eyes_->x,
                          .endX = eyes_->x - 0.15 * eyes_->width,
                          .moveTime = 6000,
                          .delay = 500});
}

void selectLevel::hide(engine::Phase phase) {
    // Input and decoding end before the transition runs, not after it, so a tap during the change
    // cannot open a level.
    if (phase != engine::Phase::Will) return;
    if (backBtn_) backBtn_->setEnabled(false);
    setListening(false);
    anim().stopMove();
    decoder_.stop();
}

// Searches from the last cell backwards: for completed, current, current, closed it returns 3, not
// 2.
int selectLevel::levelToGoOn() const {
    for (auto c = cells_.rbegin(); c != cells_.rend(); ++c)
        if ((*c)->state() == levelCell::State::Current) return (*c)->level();
    return 0;
}

// Also sets the flag that keyFunc checks. The handlers hold plain pointers to the scene and its
// cells, so they must be removed before the cells are deleted.
void selectLevel::setListening(bool on) {
    shown_ = on;
    // A finger may still be down when the scene goes; its focus is given back so that the touch
    // does not stay bound to a cell.
    if (!on && pressed_) {
        releaseFocusIfHeld(pressed_->getImgGroup().get(), pressedFinger_);
        pressed_ = nullptr;
    }
    for (auto& c : cells_) {
        auto g = c->getImgGroup();
        if (on)
            g->onTouch = [this, cell = c.get()](const engine::TouchEvent& e) { return cellTouch(*cell, e); };
        else
            g->onTouch = nullptr;
    }
}

bool selectLevel::cellTouch(levelCell& cell, const engine::TouchEvent& e) {
    auto g = cell.getImgGroup();
    switch (e.phase) {
        case engine::TouchPhase::Began:
            // The cell keeps the touch, so that it ends where it began unless the grid takes it.
            pressed_ = &cell;
            pressedFinger_ = e.id;
            engine::touches().setFocus(g.get(), e.id);
            break;
        case engine::TouchPhase::Moved:
            // More than one percent of the screen height, 19.2 on a height of 1920, turns the
            // press into a scroll. Clearing pressed_ first keeps the later end of this touch from
            // counting as a tap; sideways movement does not matter.
            if (pressed_ == &cell && std::abs(e.pos.y - e.start.y) > 0.01 * gv().H) {
                pressed_ = nullptr;
                grid_->takeFocus(e);
            }
            break;
        case engine::TouchPhase::Ended: {
            // A tap needs the same cell, the same finger and a release inside the cell. It is
            // worked out before pressed_ is cleared, as it depends on it.
            const bool tapped = pressed_ == &cell && e.id == pressedFinger_ && g->containsContentPoint(e.pos);
            pressed_ = nullptr;
            releaseFocusIfHeld(g.get(), e.id);
            if (tapped) {
                daudio().play(daudio().tap);
                openLevel(cell);
            }
            break;
        }
        case engine::TouchPhase::Cancelled:
            if (pressed_ == &cell) pressed_ = nullptr;
            break;
    }
    return true;
}

void selectLevel::openLevel(const levelCell& cell) {
    auto& s = engine::scenes();
    const int k = cell.level();
    if (cell.state() == levelCell::State::Closed) {
        s.showOverlay("levelClosed", {.isModal = true});
        return;
    }
    // A replay stores nothing; the current level becomes the one to open the grid at next time.
    const bool replay = cell.state() == levelCell::State::Completed;
    if (!replay) db().writeOneValueToSettingsTbl("lastLevelPlayed", k);
    // The readiness check in the registry reads gameType, pack and level by these very names
    // before the scene opens.
    s.gotoScene(
        "gameScene",
        {.params = {
             {"gameType", gv().standartName}, {"pack", pack_}, {"level", k}, {"completed", replay ? 1 : 0}}});
}

// Handlers and decoding stop first, because both refer to things released below.
void selectLevel::destroy() {
    setListening(false);
    decoder_.stop();
    if (backBtn_) backBtn_->deleteSelf();
    backBtn_.reset();
    for (auto& c : cells_) c->deleteSelf();
    cells_.clear();
    if (grid_) grid_->removeSelf();
    grid_.reset();
    eyes_.reset();
}

bool selectLevel::backBtnFunc() {
    daudio().play(daudio().tap);
    engine::scenes().gotoScene("selectPack");
    return true;
}

// Up adds a row step to the offset and Down subtracts one, within the grid's range. With cells of
// 400 the step is 480: from -300, Up stops at 0 and Down goes to -780 if the grid reaches that
// far. Returns false for other keys, during a drag or while not shown.
bool selectLevel::keyFunc(const std::string& keyName) {
    if (!shown_ || !grid_ || grid_->dragging() || (keyName != "Up" && keyName != "Down")) return false;
    const double step = kRowStep * cell_ * (keyName == "Up" ? 1 : -1);
    const double y = std::clamp(grid_->getContentPosition().y + step, grid_->minOffset().y, 0.0);
    grid_->scrollToPosition({0, y}, 150);
    return true;
}

// The fixed files are the ones create loads by name, so a picture changed there must be changed
// here too. With 0 levels just these three remain.
std::vector<std::string> selectLevel::picturesOfLevelSelection(int pack, int levels) {
    std::vector<std::string> files{"images/levelselect_background.jpg", "images/up_border.png",
                                   "images/down_border.png"};
    for (int k = 1; k <= levels; ++k) files.push_back(levelCell::thumbnailFile(pack, k));
    return files;
}

}  // namespace zorvel
