// Opening web addresses: only http and https leave the app, and they reach the opener program
// as one argument, never through a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "UrlOpener.h"
#include "engine/Log.h"

namespace fs = std::filesystem;
using desktop::UrlOpener;

namespace {

// The flag is the expected answer of both isAllowed() and open(), which have to agree for each
// address.
struct SchemeCase {
    const char* name;
    const char* url;
    bool allowed;
};

class OpenUrlSchemeTest : public ::testing::TestWithParam<SchemeCase> {};

// The launcher is replaced by one that records its arguments, so no process starts and a refused
// address can be seen to launch nothing.
TEST_P(OpenUrlSchemeTest, OnlyWebAddressesWithAHostAreOpened) {
    const SchemeCase& c = GetParam();
    std::vector<std::vector<std::string>> launched;
    UrlOpener opener("opener");
    opener.setLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        // Reports a successful start, so that a false from open() comes from the refusal and not
        // from the launcher.
        return true;
    });
    EXPECT_EQ(UrlOpener::isAllowed(c.url), c.allowed);
    EXPECT_EQ(opener.open(c.url), c.allowed);
    if (c.allowed) {
        // An ASSERT, because the next line reads the first entry.
        ASSERT_EQ(launched.size(), 1u);
        EXPECT_EQ(launched[0], (std::vector<std::string>{"opener", c.url}));
    } else {
        EXPECT_TRUE(launched.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Urls, OpenUrlSchemeTest,
    ::testing::Values(SchemeCase{"Http", "http://example.org/", true},
                      SchemeCase{"HttpsWithShellText", "https://example.org/app?id=3&x=$(id)", true},
                      SchemeCase{"UpperCaseScheme", "HTTPS://Example.org", true},
                      SchemeCase{"LoopbackWithPort", "https://127.0.0.1:8443/download", true},
                      SchemeCase{"File", "file:///etc/passwd", false},
                      SchemeCase{"JavaScript", "javascript:alert(1)", false},
                      SchemeCase{"JavaScriptWithSlashes", "JavaScript://example.org/%0aalert(1)", false},
                      SchemeCase{"Ftp", "ftp://example.org/app.apk", false},
                      SchemeCase{"Mailto", "mailto:someone@example.org", false},
                      SchemeCase{"StoreScheme", "market://details?id=app", false},
                      SchemeCase{"LeadingDash", "-https://example.org", false},
                      SchemeCase{"HttpWithoutSlashes", "http:example.org", false},
                      SchemeCase{"NoHost", "https://", false},
                      SchemeCase{"Blank", "https://example.org/a b", false},
                      SchemeCase{"LineBreak", "https://example.org/\nfile:///etc", false},
                      SchemeCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Leaves the opener's own launcher in place, so these tests go through a real program start, and
// collects the engine's log lines to see what was reported.
class UrlOpenerSpawnTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kids-desktop-opener-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        // The sink captures this fixture, so TearDown has to put the previous one back before the
        // object goes away.
        previous = engine::setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(previous);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // True if one single line holds the text; a text spread over two lines is not found.
    bool logContains(const std::string& text) const {
        for (const std::string& line : logged)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    fs::path dir;
    engine::LogSink previous;
    std::vector<std::string> logged;
};

TEST_F(UrlOpenerSpawnTest, TheOpenerGetsTheAddressAsOneUntouchedArgument) {
    // The stand-in opener writes its argument count and first argument, then renames the file
    // into place so the test never reads half of it.
    fs::path out = dir / "args.txt";
    fs::path program = dir / "fake-opener";
    // The script prints $# and $1 without a final line break. The stream is closed at the end of
    // the statement, which matters because Linux does not start a program that is still open for
    // writing.
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"" << out.string()
                           << ".tmp\" && mv \"" << out.string() << ".tmp\" \"" << out.string() << "\"\n";
    // The new file needs the execute permission before it can be started.
    fs::permissions(program, fs::perms::owner_all);

    // A shell would expand $(...) and the backticks and end the command at ';'. ${IFS} takes the
    // place of a blank, since an address with a real blank is refused before any launch.
    const std::string url =
        "https://example.org/a?x=$(touch${IFS}" + (dir / "pwned").string() + ")&y=`id`;exit";
    UrlOpener opener(program.string());
    ASSERT_TRUE(opener.open(url));

    // A true from open() does not mean that the script has finished, so the test polls every 10 ms
    // for up to 20 s. The steady clock keeps that limit independent of changes to the system time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(out));
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    // The count 1 shows that the address was not split, and the exact text that nothing in it was
    // expanded.
    EXPECT_EQ(text.str(), "1\n" + url);
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    EXPECT_TRUE(logContains("openURL: " + url));
}

TEST_F(UrlOpenerSpawnTest, AMissingOpenerIsReportedNotFatal) {
    UrlOpener opener((dir / "no-such-opener").string());
    EXPECT_FALSE(opener.open("https://example.org/"));
    EXPECT_TRUE(logContains("cannot start"));
}

// The opener is missing on purpose: an attempted start would log "cannot start", as the test above
// shows, so the absence of that line proves that the check comes before the launch.
TEST_F(UrlOpenerSpawnTest, ARefusedAddressIsLoggedAndNothingStarts) {
    UrlOpener opener((dir / "no-such-opener").string());
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_TRUE(logContains("openURL: file:///etc/passwd"));
    EXPECT_TRUE(logContains("refused"));
    EXPECT_FALSE(logContains("cannot start"));
}

}  // namespace
