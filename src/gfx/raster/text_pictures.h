#pragma once
// Pictures of shaped text in device pixels, for CairoCanvas: a text keeps its picture from one
// frame to the next, and layouts that show the same text the same way (a screen built again)
// share one, so a text is drawn once rather than every frame.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "gfx/geometry.h"
#include "gfx/picture_cache.h"
#include "gfx/text_layout.h"

using cairo_surface_t = struct _cairo_surface;

namespace velloran::tk {

// What a text looked like at one device scale and fraction of a pixel: its coverage over
// `box`, counted from the whole pixel the text's origin falls in.
struct TextPicture {
    double scale_x = 0.0;
    double scale_y = 0.0;
    double fraction_x = 0.0;
    double fraction_y = 0.0;
    PixelRect box;
    cairo_surface_t* mask = nullptr;  // A8
    // The mask line by line, each cut to its ink: the gaps between lines and beside short
    // lines need no laying on.
    struct Line {
        PixelRect box;  // within `box`
        cairo_surface_t* mask = nullptr;
    };
    std::vector<Line> lines;

    TextPicture() = default;
    TextPicture(const TextPicture&) = delete;
    TextPicture& operator=(const TextPicture&) = delete;
    ~TextPicture();
    std::size_t bytes() const;
};

class TextPictures {
public:
    // The picture of `layout` at device scale (scale_x, scale_y) with its origin at device
    // (x, y), reused or made. Null while the text moves every frame (a list scrolling: it is
    // drawn directly until it keeps still for a frame) or when it is too big to keep.
    const TextPicture* picture_for(TextLayout& layout, double scale_x, double scale_y, double x, double y);
    std::size_t shared_count() const { return shared_.size(); }

private:
    std::shared_ptr<TextPicture> _shared_picture(TextLayout& layout, double scale_x, double scale_y, double x,
                                                 double y);

    // Bounds on the pictures kept for sharing: past them, the least recently used go.
    PictureCache<std::string, std::shared_ptr<TextPicture>> shared_{32u << 20, 1024};
};

}  // namespace velloran::tk
