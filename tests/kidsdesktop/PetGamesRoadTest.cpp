// kids-desktop in the pet home from the July map's pet button, with a hatched pet: the dig game
// from the games panel back to the pet home, and the dressing room storing an outfit.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramRunFixture.h"
#include "engine/Image.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using kidsdesktoptest::ProgramRun;

// Each test uses the program twice on one writable folder: hatchThePet() lets a first run create
// the record and edits it, then a second run plays the script from that state. Pictures go to one
// shots folder under dir.
class PetGamesRoadTest : public kidsdesktoptest::KidsDesktopProgramTest {
protected:
    void SetUp() override {
        KidsDesktopProgramTest::SetUp();
        // The parent folder must exist first, as the recursive copy creates July itself but not
        // the folders above it.
        fs::create_directories(writable);
        fs::copy(fs::path(KIDS_BINARY_DIR) / "res/packages/src/July", fs::path(writable) / "July",
                 fs::copy_options::recursive);
    }

    ProgramRun openJuly(const std::string& script) {
        return run({"--headless", "--open-month", "July", "--tutorials-done", "--dev-gifts", "", "--writable-dir",
                    writable, "--screenshots", (dir / "shots").string(), "--script", script});
    }

    // The name is appended without a separator, so writable must already end in one.
    std::string recordFile() const { return writable + "UserInfolocal.json"; }

    /// A first run writes the record; then the pet is hatched (pet 2) and owns body item 1.
    void hatchThePet() {
        ASSERT_EQ(openJuly("wait 1").status, 0);
        rapidjson::Document record;
        record.Parse(testsupport::readFile(recordFile()).c_str());
        // A missing or broken file does not parse to an object, so it stops here before the record
        // is indexed. The ASSERT ends only this helper, not the test that called it.
        ASSERT_TRUE(record.IsObject() && record.HasMember("dataPet"));
        auto& alloc = record.GetAllocator();
        rapidjson::Value& pet = record["dataPet"];
        // RapidJSON's AddMember does not look for an existing key, so the old member is removed
        // first or the object would hold the key twice. Key and value are copied into the
        // document's allocator. Values are written as strings, numbers included.
        auto set = [&](rapidjson::Value& object, const char* key, const char* value) {
            object.RemoveMember(key);
            object.AddMember(rapidjson::Value(key, alloc), rapidjson::Value(value, alloc), alloc);
        };
        set(pet, "pet2State", "1");
        set(pet, "bodyIdx", "0");
        set(pet, "jewelryIdx", "0");
        for (const char* key : {"hungryValue", "dirtyValue", "moodValue"}) set(pet, key, "80");
        set(pet, "petTs", "0");
        // Created only when absent, so that other item maps already in the record survive; just
        // petPropBody is replaced below.
        if (!pet.HasMember("petPropData")) pet.AddMember("petPropData", rapidjson::Value(rapidjson::kObjectType), alloc);
        rapidjson::Value body(rapidjson::kObjectType);
        body.AddMember("1", "1", alloc);
        pet["petPropData"].RemoveMember("petPropBody");
        // AddMember moves its value, so body is null after this line and must not be used again.
        pet["petPropData"].AddMember("petPropBody", body, alloc);
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        record.Accept(writer);
        // Truncates the old record, and the temporary stream closes at the end of the statement,
        // so the next run reads the complete new text.
        std::ofstream(recordFile(), std::ios::trunc) << buffer.GetString();
    }

    // Reads the file afresh on each call, so it sees what the last run saved. An absent record or
    // key gives "<missing>", which turns into a readable mismatch in the test.
    std::string petText(const char* key) {
        rapidjson::Document after;
        after.Parse(testsupport::readFile(recordFile()).c_str());
        if (!after.IsObject() || !after.HasMember("dataPet") || !after["dataPet"].HasMember(key)) return "<missing>";
        return after["dataPet"][key].GetString();
    }

    void expectShot(const std::string& name) {
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile((dir / "shots" / (name + ".png")).string())) << name;
        EXPECT_EQ(image.getWidth(), 960);
    }

    // Ends without a separator, so every script appended to it starts with "; ".
    static constexpr const char* kToPetHome = "waitnode stage1105 30; wait 12; tapnode petBtn; wait 2";
};

TEST_F(PetGamesRoadTest, TheDigGameFromTheGamesPanelEndsBackInThePetHome) {
    hatchThePet();
    ProgramRun result = openJuly(std::string(kToPetHome) +
                                 "; screenshot pet-home; tapnode gameBtn; wait 0.5; screenshot games-panel"
                                 "; tapnode oneGameBtn; wait 7; screenshot dig; wait 6; screenshot dig-meter"
                                 "; tap 480 320; wait 1; screenshot pet-home-again; quit");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_FALSE(result.has("script:")) << result.output;
    EXPECT_TRUE(result.has("\"op\":\"petOreIn\"")) << result.output;
    EXPECT_TRUE(result.has("宠物游戏结束画面总时长 petGameTimeCount = ")) << result.output;
    EXPECT_TRUE(result.has("---------- Game Over -----------")) << result.output;
    EXPECT_FALSE(result.has("op = gameOutPostIn")) << "no stage round from the pet home";
    for (const char* shot : {"pet-home", "games-panel", "dig", "dig-meter", "pet-home-again"}) expectShot(shot);
}

TEST_F(PetGamesRoadTest, TheDressingRoomStoresTheOutfitDroppedOnThePet) {
    hatchThePet();
    // After sureBtn stores the outfit, the room is opened again, reset and left through exitBtn
    // without another sureBtn. The record checks below therefore also show that an unconfirmed
    // reset is not kept.
    ProgramRun result = openJuly(std::string(kToPetHome) +
                                 "; tapnode clothBtn; wait 1; screenshot dressing-room; dragnode ITEM petButton 1"
                                 "; wait 0.5; screenshot dressed; tapnode sureBtn; wait 1; screenshot pet-home-dressed"
                                 "; tapnode clothBtn; wait 1; tapnode resetBtn; wait 1.2; tapnode exitBtn; wait 1; quit");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_FALSE(result.has("script:")) << result.output;
    EXPECT_TRUE(result.has("\"op\":\"petDressingIn\"")) << result.output;
    EXPECT_TRUE(result.has("宠物换装结束画面总时长 petClothsTimeCount = ")) << result.output;
    for (const char* shot : {"dressing-room", "dressed", "pet-home-dressed"}) expectShot(shot);
    // hatchThePet() wrote "0" for both indexes, so the 1 comes from this run, while the untouched
    // jewelry has to stay at 0.
    EXPECT_EQ(petText("bodyIdx"), "1");
    EXPECT_EQ(petText("jewelryIdx"), "0");
}

}  // namespace
