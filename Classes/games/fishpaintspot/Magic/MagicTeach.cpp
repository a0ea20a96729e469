// The spot-the-difference game's teaching round (its voices, its close, the skip) and the hint hand.
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/fishpaintspot/Magic/MagicLayer.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;
using engine::Vec2;

namespace {
// Must equal the constant of the same name in MagicLayer.cpp, where targetClicked sets this tag on
// found areas.
constexpr int kFoundTag = 9999;
constexpr float kTeachingIdle = 5.f;
constexpr float kScoredIdle = 15.f;
}  // namespace

// Walks the targets from last to first without stopping, so the last position written wins: with 0
// found and 1 and 2 open, it sets 2 and then 1. If all are found the hand stays where it was.
void MagicLayer::placeHand() {
    if (!hand || !panel) return;
    // The hand points at the unfound difference of the lowest index, in the panel's own space.
    for (auto it = leftTargets.rbegin(); it != leftTargets.rend(); ++it) {
        engine::ui::Button* target = *it;
        if (!target || target->getTag() == kFoundTag || !target->getParent()) continue;
        // A target's position is in its picture's space, while the hand is a child of the panel;
        // going through world space joins the two.
        const Vec2 onPanel = panel->convertToNodeSpace(target->getParent()->convertToWorldSpace(target->getPosition()));
        // The shift is in panel units, and the panel is shown at half size, so it comes to 50
        // right and 85 down in contentLayer.
        hand->setPosition(onPanel + Vec2(100.f, -170.f));
    }
}

// Puts up an invisible hand that shows itself after an idle wait. The wait runs on the hand, so
// removing the hand cancels it. Callers remove an old hand first, since the pointer is overwritten
// here.
void MagicLayer::addHand() {
    hand = engine::SkeletonAnimation::createWithJsonFile("UtilitiesSpine/teaching_hand.json",
                                                         "UtilitiesSpine/teaching_hand.atlas.txt", 1.f);
    if (!hand || !panel) {
        hand = nullptr;
        return;
    }
    hand->setName("hintHand");
    placeHand();
    hand->setAnimation(2, "appear", false);
    hand->setOpacity(0);
    // Order 55 keeps the hand above the pictures and the midline, which use 0 to 5.
    panel->addChild(hand, 55);
    if (scoredMode) {
        hand->runAction(Sequence::create(DelayTime::create(kScoredIdle), CallFunc::create([this] { handClick(); })));
        return;
    }
    // The spoken help is skipped if something was found during the wait. Its voices run on the
    // layer, so the skip's stopAllActions ends them.
    hand->runAction(Sequence::create(DelayTime::create(kTeachingIdle), CallFunc::create([this] {
                                         handClick();
                                         if (anyFound != 0) return;
                                         auto say = [this](const char* file) {
                                             return CallFunc::create([this, file] { playVoice(voice(file)); });
                                         };
                                         if (gameType == 1)
                                             runAction(Sequence::create(say("g05_voice_teach2_1_1.mp3"),
                                                                        DelayTime::create(5.f),
                                                                        say("g05_voice_teach2_1_2.mp3"),
                                                                        DelayTime::create(5.f),
                                                                        say("g05_voice_teach2_1_3.mp3")));
                                         else
                                             runAction(Sequence::create(say(gameType == 2 ? "g05_voice_teach1_1.mp3"
                                                                                          : "g05_voice_teach3_1.mp3")));
                                     })));
}

// Shows the hand, then books itself again: every 5 s in teaching, every 15 s in scored rounds. It
// places the hand anew because the target may have been found since. In scored rounds the voice
// plays only until the first find.
void MagicLayer::handClick() {
    if (!hand) return;
    placeHand();
    hand->setOpacity(255);
    hand->addAnimation(2, "click", false, 0.f);
    hand->addAnimation(2, "click", false, 0.f);
    if (!scoredMode) {
        hand->runAction(Sequence::create(DelayTime::create(kTeachingIdle), CallFunc::create([this] { handClick(); })));
        return;
    }
    if (anyFound == 0 && roundOver == 0) playVoice(voice("g05_voice_teach1_3.mp3"));
    hand->runAction(Sequence::create(DelayTime::create(kScoredIdle), CallFunc::create([this] { handClick(); })));
}

void MagicLayer::playFirstFindVoice() {
    if (gameType == 1) {
        playVoice(voice("g05_voice_teach2_3.mp3"));
    } else if (gameType == 2) {
        playVoice(voice("g05_voice_teach1_2.mp3"));
    } else {
        playVoice(voice("g05_voice_teach3_2_1.mp3"));
        runAction(Sequence::create(DelayTime::create(5.f), CallFunc::create([this] {
                                       playVoice(voice("g05_voice_teach3_2_2.mp3"));
                                   })));
    }
}

// The next round comes after 3 + 2.5 = 5.5 s. The skip button still works in that time and cancels
// this sequence, so the step is taken once.
void MagicLayer::closeTeachingRound() {
    playVoice(Global::getInstance()->getCurMonthStr() + "/Magic/audio/g05_voice_time_1.mp3");
    runAction(Sequence::create(DelayTime::create(3.f),
                               CallFunc::create([] { playVoice("UtilitiesMusic/voice_gai_teach.mp3"); }),
                               DelayTime::create(2.5f), CallFunc::create([this] { stepToNextStage(); })));
}

void MagicLayer::skipTeachBtnClick(engine::Ref*, int type) {
    if (type != 0) {
        engine::log(type == 1 ? "Touch Moved" : type == 2 ? "Touch Ended" : "Touch Canceled");
        return;
    }
    engine::log("blankButtonClick Touch Down");
    // A second touch before the step runs must not build the next round twice.
    if (skipPending || scoredMode) return;
    skipPending = true;
    stopMusic();
    // Drops a pending introduction or closing sequence, which would otherwise start or replace a
    // round later. It must precede the runAction below, or it would cancel that too.
    stopAllActions();
    // stepToNextStage removes the skip button, so it runs a frame later, outside the button's own
    // touch callback.
    runAction(Sequence::create(DelayTime::create(1.f / 60.f), CallFunc::create([this] {
                                   skipPending = false;
                                   stepToNextStage();
                               })));
}

// Clears faulted first, because runIntroduction would return at once with it set and endOnFault
// would ignore a new fault.
void MagicLayer::leaveTeachingForFault() {
    // The fault stopped the teaching round; the first scored round plays as after a skip.
    faulted = false;
    roundOver = 0;
    skipPending = false;
    stopMusic();
    stopAllActions();
    // A fault in the teaching file comes before the interface is built, so it is made here. The
    // skip button that creatUI adds is taken away again by stepToNextStage.
    if (!panel) creatUI();
    stepToNextStage();
}
