#pragma once
// The screen table: every screen name the shell can show, and how to build one.

#include <memory>
#include <string>
#include <string_view>

#include "toolkit/widget.h"

namespace velloran {
class Services;
}

namespace velloran::ui {

// Screens that hide the top bar and the navigation bar.
bool is_immersive(std::string_view screen_name);
// True for the ten names of the table.
bool is_known_screen(std::string_view screen_name);
// A fresh screen for the name; an unknown name builds the home screen.
std::unique_ptr<tk::Widget> build_screen(std::string_view screen_name, Services& services);

}  // namespace velloran::ui
