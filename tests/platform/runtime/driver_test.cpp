// The headless driver and the app's events and keys, in-process, plus the game binary's exit
// status on bad input.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "fixtures.h"
#include "platform/app.h"
#include "platform/core_testing.h"
#include "platform/scenes.h"

namespace {

// Records what happens to it; its view holds a button named after the scene.
struct Recorder {
    // Both scenes of the fixture write here, so the order of the lines shows which scene got an
    // input and when.
    std::vector<std::string> log;
    // Overwritten by each scene created, so it holds the parameters of the latest one.
    engine::Params params;
};

// A scene with one node for each outcome of a tap command: touchable by name, touchable by text,
// hidden, and visible but without a touch handler. It keeps a reference to the Recorder, which
// must outlive it.
class ButtonScene : public engine::Scene {
public:
    ButtonScene(Recorder& r, std::string name) : r_(r), name_(std::move(name)) {}
    void create(engine::Group& view, const engine::Params& params) override {
        r_.params = params;
        auto b = engine::newRect(&view, 100, 100, 40, 40);
        b->name = name_ + "Btn";
        b->onTouch = [this](const engine::TouchEvent& e) {
            // A tap runs through more than one phase; logging only the last gives one line per
            // tap. Every phase returns true, so the touch counts as handled from its start.
            if (e.phase == engine::TouchPhase::Ended) r_.log.push_back(name_ + " tapped");
            return true;
        };
        auto hidden = engine::newRect(&view, 200, 200, 40, 40);
        hidden->name = "hiddenBtn";
        hidden->visible = false;
        // The hidden node has a handler too, so being invisible is the only reason left for a tap
        // on it to be refused.
        hidden->onTouch = [](const engine::TouchEvent&) { return true; };
        // This node gets no name, so tapText has to find it by what it shows.
        auto label = engine::newText(&view, {.text = "Играть", .x = 160, .y = 300, .fontSize = 20});
        label->onTouch = [this](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Ended) r_.log.push_back(name_ + " label");
            return true;
        };
        auto plain = engine::newRect(&view, 50, 400, 20, 20);
        plain->name = "decoration";
    }
    bool backBtnFunc() override {
        r_.log.push_back(name_ + " back");
        return true;
    }

private:
    Recorder& r_;
    std::string name_;
};

class DriverTest : public ::testing::Test {
protected:
    // The core is reset before the app starts on it, and the scenes are registered last. The
    // 320x480 screen makes one pixel one content unit. Back key routing is set up before any test
    // adds its own key handler, so scenes get that key first.
    void SetUp() override {
        engine::resetCoreForTests();
        engine::AppOptions o;
        o.screenWidth = 320;
        o.screenHeight = 480;
        app.startHeadless(o);
        app.routeBackKeyToScenes();
        for (const char* name : {"menu", "dialog"}) {
            engine::scenes().registerScene(name,
                                           [this, name] { return std::make_unique<ButtonScene>(rec, name); });
        }
    }
    // The shutdown comes while rec is still alive, because the scenes refer to it and the
    // fixture's members are destroyed only after TearDown.
    void TearDown() override {
        app.shutdown();
        engine::resetCoreForTests();
    }
    // Returns the driver's error message, or an empty string when the command succeeded.
    std::string run(const std::string& line) { return app.runCommand(line); }

    // The app is one shared object for the whole process, so state left in it would reach the next
    // test.
    engine::App& app = engine::app();
    Recorder rec;
    fixtures::TempDir dir;
};

TEST_F(DriverTest, GotoPassesItsParameterRecord) {
    // Everything after the scene name is read as one JSON object, so the space inside the title
    // does not split it.
    EXPECT_EQ(run("goto menu {\"pack\": 2, \"level\": 7, \"title\": \"с пробелом\"}"), "");
    EXPECT_EQ(engine::scenes().getSceneName("current"), "menu");
    EXPECT_EQ(rec.params.value("level", 0), 7);
    EXPECT_EQ(rec.params.value("title", ""), "с пробелом");
    EXPECT_EQ(run("expectScene current menu"), "");
    EXPECT_NE(run("expectScene current dialog"), "");
    // A dash means that no scene is expected in that place.
    EXPECT_EQ(run("expectScene overlay -"), "");
}

TEST_F(DriverTest, TapsReachWhatAPlayerWouldTouch) {
    ASSERT_EQ(run("goto menu"), "");
    EXPECT_EQ(run("tap 100 100"), "");
    EXPECT_EQ(run("tapName menuBtn"), "");
    // The quotes belong to the command line, not to the text looked for.
    EXPECT_EQ(run("tapText \"Играть\""), "");
    EXPECT_EQ(run("tap 5 5"), "");  // nothing there: no error, nothing happens
    EXPECT_EQ(rec.log, (std::vector<std::string>{"menu tapped", "menu tapped", "menu label"}));
}

TEST_F(DriverTest, TappingWhatIsNotThereFailsWithTheName) {
    ASSERT_EQ(run("goto menu"), "");
    EXPECT_NE(run("tapName nothingLikeThis").find("no visible node named \"nothingLikeThis\""),
              std::string::npos);
    // A hidden node gets the same answer as a missing one, while a visible node without a handler
    // is found and then refused for another reason.
    EXPECT_NE(run("tapName hiddenBtn").find("no visible"), std::string::npos);
    EXPECT_NE(run("tapName decoration").find("takes no touches"), std::string::npos);
    EXPECT_NE(run("tapText \"Выход\"").find("no visible text"), std::string::npos);
    // A refused command must not have sent a touch on its way to the error.
    EXPECT_TRUE(rec.log.empty());
}

TEST_F(DriverTest, BackGoesToTheOverlayOnlyAndIsConsumed) {
    ASSERT_EQ(run("goto menu"), "");
    EXPECT_EQ(run("back"), "");
    EXPECT_EQ(run("overlay dialog"), "");
    EXPECT_EQ(run("back"), "");
    EXPECT_EQ(rec.log, (std::vector<std::string>{"menu back", "dialog back"}));
    // This press is the third line in the log: menu and dialog each logged one for their back
    // command, and the dialog, still on top, logs this one. The release and the other key are not
    // consumed and add nothing.
    EXPECT_TRUE(app.deliverKey({"back", engine::KeyPhase::Down}));
    EXPECT_FALSE(app.deliverKey({"back", engine::KeyPhase::Up}));
    EXPECT_FALSE(app.deliverKey({"Return", engine::KeyPhase::Down}));
    EXPECT_EQ(rec.log.size(), 3u);
}

TEST_F(DriverTest, BadCommandsSayWhatIsWrong) {
    struct Case {
        std::string line, mentions;
    };
    // The rows cover an unknown word, a wrong number of arguments, text where a number belongs,
    // and numbers out of range: 1e12 parses well but is over the limit. "[1, 2]" is valid JSON and
    // still refused, because parameters must be an object.
    const Case cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"advance", "usage: advance"},
        {"advance soon", "\"soon\" is not a number"},
        {"advance -5", "negative"},
        {"advance 1e12", "at most"},
        {"tap 1", "usage: tap"},
        {"tap 1 y", "\"y\" is not a number"},
        {"drag 1 2 3", "usage: drag"},
        {"goto nowhere", "no scene named \"nowhere\""},
        {"goto menu {\"broken\": }", "not a JSON object"},
        {"goto menu [1, 2]", "not a JSON object"},
        {"overlay nowhere", "no overlay named"},
        {"clock noon", "not a whole number"},
        {"expectScene sideways x", "none of current"},
        {"screenshot", "usage: screenshot"},
    };
    for (const auto& c : cases) {
        std::string err = run(c.line);
        EXPECT_NE(err.find(c.mentions), std::string::npos) << c.line << " -> " << err;
    }
    // An empty line and a comment after leading spaces count as success, which lets scripts
    // contain them.
    EXPECT_EQ(run(""), "");
    EXPECT_EQ(run("   # a comment"), "");
}

TEST_F(DriverTest, GameCodeThatThrowsFailsTheCommandWithItsMessage) {
    engine::globals().protect("ADS_WITH_OUR_GAME_ENABLED", 0);
    app.addDriverCommand(
        "enableOurAds",
        [](const std::vector<std::string>&, std::string&) {
            engine::globals().set("ADS_WITH_OUR_GAME_ENABLED", 1);
            // The handler itself would report success, so the error text checked below can come
            // only from the exception that set() throws.
            return std::string();
        },
        "enableOurAds: tries to overwrite the constant");
    EXPECT_EQ(run("enableOurAds"), "attempting to overwrite constant ADS_WITH_OUR_GAME_ENABLED to 1");
    EXPECT_EQ(engine::globals().get("ADS_WITH_OUR_GAME_ENABLED"), 0);
    EXPECT_EQ(run("advance 10"), "");  // the driver goes on
}

TEST_F(DriverTest, AdvanceMovesTheAppClockAndClockPinsTheWallClock) {
    // The clock need not start at zero, so elapsed time is measured from here.
    double t0 = engine::timeline().now();
    int fired = 0;
    engine::timeline().after(1000, [&] { ++fired; });
    EXPECT_EQ(run("advance 999"), "");
    EXPECT_EQ(fired, 0);
    // 999 + 1.5 = 1000.5, which passes the timer's 1000; the half millisecond is kept on the
    // clock, not rounded away.
    EXPECT_EQ(run("advance 1.5"), "");
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(engine::timeline().now() - t0, 1000.5, 1e-6);
    EXPECT_EQ(run("clock 1700000000"), "");
    EXPECT_EQ(engine::sys().nowSeconds(), 1700000000);
    // Gives up the pinned time. The pinned second lies in the past, so the real clock cannot
    // return it.
    EXPECT_EQ(run("clock real"), "");
    EXPECT_NE(engine::sys().nowSeconds(), 1700000000);
}

TEST_F(DriverTest, DumpShowsScenesAndNamedNodes) {
    ASSERT_EQ(run("goto menu"), "");
    ASSERT_EQ(run("overlay dialog"), "");
    std::string out;
    // The dump comes back through the second argument; the return value still carries only the
    // error.
    ASSERT_EQ(app.runCommand("dump", &out), "");
    auto j = nlohmann::json::parse(out);
    EXPECT_EQ(j["scenes"]["current"], "menu");
    EXPECT_EQ(j["scenes"]["overlay"], "dialog");
    EXPECT_NE(out.find("\"menuBtn\""), std::string::npos);
    EXPECT_NE(out.find("\"dialogBtn\""), std::string::npos);
    EXPECT_NE(out.find("Играть"), std::string::npos);
}

TEST_F(DriverTest, GameModulesAddCommands) {
    std::vector<std::string> seen;
    app.addDriverCommand(
        "adAnswer",
        [&](const std::vector<std::string>& args, std::string& out) {
            // The arguments come without the command's name, and a quoted phrase is a single one.
            // seen is captured by reference, so the command may run only while this test's locals
            // exist.
            seen = args;
            out = "ok";
            return args.empty() ? std::string("usage: adAnswer WHAT") : std::string();
        },
        "adAnswer WHAT: how the simulated advert ends");
    std::string out;
    EXPECT_EQ(app.runCommand("adAnswer \"watched to the end\"", &out), "");
    EXPECT_EQ(seen, std::vector<std::string>{"watched to the end"});
    EXPECT_EQ(out, "ok");
    // No output string is passed this time, yet the handler writes to its out reference, so
    // runCommand has to supply one itself.
    EXPECT_NE(app.runCommand("adAnswer"), "");
    EXPECT_NE(app.driverHelp().find("adAnswer WHAT"), std::string::npos);
}

TEST_F(DriverTest, ScriptsStopAtTheFirstFailureNamingItsLine) {
    // The temporary stream closes at the end of the statement, so the script is fully on disk
    // before it is run. Its comment and blank line must pass without an error.
    std::ofstream(dir.file("ok.txt")) << "# start\ngoto menu\n\ntapName menuBtn\nadvance 100\n";
    EXPECT_EQ(app.runScript(dir.file("ok.txt")), "");
    EXPECT_EQ(rec.log, std::vector<std::string>{"menu tapped"});
    std::ofstream(dir.file("bad.txt")) << "goto menu\ntapName ghost\ntapName menuBtn\n";
    std::string err = app.runScript(dir.file("bad.txt"));
    EXPECT_NE(err.find("bad.txt:2: no visible node named \"ghost\""), std::string::npos) << err;
    // The one entry is the tap from ok.txt, as the log is not cleared between the two scripts.
    EXPECT_EQ(rec.log.size(), 1u);  // line 3 never ran
    EXPECT_NE(app.runScript(dir.file("none.txt")).find("cannot open script"), std::string::npos);
}

SDL_Event windowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

// Losing focus and entering the background both mean suspend, and gaining focus or returning to
// the foreground both mean resume; only a change of state is reported. Here the second event
// suspends, the third repeats it, the fourth resumes, the fifth suspends and the sixth resumes,
// which makes four reports.
TEST_F(DriverTest, SdlEventsBecomeSystemEventsOnce) {
    std::vector<engine::SystemEvent> got;
    app.onSystemEvent([&](engine::SystemEvent e) { got.push_back(e); });
    SDL_Event bg{};
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event fg{};
    fg.type = SDL_APP_DIDENTERFOREGROUND;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event term{};
    term.type = SDL_APP_TERMINATING;
    EXPECT_TRUE(app.handleSdlEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)));  // not suspended: nothing
    EXPECT_TRUE(app.handleSdlEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)));
    EXPECT_TRUE(app.handleSdlEvent(bg));  // already suspended
    EXPECT_TRUE(app.handleSdlEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)));
    EXPECT_TRUE(app.handleSdlEvent(bg));
    EXPECT_TRUE(app.handleSdlEvent(fg));
    using E = engine::SystemEvent;
    EXPECT_EQ(got, (std::vector<E>{E::ApplicationSuspend, E::ApplicationResume, E::ApplicationSuspend,
                                   E::ApplicationResume}));
    // False tells the caller to stop running; the events above return true even where they changed
    // nothing.
    EXPECT_FALSE(app.handleSdlEvent(quit));
    EXPECT_FALSE(app.handleSdlEvent(term));
}

// Builds a key event from zeroed memory; a repeat other than 0 marks the auto-repeat of a held
// key.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

TEST_F(DriverTest, EscapeAndAndroidBackAreTheBackKeyOnKeyDown) {
    ASSERT_EQ(run("goto menu"), "");
    std::vector<std::string> keys;
    app.onKey([&](const engine::KeyEvent& e) {
        keys.push_back(e.keyName + (e.phase == engine::KeyPhase::Down ? " down" : " up"));
        // Returning false leaves the key unconsumed; this handler only listens.
        return false;
    });
    app.handleSdlEvent(key(SDL_KEYDOWN, SDLK_ESCAPE));
    app.handleSdlEvent(key(SDL_KEYDOWN, SDLK_ESCAPE, 1));  // auto-repeat is not a second press
    app.handleSdlEvent(key(SDL_KEYUP, SDLK_ESCAPE));
    app.handleSdlEvent(key(SDL_KEYDOWN, SDLK_AC_BACK));
    app.handleSdlEvent(key(SDL_KEYDOWN, SDLK_a));
    EXPECT_EQ(rec.log, (std::vector<std::string>{"menu back", "menu back"}));
    // The back handler consumed both downs; the later handler saw only what passed.
    EXPECT_EQ(keys, (std::vector<std::string>{"back up", "A down"}));
}

TEST_F(DriverTest, MouseAndFingersTouchInContentCoordinates) {
    // The fixture's screen has one pixel per unit, where a missing conversion would not show, so
    // the app is started again at twice the size.
    app.shutdown();
    engine::resetCoreForTests();
    engine::AppOptions o;
    o.screenWidth = 640;
    o.screenHeight = 960;  // two pixels per unit
    app.startHeadless(o);
    std::vector<std::pair<engine::TouchPhase, engine::Point>> got;
    auto r = engine::newRect(&engine::stage(), 100, 100, 40, 40);
    r->onTouch = [&](const engine::TouchEvent& e) {
        got.push_back({e.phase, e.pos});
        return true;
    };
    SDL_Event down{}, move{}, up{};
    // Mouse positions are in pixels: 200 / 2 = 100 units for the press, and 210 / 2 = 105 by 220 /
    // 2 = 110 for the move and release.
    down.type = SDL_MOUSEBUTTONDOWN, down.button.button = SDL_BUTTON_LEFT, down.button.x = 200,
    down.button.y = 200;
    move.type = SDL_MOUSEMOTION, move.motion.x = 210, move.motion.y = 220;
    up.type = SDL_MOUSEBUTTONUP, up.button.button = SDL_BUTTON_LEFT, up.button.x = 210, up.button.y = 220;
    app.handleSdlEvent(move);  // no button held: not a touch
    app.handleSdlEvent(down);
    app.handleSdlEvent(move);
    app.handleSdlEvent(up);
    SDL_Event fdown{}, fup{};
    // SDL gives finger positions as fractions of the window: 0.3125 * 640 = 200 pixels and
    // 0.2083333 * 960 = 200 pixels, so 100 units each way.
    fdown.type = SDL_FINGERDOWN, fdown.tfinger.fingerId = 77, fdown.tfinger.x = 0.3125f,
    fdown.tfinger.y = 0.2083333f;
    // Copying the press keeps the finger's id and place, so the release belongs to the same touch.
    fup = fdown;
    fup.type = SDL_FINGERUP;
    app.handleSdlEvent(fdown);
    app.handleSdlEvent(fup);
    // Three from the mouse and two from the finger; the move before the press adds none. The test
    // stops on another count, because the lines below index into the list.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].first, engine::TouchPhase::Began);
    EXPECT_DOUBLE_EQ(got[0].second.x, 100);
    EXPECT_DOUBLE_EQ(got[0].second.y, 100);
    EXPECT_EQ(got[2].first, engine::TouchPhase::Ended);
    EXPECT_DOUBLE_EQ(got[2].second.x, 105);
    EXPECT_DOUBLE_EQ(got[2].second.y, 110);
    EXPECT_EQ(got[3].first, engine::TouchPhase::Began);
    // Finger positions are floats and the fraction is rounded, hence a tolerance where the mouse
    // is compared as exact doubles.
    EXPECT_NEAR(got[3].second.x, 100, 0.01);
    EXPECT_NEAR(got[3].second.y, 100, 0.01);
}

TEST(AppRun, MissingAssetAtStartNamesItAndFails) {
    engine::resetCoreForTests();
    fixtures::TempDir dir;
    std::ofstream(dir.file("script.txt")) << "advance 10\n";
    // The temporary directory is the resource root, so the font is looked for there and is missing
    // at first.
    engine::AppOptions o = engine::parseCommandLine(
        {"--headless", "--script", dir.file("script.txt"), "--resources", dir.path().string()});
    ASSERT_EQ(o.error, "");
    ::testing::internal::CaptureStderr();
    int rc = engine::app().run(o, [] { engine::requireAsset("fonts/9527.ttf"); });
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(rc, 0);
    EXPECT_NE(err.find("fonts/9527.ttf"), std::string::npos) << err;
    // With the file in place the same start succeeds.
    std::filesystem::create_directories(dir.path() / "fonts");
    // One byte is enough: requireAsset accepts the file without it being a usable font.
    std::ofstream(dir.file("fonts/9527.ttf")) << "x";
    EXPECT_EQ(engine::app().run(o, [] { engine::requireAsset("fonts/9527.ttf"); }), 0);
    engine::resetCoreForTests();
}

// Runs the game binary and returns its exit status, with its stderr in `err`.
int runGame(const std::string& args, std::string& err) {
    // The order of the redirections matters: stderr is first joined to the pipe, then stdout alone
    // is thrown away. The other way round, both would be thrown away.
    std::string cmd = std::string(ZORVEL_GAME_BINARY) + " " + args + " 2>&1 >/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    // Callers reuse one string for several runs, so the text of the run before is dropped.
    err.clear();
    while (size_t n = fread(buf, 1, sizeof buf, p)) err.append(buf, n);
    int status = pclose(p);
    // pclose returns a wait status, from which the exit code must be extracted; a process ended by
    // a signal has none and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AppRun, AFailingScriptLineEndsTheRunWithItsPlaceAndAFailingStatus) {
    engine::resetCoreForTests();
    fixtures::TempDir dir;
    std::ofstream(dir.file("bad.txt")) << "advance 10\nfly away\nadvance 10\n";
    std::ofstream(dir.file("good.txt")) << "advance 10\n# fine\n";
    auto options = [&](const char* script) {
        return engine::parseCommandLine(
            {"--headless", "--script", dir.file(script), "--data-dir", dir.file("data")});
    };
    std::vector<engine::SystemEvent> events;
    // The handler is added inside run(), in the start callback, and still hears ApplicationStart,
    // so that event comes after the callback.
    auto start = [&] { engine::app().onSystemEvent([&](engine::SystemEvent e) { events.push_back(e); }); };
    ::testing::internal::CaptureStderr();
    int rc = engine::app().run(options("bad.txt"), start);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 1);
    EXPECT_NE(err.find("bad.txt:2: unknown command \"fly\""), std::string::npos) << err;
    using E = engine::SystemEvent;
    // A failed script still ends with ApplicationExit, so code that saves on exit gets its turn.
    EXPECT_EQ(events, (std::vector<E>{E::ApplicationStart, E::ApplicationExit}));
    events.clear();
    EXPECT_EQ(engine::app().run(options("good.txt"), start), 0);
    // Exactly two events again, although start added a handler in each run: the one from the first
    // run no longer answers, or each event would be listed twice.
    EXPECT_EQ(events, (std::vector<E>{E::ApplicationStart, E::ApplicationExit}));
    engine::resetCoreForTests();
}

// The game binary itself: what it refuses before the game starts.
TEST(GameBinary, BadInputEndsWithAMessageAndAFailingStatus) {
    fixtures::TempDir dir;
    std::string err;
    // Each refusal is checked by status and message together, so failing for another reason does
    // not pass.
    EXPECT_NE(runGame("--headless --script " + dir.file("missing.txt"), err), 0);
    EXPECT_NE(err.find("cannot open script " + dir.file("missing.txt")), std::string::npos) << err;
    EXPECT_NE(runGame("--screen wide", err), 0);
    EXPECT_NE(err.find("--screen wants WIDTHxHEIGHT"), std::string::npos) << err;
    EXPECT_NE(runGame("--headless", err), 0);
    EXPECT_NE(err.find("--headless needs --script"), std::string::npos) << err;
    EXPECT_EQ(runGame("--help", err), 0);

    // A level asked for on the command line is two plain numbers, or it opens nothing.
    std::ofstream(dir.file("start.txt")) << "advance 10\n";
    // Each value trips a looser parser: trailing text, 2^32 + 1, which would wrap to 1 in 32 bits,
    // a plus sign that C parsing accepts, an empty number, and no number at all.
    for (const char* level : {"1,2x", "4294967297,1", "1,+2", "1,,2", "x"}) {
        // The script itself would succeed, so only the level can make the run fail.
        EXPECT_NE(runGame("--headless --script " + dir.file("start.txt") + " --data-dir " + dir.file("data") +
                              " --level " + level,
                          err),
                  0)
            << level;
        EXPECT_NE(err.find("--level wants PACK,LEVEL"), std::string::npos) << level << ": " << err;
    }
}

}  // namespace
