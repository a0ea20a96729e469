/*
 * Turns a finished round into saved progress and then plays its result on screen. loadGameInfo
 * must run first, because showSettleAccountsUI picks the fail or win side from the stored round
 * score and skipHomeCallBack hands on the stored reward event. A win runs as a chain of delayed
 * actions on the layer: stars, gift box, items, tutorial step, final save. m_touchMode says what a
 * lifted finger does along that chain: nothing at 0, open the box at 1, leave at 2. Results go to
 * both the stage node and the JSON record, so the map can show them without reading the record
 * again.
 */
#include "UILayer/SettleAccountsLayer.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "MainLayer.h"
#include "UILayer/LayoutButton.h"
#include "UILayer/NewbieLayer.h"
#include "UILayer/StageUINode.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/UserInfoDoc.h"
#include "Utilities/Utilities.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;
using engine::Vec2;

namespace {
// Pictures are shown at half their size, so the 200 by 200 buttons below appear as 100 by 100.
// Buttons and yellow stars also grow up to this value.
constexpr float kPictureScale = 0.5f;
// The layout's size of the lost round's two buttons (drawn at kPictureScale).
const engine::Size kRoundButtonSize(200, 200);
constexpr const char* kGiftJson = "UILayer/spine/sys_ani_gift01.json";
constexpr const char* kGiftAtlas = "UILayer/spine/sys_ani_gift01.atlas.txt";
// Puts the tutorial above everything else this layer adds; the next highest z order is 15, for the
// gift items.
constexpr int kTutorialZ = 999;
// The highest event stageEventTable returns, 830 giving 16. A table row with a larger number needs
// this raised, or skipHomeCallBack sends it as 0.
constexpr int kMaxRewardEvent = 16;

// Null when there is no user data manager, so test the result. loadGameInfo can skip the test
// because a non-null stageEntry has already come out of this document.
rapidjson::Document* record() {
    SLInfoForJsonManager* manager = Global::getInstance()->getUserDataManager();
    return manager ? manager->getUserInfoDoc() : nullptr;
}

// The record keeps numbers as text, hence the atoi. Text that does not start with a number reads
// as 0, the same as a stored "0".
int recordInt(const char* section, const char* key) {
    rapidjson::Document* doc = record();
    const rapidjson::Value* object = doc ? userdoc::member(static_cast<const rapidjson::Value*>(doc), section) : nullptr;
    return std::atoi(userdoc::text(object, key).c_str());
}

/// The record entry of the node's stage, or null when the path is incomplete.
rapidjson::Value* stageEntry(StageUINode* node) {
    // The path is gameInfoDic, the current month, the node's week, GInf, then the stage ID as
    // array index. StageLayer::buildNodes takes that ID from the same array position, so
    // reordering GInf while nodes exist would send a score to the wrong stage.
    rapidjson::Document* doc = record();
    rapidjson::Value* months = doc ? userdoc::member(static_cast<rapidjson::Value*>(doc), "gameInfoDic") : nullptr;
    if (!months || !months->IsObject()) return nullptr;
    rapidjson::Value* week =
        userdoc::member(userdoc::member(months, Global::getInstance()->getCurMonthStr().c_str()), node->getWeekStr().c_str());
    rapidjson::Value* stages = userdoc::member(week, "GInf");
    // The sign is tested before the cast, since a negative ID would become a huge unsigned index.
    // Size may only be asked of an array, so IsArray comes first.
    if (!stages || !stages->IsArray() || node->getStageID() < 0 ||
        static_cast<rapidjson::SizeType>(node->getStageID()) >= stages->Size())
        return nullptr;
    rapidjson::Value* entry = &(*stages)[static_cast<rapidjson::SizeType>(node->getStageID())];
    // An entry without GScore is refused as well, so loadGameInfo does not write scores into an
    // object of another shape.
    return entry->IsObject() && entry->HasMember("GScore") ? entry : nullptr;
}

/// Adds `add` to the item count at "dataPet" / "petPropData" / `category` / `key`, or marks it
/// owned when `owned`.
void grantItem(const char* category, const std::string& key, bool owned) {
    // The change stays in memory until finishRound calls saveAndPublish.
    rapidjson::Document* doc = record();
    if (!doc || !doc->IsObject()) return;
    // New members must come from the document's own allocator, because their memory has to live as
    // long as the document.
    auto& alloc = doc->GetAllocator();
    rapidjson::Value& items = userdoc::objectMember(
        userdoc::objectMember(userdoc::objectMember(*doc, "dataPet", alloc), "petPropData", alloc), category, alloc);
    // A counted item is read as text, raised by one and written back, so "3" becomes "4". An owned
    // item is "1" however often it is drawn.
    std::string value = owned ? "1" : std::to_string(std::atoi(userdoc::text(&items, key.c_str()).c_str()) + 1);
    userdoc::setText(items, key.c_str(), value, alloc);
}

// A picture that cannot be loaded becomes an empty sprite, so callers can scale, place and add the
// result without a null test.
engine::Sprite* picture(const std::string& file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    return sprite ? sprite : engine::Sprite::create();
}


// The local record is written first, then the star counts are refreshed, then the server copy is
// requested. The last step runs even without a user data manager.
void saveAndPublish() {
    Global* global = Global::getInstance();
    if (SLInfoForJsonManager* manager = global->getUserDataManager()) {
        manager->saveDataForJson();
        manager->updateStarCount();
    }
    global->saveDataForServer(0);
}
}  // namespace

bool SettleAccountsLayer::init() {
    if (!engine::Layer::init()) return false;
    m_visibleSize = engine::Director::getInstance()->getVisibleSize();
    // The gift box and items are placed in these fixed layout units. A square screen is not wider
    // than high, so it takes the 640 by 1024 layout.
    m_layoutSize = m_visibleSize.width > m_visibleSize.height ? engine::Size(1024.f, 640.f) : engine::Size(640.f, 1024.f);
    m_rewardEvent = -1;
    m_touchMode = 0;
    m_resultPanel = nullptr;
    m_tutorialOverlay = nullptr;
    setName("settleAccounts");
    return true;
}

void SettleAccountsLayer::setVisibleSettleAccounts(bool on) {
    setVisible(on);
    setTouchState(on);
}

// m_touchListenerOn makes a repeated call with the same value do nothing, so the layer holds at
// most one listener. finishRound can therefore switch it on without asking for the present state.
void SettleAccountsLayer::setTouchState(bool on) {
    if (on && !m_touchListenerOn) {
        m_touchListener = engine::EventListenerTouchOneByOne::create();
        // Swallowing keeps touches from the listeners behind this layer, even while m_touchMode is
        // 0 and the touch has no effect here.
        m_touchListener->setSwallowTouches(true);
        m_touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return skyTouchesBegan(t, e); };
        m_touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { skyTouchesMoved(t, e); };
        m_touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { skyTouchesEnded(t, e); };
        m_touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { skyTouchesCancelled(t, e); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener, this);
        m_touchListenerOn = true;
    } else if (!on && m_touchListenerOn) {
        getEventDispatcher()->removeEventListener(m_touchListener);
        m_touchListener = nullptr;
        m_touchListenerOn = false;
    }
}

bool SettleAccountsLayer::skyTouchesBegan(engine::Touch*, engine::Event*) {
    engine::log("TouchTest onTouchesBegin");
    return true;
}

// The mode is cleared and the listener removed before the action runs, so a quick second tap
// cannot open the box or leave twice.
void SettleAccountsLayer::skyTouchesEnded(engine::Touch*, engine::Event*) {
    if (m_touchMode == 1) {
        m_touchMode = 0;
        setTouchState(false);
        giftBoxCallBcak();
    } else if (m_touchMode == 2) {
        m_touchMode = 0;
        setTouchState(false);
        skipHomeCallBack();
    }
}

// Scores are whole numbers, so the limits mean 100, 80 and 60. Below 60 the present count is
// passed through unchanged.
int SettleAccountsLayer::starCountForScore(int best, int current) {
    if (best > 99) return 3;
    if (best > 79) return 2;
    if (best > 59) return 1;
    return current;
}

int SettleAccountsLayer::earnedStars(int roundScore) { return starCountForScore(roundScore, 0); }

// Each row pairs a stage UUID with its event, so 1030 gives 6. Stage 901 is answered before the
// table because it depends on the month and the pet as well; a UUID found in neither place gives
// -1.
int SettleAccountsLayer::stageEventTable(int stageUUID, const std::string& month, int pet1State) {
    static const int kTable[][2] = {{931, 5},  {1030, 6}, {1130, 7}, {1230, 8}, {130, 9},  {231, 10},
                                    {331, 11}, {431, 12}, {531, 13}, {630, 14}, {730, 15}, {830, 16}};
    if (stageUUID == 901) return month == s_MonthStr[0] && pet1State == 0 ? 1 : -1;
    for (const auto& row : kTable)
        if (row[0] == stageUUID) return row[1];
    return -1;
}

// The index counts from 0 and the list starts at February, so 8 gives "October" and 11 wraps round
// to "January". Anything outside 0 to 11 gives an empty name.
const char* SettleAccountsLayer::dateMonthName(int tmMonth) {
    static const char* const kNames[12] = {"February", "March",    "April",   "May",      "June",     "July",
                                           "August",   "September", "October", "November", "December", "January"};
    return tmMonth >= 0 && tmMonth < 12 ? kNames[tmMonth] : "";
}

// Device week 2 becomes "W2" and has to equal the node's week. A number outside 1 to 4 leaves the
// name empty and is refused, and W4 is refused too, so only weeks 1 to 3 can give true.
bool SettleAccountsLayer::finishesDeviceWeek(const std::string& curMonth, const std::string& nodeWeek, int weekEnd,
                                             const std::string& dateMonth, int deviceWeek) {
    std::string weekName = deviceWeek >= 1 && deviceWeek <= 4 ? "W" + std::to_string(deviceWeek) : "";
    return curMonth == dateMonth && !weekName.empty() && nodeWeek == weekName && weekEnd == 1 && nodeWeek != "W4";
}

void SettleAccountsLayer::loadGameInfo(int score, StageMap&) {
    // Every round reaches the record through here: a score outside 0..100 (a count of rounds
    // past the score table) is the nearest end of it.
    if (score < 0 || score > 100) {
        engine::log("SettleAccountsLayer: a round ended with the score %d; %d is kept", score, score < 0 ? 0 : 100);
        score = score < 0 ? 0 : 100;
    }
    AudioGlobal::getInstance()->stopBackgroundMusic(true);
    // The layer is reused, so last round's event has to go, or leaving would hand it over again.
    m_rewardEvent = -1;
    m_roundScore = score;
    Global* global = Global::getInstance();
    StageUINode* node = global->getCurStage();
    // The score is already stored at this point, so showSettleAccountsUI can still present the
    // round. Nothing is saved and the week flag stays as it was.
    if (!node) {
        engine::log("SettleAccountsLayer: no current stage; the round is not recorded");
        return;
    }
    global->saveUserDataForJson("play-game", std::to_string(node->getStageUUID()), score, "");
    if (rapidjson::Value* entry = stageEntry(node)) {
        auto& alloc = record()->GetAllocator();
        // A worse replay cannot lower the result: a stored 85 and a new 70 keep 85 and its two
        // stars.
        int best = std::max(userdoc::leadingInt(entry, "GScore"), score);
        node->setScoreValue(best);
        m_bestScore = node->getScoreValue();
        node->setStarCount(starCountForScore(m_bestScore, node->getStarCount()));
        // A first pass needs the node's flag at 0 and a best score of at least 60. The flag is
        // then set on the node and, as hadG, in the record, from which StageLayer::buildNodes
        // loads it into a new node. Without both writes the reward could come a second time.
        if (node->getFirstStartGame() == 0 && m_bestScore > 59) {
            m_rewardEvent = stageEventTable(node->getStageUUID(), global->getCurMonthStr(),
                                            recordInt("dataPet", "pet1State"));
            node->setFirstStartGame(1);
            userdoc::setText(*entry, "hadG", "1", alloc);
        }
        userdoc::setText(*entry, "GScore", std::to_string(best), alloc);
        userdoc::setText(*entry, "Star", std::to_string(node->getStarCount()), alloc);
    } else {
        engine::log("SettleAccountsLayer: stage %d has no record entry; the score is not kept", node->getStageUUID());
    }
    node->updateSelfUI();
    saveAndPublish();
    updateWeekEndFlag();
}

// Leaves "1" or "0" in Global for StageLayer::isPlayerMove, which plays the weekend voices on "1".
// Both outcomes are written, since a leftover "1" would play them after later rounds too.
void SettleAccountsLayer::updateWeekEndFlag() {
    StageUINode* node = Global::getInstance()->getCurStage();
    if (!node) return;
    std::string dateMonth = dateMonthName(getCurSystemTime()->tm_mon);
    // The week number is the one StageLayer::init puts into UserDefault; only the month is taken
    // from the date.
    int deviceWeek = engine::UserDefault::getInstance()->getIntegerForKey("yy_DeviceWeek");
    std::string weekName = deviceWeek >= 1 && deviceWeek <= 4 ? "W" + std::to_string(deviceWeek) : "";
    const std::string& month = Global::getInstance()->getCurMonthStr();
    engine::log("当前gameplist表月份周 %s  %s    系统月份周   %s  %s  是否最后一个 %d", node->getWeekStr().c_str(), month.c_str(),
                dateMonth.c_str(), weekName.c_str(), node->getWeekEnd());
    if (finishesDeviceWeek(month, node->getWeekStr(), node->getWeekEnd(), dateMonth, deviceWeek)) {
        engine::log("下周见");
        Global::getInstance()->setIsWeekEnd("1");
    } else {
        Global::getInstance()->setIsWeekEnd("0");
    }
}

void SettleAccountsLayer::showSettleAccountsUI() {
    // A previous round's steps still pending would act on this round's presentation.
    stopAllActions();
    removeAllChildren();
    // removeAllChildren has just dropped the nodes behind these pointers, so they are cleared
    // before a later step can test or use them.
    m_restartButton = m_listButton = nullptr;
    m_lightA = m_lightB = nullptr;
    m_giftBox = nullptr;
    m_resultPanel = nullptr;
    m_tutorialOverlay = nullptr;
    m_touchMode = 0;
    engine::Size logic = Global::getInstance()->getLogicSize();
    float w = logic.width;
    float h = logic.height;
    engine::Sprite* background = picture("UILayer/sys_ending_bg.png");
    background->setScale(kPictureScale);
    background->setPosition(w / 2, h / 2);
    addChild(background, 0);
    // This round's score decides, not the best one: replaying a passed stage with 40 shows the
    // fail side.
    if (m_roundScore <= 59)
        showFail(w, h);
    else
        showWin(w, h);
}

void SettleAccountsLayer::showFail(float w, float h) {
    engine::Sprite* fail = picture("UILayer/sys_ending_fail.png");
    fail->setName("settleFail");
    fail->setScale(kPictureScale);
    fail->setPosition(0.5f * w, 0.65f * h);
    addChild(fail, 3);
    m_restartButton = layout::button("UILayer/sys_utilities_bt_restart.png", kRoundButtonSize, "再玩一次", "settleRestart",
                                     Vec2(0.4f * w, 0.25f * h), [this](engine::Ref*) { againGameCallBack(); });
    m_listButton = layout::button("UILayer/sys_utilities_list.png", kRoundButtonSize, "回到地图", "settleList",
                                  Vec2(0.6f * w, 0.25f * h), [this](engine::Ref*) { skipHomeCallBack(); });
    // Both buttons start nearly invisible, wait 0.3 s and grow for 1 s. No touch mode is set on
    // this side, so the buttons' own callbacks are the way out.
    for (engine::ui::Button* b : {m_restartButton, m_listButton}) {
        b->setScale(0.01f);
        addChild(b, 10);
        b->runAction(Sequence::create(DelayTime::create(0.3f), engine::ScaleTo::create(1.0f, kPictureScale)));
    }
}

void SettleAccountsLayer::showWin(float w, float h) {
    // Only the panel and the stars hang on this node. giftBoxCallBcak can thus remove them
    // together while the background and the lights, which belong to the layer, stay.
    m_resultPanel = engine::Node::create();
    m_resultPanel->setName("settlePanel");
    m_resultPanel->setPosition(0.f, 0.f);
    addChild(m_resultPanel, 2);

    m_lightA = picture("UILayer/sys_ending_light.png");
    m_lightB = picture("UILayer/sys_ending_light.png");
    for (engine::Sprite* light : {m_lightA, m_lightB}) {
        light->setScale(kPictureScale);
        light->setPosition(0.5f * w, 0.55f * h);
        addChild(light, 1);
    }
    m_lightB->setRotation(50.f);
    // After each turn the light is put back to its starting angle, so the repeats all begin alike.
    // The action runs on the light it captures, so the pointer is valid whenever the callback
    // fires.
    m_lightA->runAction(engine::RepeatForever::create(Sequence::create(
        engine::RotateTo::create(45.0f, 720.f), CallFunc::create([light = m_lightA] { light->setRotation(0.f); }))));
    m_lightB->runAction(engine::RepeatForever::create(Sequence::create(
        engine::RotateTo::create(45.0f, -720.f), CallFunc::create([light = m_lightB] { light->setRotation(50.f); }))));

    engine::Sprite* panel = picture("UILayer/sys_ending_back.png");
    panel->setScale(kPictureScale);
    panel->setPosition(0.5f * w, 0.885f * h);
    m_resultPanel->addChild(panel, 3);
    Vec2 p = panel->getPosition();
    float vw = m_visibleSize.width;
    float vh = m_visibleSize.height;
    const Vec2 places[3] = {Vec2(p.x - 0.15f * vw, p.y - 0.12f * vh), Vec2(p.x, p.y - 0.1f * vh),
                            Vec2(p.x + 0.15f * vw, p.y - 0.12f * vh)};
    int earned = earnedStars(m_roundScore);
    for (int i = 0; i < 3; ++i) {
        char file[64];
        std::snprintf(file, sizeof file, "UILayer/sys_ending_Bstar_%d.png", i + 1);
        engine::Sprite* grey = picture(file);
        grey->setName("greyStar" + std::to_string(i + 1));
        grey->setScale(kPictureScale);
        grey->setPosition(places[i]);
        m_resultPanel->addChild(grey, 4);
        std::snprintf(file, sizeof file, "UILayer/sys_ending_Ystar_%d.png", i + 1);
        engine::Sprite* yellow = picture(file);
        yellow->setName("yellowStar" + std::to_string(i + 1));
        yellow->setScale(0.f);
        yellow->setPosition(places[i]);
        m_resultPanel->addChild(yellow, 5);
        // A grey star fades only once the yellow one over it is full size. With 85, two stars:
        // yellow grows at 0 s and 0.3 s, grey fades at 0.3 s and 0.6 s, and the third place stays
        // grey.
        if (i >= earned) continue;
        yellow->runAction(
            Sequence::create(DelayTime::create(0.3f * static_cast<float>(i)), engine::ScaleTo::create(0.3f, kPictureScale)));
        grey->runAction(
            Sequence::create(DelayTime::create(0.3f * static_cast<float>(i + 1)), engine::FadeOut::create(0.3f)));
    }
    if (earned > 0) {
        char sound[64];
        std::snprintf(sound, sizeof sound, "UtilitiesMusic/sys_ending_star%d.mp3", earned);
        AudioGlobal::getInstance()->playEffect(sound);
    }
    // With two stars the last is full size at 0.6 s, when the box appears, and taps count from 1.6
    // s. They are armed here and not in showGiftBox, so a missing skeleton does not leave the
    // player stuck.
    runAction(Sequence::create(DelayTime::create(0.3f * static_cast<float>(earned)), CallFunc::create([this] { showGiftBox(); }),
                               DelayTime::create(1.0f), CallFunc::create([this] {
                                   m_touchMode = 1;
                                   setTouchState(true);
                               })));
}

void SettleAccountsLayer::showGiftBox() {
    m_giftBox = engine::SkeletonAnimation::createWithJsonFile(kGiftJson, kGiftAtlas, 1.0f);
    AudioGlobal::getInstance()->playEffect("UILayer/music/sound_ui_giftappear.mp3");
    if (!m_giftBox) {
        engine::log("SettleAccountsLayer: the gift box skeleton is missing; the gift opens without it");
        return;
    }
    m_giftBox->setName("giftBox");
    m_giftBox->setScale(0.25f);
    m_giftBox->setPosition(0.5f * m_layoutSize.width, 0.335f * m_layoutSize.height - 30.f);
    addChild(m_giftBox, 10);
    // The box appears once, then shakes in a loop until giftBoxCallBcak sets another animation.
    m_giftBox->setAnimation(0, "appear", false);
    m_giftBox->addAnimation(0, "shake", true);
}

void SettleAccountsLayer::giftBoxCallBcak() {
    if (m_resultPanel) {
        m_resultPanel->setVisible(false);
        m_resultPanel->removeFromParent();
        m_resultPanel = nullptr;
    }
    // skyTouchesEnded has already done this when a tap led here; repeating it covers a direct call
    // of this public method.
    m_touchMode = 0;
    setTouchState(false);
    AudioGlobal::getInstance()->stopAllEffects();
    if (m_giftBox) {
        m_giftBox->setAnimation(0, "open", false);
        m_giftBox->addAnimation(0, "std2", false);
        m_giftBox->addAnimation(0, "std3", true);
    }
    // The sound has a sequence of its own, so changing its 1.1 s does not shift the items and the
    // tutorial below.
    runAction(Sequence::create(DelayTime::create(1.1f), CallFunc::create([] {
                                   AudioGlobal::getInstance()->playEffect("UILayer/music/sound_ui_giftopen.mp3");
                               })));
    runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] { drawSettleGiftItem(); }),
                               DelayTime::create(1.0f), CallFunc::create([this] { showSettleTutorial(); })));
}

void SettleAccountsLayer::drawSettleGiftItem() {
    float lw = m_layoutSize.width;
    float lh = m_layoutSize.height;
    if (m_giftBox) m_giftBox->runAction(engine::MoveTo::create(1.0f, Vec2(0.5f * lw, 0.2f * lh - 30.f)));
    // Each item starts at 0.4 of the layout height and flies to its target within 1 s. Its z order
    // of 15 keeps it in front of the box at 10.
    auto place = [this, lh](const std::string& file, Vec2 target) {
        engine::Sprite* item = picture(file);
        item->setName("giftItem");
        item->setTag(kGiftItemTag);
        item->setScale(kPictureScale);
        item->setPosition(0.5f * m_layoutSize.width, 0.4f * lh);
        addChild(item, 15);
        item->runAction(engine::MoveTo::create(1.0f, target));
    };
    StageUINode* node = Global::getInstance()->getCurStage();
    int gameId = node ? node->getGameId() : 0;
    // These games give a single cleaning item, numbered 1 to 27, in place of the draw by item code
    // further down.
    if (gameId == 10 || gameId == 12 || gameId == 13 || gameId == 34 || gameId == 35) {
        int k = engine::random::uniformInt(1, 27);
        char file[64];
        std::snprintf(file, sizeof file, "ZPet/pet_prop_clean_%s.png", std::to_string(k).c_str());
        grantItem("petPropClean", std::to_string(k), false);
        place(file, Vec2(0.5f * lw, 0.6f * lh));
        return;
    }
    struct Kind {
        const char* picture;
        const char* category;
        bool owned;
    };
    static const Kind kKinds[6] = {{"ZPet/pet_prop_ticket_%d.png", "petPropTicket", false},
                                   {"ZPet/pet_prop_food_%d.png", "petPropFood", false},
                                   {"ZPet/pet_prop_clean_%d.png", "petPropClean", false},
                                   {"ZPet/pet_prop_toy_%d.png", "petPropToy", false},
                                   {"ZPet/pet_cloth_body_%d.png", "petPropBody", true},
                                   {"ZPet/pet_cloth_jewelry_%d.png", "petPropJewelry", true}};
    std::vector<int> codes = Global::getInstance()->getRandItemVector(engine::random::uniformInt(1, 3));
    float n = static_cast<float>(codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        int c = codes[i];
        // The thousands hold the category and the rest the item number: 2005 is category 2, item
        // 5, so key "5" of petPropFood goes up by one. The range test has to come before kKinds is
        // indexed.
        int category = c / 1000;
        if (category < 1 || category > 6) {
            engine::log("SettleAccountsLayer: item code %d is in no category; not granted", c);
            continue;
        }
        const Kind& kind = kKinds[category - 1];
        char file[64];
        std::snprintf(file, sizeof file, kind.picture, c % 1000);
        grantItem(kind.category, std::to_string(c % 1000), kind.owned);
        // Items stand 0.3 of the width apart around the middle: three at 0.2, 0.5 and 0.8, two at
        // 0.35 and 0.65. n also counts refused codes, so their places stay empty.
        float x = lw * ((static_cast<float>(i) - (n - 1.f) / 2.f) * 0.3f + 0.5f);
        place(file, Vec2(x, 0.6f * lh));
    }
}

// Every path ends in finishRound, without which the drawn items would stay unsaved and no tap
// could leave the screen.
void SettleAccountsLayer::showSettleTutorial() {
    if (recordInt("dataNewbie", "newbieState_3") != 0) {
        finishRound();
        return;
    }
    if (!m_tutorialOverlay) {
        if (NewbieLayer* overlay = NewbieLayer::create()) {
            overlay->setPosition(m_visibleSize.width / 2, m_visibleSize.height / 2);
            addChild(overlay, kTutorialZ);
            m_tutorialOverlay = overlay;
        }
    }
    if (auto* overlay = static_cast<NewbieLayer*>(m_tutorialOverlay)) {
        overlay->showNewbie("SettleAccountsLayer", 1, engine::Rect(0.f, 0.f, 0.f, 0.f), false, "voice_tutorial_5", 5.0f);
        // The member is cleared before RemoveSelf takes the overlay away, so it does not keep
        // pointing at a removed node. The sequence belongs to the overlay, so removing that sooner
        // would also drop the call to finishRound.
        overlay->runAction(Sequence::create(DelayTime::create(5.0f), CallFunc::create([this] {
                                                finishRound();
                                                m_tutorialOverlay = nullptr;
                                            }),
                                            engine::RemoveSelf::create()));
        return;
    }
    // Without the tutorial overlay the step is taken as seen, as its request would record it.
    engine::log("SettleAccountsLayer: no tutorial overlay; the results step is marked seen");
    if (rapidjson::Document* doc = record(); doc && doc->IsObject())
        userdoc::setText(userdoc::objectMember(*doc, "dataNewbie", doc->GetAllocator()), "newbieState_3", "1",
                         doc->GetAllocator());
    (void)kTutorialZ;
    finishRound();
}

// The save comes before the tap is armed, so the player cannot leave ahead of it.
void SettleAccountsLayer::finishRound() {
    saveAndPublish();
    m_touchMode = 2;
    setTouchState(true);
}

void SettleAccountsLayer::againGameCallBack() {
    if (MainLayer* month = Global::getInstance()->getMainLayer())
        month->createGameForStageInfo(Global::getInstance()->getCurStage());
}

void SettleAccountsLayer::skipHomeCallBack() {
    MainLayer* month = Global::getInstance()->getMainLayer();
    if (!month) {
        engine::log("SettleAccountsLayer: the month scene is gone; nothing to return to");
        return;
    }
    StageUINode* node = Global::getInstance()->getCurStage();
    // After a pass the index is that of the stage which one star opens, after a fail the node's
    // own place on the map. Without a node it is 0.
    int index = node ? (m_roundScore > 59 ? node->getStarLock() : node->mapIndex) : 0;
    // Inside this class -1 stands for no event, while the month scene is given 0 for it.
    int event = m_rewardEvent;
    if (event == -1) {
        event = 0;
    } else if (event < 1 || event > kMaxRewardEvent) {
        engine::log("SettleAccountsLayer: reward event %d is outside the event table; back to the map without it",
                    event);
        event = 0;
    }
    month->specialHomeCallBcak(event, true, index);
}

void SettleAccountsLayer::settleCountdown(float) {
    if (!m_budgetLabel) return;
    char text[32];
    std::snprintf(text, sizeof text, "LEFT: %.1f", static_cast<double>(Global::getInstance()->getGameSurplusTime()));
    m_budgetLabel->setString(text);
}

// An n of zero or less gives 0, which avoids a modulo by zero.
int SettleAccountsLayer::myrandomForSettle(int n) {
    return n > 0 ? static_cast<int>(engine::random::next48() % n) : 0;
}
