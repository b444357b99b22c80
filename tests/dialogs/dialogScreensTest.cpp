// Pictures of every dialog for review by eye, at two phone sizes, each over the screen it opens
// on. Each is also checked for what a reviewer looks for first: nothing leaves the screen.

#include <filesystem>

#include "../support/screenBox.h"
#include "dialogFixture.h"
#include "platform/app.h"
#include "platform/system.h"
#include "scripts/ads/ads.h"
#include "scripts/core/gv.h"

namespace dialogs_test {
namespace {

// The parameter is the screen's pixel width and height, so every test in the suite runs once for
// each size listed at the end.
class DialogScreens : public DialogTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // Does not call DialogTest::SetUp(), which would boot at its own fixed size.
    void SetUp() override {
        bootDialogs(GetParam().first, GetParam().second);
        dir_ = std::filesystem::path(DIALOG_SCREEN_DIR);
        std::filesystem::create_directories(dir_);
    }
    void shoot(const std::string& what) {
        testsupport::writeScreenshot(dir_, what, GetParam().first, GetParam().second);
    }
    // Every shown node of the overlay lies on the screen.
    void checkOnScreen() {
        // A failed assertion leaves only this method; the caller goes on and still takes the
        // picture.
        auto* view = overlayView();
        ASSERT_TRUE(view);
        const auto& values = zorvel::gv();
        // A hidden node ends the walk for everything under it. Groups are judged by their
        // children, not their own bounds, while a scroll view is judged as one box, so content
        // scrolled out of it does not count.
        std::function<void(const engine::Node&)> walk = [&](const engine::Node& node) {
            if (!node.shownOnScreen()) return;
            if (node.kind() == engine::NodeKind::Group) {
                for (const auto& c : static_cast<const engine::Group&>(node).children()) walk(*c);
                return;
            }
            const auto b = node.localBounds();
            // Two opposite corners are mapped to content coordinates, and min and max put them in
            // order in case a transform flips them. Half a unit of slack absorbs rounding: with W
            // at 720, a right edge at 720.4 passes and 720.6 fails.
            const auto a = node.localToContent({b.x, b.y});
            const auto z = node.localToContent({b.x + b.width, b.y + b.height});
            EXPECT_GE(std::min(a.x, z.x), -0.5) << node.name;
            EXPECT_LE(std::max(a.x, z.x), values.W + 0.5) << node.name;
            EXPECT_GE(std::min(a.y, z.y), -0.5) << node.name;
            EXPECT_LE(std::max(a.y, z.y), values.H + 0.5) << node.name;
        };
        walk(*view);
    }
    void shootOverlay(const std::string& name, const engine::Params& params = engine::Params::object(),
                      const std::string& file = "") {
        overlay(name, params);
        advance(600);
        checkOnScreen();
        shoot(file.empty() ? name : file);
        engine::scenes().hideOverlay();
        advance(20);
    }
    std::filesystem::path dir_;
};

TEST_P(DialogScreens, OverTheScreensThatOpenThem) {
    openGame();
    shootOverlay("addCoins", {{"addCoins", 50}});
    shootOverlay("allCellsSelected");
    shootOverlay("wrongWord");
    // Has to run before startAds(true) to show the dialog without a video; its own file name keeps
    // the next picture from replacing it.
    shootOverlay("addCoinsRewarded", {}, "addCoinsRewarded_noVideo");
    startAds(true);
    shootOverlay("addCoinsRewarded");

    openMenu();
    shootOverlay("dailyPuzzleDisabled", {{"completedLevels", 1}, {"dailyPuzzleTime", 0}},
                 "dailyPuzzleDisabled_fewLevels");
    shootOverlay("dailyPuzzleDisabled", {{"completedLevels", 5}, {"dailyPuzzleTime", 0}});
    // A fixed time keeps anything the following dialogs derive from the clock equal between runs.
    engine::sys().setWallClock(1'950'000'000);
    shootOverlay("about");
    shootOverlay("allLevelsComplete");
    shootOverlay("noInternet");
    shootOverlay("rate");

    openScreen("selectPack");
    shootOverlay("otherGames");
    openScreen("selectLevel", {{"pack", 1}});
    shootOverlay("levelClosed");
}

// A suite of its own, so it can be given a different list of sizes.
class GateScreens : public DialogScreens {};

TEST_P(GateScreens, OverTheLaunchPicture) {
    // With both settings at zero the launch scene stops at the consent first, and accepting it
    // leads to the age gate.
    setSetting("policyAndTerms", 0);
    setSetting("playerAge", 0);
    run("goto launch");
    advance(100);
    ASSERT_EQ(overlayName(), "termsAndPrivacy");
    checkOnScreen();
    shoot("termsAndPrivacy");
    run("tapName acceptBtn");
    advance(100);
    ASSERT_EQ(overlayName(), "selectAge");
    // OK is not pressed, so the gate stays open with 12 typed in.
    run("tapName key1");
    run("tapName key2");
    advance(300);
    checkOnScreen();
    shoot("selectAge");
}

// The third size is squarer, 2048 / 1536 = 1.33 against 1.78 for the other two.
INSTANTIATE_TEST_SUITE_P(Sizes, GateScreens,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{720, 1280},
                                           std::pair{1536, 2048}));

INSTANTIATE_TEST_SUITE_P(Sizes, DialogScreens,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{720, 1280}));

}  // namespace
}  // namespace dialogs_test
