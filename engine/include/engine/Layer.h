#pragma once

#include "engine/Color.h"
#include "engine/Node.h"

namespace engine {

/// A plain layer: its position is its lower-left corner (the anchor is ignored) and its content
/// size is the window size when it is created.
class Layer : public Node {
public:
    ENGINE_CREATE_FUNC(Layer)
    bool init() override;
    std::string getDescription() const override;

protected:
    template <class T, class... Args>
    friend T* createWithInit(Args&&... args);
    Layer();
};

/// A layer filled with one colour; the colour and opacity come from the Color4B.
class LayerColor : public Layer {
public:
    ENGINE_CREATE_FUNC(LayerColor)
    /// A colour layer of the window size.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    /// Sets the content size.
    void changeWidthAndHeight(float width, float height);
    void changeWidth(float width);
    void changeHeight(float height);

    std::string getDescription() const override;
    /// Fills the content rectangle with the displayed colour and opacity.
    void draw(RenderContext& context) override;

protected:
    template <class T, class... Args>
    friend T* createWithInit(Args&&... args);
    LayerColor();
};

}  // namespace engine
