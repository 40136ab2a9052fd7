#pragma once
// A solid colour laid straight onto the pixels of a 32-bit image, with the arithmetic Cairo's
// own compositing uses (premultiplied "over", products rounded the same way), so a shape
// drawn either way comes out the same. Cheaper than a Cairo call for the many discs of a
// frame, for see-through layers over the whole screen and, where the machine has wide
// vectors, for text.

#include <cstdint>
#include <vector>

#include "gfx/color.h"
#include "gfx/raster/coverage.h"

namespace velloran::tk {

// The pixels of a premultiplied 32-bit image (Cairo's ARGB32 or RGB24, native byte order).
struct PixelImage {
    std::uint8_t* data = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;

    PixelRect bounds() const { return {0, 0, width, height}; }
};

// A colour as one premultiplied pixel, rounded the way Cairo turns a colour into pixels.
std::uint32_t premultiplied_pixel(Color color);

// Lays `pixel` over every pixel of `box` (which must lie inside the image).
void blend_box(const PixelImage& image, const PixelRect& box, std::uint32_t pixel);
// Lays `pixel` over the pixels of a disc or rounded box inside `box` (which must lie inside
// the image), as much as the shape covers each: the coverage CoverageMask::add_rounded_box
// gives.
void blend_rounded_box(const PixelImage& image, const PixelRect& box, const RoundedBox& shape, std::uint32_t pixel);
// The same from edges worked out before, with the box's reach now starting at (left, top).
void blend_rounded_edges(const PixelImage& image, const PixelRect& box, const RoundedEdges& edges, int left, int top,
                         std::uint32_t pixel);
// Lays `pixel` over the pixels of `box` (which must lie inside the image) as far as `mask`
// covers each: one byte a pixel, `mask` itself for the box's top-left pixel, `mask_stride`
// bytes from row to row.
void blend_mask(const PixelImage& image, const PixelRect& box, const std::uint8_t* mask, int mask_stride,
                std::uint32_t pixel);
// A premultiplied picture's rows sorted by what shows, so laying it skips its clear pixels
// and copies its opaque ones: per row the pixels [from, to) that are not clear, and in them
// the longest run [solid_from, solid_to) of opaque ones.
struct PictureRows {
    struct Row {
        int from = 0;
        int solid_from = 0;
        int solid_to = 0;
        int to = 0;
    };
    std::vector<Row> rows;

    static PictureRows of(const PixelImage& picture);
};
// Lays `picture` (premultiplied, sorted by `rows`), its top-left pixel at (left, top), over
// the pixels of `box` (which must lie inside the image): what Cairo's "over" of the picture
// gives, pixel for pixel.
void blend_picture(const PixelImage& image, const PixelRect& box, const PixelImage& picture, const PictureRows& rows,
                   int left, int top);
// Copies the pixels of an opaque picture onto `box` (which must lie inside the image): `from`
// is the picture's pixel for the box's top-left, `from_stride` bytes from row to row. The
// picture may be RGB24, whose unused top byte becomes full alpha.
void copy_opaque(const PixelImage& image, const PixelRect& box, const std::uint8_t* from, int from_stride);
// Whether blend_mask beats Pixman's own masked blend here: it needs wide vectors (AVX2) to.
// Also true with the portable loops forced, so that they are the ones tested.
bool blend_mask_is_fast();
}  // namespace velloran::tk
