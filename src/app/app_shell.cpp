/*
 * Builds the window's lasting frame (stars, top bar, screen area, navigation bar and message
 * banner) and swaps screens inside it. Navigation goes through the game: a button calls `go`, the
 * game's screen_changed signal comes back, and _show_screen replaces the child of the screen area.
 * Toasts and moments share one banner and one waiting queue, which `process` counts down and moves
 * along frame by frame. An empty `shown_.text` stands for "no message on show" throughout. The
 * widget pointers are set once in _build_frame, which therefore has to run before any signal
 * handler.
 */
#include "app/app_shell.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/layout_scale.h"
#include "app/star_field.h"
#include "services/services.h"
#include "ui/screens.h"
#include "ui/ui_kit.h"

namespace velloran {

using ui::UIKit;

namespace {

// The order is left, top, right, bottom. These are the frame's first margins and also the least
// that safe_area_margins returns.
constexpr tk::Insets kBaseMargins{16, 12, 16, 10};
constexpr tk::Color kNavIdle = tk::Color::hex(0x6d6294);

}  // namespace

std::array<Star, 48> make_stars() {
    std::array<Star, 48> stars{};
    for (std::size_t index = 0; index < stars.size(); ++index) {
        const double i = static_cast<double>(index);
        stars[index] = Star{std::fabs(std::sin(i * 12.9898)), std::fabs(std::cos(i * 78.233)), 1.1 + std::fmod(i, 2.5),
                            0.12 + std::fmod(i * 0.17, 0.35)};
    }
    return stars;
}

// Turns the pixel gaps between the window and its safe rectangle into layout units, and keeps the
// larger of gap and base margin per side. With a 1080 x 1920 window showing 720 x 1280 units and a
// safe area starting at y = 90, the top gap is 90 * 1280 / 1920 = 60, which beats the base 12.
tk::Insets safe_area_margins(const SafeAreaInput& input) {
    const double W = input.window_px.w;
    const double H = input.window_px.h;
    const tk::Rect& safe = input.safe_px;
    tk::Insets margins = kBaseMargins;
    // A window or safe area with no real size yet would divide by zero or give huge margins, so
    // the base margins stand until both are known.
    if (W > 1 && H > 1 && safe.w > 1 && safe.h > 1) {
        const double kx = input.visible_units.w / W;
        const double ky = input.visible_units.h / H;
        margins.left = std::max(kBaseMargins.left, safe.x * kx);
        margins.top = std::max(kBaseMargins.top, safe.y * ky);
        margins.right = std::max(kBaseMargins.right, (W - safe.x - safe.w) * kx);
        margins.bottom = std::max(kBaseMargins.bottom, (H - safe.y - safe.h) * ky);
    }
    // Cut to whole units: a margin of 33.3 becomes 33.
    return {std::trunc(margins.left), std::trunc(margins.top), std::trunc(margins.right), std::trunc(margins.bottom)};
}

AppShell::AppShell(Services& services, AppDisplay& display)
    : services_(services), display_(display), stars_(make_stars()) {
    set_theme(UIKit::theme());
    set_pointer_filter(tk::PointerFilter::ignore);
    // The handlers connected below write through the label, bar and banner pointers that this call
    // sets.
    _build_frame();

    GameManager& game = services_.game;
    screen_connection_ = game.screen_changed.connect([this](const std::string& name) { _show_screen(name); });
    toast_connection_ = game.toast_requested.connect([this](const std::string& message) { _show_toast(message); });
    moment_connection_ = game.moment_requested.connect([this](const Moment& moment) { _show_moment(moment); });
    state_connection_ = game.state_changed.connect([this] { _refresh_top(); });
    // Messages queued before the shell existed take the normal path: the first one shows at once
    // and the others wait, toasts ahead of moments.
    for (const std::string& message : game.take_toast_queue()) {
        _show_toast(message);
    }
    for (const Moment& moment : game.take_moment_queue()) {
        _show_moment(moment);
    }
    // The current screen was chosen before the connection above was made, so it has to be built
    // here.
    _show_screen(game.screen());
    _refresh_top();
}

AppShell::~AppShell() = default;

void AppShell::_build_frame() {
    add<StarField>(stars_);
    // The star field is the first child added, which is why it is found at index 0.
    UIKit::fill(child(0));

    frame_ = &add<tk::MarginContainer>(kBaseMargins);
    UIKit::fill(*frame_);
    frame_->set_pointer_filter(tk::PointerFilter::ignore);
    auto& column = frame_->add<tk::VBox>();
    column.set_spacing(6.0);
    column.set_pointer_filter(tk::PointerFilter::ignore);

    auto& top = column.add_child(UIKit::panel());
    top.set_name("top_bar");
    top_bar_ = &top;
    auto& row = top.add<tk::HBox>();
    row.set_spacing(8.0);
    // Level and gems keep a width of their own (already single-line, so the row's one-line
    // rule leaves their minimum alone); the coins take the spare width.
    const auto fixed_width = [](tk::Label& label, double width) {
        label.set_wrap(tk::TextWrap::none);
        label.set_overflow(tk::TextOverflow::ellipsis);
        label.set_h_expand(false);
        label.set_min_size({width, 0.0});
    };
    level_label_ = &row.add_child(UIKit::label("Lv 1", 16.0, UIKit::LILAC));
    fixed_width(*level_label_, 64.0);
    level_label_->set_v_align(tk::VAlign::center);
    coins_label_ = &row.add_child(UIKit::label("Coins 0", 18.0, UIKit::GOLD));
    gems_label_ = &row.add_child(UIKit::label("Gems 0", 18.0, UIKit::MINT));
    fixed_width(*gems_label_, 140.0);
    gems_label_->set_h_align(tk::TextAlign::right);

    screen_area_ = &column.add<tk::Widget>();
    screen_area_->set_name("screen_area");
    screen_area_->set_h_expand(true);
    screen_area_->set_v_expand(true);
    screen_area_->set_clip_children(true);
    screen_area_->set_pointer_filter(tk::PointerFilter::ignore);

    auto& nav = column.add<tk::HBox>();
    nav.set_name("nav_bar");
    nav.set_spacing(4.0);
    nav.set_min_size({0.0, 72.0});
    nav.set_pointer_filter(tk::PointerFilter::ignore);
    nav_bar_ = &nav;
    // Screens without a caption get no button here, though they can still be reached through the
    // game's `go`.
    for (const ui::ScreenEntry& entry : ui::screen_table()) {
        if (entry.nav_caption.empty()) {
            continue;
        }
        auto& button = nav.add_child(UIKit::button(services_.audio, std::string(entry.nav_caption), UIKit::LILAC));
        button.set_min_size({0.0, 64.0});
        button.set_h_expand(true);
        button.set_font_size(14.0);
        // The callback keeps its own copy of the name and only asks the game to go there. The
        // screen changes when screen_changed comes back, so buttons and other callers share one
        // path.
        button.on_action = [this, key = std::string(entry.name)] { services_.game.go(key); };
        nav_buttons_.push_back(NavButton{std::string(entry.name), entry.nav_caption, entry.marks_daily_gift, &button});
    }

    toast_ = &add<tk::Panel>();
    toast_->set_style(tk::StyleBox{UIKit::PANEL, 22.0, 0.0, UIKit::TRANSPARENT, tk::Insets{14, 14, 14, 14}});
    toast_->set_name("toast");
    toast_->set_pointer_filter(tk::PointerFilter::ignore);
    toast_->set_visible(false);
    auto& lines = toast_->add_child(UIKit::vbox(4.0));
    lines.set_pointer_filter(tk::PointerFilter::ignore);
    toast_kicker_ = &lines.add_child(UIKit::label("", 16.0, UIKit::GOLD));
    toast_kicker_->set_h_align(tk::TextAlign::center);
    toast_kicker_->set_pointer_filter(tk::PointerFilter::ignore);
    toast_kicker_->set_visible(false);
    toast_label_ = &lines.add_child(UIKit::label("", 18.0, UIKit::TEXT));
    toast_label_->set_h_align(tk::TextAlign::center);
    toast_label_->set_pointer_filter(tk::PointerFilter::ignore);
}

// Centres the content column across the full height. With a 720 column in a 1001 window the left
// edge is floor(281 / 2) = 140, a whole unit.
tk::Rect AppShell::column_rect() const {
    const double width = column_width(rect().size());
    return {std::floor((rect().w - width) / 2.0), 0.0, width, rect().h};
}

void AppShell::layout_children() {
    // The star field fills the window; the frame and the banner keep to the content column,
    // which is the whole window unless the window is wider than a column.
    const tk::Rect column = column_rect();
    for (const auto& c : children()) {
        // A hidden banner is not placed, so _start_message asks for a new layout when it shows
        // one.
        if (!c->is_visible()) continue;
        if (c.get() == frame_) {
            set_child_rect(*c, column);
        } else if (c.get() == toast_) {
            set_child_rect(*c, _banner_rect(column));
        } else {
            set_child_rect(*c, local_rect());
        }
    }
}

void AppShell::_show_screen(const std::string& name) {
    // The old screen may be running the callback that brought us here: hide it now and let
    // the tree destroy it at the end of the frame.
    if (screen_area_->tree() == nullptr) {
        // Outside a tree there is no end of frame to wait for, so the old children go at once.
        screen_area_->clear_children();
    }
    for (std::size_t i = 0; i < screen_area_->child_count(); ++i) {
        // Hiding also matters for lookups: _current_screen and handle_back skip hidden screens, so
        // the old one is passed over while it waits to be freed.
        screen_area_->child(i).set_visible(false);
        screen_area_->child(i).queue_free();
    }
    auto screen = ui::build_screen(name, services_);
    UIKit::fill(*screen);
    screen->on_top_bar_changed = [this] { _refresh_top(); };
    shown_screen_ = std::string(ui::shown_screen(name).name);
    screen_area_->add_child(std::move(screen));

    const bool immersive = ui::is_immersive(name);
    top_bar_->set_visible(!immersive);
    nav_bar_->set_visible(!immersive);
    for (const NavButton& nav : nav_buttons_) {
        UIKit::style_button(*nav.button, nav.key == name ? UIKit::MINT : kNavIdle);
        // Set again after the restyle, so the caption stays at 14 whatever size the style brings.
        nav.button->set_font_size(14.0);
    }
    // Runs after the new screen is in place, because that screen may hold back the figures to
    // show.
    _refresh_top();
}

void AppShell::_refresh_top() {
    level_label_->set_text("Lv " + std::to_string(services_.game.player_level()));
    ui::TopBarFigures figures{services_.economy.coins(), services_.economy.gems()};
    if (const ui::Screen* screen = _current_screen()) {
        // A screen may hold the shown figures at its own values. If it holds 100 coins while the
        // economy has 150, the bar says 100 until the screen lets go and on_top_bar_changed or a
        // state change brings us here again.
        figures = screen->held_top_bar().value_or(figures);
    }
    coins_label_->set_text("Coins " + std::to_string(figures.coins));
    gems_label_->set_text("Gems " + std::to_string(figures.gems));
    const bool gift_waits = services_.game.has_unclaimed_daily() && services_.game.is_onboarded();
    for (const NavButton& nav : nav_buttons_) {
        if (nav.marks_daily_gift) {
            // Rebuilt from the stored caption each time, so repeated refreshes never pile up
            // stars.
            nav.button->set_text(std::string(nav.caption) + (gift_waits ? " *" : ""));
        }
    }
}

const ui::Screen* AppShell::_current_screen() const {
    if (screen_area_ == nullptr) return nullptr;
    // Walks back from the last child, so the newest visible screen wins over older ones.
    for (std::size_t i = screen_area_->child_count(); i-- > 0;) {
        const auto* screen = dynamic_cast<const ui::Screen*>(&screen_area_->child(i));
        if (screen != nullptr && screen->is_visible()) return screen;
    }
    return nullptr;
}

tk::Rect AppShell::_banner_rect(const tk::Rect& column) {
    // The banner spans the column less 28 on each side, from 78 below the top edge, at least
    // 90 high and as high as a banner's two lines need.
    const double width = std::max(0.0, column.w - 56.0);
    // The height is asked for at this width because a wrapped message grows taller as the column
    // gets narrower.
    const double height = std::max(90.0, toast_->minimum_size(width).h);
    tk::Rect place{column.x + 28.0, 78.0, width, height};
    const ui::Screen* screen = _current_screen();
    if (screen == nullptr) {
        return place;
    }
    // Below whatever it would cover, as often as needed; above it when that leaves the
    // screen area; where it was when neither fits.
    const std::vector<tk::Rect> clear = screen->keep_clear_rects();
    const tk::Rect area = screen_area_->global_rect();
    const auto covers = [&clear](const tk::Rect& r) {
        return std::any_of(clear.begin(), clear.end(),
                           [&r](const tk::Rect& c) { return c.w > 0 && c.h > 0 && r.overlaps(c); });
    };
    tk::Rect below = place;
    // One move can land on another rectangle, so it tries up to four times. A banner at 78 to 168
    // over a rectangle at 100 to 200 moves to 208; if another spans 250 to 300, it moves again to
    // 308.
    for (int tries = 0; tries < 4 && covers(below); ++tries) {
        double bottom = below.y;
        for (const tk::Rect& c : clear) {
            if (below.overlaps(c)) bottom = std::max(bottom, c.y + c.h + 8.0);
        }
        below.y = bottom;
    }
    if (!covers(below) && below.y + below.h <= area.y + area.h) {
        return below;
    }
    // Above means above the highest of the rectangles, not just the one hit. With the highest at
    // 300 and a banner 90 high, the place is 300 - 8 - 90 = 202.
    double top = area.y + area.h;
    for (const tk::Rect& c : clear) top = std::min(top, c.y);
    tk::Rect above = place;
    above.y = top - 8.0 - place.h;
    if (above.y >= 0.0 && !covers(above)) {
        return above;
    }
    return place;
}

void AppShell::_show_toast(const std::string& message) {
    if (message.empty()) {
        // An empty text would be taken for "nothing on show" by _queue_message and `process`.
        return;
    }
    _queue_message(Message{message, "", false});
}

void AppShell::_show_moment(const Moment& moment) { _queue_message(Message{moment.text(), moment.kicker, true}); }

// A message has one of four ends: it renews its equal on show, is dropped because its equal
// already waits, joins the queue, or starts at once when nothing shows.
void AppShell::_queue_message(Message message) {
    if (toast_ == nullptr) {
        return;
    }
    // The same message again only keeps the one on show up for its full time.
    const bool showing = !shown_.text.empty();
    if (showing && message == shown_) {
        shown_for_ = 0.0;
        toast_time_ = _message_life();
        // The repeat may arrive in the middle of the fade, so the banner is made opaque again at
        // once.
        toast_->set_opacity(1.0);
        return;
    }
    if (std::find(waiting_.begin(), waiting_.end(), message) != waiting_.end()) {
        return;
    }
    if (showing) {
        // Pushed before _message_life is asked, since that picks the hurried time only when the
        // queue holds something. If the hurried life were 2 seconds and the message had shown for
        // 3, the time left would be 0 and the next `process` would end it.
        waiting_.push_back(std::move(message));
        // The one on show may have less time left now that another waits.
        toast_time_ = std::max(0.0, _message_life() - shown_for_);
        // The loop may be asleep until the old fade time, so it is woken to count from the new
        // one.
        wake_in(0.0);
        return;
    }
    _start_message(std::move(message));
}

// The same widgets serve toasts and moments, so kicker, size, weight and style are set for both
// kinds; anything left out would carry over from the message before.
void AppShell::_start_message(Message message) {
    shown_ = std::move(message);
    shown_for_ = 0.0;
    toast_label_->set_text(shown_.text);
    toast_kicker_->set_text(shown_.kicker);
    toast_kicker_->set_visible(shown_.banner);
    toast_label_->set_font_size(shown_.banner ? 20.0 : 18.0);
    toast_label_->set_font_weight(shown_.banner ? tk::FontWeight::bold : tk::FontWeight::regular);
    if (shown_.banner) {
        toast_->set_style(tk::StyleBox{UIKit::PANEL_HI, 22.0, 3.0, UIKit::GOLD, tk::Insets{14, 12, 14, 12}});
    } else {
        toast_->set_style(tk::StyleBox{UIKit::PANEL, 22.0, 0.0, UIKit::TRANSPARENT, tk::Insets{14, 14, 14, 14}});
    }
    toast_->set_visible(true);
    toast_->set_opacity(1.0);
    // Comes after `shown_` is set, because the life depends on whether this message is a banner.
    toast_time_ = _message_life();
    queue_layout();
}

// The full time for the kind of message on show, shortened once another waits. The callers
// subtract what has already passed.
double AppShell::_message_life() const {
    const bool hurried = !waiting_.empty();
    if (shown_.banner) {
        return hurried ? kBannerHurriedSeconds : kBannerSeconds;
    }
    return hurried ? kToastHurriedSeconds : kToastSeconds;
}

void AppShell::process(double dt) {
    if (safe_area_pending_) {
        // The first safe area goes in at the end of the first frame.
        safe_area_pending_ = false;
        call_deferred([this] { apply_safe_area(); });
    }
    if (shown_.text.empty()) {
        return;
    }
    // `toast_time_` is what is left and `shown_for_` what has passed. The second lets
    // _queue_message work out the time left again when the life gets shorter.
    toast_time_ -= dt;
    shown_for_ += dt;
    // Fully opaque until the last second (a quarter second when another waits), so the loop
    // may sleep until the fade begins.
    const double fade = waiting_.empty() ? 1.0 : 0.25;
    // With nothing waiting, 0.5 seconds left gives an opacity of 0.5. With another waiting it
    // gives 0.5 / 0.25 = 2, clamped to 1, so the fade has not begun.
    toast_->set_opacity(std::clamp(toast_time_ / fade, 0.0, 1.0));
    toast_->set_animating(toast_time_ > 0.0 && toast_time_ <= fade);
    if (toast_time_ > fade) {
        // With 2.5 seconds left and a fade of 1, the next wake is asked for in 1.5 seconds.
        wake_in(toast_time_ - fade);
    }
    // The screen may have moved what the banner keeps clear of.
    if (toast_time_ > 0.0 && _banner_rect(column_rect()) != toast_->rect()) {
        queue_layout();
    }
    if (toast_time_ <= 0.0) {
        toast_->set_animating(false);
        toast_->set_visible(false);
        // Cleared before the next message starts, so when none waits the shell is back to idle and
        // the early return above applies.
        shown_ = Message{};
        toast_time_ = 0.0;
        if (!waiting_.empty()) {
            // Taken out of the queue before it starts; otherwise it would count as waiting behind
            // itself and the last message would get the hurried time.
            Message next = std::move(waiting_.front());
            waiting_.pop_front();
            _start_message(std::move(next));
        }
    }
}

// Reads all three sizes afresh on each call, so callers need only say that something may have
// changed.
void AppShell::apply_safe_area() {
    const SafeAreaInput input{display_.window_pixels(), display_.visible_units(), display_.safe_rect_pixels()};
    frame_->set_margins(safe_area_margins(input));
}

// Offers the back action to the top popup, then to the visible screen, then to the screen's back
// target. False means that none of them took it, and the caller decides what happens.
bool AppShell::handle_back() {
    // An open popup owns the back action: the top one closes (its button's action unrun)
    // unless it was made to ignore back or to press its button.
    if (ui::PopupLayer* popup = UIKit::top_popup(*screen_area_)) {
        popup->back();
        return true;
    }
    // Then the screen on show, which may keep back for itself (the crawl asks first).
    for (std::size_t i = screen_area_->child_count(); i-- > 0;) {
        auto* screen = dynamic_cast<ui::Screen*>(&screen_area_->child(i));
        if (screen != nullptr && screen->is_visible()) {
            if (screen->handle_back()) {
                return true;
            }
            // Only the newest visible screen is asked; when it declines, the back target decides.
            break;
        }
    }
    const std::string_view target = ui::back_target(services_.game.screen());
    if (target.empty()) {
        return false;
    }
    services_.game.go(std::string(target));
    return true;
}

// Looks up by screen name, not by caption. A screen without a caption has no button, so asking for
// it throws.
tk::Button& AppShell::nav_button(std::string_view key) const {
    for (const NavButton& nav : nav_buttons_) {
        if (nav.key == key) {
            return *nav.button;
        }
    }
    throw std::out_of_range("no navigation button " + std::string(key));
}

// Focus loss and closing come through here too, so all three run the same two save steps in the
// same order.
void AppShell::app_paused() {
    services_.save.lifecycle_save();
    services_.save.save_now();
}

void AppShell::focus_lost() { app_paused(); }

// The safe area may have changed while the window was out of focus, so the margins are worked out
// again.
void AppShell::focus_gained() { apply_safe_area(); }

void AppShell::window_resized() { apply_safe_area(); }

void AppShell::close_requested() {
    // Saved before quitting is asked for, since the frame loop ends after the current frame.
    app_paused();
    display_.quit();
}

}  // namespace velloran
