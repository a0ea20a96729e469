// Feeds arbitrary bytes as a downloaded month zip to the month-folder check. Besides not
// crashing, the check writes nothing, and a zip it accepts names only entries inside "October/".
#include <stdlib.h>
#include <unistd.h>
#include <minizip/unzip.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Utilities/MonthPackage.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

// The folder the zip is written to, removed when the process ends.
struct Scratch {
    fs::path path;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "fuzz-month-package-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const fs::path& root() {
    static Scratch scratch;
    return scratch.path;
}

// Every entry name of an accepted zip starts with the folder.
void checkAccepted(const std::string& zip) {
    unzFile file = unzOpen64(zip.c_str());
    if (!file) std::abort();
    std::vector<char> name(1024);
    for (int status = unzGoToFirstFile(file); status == UNZ_OK; status = unzGoToNextFile(file)) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(file, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0) !=
            UNZ_OK)
            std::abort();
        if (std::string(name.data()).rfind("October/", 0) != 0) std::abort();
    }
    unzClose(file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    root();
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string zip = (root() / "October.zip").string();
    {
        std::ofstream out(zip, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    if (monthpackage::entriesUnderFolder(zip, "October")) checkAccepted(zip);
    std::error_code ec;
    std::size_t files = 0;
    for (auto it = fs::directory_iterator(root(), ec); !ec && it != fs::directory_iterator(); ++it) ++files;
    if (files != 1) std::abort();  // nothing beside the zip
    return 0;
}
