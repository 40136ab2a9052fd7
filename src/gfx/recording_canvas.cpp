/*
 * Turns each drawing call into a record appended to one list, together with the transform, alpha
 * and clip in force at that moment. The drawing methods go through one helper that fills the
 * common fields, then add what is particular to their shape. Coordinates are stored as passed in,
 * before the transform. Text is shaped only to learn the size of its box.
 */
#include "gfx/recording_canvas.h"

namespace velloran::tk {

// The reference returned points into the vector, so it must be filled in before the next call is
// recorded, which may move the records.
DrawRecord& RecordingCanvas::_add(DrawOp op, Color color) {
    DrawRecord& r = records_.emplace_back();
    r.op = op;
    r.color = color;
    r.transform = transform();
    r.alpha = alpha();
    r.clip = clip_bounds();
    return r;
}

// Recorded like the other calls: earlier records stay until clear_records().
void RecordingCanvas::clear(Color color) { _add(DrawOp::clear, color); }

void RecordingCanvas::fill_rect(const Rect& rect, Color color) { _add(DrawOp::fill_rect, color).rect = rect; }

void RecordingCanvas::fill_circle(Vec2 center, double radius, Color color) {
    DrawRecord& r = _add(DrawOp::fill_circle, color);
    r.points = {center};
    r.radius = radius;
}

void RecordingCanvas::fill_polygon(std::span<const Vec2> points, Color color) {
    // Copies the points, as the span may refer to memory the caller soon reuses.
    _add(DrawOp::fill_polygon, color).points.assign(points.begin(), points.end());
}

void RecordingCanvas::line(Vec2 from, Vec2 to, double width, Color color) {
    DrawRecord& r = _add(DrawOp::line, color);
    r.points = {from, to};
    r.width = width;
}

void RecordingCanvas::do_polyline(std::span<const Vec2> points, double width, Color color, PathClosure closure) {
    DrawRecord& r = _add(DrawOp::polyline, color);
    r.points.assign(points.begin(), points.end());
    r.width = width;
    r.closure = closure;
}

void RecordingCanvas::arc(Vec2 center, double radius, double start_angle, double end_angle, int points, double width,
                          Color color) {
    DrawRecord& r = _add(DrawOp::arc, color);
    // Keeps both the points worked out and the angles asked for; point_count is the number
    // requested, whatever the size of `points`.
    r.points = arc_points(center, radius, start_angle, end_angle, points);
    r.radius = radius;
    r.start_angle = start_angle;
    r.end_angle = end_angle;
    r.point_count = points;
    r.width = width;
}

void RecordingCanvas::do_rounded_rect(const Rect& rect, double radius, Color fill, double border_width, Color border) {
    // The fill goes into the common colour field and the border's thickness into `width`, which
    // strokes use as well.
    DrawRecord& r = _add(DrawOp::rounded_rect, fill);
    r.rect = rect;
    r.radius = radius;
    r.width = border_width;
    r.border_color = border;
}

void RecordingCanvas::do_text(std::string_view text, Vec2 position, double size, Color color, TextAlign align,
                              FontWeight weight) {
    const Size s = measure_text(text, size, weight);
    double x = position.x;
    // `position.x` is the anchor, and the record keeps the left edge: for text 40 wide at 100,
    // left gives 100, centre 80 and right 60. The weight shows only in the measured size.
    if (align == TextAlign::center) x -= s.w * 0.5;
    if (align == TextAlign::right) x -= s.w;
    DrawRecord& r = _add(DrawOp::text, color);
    r.text.assign(text);
    r.font_size = size;
    r.align = align;
    r.rect = {x, position.y, s.w, s.h};
}

Size RecordingCanvas::do_measure_text(std::string_view text, double size, FontWeight weight) {
    TextLayout layout(text_context_);
    layout.set_text(text);
    layout.set_font_size(size);
    layout.set_font_weight(weight);
    return layout.size();
}

// Unlike do_text, takes `position` as the box's top-left whatever the alignment, which is stored
// but moves nothing.
void RecordingCanvas::text_layout(TextLayout& layout, Vec2 position, Color color) {
    const Size s = layout.size();
    DrawRecord& r = _add(DrawOp::text, color);
    r.text = layout.text();
    r.font_size = layout.font_size();
    r.align = layout.align();
    r.rect = {position.x, position.y, s.w, s.h};
}

// The pointers lead into the canvas's own list, so recording another call or clearing the records
// can leave them dangling.
std::vector<const DrawRecord*> RecordingCanvas::find(DrawOp op) const {
    std::vector<const DrawRecord*> out;
    for (const DrawRecord& r : records_)
        if (r.op == op) out.push_back(&r);
    return out;
}

}  // namespace velloran::tk
