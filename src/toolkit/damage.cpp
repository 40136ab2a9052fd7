#include "toolkit/damage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velloran::tk {

namespace {

// Beyond this many pieces merging them pairwise costs more than painting their bounds.
constexpr std::size_t kMaxPieces = 256;
// Two pieces merge when the rectangle over both is at most this much larger than the two.
constexpr double kMergeSlack = 1.25;

long long overlap_area(const PixelRect& a, const PixelRect& b) {
    const long long w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const long long h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// Pixels the merged rectangle paints that neither piece needed.
long long waste(const PixelRect& a, const PixelRect& b) {
    return a.united(b).area() - (a.area() + b.area() - overlap_area(a, b));
}

}  // namespace

void DamageRegion::add(const Rect& rect) {
    if (rect.is_empty() || everything_) return;
    // The same area is often reported twice (a widget's old and new place when it did not move).
    if (!rects_.empty() && rects_.back() == rect) return;
    rects_.push_back(rect);
}

void DamageRegion::clear() {
    rects_.clear();
    everything_ = false;
}

std::vector<PixelRect> DamageRegion::to_pixels(double scale, int width, int height, std::size_t max_rects) const {
    if (width <= 0 || height <= 0) return {};
    if (everything_) return {{0, 0, width, height}};
    std::vector<PixelRect> out;
    out.reserve(rects_.size());
    for (const Rect& r : rects_) {
        // Outward to whole pixels: antialiased edges touch the pixels they start in.
        const double l = std::clamp(std::floor(r.x * scale), 0.0, static_cast<double>(width));
        const double t = std::clamp(std::floor(r.y * scale), 0.0, static_cast<double>(height));
        const double rr = std::clamp(std::ceil(r.right() * scale), 0.0, static_cast<double>(width));
        const double b = std::clamp(std::ceil(r.bottom() * scale), 0.0, static_cast<double>(height));
        if (rr <= l || b <= t) continue;
        out.push_back({static_cast<int>(l), static_cast<int>(t), static_cast<int>(rr - l), static_cast<int>(b - t)});
    }
    return merge_pixel_rects(std::move(out), max_rects);
}

std::vector<PixelRect> merge_pixel_rects(std::vector<PixelRect> rects, std::size_t max_rects) {
    max_rects = std::max<std::size_t>(max_rects, 1);
    if (rects.size() > kMaxPieces) {
        PixelRect all = rects.front();
        for (const PixelRect& r : rects) all = all.united(r);
        return {all};
    }
    // Cheap merges first: pieces that overlap or sit so close that one rectangle costs
    // about what the two do.
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const PixelRect u = rects[i].united(rects[j]);
                const bool contained = u == rects[i] || u == rects[j];
                if (contained || static_cast<double>(u.area()) <= kMergeSlack * (rects[i].area() + rects[j].area())) {
                    rects[i] = u;
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    // Then the least wasteful pairs until few enough remain.
    while (rects.size() > max_rects) {
        std::size_t best_i = 0;
        std::size_t best_j = 1;
        long long best = std::numeric_limits<long long>::max();
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const long long w = waste(rects[i], rects[j]);
                if (w < best) {
                    best = w;
                    best_i = i;
                    best_j = j;
                }
            }
        }
        rects[best_i] = rects[best_i].united(rects[best_j]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(best_j));
    }
    return rects;
}

}  // namespace velloran::tk
