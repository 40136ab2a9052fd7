/*
 * Runs one round of a tapping game. The rules object holds the clock, the key's position, the
 * score and the combo; the screen only copies that state into widgets and hands taps back to it.
 * Each frame process() advances the rules, moves the key with its glow and refreshes the labels,
 * while a tap goes through _hit(), which shows an effect only for points the rules grant. Once the
 * rules report that time is up, _finish() stops the frames, disables the key and registers the
 * score. The widget pointers are filled by the constructor and used unchecked afterwards.
 */
#include "ui/button_rush_screen.h"

#include <cmath>
#include <string>

#include "services/services.h"
#include "gfx/canvas.h"

namespace velloran::ui {

namespace {

// How far the glow reaches past the key on each side, so the glow is 36 units wider and taller
// than the key.
constexpr double kGlowReach = 18.0;
constexpr double kSwellSeconds = 0.25;

// The soft light around the key, breathing slowly; it never takes the pointer.
class KeyGlow final : public tk::Widget {
public:
    KeyGlow() {
        set_pointer_filter(tk::PointerFilter::ignore);
        // It breathes: a new shade every frame.
        set_animating(true);
    }

protected:
    // Wrapping at 1.0, a whole breath, keeps the phase small without a jump in the sine. At 0.8
    // breaths a second one cycle takes 1.25 seconds.
    void process(double dt) override { phase_ = std::fmod(phase_ + dt * kBreathsPerSecond, 1.0); }
    void draw_self(tk::Canvas& canvas) override {
        constexpr double kTau = 6.28318530717958647692;
        // Shifts the sine from -1..1 to 0..1, so the outer light's alpha runs from 0.06 to 0.14:
        // phase 0.25 is the brightest, 0.75 the faintest.
        const double breath = 0.5 + 0.5 * std::sin(phase_ * kTau);
        const tk::Rect r = local_rect();
        canvas.rounded_rect(r, 30.0, UIKit::GOLD.with_alpha(0.06 + 0.08 * breath));
        canvas.rounded_rect({r.x + 8.0, r.y + 8.0, r.w - 16.0, r.h - 16.0}, 26.0, UIKit::GOLD.with_alpha(0.16));
    }

private:
    static constexpr double kBreathsPerSecond = 0.8;
    double phase_ = 0.0;
};

std::string score_text(std::int64_t score, std::int64_t multiplier) {
    return "Score " + std::to_string(score) + "  x" + std::to_string(multiplier);
}

}  // namespace

ButtonRushScreen::ButtonRushScreen(Services& services)
    : Screen(services, {Follows::nothing, RefusalSound::none}), rules_(services.platform.random) {
    // The round's clock and the moving key run every frame until it ends.
    set_ticking(true);
    AudioManager& audio = services_.audio;
    auto& column = add_child(UIKit::vbox(12.0));
    UIKit::fill(column);

    auto& header = UIKit::game_header(column, audio, [this] { services_.game.go("activities"); });
    time_label_ = &header.add_child(UIKit::label("20s", 30.0, UIKit::TEXT));
    time_label_->set_h_expand(true);
    time_label_->set_v_align(tk::VAlign::center);
    score_motion_ = &header.add<MotionBox>();
    score_motion_->set_h_expand(true);
    // The text sits at the right edge, so it grows from there and stays on screen.
    score_motion_->set_swell_pivot({1.0, 0.5});
    score_label_ = &score_motion_->hold(UIKit::label("0", 26.0, UIKit::TEXT));
    score_label_->set_wrap(tk::TextWrap::none);
    score_label_->set_h_align(tk::TextAlign::right);
    score_label_->set_v_align(tk::VAlign::center);

    column.add_child(UIKit::label("Tap the glowing key. Quick taps build a combo.", 18.0, UIKit::MUTED));

    play_area_ = &column.add<tk::Widget>();
    play_area_->set_name("play_area");
    play_area_->set_h_expand(true);
    play_area_->set_v_expand(true);
    // The glow reaches past the key, so near an edge it would otherwise paint outside the box.
    play_area_->set_clip_children(true);
    auto& board = play_area_->add_child(UIKit::panel());
    UIKit::fill(board);
    // The board fills the whole area and must not take taps meant for the key.
    board.set_pointer_filter(tk::PointerFilter::ignore);
    glow_ = &play_area_->add<KeyGlow>();
    key_ = &play_area_->add_child(UIKit::button(audio, "TAP", UIKit::GOLD));
    key_->set_name("rush_key");
    key_->set_min_size({ButtonRush::kKeySize, ButtonRush::kKeySize});
    key_->set_size({ButtonRush::kKeySize, ButtonRush::kKeySize});
    key_->set_font_size(30.0);
    key_->set_font_weight(tk::FontWeight::bold);
    key_->on_action = [this] { _hit(); };
    effects_ = &play_area_->add<tk::EffectsLayer>();
    UIKit::fill(*effects_);
    // No crumbs or floating points while the player wants the screen still.
    effects_->set_allowed([&motion = services_.motion] { return !motion.reduced(); });
    // Puts the key and glow at the rules' starting position, ahead of the first process().
    _place_key();
}

void ButtonRushScreen::_place_key() {
    // The glow is shifted up and left by its reach to stay centred: a key at (100, 50) puts it at
    // (82, 32).
    const tk::Vec2 at = rules_.position();
    key_->set_position(at);
    glow_->set_position({at.x - kGlowReach, at.y - kGlowReach});
    glow_->set_size({ButtonRush::kKeySize + 2.0 * kGlowReach, ButtonRush::kKeySize + 2.0 * kGlowReach});
}

void ButtonRushScreen::process(double dt) {
    if (rules_.finished()) {
        return;
    }
    // The area's size is read every frame, so the rules follow a layout change. The result is held
    // back until the key and labels show the round's last state.
    const bool time_up = rules_.advance(dt, play_area_->rect().size());
    _place_key();
    _show_labels();
    if (time_up) {
        _finish();
    }
}

void ButtonRushScreen::_show_labels() {
    // The shown_ values start at -1, so the first pass replaces the placeholder texts; later a
    // label is written only when its number changes.
    if (rules_.seconds_shown() != shown_seconds_) {
        shown_seconds_ = rules_.seconds_shown();
        time_label_->set_text(std::to_string(shown_seconds_) + "s");
    }
    if (rules_.score() != shown_score_ || rules_.multiplier_shown() != shown_multiplier_) {
        shown_score_ = rules_.score();
        shown_multiplier_ = rules_.multiplier_shown();
        score_label_->set_text(score_text(shown_score_, shown_multiplier_));
    }
}

void ButtonRushScreen::_hit() {
    // Read before hit(), which may change the combo; the comparison below needs the old value.
    const std::int64_t combo_before = rules_.combo();
    const std::int64_t points = rules_.hit();
    // Zero points means the tap did not count: no sound, no number, no swell.
    if (points == 0) {
        return;
    }
    services_.audio.play("ui");
    const tk::Vec2 at = rules_.position();
    // Just above the key, so the number reads clear of it as it rises.
    // Built in two steps: GCC 12 misreads "+" + std::to_string(...) as an overlapping copy.
    std::string gain(1, '+');
    gain += std::to_string(points);
    effects_->float_text(gain, {at.x + ButtonRush::kKeySize * 0.5, at.y - 14.0}, UIKit::GOLD, 34.0);
    // Swells only for a growing combo of at least two: 1 to 2 swells, while 0 to 1 or a drop from
    // 5 to 1 does not.
    if (rules_.combo() > combo_before && rules_.combo() > 1) {
        score_motion_->swell(kSwellSeconds);
    }
    _show_labels();
}

void ButtonRushScreen::_finish() {
    // Ticking and the key stop first, so neither a frame nor a tap changes the round while its
    // score is registered and shown.
    set_ticking(false);
    key_->set_disabled(true);
    const ActionResult result = services_.game.register_minigame("rush", rules_.score(), ButtonRush::kMaxScore);
    UIKit::popup(services_.audio, *this, "Rush clear",
                 "Score " + std::to_string(rules_.score()) + ".\n" + result.message, "Back",
                 [this] { services_.game.go("activities"); })
        .set_back_presses_button(true);
}

}  // namespace velloran::ui
