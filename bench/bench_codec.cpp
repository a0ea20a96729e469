// Side by side with the standard tools, whole processes in interleaved pairs: getFileMd5
// against md5sum, kids-unpack against unzip -o -q at 200, 2,000 and 20,000 small files into a
// new folder and over one holding the month (also with every other core busy, and with the
// month's files out of the page cache); and in this
// process GZipCodec against gzip -6. Inputs are generated in a temporary directory and removed
// after. Each comparison is a benchmark of its own (`--benchmark_list_tests` names them,
// `--benchmark_filter=BM_Unzip/2000` picks one). Not run by ctest; run build/bench/bench_codec
// by hand (`--pairs N`, 9 unless told).
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SideBySide.h"
#include "Utilities/ZipUtils.h"
#include "codec/GZipCodec.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace fs = std::filesystem;
using sidebyside::addComparison;
using sidebyside::besideSelf;
using sidebyside::interleave;
using sidebyside::median;
using sidebyside::Pairs;
using sidebyside::printPairs;
using sidebyside::quote;
using sidebyside::seconds;
using sidebyside::shell;

namespace {

struct Rng {
    uint64_t s;
    uint64_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
};

void fillRandom(std::string& buf, Rng& rng) {
    for (size_t i = 0; i + 8 <= buf.size(); i += 8) {
        uint64_t v = rng.next();
        std::memcpy(buf.data() + i, &v, 8);
    }
}

// Text that deflates roughly 3:1, like property lists and JSON.
std::string wordText(size_t size, Rng& rng) {
    static const std::vector<std::string> words = [] {
        std::vector<std::string> w;
        Rng r{12345};
        for (int i = 0; i < 4096; ++i) {
            std::string word;
            int len = 3 + static_cast<int>(r.next() % 8);
            for (int j = 0; j < len; ++j) word += static_cast<char>('a' + r.next() % 26);
            w.push_back(word);
        }
        return w;
    }();
    std::string s;
    s.reserve(size + 16);
    while (s.size() < size) {
        uint64_t v = rng.next();
        s += words[v % words.size()];
        s += (v >> 20) % 9 == 0 ? "\n" : " ";
        if ((v >> 32) % 5 == 0) s += std::to_string((v >> 40) % 100000);
    }
    s.resize(size);
    return s;
}

std::string jsonText(size_t size, Rng& rng) {
    std::string s = "[";
    while (s.size() < size) {
        uint64_t v = rng.next();
        s += "{\"GUUID\":\"" + std::to_string(v % 1000000) + "\",\"score\":\"" + std::to_string(v % 101) +
             "\",\"stars\":\"" + std::to_string(v % 4) + "\",\"time\":\"" +
             std::to_string(1700000000000ull + v % 99999999) +
             "\",\"op\":\"play-game\",\"month\":\"September\"},";
    }
    s.back() = ']';
    return s;
}

void writeFile(const fs::path& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// The whole process: this program run with "--md5 FILE" (start-up and the first call included)
// against md5sum, interleaved pairs.
void benchMd5(const fs::path& dir, const std::string& self, int pairs) {
    fs::path file = dir / "big.bin";
    {
        Rng rng{42};
        std::ofstream out(file, std::ios::binary);
        std::string chunk(1 << 20, '\0');
        for (int i = 0; i < 256; ++i) {
            fillRandom(chunk, rng);
            out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        }
    }
    shell("md5sum " + quote(file) + " > " + quote(dir / "md5.txt"));  // both read from the page cache
    std::string expected, digest;
    std::ifstream(dir / "md5.txt") >> expected;
    digest = getFileMd5(file.string());
    if (digest != expected) std::printf("md5: DIGESTS DIFFER: %s vs %s\n", digest.c_str(), expected.c_str());

    double inProcess =
        median({seconds([&] { getFileMd5(file.string()); }), seconds([&] { getFileMd5(file.string()); }),
                seconds([&] { getFileMd5(file.string()); })});
    std::printf("md5 in-process: %.3f s\n", inProcess);
    Pairs p = interleave(pairs, {}, {self, "--md5", file.string()}, {}, {"md5sum", file.string()});
    printPairs("md5 of 256 MiB", "getFileMd5", "md5sum", p, 1.10, pairs);
    fs::remove(file);
}

// A package of `count` small files (about 3 KB each, half incompressible pictures, half text),
// 100 to a folder, with folder entries.
fs::path makeSmallFilesZip(const fs::path& dir, int count) {
    fs::path src = dir / "src";
    Rng rng{7};
    std::string picture(3 * 1024, '\0');
    for (int f = 0; f < count; ++f) {
        fs::path folder = src / "September" / ("Folder" + std::to_string(f / 100));
        if (f % 100 == 0) fs::create_directories(folder);
        if (f % 2) {
            fillRandom(picture, rng);
            writeFile(folder / ("pic" + std::to_string(f) + ".png"), picture);
        } else {
            writeFile(folder / ("data" + std::to_string(f) + ".plist"), wordText(3 * 1024, rng));
        }
    }
    fs::path zip = dir / ("September-" + std::to_string(count) + ".zip");
    shell("cd " + quote(src) + " && zip -q -r " + quote(zip) + " September");
    fs::remove_all(src);
    return zip;
}

// Keeps every core but one busy while alive: the unpacking measured on a loaded machine.
class Load {
public:
    Load() {
        unsigned n = std::max(1u, std::thread::hardware_concurrency()) - 1;
        for (unsigned i = 0; i < n; ++i)
            _threads.emplace_back([this] {
                volatile uint64_t x = 0;
                while (!_stop.load(std::memory_order_relaxed)) x = x + 1;
            });
    }
    ~Load() {
        _stop = true;
        for (std::thread& t : _threads) t.join();
    }

private:
    std::atomic<bool> _stop{false};
    std::vector<std::thread> _threads;
};

// Lets the page cache drop the bytes of every file under `folder` (written back already).
void dropCachedBytes(const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// kids-unpack against unzip -o -q, both whole processes, into a new folder and over a folder
// already holding the month; interleaved pairs, medians of wall and CPU time.
void benchUnzip(const fs::path& dir, int count, int pairs) {
    std::printf("cores: %u\n", std::thread::hardware_concurrency());
    fs::path zip = makeSmallFilesZip(dir, count);
    fs::path oursDir = dir / "ours", theirsDir = dir / "theirs";
    const std::vector<std::string> ours = {besideSelf("kids-unpack"), (oursDir / "September.zip").string()};
    const std::vector<std::string> theirs = {"unzip", "-o", "-q", zip.string(), "-d", theirsDir.string()};
    struct Pass {
        bool existing;
        bool loaded;
        bool cold = false;  // the old files' bytes out of the page cache, as days after a download
    };
    for (Pass pass : {Pass{false, false}, Pass{true, false}, Pass{true, true}, Pass{true, false, true}}) {
        fs::remove_all(oursDir);
        fs::remove_all(theirsDir);
        auto prepare = [&](const fs::path& folder, bool link) {
            if (!pass.existing) fs::remove_all(folder);
            fs::create_directories(folder);
            if (link) {
                fs::remove(folder / "September.zip");
                fs::create_hard_link(zip, folder / "September.zip");  // kids-unpack deletes its zip
            }
            ::sync();
            if (pass.cold) dropCachedBytes(folder);
        };
        std::unique_ptr<Load> load(pass.loaded ? new Load : nullptr);
        Pairs p = interleave(
            pairs, [&] { prepare(oursDir, true); }, ours, [&] { prepare(theirsDir, false); }, theirs);
        load.reset();
        shell("diff -r " + quote(oursDir / "September") + " " + quote(theirsDir / "September"));
        std::string what = "unpacking " + std::to_string(count) + " files " +
                           (pass.existing ? "over a folder holding the month" : "into a new folder") +
                           (pass.loaded ? ", every other core busy" : "") +
                           (pass.cold ? ", its files out of the page cache" : "");
        printPairs(what.c_str(), "kids-unpack", "unzip -o -q", p, pass.existing ? 1.00 : 0, pairs);
    }
    fs::remove_all(oursDir);
    fs::remove_all(theirsDir);
    fs::remove(zip);
}

// This program run with "--gzip FILE" (read, compress, write to stdout) against gzip -6 -c,
// both whole processes in interleaved pairs.
void benchGzip(const fs::path& dir, const std::string& self, int pairs) {
    Rng rng{99};
    std::string json = jsonText(1 << 20, rng);
    fs::path file = dir / "record.json";
    writeFile(file, json);
    std::string packed;
    GZipCodec::Compress(json, packed, 6);
    shell("gzip -6 -c " + quote(file) + " > " + quote(dir / "record.json.gz"));
    std::printf("gzip sizes: ours %zu, gzip %ju bytes\n", packed.size(),
                static_cast<uintmax_t>(fs::file_size(dir / "record.json.gz")));
    Pairs p = interleave(pairs, {}, {self, "--gzip", file.string()}, {}, {"gzip", "-6", "-c", file.string()});
    printPairs("gzip of 1 MiB JSON", "GZipCodec", "gzip -6", p, 1.00, pairs);

    // In this process beside zlib itself in one call (the whole output buffer at once).
    std::vector<double> ours, theirs;
    for (int i = 0; i < pairs; ++i) {
        ours.push_back(seconds([&] {
            packed.clear();
            GZipCodec::Compress(json, packed, 6);
        }));
        theirs.push_back(seconds([&] {
            z_stream z{};
            deflateInit2(&z, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
            std::string out(deflateBound(&z, json.size()), '\0');
            z.next_in = reinterpret_cast<Bytef*>(json.data());
            z.avail_in = static_cast<uInt>(json.size());
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, Z_FINISH);
            deflateEnd(&z);
        }));
    }
    double ratio = median(ours) / median(theirs);
    std::printf(
        "gzip of 1 MiB JSON in this process, median of %d interleaved: GZipCodec %.4f s, zlib in one call "
        "%.4f s, ratio %.2f (goal <= 1.05)%s\n",
        pairs, median(ours), median(theirs), ratio, ratio <= 1.05 ? "" : "  MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--md5") == 0) {
        // The command the whole-process figure times: one digest, printed.
        engine::setLogToStderr(false);
        std::printf("%s  %s\n", getFileMd5(argv[2]).c_str(), argv[2]);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--gzip") == 0) {
        // The command the whole-process figure times: one file compressed to stdout.
        std::ifstream in(argv[2], std::ios::binary);
        std::string text(static_cast<size_t>(fs::file_size(argv[2])), '\0'), packed;
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        if (!GZipCodec::Compress(text, packed, 6)) return 1;
        return std::fwrite(packed.data(), 1, packed.size(), stdout) == packed.size() ? 0 : 1;
    }
    int pairs = sidebyside::takePairs(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    sidebyside::WorkDir work("bench-codec");
    engine::setLogToStderr(false);
    const std::string self = fs::canonical("/proc/self/exe").string();
    auto dir = [&work]() -> const fs::path& {
        engine::FileUtils::getInstance()->setWritablePath(work.path().string() + "/");
        return work.path();
    };
    addComparison("BM_Md5", [&] { benchMd5(dir(), self, pairs); });
    for (int count : {200, 2000, 20000})
        addComparison("BM_Unzip/" + std::to_string(count), [&, count] { benchUnzip(dir(), count, pairs); });
    addComparison("BM_Gzip", [&] { benchGzip(dir(), self, pairs); });
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
