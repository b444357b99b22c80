// A window draws only where something changed, over the frame it kept: every such frame must hold
// exactly the pixels a whole frame would. The game binary is driven headless through the screens
// that keep moving at rest (the menu's eyes and pulsing button, level selection's eyes, a level,
// the level end's turning rays), and every frame is compared pixel for pixel. At 1080x1920 the
// backgrounds are copied pixel for pixel, so the software renderer draws these screens in part.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../support/gameProcess.h"
#include "../support/levelPlayer.h"

namespace {

namespace fs = std::filesystem;

struct Screen {
    const char* name;
    std::vector<std::string> reach;  // driver commands that put it up
    int frames;                      // frames compared once it is up
    std::string during;              // a command run a few frames in ("" for none)
    bool inPart;                     // drawn in part: the rays of the level end turn over most of the screen
};

TEST(ChangedFrames, HoldTheSamePixelsAsAWholeFrame) {
    const fs::path data = fs::temp_directory_path() / ("zorvel-changed-frames-" + std::to_string(getpid()));
    fs::remove_all(data);
    zorvel_test::GameProcess game(ZORVEL_GAME_BINARY, data, {"--seed", "7", "--screen", "1080x1920"});
    // The first start: the terms, then an age.
    for (const char* line : {"clock 1700000000", "advance 3000", "tapName acceptBtn", "advance 800",
                             "tapName key2", "tapName key5", "tapName okKey", "advance 2000"})
        game.run(line);

    const std::vector<Screen> screens = {
        {"main menu", {"expectScene current mainScene", "advance 700"}, 60, "", true},
        {"level selection",
         {"goto selectLevel {\"pack\": 1}", "advance 1500", "expectScene current selectLevel"},
         40,
         "",
         true},
        {"a level",
         {"goto gameScene {\"gameType\": \"standart\", \"pack\": 2, \"level\": 4, \"completed\": 0}",
          "advance 3000", "expectScene current gameScene"},
         40,
         "tapName wordCell1",
         true},
        {"the level end",
         {"goto levelEnd {\"pack\": 1, \"level\": 3, \"oldPack\": 1, \"oldLevel\": 2, \"allLevelsComplete\": "
          "false, "
          "\"absLevel\": 2}",
          "advance 2500", "expectScene current levelEnd"},
         40,
         "",
         false},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        for (const auto& line : screen.reach) game.run(line);
        game.run("frameCheck");  // the screen's first frame, drawn whole
        int partial = 0, drawn = 0;
        for (int i = 0; i < screen.frames; ++i) {
            if (i == 3 && !screen.during.empty()) game.run(screen.during);
            game.run("advance 33");
            const auto out = nlohmann::json::parse(game.run("frameCheck"));
            EXPECT_EQ(out["differing"].get<long>(), 0) << "frame " << i << ": " << out.dump();
            partial += out["partial"].get<bool>() ? 1 : 0;
            drawn += out["drawn"].get<bool>() ? 1 : 0;
        }
        if (screen.inPart) {
            EXPECT_GT(partial, 0) << "something moved, and only part of the screen was drawn for it";
        }
        EXPECT_GT(drawn, 0) << "something moved";
    }
    EXPECT_EQ(game.finish(), 0) << game.stderrText();
    fs::remove_all(data);
}

// The level end's rays and the wheel's drum are each drawn once into a picture of their own and
// that one picture is turned: on the screens that show them, a frame must look like the same frame
// with every ray and theme picture drawn on its own, at several angles as they turn.
TEST(BakedPictures, LookLikeTheirPiecesDrawnOneByOne) {
    const fs::path data = fs::temp_directory_path() / ("zorvel-baked-pictures-" + std::to_string(getpid()));
    fs::remove_all(data);
    zorvel_test::GameProcess game(ZORVEL_GAME_BINARY, data, {"--seed", "7", "--screen", "1080x1920"});
    for (const char* line : {"clock 1700000000", "advance 3000", "tapName acceptBtn", "advance 800",
                             "tapName key2", "tapName key5", "tapName okKey", "advance 2000"})
        game.run(line);
    struct Screen {
        const char* name;
        std::string reach;
        size_t pictures;  // baked pictures on the screen
    };
    const std::vector<Screen> screens = {
        {"the level end, its rays turning",
         "goto levelEnd {\"pack\": 1, \"level\": 3, \"oldPack\": 1, \"oldLevel\": 2, \"allLevelsComplete\": "
         "false, "
         "\"absLevel\": 2}",
         2},  // and the cover, still once its pieces have flown
        {"the wheel, its lights still", "goto selectTheme", 2},
        {"the daily end, its rays turning", "goto levelEndThemes", 1},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        game.run(screen.reach);
        for (int k = 0; k < 4; ++k) {
            game.run(k == 0 ? "advance 1500" : "advance 117");
            const auto out = nlohmann::json::parse(game.run("bakeCheck"));
            EXPECT_EQ(out["baked"].get<size_t>(), screen.pictures) << out.dump();
            // Turned twice (into the picture, then the picture), hard edges land up to a pixel
            // away: a few hundredths of the screen, along the edges, differ by more than 16.
            EXPECT_LT(out["mean"].get<double>(), 1.5) << out.dump();
            EXPECT_LT(out["farShare"].get<double>(), 0.03) << out.dump();
        }
    }
    EXPECT_EQ(game.finish(), 0) << game.stderrText();
    fs::remove_all(data);
}

}  // namespace
