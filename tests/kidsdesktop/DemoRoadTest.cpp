// The whole demo road in one headless run of kids-desktop on the dev back end it starts: a first
// start, a password sign-in, the home screen, the September map with its tutorial, every built
// game won once with its results screen, the pet button, October downloaded, entered and played,
// each later month downloaded and its games played, the parents' area down to sign-out, and a second sign-in that brings the record back from the
// back end. The script is the one the README offers (desktop/scripts/demo-road.txt).
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRunFixture.h"
#include "engine/Image.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using kidsdesktoptest::KidsDesktopProgramTest;
using kidsdesktoptest::ProgramRun;

// Every "screenshot NAME" of the script, in order.
std::vector<std::string> screenshotsOf(const std::string& script) {
    std::vector<std::string> names;
    std::istringstream lines(script);
    std::string word, name;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        if (words >> word && word == "screenshot" && words >> name) names.push_back(name);
    }
    return names;
}

rapidjson::Document parsed(const std::string& path) {
    rapidjson::Document doc;
    doc.Parse(testsupport::readFile(path).c_str());
    return doc;
}

const char* text(const rapidjson::Value& object, const char* key) {
    return object.IsObject() && object.HasMember(key) && object[key].IsString() ? object[key].GetString() : "<none>";
}

// A month after October as the road plays it: its games in the order they are started, and the
// stages won on the way (a star each).
struct MonthPlayed {
    const char* name;
    std::vector<int> games;
    std::vector<const char*> starred;
};
const std::vector<MonthPlayed> kLaterMonths = {
    // The flight's score depends on the waves it meets: it is played, its stars not asked for.
    {"November", {13, 3, 3, 10, 35}, {"1021", "1022", "1023", "1024"}},
    {"December", {15, 17, 20}, {"1031", "1033", "1037"}},
    {"January", {29, 8, 22}, {"1041", "1042", "1043"}},
    {"February", {11, 11, 34, 40}, {"1051", "1052", "1053", "1054"}},
    // The comparing game is answered without hearing its voice: its stars are not asked for.
    {"March", {38, 41}, {"1063"}},
    {"April", {23, 42, 43, 16}, {"1071", "1072", "1073", "1074"}},
    {"May", {19, 19, 39, 12, 33, 6}, {"1081", "1082", "1083", "1084", "1085", "1086"}},
    {"June", {9, 36, 44, 5}, {"1091", "1093", "1095", "1097"}},
    {"July", {27, 30, 37}, {"1105", "1106", "1107"}},
    {"August", {28}, {"1111"}},
};

class DemoRoadTest : public KidsDesktopProgramTest {
protected:
    engine::Image shot(const std::string& name) {
        engine::Image image;
        fs::path path = dir / "shots" / (name + ".png");
        EXPECT_TRUE(image.initWithImageFile(path.string())) << path;
        EXPECT_EQ(image.getWidth(), 960) << name;
        EXPECT_EQ(image.getHeight(), 640) << name;
        return image;
    }
    bool same(const std::string& a, const std::string& b) {
        return shot(a).getData() == shot(b).getData();
    }
};

TEST_F(DemoRoadTest, ASchoolYearIsPlayedFromTheFirstStartToASecondSignIn) {
    timeoutSeconds = 1200;
    // Twenty minutes of play go by on the manual clock: a start in the morning keeps them in one day
    // (the promotion window comes once a day).
    ProgramRun road = run({"--headless", "--gate-code", "470", "--clock-date", "20261229", "--clock-start", "09:00", "--writable-dir", writable,
                           "--screenshots", (dir / "shots").string(), "--script", KIDS_DEMO_ROAD});
    ASSERT_EQ(road.status, 0) << road.output.substr(road.output.size() > 6000 ? road.output.size() - 6000 : 0);
    EXPECT_FALSE(road.has("script:")) << "every step found what it looked for";

    // Every screen of the road left its picture, and the screens are not one frame held.
    std::vector<std::string> shots = screenshotsOf(testsupport::readFile(KIDS_DEMO_ROAD));
    ASSERT_GE(shots.size(), 60u);
    for (const std::string& name : shots) shot(name);
    EXPECT_FALSE(same("login-promotion", "home-promotion"));
    EXPECT_FALSE(same("map-tutorial", "route-board"));
    EXPECT_FALSE(same("planet-download", "october-map"));
    EXPECT_FALSE(same("parents", "signed-out"));

    // The road in its order: sign-in, September's games, the pet button, the package and October's
    // pet and first stage, the later months, the parents' area, sign-out and the second sign-in.
    std::vector<std::string> milestones = {"login: signed in", "after-login: opening the home screen",
                                           "gift of box 0 opened", "gameId : 1\n", "gameId : 21\n",
                                           "gameId : 18\n", "gameId : 24\n", "gameId : 25\n",
                                           "gameId : 26\n", "gameId : 28\n", "gameId : 31\n",
                                           "gameId : 2\n", "gameId : 32\n",
                                           "\"op\":\"petHomePageIn\"", "\"op\":\"useCleanTool\"",
                                           "下载已完成!", "\"op\":\"petHomePageIn\"", "\"op\":\"petDressingIn\"",
                                           "setAnimation-----------------------------------------------------name: sleep2",
                                           "\"op\":\"useCleanTool\"",
                                           "gameType: 0 gameId : 32\n"};
    // Each later month downloaded in its turn, and its games played in map order.
    for (const MonthPlayed& month : kLaterMonths) {
        milestones.push_back("下载已完成!");
        // March opens the pet games: the lesson leads to the dig game in the pet home.
        if (std::string(month.name) == "March") milestones.push_back("\"op\":\"petOreIn\"");
        // August's pet visit feeds the pet from the food shelf: it eats, and the use is recorded.
        if (std::string(month.name) == "August")
            milestones.insert(milestones.end(),
                              {"setAnimation-----------------------------------------------------name: food2",
                               "\"op\":\"useFoodTool\""});
        for (int game : month.games) milestones.push_back("gameId : " + std::to_string(game) + "\n");
    }
    // Every one of the 41 games was started from its map.
    std::set<std::string> games;
    for (const std::string& milestone : milestones)
        if (milestone.find("gameId : ") != std::string::npos) games.insert(milestone.substr(milestone.find("gameId : ")));
    EXPECT_EQ(games.size(), 41u);
    milestones.insert(milestones.end(), {"parental gate passed", "\"op\":\"delete-package\"",
                                           "sign-out: the record is uploaded", "login: signed in",
                                           "after-login: opening the home screen"});
    std::size_t at = 0;
    for (const std::string& milestone : milestones) {
        std::size_t found = road.output.find(milestone, at);
        ASSERT_NE(found, std::string::npos) << "\"" << milestone << "\" after offset " << at;
        at = found + milestone.size();
    }

    // The record on the device: every September stage of a built game passed with its gift, the
    // month's stars, the first pet, the new daily limit; October removed by the cleanup; each later
    // month on the device with its stages won.
    rapidjson::Document record = parsed(writable + "UserInfo10001.json");
    ASSERT_TRUE(record.IsObject());
    const rapidjson::Value& september = record["gameInfoDic"]["September"];
    int passed = 0;
    for (const char* week : {"W1", "W3", "W4"})
        for (const auto& stage : september[week]["GInf"].GetArray()) {
            EXPECT_GE(std::atoi(text(stage, "Star")), 1) << text(stage, "GUUID");
            EXPECT_STREQ(text(stage, "hadG"), "1") << text(stage, "GUUID");
            ++passed;
        }
    EXPECT_EQ(passed, 10);
    EXPECT_STREQ(text(record["monStar"], "SeptemberStarCount"), "21");
    EXPECT_STREQ(text(record["dataPet"], "pet1State"), "1");
    // The pet home: the egg cleaned through its lesson (29 + 15), then the hatched pet (+15).
    EXPECT_STREQ(text(record["dataNewbie"], "newbieState_5"), "1");
    // The dressing room's lesson: the first clothes stored.
    EXPECT_STREQ(text(record["dataNewbie"], "newbieState_6"), "1");
    EXPECT_STREQ(text(record["dataPet"], "bodyIdx"), "1");
    EXPECT_STREQ(text(record["dataNewbie"], "newbieState_7"), "1");
    // Cleaned twice (the egg from 29 to 44, the hatched pet +15), less the year's decay on the
    // manual clock (0.2 a minute, the length of the run's downloads) and the meal's 2: above
    // where the egg started.
    EXPECT_GT(std::atof(text(record["dataPet"], "dirtyValue")), 30.0);
    EXPECT_STRNE(text(record["user"], "parentLimitTime"), "15");
    EXPECT_FALSE(fs::exists(fs::path(writable) / "October"));
    for (const MonthPlayed& month : kLaterMonths) {
        SCOPED_TRACE(month.name);
        EXPECT_TRUE(fs::is_directory(fs::path(writable) / month.name));
        std::vector<std::string> starred;
        for (const char* week : {"W1", "W2", "W3", "W4"})
            for (const auto& stage : record["gameInfoDic"][month.name][week]["GInf"].GetArray())
                if (std::atoi(text(stage, "Star")) >= 1) starred.push_back(text(stage, "GUUID"));
        for (const char* stage : month.starred)
            EXPECT_NE(std::find(starred.begin(), starred.end(), stage), starred.end()) << stage;
    }

    // The dev back end holds the record the sign-out uploaded, and the second sign-in brought
    // that record back: the two agree on the year's progress.
    rapidjson::Document stored = parsed(writable + "devserver/records/10001.json");
    ASSERT_TRUE(stored.IsObject());
    EXPECT_TRUE(stored["gameInfoDic"] == record["gameInfoDic"]);
    EXPECT_TRUE(stored["monStar"] == record["monStar"]);
    EXPECT_TRUE(stored["dataPet"] == record["dataPet"]);
    EXPECT_TRUE(stored["dataNewbie"] == record["dataNewbie"]);
    EXPECT_STREQ(text(stored["user"], "parentLimitTime"), text(record["user"], "parentLimitTime"));
}

}  // namespace
