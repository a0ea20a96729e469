#pragma once

#include <functional>
#include <vector>

#include "engine/Geometry.h"

/// The hide-and-find game's tables and rules as pure functions: how many animals hide and how
/// many decoys pop up, where the heads pop up, the draw of the animals and the judgement.
namespace g15 {

/// Animals in the game; the animal of index n carries the display number n + 1.
constexpr int kAnimalCount = 7;

struct HideDecoy {
    int hide = 0;
    int decoy = 0;
};

/// The counts of a scored round: level ("GQuestIdx") 1 or 2, round 1 to 3. False outside them.
bool hideDecoyCounts(int level, int round, HideDecoy& out);

/// The head slots of a level and round in play-area points; empty outside levels 1, 2 and
/// rounds 1 to 3.
std::vector<engine::Vec2> headSlots(int level, int round);

/// `count` distinct animal indices 0..6 drawn with `uniform06` (a value 0..6 a call), skipping
/// the values in `excluded` and those already taken. Stops short when too few values are left.
std::vector<int> drawAnimals(int count, const std::vector<int>& excluded, const std::function<int()>& uniform06);

struct Verdict {
    bool judged = false;  // enough heads are selected
    bool right = false;   // every hiding head is among them
};

/// The judgement after a tap: judged once at least as many heads are selected as animals hid
/// (a decoy left selected by a wrong teaching judgement still counts); right when every hiding
/// head is selected.
Verdict judge(const std::vector<bool>& hideSelected, const std::vector<bool>& decoySelected);

}  // namespace g15
