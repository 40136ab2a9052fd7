/*
 * Builds a game on a creature catalog the test supplies, and turns what a figure draws into
 * records that tests can search by colour, shape and call order. The searches hand back pointers
 * into the canvas's own record list, so the Drawing must outlive them; index_of turns such a
 * pointer back into a position. Colours and circle geometry match to 1e-9, since computed values
 * may carry rounding.
 */
#include "figure_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velloran::testing {

const char* const kFigureCatalog = R"({"creatures": [
  {"id": "pipbit", "name": "Pipbit",
   "colors": {"body": "#102030", "belly": "#405060", "accent": "#708090", "detail": "#a0b0c0"}},
  {"id": "nibble", "name": "Nibble",
   "colors": {"body": "green", "belly": "#FFEEDD", "accent": 7, "detail": "#123456"}},
  {"id": "plain", "name": "Plain"}
]})";

// The catalog is written first because the game is given the directory when it is constructed. The
// header declares resources_ before game_, so the directory object also outlives the game.
FigureGame::FigureGame(const std::string& catalog) {
    resources_.write("creatures.json", catalog);
    TestGame::Options options;
    options.resource_dir = resources_.path();
    game_ = std::make_unique<TestGame>(options);
}

Json& FigureGame::own(const std::string& id, const Json& fields) {
    Json& instance = services().creatures.create_owned(id, true);
    for (const auto& [key, value] : fields.items()) {
        // A null erases the key instead of storing a JSON null, so a test can cover a record that
        // lacks the field.
        if (value.is_null()) {
            instance.erase(key);
        } else {
            instance[key] = value;
        }
    }
    return instance;
}

Drawing figure_records(CreatureVisual& figure) {
    // The figure's own setting is put back after drawing, so one figure can be recorded both ways
    // in turn.
    const bool aids = figure.contrast_aids();
    figure.set_contrast_aids(false);
    Drawing drawing;
    figure.draw_figure(drawing.canvas());
    figure.set_contrast_aids(aids);
    return drawing;
}

Drawing figure_records_with_aids(CreatureVisual& figure) {
    Drawing drawing;
    figure.draw_figure(drawing.canvas());
    return drawing;
}

bool same_color(tk::Color a, tk::Color b) {
    return std::abs(a.r - b.r) < 1e-9 && std::abs(a.g - b.g) < 1e-9 && std::abs(a.b - b.b) < 1e-9 &&
           std::abs(a.a - b.a) < 1e-9;
}

::testing::AssertionResult colors_match(tk::Color actual, tk::Color expected) {
    if (same_color(actual, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                                         << actual.a << ") is not (" << expected.r << ", " << expected.g << ", "
                                         << expected.b << ", " << expected.a << ")";
}

std::vector<const tk::DrawRecord*> find_colored(const tk::RecordingCanvas& canvas, tk::DrawOp op, tk::Color color) {
    std::vector<const tk::DrawRecord*> out;
    for (const tk::DrawRecord* r : canvas.find(op))
        if (same_color(r->color, color)) out.push_back(r);
    return out;
}

std::vector<const tk::DrawRecord*> circles_at(const tk::RecordingCanvas& canvas, tk::Vec2 center, double radius) {
    std::vector<const tk::DrawRecord*> out;
    for (const tk::DrawRecord* r : canvas.find(tk::DrawOp::fill_circle))
        if ((r->points.at(0) - center).length() < 1e-9 && std::abs(r->radius - radius) < 1e-9) out.push_back(r);
    return out;
}

std::ptrdiff_t index_of(const tk::RecordingCanvas& canvas, const tk::DrawRecord* record) {
    // Valid only for a record of this same canvas: subtracting pointers into different arrays is
    // undefined.
    return record - canvas.records().data();
}

}  // namespace velloran::testing
