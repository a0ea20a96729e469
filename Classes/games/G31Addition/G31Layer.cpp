/*
 * Plays an addition game on a boat: two groups of figures walk aboard, their counts appear in an
 * equation, and the child picks the sum. buildScene creates the nodes once, with figures, sign and
 * buttons as descendants of the boat so that they move with it. beginRound draws a question, puts
 * the figures back on the shores and starts a timed script, which calls walkIn, showNumber, the
 * counting help when teaching, and finally answerPanel. answered then scores the choice, sends the
 * boat away and ends the round. A figure's node name holds its current animation, and taps depend
 * on it.
 */
#include "games/G31Addition/G31Layer.h"

#include <cmath>

#include "engine/Actions.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "games/AnswerPanel/GroupSlotTable.h"
#include "games/G31Addition/G31Data.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Node;
using engine::Sequence;
using engine::Vec2;

namespace {
// Horizontal distance from the middle at which the boat waits before a round and to which it
// leaves afterwards. With a logic width of 1024 it waits at 512 - 1400 = -888.
constexpr float kBoatOffstage = 1400.f;
// Both shores are in the coordinates of the figure groups, which hang on the boat, and not in
// screen coordinates.
constexpr Vec2 kLeftShore{-660.f, 80.f};
constexpr Vec2 kRightShore{720.f, -20.f};
// runRoundScript waits 4.0 s plus the stagger for a group to arrive; a longer walk needs a longer
// wait there.
constexpr float kWalkSeconds = 4.f;
// Used by walkIn for the start times and by runRoundScript for the matching wait, so both change
// together.
constexpr double kWalkStagger = 0.2;
// Must stay above the 0.5 s that countFigures shows the hand; otherwise hiding it for one figure
// would cut into the click on the next.
constexpr double kCountStagger = 0.6;
const Vec2 kSignLabelOffset{0.f, -28.f};

float seconds(double value) {
    return static_cast<float>(value);
}
}  // namespace

G31Layer::G31Layer() : AnswerPanelLayer("G31Addition/", "type_1.plist") {}

engine::Scene* G31Layer::createScene() {
    return sceneOf<G31Layer>();
}

// Gives null for an index outside 0 to 11 and for a figure that could not be created.
engine::SkeletonAnimation* G31Layer::getFigure(bool right, int index) const {
    if (index < 0 || index >= 12) return nullptr;
    return (right ? rightFigures : leftFigures)[static_cast<std::size_t>(index)];
}


void G31Layer::buildScene() {
    float lw = logicSize.width;
    float lh = logicSize.height;

    boat = contentPicture("g31_boat_0.png");
    boat->setPosition(lw / 2 - kBoatOffstage, lh / 2);
    logicLayer->addChild(boat, 5);
    boatSize = boat->getContentSize();

    wave = contentPicture("g31_wave_0.png");
    wave->setPosition(lw / 2, -35.f);
    wave->setScale(0.5f);
    logicLayer->addChild(wave, 5);
    engine::Sprite* secondWave = contentPicture("g31_wave_0.png");
    secondWave->setPosition(1.f - designSize.width, wave->getContentSize().height / 2);
    wave->addChild(secondWave, 0);
    // Place puts the wave back at its start before every drift, so the loop covers one design
    // width in 100 s and then jumps back instead of wandering off.
    wave->runAction(engine::RepeatForever::create(
        Sequence::create(engine::Place::create(Vec2(lw / 2, -35.f)),
                         engine::MoveTo::create(100.f, Vec2(lw / 2 + designSize.width, -35.f)))));

    leftGroup = Node::create();
    leftGroup->setPosition(boatSize.width / 2, boatSize.height / 2);
    // Both groups stay hidden until walkIn shows them, so figures waiting on a shore are not seen.
    leftGroup->setVisible(false);
    boat->addChild(leftGroup, 10);
    rightGroup = Node::create();
    rightGroup->setPosition(boatSize.width / 2 - 124.f, boatSize.height / 2);
    rightGroup->setVisible(false);
    boat->addChild(rightGroup, 10);

    leftCloud = contentPicture("g31_cloud.png");
    leftCloud->setScale(0.5f);
    leftCloud->setVisible(false);
    leftGroup->addChild(leftCloud, 10);
    rightCloud = contentPicture("g31_cloud.png");
    rightCloud->setScale(0.5f);
    rightCloud->setVisible(false);
    rightGroup->addChild(rightCloud, 10);

    // Without its figures or number strip the scene stops here; the first round ends the play.
    buildFigures(leftFigures, leftGroup, false);
    leftCloud->setPosition(-leftCloud->getContentSize().width / 2, 0.f);
    buildFigures(rightFigures, rightGroup, true);
    if (!missingContent.empty()) return;

    questionSign = contentPicture("g31_question_0.png");
    questionSign->setPosition(boatSize.width / 2, boatSize.height - 82.f);
    boat->addChild(questionSign, 20);
    std::array<engine::LabelAtlas*, 4> equation{};
    if (!buildEquation(questionSign, kSignLabelOffset.y, "g31_num_0.png", 80, 120, "<", "=", equation)) return;
    // The labels are taken in reading order: left count, plus, right count, equals.
    leftCountLabel = equation[0];
    plusLabel = equation[1];
    rightCountLabel = equation[2];
    equalsLabel = equation[3];

    for (int i = 0; i < 4; ++i) {
        engine::ui::Button* button = answerButton("g31_answer_0.png", i);
        // Sets the outer buttons a little higher than the inner ones: y is 127, 119, 119, 127 for
        // i from 0 to 3, while x runs from 240 left of the boat's middle to 240 right of it in
        // steps of 160.
        double y = 115.0 + 8.0 * std::abs(static_cast<double>(i) - 1.5);
        button->setPosition(boatSize.width / 2 - 240.f + 160.f * static_cast<float>(i), static_cast<float>(y));
        boat->addChild(button, 60);
        answerButtons[static_cast<std::size_t>(i)] = button;
        engine::LabelAtlas* label = stripLabel(":", "g31_num_0.png", 80, 120);
        if (!label) return;
        // answerPanel looks the label up by this name.
        label->setName("answerLabel");
        engine::Size size = button->getContentSize();
        label->setPosition(size.width / 2, size.height / 2 - 38.f);
        button->addChild(label, 0);
    }

    // The hands belong to the groups, so countFigures can place them with the same slot
    // coordinates as the figures.
    leftCountingHand = addHand(leftGroup, Vec2(logicSize.width / 2, 320.f));
    rightCountingHand = addHand(rightGroup, Vec2(logicSize.width / 2, 320.f));
}

// Fills all twelve places with hidden figures, or stops at the first that can't be created. The
// rest then stay null, and missingContent tells buildScene to stop as well.
void G31Layer::buildFigures(Figures& figures, Node* group, bool right) {
    std::string base = numbered("spine/g31_p%d_ani_npc_", pictureSet) + (right ? "1" : "0");
    std::string blank = gamePath("blank.png");
    for (auto& figure : figures) {
        figure = engine::SkeletonAnimation::createWithJsonFile(gamePath(base + ".json"), gamePath(base + ".atlas.txt"));
        if (!figure) {
            // Keeps the first missing file, which the second group's failure must not overwrite.
            if (missingContent.empty()) missingContent = gamePath(base + ".json");
            return;
        }
        // The negative x scale mirrors the right group, so one drawing direction serves both
        // shores.
        figure->setScale(right ? -0.5f : 0.5f, 0.5f);
        figure->setName("AnimState");
        figure->setVisible(false);
        group->addChild(figure, 5);
        if (engine::ui::Button* tap = engine::ui::Button::create(blank)) {
            engine::Size size = figure->getContentSize();
            // The shift changes sign with the mirroring: -90 times -0.5 and 90 times 0.5 both move
            // the tap area 45 to the right within the group.
            tap->setPosition(size.width / 2 + (right ? -90.f : 90.f), size.height / 2 + 90.f);
            tap->setScale(3.f);
            tap->setName(right ? "RIGHT" : "LEFT");
            tap->addTouchEventListener([this](engine::Ref* sender, TouchPhase phase) { clickBtnCallback(sender, phase); });
            figure->addChild(tap, 0);
        }
    }
}

void G31Layer::openPlay() {
    // The first draw compares with 0, so a list of several ids never opens with id 0.
    lastQuestionId = 0;
    playVoice(gamePath("audio/g31_voice_story_1.mp3"));
    startNewRound();
}

void G31Layer::beginRound() {
    // The code below uses the labels and all 24 figures without null checks, so it may run only
    // after buildScene got through.
    if (!contentLoaded()) return;
    for (engine::LabelAtlas* label : {leftCountLabel, plusLabel, rightCountLabel, equalsLabel}) label->setOpacity(0);
    resetAnswerButtons({answerButtons.begin(), answerButtons.end()}, 38.f, false);

    std::vector<int> fields;
    if (!drawQuestion(g21::kVariantFields, fields)) return;
    for (engine::SkeletonAnimation* counting : {leftCountingHand, rightCountingHand})
        if (counting) counting->setVisible(false);
    // showNumber normally removes the tips; this clears one left by a round that did not get that
    // far.
    boat->removeChildByName("leftTip");
    boat->removeChildByName("rightTip");
    std::string fault;
    if (!g31::questionFromFields(fields, lastQuestionId, question, fault)) {
        endPlayForFault("question " + std::to_string(lastQuestionId) + ": " + fault);
        return;
    }

    float lw = logicSize.width;
    float lh = logicSize.height;
    boat->setPosition(lw / 2 - kBoatOffstage, lh / 2);
    // Ends a departure still running from the previous round, which would otherwise pull the boat
    // away from its new start.
    boat->stopAllActions();
    boat->runAction(engine::EaseOut::create(engine::MoveTo::create(2.f, Vec2(lw / 2, lh / 2)), 5.f));
    leftGroup->setVisible(false);
    rightGroup->setVisible(false);

    // Prepares both groups the same way. The counts index arrays of twelve here and in the later
    // steps, so neither may exceed 12.
    for (auto [figures, count, shore] : {std::tuple{&leftFigures, question.leftCount, kLeftShore},
                                         std::tuple{&rightFigures, question.rightCount, kRightShore}}) {
        for (int i = 0; i < 12; ++i) {
            engine::SkeletonAnimation* figure = (*figures)[static_cast<std::size_t>(i)];
            // With a count of 5, figures 0 to 4 take part and 5 to 11 are stopped and hidden.
            if (i >= count) {
                figure->stopAllActions();
                figure->setVisible(false);
                continue;
            }
            figure->stopAllActions();
            // A random delay of up to a second keeps the figures' idle loops from running in step.
            float wait = seconds(static_cast<double>(uniform(1, 100)) / 100.0);
            figure->runAction(Sequence::create(DelayTime::create(wait), CallFunc::create([figure] {
                                                   figure->setAnimation(0, "std1", true);
                                                   figure->setName("std1");
                                               })));
            figure->setPosition(shore);
            figure->setVisible(true);
        }
    }
    runRoundScript();
}

// Lists the whole round as voices, waits and calls, then starts it. The waits must cover the
// animations they follow, since nothing reports back when a walk or a count is over. With 5 left
// and 3 right figures and no teaching, they add up to 2 + 5 + 3 + 4.6 + 1 + 3 + 3 = 21.6 s until
// the answer panel.
void G31Layer::runRoundScript() {
    double left = question.leftCount;
    double right = question.rightCount;
    Script script(*this);
    auto jump = [this] {
        for (int i = 0; i < question.rightCount; ++i) {
            Node* figure = rightFigures[static_cast<std::size_t>(i)];
            // Jumps on the spot: the target is the position the figure has when the step runs.
            figure->runAction(engine::JumpTo::create(0.5f, figure->getPosition(), 40.f, 1));
        }
    };
    // The teaching count of one group: the question, the tip, the counting hand, the number.
    auto teachCount = [this, &script](bool side, double count) {
        script.voice("g31_voice_question_1.mp3");
        script.wait(4.5);
        script.call([this, side] { showTip(side); });
        script.voice("g31_voice_question_3.mp3");
        script.wait(1.0);
        script.call([this, side] { countFigures(side); });
        // For 5 figures this waits 5 s; the last click starts at 2.4 s and its hand disappears at
        // 2.9 s.
        script.wait(kCountStagger * count + 2.0);
        script.call([this, side] { showNumber(side); });
    };
    script.wait(2.0);
    script.call([this] { walkIn(false); });
    // For 5 figures this is 5 s; the last one starts after 0.8 s and arrives at 4.8 s.
    script.wait(kWalkStagger * left + 4.0);
    if (!teaching) {
        script.call([this] { showNumber(false); });
        script.wait(3.0);
        script.call([this] { walkIn(true); });
        script.wait(kWalkStagger * right + 4.0);
        script.call(jump);
        script.wait(1.0);
        script.call([this] { showNumber(true); });
    } else {
        teachCount(false, left);
        script.wait(3.0);
        script.call([this] { walkIn(true); });
        script.wait(kWalkStagger * right + 4.0);
        script.call(jump);
        teachCount(true, right);
    }
    script.wait(3.0);
    script.voice("g31_voice_question_2.mp3");
    script.wait(3.0);
    script.call([this] { answerPanel(); });
    script.run();
}

void G31Layer::walkIn(bool right) {
    Node* group = right ? rightGroup : leftGroup;
    Figures& figures = right ? rightFigures : leftFigures;
    int count = right ? question.rightCount : question.leftCount;
    group->setVisible(true);
    for (int i = 0; i < count; ++i) {
        engine::SkeletonAnimation* figure = figures[static_cast<std::size_t>(i)];
        figure->setAnimation(0, "walk0", true);
        // While the name is walk0, figureTapped gives no animation; the name changes to std1 on
        // arrival.
        figure->setName("walk0");
        // Shifts the start by up to 10 up or down, so the figures don't walk in one exact line.
        float r = engine::random::floatMinus1To1();
        Vec2 start = (right ? kRightShore : kLeftShore) + Vec2(0.f, 10.f * r);
        Vec2 target = groupslots::place(count, i, right);
        // Both control points lie seven eighths of the way to the target, so the figure covers
        // most of the distance early and slows down near its place. From x -660 to a target at x
        // 100 the control x is -82.5 + 87.5 = 5.
        Vec2 control = start * (1.f / 8.f) + target * (7.f / 8.f);
        figure->runAction(Sequence::create(DelayTime::create(seconds(kWalkStagger * i)),
                                           engine::BezierTo::create(kWalkSeconds, {target, control, control}),
                                           CallFunc::create([figure, right] {
                                               // The right group changes to the idle loop at once,
                                               // while the left group queues it behind the walk
                                               // cycle still playing.
                                               if (right)
                                                   figure->setAnimation(0, "std1", true);
                                               else
                                                   figure->addAnimation(0, "std1", true);
                                               figure->setName("std1");
                                           })));
    }
}

// Brings one count into the equation together with the sign after it: plus for the left number,
// equals for the right. The points are relative to the middle of the question sign.
void G31Layer::showNumber(bool right) {
    engine::Size size = questionSign->getContentSize();
    Vec2 centre(size.width / 2, size.height / 2);
    // Copied now, so the callback goes by the mode in which the number was started, even if
    // teaching changes before it runs.
    bool teachingRound = teaching;
    popEquationNumber(right ? rightCountLabel : leftCountLabel, right ? equalsLabel : plusLabel,
                      centre + Vec2(right ? 240.f : -240.f, -220.f),
                      centre + Vec2(right ? 0.f : -160.f, kSignLabelOffset.y),
                      right ? question.rightCount : question.leftCount, 0.55f, [this, right, teachingRound] {
                          if (teachingRound) boat->removeChildByName(right ? "rightTip" : "leftTip");
                      });
}

void G31Layer::showTip(bool right) {
    // The names have to match those removed in showNumber and beginRound.
    addTip(boat, right ? "g31_right_0.png" : "g31_left_0.png", right ? "rightTip" : "leftTip",
           right ? Vec2(980.f, 429.f) : Vec2(490.f, 429.f), 0.5f, 0);
}

// Moves a single hand from figure to figure. Every figure runs its own delayed action: number i
// waits 0.6 * i seconds, shows the hand at its slot with one click, and hides it half a second
// later.
void G31Layer::countFigures(bool right) {
    engine::SkeletonAnimation* counting = right ? rightCountingHand : leftCountingHand;
    Figures& figures = right ? rightFigures : leftFigures;
    int count = right ? question.rightCount : question.leftCount;
    // Without a hand the count is skipped, but the script's waits still run and the number appears
    // on time.
    if (!counting) return;
    for (int i = 0; i < count; ++i) {
        // Uses the same slots as walkIn, so the hand meets the figures only once they have
        // arrived.
        Vec2 point = groupslots::place(count, i, right) + Vec2(50.f, -50.f);
        figures[static_cast<std::size_t>(i)]->runAction(
            Sequence::create(DelayTime::create(seconds(kCountStagger * i)), CallFunc::create([counting, point] {
                                 counting->setVisible(true);
                                 counting->setPosition(point);
                                 counting->setAnimation(0, "click", false);
                             }),
                             DelayTime::create(0.5f), CallFunc::create([counting] { counting->setVisible(false); })));
    }
}

void G31Layer::answerPanel() {
    std::vector<int> values = question.sumChoices;
    int rightIndex = 0;
    // A question with fewer than four choices gets the panel filled up around a random place for
    // the right sum. With four or more, the values are used as they stand and index 0 is passed as
    // the right one.
    if (values.size() < 4) {
        rightIndex = uniform(0, 3);
        values = answerpanel::panelValues(values, question.sumCount, rightIndex, randomBelow);
        question.sumChoices = values;
    }
    for (engine::ui::Button* button : answerButtons)
        if (Node* label = button->getChildByName("answerLabel")) label->setScale(1.f);
    fillPanel({answerButtons.begin(), answerButtons.end()}, values, rightIndex);
}

void G31Layer::figuresPlay(const char* reaction) {
    // The reaction plays once and leaves the node name alone, so figures named std1 still respond
    // to taps afterwards.
    for (auto [figures, count] : {std::pair{&leftFigures, question.leftCount}, std::pair{&rightFigures, question.rightCount}})
        for (int i = 0; i < count; ++i) (*figures)[static_cast<std::size_t>(i)]->setAnimation(0, reaction, false);
}

// Gives feedback and scores first, then times the way out: the closing voice after 4 s, the boat's
// departure after 9 s, and the end of the round after 12 s. The departure takes 2 s, so the boat
// is gone a second before endOfRound.
void G31Layer::answered(Node* button, bool right) {
    answerFeedback(button, right, "g31", question.leftCount + question.rightCount);
    scoreDecidingAnswer(right);
    figuresPlay(right ? "happy2" : "cry1");
    flyRightAnswer({answerButtons.begin(), answerButtons.end()}, questionSign, Vec2(468.f, 126.f), 1.2f);
    // Captured by value because the departure step runs 9 s later, when teaching may have changed.
    bool teachingRound = teaching;
    float lw = logicSize.width;
    float lh = logicSize.height;
    runAction(Sequence::create(
        DelayTime::create(4.f), CallFunc::create([this] { playVoice(gamePath("audio/g31_voice_story_2.mp3")); }),
        DelayTime::create(5.f), CallFunc::create([this, teachingRound, lw, lh] {
            boat->runAction(engine::EaseIn::create(engine::MoveTo::create(2.f, Vec2(lw / 2 + kBoatOffstage, lh / 2)), 5.f));
            if (teachingRound) playVoice("UtilitiesMusic/voice_gai_teach.mp3");
        }),
        DelayTime::create(3.f), CallFunc::create([this] { endOfRound(); })));
}

// Any tapped figure makes the sound, but only one standing idle answers with a movement; walking
// ones are left alone so that their walk animation is not replaced.
void G31Layer::figureTapped(Node* figure) {
    playFeedback(gamePath("audio/touch.mp3"));
    std::string name = figure->getName();
    engine::log("name = %s", name.c_str());
    auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(figure);
    if (!skeleton || name != "std1") return;
    skeleton->setAnimation(0, "click0", false);
    // Queued behind the click animation, so the figure returns to its idle loop by itself.
    skeleton->addAnimation(0, "std1", true);
}

void G31Layer::teachingSkipped() {
    for (engine::SkeletonAnimation* counting : {leftCountingHand, rightCountingHand}) hideHand(counting);
}

// Slides both clouds down over the groups or up by 400 in half a second. Running moves are stopped
// first, so a quick change of direction starts from where the cloud is.
void G31Layer::showCloud(bool show) {
    for (engine::Sprite* cloud : {leftCloud, rightCloud}) {
        if (!cloud) continue;
        cloud->stopAllActions();
        // The same x positions as in buildScene, so the clouds move straight up and down.
        float x = cloud == leftCloud ? -cloud->getContentSize().width / 2 : 0.f;
        cloud->runAction(engine::MoveTo::create(0.5f, Vec2(x, show ? 0.f : 400.f)));
    }
}
