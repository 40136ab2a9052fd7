#pragma once
// Where gems become Dazudovi: the gems and pity counters, the published rates, one pull or
// five, a reveal of each result in turn over the screen, and the history of past pulls.

#include <cstdint>
#include <string>
#include <vector>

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

    explicit GachaScreen(Services& services);

    // The reveal on show, or null between pulls.
    RevealOverlay* reveal() const { return overlay_; }
    // Position of the reveal on show within the last pull's results.
    std::size_t reveal_index() const { return index_; }

    std::string_view kind() const override { return "GachaScreen"; }

protected:
    // A change of the game rewrites the header only, also during a reveal.
    void refresh() override;

private:
    void build();
    void pull(std::int64_t count);
    void show_reveal();
    void close_reveal();

    tk::Label* header_ = nullptr;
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
    bool is_entering() const { return age_ < GachaScreen::kRevealSeconds; }
    void skip_entrance() { age_ = GachaScreen::kRevealSeconds; }
    // Whether its button takes presses yet (not in its first quarter second).
    bool takes_presses() const { return shown_for_ >= GachaScreen::kRevealPressGuardSeconds; }
    // Fires the sparks once the figure has a place: more and bigger for rarer pulls.
    void arm_sparks(tk::EffectsLayer& effects, tk::Widget& figure_area, const std::string& rarity);

    std::string_view kind() const override { return "RevealOverlay"; }

protected:
    void process(double dt) override;
    tk::EventResult pointer_event(const tk::PointerEvent& event) override;

private:
    double age_ = 0.0;
    double shown_for_ = 0.0;
    tk::Widget* figure_area_ = nullptr;
    tk::EffectsLayer* effects_ = nullptr;
    std::string rarity_;
    bool sparks_pending_ = false;
};

}  // namespace velloran::ui
