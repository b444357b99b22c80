#pragma once
// Reproducible draws for the grid tests: a seeded generator and scripted draw sequences.

#include <deque>
#include <random>

#include "scripts/game/slogCutter.h"

namespace zorvel::test {

inline RandomInt seededRandom(unsigned seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(*engine); };
}

// Always draws the top of the range: Fisher-Yates then swaps nothing.
inline int keepOrder(int, int hi) {
    return hi;
}
// Always draws the bottom of the range.
inline int drawLowest(int lo, int) {
    return lo;
}

}  // namespace zorvel::test
