// kids-desktop as a program: headless runs on the demo content, and how it fails.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Image.h"

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    int status = -1;
    std::string output;
    bool has(const std::string& text) const { return output.find(text) != std::string::npos; }
};

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class KidsDesktopProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kids-desktop-run-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        writable = (dir / "data").string() + "/";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    ProgramRun run(const std::vector<std::string>& args) {
        // Under the sanitizers, fontconfig's own leak (see the notes) is not the program's.
        fs::path suppressions = dir / "lsan.supp";
        std::ofstream(suppressions) << "leak:libfontconfig.so\n";
        std::string command = "cd " + quoted(dir.string()) +
                              " && LSAN_OPTIONS=suppressions=" + quoted(suppressions.string()) +
                              " timeout 120 " + quoted(KIDS_DESKTOP_PROGRAM);
        for (const auto& a : args) command += " " + quoted(a);
        command += " 2>&1";
        ProgramRun result;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return result;
        std::array<char, 4096> buffer;
        std::size_t n;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
        int raw = pclose(pipe);
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return result;
    }

    fs::path dir;
    std::string writable;
};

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
}

INSTANTIATE_TEST_SUITE_P(
    Runs, KidsDesktopFailTest,
    ::testing::Values(
        FailCase{"UnknownFlag", {"--fullscreen"}, 2, "unknown flag --fullscreen"},
        FailCase{"HeadlessWithoutEnd", {"--headless"}, 2, "needs a --script or a --frames limit"},
        FailCase{"BadScript", {"--headless", "--script", "wait 1; hop"}, 2, "script:2: unknown step"},
        FailCase{"MissingResources",
                 {"--headless", "--frames", "1", "--resource-dir", "/nonexistent/res"},
                 1,
                 "the resource folder /nonexistent/res does not exist"},
        FailCase{"ScreenshotNotWritten",
                 {"--headless", "--screenshots", "/proc/no/such", "--script", "screenshot x"},
                 1,
                 "screenshot \"x\" was not written"}),
    [](const auto& info) { return std::string(info.param.name); });

// The planet screen's package road on the demo content: the October package from the dev back
// end, behind the parental gate (its code pinned for the script), checked, unpacked, entered.
class KidsDesktopPlanetRoadTest : public KidsDesktopProgramTest {
protected:
    static constexpr const char* kRoad =
        "waitnode 201710 5; screenshot planets; tapnode 201710; waitnode downloadHurry 2; screenshot confirm; "
        "tapnode downloadHurry; waitnode gateDigit4 2; screenshot gate; tapnode gateDigit4; tapnode gateDigit7; "
        "tapnode gateDigit0; waitnode progressLabel 10; screenshot progress; wait 3; screenshot done; "
        "tapnode 201710; wait 0.5";

    ProgramRun road(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"--headless", "--realtime", "--writable-dir", writable, "--screenshots",
                                         (dir / "shots").string(), "--start", "planets", "--gate-code", "470",
                                         "--script", kRoad};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }
    fs::path packageOnServer() const { return fs::path(writable) / "devserver/files/file/step/package/October.zip"; }
    std::string readText(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void expectShots(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            engine::Image image;
            ASSERT_TRUE(image.initWithImageFile((dir / "shots" / (name + ".png")).string())) << name;
            EXPECT_EQ(image.getWidth(), 960);
        }
    }
};

TEST_F(KidsDesktopPlanetRoadTest, AMonthPackageIsDownloadedCheckedUnpackedAndEntered) {
    ProgramRun result = road();
    ASSERT_EQ(result.status, 0) << result.output;
    expectShots({"planets", "confirm", "gate", "progress", "done"});
    EXPECT_TRUE(fs::exists(fs::path(writable) / "October/SceneUI/sys_main_bg_1.png"));
    EXPECT_FALSE(fs::exists(fs::path(writable) / "October.zip"));
    EXPECT_TRUE(result.has("下载已完成!")) << result.output;
    std::string info = readText(fs::path(writable) / "UserInfo10001.json");
    EXPECT_NE(info.find("\"October\":{\"MLock\":\"0\",\"IsDownload\":\"1\""), std::string::npos);
    std::string events = readText(fs::path(writable) / "UserData10001.json");
    std::size_t at = 0;
    for (const char* op : {"before-download-package", "check-package", "unzip-package", "check-unzip-package",
                           "download-package"}) {
        std::size_t found = events.find(std::string("\"op\":\"") + op + "\"", at);
        ASSERT_NE(found, std::string::npos) << op << " in " << events;
        at = found;
    }
    EXPECT_TRUE(result.has("BPDownloadLayer: entering month 1")) << result.output;
}

TEST_F(KidsDesktopPlanetRoadTest, AWrongDigestOrAnEntryOutsideTheMonthIsRefused) {
    struct Row {
        const char* name;
        bool wrongDigest;
    };
    for (Row row : {Row{"wrong digest", true}, Row{"entry outside the month folder", false}}) {
        SCOPED_TRACE(row.name);
        fs::remove_all(writable);
        fs::create_directories(packageOnServer().parent_path());
        if (row.wrongDigest) {
            fs::copy_file(fs::path(KIDS_BINARY_DIR) / "res/packages/file/step/package/October.zip", packageOnServer());
            std::ofstream(packageOnServer().string() + ".md5") << "0123456789abcdef0123456789abcdef\n";
        } else {
            // A package that would put a key-value store of its own beside the user files.
            fs::path staging = dir / "hostile";
            fs::create_directories(staging / "October/SceneUI");
            fs::copy_file(fs::path(KIDS_BINARY_DIR) / "res/packages/src/October/SceneUI/sys_main_bg_1.png",
                          staging / "October/SceneUI/sys_main_bg_1.png", fs::copy_options::overwrite_existing);
            std::ofstream(staging / "UserDefault.xml") << "<hostile/>";
            std::string command = "cd " + quoted(staging.string()) + " && zip -qr " +
                                  quoted(packageOnServer().string()) + " October UserDefault.xml";
            ASSERT_EQ(std::system(command.c_str()), 0);
        }
        ProgramRun result = road();
        ASSERT_EQ(result.status, 0) << result.output;
        EXPECT_FALSE(fs::exists(fs::path(writable) / "October"));
        EXPECT_FALSE(fs::exists(fs::path(writable) / "October.zip"));
        EXPECT_TRUE(result.has("网络不稳定，请重新下载")) << result.output;
        EXPECT_FALSE(result.has("BPDownloadLayer: entering month 1"));
        EXPECT_EQ(readText(fs::path(writable) / "UserDefault.xml").find("hostile"), std::string::npos);
        std::string info = readText(fs::path(writable) / "UserInfo10001.json");
        EXPECT_NE(info.find("\"October\":{\"MLock\":\"0\",\"IsDownload\":\"0\""), std::string::npos);
    }
}

TEST_F(KidsDesktopPlanetRoadTest, AStalledAndCutDownloadResumesWhereItBroke) {
    // The first transfer stalls, then breaks after 6000 bytes; the second asks for the rest.
    fs::path scripts = dir / "scripts.json";
    std::ofstream(scripts) << R"([{"method":"GET","path":"/file/step/package/October.zip",)"
                           << R"("stallAfterBytes":3000,"stallMs":1500,"cutAfterBytes":6000}])";
    ProgramRun result = road({"--dev-server-scripts", scripts.string()});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(result.has("leng:0")) << result.output;
    EXPECT_TRUE(result.has("leng:6000")) << result.output;
    EXPECT_TRUE(fs::exists(fs::path(writable) / "October/SceneUI/sys_main_bg_1.png"));
    EXPECT_TRUE(result.has("下载已完成!"));
}

}  // namespace
