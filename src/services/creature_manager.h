#pragma once
// The creature catalog, the owned creatures, their growth, needs and care.
//
// Catalog definitions and instance records are JSON records: definitions as shipped in
// data/creatures.json, instances as stored in the save document's `creatures` map.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform_context.h"
#include "services/action_result.h"
#include "services/save_views.h"
#include "utilities/json_rules.h"

namespace velloran {

class Services;

struct GrowthProgress {
    std::int64_t current = 0;
    std::int64_t need = 0;
    bool done = false;
};

// The active Zeradod as the home screen's name and stage lines show it, read at one moment.
struct CreatureStatus {
    std::string id;
    std::int64_t bond = 0;
    std::string stage_label;
    GrowthProgress growth;
};

// What a live figure draws of an owned Zeradod.
struct FigureState {
    std::int64_t stage = 0;
    std::string variant = "classic";
    std::string mood = "idle";
    std::string accessory;
};

// One catalog creature as the collection album shows it.
struct AlbumCard {
    std::string id;
    std::string name;    // the id when the definition has none
    std::string rarity;  // "common" when the definition has none
    bool owned = false;
    bool active = false;
    std::string stage_label;      // owned only
    std::int64_t tokens = 0;      // tokens saved for it
    std::int64_t token_cost = 0;  // what a token unlock of its rarity costs
};

// Everything the creature details show, read at one moment.
struct CreatureDetails {
    AlbumCard card;
    std::string personality;
    std::string bio;
    std::string growth_notes;
    std::string summary;
    // Owned only.
    std::int64_t bond = 0;
    std::string variant = "classic";
    GrowthProgress growth;
    std::string nickname;
    std::vector<std::string> variants_unlocked;
    // Missing only: the saved tokens reach the cost.
    bool can_unlock = false;
    std::int64_t dust = 0;
};

class CreatureManager {
public:
    CreatureManager(Services& services, PlatformContext& platform);

    // Catalog, growth and instances.
    void load_defs();
    std::vector<std::string> ids() const;
    // The definition record; an empty record when the id is not in the catalog.
    const Json& get_def(const std::string& creature_id) const;
    std::string rarity_of(const std::string& creature_id) const;
    std::vector<std::string> ids_of_rarity(const std::string& rarity) const;
    bool is_owned(const std::string& creature_id) const;
    std::vector<std::string> owned_ids() const;
    std::vector<std::string> locked_ids() const;
    std::int64_t collection_count() const;
    double completion_ratio() const;
    // The live record inside the save document; nullptr when absent or not a record.
    Json* get_instance(const std::string& creature_id);
    std::string active_id() const;
    Json* active_instance();
    Json blank_instance(const std::string& creature_id) const;
    Json& create_owned(const std::string& creature_id, bool make_active);
    ActionResult set_active(const std::string& creature_id);
    std::string display_name(const std::string& creature_id) const;
    ActionResult set_nickname(const std::string& creature_id, const std::string& nickname);
    std::string line(const std::string& creature_id, const std::string& key);
    std::string mood_of(const Json& instance) const;
    std::vector<std::int64_t> stage_xps(const Json& definition) const;
    std::vector<std::string> stage_names(const Json& definition) const;
    std::string stage_label(const Json& instance) const;
    GrowthProgress growth_progress(const Json& instance) const;
    void quiet_sync_all();
    bool sync_stage(Json& instance, bool quiet = false);
    std::string pick_variant(const Json& instance);
    ActionResult set_variant(const std::string& creature_id, const std::string& form);
    bool add_xp(Json& instance, double amount);

    // The active Zeradod's record as screens read it; nothing when there is none.
    std::optional<CreatureStatus> active_status() const;
    // The active Zeradod's needs, light enough for every frame; nothing when there is none.
    std::optional<Needs> active_needs() const;
    bool active_is_asleep() const;
    // An owned Zeradod's look for its figure; nothing when it is not owned.
    std::optional<FigureState> figure_state(const std::string& creature_id) const;
    // Whether a bath of the active Zeradod would use a soap from the bag.
    bool bath_uses_soap() const;

    // The album: one card per catalog id, in catalog order.
    std::vector<AlbumCard> album() const;
    AlbumCard album_card(const std::string& creature_id) const;
    CreatureDetails details(const std::string& creature_id) const;

    // What a needs step reads from the species and the room, looked up once for many steps.
    struct NeedRates {
        const Json* definition = nullptr;
        double hunger = 1.0;
        double joy = 1.0;
        double energy = 1.0;
        double clean = 1.0;
        double recovery = 1.0;
        double sleep_xp = 1.0;
        double xp = 1.0;
        double health_recovery = 1.0;
    };

    // The needs of an instance that want care now: a meter below its warning line or a need
    // at its floor, as keys in meter order ("hunger", "happiness", "energy", "cleanliness", "health").
    std::vector<std::string> needs_wanting_care(const Json& instance) const;
    // What the player is told about an owned Zeradod that wants care ("Pipbit is hungry and
    // sleepy. A snack and a nap will help."), or "" when it is fine or not owned.
    std::string care_note(const std::string& creature_id);

    // Needs simulation: one step of `seconds` of simulated time.
    void apply_elapsed(Json& instance, double seconds, bool offline);
    // The same step with the rates already resolved (the tick and the catch-up step many times).
    NeedRates need_rates(const Json& instance) const;
    void apply_elapsed(Json& instance, double seconds, bool offline, const NeedRates& rates);

    // Care actions on the active creature.
    ActionResult feed(const std::string& item_id);
    ActionResult pet();
    ActionResult play_with(const std::string& toy_id = "");
    ActionResult bathe(bool use_soap = false);
    ActionResult toggle_sleep();
    ActionResult give_medicine();
    // Below this health a Zeradod cannot stay awake: each step puts it back to sleep.
    static constexpr double kCollapseHealth = 16.0;
    static constexpr std::string_view kTooWeakToWake = "Too weak to wake: a Mini Potion will help";
    // Whether the active Zeradod is asleep and too weak to be woken; only medicine helps.
    bool too_weak_to_wake();
    // Whether a potion would do the active Zeradod any good.
    bool needs_medicine();
    ActionResult infuse_dust();
    // Makes the creature active first when it is not (that result is not reported), then
    // infuses the active one: Spark Dust is always spent on the creature the player chose.
    // A fully grown one is refused before anything changes.
    ActionResult infuse_dust_into(const std::string& creature_id);
    // The refusal of dust for a Zeradod that has no stage left to grow into.
    static constexpr std::string_view kFullyGrownForDust = "Fully grown: Spark Dust can't help it grow more.";
    ActionResult unlock_with_tokens(const std::string& creature_id);

    // How long each care action rests after it ran, by its cooldown key.
    static constexpr double kFeedCooldown = 2.0;
    static constexpr double kPetCooldown = 8.0;
    static constexpr double kPlayCooldown = 8.0;
    static constexpr double kBathCooldown = 6.0;
    static constexpr double kMedicineCooldown = 3.0;
    // The share of that cooldown still to run on the active creature: 1 right after the
    // action, 0 once it may run again (and for a key that is not a cooldown).
    double cooldown_left(std::string_view cooldown_key);
    // Brings every stored cooldown end of every owned creature to at most its action's own
    // rest after now: a clock set back must not lock care for the hours it went back.
    void clamp_cooldowns();

private:
    // Catalog reads that never reload the file: the simulation runs every second and must
    // not re-open a missing catalog each step.
    const Json& _find_def(const std::string& creature_id) const;
    const Json& _def_of(const Json& instance) const;
    // Fills `defs_` and `order_` from data/creatures.json (the lazy readers call it too).
    void _read_catalog() const;
    // The instance as stored, without creating anything; nullptr when absent or not a record.
    const Json* _instance(const std::string& creature_id) const;
    // The highest stage whose threshold `xp` reaches, and the stage count, without allocating.
    std::int64_t _reached_stage(const Json& definition, std::int64_t xp) const;
    std::int64_t _stage_count(const Json& definition) const;
    std::string _stage_name(const Json& definition, std::int64_t stage) const;
    // A field of a record by name, or nullptr; compares lengths first, which matters in the
    // simulation's hot loop over records of some thirty fields.
    static Json* _find_field(Json& record, std::string_view key);
    // sync_stage with the species already looked up.
    bool _sync_stage(Json& instance, const Json& definition, bool quiet);
    void _unlock_form(Json& instance, const std::string& form);
    void _queue_evolution(const std::string& creature_id, const std::string& stage_name, const std::string& form);

    // Care helpers.
    static ActionResult _no(std::string message);
    bool _arm(Json& instance, const char* cooldown_key, double seconds);
    const Json& _rates(const Json& instance) const;
    static void _add_need(Json& instance, const char* need_key, double amount);
    static void _bump_care(Json& instance);

    Services& services_;
    PlatformContext& platform_;
    // Id to definition, and the ids in file order; filled lazily by const readers too.
    mutable Json defs_ = Json::object();
    mutable std::vector<std::string> order_;
    const Json empty_record_ = Json::object();
};

}  // namespace velloran
