// The cross-promotion window: the date switches, once a day by the key-value entry, the
// information page, the to-app button and the service notice.
#include <gtest/gtest.h>

#include "HomeTestFixture.h"

#ifdef KIDS_HAVE_DEVSERVER

#include "UILayer/KeloPromo.h"
#include "engine/NotificationCenter.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

namespace {

using engine::ui::Button;
using testsupport::findAll;
using testsupport::findByName;

// Checks which promotion picture a given date brings up and how the window behaves once it is
// there. The dated cases run through one parameterised test that sets the clock, opens the home
// screen and follows either the window or the notice. The other tests share one timeline: the
// window is built hidden with the screen, is shown about five seconds later, and is built once a
// day according to a stored day value. Usage records are counted from the log, so they show what
// was sent even when nothing is visible.
struct DateCase {
    const char* name;
    int year, month, day;
    const char* window;  // "" when only the notice is shown
    // Covers the to-app and the information button together; they are either both there or both
    // missing.
    bool buttons;
    // The picture of the information page, looked for in the whole promotion layer and not in the
    // window.
    const char* textPage;
    const char* notice;  // "" when no notice
};

// Unlike the home screen tests, this fixture does not mark the window as seen today, so it is
// still due when the screen opens.
class PromoDatesTest : public HomeTest, public ::testing::WithParamInterface<DateCase> {};

// The picture of a sprite, relative to the fixture tree.
std::string pictureOf(const engine::Sprite* sprite) {
    std::string path = sprite->getPicturePath();
    const std::string tree = testsupport::kFixtureTree;
    // rfind with position 0 matches only at the start, so this removes the tree's path as a
    // prefix. A path from elsewhere, such as the temporary folder, comes back whole.
    return path.rfind(tree, 0) == 0 ? path.substr(tree.size()) : path;
}

// The pictures of the sprites under a node.
std::vector<std::string> sprites(engine::Node* root) {
    std::vector<std::string> files;
    for (engine::Node* node : findAll(root, [](engine::Node* n) { return dynamic_cast<engine::Sprite*>(n); }))
        files.push_back(pictureOf(static_cast<engine::Sprite*>(node)));
    return files;
}

bool holds(const std::vector<std::string>& files, const std::string& file) {
    return std::find(files.begin(), files.end(), file) != files.end();
}

TEST_P(PromoDatesTest, ShowsWhatTheDateSwitchesSay) {
    const DateCase& c = GetParam();
    // Must come before the screen is opened, since the date decides what gets built.
    setLocalTime(c.year, c.month, c.day, 10);
    LodingLayer* screen = openHome();
    ASSERT_NE(screen, nullptr);
    // A case without a notice expects the window; the two never come together.
    if (std::string(c.notice).empty()) {
        ASSERT_NE(screen->getPromoWindow(), nullptr);
        EXPECT_FALSE(screen->getPromoWindow()->isVisible());
        EXPECT_TRUE(holds(sprites(screen->getPromoWindow()), std::string("UILayer/ToKELO/") + c.window));
        EXPECT_NE(findByName(screen->getPromoWindow(), "keloClose"), nullptr);
        // Compares presence with the flag, so a button that should be missing fails the test just
        // as a missing one does.
        EXPECT_EQ(findByName(screen->getPromoWindow(), "keloToApp") != nullptr, c.buttons);
        EXPECT_EQ(findByName(screen->getPromoWindow(), "keloToInformation") != nullptr, c.buttons);
        EXPECT_TRUE(holds(sprites(screen->getPromoLayer()), std::string("UILayer/ToKELO/") + c.textPage));
        // The record goes out when the window is built, while it is still hidden, and not when it
        // is shown.
        EXPECT_EQ(recordsSent("popUpWindow"), 1u);
        advance(5.0);
        EXPECT_TRUE(screen->getPromoWindow()->isVisible());
    } else {
        EXPECT_EQ(screen->getPromoWindow(), nullptr);
        ASSERT_NE(screen->getPromoPicture(), nullptr);
        EXPECT_EQ(pictureOf(screen->getPromoPicture()), std::string("UILayer/ToKELO/") + c.notice);
        // The notice has no five-second wait; it is visible after the first frame.
        EXPECT_TRUE(screen->getPromoPicture()->isVisible());
        EXPECT_EQ(screen->getPromoLayer()->getLocalZOrder(), 10000);
        EXPECT_EQ(recordsSent("popUpWindow"), 0u);
        // The notice leaves the day's entry unwritten, so 0, the default given here, comes back.
        EXPECT_EQ(Global::loadInt("everyDayOpen1", 0), 0);
    }
}

// Each switch is tried on the day before and on the day itself, which pins down that a switch
// takes effect on its own date: 2 April, 1 August and 31 December 2021. The name of a case becomes
// part of the test's name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Dates, PromoDatesTest,
    ::testing::Values(
        DateCase{"BeforeTheSuspendDate", 2021, 4, 1, "suspend_bg.png", false, "kelo_text_0.png", ""},
        DateCase{"OnTheSuspendDate", 2021, 4, 2, "kelo_bg.png", true, "kelo_text_0.png", ""},
        DateCase{"BeforeTheVideoDate", 2021, 7, 31, "kelo_bg.png", true, "kelo_text_0.png", ""},
        DateCase{"OnTheVideoDate", 2021, 8, 1, "kelo_bg_new.png", true, "kelo_text_new_0.png", ""},
        DateCase{"BeforeTheCloseDate", 2021, 12, 30, "kelo_bg_new.png", true, "kelo_text_new_0.png", ""},
        DateCase{"OnTheCloseDate", 2021, 12, 31, "", false, "", "kelo_alert_bg_new.png"},
        DateCase{"AfterTheCloseDate", 2026, 12, 28, "", false, "", "kelo_alert_bg_new.png"}),
    [](const ::testing::TestParamInfo<DateCase>& info) { return std::string(info.param.name); });

TEST(PromoPictures, TheSwitchesAreSettings) {
    // The switches are global, so their values are kept here and put back at the end for the tests
    // that follow.
    std::string close = Global::closeAppTime, video = Global::videoToPemaruTime;
    Global::closeAppTime = "20300101";
    Global::videoToPemaruTime = "20290101";
    // 28 December 2026 lies before both moved dates, so the promotion is still open and uses the
    // older window picture. With the usual dates the same day is past closing.
    kelo::PromoPictures later = kelo::picturesFor("20261228");
    EXPECT_FALSE(later.closed);
    EXPECT_EQ(later.window, "UILayer/ToKELO/kelo_bg.png");
    // The notice before the video date keeps its old picture.
    Global::closeAppTime = "20210101";
    // Now the closing date has passed but the video date, 1 January 2029, has not. The two
    // switches act independently: one calls for the notice, the other picks its picture.
    EXPECT_EQ(kelo::picturesFor("20261228").notice, "UILayer/ToKELO/kelo_alert_bg.png");
    Global::closeAppTime = close;
    Global::videoToPemaruTime = video;
}

class PromoWindowTest : public HomeTest {
protected:
    // Opens the home screen and lets the gift request finish, so its request layer no longer
    // covers the screen.
    void openHomeWithGiftsDone() {
        LodingLayer* screen = openHome();
        // This half second counts towards the window's five, which is why the tests that use this
        // helper go on with 4.5.
        advance(0.5);
        settle();
        pumpUntil([screen] { return !screen->giftRequestInFlight(); });
    }
};

TEST_F(PromoWindowTest, ASecondHomeScreenTheSameDayBuildsNoWindow) {
    openHome();
    advance(5.0);
    EXPECT_TRUE(home()->getPromoWindow()->isVisible());
    // The entry holds a value for the day, not the moment, so it still matches at 23:59.
    EXPECT_EQ(Global::loadInt("everyDayOpen1", 0), static_cast<int>(Global::getCurrentTimeDaySecond()));
    setLocalTime(2021, 9, 6, 23, 59);
    openHome();
    // No window is built at all, which is more than a hidden one, and so no second record is sent.
    EXPECT_EQ(home()->getPromoWindow(), nullptr);
    EXPECT_EQ(recordsSent("popUpWindow"), 1u);
}

TEST_F(PromoWindowTest, LeavingWithinFiveSecondsLosesTheDaysWindow) {
    openHome();
    // Left after 2 of the 5 seconds. The day's entry is already written by then, so the second
    // screen builds no window, however long it stays open.
    advance(2.0);
    openHome();
    advance(6.0);
    EXPECT_EQ(home()->getPromoWindow(), nullptr);
}

TEST_F(PromoWindowTest, ANewDayInTheForegroundShowsTheWindowAtOnce) {
    openHomeWithGiftsDone();
    advance(4.5);
    ASSERT_TRUE(tapWidget("keloClose"));
    EXPECT_FALSE(home()->getPromoWindow()->isVisible());
    // Back from the background the same day: nothing.
    engine::NotificationCenter::getInstance()->postNotification("applicationWillEnterForeground");
    // Coming back on the same day must neither show the closed window again nor send a record.
    EXPECT_FALSE(home()->getPromoWindow()->isVisible());
    setLocalTime(2021, 9, 7, 8);
    engine::NotificationCenter::getInstance()->postNotification("applicationWillEnterForeground");
    // No time is advanced after the notification: on a new day the window appears within the call,
    // without the five-second wait, and sends a second record.
    EXPECT_TRUE(home()->getPromoWindow()->isVisible());
    EXPECT_EQ(recordsSent("popUpWindow"), 2u);
}

TEST_F(PromoWindowTest, TheDetailsPageOpensAboveTheWindowAndGoesBack) {
    openHomeWithGiftsDone();
    advance(4.5);
    // The information page is built along with the window but stays hidden until its button is
    // tapped.
    EXPECT_FALSE(home()->getPromoPicture()->isVisible());
    ASSERT_TRUE(tapWidget("keloToInformation"));
    EXPECT_TRUE(home()->getPromoPicture()->isVisible());
    EXPECT_EQ(recordsSent("viewDetails"), 1u);
    ASSERT_TRUE(tapWidget("keloBack"));
    EXPECT_FALSE(home()->getPromoPicture()->isVisible());
    // Going back hides only the page; the window below has stayed open the whole time.
    EXPECT_TRUE(home()->getPromoWindow()->isVisible());
}

TEST_F(PromoWindowTest, ToAppKeepsTheWindowAndSendsItsRecordWithOrWithoutTheVideoApp) {
    openHomeWithGiftsDone();
    advance(4.5);
    // This first tap comes before the host method is registered, so it opens nothing but still
    // sends its record. The second tap adds the other one, which makes two records and one
    // opening.
    ASSERT_TRUE(tapWidget("keloToApp"));
    EXPECT_FALSE(logContains("openPemaruVideoAPP..."));
    int opened = 0;
    engine::HostBridge::registerMethod(Global::kHostActivityClass, "openPemaruVideoAPP",
                                       engine::HostBridge::kVoidNoArg, [&opened](const std::string&) {
                                           ++opened;
                                           return std::string();
                                       });
    ASSERT_TRUE(tapWidget("keloToApp"));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(recordsSent("openCorva"), 2u);
    EXPECT_TRUE(home()->getPromoWindow()->isVisible());
}

TEST_F(PromoWindowTest, TheRecordsGoAnonymouslyInTheirKeyOrder) {
    Global::uploadLog = false;  // the window's records do not ask it
    openHome();
    // Switched back on straight after opening, because the flag is global and the record has been
    // issued by then.
    Global::uploadLog = true;
    ASSERT_TRUE(settleNetwork(10.0));
    settle();
    std::vector<devserver::ReceivedRequest> sent = dev().requestsTo("/api/v1.0/any/data");
    ASSERT_EQ(sent.size(), 1u);
    // A user is signed in by the fixture, so the missing header shows that the record leaves the
    // user's credentials out on purpose.
    EXPECT_FALSE(sent[0].hasHeader("Authorization"));
    std::string body = sent[0].body;
    // The body is compared as exact text, so key order and spacing both count: the first three
    // pairs have spaces after their commas, the rest have none. The time is the day's number
    // without quotes.
    std::string want = std::string(R"([{"devm":"PixelTest", "appVersion":"2.3.4", "systemVersion":"android", )") +
                       R"("op":"popUpWindow","devs":"11","year":"","member":"1","module":"pm-tarvo-child-app","time":)" +
                       std::to_string(Global::getCurrentTimeDay()) + "}]";
    EXPECT_EQ(body, want);
}

TEST_F(PromoWindowTest, FromTheCloseDateEveryForegroundAddsTheNotice) {
    // Five days past the closing date, so the screen shows the notice and builds no window.
    setLocalTime(2022, 1, 5, 9);
    openHome();
    engine::Layer* first = home()->getPromoLayer();
    ASSERT_NE(first, nullptr);
    engine::NotificationCenter::getInstance()->postNotification("applicationWillEnterForeground");
    ASSERT_NE(home()->getPromoLayer(), nullptr);
    // The notice is laid again, not stacked.
    std::size_t notices = findAll(runningScene(), [](engine::Node* n) {
                              auto* sprite = dynamic_cast<engine::Sprite*>(n);
                              return sprite && pictureOf(sprite) == "UILayer/ToKELO/kelo_alert_bg_new.png";
                          }).size();
    EXPECT_EQ(notices, 1u);
    EXPECT_EQ(recordsSent("popUpWindow"), 0u);
}

}  // namespace

#endif  // KIDS_HAVE_DEVSERVER
