/*
 * Exercises the key-value store through its singleton, with the file in a temporary directory
 * belonging to the running test. Many tests set values through one instance, drop it and read them
 * back through a new one, so what they compare has passed through the disk and not just through
 * memory. Others put a file in place before the store is created, or look at the file while the
 * store is alive. The store finds its directory through the FileUtils singleton, so that one has
 * to be configured before the store is first asked for.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>

#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "support/TestFiles.h"

using engine::FileUtils;
using engine::UserDefault;
using testsupport::ScopedLogCapture;
using testsupport::TempDir;

namespace {

// Both singletons are dropped before and after each test, so no stored value or path carries over
// to the next one.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setWritablePath(dir.path());
        FileUtils::getInstance()->setResourceRoot(dir.path());
    }
    void TearDown() override {
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }
    // Acts as a program restart: the new instance has only the file to read from. The old instance
    // is destroyed, so pointers taken earlier dangle and callers must go on with the returned one.
    static UserDefault* restart() {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    std::string storePath() const { return dir.file(UserDefault::kFileName); }

    // gtest builds the fixture before SetUp and destroys it after TearDown, so the directory
    // exists for as long as either singleton uses it.
    TempDir dir{"userdefault"};
};

}  // namespace

TEST_F(UserDefaultTest, ValuesSurviveARestart) {
    UserDefault* store = UserDefault::getInstance();
    EXPECT_EQ(store->getFilePath(), storePath());
    store->setBoolForKey("bBackgroundMusic", false);
    store->setBoolForKey("bEffect", true);
    store->setIntegerForKey("everyDayOpen2", -1894967296);
    store->setIntegerForKey("G01_teach", 1);
    // This and the next value are compared with plain equality after the restart, so the text in
    // the file needs enough digits to give back the same number: up to 9 significant digits for a
    // float, 17 for a double.
    store->setFloatForKey("volume", 0.3f);
    store->setDoubleForKey("ratio", 2.0 / 3.0);
    store->setStringForKey("refresh_token", "tok<&>\"中文\"");
    store->setStringForKey("userid", "");

    store = restart();
    EXPECT_FALSE(store->getBoolForKey("bBackgroundMusic", true));
    EXPECT_TRUE(store->getBoolForKey("bEffect", false));
    EXPECT_EQ(store->getIntegerForKey("everyDayOpen2"), -1894967296);
    EXPECT_EQ(store->getIntegerForKey("G01_teach"), 1);
    EXPECT_EQ(store->getFloatForKey("volume"), 0.3f);
    EXPECT_EQ(store->getDoubleForKey("ratio"), 2.0 / 3.0);
    EXPECT_EQ(store->getStringForKey("refresh_token"), "tok<&>\"中文\"");
    EXPECT_TRUE(store->hasKey("userid"));
    // A stored empty string counts as present, so the default must not come back.
    EXPECT_EQ(store->getStringForKey("userid", "default"), "");

    store->deleteValueForKey("G01_teach");
    store = restart();
    EXPECT_FALSE(store->hasKey("G01_teach"));
    // Eight keys were set and one was deleted.
    EXPECT_EQ(store->getAllValues().size(), 7u);
}

// Whatever a string holds, the store gives back exactly those bytes after a restart.
TEST_F(UserDefaultTest, StringsComeBackExactlyAsStored) {
    using namespace std::string_literals;
    // The name of a case is also its key. XML 1.0 cannot hold most control characters, and a
    // parser turns a bare carriage return into a line feed, so such values do not survive as plain
    // text. The values with a NUL use the s suffix, because a string built from a char pointer
    // ends at the first NUL.
    const struct {
        const char* what;
        std::string value;
    } cases[] = {
        {"empty", ""},
        {"plain", "refresh-token.abc123"},
        {"carriage return", "a\rb"},
        {"line ends of both kinds", "one\r\ntwo\nthree\r"},
        {"NUL inside", "before\0after"s},
        {"NUL first", "\0tail"s},
        {"every control byte", [] {
             std::string all;
             for (int c = 0; c < 32; ++c) all += static_cast<char>(c);
             return all + "\x7f";
         }()},
        {"blanks only", " \t \n "},
        {"blanks around", "  padded  "},
        {"markup", "<dict><key>x</key></dict> & ]]> &amp; \"'"},
        {"Chinese text", "网络不稳定，请重新下载"},
        {"bytes that are not UTF-8", "\xff\xfe\x80 \xc3"},
        {"long", std::string(100000, 'x') + "\r"},
    };
    UserDefault* store = UserDefault::getInstance();
    for (const auto& c : cases) store->setStringForKey(c.what, c.value);
    store = restart();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(store->hasKey(c.what));
        EXPECT_EQ(store->getStringForKey(c.what, "absent"), c.value);
    }
}

TEST_F(UserDefaultTest, NumbersAndFlagsComeBackExactlyAsStored) {
    UserDefault* store = UserDefault::getInstance();
    // The smallest int is a subtraction because 2147483648 does not fit an int before the minus
    // sign applies.
    const int ints[] = {0, -1, 1, 2147483647, -2147483647 - 1};
    const double reals[] = {0.1, -0.0, 1e-300, 1.7976931348623157e308, 3.141592653589793};
    for (int i : ints) store->setIntegerForKey("i" + std::to_string(i), i);
    // to_string prints six decimals, so 1e-300 gets the key d0.000000 and -0.0 gets d-0.000000.
    // Another value as tiny would share a key with 1e-300 and overwrite it.
    for (double d : reals) store->setDoubleForKey("d" + std::to_string(d), d);
    store->setFloatForKey("f", 0.3f);
    store->setBoolForKey("yes", true);
    store->setBoolForKey("no", false);
    store = restart();
    // 42 is not among the stored values, so a lost key shows up as a mismatch.
    for (int i : ints) EXPECT_EQ(store->getIntegerForKey("i" + std::to_string(i), 42), i);
    for (double d : reals) EXPECT_EQ(store->getDoubleForKey("d" + std::to_string(d), 42.0), d);
    EXPECT_EQ(store->getFloatForKey("f", 1.f), 0.3f);
    EXPECT_TRUE(store->getBoolForKey("yes", false));
    EXPECT_FALSE(store->getBoolForKey("no", true));
}

// A <data> entry of a store file (written by another tool) keeps its bytes through a rewrite.
TEST_F(UserDefaultTest, DataEntriesSurviveARewrite) {
    testsupport::writeFile(storePath(),
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                           "<key>blob</key><data>AAEC/w==</data></dict></plist>\n");
    UserDefault* store = restart();
    // The length is given because the first byte is NUL; without it the string would be empty.
    const std::string bytes("\x00\x01\x02\xff", 4);
    EXPECT_EQ(store->getStringForKey("blob"), bytes);
    store->setIntegerForKey("other", 1);  // rewrites the file
    EXPECT_EQ(restart()->getStringForKey("blob"), bytes);
}

TEST_F(UserDefaultTest, AbsentKeysGiveTheDefaults) {
    UserDefault* store = UserDefault::getInstance();
    EXPECT_TRUE(store->getBoolForKey("ReLogin", true));
    EXPECT_FALSE(store->getBoolForKey("ReLogin"));
    EXPECT_EQ(store->getIntegerForKey("n", 99), 99);
    EXPECT_EQ(store->getIntegerForKey("n"), 0);
    EXPECT_EQ(store->getFloatForKey("f", 1.5f), 1.5f);
    EXPECT_EQ(store->getDoubleForKey("d", -2.0), -2.0);
    EXPECT_EQ(store->getStringForKey("s", "fallback"), "fallback");
    EXPECT_EQ(store->getStringForKey("s"), "");
    EXPECT_FALSE(std::filesystem::exists(storePath())) << "reads alone create no file";
}

TEST_F(UserDefaultTest, ValuesOfAnotherKindAreConverted) {
    UserDefault* store = UserDefault::getInstance();
    store->setStringForKey("text", "12");
    store->setIntegerForKey("number", 1);
    // Text is parsed as a number, a number is printed as text, and a nonzero number reads as true.
    EXPECT_EQ(store->getIntegerForKey("text"), 12);
    EXPECT_EQ(store->getStringForKey("number"), "1");
    EXPECT_TRUE(store->getBoolForKey("number"));
}

TEST_F(UserDefaultTest, EverySetIsOnDiskWithoutAFlush) {
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("everyDayOpen2", 1617321600);
    // Read the file behind the store's back: the value is already there.
    engine::ValueMap onDisk = FileUtils::getInstance()->getValueMapFromFile(storePath());
    EXPECT_EQ(onDisk["everyDayOpen2"].asInt(), 1617321600);
    store->setIntegerForKey("everyDayOpen2", 1617408000);
    onDisk = FileUtils::getInstance()->getValueMapFromFile(storePath());
    EXPECT_EQ(onDisk["everyDayOpen2"].asInt(), 1617408000);
}

TEST_F(UserDefaultTest, StoreFileIsReadableByTheOwnerOnly) {
    UserDefault::getInstance()->setStringForKey("refresh_token", "secret");
    struct stat st {};
    ASSERT_EQ(::stat(storePath().c_str(), &st), 0);
    // The mask drops the file type bits of st_mode; 0600 leaves reading and writing to the owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(UserDefaultTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    // The string, dict and plist elements are never closed, so this is not well-formed XML.
    const std::string garbage = "<plist><dict><key>userid</key><string>12";
    testsupport::writeFile(storePath(), garbage);
    UserDefault* store = nullptr;
    {
        ScopedLogCapture log;
        store = restart();
        EXPECT_EQ(log.count("is damaged"), 1u) << log.dump();
    }
    EXPECT_TRUE(store->getAllValues().empty());
    EXPECT_EQ(testsupport::readFile(storePath() + ".damaged"), garbage);
    // The damaged file was moved, not copied, so its old name stays free until the next set.
    EXPECT_FALSE(std::filesystem::exists(storePath()));

    store->setStringForKey("userid", "7");
    EXPECT_EQ(restart()->getStringForKey("userid"), "7");

    // A second damaged file does not replace the first one kept aside.
    testsupport::writeFile(storePath(), "");
    // An empty file counts as damaged too, and since the first name is taken it gets a numbered
    // one.
    store = restart();
    EXPECT_TRUE(store->getAllValues().empty());
    EXPECT_EQ(testsupport::readFile(storePath() + ".damaged"), garbage);
    EXPECT_TRUE(std::filesystem::exists(storePath() + ".damaged-2"));
}

TEST_F(UserDefaultTest, FailedWriteKeepsTheValueAndIsRetriedOnTheNextSet) {
    UserDefault* store = UserDefault::getInstance();
    // This write succeeds, so the disk holds 0 when the failure begins.
    store->setIntegerForKey("G01_teach", 0);
    FileUtils::getInstance()->setWriteFailureForTesting(true);
    {
        ScopedLogCapture log;
        store->setIntegerForKey("G01_teach", 1);
        EXPECT_TRUE(log.contains("could not save")) << log.dump();
    }
    EXPECT_EQ(store->getIntegerForKey("G01_teach"), 1);
    FileUtils::getInstance()->setWriteFailureForTesting(false);
    store->setIntegerForKey("G01_teach", 1);  // same value, but the file is behind
    // If the set above had been skipped because memory already held 1, the file would still say 0.
    EXPECT_EQ(restart()->getIntegerForKey("G01_teach"), 1);
}

TEST_F(UserDefaultTest, MissingWritableDirectoryIsCreatedOnFirstSet) {
    FileUtils::getInstance()->setWritablePath(dir.file("not/yet"));
    UserDefault* store = restart();
    store->setBoolForKey("ReLogin", true);
    EXPECT_TRUE(restart()->getBoolForKey("ReLogin"));
    EXPECT_TRUE(std::filesystem::exists(dir.file("not/yet/UserDefault.xml")));
}

TEST_F(UserDefaultTest, SetsFromSeveralThreadsAllLand) {
    // Created before the threads start, so none of them triggers the creation.
    UserDefault* store = UserDefault::getInstance();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([store, t] {
            for (int i = 0; i < 25; ++i) store->setIntegerForKey("k" + std::to_string(t) + "_" + std::to_string(i), i);
        });
    }
    // The joins must come before the restart, which destroys the instance the threads write to.
    for (auto& thread : threads) thread.join();
    store = restart();
    EXPECT_EQ(store->getAllValues().size(), 100u);
    EXPECT_EQ(store->getIntegerForKey("k3_24"), 24);
}
