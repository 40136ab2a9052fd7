/*
 * Spends gems on pulls and shows the results one by one over the screen. A pull stores its results
 * and an index; each reveal builds an overlay for the result at that index, and its button
 * advances the index until the list runs out and the whole screen is rebuilt with fresh history.
 * The overlay owns the clocks for the build-up, the entrance and the press guard, and the card and
 * capsule inside it read their progress from there. Until the first card appears, the header and
 * top bar keep the figures from before the pull, so they must be captured before the pull is made.
 */
#include "ui/gacha_screen.h"

#include <algorithm>
#include <cstdio>

#include "figures/creature_visual.h"
#include "services/services.h"
#include "gfx/canvas.h"
#include "toolkit/effects.h"
#include "toolkit/scroll_area.h"
#include "ui/ui_kit.h"
#include "utilities/balance.h"
#include "utilities/text.h"

namespace velloran::ui {

namespace {

constexpr const char* kEmptyHistory = "No pulls yet. Your starter did not cost gems.";
// Starts with a line break because it is appended to the refusal's own message.
constexpr const char* kGemHint = "\nPlay activities, claim the daily gift, or finish the challenge.";
constexpr const char* kHistorySeparator = "  ·  ";
// The reveal's dim layer, and the backdrop's colour beneath it.
constexpr double kDimAlpha = 0.72;
constexpr Color kBackdrop = UIKit::BG.darkened(kDimAlpha);

std::string header_text(const GachaStanding& standing) {
    char buffer[192];
    // The casts make each argument match %lld whatever integer type the counters have. Text too
    // long for the buffer would be cut off, not written past its end.
    std::snprintf(buffer, sizeof buffer,
                  "Gems %lld\nEpic pity %lld/%lld    Legendary pity %lld/%lld\nDuplicate streak %lld/%lld",
                  static_cast<long long>(standing.gems), static_cast<long long>(standing.pity_epic),
                  static_cast<long long>(Balance::PITY_EPIC), static_cast<long long>(standing.pity_legend),
                  static_cast<long long>(Balance::PITY_LEGEND), static_cast<long long>(standing.dupe_streak),
                  static_cast<long long>(Balance::PITY_NEW));
    return buffer;
}

std::string history_line(const HistoryEntry& entry) {
    std::string line = entry.name + kHistorySeparator + capitalized(entry.rarity) + kHistorySeparator +
                       (entry.duplicate ? "duplicate" : "new");
    // Only an entry with a forced text gets a fourth part.
    if (!entry.forced.empty()) {
        line += kHistorySeparator + entry.forced;
    }
    return line;
}

// What the line under a reveal says: the compensation of a duplicate, the dust made from
// saved tokens, or who the newcomer is.
std::string detail_line(const PullResult& result, const std::string& personality) {
    char buffer[160];
    // Duplicates are handled first, so their compensation takes precedence over the line about
    // saved tokens.
    if (result.duplicate) {
        const std::string line = "+" + counted(result.coins, "coin", "coins") + ", +" +
                                 counted(result.gems, "gem", "gems") + ", +" + std::to_string(result.dust) + " dust";
        return result.token_text.empty() ? line : line + "\n" + result.token_text;
    }
    if (result.token_bonus_dust > 0) {
        std::snprintf(buffer, sizeof buffer, "Saved tokens became %lld Spark Dust.",
                      static_cast<long long>(result.token_bonus_dust));
        return buffer;
    }
    return personality;
}

// A cubic curve that starts fast and settles slowly: halfway through, at t = 0.5, it already gives
// 1 - 0.125 = 0.875. Input outside 0..1 is clamped, so the result stays in that range.
double ease_out(double t) {
    const double u = 1.0 - std::clamp(t, 0.0, 1.0);
    return 1.0 - u * u * u;
}

// The reveal's card: grows from 85 % to full size about its centre, turning from the dimmed
// backdrop's colour to its own, while what it holds fades up.
class RevealCard final : public tk::Panel {
public:
    // The card keeps a reference to the overlay it sits in and has no clock of its own.
    explicit RevealCard(const RevealOverlay& overlay) : overlay_(overlay) { set_animating(overlay.is_entering()); }
    std::string_view kind() const override { return "Panel"; }
    // What fades up: everything on the card but its sparks.
    void set_content(tk::Widget& content) {
        content_ = &content;
        // Applied at once, so the content does not flash at full opacity before the first process
        // call.
        content_->set_opacity(fade());
    }

protected:
    void process(double) override {
        // Set before the animation is switched off below: on the frame where the entrance ends,
        // fade() already returns 1, so the content is left fully opaque.
        if (content_ != nullptr) content_->set_opacity(fade());
        if (is_animating() && !overlay_.is_entering()) {
            set_animating(false);
            // Asks for one more repaint, so the card is also drawn in its final colour and size.
            invalidate();
        }
    }
    void apply_draw_transform(tk::Canvas& canvas) override {
        const double e = overlay_.entrance();
        if (e >= 1.0) {
            return;
        }
        // Halfway through the entrance the eased value is 0.875, which gives a scale of about
        // 0.98. Scaling about the middle keeps the card centred as it grows.
        const double s = 0.85 + 0.15 * e;
        canvas.scale_about({s, s}, {rect().w / 2.0, rect().h / 2.0});
    }
    void draw_self(tk::Canvas& canvas) override {
        // The card is always opaque: a see-through card this size would cost a blend of a
        // third of the screen every frame of its entrance.
        tk::StyleBox box = style();
        const double k = fade();
        const Color& from = kBackdrop;
        // Each channel moves the fraction k of the way from backdrop to panel colour, while alpha
        // is left alone.
        box.fill = Color{from.r + (box.fill.r - from.r) * k, from.g + (box.fill.g - from.g) * k,
                         from.b + (box.fill.b - from.b) * k, box.fill.a};
        tk::draw_style_box(canvas, box, local_rect());
    }

private:
    // Runs from 0.05 to 1 during the entrance and is exactly 1 afterwards, also when the entrance
    // was skipped.
    double fade() const { return overlay_.is_entering() ? std::max(0.05, overlay_.entrance()) : 1.0; }

    const RevealOverlay& overlay_;
    // Borrowed, and null until set_content is called, which is why process checks it.
    tk::Widget* content_ = nullptr;
};

// The build-up before a card: a capsule at the centre that swells and shakes harder as its
// moment nears, with a light band across its middle.
class SuspenseCapsule final : public tk::Widget {
public:
    SuspenseCapsule(const RevealOverlay& overlay, Color color) : overlay_(overlay), color_(color) {
        set_pointer_filter(tk::PointerFilter::ignore);
        set_animating(true);
    }
    std::string_view kind() const override { return "SuspenseCapsule"; }

protected:
    void process(double) override {
        // Once the build-up is over, by time or by a tap, the capsule stops asking for frames.
        if (is_animating() && !overlay_.in_suspense()) set_animating(false);
    }
    void draw_self(tk::Canvas& canvas) override {
        const double t = overlay_.suspense_progress();
        const tk::Vec2 centre{rect().w / 2.0, rect().h / 2.0};
        // Over the build-up the width goes from 102 to 132 units, and the height below from 144.5
        // to 187.
        const double w = 120.0 * (0.85 + 0.25 * t);
        const double h = 170.0 * (0.85 + 0.25 * t);
        // A shake that grows: about four swings over the build-up.
        const double swing = 0.05 + 0.12 * t;
        // The angle's limit rises from 0.05 to 0.17 radians. The sine completes four full turns
        // and is back at zero when t reaches 1, so the capsule ends upright.
        const double angle = swing * std::sin(t * 4.0 * 2.0 * 3.14159265358979);
        canvas.push();
        canvas.rotate_about(angle, centre);
        const tk::Rect body{centre.x - w / 2.0, centre.y - h / 2.0, w, h};
        // The glow is drawn first to lie under the body, and it grows and brightens with t.
        canvas.fill_circle(centre, h * 0.7, Color{color_.r, color_.g, color_.b, 0.10 + 0.15 * t});
        // A corner radius of half the width makes both ends round.
        canvas.rounded_rect(body, w / 2.0, color_, 4.0, UIKit::TEXT);
        canvas.fill_rect({body.x + 4.0, centre.y - 7.0, w - 8.0, 14.0}, UIKit::INK);
        canvas.fill_circle(centre, 16.0, UIKit::TEXT);
        canvas.fill_circle(centre, 9.0, color_);
        canvas.pop();
    }

private:
    const RevealOverlay& overlay_;
    Color color_;
};

}  // namespace

// ---- The screen ------------------------------------------------------------------------

GachaScreen::GachaScreen(Services& services) : Screen(services) { _build(); }

// Builds the whole page from scratch: once at construction and again after the last reveal, which
// is how new pulls get into the history list.
void GachaScreen::_build() {
    // The overlay is a child of this screen, so the pointer is cleared before the children are
    // freed and cannot be left dangling.
    overlay_ = nullptr;
    free_children();
    AudioManager& audio = services_.audio;
    auto& column = add_child(UIKit::vbox(10.0));
    UIKit::fill(column);
    column.add_child(UIKit::label("Gacha", 28.0, UIKit::GOLD));
    header_ = &column.add_child(UIKit::label("", 20.0, UIKit::TEXT));
    header_->set_name("gacha_header");
    // 16 units stay 12 px tall on a 540 x 960 phone.
    column.add_child(UIKit::label(services_.gacha.rates_text(), 16.0, UIKit::MUTED)).set_name("gacha_rates");

    auto& buttons = column.add<tk::HBox>();
    buttons.set_spacing(8.0);
    auto& one = buttons.add_child(
        UIKit::button(audio, "Pull  " + std::to_string(Balance::GACHA_COST) + " gems", UIKit::GOLD));
    one.set_h_expand(true);
    one.on_action = [this] { _pull(1); };
    auto& five = buttons.add_child(
        UIKit::button(audio, "5 pulls  " + std::to_string(Balance::GACHA_MULTI_COST), UIKit::GOLD));
    five.set_h_expand(true);
    five.on_action = [this] { _pull(Balance::GACHA_MULTI_COUNT); };

    column.add_child(UIKit::label("History", 22.0, UIKit::GOLD));
    auto& scroll = column.add_child(UIKit::scroll());
    scroll.set_name("gacha_history");
    auto& list = scroll.add_child(UIKit::vbox(6.0));
    const std::vector<HistoryEntry> history = services_.gacha.history();
    if (history.empty()) {
        list.add_child(UIKit::label(kEmptyHistory, 18.0, UIKit::MUTED));
    }
    for (const HistoryEntry& entry : history) {
        // An entry without a rarity takes the colour of a common one.
        list.add_child(UIKit::label(history_line(entry), 18.0,
                                    UIKit::rarity_color(entry.rarity.empty() ? "common" : entry.rarity)));
    }
    // The header label was created empty; this gives it its text.
    refresh();
}

void GachaScreen::refresh() {
    if (header_ != nullptr) {
        // While figures are held, a refresh in the middle of a pull still shows the old ones
        // instead of giving away the result.
        header_->set_text(header_text(held_standing_.value_or(services_.gacha.standing())));
    }
}

std::optional<TopBarFigures> GachaScreen::held_top_bar() const { return held_top_; }

void GachaScreen::_release_held() {
    // Every card calls this when it appears, but only the first card of a pull finds something to
    // release.
    if (!held_standing_ && !held_top_) {
        return;
    }
    // Both are cleared before anyone is notified, so whoever reads the figures in response gets
    // the current ones.
    held_standing_.reset();
    held_top_.reset();
    mark_stale();
    if (on_top_bar_changed) {
        on_top_bar_changed();
    }
}

void GachaScreen::_pull(std::int64_t count) {
    // The header and the top bar keep what they showed until the first card is in sight.
    const GachaStanding before = services_.gacha.standing();
    const TopBarFigures top{services_.economy.coins(), services_.economy.gems()};
    // Held before the pull is tried, so a refresh set off by the pull itself already finds the old
    // figures.
    held_standing_ = before;
    held_top_ = top;
    const ActionResult result = services_.gacha.try_pulls(count);
    // With no card to come, nothing would release the held figures later, so they are dropped
    // here.
    if (!result.ok || result.results.empty()) {
        held_standing_.reset();
        held_top_.reset();
    }
    if (!result.ok) {
        sound_refusal(result);
        UIKit::popup(services_.audio, *this, "Not enough gems", result.message + kGemHint, "OK");
        return;
    }
    results_ = result.results;
    index_ = 0;
    // A successful pull without results is covered too: index 0 is then already past the end, and
    // the screen is simply rebuilt.
    _show_reveal();
}

void GachaScreen::_close_reveal() {
    if (overlay_ != nullptr) {
        // Its own button may be running this: hidden now, freed at the end of the frame.
        overlay_->set_visible(false);
        // The old overlay lives on until the frame ends, so it gives up its name before the next
        // one is called "reveal".
        overlay_->set_name("");
        overlay_->queue_free();
        overlay_ = nullptr;
    }
}

void GachaScreen::_show_reveal() {
    _close_reveal();
    // After five pulls the indexes 0 to 4 each get a card; the press on "Done" makes the index 5
    // and leads here.
    if (index_ >= results_.size()) {
        _build();
        return;
    }
    const PullResult& result = results_[index_];
    const std::string rarity = result.rarity.empty() ? "common" : result.rarity;
    const Color rarity_color = UIKit::rarity_color(rarity);

    auto& overlay = add<RevealOverlay>();
    overlay.set_name("reveal");
    overlay_ = &overlay;
    auto& frame = overlay.add<tk::MarginContainer>(tk::Insets{22, 28, 22, 28});
    frame.set_pointer_filter(tk::PointerFilter::pass);
    auto& column = frame.add<tk::VBox>();
    column.set_pointer_filter(tk::PointerFilter::pass);
    // This empty widget and its twin after the card share the spare height, which keeps the card
    // vertically centred.
    column.add<tk::Widget>().set_v_expand(true);

    auto& card = column.add<RevealCard>(overlay);
    card.set_style(tk::StyleBox{UIKit::PANEL, 22.0, 0.0, UIKit::TRANSPARENT, tk::Insets{14, 14, 14, 14}});
    card.set_pointer_filter(tk::PointerFilter::pass);
    card.set_name("reveal_card");
    // A child of the card but not of the content, so the sparks are not dimmed while the content
    // fades up.
    auto& effects = card.add<tk::EffectsLayer>();
    // The setting is read whenever the layer asks, so a change made during a reveal counts.
    effects.set_allowed([&motion = services_.motion] { return !motion.reduced(); });
    auto& content = card.add_child(UIKit::vbox(10.0));
    card.set_content(content);
    content.add_child(result.duplicate ? UIKit::label("Duplicate", 28.0, UIKit::GOLD)
                                       : UIKit::label("New Zeradod", 28.0, UIKit::MINT));
    auto& figure_area_parent = content.add<tk::VBox>();
    figure_area_parent.set_pointer_filter(tk::PointerFilter::pass);
    CreatureVisual& figure = UIKit::figure_area(figure_area_parent, services_, {180.0, 1.3, 140.0});
    figure.set_creature_id(result.id.empty() ? "pipbit" : result.id);
    figure.set_use_live(true);
    content.add_child(UIKit::label(result.name, 30.0, rarity_color));
    content.add_child(UIKit::label(capitalized(rarity), 20.0, rarity_color));
    if (!result.forced.empty()) {
        content.add_child(UIKit::label(result.forced, 20.0, UIKit::TEXT));
    }
    const std::string personality = get_text(services_.creatures.get_def(result.id), "personality");
    content.add_child(UIKit::label(detail_line(result, personality), 18.0, UIKit::TEXT));
    const bool last = index_ + 1 >= results_.size();
    auto& next = content.add_child(UIKit::button(services_.audio, last ? "Done" : "Next", UIKit::MINT));
    next.on_action = [this] {
        // Presses are dropped once the overlay is closed and during its first quarter second.
        // Without this, a double click could advance twice and skip a result.
        if (overlay_ == nullptr || !overlay_->takes_presses()) {
            return;
        }
        ++index_;
        _show_reveal();
    };
    column.add<tk::Widget>().set_v_expand(true);

    overlay.arm_sparks(effects, figure_area_parent, rarity);
    // A legendary's fanfare greets the card, not the build-up before it.
    overlay.on_card_shown = [this, legendary = rarity == "legendary"] {
        _release_held();
        if (legendary) {
            services_.audio.play("evolve");
        }
    };
    // With motion reduced the card stands at full size from its first frame, with no build-up.
    if (services_.motion.reduced()) {
        overlay.skip_entrance();
    } else {
        // Below rank 2 every capsule is lilac, so the colour hints only at the better results.
        const Color capsule_color = Balance::rarity_rank(rarity) >= 2 ? rarity_color : UIKit::LILAC;
        auto& capsule = overlay.add<SuspenseCapsule>(overlay, capsule_color);
        capsule.set_name("reveal_capsule");
        UIKit::fill(capsule);
        overlay.set_suspense(kSuspenseSeconds, card, capsule);
    }
}

// ---- The reveal ------------------------------------------------------------------------

RevealOverlay::RevealOverlay() {
    set_style(tk::StyleBox{Color{0.0, 0.0, 0.0, kDimAlpha}, 0.0, 0.0, UIKit::TRANSPARENT, {}});
    set_pointer_filter(tk::PointerFilter::stop);  // nothing beneath can be pressed
    UIKit::fill(*this);
}

// Depends on the entrance clock alone, so it stays at 0 throughout the build-up.
double RevealOverlay::entrance() const { return ease_out(age_ / GachaScreen::kRevealSeconds); }

// Must be called before the overlay's first process call. With no build-up set, that call marks
// the card as shown, and a card hidden afterwards would not be made visible again. The card and
// capsule are borrowed, not owned.
void RevealOverlay::set_suspense(double seconds, tk::Widget& card, tk::Widget& capsule) {
    suspense_ = seconds;
    suspense_age_ = 0.0;
    card_ = &card;
    capsule_ = &capsule;
    card_->set_visible(false);
    capsule_->set_visible(true);
}

// Moves both clocks to their end. The press guard's clock is left alone, so a tap that skips the
// entrance does not unlock the button early.
void RevealOverlay::skip_entrance() {
    suspense_age_ = suspense_;
    age_ = GachaScreen::kRevealSeconds;
    _end_suspense();
}

void RevealOverlay::_end_suspense() {
    // Called on each frame after the build-up and also by a skip, so this flag is what makes the
    // switch and the callback happen once.
    if (card_shown_) {
        return;
    }
    card_shown_ = true;
    // Both pointers are null when no build-up was set; the card was then never hidden.
    if (card_ != nullptr) card_->set_visible(true);
    if (capsule_ != nullptr) capsule_->set_visible(false);
    if (on_card_shown) {
        on_card_shown();
    }
}

void RevealOverlay::arm_sparks(tk::EffectsLayer& effects, tk::Widget& figure_area, const std::string& rarity) {
    effects_ = &effects;
    figure_area_ = &figure_area;
    rarity_ = rarity;
    // Nothing fires yet: the burst waits in process until the figure area has a width.
    sparks_pending_ = true;
}

void RevealOverlay::process(double dt) {
    // This clock starts with the overlay, not with the card, so it also runs during the build-up.
    if (shown_for_ < GachaScreen::kRevealPressGuardSeconds) {
        shown_for_ += dt;
        // A frame when the guard ends, so its time is counted even if nothing moves.
        if (shown_for_ < GachaScreen::kRevealPressGuardSeconds) {
            wake_in(GachaScreen::kRevealPressGuardSeconds - shown_for_);
        }
    }
    if (in_suspense()) {
        suspense_age_ += dt;
        // Tested again after adding dt, so the frame that ends the build-up goes straight on to
        // the entrance. At 0.49 s a step of 0.02 s passes the limit of 0.5, and the card starts
        // with an age of 0.02 s.
        if (in_suspense()) {
            return;
        }
        // The card comes in from here: its entrance starts now.
        age_ = 0.0;
    }
    _end_suspense();
    // Capped at the full length, the value at which is_entering() turns false.
    age_ = std::min(age_ + dt, GachaScreen::kRevealSeconds);
    // The first frame has laid the card out: the figure's place is known now.
    if (sparks_pending_ && figure_area_->rect().w > 0.0) {
        // Cleared first, so each reveal fires its sparks once.
        sparks_pending_ = false;
        const tk::Rect area = figure_area_->global_rect();
        // The point lies on the area's vertical centre line, 120 units below its top, converted
        // from global coordinates to those of the effects layer.
        const tk::Vec2 centre = effects_->to_local({area.x + area.w / 2.0, area.y + 120.0});
        // A negative rank is raised to 0, so the formulas below do not shrink the burst under its
        // base values.
        const int rank = std::max(0, Balance::rarity_rank(rarity_));
        tk::Burst burst;
        burst.origin = centre;
        burst.color = UIKit::rarity_color(rarity_);
        burst.shape = tk::ParticleShape::spark;
        // At rank 2, for example, this gives 14 sparks with speed 280, size 8 and a life of 0.8 s.
        burst.count = 8 + 3 * rank;
        burst.speed = 180.0 + 50.0 * rank;
        burst.size = 5.0 + 1.5 * rank;
        burst.life = 0.6 + 0.1 * rank;
        effects_->burst(burst);
        if (rank >= 3) {
            // Epic and legendary get a second, slower ring of dots.
            burst.shape = tk::ParticleShape::dot;
            // Rank 3 gets 5 dots and rank 4 gets 8. Origin, colour and size carry over from the
            // first burst.
            burst.count = 2 + 3 * (rank - 2);
            burst.speed = 90.0;
            burst.life = 1.0;
            effects_->burst(burst);
        }
    }
}

tk::EventResult RevealOverlay::pointer_event(const tk::PointerEvent& event) {
    // Only a press during the build-up or entrance skips ahead; later ones change nothing here.
    if (event.action == tk::PointerAction::down && is_entering()) {
        skip_entrance();
        invalidate();
    }
    // Every event is reported as handled, so none goes on to the screen beneath.
    return tk::EventResult::handled;
}

}  // namespace velloran::ui
