/*
 * Paints a picture for an item id out of plain canvas shapes, scaled to whatever box it is given.
 * ItemIcon::_raw() picks the painter for the id, and each painter works in its own coordinates
 * without knowing the box. draw_fitted() runs the painter once to measure it and once more to draw
 * it scaled and centred, so a painter must draw the same thing both times. The icon widget caches
 * the result until its id changes, and give_picture() makes room for such an icon at the left of a
 * button.
 */
#include "ui/item_icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "figures/creature_visual.h"
#include "gfx/bounds_canvas.h"
#include "habitat/habitat_view.h"
#include "ui/ui_kit.h"

namespace velloran::ui {

using tk::Rect;
using tk::Vec2;

namespace {

constexpr double kPi = std::numbers::pi;
// The share of the box a picture fills at most: the rest is a margin all round.
constexpr double kFill = 0.86;
// Themes are shown as their room at this size, cut to the box's shape.
constexpr tk::Size kThemeRoom{240.0, 200.0};

// Each id here also needs its own branch in ItemIcon::_raw(). Without one, has_item_picture()
// would still accept it and it would be drawn as an accessory.
constexpr std::string_view kOwnPictures[] = {"kibble", "berry",   "soda",   "golden_chip", "medicine",
                                             "soap",   "clicker", "marble", "puzzle"};
constexpr std::string_view kDecor[] = {"pixel_poster",  "desk_lamp",   "succulent", "snack_rug",
                                       "headset_stand", "star_mobile", "neon_sign", "arcade_mini"};

// Takes the array by reference so its length is deduced, which lets one function search lists of
// different sizes.
template <std::size_t N>
bool listed(const std::string_view (&ids)[N], std::string_view id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

bool is_theme(std::string_view id) {
    return std::find(HabitatView::kThemes.begin(), HabitatView::kThemes.end(), id) != HabitatView::kThemes.end();
}

// The palette an accessory's picture is worn on: the card's own colours, so the
// accessory's colour is fitted to the row it is shown in.
Palette card_palette() { return {UIKit::PANEL, UIKit::PANEL_HI, UIKit::PANEL, UIKit::INK, UIKit::INK}; }

void kibble(tk::Canvas& c) {
    const std::array<Vec2, 4> bowl{{{-30, 0}, {30, 0}, {20, 22}, {-20, 22}}};
    const Vec2 bits[] = {{-16, -4}, {-4, -8}, {8, -5}, {18, -2}, {-8, -16}, {5, -18}};
    // The pieces are painted before the bowl, whose front then hides the lower ones and makes them
    // look as if they lie inside.
    for (const Vec2 b : bits) c.fill_circle(b, 7, tk::Color::hex(0xf0b56a));
    for (const Vec2 b : bits) c.fill_circle(b + Vec2{-2, -2}, 2, tk::Color::hex(0xffe0b0));
    c.fill_polygon(bowl, UIKit::BLUE);
    c.fill_rect({-30, 0, 60, 5}, tk::Color::hex(0xb8e2ff));
}

void berry(tk::Canvas& c) {
    c.fill_circle({0, 6}, 22, tk::Color::hex(0xff5d8f));
    c.fill_circle({-8, -2}, 6, tk::Color::hex(0xff9dbc));
    for (const Vec2 s : {Vec2{6, 4}, Vec2{-4, 14}, Vec2{10, 16}, Vec2{-12, 8}})
        c.fill_circle(s, 1.8, tk::Color::hex(0xffe6a8));
    const std::array<Vec2, 4> leaf{{{0, -14}, {14, -26}, {22, -20}, {6, -12}}};
    c.fill_polygon(leaf, tk::Color::hex(0x3eaf6a));
    c.line({0, -14}, {-2, -26}, 3, tk::Color::hex(0x2f8f55));
}

void soda(tk::Canvas& c) {
    c.rounded_rect({-16, -26, 32, 54}, 6, UIKit::BLUE);
    c.fill_rect({-16, -8, 32, 14}, UIKit::TEXT);
    c.fill_circle({0, -1}, 4, UIKit::PINK);
    c.rounded_rect({-13, -31, 26, 7}, 3, tk::Color::hex(0xc8c2d8));
    // The bubbles rise to the right of the can and count in the measured bounds, so the can itself
    // ends up left of the middle.
    for (const Vec2 b : {Vec2{22, -18}, Vec2{26, -30}, Vec2{20, -38}}) c.fill_circle(b, 3, tk::Color::hex(0xb8e2ff));
}

void golden_chip(tk::Canvas& c) {
    const std::array<Vec2, 3> chip{{{0, -26}, {28, 20}, {-28, 20}}};
    c.fill_polygon(chip, tk::Color::hex(0xc8901e));
    // A smaller triangle over the darker one leaves a rim of the first colour showing.
    const std::array<Vec2, 3> face{{{0, -18}, {21, 16}, {-21, 16}}};
    c.fill_polygon(face, UIKit::GOLD);
    for (const Vec2 s : {Vec2{-6, 4}, Vec2{6, 8}, Vec2{0, -6}}) c.fill_circle(s, 2, tk::Color::hex(0xfff1b8));
}

void medicine(tk::Canvas& c) {
    c.fill_circle({0, 10}, 22, tk::Color::hex(0xff6d84));
    c.fill_rect({-8, -22, 16, 16}, tk::Color::hex(0xff6d84));
    c.rounded_rect({-10, -30, 20, 9}, 3, tk::Color::hex(0xc08a5a));
    c.fill_rect({-3, 2, 6, 18}, UIKit::TEXT);
    c.fill_rect({-9, 8, 18, 6}, UIKit::TEXT);
}

void soap(tk::Canvas& c) {
    c.rounded_rect({-28, -6, 56, 30}, 10, UIKit::LILAC);
    c.rounded_rect({-22, -2, 44, 8}, 4, tk::Color::hex(0xe6dcff));
    for (const auto& [at, r] : {std::pair{Vec2{-14, -16}, 7.0}, {Vec2{4, -22}, 9.0}, {Vec2{20, -14}, 5.0}})
        c.arc(at, r, 0, 2 * kPi, 16, 2.5, UIKit::TEXT);
}

void clicker(tk::Canvas& c) {
    // The three faces share the corner at (0, -2), which makes the flat shapes read as a cube seen
    // from above.
    const std::array<Vec2, 4> top{{{0, -26}, {24, -14}, {0, -2}, {-24, -14}}};
    const std::array<Vec2, 4> left{{{-24, -14}, {0, -2}, {0, 26}, {-24, 14}}};
    const std::array<Vec2, 4> right{{{24, -14}, {0, -2}, {0, 26}, {24, 14}}};
    c.fill_polygon(top, tk::Color::hex(0x9ff5d2));
    c.fill_polygon(left, UIKit::MINT);
    c.fill_polygon(right, tk::Color::hex(0x34b888));
    c.fill_circle({0, -14}, 5, UIKit::PINK);
    c.fill_circle({-12, 6}, 4, UIKit::INK);
    c.fill_circle({12, 6}, 4, UIKit::INK);
}

void marble(tk::Canvas& c) {
    // The translucent outer disc is part of the measured size, so the solid ball fills less of the
    // box than the halo does.
    c.fill_circle({0, 0}, 28, tk::Color::hex(0x7ec8ff, 0.3));
    c.fill_circle({0, 0}, 22, tk::Color::hex(0x4fa8e8));
    c.arc({0, 0}, 14, 0.3, 2.4, 10, 4, tk::Color::hex(0xb8e2ff));
    c.fill_circle({-8, -9}, 5, UIKit::TEXT);
}

void puzzle(tk::Canvas& c) {
    c.fill_rect({-26, -26, 25, 25}, UIKit::PINK);
    c.fill_rect({1, -26, 25, 25}, UIKit::GOLD);
    c.fill_rect({-26, 1, 25, 25}, UIKit::MINT);
    c.fill_rect({1, 1, 25, 25}, UIKit::BLUE);
    // The knobs come after the four squares, since each one overlaps a neighbour: the gold one at
    // x 0 reaches 6 into the pink square.
    c.fill_circle({0, -14}, 6, UIKit::GOLD);
    c.fill_circle({-14, 0}, 6, UIKit::PINK);
    c.fill_circle({14, 0}, 6, UIKit::BLUE);
}

}  // namespace

// _raw() also uses this as its accessory test, after the other kinds have been ruled out.
bool has_item_picture(std::string_view id) {
    return listed(kOwnPictures, id) || listed(kDecor, id) || is_theme(id) ||
           std::find(std::begin(kAccessoryIds), std::end(kAccessoryIds), id) != std::end(kAccessoryIds);
}

ItemIcon::ItemIcon(std::string id, double side) : id_(std::move(id)), neon_(std::string(HabitatView::kNeonWord), 22.0) {
    set_min_size({side, side});
    set_size({side, side});
    set_h_sizing(tk::Sizing::start);
    set_v_sizing(tk::Sizing::center);
    set_pointer_filter(tk::PointerFilter::ignore);
    // A picture changes only with its item: it is kept and copied.
    set_cached(true);
}

void ItemIcon::set_item(std::string id) {
    // Setting the same id again keeps the cached picture; only a real change causes a repaint.
    if (id == id_) return;
    id_ = std::move(id);
    invalidate();
}

void ItemIcon::draw(tk::Canvas& canvas) { paint(canvas, local_rect()); }

void ItemIcon::_raw(tk::Canvas& c) {
    const std::string_view id = id_;
    // The order matters at the end of the chain: has_item_picture() is true for the earlier kinds
    // as well, so it singles out accessories only after those have been handled.
    if (id == "kibble") kibble(c);
    else if (id == "berry") berry(c);
    else if (id == "soda") soda(c);
    else if (id == "golden_chip") golden_chip(c);
    else if (id == "medicine") medicine(c);
    else if (id == "soap") soap(c);
    else if (id == "clicker") clicker(c);
    else if (id == "marble") marble(c);
    else if (id == "puzzle") puzzle(c);
    else if (listed(kDecor, id)) HabitatView::draw_decor(c, id, {0, 0}, neon_);
    else if (is_theme(id)) {
        tk::CanvasScope scope(c);
        c.clip_rect({0, 0, kThemeRoom.w, kThemeRoom.h});
        HabitatView::paint_theme(c, id, kThemeRoom, 0.0);
    } else if (has_item_picture(id)) {
        // A faint head under the accessory, so glasses and a crown sit where they are worn.
        c.fill_circle({0, -10}, 44, UIKit::PANEL_HI);
        CreatureVisual::draw_accessory(c, id, card_palette());
    } else {
        // An unknown id gets a plain rounded square, so its place in a row is not left blank.
        c.rounded_rect({-20, -20, 40, 40}, 8, UIKit::PANEL_HI);
    }
}

void ItemIcon::paint(tk::Canvas& canvas, const Rect& box) {
    draw_fitted(canvas, box, kFill, [this](tk::Canvas& c) { _raw(c); });
}

void draw_fitted(tk::Canvas& canvas, const Rect& box, double share, const std::function<void(tk::Canvas&)>& paint) {
    // An empty box has no room to draw in, and empty bounds, checked below, would mean dividing by
    // zero.
    if (box.is_empty()) return;
    tk::BoundsCanvas measure;
    paint(measure);
    const Rect drawn = measure.bounds();
    if (drawn.is_empty()) return;
    // The tighter side decides, so proportions are kept. The soda's shapes span about 45 by 69; in
    // a box of 34 the height gives 34 / 69, and with a share of 0.86 the scale is about 0.42.
    const double scale = share * std::min(box.w / drawn.w, box.h / drawn.h);
    tk::CanvasScope scope(canvas);
    // Together with the scaling below, this sends a point p to the box's centre plus (p - drawn
    // centre) * scale, so a picture drawn off its origin is still centred.
    canvas.translate(box.center() - drawn.center() * scale);
    canvas.scale_about({scale, scale}, {0, 0});
    paint(canvas);
}

// Each call widens the left margins again and adds another icon, so it is meant to be called once
// per button.
ItemIcon& give_picture(tk::Button& button, std::string id, double side, double height) {
    constexpr double kGap = 6.0;
    tk::ButtonStyles styles = button.styles();
    // Read before the margins grow, because the icon is placed by the original margin. With 12 and
    // a side of 34, the text moves to 52 and the icon covers 8 to 42.
    const double left = styles.normal.content_margin.left;
    // Hover, pressed and disabled styles are optional. Those that are set must shift by the same
    // amount as the normal one, or the label would jump when the button's state changes.
    for (tk::StyleBox* box :
         {&styles.normal, styles.hover ? &*styles.hover : nullptr, styles.pressed ? &*styles.pressed : nullptr,
          styles.disabled ? &*styles.disabled : nullptr})
        if (box != nullptr) box->content_margin.left += side + kGap;
    button.set_styles(styles);
    auto& icon = button.add<ItemIcon>(std::move(id), side);
    icon.set_position({std::max(4.0, left - 4.0), std::round((height - side) * 0.5)});
    return icon;
}

}  // namespace velloran::ui
