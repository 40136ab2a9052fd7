/*
 * Routes a figure's shapes to the real canvas or to one that drops them, depending on the mode. In
 * pictures mode the first still() of an unjoined run lays its picture through lay(), the still
 * shapes themselves are dropped, and moving ones reach the canvas. When a picture has to be made,
 * the callback in lay() replays the frame into a one-run FigureParts that lets through the runs
 * with the wanted number. Run numbers come from the order of calls, so the replay must make the
 * same still() and moving() calls.
 */
#include "figures/figure_parts.h"

namespace velloran {

namespace {

// Takes shapes and draws none: where the parts a pass leaves out go.
class DiscardCanvas final : public tk::Canvas {
public:
    void clear(tk::Color) override {}
    void fill_rect(const tk::Rect&, tk::Color) override {}
    void fill_circle(tk::Vec2, double, tk::Color) override {}
    void fill_polygon(std::span<const tk::Vec2>, tk::Color) override {}
    void line(tk::Vec2, tk::Vec2, double, tk::Color) override {}
    void arc(tk::Vec2, double, double, double, int, double, tk::Color) override {}
    void text_layout(tk::TextLayout&, tk::Vec2, tk::Color) override {}

protected:
    void do_polyline(std::span<const tk::Vec2>, double, tk::Color, tk::PathClosure) override {}
    void do_rounded_rect(const tk::Rect&, double, tk::Color, double, tk::Color) override {}
    void do_text(std::string_view, tk::Vec2, double, tk::Color, tk::TextAlign, tk::FontWeight) override {}
    tk::Size do_measure_text(std::string_view, double, tk::FontWeight) override { return {}; }
};

}  // namespace

FigureParts::FigureParts(tk::Canvas& canvas) : mode_(Mode::whole), canvas_(canvas) {}

FigureParts::FigureParts(tk::Canvas& canvas, const tk::SharedLook& look, std::function<void(FigureParts&)> redraw)
    : mode_(Mode::pictures),
      canvas_(canvas),
      look_(look),
      redraw_(std::move(redraw)),
      discard_(std::make_unique<DiscardCanvas>()) {}

FigureParts::FigureParts(tk::Canvas& canvas, int picture)
    : mode_(Mode::one_run), canvas_(canvas), wanted_picture_(picture), discard_(std::make_unique<DiscardCanvas>()) {}

FigureParts::~FigureParts() {
    // A joined run with no run after it still shows, where the drawing ends.
    if (mode_ == Mode::pictures && joins_next_) lay(pose_);
}

tk::Canvas& FigureParts::still(int pose, StillJoin join) {
    const bool starts = !in_still_;
    if (starts) {
        // A run after a joined one keeps its number, so both end up in one picture, laid where the
        // second begins.
        if (!joins_next_) ++picture_;
        joins_next_ = join == StillJoin::with_next;
        pose_ = pose;
        in_still_ = true;
    }
    switch (mode_) {
        case Mode::whole:
            return canvas_;
        case Mode::one_run:
            return picture_ == wanted_picture_ ? canvas_ : *discard_;
        case Mode::pictures:
            if (starts && !joins_next_) lay(pose);
            return *discard_;
    }
    return canvas_;
}

void FigureParts::lay(int pose) {
    tk::SharedLook look = look_;
    // The picture number fills the low 16 bits and the pose those above: picture 1 with pose 13
    // gives 851969.
    look.back() = static_cast<std::int64_t>(picture_) | (static_cast<std::int64_t>(pose) << 16);
    const int picture = picture_;
    canvas_.draw_shared(look, [this, picture](tk::Canvas& c) {
        FigureParts only(c, picture);
        redraw_(only);
    });
}

tk::Canvas& FigureParts::moving() {
    in_still_ = false;
    return mode_ == Mode::one_run ? *discard_ : canvas_;
}

}  // namespace velloran
