#pragma once
// The whole game with its shell on fakes, for the shop, activities and profile pages: show a
// screen by name, press by text, step frames, read toasts, sounds and the document.

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/app_shell.h"
#include "services/services.h"
#include "ui_fixture.h"

namespace velloran::testing {

class PageDisplay final : public AppDisplay {
public:
    tk::Size window_pixels() const override { return {720, 1280}; }
    tk::Size visible_units() const override { return {720, 1280}; }
    tk::Rect safe_rect_pixels() const override { return {0, 0, 720, 1280}; }
    void quit() override {}
};

// Shipped data with files replaced: name to JSON text.
using ReplacedFiles = std::initializer_list<std::pair<const char*, std::string>>;

class PageResources {
public:
    explicit PageResources(ReplacedFiles replaced) {
        std::filesystem::copy(base_.path(), dir_.path(), std::filesystem::copy_options::recursive);
        for (const auto& [name, text] : replaced) {
            std::ofstream(dir_.path() / "data" / name) << text;
        }
    }
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    UiResources base_;
    TempDir dir_;
};

struct PageGame {
    // Onboarded with Luma unless `onboard` is false. The screen is tall so that every row of
    // a long list is on screen and can be pressed.
    explicit PageGame(bool onboard = true, ReplacedFiles replaced = {})
        : resources(replaced), game(TestGame::Options{{}, resources.path(), true}), driver(tree) {
        if (onboard) {
            game.services().game.choose_starter("luma");
        }
        doc()["offline_report"] = Json::object();
        toasts_listener = game.services().game.toast_requested.connect(
            [this](const std::string& message) { toasts.push_back(message); });
        tree.set_root(std::make_unique<AppShell>(game.services(), display));
        tree.set_viewport_size({720, 4000});
        step(2);
    }
    Services& services() { return game.services(); }
    Json& doc() { return game.doc(); }
    AppShell& shell() { return static_cast<AppShell&>(tree.root()); }

    void show(const std::string& name) {
        services().game.go(name);
        step(2);
        game.audio.plays.clear();
        toasts.clear();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            game.clock.advance(1.0 / 60.0);
            game.frame(1.0 / 60.0);
            driver.frame(1.0 / 60.0);
        }
    }
    // Presses the first visible button with that text inside `within` (a widget name), then
    // lets two frames run.
    bool press(const std::string& text, const std::string& within = {}) {
        tk::Widget* widget = button(text, within);
        if (widget == nullptr) {
            return false;
        }
        driver.tap(driver.center_of(*widget));
        step(2);
        return true;
    }
    tk::Widget* button(const std::string& text, const std::string& within = {}) {
        tk::Widget* scope = within.empty() ? &tree.root() : tree.root().find(within);
        tk::Widget* found = nullptr;
        if (scope != nullptr) {
            tk::for_each_visible(*scope, [&](tk::Widget& widget, const tk::Rect&) {
                if (found == nullptr && widget.describe().kind == "Button" && widget.describe().text == text) {
                    found = &widget;
                }
            });
        }
        return found;
    }
    // Every visible label text inside the widget of that name (the screen when empty).
    std::vector<std::string> texts(const std::string& within = {}) {
        tk::Widget* scope = tree.root().find(within.empty() ? "screen:" + services().game.screen() : within);
        std::vector<std::string> found;
        if (scope != nullptr) {
            tk::for_each_visible(*scope, [&](tk::Widget& widget, const tk::Rect&) {
                if (widget.describe().kind == "Label") {
                    found.push_back(widget.describe().text);
                }
            });
        }
        return found;
    }
    bool shows(const std::string& text, const std::string& within = {}) {
        const auto all = texts(within);
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    std::vector<std::string> sounds() const {
        std::vector<std::string> names;
        for (const auto& played : game.audio.plays) {
            names.push_back(std::filesystem::path(game.audio.sound_name(played.sound)).stem().string());
        }
        return names;
    }
    int count_sound(const std::string& name) const {
        const auto all = sounds();
        return static_cast<int>(std::count(all.begin(), all.end(), name));
    }
    Json saved_file() const {
        std::ifstream in(game.save_path());
        return Json::parse(in, nullptr, false);
    }

    PageResources resources;
    TestGame game;
    PageDisplay display;
    tk::WidgetTree tree;
    UiDriver driver;
    std::vector<std::string> toasts;
    Connection toasts_listener;
};

}  // namespace velloran::testing
