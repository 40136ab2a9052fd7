#pragma once
// Where gems become Dazudovi: the gems and pity counters, the published rates, one pull or
// five, a reveal of each result in turn over the screen, and the history of past pulls.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/gacha_manager.h"
#include "services/pull_result.h"
#include "toolkit/containers.h"
#include "toolkit/label.h"
#include "ui/screen.h"

namespace velloran::tk {
class EffectsLayer;
}

namespace velloran::ui {

class RevealOverlay;

class GachaScreen : public Screen {
public:
    // How long a revealed card takes to grow in and fade up.
    static constexpr double kRevealSeconds = 0.3;
    // A press on a reveal's button this soon after it showed is the tail of the press that
    // opened it (a double click on "Next"), and is ignored so no reveal passes unseen.
    static constexpr double kRevealPressGuardSeconds = 0.25;
    // The build-up before each card: a capsule that shakes, in the rarity's colour for a
    // rare pull or better. A tap skips it; reduced motion leaves it out.
    static constexpr double kSuspenseSeconds = 0.5;

    explicit GachaScreen(Services& services);

    // The reveal on show, or null between pulls.
    RevealOverlay* reveal() const { return overlay_; }
    // Position of the reveal on show within the last pull's results.
    std::size_t reveal_index() const { return index_; }

    std::optional<TopBarFigures> held_top_bar() const override;

    std::string_view kind() const override { return "GachaScreen"; }

protected:
    // A change of the game rewrites the header only, also during a reveal.
    void refresh() override;

private:
    void _build();
    void _pull(std::int64_t count);
    void _show_reveal();
    void _close_reveal();
    // The first card of a pull is in sight: the header and the top bar may tell its cost.
    void _release_held();

    tk::Label* header_ = nullptr;
    // What the header and the top bar showed before the pull, kept until its first card shows.
    std::optional<GachaStanding> held_standing_;
    std::optional<TopBarFigures> held_top_;
    std::vector<PullResult> results_;
    std::size_t index_ = 0;
    RevealOverlay* overlay_ = nullptr;
};

// The dim layer of one reveal and its card. A tap anywhere but on its button while the
// card is still coming in finishes the entrance at once.
class RevealOverlay : public tk::Panel {
public:
    RevealOverlay();

    // 0 when the card has just appeared, 1 once it stands still.
    double entrance() const;
    // Still building up or coming in.
    bool is_entering() const { return in_suspense() || age_ < GachaScreen::kRevealSeconds; }
    // Skips the build-up and the card's entrance: the card stands at once.
    void skip_entrance();
    // The build-up before the card: how long, and the card and capsule it swaps between.
    void set_suspense(double seconds, tk::Widget& card, tk::Widget& capsule);
    bool in_suspense() const { return suspense_age_ < suspense_; }
    // 0..1 through the build-up.
    double suspense_progress() const { return suspense_ > 0.0 ? std::min(1.0, suspense_age_ / suspense_) : 1.0; }
    // Runs once when the card comes into sight.
    std::function<void()> on_card_shown;
    // Whether its button takes presses yet (not in its first quarter second).
    bool takes_presses() const { return shown_for_ >= GachaScreen::kRevealPressGuardSeconds; }
    // Fires the sparks once the figure has a place: more and bigger for rarer pulls.
    void arm_sparks(tk::EffectsLayer& effects, tk::Widget& figure_area, const std::string& rarity);

    std::string_view kind() const override { return "RevealOverlay"; }

protected:
    void process(double dt) override;
    tk::EventResult pointer_event(const tk::PointerEvent& event) override;

private:
    void _end_suspense();

    double age_ = 0.0;
    double shown_for_ = 0.0;
    double suspense_ = 0.0;
    double suspense_age_ = 0.0;
    tk::Widget* card_ = nullptr;
    tk::Widget* capsule_ = nullptr;
    bool card_shown_ = false;
    tk::Widget* figure_area_ = nullptr;
    tk::EffectsLayer* effects_ = nullptr;
    std::string rarity_;
    bool sparks_pending_ = false;
};

}  // namespace velloran::ui
