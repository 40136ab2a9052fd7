#include "app/star_field.h"

#include "gfx/canvas.h"
#include "ui/ui_kit.h"

namespace velloran {

StarField::StarField(const std::array<Star, 48>& stars) : stars_(stars) {
    set_pointer_filter(tk::PointerFilter::ignore);
    // Every pixel of it is painted opaque: a repaint need not clear beneath it first.
    set_opaque(true);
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
    // Painting the field takes one fill and 48 dots; copying the picture costs a read and a
    // write of every pixel, so only a repaint of a small part is cheaper from the picture
    // (a list's moving edges leave many small boxes spread over the screen). Both give the
    // same pixels.
    const auto area = canvas.clip_area();
    const bool small_part = area.has_value() && *area < 0.4 * size.w * size.h;
    if (!small_part) {
        paint(canvas, size);
        return;
    }
    if (canvas.draw_kept(picture_owner_, 0, {0, 0, size.w, size.h}, true, [&](tk::Canvas& c) { paint(c, size); }))
        ++cache_builds_;
}

}  // namespace velloran
