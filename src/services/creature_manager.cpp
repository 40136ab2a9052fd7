// The creature catalog, owned instances, names, moods and growth through stages into forms.
#include "services/creature_manager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "services/creature_record.h"
#include "services/json_file.h"
#include "services/save_keys.h"
#include "services/save_views.h"
#include "services/services.h"
#include "utilities/balance.h"
#include "utilities/name_text.h"

namespace velloran {

namespace {

// Loads the creature definitions from JSON and answers questions about them and about the owned
// instances kept in the save document. Definitions are cached in defs_ with their file order in
// order_; ids() and get_def() load them again when the cache is empty, while _find_def and _def_of
// read just the cache. Instances are not copied: they are read and changed in place in the save's
// creatures map. Growth runs from add_xp through sync_stage to _sync_stage, which turns xp into a
// stage, writes it and, unless quiet, picks and unlocks a form and queues the evolution.
constexpr std::int64_t kExtraStageXp = 9999;
constexpr const char* kExtraStageName = "Form";

// The largest integer not above the stored growth xp.
std::int64_t whole_xp(const Json& instance) {
    // Rounding down first matters for a negative value: -0.5 becomes -1, where cutting off the
    // fraction alone would give 0.
    return truncate_to_int(std::floor(get_num(instance, keys::stage_xp, 0.0)));
}

// Lets callers loop without checking for the field. Entries may still be something other than
// objects, and each loop over them has to skip those in the same way or stage indexes drift apart.
const Json& extra_stages(const Json& definition) {
    const Json& extras = field(definition, "extra_stages");
    // Static because the function returns a reference, and a local array would be gone by the time
    // the caller reads it.
    static const Json none = Json::array();
    return extras.is_array() ? extras : none;
}

}  // namespace

// Both references are kept, so the services and the platform must outlive the manager. Loading
// here uses the platform alone, so the other services need not be ready yet.
CreatureManager::CreatureManager(Services& services, PlatformContext& platform)
    : services_(services), platform_(platform) {
    load_defs();
}

// --- Catalog ---------------------------------------------------------------------------

void CreatureManager::load_defs() { _read_catalog(); }

// Const so that the lazy readers can call it; it fills the mutable cache. The old catalog is
// dropped before the file is read, so a failed load leaves an empty catalog, not the previous one,
// and references handed out by get_def no longer hold.
void CreatureManager::_read_catalog() const {
    defs_ = Json::object();
    order_.clear();
    bool missing = false;
    auto parsed = read_json_file(platform_.files, platform_.paths.resource_dir / "data" / "creatures.json", &missing);
    if (missing) {
        platform_.log.error("creatures.json missing");
        return;
    }
    if (!parsed || !parsed->is_object()) {
        platform_.log.error("creatures.json invalid");
        return;
    }
    // A readable file without a creatures array ends with an empty catalog and no log entry from
    // here.
    const auto found = parsed->find("creatures");
    if (found == parsed->end() || !found->is_array()) {
        return;
    }
    RecordBuilder defs;
    for (Json& entry : *found) {
        if (!entry.is_object()) {
            continue;
        }
        // Copied out before the entry is moved into the builder below, because the id is still
        // needed for order_.
        const std::string id = get_text(entry, "id");
        if (id.empty()) {
            continue;
        }
        // A repeated id keeps its first place in the order; the later definition wins.
        if (defs.set(id, std::move(entry))) {
            order_.push_back(id);
        }
    }
    defs_ = defs.take();
}

// Returns a copy, so a caller's loop is not disturbed if the catalog is loaded again meanwhile.
// While the catalog stays empty, each call tries the file once more.
std::vector<std::string> CreatureManager::ids() const {
    if (order_.empty()) {
        _read_catalog();
    }
    return order_;
}

// The reference points into defs_ or at the shared empty record and holds until the catalog is
// next loaded. Keep it no longer than the current operation.
const Json& CreatureManager::get_def(const std::string& creature_id) const {
    if (defs_.empty()) {
        _read_catalog();
    }
    return _find_def(creature_id);
}

// An unknown id gives the shared empty record, so callers read their defaults from it and need no
// null check.
const Json& CreatureManager::_find_def(const std::string& creature_id) const {
    const auto it = defs_.find(creature_id);
    return it == defs_.end() ? empty_record_ : *it;
}

// A string id is looked up through a reference to spare a copy, since growth checks come here
// often. An id stored as another type is looked up by its text form.
const Json& CreatureManager::_def_of(const Json& instance) const {
    const Json& id = field(instance, keys::id);
    if (id.is_string()) {
        const auto it = defs_.find(id.get_ref<const std::string&>());
        return it == defs_.end() ? empty_record_ : *it;
    }
    return _find_def(text_form(id));
}

// An id outside the catalog counts as common too, because get_def hands back an empty record for
// it.
std::string CreatureManager::rarity_of(const std::string& creature_id) const {
    return get_text(get_def(creature_id), "rarity", "common");
}

// Keeps catalog order and compares the text exactly; a rarity that no creature has gives an empty
// list.
std::vector<std::string> CreatureManager::ids_of_rarity(const std::string& rarity) const {
    std::vector<std::string> result;
    for (const std::string& id : ids()) {
        if (rarity_of(id) == rarity) {
            result.push_back(id);
        }
    }
    return result;
}

// --- Ownership and instances -----------------------------------------------------------

bool CreatureManager::is_owned(const std::string& creature_id) const {
    // The key alone decides. A creature whose stored value is not a record still counts as owned,
    // while _instance and get_instance give nullptr for it, so code that needs the record must
    // test the pointer as well.
    const Json& creatures = field(services_.save.data(), keys::creatures);
    return creatures.is_object() && creatures.contains(creature_id);
}

// Walks the catalog, not the save, so the result is in catalog order and an owned id that the
// catalog lacks is left out.
std::vector<std::string> CreatureManager::owned_ids() const {
    std::vector<std::string> result;
    for (const std::string& id : ids()) {
        if (is_owned(id)) {
            result.push_back(id);
        }
    }
    return result;
}

// The exact complement of owned_ids: together the two lists hold each catalog id once.
std::vector<std::string> CreatureManager::locked_ids() const {
    std::vector<std::string> result;
    for (const std::string& id : ids()) {
        if (!is_owned(id)) {
            result.push_back(id);
        }
    }
    return result;
}

std::int64_t CreatureManager::collection_count() const { return static_cast<std::int64_t>(owned_ids().size()); }

// Both numbers are counted over the catalog, so the ratio stays between 0 and 1: 3 owned of 12
// gives 0.25. An empty catalog gives 0 instead of dividing by zero.
double CreatureManager::completion_ratio() const {
    const auto total = ids().size();
    if (total == 0) {
        return 0.0;
    }
    return static_cast<double>(collection_count()) / static_cast<double>(total);
}

// The pointer leads into the save document itself, so it must not be kept across changes that add
// or remove records there.
const Json* CreatureManager::_instance(const std::string& creature_id) const {
    const Json& instance = field(field(services_.save.data(), keys::creatures), creature_id);
    return instance.is_object() ? &instance : nullptr;
}

Json* CreatureManager::get_instance(const std::string& creature_id) {
    Json& doc = services_.save.data();
    if (!doc.is_object()) {
        return nullptr;
    }
    // Looked up with find because operator[] would insert a null entry for a missing key, and
    // is_owned would then report that creature as owned.
    const auto creatures = doc.find(keys::creatures);
    if (creatures == doc.end() || !creatures->is_object()) {
        return nullptr;
    }
    const auto it = creatures->find(creature_id);
    return it != creatures->end() && it->is_object() ? &*it : nullptr;
}

std::string CreatureManager::active_id() const { return get_text(services_.save.data(), keys::active_creature_id); }

// Gives nullptr when the active id names no stored record, so each care action tests for that
// first.
Json* CreatureManager::active_instance() { return get_instance(active_id()); }

std::optional<CreatureStatus> CreatureManager::active_status() const {
    const Json* active = _instance(active_id());
    if (active == nullptr) {
        return std::nullopt;
    }
    CreatureStatus status;
    status.id = get_text(*active, keys::id);
    status.bond = get_int(*active, keys::bond, 0);
    status.stage_label = stage_label(*active);
    status.growth = growth_progress(*active);
    return status;
}

std::optional<Needs> CreatureManager::active_needs() const {
    const Json* active = _instance(active_id());
    return active != nullptr ? std::optional<Needs>(needs_of(*active)) : std::nullopt;
}

// False also when no creature is active, so it cannot tell "awake" from "none".
bool CreatureManager::active_is_asleep() const {
    const Json* active = _instance(active_id());
    return active != nullptr && get_bool(*active, keys::sleeping);
}

std::optional<FigureState> CreatureManager::figure_state(const std::string& creature_id) const {
    const Json* instance = _instance(creature_id);
    if (instance == nullptr) {
        return std::nullopt;
    }
    // The mood is worked out from the needs at this moment and not stored; the other fields fall
    // back to the look of a new creature at stage 0.
    return FigureState{get_int(*instance, keys::stage, 0), get_text(*instance, keys::variant, "classic"),
                       mood_of(*instance), get_text(*instance, keys::accessory)};
}

bool CreatureManager::bath_uses_soap() const {
    const Json* active = _instance(active_id());
    // With no active creature the meter reads as full, which makes the answer false. The limit is
    // strict: 69.9 would use a soap, 70 would not. bathe does not repeat this test and goes by its
    // own argument.
    const double cleanliness = active != nullptr ? get_num(*active, keys::cleanliness, 100.0) : 100.0;
    return services_.economy.has_item("soap") && cleanliness < 70.0;
}

Json CreatureManager::blank_instance(const std::string& creature_id) const {
    // The namespace is spelled out because the plain name would find this member, which takes one
    // argument.
    return velloran::blank_instance(creature_id, platform_.clock.unix_time());
}

// Adds the creature if it is missing and returns its live record. A record that exists already is
// kept as it is, so a second call loses no progress. The save is not marked as changed here; the
// caller has to do that.
Json& CreatureManager::create_owned(const std::string& creature_id, bool make_active) {
    Json& doc = services_.save.data();
    Json& creatures = record_at(doc, keys::creatures);
    if (!creatures.contains(creature_id)) {
        creatures[creature_id] = blank_instance(creature_id);
    }
    // The first creature becomes the active one even when make_active is false, so the care
    // actions have something to work on.
    if (make_active || active_id().empty()) {
        doc[keys::active_creature_id] = creature_id;
    }
    // Adding the active id may grow the document and move its records, so look again.
    return record_at(doc, keys::creatures)[creature_id];
}

ActionResult CreatureManager::set_active(const std::string& creature_id) {
    if (!is_owned(creature_id)) {
        return _no("That Zeradod hasn't joined you yet.");
    }
    // The id is written before the signal goes out, so whoever reacts to state_changed already
    // reads the new creature.
    services_.save.data()[keys::active_creature_id] = creature_id;
    services_.save.mark_dirty(true);
    services_.game.state_changed.emit();
    return ActionResult::success(display_name(creature_id) + " is in the habitat.");
}

// Tries the nickname, then the catalog name, then the id itself, so the text is empty only if the
// id is.
std::string CreatureManager::display_name(const std::string& creature_id) const {
    if (const Json* instance = _instance(creature_id)) {
        std::string nickname = get_text(*instance, keys::nickname);
        if (!nickname.empty()) {
            return nickname;
        }
    }
    std::string name = get_text(get_def(creature_id), "name");
    return name.empty() ? creature_id : name;
}

ActionResult CreatureManager::set_nickname(const std::string& creature_id, const std::string& nickname) {
    Json* instance = get_instance(creature_id);
    if (instance == nullptr) {
        return _no("You haven't found this Zeradod.");
    }
    // The cleaned text is stored, not the typed one. An empty result is stored too, and
    // display_name then falls back to the catalog name.
    const std::string name = SaveManager::_clean_name(nickname);
    (*instance)[keys::nickname] = name;
    services_.save.mark_dirty(true);
    services_.game.state_changed.emit();
    // The message names what was kept whenever that is not what the player typed.
    if (name.empty()) {
        return ActionResult::success("Name cleared.");
    }
    // Compared with the trimmed input so that spaces around the name do not count as a change: if
    // " Pip " is kept as "Pip", the player reads "Name saved."
    if (name != name_text::trimmed(nickname)) {
        return ActionResult::success("Saved as " + name + ".");
    }
    return ActionResult::success("Name saved.");
}

std::string CreatureManager::line(const std::string& creature_id, const std::string& key) {
    const Json& options = field(field(get_def(creature_id), "lines"), key);
    if (!options.is_array() || options.empty()) {
        return "...";
    }
    // The empty case has returned above, so the modulus is at least 1. The pick is used as an
    // index without a further check and must lie between 0 and size minus 1.
    const auto pick = platform_.random.randi_mod(static_cast<std::int64_t>(options.size()));
    return text_form(options[static_cast<std::size_t>(pick)]);
}

// The order of the tests is the priority: the first that matches wins. A sleeping creature with
// health 10 shows "sleep"; awake, with health 33 and hunger 5, it shows "sick" and not "hungry".
std::string CreatureManager::mood_of(const Json& instance) const {
    if (!instance.is_object() || instance.empty()) {
        return "idle";
    }
    if (get_bool(instance, keys::sleeping)) {
        return "sleep";
    }
    // A missing health counts as 100 here, so an incomplete record does not look sick.
    if (get_bool(instance, keys::sick) || get_num(instance, keys::health, 100.0) < 34.0) {
        return "sick";
    }
    if (get_num(instance, keys::hunger, 100.0) < 30.0) {
        return "hungry";
    }
    if (get_num(instance, keys::cleanliness, 100.0) < 30.0) {
        return "dirty";
    }
    const double happiness = get_num(instance, keys::happiness, 0.0);
    if (happiness < 32.0) {
        return "sad";
    }
    // Both limits are strict, so happiness 80 with health 60 stays "idle". Health defaults to 0 in
    // this test, so a record without it is not called happy.
    if (happiness > 75.0 && get_num(instance, keys::health, 0.0) > 60.0) {
        return "happy";
    }
    return "idle";
}

// --- Stages and growth -----------------------------------------------------------------

std::vector<std::int64_t> CreatureManager::stage_xps(const Json& definition) const {
    // The shared stages come first and the definition's extras follow, so a position in this list
    // is the stage number stored in an instance.
    std::vector<std::int64_t> result(Balance::STAGE_XP.begin(), Balance::STAGE_XP.end());
    for (const Json& extra : extra_stages(definition)) {
        if (extra.is_object()) {
            result.push_back(get_int(extra, "xp", kExtraStageXp));
        }
    }
    return result;
}

// Must add a name for the same entries, in the same order, as stage_xps adds a threshold, because
// both lists are read with the same stage index.
std::vector<std::string> CreatureManager::stage_names(const Json& definition) const {
    std::vector<std::string> result(Balance::STAGE_NAMES.begin(), Balance::STAGE_NAMES.end());
    for (const Json& extra : extra_stages(definition)) {
        if (extra.is_object()) {
            result.push_back(get_text(extra, "name", kExtraStageName));
        }
    }
    return result;
}

// Counts the entries stage_xps would list without building the list; the last stage is this count
// minus 1.
std::int64_t CreatureManager::_stage_count(const Json& definition) const {
    std::int64_t count = static_cast<std::int64_t>(Balance::STAGE_XP.size());
    for (const Json& extra : extra_stages(definition)) {
        count += extra.is_object() ? 1 : 0;
    }
    return count;
}

// Xp below each threshold, negative xp included, gives stage 0. For extras at 900 and then 600, xp
// 700 misses the first and reaches the second, so the index of the second is returned.
std::int64_t CreatureManager::_reached_stage(const Json& definition, std::int64_t xp) const {
    // The last threshold reached wins, even when the extra stages are not in rising order.
    std::int64_t reached = 0;
    // Runs on through both loops. A skipped extra does not advance it, which keeps the numbering
    // equal to that of stage_xps.
    std::int64_t index = 0;
    for (const std::int64_t threshold : Balance::STAGE_XP) {
        if (xp >= threshold) {
            reached = index;
        }
        ++index;
    }
    for (const Json& extra : extra_stages(definition)) {
        if (!extra.is_object()) {
            continue;
        }
        if (xp >= get_int(extra, "xp", kExtraStageXp)) {
            reached = index;
        }
        ++index;
    }
    return reached;
}

std::string CreatureManager::_stage_name(const Json& definition, std::int64_t stage) const {
    const auto names = stage_names(definition);
    // A stored stage may lie outside the list, for example after a definition lost an extra stage.
    // With five names, stage 9 reads the fifth and stage -1 the first. At least one name must
    // exist, since clamp needs its low bound not above the high one.
    const auto index = std::clamp<std::int64_t>(stage, 0, static_cast<std::int64_t>(names.size()) - 1);
    return names[static_cast<std::size_t>(index)];
}

std::string CreatureManager::stage_label(const Json& instance) const {
    if (!instance.is_object() || instance.empty()) {
        return "Unknown";
    }
    return _stage_name(_def_of(instance), get_int(instance, keys::stage, 0));
}

// Measures progress inside the stored stage, which is not worked out again from the xp. If the
// thresholds were 0, 100 and 300, stage 1 with 150 xp would give 50 of 200. At the last stage it
// returns the total xp, the last threshold and done.
GrowthProgress CreatureManager::growth_progress(const Json& instance) const {
    const std::int64_t xp = whole_xp(instance);
    const auto thresholds = stage_xps(_def_of(instance));
    const auto last = static_cast<std::int64_t>(thresholds.size()) - 1;
    const auto index = std::clamp<std::int64_t>(get_int(instance, keys::stage, 0), 0, last);
    if (index == last) {
        return {xp, thresholds.back(), true};
    }
    const std::int64_t base = thresholds[static_cast<std::size_t>(index)];
    const std::int64_t goal = thresholds[static_cast<std::size_t>(index + 1)];
    // Current is held at 0 when the stored stage is ahead of the xp. Need is held at 1 or more,
    // because extra stages out of order can make the goal smaller than the base, and a bar
    // dividing by it must not meet zero.
    return {std::max<std::int64_t>(0, xp - base), std::max<std::int64_t>(1, goal - base), false};
}

void CreatureManager::quiet_sync_all() {
    Json& doc = services_.save.data();
    if (!doc.is_object()) {
        return;
    }
    const auto creatures = doc.find(keys::creatures);
    if (creatures == doc.end() || !creatures->is_object()) {
        return;
    }
    // A sync may add a field inside a record but adds no entry to this map, so the loop stays
    // valid.
    for (auto& [id, instance] : creatures->items()) {
        if (instance.is_object()) {
            sync_stage(instance, true);
        }
    }
}

bool CreatureManager::sync_stage(Json& instance, bool quiet) { return _sync_stage(instance, _def_of(instance), quiet); }

Json* CreatureManager::_find_field(Json& record, std::string_view key) {
    if (!record.is_object()) {
        return nullptr;
    }
    for (auto& [name, value] : record.get_ref<Json::object_t&>()) {
        // Comparing the sizes first also keeps memcmp within both strings.
        if (name.size() == key.size() && std::memcmp(name.data(), key.data(), key.size()) == 0) {
            return &value;
        }
    }
    return nullptr;
}

// Writes the stage that the xp reaches, even when it is lower than the stored one, and returns
// true only for a rise.
bool CreatureManager::_sync_stage(Json& instance, const Json& definition, bool quiet) {
    if (!instance.is_object()) {
        return false;
    }
    const Json* stored_xp = _find_field(instance, keys::stage_xp);
    const double xp = stored_xp != nullptr ? num(*stored_xp) : 0.0;
    const std::int64_t stage = _reached_stage(definition, truncate_to_int(std::floor(xp)));
    Json* stored_stage = _find_field(instance, keys::stage);
    const std::int64_t old_stage = stored_stage != nullptr ? trunc_int(*stored_stage, 0) : 0;
    if (stored_stage != nullptr) {
        *stored_stage = stage;
    } else {
        // Adding a field can move the others, so the pointers found above must not be used after
        // this; the xp has already been copied out.
        instance[keys::stage] = stage;
    }
    if (stage <= old_stage) {
        return false;
    }
    // A quiet sync corrects the number alone: the form stays, nothing is queued and no event is
    // noted.
    if (!quiet) {
        const std::string creature_id = get_text(instance, keys::id);
        const std::string form = pick_variant(instance);
        // The new form joins the unlocked list as well as being worn, because set_variant accepts
        // only forms from that list. A jump over several stages queues one evolution, named after
        // the stage finally reached.
        _unlock_form(instance, form);
        instance[keys::variant] = form;
        _queue_evolution(creature_id, _stage_name(definition, stage), form);
        if (!services_.time.applying_offline()) {
            services_.audio.play("evolve");
        }
        services_.game.note("evolve", 1);
        // Noted when the rise crosses stage 2: from 1 to 2 or from 0 to 3, but not from 2 to 3.
        if (stage >= 2 && old_stage < 2) {
            services_.game.note("adult", 1);
        }
    }
    return true;
}

void CreatureManager::_unlock_form(Json& instance, const std::string& form) {
    // operator[] creates a null value when the field is missing, and the next test turns that into
    // a list that starts with "classic".
    Json& unlocked = instance[keys::variants_unlocked];
    if (!unlocked.is_array()) {
        unlocked = Json::array({"classic"});
    }
    for (const Json& entry : unlocked) {
        if (entry.is_string() && entry.get_ref<const std::string&>() == form) {
            return;
        }
    }
    unlocked.push_back(form);
}

void CreatureManager::_queue_evolution(const std::string& creature_id, const std::string& stage_name,
                                       const std::string& form) {
    // The entry holds the stage's name and the form as they are now, so it still tells what was
    // reached if the creature changes before the entry is read.
    list_at(services_.save.data(), keys::pending_evolutions)
        .push_back(Json{{keys::id, creature_id}, {keys::stage, stage_name}, {keys::variant, form}});
}

// Rules are tried in order, and a habit must lead by more than 2. With 9 plays and 6 feeds the
// form is sporty; with 8 and 6 neither habit leads by enough, and a care score of 12 gives
// gleaming, a lower one classic.
std::string CreatureManager::pick_variant(const Json& instance) {
    const CareCounters care = care_counters_of(instance);
    if (care.plays >= 6 && care.plays > care.feeds + 2) {
        return "sporty";
    }
    if (care.feeds >= 6 && care.feeds > care.plays + 2) {
        return "cozy";
    }
    if (care.care_score >= 12) {
        return "gleaming";
    }
    return "classic";
}

ActionResult CreatureManager::set_variant(const std::string& creature_id, const std::string& form) {
    Json* instance = get_instance(creature_id);
    if (instance == nullptr) {
        return _no("That Zeradod isn't with you.");
    }
    const Json& unlocked = field(*instance, keys::variants_unlocked);
    // Entries that are not text are passed over. Without a list, no form can be chosen, not even
    // "classic".
    const bool has_form = unlocked.is_array() && std::any_of(unlocked.begin(), unlocked.end(), [&](const Json& entry) {
                              return entry.is_string() && entry.get_ref<const std::string&>() == form;
                          });
    if (!has_form) {
        return _no("That form isn't unlocked yet.");
    }
    (*instance)[keys::variant] = form;
    services_.save.mark_dirty(true);
    services_.game.state_changed.emit();
    std::string shown = form;
    if (!shown.empty()) {
        // Changes the message alone: "cozy" is stored as it is and shown as "Cozy". The cast is
        // needed because toupper is undefined for negative char values.
        shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
    }
    return ActionResult::success("Form set to " + shown + ".");
}

bool CreatureManager::add_xp(Json& instance, double amount) {
    // Written as a negated comparison so that NaN is refused too; a test for amount <= 0.0 would
    // let it through and spoil the stored xp.
    if (!(amount > 0.0) || !instance.is_object() || instance.empty()) {
        return false;
    }
    // Fractions are kept in the record and rounded down only for comparing: 99.6 plus 0.3 still
    // counts as 99. The result tells whether a new stage was reached; marking the save is left to
    // the caller.
    instance[keys::stage_xp] = get_num(instance, keys::stage_xp, 0.0) + amount;
    return sync_stage(instance, false);
}

}  // namespace velloran
