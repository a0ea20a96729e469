#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../../TeachingHand.h"
#include "engine/ui/Button.h"

/// An answer-panel game whose teaching hand points at the right answer, on a month's demo content.
template <class Game>
class AnswerPanelHandTest : public TeachingHandTest<Game> {
protected:
    explicit AnswerPanelHandTest(std::string month) : TeachingHandTest<Game>(std::move(month)) {}

    /// Once the teaching hand has pointed at the right answer (its "appear", two "click"s and
    /// its "end"), it leaves that answer's number in sight until it points again.
    void expectTheAnswerInSightAfterThePointing() {
        engine::SkeletonAnimation* hand = this->game->getTeachingHand();
        ASSERT_TRUE(this->runUntil([hand] { return testsupport::isShown(hand); }, 90.0));
        engine::Node* label = nullptr;
        for (engine::ui::Button* button : this->game->getAnswerButtons())
            if (button->getName() == "right") label = button->getChildByName("answerLabel");
        ASSERT_NE(label, nullptr);
        this->advance(2.2);
        const engine::Rect number = testsupport::drawnBox(label);
        EXPECT_FALSE(testsupport::drawnBox(hand).containsPoint(engine::Vec2(number.getMidX(), number.getMidY())))
            << "the hand still covers the number it pointed at";
    }
};

/// The answer-panel hand suite of a game of a month.
#define KIDS_ANSWER_PANEL_HAND_SUITE(Suite, Game, month) \
    class Suite : public AnswerPanelHandTest<Game> {     \
    protected:                                           \
        Suite() : AnswerPanelHandTest<Game>(month) {}    \
    }
