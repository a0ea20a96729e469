/*
 * Runs ScorePageLayer in windows of chosen sizes and checks its layout, touch log, way home and
 * background cover. A test starts with runPage(), which fixes the window and design size before
 * the scene is created, because the page takes its scales from the window. Taps, frames and
 * notifications then drive the page, and the results are read from its nodes, its getters and the
 * log. Global::homeSceneMaker is static state shared by all tests, so the fixture clears it on
 * both sides of a test.
 */
#include <gtest/gtest.h>

#include <string>

#include "TutorialFixture.h"
#include "UILayer/ScorePageLayer.h"
#include "Utilities/Global.h"
#include "Utilities/Loading.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/NotificationCenter.h"
#include "engine/Sprite.h"
#include "support/TestFiles.h"

namespace {

using engine::Size;
using engine::Vec2;

class ScorePageLayerTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        // The parents' area back button, 120 x 100, and the logo for the background cover.
        ASSERT_TRUE(testsupport::writePng(tempDir() + "UILayer/Parent/sys_btn_back.png", 120, 100, {200, 80, 40, 255}));
        // These files go to the test's own directory, which comes before the fixture tree on the
        // search paths, so the sizes given here are the ones the placement checks can count on.
        ASSERT_TRUE(testsupport::writePng(tempDir() + "UtilitiesImage/logo.png", 640, 400, {255, 160, 0, 255}));
        Global::homeSceneMaker = nullptr;
    }

    void TearDown() override {
        // A maker set by a test may capture that test's locals by reference, so it must not
        // outlive the test.
        Global::homeSceneMaker = nullptr;
        TutorialTest::TearDown();
    }

    /// A window of the given size with the same design size, and the page running in it.
    ScorePageLayer* runPage(const Size& window) {
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(window);
        director->setDesignResolutionSize(window.width, window.height, engine::ResolutionPolicy::EXACT_FIT);
        engine::Scene* page = ScorePageLayer::createScene();
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void. Callers therefore check the returned page for null themselves.
        EXPECT_NE(page, nullptr);
        director->replaceScene(page);
        // The replacement takes effect with a frame; until then the page is not the running scene.
        step();
        return testsupport::findByType<ScorePageLayer>(page);
    }

    static engine::Node* childNamed(engine::Node* parent, const std::string& name) {
        // Accepts a null parent, so that a missing background shows up as a failed assertion on
        // the child and not as a crash.
        return parent ? parent->getChildByName(name) : nullptr;
    }
};

TEST_F(ScorePageLayerTest, BothBackgroundsAreScaledToTheWindowWidthAtItsCentre) {
    ScorePageLayer* page = runPage(Size(1136, 768));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(logContains("screenWidth = 1136.000000"));
    EXPECT_TRUE(logContains("screenHeight = 768.000000"));
    // Both images are 2048 wide, so the width alone gives the scale: 1136 / 2048 is about 0.555.
    // The height plays no part in it.
    const float scale = 1136.f / 2048.f;
    EXPECT_FLOAT_EQ(page->getFullScale(), scale);
    EXPECT_FLOAT_EQ(page->getContentScale(), scale);
    for (engine::Sprite* background : {page->getFullBackground(), page->getContentBackground()}) {
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->getPosition(), Vec2(568, 384));
        EXPECT_FLOAT_EQ(background->getScale(), scale);
    }
    EXPECT_EQ(page->getFullBackground()->getContentSize(), Size(2048, 1536));
    EXPECT_EQ(page->getContentBackground()->getContentSize(), Size(2048, 1024));
    // Siblings at the same z order are drawn in order of arrival, so the full background has to be
    // added first to lie under the content background.
    EXPECT_LT(page->getFullBackground()->getOrderOfArrival(), page->getContentBackground()->getOrderOfArrival());
}

TEST_F(ScorePageLayerTest, TheBackButtonsAndTheLabelArePlacedByTheirCorners) {
    ScorePageLayer* page = runPage(Size(1136, 768));
    ASSERT_NE(page, nullptr);
    // In the 2048 x 1024 content background, 1214 and 148 from the top left corner.
    engine::Node* inner = childNamed(page->getContentBackground(), "back");
    ASSERT_NE(inner, nullptr);
    // Nodes are positioned by their centre with y pointing up. Half of the 120 x 100 button is
    // added to the left offset and taken from the top: x = 1274, y = 1024 - 148 - 50 = 826.
    EXPECT_EQ(inner->getPosition(), Vec2(1214 + 60, 1024 - 148 - 50));
    auto* label = testsupport::findByType<engine::Label>(page->getContentBackground());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "测试");
    const Size l = label->getContentSize();
    EXPECT_EQ(label->getPosition(), Vec2(1214 + l.width / 2, 1024 - 148 - l.height / 2));
    // In the window, 20 and 20 from the top right corner at the full scale.
    engine::Node* outer = childNamed(page, "back");
    ASSERT_NE(outer, nullptr);
    const float s = page->getFullScale();
    EXPECT_FLOAT_EQ(outer->getScale(), s);
    // Offset and half size are both scaled: x = 1136 - 80 * 0.5547, about 1091.6, and on the next
    // line y = 768 - 70 * 0.5547, about 729.2.
    EXPECT_FLOAT_EQ(outer->getPositionX(), 1136 - (20 + 60) * s);
    EXPECT_FLOAT_EQ(outer->getPositionY(), 768 - (20 + 50) * s);
}

TEST_F(ScorePageLayerTest, CornerPlacementTable) {
    struct Row {
        int corner;
        float scale;
        bool placed;
        Vec2 at;
    };
    // A 40 x 20 node 10 across and 5 down from a corner of a 400 x 300 frame.
    const Row rows[] = {
        {0, 1.f, true, {30, 285}},  {1, 1.f, true, {370, 285}}, {2, 1.f, true, {30, 15}},
        {3, 1.f, true, {370, 15}},  {0, 0.5f, true, {15, 292.5f}}, {3, 2.f, true, {340, 30}},
        {4, 1.f, false, {}},        {-1, 1.f, false, {}},
    };
    // Corners 0 to 3 are top left, top right, bottom left and bottom right; other values are
    // refused. The scale applies to offset and half size but not to the frame: corner 3 at scale 2
    // gives x = 400 - (10 + 20) * 2 = 340 and y = (5 + 10) * 2 = 30.
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.corner) + " at scale " + std::to_string(row.scale));
        Vec2 at(-1, -1);
        EXPECT_EQ(ScorePageLayer::cornerPoint(row.corner, 10, 5, Size(40, 20), Size(400, 300), row.scale, at),
                  row.placed);
        if (row.placed) {
            EXPECT_EQ(at, row.at);
        }
    }
}

TEST_F(ScorePageLayerTest, ATouchIsLoggedInContentBackgroundCoordinatesOnTheNextFrame) {
    ScorePageLayer* page = runPage(Size(2048, 1536));
    ASSERT_NE(page, nullptr);
    EXPECT_FLOAT_EQ(page->getFullScale(), 1.f);
    clearLog();
    tap(Vec2(100, 1536 - 300));  // view point (100, 300)
    EXPECT_TRUE(page->isTouched());
    // The content background is 1024 high and centred at y = 768, so its lower edge lies at 256
    // and view height 300 becomes 300 - 256 = 44.
    EXPECT_EQ(page->getTouchPoint(), Vec2(100, 44));
    EXPECT_TRUE(page->touchEnded(90, 110, 40, 50));
    // The same touch at x = 100 now falls left of the range 101 to 110.
    EXPECT_FALSE(page->touchEnded(101, 110, 40, 50));
    step();
    EXPECT_TRUE(logContains("touchX = 100.000000"));
    EXPECT_TRUE(logContains("touchY = 44.000000"));
    EXPECT_FALSE(page->isTouched());
    // The frame that logged the touch also cleared it, so the range that matched before no longer
    // does.
    EXPECT_FALSE(page->touchEnded(90, 110, 40, 50));
    step();
    EXPECT_EQ(logCount("touchX ="), 1u);
}

TEST_F(ScorePageLayerTest, BackShieldsThePageAndGoesHomeOnce) {
    int homes = 0;
    Global::homeSceneMaker = [&homes] {
        ++homes;
        engine::Scene* home = engine::Scene::create();
        home->setName("home");
        return home;
    };
    ScorePageLayer* page = runPage(Size(1136, 768));
    ASSERT_NE(page, nullptr);
    engine::Node* back = childNamed(page, "back");
    ASSERT_NE(back, nullptr);
    const Vec2 at = testsupport::worldPointOf(back);
    touchBegin(1, at);
    // The shield is already there after the began, before the finger lifts.
    Loading* shield = dynamic_cast<Loading*>(page->getChildByTag(99999));
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->getLocalZOrder(), 99999);
    touchEnd(1, at);
    EXPECT_EQ(homes, 1) << "the began and ended of one tap go home once";
    step();
    ASSERT_NE(runningScene(), nullptr);
    EXPECT_EQ(runningScene()->getName(), "home");
}

TEST_F(ScorePageLayerTest, TheBackgroundCoverIsMadeOnceThenShownAndHidden) {
    ScorePageLayer* page = runPage(Size(1136, 768));
    ASSERT_NE(page, nullptr);
    auto* centre = engine::NotificationCenter::getInstance();
    centre->postNotification("applicationDidEnterBackground");
    engine::Node* cover = page->getChildByName("applicationCover");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getPosition(), Vec2(568, 384));
    EXPECT_FLOAT_EQ(cover->getScale(), 0.5f);
    EXPECT_EQ(cover->getLocalZOrder(), 99999);
    centre->postNotification("applicationWillEnterForeground");
    EXPECT_FALSE(cover->isVisible());
    centre->postNotification("applicationDidEnterBackground");
    EXPECT_TRUE(cover->isVisible());
    // The second trip to the background must reuse the hidden cover; the count below would show a
    // duplicate under the same name.
    EXPECT_EQ(page->getChildByName("applicationCover"), cover);
    std::size_t covers = 0;
    for (engine::Node* child : page->getChildren()) covers += child->getName() == "applicationCover" ? 1 : 0;
    EXPECT_EQ(covers, 1u);
}

TEST_F(ScorePageLayerTest, AGonePageObservesNothing) {
    ScorePageLayer* page = runPage(Size(1136, 768));
    ASSERT_NE(page, nullptr);
    // Only the address is kept, as the observer's key; it must not be dereferenced once the page
    // is gone.
    const void* key = page;
    auto* centre = engine::NotificationCenter::getInstance();
    EXPECT_TRUE(centre->hasObserver(key, "applicationDidEnterBackground"));
    runEmptyScene();
    step();
    EXPECT_FALSE(centre->hasObserver(key, "applicationDidEnterBackground"));
    EXPECT_FALSE(centre->hasObserver(key, "applicationWillEnterForeground"));
    // With an observer left behind, this post would call into the destroyed page.
    centre->postNotification("applicationDidEnterBackground");
}

}  // namespace
