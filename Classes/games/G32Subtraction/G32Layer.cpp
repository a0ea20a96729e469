/*
 * Runs a subtraction round: animals ride in on a floe, some jump into the sea, and the player
 * picks how many are left. beginRound draws and checks a question, resets the scene and hands over
 * to runRoundScript, which queues the round as one timed sequence on the layer and ends with rearm
 * unlocking input. answered then plays the reaction, clears the floe and calls endOfRound. The
 * steps share question and the animals array: indexes below leaveCount jump, those from leaveCount
 * to totalCount - 1 stay. An animal's node name doubles as its state, which decides how it reacts
 * to a tap.
 */
#include "games/G32Subtraction/G32Layer.h"

#include <cstdio>

#include "engine/Actions.h"
#include "engine/LabelAtlas.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/ui/Button.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::FiniteTimeAction;
using engine::Node;
using engine::Sequence;
using engine::Vec2;

namespace {
// Both places are in logicLayer coordinates, and the floe travels 540 units right between them,
// from x = -188 to x = 352. Animal places are relative to the floe instead, so animals ride along
// without moving themselves.
constexpr Vec2 kFloeStart{512.f - 700.f, 290.f};
constexpr Vec2 kFloeDock{512.f - 160.f, 290.f};
// Seconds between two counted animals. It has to stay above the 0.5 s that the hand shows on each
// animal in countAnimals, or the hide step of one animal would remove the hand from the next.
constexpr double kCountStagger = 0.6;

// Fills columns of three from top to bottom, then steps left, so the lowest indexes, which are the
// ones that jump, stand nearest the sea side. Index 4 is column 1, row 1: (-75 - 90, 75 - 90) =
// (-165, -15).
Vec2 floePlace(int i) {
    return Vec2(-75.f - 90.f * static_cast<float>(i / 3), 75.f - 90.f * static_cast<float>(i % 3));
}

// Landing place in the same floe coordinates and the same column and row scheme as floePlace.
// Index 4 lands at (555 - 140, 10 - 80) = (415, -70). Each index has its own place, so later
// jumpers do not land on earlier ones.
Vec2 seaPlace(int i) {
    return Vec2(555.f - 140.f * static_cast<float>(i / 3), 10.f - 80.f * static_cast<float>(i % 3));
}

// Turns a whole random number into seconds, for example 30 into 0.3.
float hundredths(int n) {
    return static_cast<float>(static_cast<double>(n) / 100.0);
}
}  // namespace

G32Layer::G32Layer() : AnswerPanelLayer("G32Subtraction/", "type_2.plist") {}

engine::Scene* G32Layer::createScene() {
    return sceneOf<G32Layer>();
}

// Gives null for an index outside 0 to 11, and also for a slot that buildScene never filled.
engine::SkeletonAnimation* G32Layer::getAnimal(int index) const {
    return index >= 0 && index < 12 ? animals[static_cast<std::size_t>(index)] : nullptr;
}


void G32Layer::buildScene() {
    engine::Sprite* backFloe = contentPicture("g32_iceland_0.png");
    backFloe->setPosition(192.f, 280.f);
    backFloe->setScale(0.5f);
    logicLayer->addChild(backFloe, 0);

    animalFloe = contentPicture("g32_iceland_1.png");
    animalFloe->setPosition(512.f, 290.f);
    logicLayer->addChild(animalFloe, 10);
    char skeleton[96];
    // The picture set picks the skeleton, so set 2 gives the base name spine/g32_p2_ani_npc_0,
    // shared by the .json and .atlas.txt files.
    std::snprintf(skeleton, sizeof skeleton, "spine/g32_p%d_ani_npc_0", pictureSet);
    std::string base = skeleton;
    std::string blank = gamePath("blank.png");
    for (int i = 0; i < 12; ++i) {
        engine::SkeletonAnimation* animal =
            engine::SkeletonAnimation::createWithJsonFile(gamePath(base + ".json"), gamePath(base + ".atlas.txt"));
        // A missing animal skeleton ends the build here and leaves the remaining members null. The
        // first missing file recorded is kept. beginRound checks contentLoaded() before it touches
        // any of these nodes.
        if (!animal) {
            if (missingContent.empty()) missingContent = gamePath(base + ".json");
            return;
        }
        animal->setScale(0.45f);
        animal->setName("AnimState");
        animal->setVisible(false);
        animalFloe->addChild(animal, 5);
        // An invisible button rides on each animal as its touch area, enlarged three times, with
        // the animal's index as its tag.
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
    // The order of the array is fixed by the four assignments below: total, minus, number leaving,
    // equals.
    std::array<engine::LabelAtlas*, 4> equation{};
    if (!buildEquation(bubble, 0.f, "g32_num_0.png", 116, 221, ";", "<", equation)) return;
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
        // The label is found again by this name in beginRound, showAnswerPanel and rearm, so the
        // name must match there. It stays empty until showAnswerPanel fills it.
        label->setName("answerLabel");
        engine::Size buttonSize = button->getContentSize();
        label->setPosition(buttonSize.width / 2, buttonSize.height / 2);
        button->addChild(label, 0);
    }

    countingHand = engine::SkeletonAnimation::createWithJsonFile("UtilitiesSpine/teaching_hand.json",
                                                                 "UtilitiesSpine/teaching_hand.atlas.txt", 1.f);
    // Unlike the animals, the hand is optional: without it the round still runs and countAnimals
    // does nothing. It hangs on the floe so that an animal's position can be used for it directly.
    if (countingHand) {
        countingHand->setPosition(512.f, 320.f);
        countingHand->setScale(0.5f);
        countingHand->setVisible(false);
        animalFloe->addChild(countingHand, 99);
    }
}

void G32Layer::openPlay() {
    // The first draw compares with 0, so a list of several ids never opens with id 0.
    lastQuestionId = 0;
    startNewRound();
}

void G32Layer::beginRound() {
    if (!contentLoaded()) return;
    playVoice(gamePath("audio/g32_voice_story_1.mp3"));
    // The equation stays invisible until popNumber brings in each number and its sign.
    for (engine::LabelAtlas* label : {minuendLabel, minusLabel, subtrahendLabel, equalsLabel}) label->setOpacity(0);
    for (engine::ui::Button* button : answerButtons) {
        // Takes back the grey tint that a wrong answer leaves on its button, then restores the
        // label's scale, text and centre position for the new round.
        button->runAction(Sequence::create(engine::TintTo::create(0.1f, 255, 255, 255), CallFunc::create([button] {
                                               auto* label = dynamic_cast<engine::LabelAtlas*>(
                                                   button->getChildByName("answerLabel"));
                                               if (!label) return;
                                               label->stopAllActions();
                                               label->setScale(1.f);
                                               label->setString("");
                                               engine::Size size = button->getContentSize();
                                               label->setPosition(size.width / 2, size.height / 2);
                                           })));
    }
    std::vector<int> fields;
    if (!drawQuestion(g32::kVariantFields, fields)) return;
    animalFloe->stopAllActions();
    animalFloe->setPosition(kFloeStart);
    // popNumber normally removes the tips. Removing them here as well keeps a tip from a round
    // that was cut short out of the new one.
    animalFloe->removeChildByName("leftTip");
    animalFloe->removeChildByName("rightTip");
    std::string fault;
    // Later loops index the twelve animals by totalCount and leaveCount directly, so a question
    // accepted here must keep both at 12 or below. A refused question ends play with its id and
    // the reason.
    if (!g32::questionFromFields(fields, lastQuestionId, question, fault)) {
        endPlayForFault("question " + std::to_string(lastQuestionId) + ": " + fault);
        return;
    }
    for (int i = 0; i < 12; ++i) {
        engine::SkeletonAnimation* animal = animals[static_cast<std::size_t>(i)];
        // Surplus animals are hidden, not removed, because the same twelve nodes serve every
        // round. With a total of 5, indexes 5 to 11 disappear.
        if (i >= question.totalCount) {
            animal->stopAllActions();
            animal->setVisible(false);
            continue;
        }
        // clearFloe fades animals out and jumps leave them at sea, so opacity and place are both
        // restored for each round.
        animal->setOpacity(255);
        animal->stopAllActions();
        // The random start keeps the animals from moving in step. The delay is at most 1 s, which
        // ends before sailIn starts at 2 s, so this idle cannot replace the walk.
        animal->runAction(Sequence::create(DelayTime::create(hundredths(uniform(1, 100))), CallFunc::create([animal] {
                                               animal->setAnimation(0, "std1", true);
                                               animal->setName("std1");
                                           })));
        animal->setPosition(floePlace(i));
        animal->setVisible(true);
    }
    runRoundScript();
}

// Each wait must outlast the animations started before it, since the steps do not wait for them.
// In a plain round the floe sails at 2 s, the total appears at 6 s, the jumps start at 9 s, the
// second number and the answers come at 12 s, and input opens just after 17 s.
void G32Layer::runRoundScript() {
    auto call = [](std::function<void()> step) { return CallFunc::create(std::move(step)); };
    // The step keeps only the pointer and reads it when it runs, so the file name must be a string
    // literal or live as long as the sequence.
    auto voice = [this, call](const char* file) {
        return call([this, file] { playVoice(gamePath(std::string("audio/") + file)); });
    };
    auto wait = [](double s) { return DelayTime::create(static_cast<float>(s)); };
    engine::Vector<FiniteTimeAction*> steps;
    auto add = [&steps](FiniteTimeAction* a) { steps.pushBack(a); };
    auto jump = [this] {
        // Each jumper starts after its own delay of up to 1 s and needs 0.9 s more to land, so all
        // are in the water within 1.9 s, inside the 3 s wait that follows.
        for (int i = 0; i < question.leaveCount; ++i) {
            animals[static_cast<std::size_t>(i)]->stopAllActions();
            jumpOff(i, hundredths(uniform(1, 100)), false);
        }
    };
    auto second = [this] {
        showAnswerPanel(true);
        popNumber(true);
    };
    add(wait(2.0));
    add(call([this] { sailIn(); }));
    add(wait(4.0));
    if (!teaching) {
        add(call([this] {
            stand();
            popNumber(false);
        }));
        add(wait(3.0));
        add(call(jump));
        add(wait(3.0));
        add(call(second));
        add(wait(3.0));
        add(voice("g32_voice_question_3.mp3"));
        add(wait(2.0));
    } else {
        add(call([this] { stand(); }));
        add(voice("g32_voice_question_1.mp3"));
        add(wait(4.5));
        add(call([this] { showTip(false); }));
        add(voice("g32_voice_question_4.mp3"));
        add(wait(1.0));
        add(call([this] { countAnimals(false); }));
        // The wait grows with the number counted: 5 animals take 2 + 0.6 * 5 = 5 s, while the last
        // one is tapped at 2.4 s and the hand hides at 2.9 s.
        add(wait(2.0 + kCountStagger * question.totalCount));
        add(call([this] { popNumber(false); }));
        add(wait(3.0));
        add(call(jump));
        add(wait(3.0));
        add(voice("g32_voice_question_2.mp3"));
        add(wait(4.5));
        add(call([this] { showTip(true); }));
        add(voice("g32_voice_question_4.mp3"));
        add(wait(1.0));
        add(call([this] { countAnimals(true); }));
        add(wait(2.0 + kCountStagger * question.leaveCount));
        add(call(second));
        add(wait(3.0));
        add(voice("g32_voice_question_3.mp3"));
        add(wait(2.0));
    }
    add(call([this] { rearm(); }));
    runAction(Sequence::create(steps));
}

// Animals begin walking within the first second, each at its own moment, while the floe moves for
// 4 s. The script waits the same 4 s before stand() puts them back to idle.
void G32Layer::sailIn() {
    for (int i = 0; i < question.totalCount; ++i) {
        engine::SkeletonAnimation* animal = animals[static_cast<std::size_t>(i)];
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

// Used for both kinds of jump. Without fadeAfter the animal stays in the sea, loops down0 and
// takes that name, so taps treat it as swimming. With fadeAfter it vanishes shortly after landing,
// so no water loop is queued.
void G32Layer::jumpOff(int index, float wait, bool fadeAfter) {
    engine::SkeletonAnimation* animal = animals[static_cast<std::size_t>(index)];
    engine::Vector<FiniteTimeAction*> steps;
    steps.pushBack(DelayTime::create(wait));
    steps.pushBack(CallFunc::create([this, animal, fadeAfter] {
        playFeedback(gamePath("audio/jump.mp3"));
        animal->setAnimation(0, "jump0", false);
        if (!fadeAfter) {
            animal->addAnimation(0, "down0", true);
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

// The number grows beside the bubble's centre, slides to its place in the equation and shrinks to
// half size, about 1.3 s in all. Only then does its sign fade in and the matching tip go. The
// first call shows the total and the minus, the second the number leaving and the equals sign.
void G32Layer::popNumber(bool second) {
    engine::LabelAtlas* label = second ? subtrahendLabel : minuendLabel;
    engine::LabelAtlas* sign = second ? equalsLabel : minusLabel;
    engine::Size size = bubble->getContentSize();
    Vec2 centre(size.width / 2, size.height / 2);
    label->stopAllActions();
    label->setPosition(centre + (second ? Vec2(200.f, -220.f) : Vec2(-320.f, -220.f)));
    label->setOpacity(0);
    label->setString(std::to_string(second ? question.leaveCount : question.totalCount));
    Vec2 place = centre + (second ? Vec2(0.f, 0.f) : Vec2(-160.f, 0.f));
    label->runAction(Sequence::create(
        engine::Spawn::create(engine::EaseBackOut::create(engine::ScaleTo::create(0.4f, 1.5f)),
                              engine::FadeIn::create(0.4f)),
        DelayTime::create(0.1f),
        engine::Spawn::create(engine::EaseOut::create(engine::MoveTo::create(0.5f, place), 4.f),
                              engine::ScaleTo::create(0.5f, 0.75f)),
        DelayTime::create(0.1f), engine::EaseBackIn::create(engine::ScaleTo::create(0.2f, 0.5f)),
        CallFunc::create([this, sign, second] {
            sign->runAction(engine::FadeIn::create(0.5f));
            animalFloe->removeChildByName(second ? "rightTip" : "leftTip");
        })));
}

void G32Layer::showTip(bool right) {
    engine::Sprite* tip = contentPicture(right ? "g32_right_0.png" : "g32_left_0.png");
    tip->setPosition(right ? Vec2(386.f, -50.f) : Vec2(-170.f, -20.f));
    tip->setScale(right ? 0.5f : 0.6f);
    // popNumber and beginRound remove the tip by this name, so the names must stay the same in all
    // three.
    tip->setName(right ? "rightTip" : "leftTip");
    animalFloe->addChild(tip, right ? 10 : 0);
}

// One hand serves all animals, and the timing runs as an action on each animal: animal 3 gets its
// tap at 0.6 * 3 = 1.8 s. Jumpers also react and return to their water loop; in the count of the
// whole group only the hand moves.
void G32Layer::countAnimals(bool jumpers) {
    if (!countingHand) return;
    engine::SkeletonAnimation* counting = countingHand;
    int count = jumpers ? std::min(question.leaveCount, question.totalCount) : question.totalCount;
    for (int i = 0; i < count; ++i) {
        engine::SkeletonAnimation* animal = animals[static_cast<std::size_t>(i)];
        animal->runAction(Sequence::create(
            DelayTime::create(static_cast<float>(kCountStagger * i)), CallFunc::create([counting, animal, jumpers] {
                counting->setVisible(true);
                counting->setPosition(animal->getPosition() + Vec2(50.f, -50.f));
                counting->setAnimation(0, "click", false);
                if (jumpers) {
                    animal->setAnimation(0, "click1", false);
                    animal->addAnimation(0, "down0", true);
                }
            }),
            DelayTime::create(0.5f), CallFunc::create([counting] { counting->setVisible(false); })));
    }
}

void G32Layer::showAnswerPanel(bool show) {
    if (!show) {
        for (engine::ui::Button* button : answerButtons) {
            auto* label = dynamic_cast<engine::LabelAtlas*>(button->getChildByName("answerLabel"));
            if (!label) continue;
            label->stopAllActions();
            // The text is cleared after the fade, as clearing it first would make the number
            // vanish at once.
            label->runAction(Sequence::create(engine::FadeOut::create(0.5f),
                                              CallFunc::create([label] { label->setString(""); })));
        }
        return;
    }
    // Must come before the loop, which reads the values it puts in question.answers.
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
    // Four values mean the panel is already laid out. Both showAnswerPanel and rearm call this,
    // and a second draw would move the right answer under numbers the player can already see.
    if (question.answers.size() > 3) return;
    int rightIndex = uniform(0, 3);
    question.answers = answerpanel::panelValues(question.answers, question.difference, rightIndex, randomBelow);
    // The names must use the same index that was given to panelValues, so that the button marked
    // right is the one holding the difference. With index 2 the third button is right and the
    // others are wrong.
    for (int i = 0; i < 4; ++i) answerButtons[static_cast<std::size_t>(i)]->setName(i == rightIndex ? "right" : "wrong");
}

void G32Layer::rearm() {
    placeAnswers();
    for (std::size_t i = 0; i < answerButtons.size() && i < question.answers.size(); ++i) {
        auto* label = dynamic_cast<engine::LabelAtlas*>(answerButtons[i]->getChildByName("answerLabel"));
        if (!label) continue;
        label->stopAllActions();
        std::string text = std::to_string(question.answers[i]);
        // Only the fourth button's label unlocks input, after its 0.1 s fade, so input opens once
        // and not before the numbers are set.
        bool last = i + 1 == answerButtons.size();
        label->runAction(Sequence::create(CallFunc::create([label, text] { label->setString(text); }),
                                          engine::FadeIn::create(0.1f), CallFunc::create([this, last] {
                                              if (last) inputLocked = false;
                                          })));
    }
}

// Reaches only the animals still on the floe: with 5 in total and 2 gone, indexes 2 to 4 react and
// then return to idle.
void G32Layer::animalsOnFloePlay(const char* reaction) {
    for (int i = question.leaveCount; i < question.totalCount; ++i) {
        engine::SkeletonAnimation* animal = animals[static_cast<std::size_t>(i)];
        animal->setAnimation(0, reaction, false);
        animal->addAnimation(0, "std1", true);
    }
}

void G32Layer::answered(Node* button, bool right) {
    if (right) {
        playFeedback(gamePath("audio/true5.mp3"));
        scoreDecidingAnswer(true);
        animalsOnFloePlay("happy0");
    } else {
        playFeedback(gamePath("audio/false2.mp3"));
        playWrongVoices("g32", question.difference);
        if (button) button->runAction(engine::TintTo::create(0.1f, 128, 128, 128));
        scoreDecidingAnswer(false);
        animalsOnFloePlay("cry0");
    }
    flyRightAnswer({answerButtons.begin(), answerButtons.end()}, bubble, Vec2(468.f, 134.f), 1.f);
    // The reaction gets 5 s before the floe is cleared. The slowest exit in clearFloe takes about
    // 2.1 s, so the 3 s that follow let it finish before the round ends.
    runAction(Sequence::create(DelayTime::create(5.f), CallFunc::create([this] { clearFloe(); }),
                               DelayTime::create(3.f), CallFunc::create([this] { endOfRound(); })));
}

// Animals already in the sea fade where they are, and the rest jump in after them and fade there.
// Pending actions are stopped first so that none of them competes with the exit.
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
    // The name tells which loop the animal is in, and that loop is queued again after the tap
    // reaction. Under another name, such as walk0 during the sailing, a tap only makes the sound.
    std::string name = animal->getName();
    if (name == "std1" || name == "down0") {
        animal->setAnimation(0, name == "std1" ? "click0" : "click1", false);
        animal->addAnimation(0, name, true);
    }
}

void G32Layer::teachingSkipped() {
    if (!countingHand) return;
    countingHand->stopAllActions();
    countingHand->setVisible(false);
}
