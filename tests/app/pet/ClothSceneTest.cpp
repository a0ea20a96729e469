/*
 * Plays through the pet's dressing room with real touches: shelves of cells are opened, items
 * dragged onto the pet, and the outfit then reset, stored or abandoned. The room keeps a tried
 * outfit apart from the stored one, so the tests compare getTriedBodyIdx and getTriedJewelryIdx
 * with the record's bodyIdx and jewelryIdx. The hat shelf is built a moment after the room opens,
 * which is why time has to pass before the second tab is tapped. A second fixture runs the same
 * room with its tutorial still to do.
 */
#include <filesystem>
#include <string>

#include "PetTestFixture.h"
#include "UILayer/NewbieLayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "pet/ClothScene.h"
#include "support/LayoutCheck.h"

namespace {

class ClothTest : public PetTest {
protected:
    // The record has to be in place before open() builds the room, because the cells and the worn
    // outfit come from it.
    void setUpServices() override {
        PetTest::setUpServices();
        // A hatched pet wearing body 1, owning body 1 and 2 and jewelry 1.
        loadPetRecord(R"({"dataPet":{"pet1State":"1","pet2State":"1","bodyIdx":"1","jewelryIdx":"0",)"
                      R"("petPropData":{"petPropBody":{"1":"1","2":"1","3":"0","4":"x"},"petPropJewelry":{"1":"1"}}},)"
                      R"("dataNewbie":{"newbieState_4":"1","newbieState_5":"1","newbieState_6":"1"}})");
    }

    // The empty scene stays below the room, so leaving the room shows as home running again. The
    // step lets the pushed scene take over before the room is searched for in it.
    void open() {
        home = runEmptyScene();
        engine::Director::getInstance()->pushScene(ClothScene::createScene());
        step();
        room = testsupport::findByType<ClothScene>(runningScene());
        ASSERT_NE(room, nullptr);
    }

    // The move between press and release is what makes this a drag; a press and release on the
    // same spot counts as a plain tap and dresses nothing.
    void drag(engine::Node* from, const engine::Vec2& to) {
        touchBegin(1, testsupport::worldPointOf(from));
        touchMove(1, to);
        touchEnd(1, to);
    }
    engine::Vec2 onThePet() { return testsupport::worldPointOf(room->getPetButton()); }
    // 250 units above the pet button's point is far enough to count as a drop off the pet.
    engine::Vec2 farAway() { return testsupport::worldPointOf(room->getPetButton()) + engine::Vec2(0.f, 250.f); }

    std::string pet(const char* key) { return infoText({"dataPet", key}); }

    engine::Scene* home = nullptr;
    ClothScene* room = nullptr;
};

TEST_F(ClothTest, TheClothesShelfHoldsSixPagesOfCellsAndTheHatShelfFollows) {
    open();
    ASSERT_NE(room->getClothShelf(), nullptr);
    EXPECT_EQ(room->getClothShelf()->getPageCount(), 6);
    EXPECT_EQ(room->getHatShelf(), nullptr);
    for (int i = 0; i < ClothScene::kItems; ++i) {
        engine::ui::Button* cell = room->getCell(false, i);
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_EQ(cell->getTag(), 10000 + i);
        // Cell 0 is the empty choice, and bodies 1 and 2 have a count of 1. Body 3 has the count
        // 0, body 4 a count that is no number, and the later ones have no key at all; all of these
        // are locked.
        const bool owned = i <= 2;
        EXPECT_EQ(cell->isTouchEnabled(), owned) << i;
        EXPECT_EQ(cell->getChildByName("COVER") != nullptr, !owned) << i;
    }
    // Twelve cells fill a page: 62 / 12 = 5, the sixth page, and 13 is slot 1 of the second page,
    // so it shares its position with cell 1.
    EXPECT_EQ(room->getCell(false, 62)->getParent(), room->getClothShelf()->getPages().at(5));
    EXPECT_EQ(room->getCell(false, 13)->getPosition(), ClothScene::cellPosition(1));
    EXPECT_EQ(ClothScene::cellPosition(11), engine::Vec2(473.f, 90.f));
    // Passes the 0.3 s after which the hat shelf exists; before that getHatShelf() is null.
    advance(0.35);
    ASSERT_NE(room->getHatShelf(), nullptr);
    EXPECT_FALSE(room->getHatShelf()->isVisible());
    EXPECT_EQ(room->getCell(true, 1)->getTag(), 20001);
    EXPECT_TRUE(room->getCell(true, 1)->isTouchEnabled());
    EXPECT_FALSE(room->getCell(true, 2)->isTouchEnabled());
    EXPECT_EQ(room->getTriedBodyIdx(), 1);
    // Stage 2 follows from pet2State being "1" in the record.
    EXPECT_EQ(room->getPetStage(), 2);
}

// The cover of an item not owned, its word "Locked" with it, lies within its own cell: the
// cover is the cell's size and its word keeps clear of its edges.
TEST_F(ClothTest, EachLockedCoverStaysInItsCell) {
    engine::Image cover;
    ASSERT_TRUE(cover.initWithImageFile(
        engine::FileUtils::getInstance()->fullPathForFilename("ZPet/sys_pet_dress_shelf_box_Nopen.png")));
    // The margin is a twelfth of the width. The loop tests two columns on the left and their
    // mirror images on the right, at the very edge and at the margin.
    const int w = cover.getWidth(), h = cover.getHeight(), margin = w / 12;
    // The reference is a pixel at mid height near the left edge, taken as the cover's plain fill.
    // Pixels are four bytes, so the index is (row * width + column) * 4; bytes 0 and 3 are
    // compared.
    const uint8_t* fill = &cover.getData()[(static_cast<std::size_t>(h / 2) * w + 2) * 4];
    for (int y = 2; y < h - 2; ++y)
        for (int x : {2, margin, w - 1 - margin, w - 3}) {
            const uint8_t* p = &cover.getData()[(static_cast<std::size_t>(y) * w + x) * 4];
            ASSERT_TRUE(p[0] == fill[0] && p[3] == fill[3]) << "ink of the word at " << x << ", " << y;
        }
    open();
    // Cells 3 to 11 are the locked ones on the first page, which is the page in view.
    for (int i = 3; i < 12; ++i) {
        engine::ui::Button* cell = room->getCell(false, i);
        engine::Node* cover = cell->getChildByName("COVER");
        ASSERT_NE(cover, nullptr) << i;
        // Both boxes are measured as drawn; half a unit of slack absorbs rounding from scaling.
        const engine::Rect cellBox = testsupport::drawnBox(cell), coverBox = testsupport::drawnBox(cover);
        EXPECT_GE(coverBox.getMinX(), cellBox.getMinX() - 0.5f) << i;
        EXPECT_LE(coverBox.getMaxX(), cellBox.getMaxX() + 0.5f) << i;
        EXPECT_GE(coverBox.getMinY(), cellBox.getMinY() - 0.5f) << i;
        EXPECT_LE(coverBox.getMaxY(), cellBox.getMaxY() + 0.5f) << i;
    }
}

TEST_F(ClothTest, DroppingAnOwnedItemOnThePetDressesItAndOutsideChangesNothing) {
    open();
    drag(room->getCell(false, 2), farAway());
    EXPECT_EQ(room->getTriedBodyIdx(), 1);
    EXPECT_EQ(room->getDraggedItem(), nullptr) << "a drop off the pet vanishes at once";
    // The pointers serve as identities: the tail must be the same object after dressing, the body
    // a new one.
    engine::SkeletonAnimation* tail = room->getPuppetPart(0);
    engine::SkeletonAnimation* body = room->getPuppetPart(2);
    drag(room->getCell(false, 2), onThePet());
    EXPECT_EQ(room->getTriedBodyIdx(), 2);
    EXPECT_EQ(room->getPuppetPart(0), tail) << "only the body and jewelry layers are rebuilt";
    EXPECT_NE(room->getPuppetPart(2), body);
    // Besides ending the fade, this wait brings the room past the time in which a tab does
    // nothing, so the tap on menuBar2 below takes effect.
    advance(0.3);
    EXPECT_EQ(room->getDraggedItem(), nullptr) << "the dropped picture fades out";
    ASSERT_TRUE(tapWidget("menuBar2"));
    drag(room->getCell(true, 1), onThePet());
    EXPECT_EQ(room->getTriedJewelryIdx(), 1);
    EXPECT_EQ(pet("bodyIdx"), "1") << "nothing is stored before sureBtn";
}

TEST_F(ClothTest, APlainTapOnAnOwnedCellDragsNothingAndCellZeroUndresses) {
    open();
    touchBegin(1, testsupport::worldPointOf(room->getCell(false, 2)));
    // The picture to drag appears on the press, before any movement, and the release has to remove
    // it again and give the shelf its scrolling back.
    ASSERT_NE(room->getDraggedItem(), nullptr);
    EXPECT_FALSE(room->getClothShelf()->isTouchEnabled()) << "the shelf does not scroll during a drag";
    touchEnd(1, testsupport::worldPointOf(room->getCell(false, 2)));
    EXPECT_EQ(room->getDraggedItem(), nullptr);
    EXPECT_TRUE(room->getClothShelf()->isTouchEnabled());
    EXPECT_EQ(room->getTriedBodyIdx(), 1);
    tap(testsupport::worldPointOf(room->getCell(false, 0)));
    EXPECT_EQ(room->getTriedBodyIdx(), 0);
    // Cell 0 rests for a second after use, so a quick second tap cannot reach it; 1.05 s is just
    // past that.
    EXPECT_FALSE(room->getCell(false, 0)->isTouchEnabled());
    advance(1.05);
    EXPECT_TRUE(room->getCell(false, 0)->isTouchEnabled());
}

TEST_F(ClothTest, ResetGoesBackToTheStoredOutfitAndRestsForASecond) {
    open();
    drag(room->getCell(false, 2), onThePet());
    // Without this wait the hat shelf might not exist yet, and the tab tap would change nothing.
    advance(0.4);
    ASSERT_TRUE(tapWidget("menuBar2"));
    drag(room->getCell(true, 1), onThePet());
    ASSERT_EQ(room->getTriedJewelryIdx(), 1);
    ASSERT_TRUE(tapWidget("resetBtn"));
    // Body 1 and jewelry 0 are what the record holds; the tried 2 and 1 are dropped.
    EXPECT_EQ(room->getTriedBodyIdx(), 1);
    EXPECT_EQ(room->getTriedJewelryIdx(), 0);
    engine::Node* reset = testsupport::findByName(runningScene(), "resetBtn");
    EXPECT_FALSE(static_cast<engine::ui::Button*>(reset)->isTouchEnabled());
    advance(1.05);
    EXPECT_TRUE(static_cast<engine::ui::Button*>(reset)->isTouchEnabled());
}

TEST_F(ClothTest, SureStoresTheTriedOutfitSavesAndPops) {
    open();
    drag(room->getCell(false, 2), onThePet());
    advance(0.4);
    ASSERT_TRUE(tapWidget("menuBar2"));
    drag(room->getCell(true, 1), onThePet());
    ASSERT_TRUE(tapWidget("sureBtn"));
    EXPECT_EQ(pet("bodyIdx"), "2");
    EXPECT_EQ(pet("jewelryIdx"), "1");
    // The room is examined before the steps below, since the pop takes it off the screen.
    EXPECT_TRUE(room->getChildByTag(99999) != nullptr) << "the touch shield";
    step(2);
    EXPECT_EQ(runningScene(), home);
    // The outfit must reach the file as well as the record in memory.
    EXPECT_TRUE(std::filesystem::exists(SLInfoForJsonManager::userInfoPath()));
}

TEST_F(ClothTest, SureWithoutAChangeStillWritesAndExitWritesNothing) {
    open();
    drag(room->getCell(false, 2), onThePet());
    ASSERT_TRUE(tapWidget("exitBtn"));
    // Body 2 was tried on but not confirmed, so the record keeps "1".
    EXPECT_EQ(pet("bodyIdx"), "1");
    EXPECT_TRUE(logContains("宠物换装结束画面总时长 petClothsTimeCount = "));
    step(2);
    EXPECT_EQ(runningScene(), home);
    // An unreadable index is read as 0 by the room. Confirming without touching anything then
    // replaces "junk" with "0", which shows that the write happens even when the outfit was not
    // changed.
    pet::setPetText(info(), "bodyIdx", "junk");
    open();
    ASSERT_TRUE(tapWidget("sureBtn"));
    EXPECT_EQ(pet("bodyIdx"), "0") << "the stored outfit as the room read it";
}

TEST_F(ClothTest, PagesTurnWithTheArrowsAndStopAtBothEndsAndAreLoggedAsNumbers) {
    open();
    // On the first page the left arrow has nowhere to go, so the index stays 0.
    ASSERT_TRUE(tapWidget("leftBtn"));
    advance(1.1);
    EXPECT_EQ(room->getClothShelf()->getCurrentPageIndex(), 0);
    // Six taps for five possible turns: the indexes run from 0 to 5, and the sixth tap must leave
    // the shelf on 5. The 1.1 s after each tap lets the turn finish before the next.
    for (int page = 1; page <= 6; ++page) {
        ASSERT_TRUE(tapWidget("rightBtn"));
        advance(1.1);
    }
    EXPECT_EQ(room->getClothShelf()->getCurrentPageIndex(), 5);
    // A swipe reports the page it turns to, as a number.
    engine::Vec2 middle = testsupport::worldPointOf(room->getClothShelf());
    // The finger moves 220 units to the right, which brings back the page before: from index 5 to
    // 4.
    swipe(middle + engine::Vec2(-60.f, 0.f), middle + engine::Vec2(160.f, 0.f));
    advance(1.1);
    EXPECT_EQ(room->getClothShelf()->getCurrentPageIndex(), 4);
    EXPECT_TRUE(logContains("page = 4"));
}

TEST_F(ClothTest, TabsWaitForTheHatShelfAndAlwaysOpenOnTheFirstPage) {
    open();
    ASSERT_TRUE(tapWidget("menuBar2"));
    EXPECT_TRUE(room->getClothShelf()->isVisible()) << "a tab within 0.3 s does nothing";
    advance(0.35);
    // Leaves the clothes shelf on its second page, so that index 0 after the return to its tab
    // proves the reset.
    ASSERT_TRUE(tapWidget("rightBtn"));
    advance(1.1);
    ASSERT_TRUE(tapWidget("menuBar2"));
    EXPECT_FALSE(room->getClothShelf()->isVisible());
    EXPECT_TRUE(room->getHatShelf()->isVisible());
    EXPECT_EQ(room->getHatTab()->getNormalFile(), "ZPet/sys_pet_dress_hat_1.png");
    ASSERT_TRUE(tapWidget("menuBar1"));
    EXPECT_EQ(room->getClothShelf()->getCurrentPageIndex(), 0);
    EXPECT_EQ(room->getClothTab()->getNormalFile(), "ZPet/sys_pet_dress_clothes_1.png");
}

TEST_F(ClothTest, WithTheDressingTutorialDoneNoOverlayShows) {
    open();
    // With the tutorial open, the overlay would have reached step 4 by about 12 s; 13 s without a
    // layer covers that whole stretch.
    advance(13.0);
    EXPECT_EQ(room->getNewbieLayer(), nullptr);
}

TEST_F(ClothTest, WithoutAPetTheRoomSaysSoAndOpensWithTheEgg) {
    loadPetRecord(R"({"dataPet":{"pet1State":"0"}})");
    open();
    EXPECT_TRUE(logContains("MessageBox: [温馨提示] 还没有开启宠物系统"));
    // Stage 1 is the egg, the stage of a record that owns none of the later pets.
    EXPECT_EQ(room->getPetStage(), 1);
}

TEST(ClothRecord, TheOpeningRecordIsTheDressingRoomsWithItsKeysInOrder) {
    // The 0 before the time is the year, which the record writes as an empty text. The operation
    // and the modularName come from the two arguments of openingUsageRecord.
    pet::UsageContext c{"Pixel", "14", "2.1", "android", "11-七月", 0, 1630857600000};
    EXPECT_EQ(pet::openingUsageRecord(c, "petDressingIn", "1"),
              "[{\"devm\":\"Pixel\", \"op\":\"petDressingIn\",\"devs\":\"14\",\"appVersion\":\"2.1\", "
              "\"systemVersion\":\"android\",\"starName\":\"11-七月\",\"member\":\"1\",\"year\":\"\","
              "\"modularName\":\"1\",\"module\":\"pm-tarvo-child-app\",\"time\":1630857600000}]");
}

class ClothTutorialTest : public ClothTest {
protected:
    void setUpServices() override {
        ClothTest::setUpServices();
        // Must follow the base set-up, whose record marks newbieState_6 as done and would
        // overwrite this.
        setInfo({"dataNewbie", "newbieState_6"}, "0");
    }
    // Gives 0 while no overlay exists, so a missing layer fails the comparison instead of crashing
    // the test.
    int tutorialStep() { return room->getNewbieLayer() ? room->getNewbieLayer()->getCurrentIndex() : 0; }
};

TEST_F(ClothTutorialTest, StepsTwoToSixRunFromTheOpeningToTheStoredOutfit) {
    open();
    EXPECT_EQ(tutorialStep(), 2);
    // Step 2 lasts about 5 s and step 3 about 7 s; the extra 0.05 s carries over into the second
    // wait.
    advance(5.05);
    EXPECT_EQ(tutorialStep(), 3);
    advance(7.0);
    EXPECT_EQ(tutorialStep(), 4);
    // Dragging hides the overlay within a second; a drop off the pet brings it back.
    touchBegin(1, testsupport::worldPointOf(room->getCell(false, 1)));
    advance(1.05);
    EXPECT_FALSE(room->getNewbieLayer()->isVisible());
    touchEnd(1, farAway());
    advance(1.05);
    EXPECT_TRUE(room->getNewbieLayer()->isVisible());
    // Body 1 is what the pet already wears; dropping it on the pet still moves the tutorial on.
    drag(room->getCell(false, 1), onThePet());
    EXPECT_EQ(tutorialStep(), 5);
    advance(2.1);
    ASSERT_TRUE(tapWidget("sureBtn"));
    EXPECT_EQ(infoText({"dataNewbie", "newbieState_6"}), "1");
}

}  // namespace
