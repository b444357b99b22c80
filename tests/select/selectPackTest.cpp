// Pack selection driven through the headless game on the shipped database: the covers for the
// packs' progress, the page the carousel opens on, the swipes and arrows, and what the play and
// back buttons lead to.

#include <set>

#include "platform/app.h"
#include "platform/globals.h"
#include "scenes/selectPack.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/data/db.h"
#include "scripts/kit/oneFrameButton.h"
#include "scripts/packSlider/packImage.h"
#include "scripts/packSlider/packSlider.h"
#include "selectFixture.h"

namespace select_test {
namespace {

class SelectPack : public SelectTest {
protected:
    void enter() {
        run("goto selectPack");
        advance(20);
    }
    zorvel::selectPack& scene() {
        auto* s = dynamic_cast<zorvel::selectPack*>(engine::scenes().findScene("selectPack"));
        if (!s) throw std::runtime_error("no pack selection");
        return *s;
    }
    zorvel::packSlider& slider() { return *scene().slider(); }
    int page() { return slider().getCurPageNmbr(); }
    bool shown(const std::string& name) {
        auto* n = node(name);
        return n && n->shownOnScreen();
    }
    // The ranks of the pieces taken away from the cover of `pack`.
    std::set<int> openedRanks(int pack) {
        std::set<int> ranks;
        const auto& cover = *slider().getPackImages().at(pack - 1);
        for (int r = 1; r <= zorvel::packImage::kPieces; ++r)
            if (cover.piece(r)->alpha == 0) ranks.insert(r);
        return ranks;
    }
    static std::set<int> upTo(int n) {
        std::set<int> s;
        for (int r = 1; r <= n; ++r) s.insert(r);
        return s;
    }
    // Puts the carousel on pack page `p` through the stored last pack.
    void openOn(int p) {
        setSetting("lastPackPlayed", p);
        enter();
        ASSERT_EQ(page(), p);
    }
    double W() const { return zorvel::gv().W; }
};

TEST_F(SelectPack, CoversShowEachPacksProgress) {
    ASSERT_EQ(levelsOf(1), 30);
    progress(1, 30);  // completed: the whole picture
    progress(2, 12);  // open, 12 of 30
    progress(3, 0);   // open, none completed
    enter();
    EXPECT_EQ(openedRanks(1), upTo(30));
    EXPECT_EQ(openedRanks(2), upTo(12));
    EXPECT_TRUE(openedRanks(3).empty());
    EXPECT_TRUE(openedRanks(4).empty());  // closed
    // Each page carries its pack's name from the database.
    const auto packs = zorvel::db().readPackAllString();
    for (int p = 1; p <= packCount(); ++p) {
        auto* title = engine::findByName(*static_cast<engine::Group*>(node("packPage_" + std::to_string(p))),
                                         "packTitle");
        ASSERT_TRUE(title);
        EXPECT_EQ(static_cast<engine::Text*>(title)->text(), packs[p - 1].name);
    }
    EXPECT_TRUE(node("packPageSoon"));
}

// Each page says where its pack stands: an open or finished pack how many of its levels are done,
// a closed one, beside a lock, which pack to finish to open it.
TEST_F(SelectPack, PagesSayHowFarAPackIsDoneOrWhatOpensIt) {
    progress(1, 30);
    progress(2, 12);
    progress(3, 0);
    enter();
    const auto packs = zorvel::db().readPackAllString();
    auto pageText = [&](int p, const std::string& name) -> std::string {
        auto* page = static_cast<engine::Group*>(node("packPage_" + std::to_string(p)));
        auto* text = page ? dynamic_cast<engine::Text*>(engine::findByName(*page, name)) : nullptr;
        return text ? text->text() : "<none>";
    };
    EXPECT_EQ(pageText(1, "packProgressText"), "30 / 30");
    EXPECT_EQ(pageText(2, "packProgressText"), "12 / 30");
    EXPECT_EQ(pageText(3, "packProgressText"), "0 / " + std::to_string(levelsOf(3)));
    EXPECT_EQ(pageText(3, "packClosedText"), "<none>");
    std::string opener = zorvel::translations().get("PackClosedBy");
    opener.replace(opener.find("{pack}"), 6, packs[2].name);
    EXPECT_EQ(pageText(4, "packClosedText"), opener);
    EXPECT_EQ(pageText(4, "packProgressText"), "<none>");
    auto* page4 = static_cast<engine::Group*>(node("packPage_4"));
    EXPECT_TRUE(engine::findByName(*page4, "packLock"));
}

// Covers keep the aspect they were drawn at, on every page, the soon page included.
TEST_F(SelectPack, CoversKeepTheirOwnAspect) {
    enter();
    for (int p = 1; p <= packCount() + 1; ++p) {
        const std::string pageName = p <= packCount() ? "packPage_" + std::to_string(p) : "packPageSoon";
        auto* page = static_cast<engine::Group*>(node(pageName));
        ASSERT_TRUE(page) << pageName;
        // The cover is the page's group after its swipe rectangle.
        auto* cover = dynamic_cast<engine::Group*>(page->childAt(1).get());
        ASSERT_TRUE(cover) << pageName;
        EXPECT_DOUBLE_EQ(cover->xScale, cover->yScale) << pageName;
    }
}

TEST_F(SelectPack, OpensOnTheLastPackPlayedOrTheSoonPage) {
    struct Case {
        bool allCompleted;
        int lastPackPlayed;
        int page;  // 0: the soon page
    } cases[] = {{false, 2, 2}, {false, 0, 1}, {true, 8, 0}, {true, 3, 3}, {false, 8, 8}};
    for (const auto& c : cases) {
        bootSelect(1080, 1920);
        if (c.allCompleted) completeEverything();
        setSetting("lastPackPlayed", c.lastPackPlayed);
        enter();
        const int expected = c.page == 0 ? packCount() + 1 : c.page;
        EXPECT_EQ(page(), expected) << c.allCompleted << " " << c.lastPackPlayed;
        EXPECT_DOUBLE_EQ(slider().getImgGroup()->x, slider().pageX(expected));
        TearDown();
    }
    bootSelect(1080, 1920);
}

TEST_F(SelectPack, PlayButtonOnlyOnPlayablePages) {
    progress(1, 30);
    progress(2, 4);
    enter();
    // Completed pack 1, open pack 2: playable; closed pack 3: no button to tap.
    EXPECT_TRUE(shown("playBtn"));
    run("tapName rightArrow");
    advance(250);
    EXPECT_EQ(page(), 2);
    EXPECT_TRUE(shown("playBtn"));
    run("tapName rightArrow");
    advance(250);
    EXPECT_EQ(page(), 3);
    EXPECT_FALSE(shown("playBtn"));
    EXPECT_NE(engine::app().runCommand("tapName playBtn"), "");
    EXPECT_EQ(currentName(), "selectPack");
}

TEST_F(SelectPack, SwipesPageOnlyPastTheThreshold) {
    struct Case {
        int from;
        double share;  // of the screen width; negative to the left (the next page)
        int to;
    } cases[] = {
        {3, -0.19, 3}, {3, -0.21, 4}, {3, 0.19, 3}, {3, 0.21, 2},
        {1, 0.21, 1},  // the first page does not give way
        {1, 0.5, 1},   {9, -0.21, 9}, {9, -0.5, 9}, {9, 0.21, 8},
    };
    for (const auto& c : cases) {
        if (c.from == 9) {
            completeEverything();
            setSetting("lastPackPlayed", packCount());
        } else {
            setSetting("lastPackPlayed", c.from);
        }
        enter();
        ASSERT_EQ(page(), c.from);
        const auto stored = setting("lastPackPlayed");
        swipe(c.share * W());
        // Springing back and paging both take 200 ms.
        advance(100);
        EXPECT_TRUE(slider().moving());
        advance(120);
        EXPECT_FALSE(slider().moving());
        EXPECT_EQ(page(), c.to) << c.from << " " << c.share;
        EXPECT_NEAR(slider().getImgGroup()->x, slider().pageX(c.to), 1e-9);
        EXPECT_EQ(setting("lastPackPlayed"), stored) << "paging stores nothing";
        TearDown();
        bootSelect(1080, 1920);
    }
}

TEST_F(SelectPack, EdgePagesGiveWayOnlyALittle) {
    openOn(1);
    const double rest = slider().pageX(1);
    // Hold a long drag to the right on the first page: the strip never goes far from its place.
    double furthest = 0;
    engine::touches().dispatch(engine::TouchPhase::Began, 0, {0.2 * W(), 200}, 0);
    for (int i = 1; i <= 30; ++i) {
        engine::touches().dispatch(engine::TouchPhase::Moved, 0, {0.2 * W() + i * 0.02 * W(), 200}, 0);
        furthest = std::max(furthest, slider().getImgGroup()->x - rest);
    }
    EXPECT_LE(furthest, 0.2 * W());
    engine::touches().dispatch(engine::TouchPhase::Ended, 0, {0.8 * W(), 200}, 0);
    advance(250);
    EXPECT_EQ(page(), 1);
}

TEST_F(SelectPack, TouchesDuringAPageTweenDoNothing) {
    openOn(2);
    run("tapName rightArrow");
    EXPECT_TRUE(slider().moving());
    // A swipe to the next page again within the tween's 200 ms is ignored entirely.
    swipe(-0.4 * W(), 100);
    advance(150);
    EXPECT_EQ(page(), 3);
    EXPECT_FALSE(slider().dragging());
    EXPECT_NEAR(slider().getImgGroup()->x, slider().pageX(3), 1e-9);
}

TEST_F(SelectPack, ArrowsHideAtTheEndsAndFadeWithTheFinger) {
    openOn(1);
    EXPECT_FALSE(shown("leftArrow"));
    EXPECT_TRUE(shown("rightArrow"));
    run("tapName rightArrow");
    // Both arrows hide while the strip moves.
    EXPECT_FALSE(shown("leftArrow"));
    EXPECT_FALSE(shown("rightArrow"));
    advance(250);
    EXPECT_TRUE(shown("leftArrow"));
    EXPECT_TRUE(shown("rightArrow"));
    run("tapName leftArrow");
    advance(250);
    EXPECT_EQ(page(), 1);

    // Halfway to the threshold the arrows are half gone.
    run("tapName rightArrow");
    advance(250);
    engine::touches().dispatch(engine::TouchPhase::Began, 0, {0.5 * W(), 200}, 0);
    engine::touches().dispatch(engine::TouchPhase::Moved, 0, {0.6 * W(), 200}, 0);
    EXPECT_NEAR(node("leftArrow")->alpha, 0.5, 1e-9);
    EXPECT_NEAR(node("rightArrow")->alpha, 0.5, 1e-9);
    EXPECT_FALSE(shown("playBtn"));
    engine::touches().dispatch(engine::TouchPhase::Ended, 0, {0.6 * W(), 200}, 0);
    advance(250);
    EXPECT_EQ(node("leftArrow")->alpha, 1);

    // On the soon page the right arrow is hidden.
    run("goto elsewhere");
    advance(20);
    setSetting("lastPackPlayed", packCount());
    completeEverything();
    enter();
    EXPECT_EQ(page(), packCount() + 1);
    EXPECT_TRUE(shown("leftArrow"));
    EXPECT_FALSE(shown("rightArrow"));
}

TEST_F(SelectPack, ATapOnTheCoverOnlyFlickersThePlayButton) {
    progress(2, 3);
    openOn(2);
    const auto c = centreOf("packPage_2");
    run("tap " + std::to_string(c.x) + " " + std::to_string(c.y));
    EXPECT_FALSE(shown("playBtn"));
    advance(250);
    EXPECT_TRUE(shown("playBtn"));
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(currentName(), "selectPack");
}

TEST_F(SelectPack, PlayStoresThePackAndOpensItsLevels) {
    progress(1, 30);
    progress(2, 7);
    openOn(1);
    run("tapName rightArrow");
    advance(250);
    EXPECT_EQ(setting("lastPackPlayed"), 1);
    run("tapName playBtn");
    advance(20);
    EXPECT_EQ(setting("lastPackPlayed"), 2);
    EXPECT_EQ(currentName(), "selectLevel");
    EXPECT_FALSE(engine::scenes().findScene("selectPack"));
    EXPECT_TRUE(node("levelCell_1"));
}

TEST_F(SelectPack, SoonPageOffersOurGamesOnlyWhenBuiltWithThem) {
    completeEverything();
    setSetting("lastPackPlayed", packCount());
    enter();
    EXPECT_FALSE(shown("playBtn"));
    run("goto elsewhere");
    advance(20);

    engine::globals().protect("ADS_WITH_OUR_GAME_ENABLED", 1);
    enter();
    EXPECT_TRUE(shown("playBtn"));
    run("expectText \"" + zorvel::translations().get("OurGames") + "\"");
    run("tapName playBtn");
    advance(600);
    EXPECT_EQ(overlayName(), "otherGames");
    EXPECT_EQ(currentName(), "selectPack");
    EXPECT_EQ(setting("lastPackPlayed"), packCount());
    engine::globals().clear();
}

TEST_F(SelectPack, BackLeadsToTheMainMenu) {
    for (const char* how : {"tapName backBtn", "back"}) {
        enter();
        run(how);
        advance(20);
        EXPECT_EQ(currentName(), "mainScene") << how;
        ASSERT_TRUE(lastAsked("mainScene"));
        EXPECT_EQ(lastAsked("mainScene")->params, (engine::Params{{"allLevelsComplete", false}}));
    }
}

TEST_F(SelectPack, ArrowKeysPageLikeTheArrows) {
    openOn(1);
    engine::app().deliverKey({"Left", engine::KeyPhase::Down, "Left"});
    advance(250);
    EXPECT_EQ(page(), 1);
    engine::app().deliverKey({"Right", engine::KeyPhase::Down, "Right"});
    advance(250);
    EXPECT_EQ(page(), 2);
    engine::app().deliverKey({"Left", engine::KeyPhase::Down, "Left"});
    advance(250);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(setting("lastPackPlayed"), 1);
}

}  // namespace
}  // namespace select_test
