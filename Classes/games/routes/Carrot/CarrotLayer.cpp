/*
 * Plays a route game of three stages: the player drags a path over a 5 by 9 board from the
 * rabbit's tile to the hole, and the rabbit then walks it. loadPlistData and creatFloor must
 * succeed before locateTarget places the rabbit, hole and items. The touch handlers began and
 * moved build skipVec (tiles), lineVector (drawn pieces) and skipCarrot (items). Once the hole
 * joins the route, runToTheHole and hitAndRun take turns walking it tile by tile until a bomb or
 * the hole decides the stage, and screenChange leads to the next stage or the end.
 */
#include "games/routes/Carrot/CarrotLayer.h"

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
#include "games/routes/Carrot/CarrotData.h"
#include "games/routes/Carrot/CarrotTeach.h"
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
using routetiles::playSound;
using routetiles::playVoice;

namespace {
constexpr const char* kTeachKey = "G01_teach";
constexpr int kItemZ = 5;
// On the board, road pieces lie under the items, the items under the arrows and the arrows under
// the rabbit. kEnterZ is used on the logic layer, not on the board.
constexpr int kRoadZ = 2;
constexpr int kArrowZ = 55;
constexpr int kRabbitZ = 100;
constexpr int kEnterZ = 1300;
constexpr float kOverlayLift = 1000.f;
// The items' digit strip: ten cells of 70 x 118 from '0'.
const engine::Size kDigitStrip(700.f, 118.f);
}  // namespace

CarrotLayer::~CarrotLayer() = default;

bool CarrotLayer::init() {
    return initRound(path("audio/BGM6.mp3"));
}

void CarrotLayer::update(float) {
    keepRoundClock();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // A stored value other than 0 is a one-time signal that the tutorial is over. It is cleared at
    // once, so the story voice starts once for each signal and not on every update. A missing key
    // reads as 1, which is why loadInfoStartGame stores 0.
    if (store->getIntegerForKey(kTeachKey, 1) != 0) {
        store->setIntegerForKey(kTeachKey, 0);
        AudioGlobal::getInstance()->stopAllEffects();
        tutorialOverlay = nullptr;
        storyVoice();
    }
}

void CarrotLayer::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    playType = routetiles::stageInt(stageData, "GTpIdx");
    questIndex = routetiles::stageInt(stageData, "GQuestIdx");
    score = 0;
    pictureSet = routetiles::stageInt(stageData, "RId");
    teachRequested = routetiles::stageInt(stageData, "Teach") != 0;
    engine::log("%d", playType);

    routetiles::addBackground(this, picture("picture/g01_p%d_bg.png"), visibleSize);
    logicLayer = routetiles::addLogicLayer(this, visibleSize);

    // A quest outside 1..3 gives size 0 and leaves the bank undrawn; loadPlistData then ends the
    // round with the fault.
    int bankSize = carrot::bankSizeFor(questIndex);
    if (bankSize > 0)
        ranTiKu(bankSize);
    else
        engine::log("题库错误");
    engine::UserDefault::getInstance()->setIntegerForKey(kTeachKey, 0);

    // On failure the round has already been ended inside the call. Returning here also leaves
    // touches off, since they are switched on by the sequence at the end of this method.
    if (!loadPlistData(1)) return;
    creatUI();
    creatLogicLayer();
    if (!creatFloor()) return;

    // The overlay is chosen by play type and bomb count, so this has to come after loadPlistData
    // has set poisonNum.
    if (teachRequested) {
        engine::Layer* overlay = createCarrotTeach(carrotTeachFor(playType, poisonNum), pictureSet);
        if (overlay) {
            tutorialOverlay = overlay;
            addChild(overlay, 0);
            // The overlay is a child of this layer, so the lift moves it together with the board.
            setPositionY(kOverlayLift);
        } else {
            // No overlay for this play type: the round starts as without one.
            engine::log("CarrotLayer: no tutorial overlay for play type %d; the round starts without one", playType);
            // Cleared so that the check 2.5 s into the opening plays the story voice, as no
            // overlay will signal its end.
            teachRequested = false;
        }
    }

    // The opening runs on fixed times: the entering figure at 0 s, the story voice at 2.5 s unless
    // a tutorial is shown, then the items and touches at 4 s. Touches come last because the
    // handlers read the start, hole and item marks that creatNextUI sets.
    runAction(Sequence::create(CallFunc::create([this] {
                                   beginAction();
                                   runAction(Sequence::create(DelayTime::create(2.5f), CallFunc::create([this] {
                                                                  if (!teachRequested) storyVoice();
                                                              })));
                               }),
                               DelayTime::create(4.f), CallFunc::create([this] {
                                   creatNextUI();
                                   setTouchState(true);
                               })));
}

// --- Building a stage -------------------------------------------------------------------------

void CarrotLayer::ranTiKu(int n) {
    // Drawn once for the whole round. Each stage reads its own entry, so the bank must outlive the
    // stage change.
    levelBank = routetiles::drawLevelBank(3, n, [this] { return nextRandom(); });
    for (int number : levelBank) engine::log("题库 %d", number);
}

// The argument is not used: stageIndex picks the level, so it must be set before the call.
bool CarrotLayer::loadPlistData(int) {
    engine::log("stageNum  %d", stageIndex);
    const std::string& month = Global::getInstance()->getCurMonthStr();
    // levelFile would also refuse such a quest, but by an empty name; testing it first lets the
    // fault name the real cause.
    if (questIndex < 1 || questIndex > 3) {
        endRoundForFault("GQuestIdx " + std::to_string(questIndex) + " is outside 1..3");
        return false;
    }
    levelPath = carrot::levelFile(month, playType, questIndex, stageIndex, levelBank);
    if (levelPath.empty()) {
        endRoundForFault("play type " + std::to_string(playType) + " names no level file");
        return false;
    }
    engine::log("carrotPosStr %s", levelPath.c_str());
    engine::ValueMap file = engine::FileUtils::getInstance()->getValueMapFromFile(levelPath);
    if (file.empty()) {
        endRoundForFault("the level file " + levelPath + " is missing or empty");
        return false;
    }
    level = routetiles::parseLevel(file);
    // locateTarget takes the front of the hole and rabbit lists and indexes the board by the
    // level's cells without checks of its own, so it must run on a level that passed here.
    std::string why = routetiles::checkLevel(level, carrot::rulesFor(playType));
    if (!why.empty()) {
        endRoundForFault("the level " + levelPath + " cannot be played: " + why);
        return false;
    }
    // Counts good items and poison cells together; hitAndRun subtracts the poison cells again.
    // With 6 carrots and 2 poison cells this is 8, and 6 are needed to win.
    itemTotal = static_cast<int>(level.carrots.size() + level.poison.size());
    poisonNum = level.poisonNum;
    beginNum = level.beginNum;
    return true;
}

void CarrotLayer::creatUI() {
    starBar = routetiles::addStarBar(logicLayer, visibleSize);
}

void CarrotLayer::creatLogicLayer() {
    boardSprite = engine::Sprite::create(path("picture/logicalBlank.png"));
    // An empty sprite stands in for a missing picture, because the tiles, items and rabbit all
    // hang on the board.
    if (!boardSprite) boardSprite = engine::Sprite::create();
    routetiles::setUpBoard(boardSprite, "routeBoard", logicLayer);
}

bool CarrotLayer::creatFloor() {
    // Every tile is one the route may cross, and the board is laid by their sizes.
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            std::string file = path(routetiles::brickPicture(row, col, kCols, pictureSet));
            if (!boardPictureHolds(file)) {
                // The tiles made so far have no parent yet, as layTiles runs after both loops, so
                // the grid must not keep pointers to them.
                for (auto& line : floorTiles) line.fill(nullptr);
                return false;
            }
            SpriteShape* tile = SpriteShape::create(file);
            if (!tile) {
                for (auto& line : floorTiles) line.fill(nullptr);
                endRoundForFault("the tile picture " + file + " makes no tile");
                return false;
            }
            tile->resetForBoard();
            floorTiles[row][col] = tile;
        }
    }
    // The callback stores the half size before tileCentre reads it. The size of the last tile laid
    // stays in tileHalfSize and later serves touches and item places, so the tiles are expected to
    // share one size.
    routetiles::layTiles(floorTiles, boardSprite, [this](int row, int col, const SpriteShape& tile) {
        tileHalfSize = engine::Size(tile.getContentSize().width / 2, tile.getContentSize().height / 2);
        return tileCentre(row, col);
    });
    return true;
}

Vec2 CarrotLayer::tileCentre(int row, int col) const {
    return routetiles::tileCentre(boardSprite ? boardSprite->getContentSize() : engine::Size(), tileHalfSize, row, col);
}

void CarrotLayer::creatNextUI() {
    locateTarget();
}

void CarrotLayer::locateTarget() {
    const std::string month = Global::getInstance()->getCurMonthStr();
    engine::Size board = boardSprite->getContentSize();
    float w = tileHalfSize.width * 2, h = tileHalfSize.height * 2;
    // The rabbit walks the route; without it no walk can end.
    rabbitSpine = needWalker(path("spine/m9_g01_p1_ani_npc"), {"walk", "broken1", "broken2", "end"});
    if (!rabbitSpine) return;
    auto arrow = [this] {
        return engine::SkeletonAnimation::createWithJsonFile(path("spine/m9_g01_p1_ani_arrow.json"),
                                                             path("spine/m9_g01_p1_ani_arrow.atlas.txt"), 1.f);
    };

    const Cell hole = level.hole.front();
    // The hole holds no item, so this mark is what lets moved accept the tile as the end of a
    // route.
    floorTiles[hole.row][hole.col]->isHole = true;
    float holeY = tileCentre(hole.row, hole.col).y;
    exitSprite = engine::Sprite::create(picture("picture/g01_p%d_exit.png"));
    if (exitSprite) {
        exitSprite->setName("exit");
        // Column 2 is the reference: a hole there stands 150 left of the board's middle, and each
        // column further right adds one tile width, so column 8 is at the middle - 150 + 6 * w.
        exitSprite->setPosition(board.width / 2 - 150.f + static_cast<float>(hole.col - 2) * w, holeY);
        boardSprite->addChild(exitSprite, kItemZ);
    }
    exitArrow = arrow();
    if (exitArrow) {
        exitArrow->setName("exitArrow");
        exitArrow->setPosition(board.width / 2 - 150.f + static_cast<float>(hole.col - 2) * w, holeY);
        exitArrow->setRotation(180.f);
        exitArrow->setAnimation(0, "walk", true);
        boardSprite->addChild(exitArrow, kArrowZ);
    }
    holeRoad = engine::Sprite::create(picture("picture/g01_p%d_route_3.png"));
    if (holeRoad) {
        holeRoad->setPosition(board.width / 2 - 300.f + static_cast<float>(hole.col - 2) * w, holeY);
        // Hidden until the route reaches the hole, when moved sets it to full opacity.
        holeRoad->setOpacity(0);
        boardSprite->addChild(holeRoad, 0);
    }

    const Cell start = level.rabbit.front();
    SpriteShape* startTile = floorTiles[start.row][start.col];
    startTile->isStart = true;
    // boomAction marks this tile when no tile of the route is left, so it needs a value before the
    // first step.
    standingTile = startTile;
    // curRow and curCol follow the end of the route while startRow and startCol stay for the
    // stage. With no route drawn they are equal, so the first step must touch the rabbit's tile.
    curRow = startRow = start.row;
    curCol = startCol = start.col;
    // Rows count downwards from the top: row 2 is the middle of the board and row 0 lies two tile
    // heights above it.
    float rowY = board.height / 2 + static_cast<float>(2 - start.row) * h;
    if (rabbitSpine) {
        rabbitSpine->setName("rabbit");
        rabbitSpine->setPosition(board.width / 2 - 700.f + static_cast<float>(start.col - 3) * w, rowY);
        rabbitSpine->setOpacity(255);
        rabbitSpine->addAnimation(2, "walk", true);
        boardSprite->addChild(rabbitSpine, kRabbitZ);
        // The rabbit walks in from the left, from 700 to 310 left of the middle for a start in
        // column 3, which is 390 units in 1 s.
        rabbitSpine->runAction(
            MoveTo::create(1.f, Vec2(board.width / 2 - 310.f + static_cast<float>(start.col - 3) * w, rowY)));
    }
    float enterX = board.width / 2 - 240.f + static_cast<float>(start.col - 3) * w;
    entranceSprite = engine::Sprite::create(picture("picture/g01_p%d_enter.png"));
    if (entranceSprite) {
        entranceSprite->setName("entrance");
        entranceSprite->setPosition(enterX, rowY + 18.f);
        boardSprite->addChild(entranceSprite, kItemZ);
    }
    entranceArrow = arrow();
    if (entranceArrow) {
        entranceArrow->setName("entranceArrow");
        entranceArrow->setPosition(enterX, rowY + 10.f);
        entranceArrow->setRotation(180.f);
        entranceArrow->setAnimation(0, "walk", true);
        boardSprite->addChild(entranceArrow, kArrowZ);
    }

    // Each placing stops at an item whose picture cannot serve (the round has ended).
    auto bombCells = [this](auto&& place) {
        ranLuobo();
        // The first poisonNum entries of the shuffled order get a bomb. With 5 poison cells and
        // poisonNum 2, two cells drawn at random hold bombs; the other three stay without an item,
        // so the route cannot cross them.
        for (int k = 0; k < poisonNum && k < static_cast<int>(poisonOrder.size()); ++k)
            if (!place(level.poison[static_cast<std::size_t>(poisonOrder[static_cast<std::size_t>(k)])], k))
                return false;
        return true;
    };
    // Entry i keeps the number shown by carrot i + 1, and bombs look their number up here, so the
    // carrots must be placed before the bombs.
    numberAt.clear();
    if (playType == 1 || playType == 4) {
        for (const Cell& cell : level.carrots) {
            numberAt.push_back(beginNum);
            if (!placeItem(numberItem(beginNum), cell, false)) return;
            // Play type 1 counts up and play type 4 counts down: from 5 the carrots show 5, 6, 7
            // or 5, 4, 3.
            beginNum += playType == 1 ? 1 : -1;
            engine::log("beginNum  %d", beginNum);
        }
        bool placed = bombCells([this](const routetiles::PoisonCell& bomb, int) {
            engine::log("毒萝卜放置的次数");
            engine::log("放置代码   %d", bomb.name);
            // A bomb's name is the 1-based place of a carrot whose number it repeats. With carrots
            // 5, 6, 7, a bomb named 2 reads entry 1 and also shows 6.
            int number = numberAt[static_cast<std::size_t>(bomb.name - 1)];
            engine::log("realNum    %d", number);
            return placeItem(numberItem(number), bomb.cell, true);
        });
        if (!placed) return;
    } else if (playType == 2) {
        // Drawn once before the items, so the good pictures and the bombs of a stage share one
        // category and differ by variant.
        unitCategory = carrot::unitCategory(month, pictureSet, stageIndex, [this] { return nextRandom(); });
        char file[256];
        for (const Cell& cell : level.carrots) {
            unitVariant = static_cast<int>(nextRandom() % 6) + 1;
            engine::log("randommmm %d", unitVariant);
            std::snprintf(file, sizeof file, "%s/Carrot/picture/g01_p%d_tunit_%d_%d.png", month.c_str(), pictureSet,
                          unitCategory, unitVariant);
            numberAt.push_back(beginNum);
            if (!placeItem(itemPicture(file), cell, false)) return;
        }
        bool placed = bombCells([&](const routetiles::PoisonCell& bomb, int k) {
            // Bomb pictures have variants 1 to 4, while the good ones above have 1 to 6.
            unitVariant = static_cast<int>(nextRandom() % 4) + 1;
            engine::log("bugggggg  %lu %d %d", static_cast<unsigned long>(level.poison.size()),
                        poisonOrder[static_cast<std::size_t>(k)], k);
            engine::log("realNum    %d", bomb.name);
            engine::log(" 测试  %d %d", bomb.cell.row, bomb.cell.col);
            std::snprintf(file, sizeof file, "%s/Carrot/picture/g01_p%d_funit_%d_%d.png", month.c_str(), pictureSet,
                          unitCategory, unitVariant);
            return placeItem(itemPicture(file), bomb.cell, true);
        });
        if (!placed) return;
    } else if (playType == 3) {
        char file[64];
        // Play type 3 has no bombs, in line with rulesFor, so this branch places the carrots
        // alone.
        for (const Cell& cell : level.carrots) {
            unitVariant = static_cast<int>(nextRandom() % 6) + 1;
            engine::log("randommmm %d", unitVariant);
            std::snprintf(file, sizeof file, "picture/g01_p%d_item_3_%d.png", pictureSet, unitVariant);
            numberAt.push_back(beginNum);
            if (!placeItem(itemPicture(path(file)), cell, false)) return;
        }
    }
    // placeItem leaves items at opacity 0, so they appear together here, and not at all if one of
    // them failed.
    allFadeIn();
}

// Enters the item in three places: itemSprites for fading and removal, itemOnTile for finding it
// from a touched tile, and the tile's own marks for the route rules. A null item returns false,
// which makes locateTarget stop.
bool CarrotLayer::placeItem(engine::Sprite* item, const Cell& cell, bool bomb) {
    if (!item) return false;
    SpriteShape* tile = floorTiles[cell.row][cell.col];
    item->setPosition(tileCentre(cell.row, cell.col));
    item->setOpacity(0);
    item->setName(bomb ? "bomb" : "item");
    boardSprite->addChild(item, kItemZ);
    itemSprites.push_back(item);
    itemOnTile[cell.row][cell.col] = item;
    // Bombs count as items too: a route may run over them, and stepCount includes them.
    tile->hasItem = true;
    if (bomb) tile->isPoison = true;
    return true;
}

engine::Sprite* CarrotLayer::itemPicture(const std::string& file) {
    return boardPictureHolds(file) ? engine::Sprite::create(file) : nullptr;
}

engine::Sprite* CarrotLayer::numberItem(int number) {
    // The number is the item's meaning: its holder and every digit of the strip must show.
    const std::string holder = path("picture/blank.png"), strip = picture("picture/g01_p%d_num_01.png");
    if (!boardPictureHolds(holder) || !boardPictureHolds(strip, kDigitStrip)) return nullptr;
    return routetiles::numberedItem(holder, strip, number);
}

void CarrotLayer::ranLuobo() {
    // The order holds indexes into level.poison, not cells, and is drawn anew for each stage.
    poisonOrder = routetiles::randomOrder(static_cast<int>(level.poison.size()), [this] { return nextRandom(); });
    for (int index : poisonOrder) engine::log("()*/ %d", index);
}

void CarrotLayer::makeRoad(int tileIndex) {
    // The index is row * kCols + col, so tile 22 is row 22 / 9 = 2 and column 22 % 9 = 4.
    Cell to{tileIndex / kCols, tileIndex % kCols};
    engine::log("$$i,lastRow,lastColum %d %d %d", tileIndex, curRow, curCol);
    // curRow and curCol must still be the old end of the route here; once they name the new tile
    // there is no step to draw.
    routetiles::Step step = routetiles::stepBetween({curRow, curCol}, to);
    if (step == routetiles::Step::None || !floorTiles[0][0]) return;
    bool vertical = step == routetiles::Step::Down || step == routetiles::Step::Up;
    engine::Scale9Sprite* piece =
        engine::Scale9Sprite::create(picture(vertical ? "picture/g01_p%d_route_1.png" : "picture/g01_p%d_route_2.png"));
    if (!piece) return;
    if (step == routetiles::Step::Right) engine::log("打印贴图所在的地板来看看 %d", tileIndex);
    // The entries must stand in the order of the Step values: none, down, up, right, left.
    static const char* const kStepLog[] = {"", "下", "上", "右", "左"};
    engine::log("%s", kStepLog[static_cast<int>(step)]);
    piece->setPosition(tileCentre(to.row, to.col) + routetiles::routePieceOffset(step, piece->getContentSize(),
                                                                                  floorTiles[0][0]->getContentSize()));
    piece->setTag(vertical ? 1 : 2);
    boardSprite->addChild(piece, kRoadZ);
    lineVector.push_back(piece);
}

// --- Touch ------------------------------------------------------------------------------------

void CarrotLayer::setTouchState(bool on) {
    routetiles::switchTouches(this, on, routetiles::skyHandlers(this), touchListener, listenerActive);
}

SpriteShape* CarrotLayer::tileUnder(engine::Touch* touch) const {
    if (!boardSprite) return nullptr;
    // Tiles are placed in the board's own coordinates, so the touch is converted before the
    // lookup.
    return routetiles::tileAtPoint(floorTiles, tileHalfSize, boardSprite->convertToNodeSpace(touch->getLocation()));
}

int CarrotLayer::indexOf(const SpriteShape* tile) {
    // The tag must equal row * kCols + col; the handlers get both back from it by division and
    // remainder.
    return tile->getTag();
}

bool CarrotLayer::isRabbitTile(const SpriteShape* tile) const {
    // The rabbit's tile is where the route begins but is not itself joined to it, so the handlers
    // test for it beside isOnRoute.
    return indexOf(tile) == startRow * kCols + startCol;
}

bool CarrotLayer::isRouteEnd(const SpriteShape* tile) const {
    return indexOf(tile) == curRow * kCols + curCol;
}

SpriteShape* CarrotLayer::tileAt(int row, int col) const {
    if (row < 0 || row >= kRows || col < 0 || col >= kCols) return nullptr;
    return floorTiles[row][col];
}

void CarrotLayer::skyTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    began(touches, event, false);
}

void CarrotLayer::skyTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    moved(touches, event, false);
}

// Lifting the finger changes nothing: the drawn route stays, and a new touch can carry on from its
// end or cut it back.
void CarrotLayer::skyTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {}

void CarrotLayer::skyTouchesCancelled(const std::vector<engine::Touch*>&, engine::Event*) {}

void CarrotLayer::cutBackTo(SpriteShape* touched) {
    // stepCount belongs to this layer, so the shared cutting code lowers it through the callback.
    routetiles::cutRouteBack(routeState(), {curRow, curCol, kCols}, touched, isRabbitTile(touched),
                             [this] { --stepCount; });
}

// A call from the moved handler is one hop: it never hands the touch back again.
void CarrotLayer::began(const std::vector<engine::Touch*>& touches, engine::Event* event, bool fromMoved) {
    engine::log("TouchTest onTouchesBegin");
    for (engine::Touch* touch : touches) {
        SpriteShape* tile = tileUnder(touch);
        if (!tile) continue;
        engine::log("isCanBack   %d", tile->isCanBack ? 1 : 0);
        // Touching an earlier tile of the route, or the rabbit's tile, cuts the route back to it.
        // Touching the present end does nothing, and a tile off the route is treated as a move
        // onto it.
        if ((tile->isOnRoute || isRabbitTile(tile)) && !isRouteEnd(tile)) {
            cutBackTo(tile);
        } else if (!tile->isOnRoute && !fromMoved) {
            moved({touch}, event, true);
        }
    }
}

void CarrotLayer::join(SpriteShape* tile) {
    tile->isOnRoute = true;
    skipVec.push_back(tile);
    // The piece is drawn from the old end to this tile, so it must come before curRow and curCol
    // change.
    makeRoad(indexOf(tile));
    curRow = indexOf(tile) / kCols;
    curCol = indexOf(tile) % kCols;
    // The hole joins the route without an item, so it raises neither stepCount nor skipCarrot.
    if (tile->hasItem) {
        lineStarted = true;
        ++stepCount;
        if (engine::Sprite* item = itemOnTile[curRow][curCol]) skipCarrot.push_back(item);
    }
}

// Takes the last tile and its piece off and makes the touched tile the new end. stepCount and
// skipCarrot are left to the caller.
void CarrotLayer::stepBack(SpriteShape* touched) {
    SpriteShape* end = floorTiles[curRow][curCol];
    end->isOnRoute = false;
    skipVec.erase(std::remove(skipVec.begin(), skipVec.end(), end), skipVec.end());
    routetiles::removeLastPiece(lineVector);
    curRow = indexOf(touched) / kCols;
    curCol = indexOf(touched) % kCols;
}

void CarrotLayer::moved(const std::vector<engine::Touch*>& touches, engine::Event* event, bool fromBegan) {
    engine::log("TouchTest onTouchesMoved");
    engine::log("%d *****   %d", curRow, curCol);
    for (engine::Touch* touch : touches) {
        // Once the hole is reached, the remaining touches of the same event are dropped too.
        if (lineFinished) return;
        SpriteShape* tile = tileUnder(touch);
        if (!tile) continue;
        int row = indexOf(tile) / kCols, col = indexOf(tile) % kCols;
        // Measured from the end of the route, so a fast drag that jumps over a tile adds nothing
        // until the finger is beside the end again. Diagonal tiles are no step either.
        bool neighbour = routetiles::stepBetween({curRow, curCol}, {row, col}) != routetiles::Step::None;
        if (!neighbour || !tile->isCanBack || !(tile->hasItem || tile->isHole || tile->isStart)) continue;
        engine::log("**(*(*(*( %d", indexOf(tile));
        // Dragging back onto the tile before the end is how a player undoes the last step.
        auto secondToLast = [this](SpriteShape* t) { return skipVec.size() >= 2 && skipVec[skipVec.size() - 2] == t; };
        // The other handler once at most: a touch handed over is never handed back.
        auto handToBegan = [&] {
            if (!fromBegan) began({touch}, event, true);
        };
        // The first tile of a route joins here without stepArmed, which is still false at the
        // start of a stage.
        if (!tile->isOnRoute && stepCount == 0 && !isRabbitTile(tile)) {
            join(tile);
            // The tile just joined now passes the tests for stepping back below. Disarming keeps
            // them from acting on it in this same pass; the end of the loop arms them again.
            if (tile->hasItem) stepArmed = false;
        }
        // Later tiles join here. The new tile is then last in skipVec, not second to last, so the
        // step back tests below do not take it off again.
        if (!tile->isOnRoute && stepCount != 0 && stepArmed && (tile->hasItem || tile->isHole)) join(tile);
        if ((isRabbitTile(tile) || tile->isOnRoute) && (stepCount == 0 || stepCount == 1) && stepArmed) {
            // With fewer than two tiles there is no second to last. Dragging from the only tile
            // back to the rabbit goes to began, which cuts the route to its start.
            if (skipVec.size() < 2) {
                handToBegan();
            } else if (secondToLast(tile)) {
                stepBack(tile);
                if (stepCount == 1) {
                    stepCount = 0;
                    if (!skipCarrot.empty()) skipCarrot.pop_back();
                }
            }
        }
        engine::log("selectNum %ld", ++selectNum);
        // Handles routes with more items. With A, B, C joined and the finger back on B, C leaves
        // the route, stepCount falls from 3 to 2 and the item of C comes off skipCarrot.
        if ((isRabbitTile(tile) || tile->isOnRoute) && stepCount != 0 && tile->hasItem && stepArmed) {
            if (skipVec.size() < 2) {
                handToBegan();
            } else if (secondToLast(tile)) {
                stepBack(tile);
                --stepCount;
                if (!skipCarrot.empty()) skipCarrot.pop_back();
            }
        }
        logicalNoCut();
        const std::string month = Global::getInstance()->getCurMonthStr();
        // The two sounds alternate with the number of items on the route: two items play move1,
        // three play move2.
        playSound(month + (skipCarrot.size() % 2 == 0 ? "/Carrot/audio/move1.mp3" : "/Carrot/audio/move2.mp3"));
        engine::log("dianzhongle");
        if (tile->isHole && tile->isOnRoute && !lineFinished) {
            engine::log("成功进洞与否");
            if (holeRoad) holeRoad->setOpacity(255);
            // Set before the walk starts, so no later touch can change the lists while the rabbit
            // uses them.
            lineFinished = true;
            setTouchState(false);
            // The hole is taken off the list so that the walk ends with an empty skipVec, which is
            // how hitAndRun knows to judge the stage instead of taking another step.
            if (!skipVec.empty() && skipVec.back() == tile) skipVec.pop_back();
            runToTheHole();
            engine::log("&&&&&&&&&&%zd", skipVec.size());
            engine::log("lineVector.size()  %zd", lineVector.size());
        }
        stepArmed = true;
    }
}

void CarrotLayer::logicalNoCut() {
    routetiles::closeRouteTail(skipVec, skipVec2);
}

routetiles::RouteState<SpriteShape> CarrotLayer::routeState() {
    return {skipVec, lineVector, skipCarrot};
}

// --- Walk, bomb and judgement -----------------------------------------------------------------

void CarrotLayer::runToTheHole() {
    // The step under way when a bomb was found still calls back at its end; this stops it from
    // walking on.
    if (exploded) return;
    // The first step ends the walk-in from the left, which may still be under way.
    if (!walkBegun && rabbitSpine) rabbitSpine->stopAllActions();
    if (walkBegun) {
        // From the second call on, isPoisonFloorAndRunaction has already looked for a bomb ahead,
        // so the step can be taken directly.
        hitAndRun();
    } else if (!skipVec.empty() && skipVec.front()->isPoison) {
        // A bomb on the very first tile goes off before the rabbit has moved. The later checks run
        // during a step, so this case needs its own.
        exploded = true;
        if (rabbitSpine)
            rabbitSpine->runAction(
                Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { boomAction(); })));
        screenChange();
    } else {
        hitAndRun();
    }
    walkBegun = true;
}

void CarrotLayer::hitAndRun() {
    engine::log("all 进洞逻辑执行");
    if (!skipVec.empty()) {
        engine::log("兔子移、地板变");
        SpriteShape* next = skipVec.front();
        Vec2 target = next->getPosition();
        engine::log("skipPos.x %f  skipPos.y %f", static_cast<double>(target.x), static_cast<double>(target.y));
        // Each finished step calls runToTheHole, which comes back here for the next tile, so the
        // two methods alternate until the list is empty or a bomb stops them.
        routetiles::walkTo(rabbitSpine, nullptr, target, 0.3f, [this] { runToTheHole(); });
        // Has to look at the list before leaveFirstTile changes it, while the tile being walked to
        // is still at the front.
        isPoisonFloorAndRunaction();
        standingTile = next;
        routetiles::leaveFirstTile(routeState(), itemSprites);
    } else {
        const Cell hole = level.hole.front();
        // stepCount must equal this number exactly. With 8 entries of which 2 are poison, a route
        // over 6 good items wins and one over 5 loses.
        int goodItems = itemTotal - static_cast<int>(level.poison.size());
        // Short of good items (or, against the level's count, more than it has) loses.
        routetiles::judgeAtHole(
            holeRoad, itemSprites, rabbitSpine, tileCentre(hole.row, hole.col), stepCount == goodItems,
            [this] { disappearAnimaltion(); },
            [this] {
                if (starBar) starBar->runRightAction();
                ++rightStages;
                // Worked out anew from the number of stages won, not added to the old score.
                score = routetiles::scoreFor(rightStages);
                screenChange();
            },
            [this] {
                boomAction();
                screenChange();
            });
        routetiles::removeFirstPiece(lineVector);
    }
    engine::log("skipVec.size %zd ", skipVec.size());
}

void CarrotLayer::isPoisonFloorAndRunaction() {
    if (routetiles::bombAhead(skipVec)) {
        // The step takes 0.3 s and the explosion comes after 0.5 s, so the rabbit first reaches
        // its tile. That step's callback finds exploded set and does nothing.
        exploded = true;
        if (rabbitSpine)
            rabbitSpine->runAction(
                Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { boomAction(); })));
        screenChange();
    }
}

void CarrotLayer::boomAction() {
    // The bomb ahead of the rabbit, or after a short route the tile the rabbit stands on.
    SpriteShape* red = !skipVec.empty() ? skipVec.front() : standingTile;
    if (red) {
        red->setTexture(picture("picture/g01_p%d_redblock.png"));
        red->setName("redTile");
    }
    // Silences what is playing before the wrong sound starts; the other way round it would cut
    // that sound off.
    AudioGlobal::getInstance()->stopAllEffects();
    playSound(path("audio/g01_sound_wrong.mp3"));
    playVoice(path("audio/g01_voice_wrong.mp3"));
    routetiles::showBroken(rabbitSpine);
    playVoice(path("audio/g01_voice_1.mp3"));
    if (starBar) starBar->runWrongAction();
    // Taken while the failed route is still on the board, before stepToNextStage removes it.
    captureRoundScreenShot(stageIndex, 0.f);
}

void CarrotLayer::lineRemove() {
    routetiles::removeFirstPiece(lineVector);
}

void CarrotLayer::disappearAnimaltion() {
    if (rabbitSpine) rabbitSpine->setAnimation(0, "end", false);
}

// --- Stage change and the end -----------------------------------------------------------------

void CarrotLayer::screenChange() {
    // The last stage ends the round in fixed steps: the old figure flies off at 2 s, a new one
    // enters at 3.5 s, its sound plays at 4.5 s and the win screen comes at 7.5 s.
    if (stageIndex >= carrot::kStages) {
        Vec2 logic(1024.f, 640.f);
        runAction(Sequence::create(
            DelayTime::create(2.f), CallFunc::create([this, logic] {
                if (!enterSpine) return;
                enterSpine->setPosition(logic.x + 200.f, logic.y - 300.f);
                enterSpine->runAction(MoveTo::create(1.f, Vec2(-300.f, logic.y - 150.f)));
            }),
            DelayTime::create(1.5f), CallFunc::create([this] {
                // Replaces the figure made by beginAction. A callback of beginAction that is still
                // waiting compares pointers and leaves the new one alone.
                if (enterSpine) enterSpine->removeFromParent();
                enterSpine = engine::SkeletonAnimation::createWithJsonFile(
                    path("spine/g01_p1_ani_enter.json"), path("spine/g01_p1_ani_enter.atlas.txt"), 1.f);
                if (!enterSpine) return;
                enterSpine->setScale(0.5f);
                enterSpine->setAnimation(0, score == 0 ? "walk2" : "walk", true);
                enterSpine->setPosition(-200.f, 100.f);
                logicLayer->addChild(enterSpine, kEnterZ);
                // The crossing takes 1 + 1 + 0.5 = 2.5 s, so the figure is gone at 6 s, before the
                // win screen. At x = 1624 it is 600 past the 1024 wide area.
                enterSpine->runAction(Sequence::create(MoveTo::create(1.f, Vec2(400.f, 100.f)),
                                                       MoveTo::create(1.f, Vec2(600.f, 100.f)),
                                                       MoveTo::create(0.5f, Vec2(1624.f, 100.f))));
            }),
            DelayTime::create(1.f), CallFunc::create([this] { playSound(path("audio/g01_sound_lrsvr.mp3")); }),
            DelayTime::create(3.f), CallFunc::create([this] { addCheckPointWinScreen(); })));
        return;
    }
    // The 4 s leave time for the fades and for an explosion, which starts 0.5 s after this call.
    logicLayer->runAction(Sequence::create(CallFunc::create([this] { allFadeOut(); }), DelayTime::create(4.f),
                                           CallFunc::create([this] { stepToNextStage(); })));
}

void CarrotLayer::allFadeOut() {
    for (engine::Sprite* item : itemSprites) routetiles::fadeOutLate(item);
    for (engine::Scale9Sprite* piece : lineVector) routetiles::fadeOutLate(piece);
    if (!lineVector.empty()) routetiles::fadeOutLate(holeRoad);
    routetiles::fadeOutLate(rabbitSpine);
}

void CarrotLayer::allFadeIn() {
    for (engine::Sprite* item : itemSprites) item->runAction(FadeIn::create(1.f));
}

void CarrotLayer::stepToNextStage() {
    // The nodes are removed while the lists still hold them; clearing the lists first would leave
    // them on the board with nothing here pointing to them.
    for (engine::Sprite* item : itemSprites) item->removeFromParent();
    for (auto& row : floorTiles)
        for (SpriteShape*& tile : row) {
            if (tile) tile->removeFromParent();
            tile = nullptr;
        }
    for (engine::Scale9Sprite* piece : lineVector) piece->removeFromParent();
    for (auto& row : itemOnTile) row.fill(nullptr);
    // Touches were switched off when the route reached the hole.
    setTouchState(true);
    itemTotal = 0;
    stepCount = 0;
    // With stepArmed, lineFinished and walkBegun false again, the new stage starts a fresh route
    // and runs the bomb check on its first tile.
    stepArmed = lineFinished = lineStarted = exploded = walkBegun = false;
    skipCarrot.clear();
    lineVector.clear();
    skipVec.clear();
    skipVec2.clear();
    poisonOrder.clear();
    level = routetiles::RouteLevel();
    itemSprites.clear();
    for (Node* node : std::initializer_list<Node*>{rabbitSpine, entranceSprite, exitSprite, entranceArrow, exitArrow,
                                                   holeRoad})
        if (node) node->removeFromParent();
    // locateTarget can stop early, so these must not keep pointing at removed nodes; the code that
    // uses them tests for null.
    rabbitSpine = nullptr;
    entranceSprite = exitSprite = holeRoad = nullptr;
    entranceArrow = exitArrow = nullptr;
    standingTile = nullptr;
    // Raised before loading, because loadPlistData reads it. The bank is not drawn again, so stage
    // 2 takes its second entry.
    ++stageIndex;
    // The board sprite and the star bar stay from the first stage; the level, tiles and items are
    // made again.
    if (!loadPlistData(stageIndex) || !creatFloor()) return;
    creatNextUI();
}

void CarrotLayer::beginAction() {
    enterSpine = engine::SkeletonAnimation::createWithJsonFile(path("spine/g01_p1_ani_enter.json"),
                                                               path("spine/g01_p1_ani_enter.atlas.txt"), 1.f);
    if (!enterSpine) return;
    enterSpine->setPosition(-300.f, 40.f);
    logicLayer->addChild(enterSpine, kEnterZ);
    enterSpine->setScale(0.5f);
    enterSpine->setAnimation(0, "walk2", true);
    // The copy lets the callback at 5 s tell whether enterSpine is still this figure. screenChange
    // may have removed and replaced it by then, and a removed one must not be touched.
    engine::SkeletonAnimation* spine = enterSpine;
    spine->runAction(Sequence::create(MoveTo::create(1.f, Vec2(300.f, 40.f)), MoveTo::create(1.f, Vec2(550.f, 40.f)),
                                      MoveTo::create(0.5f, Vec2(1624.f, 40.f))));
    // The times add up: a sound at 3 s, after the 2.5 s crossing, the small mirrored figure flying
    // back at 5 s and a second sound at 6.5 s.
    runAction(Sequence::create(
        DelayTime::create(2.5f + 0.5f), CallFunc::create([this] { playSound(path("audio/g01_sound_enter.mp3")); }),
        DelayTime::create(2.f), CallFunc::create([this, spine] {
            if (spine != enterSpine) return;
            spine->setFlippedX(true);
            spine->setScale(0.1f);
            spine->setPosition(1224.f, 340.f);
            spine->runAction(MoveTo::create(1.f, Vec2(-300.f, 490.f)));
        }),
        DelayTime::create(1.f + 0.5f), CallFunc::create([this] { playSound(path("audio/g01_sound_enter.mp3")); })));
}

// --- Helpers ----------------------------------------------------------------------------------

void CarrotLayer::storyVoice() {
    const char* first = nullptr;
    const char* second = nullptr;
    switch (playType) {
        case 1: first = "audio/g01_voice_story_1_1.mp3", second = "audio/g01_voice_story_1_2.mp3"; break;
        case 2: first = "audio/g01_voice_story_3_1.mp3", second = "audio/g01_voice_story_3_2.mp3"; break;
        case 3:
        case 4: first = "audio/g01_voice_story_2_1.mp3", second = "audio/g01_voice_story_2_2.mp3"; break;
        // Other play types have no story, and returning here keeps null names away from path.
        default: return;
    }
    // The strings are copied into the callbacks, which run after this method has returned. The
    // second voice starts 5 s after the first, whatever the first one's length.
    std::string a = path(first), b = path(second);
    runAction(Sequence::create(CallFunc::create([a] { playVoice(a); }), DelayTime::create(5.f),
                               CallFunc::create([b] { playVoice(b); })));
}

std::string CarrotLayer::path(const std::string& relative) const {
    return routetiles::assetPath("Carrot", relative);
}

std::string CarrotLayer::picture(const char* format) const {
    // The picture set fills the %d: with set 2, "picture/g01_p%d_bg.png" names
    // "picture/g01_p2_bg.png".
    return routetiles::assetPicture("Carrot", format, pictureSet);
}

long CarrotLayer::nextRandom() {
    // Level bank, bomb order, category and variants all draw from this one generator, so adding or
    // moving a draw shifts the ones after it.
    return engine::random::next48();
}
