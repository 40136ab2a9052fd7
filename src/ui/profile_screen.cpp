#include "ui/profile_screen.h"

#include <cmath>
#include <cstdio>

#include "services/services.h"
#include "ui/ui_kit.h"

namespace velloran::ui {

namespace {

std::string filled(const char* pattern, long long a, long long b = 0, long long c = 0) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c);
    return buffer;
}

}  // namespace

ProfileScreen::ProfileScreen(Services& services) : Screen(services) {
    auto& scroll = add_child(UIKit::scroll());
    UIKit::fill(scroll);
    scroll.set_name("profile_list");
    column_ = &scroll.add_child(UIKit::vbox(10.0));
}

std::vector<ProfileScreen::Switch> ProfileScreen::switches() {
    AudioManager& audio = services_.audio;
    return {
        {"Music", [&audio] { return audio.settings().music; }, [&audio](bool on) { audio.set_music(on); }},
        {"Sounds", [&audio] { return audio.settings().sfx; }, [&audio](bool on) { audio.set_sounds(on); }},
    };
}

void ProfileScreen::refresh() {
    column_->free_children();
    tk::VBox& column = *column_;
    GameManager& game = services_.game;
    const LevelState level = game.level_state();
    column.add_child(UIKit::label("Profile", 28.0, UIKit::GOLD));
    column.add_child(UIKit::label(filled("Level %lld", level.level), 24.0));
    column.add_child(UIKit::label(filled("%lld / %lld xp to next level", level.into, level.need), 18.0, UIKit::MUTED));
    const auto collection = std::lround(services_.creatures.completion_ratio() * 100.0);
    column.add_child(UIKit::label(filled("Collection %lld%%   \u00b7   Pulls %lld   \u00b7   Duplicates %lld", collection,
                                      game.stat("pulls"), game.stat("duplicates")),
                               18.0));
    column.add_child(UIKit::label(filled("Mini-games %lld   \u00b7   Explorations %lld   \u00b7   Dailies %lld",
                                      game.stat("minigames"), game.stat("explorations"), game.stat("dailies_claimed")),
                               18.0));
    add_switches(column);
    column.add_child(UIKit::label("Velloran is an original virtual pet. No ads. No real-money shop. Every Zeradod can be "
                               "earned by playing.",
                               16.0, UIKit::MUTED));
    add_achievements(column);
    auto& erase = column.add_child(UIKit::button(services_.audio, "Start a new desk", UIKit::DANGER));
    erase.on_action = [this] { confirm_erase(); };
}

void ProfileScreen::add_switches(tk::Widget& column) {
    auto& block = column.add_child(UIKit::vbox(8.0));
    block.set_name("switches");
    for (Switch& entry : switches()) {
        const bool on = entry.read();
        auto& button = block.add_child(UIKit::button(services_.audio, entry.caption + (on ? ": On" : ": Off"), UIKit::LILAC));
        button.on_action = [write = std::move(entry.write), on] { write(!on); };
    }
}

void ProfileScreen::add_achievements(tk::Widget& column) {
    column.add_child(UIKit::label("Achievements", 24.0, UIKit::GOLD));
    for (const AchievementProgress& achievement : services_.game.achievement_progress()) {
        auto& entry = column.add_child(UIKit::vbox(2.0));
        entry.set_name("achievement:" + achievement.id);
        char line[256];
        std::snprintf(line, sizeof line, "%s  %s   %lld/%lld", achievement.done ? "\u2605" : "\u00b7",
                      achievement.name.c_str(), static_cast<long long>(achievement.progress),
                      static_cast<long long>(achievement.goal));
        entry.add_child(UIKit::label(line, 20.0, achievement.done ? UIKit::MINT : UIKit::MUTED));
        entry.add_child(UIKit::label(achievement.desc, 15.0, UIKit::MUTED));
    }
}

void ProfileScreen::confirm_erase() {
    UIKit::popup(services_.audio, *this, "Start over?", "This clears your Dazudovi, coins, and collection on this device.",
                 "Erase save", [&game = services_.game] { game.reset_game(); });
}

}  // namespace velloran::ui
