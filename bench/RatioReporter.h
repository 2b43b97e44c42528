// The console reporter of the decimal benchmarks: it keeps the CPU time per
// iteration of each benchmark (the median when repetitions are asked for, else
// the single run) and prints ours against decimal128 per operation.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    // The name the other side's benchmarks carry ("<reference>/<op>").
    std::string reference = "decimal128";

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            const std::string name = r.run_name.str();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                times[name] = r.GetAdjustedCPUTime();
            else if (r.run_type == Run::RT_Iteration && r.iterations > 0 && r.repetitions <= 1)
                times[name] = r.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // One line per operation with both times: "ours/<op>" against "<reference>/<op>".
    void PrintRatios(const char* title, std::initializer_list<const char*> operations) const
    {
        std::printf("\n%-10s %12s %14s %8s\n", title, "ours (ns)", (reference + " (ns)").c_str(), "ratio");
        for (const char* op : operations) {
            const auto ours = times.find(std::string("ours/") + op);
            const auto theirs = times.find(reference + "/" + op);
            if (ours == times.end() || theirs == times.end()) continue;
            std::printf("%-10s %12.1f %14.1f %8.2f\n", op, ours->second, theirs->second, ours->second / theirs->second);
        }
    }
};

// The main of a ratio benchmark: runs the benchmarks (unknown arguments refused)
// and prints the ratios of the operations under the title.
inline int RunWithRatios(int argc, char** argv, const char* title, std::initializer_list<const char*> operations,
                         const char* reference = "decimal128")
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    reporter.reference = reference;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(title, operations);
    benchmark::Shutdown();
    return 0;
}
