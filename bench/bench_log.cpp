// The engine's log with a message of 20 MB (a whole event queue handed to one line): with nothing
// taking lines it must return at once; with a sink it formats once and hands over a cut line.
// Goals: under 1 us with nothing listening, under 2 ms with a sink. Run build/bench/bench_log.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "SummaryReporter.h"
#include "engine/Log.h"

namespace {

const std::string& bigMessage() {
    static const std::string text(20 << 20, 'q');
    return text;
}

void BM_LogWithNothingListening(benchmark::State& state) {
    engine::setLogToStderr(false);
    engine::LogSink previous = engine::setLogSink({});
    const char* text = bigMessage().c_str();
    for (auto _ : state) engine::log("queue: %s", text);
    engine::setLogSink(previous);
}
BENCHMARK(BM_LogWithNothingListening)->Unit(benchmark::kMicrosecond);

void BM_LogIntoASink(benchmark::State& state) {
    engine::setLogToStderr(false);
    std::size_t bytes = 0;
    engine::LogSink previous = engine::setLogSink([&bytes](const std::string& line) { bytes = line.size(); });
    const char* text = bigMessage().c_str();
    for (auto _ : state) engine::log("queue: %s", text);
    engine::setLogSink(previous);
    state.counters["line bytes"] = double(bytes);
}
BENCHMARK(BM_LogIntoASink)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double silent = reporter.time("BM_LogWithNothingListening"), sink = reporter.time("BM_LogIntoASink");
    std::fflush(stdout);
    if (silent > 0)
        std::printf("\nlog of 20 MB, nothing listening: %.3f us (goal < 1 us)%s\n", silent, silent < 1.0 ? "" : "  MISSED");
    if (sink > 0)
        std::printf("log of 20 MB into a sink: %.3f ms (goal < 2 ms)%s\n", sink / 1000.0,
                    sink < 2000.0 ? "" : "  MISSED");
    benchmark::Shutdown();
    return 0;
}
