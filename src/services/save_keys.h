#pragma once
// Every key of the save document, spelled once. The stored names never change: old saves
// must keep loading, so a constant here is renamed only together with a migration.
// A key shared by several records (`date`, `count`, `feeds`, ...) has one constant.

namespace velloran::keys {

// The document's top level.
inline constexpr const char* version = "version";
inline constexpr const char* created_at = "created_at";
inline constexpr const char* last_timestamp = "last_timestamp";
inline constexpr const char* onboarded = "onboarded";
inline constexpr const char* active_creature_id = "active_creature_id";
inline constexpr const char* coins = "coins";
inline constexpr const char* gems = "gems";
inline constexpr const char* player_xp = "player_xp";
inline constexpr const char* creatures = "creatures";
inline constexpr const char* inventory = "inventory";
inline constexpr const char* tokens = "tokens";
inline constexpr const char* owned_toys = "owned_toys";
inline constexpr const char* owned_decor = "owned_decor";
inline constexpr const char* placed_decor = "placed_decor";
inline constexpr const char* owned_themes = "owned_themes";
inline constexpr const char* theme = "theme";
inline constexpr const char* owned_accessories = "owned_accessories";
inline constexpr const char* achievements = "achievements";
inline constexpr const char* gacha_history = "gacha_history";
inline constexpr const char* pity_epic = "pity_epic";
inline constexpr const char* pity_legend = "pity_legend";
inline constexpr const char* dupe_streak = "dupe_streak";
inline constexpr const char* stats = "stats";
inline constexpr const char* daily = "daily";
inline constexpr const char* challenge = "challenge";
inline constexpr const char* explore = "explore";
inline constexpr const char* minigames = "minigames";  // also a counter of `stats`
inline constexpr const char* settings = "settings";
inline constexpr const char* tutorial_step = "tutorial_step";
inline constexpr const char* offline_report = "offline_report";
inline constexpr const char* clock_warning = "clock_warning";
inline constexpr const char* pending_evolutions = "pending_evolutions";
inline constexpr const char* load_warning = "load_warning";

// A creature instance record (`creatures` maps ids to them). `feeds` to `sleeps` are also
// counters of `stats`.
inline constexpr const char* id = "id";
inline constexpr const char* stage_xp = "stage_xp";
inline constexpr const char* stage = "stage";
inline constexpr const char* hunger = "hunger";
inline constexpr const char* happiness = "happiness";
inline constexpr const char* energy = "energy";
inline constexpr const char* cleanliness = "cleanliness";
inline constexpr const char* health = "health";
inline constexpr const char* sleeping = "sleeping";
inline constexpr const char* sick = "sick";
inline constexpr const char* variant = "variant";
inline constexpr const char* variants_unlocked = "variants_unlocked";
inline constexpr const char* bond = "bond";
inline constexpr const char* care_score = "care_score";
inline constexpr const char* feeds = "feeds";
inline constexpr const char* plays = "plays";
inline constexpr const char* baths = "baths";
inline constexpr const char* pets = "pets";
inline constexpr const char* sleeps = "sleeps";
inline constexpr const char* born_at = "born_at";
inline constexpr const char* nickname = "nickname";
inline constexpr const char* accessory = "accessory";
inline constexpr const char* cd_feed = "cd_feed";
inline constexpr const char* cd_pet = "cd_pet";
inline constexpr const char* cd_play = "cd_play";
inline constexpr const char* cd_bath = "cd_bath";
inline constexpr const char* cd_med = "cd_med";

// The other lifetime counters of `stats`.
inline constexpr const char* pulls = "pulls";
inline constexpr const char* duplicates = "duplicates";
inline constexpr const char* explorations = "explorations";
inline constexpr const char* purchases = "purchases";
inline constexpr const char* coins_earned = "coins_earned";
inline constexpr const char* gems_earned = "gems_earned";
inline constexpr const char* dailies_claimed = "dailies_claimed";

// `daily`: the gift's streak.
inline constexpr const char* streak = "streak";
inline constexpr const char* last_claim = "last_claim";
inline constexpr const char* cycle_index = "cycle_index";

// `challenge` (with `id`), `explore` and `minigames`.
inline constexpr const char* date = "date";
inline constexpr const char* progress = "progress";  // also of each `achievements` entry
inline constexpr const char* claimed = "claimed";
inline constexpr const char* count = "count";

// Each `achievements` entry, beside its `progress`.
inline constexpr const char* done = "done";

// Each `gacha_history` entry, beside its `id`; each `pending_evolutions` entry has `id`,
// `stage` and `variant`.
inline constexpr const char* rarity = "rarity";
inline constexpr const char* duplicate = "duplicate";
inline constexpr const char* forced = "forced";
inline constexpr const char* at = "at";

// `settings`: the player's switches.
inline constexpr const char* music = "music";
inline constexpr const char* sfx = "sfx";
inline constexpr const char* reduce_motion = "reduce_motion";

// `offline_report`: the latest time away.
inline constexpr const char* away_seconds = "away_seconds";
inline constexpr const char* simulated_seconds = "simulated_seconds";
inline constexpr const char* capped = "capped";

}  // namespace velloran::keys
