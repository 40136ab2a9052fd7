#pragma once
// The one root widget of the game's window: the star field, the frame with the top bar,
// the screen area and the navigation bar, the toast banner, the safe area, the back action
// and the saves when the app pauses, loses focus or closes.

#include <array>
#include <string_view>
#include <vector>
#include <string>

#include "app/app_display.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/label.h"
#include "utilities/signal.h"

namespace velloran {

class Services;

struct Star {
    double x = 0.0;  // 0..1 of the width
    double y = 0.0;  // 0..1 of the height
    double r = 0.0;
    double a = 0.0;
};

// The 48 stars of the background, fixed for every run.
std::array<Star, 48> make_stars();

struct SafeAreaInput {
    tk::Size window_px;
    tk::Size visible_units;
    tk::Rect safe_px;
};

// Frame margins in layout units: the base margins, widened to clear the safe rectangle.
tk::Insets safe_area_margins(const SafeAreaInput& input);

class AppShell : public tk::Widget {
public:
    static constexpr double kToastSeconds = 3.4;

    AppShell(Services& services, AppDisplay& display);
    ~AppShell() override;

    // The platform's back action; true when the shell handled it.
    bool handle_back();
    void app_paused();
    void focus_lost();
    void focus_gained();
    void window_resized();
    // Saves, then quits.
    void close_requested();
    void apply_safe_area();

    double toast_time() const { return toast_time_; }
    tk::Panel& toast_banner() const { return *toast_; }
    tk::Label& toast_label() const { return *toast_label_; }
    tk::Widget& screen_area() const { return *screen_area_; }
    tk::Widget& top_bar() const { return *top_bar_; }
    tk::Widget& nav_bar() const { return *nav_bar_; }
    // The navigation button leading to that screen (throws for a screen not in the bar).
    tk::Button& nav_button(std::string_view key) const;
    // The name of the screen actually built ("home" for a name not in the table).
    const std::string& screen() const { return shown_screen_; }
    tk::MarginContainer& frame() const { return *frame_; }
    // Where the frame sits: the whole shell, or a centred column in a wide window.
    tk::Rect column_rect() const;
    tk::Label& level_label() const { return *level_label_; }
    tk::Label& coins_label() const { return *coins_label_; }
    tk::Label& gems_label() const { return *gems_label_; }

    std::string_view kind() const override { return "AppShell"; }

protected:
    void process(double dt) override;
    void layout_children() override;

private:
    void build_frame();
    void _show_screen(const std::string& name);
    void _show_toast(const std::string& message);
    void _refresh_top();

    Services& services_;
    AppDisplay& display_;
    std::array<Star, 48> stars_;
    tk::MarginContainer* frame_ = nullptr;
    tk::Widget* top_bar_ = nullptr;
    tk::Label* level_label_ = nullptr;
    tk::Label* coins_label_ = nullptr;
    tk::Label* gems_label_ = nullptr;
    tk::Widget* screen_area_ = nullptr;
    tk::Widget* nav_bar_ = nullptr;
    struct NavButton {
        std::string key;
        std::string_view caption;
        bool marks_daily_gift = false;
        tk::Button* button = nullptr;
    };
    std::vector<NavButton> nav_buttons_;
    std::string shown_screen_;
    tk::Panel* toast_ = nullptr;
    tk::Label* toast_label_ = nullptr;
    double toast_time_ = 0.0;
    bool safe_area_pending_ = true;
    Connection screen_connection_;
    Connection toast_connection_;
    Connection state_connection_;
};

}  // namespace velloran
