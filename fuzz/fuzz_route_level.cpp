// Feeds bytes as a route level file to the level reader and both games' checks: a level the
// checks accept must have every cell the game will index on its board.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "games/routes/Carrot/CarrotData.h"
#include "games/routes/DirectionLine/DirectionLineData.h"
#include "games/routes/RouteTiles/RouteLevel.h"

namespace {

// Rows and columns count from 0, so on a board of 5 rows row 4 passes and row 5 fails.
bool inside(const routetiles::Cell& c, const routetiles::LevelRules& r) {
    return c.row >= 0 && c.row < r.rows && c.col >= 0 && c.col < r.cols;
}

// A non-empty answer from checkLevel means the level was refused, and nothing more is asked of it.
// What follows tests the checks themselves, so an abort means they let a bad level through.
void check(const routetiles::RouteLevel& level, const routetiles::LevelRules& rules) {
    if (!routetiles::checkLevel(level, rules).empty()) return;
    // The size is tested first, so front() is not called on an empty list.
    if (level.rabbit.size() != 1 || !inside(level.rabbit.front(), rules)) std::abort();
    for (const routetiles::Cell& c : level.carrots)
        if (!inside(c, rules)) std::abort();
    if (rules.needsHole && (level.hole.size() != 1 || !inside(level.hole.front(), rules))) std::abort();
    if (rules.placesBombs) {
        if (level.poisonNum < 0 || level.poisonNum > static_cast<int>(level.poison.size())) std::abort();
        for (const routetiles::PoisonCell& p : level.poison) {
            if (!inside(p.cell, rules)) std::abort();
            // A bomb's name is a carrot number counted from 1: with 4 carrots, 1 to 4 pass and 0
            // or 5 abort.
            if (rules.bombNamesNumbers && (p.name < 1 || p.name > static_cast<int>(level.carrots.size()))) std::abort();
        }
    }
    if (rules.needsCards && (level.cards.size() < 2 || level.facing.empty())) std::abort();
    if (rules.needsCarrots && level.carrots.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool ok = false;
    engine::ValueMap map = engine::FileUtils::valueMapFromPlistText(text, &ok);
    // The level is parsed even when ok is false, so the reader also has to cope with what
    // unreadable text leaves behind.
    routetiles::RouteLevel level = routetiles::parseLevel(map);
    for (int playType = 1; playType <= 4; ++playType) check(level, carrot::rulesFor(playType));
    check(level, directionline::rules());
    return 0;
}
