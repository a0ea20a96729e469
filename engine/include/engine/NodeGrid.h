#pragma once

#include <vector>

#include "engine/ActionTargets.h"
#include "engine/Node.h"

namespace engine {

/// Hosts children that a grid effect (the shaky grid) can jitter while they are drawn. The
/// grid covers `getGridRect()` in the node's space (the window, unless set); under a shake each
/// cell of the grid is drawn moved by its own offset of up to `range` points on each axis,
/// from a generator seeded by the effect, never the app's random sources. Drawing only: no
/// position changes, and clearing the shake gives back the plain picture. Main thread only.
class NodeGrid : public Node, public GridTarget {
public:
    ENGINE_CREATE_FUNC(NodeGrid)
    static NodeGrid* create(const Rect& gridRect);
    bool init() override;

    void setGridRect(const Rect& rect) { _gridRect = rect; }
    const Rect& getGridRect() const { return _gridRect; }

    void setGridShake(const GridShake& shake) override;
    void clearGridShake() override;
    bool isShaking() const { return _shaking; }
    /// Columns and rows of the current shake (0 x 0 when none).
    int getGridColumns() const { return _columns; }
    int getGridRows() const { return _rows; }
    /// The offset of a cell (column from the left, row from the bottom) in the current shake.
    Vec2 getCellOffset(int column, int row) const;

    using Node::visit;
    /// Draws the children through the jittered grid while shaking, plainly otherwise.
    void visit(RenderContext& context) override;
    std::string getDescription() const override;

protected:
    template <class T, class... Args>
    friend T* createWithInit(Args&&... args);
    NodeGrid() = default;

    Rect _gridRect;
    bool _shaking = false;
    int _columns = 0;
    int _rows = 0;
    std::vector<Vec2> _offsets;  // row-major from the bottom row
};

}  // namespace engine
