#pragma once

class BaseLayer;
class CashInLayerForPet;

/// The month-scene side of a pet game's round. A pet game ends on its reward meter, whose close
/// step removes the game layer; started from a stage of the map, the round then counts like any
/// other: the stage is recorded with the pet games' score and the map comes back with its
/// reward event and lock update. It also keeps the entering and leaving statistics in pairs:
/// one leaving record for every entering one, even when the game goes before its end.
/// Main thread only.
class PetRound {
public:
    /// The score a pet game's round reports: the meter decides the gift, not the score.
    static constexpr int kScore = 100;

    /// Called by the game's start: notes whether `game` was put on the month scene.
    void begin(BaseLayer* game);
    bool fromMap() const { return onMap; }

    /// The entering statistic with the round clock's start, once.
    void recordStart();
    /// The leaving statistic with the score, once, and only after an entering one.
    void recordEnd();
    /// The same with the score 0, for a play ended on damaged content.
    void recordFaultEnd();
    bool started() const { return startRecorded; }
    bool ended() const { return endRecorded; }

    /// Called from the game's exit: a leaving statistic owed is recorded; when the meter closed
    /// a round started from the map, the stage is recorded and the map brought back, unless
    /// the pause panel's restart has started the stage again by then.
    void leave(const CashInLayerForPet* meter);

private:
    void recordEndWith(int score);

    bool onMap = false;
    bool startRecorded = false;
    bool endRecorded = false;
    bool left = false;
};
