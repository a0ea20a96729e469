/*
 * Runs a round as a chain of stages: the settings are read once, then each stage is built from its
 * file, played by taps and followed by the next after a delay. init must come first, because it
 * creates the fish layer that the stages fill. A touch selects a fish when it goes down and counts
 * when it lifts on the same fish; the result leads to isWin or errorCallBack, and both go on to
 * nextStage. Input is switched off while a stage is ending and on again when the next one is
 * ready. After the last stage, settle reports the score.
 */
#include "games/fishpaintspot/G36GoFishing/G36Layer.h"

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "games/fishpaintspot/G36GoFishing/G36Data.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;
using engine::Vec2;

namespace {
constexpr const char* kFolder = "G36GoFishing/";
// A fish shows at 0.4: 60 px make 24 units, what a finger can take and an eye can read.
const engine::Size kLeastFish(60.f, 60.f);
}  // namespace

G36Layer::~G36Layer() {
    fishes.clear();
}

bool G36Layer::init() {
    if (!engine::Layer::init()) return false;
    engine::log("G36 init");
    scheduleUpdate();
    solvedCount = 0;
    selectedFish = -1;
    studyStep = 0;
    Global* global = Global::getInstance();
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    // The layout uses one of two fixed sizes, chosen by orientation. A visible size of 1136 x 640
    // is wider than high and gives 1024 x 640.
    logicSize = visibleSize.width > visibleSize.height ? engine::Size(1024.f, 640.f) : engine::Size(640.f, 1024.f);
    logicOffset = global->getLogicAndVisibleDifference();
    // Without a logic size in Global the margin is worked out here: 1136 - 1024 leaves 112, and
    // the fish layer then starts at x 56, which centres it.
    if (global->getLogicSize().width <= 0)
        logicOffset = engine::Size(visibleSize.width - logicSize.width, visibleSize.height - logicSize.height);
    starBar = StarLayer1::create(Vec2(0.3f * visibleSize.width, 0.5f * visibleSize.height), 3);
    if (starBar) {
        starBar->setPosition(0.5f * visibleSize.width, 0.45f * visibleSize.height);
        addChild(starBar, 100);
    }
    fishLayer = engine::Layer::create();
    fishLayer->setPosition(logicOffset.width / 2, logicOffset.height / 2);
    addChild(fishLayer, 2);
    startRoundClock();
    return true;
}

void G36Layer::update(float) {
    keepRoundClock();
}

std::string G36Layer::gamePath(const std::string& file) const {
    return Global::getInstance()->getCurMonthStr() + "/" + kFolder + file;
}

// Fills the first "%d" with picSet and the first "%s" with the name by plain replacement. With
// picSet 2 and the name "abc", "g36_p%d_fish_%s.png" becomes "g36_p2_fish_abc.png".
std::string G36Layer::picture(const std::string& pattern, const std::string& name) const {
    std::string file = pattern;
    std::size_t at = file.find("%d");
    if (at != std::string::npos) file.replace(at, 2, std::to_string(picSet));
    at = file.find("%s");
    if (at != std::string::npos) file.replace(at, 2, name);
    return gamePath(file);
}

void G36Layer::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    engine::log("G36 loadInfoStartGame");
    g36::StageKeys keys = g36::readStageKeys(stageData);
    questIds = keys.questIds;
    stageIndex = 0;
    picSet = keys.picSet;
    isTeach = keys.teach;
    // Mixes the stage order. With more than three ids this also decides which are played, since
    // the stages take them from the front.
    shuffle(questIds, randomBelow);
    AudioGlobal* audio = AudioGlobal::getInstance();
    audio->stopBackgroundMusic(true);
    audio->stopAllEffects();
    audio->playBackgroundMusic(gamePath("music/bgm_17.mp3"), true);
    // Added to this layer rather than to fishLayer, so it stays when clearStage empties the fish
    // layer between stages.
    if (auto* background = engine::Sprite::create(picture("g36_p%d_bg_0.png"))) {
        background->setScale(0.5f);
        background->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        addChild(background, 1);
    }
    if (!keys.fault.empty()) {
        endOnFault(keys.fault);
        return;
    }
    // skyTouchBegan reads the same flag: while it is true, touches go to the tutorial target and
    // cannot select a fish.
    if (isTeach)
        initStudyLayer();
    else
        initLogic();
}

// The pictures are placed relative to the bubble node, so y moves them together. With W 1024 the
// two shapes stand at x -92.16 and 61.44. A picture that does not load is left out and the others
// still show.
void G36Layer::buildBubble(engine::Node* parent, float y, const std::string& first, const std::string& second) {
    const float W = logicSize.width;
    engine::Node* bubble = engine::Node::create();
    bubble->setPosition(0.3f * W, y);
    parent->addChild(bubble, 2);
    auto add = [bubble](const std::string& path, float scale, float x, int z) {
        if (auto* s = engine::Sprite::create(path)) {
            s->setScale(scale);
            s->setPosition(x, 0.f);
            bubble->addChild(s, z);
        }
    };
    add(picture("g36_p%d_image_bubble.png"), 0.55f, 0.f, 1);
    add(picture("g36_p%d_image_question_word.png"), 0.5f, -0.04f * W, 2);
    add(first, 0.5f, -0.09f * W, 3);
    add(second, 0.5f, 0.06f * W, 3);
}

void G36Layer::initLogic() {
    // A call that comes after the score was reported builds nothing.
    if (settled) return;
    engine::log("G36 initLogic");
    const float W = logicSize.width, H = logicSize.height;
    if (auto* tips = engine::Sprite::create(gamePath("g36_tipsLabel.png"))) {
        tips->setScale(0.5f);
        const engine::Size s = tips->getContentSize() * 0.5f;
        tips->setPosition(W - s.width / 2, s.height);
        fishLayer->addChild(tips, 155);
    }
    if (stageIndex >= static_cast<int>(questIds.size())) {
        endOnFault("no stage file for stage " + std::to_string(stageIndex + 1));
        return;
    }
    const std::string file = gamePath("stage" + std::to_string(questIds[static_cast<std::size_t>(stageIndex)]) + ".plist");
    g36::StageFile stage = g36::readStageFile(engine::FileUtils::getInstance()->getValueMapFromFile(file));
    if (!stage.fault.empty()) {
        endOnFault(file + ": " + stage.fault);
        return;
    }
    // The number to catch may be lower than the number of right fish shown: with quesCount 2 and
    // answerCount 4, two of the four solve the stage.
    remainingCount = stage.quesCount;
    // The loops below take names from the front of each list, so shuffling a list longer than its
    // count also varies which fish appear.
    shuffle(stage.answers, randomBelow);
    shuffle(stage.errors, randomBelow);
    int right = 0;
    // Adds one fish to the layer and the list, or logs and skips it when its picture is missing or
    // rejected by pictureFault. Only a right fish that was really built raises the counter.
    auto build = [&](const std::string& name, bool error) {
        const std::string path = picture("g36_p%d_fish_%s.png", name);
        engine::Sprite* sprite = engine::Sprite::create(path);
        const std::string why = sprite ? pictureFault(path, kLeastFish) : "cannot be loaded";
        if (!why.empty()) {
            engine::log("shape-fishing game: the fish picture \"%s\" %s; that fish is left out", name.c_str(),
                        why.c_str());
            return;
        }
        sprite->setScale(0.4f);
        sprite->setName(error ? "otherFish" : "askedFish");
        fishLayer->addChild(sprite, 3);
        G36AnswerObj fish;
        fish.sprite = sprite;
        fish.isError = error;
        fish.correctAnim = engine::SkeletonAnimation::createWithJsonFile(
            gamePath("spine/g36_ani_correct.json"), gamePath("spine/g36_ani_correct.atlas.txt"), 1.f);
        if (fish.correctAnim) {
            fish.correctAnim->setScale(0.4f);
            fish.correctAnim->setVisible(false);
            fishLayer->addChild(fish.correctAnim, 4);
        }
        fishes.push_back(fish);
        right += error ? 0 : 1;
    };
    for (int i = 0; i < stage.answerCount; ++i) build(stage.answers[static_cast<std::size_t>(i)], false);
    for (int j = 0; j < stage.errorCount; ++j) build(stage.errors[static_cast<std::size_t>(j)], true);
    // The file was checked against its own counts; this repeats the check with the fish that were
    // built, as a stage short of right fish could not be solved.
    const std::string fault = g36::fishFault(stage.quesCount, right);
    if (!fault.empty()) {
        endOnFault(file + ": " + fault);
        return;
    }
    // The right fish were built first and slots go by list position, so without this they would
    // take the first slots in every stage.
    shuffle(fishes, randomBelow);

    npcAnim = engine::SkeletonAnimation::createWithJsonFile(gamePath("spine/g44_ani_npc.json"),
                                                            gamePath("spine/g44_ani_npc.atlas.txt"), 1.f);
    if (npcAnim) {
        npcAnim->setSkin("default");
        npcAnim->setScaleX(-0.35f);
        npcAnim->setScaleY(0.35f);
        npcAnim->setPosition(0.7f * W, 0.55f * H);
        npcAnim->setAnimation(0, "std", true);
        fishLayer->addChild(npcAnim, 1);
    }
    buildBubble(fishLayer, 0.8f * H, picture("g36_p%d_image_shape_%s.png", stage.combo[0]),
                picture("g36_p%d_image_shape_%s.png", stage.combo[1]));
    // The stage file allows at most seven fish, so no two share a slot. A fish left out above
    // leaves the last slot empty.
    for (std::size_t k = 0; k < fishes.size(); ++k) {
        const Vec2 at = g36::slot(static_cast<int>(k), logicSize);
        fishes[k].sprite->setPosition(at);
        // The bounding box includes the 0.4 scale: for a picture 250 high it is 100, and the
        // animation stands 20 below the fish's position.
        if (fishes[k].correctAnim)
            fishes[k].correctAnim->setPosition(at.x, at.y - 0.2f * fishes[k].sprite->getBoundingBox().size.height);
    }
    playVoice(gamePath("music/g36_voice_story_1.mp3"));
    // Comes last, when each fish has its place and can be hit-tested.
    setTouchState(true);
}

void G36Layer::setTouchState(bool on) {
    engine::log("G36 setTouchState");
    touchInput.set(this, on);
}

// Converting through the parent brings in the fish layer's offset, so the result can be compared
// with touch locations. The size includes the sprite's own scale.
engine::Rect G36Layer::hitRect(engine::Node* sprite) const {
    return g36::fishHitRect(sprite->getParent()->convertToWorldSpace(sprite->getPosition()),
                            sprite->getBoundingBox().size);
}

// The index is not checked here; it must name a fish of the current stage.
Vec2 G36Layer::fishWorldPoint(int index) const {
    engine::Node* sprite = fishes[static_cast<std::size_t>(index)].sprite;
    return sprite->getParent()->convertToWorldSpace(sprite->getPosition());
}

bool G36Layer::skyTouchBegan(engine::Touch* touch, engine::Event*) {
    engine::log("TouchTest onTouchesBegin 666");
    const Vec2 at = touch->getLocation();
    engine::log("G36 skyTouchBegan");
    engine::log("%f,%f", at.x, at.y);
    // One finger at a time: a second touch is refused until the tracked one has ended or was
    // cancelled.
    if (trackedTouch) return false;
    trackedTouch = touch;
    selectedFish = -1;
    if (isTeach) {
        engine::Node* target = studyLayer ? studyLayer->getChildByTag(10) : nullptr;
        if (target && hitRect(target).containsPoint(at)) {
            setTouchState(false);
            playSound(gamePath("music/sound_game_answercorrect.mp3"));
            nextStudy();
        }
        // Returning false means no end event will come for this touch, so it has to be released
        // here or later touches would be refused.
        trackedTouch = nullptr;
        return false;
    }
    // The loop does not stop at the first hit, so where fish 2 and 5 overlap, 5 is selected.
    for (std::size_t k = 0; k < fishes.size(); ++k)
        if (hitRect(fishes[k].sprite).containsPoint(at)) selectedFish = static_cast<int>(k);
    return true;
}

void G36Layer::skyTouchMoved(engine::Touch* touch, engine::Event*) {
    if (touch != trackedTouch) return;
    engine::log("G36 skyTouchMoved");
    engine::log("%f,%f", touch->getLocation().x, touch->getLocation().y);
}

void G36Layer::skyTouchEnded(engine::Touch* touch, engine::Event*) {
    if (touch != trackedTouch) return;
    const Vec2 at = touch->getLocation();
    engine::log("G36 skyTouchEnded");
    engine::log("%f,%f", at.x, at.y);
    // Released before the early returns below; otherwise a touch that began on no fish would block
    // the following ones.
    trackedTouch = nullptr;
    if (selectedFish < 0) return;
    const int selected = selectedFish;
    selectedFish = -1;
    // The finger must lift inside the fish it went down on. Sliding off drops the tap, and another
    // fish overlapping that point does not matter.
    for (std::size_t k = 0; k < fishes.size(); ++k)
        if (hitRect(fishes[k].sprite).containsPoint(at) && static_cast<int>(k) == selected) {
            touchOverCallBack(selected);
            return;
        }
}

// Clearing the selection keeps a cancelled touch from counting as a tap.
void G36Layer::skyTouchCancelled(engine::Touch* touch, engine::Event*) {
    engine::log("G36 skyTouchCancelled");
    engine::log("%f,%f", touch->getLocation().x, touch->getLocation().y);
    trackedTouch = nullptr;
    selectedFish = -1;
}

void G36Layer::touchOverCallBack(int index) {
    engine::log("G36 touchOverCallBack");
    if (index < 0 || index >= static_cast<int>(fishes.size())) return;
    G36AnswerObj& fish = fishes[static_cast<std::size_t>(index)];
    // A caught fish fades out but stays in the list with its hit rectangle, so a second tap on it
    // would otherwise lower remainingCount again.
    if (fish.isDone) return;
    fish.isDone = true;
    fish.sprite->setName("tappedFish");
    if (fish.isError) {
        playSound(gamePath("music/sound_game_answerwrong.mp3"));
        fish.sprite->setColor(engine::Color3B(127, 127, 127));
        if (auto* badge = engine::Sprite::create(gamePath("g36_ui_wrong.png"))) {
            badge->setName("wrongBadge");
            badge->setPosition(fish.sprite->getPositionX() + 0.05f * visibleSize.width,
                               fish.sprite->getPositionY() - 0.1f * visibleSize.height);
            // The badge starts at ten times its final size and shrinks to 0.5 within half a
            // second.
            badge->setScale(5.f);
            badge->runAction(engine::ScaleTo::create(0.5f, 0.5f));
            fishLayer->addChild(badge, 3);
        }
        errorCallBack();
        return;
    }
    playSound(gamePath("music/sound_game_answercorrect.mp3"));
    if (fish.correctAnim) {
        fish.correctAnim->setVisible(true);
        fish.correctAnim->setAnimation(0, "star0", false);
    }
    fish.sprite->runAction(engine::FadeOut::create(1.5f));
    --remainingCount;
    isWin();
}

// Called after each right tap. With 2 fish to catch, the first tap leaves 1 and returns here; the
// second reaches 0 and solves the stage.
void G36Layer::isWin() {
    engine::log("G36 isWin");
    if (remainingCount > 0) return;
    if (starBar) starBar->runRightAction();
    ++solvedCount;
    // Switched off before the two-second wait, so a tap in that time cannot fail a solved stage or
    // count it twice.
    setTouchState(false);
    if (npcAnim) npcAnim->setAnimation(0, "happy", true);
    playVoice("UtilitiesMusic/sound_win.mp3");
    runAction(Sequence::create(DelayTime::create(2.f), CallFunc::create([this] { nextStage(); })));
}

// One wrong tap ends the stage whatever was caught before: solvedCount stays as it is, and the
// next stage follows after five seconds.
void G36Layer::errorCallBack() {
    engine::log("G36 errorCallBack");
    if (starBar) starBar->runWrongAction();
    captureRoundScreenShot(stageIndex + 1, 1.f);
    setTouchState(false);
    playVoice(gamePath("music/g44_voice_cheer.mp3"));
    if (npcAnim) npcAnim->setAnimation(0, "cry", true);
    runAction(Sequence::create(DelayTime::create(5.f), CallFunc::create([this] { nextStage(); })));
}

// Removing the children takes the sprites and animations off the layer, so the pointers to them in
// fishes and npcAnim must be dropped in the same step.
void G36Layer::clearStage() {
    fishLayer->removeAllChildren();
    fishes.clear();
    npcAnim = nullptr;
    remainingCount = 0;
    selectedFish = -1;
}

void G36Layer::nextStage() {
    engine::log("G36 nextStage");
    ++stageIndex;
    // The index runs 0, 1, 2; after the third stage it becomes 3 and the round settles, with the
    // last fish still on screen.
    if (stageIndex <= g36::kStageCount - 1) {
        clearStage();
        initLogic();
        return;
    }
    settle();
}

void G36Layer::settle() {
    // Makes sure the score is reported once, even if settle is called again.
    if (settled) return;
    settled = true;
    setTouchState(false);
    const int score = scoreForSolved(solvedCount);
    // One solved stage scores 60 and already gets the win sound; with none solved the cheer voice
    // plays.
    playVoice(score > 59 ? std::string("UtilitiesMusic/sound_win.mp3") : gamePath("music/g44_voice_cheer.mp3"));
    reportRoundEnd(score, score);
}

void G36Layer::endOnFault(const std::string& fault) {
    endForDataFault("", fault);
}
