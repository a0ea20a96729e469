/*
 * Runs the month scene's cycle: the map gives way to a round, the round to its results, and both
 * lead back to the map. createGameForStageInfo builds a game and attachGame makes it curGameLayer;
 * specialHomeCallBcak drops it and plays any reward the round earned. The non-null curGameLayer
 * stands for one retained reference, so code that clears the field must also release that
 * reference once. Pausing stops the whole director, so each way out of the pause panel resumes it
 * first. Rewards run as timed sequences on a veil that removes itself at the end.
 */
#include "MainLayer.h"

#include <cstdlib>
#include <ctime>

#include "BaseLayer.h"
#include "UILayer/LayoutButton.h"
#include "UILayer/LodingLayer.h"
#include "UILayer/NewbieLayer.h"
#include "UILayer/RewardVeil.h"
#include "UILayer/SettleAccountsLayer.h"
#include "UILayer/StageLayer.h"
#include "UILayer/StageUINode.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "Utilities/Loading.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/Actions.h"
#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "games/GameTable.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;

std::function<engine::Scene*()> MainLayer::homeSceneMaker;

namespace {
// Back to front among this scene's children: backdrop, map, game, results, corner buttons, pause
// panel, pet tutorial, loading shield. The gaps matter: the panel must lie over the corner
// buttons, and the results over the game, which is hidden but still attached while they show.
constexpr int kBackdropZ = 2;
constexpr int kStageZ = 3;
constexpr int kGameZ = 10;
constexpr int kSettleZ = 15;
constexpr int kPetTutorialZ = 999;
constexpr int kButtonZ = 100;
constexpr int kPanelZ = 200;
constexpr int kLoadingZ = 99999;
constexpr int kLoadingTag = 99999;
// The game with this id runs without a pause button after createGameForStageInfo starts it.
constexpr int kVideoLessonId = 20;
constexpr const char* kStageMusic = "UILayer/music/system_stage_bgm.mp3";
// The layout's sizes of the corner buttons and of the pause panel's buttons.
const engine::Size kCornerButtonSize(120, 120);
const engine::Size kPanelButtonSize(200, 200);

// The order follows who holds whom: animations hold sprite frames, and frames hold textures.
// Dropping the textures first would find them still in use and keep them in memory.
void purgeCaches() {
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

// Null when there is no user data manager, so each caller checks the result before it reads or
// writes.
rapidjson::Document* record() {
    SLInfoForJsonManager* manager = Global::getInstance()->getUserDataManager();
    return manager ? manager->getUserInfoDoc() : nullptr;
}

// Text that does not begin with a number counts as 0, the same as a step stored as "0".
int newbieStep(const char* key) {
    rapidjson::Document* doc = record();
    const rapidjson::Value* newbie = doc ? userdoc::member(static_cast<const rapidjson::Value*>(doc), "dataNewbie") : nullptr;
    return std::atoi(userdoc::text(newbie, key).c_str());
}
}  // namespace

engine::Scene* MainLayer::createScene() {
    engine::Scene* scene = engine::Scene::createWithPhysics();
    if (!scene) return nullptr;
    MainLayer* layer = MainLayer::create();
    if (!layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

MainLayer::~MainLayer() {
    // Balances the retain in attachGame when the scene goes in the middle of a round.
    if (curGameLayer) curGameLayer->release();
    Global* global = Global::m_pInstance.load();
    // The comparison matters when another month scene has already registered itself: its pointer
    // and its current stage must survive the end of this one.
    if (global && global->getMainLayer() == this) {
        global->setMainLayer(nullptr);
        global->clearCurStage();
    }
}

engine::ui::Button* MainLayer::smallButton(const char* picture, const engine::Size& size, const char* title,
                                           engine::Node* parent, int z, const char* name) {
    engine::ui::Button* button = layout::LayoutButton::create(picture, size, title);
    button->setScale(0.5f);
    button->setName(name);
    parent->addChild(button, z);
    return button;
}

bool MainLayer::init() {
    if (!engine::Layer::init()) return false;
    curGameLayer = nullptr;
    sucStage = false;
    pendingLockFlag = false;
    pendingLockIndex = 0;
    engine::random::seed48(static_cast<long>(std::time(nullptr)));

    Global* global = Global::getInstance();
    // Registration and the stored sizes come before the first child is created, so a child that
    // asks Global while it is being built finds this scene's values.
    global->setMainLayer(this);
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    logicSize = engine::Size(1024.f, 640.f);
    // The part of the screen beyond the design area, which may be negative on one axis. A visible
    // 1136 x 640 gives 112 x 0, so the results layer below is placed at x = 56 to sit centred.
    logicVisibleDifference = engine::Size(visibleSize.width - logicSize.width, visibleSize.height - logicSize.height);
    global->setLogicSize(logicSize);
    global->setLogicAndVisibleDifference(logicVisibleDifference);
    float w = visibleSize.width;
    float h = visibleSize.height;

    backdrop = backdropPicture.create("UILayer/sys_ending_bg.png");
    // An empty sprite keeps `backdrop` non-null, which createEndAction relies on when it uses the
    // sprite without a check.
    if (!backdrop) backdrop = engine::Sprite::create();
    backdrop->setScale(0.5f);
    backdrop->setPosition(0.5f * w, 0.5f * h);
    addChild(backdrop, kBackdropZ);

    pauseButton = smallButton("UILayer/sys_utilities_bt_pause.png", kCornerButtonSize, "暂停", this, kButtonZ, "pauseButton");
    // The bounding box already includes the half scale, so a button 120 high measures 60 and its
    // centre lies 30 below the top edge.
    pauseButton->setPosition(0.95f * w, h - 0.5f * pauseButton->getBoundingBox().size.height);
    pauseButton->setVisible(false);
    pauseButton->addClickEventListener([this](engine::Ref*) { pauseCallBack(); });

    backButton = smallButton("UILayer/sys_utilities_bt_back.png", kCornerButtonSize, "返回", this, kButtonZ, "backButton");
    backButton->setPosition(0.93f * w, 0.9f * h);
    backButton->addClickEventListener([this](engine::Ref*) { skipWorldCallBack(); });

    stageLayer = StageLayer::create();
    // The map and the results layer may both be missing after a failed create; the scene still
    // starts, and later code checks the two pointers before using them.
    if (stageLayer) {
        stageLayer->setPosition(0.f, 0.f);
        addChild(stageLayer, kStageZ);
    }

    if (SettleAccountsLayer* settle = SettleAccountsLayer::create()) {
        settle->setPosition(0.5f * logicVisibleDifference.width, 0.5f * logicVisibleDifference.height);
        settle->setVisibleSettleAccounts(false);
        addChild(settle, kSettleZ);
        settleLayer = settle;
    }

    // A full-screen button serves as the panel's dark ground. The three choices are its children,
    // so showing or hiding the panel does the same for them.
    pausePanel = engine::ui::Button::create("UtilitiesImage/black.png");
    if (!pausePanel) pausePanel = engine::ui::Button::create();
    pausePanel->setName("pausePanel");
    pausePanel->setScale9Enabled(true);
    pausePanel->setContentSize(engine::Size(w, h));
    pausePanel->setPosition(0.5f * w, 0.5f * h);
    pausePanel->setVisible(false);
    addChild(pausePanel, kPanelZ);
    continueButton = smallButton("UILayer/sys_utilities_bt_continue.png", kPanelButtonSize, "继续", pausePanel, 2, "continueButton");
    continueButton->setPosition(0.5f * w, 0.5f * h);
    continueButton->addClickEventListener([this](engine::Ref*) { resumeCallBack(); });
    homeButton = smallButton("UILayer/sys_utilities_list.png", kPanelButtonSize, "回到地图", pausePanel, 2, "homeButton");
    homeButton->setPosition(0.3f * w, 0.5f * h);
    homeButton->addClickEventListener([this](engine::Ref*) { homeCallBcak(); });
    restartButton = smallButton("UILayer/sys_utilities_bt_restart.png", kPanelButtonSize, "再玩一次", pausePanel, 2, "restartButton");
    restartButton->setPosition(0.7f * w, 0.5f * h);
    restartButton->addClickEventListener([this](engine::Ref*) { againGameCallBack(); });

    // Without the per-frame update, a game that removes its own layer would go unnoticed and the
    // backdrop would not follow what covers it.
    scheduleUpdate();
    return true;
}

void MainLayer::onEnter() {
    engine::Layer::onEnter();
    // On entry the picture is wanted at once, so the scene does not open on an empty ground; later
    // frames ask with `false`.
    keepBackdrop(true);
}

void MainLayer::keepBackdrop(bool now) {
    // What covers the screen: the map with its pages, else a round's layer or its results.
    bool covered = stageLayer && stageLayer->isVisible()
                       ? stageLayer->coversTheView()
                       : (curGameLayer && curGameLayer->isVisible()) || (settleLayer && settleLayer->isVisible());
    // This is decided anew in each frame from what is visible, so code that shows or hides a layer
    // need not tell the backdrop. A visible map decides alone; the round and the results count
    // only while the map is hidden.
    if (covered)
        backdropPicture.letGo();
    else
        backdropPicture.want(now);
}

void MainLayer::onExit() {
    closePetTutorial();
    backdropPicture.letGo();
    engine::Layer::onExit();
}

void MainLayer::closePetTutorial() {
    if (!petTutorialLayer) return;
    petTutorialLayer->removeFromParent();
    petTutorialLayer = nullptr;
}

void MainLayer::update(float) {
    keepBackdrop(false);
    // The retained reference keeps the layer alive after it has left the tree, which is what makes
    // asking for its parent valid here. A game still attached to this scene ends the check.
    if (!curGameLayer || curGameLayer->getParent() == this) return;
    curGameLayer->release();
    curGameLayer = nullptr;
    // The round's pictures go before the map's come back.
    purgeCaches();
    // A round already on its results screen goes back to the map from there.
    if (settleLayer && settleLayer->isVisible()) {
        engine::log("MainLayer: the game layer left the scene by itself; the results screen stays");
        return;
    }
    engine::log("MainLayer: the game layer left the scene by itself; back to the map");
    showMapAgain();
}

void MainLayer::discardGame() {
    if (!curGameLayer) return;
    BaseLayer* game = curGameLayer;
    // The field is cleared before the removal, so code that runs while the game leaves the tree
    // already sees no current round. The release comes after the removal, and the purge last,
    // since pictures count as unused only once the game has let go of them.
    curGameLayer = nullptr;
    game->removeFromParent();
    game->release();
    purgeCaches();
}

// Unlike specialHomeCallBcak, this starts no music, plays no reward and does not drop a game:
// callers have already dealt with curGameLayer.
void MainLayer::showMapAgain() {
    setResultsVisible(false);
    pauseButton->setVisible(false);
    pausePanel->setVisible(false);
    backButton->setVisible(true);
    backButton->setTouchEnabled(true);
    Global::getInstance()->clearCurStage();
    if (!stageLayer) return;
    stageLayer->setVisible(true);
    stageLayer->setTouchState(true);
    stageLayer->updateLockState(false, 0);
}

void MainLayer::createGameForStageInfo(StageUINode* node) {
    engine::log("gameSurplusTime ++++++++++++++++++ %f", static_cast<double>(Global::getInstance()->getGameSurplusTime()));
    // A new round starts as not finished; a flag left over from the last one would block pausing
    // and the system callback.
    sucStage = false;
    if (stageLayer) {
        stageLayer->setVisible(false);
        stageLayer->setTouchState(false);
    }
    setResultsVisible(false);
    backButton->setVisible(false);
    backButton->setTouchEnabled(false);
    // The old round goes before the new game is built, so a replay does not hold the pictures of
    // two games at once. It also goes when `node` turns out to be null.
    discardGame();
    if (!node) {
        engine::log("MainLayer: no stage to start");
        showMapAgain();
        return;
    }
    Global::getInstance()->saveUserDataForJson("enter-game", std::to_string(node->getStageUUID()), 0, "");
    AudioGlobal::getInstance()->stopBackgroundMusic(true);

    int id = node->getGameId();
    BaseLayer* game = gametable::createGame(id);
    if (!game) {
        engine::log("MainLayer: stage %d asks for game %d, which cannot start; back to the map", node->getStageUUID(), id);
        // The map's music was stopped just above for the game, so a game that cannot start has to
        // bring it back.
        AudioGlobal::getInstance()->playBackgroundMusic(kStageMusic, true);
        showMapAgain();
        return;
    }
    const GameTableRow* row = gametable::find(id);
    // An id without a table row is attached first and loaded afterwards, the same as a row with
    // loadFirst off.
    attachGame(game, row && row->loadFirst, node->getStageDataDic());
    if (stageLayer) {
        stageLayer->setVisible(false);
        stageLayer->setTouchState(false);
    }
    // The round may have been dropped inside attachGame; then curGameLayer no longer equals `game`
    // and the button stays hidden.
    pauseButton->setVisible(id != kVideoLessonId && curGameLayer == game);
}

void MainLayer::setResultsVisible(bool visible) {
    if (settleLayer) settleLayer->setVisibleSettleAccounts(visible);
}

void MainLayer::attachGame(BaseLayer* game, bool loadFirst, StageMap& stage) {
    // The retain and the field come before the stage data, because loading can end the round at
    // once, and the code that ends it looks for the game in curGameLayer.
    game->retain();
    curGameLayer = game;
    if (loadFirst) {
        game->loadInfoStartGame(stage);
        addChild(game, kGameZ);
    } else {
        addChild(game, kGameZ);
        game->loadInfoStartGame(stage);
    }
    // The game may have ended its round at once (data it cannot play).
    if (curGameLayer == game) game->startGameSurplusTime();
}

void MainLayer::showSettleAccountsLayer(int score, StageMap& extra) {
    // The game is hidden, not dropped: it stays curGameLayer until the way back to the map or a
    // replay discards it.
    if (curGameLayer) curGameLayer->setVisible(false);
    pauseButton->setVisible(false);
    if (!settleLayer) {
        engine::log("MainLayer: no results screen; back to the map");
        // Event 0 means no reward: the round is dropped and the lock state is updated at once with
        // flag true and index 0.
        specialHomeCallBcak(0, true, 0);
        return;
    }
    settleLayer->setVisibleSettleAccounts(true);
    settleLayer->loadGameInfo(score, extra);
    settleLayer->showSettleAccountsUI();
}

void MainLayer::pauseCallBack() {
    // Pausing is refused while this newbie step reads 0, and once the round is marked as finished.
    if (newbieStep("newbieState_3") == 0 || sucStage) return;
    switchPause(true);
}

void MainLayer::resumeCallBack() {
    if (sucStage) return;
    switchPause(false);
}

// The director's pause halts scheduled updates and actions everywhere, not just in the game, so
// each pause needs its resume. The corner button and the panel are always shown in opposite
// states.
void MainLayer::switchPause(bool paused) {
    engine::Director* director = engine::Director::getInstance();
    AudioGlobal* audio = AudioGlobal::getInstance();
    if (paused) {
        director->pause();
        audio->pauseAllEffects();
        audio->pauseBackgroundMusic();
        if (curGameLayer) curGameLayer->pauseCallBack();
    } else {
        director->resume();
        audio->resumeAllEffects();
        audio->resumeBackgroundMusic();
        if (curGameLayer) curGameLayer->resumeCallBack();
    }
    pauseButton->setVisible(!paused);
    pausePanel->setVisible(paused);
}

namespace {
// Stopping first empties both channels; the resumes then undo the pause from switchPause, so that
// later sounds are not held back and nothing from the old round is heard again.
void resetSounds() {
    AudioGlobal* audio = AudioGlobal::getInstance();
    audio->stopAllEffects();
    audio->stopBackgroundMusic(true);
    audio->resumeAllEffects();
    audio->resumeBackgroundMusic();
}
}  // namespace

void MainLayer::homeCallBcak() {
    // The loop must run again before the map returns, or its actions and this scene's update would
    // stand still.
    engine::Director::getInstance()->resume();
    resetSounds();
    specialHomeCallBcak(0, false, 0);
}

void MainLayer::againGameCallBack() {
    engine::Director::getInstance()->resume();
    resetSounds();
    // createGameForStageInfo discards the old round itself. The current stage must still be set in
    // Global here; without one it goes back to the map.
    if (curGameLayer) createGameForStageInfo(Global::getInstance()->getCurStage());
    if (curGameLayer) pauseButton->setVisible(true);
    pausePanel->setVisible(false);
}

void MainLayer::systemCallBack() {
    // A finished round no longer gets the system callback.
    if (!sucStage && curGameLayer) curGameLayer->systemCallBack();
}

void MainLayer::skipWorldCallBack() {
    // The shield is only an extra: when it cannot be created, the change of scene still goes
    // ahead.
    if (Loading* loading = Loading::create()) addChild(loading, kLoadingZ, kLoadingTag);
    // The home screen is built once the month scene and the pictures it held are gone. A maker
    // set from outside (tests, another start screen) wins over the home screen.
    engine::Director::getInstance()->replaceScene([maker = homeSceneMaker]() -> engine::Scene* {
        // Three tries in order: the maker, copied when the button was pressed, then the home
        // screen, then a new month scene. Nothing here touches a member of the old scene, which
        // may be gone by now.
        engine::Scene* next = maker ? maker() : nullptr;
        if (!next) next = LodingLayer::createScene();
        if (!next) next = MainLayer::createScene();
        return next;
    });
}

void MainLayer::setSystemButVisible(bool visible) {
    backButton->setVisible(visible);
}

void MainLayer::enableSystemBut(bool enabled) {
    backButton->setTouchEnabled(enabled);
}

void MainLayer::setMenuBtnsVisible(bool visible) {
    pauseButton->setVisible(visible);
}

void MainLayer::specialHomeCallBcak(int event, bool flag, int index) {
    AudioGlobal* audio = AudioGlobal::getInstance();
    audio->stopBackgroundMusic(true);
    audio->stopAllEffects();
    // The map's music starts again only when a round was really dropped here.
    if (curGameLayer) {
        discardGame();
        audio->playBackgroundMusic(kStageMusic, true);
    }
    setResultsVisible(false);
    pauseButton->setVisible(false);
    backButton->setVisible(true);
    backButton->setTouchEnabled(true);
    Global::getInstance()->clearCurStage();
    if (!stageLayer) return;
    stageLayer->setVisible(true);
    stageLayer->setTouchState(true);
    stageLayer->updatePosition(flag, index);
    stageLayer->updateCurMonthStarCount();

    // Holds the lock update back for 3.5 s so that it follows the start of the reward. The values
    // live in the two pending fields: a second call within that time overwrites them, and both
    // timers then apply the newer pair.
    auto later = [this, flag, index] {
        pendingLockFlag = flag;
        pendingLockIndex = index;
        runAction(Sequence::create(DelayTime::create(3.5f), CallFunc::create([this] { delayedLockUpdate(); })));
    };
    if (event == 0) {
        pausePanel->setVisible(false);
        stageLayer->updateLockState(flag, index);
    } else if (event >= 1 && event <= 4) {
        later();
        stageLayer->showPetBtn(event, 1.f);
        createPetAction(event);
    } else if (event >= 5 && event <= 16) {
        later();
        if (stageLayer->getEndActionBtn()) stageLayer->getEndActionBtn()->setVisible(true);
        // Events 5, 9 and 13 stand for pets 2, 3 and 4; the other month ends give 0, which means
        // no pet.
        int pet = event == 5 ? 2 : event == 9 ? 3 : event == 13 ? 4 : 0;
        rapidjson::Document* doc = record();
        const rapidjson::Value* pets =
            doc ? userdoc::member(static_cast<const rapidjson::Value*>(doc), "dataPet") : nullptr;
        // The pet's arrival takes the place of the month's animation while the record still has it
        // as 0. Event 9 with pet3State "0" runs createPetAction(3); with "1" it runs
        // createEndAction(9).
        if (pet && std::atoi(userdoc::text(pets, ("pet" + std::to_string(pet) + "State").c_str()).c_str()) == 0) {
            stageLayer->showPetBtn(pet, 1.f);
            createPetAction(pet);
        } else {
            createEndAction(event);
        }
    }
}

void MainLayer::delayedLockUpdate() {
    if (stageLayer) stageLayer->updateLockState(pendingLockFlag, pendingLockIndex);
}

void MainLayer::showPet(int pet) {
    if (stageLayer) stageLayer->showPetBtn(pet, 1.f);
    createPetAction(pet);
}

void MainLayer::createPetAction(int pet) {
    const reward::Show* show = reward::petShow(pet);
    // An unknown pet is turned away before the veil goes up, so no veil is left behind to swallow
    // touches.
    if (!show) {
        engine::log("MainLayer: there is no pet %d to arrive", pet);
        return;
    }
    engine::ui::Button* veil = reward::putUp(this, visibleSize);
    reward::addShow(veil, *show, visibleSize);
    // These callbacks run from a sequence on the veil itself, so the veil pointer they hold is
    // valid whenever they are called.
    auto fly = CallFunc::create([this, veil, pet] { flyPetToButton(veil, pet); });
    auto write = CallFunc::create([this, pet] { recordPetWon(pet); });
    if (pet == 1) {
        // The light's lead is taken off the second wait, so the flight still begins at
        // petFlightAt(1) after the start. With a lead of 1 s and a flight at 3 s, the waits would
        // be 1 s and 2 s. The record is written before RemoveSelf, because removing the veil ends
        // its sequence.
        veil->runAction(Sequence::create(DelayTime::create(reward::kLightLead),
                                         CallFunc::create([this, veil] { showPetLight(veil); }),
                                         DelayTime::create(reward::petFlightAt(1) - reward::kLightLead), fly,
                                         DelayTime::create(reward::kAfterFlight), write, engine::RemoveSelf::create()));
    } else {
        veil->runAction(Sequence::create(DelayTime::create(reward::petFlightAt(pet)), fly,
                                         DelayTime::create(reward::kAfterFlight), write, engine::RemoveSelf::create()));
    }
}

void MainLayer::showPetLight(engine::Node* veil) {
    static const reward::Show kLight = {"UILayer/spine/sys_ani_light.json", "UILayer/spine/sys_ani_light.atlas.txt",
                                        0.7f, "std", true, 0.5f};
    reward::addShow(veil, kLight, visibleSize, reward::kLightTag, reward::kLightZ);
}

// Finds the pet by its tag among the veil's children and does nothing when it is not there. Move
// and shrink run together, so the pet reaches scale 0 as it arrives at the button.
void MainLayer::flyPetToButton(engine::Node* veil, int pet) {
    if (pet == 1)
        if (engine::Node* light = veil->getChildByTag(reward::kLightTag)) light->setVisible(false);
    engine::Node* show = veil->getChildByTag(reward::kShowTag);
    if (!show) return;
    show->runAction(engine::Spawn::create(
        engine::EaseIn::create(engine::MoveTo::create(1.5f, engine::Vec2(reward::kPetButtonX, reward::kPetButtonY)), 3.0f),
        engine::EaseIn::create(engine::ScaleTo::create(1.5f, 0.f), 3.0f)));
}

void MainLayer::recordPetWon(int pet) {
    Global* global = Global::getInstance();
    rapidjson::Document* doc = record();
    // The grant changes the record in memory first; the local save and the upload then carry the
    // new state. When it fails, nothing is saved and no tutorial opens.
    if (!doc || !reward::grantPet(*doc, pet)) {
        engine::log("MainLayer: pet %d cannot be recorded", pet);
        return;
    }
    if (SLInfoForJsonManager* manager = global->getUserDataManager()) manager->saveDataForJson();
    global->saveDataForServer(0);
    // An overlay still open from an earlier pet is used again, so there is one at most;
    // closePetTutorial clears the pointer for the next.
    if (!petTutorialLayer) {
        if (NewbieLayer* overlay = NewbieLayer::create()) {
            overlay->setPosition(visibleSize.width / 2, visibleSize.height / 2);
            addChild(overlay, kPetTutorialZ);
            petTutorialLayer = overlay;
        }
    }
    if (auto* overlay = static_cast<NewbieLayer*>(petTutorialLayer)) {
        // The overlay sits at the screen's centre, so the button's corner is given relative to
        // that centre: on a visible 1024 x 640, 512 is taken from x and 320 from y.
        engine::Rect area(-visibleSize.width / 2 + reward::kPetButtonX, -visibleSize.height / 2 + reward::kPetButtonY,
                          130.f, 130.f);
        overlay->showNewbie("MainLayer", pet, area, false, pet == 1 ? "voice_tutorial_6" : "", pet == 1 ? 6.0f : 0.f);
    }
}

void MainLayer::createEndAction(int event) {
    const reward::Show* show = reward::endShow(event);
    if (!show) {
        engine::log("MainLayer: %d is no month-end event", event);
        return;
    }
    engine::ui::Button* veil = reward::putUp(this, visibleSize);
    reward::addShow(veil, *show, visibleSize);
    // Three voices play as a series tied to the backdrop, any other positive number plays the
    // single clip, and 0 leaves the sounds alone.
    int voices = reward::endVoices(event);
    if (voices > 0) {
        // Ends whatever still runs on the backdrop, the same node that playEffects is given for
        // the series.
        backdrop->stopAllActions();
        AudioGlobal* audio = AudioGlobal::getInstance();
        audio->stopAllEffects();
        if (voices == 3)
            audio->playEffects(backdrop, 0.f, "UILayer/music/sys_voice_end_1_1.mp3",
                               "UILayer/music/sys_voice_end_1_2.mp3", "UILayer/music/sys_voice_end_1_3.mp3", "");
        else
            audio->playEffect("UILayer/music/sys_voice_end_3.mp3", false, false, 1.0f, 0.0f, 1.0f);
    }
    // The show is a child of the veil and goes with it when the time is up.
    veil->runAction(Sequence::create(DelayTime::create(reward::endDuration(event)), engine::RemoveSelf::create()));
}
