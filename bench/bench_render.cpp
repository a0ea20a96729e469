// One full 1136 x 768 frame of 200 rotated, scaled, semi-transparent sprites from one sheet,
// drawn by the engine's renderer, beside a plain cairo loop drawing the same sprites with the
// same transforms into the same kind of surface.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "SummaryReporter.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SoftwareRenderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

using namespace engine;

namespace {

// Builds one random scene on first use and lets both benchmarks draw it, so their times refer to
// the same sprites. The engine benchmark hands the scene to the renderer; the cairo one reads
// transforms, sheet regions and opacities from the sprites once, then replays them each iteration.
// Setup stays outside the timed loops. main looks the results up by benchmark name and prints the
// ratios.
constexpr int kWidth = 1136, kHeight = 768;
constexpr int kSprites = 200;
constexpr int kCell = 64, kCells = 8;  // a 512 x 512 sheet of 8 x 8 frames

Texture2D* makeSheet() {
    const int side = kCell * kCells;
    std::vector<uint8_t> rgba(std::size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // A soft disc per cell, coloured by the cell.
            int cx = x % kCell, cy = y % kCell, cell = (y / kCell) * kCells + x / kCell;
            // 31.5 is the middle of pixels 0 to 63. The alpha falls from 254 at the centre to 7
            // halfway along an edge, and the corners, at d = 1.39, are fully transparent.
            float d = std::hypot(cx - 31.5f, cy - 31.5f) / 32.f;
            uint8_t* p = &rgba[(std::size_t(y) * side + x) * 4];
            // Pixel (70, 130) lies in cell 2 * 8 + 1 = 17 and gets red 91, green 221 and blue 117.
            // With cells up to 63, red and green stay within a byte; only blue needs the mask.
            p[0] = uint8_t(40 + cell * 3);
            p[1] = uint8_t(255 - cell * 2);
            p[2] = uint8_t((cell * 37) & 0xFF);
            p[3] = d < 1.f ? uint8_t(255 * (1.f - d * d)) : 0;
        }
    Image image;
    image.initWithRGBAData(rgba.data(), side, side);
    return TextureCache::getInstance()->addImage(image, "bench-sheet");
}

struct World {
    Scene* scene = nullptr;
    Texture2D* sheet = nullptr;
    std::vector<Sprite*> sprites;
};

// The static pointer makes the build happen once, and the world is never freed. A benchmark that
// changed a sprite would change the picture for those that run after it.
World& world() {
    static World* w = [] {
        auto* out = new World();
        Director* director = Director::getInstance();
        director->setFrameSize(Size(kWidth, kHeight));
        director->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::FIXED_HEIGHT);
        out->sheet = makeSheet();
        out->scene = Scene::create();
        // This reference is never released, so the scene and its child sprites last for every
        // benchmark.
        out->scene->retain();
        // The fixed seed gives the same layout on each run of the same build, which keeps timings
        // comparable.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.f, 1.f);
        for (int i = 0; i < kSprites; ++i) {
            int cell = int(random() % (kCells * kCells));
            // Uses the cell numbering of makeSheet: cell 17 is column 1, row 2, so its rect starts
            // at (64, 128).
            Rect rect(float(cell % kCells * kCell), float(cell / kCells * kCell), kCell, kCell);
            Sprite* sprite = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(out->sheet, rect));
            sprite->setPosition(unit(random) * kWidth, unit(random) * kHeight);
            sprite->setRotation(unit(random) * 360.f);
            sprite->setScale(0.5f + unit(random));
            // Gives 128 to 227, so no sprite is opaque and each one has to be blended.
            sprite->setOpacity(uint8_t(128 + random() % 100));
            out->scene->addChild(sprite);
            out->sprites.push_back(sprite);
        }
        return out;
    }();
    return *w;
}

// The renderer as the app runs it (worker threads paint bands), and on the caller alone.
void BM_EngineFrame(benchmark::State& state) {
    World& w = world();
    SoftwareRenderer renderer;
    // -1 leaves the renderer's own thread count in place; 0 is passed on as the count.
    if (state.range(0) >= 0) renderer.setThreadCount(int(state.range(0)));
    state.counters["threads"] = renderer.getThreadCount();
    for (auto _ : state) {
        renderer.renderTree(w.scene, kWidth, kHeight);
        benchmark::DoNotOptimize(renderer.getPixels());
    }
}
BENCHMARK(BM_EngineFrame)->Arg(-1)->Arg(0)->Unit(benchmark::kMillisecond);

// The same picture by hand on one thread, the fast way cairo offers: clear, then per sprite
// its world transform, the frame's region of the sheet as a sub-surface (no clip needed) and
// one paint at the sprite's opacity.
void BM_PlainCairoFrame(benchmark::State& state) {
    World& w = world();
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    // cairo wraps the texture's pixels without copying them, so the texture must outlive this
    // surface and its rows must match the ARGB32 format and the stride given here.
    cairo_surface_t* sheet = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(w.sheet->getMutablePixels()), CAIRO_FORMAT_ARGB32, w.sheet->getPixelsWide(),
        w.sheet->getPixelsHigh(), w.sheet->getStride());
    struct Quad {
        cairo_matrix_t matrix;
        double sx, sy, alpha;
    };
    std::vector<Quad> quads;
    for (Sprite* s : w.sprites) {
        AffineTransform t = s->getNodeToWorldTransform();
        cairo_matrix_t toWorld, flip, m;
        cairo_matrix_init(&toWorld, t.a, t.b, t.c, t.d, t.tx, t.ty);
        cairo_matrix_init(&flip, 1, 0, 0, -1, 0, kHeight);
        // cairo applies the first matrix first: node to world, then the flip to y down, which
        // takes world y 100 to surface y 668.
        cairo_matrix_multiply(&m, &toWorld, &flip);
        // The frame's rows run downwards while node y runs upwards. Together with the scale below,
        // this sends image row 0 to node y 64 and row 64 to node y 0, so the disc's cell is drawn
        // upright.
        cairo_matrix_translate(&m, 0, kCell);
        cairo_matrix_scale(&m, 1, -1);
        quads.push_back({m, s->getTextureRect().origin.x, s->getTextureRect().origin.y, s->getOpacity() / 255.0});
    }
    for (auto _ : state) {
        cairo_t* cr = cairo_create(target);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        for (const Quad& q : quads) {
            cairo_surface_t* frame = cairo_surface_create_for_rectangle(sheet, q.sx, q.sy, kCell, kCell);
            // The matrix has to be set before the source, because cairo fixes the source pattern
            // to the transform in force when it is set.
            cairo_set_matrix(cr, &q.matrix);
            cairo_set_source_surface(cr, frame, 0, 0);
            // The filter belongs to the pattern made by the line above, so it must be set again
            // for each sprite.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            cairo_paint_with_alpha(cr, q.alpha);
            // Gives up only this reference; the context keeps the surface alive while it is still
            // the source.
            cairo_surface_destroy(frame);
        }
        cairo_destroy(cr);
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    }
    cairo_surface_destroy(sheet);
    cairo_surface_destroy(target);
}
BENCHMARK(BM_PlainCairoFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Google Benchmark adds the argument to the name, so these strings must follow any change to
    // the Arg values above.
    const double engine = reporter.time("BM_EngineFrame/-1"), single = reporter.time("BM_EngineFrame/0"),
                 plain = reporter.time("BM_PlainCairoFrame");
    // A ratio above 1 means the engine is slower: 6 ms against 4 ms prints 1.50. The check also
    // keeps a zero time out of the division.
    if (engine > 0 && plain > 0) {
        std::fflush(stdout);
        std::printf("\nrender: engine %.2f ms/frame, plain cairo %.2f ms/frame, ratio %.2f\n", engine, plain,
                    engine / plain);
    }
    if (single > 0 && plain > 0) {
        std::printf("render (engine on one thread): engine %.2f ms/frame, plain cairo %.2f ms/frame, ratio %.2f\n",
                    single, plain, single / plain);
    }
    benchmark::Shutdown();
    return 0;
}
