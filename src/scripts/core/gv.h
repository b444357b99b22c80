#pragma once
// Game-wide values: device information, display metrics, tuning constants, the player's flags
// mirrored from the settings, font files, the nine atlases of the chosen resolution bucket and the
// game-services wrapper of the running platform. Built once on first use; read everywhere.

#include <array>
#include <memory>
#include <string>

#include "common/atlasDescription.h"
#include "platform/display.h"

namespace zorvel {

class GameNetwork;  // the game-services wrapper (gpgs or gCenter), see scripts/services/gameNetwork.h

// Language globals.
inline const std::string G_LNG = "ru";
inline constexpr int G_LNG_MULT = 2;  // bytes per letter of the content's words in UTF-8
inline constexpr int G_MAX_SLOG_LENGTH = 3;
inline constexpr int G_MAX_SLOGS_AT_FIELD = 25;

// The two game types; modules that must not build the whole record (the database) compare
// with these.
inline const std::string kStandartName = "standart";
inline const std::string kDailyPuzzleName = "dailyPuzzle";

struct ResolutionBucket {
    std::string name;  // "480_800", "720_1280" or "1536_2048"
    int mult = 1;
};
// The bucket for a portrait screen of w x h pixels.
ResolutionBucket chooseBucket(int pixelWidth, int pixelHeight);

struct GameValues {
    // Device information.
    std::string platform;
    std::string model;
    std::string platformVersion;
    std::string appVersion;
    std::string enviroment;

    // Display metrics, content units.
    double W = 320, H = 480, HW = 160, HH = 240;
    double safeAreaTop = 0, safeAreaBot = 0;
    double sideStep = 0;
    double toolBarH = 0;
    int mult = 1;
    std::string bucket;

    // Tuning constants.
    int CPanelRowsCnt = 20;
    int CPanelColsCnt = 5;
    int hintPrice = 25;
    int dailyPuzzleDeltaTime = 86400;
    std::string standartName = kStandartName;
    std::string dailyPuzzleName = kDailyPuzzleName;
    int dailyPuzzleCompleteAddCoins = 10;
    int completedLevelsToOpenDailyPuzzle = 3;
    int promoCellsCount = 4;
    std::array<int, 5> ach1to5Max{10, 50, 100, 500, 1000};
    int showRateDialogCnt = 5;

    // Player flags; the launch scene overwrites them with the stored values.
    int playSound = 0;
    int playMusic = 0;
    int playVoice = 0;
    int adsShow = 1;
    int guessedWords = 0;
    int playerAge = 0;
    int policyAndTerms = 0;

    // Font files.
    std::string neSkif = "9527.ttf";
    std::string calibrib = "calibrib.ttf";
    std::string droidSansBold = "DroidSansBold.ttf";
    std::string carterOne = "13477.otf";

    // Atlases of the chosen bucket: description and loaded sheet (the description is the sheet's).
    using Sheet = std::shared_ptr<const engine::ImageSheet>;
    const atlas::Description* gameSpriteInfo = nullptr;
    Sheet gameSpritesSprSheet;
    const atlas::Description* menuSpriteInfo = nullptr;
    Sheet menuSpritesSprSheet;
    const atlas::Description* dialogSpriteInfo = nullptr;
    Sheet dialogSpritesSprSheet;
    const atlas::Description* packsSpriteInfo = nullptr;
    Sheet packsSpritesSprSheet;
    const atlas::Description* packsWholeSpriteInfo = nullptr;
    Sheet packsWholeSpritesSprSheet;
    const atlas::Description* tutorialSpriteInfo = nullptr;
    Sheet tutorialSpritesSprSheet;
    const atlas::Description* promoSpriteInfo = nullptr;
    Sheet promoSpritesSprSheet;
    const atlas::Description* animationsSpriteInfo = nullptr;
    Sheet animationsSpritesSprSheet;
    const atlas::Description* themesInfo = nullptr;
    Sheet themesSprSheet;

    // The game-services wrapper of the running platform; every caller goes through it.
    GameNetwork* gn = nullptr;
};

// The shared record, built on first use from the platform's system services.
GameValues& gv();
// Rebuilds the record from the current system services (tests that change the screen or the
// platform call it).
void rebuildGv();

}  // namespace zorvel
