#include "ui/screen.h"

#include "services/services.h"
#include "ui/ui_kit.h"

namespace velloran::ui {

Screen::Screen(Services& services, std::string_view name, Refresh listens) : services_(services) {
    set_name("screen:" + std::string(name));
    set_pointer_filter(tk::PointerFilter::pass);
    if (listens == Refresh::on_state_changed) {
        state_connection_ = services_.game.state_changed.connect([this] { dirty_ = true; });
    }
}

void Screen::process(double) {
    if (dirty_) {
        dirty_ = false;
        refresh();
    }
}

void Screen::show_result(const ActionResult& result, ResultDisplay display) {
    if (!result.ok) {
        services_.audio.play("error");
    }
    if (display == ResultDisplay::popup) {
        UIKit::popup(services_.audio, *this, result.ok ? "Done" : "Not yet", result.message);
    } else {
        services_.game.toast(result.message);
    }
}

void Screen::free_children_of(tk::Widget& widget) {
    for (std::size_t i = 0; i < widget.child_count(); ++i) {
        widget.child(i).set_visible(false);
        widget.child(i).queue_free();
    }
    if (widget.tree() == nullptr) {
        widget.clear_children();
    }
}

}  // namespace velloran::ui
