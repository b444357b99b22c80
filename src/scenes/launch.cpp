#include "scenes/launch.h"

#include "platform/app.h"
#include "platform/audio.h"
#include "platform/display.h"
#include "platform/system.h"
#include "platform/timeline.h"
#include "scenes/registry.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"
#include "scripts/services/initServices.h"

namespace zorvel {

namespace {

// Every launch picture is the same 320 x 480 picture, drawn at 1, 2 or 3 times the pixels.
constexpr double kPictureWidth = 320;
constexpr double kPictureHeight = 480;

}  // namespace

void countStartAndReadFlags() {
    db().openAllDB();
    const Settings settings = db().readAllValueFromSettingsTable();
    auto setting = [&](const char* key) -> std::int64_t {
        auto it = settings.find(key);
        return it == settings.end() ? 0 : it->second;
    };
    const std::int64_t starts = setting("starts") + 1;
    // The count and the first-start preparation land together: a first start killed after the
    // count alone would be taken for a later one and leave the player without an open level.
    const bool began = db().beginTransaction();
    db().writeOneValueToSettingsTbl("starts", starts);
    if (starts == 1) {
        db().writeOneValueToSettingsTbl("firstStartTime", engine::sys().nowSeconds());
        db().writeOneValueToSettingsTbl("lastPackPlayed", 1);
        db().writeOneValueToSettingsTbl("lastLevelPlayed", 1);
        db().openPack(1);
        db().openLevel(1, 1);
    }
    // A start that cannot store even its count would lose everything after it.
    if (!(began && db().commit()))
        throw StorageError(db().commitFault(), db().workingPath().parent_path(), "cannot store the start");
    GameValues& values = gv();
    values.playSound = static_cast<int>(setting("playSound"));
    values.playMusic = static_cast<int>(setting("playMusic"));
    values.playVoice = static_cast<int>(setting("playVoice"));
    values.adsShow = static_cast<int>(setting("adsShow"));
    values.guessedWords = static_cast<int>(setting("guessedWords"));
    values.playerAge = static_cast<int>(setting("playerAge"));
    values.policyAndTerms = static_cast<int>(setting("policyAndTerms"));
}

std::string launchPictureFile(int mult) {
    if (mult == 2) return "Launch@2x.png";
    if (mult == 3) return "Launch@3x.png";
    return "Launch.png";
}

void Launch::create(engine::Group& view, const engine::Params&) {
    const GameValues& values = gv();
    auto back = engine::newRect(&view, values.HW, values.HH, values.W, values.H);
    back->fill = {0, 0, 0, 1};
    const double width = values.W * 0.8;
    auto picture = engine::newImage(&view, launchPictureFile(values.mult), width,
                                    f().getNewH(kPictureWidth, kPictureHeight, width));
    picture->x = values.HW;
    picture->y = values.HH;
    picture->name = "launchPicture";
    // The main menu comes next: its pictures are decoded while the launch picture shows.
    for (const auto& file : picturesShownFirst("mainScene")) engine::app().decodeAhead(file);
}

void Launch::show(engine::Phase phase, const engine::Params&) {
    if (phase != engine::Phase::Did) return;
    engine::System& system = engine::sys();

    // Other apps' music keeps playing under the game's sounds.
    engine::audio().setAmbientMix(true);
    // A screen with a notch and a home indicator keeps its status bar on iOS.
    const GameValues& values = gv();
    system.setStatusBarHidden(
        !(values.platform == "ios" && values.safeAreaTop != 0 && values.safeAreaBot != 0));
    // A seed given on the command line keeps a run reproducible past the launch.
    if (!engine::app().options().seed) system.random().seed(static_cast<std::uint64_t>(system.nowSeconds()));

    countStartAndReadFlags();

    if (gv().policyAndTerms != 1) {
        engine::scenes().showOverlay("termsAndPrivacy", {.isModal = true});
    } else if (gv().playerAge == 0) {
        engine::scenes().showOverlay("selectAge", {.isModal = true});
    } else {
        initServices();
        goToMainMenu();
    }
}

// The main menu's first frame draws its atlases and pictures, still being decoded from the start
// of the run. A window waits for them here, where the launch picture shows and the loop keeps
// answering the system, rather than inside that frame; never longer than kMostWaitMs. A run that
// decodes only when it draws (the headless driver) goes on at once.
void Launch::goToMainMenu() {
    constexpr double kMostWaitMs = 2000, kLookEveryMs = 10;
    auto decoded = [] {
        for (const auto& file : picturesShownFirst("mainScene"))
            if (!engine::app().decodedAhead(file)) return false;
        return true;
    };
    auto go = [] { engine::scenes().gotoScene("mainScene", {.params = {{"allLevelsComplete", false}}}); };
    if (!engine::picturesDecodedAhead()) return go();
    auto uploadAndGo = [go] {
        // The decoded pictures become textures here too, not in the menu's first frame.
        engine::app().uploadDecodedAhead();
        go();
    };
    if (decoded()) return uploadAndGo();
    engine::timeline().timer({.delay = kLookEveryMs,
                              .count = static_cast<int>(kMostWaitMs / kLookEveryMs),
                              .onFire =
                                  [decoded, uploadAndGo](int firing) {
                                      if (!decoded() && firing < kMostWaitMs / kLookEveryMs) return;
                                      engine::timeline().cancelTimers("launchWaitsForTheMenu");
                                      uploadAndGo();
                                  },
                              .owner = &lifetime(),
                              .tag = "launchWaitsForTheMenu"});
}

std::unique_ptr<engine::Scene> newLaunch() {
    return std::make_unique<Launch>();
}

}  // namespace zorvel
