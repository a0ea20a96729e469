/*
 * Runs the video lesson from its start to each way it can end. Loading the stage creates a player
 * for the question's movie; its completion settles the lesson with 100, once, and gives the player
 * up. In between, the app's background and foreground notifications pause and resume it. A movie
 * that cannot be shown ends the lesson as a data fault with no result, and a lesson taken out of
 * the scene must stop listening.
 */
#include <gtest/gtest.h>

#include <string>

#include "../PickingFrame/DecemberGameTest.h"
#include "engine/NotificationCenter.h"
#include "engine/Ref.h"
#include "engine/ui/VideoPlayer.h"
#include "games/picking/G20Video/G20Layer.h"

namespace {

using Event = engine::ui::VideoPlayer::EventType;

// The scene holds the lesson and `game` is a bare pointer to it. A second start() leaves the
// earlier lesson in the scene, so a test that loops has to keep its own hold on each one.
class G20LayerTest : public DecemberGameTest {
protected:
    G20Layer* start(std::map<std::string, std::string> data) {
        game = G20Layer::create();
        EXPECT_NE(game, nullptr);
        // The movie's name depends on the question, so there is no player until the stage data has
        // been loaded.
        EXPECT_EQ(game->getVideoPlayer(), nullptr);
        scene->addChild(game);
        game->loadInfoStartGame(data);
        return game;
    }
    static void post(const char* name) { engine::NotificationCenter::getInstance()->postNotification(name); }

    G20Layer* game = nullptr;
};

TEST_F(G20LayerTest, TheLessonPlaysItsVideoToTheEndAndSettlesWith100) {
    start(stage(1, "1", 3, true));
    engine::ui::VideoPlayer* player = game->getVideoPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getFileName(), "December/G20Video/g20_vedio_1.mp4");
    ASSERT_TRUE(player->isDecoding()) << "the demo video is a real movie";
    EXPECT_NEAR(player->getDuration(), 6.0f, 0.1f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(player->getSoundFile().empty());
    // 5.5 of about 6 seconds must not finish the lesson; the end has to come from the movie, not
    // from a shorter timer.
    advance(5.5);
    EXPECT_FALSE(game->isFinished());
    ASSERT_TRUE(runUntil([&] { return game->isFinished(); }, 2.0));
    // The lesson gives up its player when it finishes, so the pointer taken above is not used
    // again.
    EXPECT_EQ(game->getVideoPlayer(), nullptr);
    EXPECT_EQ(Global::getInstance()->gameScore, 100);
    EXPECT_EQ(plays("sound_win.mp3"), 1);
    EXPECT_EQ(logCount("gameTimeCount = "), 1u);
    // A late completion and the app's comings and goings change nothing now.
    game->videoEventCallback(nullptr, Event::COMPLETED);
    // There is no player left at this point, so both handlers have to cope without one.
    post("applicationDidEnterBackground");
    post("applicationWillEnterForeground");
    advance(1.0);
    EXPECT_EQ(plays("sound_win.mp3"), 1);
    EXPECT_EQ(logCount("gameTimeCount = "), 1u);
}

TEST_F(G20LayerTest, BackgroundPausesTheVideoAndForegroundResumesIt) {
    start(stage(1, "2", 1, false));
    engine::ui::VideoPlayer* player = game->getVideoPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getFileName(), "December/G20Video/g20_vedio_2.mp4");
    advance(1.0);
    post("applicationDidEnterBackground");
    EXPECT_TRUE(player->isPaused());
    // Thirty seconds would outlast a short movie many times over; the position must still be the
    // 1.0 at which it was paused.
    advance(30.0);
    EXPECT_FALSE(game->isFinished());
    EXPECT_NEAR(player->getCurrentTime(), 1.0f, 0.02f);
    post("applicationWillEnterForeground");
    EXPECT_TRUE(player->isPlaying());
    ASSERT_TRUE(runUntil([&] { return game->isFinished(); }, 5.0));
}

TEST_F(G20LayerTest, TwoCompletionsEndTheLessonOnce) {
    start(stage(1, "1", 1, false));
    game->videoEventCallback(nullptr, Event::COMPLETED);
    // No frame passes between the two calls, so a guard that is set a frame later would let the
    // lesson settle twice.
    game->videoEventCallback(nullptr, Event::COMPLETED);
    advance(0.1);
    EXPECT_TRUE(game->isFinished());
    EXPECT_EQ(plays("sound_win.mp3"), 1);
    EXPECT_EQ(logCount("gameTimeCount = "), 1u);
}

// A movie header of two seconds over no media at all: it reads, and no picture ever decodes.
std::string pictureless() {
    auto box = [](const char* type, const std::string& payload) {
        // A box starts with its whole size, the 8 header bytes included, as four bytes with the
        // highest first, then its four-letter type. The 100 bytes of mvhd below give a size of
        // 108, and moov around them 116.
        const std::size_t size = payload.size() + 8;
        std::string out{char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
        return out + type + payload;
    };
    std::string mvhd(4, '\0');                                   // version 0, no flags
    mvhd += std::string(8, '\0');                                // creation, modification
    // 0x03E8 is 1000 units a second and 0x07D0 below is 2000 units, which makes two seconds. The
    // char() casts are needed because 0xE8 and 0xD0 do not fit a signed char inside braces.
    mvhd += std::string{0, 0, 0x03, char(0xE8)};                 // timescale 1000
    mvhd += std::string{0, 0, 0x07, char(0xD0)};                 // duration 2000
    // 4 + 8 + 4 + 4 + 80 fills the 100 bytes that a version 0 header must have.
    mvhd += std::string(80, '\0');
    // The length 16 is given because the literal holds zero bytes, at the first of which a plain
    // conversion would stop. With no track in moov there is nothing to decode.
    return box("ftyp", std::string("isom\0\0\2\0isommp41", 16)) + box("moov", box("mvhd", mvhd));
}

// A movie that is not there, does not read, or reads but shows no picture within two seconds is
// damaged content: the play ends on its one data-fault end (nothing settled), the lesson hidden.
TEST_F(G20LayerTest, AVideoThatCannotShowEndsThePlayAsDamagedContent) {
    writeOwn("December/G20Video/g20_vedio_3.mp4", "this is no movie");
    writeOwn("December/G20Video/g20_vedio_4.mp4", pictureless());
    const struct {
        const char* quest;
        const char* reason;
        double seconds;  // how long it plays before the end
    } cases[] = {{"3", "does not read as a movie", 0.0}, {"9", "is missing", 0.0},
                 {"4", "shows no picture two seconds into its play", 2.0}};
    // Question "9" has no file written for it, which makes it the missing movie; "3" is plain text
    // under a movie's name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quest);
        clearLog();
        start(stage(1, c.quest, 1, false));
        // A weak reference turns null if the layer is freed, so the checks after the fault cannot
        // touch a dead lesson.
        engine::WeakRef<G20Layer> lesson(game);
        game = nullptr;
        const std::string line = std::string("data fault: \"December/G20Video/g20_vedio_") + c.quest + ".mp4\" " + c.reason;
        if (c.seconds > 0) {
            // The pictureless movie must still be without a fault at 1.5 seconds; the second that
            // follows carries it past the two-second limit.
            advance(c.seconds - 0.5);
            EXPECT_FALSE(logContains(line));
        }
        advance(1.0);
        EXPECT_TRUE(logContains(line)) << testing::PrintToString(logLines());
        ASSERT_NE(lesson.get(), nullptr);
        EXPECT_FALSE(lesson->isVisible()) << "the lesson is stopped and hidden";
        EXPECT_EQ(plays("sound_win.mp3"), 0);
        EXPECT_FALSE(logContains("gameTimeCount = "));
    }
}

TEST_F(G20LayerTest, ARemovedLessonHearsNoMoreNotifications) {
    start(stage(1, "1", 1, false));
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    // The address serves as a key for the observer lookup and is not followed, so it may outlive
    // the lesson.
    const void* address = game;
    // Without this check the two false answers below would prove nothing.
    EXPECT_TRUE(centre->hasObserver(address, "applicationDidEnterBackground"));
    game->removeFromParent();
    game = nullptr;
    step(2);
    EXPECT_FALSE(centre->hasObserver(address, "applicationDidEnterBackground"));
    EXPECT_FALSE(centre->hasObserver(address, "applicationWillEnterForeground"));
    // A registration left behind would call into the removed lesson here; getting through this
    // line is the check.
    post("applicationDidEnterBackground");
}

}  // namespace
