/*
 * Shows the player's level, statistics and achievements, and lets them flip settings or erase the
 * save. The constructor builds every widget once with its dynamic texts blank and keeps pointers
 * to the labels and buttons; refresh() then fills them from the game, the creatures and the
 * settings. A state change or a switch press marks the screen stale, which leads back to
 * refresh(). Switch buttons and achievement rows are matched to their data by position, so the
 * order in which they were added matters.
 */
#include "ui/profile_screen.h"

#include <cmath>
#include <cstdio>

#include "services/services.h"

namespace velloran::ui {

namespace {

// Formats up to three whole numbers. The parameters widen each value to long long, so patterns
// must use %lld; arguments the pattern does not use are ignored. Text beyond 255 bytes is cut off.
std::string filled(const char* pattern, long long a, long long b = 0, long long c = 0) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c);
    return buffer;
}

}  // namespace

// The page's shape never changes during a run (the achievement list is read at start), so
// it is built once and refresh() only rewrites texts: shaping seventy texts afresh on every
// switch press would stall a frame.
ProfileScreen::ProfileScreen(Services& services) : Screen(services) {
    auto& scroll = add_child(UIKit::scroll());
    UIKit::fill(scroll);
    scroll.set_name("profile_list");
    auto& column = scroll.add_child(UIKit::vbox(10.0));
    column.add_child(UIKit::label("Profile", 28.0, UIKit::GOLD));
    level_ = &column.add_child(UIKit::label("", 24.0));
    xp_ = &column.add_child(UIKit::label("", 18.0, UIKit::MUTED));
    collection_ = &column.add_child(UIKit::label("", 18.0));
    activity_ = &column.add_child(UIKit::label("", 18.0));
    _build_switches(column);
    column.add_child(
        UIKit::label("Velloran is an original virtual pet. No ads. No real-money shop. Every Zeradod can "
                     "be earned by playing.",
                     16.0, UIKit::MUTED));
    _build_achievements(column);
    auto& erase = column.add_child(UIKit::button(services_.audio, "Start a new desk", UIKit::DANGER));
    erase.on_action = [this] { _confirm_erase(); };
}

// The callbacks hold references to the services, not to this screen. Motion is stored the other
// way round from how it is shown: with reduced() true the button reads "Reduced", and a press
// calls write(true), which sets reduced to false.
std::vector<ProfileScreen::Switch> ProfileScreen::switches() {
    AudioManager& audio = services_.audio;
    MotionSettings& motion = services_.motion;
    return {
        {"Music", [&audio] { return audio.settings().music; }, [&audio](bool on) { audio.set_music(on); }},
        {"Sounds", [&audio] { return audio.settings().sfx; }, [&audio](bool on) { audio.set_sounds(on); }},
        {"Motion", [&motion] { return !motion.reduced(); }, [&motion](bool full) { motion.set_reduced(!full); }, "Full",
         "Reduced"},
    };
}

void ProfileScreen::_build_switches(tk::Widget& column) {
    auto& block = column.add_child(UIKit::vbox(8.0));
    block.set_name("switches");
    for (Switch& entry : switches()) {
        auto& button = block.add_child(UIKit::button(services_.audio, "", UIKit::LILAC));
        // Taken before the push_back below, so it is the new entry's position. The callback keeps
        // this index rather than a pointer, since the vector moves its entries when it grows.
        const std::size_t index = switch_buttons_.size();
        // Each press reads the switch again, so a press always flips what is shown.
        button.on_action = [this, index] {
            const Switch& pressed = switch_buttons_[index].entry;
            pressed.write(!pressed.read());
            // The caption is written in refresh() alone, so a press has to ask for one.
            mark_stale();
        };
        switch_buttons_.push_back({std::move(entry), &button});
    }
}

void ProfileScreen::_build_achievements(tk::Widget& column) {
    column.add_child(UIKit::label("Achievements", 24.0, UIKit::GOLD));
    for (const AchievementProgress& achievement : services_.game.achievement_progress()) {
        auto& entry = column.add_child(UIKit::vbox(2.0));
        entry.set_name("achievement:" + achievement.id);
        AchievementRow row;
        row.line = &entry.add_child(UIKit::label("", 20.0, UIKit::MUTED));
        row.desc = &entry.add_child(UIKit::label(achievement.desc, 15.0, UIKit::MUTED));
        // Rows are kept in the order of achievement_progress(); refresh() relies on that to pair
        // row i with achievement i. The description is set here once and not touched again.
        achievement_rows_.push_back(row);
    }
}

void ProfileScreen::refresh() {
    GameManager& game = services_.game;
    const LevelState level = game.level_state();
    level_->set_text(filled("Level %lld", level.level));
    xp_->set_text(filled("%lld / %lld xp to next level", level.into, level.need));
    // Rounds to the nearest whole percent, halves upward: a ratio of 0.125 gives 12.5 and shows as
    // 13%.
    const auto collection = std::lround(services_.creatures.completion_ratio() * 100.0);
    collection_->set_text(filled("Collection %lld%%   \u00b7   Pulls %lld   \u00b7   Duplicates %lld", collection,
                                 game.stat("pulls"), game.stat("duplicates")));
    activity_->set_text(filled("Mini-games %lld   \u00b7   Explorations %lld   \u00b7   Dailies %lld",
                               game.stat("minigames"), game.stat("explorations"), game.stat("dailies_claimed")));

    for (const SwitchButton& entry : switch_buttons_) {
        entry.button->set_text(entry.entry.caption + ": " +
                               (entry.entry.read() ? entry.entry.on_text : entry.entry.off_text));
    }

    const std::vector<AchievementProgress> achievements = game.achievement_progress();
    // Stops at the shorter of the two lists, so neither is read past its end if their lengths
    // differ.
    for (std::size_t i = 0; i < achievements.size() && i < achievement_rows_.size(); ++i) {
        const AchievementProgress& achievement = achievements[i];
        char line[256];
        std::snprintf(line, sizeof line, "%s  %s   %lld/%lld", achievement.done ? "\u2605" : "\u00b7",
                      achievement.name.c_str(), static_cast<long long>(achievement.progress),
                      static_cast<long long>(achievement.goal));
        achievement_rows_[i].line->set_text(line);
        achievement_rows_[i].line->set_color(achievement.done ? UIKit::MINT : UIKit::MUTED);
    }
}

void ProfileScreen::_confirm_erase() {
    UIKit::danger_confirm(
        services_.audio, *this, "Start over?", "This clears your Dazudovi, coins, and collection on this device.",
        "Erase save", [&game = services_.game] { game.reset_game(); }, "Keep my desk");
}

}  // namespace velloran::ui
