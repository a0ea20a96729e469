/*
 * Loads skeletons and texture atlases from literals held in memory and checks what the parsers
 * make of them, then loads both together through a file reader. The good inputs cover two layouts
 * of skins and two of atlas text, and the expected numbers are worked out by hand from those
 * literals, so a change to a literal means changing the checks that quote it. The damaged inputs
 * go through in loops, where a null result and exactly one log line are required. Log lines are
 * gathered by a scoped capture object that takes over the process-wide sink while it lives.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/SkeletonAssets.h"
#include "engine/SkeletonAtlas.h"
#include "engine/SkeletonData.h"

using namespace engine;

namespace {

// Skins in the 3.x object layout; names and durations as a game plays them.
const char* kObjectSkins = R"({
  "skeleton": {"hash": "h1", "spine": "3.5.51", "width": 200, "height": 300},
  "bones": [{"name": "root"}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
  "skins": {"default": {"body": {"body": {"width": 200, "height": 300}}}},
  "animations": {
    "walk": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.6, "angle": 8},
                                            {"time": 1.2, "angle": 0}]}}},
    "std": {"bones": {"root": {"translate": [{"time": 0}, {"time": 1.0, "x": 4}]}}},
    "open": {"slots": {"body": {"color": [{"time": 0.25, "color": "ffffff00"}, {"time": 0.5, "color": "ffffffff"}]}}}
  }
})";

// The later array layout of skins, with keys that leave out "time" (they fall at 0).
const char* kArraySkins = R"({
  "skeleton": {"spine": "4.0.31"},
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 5}],
  "slots": [{"name": "arm", "bone": "arm", "attachment": "arm"}],
  "skins": [
    {"name": "red", "attachments": {"arm": {"arm": {"path": "arm-red", "width": 10, "height": 4}}}},
    {"name": "default", "attachments": {"arm": {"arm": {"width": 10, "height": 4},
                                                 "tip": {"type": "point", "x": 3}}}},
    {"name": "empty"}
  ],
  "animations": {
    "wave": {"bones": {"arm": {"rotate": [{"value": 10}, {"time": 0.75, "value": -10}],
                               "translatex": [{"time": 1.5, "value": 2}]}}},
    "still": {"bones": {"arm": {"rotate": [{"value": 3}]}}},
    "bend": {"attachments": {"default": {"arm": {"arm": {"deform": [{}, {"time": 0.4, "vertices": [1, 2]}]}}}}}
  }
})";

// A hand-written export in the 3.x layout with the usual parts of a figure.
const char* kFigure = R"({
  "skeleton": {"hash": "Xq3kM+7pQ", "spine": "3.6.53", "width": 180.5, "height": 320, "images": "./images/"},
  "bones": [
    {"name": "root"},
    {"name": "hip", "parent": "root", "x": 10, "y": 20},
    {"name": "torso", "parent": "hip", "length": 50, "y": 30, "rotation": 90},
    {"name": "head", "parent": "torso", "length": 40, "x": 50},
    {"name": "arm", "parent": "torso", "length": 30, "x": 40, "y": -10, "rotation": 120, "scaleX": 1.2,
     "shearY": 5},
    {"name": "hand", "parent": "arm", "x": 30, "transform": "noScale"},
    {"name": "target", "parent": "root", "x": 60, "y": 40}
  ],
  "slots": [
    {"name": "torso", "bone": "torso", "attachment": "torso"},
    {"name": "head", "bone": "head", "attachment": "head", "color": "ffeeddcc", "dark": "102030"},
    {"name": "eye", "bone": "head", "attachment": "eye-open", "blend": "additive"},
    {"name": "arm", "bone": "arm", "attachment": "arm"},
    {"name": "hitbox", "bone": "torso", "attachment": "hitbox"},
    {"name": "clip", "bone": "root", "attachment": "clip"}
  ],
  "ik": [{"name": "reach", "order": 1, "bones": ["arm", "hand"], "target": "target", "mix": 0.5,
          "bendPositive": false}],
  "transform": [{"name": "follow", "order": 2, "bones": ["hand"], "target": "head", "rotateMix": 0.3}],
  "skins": {
    "default": {
      "torso": {"torso": {"x": 25, "rotation": -90, "width": 60, "height": 70}},
      "head": {"head": {"x": 20, "rotation": -90, "width": 40, "height": 60, "color": "ff000080"}},
      "eye": {"eye-open": {"name": "eyes/open", "x": 30, "y": 5, "width": 12, "height": 8},
              "eye-shut": {"path": "eyes/shut", "x": 30, "y": 5, "width": 12, "height": 3}},
      "arm": {"arm": {"type": "mesh", "path": "arm-skin", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2],
                      "vertices": [0, 0, 30, 0, 30, 10], "hull": 3, "edges": [0, 2, 2, 4, 4, 0],
                      "width": 30, "height": 10},
              "arm-long": {"type": "linkedmesh", "parent": "arm", "skin": "default", "width": 40, "height": 10}},
      "hitbox": {"hitbox": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 10, 0, 5, 10]}},
      "clip": {"clip": {"type": "clipping", "end": "arm", "vertexCount": 3, "vertices": [0, 0, 1, 0, 0, 1]},
               "muzzle": {"type": "point", "x": 4, "y": 2, "rotation": 30},
               "route": {"type": "path", "closed": false, "lengths": [10], "vertexCount": 2, "vertices": [0, 0, 1, 1]}}
    },
    "blue": {"head": {"head": {"path": "head-blue", "x": 20, "rotation": -90, "width": 40, "height": 60}}}
  },
  "events": {"footstep": {"int": 1, "float": 0.5, "string": "left"}, "shout": {"audio": "shout.mp3"}},
  "animations": {
    "walk": {
      "bones": {
        "hip": {"rotate": [{"time": 0, "angle": 0, "curve": [0.25, 0, 0.75, 1]}, {"time": 0.6, "angle": 5},
                           {"time": 1.2333, "angle": 0}],
                "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.6, "x": 0, "y": 4, "curve": "stepped"}],
                "scale": [{"time": 0.3, "x": 1.1, "y": 0.9}],
                "shear": [{"time": 0.9, "x": 3, "y": 0}]}
      },
      "slots": {"eye": {"attachment": [{"time": 0.4, "name": "eye-shut"}, {"time": 0.5, "name": "eye-open"}],
                        "color": [{"time": 0, "color": "ffffffff"}, {"time": 1.0, "color": "ffffff80"}]},
                "head": {"twoColor": [{"time": 0.2, "light": "ffffffff", "dark": "000000"}]}},
      "events": [{"time": 0.3, "name": "footstep"}, {"time": 0.9, "name": "footstep", "int": 2}],
      "drawOrder": [{"time": 0.8, "offsets": [{"slot": "arm", "offset": -2}]}, {"time": 1.1}]
    },
    "jump": {
      "ik": {"reach": [{"time": 0, "mix": 1}, {"time": 0.8, "mix": 0, "bendPositive": true}]},
      "transform": {"follow": [{"time": 0.3, "rotateMix": 1}]},
      "deform": {"default": {"arm": {"arm": [{"time": 0}, {"time": 0.9, "offset": 2, "vertices": [1, 1]}]}}}
    },
    "shuffle": {"draworder": [{"time": 2.5, "offsets": []}], "events": [{"time": 0.1, "name": "shout"}]},
    "empty": {}
  }
})";

// Looks an animation up by name and returns a reference in every case, so callers can read a
// member straight away. A missing name is recorded as a failure, and the shared empty animation
// stands in for it so that the test goes on without touching null. It uses EXPECT because ASSERT
// returns without a value and so works only in void functions. The reference points into data,
// which has to outlive it.
const SkeletonAnimationData& animation(const SkeletonData& data, const std::string& name) {
    const SkeletonAnimationData* a = data.findAnimation(name);
    EXPECT_NE(a, nullptr) << name;
    static const SkeletonAnimationData none;
    return a ? *a : none;
}

// Compares the axes one by one with an absolute tolerance, because a quarter turn computed through
// sine and cosine leaves tiny remainders where the exact value is 0. A relative comparison would
// reject such a remainder.
void expectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

// Collects log lines while it is in scope. The sink holds a pointer to this object, so it must
// stay where it was built and must not be copied. Captures must not overlap either: the one that
// ends first empties the sink for both.
class LogCapture {
public:
    LogCapture() {
        setLogToStderr(false);
        setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    // The sink is emptied here, before the members are destroyed, so no message can reach a vector
    // that is gone. Because this is a destructor, it also runs when an ASSERT leaves the test
    // early.
    ~LogCapture() {
        setLogSink({});
        setLogToStderr(true);
    }
    // One element per sink call in order of arrival, so its size is the number of messages logged.
    std::vector<std::string> lines;
};

// The duration is the time of the latest key, not the distance between first and last: "open" has
// keys at 0.25 and 0.5 and lasts 0.5, not 0.25.
TEST(SkeletonData, ObjectSkinLayoutGivesNamesAndDurations) {
    auto data = SkeletonData::fromJson(kObjectSkins);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->hash, "h1");
    EXPECT_EQ(data->version, "3.5.51");
    ASSERT_EQ(data->animations.size(), 3u);
    EXPECT_FLOAT_EQ(animation(*data, "walk").duration, 1.2f);
    EXPECT_FLOAT_EQ(animation(*data, "std").duration, 1.0f);
    EXPECT_FLOAT_EQ(animation(*data, "open").duration, 0.5f);
    // The size check is fatal because the next line indexes the vector.
    ASSERT_EQ(data->skins.size(), 1u);
    EXPECT_EQ(data->skins[0].name, "default");
}

// Skins here form a list whose order the loader changes: "default" is written second but ends up
// at index 0, while "red" and "empty" keep their order behind it. Other code can therefore take
// skins[0] as the default skin.
TEST(SkeletonData, ArraySkinLayoutPutsDefaultFirstAndKeysWithoutTimeAtZero) {
    auto data = SkeletonData::fromJson(kArraySkins);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->skins.size(), 3u);
    EXPECT_EQ(data->skins[0].name, "default");
    EXPECT_EQ(data->skins[1].name, "red");
    // A skin without an "attachments" key is accepted and holds nothing.
    EXPECT_EQ(data->skins[2].name, "empty");
    EXPECT_TRUE(data->skins[2].attachments.empty());

    // Attachments are looked up by slot index and name. Slot 0 is "arm", the one slot of this
    // skeleton. The picture is named by the "path" key when there is one, here "arm-red".
    const SkeletonAttachment* red = data->findSkin("red")->find(0, "arm");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->path, "arm-red");
    // The attachment's name need not match the slot's name: "tip" lives in slot "arm" next to the
    // attachment "arm".
    const SkeletonAttachment* tip = data->skins[0].find(0, "tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->type, AttachmentType::Point);

    // The duration is taken over all timelines of the animation. In "wave" the rotation ends at
    // 0.75 and the x translation at 1.5, so 1.5 wins. "still" has a single key without a time,
    // which counts as 0 and gives a duration of 0.
    EXPECT_FLOAT_EQ(animation(*data, "wave").duration, 1.5f);
    EXPECT_FLOAT_EQ(animation(*data, "still").duration, 0.f);
    EXPECT_FLOAT_EQ(animation(*data, "bend").duration, 0.4f);
    const SkeletonAnimationData& bend = animation(*data, "bend");
    ASSERT_EQ(bend.timelines.size(), 1u);
    EXPECT_EQ(bend.timelines[0].kind, TimelineKind::Deform);
    // A deform timeline has to name three things, so its target joins skin, slot and attachment
    // with slashes. The empty first key {} still counts as a key at time 0, hence two times.
    EXPECT_EQ(bend.timelines[0].target, "default/arm/arm");
    EXPECT_EQ(bend.timelines[0].times, (std::vector<float>{0.f, 0.4f}));
}

// Walks through the full figure part by part. Bones and slots are addressed through their
// looked-up indices rather than by fixed positions, so reordering them in the literal leaves most
// of these checks valid.
TEST(SkeletonData, RealisticExportKeepsItsPartsAndDurations) {
    auto data = SkeletonData::fromJson(kFigure);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->hash, "Xq3kM+7pQ");
    EXPECT_EQ(data->version, "3.6.53");
    EXPECT_EQ(data->imagesPath, "./images/");
    EXPECT_FLOAT_EQ(data->width, 180.5f);
    EXPECT_FLOAT_EQ(data->height, 320.f);

    ASSERT_EQ(data->bones.size(), 7u);
    // The parent is stored as an index into the bone list, not as a name, so it is compared with
    // another lookup result.
    EXPECT_EQ(data->bones[data->findBone("head")].parent, data->findBone("torso"));
    EXPECT_EQ(data->bones[data->findBone("hand")].transform, BoneTransformMode::NoScale);
    EXPECT_FLOAT_EQ(data->bones[data->findBone("arm")].scaleX, 1.2f);

    ASSERT_EQ(data->slots.size(), 6u);
    const SkeletonSlot& head = data->slots[data->findSlot("head")];
    // Slot colours are hexadecimal in the order red, green, blue, alpha. The dark colour has six
    // digits and no alpha, and its presence is kept as a flag of its own.
    EXPECT_EQ(head.color, Color4B(0xff, 0xee, 0xdd, 0xcc));
    EXPECT_TRUE(head.hasDarkColor);
    EXPECT_EQ(head.darkColor, Color3B(0x10, 0x20, 0x30));
    EXPECT_EQ(data->slots[data->findSlot("eye")].blend, SlotBlend::Additive);
    // The slot keeps the attachment's name, not its picture path: "eye-open" here, although that
    // attachment draws "eyes/open".
    EXPECT_EQ(data->slots[data->findSlot("eye")].attachment, "eye-open");

    // Both kinds of constraint share one list, told apart by kind. The file gives the ik
    // constraint order 1 and the transform constraint order 2, and they stand in that sequence.
    ASSERT_EQ(data->constraints.size(), 2u);
    EXPECT_EQ(data->constraints[0].kind, SkeletonConstraint::Kind::Ik);
    EXPECT_EQ(data->constraints[0].name, "reach");
    // The constrained bones are resolved to indices, while the target stays a name.
    EXPECT_EQ(data->constraints[0].bones, (std::vector<int>{data->findBone("arm"), data->findBone("hand")}));
    EXPECT_EQ(data->constraints[0].target, "target");
    EXPECT_EQ(data->constraints[1].kind, SkeletonConstraint::Kind::Transform);

    const SkeletonSkin& skin = data->skins[0];
    EXPECT_EQ(skin.name, "default");
    // One row of the attachment table: where to look it up, then the type and picture path it must
    // have.
    struct Expect {
        const char* slot;
        const char* name;
        AttachmentType type;
        const char* path;
    };
    // The rows cover the ways a path is found. "eye-shut" has a "path" key, "eye-open" has only a
    // "name" key, and "torso" has neither and falls back to its own key. The linked mesh
    // "arm-long" also uses its own name and does not take "arm-skin" from the mesh it is linked
    // to.
    const Expect attachments[] = {
        {"torso", "torso", AttachmentType::Region, "torso"},
        {"eye", "eye-open", AttachmentType::Region, "eyes/open"},
        {"eye", "eye-shut", AttachmentType::Region, "eyes/shut"},
        {"arm", "arm", AttachmentType::Mesh, "arm-skin"},
        {"arm", "arm-long", AttachmentType::LinkedMesh, "arm-long"},
        {"hitbox", "hitbox", AttachmentType::BoundingBox, "hitbox"},
        {"clip", "clip", AttachmentType::Clipping, "clip"},
        {"clip", "muzzle", AttachmentType::Point, "muzzle"},
        {"clip", "route", AttachmentType::Path, "route"},
    };
    for (const Expect& e : attachments) {
        const SkeletonAttachment* a = skin.find(data->findSlot(e.slot), e.name);
        ASSERT_NE(a, nullptr) << e.name;
        EXPECT_EQ(a->type, e.type) << e.name;
        EXPECT_EQ(a->path, e.path) << e.name;
    }
    // Position and rotation are kept relative to the bone, just as written. The tint "ff000080"
    // gives alpha 0x80, which is 128, and it is not mixed with the slot's own colour "ffeeddcc".
    const SkeletonAttachment* headRegion = skin.find(data->findSlot("head"), "head");
    ASSERT_NE(headRegion, nullptr);
    EXPECT_FLOAT_EQ(headRegion->x, 20.f);
    EXPECT_FLOAT_EQ(headRegion->rotation, -90.f);
    EXPECT_FLOAT_EQ(headRegion->width, 40.f);
    EXPECT_FLOAT_EQ(headRegion->height, 60.f);
    EXPECT_EQ(headRegion->color, Color4B(255, 0, 0, 128));
    // The skin "blue" uses the same slot and attachment name as the default skin with another
    // picture, which is how one skin replaces part of another.
    EXPECT_EQ(data->findSkin("blue")->find(data->findSlot("head"), "head")->path, "head-blue");

    ASSERT_NE(data->findEvent("footstep"), nullptr);
    EXPECT_EQ(data->findEvent("footstep")->intValue, 1);
    EXPECT_FLOAT_EQ(data->findEvent("footstep")->floatValue, 0.5f);
    EXPECT_EQ(data->findEvent("footstep")->stringValue, "left");
    EXPECT_EQ(data->findEvent("shout")->audioPath, "shout.mp3");

    // Different timelines decide these durations. "walk" ends with the hip rotation at 1.2333,
    // after the draw order key at 1.1. "jump" ends with the deform key at 0.9, after the ik key at
    // 0.8. "shuffle" ends with a draw order key at 2.5, although that key moves no slot and its
    // section is spelled in lower case.
    EXPECT_FLOAT_EQ(animation(*data, "walk").duration, 1.2333f);
    EXPECT_FLOAT_EQ(animation(*data, "jump").duration, 0.9f);
    EXPECT_FLOAT_EQ(animation(*data, "shuffle").duration, 2.5f);
    EXPECT_FLOAT_EQ(animation(*data, "empty").duration, 0.f);

    const SkeletonAnimationData& walk = animation(*data, "walk");
    // Reading an absent kind from the map yields 0, so a missing timeline shows up as 0 against 1
    // and one split in two shows up as 2. The two footsteps are two keys of a single event
    // timeline.
    std::map<TimelineKind, int> kinds;
    for (const SkeletonTimeline& t : walk.timelines) ++kinds[t.kind];
    for (TimelineKind k : {TimelineKind::Rotate, TimelineKind::Translate, TimelineKind::Scale, TimelineKind::Shear,
                           TimelineKind::Attachment, TimelineKind::Color, TimelineKind::TwoColor,
                           TimelineKind::Event, TimelineKind::DrawOrder}) {
        EXPECT_EQ(kinds[k], 1) << static_cast<int>(k);
    }
    // The list holds only time and name, in key order. The second footstep's own "int" value of 2
    // is not part of it.
    EXPECT_EQ(walk.events, (std::vector<std::pair<float, std::string>>{{0.3f, "footstep"}, {0.9f, "footstep"}}));
    // The deform keys sit under "deform" here and under "attachments" in the array layout above.
    // Both must give the same kind of timeline.
    std::map<TimelineKind, int> jumpKinds;
    for (const SkeletonTimeline& t : animation(*data, "jump").timelines) ++jumpKinds[t.kind];
    EXPECT_EQ(jumpKinds[TimelineKind::Ik], 1);
    EXPECT_EQ(jumpKinds[TimelineKind::Transform], 1);
    EXPECT_EQ(jumpKinds[TimelineKind::Deform], 1);
}

// Checks world positions that follow from chaining local ones, root to hip to torso to head, and
// then the corners of a picture fixed to the last bone.
TEST(SkeletonData, SetupPosePlacesBonesAndRegionCorners) {
    auto data = SkeletonData::fromJson(kFigure);
    ASSERT_NE(data, nullptr);
    // torso turns 90 degrees on a hip at (10, 20): its x axis points up.
    const SkeletonBone& torso = data->bones[data->findBone("torso")];
    // The hip is not turned, so the torso's offset (0, 30) simply adds to (10, 20). The members a
    // and b hold the direction of the bone's x axis: cos 90 = 0 and sin 90 = 1.
    expectNear({torso.world.tx, torso.world.ty}, {10, 50}, "torso origin");
    expectNear({torso.world.a, torso.world.b}, {0, 1}, "torso x axis");
    const SkeletonBone& head = data->bones[data->findBone("head")];
    // The head is 50 along the torso's x axis, which points up, so it moves from (10, 50) to (10,
    // 100).
    expectNear({head.world.tx, head.world.ty}, {10, 100}, "head origin");

    // The head picture sits 20 along the head bone and turns back by 90: upright, 40 x 60.
    const SkeletonAttachment* region = data->skins[0].find(data->findSlot("head"), "head");
    ASSERT_NE(region, nullptr);
    // The centre is 20 further up, at (10, 120). Half of 40 to each side gives x from -10 to 30,
    // and half of 60 gives y from 90 to 150. The corners run counter-clockwise from the bottom
    // left.
    const Vec2 expected[4] = {{-10, 90}, {30, 90}, {30, 150}, {-10, 150}};
    for (int i = 0; i < 4; ++i) expectNear(region->corners[i], expected[i], "head corner " + std::to_string(i));

    // A skeleton scale shrinks positions and sizes alike.
    auto half = SkeletonData::fromJson(kFigure, 0.5f);
    ASSERT_NE(half, nullptr);
    const SkeletonAttachment* small = half->skins[0].find(half->findSlot("head"), "head");
    // The first corner goes from (-10, 90) to (-5, 45). The header's width follows too, from 180.5
    // to 90.25.
    for (int i = 0; i < 4; ++i) expectNear(small->corners[i], expected[i] * 0.5f, "half corner " + std::to_string(i));
    EXPECT_FLOAT_EQ(half->width, 90.25f);
}

// Runs the same pair of bones through the five transform modes. The modes change only which part
// of the parent's turn and stretch reaches the child's axes, not where the child sits.
TEST(SkeletonData, TransformModesTakeTheirPartOfTheParent) {
    struct Case {
        const char* mode;
        // Expected direction and length of the child's x axis in the world. The parent contributes
        // a turn, which makes (1, 0) into (0, 1), and a stretch of 2. "normal" takes both,
        // "noScale" only the turn, "noRotationOrReflection" only the stretch, and
        // "onlyTranslation" neither.
        Vec2 xAxis;
    };
    // Parent turned 90 degrees and stretched twice along its x axis; the child sits 10 along it.
    const Case cases[] = {{"normal", {0, 2}},
                          {"onlyTranslation", {1, 0}},
                          {"noRotationOrReflection", {2, 0}},
                          {"noScale", {0, 1}},
                          {"noScaleOrReflection", {0, 1}}};
    for (const Case& c : cases) {
        // The mode is spliced in as the file would spell it. The parent is listed first, so the
        // child is bone 1.
        std::string json = std::string(R"({"bones": [{"name": "p", "rotation": 90, "scaleX": 2},)") +
                           R"({"name": "c", "parent": "p", "x": 10, "transform": ")" + c.mode + R"("}]})";
        auto data = SkeletonData::fromJson(json);
        ASSERT_NE(data, nullptr) << c.mode;
        const AffineTransform& w = data->bones[1].world;
        // The origin is the same in all modes because the offset goes through the whole parent
        // matrix: 10 along x, stretched to 20 and turned upwards.
        expectNear({w.tx, w.ty}, {0, 20}, std::string(c.mode) + " origin");
        expectNear({w.a, w.b}, c.xAxis, std::string(c.mode) + " x axis");
    }
}

// A packer may cut away the empty border of a picture. The quad must then cover only the part that
// was kept, at the place it had in the whole picture.
TEST(SkeletonData, AtlasRegionShrinksTheQuadToItsPackedPart) {
    auto data = SkeletonData::fromJson(
        R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
            "skins": {"default": {"s": {"a": {"width": 100, "height": 100}}}}})");
    ASSERT_NE(data, nullptr);
    // The region is filled in by hand, so no atlas is parsed. Its original size equals the
    // attachment's 100 x 100, which makes one atlas pixel one skeleton unit.
    AtlasRegion region;
    region.width = 50;
    region.height = 40;
    region.offsetX = 10;
    region.offsetY = 20;
    region.originalWidth = 100;
    region.originalHeight = 100;
    auto corners = data->regionCorners(0, *data->skins[0].find(0, "a"), &region);
    // The whole picture reaches from -50 to 50. The offset (10, 20) counts from its bottom left,
    // giving (-40, -30), and adding the packed 50 x 40 gives the top right corner (10, 10).
    expectNear(corners[0], {-40, -30}, "bottom-left");
    expectNear(corners[2], {10, 10}, "top-right");
}

// Damage anywhere in the file rejects the whole skeleton; no half-filled object comes back.
TEST(SkeletonData, DamagedJsonGivesNullAndALogLine) {
    // The inputs range from text that is not JSON, through JSON of the wrong shape, to names that
    // refer to nothing. Some are subtle: "12" is a string and not a number, 1e300 fits a double
    // but not a float, and an event's "int" may not be 1.5.
    const char* damaged[] = {
        "",
        "not json {",
        "[1, 2]",
        R"({"bones": {"name": "root"}})",
        R"({"bones": [{"name": "root", "x": "12"}]})",
        R"({"bones": [{"x": 1}]})",
        R"({"bones": [{"name": "a", "parent": "nobody"}]})",
        R"({"bones": [{"name": "a", "transform": "sideways"}]})",
        R"({"bones": [{"name": "a", "rotation": 1e300}]})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "zzzzzzzz"}]})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "blend": 3}]})",
        R"({"bones": [{"name": "a"}], "ik": [{"name": "k", "bones": ["a"], "target": "gone"}]})",
        R"({"bones": [{"name": "a"}], "ik": [{"name": "k", "bones": [7]}]})",
        R"({"skins": 5})",
        R"({"skins": {"default": {"nowhere": {}}}})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
            "skins": {"default": {"s": {"x": {"width": true}}}}})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
            "skins": {"default": {"s": {"x": {"type": "hologram"}}}}})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
            "skins": [{"name": "default", "attachments": []}]})",
        R"({"animations": []})",
        R"({"animations": {"walk": 3}})",
        R"({"bones": [{"name": "a"}], "animations": {"walk": {"bones": {"a": {"rotate": [{"time": "1"}]}}}}})",
        R"({"bones": [{"name": "a"}], "animations": {"walk": {"bones": {"a": {"rotate": {"time": 1}}}}}})",
        R"({"bones": [{"name": "a"}], "animations": {"walk": {"bones": {"b": {"rotate": []}}}}})",
        R"({"animations": {"walk": {"events": [{"time": 1, "name": "nothing"}]}}})",
        R"({"animations": {"walk": {"drawOrder": [{"time": 1, "offsets": [{"slot": "x", "offset": 1}]}]}}})",
        R"({"animations": {"walk": {"deform": {"default": {}}}}})",
        R"({"animations": {"walk": {"ik": {"nothing": [{"time": 1}]}}}})",
        R"({"events": {"e": {"int": 1.5}}})",
    };
    for (const char* json : damaged) {
        // A fresh capture per input keeps the count of one line tied to that input alone.
        LogCapture capture;
        // The last argument only labels the message. The text is passed in directly and no file of
        // that name is opened.
        EXPECT_EQ(SkeletonData::fromJson(json, 1.0f, "hero.json"), nullptr) << json;
        ASSERT_EQ(capture.lines.size(), 1u) << json;
        EXPECT_NE(capture.lines[0].find("skeleton: cannot load \"hero.json\""), std::string::npos)
            << capture.lines[0];
    }
}

// The older layout: indented fields, one key for each pair of numbers, and a blank line between
// pages. The literal also begins with a line break, so leading blank lines must be accepted. The
// second page has no size line.
const char* kOldAtlas = R"(
hero.png
size: 512,256
format: RGBA8888
filter: Linear,MipMapLinearLinear
repeat: none
head
  rotate: false
  xy: 2, 4
  size: 40, 60
  orig: 48, 64
  offset: 3, 1
  index: -1
arm
  rotate: true
  xy: 50, 4
  size: 30, 10
  orig: 30, 10
  offset: 0, 0
  index: -1

hero2.png
format: RGBA4444
filter: Nearest,Nearest
repeat: xy
run
  rotate: false
  xy: 0, 0
  size: 16, 16
  orig: 16, 16
  offset: 0, 0
  index: 3
)";

// The later layout: nothing is indented, and names differ from fields only by having no colon.
// "bounds" joins position and size, "offsets" joins offset and original size. The last line is a
// key the reader does not know, and it must not make the load fail.
const char* kNewAtlas = "hero.png\n"
                        "size:1024,512\n"
                        "filter:Linear,Linear\n"
                        "pma:true\n"
                        "scale:0.5\n"
                        "head\n"
                        "bounds:2,4,40,60\n"
                        "offsets:3,1,48,64\n"
                        "arm\n"
                        "bounds:50,4,30,10\n"
                        "rotate:90\n"
                        "index:2\n"
                        "custom:1,2,3\n";

TEST(SkeletonAtlas, OldLayoutMapsRegionsToPagesAndRectangles) {
    auto atlas = SkeletonAtlas::fromText(kOldAtlas);
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->pages.size(), 2u);
    EXPECT_EQ(atlas->pages[0].name, "hero.png");
    EXPECT_EQ(atlas->pages[0].width, 512);
    EXPECT_EQ(atlas->pages[0].height, 256);
    // The two filter names are given as minifying first, magnifying second.
    EXPECT_EQ(atlas->pages[0].minFilter, "Linear");
    EXPECT_EQ(atlas->pages[0].magFilter, "MipMapLinearLinear");
    EXPECT_FALSE(atlas->pages[0].repeatX);
    EXPECT_EQ(atlas->pages[1].format, "RGBA4444");
    // "xy" repeats in both directions, where "none" on the first page leaves repeating off.
    EXPECT_TRUE(atlas->pages[1].repeatX && atlas->pages[1].repeatY);

    const AtlasRegion* head = atlas->findRegion("head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->page, 0);
    EXPECT_EQ(head->x, 2);
    EXPECT_EQ(head->y, 4);
    EXPECT_EQ(head->width, 40);
    EXPECT_EQ(head->height, 60);
    // The packed 40 x 60 was cut from 48 x 64. With 3 columns removed on the offset side, 48 - 3 -
    // 40 leaves 5 on the other.
    EXPECT_EQ(head->originalWidth, 48);
    EXPECT_EQ(head->originalHeight, 64);
    EXPECT_EQ(head->offsetX, 3);
    EXPECT_EQ(head->offsetY, 1);
    EXPECT_FALSE(head->rotated);

    const AtlasRegion* arm = atlas->findRegion("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_TRUE(arm->rotated);
    EXPECT_EQ(arm->degrees, 90);
    // The file gives a turned region's size as the upright picture has it, 30 x 10. On the page it
    // lies on its side, so the rectangle to sample is 10 wide and 30 high.
    EXPECT_EQ(arm->pageRect(), Rect(50, 4, 10, 30));

    // When an index is passed it has to match: "run" exists with index 3 only, so asking for 4
    // finds nothing even though the name is right.
    const AtlasRegion* run = atlas->findRegion("run", 3);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->page, 1);
    EXPECT_EQ(atlas->findRegion("run", 4), nullptr);
    EXPECT_EQ(atlas->findRegion("leg"), nullptr);
}

TEST(SkeletonAtlas, NewLayoutReadsBoundsOffsetsAndRightAngles) {
    auto atlas = SkeletonAtlas::fromText(kNewAtlas);
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->pages.size(), 1u);
    EXPECT_TRUE(atlas->pages[0].premultipliedAlpha);
    EXPECT_FLOAT_EQ(atlas->pages[0].scale, 0.5f);
    EXPECT_EQ(atlas->pages[0].width, 1024);
    ASSERT_EQ(atlas->regions.size(), 2u);

    const AtlasRegion* head = atlas->findRegion("head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->pageRect(), Rect(2, 4, 40, 60));
    // In "offsets:3,1,48,64" the original size comes last, after the two offsets.
    EXPECT_EQ(head->originalWidth, 48);
    EXPECT_EQ(head->offsetY, 1);
    // Without an index argument the name alone decides, so this finds "arm" although its index is
    // 2. The angle 90 has the same meaning as "true" in the older layout.
    const AtlasRegion* arm = atlas->findRegion("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_TRUE(arm->rotated);
    EXPECT_EQ(arm->index, 2);
    // Without offsets the original size is the packed size.
    EXPECT_EQ(arm->originalWidth, 30);
    EXPECT_EQ(arm->originalHeight, 10);
}

TEST(SkeletonAtlas, DamagedAtlasGivesNullAndALogLine) {
    // The inputs cover a field before any page name, too few or too many numbers, negative sizes,
    // and words where numbers or switches belong. An angle of 45 is refused because regions are
    // only turned by right angles, and 99999999999 does not fit a 32-bit integer.
    const char* damaged[] = {
        "",
        "\n\n  \n",
        "size: 1,2\nhero.png\n",
        "hero.png\nsize: 12, x\n",
        "hero.png\nsize: 12\n",
        "hero.png\nsize: -5, 4\n",
        "hero.png\nscale: -1\n",
        "hero.png\nrepeat: sometimes\n",
        "hero.png\npma: perhaps\n",
        "hero.png\nhead\n  xy: 1\n",
        "hero.png\nhead\n  xy: 1, 2, 3\n",
        "hero.png\nhead\n  size: 3, -4\n",
        "hero.png\nhead\n  rotate: maybe\n",
        "hero.png\nhead\n  rotate: 45\n",
        "hero.png\nhead\n  bounds: 1, 2, 3, 99999999999\n",
        "hero.png\nhead\n  offsets: 1, 2, 3\n",
        "hero.png\nhead\n  index: one\n",
        "hero.png\nhead\n  xy: 1.5, 2\n",
    };
    for (const char* text : damaged) {
        LogCapture capture;
        EXPECT_EQ(SkeletonAtlas::fromText(text, "hero.atlas.txt"), nullptr) << text;
        ASSERT_EQ(capture.lines.size(), 1u) << text;
        EXPECT_NE(capture.lines[0].find("skeleton: cannot load atlas \"hero.atlas.txt\""), std::string::npos)
            << capture.lines[0];
    }
}

// Loads a skeleton and its atlas together. A file that cannot be read ends the load with an empty
// result, while a picture absent from the atlas only earns a log line.
TEST(SkeletonAssets, MissingFilesGiveNothingAndUnknownRegionsAreLoggedOnce) {
    const std::string atlas = "hero.png\nsize: 64,64\ntorso\n  xy: 0,0\n  size: 8,8\n";
    std::map<std::string, std::string> files = {{"hero.json", kFigure}, {"hero.atlas.txt", atlas}};
    // Serves files from the map in place of the disk. It returns false for an unknown path, which
    // is how a reader reports a missing file. The map is held by reference and has to outlive the
    // reader.
    SkeletonFileReader reader = [&](const std::string& path, std::string& text) {
        auto it = files.find(path);
        if (it == files.end()) return false;
        text = it->second;
        return true;
    };
    {
        // The arm's mesh and linked mesh have no atlas region either, yet add no lines: the four
        // messages belong to plain picture attachments.
        LogCapture capture;
        auto loaded = loadSkeletonAssets("hero.json", "hero.atlas.txt", 1.0f, reader);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_NE(loaded->atlas->findRegion("torso"), nullptr);
        // head, eyes/open, eyes/shut and head-blue have no picture in the atlas.
        EXPECT_EQ(capture.lines.size(), 4u);
    }
    // The first pair is spelled out in full because the element type of the list is deduced from
    // it; the second can then be a bare brace pair. Only one file is missing in each, so finding
    // "gone" in the message shows that the right one is named.
    for (auto [json, atlasPath] : {std::pair<std::string, std::string>{"gone.json", "hero.atlas.txt"},
                                   {"hero.json", "gone.atlas.txt"}}) {
        LogCapture capture;
        EXPECT_FALSE(loadSkeletonAssets(json, atlasPath, 1.0f, reader).has_value()) << json << " " << atlasPath;
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_NE(capture.lines[0].find("gone"), std::string::npos) << capture.lines[0];
    }
}

TEST(SkeletonAssets, DefaultReaderReadsFilesFromDisk) {
    // The process id in the directory name keeps test processes running at the same time out of
    // each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("skeleton-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // These streams are temporaries that close at the end of the statement, so the text is on disk
    // before the load below reads it.
    std::ofstream(dir / "a.json") << kObjectSkins;
    std::ofstream(dir / "a.atlas.txt") << "a.png\nsize: 4,4\nbody\n  xy: 0,0\n  size: 4,4\n";
    // Leaving out scale and reader selects the defaults, and the default reader goes to the file
    // system.
    auto loaded = loadSkeletonAssets((dir / "a.json").string(), (dir / "a.atlas.txt").string());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_NE(loaded->data->findAnimation("walk"), nullptr);
    // Declared only now, so the failed load of "b.json" does not print its expected message to the
    // error stream.
    LogCapture capture;
    EXPECT_FALSE(loadSkeletonAssets((dir / "b.json").string(), (dir / "a.atlas.txt").string()).has_value());
    std::filesystem::remove_all(dir);
}

}  // namespace
