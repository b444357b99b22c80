#pragma once
// The headless game the fuzz harnesses and the fault tests play: the app over the built asset
// tree, a fresh working copy of the shipped database in a data directory of its own, the game's
// scenes and the desktop services, as `zorvel --headless` starts it (without the launch scene's
// consent screens, which do not exist yet).

#include <filesystem>
#include <string>

namespace fuzz_support {

// Starts the headless game once per process (later calls only reset the level progress).
void bootHeadlessGame(int pixelWidth = 720, int pixelHeight = 1280);
// Runs one driver command; "" or what went wrong.
std::string run(const std::string& line);
// The data directory of the booted game.
const std::filesystem::path& dataDir();
// Leaves any level for an empty stage, so the next input starts from the same place.
void leaveToEmptyStage();

}  // namespace fuzz_support
