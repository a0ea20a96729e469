/*
 * Turns the bone list of a loaded skeleton into world transforms for the setup pose, places the
 * region pictures of its skins on them, and looks items up by name. computeSetupPose walks the
 * bones once, combining each local transform with what inherited() lets through from the parent,
 * so a parent has to stand before its children in the list. It then stores four corners per region
 * attachment through regionCorners, which goes by way of regionRect and placeRect. The name
 * lookups report a miss as -1 or null.
 */
#include "engine/SkeletonData.h"

#include <cmath>

#include "SkeletonMath.h"
#include "engine/SkeletonAtlas.h"

namespace engine {

namespace skeleton_math {

namespace {
constexpr float kDegrees = 3.14159265358979323846f / 180.f;

AffineTransform linear(const AffineTransform& t) {
    AffineTransform out = t;
    out.tx = out.ty = 0.f;
    return out;
}

}  // namespace

// Gives the linear part of the parent that a child takes over; translation is dropped because
// computeSetupPose places the origin itself. For a parent turned by 90 degrees with scales 2 and
// 3, (a, b, c, d) is (0, 2, -3, 0): NoRotationOrReflection sets a = 2 and d = 3, while NoScale
// gives (0, 1, -1, 0).
AffineTransform inherited(const AffineTransform& parent, BoneTransformMode mode) {
    AffineTransform p = linear(parent);
    float lenX = std::sqrt(p.a * p.a + p.b * p.b);
    float lenY = std::sqrt(p.c * p.c + p.d * p.d);
    switch (mode) {
        case BoneTransformMode::Normal:
            return p;
        case BoneTransformMode::OnlyTranslation:
            return AffineTransform::IDENTITY;
        case BoneTransformMode::NoRotationOrReflection: {
            // The parent's scale along its own axes, without turning.
            AffineTransform out;
            out.a = lenX;
            out.d = lenY;
            return out;
        }
        case BoneTransformMode::NoScale:
        case BoneTransformMode::NoScaleOrReflection: {
            // The parent's turn, without its scale.
            AffineTransform out;
            if (lenX > 0.f) {
                out.a = p.a / lenX;
                out.b = p.b / lenX;
            }
            // Turning the x axis by a right angle rebuilds the y axis without a flip: for a parent
            // of (2, 0, 0, -3) this gives d = 1, where plain NoScale keeps d = -1. A y axis of
            // zero length takes the same way, since it cannot be divided by its length.
            if (mode == BoneTransformMode::NoScaleOrReflection || lenY <= 0.f) {
                out.c = -out.b;
                out.d = out.a;
            } else {
                out.c = p.c / lenY;
                out.d = p.d / lenY;
            }
            return out;
        }
    }
    return p;
}

// The y axis has an angle of its own, 90 degrees on from the x axis, so unequal shears skew the
// two apart.
AffineTransform localTransform(float x, float y, float rotation, float scaleX, float scaleY, float shearX,
                               float shearY) {
    float rx = (rotation + shearX) * kDegrees;
    float ry = (rotation + 90.f + shearY) * kDegrees;
    AffineTransform t;
    t.a = std::cos(rx) * scaleX;
    t.b = std::sin(rx) * scaleX;
    t.c = std::cos(ry) * scaleY;
    t.d = std::sin(ry) * scaleY;
    t.tx = x;
    t.ty = y;
    return t;
}

void computeSetupPose(SkeletonData& data) {
    for (SkeletonBone& bone : data.bones) {
        AffineTransform local =
            localTransform(0.f, 0.f, bone.rotation, bone.scaleX, bone.scaleY, bone.shearX, bone.shearY);
        if (bone.parent < 0) {
            bone.world = local;
            bone.world.tx = bone.x;
            bone.world.ty = bone.y;
            continue;
        }
        const AffineTransform& parent = data.bones[static_cast<std::size_t>(bone.parent)].world;
        bone.world = local.concat(inherited(parent, bone.transform));
        // The origin goes through the whole parent transform whatever the mode, so even an
        // OnlyTranslation child is carried round by a turned parent.
        Vec2 origin = parent.apply(Vec2(bone.x, bone.y));
        bone.world.tx = origin.x;
        bone.world.ty = origin.y;
    }
    for (SkeletonSkin& skin : data.skins) {
        for (auto& [key, attachment] : skin.attachments) {
            if (attachment.type != AttachmentType::Region) continue;
            attachment.corners = data.regionCorners(key.first, attachment);
        }
    }
}

std::array<Vec2, 4> regionRect(const SkeletonAttachment& attachment, const AffineTransform& bone,
                               const AtlasRegion* region) {
    float w = attachment.width, h = attachment.height;
    float left = -w / 2.f, bottom = -h / 2.f, right = w / 2.f, top = h / 2.f;
    if (region && region->originalWidth > 0 && region->originalHeight > 0) {
        // The packed picture covers only part of the original: shrink to it.
        float sx = w / static_cast<float>(region->originalWidth);
        float sy = h / static_cast<float>(region->originalHeight);
        left += static_cast<float>(region->offsetX) * sx;
        bottom += static_cast<float>(region->offsetY) * sy;
        right = left + static_cast<float>(region->width) * sx;
        top = bottom + static_cast<float>(region->height) * sy;
    }
    return placeRect(attachment, bone, left, bottom, right, top);
}

std::array<Vec2, 4> placeRect(const SkeletonAttachment& attachment, const AffineTransform& bone, float left,
                              float bottom, float right, float top) {
    // The attachment's own transform applies first, then the bone's. Corners come out as bottom
    // left, bottom right, top right, top left.
    AffineTransform own = localTransform(attachment.x, attachment.y, attachment.rotation, attachment.scaleX,
                                         attachment.scaleY, 0.f, 0.f);
    AffineTransform toSkeleton = own.concat(bone);
    return {toSkeleton.apply(Vec2(left, bottom)), toSkeleton.apply(Vec2(right, bottom)),
            toSkeleton.apply(Vec2(right, top)), toSkeleton.apply(Vec2(left, top))};
}

}  // namespace skeleton_math

const SkeletonAttachment* SkeletonSkin::find(int slot, const std::string& attachmentName) const {
    auto it = attachments.find({slot, attachmentName});
    return it == attachments.end() ? nullptr : &it->second;
}

int SkeletonData::findBone(const std::string& name) const {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const SkeletonSkin* SkeletonData::findSkin(const std::string& name) const {
    for (const SkeletonSkin& skin : skins) {
        if (skin.name == name) return &skin;
    }
    return nullptr;
}

const SkeletonAnimationData* SkeletonData::findAnimation(const std::string& name) const {
    for (const SkeletonAnimationData& animation : animations) {
        if (animation.name == name) return &animation;
    }
    return nullptr;
}

const SkeletonEvent* SkeletonData::findEvent(const std::string& name) const {
    for (const SkeletonEvent& event : events) {
        if (event.name == name) return &event;
    }
    return nullptr;
}

std::array<Vec2, 4> SkeletonData::regionCorners(int slot, const SkeletonAttachment& attachment,
                                                const AtlasRegion* region) const {
    // A slot or bone index out of range leaves this default transform in use.
    AffineTransform bone;
    if (slot >= 0 && static_cast<std::size_t>(slot) < slots.size()) {
        int b = slots[static_cast<std::size_t>(slot)].bone;
        if (b >= 0 && static_cast<std::size_t>(b) < bones.size()) bone = bones[static_cast<std::size_t>(b)].world;
    }
    return skeleton_math::regionRect(attachment, bone, region);
}

}  // namespace engine
