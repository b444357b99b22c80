// Atlas descriptions: any text is taken or refused; a taken description has every frame inside
// its sheet and every name on a frame, and survives its own encoding.
#include <cstdint>
#include <string>

#include "common/atlasDescription.h"
#include "fuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto d = atlas::fromJson(std::string(reinterpret_cast<const char*>(data), size), &error);
    if (!d) {
        FUZZ_REQUIRE(!error.empty(), "a refused description says nothing");
        return 0;
    }
    for (const auto& f : d->sheet.frames) {
        FUZZ_REQUIRE(f.x >= 0 && f.y >= 0 && f.width >= 0 && f.height >= 0, "a frame with a negative side");
        FUZZ_REQUIRE(
            f.x + f.width <= d->sheet.sheetContentWidth && f.y + f.height <= d->sheet.sheetContentHeight,
            "a frame outside its sheet");
    }
    for (const auto& [name, n] : d->frameIndex)
        FUZZ_REQUIRE(d->frame(name).has_value(), "a name on no frame");
    const auto again = atlas::fromJson(atlas::toJson(*d));
    FUZZ_REQUIRE(again && again->sheet.frames == d->sheet.frames && again->frameIndex == d->frameIndex,
                 "a description does not survive its own encoding");
    return 0;
}
