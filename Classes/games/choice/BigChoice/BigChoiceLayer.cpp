/*
 * Runs a queue game with two ways to play: tapping the asked animal, or choosing the number button
 * that fits an angry animal in row B. A round goes through addPlist, which loads and checks the
 * rows, and addNextUI, which walks the queue in and then opens it to taps. animalBlankClicked or
 * choiceClicked judges the tap and either fades the round and steps on or, from round 3, shows the
 * win screen. Both ways depend on queueAnimals being filled row by row, because the right tag and
 * the angry animal are indexes into it.
 */
#include "games/choice/BigChoice/BigChoiceLayer.h"

#include <algorithm>

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Director.h"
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

constexpr const char* kAppearSound = "UtilitiesMusic/sound_appear.mp3";
// Button tags are this base plus the button's value, so the values 0 to 6 carry the tags 40 to 46.
constexpr int kAnswerTagBase = 40;

// The x values belong to the head of the row; each animal behind it stands one spacing further
// right. The fifth animal of row A walks from 1320 + 480 = 1800 to 360 + 480 = 840.
struct RowLayout {
    float y, startX, endX;
};
// Rows A, B, C from the top.
const RowLayout kRows[3] = {{420.f, 1320.f, 360.f}, {320.f, 1240.f, 230.f}, {220.f, 1160.f, 230.f}};
constexpr float kAnimalSpacing = 120.f;

// The answer slots of the four shown values, by the drawn order.
const int kSlotOrders[4][4] = {{0, 2, 1, 3}, {1, 3, 2, 0}, {2, 1, 0, 3}, {3, 0, 1, 2}};

}  // namespace

BigChoiceLayer* BigChoiceLayer::create() { return engine::createWithInit<BigChoiceLayer>(); }

BigChoiceLayer::~BigChoiceLayer() = default;

bool BigChoiceLayer::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    // Seeding from the clock makes the draws differ between starts. The draw on the next line is
    // thrown away, so the game begins with the second value of the sequence.
    engine::random::seed48(Global::nowSeconds());
    engine::random::next48();
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    playSize = engine::Size(kPlayWidth, kPlayHeight);
    // A picture that cannot be created is skipped, and the layer still starts without it.
    if (engine::Sprite* sky = engine::Sprite::create(picture("g18_bg_02.png"))) {
        sky->setPosition(Vec2(visibleSize.width * 0.5f, visibleSize.height * 0.8f));
        sky->setScale(0.5f);
        addChild(sky);
    }
    if (engine::Sprite* ground = engine::Sprite::create(backgroundPath())) {
        ground->setPosition(Vec2(visibleSize.width * 0.5f, visibleSize.height * 0.5f));
        ground->setScale(0.5f);
        addChild(ground);
    }
    addPlayArea();
    AudioGlobal::getInstance()->playBackgroundMusic(musicPath(), true);
    startRoundClock();
    return true;
}

void BigChoiceLayer::pauseCallBack() { engine::log("暂停"); }

void BigChoiceLayer::resumeCallBack() { BaseLayer::resumeCallBack(); }

void BigChoiceLayer::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    auto number = [&stageData](const char* key) {
        auto it = stageData.find(key);
        // A missing key counts as 0. For the question type in way 2 that is then turned down by
        // checkWay, which accepts 1 or 2.
        return it == stageData.end() ? 0 : choice::leadingNumber(it->second);
    };
    keys.playType = number("GTpIdx");
    questionType = number("GQuestIdx");
    keys.stageCount = number("StageNum");
    score = 0;
    teachingDone = true;
    std::string why;
    // The data is checked before anything of the round is drawn, as addUI and addNextUI use the
    // play type and rows without testing them again.
    if (!addPlist(why)) {
        contentFault(why);
        return;
    }
    addUI();
    // The next rounds keep this frame (its star bar holds the stars won so far).
    uiAdded = true;
    // addUI returns nothing, so a button that failed to load shows up here as a fault ending. The
    // stars start to twinkle after the queue has been built.
    if (isEndingForDataFault() || !addNextUI(why)) return;
    addStar();
}

// --- Round data ------------------------------------------------------------------------------

bool BigChoiceLayer::addPlist(std::string& why) {
    // Counts up to 3 and stays there; the tap handlers take 3 as the last round.
    if (roundNumber <= 2) ++roundNumber;
    const std::string path = res(format("plist/0_%d.plist", 0));
    const engine::ValueMap file = engine::FileUtils::getInstance()->getValueMapFromFile(path);
    if (file.empty()) {
        why = "no round file " + path;
        return false;
    }
    if (!bigchoice::readRound(file, round, why)) {
        why = path + ": " + why;
        return false;
    }
    const std::string& month = Global::getInstance()->getCurMonthStr();
    if (const int most = bigchoice::springRowMax(month)) {
        // Has to come before checkWay and rightTag. A new row B can lose the asked animal and also
        // moves row C: with 3 animals in row A, the first of row C has index 7 behind a row B of
        // 4, but index 9 behind one of 6.
        round.rows[1] = engine::random::uniformInt(2, most);
        engine::log(" 我是第几月 %s    %d", month.c_str(), round.rows[1]);
    }
    if (!bigchoice::checkWay(round, keys.playType, questionType, why)) {
        why = path + ": " + why;
        return false;
    }
    // Set for way 1 alone, where checkWay has already made sure that the tag is not -1.
    if (keys.playType == 1) rightTagValue = bigchoice::rightTag(round);
    return true;
}

// --- Scene -----------------------------------------------------------------------------------

void BigChoiceLayer::addUI() {
    sound(res("audio/g18_voice_story_1.mp3"), true);
    addStarBar();
    const Vec2 starAt[2] = {Vec2(850.f, 550.f), Vec2(900.f, 600.f)};
    const float starScale[2] = {0.5f, 0.4f};
    for (int i = 0; i < 2; ++i) {
        twinkleStars[i] = addPicture(playArea, picture("g18_ui_star.png"), starAt[i], 255);
        if (twinkleStars[i]) twinkleStars[i]->setScale(starScale[i]);
    }
    if (keys.playType == 1) {
        titleSprite = addPicture(playArea, picture("g18_ui_title0.png"), Vec2(512.f, playSize.height - 80.f), 255);
        if (titleSprite) {
            titleSprite->setScale(0.5f);
            const engine::Size& size = titleSprite->getContentSize();
            // Added with opacity 0; way1TitleAppear fades it in once the queue has arrived.
            questionSprite = addPicture(titleSprite, picture("g18_question1.png"),
                                        Vec2(size.width * 0.5f, size.height * 0.5f + 20.f), 0);
            if (questionSprite) {
                // The row picture and the place digit become children of this sprite at full
                // opacity. Cascading makes them fade with it; without it they would be visible
                // before the question appears.
                questionSprite->setCascadeOpacityEnabled(true);
                questionSprite->setCascadeColorEnabled(true);
            }
        }
    } else if (keys.playType == 2) {
        // All seven buttons are made once, below the play area at y = -200, and kept for the
        // following rounds. answersRemoveUp brings up the ones a round needs.
        for (int i = 0; i < bigchoice::kAnswerButtons; ++i) {
            engine::ui::Button* button = needButton(picture(format("g18_ui_answer%d.png", i + 1)), "",
                                                    engine::Size(kLeastTouchSide, kLeastTouchSide));
            if (!button) return;
            button->setPosition(Vec2(152.f + 130.f * i, -200.f));
            button->setTag(kAnswerTagBase + i);
            button->setScale(0.5f);
            button->setName(format("answer%d", i));
            button->addTouchEventListener([this](engine::Ref* s, TouchType t) { choiceClicked(s, t); });
            playArea->addChild(button);
            // The position in this list equals the button's value, which answersRemoveUp and
            // choiceClicked rely on when they look up a button by its number.
            answerButtons.push_back(button);
        }
    }
}

bool BigChoiceLayer::addNextUI(std::string&) {
    if (keys.playType == 1 && questionSprite) {
        // The question sprite outlives the round in way 1, so the old row and digit have to go
        // before new ones are placed on it.
        if (rowSprite) rowSprite->removeFromParent();
        if (placeSprite) placeSprite->removeFromParent();
        rowSprite = placeSprite = nullptr;
        const engine::Size& q = questionSprite->getContentSize();
        rowSprite = addPicture(questionSprite, picture(format("g18_ui_line%d.png", round.group)),
                               Vec2(100.f, q.height * 0.5f + 10.f), 255);
        if (rowSprite) rowSprite->setScale(0.5f);
        if (engine::Sprite* strip = engine::Sprite::create(picture("g18_question_num1.png"))) {
            const engine::Size& full = strip->getContentSize();
            // The strip holds ten digits of equal width, so place 3 is cut out starting three
            // cells from the left. The full strip sprite is created just to measure it and is not
            // added to the scene.
            const float cell = full.width / 10;
            placeSprite = engine::Sprite::create(picture("g18_question_num1.png"),
                                                 engine::Rect(cell * round.place, 0.f, cell, full.height - 10.f));
            if (placeSprite) {
                placeSprite->setPosition(Vec2(330.f, q.height * 0.5f + 10.f));
                placeSprite->setScale(0.7f);
                questionSprite->addChild(placeSprite);
            }
        }
    }

    // Runs on across the three rows without a restart, giving each animal the same number that
    // rightTag and angryAnimal calculate.
    int index = 0;
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < round.rows[row]; ++i, ++index) {
            const int figure = static_cast<int>(engine::random::next48() % 3) + 1;
            // The child taps the figures of the queue: each one and its touch area must load.
            engine::SkeletonAnimation* animal =
                needSkeleton(res(format("spine/g18_man_%d.json", figure)),
                             res(format("spine/g18_man_%d.atlas.txt", figure)), 1.f, {"walk", "std", "happy", "angry2"});
            engine::ui::Button* blank =
                animal ? needButton(picture("animalBlank.png"), "", engine::Size(kLeastTouchSide, kLeastTouchSide))
                       : nullptr;
            // Stops at the first figure or touch area that does not load, since an animal that
            // cannot be tapped could be the right answer.
            if (!blank) return false;
            const RowLayout& layout = kRows[row];
            animal->setScale(0.5f);
            animal->setPosition(Vec2(layout.startX + kAnimalSpacing * i, layout.y));
            animal->setAnimation(0, "walk", true);
            // The standing loop is queued with a delay of 3 seconds, the length of the walk to the
            // final place started below.
            animal->addAnimation(0, "std", true, 3.0f);
            animal->setName(format("animal%d", index));
            playArea->addChild(animal, 5);
            queueAnimals.push_back(animal);
            blank->setPosition(Vec2(20.f, 70.f));
            blank->setTag(index);
            blank->setName(format("animalButton%d", index));
            blank->addTouchEventListener([this](engine::Ref* s, TouchType t) { animalBlankClicked(s, t); });
            // As a child of the animal, the touch area walks in with it, and the click handler can
            // reach the skeleton through the button's parent.
            animal->addChild(blank);
            blankButtons.push_back(blank);
            animal->runAction(engine::MoveTo::create(3.0f, Vec2(layout.endX + kAnimalSpacing * i, layout.y)));
        }
    }

    if (keys.playType == 1) {
        // Touch opens after 3 seconds, when the walk is over, though the question is still fading
        // in then.
        after(3.0f, [this] {
            way1TitleAppear();
            setYesTouch();
        });
    } else if (keys.playType == 2) {
        script({{5.0f,
                 [this] {
                     // Must run first of the three: it picks the angry animal and the expected
                     // answer, which the buttons and the title need.
                     someoneToBeAngry();
                     answersRemoveUp();
                     way2Title1Appear();
                 }},
                {2.0f, [this] { setYesTouch(); }}});
    }
    return true;
}

// --- Way 1 -----------------------------------------------------------------------------------

void BigChoiceLayer::way1TitleAppear() {
    if (questionSprite) questionSprite->runAction(engine::FadeIn::create(2.0f));
    // Copied into the delayed call, so the voice names the animal this round asked for even if the
    // round data changes meanwhile.
    const int group = round.group, place = round.place;
    after(2.0f, [this, group, place] { sound(res(format("audio/g18_voice_n02_%d_%d.mp3", group, place)), true); });
}

void BigChoiceLayer::animalBlankClicked(engine::Ref* sender, TouchType type) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    // Remembered for every event, before the checks that may turn the tap down.
    tappedButton = button;
    if (!button || !touchEnabled || keys.playType != 1 || finished) return;
    engine::log("btn->getTag %d", button->getTag());
    engine::log("theRightTag %d", rightTagValue);
    if (type == TouchType::BEGAN) {
        engine::log("animalBlankClicked Touch Down");
        return;
    }
    logTouchKind(type);
    // A tap is judged when the finger lifts; the other touch kinds are just logged.
    if (type != TouchType::ENDED) return;
    const bool right = button->getTag() == rightTagValue;
    if (right) {
        engine::log("选对了");
        sound(kWinSound, true);
        countRight();
        if (auto* animal = dynamic_cast<engine::SkeletonAnimation*>(button->getParent()))
            animal->setAnimation(0, "happy", true);
        // Touch is closed in both branches, so one round takes one answer and the steps below are
        // not scheduled twice.
        setNotTouch();
        engine::log("关卡 %d", roundNumber);
    } else {
        engine::log("选错了");
        sound(kFailSound, true);
        countWrong(0.f);
        // After a wrong tap the animal that should have been chosen reacts, not the tapped one,
        // which shows the child the right place.
        if (rightTagValue >= 0 && rightTagValue < static_cast<int>(queueAnimals.size()) && queueAnimals[rightTagValue])
            queueAnimals[rightTagValue]->setAnimation(0, "angry2", true);
        setNotTouch();
    }
    // The last round leads to the win screen after a right or a wrong answer alike.
    if (roundNumber >= 3)
        after(2.0f, [this] { addCheckPointWinScreen(); });
    else
        script({{2.0f, [this] { disappearScene(); }}, {2.0f, [this] { stepToNextStage(); }}});
}

// --- Way 2 -----------------------------------------------------------------------------------

engine::SkeletonAnimation* BigChoiceLayer::angryAnimal() const {
    // angryIndex is a place in row B counted from 1. With 3 animals in row A, place 2 gives index
    // 3 + 2 - 1 = 4. An angryIndex of 0 means none has been picked and gives null.
    const int index = round.rows[0] + angryIndex - 1;
    return angryIndex > 0 && index < static_cast<int>(queueAnimals.size()) ? queueAnimals[index] : nullptr;
}

void BigChoiceLayer::someoneToBeAngry() {
    if (questionType == 1 || questionType == 2) {
        // A row B of 5 gives a remainder of 0 to 3 and so a place from 2 to 5: the head is not
        // picked. checkWay demands at least two animals, which keeps the divisor above zero.
        angryIndex = static_cast<int>(engine::random::next48() % (round.rows[1] - 1)) + 2;
        if (engine::SkeletonAnimation* animal = angryAnimal()) animal->setAnimation(0, "angry2", true);
        // For the animal in place 4, type 1 expects 3, all those in front of it, and type 2
        // expects 2, one fewer.
        expectedAnswer = questionType == 1 ? angryIndex - 1 : angryIndex - 2;
    }
    sound(kAppearSound, false);
    engine::log("frontNums  %d", expectedAnswer);
}

// Adds up to three different wrong values to those already listed. With n = 7 and an expected
// answer of 3, the draw is made from 0, 1, 2, 4, 5 and 6, and a drawn value is erased so that it
// cannot come twice.
void BigChoiceLayer::ranLuoboAnswers(int n) {
    std::vector<int> free;
    for (int v = 0; v < n; ++v)
        if (std::find(shownAnswers.begin(), shownAnswers.end(), v) == shownAnswers.end()) free.push_back(v);
    for (int added = 0; added < 3 && !free.empty(); ++added) {
        const int pick = getRandNum(static_cast<int>(free.size()));
        shownAnswers.push_back(free[pick]);
        engine::log("()*/ %d", free[pick]);
        free.erase(free.begin() + pick);
    }
}

void BigChoiceLayer::answersRemoveUp() {
    shownAnswers.clear();
    // The right answer must be the first entry. The four slot orders begin with 0, 1, 2 and 3, so
    // the drawn order decides where it stands.
    if (questionType == 1 || questionType == 2) shownAnswers.push_back(expectedAnswer);
    ranLuoboAnswers(bigchoice::kAnswerButtons);
    const int* slots = kSlotOrders[engine::random::next48() % 4];
    for (std::size_t k = 0; k < shownAnswers.size() && k < 4; ++k) {
        const int value = shownAnswers[k];
        if (value < 0 || value >= static_cast<int>(answerButtons.size())) continue;
        engine::ui::Button* button = answerButtons[value];
        // Slots 0 to 3 lie at x = 300, 450, 600 and 750.
        const float x = 300.f + 150.f * slots[k];
        // Puts the button straight below its slot before it rises, as it may still have the x of
        // an earlier round or of addUI.
        button->setPosition(Vec2(x, -200.f));
        button->runAction(engine::EaseBackOut::create(engine::MoveTo::create(2.0f, Vec2(x, 70.f))));
        // Takes off the red that choiceClicked gives a wrongly chosen button.
        button->setColor(engine::Color3B(255, 255, 255));
        engine::log("显示位置信息 %d", slots[k]);
        engine::log("随机到的数%d 和 %d", value, static_cast<int>(k));
    }
}

void BigChoiceLayer::answersRemoveDown() {
    // Sends all seven down, keeping each one's x; those not in use are already at that height.
    for (engine::ui::Button* button : answerButtons)
        button->runAction(
            engine::EaseBackOut::create(engine::MoveTo::create(2.0f, Vec2(button->getPositionX(), -200.f))));
}

void BigChoiceLayer::way2Title1Appear() {
    engine::SkeletonAnimation* animal = angryAnimal();
    if (!animal) return;
    // The title hangs on the angry animal and so belongs to this queue, which is why clearRound
    // resets the pointers in way 2.
    titleSprite = addPicture(animal, picture("g18_ui_title1.png"), Vec2(-200.f, 300.f), 0);
    if (!titleSprite) return;
    titleSprite->setCascadeOpacityEnabled(true);
    titleSprite->setCascadeColorEnabled(true);
    const engine::Size& size = titleSprite->getContentSize();
    const Vec2 at(size.width * 0.5f, size.height * 0.5f + 10.f);
    // Both question pictures are placed on the same spot with opacity 0, and just the one for the
    // question type is faded in.
    questionSprite = addPicture(titleSprite, picture("g18_question2.png"), at, 0);
    secondQuestionSprite = addPicture(titleSprite, picture("g18_question3.png"), at, 0);
    titleSprite->runAction(engine::FadeIn::create(1.0f));
    // Type 1 uses the second sprite and type 2 the first, while the voice files follow the type
    // number directly.
    engine::Sprite* shown = questionType == 1 ? secondQuestionSprite : questionSprite;
    if (shown) shown->runAction(engine::FadeIn::create(2.0f));
    sound(res(format("audio/g18_voice_question_%d.mp3", questionType == 1 ? 1 : 2)), true);
}

void BigChoiceLayer::way2Title1Disappear() {
    if (questionSprite) questionSprite->runAction(engine::FadeOut::create(2.0f));
}

void BigChoiceLayer::way2Title2Disappear() {
    // Opacity cascades from the title to its children, so this fade hides whichever question is on
    // it.
    if (titleSprite) titleSprite->runAction(engine::FadeOut::create(1.0f));
    if (secondQuestionSprite) secondQuestionSprite->runAction(engine::FadeOut::create(2.0f));
}

void BigChoiceLayer::choiceClicked(engine::Ref* sender, TouchType type) {
    // A null result means that this touch is not an answer to judge.
    engine::ui::Button* button = endedBoardTap(sender, type);
    if (!button) return;
    engine::log("值值值 %d  %d", expectedAnswer, button->getTag() - 39);
    // Closed before judging, so a second button cannot be chosen while the result plays.
    setNotTouch();
    // The tag minus the base is the button's value: tag 43 stands for the answer 3.
    if (button->getTag() - kAnswerTagBase == expectedAnswer) {
        engine::log("回答正确");
        answersRemoveDown();
        countRight();
        sound(kWinSound, true);
        if (engine::SkeletonAnimation* animal = angryAnimal()) animal->setAnimation(0, "happy", true);
        if (roundNumber >= 3)
            after(2.0f, [this] { addCheckPointWinScreen(); });
        else
            script({{1.0f, [this] { way2Title2Disappear(); }},
                    {2.0f, [this] { disappearScene(); }},
                    {2.0f, [this] { stepToNextStage(); }}});
        return;
    }
    engine::log("回答错误");
    button->setColor(engine::Color3B(255, 0, 0));
    sound(kFailSound, true);
    countWrong(0.f);
    if (engine::SkeletonAnimation* animal = angryAnimal()) animal->setAnimation(0, "angry2", true);
    // Looked up now and captured by the step below, which makes this button swell twice to show
    // the right answer; a null pointer skips that.
    engine::ui::Button* rightButton = expectedAnswer >= 0 && expectedAnswer < static_cast<int>(answerButtons.size())
                                          ? answerButtons[expectedAnswer]
                                          : nullptr;
    // The steps are collected in a list because their end differs: the win screen in the last
    // round, otherwise the fade and the next stage. The swelling takes 2 seconds and is over
    // before the buttons sink.
    std::vector<Step> steps = {{0.5f,
                                [rightButton] {
                                    if (rightButton)
                                        rightButton->runAction(engine::Sequence::create(
                                            engine::ScaleTo::create(0.5f, 0.6f), engine::ScaleTo::create(0.5f, 0.5f),
                                            engine::ScaleTo::create(0.5f, 0.6f), engine::ScaleTo::create(0.5f, 0.5f)));
                                }},
                               {3.0f, [this] { answersRemoveDown(); }}};
    if (roundNumber >= 3) {
        steps.push_back({2.0f, [this] { addCheckPointWinScreen(); }});
    } else {
        steps.push_back({2.0f, [this] {
                             // Fades both questions without asking which one is showing; the other
                             // is already at opacity 0.
                             way2Title1Disappear();
                             way2Title2Disappear();
                             disappearScene();
                         }});
        steps.push_back({2.0f, [this] { stepToNextStage(); }});
    }
    script(std::move(steps));
}

// --- Rounds ----------------------------------------------------------------------------------

void BigChoiceLayer::disappearScene() {
    fadeOutRound(queueAnimals);
    // The way 1 question is not part of the queue, so it needs its own fade, and way1TitleAppear
    // brings it back next round.
    if (keys.playType == 1 && questionSprite) questionSprite->runAction(engine::FadeOut::create(2.0f));
}

void BigChoiceLayer::clearRound() {
    removeRound(queueAnimals);
    // In way 1 the title and question are kept, because addNextUI puts the next row and digit on
    // the same sprite.
    if (keys.playType == 2) titleSprite = questionSprite = secondQuestionSprite = nullptr;
    // From here until the next pick, angryAnimal gives null instead of an animal from the new
    // queue.
    angryIndex = 0;
}

void BigChoiceLayer::addStar() {
    for (int i = 0; i < 2; ++i) {
        // The fade takes 2 to 6 seconds and the hold 4 to 9, so with the fixed 7 seconds one pass
        // lasts between 15 and 28 seconds.
        const float fade = static_cast<float>(engine::random::next48() % 5 + 2);
        const float hold = static_cast<float>(engine::random::next48() % 6 + 4);
        // This draw and the logged one below have no effect on the star, but they advance the
        // shared random sequence; leaving them out would change later draws.
        engine::random::next48();
        engine::log("randomScale %d", static_cast<int>(engine::random::next48() % 10));
        engine::Sprite* star = twinkleStars[i];
        if (!star) continue;
        engine::Vector<engine::FiniteTimeAction*> steps;
        steps.pushBack(engine::FadeTo::create(fade, 80));
        steps.pushBack(engine::DelayTime::create(hold));
        steps.pushBack(engine::DelayTime::create(7.0f));
        steps.pushBack(engine::FadeTo::create(fade, 250));
        // The second star alone restarts the twinkling for both. If each star did so, every pass
        // would double the number of running sequences.
        if (i == 1) steps.pushBack(engine::CallFunc::create([this] { addStar(); }));
        star->runAction(engine::Sequence::create(steps));
    }
}
