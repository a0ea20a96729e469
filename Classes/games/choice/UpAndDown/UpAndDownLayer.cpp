/*
 * Plays a game on a column of six items in which the answer is an item of the column (play type 1)
 * or a number board (play type 2). addPlist loads and checks a round, addUI builds the parts that
 * stay from the first data read, and addNextUI builds the round's question, its items and their
 * timed reveal. creatWordVec schedules the voices and at last opens touches; a tap that counts
 * ends in answer, which closes the round whether right or wrong. disappearScene needs the round's
 * sprites still in place, so it has to come before clearRound drops them.
 */
#include "games/choice/UpAndDown/UpAndDownLayer.h"

#include <algorithm>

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
#include "games/choice/UpAndDown/UpAndDownData.h"

using choice::format;
using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

using upanddown::kRows;
constexpr int kUpTag = 100;
constexpr int kDownTag = 101;
const Vec2 kNpcStand(904.f, 0.f);
// The round's character, by round number: the egg game's skeletons in this game's folder.
constexpr const char* kRoundNpc = "spine/g24_p1_ani_npc_";

// Index 0 is the top row at 520 and index 5 the bottom one at 520 - 82 * 5 = 110, so a smaller
// index means a higher item.
float rowY(int i) { return 520.f - 82.f * i; }

}  // namespace

UpAndDownLayer* UpAndDownLayer::create() { return engine::createWithInit<UpAndDownLayer>(); }

UpAndDownLayer::~UpAndDownLayer() = default;

std::string UpAndDownLayer::musicPath() const { return res("music/g25_bgm.mp3"); }

std::string UpAndDownLayer::backgroundPath() const { return picture("bg_1", keys.pictureSet); }

std::string UpAndDownLayer::picture(const std::string& name, int set) const {
    return res(format("picture/g25_p%d_%s.png", set, name.c_str()));
}

// The column and the question both get their pictures here, so an index shows the same picture in
// both. An index outside pictureOrder falls back to item_0.
std::string UpAndDownLayer::itemPicture(int itemIndex) const {
    const int number = itemIndex >= 0 && itemIndex < static_cast<int>(pictureOrder.size()) ? pictureOrder[itemIndex] : 0;
    return picture(format("item_%d", number));
}

std::string UpAndDownLayer::voice(const std::string& name) const { return res("music/g25_voice_" + name + ".mp3"); }

Vec2 UpAndDownLayer::itemPosition(int index) const {
    float x = 442.f;
    if (keys.playType == 1) x = teachingDone ? 412.f : 512.f;
    return Vec2(x, rowY(index));
}

// After teaching, rounds 1 and 2 fill questionPicture and round 3 fills the other two; the null
// ones are left out, so callers need no test.
std::vector<engine::Sprite*> UpAndDownLayer::getQuestionPictures() const {
    std::vector<engine::Sprite*> out;
    for (engine::Sprite* p : {questionPicture, firstPicture, secondPicture})
        if (p) out.push_back(p);
    return out;
}

// --- Round data ------------------------------------------------------------------------------

bool UpAndDownLayer::addPlist(std::string& why) {
    advanceRound();
    if (!readTableRound(data, dataVariant, why)) return false;
    // boardCount is still 0 when the first file is checked, as addUI derives it from that file;
    // later files must bring an answer for every board already placed.
    if (!upanddown::checkRound(data, {keys.playType, roundNumber, dataVariant, boardCount, !teachingDone}, why)) {
        why = roundFile + ": " + why;
        return false;
    }
    itemCount = data.animal[0];
    // pos counts places from 1 and items count from 0, so place 3 makes item 2 the right one. An
    // item tap compares its tag with this.
    rightItem = data.pos[1] - 1;
    return true;
}

// --- Scene -----------------------------------------------------------------------------------

void UpAndDownLayer::addUI() {
    for (int i = 0; i < kRows; ++i) {
        engine::Sprite* point = addPicture(playArea, picture("ui_point"), Vec2(262.f, rowY(i)), 0, 5);
        if (point) point->setScale(0.5f);
        // Pushed even when null, so that the index keeps matching the row; disappearScene tests
        // each one.
        pointPictures.push_back(point);
    }
    const float arrowX = keys.playType == 1 ? 150.f : 600.f;
    auto arrow = [this](const char* name, const Vec2& at, int tag) {
        engine::ui::Button* button = engine::ui::Button::create(picture(name));
        if (!button) return button;
        button->setPosition(at);
        button->setScale(0.5f);
        button->setTag(tag);
        button->addTouchEventListener([this](engine::Ref* s, TouchType t) { frontBackClick(s, t); });
        playArea->addChild(button);
        return button;
    };
    upArrow = arrow("up", Vec2(arrowX, 511.f), kUpTag);
    downArrow = arrow("down", Vec2(arrowX, 150.f), kDownTag);
    addStarBar();

    // The question shows on the board and the round opens with it.
    questionBoard = needPictureAt(playArea, picture("board_2", keys.pictureSet), Vec2(854.f, 400.f), 0);
    if (!questionBoard) return;
    {
        questionBoard->setName("questionBoard");
        questionBoard->setScale(0.5f);
        // Cascading lets a fade of the board carry the title, texts and pictures placed on it.
        questionBoard->setCascadeOpacityEnabled(true);
        questionBoard->setCascadeColorEnabled(true);
        const engine::Size& size = questionBoard->getContentSize();
        boardTitle = addPicture(questionBoard, picture("text_0"), Vec2(size.width / 2 - 44.f, size.height / 2), 0);
    }

    if (keys.playType == 2) {
        // The boards of the first file read; there are places for three.
        boardCount = std::min(static_cast<int>(data.answer.size()), 3);
        const BoardLook look{picture("board_1", keys.pictureSet), picture("num_1"), 100, 139, '0', 0.5f, 3.f, 20.f};
        // The boards stand above each other at y 120, 320 and 520. They stay for the whole game,
        // and answersRemoveUp hands them each new round's answers.
        for (int i = 0; i < boardCount; ++i)
            if (!addAnswerBoard(playArea, look, i, data.answer[i], Vec2(150.f, 120.f + 200.f * i),
                                [this](engine::Ref* s, TouchType t) { choiceClicked(s, t); }))
                return;
    }
    if (!teachingDone) addSkipButton();
}

bool UpAndDownLayer::addNextUI(std::string&) {
    const bool teaching = !teachingDone;
    ranLuobo(6);
    if (questionSprite) questionSprite->removeFromParent();
    // The pictures are children of questionSprite and go with it, so all four pointers are cleared
    // together; one left set could dangle in titleAppear or titleDisappear.
    questionSprite = questionPicture = firstPicture = secondPicture = nullptr;
    creatWordVec();
    answersRemoveUp();

    npc = addRoundNpc(kRoundNpc, kNpcStand);

    for (int i = 0; i < itemCount; ++i)
        if (!addTappableItem(itemPicture(i), itemPosition(i), 55 - i, 0, format("item%d", i), i,
                             format("itemButton%d", i), true,
                             [this](engine::Ref* s, TouchType t) { animalBlankClicked(s, t); }))
            return false;
    // The column shows from the bottom up, one item every 0.7 s.
    for (int step = 0; step < kRows; ++step) {
        // Step 0 shows item 5 at 0.6 s and step 5 shows item 0 at 0.6 + 0.7 * 5 = 4.1 s, well
        // before the earliest question opens touches at 7 s.
        const int index = kRows - 1 - step;
        if (index >= itemCount) continue;
        engine::Sprite* item = itemSprites[index];
        after(0.6f + 0.7f * step, [item] { item->setOpacity(255); });
    }

    if (teaching) {
        // Each time is a wait after the step before: the top item is taught at 1 + 4 = 5 s, once
        // the column is full, the bottom one at 11 s, and the stage changes at 18 s.
        script({{1.0f, [this] { titleAppear(); }},
                {4.0f, [this] { teachingStep(0, "text_14", "item_1"); }},
                {6.0f, [this] { teachingStep(kRows - 1, "text_13", "item_2"); }},
                {4.0f, [] { sound(kTeachEndVoice, true); }},
                {3.0f, [this] { stepToNextStage(); }}});
    } else if (keys.playType == 1) {
        titleAppear();
        // An empty beat the question script keeps (nothing on screen changes).
        script({{4.0f, [] {}}, {2.0f, [] {}}});
    } else {
        // This 1 s and the 3 s inside titleAppear bring the question in at 4 s, just when the
        // first play type 2 voice starts.
        after(1.0f, [this] {
            askFor(data.pos[1]);
            titleAppear();
        });
    }
    return true;
}

// Teaches one item with voices, a text that takes the place of the board title, and a moving
// pointer. If the index lies past the column, the voices and the text still go ahead and only the
// pointer is left out.
void UpAndDownLayer::teachingStep(int itemIndex, const char* text, const char* itemVoice) {
    sound(voice("teach_1"), true);
    script({{1.0f, [this, itemVoice] { sound(voice(itemVoice), true); }},
            {1.0f, [this] { sound(voice("teach_2"), true); }}});
    if (boardTitle) boardTitle->setOpacity(0);
    if (teachingText) teachingText->removeFromParent();
    teachingText = nullptr;
    if (questionBoard) {
        const engine::Size& size = questionBoard->getContentSize();
        teachingText = addPicture(questionBoard, picture(text), Vec2(size.width / 2, size.height / 2), 255);
    }
    if (itemIndex >= static_cast<int>(itemSprites.size())) return;
    const Vec2 at = itemSprites[itemIndex]->getPosition();
    // One pointer serves both teaching steps: the first makes it, the second moves it and
    // endTeaching removes it.
    if (!teachingPointer) {
        teachingPointer = addPicture(playArea, picture("ui_point"), Vec2(), 255);
        if (!teachingPointer) return;
        teachingPointer->setScale(0.5f);
        teachingPointer->setName("teachingPointer");
    }
    // A swing still running would pull the pointer back to the other item's row, so it is stopped
    // before the new place is set.
    teachingPointer->stopAllActions();
    teachingPointer->setPosition(Vec2(at.x - 200.f, at.y - 20.f));
    const float y = at.y - 20.f;
    // Four moves of 0.5 s swing the pointer twice towards the item: for an item at x 512 it goes
    // between 312 and 352 and rests at 312 after 2 s.
    teachingPointer->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f, Vec2(at.x - 160.f, y)), engine::MoveTo::create(0.5f, Vec2(at.x - 200.f, y)),
        engine::MoveTo::create(0.5f, Vec2(at.x - 160.f, y)), engine::MoveTo::create(0.5f, Vec2(at.x - 200.f, y))));
}

// --- The question ----------------------------------------------------------------------------

void UpAndDownLayer::creatWordVec() {
    // The teaching round brings its own texts and voices. Leaving here also keeps it from
    // scheduling setYesTouch at the end of this method.
    if (!teachingDone || !questionBoard) return;
    const engine::Size& size = questionBoard->getContentSize();
    const int k = data.pos[1];
    const int round = roundNumber;
    const int n = dataVariant;
    const bool typeOne = keys.playType == 1;

    std::string text;
    struct Shown {
        int item;  // item index, or -1 for a text picture
        std::string textPicture;
        Vec2 at;
    };
    std::vector<Shown> shown;
    std::vector<std::pair<float, std::string>> voices;  // absolute times from the round's start
    float flagAt = 0, openAt = 0;
    // In play type 1, k is the right item's place counted from 1, so its index is k - 1, item k
    // lies just below it and item k - 2 just above. With k = 3 the right item is 2; round 1 shows
    // item 3, round 2 item 1, and round 3 both. Variant 0 of rounds 1 and 2 shows a text picture
    // instead of an item.
    if (typeOne) {
        if (round == 1 && n == 0) {
            text = "text_5", shown = {{-1, "text_10", Vec2(317.f, 35.f)}};
            voices = {{5.0f, "question_9"}, {6.0f, "item_1"}, {7.0f, "teach_2"}}, flagAt = 5.0f, openAt = 8.0f;
        } else if (round == 1) {
            text = "text_8", shown = {{k, "", Vec2(271.f, 143.f)}};
            voices = {{5.0f, "question_9"}, {6.0f, "question_4"}, {7.5f, "item_3"}, {8.5f, "question_2"}};
            flagAt = 8.5f, openAt = 10.0f;
        } else if (round == 2 && n == 0) {
            text = "text_5", shown = {{-1, "text_9", Vec2(315.f, 35.f)}};
            voices = {{5.0f, "question_9"}, {6.0f, "item_2"}, {7.0f, "teach_2"}}, flagAt = 5.0f, openAt = 8.0f;
        } else if (round == 2) {
            text = "text_7", shown = {{k - 2, "", Vec2(271.f, 143.f)}};
            voices = {{5.0f, "question_9"}, {6.0f, "question_4"}, {7.5f, "item_4"}, {8.5f, "question_2"}};
            flagAt = 8.5f, openAt = 10.0f;
        } else {
            text = "text_6", shown = {{k - 2, "", Vec2(271.f, 143.f)}, {k, "", Vec2(471.f, 143.f)}};
            voices = {{5.0f, "question_3"}}, flagAt = 5.0f, openAt = 9.0f;
        }
    } else {
        // In play type 2, k is a count from 0 to 5: item k has k items above it, and item 5 - k
        // has k below it. For k = 2, round 1 shows item 2, under items 0 and 1, and round 2 shows
        // item 3, over items 4 and 5.
        if (round == 1) {
            text = "text_4", shown = {{k, "", Vec2(66.f, 30.f)}};
            voices = {{4.0f, "question_4"}, {5.5f, "question_5"}, {6.5f, "question_6"}}, flagAt = 6.5f, openAt = 7.5f;
        } else if (round == 2) {
            text = "text_3", shown = {{5 - k, "", Vec2(66.f, 30.f)}};
            voices = {{4.0f, "question_4"}, {5.5f, "question_7"}, {6.5f, "question_6"}}, flagAt = 6.5f, openAt = 7.5f;
        } else {
            engine::log("*--*%d", n);
            text = "text_2";
            // The variant alone picks this pair, so pos must agree with it: checkRound accepts
            // only 4 for items 0 and 5, and only 2 for items 1 and 4.
            shown = {{n == 0 ? 0 : 1, "", Vec2(56.f, 143.f)}, {n == 0 ? 5 : 4, "", Vec2(259.f, 143.f)}};
            voices = {{4.0f, "question_8"}}, flagAt = 4.0f, openAt = 7.0f;
        }
    }

    // Round 1 starts the text picture transparent for titleAppear to fade in. In later rounds it
    // starts opaque and is seen only as far as the board's cascaded opacity allows.
    questionSprite = addPicture(questionBoard, picture(text), Vec2(size.width / 2 - 44.f, size.height / 2 + 20.f),
                                round == 1 ? 0 : 255);
    if (questionSprite) {
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const Shown& s = shown[i];
            engine::Sprite* p = addPicture(questionSprite, s.item >= 0 ? itemPicture(s.item) : picture(s.textPicture),
                                           s.at, 0);
            if (p && s.item >= 0) p->setScale(0.35f);
            if (round == 3)
                (i == 0 ? firstPicture : secondPicture) = p;
            else
                questionPicture = p;
        }
    }
    // The init-capture copies the string, as `voices` is gone when the call runs and a structured
    // binding cannot be captured directly before C++20.
    for (const auto& [at, name] : voices) after(at, [this, name = name] { sound(voice(name), true); });
    // Every branch sets flagAt before openAt, by 1 s at the least, so the untouched items are
    // marked before a tap can count as an answer.
    after(flagAt, [this] { unTouchedEgg(); });
    after(openAt, [this] { setYesTouch(); });
}

void UpAndDownLayer::titleAppear() {
    if (!teachingDone) return;
    if (roundNumber == 1 && boardTitle) boardTitle->setOpacity(0);
    // The pointers are read when the delay ends, not when it is set, and those the round did not
    // fill are skipped as null.
    after(3.0f, [this] {
        for (engine::Node* node : std::initializer_list<engine::Node*>{questionBoard, questionSprite, questionPicture,
                                                                       firstPicture, secondPicture})
            if (node) node->runAction(engine::FadeIn::create(1.0f));
    });
}

// Only fades the question and leaves its sprites in place for addNextUI to remove. The character
// slides 320 to the right of its stand at 904 and is removed in clearRound.
void UpAndDownLayer::titleDisappear() {
    for (engine::Sprite* p : getQuestionPictures()) p->runAction(engine::FadeOut::create(1.0f));
    if (questionBoard) questionBoard->runAction(engine::FadeOut::create(1.0f));
    if (npc) npc->runAction(engine::MoveTo::create(0.5f, Vec2(1224.f, 0.f)));
}

void UpAndDownLayer::answersRemoveUp() {
    if (keys.playType == 2) showBoardAnswers(data.answer);
}

void UpAndDownLayer::unTouchedEgg() { flagUntouched(data.untouch, blankButtons, pointPictures); }

// --- Touches ---------------------------------------------------------------------------------

void UpAndDownLayer::animalBlankClicked(engine::Ref* sender, TouchType type) {
    auto* button = beganItemTap(sender, type);
    if (!button || !teachingDone || !touchEnabled || finished) return;
    tappedButton = button;
    const int tag = button->getTag();
    // An untouched item carries kUntouchTagOffset on top of its index, so a tag of
    // kUntouchTagOffset + 2 still leads to item 2.
    const int index = tag >= kUntouchTagOffset ? tag - kUntouchTagOffset : tag;
    if (index < 0 || index >= static_cast<int>(itemSprites.size())) return;
    if (keys.playType == 2) {
        // In play type 2 the items are no answers: a tap at most plays a squash, and the boards
        // decide the round.
        if (itemTapFree) reactOnce(itemSprites[index], squashAction());
        return;
    }
    engine::log("btn->getTag %d", tag);
    engine::log("theRightTag %d", rightItem);
    // An untouched item just wobbles and the round stays open, with no mistake counted.
    if (tag >= kUntouchTagOffset) {
        itemSprites[index]->runAction(wobbleAction(20.f));
        return;
    }
    answer(tag == rightItem, button);
}

void UpAndDownLayer::choiceClicked(engine::Ref* sender, TouchType type) {
    // A board's tag is kBoardTagOffset plus its number, so the board showing 4 is right when
    // expectedAnswer is 4.
    if (engine::ui::Button* board = endedBoardTap(sender, type))
        answer(board->getTag() - kBoardTagOffset == expectedAnswer, board);
}

void UpAndDownLayer::answer(bool right, engine::ui::Button* tapped) {
    // Touches close first, so that a second tap during the closing delay cannot count the round
    // twice; creatWordVec schedules their opening for the next question.
    setNotTouch();
    const bool typeOne = keys.playType == 1;
    engine::log("%s", right ? (typeOne ? "选对了" : "回答正确") : (typeOne ? "选错了" : "回答错误"));
    sound(res(right ? "music/g25_sound_right.mp3" : "music/g25_sound_wrong.mp3"), false);
    sound(voice(right ? "correct_1" : "wrong_2"), true);
    if (npc) npc->setAnimation(0, right ? "happy" : "cry", true);
    if (right) {
        countRight();
        if (typeOne) engine::log("关卡 %d", roundNumber);
        closeAnsweredRound(3.0f);
        return;
    }
    // A wrong answer also ends the round, with no second try. The tag serves as an item index only
    // in play type 1, since a board's tag has its own offset.
    countWrong(typeOne ? 0.3f : -1.f);
    if (typeOne) {
        const int index = tapped->getTag();
        if (index >= 0 && index < static_cast<int>(itemSprites.size())) {
            itemSprites[index]->setColor(engine::Color3B(155, 155, 155));
            itemSprites[index]->runAction(wobbleAction(20.f));
        }
        closeAnsweredRound(2.0f);
        return;
    }
    // The sway shrinks down the column: item 0 moves 20 to each side, item 2 moves 12, and item 5
    // stays still, as 20 - 4 * 5 = 0. The last move puts each item back in its own place.
    for (int i = 0; i < static_cast<int>(itemSprites.size()); ++i) {
        const Vec2 at = itemSprites[i]->getPosition();
        itemSprites[i]->runAction(engine::Sequence::create(
            engine::MoveTo::create(0.8f, Vec2(at.x - 20.f + 4.f * i, at.y)),
            engine::MoveTo::create(1.6f, Vec2(at.x + 20.f - 4.f * i, at.y)), engine::MoveTo::create(0.8f, at)));
    }
    blinkSign(tapped, picture("board_0"), 150);
    closeAnsweredRound(3.0f);
}

// --- Closing a round -------------------------------------------------------------------------

void UpAndDownLayer::disappearScene() {
    // The points are made once in addUI, so they are hidden here and not removed.
    for (engine::Sprite* point : pointPictures)
        if (point) point->setOpacity(0);
    fadeOutRound(itemSprites);
    titleDisappear();
}

void UpAndDownLayer::clearRound() {
    removeRound(itemSprites);
    if (npc) npc->removeFromParent();
    npc = nullptr;
    // Data and itemCount go back to empty until the next addPlist, while boardCount is kept
    // because the boards outlive the round.
    data = choice::RoundData();
    itemCount = 0;
}

// Both pointers end as null, so a call without a teaching round, or a second call, changes nothing
// here.
void UpAndDownLayer::endTeaching() {
    if (teachingPointer) teachingPointer->removeFromParent();
    teachingPointer = nullptr;
    if (teachingText) teachingText->removeFromParent();
    teachingText = nullptr;
}

void UpAndDownLayer::onSkipTeaching() {
    if (upArrow) upArrow->setOpacity(255);
    if (downArrow) downArrow->setOpacity(255);
}
