#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "gfx/canvas.h"

namespace velloran::tk {

// A canvas that draws nothing and keeps the box around everything drawn on it, in its
// starting coordinates (strokes included, clips honoured): what a drawing would cover.
class BoundsCanvas final : public Canvas {
public:
    BoundsCanvas();
    ~BoundsCanvas() override;

    // The box so far (empty when nothing visible was drawn).
    const Rect& bounds() const { return bounds_; }
    // clear() was called: the drawing covers whatever it is drawn on.
    bool is_unbounded() const { return unbounded_; }
    // Forgets what was drawn (keeps measured texts).
    void reset();

    void clear(Color color) override;
    void fill_rect(const Rect& rect, Color color) override;
    void fill_circle(Vec2 center, double radius, Color color) override;
    void fill_polygon(std::span<const Vec2> points, Color color) override;
    void line(Vec2 from, Vec2 to, double width, Color color) override;
    void text_layout(TextLayout& layout, Vec2 position, Color color) override;

protected:
    void do_polyline(std::span<const Vec2> points, double width, Color color, PathClosure closure) override;
    void do_rounded_rect(const Rect& rect, double radius, Color fill, double border_width, Color border) override;
    void do_text(std::string_view text, Vec2 position, double size, Color color, TextAlign align,
                 FontWeight weight) override;
    Size do_measure_text(std::string_view text, double size, FontWeight weight) override;

private:
    // Adds a local rectangle, mapped through the current transform and cut by the clip.
    void _add(const Rect& local, Color color);
    void _add_points(std::span<const Vec2> points, double pad, Color color);

    Rect bounds_;
    bool unbounded_ = false;
    std::unique_ptr<TextContext> text_context_;
    std::unordered_map<std::string, Size> text_sizes_;
};

}  // namespace velloran::tk
