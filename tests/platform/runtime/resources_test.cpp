// Where the asset tree is found (build tree, installed tree, --resources, none), how its files are
// read, SDK answers from other threads handed to the game thread, and the keys a
// desktop player uses: the back keys, typed keys for a keypad and Enter on a default button.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "fixtures.h"
#include "platform/app.h"
#include "platform/core_testing.h"
#include "platform/files.h"
#include "platform/gameThread.h"
#include "platform/resources.h"
#include "platform/scenes.h"

namespace {

namespace fs = std::filesystem;

// Makes the parent directories first, since an output stream creates a file but no directories.
// The content is a lone "x", so the search under test has to accept a database file by its
// presence and not by what it holds.
void touchFile(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

TEST(Resources, FoundBesideTheProgramInABuildOrAnInstalledTree) {
    fixtures::TempDir dir;
    const fs::path root = dir.path();
    touchFile(root / "build" / "assets" / "zorvel.db");
    fs::create_directories(root / "usr" / "bin");
    touchFile(root / "usr" / "share" / "zorvel" / "zorvel.db");
    fs::create_directories(root / "stale" / "bin" / "assets");  // a tree without its database

    // One search: `given` is the --resources value, empty when the option is absent. An empty
    // `expected` also demands a message, so a case states both outcomes at once.
    struct Case {
        const char* what;
        fs::path programDir;
        std::string given;
        fs::path expected;  // empty: an error
    } cases[] = {
        {"build tree", root / "build", "", root / "build" / "assets"},
        {"installed tree", root / "usr" / "bin", "", root / "usr" / "share" / "zorvel"},
        {"--resources wins", root / "build", (root / "usr" / "share" / "zorvel").string(),
         root / "usr" / "share" / "zorvel"},
        {"an incomplete tree is passed over", root / "stale" / "bin", "", {}},
        {"--resources that is not there", root / "build", (root / "nowhere").string(), {}},
        {"unknown program directory", {}, "", {}},
    };
    for (const auto& c : cases) {
        // The third argument names the directory under share, the fourth the file that marks a
        // complete tree. From root/usr/bin the search steps up one level and finds
        // root/usr/share/zorvel. A wrong --resources gives an error even though root/build/assets
        // would have served: there is no fallback.
        auto found = engine::findResourceDir(c.given, c.programDir, "zorvel", "zorvel.db");
        EXPECT_EQ(found.dir, c.expected) << c.what;
        // Exactly one of the two is filled: a directory comes with no error, and an error comes
        // with no directory.
        EXPECT_EQ(found.error.empty(), !c.expected.empty()) << c.what << ": " << found.error;
    }
}

TEST(Resources, AMissingTreeIsNamedInOneMessage) {
    fixtures::TempDir dir;
    auto found = engine::findResourceDir("", dir.path() / "bin", "zorvel", "zorvel.db");
    EXPECT_TRUE(found.dir.empty());
    EXPECT_NE(found.error.find((dir.path() / "bin" / "assets").string()), std::string::npos) << found.error;
    // Looked for as plain text, so the message must give this path already resolved;
    // "bin/../share/zorvel" would not match.
    EXPECT_NE(found.error.find((dir.path() / "share" / "zorvel").string()), std::string::npos) << found.error;
    EXPECT_NE(found.error.find("--resources"), std::string::npos) << found.error;
    EXPECT_EQ(found.error.find('\n'), std::string::npos) << "one line";
}

TEST(Files, ReadWholeOrTheStartOrNothing) {
    fixtures::TempDir dir;
    const std::string bytes(200000, 'z');  // more than one read's buffer
    // The closing 0xff byte, as a signed char widened to int, equals the usual end-of-file value,
    // so a reader that confuses the two would drop it. The temporary stream closes at the end of
    // the statement, which puts the bytes on disk before they are read back.
    std::ofstream(dir.file("big.bin"), std::ios::binary) << bytes << '\xff';
    EXPECT_EQ(engine::readWholeFile(dir.file("big.bin")), bytes + '\xff');
    EXPECT_EQ(engine::readFileStart(dir.file("big.bin"), 3), "zzz");
    std::ofstream(dir.file("empty.txt"));
    // An empty file gives a present but empty result, while an absent one gives a result that
    // tests false. Callers can therefore tell the two apart.
    EXPECT_EQ(engine::readWholeFile(dir.file("empty.txt")), "");
    EXPECT_TRUE(engine::fileReadable(dir.file("empty.txt")));
    EXPECT_FALSE(engine::readWholeFile(dir.file("absent.txt")));
    EXPECT_FALSE(engine::fileReadable(dir.file("absent.txt")));
    // On Linux, opening a directory for reading can succeed and only the read then fails, so a
    // check of the open alone would not be enough.
    EXPECT_FALSE(engine::readFileStart(dir.path(), 3)) << "a directory is no file";
}

TEST(Keys, EscapeBackspaceAndTheAndroidBackKeyAreTheBackKey) {
    // `keyName` folds three keys into "back", while `sdlName` keeps them apart. Both are needed: a
    // keypad deletes a digit on Backspace but must leave Escape alone.
    struct Case {
        SDL_Keycode key;
        const char* keyName;
        const char* sdlName;
    } cases[] = {
        {SDLK_ESCAPE, "back", "Escape"},
        {SDLK_BACKSPACE, "back", "Backspace"},
        {SDLK_AC_BACK, "back", "AC Back"},
        {SDLK_RETURN, "Return", "Return"},
        {SDLK_5, "5", "5"},
        {SDLK_KP_ENTER, "Keypad Enter", "Keypad Enter"},
    };
    for (const auto& c : cases) {
        auto e = engine::keyEventFor(c.key, engine::KeyPhase::Down);
        EXPECT_EQ(e.keyName, c.keyName) << c.sdlName;
        EXPECT_EQ(e.sdlName, c.sdlName);
    }
}

// A screen with a keypad (takes digits and Backspace), a back action and a default button.
class KeypadScene : public engine::Scene {
public:
    // The log is held by reference and shared by all the scenes of a test, so one list shows which
    // scene got a key and in what order.
    KeypadScene(std::vector<std::string>& log, bool keypad) : log_(log), keypad_(keypad) {}
    bool keyFunc(const std::string& key) override {
        // The length is tested before key[0] is read, which turns away names such as "Return" and
        // also an empty string. Returning false leaves the key to the back or default action; that
        // is how Backspace becomes the back key in a scene without a keypad.
        if (!keypad_ || (key != "Backspace" && (key.size() != 1 || key[0] < '0' || key[0] > '9')))
            return false;
        log_.push_back(sceneName() + " typed " + key);
        return true;
    }
    bool backBtnFunc() override {
        log_.push_back(sceneName() + " back");
        return true;
    }
    bool defaultBtnFunc() override {
        log_.push_back(sceneName() + " default");
        return true;
    }

private:
    std::vector<std::string>& log_;
    bool keypad_;
};

class KeyRouting : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetCoreForTests();
        engine::AppOptions o;
        o.screenWidth = 320;
        o.screenHeight = 480;
        app.startHeadless(o);
        app.routeBackKeyToScenes();
        // The factories capture the fixture, and the scenes they make write to its log. Neither
        // may be used once the fixture is gone, so TearDown shuts the app down while the log still
        // exists.
        engine::scenes().registerScene("menu", [this] { return std::make_unique<KeypadScene>(log, false); });
        engine::scenes().registerScene("age", [this] { return std::make_unique<KeypadScene>(log, true); });
    }
    void TearDown() override {
        app.shutdown();
        engine::resetCoreForTests();
    }
    // Sends only the press, not the release, and returns whether something took the key.
    bool press(SDL_Keycode key) { return app.deliverKey(engine::keyEventFor(key, engine::KeyPhase::Down)); }

    engine::App& app = engine::app();
    std::vector<std::string> log;
};

TEST_F(KeyRouting, TheOverlayTakesTypedKeysFirstAndTheSceneBelowNone) {
    engine::scenes().gotoScene("menu");
    engine::scenes().showOverlay("age");
    EXPECT_TRUE(press(SDLK_7));
    EXPECT_TRUE(press(SDLK_BACKSPACE));  // the keypad's, not the back key
    EXPECT_TRUE(press(SDLK_ESCAPE));
    EXPECT_TRUE(press(SDLK_RETURN));
    // A release is not taken and leaves no entry: five deliveries, four lines in the log. A key
    // leaking to the scene below would show as a "menu" line.
    EXPECT_FALSE(app.deliverKey(engine::keyEventFor(SDLK_7, engine::KeyPhase::Up)));
    EXPECT_EQ(log,
              (std::vector<std::string>{"age typed 7", "age typed Backspace", "age back", "age default"}));
}

TEST_F(KeyRouting, WithoutAKeypadBackspaceIsTheBackKey) {
    engine::scenes().gotoScene("menu");
    EXPECT_FALSE(press(SDLK_7)) << "nobody wants it";
    EXPECT_TRUE(press(SDLK_BACKSPACE));
    // The keypad's Enter has its own key name, yet ends at the default button just as Return does.
    EXPECT_TRUE(press(SDLK_KP_ENTER));
    EXPECT_EQ(log, (std::vector<std::string>{"menu back", "menu default"}));
}

TEST_F(KeyRouting, AnOverlayOnItsWayOutTakesNoKeys) {
    engine::scenes().gotoScene("menu");
    engine::scenes().showOverlay("age");
    // No step of the game follows, so the 300 ms transition is still under way when the keys
    // arrive.
    engine::scenes().hideOverlay("slideDown", 300);
    EXPECT_TRUE(press(SDLK_7)) << "swallowed, not given to the scene below";
    EXPECT_TRUE(press(SDLK_RETURN));
    EXPECT_TRUE(press(SDLK_ESCAPE));
    EXPECT_TRUE(log.empty());
}

TEST_F(KeyRouting, AnswersFromOtherThreadsRunOnTheGameThreadInOrderAtItsNextStep) {
    // Taken on the test's own thread, which is the one that calls advance() and so plays the game
    // thread.
    const auto gameThread = std::this_thread::get_id();
    std::vector<int> ran;
    bool allOnGameThread = true;
    std::thread sdk([&] {
        // `i` is captured by value because the loop has moved on by the time a task runs. The rest
        // is captured by reference and needs no lock, since the tasks touch it only inside
        // advance(), after the join.
        for (int i = 1; i <= 3; ++i)
            engine::postToGameThread([&, i] {
                ran.push_back(i);
                allOnGameThread = allOnGameThread && std::this_thread::get_id() == gameThread;
                if (i == 3) engine::postToGameThread([&] { ran.push_back(4); });
            });
    });
    // Joined first, so all three tasks are surely queued when the list is found empty: they are
    // waiting, not merely late.
    sdk.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs before the game's next step";
    // This step runs 1, 2 and 3. Task 3 posts a fourth while the step is running, and that one
    // must be left for the next advance(), or a task that reposts itself could hold a step
    // forever.
    app.advance(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3})) << "a task posted by a task waits for the next step";
    app.advance(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(allOnGameThread);
}

}  // namespace
