/*
 * Runs the shell for a set number of frames with no window and saves the last picture as a PNG.
 * The services are put on the requested screen before the shell is built over them. Each frame
 * then advances the services, runs the calls they deferred, and only then steps the widget tree.
 * The result is an exit code: 2 for an unknown screen, 1 for a PNG that could not be written,
 * otherwise 0.
 */
#include "app/render_run.h"

#include <cstdio>
#include <string>
#include <memory>

#include "app/app_shell.h"
#include "app/layout_scale.h"
#include "app/ui_map.h"
#include "app/headless_platform.h"
#include "services/services.h"
#include "toolkit/render.h"
#include "toolkit/widget_tree.h"
#include "ui/screens.h"

namespace velloran {

namespace {

// A window of a fixed size whose safe area is the whole window.
class FixedDisplay final : public AppDisplay {
public:
    explicit FixedDisplay(tk::Size pixels) : pixels_(pixels) {}
    tk::Size window_pixels() const override { return pixels_; }
    tk::Size visible_units() const override { return velloran::visible_units(pixels_); }
    tk::Rect safe_rect_pixels() const override { return {0, 0, pixels_.w, pixels_.h}; }
    void quit() override {}

private:
    tk::Size pixels_;
};

}  // namespace

int run_render(const Options& options, const AppPaths& paths) {
    if (!ui::is_known_screen(options.render_screen)) {
        std::string names;
        for (const ui::ScreenEntry& entry : ui::screen_table()) {
            names += (names.empty() ? "" : ", ") + std::string(entry.name);
        }
        std::fprintf(stderr, "velloran: no screen named \"%s\"; --render takes one of: %s\n",
                     options.render_screen.c_str(), names.c_str());
        return 2;
    }
    HeadlessPlatform platform(paths, options.user_args);
    DeferredCalls& deferred = platform.deferred;
    Services services(platform.context);
    services.game.go(options.render_screen);
    deferred.run();

    const tk::Size pixels{static_cast<double>(options.width), static_cast<double>(options.height)};
    FixedDisplay display(pixels);
    tk::WidgetTree tree;
    // The cast holds because the root handed over here was just made as an AppShell.
    auto& shell = static_cast<AppShell&>(tree.set_root(std::make_unique<AppShell>(services, display)));
    // The tree is laid out in layout units; the pixel size comes back in when the picture is
    // drawn, through content_scale.
    tree.set_viewport_size(visible_units(pixels));
    // By default 60 steps of 1/60 s make one simulated second; with zero frames the tree is drawn
    // without a single step.
    for (long frame = 0; frame < options.frames; ++frame) {
        services.process_frame(options.frame_seconds);
        deferred.run();
        tree.process_frame(options.frame_seconds);
    }
    if (!tk::render_to_png(tree, options.width, options.height, content_scale(pixels), options.out)) {
        std::fprintf(stderr, "velloran: could not write %s\n", options.out.c_str());
        return 1;
    }
    if (!options.ui_map.empty()) {
        write_ui_map(options.ui_map, ui_map_json(tree.root(), shell.screen(), content_scale(pixels)));
    }
    return 0;
}

}  // namespace velloran
