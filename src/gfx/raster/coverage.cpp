#include "gfx/raster/coverage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velloran::tk {

PixelRect reach_box(std::span<const Vec2> points, double reach) {
    if (points.empty()) return {};
    double l = std::numeric_limits<double>::infinity();
    double t = l;
    double r = -l;
    double b = -l;
    for (const Vec2& p : points) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    // Half a pixel more: a pixel whose centre is that far out still gets some coverage.
    reach += 0.5;
    const int x = static_cast<int>(std::floor(l - reach));
    const int y = static_cast<int>(std::floor(t - reach));
    return {x, y, static_cast<int>(std::ceil(r + reach)) - x, static_cast<int>(std::ceil(b + reach)) - y};
}

void CoverageMask::reset(const PixelRect& box) {
    box_ = box.empty() ? PixelRect{box.x, box.y, 0, 0} : box;
    stride_ = (box_.w + 3) & ~3;
    cells_.assign(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(std::max(0, box_.h)), 0);
}

template <typename Cover>
void CoverageMask::_raise_span(int y, int from, int to, Cover cover) {
    from = std::max(from, box_.x);
    to = std::min(to, box_.right());
    std::uint8_t* cells = _cells_of_row(y - box_.y) - box_.x;
    for (int x = from; x < to; ++x) cells[x] = std::max(cells[x], cover(x));
}

RoundedBox RoundedBox::of(const Rect& outer, double radius) {
    const double r = std::clamp(radius, 0.0, 0.5 * std::min(outer.w, outer.h));
    return {{outer.x + r, outer.y + r, outer.w - 2.0 * r, outer.h - 2.0 * r}, r};
}

DiscRows RoundedBox::rows() const {
    const double outer = radius + 0.5;
    return {static_cast<int>(std::floor(core.y - outer)), static_cast<int>(std::ceil(core.bottom() + outer))};
}

PixelRect RoundedBox::reach() const {
    const double outer = radius + 0.5;
    const DiscRows r = rows();
    const int left = static_cast<int>(std::floor(core.x - outer));
    return {left, r.top, static_cast<int>(std::ceil(core.right() + outer)) - left, r.bottom - r.top};
}

DiscRow RoundedBox::row(int y) const {
    const double outer = radius + 0.5;
    const double inner = radius - 0.5;
    const double py = y + 0.5;
    const double dy = std::max({core.y - py, py - core.bottom(), 0.0});
    const double dy2 = dy * dy;
    if (radius <= 0.0 || dy2 >= outer * outer) return {};
    // Pixel x has its centre at x + 0.5: those within `reach` of the core's columns may be
    // touched, those within `solid` are covered whole.
    const double reach = std::sqrt(outer * outer - dy2);
    DiscRow row;
    row.from = static_cast<int>(std::floor(core.x - reach - 0.5)) + 1;
    row.to = std::max(row.from, static_cast<int>(std::ceil(core.right() + reach - 0.5)));
    row.solid_from = row.to;
    row.solid_to = row.to;
    if (inner > 0.0 && dy2 < inner * inner) {
        const double solid = std::sqrt(inner * inner - dy2);
        row.solid_from = std::clamp(static_cast<int>(std::ceil(core.x - solid - 0.5)), row.from, row.to);
        row.solid_to = std::clamp(static_cast<int>(std::floor(core.right() + solid - 0.5)) + 1, row.solid_from, row.to);
    }
    return row;
}

std::uint8_t RoundedBox::cover(int x, int y) const {
    const double px = x + 0.5;
    const double py = y + 0.5;
    const double dx = std::max({core.x - px, px - core.right(), 0.0});
    const double dy = std::max({core.y - py, py - core.bottom(), 0.0});
    return edge_coverage(radius - std::sqrt(dx * dx + dy * dy));
}

RoundedEdges RoundedEdges::of(const RoundedBox& shape) {
    RoundedEdges e;
    e.reach = shape.reach();
    e.rows.reserve(static_cast<std::size_t>(std::max(0, e.reach.h)));
    e.first.reserve(e.rows.capacity());
    // Whether each row is like the one before it, pixel for pixel.
    std::vector<bool> like_before;
    like_before.reserve(e.rows.capacity());
    for (int y = e.reach.y; y < e.reach.bottom(); ++y) {
        DiscRow row = shape.row(y);
        const auto start = static_cast<std::uint32_t>(e.cover.size());
        for (int x = row.from; x < row.solid_from; ++x) e.cover.push_back(shape.cover(x, y));
        for (int x = row.solid_to; x < row.to; ++x) e.cover.push_back(shape.cover(x, y));
        row.from -= e.reach.x;
        row.solid_from -= e.reach.x;
        row.solid_to -= e.reach.x;
        row.to -= e.reach.x;
        const DiscRow* before = e.rows.empty() ? nullptr : &e.rows.back();
        const bool alike = before != nullptr && before->from == row.from && before->solid_from == row.solid_from &&
                           before->solid_to == row.solid_to && before->to == row.to &&
                           std::equal(e.cover.begin() + start, e.cover.end(), e.cover.begin() + e.first.back());
        // Alike rows keep one copy of their coverage.
        if (alike) e.cover.resize(start);
        e.first.push_back(alike ? e.first.back() : start);
        e.rows.push_back(row);
        like_before.push_back(alike);
    }
    e.alike_to.resize(e.rows.size());
    for (std::size_t i = e.rows.size(); i-- > 0;) {
        const bool next_alike = i + 1 < e.rows.size() && like_before[i + 1];
        e.alike_to[i] = next_alike ? e.alike_to[i + 1] : static_cast<std::uint32_t>(i + 1);
    }
    return e;
}

void CoverageMask::add_disc(Vec2 c, double radius) { add_rounded_box({{c.x, c.y, 0.0, 0.0}, radius}); }

void CoverageMask::add_rounded_box(const RoundedBox& shape) {
    if (shape.radius <= 0.0 || box_.empty()) return;
    const DiscRows rows = shape.rows();
    for (int y = std::max(box_.y, rows.top); y < std::min(box_.bottom(), rows.bottom); ++y) {
        const DiscRow row = shape.row(y);
        const auto edge = [&](int x) { return shape.cover(x, y); };
        _raise_span(y, row.from, row.solid_from, edge);
        _raise_span(y, row.solid_from, row.solid_to, [](int) { return std::uint8_t{255}; });
        _raise_span(y, row.solid_to, row.to, edge);
    }
}

void CoverageMask::add_capsule(Vec2 a, Vec2 b, double half_width) {
    if (half_width <= 0.0 || box_.empty()) return;
    const Vec2 d = b - a;
    const double length2 = d.x * d.x + d.y * d.y;
    if (length2 < 1e-12) {
        add_disc(a, half_width);
        return;
    }
    const double reach = half_width + 0.5;
    // Pixels this near the segment are covered whole: no root needed.
    const double solid = half_width - 0.5;
    const double solid2 = solid > 0.0 ? solid * solid : -1.0;
    const double length = std::sqrt(length2);
    // The unit normal: the band around the segment is |n . (p - a)| <= r.
    const Vec2 n{-d.y / length, d.x / length};
    // Where row py meets the capsule grown or shrunk to radius r, a convex shape, in one
    // interval: the hull of where it meets the two end discs and the band between them.
    const auto row_span = [&](double py, double r) {
        double lo = std::numeric_limits<double>::infinity();
        double hi = -lo;
        for (const Vec2& end : {a, b}) {
            const double ey = py - end.y;
            if (ey * ey < r * r) {
                const double half = std::sqrt(r * r - ey * ey);
                lo = std::min(lo, end.x - half);
                hi = std::max(hi, end.x + half);
            }
        }
        if (std::abs(n.x) > 1e-9 && std::abs(d.x) > 1e-9) {
            // Band: n.x * x in [-r, r] - n.y * (py - a.y) + n.x * a.x.
            const double base = n.x * a.x - n.y * (py - a.y);
            double band_lo = (base - r) / n.x;
            double band_hi = (base + r) / n.x;
            if (band_lo > band_hi) std::swap(band_lo, band_hi);
            // Between the ends: d . (p - a) in [0, length2].
            const double along = a.x * d.x - d.y * (py - a.y);
            double seg_lo = along / d.x;
            double seg_hi = (along + length2) / d.x;
            if (seg_lo > seg_hi) std::swap(seg_lo, seg_hi);
            const double l = std::max(band_lo, seg_lo);
            const double h = std::min(band_hi, seg_hi);
            if (l < h) {
                lo = std::min(lo, l);
                hi = std::max(hi, h);
            }
        } else if (std::abs(n.x) <= 1e-9) {
            // A horizontal segment: the band is the rows near it, between the ends.
            if (std::abs(py - a.y) < r) {
                lo = std::min(lo, std::min(a.x, b.x));
                hi = std::max(hi, std::max(a.x, b.x));
            }
        } else {
            // A vertical segment: between the ends, the columns near it.
            if (py >= std::min(a.y, b.y) && py <= std::max(a.y, b.y)) {
                lo = std::min(lo, a.x - r);
                hi = std::max(hi, a.x + r);
            }
        }
        return std::pair{lo, hi};
    };
    const auto edge = [&](double py) {
        return [&, py](int x) {
            const Vec2 p{x + 0.5 - a.x, py - a.y};
            const double t = std::clamp((p.x * d.x + p.y * d.y) / length2, 0.0, 1.0);
            const double ex = p.x - t * d.x;
            const double ey = p.y - t * d.y;
            const double e2 = ex * ex + ey * ey;
            if (e2 <= solid2) return std::uint8_t{255};
            return edge_coverage(half_width - std::sqrt(e2));
        };
    };
    const int top = std::max(box_.y, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
    const int bottom = std::min(box_.bottom(), static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
    for (int y = top; y < bottom; ++y) {
        const double py = y + 0.5;
        const auto [lo, hi] = row_span(py, reach);
        if (!(lo < hi)) continue;
        const int from = static_cast<int>(std::floor(lo - 0.5)) + 1;
        const int to = static_cast<int>(std::ceil(hi - 0.5));
        // The pixels whose centres lie well inside, a little short of the solid reach so
        // that rounding never calls one solid that the distance would not: covered whole.
        int solid_from = to;
        int solid_to = to;
        if (solid > 0.05) {
            const auto [slo, shi] = row_span(py, solid - 0.05);
            if (slo < shi) {
                solid_from = std::clamp(static_cast<int>(std::ceil(slo - 0.5)), from, to);
                solid_to = std::clamp(static_cast<int>(std::floor(shi - 0.5)) + 1, solid_from, to);
            }
        }
        _raise_span(y, from, solid_from, edge(py));
        _raise_span(y, solid_from, solid_to, [](int) { return std::uint8_t{255}; });
        _raise_span(y, solid_to, to, edge(py));
    }
}

void CoverageMask::add_polygon(std::span<const Vec2> points) {
    if (points.size() < 3 || box_.empty()) return;
    const int w = box_.w;
    const int h = box_.h;
    // Each edge leaves, in the pixels it crosses, the signed area it sweeps to its right;
    // summed along a row, that is the area of each pixel inside the outline.
    const std::size_t row_cells = static_cast<std::size_t>(w) + 2;
    // The sums stay zero between polygons; only the cells an edge reached, kept per row as
    // a span, are summed and cleared again. A thin shape in a wide box costs its own size.
    if (area_.size() < row_cells * static_cast<std::size_t>(h)) area_.resize(row_cells * static_cast<std::size_t>(h));
    reached_.assign(static_cast<std::size_t>(h), {w + 2, -1});
    const auto add = [&](std::size_t row, int x, double v) {
        const int cell = std::clamp(x, 0, w + 1);
        area_[row * row_cells + static_cast<std::size_t>(cell)] += static_cast<float>(v);
        auto& [first, last] = reached_[row];
        first = std::min(first, cell);
        last = std::max(last, cell);
    };
    for (std::size_t i = 0; i < points.size(); ++i) {
        Vec2 p0 = points[i] - Vec2{static_cast<double>(box_.x), static_cast<double>(box_.y)};
        Vec2 p1 = points[(i + 1) % points.size()] - Vec2{static_cast<double>(box_.x), static_cast<double>(box_.y)};
        if (p0.y == p1.y) continue;
        double dir = 1.0;
        if (p0.y > p1.y) {
            std::swap(p0, p1);
            dir = -1.0;
        }
        const double dxdy = (p1.x - p0.x) / (p1.y - p0.y);
        double x = p0.x;
        double y0 = p0.y;
        if (y0 < 0.0) {
            x -= y0 * dxdy;
            y0 = 0.0;
        }
        const double y1 = std::min(p1.y, static_cast<double>(h));
        for (int y = std::max(0, static_cast<int>(std::floor(y0))); y < h && y < y1; ++y) {
            const auto row = static_cast<std::size_t>(y);
            const double dy = std::min(y + 1.0, y1) - std::max(static_cast<double>(y), y0);
            const double x_next = x + dxdy * dy;
            const double d = dy * dir;
            const double lo = std::min(x, x_next);
            const double hi = std::max(x, x_next);
            const double lo_floor = std::floor(lo);
            const int lo_i = static_cast<int>(lo_floor);
            const double hi_ceil = std::ceil(hi);
            const int hi_i = static_cast<int>(hi_ceil);
            if (hi_i <= lo_i + 1) {
                // Within one pixel: its part left of the edge, the rest in the next one.
                const double mid = 0.5 * (x + x_next) - lo_floor;
                add(row, lo_i, d - d * mid);
                add(row, lo_i + 1, d * mid);
            } else {
                const double s = 1.0 / (hi - lo);
                const double lo_f = lo - lo_floor;
                const double a0 = 0.5 * s * (1.0 - lo_f) * (1.0 - lo_f);
                const double hi_f = hi - hi_ceil + 1.0;
                const double am = 0.5 * s * hi_f * hi_f;
                add(row, lo_i, d * a0);
                if (hi_i == lo_i + 2) {
                    add(row, lo_i + 1, d * (1.0 - a0 - am));
                } else {
                    const double a1 = s * (1.5 - lo_f);
                    add(row, lo_i + 1, d * (a1 - a0));
                    for (int xi = lo_i + 2; xi < hi_i - 1; ++xi) add(row, xi, d * s);
                    const double a2 = a1 + (hi_i - lo_i - 3) * s;
                    add(row, hi_i - 1, d * (1.0 - a2 - am));
                }
                add(row, hi_i, d * am);
            }
            x = x_next;
        }
    }
    for (int y = 0; y < h; ++y) {
        const auto [first, last] = reached_[static_cast<std::size_t>(y)];
        if (last < first) continue;
        float* sums = area_.data() + static_cast<std::size_t>(y) * row_cells;
        std::uint8_t* cells = _cells_of_row(y);
        // Left of the first cell reached the sum is nothing; right of the last, the row's
        // whole sum, which a closed outline brings back to nothing.
        float sum = 0.0f;
        for (int x = first; x < std::min(last + 1, w); ++x) {
            sum += sums[x];
            const float a = std::min(1.0f, std::abs(sum));
            cells[x] = std::max(cells[x], static_cast<std::uint8_t>(a * 255.0f + 0.5f));
        }
        std::fill(sums + first, sums + last + 1, 0.0f);
    }
}

}  // namespace velloran::tk
