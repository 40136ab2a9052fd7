/*
 * Puts a SnackMatch round on screen and feeds it: process() passes on the frame time and _pick()
 * the presses. Both then update the score and clock line, and whichever of them ends the round
 * calls _finish(), which reports the score and opens the closing popup. A right pick deals the
 * next order while its button is still flashing, so flash_left decides who colours a button:
 * _show_deal() leaves a flashing one alone, and process() gives it the new snack's colour when the
 * flash is over.
 */
#include "ui/snack_match_screen.h"

#include <string>

#include "services/services.h"

namespace velloran::ui {

namespace {

constexpr double kFlashSeconds = 0.3;
constexpr double kShakeSeconds = 0.2;
constexpr double kOptionHeight = 96.0;
constexpr double kOptionPicture = 72.0;
constexpr double kOrderPicture = 132.0;

std::string time_text(std::int64_t score, std::int64_t seconds) {
    return "Score " + std::to_string(score) + "   \u00b7   " + std::to_string(seconds) + "s";
}

}  // namespace

SnackMatchScreen::SnackMatchScreen(Services& services)
    : Screen(services, {Follows::nothing, RefusalSound::none}), rules_(services.platform.random) {
    // The round's clock runs every frame until it ends.
    set_ticking(true);
    AudioManager& audio = services_.audio;
    auto& column = add_child(UIKit::vbox(14.0));
    UIKit::fill(column);

    auto& header = UIKit::game_header(column, audio, [this] { services_.game.go("activities"); });
    time_label_ = &header.add_child(UIKit::label("32s", 26.0, UIKit::TEXT));
    time_label_->set_h_align(tk::TextAlign::right);
    time_label_->set_v_align(tk::VAlign::center);

    column.add_child(UIKit::label("Tap the matching snack.", 18.0, UIKit::MUTED));
    // The order and the snacks sit together in the middle of the screen.
    column.add<tk::Widget>().set_v_expand(true);

    auto& order_card = column.add_child(UIKit::panel());
    order_card.set_min_size({0.0, 150.0});
    auto& order_box = order_card.add_child(UIKit::vbox(0.0));
    order_label_ = &order_box.add_child(UIKit::label("", 52.0, UIKit::TEXT));
    order_label_->set_name("order");
    order_label_->set_visible(false);
    // The order is the snack's picture: the player matches what it looks like.
    order_picture_ = &order_box.add<ItemIcon>("", kOrderPicture);
    order_picture_->set_name("order_picture");
    order_picture_->set_h_sizing(tk::Sizing::center);

    for (std::size_t i = 0; i < options_.size(); ++i) {
        Option& option = options_[i];
        // The button sits inside a MotionBox so that a shake moves only how it is drawn, not its
        // place in the column.
        option.motion = &column.add<MotionBox>();
        option.button = &option.motion->hold(UIKit::button(audio, "Snack"));
        option.button->set_name("option:" + std::to_string(i));
        option.button->set_min_size({0.0, kOptionHeight});
        option.button->on_action = [this, i] { _pick(i); };
        // The snack's picture at the button's start, its name in the middle.
        option.picture = &option.button->add<ItemIcon>("", kOptionPicture);
        option.picture->set_name("option_picture:" + std::to_string(i));
        // Centres the picture in the button's minimum height: (96 - 72) * 0.5 leaves 12 above and
        // below.
        option.picture->set_position({18.0, (kOptionHeight - kOptionPicture) * 0.5});
    }
    column.add<tk::Widget>().set_v_expand(true);
    // Added to the screen and not to the column, so it covers the whole area and takes no room
    // from the layout.
    effects_ = &add<tk::EffectsLayer>();
    UIKit::fill(*effects_);
    // No crumbs or floating points while the player wants the screen still.
    effects_->set_allowed([&motion = services_.motion] { return !motion.reduced(); });
    // The rules dealt their first order when they were constructed. This call comes last because
    // it writes to the widgets made above.
    _show_deal();
}

void SnackMatchScreen::_show_deal() {
    const Snack& ordered = SnackMatch::snacks()[rules_.target()];
    order_label_->set_text(std::string(ordered.name));
    order_label_->set_color(ordered.color);
    order_picture_->set_item(std::string(ordered.item));
    for (std::size_t i = 0; i < options_.size(); ++i) {
        const Snack& snack = SnackMatch::snacks()[rules_.options()[i]];
        options_[i].button->set_text(std::string(snack.name));
        options_[i].picture->set_item(std::string(snack.item));
        if (options_[i].flash_left <= 0.0) {
            UIKit::style_button(*options_[i].button, snack.color);
            // style_button() resets the font size, so it is set again after each restyle.
            options_[i].button->set_font_size(26.0);
        }
    }
}

void SnackMatchScreen::_show_time() {
    // Both remembered values start at -1, which no real score or time equals, so the first call
    // writes the text. After that it changes only with the score or the whole second, not on every
    // frame.
    if (rules_.seconds_shown() == shown_seconds_ && rules_.score() == shown_score_) {
        return;
    }
    shown_seconds_ = rules_.seconds_shown();
    shown_score_ = rules_.score();
    time_label_->set_text(time_text(shown_score_, shown_seconds_));
}

void SnackMatchScreen::process(double dt) {
    for (std::size_t i = 0; i < options_.size(); ++i) {
        Option& option = options_[i];
        if (option.flash_left > 0.0) {
            option.flash_left -= dt;
            if (option.flash_left <= 0.0) {
                // The colour is looked up now and not when the flash began, because the deal has
                // changed in between.
                UIKit::style_button(*option.button, SnackMatch::snacks()[rules_.options()[i]].color);
                option.button->set_font_size(26.0);
            }
        }
    }
    if (rules_.finished()) {
        return;
    }
    const bool time_up = rules_.advance(dt);
    // Comes before _finish(), so the header already reads 0s when the popup opens.
    _show_time();
    if (time_up) {
        _finish();
    }
}

void SnackMatchScreen::_pick(std::size_t index) {
    // The options are read below before the rules can reject the index, so it has to be checked
    // here.
    if (index >= options_.size()) {
        return;
    }
    // The pick deals the next order at once; the crumbs are the colour of the snack taken.
    const Snack& taken = SnackMatch::snacks()[rules_.options()[index]];
    const SnackMatch::Pick result = rules_.pick(index);
    if (result == SnackMatch::Pick::ignored) {
        return;
    }
    Option& option = options_[index];
    if (result == SnackMatch::Pick::right) {
        services_.audio.play("reward");
        const tk::Rect spot = option.button->global_rect();
        // The button's centre is in global coordinates, while the burst needs its origin in those
        // of the effects layer.
        const tk::Vec2 origin = effects_->to_local(spot.center());
        tk::Burst crumbs;
        crumbs.origin = origin;
        crumbs.color = taken.color;
        crumbs.shape = tk::ParticleShape::crumb;
        crumbs.count = 14;
        crumbs.gravity = 320.0;
        effects_->burst(crumbs);
        // Must be set before _show_deal() runs below, or that call would paint over the flash at
        // once.
        option.flash_left = kFlashSeconds;
        // Passing a fill makes the whole button mint; with the accent alone the fill would be a
        // darkened shade.
        UIKit::style_button(*option.button, UIKit::MINT, UIKit::MINT);
        option.button->set_font_size(26.0);
        option.button->set_text_color(UIKit::INK);
    } else {
        services_.audio.play("error");
        option.motion->shake(kShakeSeconds);
    }
    _show_time();
    // The last turn deals nothing new, so there is no next order to show.
    if (rules_.finished()) {
        _finish();
        return;
    }
    _show_deal();
}

// Runs once a round: advance() returns true a single time, and picks after the end are ignored.
// The round is registered before the popup is built because the popup's text includes the message
// that comes back. The turn total passed is the full twelve, even when the clock ended the round
// sooner.
void SnackMatchScreen::_finish() {
    set_ticking(false);
    const ActionResult result = services_.game.register_minigame("sort", rules_.score(), SnackMatch::kTurns);
    UIKit::popup(services_.audio, *this, "Order up",
                 "Matched " + std::to_string(rules_.score()) + ".\n" + result.message, "Back",
                 [this] { services_.game.go("activities"); })
        .set_back_presses_button(true);
}

}  // namespace velloran::ui
