#pragma once
// The whole game in its shell on fakes, drawn frame by frame into the 1080 x 1920 image:
// the scene every screen's frame benchmark starts from.

#include <memory>
#include <string>

#include "app/app_shell.h"
#include "frame_target.h"
#include "services/services.h"
#include "test_game.h"
#include "toolkit/widget_tree.h"
#include "ui_fixture.h"

namespace velloran::bench {

inline constexpr double kFrameSeconds = 1.0 / 60.0;

// An onboarded game with Luma at home and no welcome-back waiting. A benchmark sets up the
// save document it needs, then builds the shell.
struct ShellFrames {
    ShellFrames() : driver(tree) {
        game.services().game.choose_starter("luma");
        game.doc()["offline_report"] = Json::object();
    }
    void build_shell() {
        tree.set_root(std::make_unique<AppShell>(game.services(), display));
        tree.set_viewport_size(display.visible_units());
    }
    // Navigates and draws twice, so the screen is laid out with its first refresh in.
    void show(const std::string& screen) {
        game.services().game.go(screen);
        frame();
        frame();
    }
    // The services' and the widgets' work of one frame, without drawing.
    void step(double seconds = kFrameSeconds) {
        game.clock.advance(seconds);
        game.frame(seconds);
        tree.process_frame(seconds);
    }
    // A whole frame, drawn in full into the image.
    void frame(double seconds = kFrameSeconds) {
        step(seconds);
        tree.draw(*target.canvas);
        cairo_surface_flush(target.surface);
    }

    testing::TestGame game;
    BenchDisplay display;
    tk::WidgetTree tree;
    testing::UiDriver driver;
    FrameTarget target;
};

}  // namespace velloran::bench
