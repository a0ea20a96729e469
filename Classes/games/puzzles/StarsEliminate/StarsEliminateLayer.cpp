/*
 * Fits the shared falling-rows game of BlockRowsLayer to the star elimination: it hands the base
 * its look and overrides how a block is made, labelled, asked for and scored. The round file has
 * to be read first, because the number of kinds found there chooses the board line, the labels,
 * the wave voices and the wave values. The picture set id goes into the picture and spine paths,
 * so it is taken from the stage data before those are built. As rows are cleared, the base's
 * clearedRows is turned into progress, stars and a score.
 */
#include "games/puzzles/StarsEliminate/StarsEliminateLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/Actions.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "games/puzzles/StarsEliminate/StarShape.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;

namespace {
BlockRowsLayer::Look starLook() {
    BlockRowsLayer::Look look;
    look.folder = "StarsEliminate/";
    look.game = "star elimination";
    look.fallX0 = 180;
    look.fallPitch = 290;
    look.restX0 = 180;
    look.restPitch = 295;
    look.restY0 = 140;
    look.rowPitch = 190;
    look.unlockExtra = 0.5f;
    look.unlockOnTable = false;
    look.labelScale = 0.7f;
    look.touchSoundOnTap = true;
    look.npcIdle = "std";
    look.npcWrong = "cry";
    look.npcLost = "cry";
    look.overflowSound = "UtilitiesMusic/sound_error.mp3";
    look.overflowHold = 2.5f;
    look.overflowScreenshot = false;
    return look;
}
}  // namespace

StarsEliminateLayer::StarsEliminateLayer() : BlockRowsLayer(starLook()) {}

RowBlock* StarsEliminateLayer::createBlock() const {
    return StarShape::create();
}

// The pattern needs two %d in a fixed order: first the picture set, then `number`. With set 2 and
// number 3, "picture/g12_p%d_block_%d.png" gives "picture/g12_p2_block_3.png". snprintf cuts a
// name at 127 characters.
std::string StarsEliminateLayer::picture(const char* pattern, int number) const {
    char name[128];
    std::snprintf(name, sizeof name, pattern, picSetId, number);
    return gamePath(name);
}

void StarsEliminateLayer::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    for (const char* key : {"GTpIdx", "GQuestIdx", "StageNum"}) stageInt(stageData, key, look.game);
    picSetId = stageInt(stageData, "RId", look.game);
    score = 0;
    isTeach = true;
    teachDone = false;
    layGround(gamePath(numbered("picture/g12_p%d_bg_1.png", picSetId)));
    // addList has to succeed before the wave values below are chosen, because it sets kindCount.
    // Either check failing returns before the voice, the board or a wave starts.
    if (!addList() || !needRoundPictures(boardPicture(), tablePicture())) return;
    boardThenWaves(
        [this] {
            playVoice(gamePath("music/g12_voice_story_1.mp3"));
            creatUI();
            creatNextUI();
        },
        2.0f, kindCount == 2 ? 3 : 5, kindCount == 2 ? 30 : 50);
}

bool StarsEliminateLayer::addList() {
    if (!readRound(gamePath("list/1_1.plist"), &blockrows::readStarRound)) return false;
    // Set after a successful read, so a failed round leaves kindCount and rowTotal at their
    // earlier values.
    kindCount = static_cast<int>(round.leftName.size());
    rowTotal = blockrows::rowTotal(round.appearNum);
    return true;
}

void StarsEliminateLayer::creatUI() {
    const char* line = kindCount == 2 ? "spine/g33_p%d_ani_boardline_1.json" : "spine/g33_p%d_ani_boardline_2.json";
    buildBoard(boardPicture(), engine::Vec2(210, 420), gamePath(numbered(line, picSetId)), tablePicture(),
               gamePath(numbered("spine/g33_p%d_ani_line_q.json", picSetId)),
               gamePath(numbered("spine/g11_p%d_ani_npc_4.json", picSetId)), engine::Vec2(200, -80), "Bubbles/", 1,
               [](engine::Sprite* onBoard) {
                   return engine::Vec2(onBoard->getContentSize().width / 2, onBoard->getContentSize().height / 2 - 140);
               });
    // The hand that carries the teaching sequence; it is never shown itself.
    if (engine::SkeletonAnimation* hand = skeleton("UtilitiesSpine/teaching_hand.json")) {
        hand->setPosition(-1000, -1000);
        hand->setOpacity(0);
        contentLayer->addChild(hand);
        teachCarrier = hand;
    } else {
        // Without the hand's files the content layer carries the teaching sequence, so
        // teachCarrier is set on both paths.
        teachCarrier = contentLayer;
    }
}

std::string StarsEliminateLayer::boardPicture() const {
    return gamePath(numbered("picture/g12_p%d_board.png", picSetId));
}

std::string StarsEliminateLayer::tablePicture() const {
    return gamePath(numbered("picture/g12_p%d_table.png", picSetId));
}

// Block pictures count from 1, since number 0 is the cover: kind 0 takes "block_1" and
// coverPicture takes "block_0".
std::string StarsEliminateLayer::blockPicture(int kind) const {
    return picture("picture/g12_p%d_block_%d.png", kind + 1);
}

std::string StarsEliminateLayer::coverPicture() const {
    return picture("picture/g12_p%d_block_%d.png", 0);
}

// Maps a block kind to its answer kind, 0 meaning no label. With two kinds, block kinds 0 and 2
// carry answers 1 and 2 while 1 and 3 stay plain; with three, kind 3 is the plain one.
int StarsEliminateLayer::labelKind(int kind) const {
    if (kindCount == 2) return kind == 0 ? 1 : kind == 2 ? 2 : 0;
    if (kindCount == 3) return kind <= 2 ? kind + 1 : 0;
    return kind + 1;
}

std::string StarsEliminateLayer::labelPicture(int answerKind) const {
    // Answer kind 0 becomes -1 and wraps to the largest size_t, so the bound check below turns it
    // into an empty path without a test of its own.
    const size_t i = static_cast<size_t>(answerKind - 1);
    return i < round.rightName.size() ? gamePath("picture/" + round.rightName[i]) : std::string();
}

// Hands out the round's answers in order and then stays on the last: {2, 1} read from index 0
// gives 2, 1, 1, 1. An empty list asks for kind 1.
int StarsEliminateLayer::askKind() {
    if (round.answer.empty()) return 1;
    const int asked = round.answer[std::min(static_cast<size_t>(answerIdx), round.answer.size() - 1)];
    if (static_cast<size_t>(answerIdx) + 1 < round.answer.size()) ++answerIdx;
    return asked;
}

int StarsEliminateLayer::questionIndex(int asked) const {
    // Adding kindCount after the first remainder keeps the index from going negative. With three
    // kinds, asked 1 gives 0, 4 wraps to 0, and 0 gives (-1 + 3) % 3 = 2. The -1 for no kinds
    // avoids a division by zero.
    return kindCount > 0 ? ((asked - 1) % kindCount + kindCount) % kindCount : -1;
}

std::string StarsEliminateLayer::waveVoice(int asked) const {
    int number = 0;
    // Two kinds use voices 1 and 2, three kinds use 3 to 5; with other counts number stays 0 and
    // the path is empty.
    if (kindCount == 2 && asked >= 1 && asked <= 2) number = asked;
    if (kindCount == 3 && asked >= 1 && asked <= 3) number = asked + 2;
    return number ? gamePath(numbered("music/g33_voice_%d_0.mp3", number)) : std::string();
}

void StarsEliminateLayer::addProgress() {
    progress = blockrows::starProgress(clearedRows, rowTotal);
    const int reached = blockrows::starScore(clearedRows, rowTotal);
    // Separate tests, not else-if, so a jump from below 60 straight to 80 lights both stars. Stars
    // already reached are passed to lightStar again on later calls.
    if (reached >= 60) lightStar(0);
    if (reached >= 80) lightStar(1);
    if (reached >= 100) lightStar(2);
    // The maximum keeps the score from falling when a later call works out a lower value.
    score = std::max(score, reached);
}

void StarsEliminateLayer::tableCleared() {
    playVoice("UtilitiesMusic/sound_win.mp3");
    runAction(Sequence::create(DelayTime::create(4.0f), CallFunc::create([this] { addCheckPointWinScreen(); })));
}
