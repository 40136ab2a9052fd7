#pragma once
// What a care action looks like when it works: a short burst of its own from the creature,
// and a thin line along a care button's bottom edge that empties as its cooldown runs out.

#include <functional>

#include "toolkit/effects.h"
#include "toolkit/widget.h"

namespace velloran::ui {

// Hearts for a pet, crumbs for food, bubbles for a bath, notes for play, sparkles for
// medicine and Spark Dust.
enum class CareBurst : std::uint8_t { none, hearts, crumbs, bubbles, notes, sparkles };

// The burst of that kind leaving `origin` (the creature's head, in the layer's units);
// `scale` follows the figure's size.
tk::Burst care_burst(CareBurst kind, tk::Vec2 origin, double scale = 1.0);

// Lies over a button (filling it, ignoring the pointer) and draws, while `share` reads
// above 0, a line along the button's bottom edge inside its border whose length is that
// share of the full line. The share is read every frame.
class CooldownLine : public tk::Widget {
public:
    static constexpr double kThickness = 4.0;
    // Clear of the button's rounded corners and its border.
    static constexpr double kInsetX = 16.0;
    static constexpr double kInsetBottom = 5.0;
    // A line a few hundred units long moves smoothly enough at this rate.
    static constexpr double kFramesPerSecond = 30.0;

    CooldownLine(std::function<double()> share, tk::Color color);

    double share() const { return share_now_; }
    // The line as drawn now, in the button's coordinates; empty when nothing is cooling.
    tk::Rect line_rect() const;
    tk::Rect paint_bounds() const override;

    std::string_view kind() const override { return "CooldownLine"; }

protected:
    void process(double dt) override;
    void draw_self(tk::Canvas& canvas) override;

private:
    std::function<double()> share_;
    tk::Color color_;
    double share_now_ = 0.0;
};

}  // namespace velloran::ui
