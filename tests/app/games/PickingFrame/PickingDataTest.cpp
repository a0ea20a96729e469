/*
 * Checks how a picking game's stage map, joined strings and random order are turned into usable
 * data. A table of stage maps is run through the key reader, while the splitter and the shuffle
 * get literal inputs, with the shuffle's random source replaced by a lambda so that its result is
 * exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/PickingFrame/PickingData.h"

namespace {

TEST(PickingData, StageKeysReadAsLeadingIntegersAndMissingOnesAsZero) {
    const struct {
        const char* name;
        std::map<std::string, std::string> stage;
        int playType, quest, stages, set;
        bool teach;
        // Compared as a whole vector, so the order of the absent keys counts as well as their
        // names.
        std::vector<std::string> missing;
    } cases[] = {
        {"all there", {{"GTpIdx", "2"}, {"GQuestIdx", "1"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "1"}}, 2, 1, 3, 1,
         true, {}},
        {"leading digits", {{"GTpIdx", "3x"}, {"GQuestIdx", "12_4"}, {"StageNum", " 2"}, {"RId", "x"}, {"Teach", "0"}}, 3,
         12, 2, 0, false, {}},
        {"missing", {{"GQuestIdx", "2"}}, 0, 2, 0, 0, false, {"GTpIdx", "StageNum", "RId", "Teach"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const picking::StageKeys keys = picking::readStageKeys(c.stage);
        EXPECT_EQ(keys.playType, c.playType);
        EXPECT_EQ(keys.questionIndex, c.quest);
        EXPECT_EQ(keys.stageCount, c.stages);
        EXPECT_EQ(keys.pictureSet, c.set);
        EXPECT_EQ(keys.teach, c.teach);
        EXPECT_EQ(keys.missing, c.missing);
    }
    EXPECT_EQ(picking::readStageKeys({{"GQuestIdx", "12_4"}}).questionText, "12_4") << "the text is kept as well";
}

TEST(PickingData, SplitKeepsEmptyPieces) {
    using V = std::vector<std::string>;
    EXPECT_EQ(picking::split("a", '_'), V{"a"});
    EXPECT_EQ(picking::split("a__b", '_'), (V{"a", "", "b"}));
    EXPECT_EQ(picking::split("_", '_'), (V{"", ""}));
    // Empty text still gives one empty piece, not an empty list.
    EXPECT_EQ(picking::split("", '_'), V{""});
}

TEST(PickingData, ShuffleSwapsEachEntryWithOneDrawnBelowIt) {
    std::vector<int> list = {1, 2, 3, 4};
    std::vector<int> asked;
    // Always the first entry: each step swaps entry k with entry 0.
    picking::shuffle(list, [&](int n) {
        asked.push_back(n);
        return 0;
    });
    EXPECT_EQ(asked, (std::vector<int>{2, 3, 4}));
    // Traced from 1 2 3 4: swapping entry 1 with entry 0 gives 2 1 3 4, entry 2 gives 3 1 2 4,
    // entry 3 gives 4 1 2 3.
    EXPECT_EQ(list, (std::vector<int>{4, 1, 2, 3}));
    // A draw out of range stays inside the list.
    picking::shuffle(list, [](int n) { return n + 5; });
    EXPECT_EQ(list.size(), 4u);
}

}  // namespace
