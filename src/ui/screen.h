#pragma once
// The base of every screen: it names itself "screen:NAME", turns `state_changed` into one
// refresh on the next frame, and shows results the common way.

#include <memory>
#include <string>
#include <string_view>

#include "services/action_result.h"
#include "toolkit/widget.h"
#include "utilities/signal.h"

namespace velloran {
class Services;
}

namespace velloran::ui {

// Adds a child and hands it back as its own type.
template <class T>
T& adopt(tk::Widget& parent, std::unique_ptr<T> child) {
    T& ref = *child;
    parent.add_child(std::move(child));
    return ref;
}

enum class Refresh { on_state_changed, never };
enum class ResultDisplay { toast, popup };

class Screen : public tk::Widget {
public:
    Screen(Services& services, std::string_view name, Refresh listens);

    // Fills what depends on the game's state; run once after construction and once on the
    // frame after each change.
    virtual void refresh() {}
    // A toast or a popup with the message; a refusal also plays "error".
    void show_result(const ActionResult& result, ResultDisplay display);
    // Hides the children now and frees them at the end of the frame.
    static void free_children_of(tk::Widget& widget);

protected:
    void process(double dt) override;
    Services& services_;

private:
    bool dirty_ = false;
    Connection state_connection_;
};

}  // namespace velloran::ui
