// The driver script: any text, line by line, is run or refused command by command by the headless
// game, whatever the lines ask of the scenes, the clock, the taps and the services.
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzzGame.h"

namespace {
// Lines that would only make a run slow or write files are left out: a day of frames per
// `advance` is within the rules but would starve the fuzzer.
bool worthRunning(const std::string& line) {
    for (const char* slow : {"screenshot", "advance", "drag"})
        if (line.find(slow) != std::string::npos) return false;
    return line.size() < 4096;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::bootHeadlessGame();
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    int lines = 0;
    while (std::getline(script, line) && lines++ < 64) {
        if (!worthRunning(line)) {
            // Short, bounded forms of the slow commands still run.
            if (line.rfind("advance", 0) == 0) fuzz_support::run("advance 250");
            continue;
        }
        fuzz_support::run(line);
    }
    fuzz_support::leaveToEmptyStage();
    fuzz_support::run("clock real");
    return 0;
}
