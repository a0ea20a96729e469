/*
 * Builds the boat scene once and then replays it every round through timed actions. buildBoat has
 * to come first, because the groups, figures and answer buttons hang on the boat or are placed
 * from boatSize. In a round, sailIn reads the counts in `question` and puts the figures on their
 * shores, walkIn sends a group to its places, sumPanel offers the total and sailAwayThenEnd closes
 * the round. The figures' node names carry state between these steps: they record the current
 * animation, and the tap handling of a game can read them.
 */
#include "games/arithmetic/AnswerPanel/BoatPanelLayer.h"

#include <cmath>

#include "engine/Actions.h"
#include "engine/LabelAtlas.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "games/arithmetic/AnswerPanel/GroupSlotTable.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Node;
using engine::Sequence;
using engine::Vec2;

BoatPanelLayer::BoatPanelLayer(std::string gameFolder, std::string prefix, int firstPreviousId)
    : AnswerPanelLayer(std::move(gameFolder), "type_1.plist", firstPreviousId), _prefix(std::move(prefix)) {}

void BoatPanelLayer::buildBoat() {
    float lw = logicSize.width;
    float lh = logicSize.height;

    boat = contentPicture(_prefix + "_boat_0.png");
    boat->setPosition(lw / 2 - kBoatOffstage, lh / 2);
    logicLayer->addChild(boat, 5);
    // Kept because the groups and the answer buttons, and pictures a game adds to the boat, are
    // placed from this size.
    boatSize = boat->getContentSize();

    wave = contentPicture(_prefix + "_wave_0.png");
    wave->setPosition(lw / 2, -35.f);
    wave->setScale(0.5f);
    logicLayer->addChild(wave, 5);
    engine::Sprite* secondWave = contentPicture(_prefix + "_wave_0.png");
    // This position is in the first wave's own space, so that wave's scale of 0.5 halves the
    // offset on screen, and the second wave travels along without an action of its own.
    secondWave->setPosition(1.f - designSize.width, wave->getContentSize().height / 2);
    wave->addChild(secondWave, 0);
    // Place is part of the loop because MoveTo goes to an absolute point: without the jump back,
    // the second pass would start at its goal and the waves would stand still.
    wave->runAction(engine::RepeatForever::create(
        Sequence::create(engine::Place::create(Vec2(lw / 2, -35.f)),
                         engine::MoveTo::create(100.f, Vec2(lw / 2 + designSize.width, -35.f)))));

    // The groups are children of the boat, so whoever has walked aboard sails off with it. Shore
    // and slot positions are therefore relative to these nodes, not to the screen.
    leftGroup = Node::create();
    leftGroup->setPosition(boatSize.width / 2, boatSize.height / 2);
    leftGroup->setVisible(false);
    boat->addChild(leftGroup, 10);
    rightGroup = Node::create();
    rightGroup->setPosition(boatSize.width / 2 - 124.f, boatSize.height / 2);
    rightGroup->setVisible(false);
    boat->addChild(rightGroup, 10);
}

void BoatPanelLayer::buildFigures(Figures& figures, Node* group, bool right, bool hidden, bool stopAtMissing) {
    std::string base = numbered(("spine/" + _prefix + "_p%d_ani_npc_").c_str(), pictureSet) + (right ? "1" : "0");
    std::string blank = gamePath("blank.png");
    for (auto& figure : figures) {
        figure = engine::SkeletonAnimation::createWithJsonFile(gamePath(base + ".json"), gamePath(base + ".atlas.txt"));
        if (!figure) {
            noteMissing(gamePath(base + ".json"), "does not load");
            if (stopAtMissing) return;
            continue;
        }
        // A negative x scale mirrors the right-hand figures so that they face the left ones.
        figure->setScale(right ? -0.5f : 0.5f, 0.5f);
        // A name that is no idle animation: it stays until sailIn's delayed callback renames the
        // figure, and G21Layer3::figureTapped starts no animation for it.
        figure->setName("AnimState");
        if (hidden) figure->setVisible(false);
        group->addChild(figure, 5);
        if (engine::ui::Button* tap = engine::ui::Button::create(blank)) {
            engine::Size size = figure->getContentSize();
            // The button inherits the figure's scale, mirroring included. Flipping the sign
            // cancels the mirror: 90 x 0.5 and -90 x -0.5 both shift it 45 to the right in the
            // group.
            tap->setPosition(size.width / 2 + (right ? -90.f : 90.f), size.height / 2 + 90.f);
            tap->setScale(3.f);
            tap->setName(right ? "RIGHT" : "LEFT");
            tap->addTouchEventListener([this](engine::Ref* sender, TouchPhase phase) { clickBtnCallback(sender, phase); });
            figure->addChild(tap, 0);
        }
    }
}

bool BoatPanelLayer::addAnswerButton(int index) {
    engine::ui::Button* button = answerButton(_prefix + "_answer_0.png", index);
    // The four buttons form a shallow arc: x offsets -240, -80, 80 and 240 from the boat's middle,
    // with y at 127, 119, 119 and 127.
    button->setPosition(boatSize.width / 2 - 240.f + 160.f * static_cast<float>(index),
                        115.f + 8.f * std::abs(static_cast<float>(index) - 1.5f));
    boat->addChild(button, 60);
    // Stored before the label is made, so the button takes part in the panel even when this method
    // returns false.
    answerButtons[static_cast<std::size_t>(index)] = button;
    engine::LabelAtlas* label = stripLabel(":", _prefix + "_num_0.png", 80, 120);
    if (!label) return false;
    // sumPanel and G21Layer3::answerTotal find the label by this name.
    label->setName("answerLabel");
    engine::Size size = button->getContentSize();
    label->setPosition(size.width / 2, size.height / 2 - 38.f);
    button->addChild(label, 0);
    return true;
}

// `question` must already hold the new round's counts, since they decide which figures are shown
// and which are hidden.
void BoatPanelLayer::sailIn(float dockX, bool stopHidden) {
    float lw = logicSize.width;
    float lh = logicSize.height;
    boat->setPosition(lw / 2 - kBoatOffstage, lh / 2);
    // Ends any movement left from the round before, which would otherwise pull the boat away from
    // its new course.
    boat->stopAllActions();
    boat->runAction(engine::EaseOut::create(engine::MoveTo::create(2.f, Vec2(dockX, lh / 2)), 5.f));
    // Hiding the groups also hides the figures made visible below; they appear only when walkIn
    // shows their group.
    leftGroup->setVisible(false);
    rightGroup->setVisible(false);

    for (auto [figures, count, shore] : {std::tuple{&leftFigures, question.leftCount, kLeftShore},
                                         std::tuple{&rightFigures, question.rightCount, kRightShore}}) {
        for (int i = 0; i < 12; ++i) {
            engine::SkeletonAnimation* figure = (*figures)[static_cast<std::size_t>(i)];
            // With a count of 5, figures 0 to 4 wait on the shore and 5 to 11 are hidden.
            if (i >= count) {
                if (stopHidden) figure->stopAllActions();
                figure->setVisible(false);
                continue;
            }
            // Drops unfinished walks and pending callbacks of the last round, which could move or
            // rename the figure later.
            figure->stopAllActions();
            // A separate draw for each figure, 37 giving 0.37 s, keeps the idle loops from running
            // in step.
            float wait = static_cast<float>(uniform(1, 100)) / 100.f;
            figure->runAction(Sequence::create(DelayTime::create(wait), CallFunc::create([figure] {
                                                   figure->setAnimation(0, "std1", true);
                                                   figure->setName("std1");
                                               })));
            // walkIn does not set a start position, so the walk begins from this point.
            figure->setPosition(shore);
            figure->setVisible(true);
        }
    }
}

void BoatPanelLayer::walkIn(bool right) {
    Node* group = right ? rightGroup : leftGroup;
    Figures& figures = right ? rightFigures : leftFigures;
    int count = right ? question.rightCount : question.leftCount;
    group->setVisible(true);
    for (int i = 0; i < count; ++i) {
        engine::SkeletonAnimation* figure = figures[static_cast<std::size_t>(i)];
        figure->setAnimation(0, "walk0", true);
        figure->setName("walk0");
        float r = engine::random::floatMinus1To1();
        // The random shift of up to 10 only bends the path: `start` feeds the control point, while
        // the figure leaves from where it stands.
        Vec2 start = (right ? kRightShore : kLeftShore) + Vec2(0.f, 10.f * r);
        Vec2 target = groupslots::place(count, i, right);
        // Lies seven eighths of the way to the target. For a left group of one with r = 0, (-660,
        // 80) and (-350, 12) give (-388.75, 20.5). Using it for both control points makes the
        // figure set off fast and slow down towards its place.
        Vec2 control = start * (1.f / 8.f) + target * (7.f / 8.f);
        figure->runAction(Sequence::create(DelayTime::create(walkDelay(i)),
                                           engine::BezierTo::create(kWalkSeconds, {target, control, control}),
                                           CallFunc::create([figure, right] {
                                               // setAnimation cuts the walk off at once, whereas
                                               // addAnimation queues the idle behind the walk cycle
                                               // still playing.
                                               if (right)
                                                   figure->setAnimation(0, "std1", true);
                                               else
                                                   figure->addAnimation(0, "std1", true);
                                               figure->setName("std1");
                                           })));
    }
}

void BoatPanelLayer::figuresPlay(const Figures& figures, int count, const char* reaction, const char* idle) {
    for (int i = 0; i < count; ++i) {
        engine::SkeletonAnimation* figure = figures[static_cast<std::size_t>(i)];
        figure->setAnimation(0, reaction, false);
        if (idle) {
            figure->addAnimation(0, idle, false);
            // The name changes at once, while the reaction is still playing. Without an idle the
            // old name stays, so a later tap still returns to the former idle.
            figure->setName(idle);
        }
    }
}

void BoatPanelLayer::sumPanel(bool rescaleLabels) {
    std::vector<int> values = question.sumChoices;
    int rightIndex = 0;
    // Three entries mean that this round's total has not been mixed in yet. The result is written
    // back to the question, so a second call in the round shows the same values in the same order;
    // questionFromFields brings the list back to three.
    if (values.size() < 4) {
        rightIndex = uniform(0, 3);
        values = answerpanel::panelValues(values, question.sumCount, rightIndex, randomBelow, lastQuestionId);
        question.sumChoices = values;
    }
    if (rescaleLabels) {
        for (engine::ui::Button* button : answerButtons)
            if (Node* label = button->getChildByName("answerLabel")) label->setScale(1.f);
    }
    fillPanel({answerButtons.begin(), answerButtons.end()}, values, rightIndex);
}

void BoatPanelLayer::sailAwayThenEnd() {
    // Read now, because the callback that uses it runs nine seconds later, when the member may
    // have changed.
    bool teachingRound = teaching;
    float lw = logicSize.width;
    float lh = logicSize.height;
    std::string story = "audio/" + _prefix + "_voice_story_2.mp3";
    // The sequence runs on the layer and not on the boat, so stopping the boat's actions does not
    // cancel the end of the round.
    runAction(Sequence::create(
        DelayTime::create(4.f), CallFunc::create([this, story] { playVoice(gamePath(story)); }), DelayTime::create(5.f),
        CallFunc::create([this, teachingRound, lw, lh] {
            // Takes 2 s of the 3 s that follow, so the boat has been gone for a second when
            // endOfRound runs. The next sailIn sets it back to the left.
            boat->runAction(engine::EaseIn::create(engine::MoveTo::create(2.f, Vec2(lw / 2 + kBoatOffstage, lh / 2)), 5.f));
            if (teachingRound) playVoice("UtilitiesMusic/voice_gai_teach.mp3");
        }),
        DelayTime::create(3.f), CallFunc::create([this] { endOfRound(); })));
}
