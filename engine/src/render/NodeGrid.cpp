#include "engine/NodeGrid.h"

#include <cairo.h>

#include <cmath>
#include <random>

#include "engine/Director.h"
#include "engine/RenderContext.h"

namespace engine {

NodeGrid* NodeGrid::create(const Rect& gridRect) {
    NodeGrid* grid = create();
    if (grid) grid->setGridRect(gridRect);
    return grid;
}

bool NodeGrid::init() {
    if (!Node::init()) return false;
    _gridRect = Rect(Vec2::ZERO, Director::getInstance()->getWinSize());
    return true;
}

void NodeGrid::setGridShake(const GridShake& shake) {
    _columns = std::max(1, int(std::lround(shake.gridSize.width)));
    _rows = std::max(1, int(std::lround(shake.gridSize.height)));
    const int range = std::max(0, shake.range);
    std::minstd_rand generator(shake.seed);
    std::uniform_int_distribution<int> jitter(-range, range);
    _offsets.assign(std::size_t(_columns) * _rows, Vec2::ZERO);
    for (Vec2& offset : _offsets) {
        const float dx = float(jitter(generator));
        const float dy = float(jitter(generator));
        offset = Vec2(dx, dy);
    }
    _shaking = true;
}

void NodeGrid::clearGridShake() {
    _shaking = false;
    _columns = _rows = 0;
    _offsets.clear();
}

Vec2 NodeGrid::getCellOffset(int column, int row) const {
    if (!_shaking || column < 0 || row < 0 || column >= _columns || row >= _rows) return Vec2::ZERO;
    return _offsets[std::size_t(row) * _columns + column];
}

void NodeGrid::visit(RenderContext& context) {
    if (!_shaking || !_visible || _gridRect.size.width <= 0 || _gridRect.size.height <= 0) {
        Node::visit(context);
        return;
    }
    cairo_t* cr = context.getCairo();
    // Draw the subtree aside, then put it back cell by cell, each cell moved by its offset.
    cairo_push_group(cr);
    Node::visit(context);
    cairo_pattern_t* picture = cairo_pop_group(cr);

    // The grid lies in this node's space: parent transform, then our own.
    const AffineTransform toParent = getNodeToParentTransform();
    const AffineTransform t = toParent.concat(context.getTransform());
    cairo_matrix_t node;
    cairo_matrix_init(&node, t.a, t.b, t.c, t.d, t.tx, t.ty);

    cairo_save(cr);
    // Outside the grid the picture stays where it is. The group comes back with a matrix for the
    // transform it was drawn under; here it is laid in surface pixels, as the cells below are.
    cairo_matrix_t still;
    cairo_matrix_init_identity(&still);
    cairo_pattern_set_matrix(picture, &still);
    cairo_identity_matrix(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, context.getWidth(), context.getHeight());
    cairo_set_matrix(cr, &node);
    cairo_rectangle(cr, _gridRect.origin.x, _gridRect.origin.y, _gridRect.size.width, _gridRect.size.height);
    cairo_identity_matrix(cr);
    cairo_set_source(cr, picture);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);

    const double cw = _gridRect.size.width / _columns, ch = _gridRect.size.height / _rows;
    for (int row = 0; row < _rows; ++row) {
        for (int col = 0; col < _columns; ++col) {
            const Vec2 d = _offsets[std::size_t(row) * _columns + col];
            // The offset in surface pixels.
            const double sx = t.a * d.x + t.c * d.y, sy = t.b * d.x + t.d * d.y;
            cairo_set_matrix(cr, &node);
            cairo_rectangle(cr, _gridRect.origin.x + col * cw + d.x, _gridRect.origin.y + row * ch + d.y, cw, ch);
            cairo_identity_matrix(cr);
            cairo_matrix_t shift;
            cairo_matrix_init_translate(&shift, -sx, -sy);
            cairo_pattern_set_matrix(picture, &shift);
            cairo_set_source(cr, picture);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
    cairo_pattern_destroy(picture);
    context.applyTransform();
}

std::string NodeGrid::getDescription() const {
    return "<NodeGrid | tag = " + std::to_string(_tag) + (_shaking ? ", shaking>" : ">");
}

}  // namespace engine
