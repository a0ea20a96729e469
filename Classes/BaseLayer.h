#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Layer.h"

namespace engine::ui {
class Button;
}  // namespace engine::ui

/// The base of every mini-game layer: the 30 s play-time tick and the operations through which
/// the month scene starts, pauses and resumes a game. Constructing one clears the round
/// screenshots of the writable directory, and the temporary files an interrupted capture left
/// beside them. Main thread only.
class BaseLayer : public engine::Layer {
public:
    /// Timer key of the play-time tick.
    static constexpr const char* kSurplusTimeKey = "updateGameSurplusTime";
    /// Seconds between ticks.
    static constexpr float kSurplusTimeInterval = 30.0f;

    ~BaseLayer() override;
    /// Does nothing and succeeds; games call the engine layer's init themselves.
    bool init() override;

    /// Stops the play-time tick.
    virtual void pauseCallBack();
    /// Schedules the play-time tick again (one tick, whatever was scheduled before).
    virtual void resumeCallBack();
    /// Nothing; nothing calls it.
    virtual void homeCallBack();
    /// Nothing; the month scene calls it while a round is undecided.
    virtual void systemCallBack();
    /// Starts the game's content with the stage's data; the base does nothing.
    virtual void loadInfoStartGame(std::map<std::string, std::string>& stageData);

    /// Starts the tick: a first call 30 s from now, then every 30 s until unscheduled.
    void startGameSurplusTime();
    /// One tick of the budget.
    void updateGameSurplusTime(float dt);

    // --- The round clock in Global ------------------------------------------------------------
    /// The game's start: `gameStartSeconds` now, and the entering statistic.
    static void startRoundClock();
    /// Every frame: `gameCurSeconds` now and `gameTimeCount` since the start.
    static void keepRoundClock();
    /// A game leaving the scene: its music (released) and every effect stop.
    static void stopRoundSounds();

    // --- The game's side of the month scene (nothing happens without one) ---------------------
    /// The round is decided: from now on the month scene's pause and system handlers leave the
    /// game alone.
    void setRoundDecided();
    /// The round is open again (a game going on to its next stage): the month scene's pause and
    /// system handlers reach the game.
    void setRoundOpen();
    /// Ends the round on the month scene's results with a score of 0..100 and the extra data.
    void showRoundResults(int score, std::map<std::string, std::string>& extra);
    /// Shows the month scene's pause button, for a game whose own end can no longer come (its
    /// panel's quit then leaves the game).
    void offerPauseButton();
    /// After `delay` seconds saves the running scene as round n's screenshot.
    void captureRoundScreenShot(int n, float delay);
    /// The end of a round set with its score (0..100): the round decided, below `passScore` the
    /// fail sound and the results with 0, else the win sound and the results with the score; the
    /// round time logged, the score kept as `gameScore` and the end statistic recorded.
    void endRoundSet(int score, int passScore = 60);
    /// The end of a round set whose game plays its own end sound (or none): the round decided,
    /// then as `reportRoundEnd`.
    void settleRound(int shownScore, int keptScore);
    /// The end of a round set that leaves the stage unsettled (the game plays its own end sound):
    /// the round time logged, the results with `shownScore`, `gameScore` = `keptScore` and the
    /// end statistic recorded. Every end reaches the results through here.
    void reportRoundEnd(int shownScore, int keptScore);

    // --- Shared helpers of the games ------------------------------------------------------------
    /// The skip button of a teaching round: the blank skip picture at scale 0.5 with its
    /// looping glow, named "skipButton"; the caller places and adds it. Null without the picture.
    static engine::ui::Button* createSkipButton();
    /// A stage key as a leading decimal integer (0 when it is no number); a missing key reads as
    /// 0 and is logged with the game's name.
    static int stageInt(const std::map<std::string, std::string>& stage, const char* key, const char* game);
    /// Reseeds the 48-bit generator with the time in whole seconds and gives its next number
    /// modulo n (0 for n <= 0): draws within one second repeat.
    static int randomBelow(int n);
    /// The 48-bit generator's next number modulo n (0 for n <= 0), without a new seed: the draws
    /// of a game that seeded once at its start.
    static int nextBelow(int n);
    /// As `randomBelow`, on the C-style generator, the one the engine's float draws share (the
    /// picking and quiz games draw on it).
    static int randomBelowC(int n);
    /// The C-style generator's next number, without a new seed.
    static int nextNumberC();
    /// The games' shuffle: for k from 1 to the last index, swap entry k with entry `draw(k + 1)`;
    /// a draw outside 0..k leaves entry k where it is. With `randomBelow` or `randomBelowC` as
    /// the draw, shuffles made within one second follow one pattern.
    template <class T>
    static void shuffle(std::vector<T>& list, const std::function<int(int)>& draw) {
        for (std::size_t k = 1; k < list.size(); ++k) {
            const int other = draw(static_cast<int>(k) + 1);
            if (other >= 0 && static_cast<std::size_t>(other) <= k) std::swap(list[k], list[static_cast<std::size_t>(other)]);
        }
    }
    /// The shuffle with `randomBelowC`, the picking and quiz games' own.
    static void shuffleC(std::vector<int>& list) { shuffle(list, randomBelowC); }
    /// The score of a round set from the stages (rounds, answers) solved: none 0, one 60, two 80,
    /// three or more 100.
    static int scoreForSolved(int solved);
    /// A voice: plays whatever the effect switch says.
    static void playVoice(const std::string& path);
    /// An interface sound: plays only while effects are switched on.
    static void playSound(const std::string& path);

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    BaseLayer();
};
