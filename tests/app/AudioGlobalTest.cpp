/*
 * Drives the AudioGlobal facade over a recording backend and checks which requests reach the
 * engine, with what values and when. One group of tests writes the music and effect switches to
 * the store, creates a facade that reads them, and counts the backend records per call. The other
 * queues voice clips on a node of a running scene and moves time forward to see when they play.
 * The recorder is shared by the tests' own setup and their checks, so it has to be cleared after
 * setup calls and before the calls being counted.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AppTestFixture.h"
#include "engine/Action.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace {

using engine::AudioCall;

class AudioGlobalTest : public AppTest {
protected:
    // The facade's rules, not the content: every name stands for a file here.
    void setUpServices() override {
        // The base call must come first: it sets the path resolver to null, which would undo the
        // one set below.
        AppTest::setUpServices();
        // An empty name still resolves to nothing, so it counts as missing. The records keep the
        // name that was asked for, without the "/sounds/" prefix, which is why the checks below
        // compare plain names.
        engine::audio().setPathResolver([](const std::string& path) { return path.empty() ? "" : "/sounds/" + path; });
    }
    // Creates the facade on the first call after it was destroyed, so calling this is also how a
    // test makes the switches be read again.
    AudioGlobal* facade() { return AudioGlobal::getInstance(); }
    std::size_t count(AudioCall call) const { return recorder->recordsOf(call).size(); }

    // Switch states written to the store before the facade exists (as after a restart).
    void startWithSwitches(bool music, bool effects) {
        // The old facade and store have to go before the switches are written. A facade that
        // already exists has read its switches and would not notice new values in the store.
        restartStore();
        engine::UserDefault::getInstance()->setBoolForKey("bBackgroundMusic", music);
        engine::UserDefault::getInstance()->setBoolForKey("bEffect", effects);
        // Called for its side effect: creation is the moment the switches are read.
        facade();
        // Drops whatever creation sent to the backend, so a test's counts start at zero.
        recorder->clear();
    }

    // Clip paths played so far with the monotonic time of each.
    std::vector<std::pair<std::string, double>> played() const {
        std::vector<std::pair<std::string, double>> out;
        for (const auto& r : recorder->recordsOf(AudioCall::PlayEffect)) out.emplace_back(r.path, r.time);
        return out;
    }
};

TEST_F(AudioGlobalTest, CreationSetsTheVolumesAndReadsTheSwitchesWithoutApplyingThem) {
    startWithSwitches(false, false);
    // Creates the facade a second time, now after the clear. The calls made by creation then stay
    // in the recorder, and the zero counts below prove that reading "off" pauses nothing.
    AudioGlobal::destroyInstance();
    recorder->clear();
    AudioGlobal* audio = facade();
    EXPECT_FLOAT_EQ(engine::audio().getMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(engine::audio().getEffectsVolume(), 1.0f);
    EXPECT_FALSE(audio->isBackgroundMusicEnabled());
    EXPECT_FALSE(audio->isEffectEnabled());
    EXPECT_EQ(count(AudioCall::PauseMusic), 0u);
    EXPECT_EQ(count(AudioCall::PauseAllEffects), 0u);
    // A second request returns the same instance instead of building another.
    EXPECT_EQ(facade(), audio);
}

TEST_F(AudioGlobalTest, SwitchesDefaultToOnAndPersistAcrossARestart) {
    EXPECT_TRUE(facade()->isBackgroundMusicEnabled());
    EXPECT_TRUE(facade()->isEffectEnabled());
    facade()->setBackgroundMusicEnabled(false);
    facade()->setEffectEnabled(false);
    // The default passed here is true, so a false answer can only come from a stored value, not
    // from a missing key.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("bBackgroundMusic", true));
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("bEffect", true));
    // Destroys both the facade and the store object, so the answers below must come from what was
    // saved.
    restartStore();
    EXPECT_FALSE(facade()->isBackgroundMusicEnabled());
    EXPECT_FALSE(facade()->isEffectEnabled());
}

TEST_F(AudioGlobalTest, MusicSwitchedOffAtStartPlaysNothingAndSwitchingOnOnlyResumes) {
    startWithSwitches(false, true);
    // The request is dropped, not kept for later: switching music on below sends a resume but no
    // play, and the track has to be asked for again.
    facade()->playBackgroundMusic("UILayer/music/system_stage_bgm.mp3", true);
    EXPECT_EQ(count(AudioCall::PlayMusic), 0u);

    facade()->setBackgroundMusicEnabled(true);
    EXPECT_EQ(count(AudioCall::ResumeMusic), 1u);
    EXPECT_EQ(count(AudioCall::PlayMusic), 0u) << "switching on starts no music";

    facade()->playBackgroundMusic("UILayer/music/system_stage_bgm.mp3", true);
    auto plays = recorder->recordsOf(AudioCall::PlayMusic);
    // Stops the test here if nothing was recorded, since the next lines read the first entry.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].path, "UILayer/music/system_stage_bgm.mp3");
    EXPECT_TRUE(plays[0].loop);
}

TEST_F(AudioGlobalTest, SwitchingMusicOffPausesIt) {
    facade()->playBackgroundMusic("m.mp3", true);
    facade()->setBackgroundMusicEnabled(false);
    EXPECT_EQ(count(AudioCall::PauseMusic), 1u);
    EXPECT_FALSE(facade()->isBackgroundMusicPlaying());
}

TEST_F(AudioGlobalTest, SwitchingEffectsOffPausesEveryEffectForcedOnesIncluded) {
    // Both effects loop, so neither can stop playing by reaching its end. The third argument of
    // the second call forces it past the effect switch.
    unsigned int normal = facade()->playEffect("a.mp3", true);
    unsigned int forced = facade()->playEffect("b.mp3", true, true);
    ASSERT_NE(normal, 0u);
    ASSERT_NE(forced, 0u);
    // Forcing matters when an effect is started. The switch itself pauses everything that already
    // plays, and switching on resumes the forced and the normal one alike.
    facade()->setEffectEnabled(false);
    EXPECT_EQ(count(AudioCall::PauseAllEffects), 1u);
    EXPECT_FALSE(engine::audio().isEffectPlaying(normal));
    EXPECT_FALSE(engine::audio().isEffectPlaying(forced));
    facade()->setEffectEnabled(true);
    EXPECT_EQ(count(AudioCall::ResumeAllEffects), 1u);
    EXPECT_TRUE(engine::audio().isEffectPlaying(normal));
    EXPECT_TRUE(engine::audio().isEffectPlaying(forced));
}

TEST_F(AudioGlobalTest, EffectsOffDropUnforcedPlaysAndForcedOnesStillSound) {
    startWithSwitches(true, false);
    // Id 0 is the answer for an effect that was not started; real plays have a nonzero id.
    EXPECT_EQ(facade()->playEffect("UtilitiesMusic/click.mp3", false, false), 0u);
    EXPECT_EQ(count(AudioCall::PlayEffect), 0u);
    // After the loop and force flags come pitch, pan and gain. Each gets a different value, so a
    // mix-up in passing them on would show.
    unsigned int id = facade()->playEffect("UtilitiesMusic/click.mp3", false, true, 1.5f, -0.5f, 0.8f);
    EXPECT_NE(id, 0u);
    auto plays = recorder->recordsOf(AudioCall::PlayEffect);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].id, id);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.5f);
    EXPECT_FLOAT_EQ(plays[0].pan, -0.5f);
    EXPECT_FLOAT_EQ(plays[0].gain, 0.8f);
}

// Which requests reach the engine for each switch state.
TEST_F(AudioGlobalTest, EachOperationFollowsItsSwitchRule) {
    // One facade call, the engine request it should cause, and whether that request still gets
    // through with music off or with effects off.
    struct Case {
        const char* name;
        std::function<void(AudioGlobal*)> call;
        AudioCall reaches;
        bool whileMusicOff, whileEffectsOff;
    };
    // Starting, resuming and preloading are held back by the matching switch, while stopping,
    // pausing and unloading pass in every state. The force flag lifts the effect switch for one
    // call. The effect id 1 is not taken from a play: the request is what counts, not its outcome.
    const std::vector<Case> cases = {
        {"preloadBackgroundMusic", [](AudioGlobal* a) { a->preloadBackgroundMusic("m.mp3"); },
         AudioCall::PreloadMusic, false, true},
        {"playBackgroundMusic", [](AudioGlobal* a) { a->playBackgroundMusic("m.mp3", false); },
         AudioCall::PlayMusic, false, true},
        {"stopBackgroundMusic", [](AudioGlobal* a) { a->stopBackgroundMusic(true); }, AudioCall::StopMusic,
         true, true},
        {"pauseBackgroundMusic", [](AudioGlobal* a) { a->pauseBackgroundMusic(); }, AudioCall::PauseMusic,
         true, true},
        {"resumeBackgroundMusic", [](AudioGlobal* a) { a->resumeBackgroundMusic(); }, AudioCall::ResumeMusic,
         false, true},
        {"rewindBackgroundMusic", [](AudioGlobal* a) { a->rewindBackgroundMusic(); }, AudioCall::RewindMusic,
         false, true},
        {"setBackgroundMusicVolume", [](AudioGlobal* a) { a->setBackgroundMusicVolume(0.3f); },
         AudioCall::SetMusicVolume, false, true},
        {"setEffectsVolume", [](AudioGlobal* a) { a->setEffectsVolume(0.3f, false); },
         AudioCall::SetEffectsVolume, true, false},
        {"setEffectsVolume forced", [](AudioGlobal* a) { a->setEffectsVolume(0.3f, true); },
         AudioCall::SetEffectsVolume, true, true},
        {"playEffect", [](AudioGlobal* a) { a->playEffect("e.mp3", false, false); }, AudioCall::PlayEffect,
         true, false},
        {"playEffect forced", [](AudioGlobal* a) { a->playEffect("e.mp3", false, true); },
         AudioCall::PlayEffect, true, true},
        {"preloadEffect", [](AudioGlobal* a) { a->preloadEffect("e.mp3", false); }, AudioCall::PreloadEffect,
         true, false},
        {"preloadEffect forced", [](AudioGlobal* a) { a->preloadEffect("e.mp3", true); },
         AudioCall::PreloadEffect, true, true},
        {"unloadEffect", [](AudioGlobal* a) { a->unloadEffect("e.mp3"); }, AudioCall::UnloadEffect, true,
         true},
        {"pauseEffect", [](AudioGlobal* a) { a->pauseEffect(1); }, AudioCall::PauseEffect, true, true},
        {"resumeEffect", [](AudioGlobal* a) { a->resumeEffect(1, false); }, AudioCall::ResumeEffect, true,
         false},
        {"resumeEffect forced", [](AudioGlobal* a) { a->resumeEffect(1, true); }, AudioCall::ResumeEffect,
         true, true},
        {"stopEffect", [](AudioGlobal* a) { a->stopEffect(1); }, AudioCall::StopEffect, true, true},
        {"pauseAllEffects", [](AudioGlobal* a) { a->pauseAllEffects(); }, AudioCall::PauseAllEffects, true,
         true},
        {"resumeAllEffects", [](AudioGlobal* a) { a->resumeAllEffects(); }, AudioCall::ResumeAllEffects, true,
         false},
        {"stopAllEffects", [](AudioGlobal* a) { a->stopAllEffects(); }, AudioCall::StopAllEffects, true,
         true},
    };
    // All four combinations of the two switches, so a call that wrongly obeys the other kind's
    // switch is found too.
    const struct {
        bool music, effects;
    } states[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& state : states) {
        for (const Case& c : cases) {
            // Each case gets a new facade and an empty recorder; otherwise records and volumes of
            // the case before would leak into the count.
            startWithSwitches(state.music, state.effects);
            c.call(facade());
            // A switch that is off blocks the call unless the case allows it. For
            // playBackgroundMusic with music off this is (false || false) && ..., so 0 records are
            // expected; with only effects off it is (true || false) && (false || true), so 1.
            // Forced playEffect has true for both and expects 1 even with everything off.
            bool expected = (state.music || c.whileMusicOff) && (state.effects || c.whileEffectsOff);
            EXPECT_EQ(count(c.reaches), expected ? 1u : 0u)
                << c.name << " with music " << (state.music ? "on" : "off") << ", effects "
                << (state.effects ? "on" : "off");
        }
    }
}

TEST_F(AudioGlobalTest, QueriesGiveNeutralAnswersWhileSwitchedOff) {
    // Gives the engine a track to play, so the true answer below has a reason.
    facade()->preloadBackgroundMusic("m.mp3");
    EXPECT_TRUE(facade()->willPlayBackgroundMusic());
    EXPECT_FLOAT_EQ(facade()->getBackgroundMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(facade()->getEffectsVolume(false), 1.0f);

    // Music is started before the switch goes off, so the negative answers that follow come from
    // the switch and not from a lack of music.
    facade()->playBackgroundMusic("m.mp3", true);
    facade()->setBackgroundMusicEnabled(false);
    facade()->setEffectEnabled(false);
    EXPECT_FALSE(facade()->willPlayBackgroundMusic());
    EXPECT_FLOAT_EQ(facade()->getBackgroundMusicVolume(), 0.f);
    EXPECT_FLOAT_EQ(facade()->getEffectsVolume(false), 0.f);
    // The forced query passes the switch and still reads 1.0, which shows that the 0 above is just
    // an answer and the engine's volume was left alone.
    EXPECT_FLOAT_EQ(facade()->getEffectsVolume(true), 1.0f);
    EXPECT_FALSE(facade()->isBackgroundMusicPlaying()) << "paused by the switch; the engine's own answer";
}

// --- Voice queue ---------------------------------------------------------------------------

class VoiceQueueTest : public AudioGlobalTest {
protected:
    // Puts a node into a running scene, because a voice queue is an action on a node and moves on
    // with the scene's frames.
    void SetUp() override {
        AudioGlobalTest::SetUp();
        scene = runEmptyScene();
        backdrop = engine::Node::create();
        scene->addChild(backdrop);
        // Taken last, as the zero point for the offsets; a test that queues again later has to set
        // it anew.
        start = engine::clock::monotonicSeconds();
    }
    // Seconds from the queue's start to each play, with one frame of slack checked by the caller.
    std::vector<double> offsets() const {
        std::vector<double> out;
        for (const auto& [path, time] : played()) out.push_back(time - start);
        return out;
    }
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (const auto& [path, time] : played()) out.push_back(path);
        return out;
    }
    // Clips start on a frame, not at an exact time, so one and a half frames of difference are
    // accepted.
    void expectOffsets(const std::vector<double>& expected) const {
        std::vector<double> got = offsets();
        // The sizes must match before the loop indexes both lists. A failure here leaves this
        // helper, while the calling test goes on.
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], expected[i], 1.5 * testsupport::kFrameSeconds) << "clip " << i;
    }

    engine::Scene* scene = nullptr;
    engine::Node* backdrop = nullptr;
    double start = 0;
};

TEST_F(VoiceQueueTest, TwoClipsPlayFiveSecondsApart) {
    facade()->playEffects(backdrop, 0.f, "v/1.mp3", "v/2.mp3", "", "");
    // Stops just short of the second slot at 5 s, so a clip that comes early is caught.
    advance(4.9);
    EXPECT_EQ(paths(), std::vector<std::string>{"v/1.mp3"});
    // Now 14.9 s in all, past the third slot at 10 s, where an empty clip must leave no play
    // behind.
    advance(10.0);
    EXPECT_EQ(paths(), (std::vector<std::string>{"v/1.mp3", "v/2.mp3"}));
    expectOffsets({0.0, 5.0});
}

TEST_F(VoiceQueueTest, LengthFollowsTheLastNonEmptyOfClipThreeAndFour) {
    struct Case {
        const char* clip3;
        const char* clip4;
        std::vector<std::string> heard;
        std::vector<double> at;
    };
    // Slot n begins 5 * (n - 1) seconds after the start, so clip four comes at 15 s whether or not
    // clip three is empty. Empty clips at the end add no play.
    const Case cases[] = {
        {"v/3.mp3", "", {"v/1.mp3", "v/2.mp3", "v/3.mp3"}, {0, 5, 10}},
        {"v/3.mp3", "v/4.mp3", {"v/1.mp3", "v/2.mp3", "v/3.mp3", "v/4.mp3"}, {0, 5, 10, 15}},
        // The empty third clip keeps its slot in silence.
        {"", "v/4.mp3", {"v/1.mp3", "v/2.mp3", "v/4.mp3"}, {0, 5, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("clip3 \"") + c.clip3 + "\", clip4 \"" + c.clip4 + "\"");
        recorder->clear();
        // Every case queues on the same node, so the zero point moves along with it.
        start = engine::clock::monotonicSeconds();
        engine::Action* queue = facade()->playEffects(backdrop, 0.f, "v/1.mp3", "v/2.mp3", c.clip3, c.clip4);
        ASSERT_NE(queue, nullptr);
        // Long enough for the last slot at 15 s, so the queue is finished before the next case
        // starts its own.
        advance(20.0);
        EXPECT_EQ(paths(), c.heard);
        expectOffsets(c.at);
        EXPECT_EQ(backdrop->getNumberOfRunningActions(), 0u) << "the queue ends after its last clip";
    }
}

TEST_F(VoiceQueueTest, QueuedClipsAfterTheFirstArePreloadedAtOnce) {
    facade()->playEffects(backdrop, 0.f, "v/1.mp3", "v/2.mp3", "", "v/4.mp3");
    std::vector<std::string> preloaded;
    // The first clip is missing from the preloads, and the empty third name is skipped instead of
    // being requested.
    for (const auto& r : recorder->recordsOf(AudioCall::PreloadEffect)) preloaded.push_back(r.path);
    EXPECT_EQ(preloaded, (std::vector<std::string>{"v/2.mp3", "v/4.mp3"}));
    EXPECT_EQ(count(AudioCall::PlayEffect), 0u) << "nothing plays before the first frame";
}

TEST_F(VoiceQueueTest, TheDelayComesBeforeTheFirstClip) {
    // The delay shifts the whole queue: the second clip comes at 1.5 + 5 = 6.5 s.
    facade()->playEffects(backdrop, 1.5f, "v/1.mp3", "v/2.mp3", "", "");
    advance(1.4);
    EXPECT_EQ(count(AudioCall::PlayEffect), 0u);
    advance(10.0);
    expectOffsets({1.5, 6.5});
}

TEST_F(VoiceQueueTest, QueuesSoundWhileEffectsAreSwitchedOff) {
    // With this switch off an unforced playEffect would be dropped. The queue's clips are heard,
    // so it has to play them as forced.
    facade()->setEffectEnabled(false);
    facade()->playEffects(backdrop, 0.f, "v/1.mp3", "v/2.mp3", "", "");
    advance(6.0);
    EXPECT_EQ(paths(), (std::vector<std::string>{"v/1.mp3", "v/2.mp3"}));
    for (const auto& r : recorder->recordsOf(AudioCall::PlayEffect)) {
        EXPECT_FALSE(r.loop);
        EXPECT_FLOAT_EQ(r.pitch, 1.0f);
        EXPECT_FLOAT_EQ(r.pan, 0.0f);
        EXPECT_FLOAT_EQ(r.gain, 1.0f);
    }
}

TEST_F(VoiceQueueTest, StoppingTheQueueAfterTheFirstClipSilencesTheRest) {
    engine::Action* queue = facade()->playEffects(backdrop, 0.f, "v/1.mp3", "v/2.mp3", "v/3.mp3", "v/4.mp3");
    advance(1.0);
    EXPECT_EQ(paths(), std::vector<std::string>{"v/1.mp3"});
    // The returned action is the handle for the entire queue. Clips not yet played exist only as
    // its later steps, so stopping it at 1 s leaves nothing to start at 5, 10 or 15 s.
    backdrop->stopAction(queue);
    advance(20.0);
    EXPECT_EQ(paths(), std::vector<std::string>{"v/1.mp3"});
}

TEST_F(VoiceQueueTest, RemovingTheNodeEndsTheQueue) {
    facade()->playEffects(backdrop, 0.f, "v/1.mp3", "v/2.mp3", "", "");
    advance(1.0);
    // The queue belongs to the node, so it ends with the node's removal. The checks after this
    // read the recorder and do not touch the node again.
    backdrop->removeFromParent();
    advance(10.0);
    EXPECT_EQ(paths(), std::vector<std::string>{"v/1.mp3"});
}

TEST_F(VoiceQueueTest, WithoutANodeNothingIsQueued) {
    // A null node is answered with a null action and a log line, so callers that keep the handle
    // must be ready for null.
    EXPECT_EQ(facade()->playEffects(nullptr, 0.f, "v/1.mp3", "v/2.mp3", "", ""), nullptr);
    advance(6.0);
    EXPECT_EQ(count(AudioCall::PlayEffect), 0u);
    EXPECT_TRUE(logContains("no node for the voice queue"));
}

}  // namespace
