/*
 * Plays one stage of drag mazes, from its data to its score. loadInfoStartGame builds the nodes
 * that last the whole stage, then switchToGate clears what belonged to the previous maze and
 * readData fills mazeRoot from the next maze's file. Touches pull the radish by a joint between
 * its body and an anchor node, and contact callbacks record bites and the arrival. An arrival
 * leads by timed actions to nextMaze, which opens another maze or passes on to endStage and
 * settle. init must come before loadInfoStartGame, which needs its sizes, and the ending flag lets
 * the stage end just once.
 */
#include "games/physics/G03Maze/G03Layer.h"

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerPhysicsContact.h"
#include "engine/EventListenerTouch.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/PhysicsBody.h"
#include "engine/PhysicsContact.h"
#include "engine/PhysicsJoint.h"
#include "engine/PhysicsShape.h"
#include "engine/PhysicsWorld.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "games/physics/PhysicsFrame/PhysicsFrame.h"

using engine::Vec2;
using physicsframe::format;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

constexpr const char* kFolder = "G03Maze/";
// Walls are found again by this tag when switchToGate clears them, as they carry no name.
constexpr int kWallTag = 100000;
// A bit, tested with & against the tag of a body. 100000 is 0x186A0 and holds this bit too, so the
// wall tag must stay on the wall nodes and never go on their bodies, or a touch could take a wall
// for the radish.
constexpr int kPlayerTag = 0x80;
// Marks share questionPanel with the order pictures, which are tagged 0, 1, 2 and so on and looked
// up by tag. A mark's tag must stay clear of those slot numbers.
constexpr int kMarkTag = 99;
constexpr const char* kHandKey = "G03Layer::updateShowHand";
constexpr float kLeastRadishSide = 60.f;
// Density, restitution and friction, in that order. With no friction the radish slides along a
// wall it is pulled against instead of sticking to it.
const engine::PhysicsMaterial kWallMaterial(engine::PHYSICS_INFINITY, 0.7f, 0.f);

// The search starts afresh after each removal, because removing a child changes the list being
// searched. The parent must not be null.
void removeAllNamed(engine::Node* parent, const std::string& name) {
    while (engine::Node* child = parent->getChildByName(name)) child->removeFromParentAndCleanup(true);
}

}  // namespace

G03Layer* G03Layer::create() { return engine::createWithInit<G03Layer>(); }

G03Layer::~G03Layer() = default;

std::string G03Layer::res(const std::string& name) const { return physicsframe::monthPath(kFolder, name); }

// The pattern's first %d takes pictureSet and the second, if there is one, takes number: set 2 and
// number 3 turn g03_p%d_bg_%d.png into g03_p2_bg_3.png. Callers whose pattern has one %d pass 0,
// which goes unused. pictureSet must have been read from the stage data before the first call.
std::string G03Layer::picture(const char* pattern, int number) const {
    return res(format(pattern, pictureSet, number));
}

std::string G03Layer::mazePath(int n) const { return res(format("data/G03_%d.plist", n)); }

bool G03Layer::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    engine::Director* director = engine::Director::getInstance();
    visibleSize = director->getVisibleSize();
    visibleOrigin = director->getVisibleOrigin();
    // A square view counts as upright, since only a greater width picks the wide sizes.
    if (visibleSize.width > visibleSize.height) {
        designSize = engine::Size(1136.f, 768.f);
        playSize = engine::Size(1024.f, 640.f);
    } else {
        designSize = engine::Size(768.f, 1136.f);
        playSize = engine::Size(640.f, 1024.f);
    }
    startRoundClock();
    return true;
}

void G03Layer::onEnter() {
    engine::Layer::onEnter();
    // The maze is seen from above: with gravity the radish would sink down the screen whenever no
    // finger held it.
    physicsframe::setGravity(this, Vec2::ZERO);
    physicsframe::stepByGame(this);
    scheduleUpdate();
}

void G03Layer::onExit() { engine::Layer::onExit(); }

void G03Layer::update(float) {
    keepRoundClock();
    physicsframe::stepFrame(this);
}

// In play type 1 the entry goes in with a random number from 1 to 5, drawn anew at each call, so
// the result must be kept, as switchToGate does in mazeNumber, and not asked for twice. Play type
// 2 passes 0 in its place.
int G03Layer::drawMaze(int entry) const {
    return g03::mazeNumberFor(playType, entry, playType == 1 ? engine::random::uniformInt(1, 5) : 0);
}

// Builds the lasting nodes first, then checks the play type and the maze list, and only then opens
// the first maze. Reading with [] adds an empty entry for a key that is absent, which is why the
// map is not const. A missing radish button or skeleton leaves the method early, before any
// listener is registered.
void G03Layer::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    playType = physicsframe::leadingInt(stageData["GTpIdx"]);
    gateCount = physicsframe::leadingInt(stageData["StageNum"]);
    pictureSet = physicsframe::leadingInt(stageData["RId"]);
    gateIndex = 0;

    backgroundSprite = engine::Sprite::create();
    backgroundSprite->setPosition(Vec2(visibleSize.width / 2, visibleSize.height / 2));
    backgroundSprite->setScale(0.5f);
    addChild(backgroundSprite);
    playArea = physicsframe::addPlayArea(this, playSize);
    // The mazes hang on this node, so a missing picture is replaced by an empty sprite rather than
    // left null.
    mazeRoot = engine::Sprite::create(res("blank.png"));
    if (!mazeRoot) mazeRoot = engine::Sprite::create();
    mazeRoot->setContentSize(designSize);
    // Centred, the root is larger than the play area: in the wide layout 1136 by 768 against 1024
    // by 640, so it reaches 56 units past each side and 64 past top and bottom. Points from a maze
    // file are counted in this node's space.
    mazeRoot->setPosition(Vec2(playSize.width / 2, playSize.height / 2));
    playArea->addChild(mazeRoot);

    endNode = engine::Node::create();
    endNode->setName("mazeEnd");
    // As big as its goal circle, so that a finger can be put on it.
    endNode->setContentSize(engine::Size(20.f, 20.f));
    endNode->setAnchorPoint(Vec2(0.5f, 0.5f));
    endNode->setPosition(Vec2(-100.f, -100.f));
    engine::PhysicsBody* endBody =
        engine::PhysicsBody::createCircle(10.f, engine::PhysicsMaterial(engine::PHYSICS_INFINITY, 0.7f, 0.f));
    endBody->setName("END");
    // Contact callbacks depend on this mask; with none set on either body of a pair, their meeting
    // would pass unreported.
    endBody->setContactTestBitmask(0xFFFF);
    endNode->setPhysicsBody(endBody);
    mazeRoot->addChild(endNode);

    // The child drags the radish: its picture is the touch area (shown at 0.35, it must stay a
    // finger wide) and its skeleton what the child sees of it.
    const std::string radishPicture = picture("g03_p%d_radish_0.png", 0);
    playerButton = needButton(radishPicture, radishPicture, engine::Size(kLeastRadishSide, kLeastRadishSide));
    if (!playerButton) return;
    const std::string radish = res(format("spine/g03_p%d_radish", pictureSet));
    radishAnim = needSkeleton(radish + ".json", radish + ".atlas.txt", 1.0f, {"std1", "run0"});
    if (!radishAnim) return;
    playerButton->setName("radishButton");
    playerButton->setPosition(Vec2(-100.f, -100.f));
    playerButton->setScale(0.35f);
    // Transparent rather than hidden, because hiding the button would hide the skeleton that hangs
    // on it as well.
    playerButton->setOpacity(0);
    // The touch has to travel on to the layer's own listener, which makes the joint. The button
    // lies in front and hears it first, so playerClick has set grabOffset by the time onTouchBegan
    // reads it.
    playerButton->setSwallowTouches(false);
    playerButton->addTouchEventListener([this](engine::Ref* s, TouchType t) { playerClick(s, t); });
    playerBody = engine::PhysicsBody::createCircle(30.f, engine::PhysicsMaterial(1.0f, 0.7f, 0.f));
    playerBody->setName("PLAYER");
    playerBody->setTag(kPlayerTag);
    // Damping wears the speed down when nothing pulls, and blocked rotation keeps the radish
    // upright as it scrapes along walls.
    playerBody->setLinearDamping(2.0f);
    playerBody->setContactTestBitmask(0xFFFF);
    playerBody->setRotationEnable(false);
    playerButton->setPhysicsBody(playerBody);
    mazeRoot->addChild(playerButton, 50);

    radishAnim->setName("ANIM");
    radishAnim->setPosition(Vec2(playerButton->getContentSize().width / 2 + 3.f, 0.f));
    radishAnim->setAnimation(0, "std1", true);
    playerButton->addChild(radishAnim);

    teachingHand = engine::SkeletonAnimation::createWithJsonFile("UtilitiesSpine/teaching_hand.json",
                                                                 "UtilitiesSpine/teaching_hand.atlas.txt", 1.0f);
    if (teachingHand) {
        teachingHand->setName("teachingHand");
        teachingHand->setPosition(Vec2(playSize.width / 2, 320.f));
        teachingHand->setScale(0.5f);
        teachingHand->setVisible(false);
        mazeRoot->addChild(teachingHand, 100);
    }
    const std::string story = res(format("spine/g03_p%d_ani_story", pictureSet));
    storyAnim = engine::SkeletonAnimation::createWithJsonFile(story + ".json", story + ".atlas.txt", 1.0f);
    if (storyAnim) {
        storyAnim->setPosition(Vec2(-playSize.width / 2, playSize.height / 2 - 150.f));
        storyAnim->setScale(1.5f);
        playArea->addChild(storyAnim, 100);
    }
    questionPanel = engine::Sprite::create(picture("g03_p%d_2_ui_question.png", 0));
    if (!questionPanel) {
        questionPanel = engine::Sprite::create();
        questionPanel->setContentSize(engine::Size(700.f, 160.f));
    }
    questionPanel->setPosition(Vec2(205.f, playSize.height / 2 + 275.f));
    questionPanel->setScale(0.5f);
    questionPanel->setVisible(false);
    playArea->addChild(questionPanel);
    starBar = StarLayer1::create(Vec2(300.f, visibleSize.height / 2 - 35.f), 3);
    if (starBar) {
        starBar->setPosition(Vec2(playSize.width / 2, playSize.height / 2));
        playArea->addChild(starBar, 100);
    }
    dragStarted = false;

    physicsframe::listenToPair(this, endBody, playerBody,
                               [this](engine::PhysicsContact& c) { return onContactBeginForEnd(c); });
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    // A cancelled touch lets go of the radish like a lifted finger.
    touches->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    gateList = g03::readGateList(stageData["GQuestIdx"]);

    AudioGlobal* audio = AudioGlobal::getInstance();
    audio->stopBackgroundMusic(true);
    audio->stopAllEffects();
    audio->playBackgroundMusic(res("audio/BGM13.mp3"), true);

    if (playType != 1 && playType != 2) {
        endForDataFault(format("G03Layer: play type %d has no mazes, the play ends", playType));
        return;
    }
    // Below this point gateList[0] is read, so an empty list has to end the play here.
    if (gateCount < 1 || gateList.empty()) {
        endForDataFault(format("G03Layer: the stage asks for %d mazes, the play ends", gateCount));
        return;
    }
    if (playType == 1) {
        switchToGate(drawMaze(gateList[0]));
        audio->playEffects(this, 0.f, res("audio/g03_voice_story_1_1.mp3"), res("audio/g03_voice_story_1_2.mp3"), "", "");
    } else {
        questionPanel->setVisible(true);
        switchToGate(drawMaze(gateList[0]));
        audio->playEffects(this, 0.f, res("audio/g03_voice_story_2_1.mp3"), res("audio/g03_voice_story_2_2.mp3"), "", "");
    }
    // Opening the first maze can itself end the play when its file is bad; the hint timer and the
    // intro must not start after that.
    if (ending) return;
    schedule([this](float dt) { updateShowHand(dt); }, 12.0f, kHandKey);
    // The radish stays hidden while the story figure crosses: 3.0 s in, 0.5 s pause and 3.0 s out
    // make the 6.5 s delay. A change to the times in playIntro has to be matched here.
    playerButton->setVisible(false);
    runAction(engine::Sequence::create(engine::CallFunc::create([this] { playIntro(); }), engine::DelayTime::create(6.5f),
                                       engine::CallFunc::create([this] { playerButton->setVisible(true); })));
}

void G03Layer::playIntro() {
    const std::string sound = res("audio/sound_game_enter_2.mp3");
    physicsframe::playSound(sound);
    if (!storyAnim) return;
    // The figure goes from left of the play area to its middle and out on the right; at a width of
    // 1024, x runs from -512 to 512 to 1536. EaseOut slows it towards the middle and EaseIn speeds
    // it up again on leaving. Without the figure only the first sound is played.
    storyAnim->setAnimation(0, "start", true);
    storyAnim->runAction(engine::Sequence::create(
        engine::EaseOut::create(engine::MoveTo::create(3.0f, Vec2(playSize.width / 2, playSize.height / 2 - 150.f)), 3.f),
        engine::DelayTime::create(0.5f),
        engine::CallFunc::create([sound] { physicsframe::playSound(sound); }),
        engine::EaseIn::create(engine::MoveTo::create(3.0f, Vec2(playSize.width * 1.5f, playSize.height / 2 - 150.f)), 3.f)));
}

void G03Layer::switchToGate(int n) {
    engine::log("当前已经切换到关卡: %d", n);
    while (engine::Node* wall = mazeRoot->getChildByTag(kWallTag)) wall->removeFromParentAndCleanup(true);
    // Foods are cleared by name and not by tag, since their tags hold slot numbers.
    removeAllNamed(mazeRoot, "FOOD");
    removeAllNamed(mazeRoot, "BARRIER");
    removeAllNamed(questionPanel, "ORDER");
    removeAllNamed(questionPanel, "MARK");
    // Both flags count for one maze: the hint may show again and the next arrival is accepted.
    dragStarted = false;
    arrived = false;
    const float buttonWidth = playerButton->getContentSize().width;
    // Everything is set back to the values of play type 1 first; play type 2 then overrides them
    // below, so no scale carries over from the maze before.
    if (radishAnim) {
        radishAnim->setScale(1.0f);
        radishAnim->setPosition(Vec2(buttonWidth / 2 + 3.f, 0.f));
    }
    playerButton->setScale(0.35f);
    endNode->setScale(1.0f);
    mazeNumber = n;
    if (playType == 1) {
        backgroundSprite->setTexture(picture("g03_p%d_bg_%d.png", n));
    } else {
        backgroundSprite->setTexture(picture("g03_p%d_2_bg_%d.png", n));
        if (radishAnim) {
            radishAnim->setScale(0.8f);
            radishAnim->setPosition(Vec2(buttonWidth / 2, 80.f));
        }
        endNode->setScale(2.0f);
        // Mazes 57 to 60 show the radish half as large again: 0.35 times 1.5 is 0.525.
        // buildOrderStrip treats the same range apart, so the two conditions must change together.
        playerButton->setScale(n >= 57 && n <= 60 ? 0.525f : 0.35f);
    }
    readData();
}

// Expects mazeNumber to be set and the old walls, foods and barriers to be gone. The file is read
// and checked in full before the first wall is built, so a fault ends the play without leaving
// half a maze.
void G03Layer::readData() {
    const std::string path = mazePath(mazeNumber);
    engine::log("readData 文件路径 : %s", path.c_str());
    if (playType != 1 && playType != 2) return;
    // Bites are judged as one sequence from the first food on; any left from the maze before would
    // shift each new bite to a wrong slot.
    if (playType == 2) eatenFoods.clear();
    const engine::ValueMap file = engine::FileUtils::getInstance()->getValueMapFromFile(path);
    if (file.empty()) {
        endForDataFault("G03Layer: the maze file " + path + " cannot be read, the play ends");
        return;
    }
    g03::Maze maze;
    std::string why;
    if (!g03::readMaze(file, playType, maze, why)) {
        endForDataFault("G03Layer: " + path + ": " + why + ", the play ends");
        return;
    }
    buildWalls(maze);

    // The pointers are set to null as well as the nodes removed, because a maze above
    // kLastFlaggedMaze makes no flags, and the next call would otherwise reach for nodes already
    // gone.
    for (engine::Sprite** flag : {&startFlag, &endFlag}) {
        if (*flag) (*flag)->removeFromParentAndCleanup(true);
        *flag = nullptr;
    }
    startPoint = maze.startPoint;
    endPoint = maze.endPoint;
    const bool flagged = mazeNumber <= g03::kLastFlaggedMaze;
    if (flagged) {
        startFlag = engine::Sprite::create(picture("g03_p%d_ui_start_2.png", 0));
        endFlag = engine::Sprite::create(picture("g03_p%d_ui_end_2.png", 0));
        if (startFlag) {
            startFlag->setPosition(startPoint);
            startFlag->setScale(0.5f);
            mazeRoot->addChild(startFlag, 2);
        }
        if (endFlag) {
            endFlag->setPosition(endPoint);
            endFlag->setScale(0.5f);
            mazeRoot->addChild(endFlag, 2);
        }
    }
    if (castleSprite) castleSprite->removeFromParentAndCleanup(true);
    if (arriveLight) arriveLight->removeFromParentAndCleanup(true);
    castleSprite = nullptr;
    arriveLight = nullptr;
    if (playType == 1 && flagged) {
        // The castle's picture follows the entry in gateList, not the number of the maze drawn for
        // it. at() throws on a bad index, so gateIndex must be within the list, which the callers
        // check before opening a maze.
        castleSprite = engine::Sprite::create(picture("g03_p%d_castle_%d.png", gateList.at(static_cast<std::size_t>(gateIndex))));
        if (castleSprite) {
            castleSprite->setPosition(maze.castleFoot());
            // Anchored at its foot, the castle stays on the ground while it swells and shrinks at
            // the arrival.
            castleSprite->setAnchorPoint(Vec2(0.5f, 0.f));
            castleSprite->setScale(0.3f);
            mazeRoot->addChild(castleSprite);
            const std::string light = res(format("spine/g03_p%d_ani_arrive", pictureSet));
            arriveLight = engine::SkeletonAnimation::createWithJsonFile(light + ".json", light + ".atlas.txt", 1.0f);
            if (arriveLight) {
                arriveLight->setName("LIGHT");
                arriveLight->setScale(0.3f);
                arriveLight->setPosition(castleSprite->getPosition() + Vec2(0.f, 10.f));
                arriveLight->setVisible(false);
                mazeRoot->addChild(arriveLight, -1);
            }
        }
    }
    playerButton->setPosition(startPoint);
    endNode->setPosition(endPoint);
    // onContactBeginForEnd switched this body off; unless it is on again, the new maze could not
    // be reached.
    endNode->getPhysicsBody()->setEnabled(true);
    if (playType == 2) {
        // The order matters: buildFoods works out foodOrder, and the strip is drawn from it.
        buildFoods(maze);
        buildOrderStrip();
    }
    buildBarriers(maze);
}

// Each line of the maze becomes one edge chain on a node of its own, so a wall goes together with
// its node when the maze is cleared.
void G03Layer::buildWalls(const g03::Maze& maze) {
    for (const g03::Line& line : maze.lines) {
        if (line.points.size() < 2) continue;  // a single point is no wall
        engine::PhysicsBody* body = engine::PhysicsBody::createEdgeChain(
            line.points.data(), static_cast<int>(line.points.size()), kWallMaterial, line.width);
        if (!body) continue;
        body->setContactTestBitmask(0xFFFF);
        engine::Node* wall = engine::Node::create();
        wall->setTag(kWallTag);
        wall->setPhysicsBody(body);
        mazeRoot->addChild(wall);
    }
}

void G03Layer::buildFoods(const g03::Maze& maze) {
    std::array<bool, g03::kFoodSlots> present{};
    // The slot number i is at once the number in the picture's name, the node's tag and the index
    // into present. The tag is what a bite later adds to eatenFoods, so these must stay the same
    // number.
    for (int i = 0; i < g03::kFoodSlots; ++i) {
        const g03::Slot& slot = maze.foods[static_cast<std::size_t>(i)];
        if (!slot.used) continue;
        engine::Sprite* food = engine::Sprite::create(res(format("g03_p%d_2_%d_%d.png", pictureSet, mazeNumber, i)));
        if (!food) continue;
        food->setPosition(slot.at);
        food->setName("FOOD");
        food->setTag(i);
        food->setScale(0.5f);
        engine::PhysicsBody* body = engine::PhysicsBody::createBox(food->getContentSize(), kWallMaterial);
        body->setDynamic(false);
        body->setName("FOOD");
        body->setContactTestBitmask(0xFFFF);
        food->setPhysicsBody(body);
        mazeRoot->addChild(food);
        physicsframe::listenToPair(this, body, playerBody,
                                   [this](engine::PhysicsContact& c) { return onContactBeginForBonus(c); });
        // Reached only by a food that was really made. One whose picture failed to load stays out
        // of present, so the order is not worked out from a food that nobody can eat.
        present[static_cast<std::size_t>(i)] = true;
    }
    // The maze is judged by the foods it holds.
    foodOrder = g03::foodOrderOf(present);
}

// The tag is the place in the order, not the food: with foodOrder 2, 0 the picture of food 2 gets
// tag 0 and that of food 0 gets tag 1. A picture that fails to load leaves its place empty and the
// others do not move up.
void G03Layer::buildOrderStrip() {
    const float h = questionPanel->getContentSize().height;
    for (std::size_t j = 0; j < foodOrder.size(); ++j) {
        engine::Sprite* order = engine::Sprite::create(res(format("g03_p%d_2_%d_%d.png", pictureSet, mazeNumber, foodOrder[j])));
        if (!order) continue;
        order->setPosition(g03::orderSlotAt(static_cast<int>(j), h));
        if (mazeNumber >= 57 && mazeNumber <= 60) order->setScale(0.53f);
        order->setName("ORDER");
        order->setTag(static_cast<int>(j));
        questionPanel->addChild(order);
    }
}

// Barriers block the way and nothing more, so they get no contact listener. One without a picture
// is left out altogether, so that no unseen obstacle stands in the maze.
void G03Layer::buildBarriers(const g03::Maze& maze) {
    for (const g03::Slot& slot : maze.barriers) {
        if (!slot.used) continue;
        engine::Sprite* barrier = engine::Sprite::create(picture("g03_p%d_obstacle_%d.png", slot.picture));
        if (!barrier) continue;
        barrier->setPosition(slot.at);
        barrier->setName("BARRIER");
        barrier->setScale(0.5f);
        engine::PhysicsBody* body = engine::PhysicsBody::createCircle(80.f, kWallMaterial);
        body->setDynamic(false);
        barrier->setPhysicsBody(body);
        mazeRoot->addChild(barrier);
    }
}

// --- Dragging --------------------------------------------------------------------------------

void G03Layer::playerClick(engine::Ref*, TouchType type) {
    Vec2 at;
    switch (type) {
        case TouchType::BEGAN: at = playerButton->getTouchBeganPosition(); break;
        case TouchType::MOVED: at = playerButton->getTouchMovePosition(); break;
        default: at = playerButton->getTouchEndPosition(); break;
    }
    // How far from the radish's position it was touched: a touch at (210, 305) on a radish at
    // (200, 300) gives (10, 5). onTouchBegan takes this off the touch, so that the pin grips near
    // the radish's centre and not at its rim.
    grabOffset = mazeRoot->convertToNodeSpace(at) - playerButton->getPosition();
    if (type == TouchType::BEGAN && radishAnim) radishAnim->setAnimation(0, "run0", true);
}

bool G03Layer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // After an arrival the radish fades out and is opaque again only once nextMaze has faded it
    // in. The opacity thus bars new drags between two mazes. Returning false means the later
    // events of this touch do not come here.
    if (!radishAnim || radishAnim->getOpacity() != 255) return false;
    engine::PhysicsWorld* world = physicsframe::worldOf(this);
    if (!world) return false;
    const Vec2 p = touch->getLocation() - grabOffset;
    engine::PhysicsBody* found = nullptr;
    for (engine::PhysicsShape* shape : world->getShapes(p)) {
        engine::PhysicsBody* body = shape->getBody();
        if (body && (body->getTag() & kPlayerTag)) {
            found = body;
            break;
        }
    }
    if (!found) return false;
    engine::Node* anchor = engine::Node::create();
    anchor->setName("MOUSE");
    // The anchor is fixed and infinitely heavy, so the pin moves the radish and never the anchor.
    engine::PhysicsBody* anchorBody = engine::PhysicsBody::create(engine::PHYSICS_INFINITY, engine::PHYSICS_INFINITY);
    anchorBody->setDynamic(false);
    anchor->setPhysicsBody(anchorBody);
    anchor->setPosition(p);
    addChild(anchor);
    if (engine::PhysicsJointPin* pin = engine::PhysicsJointPin::construct(anchorBody, found, p)) {
        // The limit grows with the mass, which caps the pull at an acceleration of 20000 whatever
        // the radish weighs. A pin without a limit could force it through a wall.
        pin->setMaxForce(found->getMass() * 20000.f);
        world->addJoint(pin);
    }
    // Kept by touch id, so that each finger moves and releases its own anchor.
    touchAnchors[touch->getId()] = anchor;
    dragStarted = true;
    return true;
}

void G03Layer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!radishAnim || radishAnim->getOpacity() != 255) return;
    auto it = touchAnchors.find(touch->getId());
    // Only the anchor follows the finger; the radish is drawn after it by the pin, so walls can
    // still stop it. Setting the radish's own position would skip them.
    if (it != touchAnchors.end()) it->second->setPosition(touch->getLocation());
}

void G03Layer::onTouchEnded(engine::Touch* touch, engine::Event*) { releaseTouch(touch); }

// Taking the anchor away ends the drag. The id may be unknown here, because clearDrags empties the
// map while a finger can still be down. The radish then glides for half a second before it is
// stopped and returns to its resting animation.
void G03Layer::releaseTouch(engine::Touch* touch) {
    auto it = touchAnchors.find(touch->getId());
    if (it != touchAnchors.end()) {
        it->second->removeFromParentAndCleanup(true);
        touchAnchors.erase(it);
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([this] {
        playerBody->setVelocity(Vec2::ZERO);
        if (radishAnim) radishAnim->setAnimation(0, "std1", true);
    })));
}

// The joints go before the anchors they are tied to, and the map is emptied last because it holds
// plain pointers to the removed nodes.
void G03Layer::clearDrags() {
    if (engine::PhysicsWorld* world = physicsframe::worldOf(this)) world->removeAllJoints();
    removeAllNamed(this, "MOUSE");
    touchAnchors.clear();
}

void G03Layer::updateShowHand(float) {
    // dragStarted is cleared by switchToGate, so the hint comes back in each new maze until the
    // radish is grabbed there.
    if (dragStarted || !teachingHand) return;
    teachingHand->setPosition(startPoint + Vec2(10.f, -100.f));
    teachingHand->setVisible(true);
    teachingHand->setAnimation(0, "appear", false);
    // Queued behind the one before it, so appear, click and end play once each in turn.
    teachingHand->addAnimation(0, "click", false, 0.f);
    teachingHand->addAnimation(0, "end", false, 0.f);
}

// --- Contacts --------------------------------------------------------------------------------

bool G03Layer::onContactBeginForBonus(engine::PhysicsContact& contact) {
    engine::log("onContactBeginForBonus");
    physicsframe::ContactSides sides = physicsframe::sidesOf(contact);
    if (!sides.bodyA || !sides.bodyB || !sides.nodeA || !sides.nodeB) return false;
    // The two bodies may be reported in either order; after the swap side A is the food, or the
    // contact is dropped.
    if (sides.bodyA->getName() != "FOOD") sides.swap();
    if (sides.bodyA->getName() != "FOOD" || !sides.bodyA->isEnabled()) return false;
    physicsframe::playSound(res("audio/eat2.mp3"));
    engine::Node* food = sides.nodeA;
    eatenFoods.push_back(food->getTag());
    // Switched off at once, so that another contact with the same food fails the check above and
    // is not counted as a second bite.
    sides.bodyA->setEnabled(false);
    food->removeFromParentAndCleanup(true);

    const std::size_t n = eatenFoods.size();
    // The new bite is already in the list, so it is judged along with those before it. On the
    // third bite n is 3 and the sign belongs to slot 2.
    const bool right = g03::biteRight(eatenFoods, foodOrder);
    engine::Sprite* sign = engine::Sprite::create(picture(right ? "g03_p%d_ui_right.png" : "g03_p%d_ui_wrong.png", 0));
    if (sign) {
        // The sign sits by its slot's order picture, or where that picture would be.
        engine::Node* slot = questionPanel->getChildByTag(static_cast<int>(n) - 1);
        const Vec2 at = slot && slot->getName() == "ORDER"
                            ? slot->getPosition()
                            : g03::orderSlotAt(static_cast<int>(n) - 1, questionPanel->getContentSize().height);
        sign->setScale(0.5f);
        sign->setPosition(at + Vec2(40.f, -50.f));
        sign->setOpacity(0);
        sign->setName("MARK");
        sign->setTag(kMarkTag);
        questionPanel->addChild(sign);
        sign->runAction(engine::Sequence::create(
            engine::FadeIn::create(0.1f), engine::ScaleTo::create(0.2f, 0.55f, 0.4f), engine::ScaleTo::create(0.15f, 0.45f, 0.6f),
            engine::ScaleTo::create(0.1f, 0.525f, 0.45f), engine::ScaleTo::create(0.05f, 0.5f, 0.5f)));
    }
    return true;
}

bool G03Layer::onContactBeginForEnd(engine::PhysicsContact&) {
    engine::log("onContactBeginForEnd");
    // The touching bodies may report more than one contact; only the first may schedule the stars
    // and the next maze, or a maze would be skipped.
    if (arrived) return true;
    arrived = true;
    if (radishAnim) radishAnim->runAction(engine::FadeOut::create(0.2f));
    if (castleSprite)
        castleSprite->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.25f), engine::ScaleTo::create(0.2f, 0.4f),
                                                         engine::ScaleTo::create(0.2f, 0.3f)));
    if (arriveLight) {
        arriveLight->setVisible(true);
        arriveLight->setAnimation(0, "shining0", true);
    }
    endNode->getPhysicsBody()->setEnabled(false);
    playerBody->setVelocity(Vec2::ZERO);
    // Decided now and captured by value, as the star is only given two seconds later. In play type
    // 1 reaching the end is enough; in play type 2 the bites must also match foodOrder.
    const bool right = playType == 1 || g03::mazeRight(eatenFoods, foodOrder);
    if (starBar) {
        starBar->runAction(engine::Sequence::create(engine::DelayTime::create(2.0f), engine::CallFunc::create([this, right] {
            if (right)
                starBar->runRightAction();
            else
                starBar->runWrongAction();
            AudioGlobal::getInstance()->stopAllEffects();
        })));
    }
    // gateIndex counts from 0 and the round from 1. It is read here, before nextMaze raises it.
    if (!right) captureRoundScreenShot(gateIndex + 1, 0.f);
    // Four seconds leave time for the star, which comes at two, to be given before the maze
    // changes or the stage ends. A wrong maze moves on just like a right one.
    runAction(engine::Sequence::create(engine::DelayTime::create(4.0f), engine::CallFunc::create([this] { nextMaze(); })));
    return true;
}

// --- Mazes and the end -----------------------------------------------------------------------

void G03Layer::nextMaze() {
    // Any drag must end before the radish is set at a new start, or a pin to an old anchor would
    // pull it away again.
    clearDrags();
    ++gateIndex;
    if (gateIndex >= gateCount) {
        endStage();
        return;
    }
    // The count asked for is checked first, then the list: with a count of 3 and a list of 2,
    // index 2 passes the first test and ends the play here, while with a count of 2 it ends the
    // stage normally.
    if (gateIndex >= static_cast<int>(gateList.size())) {
        endForDataFault(format("G03Layer: the stage asks for %d mazes but lists %zu, the play ends", gateCount,
                               gateList.size()));
        return;
    }
    switchToGate(drawMaze(gateList[static_cast<std::size_t>(gateIndex)]));
    if (ending) return;
    playerBody->setVelocity(Vec2::ZERO);
    // Brings the opacity back to 255, which lets onTouchBegan and onTouchMoved work again.
    if (radishAnim) radishAnim->runAction(engine::FadeIn::create(0.1f));
}

void G03Layer::endForDataFault(const std::string& why) {
    // Shares its flag with endStage, so whichever comes first ends the stage and a later fault is
    // ignored.
    if (ending) return;
    ending = true;
    BaseLayer::endForDataFault("", why);
}

void G03Layer::endStage() {
    if (ending) return;
    ending = true;
    // Stops the hint timer. Actions do not run on these callbacks, so the sequence below still
    // plays, and its 6.5 s match the moves in playEnding.
    unscheduleAllCallbacks();
    runAction(engine::Sequence::create(engine::CallFunc::create([this] { playEnding(); }), engine::DelayTime::create(6.5f),
                                       engine::CallFunc::create([this] { settle(); })));
}

void G03Layer::playEnding() {
    const std::string sound = res("audio/sound_game_leave_2.mp3");
    physicsframe::playSound(sound);
    if (!storyAnim) return;
    // A move left over from the intro would otherwise pull against the new one.
    storyAnim->stopAllActions();
    storyAnim->setAnimation(0, "end", true);
    storyAnim->setPosition(Vec2(-playSize.width / 2, playSize.height / 2 - 150.f));
    storyAnim->runAction(engine::Sequence::create(
        engine::EaseOut::create(engine::MoveTo::create(3.0f, Vec2(playSize.width / 2, playSize.height / 2 - 150.f)), 3.f),
        engine::DelayTime::create(0.5f),
        engine::CallFunc::create([sound] { physicsframe::playSound(sound); }),
        engine::EaseIn::create(engine::MoveTo::create(3.0f, Vec2(playSize.width * 1.5f, playSize.height / 2 - 150.f)), 3.f)));
}

void G03Layer::settle() {
    settled = true;
    // Without a star bar the stage counts as no stars. The sound follows the score, not the stars,
    // so it has to be worked out first.
    finalScore = g03::scoreForStars(starBar ? starBar->getCurrentRightStar() : 0);
    physicsframe::playSound(finalScore > 0 ? "UtilitiesMusic/sound_win.mp3" : "UtilitiesMusic/sound_fail.mp3", true);
    settleRound(finalScore, finalScore);
}
