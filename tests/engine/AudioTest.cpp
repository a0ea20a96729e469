#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/RecordingAudioBackend.h"

using namespace engine;

namespace engine {
void PrintTo(AudioCall call, std::ostream* os) { *os << audioCallName(call); }
}  // namespace engine

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock::setSource(&_clock);
        setLogToStderr(false);
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
        audio().reset();
        rec = static_cast<RecordingAudioBackend*>(audio().setBackend(std::make_unique<RecordingAudioBackend>()));
        // Resources live under "/res/"; anything not listed is missing.
        audio().setPathResolver([this](const std::string& name) {
            return files.count(name) ? "/res/" + name : std::string();
        });
    }
    void TearDown() override {
        audio().reset();
        setLogSink({});
        setLogToStderr(true);
        clock::setSource(nullptr);
    }
    void advance(double seconds) { _clock.advance(seconds); }
    bool logged(const std::string& part) const {
        for (const std::string& line : logLines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::set<std::string> files{"sound/right.mp3", "sound/wrong.mp3", "sound/bubble.mp3", "music/bg.mp3",
                                "music/pet.mp3"};
    RecordingAudioBackend* rec = nullptr;
    std::vector<std::string> logLines;

private:
    ManualClock _clock{1'600'000'000'000'000};
};

TEST_F(AudioTest, EffectIdsCountUpFromOneAndEveryArgumentIsRecorded) {
    advance(2.5);
    EXPECT_EQ(audio().playEffect("sound/right.mp3"), 1u);
    EXPECT_EQ(audio().playEffect("sound/bubble.mp3", true, 1.5f, -0.5f, 0.25f), 2u);
    EXPECT_EQ(audio().playEffect("sound/right.mp3"), 3u);

    auto plays = rec->recordsOf(AudioCall::PlayEffect);
    ASSERT_EQ(plays.size(), 3u);
    const AudioRecord& r = plays[1];
    EXPECT_EQ(r.path, "sound/bubble.mp3");
    EXPECT_EQ(r.fullPath, "/res/sound/bubble.mp3");
    EXPECT_TRUE(r.found);
    EXPECT_TRUE(r.loop);
    EXPECT_FLOAT_EQ(r.pitch, 1.5f);
    EXPECT_FLOAT_EQ(r.pan, -0.5f);
    EXPECT_FLOAT_EQ(r.gain, 0.25f);
    EXPECT_EQ(r.id, 2u);
    EXPECT_DOUBLE_EQ(r.time, 2.5);
    EXPECT_EQ(r.wallMillis, 1'600'000'000'000 + 2500);

    EXPECT_FALSE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(plays[0].pan, 0.0f);
    EXPECT_FLOAT_EQ(plays[0].gain, 1.0f);
    EXPECT_EQ(rec->playedEffects(),
              (std::vector<std::string>{"sound/right.mp3", "sound/bubble.mp3", "sound/right.mp3"}));
}

TEST_F(AudioTest, MissingFilePlaysNothingReturnsZeroAndLogs) {
    audio().playMusic("music/bg.mp3", true);
    EXPECT_EQ(audio().playEffect("sound/absent.mp3", true), 0u);
    audio().playMusic("music/absent.mp3", true);
    audio().preloadEffect("sound/absent2.mp3");

    EXPECT_TRUE(logged("sound/absent.mp3"));
    EXPECT_TRUE(logged("music/absent.mp3"));
    EXPECT_TRUE(logged("sound/absent2.mp3"));
    // The music that was playing goes on; the missing one never started.
    EXPECT_TRUE(audio().isMusicPlaying());
    auto musics = rec->recordsOf(AudioCall::PlayMusic);
    ASSERT_EQ(musics.size(), 2u);
    EXPECT_TRUE(musics[0].found);
    EXPECT_FALSE(musics[1].found);
    EXPECT_EQ(musics[1].path, "music/absent.mp3");

    auto plays = rec->recordsOf(AudioCall::PlayEffect);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FALSE(plays[0].found);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_EQ(plays[0].id, 0u);
    EXPECT_EQ(rec->activeEffectCount(), 0u);
    // The next real effect still gets the first id.
    EXPECT_EQ(audio().playEffect("sound/right.mp3"), 1u);
}

TEST_F(AudioTest, StoppingUnknownOrStaleIdsLeavesOtherEffectsAlone) {
    unsigned int first = audio().playEffect("sound/bubble.mp3", true);
    audio().stopEffect(first);
    unsigned int second = audio().playEffect("sound/right.mp3", true);
    ASSERT_NE(second, 0u);
    ASSERT_NE(second, first);

    for (unsigned int id : {first, 0u, 999u}) {
        audio().stopEffect(id);
        audio().pauseEffect(id);
        audio().resumeEffect(id);
        EXPECT_FALSE(audio().isEffectPlaying(id)) << id;
    }
    EXPECT_TRUE(audio().isEffectPlaying(second));
    EXPECT_EQ(rec->activeEffectCount(), 1u);
}

TEST_F(AudioTest, EffectsPlayForTheirDurationLoopUntilStoppedAndPauseHoldsTime) {
    rec->setEffectDuration(0.5);
    unsigned int shortOne = audio().playEffect("sound/right.mp3");
    unsigned int held = audio().playEffect("sound/wrong.mp3");
    unsigned int loop = audio().playEffect("sound/bubble.mp3", true);

    advance(0.2);
    audio().pauseEffect(held);
    EXPECT_FALSE(audio().isEffectPlaying(held));
    advance(0.2);
    EXPECT_TRUE(audio().isEffectPlaying(shortOne));
    advance(0.1);
    EXPECT_FALSE(audio().isEffectPlaying(shortOne));

    advance(10.0);
    audio().resumeEffect(held);
    EXPECT_TRUE(audio().isEffectPlaying(held));
    advance(0.29);
    EXPECT_TRUE(audio().isEffectPlaying(held));
    advance(0.02);
    EXPECT_FALSE(audio().isEffectPlaying(held));

    EXPECT_TRUE(audio().isEffectPlaying(loop));
    audio().pauseAllEffects();
    EXPECT_FALSE(audio().isEffectPlaying(loop));
    audio().resumeAllEffects();
    EXPECT_TRUE(audio().isEffectPlaying(loop));
    audio().stopAllEffects();
    EXPECT_FALSE(audio().isEffectPlaying(loop));
    EXPECT_EQ(rec->activeEffectCount(), 0u);
}

TEST_F(AudioTest, VolumesStartAtOneAndAreClampedIntoRange) {
    EXPECT_FLOAT_EQ(audio().getMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 1.0f);
    struct Case {
        float set;
        float expected;
    };
    const Case cases[] = {{0.5f, 0.5f}, {0.7f, 0.7f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        audio().setMusicVolume(c.set);
        audio().setEffectsVolume(c.set);
        EXPECT_FLOAT_EQ(audio().getMusicVolume(), c.expected) << c.set;
        EXPECT_FLOAT_EQ(audio().getEffectsVolume(), c.expected) << c.set;
        EXPECT_FLOAT_EQ(rec->musicVolume(), c.expected) << c.set;
        EXPECT_FLOAT_EQ(rec->effectsVolume(), c.expected) << c.set;
    }
    EXPECT_EQ(rec->recordsOf(AudioCall::SetMusicVolume).size(), std::size(cases));
}

TEST_F(AudioTest, NewBackendTakesTheVolumesInForce) {
    audio().setMusicVolume(0.5f);
    audio().setEffectsVolume(0.25f);
    auto* fresh = static_cast<RecordingAudioBackend*>(audio().setBackend(std::make_unique<RecordingAudioBackend>()));
    EXPECT_FLOAT_EQ(fresh->musicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(fresh->effectsVolume(), 0.25f);
    EXPECT_TRUE(fresh->records().empty());
    EXPECT_EQ(audio().playEffect("sound/right.mp3"), 1u);
}

TEST_F(AudioTest, MusicPausesResumesRewindsAndReportsWhetherItWillPlay) {
    EXPECT_FALSE(audio().willPlayMusic());
    EXPECT_FALSE(audio().isMusicPlaying());
    audio().preloadMusic("music/bg.mp3");
    EXPECT_TRUE(audio().willPlayMusic());
    EXPECT_FALSE(audio().isMusicPlaying());

    audio().playMusic("music/bg.mp3", true);
    EXPECT_TRUE(audio().isMusicPlaying());
    audio().pauseMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    audio().resumeMusic();
    EXPECT_TRUE(audio().isMusicPlaying());
    audio().pauseMusic();
    audio().rewindMusic();
    EXPECT_TRUE(audio().isMusicPlaying());

    audio().stopMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_TRUE(audio().willPlayMusic());
    audio().resumeMusic();
    audio().rewindMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    audio().stopMusic(true);
    EXPECT_FALSE(audio().willPlayMusic());

    auto stops = rec->recordsOf(AudioCall::StopMusic);
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_FALSE(stops[0].releaseData);
    EXPECT_TRUE(stops[1].releaseData);
    std::vector<AudioCall> calls;
    for (const AudioRecord& r : rec->records()) calls.push_back(r.call);
    EXPECT_EQ(calls, (std::vector<AudioCall>{AudioCall::PreloadMusic, AudioCall::PlayMusic, AudioCall::PauseMusic,
                                             AudioCall::ResumeMusic, AudioCall::PauseMusic, AudioCall::RewindMusic,
                                             AudioCall::StopMusic, AudioCall::ResumeMusic, AudioCall::RewindMusic,
                                             AudioCall::StopMusic}));
}

TEST_F(AudioTest, NonLoopingMusicEndsAfterItsDuration) {
    rec->setMusicDuration(3.0);
    audio().playMusic("music/pet.mp3", false);
    advance(2.9);
    EXPECT_TRUE(audio().isMusicPlaying());
    advance(0.2);
    EXPECT_FALSE(audio().isMusicPlaying());
    audio().playMusic("music/bg.mp3", true);
    advance(100.0);
    EXPECT_TRUE(audio().isMusicPlaying());
}

TEST_F(AudioTest, UnloadStopsThatEffectOnly) {
    unsigned int a = audio().playEffect("sound/bubble.mp3", true);
    unsigned int b = audio().playEffect("sound/right.mp3", true);
    audio().unloadEffect("sound/bubble.mp3");
    audio().unloadEffect("sound/never-there.mp3");
    EXPECT_FALSE(audio().isEffectPlaying(a));
    EXPECT_TRUE(audio().isEffectPlaying(b));
    EXPECT_EQ(rec->recordsOf(AudioCall::UnloadEffect).size(), 1u);
}

TEST(AudioDefaultResolver, FindsExistingFilesOnly) {
    auto dir = std::filesystem::temp_directory_path() /
               ("audio-resolver-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
    std::filesystem::create_directories(dir);
    std::string file = (dir / "ding.wav").string();
    std::ofstream(file) << "RIFF";

    audio().reset();
    auto* rec = static_cast<RecordingAudioBackend*>(audio().setBackend(std::make_unique<RecordingAudioBackend>()));
    setLogToStderr(false);
    EXPECT_NE(audio().playEffect(file), 0u);
    EXPECT_EQ(audio().playEffect((dir / "none.wav").string()), 0u);
    EXPECT_EQ(audio().playEffect(dir.string()), 0u);  // a directory is not a sound
    EXPECT_EQ(audio().playEffect(""), 0u);
    setLogToStderr(true);
    EXPECT_EQ(rec->recordsOf(AudioCall::PlayEffect)[0].fullPath, file);
    audio().reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
