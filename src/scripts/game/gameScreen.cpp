/*
 * Stacks the game screen from a tool bar at the top and a progress bar at the bottom, and gives
 * the picture the height that the grid and word panel leave between them. The constructor builds
 * the components, measures the grid to size the picture and ends in relayout, which repeats the
 * measuring whenever it is called. Both rely on gridH_ being fresh before freePictureHeight runs.
 * The picture's tweens belong to lifetime_, which is ended before the components are taken down.
 */
#include "scripts/game/gameScreen.h"

#include <algorithm>

#include "platform/system.h"
#include "scripts/core/gv.h"

namespace zorvel {

namespace {
constexpr double kRelayoutScale = 500;
constexpr double kRelayoutMove = 300;
}  // namespace

GameScreen::GameScreen(Fields f) : W_(f.W), H_(f.H), adsHeight_(f.adsHeight), group_(engine::newGroup()) {
    const auto& values = gv();
    const double W = W_, H = H_, tb = values.toolBarH, side = values.sideStep;
    gap_ = side / 2;
    group_->name = "game";

    bg_ = std::make_unique<bg>(bg::Options{.W = W, .H = H, .gameType = f.gameType});
    bg_->getImgGroup()->x = W / 2;
    bg_->getImgGroup()->y = H / 2;
    group_->insert(bg_->getImgGroup());

    toolBar_ = std::make_unique<toolBar>(toolBar::Options{
        .W = W, .H = tb, .pack = f.pack, .gameType = f.gameType, .backBtnTouchFunc = f.backBtnTouchFunc});
    toolTop_ = values.safeAreaTop + gap_;
    toolBar_->getImgGroup()->x = W / 2;
    toolBar_->getImgGroup()->y = toolTop_ + tb / 2;
    group_->insert(toolBar_->getImgGroup());

    // Counted before the list is moved into the grid in the next statement; the progress bar needs
    // the total as its maximum.
    const int tiles = static_cast<int>(f.tiles.size());
    grid_ = std::make_unique<controlPanel>(controlPanel::Options{
        .W = W, .H = 20 * tb + 19 * gap_, .gameType = f.gameType, .tiles = std::move(f.tiles)});
    progressBar_ = std::make_unique<progressBar>(progressBar::Options{
        .W = W, .H = tb, .gameType = f.gameType, .max = tiles, .completed = f.completed});
    progressTop_ = H - (adsHeight_ + values.safeAreaBot + side) - tb;
    progressBar_->getImgGroup()->x = W / 2;
    progressBar_->getImgGroup()->y = progressTop_ + tb / 2;

    panelH_ = 1.2 * tb;
    panel_ = std::make_unique<wordPanel>(wordPanel::Options{.W = W, .H = panelH_, .gameType = f.gameType});
    group_->insert(panel_->getImgGroup());
    group_->insert(grid_->getImgGroup());
    group_->insert(progressBar_->getImgGroup());

    // The picture is built for the area the first layout leaves it.
    grid_->fitToFilledRows();
    // freePictureHeight reads gridH_ and panelH_, so both must be set before the picture's area is
    // worked out.
    gridH_ = grid_->getFilledHeight();
    areaH_ = freePictureHeight();
    LevelImageOptions imageOptions{.W = W - 2 * side,
                                   .H = areaH_,
                                   .pack = f.pack,
                                   .level = f.level,
                                   .imgXArr = f.imgXArr,
                                   .imgYArr = f.imgYArr,
                                   .themeId = f.themeId,
                                   .themeName = f.themeName,
                                   .description = f.description};
    if (f.gameType != values.dailyPuzzleName)
        picture_ = std::make_unique<levelImage_standart>(imageOptions);
    else
        picture_ = std::make_unique<levelImage_dailyPuzzle>(imageOptions);
    auto picture = pictureGroup();
    group_->insert(picture);
    normalCentre_ = {W / 2, toolTop_ + tb + 2 * gap_ + areaH_ / 2};
    picture->y = normalCentre_.y;
    // The centre lies half a screen beyond an edge. With W = 320 and a side step of 10 the picture
    // is fitted to at most 300 wide, so centred at -160 it ends at -10, just out of sight. The
    // relayout below sets scale and y but never x, which leaves the picture there.
    picture->x = engine::sys().random().nextInt(0, 1) == 0 ? -W / 2 : 1.5 * W;
    relayout(true, false);
}

GameScreen::~GameScreen() {
    // The move's completion callback captures this and reaches into the picture, so it must be
    // cancelled while both still exist.
    lifetime_.end();
}

// Null when the level shows the daily picture. The screen keeps ownership of what is returned.
levelImage_standart* GameScreen::standartImage() const {
    auto* p = std::get_if<std::unique_ptr<levelImage_standart>>(&picture_);
    return p ? p->get() : nullptr;
}

levelImage_dailyPuzzle* GameScreen::dailyImage() const {
    auto* p = std::get_if<std::unique_ptr<levelImage_dailyPuzzle>>(&picture_);
    return p ? p->get() : nullptr;
}

engine::GroupPtr GameScreen::pictureGroup() const {
    return withPicture([](auto& p) { return p.getImgGroup(); });
}

void GameScreen::setBarsAlpha(double alpha) {
    for (auto* node : {toolBar_->getImgGroup().get(), panel_->getImgGroup().get(), grid_->getImgGroup().get(),
                       progressBar_->getImgGroup().get()})
        node->alpha = alpha;
}

// The six gaps are one above the tool bar, two below it, two under the picture and one between
// panel and grid; the grid stands directly on the progress bar. With H = 1000, bars of 50, a side
// step of 20 (gap 10), panel 60, grid 300, banner 50 and no safe areas, 590 is taken and 410 is
// left, from 80 to 490. A new element in the stack has to be added here and in relayout.
double GameScreen::freePictureHeight() const {
    const auto& values = gv();
    const double tb = values.toolBarH;
    const double left = H_ - (tb + gridH_ + panelH_ + tb + 6 * gap_ + adsHeight_ + values.safeAreaTop +
                              values.safeAreaBot + values.sideStep);
    // A grid taller than the screen leaves no room: the picture keeps a sliver rather than a
    // negative height, which would turn it upside down and blow it up.
    return std::max(left, 1.0);
}

void GameScreen::relayout(bool instant, bool zoomed) {
    const auto& values = gv();
    const double tb = values.toolBarH;
    grid_->fitToFilledRows();
    gridH_ = grid_->getFilledHeight();
    grid_->getImgGroup()->x = W_ / 2;
    grid_->getImgGroup()->y = progressTop_ - gridH_ / 2;
    panel_->getImgGroup()->x = W_ / 2;
    panel_->getImgGroup()->y = progressTop_ - gridH_ - gap_ - panelH_ / 2;
    areaH_ = freePictureHeight();
    const double areaW = W_ - 2 * values.sideStep;
    const double baseW = withPicture([](auto& p) { return p.baseWidth(); });
    const double baseH = withPicture([](auto& p) { return p.baseHeight(); });
    // A picture without a size would divide by zero below; the former scale and centre are kept
    // instead.
    if (baseW <= 0 || baseH <= 0) return;
    // The smaller ratio fits both ways: a 400 x 400 picture in an area of 600 x 300 gets min(1.5,
    // 0.75) = 0.75.
    normalScale_ = std::min(areaW / baseW, areaH_ / baseH);
    normalCentre_ = {W_ / 2, toolTop_ + tb + 2 * gap_ + areaH_ / 2};
    auto picture = pictureGroup();
    // While zoomed the new scale is set at once but y is left alone; normalCentre_ already holds
    // the new centre for whoever puts the picture back.
    if (instant || zoomed) {
        picture->xScale = picture->yScale = normalScale_;
        if (!zoomed) picture->y = normalCentre_.y;
        return;
    }
    // The two tweens end apart: turnIfDownSide runs when the move is done at 300, while the
    // scaling still goes on to 500.
    auto& tl = engine::timeline();
    tl.to(picture,
          {.time = kRelayoutScale, .xScale = normalScale_, .yScale = normalScale_, .owner = &lifetime_});
    tl.to(picture, {.time = kRelayoutMove,
                    .y = normalCentre_.y,
                    .onComplete = [this] { withPicture([](auto& p) { p.turnIfDownSide(); }); },
                    .owner = &lifetime_});
}

// The lifetime ends first so that no running tween touches a deleted picture, and the group goes
// last, after its contents. The component objects themselves stay allocated until the destructor.
void GameScreen::deleteSelf() {
    lifetime_.end();
    if (panel_) panel_->deleteSelf();
    if (toolBar_) toolBar_->deleteSelf();
    if (grid_) grid_->deleteSelf();
    if (progressBar_) progressBar_->deleteSelf();
    withPicture([](auto& p) { p.deleteSelf(); });
    if (bg_) bg_->deleteSelf();
    if (group_) group_->removeSelf();
}

}  // namespace zorvel
