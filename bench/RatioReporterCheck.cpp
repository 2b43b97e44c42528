// Checks the ratio table of the benchmarks (RatioReporter.h): each row shows its times in the unit
// its benchmarks report, and the ratio compares the times themselves, whatever their units. A
// wrong line fails the program with the line it printed.
#include <cstdio>
#include <string>

#include "RatioReporter.h"

namespace {
int failures = 0;

void Expect(const std::string& text, const std::string& line)
{
    if (text.find(line) == std::string::npos) {
        std::fprintf(stderr, "RatioReporterCheck: no line\n  %s\nin\n%s", line.c_str(), text.c_str());
        ++failures;
    }
}
} // namespace

int main()
{
    RatioReporter reporter;
    reporter.reference = "reference";
    reporter.times["ours/sin 60"] = {12.5, benchmark::kMicrosecond};
    reporter.times["reference/sin 60"] = {25.0, benchmark::kMicrosecond};
    reporter.times["ours/mean"] = {300.0, benchmark::kNanosecond};
    reporter.times["reference/mean"] = {1.5, benchmark::kMicrosecond};
    const std::string text = reporter.Ratios("stat", {"sin 60", "mean"});
    Expect(text, "sin 60             12.5 us             25.0 us     0.50\n");
    Expect(text, "mean              300.0 ns              1.5 us     0.20\n");
    if (failures == 0)
        std::puts("RatioReporterCheck: every row in its own unit");
    return failures == 0 ? 0 : 1;
}
