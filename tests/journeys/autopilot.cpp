/*
 * Chooses one move from a single screen dump and the database: a closable house advert goes first,
 * then the overlay, then the scene beneath it. Commands go out through the driver, and a control
 * that can't be tapped yet costs a short wait instead of a tap. step() notes nothing in the
 * members, so a caller repeats it and checks completed() for the end.
 */
#include "autopilot.h"

#include "journeyFixture.h"

namespace journey_test {

Autopilot::Autopilot(zorvel_test::DriverRun run, std::filesystem::path dataDir)
    : run_(run), player_(run), db_(dataDir / "zorvel.db") {}

long long Autopilot::completed() {
    return zorvel_test::queryInt(db_, "SELECT count(*) FROM level WHERE completed = 1");
}

std::string Autopilot::step() {
    const zorvel_test::Screen s = player_.look();
    // The label is built from the dump taken before the tap, so it names the screen the move was
    // made on.
    auto tap = [&](const std::string& name) {
        run_("tapName " + name);
        run_("advance 300");
        return s.current + "/" + s.overlay + ": " + name;
    };
    auto wait = [&](int ms) {
        run_("advance " + std::to_string(ms));
        return s.current + "/" + s.overlay + ": wait";
    };
    // With lastPackPlayed 1 and lastLevelPlayed 3 this gives the words of pack 1, level 3, read
    // from the shipped database, not the player's copy. The settings are queried at each call, so
    // they are current.
    auto inPlay = [&] {
        const int pack = static_cast<int>(
            zorvel_test::queryInt(db_, "SELECT value FROM settings WHERE name = 'lastPackPlayed'"));
        const int level = static_cast<int>(
            zorvel_test::queryInt(db_, "SELECT value FROM settings WHERE name = 'lastLevelPlayed'"));
        return zorvel_test::packLevelWords(shippedDb(), pack, level);
    };
    if (s.canTap("houseAdClose")) return tap("houseAdClose");
    const std::string& o = s.overlay;
    if (o == "termsAndPrivacy") return tap("acceptBtn");
    if (o == "selectAge") {
        // Types 2, then 5, then confirms: the age becomes 25.
        for (const char* key : {"key2", "key5", "okKey"}) run_(std::string("tapName ") + key);
        return wait(700);
    }
    if (o == "help3") return s.canTap("hintBtn") ? tap("hintBtn") : wait(200);
    if (o == "help6") return s.canTap("present") ? tap("present") : wait(200);
    if (o == "help2") {
        // Only the first word still to find answers under this bubble.
        if (!player_.waitForGrid()) return wait(200);
        const auto left = player_.remaining(inPlay());
        if (left.empty() || !player_.spell(left.front())) throw std::runtime_error("help2: nothing to spell");
        return "gameScene/help2: the first word";
    }
    if (!o.empty()) {
        // Order matters: the first of these names that can be tapped wins, and the back key is
        // left for overlays offering none of them.
        for (const char* name : {"continueBtn", "okBtn", "returnGameBtn", "helpLayer"})
            if (s.canTap(name)) return tap(name);
        run_("advance 300");
        run_("back");
        return s.current + "/" + o + ": back";
    }
    if (s.current == "mainScene" || s.current == "selectPack")
        return s.canTap("playBtn") ? tap("playBtn") : wait(200);
    if (s.current == "selectLevel") {
        const int pack = static_cast<int>(
            zorvel_test::queryInt(db_, "SELECT value FROM settings WHERE name = 'lastPackPlayed'"));
        // The lowest open level not yet completed: with 1 and 2 done and 3 open, levelCell_3 is
        // tapped.
        const long long level =
            zorvel_test::queryInt(db_,
                                  "SELECT min(level) FROM level WHERE pack = " + std::to_string(pack) +
                                      " AND open = 1 AND completed = 0",
                                  1);
        const std::string cell = "levelCell_" + std::to_string(level);
        return s.canTap(cell) ? tap(cell) : wait(200);
    }
    if (s.current == "gameScene") {
        if (!player_.waitForGrid()) return wait(200);
        const auto words = inPlay();
        // All words are found but the scene hasn't changed yet, so time is given for it to move
        // on.
        if (player_.remaining(words).empty()) return wait(300);
        // Nothing spelt: a bubble or dialog came up over the level, for the next step.
        return player_.playLevel(words) > 0 ? "gameScene: the level played"
                                            : "gameScene: a bubble over the level";
    }
    if (s.current == "levelEnd") {
        // Continue wins when both can be tapped; the present is opened only while Continue can't
        // be.
        if (s.canTap("continueBtn")) return tap("continueBtn");
        if (s.canTap("present")) return tap("present");
        return wait(300);
    }
    // Any other scene, such as launch with no overlay up, just gets game time.
    return wait(200);
}

}  // namespace journey_test
