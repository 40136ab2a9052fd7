/*
 * Feeds synthetic pointer events straight into a WidgetTree and records which of them reach a
 * widget, so a test can check both the gesture and its delivery.
 */
#pragma once

#include <string>
#include <vector>

#include "gfx/cairo_canvas.h"
#include "toolkit/toolkit.h"

namespace velloran::tk::testing {

// A widget with a fixed minimum size that logs the pointer events it is given.
class Probe : public Widget {
public:
    explicit Probe(std::string label, std::vector<std::string>* log = nullptr, Size min = {}) : log_(log) {
        set_name(std::move(label));
        set_min_size(min);
    }
    std::vector<PointerAction> seen;

protected:
    EventResult pointer_event(const PointerEvent& e) override {
        seen.push_back(e.action);
        // Probes given the same log write their names into it in order of delivery, while `seen`
        // holds this probe's actions alone.
        if (log_ != nullptr) log_->push_back(name());
        return EventResult::ignored;
    }

private:
    // Not owned, so it must outlive the probe; null leaves only `seen` filled.
    std::vector<std::string>* log_;
};

inline PointerEvent pointer(PointerAction action, double x, double y, PointerKind kind = PointerKind::touch) {
    return PointerEvent{action, {x, y}, kind, 0};
}

// Presses at `from`, moves in steps to `to`, releases there.
inline void drag(WidgetTree& tree, Vec2 from, Vec2 to, int steps = 4) {
    tree.handle_event(pointer(PointerAction::down, from.x, from.y));
    for (int i = 1; i <= steps; ++i) {
        // With 4 steps t runs 0.25, 0.5, 0.75, 1, so the last move already lands on `to` before
        // the release; with 0 steps no move is sent.
        const double t = static_cast<double>(i) / steps;
        tree.handle_event(pointer(PointerAction::move, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
    }
    tree.handle_event(pointer(PointerAction::up, to.x, to.y));
}

inline void tap(WidgetTree& tree, Vec2 at) {
    tree.handle_event(pointer(PointerAction::down, at.x, at.y));
    tree.handle_event(pointer(PointerAction::up, at.x, at.y));
}

inline Size fixed(double w, double h) { return {w, h}; }

}  // namespace velloran::tk::testing
