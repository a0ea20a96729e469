/*
 * Runs a line-drawing game: word cards describe a way, the child draws a line of tiles from the
 * character's start, and the character walks it and digs at its end. loadInfoStartGame starts the
 * chain of level, board, tiles, cards and character; a step that fails returns false and the build
 * stops there. moved and began grow or shorten skipVec, with curRow and curCol as the line's end.
 * Once it is as long as the way, finishLine judges it and starts walk, dig, result and
 * screenChange. realLevel separates the teaching level from the scored stages.
 */
#include "games/routes/DirectionLine/DirectionLineLayer.h"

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
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "games/routes/DirectionLine/DirectionLineData.h"
#include "games/routes/RouteTiles/DirectionShape.h"
#include "games/routes/RouteTiles/RouteDrawing.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::MoveTo;
using engine::Node;
using engine::Sequence;
using engine::Vec2;
using routetiles::Cell;
using routetiles::playSound;
using routetiles::Step;

namespace {
// Orders among the board's children: roads lie under the gems, the hole under the character, and
// the found item shares kHandZ to show above both. kTrailZ counts on logicLayer instead, where the
// finger trail is a sibling of the board and the cards.
constexpr int kRoadZ = 2;
constexpr int kGemZ = 5;
constexpr int kHoleZ = 1000;
constexpr int kCharacterZ = 1003;
constexpr int kHandZ = 1004;
constexpr int kTrailZ = 1200;
constexpr float kStepSeconds = 1.f;
// This limit and the next are compared with whole counters that the one-second timers raise, not
// with elapsed float time.
constexpr int kIdleVoiceSeconds = 18;
constexpr int kUnlockSeconds = 6;
// What the character plays on its walk and at the dig, in every facing.
const std::initializer_list<const char*> kWalkerAnimations = {"stop", "walk", "dig", "spin", "back"};
}  // namespace

// A layer that cannot be created leaves the scene empty rather than null, so a null result tells
// only that the scene itself failed.
engine::Scene* DirectionLineLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (scene)
        if (DirectionLineLayer* layer = create()) scene->addChild(layer);
    return scene;
}

DirectionLineLayer::~DirectionLineLayer() = default;

bool DirectionLineLayer::init() {
    return initRound(path("music/g02_bgm.mp3"));
}

void DirectionLineLayer::update(float) {
    keepRoundClock();
}

// Reads the start data, adds background and logic layer at once and leaves the rest to an action,
// so this method returns before a level is loaded. The board, the cards and the trail all hang
// below logicLayer, which therefore has to exist before that action runs.
void DirectionLineLayer::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    questIndex = routetiles::stageInt(stageData, "GQuestIdx");
    score = 0;
    pictureSet = routetiles::stageInt(stageData, "RId");
    withTutorial = routetiles::stageInt(stageData, "Teach") != 0;
    realLevel = !withTutorial;
    routetiles::addBackground(this, picture("picture/g02_p%d_bg_1.png", pictureSet), visibleSize);
    // moved() takes half of this off a touch's position to place the finger trail on logicLayer:
    // with a margin of 100 by 0, a touch at x 400 puts the trail at x 350.
    margin = engine::Size(visibleSize.width - logicSize.width, visibleSize.height - logicSize.height);
    logicLayer = routetiles::addLogicLayer(this, visibleSize);
    // Damaged content of the teaching level passes over to the first stage, as the skip does.
    if (withTutorial) passOverTeachingOnFault([this] { skipTeaching(); });
    runAction(Sequence::create(CallFunc::create([] {}), DelayTime::create(0.f), CallFunc::create([this] {
                                   setTouchState(true);
                                   // Has to come before loadPlistData, since a scored stage finds
                                   // its file through levelBank and levelFile forms no path from
                                   // an empty bank.
                                   ranTiKu();
                                   schedule([this](float dt) { updateCustom(dt); }, 1.f, kIdleTimerKey);
                                   schedule([this](float dt) { canClickCustom(dt); }, 1.f, kLockTimerKey);
                                   // The frame first: a teaching level passed over keeps it.
                                   creatUI();
                                   if (!loadPlistData(1)) return;
                                   // Each step from here relies on the one before: creatFloor lays
                                   // its tiles on this board, and creatNextUI stands the character
                                   // on those tiles.
                                   creatLogicLayer();
                                   if (!creatFloor()) return;
                                   creatNextUI();
                               })));
}

// --- Building a level -------------------------------------------------------------------------

void DirectionLineLayer::ranTiKu() {
    // The draw happens once per start, so later stages only move stageIndex along the same bank.
    levelBank = routetiles::drawLevelBank(3, directionline::kBankSize, [this] { return nextRandom(); });
    for (int number : levelBank) engine::log("题库 %d", number);
}

// Finds, parses and checks the current stage's file. False means the fault has already been
// reported through endRoundForFault, so the caller only has to stop building.
bool DirectionLineLayer::loadPlistData(int) {
    engine::log("关卡 %d", stageIndex);
    // A GQuestIdx of 3 is settled here as family 1 or 2. The result is written back, so the stages
    // that follow stay in the same family; the teaching level leaves the value alone, as its path
    // ignores the family.
    if (realLevel && questIndex == 3) questIndex = static_cast<int>(nextRandom() % 2) + 1;
    if (realLevel && (questIndex < 1 || questIndex > 2)) {
        endRoundForFault("GQuestIdx " + std::to_string(questIndex) + " is outside 1..3");
        return false;
    }
    levelPath = directionline::levelFile(Global::getInstance()->getCurMonthStr(), !realLevel, questIndex, stageIndex,
                                         levelBank);
    engine::ValueMap file = engine::FileUtils::getInstance()->getValueMapFromFile(levelPath);
    if (file.empty()) {
        endRoundForFault("the level file " + levelPath + " is missing or empty");
        return false;
    }
    level = routetiles::parseLevel(file);
    // checkLevel answers with the reason for a refusal, and an empty string means the level
    // passed. Later code leans on this: locateTarget takes rabbit.front() and facing.front(), and
    // creatWord reads cards 0 and 1, without looking at the sizes.
    std::string why = routetiles::checkLevel(level, directionline::rules());
    if (!why.empty()) {
        endRoundForFault("the level " + levelPath + " cannot be played: " + why);
        return false;
    }
    return true;
}

// Sets up what outlives a single board: the finger trail, the star bar and, for the teaching
// level, the skip button. stepToNextStage keeps the first two, so calling this once per stage
// would pile up copies.
void DirectionLineLayer::creatUI() {
    playSound(path("music/g02_voice_story_1.mp3"));
    fingerTrail = engine::Sprite::create(picture("picture/g02_p%d_line_3.png", pictureSet));
    if (fingerTrail) {
        fingerTrail->setPosition(0.f, 0.f);
        fingerTrail->setScale(0.7f);
        fingerTrail->setOpacity(0);
        logicLayer->addChild(fingerTrail, kTrailZ);
    }
    starBar = routetiles::addStarBar(logicLayer, visibleSize);
    if (realLevel) return;
    skipButton = routetiles::addSkipButton(
        this, visibleSize, [this](engine::Ref* sender, TouchPhase phase) { skipTeachBtnClick(sender, phase); });
}

void DirectionLineLayer::creatLogicLayer() {
    boardSprite = engine::Sprite::create(path("picture/logicalBlank.png"));
    // An empty sprite stands in for a missing picture, because tiles, roads, gems and the
    // character are all added to boardSprite.
    if (!boardSprite) boardSprite = engine::Sprite::create();
    routetiles::setUpBoard(boardSprite, "directionBoard", logicLayer);
}

// Creates all 48 tiles before laying the first, so a failure halfway leaves none of them on the
// board.
bool DirectionLineLayer::creatFloor() {
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col) {
            int variant = static_cast<int>(nextRandom() % 3) + 1;
            char file[96];
            std::snprintf(file, sizeof file, "picture/g02_p%d_floor_%d.png", pictureSet, variant);
            // The way is drawn over the tiles and the board is laid by their sizes.
            if (!boardPictureHolds(path(file))) {
                // The tiles made so far have not been laid, and stepToNextStage calls
                // removeFromParent on each non-null entry, so a failed build has to leave the
                // table empty.
                for (auto& line : floorTiles) line.fill(nullptr);
                lastFloorTile = nullptr;
                return false;
            }
            DirectionShape* tile = DirectionShape::create(path(file));
            if (!tile) {
                for (auto& line : floorTiles) line.fill(nullptr);
                lastFloorTile = nullptr;
                endRoundForFault("the tile picture " + path(file) + " makes no tile");
                return false;
            }
            floorTiles[row][col] = tile;
            lastFloorTile = tile;
            tile->resetForBoard();
            // Columns 0 and 7 form an invisible border. With isCanBack false, moved() refuses them
            // and a line stays in columns 1 to 6; a start may still stand there, as tile 16 (2 * 8
            // + 0) of the teaching level does.
            if (col == 0 || col == kCols - 1) {
                tile->setOpacity(0);
                tile->isCanBack = false;
                tile->reservedFlagB = false;
            }
        }
    // The callback stores tileHalfSize before it calls tileCentre, which spaces the tiles by that
    // size; in the other order the first tile would be placed by an outdated size.
    routetiles::layTiles(floorTiles, boardSprite, [this](int row, int col, const DirectionShape& tile) {
        tileHalfSize = engine::Size(tile.getContentSize().width / 2, tile.getContentSize().height / 2);
        return tileCentre(row, col);
    });
    return true;
}

// Row 2, column 4 is the reference point, 60 right of and 30 below the board's middle, and 6 is
// the gap between tiles. y grows upwards while rows count downwards, hence 2 - row. With 100 x 100
// tiles, tile 19 (row 2, column 3) lies at x 60 - 106 = -46 and y -30 from the middle.
Vec2 DirectionLineLayer::tileCentre(int row, int col) const {
    engine::Size board = boardSprite ? boardSprite->getContentSize() : engine::Size();
    float w = tileHalfSize.width * 2, h = tileHalfSize.height * 2;
    return Vec2(board.width / 2 + 60.f + static_cast<float>(col - 4) * (w + 6.f),
                board.height / 2 + static_cast<float>(2 - row) * (h + 6.f) - 30.f);
}

// Places what depends on the level's content, then locks drawing and prepares the hand if this is
// the teaching level. addHand has to follow locateTarget, as it takes its position from
// startBlank.
void DirectionLineLayer::creatNextUI() {
    if (!creatWord() || !locateTarget()) return;
    if (realLevel) return;
    setUnable();
    addHand();
    if (!handSpine) return;
    // The first pass covers tiles 16 to 19, three tiles in three seconds. The wait is an action of
    // the hand itself, so when moved() stops the hand's actions on an accepted step, a pass still
    // waiting is cancelled too.
    handSpine->runAction(Sequence::create(DelayTime::create(7.f), CallFunc::create([this] {
                                              handSpine->setOpacity(255);
                                              handMove(1, 3, handPoint(16), handPoint(19));
                                          })));
}

bool DirectionLineLayer::creatWord() {
    // The cards tell the way: each word and the digits of its number must show.
    const std::string strip = picture("picture/g02_p%d_num_1.png", pictureSet);
    // The strip holds ten digits of 70 x 71 side by side, hence 700 x 71. LabelAtlas cuts it by
    // the same cell size, starting at '0'.
    if (!boardPictureHolds(strip, engine::Size(700.f, 71.f))) return false;
    for (int i = 0; i < 2; ++i) {
        const routetiles::DirectionCard& card = level.cards[static_cast<std::size_t>(i)];
        char file[96];
        std::snprintf(file, sizeof file, "picture/g02_p%d_word_%d.png", pictureSet, card.direction);
        if (!boardPictureHolds(path(file))) return false;
        engine::Sprite* sprite = engine::Sprite::create(path(file));
        if (!sprite) return false;
        sprite->setName(i == 0 ? "firstCard" : "secondCard");
        sprite->setPosition(i == 0 ? 425.f : 630.f, 570.f);
        sprite->setScale(0.5f);
        logicLayer->addChild(sprite, 0);
        engine::LabelAtlas* label = engine::LabelAtlas::create(std::to_string(card.num), strip, 70, 71, '0');
        // The number is a child of its card, so removing the card takes the label along and
        // stepToNextStage only has to clear the label pointers.
        if (label) {
            label->setPosition(190.f, 13.f);
            sprite->addChild(label);
        }
        (i == 0 ? firstCard : secondCard) = sprite;
        (i == 0 ? firstCardLabel : secondCardLabel) = label;
    }
    return true;
}

// Stands the character on the start tile and gives the tiles their gems and flags: hasItem lets a
// line enter a tile, isAnswerTile makes it count as a hit. Needs the tiles from creatFloor.
bool DirectionLineLayer::locateTarget() {
    // The character walks the line facing each step: every facing's skeleton must serve.
    for (const char* facing : {"spine/g02_p1_ani_npc_2", "spine/g02_p1_ani_npc_3"})
        if (!needWalker(path(facing), kWalkerAnimations)) return false;
    characterSpine = needWalker(path("spine/g02_p1_ani_npc_1"), kWalkerAnimations);
    if (!characterSpine) return false;
    engine::Size board = boardSprite->getContentSize();
    float w = tileHalfSize.width * 2, h = tileHalfSize.height * 2;
    const Cell start = level.rabbit.front();
    // An invisible mark near the start tile, spaced by the plain tile size without the gap;
    // addHand measures the hand's first place from it.
    startBlank = engine::Sprite::create(path("picture/blank.png"));
    if (!startBlank) startBlank = engine::Sprite::create();
    startBlank->setVisible(false);
    startBlank->setPosition(board.width / 2 - 200.f + static_cast<float>(start.col - 3) * w,
                            board.height / 2 + static_cast<float>(2 - start.row) * h + 20.f);
    boardSprite->addChild(startBlank, 10);
    // Set before the loop over all tiles, which in a scored stage gives hasItem to each tile that
    // is not the start.
    floorTiles[start.row][start.col]->isStart = true;
    // curRow and curCol will follow the line's end, while startRow and startCol stay put for
    // isStartTile and for the first entry of walkPath.
    curRow = startRow = start.row;
    curCol = startCol = start.col;
    characterSpine->setName("character");
    characterSpine->setOpacity(255);
    characterSpine->setAnimation(2, "stop", true);
    boardSprite->addChild(characterSpine, kCharacterZ);
    int facing = level.facing.front();
    // Other facings than 1 and 2 stand on the start tile facing right.
    if (facing != 1 && facing != 2) engine::log("DirectionLineLayer: Direction %d is read as 1", facing);
    characterSpine->setPosition(tileCentre(start.row, start.col));
    characterSpine->setFlippedX(facing == 2);
    std::vector<int> teachWay(std::begin(directionline::kTeachWay), std::end(directionline::kTeachWay));
    // k is the tile index, row * 8 + column, so 19 is row 2, column 3. In the teaching level just
    // tiles 17, 18, 19, 27 and 35 get hasItem, and moved() turns down a line that strays from
    // them.
    for (int k = 0; k < kRows * kCols; ++k) {
        int row = k / kCols, col = k % kCols;
        engine::Sprite* gem = engine::Sprite::create(picture("picture/g02_p%d_gem_1.png", pictureSet));
        if (!gem) gem = engine::Sprite::create();
        gem->setPosition(tileCentre(row, col));
        gem->setOpacity(0);
        boardSprite->addChild(gem, kGemZ);
        itemSprites.push_back(gem);
        itemOnTile[row][col] = gem;
        DirectionShape* tile = floorTiles[row][col];
        tile->hasItem = realLevel ? !tile->isStart : std::find(teachWay.begin(), teachWay.end(), k) != teachWay.end();
    }
    // An answer tile gets a second gem, which takes over its place in itemOnTile. The first one is
    // still listed in itemSprites, which is why clearing goes through that list and not through
    // itemOnTile.
    for (const Cell& cell : level.carrots) {
        engine::Sprite* gem = engine::Sprite::create(picture("picture/g02_p%d_gem_2.png", pictureSet));
        if (!gem) gem = engine::Sprite::create();
        gem->setPosition(tileCentre(cell.row, cell.col));
        gem->setOpacity(0);
        boardSprite->addChild(gem, kGemZ);
        itemSprites.push_back(gem);
        floorTiles[cell.row][cell.col]->isAnswerTile = true;
        itemOnTile[cell.row][cell.col] = gem;
    }
    return true;
}

// Lays a piece between the tile just entered and the one before it; the step is the direction of
// travel, so the offset points backwards. For Right with a 90 wide piece and 100 wide tiles it is
// -15 - 25 - 14 = -54, about half of the 106 between two centres. The caller keeps the pointer:
// makeRoad in lineVector, handMove in hintPieces.
engine::Scale9Sprite* DirectionLineLayer::roadPiece(int tileIndex, Step step) {
    bool vertical = step == Step::Down || step == Step::Up;
    engine::Scale9Sprite* piece = engine::Scale9Sprite::create(
        picture(vertical ? "picture/g02_p%d_line_2.png" : "picture/g02_p%d_line_1.png", pictureSet));
    if (!piece || !lastFloorTile) return piece;
    engine::Size p = piece->getContentSize();
    engine::Size t = lastFloorTile->getContentSize();
    Vec2 offset;
    switch (step) {
        case Step::Down: offset = Vec2(0.f, p.height / 6 + t.height / 4 + 10.f); break;
        case Step::Up: offset = Vec2(0.f, -p.height / 6 - t.height / 4 - 10.f); break;
        case Step::Right: offset = Vec2(-p.width / 6 - t.width / 4 - 14.f, 0.f); break;
        default: offset = Vec2(p.width / 6 + t.width / 4 + 14.f, 0.f); break;
    }
    piece->setPosition(tileCentre(tileIndex / kCols, tileIndex % kCols) + offset);
    piece->setTag(vertical ? 1 : 2);
    boardSprite->addChild(piece, kRoadZ);
    lastRoadPiece = piece;
    return piece;
}

// Takes the direction from curRow and curCol, which must still name the old end of the line.
// Step::None lays nothing.
void DirectionLineLayer::makeRoad(int tileIndex) {
    engine::log("$$i,lastRow,lastColum %d %d %d", tileIndex, curRow, curCol);
    Step step = routetiles::stepBetween({curRow, curCol}, {tileIndex / kCols, tileIndex % kCols});
    switch (step) {
        case Step::None: return;
        case Step::Down: engine::log("下"); break;
        case Step::Up: engine::log("上"); break;
        case Step::Right:
            engine::log("打印贴图所在的地板来看看 %d", tileIndex);
            engine::log("右");
            break;
        case Step::Left: engine::log("左"); break;
    }
    if (engine::Scale9Sprite* piece = roadPiece(tileIndex, step)) lineVector.push_back(piece);
}

// Start and goal of a pass get the same shift of 200 downwards, so the hand's path runs parallel
// to the line it shows.
Vec2 DirectionLineLayer::handPoint(int tileIndex) const {
    return tileCentre(tileIndex / kCols, tileIndex % kCols) - Vec2(0.f, 200.f);
}

// Without the skeleton, or without a tile to measure by, no hand is placed. It starts transparent
// and shows when its first pass is due.
void DirectionLineLayer::addHand() {
    handSpine = engine::SkeletonAnimation::createWithJsonFile("UtilitiesSpine/teaching_hand.json",
                                                              "UtilitiesSpine/teaching_hand.atlas.txt", 1.f);
    if (!handSpine || !lastFloorTile) return;
    engine::Size t = lastFloorTile->getContentSize();
    handSpine->setName("hintHand");
    handSpine->setPosition(startBlank->getPositionX() + t.width, startBlank->getPositionY() - t.height - 80.f);
    handSpine->setOpacity(0);
    boardSprite->addChild(handSpine, kHandZ);
}

// Runs one pass of the hand and queues the next. Type 1 lays its pieces at 0.7, 1.7 and 2.7 s
// while the hand crosses one tile per second; the other type shows the turn down, tile 27 at once
// and 35 after 0.5 s. Clean-up comes at steps + 0.5 s, so 3.5 s for three steps, and the next pass
// starts at 6 s.
void DirectionLineLayer::handMove(int type, int steps, Vec2 from, Vec2 to) {
    // Clearing hintActive ends the repeats, because a pass that is already queued returns here
    // without queueing another.
    if (!hintActive || !handSpine) return;
    engine::SkeletonAnimation* hand = handSpine;
    hand->setOpacity(255);
    auto lay = [this](int tileIndex, Step step) {
        if (engine::Scale9Sprite* piece = roadPiece(tileIndex, step)) hintPieces.push_back(piece);
    };
    float seconds = static_cast<float>(steps);
    hand->runAction(Sequence::create(
        CallFunc::create([=, this] {
            hand->setPosition(from);
            hand->runAction(MoveTo::create(seconds, to));
            if (type == 1) {
                playSound(path("music/g02_voice_teach_2.mp3"));
                hand->runAction(Sequence::create(DelayTime::create(0.7f), CallFunc::create([=] { lay(17, Step::Right); }),
                                                 DelayTime::create(1.f), CallFunc::create([=] { lay(18, Step::Right); }),
                                                 DelayTime::create(1.f), CallFunc::create([=] { lay(19, Step::Right); })));
            } else {
                playSound(path("music/g02_voice_teach_3.mp3"));
                lay(27, Step::Down);
                hand->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([=] { lay(35, Step::Down); })));
            }
        }),
        DelayTime::create(seconds + 0.5f), CallFunc::create([this, hand] {
            // The end of a pass also reopens drawing after the lock at tile 19. A pass stopped
            // early does not get here, so its pieces wait in hintPieces for the next pass that
            // completes, or go with the board.
            hand->setOpacity(0);
            for (engine::Scale9Sprite* piece : hintPieces) piece->removeFromParent();
            hintPieces.clear();
            setAble();
        })));
    // The repeat is a second action beside the pass, not a part of it; stopAllActions on the hand
    // ends both, along with the movement and the pieces still to be laid.
    hand->runAction(Sequence::create(DelayTime::create(6.f),
                                     CallFunc::create([=, this] { handMove(type, steps, from, to); })));
}

// touchEnabled only decides whether the line may change. With it off, touches still arrive, reset
// idleSeconds and move the finger trail; setTouchState is the switch for the listener.
void DirectionLineLayer::setAble() {
    touchEnabled = true;
}

void DirectionLineLayer::setUnable() {
    touchEnabled = false;
}

// --- Timers and touch -------------------------------------------------------------------------

void DirectionLineLayer::updateCustom(float) {
    ++idleSeconds;
    engine::log("已经开始的时间 %d", idleSeconds);
    // After 18 ticks without a touch the reminder plays and the count starts again, so it repeats
    // at 36, 54 and so on. began, moved and the stage change set the count back to 0.
    if (idleSeconds >= kIdleVoiceSeconds) {
        playSound(path("music/g02_voice_teach_4.mp3"));
        idleSeconds = 0;
    }
}

void DirectionLineLayer::canClickCustom(float) {
    ++elapsedSeconds;
    // The equality holds for a single tick, so a lock set after it, such as the one at tile 19, is
    // not undone by this timer. In the teaching level the sixth tick falls shortly before the
    // hand's first pass at 7 s.
    if (elapsedSeconds == kUnlockSeconds) setAble();
    engine::log("已经开始的时间 %d", elapsedSeconds);
}

void DirectionLineLayer::setTouchState(bool on) {
    routetiles::switchTouches(this, on, routetiles::skyHandlers(this), touchListener, listenerOn);
}

// Null for an index outside 0..47, so the result needs a test before use.
DirectionShape* DirectionLineLayer::tileOf(int index) const {
    return index >= 0 && index < kRows * kCols ? floorTiles[index / kCols][index % kCols] : nullptr;
}

DirectionShape* DirectionLineLayer::tileAt(int row, int col) const {
    return row >= 0 && row < kRows && col >= 0 && col < kCols ? floorTiles[row][col] : nullptr;
}

// The tag has to equal row * kCols + column: isStartTile and began compare it with such an index,
// and moved splits it back into row and column.
int DirectionLineLayer::indexOf(const DirectionShape* tile) {
    return tile->getTag();
}

bool DirectionLineLayer::isStartTile(const DirectionShape* tile) const {
    return indexOf(tile) == startRow * kCols + startCol;
}

DirectionShape* DirectionLineLayer::tileUnder(engine::Touch* touch) const {
    // The listener is switched on before a board is built, and a failed load leaves none, so a
    // touch can come without a board; null makes began and moved pass it over.
    if (!boardSprite) return nullptr;
    return routetiles::tileAtPoint(floorTiles, tileHalfSize, boardSprite->convertToNodeSpace(touch->getLocation()));
}

void DirectionLineLayer::skyTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    began(touches, event, false);
}

void DirectionLineLayer::skyTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    moved(touches, event, false);
}

void DirectionLineLayer::skyTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {
    engine::log("TouchTest onTouchesEnd");
    // Lifting the finger only hides the trail. The line drawn so far stays and can be continued
    // from its end.
    if (fingerTrail) fingerTrail->setOpacity(0);
}

void DirectionLineLayer::skyTouchesCancelled(const std::vector<engine::Touch*>&, engine::Event*) {
    if (fingerTrail) fingerTrail->setOpacity(0);
}

// A call from the moved handler is one hop: it never hands the touch back again.
void DirectionLineLayer::began(const std::vector<engine::Touch*>& touches, engine::Event* event, bool fromMoved) {
    idleSeconds = 0;
    engine::log("TouchTest onTouchesBegin");
    // Cutting or extending the line by a tap is for the scored stages; in the teaching level the
    // line changes through moves alone.
    if (!realLevel || !touchEnabled) return;
    for (engine::Touch* touch : touches) {
        DirectionShape* tile = tileUnder(touch);
        if (!tile) continue;
        engine::log("isCanBack   %d", tile->isCanBack ? 1 : 0);
        bool isEnd = indexOf(tile) == curRow * kCols + curCol;
        // An earlier tile of the line, or the start, becomes the point to cut back to. The line's
        // end is left out, having nothing after it to cut.
        if ((tile->isOnRoute || isStartTile(tile)) && !isEnd) {
            routetiles::cutRouteBack(routeState(), {curRow, curCol, kCols}, tile, isStartTile(tile));
        } else if (!tile->isOnRoute && !fromMoved) {
            // A tap on a free tile is treated as a one-point move, so a line can also be built by
            // tapping; moved() tests whether the tile adjoins the end.
            moved({touch}, event, true);
        }
    }
}

// Changes the line by at most one tile per touch point. A point whose tile does not adjoin the
// line's end is dropped, so a fast swipe that skips a tile changes nothing until the finger is
// beside the end again.
void DirectionLineLayer::moved(const std::vector<engine::Touch*>& touches, engine::Event* event, bool fromBegan) {
    engine::log("TouchTest onTouchesMoved");
    engine::log("%d *****   %d", curRow, curCol);
    idleSeconds = 0;
    for (engine::Touch* touch : touches) {
        if (fingerTrail) {
            fingerTrail->setPosition(touch->getLocation() - Vec2(margin.width / 2, margin.height / 2));
            fingerTrail->setOpacity(80);
        }
        DirectionShape* tile = tileUnder(touch);
        // lineFinished is tested for each touch, because finishLine may have run for an earlier
        // touch of this same call and the walk is then using up skipVec.
        if (!tile || lineFinished) continue;
        int index = indexOf(tile);
        bool neighbour = routetiles::stepBetween({curRow, curCol}, {index / kCols, index % kCols}) != Step::None;
        if (!neighbour || !tile->isCanBack || !touchEnabled || !(tile->hasItem || tile->isStart)) continue;
        engine::log("**(*(*(*( %d", index);
        // In the teaching level an accepted step stops the demonstration. Its pieces are hidden
        // rather than removed, since the stopped pass can no longer empty hintPieces and a later
        // one will.
        if (!realLevel) {
            hintActive = false;
            if (handSpine) {
                handSpine->setOpacity(0);
                handSpine->stopAllActions();
            }
            for (engine::Scale9Sprite* piece : hintPieces) piece->setOpacity(0);
            // Tile 19 is the corner of the taught way. The first arrival locks drawing and takes
            // hasItem from 17 and 18, so the line cannot be drawn back past the corner; returning
            // from 27 to 19 runs only the hand's part again.
            if (index == 19) {
                if (teachTurnPending) {
                    teachTurnPending = false;
                    setUnable();
                    if (DirectionShape* t = tileOf(17)) t->hasItem = false;
                    if (DirectionShape* t = tileOf(18)) t->hasItem = false;
                }
                if (handSpine) {
                    handSpine->stopAllActions();
                    // Cleared a few lines above, this must be set again or handMove would return
                    // at once. The turn is shown after 4 s and its end reopens drawing 2.5 s
                    // later, about 6.5 s after the corner is reached.
                    hintActive = true;
                    engine::SkeletonAnimation* hand = handSpine;
                    hand->runAction(Sequence::create(DelayTime::create(4.f), CallFunc::create([this, hand] {
                                                         hand->setPosition(handPoint(19));
                                                         handMove(2, 2, handPoint(19), handPoint(35));
                                                     })));
                }
            }
        }
        // The start tile is kept out of skipVec, so the list's size is the number of drawn tiles
        // and can be compared with the length of the way.
        if (!tile->isOnRoute && !isStartTile(tile)) {
            bool wasEmpty = skipVec.empty();
            tile->isOnRoute = true;
            skipVec.push_back(tile);
            // makeRoad reads the old end, so curRow and curCol may change only after it; the item
            // lookup then uses the new end.
            makeRoad(index);
            curRow = index / kCols;
            curCol = index % kCols;
            if (engine::Sprite* item = itemOnTile[curRow][curCol]) skipCarrot.push_back(item);
            if (!wasEmpty) engine::log("() %d", index);
        } else if (skipVec.size() >= 2 && skipVec[skipVec.size() - 2] == tile) {
            // A move onto the last tile but one takes back a step: with 25, 26, 27 drawn, reaching
            // 26 frees 27, drops its road piece and makes 26 the end. Tiles further back fit no
            // branch, so none enters the list twice.
            skipVec.back()->isOnRoute = false;
            routetiles::removeLastPiece(lineVector);
            curRow = index / kCols;
            curCol = index % kCols;
            skipVec.pop_back();
            if (!skipCarrot.empty()) skipCarrot.pop_back();
        } else if (isStartTile(tile) && skipVec.size() == 1 && !fromBegan) {
            // With one tile drawn, the tile before it is the start, which skipVec does not hold,
            // so the step back is left to the cut in began().
            began({touch}, event, true);
        }
        engine::log("selectNum %ld", ++selectNum);
        logicalNoCut();
        playSound(path(skipCarrot.size() % 2 == 0 ? "music/move1.mp3" : "music/move2.mp3"));
        engine::log("dianzhongle");
        // Length alone ends the drawing, right or wrong: for a way of five tiles the walk starts
        // as soon as the fifth is added.
        if (skipVec.size() == level.carrots.size()) finishLine();
    }
}

void DirectionLineLayer::logicalNoCut() {
    routetiles::closeRouteTail(skipVec, skipVec2);
}

// Bundles the three lists that describe one line, its tiles, road pieces and items, for the shared
// helpers. They must grow and shrink together, as moved() does with them.
routetiles::RouteState<DirectionShape> DirectionLineLayer::routeState() {
    return {skipVec, lineVector, skipCarrot};
}

// Freezes the line and hands it to the walk. walkPath keeps the whole way including the start,
// because skipVec is used up during the walk and each turn needs the tile the character comes
// from.
void DirectionLineLayer::finishLine() {
    engine::log("成功进洞与否");
    walkPath.clear();
    walkPath.push_back(floorTiles[startRow][startCol]);
    for (DirectionShape* tile : skipVec) walkPath.push_back(tile);
    for (DirectionShape* tile : walkPath)
        engine::log("位置信息 %f %f", static_cast<double>(tile->getPositionX()), static_cast<double>(tile->getPositionY()));
    answerHits = 0;
    for (DirectionShape* tile : skipVec)
        if (tile->isAnswerTile) ++answerHits;
    // For a way of five, four hits mean that one drawn tile lies off the way, and the line is
    // judged wrong.
    judgedRight = directionline::lineIsRight(answerHits, static_cast<int>(level.carrots.size()));
    lineFinished = true;
    setTouchState(false);
    // The last tile is dug at, not walked onto. It moves to digTile before runToTheHole looks at
    // skipVec, which leaves four walking steps for a line of five.
    digTile.assign(1, skipVec.back());
    skipVec.pop_back();
    runToTheHole();
    AudioGlobal::getInstance()->playEffect(path("music/g02_sound_walk.mp3"), true, false, 1.f, 0.f, 1.f);
    engine::log("&&&&&&&&&&%zd", skipVec.size());
    engine::log("lineVector.size()  %zd", lineVector.size());
}

// --- Walk, dig and result ---------------------------------------------------------------------

void DirectionLineLayer::runToTheHole() {
    if (fingerTrail) fingerTrail->setOpacity(0);
    hitAndRun();
}

// Performs one step of the walk per call. walkTo is given runToTheHole as its callback, which
// leads back here until skipVec is empty and the dig begins; a line of one tile digs at once.
void DirectionLineLayer::hitAndRun() {
    engine::log("all 进洞逻辑执行");
    engine::log("跳跃的数量 %zd", skipVec.size());
    if (!skipVec.empty()) {
        engine::log("兔子移、地板变");
        // The turn comes first because it replaces the character's skeleton, and a walk started on
        // the old one would be lost with it. leaveFirstTile comes last, as the turn and the walk
        // both read skipVec.front().
        truckRotate();
        routetiles::walkTo(characterSpine, nullptr, skipVec.front()->getPosition(), kStepSeconds,
                           [this] { runToTheHole(); });
        routetiles::leaveFirstTile(routeState(), itemSprites);
    } else {
        AudioGlobal::getInstance()->stopAllEffects();
        std::size_t n = walkPath.size();
        // walkPath holds the start and at least one drawn tile, so n - 2 is in range. This turns
        // the character towards the dig tile from the last tile it walked to.
        turnCharacter(walkPath[n - 2]->getPosition(), walkPath[n - 1]->getPosition(), true);
        digAndShow();
        lineRemove();
    }
    engine::log("skipVec.size %zd ", skipVec.size());
}

void DirectionLineLayer::truckRotate() {
    // Finds the tile the character stands on. A line of five gives walkPath 6 entries and skipVec
    // 4 after the dig tile is taken off: 6 - 4 - 2 = 0, the start. One step later it is 6 - 3 - 2
    // = 1.
    std::size_t at = walkPath.size() - skipVec.size() - 2;
    Vec2 from = walkPath[at]->getPosition(), to = skipVec.front()->getPosition();
    engine::log("转啊转 %f %f %f %f", static_cast<double>(from.x), static_cast<double>(from.y), static_cast<double>(to.x),
                static_cast<double>(to.y));
    turnCharacter(from, to, false);
}

// Picks a skeleton by the direction of travel and records it in finalFacing: 1 up, 2 right, 3
// down, 4 left. Left is the right-facing skeleton mirrored. x is compared first, and two equal
// points count as down. The old skeleton is removed, so a pointer to it must not be kept across
// this call.
void DirectionLineLayer::turnCharacter(const Vec2& from, const Vec2& to, bool last) {
    const char* file = "spine/g02_p1_ani_npc_1";
    bool mirrored = false;
    if (to.x > from.x) {
        engine::log(last ? "最后右转" : "右转");
        finalFacing = 2;
    } else if (to.x < from.x) {
        engine::log(last ? "最后左转" : "左转");
        mirrored = true;
        finalFacing = 4;
    } else if (to.y > from.y) {
        engine::log(last ? "最后上转" : "上转");
        file = "spine/g02_p1_ani_npc_3";
        finalFacing = 1;
    } else {
        engine::log(last ? "最后下转" : "下转");
        file = "spine/g02_p1_ani_npc_2";
        finalFacing = 3;
    }
    if (characterSpine) {
        // Read before the removal and kept in a member, so the position also survives a skeleton
        // that fails to load and is there for the next turn.
        savedCharacterPos = characterSpine->getPosition();
        characterSpine->removeFromParent();
    }
    std::string base = path(file);
    characterSpine = engine::SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas.txt", 1.f);
    if (!characterSpine) return;
    characterSpine->setName("character");
    characterSpine->setFlippedX(mirrored);
    characterSpine->setPosition(savedCharacterPos);
    characterSpine->setOpacity(255);
    characterSpine->setAnimation(2, "walk", true);
    boardSprite->addChild(characterSpine, kCharacterZ);
}

void DirectionLineLayer::digAndShow() {
    DirectionShape* dig = digTile.front();
    Vec2 at = dig->getPosition();
    Vec2 beside = at;
    // The character stops short of the tile on the side it came from: walking right (2) it stands
    // 70 to the left, walking down (3) 100 above.
    switch (finalFacing) {
        case 1: beside = at + Vec2(0.f, -40.f); break;
        case 2: beside = at + Vec2(-70.f, 0.f); break;
        case 3: beside = at + Vec2(0.f, 100.f); break;
        default: beside = at + Vec2(70.f, 0.f); break;
    }
    runAction(Sequence::create(
        CallFunc::create([this, beside] {
            if (characterSpine) characterSpine->runAction(MoveTo::create(0.5f, beside));
        }),
        DelayTime::create(0.1f), CallFunc::create([this] {
            if (!characterSpine) return;
            for (const char* name : {"dig", "spin", "spin", "spin", "spin", "back"})
                characterSpine->addAnimation(2, name, false);
        }),
        DelayTime::create(0.6f), CallFunc::create([this] {
            // Needed besides the stop in hitAndRun: for a line of one tile, finishLine starts the
            // walking sound after that stop has run.
            AudioGlobal::getInstance()->stopAllEffects();
            playSound(path("music/g02_sound_dig.mp3"));
        }),
        DelayTime::create(0.1f), CallFunc::create([this, at] {
            holeSpine = engine::SkeletonAnimation::createWithJsonFile(path("spine/g02_p1_hole_1.json"),
                                                                      path("spine/g02_p1_hole_1.atlas.txt"), 1.f);
            if (!holeSpine) return;
            holeSpine->setPosition(at);
            holeSpine->setAnimation(0, "open", false);
            boardSprite->addChild(holeSpine, kHoleZ);
            holeOverlaySpine = engine::SkeletonAnimation::createWithJsonFile(path("spine/g02_p1_hole_2.json"),
                                                                             path("spine/g02_p1_hole_2.atlas.txt"), 1.f);
            if (!holeOverlaySpine) return;
            holeOverlaySpine->setAnimation(0, "spen", false);
            holeSpine->addChild(holeOverlaySpine, 1001);
        }),
        DelayTime::create(3.5f), CallFunc::create([this] { showResult(); }), DelayTime::create(0.8f),
        CallFunc::create([this] {
            // The teaching level gets neither stars nor a screenshot and goes straight on. For a
            // wrong line the screenshot is requested before screenChange, which may start fading
            // the board.
            if (realLevel) {
                if (judgedRight) {
                    if (starBar) starBar->runRightAction();
                } else {
                    if (starBar) starBar->runWrongAction();
                    captureRoundScreenShot(stageIndex, 0.f);
                }
            }
            screenChange();
        })));
}

// Shows a gem for a right line and rubbish for a wrong one at the dug tile, rising from 40 to 70
// above its centre. A picture that fails to load skips the display, but sound and score are
// already done by then.
void DirectionLineLayer::showResult() {
    Vec2 at = digTile.front()->getPosition();
    engine::Sprite* found = nullptr;
    if (judgedRight) {
        // The teaching level plays the same success but leaves rightStages and score untouched.
        if (realLevel) {
            ++rightStages;
            score = routetiles::scoreFor(rightStages);
        }
        playSound(path("music/g02_sound_right.mp3"));
        playSound(path("music/g02_t.mp3"));
        char file[96];
        std::snprintf(file, sizeof file, "picture/g02_p%d_gem_%d.png", pictureSet, static_cast<int>(nextRandom() % 4) + 1);
        found = engine::Sprite::create(path(file));
        if (found) found->setName("foundGem");
    } else {
        playSound(path("music/g02_sound_wrong.mp3"));
        playSound(path("music/g02_voice_wrong_1.mp3"));
        char file[96];
        std::snprintf(file, sizeof file, "picture/g02_p%d_rubbish_%d.png", pictureSet,
                      static_cast<int>(nextRandom() % 3) + 1);
        found = engine::Sprite::create(path(file));
        if (found) found->setName("foundRubbish");
    }
    if (!found) return;
    found->setPosition(at + Vec2(0.f, 40.f));
    boardSprite->addChild(found, kHandZ);
    found->runAction(MoveTo::create(0.3f, at + Vec2(0.f, 70.f)));
    if (!judgedRight) return;
    if (auto* star = engine::SkeletonAnimation::createWithJsonFile(path("spine/uti_star_ani.json"),
                                                                   path("spine/uti_star_ani.atlas.txt"), 1.f)) {
        star->setPosition(found->getContentSize().width / 2, star->getContentSize().height / 2 + 80.f);
        star->setAnimation(2, "appear", false);
        star->addAnimation(2, "std", false);
        // As a child of the found gem the star rises with it and leaves the board with it.
        found->addChild(star);
    }
}

void DirectionLineLayer::lineRemove() {
    routetiles::removeFirstPiece(lineVector);
}

// --- Stage change and the end -----------------------------------------------------------------

void DirectionLineLayer::screenChange() {
    idleSeconds = 0;
    // The teaching level closes after 5 s, a scored stage moves on after 4 s, and the last stage
    // keeps its board for 5 s before the win screen. The two closings that change the board run on
    // logicLayer, so stopAllActions on this layer does not end them.
    if (!realLevel) {
        logicLayer->runAction(Sequence::create(
            CallFunc::create([this] { allFadeOut(); }), DelayTime::create(2.f), CallFunc::create([] {
                AudioGlobal::getInstance()->playEffect("UtilitiesMusic/voice_gai_teach.mp3", false, true, 1.f, 0.f, 1.f);
            }),
            DelayTime::create(3.f), CallFunc::create([this] { leaveTeachingLevel(); })));
    } else if (stageIndex >= directionline::kStages) {
        runAction(Sequence::create(DelayTime::create(4.f), CallFunc::create([] {}), DelayTime::create(1.f),
                                   CallFunc::create([this] {
                                       // Stopped before the win screen so that the idle reminder
                                       // cannot play over it.
                                       unschedule(kIdleTimerKey);
                                       addCheckPointWinScreen();
                                   })));
    } else {
        logicLayer->runAction(Sequence::create(CallFunc::create([this] { allFadeOut(); }), DelayTime::create(4.f),
                                               CallFunc::create([this] { stepToNextStage(); })));
    }
}

// The teaching level's closing and a skip during it both lead here; only the first counts.
void DirectionLineLayer::leaveTeachingLevel() {
    // A skip during the closing leaves the logicLayer sequence running. Whichever comes first sets
    // realLevel in stepToNextStage, and the later call ends here instead of jumping over a stage.
    if (realLevel) return;
    stepToNextStage();
}

void DirectionLineLayer::allFadeOut() {
    // Covers the items, the road pieces and the character; tiles and cards stay visible until
    // stepToNextStage removes them.
    for (engine::Sprite* item : itemSprites) routetiles::fadeOutLate(item);
    for (engine::Scale9Sprite* piece : lineVector) routetiles::fadeOutLate(piece);
    routetiles::fadeOutLate(characterSpine);
}

// Tears the old board down completely, then builds the next level with the same steps as the first
// one. A pointer to a removed node has to be cleared here, because later code takes a non-null
// member as a live node.
void DirectionLineLayer::stepToNextStage() {
    idleSeconds = 0;
    for (engine::Sprite* item : itemSprites) item->removeFromParent();
    for (auto& row : floorTiles)
        for (DirectionShape*& tile : row) {
            if (tile) tile->removeFromParent();
            tile = nullptr;
        }
    for (auto& row : itemOnTile) row.fill(nullptr);
    // The cards hang on logicLayer and need their own removal; hand, hole, road pieces and found
    // item are children of the board and go with it. The list holds copies of the pointers, so the
    // members are cleared separately below.
    for (Node* node : std::initializer_list<Node*>{characterSpine, boardSprite, firstCard, secondCard})
        if (node) node->removeFromParent();
    characterSpine = nullptr;
    boardSprite = nullptr;
    firstCard = secondCard = nullptr;
    firstCardLabel = secondCardLabel = nullptr;
    handSpine = nullptr;
    holeSpine = holeOverlaySpine = nullptr;
    startBlank = nullptr;
    lastFloorTile = nullptr;
    lastRoadPiece = nullptr;
    hintPieces.clear();
    // finishLine switched the listener off for the walk, so each new board has to switch it on
    // again.
    setTouchState(true);
    lineFinished = judgedRight = false;
    answerHits = 0;
    digTile.clear();
    walkPath.clear();
    skipCarrot.clear();
    lineVector.clear();
    skipVec.clear();
    skipVec2.clear();
    itemSprites.clear();
    level = routetiles::RouteLevel();
    // Leaving the teaching level does not raise stageIndex, as that level took no entry of
    // levelBank; the first scored stage still reads its own.
    if (realLevel) {
        ++stageIndex;
    } else {
        realLevel = true;
        if (skipButton) skipButton->removeFromParent();
        skipButton = nullptr;
    }
    teachingRoundOver();
    if (!loadPlistData(stageIndex)) return;
    creatLogicLayer();
    if (!creatFloor()) return;
    creatNextUI();
}

void DirectionLineLayer::skipTeachBtnClick(engine::Ref*, TouchPhase phase) {
    if (!routetiles::isSkipTouchDown(phase)) return;
    skipTeaching();
}

void DirectionLineLayer::skipTeaching() {
    // Also makes a second skip harmless once the scored stages have begun.
    if (realLevel) return;
    if (handSpine) handSpine->setOpacity(0);
    // The teaching level may have left drawing locked, and the hand that would unlock it at the
    // end of its pass is about to be removed.
    setAble();
    AudioGlobal::getInstance()->stopAllEffects();
    // Ends a running dig sequence, whose later steps would otherwise use digTile and the board
    // after they are cleared.
    stopAllActions();
    // The change of level is queued as an action instead of called directly, so a fault found
    // while the teaching board is being built can return through the build steps before that board
    // is torn down.
    runAction(Sequence::create(CallFunc::create([this] { leaveTeachingLevel(); })));
}

// --- Helpers ----------------------------------------------------------------------------------

std::string DirectionLineLayer::path(const std::string& relative) const {
    return routetiles::assetPath("DirectionLine", relative);
}

std::string DirectionLineLayer::picture(const char* format, int number) const {
    return routetiles::assetPicture("DirectionLine", format, number);
}

// The class draws its random numbers through here: the level bank, the family, the tile variants
// and the found pictures.
long DirectionLineLayer::nextRandom() {
    return engine::random::next48();
}
