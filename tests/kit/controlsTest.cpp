// The shared touch model of the three controls, driven through the engine's touch router.

#include <gtest/gtest.h>

#include "kitFixture.h"
#include "platform/core_testing.h"
#include "platform/input.h"
#include "platform/timeline.h"
#include "scripts/buttons/switch/switch.h"
#include "scripts/buttons/twoFrame/button.h"
#include "scripts/core/atlases.h"
#include "scripts/kit/buttonStateGetter.h"
#include "scripts/kit/oneFrameButton.h"

using namespace zorvel;
using engine::TouchPhase;

namespace {
// Drives the one-frame button, the two-frame button and the switch with scripted finger paths and
// checks which callbacks run, what the control shows and who holds the touch focus. A test builds
// a control whose callbacks count into a Calls, puts it on the stage, enables it, and sends Steps
// through the engine's touch router while the timeline advances by hand. Controls start disabled,
// so a path sent before setEnabled(true) reaches none of them. The last test wraps each kind of
// control in the same set of handles and runs one table of paths over them all.
struct Calls {
    int began = 0;
    int ended = 0;
};

// One finger's path: phases at content points, 10 ms apart.
struct Step {
    TouchPhase phase;
    engine::Point at;
};

class Controls : public ::testing::Test {
protected:
    void SetUp() override { engine::resetCoreForTests(); }
    void TearDown() override { engine::resetCoreForTests(); }

    // The clock moves on 10 ms after every step, so a tap of two steps takes 20 ms. Animations may
    // still be running when this returns, which is why tests advance the timeline further before
    // they read a scale.
    void touch(const std::vector<Step>& steps, int finger = 0) {
        for (const auto& s : steps) {
            engine::touches().dispatch(s.phase, finger, s.at, engine::timeline().now());
            engine::timeline().advance(10);
        }
    }
    // A control's group placed at (160, 240) on the stage: the 100 x 40 hit rectangle spans
    // x 110..210 and y 220..260.
    void place(const engine::GroupPtr& g) {
        g->x = 160;
        g->y = 240;
        engine::stage().insert(g);
    }
    // The callbacks hold `calls` by reference, so it has to outlive the button made from these
    // options. Tests declare it first for that reason.
    oneFrameButton::Options oneFrameOptions(Calls& calls) {
        oneFrameButton::Options o;
        o.width = 100;
        o.height = 40;
        o.animation = "scaleUp";
        o.touchBeganFunc = [&calls] { ++calls.began; };
        o.touchEndedFunc = [&calls] { ++calls.ended; };
        return o;
    }
};

const engine::Point kInside{160, 240};
const engine::Point kOutside{300, 400};
// The centre at 160 plus half the width of 100, so the point lies exactly on the border of the hit
// rectangle.
const engine::Point kOnRightEdge{210, 240};
}  // namespace

// Leaving the rectangle ends the press for good: coming back before lifting does not revive it,
// and a finger that went down elsewhere cannot start one by sliding in.
TEST_F(Controls, OneFrameButtonReleaseCountsOnlyForAPressThatStaysInside) {
    struct Case {
        const char* what;
        std::vector<Step> path;
        int began, ended;
    };
    const std::vector<Case> cases = {
        {"tap", {{TouchPhase::Began, kInside}, {TouchPhase::Ended, kInside}}, 1, 1},
        {"slide inside",
         {{TouchPhase::Began, kInside}, {TouchPhase::Moved, {200, 255}}, {TouchPhase::Ended, {200, 255}}},
         1,
         1},
        {"slide off, lift outside",
         {{TouchPhase::Began, kInside}, {TouchPhase::Moved, kOutside}, {TouchPhase::Ended, kOutside}},
         1,
         0},
        {"slide off and back",
         {{TouchPhase::Began, kInside},
          {TouchPhase::Moved, kOutside},
          {TouchPhase::Moved, kInside},
          {TouchPhase::Ended, kInside}},
         1,
         0},
        {"an edge is outside",
         {{TouchPhase::Began, kInside}, {TouchPhase::Moved, kOnRightEdge}, {TouchPhase::Ended, kInside}},
         1,
         0},
        {"started elsewhere",
         {{TouchPhase::Began, kOutside}, {TouchPhase::Moved, kInside}, {TouchPhase::Ended, kInside}},
         0,
         0},
    };
    for (const auto& c : cases) {
        // Each case starts from a reset engine, so no node, focus or running animation is carried
        // over from the case before.
        engine::resetCoreForTests();
        Calls calls;
        oneFrameButton b(oneFrameOptions(calls));
        place(b.getImgGroup());
        b.setEnabled(true);
        touch(c.path);
        // Gives the return animation time to finish. Read straight after the lift, the scale could
        // still be on its way back to 1.
        engine::timeline().advance(200);
        EXPECT_EQ(calls.began, c.began) << c.what;
        EXPECT_EQ(calls.ended, c.ended) << c.what;
        EXPECT_DOUBLE_EQ(b.getImgGroup()->xScale, 1) << c.what << ": not back at its idle look";
        EXPECT_EQ(engine::touches().focus(0), nullptr) << c.what;
    }
}

TEST_F(Controls, OneFrameButtonSwellsWhilePressedAndHoldsTheFocus) {
    Calls calls;
    oneFrameButton b(oneFrameOptions(calls));
    place(b.getImgGroup());
    b.setEnabled(true);
    touch({{TouchPhase::Began, kInside}});
    engine::timeline().advance(200);
    EXPECT_NEAR(b.getImgGroup()->xScale, 1.1, 1e-9);
    // The focus belongs to the hit rectangle, not to the group that swells, so the tests compare
    // against hitRect().
    EXPECT_EQ(engine::touches().focus(0), b.hitRect().get());

    // The swollen group is larger than the hit rectangle, but the inside test uses the unscaled size.
    touch({{TouchPhase::Moved, {212, 240}}, {TouchPhase::Ended, {212, 240}}});
    // At scale 1.1 the picture spans x 105..215, so 212 is still on it, but the unscaled rectangle
    // ends at 210. The move therefore drops the press and the lift counts for nothing.
    EXPECT_EQ(calls.ended, 0);
}

// All three controls lie on the same spot, so one touch there would be taken by any of them that
// listened. The sums of zero cover them together.
TEST_F(Controls, DisabledComponentsIgnoreTouches) {
    Calls one, two, sw;
    oneFrameButton a(oneFrameOptions(one));
    place(a.getImgGroup());
    button b({.width = 100,
              .height = 40,
              .touchBeganFunc = [&] { ++two.began; },
              .touchEndedFunc = [&] { ++two.ended; }});
    place(b.getImgGroup());
    switchButton s({.width = 100,
                    .height = 40,
                    .touchBeganFunc = [&] { ++sw.began; },
                    .touchEndedFunc = [&] { ++sw.ended; }});
    place(s.getImgGroup());
    // Built disabled.
    touch({{TouchPhase::Began, kInside}, {TouchPhase::Ended, kInside}});
    EXPECT_EQ(one.began + two.began + sw.began + one.ended + two.ended + sw.ended, 0);

    // Switching on and off again is a separate path from never having been enabled: whatever
    // enabling set up has to be undone by disabling.
    a.setEnabled(true);
    b.setEnabled(true);
    s.setEnabled(true);
    a.setEnabled(false);
    b.setEnabled(false);
    s.setEnabled(false);
    touch({{TouchPhase::Began, kInside}, {TouchPhase::Ended, kInside}});
    EXPECT_EQ(one.began + two.began + sw.began + one.ended + two.ended + sw.ended, 0);
}

TEST_F(Controls, DisablingAOneFrameButtonMidPressReleasesTheFocus) {
    Calls calls;
    oneFrameButton b(oneFrameOptions(calls));
    place(b.getImgGroup());
    b.setEnabled(true);
    touch({{TouchPhase::Began, kInside}});
    ASSERT_EQ(engine::touches().focus(0), b.hitRect().get());
    b.setEnabled(false);
    EXPECT_EQ(engine::touches().focus(0), nullptr);
    // Enabled again while the same finger is still down: lifting it does not count as a tap.
    b.setEnabled(true);
    touch({{TouchPhase::Ended, kInside}});
    // Enabling does not bring the old press back. The control has to see its own Began first, and
    // this finger's came before the button was disabled.
    EXPECT_EQ(calls.ended, 0);
    engine::timeline().advance(200);
    EXPECT_DOUBLE_EQ(b.getImgGroup()->xScale, 1);
}

TEST_F(Controls, AScrollViewTakingTheFingerCancelsThePress) {
    engine::ScrollViewOptions so;
    so.width = 320;
    so.height = 480;
    // Leaves only sideways scrolling, the direction in which the finger moves below.
    so.vertical = false;
    auto view = engine::newScrollView(&engine::stage(), so);
    Calls calls;
    oneFrameButton b(oneFrameOptions(calls));
    b.getImgGroup()->x = 160;
    b.getImgGroup()->y = 240;
    // The button goes into the view's content instead of through place(), because the view can
    // only take over touches that land on its own content.
    view->content().insert(b.getImgGroup());
    b.setEnabled(true);

    // The finger moves 25 to the right and ends at x 185, still inside the button's 110..210. Only
    // the scroll view taking the finger can cancel this press, not the button's own inside test.
    touch({{TouchPhase::Began, kInside}, {TouchPhase::Moved, {185, 240}}, {TouchPhase::Ended, {185, 240}}});
    engine::timeline().advance(200);
    EXPECT_EQ(calls.began, 1);
    EXPECT_EQ(calls.ended, 0);
    EXPECT_DOUBLE_EQ(b.getImgGroup()->xScale, 1);
    // The next tap is a tap again.
    touch({{TouchPhase::Began, kInside}, {TouchPhase::Ended, kInside}});
    EXPECT_EQ(calls.ended, 1);
}

TEST_F(Controls, ComponentsConsumeTheirTouches) {
    int below = 0;
    // Inserted before the button and therefore beneath it, covering x 10..310 and y 90..390. A
    // touch the button let through would land here and be counted.
    auto under = engine::newRect(&engine::stage(), 160, 240, 300, 300);
    under->onTouch = [&](const engine::TouchEvent&) { return ++below, true; };
    Calls calls;
    oneFrameButton b(oneFrameOptions(calls));
    place(b.getImgGroup());
    b.setEnabled(true);
    touch({{TouchPhase::Began, kInside}, {TouchPhase::Ended, kInside}});
    EXPECT_EQ(calls.ended, 1);
    EXPECT_EQ(below, 0);
}

TEST_F(Controls, ACallbackMayDeleteItsButton) {
    Calls calls;
    // Counted before the button is placed, so that the same number afterwards shows that its group
    // has left the stage.
    size_t layers = engine::stage().numChildren();
    auto b = std::make_unique<oneFrameButton>(oneFrameOptions(calls));
    place(b->getImgGroup());
    b->setEnabled(true);
    // The callback frees the button that is calling it. A control must therefore not touch its own
    // members once the callback has returned, and here the reset comes last because the lambda's
    // own captures may go with the button.
    b->setTouchEndFunc([&] {
        ++calls.ended;
        b->deleteSelf();
        b.reset();
    });
    touch({{TouchPhase::Began, kInside}, {TouchPhase::Ended, kInside}});
    EXPECT_EQ(calls.ended, 1);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(engine::stage().numChildren(), layers);
}

TEST_F(Controls, LabelsAndReplacedCallbacks) {
    Calls calls;
    auto o = oneFrameOptions(calls);
    oneFrameButton bare(o);
    // Taken before setLabel, so an added text node would show up as a change in the count.
    size_t children = bare.getImgGroup()->numChildren();
    bare.setLabel("МЕНЮ");  // no label: nothing changes
    EXPECT_EQ(bare.getImgGroup()->numChildren(), children);
    EXPECT_EQ(engine::findByText(*bare.getImgGroup(), "МЕНЮ"), nullptr);

    o.label = oneFrameButton::Label{.label = "ИГРАТЬ", .fontSize = 20, .fontColor = colors().textColor};
    oneFrameButton labelled(o);
    labelled.setLabel("МЕНЮ");
    // findByText gives a general node, and the colour is only reachable through Text. The cast
    // yields null both for a missing node and for one of another type, so the assertion has to
    // come before `text` is used.
    auto* text = dynamic_cast<engine::Text*>(engine::findByText(*labelled.getImgGroup(), "МЕНЮ"));
    ASSERT_NE(text, nullptr);
    EXPECT_DOUBLE_EQ(text->color.g, 253.0 / 255);

    int replaced = 0;
    place(labelled.getImgGroup());
    labelled.setEnabled(true);
    // Replaces the callback given in the options instead of adding to it, so the tap counts in
    // `replaced` and `calls.ended` stays 0.
    labelled.setTouchEndFunc([&] { ++replaced; });
    touch({{TouchPhase::Began, kInside}, {TouchPhase::Ended, kInside}});
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(calls.ended, 0);
}

TEST_F(Controls, TwoFrameButtonShowsTheSecondPictureWhilePressed) {
    Calls calls;
    button b({.width = 100,
              .height = 40,
              .touchBeganFunc = [&] { ++calls.began; },
              .touchEndedFunc = [&] { ++calls.ended; }});
    place(b.getImgGroup());
    b.setEnabled(true);
    // In this control's group, child 1 is the idle picture and child 2 the pressed one.
    // makeControl relies on the same positions.
    auto idle = b.getImgGroup()->childAt(1);
    auto pressed = b.getImgGroup()->childAt(2);
    EXPECT_TRUE(idle->visible);
    EXPECT_FALSE(pressed->visible);

    touch({{TouchPhase::Began, kInside}});
    EXPECT_FALSE(idle->visible);
    EXPECT_TRUE(pressed->visible);
    touch({{TouchPhase::Moved, kOutside}});
    EXPECT_TRUE(idle->visible);
    // Sliding back in neither shows the pressed picture again nor makes the lift count, as with
    // the one-frame button.
    touch({{TouchPhase::Moved, kInside}, {TouchPhase::Ended, kInside}});
    EXPECT_EQ(calls.ended, 0);
    EXPECT_TRUE(idle->visible);
    EXPECT_FALSE(pressed->visible);

    touch({{TouchPhase::Began, kInside}, {TouchPhase::Ended, kInside}});
    EXPECT_EQ(calls.ended, 1);
    EXPECT_TRUE(idle->visible);
    EXPECT_EQ(engine::touches().focus(0), nullptr);
}

TEST_F(Controls, MusicSwitchTogglesAfterItsCallback) {
    auto dir = kit::buildFixtureTree("switch");
    kit::useResources(dir);
    auto sheet = loadAtlas("1536_2048", "menu_sprites");
    int idleFrame = *getFrameIndex(sheet->description(), "music_idle");
    int pressFrame = *getFrameIndex(sheet->description(), "music_press");

    std::vector<bool> firstShownInCallback;
    // The callback is part of the options and so exists before the switch does. It reaches the
    // switch through this pointer, which must be set before the first touch.
    switchButton* self = nullptr;
    auto frame = [&](const char* name) {
        return SpriteFrame{.ss = sheet, .name = name, .width = 40, .height = 40};
    };
    switchButton s(
        {.width = 100,
         .height = 40,
         .touchEndedFunc = [&] { firstShownInCallback.push_back(self->getImgGroup()->childAt(1)->visible); },
         .state = buttonStateGetter().getMusicButtonState(1),
         .frame1 = frame("music_idle"),
         .frame2 = frame("music_press")});
    self = &s;
    // The frame of the first visible picture, or 0 when none is visible. Children that are not
    // images, such as the hit rectangle, are passed over by the cast.
    auto shown = [&] {
        for (const auto& child : s.getImgGroup()->children())
            if (auto* img = dynamic_cast<engine::Image*>(child.get()); img && img->visible) return img->frame;
        return 0;
    };
    place(s.getImgGroup());
    s.setEnabled(true);
    EXPECT_EQ(shown(), idleFrame);

    touch({{TouchPhase::Began, kInside}, {TouchPhase::Ended, kInside}});
    EXPECT_EQ(shown(), pressFrame);
    touch({{TouchPhase::Began, kInside}, {TouchPhase::Moved, kOutside}, {TouchPhase::Ended, kOutside}});
    EXPECT_EQ(shown(), pressFrame);  // slid off: no toggle
    touch({{TouchPhase::Began, kInside}, {TouchPhase::Ended, kInside}});
    EXPECT_EQ(shown(), idleFrame);
    // The callback ran while the old picture was still the one shown.
    EXPECT_EQ(firstShownInCallback, (std::vector<bool>{true, false}));

    // Flag 0 maps to state 2, so the switch starts on its second picture without having been
    // touched.
    switchButton off({.width = 10,
                      .height = 10,
                      .state = buttonStateGetter().getSoundButtonState(0),
                      .frame1 = frame("music_idle"),
                      .frame2 = frame("music_press")});
    EXPECT_FALSE(off.getImgGroup()->childAt(1)->visible);
    EXPECT_TRUE(off.getImgGroup()->childAt(2)->visible);
    std::filesystem::remove_all(dir);
}

TEST(ButtonStateGetter, MapsFlagsToSwitchStates) {
    struct Case {
        int flag, state;
    };
    // A flag of 1 gives state 1, the first picture, and 0 gives state 2, the second. Any other
    // tested value gives 0, which is neither.
    for (const Case& c : {Case{1, 1}, Case{0, 2}, Case{2, 0}, Case{-1, 0}}) {
        EXPECT_EQ(buttonStateGetter().getSoundButtonState(c.flag), c.state) << c.flag;
        EXPECT_EQ(buttonStateGetter().getMusicButtonState(c.flag), c.state) << c.flag;
    }
}

namespace {

// One of the three controls behind the same handles, so one table drives them all.
struct AnyControl {
    // Still usable after `destroy`, because it returns its own copy of the group pointer. The
    // handles for the hit rectangle, enabling and deleteSelf go through the owned control and must
    // not be called once it is gone.
    std::function<engine::GroupPtr()> group;
    std::function<engine::NodePtr()> hitRect;
    std::function<void(bool)> setEnabled;
    std::function<void()> deleteSelf;
    // Frees the control object itself, whereas deleteSelf only tells it to take itself down. The
    // table test calls deleteSelf first, since that needs a living object.
    std::function<void()> destroy;
    std::function<bool()> looksPressed;  // the press feedback shows (the switch has none)
    std::function<int()> shownState;     // the switch's picture, 0 for the buttons
};

// The handles every control has, over one owned control that `destroy` deletes.
template <typename Control>
AnyControl handlesOf(std::unique_ptr<Control> built) {
    // std::function needs captures that can be copied, which a unique_ptr is not, so it sits
    // inside a shared_ptr. All handles share that one owner, and emptying it through `destroy`
    // empties it for every one of them.
    auto owned = std::make_shared<std::unique_ptr<Control>>(std::move(built));
    auto g = (*owned)->getImgGroup();
    return {.group = [g] { return g; },
            .hitRect = [owned] { return (*owned)->hitRect(); },
            .setEnabled = [owned](bool on) { (*owned)->setEnabled(on); },
            .deleteSelf = [owned] { (*owned)->deleteSelf(); },
            .destroy = [owned] { owned->reset(); },
            .looksPressed = [] { return false; },
            .shownState = [] { return 0; }};
}

// Any kind other than the two button names yields a switch, which is how "switch" in the table
// gets here. `calls` is held by reference and has to outlive the control.
AnyControl makeControl(const std::string& kind, Calls& calls) {
    auto began = [&calls] { ++calls.began; };
    auto ended = [&calls] { ++calls.ended; };
    if (kind == "oneFrameButton") {
        AnyControl c =
            handlesOf(std::make_unique<oneFrameButton>(oneFrameButton::Options{.width = 100,
                                                                               .height = 40,
                                                                               .touchBeganFunc = began,
                                                                               .touchEndedFunc = ended,
                                                                               .animation = "scaleUp"}));
        // 1.05 lies halfway between the idle scale of 1 and the swollen 1.1, so the answer is
        // clear once the animation has had time to run.
        c.looksPressed = [g = c.group()] { return g->xScale > 1.05; };
        return c;
    }
    if (kind == "button") {
        AnyControl c = handlesOf(std::make_unique<button>(
            button::Options{.width = 100, .height = 40, .touchBeganFunc = began, .touchEndedFunc = ended}));
        c.looksPressed = [pressedPicture = c.group()->childAt(2)] { return pressedPicture->visible; };
        return c;
    }
    AnyControl c = handlesOf(std::make_unique<switchButton>(
        switchButton::Options{.width = 100, .height = 40, .touchBeganFunc = began, .touchEndedFunc = ended}));
    // Gives 1 when only the first picture shows, 2 whenever the second does, and -1 when neither
    // is visible. It is never 0, the value that marks a button.
    c.shownState = [first = c.group()->childAt(1), second = c.group()->childAt(2)] {
        return first->visible && !second->visible ? 1 : second->visible ? 2 : -1;
    };
    return c;
}

}  // namespace

// Runs each path in four stages: finger 0 goes down, a second finger may join, the control may be
// disabled or deleted, and finger 0 finishes its path. Expectations are the same for all three
// kinds, except for the press look, which the switch lacks, and the picture, which only the switch
// turns over.
TEST_F(Controls, EveryControlFollowsTheSamePressModel) {
    enum class Then { Nothing, Disable, Delete };
    struct Case {
        const char* what;
        std::vector<Step> first;   // finger 0, before anything else happens
        std::vector<Step> second;  // finger 1, while finger 0 is down
        Then then;
        std::vector<Step> rest;  // finger 0 again
        int began, ended;
        bool heldAfterFirst;  // the control holds finger 0's focus once `first` has run
    };
    const std::vector<Case> cases = {
        {"press", {{TouchPhase::Began, kInside}}, {}, Then::Nothing, {}, 1, 0, true},
        {"release inside",
         {{TouchPhase::Began, kInside}},
         {},
         Then::Nothing,
         {{TouchPhase::Moved, {200, 255}}, {TouchPhase::Ended, {200, 255}}},
         1,
         1,
         true},
        {"release outside",
         {{TouchPhase::Began, kInside}},
         {},
         Then::Nothing,
         {{TouchPhase::Moved, kOutside}, {TouchPhase::Moved, kInside}, {TouchPhase::Ended, kInside}},
         1,
         0,
         true},
        {"started elsewhere",
         {{TouchPhase::Began, kOutside}},
         {},
         Then::Nothing,
         {{TouchPhase::Moved, kInside}, {TouchPhase::Ended, kInside}},
         0,
         0,
         false},
        {"second finger",
         {{TouchPhase::Began, kInside}},
         {{TouchPhase::Began, kInside}, {TouchPhase::Ended, kInside}},
         Then::Nothing,
         {{TouchPhase::Ended, kInside}},
         1,
         1,
         true},
        {"disabled mid-press",
         {{TouchPhase::Began, kInside}},
         {},
         Then::Disable,
         {{TouchPhase::Ended, kInside}},
         1,
         0,
         true},
        {"deleted mid-press",
         {{TouchPhase::Began, kInside}},
         {},
         Then::Delete,
         {{TouchPhase::Moved, {200, 255}}, {TouchPhase::Ended, kInside}},
         1,
         0,
         true},
    };
    for (const char* kind : {"oneFrameButton", "button", "switch"}) {
        for (const auto& c : cases) {
            engine::resetCoreForTests();
            const std::string what = std::string(kind) + ", " + c.what;
            Calls calls;
            AnyControl control = makeControl(kind, calls);
            place(control.group());
            control.setEnabled(true);
            // Remembered so that the end of the case can tell a toggle from no change. It is 0 for
            // both buttons.
            const int stateBefore = control.shownState();
            const bool hasFeedback = std::string(kind) != "switch";

            touch(c.first, 0);
            // Long enough for the swelling to pass the 1.05 that counts as pressed.
            engine::timeline().advance(200);
            // Checks both directions: when the finger went down elsewhere the control must not
            // hold the focus, and otherwise it must.
            EXPECT_EQ(engine::touches().focus(0) == control.hitRect().get(), c.heldAfterFirst) << what;
            EXPECT_EQ(control.looksPressed(), c.heldAfterFirst && hasFeedback) << what;
            // In the "second finger" case this is a whole tap on a control already held by finger
            // 0. It adds nothing to the counts, and finger 0's own lift still completes the tap.
            touch(c.second, 1);
            EXPECT_EQ(engine::touches().focus(1), nullptr) << what << ": the second finger took the control";
            if (c.then == Then::Disable) control.setEnabled(false);
            if (c.then == Then::Delete) {
                // After these two calls the control no longer exists. The checks that follow look
                // only at the engine's focus and at `calls` unless `deleted` is false.
                control.deleteSelf();
                control.destroy();
            }
            const bool deleted = c.then == Then::Delete;
            engine::timeline().advance(200);
            if (c.then != Then::Nothing) {
                EXPECT_EQ(engine::touches().focus(0), nullptr) << what << ": the press kept the focus";
                if (!deleted) {
                    EXPECT_FALSE(control.looksPressed()) << what;
                }
            }
            // For a deleted control these steps still go through the router at the old position.
            // They must neither reach a callback nor bring back a focus.
            touch(c.rest, 0);
            engine::timeline().advance(200);

            EXPECT_EQ(calls.began, c.began) << what;
            EXPECT_EQ(calls.ended, c.ended) << what;
            // With no further steps the finger is still down and may rightly hold the focus, so
            // there is nothing to check.
            if (!c.rest.empty()) {
                EXPECT_EQ(engine::touches().focus(0), nullptr) << what;
            }
            if (!deleted) {
                // True only for the plain "press" case: no further steps, nothing done to the
                // control, and the press accepted at the start. In the other cases the pressed
                // look must be gone by now.
                const bool stillDown = c.rest.empty() && c.then == Then::Nothing && c.heldAfterFirst;
                EXPECT_EQ(control.looksPressed(), stillDown && hasFeedback) << what;
                // Only a completed tap turns a switch over.
                if (stateBefore != 0) {
                    // With the pictures numbered 1 and 2, subtracting from 3 gives the other one:
                    // 3 - 1 = 2 and 3 - 2 = 1.
                    EXPECT_EQ(control.shownState(), c.ended == 1 ? 3 - stateBefore : stateBefore) << what;
                }
            }
        }
    }
}
