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
    // A benchmark's CPU time per iteration in the unit it was reported in.
    struct Time {
        double value = 0;
        benchmark::TimeUnit unit = benchmark::kNanosecond;

        double Seconds() const { return value / benchmark::GetTimeUnitMultiplier(unit); }
    };
    std::map<std::string, Time> times;
    // The name the other side's benchmarks carry ("<reference>/<op>").
    std::string reference = "decimal128";
    // A line printed under the ratios (what the reference computes in), or none.
    std::string note;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            const std::string name = r.run_name.str();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                times[name] = {r.GetAdjustedCPUTime(), r.time_unit};
            else if (r.run_type == Run::RT_Iteration && r.iterations > 0 && r.repetitions <= 1)
                times[name] = {r.GetAdjustedCPUTime(), r.time_unit};
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // One line per operation with both times, each in the unit its benchmark reports (benchmarks
    // of one table may take different units), and their ratio: "ours/<op>" against
    // "<reference>/<op>".
    std::string Ratios(const char* title, std::initializer_list<const char*> operations) const
    {
        std::string text = Line("\n%-10s %15s %19s %8s\n", title, "ours", reference.c_str(), "ratio");
        for (const char* op : operations) {
            const auto ours = times.find(std::string("ours/") + op);
            const auto theirs = times.find(reference + "/" + op);
            if (ours == times.end() || theirs == times.end()) continue;
            text += Line("%-10s %12.1f %-2s %16.1f %-2s %8.2f\n", op, ours->second.value,
                         benchmark::GetTimeUnitString(ours->second.unit), theirs->second.value,
                         benchmark::GetTimeUnitString(theirs->second.unit),
                         ours->second.Seconds() / theirs->second.Seconds());
        }
        if (!note.empty()) text += note + "\n";
        return text;
    }

    void PrintRatios(const char* title, std::initializer_list<const char*> operations) const
    {
        std::fputs(Ratios(title, operations).c_str(), stdout);
    }

private:
    template <typename... Args>
    static std::string Line(const char* format, Args... args)
    {
        char line[256];
        std::snprintf(line, sizeof line, format, args...);
        return line;
    }
};

// The main of a ratio benchmark: runs the benchmarks (unknown arguments refused)
// and prints the ratios of the operations under the title.
inline int RunWithRatios(int argc, char** argv, const char* title, std::initializer_list<const char*> operations,
                         const char* reference = "decimal128", const char* note = nullptr)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    reporter.reference = reference;
    if (note != nullptr) reporter.note = note;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(title, operations);
    benchmark::Shutdown();
    return 0;
}
