// Cold start of kids-desktop: a fresh headless process that shows its first frame and exits,
// timed from outside (loading, set-up and the first frame included), median of ten after one
// warm-up. Goal: under 100 ms. Not run by ctest; run build/bench/bench_startup by hand.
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

// Wall seconds of one run of the program; negative when it failed.
double runOnce(const std::string& writable) {
    std::vector<std::string> argv = {KIDS_DESKTOP_PROGRAM, "--headless", "--frames", "1", "--writable-dir", writable};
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

}  // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "bench-startup-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    std::string writable = pattern + "/data/";
    std::vector<double> times;
    for (int i = 0; i < 11; ++i) {
        double t = runOnce(writable);
        if (t < 0) {
            std::printf("cold start: the program failed\n");
            fs::remove_all(pattern);
            return 1;
        }
        if (i > 0) times.push_back(t);  // the first run makes the writable folder
    }
    fs::remove_all(pattern);
    std::sort(times.begin(), times.end());
    double median = times[times.size() / 2] * 1000;
    std::printf("cold start (headless, first frame, whole process): %.1f ms (goal < 100 ms)%s\n", median,
                median < 100 ? "" : "  MISSED");
    return 0;
}
