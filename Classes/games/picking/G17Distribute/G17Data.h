#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Value.h"

/// The sharing game's data and rules as pure functions: the question file of play type 1, the
/// columns and rows the scene uses, the item codes of play type 2, the layout of the items on a
/// board and the judgement.
namespace g17 {

/// One group of items of a round: the picture number (1..6) and how many items show it.
struct Group {
    int kind = 0;
    int count = 0;
};

/// A play type 1 question: the board count and the rounds, round r at index r - 1.
struct Question {
    int boardCount = 0;
    std::vector<std::vector<Group>> rounds;
};

/// Parses a question value "boards_round1_round2..." with rounds "kind:count|kind:count". It
/// needs 2 or 3 boards, at least `stageCount` rounds, one or two groups a round (exactly one
/// for level 1, which judges one group), kinds 1..6 and counts of 0 or more. False with `why`.
bool parseQuestion(const std::string& value, int level, int stageCount, Question& out, std::string& why);

/// The question of the stage's "GQuestIdx" text in the question file; false with `why` when the
/// file lacks it, it is no string or it does not parse.
bool readQuestion(const engine::ValueMap& file, const std::string& key, int level, int stageCount, Question& out,
                  std::string& why);

/// Board column j: w/2 - 340 + 340 j with three boards, w/2 - 301 + 602 j with two.
float boardX(float frameWidth, int boardCount, int j);
/// Pool place k of n: w/2 - 500 + (k + 0.5) 1000 / n.
float poolX(float frameWidth, int k, int n);
/// Pool row of a group: h/2 - 240 with one group, h/2 - 280 + 80 j with two.
float poolY(float frameHeight, int groupCount, int group);
/// Where an item goes back to when dropped away from the boards.
inline float returnY(float frameHeight) { return frameHeight / 2 - 240.f; }

/// The places of n items on a board at `board`, in list order (see the rows by play type).
std::vector<engine::Vec2> boardLayout(int playType, int n, const engine::Vec2& board);

/// Play type 2: the label variants to draw from and the round's item count.
struct Type2Round {
    int variantLow = 1;
    int variantHigh = 8;
    int itemTotal = 6;
};
Type2Round type2Round(const std::string& questionText, int round);

/// Play type 2 item codes: 11, 12, 21, 22, then while short one of the four drawn with
/// `draw(4)` and the whole list shuffled with `draw` (for k from 1, entry k swapped with entry
/// draw(k + 1)).
std::vector<int> type2Codes(int total, const std::function<int(int)>& draw);

/// Play type 2: whether a code is named "itemA" under the label variant (odd: tens digit 1;
/// even: units digit 1).
bool type2IsA(int code, int labelVariant);

/// Play type 1 judgement over per-board counts of group 0 and 1: level 1 compares group 0,
/// level 2 both groups, across the `boardCount` boards.
bool judgeCounts(int level, int boardCount, const std::vector<std::vector<int>>& counts);

/// Play types 2 and 3: every item on board 0 is "itemA" and every item on board 1 is "itemB".
bool judgeNames(const std::vector<std::string>& board0, const std::vector<std::string>& board1);

}  // namespace g17
