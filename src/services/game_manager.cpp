/*
 * Runs the startup sequence, holds the current screen, derives the player level from the stored xp
 * and drains the queue of game events. Lasting state such as xp and the tutorial step sits in the
 * SaveManager's document, while the screen and the queues live in this object. startup has to come
 * first, because it loads the progression data and the save that the rest reads. Events given to
 * note pass through one queue, with one state_changed after the drain. Toasts and moments are kept
 * while nobody listens.
 */
#include "services/game_manager.h"

#include "services/json_file.h"
#include "services/save_keys.h"
#include "services/services.h"
#include "utilities/balance.h"
#include "utilities/command_line.h"

namespace velloran {

GameManager::GameManager(Services& services, PlatformContext& platform) : services_(services), platform_(platform) {}

void GameManager::startup() {
    _load_progression();
    test_mode_ = is_test_run(platform_.args);
    SaveManager& save = services_.save;
    // A test run starts from fresh data under its own save path and returns early, so no saved
    // game, offline catch-up or token handout affects it.
    if (test_mode_) {
        sim_enabled_ = false;
        save.set_path(platform_.paths.user_dir / SaveManager::kTestSaveFile);
        save.set_data(save.fresh_data());
        services_.creatures.quiet_sync_all();
        ensure_challenge();
        return;
    }
    save.load_game();
    services_.creatures.quiet_sync_all();
    services_.creatures.clamp_cooldowns();
    ensure_challenge();
    _roll_daily_counters();
    services_.time.apply_offline();
    screen_ = get_bool(save.data(), keys::onboarded) ? "home" : "onboard";
    if (!save.load_warning().empty()) {
        toast(save.load_warning());
    }
    _rehome_spare_tokens();
    services_.audio.apply_settings();
}

std::optional<Json> GameManager::read_json(const std::filesystem::path& relative_path) const {
    return read_json_file(platform_.files, platform_.paths.resource_dir / relative_path);
}

void GameManager::go(const std::string& target) {
    screen_ = target;
    screen_changed.emit(target);
}

void GameManager::toast(const std::string& message) {
    if (message.empty()) {
        return;
    }
    if (!toast_requested.has_listeners()) {
        toast_queue_.push_back(message);
    }
    toast_requested.emit(message);
}

void GameManager::announce(Moment moment) {
    if (moment.title.empty()) {
        return;
    }
    if (!moment_requested.has_listeners()) {
        moment_queue_.push_back(moment);
    }
    moment_requested.emit(moment);
}

LevelState GameManager::level_state() const {
    LevelState state;
    state.xp = get_int(services_.save.data(), keys::player_xp, 0);
    state.into = state.xp;
    // Each step takes off the xp of the level just filled. With 150 xp, 150 - 50 leaves 100 at
    // level 2, which needs 96; 100 - 96 leaves 4 at level 3, which needs 124. At kMaxLevel the
    // loop stops, so into may then exceed need.
    while (state.into >= state.need && state.level < kMaxLevel) {
        state.into -= state.need;
        state.level += 1;
        state.need = 40 + state.level * 28;
    }
    return state;
}

std::int64_t GameManager::player_level() const { return level_state().level; }

void GameManager::add_player_xp(std::int64_t amount) {
    if (amount <= 0) {
        return;
    }
    const std::int64_t before = player_level();
    Json& doc = services_.save.data();
    doc[keys::player_xp] = saturating_add(get_int(doc, keys::player_xp, 0), amount);
    // Each level reached gets its moment, naming what it opened in the shop.
    const std::int64_t after = player_level();
    // A gain from level 1 to 3 announces 2 and 3 in turn.
    for (std::int64_t level = before + 1; level <= after; ++level) {
        const std::vector<std::string> opened = services_.economy.names_opening_at(level);
        std::string detail;
        for (const std::string& name : opened) {
            detail += (detail.empty() ? "New in the shop: " : ", ") + name;
        }
        announce(Moment{"Level up", "Level " + std::to_string(level), detail});
    }
}

void GameManager::note(const std::string& event_name, std::int64_t amount) {
    note_queue_.emplace_back(event_name, amount);
    // A call made while an event is being applied just adds to the queue; the outer loop gets to
    // it after the current one, so effects never nest.
    if (pumping_) {
        return;
    }
    pumping_ = true;
    while (!note_queue_.empty()) {
        // Taken off the queue before it is applied, since applying it may add more events.
        auto [name, value] = std::move(note_queue_.front());
        note_queue_.pop_front();
        _apply_note(name, value);
        note_applied.emit(name, value);
    }
    pumping_ = false;
    state_changed.emit();
    services_.save.mark_dirty();
}

std::int64_t GameManager::tutorial_step() const { return get_int(services_.save.data(), keys::tutorial_step, 0); }

bool GameManager::is_onboarded() const { return get_bool(services_.save.data(), keys::onboarded); }

void GameManager::advance_tutorial() {
    Json& doc = services_.save.data();
    doc[keys::tutorial_step] = get_int(doc, keys::tutorial_step, 0) + 1;
    state_changed.emit();
    services_.save.mark_dirty();
}

}  // namespace velloran
