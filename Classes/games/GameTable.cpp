#include "games/GameTable.h"

#include <algorithm>
#include <iterator>

#include "BaseLayer.h"
#include "engine/Log.h"
#include "games/AirplaneFly/AirplaneFly.h"
#include "games/Alignment/AlignmentLayer.h"
#include "games/BigChoice/BigChoiceLayer.h"
#include "games/Bubbles/BubblesLayer.h"
#include "games/CakeMania/CakeManiaLayer.h"
#include "games/CakeMania2/CakeManiaLayer2.h"
#include "games/Carrot/CarrotLayer.h"
#include "games/DigDiamond/DigDiamondLayer.h"
#include "games/DirectionLine/DirectionLineLayer.h"
#include "games/English/EnglishLayer.h"
#include "games/EventOder/EventOderLayer.h"
#include "games/FerrisWheel/FerrisWheelLayer2.h"
#include "games/FlopWay/FlopWay1Layer.h"
#include "games/G03Maze/G03Layer.h"
#include "games/G09Painting/G09Layer.h"
#include "games/G10Snake/G10Layer3.h"
#include "games/G11FindImage/G11Layer.h"
#include "games/G13GravityMaze/G13Layer.h"
#include "games/G15MemoryAnim/G15Layer.h"
#include "games/G17Distribute/G17Layer.h"
#include "games/G20Video/G20Layer.h"
#include "games/G21Arithmetic/G21Layer3.h"
#include "games/G22Magic/G22Layer2.h"
#include "games/G27Chase/G27Layer.h"
#include "games/G28Resolve/G28Layer1.h"
#include "games/G29GraphDivide/G29Layer.h"
#include "games/G31Addition/G31Layer.h"
#include "games/G32Subtraction/G32Layer.h"
#include "games/G34Barbecue/G34Layer.h"
#include "games/G36GoFishing/G36Layer.h"
#include "games/G37BalanceWood/G37Layer.h"
#include "games/G41Compare/G41Layer.h"
#include "games/GoFishing/GoFishingLayer.h"
#include "games/InsideAndOutside/InsideAndOutsideLayer.h"
#include "games/Magic/MagicLayer.h"
#include "games/MakeEggs/MakeEggsLayer.h"
#include "games/NewPuzzle/NewPuzzleLayer.h"
#include "games/Puzzle/PuzzleLayer.h"
#include "games/StarsEliminate/StarsEliminateLayer.h"
#include "games/Trice/TriceLayer2.h"
#include "games/UpAndDown/UpAndDownLayer.h"

namespace {

template <class T>
BaseLayer* make() {
    return T::create();
}

// One line per game id; a game that is not built yet has a null create function.
constexpr GameTableRow kRows[] = {
    {1, "CarrotLayer", &make<CarrotLayer>, true},
    {2, "DirectionLineLayer", &make<DirectionLineLayer>, true},
    {3, "G03Layer", &make<G03Layer>, false},
    {5, "MagicLayer", &make<MagicLayer>, true},
    {6, "TriceLayer2", &make<TriceLayer2>, false},
    {8, "FlopWay1Layer", &make<FlopWay1Layer>, true},
    {9, "G09Layer", &make<G09Layer>, false},
    {10, "G10Layer3", &make<G10Layer3>, false},
    {11, "G11Layer", &make<G11Layer>, false},
    {12, "StarsEliminateLayer", &make<StarsEliminateLayer>, false},
    {13, "G13Layer", &make<G13Layer>, false},
    {15, "G15Layer", &make<G15Layer>, false},
    {16, "FerrisWheelLayer2", &make<FerrisWheelLayer2>, true},
    {17, "G17Layer", &make<G17Layer>, false},
    {18, "BigChoiceLayer", &make<BigChoiceLayer>, false},
    {19, "NewPuzzleLayer", &make<NewPuzzleLayer>, false},
    {20, "G20Layer", &make<G20Layer>, false},
    {21, "G21Layer3", &make<G21Layer3>, false},
    {22, "G22Layer2", &make<G22Layer2>, false},
    {23, "EventOderLayer", &make<EventOderLayer>, false},
    {24, "MakeEggsLayer", &make<MakeEggsLayer>, false},
    {25, "UpAndDownLayer", &make<UpAndDownLayer>, false},
    {26, "InsideAndOutsideLayer", &make<InsideAndOutsideLayer>, false},
    {27, "G27Layer", &make<G27Layer>, false},
    {28, "G28Layer1", &make<G28Layer1>, false},
    {29, "G29Layer", &make<G29Layer>, false},
    {30, "DigDiamondLayer", &make<DigDiamondLayer>, false},
    {31, "G31Layer", &make<G31Layer>, false},
    {32, "G32Layer", &make<G32Layer>, false},
    {33, "BubblesLayer", &make<BubblesLayer>, false},
    {34, "G34Layer", &make<G34Layer>, false},
    {35, "AirplaneFly", &make<AirplaneFly>, false},
    {36, "GoFishingLayer", &make<GoFishingLayer>, false},
    {37, "G37Layer", &make<G37Layer>, false},
    {38, "EnglishLayer", &make<EnglishLayer>, false},
    {39, "PuzzleLayer", &make<PuzzleLayer>, false},
    {40, "AlignmentLayer", &make<AlignmentLayer>, false},
    {41, "G41Layer", &make<G41Layer>, false},
    {42, "CakeManiaLayer", &make<CakeManiaLayer>, false},
    {43, "CakeManiaLayer2", &make<CakeManiaLayer2>, false},
    {44, "G36Layer", &make<G36Layer>, false},
};

constexpr bool sortedById() {
    for (std::size_t i = 1; i < std::size(kRows); ++i)
        if (kRows[i - 1].id >= kRows[i].id) return false;
    return true;
}
static_assert(sortedById(), "game table rows must be sorted by id, each id once");

}  // namespace

namespace gametable {

const GameTableRow* begin() {
    return std::begin(kRows);
}

const GameTableRow* end() {
    return std::end(kRows);
}

std::size_t size() {
    return std::size(kRows);
}

const GameTableRow* find(int id) {
    const GameTableRow* row =
        std::lower_bound(begin(), end(), id, [](const GameTableRow& r, int wanted) { return r.id < wanted; });
    return row != end() && row->id == id ? row : nullptr;
}

BaseLayer* createGame(int id) {
    const GameTableRow* row = find(id);
    if (!row) {
        engine::log("game table: no game has id %d", id);
        return nullptr;
    }
    if (!row->create) {
        engine::log("game table: game %d (%s) is not in this build", id, row->className);
        return nullptr;
    }
    BaseLayer* layer = row->create();
    if (!layer) engine::log("game table: game %d (%s) could not be created", id, row->className);
    return layer;
}

}  // namespace gametable
