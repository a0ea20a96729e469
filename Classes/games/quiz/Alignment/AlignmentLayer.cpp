/*
 * Plays the rounds of the claw game as chains of timed actions, with touches let in only between
 * them. loadInfoStartGame draws the question numbers and, after the opening, creatUI builds the
 * lasting scene, addList loads a question and creatNextUI lays out its grid. From there either the
 * question is spoken or the teaching demonstration runs. A pick leads through rightPick or
 * wrongPick to stepToNextStage, or to the end after round 3. The flags pickingOpen, teachTapOpen
 * and finished are shared by these chains and decide whether a touch or a delayed callback still
 * counts.
 */
#include "games/quiz/Alignment/AlignmentLayer.h"

#include <cstdio>

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/quiz/QuizFrame/QuizFrame.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::FiniteTimeAction;
using engine::MoveTo;
using engine::Node;
using engine::RotateTo;
using engine::Sequence;
using engine::Spawn;
using engine::Vec2;
using engine::ui::Button;

namespace {
constexpr const char* kGameFolder = "Alignment/";
const Vec2 kCentre(512.f, 320.f);
// Height the claw rests at and travels sideways at.
constexpr float kClawTop = 900.f;
// The x of the claw at the start, and also where a fetched block is carried and dropped.
constexpr float kClawHome = 230.f;
// A block or the teaching target shows at half size: 48 px make 24 units, what a finger can take.
const engine::Size kLeastTouchPicture(48.f, 48.f);
// The asked row and column written above the grid, clear of the claw and the top row.
const Vec2 kQuestionCardAt(620.f, 560.f);
// Above the dimming overlay (19) and the fetched block and teaching pictures (20), but below the
// star bar (100), the hand (200) and the opening overlay (2000).
constexpr int kQuestionCardZ = 30;

// Logs the phase of a block or tap-target touch; true when the touch begins, the phase that acts.
bool touchBegins(AlignmentLayer::TouchPhase phase) {
    using Phase = AlignmentLayer::TouchPhase;
    if (phase == Phase::BEGAN) {
        engine::log("choice Touch Down");
        return true;
    }
    engine::log(phase == Phase::MOVED   ? "Touch Moved"
                : phase == Phase::ENDED ? "Touch End"
                                        : "Touch Canceled");
    return false;
}

std::string numberVoice(int n) {
    return "UtilitiesMusic/sound_num_" + std::to_string(n) + ".mp3";
}
}  // namespace

engine::Scene* AlignmentLayer::createScene() {
    return quizframe::sceneWith<AlignmentLayer>();
}

AlignmentLayer::~AlignmentLayer() = default;

std::string AlignmentLayer::gamePath(const std::string& relative) const {
    return Global::getInstance()->getCurMonthStr() + "/" + kGameFolder + relative;
}

// Gives an empty sprite when the picture can't be created, so callers may place and scale the
// result without a null check.
engine::Sprite* AlignmentLayer::picture(const std::string& relative, int set) {
    engine::Sprite* sprite = engine::Sprite::create(gamePath(quizframe::numbered(relative.c_str(), set)));
    return sprite ? sprite : engine::Sprite::create();
}

bool AlignmentLayer::init() {
    if (!engine::Layer::init()) return false;
    // Without this the engine would not call update, which keeps the round clock going.
    scheduleUpdate();
    randomBelowC(2);
    // Taken here because loadInfoStartGame centres the background and the play area with it, so
    // init has to run first.
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    designSize = engine::Size(1024.f, 640.f);
    AudioGlobal::getInstance()->playBackgroundMusic(gamePath("music/g33_bgm.mp3"), true);
    startRoundClock();
    return true;
}

void AlignmentLayer::update(float) {
    keepRoundClock();
}

void AlignmentLayer::onExit() {
    stopRoundSounds();
    BaseLayer::onExit();
}

void AlignmentLayer::pauseCallBack() {
    engine::log("暂停");
}

void AlignmentLayer::resumeCallBack() {
    engine::log("恢复暂停");
}

void AlignmentLayer::loadInfoStartGame(std::map<std::string, std::string>& stage) {
    const char* game = "claw game";
    playType = stageInt(stage, "GTpIdx", game);
    questionSet = stageInt(stage, "GQuestIdx", game);
    stageCount = stageInt(stage, "StageNum", game);
    pictureSet = stageInt(stage, "RId", game);
    teaching = stageInt(stage, "Teach", game) != 0;
    score = 0;
    // A teaching stage starts with questions off; addList and creatNextUI then treat the first
    // grid as the demonstration.
    questionsOn = !teaching;

    firstBackground = picture("picture/g40_p%d_bg_1.png", pictureSet);
    firstBackground->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    firstBackground->setScale(0.5f);
    firstBackground->setName("firstBackground");
    addChild(firstBackground);

    // Everything but the first background is placed in 1024 x 640 coordinates inside this layer,
    // which is centred on the screen. A visible width of 1136 shifts it by (1136 - 1024) / 2 = 56.
    playArea = engine::Layer::create();
    playArea->setPosition((visibleSize.width - designSize.width) / 2,
                          (visibleSize.height - designSize.height) / 2);
    addChild(playArea);

    int bank = alignment::bankSize(questionSet);
    if (bank == 0) {
        engine::log("题库错误");
        endForFault("question set " + std::to_string(questionSet) + " is neither 1 nor 2");
        // Leaves before the opening is scheduled, so no scene or grid is built for an unknown set.
        return;
    }
    ranTiKu(bank);
    // Hands the base a way out of the teaching round: leaveTeaching drops the demonstration and
    // goes on to the first question.
    if (teaching) passOverTeachingOnFault([this] { leaveTeaching(); });

    runAction(Sequence::create(CallFunc::create([this] {
                                   openingOverlay = engine::Sprite::create("UtilitiesImage/gray.png");
                                   if (!openingOverlay) openingOverlay = engine::Sprite::create();
                                   openingOverlay->setPosition(kCentre);
                                   openingOverlay->setName("openingOverlay");
                                   playArea->addChild(openingOverlay, 2000);
                               }),
                               DelayTime::create(3.f), CallFunc::create([this] {
                                   // Hidden rather than removed, because rightPick shows it again
                                   // before the win screen.
                                   openingOverlay->setVisible(false);
                                   creatUI();
                                   // After a fault there is no valid question to lay out, so the
                                   // chain stops with the static scene only.
                                   if (!addList()) return;
                                   creatNextUI();
                               })));
}

void AlignmentLayer::ranTiKu(int n) {
    drawList.clear();
    quizframe::distinctDraw(drawList, n);
    for (int value : drawList) engine::log("题库 %d", value);
}

bool AlignmentLayer::addList() {
    // The teaching round is not counted: roundNumber stays 0 during it, and the first real
    // question is round 1 with or without teaching.
    if (questionsOn) ++roundNumber;
    int number = 1;
    if (questionsOn) {
        // Guards the index below. Round 1 reads drawList[0], so with draws 7, 20, 3 round 2 loads
        // question 20, and a round past the end of the list ends the play.
        if (roundNumber < 1 || roundNumber > static_cast<int>(drawList.size())) {
            endForFault("round " + std::to_string(roundNumber) + " has no drawn question");
            return false;
        }
        number = drawList[static_cast<std::size_t>(roundNumber - 1)];
    }
    std::string file = gamePath(alignment::questionFile(questionSet, number));
    engine::ValueMap values = engine::FileUtils::getInstance()->getValueMapFromFile(file);
    std::string why;
    // `question` changes only when the whole file passes the checks; the grid, the voices and the
    // tag comparison all read it afterwards.
    if (!alignment::readQuestion(values, question, why)) {
        endForFault(file + ": " + why);
        return false;
    }
    engine::log("++++++++ %d %d", question.row, question.colum);
    return true;
}

// Runs once, after the opening. These nodes stay through all rounds, since stepToNextStage removes
// only the blocks. Depth matters here: the blocks (0) and the claw (1) are drawn behind the second
// background (2).
void AlignmentLayer::creatUI() {
    engine::Sprite* second = picture("picture/g40_p%d_bg_2.png", pictureSet);
    second->setPosition(kCentre);
    second->setScale(0.5f);
    playArea->addChild(second, 2);

    claw = picture("picture/g40_p%d_claw_1.png", 1);
    claw->setName("claw");
    claw->setPosition(kClawHome, kClawTop);
    claw->setScale(0.5f);
    playArea->addChild(claw, 1);

    // Starts transparent at depth 19. rightPick makes it opaque and lifts the fetched block to 20,
    // so the block shows in front while the rest is dimmed.
    dimmingOverlay = engine::Sprite::create("UtilitiesImage/gray.png");
    if (!dimmingOverlay) dimmingOverlay = engine::Sprite::create();
    dimmingOverlay->setPosition(kCentre);
    dimmingOverlay->setOpacity(0);
    playArea->addChild(dimmingOverlay, 19);

    // May be null; the code that runs its actions checks for that.
    starBar = StarLayer1::create(Vec2(300.f, visibleSize.height / 2 - 35.f), 3);
    if (starBar) {
        starBar->setPosition(kCentre);
        playArea->addChild(starBar, 100);
    }

    teachPicture2 = picture("picture/g40_p%d_teach_2.png", 1);
    teachPicture1 = picture("picture/g40_p%d_teach_1.png", 1);
    // Both pictures wait invisible at the same place; the demonstration shows one at a time by
    // switching opacity.
    for (engine::Sprite* teach : {teachPicture2, teachPicture1}) {
        teach->setPosition(kCentre);
        teach->setScale(0.5f);
        teach->setOpacity(0);
        playArea->addChild(teach, 20);
    }
    teachPicture2->setName("teachPicture2");
    teachPicture1->setName("teachPicture1");

    questionCard = engine::Label::createWithSystemFont("", "Helvetica", 44.f);
    if (questionCard) {
        questionCard->setName("questionCard");
        questionCard->setTextColor(engine::Color4B(38, 50, 56, 255));
        questionCard->setPosition(kQuestionCardAt);
        questionCard->setVisible(false);
        playArea->addChild(questionCard, kQuestionCardZ);
    }

    // The hand is optional: each later use checks the pointer, and the teaching steps go on
    // without it.
    teachingHand = engine::SkeletonAnimation::createWithJsonFile(
        "UtilitiesSpine/teaching_hand.json", "UtilitiesSpine/teaching_hand.atlas.txt", 1.f);
    if (teachingHand) {
        teachingHand->setName("teachingHand");
        teachingHand->setPosition(0.f, 0.f);
        teachingHand->setScale(0.5f);
        teachingHand->setOpacity(0);
        playArea->addChild(teachingHand, 200);
    }
}

void AlignmentLayer::creatNextUI() {
    // A delayed callback may arrive after the stage has ended; no new grid is built then.
    if (finished) return;
    for (int i = 0; i < alignment::kColumns * question.nums; ++i) {
        std::string file = gamePath(quizframe::numbered(
            ("picture/g40_p%d_item_" + std::to_string(alignment::blockPicture(i)) + ".png").c_str(),
            pictureSet));
        Button* block = needButton(file, "", kLeastTouchPicture);
        if (!block) return;
        block->setPosition(alignment::blockPosition(i));
        // Tags count from 1 as blockTag does, so index 8 gets tag 9, which is row 2, column 3: (2
        // - 1) * 6 + 3.
        block->setTag(i + 1);
        block->setScale(0.5f);
        block->setName(i + 1 == alignment::blockTag(question.row, question.colum) ? "rightBlock"
                                                                                  : "wrongBlock");
        block->addTouchEventListener(
            [this](engine::Ref* sender, TouchPhase phase) { blockClicked(sender, phase); });
        playArea->addChild(block, 0);
        // Keeps the blocks for tag lookup, hopping, fading and removal. The list has to be emptied
        // whenever the blocks leave the play area.
        blocks.push_back(block);
    }
    if (!questionsOn) {
        // The blocks are only scenery in the demonstration; with picking closed, blockClicked
        // ignores them and the tap target takes the input.
        pickingOpen = false;
        startDemonstration();
        return;
    }
    pickingOpen = true;
    if (question.category == 1 || question.category == 2) speakQuestion();
}

// Speaks the question in parts while the card grows with each: the opening at 0 s, the first
// number at 1.5 s, the middle part at 2.5 s, the second number at 3.5 s and the closing voice at
// 4.5 s. Category 1 names the row first, category 2 the column.
void AlignmentLayer::speakQuestion() {
    bool rowFirst = question.category == 1;
    int first = rowFirst ? question.row : question.colum;
    int second = rowFirst ? question.colum : question.row;
    // The paths are built here and captured by value, because the callbacks run after this method
    // has returned.
    std::string voice1 = gamePath("music/g40_voice_1.mp3");
    std::string middle = gamePath(rowFirst ? "music/g40_voice_2.mp3" : "music/g40_voice_3.mp3");
    std::string last = gamePath("music/g40_voice_4.mp3");
    AudioGlobal* audio = AudioGlobal::getInstance();
    runAction(Sequence::create(
        CallFunc::create([this, audio, voice1] {
            // Blocks taps until the question has been spoken.
            pickingOpen = false;
            audio->playEffect(voice1);
            writeQuestion(1);
        }),
        DelayTime::create(1.5f),
        CallFunc::create([this, audio, first] {
            audio->playEffect(numberVoice(first), false, true);
            writeQuestion(2);
        }),
        DelayTime::create(1.f), CallFunc::create([this, audio, middle] {
            audio->playEffect(middle);
            writeQuestion(3);
        }),
        DelayTime::create(1.f),
        CallFunc::create([this, audio, second] {
            audio->playEffect(numberVoice(second), false, true);
            writeQuestion(4);
        }),
        DelayTime::create(1.f), CallFunc::create([this, audio, last] {
            audio->playEffect(last);
            // Picking opens as the closing voice starts, not when it ends.
            pickingOpen = true;
        })));
}

void AlignmentLayer::writeQuestion(int step) {
    if (!questionCard) return;
    questionCard->setString(alignment::askedWords(question, step));
    questionCard->setVisible(true);
}

// Searches by tag, not by position in the list; gives null while the grid is empty.
Button* AlignmentLayer::rightBlock() const {
    int tag = alignment::blockTag(question.row, question.colum);
    for (Button* block : blocks)
        if (block->getTag() == tag) return block;
    return nullptr;
}

void AlignmentLayer::blockClicked(engine::Ref* sender, TouchPhase phase) {
    if (!touchBegins(phase)) return;
    auto* block = dynamic_cast<Button*>(sender);
    if (!pickingOpen || finished || !block) return;
    pickedBlock = block;
    // Closed before the pick is handled, so a second tap during the animation can't start another
    // pick. It opens again with the next question.
    pickingOpen = false;
    if (block->getTag() == alignment::blockTag(question.row, question.colum))
        rightPick(block);
    else
        wrongPick(block);
}

// Runs the whole fetch as one sequence on the claw, 7.2 s long, with the block's moves started
// from callbacks. Each delay is at least as long as the moves started before it, because the next
// step reads the positions those moves end at. Shortening a delay without its moves would make
// them overlap.
void AlignmentLayer::rightPick(Button* block) {
    AudioGlobal::getInstance()->playEffect(gamePath("music/success2.mp3"));
    Vec2 at = block->getPosition();
    engine::Vector<FiniteTimeAction*> steps;
    // Sideways first at the present height, then down to 400 above the block's centre. For the
    // block at (580, 249) the claw goes to x 580 and then down to y 649.
    steps.pushBack(MoveTo::create(1.f, Vec2(at.x, claw->getPositionY())));
    steps.pushBack(MoveTo::create(0.6f, Vec2(at.x, at.y + 400.f)));
    steps.pushBack(CallFunc::create([this, block] {
        // The claw's own sequence is only waiting in a delay at this point, so this separate move
        // does not compete with it.
        claw->runAction(MoveTo::create(0.6f, Vec2(claw->getPositionX(), kClawTop)));
        block->runAction(
            Spawn::create(MoveTo::create(0.6f, Vec2(block->getPositionX(), 500.f)),
                          Sequence::create(RotateTo::create(0.15f, 15.f), RotateTo::create(0.3f, -15.f),
                                           RotateTo::create(0.15f, 0.f))));
    }));
    steps.pushBack(DelayTime::create(0.7f));
    steps.pushBack(CallFunc::create([this, block] {
        claw->runAction(MoveTo::create(0.6f, Vec2(kClawHome, claw->getPositionY())));
        block->runAction(MoveTo::create(0.6f, Vec2(kClawHome, block->getPositionY())));
    }));
    steps.pushBack(DelayTime::create(0.8f));
    steps.pushBack(CallFunc::create([block] {
        // Lands at y 73, the height of the third block row.
        block->runAction(engine::EaseBounceOut::create(MoveTo::create(1.f, Vec2(kClawHome, 73.f))));
    }));
    steps.pushBack(DelayTime::create(1.2f));
    steps.pushBack(CallFunc::create([this, block] {
        dimmingOverlay->setOpacity(255);
        block->setLocalZOrder(20);
        // The jumps take 1 + 0.2 + 0.5 = 1.7 s, which is exactly the delay that follows.
        block->runAction(Spawn::create(
            Sequence::create(engine::JumpTo::create(1.f, kCentre, 60.f, 2), DelayTime::create(0.2f),
                             engine::JumpTo::create(0.5f, kCentre, 30.f, 2)),
            engine::ScaleTo::create(1.f, 1.f)));
    }));
    steps.pushBack(DelayTime::create(1.7f));
    steps.pushBack(CallFunc::create([this] {
        if (starBar) starBar->runRightAction();
        dimmingOverlay->setOpacity(0);
        // Counted before the score is worked out, since the score is derived from the number of
        // right answers so far. A wrong pick leaves both unchanged.
        ++rightAnswers;
        score = scoreForSolved(rightAnswers);
        // Fades the fetched block with the others, as it is still in the list; 0.8 s fits in the
        // 1.2 s wait below.
        for (Button* b : blocks) b->runAction(engine::FadeOut::create(0.8f));
    }));
    steps.pushBack(DelayTime::create(1.2f));
    steps.pushBack(CallFunc::create([this] {
        // The third question is the last. The opening overlay covers the scene after 2 s and the
        // stage ends 2 s later; earlier rounds move on after 2 s.
        if (roundNumber == 3) {
            runAction(Sequence::create(DelayTime::create(2.f), CallFunc::create([this] {
                                           if (openingOverlay) openingOverlay->setVisible(true);
                                       }),
                                       DelayTime::create(2.f),
                                       CallFunc::create([this] { addCheckPointWinScreen(); })));
        } else {
            runAction(
                Sequence::create(DelayTime::create(2.f), CallFunc::create([this] { stepToNextStage(); })));
        }
    }));
    claw->runAction(Sequence::create(steps));
}

// There is no second try: the block shakes for 0.8 s, and 2 s after the pick the game goes to the
// next round or, after the third, to the end.
void AlignmentLayer::wrongPick(Button* block) {
    AudioGlobal::getInstance()->playEffect(gamePath("music/g35_shake.mp3"));
    block->runAction(Sequence::create(RotateTo::create(0.1f, 20.f), RotateTo::create(0.2f, -20.f),
                                      RotateTo::create(0.1f, 0.f), RotateTo::create(0.1f, 12.f),
                                      RotateTo::create(0.2f, -12.f), RotateTo::create(0.1f, 0.f)));
    if (starBar) starBar->runWrongAction();
    captureRoundScreenShot(roundNumber, 0.f);
    // Fixed at the moment of the pick and captured by value, so the callback doesn't depend on the
    // counter later.
    bool last = roundNumber == 3;
    runAction(Sequence::create(DelayTime::create(2.f), CallFunc::create([this, last] {
                                   if (last)
                                       addCheckPointWinScreen();
                                   else
                                       stepToNextStage();
                               })));
}

// Takes the old grid away before loading, so a fault in the next file leaves no blocks to tap.
// questionsOn must already be right, because addList decides by it whether to count a round and
// which file to read.
void AlignmentLayer::stepToNextStage() {
    if (finished) return;
    for (Button* block : blocks) block->removeFromParent();
    blocks.clear();
    if (questionCard) questionCard->setVisible(false);
    if (!addList()) return;
    creatNextUI();
}

void AlignmentLayer::hop(Node* block) {
    // Jumps to its own position, so the block ends where it started. Two jumps in 0.8 s fit in the
    // 1 s between counted numbers.
    block->runAction(engine::JumpTo::create(0.8f, block->getPosition(), 30.f, 2));
}

void AlignmentLayer::startDemonstration() {
    pickingOpen = false;
    tapTarget = needButton(gamePath("picture/blank.png"), "", kLeastTouchPicture);
    if (!tapTarget) return;
    tapTarget->setName("tapTarget");
    // Covers the third block of the top row, index 2 at (580, 425), the last of the three that are
    // counted aloud.
    tapTarget->setPosition(alignment::blockPosition(2));
    // The tag holds the progress of the lesson: 100 waits for the first tap, 101 for the second,
    // and 102 means done.
    tapTarget->setTag(100);
    tapTarget->setScale(0.5f);
    tapTarget->addTouchEventListener(
        [this](engine::Ref* sender, TouchPhase phase) { blankTeachClicked(sender, phase); });
    playArea->addChild(tapTarget);

    AudioGlobal* audio = AudioGlobal::getInstance();
    std::string voice = gamePath("music/g40_voice_teach_2.mp3");
    engine::Vector<FiniteTimeAction*> steps;
    // The picture appears at 2 s and the voice at 3 s; the first three blocks are counted at 6, 7
    // and 8 s, and the tap opens at 9 s.
    steps.pushBack(DelayTime::create(2.f));
    steps.pushBack(CallFunc::create([this] { teachPicture2->setOpacity(255); }));
    steps.pushBack(DelayTime::create(1.f));
    steps.pushBack(CallFunc::create([audio, voice] { audio->playEffect(voice); }));
    steps.pushBack(DelayTime::create(3.f));
    for (int n = 1; n <= 3; ++n) {
        // `n` is captured by value, so each callback keeps its own number after the loop has
        // ended.
        steps.pushBack(CallFunc::create([this, audio, n] {
            audio->playEffect(numberVoice(n), false, true);
            if (n - 1 < static_cast<int>(blocks.size())) hop(blocks[static_cast<std::size_t>(n - 1)]);
        }));
        steps.pushBack(DelayTime::create(1.f));
    }
    steps.pushBack(CallFunc::create([this] {
        if (teachingHand) {
            teachingHand->setPosition(tapTarget->getPosition() + Vec2(0.f, -100.f));
            teachingHand->setOpacity(255);
            teachingHand->setAnimation(2, "appear", false);
            teachingHand->addAnimation(2, "click", true);
        }
        teachTapOpen = true;
    }));
    // Run on the tap target, not the layer, so leaveTeaching can cancel the whole demonstration by
    // stopping this node's actions.
    tapTarget->runAction(Sequence::create(steps));
}

void AlignmentLayer::blankTeachClicked(engine::Ref*, TouchPhase phase) {
    if (!touchBegins(phase)) return;
    if (!teachTapOpen || finished) return;
    AudioGlobal* audio = AudioGlobal::getInstance();
    // Tested before tag 100, which the code below changes to 101; in the other order one tap would
    // pass through both stages.
    if (tapTarget->getTag() == 101) {
        audio->playEffect("UtilitiesMusic/sound_win.mp3", false, true);
        engine::log("答对啦2");
        // Matches neither stage, so further taps do nothing while the closing voice plays.
        tapTarget->setTag(102);
        if (teachingHand) teachingHand->setOpacity(0);
        tapTarget->runAction(Sequence::create(DelayTime::create(1.f), CallFunc::create([audio] {
                                                  audio->playEffect("UtilitiesMusic/voice_gai_teach.mp3");
                                              }),
                                              DelayTime::create(3.f), CallFunc::create([this] {
                                                  teachingRoundOver();
                                                  // Set before stepToNextStage, so that addList counts
                                                  // round 1 and reads the first drawn question instead
                                                  // of file 1.
                                                  questionsOn = true;
                                                  pickingOpen = true;
                                                  teachPicture1->setOpacity(0);
                                                  stepToNextStage();
                                              })));
        return;
    }
    if (tapTarget->getTag() == 100) {
        audio->playEffect("UtilitiesMusic/sound_win.mp3", false, true);
        engine::log("答对啦1");
        tapTarget->setTag(101);
        teachPicture2->setOpacity(0);
        teachPicture1->setOpacity(255);
        // Closed until the second explanation has begun; the sequence below opens it again 4 s
        // later.
        teachTapOpen = false;
        std::string voice = gamePath("music/g40_voice_teach_1.mp3");
        tapTarget->runAction(Sequence::create(CallFunc::create([this] {
                                                  if (blocks.size() > 2) hop(blocks[2]);
                                                  if (teachingHand) teachingHand->setOpacity(0);
                                              }),
                                              DelayTime::create(2.f), CallFunc::create([this, audio, voice] {
                                                  audio->playEffect(voice);
                                                  if (teachingHand) {
                                                      teachingHand->setOpacity(255);
                                                      teachingHand->setAnimation(2, "appear", false);
                                                  }
                                              }),
                                              DelayTime::create(2.f), CallFunc::create([this] {
                                                  teachTapOpen = true;
                                                  if (teachingHand)
                                                      teachingHand->addAnimation(2, "click", true);
                                              })));
    }
}

void AlignmentLayer::addCheckPointWinScreen() {
    if (finished) return;
    // Set before the stage ends, so this runs once, and a late callback to stepToNextStage or
    // creatNextUI returns early.
    finished = true;
    pickingOpen = false;
    engine::log("%d", score);
    endRoundSet(score);
}

// Can be called at any point of the teaching round, so nodes that may not exist yet are checked
// for null before use.
void AlignmentLayer::leaveTeaching() {
    teachingRoundOver();
    teachTapOpen = false;
    if (tapTarget) {
        // Stops the pending steps first; otherwise a later callback could show the hand or open
        // the tap again during the questions.
        tapTarget->stopAllActions();
        tapTarget->removeFromParent();
        tapTarget = nullptr;
    }
    if (teachingHand) teachingHand->setOpacity(0);
    for (engine::Sprite* teach : {teachPicture1, teachPicture2})
        if (teach) teach->setOpacity(0);
    questionsOn = true;
    pickingOpen = true;
    stepToNextStage();
}

void AlignmentLayer::endForFault(const std::string& why) {
    // Closes picking before the fault is passed to the base, so no block tap is acted on
    // meanwhile.
    pickingOpen = false;
    endForDataFault("", why);
}
