/*
 * Runs the logo screen from scene creation to the point where it hands over to login, offers an
 * update or shows a failure frame. The first group builds the scene directly and looks at its
 * nodes and the log. The second, compiled only with KIDS_HAVE_DEVSERVER, scripts a local server's
 * reply, moves time forward through showLogo, then checks which requests arrived, which frame is
 * up and how often login was made. Login and address opening are replaced by hooks that only
 * record, so a test reads its outcome from logins and opened. Replies have to be scripted before
 * showLogo, because the version request goes out while it runs.
 */
#include <gtest/gtest.h>

#include "AppTestFixture.h"
#include "UILayer/LogoLayer.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "support/TestFiles.h"

namespace {

class LogoLayerTest : public AppTest {};

// No frame is run here, so both effects have to happen inside createScene itself. The old token is
// set first so that an empty one afterwards proves it was cleared.
TEST_F(LogoLayerTest, DropsTheAccessTokenAndReadsTheDeviceIdBeforeTheVersionCheck) {
    Global::getInstance()->setAccessToken("old-token");
    Global::getInstance()->setDeviceIdStr("device-1");
    engine::Scene* scene = LogoLayer::createScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Global::getInstance()->getAccessToken(), "");
    EXPECT_TRUE(logContains("m_deviceIdStr :device-1"));
}

// The picture must be on disk before createScene. Its unequal sides, 64 by 32, would expose a
// swapped width and height; of the position, only the horizontal centre is checked.
TEST_F(LogoLayerTest, ShowsTheLogoCentredWhenThePictureExists) {
    ASSERT_TRUE(testsupport::writePng(tempDir() + "UtilitiesImage/logo.png", 64, 32, engine::Color4B::RED));
    engine::Scene* scene = LogoLayer::createScene();
    ASSERT_NE(scene, nullptr);
    auto* logo = testsupport::findByType<engine::Sprite>(scene);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getContentSize(), engine::Size(64, 32));
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    EXPECT_FLOAT_EQ(logo->getPositionX(), visible.width / 2);
}

// Nothing is written to the picture's path, so the scene has to come up without any sprite instead
// of failing.
TEST_F(LogoLayerTest, WorksWithoutTheLogoPicture) {
    engine::Scene* scene = LogoLayer::createScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(testsupport::findByType<engine::Sprite>(scene), nullptr);
}

}  // namespace

#ifdef KIDS_HAVE_DEVSERVER

#include "UserDocTestSupport.h"
#include "Utilities/HttpClientLayer.h"
#include "engine/HostBridge.h"

namespace {

constexpr const char* kLatest = "/api/v1.0/apps/1/latest";

TEST(LogoVersionNumber, ComparesThreePartVersionsByTheirArithmetic) {
    struct Case {
        const char* installed;
        const char* online;
        // True only when both strings parse; update is not looked at otherwise.
        bool valid;
        bool update;
    };
    // Compared as text, "1.10.0" would sort before "1.9.9" and "1.2.10" before "1.2.3", so these
    // rows need numeric pieces. Two or four parts are refused, while a piece such as "3b" still
    // counts by its digits.
    const Case cases[] = {
        {"1.10.0", "1.9.9", true, false}, {"1.2.3", "1.2.10", true, true}, {"1.2.3", "1.2.3", true, false},
        {"1.2.3", "1.2", false, false},   {"1.2.3", "1.2.3.4", false, false}, {"1.2.3", "1.x.4", true, false},
        {"0.9.9", "1.0.0", true, true},   {"1.2.3b", "1.2.4", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.installed) + " vs " + c.online);
        int32_t installed = 0, online = 0;
        bool valid = LogoLayer::versionNumber(c.installed, installed) && LogoLayer::versionNumber(c.online, online);
        EXPECT_EQ(valid, c.valid);
        if (valid) {
            EXPECT_EQ(installed < online, c.update);
        }
    }
    int32_t number = 0;
    // Shows the weights of the outer pieces: 1 * 1000000 + 0 + 4 = 1000004. The number therefore
    // parses but ranks below 1.2.3, which is why the table expects no update for that pair.
    ASSERT_TRUE(LogoLayer::versionNumber("1.x.4", number));
    EXPECT_EQ(number, 1000004) << "a piece without digits counts 0";
}

class LogoVersionCheckTest : public ServiceTest {
protected:
    // The login maker returns an empty scene and raises logins, so reaching login can be counted
    // without building the real screen.
    void setUpServices() override {
        ServiceTest::setUpServices();
        Global::loginSceneMaker = [this] {
            ++logins;
            return engine::Scene::create();
        };
        engine::HostBridge::registerMethod(Global::kHostActivityClass, "openURL", engine::HostBridge::kVoidStringArg,
                                           [this](const std::string& url) {
                                               opened.push_back(url);
                                               return std::string();
                                           });
    }
    // Shows the logo screen and runs it past the fades and the version reply.
    void showLogo(double seconds = 5.3) {
        // The time is split so that a settle falls 0.3 seconds before the end: 5.3 runs as 5.0 and
        // then 0.3. A value below 0.3 would make the first advance negative. Passing 0.5 stops
        // well before the version request, which has not gone out at 4.9 seconds.
        engine::Director::getInstance()->replaceScene(LogoLayer::createScene());
        step();
        advance(seconds - 0.3);
        settle();
        advance(0.3);
        settle();
        step();
    }
    // Searched afresh on each call, since showLogo replaces the scene; null means no update is
    // being offered.
    engine::Node* frame() { return testsupport::findByName(runningScene(), LogoLayer::kFrameName); }

    // Tests that show the logo several times reset these themselves when they need a count per
    // round.
    int logins = 0;
    std::vector<std::string> opened;
};

// Brackets the start of the check: no request at 4.9 seconds, exactly one by 5.3. The stale token
// is set beforehand so that the missing Authorization header means something. The server offers
// 2.3.4, the version the app itself sends, so no frame appears.
TEST_F(LogoVersionCheckTest, TheVersionCheckStartsAfterTheFadesWithoutATokenAndACurrentAppGoesToLogin) {
    global()->setAccessToken("stale");
    dev().setLatestApp("2.3.4", "0", "https://apps.example/kids");
    engine::Director::getInstance()->replaceScene(LogoLayer::createScene());
    step();
    advance(4.9);
    settle();
    EXPECT_EQ(received(kLatest), 0u) << "the logo is still fading";
    advance(0.4);
    settle();
    step(2);
    auto sent = dev().requestsTo(kLatest);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_FALSE(sent[0].hasHeader("Authorization"));
    EXPECT_EQ(sent[0].header("appVersion"), "2.3.4");
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(frame(), nullptr);
}

// 2.10.0 is newer than the installed 2.3.4 only if the middle pieces compare as 10 against 3.
TEST_F(LogoVersionCheckTest, AnOptionalUpdateOffersLaterWhichGoesToLogin) {
    dev().setLatestApp("2.10.0", "0", "https://apps.example/kids");
    showLogo();
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(logins, 0);
    ASSERT_NE(testsupport::findByName(frame(), LogoLayer::kUpdateLaterName), nullptr);
    ASSERT_NE(testsupport::findByName(frame(), LogoLayer::kUpdateNowName), nullptr);
    EXPECT_EQ(testsupport::findByName(frame(), LogoLayer::kUpdateNowName)->getTag(), 2);
    ASSERT_TRUE(tapWidget(LogoLayer::kUpdateLaterName));
    step();
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(opened.empty());
}

// The forced text "1" leaves a single button. Two taps must record the address twice, query
// included, because opening the page neither closes the frame nor leads to login.
TEST_F(LogoVersionCheckTest, AForcedUpdateOpensTheAppPageAndLeavesNoWayPast) {
    {
        dev().setLatestApp("3.0.0", "1", "https://apps.example/kids?id=1");
        showLogo();
        ASSERT_NE(frame(), nullptr);
        EXPECT_EQ(testsupport::findByName(frame(), LogoLayer::kUpdateLaterName), nullptr);
        engine::Node* now = testsupport::findByName(frame(), LogoLayer::kUpdateNowName);
        ASSERT_NE(now, nullptr);
        EXPECT_FLOAT_EQ(now->getPositionX(), frame()->getContentSize().width / 2) << "one button, in the middle";
        ASSERT_TRUE(tapWidget(LogoLayer::kUpdateNowName));
        step();
        ASSERT_TRUE(tapWidget(LogoLayer::kUpdateNowName)) << "the frame is still there";
        step();
        EXPECT_EQ(opened, (std::vector<std::string>{"https://apps.example/kids?id=1", "https://apps.example/kids?id=1"}));
        EXPECT_EQ(logins, 0);
    }
}

// Only the exact text "1" forces an update; even "true" keeps the later button.
TEST_F(LogoVersionCheckTest, AnyOtherForcedTextGivesTwoButtons) {
    for (const char* forced : {"0", "true", ""}) {
        SCOPED_TRACE(forced);
        dev().setLatestApp("3.0.0", forced, "https://apps.example/kids");
        showLogo();
        ASSERT_NE(frame(), nullptr);
        EXPECT_NE(testsupport::findByName(frame(), LogoLayer::kUpdateLaterName), nullptr);
    }
}

// The update is forced so that its button is there to tap in each round; the address is judged at
// the tap, not when the frame is shown.
TEST_F(LogoVersionCheckTest, AnUpdateAddressThatIsNotAWebAddressIsNotOpened) {
    for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "intent://x", ""}) {
        SCOPED_TRACE(url);
        opened.clear();
        dev().setLatestApp("3.0.0", "1", url);
        showLogo();
        ASSERT_TRUE(tapWidget(LogoLayer::kUpdateNowName));
        step();
        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(logContains("not an http or https address"));
    }
}

// The bodies are, in order, not JSON, without appUrl, with a numeric version, with a two-part
// version, and an array. Several claim a forced version 9, so accepting one by mistake would show
// a frame and keep logins at 0.
TEST_F(LogoVersionCheckTest, EveryUnusableReplyGoesToLogin) {
    const std::vector<std::string> bodies = {
        "<html>no</html>", R"({"version":"9.0.0","isForced":"1"})", R"({"version":9,"isForced":"1","appUrl":"https://a"})",
        R"({"version":"9.0","isForced":"1","appUrl":"https://a"})", "[]",
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        logins = 0;
        devserver::ReplyScript reply;
        reply.body = body;
        dev().script("GET", kLatest, reply);
        showLogo();
        EXPECT_EQ(logins, 1);
        EXPECT_EQ(frame(), nullptr);
    }
}

TEST_F(LogoVersionCheckTest, FailuresShowTheLayersFramesAndConfirmingGoesToLogin) {
    dev().failNext(kLatest, 500);
    showLogo();
    EXPECT_NE(testsupport::findByName(runningScene(), HttpClientLayer::kErrorFrameName), nullptr);
    advance(0.6);
    ASSERT_TRUE(tapWidget(HttpClientLayer::kSureName));
    step();
    EXPECT_EQ(logins, 1);

    // A dropped connection brings up a different frame from the 500 reply, with a try again
    // button. The requests add up to 3: the failed one, the dropped one and the retry, whose reply
    // leads to login.
    logins = 0;
    dev().dropNext(kLatest);
    showLogo();
    ASSERT_TRUE(testsupport::findByName(runningScene(), HttpClientLayer::kBadFrameName));
    advance(0.6);
    ASSERT_TRUE(tapWidget(HttpClientLayer::kTryAgainName));
    settle();
    step(2);
    EXPECT_EQ(logins, 1) << "the try again reached the current version";
    EXPECT_EQ(received(kLatest), 3u);
}

// Half a second is enough for the record to be posted. The stored firstOpenApp flag then keeps the
// second showing silent, and clearing the requests in between stops the first record from being
// counted again.
TEST_F(LogoVersionCheckTest, TheFirstOpenIsRecordedOncePerInstallation) {
    showLogo(0.5);
    settle();
    auto records = dev().requestsTo("/api/v1.0/any/data");
    ASSERT_EQ(records.size(), 1u);
    std::string day = std::to_string(Global::getCurrentTimeDay());
    // Compared byte for byte, so field order and the uneven spaces after commas matter; the day is
    // a bare number, not a quoted string.
    EXPECT_EQ(records[0].body, R"([{"devm":"PixelTest", "op":"activationRate","devs":"11","appVersion":"2.3.4", )"
                               R"("systemVersion":"android","module":"pm-tarvo-child-app","time":)" +
                                   day + "}]");
    EXPECT_EQ(records[0].header("Code"), "ANY");
    EXPECT_EQ(Global::loadInt("firstOpenApp", 0), 1);
    dev().clearRequests();
    showLogo(0.5);
    settle();
    EXPECT_TRUE(dev().requestsTo("/api/v1.0/any/data").empty());
}

TEST_F(LogoVersionCheckTest, TheFirstOpenRecordEscapesOutsideValues) {
    const std::string odd = "Pixel \"7\"\\ \n\t设备";
    // Has to be registered before showLogo, as the device name is read for the record. The body is
    // parsed instead of compared as text, so any valid escaping of the quotes, backslash, newline
    // and tab passes as long as the same string comes back.
    engine::HostBridge::registerMethod(Global::kHostActivityClass, "getDeviceSystemName",
                                       engine::HostBridge::kStringNoArg, [odd](const std::string&) { return odd; });
    showLogo(0.5);
    settle();
    auto records = dev().requestsTo("/api/v1.0/any/data");
    ASSERT_EQ(records.size(), 1u);
    rapidjson::Document doc;
    doc.Parse(records[0].body.c_str());
    ASSERT_TRUE(doc.IsArray() && doc.Size() == 1 && doc[0].IsObject()) << records[0].body;
    EXPECT_EQ(std::string(doc[0]["devm"].GetString()), odd);
    EXPECT_EQ(std::string(doc[0]["devs"].GetString()), "11") << "plain values keep their bytes";
}

}  // namespace

#endif
