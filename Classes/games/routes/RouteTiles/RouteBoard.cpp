/*
 * Turns grid cells into board coordinates, finds how far a road piece is shifted from its tile's
 * centre, and builds numbered pictures. The two geometry functions are pure arithmetic on the
 * sizes passed in.
 */
#include "games/routes/RouteTiles/RouteBoard.h"

#include "engine/LabelAtlas.h"
#include "engine/Sprite.h"

namespace routetiles {

engine::Vec2 tileCentre(const engine::Size& board, const engine::Size& halfTile, int row, int col) {
    const float w = halfTile.width * 2, h = halfTile.height * 2;
    // Row 2, column 3 is the reference cell, and rows count downwards while y grows upwards. With
    // a 1000 x 800 board and half tiles of 50 x 50, row 0, column 4 gives (400, 620).
    return engine::Vec2(board.width / 2 - 200.f + static_cast<float>(col - 3) * w,
                        board.height / 2 + static_cast<float>(2 - row) * h + 20.f);
}

engine::Vec2 routePieceOffset(Step step, const engine::Size& piece, const engine::Size& tile) {
    // The shift points back towards the previous tile: a piece 60 high on a tile 100 high sits 10
    // + 25 = 35 above the centre after a step down.
    switch (step) {
        case Step::Down: return engine::Vec2(0.f, piece.height / 6 + tile.height / 4);
        case Step::Up: return engine::Vec2(0.f, -piece.height / 6 - tile.height / 4);
        case Step::Right: return engine::Vec2(-piece.width / 6 - tile.width / 4, 0.f);
        default: return engine::Vec2(piece.width / 6 + tile.width / 4, 0.f);
    }
}

engine::Sprite* numberedItem(const std::string& holderPicture, const std::string& strip, int number) {
    engine::Sprite* holder = engine::Sprite::create(holderPicture);
    if (!holder) return nullptr;
    holder->setScale(0.7f);
    holder->setCascadeColorEnabled(true);
    holder->setCascadeOpacityEnabled(true);
    if (auto* label = engine::LabelAtlas::create(std::to_string(number), strip, 70, 118, '0')) {
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
        label->setName("number");
        holder->addChild(label);
    }
    return holder;
}

}  // namespace routetiles
