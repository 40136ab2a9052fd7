// Buffers taking turns on screen under one frame of our own: each one written copies what it
// missed while the others were shown, and nothing it already holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/buffer_turns.h"

namespace velloran {
namespace {

using tk::PixelRect;

std::string missing(BufferTurns& turns, std::size_t index) {
    const BufferTurns::Missing m = turns.take(index);
    if (m.whole) {
        return "whole";
    }
    std::string out;
    for (const PixelRect& r : m.rects) {
        out += (out.empty() ? "" : " ") + std::to_string(r.x) + "," + std::to_string(r.y);
    }
    return out.empty() ? "nothing" : out;
}

TEST(BufferTurns, EachBufferCatchesUpWithWhatItMissedSinceItsLastTurn) {
    BufferTurns turns(4);
    const std::size_t a = turns.add();
    EXPECT_EQ(missing(turns, a), "whole");  // new: holds nothing of the frame
    turns.painted({{1, 0, 1, 1}});
    EXPECT_EQ(missing(turns, a), "1,0");
    const std::size_t b = turns.add();
    turns.painted({{2, 0, 1, 1}});
    EXPECT_EQ(missing(turns, b), "whole");
    // a was on screen while b took two turns: it missed both frames.
    turns.painted({{3, 0, 1, 1}});
    EXPECT_EQ(missing(turns, b), "3,0");
    turns.painted({{4, 0, 1, 1}, {5, 0, 1, 1}});
    EXPECT_EQ(missing(turns, a), "2,0 3,0 4,0 5,0");
    EXPECT_EQ(missing(turns, b), "4,0 5,0");
    EXPECT_EQ(missing(turns, a), "nothing");
}

TEST(BufferTurns, ABufferBehindByTooManyRectanglesIsCopiedWhole) {
    BufferTurns turns(3);
    const std::size_t a = turns.add();
    const std::size_t b = turns.add();
    turns.take(a);
    turns.take(b);
    turns.painted({{0, 0, 1, 1}, {1, 0, 1, 1}});
    EXPECT_EQ(missing(turns, b), "0,0 1,0");
    turns.painted({{2, 0, 1, 1}, {3, 0, 1, 1}});
    EXPECT_EQ(missing(turns, a), "whole");
    // Caught up whole, it counts afresh.
    turns.painted({{4, 0, 1, 1}});
    EXPECT_EQ(missing(turns, a), "4,0");
    turns.clear();
    EXPECT_EQ(turns.size(), 0u);
    EXPECT_EQ(missing(turns, turns.add()), "whole");
}

TEST(BufferTurns, CopiesOnlyInsideTheRectanglesClippedToTheFrame) {
    constexpr int kWidth = 4;
    constexpr int kHeight = 3;
    constexpr int kStride = kWidth * 4 + 8;  // rows padded
    std::vector<unsigned char> from(kStride * kHeight);
    for (std::size_t i = 0; i < from.size(); ++i) {
        from[i] = static_cast<unsigned char>(i + 1);
    }
    std::vector<unsigned char> to(from.size(), 0);
    copy_rects(from.data(), to.data(), kWidth, kHeight, kStride,
               {{1, 0, 2, 1}, {3, 1, 5, 9}, {-2, 2, 3, 1}, {2, 2, 0, 1}});
    // Which pixels came across, row by row.
    std::string copied;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * kStride + x * 4);
            const bool same = std::equal(from.begin() + at, from.begin() + at + 4, to.begin() + at);
            const bool zero = to[at] == 0 && to[at + 1] == 0 && to[at + 2] == 0 && to[at + 3] == 0;
            copied += same ? '#' : zero ? '.' : '?';
        }
        copied += '/';
    }
    EXPECT_EQ(copied, ".##./...#/#..#/");
    // The padding at the rows' ends is never written.
    for (int y = 0; y < kHeight; ++y) {
        for (int i = kWidth * 4; i < kStride; ++i) {
            EXPECT_EQ(to[static_cast<std::size_t>(y * kStride + i)], 0);
        }
    }
}

}  // namespace
}  // namespace velloran
