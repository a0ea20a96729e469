/*
 * Runs a round of tap-the-piece stages from the first touch to the score, leaving layout and
 * judging to virtual methods. A press remembers the first piece under the finger, and the release
 * calls pieceTapped when it lands on that same piece. The solved and failed callbacks both lead to
 * nextStage, which lays out another stage or ends the round. The finished flag, set by endRound
 * and by a data fault that ends the play, keeps a later endRound from scoring again.
 */
#include "games/placing/DragFrame/CakeGameLayer.h"

#include <algorithm>

#include "StarLayer1.h"
#include "Utilities/Global.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

CakeGameLayer::CakeGameLayer(const char* folder, float nextStageSeconds, bool teachingTouchTracked)
    : touchInput(gameinput::oneByOneTouches(this)),
      folder(folder),
      nextStageSeconds(nextStageSeconds),
      teachingTouchTracked(teachingTouchTracked) {}

CakeGameLayer::~CakeGameLayer() = default;

bool CakeGameLayer::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    randomBelow(2);
    // The area comes first, because the board layer and the star bar are both placed from it.
    area = gameinput::designArea();
    boardLayer = dragframe::addDesignLayer(this, area, 2);
    const engine::Size& window = area.visible;
    starLayer = dragframe::addStarBar(this, engine::Vec2(0.3f * window.width, 0.45f * window.height),
                                      engine::Vec2(0.5f * window.width, 0.5f * window.height));
    startRoundClock();
    return true;
}

void CakeGameLayer::update(float) {
    keepRoundClock();
}

std::string CakeGameLayer::gamePath(const std::string& file) const {
    return Global::getInstance()->getCurMonthStr() + "/" + folder + file;
}

void CakeGameLayer::setTouchState(bool on) {
    touchInput.set(this, on);
}

void CakeGameLayer::startGame() {
    setTouchState(true);
}

bool CakeGameLayer::skyTouchBegan(engine::Touch* touch, engine::Event*) {
    if (press.tracking()) return false;
    pressedCake = nullptr;
    if (touchesGoToTeaching()) {
        // An untracked teaching touch still reaches studyTap, but returns false and leaves press
        // free. pressedCake is already null here, so releasing a tracked one taps no piece.
        const bool tracked = teachingTouchTracked && press.begin(touch);
        studyTap(touch->getLocation());
        return tracked;
    }
    press.begin(touch);
    // Where pieces overlap, the first in cakeList wins. A press on empty board is tracked too, so
    // a second finger is refused until it lifts.
    for (const auto& cake : cakeList)
        if (gameinput::boxContains(cake->sprite, touch->getLocation())) {
            pressedCake = cake.get();
            break;
        }
    return true;
}

void CakeGameLayer::skyTouchMoved(engine::Touch*, engine::Event*) {}

void CakeGameLayer::skyTouchEnded(engine::Touch* touch, engine::Event*) {
    engine::Vec2 point;
    engine::Node* none = nullptr;
    if (!press.release(touch, point, none)) return;
    CakePiece* cake = pressedCake;
    pressedCake = nullptr;
    if (cake && gameinput::boxContains(cake->sprite, point)) pieceTapped(cake);
}

void CakeGameLayer::skyTouchCancelled(engine::Touch* touch, engine::Event*) {
    engine::Vec2 point;
    engine::Node* none = nullptr;
    if (press.release(touch, point, none)) pressedCake = nullptr;
}

void CakeGameLayer::forgetPieces() {
    cakeList.clear();
}

void CakeGameLayer::stageSucCallBcak() {
    ++winCount;
    if (starLayer) starLayer->runRightAction();
    runAction(dragframe::after(nextStageSeconds, [this] { nextStage(); }));
}

void CakeGameLayer::stageLoseCallBcak() {
    if (starLayer) starLayer->runWrongAction();
    nextStage();
}

void CakeGameLayer::nextStage() {
    // With a stageTotal of 3, index 0 becomes 1 and is laid out, while index 2 becomes 3 and ends
    // the round.
    ++stageIndex;
    if (stageIndex < stageTotal()) {
        boardLayer->removeAllChildren();
        forgetStage();
        npc = nullptr;
        createUI();
        return;
    }
    endRound();
}

void CakeGameLayer::endWithFault(const std::string& why, const std::string& file) {
    endForDataFault(file, why);
    if (!isEndingForDataFault()) return;  // a teaching page passed over: the first stage comes
    forgetPieces();
    finished = true;
    setTouchState(false);
}

engine::Sprite* CakeGameLayer::needPiece(const std::string& file, float scale, engine::Size least) {
    const engine::Size finger = dragframe::fingerSized(scale);
    // At scale 0.5 a finger needs 48 units, so a least of 60 by 30 becomes 60 by 48.
    least = engine::Size(std::max(least.width, finger.width), std::max(least.height, finger.height));
    const std::string why = pictureFault(file, least);
    engine::Sprite* sprite = why.empty() ? engine::Sprite::create(file) : nullptr;
    if (!sprite) endWithFault(why.empty() ? "does not read as a picture" : why, file);
    return sprite;
}

void CakeGameLayer::endRound() {
    if (finished) return;
    finished = true;
    setTouchState(false);
    endRoundSet(scoreForSolved(winCount));
}
