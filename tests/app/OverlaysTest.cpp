/*
 * Steps a toast and a loading shield through a plain scene, checking the toast's fade, text layout
 * and stacking and the shield's hold on touches. Toasts go through one helper that adds them to
 * the fixture's scene and starts their text, and the frame counts in the tests run from that call.
 * Touches are judged by a counter that the buttons under the shield share.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SharedPiecesFixture.h"
#include "Utilities/Loading.h"
#include "Utilities/TipsShow.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace {

using engine::Vec2;

class OverlaysTest : public SharedPiecesTest {
protected:
    // Gives null, with a failure already recorded, when no toast can be made; callers therefore
    // assert on the result before they use it.
    TipsShow* showToast(const std::string& text) {
        TipsShow* toast = TipsShow::create();
        EXPECT_NE(toast, nullptr);
        if (!toast) return nullptr;
        scene->addChild(toast, 9999);
        toast->showTips(text);
        return toast;
    }
};

TEST_F(OverlaysTest, AToastHoldsFiftyFramesFadesInStepsOfTwentyFiveAndGoesInTheSixtySecond) {
    TipsShow* toast = showToast("账号信息不能为空哦！");
    ASSERT_NE(toast, nullptr);
    // A weak reference does not keep the toast alive, so its expiry shows that the scene held the
    // last one. The raw pointers to toast, bubble and label are dead from then on.
    engine::WeakRef<TipsShow> alive(toast);
    engine::Sprite* bubble = toast->getBubble();
    engine::Label* label = toast->getLabel();
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(bubble->getPosition(), Vec2(568.f, 384.f));
    EXPECT_EQ(label->getParent(), bubble);

    step(50);
    EXPECT_EQ(toast->getHoldFrames(), 0);
    EXPECT_EQ(bubble->getOpacity(), 255);
    // The 51st update still shows 255. Each later one takes 25 off, so update 52 gives 230 and
    // update 61 gives 5.
    const std::vector<int> fade = {255, 230, 205, 180, 155, 130, 105, 80, 55, 30, 5};
    for (std::size_t i = 0; i < fade.size(); ++i) {
        step();
        SCOPED_TRACE("update " + std::to_string(51 + i));
        EXPECT_EQ(bubble->getOpacity(), fade[i]);
        EXPECT_EQ(label->getOpacity(), fade[i]);
    }
    EXPECT_EQ(toast->getParent(), scene) << "still there after the 61st update";
    step();
    EXPECT_TRUE(alive.expired()) << "removed (and so released) in the 62nd update";
    EXPECT_EQ(testsupport::findByType<TipsShow>(scene), nullptr);
}

TEST_F(OverlaysTest, LongToastTextWrapsCentredInsideTheBubble) {
    TipsShow* toast = showToast("请先登录账号，然后再打开这个月的学习内容，家长可以在设置里修改时间");
    ASSERT_NE(toast, nullptr);
    engine::Label* label = toast->getLabel();
    const engine::Size box = toast->getBubble()->getContentSize();
    EXPECT_GT(label->getStringNumLines(), 1);
    EXPECT_EQ(label->getDimensions(), box);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::CENTER);
    EXPECT_EQ(label->getPosition(), Vec2(box.width / 2.f, box.height / 2.f));
    EXPECT_EQ(label->getSystemFontName(), "Helvetica");
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 36.f);
}

TEST_F(OverlaysTest, TwoToastsBothShowAndTheLaterLiesOnTop) {
    TipsShow* first = showToast("one");
    TipsShow* second = showToast("two");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    step(10);
    const auto& children = scene->getChildren();
    // Both toasts are added at order 9999, so only the order of adding decides which is drawn
    // last.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children.at(0), first);
    EXPECT_EQ(children.at(1), second) << "drawn last, so on top";
    // Ten updates lie well inside the fifty-frame hold, so neither toast has begun to fade.
    EXPECT_EQ(first->getBubble()->getOpacity(), 255);
    EXPECT_EQ(second->getBubble()->getOpacity(), 255);
}

TEST_F(OverlaysTest, ALoadingShieldSwallowsEveryTouchUntilHidden) {
    int clicks = 0;
    // The centre of the 1136 x 768 screen and two points 100 in from opposite corners, so a shield
    // covering only the middle would fail.
    std::vector<Vec2> points = {{100.f, 100.f}, {568.f, 384.f}, {1036.f, 668.f}};
    std::vector<engine::ui::Button*> buttons;
    for (const Vec2& p : points) buttons.push_back(addCountingButton(scene, p, clicks));
    Loading* shield = Loading::create();
    ASSERT_NE(shield, nullptr);
    scene->addChild(shield, 99999, 99999);
    EXPECT_EQ(shield->getShield()->getContentSize(), engine::Size(1136.f, 768.f));

    for (const Vec2& p : points) tap(p);
    step();
    EXPECT_EQ(clicks, 0) << "no button below the shield responds";

    shield->enable(false);
    for (const Vec2& p : points) tap(p);
    EXPECT_EQ(clicks, 3) << "a hidden shield lets touches through";
    shield->enable(true);
    // The count stays at 3 from the taps made while the shield was hidden.
    tap(points[1]);
    EXPECT_EQ(clicks, 3);
}

TEST_F(OverlaysTest, ALoadingShieldIsNotMadeWithoutItsPicture) {
    // With only the temporary directory to search, the picture is not found.
    engine::FileUtils::getInstance()->setSearchPaths({tempDir()});
    EXPECT_EQ(Loading::create(), nullptr);
}

}  // namespace
