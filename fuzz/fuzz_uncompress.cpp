// Feeds arbitrary bytes to UnCompress as a zip in a scratch folder. Besides not crashing,
// nothing may appear next to that folder, whatever the entry names say.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Utilities/ZipUtils.h"
#include "engine/FileUtils.h"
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
    std::string pattern = (fs::temp_directory_path() / "fuzz-uncompress-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    root() = pattern;
    std::atexit(removeRoot);
    engine::setLogToStderr(false);
    engine::FileUtils::getInstance()->setWritablePath((root() / "run").string() + "/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fs::path run = root() / "run";
    fs::create_directories(run);
    fs::path zip = run / "September.zip";
    {
        std::ofstream out(zip, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Odd sizes take the password road as well.
    UnCompress(zip.c_str(), size % 2 ? "pw" : "");

    for (const auto& entry : fs::directory_iterator(root())) {
        if (entry.path().filename() != "run") {
            std::fprintf(stderr, "written outside the output folder: %s\n", entry.path().c_str());
            std::abort();
        }
    }
    std::error_code ec;
    fs::remove_all(run, ec);
    return 0;
}
