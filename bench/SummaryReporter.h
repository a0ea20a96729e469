#pragma once

// A console reporter that also keeps each benchmark's time per iteration (in the benchmark's
// unit), for the summary lines a benchmark prints beside its goal. With repetitions the time is
// the median of the repetitions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace bench {

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                repetitions[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    /// The median time of a benchmark's repetitions by name, 0 when it did not run.
    double time(const std::string& name) const {
        auto it = repetitions.find(name);
        if (it == repetitions.end() || it->second.empty()) return 0.0;
        std::vector<double> sorted = it->second;
        std::sort(sorted.begin(), sorted.end());
        size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
    }
    std::map<std::string, std::vector<double>> repetitions;
};

}  // namespace bench
