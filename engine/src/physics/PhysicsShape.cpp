/*
 * Turns circles, polygons and edge paths into Chipmunk shapes, called pieces here. The init
 * functions check the input and store an unscaled outline with its area, mass and moment; attach
 * builds the pieces for a body, and fitPieces sizes them. Every fit starts from the stored outline
 * and the applied scale, so repeated scaling does not add up errors. Pieces are created and freed
 * here, but PhysicsWorld moves them in and out of the space, and they must be out before detach
 * frees them.
 */
#include "engine/PhysicsShape.h"

#include <cmath>
#include <numbers>

#include "engine/Log.h"
#include "engine/PhysicsBody.h"
#include "engine/PhysicsWorld.h"
#include "physics/PhysicsDetail.h"

// Changes the outline of a shape in place (after chipmunk.h).
#include <chipmunk/chipmunk_unsafe.h>

namespace engine {

using physics::fromCp;
using physics::isFinite;
using physics::toCp;

namespace {

// Scales closer to zero than this are taken as this, so outlines never collapse to a point.
constexpr float kMinScale = 1e-4f;

float usableScale(float s) {
    if (!std::isfinite(s)) return 1.f;
    if (std::fabs(s) < kMinScale) return s < 0.f ? -kMinScale : kMinScale;
    return s;
}

// Chipmunk radii are the same in all directions, so an uneven scale is averaged for them: 2 and -4
// give 3.
float meanScale(float sx, float sy) {
    return (std::fabs(sx) + std::fabs(sy)) * 0.5f;
}

bool usableMaterial(const PhysicsMaterial& m, const char* what) {
    // NaN fails the density comparison while infinity passes, since an infinite density is a valid
    // way to ask for infinite mass. The other two values must be finite.
    bool ok = m.density >= 0.f && std::isfinite(m.restitution) && m.restitution >= 0.f &&
              std::isfinite(m.friction) && m.friction >= 0.f;
    if (!ok)
        log("%s: unusable material (density %g, restitution %g, friction %g)", what, m.density, m.restitution,
            m.friction);
    return ok;
}

bool usableLength(float value, const char* what, const char* name) {
    if (std::isfinite(value) && value >= 0.f) return true;
    log("%s: unusable %s %g", what, name, value);
    return false;
}

// Infinite density gives infinite mass even for an outline without area.
float massOf(float density, float area) {
    // Needs its own branch because infinity times an area of 0 would be NaN.
    if (std::isinf(density)) return PHYSICS_INFINITY;
    return density * area;
}

}  // namespace

PhysicsShape::~PhysicsShape() {
    detach();
}

// --- Outlines ---------------------------------------------------------------------------------

bool PhysicsShape::initCircle(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    const char* what = "PhysicsShapeCircle";
    if (!usableLength(radius, what, "radius") || !usableMaterial(material, what)) return false;
    if (!isFinite(offset)) {
        log("%s: unusable offset", what);
        return false;
    }
    _material = material;
    _radius = radius;
    _offset = offset;
    _points = {offset};
    _area = static_cast<float>(std::numbers::pi * radius * radius);
    _mass = massOf(material.density, _area);
    // The moment is taken about the body's origin, so the offset adds to it: mass 2, radius 2 and
    // offset (3, 0) give 2 * (4 / 2 + 9) = 22. Infinite mass skips the formula, which would yield
    // NaN for a zero radius and offset.
    _moment = std::isinf(_mass) ? PHYSICS_INFINITY
                                : static_cast<float>(cpMomentForCircle(_mass, 0.0, radius, toCp(offset)));
    return true;
}

bool PhysicsShape::initPolygon(const Vec2* points, int count, const PhysicsMaterial& material,
                               const Vec2& offset, float radius, const char* what) {
    // A null array is reported as 0 points, whatever count says.
    if (!points || count < 3) {
        log("%s: a polygon needs at least 3 points, got %d", what, points ? count : 0);
        return false;
    }
    if (!usableLength(radius, what, "radius") || !usableMaterial(material, what)) return false;
    std::vector<cpVect> verts(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (!isFinite(points[i]) || !isFinite(offset)) {
            log("%s: point %d is not a finite number", what, i);
            return false;
        }
        // The offset goes into the points themselves, which is why the moment below is computed
        // with a zero offset and attach uses the points as they are.
        verts[static_cast<std::size_t>(i)] = toCp(points[i] + offset);
    }
    // The hull comes out counter-clockwise whatever the winding given.
    int hull = cpConvexHull(count, verts.data(), verts.data(), nullptr, 0.0);
    // Measured without the radius, so that rounding cannot lend area to a flat outline. Points on
    // one line leave a hull of fewer than 3 and count as area 0.
    double area = hull >= 3 ? cpAreaForPoly(hull, verts.data(), 0.0) : 0.0;
    // Written as a negation so that a NaN area is refused too.
    if (!(area > 0.0)) {
        log("%s: the %d points enclose no area", what, count);
        return false;
    }
    // The hull was written over the front of the same array. A square with an extra point at its
    // centre gives a hull of 4 out of 5, and the leftover tail must not be stored as corners.
    verts.resize(static_cast<std::size_t>(hull));
    _material = material;
    _radius = radius;
    _offset = offset;
    _points.clear();
    for (const cpVect& v : verts) _points.push_back(fromCp(v));
    // This time the rounded border counts, because it adds to the mass.
    _area = static_cast<float>(cpAreaForPoly(hull, verts.data(), radius));
    _mass = massOf(material.density, _area);
    _moment = std::isinf(_mass)
                  ? PHYSICS_INFINITY
                  : static_cast<float>(cpMomentForPoly(_mass, hull, verts.data(), cpvzero, radius));
    return true;
}

bool PhysicsShape::initEdges(const Vec2* points, int count, bool closed, const PhysicsMaterial& material,
                             float border, const char* what) {
    const int needed = closed ? 3 : 2;
    if (!points || count < needed) {
        log("%s: needs at least %d points, got %d", what, needed, points ? count : 0);
        return false;
    }
    if (!usableLength(border, what, "border") || !usableMaterial(material, what)) return false;
    _points.clear();
    for (int i = 0; i < count; ++i) {
        if (!isFinite(points[i])) {
            log("%s: point %d is not a finite number", what, i);
            return false;
        }
        // A repeated point would make a segment of no length.
        if (_points.empty() || _points.back() != points[i]) _points.push_back(points[i]);
    }
    // The closing segment is implied, so a closed path given as A, B, C, A is stored as A, B, C.
    // Keeping the last point would create a segment of no length.
    if (closed && _points.size() > 1 && _points.back() == _points.front()) _points.pop_back();
    // The count is checked again because dropped repeats may leave too few: an open path of two
    // equal points shrinks to one.
    if (static_cast<int>(_points.size()) < needed) {
        log("%s: needs at least %d distinct points", what, needed);
        _points.clear();
        return false;
    }
    _closed = closed;
    _material = material;
    _radius = border;
    _area = 0.f;
    // Edges have no area, so their mass is 0 for a finite density and infinite for an infinite
    // one.
    _mass = massOf(material.density, 0.f);
    _moment = std::isinf(_mass) ? PHYSICS_INFINITY : 0.f;
    return true;
}

// --- Pieces -----------------------------------------------------------------------------------

void PhysicsShape::attach(PhysicsBody* body, cpBody* cpbody) {
    // Pieces are bound to one cpBody, so those made for an earlier body have to go first.
    detach();
    _body = body;
    switch (_outline) {
        case Outline::CIRCLE:
            _pieces.push_back(cpCircleShapeNew(cpbody, _radius, toCp(_offset)));
            break;
        case Outline::POLYGON: {
            std::vector<cpVect> verts;
            for (const Vec2& p : _points) verts.push_back(toCp(p));
            _pieces.push_back(cpPolyShapeNew(cpbody, static_cast<int>(verts.size()), verts.data(),
                                             cpTransformIdentity, _radius));
            break;
        }
        case Outline::EDGES: {
            const std::size_t n = _points.size();
            // Four points make 4 segments when closed and 3 when open. The modulo below matters
            // only for the closed path, whose last segment ends at point 0.
            const std::size_t segments = _closed ? n : n - 1;
            for (std::size_t i = 0; i < segments; ++i)
                _pieces.push_back(
                    cpSegmentShapeNew(cpbody, toCp(_points[i]), toCp(_points[(i + 1) % n]), _radius));
            break;
        }
    }
    for (cpShape* piece : _pieces) {
        // The way back from a piece to its shape; the world's queries and contact callbacks depend
        // on it.
        cpShapeSetUserData(piece, this);
        cpShapeSetElasticity(piece, _material.restitution);
        cpShapeSetFriction(piece, _material.friction);
    }
    fitPieces();
}

void PhysicsShape::detach() {
    // A space still holding one of these pieces would be left with a pointer to freed memory, so
    // the world calls leaveSpace for the shape before it calls detach.
    for (cpShape* piece : _pieces) cpShapeFree(piece);
    _pieces.clear();
    _body = nullptr;
    _inSpace = false;
}

bool PhysicsShape::applyScale(float sx, float sy) {
    const Vec2 scale(usableScale(sx), usableScale(sy));
    // Compared after clamping, so going from 0 to 0.00005 is no change. The result tells the
    // caller whether the outline was refitted.
    if (scale == _appliedScale) return false;
    _appliedScale = scale;
    fitPieces();
    return true;
}

void PhysicsShape::fitPieces() {
    // Offsets and points follow each axis, radii the mean. A circle of radius 10 with offset (1,
    // 1) at scale (2, 4) gets radius 30 and offset (2, 4).
    const float sx = _appliedScale.x, sy = _appliedScale.y, s = meanScale(sx, sy);
    auto scaled = [&](const Vec2& p) { return cpv(p.x * sx, p.y * sy); };
    switch (_outline) {
        case Outline::CIRCLE:
            for (cpShape* piece : _pieces) {
                cpCircleShapeSetRadius(piece, _radius * s);
                cpCircleShapeSetOffset(piece, scaled(_offset));
            }
            break;
        case Outline::POLYGON: {
            std::vector<cpVect> verts;
            for (const Vec2& p : _points) verts.push_back(scaled(p));
            for (cpShape* piece : _pieces) {
                // Builds the hull again, so a mirrored scale keeps a valid winding.
                cpPolyShapeSetVerts(piece, static_cast<int>(verts.size()), verts.data(), cpTransformIdentity);
                cpPolyShapeSetRadius(piece, _radius * s);
            }
            break;
        }
        case Outline::EDGES: {
            const std::size_t n = _points.size();
            // Relies on the order in which attach pushed the segments: piece i runs from point i
            // to point i + 1.
            for (std::size_t i = 0; i < _pieces.size(); ++i) {
                cpShape* piece = _pieces[i];
                cpVect a = scaled(_points[i]), b = scaled(_points[(i + 1) % n]);
                cpSegmentShapeSetEndpoints(piece, a, b);
                cpSegmentShapeSetRadius(piece, _radius * s);
                // Neighbouring segments keep things from catching on the joins of a path; the
                // ends of an open path have none (a tangent of zero).
                bool hasPrev = _closed || i > 0;
                bool hasNext = _closed || i + 1 < _pieces.size();
                // In a closed path of 4 points, segment 0 has point 3 before it and point 2 after
                // it. Adding n before taking 1 away keeps the unsigned index from dropping below
                // zero.
                cpVect prev = hasPrev ? scaled(_points[(i + n - 1) % n]) : a;
                cpVect next = hasNext ? scaled(_points[(i + 2) % n]) : b;
                cpSegmentShapeSetNeighbors(piece, prev, next);
            }
            break;
        }
    }
}

void PhysicsShape::applyFilter(unsigned int categories, unsigned int mask) {
    // With no group set, categories and masks alone decide: two pieces can touch only if the
    // categories of each meet the mask of the other. New pieces from attach do not carry this
    // filter until it is applied to them.
    cpShapeFilter filter = cpShapeFilterNew(CP_NO_GROUP, categories, mask);
    for (cpShape* piece : _pieces) cpShapeSetFilter(piece, filter);
}

// --- Material and queries ---------------------------------------------------------------------

void PhysicsShape::setMaterial(const PhysicsMaterial& material) {
    // A refused material leaves the old one in place, on the shape and on its pieces alike.
    if (!usableMaterial(material, "PhysicsShape::setMaterial")) return;
    _material = material;
    for (cpShape* piece : _pieces) {
        cpShapeSetElasticity(piece, material.restitution);
        cpShapeSetFriction(piece, material.friction);
    }
}

void PhysicsShape::setRestitution(float restitution) {
    // Works on a copy, so a bad value is caught by setMaterial before it reaches the stored
    // material.
    PhysicsMaterial m = _material;
    m.restitution = restitution;
    setMaterial(m);
}

void PhysicsShape::setFriction(float friction) {
    PhysicsMaterial m = _material;
    m.friction = friction;
    setMaterial(m);
}

bool PhysicsShape::containsPoint(const Vec2& worldPoint) const {
    // Chipmunk measures against the world position cached in each piece, which is first worked out
    // when the piece enters a space.
    if (!_inSpace || !isFinite(worldPoint)) return false;
    for (cpShape* piece : _pieces) {
        cpPointQueryInfo info;
        // The distance is negative inside, and the outline itself counts as inside: a point 3 from
        // the centre of a circle of radius 5 gives -2.
        if (cpShapePointQuery(piece, toCp(worldPoint), &info) <= 0.0) return true;
    }
    return false;
}

// --- Kinds ------------------------------------------------------------------------------------

namespace {
// Last step of the create functions. It takes over the new shape: a good one goes to the
// autorelease pool, a failed one is deleted, and null passes through since deleting null does
// nothing.
template <class T>
T* finish(T* shape, bool ok) {
    if (shape && ok) {
        shape->autorelease();
        return shape;
    }
    delete shape;
    return nullptr;
}
}  // namespace

PhysicsShapeCircle* PhysicsShapeCircle::create(float radius, const PhysicsMaterial& material,
                                               const Vec2& offset) {
    auto* shape = new (std::nothrow) PhysicsShapeCircle();
    return finish(shape, shape && shape->initCircle(radius, material, offset));
}

PhysicsShapeBox* PhysicsShapeBox::create(const Size& size, const PhysicsMaterial& material,
                                         const Vec2& offset, float radius) {
    auto* shape = new (std::nothrow) PhysicsShapeBox();
    if (!shape) return nullptr;
    // Half sizes put the box around its offset: a size of 4 by 2 has corners at x of -2 and 2, y
    // of -1 and 1.
    const float w = size.width * 0.5f, h = size.height * 0.5f;
    const Vec2 corners[4] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
    shape->_size = size;
    return finish(shape, shape->initPolygon(corners, 4, material, offset, radius, "PhysicsShapeBox"));
}

PhysicsShapePolygon* PhysicsShapePolygon::create(const Vec2* points, int count,
                                                 const PhysicsMaterial& material, const Vec2& offset,
                                                 float radius) {
    auto* shape = new (std::nothrow) PhysicsShapePolygon();
    return finish(
        shape, shape && shape->initPolygon(points, count, material, offset, radius, "PhysicsShapePolygon"));
}

PhysicsShapeEdgeSegment* PhysicsShapeEdgeSegment::create(const Vec2& a, const Vec2& b,
                                                         const PhysicsMaterial& material, float border) {
    auto* shape = new (std::nothrow) PhysicsShapeEdgeSegment();
    // Equal ends collapse to one distinct point in initEdges, so the result is then null.
    const Vec2 points[2] = {a, b};
    return finish(shape,
                  shape && shape->initEdges(points, 2, false, material, border, "PhysicsShapeEdgeSegment"));
}

PhysicsShapeEdgeBox* PhysicsShapeEdgeBox::create(const Size& size, const PhysicsMaterial& material,
                                                 float border, const Vec2& offset) {
    auto* shape = new (std::nothrow) PhysicsShapeEdgeBox();
    if (!shape) return nullptr;
    const float w = size.width * 0.5f, h = size.height * 0.5f;
    // The offset is added here because initEdges takes none.
    const Vec2 corners[4] = {offset + Vec2(-w, -h), offset + Vec2(w, -h), offset + Vec2(w, h),
                             offset + Vec2(-w, h)};
    bool ok = shape->initEdges(corners, 4, true, material, border, "PhysicsShapeEdgeBox");
    // Kept as a record only; for edges fitPieces works from the points, which include the offset
    // already.
    shape->_offset = offset;
    return finish(shape, ok);
}

PhysicsShapeEdgePolygon* PhysicsShapeEdgePolygon::create(const Vec2* points, int count,
                                                         const PhysicsMaterial& material, float border) {
    auto* shape = new (std::nothrow) PhysicsShapeEdgePolygon();
    return finish(
        shape, shape && shape->initEdges(points, count, true, material, border, "PhysicsShapeEdgePolygon"));
}

PhysicsShapeEdgeChain* PhysicsShapeEdgeChain::create(const Vec2* points, int count,
                                                     const PhysicsMaterial& material, float border) {
    auto* shape = new (std::nothrow) PhysicsShapeEdgeChain();
    return finish(shape,
                  shape && shape->initEdges(points, count, false, material, border, "PhysicsShapeEdgeChain"));
}

}  // namespace engine
