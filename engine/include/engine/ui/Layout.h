#pragma once

#include "engine/Color.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

/// A plain container widget: children keep the positions they are given. Its size is the
/// content size set on it (it never adapts to a picture); its anchor is (0, 0). It can fill
/// itself with a background colour and clip its children to its rectangle. Touch is off by
/// default; switched on, it swallows touches that begin inside it like any widget.
class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };

    ENGINE_CREATE_FUNC(Layout)
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type) { _colorType = type; }
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    /// Sets the colour; the type becomes SOLID unless set otherwise later.
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return _backgroundColor; }
    void setBackGroundColorOpacity(uint8_t opacity) { _backgroundOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return _backgroundOpacity; }

    /// Children are drawn only inside the layout's rectangle, and touches outside it do not
    /// reach the widgets inside.
    virtual void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }

    void draw(RenderContext& context) override;
    using Node::visit;
    void visit(RenderContext& context) override;
    std::string getDescription() const override;

protected:
    template <class T, class... Args>
    friend T* ::engine::createWithInit(Args&&... args);
    Layout();

    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _backgroundColor = Color3B::WHITE;
    uint8_t _backgroundOpacity = 255;
    bool _clippingEnabled = false;
};

}  // namespace engine::ui
