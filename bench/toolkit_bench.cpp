// Cost of one UI frame on a phone-sized image: layout plus drawing, against the floor of
// just filling the image.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <string>

#include "gfx/cairo_canvas.h"
#include "toolkit/toolkit.h"

namespace {

using namespace velloran::tk;

constexpr int kWidthPx = 1080;
constexpr int kHeightPx = 1920;
// Pixels per layout unit: 1080 / 1.5 = 720 units wide and 1920 / 1.5 = 1280 high.
constexpr double kScale = 1.5;

// A screen like the game's busier ones: a header of stats, a scrolling list of cards.
void build_screen(WidgetTree& tree) {
    // The tree is laid out in units while the image is in pixels. Surface scales its context by
    // the same kScale, so a 720 x 1280 layout fills the image exactly; change one without the
    // other and the page no longer fits.
    tree.set_viewport_size({kWidthPx / kScale, kHeightPx / kScale});
    auto& page = tree.root().add<MarginContainer>(Insets::all(12));
    page.set_anchor(Anchor::full_rect);
    auto& col = page.add<VBox>();
    col.set_spacing(8);
    auto& title = col.add<Label>("Velloran \xE2\x98\x85 Habitat");
    title.set_font_size(24);
    for (int i = 0; i < 5; ++i) {
        auto& row = col.add<HBox>();
        row.set_spacing(8);
        auto& name = row.add<Label>("Need " + std::to_string(i));
        // A shared minimum width lets the five bars start at the same x, as long as no name is
        // wider than 90.
        name.set_min_size({90, 0});
        auto& bar = row.add<ProgressBar>();
        bar.set_h_expand(true);
        // Values go from 0.15 to 0.75 in equal steps, so each bar has a different filled part.
        bar.set_value(0.15 * (i + 1));
    }
    auto& scroll = col.add<ScrollArea>();
    // The scroll area takes the height that the title and the five rows leave over.
    scroll.set_v_expand(true);
    auto& list = scroll.add<VBox>();
    list.set_spacing(6);
    for (int i = 0; i < 12; ++i) {
        auto& card = list.add<Panel>();
        card.set_style(StyleBox{Color::hex(0x26303a), 10, 1, Color::hex(0x3a4a5a), Insets::all(10)});
        auto& body = card.add<VBox>();
        body.add<Label>("Card " + std::to_string(i) + " \xC2\xB7 a friendly visitor");
        auto& text = body.add<Label>("Some longer description that wraps across the card width, item " +
                                     std::to_string(i));
        // A wrapped text's height depends on the width it is given, which makes the layout pass
        // work out line breaks for each card.
        text.set_wrap(TextWrap::word);
        // Cards 0 to 10 get this third label and card 11 does not.
        if (i < 11) body.add<Label>("Detail line " + std::to_string(i)).set_overflow(TextOverflow::ellipsis);
        body.add<Button>("Choose " + std::to_string(i));
    }
    // 1 title + 5 need names + 12 * (2 or 3) card labels = 30 labels, 12 buttons, 5 bars.
}

// Owns the image, its cairo context and the canvas that draws through that context. It frees them
// by hand and has no copy handling, so it must not be copied.
struct Surface {
    Surface()
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidthPx, kHeightPx)), cr(cairo_create(surface)) {
        cairo_scale(cr, kScale, kScale);
        canvas = std::make_unique<CairoCanvas>(cr);
    }
    ~Surface() {
        // The canvas was made from `cr`, so it goes first. Left to its own destructor it would
        // outlive the context, because members are destroyed after this body has run.
        canvas.reset();
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // Declared before `cr` because members are initialised in this order and cairo_create needs
    // the finished surface.
    cairo_surface_t* surface;
    cairo_t* cr;
    std::unique_ptr<CairoCanvas> canvas;
};

// The floor: one clear, one flush and a read of the data pointer, the same three steps that the
// two frame benchmarks also pay for.
void BM_FillImage(benchmark::State& state) {
    Surface s;
    for (auto _ : state) {
        s.canvas->clear(Color::hex(0x14181d));
        cairo_surface_flush(s.surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(s.surface));
    }
}
BENCHMARK(BM_FillImage)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_LayoutAndDraw(benchmark::State& state) {
    WidgetTree tree;
    build_screen(tree);
    Surface s;
    // A full untimed frame first, so the first layout and the first drawing of each text are not
    // counted.
    tree.frame(0, *s.canvas);
    for (auto _ : state) {
        // Marks the layout as stale in each round; otherwise process_frame would find nothing to
        // lay out.
        tree.queue_layout();
        tree.process_frame(0.016);
        s.canvas->clear(Color::hex(0x14181d));
        tree.draw(*s.canvas);
        cairo_surface_flush(s.surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(s.surface));
    }
}
BENCHMARK(BM_LayoutAndDraw)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// A steady frame: nothing changed, so no layout pass runs.
void BM_SteadyFrame(benchmark::State& state) {
    WidgetTree tree;
    build_screen(tree);
    Surface s;
    tree.frame(0, *s.canvas);
    for (auto _ : state) {
        tree.process_frame(0.016);
        s.canvas->clear(Color::hex(0x14181d));
        tree.draw(*s.canvas);
        cairo_surface_flush(s.surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(s.surface));
    }
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
