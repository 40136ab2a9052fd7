/*
 * Splits an area around holes by sweeping it in horizontal bands. The clipped holes' top and
 * bottom edges set the bands, so a hole either spans a band's full height or misses it. Each band
 * is then walked left to right, and the gaps between holes are output.
 */
#include "gfx/geometry.h"

#include <algorithm>
#include <utility>

namespace velloran::tk {

std::vector<Rect> rects_outside(const Rect& area, std::span<const Rect> holes) {
    std::vector<Rect> cut;
    for (const Rect& h : holes) {
        const Rect r = h.intersected(area);
        if (!r.is_empty()) cut.push_back(r);
    }
    if (cut.empty()) return {area};
    std::vector<double> edges{area.y, area.bottom()};
    for (const Rect& r : cut) {
        edges.push_back(r.y);
        edges.push_back(r.bottom());
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<Rect> out;
    std::vector<std::pair<double, double>> spans;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const double top = edges[i];
        const double bottom = edges[i + 1];
        spans.clear();
        for (const Rect& r : cut)
            if (r.y <= top && r.bottom() >= bottom) spans.emplace_back(r.x, r.right());
        std::sort(spans.begin(), spans.end());
        double x = area.x;
        for (const auto& [from, to] : spans) {
            if (from > x) out.push_back({x, top, from - x, bottom - top});
            // Taking the larger value handles overlapping holes: after span 0..10, span 2..5
            // leaves x at 10.
            x = std::max(x, to);
        }
        if (x < area.right()) out.push_back({x, top, area.right() - x, bottom - top});
    }
    return out;
}

}  // namespace velloran::tk
