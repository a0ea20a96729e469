#pragma once

#include <cstddef>

class BaseLayer;

/// The month scene's table of mini-games by game id: the one place that knows every game.
/// Rows are sorted by id. A row whose `create` is null is a known game that this build does not
/// hold yet; an id without a row (4, 7, 14, anything outside 1..44) is no game at all.
struct GameTableRow {
    int id;
    /// The game's name as a person says it ("spot the difference"), for logs and the README.
    const char* name;
    /// The game layer's class name, for logs and tests.
    const char* className;
    /// The class's static `create()`: a new autoreleased game layer, or null on failure.
    BaseLayer* (*create)();
    /// The layer receives its stage data before it is added to the month scene.
    bool loadFirst;
};

namespace gametable {

/// Every row in id order.
const GameTableRow* begin();
const GameTableRow* end();
std::size_t size();

/// The row of the id, or null when the id has none.
const GameTableRow* find(int id);

/// A new game layer for the id, or null (and a log line naming the id) when the id has no row,
/// its game is not built, or its `create()` failed.
BaseLayer* createGame(int id);

}  // namespace gametable
