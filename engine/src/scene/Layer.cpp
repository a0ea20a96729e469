/*
 * Defines nodes that start at the window's size, and a variant that also carries a colour and an
 * opacity. The shorter create and init forms of LayerColor fill in the window size and pass on to
 * the longest initWithColor, which stores the values through Node's setters.
 */
#include "engine/Layer.h"

#include "engine/Director.h"

namespace engine {

// The position places the lower-left corner, while scale and rotation still go about the middle.
Layer::Layer() {
    _ignoreAnchor = true;
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

std::string Layer::getDescription() const {
    return "<Layer | tag = " + std::to_string(_tag) + ">";
}

LayerColor::LayerColor() = default;

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::init() {
    // Alpha 0, so a layer made without a colour starts fully transparent.
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Must follow Layer::init, which sets the window size and would overwrite this one.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}
void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, _contentSize.height));
}
void LayerColor::changeHeight(float height) {
    setContentSize(Size(_contentSize.width, height));
}

std::string LayerColor::getDescription() const {
    // The layer's own opacity, before any parent's is multiplied in.
    return "<LayerColor | tag = " + std::to_string(_tag) + ", opacity = " + std::to_string(_realOpacity) +
           ">";
}

}  // namespace engine
