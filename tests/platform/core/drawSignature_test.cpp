// The fingerprint of what the tree shows, by which the window draws only frames that changed, and
// the clock's idle time, by which it sleeps until something is due.
#include <gtest/gtest.h>

#include "platform/core_testing.h"
#include "platform/display.h"
#include "platform/timeline.h"

namespace {

// One base fingerprint serves all cases, so each undo must restore the tree exactly. Coming back
// to the base also shows that the value depends on what is drawn now, not on how many edits were
// made.
TEST(DrawSignature, ChangesExactlyWhenWhatIsShownChanges) {
    auto root = engine::newGroup();
    auto box = engine::newRect(root.get(), 10, 10, 20, 20);
    auto label = engine::newText(root.get(), {.text = "один", .fontSize = 12});
    auto hidden = engine::newGroup(root.get());
    hidden->visible = false;
    auto inside = engine::newRect(hidden.get(), 0, 0, 5, 5);
    const auto base = engine::drawSignature(*root);
    EXPECT_EQ(engine::drawSignature(*root), base) << "an untouched tree keeps its fingerprint";

    struct Case {
        const char* what;
        // The lambdas hold references to the nodes above, so they need std::function and must run
        // while those nodes exist.
        std::function<void()> change, undo;
        bool shows;
    } cases[] = {
        {"moved", [&] { box->x = 11; }, [&] { box->x = 10; }, true},
        {"faded", [&] { box->alpha = 0.5; }, [&] { box->alpha = 1; }, true},
        {"recoloured", [&] { box->fill.g = 0.2; }, [&] { box->fill.g = 1; }, true},
        {"new text", [&] { label->setText("два"); }, [&] { label->setText("один"); }, true},
        {"node added", [&] { engine::newRect(root.get(), 0, 0, 1, 1); },
         [&] { root->childAt(root->numChildren() - 1)->removeSelf(); }, true},
        {"shown", [&] { hidden->visible = true; }, [&] { hidden->visible = false; }, true},
        {"moved while hidden", [&] { inside->x = 3; }, [&] { inside->x = 0; }, false},
        {"a touch handler", [&] { box->onTouch = [](const engine::TouchEvent&) { return true; }; },
         [&] { box->onTouch = nullptr; }, false},
    };
    for (auto& c : cases) {
        c.change();
        EXPECT_EQ(engine::drawSignature(*root) != base, c.shows) << c.what;
        c.undo();
        EXPECT_EQ(engine::drawSignature(*root), base) << c.what << ", undone";
    }
}

TEST(Timeline, IdleForTellsHowLongNothingHappens) {
    // This test does not use the core fixture, so it clears the shared timeline itself, here and
    // at the end, where a timer is still pending.
    engine::resetCoreForTests();
    auto& t = engine::timeline();
    EXPECT_FALSE(t.idleFor()) << "nothing scheduled: sleep until an event";
    auto id = t.after(300, [] {});
    EXPECT_DOUBLE_EQ(*t.idleFor(), 300);
    t.advance(100);
    EXPECT_DOUBLE_EQ(*t.idleFor(), 200);
    t.pauseTimer(id);
    EXPECT_FALSE(t.idleFor()) << "a paused timer wakes nobody";
    // Resuming keeps the 200 ms that were left, so the next advance lands exactly on the due time,
    // which is enough to fire the timer.
    t.resumeTimer(id);

    t.advance(200);
    EXPECT_FALSE(t.idleFor()) << "the timer has fired";

    // It is now 300, so this timer is due at 1300, while the tween below runs from 350 to 850. At
    // 360 the tween is moving; at 860 it is over and 1300 - 860 leaves 440.
    t.after(1000, [] {});
    auto node = engine::newRect(nullptr, 0, 0, 1, 1);
    t.to(node, {.time = 500, .delay = 50, .x = 10});
    ASSERT_TRUE(t.idleFor());
    EXPECT_DOUBLE_EQ(*t.idleFor(), 50) << "a delayed tween is due when it starts";
    t.advance(60);
    EXPECT_DOUBLE_EQ(*t.idleFor(), 0) << "a moving tween needs every frame";
    t.advance(500);
    ASSERT_TRUE(t.idleFor());
    EXPECT_DOUBLE_EQ(*t.idleFor(), 440) << "the tween has ended; the timer is next";
    engine::resetCoreForTests();
}

}  // namespace
