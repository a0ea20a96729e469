/*
 * Runs a story puzzle in which the pieces themselves are dragged from a list at the right onto
 * spots of their type. loadStageForPlist() builds pieceList and spotList side by side from the
 * plist, and initGame() sets out the first three pieces and turns touch on. A matched piece glides
 * to its spot and ends in isWin(), which closes up the list or, when the last spot is filled,
 * plays one of two success scenes that lead to nextStage(). Piece records are shared between the
 * list, the current selection and running callbacks, so one that has left the list lives until its
 * glide ends.
 */
#include "games/puzzles/Puzzle/PuzzleLayer.h"

#include <functional>
#include <vector>

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventListenerTouch.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "games/puzzles/PuzzleSpots/PuzzleStageData.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;

namespace {
constexpr float kGlideSeconds = 0.5f;
// Waiting and dragged pieces lie above everything on the board; a matched one drops to kPlacedZ,
// still over the picture and the spot pictures at 1.
constexpr int kPieceZ = 10;
constexpr int kPlacedZ = 2;
constexpr int kShownPlaces = 3;

}  // namespace

PuzzleLayer::PuzzleLayer() : PuzzleLayerBase("Puzzle/", "story puzzle") {}

PuzzleLayer::~PuzzleLayer() {
    clearRes();
    spotList.clear();
}

engine::Node* PuzzleLayer::getBoard() const {
    return boardLayer;
}

void PuzzleLayer::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    puzzlespots::StageKeys keys = puzzlespots::readStageKeys(stageData, gameName);
    // Both keys must be present, though their values are not read here. The first fault found is
    // kept: with both missing, the message names "hadG".
    for (const char* key : {"hadG", "GTpIdx"})
        if (stageData.find(key) == stageData.end() && keys.fault.empty())
            keys.fault = std::string("the stage has no \"") + key + "\"";
    stageIndex = 0;
    stageCount = keys.stageCount;
    picSetId = keys.picSetId;
    stageIdList = keys.ids;
    shuffle(stageIdList, randomBelow);

    boardLayer = engine::Layer::create();
    boardLayer->setPosition(logicVisibleDiff.width / 2, logicVisibleDiff.height / 2);
    addChild(boardLayer, 2);
    bgSprite = engine::Sprite::create(gamePath(numbered("g19_p%d_bg_01.png", picSetId)));
    if (!bgSprite) bgSprite = engine::Sprite::create();
    bgSprite->setScale(0.5f);
    bgSprite->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(bgSprite, 1);
    listBack = engine::Sprite::create(gamePath(numbered("g19_p%d_stage4_uiback.png", picSetId)));
    if (listBack) {
        listBack->setName("piecePanel");
        listBack->setScale(0.5f);
        // Half the shown width in from the edge puts the panel flush with the right side: 1000
        // visible and a panel of 200 give x = 900.
        listBack->setPosition(visibleSize.width - listBack->getBoundingBox().size.width / 2, visibleSize.height / 2);
        addChild(listBack, 1);
    }
    maskLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 127));
    maskLayer->setName("maskLayer");
    maskLayer->setVisible(false);
    addChild(maskLayer, 3);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    starLayer = StarLayer1::create(engine::Vec2(0.3f * window.width, 0.45f * window.height), 3);
    if (starLayer) {
        starLayer->setPosition(0.5f * window.width, 0.5f * window.height);
        addChild(starLayer, 100);
    }
    if (!keys.fault.empty()) {
        endForFault(keys.fault);
        return;
    }
    loadStageForPlist(gamePath("stage" + stageIdList.front() + ".plist"));
    if (finished) return;
    // Started after the load because initGame() calls stopAllEffects(), which would cut off a
    // voice begun earlier.
    AudioGlobal::getInstance()->playEffects(this, 0.f, gamePath(numbered("music/g39_voice_story_%d_1.mp3", keys.playType)),
                                            gamePath(numbered("music/g39_voice_story_%d_2.mp3", keys.playType)), "", "");
}

void PuzzleLayer::loadStageForPlist(const std::string& path) {
    engine::ValueMap root = engine::FileUtils::getInstance()->getValueMapFromFile(path);
    // An empty map is not parsed; the default StageFile gets its fault text on the next line, and
    // stagePicture() receives both cases alike.
    puzzlespots::StageFile file = root.empty() ? puzzlespots::StageFile{} : puzzlespots::readStoryStage(root);
    if (root.empty()) file.fault = "the stage file \"" + path + "\" is missing or empty";
    stagePic = stagePicture(file, path);
    if (!stagePic) return;
    // What a finger takes and where it goes: every piece, and the back picture over each spot.
    const engine::Size least(kLeastPiecePixels, kLeastPiecePixels);
    const std::string back = gamePath(numbered("p%d_game2_back.png", picSetId));
    // Every picture is fetched before the board is touched, so a missing one leaves no half-built
    // stage. The vectors hold plain pointers, meant to last only until addChild() further down in
    // this call.
    std::vector<engine::Sprite*> pieceSprites;
    std::vector<engine::Sprite*> backSprites;
    for (const puzzlespots::SpotEntry& entry : file.spots) {
        engine::Sprite* pieceSprite = needSprite(gamePath(entry.image), least);
        // The back picture is asked for only when the piece was found, so one null test covers
        // both and a spot's first missing picture ends the load.
        engine::Sprite* backSprite = pieceSprite ? needSprite(back, least) : nullptr;
        if (!backSprite) return;
        pieceSprites.push_back(pieceSprite);
        backSprites.push_back(backSprite);
    }
    if (listBack) {
        listBack->setTexture(gamePath(file.listImage));
        // Placed anew because the stage's own panel picture may have another width.
        listBack->setPosition(visibleSize.width - listBack->getBoundingBox().size.width / 2, visibleSize.height / 2);
    }
    stagePic->setScale(0.5f);
    stagePic->setPosition(0.35f * logicSize.width, 0.5f * logicSize.height);
    stagePic->setName("stagePic");
    boardLayer->addChild(stagePic, 1);
    // The value "1" selects the figure that walks a path over the picture, created only at the
    // win; any other value selects the companion, prepared now.
    if (file.sucImage == "1") {
        sucType = 1;
        sucPosList = file.figurePath;
        sucTimeList = file.figureTimes;
    } else {
        sucType = 0;
        if (!sucAni) {
            sucAni = engine::SkeletonAnimation::createWithJsonFile(gamePath("spine/g33_ani_npc_1.json"),
                                                                   gamePath("spine/g33_ani_npc_1.atlas.txt"), 1.f);
            if (sucAni) {
                sucAni->setName("companion");
                sucAni->setPosition(0.38f * visibleSize.width, -0.05f * visibleSize.height);
                // As a child of maskLayer the companion stays unseen until sucType0Action() shows
                // the mask.
                maskLayer->addChild(sucAni);
            }
        }
    }
    const engine::Vec2 at = stagePic->getPosition();
    // Taken after scaling, so it is the size shown on the board; `content` is the unscaled size
    // that the plist's pixels refer to.
    const engine::Size box = stagePic->getBoundingBox().size;
    const engine::Size content = stagePic->getContentSize();
    auto onBoard = [&](const engine::Vec2& pixel) { return puzzlespots::picturePoint(pixel, at, box, content); };
    for (size_t i = 0; i < file.spots.size(); ++i) {
        const puzzlespots::SpotEntry& entry = file.spots[i];
        auto* spot = new PuzzleObject();
        spot->autorelease();
        spot->setType(entry.type);
        // Shared ownership lets updatePuzList() erase the record while the callback that finishes
        // its glide still uses it.
        auto piece = std::make_shared<PuzSpr>();
        piece->type = entry.type;
        piece->listScale = entry.scale;
        piece->sprite = pieceSprites[i];
        piece->sprite->setScale(entry.scale);
        // Hidden until initGame() or updatePuzList() gives the piece one of the shown places;
        // skyTouchBegan() passes over hidden pieces.
        piece->sprite->setVisible(false);
        piece->sprite->setName("piece" + std::to_string(entry.type));
        boardLayer->addChild(piece->sprite, kPieceZ);
        pieceList.push_back(piece);
        const engine::Vec2 centre = onBoard(entry.center);
        // The spot keeps scene coordinates, to be compared with touches, while its back picture
        // takes the same point in board coordinates.
        spot->setCenterPos(boardLayer->convertToWorldSpace(centre));
        engine::Sprite* backSprite = backSprites[i];
        backSprite->setScale(0.5f);
        backSprite->setPosition(centre);
        backSprite->setName("spot" + std::to_string(entry.type));
        boardLayer->addChild(backSprite, 1);
        spot->setBackSprite(backSprite);
        for (const engine::Vec2& vertex : entry.outline)
            spot->getPosVec().push_back(boardLayer->convertToWorldSpace(onBoard(vertex)));
        spotList.pushBack(spot);
    }
    initGame();
}

void PuzzleLayer::initGame() {
    AudioGlobal* audio = AudioGlobal::getInstance();
    audio->stopBackgroundMusic(true);
    audio->stopAllEffects();
    audio->playBackgroundMusic(gamePath("music/BGM16.mp3"), true);
    const float W = logicSize.width, H = logicSize.height;
    listPosArr[0] = engine::Vec2(0.85f * W, 0.75f * H);
    listPosArr[1] = engine::Vec2(0.85f * W, 0.5f * H);
    listPosArr[2] = engine::Vec2(0.85f * W, 0.25f * H);
    // Places from the fourth on lie together below the screen. With H = 800 the shown places are
    // at 600, 400 and 200, and the waiting ones at -400.
    for (size_t i = kShownPlaces; i < listPosArr.size(); ++i) listPosArr[i] = engine::Vec2(0.85f * W, -0.5f * H);
    for (size_t i = 0; i < pieceList.size(); ++i) {
        PuzSpr& piece = *pieceList[i];
        piece.listIndex = static_cast<int>(i);
        // Each piece needs a place of its own index, so pieceList must not be longer than
        // listPosArr.
        piece.sprite->setPosition(listPosArr[i]);
        if (i < kShownPlaces) piece.sprite->setVisible(true);
    }
    setTouchState(true);
}

bool PuzzleLayer::skyTouchBegan(engine::Touch* touch, engine::Event*) {
    if (curTouch) return false;
    curTouch = touch;
    // 0 means a touch that holds no piece, 1 a drag; -1 is set when a selection has been dropped.
    touchMode = 0;
    for (const std::shared_ptr<PuzSpr>& piece : pieceList) {
        if (piece->placedSpot || !piece->sprite->isVisible()) continue;  // gliding to its spot
        if (!gameinput::boxContains(piece->sprite, touch->getLocation())) continue;
        // A cancelled drag glides home with touch still on, so a piece can be taken on its way; an
        // action left running would pull it away from the finger.
        piece->sprite->stopAllActions();
        selectedPiece = piece;
        // A held piece takes the scale of the stage picture, so it is seen at the size it has to
        // fit; listScale returns when it is back in the list.
        piece->sprite->setScale(0.5f);
        touchMode = 1;
        break;
    }
    return true;
}

void PuzzleLayer::skyTouchMoved(engine::Touch* touch, engine::Event*) {
    if (touch != curTouch || touchMode != 1 || !selectedPiece) return;
    // Adding the delta keeps the piece under the finger at the point where it was taken, without a
    // jump to its centre.
    selectedPiece->sprite->setPosition(selectedPiece->sprite->getPosition() + touch->getDelta());
}

void PuzzleLayer::skyTouchEnded(engine::Touch* touch, engine::Event*) {
    if (touch != curTouch) return;
    curTouch = nullptr;
    // A touch that took no piece also gets the wrong-answer sound, and touch stays on because
    // nothing has to glide.
    if (touchMode != 1 || !selectedPiece) {
        playSound(gamePath("music/sound_game_answerwrong.mp3"));
        return;
    }
    const engine::Vec2 point = touch->getLocation();
    std::shared_ptr<PuzSpr> piece = selectedPiece;
    PuzzleObject* accepting = nullptr;
    for (PuzzleObject* spot : spotList) {
        // Filled spots stay in spotList here, so isSuc() has to rule them out; with two spots of
        // one type, the second piece can then only go to the free one.
        if (!spot->isSuc() && spot->getType() == piece->type && spot->holds(point)) {
            accepting = spot;
            break;
        }
    }
    // Covers both outcomes: a refused piece turns touch on again when it is home, an accepted one
    // through isWin().
    setTouchState(false);
    if (!accepting) {
        playSound(gamePath("music/sound_game_answerwrong.mp3"));
        engine::Sprite* sprite = piece->sprite;
        // listIndex is renumbered by updatePuzList(), so the piece goes to its present place,
        // which need not be the one it was taken from.
        gameinput::returnToPlace(sprite, listPosArr[static_cast<size_t>(piece->listIndex)], kGlideSeconds, [this, piece] {
            piece->sprite->setScale(piece->listScale);
            if (selectedPiece == piece) {
                selectedPiece = nullptr;
                touchMode = -1;
            }
            setTouchState(true);
        });
        return;
    }
    accepting->setPuzSpr(piece->sprite);
    // Set before the glide starts, so skyTouchBegan() cannot pick the piece up again on its way.
    piece->placedSpot = accepting;
    playSound(gamePath("music/sound_game_click.mp3"));
    piece->sprite->setLocalZOrder(kPlacedZ);
    const engine::Vec2 rest = boardLayer->convertToNodeSpace(accepting->getCenterPos());
    // The glide finishes its own piece: a piece taken after a resume keeps its drag.
    piece->sprite->runAction(Sequence::create(engine::MoveTo::create(kGlideSeconds, rest),
                                              CallFunc::create([this, piece] { isWin(piece); })));
}

void PuzzleLayer::skyTouchCancelled(engine::Touch* touch, engine::Event*) {
    if (touch != curTouch) return;
    curTouch = nullptr;
    // A cancelled drag puts its piece back in the list.
    if (touchMode == 1 && selectedPiece) {
        std::shared_ptr<PuzSpr> piece = selectedPiece;
        selectedPiece = nullptr;
        touchMode = -1;
        // The selection is already dropped and touch was not turned off, so the callback only has
        // the scale to restore and needs no `this`.
        gameinput::returnToPlace(piece->sprite, listPosArr[static_cast<size_t>(piece->listIndex)], kGlideSeconds,
                                 [piece] { piece->sprite->setScale(piece->listScale); });
    }
}

void PuzzleLayer::isWin(const std::shared_ptr<PuzSpr>& piece) {
    if (finished) return;
    // The piece and the spot's back picture both go, which leaves the stage picture itself to be
    // seen at that place.
    piece->sprite->setVisible(false);
    if (piece->placedSpot && piece->placedSpot->getBackSprite()) piece->placedSpot->getBackSprite()->setVisible(false);
    bool unfilled = false;
    for (PuzzleObject* spot : spotList) unfilled = unfilled || !spot->isSuc();
    if (unfilled) {
        // The index is looked up by identity now rather than carried through the glide, since the
        // list may have been renumbered in between.
        for (size_t i = 0; i < pieceList.size(); ++i) {
            if (pieceList[i] == piece) {
                updatePuzList(static_cast<int>(i));
                break;
            }
        }
        // The 0.6 seconds outlast the 0.5 second glides started by updatePuzList(), so touch
        // returns when the list is at rest.
        runAction(Sequence::create(DelayTime::create(0.6f), CallFunc::create([this, piece] {
            if (selectedPiece == piece) {
                selectedPiece = nullptr;
                touchMode = -1;
            }
            setTouchState(true);
        })));
        return;
    }
    playVoice("UtilitiesMusic/sound_win.mp3");
    setTouchState(false);
    // Reached only with every spot filled; the last piece stays in pieceList until nextStage() or
    // clearRes() empties it.
    setRoundDecided();
    if (sucType == 1)
        sucType1Action();
    else
        sucType0Action();
}

// Closes the gap left by a placed piece. With A, B, C, D and index 1 placed, A keeps place 0, C
// moves up to 1, and D, until then hidden below the screen, becomes visible and glides to 2.
void PuzzleLayer::updatePuzList(int placedIndex) {
    if (placedIndex < 0 || static_cast<size_t>(placedIndex) >= pieceList.size()) return;
    pieceList.erase(pieceList.begin() + placedIndex);
    for (size_t i = 0; i < pieceList.size(); ++i) {
        PuzSpr& piece = *pieceList[i];
        // Renumbered even for the piece under the finger, which is not moved: if its drop is
        // refused it returns to the new place.
        piece.listIndex = static_cast<int>(i);
        if (&piece == selectedPiece.get() && touchMode == 1) continue;  // held by the finger
        if (i < kShownPlaces) {
            piece.sprite->setVisible(true);
            piece.sprite->runAction(engine::MoveTo::create(kGlideSeconds, listPosArr[i]));
        } else {
            piece.sprite->setPosition(listPosArr[i]);
        }
    }
}

void PuzzleLayer::sucType0Action() {
    if (sucAni) {
        sucAni->setAnimation(0, "happy", false);
        sucAni->addAnimation(0, "std", true, 0.f);
    }
    maskLayer->setVisible(true);
    if (starLayer) starLayer->runRightAction();
    // The delay runs on the layer, not on the companion, so the game goes on even when the
    // skeleton could not be created.
    runAction(Sequence::create(DelayTime::create(1.5f), CallFunc::create([this] {
        ++stageIndex;
        nextStage();
    })));
}

// Turns fractions of the stage picture, counted from its lower left corner, into a board point.
// With the picture at (350, 300) and a box of 400 by 300, (0.25, 0.5) gives (250, 300).
engine::Vec2 PuzzleLayer::pathPoint(const engine::Vec2& f) const {
    const engine::Vec2 at = stagePic->getPosition();
    const engine::Size box = stagePic->getBoundingBox().size;
    return engine::Vec2(at.x - box.width / 2 + box.width * f.x, at.y - box.height / 2 + box.height * f.y);
}

void PuzzleLayer::sucType1Action() {
    sucAni = engine::SkeletonAnimation::createWithJsonFile(gamePath("spine/g03_ani_story.json"),
                                                           gamePath("spine/g03_ani_story.atlas.txt"), 1.f);
    engine::Vector<engine::FiniteTimeAction*> steps;
    if (sucAni) {
        sucAni->setName("storyFigure");
        sucAni->setScale(0.2f);
        sucAni->setAnimation(0, "std", true);
        // The figure starts on the first path point, so the path must not be empty.
        sucAni->setPosition(pathPoint(sucPosList.front()));
        boardLayer->addChild(sucAni, kPlacedZ);
        // Entry k holds the time of the leg from point k-1 to point k, and entry 0 is not used.
        // Times of 0, 1.5 and 2 make two legs that take 3.5 seconds together.
        for (size_t k = 1; k < sucPosList.size(); ++k)
            steps.pushBack(engine::MoveTo::create(sucTimeList[k], pathPoint(sucPosList[k])));
    } else {
        // Without a figure the same total time is waited out, so the stars and the next stage come
        // at the usual moment.
        float walk = 0.f;
        for (size_t k = 1; k < sucTimeList.size(); ++k) walk += sucTimeList[k];
        steps.pushBack(DelayTime::create(walk));
    }
    steps.pushBack(CallFunc::create([this] {
        if (starLayer) starLayer->runRightAction();
    }));
    steps.pushBack(DelayTime::create(3.0f));
    steps.pushBack(CallFunc::create([this] {
        ++stageIndex;
        nextStage();
    }));
    // The moves must run on the figure itself; the layer takes over only when the steps are mere
    // delays and calls.
    engine::Node* walker = sucAni ? static_cast<engine::Node*>(sucAni) : this;
    walker->runAction(Sequence::create(steps));
}

void PuzzleLayer::nextStage() {
    if (finished) return;
    maskLayer->setVisible(false);
    if (stageIndex >= stageCount) {
        sucGameCallBack();
        return;
    }
    setRoundOpen();
    // Hangs on the mask or on the board, depending on the success scene. Clearing the pointer lets
    // the next load create the companion afresh.
    if (sucAni) {
        sucAni->removeFromParent();
        sucAni = nullptr;
    }
    boardLayer->removeAllChildren();
    boardLayer->setVisible(true);
    stagePic = nullptr;
    selectedPiece = nullptr;
    touchMode = -1;
    // The records hold plain pointers to sprites that left with the board's children, so they go
    // before the new stage is read.
    pieceList.clear();
    spotList.clear();
    // A stage with the companion does not assign the path lists, so they are emptied here rather
    // than kept from the stage before.
    sucPosList.clear();
    sucTimeList.clear();
    loadStageForPlist(gamePath("stage" + stageIdList[static_cast<size_t>(stageIndex)] + ".plist"));
}

void PuzzleLayer::sucGameCallBack() {
    if (finished) return;
    // Set at once, so a repeated call during the delay returns at the top and the round is settled
    // a single time.
    finished = true;
    setTouchState(false);
    playSound(gamePath("music/sound_game_answercorrect.mp3"));
    runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] {
        clearRes();
        // The win sound came with the last spot; the results follow without another.
        settleRound(100, 100);
    })));
}

void PuzzleLayer::clearRes() {
    pieceList.clear();
    // The selection shares ownership, so it has to be dropped too for the last record to be freed.
    selectedPiece = nullptr;
}
