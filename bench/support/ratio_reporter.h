#pragma once
// A console reporter that also remembers each benchmark's real time per iteration (in microseconds,
// whatever unit the benchmark reports in), so a bench can print ratios and frame-budget shares after
// the run.
#include <cstdio>
#include <map>
#include <string>

#include <benchmark/benchmark.h>

namespace BenchSupport {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
                times[r.benchmark_name()] = r.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints "label: a / b = ratio (target)"; returns the ratio, or -1 when either is missing.
    double PrintRatio(const std::string& label, const std::string& a, const std::string& b, double target) const {
        auto ia = times.find(a), ib = times.find(b);
        if (ia == times.end() || ib == times.end() || ib->second <= 0) return -1;
        const double ratio = ia->second / ib->second;
        std::printf("%s: %.2fx (target within %.1fx) %s\n", label.c_str(), ratio, target,
                    ratio <= target ? "ok" : "OVER TARGET");
        return ratio;
    }
    // Microseconds per iteration of a benchmark (by its full name), -1 when it did not run.
    double Micros(const std::string& name) const {
        auto it = times.find(name);
        return it == times.end() ? -1.0 : it->second;
    }
    // Prints "label: N us per frame, P% of a B ms frame" for one benchmark.
    void PrintShare(const std::string& label, const std::string& name, double budgetMs, const char* per = "frame") const {
        const double us = Micros(name);
        if (us < 0) return;
        std::printf("%s: %.1f us per %s, %.2f%% of a %.1f ms %s\n", label.c_str(), us, per, us / (budgetMs * 10.0), budgetMs,
                    per);
    }
    std::map<std::string, double> times;  // microseconds
};

// Runs the registered benchmarks with the reporter; returns false when arguments were bad.
inline bool Run(int argc, char** argv, RatioReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

}  // namespace BenchSupport
