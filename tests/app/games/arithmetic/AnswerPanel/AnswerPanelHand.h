#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "engine/ui/Button.h"

/// An answer-panel game whose teaching hand points at the right answer, on a month's demo content.
template <class Game>
class AnswerPanelHandTest : public TeachingHandTest<Game> {
public:
    using TeachingHandTest<Game>::runUntil;
    using TeachingHandTest<Game>::advance;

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

/// Once `hand` shows and has begun its tap, its fingertip is on one of `figures` and the hand's
/// palm (the lower part of its picture, below the raised finger) leaves that figure's word in
/// sight: the band across the figure's middle (four fifths of its width, an eighth of its
/// height) where the demo figures carry their word.
template <class Test>
void expectTheCountedWordInSight(Test& test, engine::SkeletonAnimation* hand,
                                 const std::vector<engine::SkeletonAnimation*>& figures) {
    ASSERT_NE(hand, nullptr);
    ASSERT_TRUE(test.runUntil([hand] { return testsupport::isShown(hand); }, 30.0));
    test.advance(0.1);
    engine::SkeletonAnimation* tapped = pointedAt(hand, figures);
    ASSERT_NE(tapped, nullptr) << whereItPoints(hand, figures);
    const engine::Rect figure = testsupport::drawnBox(tapped);
    const engine::Rect word(figure.getMidX() - 0.4f * figure.size.width, figure.getMidY() - figure.size.height / 16,
                            0.8f * figure.size.width, figure.size.height / 8);
    engine::Rect cover = testsupport::drawnBox(hand);
    cover.size.height *= 0.55f;
    EXPECT_FALSE(cover.intersectsRect(word)) << "the palm (" << cover.getMinX() << ", " << cover.getMinY() << ")-("
                                             << cover.getMaxX() << ", " << cover.getMaxY()
                                             << ") covers the figure's word at y " << word.getMinY() << " .. "
                                             << word.getMaxY();
}

/// The answer-panel hand suite of a game of a month.
#define KIDS_ANSWER_PANEL_HAND_SUITE(Suite, Game, month) \
    class Suite : public AnswerPanelHandTest<Game> {     \
    protected:                                           \
        Suite() : AnswerPanelHandTest<Game>(month) {}    \
    }
