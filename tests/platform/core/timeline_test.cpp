/*
 * Checks the easing curves and the timeline that runs tweens and timers on a simulated clock.
 * Tests schedule work, move time on with advance() and then read node properties, callback logs or
 * active flags, so the results are exact and need no real waiting. The fixture tests begin at time
 * 0 on an empty stage, because CoreTest resets the shared core around them. The idle-time test at
 * the end uses no fixture and does that reset itself. Callbacks capture locals by reference, so
 * whatever is still scheduled has to end before those locals are used again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coreFixture.h"
#include "platform/display.h"
#include "platform/timeline.h"

using namespace engine;

namespace {

using TimelineTest = CoreTest;

TEST(Easing, EndValuesAndShape) {
    struct Case {
        Easing e;
        double at0, atHalf, at1;
    };
    // Worked values at half way: OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InQuad gives 0.5 * 0.5 =
    // 0.25. ContinuousLoop is back at 0 when progress reaches 1, so a tween using it ends on its
    // start value, not on its target.
    const Case cases[] = {
        {Easing::Linear, 0, 0.5, 1},  {Easing::ContinuousLoop, 0, 1, 0}, {Easing::OutQuad, 0, 0.75, 1},
        {Easing::InQuad, 0, 0.25, 1}, {Easing::InOutQuad, 0, 0.5, 1},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ease(c.e, 0), c.at0) << static_cast<int>(c.e);
        EXPECT_DOUBLE_EQ(ease(c.e, 0.5), c.atHalf) << static_cast<int>(c.e);
        EXPECT_DOUBLE_EQ(ease(c.e, 1), c.at1) << static_cast<int>(c.e);
    }
    // These two are checked apart from the table: their end value is compared with a tolerance,
    // since their formulas may miss 1 by a rounding error.
    for (Easing e : {Easing::OutElastic, Easing::OutBack}) {
        EXPECT_DOUBLE_EQ(ease(e, 0), 0);
        EXPECT_NEAR(ease(e, 1), 1, 1e-12);
    }
    // The elastic ease overshoots early and settles near 1 well before the end.
    double peak = 0;
    for (int i = 1; i < 100; ++i) peak = std::max(peak, ease(Easing::OutElastic, i / 100.0));
    // A peak above 1.2 means a tween with this ease passes its target by more than a fifth of the
    // distance.
    EXPECT_GT(peak, 1.2);
    EXPECT_NEAR(ease(Easing::OutElastic, 0.8), 1, 0.01);
    // Progress outside 0..1 is held at the ends.
    EXPECT_DOUBLE_EQ(ease(Easing::Linear, -1), 0);
    EXPECT_DOUBLE_EQ(ease(Easing::Linear, 2), 1);
}

TEST_F(TimelineTest, TweenFollowsDelayAndDurationWithCallbacksOnTime) {
    auto n = newRect(&stage(), 10, 0, 5, 5);
    std::vector<std::pair<std::string, double>> log;
    TweenSpec s;
    s.time = 200;
    s.delay = 100;
    s.x = 110;
    s.alpha = 0;
    s.onStart = [&] { log.push_back({"start", timeline().now()}); };
    s.onComplete = [&] { log.push_back({"complete", timeline().now()}); };
    TweenId id = timeline().to(n, s);

    n->x = 20;  // moved during the delay: the tween starts from where the node is when it begins
    timeline().advance(100);
    EXPECT_DOUBLE_EQ(n->x, 20);
    timeline().advance(100);
    // Half of the 200 ms have run since the start at 100, so x is 20 + 0.5 * (110 - 20) = 65. Had
    // the start value been taken when the tween was made, it would be 10 + 0.5 * 100 = 60.
    EXPECT_DOUBLE_EQ(n->x, 65);
    EXPECT_DOUBLE_EQ(n->alpha, 0.5);
    EXPECT_TRUE(timeline().tweenActive(id));
    timeline().advance(150);  // past the end: lands exactly on the target
    EXPECT_DOUBLE_EQ(n->x, 110);
    EXPECT_DOUBLE_EQ(n->alpha, 0);
    EXPECT_FALSE(timeline().tweenActive(id));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], (std::pair<std::string, double>{"start", 100}));
    // The clock already stands at 350 here, yet the callback read 300: the timeline sets now() to
    // the due time while a callback runs.
    EXPECT_EQ(log[1], (std::pair<std::string, double>{"complete", 300}));
}

TEST_F(TimelineTest, FromJumpsAtOnceAndReturns) {
    auto n = newRect(&stage(), 0, 0, 5, 5);
    n->xScale = n->yScale = 1;
    TweenSpec s;
    s.time = 100;
    s.delay = 50;
    s.xScale = 3;
    s.yScale = 3;
    // The spec's values are the starting point here, and the tween returns to the values the node
    // had at the call, a scale of 1.
    timeline().from(n, s);
    EXPECT_DOUBLE_EQ(n->xScale, 3);  // already there during the delay
    timeline().advance(100);
    // The delay took 50 of these 100 ms, so the way back from 3 to 1 is half done.
    EXPECT_DOUBLE_EQ(n->xScale, 2);
    timeline().advance(100);
    EXPECT_DOUBLE_EQ(n->yScale, 1);
}

TEST_F(TimelineTest, LoopingAndIterations) {
    auto n = newRect(&stage(), 0, 0, 5, 5);
    TweenSpec pulse;
    pulse.time = 100;
    pulse.xScale = 2;
    pulse.easing = Easing::ContinuousLoop;
    pulse.iterations = 0;  // forever
    TweenId forever = timeline().to(n, pulse);
    timeline().advance(50);
    EXPECT_DOUBLE_EQ(n->xScale, 2);
    timeline().advance(50);
    EXPECT_DOUBLE_EQ(n->xScale, 1);
    // Together with the first 100 ms this makes 1125, which is eleven full runs and 25 ms. A
    // quarter into a run the loop ease is at 0.5, so the scale is 1 + 0.5 * (2 - 1) = 1.5; no
    // drift builds up over the runs.
    timeline().advance(1025);
    EXPECT_DOUBLE_EQ(n->xScale, 1.5);
    EXPECT_TRUE(timeline().tweenActive(forever));

    int completions = 0;
    TweenSpec twice;
    twice.time = 100;
    twice.x = 10;
    twice.iterations = 2;
    twice.onComplete = [&] { ++completions; };
    n->x = 0;
    timeline().to(n, twice);
    timeline().advance(150);
    EXPECT_DOUBLE_EQ(n->x, 5);  // the second run starts again from the start value
    EXPECT_EQ(completions, 0);
    // At 210 ms both runs are over. onComplete belongs to the whole tween, so it comes once and
    // not after each run.
    timeline().advance(60);
    EXPECT_DOUBLE_EQ(n->x, 10);
    EXPECT_EQ(completions, 1);
}

TEST_F(TimelineTest, CancellationByTagTargetOwnerAndAllSkipsCallbacks) {
    auto a = newRect(&stage(), 0, 0, 5, 5);
    auto b = newRect(&stage(), 0, 0, 5, 5);
    // A lifetime that belongs to no node: ending it cancels what was bound to it and leaves the
    // target node alone.
    Lifetime owner;
    int completed = 0;
    auto tweenOf = [&](std::string tag, const Lifetime* o = nullptr) {
        TweenSpec s;
        s.time = 100;
        s.x = 100;
        s.tag = std::move(tag);
        s.owner = o;
        s.onComplete = [&] { ++completed; };
        return s;
    };
    TweenId byTag = timeline().to(a, tweenOf("move"));
    TweenId otherTag = timeline().to(b, tweenOf("stay"));
    TweenId byTarget = timeline().to(a, tweenOf(""));
    TweenId byOwner = timeline().to(b, tweenOf("", &owner));
    timeline().cancelTweens("move");
    timeline().cancelTweens(a.get());
    owner.end();
    EXPECT_FALSE(timeline().tweenActive(byTag));
    EXPECT_FALSE(timeline().tweenActive(byTarget));
    EXPECT_FALSE(timeline().tweenActive(byOwner));
    EXPECT_TRUE(timeline().tweenActive(otherTag));
    EXPECT_EQ(timeline().activeTweenCount(), 1u);
    timeline().advance(200);
    // The one completion comes from the tween tagged "stay", which shares its target with the
    // owner's tween and outlives it.
    EXPECT_EQ(completed, 1);
    EXPECT_DOUBLE_EQ(a->x, 0);

    // The owner token can be bound to again after it ended.
    timeline().to(b, tweenOf("", &owner));
    timeline().cancelAllTweens();
    timeline().advance(200);
    EXPECT_EQ(completed, 1);
}

TEST_F(TimelineTest, RemovingANodeEndsTweensAndTimersOfItsWholeSubtree) {
    auto g = newGroup(&stage());
    auto inner = newGroup(g.get());
    auto leaf = newRect(inner.get(), 0, 0, 5, 5);
    int calls = 0;
    TweenSpec s;
    s.time = 100;
    s.x = 50;
    s.onComplete = [&] { ++calls; };
    timeline().to(leaf, s);
    timeline().after(
        50, [&] { ++calls; }, &leaf->lifetime());
    timeline().advance(10);
    // Removing the outer group must reach the leaf two levels down. The local pointer keeps the
    // leaf itself alive, so its x can still be read afterwards, stopped near 5 after 10 of the 100
    // ms.
    g->removeSelf();
    timeline().advance(200);
    EXPECT_EQ(calls, 0);
    EXPECT_LT(leaf->x, 50);

    // Destroying the node (nobody holds it) ends them as well.
    auto temp = newRect(nullptr, 0, 0, 1, 1);
    timeline().to(temp, s);
    // This drops the last reference, so a scheduled tween must not keep its target alive. The
    // count of calls staying at 0 shows the tween was ended and did not run to completion.
    temp.reset();
    timeline().advance(200);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(timeline().activeTweenCount(), 0u);
}

TEST_F(TimelineTest, MovingANodeBetweenGroupsKeepsItsTweens) {
    auto a = newGroup(&stage());
    auto b = newGroup(&stage());
    auto n = newRect(a.get(), 0, 0, 5, 5);
    TweenSpec s;
    s.time = 100;
    s.x = 100;
    timeline().to(n, s);
    // Inserting into another group takes the node out of the first one, but unlike removeSelf()
    // this must not end its lifetime, or the tween would stop here.
    b->insert(n);
    timeline().advance(100);
    EXPECT_DOUBLE_EQ(n->x, 100);
}

TEST_F(TimelineTest, TimersFireWithCountsRepeatPauseAndCancel) {
    std::vector<std::pair<int, double>> fired;
    TimerSpec three;
    three.delay = 100;
    three.count = 3;
    // The argument is the number of the firing, counted from 1.
    three.onFire = [&](int k) { fired.push_back({k, timeline().now()}); };
    TimerId t3 = timeline().timer(three);
    timeline().advance(1000);  // one long step still fires each at its own time
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0], (std::pair<int, double>{1, 100}));
    EXPECT_EQ(fired[2], (std::pair<int, double>{3, 300}));
    EXPECT_FALSE(timeline().timerActive(t3));

    int ticks = 0;
    TimerSpec forever;
    forever.delay = 50;
    // A count of 0 repeats until the timer is cancelled.
    forever.count = 0;
    forever.tag = "tick";
    forever.onFire = [&](int) { ++ticks; };
    TimerId rep = timeline().timer(forever);
    timeline().advance(120);
    EXPECT_EQ(ticks, 2);
    timeline().pauseTimer(rep);
    timeline().advance(500);
    EXPECT_EQ(ticks, 2);
    timeline().resumeTimer(rep);  // 30 ms were left when it paused
    // Firings came at 50 and 100 of the 120 ms, so the next was due 30 ms later. Stepping 29 and
    // then 1 pins that remainder to the millisecond.
    timeline().advance(29);
    EXPECT_EQ(ticks, 2);
    timeline().advance(1);
    EXPECT_EQ(ticks, 3);
    timeline().cancelTimers("tick");
    timeline().advance(500);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timeline().timerActive(rep));
}

TEST_F(TimelineTest, PausedTweensResumeWhereTheyStopped) {
    auto n = newRect(&stage(), 0, 0, 5, 5);
    TweenSpec s;
    s.time = 100;
    s.x = 100;
    s.tag = "walk";
    timeline().to(n, s);
    timeline().advance(40);
    timeline().pauseTweens("walk");
    timeline().advance(500);
    EXPECT_DOUBLE_EQ(n->x, 40);
    timeline().resumeTweens("walk");
    // 40 ms before the pause and 30 after it make 70; the 500 ms between them do not count.
    timeline().advance(30);
    EXPECT_DOUBLE_EQ(n->x, 70);
}

TEST_F(TimelineTest, EventsRunInTimeOrderAcrossTimersAndTweens) {
    auto n = newRect(&stage(), 0, 0, 5, 5);
    std::vector<std::string> order;
    timeline().after(300, [&] { order.push_back("t300"); });
    TweenSpec s;
    s.time = 200;
    s.x = 10;
    s.onComplete = [&] { order.push_back("tween200"); };
    timeline().to(n, s);
    double seenX = -1;
    timeline().after(100, [&] {
        order.push_back("t100");
        seenX = n->x;  // the tween has been stepped to this very moment
        // Started mid-step: runs from 100 and is due at 150 within the same advance.
        timeline().after(50, [&] { order.push_back("t150"); });
    });
    // A single advance has to stop at 100, 150, 200 and 300 in turn. Finishing all tweens first
    // and then firing the timers would give the wrong order, and seenX would be 10 where 5 is
    // expected.
    timeline().advance(1000);
    EXPECT_EQ(order, (std::vector<std::string>{"t100", "t150", "tween200", "t300"}));
    EXPECT_DOUBLE_EQ(seenX, 5);
}

TEST_F(TimelineTest, CallbacksMayDeleteCancelAndStartThings) {
    auto n = newRect(&stage(), 0, 0, 5, 5);
    std::weak_ptr<Node> watch = n;
    int otherFired = 0;
    // Declared ahead of the tween because its callback captures the id by reference; the real id
    // is filled in below, before time moves.
    TimerId other = 0;
    TweenSpec s;
    s.time = 100;
    s.x = 10;
    s.onComplete = [&] {
        // Same moment as `other`, which is later in creation order: cancelled before it runs.
        timeline().cancelTimer(other);
        n->removeSelf();
        // With the stage's reference gone too, this destroys the tween's own target while its
        // completion callback is still running.
        n.reset();
        TweenSpec again;
        again.time = 0;
        again.alpha = 0;
        auto fresh = newRect(&stage(), 0, 0, 1, 1);
        fresh->name = "fresh";
        timeline().to(fresh, again);
    };
    timeline().to(n, s);
    other = timeline().after(100, [&] { ++otherFired; });
    timeline().advance(100);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(otherFired, 0);
    // A step of no length is enough to bring a tween of zero time to its target.
    timeline().advance(0);
    Node* fresh = findByName(stage(), "fresh");
    ASSERT_NE(fresh, nullptr);
    EXPECT_DOUBLE_EQ(fresh->alpha, 0);
}

TEST_F(TimelineTest, ZeroDelayChainsWaitForTheNextAdvanceInsteadOfSpinning) {
    int fired = 0;
    std::function<void()> again = [&] {
        ++fired;
        timeline().after(0, again);
    };
    timeline().after(0, again);
    timeline().advance(16);
    // One firing per advance, however long the step is: a timer set with no delay from inside a
    // callback is left for the next call.
    EXPECT_EQ(fired, 1);
    timeline().advance(16);
    EXPECT_EQ(fired, 2);

    TimerSpec spin;
    spin.delay = 0;
    spin.count = 0;
    int spins = 0;
    spin.onFire = [&](int) { ++spins; };
    timeline().timer(spin);
    timeline().advance(100);
    timeline().advance(100);
    EXPECT_EQ(spins, 2);
    // Pending timers still refer to the locals of this test, so they are dropped before those go
    // out of scope.
    timeline().cancelAllTimers();
}

}  // namespace

namespace {

// Ambient motion waits where it is while held and goes on from there; what its owner paused stays
// paused when the hold ends, and what starts while held starts held.
TEST_F(TimelineTest, AmbientMotionWaitsWhileHeldAndGoesOnWhereItWas) {
    auto& t = timeline();
    auto eyes = newRect(nullptr, 0, 0, 1, 1);
    auto other = newRect(nullptr, 0, 0, 1, 1);
    t.to(eyes, {.time = 1000, .x = 100, .ambient = true});
    t.to(other, {.time = 1000, .x = 100});
    int sniffs = 0, paused = 0;
    t.timer({.delay = 500, .count = 1, .onFire = [&](int) { ++sniffs; }, .ambient = true});
    const TimerId ownerPaused =
        t.timer({.delay = 300, .count = 1, .onFire = [&](int) { ++paused; }, .ambient = true});
    t.pauseTimer(ownerPaused);
    t.advance(250);
    EXPECT_DOUBLE_EQ(eyes->x, 25);

    // Two conditions can hold ambient motion, a covered screen and a hidden window. Either is
    // enough, and motion goes on when both are off.
    setAmbientCovered(true);
    int lateFirings = 0;
    t.timer({.delay = 100, .count = 1, .onFire = [&](int) { ++lateFirings; }, .ambient = true});
    t.advance(2000);
    EXPECT_DOUBLE_EQ(eyes->x, 25) << "held where it was";
    EXPECT_DOUBLE_EQ(other->x, 100) << "what is not ambient goes on";
    EXPECT_EQ(sniffs, 0);
    EXPECT_EQ(lateFirings, 0) << "started while held, held too";
    EXPECT_FALSE(t.idleFor()) << "nothing held wakes the loop";

    // Set before the cover is lifted, so that the hold passes from one cause to the other without
    // a gap.
    setWindowHidden(true);
    setAmbientCovered(false);
    t.advance(500);
    EXPECT_DOUBLE_EQ(eyes->x, 25) << "a hidden window holds it as well";

    setWindowHidden(false);
    // The sniff timer had used 250 of its 500 ms before the hold, so it fires exactly at the end
    // of this step; the late timer needs its full 100 ms.
    t.advance(250);
    EXPECT_DOUBLE_EQ(eyes->x, 50) << "on from where it was, the held stretch not counted";
    EXPECT_EQ(sniffs, 1);
    EXPECT_EQ(lateFirings, 1);
    EXPECT_EQ(paused, 0) << "its owner paused it: it stays paused";
    t.resumeTimer(ownerPaused);
    // It was paused before any time had passed, so the whole 300 ms are still to run.
    t.advance(300);
    EXPECT_EQ(paused, 1);
}

}  // namespace

namespace {

// The clock's idle time, by which the window's loop sleeps until something is due.
TEST(Timeline, IdleForTellsHowLongNothingHappens) {
    engine::resetCoreForTests();
    auto& t = engine::timeline();
    // An empty result means there is nothing to wait for, which differs from 0, where something is
    // due now.
    EXPECT_FALSE(t.idleFor()) << "nothing scheduled: sleep until an event";
    auto id = t.after(300, [] {});
    EXPECT_DOUBLE_EQ(*t.idleFor(), 300);
    t.advance(100);
    EXPECT_DOUBLE_EQ(*t.idleFor(), 200);
    t.pauseTimer(id);
    EXPECT_FALSE(t.idleFor()) << "a paused timer wakes nobody";
    t.resumeTimer(id);

    t.advance(200);
    EXPECT_FALSE(t.idleFor()) << "the timer has fired";

    t.after(1000, [] {});
    auto node = engine::newRect(nullptr, 0, 0, 1, 1);
    // The clock is at 300 here, so this tween starts at 350 and ends at 850, while the timer above
    // is due at 1300.
    t.to(node, {.time = 500, .delay = 50, .x = 10});
    ASSERT_TRUE(t.idleFor());
    EXPECT_DOUBLE_EQ(*t.idleFor(), 50) << "a delayed tween is due when it starts";
    t.advance(60);
    EXPECT_DOUBLE_EQ(*t.idleFor(), 0) << "a moving tween needs every frame";
    t.advance(500);
    ASSERT_TRUE(t.idleFor());
    // The clock is at 860 now, and 1300 - 860 = 440.
    EXPECT_DOUBLE_EQ(*t.idleFor(), 440) << "the tween has ended; the timer is next";
    // The timer is still pending and there is no fixture to clear it, so the shared core is reset
    // by hand for the tests that follow.
    engine::resetCoreForTests();
}

}  // namespace
