/*
 * Drives the pet home through simulated touches and stepped time, then checks the result in the
 * scene, the stored record, the saved file, the log and the recorded sounds. A typical test writes
 * a record with `record()`, opens the scene with `openBuilt()`, acts through `tap`, `openTab` or
 * `dragSlot`, and reads back `getNeeds()`, `animation()`, `voices()` or `infoText()`. The record
 * has to be written before the scene opens, because later edits of the needs are not read again.
 * Tests that loop over cases leave the scene at the end of a case, so that the next one opens a
 * new home over the same empty scene. A second fixture repeats the layout check in the window of
 * each device.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PetTestFixture.h"
#include "UILayer/NewbieLayer.h"
#include "engine/Director.h"
#include "engine/LabelAtlas.h"
#include "engine/NotificationCenter.h"
#include "engine/ProgressTimer.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "pet/PetScene.h"
#include "support/LayoutCheck.h"
#include "support/MaskedTree.h"
#include "support/TestFiles.h"

namespace {

using engine::Vec2;
using testsupport::findByName;
using testsupport::findByTag;

/// The pet home pushed over a plain scene, as the stage map's pet button pushes it over the
/// month scene.
class PetSceneTest : public PetTest {
protected:
    // The empty scene is what the exit button returns to, and "ReLogin" is the flag that makes the
    // pet open asleep. Clearing it here makes awake the starting state, so a test that wants a
    // sleeping pet has to set it before opening the scene.
    void SetUp() override {
        PetTest::SetUp();
        runEmptyScene();
        engine::UserDefault::getInstance()->setBoolForKey("ReLogin", false);
    }

    /// A record of pet stage `stage` with the pet-home lesson done (unless `lesson`), needs as
    /// given and petTs `ago` ms before now (0: unset).
    void record(int stage, float hungry, float dirty, float mood, int64_t ago = 0, bool lesson = false) {
        // The stage is stored as a run of flags rather than as a number: stage 3 gives pet1State
        // to pet3State "1" and pet4State "0". All four are written, so going from a later stage
        // back to an earlier one between cases leaves no flag behind.
        for (int n = 1; n <= 4; ++n)
            setInfo({"dataPet", ("pet" + std::to_string(n) + "State").c_str()}, n <= stage ? "1" : "0");
        if (stage == 1) setInfo({"dataPet", "pet1State"}, "1");
        setInfo({"dataPet", "hungryValue"}, pet::needText(hungry));
        setInfo({"dataPet", "dirtyValue"}, pet::needText(dirty));
        setInfo({"dataPet", "moodValue"}, pet::needText(mood));
        // With `ago` 0 the clock is left unset and starts when the scene opens. Most tests pass 1
        // instead: the clock is set, but a millisecond is far below the whole minute that the
        // decay charges, so the needs keep the values given.
        setInfo({"dataPet", "petTs"}, ago ? std::to_string(PetScene::getCurrentTime() - ago) : "0");
        // The flag means "done", hence the inversion of `lesson`. The two lessons after it are
        // marked done as well, so a test that wants one of them must set its flag back to "0"
        // after calling `record()`.
        setInfo({"dataNewbie", "newbieState_5"}, lesson ? "0" : "1");
        setInfo({"dataNewbie", "newbieState_6"}, "1");
        setInfo({"dataNewbie", "newbieState_7"}, "1");
    }

    // Pushes the scene and finds the pet home as its first child. `home` is replaced on each call,
    // so the helpers below work on the scene opened last. The frames stepped here are too few for
    // the shelf to exist; use `openBuilt()` unless the test is about that early phase.
    PetScene* open() {
        engine::Scene* scene = PetScene::createScene();
        EXPECT_NE(scene, nullptr);
        engine::Director::getInstance()->pushScene(scene);
        step(2);
        home = scene->getChildrenCount() ? dynamic_cast<PetScene*>(scene->getChildren().at(0)) : nullptr;
        EXPECT_NE(home, nullptr);
        return home;
    }
    // The shelf is missing for the first 0.3 s, so 0.4 s takes the scene past that point. Tabs,
    // slots and shelf pages can be used from here on.
    PetScene* openBuilt() {
        open();
        advance(0.4);
        return home;
    }

    // Gives null both when no node has the name and when the node found is not a button, so
    // callers that pass the result to `world()` rely on the button being there.
    engine::ui::Button* node(const std::string& name) {
        return dynamic_cast<engine::ui::Button*>(findByName(home, name));
    }
    // A node's position is given in its parent's space, so the parent does the conversion. The
    // node must therefore have a parent.
    Vec2 world(engine::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }
    engine::ui::Button* slot(int tag) { return dynamic_cast<engine::ui::Button*>(findByTag(home, tag)); }
    // Reads the number from the slot's "SUM" label as the player sees it, not from the record. The
    // -1 for a missing label keeps that case apart from a slot that shows 0. The slot itself must
    // exist.
    int shownCount(int tag) {
        auto* sum = dynamic_cast<engine::LabelAtlas*>(slot(tag)->getChildByName("SUM"));
        return sum ? std::atoi(sum->getString().c_str()) : -1;
    }
    // The tap toggles: on the tab that is already open it closes the shelf, and on another tab it
    // switches. Tests use it for closing as well.
    void openTab(const char* tab) {
        tap(world(node(tab)));
        advance(0.3);
    }
    /// Drags the slot's item to the pet and lets go there (or `to`).
    void dragSlot(int tag, Vec2 to = Vec2(-1, -1), double holdSeconds = 0.0) {
        // A negative x in `to` is the sign for "drop on the pet", which is why the default is (-1,
        // -1). A real target therefore needs an x of 0 or more.
        Vec2 from = world(slot(tag));
        Vec2 target = to.x < 0 ? world(home->getPetButton()) : to;
        touchBegin(3, from);
        step();
        // Four moves at a quarter, a half, three quarters and the full way, with a frame after
        // each, so the scene sees a drag and not a jump from the slot to the target.
        for (int i = 1; i <= 4; ++i) {
            touchMove(3, from + (target - from) * (static_cast<float>(i) / 4.f));
            step();
        }
        // Holding is done as rubbing: the x offset switches between 0 and 1 as `t` grows in
        // tenths, so the finger keeps moving while time passes. A hold of 6.0 s makes about 60
        // such moves; with 0 the loop is skipped and the item is dropped at once.
        for (double t = 0; t < holdSeconds; t += 0.1) {
            touchMove(3, target + Vec2(static_cast<float>(static_cast<int>(t * 10) % 2), 0.f));
            advance(0.1);
        }
        touchEnd(3, target);
        advance(0.3);  // a taken item's picture fades out
    }
    // Layer 2, the body, speaks for the whole puppet. The result is empty when that layer is
    // absent, as it is for the egg or for a body without files, or when nothing is playing on it.
    std::string animation() {
        auto entry = home->puppet().layer(2) ? home->puppet().layer(2)->getCurrent(0) : nullptr;
        return entry ? entry->animationName() : "";
    }
    std::string eggAnimation() {
        auto entry = home->getEggAnimation() ? home->getEggAnimation()->getCurrent(0) : nullptr;
        return entry ? entry->animationName() : "";
    }
    // Counts plays since the recorder was last cleared, so tests clear it just before the action
    // they measure. The whole path is compared, which keeps voice "1" from matching "11" or "12".
    int voices(const std::string& n) {
        int count = 0;
        for (const std::string& path : testsupport::soundsPlayed(*audioRecorder()))
            if (path == "ZPet/audio/pet_voice_" + n + ".mp3") ++count;
        return count;
    }
    // Parses the file on disk anew at each call. `infoText()` reads the record in memory, and
    // comparing the two is how the tests tell a changed value from a saved one.
    rapidjson::Document savedFile() {
        rapidjson::Document d;
        d.Parse(testsupport::readFile(SLInfoForJsonManager::userInfoPath()).c_str());
        return d;
    }
    // A missing section or key reads as "<missing>", which shows up plainly in a failed comparison
    // instead of looking like an empty value.
    static std::string text(const rapidjson::Value& d, const char* section, const char* key) {
        return userdoc::text(userdoc::member(&d, section), key, "<missing>");
    }

    // Borrowed from the scene that `open()` pushed. Leaving the scene does not reset it, so after
    // a pop it must not be used until `open()` has run again.
    PetScene* home = nullptr;
};

}  // namespace

// --- Record and decay -------------------------------------------------------------------------

TEST_F(PetSceneTest, APartialRecordGetsEveryMissingKeyWithItsDefaultAndTheEggIsShown) {
    // Only hunger is given, so 55 has to survive while the rest is filled in: cleanliness 29 and
    // ten of the first cleaning item. As 29 is below the limit of 30 for a low need, the egg opens
    // with its dirty animation.
    loadRecord(R"({"dataPet":{"pet1State":"1","hungryValue":"55"},"dataNewbie":{"newbieState_5":"1"}})");
    openBuilt();
    EXPECT_EQ(home->getPetStage(), 1);
    EXPECT_FLOAT_EQ(home->getNeeds().hungry, 55.f);
    EXPECT_FLOAT_EQ(home->getNeeds().dirty, 29.f);
    EXPECT_EQ(infoText({"dataPet", "petPropData", "petPropClean", "1"}), "10");
    EXPECT_NE(infoText({"dataPet", "petTs"}), "0") << "an unset clock starts now";
    EXPECT_TRUE(logContains("moodValue"));
    EXPECT_EQ(home->puppet().layerCount(), 0) << "the egg has no puppet layers";
    ASSERT_NE(home->getEggAnimation(), nullptr);
    EXPECT_EQ(eggAnimation(), "dirty1");
}

TEST_F(PetSceneTest, ANeedStoredAsNanOrInfIsRepairedWhenThePetHomeOpensAndTheRestStays) {
    // The two broken values go to opposite ends of the range: "nan" becomes 0 and "inf" becomes
    // 100. Mood, the worn body and the food count are valid and must come through unchanged, which
    // shows that the repair works key by key and does not reset the record.
    record(2, 80.f, 80.f, 80.f, 1);
    setInfo({"dataPet", "hungryValue"}, "nan");
    setInfo({"dataPet", "dirtyValue"}, "inf");
    setInfo({"dataPet", "bodyIdx"}, "1");
    setInfo({"dataPet", "petPropData", "petPropFood", "3"}, "4");
    openBuilt();
    EXPECT_FLOAT_EQ(home->getNeeds().hungry, 0.f);
    EXPECT_FLOAT_EQ(home->getNeeds().dirty, 100.f);
    EXPECT_FLOAT_EQ(home->getNeeds().mood, 80.f);
    EXPECT_EQ(infoText({"dataPet", "hungryValue"}), "0.000000");
    EXPECT_EQ(infoText({"dataPet", "dirtyValue"}), "100.000000");
    EXPECT_EQ(logCount("is out of range"), 2u);
    EXPECT_EQ(animation(), "hungry") << "the hunger read as 0 shows";
    EXPECT_FLOAT_EQ(home->getBar(0)->getPercentage(), 0.f);
    EXPECT_EQ(infoText({"dataPet", "bodyIdx"}), "1");
    EXPECT_EQ(infoText({"dataPet", "petPropData", "petPropFood", "3"}), "4");
}

TEST_F(PetSceneTest, TheFirstTickChargesTheWholeMinutesSinceTheLastTickByTheState) {
    // An awake pet loses 0.15 hunger, 0.2 cleanliness and 0.1 mood a minute; asleep it loses 0.1
    // hunger, 0.2 cleanliness and no mood. Only whole minutes count: 150 s is two of them, so
    // awake hunger goes 70 - 2 * 0.15 = 69.7. The 58 s case stays under a minute even with the
    // time spent opening the scene and waiting for the tick. The egg at 0.1 would lose 0.2 and
    // stops at 0.
    struct Case {
        const char* name;
        int stage;
        bool asleep;
        float start;
        int64_t ago;
        float hungry, dirty, mood;
    } cases[] = {
        {"awake, 150 s", 2, false, 70.f, 150000, 69.7f, 69.6f, 69.8f},
        {"asleep, 150 s", 3, true, 70.f, 150000, 69.8f, 69.6f, 70.f},
        {"under a minute: nothing", 2, false, 70.f, 58000, 70.f, 70.f, 70.f},
        {"egg: cleanliness only, never below 0", 1, false, 0.1f, 61000, 0.1f, 0.f, 0.1f},
        {"40 days away: charged, clamped at 0", 2, false, 70.f, 40LL * 24 * 3600 * 1000, 0.f, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from a fresh record, so needs, clock and flags of the previous case
        // cannot carry over.
        loadPetRecord(R"({"dataPet":{"pet1State":"1"}})");
        record(c.stage, c.start, c.start, c.start, c.ago);
        engine::UserDefault::getInstance()->setBoolForKey("ReLogin", c.asleep);
        openBuilt();
        advance(1.0);
        EXPECT_NEAR(home->getNeeds().hungry, c.hungry, 1e-4);
        EXPECT_NEAR(home->getNeeds().dirty, c.dirty, 1e-4);
        EXPECT_NEAR(home->getNeeds().mood, c.mood, 1e-4);
        EXPECT_EQ(infoText({"dataPet", "dirtyValue"}), pet::needText(home->getNeeds().dirty));
        int64_t stored = std::atoll(infoText({"dataPet", "petTs"}).c_str());
        // The stored clock must have moved up to the last tick. If it stayed at its old value,
        // reopening the scene would charge the same minutes again.
        EXPECT_LE(PetScene::getCurrentTime() - stored, 1000) << "every tick stores its time";
        engine::Director::getInstance()->popScene();
        step(2);
    }
}

TEST_F(PetSceneTest, ThePartOfAMinuteNotChargedCountsTowardsTheNextStep) {
    // Of the 150 s, two minutes are charged at the first tick (70 - 0.2 = 69.8) and 30 s are left
    // over. With the 1.4 s spent so far, 28 s more brings the rest to about 59.4 s, still too
    // little. Another 2 s passes 60 s and takes the third 0.1.
    record(2, 70.f, 70.f, 70.f, 150000);
    openBuilt();
    advance(1.0);
    EXPECT_NEAR(home->getNeeds().mood, 69.8f, 1e-4);
    advance(28.0);
    EXPECT_NEAR(home->getNeeds().mood, 69.8f, 1e-4);
    advance(2.0);
    EXPECT_NEAR(home->getNeeds().mood, 69.7f, 1e-4);
}

TEST_F(PetSceneTest, BeforeThePetHomeLessonIsDoneTheNeedsDoNotFall) {
    // Ten minutes have passed, which would cost the egg 2 points of cleanliness, but the last
    // argument leaves the lesson open and the value stays at 70.
    record(1, 70.f, 70.f, 70.f, 600000, true);
    openBuilt();
    advance(3.0);
    EXPECT_FLOAT_EQ(home->getNeeds().dirty, 70.f);
}

TEST_F(PetSceneTest, NeedsAreSavedEveryMinuteInTheBackgroundAndOnExit) {
    // Checks three separate ways to the file: the regular save, the background notification and
    // the exit. Between them the mood is changed in memory, so that a save which did not happen
    // would leave an older number in the file.
    record(2, 70.f, 70.f, 70.f, 1);
    openBuilt();
    advance(61.5);
    EXPECT_NE(text(savedFile(), "dataPet", "moodValue"), pet::needText(70.f)) << "saved within a minute";

    home->checkOutHungryDirtyMoodValue(0.f, 0.f, 5.f, false);
    std::string inMemory = infoText({"dataPet", "moodValue"});
    // This guards the check that follows: if the change were already in the file, the background
    // notification would have nothing to prove.
    EXPECT_NE(text(savedFile(), "dataPet", "moodValue"), inMemory) << "a change is not saved at once";
    engine::NotificationCenter::getInstance()->postNotification("applicationDidEnterBackground");
    EXPECT_EQ(text(savedFile(), "dataPet", "moodValue"), inMemory);

    home->checkOutHungryDirtyMoodValue(0.f, 0.f, 5.f, false);
    advance(60.5);
    tap(world(node("exitBtn")));
    step(2);
    EXPECT_EQ(text(savedFile(), "dataPet", "moodValue"), infoText({"dataPet", "moodValue"}));
}

// --- Need reactions ---------------------------------------------------------------------------

TEST_F(PetSceneTest, TheMostUrgentNeedShowsItsAnimationVoiceAndBubble) {
    // A need is low at 30 or below, and hunger goes before cleanliness, which goes before mood. In
    // the first row all three are low and hunger wins; at 30.5 hunger no longer counts, so
    // cleanliness shows although mood is just as low. With all at 50 no need shows, and the pet
    // breathes or goes on sleeping.
    struct Case {
        float hungry, dirty, mood;
        bool asleep;
        const char* animation;
        const char* voice;
        const char* bubble;
        bool bubbleShown;
    } cases[] = {
        {30.f, 10.f, 10.f, false, "hungry", "10", "ZPet/sys_pet_bubble_3.png", true},
        {30.5f, 10.f, 10.f, false, "dirty", "8", "ZPet/sys_pet_bubble_2.png", true},
        {50.f, 50.f, 30.f, false, "dull", "9", "ZPet/sys_pet_bubble_1.png", true},
        {50.f, 50.f, 50.f, false, "breath", "", "", false},
        {50.f, 50.f, 50.f, true, "sleep1", "", "", false},  // its voice 15 runs already
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        // Opens with high needs, so the reaction seen later can only come from the values set
        // below and not from opening the scene.
        record(2, 80.f, 80.f, 80.f, 1);
        engine::UserDefault::getInstance()->setBoolForKey("ReLogin", c.asleep);
        openBuilt();
        audioRecorder()->clear();
        home->setNeedsForTest({c.hungry, c.dirty, c.mood});
        // All three changes are 0: the call works on the values just set, stores them in the
        // record and picks the reaction.
        home->checkOutHungryDirtyMoodValue(0.f, 0.f, 0.f, true);
        advance(0.5);
        EXPECT_EQ(animation(), c.animation);
        if (*c.voice) { EXPECT_EQ(voices(c.voice), 1); }
        if (*c.bubble) { EXPECT_EQ(home->getBubblePicture(), c.bubble); }
        EXPECT_EQ(home->getBubble()->getOpacity() > 200, c.bubbleShown);
        EXPECT_EQ(infoText({"dataPet", "hungryValue"}), pet::needText(c.hungry));
        engine::Director::getInstance()->popScene();
        step(2);
    }
}

TEST_F(PetSceneTest, ALowNeedWakesASleepingPetAndQueuesItsReaction) {
    // Mood starts one point above the limit, so the change of -1 lands exactly on 30 and makes it
    // low. The pet first plays its waking animation and the reaction waits behind it: at 3.5 s its
    // voice has not sounded, at 4.5 s it has.
    record(2, 80.f, 80.f, 31.f, 1);
    engine::UserDefault::getInstance()->setBoolForKey("ReLogin", true);
    openBuilt();
    EXPECT_TRUE(home->isAsleep());
    EXPECT_EQ(animation(), "sleep1");
    home->checkOutHungryDirtyMoodValue(0.f, 0.f, -1.f, true);
    EXPECT_FALSE(home->isAsleep());
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("ReLogin", true));
    EXPECT_EQ(animation(), "sleep2");
    advance(3.5);
    EXPECT_EQ(voices("9"), 0) << "queued: the voice waits 4 s";
    advance(1.0);
    EXPECT_EQ(animation(), "dull");
    EXPECT_EQ(voices("9"), 1);
}

TEST_F(PetSceneTest, ChangesAreClampedAndTheBarsFollow) {
    // Both ends of the range in one call: 98 + 15 = 113 is held at 100, and 1 - 2 = -1 is held at
    // 0. Mood gets no change, so its bar has to stay at 50.
    record(2, 98.f, 1.f, 50.f, 1);
    openBuilt();
    home->checkOutHungryDirtyMoodValue(15.f, -2.f, 0.f, false);
    advance(0.5);
    EXPECT_FLOAT_EQ(home->getNeeds().hungry, 100.f);
    EXPECT_FLOAT_EQ(home->getNeeds().dirty, 0.f);
    EXPECT_FLOAT_EQ(home->getBar(0)->getPercentage(), 100.f);
    EXPECT_FLOAT_EQ(home->getBar(1)->getPercentage(), 0.f);
    EXPECT_FLOAT_EQ(home->getBar(2)->getPercentage(), 50.f);
}

// --- Touching the pet -------------------------------------------------------------------------

TEST_F(PetSceneTest, SevenQuickTapsMakeABurstAndAPauseRestartsTheCount) {
    // The burst voice "6" comes when the finger goes down and the touch voices "4" and "5" when it
    // lifts, so the two checks sit on either side of `touchEnd`. On the 7th tap both happen: the
    // burst on touching, then already the later voice "4" on release. Clearing the recorder at
    // each turn keeps the counts per tap.
    record(2, 80.f, 80.f, 80.f, 1);
    openBuilt();
    Vec2 pet = world(home->getPetButton());
    for (int i = 1; i <= 14; ++i) {
        SCOPED_TRACE(i);
        audioRecorder()->clear();
        touchBegin(1, pet);
        step();
        EXPECT_EQ(voices("6"), i % 7 == 0 ? 1 : 0) << "a burst on the 7th and the 14th tap";
        touchEnd(1, pet);
        step();
        EXPECT_EQ(voices(i < 7 ? "5" : "4"), 1) << "touch1 before the first burst, touch2 from it on";
        advance(0.1);
    }
    advance(0.4);
    tap(pet);
    step();
    EXPECT_TRUE(logContains("mutliTouchSum : 1"));
}

TEST_F(PetSceneTest, TheEggIsAngryAtTheSeventhQuickTap) {
    record(1, 70.f, 70.f, 70.f, 1);
    openBuilt();
    Vec2 egg = world(home->getPetButton());
    // The animation is read while the seventh touch is still down, since the egg reacts to the
    // touch and not to the release.
    for (int i = 1; i <= 7; ++i) {
        touchBegin(1, egg);
        step();
        if (i == 7) { EXPECT_EQ(eggAnimation(), "angry"); }
        touchEnd(1, egg);
        advance(0.1);
    }
}

TEST_F(PetSceneTest, AHeldPetCatchesEveryTwoSecondsAndTheTimerEndsWithTheTouch) {
    // In 4.5 s of holding, the catch voice sounds at 2 s and at 4 s. The 3 s waited after the
    // release would be long enough for another catch, so a count still at 2 shows that the timer
    // is really gone.
    record(2, 80.f, 80.f, 80.f, 1);
    openBuilt();
    Vec2 pet = world(home->getPetButton());
    touchBegin(1, pet);
    advance(4.5);
    EXPECT_EQ(voices("6"), 2);
    EXPECT_TRUE(engine::Director::getInstance()->getScheduler()->isScheduled("updateEggLongTouch", home));
    touchEnd(1, pet);
    step();
    EXPECT_FALSE(engine::Director::getInstance()->getScheduler()->isScheduled("updateEggLongTouch", home));
    advance(3.0);
    EXPECT_EQ(voices("6"), 2);
    EXPECT_EQ(voices("5"), 1) << "no burst: touch1 on release";
}

TEST_F(PetSceneTest, TouchesOnAPetWithALowNeedAreIgnoredAndLeaveNoTimer) {
    // Hunger at exactly 30 is already low. A held touch would normally start the timer and give a
    // catch after 2 s; here 2.5 s pass with neither. The cancelled touch at the end must not leave
    // a timer either.
    record(2, 30.f, 80.f, 80.f, 1);
    openBuilt();
    Vec2 pet = world(home->getPetButton());
    touchBegin(1, pet);
    advance(2.5);
    EXPECT_FALSE(engine::Director::getInstance()->getScheduler()->isScheduled("updateEggLongTouch", home));
    EXPECT_EQ(voices("6"), 0);
    touchCancel(1, pet);
    step();
    EXPECT_FALSE(engine::Director::getInstance()->getScheduler()->isScheduled("updateEggLongTouch", home));
}

TEST_F(PetSceneTest, ASleepingPetWakesWhenTouched) {
    // The needs are high, so it is the touch that wakes the pet. Waking also has to clear the
    // stored flag, or the pet would be asleep again the next time the flag is read.
    record(2, 80.f, 80.f, 80.f, 1);
    engine::UserDefault::getInstance()->setBoolForKey("ReLogin", true);
    openBuilt();
    EXPECT_EQ(animation(), "sleep1");
    tap(world(home->getPetButton()));
    step();
    EXPECT_FALSE(home->isAsleep());
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("ReLogin", true));
    EXPECT_EQ(animation(), "sleep2");
    EXPECT_EQ(voices("16"), 1);
}

// --- Shelf, buttons, panels -------------------------------------------------------------------

TEST_F(PetSceneTest, TabsOpenCloseAndSwitchTheShelfOnceItIsBuilt) {
    record(2, 80.f, 80.f, 80.f, 1);
    // Uses `open()` on purpose: the tab is tapped before the shelf exists, and that tap must not
    // be remembered and open the shelf later.
    open();
    tap(world(node("menuBar1")));
    EXPECT_EQ(home->getOpenTab(), nullptr) << "no shelf during the first 0.3 s";
    advance(0.4);
    openTab("menuBar1");
    EXPECT_EQ(home->getOpenTab(), node("menuBar1"));
    EXPECT_EQ(node("menuBar1")->getNormalFile(), "ZPet/sys_pet_main_prop_eating_1.png");
    openTab("menuBar3");
    EXPECT_EQ(home->getOpenTab(), node("menuBar3"));
    EXPECT_TRUE(home->getShelf(2)->isVisible());
    EXPECT_FALSE(home->getShelf(0)->isVisible());
    EXPECT_EQ(node("menuBar1")->getNormalFile(), "ZPet/sys_pet_main_prop_eating_0.png");
    // The second tap on the open tab closes the shelf.
    openTab("menuBar3");
    EXPECT_EQ(home->getOpenTab(), nullptr);
}

TEST_F(PetSceneTest, WithTheShelfOpenTheButtonsOnlyCloseIt) {
    record(2, 80.f, 80.f, 80.f, 1);
    // Unlocks dressing for the grown pet, so the dressing button is kept from working by the open
    // shelf and not by the lock.
    setInfo({"dataNewbie", "petGame_2"}, "1");
    openBuilt();
    // Each tap closes the shelf, so `openTab` opens it anew at the start of a turn. The scene must
    // still be running after the exit button as well.
    for (const char* button : {"exitBtn", "clothBtn"}) {
        SCOPED_TRACE(button);
        openTab("menuBar2");
        tap(world(node(button)));
        step();
        EXPECT_EQ(home->getOpenTab(), nullptr);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), home->getScene());
    }
    openTab("menuBar2");
    tap(world(node("gameBtn")));
    step();
    EXPECT_EQ(findByName(home, "tipBtn"), nullptr) << "the games button does nothing";
}

TEST_F(PetSceneTest, LockedFeaturesShowTheTipAndTheGamesPanelOpensOtherwise) {
    // The games button depends on petGame_1. The dressing button needs both petGame_2 and a
    // hatched pet: the third row has the flags set and fails on the stage alone, the fourth has
    // the stage and fails on the flag.
    struct Case {
        int stage;
        const char* game1;
        const char* game2;
        const char* button;
        const char* shade;
    } cases[] = {
        {2, "0", "1", "gameBtn", "tipShade"}, {2, "", "1", "gameBtn", "gamesShade"},
        {1, "1", "1", "clothBtn", "tipShade"}, {2, "1", "0", "clothBtn", "tipShade"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.game1 + c.game2);
        record(c.stage, 80.f, 80.f, 80.f, 1);
        setInfo({"dataNewbie", "petGame_1"}, c.game1);
        setInfo({"dataNewbie", "petGame_2"}, c.game2);
        openBuilt();
        tap(world(node(c.button)));
        advance(0.3);
        ASSERT_NE(findByName(home, c.shade), nullptr);
        tap(world(node("tipBtn")) + Vec2(0.f, 100.f));  // beside the panel's game button
        advance(0.3);
        EXPECT_EQ(findByName(home, c.shade), nullptr) << "a touch closes it";
        engine::Director::getInstance()->popScene();
        step(2);
    }
}

TEST_F(PetSceneTest, UnderAPetGameTheHomeLetsItsBackgroundGoAndHidesThePetUntilTheGameGoes) {
    const char* kDigBackground = "ZPet/game/DigDiamond/picture/g30_bg_1.png";
    // Follows the memory taken by the pictures around a game: the home gives up its large
    // background while the game covers it and takes it back once the game is gone. Looking in the
    // texture cache, and not only at the node, shows that the texture itself is released.
    record(2, 80.f, 80.f, 80.f, 1);
    setInfo({"dataNewbie", "petGame_1"}, "");
    openBuilt();
    EXPECT_TRUE(home->isBackgroundShown());
    tap(world(node("gameBtn")));
    advance(0.3);
    tap(world(node("oneGameBtn")));
    step();
    engine::Node* game = home->getChildByName("petGame");
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(home->isBackgroundShown());
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey("ZPet/sys_pet_main_bg.png"), nullptr)
        << "its pixels are let go";
    EXPECT_FALSE(home->getPetButton()->isVisible());
    engine::Texture2D* gamePicture = engine::TextureCache::getInstance()->getTextureForKey(kDigBackground);
    ASSERT_NE(gamePicture, nullptr);
    // The game is simply taken out of the tree, with no call to the home. The home has to notice
    // by itself that its child is gone and restore the background and the pet within the next
    // frame.
    game->removeFromParent();
    step();
    EXPECT_TRUE(home->isBackgroundShown());
    EXPECT_TRUE(home->getPetButton()->isVisible());
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(kDigBackground), nullptr)
        << "the game's pictures go before the background comes back";
}

TEST_F(PetSceneTest, TheExitPopsThePetHome) {
    // Taken before the pet home is pushed, so it is the scene that must be running again after the
    // exit.
    engine::Scene* below = runningScene();
    record(2, 80.f, 80.f, 80.f, 1);
    openBuilt();
    tap(world(node("exitBtn")));
    step(2);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), below);
    EXPECT_TRUE(logContains("petHomeTimeCount = "));
}

TEST_F(PetSceneTest, ShelfSlotsShowTheirCountsAndTakeTouchesOnlyWithItems) {
    // A slot's tag is the shelf number times 10000 plus the item number: 10002 is item 2 of the
    // food shelf. An item with a count of 0 keeps its slot, but the slot takes no touch, so it
    // cannot be dragged.
    record(3, 80.f, 80.f, 80.f, 1);
    setInfo({"dataPet", "petPropData", "petPropFood", "1"}, "12");
    setInfo({"dataPet", "petPropData", "petPropFood", "2"}, "0");
    openBuilt();
    EXPECT_EQ(home->getPetButton()->getPosition(), Vec2(510.f, 265.f));
    EXPECT_EQ(shownCount(10001), 12);
    EXPECT_TRUE(slot(10001)->isTouchEnabled());
    EXPECT_EQ(shownCount(10002), 0);
    EXPECT_FALSE(slot(10002)->isTouchEnabled());
    EXPECT_EQ(home->getShelf(0)->getPageCount(), 7);
    EXPECT_EQ(home->getShelf(1)->getPageCount(), 3);
    EXPECT_EQ(home->getShelf(2)->getPageCount(), 2);
}

// --- Items ------------------------------------------------------------------------------------

TEST_F(PetSceneTest, ItemsDroppedOnThePetAreTakenOrRefusedByTheAcceptanceTable) {
    // A taken item adds 15 to its own need and takes a little from others: food costs 2
    // cleanliness, cleaning 2 mood, toy 5 costs 2 hunger and 1 cleanliness. Hunger 20 and
    // cleanliness 20 with food become 35 and 18. Since 18 is still low, that need's voice takes
    // over and the row names no voice of its own. A refused item changes neither the needs nor the
    // count.
    struct Case {
        const char* name;
        const char* tab;
        int tag;
        const char* mapKey;
        float hungry, dirty, mood;
        bool taken;
        const char* reaction;
        const char* voice;  // heard when no need stays low (a need's voice replaces it)
        float hungryAfter, dirtyAfter, moodAfter;
    } cases[] = {
        {"food, clean and happy", "menuBar1", 10001, "petPropFood", 50, 50, 50, true, "food2", "12", 65, 48, 50},
        {"food refused while dirty", "menuBar1", 10001, "petPropFood", 80, 20, 50, false, "reject", "", 80, 20, 50},
        {"food, hunger first", "menuBar1", 10001, "petPropFood", 20, 20, 50, true, "food2", "", 35, 18, 50},
        {"cleaning refused: mood low", "menuBar2", 20001, "petPropClean", 50, 80, 20, false, "reject", "", 50, 80,
         20},
        {"cleaning although clean", "menuBar2", 20001, "petPropClean", 50, 80, 50, true, "clean", "7", 50, 95, 48},
        {"toy 5 whatever the mood", "menuBar3", 30005, "petPropToy", 50, 50, 10, true, "toy5", "", 48, 49, 25},
        {"toy 5 and its voice", "menuBar3", 30005, "petPropToy", 50, 50, 50, true, "toy5", "21", 48, 49, 65},
        {"toy refused while hungry", "menuBar3", 30005, "petPropToy", 20, 50, 50, false, "reject", "", 20, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record(2, c.hungry, c.dirty, c.mood, 1);
        // Takes the item number out of the slot tag for the record key: 30005 gives 5.
        int n = c.tag % 10000;
        setInfo({"dataPet", "petPropData", c.mapKey, std::to_string(n).c_str()}, "3");
        openBuilt();
        openTab(c.tab);
        // Cleared after the tab is open, so only sounds from the drag on are counted.
        audioRecorder()->clear();
        dragSlot(c.tag);
        EXPECT_EQ(animation(), c.reaction);
        if (*c.voice) { EXPECT_EQ(voices(c.voice), 1); }
        EXPECT_EQ(shownCount(c.tag), c.taken ? 2 : 3);
        EXPECT_EQ(infoText({"dataPet", "petPropData", c.mapKey, std::to_string(n).c_str()}), c.taken ? "2" : "3");
        EXPECT_NEAR(home->getNeeds().hungry, c.hungryAfter, 1e-4);
        EXPECT_NEAR(home->getNeeds().dirty, c.dirtyAfter, 1e-4);
        EXPECT_NEAR(home->getNeeds().mood, c.moodAfter, 1e-4);
        // Checked for taken and refused items alike, as a refusal must give the shelves their
        // touches back too.
        EXPECT_TRUE(home->getShelf(0)->isTouchEnabled() && home->getShelf(1)->isTouchEnabled() &&
                    home->getShelf(2)->isTouchEnabled())
            << "the shelf pages again";
        advance(0.5);
        EXPECT_EQ(home->getDraggedItem(), nullptr);
        engine::Director::getInstance()->popScene();
        step(2);
    }
}

TEST_F(PetSceneTest, TheLastItemEmptiesItsSlotAndTheSavedRecordHoldsTheCount) {
    // With a single item the count goes from 1 to 0, the point at which the slot has to stop
    // taking touches. The file is read right after the drop, with no regular save in between, so
    // using an item must save the record by itself.
    record(2, 50.f, 50.f, 50.f, 1);
    setInfo({"dataPet", "petPropData", "petPropFood", "4"}, "1");
    openBuilt();
    openTab("menuBar1");
    dragSlot(10004);
    EXPECT_EQ(shownCount(10004), 0);
    EXPECT_FALSE(slot(10004)->isTouchEnabled());
    // The document is a temporary that lives until the end of this statement. That is long enough,
    // because `text()` returns its own string and keeps no reference into it.
    EXPECT_EQ(text(savedFile()["dataPet"]["petPropData"], "petPropFood", "4"), "0");
    // The log entry is demanded only while `Global::uploadLog` is on.
    EXPECT_TRUE(logContains("useFoodTool") || !Global::uploadLog);
}

TEST_F(PetSceneTest, FoodDroppedBesideThePetStaysAndThePetShowsItsNeedAgain) {
    // Mood 20 is low, so the pet has a need to go back to after the failed drop. The drop point
    // lies 60 to the left of and below the exit button, away from the pet.
    record(2, 80.f, 80.f, 20.f, 1);
    setInfo({"dataPet", "petPropData", "petPropFood", "1"}, "2");
    openBuilt();
    openTab("menuBar1");
    dragSlot(10001, world(node("exitBtn")) + Vec2(-60.f, -60.f));
    EXPECT_EQ(shownCount(10001), 2);
    // `currentVoice` is set as soon as a voice is queued, so it can be checked here before
    // anything is heard. The animation needs the 5 s waited below.
    EXPECT_EQ(home->puppet().currentVoice, "9") << "the need's voice again (queued)";
    advance(5.0);
    EXPECT_EQ(animation(), "dull");
}

TEST_F(PetSceneTest, CleaningTheEggByRubbingOrByADropAndTheLessonEnds) {
    // For the egg the way of cleaning matters: rubbing it through gives 10 (29 to 39), dropping
    // the item gives 15 (29 to 44). The third row would reach 110 and is held at 100. One item is
    // used in each row.
    struct Case {
        const char* name;
        float dirty;
        double hold;
        float after;
    } cases[] = {{"rubbed 5.2 s", 29.f, 6.0, 39.f}, {"dropped", 29.f, 0.0, 44.f}, {"capped", 95.f, 0.0, 100.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the pet-home lesson open, so that the cleaning is what ends it. The needs do not
        // fall while it is open, which is why the long waits below do not disturb the exact
        // values.
        loadPetRecord(R"({"dataPet":{"pet1State":"1"},"dataNewbie":{"newbieState_4":"1","newbieState_5":"0"}})");
        setInfo({"dataPet", "dirtyValue"}, pet::needText(c.dirty));
        openBuilt();
        // The order matters: the lesson goes on to its third step only when the cleaning tab is
        // opened, and the two steps after it follow by time.
        advance(10.5);  // the lesson's second step points at the cleaning tab
        openTab("menuBar2");
        advance(8.5);  // steps 4 and 5
        ASSERT_NE(home->getNewbieLayer(), nullptr);
        EXPECT_EQ(home->getNewbieLayer()->getCurrentIndex(), 5);
        dragSlot(20001, Vec2(-1, -1), c.hold);
        advance(0.5);
        EXPECT_FLOAT_EQ(home->getNeeds().dirty, c.after);
        EXPECT_EQ(infoText({"dataPet", "petPropData", "petPropClean", "1"}), "9");
        EXPECT_EQ(infoText({"dataNewbie", "newbieState_5"}), "1");
        EXPECT_EQ(home->getNewbieLayer(), nullptr);
        EXPECT_EQ(text(savedFile(), "dataPet", "petTs"), pet::petTsText(home->getPetTs()));
        EXPECT_TRUE(home->getShelf(1)->isTouchEnabled());
        engine::Director::getInstance()->popScene();
        step(2);
    }
}

TEST_F(PetSceneTest, RubbingAHatchedPetCleansItOnce) {
    // Rubbing long enough cleans a hatched pet while the item is still held, and letting go over
    // the pet then follows. If the release counted too, cleanliness would reach 70 and the item
    // count 8; it has to stop at 40 + 15 = 55 and 9. Unlike the egg, the hatched pet gains the
    // full 15 from rubbing.
    record(2, 50.f, 40.f, 50.f, 1);
    openBuilt();
    openTab("menuBar2");
    dragSlot(20001, Vec2(-1, -1), 5.6);
    advance(1.0);
    EXPECT_NEAR(home->getNeeds().dirty, 55.f, 1e-4);
    EXPECT_NEAR(home->getNeeds().mood, 48.f, 1e-4);
    EXPECT_EQ(infoText({"dataPet", "petPropData", "petPropClean", "1"}), "9");
    EXPECT_EQ(voices("7"), 1);
}

// --- Tutorials ----------------------------------------------------------------------------------

TEST_F(PetSceneTest, ANewRecordStartsThePetHomeLessonAndItsStepsFollow) {
    // No `record()` here: the test runs on the record the fixture starts with, in which the lesson
    // is still to be done.
    openBuilt();
    // The same overlay is read through all the steps, so the lesson has to move this one layer on
    // instead of making a new one for each step.
    NewbieLayer* overlay = home->getNewbieLayer();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getCurrentIndex(), 1);
    advance(6.0);
    EXPECT_EQ(overlay->getCurrentIndex(), 2);
    // Waiting alone does not lead from step 2 to step 3; the tap on the cleaning tab does. Steps 4
    // and 5 then come by themselves, within 4 s each.
    advance(4.1);
    openTab("menuBar2");
    EXPECT_EQ(overlay->getCurrentIndex(), 3);
    advance(4.0);
    EXPECT_EQ(overlay->getCurrentIndex(), 4);
    advance(4.0);
    EXPECT_EQ(overlay->getCurrentIndex(), 5);
    // Dragging hides the step within a second; letting go beside the egg brings it back.
    Vec2 from = world(slot(20001));
    touchBegin(3, from);
    touchMove(3, from + Vec2(200.f, 0.f));
    advance(1.1);
    EXPECT_FALSE(overlay->isVisible());
    touchEnd(3, from + Vec2(200.f, 0.f));
    advance(1.1);
    EXPECT_TRUE(overlay->isVisible());
}

TEST_F(PetSceneTest, APetHomeLessonThatCannotEndIsPassedOverAndTheExitLeaves) {
    // The lesson ends with a cleaning, so it must give way when none can succeed: the pet refuses
    // it in the first two rows, and in the third the egg has no item left. Without this the
    // overlay would stay and keep the player from leaving.
    struct Case {
        const char* name;
        int stage;
        float hungry, dirty, mood;
        const char* cleaningItems;
    } cases[] = {
        {"a hungry pet refuses cleaning", 2, 20.f, 20.f, 50.f, "10"},
        {"a clean pet in a bad mood refuses it", 3, 50.f, 80.f, 20.f, "10"},
        {"no cleaning item for the egg", 1, 70.f, 29.f, 70.f, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Scene* below = runningScene();
        record(c.stage, c.hungry, c.dirty, c.mood, 1, true);
        setInfo({"dataPet", "petPropData", "petPropClean", "1"}, c.cleaningItems);
        clearLog();
        openBuilt();
        ASSERT_NE(home->getNewbieLayer(), nullptr) << "the first step only looks at the pet";
        advance(6.5);
        EXPECT_EQ(home->getNewbieLayer(), nullptr) << "the step that leads to the cleaning is passed over";
        EXPECT_EQ(logCount("it is passed over"), 1u);
        openTab("menuBar2");
        advance(9.0);
        EXPECT_EQ(home->getNewbieLayer(), nullptr) << "the cleaning tab does not bring the lesson back";
        // Opened above, the tab is closed again by this tap. With the shelf open the exit button
        // would only close the shelf and the scene would stay.
        openTab("menuBar2");
        tap(world(node("exitBtn")));
        step(2);
        EXPECT_EQ(runningScene(), below);
        // Passing over is not the same as finishing: the flag stays "0", so the lesson is tried
        // again at the next visit, when the pet may accept the cleaning.
        EXPECT_EQ(infoText({"dataNewbie", "newbieState_5"}), "0") << "not done: it comes again next time";
    }
}

TEST_F(PetSceneTest, ALessonStepWhoseTargetHasNoPictureIsPassedOverAndTheExitLeaves) {
    // Each row takes away the one picture a lesson step points at, with the rest of the content in
    // place. The third row needs the games panel open, because the step that fails there belongs
    // to the button inside it.
    enum Lesson { Home, Games, Dressing };
    struct Case {
        const char* hidden;
        Lesson lesson;
        bool openGames;  // the step waits in the games panel
    } cases[] = {
        {"ZPet/sys_pet_main_egg_blank.png", Home, false},
        {"ZPet/sys_pet_main_game_enter.png", Games, false},
        {"ZPet/sys_pet_main_game_1.png", Games, true},
        {"ZPet/sys_pet_main_dress.png", Dressing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hidden);
        // Lives for one turn of the loop, so it is still there while the scene of this case loads
        // its pictures.
        testsupport::MaskedTree content(kContentTree, {c.hidden});
        engine::FileUtils::getInstance()->setSearchPaths({tempDir(), content.path()});
        engine::Scene* below = runningScene();
        record(c.lesson == Home ? 1 : 2, 80.f, 80.f, 80.f, 1, c.lesson == Home);
        // These lines undo the "done" flags that `record()` has just written, for the lesson of
        // this row only. With one lesson pending at a time, the single log entry expected below
        // can only come from that lesson.
        setInfo({"dataNewbie", "newbieState_6"}, c.lesson == Dressing ? "0" : "1");
        setInfo({"dataNewbie", "newbieState_7"}, c.lesson == Games ? "0" : "1");
        setInfo({"dataNewbie", "petGame_1"}, c.lesson == Games ? "1" : "0");
        setInfo({"dataNewbie", "petGame_2"}, c.lesson == Dressing ? "1" : "0");
        clearLog();
        openBuilt();
        if (c.openGames) {
            // The first step still works, as its target has a picture. Only the second step, which
            // opens with the panel, finds nothing to point at and is dropped.
            ASSERT_NE(home->getNewbieLayer(), nullptr);
            advance(3.1);
            tap(world(node("gameBtn")));
            advance(0.3);
            EXPECT_EQ(home->getNewbieLayer(), nullptr);
            tap(world(node("tipBtn")) + Vec2(0.f, 100.f));  // the panel closes
        }
        advance(6.5);
        EXPECT_EQ(home->getNewbieLayer(), nullptr);
        EXPECT_EQ(logCount("it is passed over"), 1u);
        tap(world(node("exitBtn")));
        step(2);
        EXPECT_EQ(runningScene(), below);
    }
}

TEST_F(PetSceneTest, ThePetGamesLessonPointsAtTheGamesAndRecordsItsEnd) {
    // The open flag and the unlock flag are set after `record()`, which marks this lesson as done.
    // It moves on by the player's taps: the games button brings step 2, and starting the game
    // records the end and removes the overlay.
    record(2, 80.f, 80.f, 80.f, 1);
    setInfo({"dataNewbie", "newbieState_6"}, "1");
    setInfo({"dataNewbie", "newbieState_7"}, "0");
    setInfo({"dataNewbie", "petGame_1"}, "1");
    openBuilt();
    ASSERT_NE(home->getNewbieLayer(), nullptr);
    EXPECT_EQ(home->getNewbieLayer()->getCurrentIndex(), 1);
    advance(3.0);
    tap(world(node("gameBtn")));
    advance(0.3);
    EXPECT_EQ(home->getNewbieLayer()->getCurrentIndex(), 2);
    tap(world(node("oneGameBtn")));
    step();
    EXPECT_EQ(infoText({"dataNewbie", "newbieState_7"}), "1");
    EXPECT_EQ(home->getNewbieLayer(), nullptr);
}

TEST_F(PetSceneTest, TheDressingLessonNeedsAHatchedPet) {
    // Dressing is unlocked and its lesson open in both rows, so only the stage differs. The scene
    // name is compared because an overlay by itself could belong to another lesson.
    struct Case {
        int stage;
        bool shown;
    } cases[] = {{1, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        record(c.stage, 80.f, 80.f, 80.f, 1);
        setInfo({"dataNewbie", "newbieState_6"}, "0");
        setInfo({"dataNewbie", "petGame_2"}, "1");
        openBuilt();
        NewbieLayer* overlay = home->getNewbieLayer();
        EXPECT_EQ(overlay && overlay->getSceneName() == "ClothScene", c.shown);
        engine::Director::getInstance()->popScene();
        step(2);
    }
}

// --- Puppet -------------------------------------------------------------------------------------

TEST_F(PetSceneTest, APuppetLayerWhoseFilesAreMissingIsLeftOut) {
    record(2, 80.f, 80.f, 80.f, 1);
    setInfo({"dataPet", "bodyIdx"}, "7");  // no body 7 in the content
    openBuilt();
    // One less than the full eight. The missing layer keeps its place as a null at index 2, so the
    // other layers keep their indexes, and code that reads `layer(i)` has to expect null.
    EXPECT_EQ(home->puppet().layerCount(), 7);
    EXPECT_EQ(home->puppet().layer(2), nullptr);
    EXPECT_TRUE(logContains("the body layer of stage 2 (index 7) is missing"));
    // A rebuild that added to the old layers would leave 14 children on the button instead of 7.
    home->createPetAnimation();
    EXPECT_EQ(home->puppet().layerCount(), 7) << "a rebuild replaces the layers";
    EXPECT_EQ(home->getPetButton()->getChildrenCount(), 7u);
}

TEST_F(PetSceneTest, ALoopingAnimationAlreadyCurrentKeepsRunningAndAnyOtherRestarts) {
    record(2, 80.f, 80.f, 80.f, 1);
    // What counts is the track entry: the same entry means that the animation ran on, a new one
    // that it was started again. The call has no effect only if the name is current and `loop` is
    // true.
    openBuilt();
    home->setAnimation(0, "breath", true);
    advance(0.5);
    auto running = home->puppet().layer(0)->getCurrent(0);
    home->setAnimation(0, "breath", true);
    EXPECT_EQ(home->puppet().layer(0)->getCurrent(0), running) << "not restarted";
    home->setAnimation(0, "breath", false);
    EXPECT_NE(home->puppet().layer(0)->getCurrent(0), running) << "loop false plays it again";
    home->setAnimation(0, "sleep2", false);
    home->addAnimation(0, "breath", true, 0.f);
    EXPECT_EQ(home->puppet().currentAnimation, "sleep2") << "a queued animation is not current";
    // By now "sleep2" has ended and the queued "breath" is running, but the puppet still holds
    // "sleep2" as its current name. The next `setAnimation` therefore sees a different name and
    // starts "breath" anew.
    advance(1.5);
    running = home->puppet().layer(0)->getCurrent(0);
    home->setAnimation(0, "breath", true);
    EXPECT_NE(home->puppet().layer(0)->getCurrent(0), running) << "so setting it plays it anew";
    // One call has to reach the whole puppet; a layer left behind would move out of time with the
    // rest.
    for (int i = 0; i < PetPuppet::kLayers; ++i)
        EXPECT_EQ(home->puppet().layer(i)->getCurrent(0)->animationName(), "breath") << i;
}

TEST_F(PetSceneTest, AVoiceIsPlayedAloneAfterItsDelay) {
    record(2, 80.f, 80.f, 80.f, 1);
    openBuilt();
    // Removes the sounds made while the scene opened, so the counts below start at 0.
    audioRecorder()->clear();
    home->playPetEffect("9", true, 0.f);
    advance(0.1);
    EXPECT_EQ(voices("9"), 1);
    home->playPetEffect("9", true, 0.f);  // current and looping: left playing
    advance(0.1);
    EXPECT_EQ(voices("9"), 1);
    // The new call replaces the one still waiting: "11" was due after 2 s and "12" after 1 s.
    // Waiting 2.5 s goes past both times, so the silence of "11" means that it was dropped and not
    // merely late.
    home->playPetEffect("11", false, 2.f);
    home->playPetEffect("12", false, 1.f);  // the pending "11" never sounds
    advance(2.5);
    EXPECT_EQ(voices("11"), 0);
    EXPECT_EQ(voices("12"), 1);
    EXPECT_EQ(home->puppet().currentVoice, "12");
}

TEST_F(PetSceneTest, ARebuildLoadsTheWornBodyAndJewelAndKeepsEightLayers) {
    // Body and jewel are set to 1 and the head is left alone, so its file ends in 0. The file
    // names join stage, part and index, and the layer indexes are fixed: 2 body, 3 head, 6 jewel.
    record(4, 80.f, 80.f, 80.f, 1);
    setInfo({"dataPet", "bodyIdx"}, "1");
    setInfo({"dataPet", "jewelryIdx"}, "1");
    openBuilt();
    EXPECT_EQ(home->getPetButton()->getPosition(), Vec2(510.f, 230.f));
    // The scene has already built the puppet once. Eight children after a second build show that
    // the old layers were removed first.
    home->createPetAnimation();
    EXPECT_EQ(home->getPetButton()->getChildrenCount(), 8u);
    EXPECT_EQ(home->puppet().layer(2)->getJsonFile(), "ZPet/spine/pet_ani_stage_4_body_1.json");
    EXPECT_EQ(home->puppet().layer(6)->getJsonFile(), "ZPet/spine/pet_ani_stage_4_jewelry_1.json");
    EXPECT_EQ(home->puppet().layer(3)->getJsonFile(), "ZPet/spine/pet_ani_stage_4_head_0.json");
}

TEST_F(PetSceneTest, OnReturnThePuppetIsRebuiltInItsNewDressAndTheNeedsStay) {
    record(2, 80.f, 80.f, 80.f, 1);
    openBuilt();
    // Changes the need in memory only (80 - 5 = 75), so finding 75 in the file below shows that
    // being covered by another scene saves it.
    home->checkOutHungryDirtyMoodValue(-5.f, 0.f, 0.f, false);
    engine::Director::getInstance()->pushScene(engine::Scene::create());  // as the dressing room covers it
    step(2);
    EXPECT_EQ(text(savedFile(), "dataPet", "hungryValue"), pet::needText(75.f)) << "saved when covered";
    setInfo({"dataPet", "bodyIdx"}, "1");
    // A decoy: on return the scene reads the dress and the asleep flag again but keeps its own
    // needs, so hunger must still be 75 and not 10.
    setInfo({"dataPet", "hungryValue"}, "10");  // not reloaded
    engine::UserDefault::getInstance()->setBoolForKey("ReLogin", true);
    engine::Director::getInstance()->popScene();
    step(2);
    EXPECT_EQ(home->puppet().layer(2)->getJsonFile(), "ZPet/spine/pet_ani_stage_2_body_1.json");
    EXPECT_EQ(home->puppet().layerCount(), 8);
    EXPECT_FLOAT_EQ(home->getNeeds().hungry, 75.f);
    EXPECT_TRUE(home->isAsleep()) << "the asleep flag is read again";
    EXPECT_EQ(animation(), "sleep1");
}

TEST_F(PetSceneTest, ThePetGamesLessonWaitsForItsUnlockFlag) {
    // Differs from the lesson that does start in one flag, petGame_1. With the games locked, the
    // lesson would point at a button that only shows the tip.
    record(2, 80.f, 80.f, 80.f, 1);
    setInfo({"dataNewbie", "newbieState_7"}, "0");
    setInfo({"dataNewbie", "petGame_1"}, "0");
    openBuilt();
    EXPECT_EQ(home->getNewbieLayer(), nullptr);
}

namespace {

/// The pet home in the window of each of the devices.
class PetSceneLayoutTest : public PetSceneTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    // The device's size is applied after the base class has set up its own, so that it is the one
    // in force when a test opens the scene.
    void setUpDirector() override {
        PetSceneTest::setUpDirector();
        testsupport::useDeviceFrame(GetParam());
    }
};

// The three need bars, the grown pet and the doors out: in the window, the bars clear of one
// another.
TEST_P(PetSceneLayoutTest, TheNeedsAndThePetAreInSight) {
    // All needs at 50 are above the limit, so the pet stands in its plain breathing pose while it
    // is measured. The clock is left unset and no time is charged.
    record(2, 50, 50, 50);
    openBuilt();
    std::vector<std::pair<std::string, const engine::Node*>> bars;
    for (const char* name : {"bar_food", "bar_clean", "bar_toy"}) {
        engine::Node* bar = findByName(home, name);
        ASSERT_NE(bar, nullptr) << name;
        // The bar's parent is measured in place of the bar itself, so the check does not depend on
        // the moving part alone.
        bars.emplace_back(name, bar->getParent());
    }
    EXPECT_EQ(testsupport::layoutProblems(bars), std::vector<std::string>{});
    std::vector<std::pair<std::string, const engine::Node*>> pet;
    // The button may hold other children too, so only the skeleton layers are taken as the pet.
    for (engine::Node* layer : findByName(home, "petButton")->getChildren())
        if (dynamic_cast<engine::SkeletonAnimation*>(layer)) pet.emplace_back("pet layer", layer);
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(pet.empty());
    // The layers lie on top of one another by design, so each is checked by itself. Given
    // together, as the bars are, they would be reported for overlapping.
    for (const auto& layer : pet)
        EXPECT_EQ(testsupport::layoutProblems({layer}), std::vector<std::string>{});
    EXPECT_EQ(testsupport::offScreenProblems(home, {"Exit*", "exitBtn"}), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Devices, PetSceneLayoutTest, ::testing::ValuesIn(testsupport::kDeviceFrames),
                         [](const ::testing::TestParamInfo<engine::Size>& info) {
                             // Names the run after its frame, so a failure tells which device it
                             // was on. The test framework accepts only letters, digits and
                             // underscores here, and no name twice.
                             return testsupport::frameName(info.param);
                         });

}  // namespace
