/*
 * Builds one month's stage map as four week pages in a container that scrolls sideways, and takes
 * the player from a tapped stage into its game. init turns the record's stage entries into nodes,
 * places them from the lock list, then adds the marker and buttons; each step uses what the one
 * before left. With animation on, updateLockState opens earned stages and starts a chain that
 * moves the marker, may show the daily gift and ends by allowing taps again. The position in
 * m_stageNodes ties these together: it is the map index, the lock target and the saved player
 * position.
 */
#include "UILayer/StageLayer.h"

#include <cmath>
#include <cstdio>

#include "MainLayer.h"
#include "UILayer/LayoutButton.h"
#include "UILayer/NewbieLayer.h"
#include "UILayer/StageLayerData.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "Utilities/Loading.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/StatisticsRecord.h"
#include "Utilities/UserInfoDoc.h"
#include "Utilities/Utilities.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"

// The pet home, once the pet is built.
#if __has_include("pet/PetScene.h")
#include "pet/PetScene.h"
// Defined only when the header is found, so goToPet compiles with or without the pet home.
#define KIDS_HAVE_PET_SCENE 1
#endif

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;
using engine::Vec2;
using rapidjson::Value;

namespace {

// One week page in map units. Four of them side by side make the container 4544 wide, the figure
// that limits dragging and centring.
constexpr float kPageWidth = 1136.f;
constexpr float kPageHeight = 768.f;
// These values fall into two sibling groups. Inside the container lie backgrounds 1, nodes 2,
// marker 50 and cloud 255. On the layer lie the container 0, star bar 99, buttons 100, gift 254,
// tutorial 999 and the missing-content frame 1000. Values from different groups do not compete.
constexpr int kContainerZ = 0;
constexpr int kBackgroundZ = 1;
constexpr int kNodeZ = 2;
constexpr int kMarkerZ = 50;
constexpr int kCloudZ = 255;
constexpr int kButtonZ = 100;
constexpr int kStarBarZ = 99;
[[maybe_unused]] constexpr int kTutorialZ = 999;
constexpr int kNoResourceZ = 1000;
constexpr int kGiftLayerZ = 254;
constexpr int kLoadingTag = 99999;
// The layout's sizes of the pet button and of the missing-content frame and its buttons.
const engine::Size kPetButtonSize(160, 160);
const engine::Size kNoResourceFrameSize(900, 1000);
const engine::Size kNoResourceButtonSize(300, 110);
const engine::Color4B kPlainPageColour(206, 230, 244, 255);
// buildNodes copies these fields of each stage entry as text. A field it uses has to be listed
// here, or its lookup yields an empty text and the number 0.
const char* const kStageKeys[] = {"GName", "GId",   "GChName", "GScore", "GQuestIdx", "StageNum", "GTpIdx",
                                  "Star",  "hadG",  "GNo",     "RId",    "Teach",     "GUUID",    "WEnd"};
// The fields passed on in the node's data dictionary. Each one must also stand in kStageKeys,
// since the values are taken from the texts read there.
const char* const kDataDicKeys[] = {"hadG", "GQuestIdx", "StageNum", "GTpIdx", "RId", "Teach", "WEnd"};

// The pattern must begin with %s, which receives the picture folder, and may contain one %d for
// the value. Without a %d the value is ignored. For example "%ssys_world_bt_pet%d.png" with 3 ends
// in "sys_world_bt_pet3.png".
std::string ui(const char* pattern, int value = 0) {
    char name[160];
    std::snprintf(name, sizeof name, pattern, StageLayer::kUi, value);
    return name;
}

// Null when there is no user data manager; the helpers below test for that, so most callers work
// with sections and months instead.
rapidjson::Document* record() {
    SLInfoForJsonManager* manager = Global::getInstance()->getUserDataManager();
    return manager ? manager->getUserInfoDoc() : nullptr;
}

// Writes the local record only; sending it to the server takes a separate saveDataForServer.
void saveRecord() {
    if (SLInfoForJsonManager* manager = Global::getInstance()->getUserDataManager()) manager->saveDataForJson();
}

// A value that exists but is not an object counts as absent, so callers can go on to its members.
Value* monthObject(const std::string& month) {
    rapidjson::Document* doc = record();
    Value* months = doc ? userdoc::member(static_cast<Value*>(doc), "gameInfoDic") : nullptr;
    Value* object = userdoc::member(months, month.c_str());
    return object && object->IsObject() ? object : nullptr;
}

Value* sectionObject(const char* name) {
    rapidjson::Document* doc = record();
    Value* section = doc ? userdoc::member(static_cast<Value*>(doc), name) : nullptr;
    return section && section->IsObject() ? section : nullptr;
}

std::string sectionText(const char* section, const char* key) {
    return userdoc::text(sectionObject(section), key);
}

// Changes the record in memory only, so a saveRecord has to follow. Without a record the call does
// nothing.
void setSectionText(const char* section, const char* key, const std::string& value) {
    rapidjson::Document* doc = record();
    if (!doc || !doc->IsObject()) return;
    Value& object = userdoc::objectMember(*doc, section, doc->GetAllocator());
    userdoc::setText(object, key, value, doc->GetAllocator());
}

int atoiOf(const std::string& text) {
    return std::atoi(text.c_str());
}

// Callers test the result for null: the map also works without its cloud, its marker or the gift
// animation.
engine::SkeletonAnimation* skeleton(const std::string& name, float scale = 1.f) {
    std::string base = std::string(StageLayer::kUi) + "spine/" + name;
    return engine::SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas.txt", scale);
}

/// Adds one pet item of the code to the record; returns its picture, "" for a code of no kind.
std::string grantPetItem(int code) {
    struct Kind {
        const char* picture;
        const char* key;
        bool owned;
    };
    static const Kind kKinds[] = {{"ZPet/pet_prop_ticket_%d.png", "petPropTicket", false},
                                  {"ZPet/pet_prop_food_%d.png", "petPropFood", false},
                                  {"ZPet/pet_prop_clean_%d.png", "petPropClean", false},
                                  {"ZPet/pet_prop_toy_%d.png", "petPropToy", false},
                                  {"ZPet/pet_cloth_body_%d.png", "petPropBody", true},
                                  {"ZPet/pet_cloth_jewelry_%d.png", "petPropJewelry", true}};
    // The thousands give the kind and the rest the item number: 4012 is kind 4, item 12, so key
    // "12" of petPropToy goes up by one. Codes below 1000 or from 7000 up are refused before
    // kKinds is indexed.
    int category = code / 1000;
    if (category < 1 || category > 6) return "";
    const Kind& kind = kKinds[category - 1];
    std::string key = std::to_string(code % 1000);
    rapidjson::Document* doc = record();
    if (doc && doc->IsObject()) {
        auto& alloc = doc->GetAllocator();
        Value& pet = userdoc::objectMember(*doc, "dataPet", alloc);
        Value& items = userdoc::objectMember(userdoc::objectMember(pet, "petPropData", alloc), kind.key, alloc);
        // Clothing and jewelry are only marked as owned, so drawing one twice changes nothing; the
        // other kinds are counted.
        std::string value = kind.owned ? "1" : std::to_string(userdoc::leadingInt(&items, key.c_str()) + 1);
        userdoc::setText(items, key.c_str(), value, alloc);
    }
    char picture[96];
    std::snprintf(picture, sizeof picture, kind.picture, code % 1000);
    return picture;
}

}  // namespace

bool StageLayer::init() {
    if (!engine::Layer::init()) return false;
    Global* global = Global::getInstance();
    m_petBtn = nullptr;
    m_weekCloud = nullptr;
    m_newbieLayer = nullptr;
    m_tapEnabled = true;
    m_dragEnabled = true;
    m_curMonth = global->getCurMonthStr();
    m_winSize = engine::Director::getInstance()->getWinSize();
    m_logicVisibleDiff = global->getLogicAndVisibleDifference();
    m_logicSize = global->getLogicSize();
    m_pageSize = engine::Size(kPageWidth, kPageHeight);
    m_totalWidth = static_cast<int>(4 * kPageWidth);

    // Gives 0 to 3 when the date opens a week for the first time, else -1. The value decides below
    // which page is shown first and whether the cloud plays.
    int newWeek = openWeekByDate();

    // The lock tests compare a stage's week with this number. It is also stored because
    // SettleAccountsLayer::updateWeekEndFlag reads it after a round.
    m_curDeviceWeek = 4;
    engine::log("%d", m_curDeviceWeek);
    engine::UserDefault::getInstance()->setIntegerForKey("yy_DeviceWeek", m_curDeviceWeek);

    m_pageContainer = engine::Node::create();
    addChild(m_pageContainer, kContainerZ);

    if (newWeek >= 0) {
        m_weekCloud = skeleton("sys_ani_cloud");
        if (m_weekCloud) {
            m_weekCloud->setScale(0.5f);
            m_weekCloud->setPosition((static_cast<float>(newWeek) + 0.5f) * kPageWidth, 384.f);
            m_weekCloud->setAnimation(0, "std", false);
            m_pageContainer->addChild(m_weekCloud, kCloudZ);
        }
        // Centres the page of the newly opened week. With a window 1024 wide and week index 1 this
        // is -56 - 1136 = -1192, which puts the page centre, at 1704 in the container, on 512.
        m_pageContainer->setPositionX(-(kPageWidth - m_winSize.width) / 2 - kPageWidth * static_cast<float>(newWeek));
    }

    // Returns true so that the layer lives on to carry the frame. Nodes, buttons and the touch
    // listener are not set up in this case.
    if (!buildBackgrounds()) {
        showNoResourceTip();
        return true;
    }
    // The order matters: applyLockList gives the nodes their positions, buildMarker reads one of
    // them, and updatePosition centres on what buildMarker stored.
    buildNodes();
    applyLockList();
    buildMarker();
    // With a newly opened week the container already shows that week's page, so it is not moved to
    // the marker.
    if (newWeek < 0) updatePosition(false, 0);
    buildButtons();

    // Touches start only when the cloud has had 2 s to vanish. Without a cloud, because no week
    // opened or its skeleton did not load, they start after 0.2 s.
    if (m_weekCloud) {
        m_weekCloud->setAnimation(0, "death", false);
        engine::SkeletonAnimation* cloud = m_weekCloud;
        cloud->runAction(Sequence::create(DelayTime::create(2.f), CallFunc::create([this, cloud] {
                                              setTouchState(true);
                                              // The member is cleared before the cloud is removed,
                                              // so it does not point at a removed node.
                                              m_weekCloud = nullptr;
                                              cloud->removeFromParent();
                                          })));
    } else {
        m_pageContainer->runAction(
            Sequence::create(DelayTime::create(0.2f), CallFunc::create([this] { setTouchState(true); })));
    }

    // Both calls need what was built above: the tutorial aims at the stored marker position, and
    // petCatchUp may hide the pet button.
    if (atoiOf(sectionText("dataNewbie", "newbieState_2")) == 0) startStageTutorial();
    petCatchUp();

    int monthIndex = stagemap::monthIndexOf(m_curMonth);
    if (monthIndex > 0) setSectionText("dataNewbie", "petGame_2", "1");
    if (monthIndex >= 6) setSectionText("dataNewbie", "petGame_1", "1");
    // One save covers these flags and whatever petCatchUp has put into the record, which does not
    // save by itself.
    saveRecord();
    if (Global::uploadLog) sendStarInRecord();
    return true;
}

// Answers with a week once only: the first visit sets hadW and saves it, so later visits get -1
// and the cloud does not return.
int StageLayer::openWeekByDate() {
    struct tm* now = getCurSystemTime();
    int year = now->tm_year + 1900;
    int month = now->tm_mon + 1;
    int day = now->tm_mday;
    engine::log("curTime->tm_year = %d", year);
    engine::log("curTime->tm_mon = %d", month);
    engine::log("curTime->tm_mday = %d", day);
    engine::log("curTime->yearmonthday = %d", year * 10000 + month * 100 + day);
    // A week can open only on the map of the month the date belongs to; the map of another month
    // gives -1.
    if (m_curMonth != s_MonthStr[stagemap::dateMonthIndex(month)]) return -1;
    int week = stagemap::dateWeek(day);
    Value* monthValue = monthObject(m_curMonth);
    Value* weekValue = userdoc::member(monthValue, s_WeekStr[week - 1].c_str());
    if (!weekValue || !weekValue->IsObject() || atoiOf(userdoc::text(weekValue, "hadW")) != 0) return -1;
    // The document needs no null test here, since weekValue was found inside it.
    rapidjson::Document* doc = record();
    userdoc::setText(*weekValue, "hadW", "1", doc->GetAllocator());
    saveRecord();
    // Weeks count from 1 in the name lookup and from 0 as page index, so week 3 is returned as 2.
    return week - 1;
}

bool StageLayer::buildBackgrounds() {
    for (int k = 0; k < 4; ++k) {
        char name[160];
        std::snprintf(name, sizeof name, "%s/SceneUI/sys_main_bg_%d.png", m_curMonth.c_str(), k + 1);
        engine::Sprite* page = weekBackground(k, name);
        if (!page) page = plainWeekPage(name);
        if (!page) return false;
        page->setScale(0.5f);
        // Page centres lie at 568, 1704, 2840 and 3976, so the pages join without a gap.
        page->setPosition(568.f + kPageWidth * static_cast<float>(k), m_winSize.height / 2);
        m_pageContainer->addChild(page, kBackgroundZ);
    }
    return true;
}

engine::Sprite* StageLayer::plainWeekPage(const std::string& missing) const {
    // A month that comes with the app has no package to fetch again: the frame's delete would
    // remove nothing and the month could never be opened. Its map opens on a plain page.
    if (!stagemap::shipsWithApp(stagemap::monthIndexOf(m_curMonth))) return nullptr;
    engine::log("StageLayer: the week background \"%s\" is missing; a plain page takes its place", missing.c_str());
    engine::Sprite* page = engine::Sprite::create();
    if (!page) return nullptr;
    // Twice the page size, because buildBackgrounds scales every page by 0.5; the colour layer
    // inside has to match.
    page->setContentSize(engine::Size(2 * kPageWidth, 2 * kPageHeight));
    if (engine::LayerColor* plain = engine::LayerColor::create(kPlainPageColour, 2 * kPageWidth, 2 * kPageHeight))
        page->addChild(plain, -1);
    return page;
}

void StageLayer::showNoResourceTip() {
    engine::Sprite* frame = layout::sprite(ui("%ssys_download_error_r.png"), kNoResourceFrameSize);
    frame->setScale(0.5f);
    frame->setName("noResourceTip");
    frame->setPosition(m_winSize.width / 2, m_winSize.height / 2);
    addChild(frame, kNoResourceZ);
    engine::Size size = frame->getContentSize();
    struct Choice {
        const char* picture;
        const char* title;
        int tag;
        float dx;
        const char* name;
    };
    // Both buttons share one callback and differ in their tag: 1 only leaves, 2 deletes the
    // month's content first. On a frame of 900 by 1000 they sit at (220, 150) and (680, 150).
    for (const Choice& choice : {Choice{"%ssys_download_btn_wait_r.png", "稍后", 1, -230.f, "noResourceWait"},
                                 Choice{"%ssys_download_btn_hurry_r.png", "重新下载", 2, 230.f, "noResourceDelete"}}) {
        layout::LayoutButton* button =
            layout::button(ui(choice.picture), kNoResourceButtonSize, choice.title, choice.name,
                           Vec2(size.width / 2 + choice.dx, size.height / 2 - 350.f),
                           [this](engine::Ref* sender) { noResourceTipCallback(sender); });
        if (!button) continue;
        button->setTag(choice.tag);
        frame->addChild(button);
    }
}

void StageLayer::noResourceTipCallback(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // A sender that is not a node makes the cast null and is treated like the waiting button, so
    // nothing is deleted.
    if (node && node->getTag() == 2) {
        // Only a month name may name what is deleted: an empty or unknown one would name the
        // writable folder itself.
        if (stagemap::isMonthFolderName(m_curMonth)) {
            engine::FileUtils* files = engine::FileUtils::getInstance();
            std::string writable = files->getWritablePath();
            files->removeDirectory(writable + m_curMonth + "/");
            files->removeFile(writable + m_curMonth + ".zip");
        } else {
            engine::log("StageLayer: month \"%s\" is not a month folder; nothing deleted", m_curMonth.c_str());
        }
    }
    // The pressed button is a child of this frame, so its tag has to be read before the frame
    // goes.
    if (engine::Node* tip = getChildByName("noResourceTip")) {
        tip->stopAllActions();
        tip->removeFromParent();
    }
    // Both choices lead back to the world, as this map has no stages to offer.
    if (MainLayer* month = Global::getInstance()->getMainLayer()) month->skipWorldCallBack();
}

// Walks the weeks in order and each week's GInf array in order, which fixes the numbering of
// m_stageNodes. The nodes stay hidden until applyLockList has placed them.
void StageLayer::buildNodes() {
    Value* monthValue = monthObject(m_curMonth);
    int mapIndex = 0;
    for (const std::string& week : s_WeekStr) {
        WeekStageInfo info;
        Value* weekValue = userdoc::member(monthValue, week.c_str());
        Value* stages = userdoc::member(weekValue, "GInf");
        if (stages && stages->IsArray()) {
            for (rapidjson::SizeType i = 0; i < stages->Size(); ++i) {
                const Value* entry = &(*stages)[i];
                std::map<std::string, std::string> text;
                for (const char* key : kStageKeys) text[key] = userdoc::text(entry, key);
                StageUINode* node = StageUINode::create();
                if (!node) continue;
                node->setVisible(false);
                m_pageContainer->addChild(node, kNodeZ);
                node->setGameId(atoiOf(text["GId"]));
                node->setGameName(text["GName"]);
                node->setGameNameCh(text["GChName"]);
                node->setScoreValue(atoiOf(text["GScore"]));
                node->setQuestionIndex(text["GQuestIdx"]);
                node->setGamePlayTypeIndex(atoiOf(text["GTpIdx"]));
                node->setStageNum(atoiOf(text["StageNum"]));
                // This index counts within the week, and SettleAccountsLayer uses it to find the
                // entry again when it stores a score.
                node->setStageID(static_cast<int>(i));
                node->setWeekStr(week);
                node->setStarCount(atoiOf(text["Star"]));
                node->setFirstStartGame(atoiOf(text["hadG"]));
                node->setStageNo(atoiOf(text["GNo"]));
                node->setResourceNum(atoiOf(text["RId"]));
                node->setStageUUID(atoiOf(text["GUUID"]));
                node->setWeekEnd(atoiOf(text["WEnd"]));
                // This index runs on across the weeks: if week 1 has five stages, the first of
                // week 2 gets 5. It rises only for nodes really created, so it stays equal to the
                // position in m_stageNodes.
                node->mapIndex = mapIndex++;
                node->setName("stage" + text["GUUID"]);
                StageDataDic& dic = node->getStageDataDic();
                // emplace leaves a key that the dictionary already holds unchanged.
                for (const char* key : kDataDicKeys) dic.emplace(key, text[key]);
                info.nodes.pushBack(node);
                m_stageNodes.pushBack(node);
            }
        }
        // A week without stages is added as well, so that position k in the list remains page k.
        m_weekList.push_back(info);
    }
}

// Gives each node its lock targets, its week, its place and its icon, then shows it. It runs after
// buildNodes because list entry p belongs to node p.
void StageLayer::applyLockList() {
    int count = static_cast<int>(m_stageNodes.size());
    std::string file = m_curMonth + "/StageLockList.plist";
    // The loop below reads one entry for each node, so the result must hold at least count
    // entries, and its lock targets must be -1 or positions within m_stageNodes.
    std::vector<stagemap::LockEntry> entries =
        stagemap::readLockList(engine::FileUtils::getInstance()->getValueVectorFromFile(file), count);
    for (int p = 0; p < count; ++p) {
        StageUINode* node = m_stageNodes.at(static_cast<std::size_t>(p));
        const stagemap::LockEntry& entry = entries[static_cast<std::size_t>(p)];
        node->setStarLock(entry.starLock);
        node->setMaxStarLock(entry.maxStarLock);
        node->setSelfWeek(entry.week);
        node->setPosValue(entry.position);
        // The first stage is open without any stars, or a new player would have nowhere to begin.
        if (p == 0) node->setSelfIsUnlock(true);
        // One star opens the stage named by starLock, three stars also the one named by
        // maxStarLock; -1 names none. The week tested is that of the stage holding the stars, not
        // of the one being opened.
        if (node->getStarCount() >= 1 && entry.starLock != -1 && entry.week <= m_curDeviceWeek)
            m_stageNodes.at(static_cast<std::size_t>(entry.starLock))->setSelfIsUnlock(true);
        if (node->getStarCount() == 3 && entry.maxStarLock != -1 && entry.week <= m_curDeviceWeek)
            m_stageNodes.at(static_cast<std::size_t>(entry.maxStarLock))->setSelfIsUnlock(true);
        if (entry.hasType) {
            if (entry.kindMissing) engine::log("有没填写的icon :%d", entry.icon);
            node->setInfo(entry.kind, entry.icon);
        } else {
            node->setInfo(2, 0);
        }
    }
    for (int k = 0; k < 4 && k < static_cast<int>(m_weekList.size()); ++k) {
        for (StageUINode* node : m_weekList[static_cast<std::size_t>(k)].nodes) {
            const Vec2& fraction = node->getPosValue();
            // The list holds fractions of the logic size. With 1024 by 640, a window height of 640
            // and fraction (0.5, 0.5) on page 1, x is 512 + 1136 = 1648 and y is 320 - 64 = 256.
            node->setPosition(m_logicSize.width * fraction.x + kPageWidth * static_cast<float>(k),
                              m_logicSize.height * fraction.y - (kPageHeight - m_winSize.height) / 2);
            node->updateSelfUI();
            node->setVisible(true);
        }
    }
}

// Sets m_playerPos from the record and m_markerPos from the node there. The position is stored
// before the skeleton is loaded, so centring and the tutorial work without a marker picture.
void StageLayer::buildMarker() {
    int count = static_cast<int>(m_stageNodes.size());
    // The saved text may be empty or larger than this map's stage count, so it is clamped before
    // it serves as an index.
    m_playerPos = stagemap::clampPlayerPos(atoiOf(userdoc::text(monthObject(m_curMonth), "PlayerPos")), count);
    if (count > 0) m_markerPos = m_stageNodes.at(static_cast<std::size_t>(m_playerPos))->getPosition();
    m_playerMarker = skeleton("sys_ani_mark01");
    if (!m_playerMarker) return;
    m_playerMarker->setScale(0.5f);
    // The marker floats a tenth of the window height above its stage; isPlayerMove must add the
    // same offset.
    m_playerMarker->setPosition(m_markerPos.x, m_markerPos.y + 0.1f * m_winSize.height);
    m_playerMarker->setAnimation(0, "std", true);
    m_pageContainer->addChild(m_playerMarker, kMarkerZ);
}

// Only the fourth week can finish a month, so a list of fewer than four weeks gives false.
bool StageLayer::monthEndReached() const {
    if (m_weekList.size() < 4) return false;
    // A week-end entry without a star does not end the search: a later one may have one.
    for (StageUINode* node : m_weekList[3].nodes)
        if (node->getWeekEnd() == 1 && node->getStarCount() >= 1) return true;
    return false;
}

void StageLayer::buildButtons() {
    m_endActionBtn = engine::ui::Button::create(ui("%ssys_bt_video.png"));
    // An empty button stands in for a missing picture, so the lines below need no null test.
    if (!m_endActionBtn) m_endActionBtn = engine::ui::Button::create();
    m_endActionBtn->setName("endActionBtn");
    m_endActionBtn->setScale(0.5f);
    m_endActionBtn->setPosition(0.82f * m_winSize.width, 0.91f * m_winSize.height);
    m_endActionBtn->addTouchEventListener([this](engine::Ref* sender, TouchPhase phase) { playEndAction(sender, phase); });
    m_endActionBtn->setVisible(monthEndReached());
    addChild(m_endActionBtn, kButtonZ);

    m_petBtn = layout::LayoutButton::create("", kPetButtonSize, "宠物");
    m_petBtn->setName("petBtn");
    m_petBtn->setScale(0.5f);
    m_petBtn->setPosition(110.f, 110.f);
    m_petBtn->addTouchEventListener([this](engine::Ref* sender, TouchPhase phase) { goToPet(sender, phase); });
    int owned = 0;
    // Looks from pet 4 down to pet 1 and stops at the first one owned, so the button shows the
    // highest.
    for (int pet = 4; pet >= 1 && owned == 0; --pet)
        if (sectionText("dataPet", ("pet" + std::to_string(pet) + "State").c_str()) == "1") owned = pet;
    if (owned)
        showPetPicture(owned);
    else
        m_petBtn->setScale(0.f);
    addChild(m_petBtn, kButtonZ);

    if (engine::Sprite* bar = engine::Sprite::create(ui("%ssys_star_bar.png"))) {
        bar->setScale(0.5f);
        bar->setPosition(0.1f * m_winSize.width, 0.9f * m_winSize.height);
        addChild(bar, kStarBarZ);
    }
    m_starCountLabel = engine::Label::createWithSystemFont("0", "Helvetica", 32);
    if (m_starCountLabel) {
        m_starCountLabel->setName("starCount");
        m_starCountLabel->setTextColor(engine::Color4B(180, 92, 49, 255));
        m_starCountLabel->setPosition(0.14f * m_winSize.width, 0.9f * m_winSize.height);
        addChild(m_starCountLabel, kButtonZ);
    }
    // Replaces the "0" the label was created with by the count from the record.
    updateCurMonthStarCount();
}

// Shows two timed steps that point at the player's stage. Dragging is off meanwhile, because a
// moved map would leave the pointer in the wrong place; skyTouchEnded allows it again when a stage
// is started.
void StageLayer::startStageTutorial() {
    // With the container at 0, positions inside it equal positions on the layer, which the target
    // below depends on.
    m_pageContainer->setPositionX(0.f);
    if (MainLayer* month = Global::getInstance()->getMainLayer()) month->enableSystemBut(false);
    m_dragEnabled = false;
    // The overlay stands at the window centre, so the target is measured from there: a marker at
    // (300, 200) in a 1024 by 640 window gives (-212, -120).
    Vec2 target(m_markerPos.x - m_winSize.width / 2, m_markerPos.y - m_winSize.height / 2);
    if (!m_newbieLayer) {
        NewbieLayer* overlay = NewbieLayer::create();
        if (!overlay) return;
        overlay->setPosition(m_winSize.width / 2, m_winSize.height / 2);
        addChild(overlay, kTutorialZ);
        m_newbieLayer = overlay;
    }
    auto* overlay = static_cast<NewbieLayer*>(m_newbieLayer);
    overlay->showNewbie("StageLayer", 1, engine::Rect(target.x, target.y, 0.f, 0.f), false, "voice_tutorial_3", 3.0f);
    // The second step follows 4 s after the first, whose voice is given 3 s. The action runs on
    // the overlay it captures, so the pointer holds for as long as the action does.
    overlay->runAction(Sequence::create(DelayTime::create(4.f), CallFunc::create([overlay, target] {
                                            overlay->showNewbie("StageLayer", 2,
                                                                engine::Rect(target.x, target.y, 100.f, 100.f), false,
                                                                "voice_tutorial_4", 4.0f);
                                        }),
                                        DelayTime::create(4.f)));
}

// Hands out the pet that belongs to the month if its state is still "0", and marks the lower pets
// as owned. At most one pet is presented per visit, and an unknown month gives none.
void StageLayer::petCatchUp() {
    int monthIndex = stagemap::monthIndexOf(m_curMonth);
    auto state = [](int pet) { return sectionText("dataPet", ("pet" + std::to_string(pet) + "State").c_str()); };
    auto own = [](int pet) { setSectionText("dataPet", ("pet" + std::to_string(pet) + "State").c_str(), "1"); };
    int give = 0;
    if (monthIndex == 0) {
        // In the first month the pet has to be earned with at least three stars; in later months
        // it is given without a star test.
        if (state(1) == "0" && Global::getInstance()->getStatisticsStar() > 2) give = 1;
    } else if (monthIndex >= 1 && monthIndex <= 4) {
        if (state(2) == "0") {
            own(1);
            give = 2;
        }
    } else if (monthIndex >= 5) {
        // Month indexes 5 to 8 lead to pet 3, later ones to pet 4. Index 6 with pet 3 at "0" marks
        // pets 1 and 2 as owned and presents 3.
        int pet = monthIndex <= 8 ? 3 : 4;
        if (state(pet) == "0") {
            // This test has to come before the loop that marks the lower pets, since that loop
            // sets pet 2 to "1". A player without pet 2 gets ten each of food 1 and toy 1.
            if (atoiOf(state(2)) == 0) {
                rapidjson::Document* doc = record();
                if (doc && doc->IsObject()) {
                    auto& alloc = doc->GetAllocator();
                    Value& items = userdoc::objectMember(userdoc::objectMember(*doc, "dataPet", alloc), "petPropData", alloc);
                    for (const char* kind : {"petPropFood", "petPropToy"}) {
                        Value& list = userdoc::objectMember(items, kind, alloc);
                        userdoc::setText(list, "1", std::to_string(userdoc::leadingInt(&list, "1") + 10), alloc);
                    }
                }
            }
            for (int lower = 1; lower < pet; ++lower) own(lower);
            give = pet;
        }
    }
    if (!give) return;
    m_petBtn->setScale(0.f);
    // The month scene is looked up when the action fires, not while init is still running, and
    // give is copied, so the callback depends on nothing local.
    runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([give] {
                                   if (MainLayer* month = Global::getInstance()->getMainLayer()) month->showPet(give);
                               })));
}

// Fields are added in a fixed order, each with its own separator, so moving or merging calls
// changes the text that is uploaded.
void StageLayer::sendStarInRecord() {
    using R = StatisticsRecord;
    std::string text = R()
                           .first("devm", Global::getDeviceName())
                           .text(R::kCommaSpace, "starName", Global::getInstance()->getCurMonthStrCount())
                           .text(R::kCommaSpace, "op", "starIn")
                           .text(R::kComma, "devs", Global::getSystemName())
                           .text(R::kComma, "appVersion", Global::getAppVersion())
                           .text(R::kCommaSpace, "systemVersion", Global::getSystemVersion())
                           .text(R::kComma, "member", "1")
                           .text(R::kComma, "year", "")
                           .text(R::kComma, "module", R::kModule)
                           .number(R::kComma, "time", Global::getCurrentTimeDay())
                           .finish();
    Global::getInstance()->uploadDataLog(text, true);
}

void StageLayer::onEnter() {
    engine::Layer::onEnter();
    while (getChildByTag(kLoadingTag)) removeChildByTag(kLoadingTag);
    // Also runs on a return from the pet home, so the loading layers that goToPet added are
    // cleared first. The backgrounds are then set up at once and kept up to date by the scheduled
    // call.
    keepNearBackgrounds(true);
    schedule([this](float) { keepNearBackgrounds(false); }, "weekBackgrounds");
}

void StageLayer::setTouchState(bool on) {
    if (on && !m_touchListenerOn) {
        m_touchListener = engine::EventListenerTouchOneByOne::create();
        m_touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return skyTouchBegan(t, e); };
        m_touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { skyTouchMoved(t, e); };
        m_touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { skyTouchEnded(t, e); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener, this);
        m_touchListenerOn = true;
    } else if (!on && m_touchListenerOn) {
        getEventDispatcher()->removeEventListener(m_touchListener);
        m_touchListener = nullptr;
        m_touchListenerOn = false;
        // Switching off forbids taps too, and switching on does not bring them back;
        // updateLockState without animation or the end of isDailyTasksAction does.
        m_tapEnabled = false;
    }
}

// Remembers which stage, if any, lies under the finger; the decision to start it falls in
// skyTouchEnded.
bool StageLayer::skyTouchBegan(engine::Touch* touch, engine::Event*) {
    Vec2 p = touch->getLocation();
    engine::log("%f,%f", p.x, p.y);
    m_curTouchStageNode = nullptr;
    if (m_tapEnabled) {
        for (const WeekStageInfo& week : m_weekList) {
            for (StageUINode* node : week.nodes) {
                Vec2 world = node->getParent()->convertToWorldSpace(node->getPosition());
                engine::Size box = node->getBoxSize();
                // The node's box is centred on its position, so half of each side is allowed in
                // both directions. World coordinates take the container's scrolling into account.
                if (std::fabs(p.x - world.x) <= box.width / 2 && std::fabs(p.y - world.y) <= box.height / 2) {
                    m_curTouchStageNode = node;
                    // From now on updatePosition centres on the touched stage and not on the
                    // marker.
                    m_markerPos = node->getPosition();
                    engine::log("gameNameCh: %s gameType: %d gameId : %d", node->getGameNameCh().c_str(),
                                node->getGamePlayTypeIndex(), node->getGameId());
                    break;
                }
            }
        }
    }
    m_touchStart = p;
    // The touch is claimed even beside every stage, because otherwise no move events would come
    // and the map could not be dragged.
    return true;
}

void StageLayer::skyTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!m_dragEnabled) return;
    Vec2 p = touch->getLocation();
    engine::log("%f,%f", p.x, p.y);
    float x = m_pageContainer->getPositionX() + touch->getDelta().x;
    // The container may lie between this value and 0, so no edge of the map comes into view. A
    // window 1024 wide gives 1024 - 4544 = -3520.
    float left = m_winSize.width - static_cast<float>(m_totalWidth);
    m_pageContainer->setPositionX(x >= 0.f ? 0.f : (x <= left ? left : x));
}

void StageLayer::skyTouchEnded(engine::Touch* touch, engine::Event*) {
    Vec2 e = touch->getLocation();
    engine::log("%f,%f", e.x, e.y);
    // A lift counts as a tap when the finger has moved sideways by less than a hundredth of the
    // window width, 10.24 on a width of 1024. Anything further was a drag.
    if (!m_tapEnabled || std::fabs(m_touchStart.x - e.x) >= 0.01f * m_winSize.width || !m_curTouchStageNode) return;
    StageUINode* node = m_curTouchStageNode;
    // A stage of a week beyond the device week is ignored, and the remembered node is dropped with
    // it.
    if (m_curDeviceWeek < node->getSelfWeek()) {
        m_curTouchStageNode = nullptr;
        return;
    }
    if (atoiOf(sectionText("dataNewbie", "newbieState_4")) != 0) {
        engine::log("TEST XXX XXX");
        m_dragEnabled = true;
        // The current stage is set before the game is created, since SettleAccountsLayer records
        // the round on whatever stage is current.
        Global::getInstance()->setCurStage(node);
        engine::log("m_curTouchStageNode->getStageUUID() = %d", node->getStageUUID());
        Global::getInstance()->curStageUUID = node->getStageUUID();
        startStage(node);
        return;
    }
    engine::log("新手引导");
    if (!m_newbieLayer) {
        NewbieLayer* overlay = NewbieLayer::create();
        if (overlay) {
            overlay->setPosition(m_winSize.width / 2, m_winSize.height / 2);
            addChild(overlay, kTutorialZ);
            m_newbieLayer = overlay;
        }
    }
    if (auto* overlay = static_cast<NewbieLayer*>(m_newbieLayer)) {
        // The third tutorial step is shown for half a second before the first game starts. The
        // overlay then gives up its touches and dragging is allowed again.
        overlay->showNewbie("StageLayer", 3, engine::Rect(0.f, 0.f, 0.f, 0.f), false, "", 0.f);
        overlay->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this, overlay, node] {
                                                overlay->enableTouch(false);
                                                m_dragEnabled = true;
                                                Global::getInstance()->setCurStage(node);
                                                startStage(node);
                                            })));
        return;
    }
    // Without the tutorial overlay the stage starts after the same half second.
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this, node] {
                                   m_dragEnabled = true;
                                   Global::getInstance()->setCurStage(node);
                                   startStage(node);
                               })));
}

void StageLayer::startStage(StageUINode* node) {
    if (MainLayer* month = Global::getInstance()->getMainLayer()) month->createGameForStageInfo(node);
}

// Centres the container on the stored position or, when moving forward to a valid stage past the
// player, on that stage. An index out of range falls back to the stored position.
void StageLayer::updatePosition(bool forward, int index) {
    float focus = m_markerPos.x;
    if (forward && m_playerPos < index && index >= 0 && index < static_cast<int>(m_stageNodes.size()))
        focus = m_stageNodes.at(static_cast<std::size_t>(index))->getPositionX();
    float w = m_winSize.width;
    float total = static_cast<float>(m_totalWidth);
    // Near the ends the map stops at its edge. With a window of 1024, focus 300 gives 0, focus
    // 1648 gives 512 - 1648 = -1136, and any focus past 4032 gives -3520.
    float x = focus < w / 2 ? 0.f : (focus > total - w / 2 ? w - total : w / 2 - focus);
    m_pageContainer->setPositionX(x);
}

// Progress is collected in the order of m_stageNodes, so result i belongs to node i.
std::vector<bool> StageLayer::computeUnlocks() const {
    std::vector<stagemap::NodeProgress> progress;
    for (StageUINode* node : m_stageNodes)
        progress.push_back({node->getStarCount(), node->getStarLock(), node->getMaxStarLock(), node->getSelfWeek()});
    return stagemap::unlockedNodes(progress, m_curDeviceWeek);
}

// Only opens stages and does not close any. Without animation taps come back at once; with it they
// come back at the end of the chain through isPlayerMove and isDailyTasksAction.
void StageLayer::updateLockState(bool animate, int index) {
    std::vector<bool> unlocked = computeUnlocks();
    bool changed = false;
    for (std::size_t i = 0; i < unlocked.size(); ++i) {
        if (!unlocked[i]) continue;
        bool flipped = m_stageNodes.at(i)->setSelfIsUnlock(true);
        // Stage 0 is opened when the map is built, so it does not count as news and causes no
        // wait.
        if (i != 0 && flipped) changed = true;
    }
    if (!animate) {
        m_tapEnabled = true;
        return;
    }
    for (StageUINode* node : m_stageNodes) node->updateLockLabel();
    // A newly opened stage gets 2 s to show its change before the marker sets off.
    if (changed)
        runAction(Sequence::create(DelayTime::create(2.f), CallFunc::create([this, index] { isPlayerMove(index); })));
    else
        isPlayerMove(index);
}

void StageLayer::isPlayerMove(int index) {
    // SettleAccountsLayer sets this flag after a round. The two voices, 6 s apart, run beside the
    // marker's move and do not delay it.
    if (Global::getInstance()->getIsWeekEnd() == "1") {
        runAction(Sequence::create(CallFunc::create([] {
                                       AudioGlobal::getInstance()->playEffect("UILayer/music/sys_vocie_weekend_1.mp3",
                                                                              false, true);
                                   }),
                                   DelayTime::create(6.f), CallFunc::create([] {
                                       AudioGlobal::getInstance()->playEffect("UILayer/music/sys_vocie_weekend_2.mp3",
                                                                              false, true);
                                   })));
    }
    // The marker only moves forward. An index at or behind the player, -1 included, or past the
    // last stage goes straight on to the daily gift, so the chain still ends with taps allowed.
    if (m_playerPos >= index || index >= static_cast<int>(m_stageNodes.size())) {
        isDailyTasksAction();
        return;
    }
    m_playerPos = index;
    rapidjson::Document* doc = record();
    // The new place is stored and uploaded before the animation, so closing the app during the
    // move does not lose it. A month object exists only inside a document, so doc needs no test.
    if (Value* monthValue = monthObject(m_curMonth)) userdoc::setText(*monthValue, "PlayerPos", std::to_string(index), doc->GetAllocator());
    saveRecord();
    Global::getInstance()->saveDataForServer(0);
    if (!m_playerMarker) {
        isDailyTasksAction();
        return;
    }
    Vec2 target = m_stageNodes.at(static_cast<std::size_t>(index))->getPosition() + Vec2(0.f, 0.1f * m_winSize.height);
    engine::SkeletonAnimation* marker = m_playerMarker;
    // The marker does not travel: it vanishes, is set down at its target after 2 s and appears
    // there. The daily gift is checked 2 s later.
    marker->setAnimation(0, "disappear", false);
    marker->runAction(Sequence::create(DelayTime::create(2.f), CallFunc::create([marker, target] {
                                           marker->setPosition(target);
                                           marker->setAnimation(0, "appear", false);
                                           marker->addAnimation(0, "std", true);
                                       }),
                                       DelayTime::create(2.f), CallFunc::create([this] { isDailyTasksAction(); })));
}

// Last link of the chain after a round. The gift needs all three tasks at "1" and getGift still at
// "0"; otherwise taps are allowed and nothing is shown.
void StageLayer::isDailyTasksAction() {
    bool done = sectionText("DailyTasks", "firstSuc") == "1" && sectionText("DailyTasks", "secondSuc") == "1" &&
                sectionText("DailyTasks", "thirdSuc") == "1" && sectionText("DailyTasks", "getGift") == "0";
    if (!done) {
        m_tapEnabled = true;
        return;
    }
    // Marked before the show starts, so another call while it runs cannot open a second gift. The
    // save at 7 s stores this flag together with the items.
    setSectionText("DailyTasks", "getGift", "1");
    m_dailyGiftLayer = engine::Layer::create();
    m_dailyGiftLayer->setName("dailyGift");
    addChild(m_dailyGiftLayer, kGiftLayerZ);
    m_dailyGiftCloseBtn = engine::ui::Button::create("UtilitiesImage/Uti_grayFrame.png");
    if (!m_dailyGiftCloseBtn) m_dailyGiftCloseBtn = engine::ui::Button::create();
    m_dailyGiftCloseBtn->setName("dailyGiftClose");
    m_dailyGiftCloseBtn->setScale(5.f);
    m_dailyGiftLayer->addChild(m_dailyGiftCloseBtn, 1);
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    m_dailyGiftAnim = skeleton("sys_ani_gift01");
    if (m_dailyGiftAnim) {
        m_dailyGiftAnim->setPosition(0.5f * visible.width, 0.3f * visible.height);
        m_dailyGiftAnim->setScale(0.25f);
        m_dailyGiftAnim->setAnimation(0, "open", false);
        m_dailyGiftAnim->addAnimation(0, "std2", false);
        m_dailyGiftAnim->addAnimation(0, "std3", true);
        m_dailyGiftLayer->addChild(m_dailyGiftAnim, 5);
    }
    runAction(Sequence::create(DelayTime::create(1.1f), CallFunc::create([] {
                                   AudioGlobal::getInstance()->playEffect("UILayer/music/sound_ui_giftopen.mp3");
                               })));
    // Items appear at 2 s and everything is saved at 7 s. The close button gets its listener only
    // then, so the gift layer cannot be closed before the items have been added to it.
    runAction(Sequence::create(DelayTime::create(2.f), CallFunc::create([this] { drawDailyGiftItems(); }),
                               DelayTime::create(5.f), CallFunc::create([this] {
                                   if (SLInfoForJsonManager* manager = Global::getInstance()->getUserDataManager()) {
                                       manager->saveDataForJson();
                                       manager->updateStarCount();
                                   }
                                   Global::getInstance()->saveDataForServer(0);
                                   m_dailyGiftCloseBtn->addClickEventListener(
                                       [this](engine::Ref*) { dailyTasksActionCallBack(); });
                                   m_tapEnabled = true;
                               })));
}

void StageLayer::drawDailyGiftItems() {
    if (m_dailyGiftAnim)
        m_dailyGiftAnim->runAction(engine::MoveTo::create(1.f, Vec2(0.5f * m_winSize.width, 0.2f * m_winSize.height)));
    std::vector<int> codes = Global::getInstance()->getRandItemVector(engine::random::uniformInt(1, 3));
    float lw = m_logicSize.width;
    float lh = m_logicSize.height;
    float n = static_cast<float>(codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // The item is granted before its picture is loaded, so a missing picture costs only the
        // display. An unknown code gives an empty name and leaves its place free.
        std::string picture = grantPetItem(codes[i]);
        engine::Sprite* item = picture.empty() ? nullptr : engine::Sprite::create(picture);
        if (!item) continue;
        item->setScale(0.5f);
        item->setPosition(0.5f * lw, 0.4f * lh);
        m_dailyGiftLayer->addChild(item, 15);
        // Same spread as on the results screen: a single item stands in the middle, two at 0.35
        // and 0.65 of the width.
        float x = lw * ((static_cast<float>(i) - (n - 1.f) / 2.f) * 0.3f + 0.5f);
        item->runAction(engine::MoveTo::create(1.f, Vec2(x, 0.6f * lh)));
    }
}

void StageLayer::dailyTasksActionCallBack() {
    // The first tap clears the pointer, so a further call does nothing.
    if (!m_dailyGiftLayer) return;
    m_dailyGiftLayer->setVisible(false);
    m_dailyGiftLayer->removeFromParent();
    m_dailyGiftLayer = nullptr;
}

void StageLayer::updateCurMonthStarCount() {
    if (!m_starCountLabel) return;
    std::string month = Global::getInstance()->getCurMonthStr();
    Value* stars = sectionObject("monStar");
    // The key is the month's name followed by StarCount, so September is read from
    // "SeptemberStarCount"; a month without a count shows as "0".
    std::string count = userdoc::text(stars, (month + "StarCount").c_str(), "0");
    m_starCountLabel->setString(stagemap::starCounterText(count, stagemap::monthIndexOf(month)));
}

// Lets the button grow to its normal scale of 0.5 after a wait that depends on the pet: 4.5 s for
// 1, 8.5 s for 2, 8 s for 3 and 4, none for others.
void StageLayer::showPetBtn(int pet, float duration) {
    float delay = pet == 1 ? 4.5f : pet == 2 ? 8.5f : (pet == 3 || pet == 4) ? 8.f : 0.f;
    showPetPicture(pet);
    // An earlier growth still running would fight the new one over the scale, so it is stopped
    // first.
    m_petBtn->stopAllActions();
    m_petBtn->setScale(0.f);
    m_petBtn->runAction(Sequence::create(DelayTime::create(delay),
                                         engine::EaseBackOut::create(engine::ScaleTo::create(duration, 0.5f))));
}

void StageLayer::showPetPicture(int pet) {
    // The button keeps its place and size when the picture is missing: the pet's lesson leaves
    // it as the only way on.
    if (auto* button = dynamic_cast<layout::LayoutButton*>(m_petBtn)) button->showPicture(ui("%ssys_world_bt_pet%d.png", pet));
}

void StageLayer::goToPet(engine::Ref*, TouchPhase phase) {
    // Stands before the phase test, so the system buttons that the tutorial switched off come back
    // with the first touch on the pet button, not only on release.
    if (MainLayer* month = Global::getInstance()->getMainLayer()) month->enableSystemBut(true);
    if (phase != TouchPhase::ENDED) return;
    // The button does nothing while the daily tasks are open.
    if (getChildByName("DailyTasksLayer")) return;
    if (sectionText("dataPet", "pet1State") == "0") {
        engine::showMessageBox("宠物尚未开放请通过第一关", "错误");
        return;
    }
#ifdef KIDS_HAVE_PET_SCENE
    // The loading layer stays on this map while the pet home is in front; onEnter removes it by
    // its tag on the way back.
    if (Loading* loading = Loading::create()) addChild(loading, kLoadingTag, kLoadingTag);
    // The pet home is built once the map has let its pictures go.
    engine::Director::getInstance()->pushScene([] { return PetScene::createScene(); });
#else
    // The pet home would take the month scene off the screen, and its tutorial overlay with it;
    // without it the overlay goes now, or it would hold the map's touches for good.
    engine::log("StageLayer: the pet home is not in this build");
    if (MainLayer* month = Global::getInstance()->getMainLayer()) month->closePetTutorial();
#endif
}

// Acts on release only. The month is read from Global at that moment and turned into the number of
// its closing scene.
void StageLayer::playEndAction(engine::Ref*, TouchPhase phase) {
    if (phase != TouchPhase::ENDED) return;
    int event = stagemap::monthEndEvent(stagemap::monthIndexOf(Global::getInstance()->getCurMonthStr()));
    if (MainLayer* month = Global::getInstance()->getMainLayer()) month->createEndAction(event);
}
