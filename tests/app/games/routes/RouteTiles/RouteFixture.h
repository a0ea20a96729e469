#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HubFixture.h"
#include "ScreenDamage.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/TextureCache.h"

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

    /// The fixture content with `file` removed or shrunk to 1 x 1, for the next game built.
    void damageContent(Damage damage, const std::string& file) {
        if (!content) content = std::make_unique<ContentDamage>(tempDir(), std::vector<std::string>{kFixtureTree});
        content->apply(damage, {file});
        engine::TextureCache::getInstance()->removeAllTextures();
    }

    struct DamageCase {
        Damage damage;
        const char* file;
    };
    /// Each file damaged in turn: the game that `start` builds ends through the data-fault end
    /// within `seconds`, naming the file, with no results.
    template <class Game>
    void expectDamageEndsThePlay(const std::vector<DamageCase>& cases, const std::function<Game*()>& start,
                                 double seconds) {
        for (const DamageCase& c : cases) {
            SCOPED_TRACE(std::string(damageName(c.damage)) + " " + c.file);
            damageContent(c.damage, c.file);
            clearLog();
            Game* game = start();
            ASSERT_NE(game, nullptr);
            ASSERT_TRUE(runUntil([game] { return game->isEndingForDataFault(); }, seconds));
            EXPECT_TRUE(logContains(std::string("\"") + c.file + "\""));
            EXPECT_TRUE(logContains("the play ends, the stage's record stays as it was"));
            EXPECT_FALSE(game->isFinished());
            EXPECT_EQ(effectCount("sound_fail.mp3"), 0);
            game->removeFromParent();
        }
    }

    PinnedRandom pinned;
    StageDataDic data;
    std::unique_ptr<ContentDamage> content;
};

/// A cell dictionary of a level file.
inline engine::Value cellValue(int row, int col, int name = 0) {
    engine::ValueMap cell{{"row", engine::Value(row)}, {"colum", engine::Value(col)}};
    if (name) cell["name"] = engine::Value(name);
    return engine::Value(cell);
}
