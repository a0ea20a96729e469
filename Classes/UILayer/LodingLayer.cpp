// The home screen: its build, the sky, the parents' gate, the video-app button, the home
// tutorial, the way into a month and the texture preloading chain. The promotion window and the
// daily gifts are in LodingLayerPromo.cpp and LodingLayerGifts.cpp.

#include "UILayer/LodingLayer.h"

#include "UILayer/KeloPromo.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "UILayer/HomeLinks.h"
#include "UILayer/LayoutButton.h"
#include "UILayer/ParentalGate.h"
#include "UILayer/ScorePageLayer.h"
#include "Utilities/AppEventRecord.h"
#include "Utilities/Global.h"
#include "Utilities/Loading.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/Actions.h"
#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"

using engine::Vec2;

namespace {

constexpr float kCloudLoopSeconds = 100.0f;
// The key of digit d is looked up by the tag 1000 + d, so digit 7 has the tag 1007.
constexpr int kDigitTagBase = 1000;
// From the bottom up the screen stacks the sky at 0, the cloud bands at 1, the planets at 2, the
// buttons at 3, the gift cover and the gate at 5, and the tutorial at 999.
constexpr int kTutorialZ = 999;
constexpr int kGateZ = 5;
constexpr const char* kDigitLabelName = "gateDigit";
// The layout's size of the parents' button (drawn at half size).
const engine::Size kParentButtonSize(150, 150);

// `showGateCode` finds the board's code labels by these names, so they must match the ones
// `parentalgate::codeLabel` gives.
std::string codeLabelName(int j) {
    return "chNum" + std::to_string(j);
}

std::string ui(const char* path) {
    return std::string("UILayer/") + path;
}

// An engine button of the normal picture (pressed and disabled pictures empty), or null.
engine::ui::Button* plainButton(const std::string& normal) {
    return engine::ui::Button::create(normal, "", "");
}

// Returns a pointer into the user document. Adding members to the document can move its values, so
// the pointer is fetched anew for each use and not kept.
rapidjson::Value* newbieFlags() {
    rapidjson::Document* doc = Global::getInstance()->getUserDataManager()->getUserInfoDoc();
    // A document that holds anything but an object is turned into an empty one, so that the member
    // can be added.
    if (!doc->IsObject()) doc->SetObject();
    return &userdoc::objectMember(*doc, "dataNewbie", doc->GetAllocator());
}

int newbieFlag(const char* key) {
    return userdoc::leadingInt(newbieFlags(), key, 0);
}

void setNewbieFlag(const char* key, const char* value) {
    rapidjson::Document* doc = Global::getInstance()->getUserDataManager()->getUserInfoDoc();
    // The text must come from the document's own allocator, which owns the memory of its values.
    userdoc::setText(*newbieFlags(), key, value, doc->GetAllocator());
}

// A draw of the gate: reseeds the 48-bit generator with the time in seconds, then the next
// value modulo n. The code is a child deterrent, not a secret.
int gateDraw(int n) {
    engine::random::seed48(Global::nowSeconds());
    return static_cast<int>(engine::random::next48() % n);
}

// Three distinct digits: shuffle the ten and drop the last until three are left.
std::vector<int> drawGateCode() {
    // A pinned code replaces the draw altogether.
    if (const auto& pinned = parentalgate::pinnedCode()) return {(*pinned)[0], (*pinned)[1], (*pinned)[2]};
    std::vector<int> digits = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    while (digits.size() > 3) {
        // Each pass swaps position i with one from 0 to i, so the index stays in range. Seven
        // passes, over ten digits down to four, leave three.
        for (std::size_t i = 1; i < digits.size(); ++i)
            std::swap(digits[i], digits[static_cast<std::size_t>(gateDraw(static_cast<int>(i + 1)))]);
        digits.pop_back();
    }
    return digits;
}

// The home tutorial's steps (the area relative to the screen centre, dx the layout's offset).
HomeTutorialStep tutorialStep(int step, float dx) {
    HomeTutorialStep s;
    s.index = step;
    // The centre moves left with the extra width: on a screen 1136 wide dx is (1136 - 1024) / 2 =
    // 56, which gives x = -406.
    s.areaCentre = Vec2(-350.f - dx, 90.f);
    switch (step) {
        case 2:
            s.showMascot = true;
            s.voice = "voice_tutorial_1";
            s.delay = 8.0f;
            break;
        case 3:
            s.areaSize = engine::Size(270.f, 270.f);
            s.showMascot = true;
            s.voice = "voice_tutorial_2";
            s.delay = 5.0f;
            break;
        // The other steps, such as 1 and 4, keep an area of zero size and have no mascot, voice or
        // delay.
        default:
            break;
    }
    return s;
}

}  // namespace

engine::Scene* LodingLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    LodingLayer* layer = LodingLayer::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

LodingLayer::LodingLayer() {
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, [this](engine::Ref* sender) { appEnterBackground(sender); },
                        "applicationDidEnterBackground");
    centre->addObserver(this, [this](engine::Ref* sender) { appEnterForeground(sender); },
                        "applicationWillEnterForeground");
}

LodingLayer::~LodingLayer() {
    // The observers capture `this`, so they must go before the layer does, or a later notification
    // would call into a destroyed object.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    // A reply that comes after the screen has gone reaches nobody: the flag goes back here.
    releaseGiftFlag();
}

bool LodingLayer::init() {
    if (!engine::Layer::init()) return false;

    engine::random::seed48(Global::nowSeconds());
    engine::random::next48();
    sheetIndex = 0;
    imageIndex = 0;
    requestLayer = nullptr;
    gateNode = nullptr;
    promoWindow = nullptr;
    promoLayer = nullptr;
    tutorialOverlay = nullptr;
    giftAnims.fill(nullptr);

    visibleSize = engine::Director::getInstance()->getVisibleSize();
    layoutSize = engine::Size(1024.f, 640.f);
    const float W = visibleSize.width, H = visibleSize.height;

    // Both pictures share z 0, so the order of this list is their drawing order, with the stars
    // over the cloud. A picture that cannot be made is left out.
    for (const char* picture : {"sys_world_bg_cloud.png", "sys_world_bg_stars.png"}) {
        if (engine::Sprite* sky = engine::Sprite::create(ui(picture))) {
            sky->setPosition(W / 2, H / 2);
            sky->setScale(0.5f);
            addChild(sky, 0);
        }
    }
    addClouds();

    if (engine::Node* planets = HomeLinks::get().createPlanetScreen()) {
        planets->setName(kPlanetScreenName);
        addChild(planets, 2);
    }
    addButtons();

    giftCover = plainButton(ui("blank.png"));
    if (giftCover) {
        giftCover->setPosition(Vec2(W / 2, H / 2));
        // Scaled up a hundredfold so that one small picture covers the screen. It starts hidden,
        // and its clicks go to `coverCallback`.
        giftCover->setScale(100.f);
        giftCover->addClickEventListener([this](engine::Ref* sender) { coverCallback(sender); });
        addChild(giftCover, 5);
        giftCover->setVisible(false);
    }

    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       engine::CallFunc::create([this] { requestGiftRecord(); })));

    // The two flags count only as a pair. A player who left with the first at 1 and the second at
    // 0 gets both back to 0 and sees the tutorial from the start.
    if (newbieFlag("newbieState_1") == 0 || newbieFlag("newbieState_2") == 0) {
        setNewbieFlag("newbieState_1", "0");
        setNewbieFlag("newbieState_2", "0");
    }
    // The window first: a lesson due now waits for it to be closed.
    showKELOAlert(0);
    if (newbieFlag("newbieState_1") == 0) startHomeTutorial();
    return true;
}

void LodingLayer::addClouds() {
    // Drawn once and passed to both bands, so the top and the bottom clouds drift the same way.
    int dir = engine::random::next48() % 2 == 1 ? 1 : -1;
    const float W = visibleSize.width, H = visibleSize.height;
    topCloud = addCloudBand("sys_world_bg_cloud_op.png", Vec2(W / 2, H), Vec2(0.5f, 1.f), dir);
    bottomCloud = addCloudBand("sys_world_bg_cloud_bt.png", Vec2(W / 2, 0), Vec2(0.5f, 0.f), dir);
}

// One cloud band and its copy beside it, drifting by its drawn width every 100 s and put back.
engine::Sprite* LodingLayer::addCloudBand(const char* picture, const Vec2& home, const Vec2& anchor, int dir) {
    engine::Sprite* band = engine::Sprite::create(ui(picture));
    if (!band) return nullptr;
    // The anchor pins the band to its edge of the screen: the top band hangs from its upper side
    // and the bottom one stands on its lower side.
    band->setAnchorPoint(anchor);
    band->setPosition(home);
    band->setScale(0.5f);
    addChild(band, 1);
    engine::Size size = band->getContentSize();
    if (engine::Sprite* copy = engine::Sprite::create(ui(picture))) {
        // The copy sits on the side the drift comes from, in the band's own unscaled coordinates.
        // Drifting right, it fills the space from -width to 0 and follows the band in.
        copy->setPosition(dir > 0 ? Vec2(-size.width / 2, size.height / 2) : Vec2(3 * size.width / 2, size.height / 2));
        band->addChild(copy);
    }
    // At half scale, half the width is the full drawn width: a picture 2048 wide is drawn 1024
    // wide and moves 1024 in 100 s. The copy then stands exactly where the band began, so putting
    // the band back makes no visible jump.
    band->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([band, home] { band->setPosition(home); }),
        engine::MoveBy::create(kCloudLoopSeconds, Vec2(static_cast<float>(dir) * size.width / 2, 0.f)))));
    return band;
}

void LodingLayer::addButtons() {
    const float W = visibleSize.width, H = visibleSize.height;
    if (engine::ui::Button* parents =
            layout::button(ui("sys_utilities_bt_system.png"), kParentButtonSize, "家长", kParentButtonName,
                           Vec2(0.93f * W, 0.9f * H), [this](engine::Ref* sender) { btnsCallback(sender); })) {
        parents->setScale(0.5f);
        addChild(parents, 3);
    }
    bool kelo = Global::getSystemTimeYearMonthDay().compare(Global::videoToPemaruTime) >= 0;
    if (engine::ui::Button* video = plainButton(ui(kelo ? "pemaru_kelo_app.png" : "pemaru_video_app.png"))) {
        // The centre is taken from the unscaled size, so the 0.8 scale leaves a margin of a tenth
        // of the picture at the corner: one of 200x100 is centred at (100, 50) and spans 20 to 180
        // across.
        engine::Size own = video->getNormalTextureSize();
        video->setPosition(Vec2(own.width / 2, own.height / 2));
        video->setScale(0.8f);
        video->setName(kVideoButtonName);
        video->addClickEventListener([this](engine::Ref* sender) { btnsCallback(sender); });
        addChild(video, 3);
    }
}

engine::Node* LodingLayer::planetScreen() const {
    // Looked up by name on each call and not kept in a member; null when the link made no planet
    // screen.
    return getChildByName(kPlanetScreenName);
}

// --- Buttons and the parental gate -----------------------------------------------------------

void LodingLayer::btnsCallback(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    // The name alone selects the action, so renaming a button cuts it off. The reference points
    // into the sender, which closing the gate may free, so it must not be read after a branch has
    // run.
    const std::string& name = node->getName();
    if (name == kParentButtonName) {
        gateValue = 0;
        gateTaps = 0;
        initParentEnterNode();
    } else if (name == kVideoButtonName) {
        if (Global::uploadLog) Global::getInstance()->uploadDataLog(appEventRecord("openPemaruVideo"), true);
        openVideoApp();
    } else if (name == "xBtn") {
        closeGate();
    } else if (name == "numBtn") {
        onGateDigit(dynamic_cast<engine::ui::Button*>(node));
    } else if (name == "ScorePage") {
        // No button of the app bears this name: the layout test page is reached by name only.
        if (engine::Scene* page = ScorePageLayer::createScene()) engine::Director::getInstance()->replaceScene(page);
    }
}

void LodingLayer::openVideoApp() {
    kelo::openVideoApp();
}

void LodingLayer::closeGate() {
    // Takes the board and its keys away together. The pointer is cleared at once because
    // `onGateDigit` uses it to tell whether a gate is open.
    if (gateNode) gateNode->removeFromParent();
    gateNode = nullptr;
    gatePictures.letGo();
}

void LodingLayer::initParentEnterNode() {
    const float W = visibleSize.width, H = visibleSize.height;
    // The board's parts are made between `building` and `built`, and `closeGate` ends with
    // `letGo`; a new part of the board belongs between the first two calls.
    gatePictures.building();
    gateNode = engine::Node::create();
    gateNode->setPosition(W / 2, H / 2 - 40);
    addChild(gateNode, kGateZ);

    auto onClick = [this](engine::Ref* sender) { btnsCallback(sender); };
    parentalgate::addTouchFrame(gateNode);
    parentalgate::addBoardPicture(gateNode, onClick);
    for (int d = 0; d < 10; ++d)
        if (engine::ui::Button* digit = parentalgate::digitKey(d, "numBtn", onClick)) gateNode->addChild(digit);
    for (int j = 0; j < 3; ++j)
        if (engine::Node* label = parentalgate::codeLabel(j)) gateNode->addChild(label);
    gatePictures.built();
    // Must follow the making of the keys and labels, because it finds them among the children of
    // `gateNode`.
    showGateCode();
}

void LodingLayer::showGateCode() {
    std::vector<int> code = drawGateCode();
    // The node's tag carries the expected answer. The digits 0, 4, 7 give 47, and `onGateDigit`
    // builds its value the same way, so a leading zero still matches.
    gateNode->setTag(code[0] * 100 + code[1] * 10 + code[2]);
    for (int j = 0; j < 3; ++j)
        parentalgate::setDigitText(gateNode->getChildByName(codeLabelName(j)), code[static_cast<std::size_t>(j)]);
    // The keypad's labels of the code's digits are named for their place in it, so that scripts
    // can enter the code by name as a grown-up reads it from the board.
    for (int d = 0; d < 10; ++d) {
        engine::Node* button = gateNode->getChildByTag(kDigitTagBase + d);
        if (!button) continue;
        for (engine::Node* child : button->getChildren()) {
            if (!parentalgate::isDigitLabel(child)) continue;
            // The neutral name is put back first, so that a label named for the previous code does
            // not keep its old place. With the code 4, 0, 7 the label on key 0 becomes
            // "codeDigit1".
            child->setName(kDigitLabelName);
            for (int j = 0; j < 3; ++j)
                if (code[static_cast<std::size_t>(j)] == d) child->setName("codeDigit" + std::to_string(j));
        }
    }
}

void LodingLayer::onGateDigit(engine::ui::Button* digit) {
    if (!digit || !gateNode) return;
    // Each key counts once per attempt, which suits a drawn code because its digits are distinct.
    digit->setEnabled(false);
    // Taps on 4, 0, 7 build 4, then 40, then 407. Nothing is compared before the third tap.
    gateValue = gateValue * 10 + (digit->getTag() - kDigitTagBase);
    if (++gateTaps < 3) return;

    if (gateValue == gateNode->getTag()) {
        engine::log("parental gate passed");
        // The comparison has to come before this, since the expected value goes away with the gate
        // node. `digit` must not be used from here on either.
        closeGate();
        addLoadingOverlay();
        // Built once the home screen and its pictures are gone, as the month scene is; without a
        // parents' area the home screen comes again.
        engine::Director::getInstance()->replaceScene([]() -> engine::Scene* {
            // The function captures nothing because the layer that queued it is gone when it runs;
            // it must not be given `this`.
            engine::Scene* parents = HomeLinks::get().createParentScene();
            return parents ? parents : LodingLayer::createScene();
        });
        return;
    }
    gateValue = 0;
    gateTaps = 0;
    // Enables all ten keys instead of remembering which three were tapped.
    for (int d = 0; d < 10; ++d)
        if (auto* button = dynamic_cast<engine::ui::Button*>(gateNode->getChildByTag(kDigitTagBase + d)))
            button->setEnabled(true);
    engine::log("parental gate: wrong code; a new one is shown");
    showGateCode();
}

void LodingLayer::setBtnsTouchEnable(bool on) {
    // Affects the parents' button alone; the video button keeps its touch state.
    if (auto* button = dynamic_cast<engine::ui::Button*>(getChildByName(kParentButtonName)))
        button->setTouchEnabled(on);
}

void LodingLayer::addLoadingOverlay() {
    // `kLoadingTag` serves as both the z-order and the tag. If the overlay cannot be made, the
    // screen change goes on without it.
    if (Loading* loading = Loading::create()) addChild(loading, kLoadingTag, kLoadingTag);
}

// --- Home tutorial ---------------------------------------------------------------------------

void LodingLayer::ensureTutorialOverlay() {
    // One overlay serves the whole lesson. The link may give null, so callers test
    // `tutorialOverlay` again after this call.
    if (tutorialOverlay) return;
    tutorialOverlay = HomeLinks::get().createTutorialOverlay();
    if (!tutorialOverlay) return;
    // The areas in `tutorialStep` are measured from the screen centre, so the overlay has to sit
    // there.
    tutorialOverlay->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(tutorialOverlay, kTutorialZ);
}

void LodingLayer::showTutorialStep(int step) {
    if (!tutorialOverlay) return;
    // Half the width beyond the 1024 layout; negative on a narrower screen.
    float dx = (visibleSize.width - layoutSize.width) / 2;
    HomeLinks::get().showTutorialStep(tutorialOverlay, tutorialStep(step, dx));
}

void LodingLayer::startHomeTutorial() {
    // Done before the promotion check, so the list stays still while the lesson waits as well as
    // while it runs.
    HomeLinks::get().setPlanetListTouch(planetScreen(), false);
    // The promotion window would cover the lesson: it starts when the window is closed.
    if (promoPending) {
        tutorialAfterPromo = true;
        return;
    }
    ensureTutorialOverlay();
    if (!tutorialOverlay) return;
    showTutorialStep(1);
    // Step 2 comes at 4 s and step 3 at 13 s. Step 2 blocks touches for 8 s, until 12 s, so it is
    // over before step 3 begins; changing one of these times means checking the other.
    tutorialOverlay->runAction(engine::Sequence::create(
        engine::DelayTime::create(4.0f), engine::CallFunc::create([this] { showTutorialVoice1(); }),
        engine::DelayTime::create(9.0f), engine::CallFunc::create([this] { showTutorialVoice2(); })));
}

void LodingLayer::showTutorialVoice1() {
    showTutorialStep(2);
}

void LodingLayer::showTutorialVoice2() {
    showTutorialStep(3);
}

void LodingLayer::newbieInfoCallback() {
    // Starts the lesson only while the first flag is still 0, so a finished tutorial is not shown
    // again.
    if (newbieFlag("newbieState_1") != 0) return;
    startHomeTutorial();
}

// --- Into a month ----------------------------------------------------------------------------

void LodingLayer::goGameScene(int monthIndex) {
    // The index is used unchecked in `s_MonthStr` by `enterMonth`, so 0 to 11 is enforced here.
    if (monthIndex < 0 || monthIndex >= 12) {
        engine::log("LodingLayer: no month %d", monthIndex);
        return;
    }
    if (newbieFlag("newbieState_1") != 0) {
        enterMonth(monthIndex);
        return;
    }
    ensureTutorialOverlay();
    // With no overlay there is nothing to show or wait for, so the month opens at once.
    if (!tutorialOverlay) {
        enterMonth(monthIndex);
        return;
    }
    showTutorialStep(4);
    // Remembers which overlay this sequence belongs to, as the member may have changed by the time
    // it ends.
    engine::Node* overlay = tutorialOverlay;
    // Leaves step 4 on the screen for 2 s before the month is entered, then takes the overlay
    // away.
    tutorialOverlay->runAction(engine::Sequence::create(
        engine::DelayTime::create(2.0f), engine::CallFunc::create([this, monthIndex] { enterMonth(monthIndex); }),
        engine::CallFunc::create([this, overlay] {
            // Clears the member only if it still names this overlay, so that a newer one is not
            // lost.
            if (tutorialOverlay == overlay) tutorialOverlay = nullptr;
            overlay->removeFromParent();
        })));
}

void LodingLayer::enterMonth(int monthIndex) {
    Global* global = Global::getInstance();
    // The save runs while the earlier month string is still set; swapping these two calls would
    // change what it sees.
    global->saveDataForServer(0);
    global->setCurMonthStr(s_MonthStr[monthIndex].c_str());
    addLoadingOverlay();
    replaceWithMonthScene();
}

void LodingLayer::replaceWithMonthScene() {
    // The month scene is built once the home screen is gone and what it held and nothing else
    // holds has gone too; without a month scene the home screen comes again.
    engine::Director::getInstance()->replaceScene([]() -> engine::Scene* {
        // The order matters: animations hold sprite frames and frames hold textures, so each cache
        // can let go of its unused entries only after the one before it has been emptied.
        engine::AnimationCache::destroyInstance();
        engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
        engine::TextureCache::getInstance()->removeUnusedTextures();
        engine::Scene* month = HomeLinks::get().createMonthScene();
        return month ? month : LodingLayer::createScene();
    });
}

// --- Background and foreground ---------------------------------------------------------------

void LodingLayer::appEnterBackground(engine::Ref* /*sender*/) {}

void LodingLayer::appEnterForeground(engine::Ref* /*sender*/) {
    // The argument tells the occasions apart: `init` passes 0 and a return to the foreground
    // passes 1.
    showKELOAlert(1);
}

// --- Texture preloading chain ----------------------------------------------------------------

void LodingLayer::loadTextureForMonthList(const char* folder) {
    // Starts a chain that loads one texture at a time: first the single images, then the sprite
    // sheets, then the month scene. Each completion starts the next load, and the two indices hold
    // the position. A null folder counts as an empty one.
    std::string base = folder ? folder : "";
    engine::ValueMap list = engine::FileUtils::getInstance()->getValueMapFromFile(base + "/TextureList.plist");
    auto append = [&](const char* key, std::vector<std::string>& to) {
        auto found = list.find(key);
        // A key that is absent or is not an array adds nothing, so its stage of the chain is
        // simply passed over.
        if (found == list.end() || found->second.getType() != engine::Value::Type::VECTOR) return;
        // Entries are relative to the folder: "a.png" listed in the folder "x" becomes "x/a.png".
        for (const engine::Value& entry : found->second.asValueVector()) to.push_back(base + "/" + entry.asString());
    };
    append("loadResForImage", imageList);
    append("loadResForList", sheetList);
    imageIndex = 0;
    sheetIndex = 0;
    loadTextureForImage();
}

void LodingLayer::loadTextureForImage() {
    // Also covers an empty image list, which goes straight on to the sheets.
    if (imageIndex >= static_cast<int>(imageList.size())) {
        loadTextureForPlist();
        return;
    }
    retain();  // the completion comes in a later frame
    engine::TextureCache::getInstance()->addImageAsync(imageList[static_cast<std::size_t>(imageIndex)],
                                                       [this](engine::Texture2D* texture) {
                                                           // The callback runs before the release, which may
                                                           // drop the last reference and destroy the layer. The
                                                           // retain above has to be matched once per load.
                                                           imageAsyncCallback(texture);
                                                           release();
                                                       });
}

void LodingLayer::imageAsyncCallback(engine::Texture2D* /*texture*/) {
    engine::log("%d", imageIndex);
    // Moves on whether or not a texture arrived, so one unreadable image does not stop the chain.
    // The texture itself is not needed here.
    ++imageIndex;
    if (imageIndex < static_cast<int>(imageList.size()))
        loadTextureForImage();
    else
        loadTextureForPlist();
}

void LodingLayer::loadTextureForPlist() {
    // The end of the chain, reached after the last sheet or at once when no sheets are listed.
    if (sheetIndex >= static_cast<int>(sheetList.size())) {
        addLoadingOverlay();
        if (engine::Scene* month = HomeLinks::get().createMonthScene())
            engine::Director::getInstance()->replaceScene(month);
        return;
    }
    // Keeps the layer alive until the completion, as in `loadTextureForImage`, and is matched by
    // the release there.
    retain();
    // Sheets are listed without an extension: the entry "s" loads "s.png" here and "s.plist" in
    // the callback.
    engine::TextureCache::getInstance()->addImageAsync(sheetList[static_cast<std::size_t>(sheetIndex)] + ".png",
                                                       [this](engine::Texture2D* texture) {
                                                           plistImageAsyncCallback(texture);
                                                           release();
                                                       });
}

void LodingLayer::plistImageAsyncCallback(engine::Texture2D* texture) {
    engine::log("%d", sheetIndex);
    const std::string& sheet = sheetList[static_cast<std::size_t>(sheetIndex)];
    // Frames are registered only when their texture has loaded; a failed sheet is skipped and the
    // chain goes on.
    if (texture) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet + ".plist", texture);
    ++sheetIndex;
    // Called even after the last sheet, because the check at its start is what ends the chain.
    loadTextureForPlist();
}
