// Every item's picture: one for each shipped id, drawn inside its box at any size, and the
// decor and accessories drawn by the same code as in the room and on the figure.
#include "ui/item_icons.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "figures/creature_visual.h"
#include "gfx/bounds_canvas.h"
#include "gfx/recording_canvas.h"
#include "habitat/habitat_view.h"
#include "toolkit/containers.h"
#include "toolkit/render.h"
#include "toolkit/widget_tree.h"
#include "ui/ui_kit.h"
#include "utilities/json_rules.h"

namespace velloran::ui {
namespace {

// Checks the item pictures by painting them on canvases that measure or record instead of showing
// pixels. The ids come straight from the shipped data file, so the first two tests cover a new
// item as soon as it is in the data. Those tests hold the painted bounds against the box and the
// recorded operations against the other items. The later tests use fixed or built-in ids to
// compare pictures with the room's and figure's drawing functions, and to try an id that has no
// picture.
std::vector<std::string> shipped_item_ids() {
    std::ifstream file(std::string(VELLORAN_SOURCE_DIR) + "/data/items.json");
    const Json items = Json::parse(file);
    std::vector<std::string> ids;
    for (const auto& [group, list] : items.items())
        for (const Json& item : list) ids.push_back(item.at("id").get<std::string>());
    return ids;
}

TEST(ItemIcons, EveryShippedItemHasAPictureDrawnInsideItsBox) {
    const std::vector<std::string> ids = shipped_item_ids();
    // Without this floor an empty or cut-down data file would let the loop below pass without
    // checking much.
    ASSERT_GE(ids.size(), 26u);
    // A square at the origin, a small box away from it and a wide one: the second catches a
    // picture that ignores the box's position, the third one that fits the width only.
    const tk::Rect boxes[] = {{0, 0, 64, 64}, {10, 20, 30, 30}, {0, 0, 120, 48}};
    for (const std::string& id : ids) {
        EXPECT_TRUE(has_item_picture(id)) << id;
        ItemIcon icon(id);
        for (const tk::Rect& box : boxes) {
            tk::BoundsCanvas bounds;
            icon.paint(bounds, box);
            const tk::Rect drawn = bounds.bounds();
            ASSERT_FALSE(drawn.is_empty()) << id;
            // The slack of 1e-9 forgives rounding from scaling, not a visible overhang.
            EXPECT_GE(drawn.x, box.x - 1e-9) << id;
            EXPECT_GE(drawn.y, box.y - 1e-9) << id;
            EXPECT_LE(drawn.right(), box.right() + 1e-9) << id;
            EXPECT_LE(drawn.bottom(), box.bottom() + 1e-9) << id;
            // Not a speck: the picture takes most of the box's smaller side.
            EXPECT_GE(std::max(drawn.w / box.w, drawn.h / box.h), 0.8) << id;
        }
    }
}

TEST(ItemIcons, PicturesDifferFromItemToItem) {
    const std::vector<std::string> ids = shipped_item_ids();
    std::vector<std::vector<tk::DrawOp>> seen;
    for (const std::string& id : ids) {
        ItemIcon icon(id);
        tk::RecordingCanvas canvas;
        icon.paint(canvas, {0, 0, 64, 64});
        std::vector<tk::DrawOp> ops;
        std::string colors;
        // Only the kinds of operation and their order are kept, so two pictures that differ just
        // in colour or coordinates count as the same here.
        for (const tk::DrawRecord& r : canvas.records()) ops.push_back(r.op);
        EXPECT_GE(ops.size(), 2u) << id;
        seen.push_back(ops);
    }
    // Themes share their room's drawing; everything else has a shape sequence of its own.
    std::size_t distinct = 0;
    // Each sequence also finds itself, so a count of 1 means unique. For sequences A, B, B only A
    // counts, as both Bs find two.
    for (std::size_t i = 0; i < seen.size(); ++i)
        if (std::count(seen.begin(), seen.end(), seen[i]) == 1) ++distinct;
    EXPECT_GE(distinct, seen.size() - 4);
}

TEST(ItemIcons, DecorAndAccessoriesAreTheRoomsAndTheFiguresOwnDrawings) {
    tk::BaselineText neon(std::string(HabitatView::kNeonWord), 22.0);
    for (const char* id : {"desk_lamp", "neon_sign", "arcade_mini", "star_mobile"}) {
        tk::RecordingCanvas room;
        HabitatView::draw_decor(room, id, {0, 0}, neon);
        tk::RecordingCanvas picture;
        ItemIcon(id).paint(picture, {0, 0, 64, 64});
        // Sizes must match before the loop, which indexes both recordings with the same i.
        ASSERT_EQ(picture.records().size(), room.records().size()) << id;
        for (std::size_t i = 0; i < room.records().size(); ++i) {
            EXPECT_EQ(picture.records()[i].op, room.records()[i].op) << id;
            // Points are compared exactly, so any fitting to the 64 by 64 box must not show up in
            // the recorded points.
            EXPECT_EQ(picture.records()[i].points, room.records()[i].points) << id;
            EXPECT_EQ(picture.records()[i].color, room.records()[i].color) << id;
        }
    }
    for (const std::string_view id : kAccessoryIds) {
        tk::RecordingCanvas worn;
        CreatureVisual::draw_accessory(worn, id, {UIKit::PANEL, UIKit::PANEL_HI, UIKit::PANEL, UIKit::INK, UIKit::INK});
        tk::RecordingCanvas picture;
        ItemIcon(std::string(id)).paint(picture, {0, 0, 64, 64});
        // The picture is a faint head, then the accessory as worn.
        ASSERT_EQ(picture.records().size(), worn.records().size() + 1) << id;
        // Record 0 of the picture is the head, hence the shift by one. Colours are not compared
        // here, unlike for the decor.
        for (std::size_t i = 0; i < worn.records().size(); ++i) {
            EXPECT_EQ(picture.records()[i + 1].op, worn.records()[i].op) << id;
            EXPECT_EQ(picture.records()[i + 1].points, worn.records()[i].points) << id;
        }
    }
}

TEST(ItemIcons, AnUnknownItemDrawsAPlainTileInsideItsBox) {
    EXPECT_FALSE(has_item_picture("top_hat"));
    ItemIcon icon("top_hat");
    tk::BoundsCanvas bounds;
    icon.paint(bounds, {0, 0, 40, 40});
    EXPECT_FALSE(bounds.bounds().is_empty());
    EXPECT_LE(bounds.bounds().right(), 40.0);
    tk::BoundsCanvas nothing;
    // A box without area must leave the canvas untouched, even for the fallback tile.
    icon.paint(nothing, {0, 0, 0, 0});
    EXPECT_TRUE(nothing.bounds().is_empty());
}

}  // namespace
}  // namespace velloran::ui
