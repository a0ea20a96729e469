#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Value.h"

/// The Ferris wheel game's data and layout without a scene: the round lists, the round file,
/// the picture numbers and the places of baskets, tray and hint.
namespace ferriswheel {

constexpr int kBaskets = 12;
constexpr int kItemLimit = 24;
constexpr int kFormalRounds = 3;

/// Play types 1 to 4 and question banks 1 to 3 are served.
bool servesPlayType(int playType);
bool servesBank(int bank);
/// Play types 1 and 2 show a wheel, 3 and 4 a row of carriages.
inline bool isWheel(int playType) {
    return playType == 1 || playType == 2;
}
/// Play types 2 and 4 show the pattern hint.
inline bool hasHint(int playType) {
    return playType == 2 || playType == 4;
}

/// The list numbers of the formal rounds (round r reads entry r - 1), drawn with `random(n)`
/// giving 0..n-1: three distinct numbers of the bank's range, or for the hint types a first
/// number from 1 to 5 followed by three distinct others.
std::vector<int> drawQuestList(int playType, int bank, const std::function<int(int)>& random);
/// The round file of the teaching round or of the formal round with list number `number`.
std::string roundFile(int playType, int bank, bool teaching, int number);

struct Round {
    int kinds = 0;                    // "CategoryOfShape"[0]: the tray's item count
    std::vector<int> emptyPositions;  // "EmptyPosition"
    std::vector<int> law;             // "law"
};
/// Reads a round file. False with `why` for a tray of fewer than two or more than four kinds, an
/// empty law, a law value outside 0..kinds-1, a law longer than the hint's four pictures (play
/// types 2 and 4), an "EmptyPosition" outside 0..11 or named twice, or no empty basket. The
/// teaching round's tray is its three fixed kinds, and its file must leave baskets 6 to 11 empty
/// with the law 0, 1, 2, the drops its hand shows.
bool readRound(const engine::ValueMap& file, int playType, bool teaching, Round& out, std::string& why);

/// Picture numbers of a round's kinds: the teaching round's fixed three, or `kinds` distinct
/// numbers from 1 to 6 (wheel types) or 1 to 14 (row types).
std::vector<int> drawItemNumbers(int playType, bool teaching, int kinds,
                                 const std::function<int(int)>& random);
/// The item picture number shown for a kind's drawn number (plus 6 for the row types).
int pictureNumber(int playType, int itemNumber);

/// Basket j's place in the wheel node: on a circle of radius 190 from the top clockwise (wheel
/// types) or in a row from x -420 (row types).
engine::Vec2 basketPlace(int playType, int j);
/// The circle offsets of basket j (x/4, y/4), where its verdict sprite stands.
engine::Vec2 verdictPlace(int j);
/// Tray item k's place among `count` items; false when the count has no places.
bool trayPlace(int playType, int count, int k, const engine::Size& game, engine::Vec2& out);
/// The hint picture's offset for a law of `length` entries (0 when none).
float hintOffset(int playType, int length);
/// The hand targets of the teaching steps 0 to 5.
engine::Vec2 teachTarget(int playType, int step);

}  // namespace ferriswheel
