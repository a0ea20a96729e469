// The daily gifts on the home screen: the request and its shared upload flag, the boxes, the
// tap that opens them and the rewards, against the dev back end.
#include <gtest/gtest.h>

#include "HomeTestFixture.h"

#ifdef KIDS_HAVE_DEVSERVER

#include "UILayer/DailyGifts.h"
#include "Utilities/HttpClientLayer.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

namespace {

// The request counts and the dev back end's one-time faults both go by this path.
constexpr const char* kGift = "/api/v1.0/gift";

// Runs the real request against the dev back end. Gifts and faults have to be set up before the
// home screen opens, because the request leaves half a second later. While it is under way
// serverSaveReady is false, which also holds back record uploads, so most tests check that the
// flag is raised again.
class GiftRequestTest : public HomeTest {
protected:
    // Without this the promotion window would come up over the home screen about five seconds in
    // and take the touches.
    void SetUp() override {
        HomeTest::SetUp();
        promoSeenToday();
    }

    // The gifts go to user 10001, the one whose saved record the tests read.
    void gifts(const std::vector<std::string>& ids) {
        for (const std::string& id : ids) dev().addGift("10001", id);
    }

    // Opens the home screen and waits for the gift reply.
    LodingLayer* openAndReceive() {
        LodingLayer* screen = openHome();
        // Reaches the moment the request is sent. If none is sent, nothing is in flight and the
        // wait below ends at once.
        advance(0.5);
        settle();
        pumpUntil([screen] { return !screen->giftRequestInFlight(); });
        step();
        return screen;
    }

    // Slots without a box stay in the list as null, so an index here is the slot number.
    std::vector<engine::SkeletonAnimation*> boxes(LodingLayer* screen) {
        std::vector<engine::SkeletonAnimation*> shown;
        for (int j = 0; j < dailygifts::kSlots; ++j) shown.push_back(screen->getGiftAnim(j));
        return shown;
    }

    float W() { return engine::Director::getInstance()->getVisibleSize().width; }
    float H() { return engine::Director::getInstance()->getVisibleSize().height; }
};

TEST_F(GiftRequestTest, HalfASecondAfterTheBuildTheGiftsAreAskedForWithTheUsersToken) {
    openHome();
    advance(0.4);
    settle();
    EXPECT_EQ(received(kGift), 0u);
    // Now 0.6 seconds have passed and the request is out. The flag is checked before settle, as
    // the reply would raise it again.
    advance(0.2);
    EXPECT_FALSE(global()->serverSaveReady);
    settle();
    auto sent = dev().requestsTo(kGift);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + tokens.accessToken);
    EXPECT_EQ(sent[0].header("appVersion"), "2.3.4");
    EXPECT_TRUE(sent[0].hasHeader("Code"));
}

TEST_F(GiftRequestTest, NoGiftsShowNoBoxAndGiveTheFlagBack) {
    LodingLayer* screen = openAndReceive();
    EXPECT_TRUE(global()->serverSaveReady);
    for (auto* box : boxes(screen)) EXPECT_EQ(box, nullptr);
    EXPECT_FALSE(screen->getGiftCover()->isVisible());
    EXPECT_TRUE(logContains("requestCallback Tag=1"));
}

TEST_F(GiftRequestTest, OneTimeGiftOpensIntoFifteenMinutes) {
    setInfo({"user", "gameSurplusTime"}, "12.50");
    // The running budget is kept apart from the record: the record drops its fraction, 12.50 to
    // 27, while the budget grows by exactly 15.
    float budget = global()->getGameSurplusTime();
    gifts({"1"});
    LodingLayer* screen = openAndReceive();
    engine::SkeletonAnimation* box = screen->getGiftAnim(0);
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->getPositionX(), W() / 2);
    EXPECT_FLOAT_EQ(box->getPositionY(), H() / 2 - 200);
    EXPECT_EQ(box->getTag(), 0);
    EXPECT_EQ(box->getLocalZOrder(), 5);
    EXPECT_TRUE(screen->getGiftCover()->isVisible());
    EXPECT_EQ(screen->getGiftCover()->getName(), "noclick");

    // The cover's name is its state: "noclick" waits for the tap, "clicked" means the boxes are
    // opening. tapWidget finds it by that name, so a rename breaks the tap.
    ASSERT_TRUE(tapWidget("noclick"));
    EXPECT_EQ(screen->getGiftCover()->getName(), "clicked");
    tap(engine::Vec2(100, 100));  // a second tap while they open does nothing
    EXPECT_EQ(screen->getGiftCover()->getName(), "clicked");
    // The reward is granted about four seconds after the tap; the checks at 3.9 and 4.1 seconds
    // bracket that moment.
    advance(3.9);
    EXPECT_EQ(userdoctest::str(info(), {"user", "gameSurplusTime"}), "12.50");
    advance(0.2);
    EXPECT_EQ(userdoctest::str(info(), {"user", "gameSurplusTime"}), "27");
    EXPECT_FLOAT_EQ(global()->getGameSurplusTime(), budget + 15.f);
    // The grant is in the file at once.
    rapidjson::Document saved = parsedFile(infoFile("10001"));
    EXPECT_EQ(userdoctest::str(saved, {"user", "gameSurplusTime"}), "27");
    EXPECT_FALSE(box->isVisible());
    auto* reward = dynamic_cast<engine::Sprite*>(
        testsupport::findAll(screen, [](engine::Node* n) { return n->getLocalZOrder() == 10; }).front());
    ASSERT_NE(reward, nullptr);
    EXPECT_NE(reward->getPicturePath().find("giftImage/sys_gift_time_1.png"), std::string::npos);
    advance(1.5);
    EXPECT_FALSE(screen->getGiftCover()->isVisible());
    // The name has to go back as well, or the cover would not take the tap for a later set of
    // gifts.
    EXPECT_EQ(screen->getGiftCover()->getName(), "noclick");
}

// A gift whose box animation cannot be loaded shows nothing and is granted at once; no cover
// waits for a tap that has no box to open.
TEST_F(GiftRequestTest, AGiftWithoutItsBoxAnimationIsGrantedAndLeavesNoCover) {
    for (bool alongAnother : {false, true}) {
        SCOPED_TRACE(alongAnother ? "beside a box that loads" : "alone");
        setInfo({"user", "gameSurplusTime"}, "12.50");
        // The cut-off JSON lies in the test's own folder, which is searched before the fixture
        // tree, and it must be there before the screen loads the box.
        testsupport::writeFile(tempDir() + "UILayer/spine/sys_ani_gift02.json", "{\"bones\":");
        gifts(alongAnother ? std::vector<std::string>{"1", "2"} : std::vector<std::string>{"1"});
        LodingLayer* screen = openAndReceive();
        EXPECT_EQ(screen->getGiftAnim(0), nullptr);
        // 12 and 15 make 27 already, before any tap.
        EXPECT_EQ(userdoctest::str(info(), {"user", "gameSurplusTime"}), "27");
        EXPECT_EQ(userdoctest::str(parsedFile(infoFile("10001")), {"user", "gameSurplusTime"}), "27");
        if (!alongAnother) {
            EXPECT_FALSE(screen->getGiftCover()->isVisible()) << "the home screen takes taps";
            continue;
        }
        ASSERT_NE(screen->getGiftAnim(1), nullptr);
        ASSERT_TRUE(tapWidget("noclick"));
        // Long enough for the box to open, about 4 seconds, and for the reward to go, about 1.5
        // more. A second grant of the time gift would show as 42 below.
        advance(5.6);
        EXPECT_FALSE(screen->getGiftCover()->isVisible());
        EXPECT_EQ(userdoctest::str(info(), {"user", "gameSurplusTime"}), "27") << "granted once";
    }
}

TEST_F(GiftRequestTest, FourGiftsStandInARowAndTheirItemsComeFromTheGiftTable) {
    gifts({"1", "2", "3", "2"});
    LodingLayer* screen = openAndReceive();
    std::vector<float> xs;
    for (auto* box : boxes(screen)) {
        ASSERT_NE(box, nullptr);
        xs.push_back(box->getPositionX());
    }
    // Four boxes 240 apart span 720, so the outer ones stand 360 from the middle and the inner
    // ones 120.
    EXPECT_EQ(xs, (std::vector<float>{W() / 2 - 360, W() / 2 - 120, W() / 2 + 120, W() / 2 + 360}));
    EXPECT_EQ(screen->getGiftAnim(2)->getTag(), 2);
    ASSERT_TRUE(tapWidget("noclick"));
    advance(4.1);
    // gift2 of the fixture table holds body_3 and food_1; gift1 food_1, toy_2, body_3.
    std::string body = userdoctest::str(info(), {"dataPet", "petPropData", "petPropBody", "3"});
    std::string food = userdoctest::str(info(), {"dataPet", "petPropData", "petPropFood", "1"});
    std::string toy = userdoctest::str(info(), {"dataPet", "petPropData", "petPropToy", "2"});
    // Ids 2, 3 and 2 draw three items, and which entries come up is not pinned. The test therefore
    // adds up all the items the two tables can give; an absent count adds 0.
    int granted = (body == "1") + std::max(0, userdoc::leadingInt(food)) + std::max(0, userdoc::leadingInt(toy));
    EXPECT_GE(granted, 3) << body << " " << food << " " << toy;
}

// Starting from 0, four time gifts make 60; a fifth one granted unseen would make 75.
TEST_F(GiftRequestTest, AFifthGiftIsLoggedAndNotShown) {
    setInfo({"user", "gameSurplusTime"}, "0");
    gifts({"1", "1", "1", "1", "1"});
    LodingLayer* screen = openAndReceive();
    for (auto* box : boxes(screen)) EXPECT_NE(box, nullptr);
    EXPECT_TRUE(logContains("the 1 past the 4 boxes are not shown"));
    ASSERT_TRUE(tapWidget("noclick"));
    advance(4.1);
    // Four boxes open into four time gifts; nothing is granted past the slots.
    EXPECT_EQ(userdoctest::str(info(), {"user", "gameSurplusTime"}), "60");
}

TEST_F(GiftRequestTest, AReplyThatIsNotJsonShowsNothing) {
    dev().garbleNext(kGift);
    LodingLayer* screen = openAndReceive();
    // The expected line says that there is no gift record.
    EXPECT_TRUE(logContains("没有赠送记录"));
    EXPECT_TRUE(global()->serverSaveReady);
    for (auto* box : boxes(screen)) EXPECT_EQ(box, nullptr);
}

// No message has to be confirmed here, unlike after an error status.
TEST_F(GiftRequestTest, AFailedTransferGivesTheFlagBackAtOnce) {
    dev().dropNext(kGift);
    LodingLayer* screen = openAndReceive();
    EXPECT_TRUE(global()->serverSaveReady);
    EXPECT_FALSE(screen->getGiftCover()->isVisible());
}

TEST_F(GiftRequestTest, AnErrorStatusGivesTheFlagBackOnceItsMessageIsConfirmed) {
    dev().failNext(kGift, 500);
    openHome();
    advance(0.5);
    settle();
    ASSERT_TRUE(runUntil([this] { return testsupport::findByName(runningScene(), HttpClientLayer::kSureName) != nullptr; }));
    step();
    // The reply is in, but the flag stays down until the message is confirmed, so no upload can
    // start behind it.
    EXPECT_FALSE(global()->serverSaveReady);
    ASSERT_TRUE(tapWidget(HttpClientLayer::kSureName));
    step();
    EXPECT_TRUE(global()->serverSaveReady);
}

// In the first half the lowered flag belongs to the record upload, so the gift code must neither
// send nor raise it. In the second the flag is up and only the planet list is missing.
TEST_F(GiftRequestTest, NoRequestWhileARecordUploadIsInFlightOrThePlanetListIsNotBuilt) {
    global()->serverSaveReady = false;
    openAndReceive();
    EXPECT_EQ(received(kGift), 0u);
    EXPECT_FALSE(global()->serverSaveReady);
    global()->serverSaveReady = true;
    planetListReady = false;
    openAndReceive();
    // The extra two seconds show that the request is held back and not merely late.
    advance(2.0);
    settle();
    EXPECT_EQ(received(kGift), 0u);
}

TEST_F(GiftRequestTest, TheFlagComesBackWhenTheHomeScreenGoesBeforeTheReply) {
    gifts({"1"});
    dev().delayNext(kGift, 300);
    openHome();
    advance(0.6);
    EXPECT_FALSE(global()->serverSaveReady);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // The frames let the old screen go; giving the flag back is part of its leaving and does not
    // wait for the delayed reply.
    step(2);
    EXPECT_EQ(home(), nullptr);
    EXPECT_TRUE(global()->serverSaveReady);
    // The reply's delay runs out here, and its callback must not run for a screen that is gone.
    settle();
    step();
    EXPECT_FALSE(logContains("requestCallback Tag=1"));
}

TEST_F(GiftRequestTest, ARecordSaveDuringTheRequestWaitsForTheReply) {
    gifts({"1"});
    dev().delayNext(kGift, 300);
    openHome();
    advance(0.6);
    // Clears the time of the last upload, so that it is the lowered flag that holds this save
    // back.
    global()->lastRecordUploadTime = 0;
    global()->saveDataForServer(0);
    EXPECT_EQ(received("/api/v1.0/record"), 0u);
    settle();
    pumpUntil([this] { return global()->serverSaveReady; });
    // The held save is not lost: once the flag is up again it goes out, and exactly once.
    advance(10.0);
    settle();
    EXPECT_EQ(received("/api/v1.0/record"), 1u);
}

}  // namespace

#endif  // KIDS_HAVE_DEVSERVER
