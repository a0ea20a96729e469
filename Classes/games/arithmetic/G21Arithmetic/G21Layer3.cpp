/*
 * Runs a round as a chain of three answer phases. beginRound draws the question, starts the boat
 * and opens phase 1; showAnswerPanel scripts the walk, voices and answers of a phase; answered
 * passes the choice to answerCount, which opens the next phase after two seconds, or to
 * answerTotal, which ends the round. answerPhase tells the handlers which question is open, and
 * roundClean carries a wrong count forward to the verdict on the total.
 */
#include "games/arithmetic/G21Arithmetic/G21Layer3.h"

#include "engine/Actions.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Node;
using engine::Sequence;
using engine::Vec2;

namespace {
// Shared by walkDelay and by the waiting time in showAnswerPanel, so that the script keeps pace
// with the walkers when the value changes.
constexpr float kWalkStagger = 0.2f;
}  // namespace

G21Layer3::G21Layer3() : BoatPanelLayer("G21Arithmetic/", "g21") {}

engine::Scene* G21Layer3::createScene() {
    return sceneOf<G21Layer3>();
}

float G21Layer3::walkDelay(int index) const {
    return kWalkStagger * static_cast<float>(index);
}

void G21Layer3::buildScene() {
    buildBoat();

    // The clouds stand over the middle of their groups, the friends they hide at the total.
    leftCloud = contentPicture("g21_cloud1.png");
    // At scale 0.5 a quarter of the full width is half the shown width, so this cloud ends at the
    // group's x = 0, and the right one begins at x = 80.
    leftCloud->setPosition(-leftCloud->getContentSize().width / 4, 85.f);
    leftCloud->setScale(0.5f);
    // Transparent until phase 3 of play type 2 fades it in. Its order of 10 puts it over the
    // figures, which are added at 5.
    leftCloud->setOpacity(0);
    leftGroup->addChild(leftCloud, 10);
    rightCloud = contentPicture("g21_cloud2.png");
    rightCloud->setPosition(rightCloud->getContentSize().width / 4 + 80.f, 65.f);
    rightCloud->setScale(0.5f);
    rightCloud->setOpacity(0);
    rightGroup->addChild(rightCloud, 10);

    buildFigures(leftFigures, leftGroup, false, false, false);
    buildFigures(rightFigures, rightGroup, true, false, false);

    leftBarrel = contentPicture("g21_barrel_0.png");
    leftBarrel->setPosition(boatSize.width / 2 - 480.f, boatSize.height - 270.f);
    leftBarrel->setScale(0.5f);
    // Order 4 keeps the barrels behind the groups (10) and the answer buttons (60).
    boat->addChild(leftBarrel, 4);
    rightBarrel = contentPicture("g21_barrel_1.png");
    rightBarrel->setPosition(boatSize.width / 2 + 450.f, boatSize.height - 270.f);
    rightBarrel->setScale(0.5f);
    boat->addChild(rightBarrel, 4);
    for (auto [barrel, label] : {std::pair{leftBarrel, &leftBarrelLabel}, std::pair{rightBarrel, &rightBarrelLabel}}) {
        *label = stripLabel(":", "g21_num_0.png", 80, 120);
        // The barrel stays usable without a number; beginRound and answerCount test the label
        // pointer before using it.
        if (!*label) continue;
        engine::Size size = barrel->getContentSize();
        (*label)->setPosition(size.width / 2, size.height / 2 - 15.f);
        barrel->addChild(*label, 0);
    }

    for (int i = 0; i < 4; ++i) addAnswerButton(i);
}

void G21Layer3::beginRound() {
    roundClean = true;
    playVoice(gamePath("audio/g21_voice_story_1.mp3"));

    for (engine::LabelAtlas* label : {leftBarrelLabel, rightBarrelLabel}) {
        if (!label) continue;
        label->setString(":");
        label->runAction(Sequence::create(engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.1f, 1.f)));
    }
    resetAnswerButtons({answerButtons.begin(), answerButtons.end()}, 38.f, true);
    leftBarrel->setVisible(false);
    rightBarrel->setVisible(false);
    // From here until the lock is lifted, figureTapped ignores taps.
    inputLocked = true;
    // Clears tips that a round left behind, since answerCount removes only the tip of its own side
    // and only while teaching.
    boat->removeChildByName("leftTip");
    boat->removeChildByName("rightTip");

    if (playType != 1 && playType != 2) {
        endPlayForFault("the arithmetic game has no play type " + std::to_string(playType));
        return;
    }
    std::vector<int> fields;
    // Has to succeed before sailIn, which takes the number of figures on each shore from the
    // question.
    if (!drawQuestion(boatgame::kVariantFields, fields)) return;
    std::string fault;
    if (!boatgame::questionFromFields(fields, question, fault)) {
        endPlayForFault("question " + std::to_string(lastQuestionId) + ": " + fault);
        return;
    }

    float lw = logicSize.width;
    sailIn(playType == 1 ? lw / 2 + 20.f : lw / 2, false);
    showAnswerPanel(1);
}

// The steps are only collected here and start with script.run(). For a left count of 5 outside
// teaching, the walk starts at 2 s, the barrel and question come at 7 s and the answers at 11 s.
// Teaching adds a tip at 11 s and moves the answers to 12 s.
void G21Layer3::showAnswerPanel(int phase) {
    resetAnswerButtons({answerButtons.begin(), answerButtons.end()}, 38.f, true);
    answerPhase = phase;
    auto question1 = [this] { playVoice(gamePath("audio/g21_voice_question_1.mp3")); };
    Script script(*this);
    if (phase == 1 || phase == 2) {
        bool right = phase == 2;
        int count = right ? question.rightCount : question.leftCount;
        script.wait(2.0);
        script.call([this, right] { walkIn(right); });
        // Covers the last walker with one stagger to spare: of 5 figures the last sets off at 0.8
        // s and arrives at 4.8 s, and the script goes on at 5.0 s.
        script.wait(kWalkStagger * static_cast<float>(count) + kWalkSeconds);
        if (!right) {
            script.call([this, question1] {
                leftBarrel->setVisible(true);
                question1();
            });
        } else if (teaching) {
            script.call([this, question1] {
                hop(rightFigures, question.rightCount);
                rightBarrel->setVisible(true);
                question1();
            });
        } else {
            script.call([this] {
                hop(rightFigures, question.rightCount);
                rightBarrel->setVisible(true);
            });
            // Outside teaching, the second question waits a second so that it follows the hop
            // instead of sounding over it.
            script.wait(1.0);
            script.call(question1);
        }
        script.wait(4.0);
        if (teaching) {
            script.call([this, right] {
                if (right)
                    addTip(boat, "g21_right_0.png", "rightTip", Vec2(980.f, 429.f), 0.5f, 0);
                else
                    addTip(boat, "g21_left_0.png", "leftTip", Vec2(490.f, 429.f), 0.5f, 0);
                playVoice(gamePath("audio/g21_voice_question_3.mp3"));
            });
            script.wait(1.0);
        }
        // `count` is copied into the callback, which runs long after this method has returned.
        script.call([this, count] { countPanel(count); });
    } else {
        // Only play type 2 covers the friends, so there the total has to come from the two counts
        // and not from counting everyone again.
        if (playType == 2) {
            leftCloud->runAction(engine::FadeIn::create(0.1f));
            rightCloud->runAction(engine::FadeIn::create(0.1f));
        }
        script.wait(2.0);
        script.voice("g21_voice_question_2.mp3");
        script.wait(4.0);
        script.call([this] { sumPanel(false); });
    }
    script.run();
}

// A jump with no displacement rises 40 and lands where it began, so the figures keep their places.
void G21Layer3::hop(const Figures& figures, int count) {
    for (int i = 0; i < count; ++i)
        figures[static_cast<std::size_t>(i)]->runAction(engine::JumpBy::create(0.5f, Vec2(0.f, 0.f), 40.f, 1));
}

void G21Layer3::countPanel(int count) {
    // The variant carries wrong values for the total only, so the wrong counts are drawn here
    // around the right one.
    std::vector<int> wrong = answerpanel::wrongValuesNear(count, uniform);
    int rightIndex = uniform(0, 3);
    std::vector<int> values = answerpanel::panelValues(wrong, count, rightIndex, randomBelow, lastQuestionId);
    fillPanel({answerButtons.begin(), answerButtons.end()}, values, rightIndex);
}

// Relies on the name "right" marking the correct button, and returns null when no button has it.
engine::ui::Button* G21Layer3::rightButton() const {
    for (engine::ui::Button* button : answerButtons)
        if (button->getName() == "right") return button;
    return nullptr;
}

AnswerPanelLayer::Decision G21Layer3::answered(Node* button, bool right) {
    if (answerPhase == 1 || answerPhase == 2) {
        answerCount(answerPhase == 2, right);
        // A count never settles the round; even a wrong one leads on to the next phase.
        return Decision::NotYet;
    }
    return answerTotal(button, right);
}

void G21Layer3::answerCount(bool rightSide, bool right) {
    const Figures& figures = rightSide ? rightFigures : leftFigures;
    int count = rightSide ? question.rightCount : question.leftCount;
    engine::Sprite* barrel = rightSide ? rightBarrel : leftBarrel;
    engine::LabelAtlas* barrelLabel = rightSide ? rightBarrelLabel : leftBarrelLabel;
    if (teaching) boat->removeChildByName(rightSide ? "rightTip" : "leftTip");
    // Lasts until the next beginRound, so one wrong count costs the round in play type 2 even if
    // the total is right. Play type 1 leaves the flag alone.
    if (!right && playType == 2) roundClean = false;
    answerFeedback(nullptr, right, "g21", count);
    figuresPlay(figures, count, right ? "happy0" : "cry1", "std0");
    if (barrelLabel) {
        // The barrel shows the true count whatever was chosen. The text changes at 1.3 s, while
        // the label is transparent, and is back in view at 1.4 s, before the next phase opens at 2
        // s.
        barrelLabel->runAction(Sequence::create(engine::FadeOut::create(0.3f), DelayTime::create(1.f),
                                                CallFunc::create([barrelLabel, count] {
                                                    barrelLabel->setString(std::to_string(count));
                                                }),
                                                engine::FadeIn::create(0.1f)));
    }
    flyRightAnswer({answerButtons.begin(), answerButtons.end()}, barrel, Vec2(148.f, 166.f), 1.f);
    runAction(Sequence::create(DelayTime::create(2.f), CallFunc::create([this, rightSide] {
                                   if (!rightSide) {
                                       showAnswerPanel(2);
                                       return;
                                   }
                                   showAnswerPanel(3);
                                   for (auto [figures, n] : {std::pair{&leftFigures, question.leftCount},
                                                             std::pair{&rightFigures, question.rightCount}}) {
                                       for (int i = 0; i < n; ++i) {
                                           engine::SkeletonAnimation* figure = (*figures)[static_cast<std::size_t>(i)];
                                           // figuresPlay queued "std0" to play just once, so both
                                           // groups need a looping idle again for the last
                                           // question.
                                           figure->setAnimation(0, "std1", true);
                                           figure->setName("std1");
                                           figure->runAction(engine::JumpBy::create(0.5f, Vec2(0.f, 0.f), 40.f, 1));
                                       }
                                   }
                               })));
}

AnswerPanelLayer::Decision G21Layer3::answerTotal(Node* button, bool right) {
    // In play type 1 the clouds are already transparent and this changes nothing to be seen.
    leftCloud->runAction(engine::FadeOut::create(0.1f));
    rightCloud->runAction(engine::FadeOut::create(0.1f));
    answerFeedback(button, right, "g21", question.leftCount + question.rightCount);
    figuresPlay(leftFigures, question.leftCount, right ? "happy2" : "cry1", nullptr);
    figuresPlay(rightFigures, question.rightCount, right ? "happy2" : "cry1", nullptr);
    // The correct button's number pulses even when another button was pressed, so the child sees
    // the answer.
    if (engine::ui::Button* answer = rightButton()) {
        if (Node* label = answer->getChildByName("answerLabel")) {
            label->stopAllActions();
            label->runAction(Sequence::create(engine::ScaleTo::create(0.3f, 1.5f),
                                              engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, 1.f))));
        }
    }
    sailAwayThenEnd();
    // After a wrong count and a right total, play type 1 still counts the round and play type 2
    // does not. A wrong total counts in neither.
    const bool counted = right && (playType == 1 || (playType == 2 && roundClean));
    return counted ? Decision::Counted : Decision::NotCounted;
}

void G21Layer3::figureTapped(Node* figure) {
    if (inputLocked) return;
    playFeedback(gamePath("audio/touch.mp3"));
    std::string name = figure->getName();
    engine::log("name = %s", name.c_str());
    auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(figure);
    // The name tells what the figure is doing: one still named "walk0" or "AnimState" gives the
    // touch sound but keeps its animation.
    if (!skeleton || (name != "std0" && name != "std1")) return;
    skeleton->setAnimation(0, "click0", false);
    // Queues the idle the figure had before the tap, looping, so it does not freeze at the end of
    // "click0".
    skeleton->addAnimation(0, name, true);
}
