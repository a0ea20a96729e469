/*
 * Runs the zip unpacking code on archives made on the spot: with minizip's writer, with the zip
 * command, raw with invented sizes, and byte by byte. The tests judge an unpacking by its result,
 * by the files left on disk and by the log lines that the fixture collects through a log sink.
 * Each test gets a new temporary root with a writable and a resource folder, and the shared file
 * utilities are pointed at both until the test ends. The last tests replace whole month folders,
 * also in child processes killed at random moments. The zip and unzip commands must be installed.
 */
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "UILayer/BPDownloadLayer.h"
#include "Utilities/MonthPackage.h"
#include "Utilities/ZipUtils.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

// One member of a test archive. The order in the list is the order in the zip, so a test decides
// whether a folder comes before its files or is left out.
struct Entry {
    std::string name;  // ends in "/" for a folder
    std::string data;
};

// The standard fixes the output of mt19937, so the same size and seed give the same bytes again
// and expected content need not be kept. Such bytes hardly compress, which keeps an archive about
// as large as its content.
std::string randomBytes(size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(size, '\0');
    for (auto& c : s) c = static_cast<char>(gen() & 0xff);
    return s;
}

// Makes missing parent folders, then truncates and rewrites a file that is already there. The
// rewrite happens in place, so the other names of a hard-linked file see the new content too.
void writeFile(const fs::path& path, const std::string& data) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// Gives an empty string when the file cannot be opened, so a missing file and an empty one look
// alike here. Where that matters, a test has to check for existence as well.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes the entries in this order with minizip's writer, names exactly as given.
void buildZip(const fs::path& zipPath, const std::vector<Entry>& entries, int method = Z_DEFLATED) {
    // Starts a new archive in place of one at the same path, which lets tests build several in
    // turn under one name. The ASSERT macros only leave this function, so the calling test goes on
    // after a failure here.
    zipFile zf = zipOpen64(zipPath.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    for (const auto& e : entries) {
        zip_fileinfo info{};
        // With method 0 the bytes of an entry stand in the archive unchanged, which the damage
        // test needs to hit them. The final 0 leaves zip64 off, so an entry has to stay below 4
        // GiB.
        ASSERT_EQ(zipOpenNewFileInZip64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                        method == 0 ? 0 : Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        if (!e.data.empty()) {
            ASSERT_EQ(zipWriteInFileInZip(zf, e.data.data(), static_cast<unsigned>(e.data.size())), ZIP_OK);
        }
        ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
}

// An entry written raw: `data` deflated, with the declared size and CRC given (which need not
// be the data's).
struct RawEntry {
    std::string name;
    std::string data;
    // Written to the archive as the uncompressed size, whatever the data really inflates to.
    uint64_t declaredSize;
    // The checksum a reader expects for the uncompressed data. It is 0 for entries that are to be
    // refused for their size before their data matters.
    uint32_t crc;
};

// The negative window bits give a bare deflate stream without zlib's header and checksum, which is
// the form a zip entry holds. deflateBound() makes the buffer large enough for a single call, so
// that call must report the end of the stream; the buffer is then cut to the bytes produced.
std::string rawDeflate(const std::string& data) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&z, data.size()), '\0');
    // zlib declares the input pointer without const but does not write through it, so the cast
    // leaves the caller's string unchanged.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

uint32_t crcOf(const std::string& data) {
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// Entries are opened in raw mode, the 1 after the compression level: minizip then copies the
// packed bytes as they are and takes the size and CRC from the caller on closing. That is how 1000
// bytes can claim to be almost 4 GiB. Zip64 is switched on from 0xffffffff, so 0xfffffffe still
// uses the plain 32-bit field.
void buildRawZip(const fs::path& zipPath, const std::vector<RawEntry>& entries) {
    zipFile zf = zipOpen64(zipPath.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    for (const auto& e : entries) {
        zip_fileinfo info{};
        ASSERT_EQ(
            zipOpenNewFileInZip2_64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 1, e.declaredSize >= 0xffffffffu),
            ZIP_OK);
        std::string packed = rawDeflate(e.data);
        ASSERT_EQ(zipWriteInFileInZip(zf, packed.data(), static_cast<unsigned>(packed.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZipRaw64(zf, e.declaredSize, e.crc), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
}

// Builds by hand what the system's minizip cannot write: one stored entry encrypted with the
// traditional PKWARE cipher and no data descriptor, so its header check byte is the CRC's high
// byte (the zip command always writes a descriptor and checks against the time instead).
std::string handEncryptedZip(const std::string& name, const std::string& data, const std::string& password) {
    const z_crc_t* table = get_crc_table();
    // The cipher's state: it starts from fixed values, is stirred by the password, and then by
    // each plain byte as it is sealed.
    uint32_t keys[3] = {305419896u, 591751049u, 878082192u};
    // The order of the three steps matters, as the second word takes the low byte of the new first
    // word and the third takes the high byte of the new second one.
    auto update = [&](uint8_t c) {
        keys[0] = table[(keys[0] ^ c) & 0xff] ^ (keys[0] >> 8);
        keys[1] = (keys[1] + (keys[0] & 0xff)) * 134775813u + 1;
        keys[2] = table[(keys[2] ^ (keys[1] >> 24)) & 0xff] ^ (keys[2] >> 8);
    };
    for (unsigned char c : password) update(c);
    uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), data.size()));
    std::string plain = "eleven byte";  // random filler, then the check byte: 12 header bytes
    // A reader decrypts the 12 bytes and compares the last with the CRC. One byte lets about one
    // wrong password in 256 through, so another password or other data in the test may move the
    // failure from opening the entry to reading it.
    plain += static_cast<char>(crc >> 24);
    plain += data;
    std::string sealed;
    for (unsigned char c : plain) {
        // At most 65535, so the product below stays within 32 bits.
        uint32_t t = (keys[2] & 0xffff) | 2;
        sealed += static_cast<char>(c ^ static_cast<uint8_t>((t * (t ^ 1)) >> 8));
        // The state advances with the plain byte, and only after that byte is sealed. A reader can
        // follow, since it has the plain byte once it has decrypted it.
        update(c);
    }

    std::string zip;
    // Appends each value in the given number of bytes, lowest first, whatever the byte order of
    // the machine: {0x04034b50, 4} becomes 50 4b 03 04, which begins with "PK".
    auto put = [&zip](std::initializer_list<std::pair<uint32_t, int>> fields) {
        for (auto [value, bytes] : fields)
            for (int i = 0; i < bytes; ++i) zip += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    // The 12 header bytes count as part of the sealed data, so 5000 plain bytes are recorded with
    // a packed size of 5012.
    auto sizes = static_cast<uint32_t>(sealed.size()), plainSize = static_cast<uint32_t>(data.size());
    auto nameSize = static_cast<uint32_t>(name.size());
    // version 2.0, flags: encrypted, method: stored, time 0, date 1980-01-01
    put({{0x04034b50, 4},
         {20, 2},
         {1, 2},
         {0, 2},
         {0, 2},
         {0x21, 2},
         {crc, 4},
         {sizes, 4},
         {plainSize, 4},
         {nameSize, 2},
         {0, 2}});
    zip += name + sealed;
    // The end record needs the offset and the size of the central directory, so the offset is
    // noted before the directory is appended and the size is taken from the growth.
    auto central = static_cast<uint32_t>(zip.size());
    // Repeats the fields of the local header, which must agree with it. The last field is the
    // offset of that header, 0 because the entry starts the archive.
    put({{0x02014b50, 4},
         {20, 2},
         {20, 2},
         {1, 2},
         {0, 2},
         {0, 2},
         {0x21, 2},
         {crc, 4},
         {sizes, 4},
         {plainSize, 4},
         {nameSize, 2},
         {0, 2},
         {0, 2},
         {0, 2},
         {0, 2},
         {0, 4},
         {0, 4}});
    zip += name;
    auto centralSize = static_cast<uint32_t>(zip.size()) - central;
    // The two ones are the number of entries on this disk and in total.
    put({{0x06054b50, 4}, {0, 2}, {0, 2}, {1, 2}, {1, 2}, {centralSize, 4}, {central, 4}, {0, 2}});
    return zip;
}

// A package tree as the month packages have it: a month folder with pictures and a subfolder.
const std::map<std::string, std::string>& packageFiles() {
    // Built on first use and then shared, so the large picture is generated once. The others are
    // an empty file, one that compresses well and sits a folder deeper, and a short text.
    static const std::map<std::string, std::string> files = {
        {"September/SceneUI/bg.png", randomBytes(700 * 1024, 1)},  // larger than one read chunk
        {"September/SceneUI/empty.txt", ""},
        {"September/SceneUI/sub/data.plist", std::string(20000, 'p') + "<plist/>"},
        {"September/readme.txt", "month package\n"},
    };
    return files;
}

// Every path under `dir`, relative, without following links; folders end in "/".
std::set<std::string> listTree(const fs::path& dir) {
    // Sorted, so comparisons do not depend on the order in which the file system lists a folder.
    std::set<std::string> names;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
        std::string rel = fs::relative(it->path(), dir).string();
        // is_directory() answers for the target of a link, so the second test keeps a link to a
        // folder from getting the slash.
        if (it->is_directory() && !it->is_symlink()) rel += "/";
        names.insert(rel);
    }
    return names;
}

// A package zipped by the zip command with `options`, unpacked with `password`.
struct ZipCommandCase {
    const char* name;
    const char* options;
    const char* password;
};

// root/out is the writable directory (and where the zips are unpacked); root/res holds the
// packaged resources. Each test has its own root.
class ZipTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zip-test-XXXXXX").string();
        // mkdtemp() replaces the X's in the string itself, so the path is taken from it only
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        out = root / "out";
        res = root / "res";
        fs::create_directories(out);
        fs::create_directories(res);
        auto* files = engine::FileUtils::getInstance();
        files->setWritablePath(out.string() + "/");
        files->setSearchPaths({res.string() + "/", out.string() + "/"});
        engine::setLogToStderr(false);
        // The sink refers to this fixture, so it must not outlive it.
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        // Goes first, so that nothing logged during the rest of the cleanup, or by a later test,
        // is added to this fixture's lines.
        engine::setLogSink({});
        engine::setLogToStderr(true);
        engine::FileUtils::destroyInstance();
        // With an error code a failed removal is ignored instead of thrown out of the cleanup.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Runs a shell command in `dir`; true on exit status 0.
    bool run(const fs::path& dir, const std::string& command) {
        // The folder stands in single quotes, so its path may hold spaces but no single quote.
        return std::system(("cd '" + dir.string() + "' && " + command).c_str()) == 0;
    }

    // Writes the package tree under root/src and zips it with the zip command into `zipPath`.
    void zipPackage(const fs::path& zipPath, const std::string& options) {
        // The command runs inside this folder so that the stored names begin with "September/".
        // zip -r also writes an entry for each folder unless the options hold -D. It adds to an
        // archive that exists already, so zipPath must be unused.
        fs::path src = root / "src";
        for (const auto& [name, data] : packageFiles()) writeFile(src / name, data);
        ASSERT_TRUE(run(src, "zip -q -r " + options + " '" + zipPath.string() + "' September"));
        fs::remove_all(src);
    }

    // Empties the output folder for the next case; returns where its zip goes.
    fs::path emptyOutAndNameZip() {
        // A refused package leaves its zip and perhaps some files behind, which would spoil the
        // checks of the next case.
        fs::remove_all(out);
        fs::create_directories(out);
        return out / "September.zip";
    }

    // Looks for the files that must be there and does not notice extra ones; tests that care
    // compare listTree() too. The contents are compared inside EXPECT_TRUE so that a mismatch does
    // not print hundreds of kilobytes.
    void expectPackageUnpacked() {
        for (const auto& [name, data] : packageFiles()) {
            ASSERT_TRUE(fs::is_regular_file(out / name)) << name;
            EXPECT_TRUE(readFile(out / name) == data) << name;
        }
    }

    // Matches the whole line, so it suits messages whose full text is known.
    bool logged(const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
    // rfind() with position 0 can match at the start of the line only. Meant for messages that end
    // in something variable, such as an error code or a reason.
    bool loggedPrefix(const std::string& prefix) const {
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }
    std::string allLines() const {
        std::string all;
        for (const auto& l : lines) all += l + "\n";
        return all;
    }

    fs::path root, out, res;
    // Grows over the whole test. Loops that look for a message clear it before each unpacking, or
    // a line from an earlier case could satisfy the check.
    std::vector<std::string> lines;
};

}  // namespace

TEST_F(ZipTest, FoldersAndFilesInArchiveOrderUnpackNextToTheZipWhichIsThenGone) {
    fs::path zip = out / "September.zip";
    // Each folder has an entry ahead of the files in it, because the unpacking does not make a
    // folder that has none.
    buildZip(zip, {{"September/", ""},
                   {"September/pic.png", "PNG bytes"},
                   {"September/sub/", ""},
                   {"September/sub/file.txt", "inside the subfolder"}});
    EXPECT_TRUE(UnCompress(zip.c_str(), "")) << allLines();
    EXPECT_EQ(readFile(out / "September/pic.png"), "PNG bytes");
    EXPECT_EQ(readFile(out / "September/sub/file.txt"), "inside the subfolder");
    EXPECT_FALSE(fs::exists(zip));
    EXPECT_EQ(listTree(out), (std::set<std::string>{"September/", "September/pic.png", "September/sub/",
                                                    "September/sub/file.txt"}));
    EXPECT_TRUE(logged("start uncompressing"));
    EXPECT_TRUE(logged("end uncompressing"));
}

TEST_F(ZipTest, ZipCommandArchivesUnpack) {
    // Covers stored and deflated data, each with and without encryption. A password given for an
    // archive that is not encrypted must do no harm.
    const ZipCommandCase cases[] = {
        {"stored", "-0", ""},
        {"deflated", "-9", ""},
        {"with password", "-P s3cret", "s3cret"},
        {"stored with password", "-0 -P s3cret", "s3cret"},
        {"plain archive, password given", "", "unused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path zip = emptyOutAndNameZip();
        zipPackage(zip, c.options);
        EXPECT_TRUE(UnCompress(zip.c_str(), c.password)) << allLines();
        expectPackageUnpacked();
        EXPECT_FALSE(fs::exists(zip));
    }
}

TEST_F(ZipTest, BareNameIsFoundThroughTheSearchPaths) {
    zipPackage(out / "September.zip", "");
    // Only a name is passed, yet the files must land beside the zip in the writable folder and not
    // in the working directory.
    EXPECT_TRUE(UnCompress("September.zip", "")) << allLines();
    expectPackageUnpacked();
    EXPECT_FALSE(fs::exists(out / "September.zip"));
}

TEST_F(ZipTest, ArchiveWithoutEntriesIsRefusedByTheReader) {
    // minizip does not open an archive whose end record sits at offset 0 (no entries at all).
    fs::path zip = out / "empty.zip";
    buildZip(zip, {});
    EXPECT_FALSE(UnCompress(zip.c_str(), ""));
    EXPECT_TRUE(logged("can not open downloaded zip file " + zip.string()));
    EXPECT_EQ(listTree(out), std::set<std::string>{"empty.zip"});
}

TEST_F(ZipTest, FileWhoseFolderHasNoEntryFailsAndKeepsTheZip) {
    fs::path zip = out / "September.zip";
    zipPackage(zip, "-D");  // no folder entries
    EXPECT_FALSE(UnCompress(zip.c_str(), ""));
    // Only the start of the path is compared, as the file the zip command puts first is not fixed
    // here.
    EXPECT_TRUE(loggedPrefix("can not open destination file " + out.string() + "/September/")) << allLines();
    EXPECT_TRUE(fs::exists(zip));
    EXPECT_FALSE(logged("end uncompressing"));
}

TEST_F(ZipTest, WrongOrMissingPasswordFails) {
    const ZipCommandCase cases[] = {
        {"deflated, wrong password", "-P s3cret", "wrong"},
        {"stored, wrong password", "-0 -P s3cret", "wrong"},
        {"deflated, no password", "-P s3cret", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path zip = emptyOutAndNameZip();
        zipPackage(zip, c.options);
        lines.clear();
        EXPECT_FALSE(UnCompress(zip.c_str(), c.password));
        EXPECT_TRUE(fs::exists(zip));
        // A wrong password may be refused when the entry is opened, or show only when the data
        // does not inflate or match its CRC, so either message is accepted.
        EXPECT_TRUE(loggedPrefix("can not read zip file ") || loggedPrefix("can not open file "))
            << allLines();
    }
}

TEST_F(ZipTest, PasswordIsCheckedAgainstTheCrcWhenNoDescriptorFollows) {
    std::string data = randomBytes(5000, 9);
    fs::path zip = out / "hand.zip";
    writeFile(zip, handEncryptedZip("hand.bin", data, "pw"));
    // Another reader tests the archive first, so that a mistake in the hand-made bytes is not
    // taken for a failure of the unpacking.
    ASSERT_TRUE(run(out, "unzip -qq -t -P pw hand.zip")) << "the hand-made archive is not valid";

    // The wrong password has to come first, since a successful unpacking deletes the zip.
    EXPECT_FALSE(UnCompress(zip.c_str(), "nope"));
    EXPECT_TRUE(logged("can not open file hand.bin")) << allLines();
    EXPECT_FALSE(fs::exists(out / "hand.bin"));

    EXPECT_TRUE(UnCompress(zip.c_str(), "pw")) << allLines();
    EXPECT_TRUE(readFile(out / "hand.bin") == data);
    EXPECT_FALSE(fs::exists(zip));
}

// The names lead out by ".." steps, by an absolute path, or by backslashes and drive letters,
// which are ordinary characters in a Linux file name but are refused too. In "a/../../x" the first
// ".." only undoes "a", and the second one leaves the output folder.
TEST_F(ZipTest, HostileEntryNamesAreRefusedBeforeAnythingIsWritten) {
    std::string absolute = (root / "absolute.txt").string();
    struct Case {
        std::string name;
    } cases[] = {
        {"../x"},
        {"../out2/x"},
        {"a/../../x"},
        {"a/b/../../../x"},
        {".."},
        {"../"},
        {absolute},
        {"/tmp/x"},
        {"a\\..\\x"},
        {"..\\x"},
        {"C:x"},
        {"c:/x"},
        {"September/../../x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path zip = emptyOutAndNameZip();
        buildZip(zip, {{"ok.txt", "fine"}, {c.name, "hostile"}, {"after.txt", "never reached"}});
        lines.clear();
        EXPECT_FALSE(UnCompress(zip.c_str(), ""));
        EXPECT_TRUE(loggedPrefix("unsafe zip entry " + c.name + " (")) << allLines();
        // What came before stays; the hostile entry and everything after it never land.
        EXPECT_EQ(listTree(out), (std::set<std::string>{"ok.txt", "September.zip"}));
        // A name such as "../out2/x" would land beside the output folder, so the whole root is
        // compared too.
        EXPECT_EQ(listTree(root), (std::set<std::string>{"out/", "out/ok.txt", "out/September.zip", "res/"}));
    }
}

// A folder entry brings no data, but making the folder would already change the disk elsewhere, so
// its name is held to the same rules.
TEST_F(ZipTest, HostileFolderEntriesAreRefused) {
    for (std::string name : {"../escape/", "/abs/", "C:/", "a\\b/"}) {
        SCOPED_TRACE(name);
        fs::path zip = out / "September.zip";
        buildZip(zip, {{name, ""}});
        EXPECT_FALSE(UnCompress(zip.c_str(), ""));
        EXPECT_EQ(listTree(root), (std::set<std::string>{"out/", "out/September.zip", "res/"}));
        fs::remove(zip);
    }
}

// As text these names stay inside the output folder; only the links on disk lead elsewhere, so the
// folders along a path have to be looked up. "./link", "link//" and "link/." are other spellings
// of the same link.
TEST_F(ZipTest, LinksInTheOutputDirectoryDoNotLeadOutside) {
    fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directory_symlink(elsewhere, out / "link");
    // The target does not exist. Opening this name for writing in the ordinary way would follow
    // the link and create it.
    fs::create_symlink(root / "outside.txt", out / "dangling");
    fs::create_symlink(root / "res", out / "resLink");

    struct Case {
        const char* entry;
        // The start of the expected log line, or null where only the result and the untouched
        // targets are checked.
        const char* log;
    } cases[] = {
        {"link/evil.txt", "unsafe zip entry link/evil.txt ("},
        {"link/", "unsafe zip entry link/ ("},
        {"resLink/sub/", "unsafe zip entry resLink/sub/ ("},
        {"dangling", nullptr},  // refused when opened: links are not written through
        {"./link/evil.txt", "unsafe zip entry ./link/evil.txt ("},
        {"link//evil.txt", "unsafe zip entry link//evil.txt ("},
        {"link/.", "unsafe zip entry link/. ("},
        {"real/", nullptr},  // a checked folder does not vouch for a link below it
    };
    fs::create_directories(out / "real");
    fs::create_directory_symlink(elsewhere, out / "real" / "deeper");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        fs::path zip = out / "September.zip";
        if (std::string(c.entry) == "real/")
            buildZip(zip, {{"real/", ""}, {"real/ok.txt", "fine"}, {"real/deeper/evil.txt", "hostile"}});
        else
            buildZip(zip, {{c.entry, "hostile"}});
        lines.clear();
        EXPECT_FALSE(UnCompress(zip.c_str(), ""));
        if (c.log) {
            EXPECT_TRUE(loggedPrefix(c.log)) << allLines();
        }
        EXPECT_TRUE(fs::is_empty(elsewhere));
        EXPECT_FALSE(fs::exists(root / "outside.txt"));
        // The row "resLink/sub/" would add only an empty folder, so the listing must show no
        // folders either.
        EXPECT_EQ(listTree(res), std::set<std::string>{});
        fs::remove(zip);
    }
}

// The archive is named directly, with a "./" in front, and through a link that leads back to the
// same folder. Writing any of these would destroy the zip while it is being read.
TEST_F(ZipTest, EntryThatWouldOverwriteTheZipIsRefused) {
    fs::create_directory_symlink(out, out / "alias");
    for (std::string name : {"September.zip", "./September.zip", "alias/September.zip"}) {
        SCOPED_TRACE(name);
        fs::path zip = out / "September.zip";
        buildZip(zip, {{name, "not a zip"}});
        lines.clear();
        EXPECT_FALSE(UnCompress(zip.c_str(), ""));
        EXPECT_TRUE(loggedPrefix("unsafe zip entry " + name + " (")) << allLines();
        // A zip begins with "PK", so this tells the archive from the entry's text "not a zip".
        EXPECT_EQ(readFile(zip).substr(0, 2), "PK");
    }
}

TEST_F(ZipTest, UnpackingAgainReplacesTheFilesWithoutWritingThroughTheirOtherNames) {
    // The original stays outside the output folder because each successful unpacking deletes the
    // copy it was given.
    zipPackage(root / "September.zip", "");
    fs::copy_file(root / "September.zip", out / "September.zip");
    ASSERT_TRUE(UnCompress((out / "September.zip").c_str(), "")) << allLines();
    // A file of the tree that is also known elsewhere under another name (a hard link).
    writeFile(root / "kept.txt", "kept outside");
    fs::remove(out / "September/readme.txt");
    // Both names now stand for one file. Writing readme.txt in place would change kept.txt too, so
    // the unpacking has to put a new file under the name.
    fs::create_hard_link(root / "kept.txt", out / "September/readme.txt");
    writeFile(out / "September/SceneUI/bg.png", "an older, shorter picture");
    // Older, longer files: nothing of their tails may stay.
    writeFile(out / "September/SceneUI/empty.txt", "an older file where the package has an empty one");
    writeFile(out / "September/SceneUI/sub/data.plist", std::string(50000, 'o'));
    // Taken before the leftover below is planted, so the final comparison also demands that the
    // leftover is gone.
    std::set<std::string> tree = listTree(out);
    // What a run killed while it replaced files leaves behind.
    writeFile(out / ".unpack-replaced-Ab12Cd/0", "an old file");

    fs::copy_file(root / "September.zip", out / "September.zip");
    EXPECT_TRUE(UnCompress((out / "September.zip").c_str(), "")) << allLines();
    expectPackageUnpacked();
    EXPECT_EQ(readFile(root / "kept.txt"), "kept outside");
    EXPECT_EQ(listTree(out), tree);  // neither the zip nor the replaced files are left
}

TEST_F(ZipTest, ZipInMemoryUnpacksWithTheSameChecks) {
    fs::path zip = root / "September.zip";
    buildZip(zip, {{"September/", ""}, {"September/pic.png", "PNG bytes"}});
    std::string bytes = readFile(zip);
    EXPECT_TRUE(UnCompressBytes(bytes.data(), bytes.size(), out.string(), "")) << allLines();
    EXPECT_EQ(readFile(out / "September/pic.png"), "PNG bytes");
    // The bytes come from memory, so the file they were read from is not deleted.
    EXPECT_TRUE(fs::exists(zip));

    buildZip(zip, {{"../escape.txt", "hostile"}});
    bytes = readFile(zip);
    EXPECT_FALSE(UnCompressBytes(bytes.data(), bytes.size(), out.string(), ""));
    EXPECT_TRUE(loggedPrefix("unsafe zip entry ../escape.txt (")) << allLines();
    EXPECT_FALSE(fs::exists(root / "escape.txt"));

    // Begins like a zip but is far too short to hold an end record.
    EXPECT_FALSE(UnCompressBytes("PK", 2, out.string(), ""));
    EXPECT_TRUE(loggedPrefix("can not open zip data")) << allLines();
}

TEST_F(ZipTest, DamagedArchivesFailWithALogLine) {
    fs::path good = root / "good.zip";
    buildZip(good, {{"big.bin", randomBytes(300000, 5)}}, 0);  // stored: the data sits in the file as is
    std::string bytes = readFile(good);
    std::string flipped = bytes;
    // The stored data makes up nearly the whole file, so the middle byte belongs to it. The
    // archive still opens, and only the CRC gives away the changed bit.
    flipped[bytes.size() / 2] ^= 0x01;

    fs::path deflated = root / "deflated.zip";
    buildZip(deflated, {{"text.txt", std::string(200000, 'a') + randomBytes(1000, 6)}});
    std::string deflatedBytes = readFile(deflated);
    std::string deflatedFlipped = deflatedBytes;
    // The local header takes 30 bytes and the name "text.txt" 8 more, so these bytes lie in the
    // compressed data and the headers stay intact.
    for (size_t i = 60; i < 90; ++i) deflatedFlipped[i] ^= 0x5a;

    struct Case {
        const char* name;
        std::string bytes;
        // The directory of a zip stands at its end, so a cut file already fails to open; 30 bytes
        // are more than the 22 of the end record. Damaged data is noticed only while its entry is
        // read.
        const char* logPrefix;
    } cases[] = {
        {"truncated", bytes.substr(0, bytes.size() / 2), "can not open downloaded zip file "},
        {"truncated before the central directory", bytes.substr(0, bytes.size() - 30),
         "can not open downloaded zip file "},
        {"empty file", "", "can not open downloaded zip file "},
        {"not a zip", "just some text", "can not open downloaded zip file "},
        {"stored data damaged", flipped, "can not read zip file big.bin, error code is "},
        {"deflated data damaged", deflatedFlipped, "can not read zip file text.txt, error code is "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path zip = out / "September.zip";
        writeFile(zip, c.bytes);
        lines.clear();
        EXPECT_FALSE(UnCompress(zip.c_str(), ""));
        EXPECT_TRUE(loggedPrefix(c.logPrefix)) << allLines();
        EXPECT_TRUE(fs::exists(zip));
        EXPECT_FALSE(logged("end uncompressing"));
    }
}

TEST_F(ZipTest, MissingZipOrNameFails) {
    EXPECT_FALSE(UnCompress(nullptr, ""));
    EXPECT_TRUE(logged("unCompress() - invalid arguments"));
    EXPECT_FALSE(UnCompress("October.zip", ""));
    EXPECT_TRUE(logged("can not open downloaded zip file October.zip")) << allLines();
    // The message repeats the name as it was passed, a bare one as well as a full path.
    std::string absent = (out / "November.zip").string();
    EXPECT_FALSE(UnCompress(absent.c_str(), ""));
    EXPECT_TRUE(logged("can not open downloaded zip file " + absent));
}

TEST_F(ZipTest, LoadZipUnpacksAZipAlreadyInTheWritableDirectory) {
    zipPackage(out / "September.zip", "");
    // The fixture lists the resource folder first, so looking the name up in that order would find
    // this text, which is no zip, and the unpacking would fail.
    writeFile(res / "September.zip", "packaged copy that must not be used");
    EXPECT_TRUE(loadZIP("September.zip", ""));
    expectPackageUnpacked();
    EXPECT_FALSE(fs::exists(out / "September.zip"));
    // This line is logged when a packaged zip is copied, so its absence shows that no copy was
    // made.
    EXPECT_FALSE(loggedPrefix("strPath:"));
}

TEST_F(ZipTest, LoadZipCopiesAPackagedZipFirst) {
    zipPackage(res / "September.zip", "-P pw");
    // Serves two checks: the length in the log line, and that the resource itself is unchanged
    // once the copy has been used up.
    std::string packaged = readFile(res / "September.zip");
    EXPECT_TRUE(loadZIP("September.zip", "pw")) << allLines();
    expectPackageUnpacked();
    EXPECT_TRUE(logged("strPath:" + (res / "September.zip").string())) << allLines();
    EXPECT_TRUE(
        logged("file:" + (out / "September.zip").string() + ", len:" + std::to_string(packaged.size())));
    EXPECT_FALSE(fs::exists(out / "September.zip"));  // the copy is gone after the unpacking
    EXPECT_EQ(readFile(res / "September.zip"), packaged);
}

TEST_F(ZipTest, LoadZipReportsAFailedUnpacking) {
    // Without folder entries the first file cannot be created, so the zip is found but its
    // unpacking fails.
    zipPackage(out / "September.zip", "-D");
    EXPECT_FALSE(loadZIP("September.zip", ""));
    EXPECT_TRUE(fs::exists(out / "September.zip"));

    EXPECT_FALSE(loadZIP("October.zip", ""));
    EXPECT_TRUE(logged("file not found!"));
    EXPECT_FALSE(fs::exists(out / "October.zip"));  // nothing is left to pass for the package later
}

TEST_F(ZipTest, AZipLargerThanTheBoundOrTheFreeSpaceIsRefusedBeforeAnythingIsWritten) {
    const std::string kilobyte(1000, 'k');
    // Entries that declare almost 4 GiB each (the most without zip64), as many as it takes to
    // go past the free space of the output folder's disk.
    const uint64_t almost4GiB = 0xfffffffeu;
    struct statvfs disk {};
    ASSERT_EQ(::statvfs(out.c_str(), &disk), 0);
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize.
    const uint64_t freeBytes = static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize;
    std::vector<RawEntry> pastTheDisk = {{"September/a.bin", kilobyte, 1000, crcOf(kilobyte)}};
    // Runs once more than the quotient, which takes the sum past the free space: with 10 GiB free
    // the quotient is 2, and three entries declare almost 12 GiB. On disk each is only a few
    // packed bytes.
    for (uint64_t i = 0; i <= freeBytes / almost4GiB; ++i)
        pastTheDisk.push_back({"September/huge" + std::to_string(i) + ".bin", kilobyte, almost4GiB, 0});
    const uint64_t pastTheDiskTotal = 1000 + (pastTheDisk.size() - 1) * almost4GiB;

    struct Case {
        const char* what;
        // The most bytes the entries may declare together. UINT64_MAX takes this limit out of
        // play, so that only the free space can cause the refusal.
        uint64_t bound;
        std::vector<RawEntry> entries;
        bool unpacked;
        std::string logged;  // the refusal's line after the zip's name
    };
    // A sum equal to the bound is still accepted: 1000 and 1000 pass at 2000 and are refused at
    // 1999. The row for the default adds 1000 and 4294967294, which is more than its 2 GiB.
    const Case cases[] = {
        {"entries add up to the bound",
         2000,
         {{"September/a.bin", kilobyte, 1000, crcOf(kilobyte)},
          {"September/b.bin", kilobyte, 1000, crcOf(kilobyte)}},
         true,
         ""},
        {"entries add up to past the bound",
         1999,
         {{"September/a.bin", kilobyte, 1000, crcOf(kilobyte)},
          {"September/b.bin", kilobyte, 1000, crcOf(kilobyte)}},
         false,
         ": its entries add up to 2000 bytes, more than the 1999 allowed"},
        {"the default bound",
         UnpackSettings{}.maxTotalBytes,
         {{"September/a.bin", kilobyte, 1000, crcOf(kilobyte)},
          {"September/huge.bin", kilobyte, almost4GiB, 0}},
         false,
         ": its entries add up to 4294968294 bytes, more than the 2147483648 allowed"},
        {"entries add up to past the free space", UINT64_MAX, pastTheDisk, false,
         ": its entries add up to " + std::to_string(pastTheDiskTotal) + " bytes, more than the "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path zip = emptyOutAndNameZip();
        // Lets the accepted case create its files, and adds nothing to the sum.
        std::vector<RawEntry> entries = {{"September/", "", 0, 0}};
        entries.insert(entries.end(), c.entries.begin(), c.entries.end());
        buildRawZip(zip, entries);
        unpackSettings().maxTotalBytes = c.bound;
        lines.clear();
        EXPECT_EQ(UnCompress(zip.c_str(), ""), c.unpacked) << allLines();
        // The settings outlive this call, so the defaults are put back at once and no other case
        // or test runs with this bound.
        unpackSettings() = UnpackSettings{};
        if (c.unpacked) {
            EXPECT_EQ(readFile(out / "September/b.bin"), kilobyte);
            continue;
        }
        EXPECT_TRUE(loggedPrefix("can not unpack " + zip.string() + c.logged)) << allLines();
        if (c.bound == UINT64_MAX) {
            EXPECT_NE(allLines().find(" free in " + out.string()), std::string::npos) << allLines();
        }
        EXPECT_EQ(listTree(out), std::set<std::string>{"September.zip"});
        EXPECT_FALSE(logged("start uncompressing"));
    }
}

TEST_F(ZipTest, AnEntryLongerOrShorterThanItsDeclaredSizeIsRefused) {
    const std::string data = randomBytes(20000, 9);
    struct Case {
        const char* what;
        uint64_t declared;
    };
    // The CRC is the data's: only the size gives the entry away.
    for (const Case& c : {Case{"inflates past it", 100}, Case{"ends before it", 40000}}) {
        SCOPED_TRACE(c.what);
        fs::path zip = emptyOutAndNameZip();
        buildRawZip(zip, {{"September/", "", 0, 0}, {"September/long.bin", data, c.declared, crcOf(data)}});
        lines.clear();
        EXPECT_FALSE(UnCompress(zip.c_str(), ""));
        EXPECT_TRUE(loggedPrefix("can not read zip file September/long.bin")) << allLines();
        // The part written before the mismatch was found may stay, but it must not exceed the
        // declared size: of the 20000 bytes at most 100 may reach the disk in the first case.
        // file_size() throws if the file is missing, so a partial file is expected.
        EXPECT_LE(fs::file_size(out / "September/long.bin"), c.declared);
        EXPECT_TRUE(fs::exists(zip));
    }
}

// --- Month packages ------------------------------------------------------------------------------

namespace {

// A month package of many files, so that an unpacking takes a while to cut into.
std::map<std::string, std::string> octoberFiles(unsigned seed) {
    std::map<std::string, std::string> files;
    for (int i = 0; i < 150; ++i)
        files["October/W" + std::to_string(i % 4 + 1) + "/part" + std::to_string(i) + ".bin"] =
            randomBytes(6000 + i * 37, seed + i);
    files["October/SceneUI/sys_main_bg_1.png"] = randomBytes(1 << 20, seed);
    return files;
}

// The files with an entry for each of their folders before them.
void zipFiles(const fs::path& zip, const std::map<std::string, std::string>& files) {
    std::vector<Entry> entries;
    std::set<std::string> folders;
    for (const auto& [name, data] : files) {
        // For "October/W1/part0.bin" the slashes give "October/" and "October/W1/". insert()
        // reports whether a folder is new, so each gets one entry, ahead of its first file.
        for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
            if (folders.insert(name.substr(0, slash + 1)).second) entries.push_back({name.substr(0, slash + 1), ""});
        entries.push_back({name, data});
    }
    buildZip(zip, entries, 0);  // stored: random bytes do not deflate
}

// The month folder holds exactly these files.
bool holdsExactly(const fs::path& month, const std::map<std::string, std::string>& files) {
    std::size_t found = 0;
    for (auto it = fs::recursive_directory_iterator(month); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_regular_file()) continue;
        std::string name = "October/" + fs::relative(it->path(), month).string();
        auto known = files.find(name);
        if (known == files.end() || readFile(it->path()) != known->second) return false;
        ++found;
    }
    return found == files.size();
}

}  // namespace

TEST_F(ZipTest, AMonthUnpackedOverAnOlderOneReplacesItWholeAndKeepsTheZip) {
    const auto older = octoberFiles(1);
    const auto newer = octoberFiles(2);
    zipFiles(out / "October.zip", older);
    ASSERT_TRUE(monthpackage::unpackMonth((out / "October.zip").string(), "October")) << allLines();
    // Neither package has this file, so it would survive if the new files were merely laid over
    // the old folder.
    writeFile(out / "October/left-by-the-old-month.txt", "old");
    zipFiles(out / "October.zip", newer);
    ASSERT_TRUE(monthpackage::unpackMonth((out / "October.zip").string(), "October")) << allLines();
    EXPECT_TRUE(holdsExactly(out / "October", newer));
    // Unlike UnCompress(), this unpacking leaves the zip in place.
    EXPECT_TRUE(fs::exists(out / "October.zip"));
    // No work folder and no old month set aside may remain beside these two.
    for (const auto& entry : fs::directory_iterator(out))
        EXPECT_TRUE(entry.path().filename() == "October" || entry.path().filename() == "October.zip")
            << entry.path() << " is left";

    // A package that fails leaves the month as it was.
    writeFile(out / "October.zip", "no zip at all");
    EXPECT_FALSE(monthpackage::unpackMonth((out / "October.zip").string(), "October"));
    EXPECT_TRUE(holdsExactly(out / "October", newer));
}

// Killed at any point of an unpacking, the month is there whole (the old one or the new one) or
// not at all, so that the next start offers it for download again; the next start removes what
// the cut unpacking left.
TEST_F(ZipTest, AKillAtAnyPointOfAnUnpackingLeavesTheOldMonthTheNewOneOrNone) {
    const auto older = octoberFiles(3);
    const auto newer = octoberFiles(4);
    const std::string zip = (out / "October.zip").string();
    zipFiles(zip, newer);
    auto unpackInChild = [&] {
        // A process of its own can be killed without running any cleanup, while the test goes on.
        // The child leaves through _exit(), which skips exit handlers and destructors, so it does
        // not take down the fixture it shares with the parent on disk.
        pid_t child = ::fork();
        if (child == 0) {
            engine::setLogSink({});
            ::_exit(monthpackage::unpackMonth(zip, "October") ? 0 : 1);
        }
        return child;
    };
    // How long one unpacking takes here, to spread the kills over it.
    auto started = std::chrono::steady_clock::now();
    int status = 0;
    ::waitpid(unpackInChild(), &status, 0);
    // The first unpacking runs undisturbed and must succeed, since its duration sets the range of
    // the kills.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);

    // The seed fixes the sequence of random draws, but what a kill hits still depends on the speed
    // of the machine.
    std::mt19937 random(45);
    int none = 0, old = 0, fresh = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        fs::remove_all(out / "October");
        // Odd rounds start with the old month in place and even ones with none, so both a
        // replacement and a first unpacking are cut.
        bool withOld = round % 2 == 1;
        if (withOld)
            for (const auto& [name, data] : older) writeFile(out / name, data);
        pid_t child = unpackInChild();
        ASSERT_GT(child, 0);
        // Goes to 1.2 times the measured duration, so that some kills come after the child has
        // finished. Signalling it then does no harm: its process id stays taken until waitpid()
        // collects it.
        std::uniform_int_distribution<long> at(0, whole.count() * 12 / 10);
        std::this_thread::sleep_for(std::chrono::microseconds(at(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        // Has to follow the wait, since a child still running could leave more behind after the
        // removal.
        monthpackage::removeLeftoverUnpacks(out.string() + "/");  // as the next start does
        if (!fs::exists(out / "October")) {
            ++none;
            EXPECT_FALSE(BPDownloadLayer::monthPresent(1)) << "the month is offered for download again";
        } else if (holdsExactly(out / "October", newer)) {
            ++fresh;
        } else {
            // The old month is an acceptable result only in a round that started with it; a
            // mixture of both fails here.
            ASSERT_TRUE(withOld && holdsExactly(out / "October", older)) << "a month folder cut short";
            ++old;
        }
        for (const auto& entry : fs::directory_iterator(out))
            EXPECT_TRUE(entry.path().filename() == "October" || entry.path().filename() == "October.zip")
                << entry.path() << " is left";
        // The next round unpacks the same zip, so a kill must not cost it.
        EXPECT_TRUE(fs::exists(zip));
    }
    // The counts are printed and not checked, because they depend on timing.
    std::printf("kills left no month %d times, the old one %d, the new one %d\n", none, old, fresh);
}
