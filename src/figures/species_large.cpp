// Species drawings, second half: luma, volt, mossbyte, nyxloop, aetheron.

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

}  // namespace

void CreatureVisual::_luma(FigureParts& parts, const Look& look) const {
    const Palette& p = look.palette;
    const double glow = 0.25 + std::sin(2 * motion_t()) * 0.08;
    _rim_ball(parts.still(), look, {0, -8}, 42);
    // In silhouette moving() is not called here, so the rim and body calls fall in one run,
    // numbered 0; with the glow between them the body is run 1.
    if (!silhouette_) parts.moving().fill_circle({0, -6}, 58, p.body.with_alpha(glow));
    tk::Canvas& c = parts.still();
    _ball(c, look, {0, -8}, 42, p.body);
    _ball(c, look, {0, 4}, 22, p.belly);
    // The face and the crest sit above where the tentacles reach.
    const double eye = look.stage < 2 ? 9 : 8;
    // Ground and pupils are split so that the sockets stay in the body's picture while the pupils
    // are drawn after the tentacles. A smile reaches down to about y = 22.5 and the tentacles
    // begin near 25.5, so they do not meet.
    _face_ground(c, look, {0, -10}, 12, eye);
    if (look.stage >= 2 && !silhouette_) c.fill_circle({0, -30}, 6, p.accent.with_alpha(0.9));
    tk::Canvas& m = parts.moving();
    for (int i = 0; i < 4; ++i) _tentacle(m, {-24.0 + 16 * i, 28}, i, i % 2 == 0 ? p.accent : p.body);
    _pupils(m, look, {0, -10}, 12, eye);
}

void CreatureVisual::_volt(FigureParts& parts, const Look& look) const {
    const Palette& p = look.palette;
    tk::Canvas& c = parts.still();
    // Up to the pupils in _face() this is one still run, so the whole body comes from one picture.
    _rim_ball(c, look, {0, 18}, 40);
    // The ears are not mirror images: the left one reaches higher.
    c.fill_polygon(std::array<Vec2, 3>{{{-20, -24}, {-34, -78}, {2, -30}}}, p.body);
    c.fill_polygon(std::array<Vec2, 3>{{{20, -24}, {40, -74}, {-2, -30}}}, p.body);
    c.fill_polygon(std::array<Vec2, 3>{{{-24, -48}, {-8, -58}, {-16, -36}}}, p.accent);
    _ball(c, look, {0, 18}, 40, p.body);
    c.fill_polygon(std::array<Vec2, 3>{{{-12, 8}, {18, 16}, {-8, 28}}}, p.belly);
    c.arc({0, -8}, 36, 1.2 * kPi, 1.8 * kPi, 12, 4, p.detail);
    c.fill_circle({-30, 4}, 6, p.accent);
    c.polyline(std::array<Vec2, 5>{{{30, 8}, {46, 0}, {38, 14}, {58, 6}, {34, 28}}}, 4, p.accent);
    _face(parts, look, {-2, 0}, 13, 9);
    // The spark shows for about 30% of each cycle, while the sine is above 0.6. _face() has left
    // the parts in a moving run, which this continues.
    if (look.stage >= 2 && !silhouette_ && std::sin(10 * motion_t()) > 0.6)
        parts.moving().line({20, -60}, {30, -48}, 2, p.accent);
}

void CreatureVisual::_mossbyte(FigureParts& parts, const Look& look) const {
    const Palette& p = look.palette;
    const Color spot = Color::hex(0xfff6ea);
    // The cap goes first so the body covers its lower half; the body's rim before it, as
    // rims are all one colour and their order shows nowhere.
    const double cap_y = -18 + std::sin(1.4 * motion_t()) * 2;
    _rim_ball(parts.still(), look, {0, 36}, 46);
    tk::Canvas& m = parts.moving();
    // The cap bobs between y = -20 and -16, so its rim has to move with it and cannot go into the
    // body's picture.
    _rim_ball(m, look, {0, cap_y}, 48);
    _ball(m, look, {0, cap_y}, 48, p.accent);
    if (!silhouette_) {
        // Placed from cap_y so that the spots ride with the cap.
        m.fill_circle({-16, cap_y - 6}, 8, spot);
        m.fill_circle({14, cap_y + 4}, 6, spot);
        if (look.stage >= 2) m.fill_circle({0, cap_y - 16}, 5, spot);
    }
    tk::Canvas& c = parts.still();
    _ball(c, look, {0, 36}, 46, p.body);
    _ball(c, look, {0, 46}, 26, p.belly);
    c.fill_circle({-30, 62}, 10, p.body);
    c.fill_circle({30, 62}, 10, p.body);
    _face(parts, look, {0, 18}, 16, 10);
}

void CreatureVisual::_nyxloop(FigureParts& parts, const Look& look) const {
    const Palette& p = look.palette;
    const double tilt = std::sin(0.8 * motion_t()) * 0.08;
    tk::Canvas& c = parts.still();
    _rim_ball(c, look, {0, 16}, 48);
    c.fill_polygon(std::array<Vec2, 3>{{{-18, -28}, {-8, -70}, {2, -24}}}, p.body);
    c.fill_polygon(std::array<Vec2, 3>{{{18, -28}, {10, -72}, {-2, -24}}}, p.body);
    _ball(c, look, {0, 16}, 48, p.body);
    _ball(c, look, {0, 28}, 24, p.belly);
    if (!silhouette_) c.arc({0, 30}, 12, 0.15 * kPi, 0.95 * kPi, 12, 4, p.accent);
    // The whole face turns with the head.
    tk::Canvas& m = parts.moving();
    // The turn is a sideways slide: tilt reaches 0.08 either way, which moves the face by 3.2.
    const Vec2 face{40 * tilt, 4};
    const double eye = look.stage < 1 ? 13 : 11;
    _face_ground(m, look, face, 15, eye);
    _pupils(m, look, face, 15, eye);
    // Has to follow the face: it starts at x = 22, while the right eye's outline reaches 28 even
    // when the face is centred. The next line's still() call continues the same run.
    if (look.stage >= 1) parts.still().fill_circle({34, 8}, 12, p.body);
    if (look.stage >= 2 && !silhouette_) parts.still().fill_circle({-30, -8}, 3, p.accent);
}

void CreatureVisual::_aetheron(FigureParts& parts, const Look& look) const {
    const Palette& p = look.palette;
    // The wing tips rise and fall between y = -1 and y = -10.
    const double flap = 0.55 + std::sin(3 * motion_t()) * 0.45;
    _rim_ball(parts.still(), look, {0, 18}, 40);
    // The wings come between the rim and the body, so that the ball covers their inner corners; as
    // moving shapes they split the still parts around them into two runs.
    tk::Canvas& m = parts.moving();
    m.fill_polygon(std::array<Vec2, 3>{{{-16, -4}, {-78, -10 * flap}, {-24, 24}}}, p.accent);
    m.fill_polygon(std::array<Vec2, 3>{{{16, -4}, {78, -10 * flap}, {24, 24}}}, p.accent);
    tk::Canvas& c = parts.still();
    _ball(c, look, {0, 18}, 40, p.body);
    _ball(c, look, {0, 28}, 22, p.belly);
    c.fill_polygon(std::array<Vec2, 3>{{{-10, -18}, {-4, -48}, {2, -16}}}, p.accent);
    c.fill_polygon(std::array<Vec2, 3>{{{10, -18}, {4, -48}, {-2, -16}}}, p.accent);
    c.fill_polygon(std::array<Vec2, 3>{{{8, 10}, {34, 16}, {18, 26}}}, p.belly);
    c.polyline(std::array<Vec2, 4>{{{-24, 20}, {-48, 8}, {-36, 28}, {-62, 18}}}, 5, p.accent);
    c.fill_circle({-66, 16}, 6, p.accent);
    _face(parts, look, {6, 2}, 12, 8);
    if (silhouette_) return;
    // Lights keep their five places on the ring; young ones fill only three of them.
    tk::Canvas& lights_canvas = parts.moving();
    const int lights = look.stage >= 2 ? 5 : 3;
    for (int i = 0; i < lights; ++i) {
        // The spacing is a fifth of a turn whatever the count, so three lights sit 0, 72 and 144
        // degrees along and leave the rest of the ring open.
        const double a = 1.2 * motion_t() + i * 2 * kPi / 5;
        // The distance swings between 66 and 74, each light a radian out of step with the next.
        const double d = 70 + std::sin(motion_t() + i) * 4;
        lights_canvas.fill_circle(Vec2{std::cos(a), std::sin(a)} * d, 3, Color::hex(0xfff1b0));
    }
}

}  // namespace velloran
