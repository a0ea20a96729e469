// The parents' area: scene, main page, the play-time limit, the sound switches, sign-out and
// the background cover. The sub-pages live in ParentLayerCleanup.cpp and ParentLayerAccount.cpp.
#include "UILayer/ParentLayer.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "UILayer/LayoutButton.h"
#include "UILayer/LodingLayer.h"
#include "UILayer/ParentLayerParts.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "Utilities/Loading.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/TipsShow.h"
#include "Utilities/TokenRefresh.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

namespace parentarea {

// The format's first %s receives the folder: "%sParent/sys_btn_back.png" becomes
// "UILayer/Parent/sys_btn_back.png". The format may hold no other placeholder, and a result over
// 255 characters is cut.
std::string uiPicture(const char* format) {
    char text[256];
    std::snprintf(text, sizeof text, format, "UILayer/");
    return text;
}

// The format needs exactly two %s, the folder first and the argument second.
std::string uiPicture(const char* format, const std::string& argument) {
    char text[256];
    std::snprintf(text, sizeof text, format, "UILayer/", argument.c_str());
    return text;
}

// Falls back to an empty sprite when the picture cannot be loaded, so that callers can set
// position and scale without testing for a missing file.
engine::Sprite* makeSprite(const std::string& path) {
    engine::Sprite* sprite = engine::Sprite::create(path);
    return sprite ? sprite : engine::Sprite::create();
}

namespace {
// The name is more than a label: centerBtnsCallBcak picks the action by it, so a button's name and
// the handler's comparison must change together.
engine::ui::Button* placed(engine::ui::Button* button, const char* name, engine::Vec2 position,
                           std::function<void(engine::Ref*, engine::ui::Widget::TouchEventType)> handler) {
    button->setName(name);
    button->setPosition(position);
    button->addTouchEventListener(std::move(handler));
    return button;
}
}  // namespace

engine::ui::Button* makeButton(const std::string& picture, const char* name, engine::Vec2 position,
                               std::function<void(engine::Ref*, engine::ui::Widget::TouchEventType)> handler,
                               const std::string& pressed) {
    engine::ui::Button* button = engine::ui::Button::create(picture, pressed);
    // A missing picture still yields a button that can be named, placed and given its handler.
    if (!button) button = engine::ui::Button::create();
    return placed(button, name, position, std::move(handler));
}

engine::ui::Button* makeWayButton(const std::string& picture, const engine::Size& size, const char* title,
                                  const char* name, engine::Vec2 position,
                                  std::function<void(engine::Ref*, engine::ui::Widget::TouchEventType)> handler) {
    return placed(layout::LayoutButton::create(picture, size, title), name, position, std::move(handler));
}

engine::ui::Button* makeBackButton(engine::Vec2 position,
                                   std::function<void(engine::Ref*, engine::ui::Widget::TouchEventType)> handler) {
    return makeWayButton(uiPicture("%sParent/sys_btn_back.png"), engine::Size(110, 110), "返回", "back", position,
                         std::move(handler));
}

// The main page is shown at scale 0.5, so 2048 x 1100 comes to 1024 x 550 on screen, the full
// width of the landscape content area.
engine::Sprite* makePage(const std::string& path) {
    return layout::sprite(path, engine::Size(2048, 1100));
}

std::string senderName(engine::Ref* sender) {
    // A null sender, or one that is not a node, gives an empty name, which matches no branch in
    // the button handler.
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getName() : "";
}

// The fraction is cut off, not rounded: 15.9 gives 15.
int limitFromSlider(float value) { return static_cast<int>(value); }

int initialLimit(const std::string& stored) {
    int value = userdoc::leadingInt(stored);
    // The accepted range equals the slider's minimum and maximum. A stored 30 is kept, while 0 or
    // 31 falls back to 15.
    return value >= 1 && value <= 30 ? value : 15;
}

}  // namespace parentarea

using namespace parentarea;

namespace {

// Serves as both z-order and tag of the loading overlay; signOut finds an overlay that is already
// up by this tag.
constexpr int kLoadingTag = 99999;
constexpr const char* kUnsentText = "记录未能上传，下次登录时再上传";
// Long enough for a parent to read the line; dark brown, as white cannot be read on the cream page.
constexpr float kUnsentTextSeconds = 3.5f;
const engine::Color4B kUnsentTextColor(90, 50, 20, 255);

rapidjson::Document* userInfo() {
    SLInfoForJsonManager* manager = Global::getInstance()->getUserDataManager();
    // Null both when there is no manager and when it has no document, so callers need a single
    // test.
    return manager ? manager->getUserInfoDoc() : nullptr;
}

engine::Label* textLabel(const std::string& text, float size, engine::Size box, engine::Vec2 position,
                         const char* name) {
    engine::Label* label = engine::Label::createWithSystemFont(text, "Helvetica", size, box,
                                                               engine::TextHAlignment::LEFT,
                                                               engine::TextVAlignment::CENTER);
    label->setTextColor(engine::Color4B(0, 0, 0, 255));
    // Anchored at the middle of the left edge, so the position marks where the text begins and a
    // longer text grows to the right.
    label->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    label->setPosition(position);
    label->setName(name);
    return label;
}

}  // namespace

engine::Scene* ParentLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    ParentLayer* layer = ParentLayer::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

ParentLayer::ParentLayer() {
    // The callbacks hold a plain pointer to this layer, so the registration must not outlive it;
    // the destructor ends it.
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, [this](engine::Ref* sender) { appEnterBackground(sender); },
                        "applicationDidEnterBackground");
    centre->addObserver(this, [this](engine::Ref* sender) { appEnterForeground(sender); },
                        "applicationWillEnterForeground");
}

// Without this, a later background or foreground notification would call into a destroyed layer.
ParentLayer::~ParentLayer() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

bool ParentLayer::init() {
    if (!engine::Layer::init()) return false;
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    // The content keeps a fixed logical size and is centred in the visible area. Visible 1136 x
    // 640 gives 1024 x 640 at offset (56, 0); visible 640 x 1136 gives 640 x 1024 at (0, 56). A
    // square area counts as portrait.
    logicSize = visibleSize.width > visibleSize.height ? engine::Size(1024, 640) : engine::Size(640, 1024);

    engine::Sprite* backdrop = makeSprite(uiPicture("%sUsers/sys_uesr_bg.png"));
    backdrop->setScale(0.5f);
    backdrop->setPosition(engine::Vec2(visibleSize.width / 2, visibleSize.height / 2));
    addChild(backdrop, -1);

    contentLayer = engine::Layer::create();
    contentLayer->setPosition(engine::Vec2((visibleSize.width - logicSize.width) / 2,
                                           (visibleSize.height - logicSize.height) / 2));
    addChild(contentLayer);
    requestLayer = nullptr;
    // The sub-pages are built about a second later, and until then these pointers must be null
    // because the button handler tests them before it shows a page.
    cleanupPage = privacyPage = agreementPage = accountPage = nicknamePage = passwordPage = nullptr;

    buildMainPage();
    // The action runs on the layer itself, so the captured pointer is valid whenever the callback
    // fires.
    runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                       engine::CallFunc::create([this]() { initParentSubPages(); }), nullptr));
    return true;
}

// Build order matters here: the limit's digits must be on the page before the slider is given its
// value, because the slider's first report looks them up by name and writes the limit to the
// record.
void ParentLayer::buildMainPage() {
    mainPage = makePage(uiPicture("%sParent/sys_adult_parentCenter_bg.png"));
    mainPage->setScale(0.5f);
    mainPage->setPosition(engine::Vec2(logicSize.width / 2, logicSize.height / 2 + 10));
    contentLayer->addChild(mainPage);
    // Positions on the page are in its own unscaled units. At scale 0.5 the back button at (65,
    // 953) appears 32.5 to the right of and 476.5 above the page's lower-left corner.
    float w = mainPage->getContentSize().width;
    // One handler serves all buttons of this page and tells them apart by name.
    auto handler = [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { centerBtnsCallBcak(s, t); };

    const engine::Size pageButton(320, 130);
    mainPage->addChild(makeBackButton({65, 953}, handler));
    mainPage->addChild(makeWayButton(uiPicture("%sParent/sys_adult_parentCenter_btn_clean.png"), pageButton, "清理月份",
                                     "cleanup", {w / 2 - 360, 120}, handler));
    mainPage->addChild(makeWayButton(uiPicture("%sParent/sys_adult_parentCenter_btn_privacyPolicy.png"), pageButton,
                                     "隐私政策", "private", {w / 2, 120}, handler));
    mainPage->addChild(makeWayButton(uiPicture("%sParent/sys_adult_parentCenter_btn_logOut.png"), pageButton,
                                     "退出登录", "relogin", {w / 2 + 360, 120}, handler));
    mainPage->addChild(makeWayButton(uiPicture("%sParent/sys_adult_parentCenter_btn_manage.png"),
                                     engine::Size(320, 110), "账号管理", "usernamepassword", {w / 2 + 360, 703}, handler));

    mainPage->addChild(textLabel(Global::loadString("nickname", ""), 42, {600, 50}, {360, 770}, "userName"));
    mainPage->addChild(textLabel(Global::loadString("ucode", ""), 42, {400, 50}, {360, 705}, "userId"));
    mainPage->addChild(textLabel(Global::loadString("version", ""), 42, {400, 50}, {360, 640}, "versionName"));
    mainPage->addChild(textLabel("v" + Global::getAppVersion(), 34, {200, 40}, {w / 2 + 360, 43}, "versionNo"));

    // The stored limit; a document without it gets one (15) at the first save below.
    std::string stored;
    if (rapidjson::Document* doc = userInfo()) stored = userdoc::text(userdoc::member(doc, "user"), "parentLimitTime");
    // The atlas starts at '0' with cells 30 wide and 32 high, so the digit 5 is taken from the
    // sixth cell.
    engine::Node* digits =
        engine::LabelAtlas::create(stored, uiPicture("%sParent/sys_adult_parentCenter_timeNum.png"), 30, 32, '0');
    // Without the digit picture a plain label takes over. Both kinds share the name "timeNum", and
    // valueChangedControlSlider handles either; limitLabel is set here only in this fallback.
    if (!digits) {
        limitLabel = engine::Label::createWithSystemFont(stored, "Helvetica", 32);
        limitLabel->setTextColor(engine::Color4B(0, 0, 0, 255));
        digits = limitLabel;
    }
    digits->setColor(engine::Color3B(0, 0, 0));
    digits->setName("timeNum");
    digits->setPosition(engine::Vec2(905, 447));
    mainPage->addChild(digits);

    slider = engine::ui::Slider::create();
    slider->loadBarTexture(uiPicture("%sParent/sys_adult_parentCenter_slider_bg.png"));
    slider->loadProgressBarTexture(uiPicture("%sParent/sys_adult_parentCenter_slider_bg.png"));
    slider->loadSlidBallTextures(uiPicture("%sParent/sys_adult_parentCenter_switch_btn.png"));
    slider->setName("limitSlider");
    slider->setPosition(engine::Vec2(804, 320));
    slider->setMinimumValue(1.0f);
    slider->setMaximumValue(30.0f);
    // Attached after the range is set, so setting the range cannot store a limit, and before
    // setValue, so that the starting value does reach the handler.
    slider->addEventListener([this](engine::Ref* s, engine::ui::Slider::EventType t) { valueChangedControlSlider(s, t); });
    mainPage->addChild(slider);
    slider->setValue(static_cast<float>(initialLimit(stored)));  // reports once: stores the value

    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Both switches count as on until a choice has been stored.
    musicOn = store->getBoolForKey("bBackgroundMusic", true);
    effectOn = store->getBoolForKey("bEffect", true);
    const char* musicPicture = musicOn ? "%sParent/sys_adult_parentCenter_switch_btnmusic_on.png"
                                       : "%sParent/sys_adult_parentCenter_switch_btnmusic_off.png";
    const char* effectPicture = effectOn ? "%sParent/sys_adult_parentCenter_switch_btnsound_on.png"
                                         : "%sParent/sys_adult_parentCenter_switch_btnsound_off.png";
    // The same picture is used for the normal and the pressed state; flipSound likewise replaces
    // both together.
    mainPage->addChild(makeButton(uiPicture(musicPicture), "music", {358, 447}, handler, uiPicture(musicPicture)));
    mainPage->addChild(makeButton(uiPicture(effectPicture), "effect", {358, 314}, handler, uiPicture(effectPicture)));
}

// Runs for a drag and also for the setValue call in buildMainPage. The digits are updated first,
// so they follow the slider even when there is no document to store the limit in.
void ParentLayer::valueChangedControlSlider(engine::Ref* sender, engine::ui::Slider::EventType type) {
    if (type != engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED) return;
    auto* source = dynamic_cast<engine::ui::Slider*>(sender);
    if (!source) return;
    // Sixteen bytes hold any 32-bit int: at most 11 characters and the terminating zero.
    char text[16];
    std::snprintf(text, sizeof text, "%d", limitFromSlider(source->getValue()));
    engine::Node* digits = mainPage->getChildByName("timeNum");
    // The node is one of two unrelated label types, so at most one of these casts succeeds.
    if (auto* atlas = dynamic_cast<engine::LabelAtlas*>(digits)) atlas->setString(text);
    if (auto* label = dynamic_cast<engine::Label*>(digits)) label->setString(text);
    rapidjson::Document* doc = userInfo();
    if (!doc || !doc->IsObject()) {
        engine::log("ParentLayer: no user document to store the limit in");
        return;
    }
    rapidjson::Value& user = userdoc::objectMember(*doc, "user", doc->GetAllocator());
    // The limit is stored as text, which is how buildMainPage reads it back: a slider value of 7.8
    // is saved as "7".
    userdoc::setText(user, "parentLimitTime", text, doc->GetAllocator());
    // The manager needs no test here, because userInfo() has just obtained the document from it.
    Global::getInstance()->getUserDataManager()->saveDataForJson();
}

void ParentLayer::centerBtnsCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // Acts only when a touch is released on the button, and not at all while a sign-out is
    // running, so the page cannot be left or changed before the upload's outcome is known.
    if (type != engine::ui::Widget::TouchEventType::ENDED || signOutPending) return;
    std::string name = senderName(sender);
    if (name == "back") {
        addChild(Loading::create(), kLoadingTag, kLoadingTag);
        if (engine::Scene* home = LodingLayer::createScene()) engine::Director::getInstance()->replaceScene(home);
    } else if (name == "cleanup") {
        // The page is still null during the first second after opening; a tap then does nothing.
        if (cleanupPage) showPage(mainPage, cleanupPage);
    } else if (name == "private") {
        if (privacyPage) showPage(mainPage, privacyPage);
    } else if (name == "usernamepassword") {
        if (accountPage) showPage(mainPage, accountPage);
    } else if (name == "relogin") {
        signOut(false);
    } else if (name == "music" || name == "effect") {
        flipSound(dynamic_cast<engine::ui::Button*>(sender), name == "music");
    }
}

void ParentLayer::flipSound(engine::ui::Button* button, bool music) {
    // The handler passes the result of a cast, which is null when the sender is not a button.
    if (!button) return;
    button->setTouchEnabled(false);
    AudioGlobal* audio = AudioGlobal::getInstance();
    // A reference to the member itself, so flipping it also updates musicOn or effectOn for the
    // next tap.
    bool& state = music ? musicOn : effectOn;
    state = !state;
    if (music) {
        audio->setBackgroundMusicEnabled(state);
        // Switching on starts the stage music only when nothing is playing, so music that is
        // already running does not begin again.
        if (state && !audio->isBackgroundMusicPlaying()) audio->playBackgroundMusic(kStageMusic, true);
    } else {
        audio->setEffectEnabled(state);
    }
    const char* picture = music ? (state ? "%sParent/sys_adult_parentCenter_switch_btnmusic_on.png"
                                         : "%sParent/sys_adult_parentCenter_switch_btnmusic_off.png")
                                : (state ? "%sParent/sys_adult_parentCenter_switch_btnsound_on.png"
                                         : "%sParent/sys_adult_parentCenter_switch_btnsound_off.png");
    button->loadTextureNormal(uiPicture(picture));
    button->loadTexturePressed(uiPicture(picture));
    button->setTouchEnabled(true);
}

void ParentLayer::showPage(engine::Sprite* hide, engine::Sprite* show) {
    // Either argument may be null. The pages are only hidden, not removed, so a page keeps its
    // nodes and their state for the next visit.
    if (hide) hide->setVisible(false);
    if (show) show->setVisible(true);
    // The hidden page's pictures go before the shown page's come.
    if (auto it = pagePictures.find(hide); hide && it != pagePictures.end())
        for (LazyPicture& picture : it->second) picture.letGo();
    if (auto it = pagePictures.find(show); show && it != pagePictures.end())
        for (LazyPicture& picture : it->second) picture.want(true);
}

engine::Sprite* ParentLayer::pagePicture(engine::Sprite* page, const std::string& path) {
    LazyPicture picture;
    engine::Sprite* sprite = picture.create(path);
    // A picture that cannot be created is replaced by an empty sprite and is not registered, so
    // showPage has nothing to load or release for it.
    if (!sprite) return engine::Sprite::create();
    // Files the picture under the page whose showing and hiding controls it. Without a page, the
    // sprite is itself the page and becomes its own key.
    pagePictures[page ? page : sprite].push_back(picture);
    return sprite;
}

void ParentLayer::toast(const std::string& text) {
    TipsShow* tips = TipsShow::create();
    // Lies above the pages but below the loading overlay, whose z-order is 99999.
    addChild(tips, 9999);
    tips->showTips(text);
}

// Sign-out: the touch shield goes up, the latest record is uploaded (past the 120 s gate) and
// only its outcome lets the tokens go; a failed upload leaves the record file for the next
// sign-in. The layer stays alive until the outcome arrives.
void ParentLayer::signOut(bool afterPasswordChange) {
    // A second request during the upload is ignored; otherwise the sign-out would be finished
    // twice.
    if (signOutPending) return;
    signOutPending = true;
    // Keeps an overlay that is already up, so there is a single one to find by tag when the
    // failure text is set.
    if (!getChildByTag(kLoadingTag)) addChild(Loading::create(), kLoadingTag, kLoadingTag);
    engine::log("ParentLayer: sign-out%s; uploading the record first", afterPasswordChange ? " after a password change" : "");
    // Holds the layer for the callback, which captures a plain pointer to it. The release() at the
    // callback's end is the counterpart, so the two must stay paired.
    retain();
    Global::getInstance()->uploadRecordNow("sign-out", [this](bool uploaded) {
        if (uploaded) {
            finishSignOut();
        } else {
            // Said on the overlay for a moment; the record goes out at the next sign-in.
            if (auto* loading = dynamic_cast<Loading*>(getChildByTag(kLoadingTag))) {
                loading->setText(kUnsentText);
                if (auto* text = dynamic_cast<engine::Label*>(loading->getChildByName(Loading::kTextName)))
                    text->setTextColor(kUnsentTextColor);
            }
            // Waits 3.5 s so that the message can be read; the sign-out is then completed just as
            // after a successful upload.
            runAction(engine::Sequence::create(engine::DelayTime::create(kUnsentTextSeconds),
                                               engine::CallFunc::create([this] { finishSignOut(); }), nullptr));
        }
        // Must stay the last statement: it may drop the final reference, after which the layer's
        // members can no longer be used.
        release();
    });
}

// Both outcomes end here, at once after a successful upload and 3.5 s later after a failed one.
void ParentLayer::finishSignOut() {
    Global::getInstance()->saveUserDataForJson("sign-out", "", 0, "");
    // Drops the tokens, switches music and effects on and shows the login screen.
    signOutToLoginScreen(true);
}

void ParentLayer::appEnterBackground(engine::Ref*) {
    // The cover is created on the first switch to the background and then reused, so repeated
    // switches do not pile up sprites.
    if (engine::Node* cover = getChildByName("applicationCover")) {
        cover->setVisible(true);
        return;
    }
    engine::Sprite* cover = makeSprite("UtilitiesImage/logo.png");
    cover->setScale(0.5f);
    cover->setPosition(engine::Vec2(visibleSize.width / 2, visibleSize.height / 2));
    cover->setName("applicationCover");
    addChild(cover, 99999);
}

void ParentLayer::appEnterForeground(engine::Ref*) {
    // Only hidden, so that appEnterBackground can find it by name next time. Without an earlier
    // cover there is nothing to do.
    if (engine::Node* cover = getChildByName("applicationCover")) cover->setVisible(false);
}

// Called from the delayed action in init, when mainPage and contentLayer already exist.
void ParentLayer::initParentSubPages() {
    initCleanupPage();
    initAccountPages();
}
