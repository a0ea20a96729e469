/*
 * Runs the frame clock, touch switching, pause and fault handling that a puzzle layer derives
 * from. Touch changes made here go through setTouchState, which ignores calls while isPause is
 * set, so the order of flag and call matters in the pause methods. A data fault is reported to the
 * base layer first; stopIfEnding then asks whether the play is really ending and, if so, marks it
 * finished, which keeps touch from being switched on again.
 */
#include "games/puzzles/PuzzleSpots/PuzzleLayerBase.h"

#include <cstdio>

#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventListenerTouch.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "games/puzzles/PuzzleSpots/PuzzleStageData.h"

PuzzleLayerBase::PuzzleLayerBase(const char* folder, const char* game) : gameName(game), folder(folder) {}

bool PuzzleLayerBase::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    randomBelow(2);
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    const gameinput::DesignArea area = gameinput::designArea();
    logicSize = area.logic;
    logicVisibleDiff = area.difference;
    startRoundClock();
    return true;
}

void PuzzleLayerBase::update(float) {
    keepRoundClock();
}

std::string PuzzleLayerBase::gamePath(const std::string& file) const {
    return Global::getInstance()->getCurMonthStr() + "/" + folder + file;
}

std::string PuzzleLayerBase::numbered(const char* pattern, int value) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

void PuzzleLayerBase::endForFault(const std::string& fault) {
    endForDataFault("", fault);
    stopIfEnding();
}

engine::Sprite* PuzzleLayerBase::needSprite(const std::string& file, engine::Size least) {
    engine::Sprite* sprite = needPicture(file, least);
    if (!sprite) stopIfEnding();
    return sprite;
}

engine::Sprite* PuzzleLayerBase::stagePicture(const puzzlespots::StageFile& file, const std::string& path) {
    std::string fault = file.fault;
    // A null picture leaves the fault empty, since needSprite has already dealt with the failure.
    // Only a refused file or a spot off the picture goes on to endForFault.
    engine::Sprite* picture = fault.empty() ? needSprite(gamePath(file.stageImage)) : nullptr;
    if (picture) fault = puzzlespots::spotsOffPicture(file.spots, picture->getContentSize());
    if (fault.empty()) return picture;
    endForFault(fault + " (" + path + ")");
    return nullptr;
}

void PuzzleLayerBase::stopIfEnding() {
    if (!isEndingForDataFault()) return;  // a teaching stage passed over goes on
    setTouchState(false);
    // Set even when the layer is paused and the call above did nothing; the later resume then
    // finds finished set and leaves touch off.
    finished = true;
}

void PuzzleLayerBase::pauseCallBack() {
    BaseLayer::pauseCallBack();
    // Must come before isPause is set, or setTouchState would return early and leave the listener
    // on.
    setTouchState(false);
    isPause = true;
}

void PuzzleLayerBase::resumeCallBack() {
    BaseLayer::resumeCallBack();
    // Cleared first for the same reason: setTouchState(true) does nothing while isPause holds.
    isPause = false;
    setTouchState(true);
}

void PuzzleLayerBase::setTouchState(bool on) {
    if (isPause) return;
    touchInput.set(this, on && !finished);
    touchOn = touchInput.isOn();
    // Forgets the tracked touch, so no drag is carried over to the next time touch is on.
    if (!touchOn) curTouch = nullptr;
}

engine::EventListener* PuzzleLayerBase::makeTouchListener() {
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return skyTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { skyTouchMoved(t, e); };
    touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { skyTouchEnded(t, e); };
    touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { skyTouchCancelled(t, e); };
    return touchListener;
}
