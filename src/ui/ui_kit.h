#pragma once
// The game's look in one place: the palette, rarity colours, app-wide style defaults and
// the factories every screen builds its widgets with.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/label.h"
#include "toolkit/progress_bar.h"
#include "toolkit/scroll_area.h"
#include "toolkit/style.h"

namespace velloran {
class AudioManager;
class CreatureVisual;
class Services;
}  // namespace velloran

namespace velloran::ui {

using tk::Color;

// A button of the kit: every press plays "ui" before the caller's action runs.
class KitButton : public tk::Button {
public:
    KitButton(AudioManager& audio, std::string text);
    std::function<void()> on_action;
};

// A popup's dim layer, the root of a kit popup. The back action closes the topmost one
// without running its button's action, unless it is made to ignore back or to press its
// button (a popup that ends a screen, where closing alone would leave the player stranded).
class PopupLayer : public tk::Panel {
public:
    void set_closes_on_back(bool closes) { closes_on_back_ = closes; }
    bool closes_on_back() const { return closes_on_back_; }
    void set_back_presses_button(bool presses) { back_presses_button_ = presses; }
    // What the back action does to this popup: press its button, close it, or nothing.
    void back();
    // The button's whole action (close, then the caller's); set by the kit.
    void set_button_action(std::function<void()> action) { button_action_ = std::move(action); }
    void press_button();
    // Hides the popup now and frees it at the end of the frame.
    void close();
    const std::string& title() const { return title_; }
    void set_title(std::string title) { title_ = std::move(title); }

    std::string_view kind() const override { return "Popup"; }

private:
    bool closes_on_back_ = true;
    bool back_presses_button_ = false;
    std::function<void()> button_action_;
    std::string title_;
};

// A meter's bar. Under its warning line it is outlined and marked with a "!" at its end,
// so the warning reads whatever the meter's own colour.
class MeterBar : public tk::ProgressBar {
public:
    void set_warning(bool warning);
    bool warning() const { return warning_; }
    std::string_view kind() const override { return "ProgressBar"; }

protected:
    void draw_self(tk::Canvas& canvas) override;

private:
    bool warning_ = false;
};

// What `UIKit::meter` builds; the caller places `box` and keeps the pointers to update it.
struct Meter {
    std::unique_ptr<tk::VBox> box;
    MeterBar* bar = nullptr;
    tk::Label* caption = nullptr;
    Color color;
    // Recolours the filled part at once.
    void set_fill_color(Color fill) const { bar->set_fill_color(fill); }
    // The warning look (outline and mark) on or off.
    void set_warning(bool warning) const { bar->set_warning(warning); }
};

struct UIKit {
    static constexpr Color BG = Color::hex(0x140e2e);
    static constexpr Color BG_DEEP = Color::hex(0x0c0820);
    static constexpr Color PANEL = Color::hex(0x241a4a);
    static constexpr Color PANEL_HI = Color::hex(0x31255f);
    static constexpr Color MINT = Color::hex(0x5ee6b0);
    static constexpr Color GOLD = Color::hex(0xffc857);
    static constexpr Color PINK = Color::hex(0xff7ab2);
    static constexpr Color BLUE = Color::hex(0x7ec8ff);
    static constexpr Color LILAC = Color::hex(0xcbb7ff);
    static constexpr Color TEXT = Color::hex(0xf6f2ff);
    static constexpr Color MUTED = Color::hex(0xb7a6de);
    static constexpr Color DANGER = Color::hex(0xff6d84);
    static constexpr Color INK = Color::hex(0x140c28);
    // A meter under its warning line: its outline and mark.
    static constexpr Color WARNING_MARK = TEXT;

    static constexpr Color FIELD_BG = Color::hex(0x120b28);
    static constexpr Color DISABLED_FILL = Color::hex(0x2a2348);
    static constexpr Color DISABLED_BORDER = Color::hex(0x5c547a);
    static constexpr Color DISABLED_TEXT = Color::hex(0x8d84aa);
    static constexpr Color COMMON = Color::hex(0xc5d0e0);
    static constexpr Color EPIC = Color::hex(0xd59bff);
    static constexpr Color TRANSPARENT = Color{0.0, 0.0, 0.0, 0.0};

    static Color rarity_color(std::string_view rarity);
    // The app-wide defaults, applied by the shell to its whole tree.
    static std::shared_ptr<const tk::Theme> theme();
    // Restyles all four states of a button from an accent and an optional fill.
    static void style_button(tk::Button& button, Color accent, Color fill = TRANSPARENT);
    static std::unique_ptr<KitButton> button(AudioManager& audio, std::string text, Color accent = MINT);
    static std::unique_ptr<tk::Label> label(std::string text, double size = 20.0, Color color = TEXT);
    static std::unique_ptr<tk::Panel> panel();
    static Meter meter(std::string caption, Color color);
    static std::unique_ptr<tk::ScrollArea> scroll();
    // Lets drags on the widget and its non-interactive descendants scroll an enclosing area.
    static void allow_drag_scroll(tk::Widget& widget);
    static std::unique_ptr<tk::VBox> vbox(double spacing = 10.0);
    static void fill(tk::Widget& widget);
    // A modal card over `host`; returns its dim layer (the popup's root).
    static PopupLayer& popup(AudioManager& audio, tk::Widget& host, const std::string& title, const std::string& body,
                             const std::string& ok_text = "OK", std::function<void()> on_ok = nullptr);
    // A popup asking before something that cannot be undone: its confirm button is drawn in
    // DANGER, and a second button (and the back action) close it with nothing done.
    static PopupLayer& danger_confirm(AudioManager& audio, tk::Widget& host, const std::string& title,
                                      const std::string& body, const std::string& confirm_text,
                                      std::function<void()> on_confirm, const std::string& cancel_text);
    // The open popup drawn on top inside `root`, or null.
    static PopupLayer* top_popup(tk::Widget& root);

    // The one-line rule: a label in a horizontal row becomes a single line with an ellipsis.
    static void apply_one_line_rule(tk::Label& label);

    // One builder for both: the button's accent, and a cancel button when its text is set.
    static PopupLayer& build_popup(AudioManager& audio, tk::Widget& host, const std::string& title,
                                   const std::string& body, const std::string& ok_text, std::function<void()> on_ok,
                                   Color ok_accent, const std::string& cancel_text);

    // ---- Pieces several screens share ----
    // A panel added to `parent` with a heading in gold; gives the column below the heading.
    static tk::VBox& card(tk::Widget& parent, const std::string& heading, std::string name = {});
    // A mini-game's header row added to `parent`, starting with its "Back" button; the
    // caller adds the time and score after it.
    static tk::HBox& game_header(tk::Widget& parent, AudioManager& audio, std::function<void()> on_back);

    // How a figure sits in an area of its own: the area's height, the figure's scale, and
    // how far below the area's top its centre goes (it stays centred across the width).
    struct FigureArea {
        double height = 120.0;
        double scale = 1.0;
        double anchor_y = 80.0;
        // 0 takes the width the parent gives.
        double width = 0.0;
    };
    // An area `height` tall whose figure, at any stage, form and moment, stays inside it
    // (with a small margin), drawn no larger than `max_scale`.
    static FigureArea fitted_figure_area(double height, double max_scale = 1.3);
    // Adds the area to `parent` with a figure inside, re-anchored whenever the area is
    // resized; gives the figure for the caller to set up (creature, live, stage, silhouette).
    static CreatureVisual& figure_area(tk::Widget& parent, Services& services, const FigureArea& area);
};

// ---- Pieces several screens share: widgets ----

// Holds one widget and, for a moment, shakes it sideways or swells it about its centre.
// Only the drawing moves: layout and hit testing keep the widget where it is.
class MotionBox : public tk::Widget {
public:
    // The held widget, stretched over the box.
    template <class T>
    T& hold(std::unique_ptr<T> child) {
        T& held = static_cast<T&>(add_child(std::move(child)));
        UIKit::fill(held);
        return held;
    }
    void shake(double seconds, double amplitude = 12.0);
    void swell(double seconds, double scale = 1.3);
    // Where the swell grows from, as a fraction of the box (the centre by default).
    void set_swell_pivot(tk::Vec2 fraction) { pivot_ = fraction; }
    bool is_moving() const { return shake_left_ > 0.0 || swell_left_ > 0.0; }

    std::string_view kind() const override { return "MotionBox"; }

protected:
    void process(double dt) override;
    void apply_draw_transform(tk::Canvas& canvas) override;

private:
    double shake_total_ = 0.0;
    double shake_left_ = 0.0;
    double amplitude_ = 0.0;
    double swell_total_ = 0.0;
    double swell_left_ = 0.0;
    double scale_ = 1.0;
    tk::Vec2 pivot_{0.5, 0.5};
};

}  // namespace velloran::ui
