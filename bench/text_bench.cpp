// A label's first layout: a new layout of a text never shaped before, measured as a label
// measures it (unbounded size and line height, then at its width). Beside it, the floor of
// painting a phone-sized image, to compare runs on a noisy machine.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <string>
#include <vector>

#include "gfx/text_layout.h"

namespace {

using namespace velloran::tk;

// Texts like the screens' own: a stat, a button, a card line, a paragraph.
std::vector<std::string> texts(const char* base) {
    std::vector<std::string> out;
    for (int i = 0; i < 256; ++i) out.push_back(std::string(base) + " " + std::to_string(i));
    return out;
}

void first_layout(benchmark::State& state, const char* base, double width, TextOverflow overflow) {
    TextContext context;
    const std::vector<std::string> pool = texts(base);
    std::size_t next = 0;
    for (auto _ : state) {
        TextLayout layout(context);
        layout.set_text(pool[next++ % pool.size()]);
        layout.set_font_size(20.0);
        layout.set_overflow(overflow);
        layout.set_width(-1.0);
        benchmark::DoNotOptimize(layout.size());
        benchmark::DoNotOptimize(layout.line_height());
        if (width > 0.0) {
            layout.set_width(width);
            layout.set_wrap(TextWrap::word);
            benchmark::DoNotOptimize(layout.size());
            benchmark::DoNotOptimize(layout.is_ellipsized());
        }
    }
}

void BM_FirstLayoutStat(benchmark::State& state) { first_layout(state, "Coins", -1.0, TextOverflow::visible); }
BENCHMARK(BM_FirstLayoutStat)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FirstLayoutButton(benchmark::State& state) {
    first_layout(state, "Listen to the speech", 320.0, TextOverflow::ellipsis);
}
BENCHMARK(BM_FirstLayoutButton)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FirstLayoutEllipsized(benchmark::State& state) {
    first_layout(state, "Claimed today. Streak 4. Come back tomorrow", 200.0, TextOverflow::ellipsis);
}
BENCHMARK(BM_FirstLayoutEllipsized)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FirstLayoutParagraph(benchmark::State& state) {
    first_layout(state,
                 "Your first Zeradod is free. The other nine hatch from eggs you win in the arcade, the gacha "
                 "and the daily challenge.",
                 660.0, TextOverflow::visible);
}
BENCHMARK(BM_FirstLayoutParagraph)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The anchor: one paint of a 540x960 image.
void BM_TextFillFloor(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 540, 960);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 0.1, 0.12, 0.14);
        cairo_paint(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_TextFillFloor)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
