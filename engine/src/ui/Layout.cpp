/*
 * Provides a container widget that can fill its area with a plain colour and clip what it holds.
 * Drawing paints the fill, while visiting wraps the whole subtree in a cairo clip when clipping is
 * on.
 */
#include "engine/ui/Layout.h"

#include <cairo.h>

#include "engine/RenderContext.h"
#include "ui/UiDetail.h"

namespace engine::ui {

Layout::Layout() {
    _anchorPoint = Vec2::ANCHOR_BOTTOM_LEFT;
    _ignoreSize = false;
}

bool Layout::init() { return Widget::init(); }

void Layout::setBackGroundColor(const Color3B& color) {
    _backgroundColor = color;
    // Choosing a colour also switches the fill on; draw paints nothing for any other type.
    _colorType = BackGroundColorType::SOLID;
}

void Layout::draw(RenderContext& context) {
    if (_colorType != BackGroundColorType::SOLID) return;
    Color3B colour = detail::multiply(_backgroundColor, context.getColor());
    uint8_t alpha = detail::multiply(_backgroundOpacity, context.getOpacity());
    context.fillRect(Rect(Vec2::ZERO, _contentSize), Color4B(colour, alpha));
}

void Layout::visit(RenderContext& context) {
    if (!_clippingEnabled || !_visible) {
        Widget::visit(context);
        return;
    }
    // Clip in this node's own space, on top of the parent's transform.
    AffineTransform toSurface = getNodeToParentTransform().concat(context.getTransform());
    cairo_t* cr = context.getCairo();
    cairo_save(cr);
    cairo_matrix_t m;
    cairo_matrix_init(&m, toSurface.a, toSurface.b, toSurface.c, toSurface.d, toSurface.tx, toSurface.ty);
    double det = double(toSurface.a) * toSurface.d - double(toSurface.b) * toSurface.c;
    // Cairo can't use a matrix without an inverse, as when a scale is 0, and would enter an error
    // state. An empty clip hides the subtree instead.
    if (det != 0.0) {
        cairo_set_matrix(cr, &m);
        cairo_rectangle(cr, 0, 0, _contentSize.width, _contentSize.height);
    } else {
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, 0, 0, 0, 0);
    }
    cairo_clip(cr);
    Widget::visit(context);
    cairo_restore(cr);
    // The restore brought back cairo's older matrix, so the context sets its own transform again.
    context.applyTransform();
}

std::string Layout::getDescription() const { return "<Layout | tag = " + std::to_string(_tag) + ">"; }

}  // namespace engine::ui
