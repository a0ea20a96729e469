#pragma once

#include <deque>
#include <string>
#include <vector>

#include "HubFixture.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"

/// The 48-bit draws pinned: each returns the next queued value, then 0 (so a bank of levels
/// draws 1, 2, 3 and an order of bombs is 0, 1, ...); seeding changes nothing.
class PinnedRandom : public engine::RandomSource {
public:
    void seed48(long) override {}
    long next48() override {
        if (queued.empty()) return 0;
        long v = queued.front();
        queued.pop_front();
        return v;
    }
    std::deque<long> queued;
};

/// The route games on a plain scene with pinned draws, and helpers to touch board tiles.
class RouteTest : public HubTest {
protected:
    void setUpRandom() override {
        HubTest::setUpRandom();
        engine::random::setSource(&pinned);
    }
    void SetUp() override {
        HubTest::SetUp();
        runEmptyScene();
    }

    static StageDataDic stageData(const std::string& playType, const std::string& questions,
                                  const std::string& teach = "0") {
        return {{"GTpIdx", playType}, {"GQuestIdx", questions}, {"StageNum", "3"}, {"RId", "1"},
                {"Teach", teach},     {"hadG", "0"},            {"WEnd", "0"}};
    }

    /// A level file in the test's own folder, found before the fixture tree's.
    void writeLevel(const std::string& relative, const engine::ValueMap& level) {
        std::string full = tempDir() + relative;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->createDirectory(full.substr(0, full.rfind('/')));
        ASSERT_TRUE(files->writeValueMapToFile(level, full)) << full;
    }

    int effectCount(const std::string& tail) {
        int count = 0;
        for (const std::string& p : testsupport::soundsPlayed(*recorder))
            if (p.size() >= tail.size() && p.compare(p.size() - tail.size(), tail.size(), tail) == 0) ++count;
        return count;
    }

    PinnedRandom pinned;
    StageDataDic data;
};

/// A cell dictionary of a level file.
inline engine::Value cellValue(int row, int col, int name = 0) {
    engine::ValueMap cell{{"row", engine::Value(row)}, {"colum", engine::Value(col)}};
    if (name) cell["name"] = engine::Value(name);
    return engine::Value(cell);
}
