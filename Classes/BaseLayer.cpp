#include "BaseLayer.h"

#include "MainLayer.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"

BaseLayer::BaseLayer() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (int n = 1; n <= 3; ++n) files->removeFile(Global::screenShotPath(n));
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

void BaseLayer::offerPauseButton() {
    if (MainLayer* month = Global::getInstance()->getMainLayer()) month->setMenuBtnsVisible(true);
}

void BaseLayer::showRoundResults(int score, std::map<std::string, std::string>& extra) {
    if (MainLayer* month = Global::getInstance()->getMainLayer()) month->showSettleAccountsLayer(score, extra);
}

void BaseLayer::captureRoundScreenShot(int n, float delay) {
    engine::Scene* scene = getScene();
    if (!scene) scene = engine::Director::getInstance()->getRunningScene();
    if (scene) Global::getInstance()->captureNodeAndSave(scene, n, delay);
}
