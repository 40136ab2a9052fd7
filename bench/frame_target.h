#pragma once
// A 1080 x 1920 Cairo image to draw whole frames into, and a display of that size, for the
// frame benchmarks.

#include <memory>

#include <cairo.h>

#include "app/app_display.h"
#include "app/layout_scale.h"
#include "gfx/cairo_canvas.h"

namespace velloran::bench {

inline constexpr int kWidth = 1080;
inline constexpr int kHeight = 1920;

class BenchDisplay final : public AppDisplay {
public:
    tk::Size window_pixels() const override { return {kWidth, kHeight}; }
    tk::Size visible_units() const override { return velloran::visible_units(window_pixels()); }
    tk::Rect safe_rect_pixels() const override { return {0, 0, kWidth, kHeight}; }
    void quit() override {}
};

// The image, a context scaled to layout units, and one canvas kept across frames.
struct FrameTarget {
    FrameTarget() {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
        cr = cairo_create(surface);
        const double scale = content_scale({kWidth, kHeight});
        cairo_scale(cr, scale, scale);
        canvas = std::make_unique<tk::CairoCanvas>(cr);
    }
    ~FrameTarget() {
        canvas.reset();
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // The floor: one fill of the whole image.
    void fill() {
        cairo_save(cr);
        cairo_set_source_rgb(cr, 0.08, 0.05, 0.18);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_flush(surface);
    }

    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    std::unique_ptr<tk::CairoCanvas> canvas;
};

}  // namespace velloran::bench
