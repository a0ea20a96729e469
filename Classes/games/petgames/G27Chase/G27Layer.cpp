/*
 * Runs a chase of two figures around a planet, first as a demonstration that plays itself, then as
 * a timed game from the first tap. Both sprites sit at the planet's centre and move by rotation
 * alone, so every position is an angle. Three things drive them: taps turn the runner, npcAction
 * turns the chaser at shrinking intervals, and action compares the angles ten times a second.
 * chaseState goes from demonstration to play to caught and decides the speed limits and what a tap
 * or tick does. speedFactor is shared, so the runner's taps quicken the chaser too.
 */
#include "games/petgames/G27Chase/G27Layer.h"

#include <cmath>
#include <cstdio>

#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "pet/CashInLayerForPet.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;

namespace {
// Degrees covered by one turn action, 500 full circles, so a figure keeps running until the next
// turn stops it. Speed is set by the duration: at factor 20 the runner takes 2000 s, which is 90
// degrees a second.
constexpr float kRunnerRun = 180000.f;
// Equals the length of lookAround, 0.5 + 1.0 s. A shorter delay would let the chaser's first turn
// cut the look off.
constexpr float kLookDelay = 1.5f;
constexpr float kRunnerDelay = 0.3f;
constexpr float kFirstTurn = 0.017f;
constexpr float kTick = 0.1f;
// The tap area is a clear picture blown up to cover the 1024 x 640 play.
constexpr float kTapAreaScale = 20.f;
// The button is scaled by 20, so 51.2 x 32 unscaled is what covers 1024 x 640.
const engine::Size kLeastTapArea(1024.f / kTapAreaScale, 640.f / kTapAreaScale);

/// A rotation difference brought into (-180, 180].
double wrapped(double degrees) {
    // fmod keeps the sign of its input, so the result lies between -360 and 360 and one correction
    // is enough: 350 becomes -10, -190 becomes 170, and -180 becomes 180.
    double d = std::fmod(degrees, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}
}  // namespace

engine::Scene* G27Layer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (G27Layer* layer = G27Layer::create()) scene->addChild(layer);
    return scene;
}

std::string G27Layer::path(const std::string& file) {
    return std::string("ZPet/game/") + kFolder + file;
}

bool G27Layer::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    engine::random::seedC(static_cast<unsigned int>(Global::nowSeconds()));
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    logicSize = visibleSize.width > visibleSize.height ? engine::Size(1024.f, 640.f) : engine::Size(640.f, 1024.f);
    round.recordStart();
    return true;
}

void G27Layer::update(float) {
    keepRoundClock();
}

int32_t G27Layer::getCurrentTime() {
    // Keeps the low 32 bits of the clock. The value may wrap, so two of these times should only be
    // compared by the unsigned subtraction used in action.
    return static_cast<int32_t>(static_cast<uint32_t>(Global::getCurrentTime()));
}

int G27Layer::wholeAngle(float rotation) {
    // The fraction is cut off towards zero and a negative remainder is lifted by 360: -30.5
    // becomes -30, then 330.
    int angle = static_cast<int>(rotation) % 360;
    return angle < 0 ? angle + 360 : angle;
}

int G27Layer::distance(float a, float b) {
    int d = std::abs(wholeAngle(a) - wholeAngle(b));
    // Takes the shorter way round: 350 and 10 differ by 340, which gives 20. The result is 0..180.
    return d > 180 ? 360 - d : d;
}

// Catches a meeting that falls between two ticks, when the figures have already run past each
// other. A lead going from 20 to -25 is a meeting; one going from 170 to -170 also changes sign
// but is ruled out by the limit of 90.
bool G27Layer::crossed(float chaserBefore, float runnerBefore, float chaserNow, float runnerNow) {
    double before = wrapped(static_cast<double>(chaserBefore) - runnerBefore);
    double now = wrapped(static_cast<double>(chaserNow) - runnerNow);
    bool signChanged = (before > 0.0 && now < 0.0) || (before < 0.0 && now > 0.0);
    // Through 0 they met, close on both sides; through 180 they only stood opposite each other.
    return signChanged && std::fabs(before) < 90.0 && std::fabs(now) < 90.0;
}

float G27Layer::runnerSeconds() const {
    return speedFactor * 100.f;
}

float G27Layer::chaserSeconds() const {
    // The same angle in 95 percent of the runner's time makes the chaser slightly faster: 1900 s
    // against 2000 s at factor 20.
    return static_cast<float>(static_cast<double>(speedFactor) * 0.95 * 100.0);
}

void G27Layer::turn(engine::Sprite* figure, float seconds) {
    if (!figure) return;
    // The flip doubles as the running direction: a figure that becomes flipped turns by positive
    // degrees, one that becomes unflipped by negative. Whoever sets the flip by hand thereby
    // chooses which way the next turn goes.
    bool flipped = figure->isFlippedX();
    figure->setFlippedX(!flipped);
    // Without this the old rotation would go on and add to the new one.
    figure->stopAllActions();
    figure->runAction(engine::RotateBy::create(seconds, flipped ? -kRunnerRun : kRunnerRun));
}

void G27Layer::lookAround() {
    if (!chaser) return;
    // Leaves the chaser 30 degrees past its start and flipped, like the runner. The first turn of
    // each then sends both the same way round.
    chaser->runAction(Sequence::create(engine::RotateBy::create(0.5f, -30.f), engine::FlipX::create(true),
                                       engine::RotateBy::create(1.0f, 60.f)));
}

void G27Layer::loadInfoStartGame(std::map<std::string, std::string>&) {
    round.begin(this);
    lastDistance = 180;
    demoTurnPending = false;
    chaseState = kDemonstration;
    speedFactor = 20.0f;
    turnInterval = 6.0f;

    const engine::Vec2 centre(logicSize.width / 2, logicSize.height / 2);
    if (engine::ui::Button* background = engine::ui::Button::create(path("g27_bg.png"), path("g27_bg.png"))) {
        background->setScale(0.5f);
        background->setPosition(engine::Vec2(visibleSize.width / 2, visibleSize.height / 2));
        background->setName("background");
        addChild(background);
    }
    rootLayer = engine::Layer::create();
    rootLayer->setPosition((visibleSize.width - logicSize.width) / 2, (visibleSize.height - logicSize.height) / 2);
    addChild(rootLayer);

    planet = engine::Sprite::create(path("g27_planet.png"));
    if (planet) {
        planet->setName("planet");
        planet->setScale(0.5f);
        planet->setPosition(centre);
        rootLayer->addChild(planet, 0);
    }
    runnerHolder = engine::Node::create();
    runnerHolder->setPosition(centre);
    rootLayer->addChild(runnerHolder, 0);
    chaser = engine::Sprite::create(path("g27_npc_1.png"));
    if (!chaser) chaser = engine::Sprite::create();
    chaser->setName("chaser");
    chaser->setScale(0.5f);
    // An anchor below the picture puts the centre of rotation 1.15 picture heights under the
    // sprite's lower edge, so rotating it moves it along a circle around the planet. The runner's
    // -1.95 works the same way with its own height.
    chaser->setAnchorPoint(engine::Vec2(0.5f, -1.15f));
    chaser->setRotation(0.f);
    runnerHolder->addChild(chaser);
    runner = engine::Sprite::create(path("g27_npc_2.png"));
    if (!runner) runner = engine::Sprite::create();
    runner->setName("runner");
    runner->setScale(0.5f);
    runner->setAnchorPoint(engine::Vec2(0.5f, -1.95f));
    runner->setRotation(180.f);
    runner->setFlippedX(true);
    runnerHolder->addChild(runner);

    tapArea = needButton(path("blank.png"), path("blank.png"), kLeastTapArea);
    // Without the tap area nothing after this is built, and the demonstration is not started.
    if (!tapArea) return;
    tapArea->setName("tapArea");
    tapArea->setScale(kTapAreaScale);
    // A transparent picture over the whole screen: nothing to draw, taps still land on it.
    tapArea->setOpacity(0);
    tapArea->setPosition(centre);
    tapArea->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { controlBtnCallback(sender, type); });
    rootLayer->addChild(tapArea, 10);

    timeLabel = engine::LabelAtlas::create("", path("g27_num_1.png"), 110, 170, '0');
    if (timeLabel) {
        timeLabel->setName("timeLabel");
        timeLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        timeLabel->setPosition(centre);
        rootLayer->addChild(timeLabel, 0);
    }
    meter = CashInLayerForPet::create(kMeterSeconds, 0.f, 1.f, true);
    if (meter) {
        meter->setPosition(centre);
        rootLayer->addChild(meter, 500);
    }

    // The demonstration's opening: the look, then at 1.5 s the chaser's first turn and the tick,
    // and at 1.8 s the runner's first turn.
    runAction(Sequence::create(CallFunc::create([this] { lookAround(); }), DelayTime::create(kLookDelay),
                               CallFunc::create([this] {
                                   scheduleOnce([this](float dt) { npcAction(dt); }, kFirstTurn, kTurnKey);
                                   schedule([this](float dt) { action(dt); }, kTick, kTickKey);
                               }),
                               DelayTime::create(kRunnerDelay), CallFunc::create([this] {
                                   // A null sender marks a turn made by the game itself, which
                                   // skips the state checks for real taps but still lowers
                                   // speedFactor.
                                   controlBtnCallback(nullptr, engine::ui::Widget::TouchEventType::BEGAN);
                               })));
    stopRoundSounds();
}

void G27Layer::startPlay() {
    chaseState = kPlay;
    // Only the game's own timers stop: the round clock and the play-time tick keep running.
    unschedule(kTurnKey);
    unschedule(kTickKey);
    // The demonstration has lowered both values, so play starts again from the slow end.
    speedFactor = 20.0f;
    turnInterval = 6.0f;
    // The figures are put back to their start angles, so the last angles of an earlier tick must
    // not be compared with the new ones.
    havePrevious = false;
    runAction(Sequence::create(CallFunc::create([this] {
                                   chaser->stopAllActions();
                                   chaser->setRotation(0.f);
                                   chaser->setFlippedX(false);
                                   lookAround();
                                   runner->stopAllActions();
                                   runner->setRotation(180.f);
                                   runner->setFlippedX(true);
                               }),
                               DelayTime::create(kLookDelay), CallFunc::create([this] {
                                   // Taken after the look, so those 1.5 s do not count towards the
                                   // player's time.
                                   startMs = getCurrentTime();
                                   scheduleOnce([this](float dt) { npcAction(dt); }, kFirstTurn, kTurnKey);
                                   schedule([this](float dt) { action(dt); }, kTick, kTickKey);
                               }),
                               DelayTime::create(kRunnerDelay), CallFunc::create([this] {
                                   controlBtnCallback(nullptr, engine::ui::Widget::TouchEventType::BEGAN);
                               })));
}

void G27Layer::controlBtnCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (sender) {
        if (chaseState == kCaught) return;
        // The first tap does not stop here: with the state already set to play it goes on to lower
        // the factor to 19.8 and turn the runner, until startPlay's first step puts both figures
        // back.
        if (chaseState == kDemonstration && type == engine::ui::Widget::TouchEventType::BEGAN) startPlay();
    }
    if (type != engine::ui::Widget::TouchEventType::BEGAN) return;
    // A lower factor means a shorter run time and more speed. From 20, about 60 turns at 0.2 each
    // reach the play limit of 8, where the runner covers 225 degrees a second. The chaser picks
    // the new factor up at its next turn.
    if (speedFactor > (chaseState == kDemonstration ? 14.0f : 8.0f))
        speedFactor = static_cast<float>(static_cast<double>(speedFactor) - 0.2);
    turn(runner, runnerSeconds());
}

void G27Layer::npcAction(float) {
    unschedule(kTurnKey);
    turn(chaser, chaserSeconds());
    if (turnInterval > (chaseState == kDemonstration ? 4.0f : 2.0f))
        turnInterval = static_cast<float>(static_cast<double>(turnInterval) - 0.1);
    // Schedules itself again with a random extra of up to half a second. The interval has just
    // been shortened, so the first wait is 5.9 s plus that extra, and in play it shrinks to about
    // 2 s.
    scheduleOnce([this](float dt) { npcAction(dt); }, turnInterval + engine::random::float01() * 0.5f, kTurnKey);
}

void G27Layer::action(float) {
    const float chaserRotation = chaser->getRotation(), runnerRotation = runner->getRotation();
    const int d = distance(chaserRotation, runnerRotation);
    if (chaseState == kDemonstration) {
        // Different flips mean the figures run in opposite directions, and the limit keeps this to
        // the nearer part of the circle. If the gap is shrinking the runner turns at once,
        // otherwise after a short wait.
        if (d <= 89 && chaser->isFlippedX() != runner->isFlippedX()) {
            if (lastDistance > d) {
                controlBtnCallback(nullptr, engine::ui::Widget::TouchEventType::BEGAN);
            } else if (!demoTurnPending) {
                demoTurnPending = true;
                // Spreads the wait over 0 to 0.6 s. demoTurnPending keeps later ticks from queuing
                // a second turn meanwhile.
                float wait = engine::random::floatMinus1To1() * 0.3f + 0.3f;
                runAction(Sequence::create(DelayTime::create(wait), CallFunc::create([this] {
                                               controlBtnCallback(nullptr, engine::ui::Widget::TouchEventType::BEGAN);
                                               demoTurnPending = false;
                                           })));
            }
        }
        lastDistance = d;
        return;
    }
    if (chaseState != kPlay) return;
    // Unsigned subtraction stays right when the clock wraps: from 2147483600 to -2147483596 it
    // gives 100 ms.
    const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(getCurrentTime()) - static_cast<uint32_t>(startMs));
    // Beyond this limit the label and meter keep their last values, while the catch check below
    // goes on.
    if (elapsed <= 99999999) {
        if (timeLabel) timeLabel->setString(std::to_string(elapsed / 1000));
        // The label shows whole seconds and the meter gets the fraction: 4250 ms reads as 4 and is
        // passed on as 4.25.
        if (meter) meter->updateCurrent(static_cast<float>(elapsed / 1000.0), true);
    }
    // The first tick of play has no earlier angles, so it can only catch by distance. The angles
    // are stored after the test, ready for the next tick.
    bool passed = havePrevious && crossed(previousChaser, previousRunner, chaserRotation, runnerRotation);
    havePrevious = true;
    previousChaser = chaserRotation;
    previousRunner = runnerRotation;
    if (d <= kCatchDistance || passed) catchRunner();
}

void G27Layer::catchRunner() {
    // Set first, so that taps are refused from here on and action would return early.
    chaseState = kCaught;
    // The game's own timers stop; the round clock and the play-time tick keep running.
    unschedule(kTurnKey);
    unschedule(kTickKey);
    chaser->stopAllActions();
    runner->stopAllActions();
    engine::log("gameTimeCount = %ld", static_cast<long>(Global::getInstance()->gameTimeCount));
    round.recordEnd();
    // The end is recorded at once, but the meter waits 2 seconds, during which the figures stand
    // where they met.
    runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] {
                                   if (meter) meter->showCashIn();
                               })));
}

void G27Layer::onExit() {
    // Handed over before the base class leaves. The meter is null if loading did not get as far as
    // creating it.
    round.leave(meter);
    BaseLayer::onExit();
}
