#pragma once
// Where the player spends most of the game: the active Zeradod in its room with a speech
// bubble, its five meters, the snacks in the bag, six care buttons and the first tips.
// Built afresh each time it is shown; it welcomes the player back when it is built.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "services/action_result.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/effects.h"
#include "toolkit/label.h"
#include "ui/care_effects.h"
#include "ui/screen.h"
#include "ui/ui_kit.h"

namespace velloran {
class Services;
class CreatureVisual;
}  // namespace velloran

namespace velloran::ui {

class HomeScreen : public Screen {
public:
    // The least height of the room; a taller window gives the room what the rest leaves.
    static constexpr double kRoomHeight = 340.0;
    // Wider than this many times its height, the room stands beside the meters and buttons.
    static constexpr double kSideBySide = 1.15;
    // The top of the room kept for the speech bubble, and the figure's margin elsewhere.
    static constexpr double kBubbleBand = 64.0;
    static constexpr double kFigureMargin = 10.0;
    // The largest scale the figure is drawn at, however big the room: its size before the
    // room grew (a larger figure repaints more each idle frame; measured, it cost the idle
    // home screen about a tenth more).
    static constexpr double kMaxFigureScale = 1.45;
    static constexpr double kTapZone = 180.0;
    // How long a meter bar takes to reach a care action's new value; its caption shows the
    // value at once, and the needs' own drift is shown without easing.
    static constexpr double kMeterEaseSeconds = 0.25;

    explicit HomeScreen(Services& services);
    ~HomeScreen() override;

    // The food "Feed" gives: the first in stock of kibble, berry, soda, golden chip; "" for none.
    std::string feed_choice() const;
    // The toy "Play" uses: the first owned of puzzle, marble, clicker; "" for none.
    std::string toy_choice() const;
    // Whether "Bath" uses soap: soap in the bag and cleanliness below 70.
    bool bath_uses_soap();

    // The tips shown while the tutorial step is below their number.
    static const std::array<std::string, 3>& tips();

    tk::Label& bubble_label() const { return *bubble_label_; }
    tk::Panel& bubble() const { return *bubble_; }
    tk::Label& name_label() const { return *name_label_; }
    tk::Label& stage_label() const { return *stage_label_; }
    tk::Widget& food_row() const { return *food_row_; }
    tk::Widget& tips_panel() const { return *tips_panel_; }
    tk::Label& tip_label() const { return *tip_label_; }
    tk::Button& tap_zone() const { return *tap_zone_; }
    tk::Widget& room() const { return *room_; }
    // The scrolling part with the name, meters, food row, care buttons and tips.
    tk::Widget& panel_area() const { return *scroll_; }
    CreatureVisual& figure() const { return *figure_; }
    const Meter& meter(std::size_t index) const { return meters_.at(index); }
    // The care buttons in their order: Feed, Pet, Play, Bath, Sleep, Potion.
    KitButton& action_button(std::size_t index) const { return *action_buttons_.at(index); }
    // The cooldown line of a care button; null for "Sleep", which has no cooldown.
    CooldownLine* cooldown_line(std::size_t index) const { return cooldown_lines_.at(index); }
    // The care bursts, and the floating numbers beside the captions: two layers over
    // everything but popups, so each repaints only around what it shows.
    tk::EffectsLayer& effects() const { return *effects_; }
    tk::EffectsLayer& numbers() const { return *numbers_; }

    // The dim layer over the room while the creature sleeps.
    tk::Panel& room_dim() const { return *room_dim_; }
    std::vector<tk::Rect> keep_clear_rects() const override;

    std::string_view kind() const override { return "HomeScreen"; }

protected:
    void process(double dt) override;
    void refresh() override;

private:
    void _build();
    void _update_meters(double dt);
    void _layout_room();
    void _welcome_back();
    void _handle(const ActionResult& result);
    void _feed(const std::string& food);
    // Runs a care action and, when it works, shows its burst and a floating number beside
    // every meter caption whose number changed; a refusal shows none of it.
    ActionResult _care(CareBurst burst, const std::function<ActionResult()>& action);
    // The Sleep button's caption, the room's dimming and the weak hint follow the creature.
    void _update_sleep_look();
    void _show_feedback(CareBurst burst, const std::array<std::int64_t, 5>& before);
    std::array<std::int64_t, 5> _caption_numbers();

    // Places the room and the panel; laid out again when the panel's content changes.
    tk::Widget* frame_ = nullptr;
    tk::Widget* panel_content_ = nullptr;
    double panel_wanted_ = -1.0;
    tk::Widget* room_ = nullptr;
    CreatureVisual* figure_ = nullptr;
    tk::Button* tap_zone_ = nullptr;
    tk::Panel* bubble_ = nullptr;
    tk::Label* bubble_label_ = nullptr;
    tk::Label* name_label_ = nullptr;
    tk::Label* stage_label_ = nullptr;
    std::vector<Meter> meters_;
    // The whole number each caption shows, so a caption is formatted only when it changes.
    std::vector<std::int64_t> meter_shown_;
    // Each bar's easing towards its need's value.
    struct BarEase {
        double from = 0.0;
        double to = 0.0;
        double elapsed = 0.0;
        bool started = false;
    };
    std::array<BarEase, 5> bar_ease_{};
    // A care action ran since the meters were last updated: its changes ease in.
    bool cared_ = false;
    std::vector<KitButton*> action_buttons_;
    std::vector<CooldownLine*> cooldown_lines_;
    tk::EffectsLayer* effects_ = nullptr;
    tk::EffectsLayer* numbers_ = nullptr;
    tk::Widget* scroll_ = nullptr;
    tk::Widget* food_row_ = nullptr;
    tk::Widget* tips_panel_ = nullptr;
    tk::Label* tip_label_ = nullptr;
    bool first_frame_ = true;
    tk::Panel* room_dim_ = nullptr;
    // What the Sleep button and the room show, so they change only when the creature does.
    bool sleep_look_known_ = false;
    bool shown_asleep_ = false;
    bool shown_weak_ = false;
};

}  // namespace velloran::ui
