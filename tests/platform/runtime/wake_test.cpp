// The window's loop sleeps while the screen is still: it wakes for the timers that are due, for
// events someone needs and for work other threads leave, and for nothing else. Events nobody
// needs are read without a step. Run through the real loop on SDL's dummy video driver, on real
// time.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "fixtures.h"
#include "platform/app.h"
#include "platform/core_testing.h"
#include "platform/display.h"
#include "platform/gameThread.h"
#include "platform/render.h"
#include "platform/system.h"
#include "platform/timeline.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void push(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_WINDOWEVENT) e.window.event = windowEvent;
    SDL_PushEvent(&e);
}

// Whether a cause names a timer or tween made at `line` of this file.
bool madeAt(const std::string& cause, int line) {
    return cause.find("wake_test.cpp:" + std::to_string(line)) != std::string::npos;
}

class Wake : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetCoreForTests();
        options.screenWidth = 320;
        options.screenHeight = 480;
        app().traceWakes(true);
    }
    void TearDown() override {
        app().traceWakes(false);
        app().shutdown();
        engine::resetCoreForTests();
    }
    static engine::App& app() { return engine::app(); }
    engine::AppOptions options;
};

TEST_F(Wake, AStillScreenWakesOnlyForItsTimerAnEventItNeedsAndAnotherThreadsWork) {
    auto& t = engine::timeline();
    auto start = Clock::now();
    double firedAtClock = -1, firedAtReal = -1, taskAtReal = -1;
    std::uint64_t stepsBeforeTimer = 0;
    std::atomic<bool> stop{false};
    int timerLine = 0, exitLine = 0;
    std::thread outside;
    const int status = app().run(options, [&] {
        start = Clock::now();  // the app clock starts with the loop
        engine::newRect(&engine::stage(), 10, 10, 40, 40);
        // clang-format off
        timerLine = __LINE__; t.after(3000, [&] {
            firedAtClock = t.now();
            firedAtReal = msSince(start);
            stepsBeforeTimer = app().loopSteps();
        });
        exitLine = __LINE__; t.after(3500, [] { engine::sys().requestExit(); });
        // clang-format on
        // What the desktop sends an untouched window: the pointer passing over it, the window
        // dragged about, typed text; then an SDK answering on a thread of its own.
        outside = std::thread([&] {
            auto at = [&](double ms) {
                while (!stop && msSince(start) < ms)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            };
            at(400);
            for (int i = 0; i < 20; ++i) push(SDL_MOUSEMOTION);
            at(700);
            push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MOVED);
            push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_ENTER);
            push(SDL_TEXTINPUT);
            at(1000);
            engine::postToGameThread([&] { taskAtReal = msSince(start); });
        });
    });
    stop = true;
    outside.join();
    ASSERT_EQ(status, 0);

    EXPECT_EQ(app().framesPresented(), 1u) << "nothing changed after the first frame";
    EXPECT_GE(firedAtClock, 3000);
    EXPECT_GE(firedAtReal, 2990) << "a timer never fires early";
    EXPECT_LT(firedAtReal, 3500) << "nor long after it is due";
    EXPECT_GE(taskAtReal, 1000);
    EXPECT_LT(taskAtReal, 2000) << "work from another thread wakes the loop instead of waiting for the timer";

    std::uint64_t steps = 0;
    const auto& causes = app().wakeCauses();
    auto count = [&](const std::string& cause) -> std::uint64_t {
        const auto it = causes.find(cause);
        return it == causes.end() ? 0u : it->second;
    };
    // Every event nobody needs is read and slept through.
    EXPECT_EQ(count("ignored event SDL_MOUSEMOTION"), 20u);
    EXPECT_EQ(count("ignored event SDL_WINDOWEVENT " + std::to_string(SDL_WINDOWEVENT_MOVED)), 1u);
    EXPECT_EQ(count("ignored event SDL_WINDOWEVENT " + std::to_string(SDL_WINDOWEVENT_ENTER)), 1u);
    EXPECT_EQ(count("ignored event SDL_TEXTINPUT"), 1u);
    for (const auto& [cause, n] : causes) {
        if (cause.rfind("ignored ", 0) == 0) continue;
        steps += n;
        const bool expected = cause == "start" || cause == "wake: another thread" ||
                              madeAt(cause, timerLine) || madeAt(cause, exitLine);
        EXPECT_TRUE(expected) << "an unexpected wake: " << cause << " (" << n << ")";
    }
    EXPECT_EQ(steps, app().loopSteps());
    // The start, the other thread's work, the two timers; a sleep may end a hair before a timer
    // is due, which costs one step more each.
    EXPECT_GE(app().loopSteps(), 4u);
    EXPECT_LE(app().loopSteps(), 6u);
    EXPECT_LE(stepsBeforeTimer, 4u);
}

TEST_F(Wake, ATweenStillRunsFrameByFrameAndAHeldButtonFollowsThePointer) {
    auto& t = engine::timeline();
    std::shared_ptr<engine::RectShape> box;
    std::vector<double> seen;  // the box's place at each step of the tween
    int moves = 0, tweenLine = 0;
    std::uint64_t stepsAtTween = 0, stepsAfterTween = 0;
    const int status = app().run(options, [&] {
        box = engine::newRect(&engine::stage(), 10, 10, 40, 40);
        box->onTouch = [&](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Moved) ++moves;
            return true;
        };
        t.after(200, [&] {
            stepsAtTween = app().loopSteps();
            // clang-format off
            tweenLine = __LINE__; t.to(box, {.time = 300, .x = 200, .onComplete = [&] {
                stepsAfterTween = app().loopSteps();
            }});
            // clang-format on
        });
        // Frame by frame while it runs: every step the loop takes sees the box somewhere new.
        t.timer({.delay = 1000.0 / 60, .count = 40, .onFire = [&](int) { seen.push_back(box->x); }});
        t.after(800, [] {
            SDL_Event down{};
            down.type = SDL_MOUSEBUTTONDOWN;
            down.button.button = SDL_BUTTON_LEFT;
            down.button.x = 200, down.button.y = 10;  // on the box, where the tween left it
            SDL_PushEvent(&down);
        });
        t.after(900, [] {
            SDL_Event motion{};
            motion.type = SDL_MOUSEMOTION;
            motion.motion.x = 205, motion.motion.y = 12;
            SDL_PushEvent(&motion);
        });
        t.after(1000, [] {
            SDL_Event up{};
            up.type = SDL_MOUSEBUTTONUP;
            up.button.button = SDL_BUTTON_LEFT;
            up.button.x = 205, up.button.y = 12;
            SDL_PushEvent(&up);
        });
        t.after(1200, [] { engine::sys().requestExit(); });
    });
    ASSERT_EQ(status, 0);
    EXPECT_EQ(box->x, 200);
    EXPECT_GE(stepsAfterTween - stepsAtTween, 10u) << "a 300 ms tween steps at the frame rate";
    std::uint64_t tweenFrames = 0;
    for (const auto& [cause, n] : app().wakeCauses())
        if (cause.rfind("frame: tween", 0) == 0 && madeAt(cause, tweenLine)) tweenFrames += n;
    EXPECT_GE(tweenFrames, 10u) << "the tween's frames are named after it";
    EXPECT_EQ(moves, 1) << "the pointer moving with the button held is a finger moving";
}

// Pictures decoded ahead for the next screen become textures while the screen rests, without a
// frame: the loop looks in on the workers each frame while they decode, then sleeps again.
TEST_F(Wake, PicturesDecodedAheadAreUploadedWhileTheScreenRests) {
    fixtures::TempDir dir;
    const std::vector<std::string> files = {dir.file("a.png"), dir.file("b.png"), dir.file("c.png")};
    for (const auto& f : files)
        fixtures::writePng(f, 256, 256, [](int x, int y) { return (x ^ y) * 0x01010100u | 0xFFu; });
    bool held = false;
    std::uint64_t framesThen = 0, stepsThen = 0;
    const int status = app().run(options, [&] {
        engine::newRect(&engine::stage(), 10, 10, 40, 40);
        // Asked for once the first frame is up, as a resting screen asks for the next one's.
        engine::timeline().after(100, [&] {
            for (const auto& f : files) app().decodeAhead(f);
        });
        engine::timeline().after(1000, [&] {
            held = true;
            for (const auto& f : files) held = held && app().renderer()->holdsImage(f);
            framesThen = app().framesPresented();
            stepsThen = app().loopSteps();
        });
        engine::timeline().after(2000, [] { engine::sys().requestExit(); });
    });
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(held) << "uploaded with no frame drawing them";
    EXPECT_EQ(framesThen, 1u) << "uploading presents nothing";
    const auto it = app().wakeCauses().find("uploading decoded pictures");
    EXPECT_NE(it, app().wakeCauses().end());
    EXPECT_LE(app().loopSteps() - stepsThen, 3u)
        << "with everything uploaded the loop sleeps until its timer";
}

TEST(WakeEvents, OnlyEventsNobodyActsOnAreIgnored) {
    // A step for everything the loop acts on, none for what it has no use for.
    struct Case {
        Uint32 type;
        Uint8 windowEvent;
        bool needsStep;
    };
    const Case cases[] = {
        {SDL_MOUSEMOTION, 0, false},
        {SDL_TEXTINPUT, 0, false},
        {SDL_AUDIODEVICEADDED, 0, false},
        {SDL_JOYDEVICEADDED, 0, false},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MOVED, false},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_ENTER, false},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true},
        {SDL_KEYDOWN, 0, true},
        {SDL_MOUSEBUTTONDOWN, 0, true},
        {SDL_MOUSEWHEEL, 0, true},
        {SDL_FINGERDOWN, 0, true},
        {SDL_QUIT, 0, true},
        {SDL_APP_WILLENTERBACKGROUND, 0, true},
    };
    engine::resetCoreForTests();
    engine::App& app = engine::app();
    engine::AppOptions o;
    o.screenWidth = 320;
    o.screenHeight = 480;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "event 0x" << std::hex << c.type << " " << int(c.windowEvent));
        app.traceWakes(true);
        // Ignored events before the push (a device the system announces at the start) do not count.
        auto ignored = [&] {
            std::uint64_t n = 0;
            for (const auto& [cause, count] : app.wakeCauses())
                if (cause.rfind("ignored ", 0) == 0) n += count;
            return n;
        };
        std::uint64_t before = 0;
        const int status = app.run(o, [&] {
            engine::timeline().after(100, [&] {
                before = ignored();
                push(c.type, c.windowEvent);
            });
            // The loop sleeps until the exit timer unless the event wakes it first.
            engine::timeline().after(400, [] { engine::sys().requestExit(); });
        });
        EXPECT_EQ(status, 0);
        if (c.type == SDL_QUIT) continue;  // it ends the run at once
        EXPECT_EQ(ignored() - before, c.needsStep ? 0u : 1u);
        app.shutdown();
        engine::resetCoreForTests();
    }
    app.traceWakes(false);
}

}  // namespace
