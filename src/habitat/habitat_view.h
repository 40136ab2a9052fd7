#pragma once
// The room behind the home screen's Zeradod: the chosen theme and the placed decor,
// redrawn every frame from the save document.

#include "toolkit/baseline_text.h"
#include "toolkit/drawing_widget.h"

namespace velloran {

class Services;

// Pure decoration: ignores the pointer and changes nothing.
class HabitatView : public tk::DrawingWidget {
public:
    explicit HabitatView(Services& services);

    // Draws the room into a w x h area with its top-left corner at the origin.
    void paint(tk::Canvas& canvas, tk::Size size);

    std::string_view kind() const override { return "HabitatView"; }

protected:
    void draw(tk::Canvas& canvas) override;

private:
    void _desk_night(tk::Canvas& c, double w, double h) const;
    void _arcade_alley(tk::Canvas& c, double w, double h) const;
    void _code_garden(tk::Canvas& c, double w, double h, double ms) const;
    void _star_server(tk::Canvas& c, double w, double h, double ms) const;
    void _decor(tk::Canvas& c, std::string_view id, double w, double h);

    Services& services_;
    tk::BaselineText neon_text_{"NIBBLES", 22.0};
};

}  // namespace velloran
