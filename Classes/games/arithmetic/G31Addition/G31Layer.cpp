/*
 * Asks one sum per round with two groups of figures on a boat. beginRound draws the question, lets
 * the boat sail in and has runRoundScript queue the whole show: each group walks in, its number
 * joins the equation, and sumPanel opens the answers. The reply comes to answered, which ends the
 * round by sending the boat off. The script runs on fixed waits computed from the counts, so they
 * must stay in line with the walking and counting delays.
 */
#include "games/arithmetic/G31Addition/G31Layer.h"

#include <algorithm>
#include <functional>

#include "engine/Actions.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "games/arithmetic/AnswerPanel/CountingEquation.h"
#include "games/arithmetic/AnswerPanel/GroupSlotTable.h"
#include "games/arithmetic/G31Addition/G31Data.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Node;
using engine::Sequence;
using engine::Vec2;

namespace {
// Seconds between two figures setting off. walkDelay and the script's waits both use it, so
// changing it keeps them matched.
constexpr double kWalkStagger = 0.2;
const Vec2 kSignLabelOffset{0.f, -28.f};

float seconds(double value) {
    return static_cast<float>(value);
}
}  // namespace

// The first draw compares with 0, so a list of several ids never opens with id 0.
G31Layer::G31Layer() : BoatPanelLayer("G31Addition/", "g31", 0) {}

engine::Scene* G31Layer::createScene() {
    return sceneOf<G31Layer>();
}

engine::SkeletonAnimation* G31Layer::getFigure(bool right, int index) const {
    if (index < 0 || index >= 12) return nullptr;
    return (right ? rightFigures : leftFigures)[static_cast<std::size_t>(index)];
}

// Figure 0 starts at once, figure 5 after 1 second.
float G31Layer::walkDelay(int index) const {
    return seconds(kWalkStagger * index);
}

void G31Layer::buildScene() {
    // Has to come first: the groups, the boat and its size are used by everything below.
    buildBoat();

    leftCloud = contentPicture("g31_cloud.png");
    leftCloud->setScale(0.5f);
    leftCloud->setVisible(false);
    leftGroup->addChild(leftCloud, 10);
    rightCloud = contentPicture("g31_cloud.png");
    rightCloud->setScale(0.5f);
    rightCloud->setVisible(false);
    rightGroup->addChild(rightCloud, 10);

    // Without its figures or number strip the scene stops here; the first round ends the play.
    buildFigures(leftFigures, leftGroup, false, true, true);
    // At scale 0.5, half the content width is the cloud's full drawn width. showCloud uses the
    // same x.
    leftCloud->setPosition(-leftCloud->getContentSize().width / 2, 0.f);
    buildFigures(rightFigures, rightGroup, true, true, true);
    if (!missingContent.empty()) return;

    questionSign = contentPicture("g31_question_0.png");
    questionSign->setPosition(boatSize.width / 2, boatSize.height - 82.f);
    boat->addChild(questionSign, 20);
    std::array<engine::LabelAtlas*, 4> equation{};
    if (!countingequation::buildEquation(
            questionSign, kSignLabelOffset.y,
            [this](const std::string& text) { return stripLabel(text, "g31_num_0.png", 80, 120); }, "<", "=",
            equation))
        return;
    // The array follows the equation from left to right: number, plus, number, equals.
    leftCountLabel = equation[0];
    plusLabel = equation[1];
    rightCountLabel = equation[2];
    equalsLabel = equation[3];

    for (int i = 0; i < 4; ++i)
        if (!addAnswerButton(i)) return;

    leftCountingHand = addHand(leftGroup, Vec2(logicSize.width / 2, 320.f));
    rightCountingHand = addHand(rightGroup, Vec2(logicSize.width / 2, 320.f));
}

void G31Layer::openPlay() {
    playVoice(gamePath("audio/g31_voice_story_1.mp3"));
    startNewRound();
}

void G31Layer::beginRound() {
    // The equation starts each round unseen; showNumber brings its parts back one side at a time.
    for (engine::LabelAtlas* label : {leftCountLabel, plusLabel, rightCountLabel, equalsLabel}) label->setOpacity(0);
    resetAnswerButtons({answerButtons.begin(), answerButtons.end()}, 38.f, false);

    std::vector<int> fields;
    if (!drawQuestion(boatgame::kVariantFields, fields)) return;
    // A teaching round that was cut short can leave hands and tips behind, so they are cleared
    // before the new boat arrives.
    for (engine::SkeletonAnimation* counting : {leftCountingHand, rightCountingHand})
        if (counting) counting->setVisible(false);
    boat->removeChildByName("leftTip");
    boat->removeChildByName("rightTip");
    std::string fault;
    if (!g31::questionFromFields(fields, lastQuestionId, question, fault)) {
        endPlayForFault("question " + std::to_string(lastQuestionId) + ": " + fault);
        return;
    }

    sailIn(logicSize.width / 2, true);
    runRoundScript();
}

// Queues the round's steps and then starts them. The queued callbacks hold `this` and copies, not
// the local script or counts, because they run after this method has returned.
void G31Layer::runRoundScript() {
    double left = question.leftCount;
    double right = question.rightCount;
    Script script(*this);
    auto jump = [this] {
        for (int i = 0; i < question.rightCount; ++i) {
            Node* figure = rightFigures[static_cast<std::size_t>(i)];
            // Jumping to its own position makes the figure hop on the spot.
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
        script.wait(countingequation::kCountStagger * count + 2.0);
        script.call([this, side] { showNumber(side); });
    };
    // With 3 and 4 figures and no teaching, the left group sets off at 2 seconds, its number shows
    // at 6.6, the right group sets off at 9.6 and hops at 14.4, its number shows at 15.4, and the
    // panel opens at 21.4.
    script.wait(2.0);
    script.call([this] { walkIn(false); });
    // The last figure's start delay is covered by the first term and its walk by the 4 seconds: 5
    // figures give 5 seconds.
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
    script.call([this] { sumPanel(true); });
    script.run();
}

void G31Layer::showNumber(bool right) {
    engine::Size size = questionSign->getContentSize();
    Vec2 centre(size.width / 2, size.height / 2);
    // Copied now, so the tip is still removed if teaching ends before the number has landed.
    bool teachingRound = teaching;
    countingequation::popEquationNumber(
        right ? rightCountLabel : leftCountLabel, right ? equalsLabel : plusLabel,
        centre + Vec2(right ? 240.f : -240.f, -220.f),
        centre + Vec2(right ? 0.f : -160.f, kSignLabelOffset.y),
        right ? question.rightCount : question.leftCount, 0.55f, [this, right, teachingRound] {
            if (teachingRound) boat->removeChildByName(right ? "rightTip" : "leftTip");
        });
}

void G31Layer::showTip(bool right) {
    // beginRound and showNumber remove the tip by this name, so the names must stay the same in
    // all three.
    addTip(boat, right ? "g31_right_0.png" : "g31_left_0.png", right ? "rightTip" : "leftTip",
           right ? Vec2(980.f, 429.f) : Vec2(490.f, 429.f), 0.5f, 0);
}

void G31Layer::countFigures(bool right) {
    const Figures& figures = right ? rightFigures : leftFigures;
    int count = right ? question.rightCount : question.leftCount;
    countingequation::countWithHand(
        right ? rightCountingHand : leftCountingHand,
        {figures.begin(), figures.begin() + std::clamp(count, 0, static_cast<int>(figures.size()))},
        [count, right](engine::SkeletonAnimation*, int i) { return groupslots::place(count, i, right); });
}

// A single answer decides the round. The boat leaves after a wrong one too; only the feedback, the
// figures' animation and the result differ.
AnswerPanelLayer::Decision G31Layer::answered(Node* button, bool right) {
    answerFeedback(button, right, "g31", question.leftCount + question.rightCount);
    figuresPlay(leftFigures, question.leftCount, right ? "happy2" : "cry1", nullptr);
    figuresPlay(rightFigures, question.rightCount, right ? "happy2" : "cry1", nullptr);
    flyRightAnswer({answerButtons.begin(), answerButtons.end()}, questionSign, Vec2(468.f, 126.f), 1.2f);
    sailAwayThenEnd();
    return right ? Decision::Counted : Decision::NotCounted;
}

void G31Layer::figureTapped(Node* figure) {
    playFeedback(gamePath("audio/touch.mp3"));
    std::string name = figure->getName();
    engine::log("name = %s", name.c_str());
    auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(figure);
    // Only an idle figure plays the click, and it then loops "std1" again.
    if (!skeleton || name != "std1") return;
    skeleton->setAnimation(0, "click0", false);
    skeleton->addAnimation(0, "std1", true);
}

void G31Layer::teachingSkipped() {
    for (engine::SkeletonAnimation* counting : {leftCountingHand, rightCountingHand}) hideHand(counting);
}

void G31Layer::showCloud(bool show) {
    for (engine::Sprite* cloud : {leftCloud, rightCloud}) {
        if (!cloud) continue;
        // A move in the other direction may still be running and would fight the new one.
        cloud->stopAllActions();
        // Keeps each cloud's own x, so it only travels up or down.
        float x = cloud == leftCloud ? -cloud->getContentSize().width / 2 : 0.f;
        cloud->runAction(engine::MoveTo::create(0.5f, Vec2(x, show ? 0.f : 400.f)));
    }
}
