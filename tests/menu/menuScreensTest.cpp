// Pictures of the main menu for review by eye, on a tall phone, a small phone and a tablet: with
// the clock dimmed and with the clock live. Each is also checked for what a reviewer looks for:
// the shelf's items standing on the shelf side by side, the switches on the radio's face, the
// bottom row clear of the mascot and of itself, everything on the screen.

#include <filesystem>

#include "../support/screenBox.h"
#include "menuFixture.h"
#include "platform/app.h"
#include "scripts/core/gv.h"

namespace menu_test {
namespace {

using testsupport::apart;
using testsupport::Box;
using testsupport::boxOf;
using testsupport::inside;

class MenuScreens : public MenuTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override { boot(GetParam().first, GetParam().second); }
    void shoot(const std::string& what) {
        testsupport::writeScreenshot(MENU_SCREEN_DIR, what, GetParam().first, GetParam().second);
    }
    void checkLayout() {
        auto& m = menu();
        const auto& v = zorvel::gv();
        const Box screen{0, v.safeAreaTop, v.W, v.H - v.safeAreaBot};
        const Box shelf = boxOf(*m.shelfPicture());
        // The shelf's items stand side by side on the plank's top edge, below the top inset.
        const double plank = shelf.top + 0.55 * (shelf.bottom - shelf.top);
        std::vector<Box> items;
        for (int i = 0; i < 4; ++i) items.push_back(boxOf(*m.shelfButton(i)));
        items.push_back(boxOf(*m.radio()));
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_NEAR(items[i].bottom, plank, 0.5) << "shelf item " << i;
            EXPECT_TRUE(inside(items[i], screen)) << "shelf item " << i;
            if (i > 0) {
                EXPECT_LE(items[i - 1].right, items[i].left) << "shelf items " << i - 1 << ", " << i;
            }
        }
        // The switches sit on the radio's speaker grille, apart.
        const Box radio = boxOf(*m.radio());
        const double rw = radio.right - radio.left, rh = radio.bottom - radio.top;
        const Box grille{radio.left + 0.12 * rw, radio.top + 0.32 * rh, radio.left + 0.58 * rw,
                         radio.top + 0.82 * rh};
        const Box music = boxOf(*m.musicSwitch()), sound = boxOf(*m.soundSwitch());
        EXPECT_TRUE(inside(music, grille));
        EXPECT_TRUE(inside(sound, grille));
        EXPECT_TRUE(apart(music, sound));
        // The mascot stands between the shelf and the bottom row; the play button is on him.
        const Box mascot = boxOf(*m.mascot());
        const double feet = mascot.top + 0.65 * (mascot.bottom - mascot.top);
        const Box info = boxOf(*m.infoButton()), clock = boxOf(*m.clockGroup()),
                  store = boxOf(*m.storeButton());
        EXPECT_GE(mascot.top, shelf.bottom - 1e-6);
        EXPECT_LE(feet, clock.top + 1e-6);
        EXPECT_TRUE(inside(boxOf(*m.playButton()), mascot));
        // The banana at his feet (the picture's left fifth to third) stays left of the clock.
        EXPECT_LE(mascot.left + 0.34 * (mascot.right - mascot.left), clock.left);
        for (const Box& b : {info, clock, store}) EXPECT_TRUE(inside(b, screen));
        EXPECT_TRUE(apart(info, clock));
        EXPECT_TRUE(apart(clock, store));
        EXPECT_TRUE(inside(boxOf(*m.balanceText()), store));
    }
};

TEST_P(MenuScreens, Menu) {
    // A balance of seven digits still fits its plate.
    setSetting("coins", 1234567);
    launch();
    advance(600);
    checkLayout();
    shoot("menu");
    // Three levels done and a video ready: the clock is live with its dot and rings.
    leave();
    completeLevels(3);
    fakeAds->videoLoaded = true;
    gotoMenu();
    advance(2100);
    ASSERT_TRUE(menu().dailyPuzzleIsAvailable());
    advance(1000);  // past the ring's shake
    checkLayout();
    shoot("menu_clock_live");
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, MenuScreens, ::testing::Values(std::pair{1080, 1920}, std::pair{720, 1280}, std::pair{1536, 2048}),
    [](const auto& info) {
        return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
    });

}  // namespace
}  // namespace menu_test
