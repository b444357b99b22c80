/*
 * Runs one level from the picture's fly-in to the change of scene. The constructor builds the
 * parts with input off, and start restores or reveals the tiles and then turns input on, opens the
 * tutorial or ends a level that was already finished. A tap goes to model_ first, and its outcome
 * drives the panel, the grid, the sounds and store_. A completed word is stored before its credit
 * is shown; input then stays off until the tiles have closed up. Delayed steps belong to lifetime_
 * or hintMarks_, and deleteSelf ends both before it takes the parts down.
 */
#include "scripts/game/game.h"

#include <algorithm>
#include <cmath>

#include "platform/scenes.h"
#include "platform/system.h"
#include "scripts/core/daudio.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"
#include "scripts/services/analyticsEvents.h"
#include "scripts/services/gameNetwork.h"

namespace zorvel {

namespace {
// Times in milliseconds. kListenAgain and kNextScene start only after kFindPause: touches come
// back 1500 + 1000 = 2500 after a find, and the scene changes 1500 + 2000 = 3500 after the last
// one.
constexpr double kFlyIn = 1000;
constexpr double kRevealStep = 50;
constexpr double kFindPause = 1500;
constexpr double kListenAgain = 1000;
constexpr double kNextScene = 2000;
constexpr double kHintStep = 200;
// Longer than the 500 ms the grid's tiles move, so the screen is laid out again once they rest.
constexpr double kRelayoutWait = 600;
}  // namespace

// Members are initialised in the order the class declares them, and here they lean on each other:
// standart_ on opts_, model_ and store_ on both, screen_ on the tiles of model_, purse_ on
// screen_. Keep that order of declaration. Finds earn coins in a daily puzzle and in a pack level
// not completed before, so replaying a pack level pays none.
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
      screen_(std::make_unique<GameScreen>(
          GameScreen::Fields{.W = opts_.W,
                             .H = opts_.H,
                             .adsHeight = opts_.adsHeight,
                             .gameType = opts_.gameType,
                             .pack = opts_.pack,
                             .level = opts_.level,
                             .completed = opts_.completed,
                             .imgXArr = opts_.imgXArr,
                             .imgYArr = opts_.imgYArr,
                             .themeId = opts_.themeId,
                             .themeName = opts_.themeName,
                             .description = opts_.description,
                             .tiles = model_.builtTiles(),
                             .backBtnTouchFunc = [this] { backBtnTouchFunc(); }})),
      purse_(std::make_unique<PointsAndCoins>(screen_->tools(), opts_.coins, opts_.scores)) {
    zoom_ = std::make_unique<PictureZoom>(PictureZoom::Fields{
        .screen = screen_.get(),
        .W = opts_.W,
        .H = opts_.H,
        .adsHeight = opts_.adsHeight,
        .onShown = [this] { analyticsEvents().LVL_IMG_TOUCH(opts_.gameType, opts_.absLevel); },
        .onEnded = [this] { endZoom(); }});
    // The bars stay invisible until start has put the tiles in their state.
    screen_->setBarsAlpha(0);
    // Made here rather than in make_unique, so that its timer is named after this line.
    idle_.reset(new IdleSniff([this] { progress().smellAnim(); }));
    hintLook_ = std::make_unique<HintLook>(panel(), [this] { return coins(); });

    tools().getBackBtn().setTouchEndFunc([this] { backBtnTouchFunc(); });
    panel().getHintBtn().setTouchEndFunc([this] { useHint(); });
    panel().setLevelImage(
        [this](int n) { return screen_->withPicture([n](auto& p) { return p.getCalcFlyCoordinate(n); }); });
    // Needs idle_ and hintLook_, so it comes after both are made. It keeps the level deaf until
    // the fly-in and the reveal are over.
    stopAllTimersAndListeners();
    // Only the idle timer waits for listening; the hint look follows the coins from the start.
    hintLook_->follow(true);
    // What a pack level may say: each tile's syllable and each word.
    if (standart_) {
        for (int t = 1; t <= model_.tileCount(); ++t) daudio().askAhead(model_.info(t).slog, false);
        for (const auto& w : opts_.words) daudio().askAhead(w, true);
    }
}

// A new level hides each tile and reveals them in random order; a resumed one first restores the
// panel, the tiles and the marks on the picture, and reveals just the tiles still in play. What
// follows the reveal is chosen in the last callback below.
void game::start() {
    purse_->show();
    checkAndShowAdLabel();

    const auto& cells = grid().getCells();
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
        panel().setState(saved.wordPanel);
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
        // Comes after the loop because the grid closes up by the found marks the loop restores.
        replaceElements(found, true);
        for (int w = 1; w <= model_.wordCount(); ++w)
            if (!model_.remaining()[w - 1])
                screen_->withPicture([w](auto& p) { p.setMarkForGuessedWord(w); });
        // The game was left between the last find and the change of scene. An empty level does not
        // count as finished. The completion is written here, but its result is acted on only after
        // the reveal.
        finishedOnLoad_ = standart_ && model_.wordCount() > 0 && model_.complete();
        if (finishedOnLoad_) loadCompletionFailed_ = !store_.landCompletion();
    }

    screen_->setBarsAlpha(1);

    daudio().play(daudio().long_fly);
    engine::timeline().to(
        pictureGroup(),
        {.time = kFlyIn,
         .x = opts_.W / 2,
         .easing = engine::Easing::OutElastic,
         .onComplete =
             [this, reveal] {
                 auto& t = engine::timeline();
                 // Three tiles show 100, 150 and 200 ms after the picture lands, and the step
                 // after the loop also falls at 200. With no tile to reveal that step still runs,
                 // after 50 ms.
                 for (size_t k = 1; k <= reveal.size(); ++k) {
                     const int tile = reveal[k - 1];
                     t.after(
                         kRevealStep * static_cast<double>(k) + kRevealStep,
                         [this, tile] {
                             grid().getCells()[tile - 1]->setStartState(false);
                             daudio().play(daudio().wheel_of_fortune_tick);
                         },
                         &lifetime_);
                 }
                 t.after(
                     kRevealStep * static_cast<double>(reveal.size()) + kRevealStep,
                     [this] {
                         progress().setState(foundTiles());
                         // Tested before the plain finished case, since both have finishedOnLoad_
                         // set.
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
                                 bubbles_.show("help5",
                                               {.params = {{"cy", pictureGroup()->localToContent({0, 0}).y}},
                                                .isModal = true});
                         } else {
                             // The tutorial does not start the usual listeners: only the tiles of
                             // word 1 answer.
                             setStateHelp1();
                             // The first bubble stands under the picture it talks about.
                             const auto picture = pictureGroup();
                             const auto b = picture->contentBounds();
                             const double bottom = picture->localToContent({0, b.y + b.height}).y;
                             bubbles_.show("help1", {.params = {{"pictureBottom", bottom}}, .isModal = true});
                         }
                     },
                     &lifetime_);
             },
         .owner = &lifetime_});
}

void game::listenCell(int t) {
    auto cell = grid().getCells()[t - 1];
    // The handler is stored in the node itself, so a shared pointer here would make the node keep
    // itself alive.
    std::weak_ptr<engine::Group> node = cell->getImgGroup();
    cell->getImgGroup()->onTouch = [this, t, node](const engine::TouchEvent& e) {
        auto n = node.lock();
        // Counts only when the finger lifts over the tile, so sliding off cancels the tap.
        if (e.phase == engine::TouchPhase::Ended && n && n->containsContentPoint(e.pos)) touchAtCell(t);
        return true;
    };
}

void game::startAllTimersAndListeners() {
    listening_ = true;
    for (int t = 1; t <= model_.tileCount(); ++t) listenCell(t);
    auto picture = pictureGroup();
    if (standart_) {
        // Weak for the same reason as in listenCell: the picture owns this handler.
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
    panel().getTxtEnterDG()->onTouch = [this](const engine::TouchEvent&) {
        breakBtnTouchFunc("");
        return true;
    };
    // Copies the handler set just above, so these two must keep their order.
    panel().getClearBtn()->onTouch = panel().getTxtEnterDG()->onTouch;
    panel().getHintBtn().setEnabled(true);
    tools().getBackBtn().setEnabled(true);
    tools().getBananaBtn().setEnabled(true);
    idle_->resume();
    hintLook_->follow(true);
}

// The mirror of startAllTimersAndListeners: what one turns on the other has to turn off. Steps
// already queued on lifetime_ still run.
void game::stopAllTimersAndListeners() {
    listening_ = false;
    for (const auto& c : grid().getCells()) c->getImgGroup()->onTouch = nullptr;
    pictureGroup()->onTouch = nullptr;
    panel().getTxtEnterDG()->onTouch = nullptr;
    panel().getClearBtn()->onTouch = nullptr;
    panel().getHintBtn().setEnabled(false);
    tools().getBackBtn().setEnabled(false);
    tools().getBananaBtn().setEnabled(false);
    idle_->pause();
    hintLook_->follow(false);
}

void game::setStateHelp1() {
    const auto& cells = grid().getCells();
    for (size_t k = 0; k < cells.size(); ++k) {
        // Tiles of other words are dimmed and get no handler; tutorialAfterFirstWord brings their
        // alpha back.
        if (cells[k]->getWordIndex() == 1)
            listenCell(static_cast<int>(k) + 1);
        else
            cells[k]->getImgGroup()->alpha = 0.5;
    }
}

// The model decides what the tap did, and the view follows. An ignored tap ends before the sound
// and leaves the hint marks standing.
void game::touchAtCell(int t) {
    const TapOutcome tap = model_.tap(t);
    if (tap.kind == TapOutcome::Kind::ignored) return;
    daudio().play(daudio().cell);
    resetHintLooks();
    auto& cell = *grid().getCells()[t - 1];
    if (tap.kind == TapOutcome::Kind::released) {
        panel().deleteSlog(t);
        cell.setIsSelection(false);
    } else {
        panel().setSlog(tap.tile.slog, t);
        cell.setIsSelection(true);
        if (!tap.spoken.empty()) daudio().say(tap.spoken, false);
    }
    // No saveGame on this path: landFind is given the state and stores it together with the
    // credit.
    if (tap.found) {
        findSequence(*tap.found);
        return;
    }
    saveGame();
    if (tap.wrongWord) engine::scenes().showOverlay("wrongWord", {.isModal = true});
}

// Stores the find, shows its credit, and turns input off for the pause before afterFind moves the
// tiles.
void game::findSequence(const FoundWord& found) {
    daudio().say(found.text, true);
    // The tiles show the identities the checker gave them to spell the word.
    const auto& cells = grid().getCells();
    for (const auto& [a, b] : found.exchanged)
        cells[a - 1]->setAllInfoByArr(model_.info(a)), cells[b - 1]->setAllInfoByArr(model_.info(b));
    const auto credit = store_.landFind(found, model_.state(), helpMode(), scores(), coins());
    // An empty credit means the find was not stored, so nothing has been added to the counters at
    // this point.
    if (!credit) {
        refuseFind(found);
        return;
    }
    if (credit->points > 0) {
        purse_->credit(credit->scores, credit->points, credit->coins, credit->gained);
        checkAndShowAdLabel();
    }
    // Closes the tutorial bubble that may still be open over the grid.
    if (helpMode() && !engine::scenes().getSceneName("overlay").empty()) engine::scenes().hideOverlay();
    idle_->restart();
    daudio().play(daudio().correctWord);
    stopAllTimersAndListeners();
    panel().doWordGuessAnim(found.word);
    // The lambda copies `found`, since the reference would not last until the timer fires.
    engine::timeline().after(
        kFindPause, [this, found] { afterFind(found); }, &lifetime_);
}

// After a find that did not commit: the word stays to find and the counters show what is stored.
void game::refuseFind(const FoundWord& found) {
    // The model gives the word back before saveGame below, or the state saved would still have it
    // as found.
    model_.takeBack(found);
    // Counters are read back from the store rather than computed, so they match it whatever part
    // of the find failed.
    const auto stored = store_.reread();
    purse_->set(stored.coins, stored.scores);
    std::vector<int> tiles;
    for (const auto& tile : found.tiles) tiles.push_back(tile.tile);
    releaseTiles(tiles);
    saveGame();
    checkAndShowAdLabel();
}

// Second half of a find, run kFindPause after findSequence with input still off.
void game::afterFind(const FoundWord& found) {
    screen_->withPicture([w = found.word](auto& p) { p.setMarkForGuessedWordWithAnim(w); });
    const auto& cells = grid().getCells();
    std::vector<int> tiles;
    for (const auto& tile : found.tiles) {
        tiles.push_back(tile.tile);
        cells[tile.tile - 1]->setIsSelection(false);
        // Must be set before replaceElements, because the grid takes a tile out of play by this
        // mark.
        cells[tile.tile - 1]->setIsGuess(true);
    }
    progress().setState(foundTiles());
    replaceElements(tiles, false);
    panel().breakWord();
    // The state with this word found was stored at the find, together with its credit.
    if (found.lastWord) {
        if (gv().gn) gv().gn->setHighScore(scores());
        celebrate();
        if (standart_)
            levelCompleteStandart();
        else
            levelCompleteDaily();
        // After the last word input is not turned on again; the level waits for the scene to
        // change.
        return;
    }
    if (!helpMode())
        engine::timeline().after(
            kListenAgain, [this] { startAllTimersAndListeners(); }, &lifetime_);
    else
        tutorialAfterFirstWord();
}

// Undoes the dimming of setStateHelp1 and enables the hint button alone, so that using it is the
// player's next step. Tile touches stay off until endTutorial.
void game::tutorialAfterFirstWord() {
    for (const auto& c : grid().getCells())
        if (!c->getIsGuess()) c->getImgGroup()->alpha = 1;
    panel().getHintBtn().setEnabled(true);
    // The height is asked for through a callback because the panel can still move: the relayout
    // after a find comes 600 ms later.
    bubbles_.showHintBubble([this] { return panel().getImgGroup()->y; });
}

void game::updateCoins(int n) {
    // Read from the table, not raised by n: the caller must have stored the coins already, and n
    // is only passed to the overlay.
    purse_->setCoins(db().readOneValueFromSettingsTbl("coins"));
    engine::scenes().showOverlay("addCoins", {.params = {{"addCoins", n}}, .isModal = true});
}

// Does no more than refresh the hint button's look; call it after a change of the coins.
void game::checkAndShowAdLabel() {
    hintLook_->refresh();
}

void game::useHint() {
    daudio().play(daudio().tap);
    // With a price of 50 and 40 coins the offer of coins opens instead, except in the tutorial of
    // the first level, where the hint may go ahead without the coins.
    if (coins() < gv().hintPrice && !(firstPackLevel(1, 1) && helpMode())) {
        engine::scenes().showOverlay("addCoinsRewarded", {.isModal = true});
        return;
    }
    const HintOutcome hint = model_.hint();
    if (hint.given) showHint(hint);
    // The tutorial ends even when the model had no hint to give.
    if (helpMode()) endTutorial();
}

void game::showHint(const HintOutcome& hint) {
    // resetHintLooks makes the button active again at the next accepted tap.
    if (hint.usedUp) hintLook_->setActive(false);
    if (hint.price > 0) {
        // Takes the new balance and the change: 120 coins at a price of 50 store 70 and -50. The
        // next line subtracts from coins() again, so writeCoins must not alter what coins()
        // returns, or the price would come off twice.
        store_.writeCoins(coins() - hint.price, -hint.price);
        purse_->setCoins(coins() - hint.price);
        checkAndShowAdLabel();
    }
    releaseTiles(hint.released);
    // Drops marks of an earlier hint that are still waiting, so they do not mix with the new ones.
    hintMarks_.end();
    // The first tile is marked at once and the others follow: three tiles light up at 0, 200 and
    // 400 ms. These timers have their own lifetime, so a tap can stop them without touching the
    // rest of the level's timers.
    for (size_t k = 0; k < hint.revealed.size(); ++k) {
        auto mark = [this, tile = hint.revealed[k], spoken = hint.spoken] {
            grid().getCells()[tile.tile - 1]->setHintUsed(true, tile.place);
            if (spoken) daudio().say(tile.slog, false);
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
    // Off until the bubbles are done; their callback starts the usual listeners, which enables it
    // again.
    panel().getHintBtn().setEnabled(false);
    bubbles_.afterHint([this] { startAllTimersAndListeners(); });
}

void game::resetHintLooks() {
    // Ended before the marks are cleared, or a waiting timer would mark a tile again afterwards.
    hintMarks_.end();
    for (const auto& c : grid().getCells()) c->setHintUsed(false);
    hintLook_->setActive(true);
}

void game::breakBtnTouchFunc(const std::string& reason) {
    // The model is emptied first and returns the tiles that were in the word; only those lose
    // their selection.
    releaseTiles(model_.clearPanel());
    if (reason != "hint") daudio().play(daudio().breakWord);
}

// View only: the model must have let go of the tiles already. Numbers outside the grid are
// skipped, and the panel is emptied even when the list is empty.
void game::releaseTiles(const std::vector<int>& tiles) {
    const auto& cells = grid().getCells();
    for (int t : tiles)
        if (t >= 1 && t <= static_cast<int>(cells.size())) cells[t - 1]->setIsSelection(false);
    panel().breakWord();
}

// A resume lays the screen out at once; during play that waits for the moving tiles. zoomed() is
// asked when the timer fires, as the player may have opened the picture meanwhile.
void game::replaceElements(const std::vector<int>& foundTiles, bool instant) {
    grid().replaceElements(foundTiles, instant);
    if (instant)
        screen_->relayout(true, zoomed());
    else
        engine::timeline().after(
            kRelayoutWait, [this] { screen_->relayout(false, zoomed()); }, &lifetime_);
}

void game::zoom(double touchX) {
    daudio().play(daudio().tap);
    daudio().play(daudio().long_fly);
    // Input is off for as long as the picture is enlarged; endZoom turns it on again.
    stopAllTimersAndListeners();
    zoom_->zoomIn(touchX);
}

void game::endZoom() {
    // Both the zoom's own end and the back button come here. Without a zoom it returns, so that
    // input is not turned on during a find or the reveal.
    if (!zoomed()) return;
    zoom_->zoomOut(normalScale(), normalCentre());
    startAllTimersAndListeners();
}

void game::backBtnTouchFunc() {
    daudio().play(daudio().tap);
    // Back first closes an enlarged picture; it takes another press to reach the pause overlay.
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
    std::string next = "selectLevel";
    engine::Params params = {{"pack", pack}};
    if (opts_.completed == 0) {
        analyticsEvents().LVL_PASS(opts_.gameType, opts_.absLevel);
        if (c.packDone) {
            analyticsEvents().PACK_PASS(opts_.gameType, pack);
            analyticsEvents().PACK_TIME_END(opts_.gameType, pack, opts_.firstStartTime);
        }
        next = "levelEnd";
        params = {{"pack", c.nextPack}, {"level", c.nextLevel},           {"oldPack", pack},
                  {"oldLevel", level},  {"allLevelsComplete", c.allDone}, {"absLevel", opts_.absLevel}};
    }
    // next and params are copied into the lambda, as the locals are gone when it runs.
    engine::timeline().after(
        kNextScene, [next, params] { engine::scenes().gotoScene(next, {.params = params}); }, &lifetime_);
}

void game::celebrate() {
    auto picture = pictureGroup();
    const auto b = picture->contentBounds();
    // The middle of the picture goes from its own coordinates to the content's and from there to
    // this group's, because the burst is inserted into this group.
    const auto centre =
        getImgGroup()->contentToLocal(picture->localToContent({b.x + b.width / 2, b.y + b.height / 2}));
    celebration_ = std::make_unique<celebration>(getImgGroup().get(), centre, 0.45 * gv().W,
                                                 panel().getHintBtn().getImgGroup().get());
}

void game::levelCompleteDaily() {
    engine::timeline().after(
        kNextScene, [] { engine::scenes().gotoScene("levelEndThemes"); }, &lifetime_);
}

void game::deleteSelf() {
    // Timers end first, since their callbacks use `this` and the parts removed below. The
    // celebration goes before the screen, as its group and mascot hang on the screen's group and
    // hint button.
    hintMarks_.end();
    lifetime_.end();
    if (hintLook_) hintLook_->deleteSelf();
    if (purse_) purse_->deleteSelf();
    if (idle_) idle_->deleteSelf();
    celebration_.reset();
    if (zoom_) zoom_->deleteSelf();
    bubbles_.deleteSelf();
    if (screen_) screen_->deleteSelf();
}

}  // namespace zorvel
