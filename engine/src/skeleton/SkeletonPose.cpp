/*
 * Holds the changing pose of one skeleton and turns it into points for drawing. Bone values start
 * from the setup pose, are blended by animation timelines, and are then combined down the bone
 * tree into world transforms. Callers need that order: applying animation changes only bone
 * values, slot colours and attachments, so updateWorld has to follow before regionCorners or
 * meshVertices give matching positions. Bones and slots share their indices with the skeleton
 * data, which supplies parents, transform modes and the setup values that keys are relative to.
 */
#include "engine/SkeletonPose.h"

#include <algorithm>
#include <cmath>

#include "SkeletonMath.h"
#include "engine/SkeletonAnimationState.h"
#include "engine/SkeletonAtlas.h"

namespace engine {

namespace {

// The index of the last key at or before `time` (0 before the first).
std::size_t keyAt(const std::vector<TimelineKey>& keys, float time) {
    // Keys must be sorted by time. When several share a time the last one wins: with keys at 0, 1,
    // 1 and 2, time 1 gives index 2.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const TimelineKey& key) { return t < key.time; });
    return after == keys.begin() ? 0 : static_cast<std::size_t>(after - keys.begin() - 1);
}

// The timeline's values at `time`: the keys' values, eased by the curve between them.
std::array<float, 4> valuesAt(const std::vector<TimelineKey>& keys, float time) {
    // The list must not be empty, since keyAt returns 0 even then; apply skips empty timelines
    // first.
    std::size_t i = keyAt(keys, time);
    const TimelineKey& key = keys[i];
    // Outside the keyed range nothing is extrapolated: the first key's values hold before it and
    // the last key's after it.
    if (i + 1 >= keys.size() || time <= key.time) return key.values;
    const TimelineKey& next = keys[i + 1];
    float span = next.time - key.time;
    float f = span > 0.f ? SkeletonPose::curveFraction(key, (time - key.time) / span) : 1.f;
    std::array<float, 4> out;
    for (int c = 0; c < 4; ++c) out[c] = key.values[c] + (next.values[c] - key.values[c]) * f;
    return out;
}

float mix(float from, float to, float alpha) {
    return from + (to - from) * alpha;
}

// Turns `from` towards `to` the short way round.
float mixAngle(float from, float to, float alpha) {
    // The remainder lies between -180 and 180, so turning from 350 to 10 gives +20, not -340. Half
    // way the result is 360; angles are not wrapped back.
    float delta = std::remainder(to - from, 360.f);
    return from + delta * alpha;
}

}  // namespace

SkeletonPose::SkeletonPose(const SkeletonData& data) : _data(data) {
    setToSetupPose();
}

void SkeletonPose::setToSetupPose() {
    // Assigning fresh entries also drops whatever earlier animation left behind. The setup world
    // transforms are copied too, so corners can be asked for before the first updateWorld.
    _bones.assign(_data.bones.size(), Bone{});
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        const SkeletonBone& setup = _data.bones[i];
        Bone& b = _bones[i];
        b.x = setup.x;
        b.y = setup.y;
        b.rotation = setup.rotation;
        b.scaleX = setup.scaleX;
        b.scaleY = setup.scaleY;
        b.shearX = setup.shearX;
        b.shearY = setup.shearY;
        b.world = setup.world;
    }
    _slots.assign(_data.slots.size(), Slot{});
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const Color4B& c = _data.slots[i].color;
        _slots[i].color = {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
        _slots[i].attachment = _data.slots[i].attachment;
    }
}

// Maps the share of time passed between two keys to the share of the value change. A stepped key
// stays at 0, so its value holds until keyAt moves on to the next key.
float SkeletonPose::curveFraction(const TimelineKey& key, float fraction) {
    fraction = std::clamp(fraction, 0.f, 1.f);
    if (key.curve == CurveKind::Stepped) return 0.f;
    if (key.curve == CurveKind::Linear) return fraction;
    // x(s) = fraction is solved for s by bisection, then y(s) is the eased fraction.
    const float cx1 = key.bezier[0], cy1 = key.bezier[1], cx2 = key.bezier[2], cy2 = key.bezier[3];
    auto bezier = [](float a, float b, float s) {
        float u = 1.f - s;
        return 3.f * u * u * s * a + 3.f * u * s * s * b + s * s * s;
    };
    // Halving the range works while x rises with s, which holds for cx1 and cx2 within 0 to 1.
    // With control points (0, 0) and (1, 0), fraction 0.5 leads to s = 0.5 and an eased value of
    // 0.125. The y values may leave 0 to 1, which lets a curve overshoot.
    float lo = 0.f, hi = 1.f, s = fraction;
    for (int i = 0; i < 32; ++i) {
        s = (lo + hi) / 2.f;
        if (bezier(cx1, cx2, s) < fraction) lo = s;
        else hi = s;
    }
    return bezier(cy1, cy2, s);
}

// Blends from the pose as it stands towards the animation's values, so the order of calls matters
// and alpha 1 replaces what was there. Rotate, translate and shear keys are offsets from the setup
// pose: with setup x 10, key 4 and current x 10, alpha 0.5 gives 12.
void SkeletonPose::apply(const SkeletonAnimationData& animation, float time, float alpha) {
    alpha = std::clamp(alpha, 0.f, 1.f);
    if (alpha <= 0.f) return;
    for (const SkeletonTimeline& timeline : animation.timelines) {
        if (timeline.keys.empty() || timeline.index < 0) continue;
        const std::size_t index = static_cast<std::size_t>(timeline.index);
        switch (timeline.kind) {
            case TimelineKind::Rotate:
            case TimelineKind::Translate:
            case TimelineKind::Scale:
            case TimelineKind::Shear: {
                if (index >= _bones.size()) continue;
                const SkeletonBone& setup = _data.bones[index];
                Bone& bone = _bones[index];
                std::array<float, 4> v = valuesAt(timeline.keys, time);
                if (timeline.kind == TimelineKind::Rotate) {
                    bone.rotation = mixAngle(bone.rotation, setup.rotation + v[0], alpha);
                } else if (timeline.kind == TimelineKind::Translate) {
                    bone.x = mix(bone.x, setup.x + v[0], alpha);
                    bone.y = mix(bone.y, setup.y + v[1], alpha);
                } else if (timeline.kind == TimelineKind::Scale) {
                    // Scale keys multiply the setup scale, so a key of 1 means unchanged. Setup 2
                    // with key 1.5 aims for 3.
                    bone.scaleX = mix(bone.scaleX, setup.scaleX * v[0], alpha);
                    bone.scaleY = mix(bone.scaleY, setup.scaleY * v[1], alpha);
                } else {
                    bone.shearX = mix(bone.shearX, setup.shearX + v[0], alpha);
                    bone.shearY = mix(bone.shearY, setup.shearY + v[1], alpha);
                }
                break;
            }
            case TimelineKind::Color: {
                if (index >= _slots.size()) continue;
                std::array<float, 4> v = valuesAt(timeline.keys, time);
                // Colour keys are absolute and do not build on the slot's setup colour.
                for (int c = 0; c < 4; ++c) _slots[index].color[c] = mix(_slots[index].color[c], v[c], alpha);
                break;
            }
            case TimelineKind::Attachment:
                // A name cannot be blended, so the slot switches once alpha reaches one half and
                // otherwise keeps its attachment.
                if (index >= _slots.size() || alpha < 0.5f) continue;
                _slots[index].attachment = timeline.keys[keyAt(timeline.keys, time)].name;
                break;
            default:
                break;
        }
    }
}

// Within a track the entry being faded out goes first, so that the current one can mix over it.
// Later tracks then blend over earlier ones. The pose is not reset here, so values without a
// timeline keep what they had.
void SkeletonPose::applyTracks(const SkeletonAnimationState& state) {
    for (int track : state.activeTracks()) {
        auto entry = state.getCurrent(track);
        if (!entry) continue;
        if (const SkeletonTrackEntry* from = entry->mixingFrom())
            apply(from->animation(), static_cast<float>(from->animationTime()));
        apply(entry->animation(), static_cast<float>(entry->animationTime()), entry->mixAlpha());
    }
}

void SkeletonPose::updateWorld() {
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        Bone& bone = _bones[i];
        const SkeletonBone& setup = _data.bones[i];
        AffineTransform local = skeleton_math::localTransform(0.f, 0.f, bone.rotation, bone.scaleX, bone.scaleY,
                                                              bone.shearX, bone.shearY);
        // One forward pass is enough because a parent must have a lower index than its child. A
        // bone whose parent index breaks this is placed as a root.
        if (setup.parent < 0 || static_cast<std::size_t>(setup.parent) >= i) {
            bone.world = local;
            bone.world.tx = bone.x;
            bone.world.ty = bone.y;
            continue;
        }
        const AffineTransform& parent = _bones[static_cast<std::size_t>(setup.parent)].world;
        bone.world = local.concat(skeleton_math::inherited(parent, setup.transform));
        // The origin goes through the parent's full transform, while the matrix above takes only
        // the part its mode inherits. A bone that ignores some of its parent's transform therefore
        // still stays attached to it.
        Vec2 origin = parent.apply(Vec2(bone.x, bone.y));
        bone.world.tx = origin.x;
        bone.world.ty = origin.y;
    }
}

std::array<Vec2, 4> SkeletonPose::regionCorners(int slot, const SkeletonAttachment& attachment,
                                                const AtlasRegion* region) const {
    AffineTransform bone;
    if (slot >= 0 && static_cast<std::size_t>(slot) < _data.slots.size()) {
        int b = _data.slots[static_cast<std::size_t>(slot)].bone;
        if (b >= 0 && static_cast<std::size_t>(b) < _bones.size()) bone = _bones[static_cast<std::size_t>(b)].world;
    }
    return skeleton_math::regionRect(attachment, bone, region);
}

std::vector<Vec2> SkeletonPose::meshVertices(int slot, const SkeletonAttachment& attachment) const {
    std::vector<Vec2> out;
    // One point is wanted per uv pair; if the vertex data runs out first, the result is shorter.
    const std::size_t count = attachment.uvs.size() / 2;
    out.reserve(count);
    if (!attachment.weighted) {
        AffineTransform bone;
        if (slot >= 0 && static_cast<std::size_t>(slot) < _data.slots.size()) {
            int b = _data.slots[static_cast<std::size_t>(slot)].bone;
            if (b >= 0 && static_cast<std::size_t>(b) < _bones.size()) bone = _bones[static_cast<std::size_t>(b)].world;
        }
        for (std::size_t v = 0; v + 1 < attachment.vertices.size() && out.size() < count; v += 2)
            out.push_back(bone.apply(Vec2(attachment.vertices[v], attachment.vertices[v + 1])));
        return out;
    }
    // Each weighted vertex is a bone count followed by index, x, y and weight for each bone. For
    // example 2, 0, 10, 0, 0.5, 1, 4, 0, 0.5 is one vertex shared equally by bones 0 and 1, with
    // its position given in each bone's own space. The slot plays no part here.
    const std::vector<float>& w = attachment.vertices;
    std::size_t at = 0;
    while (at < w.size() && out.size() < count) {
        std::size_t bones = static_cast<std::size_t>(w[at++]);
        Vec2 point;
        for (std::size_t b = 0; b < bones && at + 3 < w.size() + 1; ++b, at += 4) {
            std::size_t index = static_cast<std::size_t>(w[at]);
            // An unknown bone adds nothing, and its weight is not shared out among the others.
            if (index >= _bones.size()) continue;
            Vec2 p = _bones[index].world.apply(Vec2(w[at + 1], w[at + 2]));
            point.x += p.x * w[at + 3];
            point.y += p.y * w[at + 3];
        }
        out.push_back(point);
    }
    return out;
}

}  // namespace engine
