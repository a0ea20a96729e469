/*
 * Runs the bubble row game on the shared falling-row frame: a short story, an introduction of the
 * round's picture pairs, then the waves. loadInfoStartGame reads the stage values and the round
 * file, and its timed sequence draws the playing pairs and opens the introduction; skipClicked
 * steps through the pairs and finally hands over to boardThenWaves. From then on the frame works
 * through the hooks at the end. picRealVec maps answer kinds to pair indexes, so it must be filled
 * before a label, question or voice is looked up. questIdx picks the rhythm, the board line and
 * the number of kinds asked.
 */
#include "games/puzzles/Bubbles/BubblesLayer.h"

#include <algorithm>
#include <cstdio>

#include "Utilities/AudioGlobal.h"
#include "engine/Actions.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "games/puzzles/Bubbles/ButtonShape.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;

namespace {
BlockRowsLayer::Look bubbleLook() {
    BlockRowsLayer::Look look;
    look.folder = "Bubbles/";
    look.game = "bubble row";
    return look;  // the frame's defaults are this game's table and ending
}

// Two swells from the current scale to `high` and back to 1, 2 s in all, which fits into the 2.8 s
// bigAndSmall waits between the two pictures of a pair.
void pulse(engine::Node* node, float high) {
    node->runAction(Sequence::create(engine::ScaleTo::create(0.5f, high), engine::ScaleTo::create(0.5f, 1.f),
                                     engine::ScaleTo::create(0.5f, high), engine::ScaleTo::create(0.5f, 1.f)));
}
}  // namespace

BubblesLayer::BubblesLayer() : BlockRowsLayer(bubbleLook()) {}

BubblesLayer::~BubblesLayer() = default;

RowBlock* BubblesLayer::createBlock() const {
    return ButtonShape::create();
}

// picSetId must be read before layGround, because the background's file name carries it. The
// picture check comes after addList, as it works on the round that addList reads; when either
// fails, the story never starts.
void BubblesLayer::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    playType = stageInt(stageData, "GTpIdx", look.game);
    questIdx = stageInt(stageData, "GQuestIdx", look.game);
    stageCount = stageInt(stageData, "StageNum", look.game);
    picSetId = stageInt(stageData, "RId", look.game);
    isTeach = stageInt(stageData, "Teach", look.game) != 0;
    score = 0;
    teachDone = !isTeach;
    layGround(gamePath(numbered("picture/g33_p%d_bg.png", picSetId)));
    // The round file is read before the story, so content that cannot be played ends at once.
    if (!addList() || !needRoundPictures(boardPicture(), tablePicture())) return;
    runAction(Sequence::create(
        CallFunc::create([this] {
            if ((storyMask = engine::Sprite::create("UtilitiesImage/gray.png"))) {
                storyMask->setPosition(512, 320);
                contentLayer->addChild(storyMask, 2000);
            }
            if ((storyNpc = skeleton(gamePath("spine/g11_p1_ani_npc_4.json")))) {
                storyNpc->setName("storyNpc");
                storyNpc->setPosition(512, 70);
                storyNpc->setAnimation(2, "std", true);
                contentLayer->addChild(storyNpc, 2000);
            }
            playVoice(gamePath("music/g33_voice_story_1.mp3"));
        }),
        DelayTime::create(5.0f),
        CallFunc::create([this] {
            if (storyMask) storyMask->setVisible(false);
            if (storyNpc) storyNpc->setVisible(false);
            playVoice(gamePath("music/g33_voice_teach_1.mp3"));
        }),
        DelayTime::create(2.0f), CallFunc::create([this] {
            // About 7 s in: the pairs are drawn once here and stay fixed for the round. The
            // introduction still shows all pairs of the file, not just the drawn ones.
            ranLuoboReal(3);
            frontTeach();
        })));
}

bool BubblesLayer::addList() {
    const int number = blockrows::bubbleFileNumber(playType, questIdx);
    if (number == 0) {
        endForFault("\"GTpIdx\" " + std::to_string(playType) + " or \"GQuestIdx\" " + std::to_string(questIdx) +
                    " names no round file");
        return false;
    }
    return readRound(gamePath(numbered("list/1_%d.plist", number)), &blockrows::readBubbleRound);
}

// Fewer than `n` pairs in the file give a shorter picRealVec, and pairOf then answers -1 for the
// kinds left over.
void BubblesLayer::ranLuoboReal(int n) {
    // A partial shuffle of the pair indexes: n different pairs in n draws.
    std::vector<int> pairs(round.rightName.size());
    for (size_t i = 0; i < pairs.size(); ++i) pairs[i] = static_cast<int>(i);
    picRealVec.clear();
    for (size_t i = 0; i < pairs.size() && picRealVec.size() < static_cast<size_t>(n); ++i) {
        // Picks among the indexes not yet used. With five pairs and i = 1, a draw of 7 gives 1 + 7
        // % 4 = 4, so entries 1 and 4 swap and the old entry 4 is taken.
        const size_t pick = i + static_cast<size_t>(engine::random::next48() % static_cast<long>(pairs.size() - i));
        std::swap(pairs[i], pairs[pick]);
        picRealVec.push_back(pairs[i]);
    }
}

// Stacks the pairs invisibly at the same two spots; bigAndSmall then reveals one pair at a time.
// rightName must be at least as long as leftName, since one index reads both.
void BubblesLayer::frontTeach() {
    introShown = true;
    for (size_t i = 0; i < round.leftName.size(); ++i) {
        engine::Sprite* left = engine::Sprite::create(pairPicture(round.leftName[i]));
        // An empty sprite takes the place of a picture that does not load, so both lists keep the
        // same indexes as the round file.
        if (!left) left = engine::Sprite::create();
        left->setName("introLeft");
        left->setPosition(logicSize.width / 2 - 150, logicSize.height / 2);
        left->setOpacity(0);
        contentLayer->addChild(left);
        introLeftPics.pushBack(left);
        engine::Sprite* right = engine::Sprite::create(pairPicture(round.rightName[i]));
        if (!right) right = engine::Sprite::create();
        right->setName("introRight");
        right->setPosition(logicSize.width / 2 + 300, logicSize.height / 2);
        right->setOpacity(0);
        contentLayer->addChild(right);
        introRightPics.pushBack(right);
    }
    skipBtn = ButtonShape::create();
    skipBtn->loadTextureNormal("UtilitiesImage/blank_skip.png");
    skipBtn->setName("skipButton");
    skipBtn->setScale(0.5f);
    skipBtn->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { skipClicked(sender, type); });
    skipBtn->setPosition(visibleSize.width * 0.95f, 100);
    addChild(skipBtn, 100);
    if (engine::SkeletonAnimation* glow = skeleton("UtilitiesSpine/sys_ani_utilities_bt_skip.json")) {
        glow->setPosition(skipBtn->getContentSize().width / 2, skipBtn->getContentSize().height / 2);
        glow->setAnimation(0, "std1", true);
        skipBtn->addChild(glow);
    }
    bigAndSmall();
    if ((skipHand = skeleton("UtilitiesSpine/teaching_hand.json"))) {
        skipHand->setName("skipHand");
        skipHand->setPosition(skipBtn->getContentSize().width / 2, -100);
        skipHand->setOpacity(0);
        skipBtn->addChild(skipHand, 200);
        teachCarrier = skipHand;
    } else {
        teachCarrier = contentLayer;
    }
    handClick();
}

void BubblesLayer::bigAndSmall() {
    for (engine::Sprite* pic : introLeftPics) pic->setOpacity(0);
    for (engine::Sprite* pic : introRightPics) pic->setOpacity(0);
    if (introLeftPics.empty()) return;
    introIdx = std::min(introIdx, static_cast<int>(introLeftPics.size()) - 1);
    const size_t i = static_cast<size_t>(introIdx);
    engine::Sprite* left = introLeftPics.at(i);
    engine::Sprite* right = introRightPics.at(i);
    left->setOpacity(255);
    right->setOpacity(255);
    const std::string voice = gamePath("music/" + round.leftMusic[i]);
    runAction(Sequence::create(CallFunc::create([voice, left] {
                                   playSound(voice);
                                   pulse(left, 1.1f);
                               }),
                               DelayTime::create(2.8f), CallFunc::create([voice, right] {
                                   playSound(voice);
                                   pulse(right, 1.2f);
                               })));
}

// A loop that queues itself again every 5 s, even while the hand is held off, so clearing
// skipHandOff is enough to bring the hand back.
void BubblesLayer::handClick() {
    runAction(Sequence::create(DelayTime::create(5.0f), CallFunc::create([this] {
        if (!skipHandOff && skipHand) {
            skipHand->setOpacity(255);
            skipHand->setAnimation(2, "appear", false);
            skipHand->addAnimation(2, "click", false, 0.f);
        }
        handClick();
    })));
}

// One tap moves on by one pair. With three pairs, the tap that brings introIdx to 3 ends the
// introduction and starts the board.
void BubblesLayer::skipClicked(engine::Ref*, engine::ui::Widget::TouchEventType event) {
    if (event != engine::ui::Widget::TouchEventType::BEGAN || !introShown) return;
    AudioGlobal::getInstance()->stopAllEffects();
    // Drops the pending second half of bigAndSmall before its sprites can be removed. It also ends
    // the hand loop, which is why handClick is called again below.
    stopAllActions();
    skipHandOff = true;
    if (skipHand) skipHand->setOpacity(0);
    handClick();
    runAction(Sequence::create(DelayTime::create(5.0f), CallFunc::create([this] { skipHandOff = false; })));
    ++introIdx;
    if (static_cast<size_t>(introIdx) < introLeftPics.size()) {
        bigAndSmall();
        return;
    }
    introShown = false;
    for (engine::Sprite* pic : introLeftPics) pic->removeFromParent();
    for (engine::Sprite* pic : introRightPics) pic->removeFromParent();
    introLeftPics.clear();
    introRightPics.clear();
    // Hidden, not removed: skipHand is a child of the button, and teachCarrier and the hand loop
    // still use it.
    skipBtn->setTouchEnabled(false);
    skipBtn->setVisible(false);
    // Both rhythms hold ten intervals: 50 s at one wave per 5 s, or 30 s at one per 3 s.
    boardThenWaves(
        [this] {
            creatUI();
            creatNextUI();
        },
        0.f, questIdx == 1 ? 5 : 3, questIdx == 1 ? 50 : 30);
}

void BubblesLayer::creatUI() {
    const char* line = questIdx == 1 ? "spine/g33_p%d_ani_boardline_2.json" : "spine/g33_p%d_ani_boardline_1.json";
    buildBoard(boardPicture(), engine::Vec2(210, 315), gamePath(numbered(line, 1)), tablePicture(),
               gamePath(numbered("spine/g33_p%d_ani_line_q.json", 1)),
               gamePath("spine/g33_ani_npc_1.json"), engine::Vec2(50, -80), look.folder, 1, [](engine::Sprite* onBoard) {
                   return engine::Vec2(onBoard->getContentSize().width / 2, onBoard->getContentSize().height / 2);
               });
}

// Turns an answer kind, counted from 1, into a pair index of the round file, or -1 when no pair
// was drawn for it. With picRealVec {4, 0, 2}, kind 1 gives 4 and kind 4 gives -1.
int BubblesLayer::pairOf(int asked) const {
    const size_t i = static_cast<size_t>(asked - 1);
    return asked >= 1 && i < picRealVec.size() ? picRealVec[i] : -1;
}

std::string BubblesLayer::boardPicture() const {
    return gamePath("picture/g33_p1_board.png");
}

std::string BubblesLayer::tablePicture() const {
    return gamePath("picture/g33_p1_table.png");
}

// Kinds 0..3 map to files 1..4; number 0 is the grey cover.
std::string BubblesLayer::blockPicture(int kind) const {
    return gamePath(numbered("picture/g33_p1_block_%d.png", kind + 1));
}

std::string BubblesLayer::coverPicture() const {
    return gamePath("picture/g33_p1_block_0.png");
}

// When questIdx is 1, blocks 0 and 2 carry kinds 1 and 2, and blocks 1 and 3 stay blank. Otherwise
// blocks 0..2 carry kinds 1..3 and block 3 is blank. askKind must stay within the same kinds, or a
// wave would ask for a label that no block carries.
int BubblesLayer::labelKind(int kind) const {
    if (questIdx == 1) return kind == 0 ? 1 : kind == 2 ? 2 : 0;
    return kind <= 2 ? kind + 1 : 0;
}

// The label is the right picture of the pair, while the wave's voice comes from the left side, so
// the player has to know the match.
std::string BubblesLayer::labelPicture(int answerKind) const {
    const int pair = pairOf(answerKind);
    return pair >= 0 ? pairPicture(round.rightName[static_cast<size_t>(pair)]) : std::string();
}

// answerIdx stops at the last entry, and writing the test as + 1 < size keeps it still for an
// empty list too.
int BubblesLayer::askKind() {
    // The file's entry is read, but the asked kind is drawn.
    if (static_cast<size_t>(answerIdx) + 1 < round.answer.size()) ++answerIdx;
    return static_cast<int>(engine::random::next48() % (questIdx == 1 ? 2 : 3)) + 1;
}

int BubblesLayer::questionIndex(int asked) const {
    return pairOf(asked);
}

std::string BubblesLayer::waveVoice(int asked) const {
    const int pair = pairOf(asked);
    return pair >= 0 ? gamePath("music/" + round.leftMusic[static_cast<size_t>(pair)]) : std::string();
}

// The tests for equality hold because the bar moves in steps of exactly 10: the third right tap
// reaches 30, the sixth 60 and the tenth 100. A different step could jump over a threshold and
// leave its star and score out. Before the third tap the score stays 0.
void BubblesLayer::addProgress() {
    progress += 10.f;
    const int reached = static_cast<int>(progress + 0.5f);
    if (reached == 30) {
        lightStar(0);
        score = 60;
    } else if (reached == 60) {
        lightStar(1);
        score = 80;
    } else if (reached == 100) {
        lightStar(2);
        score = 100;
    }
}

void BubblesLayer::tableCleared() {
    runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] { addCheckPointWinScreen(); })));
}
