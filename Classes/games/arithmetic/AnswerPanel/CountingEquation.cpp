/*
 * Drives an equation and a counting hand purely through timed actions on nodes the caller owns,
 * keeping no state between calls. buildEquation places four transparent labels and hands them
 * back; popEquationNumber then brings in one number and, once it has landed, the sign after it.
 * countWithHand is independent of both and spreads its taps over the figures' own action queues.
 */
#include "games/arithmetic/AnswerPanel/CountingEquation.h"

#include "engine/Actions.h"
#include "engine/LabelAtlas.h"
#include "engine/SkeletonAnimation.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Node;
using engine::Sequence;
using engine::Vec2;

namespace countingequation {

bool buildEquation(Node* board, float y, const std::function<engine::LabelAtlas*(const std::string&)>& label,
                   const char* op, const char* equals, std::array<engine::LabelAtlas*, 4>& labels) {
    engine::Size size = board->getContentSize();
    const char* texts[4] = {"", op, "", equals};
    // Even entries are the numbers, which start empty and lie one layer above the signs at the odd
    // entries.
    for (std::size_t i = 0; i < 4; ++i) {
        engine::LabelAtlas* made = label(texts[i]);
        // Labels made before the failure stay on the board and in `labels`.
        if (!made) return false;
        made->setPosition(size.width / 2 - 160.f + 80.f * static_cast<float>(i), size.height / 2 + y);
        made->setScale(0.5f);
        made->setOpacity(0);
        board->addChild(made, i % 2 == 0 ? 1 : 0);
        labels[i] = made;
    }
    return true;
}

void popEquationNumber(engine::LabelAtlas* label, engine::LabelAtlas* sign, const Vec2& from, const Vec2& place,
                       int value, float restScale, std::function<void()> landed) {
    // A pop still running would compete for position, scale and opacity, and would call its own
    // `landed` as well.
    label->stopAllActions();
    label->setPosition(from);
    label->setOpacity(0);
    label->setString(std::to_string(value));
    // The steps add up to 0.4 + 0.1 + 0.5 + 0.1 + 0.2 = 1.3 s before the sign is touched.
    label->runAction(Sequence::create(
        engine::Spawn::create(engine::EaseBackOut::create(engine::ScaleTo::create(0.4f, 1.5f)),
                              engine::FadeIn::create(0.4f)),
        DelayTime::create(0.1f),
        engine::Spawn::create(engine::EaseOut::create(engine::MoveTo::create(0.5f, place), 4.f),
                              engine::ScaleTo::create(0.5f, 0.75f)),
        DelayTime::create(0.1f), engine::EaseBackIn::create(engine::ScaleTo::create(0.2f, restScale)),
        CallFunc::create([sign, landed = std::move(landed)] {
            sign->runAction(engine::FadeIn::create(0.5f));
            // Runs as the sign begins its half-second fade, not after it.
            if (landed) landed();
        })));
}

void countWithHand(engine::SkeletonAnimation* hand, const std::vector<engine::SkeletonAnimation*>& figures,
                   std::function<Vec2(engine::SkeletonAnimation*, int)> tapPoint,
                   std::function<void(engine::SkeletonAnimation*)> onTap) {
    if (!hand) return;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        engine::SkeletonAnimation* figure = figures[i];
        int index = static_cast<int>(i);
        // Each figure carries its own delayed tap, so stopping a figure's actions cancels its tap
        // alone. Figure 2 is tapped at 1.2 s and the hand hides at 1.7 s, just before the next tap
        // at 1.8 s; a stagger below 0.5 s would let one tap's hiding blank the next.
        figure->runAction(Sequence::create(
            DelayTime::create(static_cast<float>(kCountStagger * index)),
            CallFunc::create([hand, figure, index, tapPoint, onTap] {
                hand->setVisible(true);
                hand->setPosition(tapPoint(figure, index) + Vec2(50.f, -50.f));
                hand->setAnimation(0, "click", false);
                if (onTap) onTap(figure);
            }),
            DelayTime::create(0.5f), CallFunc::create([hand] { hand->setVisible(false); })));
    }
}

}  // namespace countingequation
