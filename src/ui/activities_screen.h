#pragma once
// Everything that earns rewards by playing: the daily gift and its streak, the daily
// challenge, the two mini-games and the night crawl.

#include "toolkit/containers.h"
#include "toolkit/label.h"
#include "ui/screen.h"
#include "ui/ui_kit.h"
#include "utilities/json_rules.h"

namespace velloran::ui {

class ActivitiesScreen : public Screen {
public:
    explicit ActivitiesScreen(Services& services);

    // "Includes ..." for a daily reward: its coins, gems, tokens and dust, as stored.
    static std::string gift_preview_line(const Json& reward);

    std::string_view kind() const override { return "ActivitiesScreen"; }

protected:
    void refresh() override;

private:
    void _build_gift_card(tk::Widget& column);
    void _build_challenge_card(tk::Widget& column);
    void _build_activity_cards(tk::Widget& column);
    void _refresh_gift_card();
    void _refresh_challenge_card();

    tk::Label* weekend_ = nullptr;
    tk::Label* minigames_ = nullptr;
    tk::Label* gift_line_ = nullptr;
    void _show_gift_items(const Json& items);
    tk::Label* gift_preview_ = nullptr;
    // The items in today's gift, each as its picture and name.
    tk::FlowRow* gift_items_ = nullptr;
    std::string gift_items_shown_;
    KitButton* gift_claim_ = nullptr;
    tk::Label* challenge_desc_ = nullptr;
    tk::Label* challenge_progress_ = nullptr;
    KitButton* challenge_claim_ = nullptr;
    tk::Label* explore_line_ = nullptr;
    KitButton* explore_ = nullptr;
};

}  // namespace velloran::ui
