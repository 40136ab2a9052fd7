// The raster code's pictures held against Cairo's own drawing of the same shapes (the raster
// path switched off): each primitive alone, at part-pixel places, scaled, clipped and faded.
// Coverage is worked out differently from Cairo's, so antialiased edges may differ by a few
// shades; a shape drawn in the wrong place, a wrong colour or a lost clip differs by far more.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gfx/cairo_canvas.h"
#include "gfx/raster/raster_path.h"

namespace velloran::tk {
namespace {

constexpr int kW = 240;
constexpr int kH = 180;
// How far an edge pixel may be shaded apart from Cairo's finest drawing: the fast path
// flattens the curves it leaves to Cairo to a third of a pixel, strokes meet a little
// differently at sharp turns (up to 0.13 of a pixel). A shape moved by 0.3 pixels
// shades its rim 0.3 of a step apart (about 75 of 255 across a hard edge).
constexpr int kEdgeShades = 36;

struct Difference {
    int largest = 0;      // one channel, anywhere
    int edge_pixels = 0;  // pixels more than two shades apart
};

// A picture drawn by `draw` onto a patterned image at 1.5 pixels a unit, by the given path.
std::vector<std::uint8_t> picture(RasterPath path, const std::function<void(Canvas&)>& draw,
                                  cairo_format_t format = CAIRO_FORMAT_ARGB32) {
    cairo_surface_t* surface = cairo_image_surface_create(format, kW, kH);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const std::uint32_t a = format == CAIRO_FORMAT_ARGB32 ? 128 + (x * 7 + y * 3) % 128 : 255;
            const std::uint32_t pixel = a << 24 | ((x * 5) % 256 * a / 255) << 16 | ((y * 3) % 256 * a / 255) << 8 |
                                        ((x + y) % 256 * a / 255);
            std::memcpy(data + y * stride + 4 * x, &pixel, 4);
        }
    }
    cairo_surface_mark_dirty(surface);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 1.5, 1.5);
    {
        CairoCanvas canvas(cr, path);
        EXPECT_EQ(canvas.draws_to_pixels(), path != RasterPath::cairo);
        draw(canvas);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(kH) * kW * 4);
    for (int y = 0; y < kH; ++y)
        std::memcpy(out.data() + static_cast<std::size_t>(y) * kW * 4, data + y * stride, kW * 4);
    cairo_surface_destroy(surface);
    return out;
}

Difference compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    Difference d;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        int pixel = 0;
        for (std::size_t c = 0; c < 4; ++c) pixel = std::max(pixel, std::abs(a[i + c] - b[i + c]));
        d.largest = std::max(d.largest, pixel);
        if (pixel > 2) ++d.edge_pixels;
    }
    return d;
}

struct Primitive {
    const char* what;
    std::function<void(Canvas&)> draw;
    // How many pixels along the shape's rim may differ by more than two shades: about half
    // as many again as differ today.
    int rim_pixels;
};

std::vector<Primitive> primitives(double shift) {
    const double s = shift;
    return {
        {"an opaque rectangle at part pixels",
         [=](Canvas& c) {
             c.fill_rect({10.3 + s, 12.6, 90.2, 60.7}, Color::hex(0x241a4a));
         },
         20},
        {"a see-through rectangle",
         [=](Canvas& c) {
             c.fill_rect({5.25 + s, 7.5, 140.0, 90.33}, Color::hex(0x000000, 0.62));
         },
         20},
        {"a disc",
         [=](Canvas& c) {
             c.fill_circle({60.3 + s, 50.2}, 30.0, Color::hex(0x5ee6b0));
         },
         350},
        {"a small faded disc",
         [=](Canvas& c) {
             c.fill_circle({30.7 + s, 20.1}, 2.2, Color::hex(0xffffff, 0.7));
         },
         30},
        {"a rounded box",
         [=](Canvas& c) {
             c.rounded_rect({20.3 + s, 18.6, 100.5, 54.2}, 12.0, Color::hex(0x241a4a));
         },
         250},
        {"a see-through rounded box",
         [=](Canvas& c) {
             c.rounded_rect({30.0 + s, 40.0, 80.0, 30.0}, 6.5, Color::hex(0x5ee6b0, 0.45));
         },
         60},
        {"a bordered box",
         [=](Canvas& c) {
             c.rounded_rect({14.2 + s, 10.4, 110.0, 60.0}, 14.0, Color::hex(0x3a2d6e), 2.0, Color::hex(0xd59bff));
         },
         340},
        {"a polygon",
         [=](Canvas& c) {
             const Vec2 spark[] = {{70 + s, 20},  {76 + s, 48}, {120 + s, 50}, {76 + s, 56},
                                   {70 + s, 106}, {64 + s, 56}, {20 + s, 50},  {64 + s, 48}};
             c.fill_polygon(spark, Color::hex(0xffd166, 0.9));
         },
         300},
        {"a stroke",
         [=](Canvas& c) {
             const Vec2 zigzag[] = {{10 + s, 100}, {50 + s, 30}, {90 + s, 110}, {150 + s, 20}};
             c.polyline(zigzag, 6.0, Color::hex(0xffd166, 0.8));
         },
         760},
        {"a closed thin stroke",
         [=](Canvas& c) {
             const Vec2 square[] = {{20 + s, 20}, {90 + s, 20}, {90 + s, 100}, {20 + s, 100}};
             c.polyline(square, 1.5, Color::hex(0xc5d0e0), PathClosure::closed);
         },
         30},
        {"text",
         [=](Canvas& c) {
             c.text("Velloran 42", {18.4 + s, 30.7}, 18.0, Color::hex(0xf2ecff, 0.9));
         },
         20},
        {"a faded, scaled and clipped group",
         [=](Canvas& c) {
             c.clip_rect({15.3, 20.6, 110.2, 70.7});
             c.multiply_alpha(0.5);
             c.scale_about({1.3, 1.3}, {60, 60});
             c.fill_circle({60.0 + s, 60.0}, 20.0, Color::hex(0xd59bff));
             c.rounded_rect({20.0 + s, 30.0, 70.0, 40.0}, 8.0, Color::hex(0x7ec8ff, 0.8));
             c.text("Shop", {30.0 + s, 40.0}, 12.0, Color::hex(0xffffff));
         },
         180},
    };
}

TEST(RasterTolerance, EveryPrimitiveMatchesCairosOwnDrawing) {
    for (const cairo_format_t format : {CAIRO_FORMAT_ARGB32, CAIRO_FORMAT_RGB24}) {
        for (const Primitive& p : primitives(0.0)) {
            const Difference d = compare(picture(RasterPath::fast, p.draw, format),
                                         picture(RasterPath::cairo, p.draw, format));
            EXPECT_LE(d.largest, kEdgeShades) << p.what;
            EXPECT_LE(d.edge_pixels, p.rim_pixels) << p.what;
        }
    }
}

TEST(RasterTolerance, AShapeMovedByAThirdOfAPixelIsCaught) {
    const std::vector<Primitive> moved = primitives(0.3 / 1.5);
    const std::vector<Primitive> placed = primitives(0.0);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Difference d = compare(picture(RasterPath::fast, moved[i].draw),
                                     picture(RasterPath::cairo, placed[i].draw));
        EXPECT_TRUE(d.largest > kEdgeShades || d.edge_pixels > placed[i].rim_pixels)
            << placed[i].what << ": largest " << d.largest << ", " << d.edge_pixels << " pixels apart";
    }
}

}  // namespace
}  // namespace velloran::tk
