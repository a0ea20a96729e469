// The month package road side by side with the standard tools: CurlDown fetching 256 MiB from
// the dev back end on loopback against `curl -o`, and the main-thread work after a download
// (digest, month-folder check, unpacking of a 200 MiB month zip) against md5sum + unzip, with
// the frames of 1/60 s that this work holds the screen still. Inputs live in a temporary
// directory, removed after. Not run by ctest; run build/bench/bench_download by hand.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "SideBySide.h"
#include "Utilities/CurlDown.h"
#include "Utilities/Global.h"
#include "Utilities/MonthPackage.h"
#include "Utilities/ZipUtils.h"
#include "devserver/DevServer.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace fs = std::filesystem;
using sidebyside::bestOf3;
using sidebyside::quote;
using sidebyside::shell;

namespace {

void writeRandom(const fs::path& path, std::size_t mebibytes, uint64_t seed) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    std::string chunk(1 << 20, '\0');
    uint64_t s = seed;
    for (std::size_t i = 0; i < mebibytes; ++i) {
        for (std::size_t j = 0; j + 8 <= chunk.size(); j += 8) {
            s ^= s << 13;
            s ^= s >> 7;
            s ^= s << 17;
            std::memcpy(chunk.data() + j, &s, 8);
        }
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    }
}

void benchDownload(const fs::path& dir) {
    devserver::Options options;
    options.dataDir = (dir / "server").string();
    options.quiet = true;
    devserver::DevServer server(options);
    if (!server.start()) {
        std::fprintf(stderr, "the dev back end did not start\n");
        std::exit(1);
    }
    fs::path source = fs::path(server.filesDir()) / "file/step/package/Big.zip";
    writeRandom(source, 256, 7);
    std::string url = server.filesBaseUrl() + "/file/step/package/Big.zip";
    fs::path saveDir = dir / "save";
    fs::create_directories(saveDir);
    fs::path saved = saveDir / "Big.zip";
    auto clear = [&] { fs::remove(saved); };

    double ours = bestOf3(
        [&] {
            CurlDown* down = new CurlDown(url, saveDir.string() + "/", "");
            down->downloadControler();
            if (!down->errorText().empty()) std::printf("download: %s\n", down->errorText().c_str());
            down->release();
        },
        clear);
    if (fs::file_size(saved) != fs::file_size(source)) std::printf("download: SIZES DIFFER\n");
    double theirs = bestOf3([&] { shell("curl -s -o " + quote(saved) + " " + quote(url)); }, clear);
    double ratio = ours / theirs;
    std::printf("download (256 MiB, loopback): CurlDown %.3f s (%.0f MiB/s), curl -o %.3f s, ratio %.2f (goal <= 1.05)%s\n",
                ours, 256 / ours, theirs, ratio, ratio <= 1.05 ? "" : "  MISSED");
    std::fflush(stdout);
    server.stop();
}

void benchUnpack(const fs::path& dir) {
    // A month folder of 200 pictures of 1 MiB (incompressible, as PNGs are), zipped as packages are.
    fs::path staging = dir / "staging";
    for (int i = 0; i < 200; ++i)
        writeRandom(staging / "October/SceneUI" / ("picture_" + std::to_string(i) + ".png"), 1, 100 + i);
    fs::path zip = dir / "October.zip";
    shell("cd " + quote(staging) + " && zip -q -r -1 " + quote(zip) + " October");
    fs::path kept = dir / "October.keep.zip";
    fs::copy_file(zip, kept, fs::copy_options::overwrite_existing);
    auto fresh = [&] {
        fs::remove_all(dir / "October");
        fs::copy_file(kept, zip, fs::copy_options::overwrite_existing);
        shell("cat " + quote(zip) + " > /dev/null");  // both read from the page cache
    };

    // What the screen does inside the one "success" frame.
    double ours = bestOf3(
        [&] {
            std::string digest = getFileMd5(zip.string());
            bool inside = monthpackage::entriesUnderFolder(zip.string(), "October");
            bool unpacked = inside && loadZIP("October.zip", "");
            if (digest.empty() || !unpacked) std::printf("unpack: FAILED\n");
        },
        fresh);
    double theirs = bestOf3(
        [&] { shell("md5sum " + quote(zip) + " > /dev/null && unzip -q -o " + quote(zip) + " -d " + quote(dir)); },
        fresh);
    double frames = std::ceil(ours * 60.0);
    std::printf("md5 + check + unpack (200 MiB month zip, main thread): ours %.3f s, md5sum + unzip %.3f s, "
                "ratio %.2f; the screen stands still for %.0f frames of 1/60 s\n",
                ours, theirs, ours / theirs, frames);
    std::fflush(stdout);
}

}  // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "bench-download-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    fs::path dir = pattern;
    engine::setLogToStderr(false);
    engine::FileUtils::getInstance()->setWritablePath(dir.string() + "/");
    Global::planetDownloadLog = false;

    benchDownload(dir);
    benchUnpack(dir);

    fs::remove_all(dir);
    return 0;
}
