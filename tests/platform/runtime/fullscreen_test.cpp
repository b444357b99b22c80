// F11 on a bare X server, with no window manager to place or resize the window (a kiosk): the
// whole screen either comes with the picture laid out over it, or is refused and the window stays;
// a second F11 gives the window back where and as large as it was. Run through the real loop on a
// private Xvfb server.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/app.h"
#include "platform/core_testing.h"
#include "platform/system.h"
#include "platform/timeline.h"

extern char** environ;

// The X client libraries (and the bus library under them) keep allocations for the life of the
// process; they are theirs, so this program runs without the leak check.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {

// An Xvfb of its own for the test, on the display number it picks itself; gone with the object.
class BareXServer {
public:
    BareXServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string fd = std::to_string(fds[1]), size = "1280x1024x24";
        const char* argv[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen", "0",
                              size.c_str(), "-nolisten",  "tcp",      nullptr};
        const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            pid_ = 0;
            close(fds[0]);
            return;
        }
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~BareXServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    BareXServer(const BareXServer&) = delete;
    BareXServer& operator=(const BareXServer&) = delete;
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

// Sets an environment variable for the test's span and puts the old value back.
class EnvFor {
public:
    EnvFor(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvFor() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvFor(const EnvFor&) = delete;
    EnvFor& operator=(const EnvFor&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

void pressF11() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&e);
    }
}

struct WindowShot {
    int x = 0, y = 0, w = 0, h = 0;  // the window's place and size
    int pw = 0, ph = 0;              // the renderer's output size
    bool full = false;
    engine::Rect area{};
};

WindowShot shoot(engine::App& app) {
    WindowShot s;
    SDL_Window* w = app.window();
    if (!w) return s;
    SDL_GetWindowPosition(w, &s.x, &s.y);
    SDL_GetWindowSize(w, &s.w, &s.h);
    SDL_GetRendererOutputSize(SDL_GetRenderer(w), &s.pw, &s.ph);
    s.full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    s.area = app.drawArea();
    return s;
}

// The picture keeps the game's shape, fills the output one way and is centred the other.
void expectLaidOutOver(const WindowShot& s, double aspect) {
    ASSERT_GT(s.area.width, 0);
    EXPECT_NEAR(s.area.width / s.area.height, aspect, 0.01);
    EXPECT_TRUE(std::abs(s.area.width - s.pw) <= 1 || std::abs(s.area.height - s.ph) <= 1)
        << s.area.width << "x" << s.area.height << " in " << s.pw << "x" << s.ph;
    EXPECT_NEAR(2 * s.area.x + s.area.width, s.pw, 1);
    EXPECT_NEAR(2 * s.area.y + s.area.height, s.ph, 1);
}

TEST(Fullscreen, OnABareXServerItFillsTheScreenOrIsRefusedAndASecondPressRestoresTheWindow) {
    BareXServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    EnvFor display("DISPLAY", server.display());
    EnvFor driver("SDL_VIDEODRIVER", "x11");
    engine::resetCoreForTests();
    auto& app = engine::app();
    engine::AppOptions options;
    options.screenWidth = 320;
    options.screenHeight = 480;
    WindowShot before, full, after;
    auto& t = engine::timeline();
    const int status = app.run(options, [&] {
        SDL_SetWindowPosition(app.window(), 100, 60);
        t.after(400, [&] {
            before = shoot(app);
            pressF11();
        });
        t.after(1400, [&] {
            full = shoot(app);
            pressF11();
        });
        t.after(2400, [&] {
            after = shoot(app);
            engine::sys().requestExit();
        });
    });
    app.shutdown();
    engine::resetCoreForTests();
    ASSERT_EQ(status, 0);

    const double aspect = 320.0 / 480.0;
    EXPECT_EQ(before.w, 320);
    expectLaidOutOver(before, aspect);
    if (full.full) {
        EXPECT_EQ(full.pw, 1280);
        EXPECT_EQ(full.ph, 1024);
        expectLaidOutOver(full, aspect);
    } else {
        // Refused: nothing moved.
        EXPECT_EQ(std::make_pair(full.w, full.h), std::make_pair(before.w, before.h));
    }
    EXPECT_FALSE(after.full);
    EXPECT_EQ(std::make_pair(after.x, after.y), std::make_pair(before.x, before.y));
    EXPECT_EQ(std::make_pair(after.w, after.h), std::make_pair(before.w, before.h));
    expectLaidOutOver(after, aspect);
}

}  // namespace
