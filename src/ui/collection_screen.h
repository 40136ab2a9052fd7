#pragma once
// The album of all ten Dazudovi: the ones at home drawn live, the others as silhouettes
// with their token progress; each card opens the creature details, where a Zeradod is
// named, made active, changed in form and given Spark Dust, or a missing one unlocked.

#include <memory>
#include <string>
#include <string_view>

#include "figures/creature_visual.h"
#include "services/creature_manager.h"
#include "toolkit/effects.h"
#include "gfx/font_coverage.h"
#include "toolkit/containers.h"
#include "toolkit/label.h"
#include "ui/screen.h"

namespace velloran::ui {

class PopupLayer;

class CollectionScreen : public Screen {
public:
    // The heights of the figure's area on an album card and in the details: each holds the
    // largest figure whole, above its name.
    static constexpr double kCardFigureHeight = 150.0;
    static constexpr double kDetailsFigureHeight = 250.0;
    explicit CollectionScreen(Services& services);

    // The creature whose details are open; empty when none are.
    std::string details_id() const { return details_.get() != nullptr ? details_id_ : std::string(); }

    std::string_view kind() const override { return "CollectionScreen"; }

protected:
    // Rebuilds the summary and the grid; the open details stay as they were.
    void refresh() override;
    // Details closed by the back action rebuild the grid too, one frame later.
    void process(double dt) override;

private:
    void _add_card(const AlbumCard& card);
    void _open_details(const std::string& creature_id);
    void _build_owned_rows(tk::VBox& content, const CreatureDetails& details);
    void _build_missing_rows(tk::VBox& content, const CreatureDetails& details);
    void _close_details();
    void _show_evolutions();
    // Sparkles from the details' figure after Spark Dust sank in.
    void _sparkle_details();
    // Why a typed character cannot go into a nickname, or "" when it can.
    std::string _nickname_refusal(std::string_view character);

    tk::Label* summary_ = nullptr;
    tk::Grid* grid_ = nullptr;
    // The back action may close the details behind the screen's back.
    tk::WeakRef<PopupLayer> details_;
    std::string details_id_;
    // Inside the open details: its figure and the layer its sparkles fly on.
    tk::WeakRef<CreatureVisual> details_figure_;
    tk::WeakRef<tk::EffectsLayer> details_effects_;
    // Asked of the fonts when the first character is typed.
    std::unique_ptr<tk::FontCoverage> glyphs_;
};

}  // namespace velloran::ui
