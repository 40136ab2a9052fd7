#pragma once
// Everything that earns rewards by playing: the daily gift and its streak, the daily
// challenge, the two mini-games and the night crawl.

#include "toolkit/containers.h"
#include "ui/screen.h"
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
    void add_gift_card(tk::Widget& column);
    void add_challenge_card(tk::Widget& column);
    void add_activity_cards(tk::Widget& column);

    tk::VBox* column_ = nullptr;
};

}  // namespace velloran::ui
