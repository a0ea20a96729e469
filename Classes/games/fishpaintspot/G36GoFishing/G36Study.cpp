// The shape-fishing game's scripted tutorial: two fish highlighted in turn, a tap on the right one.
#include "Utilities/AudioGlobal.h"
#include "engine/Actions.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/fishpaintspot/G36GoFishing/G36Layer.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;
using engine::Vec2;

namespace {
constexpr int kFish1Tag = 10;
constexpr int kCaughtTag = 11;
constexpr int kFish2Tag = 12;
constexpr int kHandTag = 15;
constexpr int kEnded = 99;
// The tutorial's fish shows at half size: 48 px make 24 units, what a finger can take.
const engine::Size kLeastStudyFish(48.f, 48.f);

/// One highlight step: a voice, then each fish's picture (empty: unchanged) and scale.
struct TeachStep {
    const char* voice;
    const char* fish1;
    float fish1Scale;
    const char* fish2;
    float fish2Scale;
};
// Steps 1 to 4 read entries 0 to 3. An entry enlarges one fish to 0.8 and puts the other back to
// 0.5, except that the first leaves fish 2 as it stands. Each has to undo the look of the one
// before it, since nextStudy resets nothing between these steps.
constexpr TeachStep kTeachSteps[] = {
    {"g42_voice_teach_1.mp3", "study_fishi_1_1.png", 0.8f, "", 0.f},
    {"g42_voice_teach_2.mp3", "study_fishi_1_0.png", 0.5f, "study_fishi_2_1.png", 0.8f},
    {"g42_voice_teach_3.mp3", "study_fishi_1_2.png", 0.8f, "study_fishi_2_0.png", 0.5f},
    {"g42_voice_teach_4.mp3", "study_fishi_1_0.png", 0.5f, "study_fishi_2_0.png", 0.8f},
};
}  // namespace

// Builds the scene, then starts the script by itself: the story voice plays and nextStudy follows
// 3 seconds later. With studyStep starting at 0 and 4 seconds for each of the four highlight
// steps, the tap is asked for 3 + 4 * 4 = 19 seconds after this method ran.
void G36Layer::initStudyLayer() {
    engine::log("G36 initStudyLayer");
    passOverTeachingOnFault([this] { skipStudyCallBack(); });
    const float W = logicSize.width, H = logicSize.height;
    studyLayer = engine::Layer::create();
    studyLayer->setName("studyLayer");
    studyLayer->setPosition(logicOffset.width / 2, logicOffset.height / 2);
    addChild(studyLayer, 3);

    skipButton = createSkipButton();
    if (skipButton) {
        skipButton->setPosition(0.95f * visibleSize.width, visibleSize.height - 130.f);
        skipButton->addClickEventListener([this](engine::Ref*) { skipStudyCallBack(); });
        // The button hangs on this layer, not on studyLayer, so skipStudyCallBack has to remove it
        // separately.
        addChild(skipButton, 100);
    }
    studyNpc = engine::SkeletonAnimation::createWithJsonFile(gamePath("spine/g44_ani_npc.json"),
                                                             gamePath("spine/g44_ani_npc.atlas.txt"), 1.f);
    if (studyNpc) {
        studyNpc->setSkin("default");
        studyNpc->setScaleX(-0.35f);
        studyNpc->setScaleY(0.35f);
        studyNpc->setPosition(0.7f * W, 0.55f * H);
        studyNpc->setAnimation(0, "std", true);
        studyLayer->addChild(studyNpc, 1);
    }
    buildBubble(studyLayer, 0.7f * H, gamePath("study_tips_0.png"), gamePath("study_tips_1.png"));
    // The fish the tutorial waits for a tap on: without it the tutorial is passed over.
    if (auto* fish1 = needPicture(gamePath("study_fishi_1_0.png"), kLeastStudyFish)) {
        fish1->setScale(0.5f);
        fish1->setName("studyFish");
        fish1->setPosition(0.3057f * W, 0.35f * H);
        studyLayer->addChild(fish1, 3, kFish1Tag);
        if (auto* caught = engine::SkeletonAnimation::createWithJsonFile(
                gamePath("spine/g36_ani_correct.json"), gamePath("spine/g36_ani_correct.atlas.txt"), 1.f)) {
            caught->setScale(0.5f);
            caught->setVisible(false);
            // The animation waits hidden on the fish, a tenth of the picture's unscaled height
            // lower: a picture 200 px high puts it 20 units below fish1.
            caught->setPosition(fish1->getPositionX(),
                                fish1->getPositionY() - 0.2f * fish1->getContentSize().height * 0.5f);
            studyLayer->addChild(caught, 4, kCaughtTag);
        }
    }
    if (auto* fish2 = engine::Sprite::create(gamePath("study_fishi_2_0.png"))) {
        fish2->setScale(0.5f);
        fish2->setPosition(0.7139f * W, 0.35f * H);
        studyLayer->addChild(fish2, 0, kFish2Tag);
    }
    playVoice(gamePath("music/g36_voice_story_1.mp3"));
    // The delay runs on studyLayer and not on this layer, so stopAllActions in skipStudyCallBack
    // cancels a step that is still waiting.
    studyLayer->runAction(Sequence::create(DelayTime::create(3.f), CallFunc::create([this] { nextStudy(); })));
}

// Advances the script by one step. Steps 1 to 4 queue their own successor; step 5 does not, so
// step 6 comes only when something outside this chain calls nextStudy again. A call past step 6
// still raises studyStep but matches no branch.
void G36Layer::nextStudy() {
    engine::log("G36 nextStudy");
    if (studyStep == kEnded || !studyLayer) return;
    ++studyStep;
    auto* fish1 = dynamic_cast<engine::Sprite*>(studyLayer->getChildByTag(kFish1Tag));
    auto* fish2 = dynamic_cast<engine::Sprite*>(studyLayer->getChildByTag(kFish2Tag));
    auto after4s = [this] {
        studyLayer->runAction(Sequence::create(DelayTime::create(4.f), CallFunc::create([this] { nextStudy(); })));
    };
    if (studyStep >= 1 && studyStep <= 4) {
        const TeachStep& step = kTeachSteps[studyStep - 1];
        playVoice(gamePath(step.voice));
        auto look = [this](engine::Sprite* fish, const char* file, float scale) {
            // An empty name leaves the scale alone too; otherwise the 0 in the first entry would
            // shrink fish 2 to nothing.
            if (!fish || !*file) return;
            fish->setTexture(gamePath(file));
            fish->setScale(scale);
        };
        look(fish1, step.fish1, step.fish1Scale);
        look(fish2, step.fish2, step.fish2Scale);
        after4s();
    } else if (studyStep == 5) {
        // Step 4 left fish 2 enlarged, so it is put back before the hand points at fish 1.
        if (fish2) fish2->setScale(0.5f);
        if (fish1)
            if (auto* hand = engine::SkeletonAnimation::createWithJsonFile(
                    "UtilitiesSpine/teaching_hand.json", "UtilitiesSpine/teaching_hand.atlas.txt", 1.f)) {
                hand->setScale(0.5f);
                hand->setAnimation(0, "click", true);
                hand->setPosition(fish1->getPositionX(), fish1->getPositionY() - 0.2f * logicSize.height);
                hand->setName("teachingHand");
                studyLayer->addChild(hand, 99, kHandTag);
            }
        setTouchState(true);
    } else if (studyStep == 6) {
        if (auto* caught = dynamic_cast<engine::SkeletonAnimation*>(studyLayer->getChildByTag(kCaughtTag))) {
            caught->setVisible(true);
            caught->setAnimation(0, "star0", false);
        }
        if (engine::Node* hand = studyLayer->getChildByTag(kHandTag)) hand->setVisible(false);
        if (studyNpc) studyNpc->setAnimation(0, "happy", true);
        // Four seconds leave room for the star and happy animations before the tutorial is taken
        // down through the same path as the skip button.
        studyLayer->runAction(Sequence::create(DelayTime::create(4.f), CallFunc::create([this] {
                                                   playVoice(gamePath("g42_voice_teach_5.mp3"));
                                                   skipStudyCallBack();
                                               })));
    }
}

// Ends the tutorial from the button, from a fault or after step 6, and hands over to initLogic.
// Once studyStep is kEnded a second call returns at once, so initLogic is not started twice from
// here.
void G36Layer::skipStudyCallBack() {
    engine::log("G36 skipStudyCallBack");
    if (studyStep == kEnded) return;
    teachingRoundOver();
    AudioGlobal::getInstance()->stopAllEffects();
    if (skipButton) {
        skipButton->setVisible(false);
        skipButton->removeFromParent();
        skipButton = nullptr;
    }
    studyStep = kEnded;
    if (studyLayer) {
        studyLayer->stopAllActions();
        studyLayer->setVisible(false);
        studyLayer->removeFromParent();
        studyLayer = nullptr;
        // studyNpc is a child of studyLayer and goes with it, so its pointer is cleared in the
        // same place.
        studyNpc = nullptr;
    }
    setTouchState(false);
    isTeach = false;
    initLogic();
}
