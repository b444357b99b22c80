/*
 * Builds up, from the driver commands a test sends and the text they print, which screens the test
 * had on show or passed through, and stores the result as one small text file per test. started
 * and ran fill the lists in memory, write puts them on disk, and readScreensRecords turns a
 * directory of such files back into records sorted by test. The writer and the reader share their
 * line prefixes, so a change to one has to be made in the other.
 */
#include "screensSeen.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace journey_test {

void ScreensSeen::add(std::vector<std::string>& to, const std::string& name) {
    if (!name.empty() && std::find(to.begin(), to.end(), name) == to.end()) to.push_back(name);
}

void ScreensSeen::started(const std::vector<std::string>& options) {
    // The first reason found stays: once notAJourney_ is set, neither a later option nor a later
    // command replaces it.
    for (const auto& o : options)
        if (o == "--level" && notAJourney_.empty()) notAJourney_ = "opens a level with --level";
}

void ScreensSeen::ran(const std::string& line, const std::string& output) {
    const std::string command = line.substr(0, line.find(' '));
    if ((command == "goto" || command == "overlay" || command == "hideOverlay") && notAJourney_.empty())
        notAJourney_ = "moves by " + command;
    if (command != "dump") return;
    // The dump opens with its "scenes" record; only that is read, not the whole display tree.
    const auto key = output.find("\"scenes\"");
    // Each search runs only if the one before it hit, so npos carries through to the single test
    // below.
    const auto open = key == std::string::npos ? key : output.find('{', key);
    const auto close = open == std::string::npos ? open : output.find('}', open);
    if (close == std::string::npos) return;
    // With exceptions off, text that does not parse gives a discarded value, which is no object
    // and is dropped by the next line.
    const auto scenes = nlohmann::json::parse(output.substr(open, close - open + 1), nullptr, false);
    if (!scenes.is_object()) return;
    add(shown_, scenes.value("current", ""));
    add(shown_, scenes.value("overlay", ""));
    add(through_, scenes.value("previous", ""));
}

bool ScreensSeen::write(const std::filesystem::path& dir, const std::string& test) const {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::ofstream out(dir / (test + ".txt"));
    out << (notAJourney_.empty() ? "journey" : "not a journey: " + notAJourney_) << "\n";
    for (const auto& s : shown_) out << "shown " << s << "\n";
    for (const auto& s : through_) out << "through " << s << "\n";
    // Flushing first lets a failed write show in the stream state that is returned.
    out.flush();
    return static_cast<bool>(out);
}

std::vector<ScreensRecord> readScreensRecords(const std::filesystem::path& dir) {
    std::vector<ScreensRecord> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        ScreensRecord r;
        r.test = entry.path().stem().string();
        std::string line;
        if (!std::getline(in, line)) throw std::runtime_error("empty record " + entry.path().string());
        // rfind at position 0 tests for a prefix; 15, like the 6 and 8 below, is that prefix's
        // length.
        if (line.rfind("not a journey: ", 0) == 0)
            r.notAJourney = line.substr(15);
        else if (line != "journey")
            throw std::runtime_error(entry.path().string() + ": no journey line");
        while (std::getline(in, line)) {
            if (line.rfind("shown ", 0) == 0)
                r.shown.insert(line.substr(6));
            else if (line.rfind("through ", 0) == 0)
                r.through.insert(line.substr(8));
            else
                throw std::runtime_error(entry.path().string() + ": cannot read \"" + line + "\"");
        }
        out.push_back(std::move(r));
    }
    // A directory that cannot be opened gives an empty loop, so its error surfaces only here.
    if (ec) throw std::runtime_error("cannot read " + dir.string() + ": " + ec.message());
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.test < b.test; });
    return out;
}

}  // namespace journey_test
