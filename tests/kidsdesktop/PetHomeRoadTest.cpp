// kids-desktop in the pet home from the March map's pet button: a hatched pet that is hungry,
// fed, cleaned and played with from the shelves, then back on the map; the record file after.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramRunFixture.h"
#include "engine/Image.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using kidsdesktoptest::KidsDesktopProgramTest;
using kidsdesktoptest::ProgramRun;

// The test runs the program twice over the same writable folder: once to create the record, and
// once to play from the edited one. These helpers hold what both runs and the checks afterwards
// share.
class KidsDesktopPetHomeTest : public KidsDesktopProgramTest {
protected:
    ProgramRun openMarch(const std::string& script) {
        return run({"--headless", "--open-month", "March", "--tutorials-done", "--dev-gifts", "", "--writable-dir",
                    writable, "--screenshots", (dir / "shots").string(), "--script", script});
    }
    void expectShot(const std::string& name) {
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile((dir / "shots" / (name + ".png")).string())) << name;
        EXPECT_EQ(image.getWidth(), 960);
    }
    // Tests for an object, then the key, then a string before reading, as RapidJSON asserts on a
    // wrong type. Any miss gives "<missing>", so a comparison fails with a readable value.
    static std::string text(const rapidjson::Value& v, const char* key) {
        return v.IsObject() && v.HasMember(key) && v[key].IsString() ? v[key].GetString() : "<missing>";
    }
};

TEST_F(KidsDesktopPetHomeTest, AHungryPetIsFedCleanedAndPlayedWithAndTheRecordKeepsIt) {
    fs::create_directories(writable);
    fs::copy(fs::path(KIDS_BINARY_DIR) / "res/packages/src/March", fs::path(writable) / "March",
             fs::copy_options::recursive);
    // This short run exists only to let the program write a record of its own, which is then
    // edited instead of being built from nothing.
    ASSERT_EQ(openMarch("wait 1").status, 0);
    const std::string recordFile = writable + "UserInfolocal.json";
    rapidjson::Document record;
    record.Parse(testsupport::readFile(recordFile).c_str());
    ASSERT_TRUE(record.IsObject() && record.HasMember("dataPet"));
    auto& alloc = record.GetAllocator();
    rapidjson::Value& pet = record["dataPet"];
    // Removes before adding, because AddMember would otherwise leave a second member with the same
    // key.
    auto set = [&](rapidjson::Value& object, const char* key, const char* value) {
        object.RemoveMember(key);
        object.AddMember(rapidjson::Value(key, alloc), rapidjson::Value(value, alloc), alloc);
    };
    set(pet, "pet2State", "1");
    set(pet, "hungryValue", "25");
    set(pet, "dirtyValue", "50");
    set(pet, "moodValue", "50");
    set(pet, "petTs", "0");
    rapidjson::Value props(rapidjson::kObjectType);
    for (const char* map : {"petPropFood", "petPropClean", "petPropToy"}) {
        rapidjson::Value counts(rapidjson::kObjectType);
        // The eighth character tells the maps apart: petPropClean has a C there and gets 10 pieces
        // of item 1, while petPropFood and petPropToy get 3. The different stock shows whether a
        // use is taken from the right map.
        counts.AddMember("1", rapidjson::Value(map[7] == 'C' ? "10" : "3", alloc), alloc);
        props.AddMember(rapidjson::Value(map, alloc), counts, alloc);
    }
    // The whole item object is replaced, so the counts checked at the end do not depend on what
    // the first run stored.
    pet.RemoveMember("petPropData");
    pet.AddMember("petPropData", props, alloc);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    record.Accept(writer);
    // The stream is a temporary and closes with this statement, before the second run opens the
    // file.
    std::ofstream(recordFile, std::ios::trunc) << buffer.GetString();

    // Food, cleaning and toy are used once each, in that order, with two seconds after each drop
    // before the picture. The expected values below depend on this order and number of uses.
    ProgramRun result = openMarch(
        "waitnode stage1061 30; wait 12; tapnode petBtn; wait 2; screenshot pet-hungry; "
        "tapnode menuBar1; wait 0.5; dragnode HUNGRY petButton 1; wait 2; screenshot pet-fed; "
        "tapnode menuBar2; wait 0.5; dragnode DIRTY petButton 1; wait 2; screenshot pet-cleaned; "
        "tapnode menuBar3; wait 0.5; dragnode MOOD petButton 1; wait 2; screenshot pet-played; "
        "tapnode menuBar3; wait 0.5; tapnode exitBtn; wait 1; screenshot map-again; quit");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_FALSE(result.has("script:")) << result.output;
    // Copied before the pictures are checked, so they are kept even when one of those checks
    // fails.
    if (const char* keep = std::getenv("KIDS_KEEP_SHOTS")) fs::copy(dir / "shots", keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    for (const char* shot : {"pet-hungry", "pet-fed", "pet-cleaned", "pet-played", "map-again"}) expectShot(shot);
    // Woken on entry by its hunger, which it shows first; then it eats, is cleaned and plays.
    EXPECT_TRUE(result.has("playPetEffect-----------------------------------------------------name: 10 ---------loop: 1"))
        << result.output;
    for (const char* op : {"useFoodTool", "useCleanTool", "useToyTool"})
        EXPECT_TRUE(result.has(std::string("\"op\":\"") + op + "\"")) << op;
    EXPECT_TRUE(result.has("name: toy1")) << result.output;

    rapidjson::Document after;
    after.Parse(testsupport::readFile(recordFile).c_str());
    ASSERT_TRUE(after.IsObject());
    const rapidjson::Value& saved = after["dataPet"];
    // The program saves these values as text with six decimals, so they are compared as strings
    // and not as numbers.
    EXPECT_EQ(text(saved, "hungryValue"), "38.000000");  // 25 + 15 - 2
    EXPECT_EQ(text(saved, "dirtyValue"), "62.000000");   // 50 - 2 + 15 - 1
    EXPECT_EQ(text(saved, "moodValue"), "63.000000");    // 50 - 2 + 15
    // One piece of each kind is used: 3 - 1 = 2 for food and toys, 10 - 1 = 9 for cleaning.
    EXPECT_EQ(text(saved["petPropData"]["petPropFood"], "1"), "2");
    EXPECT_EQ(text(saved["petPropData"]["petPropClean"], "1"), "9");
    EXPECT_EQ(text(saved["petPropData"]["petPropToy"], "1"), "2");
    // petTs was set to "0" before the run. Its new value is not known beforehand, so only the
    // change is checked.
    EXPECT_NE(text(saved, "petTs"), "0");
}

}  // namespace
