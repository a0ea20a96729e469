// Cold start of kids-desktop: a fresh headless process that shows its first frame and exits,
// timed from outside (loading, set-up and the first frame included), median of ten after one
// warm-up; then the same with the first frame painted by the software renderer and saved as a
// PNG (a screenshot script). Goal: under 100 ms. Not run by ctest; run build/bench/bench_startup.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Wall seconds of one run of the program with these arguments; negative when it failed.
double runOnce(std::vector<std::string> argv) {
    argv.insert(argv.begin(), KIDS_DESKTOP_PROGRAM);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    bool ok = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0 &&
              ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return ok ? elapsed : -1;
}

// Median milliseconds of ten runs after a warm-up (which makes the writable folder); negative
// when a run failed.
double medianMs(const std::vector<std::string>& argv) {
    std::vector<double> times;
    for (int i = 0; i < 11; ++i) {
        double t = runOnce(argv);
        if (t < 0) return -1;
        if (i > 0) times.push_back(t);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2] * 1000;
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
    if (first < 0 || painted < 0 || !shot) {
        std::printf("cold start: the program failed\n");
        return 1;
    }
    report("first frame", first);
    report("first frame painted and saved as PNG", painted);
    return 0;
}
