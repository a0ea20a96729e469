// Settings of kids-desktop: defaults, the two file forms, flags over the file, and bad input.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DesktopSettings.h"

namespace fs = std::filesystem;
using desktop::CommandLine;
using desktop::DesktopSettings;

namespace {

// Each test gets its own folder, settings object and error text, since googletest builds a new
// fixture object for every test. State therefore carries over only between parse() calls inside
// one test.
class DesktopSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kids-desktop-settings-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place, so it needs the writable buffer of a std::string
        // and not a literal.
        dir = mkdtemp(pattern.data());
    }
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing out of the clean-up.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Returns the full path, ready to be passed as a flag's value. A name may hold a subfolder,
    // but that folder must exist already, because ofstream creates none.
    std::string write(const std::string& name, const std::string& text) {
        fs::path path = dir / name;
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is handed out.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // Clears the error so that it belongs to this call. The settings are not reset here, so a
    // second parse in one test starts from the object the first one left.
    CommandLine parse(std::vector<std::string> args) {
        error.clear();
        return desktop::parseCommandLine(args, settings, error);
    }

    fs::path dir;
    DesktopSettings settings;
    // Filled by parseCommandLine; the assertions print it, so that an unexpected refusal shows its
    // reason.
    std::string error;
};

TEST_F(DesktopSettingsTest, NoSettingsGiveTheDocumentedDefaults) {
    ASSERT_EQ(parse({}), CommandLine::Run);
    EXPECT_EQ(settings.frameWidth, 960);
    EXPECT_EQ(settings.frameHeight, 640);
    EXPECT_EQ(settings.suspend4MonthTime, "20210402");
    EXPECT_EQ(settings.videoToPemaruTime, "20210801");
    EXPECT_EQ(settings.closeAppTime, "20211231");
    // Compared with the function's own answer and then only checked to be absolute, so the test is
    // not tied to one folder.
    EXPECT_EQ(settings.resourceDir, desktop::defaultResourceDir());
    EXPECT_TRUE(fs::path(settings.resourceDir).is_absolute());
    EXPECT_TRUE(settings.devServer);
    EXPECT_FALSE(settings.headless);
    EXPECT_FALSE(settings.realtime);
    EXPECT_EQ(settings.frames, 0);
    EXPECT_EQ(settings.appVersion, "1.0.0");
    EXPECT_EQ(settings.urlOpener, "xdg-open");
    EXPECT_EQ(settings.logLevel, "info");
    EXPECT_TRUE(settings.hosts.account.empty());
    EXPECT_TRUE(settings.hosts.packageFiles.empty());
    EXPECT_TRUE(settings.caFile.empty());
    EXPECT_TRUE(settings.writableDir.empty());
    EXPECT_TRUE(settings.configPath.empty());
}

// The text mixes the spellings the parser has to take: a comment, an empty line, '=' with and
// without blanks around it, a quoted value and an unquoted one with a blank inside.
TEST_F(DesktopSettingsTest, KeyValueFileSetsEverythingItNames) {
    std::string config = write("kids.conf",
                               "# a comment line\n"
                               "\n"
                               "account-host = accounts.example.org\n"
                               "content-host=127.0.0.1:8443\n"
                               "log-host = logs.example.org:9000\n"
                               "game-init-host = init.example.org:81\n"
                               "package-host = http://files.example.org/pkg\n"
                               "device-id = \"tablet 7\"\n"
                               "device-name = Pad\n"
                               "system-version = 12\n"
                               "carrier = China Mobile\n"
                               "client-code = c0de\n"
                               "app-version = 2.3.4\n"
                               "close-app-time = 20300101\n"
                               "frame-size = 1024x768\n"
                               "headless = yes\n"
                               "frames = 30\n"
                               "dev-server = off\n");
    ASSERT_EQ(parse({"--config", config}), CommandLine::Run) << error;
    EXPECT_EQ(settings.hosts.account, "accounts.example.org");
    EXPECT_EQ(settings.hosts.content, "127.0.0.1:8443");
    EXPECT_EQ(settings.hosts.log, "logs.example.org:9000");
    EXPECT_EQ(settings.hosts.gameInit, "init.example.org:81");
    // The file gives ".../pkg" and the setting ends in ".../pkg/": the missing slash is added, so
    // that file names can be appended directly.
    EXPECT_EQ(settings.hosts.packageFiles, "http://files.example.org/pkg/");
    // The quotes are dropped and the blank between them stays.
    EXPECT_EQ(settings.deviceId, "tablet 7");
    EXPECT_EQ(settings.deviceName, "Pad");
    EXPECT_EQ(settings.systemVersion, "12");
    EXPECT_EQ(settings.carrier, "China Mobile");
    EXPECT_EQ(settings.clientCode, "c0de");
    EXPECT_EQ(settings.appVersion, "2.3.4");
    EXPECT_EQ(settings.closeAppTime, "20300101");
    // The file does not name this key, so the default must survive the load.
    EXPECT_EQ(settings.suspend4MonthTime, "20210402");
    EXPECT_EQ(settings.frameWidth, 1024);
    EXPECT_EQ(settings.frameHeight, 768);
    // The file says "yes" here and "off" for dev-server, so switches take these words as well as
    // true and false.
    EXPECT_TRUE(settings.headless);
    EXPECT_EQ(settings.frames, 30);
    EXPECT_FALSE(settings.devServer);
    // The path is stored absolute and normalized, whatever form the flag had.
    EXPECT_EQ(settings.configPath, fs::absolute(config).lexically_normal().string());
}

// The text opens with two blanks before the brace, so leading white space must not hide the JSON
// form. Booleans and whole numbers may be native JSON values, while a size or a date is a string.
TEST_F(DesktopSettingsTest, JsonFileReadsLikeTheKeyValueForm) {
    std::string config =
        write("kids.json",
              "  {\"account-host\": \"a.example.org\", \"frame-size\": \"800x600\",\n"
              "   \"headless\": true, \"frames\": 12, \"video-to-pemaru-time\": \"20220101\"}");
    // Uses the joined "--flag=value" spelling; the key-value test above passes flag and value as
    // two arguments.
    ASSERT_EQ(parse({"--config=" + config}), CommandLine::Run) << error;
    EXPECT_EQ(settings.hosts.account, "a.example.org");
    EXPECT_EQ(settings.frameWidth, 800);
    EXPECT_EQ(settings.frameHeight, 600);
    EXPECT_TRUE(settings.headless);
    EXPECT_EQ(settings.frames, 12);
    EXPECT_EQ(settings.videoToPemaruTime, "20220101");
}

// One flag stands before --config and another after it, and the file sets two of the same keys.
// The file must therefore be applied first wherever its flag stands: 1024x768 gives way to 640x480
// and headless = true to false, while account-host, set only in the file, stays.
TEST_F(DesktopSettingsTest, FlagsWinOverTheFileWhereverTheConfigFlagStands) {
    std::string config =
        write("kids.conf", "frame-size = 1024x768\naccount-host = file.example.org\nheadless = true\n");
    ASSERT_EQ(parse({"--frame-size", "640x480", "--headless=false", "--config", config, "--client-code=xyz"}),
              CommandLine::Run)
        << error;
    EXPECT_EQ(settings.frameWidth, 640);
    EXPECT_EQ(settings.frameHeight, 480);
    EXPECT_FALSE(settings.headless);
    EXPECT_EQ(settings.hosts.account, "file.example.org");
    EXPECT_EQ(settings.clientCode, "xyz");
}

// A switch without a value means true, and a "no-" prefix means false. The bare --headless is
// followed directly by --realtime, so a switch must not swallow the next argument as its value.
TEST_F(DesktopSettingsTest, BareAndNegatedSwitches) {
    ASSERT_EQ(parse({"--headless", "--realtime", "--no-dev-server", "--frames", "5"}), CommandLine::Run)
        << error;
    EXPECT_TRUE(settings.headless);
    EXPECT_TRUE(settings.realtime);
    EXPECT_FALSE(settings.devServer);
    EXPECT_EQ(settings.frames, 5);
}

// The base is the config file's folder and not the working directory: "../content" in
// conf/kids.conf becomes content beside conf.
TEST_F(DesktopSettingsTest, RelativePathsInAFileAreTakenFromItsFolder) {
    fs::create_directories(dir / "conf");
    // The script has to exist, because a name ending in .txt without a file behind it is refused.
    // The certificate and the content folder are never created, and the parse still succeeds.
    write("conf/steps.txt", "wait 1\n");
    std::string config =
        write("conf/kids.conf", "ca-file = certs/ca.pem\nresource-dir = ../content\nscript = steps.txt\n");
    ASSERT_EQ(parse({"--config", config}), CommandLine::Run) << error;
    // lexically_normal works on the text alone, so it can also build the expected value for a path
    // that is not on disk.
    EXPECT_EQ(settings.caFile, (dir / "conf/certs/ca.pem").lexically_normal().string());
    EXPECT_EQ(settings.resourceDir, (dir / "content").lexically_normal().string());
    EXPECT_EQ(settings.script, (dir / "conf/steps.txt").lexically_normal().string());
}

// The text names no existing file and holds a ';', so it is kept word for word as the steps
// themselves.
TEST_F(DesktopSettingsTest, AScriptThatIsNoFileIsKeptAsSteps) {
    ASSERT_EQ(parse({"--script", "wait 1; screenshot a"}), CommandLine::Run) << error;
    EXPECT_EQ(settings.script, "wait 1; screenshot a");
}

// Inline steps may hold '/' and ".txt" when they are separated by ';'; a file that exists is
// always the file.
TEST_F(DesktopSettingsTest, AScriptIsAFileWhenThereIsOneAndStepsWhenItHoldsSemicolons) {
    std::string file = write("road.txt", "wait 1\n");
    ASSERT_EQ(parse({"--script", file}), CommandLine::Run) << error;
    EXPECT_EQ(settings.script, file);
    ASSERT_EQ(parse({"--script", "wait 1; screenshot shots/a.txt"}), CommandLine::Run) << error;
    EXPECT_EQ(settings.script, "wait 1; screenshot shots/a.txt");
}

// The accepted counterparts of the version, log level and scripted answers cases that are refused
// further down.
TEST_F(DesktopSettingsTest, VersionsLevelsAndScriptedAnswersThatAreFine) {
    std::string answers = write("answers.json", "[]");
    ASSERT_EQ(parse({"--app-version", "0.9.0", "--log-level", "debug", "--dev-server-scripts", answers}),
              CommandLine::Run)
        << error;
    EXPECT_EQ(settings.appVersion, "0.9.0");
    EXPECT_EQ(settings.logLevel, "debug");
    EXPECT_EQ(settings.devServerScripts, answers);
    // A version part may have up to three digits: 300 passes here, while the 1000 in
    // VersionPartTooLong is refused.
    ASSERT_EQ(parse({"--app-version", "10.20.300"}), CommandLine::Run) << error;
}

// The config file does not exist, which alone gives Error as in MissingConfig. Help must still
// win, even though its flag comes last.
TEST_F(DesktopSettingsTest, HelpIsAnsweredBeforeAnythingIsRead) {
    EXPECT_EQ(parse({"--config", (dir / "missing.conf").string(), "--help"}), CommandLine::Help);
    EXPECT_NE(desktop::usageText().find("--account-host"), std::string::npos);
}

// One refused command line. The arguments reach the parser exactly as listed, without a program
// name in front.
struct BadCase {
    // Becomes the suffix of the test's name, so googletest needs it unique and made of letters,
    // digits and underscores.
    const char* name;
    std::vector<std::string> args;
    const char* message;  // part of the error
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class DesktopBadFlagTest : public DesktopSettingsTest, public ::testing::WithParamInterface<BadCase> {};

// Looks for a fragment of the message only, so the rest of the wording may change without breaking
// the case.
TEST_P(DesktopBadFlagTest, IsRefusedWithAReason) {
    EXPECT_EQ(parse(GetParam().args), CommandLine::Error);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Many cases sit just outside a limit: a size of 0 or 99999 against 1 to 8192, month 13 in a date
// of the right length, hour 24, minute 60. A missing script is recognised as a file by its slashes
// in one case and by its .txt ending alone in another. The folder cases need /tmp to exist as a
// directory.
INSTANTIATE_TEST_SUITE_P(
    Flags, DesktopBadFlagTest,
    ::testing::Values(BadCase{"UnknownFlag", {"--colour", "red"}, "unknown flag --colour"},
                      BadCase{"MissingValue", {"--account-host"}, "--account-host needs a value"},
                      BadCase{"StrayWord", {"headless"}, "unexpected argument"},
                      BadCase{
                          "HostGivenAsAddress", {"--log-host", "https://logs.example.org"}, "not an address"},
                      BadCase{"HostWithPath", {"--account-host", "a.example.org/api"}, "not an address"},
                      BadCase{"PackageHostWithoutScheme", {"--package-host", "files.example.org"}, "http://"},
                      BadCase{"PackageHostWithoutHost", {"--package-host", "http:///x"}, "no host"},
                      BadCase{"SizeWithoutX", {"--frame-size", "960"}, "WIDTHxHEIGHT"},
                      BadCase{"SizeZero", {"--frame-size", "0x640"}, "1 to 8192"},
                      BadCase{"SizeHuge", {"--frame-size", "99999x640"}, "1 to 8192"},
                      BadCase{"NegativeFrames", {"--frames", "-3"}, "whole number"},
                      BadCase{"DateTooShort", {"--close-app-time", "2021123"}, "yyyymmdd"},
                      BadCase{"DateMonth13", {"--close-app-time", "20211301"}, "yyyymmdd"},
                      BadCase{"ClockStartHour24", {"--clock-start", "24:00"}, "HH:MM"},
                      BadCase{"ClockStartWithoutColon", {"--clock-start", "0930"}, "HH:MM"},
                      BadCase{"ClockStartMinute60", {"--clock-start", "09:60"}, "HH:MM"},
                      BadCase{"SwitchWord", {"--headless=maybe"}, "true or false"},
                      BadCase{"MissingConfig", {"--config", "/nonexistent/kids.conf"}, "cannot read"},
                      BadCase{"ScriptFileMissing", {"--script", "desktop/scripts/no-road.txt"}, "no such script file"},
                      BadCase{"ScriptTxtMissing", {"--script", "road.txt"}, "no such script file"},
                      BadCase{"ScriptIsAFolder", {"--script", "/tmp"}, "not a script file"},
                      BadCase{"DevServerScriptsMissing", {"--dev-server-scripts", "/nonexistent/s.json"}, "no such file"},
                      BadCase{"DevServerScriptsFolder", {"--dev-server-scripts", "/tmp"}, "not a regular file"},
                      BadCase{"VersionWord", {"--app-version", "latest"}, "three numbers"},
                      BadCase{"VersionTwoParts", {"--app-version", "1.0"}, "three numbers"},
                      BadCase{"VersionEmptyPart", {"--app-version", "1..0"}, "three numbers"},
                      BadCase{"VersionPartTooLong", {"--app-version", "1.0.1000"}, "three numbers"},
                      BadCase{"LogLevelWord", {"--log-level", "verbose"}, "quiet, info or debug"},
                      BadCase{"ConfigWithoutFile", {"--config"}, "needs a file"}),
    [](const auto& info) { return std::string(info.param.name); });

// About 130,000 nested "[" under a key: 130 KB that a recursive parse would not survive.
const std::string& deepJson() {
    // Must be static: the case table keeps only the c_str() pointer, which is read when the test
    // runs, long after the table was built. The brackets are balanced, so the depth limit refuses
    // the text and not a syntax error.
    static const std::string text = "{\"frames\": " + std::string(130000, '[') + std::string(130000, ']') + "}";
    return text;
}

// One refused settings file. The pointers own nothing, so they must refer to literals or to other
// text that lives until the tests have run.
struct BadFileCase {
    const char* name;
    const char* text;
    const char* message;
};

class DesktopBadSettingsFileTest : public DesktopSettingsTest,
                                   public ::testing::WithParamInterface<BadFileCase> {};

// Every text is written to bad.conf, the JSON ones too, so the form has to be told from the
// content and not from the file's extension.
TEST_P(DesktopBadSettingsFileTest, IsRefusedNamingTheLine) {
    std::string config = write("bad.conf", GetParam().text);
    EXPECT_EQ(parse({"--config", config}), CommandLine::Error);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DesktopBadSettingsFileTest,
    ::testing::Values(BadFileCase{"UnknownKey", "# hosts\naccount-host = a\ncolour = red\n",
                                  "bad.conf:3: unknown setting"},
                      BadFileCase{"NoEquals", "headless\n", "bad.conf:1: expected \"key = value\""},
                      BadFileCase{"BadValue", "\n\nframe-size = big\n", "bad.conf:3: frame-size"},
                      BadFileCase{"BrokenJson", "{\"headless\": tru}", "not valid JSON: Invalid value. at byte"},
                      BadFileCase{"DeepJson", deepJson().c_str(), "nests deeper than 32 levels"},
                      BadFileCase{"JsonArray", "{\"frames\": [1]}", "wants a string"},
                      BadFileCase{"JsonUnknownKey", "{\"nope\": 1}", "unknown setting \"nope\""},
                      BadFileCase{"JsonFraction", "{\"frames\": 1.5}", "wants a string"}),
    [](const auto& info) { return std::string(info.param.name); });

// The environment belongs to the whole process, so the variable is saved first and put back at the
// end for the tests that follow.
TEST_F(DesktopSettingsTest, WritableDirFollowsXdgDataHome) {
    const char* saved = getenv("XDG_DATA_HOME");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv.
    std::string keep = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(desktop::defaultWritableDir(), "/data/home/kids-learning/");
    // A relative value counts as if the variable were unset, so the result falls back to the home
    // folder.
    setenv("XDG_DATA_HOME", "relative/not/allowed", 1);
    std::string home = getenv("HOME") ? getenv("HOME") : ".";
    EXPECT_EQ(desktop::defaultWritableDir(), (fs::path(home) / ".local/share/kids-learning").string() + "/");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(desktop::defaultWritableDir(), (fs::path(home) / ".local/share/kids-learning").string() + "/");
    // If the variable was not set at the start, the unsetenv above has already restored that
    // state.
    if (saved) setenv("XDG_DATA_HOME", keep.c_str(), 1);
}

}  // namespace
