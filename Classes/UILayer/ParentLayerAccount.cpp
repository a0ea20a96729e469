// The parents' area's privacy, agreement, account, nickname and password pages, and the
// nickname (nicknameChange) and password (passwordChange) requests.
#include "UILayer/ParentLayer.h"
#include "UILayer/ParentLayerParts.h"
#include "Utilities/Global.h"
#include "Utilities/HttpClientLayer.h"
#include "Utilities/RestApi.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/ScrollView.h"

using namespace parentarea;

namespace {

// The tag travels with the request and comes back in the result, where requestCallback uses it to
// tell the two replies apart, so the two values must differ.
constexpr int kNicknameTag = 1;
constexpr int kPasswordTag = 2;
constexpr const char* kPasswordFormat = "密码格式不正确，请重新输入!";
constexpr const char* kPasswordEmpty = "密码不能为空哦！";
// Besides being shown, this text is the marker by which changePasswordBtnsCallBcak recognises a
// mismatch in the answer of passwordProblem, so both must keep using this constant.
constexpr const char* kMismatch = "两次密码不一致哦！";
constexpr const char* kNicknameFormat = "用户名（昵称）格式不正确，请重新输入!";

// Lengths here are bytes, not characters, and both ends of each range are allowed.
bool passwordLength(const std::string& text) { return text.size() >= 6 && text.size() <= 20; }
// A nickname of two three-byte UTF-8 characters has 6 bytes and passes; one such character has 3
// and fails, and nine have 27 and fail too.
bool nicknameLength(const std::string& text) { return text.size() >= 5 && text.size() <= 25; }

// Tries the picture from uiPicture first and the one under UtilitiesImage second. If neither gives
// a box the result is null, so a caller must test it before adding it to a page. The name matters
// beyond lookup: editBoxEditingDidEnd chooses the member to fill by it.
engine::ui::EditBox* makeEditBox(engine::Size size, const char* placeholder, const char* name, engine::Vec2 position,
                                 int maxLength, engine::ui::EditBoxDelegate* delegate) {
    engine::ui::EditBox* box = engine::ui::EditBox::create(size, uiPicture("%sblank.png"));
    if (!box) box = engine::ui::EditBox::create(size, "UtilitiesImage/blank.png");
    if (!box) {
        engine::log("ParentLayer: the box \"%s\" has no background picture and is left out", name);
        return nullptr;
    }
    // With the anchor at the middle of the left edge, the position given by the caller is where
    // the box starts, whatever its width.
    box->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    box->setPosition(position);
    box->setName(name);
    box->setPlaceHolder(placeholder);
    box->setPlaceholderFontColor(engine::Color3B(217, 207, 189));
    box->setReturnType(engine::ui::EditBox::KeyboardReturnType::DONE);
    box->setMaxLength(maxLength);
    box->setDelegate(delegate);
    return box;
}

// Gives null when the page is not built, when it has no child of that name, or when the child is
// no edit box. Callers test for this because makeEditBox may have left a box out.
engine::ui::EditBox* box(engine::Node* page, const char* name) {
    return page ? dynamic_cast<engine::ui::EditBox*>(page->getChildByName(name)) : nullptr;
}

// The box clears its own text a second later.
void clearLater(engine::ui::EditBox* editBox) {
    editBox->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                                engine::CallFunc::create([editBox]() { editBox->setText(""); }),
                                                nullptr));
}

}  // namespace

// Guards what requestCallback stores and shows as the new nickname. The length test has to come
// first, since it rejects an empty reply before front() is called on it.
bool parentarea::plainNickname(const std::string& reply) {
    if (!nicknameLength(reply)) return false;
    if (reply.front() == '{' || reply.front() == '[' || reply.front() == '"' || reply.front() == '<') return false;
    // The bytes are read as unsigned because the bytes of non-ASCII UTF-8 characters are 0x80 and
    // above; as signed values they would be negative and count as below 0x20.
    for (unsigned char c : reply)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// The empty case is tested before the length, which would also reject it, so that it gets its own
// message.
std::string parentarea::nicknameProblem(const std::string& text) {
    if (text.empty()) return "用户名（昵称）不能为空哦！";
    if (!nicknameLength(text)) return kNicknameFormat;
    return "";
}

// Checks the fields in order and reports only the first problem. With "abcdef", "abc" and "" the
// answer is the format message for the new password, and the empty confirmation is not mentioned.
// The two new texts are compared last, once both are known to have 6 to 20 bytes.
std::string parentarea::passwordProblem(const std::string& current, const std::string& fresh,
                                        const std::string& confirm) {
    if (current.empty()) return "当前密码不能为空哦！";
    if (!passwordLength(current)) return "当前密码格式不正确，请重新输入!";
    if (fresh.empty()) return "新密码不能为空哦！";
    if (!passwordLength(fresh)) return "新密码格式不正确，请重新输入!";
    if (confirm.empty()) return "确认密码不能为空哦！";
    if (!passwordLength(confirm)) return "确认密码格式不正确，请重新输入!";
    if (fresh != confirm) return kMismatch;
    return "";
}

// Builds the five pages hidden, so that showPage can later swap them in. Children are placed in
// the coordinates of their page's picture and are scaled along with it.
void ParentLayer::initAccountPages() {
    engine::Vec2 lowered(logicSize.width / 2, logicSize.height / 2 - 40);
    // Passing null to pagePicture makes the sprite a new page of its own rather than a picture on
    // an existing one.
    auto page = [this](const char* picture, float scale, engine::Vec2 position) {
        engine::Sprite* sprite = pagePicture(nullptr, uiPicture(picture));
        sprite->setScale(scale);
        sprite->setPosition(position);
        sprite->setVisible(false);
        contentLayer->addChild(sprite);
        return sprite;
    };
    std::string back = uiPicture("%sParent/sys_btn_back.png");

    privacyPage = page("%sParent/sys_parentCenter_privacyPolicy_bg.png", 0.5f, lowered);
    auto privacy = [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { privateBtnsCallBcak(s, t); };
    privacyPage->addChild(makeBackButton({65, 953}, privacy));
    privacyPage->addChild(
        makeButton(uiPicture("%sParent/sys_parentCenter_privacyPolicy_detail.png"), "detail", {766, 406}, privacy));

    agreementPage = page("%sParent/sys_accountManage_agreement_bg.png", 0.5f,
                         engine::Vec2(logicSize.width / 2, logicSize.height / 2));
    auto agreement = [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { privateDetailBtnsCallBcak(s, t); };
    agreementPage->addChild(makeBackButton({300, 1292}, agreement));
    // The view is 2000 by 980 over a content 14310 high, which is the nine text pictures at 1590
    // each. Changing the number of pictures or their height means changing the content height and
    // the first offset together.
    engine::ui::ScrollView* text = engine::ui::ScrollView::create();
    text->setName("agreementText");
    text->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    text->setTouchEnabled(true);
    text->setBounceEnabled(true);
    text->setScrollBarPositionFromCorner(engine::Vec2(7, 7));
    text->setContentSize(engine::Size(2000, 980));
    text->setInnerContainerSize(engine::Size(2000, 14310));
    text->setPosition(engine::Vec2(agreementPage->getContentSize().width / 2 - 1000, 156));
    // The pictures are stacked downwards from the top and anchored at their bottom edge: picture 0
    // sits at 12720 and reaches 14310, picture 8 sits at 0. They are registered under
    // agreementPage, which must therefore exist by now, so that they hold pixels only while it
    // shows.
    for (int j = 0; j < 9; ++j) {
        engine::Sprite* picture =
            pagePicture(agreementPage, uiPicture("%sParent/sys_accountManage_agreement_text_%s.png", std::to_string(j)));
        picture->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        picture->setPosition(engine::Vec2(1000, 12720 - j * 1590.f));
        text->addChild(picture);
    }
    agreementPage->addChild(text);

    accountPage = page("%sParent/sys_accountManage_bg.png", 0.5f, lowered);
    auto account = [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { accountBtnsCallBcak(s, t); };
    accountPage->addChild(makeBackButton({65, 953}, account));
    accountPage->addChild(
        makeButton(uiPicture("%sParent/sys_accountManage_btn_Username.png"), "username", {366, 416}, account));
    accountPage->addChild(
        makeButton(uiPicture("%sParent/sys_accountManage_btn_Password.png"), "password", {897, 416}, account));

    // The nickname and password pages are drawn at scale 1, unlike the other pages at 0.5, so
    // their buttons carry the 0.5 themselves: 1 x 0.5 here equals 0.5 x 1 there.
    auto halfButton = [&](const std::string& picture, const char* name, engine::Vec2 at, auto handler) {
        engine::ui::Button* button = makeButton(picture, name, at, handler);
        button->setScale(0.5f);
        return button;
    };
    nicknamePage = page("%sParent/sys_accountManage_modifyUsername_bg.png", 1.f, lowered);
    auto nickname = [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { changeUserNameBtnsCallBcak(s, t); };
    if (engine::ui::Button* pageBack = makeBackButton({32, 476}, nickname)) {
        pageBack->setScale(0.5f);
        nicknamePage->addChild(pageBack);
    }
    nicknamePage->addChild(halfButton(uiPicture("%sParent/sys_btn_save.png"), "save", {512, 66}, nickname));
    engine::ui::EditBox* nameBox = makeEditBox({500, 30}, "请输入新昵称", "username", {72, 240}, 25, this);
    if (nameBox) {
        nameBox->setInputMode(engine::ui::EditBox::InputMode::EMAIL_ADDRESS);
        nameBox->setInputFlag(engine::ui::EditBox::InputFlag::INITIAL_CAPS_WORD);
        nicknamePage->addChild(nameBox);
    }

    passwordPage = page("%sParent/sys_accountManage_modifyPassword_bg.png", 1.f, lowered);
    auto password = [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { changePasswordBtnsCallBcak(s, t); };
    if (engine::ui::Button* pageBack = makeBackButton({32, 476}, password)) {
        pageBack->setScale(0.5f);
        passwordPage->addChild(pageBack);
    }
    passwordPage->addChild(halfButton(uiPicture("%sParent/sys_btn_save.png"), "save", {512, 66}, password));
    // The names are keys shared with editBoxEditingDidEnd, clearPasswords and the save handler;
    // renaming one here alone would cut the box off from its stored text. The rows are 118 apart,
    // from 312 down to 76.
    const struct {
        const char* placeholder;
        const char* name;
        float y;
    } boxes[] = {{"请输入当前密码", "oldpassword", 312}, {"请输入新密码", "newpassword", 194},
                 {"请再输入一遍新密码", "surepassword", 76}};
    for (const auto& row : boxes) {
        engine::ui::EditBox* field = makeEditBox({310, 30}, row.placeholder, row.name, {55, row.y}, 20, this);
        if (!field) continue;
        field->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
        field->setInputFlag(engine::ui::EditBox::InputFlag::PASSWORD);
        passwordPage->addChild(field);
    }
}

// Only the end of a touch counts; the other touch events reach the same handler and are dropped,
// so one tap changes the page once.
void ParentLayer::privateBtnsCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    std::string name = senderName(sender);
    if (name == "back") showPage(privacyPage, mainPage);
    if (name == "detail") showPage(privacyPage, agreementPage);
}

// The agreement is reached from the privacy page, so back leads there and not to the main page.
void ParentLayer::privateDetailBtnsCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED && senderName(sender) == "back")
        showPage(agreementPage, privacyPage);
}

void ParentLayer::accountBtnsCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    std::string name = senderName(sender);
    if (name == "back") showPage(accountPage, mainPage);
    if (name == "username") showPage(accountPage, nicknamePage);
    if (name == "password") showPage(accountPage, passwordPage);
}

// Save works on the text that editBoxEditingDidEnd stored, not on the box. The page stays up while
// the request runs; finishNicknameChange leaves it after a good reply.
void ParentLayer::changeUserNameBtnsCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    std::string name = senderName(sender);
    if (name == "back") {
        showPage(nicknamePage, accountPage);
        if (engine::ui::EditBox* field = box(nicknamePage, "username")) field->setText("");
        newNicknameText.clear();
    } else if (name == "save") {
        // The check is repeated here because the end of editing stores a nickname even when its
        // length is wrong.
        std::string problem = nicknameProblem(newNicknameText);
        if (!problem.empty()) return toast(problem);
        sendRequest(kNicknameTag, restapi::nicknameBody(newNicknameText));
    }
}

void ParentLayer::changePasswordBtnsCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    std::string name = senderName(sender);
    if (name == "back") {
        showPage(passwordPage, accountPage);
        // Leaving the page wipes the boxes and the stored texts together, so no password typed
        // earlier is there on the next visit.
        clearPasswords();
    } else if (name == "save") {
        std::string problem = passwordProblem(currentPasswordText, newPasswordText, confirmPasswordText);
        // On a mismatch only the confirmation is dropped, from the box and from the member; the
        // current and new passwords stay, and only the last field has to be typed again.
        if (problem == kMismatch) {
            if (engine::ui::EditBox* b = box(passwordPage, "surepassword")) b->setText("");
            confirmPasswordText.clear();
        }
        if (!problem.empty()) return toast(problem);
        sendRequest(kPasswordTag, restapi::changePasswordBody(currentPasswordText, newPasswordText));
    }
}

// The request layer is created on first use and reused afterwards, above the pages through its
// order of 9999. Any tag other than kNicknameTag takes the password route, so a third kind of
// request needs its own case here and in requestCallback.
void ParentLayer::sendRequest(int tag, const std::string& body) {
    if (!requestLayer) {
        requestLayer = HttpClientLayer::create();
        addChild(requestLayer, 9999);
    }
    requestLayer->startRoute(
        tag == kNicknameTag ? restapi::Route::nicknameChange : restapi::Route::passwordChange, tag, this,
        &ParentLayer::requestCallback, body);
}

void ParentLayer::editBoxEditingDidBegin(engine::ui::EditBox*) { engine::log("start edit"); }
// Nothing is taken over while typing; the members change only when editing ends.
void ParentLayer::editBoxTextChanged(engine::ui::EditBox*, const std::string&) {}
void ParentLayer::editBoxReturn(engine::ui::EditBox*) { engine::log("editbox return"); }

// Copies the finished text into the member that belongs to the box and reports a bad one at once.
// A nickname is kept whatever its length, while a password of the wrong length is dropped.
void ParentLayer::editBoxEditingDidEnd(engine::ui::EditBox* editBox) {
    std::string name = editBox->getName();
    const std::string& text = editBox->getText();
    if (name == "username") {
        newNicknameText = text;
        if (text.empty()) toast("昵称不能为空哦！");
        else if (!nicknameLength(text)) toast(kNicknameFormat);
        return;
    }
    std::string* stored = name == "oldpassword"    ? &currentPasswordText
                          : name == "newpassword"  ? &newPasswordText
                          : name == "surepassword" ? &confirmPasswordText
                                                   : nullptr;
    // A box with any other name has no member to fill and is ignored.
    if (!stored) return;
    *stored = text;
    if (text.empty()) toast(kPasswordEmpty);
    else if (!passwordLength(text)) toast(kPasswordFormat);
    else if (stored == &confirmPasswordText && text != newPasswordText) {
        toast(kMismatch);
        editBox->setText("");
        confirmPasswordText.clear();
    }
    // Tests the stored text, which a mismatch has just emptied, so that case comes through here as
    // well. After typing "abc" as the new password, the member is empty, the box follows a second
    // later, and a save would report the new password as empty rather than badly formed.
    if (!passwordLength(*stored)) {
        stored->clear();
        clearLater(editBox);
    }
}

// Receives the outcome of both requests. A failed one changes no page and no stored text; it only
// leads to the request layer being hidden at the end.
void ParentLayer::requestCallback(engine::Ref* object) {
    auto* result = static_cast<HttpClientLayerRet*>(object);
    engine::log("requestCallback Tag=%d", result->tag);
    if (result->succeeded && result->tag == kNicknameTag) {
        std::string nickname = result->text();
        if (!plainNickname(nickname)) {
            // An error body, JSON or a text no nickname can be changes nothing.
            engine::log("ParentLayer: the nickname reply is no plain nickname; nothing changed");
            toast(kNicknameFormat);
        } else {
            // The stored nickname and the main page's label are updated from the reply, not from
            // the typed text, so both show the name the service answered with.
            Global::saveString(nickname, "nickname");
            toast("修改成功！");
            if (auto* label = dynamic_cast<engine::Label*>(mainPage->getChildByName("userName")))
                label->setString(nickname);
            runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                               engine::CallFunc::create([this]() { finishNicknameChange(); }),
                                               nullptr));
        }
    } else if (result->succeeded && result->tag == kPasswordTag) {
        toast("修改成功！");
        // The success message stands for a second over the password page before
        // finishPasswordChange leaves it.
        runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                           engine::CallFunc::create([this]() { finishPasswordChange(); }), nullptr));
    }
    // Runs for every outcome. The layer is hidden rather than removed because sendRequest uses it
    // again.
    if (requestLayer) requestLayer->setVisible(false);
}

void ParentLayer::finishNicknameChange() {
    showPage(nicknamePage, accountPage);
    if (engine::ui::EditBox* field = box(nicknamePage, "username")) field->setText("");
    newNicknameText.clear();
}

// A changed password ends in a sign-out. The typed passwords are wiped before it starts, and the
// account page is already the one showing.
void ParentLayer::finishPasswordChange() {
    showPage(passwordPage, accountPage);
    clearPasswords();
    signOut(true);
}

// Empties the members as well as the boxes, because save reads the members and would otherwise
// still find the old texts. A box that was left out is skipped.
void ParentLayer::clearPasswords() {
    for (const char* field : {"oldpassword", "newpassword", "surepassword"})
        if (engine::ui::EditBox* b = box(passwordPage, field)) b->setText("");
    currentPasswordText.clear();
    newPasswordText.clear();
    confirmPasswordText.clear();
}
