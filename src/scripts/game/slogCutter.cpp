/*
 * Turns words into lists of tile strings by two separate routes. Pack words are cut at the
 * separators they already carry; daily words are split into characters, given a list of part
 * lengths, and regrouped after those lengths are shuffled.
 */
#include "scripts/game/slogCutter.h"

#include "scripts/core/gv.h"
#include "scripts/game/gridLayout.h"

namespace zorvel {

// Empty pieces are kept, so n stars always give n + 1 parts: "a**b" gives "a", "" and "b", and an
// empty text gives one empty part.
std::vector<std::string> cutPackSlogs(const std::string& slogs) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        auto star = slogs.find('*', start);
        if (star == std::string::npos) {
            parts.push_back(slogs.substr(start));
            return parts;
        }
        parts.push_back(slogs.substr(start, star - start));
        start = star + 1;
    }
}

std::vector<std::string> splitCharacters(const std::string& text) {
    std::vector<std::string> chars;
    for (unsigned char c : text) {
        // Continuation bytes (10xxxxxx) belong to the character before them.
        if ((c & 0xC0) == 0x80 && !chars.empty())
            chars.back().push_back(static_cast<char>(c));
        else
            chars.emplace_back(1, static_cast<char>(c));
    }
    return chars;
}

std::vector<int> dailyPartLengths(int n) {
    if (n <= 0) return {};
    // A one-letter word has no rule of its own; it stays one tile so the word can still be built.
    if (n <= 2) return {n};
    if (n == 3) return {2, 1};
    if (n == 4) return {2, 2};
    std::vector<int> parts;
    int rest = n;
    while (rest > G_MAX_SLOG_LENGTH) {
        parts.push_back(G_MAX_SLOG_LENGTH);
        rest -= G_MAX_SLOG_LENGTH;
    }
    parts.push_back(rest);
    // A last part of 1 is evened out with the part before it: with a limit of 3, 7 goes from 3, 3,
    // 1 to 3, 2, 2. The total stays n only because 2 + 2 equals 3 + 1, so this step depends on
    // that limit.
    if (parts.back() == 1) {
        parts[parts.size() - 2] = 2;
        parts.back() = 2;
    }
    return parts;
}

std::vector<std::string> cutDailyWord(const std::string& word, const RandomInt& random) {
    auto chars = splitCharacters(word);
    auto lengths = dailyPartLengths(static_cast<int>(chars.size()));
    // Only the lengths change order, never the letters: lengths 2, 3, 2 cut "abcdefg" into "ab",
    // "cde", "fg". They must add up to the character count, since `at` is not checked against it.
    shuffleTogether(random, lengths);
    std::vector<std::string> tiles;
    size_t at = 0;
    for (int len : lengths) {
        std::string tile;
        for (int i = 0; i < len; ++i) tile += chars[at++];
        tiles.push_back(std::move(tile));
    }
    return tiles;
}

}  // namespace zorvel
