#pragma once

#include <map>
#include <string>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Vector.h"

namespace engine {
class SkeletonAnimation;

}  // namespace engine

/// The string map a stage's game is started with: "hadG", "GQuestIdx", "StageNum", "GTpIdx",
/// "RId", "Teach", "WEnd".
using StageDataDic = std::map<std::string, std::string>;

/// One stage on the stage map and the in-memory record of it while the month scene lives: the
/// stage's record entry as typed fields, its lock links, its `StageDataDic` and its drawing
/// (stage picture by kind, icon, three stars, title, lock animation). Main thread only.
class StageUINode : public engine::Node {
public:
    ENGINE_CREATE_FUNC(StageUINode)

    /// Locked, no lock links, no kind or icon yet; the touch box from the logic size.
    bool init() override;

    /// Builds the pictures for the kind (1 normal, 2 hard, 3 boss) and icon. Called once. A kind
    /// outside 1..3 is drawn as a normal stage (and logged).
    void setInfo(int kind, int icon);
    /// Shows filled star 1 at a score of 60, 2 at 80, 3 at 100.
    void updateSelfUI();
    /// Plays the unlock of a newly unlocked node (pictures change 2 s later) or shows the lock.
    void updateLockLabel();
    /// Stores the flag; true when it changed.
    bool setSelfIsUnlock(bool unlocked);
    /// Stores the first-pass flag and rewrites "hadG" in the stage map when it holds one.
    void setFirstStartGame(int value);
    engine::Size getBoxSize() const { return m_boxSize; }
    StageDataDic& getStageDataDic() { return m_stageDataDic; }

    int mapIndex = 0;

    void setGameName(const std::string& v) { m_gameName = v; }
    const std::string& getGameName() const { return m_gameName; }
    void setGameNameCh(const std::string& v) { m_gameNameCh = v; }
    const std::string& getGameNameCh() const { return m_gameNameCh; }
    void setQuestionIndex(const std::string& v) { m_questionIndex = v; }
    const std::string& getQuestionIndex() const { return m_questionIndex; }
    void setGamePlayTypeIndex(int v) { m_gamePlayTypeIndex = v; }
    int getGamePlayTypeIndex() const { return m_gamePlayTypeIndex; }
    void setScoreValue(int v) { m_scoreValue = v; }
    int getScoreValue() const { return m_scoreValue; }
    void setGameId(int v) { m_gameId = v; }
    int getGameId() const { return m_gameId; }
    void setStageNum(int v) { m_stageNum = v; }
    int getStageNum() const { return m_stageNum; }
    void setWeekStr(const std::string& v) { m_weekStr = v; }
    const std::string& getWeekStr() const { return m_weekStr; }
    void setStageID(int v) { m_stageID = v; }
    int getStageID() const { return m_stageID; }
    void setMaxStarLock(int v) { m_maxStarLock = v; }
    int getMaxStarLock() const { return m_maxStarLock; }
    void setStarLock(int v) { m_starLock = v; }
    int getStarLock() const { return m_starLock; }
    void setSelfWeek(int v) { m_selfWeek = v; }
    int getSelfWeek() const { return m_selfWeek; }
    bool getSelfIsUnlock() const { return m_selfIsUnlock; }
    void setStarCount(int v) { m_starCount = v; }
    int getStarCount() const { return m_starCount; }
    int getFirstStartGame() const { return m_firstStartGame; }
    void setStageNo(int v) { m_stageNo = v; }
    int getStageNo() const { return m_stageNo; }
    void setStageUUID(int v) { m_stageUUID = v; }
    int getStageUUID() const { return m_stageUUID; }
    void setWeekEnd(int v) { m_weekEnd = v; }
    int getWeekEnd() const { return m_weekEnd; }
    void setResourceNum(int v) { m_resourceNum = v; }
    int getResourceNum() const { return m_resourceNum; }
    void setPosValue(const engine::Vec2& v) { m_posValue = v; }
    const engine::Vec2& getPosValue() const { return m_posValue; }

    int getStageKind() const { return m_stageKind; }
    int getIconIndex() const { return m_iconIndex; }
    engine::Sprite* getStageSprite() const { return m_stageSprite; }
    engine::Sprite* getIconSprite() const { return m_iconSprite; }
    engine::SkeletonAnimation* getLockAnim() const { return m_lockAnim; }
    const engine::Vector<engine::Sprite*>& getFilledStars() const { return m_filledStars; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    StageUINode() = default;

private:
    /// Shows the stage picture and icon of the lock state.
    void showPictures(bool unlocked);

    std::string m_questionIndex;
    std::string m_gameName;
    std::string m_gameNameCh;
    int m_gamePlayTypeIndex = 0;
    int m_scoreValue = 0;
    int m_gameId = 0;
    int m_stageNum = 0;
    int m_starCount = 0;
    int m_firstStartGame = 0;
    int m_resourceNum = 0;
    engine::Vec2 m_posValue;
    int m_maxStarLock = -1;
    int m_starLock = -1;
    int m_selfWeek = 0;
    bool m_selfIsUnlock = false;
    std::string m_weekStr;
    int m_stageID = 0;
    int m_stageNo = 0;
    int m_stageUUID = 0;
    int m_weekEnd = 0;
    StageDataDic m_stageDataDic;
    engine::Vector<engine::Sprite*> m_filledStars;
    engine::Size m_boxSize;
    engine::SkeletonAnimation* m_lockAnim = nullptr;
    int m_stageKind = -1;
    engine::Sprite* m_stageSprite = nullptr;
    int m_iconIndex = -1;
    engine::Sprite* m_iconSprite = nullptr;
};

/// The nodes of one week page, in the order of the week's "GInf" list.
struct WeekStageInfo {
    engine::Vector<StageUINode*> nodes;
};
