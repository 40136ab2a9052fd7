// The shop as a player uses it: tabs and their rows, buying, the permanent items' one
// button, refusals, and the list following the game.
#include "ui/shop_screen.h"

#include <gtest/gtest.h>

#include "page_fixture.h"

namespace velloran::ui {
namespace {

using testing::PageGame;

// Row names of the list, top to bottom.
std::vector<std::string> row_names(PageGame& p) {
    std::vector<std::string> names;
    tk::Widget* list = p.tree.root().find("shop_list");
    // The walk visits visible widgets only, so a row that exists but is hidden does not count as
    // listed.
    tk::for_each_visible(*list, [&](tk::Widget& widget, const tk::Rect&) {
        if (widget.name().starts_with("item:")) {
            // The prefix "item:" is five characters long, so "item:kibble" yields "kibble".
            names.push_back(widget.name().substr(5));
        }
    });
    return names;
}

// Replaces the item file, so the expected rows depend only on the text below and not on the game's
// own items. The gizmo has a kind that no tab shows, so it must be missing from Decor although it
// stands in the decor list.
TEST(ShopScreen, EveryTabListsItsKindsInOrder) {
    // Medicine and soap stand between the foods in the file; the snacks tab still lists
    // every food first.
    PageGame p(PageGame::with_file("items.json", R"({
      "consumables": [
        {"id": "kibble", "kind": "food", "name": "Bit Kibble", "cost": 12},
        {"id": "soap", "kind": "soap", "name": "Star Soap", "cost": 15},
        {"id": "medicine", "kind": "medicine", "name": "Mini Potion", "cost": 40},
        {"id": "berry", "kind": "food", "name": "Byte Berry", "cost": 18}
      ],
      "toys": [{"id": "clicker", "kind": "toy", "name": "Click Cube", "cost": 180}],
      "decor": [{"id": "desk_lamp", "kind": "decor", "name": "Desk Lamp", "cost": 100},
                {"id": "gizmo", "kind": "gadget", "name": "Gizmo"}],
      "themes": [{"id": "desk_night", "kind": "theme", "name": "Night Desk"}],
      "accessories": [{"id": "bow", "kind": "accessory", "name": "Ribbon Bow", "cost": 240}]
    })"));
    p.show("shop");
    const std::pair<const char*, std::vector<std::string>> tabs[] = {
        {"Snacks", {"kibble", "berry", "medicine", "soap"}},
        {"Toys", {"clicker"}},
        {"Decor", {"desk_lamp"}},
        {"Themes", {"desk_night"}},
        {"Wear", {"bow"}},
    };
    // Checked before any tab is pressed, which proves that the screen opens on the first tab.
    EXPECT_EQ(row_names(p), tabs[0].second);
    for (const auto& [caption, ids] : tabs) {
        ASSERT_TRUE(p.press(caption, "shop_tabs"));
        EXPECT_EQ(row_names(p), ids) << caption;
    }
}

// Walks each tab and, inside each row, counts the icons. The outer walk finds the rows and their
// rectangles; the inner one starts at a single row, so an icon of a neighbouring row cannot be
// counted for it.
TEST(ShopScreen, EveryRowShowsItsItemsPictureInsideTheRow) {
    PageGame p;
    p.show("shop");
    int rows = 0;
    for (const char* caption : {"Snacks", "Toys", "Decor", "Themes", "Wear"}) {
        ASSERT_TRUE(p.press(caption, "shop_tabs"));
        tk::Widget* list = p.tree.root().find("shop_list");
        tk::for_each_visible(*list, [&](tk::Widget& row, const tk::Rect& row_rect) {
            if (!row.name().starts_with("item:")) return;
            ++rows;
            const std::string id = row.name().substr(5);
            int pictures = 0;
            tk::for_each_visible(row, [&](tk::Widget& widget, const tk::Rect& rect) {
                if (widget.kind() != "ItemIcon") return;
                ++pictures;
                // The icon describes itself by item id, so this catches a row that shows another
                // item's picture.
                EXPECT_EQ(widget.describe().text, id);
                EXPECT_GE(rect.w, 48.0) << id;
                EXPECT_GE(rect.x, row_rect.x) << id;
                EXPECT_LE(rect.bottom(), row_rect.bottom()) << id;
            });
            EXPECT_EQ(pictures, 1) << id;
        });
    }
    // The sum over all five tabs, which has to change when the item data gains or loses a listed
    // item. It also keeps the test from passing when the walk finds no rows at all.
    EXPECT_EQ(rows, 26);
}

TEST(ShopScreen, BuyFiveCountsTheStockAndToastsTheMessage) {
    PageGame p;
    // The starting save already holds 4 kibble, as the refusal test below shows. Emptying the
    // inventory lets the count run from 0 to 5.
    p.doc()["inventory"] = Json::object();
    p.show("shop");
    EXPECT_TRUE(p.shows("12 coins   Owned: 0", "item:kibble"));
    ASSERT_TRUE(p.press("Buy 5", "item:kibble"));
    EXPECT_TRUE(p.shows("12 coins   Owned: 5", "item:kibble"));
    EXPECT_EQ(p.services().economy.count_item("kibble"), 5);
    EXPECT_EQ(p.toasts().back(), "Got Bit Kibble x5.");
    EXPECT_EQ(p.count_sound("reward"), 1);
    EXPECT_EQ(p.count_sound("error"), 0);
}

TEST(ShopScreen, ARefusalSoundsAnErrorAndChangesNothing) {
    PageGame p;
    // One coin short of the price of 12, the closest amount that must still be refused.
    p.doc()["coins"] = 11;
    p.show("shop");
    // Too few coins do not disable the button: the press goes through and the refusal comes from
    // the purchase itself. A level lock, tested below, disables it instead.
    ASSERT_TRUE(p.press("Buy 1", "item:kibble"));
    // The whole toast list is compared, so a second message would fail the test too.
    EXPECT_EQ(p.toasts(), (std::vector<std::string>{"Not enough coins."}));
    EXPECT_EQ(p.count_sound("error"), 1);
    EXPECT_EQ(p.doc()["coins"], 11);
    EXPECT_TRUE(p.shows("12 coins   Owned: 4", "item:kibble"));
}

TEST(ShopScreen, LockedRowsShowTheirLevelAndCannotBePressed) {
    PageGame p;  // level 1
    p.show("shop");
    EXPECT_TRUE(p.shows("22 coins   Level 2", "item:soda"));
    // A locked consumable keeps its two Buy captions and only disables them, while a locked
    // permanent item changes its single caption to "Locked".
    EXPECT_TRUE(p.button("Buy 1", "item:soda")->is_disabled());
    EXPECT_TRUE(p.button("Buy 5", "item:soda")->is_disabled());
    EXPECT_FALSE(p.button("Buy 1", "item:kibble")->is_disabled());
    ASSERT_TRUE(p.press("Themes", "shop_tabs"));
    // Price and level are read from the loaded items, so new figures do not break the test. The
    // check that the level is above 1 makes sure the theme is still locked for this player.
    const Json& garden = p.services().economy.get_entry("code_garden");
    ASSERT_GT(get_int(garden, "level"), 1);
    EXPECT_TRUE(
        p.shows(std::to_string(get_int(garden, "cost")) + " coins   Level " + std::to_string(get_int(garden, "level")),
                "item:code_garden"));
    ASSERT_NE(p.button("Locked", "item:code_garden"), nullptr);
    EXPECT_TRUE(p.button("Locked", "item:code_garden")->is_disabled());
}

// Goes through the captions of the one button: Using and Use for themes, Store and Place for
// decor, Remove and Equip for accessories, and a disabled Owned for toys. Buttons are looked up
// again by caption after each press, because the press changes the caption.
TEST(ShopScreen, PermanentCaptionsSwapWithUse) {
    PageGame p;
    Json& doc = p.doc();
    // Enough experience that the rows used here are not locked; arcade_alley must offer "Buy"
    // rather than "Locked".
    doc["player_xp"] = 5000;
    doc["coins"] = 5000;
    doc["owned_themes"] = Json::array({"desk_night", "code_garden"});
    doc["owned_accessories"] = Json::array({"bow"});
    // The bow has to be worn as well as owned, otherwise its button would start as "Equip" and
    // there would be nothing to remove.
    doc["creatures"]["luma"]["accessory"] = "bow";
    doc["owned_toys"] = Json::array({"clicker"});
    p.show("shop");

    ASSERT_TRUE(p.press("Themes", "shop_tabs"));
    EXPECT_TRUE(p.button("Using", "item:desk_night")->is_disabled());
    EXPECT_TRUE(p.shows("0 coins   Owned", "item:desk_night"));
    ASSERT_TRUE(p.press("Use", "item:code_garden"));
    EXPECT_EQ(doc["theme"], "code_garden");
    EXPECT_EQ(p.toasts().back(), "Theme set to Code Garden.");
    // One theme is in use at a time, so choosing code_garden also turns the old theme's button
    // back to "Use".
    EXPECT_NE(p.button("Use", "item:desk_night"), nullptr);
    EXPECT_NE(p.button("Using", "item:code_garden"), nullptr);
    // Not owned: no status after the price.
    EXPECT_TRUE(p.shows(std::to_string(get_int(p.services().economy.get_entry("arcade_alley"), "cost")) + " coins   ",
                        "item:arcade_alley"));
    EXPECT_NE(p.button("Buy", "item:arcade_alley"), nullptr);

    ASSERT_TRUE(p.press("Decor", "shop_tabs"));
    ASSERT_TRUE(p.press("Store", "item:desk_lamp"));
    EXPECT_EQ(doc["placed_decor"], Json::array({"pixel_poster"}));
    // Placing appends to the list, so the lamp now stands after the poster.
    ASSERT_TRUE(p.press("Place", "item:desk_lamp"));
    EXPECT_EQ(doc["placed_decor"], Json::array({"pixel_poster", "desk_lamp"}));
    EXPECT_NE(p.button("Store", "item:desk_lamp"), nullptr);

    ASSERT_TRUE(p.press("Wear", "shop_tabs"));
    ASSERT_TRUE(p.press("Remove", "item:bow"));
    // Removing leaves an empty string in the save; the key itself stays.
    EXPECT_EQ(doc["creatures"]["luma"]["accessory"], "");
    EXPECT_NE(p.button("Equip", "item:bow"), nullptr);

    ASSERT_TRUE(p.press("Toys", "shop_tabs"));
    ASSERT_NE(p.button("Owned", "item:clicker"), nullptr);
    EXPECT_TRUE(p.button("Owned", "item:clicker")->is_disabled());
    EXPECT_EQ(p.count_sound("error"), 0);
    EXPECT_EQ(doc["coins"], 5000) << "using owned items is free";
}

TEST(ShopScreen, WithoutAnItemFileEveryTabIsEmpty) {
    auto files = std::make_unique<testing::TestResources>();
    // The file has to go before the resources are moved into the game, as this pointer no longer
    // owns them afterwards.
    files->remove("items.json");
    PageGame p(std::move(files));
    p.show("shop");
    for (const char* tab : {"Snacks", "Toys", "Decor", "Themes", "Wear"}) {
        // The tabs themselves do not depend on the items: each can still be pressed and simply
        // shows no rows.
        ASSERT_TRUE(p.press(tab, "shop_tabs"));
        EXPECT_TRUE(row_names(p).empty()) << tab;
    }
}

TEST(ShopScreen, ListFollowsAnyChangeAndOpensOnSnacksEveryVisit) {
    PageGame p;
    p.show("shop");
    p.services().economy.add_item("kibble", 3);
    // The list is refreshed through this signal and the step after it, with no press on the
    // screen. The 4 kibble of the starting save plus the 3 added give 7.
    p.services().game.state_changed.emit();
    p.step();
    EXPECT_TRUE(p.shows("12 coins   Owned: 7", "item:kibble"));

    ASSERT_TRUE(p.press("Themes", "shop_tabs"));
    // The screen names a tab by an item kind and not by its caption, so Themes reads "theme" and
    // Snacks reads "food".
    EXPECT_EQ(p.harness.screen_as<ShopScreen>().tab(), "theme");
    // Leaving while Themes is open is what gives the next check its meaning: a screen that
    // remembered its tab would return to "theme".
    p.show("home");
    p.show("shop");
    EXPECT_EQ(p.harness.screen_as<ShopScreen>().tab(), "food");
    EXPECT_EQ(row_names(p).front(), "kibble");
}

}  // namespace
}  // namespace velloran::ui
