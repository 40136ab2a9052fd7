/*
 * Gives screens their shared refresh cycle and their handling of action results. Changes only set
 * a flag and queue one deferred call, so several in a frame cost a single refresh().
 */
#include "ui/screen.h"

#include "services/services.h"
#include "ui/ui_kit.h"

namespace velloran::ui {

Screen::Screen(Services& services, ScreenSetup setup) : services_(services), setup_(setup) {
    set_pointer_filter(tk::PointerFilter::pass);
    if (setup_.follows == Follows::state) {
        // Marks rather than refreshes, so a burst of signals is merged.
        state_connection_ = services_.game.state_changed.connect([this] { mark_stale(); });
    }
}

Screen::~Screen() = default;

void Screen::set_screen_name(std::string_view name) {
    screen_name_ = std::string(name);
    set_name("screen:" + screen_name_);
}

void Screen::mark_stale() {
    stale_ = true;
    // Without a tree nothing is queued, but the flag stays set for a later refresh_if_stale().
    if (refresh_queued_ || tree() == nullptr) {
        return;
    }
    refresh_queued_ = true;
    // Deferred calls are dropped once the widget is gone, so `this` is safe here.
    call_deferred([this] {
        // Both flags are cleared before refresh() runs, so a change made during it can queue
        // another round.
        refresh_queued_ = false;
        refresh_if_stale();
    });
}

void Screen::refresh_if_stale() {
    if (!stale_) {
        return;
    }
    stale_ = false;
    refresh();
}

void Screen::sound_refusal(const ActionResult& result) {
    if (!result.ok && setup_.refusal_sound == RefusalSound::error) {
        services_.audio.play("error");
    }
}

void Screen::show_result(const ActionResult& result, ResultDisplay display, const std::string& popup_title) {
    if (!result.message.empty()) {
        if (display == ResultDisplay::toast) {
            services_.game.toast(result.message);
        } else {
            UIKit::popup(services_.audio, *this, popup_title, result.message, "OK");
        }
    }
    // Runs even when the message is empty, so a refusal without words can still be heard.
    sound_refusal(result);
}

}  // namespace velloran::ui
