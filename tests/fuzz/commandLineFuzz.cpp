// The command line: any arguments (the input split at NUL bytes) are taken or refused with a
// message, and what is taken is within the ranges the app relies on.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzzCheck.h"
#include "platform/app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    const engine::AppOptions o = engine::parseCommandLine(args);
    if (!o.error.empty()) return 0;
    FUZZ_REQUIRE(
        o.screenWidth >= 0 && o.screenWidth <= 16384 && o.screenHeight >= 0 && o.screenHeight <= 16384,
        "a screen size out of range was taken");
    for (double inset :
         {o.safeAreaPixels.top, o.safeAreaPixels.bottom, o.safeAreaPixels.left, o.safeAreaPixels.right})
        FUZZ_REQUIRE(std::isfinite(inset) && inset >= 0, "an unusable inset was taken");
    if (o.screenWidth > 0)
        FUZZ_REQUIRE(engine::safeAreaFits(o.safeAreaPixels, o.screenWidth, o.screenHeight),
                     "insets that cover the screen were taken");
    for (const auto& [key, value] : o.extra)
        FUZZ_REQUIRE(key == "level" || key == "ads", "an unknown option was taken");
    FUZZ_REQUIRE(o.headless == !o.script.empty(), "a script without --headless (or the reverse) was taken");
    return 0;
}
