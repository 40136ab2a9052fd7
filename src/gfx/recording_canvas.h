#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/canvas.h"

namespace velloran::tk {

enum class DrawOp : std::uint8_t {
    clear,
    fill_rect,
    fill_circle,
    fill_polygon,
    line,
    polyline,
    arc,
    rounded_rect,
    text,
};

// One drawing call as it was made, with the state it was made in.
struct DrawRecord {
    DrawOp op = DrawOp::clear;
    Rect rect;                 // fill_rect, rounded_rect, text (box of the shaped text)
    std::vector<Vec2> points;  // polygon/line/polyline points; arc: the stroked points; circle: centre
    double radius = 0.0;       // circle, arc, rounded_rect corner
    double width = 0.0;        // stroke or border width
    double start_angle = 0.0;  // arc
    double end_angle = 0.0;    // arc
    int point_count = 0;       // arc
    PathClosure closure = PathClosure::open;
    Color color;         // fill, stroke or text colour, before alpha
    Color border_color;  // rounded_rect
    std::string text;
    double font_size = 0.0;
    TextAlign align = TextAlign::left;
    Affine transform;          // transform at the time of the call
    double alpha = 1.0;        // global alpha at the time of the call
    std::optional<Rect> clip;  // clip bounds at the time of the call

    // A point of the record mapped through its transform.
    Vec2 mapped(Vec2 local) const { return transform.apply(local); }
};

// A canvas that draws nothing and keeps every call, so tests can check geometry.
// Text is measured with the real shaping so sizes match what the Cairo canvas would show.
class RecordingCanvas final : public Canvas {
public:
    RecordingCanvas() = default;

    void clear(Color color) override;
    void fill_rect(const Rect& rect, Color color) override;
    void fill_circle(Vec2 center, double radius, Color color) override;
    void fill_polygon(std::span<const Vec2> points, Color color) override;
    void line(Vec2 from, Vec2 to, double width, Color color) override;
    void arc(Vec2 center, double radius, double start_angle, double end_angle, int points, double width,
             Color color) override;
    void text_layout(TextLayout& layout, Vec2 position, Color color) override;

    const std::vector<DrawRecord>& records() const { return records_; }
    void clear_records() { records_.clear(); }
    // All records of one kind, in call order.
    std::vector<const DrawRecord*> find(DrawOp op) const;

protected:
    void do_polyline(std::span<const Vec2> points, double width, Color color, PathClosure closure) override;
    void do_rounded_rect(const Rect& rect, double radius, Color fill, double border_width, Color border) override;
    void do_text(std::string_view text, Vec2 position, double size, Color color, TextAlign align,
                 FontWeight weight) override;
    Size do_measure_text(std::string_view text, double size, FontWeight weight) override;

private:
    DrawRecord& _add(DrawOp op, Color color);

    TextContext text_context_;
    std::vector<DrawRecord> records_;
};

}  // namespace velloran::tk
