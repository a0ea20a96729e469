#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "engine/Scene.h"
#include "engine/Vector.h"
#include "engine/ui/Widget.h"
#include "games/arithmetic/AnswerPanel/AnswerPanelData.h"

namespace engine {
class FiniteTimeAction;
class LabelAtlas;
class SkeletonAnimation;
namespace ui {
class Button;
}
}  // namespace engine
class StarLayer1;
namespace engine {
class Sprite;
}

/// The frame shared by the answer-panel games (ids 21, 28, 31, 32): stage keys, question draw,
/// round counter, teaching round and skip button, answer and figure taps, the deciding answer's
/// star, score and screenshot, and the end of the play. Each game adds its scene, its round
/// script and its judging through the protected hooks. Main thread only.
///
/// A play whose data cannot be played (no question, a bad variant, a play type the game does
/// not know) logs why and ends through the base's data-fault end.
class AnswerPanelLayer : public BaseLayer {
public:
    using TouchPhase = engine::ui::Widget::TouchEventType;

    bool init() override;
    /// Keeps the round clock in Global.
    void update(float dt) override;
    /// Reads the stage keys, builds the screen, starts the music and the first round.
    void loadInfoStartGame(std::map<std::string, std::string>& stage) override;

    /// Begins the next round: counts it, locks the answers, hides the skip button outside the
    /// teaching round, then, when the scene's content has loaded, runs the game's round script
    /// (else the play ends).
    void startNewRound();
    /// Skip button (touch ended; honoured while answers are locked): drops the teaching round.
    void skipTeachBtnClick(engine::Ref* sender, TouchPhase phase);
    /// Drops the teaching round (the skip, or damaged content in it) for the first scored round.
    void skipTeaching();
    /// Answer button (touch ended, answers unlocked): the first tap judges, later ones are ignored.
    void answerBtnCallback(engine::Ref* sender, TouchPhase phase);
    /// A figure's invisible button (touch ended): the figure is the sender's parent.
    void clickBtnCallback(engine::Ref* sender, TouchPhase phase);
    /// The end of the play: the round is decided, the win or fail sound, the score to the month
    /// scene, the leaving statistic. Runs once.
    void finishMiniGame();

    int getScore() const { return score; }
    int getRoundCounter() const { return roundCounter; }
    int getStageNum() const { return stageNum; }
    int getPlayType() const { return playType; }
    int getLastQuestionId() const { return lastQuestionId; }
    bool isTeaching() const { return teaching; }
    bool isInputLocked() const { return inputLocked; }
    bool isFinished() const { return finished; }
    engine::SkeletonAnimation* getTeachingHand() const { return teachingHand; }
    StarLayer1* getStarBar() const { return starBar; }

protected:
    /// `gameFolder` ends in "/" ("G21Arithmetic/"); `bankFile` is the question bank's name in it.
    /// `firstPreviousId` is the question id the first draw compares with: -1, or 0 for a game
    /// whose list of several ids never opens with id 0.
    AnswerPanelLayer(std::string gameFolder, std::string bankFile, int firstPreviousId = -1);

    // --- Game hooks ---------------------------------------------------------------------------
    /// The background picture (relative to the game folder).
    virtual std::string backgroundFile() const = 0;
    /// Builds the game's scene on `logicLayer`.
    virtual void buildScene() = 0;
    /// The parent of the teaching hand (after buildScene).
    virtual engine::Node* teachingHandParent() = 0;
    /// The game's part of a round start (after the frame's common part).
    virtual void beginRound() = 0;
    /// What an accepted answer decided: nothing yet (a step of a longer question), or the
    /// round, counted (a star and 20 points) or not (a skipped slot and the round's screenshot).
    enum class Decision { NotYet, Counted, NotCounted };
    /// The game's judging after the frame's common part of an accepted answer tap; the frame
    /// scores what it decided (outside a teaching round).
    virtual Decision answered(engine::Node* button, bool right) = 0;
    /// A tap on a figure's button.
    virtual void figureTapped(engine::Node* figure) {}
    /// The skip button exists in every stage, or only in a stage with teaching.
    virtual bool skipButtonOnlyWhenTeaching() const { return false; }
    /// The start of the play after the screen is built: the first round at once, or after an
    /// opening of the game's own.
    virtual void openPlay() { startNewRound(); }
    /// The skip button was tapped: the frame has stopped the round script and the teaching
    /// hand; a game with hands of its own stops them here.
    virtual void teachingSkipped() {}

    // --- Helpers for the games -----------------------------------------------------------------
    /// "<month>/<game folder><relative>".
    std::string gamePath(const std::string& relative) const;
    /// Draws the next question id and a variant of it with at least `fieldsNeeded` fields; on a
    /// fault ends the play and returns false. With `playedId` of 0 or more, the id is still
    /// drawn but that question is played (and remembered as the previous one).
    bool drawQuestion(std::size_t fieldsNeeded, std::vector<int>& fields, int playedId = -1);
    /// Draws the next question id only (no variant is read).
    void drawQuestionId();
    /// A picture of the game folder; a missing one is remembered in `missingContent` and an
    /// empty sprite stands in, so the scene still builds and the first round can end the play.
    engine::Sprite* contentPicture(const std::string& relative);
    /// A number label of the strip (relative to the game folder, cells `cellWidth` x
    /// `cellHeight` from '0'), anchored at its centre; null, and the strip remembered in
    /// `missingContent`, when the strip cannot be loaded or holds less than ten cells.
    engine::LabelAtlas* stripLabel(const std::string& text, const std::string& strip, int cellWidth, int cellHeight);
    /// Answer button `index` (0..3) of the picture (relative to the game folder, as normal and
    /// pressed picture): scale 0.5, tag index + 1, named "wrong", handled by answerBtnCallback.
    /// A picture missing or smaller than the least answer is remembered in `missingContent`.
    engine::ui::Button* answerButton(const std::string& picture, int index);
    /// Logs the fault and ends the play through the base's data-fault end.
    void endPlayForFault(const std::string& reason);
    /// The end of a round: the teaching round restarts the count, then the next round or the
    /// end of the play.
    void endOfRound();
    /// Names the buttons "right"/"wrong", shows the values in their "answerLabel", points the
    /// hand at the right one in a teaching round and unlocks the answers when the last label
    /// has appeared.
    void fillPanel(const std::vector<engine::ui::Button*>& buttons, const std::vector<int>& values,
                   int rightIndex);
    /// After a wrong deciding answer: "<prefix>_voice_wrong_1.mp3" of the game's audio at 0.5 s,
    /// "_wrong_2" at 1.5 s and the counting clip of `count` at 2.5 s, as a sequence on the layer.
    void playWrongVoices(const std::string& prefix, int count);
    /// The right answer's label flies from the first button named "right" onto the equation:
    /// to 2 x (`target` position - button position) + `offset` in the button's coordinates (the
    /// buttons are at scale 0.5), where it rests at `restScale`.
    void flyRightAnswer(const std::vector<engine::ui::Button*>& buttons, const engine::Node* target,
                        const engine::Vec2& offset, float restScale);
    /// The answers back to their rest: untinted over 0.1 s, then each "answerLabel" stopped, at
    /// scale 1, emptied, `labelDrop` below the button's centre and, with `hideLabels`, transparent.
    void resetAnswerButtons(const std::vector<engine::ui::Button*>& buttons, float labelDrop, bool hideLabels);
    /// Feedback of an accepted answer: the right or wrong sound; after a wrong one the wrong voices
    /// of `count` and, when there is a `button`, that button grayed.
    void answerFeedback(engine::Node* button, bool right, const std::string& voicePrefix, int count);
    /// A tip picture of the game folder named `name` on `parent`.
    void addTip(engine::Node* parent, const std::string& picture, const std::string& name, const engine::Vec2& at,
                float scale, int z);
    /// A hidden hand at `at` on `parent` (scale 0.5, above the scene); null when it cannot load.
    static engine::SkeletonAnimation* addHand(engine::Node* parent, const engine::Vec2& at);
    /// Stops a hand and hides it; null is ignored.
    static void hideHand(engine::SkeletonAnimation* hand);
    /// `pattern` with one integer put in (printf style).
    static std::string numbered(const char* pattern, int value);

    /// The steps of a round, run one after the other on the layer.
    class Script {
    public:
        explicit Script(AnswerPanelLayer& layer);
        ~Script();
        Script(const Script&) = delete;
        Script& operator=(const Script&) = delete;
        void wait(double seconds);
        void call(std::function<void()> step);
        /// A spoken line of the game's audio folder.
        void voice(const char* file);
        void add(engine::FiniteTimeAction* step);
        void run();

    private:
        AnswerPanelLayer& _layer;
        engine::Vector<engine::FiniteTimeAction*> _steps;
    };

    /// A new scene holding a new layer of the game.
    template <class Game>
    static engine::Scene* sceneOf() {
        engine::Scene* scene = engine::Scene::create();
        Game* layer = Game::create();
        if (!scene || !layer) return nullptr;
        scene->addChild(layer);
        return scene;
    }
    /// The teaching hand's endless pointing cycle.
    void startHandCycle();
    void stopHand();
    /// A spoken line, counting clip, win or fail sound (heard with effects off).
    void playVoice(const std::string& path);
    /// Touch, right and wrong sounds (obey the effect switch).
    void playFeedback(const std::string& path);
    /// Uniform integer in [a, b].
    static int uniform(int a, int b);

    engine::Size visibleSize;
    engine::Size designSize;
    engine::Size logicSize;
    engine::Node* logicLayer = nullptr;
    int playType = 0;
    std::vector<int> questionIds;
    int lastQuestionId = -1;
    int roundCounter = 0;
    int stageNum = 1;
    int score = answerpanel::kStartScore;
    int pictureSet = 0;
    bool teaching = false;
    bool inputLocked = true;
    StarLayer1* starBar = nullptr;
    engine::SkeletonAnimation* teachingHand = nullptr;
    engine::ui::Button* skipButton = nullptr;
    bool finished = false;
    /// The first content file the scene could not load.
    std::string missingContent;
    /// Remembers the first file the scene could not load, and why.
    void noteMissing(const std::string& file, const std::string& why);
    /// The least answer picture a finger taps: 20 x 20 on the screen at the buttons' half scale.
    static constexpr float kLeastAnswerSide = 40.f;

private:
    std::string missingReason;
    /// Ends the play when the scene could not load its content; true when it did.
    bool contentLoaded();
    /// The deciding answer outside a teaching round: a star and 20 points, or a skipped slot
    /// and the round's screenshot.
    void scoreDecidingAnswer(bool right);

    std::string _gameFolder;
    std::string _bankFile;
    int _firstPreviousId;
};
