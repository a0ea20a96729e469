#include "games/fishpaintspot/G09Painting/G09Data.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "BaseLayer.h"
#include "Utilities/Utilities.h"

namespace g09 {

const engine::Color3B kColors[kPenCount] = {
    {28, 28, 28}, {255, 48, 103}, {255, 105, 0}, {255, 255, 0},
    {159, 214, 0}, {17, 155, 251}, {197, 11, 255}, {255, 253, 245},
};

namespace {
int number(const StageDataDic& stage, const char* key) {
    return BaseLayer::stageInt(stage, key, "painting game");
}
}  // namespace

StageKeys readStageKeys(const StageDataDic& stage) {
    StageKeys keys;
    keys.typeIdx = number(stage, "GTpIdx");
    keys.stageNum = number(stage, "StageNum");
    keys.picSet = number(stage, "RId");
    keys.teach = number(stage, "Teach");
    auto it = stage.find("GQuestIdx");
    if (it != stage.end()) {
        for (const std::string& piece : split(it->second, "_")) {
            int id = std::atoi(piece.c_str());
            if (id > 0) keys.shapeIds.push_back(id);
        }
    }
    if (keys.typeIdx == 1 && keys.shapeIds.empty())
        keys.fault = "a colouring stage without a line picture in \"GQuestIdx\"";
    return keys;
}

float penX(int pen) {
    return 270.f + 60.f * static_cast<float>(pen) + (pen == kEraser ? 6.f : 0.f);
}

engine::Vec2 canvasOffset(const engine::Vec2& boardPosition, const engine::Size& boardSize) {
    return engine::Vec2(boardSize.width / 2 - boardPosition.x, boardSize.height / 2 - boardPosition.y);
}

std::vector<engine::Vec2> strokeStamps(const engine::Vec2& cur, const engine::Vec2& prev) {
    std::vector<engine::Vec2> stamps;
    const float dx = prev.x - cur.x, dy = prev.y - cur.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (!(d > 1.f)) return stamps;
    const int n = static_cast<int>(d);
    stamps.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / d;
        stamps.emplace_back(cur.x + dx * t, cur.y + dy * t);
    }
    return stamps;
}

bool fitsOnBoard(const engine::Vec2& centre, const engine::Size& size, float scale, const engine::Rect& board) {
    const float hw = size.width * scale / 2, hh = size.height * scale / 2;
    const float left = centre.x - hw, right = centre.x + hw, bottom = centre.y - hh, top = centre.y + hh;
    return left >= board.getMinX() && right <= board.getMaxX() && bottom >= board.getMinY() && top <= board.getMaxY();
}

}  // namespace g09
