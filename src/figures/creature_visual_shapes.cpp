// The shapes every species shares: ball, eye, face, ear, gear, tentacle; the fallback body;
// the overlays drawn over the species and the five accessories.

#include <array>
#include <cmath>
#include <numbers>

#include "figures/creature_visual.h"
#include "gfx/canvas.h"

namespace velloran {

using tk::Color;
using tk::Vec2;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr Color kWhite = Color::hex(0xffffff);

}  // namespace

// The outline is a larger disc laid under the fill, so a ring 5 wide stays visible. r is the
// fill's radius: with r = 48 the ball covers 53, the reach _rim_ball() counts from.
void CreatureVisual::_ball(tk::Canvas& c, const Look& look, Vec2 center, double r, Color fill) const {
    c.fill_circle(center, r + 5, look.palette.outline);
    c.fill_circle(center, r, fill);
}

// Sockets and mouth go into the still run and the pupils into the moving one. The parts are left
// in a moving run, so a still() call after this one begins a new run on top of the face.
void CreatureVisual::_face(FigureParts& parts, const Look& look, Vec2 o, double s, double r) const {
    _face_ground(parts.still(), look, o, s, r);
    _pupils(parts.moving(), look, o, s, r);
}

void CreatureVisual::_face_ground(tk::Canvas& c, const Look& look, Vec2 o, double s, double r) const {
    const Palette& p = look.palette;
    for (const Vec2 center : {o + Vec2{-s, 0}, o + Vec2{s, 0}}) {
        c.fill_circle(center, r + 2, p.outline);
        c.fill_circle(center, r, silhouette_ ? p.body : kWhite);
    }
    const Vec2 m = o + Vec2{0, r + 12};
    if (look.mood == "hungry" && !silhouette_) {
        c.fill_circle(m, 6, Color::hex(0x6a3144));
    } else if (look.mood == "sad" || look.mood == "sick") {
        // y grows downward, so angles between pi and 2 pi trace the upper half of the circle, an
        // arch that reads as a frown. Moving the centre 8 down puts its top 2 above m.
        c.arc(m + Vec2{0, 8}, 10, kPi + 0.35, 2 * kPi - 0.35, 10, 3, p.detail);
    } else if (look.mood == "sleep") {
        c.line(m + Vec2{-7, 0}, m + Vec2{7, 0}, 3, p.detail);
    } else {
        c.arc(m, 10, 0.25, kPi - 0.25, 10, 3, p.detail);
    }
    if ((look.mood == "happy" || look.form == "cozy") && !silhouette_) {
        const Color blush = p.accent.with_alpha(0.85);
        c.fill_circle(o + Vec2{-s - 12, 8}, 5, blush);
        c.fill_circle(o + Vec2{s + 12, 8}, 5, blush);
    }
}

void CreatureVisual::_pupils(tk::Canvas& c, const Look& look, Vec2 o, double s, double r) const {
    _pupil(c, look, o + Vec2{-s, 0}, r);
    _pupil(c, look, o + Vec2{s, 0}, r);
}

void CreatureVisual::_pupil(tk::Canvas& c, const Look& look, Vec2 center, double r) const {
    const Palette& p = look.palette;
    const double t = anim_;
    // The blink's moment depends on the radius, so both eyes of one face close together.
    const bool closed = look.mood == "sleep" || std::fmod(t + r, 3.6) > 3.38;
    if (closed) {
        c.line(center + Vec2{-r, 0}, center + Vec2{r, 0}, 3, p.detail);
        return;
    }
    const bool droop = look.mood == "sad" || look.mood == "sick";
    // The shift has to keep the pupil inside the eye: at r = 8 the pupil's radius is 3.68 and the
    // largest shift, with droop, is about 2.57, so it reaches 6.25 at most.
    const Vec2 gaze{std::sin(0.8 * t) * 2.2, droop ? 1.32 : 0.0};
    c.fill_circle(center + gaze, 0.46 * r, p.detail);
    if (!silhouette_) c.fill_circle(center + gaze + Vec2{-0.18 * r, -0.2 * r}, 0.16 * r, kWhite);
}

void CreatureVisual::_ear(tk::Canvas& c, const Look& look, Vec2 b, double a, double length, double width) const {
    // Angle 0 points straight up; a positive angle leans the ear to the right.
    const Vec2 d{std::sin(a), -std::cos(a)};
    // s runs across the ear, so width is half the base: at angle 0, d is (0, -1) and s is (width,
    // 0), giving a base of 24 for width 12.
    const Vec2 s = Vec2{-d.y, d.x} * width;
    const Vec2 tip = b + d * length;
    const std::array<Vec2, 4> outer{b + s, tip + s * 0.35, tip - s * 0.35, b - s};
    c.fill_polygon(outer, look.palette.outline);
    // The inner blade has the same base line and tip line as the outer, so the outline shows along
    // the two sides and not at the ends.
    const Vec2 si = s * 0.55;
    const std::array<Vec2, 4> inner{b + si, tip + si * 0.3, tip - si * 0.3, b - si};
    c.fill_polygon(inner, look.palette.accent);
}

void CreatureVisual::_gear(tk::Canvas& c, Vec2 center, double radius, Color fill, Color hub) const {
    std::array<Vec2, 16> teeth;
    for (int i = 0; i < 16; ++i) {
        const double a = 0.5 * motion_t() + i * kPi / 8;
        // Even points lie at the tooth tips and odd ones in the gaps, which makes eight teeth from
        // sixteen points. Radius 46 puts the gaps at 33.12.
        const double d = i % 2 == 0 ? radius : 0.72 * radius;
        teeth[static_cast<std::size_t>(i)] = center + Vec2{std::cos(a), std::sin(a)} * d;
    }
    c.fill_polygon(teeth, fill);
    c.fill_circle(center, 0.34 * radius, hub);
}

// A lag of 3 radians from root to tip sends the bend down the tentacle. The root sways too, by up
// to 6, against 16 at the tip.
void CreatureVisual::_tentacle(tk::Canvas& c, Vec2 o, double phase, Color color) const {
    std::array<Vec2, 7> points;
    for (int i = 0; i < 7; ++i) {
        const double u = i / 6.0;
        // The free end swings widest.
        const double swing = std::sin(2 * motion_t() + phase + 3 * u) * (6 + 10 * u);
        points[static_cast<std::size_t>(i)] = {o.x + swing, o.y + 36 * u};
    }
    c.polyline(points, 5, color);
}

// --- Rims ----------------------------------------------------------------------------------

Color CreatureVisual::_rim_color(const Look& look) const { return mix(look.palette.body, kWhite, 0.6).with_alpha(0.9); }

// Must be drawn before the _ball() with the same centre and r: it is RIM larger than that ball's
// outline, so the ball covers its middle and a band RIM wide is left outside.
void CreatureVisual::_rim_ball(tk::Canvas& c, const Look& look, Vec2 center, double r) const {
    if (silhouette_ || !contrast_aids_) return;
    c.fill_circle(center, r + 5 + RIM, _rim_color(look));
}

void CreatureVisual::_rim_line(tk::Canvas& c, const Look& look, Vec2 from, Vec2 to, double width) const {
    if (silhouette_ || !contrast_aids_) return;
    c.line(from, to, width + 2 * RIM, _rim_color(look));
}

// The stroke is centred on the edge, so half of it, RIM, falls outside; the inner half goes under
// the polygon drawn afterwards.
void CreatureVisual::_rim_polygon(tk::Canvas& c, const Look& look, std::span<const Vec2> points) const {
    if (silhouette_ || !contrast_aids_) return;
    c.polyline(points, 2 * RIM, _rim_color(look), tk::PathClosure::closed);
}

namespace {

// The ear's outline blade plus a root of the same width reaching `kEarRoot` down into the
// head, which covers its lower end: the ear then grows out of the head instead of floating.
constexpr double kEarRoot = 24.0;

// Repeats the outer blade of _ear() and must keep its 0.35 and its axes, or the rim drifts off the
// ear. The two extra corners lie kEarRoot straight down, whatever the lean.
std::array<Vec2, 6> ear_outline(Vec2 b, double a, double length, double width) {
    const Vec2 d{std::sin(a), -std::cos(a)};
    const Vec2 s = Vec2{-d.y, d.x} * width;
    const Vec2 tip = b + d * length;
    const Vec2 down{0, kEarRoot};
    return {b - s + down, b + s + down, b + s, tip + s * 0.35, tip - s * 0.35, b - s};
}

}  // namespace

// The root has to be drawn before the head. For the bunny its middle runs from y = -36 to -12, and
// the head's outline begins near -20 there, so the lower end is hidden. In silhouette the outline
// part stays.
void CreatureVisual::_ear_root(tk::Canvas& c, const Look& look, Vec2 b, double a, double width) const {
    if (!contrast_aids_) return;
    const Vec2 d{std::sin(a), -std::cos(a)};
    const Vec2 s = Vec2{-d.y, d.x} * width;
    const Vec2 si = s * 0.55;
    const Vec2 down{0, kEarRoot};
    c.fill_polygon(std::array<Vec2, 4>{b + s, b - s, b - s + down, b + s + down}, look.palette.outline);
    if (!silhouette_) {
        c.fill_polygon(std::array<Vec2, 4>{b + si, b - si, b - si + down, b + si + down}, look.palette.accent);
    }
}

void CreatureVisual::_ear_rim(tk::Canvas& c, const Look& look, Vec2 b, double a, double length, double width) const {
    _rim_polygon(c, look, ear_outline(b, a, length, width));
}

// No moving shape comes before the pupils, so the rim, ball and face ground share one still run;
// the still() call inside _face() continues it.
void CreatureVisual::_fallback(FigureParts& parts, const Look& look) const {
    tk::Canvas& c = parts.still();
    _rim_ball(c, look, {0, 0}, 48);
    _ball(c, look, {0, 0}, 48, look.palette.body);
    _face(parts, look, {0, -6}, 16, 11);
}

// --- Overlays ------------------------------------------------------------------------------

void CreatureVisual::_headband(tk::Canvas& c, const Look& look) const {
    c.fill_rect({-34, -58, 68, 10}, look.palette.accent);
    c.fill_circle({0, -53}, 6, look.palette.outline);
}

void CreatureVisual::_sparkles(tk::Canvas& c) const {
    for (int i = 0; i < 4; ++i) {
        const double a = 1.4 * motion_t() + i * kPi / 2;
        c.fill_circle(Vec2{std::cos(a), std::sin(a)} * 62, 2.6, Color::hex(0xfff4c2));
    }
}

void CreatureVisual::_specks(tk::Canvas& c) const {
    const Color dirt{0.32, 0.24, 0.16, 0.75};
    // The places come from the index alone, so the specks look scattered yet stay put from frame
    // to frame.
    for (int i = 0; i < 6; ++i) c.fill_circle({std::sin(2.2 * i) * 36, std::cos(1.7 * i) * 24 + 8}, 3, dirt);
}

void CreatureVisual::_zzz(tk::Canvas& c, const Look& look) {
    z_text_.draw(c, {36, -78 + std::sin(2.4 * motion_t()) * 4}, look.palette.accent);
}

namespace {

// Each accessory's own colour, before it is fitted to the one wearing it.
Color accessory_base(std::string_view accessory) {
    if (accessory == "bow") return Color::hex(0xe0306e);
    if (accessory == "round_glasses") return Color::hex(0x2a2140);
    if (accessory == "scarf") return Color::hex(0x2f6fd6);
    if (accessory == "mini_headset") return Color::hex(0x5a4fd0);
    if (accessory == "pixel_crown") return Color::hex(0xf2b632);
    return Color::hex(0x7a5cff);
}

bool stands_out(Color ink, const Palette& p) {
    return contrast_ratio(ink, p.body) >= 3.0 && contrast_ratio(ink, p.accent) >= 3.0;
}

}  // namespace

Color accessory_color(std::string_view accessory, const Palette& palette) {
    const Color base = accessory_base(accessory);
    // Toward black first (the figures are light), then toward white; a pair of colours no
    // step separates from both keeps the darkest try.
    for (int step = 0; step <= 10; ++step) {
        // Each try starts from the base, so steps do not compound. Step 0 is the base itself,
        // which comes back unchanged if it already stands out.
        const Color ink = base.darkened(0.1 * step);
        if (stands_out(ink, palette)) return ink;
    }
    for (int step = 1; step <= 10; ++step) {
        const Color ink = base.lightened(0.1 * step);
        if (stands_out(ink, palette)) return ink;
    }
    return base.darkened(1.0);
}

void CreatureVisual::draw_accessory(tk::Canvas& c, std::string_view accessory, const Palette& p) {
    const Color ink = accessory_color(accessory, p);
    if (accessory == "bow") {
        c.fill_circle({-30, -46}, 8, ink);
        c.fill_circle({-14, -46}, 8, ink);
        c.fill_circle({-22, -46}, 4, p.outline);
    } else if (accessory == "round_glasses") {
        c.arc({-14, -8}, 12, 0, 2 * kPi, 16, 3, ink);
        c.arc({14, -8}, 12, 0, 2 * kPi, 16, 3, ink);
        c.line({-2, -8}, {2, -8}, 3, ink);
    } else if (accessory == "scarf") {
        const std::array<Vec2, 4> wrap{{{-28, 18}, {28, 18}, {24, 32}, {-24, 32}}};
        const std::array<Vec2, 4> tail{{{6, 30}, {18, 30}, {14, 52}, {4, 48}}};
        c.fill_polygon(wrap, ink);
        c.fill_polygon(tail, ink);
    } else if (accessory == "mini_headset") {
        c.arc({0, -10}, 40, 1.15 * kPi, 1.85 * kPi, 16, 4, ink);
        c.fill_circle({-36, 2}, 7, ink);
        c.fill_circle({36, 2}, 7, ink);
    } else if (accessory == "pixel_crown") {
        // The closing edge runs along y = -50 and the valleys touch it, so the crown is three
        // spikes side by side.
        const std::array<Vec2, 7> crown{{{-26, -50}, {-16, -72}, {-6, -50}, {0, -76}, {6, -50}, {16, -72}, {26, -50}}};
        c.fill_polygon(crown, ink);
    }
}

}  // namespace velloran
