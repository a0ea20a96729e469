/*
 * Checks how long a video plays, which events it reports, and what it shows and sounds like. One
 * group builds small MP4 files in memory, box by box, and hands them to the duration reader. The
 * next plays such files from the resource directory, moves time forward in explicit steps and
 * compares the recorded events with the expected list. Another plays a real movie from the
 * fixtures, reads pixels back from the drawn frame and looks at the calls that reached a recording
 * audio backend.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Texture2D.h"
#include "engine/Scene.h"
#include "engine/ui/VideoPlayer.h"

using namespace engine;
using engine::ui::VideoPlayer;
using rendertest::RenderFixture;
using VideoEvent = engine::ui::VideoPlayer::EventType;

namespace {

// --- A few MP4 boxes, built byte by byte ------------------------------------------------------

using Bytes = std::vector<uint8_t>;

// Writes big-endian, as MP4 stores its numbers: 600 becomes 00 00 02 58. Bits above the low 32 are
// dropped.
void put32(Bytes& b, uint64_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}
void put64(Bytes& b, uint64_t v) {
    put32(b, v >> 32);
    put32(b, v & 0xFFFFFFFFu);
}
// The size field counts itself and the type, 4 bytes each, so a box without payload has size 8.
Bytes box(const char* type, const Bytes& payload) {
    Bytes b;
    put32(b, payload.size() + 8);
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// The payload is 16 bytes and the whole box 24. Tests use ftyp().size() as the offset of the box
// that follows.
Bytes ftyp() { return box("ftyp", {'i', 's', 'o', 'm', 0, 0, 2, 0, 'i', 's', 'o', 'm', 'm', 'p', '4', '1'}); }
// Movie header, version 0: times and sizes of 32 bits.
Bytes mvhd0(uint32_t timescale, uint32_t duration) {
    Bytes p{0, 0, 0, 0};
    put32(p, 0);  // creation
    put32(p, 0);  // modification
    put32(p, timescale);
    put32(p, duration);
    // The payload comes to 100 bytes and the box to 108.
    p.resize(p.size() + 80, 0);  // rate, volume, matrix, next track id...
    return box("mvhd", p);
}
// Version 1 widens both dates and the duration to 64 bits but leaves the timescale at 32. The
// timescale therefore starts at payload byte 20, where version 0 has it at byte 12.
Bytes mvhd1(uint32_t timescale, uint64_t duration) {
    Bytes p{1, 0, 0, 0};
    put64(p, 0);
    put64(p, 0);
    put32(p, timescale);
    put64(p, duration);
    p.resize(p.size() + 80, 0);
    return box("mvhd", p);
}
Bytes mdat(std::size_t n) { return box("mdat", Bytes(n, 0xAB)); }

TEST(Mp4HeaderTest, DurationComesFromTheMovieHeader) {
    Bytes large;  // a box with a 64-bit size in front of the movie box
    // A size field of 1 says that the real size follows the type as 64 bits. That size counts 16
    // header bytes and 4 of payload, 20 in all. A reader that took the 1 literally would not find
    // the movie box behind it.
    put32(large, 1);
    large.insert(large.end(), {'f', 'r', 'e', 'e'});
    put64(large, 16 + 4);
    large.insert(large.end(), {0, 0, 0, 0});
    Bytes toEnd = cat({ftyp(), box("moov", mvhd0(600, 1800))});
    toEnd[ftyp().size() + 3] = 0;  // moov size 0: runs to the end of the file
    // All four size bytes must be 0. The movie box starts at offset 24 and its size was 116, which
    // the last byte held alone.
    toEnd[ftyp().size() + 0] = toEnd[ftyp().size() + 1] = toEnd[ftyp().size() + 2] = 0;
    // Seconds are duration over timescale: 2500 / 1000 = 2.5, and 48000 * 3600 / 48000 = 3600. The
    // version 1 case puts an empty box ahead of the movie header, so the reader also has to step
    // over boxes inside the movie box.
    const struct {
        const char* name;
        Bytes bytes;
        double seconds;
    } cases[] = {
        {"version 0", cat({ftyp(), box("moov", mvhd0(1000, 2500))}), 2.5},
        {"movie box after the media", cat({ftyp(), mdat(5000), box("moov", mvhd0(90000, 900000))}), 10.0},
        {"version 1", cat({ftyp(), box("moov", cat({box("trak", {}), mvhd1(48000, 48000ull * 3600)}))}), 3600.0},
        {"64-bit box size before", cat({ftyp(), large, box("moov", mvhd0(25, 50))}), 2.0},
        {"movie box to the end of the file", toEnd, 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double seconds = -1;
        ASSERT_TRUE(VideoPlayer::readMp4Duration(c.bytes.data(), c.bytes.size(), seconds));
        EXPECT_DOUBLE_EQ(seconds, c.seconds);
    }
}

TEST(Mp4HeaderTest, DamagedHeadersGiveNoDuration) {
    Bytes good = cat({ftyp(), box("moov", mvhd0(1000, 2500))});
    Bytes lying = good;
    // The box is 116 bytes long and now claims 240.
    lying[ftyp().size() + 3] = 0xF0;  // the movie box claims more than the file holds
    Bytes tooSmall = good;
    tooSmall[ftyp().size() + 3] = 4;  // smaller than its own header
    // The truncated case keeps 70 of 140 bytes, which leaves 46 of the 116 the movie box declares.
    // A timescale of 0 would mean a division by zero, and a version 0 duration with all bits set
    // is the format's mark for an unknown length.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"no movie box", cat({ftyp(), mdat(100)})},
        {"truncated header", Bytes(good.begin(), good.end() - 70)},
        {"timescale 0", cat({ftyp(), box("moov", mvhd0(0, 2500))})},
        {"unknown duration", cat({ftyp(), box("moov", mvhd0(1000, 0xFFFFFFFFu))})},
        {"version 7", [] {
             Bytes m = mvhd0(1000, 2500);
             // Byte 8 of the box is the version, right after the size and the type.
             m[8] = 7;
             return cat({ftyp(), box("moov", m)});
         }()},
        {"box longer than the file", lying},
        {"box smaller than its header", tooSmall},
        {"not an mp4", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double seconds = -1;
        EXPECT_FALSE(VideoPlayer::readMp4Duration(c.bytes.data(), c.bytes.size(), seconds));
    }
    // A null pointer is refused even when the length says there are bytes.
    double seconds = 0;
    EXPECT_FALSE(VideoPlayer::readMp4Duration(nullptr, 10, seconds));
}

// --- The player -------------------------------------------------------------------------------

class VideoPlayerTest : public RenderFixture {
protected:
    // Builds a player centred on (512, 320) and adds it to the running scene, starting an empty
    // scene only if there is none. A test writes its video first, because the file name is set in
    // here. The listener is attached after that, so events holds what is reported from then on.
    VideoPlayer* player(const std::string& file) {
        if (!runningScene()) runEmptyScene();
        VideoPlayer* p = VideoPlayer::create();
        p->setKeepAspectRatioEnabled(true);
        p->setAnchorPoint(Vec2(0.5f, 0.5f));
        p->setPosition(512, 320);
        p->setContentSize(Size(1136, 768));
        p->setFileName(file);
        p->addEventListener([this](Ref*, VideoEvent e) { events.push_back(e); });
        runningScene()->addChild(p);
        return p;
    }
    void writeVideo(const std::string& name, const Bytes& bytes) {
        ASSERT_TRUE(testsupport::writeFile(res(name), std::string(bytes.begin(), bytes.end())));
    }
    std::vector<VideoEvent> events;
};

TEST_F(VideoPlayerTest, PlaysForTheHeaderDurationOnTheFrameClock) {
    // The media bytes are filler, so the 2.5 s can only come from the header.
    writeVideo("g20_vedio_1.mp4", cat({ftyp(), mdat(2000), box("moov", mvhd0(1000, 2500))}));
    VideoPlayer* p = player("g20_vedio_1.mp4");
    EXPECT_TRUE(p->hasHeaderDuration());
    EXPECT_FLOAT_EQ(p->getDuration(), 2.5f);
    p->play();
    EXPECT_EQ(events, (std::vector<VideoEvent>{VideoEvent::PLAYING}));
    advance(2.4);
    EXPECT_TRUE(p->isPlaying());
    advance(0.1);
    EXPECT_EQ(events, (std::vector<VideoEvent>{VideoEvent::PLAYING, VideoEvent::COMPLETED}));
    EXPECT_FALSE(p->isPlaying());
    advance(5.0);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(VideoPlayerTest, PauseResumeAndStopReportAndHoldTheClock) {
    // Two units at one per second make 2 s of play, reached below as 1.0 + 0.5 + 0.5. The 10 s in
    // pause and the 3 s under the paused director do not count.
    writeVideo("v.mp4", cat({ftyp(), box("moov", mvhd0(1, 2))}));
    VideoPlayer* p = player("v.mp4");
    p->pause();  // not playing: nothing
    p->resume();
    p->stop();
    EXPECT_TRUE(events.empty());
    p->play();
    advance(1.0);
    p->pause();
    // Pausing twice reports PAUSED once.
    p->pause();
    advance(10.0);  // the app in the background
    EXPECT_NEAR(p->getCurrentTime(), 1.0f, 1e-4f);
    p->resume();
    advance(0.5);
    Director::getInstance()->pause();  // a paused director holds it too
    advance(3.0);
    Director::getInstance()->resume();
    EXPECT_TRUE(p->isPlaying());
    advance(0.5);
    EXPECT_EQ(events, (std::vector<VideoEvent>{VideoEvent::PLAYING, VideoEvent::PAUSED, VideoEvent::PLAYING,
                                               VideoEvent::COMPLETED}));
    // A completed video can be played again; stopping it puts the position back to 0.
    p->play();
    p->stop();
    EXPECT_EQ(events.back(), VideoEvent::STOPPED);
    EXPECT_FLOAT_EQ(p->getCurrentTime(), 0.f);
}

TEST_F(VideoPlayerTest, CoveredSceneHoldsTheVideoWithoutEvents) {
    writeVideo("v.mp4", cat({ftyp(), box("moov", mvhd0(1, 2))}));
    VideoPlayer* p = player("v.mp4");
    p->play();
    advance(1.0);
    Director::getInstance()->pushScene(Scene::create());
    // One of the 2 s has been played, so these 5 s would end the video if the covered scene kept
    // its clock running.
    advance(5.0);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(events, (std::vector<VideoEvent>{VideoEvent::PLAYING}));
    Director::getInstance()->popScene();
    advance(1.0);
    EXPECT_EQ(events, (std::vector<VideoEvent>{VideoEvent::PLAYING, VideoEvent::COMPLETED}));
}

TEST_F(VideoPlayerTest, FileThatCannotPlayReportsStoppedAndNeverCompletes) {
    const std::string movie = testsupport::readFile(fixture("video/movie.mp4"));
    ASSERT_GT(movie.size(), 1000u);
    writeVideo("garbage.mp4", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9});
    writeVideo("truncated.mp4", Bytes(movie.begin(), movie.begin() + movie.size() / 2));
    for (const char* file : {"missing.mp4", "garbage.mp4", "truncated.mp4"}) {
        SCOPED_TRACE(file);
        events.clear();
        // An emptied log makes sure the file name found below was logged for this player.
        clearLog();
        VideoPlayer* p = player(file);
        EXPECT_TRUE(logContains(file));
        EXPECT_TRUE(p->hasFailed());
        EXPECT_FALSE(p->isDecoding());
        p->play();
        EXPECT_FALSE(p->isPlaying());
        advance(8.0);
        // The failed play is answered with a single STOPPED, and the 8 s add nothing to it.
        EXPECT_EQ(events, (std::vector<VideoEvent>{VideoEvent::STOPPED}));
        p->removeFromParent();
    }
}

TEST_F(VideoPlayerTest, UrlPlaysForTheFallbackTime) {
    VideoPlayer* p = player("");
    p->setURL("https://example.invalid/lesson.mp4");
    // The play time is taken from this value, so the test can expect the end at exactly 1.5 s.
    p->setFallbackDuration(1.5f);
    p->play();
    advance(1.5);
    EXPECT_EQ(events, (std::vector<VideoEvent>{VideoEvent::PLAYING, VideoEvent::COMPLETED}));
}

// --- Decoding a real movie ---------------------------------------------------------------------

class DecodedVideoTest : public VideoPlayerTest {
protected:
    void setUpPlatform() override {
        VideoPlayerTest::setUpPlatform();
        engine::audio().reset();
        // Set after the base setup and the reset, so that sound calls from the players end up as
        // records the tests can read.
        engine::audio().setBackend(std::make_unique<engine::RecordingAudioBackend>());
    }
    void tearDownPlatform() override {
        engine::audio().reset();
        VideoPlayerTest::tearDownPlatform();
    }
    VideoPlayer* movie() {
        const std::string bytes = testsupport::readFile(fixture("video/movie.mp4"));
        // The ASSERT macros return without a value, so they do not compile in a function that
        // returns one; EXPECT does.
        EXPECT_TRUE(testsupport::writeFile(res("lesson.mp4"), bytes));
        VideoPlayer* p = player("lesson.mp4");
        Director::getInstance()->setFrameRenderer(renderer);
        return p;
    }
    // The fixture's pictures are 160 x 120, shown 6.4 times larger: 1024 x 768 about (512, 320).
    // Its time bar runs along picture row 108; x 94 of the picture is 59 % along the bar.
    Color4B barPixel() {
        drawFrame();
        // 604 / 6.4 = 94.4 falls in picture column 94. The picture's top edge is at 320 + 384 =
        // 704, so row 108 covers heights 6.4 to 12.8, and 9 lies inside it.
        return worldPixel(604.f, 9.f);
    }
    // The limits are loose because video compression shifts colours. The red ground fails on its
    // low green value.
    static bool yellow(const Color4B& c) { return c.r > 180 && c.g > 150 && c.b < 110; }
};

TEST_F(DecodedVideoTest, PicturesFollowThePlayPositionAndTheEndIsTheMoviesOwn) {
    VideoPlayer* p = movie();
    ASSERT_TRUE(p->isDecoding()) << "the fixture movie decodes";
    EXPECT_NEAR(p->getDuration(), 1.2f, 0.06f);
    ASSERT_NE(p->getFrameTexture(), nullptr);
    EXPECT_EQ(p->getFrameTexture()->getPixelsWide(), 160);

    p->play();
    advance(0.2);
    drawFrame();
    const Color4B ground = worldPixel(212.f, 420.f);
    EXPECT_TRUE(ground.r > 170 && ground.g < 90 && ground.b < 90) << "the red picture shows: " << rendertest::str(ground);
    EXPECT_FALSE(yellow(barPixel())) << "early on the bar has not reached 59 %";
    // The position goes from 0.2 s to 1.1 s of about 1.2 s, from 17 % to 92 %, so the two checks
    // lie on either side of 59 %.
    advance(0.9);
    EXPECT_TRUE(yellow(barPixel())) << "later pictures show the bar past 59 %: " << rendertest::str(barPixel());

    const double end = p->getDuration();
    // Small steps run until the second event arrives. The cap of 600 frames, 10 s, keeps the loop
    // finite if the end is never reported.
    for (int frame = 0; events.size() < 2 && frame < 600; ++frame) advance(1.0 / 60);
    EXPECT_EQ(events, (std::vector<VideoEvent>{VideoEvent::PLAYING, VideoEvent::COMPLETED}));
    EXPECT_NEAR(p->getCurrentTime(), end, 1e-3);
}

TEST_F(DecodedVideoTest, AKeptAspectPictureHasDarkBarsBesideIt) {
    // The 4:3 pictures in a wide and a tall box about (512, 320): 400 x 300 and 300 x 225.
    const struct {
        const char* name;
        Size box;
        Vec2 bar, red;  // red: a fifth across and near two thirds up the picture
    } cases[] = {
        {"wide", Size(600.f, 300.f), Vec2(262.f, 320.f), Vec2(395.f, 359.f)},
        {"tall", Size(300.f, 600.f), Vec2(512.f, 100.f), Vec2(424.f, 349.f)},
    };
    VideoPlayer* p = movie();
    p->play();
    advance(0.2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Time does not advance between the cases, so the new box alone changes what is drawn.
        p->setContentSize(c.box);
        drawFrame();
        EXPECT_TRUE(rendertest::near(worldPixel(c.bar.x, c.bar.y), Color4B(16, 16, 16, 255)))
            << "the bar is the dark ground: " << rendertest::str(worldPixel(c.bar.x, c.bar.y));
        const Color4B picture = worldPixel(c.red.x, c.red.y);
        EXPECT_TRUE(picture.r > 170 && picture.g < 90 && picture.b < 90) << rendertest::str(picture);
    }
}

TEST_F(DecodedVideoTest, SoundTrackPlaysAndFollowsPauseResumeAndStop) {
    VideoPlayer* p = movie();
    ASSERT_FALSE(p->getSoundFile().empty());
    const std::string wav = testsupport::readFile(p->getSoundFile());
    // 44 is the size of the WAV header, which the length check below subtracts.
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // 16-bit stereo at 44100 Hz: 176400 bytes a second.
    EXPECT_NEAR((wav.size() - 44) / 176400.0, 1.2, 0.1);

    p->play();
    auto* recorder = audioRecorder();
    const auto plays = recorder->recordsOf(AudioCall::PlayEffect);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].fullPath, p->getSoundFile());
    // The later pause, resume and stop must name this same id, which ties them to the one sound
    // started by play.
    const unsigned id = plays[0].id;
    advance(0.3);
    p->pause();
    const Color4B held = barPixel();
    const unsigned revision = p->getFrameTexture()->getRevision();
    // 0.3 s plus these 2 s would run past the end of the movie, so an unchanged revision means the
    // pause held.
    advance(2.0);
    EXPECT_EQ(p->getFrameTexture()->getRevision(), revision) << "a paused video holds its picture";
    EXPECT_TRUE(rendertest::near(barPixel(), held));
    p->resume();
    p->stop();
    const struct {
        AudioCall call;
        const char* name;
    } followed[] = {{AudioCall::PauseEffect, "pause"}, {AudioCall::ResumeEffect, "resume"}, {AudioCall::StopEffect, "stop"}};
    for (const auto& f : followed) {
        SCOPED_TRACE(f.name);
        const auto records = recorder->recordsOf(f.call);
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.back().id, id);
    }
}

TEST_F(DecodedVideoTest, ACoveredSceneHoldsTheSoundWithThePicture) {
    VideoPlayer* p = movie();
    p->play();
    advance(0.2);
    auto* recorder = audioRecorder();
    // at() throws on an empty list, so a missing play call fails the test instead of reading out
    // of bounds.
    const unsigned id = recorder->recordsOf(AudioCall::PlayEffect).at(0).id;
    Director::getInstance()->pushScene(Scene::create());
    advance(0.1);
    ASSERT_EQ(recorder->recordsOf(AudioCall::PauseEffect).size(), 1u);
    EXPECT_EQ(recorder->recordsOf(AudioCall::PauseEffect)[0].id, id);
    Director::getInstance()->popScene();
    advance(0.1);
    ASSERT_EQ(recorder->recordsOf(AudioCall::ResumeEffect).size(), 1u);
    EXPECT_EQ(recorder->recordsOf(AudioCall::ResumeEffect)[0].id, id);
    // Covering the scene pauses the sound but reports no PAUSED to the listener.
    EXPECT_EQ(events, (std::vector<VideoEvent>{VideoEvent::PLAYING}));
}

TEST_F(DecodedVideoTest, PlayAfterTheEndStartsAgainFromTheFirstPicture) {
    VideoPlayer* p = movie();
    p->play();
    advance(1.5);
    ASSERT_EQ(events.back(), VideoEvent::COMPLETED);
    // The last picture stays visible after completion, with the bar past the sampled point.
    EXPECT_TRUE(yellow(barPixel()));
    p->play();
    // 0.1 s is about 8 % of the movie, well short of the sampled 59 %.
    advance(0.1);
    EXPECT_FALSE(yellow(barPixel())) << "the second play shows the start again";
    advance(1.5);
    EXPECT_EQ(std::count(events.begin(), events.end(), VideoEvent::COMPLETED), 2);
}

TEST_F(VideoPlayerTest, ListenerMayRemoveThePlayerOnCompletion) {
    writeVideo("v.mp4", cat({ftyp(), box("moov", mvhd0(10, 5))}));
    VideoPlayer* p = player("v.mp4");
    // This listener takes the place of the one set by player(). If both ran, each event would be
    // recorded twice.
    p->addEventListener([&](Ref* sender, VideoEvent e) {
        events.push_back(e);
        if (e == VideoEvent::COMPLETED) {
            VideoPlayer* self = static_cast<VideoPlayer*>(sender);
            // Stopping from inside the completion callback must not add a STOPPED event.
            self->stop();
            self->removeFromParent();
        }
    });
    p->play();
    // The video lasts 5 / 10 = 0.5 s, so it ends within this step. The player may be gone
    // afterwards, so the checks below use the scene and the list, not p.
    advance(1.0);
    EXPECT_EQ(events, (std::vector<VideoEvent>{VideoEvent::PLAYING, VideoEvent::COMPLETED}));
    EXPECT_EQ(runningScene()->getChildrenCount(), 0u);
}

}  // namespace
