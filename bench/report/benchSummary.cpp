// Prints the table of every figure the benchmarks of this `make bench` recorded, program by
// program, each with its goal and whether it is met, and how many were missed.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Row {
    std::string program, what, value, unit, goal, met;
};

// An empty field between two tabs is kept, so a figure without a unit still splits into five
// fields, the third one empty.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string f;
    while (std::getline(in, f, '\t')) fields.push_back(f);
    return fields;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESULTS_DIR\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With ec given, a directory that cannot be opened yields no entries instead of throwing, and
    // the run ends at the message for no figures.
    for (const auto& e : std::filesystem::directory_iterator(argv[1], ec))
        if (e.path().extension() == ".tsv") files.push_back(e.path());
    // Directory order is unspecified; sorting gives the programs the same order on each run.
    std::sort(files.begin(), files.end());

    std::vector<Row> rows;
    for (const auto& f : files) {
        std::ifstream in(f);
        std::string line;
        while (std::getline(in, line)) {
            const auto v = split(line);
            // Skips incomplete or malformed lines, so v[0] to v[4] exist below.
            if (v.size() != 5) continue;
            rows.push_back({f.stem().string(), v[0], v[1], v[2], v[3], v[4]});
        }
    }
    if (rows.empty()) {
        std::printf("\nNo benchmark recorded a figure in %s.\n", argv[1]);
        return 0;
    }
    // The starting widths are the lengths of the headings, from 7 for program to 4 for goal, so a
    // column is never narrower than its title.
    size_t wp = 7, ww = 6, wv = 5, wg = 4;
    for (const auto& r : rows) {
        wp = std::max(wp, r.program.size());
        ww = std::max(ww, r.what.size());
        wv = std::max(wv, r.value.size() + 1 + r.unit.size());
        wg = std::max(wg, r.goal.size());
    }
    std::printf("\n%-*s  %-*s  %*s  %-*s  %s\n", int(wp), "program", int(ww), "figure", int(wv), "value",
                int(wg), "goal", "");
    int missed = 0;
    std::string last;
    for (const auto& r : rows) {
        const std::string value = r.unit.empty() ? r.value : r.value + " " + r.unit;
        // Rows of one file are adjacent, so comparing with the previous row is enough to show each
        // program's name once.
        std::printf("%-*s  %-*s  %*s  %-*s  %s\n", int(wp), r.program == last ? "" : r.program.c_str(),
                    int(ww), r.what.c_str(), int(wv), value.c_str(), int(wg), r.goal.c_str(), r.met.c_str());
        last = r.program;
        // Any text other than met counts as missed; the count leaves the exit status at 0.
        if (r.met != "met") ++missed;
    }
    std::printf("\n%zu figures, %d missed their goal.\n", rows.size(), missed);
    return 0;
}
