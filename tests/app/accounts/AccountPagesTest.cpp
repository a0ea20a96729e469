// The registration and password reset screens against the dev back end: their page flows, the
// checks before each request, a failure at each request, and the way back to the login screen.
#include <gtest/gtest.h>

#ifdef KIDS_HAVE_DEVSERVER

#include <string>

#include "../UserDocTestSupport.h"
#include "AccountScreenSupport.h"
#include "UILayer/LoginLayer.h"
#include "UILayer/PasswordLayer.h"
#include "UILayer/RegisterLayer.h"
#include "Utilities/HttpClientLayer.h"
#include "Utilities/TipsShow.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/ui/EditBox.h"

namespace {

using namespace userdoctest;
using engine::ui::EditBox;
using engine::ui::Widget;

// The number used as a free one: the check on it leaves isPhoneTaken() false. The tests use
// 13800000000 for the opposite case, a number that already has an account.
constexpr const char* kNewMobile = "13912345678";

// One fixture for several screens. A Screen type must offer createScene(), btnCallBcak() and
// editBoxEditingDidEnd(), since the helpers drive the screen through these calls instead of
// through real touches and keys. Box and button names are plain strings, so a renamed node shows
// up as a failed assertion in type() or press().
template <class Screen>
class AccountPagesTest : public ServiceTest {
protected:
    // The close date is moved far ahead because the login screen, which several tests return to,
    // switches its controls off from that date on. It is set after the base set-up and before a
    // screen is opened.
    void setUpServices() override {
        ServiceTest::setUpServices();
        Global::closeAppTime = "29991231";
        runEmptyScene();
    }
    void tearDownServices() override {
        // The date is a static that outlives the test, so the value has to be put back for
        // whichever test runs next in this process.
        Global::closeAppTime = "20211231";
        ServiceTest::tearDownServices();
    }

    // The screen with its later pages built and its first captcha answered.
    void open() {
        engine::Director::getInstance()->replaceScene(Screen::createScene());
        step(2);
        // 1.05 s carries the clock just past the one-second mark at which the later pages are
        // built and the captcha is requested. Without it shown() would not find the nodes of those
        // pages, and answer() would have no captcha reply to deliver.
        advance(1.05);
        answer();
    }
    // Looked up again on each call, because a scene change destroys the layer and a kept pointer
    // would dangle. The result is null while another scene is running.
    Screen* screen() {
        engine::Scene* scene = runningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<Screen*>(child)) return layer;
        return nullptr;
    }
    bool loginShown() {
        engine::Scene* scene = runningScene();
        if (!scene) return false;
        for (engine::Node* child : scene->getChildren())
            if (dynamic_cast<LoginLayer*>(child)) return true;
        return false;
    }
    // The shown node of that name on the screen.
    engine::Node* shown(const std::string& name) { return accounttest::shownNamed(screen(), name); }
    // The number box starts a request (the number check): it waits out the guard too.
    void type(const std::string& box, const std::string& text) {
        // A failed ASSERT in this helper leaves only the helper, not the calling test; the test
        // goes on and is reported as failed. Setting the text alone does not run the screen's
        // checks, so the end of editing is signalled by hand.
        if (box == "phone") waitOutGuard();
        auto* edit = dynamic_cast<EditBox*>(shown(box));
        ASSERT_NE(edit, nullptr) << box;
        edit->setText(text);
        screen()->editBoxEditingDidEnd(edit);
    }
    // The request layer drops a start within 500 ms of the previous one.
    void waitOutGuard() { advance(0.55); }
    // Finds the button among the shown nodes only, as pages may hold hidden ones. Each press moves
    // the clock by 0.55 s, which matters to a test that watches a timer.
    void press(const std::string& name) {
        waitOutGuard();
        engine::Node* button = shown(name);
        ASSERT_NE(button, nullptr) << name << " is not shown";
        screen()->btnCallBcak(button, Widget::TouchEventType::ENDED);
    }
    // Lets the work under way finish, passes the replies to the main thread and runs two frames.
    // The condition given to pumpUntil holds from the start, so it does not wait for a particular
    // reply; a caller that needs one must check its effect afterwards.
    void answer() {
        settle();
        pumpUntil([] { return true; }, 0.05);
        step(2);
    }
    std::string lastToast() { return accounttest::lastToast(screen()); }
    // The refused request's error frame confirmed, and the new captcha after the guard.
    void confirmRefusal() {
        // The frame has to be confirmed before the screen handles the refusal. The first answer()
        // lets that handling run; the 0.65 s then exceeds the request layer's 500 ms guard, so the
        // captcha request can start, and the second answer() delivers its picture.
        ASSERT_NE(shown(HttpClientLayer::kSureName), nullptr);
        tapWidget(HttpClientLayer::kSureName);
        answer();
        advance(0.65);
        answer();
    }
};

using RegisterTest = AccountPagesTest<RegisterLayer>;
using ResetTest = AccountPagesTest<PasswordLayer>;

// Both screens say so when the captcha request fails, once its error frame is confirmed.
using AccountScreens = ::testing::Types<RegisterLayer, PasswordLayer>;
// Runs the test below once per screen. Inside a typed test the fixture is a dependent base class,
// so its helpers have to be reached through this->.
TYPED_TEST_SUITE(AccountPagesTest, AccountScreens);
TYPED_TEST(AccountPagesTest, AFailedCaptchaRequestSaysSo) {
    // The failure is armed before open(), because open() itself runs the clock past the captcha
    // request.
    this->dev().failNext("/api/v1.0/captcha", 500);
    this->open();
    ASSERT_NE(this->shown(HttpClientLayer::kSureName), nullptr);
    this->tapWidget(HttpClientLayer::kSureName);
    this->answer();
    EXPECT_EQ(this->lastToast(), "验证码获取不成功！");
    EXPECT_EQ(this->screen()->getCaptchaSprite(), nullptr);
}

TEST_F(RegisterTest, TheLaterPagesAndTheCaptchaComeOneSecondAfterOpening) {
    // Built by hand instead of with open(), which would already run past the second this test
    // looks into.
    engine::Director::getInstance()->replaceScene(RegisterLayer::createScene());
    step(2);
    // The callback is called directly, not through press(): two presses would move the clock by 2
    // x 0.55 = 1.1 s and so pass the one-second mark too early.
    screen()->btnCallBcak(shown("agreementBut"), Widget::TouchEventType::ENDED);
    EXPECT_EQ(shown("back"), nullptr) << "no agreement page yet";
    screen()->btnCallBcak(shown("backBut"), Widget::TouchEventType::ENDED);
    step();
    EXPECT_FALSE(loginShown()) << "no captcha answered yet";
    EXPECT_TRUE(dev().requestsTo("/api/v1.0/captcha").empty());
    advance(1.05);
    answer();
    EXPECT_NE(screen()->getCaptchaSprite(), nullptr);
    screen()->btnCallBcak(shown("agreementBut"), Widget::TouchEventType::ENDED);
    EXPECT_NE(shown("back"), nullptr) << "the agreement page is open";
    screen()->privateDetailBtnsCallBcak(shown("back"), Widget::TouchEventType::ENDED);
    EXPECT_EQ(shown("back"), nullptr);
    EXPECT_FALSE(screen()->isAgreeTicked()) << "reading the agreement ticks nothing";
}

TEST_F(RegisterTest, ARegistrationGoesThroughItsThreePagesToTheLoginScreen) {
    Global::uploadLog = true;
    open();
    type("phone", kNewMobile);
    answer();
    EXPECT_FALSE(screen()->isPhoneTaken());
    // Read after answer(), so the back end's latest captcha is the one the screen shows. Had it
    // been read earlier, a newer picture could have made the text stale.
    type("verificationCode", dev().lastCaptchaText());
    press("nextBut");
    EXPECT_EQ(lastToast(), "请阅读并勾选协议！");
    screen()->btnCallBcak(shown("agreeBut"), Widget::TouchEventType::ENDED);
    EXPECT_NE(shown("agreeSignal"), nullptr);
    press("nextBut");
    answer();
    ASSERT_EQ(screen()->getPageState(), 2);
    EXPECT_EQ(lastToast(), "初始密码已发送，请留意短信！");
    // The code sent by SMS serves as the initial password of the new account, which is why it is
    // typed into the password box further down.
    std::string password = dev().smsCode(kNewMobile);
    ASSERT_EQ(password.size(), 6u);
    // Five characters are one short of the six the box takes. The text is dropped, so the submit
    // sees an empty password and complains about that instead of the length.
    type("password", "12345");
    press("submitBut");
    EXPECT_EQ(lastToast(), "密码不能为空哦！") << "a wrong length is dropped without a message";
    type("password", password);
    press("submitBut");
    answer();
    ASSERT_EQ(screen()->getPageState(), 3);
    settle();
    bool counted = false;
    // Sent without sign-in: the new user has not signed in yet.
    for (const auto& request : dev().requestsTo("/api/v1.0/any/data"))
        counted |= request.body.find("\"op\":\"registerCount\"") != std::string::npos;
    EXPECT_TRUE(counted);
    // A token is planted so that its removal can be seen. The default "x" in the check below tells
    // a stored empty string from a key that is missing.
    Global::saveString("some-token", "refresh_token");
    press("startBut");
    step();
    EXPECT_TRUE(loginShown());
    EXPECT_EQ(Global::loadString("refresh_token", "x"), "") << "leaving signs out";
    for (const std::string& line : logLines()) EXPECT_EQ(line.find(password), std::string::npos) << line;
}

// The rows build on each other on one open screen: a null leaves the box as the earlier row left
// it, and each row gets one check further than the input before it allowed. The order of the rows
// is therefore part of the test.
TEST_F(RegisterTest, TheChecksBeforeTheRegistrationComeInOrder) {
    open();
    struct Row {
        const char* phone;
        const char* captcha;
        bool tick;
        const char* message;
    };
    const Row rows[] = {
        {nullptr, nullptr, false, "手机号码不能为空哦！"},
        {kNewMobile, nullptr, false, "图片验证码不能为空哦！"},
        {kNewMobile, "12", false, "图片验证码不能为空哦！"},  // a wrong length is cleared when typed
        {kNewMobile, "1234", false, "请阅读并勾选协议！"},
        {"13800000000", "1234", true, "手机号码已注册"},
    };
    for (const Row& row : rows) {
        if (row.phone) type("phone", row.phone);
        // The reply of the number check must be in before the button is pressed, or the last row
        // would be judged without knowing that its number is taken.
        answer();
        if (row.captcha) type("verificationCode", row.captcha);
        if (row.tick && !screen()->isAgreeTicked())
            screen()->btnCallBcak(shown("agreeBut"), Widget::TouchEventType::ENDED);
        press("nextBut");
        EXPECT_EQ(lastToast(), row.message) << (row.phone ? row.phone : "-") << " " << (row.captcha ? row.captcha : "-");
    }
    // All five rows were stopped on the device, so none of them may have reached the back end.
    EXPECT_TRUE(dev().requestsTo("/api/v1.0/register").empty());
}

TEST_F(RegisterTest, AFailedRegistrationBringsANewCaptchaAndAFailedActivationStays) {
    open();
    type("phone", kNewMobile);
    answer();
    type("verificationCode", "0000" == dev().lastCaptchaText() ? "1111" : "0000");
    screen()->btnCallBcak(shown("agreeBut"), Widget::TouchEventType::ENDED);
    // Counted before the refused request, so the totals below are relative to it: one more after
    // the refusal, and a second one after going back from page 2.
    std::size_t captchas = dev().requestsTo("/api/v1.0/captcha").size();
    press("nextBut");
    answer();
    // The refused registration is shown on the request layer's frame until confirmed.
    confirmRefusal();
    EXPECT_EQ(screen()->getPageState(), 1);
    EXPECT_EQ(dev().requestsTo("/api/v1.0/captcha").size(), captchas + 1) << "a new captcha at once";

    type("verificationCode", dev().lastCaptchaText());
    press("nextBut");
    answer();
    ASSERT_EQ(screen()->getPageState(), 2);
    // Picks a code that is certain to be wrong: "000000", unless that happens to be the real one,
    // in which case "111111" is used.
    type("password", "000000" == dev().smsCode(kNewMobile) ? "111111" : "000000");
    press("submitBut");
    answer();
    // The frame is confirmed only if there is one, so the check that follows covers just the page
    // state, whichever way the refusal is shown.
    if (shown(HttpClientLayer::kSureName)) tapWidget(HttpClientLayer::kSureName);
    answer();
    EXPECT_EQ(screen()->getPageState(), 2) << "a refused activation stays on page 2";
    press("backBut");
    answer();
    EXPECT_EQ(screen()->getPageState(), 1);
    EXPECT_EQ(dev().requestsTo("/api/v1.0/captcha").size(), captchas + 2) << "back from page 2 asks for a new one";
}

TEST_F(RegisterTest, TheNumberCheckIsJudgedByItsShortBodyAlone) {
    open();
    struct Row {
        const char* body;
        bool taken;
    };
    // From a free number: each body in turn, as the check's reply.
    const Row rows[] = {{"false", true}, {"true", false}, {"123", true}, {"{\"taken\":\"yes, it is\"}", true},
                        {"not json", true}};
    for (const Row& row : rows) {
        devserver::ReplyScript reply;
        reply.body = row.body;
        // The reply is scripted before the number is typed, because the end of the edit already
        // sends the check.
        dev().script("GET", "/api/v1.0/register/check", reply);
        type("phone", kNewMobile);
        answer();
        // A body longer than 10 bytes or not JSON keeps what the last check said; every edit
        // of the number starts free again.
        bool longOrBroken = std::string(row.body).size() > 10 || std::string(row.body) == "not json";
        // Only the body "true" means free, so "123", which is valid JSON, counts as taken. The
        // object is 22 bytes long and "not json" cannot be parsed; both leave the false that the
        // new edit set, and the taken column of these two rows is not read.
        EXPECT_EQ(screen()->isPhoneTaken(), longOrBroken ? false : row.taken) << row.body;
    }
    EXPECT_TRUE(logContains("注册信息，返回数据格式非法, 为非json格式"));
}

TEST_F(ResetTest, AResetGoesThroughItsPagesAndChangesThePassword) {
    open();
    EXPECT_NE(screen()->getCaptchaSprite(), nullptr);
    type("phone", "13800000000");
    type("verificationCode", dev().lastCaptchaText());
    press("nextBut");
    answer();
    ASSERT_EQ(screen()->getPageState(), 2);
    EXPECT_EQ(lastToast(), "短信验证码已经发送到注册手机号上，请注意查收！");
    type("password", "newpass1");
    // The differing repeat is reported as soon as its edit ends and is dropped as well, so the
    // submit below finds the confirmation empty. It has to be typed again before the reset can go
    // out.
    type("repassword", "newpass2");
    EXPECT_EQ(lastToast(), "两次密码不一致哦！");
    press("submitBut");
    EXPECT_EQ(lastToast(), "确认密码不能为空哦！");
    type("repassword", "newpass1");
    type("activationCode", dev().smsCode("13800000000"));
    press("submitBut");
    answer();
    ASSERT_EQ(screen()->getPageState(), 3);
    // Account 10001 is the one that owns the number typed above. Looking at the back end's copy
    // shows that the password really changed there, not just that the screen moved to page 3.
    auto account = dev().account("10001");
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->password, "newpass1");
    press("homeBut");
    step();
    EXPECT_TRUE(loginShown());
    for (const std::string& line : logLines()) EXPECT_EQ(line.find("newpass1"), std::string::npos) << line;
}

TEST_F(ResetTest, AWrongCaptchaBringsANewOneAndTheChecksComeInOrder) {
    open();
    press("nextBut");
    EXPECT_EQ(lastToast(), "手机号码不能为空哦！");
    // Ten digits, one short of a mobile number. The message appears when the edit ends, without a
    // press of the button.
    type("phone", "1380000000");
    EXPECT_EQ(lastToast(), "手机号码不正确，请重新输入！");
    type("phone", "13800000000");
    press("nextBut");
    EXPECT_EQ(lastToast(), "图片验证码不能为空哦！");
    std::size_t captchas = dev().requestsTo("/api/v1.0/captcha").size();
    type("verificationCode", "0000" == dev().lastCaptchaText() ? "1111" : "0000");
    press("nextBut");
    answer();
    confirmRefusal();
    EXPECT_EQ(screen()->getPageState(), 1);
    EXPECT_EQ(dev().requestsTo("/api/v1.0/captcha").size(), captchas + 1);
}

using MessageLoginTest = AccountPagesTest<MessageLogin>;

TEST_F(MessageLoginTest, TheCodeLoginCopyHasItsOwnTextsAndLogsEveryReply) {
    open();
    EXPECT_TRUE(logContains("requestCallback Tag=1"));
    auto* captcha = dynamic_cast<EditBox*>(shown("verificationCode"));
    ASSERT_NE(captcha, nullptr);
    EXPECT_EQ(captcha->getPlaceHolder(), "请输入验证码");
    type("phone", kNewMobile);
    // Two characters are refused at the end of the edit. The registration screen's own box clears
    // a wrong length and is heard of only at the button.
    type("verificationCode", "12");
    EXPECT_EQ(lastToast(), "验证码不正确哦！");
    // A taken number reads "数据异常" while a password is being recovered.
    type("phone", "13800000000");
    answer();
    type("verificationCode", "1234");
    screen()->btnCallBcak(shown("agreeBut"), Widget::TouchEventType::ENDED);
    // The flag is global and is raised just around the press, because the message is chosen while
    // the button callback runs. Leaving it set would change the texts of later tests.
    Global::forgetPassWord = true;
    press("nextBut");
    Global::forgetPassWord = false;
    EXPECT_EQ(lastToast(), "数据异常");
}

// The records are compared as whole strings because they are put together as text: key order and
// blanks differ between the three. loginCount has a blank before the comma in front of "module"
// while registerCount has none, and userCount adds the month as "date". No screen is needed, as
// the functions are static.
TEST(AccountStatistics, TheRecordsKeepTheirKeysOrderAndBlanks) {
    const std::string device = Global::getDeviceName(), system = Global::getSystemName(),
                      app = Global::getAppVersion(), os = Global::getSystemVersion(),
                      day = std::to_string(Global::getCurrentTimeDay()), month = Global::getSystemTimeYearMonth();
    EXPECT_EQ(LoginLayer::loginCountRecord(),
              "[{\"devm\":\"" + device + "\", \"op\":\"loginCount\",\"devs\":\"" + system +
                  "\", \"appVersion\":\"" + app + "\", \"systemVersion\":\"" + os +
                  "\" ,\"module\":\"pm-tarvo-child-app\",\"time\":" + day + "}]");
    EXPECT_EQ(LoginLayer::userCountRecord(),
              "[{\"devm\":\"" + device + "\", \"date\":\"" + month + "\", \"appVersion\":\"" + app +
                  "\", \"systemVersion\":\"" + os + "\", \"op\":\"userCount\",\"devs\":\"" + system +
                  "\",\"module\":\"pm-tarvo-child-app\",\"time\":" + day + "}]");
    EXPECT_EQ(RegisterLayer::registerCountRecord(),
              "[{\"devm\":\"" + device + "\", \"op\":\"registerCount\",\"devs\":\"" + system +
                  "\",\"appVersion\":\"" + app + "\", \"systemVersion\":\"" + os +
                  "\",\"module\":\"pm-tarvo-child-app\",\"time\":" + day + "}]");
}

}  // namespace

#endif
