#pragma once
// Button Rush: a glowing key flies about a box for twenty seconds; every tap on it scores,
// and quick taps build a combo. A finished round is paid once and says what it earned.

#include <cstdint>

#include "toolkit/effects.h"
#include "ui/button_rush.h"
#include "ui/screen.h"
#include "ui/ui_kit.h"

namespace velloran {
class Services;
}

namespace velloran::ui {

class ButtonRushScreen : public Screen {
public:
    explicit ButtonRushScreen(Services& services);

    const ButtonRush& rules() const { return rules_; }
    KitButton& key() const { return *key_; }
    tk::Widget& play_area() const { return *play_area_; }
    tk::Label& time_label() const { return *time_label_; }
    tk::Label& score_label() const { return *score_label_; }
    tk::EffectsLayer& effects() const { return *effects_; }
    const MotionBox& score_motion() const { return *score_motion_; }

    std::string_view kind() const override { return "ButtonRushScreen"; }

protected:
    void process(double dt) override;

private:
    void _hit();
    void _finish();
    void _place_key();
    void _show_labels();

    ButtonRush rules_;
    tk::Widget* play_area_ = nullptr;
    tk::Widget* glow_ = nullptr;
    KitButton* key_ = nullptr;
    tk::Label* time_label_ = nullptr;
    tk::Label* score_label_ = nullptr;
    MotionBox* score_motion_ = nullptr;
    tk::EffectsLayer* effects_ = nullptr;
    std::int64_t shown_seconds_ = -1;
    std::int64_t shown_score_ = -1;
    std::int64_t shown_multiplier_ = -1;
};

}  // namespace velloran::ui
