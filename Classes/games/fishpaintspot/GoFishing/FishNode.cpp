/*
 * Holds one fish as a node with a sprite child that is scaled and mirrored here; createFish has to
 * come before setDirection for the mirroring to show.
 */
#include "games/fishpaintspot/GoFishing/FishNode.h"

#include "engine/Sprite.h"

bool FishNode::init() {
    if (!engine::Node::init()) return false;
    direction = 0;
    isError = 0;
    isFishing = 0;
    return true;
}

bool FishNode::createFish(const std::string& path) {
    fishSpr = engine::Sprite::create(path);
    if (!fishSpr) return false;
    fishSpr->setScale(0.5f);
    addChild(fishSpr);
    return true;
}

void FishNode::setDirection(int d) {
    direction = d;
    if (!fishSpr) return;
    fishSpr->setScaleX(d == 0 ? -0.5f : 0.5f);
    fishSpr->setScaleY(0.5f);
}
