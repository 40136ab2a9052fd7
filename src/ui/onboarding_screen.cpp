/*
 * Walks a new player through two pages of text to a picker, then hands the chosen creature to the
 * game. One column holds the current page; each step forward sets `page_`, retires that column and
 * builds another, so nothing is rewritten in place and the screen ignores state changes. Each card
 * in the picker has two buttons that open popups over the page: one shows the creature's texts,
 * the other asks for a yes before `choose_starter` runs. A refusal can bring up a further popup,
 * and the page stays as it was.
 */
#include "ui/onboarding_screen.h"

#include "figures/creature_visual.h"
#include "services/services.h"
#include "toolkit/containers.h"
#include "toolkit/scroll_area.h"
#include "ui/ui_kit.h"
#include "utilities/text.h"

namespace velloran::ui {

namespace {

// A still preview of a creature at its first stage, in an area of its own.
CreatureVisual& add_preview(tk::Widget& parent, Services& services, const std::string& creature_id,
                            const UIKit::FigureArea& area) {
    // The figure comes back, not the area around it; a caller that must size the area, as the
    // intro does, reaches it through parent().
    CreatureVisual& figure = UIKit::figure_area(parent, services, area);
    figure.set_creature_id(creature_id);
    figure.set_use_live(false);
    figure.set_preview_stage(1);
    return figure;
}

// A null field becomes an empty string before get_text is asked, so callers can join the result to
// other text or test it with empty().
std::string def_text(const Json& definition, std::string_view key) {
    return field(definition, key).is_null() ? std::string() : get_text(definition, key);
}

}  // namespace

OnboardingScreen::OnboardingScreen(Services& services) : Screen(services, {Follows::nothing, RefusalSound::none}) {
    _build_page();
}

void OnboardingScreen::_go_to_page(int page) {
    // Set first, because _build_page reads page_ both for the column's name and to choose what to
    // build.
    page_ = page;
    _build_page();
}

void OnboardingScreen::_build_page() {
    // The old page may hold the button whose press brought us here: hide it now, free it
    // at the end of the frame.
    if (column_ != nullptr) {
        column_->set_visible(false);
        // Deferred freeing is used while the screen is in a tree; without one the old column is
        // taken out at once.
        if (tree() != nullptr) {
            column_->queue_free();
        } else {
            remove_child(*column_);
        }
    }
    auto column = UIKit::vbox(14.0);
    UIKit::fill(*column);
    // The number differs from the retiring column's, which may stay a child until the end of the
    // frame, so the two never share a name.
    column->set_name("page:" + std::to_string(page_));
    column->add_child(UIKit::label("VELLORAN", 34.0, UIKit::GOLD));
    switch (page_) {
        case 0:
            _build_intro(*column);
            break;
        case 1:
            _build_care(*column);
            break;
        // Any value other than 0 or 1 ends up here; the second page's button passes 2.
        default:
            _build_picker(*column);
            break;
    }
    // Ownership goes to the screen; column_ just points at the child so that the next page change
    // can retire it.
    column_ = &add_child(std::move(column));
}

void OnboardingScreen::_build_intro(tk::Widget& column) {
    column.add_child(UIKit::label("Dazudovi live here.", 26.0, UIKit::GOLD));
    column.add_child(
        UIKit::label("After the arcade lights dim, tiny creatures boot up on the night desk. They want "
                     "snacks, high scores, and someone who remembers to save."));
    column.add_child(
        UIKit::label("Your first Zeradod is free. The other nine are earned by playing. There are no "
                     "ads and nothing to buy with real money."));
    auto& previews = column.add<tk::HBox>();
    previews.set_v_expand(true);
    previews.set_alignment(tk::BoxAlign::center);
    previews.set_spacing(8.0);
    for (const char* id : {"pipbit", "luma", "aetheron"}) {
        // add_preview returns the figure, so parent() is needed to centre the area that holds it
        // within the row's height.
        tk::Widget& area = *add_preview(previews, services_, id, {170.0, 0.9, 110.0, 140.0}).parent();
        area.set_v_sizing(tk::Sizing::center);
    }
    auto& next = column.add_child(UIKit::button(services_.audio, "Meet them"));
    next.on_action = [this] { _go_to_page(1); };
}

void OnboardingScreen::_build_care(tk::Widget& column) {
    column.add_child(UIKit::label("Care is the game.", 26.0, UIKit::GOLD));
    column.add_child(UIKit::label("Five meters keep a Zeradod comfy: Hunger, Joy, Energy, Clean, and Health."));
    column.add_child(
        UIKit::label("Feed them, play, give them a bath, and tuck them in. If you miss a day they rest "
                     "and wait. Dazudovi never fade away."));
    column.add_child(
        UIKit::label("They grow from Baby to Juvenile to Adult based on time, care, and how you raise "
                     "them."));
    // An empty widget takes up the spare height and so pushes the button to the bottom of the
    // page.
    auto& spacer = column.add<tk::Widget>();
    spacer.set_v_expand(true);
    auto& next = column.add_child(UIKit::button(services_.audio, "Choose your starter"));
    next.on_action = [this] { _go_to_page(2); };
}

void OnboardingScreen::_build_picker(tk::Widget& column) {
    column.add_child(UIKit::label("Pick one free Zeradod.", 26.0, UIKit::GOLD));
    column.add_child(UIKit::label("Look at all ten. Take one home. The rest stay locked until you earn them."));
    auto& scroll = column.add_child(UIKit::scroll());
    scroll.set_name("picker");
    auto& grid = scroll.add<tk::Grid>(2);
    grid.set_h_expand(true);
    grid.set_h_spacing(10.0);
    grid.set_v_spacing(10.0);
    CreatureManager& creatures = services_.creatures;
    for (const std::string& id : creatures.ids()) {
        const Json& definition = creatures.get_def(id);
        auto& card = grid.add_child(UIKit::panel());
        card.set_name("card:" + id);
        card.set_h_expand(true);
        auto& content = card.add_child(UIKit::vbox(6.0));
        add_preview(content, services_, id, {120.0, 0.85, 86.0});
        const std::string name = def_text(definition, "name");
        // A creature without a name shows its id, so the card is never left without a heading.
        content.add_child(UIKit::label(name.empty() ? id : name, 22.0, UIKit::TEXT));
        // A null rarity counts as "common" and reads "Common" on the card; the colour is looked up
        // with the word as stored, before it is capitalized.
        const std::string rarity = field(definition, "rarity").is_null() ? "common" : get_text(definition, "rarity");
        content.add_child(UIKit::label(capitalized(rarity), 16.0, UIKit::rarity_color(rarity)));
        content.add_child(UIKit::label(def_text(definition, "personality"), 15.0, UIKit::MUTED));
        auto& info = content.add_child(UIKit::button(services_.audio, "Info", UIKit::LILAC));
        // Both callbacks copy the id, because the loop's reference is gone by the time a button is
        // pressed.
        info.on_action = [this, id] { _show_info(id); };
        auto& choose = content.add_child(UIKit::button(services_.audio, "Choose"));
        choose.on_action = [this, id] { _confirm(id); };
    }
}

void OnboardingScreen::_show_info(const std::string& creature_id) {
    const Json& definition = services_.creatures.get_def(creature_id);
    const std::string body = def_text(definition, "personality") + "\n\n" + def_text(definition, "bio") +
                             "\n\nGrowth: " + def_text(definition, "growth_notes");
    UIKit::popup(services_.audio, *this, def_text(definition, "name"), body, "Back");
}

void OnboardingScreen::_confirm(const std::string& creature_id) {
    const std::string name = def_text(services_.creatures.get_def(creature_id), "name");
    // The answer comes after this function has returned, so the callback keeps its own copy of the
    // id.
    PopupLayer& confirmation = UIKit::popup(services_.audio, *this, "Take " + name + " home?",
                                            "This choice is free. The other Dazudovi can still be earned.", "Yes",
                                            [this, creature_id] {
                                                const ActionResult result = services_.game.choose_starter(creature_id);
                                                // Success needs no step here. A refusal shows its
                                                // message, if it has one, and makes no error sound
                                                // because the constructor chose RefusalSound::none.
                                                if (!result.ok) {
                                                    show_result(result, ResultDisplay::popup, "Not yet");
                                                }
                                            });
    // It offers no way back, so the back action leaves it open.
    confirmation.set_closes_on_back(false);
}

}  // namespace velloran::ui
