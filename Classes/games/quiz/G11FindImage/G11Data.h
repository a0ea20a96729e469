#pragma once

#include <string>
#include <vector>

#include "engine/Geometry.h"

/// One entry of the clock table: an hour and a minute.
struct G11ClockTime {
    float hour = 0.f;
    float minute = 0.f;
};

/// The 28 clock times the clock questions index: 1:00..12:00, 1:30..12:30, then 1:20, 7:50,
/// 9:05 and 11:15.
extern const G11ClockTime G11ClockTimes[28];

/// The counts of a picture-quiz question: items shown, items to find and the answer-card slots.
struct G11Counts {
    int items = 0;
    int answers = 0;
    std::vector<engine::Vec2> answerSlots;
};

/// One drawn question: the slot and id of every item, the ids to find, and per item the clock
/// time index (clocks) or the asked shape kind (shapes).
struct G11Question {
    std::vector<int> slotOrder;
    std::vector<int> itemIds;
    std::vector<int> answerIds;
    std::vector<int> clockTimeIdx;
    int askedShape = -1;
};

namespace g11 {

inline constexpr int kPlayTypes = 6;
/// A stage starts at 40 and each right question adds 20: three questions make the 100 it can reach.
inline constexpr int kStartScore = 40;
inline constexpr int kQuestionScore = 20;
inline constexpr int kMaxQuestions = 3;
/// Tag offset of the items on the play area.
inline constexpr int kItemTagOffset = 1000;
/// Tag of the frames, the clock question picture and the shape panel.
inline constexpr int kDecorTag = 3000;

/// The item slots of a play type (empty outside 1..6).
std::vector<engine::Vec2> itemSlots(int playType);

/// The counts for a play type and "GQuestIdx" (the teaching question of the clocks has its
/// own). False when the pair is not in the table.
bool countsFor(int playType, int questIdx, bool teaching, G11Counts& out);

/// Whether the clock questions of `questIdx` ask for whole hours (1..3) or half hours (4..6).
inline bool asksWholeHours(int questIdx) {
    return questIdx >= 1 && questIdx <= 3;
}

/// Draws a question of the play type with the file's generator and the engine's uniform draw.
/// The counts must come from `countsFor`.
G11Question drawQuestion(int playType, int questIdx, bool teaching, const G11Counts& counts);

/// The hands' turns (clockwise degrees, 0 at three o'clock) for a time.
float hourHandRotation(const G11ClockTime& time);
float minuteHandRotation(const G11ClockTime& time);

/// The digital clock's text: "HH MM".
std::string clockText(const G11ClockTime& time);

/// The picture set of a picture question: (playType - 1) x 3 + questionNum - 1.
inline int pictureSet(int playType, int questionNum) {
    return (playType - 1) * 3 + questionNum - 1;
}

}  // namespace g11
