// The login screen against the dev back end: the auto-login decision, the edit-box rules, the
// password and SMS-code logins, the countdown, the captcha after three wrong inputs, the
// promotion window's dates and the service-end alert; secrets never reach the log.
#include <gtest/gtest.h>

#ifdef KIDS_HAVE_DEVSERVER

#include <cctype>
#include <string>

#include "UILayer/LoginInfoVerificationLayer.h"
#include "UILayer/LoginLayer.h"
#include "../UserDocTestSupport.h"
#include "AccountScreenSupport.h"
#include "Utilities/TipsShow.h"
#include "Utilities/TokenRefresh.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/NotificationCenter.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/EditBox.h"

namespace {

using namespace userdoctest;
using engine::ui::EditBox;
using engine::ui::Widget;

// The base of the login tests. It opens the real screen over the dev back end and drives it
// through its callbacks. Tests that sign in and go on to the home screen use the derived
// FormSignInTest.
class LoginLayerTest : public ServiceTest {
protected:
    void setUpServices() override {
        ServiceTest::setUpServices();
        // The order here is the order in which the tear-down reads the entries back by index:
        // suspend, video, close.
        savedDates = {Global::suspend4MonthTime, Global::videoToPemaruTime, Global::closeAppTime};
        // The service is open in these tests unless a test says otherwise.
        Global::closeAppTime = "29991231";
        // An empty scene stands in for the home screen, so a handover can complete without
        // building the game's own scenes.
        Global::homeSceneMaker = [] { return engine::Scene::create(); };
        runEmptyScene();
    }
    void tearDownServices() override {
        Global::suspend4MonthTime = savedDates[0];
        Global::videoToPemaruTime = savedDates[1];
        Global::closeAppTime = savedDates[2];
        // Cleared because a derived fixture installs a lambda that captures this. Left in place,
        // it would point to a destroyed fixture during the next test.
        Global::homeSceneMaker = nullptr;
        ServiceTest::tearDownServices();
    }

    // Returns the layer of the scene just opened. The pointer is good until the next scene change;
    // tests that go on after one must call screen() again.
    LoginLayer* open() {
        engine::Director::getInstance()->replaceScene(LoginLayer::createScene());
        step(2);
        return screen();
    }
    LoginLayer* screen() {
        engine::Scene* scene = runningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<LoginLayer*>(child)) return layer;
        return nullptr;
    }
    // Finds hidden nodes too, which is what the visibility checks need. press() goes through
    // shownNamed() instead, so a button on the hidden one of the two forms cannot be pressed by
    // mistake.
    engine::Node* node(const std::string& name) { return testsupport::findByName(runningScene(), name); }
    // Types into a box and ends its editing, as the keyboard would.
    void type(const std::string& box, const std::string& text) {
        // Works on a hidden box as well, because node() does not look at visibility. A test must
        // switch to the right form itself before it relies on the typed value.
        auto* edit = dynamic_cast<EditBox*>(node(box));
        ASSERT_NE(edit, nullptr) << box;
        edit->setText(text);
        screen()->editBoxEditingDidEnd(edit);
    }
    // The shown button of that name, tapped as the touch ends.
    void press(const std::string& name) {
        // No time passes here, unlike in the registration tests' press(). Tests that watch the
        // countdown or a delayed clearing can press without shifting the clock.
        LoginLayer* layer = screen();
        ASSERT_NE(layer, nullptr);
        engine::Node* shown = accounttest::shownNamed(layer, name);
        ASSERT_NE(shown, nullptr) << name << " is not shown";
        layer->btnCallBcak(shown, Widget::TouchEventType::ENDED);
    }
    std::string lastToast() { return accounttest::lastToast(screen()); }
    // Replies handed to the main thread, then a frame.
    void answer() {
        settle();
        pumpUntil([] { return true; }, 0.05);
        step(2);
    }
    bool afterLoginShown() {
        engine::Scene* scene = runningScene();
        if (!scene) return false;
        for (engine::Node* child : scene->getChildren())
            if (dynamic_cast<LoginInfoVerificationLayer*>(child)) return true;
        return false;
    }
    // A secret standing on its own in a log line (digits inside a longer number, a time for
    // instance, are not it). The user record's dumps are left out: their stage ids are short
    // numbers of their own that a random code can match.
    void expectNoSecretLogged(const std::vector<std::string>& secrets) {
        // The cast is needed because isalnum is undefined for negative values, and the bytes of
        // Chinese text in the log are negative where char is signed.
        auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
        for (const std::string& line : logLines()) {
            if (line.find("\"gameInfoDic\"") != std::string::npos) continue;
            for (const std::string& secret : secrets)
                for (std::size_t at = line.find(secret); at != std::string::npos; at = line.find(secret, at + 1)) {
                    // With the secret "123456", the line "code=123456" fails the test, while
                    // "1612345678" passes because the match has digits on both sides. The search
                    // goes on one byte after each match, so a later match standing on its own in
                    // the same line is still found.
                    bool before = at > 0 && word(line[at - 1]);
                    bool after = at + secret.size() < line.size() && word(line[at + secret.size()]);
                    EXPECT_TRUE(before || after) << "\"" << secret << "\" in: " << line;
                }
        }
    }

    // Suspend, video and close date, in this order, as they were before the test.
    std::vector<std::string> savedDates;
};

// One stored state at the start of the app, and whether the login screen should hand over without
// showing its form. An empty refreshToken means that no sign-in is stored.
struct AutoLoginRow {
    const char* name;
    bool autoLogin;
    const char* refreshToken;
    const char* userFile;  // null: no file
    bool handsOver;
};

class AutoLoginDecision : public LoginLayerTest, public ::testing::WithParamInterface<AutoLoginRow> {};

TEST_P(AutoLoginDecision, FollowsTheTickTheStoredTokenAndTheUserFile) {
    const AutoLoginRow& row = GetParam();
    // The whole stored state must be in place before open(), because the screen decides while it
    // is being built.
    engine::UserDefault::getInstance()->setBoolForKey("autoLogin", row.autoLogin);
    Global::saveString(row.refreshToken, "refresh_token");
    Global::saveString("10001", "userid");
    if (row.userFile) testsupport::writeFile(infoFile("10001"), row.userFile);
    // The decision is asked for on its own first, before building the form can wipe the token it
    // depends on.
    EXPECT_EQ(LoginLayer::autoLoginReady(), row.handsOver);
    LoginLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLoginPanel() == nullptr, row.handsOver) << "the form is built unless it hands over";
    if (row.handsOver) {
        EXPECT_EQ(Global::loadString("refresh_token", ""), row.refreshToken) << "the tokens stay untouched";
        // The handover is put off for a moment after the screen opens; 0.15 s is enough to pass
        // it, and one more frame brings the new scene up.
        advance(0.15);
        step();
        EXPECT_TRUE(afterLoginShown());
    } else {
        EXPECT_EQ(Global::loadString("refresh_token", "x"), "") << "building the form signs out";
        // This holds for the TickCleared row too: building the form stores the tick as set again.
        // The default false makes sure that a value was really stored.
        EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("autoLogin", false));
        EXPECT_EQ(layer->getLoginMode(), 0) << "the form opens in the SMS-code mode";
    }
}

// The first row has everything; each other row spoils exactly one of its parts. The last four
// cover the user file: absent, empty, valid JSON that is not an object, and JSON cut off in the
// middle.
INSTANTIATE_TEST_SUITE_P(
    Rows, AutoLoginDecision,
    ::testing::Values(AutoLoginRow{"AllThere", true, "r-token", R"({"user":{}})", true},
                      AutoLoginRow{"TickCleared", false, "r-token", R"({"user":{}})", false},
                      AutoLoginRow{"NoToken", true, "", R"({"user":{}})", false},
                      AutoLoginRow{"NoFile", true, "r-token", nullptr, false},
                      AutoLoginRow{"EmptyFile", true, "r-token", "", false},
                      AutoLoginRow{"ArrayFile", true, "r-token", "[1,2]", false},
                      AutoLoginRow{"BrokenFile", true, "r-token", "{\"user\":", false}),
    [](const ::testing::TestParamInfo<AutoLoginRow>& info) { return std::string(info.param.name); });

// One text for one box and the three answers of checkBoxValue: whether it passes, which message it
// gives, and whether the box is to be emptied.
struct BoxRuleRow {
    const char* box;
    std::string text;
    bool passes;
    const char* message;
    bool clears;
};

// Lengths are in bytes of UTF-8. Two Han characters are 6 bytes and pass as a password, while nine
// are 27 bytes and exceed the limit of 24 although they are just nine characters. An SMS code
// needs 6 bytes and a captcha 4; account and mobile number are merely checked for being empty, and
// an unknown box name passes.
TEST(LoginBoxRules, LengthsCountBytesAndEachBoxHasItsMessages) {
    const std::string han = "密";  // three bytes
    const BoxRuleRow rows[] = {
        {"username", "", false, "账号信息不能为空哦！", false},
        {"username", "a", true, "", false},
        {"password", "", false, "密码不能为空哦！", true},
        {"password", "12345", false, "密码格式不正确，请重新输入!", true},
        {"password", "123456", true, "", false},
        {"password", han + han, true, "", false},
        {"password", std::string(24, 'x'), true, "", false},
        {"password", std::string(25, 'x'), false, "密码格式不正确，请重新输入!", true},
        {"password", han + han + han + han + han + han + han + han + han, false, "密码格式不正确，请重新输入!", true},
        {"mobileNumberMessage", "", false, "手机号不能为空哦！", false},
        {"mobileNumberMessage", "1", true, "", false},
        {"messageCodeMessage", "", false, "短信验证码不能为空哦！", true},
        {"messageCodeMessage", "12345", false, "短信验证码格式不正确，请重新输入!", true},
        {"messageCodeMessage", "123456", true, "", false},
        {"messageCodeMessage", han + han, true, "", false},
        {"imageCodeMessage", "", false, "图片验证码不能为空哦！", true},
        {"imageCodeMessage", "123", false, "图片验证码格式不正确，请重新输入!", true},
        {"imageCodeMessage", "12345", false, "图片验证码格式不正确，请重新输入!", true},
        {"imageCodeMessage", "1234", true, "", false},
        {"somethingElse", "", true, "", false},
    };
    for (const BoxRuleRow& row : rows) {
        // Both outputs start fresh for each row, so a passing row shows that the message and the
        // clear flag end up unset, with nothing carried over from the row before.
        std::string message;
        bool clears = false;
        EXPECT_EQ(LoginLayer::checkBoxValue(row.box, row.text, message, clears), row.passes) << row.box << " " << row.text;
        EXPECT_EQ(message, row.message) << row.box << " " << row.text;
        EXPECT_EQ(clears, row.clears) << row.box << " " << row.text;
    }
}

TEST_F(LoginLayerTest, AShortPasswordIsEmptiedAtOnceAndInTheBoxASecondLater) {
    open();
    // Despite its name, this button leads from the SMS-code form, in which the screen opens, to
    // the password form.
    press("messageLoginButton");
    step();
    type("username", "demo");
    type("password", "12345");
    EXPECT_EQ(lastToast(), "密码格式不正确，请重新输入!");
    auto* box = dynamic_cast<EditBox*>(node("password"));
    // The rejected text is still visible here; it goes at the one-second mark, which the 1.05 s
    // below just passes. The press after that shows that the login works with an empty password,
    // not with the five characters typed.
    EXPECT_EQ(box->getText(), "12345");
    advance(1.05);
    EXPECT_EQ(box->getText(), "");
    press("loginBut");
    EXPECT_EQ(lastToast(), "密码不能为空哦！") << "the field was emptied at once";
}

// Nothing is typed, so the account field is still unset when the button is pressed. The login must
// stop on the device, which the empty list of token requests shows.
TEST_F(LoginLayerTest, AnAccountNeverConfirmedIsEmptyOnLogin) {
    open();
    press("messageLoginButton");
    step();
    press("loginBut");
    EXPECT_EQ(lastToast(), "账号信息不能为空哦！");
    EXPECT_TRUE(dev().requestsTo("/oauth/token").empty());
}

TEST_F(LoginLayerTest, APasswordLoginStoresTheTokensAndOpensTheAfterLoginScreen) {
    Global::uploadLog = true;
    open();
    press("messageLoginButton");
    step();
    EXPECT_EQ(screen()->getLoginMode(), 1);
    EXPECT_TRUE(node("username")->isVisible());
    EXPECT_FALSE(node("mobileNumberMessage")->isVisible());
    type("username", "demo");
    type("password", "demo1234");
    press("loginBut");
    // The sign-in takes several replies that arrive from other threads, so the test waits for the
    // log line that ends it instead of for a fixed number of frames.
    ASSERT_TRUE(pumpUntil([this] { return logContains("login: signed in; on to the after-login screen"); }));
    step();
    EXPECT_TRUE(afterLoginShown());
    EXPECT_FALSE(Global::loadString("refresh_token", "").empty());
    EXPECT_EQ(Global::loadString("userid", ""), "10001");
    EXPECT_EQ(Global::loadString("nickname", ""), "小明");
    // The default -1 differs from the expected 0, so the check shows that the count of wrong
    // inputs was stored as zero and is not just missing.
    EXPECT_EQ(Global::loadInt("inputWrongNumberStore", -1), 0);
    EXPECT_EQ(Global::loadInt("localCount", 0), 1);
    expectNoSecretLogged({"demo1234"});
}

TEST_F(LoginLayerTest, TheTickIsStoredAtOnceAndTheLoginDoesNotDependOnIt) {
    open();
    press("messageLoginButton");
    step();
    // The form opens with the tick set, so the first press clears it and the second sets it again.
    press("agreeBut");
    step();
    // The default is the opposite of the expected value, here and in the second check. A key that
    // was never written would therefore fail the test instead of passing by accident.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("autoLogin", true));
    EXPECT_FALSE(node("agreeSignal")->isVisible());
    press("agreeBut");
    step();
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("autoLogin", false));
    EXPECT_TRUE(node("agreeSignal")->isVisible());
}

TEST_F(LoginLayerTest, ANonJsonTokenReplyIsRecordedAndTheScreenStays) {
    open();
    press("messageLoginButton");
    step();
    type("username", "demo");
    type("password", "demo1234");
    // Armed after the typing and right before the press, so the password login's token request is
    // the one that receives the garbled reply.
    dev().garbleNext("/oauth/token");
    press("loginBut");
    answer();
    answer();
    EXPECT_FALSE(afterLoginShown());
    EXPECT_TRUE(logContains("Parsing to document faileure, 返回为非json格式"));
}

// A cut token reply that holds both tokens is told by its length, status and key names only,
// in the log and in the posted statistic, for the password and the SMS-code login.
TEST_F(LoginLayerTest, ACutTokenReplyIsNeverLoggedOrPostedWhole) {
    // Two made-up values that appear nowhere else, so finding one in a log line or a request body
    // can only mean that the reply was copied there.
    const std::string accessToken = "AT9f3c2e7a1b";
    const std::string refreshToken = "RT4d8b6a0c5e";
    // The text stops inside the value of "sub". Both tokens are complete, yet the body as a whole
    // is not valid JSON, and the name "sub" is still among the keys that can be told.
    const std::string cut = R"({"access_token":")" + accessToken + R"(","refresh_token":")" + refreshToken +
                            R"(","sub":"100)";
    Global::uploadLog = true;
    for (bool byPassword : {true, false}) {
        SCOPED_TRACE(byPassword ? "by password" : "by SMS code");
        // Both rounds expect the same lines. Without clearing the log, the lines of the password
        // round would satisfy the wait and the checks of the SMS-code round.
        clearLog();
        open();
        if (!byPassword) {
            type("mobileNumberMessage", "13800000000");
            press("getMesButMessage");
            answer();
            type("messageCodeMessage", dev().smsCode("13800000000"));
        } else {
            press("messageLoginButton");
            step();
            type("username", "demo");
            type("password", "demo1234");
        }
        devserver::ReplyScript reply;
        reply.body = cut;
        dev().script("POST", "/oauth/token", reply);
        // Drops the requests made up to here, the SMS code request among them, so the search below
        // sees just what this login sends.
        dev().clearRequests();
        press(byPassword ? "loginBut" : "loginButMessage");
        // Waits until the reply has been judged; the settle() after it lets the statistic reach
        // the back end before the requests are searched.
        ASSERT_TRUE(pumpUntil([this] { return logContains("login: the token reply is unusable"); }));
        settle();
        EXPECT_FALSE(afterLoginShown());
        // The one description allowed to leave the device: length, status and key names. The log
        // and the posted statistic are both compared with this same text.
        const std::string told = std::to_string(cut.size()) + " bytes, status 200, keys access_token refresh_token sub";
        EXPECT_TRUE(logContains(told));
        for (const std::string& line : logLines()) {
            EXPECT_EQ(line.find(accessToken), std::string::npos) << line;
            EXPECT_EQ(line.find(refreshToken), std::string::npos) << line;
        }
        bool posted = false;
        for (const auto& request : dev().requests()) {
            EXPECT_EQ(request.body.find(accessToken), std::string::npos);
            EXPECT_EQ(request.body.find(refreshToken), std::string::npos);
            posted |= request.body.find(told) != std::string::npos;
        }
        EXPECT_TRUE(posted) << "the statistic tells the reply";
    }
}

// Token and SMS-code replies of about 130,000 nested "[" are refused as bodies that are not JSON.
TEST_F(LoginLayerTest, DeeplyNestedRepliesAreRefusedAndTheScreenStays) {
    // The brackets balance, so the body is well-formed and has to be refused for its depth alone,
    // far beyond the limit of 32 levels. A parser that calls itself once per level could run out
    // of stack on it.
    const std::string deep = std::string(130000, '[') + std::string(130000, ']');
    for (bool byPassword : {true, false}) {
        SCOPED_TRACE(byPassword ? "token reply of a password login" : "SMS code reply");
        clearLog();
        open();
        devserver::ReplyScript reply;
        reply.body = deep;
        if (byPassword) {
            press("messageLoginButton");
            step();
            type("username", "demo");
            type("password", "demo1234");
            dev().script("POST", "/oauth/token", reply);
            press("loginBut");
            ASSERT_TRUE(pumpUntil([this] { return logContains("login: the token reply is unusable"); }));
            EXPECT_TRUE(logContains("nests deeper than 32 levels"));
        } else {
            type("mobileNumberMessage", "13800000000");
            // Scripted before the press that asks for the code. This path reports the ordinary
            // message for a body that is not JSON, whereas the token reply is also logged with its
            // depth.
            dev().script("POST", "/api/v1.0/register/sendSMSCode", reply);
            press("getMesButMessage");
            answer();
            EXPECT_TRUE(logContains("Parsing to document faileure"));
        }
        EXPECT_FALSE(afterLoginShown());
    }
}

TEST_F(LoginLayerTest, TheSendButtonChecksTheNumberAndTheCountdownRunsSixtyOneSeconds) {
    open();
    // Ten and twelve digits, one on each side of the eleven that are accepted. Neither may start
    // the countdown, or the button would be hidden with no code on its way.
    for (const char* wrong : {"1380000000", "138000000000"}) {
        type("mobileNumberMessage", wrong);
        press("getMesButMessage");
        EXPECT_EQ(lastToast(), "手机号位数不对！") << wrong;
        EXPECT_FALSE(screen()->isCountdownRunning());
    }
    type("mobileNumberMessage", "abcdefghijk");  // any 11 bytes pass
    press("getMesButMessage");
    EXPECT_TRUE(screen()->isCountdownRunning());
    answer();
    auto* label = dynamic_cast<engine::Label*>(node(LoginLayer::kCountdownName));
    ASSERT_NE(label, nullptr);
    step();
    EXPECT_TRUE(label->isVisible());
    EXPECT_FALSE(node("getMesButMessage")->isVisible());
    EXPECT_TRUE(node("getMesButMessageGray")->isVisible());
    // Whole seconds after the tap: the label, as the ticks leave it.
    std::vector<std::string> seen;
    // After n seconds the label shows 61 - n: "60秒" after the first, "1秒" after the 60th and "0秒"
    // after the 61st, which is when the countdown stops. Each entry is therefore at index n - 1.
    for (int second = 1; second <= 61; ++second) {
        advance(1.0);
        seen.push_back(label->getString());
    }
    EXPECT_EQ(seen[0], "60秒");
    EXPECT_EQ(seen[1], "59秒");
    EXPECT_EQ(seen[59], "1秒");
    EXPECT_EQ(seen[60], "0秒");
    EXPECT_FALSE(screen()->isCountdownRunning());
    // The countdown has already ended, but the buttons are switched back in the next frame.
    step();
    EXPECT_TRUE(node("getMesButMessage")->isVisible());
    EXPECT_FALSE(Global::mySubActiveCodeMessage.empty()) << "the SMS session code of the reply";
}

TEST_F(LoginLayerTest, TheThirdWrongInputBringsTheCaptchaAndMovesTheBoxes) {
    open();
    // The number is filled in so that the empty code is what each press below stumbles over. Each
    // one counts as a wrong input without a login request being needed.
    type("mobileNumberMessage", "13800000000");
    for (int i = 0; i < 3; ++i) {
        press("loginButMessage");
        EXPECT_EQ(lastToast(), "验证码不能为空哦！");
    }
    // The count is stored, not just kept by the screen, so a later start with three or more wrong
    // inputs asks for the captcha straight away.
    EXPECT_EQ(Global::loadInt("inputWrongNumberStore", 0), 3);
    answer();
    step();
    ASSERT_NE(screen()->getCaptchaSprite(), nullptr) << "the captcha picture of the reply";
    EXPECT_EQ(screen()->getCaptchaSprite()->getName(), LoginLayer::kCaptchaName);
    EXPECT_TRUE(node("imageCodeMessage")->isVisible());
    // The boxes and the button move to make room for the captcha row. The expected positions are
    // written out here and have to follow any change to the layout.
    EXPECT_EQ(node("mobileNumberMessage")->getPosition(), engine::Vec2(740, 326));
    EXPECT_EQ(node("messageCodeMessage")->getPosition(), engine::Vec2(740, 125));
    EXPECT_EQ(node("loginButMessage")->getPosition(), engine::Vec2(752, 54));
    EXPECT_FALSE(Global::mySubActiveCodeImage.empty());
}

TEST_F(LoginLayerTest, AnSmsLoginWithTheCaptchaChecksItFirstAndKeepsSecretsOutOfTheLog) {
    // Stored before open(), so the captcha is asked for as the form is built and the test does not
    // have to produce three wrong inputs first.
    Global::saveInt(3, "inputWrongNumberStore");
    Global::uploadLog = true;
    open();
    answer();
    ASSERT_NE(screen()->getCaptchaSprite(), nullptr);
    type("mobileNumberMessage", "13800000000");
    press("getMesButMessage");
    answer();
    std::string code = dev().smsCode("13800000000");
    ASSERT_EQ(code.size(), 6u);
    type("messageCodeMessage", code);
    // A wrong captcha first: counted, with a new picture.
    std::string right = dev().lastCaptchaText();
    std::string wrong = right == "0000" ? "1111" : "0000";
    type("imageCodeMessage", wrong);
    press("loginButMessage");
    answer();
    EXPECT_EQ(lastToast(), "图片验证码错误");
    EXPECT_EQ(Global::loadInt("inputWrongNumberStore", 0), 4);
    // The first answer() brought the verdict on the captcha, and this one brings the new picture
    // requested because of it. The text must then be read again, as the old one no longer belongs
    // to what is shown.
    answer();
    right = dev().lastCaptchaText();
    type("imageCodeMessage", right);
    press("loginButMessage");
    ASSERT_TRUE(pumpUntil([this] { return logContains("login: signed in; on to the after-login screen"); }));
    step();
    EXPECT_TRUE(afterLoginShown());
    EXPECT_EQ(Global::loadString("userid", ""), "10001");
    EXPECT_EQ(Global::loadInt("inputWrongNumberStore", -1), 0);
    // One check per press of the login button: the refused captcha and the right one. The SMS
    // login itself goes on after the second.
    EXPECT_EQ(dev().requestsTo("/api/v1.0/captcha/validate").size(), 2u);
    expectNoSecretLogged({code, right, wrong});
}

// Sign-ins through the form, by password or by SMS code, each followed by the home screen.
class FormSignInTest : public LoginLayerTest {
protected:
    // The counting maker has to be installed after the base set-up, which puts in a plain one of
    // its own and would otherwise replace it.
    void setUpServices() override {
        LoginLayerTest::setUpServices();
        Global::homeSceneMaker = [this] {
            ++homes;
            return engine::Scene::create();
        };
    }
    // Signs in from a freshly opened form and returns once the home scene has been made. A failed
    // ASSERT in here ends just this helper, so callers also check the outcome of the sign-in.
    void signInThroughTheForm(bool byPassword) {
        open();
        if (byPassword) {
            press("messageLoginButton");
            step();
            type("username", "demo");
            type("password", "demo1234");
            press("loginBut");
        } else {
            type("mobileNumberMessage", "13800000000");
            press("getMesButMessage");
            answer();
            type("messageCodeMessage", dev().smsCode("13800000000"));
            press("loginButMessage");
        }
        // Frames are run inside the condition because the reply alone does not change the scene;
        // the after-login screen appears once the director has taken a step.
        ASSERT_TRUE(pumpUntil([this] {
            step();
            return afterLoginShown();
        }));
        ASSERT_TRUE(homeFollows());
    }
    // The after-login screen hands over to the home screen.
    bool homeFollows() {
        // Compares with the count at the call, so it can be used for several sign-ins in one test.
        // At most 100 rounds of 0.1 s are run, 10 s of the app's time, and the result is true only
        // if exactly one home scene was made.
        const int before = homes;
        for (int i = 0; i < 100 && homes == before; ++i) {
            settle();
            step();
            advance(0.1);
        }
        return homes == before + 1;
    }
    // Clears the access token in memory and the refresh token in storage, so the next open() shows
    // the form instead of handing over. The record and its unsent mark are left alone, which the
    // tests depend on.
    void dropTokens() {
        global()->setAccessToken("");
        Global::saveString("", "refresh_token");
    }
    // The number of home scenes made so far. Tests may set it back to 0 before a start they want
    // to judge alone.
    int homes = 0;
};

// A sign-out whose upload was answered 500 leaves the record marked unsent; the next sign-ins,
// by password and by SMS code in either order, bring the change made before it to the server.
class UnsentRecordSignIns : public FormSignInTest, public ::testing::WithParamInterface<std::vector<bool>> {};

// The device and the server hold different nicknames for one account. The unsent mark has to make
// the device's copy win at the sign-in; otherwise the download would replace the change with
// "server copy".
TEST_P(UnsentRecordSignIns, BringTheChangeMadeBeforeAFailedSignOutToTheServer) {
    signIn();
    dev().setRecord("10001", R"({"user":{"nickname":"server copy"},"gameInfoDic":{}})");
    setInfo({"user", "nickname"}, "changed before sign-out");
    manager()->saveDataForJson();
    // Armed after the change is saved and right before the upload, so the sign-out's upload is the
    // request that gets the 500.
    dev().failNext("/api/v1.0/record", 500);
    bool answered = false;
    global()->uploadRecordNow("sign-out", [&answered](bool) { answered = true; });
    ASSERT_TRUE(pumpUntil([&answered] { return answered; }));
    EXPECT_TRUE(Global::recordUnsent());
    dropTokens();
    // The second sign-in finds the mark cleared and must still end with the changed nickname,
    // which it can only do if the first one brought the change to the server.
    for (bool byPassword : GetParam()) {
        SCOPED_TRACE(byPassword ? "by password" : "by SMS code");
        signInThroughTheForm(byPassword);
        settle();
        EXPECT_FALSE(Global::recordUnsent());
        EXPECT_EQ(userdoc::text(userdoc::member(&info(), "user"), "nickname"), "changed before sign-out");
        dropTokens();
    }
    EXPECT_NE(dev().record("10001").value_or("").find("changed before sign-out"), std::string::npos);
}
// Both orders are run because the two logins take different paths up to the token. The first entry
// alone names the case, as it decides the second.
INSTANTIATE_TEST_SUITE_P(Orders, UnsentRecordSignIns,
                         ::testing::Values(std::vector<bool>{true, false}, std::vector<bool>{false, true}),
                         [](const auto& info) { return std::string(info.param[0] ? "passwordFirst" : "smsFirst"); });

// --- A failed token refresh never loses a stage ------------------------------------------------

// How the token refresh fails.
enum class Trigger {
    NoNetwork,     // nothing answers
    CutReply,      // the reply stops in its head
    BrokenTls,     // bytes that are no TLS record
    Timeout,       // longer than the client waits
    Unauthorized,  // 401 naming no refused grant
    ExpiredToken,  // 401 "invalid_token": the refresh token is refused
    InvalidGrant,  // 400 "invalid_grant": the refresh token is refused
    ServerError,   // 503
    NotJson,       // 200 with an HTML page
    EmptyObject,   // 200 with {}
};
// Where: at a stored sign-in (a start with the refresh token stored, no access token yet), or
// in a session after the record upload met a 401.
enum class Where { StoredSignIn, UploadRefused };

struct TriggerRow {
    const char* name;
    Trigger trigger;
    Where where;
    bool signsOut;  // only a refused refresh token signs out
};

class RefreshFailures : public FormSignInTest, public ::testing::WithParamInterface<TriggerRow> {
protected:
    // The two paths whose replies are scripted: the token refresh and the upload of the record.
    static constexpr const char* kToken = "/oauth/token";
    static constexpr const char* kRecord = "/api/v1.0/record";

    // The timeout belongs to the shared HTTP client, so the shortened value of the Timeout case
    // would otherwise reach the tests that follow.
    void tearDownServices() override {
        engine::HttpClient::getInstance()->setTransferTimeout(savedTimeout);
        FormSignInTest::tearDownServices();
    }

    // The stage the child won on the device: September, week 1, the first stage, two stars, 80.
    void winStage() {
        // Writes into the record in memory first, then updates the star count and saves the file.
        // The values are texts, not numbers, and have to use the document's own allocator because
        // they become part of it.
        rapidjson::Value& stage = info()["gameInfoDic"]["September"]["W1"]["GInf"][0];
        userdoc::setText(stage, "Star", "2", info().GetAllocator());
        userdoc::setText(stage, "GScore", "80", info().GetAllocator());
        manager()->updateStarCount();
        manager()->saveDataForJson();
    }
    // Turns the first stage of the week into a short text such as "2 stars, 80", so that memory,
    // file and server can be compared in the same form. A missing or empty list gives "<no
    // stage>", which makes a failed comparison readable instead of reading past the end of the
    // list.
    static std::string stageOf(const rapidjson::Value& record) {
        const rapidjson::Value* week = at(record, {"gameInfoDic", "September", "W1", "GInf"});
        if (!week || !week->IsArray() || week->Empty()) return "<no stage>";
        return userdoc::text(&(*week)[0], "Star") + " stars, " + userdoc::text(&(*week)[0], "GScore");
    }
    std::string serverStage() {
        rapidjson::Document server;
        // With no record on the server the text is empty, which counts as a parse error and gives
        // "<no record>".
        server.Parse(dev().record("10001").value_or("").c_str());
        return server.HasParseError() ? "<no record>" : stageOf(server);
    }
    // Memory and file are checked separately, since a stage could survive in one and be lost in
    // the other. The given text tells which moment of the test failed.
    void expectStageKept(const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(stageOf(info()), "2 stars, 80") << "the device's record in memory";
        EXPECT_EQ(stageOf(parsedFile(infoFile("10001"))), "2 stars, 80") << "the device's record file";
    }

    void arm(Trigger trigger) {
        devserver::ReplyScript reply;
        switch (trigger) {
            case Trigger::NoNetwork:
                // Where the upload has to meet its 401 first, the content host must stay
                // reachable, or the test would not get as far as a refresh. At a stored sign-in
                // that address can go as well, so that nothing answers at all. The case returns
                // early because a reply scripted on the dev server would not be reached.
                if (GetParam().where == Where::StoredSignIn) serviceHosts().content = kNowhere;
                serviceHosts().account = kNowhere;
                serviceHosts().log = kNowhere;
                return;
            case Trigger::CutReply:
                reply.drop = devserver::Drop::MidReply;
                break;
            case Trigger::BrokenTls:
                reply.drop = devserver::Drop::BrokenTls;
                break;
            case Trigger::Timeout:
                // The client gives up after 300 ms while the reply is held back for 1500 ms, which
                // leaves a wide margin between the two on a slow machine.
                engine::HttpClient::getInstance()->setTransferTimeout(std::chrono::milliseconds(300));
                reply.delayMs = 1500;
                break;
            case Trigger::Unauthorized:
                // The body names no refused grant, so this 401 must not sign the user out. The
                // next two cases name one and must.
                reply.status = 401;
                break;
            case Trigger::ExpiredToken:
                reply.status = 401;
                reply.body = R"x({"error":"invalid_token","error_description":"Invalid refresh token (expired)"})x";
                break;
            case Trigger::InvalidGrant:
                reply.status = 400;
                reply.body = R"({"error":"invalid_grant","error_description":"Invalid refresh token"})";
                break;
            case Trigger::ServerError:
                reply.status = 503;
                break;
            case Trigger::NotJson:
                // The status stays the default, success; the text inside the page merely mentions
                // 502. The refresh has to fail on the body, not on the status.
                reply.body = "<html><body>502 Bad Gateway</body></html>";
                reply.contentType = "text/html";
                break;
            case Trigger::EmptyObject:
                reply.body = "{}";
                break;
        }
        // A request that met a broken connection it had reused is tried once more by the client.
        dev().script("POST", kToken, reply, 2);
    }
    // Puts back the hosts and the timeout, then waits for what is still under way before the
    // scripts are dropped. A script is set for two requests and may have been used once, so
    // without the clearing the next sign-in's token request could receive the failure.
    void disarm() {
        std::string host = "127.0.0.1:" + std::to_string(dev().apiPort());
        serviceHosts().account = serviceHosts().content = serviceHosts().log = host;
        engine::HttpClient::getInstance()->setTransferTimeout(savedTimeout);
        settle();
        dev().clearScripts();
    }
    // The login form is up and says why.
    bool loginFormSaysWhy() {
        // All parts must hold: the login layer is running, its form has been built, and the notice
        // carries the text for an expired sign-in. A form without the notice does not count.
        LoginLayer* form = screen();
        engine::Node* notice = testsupport::findByName(runningScene(), kSignOutNoticeName);
        auto* label = dynamic_cast<engine::Label*>(notice);
        return form && form->getLoginPanel() && label && label->getString() == TokenRefresh::kSignInExpiredText;
    }

    // Read as the fixture is constructed, before arm() can shorten it. Both disarm() and the
    // tear-down go back to this value.
    std::chrono::milliseconds savedTimeout = engine::HttpClient::getInstance()->getTransferTimeout();
};

TEST_P(RefreshFailures, LeaveTheStageWonBeforeInTheDevicesRecordAndTheServersAfterTheNextSignIns) {
    const TriggerRow& row = GetParam();
    // The route a sign-out takes to the login screen; the cases with a refused refresh token need
    // it to bring up the form.
    Global::loginSceneMaker = [] { return LoginLayer::createScene(); };
    signIn();
    manager()->saveDataForJson();
    // The server receives the file as saved before the stage is won, so its first stage reads "0
    // stars, 0" until an upload succeeds.
    dev().setRecord("10001", testsupport::readFile(infoFile("10001")));  // the server's copy: before the stage
    winStage();
    // A precondition: without the mark the later sign-ins would have no reason to send the
    // device's record, and the test would prove nothing.
    ASSERT_TRUE(Global::recordUnsent());

    if (row.where == Where::StoredSignIn) {
        // The app stops; its next start finds the stored sign-in (the access token was in memory).
        settle();
        // Drops what was held in memory, the access token included, so the next start has to rely
        // on the stored refresh token and the record file.
        Global::destroyInstance();
        restartStore();
        arm(row.trigger);
        homes = 0;
        open();
        advance(0.15);
        // Ends on whichever comes first, the home scene or the form with its notice, and after 100
        // rounds at the latest. The checks below then decide whether it was the right one of the
        // two.
        for (int i = 0; i < 100 && homes == 0 && !loginFormSaysWhy(); ++i) {
            settle();
            step();
            advance(0.1);
        }
        EXPECT_EQ(homes, row.signsOut ? 0 : 1) << "the child plays on the device's record";
    } else {
        runEmptyScene();
        // One 401 on the upload is what sets off the refresh, and arm() decides how that refresh
        // fails.
        dev().failNext(kRecord, 401);
        arm(row.trigger);
        global()->saveDataForServer(0);
        // A refresh timed out by the client comes within seconds; a machine loaded by a sanitizer
        // build and parallel tests has been seen to need more than the default 20.
        ASSERT_TRUE(pumpUntil([&] {
            // The log line shows that the refresh was sent, and inFlight() that it has ended.
            // Checking inFlight() alone would also be true before it began.
            step();
            return logContains("token refresh sent (tokenRefresh)") && !TokenRefresh::inFlight();
        }, 60.0));
        settle();
        step(2);
    }
    EXPECT_FALSE(logContains("token refresh done")) << "the refresh failed";
    EXPECT_EQ(loginFormSaysWhy(), row.signsOut);
    // Signing out goes hand in hand with an emptied token: a failure that says nothing about the
    // token has to leave it stored, so that a later start can try it again.
    EXPECT_EQ(Global::loadString("refresh_token", "").empty(), row.signsOut) << "the stored sign-in is kept";
    expectStageKept("after the failure");
    EXPECT_TRUE(Global::recordUnsent());
    EXPECT_EQ(serverStage(), "0 stars, 0") << "the server has not had it yet";

    // From here on the back end works normally. The stage must arrive with the first sign-in and
    // still be there after the second, which would expose a download that overwrites the device's
    // record.
    disarm();
    for (bool byPassword : {true, false}) {
        SCOPED_TRACE(byPassword ? "then a sign-in by password" : "then one by SMS code");
        dropTokens();
        signInThroughTheForm(byPassword);
        settle();
        expectStageKept("after the sign-in");
        EXPECT_EQ(serverStage(), "2 stars, 80");
        EXPECT_FALSE(Global::recordUnsent());
    }
}

// Crosses the ten ways to fail with the two places, which gives 20 rows. Whether the user is
// signed out depends on the kind of failure alone, so it is listed once per trigger.
std::vector<TriggerRow> triggerRows() {
    const struct {
        const char* name;
        Trigger trigger;
        bool signsOut;
    } triggers[] = {
        {"NoNetwork", Trigger::NoNetwork, false},       {"CutReply", Trigger::CutReply, false},
        {"BrokenTls", Trigger::BrokenTls, false},       {"Timeout", Trigger::Timeout, false},
        {"Unauthorized", Trigger::Unauthorized, false}, {"ExpiredToken", Trigger::ExpiredToken, true},
        {"InvalidGrant", Trigger::InvalidGrant, true},  {"ServerError", Trigger::ServerError, false},
        {"NotJson", Trigger::NotJson, false},           {"EmptyObject", Trigger::EmptyObject, false},
    };
    std::vector<TriggerRow> rows;
    for (Where where : {Where::StoredSignIn, Where::UploadRefused})
        for (const auto& t : triggers) rows.push_back({t.name, t.trigger, where, t.signsOut});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Triggers, RefreshFailures, ::testing::ValuesIn(triggerRows()),
                         [](const ::testing::TestParamInfo<TriggerRow>& info) {
                             // The place goes in front of the trigger's name because each name
                             // occurs twice, and googletest requires unique names, for example
                             // AtAStoredSignIn_Timeout and AfterAnUploads401_Timeout.
                             return std::string(info.param.where == Where::StoredSignIn ? "AtAStoredSignIn_"
                                                                                         : "AfterAnUploads401_") +
                                    info.param.name;
                         });

// Offline play: a start with no back end, a stage won, a start with the back end: the server has it.
TEST_F(FormSignInTest, AStageWonWithoutTheBackEndReachesItAtTheNextStartWithIt) {
    signIn();
    manager()->saveDataForJson();
    dev().setRecord("10001", testsupport::readFile(infoFile("10001")));
    // Kept while it is still the dev server's address; all three hosts are overwritten below and
    // set back to this one for the last start.
    const std::string host = serviceHosts().content;
    settle();
    // Everything under way is settled first, then the instance is dropped and the store restarted,
    // which stands for closing the app and starting it again.
    Global::destroyInstance();
    restartStore();

    serviceHosts().account = serviceHosts().content = serviceHosts().log = kNowhere;
    open();
    ASSERT_TRUE(homeFollows()) << "the start goes on with the device's record";
    rapidjson::Value& stage = info()["gameInfoDic"]["September"]["W1"]["GInf"][0];
    userdoc::setText(stage, "Star", "2", info().GetAllocator());
    userdoc::setText(stage, "GScore", "80", info().GetAllocator());
    manager()->updateStarCount();
    manager()->saveDataForJson();
    // This upload has nowhere to go. The record must stay marked as unsent, because that mark is
    // what the next start acts on.
    global()->saveDataForServer(0);
    settle();
    pumpUntil([] { return true; }, 0.05);
    EXPECT_TRUE(Global::recordUnsent());

    settle();
    Global::destroyInstance();
    restartStore();
    // The hosts are put back before the screen opens. No further change is made to the record, so
    // the start itself has to deliver the stage.
    serviceHosts().account = serviceHosts().content = serviceHosts().log = host;
    open();
    ASSERT_TRUE(homeFollows());
    settle();
    rapidjson::Document server;
    server.Parse(dev().record("10001").value_or("").c_str());
    ASSERT_TRUE(server.IsObject());
    const rapidjson::Value* first = at(server, {"gameInfoDic", "September", "W1", "GInf"});
    // Checked before the first element is read, because indexing an empty array is not allowed.
    ASSERT_TRUE(first && first->IsArray() && !first->Empty());
    EXPECT_EQ(userdoc::text(&(*first)[0], "Star"), "2");
    EXPECT_EQ(userdoc::text(&(*first)[0], "GScore"), "80");
    EXPECT_FALSE(Global::recordUnsent());
}

TEST_F(LoginLayerTest, ARefusedSmsLoginCountsAWrongInput) {
    open();
    type("mobileNumberMessage", "13800000000");
    // No code was requested for this number. The text has the right length, so it passes the check
    // on the device and is refused by the server, which has to count as a wrong input too.
    type("messageCodeMessage", "999999");
    press("loginButMessage");
    answer();
    EXPECT_EQ(lastToast(), "手机号或验证码不正确");
    EXPECT_EQ(Global::loadInt("inputWrongNumberStore", 0), 1);
    EXPECT_FALSE(afterLoginShown());
}

TEST_F(LoginLayerTest, ACaptchaReplyWithoutASessionHeaderKeepsTheCode) {
    Global::mySubActiveCodeImage = "kept";
    // Three stored wrong inputs make the screen ask for a captcha as it opens. The scripted reply
    // must therefore be in place before open().
    Global::saveInt(3, "inputWrongNumberStore");
    devserver::ReplyScript reply;
    reply.body = "not a picture";
    dev().script("GET", "/api/v1.0/captcha/get", reply);
    open();
    answer();
    EXPECT_EQ(Global::mySubActiveCodeImage, "kept");
    EXPECT_EQ(screen()->getCaptchaSprite(), nullptr) << "bytes that are no picture leave none";
}

// Both replies are held back by 200 ms so that they come in after the scene has been replaced. A
// callback that still held the layer would then work on a destroyed object.
TEST_F(LoginLayerTest, RepliesArrivingAfterTheScreenIsGoneReachNobody) {
    Global::saveInt(3, "inputWrongNumberStore");
    open();
    type("mobileNumberMessage", "13800000000");
    dev().delayNext("/api/v1.0/register/sendSMSCode", 200);
    dev().delayNext("/api/v1.0/captcha/get", 200);
    press("getMesButMessage");
    type("messageCodeMessage", "123456");
    press("loginButMessage");  // the captcha box is shown but empty: a wrong input and a new picture
    runEmptyScene();
    step(2);
    EXPECT_EQ(screen(), nullptr);
    answer();
    step();
    EXPECT_FALSE(afterLoginShown()) << "no reply acts for a screen that is gone";
}

TEST_F(LoginLayerTest, TheCoverIsMadeOnceAndHiddenOnReturn) {
    open();
    // The second round shows that the cover is used again: it is hidden on return, not removed,
    // and the count at the end must still be one.
    for (int round = 0; round < 2; ++round) {
        engine::NotificationCenter::getInstance()->postNotification("applicationDidEnterBackground");
        ASSERT_NE(node(LoginLayer::kCoverName), nullptr);
        EXPECT_TRUE(node(LoginLayer::kCoverName)->isVisible());
        engine::NotificationCenter::getInstance()->postNotification("applicationWillEnterForeground");
        EXPECT_FALSE(node(LoginLayer::kCoverName)->isVisible());
    }
    std::size_t covers = 0;
    for (engine::Node* child : screen()->getChildren()) covers += child->getName() == LoginLayer::kCoverName;
    EXPECT_EQ(covers, 1u);
}

// --- Promotion window and service-end alert ------------------------------------------------

// The harness's clock stands on 2021-09-06; the switches are set around that day.
constexpr const char* kToday = "20210906";

// The two date switches, whether the promotion buttons are expected, and the picture the window
// must ask for.
struct PromoRow {
    const char* name;
    const char* suspend;
    const char* video;
    bool promotion;
    const char* window;
};

// A switch counts from its own day on: with today as the suspend date the promotion window
// appears, and with today as the video date its newer picture is used. Before both, the window
// comes without the two promotion buttons but can still be closed.
TEST_F(LoginLayerTest, ThePromotionWindowFollowsTheDateSwitchesOnceADay) {
    const PromoRow rows[] = {
        {"BeforeSuspend", "20210907", "20210908", false, "UILayer/ToKELO/suspend_bg.png"},
        {"BetweenTheTwo", kToday, "20210907", true, "UILayer/ToKELO/kelo_bg.png"},
        {"FromVideo", "20210905", kToday, true, "UILayer/ToKELO/kelo_bg_new.png"},
    };
    for (const PromoRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(Global::getSystemTimeYearMonthDay(), kToday);
        Global::suspend4MonthTime = row.suspend;
        Global::videoToPemaruTime = row.video;
        // The day's stamp is cleared so that the window may appear again; otherwise the first row
        // would use up the day for the other two.
        Global::saveInt(0, "everyDayOpen2");
        dev().clearRequests();
        open();
        engine::Node* window = screen()->getPromoWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(testsupport::findByName(window, "keloToApp") != nullptr, row.promotion);
        EXPECT_EQ(testsupport::findByName(window, "keloToInformation") != nullptr, row.promotion);
        EXPECT_NE(testsupport::findByName(window, "keloClose"), nullptr);
        EXPECT_TRUE(logContains(std::string(row.window))) << "the window picture is asked for";
        EXPECT_EQ(Global::loadInt("everyDayOpen2", 0), static_cast<int>(Global::getCurrentTimeDaySecond()));
        // A return to the foreground the same day shows nothing new.
        engine::Node* before = window;
        engine::NotificationCenter::getInstance()->postNotification("applicationWillEnterForeground");
        EXPECT_EQ(screen()->getPromoWindow(), before);
        settle();
        std::size_t popUps = 0;
        for (const auto& request : dev().requestsTo("/api/v1.0/any/data"))
            popUps += request.body.find("popUpWindow") != std::string::npos;
        EXPECT_EQ(popUps, 1u);
        // The picture of each row is looked for in the log, so the lines of the finished row must
        // be gone before the next one.
        clearLog();
    }
}

TEST_F(LoginLayerTest, FromTheCloseDateTheAlertSwitchesTheControlsOffOnce) {
    // The close date is today, which shows that the service counts as ended on that very day and
    // not from the day after.
    Global::closeAppTime = kToday;
    open();
    LoginLayer* layer = screen();
    EXPECT_TRUE(layer->isAlertShown());
    EXPECT_EQ(layer->getPromoWindow(), nullptr) << "no window, no record";
    // The list covers boxes and buttons of both forms, the hidden one included, as controls that
    // stayed active there would still take input under the alert.
    for (const char* name : {"username", "password", "mobileNumberMessage", "messageCodeMessage", "loginButMessage",
                             "getMesButMessage", "loginBut", "registerBut"}) {
        auto* widget = dynamic_cast<Widget*>(node(name));
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_FALSE(widget->isTouchEnabled()) << name;
    }
    engine::NotificationCenter::getInstance()->postNotification("applicationWillEnterForeground");
    engine::NotificationCenter::getInstance()->postNotification("applicationWillEnterForeground");
    std::size_t alerts = 0;
    for (engine::Node* child : layer->getChildren()) alerts += child->getName() == "keloAlert";
    EXPECT_EQ(alerts, 1u) << "a foreground while it shows stacks no second overlay";
    settle();
    // On a closed service no window is opened, so no pop-up statistic may be sent either. The
    // settle() before gives a wrongly sent one the time to arrive.
    EXPECT_TRUE(dev().requestsTo("/api/v1.0/any/data").empty());
}

}  // namespace

#endif
