#pragma once

#include <array>

#include "engine/Geometry.h"
#include "engine/SkeletonData.h"

namespace engine::skeleton_math {

/// A bone's own transform: translate, then rotate, scale and shear (degrees, counter-clockwise).
AffineTransform localTransform(float x, float y, float rotation, float scaleX, float scaleY, float shearX,
                               float shearY);

/// The parent's part of the transform that a bone takes, by its transform mode.
AffineTransform inherited(const AffineTransform& parent, BoneTransformMode mode);

/// Fills every bone's world transform and every region attachment's corners.
void computeSetupPose(SkeletonData& data);

/// The four corners (bottom-left, bottom-right, top-right, top-left) of an attachment-local
/// rectangle, placed by the attachment's own transform and then the bone's.
std::array<Vec2, 4> placeRect(const SkeletonAttachment& attachment, const AffineTransform& bone, float left,
                              float bottom, float right, float top);

/// A region attachment's corners on a bone, shrunk to the packed part of an atlas region when
/// one is given.
std::array<Vec2, 4> regionRect(const SkeletonAttachment& attachment, const AffineTransform& bone,
                               const AtlasRegion* region);

}  // namespace engine::skeleton_math
