#pragma once
// A console reporter that also remembers each benchmark's real time per iteration, so a bench can
// print the ratio between two of them after the run.
#include <map>
#include <string>

#include <benchmark/benchmark.h>

namespace BenchSupport {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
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
    std::map<std::string, double> times;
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
