// Feeds arbitrary bytes to the unpacking as a zip held in memory, with a scratch folder as its
// output. Besides not crashing, nothing may appear next to that folder, whatever the entry
// names say. Seeds: fuzz/seeds/make_zip_seeds.sh.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "FuzzScratch.h"
#include "Utilities/ZipUtils.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

// Entries land in memory-backed folders when there are some.
const fs::path& root() { return fuzzscratch::folder("fuzz-uncompress", true); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    root();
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
