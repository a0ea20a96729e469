// The desktop's sorting of log lines into info and debug, run on every line written to standard
// error: a whole record of the longest line the log prints, a short info line that no debug
// format takes, and a per-touch line. Goal: under 5 us a line. Run build/bench/bench_log_levels.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "LogLevels.h"
#include "SummaryReporter.h"
#include "engine/Log.h"

namespace {

std::string recordLine() {
    std::string line = "用户数据保存本地222 = {\"user\":{\"userid\":\"10001\"},\"gameInfoDic\":{";
    while (line.size() < engine::kMaxLogLineBytes - 2) line += "\"stage\":{\"star\":\"3\",\"score\":\"100\"},";
    line.resize(engine::kMaxLogLineBytes - 2);
    return line + "}}";
}

void classify(benchmark::State& state, const std::string& line, engine::LogLevel expected) {
    bool right = true;
    for (auto _ : state) {
        engine::LogLevel level = desktop::levelOfLine(line);
        benchmark::DoNotOptimize(level);
        right = right && level == expected;
    }
    if (!right) state.SkipWithError("the line was sorted wrongly");
}

void BM_SortARecordLine(benchmark::State& state) {
    classify(state, recordLine(), engine::LogLevel::Debug);
}
BENCHMARK(BM_SortARecordLine)->Unit(benchmark::kMicrosecond);

void BM_SortAnInfoLine(benchmark::State& state) {
    classify(state, "login: signed in; on to the after-login screen", engine::LogLevel::Info);
}
BENCHMARK(BM_SortAnInfoLine)->Unit(benchmark::kMicrosecond);

void BM_SortATouchLine(benchmark::State& state) {
    classify(state, "3 *****   7", engine::LogLevel::Debug);
}
BENCHMARK(BM_SortATouchLine)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    for (const char* name : {"BM_SortARecordLine", "BM_SortAnInfoLine", "BM_SortATouchLine"}) {
        double us = reporter.time(name);
        if (us > 0) std::printf("%s: %.3f us a line (goal < 5 us)%s\n", name, us, us < 5.0 ? "" : "  MISSED");
    }
    benchmark::Shutdown();
    return 0;
}
