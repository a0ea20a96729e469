// The parents' area played headless in kids-desktop on the demo content: through the home
// screen's gate, the daily limit changed, music switched off, a downloaded month removed on the
// cleanup page, the nickname changed, and sign-out with the latest record on the dev back end afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ProgramRunFixture.h"
#include "support/TestFiles.h"
#include "engine/Image.h"

namespace {

using kidsdesktoptest::KidsDesktopProgramTest;
using kidsdesktoptest::ProgramRun;
namespace fs = std::filesystem;

// A raw string, so the \n after the nickname reaches the script as a backslash and an n, not as a
// line break. The order matters: the promotion window is closed before the gate is opened, every
// change is made before relogin, and sign-out comes last because the test reads the uploaded
// record afterwards.
constexpr const char* kRoad = R"(waitnode ParentEnter 60
waitnode keloClose 30
tapnode keloClose
waitnode noclick 30
tapnode noclick
wait 6
tapnode ParentEnter
wait 0.3
tapnode codeDigit0
tapnode codeDigit1
tapnode codeDigit2
waitnode relogin 30
wait 1.5
screenshot parents
dragnode limitSlider timeNum 0.5
tapnode music
wait 0.3
screenshot settings
tapnode cleanup
wait 0.3
screenshot cleanup
tapnode rubbish
wait 0.5
tapnode xBtn
wait 0.3
screenshot confirm
tapnode sure
wait 0.5
screenshot cleaned
tapnode back
tapnode private
wait 0.3
screenshot privacy
tapnode detail
wait 0.3
screenshot agreement
tapnode back
tapnode back
tapnode usernamepassword
wait 0.3
screenshot account
tapnode username
wait 0.2
tapnode username
key 小明同学\n
tapnode save
wait 0.5
screenshot nickname-saved
wait 1.5
tapnode back
wait 0.3
tapnode relogin
wait 3
screenshot signed-out
)";

// Keeps script, pictures and user files in separate places: the first two under dir, the last
// under writable, where the test prepares files before the run and inspects them after it.
class ParentsRoadTest : public KidsDesktopProgramTest {
protected:
    ProgramRun play(const char* road, const std::string& name) {
        fs::path script = dir / (name + ".txt");
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before the program starts.
        std::ofstream(script) << road;
        return run({"--headless", "--gate-code", "470", "--writable-dir", writable, "--screenshots",
                    (dir / name).string(), "--script", script.string()});
    }

    void expectShots(const std::string& name, std::initializer_list<const char*> shots) {
        for (const char* shot : shots) {
            engine::Image image;
            // The folder is the bare name given to play(), for example road/parents.png under dir.
            fs::path path = dir / name / (std::string(shot) + ".png");
            ASSERT_TRUE(image.initWithImageFile(path.string())) << path;
            EXPECT_EQ(image.getWidth(), 960);
            EXPECT_EQ(image.getHeight(), 640);
        }
    }
};

TEST_F(ParentsRoadTest, TheParentsAreaIsPlayedFromTheGateToSignOut) {
    // Has to come before the run, because the script starts by waiting for the home screen and has
    // no login step.
    keepSignIn();
    // A downloaded October: its folder and zip; a file beside them stays.
    fs::create_directories(fs::path(writable) / "October" / "SceneUI");
    // A file inside a nested folder makes the cleanup remove a filled tree, not just an empty
    // directory.
    std::ofstream(fs::path(writable) / "October" / "SceneUI" / "a.txt") << "a";
    std::ofstream(fs::path(writable) / "October.zip") << "zip";
    std::ofstream(fs::path(writable) / "keep.txt") << "keep";

    ProgramRun run_ = play(kRoad, "road");
    ASSERT_EQ(run_.status, 0) << run_.output;
    expectShots("road", {"parents", "settings", "cleanup", "confirm", "cleaned", "privacy", "agreement", "account",
                         "nickname-saved", "signed-out"});
    EXPECT_TRUE(run_.has("parental gate passed")) << run_.output;
    EXPECT_TRUE(run_.has("xBtn tag = 1")) << run_.output;
    EXPECT_TRUE(run_.has("sign-out: the record is uploaded")) << run_.output;
    EXPECT_FALSE(fs::exists(fs::path(writable) / "October"));
    EXPECT_FALSE(fs::exists(fs::path(writable) / "October.zip"));
    EXPECT_TRUE(fs::exists(fs::path(writable) / "keep.txt"));

    // The record keeps the new limit, and the dev back end holds that record.
    std::string record = testsupport::readFile((fs::path(writable) / "UserInfo10001.json").string());
    // Two checks work as a pair: the old limit of 15 must be gone, and the key must still be
    // there. Without the second, a missing or empty record would pass the first.
    EXPECT_EQ(record.find("\"parentLimitTime\":\"15\""), std::string::npos) << record.substr(0, 300);
    EXPECT_NE(record.find("\"parentLimitTime\":\""), std::string::npos);
    for (const char* op : {"delete-package", "check-delete-package", "sign-out"})
        EXPECT_TRUE(run_.has(std::string("\"op\":\"") + op + "\"")) << op;
    // Only the presence of the key is checked in the uploaded copy; the value was checked in the
    // local record.
    std::string uploaded = testsupport::readFile((fs::path(writable) / "devserver" / "records" / "10001.json").string());
    EXPECT_NE(uploaded.find("\"parentLimitTime\""), std::string::npos) << uploaded.substr(0, 300);
    std::string settings = testsupport::readFile((fs::path(writable) / "UserDefault.xml").string());
    // The same pairing again: the old text must have gone while the refresh_token key remains.
    EXPECT_EQ(settings.find("road-refresh"), std::string::npos) << settings;
    EXPECT_NE(settings.find("refresh_token"), std::string::npos) << settings;

    // The nickname the account service took.
    EXPECT_NE(settings.find("小明同学"), std::string::npos) << settings;
}

}  // namespace
