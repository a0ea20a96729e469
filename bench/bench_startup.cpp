// Cold start of kids-desktop: a fresh headless process that shows its first frame and exits,
// timed from outside (loading, set-up and the first frame included), median of ten after one
// warm-up; then the same with the first frame painted by the software renderer and saved as a
// PNG (a screenshot script), each a benchmark of its own. Goal: under 100 ms. Not run by ctest;
// run build/bench/bench_startup.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "SideBySide.h"

namespace fs = std::filesystem;

namespace {

// Wall seconds of one run of the program with these arguments (a failed run ends the benchmark).
double runOnce(std::vector<std::string> argv) {
    argv.insert(argv.begin(), KIDS_DESKTOP_PROGRAM);
    return sidebyside::runProcess(argv).wall;
}

// Median milliseconds of ten runs after a warm-up (which makes the writable folder).
double medianMs(const std::vector<std::string>& argv) {
    std::vector<double> times;
    for (int i = 0; i < 11; ++i) {
        double t = runOnce(argv);
        if (i > 0) times.push_back(t);
    }
    return sidebyside::median(times) * 1000;
}

void report(const char* what, double ms) {
    std::printf("cold start (headless, %s, whole process): %.1f ms (goal < 100 ms)%s\n", what, ms,
                ms < 100 ? "" : "  MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    sidebyside::WorkDir dir("bench-startup");
    auto writable = [&dir] { return (dir.path() / "data").string() + "/"; };
    sidebyside::addComparison("BM_ColdStart/FirstFrame", [&] {
        report("first frame", medianMs({"--headless", "--frames", "1", "--writable-dir", writable()}));
    });
    sidebyside::addComparison("BM_ColdStart/FirstFramePaintedAndSaved", [&] {
        fs::path shots = dir.path() / "shots";
        double painted = medianMs({"--headless", "--writable-dir", writable(), "--screenshots", shots.string(),
                                   "--script", "wait 0.02; screenshot first"});
        if (!fs::exists(shots / "first.png")) {
            std::printf("cold start: the program failed\n");
            std::exit(1);
        }
        report("first frame painted and saved as PNG", painted);
    });
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
