/*
 * Appends each benchmark figure as one line of five tab-separated fields to a file of the running
 * program. ratio and atMost judge a value against an upper bound and hand the verdict to figure,
 * which does all the writing. A flag kept across calls makes the first one empty the file.
 */
#include "benchReport.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace bench_report {
namespace {

// One file per program in the results directory, named after the program.
std::filesystem::path resultsFile() {
    return std::filesystem::path(ZORVEL_BENCH_RESULTS_DIR) /
           (std::string(program_invocation_short_name) + ".tsv");
}

// A tab or newline inside a text would add a field or break the line in two.
std::string clean(std::string s) {
    for (char& c : s)
        if (c == '\t' || c == '\n') c = ' ';
    return s;
}

std::string number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3g", v);
    return buf;
}

}  // namespace

void figure(const std::string& what, double value, const std::string& unit, const std::string& goal,
            bool met) {
    static bool started = false;
    const auto file = resultsFile();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, started ? std::ios::app : std::ios::trunc);
    out << clean(what) << '\t' << number(value) << '\t' << clean(unit) << '\t' << clean(goal) << '\t'
        << (met ? "met" : "MISSED") << '\n';
    // Buffered output may fail only at the flush, so the stream is tested after it.
    out.flush();
    // The table is a convenience; a figure that could not be kept is still on the terminal.
    if (!out) std::fprintf(stderr, "bench: could not record '%s' in %s\n", what.c_str(), file.c_str());
    started = true;
}

// A baseline of 0 or less gives a ratio of 0 that still counts as missed. The unrounded ratio is
// compared: 1.304 against a goal of 1.3 is recorded as 1.3 and MISSED.
double ratio(const std::string& what, double measured, double baseline, double goalAtMost) {
    const double r = baseline > 0 ? measured / baseline : 0;
    figure(what, r, "x", "at most " + number(goalAtMost) + " x", baseline > 0 && r <= goalAtMost);
    return r;
}

void atMost(const std::string& what, double value, const std::string& unit, double goalAtMost) {
    figure(what, value, unit, "at most " + number(goalAtMost) + (unit.empty() ? "" : " " + unit),
           value <= goalAtMost);
}

}  // namespace bench_report
