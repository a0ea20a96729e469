/*
 * Checks the MD5 class, the gzip codec and the zlib file functions, mostly against independent
 * judges: published digests, the md5sum and gzip commands, and zlib's own one-shot calls. The
 * file-based tests share a fixture that gives them a private directory and collects log lines,
 * while helpers produce repeatable random or compressible data. The shell commands md5sum and gzip
 * have to be installed for these tests to pass. Messages on standard output are part of what is
 * tested, so those calls run between a capture and its matching read.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Utilities/ZipUtils.h"
#include "codec/FileCompression.h"
#include "codec/GZipCodec.h"
#include "codec/MD5.h"
#include "engine/Log.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// A fresh directory per test, removed afterwards; the log goes to `lines` instead of stderr.
class CodecTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer; the real
        // directory name is in `pattern` only after the call.
        std::string pattern = (fs::temp_directory_path() / "codec-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        engine::setLogToStderr(false);
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the object
        // is gone; otherwise a later log line would write into a destroyed vector.
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink({});
        engine::setLogToStderr(true);
        // With an error_code a failed cleanup does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    // Compares whole lines, not parts of them, so the callers must give the exact text of the
    // message.
    bool logged(const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }

    fs::path dir;
    std::vector<std::string> lines;
};

// The generator's sequence for a seed is fixed by the C++ standard, so a failing case can be
// repeated with the same bytes. Random bytes hardly compress, which makes them the opposite of
// wordText.
std::string randomBytes(size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(size, '\0');
    for (auto& c : s) c = static_cast<char>(gen() & 0xff);
    return s;
}

// Compressible text: words from a small vocabulary with line breaks.
std::string wordText(size_t size, unsigned seed) {
    static const char* words[] = {"stage", "month",     "star", "pet", "score",
                                  "week",  "{\"a\":1}", "\t",   "\r\n"};
    std::mt19937 gen(seed);
    std::string s;
    while (s.size() < size) {
        // The 9 is the number of entries in `words` and has to change with that list.
        s += words[gen() % 9];
        s += ' ';
    }
    // The loop overshoots by up to one word and a blank; cutting the text gives exactly the
    // requested size, possibly in the middle of a word.
    s.resize(size);
    return s;
}

// Binary mode keeps "\r\n" and NUL bytes as they are on platforms that translate line ends.
void writeFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Wraps a path as one shell word. The text must not contain a single quote itself, because that
// would end the quoting.
std::string quote(const std::string& s) {
    return "'" + s + "'";
}

// The first word the command prints.
std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        ::pclose(p);
    }
    // md5sum prints the digest, blanks and the file name, so cutting at the first blank leaves the
    // digest. If the command can't run the result is empty, which the caller catches by checking
    // for 32 characters.
    return out.substr(0, out.find_first_of(" \n"));
}

std::string md5Of(const std::string& bytes) {
    return MD5(bytes).toString();
}

}  // namespace

// ---- MD5 ----------------------------------------------------------------------------------

TEST(Md5, MatchesTheRfc1321TestSuite) {
    // The 62-character input is too long for the padding to fit into its first 64-byte block, and
    // the 80-character one fills more than a block by itself.
    struct Case {
        const char* input;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MD5(std::string(c.input)).toString(), c.digest) << '"' << c.input << '"';
        // The stream constructor has to agree with the string constructor, including for an empty
        // stream.
        std::istringstream stream(c.input);
        EXPECT_EQ(MD5(stream).toString(), c.digest) << "stream of \"" << c.input << '"';
    }
}

TEST(Md5, PiecewiseUpdatesGiveTheOneShotDigest) {
    // Lengths around the 56-byte padding limit and the 64-byte block, split at every point.
    std::string data = randomBytes(200, 7);
    // Padding takes one byte plus an 8-byte length, so 55 bytes still fit in one block (55 + 1 + 8
    // = 64), while 56 need a second. 119 and 120 are the same edge one block later.
    for (size_t length : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 129u, 200u}) {
        std::string whole = md5Of(data.substr(0, length));
        // The cuts at 0 and at `length` make one of the two updates empty, which must not change
        // the digest.
        for (size_t cut = 0; cut <= length; ++cut) {
            MD5 md5;
            md5.update(data.data(), cut);
            md5.update(data.data() + cut, length - cut);
            ASSERT_EQ(md5.toString(), whole) << "length " << length << " cut " << cut;
        }
    }
}

TEST(Md5, DigestBytesMatchTheHexTextAndResetStartsOver) {
    MD5 md5("abc", 3);
    // The digest is in the byte order of the hex text: the first byte 0x90 is its leading "90",
    // the last byte 0x72 its closing "72".
    const uint8_t* d = md5.digest();
    EXPECT_EQ(d[0], 0x90);
    EXPECT_EQ(d[15], 0x72);
    EXPECT_EQ(md5.toString(), "900150983cd24fb0d6963f7d28e17f72");

    md5.update("more");  // finished: ignored until reset
    EXPECT_EQ(md5.toString(), "900150983cd24fb0d6963f7d28e17f72");

    md5.reset();
    md5.update(std::string("message "));
    md5.update(std::string("digest"));
    EXPECT_EQ(md5.final().toString(), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST_F(CodecTest, FileDigestMatchesMd5sum) {
    // The "whitespace" case uses the s literal so that the NUL inside it does not end the string;
    // it would show a reader that skips blanks or stops at a NUL. The large sizes are not
    // multiples of 64, so the data ends in a partial block.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"one", "x"},
        {"block", randomBytes(64, 1)},
        {"whitespace", " \t\r\n\n  text with spaces\r\n\0 and a NUL\n"s},
        {"binary", randomBytes((1 << 20) + 7, 2)},
        {"big", randomBytes(3 * (1 << 20) + 1, 3)},
    };
    for (const auto& c : cases) {
        std::string file = path(c.name);
        writeFile(file, c.bytes);
        std::string expected = commandOutput("md5sum " + quote(file));
        // Stops here if the command is absent, instead of comparing digests with an empty text.
        ASSERT_EQ(expected.size(), 32u) << "md5sum did not run";
        EXPECT_EQ(getFileMd5(file), expected) << c.name;
        EXPECT_TRUE(logged("afterMD5 = " + expected)) << c.name;
        std::ifstream stream(file, std::ios::binary);
        EXPECT_EQ(MD5(stream).toString(), expected) << c.name;
    }
}

TEST_F(CodecTest, FileDigestOfUnreadableFileIsEmptyText) {
    EXPECT_EQ(getFileMd5(path("missing.zip")), "");
    EXPECT_EQ(getFileMd5(dir.string()), "");  // a directory opens but does not read
    // That value is the digest of zero bytes. A failed open or read must not pass for an empty
    // file.
    EXPECT_FALSE(logged("afterMD5 = d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_TRUE(logged("getFileMd5: can not open " + path("missing.zip")));
}

// ---- GZipCodec ----------------------------------------------------------------------------

TEST_F(CodecTest, GzipOfEmptyInputIsTwentyBytesThatGzipReads) {
    std::string packed = "kept:";
    ASSERT_TRUE(GZipCodec::Compress("", packed, -1));
    ASSERT_EQ(packed.substr(0, 5), "kept:");  // appended, not replaced
    packed.erase(0, 5);
    // A 10-byte gzip header, 2 bytes for an empty deflate block and an 8-byte trailer with
    // checksum and length.
    EXPECT_EQ(packed.size(), 20u);
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x8b);

    writeFile(path("empty.gz"), packed);
    EXPECT_EQ(std::system(("gzip -t " + quote(path("empty.gz"))).c_str()), 0);

    // A successful uncompress of nothing leaves the earlier content alone, as output is appended
    // here too.
    std::string plain = "x";
    EXPECT_TRUE(GZipCodec::Uncompress(packed, plain));
    EXPECT_EQ(plain, "x");
}

TEST_F(CodecTest, GzipOutputRoundTripsThroughGzipCommand) {
    // The levels cover the default (-1), no compression (0), and both the fastest and the
    // strongest setting. The 5 MiB of one letter pack into a tiny input, so unpacking must produce
    // far more output than it reads.
    struct Case {
        const char* name;
        std::string data;
        int level;
    } cases[] = {
        {"json", wordText(300000, 1), -1},      {"chunk-edge", wordText(16384, 2), 9},
        {"random", randomBytes(200000, 3), 6},  {"stored", wordText(50000, 4), 0},
        {"fast", std::string(5 << 20, 'a'), 1},
    };
    for (const auto& c : cases) {
        std::string packed;
        ASSERT_TRUE(GZipCodec::Compress(c.data, packed, c.level)) << c.name;
        std::string gz = path(std::string(c.name) + ".gz");
        writeFile(gz, packed);
        // gzip -d replaces NAME.gz by NAME, so the plain data is read from the path without the
        // suffix; -f lets it overwrite.
        ASSERT_EQ(std::system(("gzip -d -f " + quote(gz)).c_str()), 0) << c.name;
        EXPECT_TRUE(readFile(path(c.name)) == c.data) << c.name;

        std::string back;
        ASSERT_TRUE(GZipCodec::Uncompress(packed, back)) << c.name;
        // Compared inside EXPECT_TRUE so that a mismatch does not print hundreds of kilobytes of
        // data.
        EXPECT_TRUE(back == c.data) << c.name;
    }
}

TEST_F(CodecTest, GzipCommandOutputUncompresses) {
    std::string data = wordText(400000, 5) + randomBytes(70000, 6);
    writeFile(path("doc.json"), data);
    // The -k option keeps doc.json and puts the packed copy beside it as doc.json.gz.
    ASSERT_EQ(std::system(("gzip -9 -k " + quote(path("doc.json"))).c_str()), 0);
    std::string plain = "head";
    ASSERT_TRUE(GZipCodec::Uncompress(readFile(path("doc.json.gz")), plain));
    EXPECT_TRUE(plain == "head" + data);
}

TEST_F(CodecTest, DamagedGzipInputIsRefused) {
    std::string good;
    ASSERT_TRUE(GZipCodec::Compress(wordText(100000, 7), good, -1));

    std::string badCrc = good;
    // The last 8 bytes are the CRC followed by the plain length, 4 bytes each. Six from the end is
    // inside the CRC, so the compressed data stays intact and only the checksum comparison can
    // notice the change.
    badCrc[badCrc.size() - 6] ^= 0x55;
    std::string badBody = good;
    badBody[good.size() / 2] ^= 0xff;
    std::string zlibFormat(64, '\0');
    // compress takes the room in the buffer through this variable and returns the used size in it;
    // the resize below then drops the unused bytes.
    uLongf zlibSize = zlibFormat.size();
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(zlibFormat.data()), &zlibSize,
                       reinterpret_cast<const Bytef*>("abc"), 3),
              Z_OK);
    zlibFormat.resize(zlibSize);

    // "no trailer" holds the complete deflate data without checksum and length, so running out of
    // input early has to count as failure even when the text was unpacked in full.
    struct Case {
        const char* name;
        std::string input;
    } cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 3)},
        {"no trailer", good.substr(0, good.size() - 8)},
        {"bad crc", badCrc},
        {"bad body", badBody},
        {"not gzip", "plain text, not compressed"},
        {"zlib not gzip", zlibFormat},
    };
    for (const auto& c : cases) {
        std::string out;
        // Only the return value is checked; callers should not rely on what `out` holds after a
        // refusal.
        EXPECT_FALSE(GZipCodec::Uncompress(c.input, out)) << c.name;
    }
}

TEST_F(CodecTest, GzipWithOutOfRangeLevelFails) {
    std::string out;
    // zlib's levels run from -1 to 9, so 10 and -2 are the nearest invalid values on either side.
    EXPECT_FALSE(GZipCodec::Compress("abc", out, 10));
    EXPECT_FALSE(GZipCodec::Compress("abc", out, -2));
    EXPECT_TRUE(out.empty());
}

// ---- zlib file compression ----------------------------------------------------------------

TEST_F(CodecTest, FileCompressionRoundTripsPastTheOldBufferSize) {
    struct Case {
        const char* name;
        std::string data;
    } cases[] = {
        {"empty", ""},
        {"small", "hello"},
        {"text", wordText(2 << 20, 8)},
        {"random", randomBytes(300000, 9)},  // grows when compressed
    };
    for (const auto& c : cases) {
        std::string src = path(std::string(c.name) + ".src");
        std::string packed = path(std::string(c.name) + ".z");
        std::string back = path(std::string(c.name) + ".out");
        writeFile(src, c.data);

        ::testing::internal::CaptureStdout();
        // The destination comes first and the source second, in both file functions. Zero means
        // success.
        int rc = compressFileZlib(packed, src);
        // The capture is ended before the ASSERT below, which may leave the test; leaving earlier
        // would keep standard output captured for whatever runs next.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "压缩结束\n") << c.name;
        ASSERT_EQ(rc, 0) << c.name;

        // A plain zlib stream (RFC 1950): zlib's own one-shot inflate reads it.
        std::string stream = readFile(packed);
        // The spare byte gives the empty case a non-empty buffer, and it leaves room for one byte
        // too many to show up in plainSize.
        std::vector<Bytef> plain(c.data.size() + 1);
        uLongf plainSize = plain.size();
        ASSERT_EQ(uncompress(plain.data(), &plainSize, reinterpret_cast<const Bytef*>(stream.data()),
                             stream.size()),
                  Z_OK)
            << c.name;
        EXPECT_EQ(plainSize, c.data.size()) << c.name;

        ::testing::internal::CaptureStdout();
        rc = uncompressFileZlib(back, packed);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "解压数据成功！\n") << c.name;
        ASSERT_EQ(rc, 0) << c.name;
        EXPECT_TRUE(readFile(back) == c.data) << c.name;
    }
}

TEST_F(CodecTest, FileCompressionFailuresPrintTheirReasons) {
    writeFile(path("src"), wordText(1000, 10));
    writeFile(path("junk.z"), "this is not a zlib stream");
    writeFile(path("empty.z"), "");
    // Its parent directories don't exist, so creating this file fails.
    std::string noDir = path("no/such/dir/out");

    // A missing source is silent when compressing but named when uncompressing. The -3 in the
    // messages is zlib's Z_DATA_ERROR, and an empty file gives it as well as a damaged one.
    struct Case {
        const char* name;
        bool compress;
        std::string dest, src;
        std::string printed;
    } cases[] = {
        {"compress, missing source", true, path("a"), path("nope"), ""},
        {"compress, destination not creatable", true, noDir, path("src"), "压缩文件创建失败! \n"},
        {"uncompress, missing source", false, path("b"), path("nope"),
         "文件打开失败!  " + path("nope") + "\n"},
        {"uncompress, damaged", false, path("c"), path("junk.z"), "解压缩失败：-3\n"},
        {"uncompress, empty", false, path("d"), path("empty.z"), "解压缩失败：-3\n"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStdout();
        int rc = c.compress ? compressFileZlib(c.dest, c.src) : uncompressFileZlib(c.dest, c.src);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed) << c.name;
        EXPECT_EQ(rc, 1) << c.name;
        // Failures after the destination was opened must not leave a partial file behind.
        EXPECT_FALSE(fs::exists(c.dest)) << c.name;
    }

    ::testing::internal::CaptureStdout();
    // Makes a valid packed source first, so that the destination is the only thing that can fail
    // in the next call.
    ASSERT_EQ(compressFileZlib(path("src.z"), path("src")), 0);
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(uncompressFileZlib(noDir, path("src.z")), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "解压缩文件创建失败! " + noDir + "\n");
}

TEST_F(CodecTest, FileUncompressionStopsAtItsOutputCap) {
    std::string big(3 << 20, 'z');
    writeFile(path("big"), big);
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(compressFileZlib(path("big.z"), path("big")), 0);
    ::testing::internal::GetCapturedStdout();

    ::testing::internal::CaptureStdout();
    // The third argument limits the unpacked size. 3 MiB against a cap of 1 MiB stops with -5,
    // zlib's Z_BUF_ERROR, and the part already written is removed.
    EXPECT_EQ(uncompressFileZlib(path("capped"), path("big.z"), 1 << 20), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "解压缩失败：-5\n");
    EXPECT_FALSE(fs::exists(path("capped")));

    ::testing::internal::CaptureStdout();
    // The cap is inclusive: output of exactly that many bytes succeeds.
    EXPECT_EQ(uncompressFileZlib(path("exact"), path("big.z"), big.size()), 0);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(fs::file_size(path("exact")), big.size());
}
