/*
 * Shows the packs as a carousel with arrows and a play button, and leads on to the level selection
 * of the chosen pack. The pack data read in create is kept for later: the number of packs, their
 * level counts and which of them can be played. Once the scene has appeared, the pictures of the
 * resting pack's level selection are decoded, and again for another pack when the strip stops
 * there. Hiding ends this and disables the controls. Pages count from 1, and the page after the
 * last pack leads to the overlay of other games.
 */
#include "scenes/selectPack.h"

#include <algorithm>

#include "platform/app.h"
#include "scenes/registry.h"
#include "scripts/ads/ads.h"
#include "scripts/core/atlases.h"
#include "scripts/core/colors.h"
#include "scripts/core/daudio.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"
#include "scripts/core/previousScene.h"
#include "scripts/core/translations.h"
#include "scripts/kit/backButton.h"
#include "scripts/kit/levelCell.h"
#include "scripts/kit/oneFrameButton.h"
#include "scripts/packSlider/packImage.h"
#include "scripts/packSlider/packSlider.h"

namespace zorvel {

namespace {
// The picture of boxes along the bottom edge: 1080 x 420.
constexpr double kBoxesProportion = 420.0 / 1080.0;
}  // namespace

std::unique_ptr<engine::Scene> newSelectPack() {
    return std::make_unique<selectPack>();
}

// With 5 packs all completed and pack 5 played last, it returns 6, the page after the packs.
// Otherwise a stored 0 gives 1 and a stored 9 gives 5. An empty list counts as all completed, but
// still gives page 1.
int selectPack::firstPage(const std::vector<PackRow>& packs, int lastPackPlayed) {
    const int count = static_cast<int>(packs.size());
    const bool allCompleted =
        std::all_of(packs.begin(), packs.end(), [](const PackRow& p) { return p.completed == 1; });
    if (allCompleted && lastPackPlayed == count) return count + 1;
    // A stored pack that no longer exists (or none yet) opens the nearest one.
    return std::clamp(lastPackPlayed, 1, std::max(1, count));
}

// The buttons are made before the slider, which receives plain pointers to them. Positions come
// after that, and the progress on the covers last, when the slider has made them.
void selectPack::create(engine::Group& view, const engine::Params&) {
    const auto& values = gv();
    auto& d = db();
    const auto packs = d.readPackAllString();
    const auto levelsAtPack = d.readLevelsAtPack();
    const int lastPackPlayed = static_cast<int>(d.readOneValueFromSettingsTbl("lastPackPlayed"));
    packCount_ = static_cast<int>(packs.size());
    levelsAtPack_ = levelsAtPack;
    playable_.clear();
    // Entry i belongs to page i + 1; decodeAhead looks a page up here.
    for (const auto& p : packs) playable_.push_back(p.open == 1 || p.completed == 1);

    auto background = engine::newImage(&view, "images/main_background_standart.jpg", values.W, values.H);
    background->anchorX = 0;
    background->anchorY = 0;

    backBtn_ = newBackButton([this] { backBtnFunc(); });
    const auto back = backBtn_->getImgGroup();
    const double backW = back->contentBounds().width, backH = values.toolBarH;
    const double backBottom = back->y + backH / 2;

    // The carousel fills most of what the back button and the insets leave; the play button and
    // the boxes share the rest below it.
    const double pageH =
        0.7 * (values.H - (backBottom + 4 * values.sideStep + values.safeAreaTop + values.safeAreaBot));
    const double pageTop = backBottom + values.sideStep;

    const double arrowW = backW / 2, arrowH = 1.4 * arrowW;
    // Both arrows use the same sprite frame; the right one is turned by 180 degrees. Name,
    // rotation and action are all that differ.
    auto arrow = [&](const char* name, double rotation, std::function<void()> action) {
        return std::make_unique<oneFrameButton>(
            oneFrameButton::Options{.width = arrowW,
                                    .height = arrowH,
                                    .touchEndedFunc = std::move(action),
                                    .animation = "scaleUp",
                                    .frame = SpriteFrame{.ss = values.gameSpritesSprSheet,
                                                         .info = values.gameSpriteInfo,
                                                         .name = "arrow",
                                                         .width = arrowW,
                                                         .height = arrowH,
                                                         .rotation = rotation},
                                    .name = name});
    };
    // The strip moves against the arrow's direction, so the left arrow slides it to the right. The
    // handler looks up slider_ when tapped, which is why the slider may be made further down.
    leftArrow_ = arrow("leftArrow", 0, [this] {
        daudio().play(daudio().tap);
        slider_->slide("right");
    });
    rightArrow_ = arrow("rightArrow", 180, [this] {
        daudio().play(daudio().tap);
        slider_->slide("left");
    });

    // On a screen 1000 wide the button is 400 by 120 and its label has size 60.
    const double playW = 0.4 * values.W, playH = 0.3 * playW;
    playBtn_ = std::make_unique<oneFrameButton>(
        oneFrameButton::Options{.width = playW,
                                .height = playH,
                                .touchEndedFunc = [this] { playTouch(); },
                                .animation = "scaleUp",
                                .frame = SpriteFrame{.ss = values.dialogSpritesSprSheet,
                                                     .info = values.dialogSpriteInfo,
                                                     .name = "red_button",
                                                     .width = playW,
                                                     .height = playH},
                                .label = oneFrameButton::Label{.label = translations().get("Play"),
                                                               .font = values.neSkif,
                                                               .fontSize = 0.15 * playW,
                                                               .fontColor = colors().textColor},
                                .name = "playBtn"});

    // The slider borrows the three buttons, and this scene owns them, so they must outlive it. Its
    // rest callback may fire before the scene is shown; decodeAhead then returns at once.
    slider_ = std::make_unique<packSlider>(packSlider::Options{.x = 0,
                                                               .W = values.W,
                                                               .H = pageH,
                                                               .playBtn = playBtn_.get(),
                                                               .packArr = packs,
                                                               .leftArrow = leftArrow_.get(),
                                                               .rightArrow = rightArrow_.get(),
                                                               .onRest = [this] { decodeAhead(); }});
    auto strip = slider_->getImgGroup();
    strip->y = pageTop;
    view.insert(strip);

    // On a width of 1080 the picture is 420 high. It hangs by its lower edge from the screen's
    // bottom.
    const double boxesH = kBoxesProportion * values.W;
    auto boxes = engine::newImage(&view, "images/boxes.png", values.W, boxesH);
    boxes->anchorY = 1;
    boxes->x = values.HW;
    boxes->y = values.H;

    view.insert(back);
    // The arrows stand on the covers' centre line, at the screen's edges.
    const double side = std::min(values.W - (4 * values.sideStep + 2 * values.toolBarH), 0.7 * pageH);
    const double coverY = pageTop + pageH - side / 2;
    leftArrow_->getImgGroup()->x = values.sideStep + arrowW / 2;
    rightArrow_->getImgGroup()->x = values.W - values.sideStep - arrowW / 2;
    leftArrow_->getImgGroup()->y = rightArrow_->getImgGroup()->y = coverY;
    view.insert(leftArrow_->getImgGroup());
    view.insert(rightArrow_->getImgGroup());
    auto play = playBtn_->getImgGroup();
    play->x = values.HW;
    play->y = pageTop + pageH + values.sideStep + playH / 2;
    view.insert(play);

    slider_->slideAtPage(firstPage(packs, lastPackPlayed));

    const auto& covers = slider_->getPackImages();
    // Bounded by both lists, so a pack without a cover, or a cover without a pack, is passed over.
    for (size_t i = 0; i < packs.size() && i < covers.size(); ++i) {
        const auto& pack = packs[i];
        // A completed pack is shown as 1 of 1 without reading its levels, an open one as completed
        // levels of all levels, and a pack that is neither keeps its cover as built.
        if (pack.completed == 1) {
            covers[i]->openRects(1, 1);
        } else if (pack.open == 1) {
            const int n = i < levelsAtPack.size() ? levelsAtPack[i] : 0;
            int c = 0;
            // Rows numbered outside 1 to n are not counted: with n = 20, a completed level 21 adds
            // nothing. If n is 0 the count stays 0.
            for (const auto& level : d.readLevelAllStringWherePack(pack.id))
                if (level.level >= 1 && level.level <= n && level.completed == 1) ++c;
            covers[i]->openRects(c, n);
        }
    }
}

// Input and decoding wait for the second phase, when the transition is over.
void selectPack::show(engine::Phase phase, const engine::Params&) {
    if (phase == engine::Phase::Will) {
        removePreviousScene(*this);
        ads().hide();
    } else {
        setEnabled(true);
        // The back button leads to the main menu, whose pictures went with it.
        for (const auto& file : picturesShownFirst("mainScene")) engine::app().decodeAhead(file);
        // From now on the pack at rest has its level selection decoded ahead: this one at once,
        // each next one as the strip comes to rest on it.
        decodeWanted_ = true;
        // The strip may have come to rest before decoding was wanted, and that call was ignored,
        // so the first one is made here.
        decodeAhead();
    }
}

void selectPack::hide(engine::Phase phase) {
    if (phase != engine::Phase::Will) return;
    setEnabled(false);
    // Cleared so that a strip that stops during the transition starts no new decoding.
    decodeWanted_ = false;
    decoder_.stop();
    // Forgotten because the decoder was stopped; otherwise showing the scene again on the same
    // pack would look like work already started and be skipped.
    decodingPack_ = 0;
}

// Level selection shows a pack's thumbnails all at once; decoding them on its first frame would
// stall it, so they are decoded while the player looks at that pack.
void selectPack::decodeAhead() {
    // Does nothing while the scene is not fully shown or the strip still moves, so packs that
    // merely pass by are not decoded.
    if (!decodeWanted_ || !slider_ || slider_->moving()) return;
    // The page after the last pack is sorted out by the range test below, which has to come before
    // playable_ is indexed.
    const int pack = slider_->getCurPageNmbr();
    // Only a pack the play button can enter is worth the work.
    if (pack == decodingPack_ || pack < 1 || pack > packCount_ || !playable_[pack - 1]) return;
    // Remembered so that coming to rest on the same pack again does not start its decoding over.
    decodingPack_ = pack;
    const int levels = pack <= static_cast<int>(levelsAtPack_.size()) ? levelsAtPack_[pack - 1] : 0;
    decoder_.decode(picturesShownFirst("selectLevel", {.pack = pack, .levels = levels}));
}

std::vector<std::string> selectPack::picturesOfPackSelection() {
    const auto& v = gv();
    std::vector<std::string> files{"images/main_background_standart.jpg", "images/boxes.png",
                                   "images/packImages/packImageSoon.png"};
    // A sprite sheet that is not there is left out of the list.
    for (const auto& sheet : {v.packsWholeSpritesSprSheet, v.packsSpritesSprSheet})
        if (sheet) files.push_back(sheet->file());
    return files;
}

// Null controls are skipped, so this may be called before create or after destroy.
void selectPack::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (slider_) slider_->setEnabled(enabled);
    for (auto* b : {backBtn_.get(), leftArrow_.get(), rightArrow_.get(), playBtn_.get()})
        if (b) b->setEnabled(enabled);
}

// The slider goes before the buttons, because it was given plain pointers to three of them.
void selectPack::destroy() {
    enabled_ = false;
    decoder_.stop();
    if (slider_) slider_->deleteSelf();
    slider_.reset();
    // Goes over the addresses of the owning pointers, so that each button can be both deleted and
    // reset to null.
    for (auto* b : {&backBtn_, &leftArrow_, &rightArrow_, &playBtn_}) {
        if (*b) (*b)->deleteSelf();
        b->reset();
    }
}

bool selectPack::backBtnFunc() {
    daudio().play(daudio().tap);
    engine::scenes().gotoScene("mainScene", {.params = {{"allLevelsComplete", false}}});
    return true;
}

// A page beyond the packs opens the overlay and stores nothing, so the last played pack stays a
// real one.
void selectPack::playTouch() {
    daudio().play(daudio().tap);
    const int page = slider_->getCurPageNmbr();
    auto& s = engine::scenes();
    if (page > packCount_) {
        s.showOverlay("otherGames", {.isModal = true, .effect = "fromBottom", .time = 500});
        return;
    }
    // Read back as lastPackPlayed in create, so the carousel opens at this pack next time.
    db().writeOneValueToSettingsTbl("lastPackPlayed", page);
    s.gotoScene("selectLevel", {.params = {{"pack", page}}});
}

bool selectPack::keyFunc(const std::string& keyName) {
    // The arrow keys do what a tap on the shown arrow does, and nothing while an arrow is hidden
    // or the carousel is moving or held.
    if (!enabled_ || !slider_ || slider_->moving() || slider_->dragging()) return false;
    oneFrameButton* arrow = keyName == "Left"    ? leftArrow_.get()
                            : keyName == "Right" ? rightArrow_.get()
                                                 : nullptr;
    // Another key leaves the pointer null, and the key counts as not handled.
    if (!arrow || !arrow->getImgGroup()->visible) return false;
    daudio().play(daudio().tap);
    // The same reversed directions as in the arrows' own handlers; the two places must agree.
    slider_->slide(keyName == "Left" ? "right" : "left");
    return true;
}

}  // namespace zorvel
