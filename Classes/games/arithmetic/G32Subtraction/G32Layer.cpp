/*
 * Runs a subtraction round as a timed script over twelve animals that are children of one floe.
 * beginRound draws and checks the question, resets the animals and starts runRoundScript, which
 * sails the floe in, pops up the numbers, makes the leavers jump and ends in rearm, where taps are
 * let in. The child's choice reaches answered, which plays the reactions, clears the floe and ends
 * the round. Animals 0 to leaveCount - 1 are the leavers throughout, and an animal's node name
 * holds its current pose.
 */
#include "games/arithmetic/G32Subtraction/G32Layer.h"

#include <algorithm>
#include <functional>

#include "engine/Actions.h"
#include "engine/LabelAtlas.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "games/arithmetic/AnswerPanel/CountingEquation.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::FiniteTimeAction;
using engine::Node;
using engine::Sequence;
using engine::Vec2;

namespace {
// Both floe positions are in the logic layer's coordinates; the start lies at x = -188 and the
// dock at x = 352, so the floe comes in from the left.
constexpr Vec2 kFloeStart{512.f - 700.f, 290.f};
constexpr Vec2 kFloeDock{512.f - 160.f, 290.f};

// Standing places relative to the floe, filled in columns of three from the top down and then
// leftwards: animal 4 is in column 1, row 1, at (-165, -15).
Vec2 floePlace(int i) {
    return Vec2(-75.f - 90.f * static_cast<float>(i / 3), 75.f - 90.f * static_cast<float>(i % 3));
}

// Landing places use the same grid of three per column and are also relative to the floe, because
// the animals stay its children after jumping. Animal 4 lands at (415, -70). Each index has its
// own place, so leavers and later jumpers do not share one.
Vec2 seaPlace(int i) {
    return Vec2(555.f - 140.f * static_cast<float>(i / 3), 10.f - 80.f * static_cast<float>(i % 3));
}

// Turns a whole-number draw into seconds, so a draw of 37 becomes a delay of 0.37.
float hundredths(int n) {
    return static_cast<float>(static_cast<double>(n) / 100.0);
}
}  // namespace

// The first draw compares with 0, so a list of several ids never opens with id 0.
G32Layer::G32Layer() : AnswerPanelLayer("G32Subtraction/", "type_2.plist", 0) {}

engine::Scene* G32Layer::createScene() {
    return sceneOf<G32Layer>();
}

// Gives null outside 0..11, and also for a slot that buildScene has not filled.
engine::SkeletonAnimation* G32Layer::getAnimal(int index) const {
    return index >= 0 && index < 12 ? animals[static_cast<std::size_t>(index)] : nullptr;
}

// Creates the nodes once; beginRound reuses them each round. The z orders stack the back floe (0),
// the animal floe (10), the bubble (20), the front floe (50) and the answer buttons (60), so an
// animal is drawn behind the front floe and the buttons wherever it jumps.
void G32Layer::buildScene() {
    engine::Sprite* backFloe = contentPicture("g32_iceland_0.png");
    backFloe->setPosition(192.f, 280.f);
    backFloe->setScale(0.5f);
    logicLayer->addChild(backFloe, 0);

    animalFloe = contentPicture("g32_iceland_1.png");
    animalFloe->setPosition(512.f, 290.f);
    logicLayer->addChild(animalFloe, 10);
    std::string base = numbered("spine/g32_p%d_ani_npc_0", pictureSet);
    std::string blank = gamePath("blank.png");
    for (int i = 0; i < 12; ++i) {
        engine::SkeletonAnimation* animal =
            engine::SkeletonAnimation::createWithJsonFile(gamePath(base + ".json"), gamePath(base + ".atlas.txt"));
        // A skeleton that does not load ends the building here, leaving the equation labels,
        // answer buttons and hand as null pointers.
        if (!animal) {
            noteMissing(gamePath(base + ".json"), "does not load");
            return;
        }
        animal->setScale(0.45f);
        animal->setName("AnimState");
        animal->setVisible(false);
        animalFloe->addChild(animal, 5);
        // The tap area is a child of the animal, so it follows it from the floe into the sea
        // without being moved separately. Its tag is the animal's index.
        if (engine::ui::Button* tap = engine::ui::Button::create(blank)) {
            engine::Size size = animal->getContentSize();
            tap->setPosition(size.width / 2 + 90.f, size.height / 2 + 90.f);
            tap->setScale(3.f);
            tap->setTag(i);
            tap->addTouchEventListener([this](engine::Ref* sender, TouchPhase phase) { clickBtnCallback(sender, phase); });
            animal->addChild(tap, 0);
        }
        animals[static_cast<std::size_t>(i)] = animal;
    }

    bubble = contentPicture("g32_bubble_0.png");
    bubble->setPosition(542.f, 240.f);
    logicLayer->addChild(bubble, 20);
    std::array<engine::LabelAtlas*, 4> equation{};
    // The labels come back in reading order: first number, minus, second number, equals. The two
    // signs are passed as the characters ';' and '<' of the number strip.
    if (!countingequation::buildEquation(
            bubble, 0.f,
            [this](const std::string& text) { return stripLabel(text, "g32_num_0.png", 116, 221); }, ";", "<",
            equation))
        return;
    minuendLabel = equation[0];
    minusLabel = equation[1];
    subtrahendLabel = equation[2];
    equalsLabel = equation[3];

    engine::Sprite* frontFloe = contentPicture("g32_iceland_2.png");
    frontFloe->setPosition(512.f, 22.f);
    frontFloe->setScale(0.5f);
    logicLayer->addChild(frontFloe, 50);

    for (int i = 0; i < 4; ++i) {
        engine::ui::Button* button = answerButton("g32_answer_0.png", i);
        button->setPosition(284.f + 168.f * static_cast<float>(i), 56.f);
        logicLayer->addChild(button, 60);
        answerButtons[static_cast<std::size_t>(i)] = button;
        engine::LabelAtlas* label = stripLabel("", "g32_num_0.png", 116, 221);
        if (!label) return;
        // showAnswerPanel and rearm find the label again by this name, so the three places must
        // agree.
        label->setName("answerLabel");
        engine::Size buttonSize = button->getContentSize();
        label->setPosition(buttonSize.width / 2, buttonSize.height / 2);
        button->addChild(label, 0);
    }

    // The hand is a child of the floe like the animals, so countAnimals can pass an animal's own
    // position as the hand's target.
    countingHand = addHand(animalFloe, Vec2(512.f, 320.f));
}

void G32Layer::beginRound() {
    playVoice(gamePath("audio/g32_voice_story_1.mp3"));
    for (engine::LabelAtlas* label : {minuendLabel, minusLabel, subtrahendLabel, equalsLabel}) label->setOpacity(0);
    resetAnswerButtons({answerButtons.begin(), answerButtons.end()}, 0.f, false);
    std::vector<int> fields;
    if (!drawQuestion(g32::kVariantFields, fields)) return;
    // Stops a move that may still be running before the floe is put back, otherwise it would go on
    // pulling the floe to its dock.
    animalFloe->stopAllActions();
    animalFloe->setPosition(kFloeStart);
    animalFloe->removeChildByName("leftTip");
    animalFloe->removeChildByName("rightTip");
    std::string fault;
    // Also replaces the four panel answers of the last round with three wrong ones, which is what
    // lets placeAnswers draw a new panel.
    if (!g32::questionFromFields(fields, lastQuestionId, question, fault)) {
        endPlayForFault("question " + std::to_string(lastQuestionId) + ": " + fault);
        return;
    }
    for (int i = 0; i < 12; ++i) {
        engine::SkeletonAnimation* animal = animals[static_cast<std::size_t>(i)];
        // With a total of 5, animals 5 to 11 are stopped and hidden, and the loops over totalCount
        // elsewhere leave them alone.
        if (i >= question.totalCount) {
            animal->stopAllActions();
            animal->setVisible(false);
            continue;
        }
        // clearFloe faded the animals out at the end of the last round, so full opacity has to be
        // restored.
        animal->setOpacity(255);
        animal->stopAllActions();
        // A delay of up to one second for each animal keeps the idle loops out of step. It is over
        // before sailIn, which the script holds back for 2 seconds, so the idle pose cannot
        // replace the walk.
        animal->runAction(Sequence::create(DelayTime::create(hundredths(uniform(1, 100))), CallFunc::create([animal] {
                                               animal->setAnimation(0, "std1", true);
                                               animal->setName("std1");
                                           })));
        animal->setPosition(floePlace(i));
        animal->setVisible(true);
    }
    runRoundScript();
}

void G32Layer::runRoundScript() {
    // Queues the steps in order and starts them with run at the end. The waits of an ordinary
    // round add up to 17 seconds before rearm; a teaching round adds a count of the whole floe and
    // a count of the leavers.
    Script script(*this);
    auto jump = [this] {
        for (int i = 0; i < question.leaveCount; ++i) {
            animals[static_cast<std::size_t>(i)]->stopAllActions();
            jumpOff(i, hundredths(uniform(1, 100)), false);
        }
    };
    auto second = [this] {
        showAnswerPanel(true);
        popNumber(true);
    };
    // The teaching count of one number: the question, the tip, the counting hand over `count`.
    auto teachCount = [this, &script](const char* question, bool jumpers, int count) {
        // This helper uses the local script by reference, so it may be called just while the steps
        // are being queued. The steps it queues capture the layer and the flag by value and can
        // run later.
        script.voice(question);
        script.wait(4.5);
        script.call([this, jumpers] { showTip(jumpers); });
        script.voice("g32_voice_question_4.mp3");
        script.wait(1.0);
        script.call([this, jumpers] { countAnimals(jumpers); });
        // The wait grows with the count, so the hand has time for every animal before the next
        // step.
        script.wait(2.0 + countingequation::kCountStagger * count);
    };
    script.wait(2.0);
    script.call([this] { sailIn(); });
    // As long as the floe's 4 second move, so stand ends the walk when the floe docks.
    script.wait(4.0);
    if (!teaching) {
        script.call([this] {
            stand();
            popNumber(false);
        });
        script.wait(3.0);
        script.call(jump);
        // The slowest leaver needs 1.00 + 0.2 + 0.7 = 1.9 seconds to land, so all are in the sea
        // before the second number or its count begins.
        script.wait(3.0);
        script.call(second);
    } else {
        script.call([this] { stand(); });
        teachCount("g32_voice_question_1.mp3", false, question.totalCount);
        script.call([this] { popNumber(false); });
        script.wait(3.0);
        script.call(jump);
        script.wait(3.0);
        // The leavers are counted after their jump, while they sit in the water.
        teachCount("g32_voice_question_2.mp3", true, question.leaveCount);
        script.call(second);
    }
    script.wait(3.0);
    script.voice("g32_voice_question_3.mp3");
    script.wait(2.0);
    script.call([this] { rearm(); });
    script.run();
}

void G32Layer::sailIn() {
    for (int i = 0; i < question.totalCount; ++i) {
        engine::SkeletonAnimation* animal = animals[static_cast<std::size_t>(i)];
        // Each animal starts walking within a second of the floe's departure, well before stand is
        // called, so no late callback can set the walk again on a docked floe.
        animal->runAction(Sequence::create(DelayTime::create(engine::random::float01()), CallFunc::create([animal] {
                                               animal->setAnimation(0, "walk0", true);
                                               animal->setName("walk0");
                                           })));
    }
    animalFloe->setPosition(kFloeStart);
    animalFloe->runAction(engine::MoveTo::create(4.f, kFloeDock));
}

void G32Layer::stand() {
    for (int i = 0; i < question.totalCount; ++i) {
        engine::SkeletonAnimation* animal = animals[static_cast<std::size_t>(i)];
        animal->setAnimation(0, "std1", true);
        animal->setName("std1");
    }
}

// Used for two departures. Without fadeAfter the animal stays in the sea in a looping pose and can
// be tapped there; with it the animal jumps and fades away at the end of the round.
void G32Layer::jumpOff(int index, float wait, bool fadeAfter) {
    engine::SkeletonAnimation* animal = animals[static_cast<std::size_t>(index)];
    engine::Vector<FiniteTimeAction*> steps;
    steps.pushBack(DelayTime::create(wait));
    steps.pushBack(CallFunc::create([this, animal, fadeAfter] {
        playFeedback(gamePath("audio/jump.mp3"));
        animal->setAnimation(0, "jump0", false);
        if (!fadeAfter) {
            animal->addAnimation(0, "down0", true);
            // The name tells figureTapped which tap animation fits an animal in the water.
            animal->setName("down0");
        }
    }));
    steps.pushBack(DelayTime::create(0.2f));
    steps.pushBack(engine::MoveTo::create(0.7f, seaPlace(index)));
    steps.pushBack(CallFunc::create([this] { playFeedback(gamePath("audio/seasound.mp3")); }));
    if (fadeAfter) {
        steps.pushBack(DelayTime::create(0.1f));
        steps.pushBack(engine::FadeOut::create(hundredths(uniform(1, 30)) + 0.5f));
    }
    animal->runAction(Sequence::create(steps));
}

// The first call handles the total with the minus sign, the second the leavers with the equals
// sign, so the equation grows from left to right. The callback takes away the tip that showTip put
// up for the same number.
void G32Layer::popNumber(bool second) {
    engine::Size size = bubble->getContentSize();
    Vec2 centre(size.width / 2, size.height / 2);
    countingequation::popEquationNumber(
        second ? subtrahendLabel : minuendLabel, second ? equalsLabel : minusLabel,
        centre + (second ? Vec2(200.f, -220.f) : Vec2(-320.f, -220.f)),
        centre + (second ? Vec2(0.f, 0.f) : Vec2(-160.f, 0.f)),
        second ? question.leaveCount : question.totalCount, 0.5f,
        [this, second] { animalFloe->removeChildByName(second ? "rightTip" : "leftTip"); });
}

// The names are the ones popNumber and beginRound remove by. The animals have z order 5 on the
// floe, so the left tip at 0 is drawn behind them and the right tip at 10 in front.
void G32Layer::showTip(bool right) {
    addTip(animalFloe, right ? "g32_right_0.png" : "g32_left_0.png", right ? "rightTip" : "leftTip",
           right ? Vec2(386.f, -50.f) : Vec2(-170.f, -20.f), right ? 0.5f : 0.6f, right ? 10 : 0);
}

void G32Layer::countAnimals(bool jumpers) {
    // The leavers are the first animals of the array, the same ones that jumped. The clamp below
    // keeps the range inside the twelve slots.
    int count = jumpers ? std::min(question.leaveCount, question.totalCount) : question.totalCount;
    std::function<void(engine::SkeletonAnimation*)> sits;
    if (jumpers) {
        sits = [](engine::SkeletonAnimation* animal) {
            animal->setAnimation(0, "click1", false);
            animal->addAnimation(0, "down0", true);
        };
    }
    // Positions are read from the animals themselves, so the hand finds leavers at their sea
    // places. For the standing animals the last callback is left empty.
    countingequation::countWithHand(
        countingHand, {animals.begin(), animals.begin() + std::clamp(count, 0, 12)},
        [](engine::SkeletonAnimation* animal, int) { return animal->getPosition(); }, sits);
}

void G32Layer::showAnswerPanel(bool show) {
    if (!show) {
        for (engine::ui::Button* button : answerButtons) {
            auto* label = dynamic_cast<engine::LabelAtlas*>(button->getChildByName("answerLabel"));
            if (!label) continue;
            label->stopAllActions();
            // The text is cleared after the half-second fade, as clearing it at once would make
            // the number vanish without fading.
            label->runAction(Sequence::create(engine::FadeOut::create(0.5f),
                                              CallFunc::create([label] { label->setString(""); })));
        }
        return;
    }
    // Must come first: it adds the right answer, turning three values into the four that the loop
    // writes on the buttons.
    placeAnswers();
    for (std::size_t i = 0; i < answerButtons.size() && i < question.answers.size(); ++i) {
        auto* label = dynamic_cast<engine::LabelAtlas*>(answerButtons[i]->getChildByName("answerLabel"));
        if (!label) continue;
        label->stopAllActions();
        label->setOpacity(0);
        label->setString(std::to_string(question.answers[i]));
        label->runAction(engine::FadeIn::create(0.5f));
    }
}

void G32Layer::placeAnswers() {
    // showAnswerPanel and rearm both call this in a round. The second call finds four values and
    // returns, so the numbers and button names stay as the child first saw them.
    if (question.answers.size() > 3) return;
    int rightIndex = uniform(0, 3);
    question.answers = answerpanel::panelValues(question.answers, question.difference, rightIndex, randomBelow,
                                                lastQuestionId);
    // For 7 - 3 with wrong answers 2, 5 and 6 and a drawn index of 1, the 4 stands on the second
    // button and that one is named "right".
    for (int i = 0; i < 4; ++i) answerButtons[static_cast<std::size_t>(i)]->setName(i == rightIndex ? "right" : "wrong");
}

// Last step of the script: shows the same answers again in full and then opens the panel to taps.
void G32Layer::rearm() {
    placeAnswers();
    for (std::size_t i = 0; i < answerButtons.size() && i < question.answers.size(); ++i) {
        auto* label = dynamic_cast<engine::LabelAtlas*>(answerButtons[i]->getChildByName("answerLabel"));
        if (!label) continue;
        label->stopAllActions();
        std::string text = std::to_string(question.answers[i]);
        bool last = i + 1 == answerButtons.size();
        label->runAction(Sequence::create(CallFunc::create([label, text] { label->setString(text); }),
                                          engine::FadeIn::create(0.1f), CallFunc::create([this, last] {
                                              // Just the fourth label unlocks input, and does so
                                              // after its fade, so a tap cannot come before the
                                              // numbers are readable.
                                              if (last) inputLocked = false;
                                          })));
    }
}

void G32Layer::animalsOnFloePlay(const char* reaction) {
    // Starts past the leavers: with 5 animals and 2 leavers, animals 2, 3 and 4 react. When all
    // have left, the loop does nothing.
    for (int i = question.leaveCount; i < question.totalCount; ++i) {
        engine::SkeletonAnimation* animal = animals[static_cast<std::size_t>(i)];
        animal->setAnimation(0, reaction, false);
        animal->addAnimation(0, "std1", true);
    }
}

AnswerPanelLayer::Decision G32Layer::answered(Node* button, bool right) {
    answerFeedback(button, right, "g32", question.difference);
    animalsOnFloePlay(right ? "happy0" : "cry0");
    flyRightAnswer({answerButtons.begin(), answerButtons.end()}, bubble, Vec2(468.f, 134.f), 1.f);
    // clearFloe needs at most 0.30 + 0.2 + 0.7 + 0.1 + 0.80 = 2.1 seconds, so the 3 second delay
    // lets the last animal fade before the round ends.
    runAction(Sequence::create(DelayTime::create(5.f), CallFunc::create([this] { clearFloe(); }),
                               DelayTime::create(3.f), CallFunc::create([this] { endOfRound(); })));
    return right ? Decision::Counted : Decision::NotCounted;
}

// Leavers already in the sea fade where they are, while those still on the floe jump in and fade.
// Running actions are stopped first so that none competes with the fade or the jump.
void G32Layer::clearFloe() {
    for (int i = 0; i < question.totalCount; ++i) {
        engine::SkeletonAnimation* animal = animals[static_cast<std::size_t>(i)];
        animal->stopAllActions();
        if (i < question.leaveCount)
            animal->runAction(engine::FadeOut::create(hundredths(uniform(1, 30)) + 0.5f));
        else
            jumpOff(i, hundredths(uniform(1, 30)), true);
    }
    if (teaching) playVoice("UtilitiesMusic/voice_gai_teach.mp3");
}

void G32Layer::figureTapped(Node* figure) {
    playFeedback(gamePath("audio/touch.mp3"));
    auto* animal = dynamic_cast<engine::SkeletonAnimation*>(figure);
    if (!animal) return;
    std::string name = animal->getName();
    // An animal reacts when its name shows it standing or sitting in the sea, then returns to the
    // loop of that name. One named "walk0" gets the touch sound but keeps walking.
    if (name == "std1" || name == "down0") {
        animal->setAnimation(0, name == "std1" ? "click0" : "click1", false);
        animal->addAnimation(0, name, true);
    }
}

void G32Layer::teachingSkipped() {
    // The hand is hidden here; tips still on the floe are removed by popNumber or by beginRound.
    hideHand(countingHand);
}
