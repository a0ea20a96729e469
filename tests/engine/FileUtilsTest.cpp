/*
 * Runs the file layer against a temporary folder on the real disk, with a new singleton for each
 * test. Relative names go through an ordered list of search paths to a full path, and found paths
 * are cached, so many tests look a name up, change the disk or the settings, and look it up again.
 * The others cover whole-file writes, what is returned and logged on failure, and use from several
 * threads.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "engine/FileUtils.h"
#include "support/TestFiles.h"

using engine::FileUtils;
using testsupport::ScopedLogCapture;
using testsupport::TempDir;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Search paths, the cache and the recording switch live in the singleton, so it is thrown
        // away first to start from a known state whatever ran before.
        FileUtils::destroyInstance();
        files = FileUtils::getInstance();
        files->setResourceRoot(dir.path());
        files->setWritablePath(dir.file("writable"));
        // Writing a file does not create its folder, so the writable folder has to exist before
        // the tests write into it.
        files->createDirectory(dir.file("writable"));
    }
    // Runs before the fixture's members are destroyed, so the singleton is gone before the
    // temporary folder it points into.
    void TearDown() override { FileUtils::destroyInstance(); }

    TempDir dir{"fileutils"};
    // Borrowed from the singleton and valid from SetUp to TearDown; a test must not delete it.
    FileUtils* files = nullptr;
};

// Counts the direct entries of a folder, subfolders and hidden files included, so a leftover
// temporary file would be seen under any name. The folder must exist, otherwise the iterator
// throws.
std::size_t entriesIn(const std::string& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

}  // namespace

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderAndResolvedAgainstTheResourceRoot) {
    testsupport::writeFile(dir.file("a/same.txt"), "from a");
    testsupport::writeFile(dir.file("b/same.txt"), "from b");
    testsupport::writeFile(dir.file("b/only-b.txt"), "b alone");
    // The first path is relative and gets the resource root put in front; the second is absolute
    // and stays. Both are stored with a slash at the end.
    files->setSearchPaths({"a", dir.file("b")});

    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{dir.file("a/"), dir.file("b/")}));
    EXPECT_EQ(files->fullPathForFilename("same.txt"), dir.file("a/same.txt"));
    EXPECT_EQ(files->getStringFromFile("same.txt"), "from a");
    EXPECT_EQ(files->fullPathForFilename("only-b.txt"), dir.file("b/only-b.txt"));
    EXPECT_EQ(files->fullPathForFilename("nowhere.txt"), "");
    EXPECT_EQ(files->fullPathForFilename(""), "");
    // An absolute path is handed back as it is even when nothing is there, while a relative name
    // that is not found gives an empty string. A non-empty result is therefore no proof that the
    // file exists.
    EXPECT_EQ(files->fullPathForFilename("/abs/not/there.png"), "/abs/not/there.png");
    EXPECT_TRUE(files->isFileExist("only-b.txt"));
    // The folder does exist under the resource root, but a folder does not count as a file.
    EXPECT_FALSE(files->isFileExist("a"));
    EXPECT_TRUE(files->isDirectoryExist(dir.file("a")));
}

// What a run read: each regular file found, once, in the order first found (cached lookups and
// absolute paths too); not directories, not misses; nothing while off, and off forgets.
TEST_F(FileUtilsTest, RecordingKeepsEveryFileFoundOnceInOrder) {
    testsupport::writeFile(dir.file("a/one.png"), "1");
    testsupport::writeFile(dir.file("a/two.plist"), "2");
    files->setSearchPaths({"a"});
    // Puts one.png into the lookup cache while recording is off. Its later read is then answered
    // from the cache and must still be recorded.
    files->fullPathForFilename("one.png");
    EXPECT_TRUE(files->getFoundFiles().empty()) << "off unless turned on";
    files->setRecordingFoundFiles(true);
    files->fullPathForFilename("two.plist");
    files->getStringFromFile("one.png");
    files->fullPathForFilename("two.plist");
    files->fullPathForFilename("missing.png");
    files->isDirectoryExist("a");
    // The same file by its absolute path: it resolves to an entry already in the list, so the list
    // keeps two entries, with two.plist first because it was found first after the switch.
    files->fullPathForFilename(dir.file("a/one.png"));
    EXPECT_EQ(files->getFoundFiles(), (std::vector<std::string>{dir.file("a/two.plist"), dir.file("a/one.png")}));
    files->setRecordingFoundFiles(false);
    EXPECT_TRUE(files->getFoundFiles().empty());
}

TEST_F(FileUtilsTest, ChangingTheResourceRootMovesRelativeSearchPaths) {
    TempDir other{"fileutils-root"};
    testsupport::writeFile(other.file("res/x.txt"), "x");
    files->setSearchPaths({"res"});
    // This miss must not stick. Once the root changes, "res" has to point into the new root, so
    // relative search paths cannot be fixed for good when they are set.
    EXPECT_EQ(files->fullPathForFilename("x.txt"), "");
    files->setResourceRoot(other.path());
    EXPECT_EQ(files->fullPathForFilename("x.txt"), other.file("res/x.txt"));
}

TEST_F(FileUtilsTest, PrependingAPathAlreadyPresentMovesItToTheFront) {
    testsupport::writeFile(dir.file("res/same.txt"), "res");
    testsupport::writeFile(dir.file("writable/same.txt"), "writable");
    files->addSearchPath("res");
    files->addSearchPath(files->getWritablePath());
    EXPECT_EQ(files->getStringFromFile("same.txt"), "res");

    // With true the path goes to the front. It is already in the list, so it is moved, and
    // "writable" now wins over "res" for the same name.
    files->addSearchPath(files->getWritablePath(), true);
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{dir.file("writable/"), dir.file("res/")}));
    EXPECT_EQ(files->getStringFromFile("same.txt"), "writable");

    // Appending or prepending again adds no duplicate.
    files->addSearchPath("res");
    // Given without the closing slash, it still matches the stored entry, so paths are compared in
    // their completed form. The plain append above it leaves an existing entry where it is.
    files->addSearchPath(dir.file("writable"), true);
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{dir.file("writable/"), dir.file("res/")}));
}

TEST_F(FileUtilsTest, FullPathCacheIsDroppedWhenFilesAreWrittenOrRemoved) {
    const std::string writable = files->getWritablePath();
    testsupport::writeFile(dir.file("res/pic.png"), "res");
    files->setSearchPaths({writable, "res"});
    // Fills the cache with the path in "res". The write below creates a file of the same name in a
    // folder searched earlier, so a cache that was kept would go on giving the old answer.
    EXPECT_EQ(files->fullPathForFilename("pic.png"), dir.file("res/pic.png"));

    ASSERT_TRUE(files->writeStringToFile("new", writable + "pic.png"));
    EXPECT_EQ(files->fullPathForFilename("pic.png"), writable + "pic.png");
    // The reverse case: a kept entry would now point to a file that is gone, instead of falling
    // back to "res".
    ASSERT_TRUE(files->removeFile(writable + "pic.png"));
    EXPECT_EQ(files->fullPathForFilename("pic.png"), dir.file("res/pic.png"));

    // A removed month folder is not found again, nor anything that was in it.
    ASSERT_TRUE(files->createDirectory(writable + "month3/stage1"));
    ASSERT_TRUE(files->writeStringToFile("data", writable + "month3/stage1/map.plist"));
    EXPECT_EQ(files->fullPathForFilename("month3"), writable + "month3");
    EXPECT_EQ(files->fullPathForFilename("month3/stage1/map.plist"), writable + "month3/stage1/map.plist");
    // Only the top folder is named, but the cached paths of everything below it have to go as
    // well.
    ASSERT_TRUE(files->removeDirectory(writable + "month3"));
    EXPECT_EQ(files->fullPathForFilename("month3"), "");
    EXPECT_EQ(files->fullPathForFilename("month3/stage1/map.plist"), "");
    EXPECT_FALSE(files->isDirectoryExist("month3"));
}

TEST_F(FileUtilsTest, WritablePathAlwaysEndsInASlash) {
    // Callers build paths by plain joining, as in writable + "pic.png", so a missing slash would
    // run the folder and file names together. A slash already there is not doubled.
    files->setWritablePath(dir.file("somewhere"));
    EXPECT_EQ(files->getWritablePath(), dir.file("somewhere/"));
    files->setWritablePath(dir.file("other/"));
    EXPECT_EQ(files->getWritablePath(), dir.file("other/"));
    files->setWritablePath("");
    EXPECT_EQ(files->getWritablePath().back(), '/');
    EXPECT_EQ(files->getResourceRoot().back(), '/');
}

TEST_F(FileUtilsTest, DirectoriesAreCreatedWithParentsAndRemovedWithTheirContents) {
    const std::string deep = dir.file("x/y/z");
    EXPECT_TRUE(files->createDirectory(deep));
    EXPECT_TRUE(files->isDirectoryExist(deep));
    // A folder that already exists counts as success, so callers need not check first.
    EXPECT_TRUE(files->createDirectory(deep));  // already there
    testsupport::writeFile(dir.file("x/y/z/f.bin"), "1");
    testsupport::writeFile(dir.file("x/g.bin"), "2");

    EXPECT_FALSE(files->removeDirectory(dir.file("x/g.bin"))) << "a file is not a directory";
    EXPECT_TRUE(files->isFileExist(dir.file("x/g.bin")));
    EXPECT_FALSE(files->removeDirectory(""));
    EXPECT_TRUE(files->removeDirectory(dir.file("x")));
    EXPECT_FALSE(files->isDirectoryExist(dir.file("x")));
    EXPECT_TRUE(files->removeDirectory(dir.file("x"))) << "already gone counts as gone";

    // Removing a file that never existed is a failure, while removing a folder that is already
    // gone is a success, as checked just above.
    EXPECT_FALSE(files->removeFile(dir.file("never.txt")));
    // A plain file stands where the parent folder would have to be, so the folder cannot be
    // created whatever the permissions are.
    testsupport::writeFile(dir.file("blocker"), "file");
    ScopedLogCapture log;
    EXPECT_FALSE(files->createDirectory(dir.file("blocker/sub")));
    EXPECT_TRUE(log.contains("cannot create directory"));
}

TEST_F(FileUtilsTest, WholeFileWritesAreAtomicAndReadBackExactly) {
    const std::string path = files->getWritablePath() + "record.bin";
    // Zero bytes in the middle and at the end would show text handling that stops at the first
    // zero, and the newline would show any line-end conversion. The length must stay 7.
    std::vector<uint8_t> bytes = {0, 1, 2, 0, 255, '\n', 0};
    ASSERT_TRUE(files->writeDataToFile(bytes, path));
    EXPECT_EQ(files->getDataFromFile(path), bytes);
    EXPECT_EQ(files->getFileSize(path), 7);
    // Six bytes over the earlier seven: a write that did not replace the whole file would leave
    // one old byte at the end.
    ASSERT_TRUE(files->writeStringToFile("second", path));
    EXPECT_EQ(files->getStringFromFile(path), "second");
    EXPECT_EQ(entriesIn(files->getWritablePath()), 1u) << "no temporary file is left behind";

    ASSERT_TRUE(files->writeStringToFile("", path));
    EXPECT_EQ(files->getFileSize(path), 0);
    // A size of -1 marks a missing file, while an existing empty file has size 0. Reading gives an
    // empty result in both cases, so the size is what tells them apart.
    EXPECT_EQ(files->getFileSize("missing"), -1);
    EXPECT_EQ(files->getStringFromFile("missing"), "");
    EXPECT_TRUE(files->getDataFromFile("missing").empty());
}

TEST_F(FileUtilsTest, FailedWritesLogAndLeaveTheOldContent) {
    const std::string path = files->getWritablePath() + "keep.txt";
    ASSERT_TRUE(files->writeStringToFile("old", path));

    ScopedLogCapture log;
    files->setWriteFailureForTesting(true);
    EXPECT_FALSE(files->writeStringToFile("new", path));
    // The value map is stopped by the same switch as the plain string, which makes two log
    // entries.
    EXPECT_FALSE(files->writeValueMapToFile({{"k", engine::Value(1)}}, path));
    EXPECT_EQ(log.count("write failure switch"), 2u);
    files->setWriteFailureForTesting(false);
    EXPECT_EQ(files->getStringFromFile(path), "old");

    // Drops the two entries from the switch, so the count below covers just the write into a
    // folder that does not exist.
    log.clear();
    EXPECT_FALSE(files->writeStringToFile("x", dir.file("no/such/folder/file.txt")));
    EXPECT_EQ(log.count("no/such/folder/file.txt"), 1u);
    // Only keep.txt is left: a failed write must not leave a half-written or temporary file next
    // to it.
    EXPECT_EQ(entriesIn(files->getWritablePath()), 1u);
}

TEST_F(FileUtilsTest, AFolderReadAsAFileGivesNothingAndSaysItIsNoRegularFile) {
    const std::string path = files->getWritablePath() + "UserInfo.json";
    // Makes a folder under a name that looks like a file, so the path exists and can be found but
    // has no content to read.
    ASSERT_TRUE(files->createDirectory(path));
    ScopedLogCapture log;
    EXPECT_EQ(files->getStringFromFile(path), "");
    EXPECT_EQ(log.count("cannot read \"" + path + "\": not a regular file"), 1u) << log.dump();
    // "Success" is the text glibc gives for error number 0, so finding it here would mean the
    // failure was reported with no real reason.
    EXPECT_FALSE(log.contains("Success"));
}

TEST_F(FileUtilsTest, PermissionsCanBeGivenForANewFile) {
    const std::string path = files->getWritablePath() + "secret";
    // 0600 is octal: the owner may read and write, group and others get nothing.
    ASSERT_TRUE(files->writeStringToFile("s", path, 0600));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // st_mode also holds the file type, so the mask keeps just the nine permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FileUtilsTest, LookupsAndWritesFromSeveralThreadsAgree) {
    const std::string writable = files->getWritablePath();
    testsupport::writeFile(dir.file("res/fixed.txt"), "fixed");
    files->setSearchPaths({writable, "res"});
    // The workers only count mismatches; the one expectation is checked after all of them have
    // been joined. The counter is atomic because all four threads may raise it at once.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The number t is copied because the loop changes it while the threads run. The rest is
        // taken by reference, which holds because the threads are joined before those locals go.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                if (files->getStringFromFile("fixed.txt") != "fixed") ++wrong;
                std::string mine = writable + "t" + std::to_string(t);
                // Each thread writes its own file, so t2 is touched by thread 2 alone, but each
                // write also drops cached paths that the other threads may be looking up at that
                // moment.
                if (!files->writeStringToFile(std::to_string(i), mine)) ++wrong;
                // Reads the file back by its bare name through the search paths, and must find the
                // number written just before, not that of an earlier round.
                if (files->getStringFromFile("t" + std::to_string(t)) != std::to_string(i)) ++wrong;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}
