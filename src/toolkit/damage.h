#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "gfx/geometry.h"

namespace velloran::tk {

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

// Merges rectangles that overlap or lie close enough that one covering both paints little
// more than the two, then the least wasteful pairs until at most `max_rects` remain.
std::vector<PixelRect> merge_pixel_rects(std::vector<PixelRect> rects, std::size_t max_rects);

}  // namespace velloran::tk
