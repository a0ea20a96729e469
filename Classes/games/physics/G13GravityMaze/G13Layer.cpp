/*
 * Builds a tilt maze from a map file and plays one round of it on the physics world.
 * loadInfoStartGame makes the walls, the ball, the tick and the listeners, then switchToGate
 * clears any earlier maze and readData builds the tiles, noting in `records` the cells the tick
 * needs. After that two paths steer the ball: the tick `action`, which goes by where the ball
 * stands, and contact callbacks, which go by what it hits. Both find tiles through tags (ball tag
 * plus type) and node names ("cx_cy"), so these must stay in step with buildTile. `finished` keeps
 * the goal and a data fault from both ending the round.
 */
#include "games/physics/G13GravityMaze/G13Layer.h"

#include <cmath>

#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "Utilities/Utilities.h"
#include "engine/Actions.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/EventAcceleration.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerAcceleration.h"
#include "engine/EventListenerPhysicsContact.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/PhysicsBody.h"
#include "engine/PhysicsContact.h"
#include "engine/PhysicsShape.h"
#include "engine/PhysicsWorld.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "games/physics/PhysicsFrame/PhysicsFrame.h"

using engine::Vec2;
using physicsframe::format;

namespace {

constexpr const char* kFolder = "G13GravityMaze/";
// What the ball's body radius is short of half the picture's width.
constexpr float kBallInset = 8.f;
// At the ball's speed limit of 500 a second, a tick that comes on time covers about 8.5 points,
// well under one 30-point cell, so entering a cell is noticed.
constexpr float kTickSeconds = 0.017f;
constexpr const char* kTickKey = "G13Layer::action";
const engine::PhysicsMaterial kTileMaterial(engine::PHYSICS_INFINITY, 0.7f, 0.5f);
// Unit vectors in the order of g13::Direction (up, down, left, right). fireCannons uses one index
// for these and for records.cannonCells, so the orders must match.
const Vec2 kFire[4] = {Vec2(0.f, 1.f), Vec2(0.f, -1.f), Vec2(-1.f, 0.f), Vec2(1.f, 0.f)};

// Gives the node name buildTile sets on a tile: cell (3, 7) gives "3_7". The casts drop fractions,
// so the cell must already hold whole numbers.
std::string cellName(const Vec2& cell) {
    return format("%d_%d", static_cast<int>(cell.x), static_cast<int>(cell.y));
}

}  // namespace

G13Layer* G13Layer::create() { return engine::createWithInit<G13Layer>(); }

G13Layer::~G13Layer() = default;

std::string G13Layer::res(const std::string& name) const { return physicsframe::monthPath(kFolder, name); }

std::string G13Layer::mapPath(int n) const { return res(format("AllMapList/GravityMaze_%d.plist", n)); }

// Sets up only what does not depend on the stage: background, play area and the frame that holds
// the tiles. Ball and maze wait for loadInfoStartGame.
bool G13Layer::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    // A view of 1136 x 640 gives a play area of 1024 x 640; a square view counts as upright and
    // gives 640 x 1024.
    playSize = visibleSize.width > visibleSize.height ? engine::Size(1024.f, 640.f) : engine::Size(640.f, 1024.f);
    // Starts without a picture; readData sets the texture once the map has named its background.
    backgroundSprite = engine::Sprite::create();
    backgroundSprite->setPosition(Vec2(visibleSize.width / 2, visibleSize.height / 2));
    backgroundSprite->setScale(0.5f);
    addChild(backgroundSprite);
    playArea = physicsframe::addPlayArea(this, playSize);
    mazeNumber = 0;
    // The frame's picture sets where the maze stands: one missing, or too small to hold the
    // maze, gives a frame without a picture that still holds it, at the play area's size.
    const std::string frame = res("frame.png");
    const std::string frameFault = pictureFault(frame, engine::Size(playSize.width / 2, playSize.height / 2));
    tileLayer = frameFault.empty() ? engine::Sprite::create(frame) : nullptr;
    if (!tileLayer) {
        engine::log("G13Layer: the frame \"%s\" %s; the maze stands in a frame without it", frame.c_str(),
                    frameFault.c_str());
        tileLayer = engine::Sprite::create();
        // The walls are later laid along this node's bounding box, so without a size they would
        // shrink to a point.
        tileLayer->setContentSize(playSize);
    }
    tileLayer->setPosition(Vec2(playSize.width / 2, playSize.height / 2 - 5.f));
    playArea->addChild(tileLayer, 100);
    startRoundClock();
    return true;
}

// Deliberately does not call the base: loadInfoStartGame does so once the stage data is there.
void G13Layer::onEnter() {}

void G13Layer::onExit() { engine::Layer::onExit(); }

void G13Layer::update(float) {
    keepRoundClock();
    physicsframe::stepFrame(this);
}

// Returns one part of the wall clock, not a total. Stop zones and cannons ask for the seconds, so
// their rhythm follows the clock and not the start of the round.
long G13Layer::getUSecond(bool micro) {
    int64_t seconds = 0, micros = 0;
    engine::clock::wallTimeval(seconds, micros);
    return static_cast<long>(micro ? micros : seconds);
}

// Starts the round from the stage's data: "RId" picks the picture set, "GQuestIdx" lists the mazes
// to draw from. The order matters: base entry, walls, ball, listeners, and only then the maze.
void G13Layer::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    pictureSet = physicsframe::leadingInt(stageData["RId"]);
    finished = false;
    const std::vector<std::string> pieces = split(stageData["GQuestIdx"], "_");
    // Both bounds can be drawn. "3_7_12" splits into three pieces, pick is 0 to 2, and a pick of 1
    // plays maze 7.
    const int pick = engine::random::uniformInt(0, static_cast<int>(pieces.size()) - 1);
    const int maze = physicsframe::leadingInt(pieces.at(static_cast<std::size_t>(pick)));

    engine::Layer::onEnter();
    started = true;
    // Nothing pulls on the ball until the first tilt reading replaces this in onAcceleration.
    physicsframe::setGravity(this, Vec2::ZERO);

    // The frame walls along the tile layer's box.
    const engine::Rect box = tileLayer->getBoundingBox();
    // The box is in the coordinates of the tile layer's parent, which is why the wall node goes
    // into playArea and not into tileLayer.
    const Vec2 corners[4] = {Vec2(box.getMinX(), box.getMinY()), Vec2(box.getMaxX(), box.getMinY()),
                             Vec2(box.getMaxX(), box.getMaxY()), Vec2(box.getMinX(), box.getMaxY())};
    engine::PhysicsBody* walls =
        engine::PhysicsBody::createEdgePolygon(corners, 4, engine::PhysicsMaterial(engine::PHYSICS_INFINITY, 0.7f, 0.5f), 4.f);
    walls->setContactTestBitmask(0xFFFF);
    engine::Node* wallNode = engine::Node::create();
    wallNode->setPhysicsBody(walls);
    playArea->addChild(wallNode);

    // The ball's body has a radius of half its picture's width less 8: a picture of 16 or less
    // gives it none.
    ball = needPicture(res(format("g13_p%d_item_ball_0.png", pictureSet)), engine::Size(2 * kBallInset + 1, 1));
    // Leaves before the tick, the tilt and the contact listeners exist. A width of 17, the least
    // asked for above, still gives a radius of 17 / 2 - 8 = 0.5.
    if (!ball) return;
    ball->setTag(g13::kBallTag);
    ball->setScale(0.45f);
    ball->setPosition(Vec2(playSize.width / 2, playSize.height / 2));
    engine::PhysicsBody* body = engine::PhysicsBody::create();
    body->addShape(engine::PhysicsShapeCircle::create(ball->getContentSize().width / 2 - kBallInset,
                                                      engine::PhysicsMaterial(3.f, 1.0f, 0.f)));
    body->setName("BALL");
    body->setTag(g13::kBallTag);
    body->setVelocityLimit(500.f);
    body->setLinearDamping(1.0f);
    body->setContactTestBitmask(0xFFFF);
    ball->setPhysicsBody(body);
    tileLayer->addChild(ball, 10);

    physicsframe::stepByGame(this);
    schedule([this](float dt) { action(dt); }, kTickSeconds, kTickKey);
    engine::Device::setAccelerometerEnabled(true);
    auto* tilt = engine::EventListenerAcceleration::create(
        [this](engine::Acceleration* a, engine::Event* e) { onAcceleration(a, e); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(tilt, this);
    // This listener serves bullets and springs; one-way walls get pair listeners of their own in
    // enterTile.
    physicsframe::listenToContacts(this, [this](engine::PhysicsContact& c) { return onContactBegin(c); });

    // Must come after the ball is made, because readData stops it and puts it on the start point.
    switchToGate(maze);
    if (finished) return;  // the maze could not be played

    AudioGlobal* audio = AudioGlobal::getInstance();
    audio->stopBackgroundMusic(true);
    audio->stopAllEffects();
    audio->playBackgroundMusic(res("audio/g13_bgm.mp3"), true);
    audio->playEffects(this, 0.f, res("audio/g13_voice_story_1_1.mp3"), res("audio/g13_voice_story_1_2.mp3"), "", "");
    // The id is kept so that reachGoal can stop this sound.
    walkSoundId = audio->playEffect(res("audio/g13_sound_walk.mp3"), true, false, 1.0f, 0.0f, 1.0f);

    // The tilt hint is optional: if its skeleton does not load, the round goes on without it.
    // Otherwise it waits 2 s, fades for 0.5 s and removes itself.
    const std::string hint = res(format("spine/g13_p%d_ani_ipad std", pictureSet));
    if (engine::SkeletonAnimation* ipad =
            engine::SkeletonAnimation::createWithJsonFile(hint + ".json", hint + ".atlas.txt", 1.0f)) {
        ipad->setScale(0.5f);
        ipad->setPosition(Vec2(playSize.width / 2, playSize.height / 2));
        ipad->setName("tiltHint");
        playArea->addChild(ipad, 300);
        ipad->setAnimation(0, "shake", false);
        ipad->runAction(engine::Sequence::create(engine::DelayTime::create(2.0f), engine::FadeOut::create(0.5f),
                                                 engine::RemoveSelf::create()));
    }
}

// Clears everything the previous maze left, then loads maze n. The ball, the walls and the
// listeners of the layer stay.
void G13Layer::switchToGate(int n) {
    engine::log("当前已经切换到关卡: %d", n);
    mazeNumber = n;
    // getChildByTag gives one child at a time, so the loop ends only because each pass takes its
    // bullet out of the layer.
    while (engine::Node* bullet = tileLayer->getChildByTag(g13::kBulletTag)) {
        getEventDispatcher()->removeEventListenersForTarget(bullet);
        bullet->removeFromParentAndCleanup(true);
    }
    // Covers tags 40001 to 40059. The ball's own 40000 lies just below and is spared, while bridge
    // decks share their tile's tag and go with it.
    for (int tag = g13::kBallTag + g13::kFirstType; tag <= g13::kBallTag + g13::kLastType; ++tag)
        while (engine::Node* tile = tileLayer->getChildByTag(tag)) tile->removeFromParentAndCleanup(true);
    if (engine::PhysicsWorld* world = physicsframe::worldOf(this)) {
        // The bodies are gathered first and removed afterwards, so that the world's list does not
        // change while it is walked.
        std::vector<engine::PhysicsBody*> left;
        for (engine::PhysicsBody* b : world->getAllBodies())
            if (b->getTag() > g13::kBallTag && b->getTag() <= g13::kBallTag + g13::kLastType) left.push_back(b);
        for (engine::PhysicsBody* b : left) world->removeBody(b);
    }
    // The set holds pointers to tiles that are now gone. A new tile at an old address would
    // otherwise pass for one that already has its listener.
    oneWayListened.clear();
    records.clearLists();
    // Parity 0 stands for an even second, so in a new maze the cannons first fire in an odd one.
    cannonParity = {0, 0, 0, 0};
    readData();
}

// Reads the maze's map and builds its tiles in map order. An unreadable file and an empty one are
// treated alike: the play ends.
void G13Layer::readData() {
    const std::string path = mapPath(mazeNumber);
    engine::log("文件路径 : %s", path.c_str());
    mapData = engine::FileUtils::getInstance()->getValueMapFromFile(path);
    if (mapData.empty()) {
        endForDataFault("G13Layer: the map file " + path + " cannot be read, the play ends");
        return;
    }
    const g13::MapFile map = g13::readMap(mapData);
    for (const std::string& fault : map.faults) engine::log("G13Layer: %s: %s, left out", path.c_str(), fault.c_str());
    if (map.hasMapIdx) backgroundSprite->setTexture(res(format("g13_p%d_bg_%d.png", pictureSet, map.mapIdx)));
    for (const g13::TileEntry& tile : map.tiles) {
        buildTile(tile);
        // buildTile can end the play over a missing picture; the remaining tiles are then not
        // worth building.
        if (isEndingForDataFault()) return;
    }
    // Clears the speed before the move, so that nothing gained earlier carries the ball off the
    // start.
    setBallVelocity(Vec2::ZERO);
    if (ball) ball->setPosition(records.startPoint);
    // The round is won only by entering the goal, so a maze without one could not be finished.
    if (!records.hasGoal) endForDataFault("G13Layer: the map file " + path + " has no goal, the play ends");
}

void G13Layer::buildTile(const g13::TileEntry& tile) {
    g13::TileKind kind;
    if (!g13::tileKind(tile.type, kind)) return;
    // The tile is what the ball meets: without its picture the maze cannot be played.
    engine::Sprite* sprite = needPicture(res(format("g13_p%d_type_%d_%d.png", pictureSet, tile.type, tile.variant)));
    if (!sprite) return;
    sprite->setScale(0.5f);
    // Cell (4, 10) puts the tile's centre at (120, 300).
    sprite->setPosition(g13::cellCentre(static_cast<float>(tile.cx), static_cast<float>(tile.cy)));
    // The tag carries the type: a goal gets 40039, and enterTile and onContactBegin subtract 40000
    // to get 39 back.
    sprite->setTag(g13::kBallTag + tile.type);
    sprite->setName(format("%d_%d", tile.cx, tile.cy));
    if (kind.animation) {
        // The skeleton is what the player sees; the picture stays as an invisible holder of the
        // body, the tag and the cell name.
        sprite->setOpacity(0);
        const std::string stem = res(format("spine/g13_p%d_ani_%s", pictureSet, kind.animation));
        if (engine::SkeletonAnimation* anim =
                engine::SkeletonAnimation::createWithJsonFile(stem + ".json", stem + ".atlas.txt", 1.0f)) {
            anim->setPosition(kind.animationAt);
            anim->setAnimation(0, kind.animationName, true);
            sprite->addChild(anim);
        }
    }
    attachTileBody(sprite, tile, kind);
    tileLayer->addChild(sprite, kind.z);
    if (kind.body == g13::BodyKind::kBridge) addBridge(sprite, tile);
    // Recorded last, so a tile whose picture is missing never reaches the lists that the tick
    // works from.
    g13::record(records, tile);
}

// Gives the tile the single fixed body its kind asks for. Bridges return early because addBridge
// gives them four bodies on nodes of their own.
void G13Layer::attachTileBody(engine::Sprite* sprite, const g13::TileEntry& tile, const g13::TileKind& kind) {
    engine::PhysicsBody* body = nullptr;
    switch (kind.body) {
        case g13::BodyKind::kNone:
        case g13::BodyKind::kBridge: return;
        case g13::BodyKind::kPictureBox: body = engine::PhysicsBody::createBox(sprite->getContentSize(), kTileMaterial); break;
        case g13::BodyKind::kOffsetBox: body = engine::PhysicsBody::createBox(kind.boxSize, kTileMaterial, kind.boxAt); break;
        case g13::BodyKind::kPolygon:
        case g13::BodyKind::kEdgeChain: {
            const std::vector<Vec2> points = g13::tileShape(tile.type);
            body = engine::PhysicsBody::create();
            if (kind.body == g13::BodyKind::kPolygon)
                body->addShape(engine::PhysicsShapePolygon::create(points.data(), static_cast<int>(points.size()), kTileMaterial));
            else
                body->addShape(engine::PhysicsShapeEdgeChain::create(points.data(), static_cast<int>(points.size()), kTileMaterial, 1.f));
            break;
        }
    }
    if (!body) return;
    body->setDynamic(false);
    // The body needs the tag as well as the sprite: switchToGate searches the world's bodies by
    // it.
    body->setTag(g13::kBallTag + tile.type);
    body->setName("BODY");
    body->setContactTestBitmask(kind.contactTestBitmask);
    sprite->setPhysicsBody(body);
}

// Adds a bridge's deck picture and its four bodies, of which setBridge keeps two switched on at a
// time. A missing deck picture is tolerated, since setBridge accepts a null deck.
void G13Layer::addBridge(engine::Sprite* sprite, const g13::TileEntry& tile) {
    const int tag = g13::kBallTag + tile.type;
    if (engine::Sprite* deck =
            engine::Sprite::create(res(format("g13_p%d_item_%d_%d.png", pictureSet, tile.type, tile.variant)))) {
        deck->setScale(0.5f);
        deck->setPosition(sprite->getPosition());
        deck->setTag(tag);
        // The suffix keeps a search for "4_10" on the tile itself and lets updateBridges find the
        // deck as "4_10_bridge".
        deck->setName(format("%d_%d_bridge", tile.cx, tile.cy));
        tileLayer->addChild(deck, 11);
    }
    // Sits at the middle of the picture, so the parts' positions count from the tile's centre.
    engine::Node* image = engine::Node::create();
    image->setName("imageNode");
    image->setPosition(Vec2(sprite->getContentSize().width / 2, sprite->getContentSize().height / 2));
    sprite->addChild(image);
    const std::array<g13::BridgePart, 4> parts = g13::bridgeParts(tile.type == g13::kBridgeH);
    for (int i = 0; i < 4; ++i) {
        const g13::BridgePart& part = parts[static_cast<std::size_t>(i)];
        engine::PhysicsBody* body = nullptr;
        if (!part.chain.empty()) {
            body = engine::PhysicsBody::createEdgeChain(part.chain.data(), static_cast<int>(part.chain.size()), kTileMaterial, 1.f);
        } else {
            body = engine::PhysicsBody::createBox(part.box, kTileMaterial);
            body->setDynamic(false);
            // Box parts start switched off, so they block nothing until setBridge turns them on.
            body->setEnabled(false);
        }
        body->setTag(tag);
        body->setName(format("BODY%d", i + 1));
        body->setContactTestBitmask(0xFFFF);
        engine::Node* node = engine::Node::create();
        // Numbered from 1, because setBridge looks the parts up as NODE1 to NODE4.
        node->setName(format("NODE%d", i + 1));
        node->setPosition(part.at);
        node->setPhysicsBody(body);
        image->addChild(node);
    }
}

// Each reading replaces the whole gravity: 0.5 on x and 0 on y gives (750, 0). Bullets have
// gravity switched off and ignore it.
void G13Layer::onAcceleration(engine::Acceleration* acceleration, engine::Event*) {
    if (!acceleration) return;
    physicsframe::setGravity(this, Vec2(static_cast<float>(acceleration->x * 1500.0),
                                        static_cast<float>(acceleration->y * 1500.0)));
}

// Null until the ball and its body exist. ballVelocity then answers zero and setBallVelocity does
// nothing, so callers need no check.
engine::PhysicsBody* G13Layer::ballBody() const { return ball ? ball->getPhysicsBody() : nullptr; }

Vec2 G13Layer::ballVelocity() const {
    engine::PhysicsBody* body = ballBody();
    return body ? body->getVelocity() : Vec2::ZERO;
}

void G13Layer::setBallVelocity(const Vec2& v) {
    if (engine::PhysicsBody* body = ballBody()) body->setVelocity(v);
}

// One tick of the maze's rules. The position is read once and used by all steps, whereas the
// velocity is read afresh, so each effect works on what the one before left.
void G13Layer::action(float) {
    if (!ball) return;
    const Vec2 p = ball->getPosition();
    // 1. A jump through a teleporter lands the ball away from the cell it left.
    const Vec2 c = g13::roundedCell(p);
    // Both axes must differ: with lastCell (10, 4), a ball at (11, 5) skips the whole tick,
    // cannons and bridges included, but one at (11, 4) goes on.
    if (teleporting && c.x != lastCell.x && c.y != lastCell.y) return;

    // 2. Stop zones hold the ball except in seconds that are multiples of three.
    for (const Vec2& zone : records.stopZones) {
        if (!g13::squareContains(zone, p)) continue;
        // Seconds 9 and 12 let the ball go, 10 and 11 hold it. Only the first zone that contains
        // the ball counts.
        if (getUSecond(false) % 3 == 0) {
            setBallVelocity(heldVelocity);
        } else {
            heldVelocity = ballVelocity();
            setBallVelocity(Vec2::ZERO);
        }
        break;
    }

    // 3. Magnets, then fans, by direction and distance.
    for (int fan = 0; fan < 2; ++fan) {
        for (int direction = 0; direction < 4; ++direction) {
            for (int distance = 0; distance < 3; ++distance) {
                const auto& list = fan ? records.fanReach[direction][distance] : records.magnetReach[direction][distance];
                // A list acts at most once per tick, however many of its cells contain the ball;
                // different lists can still add up, magnets before fans.
                for (const Vec2& cell : list) {
                    if (!g13::squareContains(cell, p)) continue;
                    setBallVelocity(g13::reachRule(fan != 0, direction, distance, ballVelocity()));
                    break;
                }
            }
        }
    }

    // 4. Cannons fire at each change of the seconds' parity.
    fireCannons(getUSecond(false));

    // 5. Bridges: across or under, by where the ball stands beside them.
    updateBridges(p);

    // 6. Entering a cell.
    Vec2 cell = c;
    // A ball at (100, 65) is at 3.33, 2.17 in cells, so (3, 2), (3, 3), (4, 2) and (4, 3) are
    // tried and the first with a tile wins. With none, the rounded cell stands.
    for (const Vec2& near : g13::nearCells(p)) {
        if (tileLayer->getChildByName(cellName(near))) {
            cell = near;
            break;
        }
    }
    // Entry effects run once per entry, not on every tick. Being found in lastCell also ends a
    // teleport, as the jump sets lastCell to its target.
    if (cell == lastCell) {
        teleporting = false;
        return;
    }
    // Set before the tile is looked up, so that crossing an empty cell counts too and returning to
    // a tile triggers it again. enterTile also relies on it as the cell a teleport starts from.
    lastCell = cell;
    engine::Node* tile = tileLayer->getChildByName(cellName(cell));
    if (!tile) return;
    Vec2 v = ballVelocity();
    enterTile(tile, v);
}

// Each direction remembers the parity it last fired at: second 101 fires once, later ticks in 101
// find parity 1 already stored, and 102 fires again.
void G13Layer::fireCannons(long seconds) {
    const int parity = static_cast<int>(seconds % 2);
    for (int k = 0; k < 4; ++k) {
        const auto& cells = records.cannonCells[static_cast<std::size_t>(k)];
        if (cells.empty() || cannonParity[static_cast<std::size_t>(k)] == parity) continue;
        cannonParity[static_cast<std::size_t>(k)] = parity;
        for (const Vec2& cell : cells) {
            engine::Sprite* bullet = engine::Sprite::create(res(format("g13_p%d_item_bullet.png", pictureSet)));
            if (!bullet) continue;
            bullet->setScale(0.5f);
            // A tile reaches 30 points from its centre, so the bullet starts 11 points clear of
            // its cannon. One at cell (4, 10) firing right starts at (161, 300).
            bullet->setPosition(g13::cellCentre(cell.x, cell.y) + kFire[k] * 41.f);
            bullet->setTag(g13::kBulletTag);
            engine::PhysicsBody* body =
                engine::PhysicsBody::createBox(bullet->getContentSize(), engine::PhysicsMaterial(8.f, 0.7f, 0.5f));
            body->setGravityEnable(false);
            body->setTag(g13::kBulletTag);
            body->setContactTestBitmask(0xFFFF);
            body->setVelocity(kFire[k] * 300.f);
            bullet->setPhysicsBody(body);
            tileLayer->addChild(bullet);
            // The listener belongs to the bullet, so removeBullet can drop it by target.
            // onContactBegin may report the same hit; removeBullet acts only once.
            physicsframe::listenToPair(bullet, ballBody(), body, [this](engine::PhysicsContact& contact) {
                const physicsframe::ContactSides sides = physicsframe::sidesOf(contact);
                for (engine::Node* node : {sides.nodeA, sides.nodeB})
                    if (node && node->getTag() == g13::kBulletTag) removeBullet(node);
                return true;
            });
            // At 300 points a second, half a second gives a bullet that hits nothing a range of
            // about 150 points, or five cells.
            bullet->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFuncN::create([this](engine::Node* n) {
                removeBullet(n);
            })));
        }
    }
}

void G13Layer::removeBullet(engine::Node* bullet) {
    // The first removal wins: the bullet loses its tag, so no later contact or timer finds it.
    if (!bullet || bullet->getTag() != g13::kBulletTag) return;
    bullet->setTag(0);
    getEventDispatcher()->removeEventListenersForTarget(bullet);
    // Switched off at once so that the bullet stops acting on the ball, while the node itself is
    // taken apart later by the action below, outside the contact callback that may have called
    // this.
    if (engine::PhysicsBody* body = bullet->getPhysicsBody()) body->setEnabled(false);
    // Has to come before runAction, or it would cancel the clean-up as well as the timer.
    bullet->stopAllActions();
    bullet->runAction(engine::CallFuncN::create([](engine::Node* n) {
        if (engine::PhysicsBody* body = n->getPhysicsBody()) body->removeFromWorld();
        n->removeAllChildren();
        n->setPhysicsBody(nullptr);
        n->removeFromParentAndCleanup(true);
    }));
}

// Sets every recorded bridge from the same ball position. Tile and deck are looked up by name on
// each tick, so no pointers outlive a change of maze.
void G13Layer::updateBridges(const Vec2& p) {
    for (int vertical = 0; vertical < 2; ++vertical) {
        for (const Vec2& cell : vertical ? records.bridgeCellsV : records.bridgeCellsH) {
            engine::Node* tile = tileLayer->getChildByName(cellName(cell));
            engine::Node* deck = tileLayer->getChildByName(cellName(cell) + "_bridge");
            setBridge(tile, deck, g13::bridgeState(cell, p, vertical == 0));
        }
    }
}

void G13Layer::setBridge(engine::Node* tile, engine::Node* deck, g13::BridgeState state) {
    if (!tile) return;
    // Leaves the bridge as it is, so the state chosen on an earlier tick holds.
    if (state == g13::BridgeState::kOwn) return;
    // Resets only the look; the four bodies stay as they were last switched.
    if (state == g13::BridgeState::kOutside) {
        tile->setLocalZOrder(0);
        tile->setOpacity(255);
        if (deck) deck->setOpacity(255);
        return;
    }
    engine::Node* image = tile->getChildByName("imageNode");
    if (!image) return;
    const bool across = state == g13::BridgeState::kAcross;
    for (int i = 1; i <= 4; ++i) {
        engine::Node* node = image->getChildByName(format("NODE%d", i));
        // Across switches parts 1 and 2 on and 3 and 4 off; under does the reverse.
        if (node && node->getPhysicsBody()) node->getPhysicsBody()->setEnabled(across == (i <= 2));
    }
    tile->setOpacity(across ? 255 : 160);
    // The ball is drawn at 10, so 11 lifts the tile over a ball passing under, and the opacity of
    // 160 lets it show through.
    tile->setLocalZOrder(across ? 0 : 11);
    if (deck) deck->setOpacity(across ? 255 : 160);
}

// Applies the effect of the tile just entered, chosen by the type in its tag. Types without a
// branch here, such as springs, have no entry effect.
void G13Layer::enterTile(engine::Node* tile, Vec2& v) {
    const int type = tile->getTag() - g13::kBallTag;
    if (type >= g13::kSlow && type <= g13::kPushRight) {
        bool sound = false;
        setBallVelocity(g13::entryVelocity(type, v, sound));
        if (sound) physicsframe::playSound(res("audio/g13_sound_speed.mp3"));
    } else if (type == g13::kBlackHole) {
        setBallVelocity(Vec2::ZERO);
        ball->setPosition(records.startPoint);
        physicsframe::playSound(res("audio/g13_sound_blackhole.mp3"));
    } else if (type >= g13::kTeleportFirst && type <= g13::kTeleportLast) {
        // The far end is a teleporter too; without this check the ball could be sent straight
        // back.
        if (teleporting) return;
        // The type picks the pair: 18 gives pair 0 and 20 gives pair 2. lastCell tells at which
        // end the ball went in.
        const Vec2 target = g13::teleportTarget(records, type - g13::kTeleportFirst, lastCell);
        if (engine::Node* end = tileLayer->getChildByName(cellName(target))) {
            ball->setPosition(end->getPosition());
            lastCell = target;
        }
        teleporting = true;
    } else if (type >= g13::kOneWayFirst && type <= g13::kOneWayLast) {
        // insert reports false for a wall already in the set, so entering it again does not stack
        // a second listener.
        if (!oneWayListened.insert(tile).second) return;
        physicsframe::listenToPair(this, ballBody(), tile->getPhysicsBody(), [type](engine::PhysicsContact& contact) {
            physicsframe::ContactSides sides = physicsframe::sidesOf(contact);
            // oneWayAccepts expects the normal to run from ball to wall, so the sides are swapped
            // when the ball comes second.
            if (sides.nodeB && sides.nodeB->getTag() == g13::kBallTag) sides.swap();
            return g13::oneWayAccepts(type, sides.normal);
        });
    } else if (type == g13::kGoal) {
        setBallVelocity(Vec2::ZERO);
        if (!finished) reachGoal();
    }
}

// Handles contacts of the whole layer: a bullet goes at whatever it touches, and a spring (tags
// 40031 to 40034) pushes the ball. orderBy puts the ball first, as springPush needs the normal
// from the ball to the spring.
bool G13Layer::onContactBegin(engine::PhysicsContact& contact) {
    physicsframe::ContactSides sides = physicsframe::sidesOf(contact);
    for (engine::Node* node : {sides.nodeA, sides.nodeB})
        if (node && node->getTag() == g13::kBulletTag) removeBullet(node);
    if (sides.orderBy([](const engine::Node& n) { return n.getTag() == g13::kBallTag; }) && sides.nodeB) {
        const int type = sides.nodeB->getTag() - g13::kBallTag;
        if (type >= g13::kSpringUp && type <= g13::kSpringRight)
            setBallVelocity(g13::springPush(type, sides.normal, ballVelocity()));
    }
    return true;
}

void G13Layer::reachGoal() {
    // Set at once, although the round is settled 2 s later, so that entering the goal again or a
    // data fault in between cannot end it twice.
    finished = true;
    AudioGlobal* audio = AudioGlobal::getInstance();
    physicsframe::playSound(res("audio/g13_sound_win.mp3"));
    physicsframe::playSound("UtilitiesMusic/sound_win.mp3", true);
    audio->stopEffect(walkSoundId);
    runAction(engine::Sequence::create(engine::DelayTime::create(2.0f), engine::CallFunc::create([this] { settleRound(100, 100); })));
}

// Does nothing once the round is over, so a goal already reached keeps its result. Setting
// `finished` also makes loadInfoStartGame stop before the music.
void G13Layer::endForDataFault(const std::string& why) {
    if (finished) return;
    finished = true;
    BaseLayer::endForDataFault("", why);
}

