/*
 * Describes the particle burst of each care action and paints a button's cooldown line.
 * care_burst() only fills in a description for an effects layer to play. CooldownLine polls its
 * callback in process() and keeps the clamped answer in share_now_, from which line_rect() and the
 * drawing are derived, so the picture changes only after process() has run.
 */
#include "ui/care_effects.h"

#include <algorithm>
#include <numbers>

#include "gfx/canvas.h"

namespace velloran::ui {

namespace {

// Angles are in radians and y grows downwards, so up is the negative quarter turn.
constexpr double kUp = -std::numbers::pi / 2.0;
constexpr double kDown = std::numbers::pi / 2.0;

}  // namespace

// Scale multiplies distances, speeds and sizes but not counts or lifetimes: hearts at scale 2 use
// 600, 22 and -120 and remain 9 for 0.9. The braced values are positional, so two swapped numbers
// would still compile.
tk::Burst care_burst(CareBurst kind, tk::Vec2 origin, double scale) {
    tk::Burst b;
    b.origin = origin;
    b.size *= scale;
    switch (kind) {
        case CareBurst::none:
            b.count = 0;
            break;
        case CareBurst::hearts:
            // A few hearts rising from the head and drifting apart.
            b = {origin,      tk::Color::hex(0xff7ab2),
                 9,           tk::ParticleShape::heart,
                 300 * scale, 0.9,
                 11 * scale,  -60 * scale,
                 kUp,         2.0};
            break;
        case CareBurst::crumbs:
            // Crumbs spilling from the mouth, out to the sides and down onto the desk.
            b = {origin,      tk::Color::hex(0xe9b26a),
                 16,          tk::ParticleShape::crumb,
                 320 * scale, 0.8,
                 6 * scale,   480 * scale,
                 kDown,       2.6};
            break;
        case CareBurst::bubbles:
            // Bubbles that float up slowly all around.
            b = {origin,      tk::Color::hex(0xbfeaff),
                 12,          tk::ParticleShape::bubble,
                 220 * scale, 1.0,
                 11 * scale,  -120 * scale,
                 kUp,         3.4};
            break;
        case CareBurst::notes:
            b = {origin,      tk::Color::hex(0x7ec8ff),
                 7,           tk::ParticleShape::note,
                 260 * scale, 0.9,
                 12 * scale,  -40 * scale,
                 kUp,         2.2};
            break;
        case CareBurst::sparkles:
            // The last value is a full turn, so the sparks leave in all directions.
            b = {origin, tk::Color::hex(0xfff1a8), 14, tk::ParticleShape::spark, 300 * scale, 0.75, 8 * scale, 0.0,
                 kDown,  2.0 * std::numbers::pi};
            break;
    }
    return b;
}

CooldownLine::CooldownLine(std::function<double()> share, tk::Color color) : share_(std::move(share)), color_(color) {
    set_pointer_filter(tk::PointerFilter::ignore);
    set_anchor(tk::Anchor::full_rect);
}

void CooldownLine::process(double) {
    // An empty callback counts as no cooldown, and a share outside 0 to 1 is clamped so the line
    // cannot outgrow its strip.
    const double share = share_ ? std::clamp(share_(), 0.0, 1.0) : 0.0;
    if (share != share_now_) {
        share_now_ = share;
        invalidate();
    }
    // A running cooldown keeps frames coming; the line's last repaint clears it.
    set_animating(share_now_ > 0.0, kFramesPerSecond);
}

tk::Rect CooldownLine::paint_bounds() const {
    // Only the strip the full line would cover, not the button beneath.
    const double full = std::max(0.0, rect().w - 2 * kInsetX);
    // Independent of the share, so a repaint also covers the part the line has just left. A button
    // 200 wide gives a strip from x 15, 170 wide, with one unit spare on each side.
    return {kInsetX - 1.0, rect().h - kInsetBottom - kThickness - 1.0, full + 2.0, kThickness + 2.0};
}

tk::Rect CooldownLine::line_rect() const {
    const double full = std::max(0.0, rect().w - 2 * kInsetX);
    if (share_now_ <= 0.0 || full <= 0.0) return {};
    // On a button 200 wide the full line is 168, so a share of 0.25 draws 42.
    return {kInsetX, rect().h - kInsetBottom - kThickness, full * share_now_, kThickness};
}

void CooldownLine::draw_self(tk::Canvas& canvas) {
    const tk::Rect line = line_rect();
    if (line.w <= 0.0) return;
    canvas.rounded_rect(line, kThickness / 2, color_);
}

}  // namespace velloran::ui
