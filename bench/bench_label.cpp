// System-font labels: laying out new text (a clock label changes every second), drawing a
// label whose text just changed (layout + glyph mask), and drawing an unchanged label (the
// per-frame cost), beside cairo's own FreeType text path drawing the same string with the same
// font file into the same kind of surface.
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <string>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/RenderContext.h"

using namespace engine;

namespace {

const char* const kText = "网络连接失败，请稍后再试 12:30";
constexpr float kSize = 36.f;

struct Canvas {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1136, 768);
    ~Canvas() { cairo_surface_destroy(surface); }
};

// y up in the world, y down in the surface, as the renderer maps it.
AffineTransform worldToSurface() {
    AffineTransform t;
    t.d = -1.f;
    t.ty = 768.f;
    return t;
}

Label* makeLabel() {
    Director::getInstance();
    Label* label = Label::createWithSystemFont(kText, "Helvetica", kSize);
    label->retain();
    label->setPosition(568, 384);
    label->setTextColor(Color4B(30, 20, 0, 255));
    return label;
}

void BM_LabelSetString(benchmark::State& state) {
    Label* label = makeLabel();
    int n = 0;
    for (auto _ : state) {
        label->setString(n++ % 2 ? "剩余时间 12:30" : "剩余时间 12:31");
        benchmark::DoNotOptimize(label->getContentSize());
    }
    label->release();
}
BENCHMARK(BM_LabelSetString);

void BM_LabelDrawNewText(benchmark::State& state) {
    Label* label = makeLabel();
    Canvas canvas;
    int n = 0;
    for (auto _ : state) {
        label->setString(n++ % 2 ? kText : "网络连接失败，请稍后再试 12:31");
        RenderContext context(canvas.surface, worldToSurface());
        label->visit(context);
    }
    label->release();
}
BENCHMARK(BM_LabelDrawNewText);

void BM_LabelDrawUnchanged(benchmark::State& state) {
    Label* label = makeLabel();
    Canvas canvas;
    for (auto _ : state) {
        RenderContext context(canvas.surface, worldToSurface());
        label->visit(context);
    }
    label->release();
}
BENCHMARK(BM_LabelDrawUnchanged);

// cairo's FreeType path: the same font file, glyphs laid out by cairo_show_text.
std::string cjkFontFile(int& index) {
    FcInit();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string path;
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
    }
    if (match) FcPatternDestroy(match);
    return path;
}

void BM_CairoShowText(benchmark::State& state) {
    int index = 0;
    std::string path = cjkFontFile(index);
    FT_Library library;
    FT_Face face;
    if (path.empty() || FT_Init_FreeType(&library) != 0 || FT_New_Face(library, path.c_str(), index, &face) != 0) {
        state.SkipWithError("no CJK font");
        return;
    }
    cairo_font_face_t* font = cairo_ft_font_face_create_for_ft_face(face, 0);
    Canvas canvas;
    for (auto _ : state) {
        cairo_t* cr = cairo_create(canvas.surface);
        cairo_set_font_face(cr, font);
        cairo_set_font_size(cr, kSize);
        cairo_set_source_rgba(cr, 30 / 255.0, 20 / 255.0, 0, 1);
        cairo_move_to(cr, 400, 384);
        cairo_show_text(cr, kText);
        cairo_destroy(cr);
    }
    cairo_font_face_destroy(font);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_CairoShowText);

// Prints the line that compares the label with cairo's text.
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            double us = run.GetAdjustedRealTime() / 1000.0;  // ns per iteration
            std::string name = run.benchmark_name();
            if (name == "BM_LabelDrawNewText") newText = us;
            if (name == "BM_LabelDrawUnchanged") unchanged = us;
            if (name == "BM_CairoShowText") cairo = us;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (newText > 0 && cairo > 0)
            std::printf("label: new text %.1f us, unchanged %.1f us, cairo show_text %.1f us, ratio %.2f (new text / cairo)\n",
                        newText, unchanged, cairo, newText / cairo);
    }

private:
    double newText = 0, unchanged = 0, cairo = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return 0;
}
