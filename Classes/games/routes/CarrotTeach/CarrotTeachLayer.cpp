/*
 * Runs a tutorial overlay: it loads one level, builds the board, plays a scripted demonstration
 * and lets the child draw a route by touch. getResource drives the start and, 4 seconds after the
 * floor is built, hands over to the subclass's creatNextUI, which has to call locateTarget before
 * carrots or start cell are used. Touch moves reach drawAt, which keeps the lists of tiles, pieces
 * and carrots in step; at the hole touches are switched off and runToTheHole works through the
 * route from its front. Skipping, a refused level and a finished run all meet in endAtOnce, which
 * acts once.
 */
#include "games/routes/CarrotTeach/CarrotTeachLayer.h"

#include <algorithm>
#include <cstdio>

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/FileUtils.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scale9Sprite.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"
#include "engine/Vector.h"
#include "engine/ui/Button.h"
#include "games/routes/RouteTiles/SpriteShape.h"
#include "games/routes/RouteTiles/RouteBoard.h"
#include "games/routes/RouteTiles/RouteDrawing.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::FadeIn;
using engine::FadeOut;
using engine::MoveTo;
using engine::Node;
using engine::Sequence;
using engine::Vec2;
using routetiles::Cell;

namespace {
constexpr const char* kTeachKey = "G01_teach";
// Listeners are matched by this exact text, so sender and listener have to spell it alike.
constexpr const char* kProgressEvent = "PROGESS";
// The progress event's data: the value itself, not an integer dressed as a pointer.
int progressValue = 12306;
// Draw order inside logicLayer: tiles lie at 0, route pieces above them, carrots above the route,
// then the arrows, with the rabbit in front of them all.
constexpr int kCarrotZ = 5;
constexpr int kRoadZ = 2;
constexpr int kArrowZ = 55;
constexpr int kRabbitZ = 100;

/// The first reason a tutorial level dictionary cannot be read, or empty.
std::string levelFileFault(const engine::ValueMap& file) {
    // Presence and type are checked before parseLevel sees the dictionary, so a damaged file leads
    // to a logged reason.
    for (const char* key : {"CarrotLocationArray", "RabbitLocationArray", "HoleLocationArray",
                            "PoisonCarrotLocationArray", "RandomNumArray"}) {
        auto it = file.find(key);
        if (it == file.end()) return std::string("no \"") + key + "\"";
        if (it->second.getType() != engine::Value::Type::VECTOR) return std::string("\"") + key + "\" is not an array";
    }
    // The loop above has proved that this key exists and holds an array, so at() finds it.
    const engine::ValueVector& nums = file.at("RandomNumArray").asValueVector();
    if (nums.size() < 2) return "\"RandomNumArray\" has fewer than two entries";
    // Order matters: entry 0 must hold "poisonNum" and entry 1 "beginNum". With the two swapped,
    // the level is refused with: no integer "poisonNum".
    for (std::size_t i = 0; i < 2; ++i) {
        const char* key = i == 0 ? "poisonNum" : "beginNum";
        if (nums[i].getType() != engine::Value::Type::MAP) return "\"RandomNumArray\" entry is not a dictionary";
        auto it = nums[i].asValueMap().find(key);
        if (it == nums[i].asValueMap().end() || it->second.getType() != engine::Value::Type::INTEGER)
            return std::string("no integer \"") + key + "\"";
    }
    return {};
}
}  // namespace

CarrotTeachLayer::CarrotTeachLayer(const char* file, int type, const char* voice)
    : levelFile(file), storyVoice(voice), levelType(type) {}

CarrotTeachLayer::~CarrotTeachLayer() = default;

// Prepares only sizes and the random seed; the board waits for getResource, which brings the
// picture set.
bool CarrotTeachLayer::init() {
    if (!engine::Layer::init()) return false;
    // The clock seeds the generator that later picks unit pictures and the bomb order, so these
    // can differ from one start to the next.
    engine::random::seed48(Global::nowSeconds());
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    logicSize = engine::Size(1024.f, 640.f);
    return true;
}

void CarrotTeachLayer::onExit() {
    engine::Layer::onExit();
}

// Wraps a step for use in a Sequence. The step runs after the function that built it has returned,
// so steps capture their locals by value.
engine::FiniteTimeAction* CarrotTeachLayer::call(std::function<void()> step) {
    return CallFunc::create(std::move(step));
}

// --- Start, skip and end ----------------------------------------------------------------------

void CarrotTeachLayer::getResource(int pictureSet) {
    setName("carrotTeach");
    // Set before the first picture() call, which puts this number into the file name.
    pictureSetId = pictureSet;
    routetiles::addBackground(this, picture("picture/g01_p%d_bg.png"), visibleSize);
    // The part of the screen beyond the 1024 x 640 logic area: a visible size of 1136 x 640 gives
    // a margin of 112 x 0.
    marginSize = engine::Size(visibleSize.width - logicSize.width, visibleSize.height - logicSize.height);
    contentLayer = routetiles::addLogicLayer(this, visibleSize);

    std::string voice = path(storyVoice);
    if (levelType == 1)
        runAction(Sequence::create(DelayTime::create(2.5f), call([this, voice] { playVoice(voice); })));
    else
        playVoice(voice);

    // The argument is ignored; the file is the one the subclass named. On false the floor is not
    // built and skyTouchesMoved does nothing.
    levelReady = loadPlistData(1);
    creatUI();
    creatLogicLayer();
    // Touches are switched on only after creatNextUI, because isCandidate measures from the start
    // cell that locateTarget sets. A refused level ends through an action rather than a direct
    // call: the overlay has no parent yet, so endAtOnce would set its flag without moving the
    // parent back or removing the overlay.
    if (levelReady) {
        runAction(Sequence::create(call([this] {
                                       creatFloor();
                                       beginAction();
                                   }),
                                   DelayTime::create(4.f), call([this] {
                                       creatNextUI();
                                       setTouchState(true);
                                   })));
    } else {
        // A level that cannot be played: the overlay is over as soon as it runs.
        runAction(Sequence::create(call([this] { endAtOnce(false); })));
    }
    engine::log("初始化调用***1");

    skipBtn = routetiles::addSkipButton(
        this, visibleSize, [this](engine::Ref* sender, TouchPhase phase) { skipTeachBtnClick(sender, phase); });
    if (!skipBtn) engine::log("CarrotTeach: no skip button picture; the tutorial ends only after the route");
}

void CarrotTeachLayer::creatUI() {
    starBar = routetiles::addStarBar(contentLayer, visibleSize);
    if (!starBar) engine::log("CarrotTeach: no star bar");
}

void CarrotTeachLayer::skipTeachBtnClick(engine::Ref*, TouchPhase phase) {
    if (routetiles::isSkipTouchDown(phase)) endAtOnce(false);
}

// Reached from screenChange. A run that ends on a bomb comes this way too, so it also reports
// progress; only skipping and a refused level do not.
void CarrotTeachLayer::stepToNextStage() {
    endAtOnce(true);
}

void CarrotTeachLayer::endAtOnce(bool progress) {
    // The skip button can be pressed while the closing sequence is still waiting; the flag keeps
    // the second call from sending the event or removing the overlay again.
    if (ended) return;
    ended = true;
    engine::log("CarrotTeach: tutorial over (%s); game 1 takes over", progress ? "route run" : "skipped or refused");
    engine::UserDefault::getInstance()->setIntegerForKey(kTeachKey, 1);
    if (progress) engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kProgressEvent, &progressValue);
    // Position 0 undoes the parent's shift of 1000. Removal stays the last statement, since it can
    // free this object and no member may be touched afterwards.
    if (Node* parent = getParent()) {
        parent->setPositionY(0.f);
        removeFromParentAndCleanup(true);
    }
}

// --- Level file --------------------------------------------------------------------------------

bool CarrotTeachLayer::loadPlistData(int) {
    // Structure, parsing and rules are checked in turn, and each stage runs only while fault is
    // empty, so the log names the first reason. The level and its counters are stored only after
    // all checks pass.
    carrotPosStr = path(std::string("mapList/") + levelFile);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(carrotPosStr)) {
        engine::log("CarrotTeach: tutorial level %s is missing; the tutorial ends at once", carrotPosStr.c_str());
        return false;
    }
    engine::ValueMap file = files->getValueMapFromFile(carrotPosStr);
    std::string fault = levelFileFault(file);
    routetiles::RouteLevel parsed = fault.empty() ? routetiles::parseLevel(file) : routetiles::RouteLevel();
    if (fault.empty()) {
        routetiles::LevelRules rules;
        rules.needsCarrots = true;
        // Except in play type 2, whose bombs show unit pictures, a bomb's name is the 1-based
        // position of the carrot whose number it repeats; locateTarget uses it as an index.
        rules.bombNamesNumbers = levelType != 2;
        fault = routetiles::checkLevel(parsed, rules);
    }
    // locateTarget takes the first rabbit cell as the one start, so none or several would leave
    // the start undefined or ambiguous.
    if (fault.empty() && (parsed.rabbit.size() != 1)) fault = "not exactly one rabbit cell";
    if (!fault.empty()) {
        engine::log("CarrotTeach: tutorial level %s refused (%s); the tutorial ends at once", carrotPosStr.c_str(),
                    fault.c_str());
        return false;
    }
    level = std::move(parsed);
    // Bombs are included here and taken off again in hitAndRun: 8 carrots and 3 bomb cells give
    // 11, and 11 - 3 = 8 are needed at the hole.
    carrotTotal = static_cast<int>(level.carrots.size() + level.poison.size());
    poisonNum = level.poisonNum;
    beginNum = level.beginNum;
    return true;
}

// Draws the order in which bomb cells are used; locateTarget takes the first poisonNum of it. An
// order of 3, 0, 2, 1 with poisonNum 2 puts bombs on cells 3 and 0.
void CarrotTeachLayer::ranLuobo() {
    poisonOrder = routetiles::randomOrder(static_cast<int>(level.poison.size()), [] { return engine::random::next48(); });
    for (int index : poisonOrder) engine::log("%d", index);
}

// --- Board -------------------------------------------------------------------------------------

void CarrotTeachLayer::creatLogicLayer() {
    logicLayer = engine::Sprite::create(path("picture/logicalBlank.png"));
    if (!logicLayer) {
        engine::log("CarrotTeach: no board picture; an empty board stands in");
        // Tiles, carrots and rabbit are all added to this node, so it has to exist even without a
        // picture.
        logicLayer = engine::Sprite::create();
    }
    routetiles::setUpBoard(logicLayer, "teachBoard", contentLayer);
}

void CarrotTeachLayer::creatFloor() {
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col) {
            std::string file = path(routetiles::brickPicture(row, col, kCols, pictureSetId));
            // Tiles are numbered row by row. With 9 columns, row 1 and column 4 give 1 * 9 + 4 =
            // 13, the number the scripts and hints use.
            int index = row * kCols + col;
            SpriteShape* tile = SpriteShape::create(file);
            if (!tile) {
                // A tile without its picture still carries the flags, so the level keeps its meaning.
                engine::log("CarrotTeach: no tile picture %s; an empty tile stands in", file.c_str());
                tile = SpriteShape::createBlank();
            }
            if (!tile) continue;
            tile->resetForBoard();
            floorShape = tile;
            // A tile without a size must not overwrite the measure, because every position on the
            // board is derived from it.
            if (tile->getContentSize().width > 0)
                halfTileSize = engine::Size(tile->getContentSize().width / 2, tile->getContentSize().height / 2);
            tile->setTag(index);
            tile->setName("teachTile" + std::to_string(index));
            logicLayer->addChild(tile, 0);
            floorShapes[static_cast<std::size_t>(index)] = tile;
        }
    // Positions need a second pass: tileCentre depends on halfTileSize, which is known only once a
    // tile picture has loaded. Slots left null are skipped.
    for (int index = 0; index < kRows * kCols; ++index)
        if (SpriteShape* tile = floorShapes[static_cast<std::size_t>(index)])
            tile->setPosition(tileCentre(index / kCols, index % kCols));
}

Vec2 CarrotTeachLayer::tileCentre(int row, int col) const {
    return routetiles::tileCentre(logicLayer ? logicLayer->getContentSize() : engine::Size(), halfTileSize, row, col);
}

engine::Size CarrotTeachLayer::tileSize() const {
    return engine::Size(halfTileSize.width * 2, halfTileSize.height * 2);
}

// The hidden mark sits at the centre of the start cell, so both branches give the same point once
// locateTarget has run. Hand positions and the cross are measured from it.
Vec2 CarrotTeachLayer::rabbitMark() const {
    return rabbitMarkSprite ? rabbitMarkSprite->getPosition() : tileCentre(startRow, startColum);
}

// Null outside the board and for a slot without a tile, so callers have to test the result.
SpriteShape* CarrotTeachLayer::tileAt(int row, int col) const {
    if (row < 0 || row >= kRows || col < 0 || col >= kCols) return nullptr;
    return floorShapes[static_cast<std::size_t>(row * kCols + col)];
}

// Sends the walker across the screen twice: 2.5 seconds to the right, then 1 second back, small
// and mirrored. The 3.5 seconds fit into the 4 that getResource waits before creatNextUI.
void CarrotTeachLayer::beginAction() {
    enterAnimation = engine::SkeletonAnimation::createWithJsonFile(path("spine/g01_p1_ani_enter.json"),
                                                                   path("spine/g01_p1_ani_enter.atlas.txt"), 1.f);
    if (!enterAnimation) {
        engine::log("CarrotTeach: no entrance skeleton; the entrance is left out");
        return;
    }
    engine::SkeletonAnimation* walker = enterAnimation;
    walker->setName("teachEnter");
    walker->setPosition(-300.f, 40.f);
    contentLayer->addChild(walker, 1300);
    walker->setScale(0.5f);
    walker->setAnimation(0, "walk2", true);
    // The second step waits 2.5 seconds, the sum of the three moves 1 + 1 + 0.5; changing one
    // requires changing the other. With the 1024 x 640 logic size the way back runs from (1224,
    // 340) to (-300, 490).
    runAction(Sequence::create(call([walker] {
                                   walker->runAction(Sequence::create(MoveTo::create(1.f, Vec2(300.f, 40.f)),
                                                                      MoveTo::create(1.f, Vec2(550.f, 40.f)),
                                                                      MoveTo::create(0.5f, Vec2(1624.f, 40.f))));
                               }),
                               DelayTime::create(2.5f), call([this, walker] {
                                   walker->setFlippedX(true);
                                   walker->setScale(0.1f);
                                   walker->setPosition(logicSize.width + 200.f, logicSize.height - 300.f);
                                   walker->runAction(MoveTo::create(1.f, Vec2(-300.f, logicSize.height - 150.f)));
                               })));
}

void CarrotTeachLayer::allFadeIn() {
    for (engine::Sprite* carrot : carrotVec) carrot->runAction(FadeIn::create(1.f));
}

// --- Placing the level -------------------------------------------------------------------------

void CarrotTeachLayer::locateTarget() {
    // Relies on creatFloor having filled floorShapes and the tile size. It has to run before
    // touches, hand or script, as it sets the flags, the start cell and carrotVec that they read.
    float w = tileSize().width;
    auto arrow = [this] {
        auto* node = engine::SkeletonAnimation::createWithJsonFile(path("spine/m9_g01_p1_ani_arrow.json"),
                                                                   path("spine/m9_g01_p1_ani_arrow.atlas.txt"), 1.f);
        if (!node) engine::log("CarrotTeach: no arrow skeleton; the arrow is left out");
        return node;
    };
    // Leaves out a node whose picture failed to load, so one missing decoration does not stop the
    // rest of the level from being placed.
    auto add = [this](Node* node, Vec2 at, int z, const char* what) {
        if (!node) {
            engine::log("CarrotTeach: no %s picture; it is left out", what);
            return;
        }
        node->setPosition(at);
        logicLayer->addChild(node, z);
    };

    const Cell hole = level.hole.front();
    floorShapes[static_cast<std::size_t>(hole.row * kCols + hole.col)]->isHole = true;
    Vec2 holeCentre = tileCentre(hole.row, hole.col);
    holeBlankSprite = engine::Sprite::create(path("picture/edgeBlank.png"));
    if (holeBlankSprite) holeBlankSprite->setOpacity(0);
    add(holeBlankSprite, holeCentre, kCarrotZ, "hole blank");
    add(engine::Sprite::create(picture("picture/g01_p%d_exit.png")), holeCentre + Vec2(w + 50.f, 0.f), kCarrotZ,
        "exit");
    if (auto* holeArrow = arrow()) {
        holeArrow->setRotation(180.f);
        holeArrow->setAnimation(0, "walk", true);
        add(holeArrow, holeCentre + Vec2(w + 50.f, 0.f), kArrowZ, "arrow");
    }
    // Opacity serves as state here: 0 is hidden, 150 is part of a demonstration, 255 means the
    // child's route has reached the hole.
    holeRoadSprite = engine::Sprite::create(picture("picture/g01_p%d_route_3.png"));
    if (holeRoadSprite) holeRoadSprite->setOpacity(0);
    add(holeRoadSprite, holeCentre + Vec2(w - 100.f, 0.f), 0, "route end");

    const Cell start = level.rabbit.front();
    floorShapes[static_cast<std::size_t>(start.row * kCols + start.col)]->isStart = true;
    // With nothing drawn yet the route ends at the start cell; makeRoad and isCandidate measure
    // the next step from lastRow and lastColum.
    lastRow = startRow = start.row;
    lastColum = startColum = start.col;
    Vec2 startCentre = tileCentre(start.row, start.col);
    // Stays invisible on the start cell while the rabbit walks away, giving hand and cross a fixed
    // reference.
    rabbitMarkSprite = engine::Sprite::create(path("picture/blank.png"));
    if (rabbitMarkSprite) rabbitMarkSprite->setOpacity(0);
    add(rabbitMarkSprite, startCentre, 10, "rabbit mark");
    rabbitSpine = engine::SkeletonAnimation::createWithJsonFile(path("spine/m9_g01_p1_ani_npc.json"),
                                                                path("spine/m9_g01_p1_ani_npc.atlas.txt"), 1.f);
    if (rabbitSpine) {
        rabbitSpine->setName("teachRabbit");
        rabbitSpine->addAnimation(2, "walk", true);
        // The rabbit enters from 500 to the left and stops after 1 second, 110 to the left of the
        // start centre.
        add(rabbitSpine, startCentre - Vec2(500.f, 20.f), kRabbitZ, "rabbit");
        rabbitSpine->runAction(MoveTo::create(1.f, startCentre - Vec2(110.f, 20.f)));
    } else {
        engine::log("CarrotTeach: no rabbit skeleton; the run goes on without it");
    }
    add(engine::Sprite::create(picture("picture/g01_p%d_enter.png")), startCentre - Vec2(40.f, 2.f),
        kCarrotZ, "entrance");
    if (auto* startArrow = arrow()) {
        startArrow->setRotation(180.f);
        startArrow->setAnimation(0, "walk", true);
        add(startArrow, startCentre - Vec2(40.f, 10.f), kArrowZ, "arrow");
    }

    std::vector<int> numbers;
    char file[160];
    auto unit = [&](const char* kind, int variants) {
        // The variant is drawn anew for each picture, from 1 to variants. Picture set 2 with kind
        // "tunit", unit set 3 and variant 5 gives picture/g01_p2_tunit_3_5.png.
        unitPick = 1 + static_cast<int>(engine::random::next48() % variants);
        engine::log("randommmm %d", unitPick);
        std::snprintf(file, sizeof file, "picture/g01_p%d_%s_%d_%d.png", pictureSetId, kind, unitSetPick, unitPick);
        return engine::Sprite::create(path(file));
    };
    // Drawn once, before any picture is built, so that carrots and bombs of a level share one unit
    // set.
    if (levelType == 2) unitSetPick = 1 + static_cast<int>(engine::random::next48() % 3);
    for (const Cell& cell : level.carrots) {
        // Records the number before it changes, one entry per carrot in file order. From beginNum
        // 5, three carrots get 5, 6, 7, or 5, 4, 3 in play type 4.
        numbers.push_back(beginNum);
        if (levelType == 2) {
            placeCarrot(unit("tunit", 6), cell, false);
        } else {
            placeCarrot(numberCarrot(beginNum), cell, false);
            beginNum += levelType == 4 ? -1 : 1;
            engine::log("beginNum  %d", beginNum);
        }
    }
    ranLuobo();
    // Bounded by both counts: a poisonNum larger than the number of bomb cells fills every cell
    // and stops.
    for (int k = 0; k < poisonNum && k < static_cast<int>(poisonOrder.size()); ++k) {
        const routetiles::PoisonCell& bomb = level.poison[static_cast<std::size_t>(poisonOrder[static_cast<std::size_t>(k)])];
        if (levelType == 2) {
            placeCarrot(unit("funit", 4), bomb.cell, true);
        } else {
            // Repeats the number of an ordinary carrot: for numbers 5, 6, 7 a bomb named 2 reads
            // index 1 and shows 6.
            int number = numbers[static_cast<std::size_t>(bomb.name - 1)];
            engine::log("realNum    %d", number);
            placeCarrot(numberCarrot(number), bomb.cell, true);
        }
    }
    allFadeIn();
}

void CarrotTeachLayer::placeCarrot(engine::Sprite* carrot, const Cell& cell, bool poison) {
    std::size_t index = static_cast<std::size_t>(cell.row * kCols + cell.col);
    SpriteShape* tile = floorShapes[index];
    // The first carrot on a tile wins. This keeps one item per tile, so that the tile's flag,
    // tileCarrots and carrotVec agree.
    if (tile->hasItem) {
        engine::log("CarrotTeach: a second carrot on tile %d is left out", static_cast<int>(index));
        return;
    }
    if (!carrot) {
        engine::log("CarrotTeach: no carrot picture; a blank carrot stands in on tile %d", static_cast<int>(index));
        carrot = engine::Sprite::create();
    }
    carrot->setPosition(tileCentre(cell.row, cell.col));
    // Starts transparent; allFadeIn brings all carrots in together once the level is placed.
    carrot->setOpacity(0);
    carrot->setName(poison ? "poison" : "carrot");
    logicLayer->addChild(carrot, kCarrotZ);
    // Ordinary carrots are placed before bombs, so low indexes in this list mean ordinary carrots
    // in file order.
    carrotVec.push_back(carrot);
    tileCarrots[index] = carrot;
    tile->hasItem = true;
    if (poison) tile->isPoison = true;
}

// Null when the holder cannot be made; placeCarrot then puts a blank carrot in its place. Without
// the digits the holder is still returned, so the tile keeps its item.
engine::Sprite* CarrotTeachLayer::numberCarrot(int number) {
    engine::Sprite* holder =
        routetiles::numberedItem(path("picture/blank.png"), picture("picture/g01_p%d_num_01.png"), number);
    if (holder && !holder->getChildByName("number"))
        engine::log("CarrotTeach: no digit strip; the carrot shows no number");
    return holder;
}

// --- Route pieces ------------------------------------------------------------------------------

void CarrotTeachLayer::makeRoad(int tile) {
    engine::log("$$i,lastRow,lastColum %d %d %d", tile, lastRow, lastColum);
    // The reverse of the tile numbering: with 9 columns, 13 gives row 13 / 9 = 1 and column 13 % 9
    // = 4.
    Cell to{tile / kCols, tile % kCols};
    routetiles::Step step = routetiles::stepBetween({lastRow, lastColum}, to);
    // Reads the route's old end, so callers move that end only after this call. A tile that is not
    // one step away gets no piece.
    if (step == routetiles::Step::None) return;
    bool vertical = step == routetiles::Step::Down || step == routetiles::Step::Up;
    engine::Scale9Sprite* piece =
        engine::Scale9Sprite::create(picture(vertical ? "picture/g01_p%d_route_1.png" : "picture/g01_p%d_route_2.png"));
    if (!piece) {
        engine::log("CarrotTeach: no route piece picture; a blank piece stands in");
        // A blank piece keeps lineVector in step with the tiles, so that stepping back removes the
        // piece that belongs to the tile.
        piece = engine::Scale9Sprite::create();
        if (!piece) return;
    }
    piece->setPosition(tileCentre(to.row, to.col) +
                       routetiles::routePieceOffset(step, piece->getContentSize(), tileSize()));
    piece->setTag(vertical ? 1 : 2);
    logicLayer->addChild(piece, kRoadZ);
    lineVector.push_back(piece);
}

// Ghosts are kept in teachRoadVec, apart from lineVector, so clearing a demonstration cannot touch
// the child's own route. The offset assumes a step down or to the right, the directions used in
// routeDemo.
void CarrotTeachLayer::ghostPiece(int row, int col, bool vertical) {
    engine::Scale9Sprite* piece =
        engine::Scale9Sprite::create(picture(vertical ? "picture/g01_p%d_route_1.png" : "picture/g01_p%d_route_2.png"));
    if (!piece) {
        engine::log("CarrotTeach: no route piece picture; the ghost piece is left out");
        return;
    }
    piece->setPosition(tileCentre(row, col) +
                       routetiles::routePieceOffset(vertical ? routetiles::Step::Down : routetiles::Step::Right,
                                                    piece->getContentSize(), tileSize()));
    piece->setOpacity(150);
    piece->setName("ghost");
    logicLayer->addChild(piece, kRoadZ);
    teachRoadVec.push_back(piece);
}

void CarrotTeachLayer::lineRemove() {
    routetiles::removeFirstPiece(lineVector);
}

// --- Drawing -----------------------------------------------------------------------------------

void CarrotTeachLayer::setTouchState(bool on) {
    // Lifting the finger has no effect: the route is kept in members, and a new touch can go on
    // from its end.
    routetiles::TouchHandlers handlers{
        [this](const std::vector<engine::Touch*>& t, engine::Event* e) { skyTouchesBegan(t, e); },
        [this](const std::vector<engine::Touch*>& t, engine::Event* e) { skyTouchesMoved(t, e); },
        [](const std::vector<engine::Touch*>&, engine::Event*) {}, [](const std::vector<engine::Touch*>&, engine::Event*) {}};
    routetiles::switchTouches(this, on, handlers, touchListener, touchEnabled);
}

void CarrotTeachLayer::skyTouchesBegan(const std::vector<engine::Touch*>&, engine::Event*) {
    engine::log("TouchTest onTouchesBegin");
}

// Both edges count: a point on the border of two tiles hits both (the lower index is tested first).
bool CarrotTeachLayer::isCandidate(int index, Vec2 p) const {
    const SpriteShape* tile = floorShapes[static_cast<std::size_t>(index)];
    if (!tile || !routetiles::onTile(tile->getPosition(), halfTileSize, p)) return false;
    // Only a single step from the route's end counts, so a fast swipe that jumps over a tile adds
    // nothing.
    if (routetiles::stepBetween({lastRow, lastColum}, {index / kCols, index % kCols}) == routetiles::Step::None)
        return false;
    // Clearing isCanBack closes one tile, as the retrace script does with (0, 4), while isAble
    // locks the whole board during scripts.
    return tile->isCanBack && isAble && (tile->hasItem || tile->isHole || tile->isStart);
}

void CarrotTeachLayer::skyTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
    engine::log("TouchTest onTouchesMoved");
    engine::log("%d *****   %d", lastRow, lastColum);
    if (!logicLayer || !levelReady) return;
    for (engine::Touch* touch : touches) {
        Vec2 p = logicLayer->convertToNodeSpace(touch->getLocation());
        // drawAt moves the route's end, so later indexes in the same pass are tested against the
        // new end, and one touch point on a border can act on two tiles.
        for (int index = 0; index < kRows * kCols; ++index) {
            if (!isCandidate(index, p)) continue;
            drawAt(index);
        }
    }
}

// Handles a tile isCandidate has accepted: a new carrot or the hole extends the route, the last
// but one tile takes back one step, and anything else leaves the route as it is. Reaching the hole
// starts the run.
void CarrotTeachLayer::drawAt(int index) {
    SpriteShape* tile = floorShapes[static_cast<std::size_t>(index)];
    engine::log("**(*(*(*( %d", index);
    if (!routeAtHole) {
        if (!tile->isOnRoute && (tile->hasItem || tile->isHole)) {
            tile->isOnRoute = true;
            skipVec.push_back(tile);
            // Called before lastRow and lastColum change, because the piece is laid from the old
            // end to this tile.
            makeRoad(index);
            lastRow = index / kCols;
            lastColum = index % kCols;
            if (tile->hasItem) {
                // Bombs count as well, since they also set hasItem.
                ++routeCarrotCount;
                if (engine::Sprite* carrot = tileCarrots[static_cast<std::size_t>(index)]) skipCarrot.push_back(carrot);
            }
        } else if (skipVec.size() >= 2 && skipVec[skipVec.size() - 2] == tile) {
            // Stepping back: with A, B, C on the route, touching B releases C, removes its piece
            // and makes B the end again. C is popped last because its hasItem flag is still needed
            // for the count.
            skipVec.back()->isOnRoute = false;
            routetiles::removeLastPiece(lineVector);
            lastRow = index / kCols;
            lastColum = index % kCols;
            if (skipVec.back()->hasItem) {
                --routeCarrotCount;
                if (!skipCarrot.empty()) skipCarrot.pop_back();
            }
            skipVec.pop_back();
        } else {
            engine::log("TouchTest onTouchesBegin");
        }
        logicalNoCut();
        engine::log("selectNum %ld", selectNum);
        // The two sounds alternate with the number of carrots on the route: the first carrot plays
        // move2, the second move1.
        playSound(path(skipCarrot.size() % 2 == 0 ? "audio/move1.mp3" : "audio/move2.mp3"));
        engine::log("dianzhongle");
    }
    // The run starts once per route: a later candidate at the hole changes nothing.
    if (tile->isHole && !routeAtHole) {
        engine::log("成功进洞与否");
        if (holeRoadSprite) holeRoadSprite->setOpacity(255);
        routeAtHole = true;
        if (!skipVec.empty()) {
            // The route must not change while the run consumes it.
            setTouchState(false);
            // Only the hole's tile leaves the list; its piece stays in lineVector. The rabbit thus
            // walks the carrot tiles first, and hitAndRun deals with the hole once the list is
            // empty.
            if (skipVec.back() == tile) skipVec.pop_back();
            selectNum = static_cast<long>(skipVec.size());
        }
        runToTheHole();
        engine::log("&&&&&&&&&&%zd", skipVec.size());
        engine::log("lineVector.size()  %zd", lineVector.size());
    }
    for (engine::Scale9Sprite* ghost : teachRoadVec) ghost->removeFromParent();
    teachRoadVec.clear();
    // Hides the road end only if a demonstration showed it; at 255 it belongs to the finished
    // route and stays.
    if (holeRoadSprite && holeRoadSprite->getOpacity() == 150) holeRoadSprite->setOpacity(0);
    afterDrawingStep(index);
}

// Default reaction to a drawing step; CarrotTeach1Layer overrides it to add hints.
void CarrotTeachLayer::afterDrawingStep(int) {
    stopDemonstration();
}

// Ends the hand loop in two ways: the flag makes a later handMove return at once, and
// stopAllActions drops the steps queued on this layer, a pending passEnd or second voice included.
// Steps meant to survive have to be queued afterwards or run on another node.
void CarrotTeachLayer::stopDemonstration() {
    if (!teachHand) return;
    teachHand->setOpacity(0);
    handLoopEnabled = false;
    stopAllActions();
}

void CarrotTeachLayer::logicalNoCut() {
    routetiles::closeRouteTail(skipVec, skipVec2);
}

routetiles::RouteState<SpriteShape> CarrotTeachLayer::routeState() {
    return {skipVec, lineVector, skipCarrot};
}

// --- The run and the outcome -------------------------------------------------------------------

void CarrotTeachLayer::runToTheHole() {
    // Called again after each walked tile, so isBoom is what breaks the chain once a bomb has been
    // met.
    if (isBoom) return;
    // Only the first call looks at the front tile itself; bombs further along are found by
    // isPoisonFloorAndRunaction during the walk.
    if (!runStarted && !skipVec.empty() && skipVec.front()->isPoison) {
        isBoom = true;
        runAfter(0.5f);
        screenChange();
    } else {
        hitAndRun();
    }
    runStarted = true;
}

void CarrotTeachLayer::hitAndRun() {
    engine::log("all 进洞逻辑执行");
    if (!skipVec.empty()) {
        engine::log("兔子移、地板变");
        Vec2 target = skipVec.front()->getPosition();
        // Without a rabbit the steps still take their time, on the board.
        routetiles::walkTo(rabbitSpine, logicLayer, target, 0.3f, [this] { runToTheHole(); });
        engine::log("skipPos.x %f  skipPos.y %f", static_cast<double>(target.x), static_cast<double>(target.y));
        // Looks for a bomb while the current tile is still at the front of the list, so it must
        // precede leaveFirstTile.
        isPoisonFloorAndRunaction();
        routetiles::leaveFirstTile(routeState(), carrotVec);
    } else {
        const Cell hole = level.hole.front();
        // Number of ordinary carrots in the level. With a total of 11 and 3 bomb cells, 8 carrots
        // on the route are enough.
        int needed = carrotTotal - static_cast<int>(level.poison.size());
        routetiles::judgeAtHole(
            holeRoadSprite, carrotVec, rabbitSpine, tileCentre(hole.row, hole.col),
            routeCarrotCount >= needed, [this] { disappearAnimaltion(); }, [this] { screenChange(); },
            [this] {
                boomAction();
                screenChange();
            });
        // drawAt removed the hole's tile from skipVec but not its piece, so one piece is still to
        // be taken away here.
        lineRemove();
    }
    engine::log("skipVec.size %zd ", skipVec.size());
}

void CarrotTeachLayer::runAfter(float delay) {
    // Runs on the rabbit or the board, not on this layer: drawAt calls afterDrawingStep right
    // after starting the run, and its stopAllActions would cancel the explosion.
    Node* host = rabbitSpine ? static_cast<Node*>(rabbitSpine) : static_cast<Node*>(logicLayer);
    host->runAction(Sequence::create(DelayTime::create(delay), call([this] { boomAction(); })));
}

void CarrotTeachLayer::isPoisonFloorAndRunaction() {
    // The 0.5 second delay is longer than the 0.3 second step, so the rabbit has finished its step
    // before the explosion. isBoom makes the walk's callback return without a further step.
    if (routetiles::bombAhead(skipVec)) {
        isBoom = true;
        runAfter(0.5f);
        screenChange();
    }
}

void CarrotTeachLayer::boomAction() {
    // On the missed-carrot path no route tile is left: the hole's tile turns red instead.
    SpriteShape* red = nullptr;
    if (!skipVec.empty()) {
        // For a bomb the front of the list is the bomb's own tile: on the first tile nothing has
        // been removed yet, and later the tile before it has been left.
        red = skipVec.front();
    } else if (!level.hole.empty()) {
        red = tileAt(level.hole.front().row, level.hole.front().col);
    }
    if (red) {
        red->setTexture(picture("picture/g01_p%d_redblock.png"));
        red->setName("redTile");
    }
    routetiles::showBroken(rabbitSpine);
    playVoice(path("audio/g01_voice_1.mp3"));
}

void CarrotTeachLayer::disappearAnimaltion() {
    if (rabbitSpine) rabbitSpine->setAnimation(0, "end", false);
}

void CarrotTeachLayer::screenChange() {
    // Several outcomes lead here; the flag lets a single closing sequence run.
    if (closing) return;
    closing = true;
    // Started on contentLayer, so the stopAllActions that follows the last drawing step does not
    // cancel it. The overlay ends 2 + 3 = 5 seconds later.
    contentLayer->runAction(Sequence::create(call([this] { allFadeOut(); }), DelayTime::create(2.f),
                                             call([this] { playVoice("UtilitiesMusic/voice_gai_teach.mp3"); }),
                                             DelayTime::create(3.f), call([this] { stepToNextStage(); })));
}

void CarrotTeachLayer::allFadeOut() {
    for (engine::Sprite* carrot : carrotVec) routetiles::fadeOutLate(carrot);
    if (!lineVector.empty()) {
        for (engine::Scale9Sprite* piece : lineVector) routetiles::fadeOutLate(piece);
        routetiles::fadeOutLate(holeRoadSprite);
    }
    routetiles::fadeOutLate(rabbitSpine);
    routetiles::fadeOutLate(holeBlankSprite);
}

// --- Teaching hand -----------------------------------------------------------------------------

void CarrotTeachLayer::addHand() {
    // One hand serves the whole tutorial; between passes it is hidden by opacity, not removed. If
    // it cannot be made, teachHand stays null and each use has to test for it.
    if (teachHand) return;
    teachHand = engine::SkeletonAnimation::createWithJsonFile("UtilitiesSpine/teaching_hand.json",
                                                              "UtilitiesSpine/teaching_hand.atlas.txt", 1.f);
    if (!teachHand) {
        engine::log("CarrotTeach: no teaching hand skeleton; the passes run without a hand");
        return;
    }
    teachHand->setName("teachHand");
    Vec2 r = rabbitMark();
    engine::Size t = tileSize();
    teachHand->setPosition(r.x + t.width, r.y - t.height - 80.f);
    logicLayer->addChild(teachHand, 55);
}

// Plays one pass and queues the next, checking the flag at every start. With duration 2 and
// repeatDelay 5 the pass ends after 2.5 seconds and the next begins at 5; a shorter repeatDelay
// than the pass would let passEnd clear ghosts of the new one.
void CarrotTeachLayer::handMove(int kind, int duration, Vec2 from, Vec2 to) {
    if (!handLoopEnabled) return;
    if (teachHand) teachHand->setOpacity(255);
    runAction(Sequence::create(call([this, kind, duration, from, to] {
                                   routeDemo(kind, static_cast<float>(duration), from, to);
                               }),
                               DelayTime::create(static_cast<float>(static_cast<double>(duration) + 0.5)),
                               call([this] { passEnd(); })));
    runAction(Sequence::create(DelayTime::create(repeatDelay),
                               call([this, kind, duration, from, to] { handMove(kind, duration, from, to); })));
}

// Kind 1 shows row 1, kind 2 the step down, kind 3 row 2 up to the hole, and any other kind the
// whole route.
void CarrotTeachLayer::routeDemo(int kind, float duration, Vec2 from, Vec2 to) {
    if (teachHand) {
        teachHand->setPosition(from);
        // This path has fixed times, 2 + 0.3 + 1.5 = 3.8 seconds, and ignores duration and to; the
        // duration given to handMove then only sets when passEnd comes.
        if (kind == 4)
            teachHand->runAction(Sequence::create(MoveTo::create(2.f, handPoint(4, 1, 20, 60)),
                                                  MoveTo::create(0.3f, handPoint(4, 2, 20, 60)),
                                                  MoveTo::create(1.5f, handPoint(7, 2, 20, 60))));
        else
            teachHand->runAction(MoveTo::create(duration, to));
    }
    struct Ghost {
        float at;
        int row, col;
        bool vertical;
    };
    // Times count in seconds from the start of the pass and must not decrease, because the loop
    // below turns them into waits between neighbours.
    static const std::vector<Ghost> row1 = {{0.f, 1, 1, false}, {0.5f, 1, 2, false}, {1.f, 1, 3, false}, {1.5f, 1, 4, false}};
    static const std::vector<Ghost> down = {{0.5f, 2, 4, true}};
    static const std::vector<Ghost> row2 = {{0.f, 2, 5, false}, {0.5f, 2, 6, false}, {1.f, 2, 7, false}};
    static const std::vector<Ghost> whole = {{0.f, 1, 1, false}, {0.5f, 1, 2, false}, {1.f, 1, 3, false},
                                             {1.5f, 1, 4, false}, {2.f, 2, 4, true},   {2.5f, 2, 5, false},
                                             {3.f, 2, 6, false},  {3.5f, 2, 7, false}};
    const std::vector<Ghost>* ghosts = kind == 1 ? &row1 : kind == 2 ? &down : kind == 3 ? &row2 : &whole;
    bool showsHoleEnd = kind == 3 || kind == 4;
    engine::Vector<engine::FiniteTimeAction*> steps;
    float clock = 0.f;
    for (std::size_t i = 0; i < ghosts->size(); ++i) {
        const Ghost g = (*ghosts)[i];
        // Waits only for the difference: 0, 0.5 and 1 become no wait, 0.5 and 0.5, while the
        // single entry of down starts with a wait of 0.5.
        if (g.at > clock) steps.pushBack(DelayTime::create(g.at - clock));
        clock = g.at;
        bool last = i + 1 == ghosts->size();
        steps.pushBack(call([this, g, last, showsHoleEnd, kind] {
            ghostPiece(g.row, g.col, g.vertical);
            if (g.row == 1 && g.col == 4 && kind != 2) engine::log("ssr %d  %d", lastRow, lastColum);
            if (last && showsHoleEnd && holeRoadSprite) holeRoadSprite->setOpacity(150);
        }));
    }
    runAction(Sequence::create(steps));
}

// Counts in tiles to the right of and below the start mark; a positive dy moves further down. With
// the mark at (100, 400) and tiles of 80 x 80, (4, 1, 20, 60) gives (100 + 320 + 20, 400 - 80 -
// 60) = (440, 260).
Vec2 CarrotTeachLayer::handPoint(float columns, float rows, float dx, float dy) const {
    Vec2 r = rabbitMark();
    engine::Size t = tileSize();
    return Vec2(r.x + columns * t.width + dx, r.y - rows * t.height - dy);
}

void CarrotTeachLayer::makeWrongSprite(Vec2 at, float scale, int z) {
    wrongSprite = engine::Sprite::create(picture("picture/g01_p%d_ui_wrong.png"));
    if (!wrongSprite) {
        engine::log("CarrotTeach: no cross picture; the cross is left out");
        return;
    }
    wrongSprite->setName("wrongSprite");
    wrongSprite->setPosition(at);
    wrongSprite->setScale(scale);
    // Created hidden, so a script can show and hide the cross by opacity alone.
    wrongSprite->setOpacity(0);
    logicLayer->addChild(wrongSprite, z);
}

void CarrotTeachLayer::voicePair(const char* first, const char* second, float gap) {
    std::string a = path(first);
    if (!second || !*second) {
        playVoice(a);
        return;
    }
    std::string b = path(second);
    // The gap counts from the start of the first voice, not from its end. The sequence belongs to
    // this layer, so stopDemonstration also cancels a second voice that is still waiting.
    runAction(Sequence::create(call([this, a] { playVoice(a); }), DelayTime::create(gap),
                               call([this, b] { playVoice(b); })));
}

void CarrotTeachLayer::hideScriptPiece(std::size_t index) {
    // Hidden, not freed: the list keeps the piece until the script empties it.
    if (index < lineVector.size()) lineVector[index]->setVisible(false);
}

// Lays a route that turns off to tile 4, takes it back piece by piece, then starts the looping
// demonstration of the whole route. The pieces are made with makeRoad, but skipVec is not touched,
// so nothing counts as drawn by the child.
void CarrotTeachLayer::runRetraceScript(const RetraceScript& script) {
    locateTarget();
    addHand();
    if (teachHand) {
        teachHand->stopAllActions();
        teachHand->setOpacity(0);
    }
    Vec2 r = rabbitMark();
    engine::Size t = tileSize();
    makeWrongSprite(Vec2(r.x + 4 * t.width + 100.f, r.y - 60.f), 0.5f, 0);
    // The piece is laid from the old end to the tile; moving the end first would lose the
    // direction of the step.
    auto lay = [this](int tile) {
        return call([this, tile] {
            makeRoad(tile);
            setRouteEnd(tile / kCols, tile % kCols);
        });
    };
    auto hide = [this](std::size_t index) { return call([this, index] { hideScriptPiece(index); }); };
    // Pieces appear at 8, 8.5, 9 and 9.5 seconds, the turn to tile 4 at 16.5; the hand takes them
    // back from 23.5 to 27.5 and the third voice follows at 28.5. With lastWait 2 the loop starts
    // at 28.5 + 2 + 0.5 = 31 seconds.
    runAction(Sequence::create(
        call([this] { setUnable(); }), DelayTime::create(8.f), lay(10), DelayTime::create(0.5f), lay(11),
        DelayTime::create(0.5f), lay(12), DelayTime::create(0.5f), lay(13),
        call([this, script] { voicePair(script.firstA, script.firstB, 5.f); }), DelayTime::create(7.f), lay(4),
        DelayTime::create(1.f), call([this, script] { voicePair(script.secondA, script.secondB, 5.f); }),
        DelayTime::create(6.f), call([this] {
            // Index 4 is the fifth piece laid, the one to tile 4; indexes 0 to 3 belong to tiles
            // 10 to 13.
            hideScriptPiece(4);
            if (!teachHand) return;
            teachHand->setOpacity(255);
            teachHand->setLocalZOrder(10000);
            Vec2 a = tileCentre(1, 4), b = tileCentre(2, 4), c = tileCentre(2, 0);
            teachHand->setPosition(a);
            teachHand->runAction(Sequence::create(MoveTo::create(1.f, Vec2(b.x, b.y - 60.f)),
                                                  MoveTo::create(3.f, Vec2(c.x, c.y - 60.f))));
        }),
        DelayTime::create(1.f), hide(3), DelayTime::create(1.f), hide(2), DelayTime::create(1.f), hide(1),
        DelayTime::create(1.f), call([this] {
            hideScriptPiece(0);
            // The child has to begin with an empty lineVector to match the empty skipVec, and with
            // the route's end back on the start cell, or the first carrot would not be one step
            // away.
            for (engine::Scale9Sprite* piece : lineVector) piece->removeFromParent();
            lineVector.clear();
            if (teachHand) teachHand->setOpacity(0);
            setRouteEnd(startRow, startColum);
        }),
        DelayTime::create(1.f), call([this, script] { playVoice(path(script.third)); }),
        DelayTime::create(script.lastWait), call([this] {
            runAction(Sequence::create(DelayTime::create(0.5f), call([this] {
                                           if (teachHand) teachHand->setOpacity(255);
                                           // Kind 4 follows its own path, so the end point is not
                                           // used. Drawing stays locked until passEnd, 5 + 0.5
                                           // seconds after this pass starts.
                                           handMove(4, 5, handPoint(1, 1, 0, 80), handPoint(4, 1, 0, 80));
                                           // Closes the tile of the wrong turn: isCandidate now
                                           // refuses it.
                                           if (SpriteShape* closed = tileAt(0, 4)) closed->isCanBack = false;
                                       })));
        })));
}

// Clears what the pass has shown and unlocks drawing, so after a script the child can draw once
// the first pass is complete.
void CarrotTeachLayer::passEnd() {
    if (teachHand) teachHand->setOpacity(0);
    if (holeRoadSprite) holeRoadSprite->setOpacity(0);
    for (engine::Scale9Sprite* ghost : teachRoadVec) ghost->removeFromParent();
    teachRoadVec.clear();
    setAble();
}

// --- Helpers -----------------------------------------------------------------------------------

std::string CarrotTeachLayer::path(const std::string& relative) const {
    return routetiles::assetPath("Carrot", relative);
}

std::string CarrotTeachLayer::picture(const char* format) const {
    // Fills the %d with the picture set: for set 2, g01_p%d_bg.png becomes g01_p2_bg.png.
    return routetiles::assetPicture("Carrot", format, pictureSetId);
}

void CarrotTeachLayer::playVoice(const std::string& file) {
    // The name is handed on unchanged, so callers resolve the game's own files with path() first;
    // the UtilitiesMusic clip is passed as it is.
    routetiles::playVoice(file);
}

void CarrotTeachLayer::playSound(const std::string& file) {
    routetiles::playSound(file);
}
