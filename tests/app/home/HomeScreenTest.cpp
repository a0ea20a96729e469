// The home screen: its node tree, the parents' gate, the video-app button, the way into a month
// and the home tutorial.
#include <gtest/gtest.h>

#include "HomeTestFixture.h"
#include "UILayer/ScorePageLayer.h"

#ifdef KIDS_HAVE_DEVSERVER

#include "UILayer/ParentalGate.h"
#include "Utilities/Loading.h"
#include "engine/LabelAtlas.h"
#include "engine/NotificationCenter.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "support/TestFiles.h"

namespace {

using engine::ui::Button;
using testsupport::findByName;

class HomeScreenTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // Written after the base set-up and before a home screen opens, so no promotion window is
        // built over the buttons tapped here. The mark is for the day at set-up; a test that then
        // moves to another date has no mark for that date.
        promoSeenToday();
    }

    // The keys carry the tags 1000 to 1009, so digit 7 is found under 1007. The gate must be open:
    // its node is used without a null check. A key that is not there gives null.
    Button* digit(int d) { return dynamic_cast<Button*>(home()->getGateNode()->getChildByTag(1000 + d)); }

    // The three digits of the gate's code, as its labels show them.
    std::vector<int> shownCode() {
        std::vector<int> code;
        for (int j = 0; j < 3; ++j) {
            // The labels are chNum0 to chNum2, first digit first. A missing label gives -1, so the
            // result has three entries either way and a bad gate shows up as a failed comparison
            // instead of an index out of range.
            auto* label = dynamic_cast<engine::LabelAtlas*>(
                home()->getGateNode()->getChildByName("chNum" + std::to_string(j)));
            code.push_back(label ? std::stoi(label->getString()) : -1);
        }
        return code;
    }

    void tapDigit(int d) {
        // A failed ASSERT returns from this helper only, and the calling test runs on. The key is
        // looked up afresh for each tap, so do not call this once a right code has removed the
        // gate.
        ASSERT_NE(digit(d), nullptr);
        tap(testsupport::worldPointOf(digit(d)));
    }

    void openGate() {
        ASSERT_TRUE(tapWidget(LodingLayer::kParentButtonName));
        ASSERT_NE(home()->getGateNode(), nullptr);
        step();  // shown for a frame before a grown-up taps
    }
};

TEST_F(HomeScreenTest, BuildsTheSkyThePlanetScreenAndTheButtons) {
    LodingLayer* screen = openHome();
    ASSERT_NE(screen, nullptr);
    engine::Node* planets = screen->getChildByName("BPDownloadLayer");
    ASSERT_NE(planets, nullptr);
    // The drawing order is part of the contract: planets at 2, the parents' button above them at 3
    // and the gift cover above both at 5.
    EXPECT_EQ(planets->getLocalZOrder(), 2);
    engine::Node* parents = screen->getChildByName("ParentEnter");
    ASSERT_NE(parents, nullptr);
    EXPECT_EQ(parents->getLocalZOrder(), 3);
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    EXPECT_FLOAT_EQ(parents->getPositionX(), 0.93f * visible.width);
    EXPECT_FLOAT_EQ(parents->getPositionY(), 0.9f * visible.height);
    auto* video = dynamic_cast<Button*>(screen->getChildByName("PemaruVideo"));
    ASSERT_NE(video, nullptr);
    // 2021-09-06 is after the video date: the Kelo picture, in the lower-left corner.
    EXPECT_EQ(video->getNormalFile(), "UILayer/pemaru_kelo_app.png");
    EXPECT_FLOAT_EQ(video->getPositionX(), 100.f);
    // The gift cover exists from the start but stays hidden until it is needed.
    ASSERT_NE(screen->getGiftCover(), nullptr);
    EXPECT_FALSE(screen->getGiftCover()->isVisible());
    EXPECT_EQ(screen->getGiftCover()->getLocalZOrder(), 5);
}

// The name "ScorePage" opens the layout test page; its back button leads home through the
// home screen maker the app installs at start.
TEST_F(HomeScreenTest, TheScorePageNameOpensTheLayoutPageAndItsBackLeadsHome) {
    // This hook is global, so it is set for this test and cleared again on the last line. Without
    // it the page's back button would have no maker for the home screen.
    Global::homeSceneMaker = [] { return LodingLayer::createScene(); };
    // The temporary folder comes first in the search paths, so this picture is found before one in
    // the fixture tree.
    ASSERT_TRUE(testsupport::writePng(tempDir() + "UILayer/Parent/sys_btn_back.png", 120, 100, {200, 80, 40, 255}));
    LodingLayer* screen = openHome();
    ASSERT_NE(screen, nullptr);
    // The callback picks its action by the sender's name, so a bare node with the right name does
    // for a button.
    engine::Node* named = engine::Node::create();
    named->setName("ScorePage");
    screen->btnsCallback(named);
    step();
    ScorePageLayer* page = testsupport::findByType<ScorePageLayer>(runningScene());
    ASSERT_NE(page, nullptr);
    engine::Node* back = testsupport::findByName(page, "back");
    ASSERT_NE(back, nullptr);
    // The handler is called directly with the end of a touch; the scene change it asks for takes
    // effect in the following step.
    page->centerBtnsCallBcak(back, engine::ui::Widget::TouchEventType::ENDED);
    step();
    EXPECT_NE(home(), nullptr);
    EXPECT_EQ(testsupport::findByType<ScorePageLayer>(runningScene()), nullptr);
    Global::homeSceneMaker = nullptr;
}

TEST_F(HomeScreenTest, TheVideoButtonShowsTheVideoAppBeforeTheVideoDate) {
    // The last day before the video date, 1 August 2021. It is set before the screen is opened
    // because the button gets its picture while the screen is built.
    setLocalTime(2021, 7, 31, 10);
    openHome();
    auto* video = dynamic_cast<Button*>(home()->getChildByName("PemaruVideo"));
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->getNormalFile(), "UILayer/pemaru_video_app.png");
}

TEST_F(HomeScreenTest, TheGateOpensTheParentsAreaOnTheDigitsInTheirOrder) {
    openHome();
    openGate();
    std::vector<int> code = shownCode();
    // The gate node's tag holds the code as one number: digits 4, 7, 0 give 470, and 0, 4, 7 give
    // 47.
    EXPECT_EQ(home()->getGateNode()->getTag(), code[0] * 100 + code[1] * 10 + code[2]);
    tapDigit(code[0]);
    // The key can still be looked up here because one digit does not complete the code.
    EXPECT_FALSE(digit(code[0])->isEnabled());
    tapDigit(code[1]);
    tapDigit(code[2]);
    // The third right digit removes the gate within the tap itself, with no frame in between, and
    // puts the loading node up in its place.
    EXPECT_EQ(home()->getGateNode(), nullptr);
    engine::Node* loading = home()->getChildByTag(LodingLayer::kLoadingTag);
    ASSERT_NE(dynamic_cast<Loading*>(loading), nullptr);
    EXPECT_EQ(loading->getLocalZOrder(), 99999);
    // The parents' area is built once the home screen and its gate have let their pictures go.
    EXPECT_EQ(parentScenes, 0);
    // The scene is built in the coming frames; the extra step lets it become the running scene
    // before its name is read.
    step(2);
    EXPECT_EQ(parentScenes, 1);
    EXPECT_EQ(runningScene()->getName(), "ParentScene");
    EXPECT_TRUE(heldAtParents.empty()) << heldAtParents.front();
}

TEST_F(HomeScreenTest, AWrongCodeStartsAgainWithAllDigitsAndANewCode) {
    openHome();
    openGate();
    std::vector<int> code = shownCode();
    // The code reversed is sure to be wrong: its three digits differ, so the first and last are
    // never equal. For 470 this enters 074.
    std::vector<int> wrong = {code[2], code[1], code[0]};
    tapDigit(wrong[0]);
    // If this tap counted, the entry would already be complete at the next digit, and the last tap
    // would then leave a key disabled in the new round.
    tapDigit(wrong[0]);  // a tapped digit takes no second tap
    tapDigit(wrong[1]);
    // Three seconds on, in microseconds. It has to come before the last digit, because that tap is
    // what draws the next code.
    clock().setWallMicros(clock().wallMicros() + 3000000);  // the next code is drawn from a later time
    tapDigit(wrong[2]);
    EXPECT_EQ(parentScenes, 0);
    ASSERT_NE(home()->getGateNode(), nullptr);
    for (int d = 0; d < 10; ++d) EXPECT_TRUE(digit(d)->isEnabled()) << d;
    // The labels are read again, since the old digits no longer count. The tag must have moved to
    // the new code together with them.
    std::vector<int> next = shownCode();
    EXPECT_EQ(home()->getGateNode()->getTag(), next[0] * 100 + next[1] * 10 + next[2]);
    tapDigit(next[0]);
    tapDigit(next[1]);
    tapDigit(next[2]);
    step();
    EXPECT_EQ(parentScenes, 1);
}

TEST_F(HomeScreenTest, TheKeypadNamesTheCodesDigitsForScripts) {
    openHome();
    openGate();
    // The names follow the position in the code, not the value: codeDigit0 is the key to press
    // first. Tapping 2, 1, 0 therefore enters the code backwards, which is wrong for three
    // distinct digits.
    ASSERT_TRUE(tapWidget("codeDigit2"));
    ASSERT_TRUE(tapWidget("codeDigit1"));
    ASSERT_TRUE(tapWidget("codeDigit0"));
    EXPECT_EQ(parentScenes, 0);
    EXPECT_TRUE(logContains("parental gate: wrong code; a new one is shown"));
    // This passes only if the names now sit on the keys of the code that replaced the first one.
    ASSERT_TRUE(tapWidget("codeDigit0"));
    ASSERT_TRUE(tapWidget("codeDigit1"));
    ASSERT_TRUE(tapWidget("codeDigit2"));
    step();
    EXPECT_EQ(parentScenes, 1);
    EXPECT_TRUE(logContains("parental gate passed"));
}

TEST_F(HomeScreenTest, TheCloseButtonRemovesTheGate) {
    openHome();
    openGate();
    ASSERT_TRUE(tapWidget("xBtn"));
    EXPECT_EQ(home()->getGateNode(), nullptr);
    // The whole running scene is searched, so a keypad left behind outside the gate node would be
    // found too.
    EXPECT_EQ(findByName(runningScene(), "numBtn"), nullptr);
}

TEST_F(HomeScreenTest, TheGateCodeHasThreeDistinctDigits) {
    openHome();
    for (int second = 0; second < 20; ++second) {
        // The code is drawn from the clock, so each of the twenty rounds moves it on by one second
        // to draw from a different time.
        clock().setWallMicros(clock().wallMicros() + 1000000);
        openGate();
        std::vector<int> code = shownCode();
        EXPECT_NE(code[0], code[1]);
        EXPECT_NE(code[1], code[2]);
        EXPECT_NE(code[0], code[2]);
        // The gate is closed so that the next round opens a fresh one with its own code.
        ASSERT_TRUE(tapWidget("xBtn"));
    }
}

// A pinned code (scripted desktop runs) is the home gate's code too, and stays after a wrong entry.
TEST_F(HomeScreenTest, APinnedCodeIsTheCodeOfTheHomeGate) {
    ASSERT_TRUE(parentalgate::pinCode("470"));
    // The pin is global and would reach later tests. A destructor takes it back even when a failed
    // ASSERT leaves the test early.
    struct Unpin {
        ~Unpin() { parentalgate::pinCode(""); }
    } unpin;
    openHome();
    openGate();
    EXPECT_EQ(shownCode(), (std::vector<int>{4, 7, 0}));
    EXPECT_EQ(home()->getGateNode()->getTag(), 470);
    // None of these digits is in 470, so the entry is wrong whatever the order. An unpinned gate
    // would now show another code.
    for (int d : {1, 2, 3}) tapDigit(d);
    EXPECT_EQ(parentScenes, 0);
    EXPECT_EQ(shownCode(), (std::vector<int>{4, 7, 0}));
    for (int d : {4, 7, 0}) tapDigit(d);
    step();
    EXPECT_EQ(parentScenes, 1);
}

TEST_F(HomeScreenTest, SwitchingTheButtonsOffLeavesTheVideoButtonWorking) {
    int opened = 0;
    engine::HostBridge::registerMethod(Global::kHostActivityClass, "openPemaruVideoAPP", engine::HostBridge::kVoidNoArg,
                                       [&opened](const std::string&) {
                                           ++opened;
                                           return std::string();
                                       });
    openHome();
    home()->setBtnsTouchEnable(false);
    // A plain touch at the button's place, because this tap is expected to have no effect.
    tap(testsupport::worldPointOf(home()->getChildByName("ParentEnter")));
    EXPECT_EQ(home()->getGateNode(), nullptr);
    ASSERT_TRUE(tapWidget("PemaruVideo"));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(logContains("openPemaruVideoAPP..."));
    EXPECT_EQ(recordsSent("openPemaruVideo"), 1u);
    // With the buttons on again the gate opens, which shows that the switch, and not something
    // covering the screen, held the earlier tap back.
    home()->setBtnsTouchEnable(true);
    openGate();
}

TEST_F(HomeScreenTest, TheVideoButtonWithoutTheHostMethodOnlySendsItsRecord) {
    openHome();
    // No host method is registered in this test, so nothing is opened or logged, but the usage
    // record must not depend on that.
    ASSERT_TRUE(tapWidget("PemaruVideo"));
    EXPECT_FALSE(logContains("openPemaruVideoAPP..."));
    EXPECT_EQ(recordsSent("openPemaruVideo"), 1u);
}

// The month scene is built in the next frame step, once the home screen has left and the
// caches have let go of what it held: the two screens' pictures are never held at once.
TEST_F(HomeScreenTest, AMonthOpensInTheMonthSceneOnceTheHomeScreenAndItsPicturesAreGone) {
    openHome();
    // The counts are taken after the screen has opened, so purges during its opening do not add to
    // the differences below.
    unsigned textures = engine::TextureCache::getInstance()->getPurgeCount();
    unsigned frames = engine::SpriteFrameCache::getInstance()->getPurgeCount();
    bool homeGone = false;
    unsigned texturePurges = 0, framePurges = 0;
    // The fixture's maker is copied first and captured by value; the wrapper would otherwise call
    // itself once it has taken the link's place.
    auto make = HomeLinks::get().createMonthScene;
    HomeLinks::get().createMonthScene = [&, make] {
        // No running scene at this moment means the home scene has already left when the month
        // scene is made.
        homeGone = engine::Director::getInstance()->getRunningScene() == nullptr;
        texturePurges = engine::TextureCache::getInstance()->getPurgeCount() - textures;
        framePurges = engine::SpriteFrameCache::getInstance()->getPurgeCount() - frames;
        return make();
    };
    // The index counts from September as 0, so 2 is November. The call itself only stores the
    // month and shows the loading node.
    home()->goGameScene(2);
    EXPECT_EQ(monthScenes, 0);
    EXPECT_EQ(Global::getInstance()->getCurMonthStr(), "November");
    EXPECT_NE(home()->getChildByTag(LodingLayer::kLoadingTag), nullptr);
    step();
    EXPECT_EQ(monthScenes, 1);
    EXPECT_TRUE(homeGone);
    EXPECT_EQ(texturePurges, 1u);
    EXPECT_EQ(framePurges, 1u);
    step(2);
    EXPECT_EQ(runningScene()->getName(), "MonthScene");
}

TEST_F(HomeScreenTest, AMonthOutsideTheYearIsIgnored) {
    openHome();
    // 12 and -1 are the nearest values outside the twelve indices 0 to 11.
    home()->goGameScene(12);
    home()->goGameScene(-1);
    EXPECT_EQ(monthScenes, 0);
}

TEST_F(HomeScreenTest, AnUnfinishedTutorialStartsAgainWhenTheStageMapStepIsNotDone) {
    // The first part is stored as done and the second is not. Opening the screen must then set the
    // first back to 0 and begin again at step 1, with the planets' touch switched off.
    setInfo({"dataNewbie", "newbieState_1"}, "1");
    setInfo({"dataNewbie", "newbieState_2"}, "0");
    openHome();
    EXPECT_EQ(userdoctest::str(info(), {"dataNewbie", "newbieState_1"}), "0");
    EXPECT_EQ(userdoctest::str(info(), {"dataNewbie", "newbieState_2"}), "0");
    EXPECT_EQ(planetTouch, std::vector<bool>{false});
    ASSERT_EQ(tutorialSteps.size(), 1u);
    EXPECT_EQ(tutorialSteps[0].index, 1);
    // The area lies 162 units from the visible area's left edge, 90 above the centre.
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The centre is measured from the middle of the visible area, so half the width is added to
    // get the distance from the left edge. At a width of 1000, x would be -338.
    EXPECT_FLOAT_EQ(visible.width / 2 + tutorialSteps[0].areaCentre.x, 162.f);
    EXPECT_FLOAT_EQ(tutorialSteps[0].areaCentre.y, 90.f);
    EXPECT_EQ(home()->getTutorialOverlay()->getLocalZOrder(), 999);
    advance(4.0);
    ASSERT_EQ(tutorialSteps.size(), 2u);
    EXPECT_EQ(tutorialSteps[1].index, 2);
    EXPECT_EQ(tutorialSteps[1].voice, "voice_tutorial_1");
    EXPECT_FLOAT_EQ(tutorialSteps[1].delay, 8.0f);
    // Step 2 carries a delay of 8 seconds, so 9 seconds are enough to reach step 3.
    advance(9.0);
    ASSERT_EQ(tutorialSteps.size(), 3u);
    EXPECT_EQ(tutorialSteps[2].index, 3);
    EXPECT_EQ(tutorialSteps[2].areaSize, engine::Size(270, 270));
    EXPECT_TRUE(tutorialSteps[2].showMascot);
}

TEST_F(HomeScreenTest, ChoosingAMonthDuringTheTutorialShowsTheLastStepAndEntersTwoSecondsLater) {
    setInfo({"dataNewbie", "newbieState_1"}, "0");
    openHome();
    // Drops the step shown on opening, so that entry 0 below is the one caused by choosing the
    // month.
    tutorialSteps.clear();
    home()->goGameScene(0);
    ASSERT_EQ(tutorialSteps.size(), 1u);
    EXPECT_EQ(tutorialSteps[0].index, 4);
    EXPECT_EQ(monthScenes, 0);
    // 1.9 seconds is just short of the two-second wait; the further 0.2 makes 2.1 and passes it.
    advance(1.9);
    EXPECT_EQ(monthScenes, 0);
    advance(0.2);
    EXPECT_EQ(monthScenes, 1);
    EXPECT_EQ(Global::getInstance()->getCurMonthStr(), "September");
}

TEST_F(HomeScreenTest, ThePreloadChainLoadsPicturesThenSheetsOneAtATimeThenOpensTheMonth) {
    engine::ValueMap list;
    // The same picture is listed twice so that the picture count reaches 1, while the single sheet
    // gives only a 0.
    list["loadResForImage"] = engine::ValueVector{engine::Value("sheet.png"), engine::Value("sheet.png")};
    list["loadResForList"] = engine::ValueVector{engine::Value("sheet")};
    userdoctest::writePlist(tempDir(), "plist/TextureList.plist", list);
    openHome();
    // Lines logged while the screen opened could also read 0 or 1 and would spoil the count.
    clearLog();
    home()->loadTextureForMonthList("plist");
    ASSERT_TRUE(runUntil([this] { return monthScenes == 1; }));
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("ball.png"), nullptr);
    std::vector<std::string> counted;
    for (const std::string& line : logLines())
        if (line == "0" || line == "1") counted.push_back(line);
    // Two pictures log 0 and 1, then the count starts again at 0 for the sheet. This order shows
    // that the sheets wait for the pictures.
    EXPECT_EQ(counted, (std::vector<std::string>{"0", "1", "0"}));
}

TEST_F(HomeScreenTest, TheScreenStopsObservingWhenItGoes) {
    openHome();
    // Kept only as a key for the observer lookup. It must not be dereferenced after the scene is
    // replaced, as the screen is gone by then.
    const void* screen = home();
    EXPECT_TRUE(engine::NotificationCenter::getInstance()->hasObserver(screen, "applicationWillEnterForeground"));
    EXPECT_TRUE(engine::NotificationCenter::getInstance()->hasObserver(screen, "applicationDidEnterBackground"));
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    step(2);
    EXPECT_FALSE(engine::NotificationCenter::getInstance()->hasObserver(screen, "applicationWillEnterForeground"));
}

}  // namespace

#endif  // KIDS_HAVE_DEVSERVER
