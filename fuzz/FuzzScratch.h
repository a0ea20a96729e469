#pragma once

// The scratch folder of one fuzz run.
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzscratch {

/// A fresh folder "<name>-XXXXXX", made on the first call and removed with everything in it
/// at exit: under /dev/shm when `inMemory` and there is one (writes and syncs there cost no
/// disk), else in the temporary folder.
inline const std::filesystem::path& folder(const char* name, bool inMemory = false) {
    static std::filesystem::path path;
    if (!path.empty()) return path;
    std::error_code ec;
    std::filesystem::path base = inMemory && std::filesystem::is_directory("/dev/shm", ec)
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string pattern = (base / (std::string(name) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path = pattern;
    std::atexit([] {
        std::error_code removing;
        std::filesystem::remove_all(path, removing);
    });
    return path;
}

}  // namespace fuzzscratch
