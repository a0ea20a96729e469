#pragma once

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "SharedPiecesFixture.h"
#include "games/DamagedGameTest.h"
#include "Utilities/Global.h"
#include "games/choice/ChoiceFrame/ChoiceGameLayer.h"
#include "engine/FileUtils.h"
#include "engine/LabelAtlas.h"
#include "engine/Texture2D.h"
#include "engine/ui/Button.h"
#include "support/Harness.h"

/// A running empty scene with the month content of September on the search paths, for the
/// choice games; round files written by a test override the fixtures'.
class ChoiceGameTest : public DamagedGameTest<SharedPiecesTest> {
protected:
    std::vector<std::string> contentTrees() const override { return {kFixtureTree}; }
    void SetUp() override {
        DamagedGameTest::SetUp();
        Global::getInstance()->getCurMonthStr() = "September";
    }

    static std::map<std::string, std::string> stageData(int playType, bool teach) {
        return {{"GTpIdx", std::to_string(playType)}, {"GQuestIdx", "1"}, {"StageNum", "3"}, {"RId", "1"},
                {"Teach", teach ? "1" : "0"}};
    }

    /// Writes "September/<folder>list/<name>.plist" into the test's folder, which the search
    /// paths read before the fixture tree.
    void writeRound(const std::string& folder, const std::string& name, const std::string& body) {
        const std::string dir = tempDir() + "September/" + folder + "list/";
        engine::FileUtils::getInstance()->createDirectory(dir);
        std::ofstream(dir + name + ".plist") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                             << body << "</dict></plist>\n";
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    /// Every scored file of a round of the egg and up-or-down tables.
    void writeRoundFiles(const std::string& folder, int playType, int round, const std::string& body) {
        for (int n = 0; n < 6; ++n)
            writeRound(folder, std::to_string(playType) + "_" + std::to_string(round) + "_" + std::to_string(n), body);
    }
    static std::string list(const char* key, std::initializer_list<int> values) {
        std::string out = std::string("<key>") + key + "</key><array>";
        for (int v : values) out += "<integer>" + std::to_string(v) + "</integer>";
        return out + "</array>";
    }
    static std::string roundBody(int count, int k, std::initializer_list<int> answer, std::initializer_list<int> untouch) {
        return list("animal", {count}) + list("pos", {0, k}) + list("answer", answer) + list("untouch", untouch);
    }

    /// The number board that shows `value`, or null.
    static engine::ui::Button* boardShowing(const std::vector<engine::ui::Button*>& boards, int value) {
        for (engine::ui::Button* board : boards)
            if (board->getTag() - ChoiceGameLayer::kBoardTagOffset == value) return board;
        return nullptr;
    }

    bool played(const std::string& path) const {
        for (const std::string& effect : testsupport::soundsPlayed(*recorder))
            if (effect.find(path) != std::string::npos) return true;
        return false;
    }
    bool screenshotSaved(int n) const {
        return std::ifstream(tempDir() + "ScreenShot" + std::to_string(n) + ".png").good();
    }

    /// Reads back the glyphs the number label of each shown board draws: the strip is a whole
    /// row of cells, and the cell of every character holds one glyph (ink in a single run of
    /// columns) on a transparent ground, different from the cell of any other character.
    static void expectBoardGlyphs(const std::vector<engine::ui::Button*>& boards) {
        ASSERT_FALSE(boards.empty());
        for (engine::ui::Button* board : boards) {
            engine::LabelAtlas* label = nullptr;
            for (engine::Node* child : board->getChildren())
                if (auto* atlas = dynamic_cast<engine::LabelAtlas*>(child)) label = atlas;
            ASSERT_NE(label, nullptr) << board->getName();
            const engine::Texture2D* strip = label->getTexture();
            SCOPED_TRACE(strip->getPath() + " showing \"" + label->getString() + "\"");
            EXPECT_EQ(strip->getPixelsWide() % label->getItemWidth(), 0);
            EXPECT_EQ(strip->getPixelsHigh(), label->getItemHeight());
            std::map<char, std::vector<uint8_t>> cells;
            for (char c : label->getString()) {
                engine::Rect rect;
                ASSERT_TRUE(label->cellRectFor(static_cast<char32_t>(c), rect)) << c;
                const int x0 = static_cast<int>(rect.origin.x), y0 = static_cast<int>(rect.origin.y);
                const int w = static_cast<int>(rect.size.width), h = static_cast<int>(rect.size.height);
                std::vector<uint8_t> alpha;
                int runs = 0;
                bool inRun = false;
                for (int x = x0; x < x0 + w; ++x) {
                    bool inked = false;
                    for (int y = y0; y < y0 + h; ++y) {
                        const uint8_t a = strip->getPixel(x, y).a;
                        alpha.push_back(a);
                        inked = inked || a > 128;
                    }
                    if (inked && !inRun) ++runs;
                    inRun = inked;
                }
                EXPECT_EQ(runs, 1) << "one glyph in the cell of '" << c << "'";
                for (int corner : {0, h - 1, (w - 1) * h, w * h - 1})
                    EXPECT_EQ(alpha[static_cast<std::size_t>(corner)], 0) << "a clear ground around '" << c << "'";
                for (const auto& [other, pixels] : cells)
                    if (other != c) { EXPECT_NE(pixels, alpha) << "'" << c << "' and '" << other << "' look alike"; }
                cells[c] = alpha;
            }
        }
    }
};
