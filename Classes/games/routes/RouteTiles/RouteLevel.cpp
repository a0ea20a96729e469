/*
 * Turns a level's property map into a `RouteLevel`, checks it against a game's rules, and supplies
 * the random draws, step directions and scores a round needs. Parsing does not reject anything:
 * absent or mistyped entries become empty lists, -1 cells or zeros, and `checkLevel` is what turns
 * these into a reason. It must therefore run before the cells are used as grid indices. The random
 * functions take their numbers from the caller, so the same numbers give the same result.
 */
#include "games/routes/RouteTiles/RouteLevel.h"

#include <algorithm>
#include <cstdlib>

namespace routetiles {
namespace {

// The pointer leads into the map and is valid only while the map lives unchanged.
const engine::Value* member(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

int intOf(const engine::ValueMap& map, const char* key, int fallback = 0) {
    const engine::Value* v = member(map, key);
    return v ? v->asInt() : fallback;
}

/// The dictionaries of an array key (other elements are skipped).
std::vector<const engine::ValueMap*> dictsOf(const engine::ValueMap& file, const char* key) {
    // These are pointers into `file`, not copies, so callers must read them while `file` still
    // exists.
    std::vector<const engine::ValueMap*> out;
    const engine::Value* v = member(file, key);
    if (!v || v->getType() != engine::Value::Type::VECTOR) return out;
    for (const engine::Value& item : v->asValueVector())
        if (item.getType() == engine::Value::Type::MAP) out.push_back(&item.asValueMap());
    return out;
}

std::vector<Cell> cellsOf(const engine::ValueMap& file, const char* key) {
    std::vector<Cell> cells;
    // A missing row or column becomes -1, not 0, so that `onBoard` refuses it instead of taking it
    // for the first row or column.
    for (const engine::ValueMap* d : dictsOf(file, key)) cells.push_back({intOf(*d, "row", -1), intOf(*d, "colum", -1)});
    return cells;
}

bool onBoard(const Cell& c, const LevelRules& rules) {
    return c.row >= 0 && c.row < rules.rows && c.col >= 0 && c.col < rules.cols;
}

std::string cellText(const char* key, const Cell& c) {
    return std::string(key) + " has the cell (" + std::to_string(c.row) + ", " + std::to_string(c.col) + ")";
}

}  // namespace

RouteLevel parseLevel(const engine::ValueMap& file) {
    RouteLevel level;
    level.carrots = cellsOf(file, "CarrotLocationArray");
    level.rabbit = cellsOf(file, "RabbitLocationArray");
    level.hole = cellsOf(file, "HoleLocationArray");
    for (const engine::ValueMap* d : dictsOf(file, "PoisonCarrotLocationArray"))
        level.poison.push_back({{intOf(*d, "row", -1), intOf(*d, "colum", -1)}, intOf(*d, "name")});
    std::vector<const engine::ValueMap*> nums = dictsOf(file, "RandomNumArray");
    // The two numbers are found by position: the first dictionary holds `poisonNum`, the second
    // `beginNum`. With fewer than two, `hasRandomNums` keeps its default and `checkLevel` can
    // report it.
    if (nums.size() >= 2) {
        level.hasRandomNums = true;
        level.poisonNum = intOf(*nums[0], "poisonNum");
        level.beginNum = intOf(*nums[1], "beginNum");
    }
    for (const engine::ValueMap* d : dictsOf(file, "DirectionAndNum"))
        level.cards.push_back({intOf(*d, "direction"), intOf(*d, "num")});
    for (const engine::ValueMap* d : dictsOf(file, "Direction")) level.facing.push_back(intOf(*d, "direction"));
    return level;
}

// Returns the first problem found as text, or an empty string when the level meets the rules. Only
// what the rules ask for is tested, so a level may pass for one game and fail for another.
std::string checkLevel(const RouteLevel& level, const LevelRules& rules) {
    if (level.rabbit.size() != 1)
        return "RabbitLocationArray holds " + std::to_string(level.rabbit.size()) + " cells, not one";
    if (rules.needsHole && level.hole.size() != 1)
        return "HoleLocationArray holds " + std::to_string(level.hole.size()) + " cells, not one";
    if (rules.needsCarrots && level.carrots.empty()) return "CarrotLocationArray is empty";
    auto offBoard = [&](const char* key, const std::vector<Cell>& cells) -> std::string {
        for (const Cell& c : cells)
            if (!onBoard(c, rules)) return cellText(key, c) + " off the board";
        return "";
    };
    for (auto [key, cells] : {std::pair<const char*, const std::vector<Cell>*>{"CarrotLocationArray", &level.carrots},
                              {"RabbitLocationArray", &level.rabbit},
                              {"HoleLocationArray", &level.hole}}) {
        // The list is recognised by its address, so hole cells are not tested for a game that
        // needs no hole, even when the file holds some.
        if (!rules.needsHole && cells == &level.hole) continue;
        std::string why = offBoard(key, *cells);
        if (!why.empty()) return why;
    }
    if (rules.needsRandomNums && !level.hasRandomNums) return "RandomNumArray does not hold two entries";
    if (rules.placesBombs) {
        for (const PoisonCell& p : level.poison)
            if (!onBoard(p.cell, rules)) return cellText("PoisonCarrotLocationArray", p.cell) + " off the board";
        // The negative test also keeps a bad count from reaching code that would use it as an
        // amount; a count equal to the number of candidates is allowed.
        if (level.poisonNum < 0 || level.poisonNum > static_cast<int>(level.poison.size()))
            return "poisonNum " + std::to_string(level.poisonNum) + " asks for more bombs than the " +
                   std::to_string(level.poison.size()) + " candidates";
        if (rules.bombNamesNumbers)
            for (const PoisonCell& p : level.poison)
                if (p.name < 1 || p.name > static_cast<int>(level.carrots.size()))
                    return "a bomb's name " + std::to_string(p.name) + " points to no good item";
    }
    if (rules.needsCards) {
        if (level.cards.size() < 2) return "DirectionAndNum holds fewer than two cards";
        // No straight line on the board has more cells than its longer side, so this bounds a
        // card's count; 0 is accepted.
        const int longest = std::max(rules.rows, rules.cols);
        for (const DirectionCard& card : level.cards) {
            if (card.direction < 1 || card.direction > 4)
                return "a card's direction " + std::to_string(card.direction) + " is outside 1..4";
            if (card.num < 0 || card.num > longest)
                return "a card's count " + std::to_string(card.num) + " is outside 0.." + std::to_string(longest);
        }
        if (level.facing.empty()) return "Direction is empty";
    }
    return "";
}

// Adds one value from 0 to n - 1 that is not yet in `taken`, choosing it by its rank among the
// free ones. With `taken` {1, 3}, n 5 and draw 7, the free values are {0, 2, 4}, 7 % 3 is 1, and 2
// is added. One draw is always enough, with no retry on duplicates.
void appendRanked(std::vector<int>& taken, int n, long draw) {
    std::vector<int> free;
    for (int v = 0; v < n; ++v)
        if (std::find(taken.begin(), taken.end(), v) == taken.end()) free.push_back(v);
    // This also avoids a division by zero below; `taken` then stays as it is.
    if (free.empty()) return;
    long rank = draw % static_cast<long>(free.size());
    // The remainder of a negative number is zero or negative in C++: with three free values, draw
    // -1 gives -1, which becomes rank 2.
    if (rank < 0) rank += static_cast<long>(free.size());
    taken.push_back(free[static_cast<std::size_t>(rank)]);
}

std::vector<int> randomOrder(int n, const std::function<long()>& next) {
    std::vector<int> order;
    // Each round leaves one value fewer to choose from, so n rounds give every number from 0 to n
    // - 1 exactly once, using n draws.
    for (int i = 0; i < n; ++i) appendRanked(order, n, next());
    return order;
}

std::vector<int> drawLevelBank(int count, int n, const std::function<long()>& next) {
    std::vector<int> ranks;
    // Stops at n when more levels are asked for than exist, so the result can be shorter than
    // `count`.
    for (int i = 0; i < count && i < n; ++i) appendRanked(ranks, n, next());
    // The draw works from 0 but the result counts from 1, so the shift must wait until all draws
    // are done. For count 2, n 3 and draws 5 and 4, the ranks {2, 0} become {3, 1}.
    for (int& r : ranks) ++r;
    return ranks;
}

// Only direct neighbours give a direction; the same cell, a diagonal or a longer jump gives
// `None`. Rows grow downwards, so (2, 3) to (3, 3) is `Down`.
Step stepBetween(const Cell& from, const Cell& to) {
    if (to.col == from.col && to.row == from.row + 1) return Step::Down;
    if (to.col == from.col && to.row == from.row - 1) return Step::Up;
    if (to.row == from.row && to.col == from.col + 1) return Step::Right;
    if (to.row == from.row && to.col == from.col - 1) return Step::Left;
    return Step::None;
}

int scoreFor(int solvedStages) {
    // The first solved stage is worth 60 and each further one 20: 1, 2 and 3 stages give 60, 80
    // and 100. There is no upper limit here.
    return solvedStages <= 0 ? 0 : 60 + 20 * (solvedStages - 1);
}

int stageInt(const std::map<std::string, std::string>& stage, const char* key) {
    auto it = stage.find(key);
    // A missing key and text that does not start with a number both give 0, so callers cannot tell
    // these from a real 0.
    return it == stage.end() ? 0 : std::atoi(it->second.c_str());
}

}  // namespace routetiles
