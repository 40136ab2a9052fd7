#pragma once
// The small drawn scene at each stop of the Night Desk Crawl: the thing the stop is about,
// standing on a strip of the desk.

#include <string>
#include <string_view>

#include "toolkit/drawing_widget.h"

namespace velloran::ui {

class DeskCrawlProp : public tk::DrawingWidget {
public:
    explicit DeskCrawlProp(std::string prop, double height = 150.0);

    const std::string& prop() const { return prop_; }
    // True when `prop` has a drawing of its own; any other draws a coin on the desk.
    static bool is_drawn(std::string_view prop);
    // The scene fitted inside `box` (local units).
    void paint(tk::Canvas& canvas, const tk::Rect& box) const;

    std::string_view kind() const override { return "DeskCrawlProp"; }
    tk::WidgetInfo describe() const override { return {std::string(kind()), prop_}; }

protected:
    void draw(tk::Canvas& canvas) override;

private:
    std::string prop_;
};

}  // namespace velloran::ui
