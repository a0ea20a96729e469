// Side by side with the standard tools: getFileMd5 against md5sum (whole processes),
// UnCompress against unzip at 200, 2,000 and 20,000 small files, fresh and overwriting,
// GZipCodec against gzip -6. Inputs are generated in a temporary directory and removed after.
// Not run by ctest; run build/bench/bench_codec by hand.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Utilities/ZipUtils.h"
#include "codec/GZipCodec.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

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

double seconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Best of three; `prepare` runs untimed before each round.
double bestOf3(const std::function<void()>& work, const std::function<void()>& prepare = {}) {
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        if (prepare) prepare();
        best = std::min(best, seconds(work));
    }
    return best;
}

void shell(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "command failed: %s\n", command.c_str());
        std::exit(1);
    }
}

std::string quote(const fs::path& p) {
    return "'" + p.string() + "'";
}

void report(const char* what, double ours, const char* tool, double theirs, double goal) {
    double ratio = ours / theirs;
    std::printf("%s: ours %.3f s, %s %.3f s, ratio %.2f (goal <= %.2f)%s\n", what, ours, tool, theirs, ratio,
                goal, ratio <= goal ? "" : "  MISSED");
    std::fflush(stdout);
}

// Starts the command and waits for it; its wall time in seconds (output to /dev/null).
double runProcess(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", args[0]);
        std::exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", args[0]);
        std::exit(1);
    }
    return elapsed;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The whole process: this program run with "--md5 FILE" (start-up and the first call included)
// against md5sum, taken in turns, median of five.
void benchMd5(const fs::path& dir, const std::string& self) {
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

    double inProcess = median({seconds([&] { getFileMd5(file.string()); }),
                               seconds([&] { getFileMd5(file.string()); }),
                               seconds([&] { getFileMd5(file.string()); })});
    std::vector<double> ours, theirs;
    for (int i = 0; i < 5; ++i) {
        ours.push_back(runProcess({self, "--md5", file.string()}));
        theirs.push_back(runProcess({"md5sum", file.string()}));
    }
    std::printf("md5 in-process: %.3f s\n", inProcess);
    report("md5 (256 MiB, whole process)", median(ours), "md5sum", median(theirs), 1.10);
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

// UnCompress (in this process) against unzip -o -q, into a fresh folder and over the files of
// the previous round; median of five rounds each.
void benchUnzip(const fs::path& dir, int count) {
    fs::path zip = makeSmallFilesZip(dir, count);
    fs::path oursDir = dir / "ours", theirsDir = dir / "theirs";
    for (bool overwrite : {false, true}) {
        std::vector<double> ours, theirs;
        bool ok = true;
        fs::remove_all(oursDir);
        fs::remove_all(theirsDir);
        for (int round = 0; round < (overwrite ? 6 : 5); ++round) {
            if (!overwrite) {
                fs::remove_all(oursDir);
                fs::remove_all(theirsDir);
            }
            fs::create_directories(oursDir);
            fs::create_directories(theirsDir);
            fs::remove(oursDir / "September.zip");
            fs::create_hard_link(zip, oursDir / "September.zip");  // UnCompress deletes its zip
            shell("sync");
            double a = seconds([&] { ok = UnCompress((oursDir / "September.zip").c_str(), "") && ok; });
            double b = seconds([&] { shell("unzip -o -q " + quote(zip) + " -d " + quote(theirsDir)); });
            if (overwrite && round == 0) continue;  // the first round only lays the files down
            ours.push_back(a);
            theirs.push_back(b);
        }
        if (!ok) std::printf("unzip: UnCompress FAILED\n");
        shell("diff -r " + quote(oursDir / "September") + " " + quote(theirsDir / "September"));
        std::string what = "unzip (" + std::to_string(count) + " files, " + (overwrite ? "overwriting" : "fresh") + ")";
        report(what.c_str(), median(ours), "unzip -o -q", median(theirs), 1.00);
    }
    fs::remove_all(oursDir);
    fs::remove_all(theirsDir);
    fs::remove(zip);
}

void benchGzip(const fs::path& dir) {
    Rng rng{99};
    std::string json = jsonText(1 << 20, rng);
    fs::path file = dir / "record.json";
    writeFile(file, json);
    std::string packed;
    double ours = bestOf3([&] {
        packed.clear();
        GZipCodec::Compress(json, packed, 6);
    });
    double theirs =
        bestOf3([&] { shell("gzip -6 -c " + quote(file) + " > " + quote(dir / "record.json.gz")); });
    std::printf("gzip sizes: ours %zu, gzip %ju bytes\n", packed.size(),
                static_cast<uintmax_t>(fs::file_size(dir / "record.json.gz")));
    report("gzip (1 MiB JSON)", ours, "gzip -6", theirs, 1.00);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--md5") == 0) {
        // The command the whole-process figure times: one digest, printed.
        engine::setLogToStderr(false);
        std::printf("%s  %s\n", getFileMd5(argv[2]).c_str(), argv[2]);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--unzip") == 0) {
        // One unpacking as a command of its own (it deletes the zip, as the app does).
        engine::setLogToStderr(false);
        return UnCompress(argv[2], "") ? 0 : 1;
    }
    std::string pattern = (fs::temp_directory_path() / "bench-codec-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    fs::path dir = pattern;
    engine::setLogToStderr(false);
    engine::FileUtils::getInstance()->setWritablePath(dir.string() + "/");

    std::printf("cores: %u\n", std::thread::hardware_concurrency());
    benchMd5(dir, fs::canonical("/proc/self/exe").string());
    for (int count : {200, 2000, 20000}) benchUnzip(dir, count);
    benchGzip(dir);

    fs::remove_all(dir);
    return 0;
}
