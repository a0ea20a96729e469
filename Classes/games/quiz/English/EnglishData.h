#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Value.h"

/// The word-card game's rules without a scene: the stage keys, the question file of pairs, the
/// slot draw, the slot positions and which pairs of a long file a round keeps.
namespace english {

using StageDataDic = std::map<std::string, std::string>;

constexpr int kSetTwoPairs = 6;
constexpr int kPictureTag = 50;
constexpr int kWordTag = 100;

struct StageKeys {
    int playType = 0;
    int questionSet = 0;
    int stageCount = 0;
    int pictureSet = 0;
    std::string fault;  // why the stage cannot be played, or empty
};

/// "GTpIdx", "GQuestIdx", "StageNum", "RId" as leading decimal integers (a missing key reads as
/// 0, logged once); a question set other than 1 or 2 is a fault.
StageKeys readStageKeys(const StageDataDic& stage);

/// The question file of a set: "%s/English/list/1_%d.plist".
std::string questionFile(const std::string& month, int questionSet);

struct Pairs {
    std::vector<std::string> pictures, words, picMusic, wordMusic;
    std::string fault;  // why the file cannot be played, or empty
    std::size_t size() const { return pictures.size(); }
};

/// The four parallel lists of the file's root dict. Faults: a missing or empty list, lists of
/// different lengths, set 1 with other than 3, 4 or 6 pairs (only those have slots), set 2 with
/// fewer than six pairs.
Pairs readPairs(const engine::ValueMap& file, int questionSet);

/// The pairs in play in a round: every pair of set 1, six of set 2.
int pairsInPlay(const Pairs& pairs, int questionSet);

/// A random order of the slots 0..n-1: each value the generator's next number modulo n, drawn
/// again while it is already taken; after `n * 64` draws the missing slots follow in order.
std::vector<int> slotOrder(int n, const std::function<long()>& next);

/// The play-area point of a slot for 3, 4 or 6 pairs in play; (0, 0) for any other count.
engine::Vec2 slotPosition(int pairsInPlay, int slot);

/// Set 2 with more than six pairs: the pairs a round keeps, in file order, once the cards of
/// `pairs - 6` consecutive pairs from `cutStart` (0..5) are taken out.
std::vector<int> keptPairs(int pairs, int cutStart);

/// A card's place in the round's card lists: pictures first, then words.
int cardPosition(int tag, int pairsInPlay);

}  // namespace english
