/*
 * Plays short generated WAV files through the global audio() front end, mostly on SDL's dummy
 * driver, and checks the ids, play states and memory use that come back. The fixture writes the
 * sound files into a directory of its own, collects log lines and resets audio() around each test.
 * A test sets SDL_AUDIODRIVER first, then creates a backend and hands it to audio(). Effects and
 * music end in real time, so tests that wait for an end poll for it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/SdlMixerAudioBackend.h"
#include "engine/SilentAudioBackend.h"

using namespace engine;

namespace {

// Writes the low byte first, as WAV wants: 22050 is 0x5622 and goes out as 0x22, 0x56.
void put16(std::ofstream& out, uint16_t v) {
    char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void put32(std::ofstream& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

/// A mono 16-bit PCM WAV of a 440 Hz tone.
void writeTone(const std::string& path, double seconds) {
    // Half a second gives 11025 samples, so 22050 data bytes and a RIFF size of 22086. The 36
    // counts what follows the size field besides the samples: 4 for "WAVE", 24 for the format
    // chunk, 8 for the data chunk's header.
    const uint32_t rate = 22050;
    const auto samples = static_cast<uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        double v = std::sin(2.0 * M_PI * 440.0 * i / rate) * 8000.0;
        // The step through int16_t matters: converting a negative double straight to an unsigned
        // type is undefined, while int16_t to uint16_t keeps the two's complement bits, so -1
        // becomes 0xffff.
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
}

// Polls every 10 ms for about five seconds of real time. The last call catches a condition that
// came true during the final sleep.
template <class Pred>
bool waitFor(Pred pred) {
    for (int i = 0; i < 500; ++i) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return pred();
}

class SdlMixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("sdl-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        tone = (dir / "tone.wav").string();
        blip = (dir / "blip.wav").string();
        junk = (dir / "junk.ogg").string();
        writeTone(tone, 0.5);
        writeTone(blip, 0.05);
        std::ofstream(junk) << "not a sound at all";
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
        audio().reset();
    }
    void TearDown() override {
        // Resetting audio() comes before the sink is removed, so lines logged while the backend
        // shuts down still have a live logLines to land in. The sink captures this fixture and
        // must not outlast it.
        audio().reset();
        setLogSink({});
        ::unsetenv("SDL_AUDIODRIVER");
        std::filesystem::remove_all(dir);
    }
    bool logged(const std::string& part) const {
        for (const std::string& line : logLines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::filesystem::path dir;
    std::string tone, blip, junk;
    std::vector<std::string> logLines;
};

TEST_F(SdlMixerAudioTest, PlaysEffectsAndMusicOnTheDummyDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<AudioBackend> made = SdlMixerAudioBackend::create();
    // create() can also return a silent backend, which hands out ids too; the cast makes sure the
    // mixer itself is under test.
    ASSERT_NE(dynamic_cast<SdlMixerAudioBackend*>(made.get()), nullptr) << "SDL audio did not open";
    audio().setBackend(std::move(made));

    unsigned int loop = audio().playEffect(tone, true, 1.0f, -0.5f, 0.5f);
    unsigned int once = audio().playEffect(blip, false, 1.0f, 0.8f);
    ASSERT_NE(loop, 0u);
    ASSERT_NE(once, 0u);
    EXPECT_NE(loop, once);
    EXPECT_TRUE(audio().isEffectPlaying(loop));
    // The blip lasts 0.05 s and is not looped, so it ends by itself; the looping tone has to be
    // stopped.
    EXPECT_TRUE(waitFor([&] { return !audio().isEffectPlaying(once); }));

    audio().pauseEffect(loop);
    EXPECT_FALSE(audio().isEffectPlaying(loop));
    audio().resumeEffect(loop);
    EXPECT_TRUE(audio().isEffectPlaying(loop));
    audio().stopEffect(loop);
    EXPECT_FALSE(audio().isEffectPlaying(loop));

    // Stale and unknown ids do not touch the effect now on the freed channel.
    unsigned int next = audio().playEffect(tone, true);
    // Both earlier effects are over, 0 is what a failed play returns, and 12345 stands for an id
    // not handed out here.
    for (unsigned int id : {loop, once, 0u, 12345u}) {
        audio().stopEffect(id);
        audio().pauseEffect(id);
    }
    EXPECT_TRUE(audio().isEffectPlaying(next));
    audio().setEffectsVolume(0.3f);
    audio().stopAllEffects();
    EXPECT_FALSE(audio().isEffectPlaying(next));

    // A missing file and one that cannot be decoded both give id 0.
    EXPECT_EQ(audio().playEffect((dir / "absent.wav").string()), 0u);
    EXPECT_EQ(audio().playEffect(junk), 0u);
    EXPECT_TRUE(logged("junk.ogg"));

    audio().playMusic(tone, true);
    EXPECT_TRUE(audio().isMusicPlaying());
    audio().pauseMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    audio().resumeMusic();
    EXPECT_TRUE(audio().isMusicPlaying());
    audio().rewindMusic();
    EXPECT_TRUE(audio().isMusicPlaying());
    audio().setMusicVolume(0.5f);
    audio().stopMusic(true);
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_FALSE(audio().willPlayMusic());

    audio().playMusic(blip, false);
    EXPECT_TRUE(waitFor([] { return !audio().isMusicPlaying(); }));
}

TEST_F(SdlMixerAudioTest, DecodedEffectsStayWithinTheirBudgetAndComeBackWhenPlayedAgain) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<AudioBackend> made = SdlMixerAudioBackend::create();
    // The raw pointer is taken before the move and stays usable while audio() keeps the backend.
    auto* mixer = dynamic_cast<SdlMixerAudioBackend*>(made.get());
    ASSERT_NE(mixer, nullptr) << "SDL audio did not open";
    audio().setBackend(std::move(made));

    // Voice lines of about a fifth of the budget each once decoded (44.1 kHz stereo 16-bit).
    const std::size_t budget = SdlMixerAudioBackend::getEffectBudgetBytes();
    // Decoded sound takes 44100 * 4 = 176400 bytes a second, so a budget of 8820000 bytes would
    // make each voice 10 s long. Twelve voices need about 2.4 budgets, which forces some out.
    const double seconds = double(budget) / 5 / (44100.0 * 4);
    std::vector<std::string> voices;
    for (int i = 0; i < 12; ++i) {
        voices.push_back((dir / ("voice" + std::to_string(i) + ".wav")).string());
        writeTone(voices.back(), seconds);
    }
    // A long effect looping since the start stays, however old.
    unsigned int loop = audio().playEffect(voices[0], true);
    ASSERT_NE(loop, 0u);
    for (std::size_t i = 1; i < voices.size(); ++i) {
        audio().preloadEffect(voices[i]);
        EXPECT_LE(mixer->getEffectBytes(), budget) << voices[i];
    }
    EXPECT_TRUE(audio().isEffectPlaying(loop));

    // One let go is decoded again when it plays.
    unsigned int again = audio().playEffect(voices[1]);
    EXPECT_NE(again, 0u);
    EXPECT_TRUE(audio().isEffectPlaying(again));
    EXPECT_LE(mixer->getEffectBytes(), budget);
    EXPECT_FALSE(logged("cannot load effect"));

    audio().stopAllEffects();
    audio().unloadEffect(voices[1]);
    EXPECT_LE(mixer->getEffectBytes(), budget);
}

TEST_F(SdlMixerAudioTest, FallsBackToSilenceWithoutAnAudioDevice) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::unique_ptr<AudioBackend> made = SdlMixerAudioBackend::create();
    // Without a device create() still returns a usable backend, and playing gives a non-zero id,
    // so callers do not take silence for a failed load.
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(made.get()), nullptr);
    EXPECT_TRUE(logged("sound is off"));
    audio().setBackend(std::move(made));
    EXPECT_NE(audio().playEffect(tone), 0u);
}

}  // namespace
