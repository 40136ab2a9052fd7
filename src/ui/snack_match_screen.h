#pragma once
// Snack Match: an order comes in, three snacks are on offer, tap the one that matches.
// Twelve orders or 32 seconds, whichever ends first; the round is paid once.

#include <array>
#include <cstdint>

#include "toolkit/effects.h"
#include "ui/item_icons.h"
#include "ui/snack_match.h"
#include "ui/screen.h"
#include "ui/ui_kit.h"

namespace velloran {
class Services;
}

namespace velloran::ui {

class SnackMatchScreen : public Screen {
public:
    explicit SnackMatchScreen(Services& services);

    const SnackMatch& rules() const { return rules_; }
    // The order's name (kept for the UI map; the player sees its picture).
    tk::Label& order_label() const { return *order_label_; }
    ItemIcon& order_picture() const { return *order_picture_; }
    ItemIcon& option_picture(std::size_t index) const { return *options_.at(index).picture; }
    tk::Label& time_label() const { return *time_label_; }
    KitButton& option(std::size_t index) const { return *options_.at(index).button; }
    const MotionBox& option_motion(std::size_t index) const { return *options_.at(index).motion; }

    std::string_view kind() const override { return "SnackMatchScreen"; }

protected:
    void process(double dt) override;

private:
    struct Option {
        KitButton* button = nullptr;
        MotionBox* motion = nullptr;
        ItemIcon* picture = nullptr;
        double flash_left = 0.0;
    };

    void _pick(std::size_t index);
    void _show_deal();
    void _show_time();
    void _finish();

    SnackMatch rules_;
    tk::Label* time_label_ = nullptr;
    tk::Label* order_label_ = nullptr;
    ItemIcon* order_picture_ = nullptr;
    std::array<Option, SnackMatch::kOptions> options_{};
    tk::EffectsLayer* effects_ = nullptr;
    std::int64_t shown_seconds_ = -1;
    std::int64_t shown_score_ = -1;
};

}  // namespace velloran::ui
