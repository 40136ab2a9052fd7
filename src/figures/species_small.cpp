// Species drawings, first half: pipbit, nibble, glitchkit, bytebunny, sprocket.
//
// Each draws its still parts and its moving parts as runs (FigureParts). A still shape is
// drawn in a run before a moving one only where the two never overlap, so the figure looks
// the same drawn whole or from pictures.

#include <array>
#include <cmath>
#include <numbers>

#include "figures/creature_visual.h"
#include "gfx/canvas.h"

namespace velloran {

using tk::Color;
using tk::Vec2;

void CreatureVisual::_pipbit(FigureParts& parts, const Look& look) const {
    const Palette& p = look.palette;
    // The stalk sways in half-unit steps, finer than the eye follows at the figure's rate,
    // so each of its few poses is kept as a picture of its own.
    const int sway_step = static_cast<int>(std::lround(std::sin(4 * motion_t()) * 12));
    const double sway = sway_step / 2.0;
    // The stalk and its ball sway clear of the body: drawn first, they look the same as
    // drawn after it, and the body's rim goes into the body's picture.
    tk::Canvas& stalk = parts.still(sway_step + 12);
    // The stalk's light rim keeps the ball from seeming to float on a dark wall.
    _rim_line(stalk, look, {0, -52}, {sway, -92}, 6);
    _rim_ball(stalk, look, {sway, -96}, 10);
    stalk.line({0, -52}, {sway, -92}, 6, p.outline);
    _ball(stalk, look, {sway, -96}, 10, p.accent);
    // Nothing moves between the two: this ends the stalk's picture.
    parts.moving();
    tk::Canvas& c = parts.still();
    _rim_ball(c, look, {0, 16}, 50);
    _ball(c, look, {0, 16}, 50, p.body);
    _ball(c, look, {0, 28}, 30, p.belly);
    if (look.stage >= 1) {
        c.fill_rect({34, 10, 22, 16}, p.outline);
        c.fill_rect({38, 14, 14, 8}, p.accent);
    }
    const double eye = look.stage < 1 ? 12 : 10;
    _face_ground(c, look, {0, -2}, 16, eye);
    if (look.stage >= 2) {
        c.fill_circle({-18, 20}, 4, p.accent);
        c.fill_circle({18, 18}, 4, p.accent);
    }
    _pupils(parts.moving(), look, {0, -2}, 16, eye);
}

void CreatureVisual::_nibble(FigureParts& parts, const Look& look) const {
    const Palette& p = look.palette;
    const double chew = std::sin(6 * motion_t()) > 0 ? 4 : 1;
    tk::Canvas& c = parts.still();
    _rim_ball(c, look, {-28, -36}, 14);
    _rim_ball(c, look, {28, -36}, 14);
    _rim_ball(c, look, {0, 20}, 52);
    _ball(c, look, {-28, -36}, 14, p.body);
    _ball(c, look, {28, -36}, 14, p.body);
    _ball(c, look, {-28, -36}, 7, p.accent);
    _ball(c, look, {28, -36}, 7, p.accent);
    _ball(c, look, {0, 20}, 52, p.body);
    _ball(c, look, {2, 34}, 32, p.belly);
    c.arc({-16, -4}, 14, 0, 2 * std::numbers::pi, 18, 3, p.detail);
    c.arc({16, -4}, 14, 0, 2 * std::numbers::pi, 18, 3, p.detail);
    c.line({-2, -4}, {2, -4}, 3, p.detail);
    _face_ground(c, look, {0, 0}, 15, 8);
    if (look.stage >= 2 && !silhouette_) {
        c.fill_circle({-20, 18}, 3, p.accent);
        c.fill_circle({24, 26}, 2.4, p.accent);
    }
    tk::Canvas& m = parts.moving();
    _pupils(m, look, {0, 0}, 15, 8);
    // The teeth stay white even in silhouette: they are how a shadow nibble is recognised.
    if (look.mood != "sleep") {
        m.fill_rect({-6, 22, 5, chew}, Color::hex(0xffffff));
        m.fill_rect({1, 22, 5, chew}, Color::hex(0xffffff));
    }
}

void CreatureVisual::_glitchkit(FigureParts& parts, const Look& look) const {
    const Palette& p = look.palette;
    // The two body balls jump apart now and then, and the face follows part way: two poses.
    const double slice = std::abs(std::sin(14 * motion_t())) > 0.75 ? 8 : 0;
    const int pose = slice > 0 ? 1 : 0;
    tk::Canvas& c = parts.still(pose);
    _rim_polygon(c, look, std::array<Vec2, 3>{{{-34, -20}, {-48, -62}, {-8, -28}}});
    _rim_polygon(c, look, std::array<Vec2, 3>{{{34, -20}, {48, -62}, {8, -28}}});
    _rim_ball(c, look, {-slice, 22}, 40);
    _rim_ball(c, look, {slice, 8}, 34);
    c.fill_polygon(std::array<Vec2, 3>{{{-34, -20}, {-48, -62}, {-8, -28}}}, p.outline);
    c.fill_polygon(std::array<Vec2, 3>{{{34, -20}, {48, -62}, {8, -28}}}, p.outline);
    c.fill_polygon(std::array<Vec2, 3>{{{-28, -18}, {-40, -54}, {-10, -26}}}, p.body);
    c.fill_polygon(std::array<Vec2, 3>{{{28, -18}, {40, -54}, {10, -26}}}, p.body);
    _ball(c, look, {-slice, 22}, 40, p.body);
    _ball(c, look, {slice, 8}, 34, p.body);
    _ball(c, look, {0, 30}, 20, p.belly);
    std::array<Vec2, 8> tail;
    for (int i = 0; i < 8; ++i) {
        const double u = i / 7.0;
        tail[static_cast<std::size_t>(i)] = {36 + 28 * u, 10 + std::sin(3 * motion_t() + 4 * u) * 12};
    }
    parts.moving().polyline(tail, 6, p.accent);
    const Vec2 face{0.4 * slice, -4};
    const double eye = look.stage < 1 ? 11 : 9;
    tk::Canvas& front = parts.still(pose);
    _face_ground(front, look, face, 14, eye);
    if (look.stage >= 2) front.fill_rect({-18, 16, 36, 4}, p.accent);
    _pupils(parts.moving(), look, face, 14, eye);
}

void CreatureVisual::_bytebunny(FigureParts& parts, const Look& look) const {
    const Palette& p = look.palette;
    // Mirror-image ears: both lean out by 0.45 and swing in and out together.
    const double flop = std::sin(3.2 * motion_t()) * 0.35;
    // The head's rim goes first: rims are all one colour, so their order shows nowhere.
    _rim_ball(parts.still(), look, {0, 24}, 42);
    tk::Canvas& m = parts.moving();
    _ear_rim(m, look, {-16, -36}, -0.45 + flop, 74, 12);
    _ear_rim(m, look, {16, -36}, 0.45 - flop, 74, 12);
    _ear_root(m, look, {-16, -36}, -0.45 + flop, 12);
    _ear_root(m, look, {16, -36}, 0.45 - flop, 12);
    _ear(m, look, {-16, -36}, -0.45 + flop, 74, 12);
    _ear(m, look, {16, -36}, 0.45 - flop, 74, 12);
    tk::Canvas& c = parts.still();
    _ball(c, look, {0, 24}, 42, p.body);
    _ball(c, look, {0, 36}, 24, p.belly);
    c.fill_rect({-8, 28, 16, 10}, p.accent);
    c.fill_rect({-3, 30, 6, 6}, p.outline);
    _face_ground(c, look, {0, 2}, 14, 10);
    if (look.stage >= 1) c.fill_circle({0, 58}, 7, p.body);
    if (look.stage >= 2) c.line({-22, 40}, {-36, 52}, 4, p.outline);
    _pupils(parts.moving(), look, {0, 2}, 14, 10);
}

void CreatureVisual::_sprocket(FigureParts& parts, const Look& look) const {
    const Palette& p = look.palette;
    _rim_ball(parts.still(), look, {-4, 24}, 40);
    _gear(parts.moving(), {8, -8}, look.stage >= 1 ? 46 : 36, p.accent, p.outline);
    tk::Canvas& c = parts.still();
    _ball(c, look, {-4, 24}, 40, p.body);
    _ball(c, look, {-2, 36}, 22, p.belly);
    c.fill_circle({-28, 52}, 8, p.body);
    c.fill_circle({18, 54}, 8, p.body);
    _face_ground(c, look, {-6, 8}, 13, 8);
    if (look.stage >= 2) c.fill_circle({8, -8}, 8, p.outline);
    _pupils(parts.moving(), look, {-6, 8}, 13, 8);
}

}  // namespace velloran
