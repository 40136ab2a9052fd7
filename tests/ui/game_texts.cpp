/*
 * Gathers displayable strings into duplicate-free sets, one by showing each screen of the table in
 * a single shared harness, the other by walking the JSON files directly under data.
 */
#include "game_texts.h"

#include <filesystem>
#include <fstream>

#include "gfx/recording_canvas.h"
#include "screen_harness.h"
#include "ui/screens.h"
#include "utilities/json_rules.h"

namespace velloran::ui {
namespace {

void collect_strings(const Json& value, std::set<std::string>& out) {
    if (value.is_string()) out.insert(value.get<std::string>());
    // Iterating an object yields its values, so keys are not collected; recursion reaches strings
    // at any depth.
    if (value.is_structured())
        for (const Json& item : value) collect_strings(item, out);
}

}  // namespace

std::set<std::string> screen_texts() {
    std::set<std::string> texts;
    testing::ScreenHarness harness;
    for (const ScreenEntry& entry : screen_table()) {
        harness.show(entry.name);
        harness.step();
        tk::RecordingCanvas canvas;
        harness.tree.draw(canvas);
        for (const tk::DrawRecord* record : canvas.find(tk::DrawOp::text)) texts.insert(record->text);
        // Drawn records and the harness's visible texts go into one set, so a text found both ways
        // is kept once.
        for (const std::string& text : harness.visible_texts()) texts.insert(text);
    }
    return texts;
}

std::set<std::string> data_texts() {
    std::set<std::string> texts;
    for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(VELLORAN_SOURCE_DIR) / "data")) {
        if (file.path().extension() != ".json") continue;
        std::ifstream in(file.path());
        collect_strings(Json::parse(in), texts);
    }
    return texts;
}

}  // namespace velloran::ui
