// The parents' area on the demo content: its way back home and to the cleanup page taken by a
// finger beside the button's centre with a picture removed or shrunk, and its main page's
// buttons apart at the app's frame sizes.
#include <gtest/gtest.h>

#ifdef KIDS_HAVE_DEVSERVER

#include <functional>
#include <string>
#include <vector>

#include "ScreenDamage.h"
#include "UILayer/LodingLayer.h"
#include "UILayer/ParentLayer.h"
#include "UserDocTestSupport.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {

class DemoParentsTest : public ServiceTest {
public:
    ParentLayer* layer = nullptr;

protected:
    void setUpPlatform() override {
        ServiceTest::setUpPlatform();
        // Made after the base has set up the platform and dropped in tearDownPlatform before the
        // base takes it down.
        content = std::make_unique<ContentDamage>(tempDir(), std::vector<std::string>{kDemoTree});
    }

    void setUpServices() override {
        ServiceTest::setUpServices();
        signIn();
        // 20 lies within the accepted range of 1 to 30, so opening the area does not replace it
        // with the default.
        setInfo({"user", "parentLimitTime"}, "20");
    }

    void tearDownServices() override {
        // The pointer does not own the layer. The step after the scene change lets the old scene
        // go while the services are still up.
        layer = nullptr;
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        step();
        ServiceTest::tearDownServices();
    }

    void tearDownPlatform() override {
        content.reset();
        ServiceTest::tearDownPlatform();
    }

    /// The parents' area in a running scene, its sub-pages built.
    ParentLayer* open() {
        engine::Scene* scene = runEmptyScene();
        layer = ParentLayer::create();
        if (!layer) return nullptr;
        scene->addChild(layer);
        step();
        // The sub-pages are built a second after the layer; before that the cleanup button leads
        // nowhere.
        advance(1.1);
        return layer;
    }

    std::unique_ptr<ContentDamage> content;
};

struct WayCase {
    const char* name;
    // The file to damage, which need not be the button's own: one case damages the main page's
    // background and still presses "back".
    const char* picture;
    const char* button;
    /// Where the button is: on the main page, or on the cleanup page once it is open.
    bool onCleanupPage;
    Damage damage;
};
class ParentsWayOn : public DemoParentsTest, public ::testing::WithParamInterface<WayCase> {
protected:
    // Opens a new area at each call and points layer at it, so a call made after the damage builds
    // its pages from the damaged files.
    engine::Node* reach() {
        if (!open()) return nullptr;
        engine::Sprite* page = layer->getMainPage();
        if (GetParam().onCleanupPage) {
            tapWidget("cleanup");
            page = layer->getCleanupPage();
        }
        return page ? page->getChildByName(GetParam().button) : nullptr;
    }
};

TEST_P(ParentsWayOn, AFingerBesideTheButtonsCentreLeadsOn) {
    const WayCase& c = GetParam();
    engine::Node* button = reach();
    ASSERT_NE(button, nullptr);
    // Measured on the intact button. The damaged one must answer at this same point, wherever its
    // own picture would end.
    engine::Vec2 finger = testsupport::fingerPoint(testsupport::drawnBox(button));

    // Drops what the intact run logged, so the count at the end covers the damaged run alone.
    clearLog();
    content->apply(c.damage, {c.picture});
    ASSERT_NE(reach(), nullptr);
    // Taken after reach(), which itself starts a new scene.
    engine::Scene* before = runningScene();
    tap(finger);
    step(2);
    // Both pages have a button called "back", so the name alone does not tell where it leads.
    if (std::string(c.button) == "back" && !c.onCleanupPage) {
        EXPECT_NE(runningScene(), before);
        EXPECT_NE(testsupport::findByType<LodingLayer>(runningScene()), nullptr)
            << "the home screen is shown";
    } else if (c.onCleanupPage) {
        EXPECT_TRUE(layer->getMainPage()->isVisible()) << "back on the main page";
    } else {
        ASSERT_NE(layer->getCleanupPage(), nullptr);
        EXPECT_TRUE(layer->getCleanupPage()->isVisible()) << "the cleanup page is shown";
    }
    if (c.damage != Damage::None) {
        EXPECT_EQ(logCount(c.picture), 1u) << "the log names the picture once";
    }
}
INSTANTIATE_TEST_SUITE_P(
    Buttons, ParentsWayOn, ::testing::ValuesIn([] {
        std::vector<WayCase> cases;
        // Three kinds of damage by four ways give twelve cases. "Back" and "CleanupBack" share
        // picture and button, so the name field keeps their test names distinct.
        for (Damage d : {Damage::None, Damage::Removed, Damage::Shrunk}) {
            cases.push_back({"Back", "UILayer/Parent/sys_btn_back.png", "back", false, d});
            cases.push_back(
                {"BackWithoutPage", "UILayer/Parent/sys_adult_parentCenter_bg.png", "back", false, d});
            cases.push_back(
                {"Cleanup", "UILayer/Parent/sys_adult_parentCenter_btn_clean.png", "cleanup", false, d});
            cases.push_back({"CleanupBack", "UILayer/Parent/sys_btn_back.png", "back", true, d});
        }
        return cases;
    }()),
    [](const auto& info) { return std::string(info.param.name) + "_" + damageName(info.param.damage); });

class ParentsFrames : public DemoParentsTest, public ::testing::WithParamInterface<engine::Size> {};

TEST_P(ParentsFrames, TheMainPagesButtonsLieApart) {
    // Set before the area opens, so that its pages are laid out for this frame.
    testsupport::useDeviceFrame(GetParam());
    ASSERT_NE(open(), nullptr);
    std::vector<std::string> problems = testsupport::layoutProblems(
        layer->getMainPage(),
        {"back", "cleanup", "private", "relogin", "usernamepassword", "music", "effect", "limitSlider"});
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
}
INSTANTIATE_TEST_SUITE_P(Frames, ParentsFrames, ::testing::ValuesIn(testsupport::kDeviceFrames),
                         [](const auto& info) { return testsupport::frameName(info.param); });

}  // namespace

#endif  // KIDS_HAVE_DEVSERVER
