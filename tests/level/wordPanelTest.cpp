// The word panel: its lists, the text fitting, the highlight bar, the hint looks and the flight.

#include <gtest/gtest.h>

#include "gridFixture.h"
#include "platform/input.h"
#include "platform/scenes.h"
#include "platform/timeline.h"
#include "scripts/core/gv.h"
#include "scripts/game/wordPanel.h"
#include "scripts/kit/gameFrame.h"

namespace zorvel {
namespace {

// Gives each test its own panel on the stage, 1.2 tool bars high. The highlight test works out the
// bar height from the same figure, so the two have to change together.
class WordPanelTest : public test::GridDisplayTest {
protected:
    void SetUp() override {
        GridDisplayTest::SetUp();
        panel_ = std::make_unique<wordPanel>(wordPanel::Options{gv().W, 1.2 * gv().toolBarH, "standart"});
        auto g = panel_->getImgGroup();
        g->x = gv().W / 2;
        g->y = 200;
        engine::stage().insert(g);
    }
    void TearDown() override {
        // The panel removes its display objects while the base fixture is still set up, and only
        // then is the object itself destroyed.
        panel_->deleteSelf();
        panel_.reset();
        GridDisplayTest::TearDown();
    }
    // The text's drawn width.
    double shownWidth() const { return panel_->wordText()->width * panel_->wordText()->xScale; }
    std::unique_ptr<wordPanel> panel_;
};

TEST_F(WordPanelTest, DeletingAMiddleSyllableKeepsTheOrder) {
    panel_->setSlog("ку", 4);
    panel_->setSlog("ку", 9);
    panel_->setSlog("ру", 2);
    panel_->setSlog("за", 7);
    EXPECT_EQ(panel_->getWordText(), "кукуруза");
    // The tile number picks the syllable to delete, since the text "ку" occurs twice. The
    // remaining numbers stay in the order they were added, 4, 2, 7, and are not sorted.
    panel_->deleteSlog(9);
    EXPECT_EQ(panel_->getWordText(), "куруза");
    EXPECT_EQ(panel_->getIndexes(), (std::vector<int>{4, 2, 7}));
    EXPECT_EQ(panel_->wordText()->text(), "куруза");
    EXPECT_EQ(panel_->getState(), (WordPanelState{{"ку", "ру", "за"}, {4, 2, 7}}));
    EXPECT_TRUE(panel_->getTxtEnterDG()->visible);
    panel_->breakWord();
    EXPECT_EQ(panel_->getWordText(), "");
    EXPECT_TRUE(panel_->getIndexes().empty());
    EXPECT_FALSE(panel_->getTxtEnterDG()->visible);
}

TEST_F(WordPanelTest, SetStateReplacesThePanel) {
    panel_->setSlog("ко", 1);
    panel_->setState({{"ма", "ма"}, {3, 5}});
    EXPECT_EQ(panel_->getWordText(), "мама");
    EXPECT_EQ(panel_->getIndexes(), (std::vector<int>{3, 5}));
    EXPECT_TRUE(panel_->getTxtEnterDG()->visible);
}

TEST_F(WordPanelTest, TextFitsNinetyPercentOfTheFrameAndComesBack) {
    const double limit = 0.9 * panel_->frameWidth();
    // A character is taken as half the font size wide, which gives the number of characters that
    // fit before scaling starts. The loop below stops when two more would pass that number.
    const double charW = 0.5 * panel_->wordText()->fontSize();
    const int fitting = static_cast<int>(limit / charW);
    std::string syllable = "аб";
    int index = 1;
    while (characters(panel_->getWordText()) + 2 <= fitting) panel_->setSlog(syllable, index++);
    EXPECT_DOUBLE_EQ(panel_->wordText()->xScale, 1);
    // Six more characters are sure to pass the limit: if 21 fit, the loop stops at 20 and these
    // make 26. The loop left index at the next unused tile number, so the two syllables can be
    // deleted separately afterwards.
    panel_->setSlog("абв", index);
    panel_->setSlog("абв", index + 1);
    ASSERT_GT(panel_->wordText()->width, limit);
    // width is the unscaled width, so the limit is checked against width times xScale.
    EXPECT_NEAR(shownWidth(), limit, 1e-9);
    EXPECT_DOUBLE_EQ(panel_->wordText()->xScale, panel_->wordText()->yScale);
    EXPECT_LE(panel_->barWidth(), panel_->frameWidth() + 1e-9);  // the bar never outgrows the frame
    panel_->deleteSlog(index + 1);
    panel_->deleteSlog(index);
    EXPECT_DOUBLE_EQ(panel_->wordText()->xScale, 1);
}

TEST_F(WordPanelTest, HighlightBarFollowsTheText) {
    const double barH = 0.8 * 1.2 * gv().toolBarH;
    // The two end pieces at the bar's height set both the threshold and the smallest bar. With
    // caps of 40, a text under 32 gives a bar of 42, and a text of 60 gives 40 + 60 - 20 = 80.
    const double caps = gameFrameWidth("syllable_fill_1", barH) + gameFrameWidth("syllable_fill_3", barH);
    panel_->setSlog("я", 1);  // narrower than 0.8 of the caps
    ASSERT_LT(shownWidth(), 0.8 * caps);
    EXPECT_NEAR(panel_->barWidth(), caps + 2, 1e-9);
    // The display's left edge stays at the frame's left edge.
    auto d = panel_->getTxtEnterDG();
    // x is the display's centre, so half the bar is taken off to reach its left edge. A longer bar
    // therefore has to move the centre to the right.
    EXPECT_NEAR(d->x - panel_->barWidth() / 2, panel_->frameLeft(), 1e-9);
    panel_->setSlog("бло", 2);
    panel_->setSlog("ко", 3);
    // Makes sure the text has passed the threshold, so that the next check really covers the wide
    // formula.
    ASSERT_GE(shownWidth(), 0.8 * caps);
    EXPECT_NEAR(panel_->barWidth(), caps + shownWidth() - caps / 2, 1e-9);
    EXPECT_NEAR(d->x - panel_->barWidth() / 2, panel_->frameLeft(), 1e-9);
}

TEST_F(WordPanelTest, HintButtonLooks) {
    struct Case {
        std::optional<bool> active;  // setHintActive first, unless unset
        bool canPay, adReady;
        std::optional<std::pair<bool, bool>> adLabel;  // then setAdLabelVisible(short, adReady)
        double alpha;
        bool usedShown;
    };
    // An available hint is opaque if it can be paid for or an advert is ready, and half
    // transparent otherwise. A used-up hint is invisible, with the used image in its place,
    // whatever the other flags say.
    const Case cases[] = {
        {true, true, false, {}, 1, false},
        {true, false, true, {}, 1, false},
        {true, false, false, {}, 0.5, false},
        {false, true, true, {}, 0, true},
        {{}, false, false, {{true, false}}, 0.5, false},  // hint state unset
        {{}, false, false, {{true, true}}, 1, false},
        {true, false, false, {{true, true}}, 1, false},    // a video became ready
        {false, false, false, {{true, true}}, 0, true},    // used up stays invisible
        {false, false, false, {{false, false}}, 0, true},  // used up, even with coins to spare
    };
    // A new panel for each row keeps the hint state of one case out of the next, which the rows
    // with an unset state depend on.
    for (const auto& c : cases) {
        wordPanel p({gv().W, 1.2 * gv().toolBarH, "dailyPuzzle"});
        if (c.active) p.setHintActive(*c.active, c.canPay, c.adReady);
        if (c.adLabel) p.setAdLabelVisible(c.adLabel->first, c.adLabel->second);
        EXPECT_DOUBLE_EQ(p.getHintBtn().getImgGroup()->alpha, c.alpha);
        EXPECT_EQ(p.usedHintImage()->visible, c.usedShown);
        p.deleteSelf();
    }
}

TEST_F(WordPanelTest, UsedHintImageOpensAllCellsSelected) {
    panel_->setHintActive(false, true, true);
    auto used = panel_->usedHintImage();
    auto at = used->localToContent({0, 0});
    // The overlay has to open on the press itself; the release is sent later, after the overlay is
    // hidden, so that touch 0 does not stay down.
    engine::touches().dispatch(engine::TouchPhase::Began, 0, at, engine::timeline().now());
    EXPECT_EQ(engine::scenes().getSceneName("overlay"), "allCellsSelected");
    engine::scenes().hideOverlay();
    engine::touches().dispatch(engine::TouchPhase::Ended, 0, at, engine::timeline().now());
    panel_->setHintActive(true, true, true);
    EXPECT_FALSE(used->visible);
    // An empty handler means the hidden image no longer reacts to touches once the hint is
    // available again.
    EXPECT_FALSE(static_cast<bool>(used->onTouch));
}

TEST_F(WordPanelTest, FlightEndsAt1350Milliseconds) {
    panel_->setSlog("ко", 1);
    panel_->setSlog("т", 2);
    auto d = panel_->getTxtEnterDG();
    const double x0 = d->x, y0 = d->y;
    const engine::Point mark{40, 60};
    // The panel asks this callback where the mark of the guessed word is, and the flight has to
    // end at that point.
    panel_->setLevelImage([&](int n) {
        EXPECT_EQ(n, 2);
        return mark;
    });
    panel_->doWordGuessAnim(2);
    auto& tl = engine::timeline();
    // The flight has three steps of 450 ms: growing to 1.5, moving to the mark while shrinking to
    // 0.5, and fading out. At 1349 ms the display is still faintly visible. At 1350 ms it is
    // transparent and already back at its old place and scale, ready for reuse.
    tl.advance(450);
    EXPECT_NEAR(d->xScale, 1.5, 1e-6);
    tl.advance(450);
    auto atMark = d->localToContent({0, 0});
    EXPECT_NEAR(atMark.x, mark.x, 1e-6);
    EXPECT_NEAR(atMark.y, mark.y, 1e-6);
    EXPECT_NEAR(d->xScale, 0.5, 1e-6);
    tl.advance(449);
    EXPECT_GT(d->alpha, 0);
    tl.advance(1);
    EXPECT_DOUBLE_EQ(d->alpha, 0);
    EXPECT_DOUBLE_EQ(d->x, x0);
    EXPECT_DOUBLE_EQ(d->y, y0);
    EXPECT_DOUBLE_EQ(d->xScale, 1);
    // The next word shows the display again.
    panel_->breakWord();
    panel_->setSlog("ма", 3);
    EXPECT_DOUBLE_EQ(d->alpha, 1);
}

}  // namespace
}  // namespace zorvel
