// The sign-in road in kids-desktop against a dev back end of the test's own, each from a fresh
// install: the logo, the login screen with its promotion window, wrong SMS inputs until the
// captcha shows, a wrong and then a good password through the after-login sync to the home
// screen; an SMS-code login with the captcha; a registration to its last page and a password
// reset; and, with the service's real close date, the alert that switches the form off.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ProgramRunFixture.h"
#include "engine/Image.h"
#include "support/DevServerFixture.h"

#ifdef KIDS_HAVE_DEVSERVER

namespace fs = std::filesystem;

namespace {

using kidsdesktoptest::KidsDesktopProgramTest;
using kidsdesktoptest::ProgramRun;

// What the back end hands out on this road; the control surface tells it back.
constexpr const char* kCaptcha = "4821";
// The scripts below type both codes as literals (key 4821, key 246810), so a change to either
// constant must be repeated there or the typed code no longer matches the back end's.
constexpr const char* kSmsCode = "246810";

// Runs the program as a separate run against a back end that lives for one test. The tests share
// the server member: play() reads its ports and certificate file for the command line, and the
// test bodies then ask the same object which requests arrived.
class LoginRoadTest : public KidsDesktopProgramTest {
protected:
    // A fatal failure in here makes gtest skip the test body, but TearDown still runs.
    void SetUp() override {
        KidsDesktopProgramTest::SetUp();
        devserver::Options options;
        options.fixedCaptcha = kCaptcha;
        options.fixedSmsCode = kSmsCode;
        // The options are passed at construction, so both fixed codes have to be filled in before
        // this line. Fixed codes are what lets a script written beforehand type the right captcha.
        server = std::make_unique<testsupport::DevServerFixture>(options);
        ASSERT_TRUE(server->ok());
    }
    // Takes things down in the reverse order of SetUp. The reset also copes with an empty pointer,
    // which matters when SetUp stopped early.
    void TearDown() override {
        server.reset();
        KidsDesktopProgramTest::TearDown();
    }
    // Dereferences the pointer, so it may be called only between SetUp and TearDown.
    devserver::DevServer& dev() { return server->server(); }

    // A fresh install each time: a writable folder of its own.
    ProgramRun play(const std::string& name, const std::string& script, const char* closeDate = "20991231") {
        std::string data = (dir / name).string() + "/";
        fs::create_directories(data);
        // The account, content, log and game-init hosts all get this one address, so a single
        // request list in the back end covers every one of these roles.
        std::string host = "127.0.0.1:" + std::to_string(dev().apiPort());
        std::vector<std::string> args = {"--headless", "--writable-dir", data, "--screenshots",
                                         (dir / (name + "-shots")).string(), "--account-host", host,
                                         "--content-host", host, "--log-host", host, "--game-init-host", host,
                                         "--package-host", dev().filesBaseUrl() + "/", "--fallback-package-host",
                                         dev().filesBaseUrl() + "/", "--ca-file", server->caFile(),
                                         "--app-version", "2.0.0", "--script", script};
        // A null date leaves the option out and the program uses its own close date. The default
        // of 20991231 keeps the service open for the tests that need the form.
        if (closeDate) {
            args.push_back("--close-app-time");
            args.push_back(closeDate);
        }
        return run(args);
    }

    // Checks that each picture can be loaded and has the window's size; what it shows is not
    // compared. The ASSERT leaves only this helper, so the remaining shots are skipped while the
    // calling test goes on.
    void expectShots(const std::string& name, std::initializer_list<const char*> shots) {
        for (const char* shot : shots) {
            engine::Image image;
            // For example, name "password" and shot "logo" give password-shots/logo.png under dir,
            // the same folder play() passed as --screenshots.
            fs::path path = dir / (name + "-shots") / (std::string(shot) + ".png");
            ASSERT_TRUE(image.initWithImageFile(path.string())) << path;
            EXPECT_EQ(image.getWidth(), 960) << path;
            EXPECT_EQ(image.getHeight(), 640) << path;
        }
    }
    static void expectNotIn(const ProgramRun& road, std::initializer_list<std::string> secrets) {
        for (const std::string& secret : secrets)
            EXPECT_FALSE(road.has(secret)) << "\"" << secret << "\" is in the log";
    }

    // A pointer because the fixture needs the options that SetUp builds, and because TearDown has
    // to end it before the base class cleans up.
    std::unique_ptr<testsupport::DevServerFixture> server;
};

TEST_F(LoginRoadTest, WrongInputsBringTheCaptchaAndAPasswordSignsInToTheHomeScreen) {
    // Three taps on the login button without an SMS code bring up the captcha. Later, the nine \b
    // keys erase the nine letters of "wrongpass" before demo1234 is typed; a wrong password of
    // another length needs another number of them. The doubled backslash leaves the escape for the
    // script to interpret.
    ProgramRun road = play("password",
                           "wait 1\nscreenshot logo\n"
                           "waitnode keloClose 20\nscreenshot login-promo\ntapnode keloClose\nwait 0.3\n"
                           "screenshot login-sms\n"
                           "tapnode mobileNumberMessage\nkey 13800000000\n"
                           "tapnode loginButMessage\nwait 0.3\ntapnode loginButMessage\nwait 0.3\n"
                           "tapnode loginButMessage\n"
                           "waitnode verificationCodeImage 10\nwait 0.3\nscreenshot captcha\n"
                           "tapnode messageLoginButton\nwait 0.3\nscreenshot login-account\n"
                           "tapnode username\nkey demo\ntapnode password\nkey wrongpass\ntapnode loginBut\n"
                           "waitnode httpSure 10\nscreenshot wrong-password\ntapnode httpSure\nwait 0.6\n"
                           "tapnode password\nkey \\b\\b\\b\\b\\b\\b\\b\\b\\bdemo1234\ntapnode loginBut\n"
                           "waitnode ParentEnter 30\nwait 1\nscreenshot home\nquit");
    ASSERT_EQ(road.status, 0) << road.output;
    expectShots("password", {"logo", "login-promo", "login-sms", "captcha", "login-account", "wrong-password", "home"});
    EXPECT_TRUE(road.has("Texture2D 初始化!")) << "the captcha picture decoded from the reply";
    EXPECT_TRUE(road.has("login: signed in; on to the after-login screen")) << road.output;
    EXPECT_TRUE(road.has("after-login: handing over to the home screen")) << road.output;
    // The closed-service test expects this same event to be absent, so the two checks belong
    // together.
    EXPECT_TRUE(road.has("\"op\":\"popUpWindow\"")) << road.output;
    // An exact count: a silent retry, or a second token request during the sync, would fail here.
    // The captcha picture may be fetched more than once, hence the looser bound on the next check.
    EXPECT_EQ(dev().requestsTo("/oauth/token").size(), 2u) << "the wrong password and the good one";
    EXPECT_GE(dev().requestsTo("/api/v1.0/captcha/get").size(), 1u);
    expectNotIn(road, {"demo1234", "wrongpass"});
}

TEST_F(LoginRoadTest, AnSmsCodeSignsInWithTheCaptchaCheckedFirst) {
    const char* mobile = "13700000001";
    // The account must be in the back end before play() starts, since the script signs in with its
    // mobile number and never registers it.
    devserver::Account parent;
    parent.userId = "30001";
    parent.username = "parent";
    parent.password = "parent-pass";
    parent.mobile = mobile;
    parent.smsCode = kSmsCode;
    parent.ucode = "U30001";
    parent.nickname = "parent";
    dev().addAccount(parent);
    ProgramRun road = play("sms",
                           "waitnode keloClose 20\ntapnode keloClose\n"
                           "tapnode mobileNumberMessage\nkey 13700000001\ntapnode getMesButMessage\nwait 0.5\n"
                           "screenshot countdown\n"
                           // Three logins without the code: the captcha joins the form.
                           "tapnode loginButMessage\nwait 0.3\ntapnode loginButMessage\nwait 0.3\n"
                           "tapnode loginButMessage\nwaitnode verificationCodeImage 10\n"
                           "tapnode messageCodeMessage\nkey 246810\ntapnode imageCodeMessage\nkey 4821\n"
                           "wait 0.2\nscreenshot sms-filled\ntapnode loginButMessage\n"
                           "waitnode ParentEnter 30\nwait 1\nscreenshot sms-home\nquit");
    ASSERT_EQ(road.status, 0) << road.output;
    expectShots("sms", {"countdown", "sms-filled", "sms-home"});
    // The code the back end sent to that number, read back from its control surface.
    EXPECT_EQ(dev().smsCode(mobile), kSmsCode);
    EXPECT_EQ(dev().lastCaptchaText(), kCaptcha);
    // The count covers the whole run, the three early taps included, so the captcha may be checked
    // only once.
    EXPECT_EQ(dev().requestsTo("/api/v1.0/captcha/validate").size(), 1u);
    EXPECT_TRUE(road.has("after-login: handing over to the home screen")) << road.output;
    // The field name is part of the searched text, so the same digits elsewhere in the output do
    // not fail the test.
    expectNotIn(road, {std::string("activeCode=") + kSmsCode, std::string("imageCode=") + kCaptcha});
}

TEST_F(LoginRoadTest, ARegistrationReachesItsLastPageAndAResetChangesThePassword) {
    // One run covers both parts because the reset needs the number 13911112222 that the
    // registration has just created. The text newpass77 is typed only on the reset page, so
    // finding it in the account later proves that the reset took effect.
    ProgramRun road = play("register",
                           "waitnode keloClose 20\ntapnode keloClose\n"
                           "tapnode messageLoginButton\nwait 0.2\ntapnode registerBut\n"
                           "waitnode verificationCodeImage 10\nscreenshot register-1\n"
                           "tapnode phone\nkey 13911112222\ntapnode verificationCode\nkey 4821\n"
                           "tapnode agreeBut\nwait 0.6\ntapnode nextBut\n"
                           "waitnode submitBut 10\nscreenshot register-2\n"
                           "tapnode password\nkey 246810\nwait 0.6\ntapnode submitBut\n"
                           "waitnode startBut 10\nscreenshot register-3\ntapnode startBut\n"
                           "waitnode messageLoginButton 10\ntapnode messageLoginButton\nwait 0.2\n"
                           "tapnode findSecretBut\n"
                           "waitnode verificationCodeImage 10\nscreenshot reset-1\n"
                           "tapnode phone\nkey 13911112222\ntapnode verificationCode\nkey 4821\nwait 0.6\n"
                           "tapnode nextBut\nwaitnode submitBut 10\n"
                           "tapnode password\nkey newpass77\ntapnode repassword\nkey newpass77\n"
                           "tapnode activationCode\nkey 246810\nwait 0.6\nscreenshot reset-2\ntapnode submitBut\n"
                           "waitnode homeBut 10\nscreenshot reset-3\ntapnode homeBut\n"
                           "waitnode messageLoginButton 10\nscreenshot back-to-login\nquit");
    ASSERT_EQ(road.status, 0) << road.output;
    expectShots("register", {"register-1", "register-2", "register-3", "reset-1", "reset-2", "reset-3",
                             "back-to-login"});
    // Without this flag the test would pass when no account carried the number, as the password
    // check inside the loop would never be reached.
    bool registered = false;
    // The account is recognised by its mobile number, so it does not matter which of the two ids
    // it received. An id without an account is skipped.
    for (const char* id : {"20001", "20002"}) {
        auto account = dev().account(id);
        if (account && account->mobile == "13911112222") {
            registered = true;
            EXPECT_EQ(account->password, "newpass77") << "the reset's new password";
        }
    }
    EXPECT_TRUE(registered) << road.output;
    EXPECT_TRUE(road.has("手机号可以用于注册！")) << road.output;
    expectNotIn(road, {"newpass77"});
}

TEST_F(LoginRoadTest, WithTheRealCloseDateTheAlertSwitchesTheFormOff) {
    // The null third argument leaves --close-app-time out. The script taps nothing; it waits,
    // takes a picture, and comes back to the foreground to see whether the alert is laid again.
    ProgramRun road = play("closed", "wait 7\nscreenshot closed\nforeground\nwait 0.3\nscreenshot closed-again\nquit",
                           nullptr);
    ASSERT_EQ(road.status, 0) << road.output;
    expectShots("closed", {"closed", "closed-again"});
    EXPECT_FALSE(road.has("\"op\":\"popUpWindow\"")) << road.output;
    EXPECT_FALSE(road.has("m_winSize.width/2")) << "no window once the service has ended";
    // Counts occurrences by restarting the search one character after each hit, until find returns
    // npos. Zero fails as well as two, so the check also proves that the alert appeared.
    std::size_t alerts = 0;
    for (std::size_t at = road.output.find("the service has ended"); at != std::string::npos;
         at = road.output.find("the service has ended", at + 1))
        ++alerts;
    EXPECT_EQ(alerts, 1u) << "laid once, also after a return to the foreground";
}

}  // namespace

#endif
