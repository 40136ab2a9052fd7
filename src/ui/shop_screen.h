#pragma once
// The shop: the item catalog for coins, one tab per kind, and the place where owned themes,
// decor and accessories are put on, placed, stored or taken off.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/screen.h"
#include "ui/ui_kit.h"

namespace velloran {
struct ItemStanding;
}

namespace velloran::ui {

class ShopScreen : public Screen {
public:
    struct Tab {
        std::string_view key;
        std::string_view caption;
        std::vector<std::string_view> kinds;  // listed kind after kind
    };
    static const std::array<Tab, 5>& tabs();

    explicit ShopScreen(Services& services);

    // The key of the tab shown ("food" on every visit).
    std::string_view tab() const { return tabs()[tab_].key; }

    std::string_view kind() const override { return "ShopScreen"; }

protected:
    void refresh() override;

private:
    // The widgets of one row that change with the game.
    struct Row {
        std::string id;
        tk::Label* name = nullptr;
        tk::Label* desc = nullptr;
        tk::Label* price = nullptr;
        std::vector<KitButton*> buttons;  // "Buy 1" and "Buy 5", or the one action
    };

    void _style_tabs();
    void _select_tab(std::size_t index);
    Row _add_row(const ItemStanding& item);
    static void _fill_row(Row& row, const ItemStanding& item);
    void _buy(const std::string& item_id, std::int64_t quantity);

    std::size_t tab_ = 0;
    std::array<KitButton*, 5> tab_buttons_{};
    tk::ScrollArea* scroll_ = nullptr;
    tk::VBox* list_ = nullptr;
    std::vector<Row> rows_;
};

}  // namespace velloran::ui
