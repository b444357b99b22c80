// The nine-part frame's geometry and the named looping tweens.

#include <gtest/gtest.h>

#include "platform/core_testing.h"
#include "platform/display.h"
#include "platform/timeline.h"
#include "scripts/borders/border9Part.h"
#include "scripts/core/anim.h"

using namespace zorvel;

TEST(Border9Part, PiecesOfA300By200FrameWithBorder30) {
    engine::resetCoreForTests();
    auto o = border9Part::standardPieces("dialog_box_1", "dialog_box_2");
    // The pieces are laid out around the group's origin. Corner centres lie half a border inside
    // the outer edge, at x = 300/2 - 30/2 = 135 and y = 200/2 - 30/2 = 85. The centre and the
    // edges run between those points, so they measure 300 - 30 = 270 by 200 - 30 = 170 and reach
    // under the corners.
    o.W = 300;
    o.H = 200;
    o.borderW = 30;
    o.c.color = {0.1, 0.6, 0.6};
    border9Part frame(o);
    auto g = frame.getImgGroup();
    ASSERT_EQ(g->numChildren(), 9u);

    // Sizes are those before rotation, so the left and right edges have their 170 length as width
    // and turn upright through 270 and 90 degrees.
    struct Expected {
        const char* piece;
        double width, height, x, y, rotation;
    };
    // Bottom to top: centre, top, bottom, left, right, top-left, top-right, bottom-left, bottom-right.
    const std::vector<Expected> expected = {
        {"centre", 270, 170, 0, 0, 0},          {"top", 270, 30, 0, -85, 0},
        {"bottom", 270, 30, 0, 85, 180},        {"left", 170, 30, -135, 0, 270},
        {"right", 170, 30, 135, 0, 90},         {"top-left", 30, 30, -135, -85, 0},
        {"top-right", 30, 30, 135, -85, 90},    {"bottom-left", 30, 30, -135, 85, -90},
        {"bottom-right", 30, 30, 135, 85, 180},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& e = expected[i];
        auto n = g->childAt(i);
        EXPECT_DOUBLE_EQ(n->width, e.width) << e.piece;
        EXPECT_DOUBLE_EQ(n->height, e.height) << e.piece;
        EXPECT_DOUBLE_EQ(n->x, e.x) << e.piece;
        EXPECT_DOUBLE_EQ(n->y, e.y) << e.piece;
        EXPECT_DOUBLE_EQ(n->rotation, e.rotation) << e.piece;
    }
    // Child 0 is drawn first, so the coloured rectangle stays beneath the border pieces that
    // overlap it.
    EXPECT_EQ(g->childAt(0)->kind(), engine::NodeKind::Rect);
    auto* centre = static_cast<engine::RectShape*>(g->childAt(0).get());
    EXPECT_DOUBLE_EQ(centre->fill.g, 0.6);

    // Turned upright, the left edge covers the frame's height between the corners' centres and
    // more, so no gap shows.
    engine::Rect left = g->childAt(3)->localBounds();
    engine::Point top = g->childAt(3)->localToContent({left.x, left.y});
    engine::Point bottom = g->childAt(3)->localToContent({left.x + left.width, left.y + left.height});
    EXPECT_NEAR(std::min(top.y, bottom.y), -85, 1e-9);
    EXPECT_NEAR(std::max(top.y, bottom.y), 85, 1e-9);

    // The group needs a parent for its removal to be visible; g keeps it alive so that the parent
    // can still be read after deleteSelf.
    engine::stage().insert(g);
    frame.deleteSelf();
    EXPECT_EQ(g->parent(), nullptr);
}

class Animations : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetCoreForTests();
        node_ = engine::newRect(&engine::stage(), 100, 100, 10, 10);
    }
    void TearDown() override { engine::resetCoreForTests(); }
    std::shared_ptr<engine::RectShape> node_;
};

TEST_F(Animations, BlinkStartsFromWhereTheObjectIs) {
    // The first leg runs from the current scale to the start scale, and its time is the share of
    // the full range still to cover: from 1.05 it is 0.05 / 0.1 * 1500 = 750 ms. After the 100 ms
    // delay it ends at 850 ms with scale 1.0, and the full swell of 1500 ms reaches 1.1 at 2350
    // ms.
    struct Case {
        double startScale;
        double at;        // ms after the call
        double expected;  // x scale then
    };
    // Pulse 1 -> 1.1 over 1500 ms after a delay of 100 ms.
    const std::vector<Case> cases = {
        {1.1, 850, 1.05},                     // the first leg takes all 1500 ms
        {1.1, 1600, 1.0},  {1.1, 3100, 1.1},  // back at the end scale
        {1.0, 100, 1.0},                      // already at the start: the swell begins right after the delay
        {1.0, 850, 1.05},  {1.05, 850, 1.0},  // half-way: the first leg takes 750 ms
        {1.05, 2350, 1.1},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh clock and node; otherwise the previous case's pulse would go on
        // and the times would not count from zero.
        SetUp();
        node_->xScale = node_->yScale = c.startScale;
        anim().startBlink({.dObj = node_,
                           .blinkTime = 1500,
                           .xScaleSt = 1,
                           .yScaleSt = 1,
                           .xScaleEnd = 1.1,
                           .yScaleEnd = 1.1,
                           .delay = 100,
                           .name = "playBtnBlink"});
        engine::timeline().advance(c.at);
        EXPECT_NEAR(node_->xScale, c.expected, 1e-6) << "from " << c.startScale << " at " << c.at;
        EXPECT_NEAR(node_->yScale, c.expected, 1e-6);
    }
}

TEST_F(Animations, StopBlinkStopsOnlyThePulseOfThatName) {
    auto other = engine::newRect(&engine::stage(), 0, 0, 10, 10);
    anim().startBlink({.dObj = node_,
                       .blinkTime = 1000,
                       .xScaleSt = 1,
                       .yScaleSt = 1,
                       .xScaleEnd = 2,
                       .yScaleEnd = 2,
                       .delay = 0,
                       .name = "playBtnBlink"});
    anim().startBlink({.dObj = other,
                       .blinkTime = 1000,
                       .xScaleSt = 1,
                       .yScaleSt = 1,
                       .xScaleEnd = 2,
                       .yScaleEnd = 2,
                       .delay = 0,
                       .name = "other"});
    // Both nodes already have the start scale of 1, so the swell begins at once and 500 of 1000 ms
    // gives 1.5.
    engine::timeline().advance(500);
    anim().stopBlink("playBtnBlink");
    double stoppedAt = node_->xScale;
    EXPECT_NEAR(stoppedAt, 1.5, 1e-6);
    engine::timeline().advance(3000);
    EXPECT_DOUBLE_EQ(node_->xScale, stoppedAt);
    // At 3500 ms the other pulse is half-way down its fourth leg, at 1.5. A quarter of a leg later
    // a running pulse has moved to 1.25, so equal values would mean that it had stopped.
    double before = other->xScale;
    engine::timeline().advance(250);
    EXPECT_NE(other->xScale, before) << "the other pulse stopped too";
}

TEST_F(Animations, MoveGoesBackAndForthAndStopsWhereItIs) {
    // The object already stands at startX, so the first leg has no distance to cover, yet the
    // delay before it still counts. That is why 500 ms appears twice in the first advance.
    node_->x = 100;
    anim().startMove({.dObj = node_, .startX = 100, .endX = 70, .moveTime = 6000, .delay = 500});
    engine::timeline().advance(500 + 500 + 3000);  // delay, delay again, half the way
    EXPECT_NEAR(node_->x, 85, 1e-6);
    engine::timeline().advance(3000 + 500 + 3000);  // at the end, then half-way back
    EXPECT_NEAR(node_->x, 85, 1e-6);
    anim().stopMove();
    engine::timeline().advance(10000);
    EXPECT_NEAR(node_->x, 85, 1e-6);
}

TEST_F(Animations, DiagonalMoveFirstLegIsProportionalToTheDistanceAlongX) {
    node_->x = 90;  // a third of the way from the start (100) to the end (70)
    node_->y = 100;
    anim().startDiagonalMove(
        {.dObj = node_, .startX = 100, .endX = 70, .startY = 100, .endY = 130, .moveTime = 3000, .delay = 0});
    // The object is 10 of 30 units away from startX, so the first leg takes 10 / 30 * 3000 = 1000
    // ms, and half of that brings x from 90 to 95.
    engine::timeline().advance(500);  // half of the 1000 ms first leg
    EXPECT_NEAR(node_->x, 95, 1e-6);
    // The first 500 ms finish the leg to the start; the other 1500 are half of the full move,
    // giving x = 100 - 15 and y = 100 + 15.
    engine::timeline().advance(500 + 1500);
    EXPECT_NEAR(node_->x, 85, 1e-6);
    EXPECT_NEAR(node_->y, 115, 1e-6);
    anim().stopMove();  // another kind's stop leaves it running
    engine::timeline().advance(100);
    EXPECT_NE(node_->x, 85);
    anim().stopDiagonalMove();
    double x = node_->x;
    engine::timeline().advance(5000);
    EXPECT_DOUBLE_EQ(node_->x, x);
}

// One cycle lasts 100 + 100 = 200 ms, so two cycles peak at 100 and 300 ms and end at 400 ms. The
// case at 1000 ms shows that no third cycle follows.
TEST_F(Animations, ScaleUpDownSchedulesEveryCycleAtOnce) {
    anim().scaleUpDownLoopCnt({.dObj = node_,
                               .xScaleU = 1.2,
                               .yScaleU = 1.2,
                               .xScaleD = 1,
                               .yScaleD = 1,
                               .timeU = 100,
                               .timeD = 100,
                               .loopCnt = 2});
    struct Case {
        double at, expected;
    };
    double now = 0;
    for (const Case& c : {Case{50, 1.1}, Case{100, 1.2}, Case{150, 1.1}, Case{200, 1.0}, Case{300, 1.2},
                          Case{400, 1.0}, Case{1000, 1.0}}) {
        // advance takes a step, not a moment, so the cases must stay in rising order of time.
        engine::timeline().advance(c.at - now);
        now = c.at;
        EXPECT_NEAR(node_->xScale, c.expected, 1e-6) << "at " << c.at;
    }
}

TEST_F(Animations, LoopsEndWithTheirObject) {
    anim().startBlink({.dObj = node_,
                       .blinkTime = 100,
                       .xScaleSt = 1,
                       .yScaleSt = 1,
                       .xScaleEnd = 2,
                       .yScaleEnd = 2,
                       .delay = 0,
                       .name = "gone"});
    engine::timeline().advance(50);
    node_->removeSelf();
    // With the node off the stage and the test's own reference dropped, only a tween could still
    // keep it alive. The weak pointer shows that none does, and the count shows that the loop has
    // ended too.
    std::weak_ptr<engine::Node> weak = node_;
    node_.reset();
    engine::timeline().advance(1000);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(engine::timeline().activeTweenCount(), 0u);
}
