// Contact sheets of every figure and room, drawn to PNG for a look by eye: the build target
// velloran_contact_sheets writes them to contact_sheets/ in the build tree.
//
//   contact_sheets OUTPUT_DIR
//
// figures_forms_a/b.png: one species a row (a: pipbit..sprocket, b: luma..aetheron); columns
//   stage 0 classic, sporty, cozy, gleaming; the same for stage 1 and stage 2; then the
//   silhouettes at stages 0, 1, 2.
// figures_moods.png: one species a row at stage 2; columns idle, sleep, sick, hungry, dirty,
//   sad, happy, then sick in sporty form.
// figures_accessories.png: one species a row, live and owned at stage 2; columns bow,
//   round_glasses, scarf, mini_headset, pixel_crown.
// habitat_themes.png: desk_night, arcade_alley / code_garden, star_server, each with all
//   eight decor placed.
// figures_rooms_a/b.png: one species a row (a: pipbit..sprocket, b: luma..aetheron) at
//   stage 1 and the home screen's size, standing where the home screen puts it; columns
//   desk_night, arcade_alley, code_garden, star_server.

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "figure_fixture.h"
#include "habitat/habitat_view.h"
#include "toolkit/render.h"

namespace velloran::testing {
namespace {

const char* const kSpecies[] = {"pipbit", "nibble", "glitchkit", "bytebunny", "sprocket",
                                "luma",   "volt",   "mossbyte",  "nyxloop",   "aetheron"};
const char* const kForms[] = {"classic", "sporty", "cozy", "gleaming"};
const char* const kMoods[] = {"idle", "sleep", "sick", "hungry", "dirty", "sad", "happy"};
const char* const kAccessories[] = {"bow", "round_glasses", "scarf", "mini_headset", "pixel_crown"};
constexpr double kCell = 120;
// Clear of every eye's blink at this clock.
constexpr double kClock = 0.9;

// Set once from the command line, before any sheet is drawn.
struct Output {
    std::filesystem::path dir;
    bool failed = false;
};

// The shipped catalog when there is one (its colours), else the ten ids in default colours.
std::string sheet_catalog() {
    const auto shipped = source_resource_dir() / "data" / "creatures.json";
    if (std::filesystem::exists(shipped)) {
        std::ifstream in(shipped);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    Json catalog = {{"creatures", Json::array()}};
    for (const char* id : kSpecies) catalog["creatures"].push_back({{"id", id}});
    return catalog.dump();
}

// Writes a sheet of `size` layout units at `scale` pixels per unit and checks the PNG reads back.
void render_sheet(Output& out, Stage& stage, tk::Size size, double scale, const std::string& name) {
    stage.tree.set_viewport_size(size);
    stage.frame(kClock);
    const auto path = out.dir / name;
    const int w = static_cast<int>(size.w * scale);
    const int h = static_cast<int>(size.h * scale);
    bool written = tk::render_to_png(stage.tree, w, h, scale, path.string(), tk::Color::hex(0x2e2458));
    if (written) {
        cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
        written = cairo_surface_status(png) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(png) == w &&
                  cairo_image_surface_get_height(png) == h;
        cairo_surface_destroy(png);
    }
    std::printf("%s %s\n", written ? "wrote" : "could not write", path.c_str());
    if (!written) out.failed = true;
}

CreatureVisual& cell(Stage& stage, Services& services, const std::string& id, int column, int row) {
    auto& figure = stage.add<CreatureVisual>(services);
    figure.set_creature_id(id);
    figure.set_sprite_scale(0.55);
    figure.place({(column + 0.5) * kCell, (row + 0.5) * kCell});
    return figure;
}

void forms_sheets(Output& out) {
    FigureGame game(sheet_catalog());
    for (int half = 0; half < 2; ++half) {
        Stage stage;
        for (int row = 0; row < 5; ++row) {
            const char* id = kSpecies[half * 5 + row];
            int column = 0;
            for (int stage_number = 0; stage_number <= 2; ++stage_number) {
                for (const char* form : kForms) {
                    auto& f = cell(stage, game.services(), id, column++, row);
                    f.set_use_live(false);
                    f.set_preview_stage(stage_number);
                    f.set_preview_variant(form);
                }
            }
            for (int stage_number = 0; stage_number <= 2; ++stage_number) {
                auto& f = cell(stage, game.services(), id, column++, row);
                f.set_use_live(false);
                f.set_preview_stage(stage_number);
                f.set_silhouette(true);
            }
        }
        render_sheet(out, stage, {15 * kCell, 5 * kCell}, 2.0,
                     half == 0 ? "figures_forms_a.png" : "figures_forms_b.png");
    }
}

void moods_sheet(Output& out) {
    FigureGame game(sheet_catalog());
    Stage stage;
    for (int row = 0; row < 10; ++row) {
        int column = 0;
        for (const char* mood : kMoods) {
            auto& f = cell(stage, game.services(), kSpecies[row], column++, row);
            f.set_use_live(false);
            f.set_preview_stage(2);
            f.set_mood_override(mood);
        }
        auto& f = cell(stage, game.services(), kSpecies[row], column, row);
        f.set_use_live(false);
        f.set_preview_stage(2);
        f.set_preview_variant("sporty");
        f.set_mood_override("sick");
    }
    render_sheet(out, stage, {8 * kCell, 10 * kCell}, 2.0, "figures_moods.png");
}

void accessories_sheet(Output& out) {
    // One game per accessory, since a creature wears one at a time.
    std::vector<std::unique_ptr<FigureGame>> games;
    Stage stage;
    for (int column = 0; column < 5; ++column) {
        games.push_back(std::make_unique<FigureGame>(sheet_catalog()));
        for (int row = 0; row < 10; ++row) {
            games.back()->own(kSpecies[row], {{"stage", 2}, {"accessory", kAccessories[column]}});
            cell(stage, games.back()->services(), kSpecies[row], column, row);
        }
    }
    render_sheet(out, stage, {5 * kCell, 10 * kCell}, 2.0, "figures_accessories.png");
}

void themes_sheet(Output& out) {
    const char* const themes[] = {"desk_night", "arcade_alley", "code_garden", "star_server"};
    std::vector<std::unique_ptr<FigureGame>> games;
    Stage stage;
    for (int i = 0; i < 4; ++i) {
        games.push_back(std::make_unique<FigureGame>(sheet_catalog()));
        Json& doc = games.back()->doc();
        doc["theme"] = themes[i];
        doc["placed_decor"] = Json::array({"pixel_poster", "desk_lamp", "succulent", "snack_rug", "arcade_mini",
                                           "neon_sign", "star_mobile", "headset_stand"});
        games.back()->game().clock.msec = 1000;
        auto& view = stage.add<HabitatView>(games.back()->services());
        view.set_position({(i % 2) * 720.0, (i / 2) * 800.0});
        view.set_size({720, 800});
    }
    render_sheet(out, stage, {1440, 1600}, 0.5, "habitat_themes.png");
}

void rooms_sheets(Output& out) {
    constexpr tk::Size kRoom{360, 340};
    for (int half = 0; half < 2; ++half) {
        std::vector<std::unique_ptr<FigureGame>> games;
        Stage stage;
        for (std::size_t column = 0; column < HabitatView::kThemes.size(); ++column) {
            games.push_back(std::make_unique<FigureGame>(sheet_catalog()));
            games.back()->doc()["theme"] = std::string(HabitatView::kThemes[column]);
            games.back()->doc()["placed_decor"] = Json::array();
            for (int row = 0; row < 5; ++row) {
                const tk::Vec2 corner{static_cast<double>(column) * kRoom.w, row * kRoom.h};
                auto& room = stage.add<HabitatView>(games.back()->services());
                room.set_position(corner);
                room.set_size(kRoom);
                auto& figure = stage.add<CreatureVisual>(games.back()->services());
                figure.set_creature_id(kSpecies[half * 5 + row]);
                figure.set_use_live(false);
                figure.set_preview_stage(1);
                figure.set_sprite_scale(1.45);
                figure.place(corner + tk::Vec2{0.5 * kRoom.w, 0.62 * kRoom.h});
            }
        }
        render_sheet(out, stage, {4 * kRoom.w, 5 * kRoom.h}, 0.75,
                     half == 0 ? "figures_rooms_a.png" : "figures_rooms_b.png");
    }
}

}  // namespace
}  // namespace velloran::testing

int main(int argc, char** argv) {
    using namespace velloran::testing;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    Output out{argv[1]};
    std::error_code ec;
    std::filesystem::create_directories(out.dir, ec);
    forms_sheets(out);
    moods_sheet(out);
    accessories_sheet(out);
    themes_sheet(out);
    rooms_sheets(out);
    return out.failed ? 1 : 0;
}
