/*
 * Plays each round as three questions in a row over one shared picture. beginRound resets the
 * scene, loads `question` and starts showAnswerPanel(1), whose timed sequence ends in panel, which
 * fills the four buttons. An answer reaches answered, which after phases 1 and 2 starts the next
 * phase and after phase 3 runs closeRound and then endOfRound. The steps are joined only by
 * delays, so the waits in one method must outlast the animations started by another. `answerPhase`
 * tells answered which number was asked, and a figure's node name holds its idle animation for
 * figureTapped.
 */
#include "games/arithmetic/G28Resolve/G28Layer1.h"

#include <algorithm>

#include "Utilities/AudioGlobal.h"
#include "engine/Actions.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/ProgressTimer.h"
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

const Vec2 kFloeHome(512.f, 280.f);
// One 1024-wide step to the right of home, at the same height, so the ride in is purely
// horizontal.
const Vec2 kFloeOffstage(1536.f, 280.f);
const Vec2 kWholeIceHome(512.f, 600.f);
const Vec2 kLeftIceHome(132.f, 510.f);
const Vec2 kRightIceHome(892.f, 510.f);
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kGray(155, 155, 155);
// The strips' glyph for the asked number: the fourteenth after '0'.
constexpr const char* kAsked = "=";

}  // namespace

// The first draw compares with 0, so a list of several ids never opens with id 0.
G28Layer1::G28Layer1() : AnswerPanelLayer("G28Resolve/", "type_3.plist", 0) {}

engine::Scene* G28Layer1::createScene() {
    return sceneOf<G28Layer1>();
}

engine::LabelAtlas* G28Layer1::wideLabel() { return stripLabel("", "g28_num_1.png", 110, 170); }

engine::LabelAtlas* G28Layer1::narrowLabel() { return stripLabel("", "g28_num_2.png", 77, 119); }

// --- Scene -----------------------------------------------------------------------------------

void G28Layer1::buildScene() {
    // Both floes start at the same point and are drawn at the same height in the layer, so
    // together they look like one until they part.
    leftFloe = contentPicture("block.png");
    rightFloe = contentPicture("block.png");
    for (engine::Sprite* floe : {leftFloe, rightFloe}) {
        floe->setPosition(kFloeHome);
        // Draw order in the layer: lines at 4, ices at 5, floes at 10, answer buttons at 60.
        logicLayer->addChild(floe, 10);
    }
    auto line = [this](const char* file, const Vec2& at, const Vec2& midpoint) {
        engine::ProgressTimer* bar = engine::ProgressTimer::create(contentPicture(file));
        if (!bar) return bar;
        bar->setType(engine::ProgressTimer::Type::BAR);
        // The change rate lets the bar grow only sideways, and the midpoint picks the end it grows
        // from. The left line has x 1 and fills leftward, the right line has x 0 and fills
        // rightward, so both spread out from the middle.
        bar->setMidpoint(midpoint);
        bar->setBarChangeRate(Vec2(1.f, 0.f));
        bar->setPercentage(0.f);
        bar->setPosition(at);
        bar->setScale(0.5f);
        logicLayer->addChild(bar, 4);
        return bar;
    };
    leftLine = line("g28_line_left.png", Vec2(312.f, 344.f), Vec2(1.f, 0.5f));
    rightLine = line("g28_line_right.png", Vec2(712.f, 344.f), Vec2(0.f, 0.5f));

    leftCloud = contentPicture("g28_cloud1.png");
    leftCloud->setPosition(Vec2(-50.f, 0.f));
    rightCloud = contentPicture("g28_cloud2.png");
    rightCloud->setPosition(Vec2(50.f, -20.f));
    // The clouds are children of the floes, so they travel along when the floes part. At order 10
    // they cover the figures, which sit at 5, and they stay transparent until phase 3 of play type
    // 2.
    for (auto [cloud, floe] : {std::pair{leftCloud, leftFloe}, std::pair{rightCloud, rightFloe}}) {
        cloud->setScale(0.5f);
        cloud->setOpacity(0);
        floe->addChild(cloud, 10);
    }

    wholeIce = contentPicture("g28_iceflower.png");
    leftIce = contentPicture("g28_icecube_left.png");
    rightIce = contentPicture("g28_icecube_right.png");
    wholeIce->setName("wholeIce");
    leftIce->setName("leftIce");
    rightIce->setName("rightIce");
    for (auto [ice, at] : {std::pair{wholeIce, kWholeIceHome}, std::pair{leftIce, kLeftIceHome},
                           std::pair{rightIce, kRightIceHome}}) {
        ice->setPosition(at);
        ice->setScale(0.5f);
        // Lets the number on an ice fade in and out together with the ice, so beginRound and
        // closeRound need to fade only the ice.
        ice->setCascadeOpacityEnabled(true);
        logicLayer->addChild(ice, 5);
    }
    auto attach = [](engine::LabelAtlas* label, engine::Sprite* ice, const Vec2& offset) {
        // A label may be null; every later use of the three ice labels checks for that too, so a
        // round still runs without its numbers.
        if (!label) return;
        const engine::Size& size = ice->getContentSize();
        label->setPosition(Vec2(size.width / 2, size.height / 2) + offset);
        label->setOpacity(0);
        ice->addChild(label);
    };
    wholeLabel = wideLabel();
    attach(wholeLabel, wholeIce, Vec2());
    leftLabel = narrowLabel();
    attach(leftLabel, leftIce, Vec2(25.f, -25.f));
    rightLabel = narrowLabel();
    attach(rightLabel, rightIce, Vec2(-25.f, -25.f));

    // Runs after the floes exist, because the figures become their children. Twelve figures a side
    // are built once and reused; a round only shows, hides and places them.
    buildFigures(leftFigures, leftFloe, false);
    buildFigures(rightFigures, rightFloe, true);

    for (int i = 0; i < 4; ++i) {
        engine::ui::Button* button = answerButton("g28_answer.png", i);
        // Gives x = 179, 401, 623 and 845, four places centred on 512.
        button->setPosition(Vec2(512.f - 333.f + 222.f * i, 86.f));
        button->setCascadeOpacityEnabled(true);
        logicLayer->addChild(button, 60);
        if (engine::LabelAtlas* label = wideLabel()) {
            const engine::Size& size = button->getContentSize();
            label->setPosition(Vec2(size.width / 2, size.height / 2));
            // beginRound, showAnswerPanel and popRightLabel find the label by this name.
            label->setName("answerLabel");
            button->addChild(label);
        }
        answerButtons[static_cast<std::size_t>(i)] = button;
    }
}

// Fills one side's slots with hidden-away figures, each carrying its own tap button. A slot stays
// null when its figure can't be created, and the loops that use the slots skip it.
void G28Layer1::buildFigures(Figures& figures, engine::Sprite* floe, bool right) {
    const char* which = right ? "2" : "1";
    // `which` is joined on first and leaves the %d for the picture set: set 2 on the right side
    // gives "spine/g28_p2_ani_npc_2.json".
    const std::string json = gamePath(numbered((std::string("spine/g28_p%d_ani_npc_") + which + ".json").c_str(), pictureSet));
    const std::string atlas =
        gamePath(numbered((std::string("spine/g28_p%d_ani_npc_") + which + ".atlas.txt").c_str(), pictureSet));
    for (std::size_t i = 0; i < figures.size(); ++i) {
        engine::SkeletonAnimation* figure = engine::SkeletonAnimation::createWithJsonFile(json, atlas, 1.f);
        if (!figure) {
            // Logged for the first slot only, since all slots load the same file and would repeat
            // the message.
            if (i == 0) engine::log("G28Layer1: no figure %s; the floe stays empty", json.c_str());
            continue;
        }
        // Parked far outside the floe until placeFigures gives the figure its place.
        figure->setPosition(Vec2(-1000.f, -1000.f));
        figure->setScale(0.4f);
        floe->addChild(figure, 5);
        // The button is a child of the figure, so it moves, scales and hides with it.
        if (engine::ui::Button* tap = engine::ui::Button::create(gamePath("blank.png"))) {
            tap->setPosition(Vec2(0.f, 120.f));
            tap->setScale(3.f);
            tap->setName(right ? "RIGHT" : "LEFT");
            tap->addTouchEventListener([this](engine::Ref* s, TouchPhase p) { clickBtnCallback(s, p); });
            figure->addChild(tap);
        }
        figures[i] = figure;
    }
}

void G28Layer1::openPlay() {
    AudioGlobal::getInstance()->playEffects(logicLayer, 0.f, gamePath("audio/g28_voice_story_1_1.mp3"),
                                            gamePath("audio/g28_voice_story_1_2.mp3"), "", "");
    // The first round starts 7 seconds after the story voices are started; the delay is fixed and
    // doesn't depend on the length of the audio.
    runAction(Sequence::create(DelayTime::create(7.f), CallFunc::create([this] { startNewRound(); })));
}

// --- A round ---------------------------------------------------------------------------------

void G28Layer1::beginRound() {
    // Has to be set again each round, because a wrong answer clears it and nothing else restores
    // it.
    roundClean = true;
    for (engine::LabelAtlas* label : {wholeLabel, leftLabel, rightLabel})
        if (label) label->setString("");
    for (engine::ui::Button* button : answerButtons) {
        auto* label = dynamic_cast<engine::LabelAtlas*>(button->getChildByName("answerLabel"));
        // Puts back what the last round left on a button: the label may still be scaling from
        // popRightLabel, and its actions must stop first or they would go on changing the scale
        // set here. The tint removes the gray of a wrong answer and the fade undoes closeRound.
        button->runAction(Sequence::create(CallFunc::create([button, label] {
                                               if (!label) return;
                                               label->stopAllActions();
                                               label->setScale(1.f);
                                               label->setString("");
                                               const engine::Size& size = button->getContentSize();
                                               label->setPosition(Vec2(size.width / 2, size.height / 2));
                                           }),
                                           engine::TintTo::create(0.1f, kWhite), engine::FadeIn::create(0.5f)));
    }
    inputLocked = true;

    const bool readVariant = playType == 1 || playType == 2;
    if (readVariant) {
        std::vector<int> fields;
        // When no question can be drawn the round goes no further: the floes aren't moved and no
        // phase script starts.
        if (!drawQuestion(g28::kFields, fields, teaching ? 0 : -1)) return;
        std::string why;
        std::vector<std::string> notes;
        if (!g28::readQuestion(fields, question, why, notes)) {
            endPlayForFault(why + " (question " + std::to_string(lastQuestionId) + ")");
            return;
        }
        // Notes don't stop the round; it goes on with the whole that readQuestion put right.
        for (const std::string& note : notes) engine::log("G28Layer1: question %d: %s", lastQuestionId, note.c_str());
    } else {
        drawQuestionId();
        if (teaching) lastQuestionId = 0;
    }

    for (engine::Sprite* floe : {leftFloe, rightFloe}) {
        // A move still running would override the new position on its next step, so actions stop
        // before the floes are put back.
        floe->stopAllActions();
        floe->setPosition(kFloeOffstage);
    }
    for (auto [ice, at] : {std::pair{wholeIce, kWholeIceHome}, std::pair{leftIce, kLeftIceHome},
                           std::pair{rightIce, kRightIceHome}}) {
        // closeRound shifts the ices by relative moves, so they need their absolute places again;
        // otherwise they would wander further with each round.
        ice->setPosition(at);
        ice->runAction(engine::FadeIn::create(0.5f));
    }
    // Both sides are placed before phase 1 starts, since that phase moves the floes in with the
    // figures already standing on them.
    placeFigures(leftFigures, leftFloe, question.left, false);
    placeFigures(rightFigures, rightFloe, question.right, true);
    showAnswerPanel(1);
}

// Shows the first `count` figures in columns of three and hides the others. The left side fills
// leftward from the floe's centre and the right side rightward, so while the floes overlap the two
// groups stand side by side without covering each other.
void G28Layer1::placeFigures(Figures& figures, engine::Sprite* floe, int count, bool right) {
    const engine::Size& size = floe->getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    for (int i = 0; i < static_cast<int>(figures.size()); ++i) {
        engine::SkeletonAnimation* figure = figures[static_cast<std::size_t>(i)];
        if (!figure) continue;
        if (i >= count) {
            figure->setVisible(false);
            continue;
        }
        // Ends a leftover fade or hop from the last round, which would otherwise work against the
        // opacity and place set below.
        figure->stopAllActions();
        // Each figure starts walking after its own random delay of at most a second, so the group
        // doesn't move in step.
        const float delay = static_cast<float>(uniform(1, 100)) / 100.f;
        figure->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([figure] {
                                               figure->setAnimation(0, "walk2", true);
                                               figure->setName("walk2");
                                           })));
        figure->setOpacity(255);
        // Columns lie 60, 170, 280 and 390 from the centre, rows at 110, 0 and -110. Figure 4 is
        // in column 170 and row 0, so it stands at (-170, 0) on the left floe and (170, 0) on the
        // right.
        const float column = 60.f + 110.f * static_cast<float>(i / 3);
        figure->setPosition(centre + Vec2(right ? column : -column, 110.f - 110.f * static_cast<float>(i % 3)));
        figure->setVisible(true);
    }
}

// Calls `act` at once for each existing figure among the first `count`. The second bound keeps a
// count above the array size from reading past it, and a count of 0 does nothing.
void G28Layer1::forShown(const Figures& figures, int count, const std::function<void(engine::SkeletonAnimation*)>& act) {
    for (int i = 0; i < count && i < static_cast<int>(figures.size()); ++i)
        if (engine::SkeletonAnimation* figure = figures[static_cast<std::size_t>(i)]) act(figure);
}

void G28Layer1::setIdle(const Figures& figures, int count, const char* name) {
    forShown(figures, count, [name](engine::SkeletonAnimation* figure) {
        figure->setAnimation(0, name, true);
        // The name is the figure's state: figureTapped reads it to decide whether a tap counts and
        // which animation to return to.
        figure->setName(name);
    });
}

void G28Layer1::react(const Figures& figures, int count, const char* first, const char* idle) {
    forShown(figures, count, [first, idle](engine::SkeletonAnimation* figure) {
        figure->setAnimation(0, first, false);
        figure->addAnimation(0, idle, false);
        // The name changes at once, while `first` is still playing, so a tap during the reaction
        // already cuts over to the click animation.
        figure->setName(idle);
    });
}

void G28Layer1::askOnLabel(engine::LabelAtlas* label) {
    if (!label) return;
    // The text changes between the two fades, while the label is transparent, so the swap itself
    // isn't seen.
    label->runAction(Sequence::create(engine::FadeOut::create(0.2f), CallFunc::create([label] { label->setString(kAsked); }),
                                      engine::FadeIn::create(0.2f)));
}

void G28Layer1::showValueOnLabel(engine::LabelAtlas* label, int value) {
    if (!label) return;
    // The number is fully back after 0.3 + 1 + 0.1 = 1.4 seconds, well before the 3 seconds after
    // which answered starts the next phase.
    label->runAction(Sequence::create(engine::FadeOut::create(0.3f), DelayTime::create(1.f),
                                      CallFunc::create([label, value] { label->setString(std::to_string(value)); }),
                                      engine::FadeIn::create(0.1f)));
}

std::string G28Layer1::itemVoice(int first) const {
    if (pictureSet < 1 || pictureSet > 3) return "";
    // Each picture set owns two voices: set 1 has 1 and 2, set 2 has 3 and 4, set 3 has 5 and 6.
    // The lower one is for the left question, the higher for the right. Other sets have none, and
    // showAnswerPanel's voice step skips an empty name.
    return gamePath(numbered("audio/g28_voice_item_%d.mp3", 2 * pictureSet - 1 + (first ? 0 : 1)));
}

void G28Layer1::showAnswerPanel(int phase) {
    for (engine::ui::Button* button : answerButtons) {
        auto* label = dynamic_cast<engine::LabelAtlas*>(button->getChildByName("answerLabel"));
        button->runAction(Sequence::create(CallFunc::create([label] {
                                               if (label) label->setString("");
                                           }),
                                           engine::TintTo::create(0.1f, kWhite), engine::FadeIn::create(0.5f)));
    }
    // Set before any timed step, as answered takes the asked number from it.
    answerPhase = phase;
    auto voice = [this](const std::string& file) {
        // The file name is captured by value because the step runs seconds later, when the
        // argument no longer exists. An empty name plays nothing but keeps its place, so the waits
        // around it stay the same.
        return CallFunc::create([this, file] {
            if (!file.empty()) playVoice(file);
        });
    };
    if (phase == 1) {
        for (engine::Sprite* floe : {leftFloe, rightFloe}) floe->runAction(engine::MoveTo::create(6.f, kFloeHome));
        // The 6 seconds match the floes' move, so the figures stop walking just as the floes
        // arrive. The panel follows 5 seconds after the question voice, 11 seconds after the phase
        // began.
        runAction(Sequence::create(DelayTime::create(6.f), CallFunc::create([this] {
                                       setIdle(leftFigures, question.left, "std");
                                       setIdle(rightFigures, question.right, "std");
                                   }),
                                   voice(gamePath("audio/g28_voice_question_1.mp3")), DelayTime::create(5.f),
                                   CallFunc::create([this] { panel(1); })));
        return;
    }
    if (teaching && teachingHand) teachingHand->setVisible(false);
    if (phase == 2) {
        auto split = CallFunc::create([this] {
            forShown(leftFigures, question.left, [](engine::SkeletonAnimation* figure) {
                figure->setAnimation(0, "jump2", true);
                figure->addAnimation(0, "walk2", true);
                figure->setName("walk2");
                // The hop comes half a second after the floes, which need 2 seconds, have stopped.
                figure->runAction(Sequence::create(DelayTime::create(2.5f),
                                                   engine::JumpBy::create(1.f, Vec2(0.f, 0.f), 40.f, 1)));
            });
            forShown(rightFigures, question.right, [](engine::SkeletonAnimation* figure) {
                figure->setAnimation(0, "jump1", true);
                figure->addAnimation(0, "walk1", true);
                figure->setName("walk1");
            });
            // With 5 figures on the left d is 110, so the floes end at x 402 and 622. A larger
            // left group reaches further left and is moved less; from 10 figures on d is 0 and the
            // floes stay where they are.
            const float d = static_cast<float>(g28::floeDistance(question.left));
            leftFloe->runAction(engine::MoveTo::create(2.f, Vec2(512.f - d, 280.f)));
            rightFloe->runAction(engine::MoveTo::create(2.f, Vec2(512.f + d, 280.f)));
            askOnLabel(leftLabel);
        });
        // The floes start to part after 1 second and stop at 3; the voice begins at 4 and the
        // panel opens at 10.
        runAction(Sequence::create(DelayTime::create(1.f), split, DelayTime::create(3.f),
                                   voice(gamePath("audio/g28_voice_question_2.mp3")), DelayTime::create(1.f),
                                   voice(itemVoice(true)), DelayTime::create(2.f),
                                   voice(gamePath("audio/g28_voice_question_3.mp3")), DelayTime::create(3.f),
                                   CallFunc::create([this] { panel(2); })));
        return;
    }
    // The figures are covered for the last question, which then has to be worked out from the
    // whole and the left part.
    if (playType == 2)
        for (engine::Sprite* cloud : {leftCloud, rightCloud}) cloud->runAction(engine::FadeIn::create(0.1f));
    askOnLabel(rightLabel);
    // Play type 2 leaves out the first voice but keeps its waits, so the panel opens after 8
    // seconds in either case.
    runAction(Sequence::create(DelayTime::create(2.f),
                               voice(playType == 2 ? "" : gamePath("audio/g28_voice_question_2.mp3")),
                               DelayTime::create(1.f), voice(itemVoice(false)), DelayTime::create(2.f),
                               voice(gamePath("audio/g28_voice_question_3.mp3")), DelayTime::create(3.f),
                               CallFunc::create([this] { panel(3); })));
}

void G28Layer1::panel(int phase) {
    std::vector<int> values;
    // The same variable goes to panelValues and then to fillPanel, so the value placed as right
    // and the button treated as right agree.
    int rightIndex = uniform(0, 3);
    if (phase == 3) {
        values = answerpanel::panelValues(question.rightChoices, question.right, rightIndex, randomBelow, lastQuestionId);
    } else {
        // The figures have been walking on the spot since the split; they become idle, and so
        // react to taps, as the panel opens.
        if (phase == 2) {
            setIdle(leftFigures, question.left, "std");
            setIdle(rightFigures, question.right, "std");
        }
        // The first two phases have no wrong choices in the question data, so these are made near
        // the asked number; phase 3 uses the three that came with the variant.
        const int c = phase == 1 ? question.whole : question.left;
        values = answerpanel::panelValues(answerpanel::wrongValuesNear(c, uniform), c, rightIndex, randomBelow,
                                         lastQuestionId);
    }
    // The whole's ice gets its sign only now; the left one gets it at the split and the right one
    // at the start of phase 3.
    if (phase == 1) askOnLabel(wholeLabel);
    fillPanel(std::vector<engine::ui::Button*>(answerButtons.begin(), answerButtons.end()), values, rightIndex);
}

// --- Answers ---------------------------------------------------------------------------------

void G28Layer1::wrongFeedback(Node* button, int rightValue) {
    playFeedback(gamePath("audio/false2.mp3"));
    if (button) button->runAction(engine::TintTo::create(0.1f, kGray));
    playWrongVoices("g28", rightValue);
}

// Makes the right answer's number swell and shrink back, to twice its size in phases 1 and 2 and
// to 1.5 times in phase 3. It handles the first button named "right" and does nothing when there
// is none.
void G28Layer1::popRightLabel(bool small) {
    for (engine::ui::Button* button : answerButtons) {
        if (button->getName() != "right") continue;
        Node* label = button->getChildByName("answerLabel");
        if (!label) return;
        // Drops any scaling still running, which would pull against the new one.
        label->stopAllActions();
        if (small)
            label->runAction(Sequence::create(engine::ScaleTo::create(0.3f, 1.5f), DelayTime::create(0.1f),
                                              engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, 1.f))));
        else
            label->runAction(Sequence::create(engine::EaseBackOut::create(engine::ScaleTo::create(0.4f, 2.f)),
                                              DelayTime::create(0.1f),
                                              engine::EaseBackIn::create(engine::ScaleTo::create(0.2f, 1.f))));
        return;
    }
}

// Phases 1 and 2 return NotYet and queue the next phase whatever the answer was. Phase 3 settles
// the round and queues its closing.
AnswerPanelLayer::Decision G28Layer1::answered(Node* button, bool right) {
    const int phase = answerPhase;
    if (phase == 1 || phase == 2) {
        const int c = phase == 1 ? question.whole : question.left;
        const char* idle = phase == 1 ? "std" : "stop";
        if (right) {
            playFeedback(gamePath("audio/true5.mp3"));
        } else {
            // A wrong whole spoils the round only in play type 2; a wrong left part always clears
            // the flag, though only type 2 looks at it when counting.
            if (phase == 2 || playType == 2) roundClean = false;
            wrongFeedback(button, c);
        }
        const char* reaction = right ? "happy" : "cry";
        react(leftFigures, question.left, reaction, idle);
        // The left question concerns the left group alone, so in phase 2 the right group doesn't
        // react.
        if (phase == 1) react(rightFigures, question.right, reaction, idle);
        // The true number appears after a wrong answer too, so the next question starts from
        // correct ices.
        showValueOnLabel(phase == 1 ? wholeLabel : leftLabel, c);
        popRightLabel(false);
        // `phase` is a captured copy: showAnswerPanel has already raised `answerPhase` when the
        // test below runs, so reading the member there would never find 2 after phase 2.
        runAction(Sequence::create(DelayTime::create(3.f), CallFunc::create([this, phase] {
                                       showAnswerPanel(phase + 1);
                                       if (phase == 2)
                                           forShown(rightFigures, question.right, [](engine::SkeletonAnimation* f) {
                                               f->runAction(engine::JumpBy::create(0.5f, Vec2(0.f, 0.f), 40.f, 1));
                                           });
                                   })));
        return Decision::NotYet;
    }
    // Uncovers the figures so that their reaction and the count can be seen, after a right or a
    // wrong answer.
    for (engine::Sprite* cloud : {leftCloud, rightCloud}) cloud->runAction(engine::FadeOut::create(0.1f));
    if (right) {
        playFeedback(gamePath("audio/true5.mp3"));
        playVoice(gamePath("audio/g28_voice_correct_1.mp3"));
    } else {
        wrongFeedback(button, question.right);
    }
    react(rightFigures, question.right, right ? "happy" : "cry", "std");
    showValueOnLabel(rightLabel, question.right);
    popRightLabel(true);
    runAction(Sequence::create(DelayTime::create(5.f), CallFunc::create([this] { closeRound(); })));
    // With a wrong left part and a right last answer, play type 1 counts the round and type 2
    // doesn't. No other play type counts.
    const bool counts = right && (playType == 1 || (playType == 2 && roundClean));
    return counts ? Decision::Counted : Decision::NotCounted;
}

// Draws the number bond: the ices gather below their homes, then the lines grow between them, and
// all of it fades before endOfRound is called.
void G28Layer1::closeRound() {
    for (engine::ui::Button* button : answerButtons) button->runAction(engine::FadeOut::create(0.5f));
    // The ices end at (512, 535), (182, 230) and (842, 230) after 1 second, and are gone after
    // 4.5.
    for (auto [ice, by] : {std::pair{wholeIce, Vec2(0.f, -65.f)}, std::pair{leftIce, Vec2(50.f, -280.f)},
                           std::pair{rightIce, Vec2(-50.f, -280.f)}})
        ice->runAction(Sequence::create(engine::MoveBy::create(1.f, by), DelayTime::create(3.f),
                                        engine::FadeOut::create(0.5f)));
    auto fade = [](engine::SkeletonAnimation* f) { f->runAction(engine::FadeOut::create(1.f)); };
    forShown(leftFigures, question.left, fade);
    forShown(rightFigures, question.right, fade);
    for (engine::ProgressTimer* line : {leftLine, rightLine}) {
        if (!line) continue;
        // Waits the 1 second the ices need, then fills. At the end the bar is emptied while
        // transparent and made opaque again, so the next round finds it ready but not visible.
        line->runAction(Sequence::create(DelayTime::create(1.f), engine::ProgressTo::create(0.5f, 100.f),
                                         DelayTime::create(2.f), engine::FadeOut::create(0.5f),
                                         engine::ProgressTo::create(0.01f, 0.f), engine::FadeIn::create(0.01f)));
    }
    if (teaching) playVoice(gamePath("audio/g28_voice_teachend.mp3"));
    // The next step comes 7 seconds later with more to play and 6 after the last round; both leave
    // room for the 4.5 seconds above.
    if (teaching || roundCounter < stageNum) {
        runAction(Sequence::create(DelayTime::create(5.f), CallFunc::create([this] {
                                       if (teaching) playVoice("UtilitiesMusic/voice_gai_teach.mp3");
                                   }),
                                   DelayTime::create(2.f), CallFunc::create([this] { endOfRound(); })));
    } else {
        runAction(Sequence::create(DelayTime::create(6.f), CallFunc::create([this] { endOfRound(); })));
    }
}

void G28Layer1::figureTapped(Node* figure) {
    playFeedback(gamePath("audio/touch.mp3"));
    auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(figure);
    if (!skeleton) return;
    const std::string name = skeleton->getName();
    engine::log("name = %s", name.c_str());
    // Walking figures give only the sound. The name isn't changed here, so the click returns to
    // the same idle and another tap works again.
    if (name == "std" || name == "stop") {
        skeleton->setAnimation(0, "click", false);
        skeleton->addAnimation(0, name, true);
    }
}
