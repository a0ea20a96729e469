#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "engine/Geometry.h"
#include "engine/Vector.h"
#include "engine/ui/Widget.h"
#include "games/puzzles/BlockRows/BlockRowsData.h"
#include "games/puzzles/BlockRows/RowBlock.h"

namespace engine {
class Layer;
class ProgressTimer;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

/// What the two falling-row games share: rows of four blocks fall onto a table (six at most), a
/// wave every few seconds asks one answer kind, a tap on the block that carries its label clears
/// the row and the rows above slide down, the star bar fills, and the round ends when the table
/// overflows, when it is cleared after the last wave, or 15 idle seconds after the countdown.
/// The games give their pictures, their rhythm and their rules through `Look` and the hooks.
class BlockRowsLayer : public BaseLayer {
public:
    ~BlockRowsLayer() override;

    bool init() override;
    void update(float dt) override;
    void onExit() override;
    /// Only log: the month scene has paused or resumed the whole loop already.
    void pauseCallBack() override;
    void resumeCallBack() override;

    /// The touch listener of every block: acts on touch began only.
    void blockClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType event);
    /// The wave tick, every 1.0 s.
    void updateCustom(float dt);
    /// The end tick, every 1.0 s once the countdown has run out.
    void endUpdate(float dt);
    /// Drops one row, or overflows when six rows stand.
    void addOneLayer();
    /// Clears the row of the last right tap.
    void selectedRemoved();
    /// Touch off on every block.
    void canNotClick();
    /// Settles the round, once.
    void addCheckPointWinScreen();

    // --- For tests and the desktop scripts ---------------------------------------------------
    int getScore() const { return score; }
    int getCountdown() const { return tatalTime; }
    int getAskedKind() const { return curAnswer; }
    int getRowsStanding() const { return haveStage; }
    bool isSettled() const { return settled != 0; }
    bool isLostRound() const { return isLost; }
    bool isTeachingDone() const { return teachDone; }
    bool acceptsTaps() const { return canClick; }
    float getProgress() const { return progress; }
    const engine::Vector<RowBlock*>& getBlocks() const { return allBlocks; }
    /// The blocks of the last wave, in the order they came.
    const engine::Vector<RowBlock*>& getNewBlocks() const { return newBlocks; }
    engine::Node* getTable() const;
    engine::Node* getTeachHand() const;
    /// The block of the row `row` (0 at the bottom) that answers the asked kind, or null.
    RowBlock* rightBlockOfRow(int row) const;

    /// Where and how a game lays its table and its ending.
    struct Look {
        const char* folder = "";        // game folder with its slash
        const char* game = "";          // name for the log
        float fallX0 = 150, fallPitch = 290;  // x of a column when it starts falling
        float restX0 = 150, restPitch = 290;  // x of a column at rest
        float restY0 = 115, rowPitch = 185;   // y of a row at rest
        float unlockExtra = 0.6f;       // after the first block's fall, when a new row takes taps
        bool unlockOnTable = true;      // the unlock runs on the table (else on the layer)
        float labelScale = 1.f;
        bool touchSoundOnTap = false;
        const char* npcIdle = "std1";
        const char* npcWrong = "sad";
        const char* npcLost = "sad";
        const char* overflowSound = "";  // played always at the overflow (empty: none)
        float overflowHold = 4.0f;       // from the crying animation to the settling wait
        bool overflowScreenshot = true;
    };

protected:
    explicit BlockRowsLayer(Look look);

    /// "<month>/<folder><file>".
    std::string gamePath(const std::string& file) const;
    static std::string numbered(const char* pattern, int value);
    /// A skeleton from `json` ("....json") and the atlas of the same name ("....atlas.txt").
    static engine::SkeletonAnimation* skeleton(const std::string& json);
    /// Logs a data fault (of `file`, when one is named) and ends the play through the base's
    /// data-fault end.
    void endForFault(const std::string& fault, const std::string& file = "");
    /// Checks the pictures the round shows before it starts: the board and the table, the four
    /// blocks (a finger's size), every question picture and label of the round file; false, and
    /// the play ended, on the first that is missing, does not read or is too small.
    bool needRoundPictures(const std::string& boardPic, const std::string& tablePic);
    /// The least block picture: 20 points a side at the half scale it is shown at.
    static constexpr float kLeastBlockPixels = 40.f;
    /// The least question picture or label a child can tell apart.
    static constexpr float kLeastSignPixels = 16.f;

    /// A new block of the game's own class (pictures not loaded yet).
    virtual RowBlock* createBlock() const = 0;
    /// The picture of a block of kind `kind` (0..3) and of the grey cover.
    virtual std::string blockPicture(int kind) const = 0;
    virtual std::string coverPicture() const = 0;
    /// The answer kind (1..4) whose label a block of `kind` carries, 0 for none.
    virtual int labelKind(int kind) const = 0;
    /// The label picture of answer kind `answerKind`.
    virtual std::string labelPicture(int answerKind) const = 0;
    /// The kind asked by the wave now beginning (1 to the game's kind count); `answerIdx` names the
    /// entry read.
    virtual int askKind() = 0;
    /// The question picture of the asked kind, as an index into `questionPics`.
    virtual int questionIndex(int asked) const = 0;
    /// The voice of the asked kind (empty: none) and whether it sounds with effects off.
    virtual std::string waveVoice(int asked) const = 0;
    virtual bool waveVoiceAlways() const = 0;
    /// The bar after a right tap: raises `progress` and `score`, lights the stars.
    virtual void addProgress() = 0;
    /// Every row issued and the table empty.
    virtual void tableCleared() = 0;

    /// The background picture at the centre of the screen, then the content layer holding the
    /// 1024 x 640 design area.
    void layGround(const std::string& background);
    /// Reads the round file at `path` with `reader`; false, and the play ended with a log line,
    /// when it is missing or cannot be played.
    bool readRound(const std::string& path, blockrows::RoundFile (*reader)(const engine::ValueMap&));
    /// Runs `board`, then `delay` seconds later starts the waves (`startWaves`).
    void boardThenWaves(std::function<void()> board, float delay, int interval, int start);
    /// The board, the table, the companion and the star bar (pictures given by the game), then
    /// the question pictures; `boardAt` in the content layer, `questionAt` on the board.
    void buildBoard(const std::string& boardPic, const engine::Vec2& boardAt, const std::string& boardLinePic,
                    const std::string& tablePic, const std::string& lineEffectPic, const std::string& npcPic,
                    const engine::Vec2& npcAt, const std::string& barFolder, int barSet,
                    const std::function<engine::Vec2(engine::Sprite*)>& questionAt);
    /// The rhythm: a wave every `interval` s over a countdown of `start` s; the wave tick starts.
    void startWaves(int interval, int start);
    /// Lights star `index` (0..2).
    void lightStar(int index);

    Look look;
    engine::Size visibleSize;
    engine::Layer* contentLayer = nullptr;
    engine::Size logicSize;
    int score = 0;
    int picSetId = 0;
    bool isTeach = true;
    RowBlock* tappedBlock = nullptr;
    engine::Sprite* board = nullptr;
    engine::Sprite* table = nullptr;
    int haveStage = 0;
    std::vector<int> rowKinds;
    engine::Vector<RowBlock*> allBlocks;
    engine::Vector<RowBlock*> newBlocks;
    engine::Vector<engine::Sprite*> greyCovers;
    engine::Vector<engine::Sprite*> questionPics;
    int tatalTime = 30;
    int startTime = 30;
    int curAnswer = 1;
    int appearIdx = 0;
    blockrows::RoundFile round;
    bool isOver = false;
    bool canClick = true;
    int rightTag = 0;
    int answerIdx = 0;
    engine::Node* teachCarrier = nullptr;  // carries the teaching sequence
    engine::SkeletonAnimation* boardLine = nullptr;
    engine::SkeletonAnimation* lineEffect = nullptr;
    engine::SkeletonAnimation* npc = nullptr;
    engine::SkeletonAnimation* teachHand = nullptr;
    int waveInterval = 3;
    engine::Sprite* bar = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    float progress = 0.f;
    int clearedRows = 0;
    engine::Vector<engine::Sprite*> litStars;
    bool teachDone = false;
    int endLastTime = 0;
    int settled = 0;
    bool isLost = false;
    bool faulted = false;

private:
    void beginWave();
    void teachFirstWave();
    void endTeaching();
    void overflow();
    void rightTap(RowBlock* block);
    void wrongTap(RowBlock* block);
    void setBlocksTouch(const engine::Vector<RowBlock*>& blocks, bool on, size_t from = 0);
    engine::Vec2 restPoint(int tag) const;
};
