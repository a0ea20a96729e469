#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/SkeletonData.h"

namespace engine {
class SkeletonAnimationState;
}

namespace engine {

struct AtlasRegion;

/// A skeleton posed at a moment: every bone's local values and world transform, every slot's
/// colour and attachment. Starts in setup pose; animations are applied on top, each with a
/// weight, and `updateWorld` then places the bones. Independent of any node.
class SkeletonPose {
public:
    struct Bone {
        float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f, shearX = 0.f, shearY = 0.f;
        AffineTransform world;
    };
    struct Slot {
        std::array<float, 4> color{1.f, 1.f, 1.f, 1.f};  // red, green, blue, alpha (0..1)
        std::string attachment;
    };

    explicit SkeletonPose(const SkeletonData& data);

    /// Back to the setup pose (world transforms included).
    void setToSetupPose();
    /// Applies the animation at `time` seconds with weight `alpha` (0..1): bone values move that
    /// far from where they are towards the animation's, colours likewise; attachments change
    /// when alpha is at least one half. Times before the first key use the first key.
    void apply(const SkeletonAnimationData& animation, float time, float alpha = 1.f);
    /// Applies each track's current animation at its time, in track order; an entry being mixed
    /// from goes under the one replacing it, which weighs as far as the mix has come.
    void applyTracks(const SkeletonAnimationState& state);
    /// Places every bone from its local values and its parent, in bone order.
    void updateWorld();

    const std::vector<Bone>& bones() const { return _bones; }
    const std::vector<Slot>& slots() const { return _slots; }

    /// Corners of a region attachment of that slot in skeleton space (bottom-left, bottom-right,
    /// top-right, top-left), shrunk to the packed part of an atlas region when one is given.
    std::array<Vec2, 4> regionCorners(int slot, const SkeletonAttachment& attachment,
                                      const AtlasRegion* region = nullptr) const;
    /// The skeleton-space points of a mesh attachment of that slot, one a vertex.
    std::vector<Vec2> meshVertices(int slot, const SkeletonAttachment& attachment) const;

    /// The value a curve gives at `fraction` (0..1) of the way from a key to the next.
    static float curveFraction(const TimelineKey& key, float fraction);

private:
    const SkeletonData& _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
};

}  // namespace engine
