#pragma once
// Whether the desktop asks apps to keep animation down. Only what can be read cheaply at
// start: the GTK settings file, which GTK desktops write when animations are switched off.

#include <filesystem>
#include <string_view>

namespace velloran {

// True when a GTK settings file's text turns animations off ("gtk-enable-animations"
// set to false, 0, no or off in its [Settings] group).
bool gtk_settings_disable_animations(std::string_view ini_text);

// Looks in the GTK 3 and GTK 4 settings files under the user's configuration folder
// ($XDG_CONFIG_HOME, else $HOME/.config); false when neither says so.
bool desktop_prefers_reduced_motion();

}  // namespace velloran
