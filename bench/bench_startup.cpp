// Cold start of kids-desktop: a fresh headless process that shows its first frame and exits,
// timed from outside (loading, set-up and the first frame included), median of ten after one
// warm-up; then the same with the first frame painted by the software renderer and saved as a
// PNG (a screenshot script). Goal: under 100 ms. Not run by ctest; run build/bench/bench_startup.
#include <stdlib.h>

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

int main() {
    std::string pattern = (fs::temp_directory_path() / "bench-startup-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    const std::string writable = pattern + "/data/";
    double first = medianMs({"--headless", "--frames", "1", "--writable-dir", writable});
    double painted = medianMs({"--headless", "--writable-dir", writable, "--screenshots", pattern + "/shots",
                               "--script", "wait 0.02; screenshot first"});
    bool shot = fs::exists(pattern + "/shots/first.png");
    fs::remove_all(pattern);
    if (!shot) {
        std::printf("cold start: the program failed\n");
        return 1;
    }
    report("first frame", first);
    report("first frame painted and saved as PNG", painted);
    return 0;
}
