#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "engine/Geometry.h"
#include "engine/ui/Widget.h"
#include "games/choice/ChoiceFrame/ChoiceData.h"

namespace engine {
class FiniteTimeAction;
class LabelAtlas;
class Layer;
class Node;
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine
class StarLayer1;

/// The round frame the four choice games share: an optional teaching round, then three scored
/// rounds of one answer each; the touch lock, the score (0, 60, 80, 100), the star bar, the skip
/// button, the end on the month scene's results, pause and exit. A content fault (a missing
/// stage key or round file, a list too short for what the round shows) logs why and ends the
/// game through the base's data-fault end. Main thread only.
class ChoiceGameLayer : public BaseLayer {
public:
    /// Design size of the play area.
    static constexpr float kPlayWidth = 1024.f;
    static constexpr float kPlayHeight = 640.f;
    /// Tags of the blank buttons of items that do not count are raised by this much.
    static constexpr int kUntouchTagOffset = 1688;
    /// Number boards carry their number plus this as their tag.
    static constexpr int kBoardTagOffset = 40;
    /// The least picture of what a finger touches (a blank button, a number board): shown at
    /// half size it is still a finger wide.
    static constexpr float kLeastTouchSide = 40.f;
    /// Shared sounds: a won and a failed game, the end of a teaching round.
    static constexpr const char* kWinSound = "UtilitiesMusic/sound_win.mp3";
    static constexpr const char* kFailSound = "UtilitiesMusic/sound_fail.mp3";
    static constexpr const char* kTeachEndVoice = "UtilitiesMusic/voice_gai_teach.mp3";

    ~ChoiceGameLayer() override;
    bool init() override;
    void update(float dt) override;
    void onExit() override;
    /// Log only: the month scene pauses the whole loop around them.
    void pauseCallBack() override;
    void resumeCallBack() override;
    /// Reads the stage keys, builds the game and starts its first round.
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    // --- State, for the month scene's tests and the games --------------------------------------
    int getPlayType() const { return keys.playType; }
    int getRoundNumber() const { return roundNumber; }
    int getScore() const { return score; }
    int getRightCount() const { return rightCount; }
    bool isTeaching() const { return !teachingDone; }
    bool isTouchEnabled() const { return touchEnabled; }
    bool isFinished() const { return finished; }
    const std::vector<int>& getPictureOrder() const { return pictureOrder; }
    /// The round's tappable items and their blank buttons (null where a picture is missing).
    const std::vector<engine::Sprite*>& getItems() const { return itemSprites; }
    const std::vector<engine::ui::Button*>& getBlankButtons() const { return blankButtons; }
    /// The number boards of play type 2.
    const std::vector<engine::ui::Button*>& getAnswerBoards() const { return answerBoards; }

    /// The distinct draw of the round's picture order, on the game's generator.
    void ranLuobo(int n);
    /// lrand48() of the game's generator modulo n (0 for n below 1).
    int getRandNum(int n);

protected:
    ChoiceGameLayer() = default;

    // --- What each game gives ------------------------------------------------------------------
    /// The game folder with its slash, e.g. "MakeEggs/".
    virtual const char* gameFolder() const = 0;
    /// The background music path.
    virtual std::string musicPath() const = 0;
    /// The background picture path.
    virtual std::string backgroundPath() const = 0;
    /// Advances `roundNumber` and reads the round's data; false with `why` on a content fault.
    virtual bool addPlist(std::string& why) = 0;
    /// The fixed scene, once.
    virtual void addUI() = 0;
    /// One round's scene and script; false with `why` on a content fault.
    virtual bool addNextUI(std::string& why) = 0;
    /// Clears the round's scene from view after an answer.
    virtual void disappearScene() = 0;
    /// Removes the round's nodes and empties its lists (before the next round is built).
    virtual void clearRound() = 0;
    /// The end of the teaching round: remove what only it has (the skip button goes in the frame).
    virtual void endTeaching() {}
    /// A tap on the skip button, before the frame stops the layer's actions and moves on.
    virtual void onSkipTeaching() {}

    // --- Frame services ------------------------------------------------------------------------
    /// "<month>/<game folder><rest>": a path of the game's month content.
    std::string res(const std::string& rest) const;

    /// One step of a script: a wait, then a call.
    struct Step {
        float delay;
        std::function<void()> call;
    };
    /// Runs the steps one after another on the layer (one action, so pausing the loop holds it
    /// and stopping the layer's actions drops what is left).
    void script(std::vector<Step> steps);
    /// A one-step script.
    void after(float delay, std::function<void()> call) { script({{delay, std::move(call)}}); }
    /// The touch lock.
    void setNotTouch() { touchEnabled = false; }
    void setYesTouch() { touchEnabled = true; }

    /// The round a round file is read for: 1 while teaching, else the next.
    void advanceRound() { roundNumber = teachingDone ? roundNumber + 1 : 1; }
    /// The end of a round on screen: each item (when there) and each blank button fades out in 2 s.
    template <class N>
    void fadeOutRound(const std::vector<N*>& items) {
        for (N* item : items) fadeOutNode(item);
        fadeOutBlankButtons();
    }
    void fadeOutBlankButtons();
    /// Removes the round's items (when there; each logged) and forgets them and the blank buttons.
    template <class N>
    void removeRound(std::vector<N*>& items) {
        for (N* item : items) removeNode(item);
        items.clear();
        blankButtons.clear();
    }

    /// The play area (kPlayWidth by kPlayHeight, centred on the screen) on the layer.
    void addPlayArea();
    /// The teaching hand: the skeleton at scale 0.5 named "teachingHand" showing its "appear"
    /// animation, at z 200 of the play area; null when it is missing.
    engine::SkeletonAnimation* addTeachingHand();
    /// Puts `node` (when given) at item `index` of the round moved by `offset`; nothing for an
    /// item the round lacks.
    void placeAtItem(engine::Node* node, int index, const engine::Vec2& offset) const;

    /// The star bar at (512, 320) of the play area, z 100.
    bool addStarBar();
    /// The skip button of the teaching round (with its looping animation), on the game layer.
    bool addSkipButton();
    /// Reads the round's file of the egg and up-or-down tables (the teaching file while teaching,
    /// else a drawn file of the round): `fileNumber` the drawn n, `data` its lists with the basic
    /// needs checked, `roundFile` its path. False with `why` (naming the file) otherwise.
    bool readTableRound(choice::RoundData& data, int& fileNumber, std::string& why);
    /// Play type 2 has a teaching round too (the egg game has none there).
    virtual bool teachesPlayType2() const { return false; }
    /// The end logs the score first (the queue game does not).
    virtual bool logsScoreAtEnd() const { return true; }
    /// The log pattern of each drawn picture number.
    virtual const char* drawLogPattern() const { return "随机()*/ %d"; }

    /// A right scored answer: star, count and score.
    void countRight();
    /// A wrong scored answer: the empty star and the round's screenshot after `shotDelay`
    /// (negative: no screenshot).
    void countWrong(float shotDelay);
    /// Closes an answered round: `disappearScene` after `disappearDelay` then, in rounds 1 and
    /// 2, `stepToNextStage` 2 s later; in round 3 `disappearScene` after `lastDisappearDelay`
    /// and the end 3 s later.
    void closeAnsweredRound(float disappearDelay, float lastDisappearDelay = 3.0f);
    /// Removes the round and starts the next (ending the teaching round first when it runs).
    void stepToNextStage();
    /// The end of the game: the win or fail sound, the month scene's results, the statistics.
    void addCheckPointWinScreen();
    /// A content fault: logs it and ends the play through the base's data-fault end (once); in
    /// the teaching round, the first scored round comes instead.
    void contentFault(const std::string& why);
    /// Items that do not count (the round's 1-based "untouch" numbers): their blank buttons' tags
    /// grow by kUntouchTagOffset (once) and their point pictures show.
    static void flagUntouched(const std::vector<int>& untouch, const std::vector<engine::ui::Button*>& buttons,
                              const std::vector<engine::Sprite*>& points);
    /// The handler of the pictures that only answer to a touch by logging (the egg game's front
    /// and back, the up-or-down arrows, the inside and outside labels): records the sender.
    void frontBackClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    /// The skip button's handler (acts on touch began).
    void skipTeachBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    /// The opening of the item handlers: a touch other than began is logged and gives null;
    /// began logs the touch down and gives the tapped button (null when the sender is none).
    static engine::ui::Button* beganItemTap(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    /// The opening of the number board handlers: records the board as tapped and logs the touch;
    /// gives the board when the touch ended while taps count, else null.
    engine::ui::Button* endedBoardTap(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    /// The number a play type 2 question asks for (logged).
    void askFor(int answer);
    /// The wrong sign on a tapped board: the picture `path` centred on it at opacity `on`,
    /// blinking (nothing when the picture is missing).
    static void blinkSign(engine::Node* board, const std::string& path, uint8_t on);
    /// Logs the moved, ended and cancelled kinds the way every handler does.
    static void logTouchKind(engine::ui::Widget::TouchEventType type);
    /// A skeleton or null, logging the file when it is missing.
    engine::SkeletonAnimation* skeleton(const std::string& json, const std::string& atlas, float scale = 1.f);

    /// The wobble of an item that does not count: to `degrees`, to -`degrees`, back to 0
    /// (0.1 s, 0.2 s, 0.1 s).
    static engine::FiniteTimeAction* wobbleAction(float degrees);
    /// The squash of a tapped item of scale 0.5 (0.7 s).
    static engine::FiniteTimeAction* squashAction();
    /// The blink of a wrong-answer sign: `on` and 0 in turn, 0.4 s apart, from 0 to 0 (1.6 s).
    static engine::FiniteTimeAction* blinkAction(engine::Node* sign, uint8_t on);
    /// Play type 2 item reaction: `reaction` on the item, then `itemTapFree` again 0.4 s after it.
    void reactOnce(engine::Node* item, engine::FiniteTimeAction* reaction);

    /// A picture the round cannot do without (the question board, the machine that holds the
    /// boards) at `at` under `parent` with its opacity, through the base's loader: null after the
    /// data fault (and `sceneFaulted` set) when it is missing or does not read.
    engine::Sprite* needPictureAt(engine::Node* parent, const std::string& path, const engine::Vec2& at,
                                  uint8_t opacity, int z = 0);
    /// A picture at `at` under `parent` (when given) with its opacity; null when it is missing.
    static engine::Sprite* addPicture(engine::Node* parent, const std::string& path, const engine::Vec2& at,
                                      uint8_t opacity, int z = 0);
    /// The round's character: the skeleton at scale 0.5 looping "std", sliding in from
    /// (1224, 0) to `stand` after 0.5 s, at z 1200 of the play area; null when it is missing.
    engine::SkeletonAnimation* addNpc(const std::string& json, const std::string& atlas, const engine::Vec2& stand);
    /// The round's character: the skeleton of the game folder named `skeleton` followed by the
    /// round number, its ".json" and ".atlas.txt" (addNpc).
    engine::SkeletonAnimation* addRoundNpc(const std::string& skeleton, const engine::Vec2& stand);

    using TouchHandler = engine::ui::Widget::ccWidgetTouchCallback;
    /// A tappable item at `at`, z `z` of the play area: the picture `path` at scale 0.5 with
    /// `opacity` and `name` (none when empty), and over it the round's blank button (grayed when
    /// `gray`) with `tag` and `buttonName`, sending its touches to `onTap`. The item goes to the
    /// back of `itemSprites`, the button to the back of `blankButtons`. Both pictures go through
    /// the base's loader (the blank at least kLeastTouchSide square): null after the data fault
    /// (and `sceneFaulted` set), nothing added.
    engine::Sprite* addTappableItem(const std::string& path, const engine::Vec2& at, int z, uint8_t opacity,
                                    const std::string& name, int tag, const std::string& buttonName, bool gray,
                                    TouchHandler onTap);

    /// How a game's number boards look.
    struct BoardLook {
        std::string picture;  // the board
        std::string digits;   // the number strip of its label
        int glyphWidth;
        int glyphHeight;
        char firstGlyph;
        float scale;
        /// The label stands at (width / labelShare + labelShift, height / labelShare) of the board.
        float labelShare;
        float labelShift;
    };
    /// The number board `index` showing `value` at `at` under `parent`: tag value +
    /// kBoardTagOffset, name "answerBoard<index>", touches to `onTap`. It goes to the back of
    /// `answerBoards` and its label (null when missing) to the back of `answerLabels`. The board's
    /// picture goes through the base's loader (at least kLeastTouchSide square): null after the
    /// data fault (and `sceneFaulted` set), nothing kept.
    engine::ui::Button* addAnswerBoard(engine::Node* parent, const BoardLook& look, int index, int value,
                                       const engine::Vec2& at, TouchHandler onTap);
    /// The round's answers on the boards: each board's label and tag take its answer.
    void showBoardAnswers(const std::vector<int>& answer);

    /// Plays a voice or sound (`force`: even with effects switched off).
    static unsigned sound(const std::string& path, bool force);

private:
    /// Stops the teaching round (its hand, sounds and script) before the first scored round.
    void leaveTeaching();
    /// The way past a damaged teaching round, while one is on.
    void passOverDamagedTeaching();
    static void fadeOutNode(engine::Node* node);
    static void removeNode(engine::Node* node);

protected:
    // --- Game state ----------------------------------------------------------------------------
    engine::Size visibleSize;
    engine::Size playSize;
    engine::Layer* playArea = nullptr;
    choice::StageKeys keys;
    bool teachingDone = true;
    bool uiAdded = false;
    int roundNumber = 0;
    int rightCount = 0;
    int score = 0;
    bool touchEnabled = false;
    engine::Node* tappedButton = nullptr;
    int rightItem = 0;
    int expectedAnswer = 0;
    bool itemTapFree = true;
    std::vector<int> pictureOrder;
    std::string roundFile;  // the round file read last
    std::vector<engine::Sprite*> itemSprites;
    std::vector<engine::ui::Button*> blankButtons;
    std::vector<engine::ui::Button*> answerBoards;
    std::vector<engine::LabelAtlas*> answerLabels;
    StarLayer1* starBar = nullptr;
    engine::ui::Button* skipButton = nullptr;
    bool finished = false;
    /// A picture of the scene failed the loader: the data fault is raised (or the teaching round
    /// is being passed over); nothing further of the scene is built.
    bool sceneFaulted = false;
};
