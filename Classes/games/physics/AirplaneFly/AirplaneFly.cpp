/*
 * Runs a flying round in which physics moves the flyer and the frame loop moves the obstacles.
 * init sets the sizes that onEnter and loadInfoStartGame rely on; loadInfoStartGame then makes the
 * play area before creatUI fills it. Touches set the flyer's velocity, and a countdown leads to
 * startFlight, whose timer calls updateCustom to count waves, light stars and add obstacles to
 * obstacleList. update shifts that same list each frame, and a physics contact stops the timers
 * and leads to the results. The fields wave, waveCount and roundScore carry the progress between
 * these callbacks.
 */
#include "games/physics/AirplaneFly/AirplaneFly.h"

#include "GameInput.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/PhysicsBody.h"
#include "engine/PhysicsContact.h"
#include "engine/ProgressTimer.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "games/physics/PhysicsFrame/PhysicsFrame.h"

using engine::Vec2;
using physicsframe::format;

namespace {

constexpr const char* kFolder = "AirplaneFly/";
// The timers have names so that later calls can reach them: updateCustom schedules the wave timer
// again under its key, and the touch handlers start and stop the hold tick through the other.
constexpr const char* kWaveKey = "AirplaneFly::updateCustom";
constexpr const char* kHoldKey = "AirplaneFly::updatelongprogress";
constexpr int kPlayerTag = 666;
const Vec2 kFallGravity(0.f, -400.f);

void forced(const std::string& path) { physicsframe::playSound(path, true); }

}  // namespace

AirplaneFly* AirplaneFly::create() { return engine::createWithInit<AirplaneFly>(); }

AirplaneFly::~AirplaneFly() = default;

std::string AirplaneFly::res(const std::string& name) const { return physicsframe::monthPath(kFolder, name); }

bool AirplaneFly::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    randomBelow(2);
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    // The play area keeps this fixed size, while the boundary and the obstacle heights follow
    // visibleSize.
    playSize = engine::Size(1024.f, 640.f);
    AudioGlobal::getInstance()->playBackgroundMusic(res("music/g35_bgm.mp3"), true);
    physicsframe::listenToContacts(this, [this](engine::PhysicsContact& c) { return onContactBegin(c); });
    startRoundClock();
    return true;
}

void AirplaneFly::onEnter() {
    // The edge box is centred on its node, so the node sits in the middle of the visible area for
    // the edges to line up with it.
    engine::Node* boundary = engine::Node::create();
    boundary->setPosition(Vec2(visibleSize.width / 2, visibleSize.height / 2));
    boundary->setPhysicsBody(engine::PhysicsBody::createEdgeBox(visibleSize, engine::PHYSICSSHAPE_MATERIAL_DEFAULT, 50.f));
    addChild(boundary);
    engine::Layer::onEnter();
    // Without gravity the flyer hovers where creatUI puts it until the countdown or the first
    // teaching touch switches kFallGravity on.
    physicsframe::setGravity(this, Vec2::ZERO);
    // The flyer falls under the world's own steps, whatever mode the game before left.
    physicsframe::stepWithFrame(this);
}

void AirplaneFly::onExit() {
    stopRoundSounds();
    engine::Layer::onExit();
}

// The picture set has to be read before the background and creatUI build paths from it, and
// playArea has to exist before creatUI adds children to it. Looking keys up with [] adds a missing
// key as an empty string, which is why the map is not const.
void AirplaneFly::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    roundScore = 0;
    pictureSet = physicsframe::leadingInt(stageData["RId"]);
    teachingDone = physicsframe::leadingInt(stageData["Teach"]) == 0;
    physicsframe::addBackground(this, res(format("picture/g35_p%d_bg.png", pictureSet)));
    playArea = physicsframe::addPlayArea(this, playSize);
    playArea->setCascadeColorEnabled(true);
    playArea->setCascadeOpacityEnabled(true);
    creatUI();
}

void AirplaneFly::creatUI() {
    // The obstacles the child flies round, one picture a kind: a wave short of a kind never
    // passes as the round counts it.
    for (int type = 1; type <= 3; ++type)
        if (!needPicture(res(format("picture/g35_p%d_block_%d.png", pictureSet, type)))) return;
    // The flyer, the stars and the countdown digits come from set 1 whatever pictureSet is; only
    // the background and the obstacles change with the stage.
    const std::string npc = res(format("spine/g35_p%d_ani_npc1", 1));
    playerAnim = engine::SkeletonAnimation::createWithJsonFile(npc + ".json", npc + ".atlas.txt", 1.0f);
    // Without its skeleton the flyer is an empty node that still flies.
    engine::Node* player = playerAnim ? static_cast<engine::Node*>(playerAnim) : engine::Node::create();
    // Track 2 is also the one onContactBegin uses, so "broken" takes the place of "walk" there.
    if (playerAnim) playerAnim->setAnimation(2, "walk", true);
    player->setTag(kPlayerTag);
    player->setName("player");
    player->setPosition(Vec2(200.f, 300.f));
    player->setScale(0.3f);
    playerBody = engine::PhysicsBody::createBox(engine::Size(400.f, 190.f), engine::PHYSICSSHAPE_MATERIAL_DEFAULT, Vec2(20.f, -15.f));
    playerBody->setRotationEnable(false);
    // 21 is bits 1, 4 and 16. An obstacle has category 4 and tests for 1, so the flyer and an
    // obstacle match both ways (21 & 1 and 4 & 21 are not zero), while two obstacles do not (4 & 1
    // is 0) and cannot end the round between them.
    playerBody->setCategoryBitmask(21);
    playerBody->setContactTestBitmask(21);
    playerBody->setCollisionBitmask(21);
    player->setPhysicsBody(playerBody);
    playArea->addChild(player, 100);

    barFrame = engine::Sprite::create(res("picture/g10_bar_1.png"));
    // A missing picture still needs a size, because the fill, the star slots and coversBar are all
    // worked out from the frame's content size.
    if (!barFrame) {
        barFrame = engine::Sprite::create();
        barFrame->setContentSize(engine::Size(500.f, 60.f));
    }
    barFrame->setPosition(Vec2(playSize.width / 2, playSize.height - 50.f));
    barFrame->setScale(0.5f);
    // update dims the whole bar through the frame's opacity; the cascade here and on each slot
    // carries it down to the lit stars.
    barFrame->setCascadeColorEnabled(true);
    barFrame->setCascadeOpacityEnabled(true);
    // Order 150 puts the bar in front of the obstacles, which are added without an order, so it
    // would hide them if update did not turn it translucent.
    playArea->addChild(barFrame, 150);
    const engine::Size frame = barFrame->getContentSize();
    progressBar = physicsframe::createFillBar(res("picture/g10_bar_2.png"));
    progressBar->setPosition(Vec2(frame.width / 2, frame.height / 2));
    barFrame->addChild(progressBar);
    // The fractions match the fill at the star waves: the bar grows 2 percent a wave, so waves 3,
    // 20 and 40 stand at 6, 40 and 80 percent. With a frame 500 wide the slots are centred at x
    // 30, 200 and 400.
    const float f[3] = {0.06f, 0.4f, 0.8f};
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* slot = engine::Sprite::create(res(format("picture/g35_p%d_star_1.png", 1)));
        if (!slot) slot = engine::Sprite::create();
        slot->setAnchorPoint(Vec2::ZERO);
        slot->setPosition(Vec2(frame.width * f[i] - slot->getContentSize().width / 2, frame.height - 20.f));
        slot->setCascadeColorEnabled(true);
        slot->setCascadeOpacityEnabled(true);
        barFrame->addChild(slot);
        engine::Sprite* lit = engine::Sprite::create(res(format("picture/g35_p%d_star_2.png", 1)));
        if (!lit) lit = engine::Sprite::create();
        lit->setPosition(Vec2(slot->getContentSize().width / 2, slot->getContentSize().height / 2));
        lit->setTag(200 + i);
        lit->setVisible(false);
        slot->addChild(lit);
        // Pushed in slot order, so the index equals the star number that starAtWave returns.
        starFills.push_back(lit);
    }

    if (!teachingDone) {
        // In the teaching no countdown is queued here: the flyer hovers and the round waits for
        // the first touch, which skyTouchesBegan turns into the start.
        runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([this] {
            physicsframe::setGravity(this, Vec2::ZERO);
            setTouchState(false);
            setTouchState(true);
            if (playerAnim) {
                const std::string v1 = res("music/g35_voice_teach_1_1.mp3"), v2 = res("music/g35_voice_teach_1_2.mp3"),
                                  v3 = res("music/g35_voice_teach_1_3.mp3");
                // The voices play at 0, 5 and 10 seconds as actions of the flyer, so that stopping
                // the flyer's actions at the first touch also drops those still to come. The paths
                // are captured by value because the callbacks run after these locals are gone.
                playerAnim->runAction(engine::Sequence::create(
                    engine::CallFunc::create([v1] { forced(v1); }), engine::DelayTime::create(5.f),
                    engine::CallFunc::create([v2] { forced(v2); }), engine::DelayTime::create(5.f),
                    engine::CallFunc::create([v3] { forced(v3); })));
            }
            teachingHand = engine::SkeletonAnimation::createWithJsonFile("UtilitiesSpine/teaching_hand.json",
                                                                         "UtilitiesSpine/teaching_hand.atlas.txt", 1.0f);
            if (teachingHand) {
                teachingHand->setName("teachingHand");
                // This place, (412, 220) in the 1024 by 640 area, stays only when the flyer has no
                // skeleton; otherwise the hand is moved onto the flyer below.
                teachingHand->setPosition(Vec2(playSize.width / 2 - 100.f, playSize.height / 2 - 100.f));
                teachingHand->setAnimation(2, "appear", false);
                teachingHand->addAnimation(2, "click", true, 0.f);
                teachingHand->setScale(0.5f);
                // The hand taps on the hovering flyer, over it: what a touch lifts.
                if (playerAnim)
                    teachingHand->setPosition(playerAnim->getPosition() - gameinput::fingertipFromPosition(teachingHand));
                playArea->addChild(teachingHand, 101);
            }
        })));
    } else {
        // Touch and gravity come on before the digits, so the child already has to hold the flyer
        // up during the three seconds of countdown; obstacles start only with startFlight after
        // it.
        runAction(engine::Sequence::create(engine::CallFunc::create([this] {
                                               setTouchState(true);
                                               physicsframe::setGravity(this, kFallGravity);
                                           }),
                                           countdown(), engine::CallFunc::create([this] {
                                               startFlight();
                                               setTouchState(true);
                                           })));
    }
}

// Builds a new action on each call, for the caller to place in its own sequence: the digits appear
// at 0, 1 and 2 seconds and the last is removed at 3, when the caller's next step runs.
engine::FiniteTimeAction* AirplaneFly::countdown() {
    return engine::Sequence::create(
        engine::CallFunc::create([this] { showDigit(3); }), engine::DelayTime::create(1.f),
        engine::CallFunc::create([this] { showDigit(2); }), engine::DelayTime::create(1.f),
        engine::CallFunc::create([this] { showDigit(1); }), engine::DelayTime::create(1.f), engine::CallFunc::create([this] {
            if (countdownDigit) countdownDigit->removeFromParent();
            countdownDigit = nullptr;
        }));
}

// Takes the previous digit away first, so at most one is on the screen. The pointer is cleared
// before the new sprite is made, so when the picture is missing the sound still plays and the next
// call finds null, not a removed node.
void AirplaneFly::showDigit(int k) {
    if (countdownDigit) countdownDigit->removeFromParent();
    countdownDigit = nullptr;
    forced(format("UtilitiesMusic/sound_num_%d.mp3", k));
    countdownDigit = engine::Sprite::create(res(format("picture/g35_p%d_num_%d.png", 1, k)));
    if (!countdownDigit) return;
    countdownDigit->setName("countdown");
    countdownDigit->setPosition(Vec2(playSize.width / 2, playSize.height / 2));
    countdownDigit->setScale(0.3f);
    playArea->addChild(countdownDigit);
}

// Starts the waves at the 2 second interval that the initial value of wave also holds;
// updateCustom compares against that value to decide whether the timer must change.
void AirplaneFly::startFlight() {
    flying = true;
    schedule([this](float dt) { updateCustom(dt); }, 2.0f, engine::kRepeatForever, 0.f, kWaveKey);
    physicsframe::stepWithFrame(this);
    scheduleUpdate();
}

// The flag and the listener change together: touchListener is non-null just while touchListenerOn
// is true, so the early return prevents a second registration as well as removing a null listener.
void AirplaneFly::setTouchState(bool on) {
    if (on == touchListenerOn) return;
    if (on) {
        touchListener = engine::EventListenerTouchAllAtOnce::create();
        touchListener->onTouchesBegan = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { skyTouchesBegan(t, e); };
        touchListener->onTouchesMoved = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { skyTouchesMoved(t, e); };
        touchListener->onTouchesEnded = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { skyTouchesEnded(t, e); };
        touchListener->onTouchesCancelled = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
            skyTouchesCancelled(t, e);
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
    } else {
        getEventDispatcher()->removeEventListener(touchListener);
        touchListener = nullptr;
    }
    touchListenerOn = on;
}

void AirplaneFly::skyTouchesBegan(const std::vector<engine::Touch*>&, engine::Event*) {
    engine::log("TouchTest onTouchesBegin");
    // After the teaching, a touch gives a first push of 100 and the hold tick then takes over with
    // 200. This branch also serves touches made during the countdown.
    if (teachingDone) {
        playerBody->setVelocity(Vec2(0.f, 100.f));
        schedule([this](float dt) { updatelongprogress(dt); }, 0.01f, kHoldKey);
        return;
    }
    // The first touch ends the teaching: the flyer already lifts, and the countdown follows.
    if (playerAnim) playerAnim->stopAllActions();
    AudioGlobal::getInstance()->stopAllEffects();
    // Set before the countdown is queued, so that further touches take the short branch above and
    // cannot queue a second countdown and a second startFlight.
    teachingDone = true;
    // The hand is only made invisible; it stays a child of playArea.
    if (teachingHand) teachingHand->setOpacity(0);
    setTouchState(true);
    physicsframe::setGravity(this, kFallGravity);
    playerBody->setVelocity(Vec2(0.f, 100.f));
    schedule([this](float dt) { updatelongprogress(dt); }, 0.01f, kHoldKey);
    const std::string voice = res("music/g35_voice_teach_2.mp3");
    // The waves start 6.5 seconds after this touch: 0.5 before the voice, 3 after it and 3 for the
    // countdown. Gravity is already on for all of that time.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([voice] { forced(voice); }),
                                       engine::DelayTime::create(3.f), countdown(),
                                       engine::CallFunc::create([this] { startFlight(); })));
}

void AirplaneFly::skyTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) { engine::log("TouchTest onTouchesMoved"); }

void AirplaneFly::skyTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {
    engine::log("TouchTest onTouchesEnd");
    unschedule(kHoldKey);
}

void AirplaneFly::skyTouchesCancelled(const std::vector<engine::Touch*>&, engine::Event*) { unschedule(kHoldKey); }

// Sets the velocity afresh on each tick, so gravity cannot build up while the hold lasts. After
// release the flyer coasts: from 200 against a gravity of 400 it climbs for about half a second,
// some 50 units, before it falls.
void AirplaneFly::updatelongprogress(float) {
    engine::log("长按中");
    playerBody->setVelocity(Vec2(0.f, 200.f));
}

// Raises the count first, so the first call is wave 1 and its star, speed and obstacles are all
// looked up for the new number. The same call later clears away obstacles that have passed.
void AirplaneFly::updateCustom(float) {
    engine::log("每秒调用");
    ++waveCount;
    // Full at wave 50, ten waves after the last star; the waves themselves go on until a contact.
    progressBar->setPercentage(static_cast<float>(waveCount * 2));
    const int star = airplanefly::starAtWave(waveCount);
    if (star >= 0) {
        starFills[static_cast<std::size_t>(star)]->setVisible(true);
        // Assigned, not added: each star's score replaces the one before, so a round that ends at
        // wave 25 settles with 80.
        roundScore = airplanefly::scoreOfStar(star);
    }
    engine::log("共用时间%d", waveCount);
    // The current settings go in as well because above wave 80 they are carried over. The timer is
    // scheduled again just when the interval differs, which happens at wave 11 (2 to 1.5 seconds)
    // and wave 21 (1.5 to 1).
    const airplanefly::Wave next = airplanefly::waveFor(waveCount, wave);
    if (next.interval != wave.interval) schedule([this](float dt) { updateCustom(dt); }, next.interval, kWaveKey);
    wave = next;
    engine::log("222   -- %d", waveCount);

    const int h = static_cast<int>(visibleSize.height);
    for (int i = 0; i < wave.perWave; ++i) {
        const int type = nextBelow(3) + 1;
        // Drawn in a statement of its own, ahead of the height draw, so the order in which the
        // generator is used stays fixed.
        const long d5 = nextBelow(5);
        int y = 50;
        if (!airplanefly::obstacleY(d5, engine::random::next48(), h, y) && !heightLogged) {
            // The height does not change during the round, so one message is enough; the flag
            // keeps it from repeating with each obstacle.
            heightLogged = true;
            engine::log("AirplaneFly: the visible height %d leaves no room for obstacles above 300, they come at 50", h);
        }
        engine::Sprite* obstacle = engine::Sprite::create(res(format("picture/g35_p%d_block_%d.png", pictureSet, type)));
        if (!obstacle) continue;
        // The first obstacle starts at x 1124. A second one, which comes from wave 71 on, starts
        // between 1274 and 1423, so it trails the first by 150 to 299 units.
        const float x = i == 0 ? playSize.width + 100.f : playSize.width + static_cast<float>(nextBelow(150) + 250);
        obstacle->setPosition(Vec2(x, static_cast<float>(y)));
        // Gives scales from 0.15 to 0.45 in steps of 0.05.
        obstacle->setScale(static_cast<float>(nextBelow(7) + 3) * 0.05f);
        obstacle->setName("obstacle");
        engine::PhysicsBody* body = engine::PhysicsBody::createCircle(obstacle->getContentSize().width / 2);
        // Not dynamic, so gravity leaves the obstacle at its height and update alone moves it.
        body->setDynamic(false);
        body->setCategoryBitmask(4);
        body->setContactTestBitmask(1);
        body->setCollisionBitmask(6);
        obstacle->setPhysicsBody(body);
        playArea->addChild(obstacle);
        obstacleList.pushBack(obstacle);
    }
    // Obstacles that have left the screen leave the list with the scene.
    int passed = 0;
    // This runs once a wave, not once a frame, so an obstacle may stay in the list for a while
    // after passing -100. It leaves its parent while the list entry can still be read, and erase
    // returns the next entry, so the iterator advances by hand only when nothing was erased.
    for (auto it = obstacleList.begin(); it != obstacleList.end();) {
        engine::log("在外");
        if ((*it)->getPositionX() <= -100.f) {
            ++passed;
            engine::log("在里");
            engine::log("已经过了的障碍物 %d", passed);
            (*it)->removeFromParent();
            it = obstacleList.erase(it);
        } else {
            ++it;
        }
    }
}

// Runs from init on, before creatUI has made the bar. barFrame and progressBar are touched only
// inside the loop over obstacles, and those exist only once the waves have begun.
void AirplaneFly::update(float) {
    keepRoundClock();
    // The step is per frame and ignores the elapsed time. All obstacles share the current speed,
    // so those already in flight speed up with a new wave; at speed 6 the way from 1124 to -100
    // takes 204 frames.
    for (engine::Sprite* obstacle : obstacleList) obstacle->setPositionX(obstacle->getPositionX() - static_cast<float>(wave.speed));
    for (engine::Sprite* obstacle : obstacleList) {
        if (airplanefly::coversBar(barFrame->getPosition(), barFrame->getContentSize(), obstacle->getPosition(),
                                   obstacle->getContentSize())) {
            barFrame->setOpacity(51);
            progressBar->setOpacity(51);
            // One covering obstacle settles it (51 of 255 is 20 percent). Going on would let a
            // later obstacle that is clear of the bar set it back to full opacity.
            return;
        }
        barFrame->setOpacity(255);
        progressBar->setOpacity(255);
    }
}

// Several contacts can arrive for one crash; roundOver lets only the first one queue the results.
// Touch goes off and the timers stop, so no more waves come and the hold tick cannot lift the
// flyer during the 3 seconds before the results.
bool AirplaneFly::onContactBegin(engine::PhysicsContact&) {
    engine::log("game over");
    if (!roundOver) {
        physicsframe::playSound(res("music/g35_sound_stun.mp3"));
        if (playerAnim) playerAnim->setAnimation(2, "broken", true);
        setTouchState(false);
        unscheduleAllCallbacks();
        runAction(engine::Sequence::create(engine::DelayTime::create(3.0f),
                                           engine::CallFunc::create([this] { addCheckPointWinScreen(); })));
    }
    roundOver = true;
    return true;
}

void AirplaneFly::addCheckPointWinScreen() {
    settled = true;
    // The score is zero until wave 3 has lit the first star, so a crash before that gets the fail
    // sound.
    forced(roundScore != 0 ? "UtilitiesMusic/sound_win.mp3" : "UtilitiesMusic/sound_fail.mp3");
    engine::log("--gameScore %d", roundScore);
    settleRound(roundScore, roundScore);
}

void AirplaneFly::pauseCallBack() {
    engine::log("暂停");
    // The body is null until creatUI has built the flyer, and stays so when creatUI returns early
    // for a missing obstacle picture.
    if (playerBody) playerBody->setDynamic(false);
}

void AirplaneFly::resumeCallBack() {
    engine::log("恢复暂停");
    if (playerBody) playerBody->setDynamic(true);
}
