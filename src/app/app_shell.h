#pragma once
// The one root widget of the game's window: the star field, the frame with the top bar,
// the screen area and the navigation bar, the toast banner, the safe area, the back action
// and the saves when the app pauses, loses focus or closes.

#include <array>
#include <deque>
#include <string_view>
#include <vector>
#include <string>

#include "app/app_display.h"
#include "services/game_manager.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/label.h"
#include "utilities/signal.h"

namespace velloran {

class Services;
namespace ui {
class Screen;
}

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
    // How long a message shows on its own, and how long when others wait behind it.
    static constexpr double kToastSeconds = 3.4;
    static constexpr double kToastHurriedSeconds = 1.6;
    static constexpr double kBannerSeconds = 4.0;
    static constexpr double kBannerHurriedSeconds = 2.4;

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

    // Seconds the message on show has left; 0 when none shows.
    double toast_time() const { return toast_time_; }
    tk::Panel& toast_banner() const { return *toast_; }
    tk::Label& toast_label() const { return *toast_label_; }
    // The small line over a banner's text ("Achievement unlocked"); hidden for a toast.
    tk::Label& toast_kicker() const { return *toast_kicker_; }
    // Whether the message on show is a banner for something earned.
    bool showing_banner() const { return shown_.banner; }
    // Messages waiting behind the one on show.
    std::size_t waiting_messages() const { return waiting_.size(); }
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
    void _build_frame();
    void _show_screen(const std::string& name);
    void _show_toast(const std::string& message);
    void _show_moment(const Moment& moment);
    struct Message {
        std::string text;
        std::string kicker;
        bool banner = false;
        friend bool operator==(const Message&, const Message&) = default;
    };
    // Queues the message, or merges it with the same one on show or waiting.
    void _queue_message(Message message);
    void _start_message(Message message);
    // How long the message on show lasts, given what waits behind it.
    double _message_life() const;
    // Where the banner goes: at the top of the column unless that would cover what the
    // screen keeps clear (the speech bubble and the creature's face).
    tk::Rect _banner_rect(const tk::Rect& column);
    void _refresh_top();
    // The screen on show (the newest visible one), or null.
    const ui::Screen* _current_screen() const;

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
    tk::Label* toast_kicker_ = nullptr;
    double toast_time_ = 0.0;
    // The message on show (empty text when none) and how long it has shown.
    Message shown_;
    double shown_for_ = 0.0;
    std::deque<Message> waiting_;
    bool safe_area_pending_ = true;
    Connection screen_connection_;
    Connection toast_connection_;
    Connection moment_connection_;
    Connection state_connection_;
};

}  // namespace velloran
