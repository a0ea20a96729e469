/*
 * Tests what games share through BaseLayer, together with the round screenshots of Global, on real
 * files in the test's directory. A small game class stands in for a real one, and a coloured layer
 * fills the scene so that a saved picture's pixels tell which capture wrote it. Time moves when a
 * test advances it, which drives both the delayed captures and the draws seeded from the current
 * second. The rest covers end-of-round sounds, shuffling and the score table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "SharedPiecesFixture.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Layer.h"
#include "engine/Random.h"
#include "support/TestFiles.h"

namespace {

using engine::Color4B;

// A game as the month scene sees one: its own init calls the engine layer's.
class ProbeGame : public BaseLayer {
public:
    static ProbeGame* create() { return engine::createWithInit<ProbeGame>(); }
    // Goes past BaseLayer::init to the engine layer. Work that must happen for every new game,
    // such as clearing old screenshots, therefore cannot depend on BaseLayer::init being called.
    bool init() override { return engine::Layer::init(); }
    // Keeps a copy, so a test can compare it with what was sent.
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override { received = stageData; }
    std::map<std::string, std::string> received;
};

// Width, height and colour type from a PNG's IHDR chunk; false when the bytes are no PNG.
struct PngHeader {
    uint32_t width = 0, height = 0;
    // Stays -1 until a header is read, as 0 is a valid colour type (greyscale).
    int colourType = -1;
};
// Relies on IHDR being the first chunk of a PNG: 8 signature bytes, 4 length bytes, the name at
// 12, width at 16, height at 20, bit depth at 24 and colour type at 25. Reading that last byte
// needs at least 26 bytes.
bool readPngHeader(const std::string& path, PngHeader& header) {
    const std::string bytes = testsupport::readFile(path);
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 26 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return false;
    // PNG numbers have their highest byte first: 00 00 01 C6 gives 256 + 198 = 454. The cast to
    // uint8_t comes first because char may be signed, and C6 would otherwise widen to a negative
    // number.
    auto be32 = [&bytes](std::size_t at) {
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
               (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
    };
    header.width = be32(16);
    header.height = be32(20);
    header.colourType = uint8_t(bytes[25]);
    return true;
}

class BaseLayerTest : public SharedPiecesTest {
protected:
    void SetUp() override {
        // The base setup has to run first, as it provides the scene used below.
        SharedPiecesTest::SetUp();
        backdrop = engine::LayerColor::create(Color4B(255, 0, 0, 255));
        scene->addChild(backdrop);
    }

    bool exists(int n) const {
        return engine::FileUtils::getInstance()->isFileExist(Global::screenShotPath(n));
    }

    // The colour in the middle of a saved screenshot.
    Color4B middleOf(int n) const {
        engine::Image image;
        // An unreadable file gives transparent black, which matches no colour the tests expect, so
        // it shows up as a failed comparison.
        if (!image.initWithImageFile(Global::screenShotPath(n))) return Color4B(0, 0, 0, 0);
        // Row times width plus column, times four bytes per pixel. For 454 x 307 that is (153 *
        // 454 + 227) * 4 = 278756.
        const std::size_t at = (std::size_t(image.getHeight() / 2) * std::size_t(image.getWidth()) +
                                std::size_t(image.getWidth() / 2)) *
                               4;
        const auto& d = image.getData();
        return Color4B(d[at], d[at + 1], d[at + 2], d[at + 3]);
    }

    engine::LayerColor* backdrop = nullptr;
};

TEST_F(BaseLayerTest, ANewGameClearsTheScreenshotsOfThePreviousOne) {
    // The content need not be a picture, since clearing goes by file name.
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(testsupport::writeFile(Global::screenShotPath(n), "old"));
    ASSERT_TRUE(exists(2));
    ProbeGame* game = ProbeGame::create();
    ASSERT_NE(game, nullptr);
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(exists(n)) << "ScreenShot" << n;

    // Empties the log so that the check below sees just what the second creation writes, now that
    // there are no files to remove.
    clearLog();
    EXPECT_NE(ProbeGame::create(), nullptr) << "missing files are no error";
    EXPECT_TRUE(logLines().empty());
}

TEST_F(BaseLayerTest, ANewGameRemovesWhatAnInterruptedCaptureLeft) {
    // A leftover has the screenshot's full name followed by a ".tmp-" ending. The second file
    // shares the name but not that ending and must survive, so the cleanup may not match on the
    // name alone.
    const std::string left = Global::screenShotPath(2) + ".tmp-4242-7";
    const std::string other = engine::FileUtils::getInstance()->getWritablePath() + "ScreenShot2.png.keep";
    ASSERT_TRUE(testsupport::writeFile(left, "half a picture"));
    ASSERT_TRUE(testsupport::writeFile(other, "not a capture"));
    ASSERT_NE(ProbeGame::create(), nullptr);
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(left));
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(other));
    EXPECT_TRUE(logContains("left by an interrupted save"));
}

TEST_F(BaseLayerTest, TheBaseOperationsAreHarmlessAndItsInitSucceeds) {
    // Here BaseLayer's own init does run, unlike in ProbeGame.
    BaseLayer* base = engine::createWithInit<BaseLayer>();
    ASSERT_NE(base, nullptr);
    std::map<std::string, std::string> stage = {{"GTpIdx", "2"}, {"StageNum", "3"}};
    base->loadInfoStartGame(stage);
    base->homeCallBack();
    base->systemCallBack();
    EXPECT_EQ(stage.size(), 2u);

    ProbeGame* game = ProbeGame::create();
    // Called through the base type, as a caller that knows no concrete game would, to prove that
    // the override is reached.
    static_cast<BaseLayer*>(game)->loadInfoStartGame(stage);
    EXPECT_EQ(game->received, stage) << "a game's override gets the stage data";
}

TEST_F(BaseLayerTest, CapturesInRoundsOneOneAndThreeLeaveTwoSmallOpaquePictures) {
    Global* global = Global::getInstance();
    // Even with a delay of 0 nothing is written during the call; the picture appears once frames
    // have run.
    global->captureNodeAndSave(scene, 1, 0.f);
    EXPECT_FALSE(exists(1)) << "the capture waits for its action";
    step(2);
    ASSERT_TRUE(exists(1));
    EXPECT_EQ(middleOf(1), Color4B(255, 0, 0, 255));

    // The new colour separates the second capture of round 1 from the first, which was red.
    backdrop->setColor(engine::Color3B(0, 0, 255));
    global->captureNodeAndSave(scene, 1, 0.5f);
    global->captureNodeAndSave(scene, 3, 1.3f);
    // Between the two delays: the capture due at 0.5 s is done, the one due at 1.3 s is not. The
    // next advance brings the total to 1.5 s.
    advance(1.0);
    EXPECT_FALSE(exists(3)) << "written only after its delay";
    advance(0.5);

    EXPECT_TRUE(exists(1));
    EXPECT_FALSE(exists(2));
    EXPECT_TRUE(exists(3));
    EXPECT_EQ(middleOf(1), Color4B(0, 0, 255, 255)) << "the later capture of round 1 wins";
    for (int n : {1, 3}) {
        SCOPED_TRACE("ScreenShot" + std::to_string(n));
        PngHeader header;
        ASSERT_TRUE(readPngHeader(Global::screenShotPath(n), header));
        // 0.4 * 1136 = 454.4 and 0.4 * 768 = 307.2, and the fractions are dropped.
        EXPECT_EQ(header.width, 454u) << "0.4 of 1136";
        EXPECT_EQ(header.height, 307u) << "0.4 of 768";
        EXPECT_EQ(header.colourType, 2) << "RGB, no alpha";
    }
}

TEST_F(BaseLayerTest, ACaptureOutlivesTheGameLayerRemovedDuringItsDelay) {
    ProbeGame* game = ProbeGame::create();
    ASSERT_NE(game, nullptr);
    scene->addChild(game, 10);
    // The capture is started on the running scene, not on the game, so removing the game at 0.5 s
    // does not cancel the wait.
    Global::getInstance()->captureNodeAndSave(engine::Director::getInstance()->getRunningScene(), 2, 1.3f);
    advance(0.5);
    game->removeFromParent();
    advance(1.0);
    EXPECT_TRUE(exists(2));
}

TEST_F(BaseLayerTest, AScreenshotThatCannotBeMadeKeepsThePreviousFile) {
    ASSERT_TRUE(testsupport::writeFile(Global::screenShotPath(1), "previous"));
    engine::Scene* empty = engine::Scene::createWithSize(engine::Size(0.f, 0.f));
    ASSERT_NE(empty, nullptr);
    // Saved directly, without a delay. A scene of size zero and a null node both give no picture,
    // and in either case the old file must keep its bytes.
    Global::getInstance()->saveRoundScreenShot(empty, 1);
    Global::getInstance()->saveRoundScreenShot(nullptr, 1);
    EXPECT_EQ(testsupport::readFile(Global::screenShotPath(1)), "previous");
}

TEST_F(BaseLayerTest, TheEndOfARoundSetSoundsByItsPassScoreAndKeepsTheScore) {
    // A score equal to the pass score wins: 59 of 60 fails, 60 of 60 passes. With a pass score of
    // 1, anything above zero is enough.
    struct Case {
        int score, passScore;
        const char* sound;
    } cases[] = {{40, 60, "UtilitiesMusic/sound_fail.mp3"}, {59, 60, "UtilitiesMusic/sound_fail.mp3"},
                 {60, 60, "UtilitiesMusic/sound_win.mp3"},  {100, 60, "UtilitiesMusic/sound_win.mp3"},
                 {0, 1, "UtilitiesMusic/sound_fail.mp3"},   {20, 1, "UtilitiesMusic/sound_win.mp3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        recorder->clear();
        clearLog();
        ProbeGame* game = ProbeGame::create();
        scene->addChild(game);
        game->endRoundSet(c.score, c.passScore);
        const std::vector<std::string> effects = testsupport::soundsPlayed(*recorder);
        ASSERT_EQ(effects.size(), 1u);
        // The name is looked for inside the recorded path, so a folder in front of it does no
        // harm.
        EXPECT_NE(effects[0].find(c.sound), std::string::npos) << effects[0];
        EXPECT_EQ(Global::getInstance()->gameScore, c.score);
        EXPECT_TRUE(logContains("gameTimeCount = "));
        game->removeFromParent();
    }

    recorder->clear();
    ProbeGame* game = ProbeGame::create();
    scene->addChild(game);
    // Unlike endRoundSet, this stores the score without a sound. A game using it has to play its
    // own.
    game->settleRound(0, 70);
    EXPECT_TRUE(recorder->playedEffects().empty()) << "a game that settles plays its own end sound";
    EXPECT_EQ(Global::getInstance()->gameScore, 70);
}

TEST_F(BaseLayerTest, TheShuffleKeepsEveryEntryAndSwapsByTheDraw) {
    std::vector<int> list = {0, 1, 2, 3};
    // The draw gets bound k + 1, so bound - 2 is k - 1. With k going up, 0 1 2 3 becomes 1 0 2 3,
    // then 1 2 0 3, then 1 2 3 0: the first entry travels to the end.
    BaseLayer::shuffle(list, [](int bound) { return bound - 2; });  // k swaps with k - 1
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 0}));
    std::vector<int> kept = {5, 6};
    BaseLayer::shuffle(kept, [](int) { return 9; });  // a draw out of range swaps nothing
    EXPECT_EQ(kept, (std::vector<int>{5, 6}));
    BaseLayer::shuffle(kept, [](int) { return -1; });
    EXPECT_EQ(kept, (std::vector<int>{5, 6}));
}

TEST_F(BaseLayerTest, SeededDrawsWithinOneSecondRepeat) {
    // Each generator is seeded from the whole second at every draw.
    struct Draw {
        const char* name;
        // Both generators share this signature, so one loop checks them with the same steps.
        int (*below)(int);
    } draws[] = {{"48-bit", &BaseLayer::randomBelow}, {"C-style", &BaseLayer::randomBelowC}};
    for (const Draw& d : draws) {
        SCOPED_TRACE(d.name);
        const int first = d.below(1000);
        std::vector<int> a = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        // Copied before the first shuffle, so both lists start in the same order and can be
        // compared afterwards.
        std::vector<int> b = a;
        BaseLayer::shuffle(a, d.below);
        EXPECT_EQ(d.below(1000), first);
        BaseLayer::shuffle(b, d.below);
        EXPECT_EQ(a, b) << "shuffles made within one second follow one pattern";
        std::vector<int> sorted = a;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << "a shuffle keeps every value";
        // A bound of zero has no valid draw and gives 0.
        EXPECT_EQ(d.below(0), 0);
        bool differs = false;
        // Two different seconds may happen to give the same order, so up to five are tried before
        // the test fails.
        for (int second = 0; second < 5 && !differs; ++second) {
            clock().advance(1.0);
            std::vector<int> c = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
            BaseLayer::shuffle(c, d.below);
            differs = c != a;
        }
        EXPECT_TRUE(differs) << "another second gives another order";
    }
    std::vector<int> c = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, byName = c;
    BaseLayer::shuffle(c, BaseLayer::randomBelowC);
    // The named variant must equal a shuffle with the C-style draw. Both start from the same list
    // and rely on falling within the same second.
    BaseLayer::shuffleC(byName);
    EXPECT_EQ(byName, c);
}

TEST_F(BaseLayerTest, UnseededDrawsFollowTheSeedOfTheStart) {
    engine::random::seed48(7);
    std::vector<int> first;
    for (int i = 0; i < 5; ++i) first.push_back(BaseLayer::nextBelow(100));
    // Setting the same seed again must replay the same five draws.
    engine::random::seed48(7);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(BaseLayer::nextBelow(100), first[static_cast<std::size_t>(i)]);
    // If each draw set a new seed from the second, all five would be equal and the set would hold
    // one value.
    EXPECT_NE(std::set<int>(first.begin(), first.end()).size(), 1u) << "no new seed between draws";
    EXPECT_EQ(BaseLayer::nextBelow(0), 0);
    // The C-style generator has a seed of its own, so it is checked separately.
    engine::random::seedC(7);
    const int c1 = BaseLayer::nextNumberC();
    engine::random::seedC(7);
    EXPECT_EQ(BaseLayer::nextNumberC(), c1);
}

// A plain TEST, as the score is a static function that needs no engine. Counts below zero score 0,
// and counts above three stay at 100.
TEST(BaseLayerScore, SolvedStagesScoreByTheThreeStageTable) {
    struct Case {
        int solved;
        int score;
    } cases[] = {{-1, 0}, {0, 0}, {1, 60}, {2, 80}, {3, 100}, {4, 100}, {9, 100}};
    for (const Case& c : cases) EXPECT_EQ(BaseLayer::scoreForSolved(c.solved), c.score) << c.solved;
}

}  // namespace
