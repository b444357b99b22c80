/*
 * Turns scene parameters and database rows into one running level, or leaves the scene when the
 * level has no usable words. `create` settles the game type first, since the words, saved state,
 * banner and help all depend on it, then builds and starts the play object. `game_` stays null for
 * an unplayable level, so the later callbacks test it before use. `adsHeight_` carries the banner
 * decision from `create` to `show`: nonzero means space was reserved and the banner is still to be
 * shown.
 */
#include "scenes/gameScene.h"

#include <algorithm>
#include <cstdio>

#include "common/jsonNumber.h"
#include "scripts/ads/ads.h"
#include "scripts/core/creditedCoins.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"
#include "scripts/core/previousScene.h"
#include "scripts/data/db.h"
#include "scripts/game/bg.h"
#include "scripts/game/levelImage/levelImage_standart.h"
#include "scripts/services/analyticsEvents.h"

namespace zorvel {

namespace {
// A whole number that fits an int; anything else (a fraction, 1e10, 4294967297) reads as 0, which
// names no pack, level or theme.
int intParam(const engine::Params& p, const char* key) {
    return json_number::member<int>(p, key).value_or(0);
}
// Parameters that are no object, a missing key and a value that is not a string all read as "", so
// callers need no checks of their own.
std::string textParam(const engine::Params& p, const char* key) {
    if (!p.is_object() || !p.contains(key) || !p.at(key).is_string()) return "";
    return p.at(key).get<std::string>();
}
}  // namespace

bool hasPlayableWords(const std::vector<std::string>& words) {
    // `none_of` is true for an empty list, so the emptiness test has to stand beside it. {"cat",
    // ""} fails as a whole: one empty word is enough.
    return !words.empty() &&
           std::none_of(words.begin(), words.end(), [](const std::string& w) { return w.empty(); });
}

std::vector<std::string> gameScene::picturesOfGameScene(int pack, int level) {
    return {levelImage_standart::pictureFile(pack, level), bg::pictureFile(gv().standartName)};
}

std::unique_ptr<engine::Scene> newGameScene() {
    return std::make_unique<gameScene>();
}

void gameScene::create(engine::Group& view, const engine::Params& params) {
    // Registered before the early return below, so coins can be reported while there is no
    // `game_`; `updateCoins` allows for that.
    listenForCreditedCoins(*this, [this](int n) { updateCoins(n); });
    const auto& values = gv();
    auto& d = db();
    std::string gameType = textParam(params, "gameType");
    // Only the exact daily name selects the daily puzzle; a missing or unknown type falls back to
    // the standard game.
    if (gameType != values.dailyPuzzleName) gameType = values.standartName;
    const bool standart = gameType == values.standartName;
    const int pack = standart ? intParam(params, "pack") : 0;
    const int level = standart ? intParam(params, "level") : 0;
    // The daily puzzle has no `completed`; every test of it below fails for the daily puzzle.
    const int completed = standart ? intParam(params, "completed") : -1;
    const int themeId = standart ? 0 : intParam(params, "themeId");

    const auto words = d.readWordsForLevel(pack, level, gameType, themeId);
    // A level without a word to find could never end, and every hint would be paid for nothing:
    // it is reported and left instead of shown.
    unplayable_ = !hasPlayableWords(words.words);
    // Returning here leaves `game_` null and `adsHeight_` at 0; `show` then does the leaving in
    // its Will phase.
    if (unplayable_) {
        const std::string which = standart
                                      ? "pack " + std::to_string(pack) + ", level " + std::to_string(level)
                                      : "daily theme " + std::to_string(themeId);
        std::fprintf(stderr, "zorvel: %s has no word to play; leaving it\n", which.c_str());
        return;
    }

    const auto levelsAtPack = d.readLevelsAtPack();
    auto settings = d.readAllValueFromSettingsTable();
    auto setting = [&settings](const char* key) -> std::int64_t {
        auto it = settings.find(key);
        // A setting with no row reads as 0, so a missing "firstPlay" counts as a first play below.
        return it == settings.end() ? 0 : it->second;
    };
    if (setting("firstPlay") == 0) {
        analyticsEvents().LVL_PASS(gameType, 0);
        analyticsEvents().PACK_PASS(gameType, 0);
        d.writeOneValueToSettingsTbl("firstPlay", 1);
    }
    const int absLevel = standart ? f().calcAbsLevelNumber(pack, level, levelsAtPack) : 0;

    std::optional<LevelState> saved;
    // A missing `completed` also reads as 0 and so still looks for saved progress. The word count
    // goes to the decoder along with the stored data.
    if (standart && completed == 0)
        saved = decodeLevelState(d.getLoadData(pack, level), static_cast<int>(words.words.size()));
    // Pack 1, level 1 opens with help only when no saved state was decoded; resuming it goes
    // without.
    const bool helpMode = standart && pack == 1 && level == 1 && !saved;

    auto& a = ads();
    placement_ = standart ? a.placements.MainGameBanner : a.placements.DailyGameBanner;
    const bool firstLevel = standart && pack == 1 && level == 1;
    adsHeight_ = 0;
    // All conditions must hold before space is given up: a banner already showing, a zero height
    // or the first standard level each leave the height at 0, and `show` then requests none.
    if (!a.getBannerIsShow() && a.isLoadedBanner() && a.canShowBanner(placement_) && a.getAdsHeight() != 0 &&
        !firstLevel && a.getAdsShow() == 1)
        adsHeight_ = a.getAdsHeight();

    game_ = std::make_unique<game>(game::Options{.W = values.W,
                                                 .H = values.H,
                                                 .adsHeight = adsHeight_,
                                                 .gameType = gameType,
                                                 .coins = setting("coins"),
                                                 .scores = setting("scores"),
                                                 .words = words.words,
                                                 .wordsFromSlogs = words.slogs,
                                                 .imgXArr = words.imgX,
                                                 .imgYArr = words.imgY,
                                                 .themeId = themeId,
                                                 .themeName = textParam(params, "themeName"),
                                                 .description = textParam(params, "description"),
                                                 .pack = pack,
                                                 .level = level,
                                                 .firstStartTime = setting("firstStartTime"),
                                                 .completed = completed,
                                                 .loadDataArr = saved,
                                                 .helpMode = helpMode,
                                                 .levelsAtPack = levelsAtPack,
                                                 .absLevel = absLevel});
    auto g = game_->getImgGroup();
    g->x = 0;
    g->y = 0;
    view.insert(g);
    game_->start();
}

void gameScene::show(engine::Phase phase, const engine::Params&) {
    auto& s = engine::scenes();
    if (phase == engine::Phase::Will && unplayable_) {
        // Back where the player came from; with nowhere to go back to, the stage stays empty.
        const auto previous = s.getSceneName("previous");
        // Going back needs a previous scene that has a name, is not this one and still exists.
        if (!previous.empty() && previous != sceneName() && s.hasScene(previous)) s.gotoScene(previous);
    } else if (phase == engine::Phase::Will) {
        removePreviousScene(*this);
    } else if (adsHeight_ != 0) {
        // Reached only in a phase other than Will, once `create` has laid the level out around the
        // reserved height.
        ads().showBanner("bottom", placement_);
    }
}

void gameScene::destroy() {
    // The play object cleans up through `deleteSelf` while it still exists; only then is it
    // released.
    if (game_) game_->deleteSelf();
    game_.reset();
}

bool gameScene::backBtnFunc() {
    if (game_) game_->backBtnTouchFunc();
    // The result is true even with no game to pass the key to.
    return true;
}

void gameScene::updateCoins(int n) {
    if (!game_) return;
    game_->updateCoins(n);
    game_->checkAndShowAdLabel();
}

}  // namespace zorvel
