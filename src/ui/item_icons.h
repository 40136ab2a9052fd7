#pragma once
// The pictures of the items: every food, medicine, soap, toy, decor piece, theme and
// accessory, drawn by code. Decor and accessories come from the very drawings the room and
// the figure use; themes are their room in small.

#include <functional>
#include <string>
#include <string_view>

#include "gfx/baseline_text.h"
#include "gfx/canvas.h"
#include "toolkit/button.h"
#include "toolkit/drawing_widget.h"

namespace velloran::ui {

// Draws what `paint` draws scaled to fill `share` of `box` (local units) and centred in it,
// from the drawing's own measured bounds.
void draw_fitted(tk::Canvas& canvas, const tk::Rect& box, double share, const std::function<void(tk::Canvas&)>& paint);

// True when `id` has a picture of its own (every shipped item does).
bool has_item_picture(std::string_view id);

// A square picture of one item, fitted inside its box with a small margin.
class ItemIcon : public tk::DrawingWidget {
public:
    explicit ItemIcon(std::string id, double side = 56.0);

    void set_item(std::string id);
    const std::string& item() const { return id_; }
    // Draws the picture fitted inside `box` (local units); an unknown id draws a plain tile.
    void paint(tk::Canvas& canvas, const tk::Rect& box);

    std::string_view kind() const override { return "ItemIcon"; }
    // The item's id, for tools that find their way by what is on screen.
    tk::WidgetInfo describe() const override { return {std::string(kind()), id_}; }

protected:
    void draw(tk::Canvas& canvas) override;

private:
    // The picture at its own size and origin.
    void _raw(tk::Canvas& canvas);

    std::string id_;
    tk::BaselineText neon_;
};

// Puts `id`'s picture at the start of `button`, vertically centred for a button `height`
// tall, and moves the text over to make room (call after the button is styled).
ItemIcon& give_picture(tk::Button& button, std::string id, double side, double height);

}  // namespace velloran::ui
