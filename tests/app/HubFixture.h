#pragma once

#include <rapidjson/document.h>

#include <string>

#include "AppTestFixture.h"
#include "MainLayer.h"
#include "UILayer/StageLayer.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"

/// The app fixture for the month scene, the stage map and the games: the fixture tree (September
/// with five stages, game 21) after the test's own directory, the month September, and a user
/// record whose five stages and flags each test can change before the scene is built.
class HubTest : public AppTest {
protected:
    static constexpr const char* kFixtureTree = KIDS_BINARY_DIR "/fixtures/base/";

    void setUpPlatform() override {
        AppTest::setUpPlatform();
        engine::FileUtils::getInstance()->setSearchPaths({tempDir(), kFixtureTree});
    }

    void setUpServices() override {
        AppTest::setUpServices();
        Global::getInstance()->setCurMonthStr("September");
        loadRecord(defaultRecord());
    }

    /// One stage entry of the record.
    static std::string stage(int gameId, int uuid, const std::string& score = "0", const std::string& stars = "0",
                             const std::string& weekEnd = "0") {
        return "{\"GName\":\"G\",\"GId\":\"" + std::to_string(gameId) + "\",\"GChName\":\"关\",\"GScore\":\"" + score +
               "\",\"GQuestIdx\":\"3\",\"StageNum\":\"3\",\"GTpIdx\":\"1\",\"Star\":\"" + stars +
               "\",\"hadG\":\"0\",\"GNo\":\"1\",\"RId\":\"1\",\"Teach\":\"0\",\"GUUID\":\"" + std::to_string(uuid) +
               "\",\"WEnd\":\"" + weekEnd + "\"}";
    }

    /// Five stages (two in week 1, games 21, 4, 21, 1, 21), marker on stage 0, every tutorial
    /// step seen, no pet, daily tasks open.
    static std::string defaultRecord(const std::string& w1 = "", const std::string& playerPos = "0") {
        std::string week1 = w1.empty() ? stage(21, 901) + "," + stage(4, 902) : w1;
        return std::string("{\"gameInfoDic\":{\"September\":{\"PlayerPos\":\"") + playerPos +
               "\",\"W1\":{\"hadW\":\"1\",\"GInf\":[" + week1 + "]},\"W2\":{\"hadW\":\"1\",\"GInf\":[" + stage(21, 911) +
               "]},\"W3\":{\"hadW\":\"1\",\"GInf\":[" + stage(1, 921) + "]},\"W4\":{\"hadW\":\"1\",\"GInf\":[" +
               stage(21, 931, "0", "0", "1") +
               "]}}},"
               "\"dataPet\":{\"pet1State\":\"1\",\"pet2State\":\"0\",\"pet3State\":\"0\",\"pet4State\":\"0\","
               "\"petPropData\":{}},"
               "\"dataNewbie\":{\"newbieState_2\":\"1\",\"newbieState_3\":\"1\",\"newbieState_4\":\"1\"},"
               "\"monStar\":{\"SeptemberStarCount\":\"12\"},"
               "\"DailyTasks\":{\"firstSuc\":\"0\",\"secondSuc\":\"0\",\"thirdSuc\":\"0\",\"getGift\":\"0\"}}";
    }

    void loadRecord(const std::string& json) {
        rapidjson::Document* doc = Global::getInstance()->getUserDataManager()->getUserInfoDoc();
        doc->Parse(json.c_str());
        ASSERT_FALSE(doc->HasParseError()) << json;
        rapidjson::Document* events = Global::getInstance()->getUserDataManager()->getUserDataDoc();
        events->SetArray();
    }

    rapidjson::Document& info() { return *Global::getInstance()->getUserDataManager()->getUserInfoDoc(); }

    /// Sets a text at a path of the record, making the objects on the way.
    void setInfo(std::initializer_list<const char*> path, const std::string& value) {
        auto& alloc = info().GetAllocator();
        rapidjson::Value* v = &info();
        std::vector<const char*> names(path);
        for (std::size_t i = 0; i + 1 < names.size(); ++i) v = &userdoc::objectMember(*v, names[i], alloc);
        userdoc::setText(*v, names.back(), value, alloc);
    }

    std::string infoText(std::initializer_list<const char*> path) {
        const rapidjson::Value* v = &info();
        std::vector<const char*> names(path);
        for (std::size_t i = 0; i + 1 < names.size(); ++i) v = userdoc::member(v, names[i]);
        return userdoc::text(v, names.back(), "<missing>");
    }

    /// The entry of a stage in the record (week key, index in its "GInf").
    const rapidjson::Value* stageEntry(const char* week, rapidjson::SizeType index) {
        const rapidjson::Value* list =
            userdoc::member(userdoc::member(userdoc::member(userdoc::member(&info(), "gameInfoDic"), "September"), week),
                            "GInf");
        return list && list->IsArray() && index < list->Size() ? &(*list)[index] : nullptr;
    }

    /// Runs a new month scene; the map's listener is on after 0.2 s.
    MainLayer* runMonthScene() {
        engine::Scene* scene = MainLayer::createScene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        engine::Director::getInstance()->replaceScene(scene);
        step(2);
        advance(0.3);
        return Global::getInstance()->getMainLayer();
    }

    /// Taps a node of the map at its world position.
    void tapNode(engine::Node* node) { tap(node->getParent()->convertToWorldSpace(node->getPosition())); }

    int eventCount(const std::string& op) {
        int count = 0;
        rapidjson::Document* events = Global::getInstance()->getUserDataManager()->getUserDataDoc();
        if (!events->IsArray()) return 0;
        for (const auto& event : events->GetArray())
            if (userdoc::text(&event, "op") == op) ++count;
        return count;
    }
};
