/*
 * Carries what the account screens have in common, from pages, buttons and edit boxes to requests
 * and the captcha. A request goes from send through the request layer that layer() makes on
 * demand, and its reply comes back by onReply to the derived class's requestCallback; takeCaptcha
 * handles a captcha reply. captchaSprite and captchaAnswered together decide whether page 1's back
 * button works. init sets the sizes that addPage needs, so it has to run before pages are built.
 */
#include "UILayer/AccountPagesLayer.h"

#include <vector>

#include "UILayer/AccountScreenParts.h"
#include "Utilities/HttpClientLayer.h"
#include "Utilities/RestApi.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

AccountPagesLayer::AccountPagesLayer() {
    auto* center = engine::NotificationCenter::getInstance();
    // Both callbacks capture this, so the destructor must remove them or the notification centre
    // would call into a destroyed layer.
    center->addObserver(this, [this](engine::Ref* o) { appEnterBackground(o); }, "applicationDidEnterBackground");
    center->addObserver(this, [this](engine::Ref* o) { appEnterForeground(o); }, "applicationWillEnterForeground");
}

AccountPagesLayer::~AccountPagesLayer() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

bool AccountPagesLayer::init() {
    if (!engine::Layer::init()) return false;
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    logicSize = accountscreen::logicSizeFor(visibleSize);
    requestLayer = nullptr;
    captchaSprite = nullptr;
    captchaAnswered = false;
    pageState = 1;
    if (engine::Sprite* background = accountscreen::picture("Users/sys_uesr_bg.png",
                                                            engine::Vec2(visibleSize.width / 2, visibleSize.height / 2),
                                                            visibleSize))
        addChild(background, -1);
    return true;
}

void AccountPagesLayer::editBoxEditingDidBegin(engine::ui::EditBox* /*editBox*/) {
    engine::log("start edit");
}

void AccountPagesLayer::editBoxTextChanged(engine::ui::EditBox* /*editBox*/, const std::string& /*text*/) {}

void AccountPagesLayer::editBoxReturn(engine::ui::EditBox* /*editBox*/) {
    engine::log("editbox return");
}

void AccountPagesLayer::appEnterBackground(engine::Ref* /*object*/) {
    accountscreen::showCover(this, visibleSize);
}

void AccountPagesLayer::appEnterForeground(engine::Ref* /*object*/) {
    accountscreen::hideCover(this);
}

HttpClientLayer* AccountPagesLayer::layer() {
    // A failed creation leaves requestLayer null, so the next call tries again.
    if (!requestLayer) {
        requestLayer = HttpClientLayer::create();
        if (requestLayer) addChild(requestLayer, 9999);
    }
    return requestLayer;
}

engine::Layer* AccountPagesLayer::addPage(const char* title, const engine::Vec2& titleAt, bool shown) {
    engine::Layer* page = accountscreen::centredPage(visibleSize, logicSize);
    if (!page) return nullptr;
    // Frame and title are placed in the page's own coordinates, which start at the corner of the
    // centred logic area, not of the screen.
    const float w = logicSize.width, h = logicSize.height;
    if (engine::Sprite* frame =
            accountscreen::picture("Users/sys_uesr_wd.png", engine::Vec2(w / 2 - 8, h / 2 - 34), engine::Size(1400, 900)))
        page->addChild(frame, -1);
    if (engine::Sprite* titleSprite = accountscreen::picture(title, titleAt, engine::Size(400, 60)))
        page->addChild(titleSprite, -1);
    page->setVisible(shown);
    addChild(page, -1);
    return page;
}

void AccountPagesLayer::addButton(engine::Layer* page, const char* picture, const char* name,
                                  const engine::Vec2& at) {
    // Every button made here reports to the same btnCallBcak, so the sender and its name are what
    // tell them apart.
    if (engine::ui::Button* button = accountscreen::button(
            picture, name, at, 0.5f,
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { btnCallBcak(sender, type); }))
        page->addChild(button);
}

engine::ui::EditBox* AccountPagesLayer::addBox(engine::Layer* page, const engine::Size& size, const char* name,
                                               const char* placeholder, int maxLength,
                                               engine::ui::EditBox::InputFlag flag, bool flagged,
                                               const engine::Vec2& at, engine::ui::EditBox::InputMode mode) {
    engine::ui::EditBox* box = accountscreen::box(size, name, placeholder, maxLength, mode, this, at);
    if (!box) return nullptr;
    // flag counts only when flagged is true; otherwise the box keeps the input flag it was created
    // with.
    if (flagged) box->setInputFlag(flag);
    page->addChild(box);
    return box;
}

void AccountPagesLayer::send(restapi::Route row, int tag, const std::string& body,
                             std::initializer_list<std::string> args) {
    // Without a request layer nothing is sent and no reply will come.
    if (HttpClientLayer* requests = layer())
        requests->startRoute(row, tag, static_cast<AccountPagesLayer*>(this), &AccountPagesLayer::onReply,
                             body, args);
}

void AccountPagesLayer::updateCaptchaAgain() {
    // This matters only before the first picture: once captchaSprite is set, the back button works
    // during a refresh too.
    captchaAnswered = false;
    send(restapi::Route::captchaPicture, kCaptchaTag);
}

void AccountPagesLayer::updateCaptchaAfterGuard() {
    // 0.6 s leaves 100 ms beyond the 500 ms guard.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.6f),
                                       engine::CallFunc::create([this] { updateCaptchaAgain(); })));
}

bool AccountPagesLayer::takeCaptcha(HttpClientLayerRet* result, const engine::Vec2& at) {
    // Set before any test, so a failed request also frees the back button.
    captchaAnswered = true;
    if (!result->succeeded || !result->responseData) return false;
    engine::Sprite* sprite = accountscreen::captchaSprite(*result->responseData);
    // Bytes that do not decode still count as a successful reply. The old picture stays, because
    // it is removed only once a new sprite exists.
    if (!sprite) return true;
    if (captchaSprite) captchaSprite->removeFromParent();
    sprite->setPosition(at);
    sprite->setScale(1.2f);
    sprite->setName("verificationCodeImage");
    // phonePage must be set by the time a picture arrives.
    phonePage->addChild(sprite);
    captchaSprite = sprite;
    return true;
}

void AccountPagesLayer::backFromFirstPage() {
    if (!captchaSprite && !captchaAnswered) return;
    accountscreen::leaveForLogin(this);
}

void AccountPagesLayer::turnPage(engine::Layer* from, engine::Layer* to, int state) {
    // Hiding comes first, so a page passed as both from and to ends up visible. The state changes
    // even when a page is null.
    if (from) from->setVisible(false);
    if (to) to->setVisible(true);
    pageState = state;
}

void AccountPagesLayer::toast(const std::string& text) {
    accountscreen::toast(this, text);
}

void AccountPagesLayer::checkInto(engine::ui::EditBox* box, std::string& field,
                                  const std::vector<accountscreen::BoxRule>& rules) {
    // The field takes the text before the check and keeps it when the rule fails without clearing.
    field = box->getText();
    std::string message;
    bool clears = false;
    if (accountscreen::check(rules, box->getName(), field, message, clears))
        return;
    if (!message.empty()) toast(message);
    if (!clears) return;
    // The stored value goes at once, while the box shows the rejected text for another second.
    field.clear();
    accountscreen::clearLater(box);
}
