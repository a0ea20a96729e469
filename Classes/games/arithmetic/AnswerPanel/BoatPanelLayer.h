#pragma once

#include <array>
#include <string>

#include "engine/Sprite.h"
#include "games/arithmetic/AnswerPanel/AnswerPanelLayer.h"
#include "games/arithmetic/AnswerPanel/BoatQuestion.h"

/// The scene the boat games (arithmetic and addition) share: a boat that sails in over rolling
/// waves, a group of figures walking aboard from each shore, four answers on the boat and the
/// boat sailing off at the end of a round. The game's pictures and voices are named by its
/// prefix ("g21_boat_0.png", "audio/g21_voice_story_2.mp3").
class BoatPanelLayer : public AnswerPanelLayer {
public:
    const boatgame::Question& getQuestion() const { return question; }
    const std::array<engine::ui::Button*, 4>& getAnswerButtons() const { return answerButtons; }
    engine::Node* getBoat() const { return boat; }

protected:
    using Figures = std::array<engine::SkeletonAnimation*, 12>;

    static constexpr float kBoatOffstage = 1400.f;
    static constexpr engine::Vec2 kLeftShore{-660.f, 80.f};
    static constexpr engine::Vec2 kRightShore{720.f, -20.f};
    static constexpr float kWalkSeconds = 4.f;

    BoatPanelLayer(std::string gameFolder, std::string prefix, int firstPreviousId = -1);

    std::string backgroundFile() const override { return _prefix + "_bg_0.png"; }
    engine::Node* teachingHandParent() override { return boat; }

    /// How long figure `index` waits before it walks aboard.
    virtual float walkDelay(int index) const = 0;

    /// The boat off stage on the left, the waves rolling under it and the two hidden groups on it.
    void buildBoat();
    /// Twelve figures of the game's picture set in `group`, facing inwards, each with an
    /// invisible tap button; with `hidden` they start hidden. A skeleton that cannot load is
    /// remembered in `missingContent`; with `stopAtMissing` no further figure is tried.
    void buildFigures(Figures& figures, engine::Node* group, bool right, bool hidden, bool stopAtMissing);
    /// Answer `index` on the boat with its "answerLabel"; false when the number strip is missing.
    bool addAnswerButton(int index);
    /// The boat sails from off stage to (`dockX`, middle) with the groups hidden; the round's
    /// figures wait on their shores (the others hide, and with `stopHidden` stop too).
    void sailIn(float dockX, bool stopHidden);
    /// The group of one side walks aboard to its places.
    void walkIn(bool right);
    /// `reaction` once on the first `count` figures, then `idle` (named after it) when given.
    void figuresPlay(const Figures& figures, int count, const char* reaction, const char* idle);
    /// The total's panel: the wrong totals with the right one at a drawn place (drawn once a
    /// round); with `rescaleLabels` the labels first go back to scale 1.
    void sumPanel(bool rescaleLabels);
    /// After the deciding answer: the story's end at 4 s, the boat sails off at 9 s (the
    /// teaching round's closing line with it), the end of the round at 12 s.
    void sailAwayThenEnd();

    engine::Sprite* boat = nullptr;
    engine::Size boatSize;
    engine::Sprite* wave = nullptr;
    engine::Node* leftGroup = nullptr;
    engine::Node* rightGroup = nullptr;
    engine::Sprite* leftCloud = nullptr;
    engine::Sprite* rightCloud = nullptr;
    Figures leftFigures{};
    Figures rightFigures{};
    boatgame::Question question;
    std::array<engine::ui::Button*, 4> answerButtons{};

private:
    std::string _prefix;
};
