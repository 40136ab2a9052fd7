/*
 * Turns the command line into either a full set of options or one error message. A single pass
 * walks the arguments, each option that needs a value takes the next argument, and small parsers
 * check numbers and sizes before anything is stored. The first error ends the pass and leaves the
 * options unset, which is how the caller recognises failure. Help and version are only flagged, so
 * the pass goes on after them.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace velloran {

namespace {

std::optional<long> parse_count(const std::string& text) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: `60fps` yields 60 but stops at the `f` and is refused.
    // Empty text and numbers too large for a long arrive here as an error code.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parse_seconds(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The end pointer refuses trailing text, so `1/60` stops at the slash and has to be written as
    // a decimal such as 0.0167. The finite check is needed for NaN, which would pass both range
    // comparisons.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || value <= 0.0 || value > 10.0) {
        return std::nullopt;
    }
    return value;
}

bool parse_size(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    const auto w = parse_count(text.substr(0, x));
    // Everything after the first `x` must be one number, so `10x20x30` fails on `20x30`.
    const auto h = parse_count(text.substr(x + 1));
    // The range check comes before the narrowing to int, and the outputs are written only once
    // both sides pass, so a refused size leaves the defaults in place.
    if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192) {
        return false;
    }
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}

}  // namespace

std::string usage_text() {
    return "Usage: velloran [options]\n"
           "  --data-dir DIR   keep the save in DIR instead of the per-user directory\n"
           "  --test           test mode: a throwaway save, no simulation, no sound\n"
           "  --headless       run without a window or audio device, then save and quit\n"
           "  --frames N       frames of a headless run (default 60)\n"
           "  --dt S           seconds per headless frame (default 1/60)\n"
           "  --render SCREEN  draw SCREEN (home, shop, ...) after --frames frames, without a window\n"
           "  --out FILE.png   where --render writes the picture\n"
           "  --size WxH       picture size in pixels for --render (default 1080x1920)\n"
           "  --help           show this text\n";
}

std::string version_text() { return std::string("velloran ") + VELLORAN_VERSION + "\n"; }

ParsedOptions parse_options(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    Options options;
    options.user_args = args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the argument after the current one and moves `i` onto it, so the loop doesn't read
        // the value again as an option. At the end of the list it returns nothing and `i` stays
        // put.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                return std::nullopt;
            }
            return args[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--test") {
            options.test = true;
        } else if (arg == "--help" || arg == "-h") {
            parsed.show_help = true;
        } else if (arg == "--version") {
            parsed.show_version = true;
        } else if (arg == "--data-dir") {
            const auto dir = value();
            if (!dir || dir->empty()) {
                parsed.error = "--data-dir needs a directory";
                return parsed;
            }
            options.data_dir = *dir;
        } else if (arg == "--frames") {
            const auto text = value();
            // A missing value and a malformed one both end up empty here and share one message.
            const auto count = text ? parse_count(*text) : std::nullopt;
            if (!count) {
                parsed.error = "--frames needs a whole number of frames, 0 or more";
                return parsed;
            }
            options.frames = *count;
        } else if (arg == "--dt") {
            const auto text = value();
            const auto seconds = text ? parse_seconds(*text) : std::nullopt;
            if (!seconds) {
                parsed.error = "--dt needs a frame time in seconds, above 0 and at most 10";
                return parsed;
            }
            options.frame_seconds = *seconds;
        } else if (arg == "--render") {
            const auto screen = value();
            if (!screen || screen->empty()) {
                parsed.error = "--render needs a screen name";
                return parsed;
            }
            options.render_screen = *screen;
        } else if (arg == "--out") {
            const auto file = value();
            if (!file || file->empty()) {
                parsed.error = "--out needs a file name";
                return parsed;
            }
            options.out = *file;
        } else if (arg == "--size") {
            const auto text = value();
            if (!text || !parse_size(*text, options.width, options.height)) {
                parsed.error = "--size needs WIDTHxHEIGHT in pixels, each 16 to 8192";
                return parsed;
            }
        } else if (arg.starts_with("--")) {
            // Only a double dash makes an unknown argument an error; a single-dash one other than
            // `-h` is ignored.
            parsed.error = "unknown option " + arg;
            return parsed;
        }
        // Anything else (such as arguments a desktop adds) is left alone.
    }
    // Checked after the loop because `--out` may come before or after `--render`.
    if (!options.render_screen.empty() && options.out.empty()) {
        parsed.error = "--render needs --out FILE.png";
        return parsed;
    }
    // Set only here, so every early return above leaves it empty.
    parsed.options = std::move(options);
    return parsed;
}

}  // namespace velloran
