/*
 * Runs the game's services and its widget tree together, so a test can act as the player and read
 * back what is shown. The shell is built on first need: calls that go through `shell()` create it,
 * which lets a test prepare the services beforehand. Input goes through the driver into the tree,
 * and a step then lets services and widgets react. The tree owns the shell while the shell refers
 * to the services, so whoever replaces the services must take the shell down first.
 */
#include "screen_harness.h"

#include <stdexcept>

#include "app/layout_scale.h"
#include "toolkit/render.h"
#include "ui/ui_kit.h"

namespace velloran::testing {

ScreenHarness::ScreenHarness() : ScreenHarness(Options{}) {}

ScreenHarness::ScreenHarness(Options options) : ScreenHarness(std::move(options), std::make_unique<TestResources>()) {}

// Members initialise in the order the header declares them: `resources` must exist before `game`
// asks for its path, and `options_` comes last, so moving from `options` cannot empty the args
// that `game` reads.
ScreenHarness::ScreenHarness(Options options, std::unique_ptr<TestResources> owned)
    : resources(std::move(owned)),
      game(TestGame::Options{options.args, resources->path(), true}),
      driver(tree),
      options_(std::move(options)) {
    display.pixels = options_.viewport;
    display.units = options_.viewport;
    display.safe = {0, 0, options_.viewport.w, options_.viewport.h};
    // Connected before the starter is chosen, so a toast raised by that choice is recorded too.
    listen();
    if (!options_.starter.empty() && !services().game.choose_starter(options_.starter).ok) {
        throw std::runtime_error("the starter " + options_.starter + " could not be chosen");
    }
}

ScreenHarness::~ScreenHarness() {
    // The shell listens to the services: it goes first.
    tree.set_root(std::make_unique<tk::Widget>());
}

void ScreenHarness::listen() {
    // The services have already started by now, so toasts raised during startup are picked up from
    // the queue; later ones arrive through the signal.
    for (const std::string& message : services().game.toast_queue()) {
        toasts_.push_back(message);
    }
    toast_connection_ = services().game.toast_requested.connect(
        [this](const std::string& message) { toasts_.push_back(message); });
}

void ScreenHarness::build_shell() {
    // `shell_` is a plain pointer into the tree, valid until the root is replaced.
    shell_ = &static_cast<AppShell&>(tree.set_root(std::make_unique<AppShell>(services(), display)));
    tree.set_viewport_size(display.units);
}

AppShell& ScreenHarness::shell() {
    if (shell_ == nullptr) {
        build_shell();
    }
    return *shell_;
}

ui::Screen& ScreenHarness::show(std::string_view name) {
    // Before the shell exists, navigating only names its first screen.
    services().game.go(std::string(name));
    shell();
    step();
    return screen();
}

void ScreenHarness::step(double seconds, int frames) {
    shell();
    for (int i = 0; i < frames; ++i) {
        // Services and their deferred calls run before the widgets, so the tree processes the
        // state of the same frame.
        game.frame(seconds);
        tree.process_frame(seconds);
    }
}

bool ScreenHarness::press(const std::string& text) {
    const bool pressed = driver.press(text);
    if (pressed) {
        step();
    }
    return pressed;
}

bool ScreenHarness::back() {
    const bool handled = shell().handle_back();
    // The frame runs even when nothing handled the action.
    step();
    return handled;
}

void ScreenHarness::restart() {
    // The order matters: save while the old services exist, remove the shell that uses them, drop
    // the toast connection, then let start() destroy and rebuild them. `toasts_` is kept, so
    // messages from before the restart stay in the list.
    services().save.save_now();
    tree.set_root(std::make_unique<tk::Widget>());
    shell_ = nullptr;
    toast_connection_ = {};
    game.start();
    listen();
    build_shell();
    step();
}

ui::Screen& ScreenHarness::screen() {
    tk::Widget& area = shell().screen_area();
    // Searches from the last child backwards, skipping hidden children and those that are not
    // screens: with an old screen at 0 and a new visible one at 1, index 1 is returned. The
    // decrement inside the condition keeps the unsigned index from wrapping on an empty area.
    for (std::size_t i = area.child_count(); i-- > 0;) {
        if (auto* current = dynamic_cast<ui::Screen*>(&area.child(i)); current != nullptr && current->is_visible()) {
            return *current;
        }
    }
    throw std::runtime_error("no screen is shown");
}

tk::Widget* ScreenHarness::find_text(const std::string& text, std::string_view kind) {
    shell();
    return driver.find_text(text, kind);
}

std::vector<std::string> ScreenHarness::visible_texts() {
    std::vector<std::string> texts;
    tk::for_each_visible(tree.root(), [&](tk::Widget& widget, const tk::Rect&) {
        const tk::WidgetInfo info = widget.describe();
        if ((info.kind == "Label" || info.kind == "Button") && !info.text.empty()) {
            texts.push_back(info.text);
        }
    });
    return texts;
}

std::vector<std::string> ScreenHarness::popup_titles() {
    std::vector<std::string> titles;
    tk::for_each_visible(shell().screen_area(), [&](tk::Widget& widget, const tk::Rect&) {
        if (const auto* popup = dynamic_cast<const ui::PopupLayer*>(&widget)) {
            titles.push_back(popup->title());
        }
    });
    return titles;
}

std::vector<std::string> ScreenHarness::sounds() const {
    std::vector<std::string> names;
    for (const auto& play : game.audio.plays) {
        // Ids still resolve after clear_sounds or a restart, since neither removes entries from
        // `loaded`.
        names.push_back(game.audio.sound_name(play.sound));
    }
    return names;
}

bool ScreenHarness::render_png(const std::filesystem::path& path, tk::Size pixels) {
    const tk::Size old_pixels = display.pixels;
    const tk::Size old_units = display.units;
    // The display is changed for the duration of the render and put back below, so later steps see
    // the window at its former size.
    display.pixels = pixels;
    display.units = visible_units(pixels);
    display.safe = {0, 0, pixels.w, pixels.h};
    tree.set_viewport_size(display.units);
    shell().apply_safe_area();
    // Layout has to settle at the new size before drawing, as no frame is stepped here.
    tree.layout_if_needed();
    const bool written = tk::render_to_png(tree, static_cast<int>(pixels.w), static_cast<int>(pixels.h),
                                           content_scale(pixels), path.string());
    display.pixels = old_pixels;
    display.units = old_units;
    display.safe = {0, 0, old_pixels.w, old_pixels.h};
    tree.set_viewport_size(display.units);
    shell().apply_safe_area();
    return written;
}

}  // namespace velloran::testing
