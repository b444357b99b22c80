#pragma once
// The word-count achievements: counts the words found in first plays of pack levels and unlocks
// an achievement when the count lands exactly on its threshold.

#include <optional>
#include <string>
#include <vector>

namespace zorvel {

class AchChecker {
public:
    // Called once per found word, right after it leaves the remaining-words list.
    void checkAch1to5(const std::string& gameType, int completed);
    // The unlock flags as the checker holds them (element i is achievement i + 1).
    const std::vector<int>& flags();
    // Reads the flags from the table again at the next use (after a rolled-back unlock).
    void reload() { open_.reset(); }

private:
    std::optional<std::vector<int>> open_;  // read from the table once, then kept in step with it
};

// The shared checker, created on first use.
AchChecker& achChecker();
// Forgets the checker so the next use reads the table again (tests).
void resetAchChecker();

}  // namespace zorvel
