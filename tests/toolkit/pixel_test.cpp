// Shapes worked out as pixel coverage and laid straight onto an image: their coverage is
// right, and a frame drawn that way equals the same frame drawn through Cairo alone.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

#include "gfx/cairo_canvas.h"
#include "gfx/raster/coverage.h"
#include "gfx/raster/pixel_blend.h"

namespace velloran::tk {
namespace {

double covered_area(const CoverageMask& mask) {
    double sum = 0.0;
    const PixelRect& b = mask.box();
    for (int y = b.y; y < b.bottom(); ++y)
        for (int x = b.x; x < b.right(); ++x) sum += mask.at(x, y) / 255.0;
    return sum;
}

TEST(CoverageMask, DiscsCoverTheirAreaWholeInsideAndNothingOutside) {
    struct Case {
        Vec2 centre;
        double radius;
    };
    for (const Case& c :
         {Case{{20.0, 20.0}, 1.2}, Case{{20.3, 19.7}, 4.5}, Case{{31.5, 30.25}, 17.0}, Case{{50.1, 49.9}, 40.0}}) {
        CoverageMask mask;
        mask.reset({0, 0, 100, 100});
        mask.add_disc(c.centre, c.radius);
        const double area = std::numbers::pi * c.radius * c.radius;
        EXPECT_NEAR(covered_area(mask), area, std::max(0.5, area * 0.01)) << c.radius;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                const double d = std::hypot(x + 0.5 - c.centre.x, y + 0.5 - c.centre.y);
                if (d <= c.radius - 0.5) {
                    EXPECT_EQ(mask.at(x, y), 255) << x << "," << y;
                }
                if (d >= c.radius + 0.5) {
                    EXPECT_EQ(mask.at(x, y), 0) << x << "," << y;
                }
            }
        }
    }
}

TEST(CoverageMask, RoundedBoxesCoverTheirAreaWholeInsideAndNothingOutside) {
    struct Case {
        Rect box;
        double radius;
    };
    for (const Case& c : {Case{{10.0, 10.0, 60.0, 40.0}, 8.0}, Case{{10.3, 12.6, 55.5, 30.2}, 1.0},
                          Case{{5.25, 20.75, 80.0, 20.0}, 10.0},   // the ends are half discs
                          Case{{20.0, 5.0, 30.0, 30.0}, 50.0}}) {  // no more than a disc
        CoverageMask mask;
        mask.reset({0, 0, 100, 100});
        const RoundedBox shape = RoundedBox::of(c.box, c.radius);
        mask.add_rounded_box(shape);
        const double r = shape.radius;
        const double area = c.box.w * c.box.h - (4.0 - std::numbers::pi) * r * r;
        EXPECT_NEAR(covered_area(mask), area, std::max(0.5, area * 0.01)) << c.radius;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                // Distance from the pixel's centre to the box, less the corners' radius.
                const double dx = std::max({shape.core.x - (x + 0.5), x + 0.5 - shape.core.right(), 0.0});
                const double dy = std::max({shape.core.y - (y + 0.5), y + 0.5 - shape.core.bottom(), 0.0});
                const double d = std::hypot(dx, dy) - r;
                if (d <= -0.5) {
                    EXPECT_EQ(mask.at(x, y), 255) << x << "," << y;
                }
                if (d >= 0.5) {
                    EXPECT_EQ(mask.at(x, y), 0) << x << "," << y;
                }
            }
        }
    }
}

TEST(CoverageMask, StrokesCoverTheirBandAndRoundEnds) {
    struct Case {
        Vec2 a;
        Vec2 b;
        double half_width;
    };
    // Level, upright, slanted and steep segments.
    for (const Case& c : {Case{{10.2, 30.0}, {70.6, 30.0}, 3.0}, Case{{40.0, 8.3}, {40.0, 61.9}, 2.5},
                          Case{{12.0, 14.0}, {78.0, 60.0}, 4.0}, Case{{50.0, 5.0}, {55.0, 85.0}, 1.5}}) {
        CoverageMask mask;
        mask.reset({0, 0, 100, 100});
        mask.add_capsule(c.a, c.b, c.half_width);
        const double length = std::hypot(c.b.x - c.a.x, c.b.y - c.a.y);
        const double area = 2.0 * c.half_width * length + std::numbers::pi * c.half_width * c.half_width;
        EXPECT_NEAR(covered_area(mask), area, area * 0.01);
        // The middle of the segment is covered, a point beside it is not.
        const Vec2 mid{(c.a.x + c.b.x) / 2.0, (c.a.y + c.b.y) / 2.0};
        EXPECT_EQ(mask.at(static_cast<int>(mid.x), static_cast<int>(mid.y)), 255);
        const Vec2 n{-(c.b.y - c.a.y) / length, (c.b.x - c.a.x) / length};
        const Vec2 beside{mid.x + n.x * (c.half_width + 2.0), mid.y + n.y * (c.half_width + 2.0)};
        EXPECT_EQ(mask.at(static_cast<int>(beside.x), static_cast<int>(beside.y)), 0);
    }
    // A segment of no length is a disc; shapes over each other keep the larger coverage.
    CoverageMask dot;
    CoverageMask disc;
    dot.reset({0, 0, 40, 40});
    disc.reset({0, 0, 40, 40});
    dot.add_capsule({20.3, 20.6}, {20.3, 20.6}, 6.0);
    disc.add_disc({20.3, 20.6}, 6.0);
    disc.add_disc({20.3, 20.6}, 2.0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) EXPECT_EQ(dot.at(x, y), disc.at(x, y)) << x << "," << y;
}

// Every pixel of a stroke is the coverage its distance from the segment gives, also where
// whole runs of a row are taken as covered without working the distance out.
TEST(CoverageMask, StrokePixelsAreTheirDistanceFromTheSegment) {
    struct Case {
        Vec2 a;
        Vec2 b;
        double half_width;
    };
    for (const Case& c : {Case{{10.2, 30.0}, {70.6, 30.0}, 3.0}, Case{{40.25, 8.3}, {40.25, 61.9}, 2.5},
                          Case{{12.0, 14.0}, {78.0, 60.0}, 4.0}, Case{{50.0, 5.0}, {55.0, 85.0}, 1.5},
                          Case{{20.7, 70.1}, {31.2, 12.6}, 6.3}, Case{{5.5, 5.5}, {6.5, 7.0}, 9.0},
                          Case{{80.0, 20.0}, {15.0, 24.0}, 0.55}, Case{{60.3, 90.0}, {61.0, 40.0}, 11.0}}) {
        CoverageMask mask;
        mask.reset({0, 0, 100, 100});
        mask.add_capsule(c.a, c.b, c.half_width);
        const Vec2 d{c.b.x - c.a.x, c.b.y - c.a.y};
        const double length2 = d.x * d.x + d.y * d.y;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                const Vec2 p{x + 0.5 - c.a.x, y + 0.5 - c.a.y};
                const double t = std::clamp((p.x * d.x + p.y * d.y) / length2, 0.0, 1.0);
                const double distance = std::hypot(p.x - t * d.x, p.y - t * d.y);
                ASSERT_EQ(mask.at(x, y), edge_coverage(c.half_width - distance)) << x << "," << y;
            }
        }
    }
}

TEST(CoverageMask, PolygonsCoverTheirAreaInBothWindings) {
    // A four-pointed star like a spark, a slanted quad like an ear, and a square the other
    // way round: nonzero winding fills each whole.
    std::vector<Vec2> star_points;
    for (int i = 0; i < 8; ++i) {
        const double a = 0.3 + i * std::numbers::pi / 4.0;
        const double r = i % 2 == 0 ? 30.0 : 8.0;
        star_points.push_back({50.2 + std::cos(a) * r, 49.7 + std::sin(a) * r});
    }
    const std::vector<Vec2> star = star_points;
    const std::vector<Vec2> ear{{20.3, 80.0}, {35.1, 20.6}, {44.8, 23.2}, {38.0, 84.5}};
    const std::vector<Vec2> square{{10.5, 10.5}, {10.5, 60.5}, {60.5, 60.5}, {60.5, 10.5}};
    for (const auto* shape : {&star, &ear, &square}) {
        double area = 0.0;
        for (std::size_t i = 0; i < shape->size(); ++i) {
            const Vec2 a = (*shape)[i];
            const Vec2 b = (*shape)[(i + 1) % shape->size()];
            area += a.x * b.y - b.x * a.y;
        }
        area = std::abs(area) / 2.0;
        CoverageMask mask;
        mask.reset(reach_box(*shape, 0.0));
        mask.add_polygon(*shape);
        EXPECT_NEAR(covered_area(mask), area, area * 0.005);
    }
    CoverageMask mask;
    mask.reset(reach_box(square, 0.0));
    mask.add_polygon(square);
    EXPECT_EQ(mask.at(30, 30), 255);
    EXPECT_EQ(mask.at(10, 30), 128);  // half of the pixel lies inside the left edge
}

TEST(CoverageMask, KeepsOnlyWhatFallsInsideItsBox) {
    CoverageMask whole;
    CoverageMask part;
    whole.reset({0, 0, 60, 60});
    part.reset({25, 10, 20, 30});
    for (CoverageMask* m : {&whole, &part}) {
        m->add_disc({30.4, 30.2}, 18.0);
        m->add_capsule({-50.0, 20.0}, {200.0, 24.0}, 3.0);
        m->add_disc({500.0, 500.0}, 20.0);  // nowhere near: nothing happens
    }
    for (int y = 10; y < 40; ++y)
        for (int x = 25; x < 45; ++x) EXPECT_EQ(part.at(x, y), whole.at(x, y)) << x << "," << y;
}

// An image filled with a pattern of colours and alphas, so every blend is exercised.
struct PatternImage {
    explicit PatternImage(int w, int h, cairo_format_t format = CAIRO_FORMAT_ARGB32)
        : surface(cairo_image_surface_create(format, w, h)) {
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t a = format == CAIRO_FORMAT_ARGB32 ? (x * 37 + y * 11) % 256 : 255;
                const std::uint32_t r = (x * 13 + y * 7) % 256 * a / 255;
                const std::uint32_t g = (x * 5 + y * 29) % 256 * a / 255;
                const std::uint32_t b = (x * 3 + y * 17) % 256 * a / 255;
                const std::uint32_t pixel = a << 24 | r << 16 | g << 8 | b;
                std::memcpy(data + y * stride + 4 * x, &pixel, 4);
            }
        }
        cairo_surface_mark_dirty(surface);
    }
    ~PatternImage() { cairo_surface_destroy(surface); }
    PatternImage(const PatternImage&) = delete;
    PatternImage& operator=(const PatternImage&) = delete;

    PixelImage pixels() const {
        return {cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface),
                cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
    }
    // The largest difference of one channel from another image of the same size.
    int difference(const PatternImage& other) const {
        cairo_surface_flush(surface);
        cairo_surface_flush(other.surface);
        const PixelImage a = pixels();
        const PixelImage b = other.pixels();
        int largest = 0;
        for (int y = 0; y < a.height; ++y)
            for (int i = 0; i < a.width * 4; ++i)
                largest = std::max(largest, std::abs(a.data[y * a.stride + i] - b.data[y * b.stride + i]));
        return largest;
    }

    cairo_surface_t* surface;
};

// A picture laid straight onto the pixels equals Cairo's "over" of it: its clear, part and
// opaque runs (with a hole in one), laid partly off the image and through part of it.
TEST(PixelBlend, LaysAPictureOnExactlyAsCairoDoes) {
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 30);
    cairo_t* paint = cairo_create(picture);
    cairo_set_source_rgba(paint, 0.2, 0.7, 0.9, 1.0);
    cairo_arc(paint, 17.3, 14.6, 12.2, 0.0, 2.0 * std::numbers::pi);
    cairo_fill(paint);
    cairo_set_source_rgba(paint, 1.0, 0.4, 0.1, 0.55);
    cairo_rectangle(paint, 25.5, 3.25, 13.0, 9.5);
    cairo_fill(paint);
    // Rows little wider than a step of eight, whose edges lie within one step: a small disc.
    cairo_set_source_rgba(paint, 0.9, 0.9, 0.3, 1.0);
    cairo_arc(paint, 33.4, 23.7, 4.6, 0.0, 2.0 * std::numbers::pi);
    cairo_fill(paint);
    cairo_set_operator(paint, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(paint, 14.0, 12.0, 3.0, 4.0);
    cairo_fill(paint);
    cairo_destroy(paint);
    cairo_surface_flush(picture);
    const PixelImage pixels{cairo_image_surface_get_data(picture), cairo_image_surface_get_stride(picture), 40, 30};
    const PictureRows rows = PictureRows::of(pixels);
    struct Case {
        int left;
        int top;
        PixelRect box;
    };
    for (const Case& c : {Case{5, 7, {5, 7, 40, 30}}, Case{-6, -4, {0, 0, 34, 26}}, Case{30, 20, {33, 22, 20, 9}},
                          Case{12, 3, {20, 10, 6, 30}}}) {
        for (const cairo_format_t format : {CAIRO_FORMAT_ARGB32, CAIRO_FORMAT_RGB24}) {
            PatternImage ours(64, 48, format);
            PatternImage cairos(64, 48, format);
            blend_picture(ours.pixels(), c.box.intersected(ours.pixels().bounds()), pixels, rows, c.left, c.top);
            cairo_surface_mark_dirty(ours.surface);
            cairo_t* cr = cairo_create(cairos.surface);
            cairo_set_source_surface(cr, picture, c.left, c.top);
            cairo_rectangle(cr, c.box.x, c.box.y, c.box.w, c.box.h);
            cairo_fill(cr);
            cairo_destroy(cr);
            EXPECT_EQ(ours.difference(cairos), 0) << c.left << "," << c.top;
        }
    }
    cairo_surface_destroy(picture);
}

// The colour laid on through the mask by Cairo itself.
void mask_through_cairo(PatternImage& image, CoverageMask& mask, const Color& c) {
    cairo_surface_t* a8 = cairo_image_surface_create_for_data(mask.cells(), CAIRO_FORMAT_A8, mask.box().w, mask.box().h,
                                                              mask.stride());
    cairo_t* cr = cairo_create(image.surface);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_mask_surface(cr, a8, mask.box().x, mask.box().y);
    cairo_destroy(cr);
    cairo_surface_destroy(a8);
}

TEST(PixelBlend, LaysColoursOnExactlyAsCairoDoes) {
    const Color colours[] = {Color::hex(0x000000, 0.72), Color::hex(0x5ee6b0, 0.4), Color::hex(0xff3366, 0.999),
                             Color::hex(0x241a4a, 1.0), Color{0.3, 0.6, 0.9, 0.05}};
    for (const cairo_format_t format : {CAIRO_FORMAT_ARGB32, CAIRO_FORMAT_RGB24}) {
        for (const Color& c : colours) {
            // A whole box.
            PatternImage ours(64, 48, format);
            PatternImage cairos(64, 48, format);
            blend_box(ours.pixels(), {3, 5, 50, 30}, premultiplied_pixel(c));
            cairo_surface_mark_dirty(ours.surface);
            cairo_t* cr = cairo_create(cairos.surface);
            cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
            cairo_rectangle(cr, 3, 5, 50, 30);
            cairo_fill(cr);
            cairo_destroy(cr);
            EXPECT_EQ(ours.difference(cairos), 0) << c.a;

            // A disc, straight and through Cairo with the same coverage: every shade of it.
            CoverageMask mask;
            mask.reset({2, 1, 60, 40});
            mask.add_disc({30.5, 20.25}, 17.3);
            PatternImage masked_ours(64, 48, format);
            PatternImage masked_cairos(64, 48, format);
            blend_rounded_box(masked_ours.pixels(), mask.box(), {{30.5, 20.25, 0.0, 0.0}, 17.3},
                              premultiplied_pixel(c));
            cairo_surface_mark_dirty(masked_ours.surface);
            mask_through_cairo(masked_cairos, mask, c);
            EXPECT_EQ(masked_ours.difference(masked_cairos), 0) << c.a;

            // Any mask laid on: runs of nothing, of everything and of part pixels, in steps
            // of eight pixels and the few left over.
            mask.add_capsule({0.0, 3.0}, {64.0, 38.0}, 0.8);
            mask.add_capsule({-10.0, 34.0}, {80.0, 34.0}, 4.0);  // rows covered whole
            PatternImage any_mask(64, 48, format);
            blend_mask(any_mask.pixels(), mask.box(), mask.row(0), mask.stride(), premultiplied_pixel(c));
            cairo_surface_mark_dirty(any_mask.surface);
            PatternImage any_mask_cairos(64, 48, format);
            mask_through_cairo(any_mask_cairos, mask, c);
            EXPECT_EQ(any_mask.difference(any_mask_cairos), 0) << c.a;
        }
    }
}

TEST(PixelBlend, KeptEdgesLayTheSamePixelsAsTheShapeWorkedOutInPlace) {
    struct Shape {
        const char* what;
        RoundedBox box;
    };
    const Shape shapes[] = {
        {"a tall card", RoundedBox::of({10.4, 6.7, 61.2, 90.5}, 16.3)},
        {"a disc", {{40.3, 50.6, 0.0, 0.0}, 23.2}},
        {"a bar with round ends", RoundedBox::of({4.5, 30.25, 90.0, 9.0}, 4.5)},
        {"corners of a pixel and a half", RoundedBox::of({20.0, 20.0, 50.0, 60.0}, 1.5)},
        {"whole pixels", RoundedBox::of({8.0, 12.0, 70.0, 80.0}, 12.0)},
    };
    const Color colours[] = {Color::hex(0x241a4a), Color::hex(0x5ee6b0, 0.45)};
    for (const Shape& shape : shapes) {
        const PixelRect r = shape.box.reach();
        // Worked out elsewhere, whole pixels away, and laid where the shape is now.
        RoundedBox elsewhere = shape.box;
        elsewhere.core = elsewhere.core.translated({5.0, 3.0});
        const RoundedEdges edges = RoundedEdges::of(elsewhere);
        // The pieces a moving list repaints: one column or one row at an edge, rows that
        // start and end along the straight sides, a corner, and all of it.
        const std::pair<const char*, PixelRect> parts[] = {
            {"all", r},
            {"the first column", {r.x, r.y, 1, r.h}},
            {"the second column", {r.x + 1, r.y, 1, r.h}},
            {"the last column", {r.right() - 1, r.y, 1, r.h}},
            {"the top row", {r.x, r.y, r.w, 1}},
            {"the second row", {r.x, r.y + 1, r.w, 1}},
            {"the bottom row", {r.x, r.bottom() - 1, r.w, 1}},
            {"a band wider than it", {r.x - 3, r.y + r.h / 3, r.w + 6, r.h / 3}},
            {"a narrow band", {r.x + 2, r.y + r.h / 2 - 1, r.w - 5, 3}},
            {"a corner", {r.x, r.y, r.w / 4, r.h / 4}},
        };
        for (const auto& [what, box] : parts) {
            for (const Color& c : colours) {
                PatternImage fresh(120, 120);
                PatternImage kept(120, 120);
                blend_rounded_box(fresh.pixels(), box, shape.box, premultiplied_pixel(c));
                blend_rounded_edges(kept.pixels(), box, edges, r.x, r.y, premultiplied_pixel(c));
                cairo_surface_mark_dirty(fresh.surface);
                cairo_surface_mark_dirty(kept.surface);
                EXPECT_EQ(kept.difference(fresh), 0) << shape.what << ", " << what << ", alpha " << c.a;
            }
        }
        PatternImage untouched(120, 120);
        PatternImage laid(120, 120);
        blend_rounded_edges(laid.pixels(), r, edges, r.x, r.y, premultiplied_pixel(colours[0]));
        cairo_surface_mark_dirty(laid.surface);
        EXPECT_GT(laid.difference(untouched), 0) << shape.what << " was laid on";
    }
}

// One frame's worth of the shapes that take the short way, drawn at a scale and under a clip.
void draw_shapes(CairoCanvas& canvas, const std::function<void(Canvas&)>& clip) {
    canvas.push();
    clip(canvas);
    canvas.fill_rect({0, 0, 200, 150}, Color::hex(0x140e2e));
    canvas.fill_rect({10.25, 12.5, 120.0, 80.33}, Color::hex(0x000000, 0.62));
    canvas.fill_circle({60.3, 50.2}, 30.0, Color::hex(0x5ee6b0));
    canvas.fill_circle({60.3, 50.2}, 12.0, Color::hex(0xffffff, 0.5));
    canvas.fill_circle({150.0, 20.0}, 0.3, Color::hex(0xffffff));  // a speck: left to Cairo
    const Vec2 spark[] = {{170, 120}, {176, 128}, {190, 130}, {176, 132},
                          {170, 146}, {164, 132}, {150, 130}, {164, 128}};
    canvas.fill_polygon(spark, Color::hex(0xffd166, 0.9));
    const Vec2 zigzag[] = {{100, 100}, {130, 70}, {160, 110}, {190, 60}};
    canvas.polyline(zigzag, 6.0, Color::hex(0xffd166, 0.8));
    const Vec2 square[] = {{20, 100}, {60, 100}, {60, 140}, {20, 140}};
    canvas.polyline(square, 3.0, Color::hex(0xc5d0e0), PathClosure::closed);
    canvas.text("Velloran 42", {18.4, 58.7}, 14.0, Color::hex(0xf2ecff, 0.9));
    canvas.rounded_rect({104.3, 8.6, 80.5, 44.2}, 12.0, Color::hex(0x241a4a));
    canvas.rounded_rect({110.0, 20.0, 60.0, 20.0}, 6.5, Color::hex(0x5ee6b0, 0.45));
    canvas.multiply_alpha(0.5);
    canvas.fill_circle({100.0, 75.0}, 20.0, Color::hex(0xd59bff));
    canvas.rotate_about(0.4, {100, 75});
    canvas.fill_circle({140.0, 75.0}, 9.0, Color::hex(0x7ec8ff));
    canvas.pop();
}

TEST(CairoCanvas, ShapesOnPixelsEqualTheSameShapesThroughCairo) {
    struct Case {
        const char* what;
        std::function<void(Canvas&)> clip;
        bool straight;  // whether the image canvas may draw onto its pixels at all
    };
    const Case cases[] = {
        {"no clip", [](Canvas&) {}, true},
        {"a clip on whole pixels",
         [](Canvas& c) {
             c.clip_rect({20, 10, 140, 100});
         },
         true},
        {"a clip through pixels",
         [](Canvas& c) {
             c.clip_rect({15.3, 20.6, 150.2, 90.7});
         },
         true},
        {"many boxes on whole pixels",
         [](Canvas& c) {
             const Rect parts[] = {{20, 10, 40, 30}, {100, 6, 60, 40}, {10, 110, 180, 20}, {60, 60, 2, 2}};
             c.clip_rects(parts);
         },
         true},
        {"a turned clip",
         [](Canvas& c) {
             c.rotate_about(0.2, {100, 75});
             c.clip_rect({30, 30, 120, 80});
             c.rotate_about(-0.2, {100, 75});
         },
         false},
    };
    for (const Case& c : cases) {
        // The same drawing onto an image, once with the short way open and once without.
        PatternImage direct(300, 225);
        PatternImage through_cairo(300, 225);
        cairo_t* cr = cairo_create(direct.surface);
        cairo_scale(cr, 1.5, 1.5);
        {
            CairoCanvas canvas(cr);
            canvas.push();
            c.clip(canvas);
            EXPECT_EQ(canvas.draws_to_pixels(), c.straight) << c.what;
            canvas.pop();
            draw_shapes(canvas, c.clip);
        }
        cairo_destroy(cr);

        // A window onto the image is no image itself: that canvas leaves every shape to Cairo.
        cairo_surface_t* window = cairo_surface_create_for_rectangle(through_cairo.surface, 0, 0, 300, 225);
        cr = cairo_create(window);
        cairo_scale(cr, 1.5, 1.5);
        {
            CairoCanvas canvas(cr);
            EXPECT_FALSE(canvas.draws_to_pixels());
            draw_shapes(canvas, c.clip);
        }
        cairo_destroy(cr);
        cairo_surface_destroy(window);

        // The part pixels along a clip or a rectangle's edge are Cairo's either way.
        EXPECT_EQ(direct.difference(through_cairo), 0) << c.what;
    }
}

TEST(CairoCanvas, ABoxDrawnFromItsKeptEdgesLooksAsOneWorkedOutAnew) {
    struct Case {
        double scale;
        Rect box;
        double radius;
    };
    // Sizes, radii (down to a pixel, up to half the short side) and places within a pixel.
    const Case cases[] = {
        {1.0, {10.0, 12.0, 120.0, 60.0}, 22.0}, {2.0, {10.3, 12.7, 120.0, 60.0}, 22.0},
        {1.5, {7.25, 30.5, 90.4, 33.3}, 8.0},   {2.0, {40.1, 5.9, 30.0, 30.0}, 15.0},
        {0.75, {3.6, 8.2, 150.0, 90.0}, 1.5},   {1.25, {20.0, 20.0, 100.0, 41.0}, 40.0},
        {2.0, {0.5, 0.25, 140.0, 100.0}, 18.0}, {1.5, {12.0, 9.0, 60.0, 110.0}, 29.9},
    };
    const Color fills[] = {Color::hex(0x241a4a), Color::hex(0x5ee6b0, 0.45)};
    for (const Case& c : cases) {
        for (const Color& fill : fills) {
            // Painted in parts, as a moving list repaints a card: three boxes of pixels.
            const auto parts = [&](Canvas& canvas) {
                const Rect p[] = {
                    {0, 0, 48 / c.scale, 400}, {0, 0, 400, 24 / c.scale}, {96 / c.scale, 60 / c.scale, 400, 400}};
                canvas.clip_rects(p);
            };
            PatternImage fresh(320, 260);
            PatternImage kept(320, 260);
            {
                cairo_t* cr = cairo_create(fresh.surface);
                cairo_scale(cr, c.scale, c.scale);
                CairoCanvas canvas(cr);
                parts(canvas);
                canvas.rounded_rect(c.box, c.radius, fill);
                EXPECT_EQ(canvas.kept_edge_count(), 0u);
                cairo_destroy(cr);
            }
            {
                cairo_t* cr = cairo_create(kept.surface);
                cairo_scale(cr, c.scale, c.scale);
                CairoCanvas canvas(cr);
                // Seen twice elsewhere, whole device pixels away and out of sight,
                // then painted in parts where the fresh one was.
                for (const double step : {7.0, 31.0}) {
                    canvas.push();
                    canvas.clip_rect({});
                    canvas.rounded_rect(c.box.translated({0.0, step / c.scale}), c.radius, fill);
                    canvas.pop();
                }
                EXPECT_EQ(canvas.kept_edge_count(), 1u);
                parts(canvas);
                canvas.rounded_rect(c.box, c.radius, fill);
                cairo_destroy(cr);
            }
            EXPECT_LE(kept.difference(fresh), 1) << c.scale << " " << c.radius;
        }
    }
}

TEST(CairoCanvas, AnOpaqueKeptDrawingShownThroughManyBoxesEqualsTheDrawingItself) {
    struct Case {
        double scale;
        Rect bounds;
        cairo_format_t format;
    };
    // The bounds on whole pixels or not, on both kinds of target.
    const Case cases[] = {
        {1.5, {0.0, 0.0, 200.0, 150.0}, CAIRO_FORMAT_ARGB32},
        {2.0, {4.0, 6.5, 140.0, 100.0}, CAIRO_FORMAT_ARGB32},
        {0.75, {8.0, 4.0, 300.0, 200.0}, CAIRO_FORMAT_RGB24},
        {1.5, {3.3, 2.1, 150.0, 120.0}, CAIRO_FORMAT_ARGB32},
    };
    for (const Case& c : cases) {
        const auto paint = [&](Canvas& canvas) {
            canvas.fill_rect(c.bounds, Color::hex(0x140e2e));
            for (int i = 0; i < 12; ++i) {
                canvas.fill_circle({c.bounds.x + 11.3 * i + 4.0, c.bounds.y + 7.7 * i + 3.0}, 1.0 + 0.6 * i,
                                   Color::hex(0xffffff, 0.1 + 0.07 * i));
            }
            canvas.rounded_rect(c.bounds.grown(-20.0), 9.0, Color::hex(0x5ee6b0, 0.3));
        };
        // What a moving list leaves to repaint: thin columns and rows, a box, one pixel.
        const auto parts = [&](Canvas& canvas) {
            const double px = 1.0 / c.scale;
            const Rect p[] = {{0, 0, 16 * px, 400},
                              {60 * px, 0, px, 400},
                              {0, 40 * px, 400, 3 * px},
                              {100 * px, 90 * px, 33 * px, 81 * px},
                              {250 * px, 150 * px, px, px}};
            canvas.clip_rects(p);
        };
        PatternImage drawn(320, 260, c.format);
        PatternImage kept(320, 260, c.format);
        {
            cairo_t* cr = cairo_create(drawn.surface);
            cairo_scale(cr, c.scale, c.scale);
            CairoCanvas canvas(cr);
            parts(canvas);
            paint(canvas);
            cairo_destroy(cr);
        }
        {
            cairo_t* cr = cairo_create(kept.surface);
            cairo_scale(cr, c.scale, c.scale);
            CairoCanvas canvas(cr);
            PictureOwner owner;
            // Made while nothing shows, then shown through the boxes.
            canvas.push();
            canvas.clip_rect({});
            EXPECT_TRUE(canvas.draw_kept(owner, 0, c.bounds, true, paint));
            canvas.pop();
            parts(canvas);
            EXPECT_FALSE(canvas.draw_kept(owner, 0, c.bounds, true, paint));
            cairo_destroy(cr);
        }
        PatternImage untouched(320, 260, c.format);
        EXPECT_GT(kept.difference(untouched), 0) << c.scale;
        EXPECT_LE(kept.difference(drawn), 1) << c.scale << " " << c.bounds.x;
    }
}

TEST(TextPictures, LayoutsShowingTheSameTextTheSameWayShareOnePictureAndLookAlike) {
    TextContext context;
    TextLayout first(context);
    TextLayout again(context);  // the same label on a screen built anew
    TextLayout other(context);
    first.set_text("Pull 70 gems");
    again.set_text("Pull 70 gems");
    other.set_text("History");
    for (TextLayout* t : {&first, &again, &other}) t->set_font_size(16.0);
    PatternImage image(300, 225);
    cairo_t* cr = cairo_create(image.surface);
    cairo_scale(cr, 1.5, 1.5);
    CairoCanvas canvas(cr);
    canvas.fill_rect({0, 0, 200, 150}, Color::hex(0x140e2e));
    // The same fraction of a pixel at both places: 15.375 and 60.375 device pixels down.
    canvas.text_layout(first, {12.25, 10.25}, Color::hex(0xf2ecff));
    canvas.text_layout(again, {12.25, 40.25}, Color::hex(0xf2ecff));
    EXPECT_EQ(canvas.shared_text_picture_count(), 1u);
    canvas.text_layout(other, {12.25, 80.0}, Color::hex(0xf2ecff));
    EXPECT_EQ(canvas.shared_text_picture_count(), 2u);
    cairo_destroy(cr);
    cairo_surface_flush(image.surface);
    // Both show the same pixels, 45 rows apart.
    const PixelImage pixels = image.pixels();
    int inked = 0;
    for (int y = 5; y < 50; ++y) {
        for (int x = 0; x < 300 * 4; ++x) {
            const std::uint8_t top = pixels.data[y * pixels.stride + x];
            EXPECT_EQ(top, pixels.data[(y + 45) * pixels.stride + x]) << x / 4 << "," << y;
            inked += top > 0x80 ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 50) << "the text was drawn";
}

}  // namespace
}  // namespace velloran::tk
