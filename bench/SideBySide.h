#pragma once
// Helpers of the side-by-side benchmarks: timing, best of three, running a standard tool.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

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

/// Runs the command; a failure ends the benchmark.
inline void shell(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "command failed: %s\n", command.c_str());
        std::exit(1);
    }
}

inline std::string quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

}  // namespace sidebyside
