#pragma once
// Antialiased coverage of discs and round-capped strokes, worked out in device pixels. Each
// pixel's coverage comes from its centre's distance to the shape's edge, which for shapes
// wider than a pixel looks the same as exact area coverage and costs far less.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "gfx/geometry.h"

namespace velloran::tk {

// The pixels a disc or a stroke of `reach` around these points may touch.
PixelRect reach_box(std::span<const Vec2> points, double reach);

// Where one row of pixels meets a disc or rounded box: pixels [from, to) are touched,
// [solid_from, solid_to) of them covered whole (an empty range when none is).
struct DiscRow {
    int from = 0;
    int solid_from = 0;
    int solid_to = 0;
    int to = 0;
};
// The shape's rows: the pixel rows [top, bottom) it may touch.
struct DiscRows {
    int top = 0;
    int bottom = 0;
};

// A box with round corners, in device pixels: every point within `radius` of `core`, the
// box shrunk by the radius on every side. A disc is one whose core is a point.
struct RoundedBox {
    Rect core;
    double radius = 0.0;

    // The box `outer` with corners of `radius` (no more than half its shorter side).
    static RoundedBox of(const Rect& outer, double radius);
    DiscRows rows() const;
    // Row y; from == to where the row misses the box.
    DiscRow row(int y) const;
    std::uint8_t cover(int x, int y) const;
    // The pixels the box may touch.
    PixelRect reach() const;
};

// A rounded box's rows worked out once, counted from the top left pixel of its reach: the
// same box laid again at another whole-pixel place has the same coverage, so a box painted
// part by part, frame after frame, needs no root per pixel.
struct RoundedEdges {
    PixelRect reach;                   // where the box was when worked out
    std::vector<DiscRow> rows;         // per row of the reach, counted from reach.x
    std::vector<std::uint32_t> first;  // per row, where its edge coverage starts in `cover`
    std::vector<std::uint8_t> cover;   // the left edge's pixels, then the right edge's
    // Per row, the first row after it that differs from it: the rows level with the core are
    // all alike (and share their coverage), so they can be laid column by column.
    std::vector<std::uint32_t> alike_to;

    static RoundedEdges of(const RoundedBox& shape);
    // How much bigger it is than its shape's few numbers.
    std::size_t bytes() const { return rows.size() * (sizeof(DiscRow) + 2 * sizeof(std::uint32_t)) + cover.size(); }
};

// One byte of coverage (0 to 255) per pixel of a box; shapes added to it combine as a union.
class CoverageMask {
public:
    // Starts an empty mask over `box`: shapes are kept only where they fall inside it.
    void reset(const PixelRect& box);
    void add_disc(Vec2 centre, double radius);
    void add_rounded_box(const RoundedBox& box);
    // The round-capped segment from a to b, `half_width` either side of it.
    void add_capsule(Vec2 a, Vec2 b, double half_width);
    // A polygon (nonzero winding, edges need not cross) with the exact area of each pixel it
    // covers; it must lie inside the box (reach_box(points, 0) gives one that holds it).
    void add_polygon(std::span<const Vec2> points);

    const PixelRect& box() const { return box_; }
    // Bytes from one row to the next: a multiple of four, as an A8 image wants.
    int stride() const { return stride_; }
    // Row y of the box, counted from its top.
    const std::uint8_t* row(int y) const { return cells_.data() + static_cast<std::size_t>(y) * stride_; }
    // The rows one after another, for an A8 image over them.
    std::uint8_t* cells() { return cells_.data(); }
    // Coverage at a device pixel inside the box.
    std::uint8_t at(int x, int y) const { return row(y - box_.y)[x - box_.x]; }

private:
    std::uint8_t* _cells_of_row(int y) { return cells_.data() + static_cast<std::size_t>(y) * stride_; }
    // Raises the coverage of pixels [from, to) of row y (device) to what `cover` gives.
    template <typename Cover>
    void _raise_span(int y, int from, int to, Cover cover);

    PixelRect box_;
    int stride_ = 0;
    std::vector<std::uint8_t> cells_;
    std::vector<float> area_;                   // a polygon's signed area per pixel, summed along each row
    std::vector<std::pair<int, int>> reached_;  // per row, the first and last cell of area_ an edge reached
};

// Coverage of a pixel whose centre is `distance` inside an edge (negative outside).
inline std::uint8_t edge_coverage(double distance) {
    const double c = distance + 0.5;
    if (c <= 0.0) return 0;
    if (c >= 1.0) return 255;
    return static_cast<std::uint8_t>(c * 255.0 + 0.5);
}

}  // namespace velloran::tk
