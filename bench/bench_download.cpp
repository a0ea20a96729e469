// The month package road side by side with the standard tools, both sides as whole processes:
// kids-fetch (one URL through CurlDown) fetching 256 MiB from the dev back end on loopback
// against `curl -o`, into a new file and over an older one; kids-unpack against `unzip -o -q`
// on a 200 MiB month zip with the peak memory of each; and, in this process, the main-thread
// work after a download (digest, month-folder check, unpacking) with the frames of 1/60 s it
// holds the screen still and the memory it takes above the resting size. Interleaved pairs,
// medians. Each comparison is a benchmark of its own (`--benchmark_list_tests` names them,
// `--benchmark_filter` picks them); the inputs a selected one needs are made in a temporary
// directory, removed after. Not run by ctest; run build/bench/bench_download by hand
// (`--pairs N`, 9 unless told).
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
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
using sidebyside::addComparison;
using sidebyside::besideSelf;
using sidebyside::interleave;
using sidebyside::median;
using sidebyside::Pairs;
using sidebyside::peakMiB;
using sidebyside::printPairs;
using sidebyside::quote;
using sidebyside::resetPeak;
using sidebyside::residentMiB;
using sidebyside::seconds;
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

// The dev back end serving a 256 MiB package, and an older, larger package of the same name
// (CurlDown starts it again, curl truncates it); made for the first download benchmark selected.
struct DownloadInputs {
    devserver::DevServer server;
    fs::path source, older, oursDir, theirsDir;
    std::string url;

    static devserver::Options optionsIn(const fs::path& dir) {
        devserver::Options options;
        options.dataDir = (dir / "server").string();
        options.quiet = true;
        return options;
    }
    explicit DownloadInputs(const fs::path& dir) : server(optionsIn(dir)) {
        if (!server.start()) {
            std::fprintf(stderr, "the dev back end did not start\n");
            std::exit(1);
        }
        source = fs::path(server.filesDir()) / "file/step/package/Big.zip";
        writeRandom(source, 256, 7);
        url = server.filesBaseUrl() + "/file/step/package/Big.zip";
        oursDir = dir / "ours";
        theirsDir = dir / "theirs";
        fs::create_directories(oursDir);
        fs::create_directories(theirsDir);
        older = dir / "older.zip";
        writeRandom(older, 300, 8);
    }
    ~DownloadInputs() {
        fs::remove_all(oursDir);
        fs::remove_all(theirsDir);
        fs::remove(older);
        server.stop();
    }
};

void benchDownload(DownloadInputs& in, bool existing, int pairs) {
    fs::path ours = in.oursDir / "Big.zip", theirs = in.theirsDir / "Big.zip";
    const std::vector<std::string> fetch = {besideSelf("kids-fetch"), in.url, in.oursDir.string()};
    const std::vector<std::string> curl = {"curl", "-s", "-o", theirs.string(), in.url};
    auto place = [&](const fs::path& file) {
        fs::remove(file);
        if (existing) fs::copy_file(in.older, file);
        ::sync();
    };
    Pairs p = interleave(
        pairs, [&] { place(ours); }, fetch, [&] { place(theirs); }, curl);
    if (fs::file_size(ours) != fs::file_size(in.source) || fs::file_size(theirs) != fs::file_size(in.source))
        std::printf("download: SIZES DIFFER\n");
    printPairs(existing ? "download of 256 MiB over an older 300 MiB file (loopback)"
                        : "download of 256 MiB into a new file (loopback)",
               "kids-fetch", "curl -o", p, 1.00, pairs);
    fs::remove(ours);
    fs::remove(theirs);
}

// A month folder of 200 pictures of 1 MiB (incompressible, as PNGs are), zipped as packages
// are; made for the first unpacking benchmark selected.
struct MonthZip {
    fs::path dir, kept;
    explicit MonthZip(const fs::path& where) : dir(where) {
        fs::path staging = dir / "staging";
        for (int i = 0; i < 200; ++i)
            writeRandom(staging / "October/SceneUI" / ("picture_" + std::to_string(i) + ".png"), 1, 100 + i);
        kept = dir / "October.keep.zip";
        shell("cd " + quote(staging) + " && zip -q -r -1 " + quote(kept) + " October");
        fs::remove_all(staging);
    }
    ~MonthZip() { fs::remove(kept); }
};

// Whole processes: the new folder each time.
void benchUnpackAgainstUnzip(const MonthZip& month, int pairs) {
    fs::path oursDir = month.dir / "ours", theirsDir = month.dir / "theirs";
    auto freshOurs = [&] {
        fs::remove_all(oursDir);
        fs::create_directories(oursDir);
        fs::create_hard_link(month.kept, oursDir / "October.zip");  // kids-unpack deletes its zip
        ::sync();
    };
    auto freshTheirs = [&] {
        fs::remove_all(theirsDir);
        fs::create_directories(theirsDir);
        ::sync();
    };
    Pairs p = interleave(pairs, freshOurs, {besideSelf("kids-unpack"), (oursDir / "October.zip").string()},
                         freshTheirs, {"unzip", "-o", "-q", month.kept.string(), "-d", theirsDir.string()});
    printPairs("unpacking a 200 MiB month zip into a new folder", "kids-unpack", "unzip -o -q", p, 0, pairs);
    fs::remove_all(oursDir);
    fs::remove_all(theirsDir);
}

// In this process, what the screen does inside the one "success" frame.
void benchUnpackOnTheMainThread(const MonthZip& month, int pairs) {
    fs::path zip = month.dir / "October.zip";
    auto fresh = [&] {
        fs::remove_all(month.dir / "October");
        fs::remove(zip);
        fs::create_hard_link(month.kept, zip);
        ::sync();
    };
    std::vector<double> times, above;
    for (int i = 0; i < pairs; ++i) {
        fresh();
        resetPeak();
        double resting = residentMiB();
        times.push_back(seconds([&] {
            std::string digest = getFileMd5(zip.string());
            bool inside = monthpackage::entriesUnderFolder(zip.string(), "October");
            bool unpacked = inside && loadZIP("October.zip", "");
            if (digest.empty() || !unpacked) std::printf("unpack: FAILED\n");
        }));
        above.push_back(peakMiB() - resting);
    }
    double work = median(times);
    double growth = median(above);
    std::printf(
        "md5 + check + unpack of the 200 MiB month zip on the main thread, median of %d: %.3f s, the "
        "screen stands still for %.0f frames of 1/60 s; peak memory %.1f MiB above the resting size "
        "(goal <= 32)%s\n",
        pairs, work, std::ceil(work * 60.0), growth, growth <= 32.0 ? "" : "  MISSED");
    std::fflush(stdout);
    fs::remove_all(month.dir / "October");
    fs::remove(zip);
}

}  // namespace

int main(int argc, char** argv) {
    int pairs = sidebyside::takePairs(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    sidebyside::WorkDir dir("bench-download");
    engine::setLogToStderr(false);
    Global::planetDownloadLog = false;
    std::unique_ptr<DownloadInputs> downloads;
    std::unique_ptr<MonthZip> month;
    auto downloadInputs = [&]() -> DownloadInputs& {
        if (!downloads) downloads = std::make_unique<DownloadInputs>(dir.path());
        return *downloads;
    };
    auto monthZip = [&]() -> MonthZip& {
        if (!month) {
            engine::FileUtils::getInstance()->setWritablePath(dir.path().string() + "/");
            month = std::make_unique<MonthZip>(dir.path());
        }
        return *month;
    };
    addComparison("BM_Download/IntoANewFile", [&] { benchDownload(downloadInputs(), false, pairs); });
    addComparison("BM_Download/OverAnOlderFile", [&] { benchDownload(downloadInputs(), true, pairs); });
    addComparison("BM_Unpack/AgainstUnzip", [&] { benchUnpackAgainstUnzip(monthZip(), pairs); });
    addComparison("BM_Unpack/OnTheMainThread", [&] { benchUnpackOnTheMainThread(monthZip(), pairs); });
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    month.reset();
    downloads.reset();
    return 0;
}
