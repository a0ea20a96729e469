#pragma once

// Runs the kids-desktop program in a temporary folder of its own and keeps what it printed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace kidsdesktoptest {

namespace fs = std::filesystem;

struct ProgramRun {
    int status = -1;
    std::string output;
    bool has(const std::string& text) const { return output.find(text) != std::string::npos; }
    /// The lines in which the engine said that a file the app asked for is not there.
    std::vector<std::string> missingFiles() const { return testsupport::missingFileLines(output); }
};

inline std::string quoted(const std::string& s) {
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

    /// A stored sign-in of the dev back end's demo user (10001) that the back end, keeping its
    /// tokens in the writable directory, still knows; with the user's record file (the login
    /// screen signs in by itself only with it), its tutorials done: roads of other screens.
    void keepSignIn() {
        fs::create_directories(fs::path(writable) / "devserver");
        std::ofstream(fs::path(writable) / "devserver" / "refresh-tokens.json") << R"({"road-refresh":"10001"})";
        std::ofstream(fs::path(writable) / "UserDefault.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
               "<key>refresh_token</key><string>road-refresh</string>\n"
               "<key>userid</key><string>10001</string>\n</dict>\n</plist>\n";
        std::ofstream(fs::path(writable) / "UserInfo10001.json")
            << R"({"user":{"userid":"10001","gameSurplusTime":"15","parentLimitTime":"15"},)"
               R"("dataNewbie":{"newbieState_0":"1","newbieState_1":"1","newbieState_2":"1","newbieState_3":"1",)"
               R"("newbieState_4":"1","newbieState_5":"1","newbieState_6":"1","newbieState_7":"1"}})";
    }

    ProgramRun run(const std::vector<std::string>& args) {
        // Under the sanitizers, fontconfig's own leak (see the notes) is not the program's.
        fs::path suppressions = dir / "lsan.supp";
        std::ofstream(suppressions) << "leak:libfontconfig.so\n";
        std::string command = "cd " + quoted(dir.string()) + " && " + environment +
                              " LSAN_OPTIONS=suppressions=" + quoted(suppressions.string()) +
                              " timeout " + std::to_string(timeoutSeconds) + " " + kidsdesktoptest::quoted(program);
        // The roads read the whole records the app logs; a run's own --log-level comes later and wins.
        command += " --log-level debug";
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
        // Every file the run asked for was there, unless the test took one away.
        if (expectEveryFile) {
            std::string missing;
            for (const std::string& line : result.missingFiles()) missing += line + "\n";
            EXPECT_TRUE(missing.empty()) << "files not found:\n" << missing;
        }
        return result;
    }

    fs::path dir;
    std::string writable;
    std::string environment;  // "NAME=value ..." put before the program in the next runs
    std::string program = KIDS_DESKTOP_PROGRAM;  // the program the next runs start
    int timeoutSeconds = 120;  // a run still going then is stopped (and fails)
    bool expectEveryFile = true;  // a run's missing file fails the test (off for runs that remove one)
};

}  // namespace kidsdesktoptest
