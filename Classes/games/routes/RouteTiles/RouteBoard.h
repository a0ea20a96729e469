#pragma once

#include <string>

#include "engine/Geometry.h"
#include "games/routes/RouteTiles/RouteLevel.h"

namespace engine {
class Sprite;
}

/// The board geometry and pieces that game 1 and its teaching overlays share.
namespace routetiles {

/// The centre of tile (row, col) on a board of `board` size with tiles of twice `halfTile`.
engine::Vec2 tileCentre(const engine::Size& board, const engine::Size& halfTile, int row, int col);

/// Where a route piece of `piece` size sits from the centre of the tile it leads into, for a step
/// from the previous tile (`tile` the tile size).
engine::Vec2 routePieceOffset(Step step, const engine::Size& piece, const engine::Size& tile);

/// A numbered item: the holder picture at scale 0.7, passing colour and opacity on, with the
/// number from the digit strip (cells 70 x 118 from '0') at its centre, named "number" (left out
/// when the strip is missing). Null when the holder picture is missing.
engine::Sprite* numberedItem(const std::string& holderPicture, const std::string& strip, int number);

}  // namespace routetiles
