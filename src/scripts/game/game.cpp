#include "scripts/game/game.h"

#include <algorithm>
#include <cmath>

#include "platform/scenes.h"
#include "platform/system.h"
#include "scripts/ads/ads.h"
#include "scripts/core/daudio.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"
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
constexpr double kRelayoutWait = 600;
constexpr double kRelayoutScale = 500;
constexpr double kRelayoutMove = 300;
constexpr double kHelp3Delay = 700;
constexpr double kHelp4Delay = 1000;
constexpr double kBubbleRetry = 100;  // how often a waiting tutorial bubble looks again
const std::string kHelp3Tag = "help3";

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

game::game(Options o)
    : opts_(std::move(o)),
      standart_(opts_.gameType != gv().dailyPuzzleName),
      model_({.dailyPuzzle = !standart_,
              .words = opts_.words,
              .wordsFromSlogs = opts_.wordsFromSlogs,
              .saved = opts_.loadDataArr,
              .random = [](int lo, int hi) { return engine::sys().random().nextInt(lo, hi); },
              .tutorial = opts_.helpMode,
              .coinsForFinds = !standart_ || opts_.completed == 0,
              .hintPrice = gv().hintPrice}),
      store_({.gameType = opts_.gameType,
              .standart = standart_,
              .pack = opts_.pack,
              .level = opts_.level,
              .completed = opts_.completed,
              .levelsAtPack = opts_.levelsAtPack}),
      coins_(opts_.coins),
      scores_(opts_.scores),
      group_(engine::newGroup()) {
    const auto& values = gv();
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

    grid_ = std::make_unique<controlPanel>(controlPanel::Options{
        .W = W, .H = 20 * tb + 19 * gap_, .gameType = opts_.gameType, .tiles = model_.builtTiles()});
    progressBar_ = std::make_unique<progressBar>(progressBar::Options{.W = W,
                                                                      .H = tb,
                                                                      .gameType = opts_.gameType,
                                                                      .max = model_.tileCount(),
                                                                      .completed = opts_.completed});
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
    LevelImageOptions imageOptions{.W = W - 2 * side,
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

    zoom_ = std::make_unique<PictureZoom>(PictureZoom::Fields{
        .screen = group_.get(),
        .W = W,
        .H = H,
        .adsHeight = opts_.adsHeight,
        .picture = [this] { return pictureGroup(); },
        .baseSize =
            [this] {
                return engine::Point{standartImage()->baseWidth(), standartImage()->baseHeight()};
            },
        .onShown = [this] { analyticsEvents().LVL_IMG_TOUCH(opts_.gameType, opts_.absLevel); },
        .onEnded = [this] { endZoom(); }});

    for (auto* node : {toolBar_->getImgGroup().get(), panel_->getImgGroup().get(), grid_->getImgGroup().get(),
                       progressBar_->getImgGroup().get()})
        node->alpha = 0;

    // Made here rather than in make_unique, so that its timer is named after this line.
    idle_.reset(new IdleSniff([this] { progressBar_->smellAnim(); }));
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

bool game::videoReady() const {
    return ads().isLoadedRewarded() && ads().canShowRewarded(ads().placements.RewardedHint);
}

void game::start() {
    toolBar_->setScores(scores_);
    toolBar_->setCoins(coins_);
    checkAndShowAdLabel();

    const auto& cells = grid_->getCells();
    std::vector<int> reveal;
    if (!model_.resumed()) {
        for (size_t k = 0; k < cells.size(); ++k) {
            cells[k]->setStartState(true);
            reveal.push_back(static_cast<int>(k) + 1);
        }
        f().array1Dim_shuffle(reveal);
        saveGame();
    } else {
        const LevelState saved = model_.state();
        panel_->setState(saved.wordPanel);
        std::vector<int> found;
        for (size_t k = 0; k < cells.size(); ++k) {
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
        for (int w = 1; w <= model_.wordCount(); ++w)
            if (!model_.remaining()[w - 1]) withPicture([w](auto& p) { p.setMarkForGuessedWord(w); });
        finishedOnLoad_ = standart_ && model_.wordCount() > 0 && model_.complete();
        if (finishedOnLoad_) loadCompletionFailed_ = !store_.landCompletion();
    }

    for (auto* node : {toolBar_->getImgGroup().get(), panel_->getImgGroup().get(), grid_->getImgGroup().get(),
                       progressBar_->getImgGroup().get()})
        node->alpha = 1;

    daudio().play(daudio().long_fly);
    engine::timeline().to(
        pictureGroup(),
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
                         } else if (!helpMode()) {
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
    for (int t = 1; t <= model_.tileCount(); ++t) listenCell(t);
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
    idle_->resume();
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
    idle_->pause();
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
    const TapOutcome tap = model_.tap(t);
    if (tap.kind == TapOutcome::Kind::ignored) return;
    daudio().play(daudio().cell);
    resetHintLooks();
    auto& cell = *grid_->getCells()[t - 1];
    if (tap.kind == TapOutcome::Kind::released) {
        panel_->deleteSlog(t);
        cell.setIsSelection(false);
    } else {
        panel_->setSlog(tap.tile.slog, t);
        cell.setIsSelection(true);
    }
    if (tap.found) {
        findSequence(*tap.found);
        return;
    }
    saveGame();
    if (tap.wrongWord) engine::scenes().showOverlay("wrongWord", {.isModal = true});
}

void game::findSequence(const FoundWord& found) {
    // The tiles show the identities the checker gave them to spell the word.
    const auto& cells = grid_->getCells();
    for (const auto& [a, b] : found.exchanged)
        cells[a - 1]->setAllInfoByArr(model_.info(a)), cells[b - 1]->setAllInfoByArr(model_.info(b));
    const auto credit = store_.landFind(found, model_.state(), helpMode(), scores_, coins_);
    if (!credit) {
        refuseFind(found);
        return;
    }
    if (credit->points > 0) {
        countUp(pointsTimer_, scores_, credit->points, &toolBar::setScores);
        scores_ = credit->scores;
        if (credit->gained > 0) countUp(coinsTimer_, coins_, credit->gained, &toolBar::setCoins);
        coins_ = credit->coins;
        checkAndShowAdLabel();
    }
    if (helpMode() && !engine::scenes().getSceneName("overlay").empty()) engine::scenes().hideOverlay();
    idle_->restart();
    daudio().play(daudio().correctWord);
    stopAllTimersAndListeners();
    panel_->doWordGuessAnim(found.word);
    engine::timeline().after(
        kFindPause, [this, found] { afterFind(found); }, &lifetime_);
}

// After a find that did not commit: the word stays to find and the counters show what is stored.
void game::refuseFind(const FoundWord& found) {
    model_.takeBack(found);
    const auto stored = store_.reread();
    coins_ = stored.coins;
    scores_ = stored.scores;
    auto& tl = engine::timeline();
    tl.cancelTimer(pointsTimer_);
    tl.cancelTimer(coinsTimer_);
    toolBar_->setScores(scores_);
    toolBar_->setCoins(coins_);
    std::vector<int> tiles;
    for (const auto& tile : found.tiles) tiles.push_back(tile.tile);
    releaseTiles(tiles);
    saveGame();
    checkAndShowAdLabel();
}

void game::afterFind(const FoundWord& found) {
    withPicture([w = found.word](auto& p) { p.setMarkForGuessedWordWithAnim(w); });
    const auto& cells = grid_->getCells();
    std::vector<int> tiles;
    for (const auto& tile : found.tiles) {
        tiles.push_back(tile.tile);
        cells[tile.tile - 1]->setIsSelection(false);
        cells[tile.tile - 1]->setIsGuess(true);
    }
    progressBar_->setState(foundTiles());
    replaceElements(tiles, false);
    panel_->breakWord();
    // The state with this word found was stored at the find, together with its credit.
    if (found.lastWord) {
        if (gv().gn) gv().gn->setHighScore(scores_);
        if (standart_)
            levelCompleteStandart();
        else
            levelCompleteDaily();
        return;
    }
    if (!helpMode())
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

// The tool bar's number counts up by one, `steps` times, over about 0.9 s.
void game::countUp(engine::TimerId& timer, std::int64_t from, int steps, void (toolBar::*show)(long long)) {
    auto& tl = engine::timeline();
    tl.cancelTimer(timer);
    if (steps <= 0) {
        (toolBar_.get()->*show)(from);
        return;
    }
    timer = tl.timer({.delay = std::floor(kCountUp / steps),
                      .count = steps,
                      .onFire = [this, from, show](int k) { (toolBar_.get()->*show)(from + k); },
                      .owner = &lifetime_});
}

// A spend is written and shown at once.
void game::spendCoins(int c) {
    coins_ -= c;
    db().writeOneValueToSettingsTbl("coins", coins_);
    if (gv().gn) gv().gn->changeValue(-c);
    engine::timeline().cancelTimer(coinsTimer_);
    toolBar_->setCoins(coins_);
    checkAndShowAdLabel();
}

void game::updateCoins(int n) {
    coins_ = db().readOneValueFromSettingsTbl("coins");
    engine::timeline().cancelTimer(coinsTimer_);
    toolBar_->setCoins(coins_);
    engine::scenes().showOverlay("addCoins", {.params = {{"addCoins", n}}, .isModal = true});
}

void game::checkAndShowAdLabel() {
    panel_->setAdLabelVisible(coins_ < gv().hintPrice, videoReady());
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
    daudio().play(daudio().tap);
    if (coins_ < gv().hintPrice && !(firstPackLevel(1, 1) && helpMode())) {
        engine::scenes().showOverlay("addCoinsRewarded", {.isModal = true});
        return;
    }
    const HintOutcome hint = model_.hint();
    if (hint.given) showHint(hint);
    if (helpMode()) endTutorial();
}

void game::showHint(const HintOutcome& hint) {
    if (hint.usedUp) panel_->setHintActive(false, coins_ >= gv().hintPrice, videoReady());
    if (hint.price > 0) spendCoins(hint.price);
    releaseTiles(hint.released);
    hintMarks_.end();
    for (size_t k = 0; k < hint.revealed.size(); ++k) {
        auto mark = [this, tile = hint.revealed[k].tile] {
            grid_->getCells()[tile - 1]->setHintUsed(true);
            daudio().play(daudio().hint);
        };
        if (k == 0)
            mark();
        else
            engine::timeline().after(kHintStep * static_cast<double>(k), mark, &hintMarks_);
    }
}

// The tutorial's hint ends the tutorial: the level is saved for the first time and plays on.
void game::endTutorial() {
    model_.endTutorial();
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

void game::resetHintLooks() {
    hintMarks_.end();
    for (const auto& c : grid_->getCells()) c->setHintUsed(false);
    panel_->setHintActive(true, coins_ >= gv().hintPrice, videoReady());
}

void game::breakBtnTouchFunc(const std::string& reason) {
    releaseTiles(model_.clearPanel());
    if (reason != "hint") daudio().play(daudio().breakWord);
}

void game::releaseTiles(const std::vector<int>& tiles) {
    const auto& cells = grid_->getCells();
    for (int t : tiles)
        if (t >= 1 && t <= static_cast<int>(cells.size())) cells[t - 1]->setIsSelection(false);
    panel_->breakWord();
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
    if (instant || zoomed()) {
        picture->xScale = picture->yScale = normalScale_;
        if (!zoomed()) picture->y = normalCentre_.y;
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
    daudio().play(daudio().tap);
    daudio().play(daudio().long_fly);
    stopAllTimersAndListeners();
    zoom_->zoomIn(touchX);
}

void game::endZoom() {
    if (!zoomed()) return;
    zoom_->zoomOut(normalScale_, normalCentre_);
    startAllTimersAndListeners();
}

void game::backBtnTouchFunc() {
    daudio().play(daudio().tap);
    if (zoomed()) {
        endZoom();
        return;
    }
    if (standart_)
        engine::scenes().showOverlay("pause", {.params = {{"pack", opts_.pack}}, .isModal = true});
    else
        engine::scenes().showOverlay("pauseThemes", {.isModal = true});
}

void game::saveGame() {
    store_.save(model_.state(), helpMode());
}

// The completion's writes landed with the last find (or as the finished level was loaded).
void game::levelCompleteStandart() {
    const int pack = opts_.pack, level = opts_.level;
    const Completion c = store_.completion();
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
        params = {{"pack", c.nextPack}, {"level", c.nextLevel},           {"oldPack", pack},
                  {"oldLevel", level},  {"allLevelsComplete", c.allDone}, {"absLevel", opts_.absLevel}};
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
    for (auto id : {hintLookTimer_, pointsTimer_, coinsTimer_}) tl.cancelTimer(id);
    if (idle_) idle_->deleteSelf();
    if (zoom_) zoom_->deleteSelf();
    if (panel_) panel_->deleteSelf();
    if (toolBar_) toolBar_->deleteSelf();
    if (grid_) grid_->deleteSelf();
    if (progressBar_) progressBar_->deleteSelf();
    withPicture([](auto& p) { p.deleteSelf(); });
    if (bg_) bg_->deleteSelf();
    if (group_) group_->removeSelf();
}

}  // namespace zorvel
