#pragma once
// The screen harness with a tall window, so every row of a long list is on screen and can
// be pressed, and with looks and presses scoped to one named widget (a shop row, a card).

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "screen_harness.h"
#include "services/services.h"

namespace velloran::testing {

struct PageGame {
    // Luma at home unless `starter` is empty; the shipped data unless `files` says otherwise.
    explicit PageGame(std::unique_ptr<TestResources> files = std::make_unique<TestResources>(),
                      std::string starter = "luma")
        : harness(ScreenHarness::Options{{}, std::move(starter), {720, 4000}}, std::move(files)),
          game(harness.game),
          tree(harness.tree) {
        doc()["offline_report"] = Json::object();
    }
    // The shipped data with one file replaced.
    static std::unique_ptr<TestResources> with_file(const std::string& name, std::string_view text) {
        auto files = std::make_unique<TestResources>();
        files->write(name, text);
        return files;
    }

    Services& services() { return harness.services(); }
    Json& doc() { return harness.doc(); }
    AppShell& shell() { return harness.shell(); }

    // Shows the screen and forgets the sounds and toasts of getting there.
    void show(const std::string& name) {
        harness.show(name);
        harness.step();
        harness.clear_sounds();
        toasts_seen_ = harness.toasts().size();
    }
    void step(int frames = 1) { harness.step(1.0 / 60.0, frames); }
    // Presses the first visible button with that text inside `within` (the whole window
    // when empty), then lets two frames run.
    bool press(const std::string& text, const std::string& within = {}) {
        tk::Widget* widget = button(text, within);
        if (widget == nullptr) {
            return false;
        }
        harness.driver.tap(harness.driver.center_of(*widget));
        step(2);
        return true;
    }
    tk::Widget* button(const std::string& text, const std::string& within = {}) {
        tk::Widget* found = nullptr;
        visit(within, [&](tk::Widget& widget) {
            if (found == nullptr && widget.describe().kind == "Button" && widget.describe().text == text) {
                found = &widget;
            }
        });
        return found;
    }
    // Every visible label text inside the widget of that name (the screen when empty).
    std::vector<std::string> texts(const std::string& within = {}) {
        std::vector<std::string> found;
        visit(within, [&](tk::Widget& widget) {
            if (widget.describe().kind == "Label") {
                found.push_back(widget.describe().text);
            }
        });
        return found;
    }
    bool shows(const std::string& text, const std::string& within = {}) {
        const auto all = texts(within);
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    // Toasts since the screen was shown.
    std::vector<std::string> toasts() const {
        return {harness.toasts().begin() + static_cast<std::ptrdiff_t>(toasts_seen_), harness.toasts().end()};
    }
    std::vector<std::string> sounds() const { return harness.sounds(); }
    int count_sound(const std::string& name) const {
        const auto all = sounds();
        return static_cast<int>(std::count(all.begin(), all.end(), name));
    }
    Json saved_file() const {
        std::ifstream in(game.save_path());
        return Json::parse(in, nullptr, false);
    }

    ScreenHarness harness;
    TestGame& game;
    tk::WidgetTree& tree;

private:
    template <class Visit>
    void visit(const std::string& within, Visit&& visit_one) {
        tk::Widget* scope = within.empty() ? &harness.screen() : tree.root().find(within);
        if (scope == nullptr || !scope->is_visible_in_tree()) {
            return;
        }
        tk::for_each_visible(*scope, [&](tk::Widget& widget, const tk::Rect&) { visit_one(widget); });
    }

    std::size_t toasts_seen_ = 0;
};

}  // namespace velloran::testing
