#pragma once
// The room behind the home screen's Zeradod: the chosen theme and the placed decor, drawn
// from the save document. It repaints when the theme or the decor change, and every frame
// for the themes that move (the garden's fireflies, the server lights).

#include <array>
#include <string_view>
#include <vector>

#include "gfx/baseline_text.h"
#include "gfx/color.h"
#include "services/economy_manager.h"
#include "toolkit/drawing_widget.h"

namespace velloran {

class Services;

// Pure decoration: ignores the pointer and changes nothing.
class HabitatView : public tk::DrawingWidget {
public:
    static constexpr std::array<std::string_view, 4> kThemes = {"desk_night", "arcade_alley", "code_garden",
                                                                "star_server"};
    // The colours of the large areas a Zeradod stands against in a theme: the wall (with
    // its stripes) and the desk or floor (with its edge or tiles).
    struct Backdrop {
        std::vector<tk::Color> wall;
        std::vector<tk::Color> desk;
    };
    static Backdrop backdrop(std::string_view theme);

    explicit HabitatView(Services& services);

    // Draws the room into a w x h area with its top-left corner at the origin.
    void paint(tk::Canvas& canvas, tk::Size size);
    // The bare room of `theme` (no decor) in a w x h area, its lights as at `ms`.
    static void paint_theme(tk::Canvas& canvas, std::string_view theme, tk::Size size, double ms);
    // One decor piece hung at `origin` (in a room, `decor_origin`); the neon sign writes
    // with `neon`.
    static void draw_decor(tk::Canvas& canvas, std::string_view id, tk::Vec2 origin, tk::BaselineText& neon);
    static tk::Vec2 decor_origin(std::string_view id, tk::Size room);
    static constexpr std::string_view kNeonWord = "NIBBLES";

    std::string_view kind() const override { return "HabitatView"; }

protected:
    void draw(tk::Canvas& canvas) override;
    void process(double dt) override;

private:
    static void _desk_night(tk::Canvas& c, double w, double h);
    static void _arcade_alley(tk::Canvas& c, double w, double h);
    static void _code_garden(tk::Canvas& c, double w, double h, double ms);
    static void _star_server(tk::Canvas& c, double w, double h, double ms);

    // The theme and decor last drawn, to notice when they change.
    static std::string _look_key(const RoomLook& room);

    Services& services_;
    std::string look_key_;
    tk::BaselineText neon_text_{std::string(kNeonWord), 22.0};
};

}  // namespace velloran
