#pragma once
// A game on fakes whose creature catalog is a small file written by the test, and helpers
// to run a figure's frames and look at what it drew.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "figures/creature_visual.h"
#include "test_game.h"
#include "test_resources.h"
#include "gfx/recording_canvas.h"
#include "toolkit/widget_tree.h"

namespace velloran::testing {

// Four catalog entries: "pipbit" with its own colours, "nibble" with a broken body colour,
// "plain" without colours, and every other species id with default colours.
extern const char* const kFigureCatalog;

class FigureGame {
public:
    explicit FigureGame(const std::string& catalog = kFigureCatalog);

    Services& services() { return game_->services(); }
    Json& doc() { return game_->doc(); }
    TestGame& game() { return *game_; }
    // Owns the creature (active) and sets fields over its blank record; a null field is removed.
    Json& own(const std::string& id, const Json& fields = Json::object());

private:
    TestResources resources_{TestResources::Data::none};
    std::unique_ptr<TestGame> game_;
};

// What a canvas recorded, in a form that can be handed around (the canvas itself cannot move).
class Drawing {
public:
    Drawing() : canvas_(std::make_unique<tk::RecordingCanvas>()) {}
    tk::RecordingCanvas& canvas() { return *canvas_; }
    operator const tk::RecordingCanvas&() const { return *canvas_; }
    const std::vector<tk::DrawRecord>& records() const { return canvas_->records(); }
    std::vector<const tk::DrawRecord*> find(tk::DrawOp op) const { return canvas_->find(op); }

private:
    std::unique_ptr<tk::RecordingCanvas> canvas_;
};

// A tree whose root holds figures (or any widget) for frame-by-frame tests.
class Stage {
public:
    Stage() { tree.set_viewport_size({720, 1280}); }
    template <class T, class... Args>
    T& add(Args&&... args) {
        return tree.root().add<T>(std::forward<Args>(args)...);
    }
    // One frame of `dt` seconds (process, layout).
    void frame(double dt) { tree.process_frame(dt); }
    Drawing draw() {
        Drawing drawing;
        tree.draw(drawing.canvas());
        return drawing;
    }
    tk::WidgetTree tree;
};

// What a figure draws in its own frame (origin at its centre, unscaled), without the
// contrast aids (rims and ear roots) laid behind it.
Drawing figure_records(CreatureVisual& figure);
// The same with the contrast aids as the figure has them.
Drawing figure_records_with_aids(CreatureVisual& figure);

// Colours compared channel by channel to 1e-9.
bool same_color(tk::Color a, tk::Color b);
::testing::AssertionResult colors_match(tk::Color actual, tk::Color expected);

// Records of one kind whose colour matches.
std::vector<const tk::DrawRecord*> find_colored(const tk::RecordingCanvas& canvas, tk::DrawOp op, tk::Color color);
// Circle records with this centre and radius (to 1e-9).
std::vector<const tk::DrawRecord*> circles_at(const tk::RecordingCanvas& canvas, tk::Vec2 center, double radius);
// Index of a record in the call order.
std::ptrdiff_t index_of(const tk::RecordingCanvas& canvas, const tk::DrawRecord* record);

}  // namespace velloran::testing
