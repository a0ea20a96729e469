/*
 * Runs the stage as a chain of timed actions and callbacks: loadInfoStartGame reads the keys,
 * startAction shows the intro, and loadStageInfoForList and startGame build a round whose touch
 * opens once the fish have swum in. A tap casts the hook, and its return decides between another
 * catch, a solved round and a lost one. nextStage then clears the round and builds the next, or
 * settles the score. Touch stays off while the hook is out, since the callbacks on the way share
 * selectedFish and the pointers to boat, hook and line.
 */
#include "games/fishpaintspot/GoFishing/GoFishingLayer.h"

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "Utilities/Utilities.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "games/fishpaintspot/GoFishing/FishNode.h"
#include "games/fishpaintspot/GoFishing/GoFishingData.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::MoveTo;
using engine::Sequence;
using engine::Vec2;

namespace {
constexpr const char* kFolder = "GoFishing/";
constexpr int kIntroTag = 10;
constexpr int kVeilTag = 11;
// The same number as kIntroTag does not clash: the fisher is looked up among the boat's children,
// the intro among the layer's.
constexpr int kFisherTag = 10;
constexpr int kBasketTag = 100;
constexpr const char* kLineKey = "updateLineAction";
constexpr float kFrame = 1.f / 60.f;
// A fish shows at half size: 48 px make 24 units, what a finger can take and an eye can read.
const engine::Size kLeastFish(48.f, 48.f);
}  // namespace

bool GoFishingLayer::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    randomBelow(2);
    trackedTouch = nullptr;
    stageIndex = 0;
    stageNum = 3;
    caughtCount = 0;
    solvedCount = 0;
    AudioGlobal::getInstance()->playBackgroundMusic(gamePath("music/g36_bgm.mp3"), true);
    Global* global = Global::getInstance();
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    logicSize = global->getLogicSize();
    // Positions are fractions of the logic size, so a size of 0 would put them all on one point;
    // 1024 by 640 stands in for it, and the offset is worked out anew to match.
    if (logicSize.width <= 0 || logicSize.height <= 0) logicSize = engine::Size(1024.f, 640.f);
    logicOffset = global->getLogicAndVisibleDifference();
    if (global->getLogicSize().width <= 0)
        logicOffset = engine::Size(visibleSize.width - logicSize.width, visibleSize.height - logicSize.height);
    starBar = StarLayer1::create(Vec2(0.3f * visibleSize.width, 0.5f * visibleSize.height), 3);
    if (starBar) {
        starBar->setPosition(0.5f * visibleSize.width, 0.45f * visibleSize.height);
        addChild(starBar, 100);
    }
    startRoundClock();
    return true;
}

void GoFishingLayer::update(float) {
    keepRoundClock();
}

std::string GoFishingLayer::gamePath(const std::string& file) const {
    return Global::getInstance()->getCurMonthStr() + "/" + kFolder + file;
}

std::string GoFishingLayer::picture(const std::string& pattern) const {
    // Pictures of the set: "g36_p%d_..." with the stage's picture-set number.
    std::string name = pattern;
    // Only the first %d is replaced: with picSet 2, g36_p%d_line.png becomes g36_p2_line.png. A
    // name without it passes through unchanged.
    const std::size_t at = name.find("%d");
    if (at != std::string::npos) name.replace(at, 2, std::to_string(picSet));
    return gamePath(name);
}

void GoFishingLayer::voice(const std::string& file) const {
    playVoice(gamePath("music/" + file));
}

std::string GoFishingLayer::getPuzName(int n) {
    return gofishing::puzName(n);
}

void GoFishingLayer::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    gofishing::StageKeys keys = gofishing::readStageKeys(stageData);
    stageIndex = 0;
    stageNum = keys.stageNum;
    questIds = keys.questIds;
    // Rounds are taken from the front of the shuffled list, so their order varies, and with more
    // ids than rounds the choice does too: 5 ids and 3 rounds leave 2 unplayed.
    shuffle(questIds, randomBelow);
    picSet = keys.picSet;
    isTeach = keys.teach;
    const Vec2 centre(visibleSize.width / 2, visibleSize.height / 2);
    background = engine::Sprite::create(picture("g36_p%d_image_bg.png"));
    if (background) {
        background->setPosition(centre);
        background->setScale(0.5f);
        addChild(background, 1);
    }
    if (auto* wave = engine::Sprite::create(picture("g36_p%d_image_wave.png"))) {
        wave->setPosition(centre);
        wave->setScale(0.5f);
        addChild(wave, 1);
    }
    if (!keys.fault.empty()) {
        endOnFault(keys.fault);
        return;
    }
    startAction();
}

void GoFishingLayer::startAction() {
    auto* veil = engine::LayerColor::create(engine::Color4B(127, 127, 127, 175), visibleSize.width, visibleSize.height);
    addChild(veil, 4, kVeilTag);
    if (auto* intro = engine::SkeletonAnimation::createWithJsonFile(gamePath("spine/g36_enter_1.json"),
                                                                    gamePath("spine/g36_enter_1.atlas.txt"), 1.f)) {
        intro->setScale(0.5f);
        intro->setAnimation(0, "std", true);
        intro->setPosition(0.5f * visibleSize.width, 0.3f * visibleSize.height);
        addChild(intro, 5, kIntroTag);
    }
    // The delay runs on the layer, not on the intro, so the round starts even when the intro's
    // files do not load.
    runAction(Sequence::create(DelayTime::create(2.f), CallFunc::create([this] {
        for (int tag : {kIntroTag, kVeilTag})
            if (engine::Node* n = getChildByTag(tag)) {
                n->setVisible(false);
                n->removeFromParent();
            }
        if (isTeach)
            studyInit();
        else
            loadStageInfoForList();
    })));
}

void GoFishingLayer::loadStageInfoForList() {
    if (settled) return;
    if (stageIndex == 0) ++roundBuilds;
    if (!fishLayer) {
        fishLayer = engine::Layer::create();
        // Half the difference between visible and logic size goes on each side, which centres the
        // logic area on the screen.
        fishLayer->setPosition(logicOffset.width / 2, logicOffset.height / 2);
        addChild(fishLayer, 5);
    }
    const std::string id = questIds[static_cast<std::size_t>(stageIndex)];
    const std::string file = gamePath("stage" + id + ".plist");
    gofishing::Round round = gofishing::readRound(engine::FileUtils::getInstance()->getValueMapFromFile(file));
    if (!round.fault.empty()) {
        endOnFault(file + ": " + round.fault);
        return;
    }
    quesCount = round.quesCount;
    for (int shape : round.combo) {
        comboTypes.push_back(std::to_string(shape));
        shapePictures.push_back(getPuzName(shape));
    }
    engine::Vector<FishNode*> right;
    int distractors = 0;
    for (const gofishing::FishEntry& entry : round.fish) {
        FishNode* fish = FishNode::create();
        const bool loaded = fish && fish->createFish(gamePath(entry.fileName));
        const std::string why = loaded ? pictureFault(gamePath(entry.fileName), kLeastFish) : "cannot be loaded";
        if (!why.empty()) {
            engine::log("fishing game: the fish picture \"%s\" %s; that fish is left out", entry.fileName.c_str(),
                        why.c_str());
            continue;
        }
        fish->setName(entry.isError ? "otherFish" : "askedFish");
        if (entry.isError) {
            fish->setIsError(1);
            fishLayer->addChild(fish);
            fishes.pushBack(fish);
            ++distractors;
        } else {
            fish->setIsError(0);
            right.pushBack(fish);
        }
    }
    // Counted again because fish may have been left out above: 3 asked with 3 right fish in the
    // file turns into a fault when one picture fails.
    const std::string fault = gofishing::roundFault(quesCount, static_cast<int>(right.size()), distractors);
    if (!fault.empty()) {
        endOnFault(file + ": " + fault);
        return;
    }
    // The check above guarantees at least quesCount entries, so the loop stays in range and picks
    // that many right fish at random.
    std::vector<FishNode*> shuffled(right.begin(), right.end());
    shuffle(shuffled, randomBelow);
    for (int i = 0; i < quesCount; ++i) {
        fishLayer->addChild(shuffled[static_cast<std::size_t>(i)]);
        fishes.pushBack(shuffled[static_cast<std::size_t>(i)]);
    }
    randFishPos();
    startGame();
}

void GoFishingLayer::randFishPos() {
    std::vector<int> tracks{0, 1, 2, 3, 4, 5};
    shuffle(tracks, randomBelow);
    // Each fish takes a different entry of the shuffled list, so no two share a track; roundFault
    // has kept the number of fish at six or fewer.
    for (std::size_t i = 0; i < fishes.size() && i < tracks.size(); ++i) {
        const gofishing::Track t = gofishing::track(tracks[i], logicSize);
        FishNode* fish = fishes.at(i);
        fish->setDirection(t.direction);
        fish->setPosition(t.start);
        fish->setMoveActionBeginPos(t.start);
        fish->setMoveActionEndPos(t.end);
    }
}

// Width as shown, with the 0.5 scale counted in. It holds for a hidden fisher too, so the sprite
// matters even while invisible. The result is 0 when the picture did not load, which moves the rod
// tip to the boat's own x.
float GoFishingLayer::fisherWidth() const {
    engine::Node* fisher = boatNode ? boatNode->getChildByTag(kFisherTag) : nullptr;
    return fisher ? fisher->getContentSize().width * fisher->getScaleX() : 0.f;
}

// With the boat at rest at 0.8 * 1024 = 819.2 and a 200 px fisher shown 100 wide, x is 719.2; y is
// 0.815 * 640 = 521.6.
Vec2 GoFishingLayer::rodTip() const {
    const float x = boatNode ? boatNode->getPositionX() : 0.8f * logicSize.width;
    return Vec2(x - fisherWidth(), 0.815f * logicSize.height);
}

void GoFishingLayer::startGame() {
    const float W = logicSize.width, H = logicSize.height;
    boatNode = engine::Node::create();
    boatNode->setName("boat");
    boatNode->setPosition(1.3f * W, 0.7f * H);
    fishLayer->addChild(boatNode);
    if (auto* boat = engine::Sprite::create(picture("g36_p%d_image_boat.png"))) {
        boat->setScale(0.5f);
        boatNode->addChild(boat);
    }
    if (auto* fisher = engine::Sprite::create(picture("g36_p%d_image_npc.png"))) {
        fisher->setScale(0.5f);
        const engine::Size s = fisher->getContentSize() * 0.5f;
        fisher->setPosition(-0.62f * s.width, 0.23f * s.height);
        fisher->setVisible(false);
        boatNode->addChild(fisher, 0, kFisherTag);
    }
    // Worked out for the boat's resting place: rodTip would read the boat's present x, 1.3 W, and
    // put line and hook outside the area.
    const Vec2 tip(0.8f * W - fisherWidth(), 0.815f * H);
    fishingLine = engine::Scale9Sprite::create(picture("g36_p%d_line.png"));
    if (fishingLine) {
        fishingLine->setPosition(tip);
        // Anchored at the middle of its left end, so the line turns about the rod tip and grows
        // away from it when updateLineAction widens it.
        fishingLine->setAnchorPoint(Vec2(0.f, 0.5f));
        fishingLine->setScaleY(0.5f);
        fishingLine->setVisible(false);
        fishLayer->addChild(fishingLine, 2);
    }
    // The hook carries every catch: the round cannot do without it.
    hook = needPicture(picture("g36_p%d_image_stosh.png"));
    if (!hook) return;
    hook->setName("hook");
    hook->setPosition(tip);
    hook->setScale(0.5f);
    hook->setVisible(false);
    fishLayer->addChild(hook, 3);
    for (int i = 0; i < quesCount; ++i) {
        auto* basket = engine::Sprite::create(picture("g36_p%d_image_basket_0.png"));
        if (!basket) continue;
        basket->setScale(0.5f);
        const engine::Size s = basket->getContentSize() * 0.5f;
        // The baskets stand side by side with a gap of a fifth of their width: shown 50 wide, they
        // lie at x = 0, 60 and 120. One that does not load leaves its place empty.
        basket->setPosition(1.2f * static_cast<float>(i) * s.width, -0.5f * s.height);
        boatNode->addChild(basket, 0, kBasketTag + i);
    }
    auto say = [this](const std::string& file) { return CallFunc::create([this, file] { voice(file); }); };
    auto shape = [this](std::size_t k) {
        return CallFunc::create([this, k] {
            if (k < comboTypes.size()) voice("g36_voice_puzzle_" + comboTypes[k] + ".mp3");
        });
    };
    // The delays set the length of the introduction: the box comes at 2 + 4.5 = 6.5 seconds,
    // fishGoGame at 16.5, and touch opens 2 seconds later, at 18.5. The box has to wait until the
    // boat has arrived, as createQuesBox takes its place from the boat's position at that moment.
    boatNode->runAction(Sequence::create(
        MoveTo::create(2.f, Vec2(0.8f * W, 0.7f * H)), say("g36_voice_0.mp3"), DelayTime::create(4.5f),
        CallFunc::create([this] {
            createQuesBox();
            voice("g36_voice_1.mp3");
        }),
        DelayTime::create(3.f), shape(0), DelayTime::create(2.f), say("g36_voice_5.mp3"), DelayTime::create(1.f),
        shape(1), DelayTime::create(2.f), say("g36_voice_2.mp3"), DelayTime::create(2.f),
        CallFunc::create([this] { fishGoGame(); })));
}

void GoFishingLayer::createQuesBox() {
    quesBox = engine::Node::create();
    quesBox->setName("quesBox");
    fishLayer->addChild(quesBox);
    engine::Sprite* bubble = engine::Sprite::create(picture("g36_p%d_image_bubble.png"));
    float bubbleWidth = 0.f;
    if (bubble) {
        bubble->setScale(0.5f);
        quesBox->addChild(bubble);
        bubbleWidth = bubble->getContentSize().width * 0.5f;
    }
    float questionWidth = 0.f;
    if (auto* question = engine::Sprite::create(gamePath("g36_p1_image_question_word.png"))) {
        question->setScale(0.5f);
        questionWidth = question->getContentSize().width * 0.5f;
        question->setPosition(-0.15f * questionWidth, 0.f);
        quesBox->addChild(question);
    }
    const float xs[2] = {-0.15f * questionWidth, 0.09f * questionWidth};
    for (std::size_t k = 0; k < 2 && k < shapePictures.size(); ++k) {
        if (auto* icon = engine::Sprite::create(gamePath(shapePictures[k]))) {
            icon->setScale(0.5f);
            icon->setPosition(xs[k], 0.f);
            quesBox->addChild(icon);
        }
    }
    quesBox->setPosition(boatNode->getPositionX() - fisherWidth() - 0.5f * bubbleWidth,
                         boatNode->getPositionY() + 0.1f * logicSize.height);
}

// All fish move for the same 2 seconds, so the last one's callback stands for the whole group.
// roundFault demands at least one asked fish, so the list is not empty and touch does get opened.
void GoFishingLayer::fishGoGame() {
    for (std::size_t i = 0; i < fishes.size(); ++i) {
        FishNode* fish = fishes.at(i);
        auto* move = MoveTo::create(2.f, fish->getMoveActionEndPos());
        if (i + 1 < fishes.size()) {
            fish->runAction(move);
        } else {
            fish->runAction(Sequence::create(move, CallFunc::create([this] {
                trackedTouch = nullptr;
                setTouchState(true);
            })));
        }
    }
}

void GoFishingLayer::setTouchState(bool on) { touchInput.set(this, on); }

// Only one finger is followed; a second is refused until the first ends or is cancelled. In a
// round the press merely notes the fish, and the cast waits for the release.
bool GoFishingLayer::skyTouchBegan(engine::Touch* touch, engine::Event*) {
    if (trackedTouch) return false;
    trackedTouch = touch;
    selectedFish = nullptr;
    const Vec2 at = touch->getLocation();
    if (isTeach) {
        engine::Node* target = studyLayer ? studyLayer->getChildByTag(26) : nullptr;
        if (target && target->getParent() &&
            gofishing::fishTapArea(target->getParent()->convertToWorldSpace(target->getPosition()), logicSize)
                .containsPoint(at))
            nextStudy();
        return true;
    }
    // There is no break, so where tap areas overlap the fish later in the list wins.
    for (FishNode* fish : fishes)
        if (gofishing::fishTapArea(fishLayer->convertToWorldSpace(fish->getPosition()), logicSize).containsPoint(at))
            selectedFish = fish;
    return true;
}

void GoFishingLayer::skyTouchMoved(engine::Touch* touch, engine::Event*) {
    if (touch == trackedTouch) engine::log("fishing game: touch moved");
}

void GoFishingLayer::skyTouchEnded(engine::Touch* touch, engine::Event*) {
    if (touch != trackedTouch) return;
    trackedTouch = nullptr;
    if (!selectedFish) return;
    const Vec2 at = touch->getLocation();
    for (FishNode* fish : fishes) {
        if (!gofishing::fishTapArea(fishLayer->convertToWorldSpace(fish->getPosition()), logicSize).containsPoint(at))
            continue;
        // Press and release have to fall on the same fish, so sliding off drops the choice. The
        // flag keeps a fish that was already cast at from being taken again, as a caught one stays
        // in fishes.
        if (fish == selectedFish && fish->getIsFishing() == 0) {
            fish->setIsFishing(1);
            setTouchState(false);
            moveFishingAction();
            return;
        }
    }
}

void GoFishingLayer::skyTouchCancelled(engine::Touch*, engine::Event*) {
    // Otherwise skyTouchBegan would refuse every later touch.
    trackedTouch = nullptr;
}

// Sends the hook to the fish and lets the outcome follow. A distractor escapes on arrival and the
// hook turns back at once, 2 + 2 = 4 seconds in all; a right fish hangs for 3 seconds first, which
// makes 7.
void GoFishingLayer::moveFishingAction() {
    playSound(gamePath("music/sound_game_fish_down.mp3"));
    const Vec2 fishAt = selectedFish->getPosition();
    const Vec2 tip = rodTip();
    if (fishingLine) {
        fishingLine->setRotation(180.f - getAngleForTwoDot(fishAt, tip));
        fishingLine->setVisible(true);
    }
    if (!hook) return;
    hook->setVisible(true);
    // Runs until hookActionOverCallBcak unschedules it, so the line follows the hook down and back
    // up.
    schedule([this](float dt) { updateLineAction(dt); }, kFrame, kLineKey);
    const bool distractor = selectedFish->getIsError() == 1;
    hook->runAction(Sequence::create(MoveTo::create(2.f, fishAt), CallFunc::create([this, distractor] {
                                         if (distractor) {
                                             loseFishingAction();
                                             hookComebcakAction();
                                         } else {
                                             sucFishingAction();
                                         }
                                     }),
                                     DelayTime::create(3.f), CallFunc::create([this, distractor] {
                                         if (!distractor) hookComebcakAction();
                                     })));
}

void GoFishingLayer::updateLineAction(float) {
    if (!hook || !fishingLine) return;
    const float length = fishingLine->getPosition().distance(hook->getPosition());
    fishingLine->setContentSize(engine::Size(length, fishingLine->getContentSize().height));
}

void GoFishingLayer::sucFishingAction() {
    engine::Sprite* picture = selectedFish->getFishSpr();
    if (picture && hook) {
        auto* copy = engine::Sprite::createWithTexture(picture->getTexture());
        if (copy) {
            const engine::Size s = hook->getContentSize() * 0.5f;
            copy->setPosition(0.5f * s.width, 0.5f * s.height);
            // The copy needs no 0.5 of its own, as the hook's scale shrinks it to the size the
            // fish had; just the mirroring of setDirection is repeated.
            if (selectedFish->getDirection() == 0) copy->setScaleX(-1.f);
            copy->setName("hungFish");
            hook->addChild(copy);
        }
    }
    // Hidden rather than removed: hookActionOverCallBcak still reads selectedFish.
    selectedFish->setVisible(false);
    voice("g36_voice_6.mp3");
}

void GoFishingLayer::swimOff(FishNode* fish) {
    // A fish leaves by the side opposite its entry, so it keeps facing the way it swims: in an
    // area 1024 wide, x is 1331.2 or -307.2.
    const float x = fish->getDirection() == 0 ? 1.3f * logicSize.width : -0.3f * logicSize.width;
    fish->stopAllActions();
    fish->runAction(MoveTo::create(1.5f, Vec2(x, fish->getPositionY())));
}

void GoFishingLayer::loseFishingAction() {
    playSound(gamePath("music/sound_game_fish_run.mp3"));
    captureRoundScreenShot(stageIndex + 1, 0.f);
    swimOff(selectedFish);
}

void GoFishingLayer::hookComebcakAction() {
    if (!hook) return;
    hook->runAction(Sequence::create(MoveTo::create(2.f, rodTip()), CallFunc::create([this] { hookActionOverCallBcak(); })));
}

// Decides the round once the hook is up. A distractor loses it at once, whatever was caught
// before; a right fish fills a basket and either reopens touch or, as the last one asked, solves
// the round.
void GoFishingLayer::hookActionOverCallBcak() {
    playSound(gamePath("music/sound_game_fish_caught.mp3"));
    if (fishingLine) fishingLine->setVisible(false);
    if (hook) hook->setVisible(false);
    unschedule(kLineKey);
    const float boatY = boatNode->getPositionY();
    const Vec2 away(1.3f * logicSize.width, boatY);
    if (selectedFish->getIsError() == 1) {
        for (FishNode* fish : fishes) swimOff(fish);
        if (quesBox) quesBox->setVisible(false);
        boatNode->runAction(Sequence::create(MoveTo::create(2.f, away), CallFunc::create([this] {
                                                 if (starBar) starBar->runWrongAction();
                                                 nextStage();
                                             })));
        return;
    }
    if (hook) hook->removeAllChildren();
    if (auto* basket = dynamic_cast<engine::Sprite*>(boatNode->getChildByTag(kBasketTag + caughtCount)))
        basket->setTexture(picture("g36_p%d_image_basket_1.png"));
    // With quesCount 2 the first catch gives 0 + 1 < 2 and play goes on; the second gives 1 + 1 =
    // 2 and falls through to the solved end.
    if (caughtCount + 1 < quesCount) {
        ++caughtCount;
        boatNode->runAction(Sequence::create(DelayTime::create(2.f), CallFunc::create([this] { setTouchState(true); })));
        return;
    }
    for (FishNode* fish : fishes) swimOff(fish);
    if (quesBox) quesBox->setVisible(false);
    voice("g36_voice_4.mp3");
    ++solvedCount;
    boatNode->runAction(Sequence::create(DelayTime::create(2.f), CallFunc::create([this] {
                                             if (starBar) starBar->runRightAction();
                                         }),
                                         MoveTo::create(2.f, away), CallFunc::create([this] { nextStage(); })));
}

// removeAllChildren takes the nodes away, so the pointers to them must be cleared with it.
// solvedCount and stageIndex stay, as they span the rounds.
void GoFishingLayer::clearGameLayer() {
    if (fishLayer) fishLayer->removeAllChildren();
    fishes.clear();
    shapePictures.clear();
    comboTypes.clear();
    quesCount = 0;
    caughtCount = 0;
    boatNode = nullptr;
    quesBox = nullptr;
    hook = nullptr;
    fishingLine = nullptr;
    selectedFish = nullptr;
}

void GoFishingLayer::nextStage() {
    clearGameLayer();
    // A stageNum of 3 plays indices 0, 1 and 2. A stageNum of 0 fails the test after the first
    // round, which matches roundsToPlay.
    if (stageIndex + 1 < stageNum) {
        ++stageIndex;
        loadStageInfoForList();
        return;
    }
    settle();
}

// Reports once: settled turns later calls away here and keeps loadStageInfoForList from building
// another round.
void GoFishingLayer::settle() {
    if (settled) return;
    settled = true;
    setTouchState(false);
    const int score = scoreForSolved(solvedCount);
    playVoice(score > 59 ? "UtilitiesMusic/sound_win.mp3" : "UtilitiesMusic/sound_fail.mp3");
    reportRoundEnd(score, score);
}

void GoFishingLayer::endOnFault(const std::string& fault) {
    endForDataFault("", fault);
}
