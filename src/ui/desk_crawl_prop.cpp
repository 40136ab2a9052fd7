/*
 * Paints one small scene, picked by a string id, standing on a strip of desk. Each scene is a
 * plain function that draws in units of its own, with y = 0 as the desk line and negative y going
 * up. A table maps ids to these functions, and an id that is not in it falls back to the coin.
 * Painting runs the chosen function twice: first into a canvas that measures its extent, then into
 * the real one under a scale and offset worked out from that extent. A scene function therefore
 * has to draw the same shapes on both calls.
 */
#include "ui/desk_crawl_prop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "gfx/bounds_canvas.h"
#include "gfx/canvas.h"
#include "habitat/habitat_view.h"
#include "ui/ui_kit.h"

namespace velloran::ui {

using tk::Color;
using tk::Rect;
using tk::Vec2;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr Color kNote = Color::hex(0xffe27a);
constexpr Color kNoteInk = Color::hex(0x8a6a20);
constexpr Color kPlastic = Color::hex(0xc8c2d8);
constexpr Color kDark = Color::hex(0x1a1240);

// Each prop stands on the desk line y = 0, about 100 units wide and up to 90 tall.
void sticky_note(tk::Canvas& c) {
    c.fill_polygon(std::array<Vec2, 4>{{{-34, -6}, {30, -14}, {36, -74}, {-28, -66}}}, kNote);
    c.line({-20, -50}, {22, -56}, 3, kNoteInk);
    c.line({-18, -36}, {14, -40}, 3, kNoteInk);
}

void desk_lamp(tk::Canvas& c) {
    c.fill_rect({-26, -8, 52, 8}, kPlastic);
    c.line({0, -8}, {0, -60}, 6, Color::hex(0xd9c7a2));
    c.fill_polygon(std::array<Vec2, 4>{{{-24, -60}, {24, -66}, {18, -88}, {-18, -84}}}, Color::hex(0xffd27a));
    c.fill_circle({0, -56}, 12, Color::hex(0xfff1c4, 0.45));
    c.fill_circle({30, -48}, 4, UIKit::MUTED);
    c.fill_circle({26, -52}, 3, UIKit::LILAC);
    c.fill_circle({34, -52}, 3, UIKit::LILAC);
}

void cable(tk::Canvas& c) {
    std::array<Vec2, 9> snake;
    // Nine points 12 units apart run from x = -48 to x = 48, exactly where the plug below begins.
    // The sine keeps y between -14 and -2, so the cable stays just above the desk line.
    for (int i = 0; i < 9; ++i) snake[static_cast<std::size_t>(i)] = {-48.0 + 12 * i, -8 + 6 * std::sin(i * 1.2)};
    c.polyline(snake, 5, Color::hex(0x3a3f58));
    c.fill_rect({48, -16, 14, 14}, kPlastic);
    c.fill_rect({62, -12, 6, 2}, UIKit::GOLD);
    c.fill_rect({62, -6, 6, 2}, UIKit::GOLD);
}

void drawer(tk::Canvas& c) {
    c.fill_rect({-46, -70, 92, 70}, Color::hex(0x8a5a38));
    c.fill_rect({-40, -62, 80, 24}, Color::hex(0x3a2418));
    c.fill_rect({-14, -26, 28, 6}, kPlastic);
    c.arc({-20, -56}, 6, kPi, 2 * kPi, 8, 2, kPlastic);
    c.arc({0, -54}, 7, kPi, 2 * kPi, 8, 3, UIKit::PINK);
    c.arc({20, -56}, 6, kPi, 2 * kPi, 8, 2, kPlastic);
}

void mouse(tk::Canvas& c) {
    c.rounded_rect({-24, -40, 48, 40}, 18, kPlastic);
    c.line({0, -40}, {0, -24}, 2, UIKit::MUTED);
    c.fill_rect({-3, -34, 6, 8}, Color::hex(0x3a3f58));
    c.fill_circle({14, -12}, 3, UIKit::DANGER);
    c.polyline(std::array<Vec2, 4>{{{0, -40}, {-6, -52}, {8, -60}, {2, -72}}}, 3, Color::hex(0x3a3f58));
}

void mug(tk::Canvas& c) {
    // The handle's centre lies on the body's right edge, -24 + 50 = 26. It is drawn first so the
    // body covers the inner part of the stroke where the two meet.
    c.arc({26, -30}, 12, -0.5 * kPi, 0.5 * kPi, 10, 5, UIKit::BLUE);
    c.rounded_rect({-24, -56, 50, 56}, 8, UIKit::BLUE);
    c.fill_rect({-20, -52, 42, 8}, Color::hex(0x7a4a2a));
    c.fill_circle({6, -48}, 2, Color::hex(0xb98a6a));
}

void crumbs(tk::Canvas& c) {
    c.rounded_rect({-50, -16, 60, 16}, 4, Color::hex(0x3a3f58));
    for (int i = 0; i < 5; ++i) c.fill_rect({-46.0 + 11 * i, -12, 8, 6}, kPlastic);
    // Crumbs sit at x = 18, 26 and so on up to 58, with every second one raised by 3 units.
    for (int i = 0; i < 6; ++i) c.fill_circle({18.0 + 8 * i, -4 - 3.0 * (i % 2)}, 2.5, Color::hex(0xf0b56a));
    // Drawn after the crumbs, so it hides those it overlaps, such as the one at x = 42.
    c.fill_rect({40, -80, 16, 76}, kDark);
}

void monitor(tk::Canvas& c) {
    c.fill_rect({-8, -14, 16, 14}, kPlastic);
    c.rounded_rect({-50, -86, 100, 72}, 6, kPlastic);
    c.fill_rect({-44, -80, 88, 60}, kDark);
    for (const Vec2 star : {Vec2{-30, -66}, Vec2{-8, -44}, Vec2{18, -70}, Vec2{30, -34}, Vec2{-22, -30}})
        c.fill_circle(star, 2.2, Color::hex(0xfff1b0));
}

void duck(tk::Canvas& c) {
    c.fill_circle({0, -22}, 22, Color::hex(0xffd54a));
    c.fill_circle({14, -48}, 14, Color::hex(0xffd54a));
    c.fill_polygon(std::array<Vec2, 3>{{{26, -50}, {40, -46}, {26, -42}}}, Color::hex(0xff9a3a));
    c.fill_circle({18, -52}, 2.5, kDark);
    c.rounded_rect({-48, -44, 18, 44}, 4, UIKit::LILAC);
    c.line({-42, -44}, {-44, -62}, 3, UIKit::PINK);
}

void note_tower(tk::Canvas& c) {
    const Color colors[] = {kNote, UIKit::PINK, UIKit::BLUE, UIKit::MINT, kNote, UIKit::PINK};
    // Notes are 11 tall on a pitch of 12, which leaves a gap of one unit. Each is shifted 3.5 to
    // the right, so the stack leans from x = -22 at the bottom to x = -4.5 at the top. The loop
    // count must match the length of the colour list.
    for (int i = 0; i < 6; ++i) c.fill_rect({-22.0 + 3.5 * i, -12.0 * (i + 1), 44, 11}, colors[i]);
}

void key_cave(tk::Canvas& c) {
    c.rounded_rect({-52, -22, 104, 22}, 4, Color::hex(0x3a3f58));
    // Keys start at x = -46, -22, 2 and 26. The third is left out, and the dark hole below is
    // drawn in its place at x = 2.
    for (int i = 0; i < 4; ++i)
        if (i != 2) c.rounded_rect({-46.0 + 24 * i, -18, 20, 14}, 3, kPlastic);
    c.fill_rect({2, -16, 16, 10}, kDark);
    c.rounded_rect({22, -56, 22, 20}, 4, kPlastic);
    c.line({29, -50}, {29, -40}, 2.5, kDark);
    c.line({29, -50}, {37, -50}, 2.5, kDark);
    c.line({29, -45}, {35, -45}, 2.5, kDark);
}

void earbuds(tk::Canvas& c) {
    c.polyline(std::array<Vec2, 7>{{{-30, -40}, {-10, -10}, {10, -30}, {-6, -36}, {4, -12}, {20, -8}, {30, -40}}}, 3,
               kPlastic);
    c.fill_circle({-30, -44}, 9, Color::hex(0xf6f2ff));
    c.fill_circle({30, -44}, 9, Color::hex(0xf6f2ff));
}

void cactus(tk::Canvas& c) {
    c.fill_rect({-18, -20, 36, 20}, Color::hex(0xd07a4a));
    c.rounded_rect({-9, -62, 18, 44}, 9, Color::hex(0x3eaf6a));
    c.rounded_rect({-22, -48, 10, 20}, 5, Color::hex(0x3eaf6a));
    c.rounded_rect({12, -54, 10, 20}, 5, Color::hex(0x3eaf6a));
    c.fill_polygon(std::array<Vec2, 3>{{{-10, -60}, {10, -60}, {0, -86}}}, UIKit::PINK);
    c.fill_circle({0, -86}, 4, UIKit::GOLD);
    c.rounded_rect({26, -36, 14, 36}, 3, UIKit::BLUE);
}

void usb_stick(tk::Canvas& c) {
    c.fill_rect({-50, -30, 40, 30}, Color::hex(0x3a3f58));
    c.fill_rect({-12, -22, 18, 14}, kPlastic);
    c.rounded_rect({6, -26, 44, 22}, 5, UIKit::PINK);
    c.fill_circle({40, -15}, 4, UIKit::MINT);
    c.fill_circle({40, -15}, 8, UIKit::MINT.with_alpha(0.3));
}

void calendar(tk::Canvas& c) {
    c.fill_rect({-34, -74, 68, 74}, Color::hex(0xf6f2ff));
    c.fill_rect({-34, -74, 68, 16}, UIKit::DANGER);
    c.fill_polygon(std::array<Vec2, 3>{{{34, -18}, {34, 0}, {16, 0}}}, UIKit::MUTED);
    // Two rows of four squares; the lowest edge is -48 + 16 + 10 = -22, clear of the folded
    // corner, which starts at -18.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col) c.fill_rect({-26.0 + 14 * col, -48.0 + 16 * row, 10, 10}, kPlastic);
}

// The fallback scene. It is left out of the table because is_drawn recognises an id without a
// drawing by getting this function back.
void coin(tk::Canvas& c) {
    c.fill_circle({0, -18}, 18, UIKit::GOLD);
    c.fill_circle({0, -18}, 11, Color::hex(0xffe39a));
}

using Draw = void (*)(tk::Canvas&);
struct Entry {
    std::string_view id;
    Draw draw;
};
// A new scene needs its function and a row here. Ids are matched exactly, and with a duplicate id
// the first row would win.
constexpr Entry kProps[] = {
    {"sticky_note", sticky_note}, {"desk_lamp", desk_lamp}, {"cable", cable},
    {"drawer", drawer},           {"mouse", mouse},         {"mug", mug},
    {"crumbs", crumbs},           {"monitor", monitor},     {"duck", duck},
    {"note_tower", note_tower},   {"key_cave", key_cave},   {"earbuds", earbuds},
    {"cactus", cactus},           {"usb_stick", usb_stick}, {"calendar", calendar},
};

Draw draw_of(std::string_view prop) {
    for (const Entry& e : kProps)
        if (e.id == prop) return e.draw;
    return coin;
}

}  // namespace

DeskCrawlProp::DeskCrawlProp(std::string prop, double height) : prop_(std::move(prop)) {
    // A minimum width of zero leaves the width to the parent; only the height is asked for.
    set_min_size({0.0, height});
    set_pointer_filter(tk::PointerFilter::ignore);
    // The picture depends on prop_, which no method changes later, and on the widget's rectangle,
    // so it need not be redrawn each frame.
    set_cached(true);
}

bool DeskCrawlProp::is_drawn(std::string_view prop) { return draw_of(prop) != coin; }

void DeskCrawlProp::draw(tk::Canvas& canvas) { paint(canvas, local_rect()); }

void DeskCrawlProp::paint(tk::Canvas& canvas, const Rect& box) const {
    if (box.is_empty()) return;
    // The desk strip across the box's foot, the prop standing on it.
    // The same desk as the night room's, so a stop reads as a corner of it.
    static const HabitatView::Backdrop night = HabitatView::backdrop("desk_night");
    // The strip takes 18 % of the height but at most 24 units: a box 100 tall gets 18, and one 150
    // tall gets 24 instead of 27.
    const double strip = std::min(24.0, 0.18 * box.h);
    canvas.rounded_rect({box.x, box.bottom() - strip, box.w, strip}, 6, night.desk[0]);
    canvas.fill_rect({box.x, box.bottom() - strip, box.w, 4}, night.desk[1]);
    const Draw scene = draw_of(prop_);
    // First pass: the scene is drawn only to learn its extent, so scene functions need not declare
    // a size.
    tk::BoundsCanvas measure;
    scene(measure);
    const Rect drawn = measure.bounds();
    // Nothing was drawn, and the divisions by width and height below would be by zero.
    if (drawn.is_empty()) return;
    // As large as the space above the desk allows, standing on the desk's edge.
    const double room = box.h - strip - 0.08 * box.h;
    // The tighter of the two limits wins, which keeps the proportions. In a box of 300 x 150 the
    // room is 150 - 24 - 12 = 114, so the monitor, 100 x 86, could grow 2.4 times in width but
    // only about 1.33 times in height, and 1.33 is used.
    const double scale = std::min(0.8 * box.w / drawn.w, room / drawn.h);
    tk::CanvasScope scope(canvas);
    // A scene point p lands at this offset plus p * scale, so the offset must subtract the scaled
    // centre and bottom. The scene is then centred in the box, with its lowest point 4 units below
    // the strip's top, at the lower edge of the lighter band.
    canvas.translate({box.center().x - drawn.center().x * scale, box.bottom() - strip + 4 - drawn.bottom() * scale});
    canvas.scale_about({scale, scale}, {0, 0});
    scene(canvas);
}

}  // namespace velloran::ui
