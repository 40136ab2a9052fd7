#pragma once
// The screen table: every screen the shell can show, what the shell needs to know about
// it, and how to build one. Adding a screen is one row here and one class.

#include <memory>
#include <span>
#include <string_view>

#include "ui/screen.h"

namespace velloran {
class Services;
}

namespace velloran::ui {

using ScreenFactory = std::unique_ptr<Screen> (*)(Services&);

struct ScreenEntry {
    std::string_view name;
    std::string_view title;
    // Hides the top bar and the navigation bar.
    bool immersive = false;
    // The navigation bar's caption; empty for screens not in the bar.
    std::string_view nav_caption;
    // The caption gains " *" while today's gift waits.
    bool marks_daily_gift = false;
    // Where the back action leads; empty when the screen leaves it to the platform.
    std::string_view back_target;
    // Null while the screen is not built yet: a placeholder with its title stands in.
    ScreenFactory factory = nullptr;
};

// Every row, in the navigation bar's order for those that are in it.
std::span<const ScreenEntry> screen_table();
// The row of that name, or null.
const ScreenEntry* find_screen(std::string_view name);
// What an unknown name shows.
const ScreenEntry& fallback_screen();
// The row that is shown for a name: its own, or the fallback's.
const ScreenEntry& shown_screen(std::string_view name);
bool is_immersive(std::string_view screen_name);
bool is_known_screen(std::string_view screen_name);
// Where the back action leads from a screen name; empty when it is not handled. An
// unknown name leads to the fallback screen.
std::string_view back_target(std::string_view screen_name);
// A fresh screen for the name, refreshed once; an unknown name builds the fallback.
std::unique_ptr<Screen> build_screen(std::string_view screen_name, Services& services);

}  // namespace velloran::ui
