/*
 * Shows the shelf for the chosen tab as a list of rows and sends every press on a row to the
 * economy service. Tab switches and purchases don't touch the rows themselves: they mark the
 * screen stale and leave the redraw to refresh(). That method asks the economy for the current
 * items and either rewrites the existing rows or builds new ones, and both paths end in
 * _fill_row(), so texts and button states are decided in one place. rows_ holds bare pointers to
 * widgets owned by list_, so the two must be emptied and filled together.
 */
#include "ui/shop_screen.h"

#include "services/services.h"
#include "ui/item_icons.h"
#include "toolkit/containers.h"
#include "utilities/text.h"

namespace velloran::ui {

namespace {

// The one action button of a permanent item: its caption and whether it can be pressed.
struct ItemAction {
    const char* caption;
    bool enabled;
    bool spends = false;  // a purchase rather than a use of something owned
};

// The order of the checks matters: a lock wins over everything, and the kind counts only once the
// item is owned. An unlocked, owned decor item in use gives "Store", enabled and not spending. An
// owned item of another kind has nothing left to do, so its button is disabled.
ItemAction permanent_action(const ItemStanding& item) {
    if (item.locked) return {"Locked", false};
    if (!item.owned) return {"Buy", true, true};
    if (item.kind == "theme") return item.in_use ? ItemAction{"Using", false} : ItemAction{"Use", true};
    if (item.kind == "decor") return {item.in_use ? "Store" : "Place", true};
    if (item.kind == "accessory") return {item.in_use ? "Remove" : "Equip", true};
    return {"Owned", false};
}

// A locked consumable shows the level it needs rather than its stock. An unlocked permanent item
// not yet owned has no status, so only the price is visible.
std::string price_line(const ItemStanding& item) {
    std::string status;
    if (item.locked) {
        status = "Level " + std::to_string(item.level);
    } else if (item.consumable) {
        status = "Owned: " + std::to_string(item.stock);
    } else if (item.owned) {
        status = "Owned";
    }
    return counted(item.cost, "coin", "coins") + "   " + status;
}

}  // namespace

const std::array<ShopScreen::Tab, 5>& ShopScreen::tabs() {
    static const std::array<Tab, 5> kTabs = {{
        {"food", "Snacks", {"food", "medicine", "soap"}},
        {"toy", "Toys", {"toy"}},
        {"decor", "Decor", {"decor"}},
        {"theme", "Themes", {"theme"}},
        {"accessory", "Wear", {"accessory"}},
    }};
    return kTabs;
}

ShopScreen::ShopScreen(Services& services) : Screen(services) {
    auto& column = add_child(UIKit::vbox(12.0));
    UIKit::fill(column);
    column.add_child(UIKit::label("Shop", 28.0, UIKit::GOLD));
    column.add_child(
        UIKit::label("Coins buy snacks, toys, and the room. Gems stay for the gacha.", 18.0, UIKit::MUTED));

    auto& tab_row = column.add<tk::HBox>();
    tab_row.set_name("shop_tabs");
    tab_row.set_spacing(6.0);
    // The buttons are made in table order, so index i means the same tab in tabs(), tab_buttons_
    // and tab_. The table and the array must keep the same length.
    for (std::size_t i = 0; i < tabs().size(); ++i) {
        auto& button = tab_row.add_child(UIKit::button(services_.audio, std::string(tabs()[i].caption), UIKit::LILAC));
        button.set_h_expand(true);
        button.set_font_size(17.0);
        button.on_action = [this, i] { _select_tab(i); };
        tab_buttons_[i] = &button;
    }

    scroll_ = &column.add_child(UIKit::scroll());
    scroll_->set_name("shop_list");
    list_ = &scroll_->add_child(UIKit::vbox(10.0));
    _style_tabs();
}

void ShopScreen::_style_tabs() {
    for (std::size_t i = 0; i < tab_buttons_.size(); ++i) {
        // style_button() sets its own font size, so the smaller tab size has to be set again after
        // it.
        UIKit::style_button(*tab_buttons_[i], i == tab_ ? UIKit::MINT : UIKit::LILAC);
        tab_buttons_[i]->set_font_size(17.0);
    }
}

void ShopScreen::_select_tab(std::size_t index) {
    tab_ = index;
    _style_tabs();
    mark_stale();
    // Without this the new tab would open at the offset the last one was left at.
    scroll_->set_scroll(0.0);
}

void ShopScreen::refresh() {
    const std::vector<ItemStanding> items = services_.economy.shelf(tabs()[tab_].kinds);
    // The same items as shown: only texts and button states change. Fresh rows would shape
    // every text again, which is most of the cost of a purchase.
    bool same = items.size() == rows_.size();
    // A different count makes the flag false before the loop starts, so rows_ is never read past
    // its end. The order counts too: the same ids in other positions mean a rebuild.
    for (std::size_t i = 0; same && i < items.size(); ++i) {
        same = items[i].id == rows_[i].id;
    }
    if (same) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            _fill_row(rows_[i], items[i]);
        }
        return;
    }
    list_->free_children();
    rows_.clear();
    for (const ItemStanding& item : items) {
        rows_.push_back(_add_row(item));
    }
}

// Builds the widgets with blank texts and lets _fill_row() write them, so a new row and an updated
// one can't drift apart. The returned pointers stay good when the Row is moved, because the
// widgets belong to list_.
ShopScreen::Row ShopScreen::_add_row(const ItemStanding& item) {
    Row row;
    row.id = item.id;
    auto& panel = list_->add_child(UIKit::panel());
    panel.set_name("item:" + item.id);
    auto& line = panel.add<tk::HBox>();
    line.set_spacing(12.0);
    auto& icon = line.add<ItemIcon>(item.id, 64.0);
    icon.set_name("icon:" + item.id);
    auto& content = line.add_child(UIKit::vbox(6.0));
    content.set_h_expand(true);
    row.name = &content.add_child(UIKit::label("", 22.0, UIKit::TEXT));
    row.desc = &content.add_child(UIKit::label("", 16.0, UIKit::MUTED));
    row.price = &content.add_child(UIKit::label("", 18.0, UIKit::TEXT));

    AudioManager& audio = services_.audio;
    if (item.consumable) {
        auto& buttons = content.add<tk::HBox>();
        buttons.set_spacing(8.0);
        for (const std::int64_t quantity : {1, 5}) {
            auto& button = buttons.add_child(UIKit::button(audio, "Buy " + std::to_string(quantity), UIKit::GOLD));
            button.set_h_expand(true);
            // The id is copied because the item lives in a vector that is gone when refresh()
            // returns, long before the button is pressed.
            button.on_action = [this, id = item.id, quantity] { _buy(id, quantity); };
            row.buttons.push_back(&button);
        }
    } else {
        auto& button = content.add_child(UIKit::button(audio, "", UIKit::GOLD));
        // The same request goes out whatever the caption says, be it "Buy", "Use" or "Store"; the
        // screen doesn't tell the economy which one was shown.
        button.on_action = [this, id = item.id] { _buy(id, 1); };
        row.buttons.push_back(&button);
    }
    _fill_row(row, item);
    return row;
}

void ShopScreen::_fill_row(Row& row, const ItemStanding& item) {
    row.name->set_text(item.name);
    row.desc->set_text(item.desc);
    row.desc->set_visible(!item.desc.empty());
    row.price->set_text(price_line(item));
    // The captions of the quantity buttons were fixed when the row was built, so only the lock can
    // change here.
    if (item.consumable) {
        for (KitButton* button : row.buttons) {
            button->set_disabled(item.locked);
        }
        return;
    }
    const ItemAction action = permanent_action(item);
    // _add_row() gives every permanent item exactly one button, so front() has something to
    // return.
    KitButton& button = *row.buttons.front();
    button.set_text(action.caption);
    button.set_disabled(!action.enabled);
    // Gold spends coins; mint uses what the player already has.
    UIKit::style_button(button, action.spends ? UIKit::GOLD : UIKit::MINT);
}

// The result is shown and the screen marked stale whether or not the purchase went through.
void ShopScreen::_buy(const std::string& item_id, std::int64_t quantity) {
    const ActionResult result = services_.economy.buy(item_id, quantity);
    show_result(result, ResultDisplay::toast);
    mark_stale();
}

}  // namespace velloran::ui
