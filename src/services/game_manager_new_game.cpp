// Beginning and ending a game: the free starter with its kit, and starting over.
#include <string_view>

#include "services/game_manager.h"
#include "services/save_keys.h"
#include "services/services.h"
#include "utilities/balance.h"

namespace velloran {

namespace {

// Appends the id to the stored list unless it is already there.
void append_once(Json& list, std::string_view id) {
    for (const Json& entry : list) {
        if (text_form(entry) == id) {
            return;
        }
    }
    list.push_back(std::string(id));
}

}  // namespace

ActionResult GameManager::choose_starter(const std::string& creature_id) {
    Json& doc = services_.save.data();
    if (get_bool(doc, keys::onboarded)) {
        return ActionResult::refusal("You already chose a starter.");
    }
    CreatureManager& creatures = services_.creatures;
    if (creatures.get_def(creature_id).empty()) {
        return ActionResult::refusal("That Zeradod isn't part of this season.");
    }
    creatures.create_owned(creature_id, true);
    doc[keys::onboarded] = true;
    doc[keys::theme] = "desk_night";
    for (const std::string_view decor : {"pixel_poster", "desk_lamp"}) {
        append_once(list_at(doc, keys::owned_decor), decor);
        append_once(list_at(doc, keys::placed_decor), decor);
    }
    EconomyManager& economy = services_.economy;
    economy.add_item("kibble", 4);
    economy.add_item("berry", 1);
    economy.add_item("medicine", 1);
    // Straight to the purse: the starter gems take no weekend boost.
    economy.add_coins(Balance::STARTER_COINS);
    economy.add_gems(Balance::STARTER_GEMS);
    note("collect", 1);
    services_.audio.play("reward");
    services_.audio.play_creature(creature_id);
    services_.audio.start_music();
    screen_ = "home";
    screen_changed.emit(std::string(screen_));
    services_.save.mark_dirty(true);
    return ActionResult::success(creatures.display_name(creature_id) + " came home with you.");
}

void GameManager::reset_game() {
    services_.save.wipe();
    ensure_challenge();
    screen_ = "onboard";
    screen_changed.emit(std::string(screen_));
    state_changed.emit();
}

}  // namespace velloran
