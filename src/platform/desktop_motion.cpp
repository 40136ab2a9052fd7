/*
 * Scans GTK settings text for a request to switch animations off. desktop_prefers_reduced_motion
 * picks one configuration folder from the environment, reads each GTK version's file there and
 * passes the text to gtk_settings_disable_animations, which walks it line by line and keeps no
 * state between calls. A file that is missing or unreadable counts as no request.
 */
#include "platform/desktop_motion.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/files.h"

namespace velloran {

namespace {

std::string_view trimmed(std::string_view text) {
    // The cast is needed because std::isspace is undefined for negative values other than EOF,
    // which a non-ASCII byte in a plain char can be.
    const auto space = [](char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return out;
}

}  // namespace

bool gtk_settings_disable_animations(std::string_view ini_text) {
    bool in_settings = false;
    bool disabled = false;
    while (!ini_text.empty()) {
        const std::size_t end = ini_text.find('\n');
        // On a last line without a newline `end` is npos, so substr takes all that is left.
        // Trimming also drops the '\r' of CRLF files.
        const std::string_view line = trimmed(ini_text.substr(0, end));
        ini_text = end == std::string_view::npos ? std::string_view{} : ini_text.substr(end + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[') {
            in_settings = line == "[Settings]";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!in_settings || equals == std::string_view::npos) continue;
        if (trimmed(line.substr(0, equals)) != "gtk-enable-animations") continue;
        // Only the value ignores case: " False " becomes "false" and matches, while the group and
        // key names must match exactly.
        const std::string value = lowered(trimmed(line.substr(equals + 1)));
        // The last setting in the file wins, as GTK reads it.
        disabled = value == "false" || value == "0" || value == "no" || value == "off";
    }
    return disabled;
}

bool desktop_prefers_reduced_motion() {
    std::filesystem::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg != '\0') {
        config = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        config = std::filesystem::path(home) / ".config";
    } else {
        return false;
    }
    // One file is enough: animations left on in gtk-4.0 do not keep gtk-3.0 from being read.
    for (const char* folder : {"gtk-4.0", "gtk-3.0"}) {
        if (const auto text = read_text_file(config / folder / "settings.ini")) {
            if (gtk_settings_disable_animations(*text)) return true;
        }
    }
    return false;
}

}  // namespace velloran
