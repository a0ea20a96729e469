// The fishing game's scripted tutorial: one right fish shown, highlighted and caught.
#include <cmath>
#include <functional>

#include "Utilities/AudioGlobal.h"
#include "Utilities/Utilities.h"
#include "engine/Actions.h"
#include "engine/Layer.h"
#include "engine/Scale9Sprite.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/fishpaintspot/GoFishing/GoFishingLayer.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::MoveTo;
using engine::Sequence;
using engine::Vec2;

namespace {
// The tutorial's nodes are not kept as fields: nextStudy and studyUpdateLine find them again by
// these tags. Fisher and basket are children of the boat, the others of studyLayer, so a lookup
// has to start from the right parent.
constexpr int kBoatTag = 10;
constexpr int kFisherTag = 20;
constexpr int kLineTag = 21;
constexpr int kHookTag = 22;
constexpr int kBasketTag = 23;
constexpr int kShape1Tag = 24;
constexpr int kShape2Tag = 25;
constexpr int kFish1Tag = 26;
constexpr int kFish2Tag = 27;
// Lies beyond the steps 1 to 4 that studyStep counts through, so an ended tutorial cannot be
// mistaken for a running one.
constexpr int kEnded = 99;
constexpr const char* kStudyLineKey = "studyUpdateLine";
// The tutorial's fish shows at half size: 48 px make 24 units, what a finger can take.
const engine::Size kLeastStudyFish(48.f, 48.f);
}  // namespace

// Builds the scene with the line and hook hidden, then starts one timed chain on the boat: it
// arrives at 2 s, the question shows at 10 s and the fish enter at 16.5 s. From there nextStudy
// carries the tutorial on, and every way out goes through skipStudyCallBcak.
void GoFishingLayer::studyInit() {
    const float W = logicSize.width, H = logicSize.height;
    studyStep = 0;
    passOverTeachingOnFault([this] { skipStudyCallBcak(); });
    studyLayer = engine::Layer::create();
    studyLayer->setName("studyLayer");
    studyLayer->setPosition(logicOffset.width / 2, logicOffset.height / 2);
    addChild(studyLayer, 100);

    // The button is a child of this layer, not of studyLayer, so it is placed in visibleSize
    // coordinates and is still there after studyLayer is removed.
    skipButton = createSkipButton();
    if (skipButton) {
        skipButton->setPosition(0.95f * visibleSize.width, visibleSize.height - 130.f);
        skipButton->addClickEventListener([this](engine::Ref*) { skipStudyCallBcak(); });
        addChild(skipButton, 100);
    }

    engine::Node* boat = engine::Node::create();
    boat->setPosition(1.3f * W, 0.7f * H);
    studyLayer->addChild(boat, 2, kBoatTag);
    // The variable declared here hides the method of the same name already in its own initializer,
    // hence the explicit this->.
    if (auto* picture = engine::Sprite::create(this->picture("g36_p%d_image_boat.png"))) {
        picture->setScale(0.5f);
        boat->addChild(picture);
    }
    // Stays 0 when the fisher's picture is missing; the rod tip then falls straight above the
    // boat's centre.
    float fisherW = 0.f;
    if (auto* fisher = engine::Sprite::create(picture("g36_p%d_image_npc.png"))) {
        fisher->setScale(0.5f);
        const engine::Size s = fisher->getContentSize() * 0.5f;
        fisherW = s.width;
        fisher->setPosition(-0.5f * s.width, 0.25f * s.height);
        fisher->setVisible(false);
        boat->addChild(fisher, 0, kFisherTag);
    }
    if (auto* basket = engine::Sprite::create(picture("g36_p%d_image_basket_0.png"))) {
        basket->setScale(0.5f);
        const engine::Size s = basket->getContentSize() * 0.5f;
        basket->setPosition(0.5f * s.width, -0.5f * s.height);
        boat->addChild(basket, 0, kBasketTag);
    }
    // Worked out from the boat's resting place at 0.8 W, not from where it stands now, because
    // line and hook belong to studyLayer and do not sail in with it. With W = 1000 and a fisher
    // 100 wide, the tip is at x = 700.
    const Vec2 tip(0.8f * W - fisherW, 0.815f * H);
    if (auto* line = engine::Scale9Sprite::create(picture("g36_p%d_line.png"))) {
        line->setPosition(tip);
        // Anchored at its left end, the line stays fixed to the rod while studyUpdateLine changes
        // only its width and rotation.
        line->setAnchorPoint(Vec2(0.f, 0.5f));
        line->setScaleY(0.5f);
        line->setVisible(false);
        studyLayer->addChild(line, 4, kLineTag);
    }
    // Step 2 cannot run without the hook, so it is asked for through needPicture; a missing line
    // is merely not drawn.
    if (auto* hookPicture = needPicture(picture("g36_p%d_image_stosh.png"))) {
        hookPicture->setScale(0.5f);
        hookPicture->setPosition(tip);
        hookPicture->setVisible(false);
        studyLayer->addChild(hookPicture, 4, kHookTag);
    }

    auto showQuestion = CallFunc::create([this, W, H] {
        auto add = [this](const std::string& path, const Vec2& at, int z, int tag) -> engine::Sprite* {
            engine::Sprite* s = engine::Sprite::create(path);
            if (!s) return nullptr;
            s->setScale(0.5f);
            s->setPosition(at);
            studyLayer->addChild(s, z, tag);
            return s;
        };
        const Vec2 bubbleAt(0.29f * W, 0.75f * H), questionAt(0.25f * W, 0.75f * H);
        add(picture("g36_p%d_image_bubble.png"), bubbleAt, 5, -1);
        engine::Sprite* question = add(gamePath("g36_p1_image_question_word.png"), questionAt, 6, -1);
        // Width as shown at half scale. The second shape stands 0.24 of it to the right of the
        // first: a 400 px word picture gives 200, so 48 units. Without the word picture both
        // shapes share one x.
        const float qw = question ? question->getContentSize().width * 0.5f : 0.f;
        add(gamePath(getPuzName(1)), questionAt, 7, kShape1Tag);
        add(gamePath(getPuzName(5)), Vec2(questionAt.x + 0.24f * qw, bubbleAt.y), 7, kShape2Tag);
        voice("g36_voice_tech_1.mp3");
    });
    auto fishIn = CallFunc::create([this, W, H] {
        // The fish the tutorial waits for a tap on: without it the tutorial is passed over.
        if (auto* fish1 = needPicture(gamePath("studyFish1.png"), kLeastStudyFish)) {
            fish1->setScale(0.5f);
            // The negative x scale mirrors the fish, which comes in from the left; later scale
            // changes have to keep the sign.
            fish1->setScaleX(-0.5f);
            fish1->setPosition(-0.3f * W, 0.4f * H);
            fish1->setName("studyFish");
            studyLayer->addChild(fish1, 5, kFish1Tag);
            fish1->runAction(MoveTo::create(1.5f, Vec2(0.3f * W, 0.4f * H)));
        }
        engine::Sprite* fish2 = engine::Sprite::create(gamePath("studyFish2.png"));
        // The second fish is optional, but its arrival is what starts step 1, so without it the
        // step has to be started here.
        if (!fish2) {
            nextStudy();
            return;
        }
        fish2->setScale(0.5f);
        fish2->setPosition(1.3f * W, 0.25f * H);
        studyLayer->addChild(fish2, 5, kFish2Tag);
        // Both fish swim for 1.5 s, so the end of this move stands for the arrival of both.
        fish2->runAction(Sequence::create(MoveTo::create(1.5f, Vec2(0.7f * W, 0.25f * H)),
                                          CallFunc::create([this] { nextStudy(); })));
    });
    boat->runAction(Sequence::create(MoveTo::create(2.f, Vec2(0.8f * W, 0.7f * H)), CallFunc::create([this] {
                                         voice("g36_voice_0.mp3");
                                         // Runs on studyLayer beside the boat's own chain, so this
                                         // voice comes at 7 s without delaying the question at 10
                                         // s.
                                         studyLayer->runAction(Sequence::create(
                                             DelayTime::create(5.f),
                                             CallFunc::create([this] { voice("g36_voice_tech_0.mp3"); })));
                                     }),
                                     DelayTime::create(8.f), showQuestion, DelayTime::create(6.5f), fishIn));
}

// Counts studyStep up by one and plays that step. Step 1 ends by opening the touch input and waits
// there; steps 2 and 3 call this again when their last movement ends, and step 4 closes the
// tutorial.
void GoFishingLayer::nextStudy() {
    // A callback that arrives after the end must not count on from kEnded or touch the removed
    // layer.
    if (!studyLayer || studyStep == kEnded) return;
    ++studyStep;
    const float W = logicSize.width;
    // Any of these lookups may give null when a picture did not load, so the steps test each node
    // before using it.
    auto* fish1 = dynamic_cast<engine::Sprite*>(studyLayer->getChildByTag(kFish1Tag));
    engine::Node* fish2 = studyLayer->getChildByTag(kFish2Tag);
    engine::Node* boat = studyLayer->getChildByTag(kBoatTag);
    auto* line = dynamic_cast<engine::Scale9Sprite*>(studyLayer->getChildByTag(kLineTag));
    engine::Node* hookNode = studyLayer->getChildByTag(kHookTag);
    // Only the texture changes; position, mirroring and running actions of the fish stay as they
    // are.
    auto look = [this, fish1](const char* file) {
        if (fish1) fish1->setTexture(gamePath(file));
    };
    auto scaleFish2 = [fish2](float s) {
        if (fish2) fish2->setScale(s);
    };
    switch (studyStep) {
        case 1: {
            look("studyFish3.png");
            voice("g36_voice_tech_2.mp3");
            auto step = [](std::function<void()> f) { return CallFunc::create(std::move(f)); };
            // The lesson's cues fall at 4.5, 9, 14.5, 19 and 25.5 s. The chain runs on studyLayer,
            // so skipStudyCallBcak stops it together with the layer, and the captured fish
            // pointers are not used after their parent is gone.
            studyLayer->runAction(Sequence::create(
                DelayTime::create(4.5f), step([this, look, scaleFish2] {
                    look("studyFish1.png");
                    scaleFish2(0.7f);
                    voice("g36_voice_tech_3.mp3");
                }),
                DelayTime::create(4.5f), step([this, look, scaleFish2] {
                    look("studyFish4.png");
                    scaleFish2(0.5f);
                    voice("g36_voice_tech_4.mp3");
                }),
                DelayTime::create(5.5f), step([this, look, scaleFish2] {
                    look("studyFish1.png");
                    scaleFish2(0.7f);
                    voice("g36_voice_tech_5.mp3");
                }),
                DelayTime::create(4.5f), step([this, fish1, scaleFish2] {
                    if (fish1) {
                        // Both axes are set separately because a plain setScale(0.7) would undo
                        // the mirroring.
                        fish1->setScaleX(-0.7f);
                        fish1->setScaleY(0.7f);
                    }
                    scaleFish2(0.5f);
                    voice("g36_voice_tech_6.mp3");
                }),
                DelayTime::create(6.5f), step([this, fish1] {
                    if (fish1) {
                        if (auto* hand = engine::SkeletonAnimation::createWithJsonFile(
                                "UtilitiesSpine/teaching_hand.json", "UtilitiesSpine/teaching_hand.atlas.txt", 1.f)) {
                            hand->setScale(0.5f);
                            hand->setSkin("default");
                            hand->setAnimation(0, "click", true);
                            // The x scale is -0.7 by now; without std::abs the hand would land at
                            // a negative x. A 200 x 100 fish gives 140 x 70, so the hand sits at
                            // (112, 21) in the fish's own coordinates.
                            const engine::Size s(fish1->getContentSize().width * std::abs(fish1->getScaleX()),
                                                 fish1->getContentSize().height * fish1->getScaleY());
                            hand->setPosition(0.8f * s.width, 0.3f * s.height);
                            hand->setName("teachingHand");
                            fish1->addChild(hand);
                        }
                    }
                    // Opened only after the last instruction, so taps made during the explanation
                    // do not reach this listener.
                    setTouchState(true);
                })));
            break;
        }
        case 2: {
            // Closed first, so a second tap cannot move on to step 3 while the hook is still under
            // way.
            setTouchState(false);
            if (!hookNode || !fish1) break;
            if (line) {
                // Turned towards the fish as the game's own cast turns its line.
                line->setVisible(true);
                line->setRotation(180.f - getAngleForTwoDot(fish1->getPosition(), line->getPosition()));
            }
            hookNode->setVisible(true);
            // Scheduled on this layer rather than on studyLayer, so stopping studyLayer's actions
            // does not end it: it is unscheduled when the hook is back, or by studyUpdateLine
            // itself once the layer is gone.
            schedule([this](float dt) { studyUpdateLine(dt); }, 1.f / 60.f, kStudyLineKey);
            // The hook takes 2 s out, hangs for 3 s and takes 1.5 s back, so step 3 follows 6.5 s
            // after the cast.
            hookNode->runAction(Sequence::create(
                MoveTo::create(2.f, fish1->getPosition()), CallFunc::create([this, fish1, hookNode] {
                    voice("g36_voice_tech_7.mp3");
                    // The swimming fish is hidden, along with the hand on it, and a new sprite on
                    // the hook takes its place, so the catch travels with the hook without being
                    // moved itself.
                    fish1->setVisible(false);
                    if (auto* hung = engine::Sprite::create(gamePath("studyFish1.png"))) {
                        // As a child of the hook it also takes the hook's 0.5 scale, so it shows
                        // mirrored at half size.
                        hung->setScaleX(-1.f);
                        const engine::Size s = hookNode->getContentSize() * hookNode->getScale();
                        hung->setPosition(s.width / 2, s.height / 2);
                        hookNode->addChild(hung);
                    }
                }),
                DelayTime::create(3.f), CallFunc::create([this, boat, hookNode] {
                    // The same width studyInit used for the rod tip, worked out again from the
                    // node because that local value is not kept.
                    const float fisherW = [boat] {
                        engine::Node* fisher = boat ? boat->getChildByTag(kFisherTag) : nullptr;
                        return fisher ? fisher->getContentSize().width * fisher->getScaleX() : 0.f;
                    }();
                    const Vec2 tip = boat ? Vec2(boat->getPositionX() - fisherW, boat->getPositionY()) : Vec2();
                    hookNode->runAction(Sequence::create(MoveTo::create(1.5f, tip), CallFunc::create([this] {
                                                             // Stopped before step 3, which hides both line and
                                                             // hook.
                                                             unschedule(kStudyLineKey);
                                                             nextStudy();
                                                         })));
                })));
            break;
        }
        case 3: {
            if (line) line->setVisible(false);
            if (hookNode) hookNode->setVisible(false);
            if (boat)
                if (auto* basket = dynamic_cast<engine::Sprite*>(boat->getChildByTag(kBasketTag))) {
                    basket->setTexture(picture("g36_p%d_image_basket_1.png"));
                    basket->setScale(0.5f);
                }
            // After 3 s the second fish leaves in 1.5 s and the boat in 2 s. The boat is the
            // slower one, so its arrival leads to step 4; without a boat that step starts at once.
            studyLayer->runAction(Sequence::create(DelayTime::create(3.f), CallFunc::create([this, fish2, boat, W] {
                                                       if (fish2)
                                                           fish2->runAction(MoveTo::create(
                                                               1.5f, Vec2(-0.3f * W, fish2->getPositionY())));
                                                       if (!boat) {
                                                           nextStudy();
                                                           return;
                                                       }
                                                       boat->runAction(Sequence::create(
                                                           MoveTo::create(2.f, Vec2(1.3f * W, boat->getPositionY())),
                                                           CallFunc::create([this] { nextStudy(); })));
                                                   })));
            break;
        }
        case 4:
            playVoice("UtilitiesMusic/voice_gai_teach.mp3");
            // Runs on this layer, so a skip during these 2 s does not cancel it; the late call
            // then finds kEnded and returns.
            runAction(Sequence::create(DelayTime::create(2.f), CallFunc::create([this] { skipStudyCallBcak(); })));
            break;
        default:
            break;
    }
}

void GoFishingLayer::skipStudyCallBcak() {
    // The last step's delay and the skip button can both end the tutorial: round 1 starts once.
    if (studyStep == kEnded) return;
    teachingRoundOver();
    isTeach = false;
    // Set before the layer is taken down, so nextStudy and a second call of this method already
    // see the tutorial as ended.
    studyStep = kEnded;
    if (studyLayer) {
        studyLayer->stopAllActions();
        studyLayer->setVisible(false);
        studyLayer->removeFromParent();
        // The null pointer is what tells studyUpdateLine to unschedule itself.
        studyLayer = nullptr;
    }
    // This can run inside the button's own click callback; hiding it leaves the button and its
    // listener alive.
    if (skipButton) skipButton->setVisible(false);
    // Cuts off a tutorial voice still playing, which would otherwise run on into round 1.
    AudioGlobal::getInstance()->stopAllEffects();
    loadStageInfoForList();
}

void GoFishingLayer::studyUpdateLine(float) {
    if (!studyLayer) {
        unschedule(kStudyLineKey);
        return;
    }
    engine::Node* line = studyLayer->getChildByTag(kLineTag);
    engine::Node* hookNode = studyLayer->getChildByTag(kHookTag);
    if (!line || !hookNode) return;
    // The line is as long as the gap between rod and hook: from (700, 480) to (300, 180) that is
    // 500. Its x scale is untouched, so content width equals layer units; the height is kept.
    line->setContentSize(
        engine::Size(line->getPosition().distance(hookNode->getPosition()), line->getContentSize().height));
    // The hook comes back to the boat a little below where it left the rod: the line keeps to it.
    if (line->getPosition().distance(hookNode->getPosition()) > 1.f)
        line->setRotation(180.f - getAngleForTwoDot(hookNode->getPosition(), line->getPosition()));
}
