#pragma once
// The whole game with its shell on fakes, for screen tests: show a screen by name, step
// frames (services and widget tree together), press widgets by their text, use the back
// action, and read what the player would see or hear: popups, toasts, sounds, the save.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_display.h"
#include "app/app_shell.h"
#include "test_game.h"
#include "test_resources.h"
#include "toolkit/widget_tree.h"
#include "ui/screen.h"
#include "ui_fixture.h"

namespace velloran::testing {

// A window of a settable size whose safe area is the whole window.
class FakeDisplay final : public AppDisplay {
public:
    tk::Size pixels{720, 1280};
    tk::Size units{720, 1280};
    tk::Rect safe{0, 0, 720, 1280};
    int quits = 0;
    tk::Size window_pixels() const override { return pixels; }
    tk::Size visible_units() const override { return units; }
    tk::Rect safe_rect_pixels() const override { return safe; }
    void quit() override { ++quits; }
};

class ScreenHarness {
public:
    struct Options {
        std::vector<std::string> args;
        // The starter chosen before the first screen; empty leaves the game new.
        std::string starter = "pipbit";
        // The window, in layout units (and pixels, one to one).
        tk::Size viewport{720, 1280};
    };

    ScreenHarness();
    explicit ScreenHarness(Options options);
    // With resources of the caller's (data files replaced or left out).
    ScreenHarness(Options options, std::unique_ptr<TestResources> resources);
    ~ScreenHarness();

    // Navigates to the screen (building the shell on first use) and steps one frame.
    ui::Screen& show(std::string_view name);
    // Runs `frames` frames of `seconds` each: the services' work, then the widget tree's.
    void step(double seconds = 1.0 / 60.0, int frames = 1);
    // Presses the visible button with that text (else any widget showing it), then steps
    // one frame; false when nothing shows the text.
    bool press(const std::string& text);
    // The platform's back action; true when something handled it. Steps one frame.
    bool back();
    // Saves and builds the services and the shell again on the same user folder.
    void restart();

    AppShell& shell();
    // The screen now in the screen area (the newest one).
    ui::Screen& screen();
    template <class T>
    T& screen_as() {
        return dynamic_cast<T&>(screen());
    }
    // The first visible widget showing the text, or null.
    tk::Widget* find_text(const std::string& text, std::string_view kind = {});
    bool shows_text(const std::string& text) { return find_text(text) != nullptr; }
    // The texts of every visible label and button, in drawing order.
    std::vector<std::string> visible_texts();
    // Titles of the open popups, bottom to top.
    std::vector<std::string> popup_titles();
    // Every toast asked for since the harness started, oldest first.
    const std::vector<std::string>& toasts() const { return toasts_; }
    // Names of the sounds played since the last clear, in order ("ui", "error", ...).
    std::vector<std::string> sounds() const;
    void clear_sounds() { game.audio.plays.clear(); }
    // Renders the window to a PNG at the given pixel size.
    bool render_png(const std::filesystem::path& path, tk::Size pixels = {540, 960});

    Services& services() { return game.services(); }
    Json& doc() { return game.doc(); }

    std::unique_ptr<TestResources> resources;
    TestGame game;
    FakeDisplay display;
    tk::WidgetTree tree;
    UiDriver driver;

private:
    void build_shell();
    void listen();

    Options options_;
    AppShell* shell_ = nullptr;
    std::vector<std::string> toasts_;
    Connection toast_connection_;
};

}  // namespace velloran::testing
