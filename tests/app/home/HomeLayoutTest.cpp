// The home screen and its planet screen on the demo content: every button they need to go on
// taken by a finger beside its centre with its picture removed or shrunk, the gate's keys
// still telling their digits, the touch areas apart at the app's frame sizes, and the first
// lesson waiting for the promotion window.
#include <gtest/gtest.h>

#ifdef KIDS_HAVE_DEVSERVER

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../ScreenDamage.h"
#include "HomeTestFixture.h"
#include "UILayer/BPDownloadLayer.h"
#include "UILayer/ParentalGate.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

namespace {

using testsupport::TouchArea;

class DemoHomeTest : public HomeTest {
public:
    using HomeTest::advance;
    using HomeTest::home;
    using HomeTest::tapWidget;
    int monthsEntered() const { return monthScenes; }

    BPDownloadLayer* planets() {
        return home() ? dynamic_cast<BPDownloadLayer*>(home()->getChildByName(LodingLayer::kPlanetScreenName))
                      : nullptr;
    }

protected:
    void setUpPlatform() override {
        HomeTest::setUpPlatform();
        content = std::make_unique<ContentDamage>(tempDir(), std::vector<std::string>{kDemoTree});
    }

    void setUpServices() override {
        HomeTest::setUpServices();
        HomeLinks::get().createPlanetScreen = HomeLinks::defaults().createPlanetScreen;
        // No gift request: its modal layer would take the touches while the reply is on its way.
        planetListReady = false;
        HomeLinks::get().setPlanetListTouch = HomeLinks::defaults().setPlanetListTouch;
        parentalgate::pinCode("470");
        Global::showAds = false;
    }

    void tearDownServices() override {
        parentalgate::pinCode("");
        Global::showAds = true;
        HomeTest::tearDownServices();
    }

    void tearDownPlatform() override {
        content.reset();
        HomeTest::tearDownPlatform();
    }

    /// A new home screen with its planets popped in.
    LodingLayer* openPlanets() {
        LodingLayer* layer = openHome();
        advance(2.0);
        return layer;
    }

    engine::Node* named(const std::string& name) { return testsupport::findByName(runningScene(), name); }

    /// The finger's point on the shown node of that name; a failure when there is none.
    engine::Vec2 fingerOn(const std::string& name) {
        engine::Node* node = named(name);
        EXPECT_NE(node, nullptr) << name;
        return testsupport::fingerPoint(testsupport::drawnBox(node));
    }

    /// The gate's key of digit d on the board.
    static engine::Node* key(engine::Node* board, int d) {
        return board ? board->getChildByTag(parentalgate::kDigitTagBase + d) : nullptr;
    }

    /// The text a node shows as its number: a character-map or a system-font label among its children.
    static std::string shownNumber(engine::Node* node) {
        if (!node) return "<none>";
        for (engine::Node* child : node->getChildren()) {
            if (!child->isVisible()) continue;
            if (auto* atlas = dynamic_cast<engine::LabelAtlas*>(child)) return atlas->getString();
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
        }
        return "";
    }

    std::unique_ptr<ContentDamage> content;
};

// One way on: how to get there, the button a finger looks for and what shows it led on.
struct WayOn {
    const char* name;
    const char* picture;
    std::function<void(DemoHomeTest&)> reach;
    const char* button;
    std::function<bool(DemoHomeTest&)> ledOn;
};

const std::vector<WayOn>& waysOn() {
    static const std::vector<WayOn> ways = {
        {"SeptemberPlanet", "UILayer/sys_world_planet_01.png", [](DemoHomeTest&) {}, "201709",
         [](DemoHomeTest& t) { return t.monthsEntered() == 1; }},
        {"ParentsButton", "UILayer/sys_utilities_bt_system.png", [](DemoHomeTest&) {}, "ParentEnter",
         [](DemoHomeTest& t) { return t.home()->getGateNode() != nullptr; }},
        {"PromotionClose", "UILayer/ToKELO/kelo_close.png", [](DemoHomeTest& t) { t.advance(5.1); },
         "keloClose",
         [](DemoHomeTest& t) {
             if (t.home()->getPromoWindow()->isVisible()) return false;
             // The window's touch frame went with it: the screen below takes touches again.
             t.tapWidget("ParentEnter");
             return t.home()->getGateNode() != nullptr;
         }},
        {"PlanetToDownload", "UILayer/sys_world_planet_download.png", [](DemoHomeTest&) {}, "201710",
         [](DemoHomeTest& t) {
             return t.planets()->getChildByName(BPDownloadLayer::kDownloadFrameName) != nullptr;
         }},
        {"DownloadDialog", "UILayer/sys_download_btn_hurry.png",
         [](DemoHomeTest& t) { t.tapWidget("201710"); }, BPDownloadLayer::kHurryButtonName,
         [](DemoHomeTest& t) { return t.planets()->getGateNode() != nullptr; }},
    };
    return ways;
}

struct WayCase {
    std::size_t way;
    Damage damage;
};
class HomeWayOn : public DemoHomeTest, public ::testing::WithParamInterface<WayCase> {};

TEST_P(HomeWayOn, AFingerBesideTheButtonsCentreLeadsOn) {
    const WayOn& way = waysOn()[GetParam().way];
    bool promo = std::string(way.button) == "keloClose";
    if (!promo) promoSeenToday();
    openPlanets();
    way.reach(*this);
    engine::Vec2 finger = fingerOn(way.button);

    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    step();
    Global::saveInt(0, "everyDayOpen1");
    if (!promo) promoSeenToday();
    clearLog();
    content->apply(GetParam().damage, {way.picture});
    openPlanets();
    way.reach(*this);
    tap(finger);
    step();
    EXPECT_TRUE(way.ledOn(*this)) << way.name;
    if (GetParam().damage != Damage::None) {
        EXPECT_EQ(logCount(way.picture), 1u) << "the log names the picture once";
    }
}
INSTANTIATE_TEST_SUITE_P(Buttons, HomeWayOn, ::testing::ValuesIn([] {
                             std::vector<WayCase> cases;
                             for (std::size_t i = 0; i < waysOn().size(); ++i)
                                 for (Damage d : {Damage::None, Damage::Removed, Damage::Shrunk})
                                     cases.push_back({i, d});
                             return cases;
                         }()),
                         [](const auto& info) {
                             return std::string(waysOn()[info.param.way].name) + "_" +
                                    damageName(info.param.damage);
                         });

// Both gates, the home screen's before the parents' area and the planet screen's before a
// download, with their keys', numbers' or code's pictures damaged: the code shows, every key
// shows its digit, and three fingers on the keys open the gate.
struct GateCase {
    bool planetGate;
    const char* picture;
    Damage damage;
};
class GateDamage : public DemoHomeTest, public ::testing::WithParamInterface<GateCase> {
protected:
    engine::Node* openGate() {
        promoSeenToday();
        openPlanets();
        if (GetParam().planetGate) {
            tapWidget("201710");
            tapWidget(BPDownloadLayer::kHurryButtonName);
            return planets()->getGateNode();
        }
        tapWidget("ParentEnter");
        return home()->getGateNode();
    }
};

TEST_P(GateDamage, TheCodeAndTheKeysStillTellTheirDigits) {
    const GateCase& c = GetParam();
    engine::Node* board = openGate();
    ASSERT_NE(board, nullptr);
    std::vector<engine::Vec2> fingers;
    for (int d : {4, 7, 0}) fingers.push_back(testsupport::fingerPoint(testsupport::drawnBox(key(board, d))));

    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    step();
    clearLog();
    content->apply(c.damage, {c.picture});
    board = openGate();
    ASSERT_NE(board, nullptr);
    for (int j = 0; j < 3; ++j) {
        engine::Node* label = board->getChildByName("chNum" + std::to_string(j));
        ASSERT_NE(label, nullptr) << "code label " << j;
        std::string text = dynamic_cast<engine::LabelAtlas*>(label)
                               ? dynamic_cast<engine::LabelAtlas*>(label)->getString()
                               : dynamic_cast<engine::Label*>(label)->getString();
        EXPECT_EQ(text, std::string(1, "470"[j])) << "code label " << j;
    }
    for (int d = 0; d < 10; ++d) EXPECT_EQ(shownNumber(key(board, d)), std::to_string(d)) << "key " << d;
    for (const engine::Vec2& finger : fingers) tap(finger);
    step();
    if (c.planetGate)
        EXPECT_TRUE(logContains("api = ")) << "the package is asked for";
    else
        EXPECT_EQ(parentScenes, 1) << "the parents' area opens";
    if (c.damage != Damage::None) {
        EXPECT_EQ(logCount(c.picture), 1u) << "the log names the picture once";
    }
}
INSTANTIATE_TEST_SUITE_P(Pictures, GateDamage, ::testing::ValuesIn([] {
                             std::vector<GateCase> cases;
                             for (bool planet : {false, true})
                                 for (const char* picture : {"UILayer/Parent/sys_set_adult_btn_off.png",
                                                             "UILayer/Parent/sys_set_adult_num.png",
                                                             "UILayer/Parent/sys_set_adult_chNum.png",
                                                             "UILayer/Parent/sys_set_adult_board_bg.png"})
                                     for (Damage d : {Damage::None, Damage::Removed, Damage::Shrunk})
                                         cases.push_back({planet, picture, d});
                             return cases;
                         }()),
                         [](const auto& info) {
                             std::string picture = info.param.picture;
                             picture = picture.substr(picture.rfind('/') + 1);
                             picture = picture.substr(0, picture.find('.'));
                             std::string name = std::string(info.param.planetGate ? "Planet" : "Home") + "_" +
                                                picture + "_" + damageName(info.param.damage);
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// The planets scroll under the screen's buttons; each can be brought as near the middle as the
// list goes, and there it lies clear of them, and of its neighbours.
class HomeFrames : public DemoHomeTest, public ::testing::WithParamInterface<engine::Size> {};

TEST_P(HomeFrames, PlanetsAndButtonsLieApart) {
    testsupport::useDeviceFrame(GetParam());
    promoSeenToday();
    openPlanets();
    BPDownloadLayer* screen = planets();
    ASSERT_NE(screen, nullptr);
    std::vector<TouchArea> fixed = {testsupport::areaOf(named(LodingLayer::kParentButtonName)),
                                    testsupport::areaOf(named(LodingLayer::kVideoButtonName))};
    const auto& buttons = screen->getPlanetButtons();
    std::set<std::string> found;
    std::vector<TouchArea> all;
    for (engine::ui::Button* planet : buttons) all.push_back(testsupport::areaOf(planet));
    for (const std::vector<TouchArea>* group : {&fixed, &all})
        for (const std::string& line : testsupport::overlaps(*group)) found.insert(line);
    for (std::size_t l = 0; l < buttons.size(); ++l) {
        screen->getPlanetList()->jumpToItem(static_cast<int>(l), engine::Vec2(0.5f, 0.5f),
                                            engine::Vec2(0.5f, 0.5f));
        std::vector<TouchArea> areas = fixed;
        areas.push_back(testsupport::areaOf(buttons.at(l)));
        for (const std::string& line : testsupport::overlaps(areas)) found.insert(line);
    }
    EXPECT_TRUE(found.empty()) << testing::PrintToString(found);
}
// The windows and boards over the home screen: the promotion window, the download dialog and
// both gates.
TEST_P(HomeFrames, TheButtonsOfItsWindowsAndBoardsLieApart) {
    testsupport::useDeviceFrame(GetParam());
    openPlanets();
    advance(5.1);
    auto check = [this](const char* what, const std::vector<std::string>& names) {
        std::vector<std::string> found =
            testsupport::overlaps(testsupport::namedAreas(runningScene(), names));
        EXPECT_TRUE(found.empty()) << what << ": " << testing::PrintToString(found);
    };
    check("promotion window", {"keloClose", "keloToApp", "keloToInformation"});
    tapWidget("keloClose");
    tapWidget("201710");
    check("download dialog", {BPDownloadLayer::kWaitButtonName, BPDownloadLayer::kHurryButtonName});
    auto checkBoard = [this](engine::Node* board) {
        ASSERT_NE(board, nullptr);
        std::vector<testsupport::TouchArea> areas = {
            testsupport::areaOf(board->getChildByName(parentalgate::kCloseName))};
        for (int d = 0; d < 10; ++d)
            areas.push_back(testsupport::areaOf(key(board, d), "key" + std::to_string(d)));
        EXPECT_TRUE(testsupport::overlaps(areas).empty())
            << testing::PrintToString(testsupport::overlaps(areas));
        tap(testsupport::worldPointOf(board->getChildByName(parentalgate::kCloseName)));
    };
    tapWidget(BPDownloadLayer::kHurryButtonName);
    checkBoard(planets()->getGateNode());
    tapWidget(BPDownloadLayer::kWaitButtonName);
    tapWidget("ParentEnter");
    checkBoard(home()->getGateNode());
}
INSTANTIATE_TEST_SUITE_P(Frames, HomeFrames, ::testing::ValuesIn(testsupport::kDeviceFrames),
                         [](const auto& info) { return testsupport::frameName(info.param); });

// On a first start the promotion window comes up over the home screen: its lesson waits until
// the window is closed, then plays from its first step.
TEST_F(DemoHomeTest, TheFirstLessonWaitsForThePromotionWindow) {
    setInfo({"dataNewbie", "newbieState_1"}, "0");
    openHome();
    advance(20.0);
    ASSERT_TRUE(home()->getPromoWindow()->isVisible());
    EXPECT_TRUE(tutorialSteps.empty()) << "no lesson step behind the window";
    EXPECT_FALSE(planets()->getPlanetList()->isTouchEnabled()) << "the planets wait too";
    ASSERT_TRUE(tapWidget("keloClose"));
    step();
    ASSERT_EQ(tutorialSteps.size(), 1u);
    EXPECT_EQ(tutorialSteps[0].index, 1);
    advance(13.1);
    ASSERT_EQ(tutorialSteps.size(), 3u);
    EXPECT_EQ(tutorialSteps[2].index, 3);
}

// Without a window that day the lesson starts with the screen, as before.
TEST_F(DemoHomeTest, WithoutTheWindowTheLessonStartsAtOnce) {
    setInfo({"dataNewbie", "newbieState_1"}, "0");
    promoSeenToday();
    openHome();
    ASSERT_EQ(tutorialSteps.size(), 1u);
    EXPECT_EQ(tutorialSteps[0].index, 1);
}

}  // namespace

#endif  // KIDS_HAVE_DEVSERVER
