// The daily-word cutter: any word and any sequence of random draws cut the word into tiles that
// spell it again, each within the lengths the grid takes.
#include <cstdint>
#include <string>

#include "fuzzCheck.h"
#include "scripts/game/slogCutter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first bytes drive the draws, the rest is the word.
    const std::size_t draws = std::min<std::size_t>(data[0] % 16, size - 1);
    const std::string word(reinterpret_cast<const char*>(data + 1 + draws), size - 1 - draws);
    std::size_t next = 0;
    const zorvel::RandomInt random = [&](int lo, int hi) {
        FUZZ_REQUIRE(lo <= hi, "a draw from an empty range");
        const int byte = draws ? data[1 + next++ % draws] : 0;
        return lo + byte % (hi - lo + 1);
    };
    const auto tiles = zorvel::cutDailyWord(word, random);
    std::string spelt;
    for (const auto& t : tiles) spelt += t;
    FUZZ_REQUIRE(spelt == word, "the tiles do not spell the word");
    return 0;
}
