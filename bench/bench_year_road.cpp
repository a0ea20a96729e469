// The whole demo year as a whole process: kids-desktop playing desktop/scripts/demo-road.txt
// from a first start to the second sign-in, in a fresh writable folder each run, headless
// (BM_YearRoad/Headless, on the manual clock) and in a window under xvfb-run
// (BM_YearRoad/Window, on the wall clock: most of an hour). Each run's wall time, CPU time of
// all its threads and peak resident size come from the kernel; its resident size is also read
// every 2 ms while it runs, and the peak of each scene of the road (the stretch that ends with
// each screenshot, named by it) is printed for the last run, the heaviest first.
// Goals: peak resident < 150 MiB, headless and in a window; headless wall time < 90 s.
// Not run by ctest; run build/bench/bench_year_road by hand (`--runs N`, 3 unless told).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "SideBySide.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPeakGoalMiB = 150.0, kWallGoalSeconds = 90.0;

double statusMiB(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::strtod(line.c_str() + std::strlen(field), nullptr) / 1024.0;
    return 0;
}

// The kids-desktop process of a run: the program itself, or the one xvfb-run starts.
pid_t programOf(pid_t started, bool window) {
    if (!window) return started;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, name, state, parent;
        if (!(stat >> pid >> name >> state >> parent)) continue;
        if (name == "(kids-desktop)") {
            // A child of xvfb-run's shell, or of its child: any kids-desktop below the run.
            for (pid_t up = std::atoi(parent.c_str()); up > 1;) {
                if (up == started) return std::atoi(pid.c_str());
                std::ifstream upStat("/proc/" + std::to_string(up) + "/stat");
                std::string p, n, s, pp;
                if (!(upStat >> p >> n >> s >> pp)) break;
                up = std::atoi(pp.c_str());
            }
        }
    }
    return 0;
}

struct RoadRun {
    sidebyside::Run whole;
    std::vector<std::pair<double, std::string>> scenes;  // peak MiB, the screenshot that ends it
    bool ok = false;
};

RoadRun playRoad(const fs::path& dir, bool window) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> argv;
    if (window) argv = {"xvfb-run", "-a"};
    std::vector<std::string> program = {KIDS_DESKTOP_PROGRAM, "--gate-code", "470", "--writable-dir",
                                        (dir / "data").string(), "--screenshots", (dir / "shots").string(),
                                        "--script", KIDS_DEMO_ROAD};
    if (!window) program.insert(program.begin() + 1, {"--headless", "--clock-start", "09:00"});
    argv.insert(argv.end(), program.begin(), program.end());
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    if (window) environment.emplace_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> env;
    for (std::string& e : environment) env.push_back(e.data());
    env.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data()) != 0) {
        std::fprintf(stderr, "cannot start %s\n", args[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);

    std::mutex mutex;
    double scenePeak = 0;
    std::atomic<bool> done{false};
    std::thread sampler([&] {
        pid_t program = 0;
        while (!done) {
            if (!program) program = programOf(pid, window);
            double resident = program ? statusMiB(program, "VmRSS:") : 0;
            {
                std::lock_guard<std::mutex> lock(mutex);
                scenePeak = std::max(scenePeak, resident);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    RoadRun run;
    FILE* log = ::fdopen(pipeFds[0], "r");
    char* line = nullptr;
    size_t size = 0;
    bool failed = false;
    while (::getline(&line, &size, log) > 0) {
        if (std::strncmp(line, "script:", 7) == 0) failed = true;
        if (std::strncmp(line, "screenshot ", 11) != 0) continue;
        std::string name = fs::path(std::string(line + 11, std::strcspn(line + 11, "\n"))).stem().string();
        std::lock_guard<std::mutex> lock(mutex);
        run.scenes.emplace_back(scenePeak, name);
        scenePeak = 0;
    }
    std::free(line);
    std::fclose(log);
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    done = true;
    sampler.join();
    run.whole.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto secondsOf = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    run.whole.cpu = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
    run.whole.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.scenes.emplace_back(scenePeak, "the end");
    run.ok = !failed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

void report(const char* how, const std::vector<RoadRun>& runs, bool timeGoal) {
    std::vector<double> wall, cpu, peak;
    for (const RoadRun& r : runs) {
        wall.push_back(r.whole.wall);
        cpu.push_back(r.whole.cpu);
        peak.push_back(r.whole.peakMiB);
    }
    auto range = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return std::make_pair(v.front(), v.back());
    };
    double w = sidebyside::median(wall), p = sidebyside::median(peak);
    std::printf("\nthe year road %s, %zu runs: wall %.1f s (%.1f-%.1f)", how, runs.size(), w, range(wall).first,
                range(wall).second);
    if (timeGoal) std::printf(" (goal < %.0f s)%s", kWallGoalSeconds, w < kWallGoalSeconds ? "" : "  MISSED");
    std::printf("; cpu %.1f s; peak resident %.1f MiB (%.1f-%.1f) (goal < %.0f MiB)%s\n", sidebyside::median(cpu), p,
                range(peak).first, range(peak).second, kPeakGoalMiB, range(peak).second < kPeakGoalMiB ? "" : "  MISSED");
    for (const RoadRun& r : runs)
        if (!r.ok) std::printf("  a run did not play the road to its end\n");
    std::vector<std::pair<double, std::string>> scenes = runs.back().scenes;
    std::stable_sort(scenes.begin(), scenes.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::printf("peak resident of each scene of the last run (the stretch up to its screenshot), the heaviest of %zu:\n",
                scenes.size());
    for (std::size_t i = 0; i < scenes.size() && i < 15; ++i)
        std::printf("  %6.1f MiB  %s\n", scenes[i].first, scenes[i].second.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0) {
            runs = std::max(1, std::atoi(argv[i + 1]));
            for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    sidebyside::WorkDir dir("bench-year-road");
    for (bool window : {false, true})
        sidebyside::addComparison(window ? "BM_YearRoad/Window" : "BM_YearRoad/Headless", [&, window] {
            std::vector<RoadRun> played;
            for (int i = 0; i < runs; ++i) played.push_back(playRoad(dir.path() / "run", window));
            report(window ? "in a window (xvfb-run, the wall clock)" : "headless (the manual clock)", played, !window);
        });
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
