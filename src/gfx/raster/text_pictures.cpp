/*
 * Draws a laid-out text once into an alpha mask and hands the same mask back while the text, its
 * scale and its fraction of a pixel stay the same. A request looks first at what the layout itself
 * holds, then at the cache layouts share, and only then draws. The whole pixels of the position
 * play no part, so text moved by whole pixels keeps its picture.
 */
#include "gfx/raster/text_pictures.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "gfx/text/cairo_text.h"

namespace velloran::tk {

namespace {

// Text bigger than this is drawn glyph by glyph each time rather than kept as a picture.
constexpr long long kMaxTextPicturePixels = 2'000'000;

// What a layout keeps between frames: its picture and how it has been moving.
struct Held {
    int version = -1;  // the layout's rebuild_count() the rest belongs to
    double scale_x = 0.0;
    double scale_y = 0.0;
    double fraction_x = 0.0;
    double fraction_y = 0.0;
    // Pictures thrown away in a row because the text moved.
    int moves = 0;
    std::shared_ptr<TextPicture> picture;
};

// Takes the value's raw bytes, so T must be trivially copyable, and keys match only on identical
// bits: 0.0 and -0.0 give two keys.
template <typename T>
void append_bytes(std::string& key, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

// Everything that decides a picture's pixels.
std::string picture_key(const TextLayout& layout, double sx, double sy, double fx, double fy) {
    std::string key;
    key.reserve(layout.text().size() + layout.font_family().size() + 80);
    key.append(layout.text());
    // The zero byte keeps text "ab" with family "c" apart from text "a" with family "bc".
    key.push_back('\0');
    key.append(layout.font_family());
    key.push_back('\0');
    append_bytes(key, layout.font_size());
    append_bytes(key, layout.width());
    append_bytes(key, layout.font_weight());
    append_bytes(key, layout.wrap());
    append_bytes(key, layout.overflow());
    append_bytes(key, layout.align());
    // The picture is drawn with the context's fonts, so layouts of different contexts must not
    // share a key.
    append_bytes(key, reinterpret_cast<std::uintptr_t>(layout.context()));
    for (const double v : {sx, sy, fx, fy}) append_bytes(key, v);
    return key;
}

std::shared_ptr<TextPicture> make_picture(TextLayout& layout, double sx, double sy, double fx, double fy) {
    const gfx::text::FontSet& fonts = layout.context()->fonts();
    const gfx::text::Layout& shaped = layout.shaped();
    const auto pixel_box = [&](const gfx::text::InkBox& r) {
        // Rounded outwards with a pixel to spare for antialiased edges: with sx 2, fx 0.5, r.x
        // 1.25 and r.w 3 the ink runs from 3 to 9, and the box from 2 to 10.
        const int x0 = static_cast<int>(std::floor(sx * r.x + fx)) - 1;
        const int y0 = static_cast<int>(std::floor(sy * r.y + fy)) - 1;
        const int x1 = static_cast<int>(std::ceil(sx * (r.x + r.w) + fx)) + 1;
        const int y1 = static_cast<int>(std::ceil(sy * (r.y + r.h) + fy)) + 1;
        return PixelRect{x0, y0, x1 - x0, y1 - y0};
    };
    const PixelRect box = pixel_box(shaped.ink(fonts));
    if (box.area() > kMaxTextPicturePixels) return nullptr;
    auto made = std::make_shared<TextPicture>();
    made->scale_x = sx;
    made->scale_y = sy;
    made->fraction_x = fx;
    made->fraction_y = fy;
    made->box = box;
    made->mask = cairo_image_surface_create(CAIRO_FORMAT_A8, box.w, box.h);
    cairo_t* cr = cairo_create(made->mask);
    // Moves the box's corner to mask pixel (0, 0): with box.x 2 and fx 0.5 the shift is -1.5, so
    // ink starting at 3 lands on mask pixel 1, past the margin.
    cairo_matrix_t local{sx, 0.0, 0.0, sy, fx - box.x, fy - box.y};
    cairo_set_matrix(cr, &local);
    cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 1.0);
    gfx::text::show_layout(cr, fonts, shaped, 0.0, 0.0);
    cairo_destroy(cr);
    cairo_surface_flush(made->mask);
    // Returning here drops `made`, whose destructor releases the failed surface too.
    if (cairo_surface_status(made->mask) != CAIRO_STATUS_SUCCESS) return nullptr;
    for (std::size_t i = 0; i < shaped.lines().size(); ++i) {
        const gfx::text::InkBox line_ink = shaped.line_ink(fonts, i);
        if (line_ink.empty()) continue;
        const PixelRect b = pixel_box(line_ink);
        // Recounted from the mask's corner, and clipped because the line's own margin may reach
        // past the mask.
        const PixelRect line = PixelRect{b.x - box.x, b.y - box.y, b.w, b.h}.intersected({0, 0, box.w, box.h});
        if (line.empty()) continue;
        made->lines.push_back({line, cairo_surface_create_for_rectangle(made->mask, line.x, line.y, line.w, line.h)});
    }
    return made;
}

}  // namespace

// Each line's surface holds its own reference to the mask it was cut from, so both kinds are
// released here.
TextPicture::~TextPicture() {
    for (Line& line : lines) cairo_surface_destroy(line.mask);
    if (mask != nullptr) cairo_surface_destroy(mask);
}

std::size_t TextPicture::bytes() const {
    // Counts the stride, not the width, since Cairo pads rows: at four-byte alignment a mask 10
    // wide and 5 high takes 60 bytes.
    return mask == nullptr ? 0 : static_cast<std::size_t>(cairo_image_surface_get_stride(mask)) * box.h;
}

const TextPicture* TextPictures::picture_for(TextLayout& layout, double sx, double sy, double x, double y) {
    auto held = std::static_pointer_cast<Held>(layout.backend_picture());
    if (held == nullptr) {
        held = std::make_shared<Held>();
        layout.backend_picture() = held;
    }
    // Rounding down keeps the fraction in [0, 1) left of the origin too: -0.25 gives 0.75.
    const double fx = x - std::floor(x);
    const double fy = y - std::floor(y);
    const bool current = held->version == layout.rebuild_count();
    const bool same = current && held->scale_x == sx && held->scale_y == sy && held->fraction_x == fx &&
                      held->fraction_y == fy;
    if (same && held->picture != nullptr) return held->picture.get();
    // Text that moves every frame would need a new picture each time: it is drawn directly until
    // it has kept still for a frame.
    const int moves = current ? held->moves + !same : 0;
    held->version = layout.rebuild_count();
    held->scale_x = sx;
    held->scale_y = sy;
    held->fraction_x = fx;
    held->fraction_y = fy;
    held->moves = same ? 0 : moves;
    held->picture = held->moves >= 2 ? nullptr : _shared_picture(layout, sx, sy, fx, fy);
    // The layout's own entry owns the picture, so the pointer holds only until a later call
    // replaces it or the layout lets it go.
    return held->picture.get();
}

std::shared_ptr<TextPicture> TextPictures::_shared_picture(TextLayout& layout, double sx, double sy, double fx,
                                                           double fy) {
    std::string key = picture_key(layout, sx, sy, fx, fy);
    if (const auto* kept = shared_.find(key)) return *kept;
    std::shared_ptr<TextPicture> made = make_picture(layout, sx, sy, fx, fy);
    // Failures are not cached: text that is too big is measured again on each request, but stopped
    // before a surface is made.
    if (made == nullptr) return nullptr;
    // A picture the cache lets go stays with the layouts that show it.
    const std::size_t bytes = made->bytes();
    shared_.insert(std::move(key), made, bytes);
    return made;
}

}  // namespace velloran::tk
