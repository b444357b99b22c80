/*
 * Runs each journey test against a real game process, sending it text commands and reading the
 * player's database between screens. SetUp gives the test its own temporary root, start launches
 * the game on the data directory beneath it, and TearDown drops the process before deleting the
 * root. Commands pass through run, including those the level player sends, so the screen record
 * sees each line with its output. Waiting is done by advancing the game in 100 ms steps and
 * looking again.
 */
#include "journeyFixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace journey_test {

std::filesystem::path shippedDb() {
    return std::filesystem::path(ZORVEL_ASSETS_DIR) / "zorvel.db";
}

std::string Progress::text() const {
    return "coins " + std::to_string(coins) + ", scores " + std::to_string(scores) + ", guessedWords " +
           std::to_string(guessedWords) + ", completed " + std::to_string(completed) + ", at " +
           std::to_string(lastPack) + "," + std::to_string(lastLevel);
}

void JourneyTest::SetUp() {
    // The process id and test name keep tests running in parallel out of each other's directories.
    root = std::filesystem::temp_directory_path() /
           ("zorvel-journey-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    dir = root / "data";
}

void JourneyTest::TearDown() {
#ifdef ZORVEL_JOURNEY_SCREENS_DIR
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    EXPECT_TRUE(screensSeen.write(ZORVEL_JOURNEY_SCREENS_DIR,
                                  std::string(test->test_suite_name()) + "." + test->name()))
        << "the record of the screens shown";
#endif
    // The player goes first because its callback reaches the game through run.
    player.reset();
    game.reset();
    std::error_code ec;
    // The error_code overload keeps a failed delete from throwing out of the teardown.
    std::filesystem::remove_all(root, ec);
}

void JourneyTest::start(const std::vector<std::string>& options) {
    // A second call in one test ends the old process first but leaves `dir` alone, so the new game
    // finds the progress already stored.
    player.reset();
    game.reset();
    screensSeen.started(options);
    game = std::make_unique<zorvel_test::GameProcess>(ZORVEL_GAME_BINARY, dir, options);
    player =
        std::make_unique<zorvel_test::LevelPlayer>([this](const std::string& line) { return run(line); });
}

std::string JourneyTest::run(const std::string& line) {
    // ZORVEL_JOURNEY_TRACE=1 shows every command but the dumps, for following a journey by eye.
    static const bool trace = std::getenv("ZORVEL_JOURNEY_TRACE") != nullptr;
    if (trace && line != "dump") std::fprintf(stderr, "> %s\n", line.c_str());
    std::string out = game->run(line);
    screensSeen.ran(line, out);
    return out;
}

void JourneyTest::stop() {
    EXPECT_EQ(game->finish(), 0);
}

// An overlay of "*" matches any, while "" matches only a screen with none. Running out of time
// records a failure but still returns the last screen, so the test carries on.
zorvel_test::Screen JourneyTest::waitFor(const std::string& current, const std::string& overlay, double ms) {
    zorvel_test::Screen s = look();
    for (double waited = 0; waited < ms; waited += 100) {
        // A person taps the screen once it is there: when it has appeared.
        if (s.current == current && (overlay == "*" || s.overlay == overlay) && !s.appearing) return s;
        advance(100);
        s = look();
    }
    ADD_FAILURE() << "waited for " << current << " / " << overlay << ", the game shows " << s.current << " / "
                  << s.overlay << " (touchable:" << s.touchable() << ")";
    return s;
}

void JourneyTest::tapWhenShown(const std::string& name, double ms) {
    zorvel_test::Screen s = look();
    for (double waited = 0; waited < ms && !s.canTap(name); waited += 100) {
        advance(100);
        s = look();
    }
    // Unlike waitFor, this throws, since there is nothing to tap.
    if (!s.canTap(name))
        throw zorvel_test::DriverStopped("no " + name + " on " + s.current + " / " + s.overlay);
    run("tapName " + name);
}

long long JourneyTest::setting(const std::string& key) {
    // The key is pasted into the SQL text, so anything but letters and digits, such as a quote, is
    // refused.
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c))) throw std::invalid_argument("setting name " + key);
    return query("SELECT value FROM settings WHERE name = '" + key + "'");
}

Progress JourneyTest::progress() {
    Progress p;
    p.coins = setting("coins");
    p.scores = setting("scores");
    p.guessedWords = setting("guessedWords");
    p.completed = query("SELECT count(*) FROM level WHERE completed = 1");
    p.lastPack = setting("lastPackPlayed");
    p.lastLevel = setting("lastLevelPlayed");
    return p;
}

std::vector<zorvel_test::Spelling> JourneyTest::words(int pack, int level) {
    return zorvel_test::packLevelWords(shippedDb(), pack, level);
}

void JourneyTest::acceptAndGiveAge() {
    waitFor("launch", "termsAndPrivacy");
    run("tapName acceptBtn");
    waitFor("launch", "selectAge");
    // Keys 2 and 5 enter the age 25.
    run("tapName key2");
    run("tapName key5");
    run("tapName okKey");
    waitFor("mainScene", "");
}

}  // namespace journey_test
