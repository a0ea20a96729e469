/*
 * Drives the meter that pays out a pet gift when a game ends. The tests hang a meter two layers
 * below an empty scene, feed it values through updateCurrent or end it with showCashIn, and read
 * back its bar, box and buttons. Delays are run with advance, with waits chosen to land shortly
 * before or after the moment in question. Whether a gift was written is judged by comparing the
 * pet record as text before and after.
 */
#include <gtest/gtest.h>

#include "PetTestFixture.h"
#include "engine/Layer.h"
#include "engine/FileUtils.h"
#include "support/MaskedTree.h"
#include "support/TestFiles.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "pet/CashInLayerForPet.h"

namespace {

class CashInTest : public PetTest {
protected:
    void SetUp() override {
        PetTest::SetUp();
        scene = runEmptyScene();
        game = engine::Layer::create();
        holder = engine::Layer::create();
        // The scene holds game, game holds holder and holder gets the meter, so closing has to
        // take away the meter's grandparent; two tests look at game->getParent() for that.
        scene->addChild(game, 10);
        game->addChild(holder);
    }

    CashInLayerForPet* meter(float maximum, float start, bool bar = true) {
        CashInLayerForPet* m = CashInLayerForPet::create(maximum, start, 1.f, bar);
        EXPECT_NE(m, nullptr);
        holder->addChild(m);
        return m;
    }

    engine::Scene* scene = nullptr;
    engine::Layer* game = nullptr;
    engine::Layer* holder = nullptr;
};

}  // namespace

TEST_F(CashInTest, ValuesAreClampedAndTheBarFollows) {
    CashInLayerForPet* m = meter(50.f, 0.f);
    struct Case {
        // percent is current over the maximum of 50: 60 clamps to 50 and gives 100, 25 gives 50.
        float value, current, percent;
    } cases[] = {{60.f, 50.f, 100.f}, {-5.f, 0.f, 0.f}, {25.f, 25.f, 50.f}};
    for (const Case& c : cases) {
        m->updateCurrent(c.value, true);
        EXPECT_FLOAT_EQ(m->getCurrent(), c.current) << c.value;
        EXPECT_FLOAT_EQ(m->getProgressBar()->getPercentage(), c.percent) << c.value;
    }
    m->updateCurrent(40.f, false);  // not immediate: the bar runs there in 0.3 s
    // The bar still shows the 25 of 50 from the loop's last case; after the run it shows 40 of 50,
    // which is 80.
    EXPECT_FLOAT_EQ(m->getProgressBar()->getPercentage(), 50.f);
    advance(0.4f);
    EXPECT_FLOAT_EQ(m->getProgressBar()->getPercentage(), 80.f);
}

TEST_F(CashInTest, TheBoxLightsOnceWhenTheThresholdIsReachedAndUnlightsBelowIt) {
    // Starts 0.1 short of the maximum, so the first update crosses the threshold.
    CashInLayerForPet* m = meter(50.f, 49.9f);
    m->updateCurrent(50.f, true);
    advance(0.8f);
    EXPECT_TRUE(m->isBoxLit());
    m->updateCurrent(50.f, true);  // staying at the top: no further pulse
    EXPECT_EQ(m->getBoxSprite()->getNumberOfRunningActions(), 0u);
    m->updateCurrent(49.f, true);
    // One running action is the single pulse that unlights the box; its result is read after it
    // has had 0.8 s to finish.
    EXPECT_EQ(m->getBoxSprite()->getNumberOfRunningActions(), 1u);
    advance(0.8f);
    EXPECT_FALSE(m->isBoxLit());
}

TEST_F(CashInTest, TheEndFreezesTheMeter) {
    CashInLayerForPet* m = meter(50.f, 10.f);
    m->showCashIn();
    m->updateCurrent(30.f, true);
    // The update to 30 comes after the end and is dropped: 10 of 50 stays, so the bar reads 20.
    EXPECT_FLOAT_EQ(m->getCurrent(), 10.f);
    EXPECT_FLOAT_EQ(m->getProgressBar()->getPercentage(), 20.f);
    EXPECT_TRUE(m->getFrameButton()->isVisible());
}

TEST_F(CashInTest, BelowTheThresholdTheMascotCriesAndTheCloseComesAfterASecond) {
    CashInLayerForPet* m = meter(100.f, 0.f, false);
    EXPECT_FALSE(m->getBarSprite()->isVisible());
    std::string before = userdoc::compact(*pet::petRecord(&info()));
    m->showCashIn();
    ASSERT_NE(m->getMascot(), nullptr);
    EXPECT_TRUE(m->getMascot()->isVisible());
    advance(0.9f);
    EXPECT_FALSE(m->getCloseButton()->isEnabled());
    // 0.9 + 0.2 = 1.1 s since the end, just past the second that the close button waits.
    advance(0.2f);
    EXPECT_TRUE(m->getCloseButton()->isEnabled());
    EXPECT_TRUE(m->grantedCodes().empty());
    EXPECT_EQ(userdoc::compact(*pet::petRecord(&info())), before);
}

TEST_F(CashInTest, AtTheThresholdTheGiftIsGrantedOnceSavedAndTheCloseRemovesTheGame) {
    CashInLayerForPet* m = meter(100.f, 100.f, false);
    m->showCashIn();
    advance(4.1f);
    const std::vector<int> codes = m->grantedCodes();
    ASSERT_GE(codes.size(), 1u);
    ASSERT_LE(codes.size(), 3u);
    std::string afterGrant = userdoc::compact(*pet::petRecord(&info()));
    // This makes 9.1 s since the end with the close still off; 0.6 s later, at 9.7 s, it is on.
    advance(5.0f);
    EXPECT_FALSE(m->getCloseButton()->isEnabled());  // the close waits for the save
    advance(0.6f);
    EXPECT_TRUE(m->getCloseButton()->isEnabled());
    EXPECT_NE(testsupport::readFile(tempDir() + "UserInfo.json").find("petPropData"), std::string::npos);

    m->showCashIn();  // a second end pays nothing more
    advance(10.f);
    EXPECT_EQ(m->grantedCodes(), codes);
    EXPECT_EQ(userdoc::compact(*pet::petRecord(&info())), afterGrant);

    game->retain();  // the close releases the game layer; held here to look at it
    m->gameOver();
    EXPECT_EQ(game->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    game->release();
    EXPECT_TRUE(logContains("---------- Game Over -----------"));
    std::vector<engine::AudioRecord> music = recorder->recordsOf(engine::AudioCall::PlayMusic);
    ASSERT_FALSE(music.empty());
    EXPECT_EQ(music.back().path, CashInLayerForPet::kStageMusic);
}

TEST_F(CashInTest, WithoutItsClosePictureTheMeterStillClosesOnATapAnywhere) {
    testsupport::MaskedTree content(kContentTree, {"UtilitiesImage/blank.png"});
    // The masked tree replaces the content in the search paths, so the lookup of the blank picture
    // finds nothing there; tempDir() stays in front.
    engine::FileUtils::getInstance()->setSearchPaths({tempDir(), content.path()});
    CashInLayerForPet* m = meter(50.f, 10.f);
    m->showCashIn();
    advance(1.1f);
    game->retain();
    tap(engine::Vec2(30.f, 30.f));
    step();
    EXPECT_EQ(game->getParent(), nullptr);
    game->release();
    EXPECT_TRUE(logContains("---------- Game Over -----------"));
}
