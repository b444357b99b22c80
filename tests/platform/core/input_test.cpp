/*
 * Drives the touch router and the scroll view with scripted fingers and checks who hears what.
 * Rectangles on the stage log every phase they get, and a test dispatches touches at chosen
 * points, then compares the log, the focus and the content offset with its expectations. The
 * stage, the router and the clock are reached through global accessors, so handlers, views and
 * tests all act on the same state. The clock is stepped by hand, which is why glides and timed
 * scrolls need an advance before they can be checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coreFixture.h"
#include "platform/input.h"

using namespace engine;

namespace {

using InputTest = CoreTest;

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    return "?";
}

// A rectangle that logs the phases it gets as "<name>:<phase>".
std::shared_ptr<RectShape> logger(Group* parent, const std::string& name, Point at, Point size,
                                  std::vector<std::string>& log, bool consume = true) {
    auto r = newRect(parent, at.x, at.y, size.x, size.y);
    r->name = name;
    // The log is captured by reference and must outlive the node, while the name and the flag are
    // copies. Returning false lets a began touch go on to the next node below.
    r->onTouch = [&log, name, consume](const TouchEvent& e) {
        log.push_back(name + ":" + phaseName(e.phase));
        return consume;
    };
    return r;
}

// Stamps the touch with the timeline's current time, so a drag has a speed only if the test
// advances the clock between two calls.
void touch(TouchPhase p, Point at, int id = 0) {
    touches().dispatch(p, id, at, timeline().now());
}

using V = std::vector<std::string>;

// The squares share a centre and the last one added is hit first. `top` logs the touch but returns
// false, which passes it on to `middle`; `middle` consumes it, so `bottom` hears nothing of the
// began phase.
TEST_F(InputTest, BeganTravelsDownUntilConsumedAndLaterPhasesFollowTheFinger) {
    V log;
    logger(&stage(), "bottom", {100, 100}, {200, 200}, log);
    logger(&stage(), "middle", {100, 100}, {50, 50}, log);
    logger(&stage(), "top", {100, 100}, {20, 20}, log, false);
    touch(TouchPhase::Began, {100, 100});
    EXPECT_EQ(log, (V{"top:began", "middle:began"}));
    log.clear();
    // No focus: the finger's later phases go to whatever is under it now.
    touch(TouchPhase::Moved, {180, 180});
    touch(TouchPhase::Ended, {180, 180});
    EXPECT_EQ(log, (V{"bottom:moved", "bottom:ended"}));
    log.clear();
    // A finger that never went down (mouse motion without a button) reaches nobody.
    touch(TouchPhase::Moved, {100, 100}, 3);
    touch(TouchPhase::Ended, {100, 100}, 3);
    EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, AFocusedNodeGetsEveryLaterPhaseWhereverTheFingerIs) {
    V log;
    logger(&stage(), "under", {160, 240}, {320, 480}, log);
    auto button = logger(&stage(), "button", {50, 50}, {20, 20}, log);
    button->onTouch = [&, b = button.get()](const TouchEvent& e) {
        log.push_back(std::string("button:") + phaseName(e.phase));
        EXPECT_EQ(e.target, b);
        if (e.phase == TouchPhase::Began) touches().setFocus(b, e.id);
        if (e.phase == TouchPhase::Ended) touches().setFocus(nullptr, e.id);
        return true;
    };
    touch(TouchPhase::Began, {50, 50});
    EXPECT_EQ(touches().focus(0), button.get());
    touch(TouchPhase::Moved, {200, 300});
    touch(TouchPhase::Ended, {200, 300});
    EXPECT_EQ(log, (V{"button:began", "button:moved", "button:ended"}));
    EXPECT_EQ(touches().focus(0), nullptr);

    // Another finger at the same time is routed on its own.
    log.clear();
    touch(TouchPhase::Began, {50, 50}, 0);
    touch(TouchPhase::Began, {200, 300}, 1);
    // Finger 1 went down on `under` without focusing it, so its end goes to whatever lies there
    // now. The button covers 40 to 60 on both axes, so (60, 60) is its corner and still counts as
    // a hit.
    touch(TouchPhase::Ended, {60, 60}, 1);
    EXPECT_EQ(log, (V{"button:began", "under:began", "button:ended"}));
}

TEST_F(InputTest, MovingTheFocusCancelsTheOldNodeAndCancelAllReachesEveryFocus) {
    V log;
    auto a = logger(&stage(), "a", {50, 50}, {20, 20}, log);
    auto b = logger(&stage(), "b", {150, 50}, {20, 20}, log);
    touch(TouchPhase::Began, {50, 50});  // a takes it without focusing
    // `a` consumed the began touch, so giving the finger to `b` has to tell `a` that its touch is
    // over; the real end will no longer reach it.
    touches().setFocus(b.get(), 0);
    EXPECT_EQ(log, (V{"a:began", "a:cancelled"}));
    touches().setFocus(nullptr, 0);  // clearing tells nobody
    touches().setFocus(b.get(), 7);  // a finger that is not down: ignored
    EXPECT_EQ(touches().focus(7), nullptr);
    touches().setFocus(b.get(), 0);
    log.clear();
    touches().cancelAll(0);
    EXPECT_EQ(log, (V{"b:cancelled"}));
    touch(TouchPhase::Moved, {50, 50});  // forgotten
    EXPECT_EQ(log, (V{"b:cancelled"}));
}

TEST_F(InputTest, HandlersMayRemoveTheirOwnNodeOrOthersMidTouch) {
    V log;
    auto under = logger(&stage(), "under", {50, 50}, {40, 40}, log, false);
    auto top = newRect(&stage(), 50, 50, 20, 20);
    top->onTouch = [&](const TouchEvent&) {
        log.push_back("top");
        top->removeSelf();
        top.reset();          // the router and the deferred release keep it alive until it returns
        under->removeSelf();  // so the next hit in line is skipped
        return false;
    };
    std::weak_ptr<Node> watch = top;
    touch(TouchPhase::Began, {50, 50});
    EXPECT_EQ(log, (V{"top"}));
    EXPECT_TRUE(watch.expired());
}

TEST_F(InputTest, AFocusedNodeThatLeftTheStageGetsNothingMore) {
    V log;
    auto b = logger(&stage(), "b", {50, 50}, {20, 20}, log);
    touch(TouchPhase::Began, {50, 50});
    touches().setFocus(b.get(), 0);
    // The local `b` still owns the node after this, so the missing end comes from leaving the
    // stage and not from the node being destroyed.
    b->removeSelf();
    touch(TouchPhase::Ended, {50, 50});
    EXPECT_EQ(log, (V{"b:began"}));
}

struct ScrollFixture : CoreTest {
    V log;
    std::shared_ptr<ScrollView> view;
    std::shared_ptr<RectShape> cell;
    // Each call replaces `view` and `cell`, so call it before using either. With the view at y 40,
    // a content point appears at 40 plus its own y plus the content offset; at offset 0 the cell
    // spans screen y 50 to 130. The spacer is centred at 590 and 20 high, so it ends at 600, which
    // leaves 200 to scroll in a 400 high viewport.
    void build(ScrollViewOptions o) {
        view = newScrollView(&stage(), o);
        view->y = 40;  // the viewport's top-left corner
        cell = logger(&view->content(), "cell", {100, 50}, {100, 80}, log);
        // The content is 600 high: a spacer at the bottom.
        newRect(&view->content(), 160, 590, 10, 20);
    }
};

TEST_F(ScrollFixture, TheViewTakesOverOnceTheFingerPassesTheThreshold) {
    build({.width = 320, .height = 400, .horizontal = false, .vertical = true, .handOverThreshold = 10});
    touch(TouchPhase::Began, {100, 90});
    touch(TouchPhase::Moved, {100, 85});  // a wobble: still the cell's
    EXPECT_EQ(log, (V{"cell:began", "cell:moved"}));
    touch(TouchPhase::Moved, {100, 70});  // 20 up: the view takes over from here
    EXPECT_EQ(log, (V{"cell:began", "cell:moved", "cell:cancelled"}));
    EXPECT_EQ(touches().focus(0), view.get());
    // The view counts from y 70, where it took over, and not from y 90, where the finger went
    // down: 20 - 70 = -50. The content therefore does not jump at the hand-over.
    touch(TouchPhase::Moved, {100, 20});
    EXPECT_DOUBLE_EQ(view->getContentPosition().y, -50);
    touch(TouchPhase::Ended, {100, 20});
    EXPECT_EQ(log.size(), 3u);  // the cell heard nothing of the end: nothing opens
    EXPECT_FALSE(view->dragging());

    // A short wobble stays a tap.
    log.clear();
    touch(TouchPhase::Began, {100, 40});
    touch(TouchPhase::Moved, {104, 46});
    touch(TouchPhase::Ended, {104, 46});
    EXPECT_EQ(log, (V{"cell:began", "cell:moved", "cell:ended"}));
}

TEST_F(ScrollFixture, OnlyAScrollingAxisHandsOver) {
    build({.width = 320, .height = 400, .horizontal = true, .vertical = false, .handOverThreshold = 10});
    newRect(&view->content(), 900, 50, 10, 10);  // wide content
    touch(TouchPhase::Began, {100, 90});
    touch(TouchPhase::Moved, {100, 200});
    EXPECT_EQ(touches().focus(0), nullptr);
    // Going 30 to the left passes the threshold of 10 and starts the drag at x 70. The next move
    // to 40 gives -30, and its 50 downwards are ignored.
    touch(TouchPhase::Moved, {70, 200});
    EXPECT_EQ(touches().focus(0), view.get());
    touch(TouchPhase::Moved, {40, 250});
    EXPECT_DOUBLE_EQ(view->getContentPosition().x, -30);
    EXPECT_DOUBLE_EQ(view->getContentPosition().y, 0);
}

TEST_F(ScrollFixture, AChildCanHandTheTouchOverItself) {
    build({.width = 320, .height = 400, .horizontal = false, .vertical = true, .handOverThreshold = 0});
    cell->onTouch = [&](const TouchEvent& e) {
        log.push_back(std::string("cell:") + phaseName(e.phase));
        // The phase check matters because the hand-over sends this same handler a cancelled phase.
        // From y 90, the move to 94 is 4 and stays with the cell; 96 is 6, above 4.8, and hands
        // over.
        if (e.phase == TouchPhase::Moved && std::abs(e.pos.y - e.start.y) > 4.8) view->takeFocus(e);
        return true;
    };
    touch(TouchPhase::Began, {100, 90});
    touch(TouchPhase::Moved, {100, 94});
    touch(TouchPhase::Moved, {100, 96});
    EXPECT_EQ(log, (V{"cell:began", "cell:moved", "cell:moved", "cell:cancelled"}));
    touch(TouchPhase::Moved, {100, 56});
    EXPECT_DOUBLE_EQ(view->getContentPosition().y, -40);
    touch(TouchPhase::Ended, {100, 56});
    EXPECT_EQ(log.size(), 4u);
}

// With bounce, the part of a drag beyond an end counts half: 100 past the top shows 50, and 300 up
// is 200 to the end plus half of the other 100, so -250. Without bounce the content is held
// between -200 and 0.
TEST_F(ScrollFixture, DraggingPastAnEndBouncesBackOrStopsAtIt) {
    struct Case {
        bool bounce;
        double pulledDown, pulledUp;  // content y while pulled 100 past each end
    };
    for (Case c : {Case{true, 50, -250}, Case{false, 0, -200}}) {
        resetCoreForTests();
        log.clear();
        build({.width = 320, .height = 400, .horizontal = false, .vertical = true, .bounce = c.bounce});
        // Empty space of the viewport (no cell there) belongs to the view itself.
        touch(TouchPhase::Began, {300, 300});
        EXPECT_EQ(touches().focus(0), view.get());
        touch(TouchPhase::Moved, {300, 400});
        EXPECT_DOUBLE_EQ(view->getContentPosition().y, c.pulledDown);
        touch(TouchPhase::Ended, {300, 400});
        timeline().advance(300);
        EXPECT_DOUBLE_EQ(view->getContentPosition().y, 0);

        touch(TouchPhase::Began, {300, 400});
        touch(TouchPhase::Moved, {300, 100});  // 300 up; the content can go 200 (600 in 400)
        EXPECT_DOUBLE_EQ(view->getContentPosition().y, c.pulledUp);
        touch(TouchPhase::Ended, {300, 100});
        timeline().advance(300);
        EXPECT_DOUBLE_EQ(view->getContentPosition().y, -200);
        EXPECT_DOUBLE_EQ(view->minOffset().y, -200);
    }
}

// The four moves take 40 ms, so they drag the content by 40 times the speed, and the rest is
// glide. At 0.4 that is 16 plus a glide of 100, so -116. At 2 it is 80, and the glide is cut off
// at -200. Resting 150 ms before lifting loses the speed and leaves -80, and 0.01 is too slow to
// glide at all.
TEST_F(ScrollFixture, AQuickFlickGlidesOnAndStopsAtTheEnd) {
    build({.width = 320, .height = 400, .horizontal = false, .vertical = true});
    struct Case {
        double speed;    // units per ms, upwards
        double holdFor;  // ms the finger rests before lifting
        double restsAt;
    };
    for (Case c : {Case{0.4, 0, -116}, Case{2, 0, -200}, Case{2, 150, -80}, Case{0.01, 0, -0.4}}) {
        view->scrollToPosition({0, 0});
        double y = 300;
        touch(TouchPhase::Began, {300, y});
        for (int i = 0; i < 4; ++i) {
            timeline().advance(10);
            y -= c.speed * 10;
            touch(TouchPhase::Moved, {300, y});
        }
        timeline().advance(c.holdFor);
        touch(TouchPhase::Ended, {300, y});
        timeline().advance(600);
        EXPECT_NEAR(view->getContentPosition().y, c.restsAt, 1e-9) << c.speed << " " << c.holdFor;
    }
}

TEST_F(ScrollFixture, ScrollingToAPositionTakesItsTimeAndADragStopsIt) {
    build({.width = 320, .height = 400, .horizontal = false, .vertical = true});
    bool done = false;
    view->scrollToPosition({0, -120}, 100, [&] { done = true; });
    timeline().advance(50);
    EXPECT_LT(view->getContentPosition().y, 0);
    EXPECT_GT(view->getContentPosition().y, -120);
    timeline().advance(50);
    EXPECT_DOUBLE_EQ(view->getContentPosition().y, -120);
    EXPECT_TRUE(done);

    view->scrollToPosition({0, 0}, 100);
    timeline().advance(50);
    double at = view->getContentPosition().y;
    touch(TouchPhase::Began, {300, 300});
    timeline().advance(100);
    EXPECT_DOUBLE_EQ(view->getContentPosition().y, at);

    done = false;
    view->scrollToPosition({0, -10}, 0, [&] { done = true; });
    EXPECT_DOUBLE_EQ(view->getContentPosition().y, -10);
    EXPECT_TRUE(done);
    view->setScrollSize(320, 1000);
    EXPECT_DOUBLE_EQ(view->minOffset().y, -600);
}

TEST_F(ScrollFixture, ContentOutsideTheViewportTakesNoTouches) {
    build({.width = 320, .height = 400, .horizontal = false, .vertical = true});
    view->scrollToPosition({0, -100}, 0);  // the cell (content y 10..90) is now above the viewport
    // At offset -100 the cell's lower edge is at 40 + 90 - 100 = 30 on screen, right where the
    // finger lands. The viewport starts at y 40, so its bounds decide and not the cell's.
    touch(TouchPhase::Began, {100, 30});
    EXPECT_TRUE(log.empty());
}

}  // namespace
