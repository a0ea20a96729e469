#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"

namespace engine {

struct AtlasRegion;

/// How a bone takes its parent's transform.
enum class BoneTransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

/// A bone in setup pose. Angles are degrees, counter-clockwise.
struct SkeletonBone {
    std::string name;
    int parent = -1;  // index into SkeletonData::bones, -1 for a root
    float length = 0.f;
    float x = 0.f, y = 0.f;
    float rotation = 0.f;
    float scaleX = 1.f, scaleY = 1.f;
    float shearX = 0.f, shearY = 0.f;
    BoneTransformMode transform = BoneTransformMode::Normal;
    /// Bone space to skeleton space, setup pose.
    AffineTransform world;
};

enum class SlotBlend { Normal, Additive, Multiply, Screen };

/// A slot: where one attachment of a bone is drawn. Slots are listed in setup draw order.
struct SkeletonSlot {
    std::string name;
    int bone = 0;
    Color4B color{255, 255, 255, 255};
    bool hasDarkColor = false;
    Color3B darkColor{0, 0, 0};
    std::string attachment;  // shown in setup pose; "" for none
    SlotBlend blend = SlotBlend::Normal;
};

enum class AttachmentType { Region, Mesh, LinkedMesh, BoundingBox, Path, Point, Clipping };

/// An attachment of a skin. Region and mesh attachments keep what drawing them needs; the other
/// kinds keep their name and type and are not drawn.
struct SkeletonAttachment {
    AttachmentType type = AttachmentType::Region;
    std::string name;  // the name slots and timelines use
    std::string path;  // the atlas region to draw
    float x = 0.f, y = 0.f;
    float scaleX = 1.f, scaleY = 1.f;
    float rotation = 0.f;
    float width = 0.f, height = 0.f;
    Color4B color{255, 255, 255, 255};
    /// Region corners in skeleton space in setup pose, ignoring atlas whitespace stripping:
    /// bottom-left, bottom-right, top-right, top-left.
    std::array<Vec2, 4> corners{};

    // Meshes: texture coordinates (0..1 over the region, v down) and vertices, two floats a
    // vertex; triangles as index triples. Unweighted vertices are in the slot bone's space;
    // weighted ones are listed per vertex as bone count, then (bone index, x, y, weight) each.
    std::vector<float> uvs;
    std::vector<int> triangles;
    std::vector<float> vertices;
    bool weighted = false;
};

/// A named set of attachments, keyed by slot index and attachment name.
struct SkeletonSkin {
    std::string name;
    std::map<std::pair<int, std::string>, SkeletonAttachment> attachments;
    /// The attachment of that slot and name, or null.
    const SkeletonAttachment* find(int slot, const std::string& attachmentName) const;
};

/// An ik, transform or path constraint: names and order only (setup pose ignores them).
struct SkeletonConstraint {
    enum class Kind { Ik, Transform, Path };
    Kind kind = Kind::Ik;
    std::string name;
    int order = 0;
    std::vector<int> bones;
    std::string target;  // a bone (ik, transform) or a slot (path)
};

/// An event the animations may fire, with its default values.
struct SkeletonEvent {
    std::string name;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
    std::string audioPath;
};

enum class TimelineKind {
    Rotate, Translate, Scale, Shear, BoneOther,
    Attachment, Color, TwoColor, SlotOther,
    Deform, Event, DrawOrder, Ik, Transform, Path,
};

/// How a timeline moves from a key to the next.
enum class CurveKind { Linear, Stepped, Bezier };

/// One key of a bone or slot timeline.
struct TimelineKey {
    float time = 0.f;
    /// Rotate: the angle added to the setup rotation; translate and shear: x, y added; scale:
    /// x, y multiplying the setup scale; colour: red, green, blue, alpha (0..1).
    std::array<float, 4> values{};
    /// Attachment keys: the attachment shown from then on ("" for none).
    std::string name;
    CurveKind curve = CurveKind::Linear;
    /// The Bezier curve's control points (cx1, cy1, cx2, cy2) in key-time and value fractions.
    std::array<float, 4> bezier{};
};

/// One timeline of an animation: what it drives and when its keys fall.
struct SkeletonTimeline {
    TimelineKind kind = TimelineKind::Rotate;
    std::string target;  // bone, slot, constraint, or "skin/slot/attachment" for deforms; "" for events, draw order
    std::vector<float> times;
    /// The bone or slot index of bone and slot timelines (-1 for the others).
    int index = -1;
    /// The keys of rotate, translate, scale, shear, attachment and colour timelines, in time order.
    std::vector<TimelineKey> keys;
};

struct SkeletonAnimationData {
    std::string name;
    /// The last key time over all timelines (keys without a time are at 0).
    float duration = 0.f;
    std::vector<SkeletonTimeline> timelines;
    /// Event keys: time and event name, in file order.
    std::vector<std::pair<float, std::string>> events;
};

/// A skeleton as the standard skeletal-animation JSON export (3.x layout, later skin arrays
/// accepted) describes it. Immutable once loaded; shared by every node made from the same file.
struct SkeletonData {
    std::string hash;
    std::string version;
    std::string imagesPath;
    float width = 0.f, height = 0.f;

    std::vector<SkeletonBone> bones;
    std::vector<SkeletonSlot> slots;
    std::vector<SkeletonConstraint> constraints;
    /// "default" first when there is one, then the others in file order.
    std::vector<SkeletonSkin> skins;
    std::vector<SkeletonEvent> events;
    std::vector<SkeletonAnimationData> animations;

    /// Parses the JSON text; positions and sizes are multiplied by `scale`. Null and a log line
    /// naming `source` when the text is empty, not JSON, or has a wrong type or reference anywhere.
    static std::shared_ptr<SkeletonData> fromJson(const std::string& json, float scale = 1.0f,
                                                  const std::string& source = "skeleton");
    /// The same, with the reason in `error` and no log line.
    static std::shared_ptr<SkeletonData> parse(const std::string& json, float scale, std::string& error);

    /// Index of the named item, or -1.
    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const SkeletonSkin* findSkin(const std::string& name) const;
    const SkeletonAnimationData* findAnimation(const std::string& name) const;
    const SkeletonEvent* findEvent(const std::string& name) const;

    /// Corners of a region attachment on that slot's bone in skeleton space, setup pose (order as
    /// SkeletonAttachment::corners). With an atlas region, the quad shrinks to the packed part of
    /// the original picture, as its offsets and original size say.
    std::array<Vec2, 4> regionCorners(int slot, const SkeletonAttachment& attachment,
                                      const AtlasRegion* region = nullptr) const;
};

}  // namespace engine
