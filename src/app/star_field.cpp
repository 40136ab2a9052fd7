#include "app/star_field.h"

#include <cmath>

#include <cairo.h>

#include "gfx/canvas.h"
#include "ui/ui_kit.h"

namespace velloran {

StarField::StarField(const std::array<Star, 48>& stars) : stars_(stars) {
    set_pointer_filter(tk::PointerFilter::ignore);
}

StarField::~StarField() {
    if (cache_ != nullptr) {
        cairo_surface_destroy(cache_);
    }
}

void StarField::paint(tk::Canvas& canvas, tk::Size size) const {
    // Where cards and bars are drawn over the fill later, the canvas may leave it out.
    canvas.fill_rect({0, 0, size.w, size.h}, ui::UIKit::BG);
    canvas.fill_rect({0, 0, size.w, 8}, ui::UIKit::MINT);
    for (const Star& star : stars_) {
        canvas.fill_circle({star.x * size.w, star.y * size.h}, star.r, tk::Color::hex(0xffffff, star.a));
    }
}

void StarField::draw(tk::Canvas& canvas) {
    const tk::Size size = rect().size();
    auto* cairo_canvas = dynamic_cast<tk::CairoCanvas*>(&canvas);
    // Painting the field takes one fill and 48 dots; copying the picture costs a read and a
    // write of every pixel, so only a repaint of a small part is cheaper from the picture.
    // Both give the same pixels.
    const auto& clip = canvas.clip_bounds();
    const bool small_part = clip.has_value() && clip->area() < 0.4 * size.w * size.h;
    if (cairo_canvas == nullptr || !small_part) {
        paint(canvas, size);
        return;
    }
    // The device transform, including any scale set on the context before the canvas.
    cairo_matrix_t m;
    cairo_get_matrix(cairo_canvas->cairo(), &m);
    // Only an axis-aligned target can reuse the cached picture pixel for pixel.
    if (m.yx != 0.0 || m.xy != 0.0 || m.xx <= 0.0 || m.yy <= 0.0) {
        paint(canvas, size);
        return;
    }
    const int width = static_cast<int>(std::ceil(size.w * m.xx));
    const int height = static_cast<int>(std::ceil(size.h * m.yy));
    if (width <= 0 || height <= 0) {
        return;
    }
    if (cache_ == nullptr || width != cache_width_ || height != cache_height_) {
        if (cache_ != nullptr) {
            cairo_surface_destroy(cache_);
        }
        // Opaque, so painting it back is a plain copy rather than a blend.
        cache_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* cr = cairo_create(cache_);
        cairo_scale(cr, m.xx, m.yy);
        {
            tk::CairoCanvas image(cr);
            paint(image, size);
        }
        cairo_destroy(cr);
        cairo_surface_flush(cache_);
        cache_width_ = width;
        cache_height_ = height;
        ++cache_builds_;
    }
    cairo_t* cr = cairo_canvas->cairo();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, cache_, m.x0, m.y0);
    cairo_paint_with_alpha(cr, canvas.alpha());
    cairo_restore(cr);
}

}  // namespace velloran
