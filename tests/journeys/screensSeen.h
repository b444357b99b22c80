#pragma once
// The screens a journey showed: every scene and overlay a dump found on show while the journey
// ran, and the scenes it passed through (a dump's previous scene), written per test to a record
// in the build tree that the screen coverage check reads after the journeys. A test that moves by
// `goto`, `overlay` or `hideOverlay`, or opens a level from the command line, is no journey: its
// record says so and counts for nothing.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace journey_test {

class ScreensSeen {
public:
    // A game started with these options.
    void started(const std::vector<std::string>& options);
    // A driver command and what it printed.
    void ran(const std::string& line, const std::string& output);
    // Writes `dir`/`test`.txt: "journey" or "not a journey: why", then "shown NAME" and
    // "through NAME" lines. Returns false when the record cannot be written.
    bool write(const std::filesystem::path& dir, const std::string& test) const;

    const std::vector<std::string>& shown() const { return shown_; }

private:
    static void add(std::vector<std::string>& to, const std::string& name);
    std::vector<std::string> shown_, through_;
    std::string notAJourney_;
};

// One record as the coverage check reads it back.
struct ScreensRecord {
    std::string test, notAJourney;
    std::set<std::string> shown, through;
};
// Every record in `dir`; throws std::runtime_error on a record it cannot read.
std::vector<ScreensRecord> readScreensRecords(const std::filesystem::path& dir);

}  // namespace journey_test
