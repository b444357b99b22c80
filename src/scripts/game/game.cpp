#include "scripts/game/game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/scenes.h"
#include "platform/system.h"
#include "scripts/ads/ads.h"
#include "scripts/core/daudio.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"
#include "scripts/game/achChecker.h"
#include "scripts/services/analyticsEvents.h"
#include "scripts/services/gameNetwork.h"

namespace zorvel {

namespace {
constexpr double kFlyIn = 1000;
constexpr double kRevealStep = 50;
constexpr double kFindPause = 1500;
constexpr double kListenAgain = 1000;
constexpr double kNextScene = 2000;
constexpr double kHintStep = 200;
constexpr double kTick = 1000;
constexpr double kCountUp = 900;
constexpr double kZoomTime = 500;
constexpr double kRelayoutWait = 600;
constexpr double kRelayoutScale = 500;
constexpr double kRelayoutMove = 300;
constexpr double kHelp3Delay = 700;
constexpr double kHelp4Delay = 1000;
constexpr double kBubbleRetry = 100;  // how often a waiting tutorial bubble looks again
const std::string kHelp3Tag = "help3";
constexpr double kZoomMargin = 0.17;     // of the picture's base width
constexpr double kZoomTapSlack = 0.025;  // of the screen width
constexpr int kPointsPerTile = 10;
// Set once the first play's tutorial word has been credited.
const std::string kHelpWordCredited = "helpWordCredited";

int drawIdleTarget() {
    return engine::sys().random().nextInt(5, 15);
}

// A tutorial bubble never takes the place of another overlay (the pause opened by the back key
// above all): it waits until that one has closed. Leaving the level ends the wait, since the
// timers belong to the level play object.
void showTutorialBubble(const std::string& name, const engine::OverlayOptions& options,
                        const engine::Lifetime* owner, const std::string& tag = {}) {
    auto& s = engine::scenes();
    if (s.getSceneName("overlay").empty()) {
        s.showOverlay(name, options);
        return;
    }
    engine::timeline().timer(
        {.delay = kBubbleRetry,
         .count = 1,
         .onFire = [name, options, owner, tag](int) { showTutorialBubble(name, options, owner, tag); },
         .owner = owner,
         .tag = tag});
}
}  // namespace

game::ZoomThird game::zoomThird(double touchX, double centreX, double baseWidth) {
    const double margin = kZoomMargin * baseWidth;
    if (touchX < centreX - margin) return ZoomThird::left;
    if (touchX <= centreX + margin) return ZoomThird::center;
    return ZoomThird::right;
}

game::game(Options o) : opts_(std::move(o)), group_(engine::newGroup()) {
    const auto& values = gv();
    standart_ = opts_.gameType != values.dailyPuzzleName;
    helpMode_ = opts_.helpMode;
    coins_ = opts_.coins;
    scores_ = opts_.scores;
    const double W = opts_.W, H = opts_.H, tb = values.toolBarH, side = values.sideStep;
    gap_ = side / 2;
    group_->name = "game";

    bg_ = std::make_unique<bg>(bg::Options{.W = W, .H = H, .gameType = opts_.gameType});
    bg_->getImgGroup()->x = W / 2;
    bg_->getImgGroup()->y = H / 2;
    group_->insert(bg_->getImgGroup());

    toolBar_ = std::make_unique<toolBar>(toolBar::Options{
        .W = W, .H = tb, .pack = opts_.pack, .gameType = opts_.gameType, .backBtnTouchFunc = [this] {
            backBtnTouchFunc();
        }});
    toolTop_ = values.safeAreaTop + gap_;
    toolBar_->getImgGroup()->x = W / 2;
    toolBar_->getImgGroup()->y = toolTop_ + tb / 2;
    group_->insert(toolBar_->getImgGroup());

    grid_ = std::make_unique<controlPanel>(controlPanel::Options{.W = W,
                                                                 .H = 20 * tb + 19 * gap_,
                                                                 .gameType = opts_.gameType,
                                                                 .words = opts_.words,
                                                                 .wordsFromSlogs = opts_.wordsFromSlogs,
                                                                 .loadDataArr = opts_.loadDataArr,
                                                                 .random = {}});
    const int tiles = static_cast<int>(grid_->getCells().size());
    progressBar_ = std::make_unique<progressBar>(progressBar::Options{
        .W = W, .H = tb, .gameType = opts_.gameType, .max = tiles, .completed = opts_.completed});
    progressTop_ = H - (opts_.adsHeight + values.safeAreaBot + side) - tb;
    progressBar_->getImgGroup()->x = W / 2;
    progressBar_->getImgGroup()->y = progressTop_ + tb / 2;

    panelH_ = 1.2 * tb;
    panel_ =
        std::make_unique<wordPanel>(wordPanel::Options{.W = W, .H = panelH_, .gameType = opts_.gameType});
    group_->insert(panel_->getImgGroup());
    group_->insert(grid_->getImgGroup());
    group_->insert(progressBar_->getImgGroup());

    // The picture is built for the area the first layout leaves it.
    grid_->fitToFilledRows();
    gridH_ = grid_->getFilledHeight();
    areaH_ = freePictureHeight();
    const double areaW = W - 2 * side;
    LevelImageOptions imageOptions{.W = areaW,
                                   .H = areaH_,
                                   .pack = opts_.pack,
                                   .level = opts_.level,
                                   .imgXArr = opts_.imgXArr,
                                   .imgYArr = opts_.imgYArr,
                                   .themeId = opts_.themeId,
                                   .themeName = opts_.themeName,
                                   .description = opts_.description};
    if (standart_)
        picture_ = std::make_unique<levelImage_standart>(imageOptions);
    else
        picture_ = std::make_unique<levelImage_dailyPuzzle>(imageOptions);
    auto picture = pictureGroup();
    group_->insert(picture);
    normalCentre_ = {W / 2, toolTop_ + tb + 2 * gap_ + areaH_ / 2};
    picture->y = normalCentre_.y;
    picture->x = engine::sys().random().nextInt(0, 1) == 0 ? -W / 2 : 1.5 * W;
    relayout(true);

    remaining_.assign(opts_.words.begin(), opts_.words.end());
    checker_ = std::make_unique<wordChecker>(wordChecker::Fields{.words = opts_.words});

    // The zoomed picture pans in a screen-sized view that only scrolls sideways.
    scrollView_ = engine::newScrollView(group_.get(),
                                        {.width = W,
                                         .height = H,
                                         .horizontal = true,
                                         .vertical = false,
                                         .bounce = true,
                                         .listener = [this](const engine::TouchEvent& e) {
                                             if (e.phase != engine::TouchPhase::Ended || !zoomed_) return;
                                             if (std::abs(e.pos.x - e.start.x) <= kZoomTapSlack * opts_.W) {
                                                 daudio().play(daudio().tap);
                                                 engine::timeline().after(
                                                     0, [this] { endZoom(); }, &lifetime_);
                                             }
                                         }});
    scrollView_->name = "zoomView";
    scrollView_->visible = false;

    for (auto* node : {toolBar_->getImgGroup().get(), panel_->getImgGroup().get(), grid_->getImgGroup().get(),
                       progressBar_->getImgGroup().get()})
        node->alpha = 0;

    idleTarget_ = drawIdleTarget();
    armIdleTimer(idleTarget_ * kTick);
    engine::timeline().pauseTimer(idleTimer_);
    hintLookTimer_ = engine::timeline().timer({.delay = kTick,
                                               .count = 0,
                                               .onFire =
                                                   [this](int) {
                                                       if (coins_ < gv().hintPrice)
                                                           panel_->setAdLabelVisible(true, videoReady());
                                                   },
                                               .owner = &lifetime_});

    toolBar_->getBackBtn().setTouchEndFunc([this] { backBtnTouchFunc(); });
    panel_->getHintBtn().setTouchEndFunc([this] { useHint(); });
    panel_->setLevelImage(
        [this](int n) { return withPicture([n](auto& p) { return p.getCalcFlyCoordinate(n); }); });
    stopAllTimersAndListeners();
    // Only the idle timer waits for listening; the hint look follows the coins from the start.
    followHintLook(true);
}

game::~game() {
    hintMarks_.end();
    lifetime_.end();
}

levelImage_standart* game::standartImage() const {
    auto* p = std::get_if<std::unique_ptr<levelImage_standart>>(&picture_);
    return p ? p->get() : nullptr;
}

levelImage_dailyPuzzle* game::dailyImage() const {
    auto* p = std::get_if<std::unique_ptr<levelImage_dailyPuzzle>>(&picture_);
    return p ? p->get() : nullptr;
}

engine::GroupPtr game::pictureGroup() const {
    return withPicture([](auto& p) { return p.getImgGroup(); });
}

int game::foundTiles() const {
    int n = 0;
    for (const auto& c : grid_->getCells()) n += c->getIsGuess() ? 1 : 0;
    return n;
}

int game::tilesOfWord(int w) const {
    int n = 0;
    for (const auto& c : grid_->getCells()) n += c->getWordIndex() == w ? 1 : 0;
    return n;
}

bool game::videoReady() const {
    return ads().isLoadedRewarded() && ads().canShowRewarded(ads().placements.RewardedHint);
}

void game::start() {
    auto& tl = engine::timeline();
    toolBar_->setScores(scores_);
    toolBar_->setCoins(coins_);
    checkAndShowAdLabel();

    const auto& cells = grid_->getCells();
    std::vector<int> reveal;
    if (!opts_.loadDataArr) {
        for (size_t k = 0; k < cells.size(); ++k) {
            cells[k]->setStartState(true);
            reveal.push_back(static_cast<int>(k) + 1);
        }
        f().array1Dim_shuffle(reveal);
        saveGame();
    } else {
        const auto& saved = *opts_.loadDataArr;
        panel_->setState(saved.wordPanel);
        std::vector<int> found;
        for (size_t k = 0; k < cells.size() && k < saved.controlPanel.cells.size(); ++k) {
            cells[k]->setState(saved.controlPanel.cells[k]);
            if (cells[k]->getIsGuess()) {
                found.push_back(static_cast<int>(k) + 1);
            } else {
                reveal.push_back(static_cast<int>(k) + 1);
                cells[k]->setStartState(true);
            }
        }
        f().array1Dim_shuffle(reveal);
        replaceElements(found, true);
        remaining_ = saved.wordsIndicArr;
        remaining_.resize(opts_.words.size());
        for (size_t w = 0; w < remaining_.size(); ++w)
            if (!remaining_[w])
                withPicture([w](auto& p) { p.setMarkForGuessedWord(static_cast<int>(w) + 1); });
        finishedOnLoad_ =
            standart_ && !remaining_.empty() &&
            std::none_of(remaining_.begin(), remaining_.end(), [](const auto& r) { return r.has_value(); });
        if (finishedOnLoad_) {
            auto& d = db();
            const bool began = d.beginTransaction();
            writeCompletion(completionPlan());
            if (!(began && d.commit())) {
                d.rollback();
                loadCompletionFailed_ = true;
            }
        }
    }

    for (auto* node : {toolBar_->getImgGroup().get(), panel_->getImgGroup().get(), grid_->getImgGroup().get(),
                       progressBar_->getImgGroup().get()})
        node->alpha = 1;

    auto picture = pictureGroup();
    daudio().play(daudio().long_fly);
    tl.to(
        picture,
        {.time = kFlyIn,
         .x = opts_.W / 2,
         .easing = engine::Easing::OutElastic,
         .onComplete =
             [this, reveal] {
                 auto& t = engine::timeline();
                 for (size_t k = 1; k <= reveal.size(); ++k) {
                     const int tile = reveal[k - 1];
                     t.after(
                         kRevealStep * static_cast<double>(k) + kRevealStep,
                         [this, tile] {
                             grid_->getCells()[tile - 1]->setStartState(false);
                             daudio().play(daudio().wheel_of_fortune_tick);
                         },
                         &lifetime_);
                 }
                 t.after(
                     kRevealStep * static_cast<double>(reveal.size()) + kRevealStep,
                     [this] {
                         progressBar_->setState(foundTiles());
                         if (finishedOnLoad_ && loadCompletionFailed_) {
                             // Not taken as done: back to the level list, and the
                             // next visit tries again.
                             engine::timeline().after(
                                 kNextScene,
                                 [pack = opts_.pack] {
                                     engine::scenes().gotoScene("selectLevel", {.params = {{"pack", pack}}});
                                 },
                                 &lifetime_);
                         } else if (finishedOnLoad_) {
                             levelCompleteStandart();
                         } else if (!helpMode_) {
                             startAllTimersAndListeners();
                             if (firstPackLevel(1, 3))
                                 showTutorialBubble(
                                     "help5",
                                     {.params = {{"cy", pictureGroup()->localToContent({0, 0}).y}},
                                      .isModal = true},
                                     &lifetime_);
                         } else {
                             setStateHelp1();
                             showTutorialBubble("help1", {.isModal = true}, &lifetime_);
                         }
                     },
                     &lifetime_);
             },
         .owner = &lifetime_});
}

void game::listenCell(int t) {
    auto cell = grid_->getCells()[t - 1];
    std::weak_ptr<engine::Group> node = cell->getImgGroup();
    cell->getImgGroup()->onTouch = [this, t, node](const engine::TouchEvent& e) {
        auto n = node.lock();
        if (e.phase == engine::TouchPhase::Ended && n && n->containsContentPoint(e.pos)) touchAtCell(t);
        return true;
    };
}

void game::startAllTimersAndListeners() {
    listening_ = true;
    for (size_t k = 1; k <= grid_->getCells().size(); ++k) listenCell(static_cast<int>(k));
    auto picture = pictureGroup();
    if (standart_) {
        std::weak_ptr<engine::Group> weak = picture;
        picture->onTouch = [this, weak](const engine::TouchEvent& e) {
            auto p = weak.lock();
            if (e.phase == engine::TouchPhase::Ended && p && p->containsContentPoint(e.pos)) zoom(e.pos.x);
            return true;
        };
    } else {
        picture->onTouch = [this](const engine::TouchEvent& e) {
            if (e.phase != engine::TouchPhase::Cancelled) dailyImage()->turn();
            return true;
        };
    }
    panel_->getTxtEnterDG()->onTouch = [this](const engine::TouchEvent&) {
        breakBtnTouchFunc("");
        return true;
    };
    panel_->getHintBtn().setEnabled(true);
    toolBar_->getBackBtn().setEnabled(true);
    toolBar_->getBananaBtn().setEnabled(true);
    engine::timeline().resumeTimer(idleTimer_);
    followHintLook(true);
}

void game::stopAllTimersAndListeners() {
    listening_ = false;
    for (const auto& c : grid_->getCells()) c->getImgGroup()->onTouch = nullptr;
    pictureGroup()->onTouch = nullptr;
    panel_->getTxtEnterDG()->onTouch = nullptr;
    panel_->getHintBtn().setEnabled(false);
    toolBar_->getBackBtn().setEnabled(false);
    toolBar_->getBananaBtn().setEnabled(false);
    engine::timeline().pauseTimer(idleTimer_);
    followHintLook(false);
}

void game::setStateHelp1() {
    const auto& cells = grid_->getCells();
    for (size_t k = 0; k < cells.size(); ++k) {
        if (cells[k]->getWordIndex() == 1)
            listenCell(static_cast<int>(k) + 1);
        else
            cells[k]->getImgGroup()->alpha = 0.5;
    }
}

void game::touchAtCell(int t) {
    auto cell = grid_->getCells()[t - 1];
    if (cell->getIsGuess()) return;
    daudio().play(daudio().cell);
    resetHintGuessWord();
    if (cell->getIsSelection()) {
        panel_->deleteSlog(t);
        cell->setIsSelection(false);
    } else {
        panel_->setSlog(cell->getSlog(), t);
        cell->setIsSelection(true);
        // The daily puzzle's tiles are cut by length, not by syllable: only its words are said.
        if (standart_) daudio().say(cell->getSlog(), false);
    }
    auto w = checker_->checkWord(remaining_, panel_->getWordText());
    if (!w) {
        saveGame();
        return;
    }
    std::vector<int> panelTiles = panel_->getIndexes();
    if (!checker_->checkSlogsHaveEqualIndex(*w, grid_->getCells(), panelTiles)) {
        saveGame();
        engine::scenes().showOverlay("wrongWord", {.isModal = true});
        return;
    }
    findSequence(*w, std::move(panelTiles));
}

void game::findSequence(int w, std::vector<int> panelTiles) {
    if (w >= 1 && w <= static_cast<int>(opts_.words.size())) daudio().say(opts_.words[w - 1], true);
    if (w >= 1 && w <= static_cast<int>(remaining_.size())) remaining_[w - 1].reset();
    const bool lastWord =
        std::none_of(remaining_.begin(), remaining_.end(), [](const auto& r) { return r.has_value(); });
    if (!landFind(w, panelTiles, lastWord)) {
        refuseFind(w, panelTiles);
        return;
    }
    if (helpMode_ && !engine::scenes().getSceneName("overlay").empty()) engine::scenes().hideOverlay();
    restartIdleCount();
    daudio().play(daudio().correctWord);
    stopAllTimersAndListeners();
    if (hintWord_ == w) {
        hintWord_.reset();
        hintRevealed_ = 0;
    }
    panel_->doWordGuessAnim(w);
    engine::timeline().after(
        kFindPause, [this, w, panelTiles] { afterFind(w, panelTiles); }, &lifetime_);
}

bool game::landFind(int w, const std::vector<int>& panelTiles, bool lastWord) {
    auto& d = db();
    const bool began = d.beginTransaction();
    // The tutorial stores nothing of the level before its hint, so a player who leaves (or is
    // killed) before the hint meets the tutorial and its first word again. That word earns its
    // credit once per first play: the mark lands in the same transaction as the credit, so
    // neither can be kept without the other. Replays run the tutorial too and keep their
    // points, which no mark holds back.
    const bool firstPlayTutorial = helpMode_ && standart_ && opts_.completed == 0;
    const bool credit = !firstPlayTutorial || d.readOneValueFromSettingsTbl(kHelpWordCredited) == 0;
    if (credit) {
        achChecker().checkAch1to5(opts_.gameType, opts_.completed);
        addScores(kPointsPerTile * static_cast<int>(panelTiles.size()));
        addCoins(1);
        if (firstPlayTutorial) d.writeOneValueToSettingsTbl(kHelpWordCredited, 1);
    }
    // The state the pause after the find shows: the word's tiles found, the panel empty.
    LevelState state{.wordPanel = {}, .controlPanel = grid_->getState(), .wordsIndicArr = remaining_};
    for (int t : panelTiles) {
        if (t < 1 || t > static_cast<int>(state.controlPanel.cells.size())) continue;
        state.controlPanel.cells[t - 1].isGuess = true;
        state.controlPanel.cells[t - 1].isSelection = false;
    }
    storeState(state);
    if (lastWord && standart_) writeCompletion(completionPlan());
    if (began && d.commit()) return true;
    d.rollback();
    std::fprintf(stderr, "zorvel: the find of word %d was not stored and stays to find\n", w);
    return false;
}

void game::refuseFind(int w, const std::vector<int>& panelTiles) {
    if (w >= 1 && w <= static_cast<int>(remaining_.size()) && w <= static_cast<int>(opts_.words.size()))
        remaining_[w - 1] = opts_.words[w - 1];
    auto& d = db();
    coins_ = d.readOneValueFromSettingsTbl("coins");
    scores_ = d.readOneValueFromSettingsTbl("scores");
    gv().guessedWords = static_cast<int>(d.readOneValueFromSettingsTbl("guessedWords"));
    achChecker().reload();
    auto& tl = engine::timeline();
    tl.cancelTimer(pointsTimer_);
    tl.cancelTimer(coinsTimer_);
    toolBar_->setScores(scores_);
    toolBar_->setCoins(coins_);
    const auto& cells = grid_->getCells();
    for (int t : panelTiles)
        if (t >= 1 && t <= static_cast<int>(cells.size())) cells[t - 1]->setIsSelection(false);
    panel_->breakWord();
    saveGame();
    checkAndShowAdLabel();
}

void game::afterFind(int w, const std::vector<int>& panelTiles) {
    withPicture([w](auto& p) { p.setMarkForGuessedWordWithAnim(w); });
    const auto& cells = grid_->getCells();
    for (int t : panelTiles) {
        cells[t - 1]->setIsSelection(false);
        cells[t - 1]->setIsGuess(true);
    }
    progressBar_->setState(foundTiles());
    replaceElements(panelTiles, false);
    panel_->breakWord();
    // The state with this word found was stored at the find, together with its credit.
    const bool anyLeft =
        std::any_of(remaining_.begin(), remaining_.end(), [](const auto& r) { return r.has_value(); });
    if (!anyLeft) {
        if (gv().gn) gv().gn->setHighScore(scores_);
        if (standart_)
            levelCompleteStandart();
        else
            levelCompleteDaily();
        return;
    }
    if (!helpMode_)
        engine::timeline().after(
            kListenAgain, [this] { startAllTimersAndListeners(); }, &lifetime_);
    else
        tutorialAfterFirstWord();
}

void game::tutorialAfterFirstWord() {
    for (const auto& c : grid_->getCells())
        if (!c->getIsGuess()) c->getImgGroup()->alpha = 1;
    panel_->getHintBtn().setEnabled(true);
    // Read when shown: the close-up moves the panel down in the meantime. A hint taken before
    // then cancels it (tag kHelp3Tag).
    engine::timeline().timer(
        {.delay = kHelp3Delay,
         .count = 1,
         .onFire =
             [this](int) {
                 const double y = panel_->getImgGroup()->y;
                 showTutorialBubble("help3", {.params = {{"y", y}}, .isModal = false}, &lifetime_, kHelp3Tag);
             },
         .owner = &lifetime_,
         .tag = kHelp3Tag});
}

void game::addScores(int p) {
    const std::int64_t from = scores_;
    scores_ += p;
    db().writeOneValueToSettingsTbl("scores", scores_);
    auto& tl = engine::timeline();
    tl.cancelTimer(pointsTimer_);
    if (p <= 0) {
        toolBar_->setScores(scores_);
        return;
    }
    pointsTimer_ = tl.timer({.delay = std::floor(kCountUp / p),
                             .count = p,
                             .onFire = [this, from](int k) { toolBar_->setScores(from + k); },
                             .owner = &lifetime_});
}

void game::addCoins(int c) {
    auto& tl = engine::timeline();
    if (c > 0) {
        if ((standart_ && opts_.completed == 0) || !standart_) {
            const std::int64_t from = coins_;
            coins_ += c;
            db().writeOneValueToSettingsTbl("coins", coins_);
            if (gv().gn) gv().gn->changeValue(c);
            tl.cancelTimer(coinsTimer_);
            coinsTimer_ = tl.timer({.delay = std::floor(kCountUp / c),
                                    .count = c,
                                    .onFire = [this, from](int k) { toolBar_->setCoins(from + k); },
                                    .owner = &lifetime_});
        }
    } else if (c < 0 && !helpMode_) {
        coins_ += c;
        db().writeOneValueToSettingsTbl("coins", coins_);
        if (gv().gn) gv().gn->changeValue(c);
        tl.cancelTimer(coinsTimer_);
        toolBar_->setCoins(coins_);
    }
    checkAndShowAdLabel();
}

void game::updateCoins(int n) {
    coins_ = db().readOneValueFromSettingsTbl("coins");
    engine::timeline().cancelTimer(coinsTimer_);
    toolBar_->setCoins(coins_);
    engine::scenes().showOverlay("addCoins", {.params = {{"addCoins", n}}, .isModal = true});
}

void game::checkAndShowAdLabel() {
    if (coins_ >= gv().hintPrice)
        panel_->setAdLabelVisible(false, videoReady());
    else
        panel_->setAdLabelVisible(true, videoReady());
    followHintLook(hintLookWanted_);
}

// The hint button's look follows the video's readiness only while the coins are short of a hint;
// with enough of them there is nothing to follow, and the timer sleeps, so a still level sleeps.
void game::followHintLook(bool wanted) {
    hintLookWanted_ = wanted;
    auto& tl = engine::timeline();
    if (wanted && coins_ < gv().hintPrice)
        tl.resumeTimer(hintLookTimer_);
    else
        tl.pauseTimer(hintLookTimer_);
}

void game::useHint() {
    const int price = gv().hintPrice;
    daudio().play(daudio().tap);
    if (coins_ < price && !(firstPackLevel(1, 1) && helpMode_)) {
        engine::scenes().showOverlay("addCoinsRewarded", {.isModal = true});
        return;
    }
    bool give = true;
    if (hintWord_) {
        const int c = tilesOfWord(*hintWord_);
        if (hintRevealed_ < c) {
            if (hintRevealed_ + 1 == c) panel_->setHintActive(false, coins_ >= price, videoReady());
        } else {
            give = false;
        }
    }
    if (give) {
        if (!hintWord_) {
            std::vector<int> left;
            for (size_t w = 0; w < remaining_.size(); ++w)
                if (remaining_[w]) left.push_back(static_cast<int>(w) + 1);
            if (!left.empty()) {
                const int pick =
                    helpMode_ ? 0 : engine::sys().random().nextInt(1, static_cast<int>(left.size())) - 1;
                hintWord_ = left[pick];
                hintRevealed_ = 0;
            }
        }
        // Paid only when something is revealed: with no word left there is nothing to show.
        if (hintWord_) {
            if (!helpMode_) addCoins(-price);
            hintRevealed_ += 1;
            breakBtnTouchFunc("hint");
            hintMarks_.end();
            const int word = *hintWord_;
            for (int k = 1; k <= hintRevealed_; ++k) {
                auto mark = [this, word, k] {
                    for (const auto& cell : grid_->getCells())
                        if (cell->getWordIndex() == word && cell->getSlogAtWordInx() == k &&
                            !cell->getIsGuess()) {
                            cell->setHintUsed(true);
                            if (standart_) daudio().say(cell->getSlog(), false);
                        }
                    daudio().play(daudio().hint);
                };
                if (k == 1)
                    mark();
                else
                    engine::timeline().after(kHintStep * (k - 1), mark, &hintMarks_);
            }
        }
    }
    if (helpMode_) {
        helpMode_ = false;
        saveGame();
        panel_->getHintBtn().setEnabled(false);
        engine::timeline().cancelTimers(kHelp3Tag);
        if (engine::scenes().getSceneName("overlay") == "help3") engine::scenes().hideOverlay();
        engine::timeline().after(
            kHelp4Delay,
            [this] {
                startAllTimersAndListeners();
                showTutorialBubble("help4", {.isModal = true}, &lifetime_);
            },
            &lifetime_);
    }
}

void game::resetHintGuessWord() {
    if (!hintWord_ || hintRevealed_ >= tilesOfWord(*hintWord_)) {
        hintWord_.reset();
        hintRevealed_ = 0;
    }
    hintMarks_.end();
    for (const auto& c : grid_->getCells()) c->setHintUsed(false);
    panel_->setHintActive(true, coins_ >= gv().hintPrice, videoReady());
}

void game::breakBtnTouchFunc(const std::string& reason) {
    const auto& cells = grid_->getCells();
    for (int t : std::vector<int>(panel_->getIndexes()))
        if (t >= 1 && t <= static_cast<int>(cells.size())) cells[t - 1]->setIsSelection(false);
    panel_->breakWord();
    if (reason != "hint") daudio().play(daudio().breakWord);
}

// The idle count runs in whole seconds of listening, and the trunk sniffs when it reaches its
// target. One timer is due at the end of the count (paused with the listening) rather than one
// every second, so an untouched level sleeps between sniffs.
void game::armIdleTimer(double ms) {
    auto& tl = engine::timeline();
    tl.cancelTimer(idleTimer_);
    idleTimer_ =
        tl.timer({.delay = ms, .count = 1, .onFire = [this](int) { idleDue(); }, .owner = &lifetime_});
}

void game::idleDue() {
    progressBar_->smellAnim();
    idleTarget_ = drawIdleTarget();
    armIdleTimer(idleTarget_ * kTick);
}

int game::idleCounter() const {
    const auto left = engine::timeline().timerDueIn(idleTimer_);
    if (!left) return 0;
    // A hair under a whole second left still counts that second as begun (clock rounding).
    return idleTarget_ - static_cast<int>(std::ceil(*left / kTick - 1e-6));
}

void game::restartIdleCount() {
    // Back to nought, keeping the beat of the seconds: the count goes up at the next second as it
    // would have, and reaches the target a whole count later.
    const double left = engine::timeline().timerDueIn(idleTimer_).value_or(0);
    double toNextSecond = std::fmod(left, kTick);
    if (toNextSecond < 1e-6) toNextSecond = kTick;
    engine::timeline().delayTimer(idleTimer_, toNextSecond + (idleTarget_ - 1) * kTick);
}

void game::replaceElements(const std::vector<int>& foundTiles, bool instant) {
    grid_->replaceElements(foundTiles, instant);
    if (instant)
        relayout(true);
    else
        engine::timeline().after(
            kRelayoutWait, [this] { relayout(false); }, &lifetime_);
}

double game::freePictureHeight() const {
    const auto& values = gv();
    const double tb = values.toolBarH;
    const double left = opts_.H - (tb + gridH_ + panelH_ + tb + 6 * gap_ + opts_.adsHeight +
                                   values.safeAreaTop + values.safeAreaBot + values.sideStep);
    // A grid taller than the screen leaves no room: the picture keeps a sliver rather than a
    // negative height, which would turn it upside down and blow it up.
    return std::max(left, 1.0);
}

void game::relayout(bool instant) {
    const auto& values = gv();
    const double tb = values.toolBarH;
    grid_->fitToFilledRows();
    gridH_ = grid_->getFilledHeight();
    grid_->getImgGroup()->x = opts_.W / 2;
    grid_->getImgGroup()->y = progressTop_ - gridH_ / 2;
    panel_->getImgGroup()->x = opts_.W / 2;
    panel_->getImgGroup()->y = progressTop_ - gridH_ - gap_ - panelH_ / 2;
    areaH_ = freePictureHeight();
    const double areaW = opts_.W - 2 * values.sideStep;
    const double baseW = withPicture([](auto& p) { return p.baseWidth(); });
    const double baseH = withPicture([](auto& p) { return p.baseHeight(); });
    if (baseW <= 0 || baseH <= 0) return;
    normalScale_ = std::min(areaW / baseW, areaH_ / baseH);
    normalCentre_ = {opts_.W / 2, toolTop_ + tb + 2 * gap_ + areaH_ / 2};
    auto picture = pictureGroup();
    if (instant || zoomed_) {
        picture->xScale = picture->yScale = normalScale_;
        if (!zoomed_) picture->y = normalCentre_.y;
        return;
    }
    auto& tl = engine::timeline();
    tl.to(picture,
          {.time = kRelayoutScale, .xScale = normalScale_, .yScale = normalScale_, .owner = &lifetime_});
    tl.to(picture, {.time = kRelayoutMove,
                    .y = normalCentre_.y,
                    .onComplete = [this] { withPicture([](auto& p) { p.turnIfDownSide(); }); },
                    .owner = &lifetime_});
}

void game::zoom(double touchX) {
    const auto& values = gv();
    daudio().play(daudio().tap);
    daudio().play(daudio().long_fly);
    stopAllTimersAndListeners();
    zoomed_ = true;
    auto picture = pictureGroup();
    picture->toFront();
    scrollView_->toFront();
    const double FH = opts_.H - opts_.adsHeight - values.safeAreaTop - values.safeAreaBot;
    const double baseW = standartImage()->baseWidth(), baseH = standartImage()->baseHeight();
    const double scale = FH / baseH;
    const double zoomW = baseW * scale;
    const auto third = zoomThird(touchX, picture->x, baseW);
    double x = opts_.W / 2;
    if (third == ZoomThird::left) x = zoomW / 2;
    if (third == ZoomThird::right) x = opts_.W - zoomW / 2;
    const double y = FH / 2 + values.safeAreaTop;
    engine::timeline().to(picture, {.time = kZoomTime,
                                    .x = x,
                                    .y = y,
                                    .xScale = scale,
                                    .yScale = scale,
                                    .onComplete =
                                        [this, third, zoomW, FH, y] {
                                            auto p = pictureGroup();
                                            scrollView_->setScrollSize(zoomW, FH);
                                            scrollView_->content().insert(p);
                                            p->x = zoomW / 2;
                                            p->y = y;
                                            double offset = 0;
                                            if (third == ZoomThird::right) offset = -(zoomW - opts_.W);
                                            if (third == ZoomThird::center) offset = -(zoomW - opts_.W) / 2;
                                            scrollView_->scrollToPosition({offset, 0}, 0);
                                            scrollView_->visible = true;
                                            analyticsEvents().LVL_IMG_TOUCH(opts_.gameType, opts_.absLevel);
                                        },
                                    .owner = &lifetime_});
}

void game::endZoom() {
    if (!zoomed_) return;
    auto picture = pictureGroup();
    engine::timeline().cancelTweens(picture.get());
    group_->insert(picture);
    picture->xScale = picture->yScale = normalScale_;
    picture->x = normalCentre_.x;
    picture->y = normalCentre_.y;
    scrollView_->visible = false;
    scrollView_->scrollToPosition({0, 0}, 0);
    zoomed_ = false;
    startAllTimersAndListeners();
}

void game::backBtnTouchFunc() {
    daudio().play(daudio().tap);
    if (zoomed_) {
        endZoom();
        return;
    }
    if (standart_)
        engine::scenes().showOverlay("pause", {.params = {{"pack", opts_.pack}}, .isModal = true});
    else
        engine::scenes().showOverlay("pauseThemes", {.isModal = true});
}

void game::saveGame() {
    storeState(
        {.wordPanel = panel_->getState(), .controlPanel = grid_->getState(), .wordsIndicArr = remaining_});
}

bool game::storeState(const LevelState& state) {
    if (!standart_ || helpMode_ || opts_.completed != 0) return true;
    return db().setLoadData(opts_.pack, opts_.level, encodeLevelState(state));
}

game::Completion game::completionPlan() const {
    const int pack = opts_.pack, level = opts_.level;
    const auto& counts = opts_.levelsAtPack;
    const int levelsHere = pack >= 1 && pack <= static_cast<int>(counts.size()) ? counts[pack - 1] : 0;
    Completion c{.nextPack = pack, .nextLevel = level + 1};
    c.packDone = c.nextLevel > levelsHere;
    if (c.packDone) {
        // The next pack that has levels: a pack number without rows is passed over.
        c.nextPack = pack + 1;
        while (c.nextPack <= static_cast<int>(counts.size()) && counts[c.nextPack - 1] == 0) ++c.nextPack;
        c.nextLevel = 1;
    }
    c.allDone = c.packDone && c.nextPack > static_cast<int>(counts.size());
    return c;
}

void game::writeCompletion(const Completion& c) {
    const int pack = opts_.pack, level = opts_.level;
    auto& d = db();
    d.completeLevel(pack, level);
    if (opts_.completed != 0) return;
    if (c.packDone) {
        d.completedPack(pack);
        if (!c.allDone) {
            d.openPack(c.nextPack);
            d.openLevel(c.nextPack, 1);
            d.writeOneValueToSettingsTbl("lastPackPlayed", c.nextPack);
            d.writeOneValueToSettingsTbl("lastLevelPlayed", 1);
        }
    } else {
        d.openLevel(pack, c.nextLevel);
        d.writeOneValueToSettingsTbl("lastLevelPlayed", c.nextLevel);
    }
}

// The completion's writes landed with the last find (or as the finished level was loaded).
void game::levelCompleteStandart() {
    const int pack = opts_.pack, level = opts_.level;
    const Completion c = completionPlan();
    const int nextPack = c.nextPack, nextLevel = c.nextLevel;
    const bool allDone = c.allDone;
    if (opts_.completed == 0) {
        analyticsEvents().LVL_PASS(opts_.gameType, opts_.absLevel);
        if (c.packDone) {
            analyticsEvents().PACK_PASS(opts_.gameType, pack);
            analyticsEvents().PACK_TIME_END(opts_.gameType, pack, opts_.firstStartTime);
        }
    }

    engine::Params params;
    std::string next;
    if (opts_.completed == 0) {
        next = "levelEnd";
        params = {{"pack", nextPack},  {"level", nextLevel},           {"oldPack", pack},
                  {"oldLevel", level}, {"allLevelsComplete", allDone}, {"absLevel", opts_.absLevel}};
    } else {
        next = "selectLevel";
        params = {{"pack", pack}};
    }
    engine::timeline().after(
        kNextScene, [next, params] { engine::scenes().gotoScene(next, {.params = params}); }, &lifetime_);
}

void game::levelCompleteDaily() {
    engine::timeline().after(
        kNextScene, [] { engine::scenes().gotoScene("levelEndThemes"); }, &lifetime_);
}

void game::deleteSelf() {
    hintMarks_.end();
    lifetime_.end();
    auto& tl = engine::timeline();
    for (auto id : {idleTimer_, hintLookTimer_, pointsTimer_, coinsTimer_}) tl.cancelTimer(id);
    if (panel_) panel_->deleteSelf();
    if (toolBar_) toolBar_->deleteSelf();
    if (grid_) grid_->deleteSelf();
    if (progressBar_) progressBar_->deleteSelf();
    withPicture([](auto& p) { p.deleteSelf(); });
    if (bg_) bg_->deleteSelf();
    if (checker_) checker_->deleteSelf();
    if (group_) group_->removeSelf();
}

}  // namespace zorvel
