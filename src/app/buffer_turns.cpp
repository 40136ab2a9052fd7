/*
 * Tracks how far each screen buffer lags behind the shared frame. Painting adds the changed
 * rectangles to every buffer's list, and taking a buffer hands over its list and empties it, so
 * the caller must do that copy before the buffer counts as current.
 */
#include "app/buffer_turns.h"

#include <algorithm>
#include <cstring>

namespace velloran {

std::size_t BufferTurns::add() {
    buffers_.emplace_back();
    return buffers_.size() - 1;
}

void BufferTurns::painted(const std::vector<tk::PixelRect>& rects) {
    for (Behind& behind : buffers_) {
        if (behind.whole) {
            continue;
        }
        behind.rects.insert(behind.rects.end(), rects.begin(), rects.end());
        // Past the limit the list is dropped for a whole copy, which also keeps an unused buffer's
        // list from growing.
        if (behind.rects.size() > most_rects_) {
            behind.whole = true;
            behind.rects.clear();
        }
    }
}

BufferTurns::Missing BufferTurns::take(std::size_t index) {
    Behind& behind = buffers_.at(index);
    Missing missing{behind.whole, std::move(behind.rects)};
    behind = Behind{false, {}};
    return missing;
}

void copy_rects(const unsigned char* from, unsigned char* to, int width, int height, int stride,
                const std::vector<tk::PixelRect>& rects) {
    for (const tk::PixelRect& r : rects) {
        const int left = std::clamp(r.x, 0, width);
        // The lower bound `left` keeps the width from going negative: at width 100, x 120 and w 10
        // give 100 for both, so nothing is copied.
        const int right = std::clamp(r.x + r.w, left, width);
        const int top = std::clamp(r.y, 0, height);
        const int bottom = std::clamp(r.y + r.h, top, height);
        const auto bytes = static_cast<std::size_t>(right - left) * 4;
        for (int y = top; y < bottom; ++y) {
            const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) +
                                   static_cast<std::size_t>(left) * 4;
            std::memcpy(to + at, from + at, bytes);
        }
    }
}

}  // namespace velloran
