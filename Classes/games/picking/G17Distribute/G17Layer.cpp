/*
 * Runs a drag-and-drop sorting game as a loop of rounds. loadInfoStartGame checks the stage and
 * builds what stays for the whole play; startGameAgain then clears and rebuilds what changes per
 * round, and itemBtnCallback moves items between the pool and the lists in boardItems. When
 * placedCount reaches the sum of groupCounts, judge compares the boards and schedules either
 * startGameAgain or finishMiniGame. touchLocked holds off input from a judgement until the next
 * round's items are ready. Nodes belong to playArea; the members are plain pointers, to be cleared
 * whenever their nodes are removed.
 */
#include "games/picking/G17Distribute/G17Layer.h"

#include <algorithm>

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

using engine::Vec2;
using picking::format;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {
constexpr float kBoardScale = 0.45f;
constexpr float kItemScale = 0.3f;
constexpr int kNpcTag = 500;
// Z orders among playArea's children. Chairs take the default 0, characters 25, the table and
// bubbles 50, boards 75, so an item at 99 is drawn above its board, pool items at 100 cover it,
// and the one in hand at 101 covers them.
constexpr int kPoolZ = 100;
constexpr int kOnBoardZ = 99;
constexpr int kDraggedZ = 101;
constexpr const char* kHighlight = "hightlight";
}  // namespace

G17Layer* G17Layer::create() { return engine::createWithInit<G17Layer>(); }

G17Layer::~G17Layer() = default;

std::string G17Layer::voice(const char* pattern, int a, int b) const {
    return res("audio/" + format(pattern, a, b));
}

// --- Loading ---------------------------------------------------------------------------------

void G17Layer::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    readKeys(stageData);
    isTeachRound = keys.teaching;
    // Three right answers lift this to 100, since judge adds 20 for each one in a scored round;
    // with two right and one wrong the play ends on 80.
    score = 40;
    roundIndex = 0;
    touchLocked = true;
    const float w = playSize.width, h = playSize.height;

    addBackground(picture("g17_p%d_bg_1.png"));
    addPlayArea();
    if (engine::Sprite* table = engine::Sprite::create(picture("g17_p%d_bg_2.png"))) {
        table->setPosition(Vec2(w / 2, h / 2 - 195.f));
        table->setScale(0.5f);
        playArea->addChild(table, 50);
    }
    boards = {};
    addStarBar(playArea);
    AudioGlobal* audio = AudioGlobal::getInstance();
    audio->stopBackgroundMusic(true);
    audio->stopAllEffects();

    const int type = keys.playType;
    if (type < 1 || type > 3) {
        dataFault(format("play type \"GTpIdx\" %d is not 1, 2 or 3", type));
        return;
    }
    if (type == 1) {
        audio->playEffects(this, 0.f, voice("g17_voice_story_1_1.mp3"), voice("g17_voice_story_1_2.mp3"), "", "");
        std::string why;
        if (keys.group != 1 && keys.group != 2) {
            dataFault(format("play type 1 has no judge for \"GQuestIdx\" \"%s\"", questionText.c_str()));
            return;
        }
        const engine::ValueMap file = engine::FileUtils::getInstance()->getValueMapFromFile(res("type_1.plist"));
        if (!g17::readQuestion(file, questionText, keys.group, keys.rounds, question, why)) {
            dataFault(res("type_1.plist") + ": " + why);
            return;
        }
        boardCount = question.boardCount;
    } else {
        sound(voice("g17_voice_story_2.mp3"), true);
        boardCount = 2;
        if (type == 3) {
            if (keys.rounds > 3) {
                dataFault(format("play type 3 has three item sets for \"StageNum\" %d", keys.rounds));
                return;
            }
            setOrder = {1, 2, 4};
            // Round n reads entry n - 1: shuffled to {4, 1, 2}, round 2 shows set 1. A teaching
            // round uses entry 0, and the first scored round uses it again because roundIndex
            // starts over.
            shuffleC(setOrder);
        }
        const char* bubbles[2] = {"g17_p%d_bubble_1.png", "g17_p%d_bubble_2.png"};
        const Vec2 places[2] = {Vec2(400.f, 530.f), Vec2(620.f, 450.f)};
        for (int i = 0; i < 2; ++i) {
            engine::Sprite* bubble = engine::Sprite::create(picture(bubbles[i]));
            if (!bubble) continue;
            bubble->setName(format("bubble%d", i + 1));
            bubble->setPosition(places[i]);
            bubble->setScale(0.5f);
            bubble->setVisible(false);
            playArea->addChild(bubble, 50);
            bubble->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::ScaleTo::create(2.0f, 0.49f, 0.52f), engine::ScaleTo::create(2.0f, 0.51f, 0.48f))));
        }
    }
    audio->playBackgroundMusic(voice("BGM13.mp3"), true);

    for (int i = 0; i < 3; ++i) {
        const std::string name = format("spine/g17_p%d_ani_npc_%d", keys.pictureSet, i + 1);
        engine::SkeletonAnimation* npc = skeleton(res(name + ".json"), res(name + ".atlas.txt"));
        if (!npc) continue;
        npc->setScale(0.5f);
        npc->setAnimation(0, "std", true);
        npc->setName("ANIM");
        npc->setTag(kNpcTag + i);
        npc->setVisible(false);
        playArea->addChild(npc, 25);
        npcAnims[i] = npc;
    }
    for (int j = 0; j < boardCount; ++j) {
        engine::Sprite* chair = engine::Sprite::create(picture("g17_p%d_chair.png"));
        if (!chair) continue;
        chair->setPosition(Vec2(g17::boardX(w, boardCount, j), h / 2 + 124.f));
        chair->setScale(0.5f);
        playArea->addChild(chair);
        chairs[j] = chair;
    }
    // A teaching round on damaged pictures gives way to the first scored round.
    if (isTeachRound) passOverTeachingOnFault([this] { passOverTeaching(); });
    after(6.0f, [this] { startGameAgain(); });
}

// stopAllActions drops a speakQuestion sequence still running from the abandoned round, whose last
// step would otherwise unlock touches in the middle of the new one. roundIndex goes back to 0
// because startGameAgain increments it first, so the scored play begins at round 1.
void G17Layer::passOverTeaching() {
    if (finished) return;
    teachingRoundOver();
    stopAllActions();
    roundIndex = 0;
    isTeachRound = false;
    touchLocked = true;
    startGameAgain();
}

// --- A round ---------------------------------------------------------------------------------

void G17Layer::startGameAgain() {
    if (finished) return;
    ++roundIndex;
    // Round 1 leaves the sound alone, so the story voice, or the voice that closes a teaching
    // round, can play on.
    if (roundIndex >= 2) AudioGlobal::getInstance()->stopAllEffects();
    placedCount = 0;
    // getChildByName returns one match at a time, hence the inner loop. The lists of item pointers
    // are emptied straight after, before anything can follow a pointer to a removed button.
    for (const char* name : {"item", "itemA", "itemB"})
        while (engine::Node* child = playArea->getChildByName(name)) child->removeFromParent();
    items.clear();
    groupCounts = {0, 0};
    for (auto& row : boardKindCounts) std::fill(row.begin(), row.end(), 0);
    for (auto& list : boardItems) list.clear();

    const float w = playSize.width, h = playSize.height;
    const int type = keys.playType;
    if (type == 2) {
        const g17::Type2Round round = g17::type2Round(questionText, roundIndex);
        // The variant picks the labels, the item pictures, the spoken lines and, through type2IsA,
        // which items count as A, so it is drawn once, before any of them.
        labelVariant = engine::random::uniformInt(round.variantLow, round.variantHigh);
        itemTotal = round.itemTotal;
    } else if (type == 3) {
        itemTotal = 6;
        if (roundIndex - 1 >= static_cast<int>(setOrder.size())) {
            dataFault(format("round %d reaches past the three item sets", roundIndex));
            return;
        }
    }
    for (int j = 0; j < boardCount; ++j) {
        if (boards[j]) boards[j]->removeFromParent();
        boards[j] = nullptr;
        // The plates take the drops: a round cannot end without them.
        engine::Sprite* board = needPicture(picture("g17_p%d_board_1.png"), picking::touchLeast(kBoardScale));
        if (!board) return;
        board->setPosition(Vec2(g17::boardX(w, boardCount, j), h / 2 - 43.f));
        board->setScale(kBoardScale);
        board->setName(format("board%d", j));
        playArea->addChild(board, 75);
        boards[j] = board;
        // Measured in the board's own space, from its lower left corner and before its scale: 760
        // and 790 come out as 342 and 355.5 play-area units at 0.45.
        const Vec2 labelAt = j == 0 ? Vec2(760.f, 790.f) : Vec2(-120.f, 600.f);
        engine::Sprite* label = nullptr;
        if (type == 2) {
            label = engine::Sprite::create(
                res(format("g17_p%d_board_2_%d_%d.png", keys.pictureSet, labelVariant, j + 1)));
        } else if (type == 3) {
            label = engine::Sprite::create(
                res(format("g17_p%d_board_3_%d_%d.png", keys.pictureSet, setOrder[roundIndex - 1], j + 1)));
            if (label) label->setScale(0.5f);
        }
        if (label) {
            label->setPosition(labelAt);
            board->addChild(label);
        }
        if (engine::Sprite* light = engine::Sprite::create(picture("g17_p%d_board_0.png"))) {
            const engine::Size& size = board->getContentSize();
            light->setPosition(Vec2(size.width / 2, size.height / 2));
            light->setName(kHighlight);
            light->setVisible(false);
            board->addChild(light);
        }
    }

    // When the type 1 counts add up to zero, no drop will ever reach judge, so the round has to
    // judge itself. That waits until npcOrder is drawn below, because npcReact looks its
    // characters up there.
    bool judgeNow = false;
    if (type == 1) {
        std::string why;
        if (!buildType1Items(why)) {
            if (!why.empty()) dataFault(why);
            return;
        }
        judgeNow = groupCounts[0] + groupCounts[1] == 0;
    } else if (type == 2) {
        if (!buildType2Items()) return;
    } else if (!buildType3Items()) {
        return;
    }

    for (int i = 0; i < 3; ++i)
        if (engine::Node* npc = playArea->getChildByTag(kNpcTag + i)) npc->setVisible(false);
    // Shuffle all three, then keep one per board: {2, 0, 1} with two boards leaves {2, 0}, so
    // character 2 stands at board 0 and character 0 at board 1.
    npcOrder = {0, 1, 2};
    shuffleC(npcOrder);
    npcOrder.resize(static_cast<std::size_t>(std::clamp(boardCount, 0, 3)));
    for (int j = 0; j < static_cast<int>(npcOrder.size()); ++j) {
        engine::SkeletonAnimation* npc = npcAnims[npcOrder[j]];
        if (!npc) continue;
        npc->setPosition(Vec2(g17::boardX(w, boardCount, j), h / 2 + 20.f));
        npc->setVisible(true);
        npc->setAnimation(0, "std", true);
    }
    for (const char* name : {"bubble1", "bubble2"})
        if (engine::Node* bubble = playArea->getChildByName(name)) bubble->setVisible(true);

    if (judgeNow) {
        // Nothing to drag: the round is judged as it stands.
        touchLocked = true;
        judge();
    }
}

// Makes one pool item and records it in items. The name is what judge compares in play types 2 and
// 3; the tag is the group in type 1, while in the others it is just the place in the pool. On null
// the builder stops at once and startGameAgain returns without finishing the round.
engine::ui::Button* G17Layer::addItem(const std::string& path, const Vec2& at, const std::string& name, int tag) {
    engine::ui::Button* item = needButton(path, "", picking::touchLeast(kItemScale));
    if (!item) return nullptr;
    item->setScale(kItemScale);
    item->setPosition(at);
    item->setName(name);
    item->setTag(tag);
    item->addTouchEventListener([this](engine::Ref* s, TouchType t) { itemBtnCallback(s, t); });
    playArea->addChild(item, kPoolZ);
    items.push_back(item);
    return item;
}

bool G17Layer::buildType1Items(std::string& why) {
    const int r = roundIndex;
    if (r < 1 || r > static_cast<int>(question.rounds.size())) {
        why = format("the question holds no round %d", r);
        return false;
    }
    const std::vector<g17::Group>& groups = question.rounds[r - 1];
    const int groupCount = static_cast<int>(groups.size());
    for (int j = 0; j < groupCount && j < 2; ++j) {
        groupCounts[j] = groups[j].count;
        int kind = groups[j].kind;
        if (isTeachRound) {
            // Other pictures than the file's, and two groups never share one.
            do {
                // At most two of the six kinds are barred, so a free one is always left. With file
                // kinds 2 and 5, group 0 may draw 3, and group 1 then draws from 1, 2, 4 and 6.
                kind = engine::random::uniformInt(1, 6);
            } while (kind == groups[j].kind || (j == 1 && kind == groupKinds[0]));
        }
        groupKinds[j] = kind;
    }
    const float w = playSize.width, h = playSize.height;
    for (int j = 0; j < groupCount && j < 2; ++j)
        for (int k = 0; k < groupCounts[j]; ++k)
            if (!addItem(res(format("g17_p%d_item_1_%d.png", keys.pictureSet, groupKinds[j])),
                         Vec2(g17::poolX(w, k, groupCounts[j]), g17::poolY(h, groupCount, j)), "item", j))
                return false;  // the loader has ended the play, or passed the teaching round over
    touchLocked = false;
    return true;
}

bool G17Layer::buildType2Items() {
    const std::vector<int> codes = g17::type2Codes(itemTotal, randomBelowC);
    const float w = playSize.width, h = playSize.height;
    // Variants share item pictures in pairs: 1 and 2 give set 1, 3 and 4 give set 2.
    const int set = (labelVariant + 1) / 2;
    for (int k = 0; k < static_cast<int>(codes.size()); ++k) {
        const int code = codes[k];
        // This split follows the code's tens digit, while the name that judge reads follows
        // type2IsA, so the two need not agree. itemBtnCallback uses just the sum, which equals the
        // number of items laid.
        ++groupCounts[code / 10 == 1 ? 0 : 1];
        if (!addItem(res(format("g17_p%d_item_2_%d_%d_%d.png", keys.pictureSet, set, code / 10, code % 10)),
                     Vec2(g17::poolX(w, k, itemTotal), g17::returnY(h)),
                     g17::type2IsA(code, labelVariant) ? "itemA" : "itemB", k))
            return false;
    }
    speakQuestion(1.0f, voice("g17_voice_2_%d_%d.mp3", labelVariant, 1), voice("g17_voice_2_%d_%d.mp3", labelVariant, 2));
    return true;
}

bool G17Layer::buildType3Items() {
    // The tens digit is the side and the units digit the picture: 23 loads the file ending in _2_3
    // and is named itemB.
    std::vector<int> codes = {11, 12, 13, 21, 22, 23};
    shuffleC(codes);
    groupCounts = {3, 3};
    const float w = playSize.width, h = playSize.height;
    const int set = setOrder[roundIndex - 1];
    for (int k = 0; k < 6; ++k) {
        const int code = codes[k];
        if (!addItem(res(format("g17_p%d_item_3_%d_%d_%d.png", keys.pictureSet, set, code / 10, code % 10)),
                     Vec2(g17::poolX(w, k, 6), g17::returnY(h)), code / 10 == 1 ? "itemA" : "itemB", k))
            return false;
    }
    speakQuestion(roundIndex == 1 ? 6.0f : 1.0f, voice("g17_voice_3_%d_%d.mp3", set, 1),
                  voice("g17_voice_3_%d_%d.mp3", set, 2));
    return true;
}

// Queues the two spoken questions and unlocks touches in the last step, five seconds after
// firstWait: 6 s into a play type 2 round, 11 s into round 1 of play type 3. Until then the lock
// left from loading or from the last judgement still holds.
void G17Layer::speakQuestion(float firstWait, const std::string& voice1, const std::string& voice2) {
    auto speak = [this](int position, const std::string& line) {
        if (position < static_cast<int>(npcOrder.size()))
            if (engine::SkeletonAnimation* npc = npcAnims[npcOrder[position]]) {
                npc->setAnimation(0, "happy", false);
                npc->addAnimation(0, "std", true);
            }
        sound(line, true);
    };
    // npcOrder is drawn after the items; the steps read it when they run.
    const std::string q1 = voice("g17_voice_question_1.mp3"), q2 = voice("g17_voice_question_2.mp3");
    runAction(engine::Sequence::create(
        engine::DelayTime::create(firstWait), engine::CallFunc::create([speak, q1] { speak(0, q1); }),
        engine::DelayTime::create(1.0f), engine::CallFunc::create([voice1] { sound(voice1, true); }),
        engine::DelayTime::create(3.0f), engine::CallFunc::create([speak, q2] { speak(1, q2); }),
        engine::DelayTime::create(1.0f), engine::CallFunc::create([this, voice2] {
            sound(voice2, true);
            touchLocked = false;
        })));
}

// --- Dragging --------------------------------------------------------------------------------

int G17Layer::boardAt(const Vec2& point) const {
    // The point must be in playArea's space, because getBoundingBox gives a board's box in that of
    // its parent. The first match wins, and slots without a board are skipped.
    for (int j = 0; j < 3; ++j)
        if (boards[j] && boards[j]->getBoundingBox().containsPoint(point)) return j;
    return -1;
}

int G17Layer::boardHolding(engine::ui::Button* item) const {
    for (int j = 0; j < 3; ++j)
        if (std::find(boardItems[j].begin(), boardItems[j].end(), item) != boardItems[j].end()) return j;
    return -1;
}

// Repositions the whole list, since one item more or less can shift every place. The loop indexes
// the list by place, so boardLayout must return no more places than the count it was given.
void G17Layer::layOutBoard(int j) {
    if (!boards[j]) return;
    const std::vector<Vec2> places =
        g17::boardLayout(keys.playType, static_cast<int>(boardItems[j].size()), boards[j]->getPosition());
    for (std::size_t i = 0; i < places.size(); ++i) boardItems[j][i]->setPosition(places[i]);
}

// BEGAN takes the item out of its board's list, MOVED changes only its position and the lights,
// and the end of the touch may put it in a list again, so an item in hand counts as unplaced.
void G17Layer::itemBtnCallback(engine::Ref* sender, TouchType type) {
    if (touchLocked || finished) return;
    auto* item = dynamic_cast<engine::ui::Button*>(sender);
    if (!item) return;
    const bool typeOne = keys.playType == 1;
    // boardKindCounts has six columns, hence 0 to 5. The value is used only in play type 1, whose
    // tags are 0 or 1.
    const int group = std::clamp(item->getTag(), 0, 5);
    switch (type) {
        case TouchType::BEGAN: {
            const Vec2 at = playArea->convertToNodeSpace(item->getTouchBeganPosition());
            item->setPosition(at);
            item->setLocalZOrder(kDraggedZ);
            // The item leaves the board whose list holds it, wherever it was touched, so that
            // each item lies on at most one board and the placed count matches the lists.
            const int k = boardHolding(item);
            if (k < 0) return;
            // Takes back what the drop below adds. The erase comes before layOutBoard so that the
            // remaining items are laid out without this one.
            if (typeOne) --boardKindCounts[k][group];
            boardItems[k].erase(std::find(boardItems[k].begin(), boardItems[k].end(), item));
            --placedCount;
            layOutBoard(k);
            return;
        }
        case TouchType::MOVED: {
            const Vec2 at = playArea->convertToNodeSpace(item->getTouchMovePosition());
            item->setPosition(at);
            const int k = boardAt(at);
            for (int j = 0; j < 3; ++j)
                if (boards[j])
                    if (engine::Node* light = boards[j]->getChildByName(kHighlight)) light->setVisible(j == k);
            return;
        }
        case TouchType::ENDED:
        // A cancelled touch is treated as a drop; otherwise the item would stay at the dragged
        // height, on no list, with a light perhaps still on.
        case TouchType::CANCELED: {
            sound(res("audio/g17_sound_chosen.mp3"), false);
            const Vec2 at = playArea->convertToNodeSpace(item->getTouchEndPosition());
            item->setPosition(at);
            for (int j = 0; j < 3; ++j)
                if (boards[j])
                    if (engine::Node* light = boards[j]->getChildByName(kHighlight)) light->setVisible(false);
            const int k = boardAt(at);
            // The boardHolding test keeps an item from being listed twice, which would push
            // placedCount past the number of different items.
            if (k >= 0 && boardHolding(item) < 0) {
                item->setLocalZOrder(kOnBoardZ);
                if (typeOne) ++boardKindCounts[k][group];
                boardItems[k].push_back(item);
                ++placedCount;
                layOutBoard(k);
            } else if (k < 0) {
                item->setLocalZOrder(kPoolZ);
                item->setPosition(Vec2(at.x, g17::returnY(playSize.height)));
            }
            // Groups of 4 and 2 make the sixth placed item the last. The lock goes on before judge
            // so that no further touch can move items during the 3 s wait.
            if (placedCount == groupCounts[0] + groupCounts[1]) {
                touchLocked = true;
                judge();
            }
            return;
        }
    }
}

// --- Judging ---------------------------------------------------------------------------------

void G17Layer::npcReact(int position, const char* animation) {
    if (position >= static_cast<int>(npcOrder.size())) return;
    engine::SkeletonAnimation* npc = npcAnims[npcOrder[position]];
    if (!npc) return;
    npc->setAnimation(0, animation, false);
    npc->addAnimation(0, "std", true);
}

void G17Layer::judge() {
    bool right = true;
    if (keys.playType == 1) {
        std::vector<std::vector<int>> counts;
        // Type 1 tags are 0 and 1, so the other four columns stay zero and are left out. All three
        // rows go in, and boardCount tells judgeCounts how many are in play.
        for (const auto& row : boardKindCounts) counts.push_back({row[0], row[1]});
        right = g17::judgeCounts(keys.group, boardCount, counts);
    } else {
        std::vector<std::string> names[2];
        for (int j = 0; j < 2; ++j)
            for (engine::ui::Button* item : boardItems[j]) names[j].push_back(item->getName());
        right = g17::judgeNames(names[0], names[1]);
    }
    for (int j = 0; j < boardCount; ++j) npcReact(j, right ? "happy" : "cry");
    if (!isTeachRound) {
        if (right) {
            if (starBar) starBar->runRightAction();
            score += 20;
        } else {
            if (starBar) starBar->runWrongAction();
            captureRoundScreenShot(roundIndex, 0.3f);
        }
    }
    if (roundIndex < keys.rounds) {
        if (isTeachRound) {
            teachingRoundOver();
            // Back to 0, so that startGameAgain numbers the first scored round 1 and it reads the
            // first question entry or item set again.
            roundIndex = 0;
            isTeachRound = false;
            sound(kTeachEndVoice, false);
        }
        after(3.0f, [this] { startGameAgain(); });
        return;
    }
    after(3.0f, [this] { finishMiniGame(score); });
}
