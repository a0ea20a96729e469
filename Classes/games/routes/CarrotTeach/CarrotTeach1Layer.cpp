/*
 * Plays timed voice steps, then loops a hand along row 1 until the child draws, and answers two
 * particular tiles with further hints. creatNextUI starts the timeline once the base class has
 * built the floor; each drawing step comes back through teachStageTwo, which first stops the
 * running demonstration. Drawing is locked with setUnable while a script plays and unlocked with
 * setAble at the end of a hint or of a hand pass.
 */
#include "games/routes/CarrotTeach/CarrotTeach1Layer.h"

#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"

using engine::DelayTime;
using engine::MoveTo;
using engine::ScaleTo;
using engine::Sequence;
using engine::Vec2;

CarrotTeach1Layer::CarrotTeach1Layer() : CarrotTeachLayer("teach1List.plist", 1, "audio/g01_voice_story_1.mp3") {
    // Longer than any hand pass used here: at most 2 seconds of movement plus 0.5 until passEnd.
    repeatDelay = 5.f;
}

void CarrotTeach1Layer::pulse(std::size_t carrot) {
    // The level may hold fewer carrots than the script points at: that pulse is left out.
    if (carrot >= getCarrots().size()) {
        engine::log("CarrotTeach: no carrot %zu to point at", carrot + 1);
        return;
    }
    // Takes 4 x 0.5 = 2 seconds, within the 2.8 seconds before the next step, and leaves the
    // carrot at scale 0.7.
    getCarrots()[carrot]->runAction(Sequence::create(ScaleTo::create(0.5f, 2.5f), ScaleTo::create(0.5f, 1.f),
                                                     ScaleTo::create(0.5f, 2.5f), ScaleTo::create(0.5f, 0.7f)));
}

void CarrotTeach1Layer::creatNextUI() {
    // Comes first: it places the carrots that pulse addresses and sets the start cell that
    // rabbitMark and handPoint measure from.
    locateTarget();
    Vec2 r = rabbitMark();
    makeWrongSprite(Vec2(r.x + 4 * tileSize().width + 120.f, r.y - 80.f), 1.f, 100);
    // The hand starts 8 + 2.8 + 2.8 + 5 = 18.6 seconds in; its first passEnd, 2.5 seconds later,
    // unlocks drawing.
    runAction(Sequence::create(
        call([this] { setUnable(); }), DelayTime::create(8.f), call([this] {
            playVoice(path("audio/g01_voice_teach1_2.mp3"));
            pulse(0);
        }),
        DelayTime::create(2.8f), call([this] {
            playVoice(path("audio/g01_voice_teach1_3.mp3"));
            pulse(7);
        }),
        DelayTime::create(2.8f),
        call([this] { voicePair("audio/g01_voice_teach1_4_1.mp3", "audio/g01_voice_teach1_4_2.mp3", 5.f); }),
        DelayTime::create(5.f), call([this] {
            addHand();
            handMove(1, 2, handPoint(1, 1, 0, 80), handPoint(4, 1, 0, 80));
            engine::log("ssr %d  %d", routeEndRow(), routeEndCol());
        })));
}

void CarrotTeach1Layer::showDiagonal() {
    if (!teachHand) return;
    teachHand->setPosition(handPoint(4, 1, 20, 60));
    teachHand->setOpacity(255);
    teachHand->runAction(MoveTo::create(1.f, handPoint(5, 2, 20, 60)));
}

void CarrotTeach1Layer::teachStageTwo(int tile) {
    // Must precede the queuing of a hint, because it stops this layer's actions; it also clears
    // the loop flag, which handMove needs set again.
    stopDemonstration();
    auto wrong = [this](uint8_t opacity) {
        if (wrongSprite) wrongSprite->setOpacity(opacity);
    };
    if (tile == 13) {
        setUnable();
        // The diagonal is shown at 1 and 2.7 seconds, each time followed by the cross; at 4.7 the
        // hand begins looping down to row 2, and at 5.7 drawing opens.
        runAction(Sequence::create(
            DelayTime::create(1.f), call([this] { showDiagonal(); }), DelayTime::create(1.2f), call([this, wrong] {
                if (teachHand) teachHand->setOpacity(0);
                wrong(255);
                playVoice(path("audio/g01_voice_teach1_5.mp3"));
            }),
            DelayTime::create(0.5f), call([this, wrong] {
                wrong(0);
                showDiagonal();
            }),
            DelayTime::create(1.f), call([wrong] { wrong(255); }), DelayTime::create(1.f), call([this, wrong] {
                playVoice(path("audio/g01_voice_teach1_6.mp3"));
                wrong(0);
                if (teachHand) {
                    teachHand->setOpacity(0);
                    teachHand->setPosition(handPoint(4, 1, 20, 60));
                    teachHand->setOpacity(255);
                }
                handLoopEnabled = true;
                handMove(2, 1, handPoint(4, 1, 20, 60), handPoint(4, 2, 20, 60));
                runAction(Sequence::create(DelayTime::create(0.5f), call([this] {
                                               engine::log("ssr %d  %d", routeEndRow(), routeEndCol());
                                           })));
            }),
            DelayTime::create(1.f), call([this] { setAble(); })));
    } else if (tile == 22) {
        // Repeated here because stopDemonstration returns early when there is no hand.
        stopAllActions();
        handLoopEnabled = false;
        setUnable();
        runAction(Sequence::create(DelayTime::create(1.f), call([this] {
                                       if (teachHand) {
                                           teachHand->setPosition(handPoint(4, 2, 20, 60));
                                           teachHand->setOpacity(255);
                                       }
                                       handLoopEnabled = true;
                                       handMove(3, 1, handPoint(4, 2, 20, 60), handPoint(7, 2, 20, 60));
                                   }),
                                   DelayTime::create(2.f), call([this] { setAble(); })));
    }
}
