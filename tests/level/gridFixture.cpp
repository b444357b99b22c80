/*
 * Builds a complete small engine environment for each grid display test and takes it down again.
 * SetUp writes empty sounds and generated atlases into a temporary directory, points the engine at
 * it, and only then rebuilds the shared game values, which need those files. After that it swaps
 * in a measurer with fixed advances, so layout does not depend on installed fonts. TearDown resets
 * the engine before it deletes the directory.
 */
#include "gridFixture.h"

#include <unistd.h>

#include <fstream>

#include "../support/soundFiles.h"
#include "common/atlasDescription.h"
#include "platform/core_testing.h"
#include "platform/scenes.h"
#include "platform/system.h"
#include "scripts/core/gv.h"
#include "scripts/game/slogCutter.h"

namespace zorvel::test {

namespace {
// Frame name -> pixel size in the fixture's game atlas.
const std::vector<std::pair<std::string, std::pair<int, int>>> kFrames = {
    {"syllable_idle_standart", {100, 60}},
    {"syllable_idle_dailyPuzzle", {100, 60}},
    {"syllable_press", {100, 60}},
    {"syllable_used_standart", {100, 60}},
    {"syllable_used_dailyPuzzle", {100, 60}},
    {"syllable_fill_1", {20, 40}},
    {"syllable_fill_2", {10, 40}},
    {"syllable_fill_3", {20, 40}},
    {"score_back_1_standart", {30, 60}},
    {"score_back_2_standart", {10, 60}},
    {"score_back_3_standart", {30, 60}},
    {"score_back_1_dailyPuzzle", {30, 60}},
    {"score_back_2_dailyPuzzle", {10, 60}},
    {"score_back_3_dailyPuzzle", {30, 60}},
    {"zorvel_button_idle", {120, 100}},
    {"zorvel_button_used", {120, 100}},
    {"banan", {40, 50}},
};

// An overlay that only needs to exist.
class EmptyOverlay : public engine::Scene {};
}  // namespace

// Counts characters and not bytes, as a Cyrillic letter takes two bytes in UTF-8: "ко" at size 20
// is 0.5 * 20 * 2 = 20 wide and 20 high. The wrap width is ignored, so a text is always one line.
engine::TextSize FixedMeasurer::measure(const std::string& text, const std::string&, double fontSize,
                                        double) {
    return {0.5 * fontSize * static_cast<double>(splitCharacters(text).size()), fontSize};
}

int GridDisplayTest::characters(const std::string& text) {
    return static_cast<int>(splitCharacters(text).size());
}

void GridDisplayTest::SetUp() {
    engine::resetCoreForTests();
    // The process id keeps test processes that run at the same time out of each other's files.
    resources_ = std::filesystem::temp_directory_path() / ("zorvel-grid-" + std::to_string(getpid()));
    std::filesystem::create_directories(resources_ / "sounds");
    // The temporary stream creates the file and closes it at once, which leaves it empty.
    for (const auto& s : testsupport::soundFiles()) std::ofstream(resources_ / "sounds" / (s + ".mp3"));
    // Every atlas of every bucket holds the fixture frames; the images are never drawn.
    atlas::Description d;
    // Frames lie side by side in one row: the first starts at 0, the second at 100.
    int x = 0;
    for (const auto& [name, size] : kFrames) {
        d.sheet.frames.push_back({x, 0, size.first, size.second});
        // Taken after the push, so frame numbers count from 1.
        d.frameIndex[name] = static_cast<int>(d.sheet.frames.size());
        x += size.first;
    }
    d.sheet.sheetContentWidth = x;
    // The height of the tallest frame, so every frame fits in the sheet.
    d.sheet.sheetContentHeight = 100;
    auto write = [](const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    };
    for (const auto& bucket : atlas::bucketNames())
        for (const auto& atlasName : atlas::atlasNames()) {
            write(resources_ / atlas::descriptionPath(bucket, atlasName), atlas::toJson(d));
            write(resources_ / atlas::imagePath(bucket, atlasName), "not drawn");
        }

    engine::System::Config c;
    c.platform = "linux";
    c.environment = "device";
    c.pixelWidth = 640;
    c.pixelHeight = 960;
    c.resourceDir = resources_;
    // Lies inside the resource directory, so anything a test saves is removed with it.
    c.documentsDir = resources_ / "documents";
    c.headless = true;
    engine::sys().configure(c);
    rebuildGv();
    engine::setTextMeasurer(std::make_shared<FixedMeasurer>());
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // sprites.
    ASSERT_TRUE(gv().gameSpritesSprSheet && gv().gameSpriteInfo);
    engine::scenes().registerScene("allCellsSelected", [] { return std::make_unique<EmptyOverlay>(); });
}

void GridDisplayTest::TearDown() {
    engine::resetCoreForTests();
    std::filesystem::remove_all(resources_);
}

}  // namespace zorvel::test
