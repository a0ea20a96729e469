#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Value.h"
#include "games/picking/PickingFrame/PickingFrame.h"

/// The card-flip game's stage keys, card sets and table. Play types 1 and 2 keep the cards face
/// up (pair mode); 3 and 4 turn them face down (flip mode), 3 with the time bar. Play type 4
/// plays the card sets of play type 3.
namespace flopway {

/// "GQuestIdx" (group) picks the card sets; "StageNum" is read and not used: three rounds.
using Stage = picking::StageKeys;

/// Cards of a teaching set: two pairs.
inline constexpr int kTeachingCards = 4;
/// Rounds after the teaching round.
inline constexpr int kRounds = 3;

/// Reads the five keys; false with `why` for a play type outside 1..4 or a group outside 1..3.
bool readStage(const picking::StageData& data, Stage& out, std::string& why);

inline bool flipMode(int playType) { return playType == 3 || playType == 4; }
inline bool hasTimeBar(int playType) { return playType == 3; }
/// The play type whose card-set files a play type reads.
inline int cardSetType(int playType) { return playType == 4 ? 3 : playType; }
/// Seconds of the opening before the first round: 10 in pair mode, 8 in flip mode.
inline float openingSeconds(int playType) { return flipMode(playType) ? 8.f : 10.f; }

/// The highest card-set number the draw may give.
int drawBound(int playType, int questionSet);
/// Three different values 1..n (fewer when n < 3): the next number modulo n, plus 1, drawn
/// again while already in the list.
std::vector<int> distinctDraw(int n, const std::function<int()>& next);
/// "Plist/0_<type>.plist" for the teaching round, else "Plist/<type>_<set>_<value>.plist".
std::string cardSetPath(const Stage& stage, bool teachingRound, int drawValue);

/// The picture names of a card set; false with `why` when "eleArray" is missing, holds
/// anything but strings, or holds a count other than 2, 4, 6, 8, 10 (4 for a teaching set).
bool readCardSet(const engine::ValueMap& file, bool teachingRound, std::vector<std::string>& names,
                 std::string& why);

/// A random permutation of 0..n-1: each entry the next number modulo n, drawn again while
/// already taken.
std::vector<int> cardOrder(int n, const std::function<int()>& next);
/// Where slot k of n cards is dealt (two rows of n/2).
engine::Vec2 dealPosition(int n, int slot);
/// Two tags show a pair when they differ by exactly n/2.
inline bool partners(int tagA, int tagB, int n) { return tagA - tagB == n / 2 || tagB - tagA == n / 2; }
/// The stage score after a round won: 60 for the first, 20 more for each further one.
inline int scoreAfterWin(int rightRounds, int score) { return rightRounds == 1 ? 60 : score + 20; }

}  // namespace flopway
