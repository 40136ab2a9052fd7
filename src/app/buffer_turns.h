#pragma once
// A few screen buffers taking turns under one frame of our own: what each one misses of the
// latest frame, so the one written next copies just that instead of the whole frame.

#include <cstddef>
#include <vector>

#include "toolkit/damage.h"

namespace velloran {

class BufferTurns {
public:
    // A buffer that missed more rectangles than `most_rects` is copied whole.
    explicit BufferTurns(std::size_t most_rects) : most_rects_(most_rects) {}

    // A new buffer, which misses everything; returns its index.
    std::size_t add();
    std::size_t size() const { return buffers_.size(); }
    void clear() { buffers_.clear(); }

    // The frame changed these rectangles: every buffer misses them until it is written.
    void painted(const std::vector<tk::PixelRect>& rects);

    // What buffer `index` must copy to hold the latest frame (`whole`, or `rects`); from
    // then on it misses nothing.
    struct Missing {
        bool whole = false;
        std::vector<tk::PixelRect> rects;
    };
    Missing take(std::size_t index);

private:
    struct Behind {
        bool whole = true;
        std::vector<tk::PixelRect> rects;
    };
    std::size_t most_rects_;
    std::vector<Behind> buffers_;
};

// Copies the rectangles (clipped to the frame) from one frame's pixels to another's, both
// 4 bytes a pixel with the same stride.
void copy_rects(const unsigned char* from, unsigned char* to, int width, int height, int stride,
                const std::vector<tk::PixelRect>& rects);

}  // namespace velloran
