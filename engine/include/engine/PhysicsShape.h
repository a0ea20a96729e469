#pragma once

#include <cstddef>
#include <vector>

#include "engine/Geometry.h"
#include "engine/PhysicsMaterial.h"
#include "engine/Ref.h"

struct cpBody;
struct cpShape;

namespace engine {

class PhysicsBody;

/// A piece of a body's outline, in the body's node's own units (before the node's scale).
/// Before every physics step the world re-applies the node's world scale to the shape, so a
/// circle of radius 30 on a node drawn at scale 0.35 touches things at radius 10.5. Edge shapes
/// (segments, chains, edge boxes and polygons) are lines with a border: things stop that far
/// from the line on either side. A shape belongs to at most one body. Main thread only.
class PhysicsShape : public Ref {
public:
    enum class Type { CIRCLE, BOX, POLYGON, EDGESEGMENT, EDGEBOX, EDGEPOLYGON, EDGECHAIN };

    ~PhysicsShape() override;

    Type getType() const { return _type; }
    /// The body the shape was added to, or null.
    PhysicsBody* getBody() const { return _body; }

    const PhysicsMaterial& getMaterial() const { return _material; }
    /// Restitution and friction apply at once; the density counts when the shape joins a body.
    void setMaterial(const PhysicsMaterial& material);
    float getDensity() const { return _material.density; }
    void setRestitution(float restitution);
    float getRestitution() const { return _material.restitution; }
    void setFriction(float friction);
    float getFriction() const { return _material.friction; }

    /// Area in the node's own units; zero for edge shapes.
    float getArea() const { return _area; }
    /// Density times area; infinite for an infinite density (edge shapes too), else zero for edges.
    float getMass() const { return _mass; }
    /// Moment of inertia about the body's origin for that mass.
    float getMoment() const { return _moment; }
    /// Centre of the shape relative to the body's origin, in the node's own units.
    Vec2 getOffset() const { return _offset; }

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

    /// Whether the world point lies inside the shape (or within the border of an edge) as the
    /// shape stands now in its world; false for a shape whose body is in no world.
    bool containsPoint(const Vec2& worldPoint) const;

    /// Scale (x, y) the outline was last fitted to.
    Vec2 getAppliedScale() const { return _appliedScale; }

protected:
    enum class Outline { CIRCLE, POLYGON, EDGES };

    PhysicsShape(Type type, Outline outline) : _type(type), _outline(outline) {}
    /// Fills outline, mass and moment; false (with a log line) for unusable input.
    bool initCircle(float radius, const PhysicsMaterial& material, const Vec2& offset);
    bool initPolygon(const Vec2* points, int count, const PhysicsMaterial& material, const Vec2& offset,
                     float radius, const char* what);
    bool initEdges(const Vec2* points, int count, bool closed, const PhysicsMaterial& material, float border,
                   const char* what);

    // Outline in node units: circle centre, polygon corners (convex hull, counter-clockwise) or
    // edge path points.
    std::vector<Vec2> _points;
    float _radius = 0.f;  // circle radius, polygon rounding or edge border
    Vec2 _offset;

private:
    friend class PhysicsBody;
    friend class PhysicsWorld;

    // The body creates its Chipmunk pieces when the shape joins it and frees them when it leaves.
    void attach(PhysicsBody* body, cpBody* cpbody);
    void detach();
    /// Fits the pieces to the scale; true when it differs from the last one.
    bool applyScale(float sx, float sy);
    void fitPieces();
    void applyFilter(unsigned int categories, unsigned int mask);
    const std::vector<cpShape*>& pieces() const { return _pieces; }

    Type _type;
    Outline _outline;
    bool _closed = false;
    PhysicsMaterial _material;
    float _area = 0.f;
    float _mass = 0.f;
    float _moment = 0.f;
    int _tag = 0;
    PhysicsBody* _body = nullptr;
    std::vector<cpShape*> _pieces;
    Vec2 _appliedScale{1.f, 1.f};
    bool _inSpace = false;  // pieces are in the world's space (kept by the body)
};

/// A circle of `radius` centred at `offset`.
class PhysicsShapeCircle : public PhysicsShape {
public:
    static PhysicsShapeCircle* create(float radius,
                                      const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                      const Vec2& offset = Vec2::ZERO);
    float getRadius() const { return _radius; }

protected:
    PhysicsShapeCircle() : PhysicsShape(Type::CIRCLE, Outline::CIRCLE) {}
};

/// A solid axis-aligned box of `size` centred at `offset`.
class PhysicsShapeBox : public PhysicsShape {
public:
    static PhysicsShapeBox* create(const Size& size,
                                   const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                   const Vec2& offset = Vec2::ZERO, float radius = 0.f);
    const Size& getSize() const { return _size; }

protected:
    PhysicsShapeBox() : PhysicsShape(Type::BOX, Outline::POLYGON) {}

private:
    Size _size;
};

/// A solid convex polygon; the points may come in either winding (the convex hull of the
/// points is used), shifted by `offset`. At least three points.
class PhysicsShapePolygon : public PhysicsShape {
public:
    static PhysicsShapePolygon* create(const Vec2* points, int count,
                                       const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                       const Vec2& offset = Vec2::ZERO, float radius = 0.f);
    /// Corners of the hull, counter-clockwise, in node units.
    int getPointsCount() const { return static_cast<int>(_points.size()); }
    Vec2 getPoint(int i) const { return _points.at(static_cast<std::size_t>(i)); }

protected:
    PhysicsShapePolygon() : PhysicsShape(Type::POLYGON, Outline::POLYGON) {}
};

/// A line from a to b.
class PhysicsShapeEdgeSegment : public PhysicsShape {
public:
    static PhysicsShapeEdgeSegment* create(const Vec2& a, const Vec2& b,
                                           const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                           float border = 1.f);
    Vec2 getPointA() const { return _points.front(); }
    Vec2 getPointB() const { return _points.back(); }

protected:
    PhysicsShapeEdgeSegment() : PhysicsShape(Type::EDGESEGMENT, Outline::EDGES) {}
};

/// The four sides of a box of `size` centred at `offset` (hollow: things inside stay inside).
class PhysicsShapeEdgeBox : public PhysicsShape {
public:
    static PhysicsShapeEdgeBox* create(const Size& size,
                                       const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                       float border = 1.f, const Vec2& offset = Vec2::ZERO);
    /// Corners: lower-left, lower-right, upper-right, upper-left.
    const std::vector<Vec2>& getPoints() const { return _points; }

protected:
    PhysicsShapeEdgeBox() : PhysicsShape(Type::EDGEBOX, Outline::EDGES) {}
};

/// A closed outline through the points (the last joins the first); any shape, convex or not.
/// At least three points.
class PhysicsShapeEdgePolygon : public PhysicsShape {
public:
    static PhysicsShapeEdgePolygon* create(const Vec2* points, int count,
                                           const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                           float border = 1.f);
    const std::vector<Vec2>& getPoints() const { return _points; }

protected:
    PhysicsShapeEdgePolygon() : PhysicsShape(Type::EDGEPOLYGON, Outline::EDGES) {}
};

/// An open line through the points in order (no edge from the last back to the first). At
/// least two points; long chains (thousands of points) are fine.
class PhysicsShapeEdgeChain : public PhysicsShape {
public:
    static PhysicsShapeEdgeChain* create(const Vec2* points, int count,
                                         const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                         float border = 1.f);
    const std::vector<Vec2>& getPoints() const { return _points; }

protected:
    PhysicsShapeEdgeChain() : PhysicsShape(Type::EDGECHAIN, Outline::EDGES) {}
};

}  // namespace engine
