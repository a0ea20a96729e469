/*
 * Leads the user through a password reset in three pages. Ending an edit stores the box's text in
 * a member string, the buttons check those strings and send a request, and requestCallback turns
 * to the next page when the reply reports success. Moving forward to pages 2 and 3 thus depends on
 * the server's answer and not on the tap. The request tag ties each reply to its request, and
 * pageState tells the shared back button where it was pressed.
 */
#include "UILayer/PasswordLayer.h"

#include "Utilities/HttpClientLayer.h"
#include "Utilities/RestApi.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/Scene.h"

using engine::Vec2;
using engine::ui::EditBox;

namespace {

// These values come back in the reply's tag and share one switch with kCaptchaTag, so all three
// must differ.
enum Tag { kSmsCode = 2, kNewPassword = 3 };
// Passed to takeCaptcha with each captcha reply; it is level with the "verificationCode" box at
// (495, 255).
const Vec2 kCaptchaAt(670, 256);

// The names must equal those given to the boxes in init and initResetPage. The length limits for
// phone, captcha and passwords are tested again in btnCallBcak, so a change has to be made in both
// places.
const std::vector<accountscreen::BoxRule>& rules() {
    static const std::vector<accountscreen::BoxRule> kRules = {
        {"phone", 11, 11, "手机号码不能为空哦！", "手机号码不正确，请重新输入！", true},
        {"verificationCode", 4, 4, "图片验证码不能为空哦！", "图片验证码不正确哦！", true},
        {"activationCode", 6, 6, "短信验证码不能为空哦！", "短信验证码不正确哦！", true},
        {"password", 6, 24, "密码不能为空哦！", "密码格式不正确，请重新输入!", true},
        {"repassword", 6, 24, "确认密码不能为空哦！", "确认密码格式不正确，请重新输入!", true},
    };
    return kRules;
}

}  // namespace

engine::Scene* PasswordLayer::createScene() {
    return accountscreen::sceneWith<PasswordLayer>();
}

// Takes the request layer off whatever parent holds it, so that it does not stay there after this
// screen is gone. The pointer may be null.
PasswordLayer::~PasswordLayer() {
    if (requestLayer) requestLayer->removeFromParent();
}

// Only the first page is needed for success: if it cannot be made, the screen fails to open,
// whereas a missing later page is merely skipped in initResetPage.
bool PasswordLayer::init() {
    if (!AccountPagesLayer::init()) return false;
    phoneStr.clear();
    captchaStr.clear();
    smsCodeStr.clear();
    passwordStr.clear();
    repasswordStr.clear();
    const float w = logicSize.width, h = logicSize.height;
    phonePage = addPage("Users/sys_password_text_1.png", Vec2(w / 2 - 24, h / 2 + 26), true);
    if (!phonePage) return false;
    addBox(phonePage, engine::Size(286, 30), "phone", "请输入手机号", 11, EditBox::InputFlag::INITIAL_CAPS_WORD, true,
           Vec2(558, 343), EditBox::InputMode::EMAIL_ADDRESS);
    addBox(phonePage, engine::Size(160, 30), "verificationCode", "验证码", 4, EditBox::InputFlag::PASSWORD, false,
           Vec2(495, 255));
    addButton(phonePage, "Users/sys_btn_back.png", "backBut", Vec2(194, 500));
    addButton(phonePage, "Users/sys_btn_send.png", "nextBut", Vec2(502, 144));
    // Until this delayed step has run, resetPage and donePage are null. It runs as an action of
    // this layer, which the captured this relies on.
    runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                       engine::CallFunc::create([this] { initResetPage(); })));
    return true;
}

// Both pages are created hidden and shown later by turnPage. Each is tested before anything is
// added to it, as addPage can return null.
void PasswordLayer::initResetPage() {
    const float w = logicSize.width, h = logicSize.height;
    resetPage = addPage("Users/sys_password_text_2.png", Vec2(w / 2 - 14, h / 2 + 7), false);
    if (resetPage) {
        addBox(resetPage, engine::Size(286, 30), "password", "新密码", 24, EditBox::InputFlag::PASSWORD, true,
               Vec2(565, 374));
        addBox(resetPage, engine::Size(286, 30), "repassword", "确认密码", 24, EditBox::InputFlag::PASSWORD, true,
               Vec2(565, 293));
        addBox(resetPage, engine::Size(286, 30), "activationCode", "激活码", 6, EditBox::InputFlag::PASSWORD, false,
               Vec2(565, 211));
        addButton(resetPage, "Users/sys_btn_back.png", "backBut", Vec2(194, 500));
        addButton(resetPage, "Users/sys_btn_submit.png", "submitBut", Vec2(498, 125));
    }
    donePage = addPage("Users/sys_password_text_3.png", Vec2(w / 2 - 15, h / 2 - 32), false);
    if (donePage) addButton(donePage, "Users/sys_btn_home.png", "homeBut", Vec2(568, 166));
    // The first captcha is requested here and not in init, and it is requested even if one of the
    // pages could not be made.
    updateCaptchaAgain();
}

// Finds the string that belongs to the box by name and lets checkInto work on it with the rules. A
// box with another name is ignored.
void PasswordLayer::editBoxEditingDidEnd(EditBox* box) {
    const std::string& name = box->getName();
    std::string* field = name == "phone"              ? &phoneStr
                         : name == "verificationCode" ? &captchaStr
                         : name == "activationCode"   ? &smsCodeStr
                         : name == "password"         ? &passwordStr
                         : name == "repassword"       ? &repasswordStr
                                                      : nullptr;
    if (!field) return;
    checkInto(box, *field, rules());
    // The two passwords are compared only when the second box is left. A later change to the first
    // box is not noticed here, which is why submitBut compares them again.
    if (name == "repassword" && !repasswordStr.empty() && repasswordStr != passwordStr) {
        toast("两次密码不一致哦！");
        // The stored copy is emptied together with the box, so a submit without retyping is
        // answered with the message for an empty confirmation.
        repasswordStr.clear();
        accountscreen::clearLater(box);
    }
}

// Acts on the release of a button, chosen by its node name. The checks work on the stored strings,
// not on the boxes, so they see what editBoxEditingDidEnd left there.
void PasswordLayer::btnCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const std::string& name = node->getName();
    if (name == "backBut") {
        // The first page leaves the flow through the base class, while the second returns to page
        // 1 and asks for a new captcha. Any other state ignores the button.
        if (pageState == 1) {
            backFromFirstPage();
        } else if (pageState == 2) {
            turnPage(resetPage, phonePage, 1);
            updateCaptchaAgain();
        }
    } else if (name == "nextBut") {
        // The chain stops at the first problem, so one message is shown at a time: an empty phone
        // number is reported before a captcha that is too short. A null message means all four
        // tests passed.
        const char* message = phoneStr.empty()         ? "手机号码不能为空哦！"
                              : phoneStr.size() != 11  ? "手机号码不正确，请重新输入！"
                              : captchaStr.empty()     ? "图片验证码不能为空哦！"
                              : captchaStr.size() != 4 ? "图片验证码不正确哦！"
                                                       : nullptr;
        if (message) return toast(message);
        // Success of this request is what opens page 2, through the kSmsCode case of
        // requestCallback.
        send(restapi::Route::passwordResetCode, kSmsCode, "", {phoneStr, captchaStr});
    } else if (name == "submitBut") {
        // Lengths from 6 to 24 pass, both ends included, and are counted in bytes: "abcde" with 5
        // is refused, "abcdef" with 6 is accepted.
        auto badLength = [](const std::string& s) { return s.size() < 6 || s.size() > 24; };
        const char* message = passwordStr.empty()           ? "密码不能为空哦！"
                              : badLength(passwordStr)       ? "密码格式不正确，请重新输入!"
                              : repasswordStr.empty()        ? "确认密码不能为空哦！"
                              : badLength(repasswordStr)     ? "确认密码格式不正确，请重新输入!"
                              : passwordStr != repasswordStr ? "两次密码不一致哦！"
                                                             : nullptr;
        if (message) return toast(message);
        send(restapi::Route::passwordReset, kNewPassword,
             restapi::resetPasswordBody(passwordStr, smsCodeStr));
    } else if (name == "homeBut") {
        accountscreen::leaveForLogin(this);
    }
}

// The cast is unchecked, so the object must be an HttpClientLayerRet or null; null ends the call
// at once.
void PasswordLayer::requestCallback(engine::Ref* object) {
    auto* result = static_cast<HttpClientLayerRet*>(object);
    if (!result) return;
    engine::log("requestCallback Tag=%d", result->tag);
    switch (result->tag) {
        case kCaptchaTag:
            if (!takeCaptcha(result, kCaptchaAt)) toast("验证码获取不成功！");
            break;
        case kSmsCode:
            // Only a successful reply turns to page 2. Otherwise page 1 stays and the captcha is
            // dealt with by updateCaptchaAfterGuard.
            if (result->succeeded) {
                turnPage(phonePage, resetPage, 2);
                engine::log("手机号可以用于注册！");
                toast("短信验证码已经发送到注册手机号上，请注意查收！");
            } else {
                updateCaptchaAfterGuard();
            }
            break;
        case kNewPassword:
            // After a failed reset the second page stays and the strings are not cleared here, so
            // the user can correct a box and submit again.
            if (result->succeeded) turnPage(resetPage, donePage, 3);
            break;
        default:
            break;
    }
    // This stands after the switch so that the request layer is hidden for every tag, whether the
    // request succeeded or not.
    if (requestLayer) requestLayer->setVisible(false);
}
