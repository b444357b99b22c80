// The driver script: any text, line by line, is run or refused command by command by the headless
// game, whatever the lines ask of the scenes, the clock, the taps and the services.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fuzzGame.h"

namespace {
// `advance` and `drag` step every frame: within their one-day cap they could starve the fuzzer,
// so only short ones run, and those past the cap (which must be refused at once).
bool worthRunning(const std::string& line) {
    if (line.size() > 1 << 16 || line.find("screenshot") != std::string::npos) return false;
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command != "advance" && command != "drag") return true;
    std::vector<std::string> args;
    for (std::string word; words >> word;) args.push_back(word);
    if (command == "drag" && args.size() < 5) return true;  // the default 300 ms
    if (args.empty()) return true;
    const double ms = std::strtod(args.back().c_str(), nullptr);
    return !(ms > 2000 && ms <= 86400000.0);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::bootHeadlessGame();
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    int lines = 0;
    while (std::getline(script, line) && lines++ < 64) {
        if (worthRunning(line)) fuzz_support::run(line);
    }
    fuzz_support::leaveToEmptyStage();
    fuzz_support::run("clock real");
    return 0;
}
