/*
 * Runs one round of the snake game on the scene graph. loadInfoStartGame builds the field, the
 * bar, the head and ten segments, then starts the timers for steps and food. Touches change only
 * the heading, which the next action call reads to move the head's target and shift the chain
 * behind it. Contacts drive the rest: food leads to increaseBodyLength, an obstacle to
 * showRoundOver and then settle. bodyPositions, bodyRotations and the segments' tags share one
 * index, so whatever lengthens one must lengthen all three.
 */
#include "games/physics/G10Snake/G10Layer3.h"

#include <algorithm>
#include <utility>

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
#include "engine/Touch.h"
#include "games/physics/G10Snake/G10Data.h"
#include "games/physics/PhysicsFrame/PhysicsFrame.h"

using engine::Vec2;
using physicsframe::format;

namespace {

constexpr const char* kFolder = "G10Snake/";
// Node tags are split into ranges: the head is 10000, segments count up from 10001, food is 20000
// plus its worth, obstacles are 30000 plus their running number. Lookups by tag on the field rely
// on the ranges staying apart.
constexpr int kHeadTag = 10000;
// What the head's body radius is short of half the picture's width.
constexpr float kHeadInset = 10.f;
constexpr int kFoodTag = 20000;
constexpr int kObstacleTag = 30000;
constexpr const char* kStepKey = "G10Layer3::action";
constexpr const char* kFoodKey = "G10Layer3::spawnFood";
constexpr const char* kObstacleKey = "G10Layer3::spawnObstacle";
// The scale a dot of the larger kind reaches at the top of its pulse.
constexpr float kFoodLargest = 2.f * (0.33f + 1.f) / 4.f;
const engine::PhysicsMaterial kMaterial(3.f, 1.f, 0.f);

// Builds the circle shared by head, food and obstacles. Gravity is off because actions do the
// moving, and the contact mask is what gets touches between these bodies reported to
// onContactBegin.
engine::PhysicsBody* snakeBody(float radius, int tag, const char* name) {
    engine::PhysicsBody* body = engine::PhysicsBody::createCircle(radius, kMaterial);
    body->setGravityEnable(false);
    body->setTag(tag);
    body->setName(name);
    body->setContactTestBitmask(0xFFFF);
    return body;
}

// A point of the field from two draws, the first across and the second up (one after the
// other: the order of a call's arguments is the compiler's).
// A point of the field at least `margin` from its edges.
Vec2 fieldPoint(const engine::Size& field, float margin = 0.f) {
    const float across = engine::random::float01();
    const float up = engine::random::float01();
    // A margin of 40 on a width of 1024 maps the draw to 40..984, since the span shrinks by the
    // margin on both sides.
    return Vec2(margin + (field.width - 2 * margin) * across, margin + (field.height - 2 * margin) * up);
}
}  // namespace

G10Layer3* G10Layer3::create() { return engine::createWithInit<G10Layer3>(); }

G10Layer3::~G10Layer3() = default;

std::string G10Layer3::res(const std::string& name) const { return physicsframe::monthPath(kFolder, name); }

long long G10Layer3::getCurrentTime() { return physicsframe::wallMilliseconds(); }

bool G10Layer3::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    randomBelow(2);
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    // The play area follows the screen's orientation; a square screen counts as upright.
    playSize = visibleSize.width > visibleSize.height ? engine::Size(1024.f, 640.f) : engine::Size(640.f, 1024.f);
    startRoundClock();
    return true;
}

void G10Layer3::onEnter() {
    engine::Layer::onEnter();
    physicsframe::setGravity(this, Vec2::ZERO);
}

void G10Layer3::onExit() { engine::Layer::onExit(); }

void G10Layer3::update(float) {
    keepRoundClock();
    physicsframe::stepFrame(this);
}

// Index 0 is the segment right behind the head, with tag 10001. The result is null when no such
// child exists, which action checks for.
engine::Sprite* G10Layer3::segment(int k) const {
    return static_cast<engine::Sprite*>(fieldLayer->getChildByTag(kHeadTag + 1 + k));
}

void G10Layer3::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    // Reading with operator[] adds an empty entry to the caller's map when a key is absent, so the
    // parameter cannot be const.
    speedLevel = physicsframe::leadingInt(stageData["GQuestIdx"]);
    pictureSet = physicsframe::leadingInt(stageData["RId"]);

    physicsframe::addBackground(this, res(format("g10_p%d_bg.png", pictureSet)));
    playArea = physicsframe::addPlayArea(this, playSize);
    fieldLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), visibleSize.width, visibleSize.height);
    // Puts the field's centre on the play area's centre, so the field covers the whole visible
    // screen even where that is larger. With a play width of 1024 and a visible width of 1136, x
    // is 512 - 568 = -56.
    fieldLayer->setPosition(Vec2(playSize.width / 2 - visibleSize.width / 2, playSize.height / 2 - visibleSize.height / 2));
    playArea->addChild(fieldLayer, 100);
    fieldSize = fieldLayer->getContentSize();

    barFrame = engine::Sprite::create(res("blank.png"));
    if (!barFrame) {
        barFrame = engine::Sprite::create();
        barFrame->setContentSize(engine::Size(300.f, 60.f));
    }
    barFrame->setPosition(Vec2(visibleSize.width / 2, visibleSize.height - 50.f));
    barFrame->setCascadeOpacityEnabled(true);
    fieldLayer->addChild(barFrame, 60000);
    const Vec2 barCentre(barFrame->getContentSize().width / 2, barFrame->getContentSize().height / 2);
    if (engine::Sprite* back = engine::Sprite::create(res("g10_bar_1.png"))) {
        back->setPosition(barCentre);
        back->setScale(0.5f);
        barFrame->addChild(back);
    }
    progressBar = physicsframe::createFillBar(res("g10_bar_2.png"));
    progressBar->setPosition(barCentre);
    progressBar->setScale(0.5f);
    barFrame->addChild(progressBar);
    // Measured from 120 left of the bar's centre, these are 20, 55 and 80 percent of a width of
    // 240, matching the lengths at which starLit lights the icons.
    const float starX[3] = {48.f, 132.f, 192.f};
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* star = engine::Sprite::create(res("g10_star_1.png"));
        // An empty sprite keeps each slot of starIcons filled, as increaseBodyLength uses the icon
        // without a null check.
        if (!star) star = engine::Sprite::create();
        star->setScale(0.5f);
        star->setPosition(Vec2(progressBar->getPositionX() - 120.f + starX[i], barFrame->getContentSize().height / 2 + 20.f));
        star->setName(format("star%d", i));
        barFrame->addChild(star);
        starIcons[static_cast<std::size_t>(i)] = star;
    }

    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    totalEatLength = 0;
    lengthRemainder = 0;
    lengthPerSegment = g10::kLengthPerSegment;
    obstacleCount = 0;
    roundOver = false;
    obstaclesStarted = false;
    stepInterval = g10::stepIntervalFor(speedLevel);

    // The head's body has a radius of half its picture's width less 10: a picture of 20 or
    // less has none (a negative radius crashed the body).
    headSprite = needPicture(res("g10_head.png"), engine::Size(2 * kHeadInset + 1, 1));
    if (!headSprite) return;
    // The food the snake grows by: without it no round can be won.
    if (!needPicture(res("dot.png"))) return;
    headSprite->setTag(kHeadTag);
    headSprite->setName("HEAD");
    headSprite->setScale(0.45f);
    headSprite->setPosition(Vec2(fieldSize.width / 2, fieldSize.height / 2));
    // The head's own picture stays invisible. It carries position, rotation and physics body,
    // while the skeleton added below as its child is what the player sees.
    headSprite->setOpacity(0);
    fieldLayer->addChild(headSprite, 40000);
    const int skin = engine::random::uniformInt(0, 2);
    const std::string head = res(format("spine/g10_ani_head_%d", skin));
    headAnim = engine::SkeletonAnimation::createWithJsonFile(head + ".json", head + ".atlas.txt", 1.0f);
    // spawnBody picks the segment picture by this number, so it has to be set before the first
    // segment is made.
    headSkin = skin;
    if (headAnim) {
        headAnim->setPosition(Vec2(headSprite->getContentSize().width / 2, headSprite->getContentSize().height / 2));
        headAnim->setRotation(-90.f);
        headAnim->setName("headSpine");
        headAnim->setAnimation(0, "walk", true);
        headAnim->setTag(skin);
        headSprite->addChild(headAnim);
    }
    // The radius comes from the unscaled picture: a width of 120 gives 60 - 10 = 50.
    headSprite->setPhysicsBody(snakeBody(headSprite->getContentSize().width / 2 - kHeadInset, kHeadTag, "HEAD"));

    physicsframe::stepByGame(this);
    physicsframe::listenToContacts(this, [this](engine::PhysicsContact& c) { return onContactBegin(c); });

    bodyPositions.clear();
    bodyRotations.clear();
    initialBodyCount = 10;
    headTarget = Vec2(fieldSize.width / 2, fieldSize.height / 2);
    headSprite->setPosition(headTarget);
    for (int i = 1; i <= initialBodyCount; ++i) {
        // The chain starts laid out to the left of the head, one step length apart (23, 46, up to
        // 230), so it trails correctly for the initial heading to the right.
        const Vec2 p = headSprite->getPosition() + Vec2(-g10::kStepLength * static_cast<float>(i), 0.f);
        engine::Sprite* body = spawnBody(p);
        // The push must follow spawnBody, which takes the new segment's number from the list's
        // size.
        bodyPositions.push_back(p);
        bodyRotations.push_back(body ? body->getRotation() : 0.f);
    }
    direction = Vec2(1.f, 0.f);

    // The period is also the duration of each move in action, so one slide ends about when the
    // next begins and the motion looks continuous.
    schedule([this](float dt) { action(dt); }, stepInterval, kStepKey);
    schedule([this](float dt) { spawnFood(dt); }, 6.0f, kFoodKey);

    AudioGlobal* audio = AudioGlobal::getInstance();
    audio->stopBackgroundMusic(true);
    audio->stopAllEffects();
    audio->playBackgroundMusic(res("audio/BGM19.mp3"), true);
    physicsframe::playSound(res("audio/g10_voice_story_1.mp3"), true);
    // The paths are copied into the callbacks, which run 3 and 8 seconds from now, long after
    // these locals are gone.
    const std::string voice5 = res("audio/g10_voice_story_5.mp3"), voice2 = res("audio/g10_voice_story_2.mp3");
    runAction(engine::Sequence::create(
        engine::DelayTime::create(3.0f),
        engine::CallFunc::create([voice5] { physicsframe::playSound(voice5, true); }),
        engine::DelayTime::create(5.0f),
        engine::CallFunc::create([voice2] { physicsframe::playSound(voice2, true); })));
}

// Numbers the segment by the present size of bodyPositions, so the caller must push the matching
// position and rotation before spawning another; otherwise two segments would share a tag. The
// draw order falls with the number, which puts each segment beneath the one before it and all of
// them beneath the head at 40000.
engine::Sprite* G10Layer3::spawnBody(const Vec2& position) {
    const int count = static_cast<int>(bodyPositions.size());
    engine::Sprite* body = engine::Sprite::create(res(format("g10_body_%d.png", headSkin)));
    if (!body) body = engine::Sprite::create();
    body->setPosition(position);
    body->setScale(0.4f);
    body->setTag(kHeadTag + 1 + count);
    body->setName("BODY");
    fieldLayer->addChild(body, 39999 - count);
    return body;
}

void G10Layer3::action(float) {
    if (roundOver) return;
    // The flag makes this happen once. The timer's first obstacle is due after 8 seconds, the same
    // delay as the voice that goes with it.
    if (!obstaclesStarted && totalEatLength > 19) {
        obstaclesStarted = true;
        schedule([this](float dt) { spawnObstacle(dt); }, 8.0f, kObstacleKey);
        const std::string voice = res("audio/g10_voice_story_4.mp3");
        runAction(engine::Sequence::create(engine::DelayTime::create(8.0f),
                                           engine::CallFunc::create([voice] { physicsframe::playSound(voice, true); })));
    }
    // Shifts the chain by one place: the tail's entry drops out and the head's old target enters
    // in front, so targets H and A, B, C become H, A, B. Each segment thus heads for where its
    // predecessor was going, and the lists keep their length.
    if (!bodyPositions.empty()) {
        bodyPositions.pop_back();
        bodyPositions.insert(bodyPositions.begin(), headTarget);
        bodyRotations.pop_back();
        bodyRotations.insert(bodyRotations.begin(), headSprite->getRotation());
    }
    // This must come after the shift above; moved earlier, the first segment would be sent to the
    // head's new place instead of its old one.
    headTarget = g10::wrap(headTarget + direction * g10::kStepLength, visibleSize);

    for (std::size_t k = 0; k < bodyPositions.size(); ++k) {
        engine::Sprite* body = segment(static_cast<int>(k));
        if (!body) continue;
        // A normal step covers 23 units, so a gap above 100 means the target has wrapped. On a
        // width of 1024, going from 1010 to 1033 wraps to 9; the segment is then placed there at
        // once, as a slide would drag it back across the whole screen.
        if (body->getPosition().distance(bodyPositions[k]) > 100.f) {
            body->setPosition(bodyPositions[k]);
            body->setRotation(bodyRotations[k]);
        } else {
            body->runAction(engine::Spawn::create(engine::MoveTo::create(stepInterval, bodyPositions[k]),
                                                  engine::RotateTo::create(stepInterval, bodyRotations[k])));
        }
    }
    // The vector's angle grows anticlockwise and the node's rotation clockwise, hence the minus: a
    // heading straight up, 90 degrees, becomes a rotation of -90.
    const float r = -direction.getAngle() * 180.f / 3.14159265358979323846f;
    if (headSprite->getPosition().distance(headTarget) > 100.f) {
        headSprite->setPosition(headTarget);
        headSprite->setRotation(r);
    } else {
        headSprite->runAction(engine::Spawn::create(engine::MoveTo::create(stepInterval, headTarget),
                                                    engine::RotateTo::create(stepInterval, r)));
    }
    const Vec2 head = fieldLayer->convertToNodeSpace(headSprite->getParent()->convertToWorldSpace(headSprite->getPosition()));
    // The frame's bounding box is in the field's coordinates, as is the converted head position.
    // The bar fades to a fifth of full opacity while the head is beneath it, so the player can
    // still see the snake.
    const uint8_t opacity = barFrame->getBoundingBox().containsPoint(head) ? 51 : 255;
    barFrame->setOpacity(opacity);
    progressBar->setOpacity(opacity);
}

bool G10Layer3::onTouchBegan(engine::Touch* touch, engine::Event*) {
    lastTouchMs = getCurrentTime();
    steerTowards(touch);
    // Claiming the touch is what brings the later moves of the same finger to onTouchMoved.
    return true;
}

void G10Layer3::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const long long now = getCurrentTime();
    // While a finger drags, at most one turn is accepted per 100 ms, which limits it to about 200
    // degrees a second. At the slowest step of 0.2 s, two such turns can add up before the head
    // moves.
    if (now - lastTouchMs <= 99) return;
    lastTouchMs = now;
    steerTowards(touch);
}

void G10Layer3::onTouchEnded(engine::Touch*, engine::Event*) {}

void G10Layer3::steerTowards(engine::Touch* touch) {
    const Vec2 at = fieldLayer->convertToNodeSpace(touch->getLocation());
    // The wish is measured from where the head is drawn now, not from headTarget, which may lie up
    // to a step ahead. Both points are in the field's coordinates.
    direction = g10::steer(direction, at - headSprite->getPosition());
}

// Each batch holds two dots worth 2 and two worth 6, 16 in all, so the first star at 20 needs dots
// from a second batch. Shuffling changes only the order in which the kinds are created.
void G10Layer3::spawnFood(float) {
    std::array<int, 4> kinds = {0, 0, 1, 1};
    // A fresh draw before each pass ends the shuffling with a chance of one in five, so the order
    // may also stay as written.
    while (engine::random::uniformInt(0, 4) != 0)
        for (int i = 3; i > 0; --i) std::swap(kinds[static_cast<std::size_t>(i)], kinds[static_cast<std::size_t>(randomBelow(i + 1))]);
    for (int kind : kinds) {
        const int worth = kind == 0 ? 2 : 6;
        engine::Sprite* dot = engine::Sprite::create(res("dot.png"));
        if (!dot) continue;
        // Anywhere on the field, but wholly on it at its largest pulse.
        const float margin = 0.5f * std::max(dot->getContentSize().width, dot->getContentSize().height) * kFoodLargest;
        dot->setPosition(fieldPoint(fieldSize, margin));
        dot->setColor(g10::kColors[static_cast<std::size_t>(engine::random::uniformInt(0, 7))]);
        // The node's tag carries the worth, 20002 or 20006, and onContactBegin gets it back by
        // subtracting the base. The body's tag below carries the kind instead, so the two are not
        // interchangeable.
        dot->setTag(kFoodTag + worth);
        dot->setName("FOOD");
        dot->setOpacity(0);
        dot->setScale(0.001f);
        dot->setPhysicsBody(snakeBody(64.f, kFoodTag + kind, "FOOD"));
        fieldLayer->addChild(dot, 8);
        // The smaller kind grows to 0.25 and the larger to 0.3325. The pulse then swings between
        // 1.6 and 2 times that, so the larger peaks at 0.665, the value of kFoodLargest used for
        // the margin.
        const float grown = (static_cast<float>(kind) * 0.33f + 1.f) / 4.f;
        const float pulse = engine::random::float01() * 0.5f + 0.5f;
        dot->runAction(engine::Sequence::create(
            engine::DelayTime::create(engine::random::float01() * 0.5f + 0.1f),
            engine::Spawn::create(engine::EaseOut::create(engine::ScaleTo::create(0.3f, grown), 4.f), engine::FadeIn::create(0.3f)),
            engine::CallFuncN::create([pulse](engine::Node* n) {
                // The scale is read only here, after the growth has finished, so the pulse is
                // relative to the dot's full size. The endless pulse is started as an action of
                // its own because it would never let a sequence complete.
                const float s = n->getScale();
                n->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    engine::Spawn::create(engine::FadeTo::create(pulse, 200), engine::ScaleTo::create(pulse, 1.6f * s)),
                    engine::Spawn::create(engine::FadeTo::create(pulse, 255), engine::ScaleTo::create(pulse, 2.f * s)))));
            })));
    }
}

void G10Layer3::spawnObstacle(float) {
    const int kind = engine::random::uniformInt(0, 2);
    Vec2 at;
    // Not in the top strip under the bar and the pause button, where a finger cannot steer to it.
    do {
        // Draws again until the point is at least 100 from the head's target, so that no obstacle
        // appears right on top of the snake, and outside the top 100 units.
        at = fieldPoint(fieldSize);
    } while (at.distance(headTarget) < 100.f || at.y > fieldSize.height - 100.f);
    engine::Sprite* obstacle = engine::Sprite::create(res("g10_obstacle.png"));
    if (!obstacle) {
        obstacle = engine::Sprite::create();
        obstacle->setContentSize(engine::Size(120.f, 120.f));
    }
    obstacle->setPosition(at);
    // The number rises for the whole round and is not reused after an obstacle is removed.
    // showRoundOver can therefore visit all obstacles by counting from 0 to obstacleCount.
    obstacle->setTag(kObstacleTag + obstacleCount);
    obstacle->setName("OBSTACLE");
    obstacle->setOpacity(0);
    obstacle->setScale(0.001f);
    // Obstacles are drawn above the snake, whose head is at 40000, and below the bar at 60000.
    fieldLayer->addChild(obstacle, 50000);
    const std::string stem = res(format("spine/g10_p%d_ani_obstacle_%d", pictureSet, kind));
    const float wait = engine::random::float01() * 0.5f + 0.1f;
    if (engine::SkeletonAnimation* anim = engine::SkeletonAnimation::createWithJsonFile(stem + ".json", stem + ".atlas.txt", 1.0f)) {
        anim->setPosition(Vec2(obstacle->getContentSize().width / 2, obstacle->getContentSize().height / 2));
        anim->setName("obstacleSpine");
        anim->setAnimation(0, "walk", true);
        // Only this skeleton is faded in; the obstacle's own picture keeps opacity 0 and serves as
        // the moving carrier of the body.
        anim->setOpacity(0);
        obstacle->addChild(anim);
        anim->runAction(engine::Sequence::create(engine::DelayTime::create(wait), engine::FadeIn::create(0.3f)));
    }
    obstacle->setPhysicsBody(snakeBody(60.f, kObstacleTag + kind, "OBSTACLE"));
    // Normalising leaves just a direction, so each obstacle swings exactly 100 units out and back
    // whatever the draws were; t, from 0.5 to 2 seconds each way, sets its speed.
    const Vec2 drift = Vec2(100.f * engine::random::floatMinus1To1(), 100.f * engine::random::floatMinus1To1()).getNormalized();
    const float t = engine::random::float01() * 1.5f + 0.5f;
    obstacle->runAction(engine::Sequence::create(
        engine::DelayTime::create(wait), engine::EaseOut::create(engine::ScaleTo::create(0.3f, 0.5f), 4.f),
        engine::CallFuncN::create([drift, t](engine::Node* n) {
            n->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::MoveBy::create(t, drift * 100.f), engine::MoveBy::create(t, drift * -100.f))));
        }),
        engine::DelayTime::create(40.f), engine::CallFuncN::create([](engine::Node* n) {
            // Ends the endless drift before the shrinking starts. It also stops the sequence this
            // callback belongs to, which is harmless as this is its last step. With about 41
            // seconds of life and one obstacle every 8, five are usually present, briefly six.
            n->stopAllActions();
            n->runAction(engine::Sequence::create(
                engine::Spawn::create(engine::FadeOut::create(0.3f), engine::ScaleTo::create(0.3f, 0.001f)), engine::RemoveSelf::create()));
        })));
    ++obstacleCount;
}

void G10Layer3::increaseBodyLength(int worth) {
    AudioGlobal* audio = AudioGlobal::getInstance();
    // Cuts off the voice of the previous dot, so eating several in quick succession does not stack
    // the same sound.
    audio->stopEffect(eatVoiceId);
    eatVoiceId = physicsframe::playSound(res("audio/g10_voice_story_3.mp3"));
    const int before = totalEatLength;
    totalEatLength += worth;
    // Needs the length from both before and after the meal, as a star lights only on crossing its
    // mark: from 18, a dot worth 6 gives 24 and lights icon 0. A single dot cannot cross two
    // marks.
    const int star = g10::starLit(before, totalEatLength);
    if (star >= 0) starIcons[static_cast<std::size_t>(star)]->setTexture(res("g10_star_2.png"));
    progressBar->setPercentage(g10::barPercent(totalEatLength));
    engine::log("totalEatLength = %d", totalEatLength);
    const g10::Growth growth = g10::grow(lengthRemainder, worth, lengthPerSegment);
    lengthRemainder = growth.remainder;
    for (int i = 0; i < growth.segments; ++i) {
        // The new segment starts on the tail's target. At the next step the shift leaves that same
        // point as its target while the old tail moves on, so the chain lengthens by unfolding
        // from its end.
        const Vec2 last = bodyPositions.empty() ? headTarget : bodyPositions.back();
        const float rotation = bodyRotations.empty() ? 0.f : bodyRotations.back();
        spawnBody(last);
        bodyPositions.push_back(last);
        bodyRotations.push_back(rotation);
    }
}

bool G10Layer3::onContactBegin(engine::PhysicsContact& contact) {
    physicsframe::ContactSides sides = physicsframe::sidesOf(contact);
    if (sides.orderByNames("FOOD", "HEAD")) {
        engine::Node* food = sides.nodeA;
        if (engine::PhysicsBody* body = food->getPhysicsBody()) {
            // A dot counts once: its body is disabled at the first contact, and a further contact
            // reported for the same dot stops here instead of feeding the snake again.
            if (!body->isEnabled()) return true;
            body->setEnabled(false);
            body->removeFromWorld();
        }
        increaseBodyLength(food->getTag() - kFoodTag);
        food->stopAllActions();
        // The dot flies to where the head was at the moment of contact; it does not follow the
        // head during the half second.
        food->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::MoveTo::create(0.5f, headSprite->getPosition()), engine::ScaleTo::create(0.5f, 0.f)),
            engine::RemoveSelf::create()));
    } else if (sides.orderByNames("OBSTACLE", "HEAD")) {
        if (roundOver) return true;
        // Set at once, so that a second obstacle contact cannot settle the round twice and action
        // stops moving the snake.
        roundOver = true;
        physicsframe::playSound(res("audio/false.mp3"));
        physicsframe::playSound(res("audio/lose.mp3"));
        // The greying in showRoundOver reaches segment j after j * 0.1 seconds, so ten segments
        // are grey after 1.0 s and settling follows at 1.3 s.
        const float wait = static_cast<float>(bodyPositions.size()) * 0.1f + 0.3f;
        // The sequence lives on headSprite, so showRoundOver must not stop that node's actions, or
        // settle would never be called.
        headSprite->runAction(engine::Sequence::create(engine::CallFunc::create([this] { showRoundOver(); }),
                                                       engine::DelayTime::create(wait),
                                                       engine::CallFunc::create([this] { settle(); })));
    }
    return true;
}

void G10Layer3::showRoundOver() {
    unscheduleAllCallbacks();
    // Numbers whose obstacle has already been removed give null and are skipped. Stopping the
    // actions of the others also cancels their timed removal, so they stay on screen, frozen in
    // place.
    for (int n = 0; n < obstacleCount; ++n) {
        engine::Node* obstacle = fieldLayer->getChildByTag(kObstacleTag + n);
        if (!obstacle) continue;
        obstacle->stopAllActions();
        if (auto* anim = static_cast<engine::SkeletonAnimation*>(obstacle->getChildByName("obstacleSpine")))
            anim->setAnimation(0, "taunt", true);
    }
    const int segments = static_cast<int>(bodyPositions.size());
    for (int j = 0; j <= segments; ++j) {
        // Place 0 is the head's skeleton rather than headSprite, whose running sequence still has
        // to call settle. From 1 on, the tag is that of segment(j - 1).
        engine::Node* node = j == 0 ? static_cast<engine::Node*>(headAnim) : fieldLayer->getChildByTag(kHeadTag + j);
        if (!node) continue;
        if (j == 0 && headAnim) headAnim->setAnimation(0, "std", true);
        node->stopAllActions();
        node->runAction(engine::Sequence::create(engine::DelayTime::create(static_cast<float>(j) * 0.1f),
                                                 engine::CallFuncN::create([](engine::Node* n) { n->setColor(engine::Color3B(166, 166, 166)); })));
    }
}

void G10Layer3::settle() {
    settled = true;
    // The score depends on the eaten length alone: 57 gives 80, and anything below 20 gives 0 and
    // the losing sound.
    finalScore = g10::scoreForLength(totalEatLength);
    physicsframe::playSound(finalScore > 0 ? "UtilitiesMusic/sound_win.mp3" : "UtilitiesMusic/sound_fail.mp3", true);
    settleRound(finalScore, finalScore);
}
