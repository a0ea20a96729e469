#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Log.h"
#include "engine/ui/Widget.h"  // also brings engine::Node

namespace engine {
class Event;
class EventListenerTouchAllAtOnce;
class FiniteTimeAction;
class Layer;
class Scale9Sprite;
class SkeletonAnimation;
class Sprite;
class Touch;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine
class StarLayer1;

/// The drawing steps and screen pieces the route games (game 1, its tutorial overlays and game 2)
/// share: the touch listener, the hit test, the route's tail lock and take-back, the pieces and
/// items the walk frees, and the frame of the screen. Main thread only.
namespace routetiles {

// --- Touch ----------------------------------------------------------------------------------------

using TouchHandler = std::function<void(const std::vector<engine::Touch*>&, engine::Event*)>;

/// The four handlers of a board's all-at-once touch listener.
struct TouchHandlers {
    TouchHandler began;
    TouchHandler moved;
    TouchHandler ended;
    TouchHandler cancelled;
};

/// The handlers that pass each phase to the layer's `skyTouchesBegan`, `skyTouchesMoved`,
/// `skyTouchesEnded` and `skyTouchesCancelled`.
template <class Layer>
TouchHandlers skyHandlers(Layer* layer) {
    return {[layer](const std::vector<engine::Touch*>& t, engine::Event* e) { layer->skyTouchesBegan(t, e); },
            [layer](const std::vector<engine::Touch*>& t, engine::Event* e) { layer->skyTouchesMoved(t, e); },
            [layer](const std::vector<engine::Touch*>& t, engine::Event* e) { layer->skyTouchesEnded(t, e); },
            [layer](const std::vector<engine::Touch*>& t, engine::Event* e) { layer->skyTouchesCancelled(t, e); }};
}

/// Adds `owner`'s touch listener with the handlers (on) or removes it (off). `listener` and
/// `active` hold its state; a call that asks for the state already held does nothing.
void switchTouches(engine::Node* owner, bool on, const TouchHandlers& handlers,
                   engine::EventListenerTouchAllAtOnce*& listener, bool& active);

/// Whether `p` lies on the tile centred at `centre` with half size `half`, edges included.
bool onTile(const engine::Vec2& centre, const engine::Size& half, const engine::Vec2& p);

/// The first tile of the grid, row by row, that `p` (board coordinates) lies on, or null.
template <class Tile, std::size_t Cols, std::size_t Rows>
Tile* tileAtPoint(const std::array<std::array<Tile*, Cols>, Rows>& tiles, const engine::Size& half,
                  const engine::Vec2& p) {
    for (const auto& row : tiles)
        for (Tile* tile : row)
            if (tile && onTile(tile->getPosition(), half, p)) return tile;
    return nullptr;
}

/// Lays every tile of the grid on the board (z 0) at `centre(row, col, tile)`, tagged with its
/// index and named "tile<index>", in row order: each tile is placed by its own picture's size.
template <class Tile, std::size_t Cols, std::size_t Rows, class Board, class Centre>
void layTiles(const std::array<std::array<Tile*, Cols>, Rows>& tiles, Board* board, Centre&& centre) {
    for (std::size_t row = 0; row < Rows; ++row)
        for (std::size_t col = 0; col < Cols; ++col)
            if (Tile* tile = tiles[row][col]) {
                int index = static_cast<int>(row * Cols + col);
                tile->setPosition(centre(static_cast<int>(row), static_cast<int>(col), *tile));
                tile->setTag(index);
                tile->setName("tile" + std::to_string(index));
                board->addChild(tile, 0);
            }
}

// --- The drawn route ------------------------------------------------------------------------------

/// The drawn route that the shared steps work on: its tiles (the walker's next one first), the
/// road pieces laid along it and the items on it.
template <class Tile>
struct RouteState {
    std::vector<Tile*>& skipVec;
    std::vector<engine::Scale9Sprite*>& lineVector;
    std::vector<engine::Sprite*>& skipCarrot;
};

/// The cell the route ends on, on a board of `cols` columns.
struct RouteEnd {
    int& curRow;
    int& curCol;
    int cols;
};

/// Only the route's last two tiles may be stepped back onto: every earlier one is closed
/// (`isCanBack` false) and listed in `closed`. Nothing for a route shorter than two tiles.
template <class Tile>
void closeRouteTail(const std::vector<Tile*>& route, std::vector<Tile*>& closed) {
    if (route.size() < 2) return;
    for (Tile* tile : route) tile->isCanBack = true;
    closed.assign(route.begin(), route.end() - 2);
    for (Tile* tile : closed) tile->isCanBack = false;
    engine::log("skipVec %zd skipVec2 %zd", route.size(), closed.size());
}

/// Frees the first piece of the road (the one the walker has passed); nothing when none is left.
void removeFirstPiece(std::vector<engine::Scale9Sprite*>& pieces);
/// Frees the last piece of the road (a step taken back); nothing when none is left.
void removeLastPiece(std::vector<engine::Scale9Sprite*>& pieces);

/// Takes the route back to `touched`: all of it when `toStart`, otherwise until `touched` is its
/// last tile. The route's end becomes touched's cell (from its tag); each tile taken off is
/// opened again with the one three from the end, leaves the route and frees its road piece; one
/// with an item also drops the route's last item and calls `onItemDropped` (when given).
template <class Tile>
void cutRouteBack(const RouteState<Tile>& route, const RouteEnd& end, Tile* touched, bool toStart,
                  const std::function<void()>& onItemDropped = {}) {
    std::vector<Tile*>& tiles = route.skipVec;
    while (!tiles.empty() && (toStart || tiles.back() != touched)) {
        touched->isCanBack = true;
        end.curRow = touched->getTag() / end.cols;
        end.curCol = touched->getTag() % end.cols;
        Tile* last = tiles.back();
        last->isCanBack = true;
        if (tiles.size() > 3) tiles[tiles.size() - 3]->isCanBack = true;
        if (last->hasItem && !route.skipCarrot.empty()) {
            route.skipCarrot.pop_back();
            if (onItemDropped) onItemDropped();
        }
        last->isOnRoute = false;
        tiles.pop_back();
        removeLastPiece(route.lineVector);
    }
}

/// The walker eats the first item of its route: it leaves `routeItems`, the stage's `items` and
/// the board. Nothing when the route holds no item.
void eatFirstItem(std::vector<engine::Sprite*>& routeItems, std::vector<engine::Sprite*>& items);

// --- The walk -------------------------------------------------------------------------------------

/// A step of the walk: `walker` moves onto `target` over `seconds`, then `arrived` runs.
/// Without a walker the step takes its time on `standIn` when there is one; with neither
/// nothing moves and the walk stops there.
void walkTo(engine::Node* walker, engine::Node* standIn, const engine::Vec2& target, float seconds,
            std::function<void()> arrived);

/// The walker is on its way to the route's first tile: the item there (when the tile has one) is
/// eaten and leaves the stage's `items`, the tile leaves the route and its road piece goes.
template <class Tile>
void leaveFirstTile(const RouteState<Tile>& route, std::vector<engine::Sprite*>& items) {
    Tile* next = route.skipVec.front();
    if (next->hasItem && !route.skipCarrot.empty()) {
        eatFirstItem(route.skipCarrot, items);
        engine::log("skipCarrot.size  %zd", route.skipCarrot.size());
    }
    route.skipVec.erase(route.skipVec.begin());
    removeFirstPiece(route.lineVector);
}

/// The walk's end at the hole: the hole's road piece hidden, the stage's `items` faded out, then
/// the judgement. `won`: the rabbit runs out (exitRun from `hole`, then `ranOut`), the win sound,
/// and `onWin`. Otherwise the route was short: logged, the fail sound, and `onLoss`.
void judgeAtHole(engine::Sprite* holeRoad, const std::vector<engine::Sprite*>& items,
                 engine::SkeletonAnimation* rabbit, const engine::Vec2& hole, bool won,
                 std::function<void()> ranOut, const std::function<void()>& onWin,
                 const std::function<void()>& onLoss);

/// Whether the tile after the walker's next one is a bomb (logged): the walk ends there in a blast.
template <class Tile>
bool bombAhead(const std::vector<Tile*>& route) {
    if (route.size() < 2 || !route[1]->isPoison) return false;
    engine::log("炸弹");
    return true;
}

/// The rabbit's way out after a solved route: onto the hole's centre, 40 back, 800 on, then
/// `then` 3 s later.
engine::FiniteTimeAction* exitRun(const engine::Vec2& hole, std::function<void()> then);
/// The rabbit's fall after a bomb or a short route.
void showBroken(engine::SkeletonAnimation* rabbit);

/// A fade-out of 0.6 s that starts 3.5 s later; nothing for a null node.
void fadeOutLate(engine::Node* node);

// --- The screen -----------------------------------------------------------------------------------

/// The file of a route game's asset: "<month>/<folder>/<relative>".
std::string assetPath(const char* folder, const std::string& relative);
/// The same for a file name made from `format` and one number (the picture set).
std::string assetPicture(const char* folder, const char* format, int number);
/// A voice clip, and a sound: effects played once at full volume.
void playVoice(const std::string& file);
void playSound(const std::string& file);

/// Game 1's board tile picture (relative to its folder): the edge columns of a board of `cols`
/// columns are blank, the others a checker of the picture set's two bricks.
std::string brickPicture(int row, int col, int cols, int pictureSet);

/// The background picture, centred at half scale on `parent`; null when the picture is missing.
engine::Sprite* addBackground(engine::Node* parent, const std::string& file, const engine::Size& visible);
/// The 1024 x 640 layer of the play, centred in the visible area and passing colour and opacity on.
engine::Layer* addLogicLayer(engine::Node* parent, const engine::Size& visible);
/// The round's star bar at the logic layer's centre (z 100); null when it cannot be built.
StarLayer1* addStarBar(engine::Node* logicLayer, const engine::Size& visible);
/// Names and places the board (half scale at (542, 300), z 2, passing colour and opacity on).
void setUpBoard(engine::Sprite* board, const char* name, engine::Node* logicLayer);

using SkipCallback = engine::ui::Widget::ccWidgetTouchCallback;
/// The skip button of a teaching level, "skipButton" at the top right (z 100) with its glow;
/// null when its picture is missing.
engine::ui::Button* addSkipButton(engine::Node* parent, const engine::Size& visible, SkipCallback onTouch);
/// Logs a skip button's touch phase; true for the touch down, which skips.
bool isSkipTouchDown(engine::ui::Widget::TouchEventType phase);

}  // namespace routetiles
