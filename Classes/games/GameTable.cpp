/*
 * Turns a game id into a running game layer by way of one constant table. The order of the rows is
 * checked at compile time, and find() relies on it for a binary search. createGame() calls find(),
 * then the row's create pointer, then names the new layer; a failure at one of these steps is
 * logged with the id and comes back as null, so a caller has a single result to test. The table
 * never changes, so the functions can be called in whatever order suits the caller.
 */
#include "games/GameTable.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "BaseLayer.h"
#include "engine/Log.h"
#include "games/physics/AirplaneFly/AirplaneFly.h"
#include "games/quiz/Alignment/AlignmentLayer.h"
#include "games/choice/BigChoice/BigChoiceLayer.h"
#include "games/puzzles/Bubbles/BubblesLayer.h"
#include "games/placing/CakeMania/CakeManiaLayer.h"
#include "games/placing/CakeMania2/CakeManiaLayer2.h"
#include "games/routes/Carrot/CarrotLayer.h"
#include "games/petgames/DigDiamond/DigDiamondLayer.h"
#include "games/routes/DirectionLine/DirectionLineLayer.h"
#include "games/quiz/English/EnglishLayer.h"
#include "games/placing/EventOder/EventOderLayer.h"
#include "games/placing/FerrisWheel/FerrisWheelLayer2.h"
#include "games/picking/FlopWay/FlopWay1Layer.h"
#include "games/physics/G03Maze/G03Layer.h"
#include "games/fishpaintspot/G09Painting/G09Layer.h"
#include "games/physics/G10Snake/G10Layer3.h"
#include "games/quiz/G11FindImage/G11Layer.h"
#include "games/physics/G13GravityMaze/G13Layer.h"
#include "games/picking/G15MemoryAnim/G15Layer.h"
#include "games/picking/G17Distribute/G17Layer.h"
#include "games/picking/G20Video/G20Layer.h"
#include "games/arithmetic/G21Arithmetic/G21Layer3.h"
#include "games/picking/G22Magic/G22Layer2.h"
#include "games/petgames/G27Chase/G27Layer.h"
#include "games/arithmetic/G28Resolve/G28Layer1.h"
#include "games/picking/G29GraphDivide/G29Layer.h"
#include "games/arithmetic/G31Addition/G31Layer.h"
#include "games/arithmetic/G32Subtraction/G32Layer.h"
#include "games/quiz/G34Barbecue/G34Layer.h"
#include "games/fishpaintspot/G36GoFishing/G36Layer.h"
#include "games/petgames/G37BalanceWood/G37Layer.h"
#include "games/quiz/G41Compare/G41Layer.h"
#include "games/fishpaintspot/GoFishing/GoFishingLayer.h"
#include "games/choice/InsideAndOutside/InsideAndOutsideLayer.h"
#include "games/fishpaintspot/Magic/MagicLayer.h"
#include "games/choice/MakeEggs/MakeEggsLayer.h"
#include "games/puzzles/NewPuzzle/NewPuzzleLayer.h"
#include "games/puzzles/Puzzle/PuzzleLayer.h"
#include "games/puzzles/StarsEliminate/StarsEliminateLayer.h"
#include "games/puzzles/Trice/TriceLayer2.h"
#include "games/choice/UpAndDown/UpAndDownLayer.h"

namespace {

// Gives the games' create() functions one common type, so that their addresses fit the table. A
// pointer to a function returning T* does not convert to one returning BaseLayer*, but the
// returned layer does, and that happens in this return. T has to be a complete type here for the
// conversion to compile, which is why the game headers are included.
template <class T>
BaseLayer* make() {
    // A null from T::create() passes through as null, and createGame() tests for it.
    return T::create();
}

// One line per game id: its name as a person says it, its class, how it is made and whether it
// takes its stage data before it is added; a game that is not built yet has a null create function.
constexpr GameTableRow kRows[] = {
    {1, "route drawing", "CarrotLayer", &make<CarrotLayer>, true},
    {2, "direction cards", "DirectionLineLayer", &make<DirectionLineLayer>, true},
    {3, "drag maze", "G03Layer", &make<G03Layer>, false},
    {5, "spot the difference", "MagicLayer", &make<MagicLayer>, true},
    {6, "answer box", "TriceLayer2", &make<TriceLayer2>, false},
    {8, "card flip", "FlopWay1Layer", &make<FlopWay1Layer>, true},
    {9, "painting", "G09Layer", &make<G09Layer>, false},
    {10, "snake", "G10Layer3", &make<G10Layer3>, false},
    {11, "picture quiz", "G11Layer", &make<G11Layer>, false},
    {12, "star elimination", "StarsEliminateLayer", &make<StarsEliminateLayer>, false},
    {13, "tilt maze", "G13Layer", &make<G13Layer>, false},
    {15, "hide and find", "G15Layer", &make<G15Layer>, false},
    {16, "Ferris wheel", "FerrisWheelLayer2", &make<FerrisWheelLayer2>, true},
    {17, "sharing", "G17Layer", &make<G17Layer>, false},
    {18, "queue", "BigChoiceLayer", &make<BigChoiceLayer>, false},
    {19, "shape puzzle", "NewPuzzleLayer", &make<NewPuzzleLayer>, false},
    {20, "video lesson", "G20Layer", &make<G20Layer>, false},
    {21, "arithmetic", "G21Layer3", &make<G21Layer3>, false},
    {22, "magic box", "G22Layer2", &make<G22Layer2>, false},
    {23, "story order", "EventOderLayer", &make<EventOderLayer>, false},
    {24, "egg choice", "MakeEggsLayer", &make<MakeEggsLayer>, false},
    {25, "up or down", "UpAndDownLayer", &make<UpAndDownLayer>, false},
    {26, "inside or outside", "InsideAndOutsideLayer", &make<InsideAndOutsideLayer>, false},
    {27, "chase", "G27Layer", &make<G27Layer>, false},
    {28, "number splitting", "G28Layer1", &make<G28Layer1>, false},
    {29, "figure splitting", "G29Layer", &make<G29Layer>, false},
    {30, "dig", "DigDiamondLayer", &make<DigDiamondLayer>, false},
    {31, "addition", "G31Layer", &make<G31Layer>, false},
    {32, "subtraction", "G32Layer", &make<G32Layer>, false},
    {33, "bubble row", "BubblesLayer", &make<BubblesLayer>, false},
    {34, "barbecue", "G34Layer", &make<G34Layer>, false},
    {35, "dodging flight", "AirplaneFly", &make<AirplaneFly>, false},
    {36, "fishing", "GoFishingLayer", &make<GoFishingLayer>, false},
    {37, "balance boat", "G37Layer", &make<G37Layer>, false},
    {38, "word cards", "EnglishLayer", &make<EnglishLayer>, false},
    {39, "story puzzle", "PuzzleLayer", &make<PuzzleLayer>, false},
    {40, "claw", "AlignmentLayer", &make<AlignmentLayer>, false},
    {41, "comparing", "G41Layer", &make<G41Layer>, false},
    {42, "cake", "CakeManiaLayer", &make<CakeManiaLayer>, false},
    {43, "second cake", "CakeManiaLayer2", &make<CakeManiaLayer2>, false},
    {44, "shape fishing", "G36Layer", &make<G36Layer>, false},
};

// Compares each row with the one before it, starting at index 1 so that i - 1 exists. Because the
// test is >=, a repeated id fails as well as a falling one: 3 then 5 passes, while 5 then 5 or 5
// then 3 does not. Gaps between ids are allowed.
constexpr bool sortedById() {
    for (std::size_t i = 1; i < std::size(kRows); ++i)
        if (kRows[i - 1].id >= kRows[i].id) return false;
    return true;
}
// A misplaced row stops the build here instead of making the binary search in find() miss games at
// run time. A new game goes in at the place of its id, not simply at the end.
static_assert(sortedById(), "game table rows must be sorted by id, each id once");

}  // namespace

namespace gametable {

// The rows have static storage, so pointers from begin(), end() and find() stay valid for the
// whole run and are not to be freed.
const GameTableRow* begin() {
    return std::begin(kRows);
}

// One past the last row: fit for comparing, not for reading.
const GameTableRow* end() {
    return std::end(kRows);
}

// The number of rows, not the highest id: the gaps leave 41 rows although the last id is 44, so
// this is no upper limit for ids.
std::size_t size() {
    return std::size(kRows);
}

const GameTableRow* find(int id) {
    // Finds the first row whose id is not below the wanted one, which need not be the row itself:
    // 5 lands on row 5, but so does 4, and 45 lands on end().
    const GameTableRow* row =
        std::lower_bound(begin(), end(), id, [](const GameTableRow& r, int wanted) { return r.id < wanted; });
    // The end test comes first because end() must not be read. The id test then turns a near miss
    // such as 4 landing on row 5 into null.
    return row != end() && row->id == id ? row : nullptr;
}

// Does not act on loadFirst; code that has to feed stage data before adding the layer reads that
// flag from the row. The layer is autoreleased, so it must soon get a parent or be retained.
BaseLayer* createGame(int id) {
    const GameTableRow* row = find(id);
    if (!row) {
        engine::log("game table: no game has id %d", id);
        return nullptr;
    }
    // Keeps a row without a create function from being called through a null pointer. The row
    // still supplies the class name for the log.
    if (!row->create) {
        engine::log("game table: game %d (%s) is not in this build", id, row->className);
        return nullptr;
    }
    BaseLayer* layer = row->create();
    if (!layer) {
        engine::log("game table: game %d (%s) could not be created", id, row->className);
        return nullptr;
    }
    engine::log("game table: starting game %d, the %s (%s)", id, row->name, row->className);
    // Done after the null check, since it uses the layer. Game 10 gets the name "the snake", which
    // is why the table holds names without an article.
    layer->setGameName(std::string("the ") + row->name);
    return layer;
}

}  // namespace gametable
