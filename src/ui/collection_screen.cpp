/*
 * Shows the creature album as a grid of cards and opens one creature's details in a layer above
 * it. refresh() rebuilds the summary and all cards from the creature manager, and a card's button
 * leads to _open_details(), which builds owned or missing rows. The buttons there call the
 * services and show their results. details_ and details_id_ describe the open layer together:
 * _close_details() clears both and marks the grid stale, and process() does the same when the
 * layer vanished by another way. Handlers copy the ids they need, because the records they came
 * from are gone by the time of a press.
 */
#include "ui/collection_screen.h"

#include <cmath>
#include <cstdio>

#include "figures/creature_visual.h"
#include "services/services.h"
#include "toolkit/scroll_area.h"
#include "toolkit/text_field.h"
#include "ui/care_effects.h"
#include "ui/ui_kit.h"
#include "utilities/balance.h"
#include "utilities/name_text.h"
#include "utilities/text.h"

namespace velloran::ui {

namespace {

constexpr const char* kRowSeparator = "  ·  ";

std::string summary_text(std::int64_t found, std::size_t total, double ratio) {
    char buffer[96];
    // The ratio is rounded to a whole percent, so 0.126 reads 13%. The casts match %lld whatever
    // type std::int64_t is on the platform, and snprintf cuts the text at the buffer's end rather
    // than overrunning it.
    std::snprintf(buffer, sizeof buffer, "%lld / %zu found  ·  %lld%% complete", static_cast<long long>(found), total,
                  static_cast<long long>(std::llround(ratio * 100.0)));
    return buffer;
}

std::string card_status(const AlbumCard& card) {
    if (card.owned) {
        // "Active" takes the place of the growth stage, so the stage of the active creature is
        // read in its details.
        return card.active ? "Active" : card.stage_label;
    }
    return "Not found" + std::string(kRowSeparator) + std::to_string(card.tokens) + "/" +
           std::to_string(card.token_cost) + " tokens";
}

}  // namespace

CollectionScreen::CollectionScreen(Services& services) : Screen(services, {Follows::state, RefusalSound::none}) {
    auto& column = add_child(UIKit::vbox(10.0));
    UIKit::fill(column);
    column.add_child(UIKit::label("Collection", 28.0, UIKit::GOLD));
    // Left empty here, like the grid below; refresh() fills both.
    summary_ = &column.add_child(UIKit::label("", 20.0, UIKit::TEXT));
    summary_->set_name("collection_summary");
    auto& scroll = column.add_child(UIKit::scroll());
    scroll.set_name("album");
    grid_ = &scroll.add<tk::Grid>(2);
    grid_->set_h_expand(true);
    grid_->set_h_spacing(10.0);
    grid_->set_v_spacing(10.0);
}

void CollectionScreen::refresh() {
    CreatureManager& creatures = services_.creatures;
    const std::vector<AlbumCard> cards = creatures.album();
    summary_->set_text(summary_text(creatures.collection_count(), cards.size(), creatures.completion_ratio()));
    // Old cards go before new ones are added, so no pointer to a card may be kept across a
    // refresh.
    grid_->free_children();
    for (const AlbumCard& card : cards) {
        _add_card(card);
    }
}

void CollectionScreen::process(double) {
    // An id without a living layer means something other than _close_details() closed it, since
    // that clears both at once. Emptying the id makes this run once per closing.
    if (!details_id_.empty() && details_.get() == nullptr) {
        details_id_.clear();
        mark_stale();
    }
}

void CollectionScreen::_add_card(const AlbumCard& card) {
    auto& panel = grid_->add_child(UIKit::panel());
    panel.set_name("card:" + card.id);
    panel.set_h_expand(true);
    auto& content = panel.add_child(UIKit::vbox(6.0));
    CreatureVisual& figure = UIKit::figure_area(content, services_, UIKit::fitted_figure_area(kCardFigureHeight));
    figure.set_creature_id(card.id);
    // An owned creature is drawn from its live state; a missing one shows as a silhouette at
    // preview stage 1.
    figure.set_use_live(card.owned);
    figure.set_preview_stage(1);
    figure.set_silhouette(!card.owned);
    // Ten figures move together: at their size half the home's rate looks as smooth.
    figure.set_idle_fps(CreatureVisual::SMALL_IDLE_FPS);
    figure.set_rests_unfocused(true);
    content.add_child(UIKit::label(card.name, 22.0, card.owned ? UIKit::TEXT : UIKit::MUTED));
    content.add_child(UIKit::label(capitalized(card.rarity), 16.0, UIKit::rarity_color(card.rarity)));
    content.add_child(UIKit::label(card_status(card), 16.0, card.active ? UIKit::MINT : UIKit::MUTED));
    auto& details = content.add_child(
        UIKit::button(services_.audio, "Details", card.owned ? UIKit::LILAC : UIKit::GOLD));
    // The id is copied because the card belongs to a list that ends with refresh().
    details.on_action = [this, id = card.id] { _open_details(id); };
}

// ---- The creature details ------------------------------------------------------------

void CollectionScreen::_open_details(const std::string& creature_id) {
    // Closing first keeps at most one details layer current. It also empties details_id_, so
    // creature_id must not be a reference to that member.
    _close_details();
    const CreatureDetails details = services_.creatures.details(creature_id);
    const AlbumCard& card = details.card;

    // The layer is built completely before it joins the screen at the end.
    auto layer = std::make_unique<PopupLayer>();
    layer->set_title(card.name);
    layer->set_name("details");
    layer->set_style(tk::StyleBox{Color{0.0, 0.0, 0.0, 0.66}, 0.0, 0.0, UIKit::TRANSPARENT, {}});
    // Stops taps on the dimmed area from reaching the album beneath.
    layer->set_pointer_filter(tk::PointerFilter::stop);
    UIKit::fill(*layer);
    auto& frame = layer->add<tk::MarginContainer>(tk::Insets{24, 40, 24, 30});
    frame.set_pointer_filter(tk::PointerFilter::pass);
    auto& scroll = frame.add_child(UIKit::scroll());
    auto& panel = scroll.add_child(UIKit::panel());
    panel.set_h_expand(true);
    panel.set_v_sizing(tk::Sizing::start);  // as tall as its rows, not the whole area
    auto& content = panel.add_child(UIKit::vbox(10.0));

    CreatureVisual& figure = UIKit::figure_area(content, services_, UIKit::fitted_figure_area(kDetailsFigureHeight));
    figure.set_creature_id(card.id);
    figure.set_use_live(card.owned);
    figure.set_preview_stage(card.owned ? 2 : 1);
    figure.set_silhouette(!card.owned);
    content.add_child(UIKit::label(card.name, 30.0, UIKit::GOLD));
    content.add_child(UIKit::label(capitalized(card.rarity), 20.0, UIKit::rarity_color(card.rarity)));
    if (card.owned) {
        _build_owned_rows(content, details);
    } else {
        _build_missing_rows(content, details);
    }
    auto& close = content.add_child(UIKit::button(services_.audio, "Close", UIKit::LILAC));
    close.on_action = [this] { _close_details(); };

    auto& effects = layer->add<tk::EffectsLayer>();
    UIKit::fill(effects);
    // The motion setting is captured by reference and asked at each call, so a change counts while
    // the details are open.
    effects.set_allowed([&motion = services_.motion] { return !motion.reduced(); });
    // Both widgets die with the layer, so they are held weakly and read null afterwards.
    details_effects_ = effects.weak_as<tk::EffectsLayer>();
    details_figure_ = figure.weak_as<CreatureVisual>();

    // Ownership moves to the screen and leaves the local pointer empty; only the returned
    // reference may be used from here on.
    PopupLayer& added = add_child(std::move(layer));
    details_ = added.weak_as<PopupLayer>();
    // Set last, because _close_details() above cleared it, and only now does a layer exist for it
    // to describe.
    details_id_ = creature_id;
}

void CollectionScreen::_sparkle_details() {
    // The layer may already be gone, so both references are checked and a missing one simply means
    // no sparkles.
    tk::EffectsLayer* effects = details_effects_.get();
    CreatureVisual* figure = details_figure_.get();
    if (effects == nullptr || figure == nullptr) {
        return;
    }
    // The figure and the effects layer have different origins, so the centre goes through global
    // coordinates into the layer's own.
    const tk::Vec2 centre = effects->to_local(figure->global_rect().center());
    effects->burst(care_burst(CareBurst::sparkles, centre, figure->figure_scale().y));
}

std::string CollectionScreen::_nickname_refusal(std::string_view character) {
    const name_text::Decoded decoded = name_text::decode(character, 0);
    // Zero length means nothing could be decoded. The name rule comes before the font check, so a
    // forbidden character gets the rule as its reason even when the fonts could show it.
    if (decoded.length == 0 || !name_text::is_name_character(decoded.code_point)) {
        return "Names take letters, digits, spaces, - and '.";
    }
    // The joiners are never drawn themselves.
    if (decoded.code_point == 0x200C || decoded.code_point == 0x200D) {
        // Zero-width joiners shape their neighbours and have no picture of their own, so asking
        // the fonts about them could refuse a valid name.
        return "";
    }
    // Made on the first character that needs it, then kept for later ones as long as the screen
    // lives.
    if (!glyphs_) {
        glyphs_ = std::make_unique<tk::FontCoverage>();
    }
    return glyphs_->can_show(decoded.code_point) ? "" : "The game's fonts can't show that letter.";
}

void CollectionScreen::_build_owned_rows(tk::VBox& content, const CreatureDetails& details) {
    AudioManager& audio = services_.audio;
    // The handlers below outlive the details record, so they capture this copy.
    const std::string id = details.card.id;
    content.add_child(UIKit::label(details.personality, 20.0, UIKit::TEXT));
    content.add_child(UIKit::label(details.bio, 18.0, UIKit::TEXT));
    content.add_child(UIKit::label("Growth: " + details.growth_notes, 18.0, UIKit::MUTED));
    content.add_child(UIKit::label(details.card.stage_label + kRowSeparator + "Bond " + std::to_string(details.bond) +
                                       kRowSeparator + "Form " + capitalized(details.variant),
                                   20.0, UIKit::TEXT));
    content.add_child(UIKit::label(details.growth.done ? "Fully grown. More forms can be added later."
                                                       : "Growth " + std::to_string(details.growth.current) + " / " +
                                                             std::to_string(details.growth.need),
                                   18.0, UIKit::MUTED));

    auto& field = content.add<tk::TextField>();
    field.set_name("nickname_field");
    field.set_placeholder("Nickname");
    field.set_max_length(name_text::kMaxCharacters);
    // The stored nickname goes in before the handlers are attached, so they act only on later
    // changes.
    field.set_text(details.nickname);
    field.set_min_size({0.0, 56.0});
    // A character a name cannot keep is refused as it is typed, with the reason below.
    auto& hint = content.add_child(UIKit::label("", 18.0, UIKit::DANGER));
    hint.set_name("nickname_hint");
    hint.set_visible(false);
    field.refuse_character = [this](std::string_view character) { return _nickname_refusal(character); };
    // Capturing the hint by reference relies on field and hint sharing one parent. The next
    // accepted change hides the reason again.
    field.on_refused = [&hint](const std::string& reason) {
        hint.set_text(reason);
        hint.set_visible(true);
    };
    field.on_text_changed = [&hint](const std::string&) { hint.set_visible(false); };
    auto& save = content.add_child(UIKit::button(audio, "Save nickname"));
    // The text is read at the press, so what is saved is what the field holds then, and the
    // details stay open.
    save.on_action = [this, id, &field] {
        show_result(services_.creatures.set_nickname(id, field.text()), ResultDisplay::toast);
    };

    if (!details.card.active) {
        auto& activate = content.add_child(UIKit::button(audio, "Set active", UIKit::MINT));
        activate.on_action = [this, id] {
            show_result(services_.creatures.set_active(id), ResultDisplay::toast);
            // The rows were built for a creature that was not active, so the details close instead
            // of keeping the button on show.
            _close_details();
        };
    }

    // A single form leaves nothing to choose, so the row appears only from two forms on.
    if (details.variants_unlocked.size() > 1) {
        content.add_child(UIKit::label("Unlocked forms", 22.0, UIKit::GOLD));
        auto& forms = content.add<tk::FlowRow>();
        forms.set_h_spacing(8.0);
        forms.set_v_spacing(8.0);
        for (const std::string& form : details.variants_unlocked) {
            auto& button = forms.add_child(UIKit::button(audio, capitalized(form), UIKit::LILAC));
            button.set_text_overflow(tk::TextOverflow::visible);
            // The form's name is copied too, because the loop variable refers into the details
            // record.
            button.on_action = [this, id, form] {
                show_result(services_.creatures.set_variant(id, form), ResultDisplay::toast);
            };
        }
    }

    // Fully grown, dust could not do anything: the button says so and cannot be pressed.
    auto& infuse = content.add_child(UIKit::button(
        audio,
        details.growth.done ? "Fully grown: no dust needed" : "Infuse " + std::to_string(Balance::DUST_PACK) + " dust",
        UIKit::GOLD));
    infuse.set_disabled(details.growth.done);
    infuse.on_action = [this, id] {
        const ActionResult result = services_.creatures.infuse_dust_into(id);
        show_result(result, ResultDisplay::toast);
        // Sparkles need a success, while the evolution popups depend on their own flag.
        if (result.ok) {
            _sparkle_details();
        }
        if (result.evolved) {
            _show_evolutions();
        }
    };
    content.add_child(UIKit::label("Spark Dust: " + std::to_string(details.dust), 18.0, UIKit::MUTED));
}

void CollectionScreen::_build_missing_rows(tk::VBox& content, const CreatureDetails& details) {
    AudioManager& audio = services_.audio;
    const std::string id = details.card.id;
    content.add_child(UIKit::label("This Zeradod is still out in the code.", 20.0, UIKit::TEXT));
    content.add_child(UIKit::label(details.summary, 18.0, UIKit::TEXT));
    content.add_child(UIKit::label("Token unlock: " + std::to_string(details.card.tokens) + " / " +
                                       std::to_string(details.card.token_cost) +
                                       ". Duplicates, dailies, exploration, and challenges grant tokens.",
                                   18.0, UIKit::MUTED));
    auto& unlock = content.add_child(UIKit::button(audio, "Unlock with tokens", UIKit::GOLD));
    // Whether the tokens suffice is decided by the creature manager, not by comparing the two
    // numbers shown above.
    unlock.set_disabled(!details.can_unlock);
    unlock.on_action = [this, id] {
        const ActionResult result = services_.creatures.unlock_with_tokens(id);
        show_result(result, ResultDisplay::toast);
        // On success these rows no longer fit an owned creature, so the details close; after a
        // refusal they stay open beneath the toast.
        if (result.ok) {
            _close_details();
        }
    };
    auto& gacha = content.add_child(UIKit::button(audio, "Open gacha", UIKit::MINT));
    gacha.on_action = [this] {
        // The details close before the screen is left, and go() comes last so that nothing here
        // touches the screen after it.
        _close_details();
        services_.game.go("gacha");
    };
}

void CollectionScreen::_close_details() {
    // Does no harm with nothing open, but still marks the grid stale. A button inside the layer
    // may call this, as the layer lives until the end of the frame and its handler can finish.
    if (PopupLayer* open = details_.get()) {
        open->set_name("");  // freed at the end of the frame; the new details take the name
        open->close();
    }
    details_.reset();
    details_id_.clear();
    mark_stale();
}

void CollectionScreen::_show_evolutions() {
    // Each notice gets its own popup, so several evolutions are announced one by one.
    for (const EvolutionNotice& notice : services_.game.take_evolutions()) {
        const std::string body = services_.creatures.display_name(notice.id) + " is now " + with_article(notice.stage) +
                                 " (" + capitalized(notice.variant) + ").";
        UIKit::popup(services_.audio, *this, "They grew", body, "OK");
    }
}

}  // namespace velloran::ui
