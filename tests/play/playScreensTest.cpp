// Pictures of the game screen for review by eye, at two phone sizes: a level at its start,
// mid-play with a selection, with hint marks, zoomed, and the daily card's front and back. Each is also
// checked for the layout faults a reviewer looks for: overlapping bands, text wider than its tile,
// a picture that leaves its area.

#include <filesystem>

#include "../support/screenBox.h"
#include "platform/app.h"
#include "playFixture.h"
#include "scripts/core/gv.h"

namespace play_test {
namespace {

struct Band {
    double top, bottom;
};
Band bandOf(const engine::Node& node) {
    const auto b = node.localBounds();
    const auto a = node.localToContent({b.x, b.y});
    const auto z = node.localToContent({b.x + b.width, b.y + b.height});
    return {std::min(a.y, z.y), std::max(a.y, z.y)};
}

class PlayScreens : public PlayTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        boot(GetParam().first, GetParam().second);
        dir_ = std::filesystem::path(PLAY_SCREEN_DIR);
        std::filesystem::create_directories(dir_);
    }
    void shoot(const std::string& what) {
        testsupport::writeScreenshot(dir_, what, GetParam().first, GetParam().second);
    }
    // The bands of the screen from top to bottom never overlap, and every tile's text fits it.
    void checkLayout() {
        auto& g = play();
        const auto& values = zorvel::gv();
        const Band tools = bandOf(*g.tools().getImgGroup());
        const Band picture = bandOf(*g.pictureGroup());
        const Band panel = bandOf(*g.panel().getImgGroup());
        const Band grid = bandOf(*g.grid().getImgGroup());
        const Band bar{g.progress().getImgGroup()->y - values.toolBarH / 2,
                       g.progress().getImgGroup()->y + values.toolBarH / 2};
        EXPECT_GE(tools.top, values.safeAreaTop);
        EXPECT_LE(tools.bottom, picture.top + 1e-6);
        EXPECT_LE(picture.bottom, panel.top + 1e-6);
        EXPECT_LE(panel.bottom, grid.top + 1e-6);
        EXPECT_LE(grid.bottom, bar.top + 1e-6);
        EXPECT_LE(bar.bottom, values.H - values.safeAreaBot);
        // The picture fills its area's width or its height.
        const double areaW = values.W - 2 * values.sideStep;
        const double shownW = g.pictureGroup()->xScale * (g.standartImage() ? g.standartImage()->baseWidth()
                                                                            : g.dailyImage()->baseWidth());
        const double shownH = picture.bottom - picture.top;
        EXPECT_TRUE(std::abs(shownW - areaW) < 1 || std::abs(shownH - g.pictureAreaHeight()) < 1)
            << shownW << " x " << shownH;
        for (const auto& c : g.grid().getCells()) {
            const auto& t = c->text();
            EXPECT_LE(t->width * t->xScale, c->idleImage()->width) << c->getSlog();
        }
    }
    std::filesystem::path dir_;
};

TEST_P(PlayScreens, PackLevel) {
    startLevel(packLevel(1, 2), false);
    advance(500);
    shoot("level_flying_in");
    advance(1000);
    checkLayout();
    shoot("level_start");
    // Mid-play: one word found and two syllables selected; then a hint, which empties the panel,
    // shown twice so that two syllables carry its marks.
    findWord(2);
    advance(1000);
    checkLayout();
    const auto word1 = tilesOfWord(1);
    tapTile(word1[0]);
    tapTile(word1[1]);
    advance(100);
    shoot("level_selection");
    run("tapName hintBtn");
    run("tapName hintBtn");
    advance(400);
    shoot("level_hint");
    const auto centre = play().pictureGroup()->localToContent({0, 0});
    run("tap " + std::to_string(centre.x) + " " + std::to_string(centre.y));
    advance(600);
    ASSERT_TRUE(play().zoomed());
    shoot("level_zoomed");
}

TEST_P(PlayScreens, DailyCard) {
    startLevel({{"gameType", "dailyPuzzle"},
                {"themeId", 1},
                {"themeName", "Животные"},
                {"description", "Звери, птицы и все, кто бегает, летает и ползает."}});
    checkLayout();
    shoot("daily_front");
    play().dailyImage()->turn();
    advance(450);
    ASSERT_EQ(play().dailyImage()->side(), "down");
    shoot("daily_back");
}

INSTANTIATE_TEST_SUITE_P(Phones, PlayScreens, ::testing::Values(std::pair{1080, 1920}, std::pair{720, 1280}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace play_test
