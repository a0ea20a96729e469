// Feeds arbitrary bytes to the unpacking as a zip held in memory, with a scratch folder as its
// output. Besides not crashing, nothing may appear next to that folder, whatever the entry
// names say. Seeds: fuzz/seeds/make_zip_seeds.sh.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Utilities/ZipUtils.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

fs::path& root() {
    static fs::path path;
    return path;
}

void removeRoot() {
    std::error_code ec;
    fs::remove_all(root(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Entries land in memory-backed folders when there are some.
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "fuzz-uncompress-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    root() = pattern;
    std::atexit(removeRoot);
    engine::setLogToStderr(false);
    fs::create_directories(root() / "run");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fs::path run = root() / "run";
    // Most inputs take the password road as well (plain entries ignore it).
    UnCompressBytes(data, size, run.string(), size % 5 == 4 ? "" : "pw");

    for (const auto& entry : fs::directory_iterator(root())) {
        if (entry.path().filename() != "run") {
            std::fprintf(stderr, "written outside the output folder: %s\n", entry.path().c_str());
            std::abort();
        }
    }
    if (!fs::is_empty(run)) {
        std::error_code ec;
        fs::remove_all(run, ec);
        fs::create_directories(run);
    }
    return 0;
}
