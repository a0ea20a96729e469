#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Layer.h"

namespace engine {
class SkeletonAnimation;
class Sprite;
}  // namespace engine
namespace engine::ui {
class Button;
class VideoPlayer;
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

    // --- What the round shows: one way to load it, and one end when it is damaged -------------
    /// The short message a child sees when the play ends on damaged content.
    static constexpr const char* kDataFaultMessage = "这一关出了点小问题，我们先回地图吧";
    /// The name of the message's node on the running scene.
    static constexpr const char* kDataFaultMessageName = "dataFaultMessage";

    /// The game's name as a person says it (the game table's), for the log lines of its faults.
    void setGameName(const std::string& name);
    const std::string& getGameName() const;

    /// Why the picture cannot serve at `least` (its width and height that the use needs; 0 for
    /// any): "is missing", "does not read as a picture", "is W x H, smaller than ..."; "" when
    /// it can. Nothing is ended: for a game that has a way round a missing picture.
    static std::string pictureFault(const std::string& file, engine::Size least = engine::Size());
    /// A picture the round needs, as a new sprite; null after `endForDataFault` when the file is
    /// missing, does not read or is smaller than `least` (e.g. a ball whose radius is its width
    /// less 8 needs a width above 16). The caller builds no further when it gets null.
    engine::Sprite* needPicture(const std::string& file, engine::Size least = engine::Size());
    /// Lets go of a picture the round no longer shows: off its parent, its texture dropped, and
    /// the texture cache's copy gone too once nothing else holds it, so that a game of many rounds
    /// keeps the pictures of the round it shows, not of every round so far. Also for a sprite
    /// never added (a round that faulted). Null is nothing.
    static void letGoOfPicture(engine::Sprite* picture);
    /// The same for a frame of a sprite sheet loaded before, by name.
    engine::Sprite* needFrame(const std::string& frame, engine::Size least = engine::Size());
    /// A button of those pictures (`pressed` may be ""), each checked as by `needPicture`.
    engine::ui::Button* needButton(const std::string& normal, const std::string& pressed = "",
                                   engine::Size least = engine::Size());
    /// A skeleton the round needs; null after `endForDataFault` when its file or atlas is
    /// missing or does not read, a page picture of its atlas is missing, or one of `animations`
    /// (those the game plays) is not in it.
    engine::SkeletonAnimation* needSkeleton(const std::string& json, const std::string& atlas, float scale = 1.f,
                                            std::initializer_list<const char*> animations = {});
    /// A movie the round needs: false after `endForDataFault` when the file is missing or its
    /// header does not read.
    bool needMovie(const std::string& file);
    /// A movie that plays: when two seconds into it no picture has decoded (a header that reads
    /// over pictures that do not), `endForDataFault`.
    void watchMoviePictures(engine::ui::VideoPlayer* player, const std::string& file);
    /// A sound the round plays: false and one log line naming the game when the file is missing;
    /// the play goes on without it.
    bool needSound(const std::string& file);

    /// While a teaching round is on: a data fault passes over it by calling `toScored` (the
    /// game's way to its first scored round, as its skip button) on the next frame, once.
    void passOverTeachingOnFault(std::function<void()> toScored);
    /// The teaching round is over: a data fault ends the play again.
    void teachingRoundOver();
    /// The one end of a play on damaged content, wherever it is found (before the first round or
    /// in the middle): one log line naming the game, the file and the reason (`file` may be ""
    /// when the reason names what was read); the round decided
    /// and the stage's record left as it was (no results); the game stopped and hidden; a short
    /// message; at the next frame back to the map (a game opened elsewhere, as from the pet home,
    /// leaves that screen as it was). Later faults are only logged. In a teaching round with a way
    /// on, that round is passed over instead.
    void endForDataFault(const std::string& file, const std::string& reason);
    /// Whether the play is ending on a data fault.
    bool isEndingForDataFault() const { return dataFaultEnding; }

protected:
    /// The statistic of a play ended for a data fault: the leaving record with the score 0. The
    /// pet games keep theirs with their round.
    virtual void recordFaultEnd();
    template <class T>
    T* dataFaultNull(const std::string& file, const std::string& why) {
        endForDataFault(file, why);
        return nullptr;
    }

    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    BaseLayer();

private:
    void showDataFaultMessage();
    /// At the next frame: the month scene's map, or the game out of the screen that opened it.
    void leaveForDataFault();

    std::string gameName;
    std::function<void()> teachingPassOver;
    bool dataFaultEnding = false;
};
