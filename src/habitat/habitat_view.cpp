/*
 * Draws a room as a theme background with decor pieces over it, both taken from the room the
 * economy service reports. process watches that room: it builds a key from the theme and decor,
 * invalidates the view when the key changes, and switches between animating and caching according
 * to the theme. draw goes through paint, which reads the room again and adds the clock time for
 * moving lights. The static functions get all they need as arguments, so a theme, a piece or a
 * palette can be had without a view.
 */
#include "habitat/habitat_view.h"

#include <array>
#include <cmath>
#include <numbers>

#include "services/services.h"
#include "gfx/canvas.h"

namespace velloran {

using tk::Color;
using tk::Rect;
using tk::Vec2;

namespace {

// The colours of the themes' large areas, shared by the drawing and `backdrop`.
constexpr Color kNightWall = Color::hex(0x241656);
constexpr Color kNightDesk = Color::hex(0x6b4128);
constexpr Color kNightDeskEdge = Color::hex(0x8a5a38);
constexpr Color kArcadeWall = Color::hex(0x241038);
constexpr Color kArcadeStripe = Color::hex(0x3a1858);
constexpr Color kArcadeTileLight = Color::hex(0x3a3260);
constexpr Color kArcadeTileDark = Color::hex(0x2a2048);
constexpr Color kGardenWall = Color::hex(0x102838);
constexpr Color kGardenFloor = Color::hex(0x1d4a3a);
constexpr Color kServerWall = Color::hex(0x070b18);
constexpr Color kServerFloor = Color::hex(0x12182a);

}  // namespace

HabitatView::Backdrop HabitatView::backdrop(std::string_view theme) {
    if (theme == "arcade_alley") return {{kArcadeWall, kArcadeStripe}, {kArcadeTileLight, kArcadeTileDark}};
    if (theme == "code_garden") return {{kGardenWall}, {kGardenFloor}};
    if (theme == "star_server") return {{kServerWall}, {kServerFloor}};
    // An unknown theme gets the night colours, matching the fallback in paint_theme; the two
    // chains of names must stay in step.
    return {{kNightWall}, {kNightDesk, kNightDeskEdge}};
}

HabitatView::HabitatView(Services& services) : services_(services) {
    set_pointer_filter(tk::PointerFilter::ignore);
    // Every theme starts by filling the whole room.
    set_opaque(true);
}

void HabitatView::draw(tk::Canvas& canvas) { paint(canvas, rect().size()); }

std::string HabitatView::_look_key(const RoomLook& room) {
    std::string key = room.theme;
    for (const std::string& piece : room.placed_decor) {
        // The separator keeps piece boundaries in the key: without it the pieces "ab", "c" and
        // "a", "bc" would look the same. Order counts too, since it decides which piece lies on
        // top.
        key += '\x1f';
        key += piece;
    }
    return key;
}

void HabitatView::process(double) {
    const RoomLook room = services_.economy.room();
    std::string key = _look_key(room);
    if (key != look_key_) {
        look_key_ = std::move(key);
        invalidate();
    }
    const std::string& theme = room.theme;
    // Slow drifts and blinks: the figure's idle rate is smooth enough. A still room is kept
    // as a picture, so the figure moving over it costs a copy rather than a redraw.
    const bool moving = theme == "code_garden" || theme == "star_server";
    set_animating(moving, 30.0);
    set_cached(!moving);
}

void HabitatView::paint(tk::Canvas& canvas, tk::Size size) {
    const RoomLook room = services_.economy.room();
    const double ms = static_cast<double>(services_.platform.clock.ticks_msec());
    // The garden's lights hang still while motion is reduced.
    const bool still = room.theme == "code_garden" && services_.motion.reduced();
    // Time 0 leaves each light at the fixed offset sin(i) * 8 instead of swinging it.
    paint_theme(canvas, room.theme, size, still ? 0.0 : ms);
    // In the order placed, so later placements lie on top.
    for (const std::string& piece : room.placed_decor) draw_decor(canvas, piece, decor_origin(piece, size), neon_text_);
}

void HabitatView::paint_theme(tk::Canvas& canvas, std::string_view theme, tk::Size size, double ms) {
    const double w = size.w;
    const double h = size.h;
    if (theme == "arcade_alley") {
        _arcade_alley(canvas, w, h);
    } else if (theme == "code_garden") {
        _code_garden(canvas, w, h, ms);
    } else if (theme == "star_server") {
        _star_server(canvas, w, h, ms);
    } else {
        _desk_night(canvas, w, h);
    }
}

// --- Themes --------------------------------------------------------------------------------

void HabitatView::_desk_night(tk::Canvas& c, double w, double h) {
    c.fill_rect({0, 0, w, h}, Color::hex(0x1a1240));
    // Wall and desk meet at 0.62 h: in a room 400 high the wall ends at 248 and the desk fills the
    // other 152. The 14-unit edge comes last because it lies on top of the desk.
    c.fill_rect({0, 0, w, 0.62 * h}, kNightWall);
    c.fill_rect({0.58 * w, 0.08 * h, 0.3 * w, 0.28 * h}, Color::hex(0x0d1b3a));
    c.fill_circle({0.73 * w, 0.18 * h}, 16, Color::hex(0xf4e7b0));
    c.fill_rect({0, 0.62 * h, w, 0.38 * h}, kNightDesk);
    c.fill_rect({0, 0.62 * h, w, 14}, kNightDeskEdge);
}

void HabitatView::_arcade_alley(tk::Canvas& c, double w, double h) {
    c.fill_rect({0, 0, w, h}, kArcadeWall);
    // Stripes repeat every 28 units and are 14 high, so the last spans 196 to 210 whatever the
    // room's height. In a room less than 300 high the tiles start above 210, and being drawn later
    // they cover the stripes there.
    for (int i = 0; i < 8; ++i) c.fill_rect({0, 28.0 * i, w, 14}, kArcadeStripe);
    c.fill_rect({18, 30, 70, 40}, Color::hex(0xff4f8b));
    c.fill_rect({w - 110, 48, 80, 28}, Color::hex(0x39e6c4));
    // The last tile is drawn whole even where it passes the right edge.
    const double y0 = 0.7 * h;
    bool light = true;
    // A width of 100 gives tiles at 0, 28, 56 and 84, the last reaching to 112. The colours
    // alternate from a light tile at the left edge.
    for (double x = 0; x < w; x += 28) {
        c.fill_rect({x, y0, 28, h - y0}, light ? kArcadeTileLight : kArcadeTileDark);
        light = !light;
    }
}

void HabitatView::_code_garden(tk::Canvas& c, double w, double h, double ms) {
    c.fill_rect({0, 0, w, h}, kGardenWall);
    c.fill_rect({0, 0.58 * h, w, 0.42 * h}, kGardenFloor);
    for (int i = 0; i < 7; ++i) {
        // The spacing is fixed rather than scaled to the width: the seven lines start at 20, 68
        // and so on up to 308.
        const double x = 20.0 + 48 * i;
        c.line({x, 0}, {x + 10, 0.5 * h}, 3, Color::hex(0x2f8f62));
        // Each light swings 8 units either way around its line's top x, once in about 2.5 seconds
        // (2 pi * 400 ms). Adding i shifts each by one radian from the one before, so they do not
        // sway together.
        c.fill_circle({x + std::sin(ms / 400 + i) * 8, 40.0 + 18 * i}, 2.4, Color::hex(0xd8ff9a));
    }
}

void HabitatView::_star_server(tk::Canvas& c, double w, double h, double ms) {
    c.fill_rect({0, 0, w, h}, kServerWall);
    // A zero-sized view still has a divisor of 1.
    const double sx = std::max(1.0, w);
    const double sy = std::max(1.0, 0.7 * h);
    // The multiples wrap at the room's width and at 0.7 h, which scatters the stars yet puts them
    // in the same places every frame. In a 400 x 300 room star 5 has x = 485 mod 400 = 85 and y =
    // 265 mod 210 = 55.
    for (int i = 0; i < 18; ++i)
        c.fill_circle({std::fmod(97.0 * i, sx), std::fmod(53.0 * i, sy)}, 1.6, Color::hex(0xffffff, 0.7));
    for (int rack = 0; rack < 3; ++rack) {
        // The racks spread with the width: at 400 they stand at 24, 189 and 354, and the last, 42
        // wide, ends 4 units short of the right edge.
        const double x = 24 + rack * (w - 70) / 2;
        c.fill_rect({x, 0.18 * h, 42, 0.62 * h}, Color::hex(0x182038));
        // Each light follows its own phase, so neighbours blink out of step.
        for (int l = 0; l < 5; ++l) {
            // A light cycles in about 1.9 seconds and is lit for a little under half of it, as the
            // sine must exceed 0.2. The phase is rack + l, so light 1 of rack 0 switches together
            // with light 0 of rack 1.
            const bool lit = std::sin(ms / 300 + rack + l) > 0.2;
            c.fill_circle({x + 14, 0.26 * h + 28 * l}, 4, Color::hex(lit ? 0x5ee6b0 : 0x243048));
        }
    }
    // The lights keep a fixed spacing of 28, so in a low room they reach the floor. At a height of
    // 200 the lowest is centred on 164, just where the floor starts, and the floor drawn last
    // hides its lower half.
    c.fill_rect({0, 0.82 * h, w, 0.18 * h}, kServerFloor);
}

// --- Decor ---------------------------------------------------------------------------------

tk::Vec2 HabitatView::decor_origin(std::string_view id, tk::Size room) {
    const double w = room.w;
    const double h = room.h;
    if (id == "pixel_poster") return {0.16 * w, 0.16 * h};
    if (id == "desk_lamp") return {0.84 * w, 0.58 * h};
    if (id == "succulent") return {0.16 * w, 0.7 * h};
    if (id == "snack_rug") return {0.5 * w, 0.86 * h};
    if (id == "arcade_mini") return {0.84 * w, 0.68 * h};
    if (id == "neon_sign") return {0.48 * w, 0.1 * h};
    if (id == "star_mobile") return {0.5 * w, 8};
    if (id == "headset_stand") return {0.78 * w, 0.42 * h};
    return {0.5 * w, 0.5 * h};
}

// Pieces have fixed sizes in canvas units and do not scale with the room; only their origin moves.
// Within a piece the order of calls is the stacking order. An unknown id draws nothing.
void HabitatView::draw_decor(tk::Canvas& c, std::string_view id, Vec2 o, tk::BaselineText& neon) {
    const auto rect = [](Vec2 at, double x, double y, double a, double b) { return Rect{at.x + x, at.y + y, a, b}; };
    if (id == "pixel_poster") {
        c.fill_rect(rect(o, 0, 0, 74, 96), Color::hex(0xf4efe2));
        c.fill_rect(rect(o, 8, 8, 58, 64), Color::hex(0x2b2158));
        c.fill_circle(o + Vec2{28, 36}, 10, Color::hex(0x5ee6b0));
        c.fill_rect(rect(o, 8, 78, 58, 8), Color::hex(0xff7ab2));
    } else if (id == "desk_lamp") {
        c.line(o, o + Vec2{0, -70}, 6, Color::hex(0xd9c7a2));
        const std::array<Vec2, 4> shade{o + Vec2{-22, -70}, o + Vec2{22, -78}, o + Vec2{18, -96}, o + Vec2{-18, -90}};
        c.fill_polygon(shade, Color::hex(0xffd27a));
        // Mostly transparent, so it must follow the pole and shade it tints.
        c.fill_circle(o + Vec2{0, -70}, 8, Color::hex(0xfff1c4, 0.35));
    } else if (id == "succulent") {
        // The anchor is the middle of the pot's top edge. The pot goes first because the circles
        // reach below that edge, the middle one by 8 units.
        c.fill_rect(rect(o, -16, 0, 32, 26), Color::hex(0xd07a4a));
        c.fill_circle(o + Vec2{0, -8}, 16, Color::hex(0x3eaf6a));
        c.fill_circle(o + Vec2{-12, -2}, 12, Color::hex(0x2f8f55));
        c.fill_circle(o + Vec2{12, -4}, 11, Color::hex(0x67d48a));
    } else if (id == "snack_rug") {
        c.fill_circle(o, 54, Color::hex(0xc46b8a));
        c.fill_circle(o, 34, Color::hex(0xf2c1d4));
    } else if (id == "arcade_mini") {
        // The body runs from 70 above the anchor to 20 below it.
        c.fill_rect(rect(o, -28, -70, 56, 90), Color::hex(0x3a2a72));
        c.fill_rect(rect(o, -20, -60, 40, 36), Color::hex(0x141028));
        c.fill_circle(o + Vec2{0, -40}, 6, Color::hex(0x7ec8ff));
        c.fill_rect(rect(o, -16, -16, 32, 8), Color::hex(0xff7ab2));
    } else if (id == "neon_sign") {
        c.fill_rect(rect(o, -70, 0, 140, 36), Color::hex(0x24143f));
        neon.draw(c, o + Vec2{-52, 26}, Color::hex(0x5ee6b0));
    } else if (id == "star_mobile") {
        const Color string_color = Color::hex(0xf2e2a0);
        c.line(o, o + Vec2{0, 26}, 2, string_color);
        for (int i = 0; i < 3; ++i) {
            // The strings fan out to x = -28, 0 and 28 and end at 58, the top of each circle of
            // radius 6 centred at 64.
            const double x = -28.0 + 28 * i;
            c.line(o + Vec2{0, 26}, o + Vec2{x, 58}, 2, string_color);
            c.fill_circle(o + Vec2{x, 64}, 6, Color::hex(0xffd56a));
        }
    } else if (id == "headset_stand") {
        c.line(o, o + Vec2{0, -36}, 4, Color::hex(0xc8c2d8));
        c.arc(o + Vec2{0, -36}, 18, std::numbers::pi, 2 * std::numbers::pi, 12, 4, Color::hex(0x7ec8ff));
    }
}

}  // namespace velloran
