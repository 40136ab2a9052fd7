#include "ui/shop_screen.h"

#include <cstdio>

#include "services/services.h"
#include "toolkit/containers.h"

namespace velloran::ui {

namespace {

// The one action button of a permanent item: its caption and whether it can be pressed.
struct ItemAction {
    const char* caption;
    bool enabled;
};

ItemAction permanent_action(const ItemStanding& item) {
    if (item.locked) return {"Locked", false};
    if (!item.owned) return {"Buy", true};
    if (item.kind == "theme") return item.in_use ? ItemAction{"Using", false} : ItemAction{"Use", true};
    if (item.kind == "decor") return {item.in_use ? "Store" : "Place", true};
    if (item.kind == "accessory") return {item.in_use ? "Remove" : "Equip", true};
    return {"Owned", false};
}

std::string price_line(const ItemStanding& item) {
    std::string status;
    if (item.locked) {
        status = "Level " + std::to_string(item.level);
    } else if (item.consumable) {
        status = "Owned: " + std::to_string(item.stock);
    } else if (item.owned) {
        status = "Owned";
    }
    return std::to_string(item.cost) + " coins   " + status;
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

ShopScreen::ShopScreen(Services& services) : Screen(services, "shop", Refresh::on_state_changed) {
    auto& column = adopt(*this, UIKit::vbox(12.0));
    UIKit::fill(column);
    adopt(column, UIKit::label("Shop", 28.0, UIKit::GOLD));
    adopt(column, UIKit::label("Coins buy snacks, toys, and the room. Gems stay for the gacha.", 18.0, UIKit::MUTED));

    auto& tab_row = column.add<tk::HBox>();
    tab_row.set_name("shop_tabs");
    tab_row.set_spacing(6.0);
    for (std::size_t i = 0; i < tabs().size(); ++i) {
        auto& button = adopt(tab_row, UIKit::button(services_.audio, std::string(tabs()[i].caption), UIKit::LILAC));
        button.set_h_expand(true);
        button.set_font_size(17.0);
        button.on_action = [this, i] { select_tab(i); };
        tab_buttons_[i] = &button;
    }

    scroll_ = &adopt(column, UIKit::scroll());
    scroll_->set_name("shop_list");
    list_ = &adopt(*scroll_, UIKit::vbox(10.0));
    style_tabs();
}

void ShopScreen::style_tabs() {
    for (std::size_t i = 0; i < tab_buttons_.size(); ++i) {
        UIKit::style_button(*tab_buttons_[i], i == tab_ ? UIKit::MINT : UIKit::LILAC);
        tab_buttons_[i]->set_font_size(17.0);
    }
}

void ShopScreen::select_tab(std::size_t index) {
    tab_ = index;
    style_tabs();
    refresh();
    scroll_->set_scroll(0.0);
}

void ShopScreen::refresh() {
    free_children_of(*list_);
    for (const ItemStanding& item : services_.economy.shelf(tabs()[tab_].kinds)) {
        add_row(item);
    }
}

void ShopScreen::add_row(const ItemStanding& item) {
    auto& row = adopt(*list_, UIKit::panel());
    row.set_name("item:" + item.id);
    auto& content = adopt(row, UIKit::vbox(6.0));
    adopt(content, UIKit::label(item.name, 22.0, UIKit::TEXT));
    if (!item.desc.empty()) {
        adopt(content, UIKit::label(item.desc, 16.0, UIKit::MUTED));
    }
    adopt(content, UIKit::label(price_line(item), 18.0, UIKit::TEXT));

    AudioManager& audio = services_.audio;
    if (item.consumable) {
        auto& buttons = content.add<tk::HBox>();
        buttons.set_spacing(8.0);
        for (const std::int64_t quantity : {1, 5}) {
            auto& button = adopt(buttons, UIKit::button(audio, "Buy " + std::to_string(quantity), UIKit::GOLD));
            button.set_h_expand(true);
            button.set_disabled(item.locked);
            button.on_action = [this, id = item.id, quantity] { buy(id, quantity); };
        }
        return;
    }
    const ItemAction action = permanent_action(item);
    auto& button = adopt(content, UIKit::button(audio, action.caption, UIKit::GOLD));
    button.set_disabled(!action.enabled);
    button.on_action = [this, id = item.id] { buy(id, 1); };
}

void ShopScreen::buy(const std::string& item_id, std::int64_t quantity) {
    const ActionResult result = services_.economy.buy(item_id, quantity);
    show_result(result, ResultDisplay::toast);
    refresh();
}

}  // namespace velloran::ui
