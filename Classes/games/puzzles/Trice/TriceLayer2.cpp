/*
 * Plays the answer-box game: shapes glide in, tapped ones are delivered to an answer board, and a
 * full board is judged against the types the picture needs. loadInfoStartGame prepares the stage
 * ids and the scene, then setStage lays out each round and a tap leads through
 * carActionEndCallBack to isWin. A wrong board frees the wrong slots for another try; a right one
 * runs winAction and nextStage until skipBalance reports the score. caughtCount counts taps and
 * runs ahead of caughtTypeList, which counts deliveries. Delayed deliveries and checks carry
 * roundSerial, so those of an earlier round do nothing.
 */
#include "games/puzzles/Trice/TriceLayer2.h"

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "Utilities/Utilities.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventListenerTouch.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "games/puzzles/Trice/TriceData.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;

namespace {
constexpr const char* kFolder = "Trice/";
constexpr const char* kGame = "answer box";
// Within gameLayer this puts the shapes above the television (1) and the question and answer nodes
// (2), but below the companion (20).
constexpr int kShapeZ = 6;

/// Start points and resting places of the eight shape places, in fractions of the logic size.
constexpr float kStart[trice::kPlaces][2] = {{-0.4f, 0.4f}, {-0.4f, 0.2f}, {-0.2f, 0.4f}, {-0.2f, 0.2f},
                                             {1.2f, 0.4f},  {1.2f, 0.2f},  {1.4f, 0.4f},  {1.4f, 0.2f}};
// Entry p pairs with kStart[p]: same height, 0.6 of the width further in. Places 0 to 3 enter from
// the left and 4 to 7 from the right; place 5 goes from x 1.2 to 0.6. A change to one table needs
// the same change in the other.
constexpr float kRest[trice::kPlaces][2] = {{0.2f, 0.4f}, {0.2f, 0.2f}, {0.4f, 0.4f}, {0.4f, 0.2f},
                                            {0.6f, 0.4f}, {0.6f, 0.2f}, {0.8f, 0.4f}, {0.8f, 0.2f}};
}  // namespace

TriceLayer2::~TriceLayer2() {
    // The map holds plain pointers that addSpriteForAnswerBox retained by hand, so each record
    // needs its own release before the map is cleared.
    for (auto& slot : answerBoxMap) slot.second->release();
    answerBoxMap.clear();
    clearBoxList.clear();
    shapeBoxList.clear();
    studyTouchList.clear();
    if (voiceAction) voiceAction->release();
}

// Takes the design sizes that the later layout is worked out from, so it has to succeed before
// loadInfoStartGame is called.
bool TriceLayer2::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    randomBelow(2);
    roundIndex = caughtCount = maxPuzCount = studyStep = rightCount = 0;
    isTeach = true;
    AudioGlobal::getInstance()->playBackgroundMusic(gamePath("music/BGM2.mp3"), true);
    const gameinput::DesignArea area = gameinput::designArea();
    visibleSize = area.visible;
    logicSize = area.logic;
    logicVisibleDiff = area.difference;
    // The game can go on without the star display: a failed creation leaves the pointer null, and
    // winAction tests it.
    if ((starLayer = StarLayer1::create(engine::Vec2(0.3f * visibleSize.width, 0.5f * visibleSize.height), 3))) {
        starLayer->setPosition(0.5f * visibleSize.width, 0.45f * visibleSize.height);
        addChild(starLayer, 100);
    }
    startRoundClock();
    return true;
}

void TriceLayer2::update(float) {
    keepRoundClock();
}

std::string TriceLayer2::gamePath(const std::string& file) const {
    return Global::getInstance()->getCurMonthStr() + "/" + kFolder + file;
}

// The pattern takes one %d, the picture set, so picSetId has to be set before the first call.
std::string TriceLayer2::picSet(const char* pattern) const {
    char name[128];
    std::snprintf(name, sizeof name, pattern, picSetId);
    return gamePath(name);
}

engine::Vec2 TriceLayer2::logic(float x, float y) const {
    return engine::Vec2(x * logicSize.width, y * logicSize.height);
}

engine::SkeletonAnimation* TriceLayer2::shapeAnimation(const char* folder) const {
    auto* ani = engine::SkeletonAnimation::createWithJsonFile(gamePath(std::string(folder) + "g06_item_shape_ani.json"),
                                                              gamePath(std::string(folder) + "g06_item_shape_ani.atlas.txt"), 1.f);
    if (ani) ani->setSkin("default");
    return ani;
}

engine::Node* TriceLayer2::getStudyTarget() const {
    return studyTouchList.empty() ? nullptr : studyTouchList.at(0);
}

engine::Node* TriceLayer2::getAnswerNode() const {
    return answerNode;
}

// Holds one counted reference, giving up the former one, so that stopVoice can still ask the
// action whether it is done after it has finished running.
void TriceLayer2::keepVoice(engine::Action* action) {
    if (voiceAction) voiceAction->release();
    voiceAction = action;
    if (voiceAction) voiceAction->retain();
}

// Stops the kept voice if it is still running, then gives the reference back. The pointer is
// cleared, so a second call returns at once.
void TriceLayer2::stopVoice() {
    if (!voiceAction) return;
    if (!voiceAction->isDone()) stopAction(voiceAction);
    voiceAction->release();
    voiceAction = nullptr;
}

void TriceLayer2::endForFault(const std::string& fault) {
    setTouchState(false);
    endForDataFault("", fault);
}

void TriceLayer2::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    const int playType = stageInt(stageData, "GTpIdx", kGame);
    auto quest = stageData.find("GQuestIdx");
    stageIdList = split(quest == stageData.end() ? std::string() : quest->second, "_");
    // Rounds take the ids from the front of the shuffled list, so a stage does not repeat unless
    // its id is listed twice. Four ids with "GTpIdx" 1 give three of the four in random order.
    shuffle(stageIdList, randomBelow);
    roundCount = trice::roundsFor(playType, static_cast<int>(stageIdList.size()));
    picSetId = stageInt(stageData, "RId", kGame);
    isTeach = stageInt(stageData, "Teach", kGame) != 0;
    if (engine::Sprite* bg = engine::Sprite::create(picSet("g06_p%d_image_bg.png"))) {
        bg->setScale(0.5f);
        bg->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        addChild(bg, 1);
    }
    buildClouds();
    gameLayer = engine::Layer::create();
    // Shapes, boards and companion are placed in fractions of logicSize inside this layer, and the
    // shift by half the difference moves them together. The background and the mask are laid out
    // in visibleSize directly on this layer.
    gameLayer->setPosition(logicVisibleDiff.width / 2, logicVisibleDiff.height / 2);
    addChild(gameLayer, 6);
    maskLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 122), visibleSize.width, visibleSize.height);
    maskLayer->setName("maskLayer");
    maskLayer->setPosition(0, 0);
    maskLayer->setVisible(false);
    // Depth 9 dims the game layer (6) and the clouds (5), while the finished picture (10) and the
    // star display (100) stay bright above it.
    addChild(maskLayer, 9);
    if (isTeach)
        studyInit();
    else
        createUI();
}

// Lays two bands of clouds, each made of two strips that take turns. In band 0, strip `a` starts
// on screen and leaves at the left after 60 s; by then strip `b`, crossing 2.1 widths in 120 s,
// has come from 1.1 to 0.05 of the width. The strips stay half a cycle apart.
void TriceLayer2::buildClouds() {
    const int spread = static_cast<int>(0.2f * visibleSize.width);
    for (int band = 0; band < 2; ++band) {
        engine::Node* strips[2] = {engine::Node::create(), engine::Node::create()};
        for (int j = 0; j < 3; ++j) {
            const float x0 = static_cast<float>(static_cast<int>(0.1f * visibleSize.width + 0.3f * visibleSize.width * j));
            for (int s = 0; s < 2; ++s) {
                const std::string picture = gamePath(std::string("g06_p") + std::to_string(picSetId) + "_cloud_0" +
                                                     std::to_string(nextBelow(2) + 1) + ".png");
                const int offset = s == 0 ? nextBelow(spread) : 0;
                if (engine::Sprite* cloud = engine::Sprite::create(picture)) {
                    cloud->setScale(0.5f);
                    cloud->setPosition(static_cast<float>(offset) + x0, 0);
                    strips[s]->addChild(cloud);
                }
            }
        }
        const float seconds = 120.f + 30.f * static_cast<float>(band);
        engine::Node* a = strips[0];
        // The tag carries the band number to yunFoeverAction, which works out the same duration
        // from it: 120 s for band 0, 150 s for band 1.
        a->setTag(band);
        a->setPosition(0, visibleSize.height * (0.95f + 0.3f * static_cast<float>(band)));
        addChild(a, 5);
        a->runAction(Sequence::create(engine::MoveTo::create(seconds * 0.5f, engine::Vec2(-visibleSize.width, a->getPositionY())),
                                      CallFunc::create([this, a] { yunFoeverAction(a); })));
        engine::Node* b = strips[1];
        b->setTag(band);
        b->setPosition(1.1f * visibleSize.width, visibleSize.height * (0.85f + 0.3f * static_cast<float>(band)));
        addChild(b, 5);
        yunFoeverAction(b);
    }
}

void TriceLayer2::yunFoeverAction(engine::Node* strip) {
    // Strip `a` arrives here at the left edge, so it is put back first. The reset at the end of
    // the repeated sequence is needed too: MoveTo aims at a fixed point, and without it the second
    // pass would have no way to go.
    yunHuanYuanPos(strip);
    const float seconds = 120.f + 30.f * static_cast<float>(strip->getTag());
    strip->runAction(engine::RepeatForever::create(
        Sequence::create(engine::MoveTo::create(seconds, engine::Vec2(-visibleSize.width, strip->getPositionY())),
                         CallFunc::create([this, strip] { yunHuanYuanPos(strip); }))));
}

void TriceLayer2::yunHuanYuanPos(engine::Node* strip) {
    strip->setPosition(1.1f * visibleSize.width, strip->getPositionY());
}

void TriceLayer2::createUI() {
    AudioGlobal::getInstance()->playEffects(this, 0.f, gamePath("music/g06_voice_story_1.mp3"),
                                            gamePath("music/g06_voice_story_2.mp3"), "", "");
    npcAni = engine::SkeletonAnimation::createWithJsonFile(picSet("spine/g06_p%d_ani_npc.json"),
                                                           picSet("spine/g06_p%d_ani_npc.atlas.txt"), 1.f);
    if (npcAni) {
        npcAni->setName("companion");
        npcAni->setScale(0.5f);
        npcAni->setPosition(logic(0.5f, 0.55f));
        npcAni->setAnimation(0, "std1", true);
        gameLayer->addChild(npcAni, 20);
    }
    tvAni = engine::SkeletonAnimation::createWithJsonFile(picSet("spine/g06_p%d_ani_question.json"),
                                                          picSet("spine/g06_p%d_ani_question.atlas.txt"), 1.f);
    if (tvAni) {
        tvAni->setName("tv");
        tvAni->setScale(0.6f);
        tvAni->setPosition(logic(0.2f, 0.55f));
        auto start = tvAni->setAnimation(0, "start", false);
        tvAni->setTrackEndListener(start, [this](engine::SkeletonTrackEntry*) { openTVCallBcak(); });
        // Has to be queued behind "start": the change to this loop ends that track and so calls
        // the listener that opens the first round.
        tvAni->addAnimation(0, "std1", true, 0.f);
        gameLayer->addChild(tvAni, 1);
    }
    questionNode = engine::Node::create();
    questionNode->setPosition(logic(0.2f, 0.75f));
    gameLayer->addChild(questionNode, 2);
    answerBoardAni = engine::SkeletonAnimation::createWithJsonFile(picSet("spine/g06_p%d_ani_answer.json"),
                                                                   picSet("spine/g06_p%d_ani_answer.atlas.txt"), 1.f);
    if (answerBoardAni) {
        answerBoardAni->setName("answerBoard");
        answerBoardAni->setScale(0.6f);
        answerBoardAni->setPosition(logic(0.8f, 0.55f));
        answerBoardAni->setAnimation(0, "std", true);
        gameLayer->addChild(answerBoardAni);
    }
    // answerNode is the lower left corner of this area, so 0.6 plus half of 0.4 puts its middle at
    // 0.8 of the width, where the board stands. The sizes are whole numbers because answerSlots
    // divides in integers.
    answerAreaWidth = static_cast<int>(0.4f * logicSize.width);
    answerAreaHeight = static_cast<int>(0.35f * logicSize.height);
    answerNode = engine::Node::create();
    answerNode->setName("answerNode");
    answerNode->setPosition(logic(0.6f, 0.575f));
    gameLayer->addChild(answerNode, 2);
    winShowNode = engine::Node::create();
    winShowNode->setVisible(false);
    // A child of the mask, so the copies of the answers show above the dimming and appear only
    // while the mask is visible.
    maskLayer->addChild(winShowNode, 10);
    // Without a television there is no end notification: the first round starts at once.
    if (!tvAni) runAction(CallFunc::create([this] { openTVCallBcak(); }));
}

void TriceLayer2::openTVCallBcak() {
    if (tvOpened) return;  // once, when "start" gives way to "std1"
    tvOpened = true;
    const size_t i = static_cast<size_t>(roundIndex);
    // A round beyond the id list asks for stage 0. With "GTpIdx" 1 and two ids, the third round
    // reads "stage0.plist".
    setStage(i < stageIdList.size() ? std::atoi(stageIdList[i].c_str()) : 0);
}

void TriceLayer2::setAnswerPos(int count) {
    answerPosList = trice::answerSlots(count, answerAreaWidth, answerAreaHeight);
}

void TriceLayer2::initPuzItemName(const std::vector<int>& values) {
    for (const std::string& name : trice::shapeNames(values)) puzItemNameList.push_back(name);
}

std::string TriceLayer2::getPuzzleString(int index) const {
    return index >= 0 && static_cast<size_t>(index) < puzItemNameList.size() ? puzItemNameList[static_cast<size_t>(index)]
                                                                             : std::string();
}

// Clears the last round, reads and checks the new stage, and only then lays it out. A fault
// therefore ends the game before a shape or question picture of the new round is shown.
void TriceLayer2::setStage(int id) {
    // Raised before anything is cleared: a delivery or check still waiting from the last round
    // then finds another serial and leaves the new lists alone.
    ++roundSerial;
    questionNode->removeAllChildren();
    answerNode->removeAllChildren();
    caughtTypeList.clear();
    answerPosList.clear();
    needTypeList.clear();
    for (auto& slot : answerBoxMap) slot.second->release();
    answerBoxMap.clear();
    puzItemNameList.clear();
    // The shapes are also children of gameLayer, so clearing the list alone would leave them on
    // the screen.
    for (AnswerBoxObj2* shape : shapeBoxList) shape->removeFromParent();
    shapeBoxList.clear();
    caughtCount = 0;
    if (npcAni) npcAni->setAnimation(0, "std1", true);
    const std::string path = gamePath("stage" + std::to_string(id) + ".plist");
    engine::ValueMap root = engine::FileUtils::getInstance()->getValueMapFromFile(path);
    trice::Stage stage = root.empty() ? trice::Stage{} : trice::readStage(root);
    // An empty map skips readStage and leaves a blank record with no fault, so the fault has to be
    // set here.
    if (root.empty()) stage.fault = "the stage file is missing or empty";
    // A trial load whose result is not kept. It finds a missing animation now, rather than after a
    // tap, when carActionEndCallBack could not deliver the answer.
    if (stage.fault.empty() && !shapeAnimation("spine/")) stage.fault = "no shape animation";
    if (!stage.fault.empty()) {
        endForFault(stage.fault + " (" + path + ")");
        return;
    }
    puzItemNameList = stage.names;
    // The picture to build and every shape a finger taps, before anything of the round is laid.
    std::vector<std::pair<std::string, engine::Size>> needed{{gamePath(stage.stageImage), engine::Size(kLeastSignPixels, kLeastSignPixels)}};
    for (const std::vector<int>* types : {&stage.needTypes, &stage.errorTypes})
        for (int type : *types)
            needed.emplace_back(gamePath(getPuzzleString(type) + ".png"), engine::Size(kLeastShapePixels, kLeastShapePixels));
    for (const auto& [file, least] : needed) {
        const std::string why = pictureFault(file, least);
        if (!why.empty()) {
            setTouchState(false);
            endForDataFault(file, why);
            return;
        }
    }
    maxPuzCount = stage.maxPuzCount;
    // Needs maxPuzCount, and makes one position per answer. Slot numbers index this list later in
    // carActionEndCallBack and winAction.
    setAnswerPos(maxPuzCount);
    sucImageName = stage.sucImage;
    if (engine::Sprite* picture = engine::Sprite::create(gamePath(stage.stageImage))) {
        picture->setScale(0.5f);
        picture->setName("questionPicture");
        questionNode->addChild(picture, 1);
    }
    needTypeList = stage.needTypes;
    auto addShape = [this](int type, bool error) {
        AnswerBoxObj2* shape = AnswerBoxObj2::create();
        shape->puzType = type;
        shape->isError = error;
        shape->setName(error ? "distractor" : "pictureShape");
        shape->shapeSprite = engine::Sprite::create(gamePath(getPuzzleString(type) + ".png"));
        // An empty sprite stands in, because the tap handler and isWin use shapeSprite without a
        // null test.
        if (!shape->shapeSprite) shape->shapeSprite = engine::Sprite::create();
        shape->shapeSprite->setScale(0.5f);
        shape->addChild(shape->shapeSprite);
        if ((shape->shapeAni = shapeAnimation("spine/"))) {
            shape->shapeAni->setVisible(false);
            shape->addChild(shape->shapeAni);
        }
        shapeBoxList.pushBack(shape);
        gameLayer->addChild(shape, kShapeZ);
    };
    for (int type : stage.needTypes) addShape(type, false);
    for (int type : stage.errorTypes) addShape(type, true);
    std::vector<int> places{0, 1, 2, 3, 4, 5, 6, 7};
    shuffle(places, randomBelow);
    // places has eight entries and readStage refuses more than eight shapes, so places[n] stays in
    // range. Each shape gets a different place.
    for (size_t n = 0; n < shapeBoxList.size(); ++n) {
        const int p = places[n];
        AnswerBoxObj2* shape = shapeBoxList.at(n);
        shape->setPosition(logic(kStart[p][0], kStart[p][1]));
        shape->runAction(engine::MoveTo::create(3.0f, logic(kRest[p][0], kRest[p][1])));
    }
    // Touch opens half a second after the 3 s glide has ended, so taps are taken when the shapes
    // are at rest.
    gameLayer->runAction(Sequence::create(DelayTime::create(3.5f), CallFunc::create([this] { startGame(); })));
}

void TriceLayer2::startGame() {
    setTouchState(true);
}

void TriceLayer2::setTouchState(bool on) {
    // Once the game is settled a request to switch on is turned into off, so a late callback
    // cannot reopen touch after the score is given.
    touchInput.set(this, on && !settled);
    touchOn = touchInput.isOn();
}

engine::EventListener* TriceLayer2::makeTouchListener() {
    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { skyTouchesBegan(t, e); };
    listener->onTouchesMoved = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { skyTouchesMoved(t, e); };
    listener->onTouchesEnded = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { skyTouchesEnded(t, e); };
    listener->onTouchesCancelled = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
        skyTouchesCancelled(t, e);
    };
    return listener;
}

void TriceLayer2::skyTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (touches.empty()) return;
    const engine::Vec2 point = touches.front()->getLocation();
    // A touch location is in world coordinates and a shape's position is relative to gameLayer, so
    // the position is converted through the parent before the two are compared.
    auto hit = [&](const engine::Node* node) {
        const engine::Vec2 at = node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                                                  : node->getPosition();
        // A square of 0.15 of the width centred on the shape: the box lower down and to the right
        // left the shape's top deaf to a finger.
        const float side = 0.15f * logicSize.width;
        const engine::Rect box(at.x - side / 2, at.y - side / 2, side, side);
        return box.containsPoint(point);
    };
    if (isTeach) {
        engine::Node* target = getStudyTarget();
        // In the teaching part a tap counts only on the current target and only while the step
        // waits for it. Other taps fall through to the return and never reach the shapes.
        if (target && studyWaitsForTap && hit(target)) {
            playSound(gamePath("music/click_right.mp3"));
            nextStudy();
        }
        return;
    }
    for (size_t i = 0; i < shapeBoxList.size(); ++i) {
        AnswerBoxObj2* shape = shapeBoxList.at(i);
        if (!hit(shape)) continue;
        // A tapped shape keeps its place in the list with its picture hidden. Hitting it again
        // ends the search, so it is not counted twice.
        if (shape->isCaught) break;
        if (caughtCount >= maxPuzCount) break;  // every answer of the round is on its way
        shape->isCaught = true;
        shape->setName("caughtShape");
        playSound(gamePath("music/click_right.mp3"));
        // Counted at the tap, a second before the delivery, so quick taps cannot send more than
        // maxPuzCount answers on their way.
        ++caughtCount;
        shape->shapeSprite->setVisible(false);
        if (shape->shapeAni) {
            shape->shapeAni->setVisible(true);
            shape->shapeAni->addAnimation(0, getPuzzleString(shape->puzType) + "_ani_blast", false, 0.f);
        }
        // Copied by value for the delayed call. The shape is passed as an index, not a pointer,
        // because setStage may have replaced the list by then; the serial tells whether the index
        // still fits.
        const int type = shape->puzType, serial = roundSerial, index = static_cast<int>(i);
        runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this, type, index, serial] {
            if (serial == roundSerial) carActionEndCallBack(type, index);
        })));
    }
    if (caughtCount >= maxPuzCount) setTouchState(false);
}

void TriceLayer2::skyTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}
void TriceLayer2::skyTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {}
void TriceLayer2::skyTouchesCancelled(const std::vector<engine::Touch*>&, engine::Event*) {}

// Fills a slot freed by a wrong answer before it opens a new one, so a corrected answer appears in
// the gap. Returns -1 when the slots are used up; the caller then keeps the animation off the
// board.
int TriceLayer2::addSpriteForAnswerBox(engine::SkeletonAnimation* animation, int type) {
    for (auto& slot : answerBoxMap) {
        if (slot.second->shapeAni == nullptr) {
            slot.second->shapeAni = animation;
            slot.second->puzType = type;
            return slot.first;
        }
    }
    // Records stay in the map for the whole round, even when freed, so the map's size is the next
    // unused slot number.
    const int next = static_cast<int>(answerBoxMap.size());
    if (next >= maxPuzCount || static_cast<size_t>(next) >= answerPosList.size()) return -1;
    AnswerBoxObj2* record = AnswerBoxObj2::create();
    // The map does not count references, so the record is retained here. setStage and the
    // destructor hold the matching releases.
    record->retain();
    record->shapeAni = animation;
    record->puzType = type;
    answerBoxMap[next] = record;
    return next;
}

// Delivers one answer a second after its tap: it makes the animation, finds a slot and notes the
// type. Without a slot the tap is undone: the shape shows again, caughtCount goes down and touch
// reopens.
void TriceLayer2::carActionEndCallBack(int type, int shapeIndex) {
    AnswerBoxObj2* shape = static_cast<size_t>(shapeIndex) < shapeBoxList.size() ? shapeBoxList.at(static_cast<size_t>(shapeIndex)) : nullptr;
    engine::SkeletonAnimation* answer = shapeAnimation("spine/");
    if (!answer) return;  // the stage was checked for it
    answer->setScale(0.5f);
    answer->setAnimation(0, getPuzzleString(type) + "_ani_appear", false);
    const int slot = addSpriteForAnswerBox(answer, type);
    if (slot < 0) {
        engine::log("%s: no free answer slot; the shape goes back", kGame);
        if (shape) {
            shape->isCaught = false;
            shape->setName(shape->isError ? "distractor" : "pictureShape");
            shape->shapeSprite->setVisible(true);
            if (shape->shapeAni) shape->shapeAni->setVisible(false);
        }
        --caughtCount;
        setTouchState(true);
        return;
    }
    // Ties the shape to its slot, so isWin can later tell whether this shape's own answer is still
    // on the board, even when two shapes have the same type.
    if (shape) shape->answerSlot = slot;
    answer->setPosition(answerPosList[static_cast<size_t>(slot)]);
    answerNode->addChild(answer);
    caughtTypeList.push_back(type);
    // Compares deliveries, not taps, so the check is started by the last arrival. The further
    // second leaves time to see that answer appear.
    if (static_cast<int>(caughtTypeList.size()) == maxPuzCount) {
        const int serial = roundSerial;
        runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this, serial] {
            if (serial == roundSerial) isWin();
        })));
    }
}

// Judges a full board. When nothing is left over the round is won; otherwise the wrong answers
// leave their slots while the right ones stay. For caught {4, 4, 6} and needed {4, 6, 9}, one 4 is
// cleared, caughtCount falls from 3 to 2, and one more tap fills the board.
void TriceLayer2::isWin() {
    const std::vector<int> wrong = trice::wrongAnswers(caughtTypeList, needTypeList);
    if (wrong.empty()) {
        if (npcAni) {
            npcAni->setAnimation(0, "happy", false);
            npcAni->addAnimation(0, "std1", true, 0.f);
        }
        if (answerBoardAni) {
            answerBoardAni->addAnimation(0, "right", false, 0.f);
            answerBoardAni->addAnimation(0, "std", true, 0.f);
        }
        runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] {
            // winAction runs its sequence on winShowNode, not on this layer, so it goes on while
            // the layer is paused and reaches nextStage, which resumes the layer.
            pauseGame();
            winAction();
        })));
        return;
    }
    for (int w : wrong) {
        for (auto& slot : answerBoxMap) {
            AnswerBoxObj2* box = slot.second;
            if (box->puzType != w || !box->shapeAni) continue;
            // The animation moves to a separate record so that the slot is free at once, while
            // "_ani_clear" plays on until loseActionCallBack takes it off the board.
            AnswerBoxObj2* removal = AnswerBoxObj2::create();
            removal->shapeAni = box->shapeAni;
            removal->puzType = w;
            clearBoxList.pushBack(removal);
            box->shapeAni->setAnimation(0, getPuzzleString(w) + "_ani_clear", false);
            box->shapeAni = nullptr;
            box->puzType = -1;
            // One slot for each wrong entry: without the break, a right answer of the same type
            // would be cleared along with the repeat.
            break;
        }
        auto it = std::find(caughtTypeList.begin(), caughtTypeList.end(), w);
        if (it != caughtTypeList.end()) caughtTypeList.erase(it);
    }
    // Gives back as many taps as answers were cleared. Otherwise the tap handler would still see a
    // full round and refuse new shapes.
    caughtCount -= static_cast<int>(wrong.size());
    const int serial = roundSerial;
    runAction(Sequence::create(DelayTime::create(1.5f), CallFunc::create([this, serial] {
        if (serial == roundSerial) loseActionCallBack();
    })));
    playSound(gamePath("music/click_error.mp3"));
    keepVoice(AudioGlobal::getInstance()->playEffects(this, 0.f, gamePath("music/g06_voice_wrong_1.mp3"),
                                                      gamePath("music/g06_voice_wrong_2.mp3"), "", ""));
    if (npcAni) {
        npcAni->setAnimation(0, "cry", false);
        npcAni->addAnimation(0, "std1", true, 0.f);
    }
    if (answerBoardAni) {
        answerBoardAni->addAnimation(0, "error", false, 0.f);
        answerBoardAni->addAnimation(0, "std", true, 0.f);
    }
    // Shapes whose answers are not on the board pop back: the distractors not delivered or
    // cleared, and any shape whose answer was cleared as a repeat.
    for (AnswerBoxObj2* shape : shapeBoxList) {
        // A shape that has delivered nothing has answerSlot -1, which is never a key of the map,
        // so it is found to be off the board.
        const auto slot = answerBoxMap.find(shape->answerSlot);
        const bool onBoard = shape->isCaught && slot != answerBoxMap.end() && slot->second->puzType != -1;
        // Leaves alone the shapes whose answers stay and the picture shapes not tapped yet, which
        // are still on view.
        if (onBoard || (!shape->isError && !shape->isCaught)) continue;
        if (shape->shapeAni) shape->shapeAni->setVisible(false);
        shape->isCaught = false;
        shape->answerSlot = -1;
        shape->setName(shape->isError ? "distractor" : "pictureShape");
        shape->shapeSprite->setScale(0.f);
        shape->shapeSprite->setVisible(true);
        shape->shapeSprite->runAction(engine::ScaleTo::create(0.5f, 0.5f));
    }
}

// Takes the cleared animations off the board once they have had 1.5 s to play, and only then
// reopens touch for the next try.
void TriceLayer2::loseActionCallBack() {
    for (AnswerBoxObj2* removal : clearBoxList) {
        if (removal->shapeAni) removal->shapeAni->removeFromParent();
        removal->shapeAni = nullptr;
        removal->puzType = -1;
    }
    clearBoxList.clear();
    setTouchState(true);
}

void TriceLayer2::winAction() {
    // Played only when another round follows: with three rounds, after rounds 0 and 1 but not
    // after round 2.
    if (roundIndex + 1 < roundCount) playVoice(gamePath("music/g06_voice_right.mp3"));
    maskLayer->setVisible(true);
    questionNode->removeAllChildren();
    // This also drops the animations that the slot records point to. From here on only puzType of
    // those records may be used, as the copies below do; setStage then releases the records.
    answerNode->removeAllChildren();
    winShowNode->removeAllChildren();
    if (sucSprite) sucSprite->removeFromParent();
    sucSprite = engine::Sprite::create(gamePath(sucImageName));
    if (!sucSprite) sucSprite = engine::Sprite::create();
    sucSprite->setName("sucSprite");
    sucSprite->setScale(0.f);
    sucSprite->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    sucSprite->setVisible(false);
    addChild(sucSprite, 10);
    for (auto& slot : answerBoxMap) {
        if (slot.second->puzType == -1) continue;
        if (engine::Sprite* copy = engine::Sprite::create(gamePath(getPuzzleString(slot.second->puzType) + ".png"))) {
            copy->setScale(0.3f);
            copy->setPosition(answerPosList[static_cast<size_t>(slot.first)]);
            winShowNode->addChild(copy);
        }
    }
    winShowNode->setPosition(logic(0.6f, 0.575f));
    winShowNode->setVisible(true);
    // The copies start where the answers were and glide until the middle of the answer area meets
    // the middle of the screen. For a visible width of 1000 and an area of 400, x ends at 300 and
    // the area spans 300 to 700. They are then hidden and the finished picture takes over.
    winShowNode->runAction(Sequence::create(
        engine::MoveTo::create(1.0f, engine::Vec2(0.5f * visibleSize.width - 0.5f * answerAreaWidth,
                                                  0.5f * visibleSize.height - 0.5f * answerAreaHeight)),
        engine::Hide::create(), CallFunc::create([this] { qiaodaActionCallBack(); }), DelayTime::create(0.1f),
        CallFunc::create([this] {
            ++rightCount;
            if (starLayer) starLayer->runRightAction();
        }),
        DelayTime::create(2.0f), CallFunc::create([this] { nextStage(); })));
}

void TriceLayer2::qiaodaActionCallBack() {
    sucSprite->setVisible(true);
    // Grows for 1 s and holds for 1 s. The calling sequence waits 2.1 s before nextStage, so the
    // picture is hidden again before the next round is laid.
    sucSprite->runAction(Sequence::create(engine::ScaleTo::create(1.0f, 0.5f), DelayTime::create(1.0f), engine::Hide::create()));
}

// Undoes the pause and the mask of winAction before it goes on. The layer has to be resumed here,
// since the delayed deliveries and checks of the next round run as its own actions.
void TriceLayer2::nextStage() {
    setTouchState(false);
    resumeGame();
    maskLayer->setVisible(false);
    ++roundIndex;
    if (roundIndex >= roundCount) {
        skipBalance();
        return;
    }
    const size_t i = static_cast<size_t>(roundIndex);
    setStage(i < stageIdList.size() ? std::atoi(stageIdList[i].c_str()) : 0);
}

void TriceLayer2::skipBalance() {
    // The first call settles the game; later ones return, so endRoundSet is reached once from
    // here. The flag is set before touch is switched off, which keeps setTouchState from opening
    // it again.
    if (settled) return;
    settled = true;
    setTouchState(false);
    if (gameLayer) gameLayer->setVisible(false);
    stopVoice();
    endRoundSet(trice::scoreFor(rightCount, roundCount));
}

void TriceLayer2::pauseGame() {
    pause();
}

void TriceLayer2::resumeGame() {
    resume();
}

void TriceLayer2::pauseCallBack() {
    pauseGame();
    setTouchState(false);
}

void TriceLayer2::resumeCallBack() {
    resumeGame();
    // With the round's taps used up, touch stays closed, as the answers are still to be judged;
    // loseActionCallBack or the next startGame opens it. A teaching step that waits for a tap
    // reopens it whatever the count.
    if (caughtCount < maxPuzCount || (isTeach && studyWaitsForTap)) setTouchState(true);
}
