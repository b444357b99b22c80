// Pictures of the level end, the pause overlays and every tutorial bubble for review by eye, at
// two phone sizes; they stay in levelend-screens/ of the build tree.

#include <filesystem>

#include "../support/screenBox.h"
#include "levelEndFixture.h"
#include "platform/app.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"

namespace play_test {
namespace {

// Walks through the tutorial, the level end and the pauses at each phone size and writes a picture
// at every stop. Most of the result is for the eye, but bubbles and the phrase are also measured
// against the screen, so a layout that runs over an edge fails without anyone looking. Each walk
// brings the game to a settled moment, takes the picture and leaves the scene before opening the
// next one.
class LevelEndScreens : public LevelEndTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        // The base SetUp is not called; booting here lets the test parameter set the screen size.
        boot(GetParam().first, GetParam().second);
        registerScreens();
        dir_ = std::filesystem::path(LEVELEND_SCREEN_DIR);
        std::filesystem::create_directories(dir_);
    }
    void shoot(const std::string& what) {
        testsupport::writeScreenshot(dir_, what, GetParam().first, GetParam().second);
    }
    // The bubble stays on the screen, pointer included.
    void checkOnScreen() {
        auto* help = bubbleOverlay();
        ASSERT_TRUE(help);
        auto g = help->bubble()->getImgGroup();
        const auto b = g->contentBounds();
        // Both corners go through the group's transform, so its position and scale are included in
        // the comparison with the screen.
        const auto tl = g->localToContent({b.x, b.y}),
                   br = g->localToContent({b.x + b.width, b.y + b.height});
        EXPECT_GE(tl.x, -1e-6);
        EXPECT_GE(tl.y, -1e-6);
        EXPECT_LE(br.x, zorvel::gv().W + 1e-6);
        EXPECT_LE(br.y, zorvel::gv().H + 1e-6);
    }
    // The phrase stays within the top tenth of the usable height, above the cover.
    void checkPhraseInItsBand() {
        const auto& values = zorvel::gv();
        auto* phrase = engine::findByName(engine::stage(), "phrase");
        ASSERT_TRUE(phrase);
        // With H at 1000 and safe areas of 50 above and 30 below, U is 920 and the phrase must lie
        // between 50 and 142. Its y is its centre, hence the half heights.
        const double U = values.H - values.safeAreaTop - values.safeAreaBot;
        EXPECT_GE(phrase->y - phrase->height / 2, values.safeAreaTop - 1e-6);
        EXPECT_LE(phrase->y + phrase->height / 2, values.safeAreaTop + 0.1 * U + 1e-6);
    }
    std::filesystem::path dir_;
};

TEST_P(LevelEndScreens, TutorialBubbles) {
    startLevel(packLevel(1, 1));
    shoot("help1");
    checkOnScreen();
    run("tapName continueBtn");
    shoot("help2");
    checkOnScreen();
    spellWord(1);
    // help3 follows the found word by about 2200 ms.
    advance(2210);
    shoot("help3");
    checkOnScreen();
    run("tapName hintBtn");
    advance(1010);
    shoot("help4");
    checkOnScreen();
    leave();
    startLevel(packLevel(1, 3));
    shoot("help5");
    checkOnScreen();
    leave();
}

TEST_P(LevelEndScreens, LevelEndSequenceAndHelp6) {
    setSetting("rateDialogDenied", 1);
    startAds(true);
    openLevelEnd(1, 3);
    advance(20);
    // The phrase is not visible yet at this point, but it already exists in its place and can be
    // measured.
    checkPhraseInItsBand();
    shoot("levelEnd_0ms");
    advance(1500);
    shoot("levelEnd_1500ms");
    advance(1500);
    shoot("levelEnd_3000ms");
    run("tapName present");
    advance(2100);
    shoot("levelEnd_gift");
    advance(1000);
    run("tapName doubleBtn");
    // Stands for the watched video; without it the heap would not double before the next picture.
    fakeAds->listener({"playbackEnded", engine::sdk::AdType::Rewarded, std::nullopt});
    advance(1100);
    shoot("levelEnd_doubled");
    leave();
    // The last level of a pack: the tick on the whole cover.
    openLevelEnd(1, zorvel::db().readLevelsAtPack().at(0));
    advance(2100);
    shoot("levelEnd_packDone");
    leave();
    openLevelEnd(1, 1);
    checkPhraseInItsBand();
    advance(1100);
    shoot("help6");
    checkOnScreen();
}

TEST_P(LevelEndScreens, PauseOverlays) {
    startLevel(packLevel(1, 2));
    run("back");
    shoot("pause");
    leave();
    startLevel({{"gameType", "dailyPuzzle"}, {"themeId", 2}, {"themeName", "x"}, {"description", "y"}});
    run("back");
    shoot("pauseThemes");
}

INSTANTIATE_TEST_SUITE_P(Phones, LevelEndScreens,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{720, 1280}),
                         [](const auto& info) {
                             // Gives each run a name such as 1080x1920, which tells the two sizes
                             // apart in the test report.
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace play_test
