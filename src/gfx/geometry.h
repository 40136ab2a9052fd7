#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace velloran::tk {

// A point or offset in layout units.
struct Vec2 {
    double x = 0.0;
    double y = 0.0;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vec2, Vec2) = default;
    double length() const { return std::hypot(x, y); }
};

// A width and height in layout units.
struct Size {
    double w = 0.0;
    double h = 0.0;
    friend constexpr bool operator==(Size, Size) = default;
};

// An axis-aligned rectangle; x/y is the top-left corner.
struct Rect {
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;

    constexpr Vec2 position() const { return {x, y}; }
    constexpr Size size() const { return {w, h}; }
    constexpr double right() const { return x + w; }
    constexpr double bottom() const { return y + h; }
    constexpr Vec2 center() const { return {x + w * 0.5, y + h * 0.5}; }
    // Half-open so that two touching rectangles never both claim a point.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    constexpr Rect translated(Vec2 d) const { return {x + d.x, y + d.y, w, h}; }
    constexpr bool is_empty() const { return !(w > 0.0 && h > 0.0); }
    constexpr double area() const { return is_empty() ? 0.0 : w * h; }
    // The smallest rectangle holding both; an empty one adds nothing.
    Rect united(const Rect& o) const {
        if (o.is_empty()) return *this;
        if (is_empty()) return o;
        const double l = std::min(x, o.x);
        const double t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    constexpr bool overlaps(const Rect& o) const {
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    constexpr Rect grown(double d) const { return {x - d, y - d, w + 2 * d, h + 2 * d}; }
    Rect intersected(const Rect& o) const {
        const double l = std::max(x, o.x);
        const double t = std::max(y, o.y);
        const double r = std::min(right(), o.right());
        const double b = std::min(bottom(), o.bottom());
        return {l, t, std::max(0.0, r - l), std::max(0.0, b - t)};
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Space kept free on each side of a rectangle.
struct Insets {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    static constexpr Insets all(double v) { return {v, v, v, v}; }
    static constexpr Insets symmetric(double horizontal, double vertical) {
        return {horizontal, vertical, horizontal, vertical};
    }
    constexpr double horizontal() const { return left + right; }
    constexpr double vertical() const { return top + bottom; }
    constexpr Rect shrink(const Rect& r) const {
        return {r.x + left, r.y + top, std::max(0.0, r.w - left - right), std::max(0.0, r.h - top - bottom)};
    }
    friend constexpr bool operator==(const Insets&, const Insets&) = default;
};

// A 2D affine transform: x' = xx*x + xy*y + x0, y' = yx*x + yy*y + y0 (same layout as cairo_matrix_t).
struct Affine {
    double xx = 1.0, yx = 0.0, xy = 0.0, yy = 1.0, x0 = 0.0, y0 = 0.0;

    constexpr Vec2 apply(Vec2 p) const { return {xx * p.x + xy * p.y + x0, yx * p.x + yy * p.y + y0}; }
    // Returns this * other: other is applied first, then this.
    constexpr Affine operator*(const Affine& o) const {
        return {xx * o.xx + xy * o.yx, yx * o.xx + yy * o.yx,      xx * o.xy + xy * o.yy,
                yx * o.xy + yy * o.yy, xx * o.x0 + xy * o.y0 + x0, yx * o.x0 + yy * o.y0 + y0};
    }
    static constexpr Affine translation(Vec2 d) { return {1, 0, 0, 1, d.x, d.y}; }
    static constexpr Affine scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine rotation(double radians) {
        const double c = std::cos(radians);
        const double s = std::sin(radians);
        return {c, s, -s, c, 0, 0};
    }
    // Bounding box of a rectangle after transforming its four corners.
    Rect apply_bounds(const Rect& r) const {
        const Vec2 a = apply({r.x, r.y});
        const Vec2 b = apply({r.right(), r.y});
        const Vec2 c = apply({r.x, r.bottom()});
        const Vec2 d = apply({r.right(), r.bottom()});
        const double l = std::min({a.x, b.x, c.x, d.x});
        const double t = std::min({a.y, b.y, c.y, d.y});
        const double rr = std::max({a.x, b.x, c.x, d.x});
        const double bb = std::max({a.y, b.y, c.y, d.y});
        return {l, t, rr - l, bb - t};
    }
    friend constexpr bool operator==(const Affine&, const Affine&) = default;
};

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
    PixelRect intersected(const PixelRect& other) const {
        const int l = std::max(x, other.x);
        const int t = std::max(y, other.y);
        const int r = std::min(right(), other.right());
        const int b = std::min(bottom(), other.bottom());
        if (r <= l || b <= t) return {l, t, 0, 0};
        return {l, t, r - l, b - t};
    }
    // The smallest rectangle holding both.
    PixelRect united(const PixelRect& other) const {
        const int l = std::min(x, other.x);
        const int t = std::min(y, other.y);
        const int r = std::max(right(), other.right());
        const int b = std::max(bottom(), other.bottom());
        return {l, t, r - l, b - t};
    }
    friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The parts of `area` outside every hole, as rectangles that do not overlap: bands between
// the holes' top and bottom edges, cut where holes cross them.
std::vector<Rect> rects_outside(const Rect& area, std::span<const Rect> holes);

}  // namespace velloran::tk
