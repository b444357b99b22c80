/*
 * Connects scene names with the functions that build the scenes, and decides from a scene's
 * pictures whether it may open now, must wait or is refused. The scene manager gets both through
 * registerAllScenes, which has to run before a scene is opened by name. The picture lists come
 * from the scenes themselves by way of picturesShownFirst, which the screens also use to decode
 * pictures ahead.
 */
#include "scenes/registry.h"

#include "platform/assetArrival.h"
#include "platform/scenes.h"
#include "scenes/gameScene.h"
#include "scenes/launch.h"
#include "scenes/levelEnd.h"
#include "scenes/levelEndThemes.h"
#include "scenes/load.h"
#include "scenes/mainScene.h"
#include "scenes/overlay/about.h"
#include "scenes/overlay/addCoins.h"
#include "scenes/overlay/addCoinsRewarded.h"
#include "scenes/overlay/allCellsSelected.h"
#include "scenes/overlay/allLevelsComplete.h"
#include "scenes/overlay/dailyPuzzleDisabled.h"
#include "scenes/overlay/help1.h"
#include "scenes/overlay/help2.h"
#include "scenes/overlay/help3.h"
#include "scenes/overlay/help4.h"
#include "scenes/overlay/help5.h"
#include "scenes/overlay/help6.h"
#include "scenes/overlay/levelClosed.h"
#include "scenes/overlay/noInternet.h"
#include "scenes/overlay/otherGames.h"
#include "scenes/overlay/pause.h"
#include "scenes/overlay/pauseThemes.h"
#include "scenes/overlay/rate.h"
#include "scenes/overlay/selectAge.h"
#include "scenes/overlay/termsAndPrivacy.h"
#include "scenes/overlay/wrongWord.h"
#include "scenes/selectLevel.h"
#include "scenes/selectPack.h"
#include "scenes/selectTheme.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"
#include "scripts/game/levelImage/levelImage_dailyPuzzle.h"

namespace zorvel {

namespace {
// Gives 0 for parameters that are no object, a missing key or a value that is not an integer:
// {"pack": 3} gives 3, while {"pack": "3"} gives 0. Packs and levels count from 1, so 0 stands for
// none.
int number(const engine::Params& p, const char* key) {
    return p.is_object() && p.contains(key) && p.at(key).is_number_integer() ? p.at(key).get<int>() : 0;
}

// A level waits for its photograph and background (a daily puzzle for its theme's picture),
// which may still be on their way, and is not opened without them; level selection waits while its thumbnails
// come, but opens without those that cannot (its cells stand without their pictures).
engine::SceneReadiness readinessOf(const std::string& name, const engine::Params& params) {
    std::vector<std::string> files;
    bool needed = false;
    if (name == "gameScene" || name == "load") {  // the level end opens the next level through load
        // A missing gameType, or one that is not a string, counts as a standard level; the daily
        // puzzle's name alone selects the theme picture.
        const bool standart =
            !(params.is_object() && params.contains("gameType") && params.at("gameType").is_string() &&
              params.at("gameType").get<std::string>() == gv().dailyPuzzleName);
        files = standart ? picturesShownFirst(
                               name, {.pack = number(params, "pack"), .level = number(params, "level")})
                         : std::vector<std::string>{themePictureFile(number(params, "themeId"))};
        // From here a picture that cannot come refuses the scene instead of being left out.
        needed = true;
    } else if (name == "selectLevel") {
        const int pack = number(params, "pack");
        const auto levelsAtPack = db().readLevelsAtPack();
        // Packs count from 1 and the list from 0. A pack outside the list gets 0 levels, which
        // leaves just the screen's fixed pictures to ask for.
        const int levels =
            pack >= 1 && pack <= static_cast<int>(levelsAtPack.size()) ? levelsAtPack[pack - 1] : 0;
        files = picturesShownFirst(name, {.pack = pack, .levels = levels});
    }
    bool coming = false, unavailable = false;
    for (const auto& file : files) {  // every one is asked for, so that all of them come at once
        // The request stands in a statement of its own: written inside the || below, it would be
        // skipped as soon as the flag was true.
        const engine::Arrival a = engine::askForAsset(file);
        coming = coming || a == engine::Arrival::Coming;
        unavailable = unavailable || a == engine::Arrival::Unavailable;
    }
    // Refusal is tested before waiting, so a level with one unavailable picture is turned down at
    // once even if others are still coming. Level selection never sets needed: with three
    // thumbnails coming and one unavailable it waits for the three. A scene with no files is
    // ready.
    if (needed && unavailable) return engine::SceneReadiness::Refuse;
    return coming ? engine::SceneReadiness::Wait : engine::SceneReadiness::Ready;
}
}  // namespace

// Scenes and overlays share one table, and the names here are the strings that gotoScene and
// showOverlay are called with, so a renamed entry needs its callers changed too.
void registerAllScenes() {
    engine::SceneManager& s = engine::scenes();
    s.registerScene("launch", newLaunch);
    s.registerScene("gameScene", newGameScene);
    s.registerScene("levelEnd", newLevelEnd);
    s.registerScene("load", newLoad);
    s.registerScene("help1", newHelp1);
    s.registerScene("help2", newHelp2);
    s.registerScene("help3", newHelp3);
    s.registerScene("help4", newHelp4);
    s.registerScene("help5", newHelp5);
    s.registerScene("help6", newHelp6);
    s.registerScene("mainScene", newMainScene);
    s.registerScene("selectTheme", newSelectTheme);
    s.registerScene("levelEndThemes", newLevelEndThemes);
    s.registerScene("addCoins", newAddCoins);
    s.registerScene("allCellsSelected", newAllCellsSelected);
    s.registerScene("dailyPuzzleDisabled", newDailyPuzzleDisabled);
    s.registerScene("levelClosed", newLevelClosed);
    s.registerScene("wrongWord", newWrongWord);
    s.registerScene("rate", newRate);
    s.registerScene("pause", newPause);
    s.registerScene("pauseThemes", newPauseThemes);
    s.registerScene("addCoinsRewarded", newAddCoinsRewarded);
    s.registerScene("about", newAbout);
    s.registerScene("allLevelsComplete", newAllLevelsComplete);
    s.registerScene("noInternet", newNoInternet);
    s.registerScene("otherGames", newOtherGames);
    s.registerScene("termsAndPrivacy", newTermsAndPrivacy);
    s.registerScene("selectAge", newSelectAge);
    s.registerScene("selectPack", newSelectPack);
    s.registerScene("selectLevel", newSelectLevel);
    // A level whose photograph cannot come now (offline, never fetched) says there is no
    // connection instead of opening with a hole.
    s.setReadiness(readinessOf,
                   [](const std::string&) { engine::scenes().showOverlay("noInternet", {.isModal = true}); });
}

// Level selection reads the pack and its number of levels, the game scene the pack and the level;
// the other two ignore the place. An unknown name gives an empty list.
std::vector<std::string> picturesShownFirst(const std::string& sceneName, const ScreenPlace& place) {
    if (sceneName == "mainScene") return mainScene::picturesOfMainScene();
    if (sceneName == "selectPack") return selectPack::picturesOfPackSelection();
    if (sceneName == "selectLevel") return selectLevel::picturesOfLevelSelection(place.pack, place.levels);
    if (sceneName == "gameScene") return gameScene::picturesOfGameScene(place.pack, place.level);
    return {};
}

// Runs create and destroy but not show, so the built scene is never enabled. Its decoding ahead
// does not start either, since show is what permits it.
void rehearseBuildOf(const std::string& sceneName) {
    if (sceneName != "selectPack") return;
    auto scene = newSelectPack();
    auto view = engine::newGroup();
    scene->create(*view, engine::Params::object());
    // Releases the scene's slider and buttons while the group they were inserted into still
    // exists.
    scene->destroy();
}

}  // namespace zorvel
