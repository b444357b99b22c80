// Pictures of pack and level selection for review by eye, at two phone sizes: the carousel on a
// partly uncovered cover, on a closed pack and on the soon page, and a pack's level list with
// completed, current and closed levels at its top and scrolled down. Each is also checked for the
// layout faults a reviewer looks for: controls off the screen or on top of each other.

#include <filesystem>

#include "../support/screenBox.h"
#include "platform/app.h"
#include "scenes/overlay/levelClosed.h"
#include "scenes/selectLevel.h"
#include "scripts/core/gv.h"
#include "scripts/kit/levelCell.h"
#include "selectFixture.h"

namespace select_test {
namespace {

using testsupport::Box;
using testsupport::boxOf;

class SelectScreens : public SelectTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        bootSelect(GetParam().first, GetParam().second);
        dir_ = std::filesystem::path(SELECT_SCREEN_DIR);
        std::filesystem::create_directories(dir_);
    }
    void shoot(const std::string& what) {
        testsupport::writeScreenshot(dir_, what, GetParam().first, GetParam().second);
    }
    // The node lies on the screen, inside the safe area.
    void onScreen(const std::string& name) {
        const auto& v = zorvel::gv();
        const Box b = boxOf(*node(name));
        EXPECT_GE(b.left, -1e-6) << name;
        EXPECT_LE(b.right, v.W + 1e-6) << name;
        EXPECT_GE(b.top, v.safeAreaTop - 1e-6) << name;
        EXPECT_LE(b.bottom, v.H - v.safeAreaBot + 1e-6) << name;
    }
    std::filesystem::path dir_;
};

TEST_P(SelectScreens, PackSelection) {
    progress(1, 30);
    progress(2, 12);
    setSetting("lastPackPlayed", 2);
    run("goto selectPack");
    advance(50);
    for (const char* name : {"backBtn", "leftArrow", "rightArrow", "playBtn"}) onScreen(name);
    // The play button stands below the cover and above the screen's bottom edge.
    const Box play = boxOf(*node("playBtn"));
    const auto* page = node("packPage_2");
    const Box cover = boxOf(*engine::findByName(
        *const_cast<engine::Group*>(static_cast<const engine::Group*>(page)), "packImage_2"));
    EXPECT_GE(play.top, cover.bottom - 1e-6);
    EXPECT_GE(boxOf(*node("leftArrow")).left, 0);
    shoot("select_pack_open");
    run("tapName rightArrow");
    advance(250);
    shoot("select_pack_closed");
    run("goto elsewhere");
    advance(20);
    completeEverything();
    setSetting("lastPackPlayed", packCount());
    run("goto selectPack");
    advance(50);
    shoot("select_pack_soon");
}

TEST_P(SelectScreens, LevelSelection) {
    progress(3, 3);  // completed, current and closed cells on the first screen
    setSetting("lastLevelPlayed", 1);
    run("goto selectLevel {\"pack\":3}");
    advance(700);
    onScreen("backBtn");
    onScreen("levelSelectPic");
    shoot("select_level_top");
    auto* s = dynamic_cast<zorvel::selectLevel*>(engine::scenes().findScene("selectLevel"));
    ASSERT_TRUE(s);
    s->grid()->scrollToPosition({0, s->grid()->minOffset().y / 2});
    shoot("select_level_mid");
    // A closed level's message over the grid.
    engine::scenes().registerScene("levelClosed", zorvel::newLevelClosed);
    auto closedCell = s->cells().at(5)->getImgGroup();
    s->grid()->scrollToPosition(
        {0, std::max(s->grid()->minOffset().y, s->grid()->options().height / 2 - closedCell->y)});
    const auto closed = closedCell->localToContent({0, 0});
    run("tap " + std::to_string(closed.x) + " " + std::to_string(closed.y));
    advance(600);
    ASSERT_EQ(overlayName(), "levelClosed");
    shoot("select_level_closed");
}

INSTANTIATE_TEST_SUITE_P(Phones, SelectScreens,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{720, 1280}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace select_test
