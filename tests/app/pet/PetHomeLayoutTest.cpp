// The pet home on the demo content: its shelf tabs and its exit taken by a finger beside the
// button's centre with a picture removed or shrunk, and its buttons apart at the app's frame
// sizes; its and the dressing room's titles in sight there, clear of what lies around them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ScreenDamage.h"
#include "../games/PictureInk.h"
#include "PetTestFixture.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "pet/ClothScene.h"
#include "pet/PetScene.h"

namespace {

// Runs the pet home on the demo content, with a ContentDamage that can remove or shrink single
// pictures. It is created after the base platform is set up and dropped before the base is torn
// down, so it lives wholly inside that span.
class DemoPetHomeTest : public PetTest {
protected:
    void setUpPlatform() override {
        PetTest::setUpPlatform();
        content = std::make_unique<ContentDamage>(tempDir(), std::vector<std::string>{kDemoTree});
    }

    void setUpServices() override {
        PetTest::setUpServices();
        // Set after the base services, so that nothing the base stores can replace these values.
        setInfo({"dataNewbie", "newbieState_5"}, "1");
        engine::UserDefault::getInstance()->setBoolForKey("ReLogin", false);
    }

    void tearDownPlatform() override {
        // The screen under test is swapped for an empty scene, and the step carries out the swap,
        // before the content is dropped; otherwise a scene built from that content would still be
        // running.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        step();
        content.reset();
        PetTest::tearDownPlatform();
    }

    /// The pet home pushed over a scene of its own, its shelves built.
    PetScene* open() {
        base = runEmptyScene();
        engine::Scene* scene = PetScene::createScene();
        // A null here reaches the caller, whose ASSERT_NE ends the test with a clear failure.
        if (!scene) return nullptr;
        engine::Director::getInstance()->pushScene(scene);
        step(2);
        // The two steps bring the pushed scene on screen, and the 0.4 s leave time for the
        // shelves, which are built after the opening.
        advance(0.4);
        return testsupport::findByType<PetScene>(scene);
    }

    engine::Scene* base = nullptr;
    std::unique_ptr<ContentDamage> content;
};

// One press: the picture to damage, the name of the button that uses it, and the kind of damage.
struct WayCase {
    const char* picture;
    const char* button;
    Damage damage;
};
class PetHomeWayOn : public DemoPetHomeTest, public ::testing::WithParamInterface<WayCase> {};

TEST_P(PetHomeWayOn, AFingerBesideTheButtonsCentreLeadsOn) {
    const WayCase& c = GetParam();
    PetScene* intact = open();
    ASSERT_NE(intact, nullptr);
    // The point is taken from the intact home, because a removed or shrunk picture could change
    // the button's drawn box. The same point is tapped again in the damaged home, as a user's
    // finger would.
    engine::Vec2 finger =
        testsupport::fingerPoint(testsupport::drawnBox(testsupport::findByName(intact, c.button)));
    engine::Director::getInstance()->popScene();
    step(2);

    // Drops what the intact home logged, so the count at the end covers the damaged opening alone.
    clearLog();
    // Applied before the second open(), so that the new home loads its pictures in the damaged
    // state.
    content->apply(c.damage, {c.picture});
    PetScene* home = open();
    ASSERT_NE(home, nullptr);
    tap(finger);
    step(2);
    if (std::string(c.button) == "exitBtn") {
        // open() has run twice, and base is the scene made by the second run, the one below the
        // damaged home.
        EXPECT_EQ(runningScene(), base) << "back to the scene below";
    } else {
        ASSERT_NE(home->getOpenTab(), nullptr) << "the shelf opens";
        EXPECT_EQ(home->getOpenTab()->getName(), c.button);
    }
    if (c.damage != Damage::None) {
        EXPECT_EQ(logCount(c.picture), 1u) << "the log names the picture once";
    }
}
INSTANTIATE_TEST_SUITE_P(Buttons, PetHomeWayOn, ::testing::ValuesIn([] {
                             std::vector<WayCase> cases;
                             // Three kinds of damage for four buttons make 12 cases; Damage::None
                             // is the control that shows the finger point itself works.
                             for (Damage d : {Damage::None, Damage::Removed, Damage::Shrunk}) {
                                 cases.push_back({"ZPet/sys_pet_main_prop_eating_0.png", "menuBar1", d});
                                 cases.push_back({"ZPet/sys_pet_main_prop_cleaning_0.png", "menuBar2", d});
                                 cases.push_back({"ZPet/sys_pet_main_prop_playing_0.png", "menuBar3", d});
                                 cases.push_back({"ZPet/sys_pet_main_exit.png", "exitBtn", d});
                             }
                             return cases;
                         }()),
                         [](const auto& info) {
                             // Gives names such as menuBar1 followed by the damage, which stay
                             // unique because each pair of button and damage occurs once.
                             return std::string(info.param.button) + "_" + damageName(info.param.damage);
                         });

class PetHomeFrames : public DemoPetHomeTest, public ::testing::WithParamInterface<engine::Size> {};

TEST_P(PetHomeFrames, ItsButtonsLieApart) {
    // The frame has to be set before open(), so that the home is laid out for it.
    testsupport::useDeviceFrame(GetParam());
    PetScene* home = open();
    ASSERT_NE(home, nullptr);
    // Only apart: on the widest frame the pet home's logic area is taller than what is shown,
    // and the top and bottom rows lie partly beyond the edges.
    std::vector<std::string> found =
        testsupport::overlaps(testsupport::namedAreas(home, {"menuBar1", "menuBar2", "menuBar3", "ballBtn",
                                                             "gameBtn", "clothBtn", "exitBtn", "petButton"}));
    EXPECT_TRUE(found.empty()) << testing::PrintToString(found);
}
// The first sprite under the root showing the picture.
const engine::Node* spriteOf(engine::Node* root, const std::string& picture) {
    const std::vector<engine::Node*> found = testsupport::findAll(root, [&picture](engine::Node* n) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(n);
        const std::string path = sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
        // Compares the end of the path, so a texture loaded from a full path still matches its
        // short name. The size check comes first because the subtraction is unsigned and would
        // wrap for a shorter path. A sprite without a texture has the empty path and does not
        // match.
        return path.size() >= picture.size() && path.compare(path.size() - picture.size(), picture.size(), picture) == 0;
    });
    return found.empty() ? nullptr : found.front();
}

// The title a background carries (its only ink) within the window and clear of the nodes.
std::vector<std::string> titleProblems(engine::Node* root, const std::string& background,
                                       const std::vector<std::pair<std::string, const engine::Node*>>& around) {
    // Problems are gathered as text lines and an empty list means success, so one run reports all
    // that is wrong. Without the background there is nothing to measure, and that line is returned
    // alone.
    std::vector<std::string> lines;
    const engine::Node* picture = spriteOf(root, background);
    if (!picture) return {background + " is not shown"};
    const engine::Rect title = pictureink::inkBox(picture);
    const engine::Rect visible(engine::Director::getInstance()->getVisibleOrigin(),
                               engine::Director::getInstance()->getVisibleSize());
    // A width of zero means no ink was found; it is reported in the same way as a title that
    // crosses an edge of the visible area.
    if (title.size.width <= 0.f || title.getMinX() < visible.getMinX() || title.getMaxX() > visible.getMaxX() ||
        title.getMinY() < visible.getMinY() || title.getMaxY() > visible.getMaxY())
        lines.push_back("the title is cut by the window");
    for (const auto& [name, node] : around) {
        // A null node counts as a problem, so a renamed or lost button cannot pass unnoticed.
        if (!node) lines.push_back(name + " is missing");
        else if (testsupport::drawnBox(node).intersectsRect(title)) lines.push_back(name + " lies over the title");
    }
    return lines;
}

TEST_P(PetHomeFrames, ItsTitleIsInSightUnderTheBars) {
    testsupport::useDeviceFrame(GetParam());
    PetScene* home = open();
    ASSERT_NE(home, nullptr);
    std::vector<std::pair<std::string, const engine::Node*>> around;
    for (const char* name : {"menuBar1", "menuBar2", "menuBar3", "ballBtn", "gameBtn", "clothBtn", "exitBtn", "petButton", "bubble"})
        around.emplace_back(name, testsupport::findByName(home, name));
    for (const char* bar : {"bar_food", "bar_clean", "bar_toy"}) {
        engine::Node* fill = testsupport::findByName(home, bar);
        // The fill's parent is what must keep clear of the title, and a fill that is not found is
        // passed on as null and reported as missing.
        around.emplace_back(bar, fill ? fill->getParent() : nullptr);
    }
    EXPECT_EQ(titleProblems(home, "ZPet/sys_pet_main_bg.png", around), std::vector<std::string>{});
}

TEST_P(PetHomeFrames, TheDressingRoomsTitleIsInSightBesideTheShelf) {
    testsupport::useDeviceFrame(GetParam());
    base = runEmptyScene();
    engine::Director::getInstance()->pushScene(ClothScene::createScene());
    // ClothScene is opened directly and without the extra 0.4 s, as the nodes looked up here do
    // not include the hat shelf.
    step(2);
    ClothScene* room = testsupport::findByType<ClothScene>(runningScene());
    ASSERT_NE(room, nullptr);
    std::vector<std::pair<std::string, const engine::Node*>> around;
    for (const char* name : {"exitBtn", "menuBar1", "menuBar2", "petButton"})
        around.emplace_back(name, testsupport::findByName(room, name));
    // The shelf and the light are found by their picture, through the same lookup as the
    // background.
    around.emplace_back("the shelf", spriteOf(room, "ZPet/sys_pet_dress_shelf.png"));
    around.emplace_back("the light", spriteOf(room, "ZPet/sys_pet_dress_light.png"));
    EXPECT_EQ(titleProblems(room, "ZPet/sys_pet_dress_bg.png", around), std::vector<std::string>{});
}

// Runs the three frame tests for the sizes in kDeviceFrames, named after the frame.
INSTANTIATE_TEST_SUITE_P(Frames, PetHomeFrames, ::testing::ValuesIn(testsupport::kDeviceFrames),
                         [](const auto& info) { return testsupport::frameName(info.param); });

}  // namespace
