#pragma once
// Every benchmark states its figures twice: on its own terminal lines, and through these calls for
// the table `make bench` prints once all of them have run (bench/report/benchSummary.cpp).

#include <string>

namespace bench_report {

// Records one figure of this program with its goal in words and whether it is met. The first
// figure a run records replaces what an earlier run of the same program left.
void figure(const std::string& what, double value, const std::string& unit, const std::string& goal,
            bool met);

// A ratio of the measured side against its baseline whose goal is an upper bound: records it and
// returns it.
double ratio(const std::string& what, double measured, double baseline, double goalAtMost);

// A count or a size whose goal is an upper bound (for example frames presented while idle, goal 0).
void atMost(const std::string& what, double value, const std::string& unit, double goalAtMost);

}  // namespace bench_report
