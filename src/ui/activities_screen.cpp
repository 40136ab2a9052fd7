#include "ui/activities_screen.h"

#include <cstdio>

#include "services/services.h"
#include "ui/ui_kit.h"
#include "utilities/balance.h"

namespace velloran::ui {

namespace {

struct Activity {
    const char* title;
    const char* screen;
    const char* description;
};
constexpr Activity kGames[] = {
    {"Button Rush", "tap", "Tap the moving key. Short, silly, and good for gems."},
    {"Snack Match", "sort", "Tap the snack that matches the order."},
};

std::string filled(const char* pattern, long long a, long long b = 0) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

}  // namespace

ActivitiesScreen::ActivitiesScreen(Services& services) : Screen(services) {
    auto& scroll = add_child(UIKit::scroll());
    UIKit::fill(scroll);
    scroll.set_name("activities_list");
    column_ = &scroll.add_child(UIKit::vbox(12.0));
}

std::string ActivitiesScreen::gift_preview_line(const Json& reward) {
    std::string parts;
    const auto part = [&](const char* key, const char* unit) {
        const std::int64_t amount = get_int(reward, key);
        if (amount > 0) {
            parts += (parts.empty() ? "" : ", ") + std::to_string(amount) + " " + unit;
        }
    };
    part("coins", "coins");
    part("gems", "gems");
    part("tokens", "tokens");
    part("dust", "dust");
    return "Includes " + parts;
}

void ActivitiesScreen::refresh() {
    column_->free_children();
    tk::VBox& column = *column_;
    GameManager& game = services_.game;
    column.add_child(UIKit::label("Activities", 28.0, UIKit::GOLD));
    if (game.weekend_multiplier() > 1.0) {
        column.add_child(UIKit::label("Weekend bonus: gem rewards are 20% higher.", 18.0));
    }
    column.add_child(UIKit::label(filled("Mini-game gems are richest for the first %lld plays today (%lld done). Coins "
                                      "keep coming after that.",
                                      Balance::MINIGAME_FULL_GEM_PLAYS, game.minigame_plays_today()),
                               18.0, UIKit::MUTED));
    add_gift_card(column);
    add_challenge_card(column);
    add_activity_cards(column);
}

void ActivitiesScreen::add_gift_card(tk::Widget& column) {
    GameManager& game = services_.game;
    tk::VBox& card = UIKit::card(column, "Daily gift", "card:daily_gift");
    const std::int64_t streak = game.daily_streak();
    if (!game.has_unclaimed_daily()) {
        card.add_child(UIKit::label(filled("Claimed today. Streak %lld. Come back tomorrow \u2014 missing a day only "
                                        "resets the streak.",
                                        streak)));
        return;
    }
    card.add_child(UIKit::label(filled("Streak %lld. Today's gift is ready.", streak)));
    const Json preview = game.daily_gift_preview();
    if (preview.is_object()) {
        card.add_child(UIKit::label(gift_preview_line(preview), 18.0, UIKit::MUTED));
    }
    auto& claim = card.add_child(UIKit::button(services_.audio, "Claim", UIKit::GOLD));
    claim.on_action = [this] {
        show_result(services_.game.claim_daily(), ResultDisplay::toast);
        mark_stale();
    };
}

void ActivitiesScreen::add_challenge_card(tk::Widget& column) {
    const ChallengeStatus challenge = services_.game.challenge_status();
    tk::VBox& card = UIKit::card(column, "Daily challenge", "card:challenge");
    card.add_child(UIKit::label(challenge.desc.empty() ? "Take a breath." : challenge.desc));
    card.add_child(UIKit::label(filled("%lld / %lld", challenge.progress, challenge.goal), 18.0, UIKit::MUTED));
    auto& claim = card.add_child(UIKit::button(services_.audio, challenge.claimed ? "Claimed" : "Claim reward"));
    claim.set_disabled(!challenge.claimable);
    claim.on_action = [this] {
        show_result(services_.game.claim_challenge(), ResultDisplay::toast);
        mark_stale();
    };
}

void ActivitiesScreen::add_activity_cards(tk::Widget& column) {
    AudioManager& audio = services_.audio;
    for (const Activity& activity : kGames) {
        tk::VBox& card = UIKit::card(column, activity.title, std::string("card:") + activity.screen);
        card.add_child(UIKit::label(activity.description, 18.0, UIKit::TEXT));
        auto& play = card.add_child(UIKit::button(audio, "Play", UIKit::BLUE));
        play.on_action = [this, target = std::string(activity.screen)] { services_.game.go(target); };
    }
    const std::int64_t left = services_.game.explores_left();
    tk::VBox& card = UIKit::card(column, "Night Desk Crawl", "card:explore");
    card.add_child(UIKit::label(filled("A short exploration. %lld left today.", left), 18.0, UIKit::TEXT));
    auto& explore = card.add_child(UIKit::button(audio, left > 0 ? "Explore" : "Resting", UIKit::BLUE));
    explore.set_disabled(left <= 0);
    explore.on_action = [this] { services_.game.go("explore"); };
}

}  // namespace velloran::ui
