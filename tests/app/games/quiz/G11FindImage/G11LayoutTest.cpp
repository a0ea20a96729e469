#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "../../PictureInk.h"
#include "games/quiz/G11FindImage/G11Layer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(G11LayoutTest, G11Layer, "February");

// Every play type's question once its items have appeared: the items and what is asked in the
// window and clear of one another, the character and the stars in the window.
TEST_P(G11LayoutTest, EveryQuestionIsInSight) {
    struct Case {
        const char* playType;
        const char* questIdx;
    };
    for (const Case& c : {Case{"1", "2"}, Case{"2", "2"}, Case{"3", "2"}, Case{"4", "3"}, Case{"5", "6"}, Case{"6", "2"}}) {
        SCOPED_TRACE(std::string("play type ") + c.playType);
        start(c.questIdx, "3", "0", c.playType);
        advance(5.1);  // the first question starts 5 s in; input opens once its items are all up
        ASSERT_TRUE(runUntil([this] { return !game->isInputLocked(); }, 12.0));
        advance(0.5);  // the copies of the pictures to find fade in just after input opens
        ASSERT_NE(testsupport::findByName(runningScene(), "rightItem"), nullptr);
        EXPECT_EQ(problems({"rightItem", "wrongItem", "answerCard", "questionPanel"}), std::vector<std::string>{});
        EXPECT_EQ(problems({"rightItem", "wrongItem", "bubble"}), std::vector<std::string>{});
        EXPECT_EQ(offScreen({"npc", "starSlot"}), std::vector<std::string>{});
        // What a clock or shape question asks stands wholly on its bubble.
        const engine::Node* panel = testsupport::findByName(runningScene(), "questionPanel");
        const engine::Node* bubble = testsupport::findByName(runningScene(), "bubble");
        if (panel && bubble) {
            const engine::Rect asked = testsupport::drawnBox(panel), on = testsupport::drawnBox(bubble);
            EXPECT_TRUE(on.containsPoint(asked.origin) && on.containsPoint({asked.getMaxX(), asked.getMaxY()}))
                << "the question (" << asked.getMinX() << ", " << asked.getMinY() << ")-(" << asked.getMaxX() << ", "
                << asked.getMaxY() << ") leaves its bubble (" << on.getMinX() << ", " << on.getMinY() << ")-("
                << on.getMaxX() << ", " << on.getMaxY() << ")";
        }
        game->removeFromParent();
    }
}

// The words of a picture question's bubble read clear of the copies of the pictures to find
// that lie on it, with one picture to find and with three.
TEST_P(G11LayoutTest, TheBubblesWordsStandClearOfThePicturesToFind) {
    struct Case {
        const char* playType;
        const char* questIdx;
    };
    for (const Case& c : {Case{"1", "1"}, Case{"1", "2"}, Case{"2", "1"}, Case{"2", "2"}, Case{"3", "1"}, Case{"3", "2"}}) {
        SCOPED_TRACE(std::string("play type ") + c.playType + ", GQuestIdx " + c.questIdx);
        start(c.questIdx, "3", "0", c.playType);
        advance(5.1);
        ASSERT_TRUE(runUntil([this] { return !game->isInputLocked(); }, 12.0));
        advance(0.5);  // the copies fade in just after input opens
        const engine::Node* bubble = testsupport::findByName(runningScene(), "bubble");
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(wordsHidden("the bubble's words", pictureink::inkBox(bubble), {"answerCard"}), std::vector<std::string>{});
        game->removeFromParent();
    }
}

KIDS_ON_EVERY_DEVICE(G11LayoutTest);

}  // namespace
