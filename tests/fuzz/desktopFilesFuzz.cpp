// The desktop services' JSON files: any bytes in the game-services account (gameProfile.json) or
// the reminder schedule read as a fresh or partial state (a damaged file set aside), and the
// services go on working over it.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "fuzzCheck.h"
#include "platform/sdk/localGameProfile.h"
#include "platform/sdk/localReminderService.h"
#include "platform/system.h"

namespace {
// The lambda runs on the first call only, so all inputs of one process rewrite the same two files,
// and the process id in the name keeps parallel runs apart.
const std::filesystem::path& directory() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("zorvel-fuzz-files-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

void write(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A damaged file is set aside beside the original; each input starts from an empty directory.
void clearDirectory() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(directory(), ec))
        std::filesystem::remove_all(e.path(), ec);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::sys().setWallClock(1767225600);
    clearDirectory();
    const auto profileFile = directory() / "gameProfile.json";
    write(profileFile, data, size);
    {
        engine::sdk::LocalGameProfile profile(profileFile);
        profile.setSignedIn(true);
        const long long before = profile.eventCount("ev");
        FUZZ_REQUIRE(before >= 0, "a negative event count was taken");
        profile.incrementEvent("ev", std::numeric_limits<long long>::max());
        FUZZ_REQUIRE(profile.eventCount("ev") >= before, "an event count went down");
        profile.submitScore("board", 10);
        (void)profile.highScore("board");
        profile.unlock("a1");
    }
    const auto remindersFile = directory() / "reminders.json";
    write(remindersFile, data, size);
    {
        engine::sdk::LocalReminderService reminders(remindersFile);
        (void)reminders.scheduled();
        reminders.schedule(3600, {.alert = "a", .badge = 1, .sound = ""});
        reminders.schedule(1e300, {.alert = "b", .badge = 0, .sound = ""});
        FUZZ_REQUIRE(!reminders.scheduled().empty(), "a scheduled reminder was lost");
        reminders.cancelAll();
        (void)reminders.delivered();
    }
    return 0;
}
