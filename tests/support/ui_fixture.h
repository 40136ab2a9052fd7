#pragma once
// A whole game plus a widget tree, for driving screens and the shell without a display:
// press widgets by their text, drag, and step frames.

#include <memory>
#include <string>

#include "test_game.h"
#include "test_resources.h"
#include "toolkit/button.h"
#include "toolkit/render.h"
#include "toolkit/widget_tree.h"

namespace velloran::testing {

class UiDriver {
public:
    explicit UiDriver(tk::WidgetTree& tree) : tree_(tree) {}

    // The first visible widget (in drawing order) whose description text equals `text`.
    tk::Widget* find_text(const std::string& text, std::string_view kind = {}) {
        tk::Widget* found = nullptr;
        tk::for_each_visible(tree_.root(), [&](tk::Widget& widget, const tk::Rect&) {
            const auto info = widget.describe();
            if (found == nullptr && info.text == text && (kind.empty() || info.kind == kind)) {
                found = &widget;
            }
        });
        return found;
    }
    tk::Vec2 center_of(tk::Widget& widget) {
        const tk::Rect r = widget.global_rect();
        return {r.x + r.w / 2.0, r.y + r.h / 2.0};
    }
    void pointer(tk::PointerAction action, tk::Vec2 at) {
        tk::PointerEvent event;
        event.action = action;
        event.position = at;
        tree_.handle_event(event);
    }
    void tap(tk::Vec2 at) {
        pointer(tk::PointerAction::down, at);
        pointer(tk::PointerAction::up, at);
    }
    // Presses the button with that text (or, when there is no such button, any widget
    // showing it); false when there is none.
    bool press(const std::string& text) {
        tk::Widget* widget = find_text(text, "Button");
        if (widget == nullptr) {
            widget = find_text(text);
        }
        if (widget == nullptr) {
            return false;
        }
        tap(center_of(*widget));
        return true;
    }
    void drag(tk::Vec2 from, tk::Vec2 to, int steps = 6) {
        pointer(tk::PointerAction::down, from);
        for (int i = 1; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            pointer(tk::PointerAction::move, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        pointer(tk::PointerAction::up, to);
    }
    void frame(double dt = 1.0 / 60.0) { tree_.process_frame(dt); }

private:
    tk::WidgetTree& tree_;
};

}  // namespace velloran::testing
