#pragma once
// Helpers of the side-by-side benchmarks: timing, running a command as a whole process with the
// kernel's own accounting of it, interleaved pairs of two commands, medians.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace sidebyside {

inline double seconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Best of three; `prepare` runs untimed before each round.
inline double bestOf3(const std::function<void()>& work, const std::function<void()>& prepare = {}) {
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        if (prepare) prepare();
        best = std::min(best, seconds(work));
    }
    return best;
}

/// Runs the command through the shell; a failure ends the benchmark.
inline void shell(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "command failed: %s\n", command.c_str());
        std::exit(1);
    }
}

inline std::string quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

inline double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

/// One finished process as the kernel counted it.
struct Run {
    double wall = 0;     // seconds from start to reaping
    double cpu = 0;      // user + system seconds of all its threads
    double peakMiB = 0;  // largest resident size
};

/// Starts the command (no shell; its output to /dev/null) and waits for it. A command that
/// cannot start or fails ends the benchmark.
inline Run runProcess(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", args[0]);
        std::exit(1);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    Run run;
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", args[0]);
        std::exit(1);
    }
    auto secondsOf = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    run.cpu = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return run;
}

/// Medians of interleaved pairs of two whole processes, A then B in each pair; the ratios are
/// taken pair by pair, so a drift of the machine's speed cuts both sides alike.
struct Pairs {
    double wallA = 0, wallB = 0, cpuA = 0, cpuB = 0, peakA = 0, peakB = 0;
    double wallRatio = 0, cpuRatio = 0;
};

/// `pairs` counted pairs after one uncounted; `prepareA`/`prepareB` run untimed before each run.
inline Pairs interleave(int pairs, const std::function<void()>& prepareA, const std::vector<std::string>& a,
                        const std::function<void()>& prepareB, const std::vector<std::string>& b) {
    std::vector<double> wa, wb, ca, cb, pa, pb, wr, cr;
    for (int i = 0; i <= pairs; ++i) {
        if (prepareA) prepareA();
        Run ra = runProcess(a);
        if (prepareB) prepareB();
        Run rb = runProcess(b);
        if (i == 0) continue;  // warm-up
        wa.push_back(ra.wall), wb.push_back(rb.wall), ca.push_back(ra.cpu), cb.push_back(rb.cpu);
        pa.push_back(ra.peakMiB), pb.push_back(rb.peakMiB);
        wr.push_back(ra.wall / rb.wall), cr.push_back(ra.cpu / std::max(rb.cpu, 1e-6));
    }
    return {median(wa), median(wb), median(ca), median(cb), median(pa), median(pb), median(wr), median(cr)};
}

/// One line of a pair's figures, with the goal on the wall and CPU ratios (0: no goal).
inline void printPairs(const char* what, const char* ours, const char* theirs, const Pairs& p, double goal,
                       int pairs) {
    bool missed = goal > 0 && (p.wallRatio > goal || p.cpuRatio > goal);
    std::printf(
        "%s, median of %d interleaved pairs: %s wall %.3f s cpu %.3f s peak %.0f MiB; %s wall %.3f s "
        "cpu %.3f s peak %.0f MiB; ratio wall %.2f cpu %.2f",
        what, pairs, ours, p.wallA, p.cpuA, p.peakA, theirs, p.wallB, p.cpuB, p.peakB, p.wallRatio,
        p.cpuRatio);
    if (goal > 0) std::printf(" (goal <= %.2f)%s", goal, missed ? "  MISSED" : "");
    std::printf("\n");
    std::fflush(stdout);
}

/// The program built beside this benchmark (the small commands of the whole-process figures).
inline std::string besideSelf(const std::string& name) {
    return (std::filesystem::canonical("/proc/self/exe").parent_path() / name).string();
}

/// Resident size of this process now and its peak since the last `resetPeak`, in MiB.
inline double residentMiB(const char* field = "VmRSS:") {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::strtod(line.c_str() + std::string(field).size(), nullptr) / 1024.0;
    return 0.0;
}
inline double peakMiB() {
    return residentMiB("VmHWM:");
}
inline void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

/// "--pairs N" taken out of the arguments (the benchmark library refuses flags it does not
/// know): the pairs each comparison counts, `fallback` unless given.
inline int takePairs(int& argc, char** argv, int fallback = 9) {
    int pairs = fallback;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--pairs") != 0) continue;
        pairs = std::max(1, std::atoi(argv[i + 1]));
        for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
        argc -= 2;
        break;
    }
    return pairs;
}

/// A temporary folder of the program, made when first asked for (a listing or a filter that
/// selects nothing makes none) and removed with this object.
class WorkDir {
public:
    explicit WorkDir(std::string prefix) : _prefix(std::move(prefix)) {}
    ~WorkDir() {
        std::error_code error;
        if (!_path.empty()) std::filesystem::remove_all(_path, error);
    }
    const std::filesystem::path& path() {
        if (_path.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / (_prefix + "-XXXXXX")).string();
            if (!::mkdtemp(pattern.data())) {
                std::fprintf(stderr, "cannot make a temporary folder\n");
                std::exit(1);
            }
            _path = pattern;
        }
        return _path;
    }

private:
    std::string _prefix;
    std::filesystem::path _path;
};

/// A side-by-side comparison as a benchmark of its own, listed and selected by name like any
/// other: it runs once when selected (its interleaved pairs inside) and prints its own lines.
inline void addComparison(const std::string& name, std::function<void()> run) {
    benchmark::RegisterBenchmark(name.c_str(), [run](benchmark::State& state) {
        for (auto _ : state) run();
    })->Iterations(1)->Unit(benchmark::kSecond);
}

}  // namespace sidebyside
