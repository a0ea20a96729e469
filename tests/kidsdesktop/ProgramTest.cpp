// kids-desktop as a program: headless runs on the demo content, and how it fails.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine_window/TestDisplay.h"

#include "ProgramRunFixture.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using kidsdesktoptest::KidsDesktopProgramTest;
using kidsdesktoptest::ProgramRun;

TEST_F(KidsDesktopProgramTest, AFreshHeadlessRunShowsTheFirstSceneAndWritesAScreenshot) {
    ProgramRun first = run({"--headless", "--writable-dir", writable, "--screenshots",
                            (dir / "shots").string(), "--script", "wait 0.5; screenshot first"});
    ASSERT_EQ(first.status, 0) << first.output;
    // With no settings the dev back end serves every host.
    EXPECT_TRUE(first.has("service hosts: account 127.0.0.1:")) << first.output;
    EXPECT_TRUE(first.has("packages http://127.0.0.1:")) << first.output;
    EXPECT_TRUE(first.has("writable path = " + writable)) << first.output;

    fs::path shot = dir / "shots" / "first.png";
    ASSERT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 0u);
    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile(shot.string()));
    EXPECT_EQ(image.getWidth(), 960);
    EXPECT_EQ(image.getHeight(), 640);

    // The launch wrote the store, and the made-up device id is kept for the next start.
    EXPECT_TRUE(fs::exists(fs::path(writable) / "UserDefault.xml"));
    std::ifstream idFile(fs::path(writable) / "device-id");
    std::string id;
    std::getline(idFile, id);
    ASSERT_EQ(id.size(), 36u);
    EXPECT_TRUE(first.has("packageName = " + id));
    ProgramRun second = run({"--headless", "--writable-dir", writable, "--frames", "2"});
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_TRUE(second.has("packageName = " + id)) << second.output;
}

// On the manual clock a frame with a request in flight waits for it before its clock moves: the
// login screen's promotion window, shown 5 s in once the back end has answered, comes within its
// wait however long the replies take on the wall clock. Paced to the wall clock it comes too, and
// the frames after go fast again.
TEST_F(KidsDesktopProgramTest, AScreenThatWaitsOnTheBackEndGetsItsReplyWithinItsWait) {
    ProgramRun fast = run({"--headless", "--writable-dir", writable, "--script", "waitnode keloClose 8"});
    EXPECT_EQ(fast.status, 0) << fast.output;
    EXPECT_TRUE(fast.has("demo package file(s) put in")) << fast.output;

    // A fresh start again: the promotion window comes once a day.
    std::string fresh = (dir / "paced").string() + "/";
    ProgramRun paced = run({"--headless", "--writable-dir", fresh, "--script",
                            "pace real; waitnode keloClose 20; pace fast; wait 600"});
    ASSERT_EQ(paced.status, 0) << paced.output;
    EXPECT_TRUE(fs::exists(fs::path(fresh) / "devserver/files/file/step/package/October.zip"));
}

// A version reply of about 130,000 nested "[" is no version: the start goes on to the login.
TEST_F(KidsDesktopProgramTest, ADeeplyNestedVersionReplyIsRefusedAndTheStartGoesOn) {
    fs::path scripts = dir / "scripts.json";
    std::ofstream(scripts) << R"([{"method":"GET","path":"/api/v1.0/apps/1/latest","body":")" << std::string(130000, '[')
                           << R"("}])";
    ProgramRun started = run({"--headless", "--writable-dir", writable, "--dev-server-scripts", scripts.string(),
                              "--script", "wait 8"});
    ASSERT_EQ(started.status, 0) << started.output.substr(started.output.size() > 3000 ? started.output.size() - 3000 : 0);
    EXPECT_TRUE(started.has("version check: the reply lacks")) << started.output;
}

// A scripted run that must not cross midnight starts the manual clock at a time of today.
TEST_F(KidsDesktopProgramTest, ClockStartSetsTheTimeOfDayTheHeadlessRunBeginsAt) {
    ProgramRun started = run({"--headless", "--open-month", "September", "--clock-start", "09:30", "--writable-dir",
                              writable, "--frames", "3"});
    ASSERT_EQ(started.status, 0) << started.output;
    std::string record = testsupport::readFile(writable + "UserInfolocal.json");
    EXPECT_NE(record.find("\"hour\":\"9\",\"min\":\"30\""), std::string::npos) << record.substr(0, 300);
}

TEST_F(KidsDesktopProgramTest, TheWritableFolderAndEverythingInItAreTheOwnersOnly) {
    // A folder and a device id left readable by an older run are closed up too.
    fs::create_directories(writable);
    fs::permissions(writable, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    std::ofstream(fs::path(writable) / "device-id") << "kept-device\n";
    fs::permissions(fs::path(writable) / "device-id", fs::perms::owner_read | fs::perms::owner_write |
                                                          fs::perms::group_read | fs::perms::others_read);

    ProgramRun ran = run({"--headless", "--writable-dir", writable, "--script", "wait 0.5"});
    ASSERT_EQ(ran.status, 0) << ran.output;
    EXPECT_TRUE(ran.has("kept-device")) << ran.output;

    const auto forOthers = fs::perms::group_all | fs::perms::others_all;
    EXPECT_EQ(fs::status(writable).permissions() & fs::perms::all, fs::perms::owner_all);
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(writable)) {
        SCOPED_TRACE(entry.path().string());
        fs::perms perms = entry.symlink_status().permissions();
        EXPECT_EQ(perms & forOthers, fs::perms::none);
        if (entry.is_regular_file()) ++files;
    }
    EXPECT_GT(files, 1u);  // the device id and the dev back end's files at least
}

TEST_F(KidsDesktopProgramTest, AHeadlessRunLoadsNoWindowOrSoundLibrary) {
    environment = "LD_DEBUG=libs";  // the loader names every library it maps
    ProgramRun ran = run({"--headless", "--writable-dir", writable, "--frames", "2"});
    ASSERT_EQ(ran.status, 0) << ran.output;
    EXPECT_TRUE(ran.has("libcairo")) << "the loader's list is not in the output";
    EXPECT_FALSE(ran.has("libSDL2")) << ran.output;
    EXPECT_FALSE(ran.has("libavcodec")) << ran.output;
}

// FFmpeg's libraries come with the video module, loaded while the video lesson's video is open
// and let go before its results. A program without the module beside it says so, and the lesson
// still plays to its results (its video shown for the time its header gives).
TEST_F(KidsDesktopProgramTest, TheVideoModuleIsLoadedOnlyWhileAVideoIsOpenAndItsLackEndsNoRound) {
    const fs::path script = fs::path(KIDS_SOURCE_DIR) / "desktop/scripts/window/picking/G20Video.txt";
    auto lesson = [&](const std::string& name) {
        std::string data = (dir / name).string() + "/";
        fs::create_directories(data);
        fs::copy(fs::path(KIDS_BINARY_DIR) / "res/packages/src/December", fs::path(data) / "December",
                 fs::copy_options::recursive);
        return run({"--headless", "--open-month", "December", "--tutorials-done", "--stars-before", "1037",
                    "--dev-gifts", "", "--writable-dir", data, "--screenshots", (dir / name / "shots").string(),
                    "--script", script.string()});
    };
    environment = "LD_DEBUG=libs";
    ProgramRun withModule = lesson("with");
    ASSERT_EQ(withModule.status, 0) << withModule.output;
    EXPECT_TRUE(withModule.has("kids-desktop-video.so")) << withModule.output;
    EXPECT_TRUE(withModule.has("libavcodec")) << withModule.output;
    const std::size_t letGo = withModule.output.find("calling fini: " + std::string(KIDS_BINARY_DIR) + "/desktop/kids-desktop-video.so");
    const std::size_t results = withModule.output.find("g20-results.png");
    EXPECT_NE(results, std::string::npos);
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer build keeps the module (see the loader)
    EXPECT_LT(letGo, results) << "the module is still loaded at the results";
#else
    (void)letGo;
#endif
    EXPECT_TRUE(fs::exists(dir / "with/shots/g20-results.png"));

    environment.clear();
    fs::create_directories(dir / "alone");
    fs::copy_file(KIDS_DESKTOP_PROGRAM, dir / "alone/kids-desktop");
    program = (dir / "alone/kids-desktop").string();
    ProgramRun without = lesson("without");
    ASSERT_EQ(without.status, 0) << without.output;
    EXPECT_TRUE(without.has("kids-desktop: cannot load the video module")) << without.output;
    EXPECT_TRUE(fs::exists(dir / "without/shots/g20-results.png"));
}

TEST_F(KidsDesktopProgramTest, AWindowedRunLoadsTheWindowModule) {
    std::string why;
    std::string display = testsupport::ensureTestDisplay(&why);
    if (display.empty()) {
        if (testsupport::displayRequired()) FAIL() << why;
        GTEST_SKIP() << why;
    }
    environment = "SDL_AUDIODRIVER=dummy LD_DEBUG=libs";
    ProgramRun ran = run({"--writable-dir", writable, "--frames", "30"});
    ASSERT_EQ(ran.status, 0) << ran.output;
    EXPECT_TRUE(ran.has("kids-desktop-window.so")) << ran.output;
    EXPECT_TRUE(ran.has("libSDL2_mixer")) << ran.output;
    EXPECT_FALSE(ran.has("cannot load the window module")) << ran.output;
}

TEST_F(KidsDesktopProgramTest, GivenHostsAndIdentityNeedNoDevServer) {
    std::string config = (dir / "kids.conf").string();
    const std::string hosts =
        "account-host = accounts.invalid\ncontent-host = content.invalid\nlog-host = log.invalid\n"
        "game-init-host = init.invalid\npackage-host = http://files.invalid/\ndevice-id = desk-7\n";
    // A typo in the file stops the start with the line named.
    std::ofstream(config) << hosts << "feame-size = 1\n";
    ProgramRun typo = run({"--config", config, "--headless", "--frames", "1"});
    EXPECT_EQ(typo.status, 2);
    EXPECT_TRUE(typo.has("kids.conf:7: unknown setting \"feame-size\"")) << typo.output;

    std::ofstream(config) << hosts;
    ProgramRun given = run({"--config", config, "--headless", "--frames", "3", "--writable-dir", writable});
    ASSERT_EQ(given.status, 0) << given.output;
    EXPECT_FALSE(given.has("dev back end")) << given.output;
    EXPECT_TRUE(
        given.has("service hosts: account accounts.invalid, content content.invalid, log log.invalid, "
                  "game init init.invalid, packages http://files.invalid/, fallback http://files.invalid/"))
        << given.output;
    EXPECT_TRUE(given.has("packageName = desk-7")) << given.output;
}

TEST_F(KidsDesktopProgramTest, TheDevServerTakesOnlyTheHostsLeftOpenAndTrustsBothAuthorities) {
    std::string ca = (dir / "own-ca.pem").string();
    std::ofstream(ca) << "OWN AUTHORITY\n";
    ProgramRun partial = run({"--headless", "--frames", "2", "--writable-dir", writable, "--account-host",
                              "accounts.invalid", "--ca-file", ca});
    ASSERT_EQ(partial.status, 0) << partial.output;
    EXPECT_TRUE(partial.has("service hosts: account accounts.invalid, content 127.0.0.1:")) << partial.output;
    std::ifstream trusted(fs::path(writable) / "devserver" / "trusted-ca.pem");
    std::stringstream text;
    text << trusted.rdbuf();
    EXPECT_EQ(text.str().rfind("OWN AUTHORITY\n", 0), 0u);
    EXPECT_NE(text.str().find("-----BEGIN CERTIFICATE-----"), std::string::npos);
}

// A writable folder that exists but takes no files (here a folder of the kernel's, as a
// read-only mount or a full disk would refuse them) is a bad setting, named in its one line,
// and nothing else is tried.
TEST_F(KidsDesktopProgramTest, AWritableFolderThatCannotBeWrittenIsABadSetting) {
    for (const std::string& folder : {std::string("/proc/self/"), std::string("/proc/self/kids/")}) {
        ProgramRun r = run({"--headless", "--frames", "1", "--writable-dir", folder});
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_TRUE(r.has(folder)) << r.output;
        EXPECT_TRUE(r.has("; see --help\n")) << r.output;
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
        EXPECT_FALSE(r.has("dev back end")) << r.output;
    }
}

// The same first start at each level: quiet prints only why the run failed, info what a reader
// needs, debug the whole records (here the first start's statistics event) too.
TEST_F(KidsDesktopProgramTest, TheLogLevelChoosesWhatTheRunPrints) {
    struct Case {
        const char* level;
        bool hosts;
        bool records;
    };
    for (const Case& c : {Case{"quiet", false, false}, Case{"info", true, false}, Case{"debug", true, true}}) {
        SCOPED_TRACE(c.level);
        std::string fresh = (dir / c.level).string() + "/";
        ProgramRun r = run({"--headless", "--writable-dir", fresh, "--log-level", c.level, "--script",
                            "wait 2; waitnode noSuchNode 0.1"});
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_TRUE(r.has("script:2: no node \"noSuchNode\" was shown within 0.1 s\n")) << r.output;
        EXPECT_EQ(r.has("service hosts: account 127.0.0.1:"), c.hosts) << r.output;
        EXPECT_EQ(r.has("buffStr = [{"), c.records) << r.output;
        if (!c.hosts) { EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output; }
    }
}

struct FailCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* message;
};

class KidsDesktopFailTest : public KidsDesktopProgramTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(KidsDesktopFailTest, ExitsWithItsStatusAndSaysWhy) {
    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"--writable-dir", writable, "--no-dev-server"});
    ProgramRun r = run(args);
    EXPECT_EQ(r.status, GetParam().status) << r.output;
    EXPECT_TRUE(r.has(GetParam().message)) << r.output;
    if (GetParam().status == 2) {
        // A bad setting is its one line, pointing to the help, before anything is made.
        EXPECT_EQ(r.output, "kids-desktop: " + r.output.substr(14, r.output.find('\n') - 14) + "\n");
        EXPECT_TRUE(r.has("; see --help\n")) << r.output;
        EXPECT_FALSE(fs::exists(writable)) << r.output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, KidsDesktopFailTest,
    ::testing::Values(
        FailCase{"UnknownFlag", {"--fullscreen"}, 2, "unknown flag --fullscreen"},
        FailCase{"HeadlessWithoutEnd", {"--headless"}, 2, "needs a --script or a --frames limit"},
        FailCase{"BadScript", {"--headless", "--script", "wait 1; hop"}, 2, "script:2: unknown step"},
        FailCase{"MissingResources",
                 {"--headless", "--frames", "1", "--resource-dir", "/nonexistent/res"},
                 2,
                 "the resource folder /nonexistent/res does not exist"},
        FailCase{"MissingScriptFile",
                 {"--headless", "--script", "desktop/scripts/demo-raod.txt"},
                 2,
                 "script: no such script file (got \"desktop/scripts/demo-raod.txt\")"},
        FailCase{"MissingDevServerScripts",
                 {"--headless", "--frames", "1", "--dev-server-scripts", "answers.json"},
                 2,
                 "dev-server-scripts: no such file"},
        FailCase{"NoVersion", {"--headless", "--frames", "1", "--app-version", "new"}, 2, "app-version: wants a version"},
        FailCase{"BadMonth", {"--headless", "--frames", "1", "--open-month", "Septembre"}, 2, "--open-month wants"},
        FailCase{"BadGateCode", {"--headless", "--frames", "1", "--gate-code", "447"}, 2, "--gate-code wants"},
        FailCase{"ScreenshotNotWritten",
                 {"--headless", "--screenshots", "/proc/no/such", "--script", "screenshot x"},
                 1,
                 "screenshot \"x\" was not written"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
