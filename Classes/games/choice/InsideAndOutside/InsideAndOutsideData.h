#pragma once

#include <string>
#include <vector>

#include "engine/Value.h"

/// One round file of the inside-or-outside game.
struct InsideOutsideRound {
    std::vector<int> inside;   // play type 1: item numbers inside the machine
    std::vector<int> outside;  // play type 1: item numbers outside it
    int insideGreen = 0, insideYellow = 0, outsideGreen = 0, outsideYellow = 0;  // play type 2
    std::vector<int> pos;
    std::vector<int> answer;
    std::vector<int> word;

    int insideCount() const;
    int outsideCount() const;
};

namespace insideoutside {

/// Places inside the machine and outside it.
inline constexpr int kPlaces = 6;

/// Reads a round file for the play type. False with `why` when a key is missing or of another
/// kind, when a side holds more items than its six places, when the round has no item, when
/// "pos" is empty, when play type 1 has no "answer" or play type 2 fewer than three answers or
/// no "word", and when a teaching round has fewer than the two items its hand points at.
bool readRound(const engine::ValueMap& file, int playType, bool teaching, InsideOutsideRound& out, std::string& why);

/// The path of a round file: "<month>/InsideAndOutSide/list/0_<type>.plist" while teaching, else
/// "<month>/InsideAndOutSide/list/<type>_<bank>.plist".
std::string roundPath(const std::string& month, int playType, bool teaching, int bank);

}  // namespace insideoutside
