// Loading a figure-sized skeleton and its atlas, and stepping its animation state, as a game
// scene does when it builds a dozen figures.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <string>

#include "engine/Log.h"
#include "engine/SkeletonAnimationState.h"
#include "engine/SkeletonAtlas.h"
#include "engine/SkeletonData.h"

namespace {

/// A 3.x export with `bones` bones in a chain, a region per bone and `animations` animations
/// of rotate and translate keys on every bone.
std::string makeSkeleton(int bones, int animations) {
    // The root bone is written apart because it has no parent and no leading comma; the loop adds
    // bones from 1, so the count should be at least 1.
    std::string json = R"({"skeleton": {"spine": "3.6.53", "width": 200, "height": 300}, "bones": [{"name": "b0"})";
    for (int i = 1; i < bones; ++i) {
        // Each parent is listed before its child: i = 3 writes b3 with parent b2. With 20 bones
        // the last one is turned 19 * 5 = 95 degrees from the root.
        json += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) +
                R"(", "length": 20, "x": 20, "rotation": 5})";
    }
    json += R"(], "slots": [)";
    for (int i = 0; i < bones; ++i) {
        // The std::string wrapper is needed: the separator and the raw literal are both C strings,
        // which cannot be joined with +.
        json += (i ? ", " : "") + std::string(R"({"name": "s)") + std::to_string(i) + R"(", "bone": "b)" +
                std::to_string(i) + R"(", "attachment": "r)" + std::to_string(i) + R"("})";
    }
    json += R"(], "skins": {"default": {)";
    for (int i = 0; i < bones; ++i) {
        // Slot s4 gets attachment r4, the same name its slot entry above refers to; the two loops
        // must keep their names in step.
        json += (i ? ", " : "") + std::string(R"("s)") + std::to_string(i) + R"(": {"r)" + std::to_string(i) +
                R"(": {"x": 10, "rotation": -90, "width": 30, "height": 40}})";
    }
    json += R"(}}, "animations": {)";
    for (int a = 0; a < animations; ++a) {
        // The names anim0, anim1 and so on are looked up by BM_SkeletonStateFrame, which needs
        // anim5 and therefore at least 6 animations.
        json += (a ? ", " : "") + std::string(R"("anim)") + std::to_string(a) + R"(": {"bones": {)";
        for (int i = 0; i < bones; ++i) {
            // Each bone gets three rotate and two translate keys, all within one second. The curve
            // on the 0.5 s key bends the way to the 1.0 s key. For 20 bones and 12 animations that
            // makes 20 * 12 * 5 = 1200 keys.
            json += (i ? ", " : "") + std::string(R"("b)") + std::to_string(i) +
                    R"(": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 10, "curve": [0.25, 0, 0.75, 1]},)"
                    R"( {"time": 1.0, "angle": 0}], "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1.0, "x": 2, "y": 1}]})";
        }
        json += "}}";
    }
    json += "}}";
    return json;
}

std::string makeAtlas(int regions) {
    std::string atlas = "\nfigure.png\nsize: 2048,2048\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (int i = 0; i < regions; ++i) {
        // Regions lie in rows of 50 on a 40 pixel grid: region 57 is at 7 * 40 = 280, 40. Cells of
        // 40 hold a 30 x 40 region upright or turned, and odd ones are turned so that both cases
        // are parsed. The orig and offset values describe a 1 pixel border trimmed from each side.
        atlas += "r" + std::to_string(i) + "\n  rotate: " + (i % 2 ? "true" : "false") + "\n  xy: " +
                 std::to_string(i % 50 * 40) + ", " + std::to_string(i / 50 * 40) +
                 "\n  size: 30, 40\n  orig: 32, 42\n  offset: 1, 1\n  index: -1\n";
    }
    return atlas;
}

void BM_SkeletonJson(benchmark::State& state) {
    // The argument is the number of bones. The text is built before the loop, so only parsing and
    // freeing the result are timed.
    const std::string json = makeSkeleton(static_cast<int>(state.range(0)), 12);
    for (auto _ : state) {
        auto data = engine::SkeletonData::fromJson(json);
        benchmark::DoNotOptimize(data);
    }
    // Iterations times text length gives a bytes-per-second rate, which can be compared across
    // sizes and with the RapidJSON benchmark.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(json.size()));
}
BENCHMARK(BM_SkeletonJson)->Arg(20)->Arg(80);

// The floor: RapidJSON alone building the document of the same text.
void BM_RapidJsonDocumentOnly(benchmark::State& state) {
    const std::string json = makeSkeleton(static_cast<int>(state.range(0)), 12);
    for (auto _ : state) {
        rapidjson::Document doc;
        // The iterative flag parses without recursion, so nesting depth does not use up the call
        // stack. The document is created anew and freed in each iteration.
        doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
        benchmark::DoNotOptimize(doc.HasParseError());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(json.size()));
}
// The same arguments as BM_SkeletonJson, so both parse identical texts.
BENCHMARK(BM_RapidJsonDocumentOnly)->Arg(20)->Arg(80);

void BM_SkeletonAtlas(benchmark::State& state) {
    const std::string text = makeAtlas(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto atlas = engine::SkeletonAtlas::fromText(text);
        benchmark::DoNotOptimize(atlas);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
// 80 regions fill one row of the grid and 30 cells of the next; 400 fill eight rows.
BENCHMARK(BM_SkeletonAtlas)->Arg(80)->Arg(400);

void BM_SkeletonStateFrame(benchmark::State& state) {
    auto data = engine::SkeletonData::fromJson(makeSkeleton(20, 12));
    engine::SkeletonAnimationState anim(data);
    // An empty listener, so that completions have something to call.
    anim.setCompleteListener([](engine::SkeletonTrackEntry&) {});
    for (int track = 0; track < 3; ++track) {
        // The order matters: setAnimation starts the track's looping animation, and addAnimation
        // queues anim5 behind it with a 3 second delay.
        anim.setAnimation(track, "anim" + std::to_string(track), true);
        anim.addAnimation(track, "anim5", false, 3.0f);
    }
    for (auto _ : state) {
        anim.update(1.0f / 60.0f);
        // The null test comes first because the name is read through the pointer. At 1/60 s a
        // step, the 3 second delay passes in about 180 iterations; then all three tracks are
        // started again, so the loop never runs on idle tracks. Track 0 stands for the others,
        // which are given the same delay. The restart is inside the timed loop and is spread over
        // those iterations.
        if (!anim.getCurrent(0) || anim.getCurrent(0)->animationName() == "anim5") {
            for (int track = 0; track < 3; ++track) {
                anim.setAnimation(track, "anim" + std::to_string(track), true);
                anim.addAnimation(track, "anim5", false, 3.0f);
            }
        }
    }
}
BENCHMARK(BM_SkeletonStateFrame);

}  // namespace

BENCHMARK_MAIN();
