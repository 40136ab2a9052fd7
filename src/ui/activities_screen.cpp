/*
 * Builds a scrolling page of reward cards and fills it with the current state of the game. The
 * constructor creates the widgets and keeps pointers to those that change, which the refresh
 * methods then write through, so they rely on the build methods having run first. Button presses
 * go to the game manager: the claim buttons show the result as a toast and mark the page stale,
 * while the play and explore buttons ask for another screen. Only the row of gift items is torn
 * down and built again, when its contents differ from those last shown.
 */
#include "ui/activities_screen.h"

#include <cstdio>

#include "services/services.h"
#include "ui/item_icons.h"
#include "utilities/balance.h"
#include "utilities/text.h"

namespace velloran::ui {

namespace {

// The `screen` text does two jobs: it is the target passed to go() and the tail of the card's
// widget name, so "tap" gives "card:tap". Changing it changes both.
struct MiniGame {
    const char* title;
    const char* screen;
    const char* description;
};
constexpr MiniGame kMiniGames[] = {
    {"Button Rush", "tap", "Tap the moving key. Short, silly, and good for gems."},
    {"Snack Match", "sort", "Tap the snack that matches the order."},
};

// Patterns may hold at most two conversions, both %lld, because both numbers are passed as long
// long. A pattern with one conversion ignores `b`. Text beyond 255 bytes is cut off by the buffer
// size.
std::string filled(const char* pattern, long long a, long long b = 0) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

}  // namespace

// Every part the page can show is built once; refresh() rewrites texts and shows or hides
// parts, so a claim reshapes only what changed.
ActivitiesScreen::ActivitiesScreen(Services& services) : Screen(services) {
    auto& scroll = add_child(UIKit::scroll());
    UIKit::fill(scroll);
    scroll.set_name("activities_list");
    auto& column = scroll.add_child(UIKit::vbox(12.0));
    column.add_child(UIKit::label("Activities", 28.0, UIKit::GOLD));
    weekend_ = &column.add_child(UIKit::label("Weekend bonus: gem rewards are 20% higher.", 18.0));
    minigames_ = &column.add_child(UIKit::label("", 18.0, UIKit::MUTED));
    _build_gift_card(column);
    _build_challenge_card(column);
    _build_activity_cards(column);
}

// Amounts of zero or less are left out, so coins 50, gems 0 and tokens 2 give two parts with a
// single comma between them. The order of the part() calls is the order in the text.
std::string ActivitiesScreen::gift_preview_line(const Json& reward) {
    std::string parts;
    const auto part = [&](const char* key, std::string_view one, std::string_view many) {
        const std::int64_t amount = get_int(reward, key);
        if (amount > 0) {
            parts += (parts.empty() ? "" : ", ") + counted(amount, one, many);
        }
    };
    part("coins", "coin", "coins");
    part("gems", "gem", "gems");
    part("tokens", "token", "tokens");
    part("dust", "dust", "dust");
    return "Includes " + parts;
}

void ActivitiesScreen::_build_gift_card(tk::Widget& column) {
    tk::VBox& card = UIKit::card(column, "Daily gift", "card:daily_gift");
    gift_line_ = &card.add_child(UIKit::label(""));
    gift_preview_ = &card.add_child(UIKit::label("", 18.0, UIKit::MUTED));
    gift_items_ = &card.add<tk::FlowRow>();
    gift_items_->set_name("gift_items");
    gift_items_->set_h_spacing(14.0);
    gift_items_->set_v_spacing(6.0);
    gift_claim_ = &card.add_child(UIKit::button(services_.audio, "Claim", UIKit::GOLD));
    gift_claim_->on_action = [this] {
        const ActionResult result = services_.game.claim_daily();
        // A second tap in the same frame must not answer "Already claimed" over the gift.
        if (result.ok) {
            gift_claim_->set_disabled(true);
        }
        show_result(result, ResultDisplay::toast);
        mark_stale();
    };
}

void ActivitiesScreen::_build_challenge_card(tk::Widget& column) {
    tk::VBox& card = UIKit::card(column, "Daily challenge", "card:challenge");
    challenge_desc_ = &card.add_child(UIKit::label(""));
    challenge_progress_ = &card.add_child(UIKit::label("", 18.0, UIKit::MUTED));
    challenge_claim_ = &card.add_child(UIKit::button(services_.audio, "Claim reward"));
    challenge_claim_->on_action = [this] {
        const ActionResult result = services_.game.claim_challenge();
        if (result.ok) {
            // Stays disabled until _refresh_challenge_card() sets the state again from
            // `claimable`. A failed claim leaves the button as it was.
            challenge_claim_->set_disabled(true);
        }
        show_result(result, ResultDisplay::toast);
        mark_stale();
    };
}

void ActivitiesScreen::_build_activity_cards(tk::Widget& column) {
    AudioManager& audio = services_.audio;
    for (const MiniGame& game : kMiniGames) {
        tk::VBox& card = UIKit::card(column, game.title, std::string("card:") + game.screen);
        card.add_child(UIKit::label(game.description, 18.0));
        auto& play = card.add_child(UIKit::button(audio, "Play", UIKit::BLUE));
        // The handler keeps its own string copy of the target and does not refer to the loop
        // variable.
        play.on_action = [this, target = std::string(game.screen)] { services_.game.go(target); };
    }
    tk::VBox& card = UIKit::card(column, "Night Desk Crawl", "card:explore");
    explore_line_ = &card.add_child(UIKit::label("", 18.0));
    explore_ = &card.add_child(UIKit::button(audio, "Explore", UIKit::BLUE));
    explore_->on_action = [this] { services_.game.go("explore"); };
}

void ActivitiesScreen::refresh() {
    GameManager& game = services_.game;
    // The percentage in this label is fixed text set in the constructor; the multiplier decides
    // only whether the label shows.
    weekend_->set_visible(game.weekend_multiplier() > 1.0);
    minigames_->set_text(
        filled("Mini-game gems are richest for the first %lld plays today (%lld done). Coins keep "
               "coming after that.",
               Balance::MINIGAME_FULL_GEM_PLAYS, game.minigame_plays_today()));
    _refresh_gift_card();
    _refresh_challenge_card();
    const std::int64_t left = game.explores_left();
    explore_line_->set_text(filled("A short exploration. %lld left today.", left));
    explore_->set_text(left > 0 ? "Explore" : "Resting");
    explore_->set_disabled(left <= 0);
}

void ActivitiesScreen::_refresh_gift_card() {
    GameManager& game = services_.game;
    const std::int64_t streak = game.daily_streak();
    const bool waiting = game.has_unclaimed_daily();
    gift_claim_->set_visible(waiting);
    // Also enables the button again for a new gift, after a successful claim disabled it.
    gift_claim_->set_disabled(!waiting);
    if (!waiting) {
        gift_line_->set_text(
            filled("Claimed today. Streak %lld. Come back tomorrow \u2014 missing a day only resets "
                   "the streak.",
                   streak));
        gift_preview_->set_visible(false);
        // A null value gives an empty key, which hides the row and removes the items of the gift
        // just claimed.
        _show_gift_items(Json());
        return;
    }
    gift_line_->set_text(filled("Streak %lld. Today's gift is ready.", streak));
    const Json preview = game.daily_gift_preview();
    // Without an object to preview, the text and the items are hidden, but the gift can still be
    // claimed.
    gift_preview_->set_visible(preview.is_object());
    if (preview.is_object()) {
        gift_preview_->set_text(gift_preview_line(preview));
    }
    _show_gift_items(preview.is_object() ? field(preview, "items") : Json());
}

void ActivitiesScreen::_show_gift_items(const Json& items) {
    std::string key = items.is_object() ? items.dump() : std::string();
    // An empty object dumps as "{}", which is not an empty key, so the items are tested as well.
    gift_items_->set_visible(!key.empty() && !items.empty());
    // Rebuilt only when the gift changes: the card refreshes with the page.
    if (key == gift_items_shown_) return;
    // Stored before the early return below, so that a null value clears the row once and later
    // refreshes stop at the comparison.
    gift_items_shown_ = std::move(key);
    gift_items_->free_children();
    if (!items.is_object()) return;
    for (const auto& [id, count] : items.items()) {
        auto& item = gift_items_->add<tk::HBox>();
        item.set_name("gift_item:" + id);
        item.set_spacing(6.0);
        item.add<ItemIcon>(id, 40.0);
        const Json& entry = services_.economy.get_entry(id);
        const std::string name = field(entry, "name").is_string() ? get_text(entry, "name") : id;
        // A count that is not an integer is shown as 1: both 2.5 and "3" give "x1".
        const std::int64_t amount = count.is_number_integer() ? count.get<std::int64_t>() : 1;
        auto& label = item.add_child(UIKit::label(name + " x" + std::to_string(amount), 18.0));
        label.set_v_align(tk::VAlign::center);
    }
}

void ActivitiesScreen::_refresh_challenge_card() {
    const ChallengeStatus challenge = services_.game.challenge_status();
    challenge_desc_->set_text(challenge.desc.empty() ? "Take a breath." : challenge.desc);
    challenge_progress_->set_text(filled("%lld / %lld", challenge.progress, challenge.goal));
    // Unlike the gift's button, this one stays visible after a claim and says so in its text.
    challenge_claim_->set_text(challenge.claimed ? "Claimed" : "Claim reward");
    challenge_claim_->set_disabled(!challenge.claimable);
}

}  // namespace velloran::ui
