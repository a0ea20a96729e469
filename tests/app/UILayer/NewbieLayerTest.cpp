/*
 * Checks the tutorial overlay as a touch filter, as a stage for mascot, voice and pictures, and as
 * the writer of the progress flags in the user record. A floor below the overlay counts the taps
 * that get through, which is how the filter is observed. Steps are started in two ways: showNewbie
 * takes area, mascot, voice and delay directly, while showStep looks them up in the request table
 * by screen and index. Each step replaces the one before it, and time moves only through step()
 * and advance(), so delays and movements are checked at exact moments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TutorialFixture.h"
#include "UILayer/NewbieLayer.h"
#include "UILayer/NewbieSteps.h"
#include "Utilities/AudioGlobal.h"
#include "engine/Audio.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

// Half of the 1136 x 768 screen. The overlay sits here, so its coordinates have their origin in
// the middle of the screen and a tap needs this offset added.
const Vec2 kScreenCentre(568.f, 384.f);
// The tutorial's flags under "dataNewbie". Tests go through all of them, so a step that writes a
// wrong flag is noticed as well as one that misses its own.
const char* const kFlagKeys[] = {"newbieState_1", "newbieState_2", "newbieState_3", "newbieState_4",
                                 "newbieState_5", "newbieState_6", "newbieState_7"};

// Keeps a fresh overlay above a floor that counts taps. Tests that need another overlay remove
// this one and assign the new one to the same member, which the helpers use.
class NewbieLayerTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        addFloor(floorTaps);
        overlay = addOverlay();
        step();
    }

    /// An overlay as every caller places it: at the screen centre, z-order 999.
    NewbieLayer* addOverlay() {
        NewbieLayer* layer = NewbieLayer::addTo(scene);
        EXPECT_NE(layer, nullptr);
        EXPECT_EQ(layer->getPosition(), kScreenCentre);
        EXPECT_EQ(layer->getLocalZOrder(), 999);
        return layer;
    }

    /// Taps a point of the overlay's coordinates; true when the tap reached the floor below.
    bool tapsThrough(const Vec2& point) {
        // Compares the count before and after, so taps made earlier in the test do not matter.
        int before = floorTaps;
        tap(point + kScreenCentre);
        return floorTaps > before;
    }

    /// The step pictures of the content node.
    std::vector<engine::Node*> stepPictures() {
        // The tag picks the step's own pictures, so other children of the content node are left
        // out.
        std::vector<engine::Node*> found;
        for (engine::Node* child : overlay->getContent()->getChildren())
            if (child->getTag() == NewbieLayer::kStepPictureTag) found.push_back(child);
        return found;
    }

    // Returns the first step picture made from the given JSON, or null. Ask again after each new
    // step, because the step removes the earlier pictures and an old pointer must not be used.
    engine::SkeletonAnimation* skeletonOf(const std::string& json) {
        for (engine::Node* node : stepPictures())
            if (auto* s = dynamic_cast<engine::SkeletonAnimation*>(node); s && s->getJsonFile() == json) return s;
        return nullptr;
    }

    // Allows one unit each way, because moving hands are read slightly after a path point is
    // reached.
    static void expectNear(const Vec2& actual, const Vec2& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1.0f);
        EXPECT_NEAR(actual.y, expected.y, 1.0f);
    }

    static std::string animationOf(engine::SkeletonAnimation* node) {
        auto entry = node ? node->getCurrent(0) : nullptr;
        return entry ? entry->animationName() : "<none>";
    }

    /// Marks every flag "0" again and arms the record upload so the next full write starts one.
    void resetFlags() {
        for (const char* key : kFlagKeys) setInfo({"dataNewbie", key}, "0");
        // Written out at once, so the stored flags are "0" too; otherwise saved() could still find
        // a "1" from an earlier step.
        manager()->saveDataForJson();
        // A marker that is no star count: any other value later shows that the count was worked
        // out again.
        setInfo({"dataAcquisition", "allStarCout"}, "stale");
        // Ready and with no last upload time, the next full write can start an upload. A time
        // other than 0 afterwards is the sign that it did.
        global()->serverSaveReady = true;
        global()->lastRecordUploadTime = 0;
    }

    int floorTaps = 0;
    NewbieLayer* overlay = nullptr;
};

// --- The touch filter ---------------------------------------------------------------------------

struct FilterCase {
    const char* name;
    float delay;
    // When set, the row taps after the delay has run out; otherwise it taps within the delay, or
    // at once when the delay is 0.
    bool waitOutDelay;
    bool touchEnabled;
    Size area;
    Vec2 point;
    // Whether the floor below receives the tap.
    bool passes;
    const char* log;  // a line the tap logs, or null
};

// The area's centre is (-100, 50): a 100 x 100 area spans x -150..-50 and y 0..100.
const FilterCase kFilterCases[] = {
    {"during the delay", 2.f, false, true, {100, 100}, {-100, 50}, false, "NewbieLayer 语音没有结束"},
    {"during the delay with touch off", 2.f, false, false, {100, 100}, {-100, 50}, false, "NewbieLayer 语音没有结束"},
    {"ready, touch off, closed area", 2.f, true, false, {0, 0}, {0, 0}, true, nullptr},
    {"ready, closed area", 2.f, true, true, {0, 0}, {-100, 50}, false, "NewbieLayer 没有操作，全屏蔽"},
    {"ready, inside", 2.f, true, true, {100, 100}, {-90, 30}, true, "NewbieLayer Vec2(-90, 30)"},
    {"ready, on the border", 2.f, true, true, {100, 100}, {-50, 100}, true, nullptr},
    {"ready, outside", 2.f, true, true, {100, 100}, {-49, 50}, false, "NewbieLayer 不在可点击区域内"},
    {"ready, zero width", 2.f, true, true, {0, 100}, {300, -300}, true, nullptr},
    {"ready, zero height", 2.f, true, true, {100, 0}, {300, -300}, true, nullptr},
    {"no delay is ready at once", 0.f, false, true, {100, 100}, {-100, 50}, true, nullptr},
    {"no delay, outside", 0.f, false, true, {100, 100}, {200, 50}, false, "NewbieLayer 不在可点击区域内"},
};

// The rows also fix the order of the checks. A running delay blocks even with touch off; after it,
// touch off lets everything pass. With touch on, an area of 0 x 0 blocks all taps, while one with
// a single zero side passes them all. Otherwise the area decides, borders included: x = -50 passes
// and x = -49 does not.
TEST_F(NewbieLayerTest, TheTouchFilterBlocksOrPassesByReadinessSwitchAndArea) {
    for (const FilterCase& row : kFilterCases) {
        SCOPED_TRACE(row.name);
        // A new overlay for each row keeps the delay, switch and area of the row before out of the
        // result.
        overlay->removeFromParent();
        overlay = addOverlay();
        overlay->showNewbie("StageLayer", 2, Rect(-100.f, 50.f, row.area.width, row.area.height), false, "",
                            row.delay);
        // Must follow showNewbie, which switches touch on again for each new step.
        overlay->enableTouch(row.touchEnabled);
        step();
        if (row.waitOutDelay) advance(row.delay);
        clearLog();
        EXPECT_EQ(tapsThrough(row.point), row.passes);
        if (row.log) {
            EXPECT_TRUE(logContains(row.log));
        }
    }
}

TEST_F(NewbieLayerTest, AFreshOverlayBlocksEveryTouchUntilItsFirstStepIsReady) {
    EXPECT_FALSE(tapsThrough(Vec2(0, 0)));
    EXPECT_FALSE(tapsThrough(Vec2(-500, 300)));
    // One line for each of the two taps: before its first step the overlay refuses them as if a
    // voice were still playing.
    EXPECT_EQ(logCount("NewbieLayer 语音没有结束"), 2u);

    overlay->showNewbie("StageLayer", 2, Rect(0, 0, 100, 100), false, "", 1.f);
    EXPECT_FALSE(tapsThrough(Vec2(0, 0)));
    advance(1.0);
    EXPECT_TRUE(tapsThrough(Vec2(0, 0)));
}

TEST_F(NewbieLayerTest, AStepWithoutNameIndexOrAreaLetsTouchesThrough) {
    // Name, index and area are all empty, which counts as no step at all, so the tap passes. A
    // named step with the same empty area would block it.
    overlay->showNewbie("", 0, Rect(), false, "", 0.f);
    EXPECT_TRUE(tapsThrough(Vec2(10, 10)));
    EXPECT_TRUE(logContains("NewbieLayer 还没有 showNewbie()"));
}

TEST_F(NewbieLayerTest, TouchOffLastsOnlyUntilTheNextStep) {
    overlay->showNewbie("StageLayer", 1, Rect(), false, "", 0.f);
    overlay->enableTouch(false);
    EXPECT_TRUE(tapsThrough(Vec2(0, 0)));
    // The same step is shown again without touching the switch. The area is closed, so the tap is
    // blocked only if touch is really back on.
    overlay->showNewbie("StageLayer", 1, Rect(), false, "", 0.f);
    EXPECT_TRUE(overlay->isTouchEnabled());
    EXPECT_FALSE(tapsThrough(Vec2(0, 0)));
}

TEST_F(NewbieLayerTest, ANewStepCancelsThePreviousStepsPendingDelay) {
    overlay->showNewbie("StageLayer", 1, Rect(), true, "voice_tutorial_3", 2.f);
    advance(1.0);
    // Starts at 1 s with a delay of 3 s, so it is ready at 4 s. The check at 2.5 s lies after the
    // first step's end at 2 s and fails if that timer still runs.
    overlay->showNewbie("StageLayer", 2, Rect(0, 0, 100, 100), true, "voice_tutorial_4", 3.f);
    advance(1.5);  // the first step's delay would have run out half a second ago
    EXPECT_FALSE(overlay->isReady());
    EXPECT_FALSE(tapsThrough(Vec2(0, 0)));
    EXPECT_EQ(animationOf(overlay->getMascot()), "tutorial") << "the first step's switch to std is cancelled too";
    advance(1.5);
    EXPECT_TRUE(overlay->isReady());
    EXPECT_EQ(animationOf(overlay->getMascot()), "std");
    EXPECT_TRUE(tapsThrough(Vec2(0, 0)));
}

TEST_F(NewbieLayerTest, HideKeepsTheMascotAndTheFilter) {
    overlay->showNewbie("StageLayer", 2, Rect(0, 0, 100, 100), true, "", 0.f);
    ASSERT_NE(overlay->getMascot(), nullptr);
    // Only the overlay itself becomes invisible. The mascot's own flag stays on and the filter
    // keeps its area of -50 to 50, so the tap at (200, 200) is blocked and the one at (0, 0)
    // passes.
    overlay->hide();
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(overlay->getMascot()->isVisible());
    EXPECT_FALSE(tapsThrough(Vec2(200, 200)));
    EXPECT_TRUE(tapsThrough(Vec2(0, 0)));
    // Showing a step makes the overlay visible again, and the false for the mascot now hides it.
    overlay->showNewbie("StageLayer", 2, Rect(0, 0, 100, 100), false, "", 0.f);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_FALSE(overlay->getMascot()->isVisible());
}

// --- Voice and mascot ---------------------------------------------------------------------------

TEST_F(NewbieLayerTest, TheVoiceSoundsEvenWithEffectsOffAndTheMascotTalksForTheDelay) {
    // The tutorial voice must not depend on the player's setting for effects, so it is switched
    // off before the step.
    AudioGlobal::getInstance()->setEffectEnabled(false);
    recorder->clear();
    overlay->showNewbie("LodingLayer", 2, Rect(-350, 90, 0, 0), true, "voice_tutorial_1", 8.f);
    auto plays = recorder->recordsOf(engine::AudioCall::PlayEffect);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].path, "UILayer/Newbie/audio/voice_tutorial_1.mp3");
    EXPECT_FALSE(plays[0].loop);

    engine::SkeletonAnimation* mascot = overlay->getMascot();
    ASSERT_NE(mascot, nullptr);
    EXPECT_TRUE(mascot->isVisible());
    EXPECT_EQ(mascot->getPosition(), Vec2(400.f, -438.f));
    EXPECT_FLOAT_EQ(mascot->getScale(), 0.8f);
    EXPECT_EQ(mascot->getLocalZOrder(), 100);
    EXPECT_EQ(animationOf(mascot), "tutorial");
    // The two moments, 7.9 s and 8.1 s, lie on either side of the 8 s delay. The mascot must stop
    // talking between them, whatever the real length of the sound.
    advance(7.9);
    EXPECT_EQ(animationOf(mascot), "tutorial");
    advance(0.2);
    EXPECT_EQ(animationOf(mascot), "std");
}

TEST_F(NewbieLayerTest, AnUnlistedStepShowsOnlyTheMascotAndPlaysTheVoice) {
    resetFlags();
    recorder->clear();
    // showNewbie accepts a screen and index that no table lists: mascot and voice follow the
    // arguments, but no picture appears and no flag changes. showStep needs the table and returns
    // false for the same pair.
    overlay->showNewbie("NoSuchScreen", 9, Rect(0, 0, 50, 50), true, "voice_tutorial_9", 0.f);
    EXPECT_TRUE(stepPictures().empty());
    EXPECT_TRUE(overlay->getMascot()->isVisible());
    EXPECT_EQ(testsupport::soundsPlayed(*recorder), (std::vector<std::string>{"UILayer/Newbie/audio/voice_tutorial_9.mp3"}));
    for (const char* key : kFlagKeys) EXPECT_EQ(inMemory({"dataNewbie", key}), "0") << key;
    EXPECT_FALSE(overlay->showStep("NoSuchScreen", 9));
    EXPECT_TRUE(logContains("no screen asks for step 9 of NoSuchScreen"));
}

// --- Step pictures ------------------------------------------------------------------------------

struct PictureCase {
    const char* scene;
    int index;
    const char* file;  // skeleton JSON or picture of the one step picture checked
    Vec2 at;           // its position, the area's centre being (100, -50)
    int z;
    const char* animation;  // null for a plain picture
    float scale;
};

// Positions are offsets from the area's centre (100, -50). Most hands sit 80 below it, at y =
// -130, and the ClothScene ones 100 below, at -150. The guide stands 200 below, and in step 1 it
// starts 300 further left, at x = -200, because it still has to walk in.
const PictureCase kPictureCases[] = {
    {"LodingLayer", 1, NewbieLayer::kGuideJson, {-200, -250}, 10, "walk", 0.35f},
    {"LodingLayer", 2, NewbieLayer::kGuideJson, {100, -250}, 10, "walk", 0.35f},
    {"LodingLayer", 3, NewbieLayer::kHandJson, {100, -130}, 20, "click", 0.5f},
    {"StageLayer", 2, NewbieLayer::kHandJson, {100, -130}, 20, "click", 0.5f},
    {"MainLayer", 3, NewbieLayer::kHandJson, {100, -130}, 20, "click", 0.5f},
    {"PetScene", 5, NewbieLayer::kHandJson, {100, -130}, 20, "std", 0.5f},
    {"ClothScene", 4, NewbieLayer::kHandJson, {100, -150}, 20, "std", 0.5f},
    {"ClothScene", 5, NewbieLayer::kHandJson, {100, -150}, 20, "click", 0.5f},
    {"PetGame", 2, NewbieLayer::kHandJson, {100, -130}, 20, "click", 0.5f},
    {"ClothScene", 1, NewbieLayer::kDressPicture, {100, -50}, 20, nullptr, 0.5f},
    {"PetGame", 1, NewbieLayer::kGameEntryPicture, {100, -50}, 20, nullptr, 0.5f},
};

TEST_F(NewbieLayerTest, EachStepAddsItsPicturesAroundTheAreaAndRemovesThePreviousOnes) {
    for (const PictureCase& row : kPictureCases) {
        SCOPED_TRACE(std::string(row.scene) + " " + std::to_string(row.index));
        overlay->showNewbie(row.scene, row.index, Rect(100, -50, 80, 80), false, "", 0.f);
        std::vector<engine::Node*> pictures = stepPictures();
        engine::Node* picture = nullptr;
        for (engine::Node* node : pictures) {
            auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(node);
            auto* sprite = dynamic_cast<engine::Sprite*>(node);
            // A skeleton is recognised by its JSON file, a plain picture by being a sprite with a
            // texture. The check on the animation keeps a sprite from matching a row that expects
            // a skeleton.
            if ((skeleton && skeleton->getJsonFile() == row.file) ||
                (sprite && sprite->getTexture() && !row.animation))
                picture = node;
        }
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getPosition(), row.at);
        EXPECT_EQ(picture->getLocalZOrder(), row.z);
        EXPECT_FLOAT_EQ(picture->getScale(), row.scale);
        if (row.animation) {
            // A row with an animation can only have matched a skeleton above, so the cast needs no
            // check.
            auto* skeleton = static_cast<engine::SkeletonAnimation*>(picture);
            EXPECT_EQ(animationOf(skeleton), row.animation);
            // The node is shrunk by its own scale, such as 0.35; the skeleton data must stay at 1,
            // or the two would multiply.
            EXPECT_FLOAT_EQ(skeleton->getSkeletonScale(), 1.0f);
        }
    }
    overlay->showNewbie("StageLayer", 1, Rect(), false, "", 0.f);
    EXPECT_TRUE(stepPictures().empty()) << "a step without pictures clears the last ones";
}

TEST_F(NewbieLayerTest, TheGuideWalksInAndTheHomeStepsFlagWaitsForItsWalkOff) {
    resetFlags();
    overlay->showNewbie("LodingLayer", 1, Rect(-350, 90, 0, 0), false, "", 0.f);
    engine::SkeletonAnimation* guide = skeletonOf(NewbieLayer::kGuideJson);
    ASSERT_NE(guide, nullptr);
    advance(1.0);
    // The guide began 300 to the left and needs one second to arrive under the area, 200 below its
    // centre: 90 - 200 = -110.
    EXPECT_EQ(guide->getPosition(), Vec2(-350, -110));

    // The last home step walks the guide from there to the area's centre while it shrinks to
    // nothing. Its flag is written only at the end, so leaving halfway does not mark the step as
    // done.
    overlay->showNewbie("LodingLayer", 4, Rect(-350, 90, 0, 0), false, "", 0.f);
    guide = skeletonOf(NewbieLayer::kGuideJson);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(inMemory({"dataNewbie", "newbieState_1"}), "0") << "not before the guide has walked in";
    advance(0.5);
    EXPECT_EQ(inMemory({"dataNewbie", "newbieState_1"}), "0");
    // Together with the half second before, 1.05 s have passed, just beyond the one-second walk.
    advance(0.55);
    EXPECT_EQ(guide->getPosition(), Vec2(-350, 90));
    EXPECT_FLOAT_EQ(guide->getScale(), 0.f);
    EXPECT_EQ(saved({"dataNewbie", "newbieState_1"}), "1");
}

TEST_F(NewbieLayerTest, TheMovingHandsRepeatTheirPathsAndThePicturesPulse) {
    overlay->showNewbie("PetScene", 5, Rect(0, 0, 80, 90), false, "", 0.f);
    engine::SkeletonAnimation* hand = skeletonOf(NewbieLayer::kHandJson);
    ASSERT_NE(hand, nullptr);
    // Each check falls just after a point on the path: (-30, -160) after 1 s, then (30, -160) 0.2
    // s later, where the hand rests. At 2.62 s in all it is back at (-30, -160), so the path has
    // started over.
    advance(1.01);
    expectNear(hand->getPosition(), Vec2(-30, -160));
    advance(0.2);
    expectNear(hand->getPosition(), Vec2(30, -160));
    advance(0.4);
    expectNear(hand->getPosition(), Vec2(30, -160));
    advance(1.01);  // the next pass
    expectNear(hand->getPosition(), Vec2(-30, -160));
    EXPECT_TRUE(hand->isVisible());

    overlay->showNewbie("ClothScene", 4, Rect(118, 123, 100, 100), false, "", 0.f);
    hand = skeletonOf(NewbieLayer::kHandJson);
    ASSERT_NE(hand, nullptr);
    advance(2.01);
    // The offset from the area's centre (118, 123) is (-434, -303), reached after two seconds.
    expectNear(hand->getPosition(), Vec2(-316, -180));

    overlay->showNewbie("ClothScene", 1, Rect(350, 12, 180, 360), false, "", 0.f);
    ASSERT_EQ(stepPictures().size(), 1u);
    engine::Node* dress = stepPictures()[0];
    // One pulse takes 0.8 s: up from 0.5 to 0.55 and back in two equal halves.
    advance(0.4);
    EXPECT_FLOAT_EQ(dress->getScale(), 0.55f);
    advance(0.4);
    EXPECT_FLOAT_EQ(dress->getScale(), 0.5f);
}

// --- Flags --------------------------------------------------------------------------------------

struct FlagCase {
    const char* scene;
    int index;
    const char* flag;
    bool fullWrite;  // star count refreshed and record uploaded too
};

// Six of the seven flags also refresh the star count and upload the record. The PetGame flag is
// saved without either.
const FlagCase kFlagCases[] = {
    {"LodingLayer", 4, "newbieState_1", true},  {"StageLayer", 3, "newbieState_2", true},
    {"SettleAccountsLayer", 1, "newbieState_3", true}, {"MainLayer", 1, "newbieState_4", true},
    {"PetScene", 6, "newbieState_5", true},    {"ClothScene", 6, "newbieState_6", true},
    {"PetGame", 3, "newbieState_7", false},
};

TEST_F(NewbieLayerTest, EveryRequestedStepWritesExactlyItsFlag) {
    const newbie::Place place{40.f, Size(1136.f, 768.f), Vec2(120.f, -60.f)};
    // Counts the requests that matched a row of the flag table. Without it, a row whose step
    // nobody requests would go unnoticed.
    std::size_t flagSteps = 0;
    for (const newbie::NewbieRequest& request : newbie::requests()) {
        SCOPED_TRACE(std::string(request.scene) + " " + std::to_string(request.index));
        EXPECT_NE(newbie::findStep(request.scene, request.index), nullptr) << "the step table lists it";
        // Stays null for steps that only guide the player; for those all seven flags must remain
        // "0".
        const FlagCase* expected = nullptr;
        for (const FlagCase& row : kFlagCases)
            if (std::string(row.scene) == request.scene && row.index == request.index) expected = &row;
        // Clears the flags and upload marks of the step before, so what is found afterwards
        // belongs to this request.
        resetFlags();
        ASSERT_TRUE(overlay->showStep(request.scene, request.index, place));
        advance(1.05);  // the home screen's guide walks in first
        for (const char* key : kFlagKeys) {
            bool written = expected && std::string(expected->flag) == key;
            EXPECT_EQ(saved({"dataNewbie", key}), written ? "1" : "0") << key;
        }
        bool full = expected && expected->fullWrite;
        // The marker set by resetFlags must be gone after a full write and still be there after
        // any other step.
        EXPECT_EQ(inMemory({"dataAcquisition", "allStarCout"}) != "stale", full) << "star count";
        EXPECT_EQ(global()->lastRecordUploadTime != 0, full) << "record upload";
        if (expected) ++flagSteps;
    }
    EXPECT_EQ(flagSteps, std::size(kFlagCases));
}

TEST_F(NewbieLayerTest, RequestingTheSameStepTwiceWritesAndSavesTwice) {
    overlay->showStep("StageLayer", 3, {});
    EXPECT_EQ(saved({"dataNewbie", "newbieState_2"}), "1");
    // Takes the flag back in memory and on disk, so the second "1" can come only from a second
    // write. The overlay must not skip a step because it has shown it before.
    setInfo({"dataNewbie", "newbieState_2"}, "0");
    manager()->saveDataForJson();
    overlay->showStep("StageLayer", 3, {});
    EXPECT_EQ(saved({"dataNewbie", "newbieState_2"}), "1");
}

TEST_F(NewbieLayerTest, ARecordWithoutTheTutorialObjectGetsItBack) {
    // The object that holds the flags is missing, so the step has to create it before it can
    // write.
    info().RemoveMember("dataNewbie");
    overlay->showStep("SettleAccountsLayer", 1);
    EXPECT_EQ(saved({"dataNewbie", "newbieState_3"}), "1");
}

TEST_F(NewbieLayerTest, WithoutALoadedRecordAFlagStepWritesNothing) {
    // With no record at all the step is not allowed to build one. It logs the flag it could not
    // write and leaves the document null.
    info().SetNull();
    overlay->showStep("StageLayer", 3);
    EXPECT_TRUE(logContains("NewbieLayer: no user record loaded; newbieState_2 not written"));
    EXPECT_TRUE(info().IsNull());
}

// --- The request table --------------------------------------------------------------------------

struct AreaCase {
    const char* scene;
    int index;
    // Given by its centre, as in showNewbie, while the overlay reports the area by its lower left
    // corner.
    Rect area;  // centre, then size
    bool mascot;
    const char* voice;
    float delay;
};

// The home screen's offset is 40, the screen 1136 x 768, the map point (120, -60).
const AreaCase kAreaCases[] = {
    {"LodingLayer", 3, {-390, 90, 270, 270}, true, "voice_tutorial_2", 5.f},
    {"StageLayer", 2, {120, -60, 100, 100}, false, "voice_tutorial_4", 4.f},
    {"SettleAccountsLayer", 1, {0, 0, 0, 0}, false, "voice_tutorial_5", 5.f},
    {"MainLayer", 1, {-458, -274, 130, 130}, false, "voice_tutorial_6", 6.f},
    {"PetScene", 3, {-504, 136, 80, 90}, true, "voice_tutorial_9", 4.f},
    {"PetGame", 1, {-253, 132, 203, 166}, false, "voice_tutorial_15", 3.f},
    {"ClothScene", 5, {200, -272, 140, 56}, true, "voice_tutorial_14", 2.f},
};

TEST_F(NewbieLayerTest, TheOneEntryPlacesEachCallersStepByTheRequestTable) {
    // What a caller supplies to the table: the home screen's offset, the screen size and a map
    // point. The StageLayer row below uses the map point directly as its centre, (120, -60).
    const newbie::Place place{40.f, Size(1136.f, 768.f), Vec2(120.f, -60.f)};
    for (const AreaCase& row : kAreaCases) {
        SCOPED_TRACE(std::string(row.scene) + " " + std::to_string(row.index));
        // Leaves only this step's voice in the recording, which is compared as a whole list.
        recorder->clear();
        ASSERT_TRUE(overlay->showStep(row.scene, row.index, place));
        const Rect& area = overlay->getClickableArea();
        // Converts the centre to the corner. For LodingLayer 3, -390 - 270 / 2 = -525 and 90 - 270
        // / 2 = -45.
        EXPECT_EQ(area.origin, Vec2(row.area.origin.x - row.area.size.width / 2.f,
                                    row.area.origin.y - row.area.size.height / 2.f));
        EXPECT_EQ(area.size, row.area.size);
        EXPECT_EQ(overlay->getMascot()->isVisible(), row.mascot);
        EXPECT_EQ(testsupport::soundsPlayed(*recorder),
                  (std::vector<std::string>{"UILayer/Newbie/audio/" + std::string(row.voice) + ".mp3"}));
        // Looks 0.1 s before and 0.1 s after the delay from the table, so a wrong delay of even a
        // quarter second fails.
        advance(row.delay - 0.1);
        EXPECT_FALSE(overlay->isReady());
        advance(0.2);
        EXPECT_TRUE(overlay->isReady());
    }
}

// --- Missing files ------------------------------------------------------------------------------

TEST_F(NewbieLayerTest, WithoutItsFilesTheOverlayStillFiltersAndWritesFlags) {
    // Only the temporary directory is searched now, so the skeletons and voices are not found. The
    // overlay from SetUp was built with them and has to be replaced.
    engine::FileUtils::getInstance()->setSearchPaths({tempDir()});
    overlay->removeFromParent();
    overlay = addOverlay();
    step();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getMascot(), nullptr);
    // The flag normally waits for the guide's walk. With no guide it must be written at once, so
    // no time is advanced before the check.
    overlay->showStep("LodingLayer", 4, {});
    EXPECT_TRUE(stepPictures().empty());
    EXPECT_EQ(saved({"dataNewbie", "newbieState_1"}), "1") << "no guide to wait for";
    // Mascot and voice are asked for although their files are missing; the area must still pass
    // the tap in the middle and block the one at x = 300.
    overlay->showNewbie("StageLayer", 2, Rect(0, 0, 100, 100), true, "voice_tutorial_4", 0.f);
    EXPECT_TRUE(tapsThrough(Vec2(0, 0)));
    EXPECT_FALSE(tapsThrough(Vec2(300, 0)));
}

}  // namespace
