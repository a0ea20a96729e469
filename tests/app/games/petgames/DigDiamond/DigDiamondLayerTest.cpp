/*
 * Plays the July digging game and checks what taps, digging, idle time and leaving do to the
 * board, the gem bar, the sounds and the closing meter. The fixture loads a pet record before the
 * game starts; the play tests then run past the demonstration, because earlier taps do not count.
 * Tiles are numbered in rows of seven from the bottom, so a tile's neighbours are one or seven
 * away, and the pet starts on 26 in the top row. A tile's content is drawn while it is dug, so the
 * tests overwrite it to get gems, earth or rocks at will.
 */
#include <string>

#include "../../DemoGameTest.h"
#include "engine/Director.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/petgames/DigDiamond/DigDiamondLayer.h"
#include "games/petgames/DigDiamond/DigShape.h"
#include "pet/CashInLayerForPet.h"
#include "pet/PetRecord.h"
#include "engine/SkeletonAnimation.h"
#include "support/LayoutCheck.h"

namespace {

// Seconds from the start until taps count. The tests step to either side of it: at 6.4 s a tap is
// still too early, at 6.6 s it digs.
constexpr double kDemonstration = 6.5;

class DigTest : public DemoGameTest<DigDiamondLayer> {
protected:
    DigTest() : DemoGameTest("July") {}

    void SetUp() override {
        DemoGameTest::SetUp();
        loadRecord(R"({"dataPet":{"pet1State":"1","pet2State":"1","bodyIdx":"1","jewelryIdx":"0"}})");
        pet::ensurePetRecord(info());
    }

    void startPlaying() {
        start("0");
        advance(kDemonstration + 0.05);
    }

    void tapTile(int index) {
        // The world point is looked up at each tap, and the touch is lifted where it went down, so
        // the game sees a tap and not a drag.
        engine::Vec2 at = testsupport::worldPointOf(game->getTile(index));
        touchBegin(1, at);
        touchEnd(1, at);
    }

    /// Four taps on the tile, its content set to `content` after the draw at the second.
    void digTile(int index, int content) {
        // The tile must border the pet's and input must be on, or the taps are not counted and the
        // tile stays shut.
        tapTile(index);
        tapTile(index);
        // Set any earlier, the value would be lost to the draw; set after the fourth tap it would
        // come too late, since that tap opens the tile by its content.
        game->getTile(index)->contentValue = content;
        tapTile(index);
        tapTile(index);
    }

    engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }
};

TEST_F(DigTest, TheBoardAndThePetStandReadyAndTheOpeningIsRecorded) {
    start("0");
    for (int i = 0; i < 28; ++i) ASSERT_NE(game->getTile(i), nullptr) << i;
    EXPECT_EQ(game->getTile(28), nullptr);
    EXPECT_EQ(game->getPetButton()->getPosition(), game->getTile(26)->getPosition());
    // The same x and a greater y put tile 7 right above tile 0. Later tests rely on this when they
    // go down a row by subtracting 7, from 26 to 19 or from 21 to 14.
    EXPECT_EQ(game->getTile(7)->getPosition().x, game->getTile(0)->getPosition().x);
    EXPECT_GT(game->getTile(7)->getPosition().y, game->getTile(0)->getPosition().y);
    EXPECT_EQ(effectCount("DigDiamond/music/g30_voice_story_1.mp3"), 1);
    EXPECT_FALSE(game->getRound().started()) << "no round statistics off the map";
    advance(3.6);
    EXPECT_EQ(effectCount("DigDiamond/music/g30_voice_teach_1.mp3"), 1);
}

// The pet on its tile is drawn as large as its button: a pet a child can find on the board.
TEST_F(DigTest, ThePetIsDrawnAtItsButtonsSize) {
    start("0");
    engine::Rect pet;
    for (engine::Node* layer : game->getPetButton()->getChildren())
        if (dynamic_cast<engine::SkeletonAnimation*>(layer)) {
            const engine::Rect box = testsupport::drawnBox(layer);
            // The first box is taken as it is: a union with the empty starting rectangle could
            // stretch the result towards the origin.
            pet = pet.size.width > 0 ? pet.unionWithRect(box) : box;
        }
    const engine::Rect button = testsupport::drawnBox(game->getPetButton());
    EXPECT_GE(pet.size.width, 0.8f * button.size.width);
    EXPECT_GE(pet.size.height, 0.8f * button.size.height);
}

TEST_F(DigTest, TapsCountOnlyAfterTheDemonstrationAndNextToThePet) {
    start("0");
    advance(kDemonstration - 0.1);
    tapTile(25);
    EXPECT_EQ(game->getTile(25)->digCount, 0) << "during the demonstration";
    advance(0.2);
    // 26 is the pet's own tile, 24 lies two columns away and 12 two rows down (26 - 14), so none
    // of them is a neighbour.
    for (int far : {26, 24, 12}) {
        tapTile(far);
        EXPECT_EQ(game->getTile(far)->digCount, 0) << far;
    }
    tapTile(25);
    EXPECT_EQ(game->getTile(25)->digCount, 1);
    EXPECT_EQ(game->getQueueSize(), 1);
    tapTile(25);
    EXPECT_GE(game->getTile(25)->contentValue, 1);
    EXPECT_LE(game->getTile(25)->contentValue, 100);
}

// A content value and what opening a tile with it brings. The cases use 10 for a gem, 50 for earth
// and 95 for a rock.
struct DigCase {
    int content;
    bool moves;
    bool gem;
};
class DigOpen : public DigTest, public ::testing::WithParamInterface<DigCase> {};
TEST_P(DigOpen, GemsAndEarthTakeThePetAlongAndRocksStopIt) {
    startPlaying();
    digTile(19, GetParam().content);
    // The index changes at once with the fourth tap, while the button gets there only with the
    // jump, so its position is compared after the 0.55 s below.
    EXPECT_EQ(game->getPetTileIndex(), GetParam().moves ? 19 : 26);
    step();
    EXPECT_EQ(game->isInputEnabled(), !GetParam().moves) << "input is off while the jump starts";
    // Read while the jump is starting: a gem's 2 points are added after this and are there once
    // input is back on.
    const int bar = game->getBarPercent();
    advance(0.55);
    EXPECT_TRUE(game->isInputEnabled());
    EXPECT_EQ(game->getBarPercent(), bar + (GetParam().gem ? 2 : 0));
    EXPECT_EQ(game->getPetButton()->getPosition(), game->getTile(GetParam().moves ? 19 : 26)->getPosition());
    EXPECT_EQ(effectCount("g40_sound_gem.mp3"), GetParam().gem ? 1 : 0);
    EXPECT_EQ(effectCount("g40_sound_rock.mp3"), GetParam().moves ? 0 : 1);
    EXPECT_EQ(effectCount("g40_sound_walk.mp3"), GetParam().moves ? 1 : 0);
    tapTile(19);
    // After a move, tile 19 is the pet's own and the tap is refused, so the count stays 4. A rock
    // leaves the pet on 26 with 19 still a neighbour, so the count reaches 5.
    EXPECT_EQ(game->getTile(19)->digCount, GetParam().moves ? 4 : 5) << "a fifth tap changes nothing else";
}
INSTANTIATE_TEST_SUITE_P(Contents, DigOpen,
                         ::testing::Values(DigCase{10, true, true}, DigCase{50, true, false}, DigCase{95, false, false}),
                         [](const auto& info) { return "content" + std::to_string(info.param.content); });

TEST_F(DigTest, TheFirstGemAndRockPlayTheirTeachingVoiceOnce) {
    startPlaying();
    // Two rocks leave the pet on 26, with 25 and 19 both in reach. The gem in 27 takes it there,
    // and 20 is then the tile below (27 - 7). The pauses let each jump end, as input is off
    // meanwhile.
    digTile(25, 95);
    digTile(19, 95);
    digTile(27, 10);
    advance(0.6);
    digTile(20, 10);
    advance(0.6);
    EXPECT_EQ(effectCount("g30_voice_teach_3.mp3"), 1);
    EXPECT_EQ(effectCount("g30_voice_teach_2.mp3"), 1);
    EXPECT_EQ(effectCount("g40_sound_rock.mp3"), 2);
    EXPECT_EQ(effectCount("g40_sound_gem.mp3"), 2);
}

TEST_F(DigTest, TheTenthDugTileMakesTheOldestNewUnlessItIsARock) {
    startPlaying();
    // A walk to the left along the top row, then down a row and back: ten tiles of earth.
    const int walk[] = {25, 24, 23, 22, 21, 14, 15, 16, 17, 18};
    for (int i = 0; i < 10; ++i) {
        digTile(walk[i], 50);
        advance(0.6);
        ASSERT_EQ(game->getPetTileIndex(), walk[i]) << i;
        // The queue grows to nine and stays there: the tenth dig pushes out tile 25, dug first,
        // whose count and content go back to 0, while 24, the next oldest, keeps its four digs.
        EXPECT_EQ(game->getQueueSize(), i < 9 ? i + 1 : 9) << i;
    }
    EXPECT_EQ(game->getTile(25)->digCount, 0);
    EXPECT_EQ(game->getTile(25)->contentValue, 0);
    EXPECT_EQ(game->getTile(24)->digCount, 4);
}

TEST_F(DigTest, FiveIdleSecondsEndTheRoundWithTheCryingMeter) {
    startPlaying();
    advance(4.0);
    EXPECT_EQ(game->getMeter(), nullptr);
    EXPECT_EQ(game->getDust()->getOpacity(), 255) << "dust rises in the last three seconds";
    advance(1.0);
    ASSERT_NE(game->getMeter(), nullptr);
    EXPECT_TRUE(game->getMeter()->isFinished());
    EXPECT_FALSE(scheduler()->isScheduled(DigDiamondLayer::kTickKey, game));
    EXPECT_FALSE(game->isInputEnabled());
    EXPECT_EQ(game->getBarPercent(), 10);
    EXPECT_EQ(effectCount("g40_sound_lose.mp3"), 1);
    advance(5.0);
    // The winning tests wait the same five seconds before they find a gift, so an empty list here
    // means there is none, not that it is still to come.
    EXPECT_TRUE(game->getMeter()->grantedCodes().empty());
}

TEST_F(DigTest, AFullBarOpensTheBoxAndWinsTheGift) {
    startPlaying();
    game->setBarPercent(100);
    advance(1.0);
    // At 100 the box opens, with one sound, and the bar moves on to 103. Nothing is dug, so the
    // idle time still runs out and brings the meter.
    EXPECT_EQ(game->getBarPercent(), 103);
    EXPECT_EQ(effectCount("g40_sound_giftopen.mp3"), 1);
    advance(4.1);
    ASSERT_NE(game->getMeter(), nullptr);
    advance(5.0);
    EXPECT_FALSE(game->getMeter()->grantedCodes().empty());
}

TEST_F(DigTest, ABarThatGemsLiftPastTheBoxRangeNeverOpensItButStillWins) {
    startPlaying();
    // Set straight to 104, the bar does not stand at the 100 that opens the box, yet the idle end
    // finds it high enough for a gift.
    game->setBarPercent(104);
    advance(5.1);
    EXPECT_EQ(effectCount("g40_sound_giftopen.mp3"), 0);
    ASSERT_NE(game->getMeter(), nullptr);
    advance(5.0);
    EXPECT_FALSE(game->getMeter()->grantedCodes().empty());
}

TEST_F(DigTest, PauseAndResumeOnlyLogAndLeavingStopsTheSounds) {
    startPlaying();
    game->pauseCallBack();
    EXPECT_TRUE(scheduler()->isScheduled(DigDiamondLayer::kTickKey, game));
    game->resumeCallBack();
    EXPECT_TRUE(logContains("暂停"));
    EXPECT_TRUE(logContains("恢复暂停"));
    // Earlier records are dropped so that the counts below hold only the stops made by leaving.
    recorder->clear();
    game->removeFromParent();
    // Removal may free the layer, so the pointer to it is not kept.
    game = nullptr;
    EXPECT_EQ(recorder->recordsOf(engine::AudioCall::StopAllEffects).size(), 1u);
    EXPECT_EQ(recorder->recordsOf(engine::AudioCall::StopMusic).size(), 1u);
}

}  // namespace
