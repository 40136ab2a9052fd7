// Every item's picture on a card, in the order of the shop's file, drawn to PNG for a look by
// eye: the build target velloran_contact_sheets writes it beside the figures' sheets.
//
//   item_sheet ITEMS_JSON OUTPUT_DIR

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "toolkit/containers.h"
#include "toolkit/render.h"
#include "toolkit/widget_tree.h"
#include "ui/item_icons.h"
#include "ui/ui_kit.h"
#include "utilities/json_rules.h"

int main(int argc, char** argv) {
    using namespace velloran;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ITEMS_JSON OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1]);
    const Json items = Json::parse(file, nullptr, false);
    if (!items.is_object()) {
        std::fprintf(stderr, "item_sheet: %s is not an items file\n", argv[1]);
        return 1;
    }
    tk::WidgetTree tree;
    tree.set_viewport_size({720, 400});
    tree.root().set_theme(ui::UIKit::theme());
    auto& sheet = tree.root().add<tk::FlowRow>();
    ui::UIKit::fill(sheet);
    sheet.set_h_spacing(8.0);
    sheet.set_v_spacing(8.0);
    for (const auto& [group, list] : items.items())
        for (const Json& item : list) sheet.add<ui::ItemIcon>(item.at("id").get<std::string>(), 80.0);
    std::error_code ec;
    std::filesystem::create_directories(argv[2], ec);
    const std::string path = (std::filesystem::path(argv[2]) / "item_pictures.png").string();
    if (!tk::render_to_png(tree, 720, 400, 1.0, path)) {
        std::fprintf(stderr, "item_sheet: could not write %s\n", path.c_str());
        return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
}
