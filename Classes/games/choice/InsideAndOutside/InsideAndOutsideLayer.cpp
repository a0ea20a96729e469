/*
 * Runs a round whose items stand inside a machine and around it, from choosing the round file to
 * clearing the scene. addPlist fills `round`, addUI builds the machine, boards and buttons, and
 * addNextUI places the items and starts either the question or the demonstration.
 * animalBlankClicked judges taps in play type 1 and merely animates counters in play type 2, where
 * choiceClicked judges the number boards. Both close the round through roundEnd, a right answer by
 * way of rightContinuation's delay. clearRound empties `round`, so code that reads its lists has
 * to run before that.
 */
#include "games/choice/InsideAndOutside/InsideAndOutsideLayer.h"

#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

using choice::format;
using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

constexpr int kInsideTag = 100;
constexpr int kOutsideTag = 101;
constexpr int kOutsideCopy = 100;  // the outside copy of item v carries v + 100
constexpr int kGreenCounter = 1;
constexpr int kYellowCounter = 2;
// Outside places in doubled coordinates. addNextUI halves them with integer division before the
// cast, so 395 becomes x 197, not 197.5. Places 0 to 3 stand at y 240, places 4 and 5 higher up at
// y 400.
const int kOutsideSlotX[insideoutside::kPlaces] = {150, 395, 1650, 1880, 300, 1800};
const int kOutsideSlotY[insideoutside::kPlaces] = {480, 480, 480, 480, 800, 800};
const Vec2 kHandOffset(10.f, -150.f);

// Counters the right answer of a play type 2 question names.
const char* countersOfWord(int word) {
    // These names are the ones addNextUI gives the counters, so both places have to change
    // together. Another word yields null, and choiceClicked then makes no counter jump.
    switch (word) {
        case 5: return "inYellow";
        case 6: return "outYellow";
        case 7: return "inGreen";
        case 8: return "outGreen";
        default: return nullptr;
    }
}

}  // namespace

InsideAndOutsideLayer* InsideAndOutsideLayer::create() { return engine::createWithInit<InsideAndOutsideLayer>(); }

InsideAndOutsideLayer::~InsideAndOutsideLayer() = default;

std::string InsideAndOutsideLayer::musicPath() const { return res("music/g26_bgm.mp3"); }

std::string InsideAndOutsideLayer::backgroundPath() const { return picture("bg_1", keys.pictureSet); }

// The set goes into the file name: "bg_1" of set 2 becomes picture/g26_p2_bg_1.png. Callers that
// pass no set get set 1, while the background, the machine and board_1 follow keys.pictureSet.
std::string InsideAndOutsideLayer::picture(const std::string& name, int set) const {
    return res(format("picture/g26_p%d_%s.png", set, name.c_str()));
}

std::string InsideAndOutsideLayer::itemPicture(int number) const { return picture(format("item_%d", number)); }

std::string InsideAndOutsideLayer::voice(const std::string& name) const {
    return res("music/g26_voice_" + name + ".mp3");
}

// --- Round data ------------------------------------------------------------------------------

bool InsideAndOutsideLayer::addPlist(std::string& why) {
    const bool teaching = !teachingDone;
    // Moves the round on first, because the bank index below is taken from roundNumber.
    advanceRound();
    engine::log("%d", roundNumber);
    // Drawn only while empty and left alone by clearRound, so later rounds go on reading from the
    // same three numbers.
    if (questionBank.empty()) {
        // Three distinct files of 1..20 for the stage's scored rounds.
        questionBank = choice::distinctDraw(20, 3, [] { return engine::random::next48(); });
        // The draw counts from 0, so a drawn 0 stands for file 1 and a drawn 19 for file 20.
        for (int& n : questionBank) {
            ++n;
            engine::log("题库 ()*/+++ %d", n);
        }
    }
    // With a bank of {7, 2, 15}, round 2 takes file 2. A round number outside 1..3 gives 0 instead
    // of an index past the draw, and a teaching path carries no bank number at all.
    const int bank = roundNumber >= 1 && roundNumber <= 3 ? questionBank[roundNumber - 1] : 0;
    const std::string path =
        insideoutside::roundPath(Global::getInstance()->getCurMonthStr(), keys.playType, teaching, bank);
    const engine::ValueMap file = engine::FileUtils::getInstance()->getValueMapFromFile(path);
    // An empty map counts as a missing file, and the path goes into `why` so the message tells
    // which one.
    if (file.empty()) {
        why = "no round file " + path;
        return false;
    }
    if (!insideoutside::readRound(file, keys.playType, teaching, round, why)) {
        why = path + ": " + why;
        return false;
    }
    ranLuobo(6);
    insideSlots = choice::distinctDraw(round.insideCount(), insideoutside::kPlaces,
                                       [] { return engine::random::next48(); });
    for (int slot : insideSlots) engine::log("()*/ %d", slot);
    return true;
}

// --- Scene -----------------------------------------------------------------------------------

void InsideAndOutsideLayer::addUI() {
    const bool teaching = !teachingDone;
    sound(voice("story_1"), true);
    // The z orders layer the scene: back 10, items 11, front 13, buttons 15, gray cover 19. Items
    // therefore show between the machine's two halves, and a winning item has to rise above 19 to
    // stay bright.
    machineBack = addPicture(playArea, picture("machine_1", keys.pictureSet), Vec2(512.f, 320.f), 255, 10);
    if (machineBack) machineBack->setScale(0.5f);
    // The machine's front holds the question board and the number boards.
    machineFront = needPictureAt(playArea, picture("machine_2", keys.pictureSet), Vec2(512.f, 320.f), 255, 13);
    // The boards below are children of the front and take their places from its size, so building
    // stops without it.
    if (!machineFront) return;
    machineFront->setScale(0.5f);
    // Hands back null when the picture does not load, so each user of the result tests it first.
    auto button = [this](const std::string& path, const Vec2& at, uint8_t opacity) {
        engine::ui::Button* b = engine::ui::Button::create(path, path);
        if (!b) return b;
        b->setPosition(at);
        b->setScale(0.5f);
        b->setOpacity(opacity);
        playArea->addChild(b, 15);
        return b;
    };
    if (teaching) {
        // Both lie on the same spot and start transparent; the demonstration shows one at a time
        // through opacity.
        teachPictureA = button(picture("teach_2"), Vec2(512.f, 320.f), 0);
        teachPictureB = button(picture("teach_1"), Vec2(512.f, 320.f), 0);
        // The demonstration pictures take no touches.
        for (engine::ui::Button* b : {teachPictureA, teachPictureB})
            if (b) b->setTouchEnabled(false);
    }
    insideButton = button(picture("inside"), Vec2(662.f, 320.f), 255);
    outsideButton = button(picture("outside"), Vec2(812.f, 520.f), 255);
    for (auto [b, tag] : {std::pair{insideButton, kInsideTag}, std::pair{outsideButton, kOutsideTag}}) {
        if (!b) continue;
        b->setTag(tag);
        b->addTouchEventListener([this](engine::Ref* s, TouchType t) { frontBackClick(s, t); });
    }
    // Transparent until a right tap in play type 1 darkens the scene with it; disappearScene
    // clears it again.
    grayCover = addPicture(playArea, "UtilitiesImage/gray.png", Vec2(512.f, 320.f), 0, 19);
    addStarBar();
    {
        // The question shows on the board and the round opens with it.
        const engine::Size& size = machineFront->getContentSize();
        questionBoard = needPictureAt(machineFront, picture("board_2"), Vec2(size.width / 2, size.height - 170.f), 0);
    }
    if (!questionBoard) return;
    // The board starts at opacity 0, and cascading lets its fade carry the text and pictures
    // placed on it.
    questionBoard->setCascadeOpacityEnabled(true);
    questionBoard->setCascadeColorEnabled(true);
    if (keys.playType == 2) {
        const BoardLook look{picture("board_1", keys.pictureSet), picture("num_1"), 130, 134, '0', 1.f, 4.f, -10.f};
        // Boards stand at x 250, 510 and 770 on the machine's front; answers after the third get
        // no board.
        for (int i = 0; i < static_cast<int>(round.answer.size()) && i < 3; ++i) {
            if (!addAnswerBoard(machineFront, look, i, round.answer[i], Vec2(250.f + 260.f * i, 150.f),
                                [this](engine::Ref* s, TouchType t) { choiceClicked(s, t); }))
                return;
            engine::log("yyy");
        }
    }
    {
        const engine::Size& size = questionBoard->getContentSize();
        questionTitle = addPicture(questionBoard, picture("text_0"), Vec2(size.width / 2, size.height / 2), 255);
        if (questionTitle) questionTitle->setVisible(false);
    }
    if (teaching) addSkipButton();
}

// Adds one tappable item. The tag is what animalBlankClicked reads from the button: the item's
// number in play type 1, the index into itemSprites in play type 2. `name` groups counters by side
// and colour, and null becomes an empty name.
bool InsideAndOutsideLayer::addItem(int pictureNumber, int tag, const Vec2& at, const char* name) {
    engine::Sprite* item =
        addTappableItem(itemPicture(pictureNumber), at, 11, 255, name ? name : "", tag, format("itemButton%d", tag),
                        true, [this](engine::Ref* s, TouchType t) { animalBlankClicked(s, t); });
    // The sprite itself needs the number because a wrong tap searches itemSprites for the tag to
    // find the one to shake.
    if (!item) return false;
    // Items of play type 1 carry their number; counters carry nothing.
    if (keys.playType == 1) item->setTag(tag);
    return true;
}

bool InsideAndOutsideLayer::addNextUI(std::string&) {
    // The last round's question goes before creatWordVec builds a new one. While teaching,
    // creatWordVec builds none, so the pointer has to be null by then.
    if (questionSprite) questionSprite->removeFromParent();
    questionSprite = nullptr;
    creatWordVec();
    answersRemoveUp();

    const bool typeOne = keys.playType == 1;
    const float upperY = typeOne ? 400.f : 390.f, lowerY = typeOne ? 240.f : 230.f;
    // Slots 0 to 2 fill the upper row and 3 to 5 the lower one: slot 4 gives x 412 + 110 * 1 = 522
    // on the lower line. An index past insideSlots is used as the slot itself.
    auto insideAt = [&](int i) {
        const int s = i < static_cast<int>(insideSlots.size()) ? insideSlots[i] : i;
        return s <= 2 ? Vec2(412.f + 110.f * s, upperY) : Vec2(412.f + 110.f * (s - 3), lowerY);
    };
    // readRound refuses more than six items on a side, which keeps i within both slot arrays.
    auto outsideAt = [](int i) { return Vec2(static_cast<float>(kOutsideSlotX[i] / 2), static_cast<float>(kOutsideSlotY[i] / 2)); };
    if (typeOne) {
        for (int i = 0; i < static_cast<int>(round.inside.size()); ++i)
            if (!addItem(round.inside[i], round.inside[i], insideAt(i), nullptr)) return false;
        for (int i = 0; i < static_cast<int>(round.outside.size()); ++i)
            if (!addItem(round.outside[i], round.outside[i], outsideAt(i), nullptr)) return false;
    } else {
        // Outside counters continue the numbering after the inside ones, so with three inside the
        // first outside counter has tag 3. This order keeps a tag equal to the counter's index in
        // itemSprites.
        const int inside = round.insideCount();
        for (int i = 0; i < inside; ++i) {
            // Green counters come first: with insideGreen 2, counters 0 and 1 are green and the
            // rest yellow.
            const bool green = i < round.insideGreen;
            if (!addItem(green ? kGreenCounter : kYellowCounter, i, insideAt(i), green ? "inGreen" : "inYellow"))
                return false;
        }
        for (int i = 0; i < round.outsideCount(); ++i) {
            const bool green = i < round.outsideGreen;
            if (!addItem(green ? kGreenCounter : kYellowCounter, i + inside, outsideAt(i),
                         green ? "outGreen" : "outYellow"))
                return false;
        }
    }

    if (teachingDone) {
        // The fade starts at 1 s and takes 1 s, so the question is fully shown when creatWordVec's
        // first voice starts at 2 s.
        after(1.0f, [this] {
            askFor(round.pos[0]);
            titleAppear();
        });
        return true;
    }
    // Replaces the text on the board at full opacity; it still appears only as far as the board
    // has faded in.
    auto textOnBoard = [this](const char* name) {
        if (questionSprite) questionSprite->removeFromParent();
        questionSprite = nullptr;
        if (!questionBoard) return;
        const engine::Size& size = questionBoard->getContentSize();
        questionSprite = addPicture(questionBoard, picture(name), Vec2(size.width / 2, size.height / 2), 255);
    };
    // One demonstration: its picture, voice and text, the hand clicking twice at the item.
    auto demonstrate = [this, textOnBoard](bool first, const char* teachVoice, const char* text, int item) {
        if (teachPictureA) teachPictureA->setOpacity(first ? 255 : 0);
        if (teachPictureB) teachPictureB->setOpacity(first ? 0 : 255);
        sound(voice(teachVoice), true);
        textOnBoard(text);
        // The hand is made in the first demonstration and moved in the second, which does nothing
        // more if there is none.
        if (first) teachingHand = addTeachingHand();
        if (!teachingHand) return;
        teachingHand->addAnimation(2, "click", false);
        teachingHand->addAnimation(2, "click", false);
        placeAtItem(teachingHand, item, kHandOffset);
    };
    // Delays add up from step to step: the demonstrations start at 4 s and 8 s, the closing voice
    // at 12 s, and the stage moves on at 15 s.
    script({{1.0f, [this] { titleAppear(); }},
            {3.0f, [demonstrate] { demonstrate(true, "teach_1", "text_1", 0); }},
            {4.0f, [demonstrate] { demonstrate(false, "teach_2", "text_2", 1); }},
            {4.0f,
             [this] {
                 for (engine::ui::Button* b : {teachPictureA, teachPictureB})
                     if (b) b->setVisible(false);
                 sound(kTeachEndVoice, true);
             }},
            {3.0f,
             [this] {
                 if (teachingHand) teachingHand->setOpacity(0);
                 stepToNextStage();
             }}});
    return true;
}

// --- The question ----------------------------------------------------------------------------

void InsideAndOutsideLayer::creatWordVec() {
    // Teaching has its own texts and voices, so no question is built and touches are not opened
    // here.
    if (!teachingDone || !questionBoard) return;
    const engine::Size& size = questionBoard->getContentSize();
    if (keys.playType == 1) {
        // Side 1 takes text_3 and side 2 takes text_4. The sprite starts transparent and cascades
        // its opacity, so the item picture added to it appears together with the text.
        questionSprite = addPicture(questionBoard, picture(format("text_%d", round.answer[0] + 2)),
                                    Vec2(size.width / 2 - 90.f, size.height / 2), 0);
        if (questionSprite) {
            questionSprite->setCascadeOpacityEnabled(true);
            questionSprite->setCascadeColorEnabled(true);
            if (engine::Sprite* item = engine::Sprite::create(itemPicture(round.pos[0]))) {
                const engine::Size& q = questionSprite->getContentSize();
                item->setPosition(Vec2(q.width / 2 + 170.f + item->getContentSize().width / 2, q.height / 2 + 15.f));
                item->setScale(0.5f);
                questionSprite->addChild(item);
            }
        }
        // Copied for the delayed steps, so they do not depend on `round`, which clearRound resets.
        const int answer = round.answer[0], asked = round.pos[0];
        // Item 5 asked on side 2 plays question_2 and then item_3. Touches open last, 6 s in, so
        // the question is heard before a tap counts.
        script({{2.0f, [this, answer] { sound(voice(format("question_%d", answer)), true); }},
                {3.0f, [this, asked] { sound(voice(format("item_%d", asked - 2)), true); }},
                {1.0f, [this] { setYesTouch(); }}});
        return;
    }
    const int word = round.word[0];
    questionSprite = addPicture(questionBoard, picture(format("text_%d", word)), Vec2(size.width / 2, size.height / 2), 0);
    if (questionSprite) {
        questionSprite->setCascadeOpacityEnabled(true);
        questionSprite->setCascadeColorEnabled(true);
        // Words 5 and 6 ask for yellow counters and the others for green, matching countersOfWord.
        const bool yellow = word == 5 || word == 6;
        if (engine::Sprite* hint = engine::Sprite::create(itemPicture(yellow ? kYellowCounter : kGreenCounter))) {
            const engine::Size& q = questionSprite->getContentSize();
            hint->setPosition(Vec2(q.width / 2 + hint->getContentSize().width / 2, q.height / 2 + 15.f));
            hint->setScale(0.5f);
            questionSprite->addChild(hint);
        }
    }
    // Word 5 plays question_3, following on from questions 1 and 2 of play type 1. Touches open at
    // 6 s here too.
    script({{2.0f, [this, word] { sound(voice(format("question_%d", word - 2)), true); }},
            {4.0f, [this] { setYesTouch(); }}});
}

void InsideAndOutsideLayer::titleAppear() {
    if (questionBoard) questionBoard->runAction(engine::FadeIn::create(1.0f));
    // While teaching, the texts are already opaque and need just the board's own fade.
    if (teachingDone && questionSprite) questionSprite->runAction(engine::FadeIn::create(1.0f));
}

void InsideAndOutsideLayer::titleDisappear() {
    if (keys.playType == 2 && questionBoard) questionBoard->runAction(engine::FadeOut::create(1.0f));
}

void InsideAndOutsideLayer::answersRemoveUp() {
    // Puts the current round's numbers on the boards that addUI built.
    if (keys.playType == 2) showBoardAnswers(round.answer);
}

// --- Touches ---------------------------------------------------------------------------------

void InsideAndOutsideLayer::animalBlankClicked(engine::Ref* sender, TouchType type) {
    auto* button = beganItemTap(sender, type);
    // beganItemTap gives null for a touch that does not count; taps while teaching, while touches
    // are closed or after the end are dropped as well.
    if (!button || !teachingDone || !touchEnabled || finished) return;
    tappedButton = button;
    const int tag = button->getTag();
    if (keys.playType == 2) {
        // Counters are not answers here: a tap plays a squash and leaves the boards open.
        if (!itemTapFree || tag < 0 || tag >= static_cast<int>(itemSprites.size())) return;
        reactOnce(itemSprites[tag], squashAction());
        sound(res("music/g26_sound_click.mp3"), false);
        return;
    }
    const int asked = round.pos[0], side = round.answer[0];
    engine::log("btn->getTag %d", tag);
    engine::log("theRightTag %d", asked - 1);
    engine::log("里外 %d %d %d", tag, asked + kOutsideCopy, side);
    // Closed before judging, so a round takes a single answer and a second tap cannot count again.
    setNotTouch();
    // Both copies of an item may be on screen. With item 5 asked on side 2, tag 105 wins and tag 5
    // loses.
    if ((tag == asked && side == 1) || (tag == asked + kOutsideCopy && side == 2)) {
        engine::log("正确星球");
        sound(res("music/g26_sound_right.mp3"), false);
        sound(kWinSound, true);
        // The button is a child of its item, so the whole item moves to the centre through the
        // parent.
        if (auto* item = dynamic_cast<engine::Sprite*>(button->getParent())) {
            item->setLocalZOrder(12);
            item->setPosition(Vec2(512.f, 320.f));
            if (grayCover) grayCover->setOpacity(255);
            item->setLocalZOrder(20);
            item->setScale(1.0f);
            const Vec2 at = item->getPosition();
            // The jump ends where it starts, so the item hops twice on the spot after a short
            // pause.
            item->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                                     engine::JumpTo::create(0.5f, at, 30.f, 2)));
        }
        rightContinuation();
        return;
    }
    engine::log("错误");
    sound(res("music/g26_sound_wrong.mp3"), false);
    for (engine::Sprite* item : itemSprites) {
        if (item->getTag() != tag) continue;
        item->runAction(engine::Sequence::create(wobbleAction(20.f), wobbleAction(12.f)));
    }
    // The wobble plays for a second before the miss is counted and the round closes.
    after(1.0f, [this] {
        countWrong(0.f);
        roundEnd();
    });
}

void InsideAndOutsideLayer::choiceClicked(engine::Ref* sender, TouchType type) {
    engine::ui::Button* board = endedBoardTap(sender, type);
    if (!board) return;
    setNotTouch();
    if (board->getTag() - kBoardTagOffset == expectedAnswer) {
        engine::log("回答正确");
        sound(res("music/g26_sound_right.mp3"), false);
        sound(kWinSound, true);
        // The counters that were asked about hop in place, so the child sees which ones made up
        // the number. Word 7 moves those named "inGreen".
        if (const char* named = countersOfWord(round.word[0]))
            for (engine::Sprite* item : itemSprites)
                if (item->getName() == named)
                    item->runAction(engine::JumpTo::create(0.8f, item->getPosition(), 20.f, 2));
        rightContinuation();
        return;
    }
    engine::log("回答错误");
    countWrong(0.f);
    sound(res("music/g26_sound_wrong.mp3"), false);
    blinkSign(board, picture("board_0"), 255);
    roundEnd();
}

void InsideAndOutsideLayer::rightContinuation() {
    after(4.0f, [this] {
        countRight();
        roundEnd();
    });
}

// Shared end of right and wrong answers in both play types; the result has to be counted before
// the call.
void InsideAndOutsideLayer::roundEnd() { closeAnsweredRound(2.0f, 2.0f); }

// --- Closing a round -------------------------------------------------------------------------

void InsideAndOutsideLayer::disappearScene() {
    if (grayCover) grayCover->setOpacity(0);
    fadeOutRound(itemSprites);
    titleDisappear();
}

void InsideAndOutsideLayer::clearRound() {
    removeRound(itemSprites);
    insideSlots.clear();
    // Leaves `pos`, `answer` and `word` empty until addPlist fills them again, so nothing may
    // index them in between.
    round = InsideOutsideRound();
}

void InsideAndOutsideLayer::endTeaching() {
    for (engine::ui::Button* b : {teachPictureA, teachPictureB})
        if (b) b->setVisible(false);
    if (teachingHand) teachingHand->removeFromParent();
    // Reset along with the removal, because the demonstration and onSkipTeaching test this pointer
    // before using it.
    teachingHand = nullptr;
}

void InsideAndOutsideLayer::onSkipTeaching() {
    if (teachingHand) teachingHand->setOpacity(0);
}
