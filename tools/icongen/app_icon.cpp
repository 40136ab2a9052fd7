#include "app_icon.h"

#include <numbers>

#include "figures/creature_visual.h"
#include "habitat/habitat_view.h"
#include "gfx/cairo_canvas.h"

namespace velloran {

namespace {

// The room is painted at the size the home screen gives it on a phone, then scaled to the
// tile, so the moon and the desk edge keep their proportions.
constexpr double kRoomUnits = 300.0;

// Where things sit on the grid. Small icons are shown among others at a glance: they fill
// more of their square and come closer to the face, whose eyes would otherwise vanish.
struct Framing {
    double margin;        // around the tile, so the icon matches its neighbours' optical size
    double corner;        // radius of the tile's corners
    double figure_scale;  // of the figure's own units
    double figure_y;      // of the figure's centre
};

Framing framing_for(double size) {
    if (size <= 24) return {4, 72, 3.5, 250};
    if (size <= 48) return {12, 84, 3.0, 262};
    return {24, 92, 2.45, 300};
}

void rounded_square(cairo_t* cr, double x, double y, double side, double r) {
    constexpr double q = std::numbers::pi / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + side - r, y + r, r, -q, 0);
    cairo_arc(cr, x + side - r, y + side - r, r, 0, q);
    cairo_arc(cr, x + r, y + side - r, r, q, 2 * q);
    cairo_arc(cr, x + r, y + r, r, 2 * q, 3 * q);
    cairo_close_path(cr);
}

}  // namespace

namespace {

void draw_framed(cairo_t* cr, Services& services, double size, const Framing& f) {
    const double side = kIconGrid - 2 * f.margin;
    cairo_save(cr);
    cairo_scale(cr, size / kIconGrid, size / kIconGrid);
    if (f.corner > 0) {
        rounded_square(cr, f.margin, f.margin, side, f.corner);
    } else {
        cairo_rectangle(cr, f.margin, f.margin, side, side);
    }
    cairo_clip(cr);
    {
        tk::CairoCanvas canvas(cr);
        canvas.push();
        canvas.translate({f.margin, f.margin});
        canvas.scale_about({side / kRoomUnits, side / kRoomUnits}, {0, 0});
        HabitatView room(services);
        room.paint(canvas, {kRoomUnits, kRoomUnits});
        canvas.pop();

        // A baby at rest: the biggest eyes, the happy face, antenna straight up.
        CreatureVisual figure(services);
        figure.set_creature_id("pipbit");
        figure.set_use_live(false);
        figure.set_preview_stage(0);
        figure.set_mood_override("happy");
        canvas.push();
        canvas.translate({kIconGrid / 2, f.figure_y});
        canvas.scale_about({f.figure_scale, f.figure_scale}, {0, 0});
        figure.draw_figure(canvas);
        canvas.pop();
    }
    cairo_restore(cr);
}

}  // namespace

void draw_app_icon(cairo_t* cr, Services& services, double size) { draw_framed(cr, services, size, framing_for(size)); }

void draw_full_bleed_icon(cairo_t* cr, Services& services, double size) {
    // The face shrinks towards the centre so its antenna and cheeks stay inside the circle.
    draw_framed(cr, services, size, {0, 0, 2.0, 290});
}

}  // namespace velloran
