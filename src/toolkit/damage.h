#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "toolkit/geometry.h"

namespace velloran::tk {

// A rectangle of whole pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    long long area() const { return static_cast<long long>(w) * h; }
    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool contains(const PixelRect& o) const {
        return !o.empty() && o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
    }
    PixelRect intersected(const PixelRect& other) const;
    // The smallest rectangle holding both.
    PixelRect united(const PixelRect& other) const;
    friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

// What must be painted again, collected in tree units between two frames.
class DamageRegion {
public:
    // Empty rectangles add nothing.
    void add(const Rect& rect);
    // The whole picture, whatever else was added.
    void add_everything() { everything_ = true; }
    bool is_empty() const { return !everything_ && rects_.empty(); }
    bool is_everything() const { return everything_; }
    void clear();
    const std::vector<Rect>& rects() const { return rects_; }

    // The region in a width x height picture at `scale` pixels per unit: each rectangle grown
    // to whole pixels and cut to the picture, then neighbours merged where that paints little
    // extra, leaving at most `max_rects`.
    std::vector<PixelRect> to_pixels(double scale, int width, int height, std::size_t max_rects = 8) const;

private:
    std::vector<Rect> rects_;
    bool everything_ = false;
};

// The parts of `area` outside every hole, as rectangles that do not overlap: bands between
// the holes' top and bottom edges, cut where holes cross them.
std::vector<Rect> rects_outside(const Rect& area, std::span<const Rect> holes);

// Merges rectangles that overlap or lie close enough that one covering both paints little
// more than the two, then the least wasteful pairs until at most `max_rects` remain.
std::vector<PixelRect> merge_pixel_rects(std::vector<PixelRect> rects, std::size_t max_rects);

}  // namespace velloran::tk
