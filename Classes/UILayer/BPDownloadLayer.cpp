/*
 * Draws a scrolling row of twelve month planets and brings a month's package onto the device when
 * its planet is tapped and the month is not there yet. A tap runs through the download frame, the
 * parental gate and the package info request to requestCallback, which starts a poll for the
 * host's address and then a CurlDown worker thread. The worker leaves its state as text in
 * downloadStatus under statusMutex, and updateUI reads that text on the main thread to show
 * progress, notice a stall, unpack or give up. butIndex names the month throughout: the archive
 * and folder paths derive from it, so deletes and picture changes must run before it is set to -1.
 * touchCover and the holder's buttons are locked and released as a pair along the way. A separate
 * overlay with its own countdown shares the gate board.
 */
#include "UILayer/BPDownloadLayer.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <random>
#include <system_error>
#include <thread>

#include "UILayer/LayoutButton.h"
#include "UILayer/LodingLayer.h"
#include "UILayer/ParentalGate.h"
#include "Utilities/Global.h"
#include "Utilities/HttpClientLayer.h"
#include "Utilities/MonthPackage.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/ServiceHosts.h"
#include "Utilities/UserInfoDoc.h"
#include "Utilities/ZipUtils.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/WorkInFlight.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

// --- Links -------------------------------------------------------------------------------------

PlanetLinks PlanetLinks::defaults() {
    // Both links find the home screen by casting the holder to LodingLayer. With another holder,
    // switching touches does nothing and entering a month only writes a log line.
    PlanetLinks links;
    links.setHolderButtonsTouch = [](engine::Node* holder, bool on) {
        if (auto* home = dynamic_cast<LodingLayer*>(holder)) home->setBtnsTouchEnable(on);
    };
    links.enterMonth = [](engine::Node* holder, int monthIndex) {
        if (auto* home = dynamic_cast<LodingLayer*>(holder))
            home->goGameScene(monthIndex);
        else
            engine::log("BPDownloadLayer: month %d cannot be entered: no home screen holds the planets", monthIndex);
    };
    return links;
}

// The links are built on first use and handed out by reference, so assigning to a member changes
// what later taps call until reset() puts the defaults back.
PlanetLinks& PlanetLinks::get() {
    static PlanetLinks links = defaults();
    return links;
}

void PlanetLinks::reset() { get() = defaults(); }

// One shared object for the whole program; a changed value counts from the next read, even in the
// middle of a download.
PlanetSettings& planetSettings() {
    static PlanetSettings settings;
    return settings;
}

namespace {

// Fills the single %s that each picture format in this file begins with.
constexpr const char* kUi = "UILayer/";
constexpr const char* kNetworkMessage = "网络不稳定，请重新下载";
constexpr const char* kDoneMessage = "下载已完成!";
constexpr const char* kMessageTitle = "温馨提示";
// The layout's sizes: a planet (drawn at 0.43), the download frame and its two buttons (at 0.5).
const engine::Size kPlanetSize(520, 520);
// Passed for the stall tip as well as for the download frame.
const engine::Size kFrameSize(1000, 760);
const engine::Size kChoiceSize(320, 110);
// What a planet's stand-in says when its picture is missing: the month.
const char* const kMonthTitles[12] = {"九月", "十月", "十一月", "十二月", "一月", "二月",
                                      "三月", "四月", "五月", "六月", "七月", "八月"};

// The format must hold exactly one %s, for the folder: "%sblank.png" gives "UILayer/blank.png". A
// result over 255 bytes would be cut short.
std::string uiPicture(const char* format) {
    char text[256];
    std::snprintf(text, sizeof text, format, kUi);
    return text;
}

std::string writablePath() { return engine::FileUtils::getInstance()->getWritablePath(); }

// Null when there is no user data manager, so callers test the result before reading the record.
rapidjson::Document* userInfo() {
    SLInfoForJsonManager* manager = Global::getInstance()->getUserDataManager();
    return manager ? manager->getUserInfoDoc() : nullptr;
}

void saveUserInfo() {
    if (SLInfoForJsonManager* manager = Global::getInstance()->getUserDataManager()) manager->saveDataForJson();
}

// The month's entry of gameLockDic, or null.
rapidjson::Value* monthLock(const std::string& month) {
    // An entry that is not an object counts as missing, so callers may read and set its members
    // without testing the type again.
    rapidjson::Document* doc = userInfo();
    if (!doc || !doc->IsObject()) return nullptr;
    rapidjson::Value* month_ = userdoc::member(userdoc::member(doc, "gameLockDic"), month.c_str());
    return month_ && month_->IsObject() ? month_ : nullptr;
}

// A sender that is no node yields an empty name.
std::string buttonName(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getName() : "";
}

}  // namespace

// --- Building ----------------------------------------------------------------------------------

BPDownloadLayer::~BPDownloadLayer() {
    if (curlDown) {
        // A running worker must no longer report to this screen.
        curlDown->setDelegate(nullptr);
        // The release gives up this screen's reference only. A run still going holds the one taken
        // in threadStart, so the downloader outlives the screen until that run returns.
        curlDown->setStopDown();
        curlDown->release();
        curlDown = nullptr;
    }
}

bool BPDownloadLayer::init() {
    if (!engine::Layer::init()) return false;
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    requestLayer = nullptr;
    expectedMd5.clear();

    planetList = engine::ui::ListView::create();
    planetList->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
    planetList->setTouchEnabled(true);
    planetList->setBounceEnabled(true);
    planetList->setContentSize(visibleSize);
    planetList->setPosition(engine::Vec2(0, 0));
    planetList->setScrollBarEnabled(false);
    planetList->setSwallowTouches(false);
    addChild(planetList);

    // Each planet sits in a list item 340 wide, and planetButtons keeps the same order, so a
    // position in one is a position in the other. The month itself is read from the button's tag.
    for (int i = 0; i < 12; ++i) {
        auto* item = engine::ui::Layout::create();
        item->setName("layout");
        item->setContentSize(engine::Size(340, visibleSize.height));
        engine::ui::Button* button = makePlanetButton(i);
        placePlanet(button, i);
        item->addChild(button);
        planetButtons.pushBack(button);
        planetList->pushBackCustomItem(item);
    }
    planetList->doLayout();
    // The current month is centred at once; updateWorldInfo repeats the jump after it has
    // refreshed the planets.
    planetList->jumpToItem(centredItem(Global::getInstance()->getCurrentEnterBallIndex(), 12),
                           engine::Vec2(0.5f, 0.5f), engine::Vec2(0.5f, 0.5f));
    listReady = true;

    progressLabel = engine::Label::createWithSystemFont("", "Helvetica", 34);
    progressLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    progressLabel->setPosition(engine::Vec2(0.5f * visibleSize.width, 0.1f * visibleSize.height));
    progressLabel->setVisible(false);
    progressLabel->setName("progressLabel");
    addChild(progressLabel, 50);

    touchCover = engine::ui::Button::create(uiPicture("%sblank.png"));
    if (!touchCover) touchCover = engine::ui::Button::create();
    // Scaled up to lie over the whole screen. At z 999 it is above the planets and the progress
    // label (50) but below the download frame (1000) and the gate (1001), whose buttons therefore
    // stay within reach while it is shown.
    touchCover->setScale(100);
    touchCover->setName("touchCover");
    touchCover->setVisible(false);
    addChild(touchCover, 999);

    // Stays false until updateWorldInfo has run to its end.
    worldInfoReady = false;
    // An unpacking cut short left its staging folder, never a part of a month.
    monthpackage::removeLeftoverUnpacks(writablePath());
    updateWorldInfo();

    rapidjson::Document* doc = userInfo();
    // The overlay is considered only when the record's newbieState_2 starts with a number other
    // than 0, and then only with both advertisement switches on.
    if (userdoc::leadingInt(userdoc::member(doc, "dataNewbie"), "newbieState_2") != 0) {
        engine::log("非新手引导.");
        if (Global::showAds && Global::showAdsOn) initAds();
    } else {
        engine::log("新手引导.");
    }
    // Cleared whether or not the overlay was shown, so the next screen shows none unless the
    // switch is set again.
    Global::showAdsOn = false;
    return true;
}

// Month 0 counts as present without a look at the disk; for the others the disk decides, and the
// lock entry is brought into line with it. The tag carries the month index, which taps and picture
// changes go by, and the name carries the month code, which later goes into the package info
// request. The button starts hidden and is revealed by updateWorldInfo.
engine::ui::Button* BPDownloadLayer::makePlanetButton(int i) {
    bool present = i == 0 || monthPresent(i);
    if (i != 0) {
        setMonthFlag(i, present);
        engine::log("第 %d 个星球下载资源本地地址: %s", i + 1, (writablePath() + s_MonthStr[i]).c_str());
    }
    engine::ui::Button* button = layout::LayoutButton::create(planetPicture(i, present), kPlanetSize, kMonthTitles[i]);
    button->setScale(0.43f);
    button->addClickEventListener([this](engine::Ref* sender) { ballsCallback(sender); });
    button->setTag(i);
    button->setName(monthpackage::monthCode(i));
    button->setVisible(false);
    return button;
}

// Planets zigzag: even positions lie around 0.65 of the height, odd ones around 0.35, each shifted
// by up to 0.05 either way. On a height of 640 an even planet lands between 384 and 448, an odd
// one between 192 and 256. The x of 170 is the middle of the 340 wide item.
void BPDownloadLayer::placePlanet(engine::ui::Button* button, int position) {
    float r = engine::random::floatMinus1To1();
    float base = position % 2 == 0 ? 0.65f : 0.35f;
    button->setPosition(engine::Vec2(170, visibleSize.height * (base + 0.05f * r)));
}

// Months not on the device share one download picture. The others have their own, numbered from
// 01: index 3 gives "UILayer/sys_world_planet_04.png".
std::string BPDownloadLayer::planetPicture(int monthIndex, bool present) const {
    if (!present) return uiPicture("%ssys_world_planet_download.png");
    char text[256];
    std::snprintf(text, sizeof text, "%ssys_world_planet_%02d.png", kUi, monthIndex + 1);
    return text;
}

// Searches by tag, since the tag is the month. An index no button carries, such as the -1 butIndex
// takes after a download, changes nothing.
void BPDownloadLayer::setPlanetPicture(int monthIndex, const std::string& picture) {
    for (engine::ui::Button* button : planetButtons) {
        if (button->getTag() == monthIndex) {
            showPlanetPicture(button, picture);
            return;
        }
    }
}

// Works on the LayoutButton that makePlanetButton creates; a plain button keeps the picture it
// has.
void BPDownloadLayer::showPlanetPicture(engine::ui::Button* planet, const std::string& picture) {
    if (auto* shown = dynamic_cast<layout::LayoutButton*>(planet)) shown->showPicture(picture);
}

// Changes the record in memory only; saveUserInfo has to follow where the change must last. A
// month without a lock entry gets none here. The index is used on s_MonthStr directly, so it must
// be a real month.
void BPDownloadLayer::setMonthFlag(int monthIndex, bool present) {
    rapidjson::Value* lock = monthLock(s_MonthStr[monthIndex]);
    if (!lock) return;
    userdoc::setText(*lock, "IsDownload", present ? "1" : "0", userInfo()->GetAllocator());
}

// Tests only that something with the month's name exists in the writable folder, not what is in
// it. That is why a failed or abandoned download must remove the month folder: a partial one would
// pass for a complete month.
bool BPDownloadLayer::monthPresent(int monthIndex) {
    if (monthIndex == 0) return true;
    if (monthIndex < 0 || monthIndex > 11) return false;
    return ::access((writablePath() + s_MonthStr[monthIndex]).c_str(), F_OK) == 0;
}

// Keeps the list from centring on an end item, which has no neighbour on one side. With 12
// planets, 0 gives 1, 11 gives 10 and 5 stays 5. It needs a count of at least 3 to return an item
// between the ends.
int BPDownloadLayer::centredItem(int k, int count) {
    if (k <= 0) return 1;
    if (k >= count - 1) return count - 2;
    return k;
}

// Brings flags and pictures into line with the folders on disk, scrolls to the current month and
// plays the planets' entrance. It needs the list and its buttons to be built already.
void BPDownloadLayer::updateWorldInfo() {
    setMonthFlag(0, true);
    saveUserInfo();
    // Starts at 1 because the first planet is always present and keeps its picture and place. Here
    // l is the position in the row, while the tag gives the month.
    for (std::size_t l = 1; l < planetButtons.size(); ++l) {
        engine::ui::Button* button = planetButtons.at(l);
        placePlanet(button, static_cast<int>(l));
        int month = button->getTag();
        bool present = monthPresent(month);
        showPlanetPicture(button, planetPicture(month, present));
        setMonthFlag(month, present);
        engine::log("第 %d 个星球下载资源本地地址: %s", month + 1, (writablePath() + s_MonthStr[month]).c_str());
    }
    int current = Global::getInstance()->getCurrentEnterBallIndex();
    // Looks up the position of the planet tagged with the current month; if none has that tag, the
    // index itself serves as the position.
    int k = current;
    for (std::size_t l = 0; l < planetButtons.size(); ++l) {
        if (planetButtons.at(l)->getTag() == current) k = static_cast<int>(l);
    }
    planetList->jumpToItem(centredItem(k, static_cast<int>(planetButtons.size())), engine::Vec2(0.5f, 0.5f),
                           engine::Vec2(0.5f, 0.5f));
    for (std::size_t l = 0; l < planetButtons.size(); ++l) {
        engine::ui::Button* button = planetButtons.at(l);
        // Planets appear one after another, 0.1 s apart: the first at once, the twelfth after 1.1
        // s. Each is set to 0.3 just before it shows and springs to its resting 0.43 in 0.5 s,
        // slightly overshooting. The button runs the action itself, so the pointer the callback
        // captured is valid whenever the callback fires.
        button->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.1f * static_cast<float>(l)), engine::CallFunc::create([button] {
                button->setScale(0.3f);
                button->setVisible(true);
            }),
            engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 0.43f)), nullptr));
    }
    worldInfoReady = true;
}

void BPDownloadLayer::setListTouchEnable(bool enable) {
    // Does nothing while the list is not built.
    if (planetList) planetList->setTouchEnabled(enable);
}

// The holder is this screen's parent. An empty link leaves its buttons as they are.
void BPDownloadLayer::setHolderButtonsTouch(bool on) {
    if (PlanetLinks::get().setHolderButtonsTouch) PlanetLinks::get().setHolderButtonsTouch(getParent(), on);
}

// --- Planet taps -------------------------------------------------------------------------------

void BPDownloadLayer::enterMonth(int monthIndex) {
    engine::log("BPDownloadLayer: entering month %d", monthIndex);
    PlanetLinks::get().enterMonth(getParent(), monthIndex);
}

// Locks the screen first and decides afterwards. The tapped month also becomes the current one,
// which is what updateWorldInfo scrolls to.
void BPDownloadLayer::ballsCallback(engine::Ref* sender) {
    auto* planet = dynamic_cast<engine::ui::Button*>(sender);
    if (!planet) return;
    touchCover->setVisible(true);
    setHolderButtonsTouch(false);
    butIndex = planet->getTag();
    Global::getInstance()->setCurrentEnterBallIndex(butIndex);
    engine::log("butIndex %d", butIndex);
    if (butIndex == 0) {
        enterMonth(0);
    } else if (rapidjson::Value* lock = monthLock(s_MonthStr[butIndex])) {
        // The record's flag decides, not the disk. It was set from the disk when the planets were
        // built and is set again when an unpacking succeeds.
        if (userdoc::leadingInt(lock, "IsDownload") != 0) {
            enterMonth(butIndex);
        } else {
            showDownloadFrame(planet);
            if (Global::isOldDevice()) showMemoryWarning();
        }
    } else {
        engine::log("BPDownloadLayer: the user record has no lock entry for %s", s_MonthStr[butIndex].c_str());
    }
    // Only an open download frame keeps the lock. After entering a month, or when the record has
    // no entry, the planets and the holder's buttons must answer again.
    if (!getChildByName(kDownloadFrameName)) {
        touchCover->setVisible(false);
        setHolderButtonsTouch(true);
    }
}

void BPDownloadLayer::showDownloadFrame(engine::ui::Button* planet) {
    // The hurry button stands for the tapped planet's package; it keeps a name of its own so a
    // script can tell it from the planet, and the month code travels beside it.
    frameMonthCode = planet->getName();
    // building() and built() bracket the loading of the frame's pictures; closeDownloadFrame ends
    // the pair with letGo() once the frame is gone.
    framePictures.building();
    engine::Sprite* frame = layout::sprite(uiPicture("%ssys_download_bg.png"), kFrameSize);
    frame->setName(kDownloadFrameName);
    frame->setPosition(engine::Vec2(visibleSize.width / 2, visibleSize.height / 2));
    frame->setScale(0.5f);
    addChild(frame, 1000);
    float w = frame->getContentSize().width;
    // Positions are in the frame's own unscaled coordinates. At a width of 1000 the middle is
    // (500, 150), which puts the two buttons at x 270 and x 730.
    addChoiceButtons(frame, {kWaitButtonName, "稍后"}, {kHurryButtonName, "立即下载"}, engine::Vec2(w / 2, w / 2 - 350),
                     [this](engine::Ref* sender) { downloadComfirmCallback(sender); });
    framePictures.built();
}

void BPDownloadLayer::closeDownloadFrame() {
    removeChildByName(kDownloadFrameName);
    framePictures.letGo();
}

// May be called with no gate open, as on paths that only want to be sure it is gone. Clearing the
// pointer makes gateOpened turn down digit taps from then on.
void BPDownloadLayer::closeGate() {
    if (gateNode) gateNode->removeFromParent();
    gateNode = nullptr;
    gatePictures.letGo();
}

// The tags are what the callbacks go by: 1 for the left, waiting choice and 2 for the right,
// hurrying one. downloadComfirmCallback looks for 2, downloadTipCallback for 1, so a change here
// has to be made in both.
void BPDownloadLayer::addChoiceButtons(engine::Node* frame, const Choice& wait, const Choice& hurry,
                                       const engine::Vec2& middle, std::function<void(engine::Ref*)> onClick) {
    // Holds the choice by reference; that works because the caller's choices live until the call
    // returns.
    struct Place {
        const char* picture;
        const Choice& choice;
        int tag;
        float dx;
    };
    for (const Place& place : {Place{"%ssys_download_btn_wait.png", wait, 1, -230},
                               Place{"%ssys_download_btn_hurry.png", hurry, 2, 230}}) {
        layout::LayoutButton* button = layout::button(uiPicture(place.picture), kChoiceSize, place.choice.title,
                                                      place.choice.name, middle + engine::Vec2(place.dx, 0), onClick);
        if (!button) continue;
        button->setTag(place.tag);
        frame->addChild(button);
    }
}

// Picture and button are made independently, and either may be missing when its file cannot be
// loaded. The button lies one level above the picture so that it can be tapped.
void BPDownloadLayer::showMemoryWarning() {
    memoryWarningPicture = engine::Sprite::create(uiPicture("%smemory_warning.png"));
    if (memoryWarningPicture) {
        memoryWarningPicture->setPosition(engine::Vec2(visibleSize.width / 2, visibleSize.height / 2));
        memoryWarningPicture->setScale(0.5f);
        addChild(memoryWarningPicture, 1000);
    }
    memoryWarningButton = engine::ui::Button::create(uiPicture("%smemory_warning_confirm.png"));
    if (memoryWarningButton) {
        memoryWarningButton->setPosition(engine::Vec2(visibleSize.width / 2, visibleSize.height / 2 - 110));
        memoryWarningButton->setScale(0.5f);
        memoryWarningButton->addClickEventListener([this](engine::Ref* sender) { memoryWarningCallback(sender); });
        addChild(memoryWarningButton, 1001);
    }
}

// Hides both and leaves them as children of the screen. A later warning creates new nodes and
// points the members at those.
void BPDownloadLayer::memoryWarningCallback(engine::Ref* /*sender*/) {
    if (memoryWarningPicture) memoryWarningPicture->setVisible(false);
    if (memoryWarningButton) memoryWarningButton->setVisible(false);
}

void BPDownloadLayer::downloadComfirmCallback(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    {
        // An empty status means that nothing has been reported, and updateUI does nothing for it,
        // so text from an earlier download cannot act on this one.
        std::lock_guard<std::mutex> lock(statusMutex);
        downloadStatus.clear();
    }
    progressLabel->setString("");
    // Tag 2 opens the gate above the frame, which stays open beneath it. Any other choice closes
    // the frame and gives the touches back.
    if (button->getTag() == 2) {
        gateValue = 0;
        gateTapCount = 0;
        initParentEnterNode();
        // The month code travels on as the gate's name; btnsCallback reads it from there for the
        // request.
        if (gateNode) gateNode->setName(frameMonthCode);
    } else {
        closeDownloadFrame();
        touchCover->setVisible(false);
        setHolderButtonsTouch(true);
    }
}

// --- Parental gate -----------------------------------------------------------------------------

void BPDownloadLayer::initParentEnterNode() {
    // Every new board starts with an empty entry, or digits tapped on an earlier one would count
    // towards it.
    gateValue = 0;
    gateTapCount = 0;
    gatePictures.building();
    gateNode = parentalgate::buildBoard(kGateDigitName, [this](engine::Ref* sender) { btnsCallback(sender); });
    gatePictures.built();
    if (!gateNode) return;
    gateNode->setPosition(engine::Vec2(visibleSize.width / 2, visibleSize.height / 2 - 40));
    addChild(gateNode, 1001);
}

// The same board as for downloads, but its digits carry another name and report to another
// callback. Both uses share gateNode and the entry counters, so they are meant for one gate at a
// time.
void BPDownloadLayer::initParentEnterNodeAds() {
    gateValue = 0;
    gateTapCount = 0;
    gatePictures.building();
    gateNode = parentalgate::buildBoard(kAdsDigitName,
                                        [this](engine::Ref* sender) { btnParentEnterCallbackAds(sender); });
    gatePictures.built();
    if (!gateNode) return;
    gateNode->setPosition(engine::Vec2(visibleSize.width / 2, visibleSize.height / 2 - 40));
    addChild(gateNode, 1001);
}

// True only for the tap that makes tapDigit answer Right. The close button takes the gate down and
// gives false, as do a sender of another name, a digit with no gate standing, and an entry that is
// incomplete or wrong. Callers act on true alone, with gateNode still set.
bool BPDownloadLayer::gateOpened(engine::Ref* sender, const char* digitName) {
    std::string name = buttonName(sender);
    if (name == parentalgate::kCloseName) {
        closeGate();
        return false;
    }
    if (name != digitName || !gateNode) return false;
    auto* digit = dynamic_cast<engine::Node*>(sender);
    return parentalgate::tapDigit(gateNode, digit, gateValue, gateTapCount) == parentalgate::Entry::Right;
}

void BPDownloadLayer::btnsCallback(engine::Ref* sender) {
    if (!gateOpened(sender, kGateDigitName)) return;
    // Created at the first request and kept for later ones; requestCallback only hides it.
    if (!requestLayer) {
        requestLayer = HttpClientLayer::create();
        addChild(requestLayer, 9999);
    }
    // The name has to be read while the gate stands. It is taken down only when the reply arrives.
    std::string code = gateNode->getName();
    engine::log("api = %s", restapi::url(restapi::Route::packageInfo, {code}).c_str());
    requestLayer->startRoute(restapi::Route::packageInfo, 2, this, &BPDownloadLayer::requestCallback, "",
                             {code});
    // The touches are released while the request is under way; requestCallback takes them back
    // once it has a usable reply.
    closeDownloadFrame();
    touchCover->setVisible(false);
    setHolderButtonsTouch(true);
}

// The web page opens only after a right entry. The overlay and the gate then go together, so the
// user comes back to the planets.
void BPDownloadLayer::btnParentEnterCallbackAds(engine::Ref* sender) {
    if (!gateOpened(sender, kAdsDigitName)) return;
    Global::openUrl(planetSettings().makerWebPage.c_str());
    hideAds();
    closeGate();
}

// --- Package info reply and download start -----------------------------------------------------

std::string BPDownloadLayer::monthName() const {
    // Empty when butIndex is no month. folderPath() would then be the writable folder itself, so
    // nothing may be deleted through these paths until the name is known to be set.
    return butIndex >= 0 && butIndex < 12 ? s_MonthStr[butIndex] : std::string();
}
std::string BPDownloadLayer::zipPath() const { return writablePath() + monthName() + ".zip"; }
std::string BPDownloadLayer::folderPath() const { return writablePath() + monthName(); }

// Runs for good and bad replies alike. Each way out passes through finish(), which takes down the
// gate and hides the request layer. Only a reply that parses as a JSON object, for a valid month,
// goes on to a download.
void BPDownloadLayer::requestCallback(engine::Ref* object) {
    auto* result = dynamic_cast<HttpClientLayerRet*>(object);
    auto finish = [this] {
        closeGate();
        if (requestLayer) requestLayer->setVisible(false);
    };
    if (!result || !result->succeeded) {
        touchCover->setVisible(false);
        setHolderButtonsTouch(true);
        finish();
        return;
    }
    rapidjson::Document reply;
    userdoc::ParseFailure failure;
    // The test for an empty month name must come before the deletes below, as their paths are
    // built from that name.
    if (!userdoc::parseDocument(result->text(), rapidjson::kObjectType, reply, failure) || monthName().empty()) {
        engine::log("非JSON格式");
        finish();
        return;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Clears what an earlier attempt may have left, so neither an old archive nor an old folder
    // mixes with the new download.
    files->removeFile(zipPath());
    monthpackage::removeMonthFolder(folderPath());
    touchCover->setVisible(true);
    setHolderButtonsTouch(false);

    const ServiceHosts& hosts = serviceHosts();
    // downloadError is set to 1 by a failed unpacking, so the attempt after one fetches from the
    // fallback host.
    const std::string& base = Global::getInstance()->downloadError == 1 ? hosts.fallbackFiles : hosts.packageFiles;
    // The parts are joined without a separator, so the base has to end with a slash.
    m_downloadUrlStr = base + "file/step/package/" + monthName() + ".zip";
    logUrl = m_downloadUrlStr;
    if (reply.HasMember("md5Code") && reply["md5Code"].IsString()) expectedMd5 = reply["md5Code"].GetString();
    sendStep1Record();
    savePath = writablePath();
    {
        // Must happen before updateUI is scheduled: an "error" or "success" left from the last run
        // would end this download on the first frame.
        std::lock_guard<std::mutex> lock(statusMutex);
        downloadStatus.clear();
    }
    // An empty lastStatus matches no reported text, so the first stall check can only remember the
    // text, never raise the tip.
    lastStatus.clear();
    stallTime = 0;
    resolveWaited = 0;
    // An interval of 0 means every frame. The key is what the various endings use to unschedule
    // it.
    schedule([this](float dt) { updateUI(dt); }, 0.f, "updateUI");
    Global::getInstance()->saveUserDataForJson("before-download-package", monthName() + ".zip", 0, "");
    // Asks for the host's address; the poll below looks every 0.5 s for the answer. The tag lets
    // waitResolvedUrlAndStart and endDownloadFailed stop the poll.
    Global::doIpHostByUrl(m_downloadUrlStr);
    auto* poll = engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::CallFunc::create([this] { waitResolvedUrlAndStart(); }), nullptr));
    poll->setTag(kResolvePollTag);
    runAction(poll);
    progressLabel->setVisible(true);
    setPlanetPicture(butIndex, uiPicture("%ssys_world_planet_loading.png"));
    finish();
}

// Sends a log record of the download address, only when the planet download log is switched on. It
// runs before the address is replaced by the resolved one.
void BPDownloadLayer::sendStep1Record() {
    if (!Global::planetDownloadLog) return;
    stepLogText = CurlDown::downloadLogRecord({{"urlLog", m_downloadUrlStr}}, "step1", Global::getDeviceName(),
                                              Global::getSystemName(), std::to_string(Global::getCurrentTime()), false);
    Global::getInstance()->uploadDataLog(stepLogText, true);
}

// One step of the poll. Each empty answer adds 0.5 s: with a limit of 10 s, the twentieth one
// gives up. Giving up only sets the status to "error"; updateUI picks that up and does the
// cleaning up.
void BPDownloadLayer::waitResolvedUrlAndStart() {
    std::string resolved = Global::getNewUrlByUrl(m_downloadUrlStr);
    if (resolved.empty()) {
        resolveWaited += 0.5f;
        if (resolveWaited < planetSettings().resolveSeconds) return;
        // The host never answered: end the download as failed rather than wait for ever.
        stopActionByTag(kResolvePollTag);
        engine::log("BPDownloadLayer: no address for %s after %.1f s", m_downloadUrlStr.c_str(), resolveWaited);
        std::lock_guard<std::mutex> lock(statusMutex);
        downloadStatus = "error";
        return;
    }
    stopActionByTag(kResolvePollTag);
    // The host has to be read before the next line overwrites the address with the resolved one.
    // It goes to the downloader beside that address.
    downloadHost = Global::getHostByUrl(m_downloadUrlStr);
    m_downloadUrlStr = resolved;
    engine::log("___________________________Host = %s", downloadHost.c_str());
    engine::log("___________________________IP URL = %s", m_downloadUrlStr.c_str());
    threadStart();
}

// Gives back an earlier downloader, then starts a new one on a detached thread. Returns 0 when the
// thread runs, otherwise the system's error code, or -1 if that code is 0.
int BPDownloadLayer::threadStart() {
    if (curlDown) {
        curlDown->setDelegate(nullptr);
        curlDown->release();
    }
    // The reference that comes with new belongs to this screen, and the destructor or the next
    // threadStart releases it. The worker needs its own, because nobody joins the detached thread
    // and it may run on after the screen has let go.
    curlDown = new CurlDown(m_downloadUrlStr, savePath, downloadHost);
    curlDown->setDelegate(this);
    CurlDown* worker = curlDown;
    worker->retain();  // the worker's own reference, released when its run ends
    try {
        // The run is work in flight from here: a headless frame on the manual clock waits for it.
        std::thread([worker, work = engine::WorkInFlight::Token()]() mutable {
            engine::log("thread started...");
            worker->downloadControler();
            engine::log("thread started.....");
            worker->release();
            work.done();
        }).detach();
    } catch (const std::system_error& error) {
        // The thread's function never ran, so the worker's reference has to be given back here.
        // The "error" status makes updateUI end the download like any other failure.
        worker->release();
        engine::log("BPDownloadLayer: the download thread did not start: %s", error.what());
        std::lock_guard<std::mutex> lock(statusMutex);
        downloadStatus = "error";
        return error.code().value() != 0 ? error.code().value() : -1;
    }
    return 0;
}

// --- Downloader reports (worker thread) --------------------------------------------------------

void BPDownloadLayer::onProgress(double percent, void* /*sender*/, std::string name) {
    // Called on the worker thread, so it touches no node and only leaves text for updateUI. 42.5
    // becomes "下载进度: 42.50%". Progress is signalled only when the text changes, and updateUI
    // judges a stall by the same text, so an advance too small for the two decimals does not
    // count.
    char text[64];
    std::snprintf(text, sizeof text, "下载进度: %.2f%%", percent);
    std::lock_guard<std::mutex> lock(statusMutex);
    if (downloadStatus != text) engine::WorkInFlight::progress();
    downloadStatus = text;
    savePath = name;
}

// The exact word matters: updateUI compares against it to start the unpacking, which then runs on
// the main thread.
void BPDownloadLayer::onSuccess(std::string name) {
    engine::log("success");
    std::lock_guard<std::mutex> lock(statusMutex);
    downloadStatus = "success";
    savePath = name;
}

// The kind of error is dropped; every failure ends the download in the same way.
void BPDownloadLayer::onError(CurlDown::ErrorCode /*code*/) {
    engine::log("error");
    std::lock_guard<std::mutex> lock(statusMutex);
    downloadStatus = "error";
}

// --- The watch ---------------------------------------------------------------------------------

void BPDownloadLayer::updateUI(float dt) {
    // Copies the text under the lock and works on the copy, so the worker is not held up while
    // nodes change or a package is unpacked.
    std::string status;
    {
        std::lock_guard<std::mutex> lock(statusMutex);
        status = downloadStatus;
    }
    // Nothing reported yet: neither the label nor the stall clock moves.
    if (status.empty()) return;
    bool final = status == "success" || status == "error";
    // New progress while the tip is up answers its question, so the tip goes and the stall clock
    // starts again.
    if (getChildByName(kDownloadTipName) && !final && status != lastStatus) {
        removeStallTip();
        stallTime = 0;
    }
    stallTime += dt;
    // The text is compared once per period with that of the previous check. With a period of 10 s,
    // a download at 10.00% at one check and still at 10.00% at the next raises the tip. Any change
    // in between puts that off by a further period.
    if (stallTime > planetSettings().stallCheckSeconds) {
        stallTime = 0;
        if (status == lastStatus) {
            // A download that stays stuck meets this check again and again; the test keeps a
            // second tip from being laid over the first.
            if (!getChildByName(kDownloadTipName)) {
                engine::Sprite* tip = layout::sprite(uiPicture("%ssys_download_error.png"), kFrameSize);
                tip->setName(kDownloadTipName);
                tip->setScale(0.5f);
                tip->setPosition(engine::Vec2(visibleSize.width / 2, visibleSize.height / 2));
                engine::Size size = tip->getContentSize();
                addChoiceButtons(tip, {"tipGiveUp", "放弃"}, {"tipKeepWaiting", "继续等待"},
                                 engine::Vec2(size.width / 2, size.height / 2 - 350),
                                 [this](engine::Ref* sender) { downloadTipCallback(sender); });
                addChild(tip, 1000);
            }
            engine::log("downloadDt true");
        } else {
            engine::log("downloadDt false");
        }
        lastStatus = status;
    }
    progressLabel->setString(status);
    if (status == "success") {
        // Taken before the unpacking, which sets butIndex to -1 and with it empties monthName().
        std::string target = monthName() + ".zip";
        fileUnCompressZip();
        Global::getInstance()->saveUserDataForJson("download-package", target, 0, "");
    } else if (status == "error") {
        endDownloadFailed();
    }
}

// Ends a download whose address or transfer failed. The watch is stopped first, because the status
// stays "error" and would bring the message up again on the next frame. The partial folder must
// go, or monthPresent would take it for the month.
void BPDownloadLayer::endDownloadFailed() {
    unschedule("updateUI");
    stopActionByTag(kResolvePollTag);
    monthpackage::removeMonthFolder(folderPath());
    engine::FileUtils::getInstance()->removeFile(zipPath());
    touchCover->setVisible(false);
    setHolderButtonsTouch(true);
    engine::showMessageBox(kNetworkMessage, kMessageTitle);
    progressLabel->setVisible(false);
    setPlanetPicture(butIndex, uiPicture("%ssys_world_planet_download.png"));
}

void BPDownloadLayer::removeStallTip() {
    if (engine::Node* tip = getChildByName(kDownloadTipName)) {
        tip->stopAllActions();
        tip->removeFromParent();
    }
}

// Tag 1 gives the download up; any other button goes on waiting with a fresh stall clock.
void BPDownloadLayer::downloadTipCallback(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    if (button->getTag() != 1) {
        stallTime = 0;
        removeStallTip();
        return;
    }
    // The delegate is cleared before the stop is asked for, so that what the worker still reports
    // does not reach this screen.
    if (curlDown) {
        curlDown->setDelegate(nullptr);
        curlDown->setStopDown();
    }
    monthpackage::removeMonthFolder(folderPath());
    engine::FileUtils::getInstance()->removeFile(zipPath());
    unschedule("updateUI");
    removeStallTip();
    // Needs butIndex, as do the deletes above, so the reset to -1 comes after them.
    setPlanetPicture(butIndex, uiPicture("%ssys_world_planet_download.png"));
    butIndex = -1;
    progressLabel->setVisible(false);
    touchCover->setVisible(false);
    setHolderButtonsTouch(true);
}

// --- Unpacking ---------------------------------------------------------------------------------

bool BPDownloadLayer::digestsMatch(const std::string& computed, const std::string& announced) {
    // Trims surrounding white space and lowers the letters, so " 9A0F\n" equals "9a0f". Text of
    // white space alone becomes empty. The cast to unsigned char is needed because tolower is
    // undefined for negative values.
    auto hex = [](const std::string& text) {
        const std::size_t begin = text.find_first_not_of(" \t\r\n");
        if (begin == std::string::npos) return std::string();
        const std::size_t end = text.find_last_not_of(" \t\r\n");
        std::string digits = text.substr(begin, end - begin + 1);
        for (char& c : digits) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return digits;
    };
    // With no announced digest there is nothing to compare with, and the answer is false even if
    // the computed one is empty too.
    const std::string expected = hex(announced);
    return !expected.empty() && hex(computed) == expected;
}

// Sent before the comparison's result is acted on, so the log holds both digests for rejected
// packages as well.
void BPDownloadLayer::sendStep3Record(const std::string& localMd5) {
    if (!Global::planetDownloadLog) return;
    std::string devs = Global::getSystemName() + " , downloadFileName : " + monthName() +
                       " , getIPFromHost : " + Global::getIPFromHostM(m_downloadUrlStr) + " , getDownLoadHeader : ";
    stepLogText = CurlDown::downloadLogRecord({{"localMD5", localMd5}, {"onlineMD5", expectedMd5}}, "step3",
                                              Global::getDeviceName(), devs, std::to_string(Global::getCurrentTime()),
                                              true);
    Global::getInstance()->uploadDataLog(stepLogText, true);
}

// Takes the archive through four tests in order: digest, entry names, unpacking, and a probe
// picture. The first that fails hands over to unpackFailed with its name, and nothing after it
// runs. Only when all pass is the month flagged as downloaded and the record saved.
void BPDownloadLayer::fileUnCompressZip() {
    Global* global = Global::getInstance();
    std::string month = monthName();
    std::string target = month + ".zip";
    monthpackage::removeMonthFolder(folderPath());
    std::string digest = getFileMd5(zipPath());
    bool digestOk = digestsMatch(digest, expectedMd5);
    global->saveUserDataForJson("check-package", target, digestOk ? 1 : 0, digest);
    sendStep3Record(digest);

    if (!digestOk) {
        engine::log("BPDownloadLayer: %s has the digest %s, the package info announced \"%s\"; not unpacked",
                    target.c_str(), digest.c_str(), expectedMd5.c_str());
        global->errorCollectCount("下载异常", "package digest mismatch.");
        unpackFailed("digest");
        return;
    }
    // Must precede the unpacking: an entry with a path outside the month's folder could otherwise
    // write over other files.
    if (!monthpackage::entriesUnderFolder(zipPath(), month)) {
        global->errorCollectCount("下载异常", "package entry outside the month folder.");
        unpackFailed("entries");
        return;
    }
    global->saveUserDataForJson("unzip-package", target, 0, "");
    bool unpacked = monthpackage::unpackMonth(zipPath(), month);
    // The archive is no longer needed whether or not it unpacked.
    engine::FileUtils::getInstance()->removeFile(zipPath());
    // The probe looks in the unpacked folder only: a packaged picture of the same name must
    // not pass for it.
    std::string probe = monthpackage::probePicturePath(writablePath(), month);
    // The tests run left to right, so the picture is loaded only after a good unpacking and when
    // the file is there. Creating the sprite shows that it can be decoded, not merely that it
    // exists.
    bool probeOk = unpacked && engine::FileUtils::getInstance()->isFileExist(probe) && engine::Sprite::create(probe);
    if (!probeOk) {
        unpackFailed(unpacked ? "probe" : "unzip");
        return;
    }
    global->saveUserDataForJson("check-unzip-package", target, 1, "");
    engine::showMessageBox(kDoneMessage, kMessageTitle);
    // Flag, save and picture all need the month, so they stand before butIndex is reset.
    setMonthFlag(butIndex, true);
    saveUserInfo();
    global->saveDataForServer(0);
    if (rapidjson::Value* lock = monthLock(month))
        engine::log("gameLockDic = %s", userdoc::text(lock, "IsDownload").c_str());
    setPlanetPicture(butIndex, planetPicture(butIndex, true));
    butIndex = -1;
    touchCover->setVisible(false);
    progressLabel->setVisible(false);
    setHolderButtonsTouch(true);
    // The status still reads "success", so without this the next frame would try to unpack again.
    unschedule("updateUI");
}

// The reason goes to the log only; the user sees the same message as for a network failure.
// Archive and folder are removed while butIndex still names the month, so that monthPresent finds
// nothing left of it.
void BPDownloadLayer::unpackFailed(const char* reason) {
    Global* global = Global::getInstance();
    std::string target = monthName() + ".zip";
    engine::log("BPDownloadLayer: unpacking %s failed (%s)", target.c_str(), reason);
    engine::FileUtils::getInstance()->removeFile(zipPath());
    monthpackage::removeMonthFolder(folderPath());
    global->saveUserDataForJson("check-unzip-package", target, 0, "");
    engine::showMessageBox(kNetworkMessage, kMessageTitle);
    // Makes requestCallback take the fallback host at the next attempt.
    global->downloadError = 1;
    setPlanetPicture(butIndex, uiPicture("%ssys_world_planet_download.png"));
    butIndex = -1;
    touchCover->setVisible(false);
    progressLabel->setVisible(false);
    setHolderButtonsTouch(true);
    unschedule("updateUI");
}

// --- Advertisement overlay ---------------------------------------------------------------------

void BPDownloadLayer::initAds() {
    adsVisibleSize = engine::Director::getInstance()->getVisibleSize();
    float w = adsVisibleSize.width;
    float h = adsVisibleSize.height;
    adsBackdrop = engine::Sprite::create(uiPicture("%sUsers/screen_bg.png"));
    if (!adsBackdrop) adsBackdrop = engine::Sprite::create();
    adsBackdrop->setPosition(engine::Vec2(w / 2, h / 2));
    adsBackdrop->setScale(0.5f);
    addChild(adsBackdrop, 999);
    auto touch = [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { btnCallBcakAds(sender, type); };
    adsPicture = engine::ui::Button::create(uiPicture("%sUsers/ads_bg.jpg"));
    if (!adsPicture) adsPicture = engine::ui::Button::create();
    adsPicture->setPosition(engine::Vec2(w / 2, h / 2));
    adsPicture->setScale(0.5f);
    adsPicture->setName("adsClick");
    adsPicture->addTouchEventListener(touch);
    addChild(adsPicture, 999);
    adsCloseButton = engine::ui::Button::create(uiPicture("%sUsers/ads_close.png"));
    if (!adsCloseButton) adsCloseButton = engine::ui::Button::create();
    adsCloseButton->setPosition(engine::Vec2(0.08f * w, 0.93f * h));
    adsCloseButton->setScale(0.5f);
    adsCloseButton->setName("adsClose");
    adsCloseButton->addTouchEventListener(touch);
    adsCloseButton->setVisible(false);
    addChild(adsCloseButton, 999);
    adsSecondsStart = 4;
    mySecond = 4;
    adsSecondLabel = engine::Label::createWithSystemFont(Global::intToString(mySecond), "Arial", 26);
    adsSecondLabel->setColor(engine::Color3B(198, 198, 199));
    adsSecondLabel->setPosition(engine::Vec2(0.08f * w - 25, 0.93f * h));
    adsSecondLabel->setName("adsSecond");
    adsSecondLabel->setVisible(false);
    addChild(adsSecondLabel, 999);
    schedule([this](float dt) { secondShowAds(dt); }, 1.0f, "secondShowAds");
    Global::showAdsOn = false;
}

// Skips nodes that were never made, so it may be called when no overlay was built.
void BPDownloadLayer::hideAds() {
    for (engine::Node* node : std::initializer_list<engine::Node*>{adsBackdrop, adsPicture, adsCloseButton, adsSecondLabel}) {
        if (node) node->setVisible(false);
    }
}

// Runs once a second. From 4, the first tick shows the close button and "3", the next ones "2",
// "1" and "0"; the fifth reaches -1 and hides the overlay, about 5 s after it appeared. If the
// picture was hidden earlier, the button and label are kept hidden too.
void BPDownloadLayer::secondShowAds(float /*dt*/) {
    if (!Global::showAds || !adsPicture) return;
    mySecond -= 1;
    engine::log("mySecond = %d", mySecond);
    if (!adsPicture->isVisible()) {
        adsCloseButton->setVisible(false);
        adsSecondLabel->setVisible(false);
    } else if (mySecond <= adsSecondsStart - 1) {
        adsCloseButton->setVisible(true);
        adsSecondLabel->setVisible(true);
        adsSecondLabel->setString(Global::intToString(mySecond));
    }
    if (mySecond < 0) {
        // Keeps the count from running further below zero on later ticks.
        mySecond = 0;
        hideAds();
    }
}

// One touch reports several event types; acting on ENDED alone makes it count once, and only when
// the finger lifts on the button. A tap on the picture leads to the parental gate, not straight to
// the web page.
void BPDownloadLayer::btnCallBcakAds(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (!Global::showAds || type != engine::ui::Widget::TouchEventType::ENDED) return;
    std::string name = buttonName(sender);
    if (name == "adsClick") {
        initParentEnterNodeAds();
    } else if (name == "adsClose") {
        hideAds();
    }
}

// --- Edit-box delegate -------------------------------------------------------------------------

void BPDownloadLayer::editBoxEditingDidBegin(engine::ui::EditBox* /*editBox*/) { engine::log("start edit"); }
void BPDownloadLayer::editBoxEditingDidEnd(engine::ui::EditBox* /*editBox*/) {}
void BPDownloadLayer::editBoxTextChanged(engine::ui::EditBox* /*editBox*/, const std::string& /*text*/) {}
void BPDownloadLayer::editBoxReturn(engine::ui::EditBox* /*editBox*/) { engine::log("editbox return"); }
