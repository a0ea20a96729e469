/*
 * Lays out a stage from a plist, lets the player drag copies of four tray shapes onto matching
 * spots, and walks through a shuffled list of such stages. loadInfoStartGame() builds the lasting
 * layers and loads the first stage; loadStageForPlist() fills boardLayer and spotList and hands
 * over to initGame(), which turns touch on. A drop that is accepted erases its spot, and isWin()
 * takes an empty spotList as the end of the stage. The success picture then leads through
 * nextStage() to the next load, or to sucGameCallBack(). Spots are kept in scene coordinates to
 * compare with touches, while sprites are positioned in boardLayer's coordinates.
 */
#include "games/puzzles/NewPuzzle/NewPuzzleLayer.h"

#include <functional>
#include <cstdio>

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "games/puzzles/PuzzleSpots/PuzzleStageData.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;

namespace {
constexpr float kGlideSeconds = 0.5f;
// Above the stage picture at 1 and the tray at 2, so a dragged copy passes over both.
constexpr int kCopyZ = 3;
constexpr int kHandZ = 99;

}  // namespace

NewPuzzleLayer::NewPuzzleLayer() : PuzzleLayerBase("NewPuzzle/", "shape puzzle") {}

NewPuzzleLayer::~NewPuzzleLayer() {
    spotList.clear();
    trayPieces.clear();
}

void NewPuzzleLayer::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    puzzlespots::StageKeys keys = puzzlespots::readStageKeys(stageData, gameName);
    stageIndex = 0;
    stageCount = keys.stageCount;
    picSetId = keys.picSetId;
    isTeach = keys.teach;
    stageIdList = keys.ids;
    // Only the order of the scored stages is random; the teaching stage is chosen by picture set
    // and is not in this list.
    shuffle(stageIdList, randomBelow);

    boardLayer = engine::Layer::create();
    boardLayer->setPosition(logicVisibleDiff.width / 2, logicVisibleDiff.height / 2);
    addChild(boardLayer, 2);
    bgSprite = engine::Sprite::create(gamePath(numbered("g19_p%d_bg_01.png", picSetId)));
    // A missing background gives way to an empty sprite, so bgSprite is never null when a later
    // stage calls setTexture() on it.
    if (!bgSprite) bgSprite = engine::Sprite::create();
    bgSprite->setScale(0.5f);
    bgSprite->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(bgSprite, 1);
    maskLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 127));
    maskLayer->setVisible(false);
    addChild(maskLayer, 3);
    starLayer = StarLayer1::create(engine::Vec2(0.3f * visibleSize.width, 0.5f * visibleSize.height), 3);
    if (starLayer) {
        starLayer->setPosition(0.5f * visibleSize.width, 0.45f * visibleSize.height);
        addChild(starLayer, 100);
    }

    // Faults in the stage data are handled once the layers exist, and nothing is loaded after
    // them.
    if (!keys.fault.empty()) {
        endForFault(keys.fault);
        return;
    }
    // Damaged teaching content passes over to the first scored stage, as the skip button does.
    if (isTeach) passOverTeachingOnFault([this] { skipStudyCallBack(); });
    // Picture sets 1 and 4 share one teaching stage and the other sets use the second; set 3, for
    // example, opens "stage1.plist".
    if (isTeach)
        loadStageForPlist(gamePath(picSetId == 1 || picSetId == 4 ? "stage0.plist" : "stage1.plist"));
    else
        loadStageForPlist(gamePath("stage" + stageIdList.front() + ".plist"));
    // The voice comes after the load because initGame() stops all effects on its way, and it is
    // left out when the load has already ended the game.
    if (!finished) playVoice(gamePath("music/g19_voice_story_1.mp3"));
}

void NewPuzzleLayer::loadStageForPlist(const std::string& path) {
    engine::ValueMap root = engine::FileUtils::getInstance()->getValueMapFromFile(path);
    // An empty map is never parsed: a default StageFile carries the fault text set on the next
    // line into stagePicture().
    puzzlespots::StageFile file = root.empty() ? puzzlespots::StageFile{} : puzzlespots::readShapeStage(root);
    if (root.empty()) file.fault = "the stage file \"" + path + "\" is missing or empty";
    stagePic = stagePicture(file, path);
    // Without a picture nothing has been put on the board yet, and initGame() is not reached, so
    // touch is not turned on for this stage.
    if (!stagePic) return;
    bgSprite->setTexture(gamePath(numbered("g19_p%d_bg_01.png", picSetId)));
    stagePic->setScale(0.5f);
    stagePic->setPosition(0.35f * logicSize.width, 0.5f * logicSize.height);
    boardLayer->addChild(stagePic, 1);
    sucImagePath = gamePath(file.sucImage);
    answerBoxType = file.answerBoxType;

    const engine::Vec2 at = stagePic->getPosition();
    // Read after the scale and position are set: the box is the size as shown, the content size
    // the unscaled one. A picture 800 wide gives a box 400 wide, and picturePoint() needs both to
    // bring a plist pixel onto the board.
    const engine::Size box = stagePic->getBoundingBox().size;
    const engine::Size content = stagePic->getContentSize();
    // Ends in scene coordinates, the same as touch->getLocation(), so holds() can test a finger
    // without converting it on every drop.
    auto toScene = [&](const engine::Vec2& pixel) {
        return boardLayer->convertToWorldSpace(puzzlespots::picturePoint(pixel, at, box, content));
    };
    for (const puzzlespots::SpotEntry& entry : file.spots) {
        // The spot is autoreleased, so its place in spotList is what keeps it for the rest of the
        // stage.
        auto* spot = new PuzzleObject();
        spot->autorelease();
        spot->setType(entry.type);
        spot->setCenterPos(toScene(entry.center));
        for (const engine::Vec2& vertex : entry.outline) spot->getPosVec().push_back(toScene(vertex));
        spotList.pushBack(spot);
        // An empty node at the rest point names the spot for the desktop scripts; a small box
        // about that point, so that a finger can be put on it.
        engine::Node* marker = engine::Node::create();
        marker->setName("spot" + std::to_string(entry.type));
        marker->setContentSize(engine::Size(40.f, 40.f));
        marker->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // The marker is a child of the board, so the spot's scene point is turned back into board
        // coordinates here.
        marker->setPosition(boardLayer->convertToNodeSpace(spot->getCenterPos()));
        boardLayer->addChild(marker, 0);
    }
    initGame();
}

void NewPuzzleLayer::initGame() {
    AudioGlobal* audio = AudioGlobal::getInstance();
    audio->stopBackgroundMusic(true);
    audio->stopAllEffects();
    audio->playBackgroundMusic(gamePath("music/BGM16.mp3"), true);

    // The stage file picks which of two picture families fills the tray; the same choice sets the
    // spacing further down.
    const char* pattern = answerBoxType == 1 ? "g19_type1_shape_1_%d.png" : "g19_type2_item_shape_2_%d.png";
    engine::Sprite* pieces[4] = {};
    for (int k = 1; k <= puzzlespots::kTrayTypes; ++k) {
        engine::Sprite* piece = needSprite(gamePath(numbered(pattern, k)), engine::Size(kLeastPiecePixels, kLeastPiecePixels));
        if (!piece) return;
        piece->setScale(0.5f);
        piece->setName("tray" + std::to_string(k));
        // The tag is the shape's type, 1 to 4; skyTouchBegan() copies it into selectedType, and a
        // spot accepts only an equal type.
        piece->setTag(k);
        boardLayer->addChild(piece, 2);
        trayPieces.pushBack(piece);
        pieces[k - 1] = piece;
    }
    const float W = logicSize.width, H = logicSize.height;
    // Sizes are taken after scaling, so the layout follows the shapes as they are shown.
    auto size = [&](int k) { return pieces[k - 1]->getBoundingBox().size; };
    const bool shapes = answerBoxType == 1;
    // The tray hangs from shape 1, each position being worked out from an earlier one, so the
    // order p1, p4, p2, p3 matters. With answerBoxType 1, W = 1000, H = 600 and shapes of 100 by
    // 100: p1 is (900, 460), p4 is (800, 410), p2 is (850, 310) and p3 is (850, 185). The other
    // type starts lower and spreads the shapes wider.
    engine::Vec2 p1(0.9f * W, (shapes ? 0.85f : 0.75f) * H - size(1).width / 2);
    engine::Vec2 p4(p1.x - (shapes ? 1.f : 1.5f) * size(4).width, p1.y - size(1).height / 2);
    engine::Vec2 p2(p4.x + size(4).width / 2, p4.y - (shapes ? 1.f : 3.f) * size(2).height);
    engine::Vec2 p3(p2.x, p2.y - (shapes ? 1.25f : 2.f) * size(2).height);
    pieces[0]->setPosition(p1);
    pieces[3]->setPosition(p4);
    pieces[1]->setPosition(p2);
    pieces[2]->setPosition(p3);
    // The teaching hand starts at shape 3, the lowest in the tray.
    handHomePos = p3;
    setTouchState(true);

    if (!isTeach) return;
    teachHand = engine::SkeletonAnimation::createWithJsonFile("UtilitiesSpine/teaching_hand.json",
                                                              "UtilitiesSpine/teaching_hand.atlas.txt", 1.f);
    if (teachHand) {
        teachHand->setName("teachHand");
        teachHand->setScale(0.5f);
        handTip = gameinput::fingertipFromPosition(teachHand);
        // Subtracting the tip's offset puts the fingertip, not the root of the skeleton, on the
        // shape.
        teachHand->setPosition(handHomePos - handTip);
        boardLayer->addChild(teachHand, kHandZ);
        showHandLooping();
    }
    skipButton = createSkipButton();
    if (skipButton) {
        skipButton->setPosition(0.95f * visibleSize.width, visibleSize.height - 130.f);
        skipButton->addClickEventListener([this](engine::Ref*) { skipStudyCallBack(); });
        addChild(skipButton, 100);
    }
}

// Starts a new endless loop on the hand without ending an old one, so a caller that restarts it
// must stop the hand's actions first, as skyTouchEnded() does.
void NewPuzzleLayer::showHandLooping() {
    if (!teachHand) return;
    // Queues four clicks in a row and then the resting pose, which loops until the next call
    // replaces the queue.
    auto clicks = [](engine::SkeletonAnimation* hand) {
        hand->setAnimation(0, "click", false);
        for (int i = 0; i < 3; ++i) hand->addAnimation(0, "click", false, 0.f);
        hand->addAnimation(0, "std", true, 0.f);
    };
    clicks(teachHand);
    // The fingertip goes from the tray shape to its spot of the teaching stage.
    engine::SkeletonAnimation* hand = teachHand;
    const engine::Vec2 home = handHomePos - handTip;
    const engine::Vec2 target = engine::Vec2(0.38f * logicSize.width, 0.47f * logicSize.height) - handTip;
    // One round lasts 5 seconds: 2.5 at the tray, 1.5 on the way, 1 at the spot, then a jump home
    // and new clicks. The callback captures the hand itself, which is safe to use there because
    // the action runs on that same hand.
    teachHand->runAction(engine::RepeatForever::create(
        Sequence::create(DelayTime::create(2.5f), engine::MoveTo::create(1.5f, target), DelayTime::create(1.0f),
                         engine::Place::create(home), CallFunc::create([hand, clicks] { clicks(hand); }))));
}

// Clears the pointer as well, so a second call does nothing and the later clearing of the board
// cannot leave teachHand pointing at a removed node.
void NewPuzzleLayer::removeHand() {
    if (!teachHand) return;
    teachHand->setVisible(false);
    teachHand->removeFromParent();
    teachHand = nullptr;
}

bool NewPuzzleLayer::skyTouchBegan(engine::Touch* touch, engine::Event*) {
    // One finger at a time: while curTouch is set, a second touch is refused and sends no further
    // events here.
    if (curTouch) return false;
    curTouch = touch;
    const engine::Vec2 point = touch->getLocation();
    isDragging = false;
    if (isTeach && teachHand) teachHand->setVisible(false);
    for (engine::Sprite* piece : trayPieces) {
        if (!gameinput::boxContains(piece, point)) continue;
        // A copy held by an earlier touch that never ended goes; a gliding copy finishes alone.
        if (dragSprite && dragSprite->getNumberOfRunningActions() == 0) dragSprite->removeFromParent();
        // The tray shape itself stays where it is, so the same type can be dragged again for
        // another spot.
        dragSprite = engine::Sprite::createWithTexture(piece->getTexture());
        if (!dragSprite) break;
        dragSprite->setScale(0.5f);
        dragSprite->setPosition(piece->getPosition());
        dragSprite->setName("dragCopy");
        boardLayer->addChild(dragSprite, kCopyZ);
        dragStartPos = piece->getPosition();
        selectedType = piece->getTag();
        isDragging = true;
        break;
    }
    // The touch is claimed even when it hits no shape, so that skyTouchEnded() or
    // skyTouchCancelled() arrives to free curTouch.
    return true;
}

void NewPuzzleLayer::skyTouchMoved(engine::Touch* touch, engine::Event*) {
    if (touch != curTouch || !isDragging || !dragSprite) return;
    // Moving by the delta keeps the finger's offset within the shape: a copy taken 10 points right
    // of its centre stays held there.
    dragSprite->setPosition(dragSprite->getPosition() + touch->getDelta());
}

void NewPuzzleLayer::skyTouchEnded(engine::Touch* touch, engine::Event*) {
    if (touch != curTouch) return;
    // Freed before the drag test, so a touch that held no shape does not block the next one.
    curTouch = nullptr;
    if (!isDragging || !dragSprite) return;
    isDragging = false;
    const engine::Vec2 point = touch->getLocation();
    PuzzleObject* accepting = nullptr;
    for (PuzzleObject* spot : spotList) {
        // The finger's point decides, not the copy's centre. Filled spots have left spotList, so a
        // spot cannot be filled twice.
        if (spot->holds(point) && spot->getType() == selectedType) {
            accepting = spot;
            break;
        }
    }
    engine::Sprite* copy = dragSprite;
    if (!accepting) {
        if (isTeach && teachHand) teachHand->setVisible(true);
        returnCopy(copy);
        return;
    }
    // Touch stays off during the glide; isWin() turns it on again if spots remain.
    setTouchState(false);
    playSound(gamePath("music/attract.mp3"));
    const engine::Vec2 rest = boardLayer->convertToNodeSpace(accepting->getCenterPos());
    const std::string marker = "spot" + std::to_string(accepting->getType());
    engine::Node* filled = nullptr;
    // Several spots may share a type and thus a marker name, so the position, within half a point,
    // tells which one was filled. The removal waits until the loop is over, as it changes the list
    // being walked.
    for (engine::Node* child : boardLayer->getChildren())
        if (!filled && child->getName() == marker && child->getPosition().distance(rest) < 0.5f) filled = child;
    if (filled) filled->removeFromParent();
    // The spot may be released here, so its centre and type are read above and only `rest` goes
    // into the glide.
    spotList.eraseObject(accepting);
    // The glide works on its own copy: a drag begun after a resume keeps its copy and type.
    copy->runAction(Sequence::create(engine::MoveTo::create(kGlideSeconds, rest), CallFunc::create([this, copy] {
        copy->setName("placedPiece");
        if (isTeach && teachHand) {
            teachHand->setVisible(true);
            // Ends the old loop before showHandLooping() adds a new one; two loops would pull the
            // hand at once.
            teachHand->stopAllActions();
            teachHand->setPosition(handHomePos - handTip);
            showHandLooping();
        }
        if (dragSprite == copy) {
            dragSprite = nullptr;
            selectedType = -1;
        }
        isWin();
    })));
}

void NewPuzzleLayer::returnCopy(engine::Sprite* copy) {
    setTouchState(false);
    gameinput::returnToPlace(copy, dragStartPos, kGlideSeconds, [this, copy] {
        // The pointer is dropped before the copy is removed, but only if no newer drag has put its
        // own copy there.
        if (dragSprite == copy) {
            dragSprite = nullptr;
            selectedType = -1;
        }
        copy->removeFromParent();
        setTouchState(true);
    });
}

void NewPuzzleLayer::skyTouchCancelled(engine::Touch* touch, engine::Event*) {
    if (touch != curTouch) return;
    curTouch = nullptr;
    // A cancelled drag returns its copy, as a refused drop does.
    if (isDragging && dragSprite) {
        isDragging = false;
        returnCopy(dragSprite);
    }
}

void NewPuzzleLayer::isWin() {
    if (finished) return;
    if (!spotList.empty()) {
        if (!isDragging) curTouch = nullptr;  // a drag begun during the glide keeps its touch
        setTouchState(true);
        return;
    }
    setTouchState(false);
    setRoundDecided();
    boardLayer->setVisible(false);
    maskLayer->setVisible(true);
    if (sucSprite) sucSprite->setVisible(true);
    // Tested before sucActionCallBcak(), which sets isTeach to false; after it the skip button
    // would stay on screen.
    if (isTeach && skipButton) {
        skipButton->setVisible(false);
        skipButton->removeFromParent();
        skipButton = nullptr;
    }
    sucActionCallBcak();
}

void NewPuzzleLayer::sucActionCallBcak() {
    if (!sucSprite) {
        // Made once and kept for the later stages: it hangs on maskLayer, which nextStage() hides
        // but does not empty.
        sucSprite = engine::Sprite::create(sucImagePath);
        // An empty sprite stands in for a missing picture, so the sequence that leads to the next
        // stage still has a node to run on.
        if (!sucSprite) sucSprite = engine::Sprite::create();
        sucSprite->setName("sucSprite");
        // The mask does not carry the board's offset, so it is added here to put the picture where
        // stagePic stood.
        sucSprite->setPosition(logicVisibleDiff.width / 2 + 0.35f * logicSize.width,
                               logicVisibleDiff.height / 2 + 0.5f * logicSize.height);
        maskLayer->addChild(sucSprite);
    } else {
        sucSprite->setTexture(sucImagePath);
    }
    if (isTeach) {
        // The callback below adds one, so -1 becomes 0 and play goes on with the first scored
        // stage.
        stageIndex = -1;
        isTeach = false;
        teachingRoundOver();
        playVoice("UtilitiesMusic/voice_gai_teach.mp3");
        removeHand();
    } else if (starLayer) {
        starLayer->runRightAction();
    }
    sucSprite->setScale(0.f);
    engine::Sprite* picture = sucSprite;
    // The picture grows for half a second and stands for one, so the next stage loads 1.5 seconds
    // after the win.
    sucSprite->runAction(Sequence::create(engine::ScaleTo::create(0.5f, 0.5f), DelayTime::create(1.0f),
                                          CallFunc::create([this, picture] {
                                              picture->setScale(0.f);
                                              ++stageIndex;
                                              nextStage();
                                          })));
}

void NewPuzzleLayer::skipStudyCallBack() {
    // Completing the teaching stage clears isTeach, so a late call cannot advance the stage a
    // second time.
    if (!isTeach || finished) return;
    if (skipButton) {
        skipButton->setVisible(false);
        skipButton->removeFromParent();
        skipButton = nullptr;
    }
    spotList.clear();
    stageIndex = -1;
    isTeach = false;
    teachingRoundOver();
    playVoice("UtilitiesMusic/voice_gai_teach.mp3");
    removeHand();
    if (sucSprite) sucSprite->setScale(0.f);
    maskLayer->setVisible(false);
    ++stageIndex;
    nextStage();
}

void NewPuzzleLayer::nextStage() {
    if (finished) return;
    maskLayer->setVisible(false);
    // With a stageCount of 3, indexes 0, 1 and 2 are played and 3 ends the game.
    if (stageIndex >= stageCount) {
        sucGameCallBack();
        return;
    }
    setRoundOpen();
    setTouchState(false);
    boardLayer->stopAllActions();
    // Takes the picture, tray, markers and placed copies away together; the lists and pointers
    // that name them must be reset before the next load fills them.
    boardLayer->removeAllChildren();
    trayPieces.clear();
    spotList.clear();
    dragSprite = nullptr;
    selectedType = -1;
    isDragging = false;
    boardLayer->setVisible(true);
    stagePic = nullptr;
    loadStageForPlist(gamePath("stage" + stageIdList[static_cast<size_t>(stageIndex)] + ".plist"));
}

void NewPuzzleLayer::sucGameCallBack() {
    if (finished) return;
    // Set before the short delay, so nothing that checks `finished` can start a stage or settle
    // again while endRoundSet() is pending.
    finished = true;
    setTouchState(false);
    runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] { endRoundSet(100); })));
}
