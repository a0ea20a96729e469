/*
 * Runs rounds in which eggs roll into a row and the child taps the one asked for (play type 1) or
 * a number board (play type 2). addPlist loads and checks the data, addUI builds the lasting
 * scene, and addNextUI adds the round's eggs, shadows and character and starts several timed
 * scripts side by side. creatWordVec builds the question that titleAppear fades in, so their
 * delays have to stay in step. Teaching takes its own path through addHand and teachingTap.
 * Answers end in closeAnsweredRound, while disappearScene and clearRound empty the row.
 */
#include "games/choice/MakeEggs/MakeEggsLayer.h"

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
#include "games/choice/MakeEggs/MakeEggsData.h"

using choice::format;
using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

using makeeggs::kScoredPlaces;
using makeeggs::kTeachingPlaces;
constexpr int kFrontTag = 100;
constexpr int kBackTag = 101;
constexpr int kMiddleTag = 102;
constexpr float kRowY = 320.f;
const Vec2 kNpcStart(1024.f + 200.f, 0.f);
const Vec2 kNpcStand(1024.f - 120.f, 0.f);
// The round's character, by round number (picture set 1).
constexpr const char* kRoundNpc = "spine/g24_p1_ani_npc_";
const Vec2 kHandOffset(10.f, -100.f);

// Resting places: 260, 460 and 660 while teaching, 90 to 840 in steps of 150 in a scored round.
float eggEndX(int i, bool teaching) { return teaching ? 200.f * i + 260.f : 150.f * i + 90.f; }
// Starts past the right edge with the same spacing as the resting places. Each egg of a row thus
// rolls the same way, 984 in a scored round and 814 while teaching, and the gaps hold during the
// move.
float eggStartX(int i, bool teaching) { return teaching ? 1024.f + 200.f * i + 50.f : 1024.f + 150.f * i + 50.f; }
// Waiting place below the screen. Boards run from right to left: board 0 at x 372, board 1 at 232,
// board 2 at 92. boardShown keeps the same x, so boards slide straight up and down.
Vec2 boardHome(int i) { return Vec2(512.f - (i + 1) * 140.f, -150.f); }
Vec2 boardShown(int i) { return Vec2(512.f - (i + 1) * 140.f, 100.f); }

}  // namespace

MakeEggsLayer* MakeEggsLayer::create() { return engine::createWithInit<MakeEggsLayer>(); }

MakeEggsLayer::~MakeEggsLayer() = default;

std::string MakeEggsLayer::musicPath() const {
    return Global::getInstance()->getCurMonthStr() + "/MakeEggs/music/g24_bgm.mp3";
}

std::string MakeEggsLayer::backgroundPath() const {
    return res(format("picture/g24_p%d_bg.png", keys.pictureSet));
}

// Pictures come from set 1 whatever keys.pictureSet is; only the background follows the key.
std::string MakeEggsLayer::picture(const std::string& name) const {
    return res(format("picture/g24_p%d_%s.png", 1, name.c_str()));
}

// Turns a place in the row into a picture through pictureOrder. Row and question both use it, so a
// question naming place 2 shows the very egg that stands there. An index outside the order falls
// back to egg_0.
std::string MakeEggsLayer::eggPicture(int eggIndex) const {
    const int number = eggIndex >= 0 && eggIndex < static_cast<int>(pictureOrder.size()) ? pictureOrder[eggIndex] : 0;
    return picture(format("egg_%d", number));
}

std::string MakeEggsLayer::voice(const std::string& name) const {
    return Global::getInstance()->getCurMonthStr() + "/MakeEggs/music/g24_voice_" + name + ".mp3";
}

// --- Round data ------------------------------------------------------------------------------

bool MakeEggsLayer::addPlist(std::string& why) {
    const bool teaching = !teachingDone;
    advanceRound();
    if (teaching) {
        // The order in which the hand asks for eggs. It is set before checkRound, which tests that
        // these eggs are in the row.
        teachOrder = {0, 2, 1};
        teachStep = 0;
    }
    if (!readTableRound(data, fileNumber, why)) return false;
    eggCount = data.animal[0];
    // Index of the egg to tap: pos[1] = 3 gives 2. Play type 2 passes pos[1] itself to askFor
    // instead.
    rightItem = data.pos[1] - 1;
    if (!makeeggs::checkRound(data, {keys.playType, roundNumber, fileNumber, teaching, teachOrder}, why)) {
        why = roundFile + ": " + why;
        return false;
    }
    return true;
}

// --- Scene -----------------------------------------------------------------------------------

void MakeEggsLayer::addUI() {
    const bool teaching = !teachingDone;
    for (int i = 0; i < kScoredPlaces; ++i) {
        engine::Sprite* point = addPicture(playArea, picture("ui_point"), Vec2(150.f * i + 90.f, 440.f), 0, 5);
        if (point) point->setScale(0.5f);
        // Kept even when null, so that entry i still belongs to place i of the row.
        pointPictures.push_back(point);
    }
    eggMachine = skeleton(res(format("spine/g24_p%d_ani_machine.json", 1)),
                          res(format("spine/g24_p%d_ani_machine.atlas.txt", 1)));
    if (eggMachine) {
        eggMachine->setPosition(Vec2(1024.f - 220.f, 250.f));
        eggMachine->setScale(0.5f);
        playArea->addChild(eggMachine, 5);
    }
    auto pictureButton = [this](const char* name, const Vec2& at, int tag, uint8_t opacity) {
        engine::ui::Button* button = engine::ui::Button::create(picture(name));
        if (!button) return button;
        button->setPosition(at);
        button->setScale(0.5f);
        button->setTag(tag);
        button->setOpacity(opacity);
        button->addTouchEventListener([this](engine::Ref* s, TouchType t) { frontBackClick(s, t); });
        playArea->addChild(button);
        return button;
    };
    // Play type 1 starts with the side pictures hidden; the teaching script or onSkipTeaching
    // brings them up.
    const uint8_t sideOpacity = keys.playType == 2 ? 255 : 0;
    frontButton = pictureButton("front", Vec2(90.f, 511.f), kFrontTag, sideOpacity);
    if (teaching) middleButton = pictureButton("middle", Vec2(465.f, 511.f), kMiddleTag, 0);
    backButton = pictureButton("back", Vec2(840.f, 511.f), kBackTag, sideOpacity);
    addStarBar();

    const bool typeOne = keys.playType == 1;
    // The question shows on the board and the round opens with it.
    questionBoard = needPictureAt(playArea, picture(typeOne ? "board_2" : "board_3"),
                                  typeOne ? Vec2(512.f + 20.f, 80.f) : Vec2(512.f + 130.f, 100.f), 0);
    if (!questionBoard) return;
    {
        questionBoard->setScale(0.5f);
        // Lets the board's fade carry the title and the question page, which are its children.
        questionBoard->setCascadeOpacityEnabled(true);
        questionBoard->setCascadeColorEnabled(true);
        const engine::Size& size = questionBoard->getContentSize();
        questionTitle = addPicture(questionBoard, picture(typeOne ? "text_1_1" : "text_1"),
                                   Vec2(size.width / 2 - 44.f, size.height / 2), 255);
    }

    if (keys.playType == 2) {
        static const float kTilt[3] = {-15.f, 5.f, -12.f};
        const BoardLook look{picture("board_1"), picture("num_1"), 100, 139, '1', 0.5f, 4.f, 10.f};
        for (int i = 0; i < 3; ++i) {
            // Boards are built at their waiting place and stay out of sight until answersRemoveUp
            // slides them in.
            engine::ui::Button* board = addAnswerBoard(playArea, look, i, data.answer[i], boardHome(i),
                                                       [this](engine::Ref* s, TouchType t) { choiceClicked(s, t); });
            if (!board) return;
            board->setRotation(kTilt[i]);
            engine::log("yyy");
        }
    }

    if (teaching) {
        script({{0.f, [this] { sound(voice("0"), true); }}, {3.0f, [this] { sound(voice("story_2"), true); }}});
        addSkipButton();
    }
}

bool MakeEggsLayer::addNextUI(std::string&) {
    const bool teaching = !teachingDone;
    ranLuobo(6);

    // There is a shadow for each place, not for each egg; shadowAppear uncovers only those with an
    // egg above them.
    const int shadowCount = teaching ? kTeachingPlaces : kScoredPlaces;
    for (int i = 0; i < shadowCount; ++i) {
        engine::Sprite* shadow =
            addPicture(playArea, picture("shadow"), Vec2(eggEndX(i, teaching), 237.5f), 0, 5);
        if (shadow) shadow->setScale(0.5f);
        shadows.push_back(shadow);
    }

    if (questionMain) questionMain->removeFromParent();
    questionMain = nullptr;
    // These pictures are children of questionMain and go with it, so their pointers must not
    // outlive the removal.
    questionPictures.clear();

    // The question exists from 2 s on. titleAppear's fade has to come later than that, or it finds
    // no page to show.
    script({{2.0f, [this] { creatWordVec(); }}});
    script({{5.0f, [this] { answersRemoveUp(); }}});

    npc = addRoundNpc(kRoundNpc, kNpcStand);

    for (int i = 0; i < eggCount; ++i) {
        engine::Sprite* egg =
            addTappableItem(eggPicture(i), Vec2(eggStartX(i, teaching), kRowY), 5, 0, format("egg%d", i), i,
                            format("eggButton%d", i), false,
                            [this](engine::Ref* s, TouchType t) { animalBlankClicked(s, t); });
        if (!egg) return false;
        // The roll and the turn end together: 0.5 s of waiting and 4 s of turning match the 4.5 s
        // move. The angle is a multiple of 360, so eggs stop upright. Each egg calls shadowAppear
        // on arrival, and the repeats change nothing.
        egg->runAction(engine::Spawn::create(
            engine::MoveTo::create(4.5f, Vec2(eggEndX(i, teaching), kRowY)),
            engine::Sequence::create(engine::DelayTime::create(0.5f), engine::RotateTo::create(4.0f, -2880.f),
                                     engine::CallFunc::create([this] { shadowAppear(); }))));
    }

    if (teaching) {
        // Eggs start transparent and are uncovered one after another as they roll in.
        const float reveal[kTeachingPlaces] = {0.8f, 1.9f, 3.0f};
        for (int i = 0; i < eggCount && i < kTeachingPlaces; ++i) {
            engine::Sprite* egg = itemSprites[i];
            after(reveal[i], [egg] { egg->setOpacity(255); });
        }
    } else {
        // Runs over all six places even for a shorter row, so the walking sound plays six times,
        // from 0.6 s to 4.1 s; a place without an egg has just the sound.
        for (int i = 0; i < kScoredPlaces; ++i) {
            engine::Sprite* egg = i < eggCount ? itemSprites[i] : nullptr;
            after(0.6f + 0.7f * i, [this, egg] {
                sound(res("music/sound_game_egg_walk.mp3"), false);
                if (egg) egg->setOpacity(255);
            });
        }
    }

    if (eggMachine) {
        // Three runs are queued in a row and then the machine stops, as none of them loops.
        eggMachine->setAnimation(0, "walk", false);
        eggMachine->addAnimation(0, "walk", false);
        eggMachine->addAnimation(0, "walk", false);
    }

    if (teaching) {
        // Delays add up: the side pictures appear at 6 s and 7.5 s, the middle one at 9 s, the
        // question at 12 s and the hand at 15.8 s. The page that creatWordVec makes at 2 s is
        // there by then.
        script({{1.0f, [this] { titleAppear(); }},
                {5.0f, [this] { if (frontButton) frontButton->setOpacity(255); }},
                {1.5f, [this] { if (backButton) backButton->setOpacity(255); }},
                {1.5f, [this] { if (middleButton) middleButton->setOpacity(255); }},
                {3.0f,
                 [this] {
                     // The first teaching question: the story page and its first text.
                     if (questionTitle) questionTitle->setOpacity(0);
                     if (questionMain) questionMain->setOpacity(255);
                     if (firstText) firstText->setOpacity(255);
                     sound(voice("question_1"), true);
                 }},
                {1.0f, [this] { sound(voice("item_1"), true); }},
                {1.0f, [this] { sound(voice("question_2"), true); }},
                {1.8f,
                 [this] {
                     // The second teaching question, then the hand at egg 0.
                     if (questionMain) questionMain->setOpacity(0);
                     // Hidden separately from its page: questionMain is not set to cascade
                     // opacity, so its texts keep their own.
                     if (firstText) firstText->setOpacity(0);
                     if (secondText) secondText->setOpacity(255);
                     sound(voice("teach_1"), true);
                     addHand();
                     // Has to follow addHand, which sets touchEnabled; taps open 2.5 s later,
                     // after the instruction has begun.
                     setNotTouch();
                 }},
                {2.5f, [this] { setYesTouch(); }}});
    } else if (keys.playType == 1) {
        titleAppear();
    } else {
        // askFor gets the expected number before the boards slide in at 5 s.
        after(1.0f, [this] {
            askFor(data.pos[1]);
            titleAppear();
        });
    }
    return true;
}

// --- The question ----------------------------------------------------------------------------

void MakeEggsLayer::createTeachingQuestion() {
    // Builds the first teaching page with both texts transparent, for addNextUI's script to
    // uncover in turn. The page goes into teachPages so that endTeaching can remove it along with
    // its texts.
    if (!questionBoard) return;
    const engine::Size& size = questionBoard->getContentSize();
    questionMain =
        addPicture(questionBoard, picture("text_5"), Vec2(size.width / 2 - 44.f, size.height / 2 + 20.f), 0);
    if (!questionMain) return;
    teachPages.push_back(questionMain);
    firstText = addPicture(questionMain, picture("text_10"), Vec2(329.f, 50.f), 0);
    secondText = addPicture(questionMain, picture("text_14"), Vec2(318.f, 32.f), 0);
    teachTexts = {firstText, secondText};
}

void MakeEggsLayer::creatWordVec() {
    if (!teachingDone) {
        createTeachingQuestion();
        return;
    }
    if (!questionBoard) return;
    const engine::Size& size = questionBoard->getContentSize();
    const Vec2 mainAt(size.width / 2 - 44.f, size.height / 2 + 20.f);
    // Read as an index, k is the egg after the right one and k - 2 the egg before it. With k = 3
    // the right egg is 2, and its neighbours are 3 and 1.
    const int k = data.pos[1];
    const int round = roundNumber;
    const int n = fileNumber;

    // One picture on the question page; `egg` marks those that need shrinking from row size to fit
    // the text.
    struct Shown {
        std::string path;
        Vec2 at;
        bool egg;
    };
    std::string main;
    bool mainVisible = true;
    std::vector<Shown> shown;
    std::vector<Step> steps;
    auto say = [this](const char* name) { return [this, name] { sound(voice(name), true); }; };
    // Speaks and marks the untouched eggs at the same moment. Each question uses it for exactly
    // one of its lines, and before `open`, so the marks are set when taps start to count.
    auto sayAndFlag = [this](const char* name) {
        return [this, name] {
            sound(voice(name), true);
            unTouchedEgg();
        };
    };
    auto open = [this] { setYesTouch(); };

    if (keys.playType == 1) {
        // File 0 has a wording of its own, so this test must come before the plain test for the
        // round.
        if (round == 1 && n == 0) {
            // In round 1 the board is already visible with the title on it, so the page starts
            // hidden. Later rounds fade in the whole board, and their page can be opaque from the
            // start.
            main = "text_5", mainVisible = false;
            shown = {{picture("text_10"), Vec2(325.f, 50.f), false}};
            steps = {{6.0f, sayAndFlag("question_1")}, {1.0f, say("item_1")}, {1.0f, say("question_2")}, {1.0f, open}};
        } else if (round == 1) {
            main = "text_8", mainVisible = false;
            shown = {{eggPicture(k), Vec2(271.f, 30.f), true}};
            // Built at 2 s, this first line is spoken at 8 s, just when titleAppear swaps the
            // title for the question in round 1.
            steps = {{6.0f, say("question_3")}, {1.5f, say("item_3")}, {0.9f, sayAndFlag("question_4")}, {1.0f, open}};
        } else if (round == 2 && n == 0) {
            main = "text_5";
            shown = {{picture("text_9"), Vec2(323.f, 50.f), false}};
            steps = {{3.0f, sayAndFlag("question_1")}, {1.0f, say("item_2")}, {1.2f, say("question_2")}, {0.8f, open}};
        } else if (round == 2) {
            main = "text_7";
            shown = {{eggPicture(k - 2), Vec2(271.f, 30.f), true}};
            steps = {{3.0f, say("question_3")}, {1.5f, say("item_4")}, {0.9f, sayAndFlag("question_4")}, {1.0f, open}};
        } else {
            main = "text_6";
            // Shows both neighbours of the right egg, which is the one between them.
            shown = {{eggPicture(k - 2), Vec2(251.f, 30.f), true}, {eggPicture(k), Vec2(451.f, 30.f), true}};
            steps = {{3.0f, sayAndFlag("question_5")}, {4.0f, open}};
        }
    } else {
        if (round == 1) {
            main = "text_4", mainVisible = false;
            // Egg k has k eggs before it: with k = 2 these are eggs 0 and 1.
            shown = {{eggPicture(k), Vec2(66.f, 30.f), true}};
            steps = {{6.0f, sayAndFlag("question_6")}, {3.0f, open}};
        } else if (round == 2) {
            main = "text_3";
            // Counts from the other end of the six places: with k = 2 it shows egg 3, which has
            // places 4 and 5 after it.
            shown = {{eggPicture(5 - k), Vec2(66.f, 30.f), true}};
            steps = {{3.0f, sayAndFlag("question_7")}, {3.0f, open}};
        } else {
            engine::log("*--*%d", n);
            main = "text_2";
            // File 0 shows the two ends of the row, places 0 and 5; other files show places 1 and
            // 4.
            const int first = n == 0 ? 0 : 1, last = n == 0 ? 5 : 4;
            shown = {{eggPicture(first), Vec2(48.f, 143.f), true}, {eggPicture(last), Vec2(241.f, 143.f), true}};
            steps = {{3.0f, sayAndFlag("question_8")}, {3.0f, open}};
        }
    }

    questionMain = addPicture(questionBoard, picture(main), mainAt, mainVisible ? 255 : 0);
    if (questionMain) {
        for (const Shown& s : shown) {
            // Starts transparent in each round; titleAppear fades these pictures in one by one, as
            // the page does not pass its opacity on.
            engine::Sprite* p = addPicture(questionMain, s.path, s.at, 0);
            if (p && s.egg) p->setScale(0.35f);
            if (p) questionPictures.push_back(p);
        }
    }
    script(std::move(steps));
}

void MakeEggsLayer::titleAppear() {
    // Reads the page and its pictures when it runs, not when it is scheduled, so it finds what
    // creatWordVec has made by then.
    auto fadeInQuestion = [this] {
        if (questionMain) questionMain->runAction(engine::FadeIn::create(1.0f));
        for (engine::Sprite* p : questionPictures) p->runAction(engine::FadeIn::create(1.0f));
    };
    if (!teachingDone) {
        if (questionBoard) questionBoard->runAction(engine::FadeIn::create(1.0f));
    } else if (roundNumber == 1) {
        if (questionBoard) questionBoard->runAction(engine::FadeIn::create(1.0f));
        if (questionTitle) questionTitle->setOpacity(255);
        sound(voice("story_1"), true);
        // Round 1 opens with the story on the title, and 8 s later the question takes its place.
        after(8.0f, [this, fadeInQuestion] {
            if (questionTitle) questionTitle->setOpacity(0);
            fadeInQuestion();
        });
    } else {
        // Waits past the 2 s at which creatWordVec runs, so that board and question come up
        // together.
        after(3.0f, [this, fadeInQuestion] {
            if (questionBoard) questionBoard->runAction(engine::FadeIn::create(1.0f));
            fadeInQuestion();
        });
    }
}

void MakeEggsLayer::titleDisappear() {
    // The pictures fade first and the board follows a second later.
    for (engine::Sprite* p : questionPictures) p->runAction(engine::FadeOut::create(1.0f));
    if (questionBoard)
        questionBoard->runAction(
            engine::Sequence::create(engine::DelayTime::create(1.0f), engine::FadeOut::create(1.0f)));
    if (npc) npc->runAction(engine::MoveTo::create(0.5f, kNpcStart));
    // A match means the right egg was handed to the character, so it leaves with it towards the
    // same x, 1224. Other eggs roll away in disappearScene.
    if (keys.playType == 1 && tappedButton && tappedButton->getTag() == rightItem && rightItem >= 0 &&
        rightItem < static_cast<int>(itemSprites.size()))
        itemSprites[rightItem]->runAction(engine::MoveTo::create(0.5f, Vec2(1024.f + 200.f, 100.f)));
}

void MakeEggsLayer::answersRemoveUp() {
    if (keys.playType != 2) return;
    showBoardAnswers(data.answer);
    // In the teaching round the numbers are set, but the boards stay below the screen.
    if (!teachingDone) return;
    for (std::size_t i = 0; i < answerBoards.size(); ++i)
        answerBoards[i]->runAction(
            engine::EaseBackOut::create(engine::MoveTo::create(2.0f, boardShown(static_cast<int>(i)))));
}

void MakeEggsLayer::answersRemoveDown() {
    for (std::size_t i = 0; i < answerBoards.size(); ++i) {
        const int index = static_cast<int>(i);
        // The delays are 0.2, 0.1 and 0 s, so the last board starts down first.
        answerBoards[i]->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.2f - 0.1f * index),
            engine::EaseBackOut::create(engine::MoveTo::create(2.0f, boardHome(index)))));
    }
}

// data.untouch counts eggs from 1, as checkRound demands. animalBlankClicked expects a marked
// egg's button to carry its index plus kUntouchTagOffset.
void MakeEggsLayer::unTouchedEgg() { flagUntouched(data.untouch, blankButtons, pointPictures); }

void MakeEggsLayer::shadowAppear() {
    // Stops at the shorter of eggs and shadows, so a call after clearRound, when both are 0, does
    // nothing.
    for (int i = 0; i < eggCount && i < static_cast<int>(shadows.size()); ++i)
        if (shadows[i]) shadows[i]->setOpacity(255);
}

void MakeEggsLayer::shadowDisppear() {
    for (engine::Sprite* shadow : shadows)
        if (shadow) shadow->setOpacity(0);
}

// --- The teaching hand -----------------------------------------------------------------------

void MakeEggsLayer::addHand() {
    touchEnabled = true;
    teachingHand = addTeachingHand();
    if (!teachingHand) return;
    placeAtItem(teachingHand, teachOrder.empty() ? 0 : teachOrder[0], kHandOffset);
    handClick();
}

void MakeEggsLayer::handClick() {
    // Queues two clicks and calls itself again every 2 s. The loop ends once teaching is done or
    // endTeaching has cleared the hand.
    if (teachingDone || !teachingHand) return;
    teachingHand->addAnimation(2, "click", false);
    teachingHand->addAnimation(2, "click", false);
    after(2.0f, [this] { handClick(); });
}

void MakeEggsLayer::teachingTap(int tag) {
    // Only the egg the hand points at moves the lesson on; another tap changes nothing. With the
    // order 0, 2, 1 the second tap must be on egg 2.
    if (teachStep >= static_cast<int>(teachOrder.size()) || tag != teachOrder[teachStep]) return;
    ++teachStep;
    if (tag >= 0 && tag < static_cast<int>(itemSprites.size()))
        itemSprites[tag]->runAction(engine::JumpBy::create(0.8f, Vec2(0.f, 0.f), 70.f, 2));
    if (npc) {
        npc->setAnimation(0, "happy", false);
        npc->addAnimation(0, "std", true);
    }
    if (teachingHand && teachStep >= 3) teachingHand->setVisible(false);
    // After the third tap teachStep is 3, and the clamp to 2 keeps the lookup inside teachOrder.
    placeAtItem(teachingHand, teachOrder[std::min(teachStep, static_cast<int>(teachOrder.size()) - 1)], kHandOffset);

    if (!questionBoard) return;
    const engine::Size& size = questionBoard->getContentSize();
    const Vec2 pageAt(size.width / 2 - 44.f, size.height / 2 + 20.f);
    if (teachStep == 1 || teachStep == 2) {
        if (teachingHand) teachingHand->setOpacity(0);
        // The previous step's texts go before the new page is laid at the same spot, or they would
        // show through.
        for (engine::Sprite* text : teachTexts)
            if (text) text->removeFromParent();
        teachTexts.clear();
        const bool first = teachStep == 1;
        engine::Sprite* page = addPicture(questionBoard, picture("text_5"), pageAt, 255);
        engine::Sprite* hint =
            page ? addPicture(page, picture(first ? "text_9" : "text_11"), Vec2(first ? 326.f : 318.f, 50.f), 255)
                 : nullptr;
        // Noted here because the page is only made transparent later; endTeaching does the
        // removal.
        if (page) teachPages.push_back(page);
        teachTexts.push_back(hint);
        setNotTouch();
        // Swaps the repeated question for the next instruction and brings the hand back. The page
        // turns transparent, but the new text on it keeps its own opacity.
        auto secondHint = [this, page, hint, first] {
            if (teachingHand) teachingHand->setOpacity(255);
            if (page) page->setOpacity(0);
            if (hint) hint->setOpacity(0);
            if (page)
                teachTexts.push_back(
                    addPicture(page, picture(first ? "text_13" : "text_12"), Vec2(318.f, 32.f), 255));
            sound(voice(first ? "teach_3" : "teach_2"), true);
        };
        sound(voice("question_1"), true);
        if (first) {
            // The instruction comes at 3.8 s and taps open at 5.8 s. The other branch reaches the
            // same instruction time and opens at 5.6 s.
            script({{1.0f, [this] { sound(voice("item_2"), true); }},
                    {1.2f, [this] { sound(voice("question_2"), true); }},
                    {1.6f, secondHint},
                    {2.0f, [this] { setYesTouch(); }}});
        } else {
            script({{1.0f, [this] { sound(voice("mid"), true); }},
                    {0.8f, [this] { sound(voice("question_2"), true); }},
                    {2.0f, secondHint},
                    {1.8f, [this] { setYesTouch(); }}});
        }
        return;
    }
    // The third tap closes the teaching round.
    touchEnabled = false;
    // The last entry is the instruction that the second step added, still on screen at this point.
    if (!teachTexts.empty() && teachTexts.back()) teachTexts.back()->setOpacity(0);
    // The row leaves 2 s after the tap, so the egg's 0.8 s jump can finish, and the stage moves on
    // 3 s later.
    script({{2.0f,
             [this] {
                 disappearScene();
                 sound(kTeachEndVoice, true);
             }},
            {3.0f, [this] { stepToNextStage(); }}});
}

// --- Touches ---------------------------------------------------------------------------------

void MakeEggsLayer::animalBlankClicked(engine::Ref* sender, TouchType type) {
    auto* button = beganItemTap(sender, type);
    if (!button || !touchEnabled || finished) return;
    // Teaching taps are never counted as right or wrong; teachingTap alone decides what they do.
    if (!teachingDone) {
        tappedButton = button;
        engine::log("%d", button->getTag());
        teachingTap(button->getTag());
        return;
    }
    const int tag = button->getTag();
    if (keys.playType == 2) {
        if (!itemTapFree) return;
        // A marked egg's tag is brought back to its index, so marked and plain eggs react alike.
        // The round is answered on the boards and stays open.
        itemReaction(tag >= kUntouchTagOffset ? tag - kUntouchTagOffset : tag);
        return;
    }
    tappedButton = button;
    engine::log("btn->getTag %d", tag);
    engine::log("theRightTag %d", rightItem);
    // A marked egg is no answer: it wobbles, and the child may tap again without a miss being
    // counted.
    if (tag >= kUntouchTagOffset) {
        const int index = tag - kUntouchTagOffset;
        sound(res("music/sound_pet_eggtouch_1.mp3"), false);
        if (index >= 0 && index < static_cast<int>(itemSprites.size()))
            itemSprites[index]->runAction(wobbleAction(10.f));
        return;
    }
    if (tag == rightItem)
        answerRight(button);
    else
        answerWrong(button);
}

void MakeEggsLayer::itemReaction(int index) {
    if (index < 0 || index >= static_cast<int>(itemSprites.size())) return;
    const std::string music = Global::getInstance()->getCurMonthStr() + "/MakeEggs/music/";
    // Picks one of two reactions at random, each with its own sound.
    if (getRandNum(2) == 0) {
        sound(music + "sound_pet_eggtouch_1.mp3", false);
        reactOnce(itemSprites[index], engine::JumpBy::create(0.6f, Vec2(0.f, 0.f), 40.f, 2));
    } else {
        sound(music + "sound_pet_eggtouch_2.mp3", false);
        reactOnce(itemSprites[index], squashAction());
    }
}

void MakeEggsLayer::answerRight(engine::ui::Button*) {
    engine::log("选对了");
    sound(res("music/sound_game_answercorrect.mp3"), false);
    sound(voice("correct_1"), false);
    countRight();
    if (rightItem >= 0 && rightItem < static_cast<int>(itemSprites.size())) {
        engine::Sprite* egg = itemSprites[rightItem];
        // Lifts the egg above the scene so that it is not covered on its way to the character.
        egg->setLocalZOrder(5000);
        const Vec2 target = npc ? npc->getPosition() : kNpcStand;
        // The egg hops to the character while shrinking to 0.3 and then vanishes at scale 0. It
        // stays in itemSprites, so the indexes of the others do not shift.
        egg->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::ScaleTo::create(0.8f, 0.3f), engine::JumpTo::create(0.8f, target, 120.f, 2)),
            engine::ScaleTo::create(0.01f, 0.f)));
        if (rightItem < static_cast<int>(shadows.size()) && shadows[rightItem]) shadows[rightItem]->setOpacity(0);
    }
    if (npc) npc->setAnimation(0, "happy", true);
    // Closes touches before the 3 s wait, so the round cannot be answered twice.
    setNotTouch();
    engine::log("关卡 %d", roundNumber);
    closeAnsweredRound(3.0f);
}

void MakeEggsLayer::answerWrong(engine::ui::Button* button) {
    engine::log("选错了");
    setNotTouch();
    countWrong(0.f);
    sound(res("music/sound_game_answerwrong.mp3"), false);
    sound(voice("wrong_1"), true);
    const int index = button->getTag();
    if (index >= 0 && index < static_cast<int>(itemSprites.size())) {
        // The tapped egg turns gray and keeps its place until the row rolls away.
        itemSprites[index]->setColor(engine::Color3B(155, 155, 155));
        itemSprites[index]->runAction(wobbleAction(10.f));
    }
    if (npc) npc->setAnimation(0, "cry", true);
    closeAnsweredRound(2.0f);
}

void MakeEggsLayer::choiceClicked(engine::Ref* sender, TouchType type) {
    engine::ui::Button* board = endedBoardTap(sender, type);
    if (!board) return;
    setNotTouch();
    // The character reacts to the same comparison that decides the count below, and repeats the
    // animation until the round is cleared.
    if (npc) npc->setAnimation(0, board->getTag() - kBoardTagOffset == expectedAnswer ? "happy" : "cry", true);
    if (board->getTag() - kBoardTagOffset == expectedAnswer) {
        engine::log("回答正确");
        sound(res("music/sound_game_answercorrect.mp3"), false);
        sound(voice("correct_1"), false);
        countRight();
        after(1.0f, [this] { answersRemoveDown(); });
    } else {
        engine::log("回答错误");
        countWrong(0.f);
        sound(res("music/sound_game_answerwrong.mp3"), false);
        sound(voice("wrong_2"), true);
        blinkSign(board, picture("board_0"), 255);
        // The boards stay up longer than after a right answer, leaving time for the sign blinking
        // on the wrong one.
        after(3.6f, [this] { answersRemoveDown(); });
    }
    closeAnsweredRound(3.0f);
}

// --- Closing a round -------------------------------------------------------------------------

void MakeEggsLayer::disappearScene() {
    for (engine::Sprite* point : pointPictures)
        if (point) point->setOpacity(0);
    // The right egg has already gone to the character, and titleDisappear moves it out, so it must
    // not also roll left.
    const bool keepRight = keys.playType == 1 && tappedButton && tappedButton->getTag() == rightItem;
    for (int i = 0; i < static_cast<int>(itemSprites.size()); ++i) {
        if (keepRight && i == rightItem) continue;
        // Moves 1100 to the left, which takes even the last place at x 840 past the left edge, to
        // -260.
        itemSprites[i]->runAction(engine::Spawn::create(engine::MoveBy::create(2.0f, Vec2(-1100.f, 0.f)),
                                                 engine::RotateTo::create(2.0f, -2880.f)));
    }
    shadowDisppear();
    fadeOutBlankButtons();
    titleDisappear();
}

void MakeEggsLayer::clearRound() {
    removeRound(itemSprites);
    for (engine::Sprite* shadow : shadows) {
        if (shadow) shadow->removeFromParent();
        engine::log("移除影子");
    }
    if (npc) npc->removeFromParent();
    npc = nullptr;
    shadows.clear();
    // Empties the lists, so delayed code must not index `data` until addPlist has filled it again.
    data = choice::RoundData();
    eggCount = 0;
}

void MakeEggsLayer::endTeaching() {
    if (middleButton) middleButton->removeFromParent();
    middleButton = nullptr;
    if (teachingHand) teachingHand->removeFromParent();
    teachingHand = nullptr;
    // Removing a page takes its texts with it. Pages are stored only when they were created, so no
    // null test is needed.
    for (engine::Sprite* page : teachPages) page->removeFromParent();
    teachPages.clear();
    teachTexts.clear();
    firstText = secondText = nullptr;
    // The teaching page was also in teachPages and is gone now. Without this reset, addNextUI
    // would call removeFromParent on it a second time.
    questionMain = nullptr;
    questionPictures.clear();
}

void MakeEggsLayer::onSkipTeaching() {
    // A skip can come before the teaching script uncovers the side pictures, so they are shown
    // here. The hand is only hidden; endTeaching removes it.
    if (teachingHand) teachingHand->setOpacity(0);
    if (frontButton) frontButton->setOpacity(255);
    if (backButton) backButton->setOpacity(255);
}
