/*
 * Builds a throwaway resource directory and points the engine at it, so that tests can load
 * atlases, sounds and texts without the shipped assets. buildFixtureTree writes a description and
 * a dummy image for each bucket and atlas, then the sounds and the text table. useResources must
 * come afterwards: it configures the system services with that directory and then rebuilds the
 * game values. The caller removes the directory when done.
 */
#include "kitFixture.h"

#include <unistd.h>
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../support/soundFiles.h"
#include "platform/system.h"
#include "scripts/core/gv.h"

namespace kit {

namespace {
// The sheets' images are never drawn by these tests; the loader only needs each file present.
constexpr const char* kPlaceholderImage = "not drawn";

// Halves round up and quarters round to the nearest: 131 becomes 66 and 33, and 25 becomes 13 and
// 6. Any other bucket name keeps the full size.
int bucketSize(int size1536, const std::string& bucket) {
    if (bucket == "720_1280") return (size1536 + 1) / 2;
    if (bucket == "480_800") return (size1536 + 2) / 4;
    return size1536;
}
}  // namespace

const FrameSizes& fixtureFrames() {
    static const FrameSizes frames = {
        {"arrow", {80, 104}},         {"dialog_box_1", {91, 91}},  {"dialog_box_2", {25, 91}},
        {"music_idle", {131, 130}},   {"music_press", {131, 130}}, {"red_button", {378, 147}},
        {"theme9", {252, 250}},       {"theme10", {252, 250}},     {"tutorial_box_1", {91, 91}},
        {"tutorial_box_2", {25, 91}},
    };
    return frames;
}

atlas::Description fixtureDescription(const FrameSizes& frames, const std::string& bucket) {
    std::vector<std::string> names;
    for (const auto& [name, size] : frames) names.push_back(name);
    // The map iterates in plain string order, so the names are sorted again by the atlas rule
    // before they are numbered.
    std::sort(names.begin(), names.end(), atlas::frameNameLess);
    atlas::Description d;
    int x = 3, tallest = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        auto [w, h] = frames.at(names[i]);
        atlas::FrameRect r{x, 3, bucketSize(w, bucket), bucketSize(h, bucket)};
        d.sheet.frames.push_back(r);
        // Frame numbers start at 1, one more than the position in the frames vector.
        d.frameIndex[names[i]] = static_cast<int>(i) + 1;
        x += r.width + 4;
        tallest = std::max(tallest, r.height);
    }
    // x has already moved past the last frame and its gap of 4, so that gap is swapped for the
    // margin of 3. A single frame 80 wide leaves x at 87 and gives a sheet width of 86 = 3 + 80 +
    // 3.
    d.sheet.sheetContentWidth = x - 4 + 3;
    d.sheet.sheetContentHeight = tallest + 6;
    return d;
}

void writeFile(const std::filesystem::path& file, const std::string& content) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

std::filesystem::path buildFixtureTree(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("zorvel-kit-" + name + "-" + std::to_string(getpid()));
    // The process id keeps test processes running side by side apart; a leftover directory of the
    // same name is cleared first.
    std::filesystem::remove_all(dir);
    for (const auto& bucket : atlas::bucketNames())
        for (const auto& atlasName : atlas::atlasNames()) {
            writeFile(dir / atlas::descriptionPath(bucket, atlasName),
                      atlas::toJson(fixtureDescription(fixtureFrames(), bucket)));
            writeFile(dir / atlas::imagePath(bucket, atlasName), kPlaceholderImage);
        }
    for (const auto& sound : testsupport::soundFiles()) writeFile(dir / ("sounds/" + sound + ".mp3"), "");
    nlohmann::json texts = {
        {"Menu", {{"en", "MENU"}, {"ru", "МЕНЮ"}}},
        {"Exit", {{"en", "EXIT"}, {"ru", "ВЫЙТИ"}}},
        {"OnlyEnglish", {{"en", "English only"}}},
        {"HelpText1", {{"en", "Line one\nline two"}, {"ru", "Строка один\nстрока два"}}},
    };
    writeFile(dir / "texts.json", texts.dump());
    return dir;
}

void useResources(const std::filesystem::path& resources, int pixelWidth, int pixelHeight) {
    engine::System::Config c;
    c.platform = "linux";
    c.environment = "device";
    c.pixelWidth = pixelWidth;
    c.pixelHeight = pixelHeight;
    c.resourceDir = resources;
    c.documentsDir = resources / "documents";
    c.headless = true;
    // The game values are computed from this configuration, so rebuilding them has to come second.
    engine::sys().configure(c);
    zorvel::rebuildGv();
}

}  // namespace kit
