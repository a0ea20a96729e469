/*
 * Carries a mini-game's round from its start to the results, with the clock and score kept in the
 * Global singleton. A game starts the round clock, refreshes it each frame and finishes through
 * one of the end methods, which meet in reportRoundEnd. The month scene is looked up anew on each
 * call, so a game opened without one still gets its score and statistics recorded. The random
 * helpers share two generators, and reseeding one affects later draws from it.
 */
#include "BaseLayer.h"

#include "MainLayer.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "Utilities/UserFiles.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

// The files are removed on construction, so screenshots of an earlier game must be used before the
// next game layer is made.
BaseLayer::BaseLayer() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (int n = 1; n <= 3; ++n) {
        files->removeFile(Global::screenShotPath(n));
        // A capture cut short (the app killed while it wrote) leaves its temporary file.
        userfiles::removeInterruptedSaves(Global::screenShotPath(n));
    }
}

BaseLayer::~BaseLayer() {
    // Without a director there is no timer left to stop.
    if (engine::Director::getInstanceIfExists()) unschedule(kSurplusTimeKey);
}

bool BaseLayer::init() {
    return true;
}

void BaseLayer::pauseCallBack() {
    unschedule(kSurplusTimeKey);
}

void BaseLayer::resumeCallBack() {
    startGameSurplusTime();
}

void BaseLayer::homeCallBack() {}

void BaseLayer::systemCallBack() {}

void BaseLayer::loadInfoStartGame(std::map<std::string, std::string>&) {}

void BaseLayer::startGameSurplusTime() {
    // The callback holds a bare pointer to this layer, so the timer must not outlive it; the
    // destructor unschedules the same key.
    schedule([this](float dt) { updateGameSurplusTime(dt); }, kSurplusTimeInterval, kSurplusTimeKey);
}

void BaseLayer::updateGameSurplusTime(float dt) {
    Global::getInstance()->updateSurplusTimeInfo(dt);
}

void BaseLayer::startRoundClock() {
    Global* global = Global::getInstance();
    global->gameStartSeconds = Global::nowSeconds();
    global->startGameCount();
}

// The count is the difference of two clock readings, so time spent paused is included: a start at
// 100 and a frame at 160 give 60, however few frames ran between. It stays at its last value once
// the calls stop.
void BaseLayer::keepRoundClock() {
    Global* global = Global::getInstance();
    global->gameCurSeconds = Global::nowSeconds();
    global->gameTimeCount = global->gameCurSeconds - global->gameStartSeconds;
}

void BaseLayer::stopRoundSounds() {
    AudioGlobal::getInstance()->stopBackgroundMusic(true);
    AudioGlobal::getInstance()->stopAllEffects();
}

void BaseLayer::setRoundDecided() {
    if (MainLayer* month = Global::getInstance()->getMainLayer()) month->setSucStage(true);
}

void BaseLayer::setRoundOpen() {
    if (MainLayer* month = Global::getInstance()->getMainLayer()) month->setSucStage(false);
}

void BaseLayer::offerPauseButton() {
    if (MainLayer* month = Global::getInstance()->getMainLayer()) month->setMenuBtnsVisible(true);
}

void BaseLayer::showRoundResults(int score, std::map<std::string, std::string>& extra) {
    if (MainLayer* month = Global::getInstance()->getMainLayer()) month->showSettleAccountsLayer(score, extra);
}

void BaseLayer::captureRoundScreenShot(int n, float delay) {
    engine::Scene* scene = getScene();
    // A layer not yet on a scene falls back to the running one. The scene is chosen now, not when
    // the delay has passed.
    if (!scene) scene = engine::Director::getInstance()->getRunningScene();
    if (scene) Global::getInstance()->captureNodeAndSave(scene, n, delay);
}

// A failed set shows 0 but keeps its real score: with the default pass mark, 50 shows 0 and keeps
// 50, while 60 passes and shows 60.
void BaseLayer::endRoundSet(int score, int passScore) {
    setRoundDecided();
    const bool passed = score >= passScore;
    playVoice(passed ? "UtilitiesMusic/sound_win.mp3" : "UtilitiesMusic/sound_fail.mp3");
    reportRoundEnd(passed ? score : 0, score);
}

void BaseLayer::settleRound(int shownScore, int keptScore) {
    setRoundDecided();
    reportRoundEnd(shownScore, keptScore);
}

void BaseLayer::reportRoundEnd(int shownScore, int keptScore) {
    Global* global = Global::getInstance();
    engine::log("gameTimeCount = %ld", static_cast<long>(global->gameTimeCount));
    std::map<std::string, std::string> extra;
    // The results go up before gameScore is written, so code run by this call still finds the
    // earlier score there. The end statistic comes last, with the new score in place.
    showRoundResults(shownScore, extra);
    global->gameScore = keptScore;
    global->endGameCount();
}

engine::ui::Button* BaseLayer::createSkipButton() {
    engine::ui::Button* skip = engine::ui::Button::create("UtilitiesImage/blank_skip.png");
    if (!skip) return nullptr;
    skip->setScale(0.5f);
    skip->setName("skipButton");
    // The glow is optional: without its skeleton the plain button is still returned.
    if (auto* glow = engine::SkeletonAnimation::createWithJsonFile(
            "UtilitiesSpine/sys_ani_utilities_bt_skip.json", "UtilitiesSpine/sys_ani_utilities_bt_skip.atlas.txt", 1.f)) {
        engine::Size size = skip->getContentSize();
        glow->setPosition(size.width / 2, size.height / 2);
        glow->setAnimation(0, "std1", true);
        skip->addChild(glow);
    }
    return skip;
}

int BaseLayer::stageInt(const std::map<std::string, std::string>& stage, const char* key, const char* game) {
    auto it = stage.find(key);
    if (it == stage.end()) {
        engine::log("%s: the stage has no \"%s\", read as 0", game, key);
        return 0;
    }
    long value = std::strtol(it->second.c_str(), nullptr, 10);
    // Where long is wider than int, a plain cast could wrap, so 3000000000 becomes 2147483647
    // instead. Text such as "12abc" reads as 12.
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

int BaseLayer::randomBelow(int n) {
    // The seed is set even when n is 0 or less, which restarts the sequence that nextBelow
    // continues.
    engine::random::seed48(Global::nowSeconds());
    return nextBelow(n);
}

int BaseLayer::nextBelow(int n) {
    return n > 0 ? static_cast<int>(engine::random::next48() % n) : 0;
}

// Calls within one second take the same first number and differ only by n. If that number is 11, a
// shuffle's draws for 2, 3 and 4 give 1, 2 and 3, which leaves those entries where they are.
int BaseLayer::randomBelowC(int n) {
    engine::random::seedC(static_cast<unsigned int>(Global::nowSeconds()));
    return n > 0 ? engine::random::nextC() % n : 0;
}

int BaseLayer::nextNumberC() {
    return engine::random::nextC();
}

// One solved stage gives 60, which just reaches the default pass mark of endRoundSet.
int BaseLayer::scoreForSolved(int solved) {
    if (solved <= 0) return 0;
    if (solved == 1) return 60;
    if (solved == 2) return 80;
    return 100;
}

// The third argument is the only difference from playSound. The win and fail sounds of endRoundSet
// come through here, so they are heard with effects switched off.
void BaseLayer::playVoice(const std::string& path) {
    AudioGlobal::getInstance()->playEffect(path, false, true, 1.f, 0.f, 1.f);
}

void BaseLayer::playSound(const std::string& path) {
    AudioGlobal::getInstance()->playEffect(path, false, false, 1.f, 0.f, 1.f);
}
