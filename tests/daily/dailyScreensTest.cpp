// Pictures of the daily screens for review by eye, at two phone sizes: the wheel at rest and
// mid-spin, the daily puzzle's card as the wheel hands it over, and the end screen. Each is also
// checked for what a reviewer looks for: pieces inside the screen and clear of each other.

#include <filesystem>

#include "../support/screenBox.h"
#include "dailyFixture.h"
#include "platform/app.h"
#include "platform/display.h"
#include "scripts/core/gv.h"

namespace daily_test {
namespace {

using testsupport::Box;
using testsupport::boxOf;

class DailyScreens : public DailyTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        bootDaily(GetParam().first, GetParam().second);
        dir_ = std::filesystem::path(DAILY_SCREEN_DIR);
        std::filesystem::create_directories(dir_);
    }
    void shoot(const std::string& what) {
        testsupport::writeScreenshot(dir_, what, GetParam().first, GetParam().second);
    }
    Box box(const std::string& name) {
        auto* node = engine::findByName(engine::stage(), name);
        if (!node) ADD_FAILURE() << "no node " << name;
        return node ? boxOf(*node) : Box{};
    }
    void expectOnScreen(const Box& b) {
        const auto& v = zorvel::gv();
        EXPECT_GE(b.left, -1e-6);
        EXPECT_LE(b.right, v.W + 1e-6);
        EXPECT_GE(b.top, v.safeAreaTop - 1e-6);
        EXPECT_LE(b.bottom, v.H - v.safeAreaBot + 1e-6);
    }
    std::filesystem::path dir_;
};

TEST_P(DailyScreens, WheelEndAndCard) {
    openWheel();
    shoot("wheel_rest");
    // Top to bottom: banner, prompt, drum (a disc, whatever its turn; the pointer's tip may reach
    // into the prompt's line gap), the wheel's stand, Go, Back; nothing overlaps.
    const auto* w = wheelScene()->wheel();
    const auto centre = w->getImgGroup()->localToContent({0, 0});
    const double r = w->drumSide() / 2;
    const Box flag = box("dailyPuzzleFlag"), prompt = box("prompt"),
              drum{centre.x - r, centre.y - r, centre.x + r, centre.y + r}, stand = box("baraban_base"),
              go = box("playBtn"), back = box("backBtn");
    for (const Box& b : {flag, prompt, drum, stand, go, back}) expectOnScreen(b);
    EXPECT_LE(flag.bottom, prompt.top + 1e-6);
    EXPECT_LE(prompt.bottom, drum.top + 1e-6);
    const Box wheel{drum.left, drum.top, drum.right, stand.bottom};
    EXPECT_LE(wheel.bottom, go.top + 1e-6);
    EXPECT_LE(go.bottom, back.top + 1e-6);

    spinWithVideo();
    advance(1070);
    shoot("wheel_spinning");
    stopAndStartPuzzle();
    ASSERT_EQ(currentName(), "gameScene");
    shoot("daily_card");

    leave();
    run("goto levelEndThemes");
    advance(2700);
    shoot("end_burst");
    advance(3000);
    shoot("end_screen");
    const Box title = box("title"), mascot = box("mascot"), replay = box("rewardedBtn"), ok = box("okBtn");
    for (const Box& b : {title, mascot, replay, ok}) expectOnScreen(b);
    EXPECT_LE(title.bottom, mascot.top + 1e-6);
    EXPECT_LE(mascot.bottom, replay.top + 1e-6);
    EXPECT_LE(replay.bottom, ok.top + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Phones, DailyScreens, ::testing::Values(std::pair{1080, 1920}, std::pair{720, 1280}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace daily_test
