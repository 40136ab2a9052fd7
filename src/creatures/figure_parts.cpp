/*
 * Routes each shape of a figure to the real canvas or to one that drops it. Calls to still() and
 * moving() split a frame into numbered still runs. When a run opens in pictures mode, draw_shared
 * gets a callback that replays the whole frame through a second, one-run instance, which lets just
 * that run through. The numbers match only if redraw makes the same sequence of still() and
 * moving() calls as the outer pass.
 */
#include "creatures/figure_parts.h"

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

// Leaves redraw_ empty: a one-run pass never reaches draw_shared, so a replay cannot start
// another.
FigureParts::FigureParts(tk::Canvas& canvas, int run)
    : mode_(Mode::one_run), canvas_(canvas), wanted_run_(run), discard_(std::make_unique<DiscardCanvas>()) {}

FigureParts::~FigureParts() = default;

tk::Canvas& FigureParts::still(int pose) {
    const bool starts = !in_still_;
    // Back-to-back still() calls share one run, and the later ones' pose is ignored.
    if (starts) {
        ++run_;
        in_still_ = true;
    }
    switch (mode_) {
        case Mode::whole:
            return canvas_;
        case Mode::one_run:
            return run_ == wanted_run_ ? canvas_ : *discard_;
        case Mode::pictures:
            if (starts) {
                tk::SharedLook look = look_;
                // Run in the low 16 bits, pose above: run 2 in pose 1 gives 65538. Runs must stay
                // below 65536 or they spill into the pose.
                look.back() = static_cast<std::int64_t>(run_) | (static_cast<std::int64_t>(pose) << 16);
                const int run = run_;
                canvas_.draw_shared(look, [this, run](tk::Canvas& c) {
                    FigureParts only(c, run);
                    redraw_(only);
                });
            }
            return *discard_;
    }
    return canvas_;
}

tk::Canvas& FigureParts::moving() {
    // Closes the run, so the next still() takes a new number.
    in_still_ = false;
    return mode_ == Mode::one_run ? *discard_ : canvas_;
}

}  // namespace velloran
