// The window's loop presents a frame only when what it shows changed; a still screen, or a finger
// held still, costs no drawing. Run through the real loop on SDL's dummy video
// driver (no screen: the loop draws offscreen), on real time.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/core_testing.h"
#include "platform/display.h"
#include "platform/system.h"
#include "platform/timeline.h"

namespace {

TEST(Redraw, AStillScreenDrawsOnceAndEachChangeDrawsAgain) {
    engine::resetCoreForTests();
    engine::App& app = engine::app();
    engine::AppOptions o;
    o.screenWidth = 320;
    o.screenHeight = 480;
    std::vector<std::uint64_t> at;  // frames presented at each checkpoint
    std::shared_ptr<engine::RectShape> box;
    auto checkpoint = [&] { at.push_back(app.framesPresented()); };
    auto& t = engine::timeline();
    const int status = app.run(o, [&] {
        box = engine::newRect(&engine::stage(), 10, 10, 40, 40);
        t.after(300, [&] {
            checkpoint();  // 0: a still screen since the start
            box->x = 20;   // one property changes
        });
        t.after(450, [&] {
            checkpoint();  // 1
            t.to(box, {.time = 300, .x = 200});
        });
        t.after(800, [&] {
            checkpoint();  // 2: the tween has run
            SDL_Event down{};
            down.type = SDL_MOUSEBUTTONDOWN;
            down.button.button = SDL_BUTTON_LEFT;
            down.button.x = 5, down.button.y = 5;
            SDL_PushEvent(&down);
        });
        t.after(1100, [&] {
            checkpoint();  // 3: a finger held still for 300 ms
            SDL_Event up{};
            up.type = SDL_MOUSEBUTTONUP;
            up.button.button = SDL_BUTTON_LEFT;
            up.button.x = 5, up.button.y = 5;
            SDL_PushEvent(&up);
        });
        t.after(1500, [&] {
            checkpoint();  // 4: still again
            engine::sys().requestExit();
        });
    });
    ASSERT_EQ(status, 0);
    ASSERT_EQ(at.size(), 5u);
    EXPECT_EQ(at[0], 1u) << "the first frame, then nothing for 300 ms";
    EXPECT_EQ(at[1], 2u) << "one change, one frame";
    EXPECT_GE(at[2] - at[1], 5u) << "a 300 ms tween draws frame after frame";
    EXPECT_LE(at[3] - at[2], 1u) << "a finger held still changes nothing and draws nothing";
    EXPECT_LE(at[4] - at[3], 2u) << "after the finger lifts, nothing more";
    app.shutdown();
    engine::resetCoreForTests();
}

}  // namespace
