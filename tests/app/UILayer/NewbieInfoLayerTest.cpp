/*
 * Walks through the numbered pages of the newcomer information and checks how they end. A small
 * screen opens the pages and receives the call at the end, while the tests tap the current page's
 * button and let a frame pass before looking for the next one. The layer must remove itself after
 * the fourth page whether or not its opener still exists.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "TutorialFixture.h"
#include "UILayer/NewbieInfoLayer.h"
#include "engine/ui/Button.h"

namespace {

using engine::Vec2;

/// A screen that opens the pages and counts the call back.
class Opener : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(Opener)
    void infoDone() { ++calls; }
    int calls = 0;

protected:
    // The constructor is protected, so the engine's creation helper needs this friendship to build
    // the object.
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    Opener() = default;
};

class NewbieInfoLayerTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        opener = Opener::create();
        scene->addChild(opener);
        info = NewbieInfoLayer::create();
        ASSERT_NE(info, nullptr);
        info->setPosition(Vec2(568, 384));
        opener->addChild(info, 999);
        step();
    }

    Opener* opener = nullptr;
    NewbieInfoLayer* info = nullptr;
};

TEST_F(NewbieInfoLayerTest, FourTapsWalkThroughThePagesAndCallBackOnce) {
    engine::WeakRef<NewbieInfoLayer> alive(info);
    EXPECT_EQ(info->getContentSize(), engine::Size(1136, 768));
    ASSERT_FALSE(info->getChildren().empty());
    EXPECT_EQ(info->getChildren().at(0)->getOpacity(), 0) << "the invisible button comes first";

    info->showNewbieInfo(opener, &Opener::infoDone);
    // A set merges equal points. Random places may repeat, so the test asks only for more than one
    // distinct point, not for four.
    std::set<std::pair<float, float>> places;
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        ASSERT_FALSE(alive.expired());
        engine::ui::Button* button = info->getPageButton();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(info->getContent()->getChildrenCount(), 1u);
        EXPECT_EQ(button->getTitleText(), std::to_string(page));
        EXPECT_FLOAT_EQ(button->getTitleFontSize(), 100.f);
        EXPECT_FLOAT_EQ(button->getScale(), 0.5f);
        EXPECT_EQ(button->getLocalZOrder(), 20);
        const Vec2 at = button->getPosition();
        EXPECT_LE(std::abs(at.x), 300.f);
        EXPECT_LE(std::abs(at.y), 300.f);
        // The cast cuts off a fraction, so the comparison fails for a value such as 12.5.
        EXPECT_EQ(at.x, static_cast<float>(static_cast<int>(at.x))) << "whole numbers";
        places.insert({at.x, at.y});
        // Checked before the tap on each page, the fourth included, so the call back may come only
        // from the last tap.
        EXPECT_EQ(opener->calls, 0);
        tap(testsupport::worldPointOf(button));
        step();
    }
    EXPECT_EQ(opener->calls, 1);
    EXPECT_TRUE(alive.expired()) << "removed after the fourth page";
    EXPECT_GT(places.size(), 1u) << "each page lands at a new random point";
}

TEST_F(NewbieInfoLayerTest, OnlyPagesOneToFourShowAButton) {
    // Values just outside the range, and a negative one, must leave the content empty.
    for (int page : {0, 5, -1}) {
        info->showPage(page);
        EXPECT_EQ(info->getContent()->getChildrenCount(), 0u) << page;
    }
    info->showPage(3);
    ASSERT_NE(info->getPageButton(), nullptr);
    EXPECT_EQ(info->getPageButton()->getTitleText(), "3");
}

TEST_F(NewbieInfoLayerTest, AnOpenerGoneBeforeTheLastPageIsNotCalled) {
    // The pages live on in another parent while their opener goes away.
    info->retain();
    // Leaving the parent drops its reference. The retain() before this line keeps the layer alive
    // until the scene holds it, and the release() then gives that extra reference back.
    info->removeFromParent();
    scene->addChild(info, 999);
    info->release();
    info->showNewbieInfo(opener, &Opener::infoDone);
    // The opener goes away after it was registered, so the layer holds a target that no longer
    // exists when the fourth page is tapped.
    opener->removeFromParent();
    step();
    for (int page = 1; page <= 4; ++page) {
        tap(testsupport::worldPointOf(info->getPageButton()));
        step();
    }
    // Without an opener to call, the fourth tap must still take the layer off the scene.
    EXPECT_EQ(testsupport::findByType<NewbieInfoLayer>(scene), nullptr);
}

}  // namespace
