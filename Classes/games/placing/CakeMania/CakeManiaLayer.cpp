/*
 * Runs a round of single-choice stages, with an optional guided page in front. loadInfoStartGame
 * reads the keys and goes to initStudy or straight to createUI; createUI sets the scene and, after
 * the story wait, logicInit loads the plist, lays out the pieces and opens play. A tap reaches
 * pieceTapped, which shows the verdict and hands over to the stage callbacks two seconds later. On
 * the guided page nextStudy advances studyStep by timer or by studyTap, and skipStudyCallBack is
 * the one way out, clearing the page before createUI starts the first stage.
 */
#include "games/placing/CakeMania/CakeManiaLayer.h"

#include <cstdio>

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/EventListenerTouch.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "games/placing/CakeMania/CakeManiaData.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;

namespace {
constexpr const char* kFolder = "CakeMania/";
// Used twice: before the pieces of a stage appear and before the first step of the teaching page,
// since both play the same story voices.
constexpr float kStorySeconds = 7.f;
constexpr float kFeedbackSeconds = 2.f;
constexpr float kNextStageSeconds = 3.f;
constexpr float kStudyStepSeconds = 4.f;
// Tags of nodes on studyLayer. They frame the items, which take 11 to 14, so a new node must not
// reuse a tag from 10 to 16.
constexpr int kStudyTips = 10;
constexpr int kStudyStar = 15;
constexpr int kStudyHand = 16;
// The fourth item: index 3 in initStudy's loop gives 11 + 3 = 14.
constexpr int kLastItem = 14;

}  // namespace

// This game has a fixed picture set, so the pattern "g36_p%d_board_0.png" becomes
// "g36_p10_board_0.png"; no stage key changes it.
CakeManiaLayer::CakeManiaLayer() : CakeGameLayer(kFolder, kNextStageSeconds, false) {
    picSetId = 10;
}

CakeManiaLayer::~CakeManiaLayer() = default;

void CakeManiaLayer::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    cakemania::StageKeys keys = cakemania::readStageKeys(stageData);
    stageIdList = keys.stageIds;
    // At least one stage is played: a missing "StageNum" reads 0 and becomes 1, while 3 stays 3.
    stageCount = keys.stageCount < 1 ? 1 : keys.stageCount;
    stageIndex = 0;
    picSetId = 10;
    isTeach = keys.teach;
    // Shuffled once per round; logicInit then takes the id at stageIndex, so the list must not be
    // reordered between stages.
    shuffle(stageIdList, randomBelow);

    AudioGlobal* audio = AudioGlobal::getInstance();
    audio->stopBackgroundMusic(true);
    audio->stopAllEffects();
    audio->playBackgroundMusic(gamePath("music/bgm_20.mp3"), true);
    if (engine::Sprite* background =
            engine::Sprite::create(gamePath(dragframe::numbered("g36_p%d_bg_0.png", picSetId)))) {
        background->setScale(0.5f);
        background->setPosition(0.5f * area.visible.width, 0.5f * area.visible.height);
        addChild(background, 1);
    }
    if (isTeach) {
        // A teaching page that cannot be played passes over to the first stage, as its skip does.
        passOverTeachingOnFault([this] { skipStudyCallBack(); });
        // Built only after the fault handler above is registered, because building the page is
        // where a missing picture can stop it.
        initStudy();
    } else {
        createUI();
    }
}

// Shared by the stage and the teaching page, so the character stands at the same spot in both.
// Callers test the result before animating it.
engine::SkeletonAnimation* CakeManiaLayer::makeNpc(engine::Node* parent) const {
    return dragframe::addStoryCharacter(parent, gamePath("spine/g42_ani_npc.json"),
                                        gamePath("spine/g42_ani_npc.atlas.txt"),
                                        engine::Vec2(0.7f * area.logic.width, 0.5f * area.logic.height), 3);
}

// Sets up everything that shows during the story; the pieces and the question follow from
// logicInit. It is also the exit of the teaching page, so it must not rely on anything that page
// built.
void CakeManiaLayer::createUI() {
    storyVoiceAction.keep(
        AudioGlobal::getInstance()->playEffects(this, 0.f, gamePath("music/g42_voice_story_1_1.mp3"),
                                                gamePath("music/g42_voice_story_1_2.mp3"), "", ""));
    npc = makeNpc(boardLayer);
    // A missing board picture is tolerated: board stays null and logicInit then puts the question
    // at a default position.
    board = engine::Sprite::create(gamePath(dragframe::numbered("g36_p%d_board_0.png", picSetId)));
    if (board) {
        board->setScale(0.5f);
        board->setPosition(0.35f * area.logic.width, 0.7f * area.logic.height);
        boardLayer->addChild(board, 5);
    }
    runAction(dragframe::after(kStorySeconds, [this] { logicInit(); }));
}

// Builds the stage at stageIndex. Each fault returns before startGame, so play never opens on a
// half-built stage.
void CakeManiaLayer::logicInit() {
    // Drops only the records of the earlier stage; the sprites they point to are children of
    // boardLayer.
    cakeList.clear();
    // With ids "4_9" and "StageNum" 3 the third stage has stageIndex 2 against a size of 2, and
    // the round ends with a fault instead of reading past the list. An empty list ends at the
    // first stage.
    if (static_cast<size_t>(stageIndex) >= stageIdList.size()) {
        endWithFault("\"GQuestIdx\" holds " + std::to_string(stageIdList.size()) + " ids for \"StageNum\" " +
                     std::to_string(stageCount));
        return;
    }
    const int id = stageIdList[static_cast<size_t>(stageIndex)];
    cakemania::Stage stage;
    std::string why;
    if (!cakemania::readStage(engine::FileUtils::getInstance()->getValueMapFromFile(
                                  gamePath(dragframe::numbered("stage%d.plist", id))),
                              stage, why)) {
        endWithFault("stage " + std::to_string(id) + ": " + why);
        return;
    }
    // Makes one piece: the node goes to boardLayer, the record to cakeList. False means no sprite
    // could be had, and the caller then gives up on the whole stage.
    auto addPiece = [this](const std::string& file, bool right) {
        engine::Sprite* sprite = needPiece(gamePath(file), 0.5f);
        if (!sprite) return false;
        sprite->setScale(0.5f);
        sprite->setName(right ? "cakeRight" : "cakeWrong");
        boardLayer->addChild(sprite, 6);
        auto cake = std::make_unique<CakePiece>();
        cake->sprite = sprite;
        cake->isRight = right;
        cakeList.push_back(std::move(cake));
        return true;
    };
    if (!addPiece(stage.answerImage, true)) return;
    for (const std::string& wrong : stage.wrongImages)
        if (!addPiece(wrong, false)) return;
    // The right piece was added first, so without this shuffle it would always lie at place 0.
    shuffle(cakeList, randomBelow);
    // Position follows the shuffled order. readStage refuses more than seven pieces, which keeps j
    // within the 0..6 that piecePlace accepts. Its fractions are scaled here: 0.5 on a design
    // width of 1000 gives x = 500.
    for (size_t j = 0; j < cakeList.size(); ++j) {
        engine::Vec2 place = cakemania::piecePlace(static_cast<int>(j));
        engine::Vec2 at(place.x * area.logic.width, place.y * area.logic.height);
        CakePiece* cake = cakeList[j].get();
        cake->sprite->setPosition(at);
        // Each piece gets a hidden star at its own place, but pieceTapped shows it only for the
        // right one. A star that fails to load leaves rightAni null and the stage still plays.
        cake->rightAni = engine::SkeletonAnimation::createWithJsonFile(
            gamePath("spine/g36_ani_correct.json"), gamePath("spine/g36_ani_correct.atlas.txt"), 1.f);
        if (cake->rightAni) {
            cake->rightAni->setScale(0.5f);
            cake->rightAni->setName("cakeStar");
            cake->rightAni->setVisible(false);
            cake->rightAni->setPosition(at);
            boardLayer->addChild(cake->rightAni, 2);
        }
    }
    // A missing question picture does not stop the stage. Its z-order of 6 puts it above the board
    // at 5.
    if (engine::Sprite* question = engine::Sprite::create(gamePath(stage.questionImage))) {
        question->setScale(0.5f);
        question->setPosition(board ? board->getPosition() : engine::Vec2());
        boardLayer->addChild(question, 6);
    }
    startGame();
}

// A single tap decides the stage, whichever piece it hits. Both outcomes show feedback first and
// report the result from a delayed action on this layer.
void CakeManiaLayer::pieceTapped(CakePiece* cake) {
    // Touch goes off before anything else; a second tap during the two seconds of feedback would
    // otherwise schedule a second result.
    setTouchState(false);
    if (cake->isRight) {
        playSound(gamePath("music/sound_game_answercorrect.mp3"));
        if (cake->rightAni) {
            cake->rightAni->setVisible(true);
            cake->rightAni->setAnimation(0, "star0", false);
        }
        if (npc) npc->setAnimation(0, "happy", true);
        runAction(dragframe::after(kFeedbackSeconds, [this] { stageSucCallBcak(); }));
        return;
    }
    if (npc) npc->setAnimation(0, "cry", true);
    playSound(gamePath("music/sound_game_answerwrong.mp3"));
    captureRoundScreenShot(dragframe::shotNumber(stageIndex), 1.f);
    // Greys the wrong piece to about half brightness, 127 of 255 in each channel.
    cake->sprite->setColor(engine::Color3B(127, 127, 127));
    if (engine::Sprite* cross = engine::Sprite::create(gamePath("g36_ui_wrong.png"))) {
        engine::Vec2 at = cake->sprite->getPosition();
        // The cross sits a little right of and below the piece's centre: for a visible area of
        // 1000 by 600 that is 50 units right and 30 down.
        cross->setPosition(at.x + 0.05f * area.visible.width, at.y - 0.05f * area.visible.height);
        cross->setScale(5.f);
        cross->setName("cakeCross");
        boardLayer->addChild(cross, 7);
        // The cross starts at scale 5 and shrinks to 0.5 within half a second, so it lands on the
        // piece like a stamp.
        cross->runAction(engine::ScaleTo::create(0.5f, 0.5f));
    }
    runAction(dragframe::after(kFeedbackSeconds, [this] { stageLoseCallBcak(); }));
}

// Builds the teaching page on a layer of its own, so that it can be taken away in one go. The star
// and hand are created hidden here and are looked up by tag when nextStudy needs them.
void CakeManiaLayer::initStudy() {
    storyVoiceAction.keep(
        AudioGlobal::getInstance()->playEffects(this, 0.f, gamePath("music/g42_voice_story_1_1.mp3"),
                                                gamePath("music/g42_voice_story_1_2.mp3"), "", ""));
    studyLayer = dragframe::addDesignLayer(this, area, 100);
    // The button hangs on this layer and not on studyLayer, hence the visible area in its position
    // and its separate removal in skipStudyCallBack.
    skipButton = createSkipButton();
    if (skipButton) {
        skipButton->setPosition(0.95f * area.visible.width, area.visible.height - 130.f);
        skipButton->addClickEventListener([this](engine::Ref*) { skipStudyCallBack(); });
        addChild(skipButton, 100);
    }
    const engine::Size& logic = area.logic;
    studyNpc = makeNpc(studyLayer);
    studyBoard = engine::Sprite::create(gamePath(dragframe::numbered("g36_p%d_board_0.png", picSetId)));
    // The tips picture shares this point with the board, so it keeps its place even if the board
    // picture is missing.
    engine::Vec2 boardAt(0.35f * logic.width, 0.7f * logic.height);
    if (studyBoard) {
        studyBoard->setScale(0.5f);
        studyBoard->setPosition(boardAt);
        studyLayer->addChild(studyBoard, 5);
    }
    if (engine::Sprite* tips = engine::Sprite::create(gamePath("study_tips_0.png"))) {
        tips->setScale(0.5f);
        tips->setPosition(boardAt);
        studyLayer->addChild(tips, 6, kStudyTips);
    }
    static const float xs[4] = {0.1338f, 0.3799f, 0.5908f, 0.8154f};
    for (int i = 0; i < 4; ++i) {
        // The last item is the one the child taps; the others only show.
        const std::string file = gamePath(dragframe::numbered("study_item_%d.png", i));
        // For i = 3 the tag is 14, so that item must load or the page stops here. A missing item
        // among the first three is just left out.
        engine::Sprite* item = 11 + i == kLastItem ? needPiece(file, 0.5f) : engine::Sprite::create(file);
        if (!item && 11 + i == kLastItem) return;
        if (!item) continue;
        item->setScale(0.5f);
        item->setPosition(xs[i] * logic.width, 0.2406f * logic.height);
        item->setName(dragframe::numbered("studyItem%d", i));
        studyLayer->addChild(item, 2, 11 + i);
    }
    engine::Node* last = studyLayer->getChildByTag(kLastItem);
    engine::Vec2 lastAt =
        last ? last->getPosition() : engine::Vec2(xs[3] * logic.width, 0.2406f * logic.height);
    if (auto* star = engine::SkeletonAnimation::createWithJsonFile(
            gamePath("spine/g36_ani_correct.json"), gamePath("spine/g36_ani_correct.atlas.txt"), 1.f)) {
        star->setScale(0.5f);
        star->setVisible(false);
        // The star sits a fifth of the item's shown height below its centre: 40 units for a height
        // of 200. The hand below uses a fifth of the design height instead.
        float height = last ? last->getBoundingBox().size.height : 0.f;
        star->setPosition(lastAt.x, lastAt.y - 0.2f * height);
        studyLayer->addChild(star, 10, kStudyStar);
    }
    if (auto* hand = engine::SkeletonAnimation::createWithJsonFile(
            "UtilitiesSpine/teaching_hand.json", "UtilitiesSpine/teaching_hand.atlas.txt", 1.f)) {
        hand->setScale(0.5f);
        hand->setPosition(lastAt.x, lastAt.y - 0.2f * logic.height);
        hand->setAnimation(0, "click", true);
        hand->setVisible(false);
        studyLayer->addChild(hand, 99, kStudyHand);
    }
    // The wait runs on studyLayer, so skipping the page during the story also cancels the first
    // step.
    studyLayer->runAction(dragframe::after(kStorySeconds, [this] { nextStudy(); }));
}

// Moves the page one step on. Steps 1 to 4 each schedule the next after 4 s, so step 5 comes 16 s
// after step 1; step 5 waits for studyTap, and step 6 celebrates and leaves. Any other number does
// nothing.
void CakeManiaLayer::nextStudy() {
    if (!studyLayer) return;
    ++studyStep;
    if (studyStep >= 1 && studyStep <= 5) {
        cakemania::StudyStep step = cakemania::studyStep(studyStep);
        if (step.voice) playVoice(gamePath(dragframe::numbered("study_music_%d.mp3", step.voice)));
        if (step.tips >= 0)
            if (auto* tips = dynamic_cast<engine::Sprite*>(studyLayer->getChildByTag(kStudyTips)))
                tips->setTexture(gamePath(dragframe::numbered("study_tips_%d.png", step.tips)));
        // Both values are item tags from initStudy: 12 would be the item drawn from
        // "study_item_1.png". 0.5 is the scale the items were built with, so shrinking restores
        // the normal size.
        if (engine::Node* item = studyLayer->getChildByTag(step.shrink)) item->setScale(0.5f);
        if (engine::Node* item = studyLayer->getChildByTag(step.grow)) item->setScale(0.8f);
        if (studyStep < 5) {
            studyLayer->runAction(dragframe::after(kStudyStepSeconds, [this] { nextStudy(); }));
        } else {
            if (engine::Node* hand = studyLayer->getChildByTag(kStudyHand)) hand->setVisible(true);
            // The only place on the page that lets touches in, so earlier steps cannot be tapped
            // through.
            setTouchState(true);
        }
    } else if (studyStep == 6) {
        if (engine::Node* hand = studyLayer->getChildByTag(kStudyHand)) hand->setVisible(false);
        if (auto* star = dynamic_cast<engine::SkeletonAnimation*>(studyLayer->getChildByTag(kStudyStar))) {
            star->setVisible(true);
            star->setAnimation(0, "star0", false);
        }
        if (studyNpc) studyNpc->setAnimation(0, "happy", true);
        // The last step leaves by the same route as the skip button, so the cleanup is written
        // once.
        studyLayer->runAction(dragframe::after(kStudyStepSeconds, [this] { skipStudyCallBack(); }));
    }
}

// A tap beside the last item changes nothing and leaves touch on, so the child can try again. A
// hit closes touch before step 6 starts.
void CakeManiaLayer::studyTap(const engine::Vec2& point) {
    if (!studyLayer || studyStep != 5) return;
    if (gameinput::boxContains(studyLayer->getChildByTag(kLastItem), point)) {
        setTouchState(false);
        nextStudy();
    }
}

void CakeManiaLayer::skipStudyCallBack() {
    // studyLayer doubles as the mark that the page is still there: a second call returns here and
    // cannot start the first stage twice.
    if (!studyLayer) return;
    teachingRoundOver();
    // Ends the waiting steps before the layer goes, so no nextStudy runs on a removed page.
    studyLayer->stopAllActions();
    studyLayer->setVisible(false);
    studyLayer->removeFromParent();
    studyLayer = nullptr;
    // These two were children of studyLayer and went with it; keeping the pointers would leave
    // them dangling.
    studyNpc = nullptr;
    studyBoard = nullptr;
    press.reset();
    setTouchState(false);
    // 99 lies outside the steps nextStudy handles and is not the 5 studyTap asks for, so both stay
    // idle from here on.
    studyStep = 99;
    // touchesGoToTeaching returns this flag, so clearing it turns touches from the page to the
    // pieces.
    isTeach = false;
    if (skipButton) {
        skipButton->setVisible(false);
        skipButton->removeFromParent();
        skipButton = nullptr;
    }
    AudioGlobal::getInstance()->stopAllEffects();
    // The story voices were started on this layer and not on the page, so removing the page does
    // not end them. This has to come before createUI, which plays the same voices and keeps its
    // own action in the same member.
    storyVoiceAction.stopOn(this);
    createUI();
}
