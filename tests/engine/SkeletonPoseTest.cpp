/*
 * Checks that a skeleton takes the right shape at a given animation time, from the numbers in its
 * JSON to the pixels drawn. Most tests take the same path: load skeleton data, advance an
 * animation state, apply its tracks to a pose, update the world transforms, then compare corners
 * or vertices with values worked out beforehand. Others call the curve function directly, or feed
 * the parser inline JSON, both well formed and malformed. The last test draws a region and a mesh
 * version of the same figure and compares the area they cover.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "RenderFixture.h"
#include "engine/Director.h"
#include "engine/SoftwareRenderer.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonAnimationState.h"
#include "engine/SkeletonAssets.h"
#include "engine/SkeletonPose.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// The content tool's figure: a 100 x 200 body centred on bone "body" at the root. "wave" (2 s)
// and "quick" (0.5 s) each turn the body to 15 degrees, lift it by 10 and grow it by 5% at their
// middle, dim the slot to e8e8e8, and come back to the setup pose at their end.
std::shared_ptr<const SkeletonData> figure(const char* name = "figure") {
    // The JSON and the atlas share one base name. A failed load gives a null pointer, which the
    // tests assert on. The returned pointer shares ownership, so the data outlives the local
    // assets object.
    std::string base = std::string(testsupport::kFixtureTree) + "pose/" + name;
    auto assets = loadSkeletonAssets(base + ".json", base + ".atlas.txt");
    return assets ? assets->data : nullptr;
}

// The tolerance of 0.01 leaves room for expected values rounded to three decimals. The label and
// corner index tell which of several calls in one test failed.
void expectCorners(const std::array<Vec2, 4>& got, const std::array<Vec2, 4>& want, const std::string& when) {
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 0.01) << when << ", corner " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 0.01) << when << ", corner " << i;
    }
}

// Member order matters: state is initialised from data, so data has to be declared first.
struct Posed {
    std::shared_ptr<const SkeletonData> data = figure();
    SkeletonAnimationState state{data};

    // Each call builds a new pose from the setup data, so nothing carries over from an earlier
    // sample. The tracks set the bones' local values first; updateWorld then turns them into the
    // world transforms that the corners are read from.
    SkeletonPose pose() const {
        SkeletonPose p(*data);
        p.applyTracks(state);
        p.updateWorld();
        return p;
    }
    // The attachment is looked up by the slot's setup name. If it is missing, all corners are
    // zero, which fails the comparison instead of dereferencing null.
    std::array<Vec2, 4> corners() const {
        const SkeletonAttachment* body = state.findAttachment(0, data->slots[0].attachment);
        return body ? pose().regionCorners(0, *body) : std::array<Vec2, 4>{};
    }
};

// Corners worked out by hand: each corner of the 100 x 200 box scaled by s, turned by the angle
// and raised by dy (bottom-left, bottom-right, top-right, top-left).
TEST(SkeletonPose, TheFigureIsPosedAtItsAnimationTime) {
    Posed f;
    ASSERT_NE(f.data, nullptr);
    const std::array<Vec2, 4> setup{Vec2(-50, -100), Vec2(50, -100), Vec2(50, 100), Vec2(-50, 100)};
    expectCorners(f.corners(), setup, "no animation");
    f.state.setAnimation(0, "wave", false);
    f.state.update(0.5f);  // a quarter: 7.5 degrees, up 5, 1.025
    expectCorners(f.corners(), {Vec2(-37.433f, -103.313f), Vec2(64.19f, -89.934f), Vec2(37.433f, 113.313f),
                                Vec2(-64.19f, 99.934f)},
                  "0.5 s");
    f.state.update(0.5f);  // the middle: 15 degrees, up 10, 1.05
    // Top-right as an example: (50, 100) times 1.05 is (52.5, 105). Turned by 15 degrees, x is
    // 52.5 * 0.9659 - 105 * 0.2588 = 23.535 and y is 52.5 * 0.2588 + 105 * 0.9659 = 115.01.
    // Raising it by 10 gives 125.01.
    expectCorners(f.corners(), {Vec2(-23.535f, -105.01f), Vec2(77.887f, -77.834f), Vec2(23.535f, 125.01f),
                                Vec2(-77.887f, 97.834f)},
                  "1 s");
    // Hex e8 is 232, and colour channels run from 0 to 1. Only the colour dims; alpha stays at 1.
    EXPECT_NEAR(f.pose().slots()[0].color[0], 232.f / 255.f, 1e-4);
    EXPECT_NEAR(f.pose().slots()[0].color[3], 1.f, 1e-4);
    f.state.update(1.5f);  // a non-looping animation rests on its last key: the setup pose
    expectCorners(f.corners(), setup, "past the end");
    EXPECT_NEAR(f.pose().slots()[0].color[0], 1.f, 1e-4);
}

TEST(SkeletonPose, AReplacingAnimationMixesFromTheOneBefore) {
    Posed f;
    ASSERT_NE(f.data, nullptr);
    f.state.setDefaultMix(0.5f);
    f.state.setAnimation(0, "wave", false);
    f.state.update(1.f);
    f.state.setAnimation(0, "quick", false);
    // The outgoing animation keeps running while it fades: wave moves on from 1 s to 1.25 s, and
    // 0.25 s of the 0.5 s mix gives both a weight of one half.
    f.state.update(0.25f);
    // Half way through the mix: wave at 1.25 s (11.25 degrees, up 7.5, 1.0375) weighs as much as
    // quick at its middle (15, 10, 1.05): 13.125 degrees, up 8.75, 1.04375.
    expectCorners(f.corners(), {Vec2(-27.123f, -104.749f), Vec2(74.525f, -81.048f), Vec2(27.123f, 122.249f),
                                Vec2(-74.525f, 98.548f)},
                  "mid-mix");
    f.state.update(0.25f);  // the mix is over and quick is at its end
    EXPECT_EQ(f.state.getCurrent(0)->mixingFrom(), nullptr);
    expectCorners(f.corners(), {Vec2(-50, -100), Vec2(50, -100), Vec2(50, 100), Vec2(-50, 100)}, "after the mix");
    // Without a mix the switch is at once.
    Posed g;
    g.state.setAnimation(0, "wave", false);
    g.state.update(1.f);
    g.state.setAnimation(0, "quick", false);
    // An update of zero seconds is enough: with no mix duration set, the old animation is dropped
    // without any time passing.
    g.state.update(0.f);
    EXPECT_EQ(g.state.getCurrent(0)->mixingFrom(), nullptr);
}

TEST(SkeletonPose, MeshVerticesFollowTheirBoneLikeARegion) {
    auto mesh = figure("mesh");
    ASSERT_NE(mesh, nullptr);
    SkeletonAnimationState state(mesh);
    const SkeletonAttachment* body = state.findAttachment(0, mesh->slots[0].attachment);
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->type, AttachmentType::Mesh);
    // Two triangles share the diagonal from vertex 0 to vertex 2 and together cover the quad.
    EXPECT_EQ(body->triangles, (std::vector<int>{0, 1, 2, 2, 3, 0}));
    state.setAnimation(0, "wave", false);
    state.update(1.f);
    SkeletonPose pose(*mesh);
    pose.applyTracks(state);
    pose.updateWorld();
    std::vector<Vec2> points = pose.meshVertices(0, *body);
    ASSERT_EQ(points.size(), 4u);
    // These are the numbers the region test expects at 1 s, so both attachment types must agree.
    // The size assertion above keeps the indexing in range.
    expectCorners({points[0], points[1], points[2], points[3]},
                  {Vec2(-23.535f, -105.01f), Vec2(77.887f, -77.834f), Vec2(23.535f, 125.01f), Vec2(-77.887f, 97.834f)},
                  "mesh at 1 s");
}

TEST(SkeletonPose, CurvesEaseBetweenKeys) {
    struct Case {
        CurveKind curve;
        std::array<float, 4> bezier;
        // The input is the fraction of time between two keys, and the result must lie between low
        // and high. The eased Bezier rows get a wide band, since only the shape matters: ease in
        // at 0.5 is about 0.315, and ease out mirrors it at about 0.685.
        float at, low, high;
    } cases[] = {
        {CurveKind::Linear, {}, 0.3f, 0.3f, 0.3f},
        {CurveKind::Stepped, {}, 0.9f, 0.f, 0.f},
        {CurveKind::Bezier, {0.f, 0.f, 1.f, 1.f}, 0.5f, 0.49f, 0.51f},       // a straight curve
        {CurveKind::Bezier, {0.42f, 0.f, 1.f, 1.f}, 0.5f, 0.25f, 0.40f},     // ease in: slow start
        {CurveKind::Bezier, {0.f, 0.f, 0.58f, 1.f}, 0.5f, 0.60f, 0.75f},     // ease out: fast start
        {CurveKind::Bezier, {0.42f, 0.f, 0.58f, 1.f}, 1.f, 1.f, 1.f},
    };
    for (const Case& c : cases) {
        TimelineKey key;
        key.curve = c.curve;
        key.bezier = c.bezier;
        float f = SkeletonPose::curveFraction(key, c.at);
        EXPECT_GE(f, c.low - 1e-4f) << static_cast<int>(c.curve) << " at " << c.at;
        EXPECT_LE(f, c.high + 1e-4f) << static_cast<int>(c.curve) << " at " << c.at;
    }
}

TEST(SkeletonPose, KeyValuesCurvesAndMeshesAreReadAndCheckedFromTheJson) {
    // Mesh "m" has three uv pairs, so plain positions would need 6 numbers. Its 15 are five per
    // vertex: bone count, bone index, x, y and weight. The second vertex, 1, 1, 5, 0, 1, hangs on
    // one bone, "arm", at (5, 0) with full weight.
    const char* json = R"({
      "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10}],
      "slots": [{"name": "arm", "bone": "arm", "attachment": "a"}],
      "skins": {"default": {"arm": {
        "a": {"width": 10, "height": 10},
        "m": {"type": "mesh", "uvs": [0, 1, 1, 1, 0, 0], "triangles": [0, 1, 2],
              "vertices": [1, 0, 0, 0, 1, 1, 1, 5, 0, 1, 1, 1, 0, 5, 1], "width": 10, "height": 10}}}},
      "animations": {"go": {
        "bones": {"arm": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1, "angle": 90}],
                          "translate": [{"time": 0, "x": 0, "curve": [0.5, 0, 0.5, 1]}, {"time": 1, "x": 4}]}},
        "slots": {"arm": {"attachment": [{"time": 0.5, "name": "m"}, {"time": 0.75, "name": null}]}}}}
    })";
    // The load scale of 2 turns the translate key's x of 4 into the 8 expected below.
    auto data = SkeletonData::fromJson(json, 2.f);
    ASSERT_NE(data, nullptr);
    const SkeletonAnimationData* go = data->findAnimation("go");
    ASSERT_NE(go, nullptr);
    ASSERT_EQ(go->timelines.size(), 3u);
    EXPECT_EQ(go->timelines[0].keys[0].curve, CurveKind::Stepped);
    EXPECT_EQ(go->timelines[1].keys[1].values[0], 8.f) << "translate keys are scaled with the skeleton";
    // The index is the bone's position in the list: "arm" comes second, after "root".
    EXPECT_EQ(go->timelines[1].index, 1);
    const SkeletonAttachment* mesh = data->skins[0].find(0, "m");
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->weighted);
    SkeletonPose pose(*data);
    // 0.6 s lies after the attachment key at 0.5 s and before the one at 0.75 s, so the slot shows
    // "m", while the rotation is still held by its stepped key at 0 s.
    pose.apply(*go, 0.6f);
    pose.updateWorld();
    EXPECT_EQ(pose.bones()[1].rotation, 0.f) << "a stepped key holds until the next";
    EXPECT_EQ(pose.slots()[0].attachment, "m");
    // The same pose is applied again at a later time, where the null-named key at 0.75 s has taken
    // over from "m". Slots need no world update.
    pose.apply(*go, 0.8f);
    EXPECT_EQ(pose.slots()[0].attachment, "");

    // Each row breaks one rule: uvs come in pairs; triangle index 2 needs a third vertex; bone 9
    // is not in a one-bone skeleton; a vertex announcing 3 bones has only two numbers after it.
    // The message is a fragment to find in the error text.
    struct Bad {
        const char* mesh;
        const char* message;
    } bad[] = {
        {R"("uvs": [0, 1, 1], "triangles": [], "vertices": [])", "odd count"},
        {R"("uvs": [0, 1, 1, 1], "triangles": [0, 1, 2], "vertices": [0, 0, 1, 1])", "names no vertex"},
        {R"("uvs": [0, 1, 1, 1], "triangles": [], "vertices": [1, 9, 0, 0, 1, 1, 0, 0, 0, 1])", "names no bone"},
        {R"("uvs": [0, 1, 1, 1], "triangles": [], "vertices": [3, 0, 0])", "do not match"},
    };
    for (const Bad& b : bad) {
        // The five closing braces end the mesh, the slot's entry, the default skin, the skins and
        // the document, so the mesh body is the only thing wrong with the text.
        std::string text = std::string(R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
            "skins": {"default": {"s": {"m": {"type": "mesh", )") + b.mesh + "}}}}}";
        std::string error;
        EXPECT_EQ(SkeletonData::parse(text, 1.f, error), nullptr) << b.mesh;
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
    }
}

// Drawn, the figure's mesh covers what its region covers, turned and grown at the same time.
class SkeletonPoseDrawing : public testsupport::EngineTest {};
TEST_F(SkeletonPoseDrawing, AMeshDrawsWhereItsRegionWouldAtTheSameTime) {
    SoftwareRenderer renderer;
    auto drawAt = [&](const char* name, float seconds) {
        std::string base = fixture(std::string("pose/") + name);
        Scene* scene = runEmptyScene();
        SkeletonAnimation* node = SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas.txt");
        // A fatal assertion returns void and cannot be used in a lambda that returns a vector,
        // hence the expectation followed by an explicit return.
        EXPECT_NE(node, nullptr);
        if (!node) return std::vector<Color4B>{};
        node->setPosition(568, 384);
        scene->addChild(node);
        step(1);
        node->setAnimation(0, "wave", false);
        advance(seconds);
        renderer.renderScene(runningScene());
        std::vector<Color4B> pixels;
        // Every fourth pixel in both directions is sampled, one in sixteen, which is plenty for
        // comparing areas.
        for (int y = 0; y < renderer.getHeight(); y += 4)
            for (int x = 0; x < renderer.getWidth(); x += 4) pixels.push_back(renderer.getPixel(x, y));
        return pixels;
    };
    std::vector<Color4B> region = drawAt("figure", 1.f), mesh = drawAt("mesh", 1.f);
    ASSERT_EQ(region.size(), mesh.size());
    // The two pictures differ in colour (the tool colours each page by its name): compare where
    // each covers the background.
    const Color4B background = region.front();
    int differing = 0, covered = 0;
    for (std::size_t i = 0; i < region.size(); ++i) {
        bool inRegion = !rendertest::near(region[i], background, 8), inMesh = !rendertest::near(mesh[i], background, 8);
        if (inRegion) ++covered;
        if (inRegion != inMesh) ++differing;
    }
    // The minimum keeps two blank pictures from passing as equal. The next check allows under a
    // twentieth to differ, for edge pixels: with 1000 covered samples, at most 49.
    EXPECT_GT(covered, 100);
    EXPECT_LT(differing, covered / 20) << "the mesh and the region cover different places at " << differing << " of "
                                       << covered;
}

}  // namespace
