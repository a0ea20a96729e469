#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Utilities/TextFormat.h"
#include "engine/Value.h"

/// Data of the choice games (queue, eggs, up-or-down, inside-or-outside): the stage keys, the
/// round files and the draws they share, as plain structs read by pure functions.
namespace choice {

/// The stage keys every choice game reads.
struct StageKeys {
    int playType = 0;       // "GTpIdx": 1 tap the asked item, 2 choose the number on a board
    int questionIndex = 0;  // "GQuestIdx"
    int stageCount = 0;     // "StageNum"
    int pictureSet = 0;     // "RId"
    bool teach = false;     // "Teach" other than 0
};

/// The leading decimal integer of a text, as atoi reads it (0 without digits).
int leadingNumber(const std::string& text);

/// True for play types 1 and 2, the two ways every choice game has; false with `why` otherwise.
bool checkPlayType(int playType, std::string& why);

/// Reads the five keys (atoi-like: text that is no number gives 0). False with `why` when a key
/// is missing or the play type is neither 1 nor 2.
bool readStageKeys(const std::map<std::string, std::string>& stage, StageKeys& out, std::string& why);

/// One round file: four lists of integers.
struct RoundData {
    std::vector<int> animal;
    std::vector<int> pos;
    std::vector<int> answer;
    std::vector<int> untouch;
};

/// Copies the four lists of a round file. False with `why` when a key is missing or not a list.
bool readRoundData(const engine::ValueMap& file, RoundData& out, std::string& why);

/// The needs every choice round shares: "animal" holds a count, "pos" two entries, and in play
/// type 2 "answer" three. False with `why` otherwise.
bool checkRoundBasics(const RoundData& data, int playType, std::string& why);

/// How many round files the egg and up-or-down games hold for a play type and a scored round
/// (1..3): 6, 6, 4 in play type 1 and 5, 5, 2 in play type 2; 0 for anything else.
int roundFileCount(int playType, int round);

/// The round file path of the egg and up-or-down games: the teaching file
/// "<month>/<game>list/1_0.plist" when `teaching`, else "<month>/<game>list/<type>_<round>_<n>.plist".
std::string roundFilePath(const std::string& month, const std::string& gameFolder, int playType, int round,
                          int n, bool teaching);

/// The distinct-number draw: `next()` modulo n until `count` distinct values below n are taken
/// (a value already taken is drawn again). Bounded: with n below `count` it yields the n values
/// 0..n-1 in drawn order and stops; n of 0 or less yields nothing.
std::vector<int> distinctDraw(int n, int count, const std::function<long()>& next);

/// The score after one more right round: 60 for the first, 20 more for each further one.
int scoreAfterRight(int rightCountBefore, int score);

/// printf into a string.
using ::format;

}  // namespace choice
