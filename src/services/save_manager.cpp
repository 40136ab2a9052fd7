/*
 * Turns the save file into a document in memory and writes that document back while the game runs.
 * `load_game` reads the file, sets apart creatures the catalog lacks and rebuilds the rest on
 * fresh defaults; when the file is of no use, `_recover` looks for an unfinished save or a backup.
 * Saves go through `save_now`, which writes a temporary file and renames it into place. Loading
 * leaves notes for the next save in members: the text to back up, the file to move aside and the
 * creatures to add back.
 */
#include "services/save_manager.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unordered_set>
#include <vector>

#include "services/creature_record.h"
#include "services/save_keys.h"
#include "services/services.h"
#include "utilities/balance.h"
#include "utilities/command_line.h"
#include "utilities/json_parse.h"
#include "utilities/json_writer.h"
#include "utilities/name_text.h"

namespace velloran {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kWarnUnreadable =
    "The save file was unreadable. It was backed up and a new game was started.";
constexpr std::string_view kWarnNewer =
    "This save is from a newer version. It was kept aside and a new game was started.";

// Anything but a number, such as a text or a missing key, becomes the current time.
Json timestamp_or_now(const Json& stored, double now) { return stored.is_number() ? Json(num(stored)) : Json(now); }

}  // namespace

SaveManager::SaveManager(Services& services, PlatformContext& platform)
    : services_(services), platform_(platform), path_(platform.paths.user_dir / kSaveFile) {}

bool SaveManager::_is_test() const { return is_test_run(platform_.args); }

// `_bound_unknown_keys` also takes these counters as the known keys of `stats`; a counter missing
// here counts there as a stray key and may be dropped.
Json SaveManager::_fresh_stats() {
    Json stats = Json::object();
    for (const char* counter :
         {keys::pulls, keys::duplicates, keys::minigames, keys::explorations, keys::feeds, keys::pets, keys::baths,
          keys::plays, keys::sleeps, keys::purchases, keys::coins_earned, keys::gems_earned, keys::dailies_claimed}) {
        stats[counter] = 0;
    }
    return stats;
}

// Serves as the new game and as the base `_sanitize` fills in. A top-level key added here must
// also be read in `_sanitize`, or each load puts it back to its default.
Json SaveManager::fresh_data() const {
    const double now = platform_.clock.unix_time();
    Json doc = Json::object();
    doc[keys::version] = Balance::SAVE_VERSION;
    doc[keys::created_at] = now;
    doc[keys::last_timestamp] = now;
    doc[keys::onboarded] = false;
    doc[keys::active_creature_id] = "";
    doc[keys::coins] = 0;
    doc[keys::gems] = 0;
    doc[keys::player_xp] = 0;
    doc[keys::creatures] = Json::object();
    doc[keys::inventory] = Json::object();
    doc[keys::tokens] = Json::object();
    doc[keys::owned_toys] = Json::array();
    doc[keys::owned_decor] = Json::array();
    doc[keys::placed_decor] = Json::array();
    doc[keys::owned_themes] = Json::array({"desk_night"});
    doc[keys::theme] = "desk_night";
    doc[keys::owned_accessories] = Json::array();
    doc[keys::achievements] = Json::object();
    doc[keys::gacha_history] = Json::array();
    doc[keys::pity_epic] = 0;
    doc[keys::pity_legend] = 0;
    doc[keys::dupe_streak] = 0;
    doc[keys::stats] = _fresh_stats();
    doc[keys::daily] = Json{{keys::streak, 0}, {keys::last_claim, ""}, {keys::cycle_index, 0}};
    doc[keys::challenge] = Json{{keys::date, ""}, {keys::id, ""}, {keys::progress, 0}, {keys::claimed, false}};
    doc[keys::explore] = Json{{keys::date, ""}, {keys::count, 0}};
    doc[keys::minigames] = Json{{keys::date, ""}, {keys::count, 0}};
    // `reduce_motion` is left out on purpose of these defaults: its absence means the player has
    // not chosen yet and the desktop's preference holds.
    doc[keys::settings] = Json{{keys::music, true}, {keys::sfx, true}};
    doc[keys::tutorial_step] = 0;
    doc[keys::offline_report] = Json::object();
    doc[keys::clock_warning] = false;
    doc[keys::pending_evolutions] = Json::array();
    doc[keys::load_warning] = "";
    return doc;
}

// A save path without a folder has an empty parent, so "." stands in for it.
fs::path SaveManager::_sibling(std::string_view name) const {
    return (path_.has_parent_path() ? path_.parent_path() : fs::path(".")) / name;
}

// Tries again only after `failed`; a missing, irregular or oversized file is a final answer. A
// missing file is not logged, since that is normal on a first start and for backups not made yet.
FileRead SaveManager::_read_with_retries(const fs::path& path) {
    FileRead read;
    for (int attempt = 1; attempt <= kReadAttempts; ++attempt) {
        read = platform_.files.read_file(path, kMaxFileBytes);
        if (read.status != FileRead::Status::failed) {
            break;
        }
        // No pause after the last attempt, as nothing follows it.
        if (attempt < kReadAttempts) {
            platform_.files.pause_before_retry();
        }
    }
    const std::string name = path.filename().string();
    switch (read.status) {
        case FileRead::Status::failed:
            platform_.log.error("Could not read " + name + ": " + error_text(read.error));
            break;
        case FileRead::Status::not_regular:
            platform_.log.error(name + " is not a regular file");
            break;
        case FileRead::Status::too_large:
            platform_.log.error(name + " is too large");
            break;
        default:
            break;
    }
    return read;
}

// Returns true when a stored game was loaded or restored, false when a fresh one was started.
// Either way `data_` holds a complete document afterwards.
bool SaveManager::load_game() {
    // Notes from an earlier load must not reach the next save: they would back up the wrong text,
    // move the wrong file or add back creatures of another save.
    load_warning_.clear();
    backup_text_.reset();
    move_aside_to_.clear();
    saving_blocked_ = false;
    write_through_link_ = false;
    unknown_creatures_ = Json::object();
    unknown_bytes_ = 0;
    FileRead read = _read_with_retries(path_);
    switch (read.status) {
        case FileRead::Status::missing:
            // A save that went missing is never taken for a first start while a later one
            // can still be found.
            return _recover(Trouble::missing);
        case FileRead::Status::failed:
            // Never replace a save that could not be read: it may be whole after all.
            _copy_aside(kUnreadableCopy, nullptr);
            return _recover(Trouble::unopenable);
        case FileRead::Status::not_regular:
        case FileRead::Status::too_large:
            // Without a text in hand there is nothing to copy, so the file itself is moved when
            // the next save is made.
            _copy_aside(kCorruptCopy, nullptr);
            return _recover(Trouble::unreadable_text);
        case FileRead::Status::ok:
            break;
    }
    auto parsed = parse_json(read.text);
    // Valid JSON of another kind, such as a list, is treated like broken text.
    if (!parsed || !parsed->is_object()) {
        platform_.log.error(path_.filename().string() + " does not hold a JSON object");
        _copy_aside(kCorruptCopy, &read.text);
        return _recover(Trouble::unreadable_text);
    }
    // A save without a version counts as version 0 and is loaded as an old one.
    if (get_int(*parsed, keys::version, 0) > Balance::SAVE_VERSION) {
        // Never restored over: the newer game knows better what this save holds.
        _copy_aside(kNewerCopy, &read.text);
        data_ = fresh_data();
        load_warning_ = kWarnNewer;
        return false;
    }
    // Must come before `_sanitize`, which skips creatures the catalog lacks and would lose them,
    // and which needs `unknown_bytes_` for its own limit.
    _keep_unknown_creatures(*parsed);
    data_ = _sanitize(std::move(*parsed));
    // The text as it was read, not the sanitized document, becomes the backup, so whatever
    // sanitizing changes or drops can still be found there.
    backup_text_ = std::move(read.text);
    write_through_link_ = true;
    return true;
}

// Takes the first candidate that reads, parses to an object and is not from a newer version; one
// that fails any of these is passed over for the next older one. With none left a fresh game
// starts, and a save that was merely missing then gives no warning, since this is also how a first
// start looks.
bool SaveManager::_recover(Trouble trouble) {
    const bool unopenable = trouble == Trouble::unopenable;
    // Newest first: a save that was written whole but not yet renamed into place (the
    // temporary file only ever holds the latest save), then the backups.
    fs::path unfinished = path_;
    unfinished += ".tmp";
    std::vector<fs::path> candidates{unfinished};
    for (const std::string_view generation : kBackupGenerations) {
        candidates.push_back(_sibling(generation));
    }
    std::optional<Json> backup;
    bool from_unfinished = false;
    for (const fs::path& candidate : candidates) {
        const FileRead read = _read_with_retries(candidate);
        if (read.status != FileRead::Status::ok) {
            continue;
        }
        backup = parse_json(read.text);
        if (backup && backup->is_object() && get_int(*backup, keys::version, 0) <= Balance::SAVE_VERSION) {
            from_unfinished = candidate == unfinished;
            break;
        }
        backup.reset();
    }
    const std::string first = trouble == Trouble::missing ? "The save was missing."
                              : unopenable                ? "The save could not be opened."
                                                          : "The save file was unreadable.";
    if (!backup) {
        data_ = fresh_data();
        if (trouble != Trouble::missing) {
            load_warning_ = unopenable ? first + " It was kept aside and a new desk was prepared."
                                       : std::string(kWarnUnreadable);
        }
        return false;
    }
    // Read before the document is moved into `_sanitize`. Without a numeric time stamp the message
    // simply carries no date.
    std::string when;
    if (const Json& stamp = field(*backup, keys::last_timestamp); stamp.is_number()) {
        const LocalDate date = platform_.clock.date_at(num(stamp));
        char text[32];
        std::snprintf(text, sizeof text, " from %04d-%02d-%02d", date.year, date.month, date.day);
        when = text;
    }
    _keep_unknown_creatures(*backup);
    data_ = _sanitize(std::move(*backup));
    // The backup file already holds what was restored; it is not rewritten this session.
    const std::string kept = trouble == Trouble::missing ? "" : " It was kept aside.";
    // For a broken save and a backup without a time stamp this gives "The save file was
    // unreadable. It was kept aside. Restored the backup."
    load_warning_ = first + kept + (from_unfinished ? " Restored the last save" : " Restored the backup") + when + ".";
    return true;
}

// Moves the records of creatures the catalog lacks into `unknown_creatures_`, from where
// `_save_text` writes them back, so they survive until a catalog knows them again. The moved
// records stay behind in `parsed` as emptied entries; `_sanitize` skips them because it checks the
// same catalog.
void SaveManager::_keep_unknown_creatures(Json& parsed) {
    const auto ids = services_.creatures.ids();
    const auto it = parsed.find(keys::creatures);
    if (ids.empty() || it == parsed.end() || !it->is_object()) {
        return;  // without a catalog every creature stays in play
    }
    const std::unordered_set<std::string> known(ids.begin(), ids.end());
    // The ordered object stores its entries in a vector; reaching that vector lets entries be
    // appended without a search for the key. This needs unique keys, which a parsed object has,
    // and an empty `unknown_creatures_`, which `load_game` provides.
    auto& stored = static_cast<Json::object_t::Container&>(it->get_ref<Json::object_t&>());
    auto& kept = static_cast<Json::object_t::Container&>(unknown_creatures_.get_ref<Json::object_t&>());
    std::size_t bytes = 0;
    bool any = false;
    for (auto& [creature_id, record] : stored) {
        if (known.contains(creature_id)) {
            continue;
        }
        any = true;
        // Dropped records are counted too, so once the limit is passed every later unknown
        // creature is dropped as well, even a small one.
        bytes += creature_id.size() + write_sorted_json(record, JsonLayout::compact).size();
        if (bytes <= kUnknownKeptBytes) {
            kept.emplace_back(creature_id, std::move(record));
        }
    }
    if (bytes > kUnknownKeptBytes) {
        platform_.log.error("Unknown creatures past " + std::to_string(kUnknownKeptBytes) + " bytes were dropped");
    }
    // An overflow counts as the whole allowance used, which leaves none for unknown keys in
    // `_bound_unknown_keys`.
    unknown_bytes_ = std::min(bytes, kUnknownKeptBytes);
    if (any) {
        services_.game.toast(std::string(kUnknownCreatureToast));
    }
}

// Limits the keys this code does not know in the extendable records to `budget` bytes in all, so
// that they cannot grow the save without end. Known keys are kept whatever their size.
void SaveManager::_bound_unknown_keys(Json& doc, std::size_t budget) const {
    static const Json report_fields{{keys::away_seconds, 0}, {keys::simulated_seconds, 0}, {keys::capped, false}};
    static const Json fresh_stats = _fresh_stats();
    // Must list the same keys as the records in `fresh_data`; one missing here is counted as
    // unknown and can be dropped. `reduce_motion` is such a key, and as `settings` is handled
    // first it is among the first to use the budget.
    static const Json fresh_records{
        {keys::daily, {{keys::streak, 0}, {keys::last_claim, ""}, {keys::cycle_index, 0}}},
        {keys::challenge, {{keys::date, ""}, {keys::id, ""}, {keys::progress, 0}, {keys::claimed, false}}},
        {keys::explore, {{keys::date, ""}, {keys::count, 0}}},
        {keys::minigames, {{keys::date, ""}, {keys::count, 0}}},
        {keys::settings, {{keys::music, true}, {keys::sfx, true}}}};
    std::size_t bytes = 0;
    bool dropped = false;
    // The small records other parts of the game extend come first; statistics, where stray
    // keys pile up, last.
    for (const char* name : {keys::settings, keys::daily, keys::challenge, keys::explore, keys::minigames,
                             keys::offline_report, keys::stats}) {
        Json& record = doc[name];
        const std::string_view key_name(name);
        const Json& defaults = key_name == keys::offline_report ? report_fields
                               : key_name == keys::stats        ? fresh_stats
                                                                : fresh_records.at(name);
        if (!record.is_object() || record.size() <= defaults.size()) {
            continue;
        }
        // The record is built anew in its stored order, so dropping many keys takes one pass
        // instead of shifting the remaining entries for each.
        Json bounded = Json::object();
        auto& entries = static_cast<Json::object_t::Container&>(bounded.get_ref<Json::object_t&>());
        for (auto& [key, value] : static_cast<Json::object_t::Container&>(record.get_ref<Json::object_t&>())) {
            if (!defaults.contains(key)) {
                // The sum runs across all the records and includes what is dropped: after the
                // first unknown key over the budget, each later one goes too, in this record and
                // the following ones.
                bytes += key.size() + write_sorted_json(value, JsonLayout::compact).size();
                if (bytes > budget) {
                    dropped = true;
                    continue;
                }
            }
            entries.emplace_back(key, std::move(value));
        }
        record = std::move(bounded);
    }
    if (dropped) {
        platform_.log.error("Unknown save keys past " + std::to_string(budget) + " bytes were dropped");
    }
}

// Starts from fresh data and copies over the known top-level keys one by one, so other top-level
// keys are not carried on and a missing one keeps a default. `load_warning` is not read, so an old
// warning does not come back.
Json SaveManager::_sanitize(Json parsed) const {
    const double now = platform_.clock.unix_time();
    Json doc = fresh_data();
    const auto stored = [&parsed](std::string_view key) -> const Json& { return field(parsed, key); };
    // The records kept as stored are taken over whole: a hand-edited one may be large.
    const auto take = [&parsed](std::string_view key) -> Json {
        const auto it = parsed.find(key);
        return it == parsed.end() ? Json() : std::move(*it);
    };

    doc[keys::created_at] = timestamp_or_now(stored(keys::created_at), now);
    doc[keys::last_timestamp] = timestamp_or_now(stored(keys::last_timestamp), now);
    doc[keys::onboarded] = bool_form(stored(keys::onboarded), false);
    doc[keys::active_creature_id] = text_form(stored(keys::active_creature_id));
    for (const char* counter :
         {keys::coins, keys::gems, keys::player_xp, keys::pity_epic, keys::pity_legend, keys::dupe_streak}) {
        doc[counter] = rule_n(stored(counter));
    }
    doc[keys::inventory] = int_dict(stored(keys::inventory));
    doc[keys::tokens] = int_dict(stored(keys::tokens));
    for (const char* list : {keys::owned_toys, keys::owned_decor, keys::placed_decor, keys::owned_accessories}) {
        doc[list] = string_list(stored(list));
    }
    Json themes = parsed.contains(keys::owned_themes) ? string_list(stored(keys::owned_themes))
                                                      : Json::array({"desk_night"});
    // The default theme stays owned whatever the list says: ["a"] becomes ["a", "desk_night"], and
    // an empty list becomes ["desk_night"].
    if (std::find(themes.begin(), themes.end(), Json("desk_night")) == themes.end()) {
        themes.push_back("desk_night");
    }
    doc[keys::owned_themes] = std::move(themes);
    doc[keys::theme] = parsed.contains(keys::theme) ? text_form(stored(keys::theme)) : std::string("desk_night");
    doc[keys::achievements] = achievements(stored(keys::achievements));
    doc[keys::gacha_history] = history(stored(keys::gacha_history));
    for (const char* record : {keys::stats, keys::daily, keys::challenge, keys::explore, keys::minigames}) {
        // The fresh record already in `doc` supplies the defaults that the stored one is merged
        // with.
        doc[record] = merge_dict(doc[record], take(record));
    }
    Json settings = merge_dict(doc[keys::settings], take(keys::settings));
    settings[keys::music] = bool_form(settings[keys::music], true);
    settings[keys::sfx] = bool_form(settings[keys::sfx], true);
    doc[keys::settings] = std::move(settings);
    // Held to 0 to 8: a stored 12 becomes 8, and a negative step becomes 0.
    doc[keys::tutorial_step] = std::clamp<std::int64_t>(trunc_int(stored(keys::tutorial_step), 0), 0, 8);
    // The type is checked before the value is taken, because `take` leaves an emptied value
    // behind.
    doc[keys::offline_report] = stored(keys::offline_report).is_object() ? take(keys::offline_report) : Json::object();
    doc[keys::clock_warning] = bool_form(stored(keys::clock_warning), false);
    doc[keys::pending_evolutions] = history(stored(keys::pending_evolutions));
    // Unknown creatures and unknown keys share one allowance: if the creatures took 300 bytes, the
    // keys may use `kUnknownKeptBytes` less 300. The inner minimum keeps the unsigned subtraction
    // from wrapping round.
    _bound_unknown_keys(doc, kUnknownKeptBytes - std::min(unknown_bytes_, kUnknownKeptBytes));

    // Creatures the catalog does not know are dropped; without a catalog, all stay.
    const auto ids = services_.creatures.ids();
    const std::unordered_set<std::string> known(ids.begin(), ids.end());
    Json creatures = Json::object();
    const Json& stored_creatures = stored(keys::creatures);
    if (stored_creatures.is_object()) {
        for (const auto& [creature_id, record] : stored_creatures.items()) {
            if (!known.empty() && !known.contains(creature_id)) {
                continue;
            }
            // Keys of a parsed record are unique: append rather than look each one up.
            static_cast<Json::object_t::Container&>(creatures.get_ref<Json::object_t&>())
                .emplace_back(creature_id, _sanitize_creature(creature_id, record));
        }
    }
    doc[keys::creatures] = std::move(creatures);

    // A game past its introduction but without a creature has nothing to show, so the introduction
    // is run again. This has to follow the catalog filter, which may have removed the last
    // creature.
    if (doc[keys::onboarded].get<bool>() && doc[keys::creatures].empty()) {
        doc[keys::onboarded] = false;
        doc[keys::active_creature_id] = "";
    }
    // An active creature that was filtered out or never stored is replaced by the first one left,
    // in stored order; an empty id stays empty.
    const std::string active = doc[keys::active_creature_id].get<std::string>();
    if (!active.empty() && !doc[keys::creatures].contains(active)) {
        doc[keys::active_creature_id] = doc[keys::creatures].empty() ? std::string()
                                                                     : doc[keys::creatures].begin().key();
    }
    doc[keys::version] = Balance::SAVE_VERSION;
    return doc;
}

// Returns a record with exactly the keys of `blank_instance`: missing ones keep the blank value,
// and extra ones in the stored record are left behind. A stored value that is no object gives a
// blank creature under the same id.
Json SaveManager::_sanitize_creature(const std::string& creature_id, const Json& stored) const {
    Json record = blank_instance(creature_id, platform_.clock.unix_time());
    if (!stored.is_object()) {
        return record;
    }
    for (auto& [key, value] : record.items()) {
        if (const auto it = stored.find(key); it != stored.end()) {
            value = *it;
        }
    }
    // The key in `creatures` decides the id, even where the record names another.
    record[keys::id] = creature_id;
    record[keys::stage_xp] = std::max(0.0, num(record[keys::stage_xp]));
    // The range matches that of `tutorial_step`, 0 to 8, while `bond` below runs from 0 to 10: a
    // stored bond of 14 becomes 10.
    record[keys::stage] = std::clamp<std::int64_t>(trunc_int(record[keys::stage], 0), 0, 8);
    for (const char* need : {keys::hunger, keys::happiness, keys::energy, keys::cleanliness, keys::health}) {
        record[need] = need_value(record[need]);
    }
    record[keys::sleeping] = bool_form(record[keys::sleeping], false);
    record[keys::sick] = bool_form(record[keys::sick], false);
    record[keys::variant] = text_form(record[keys::variant]);
    // "classic" is unlocked for every creature. A list without it gets it in front, so ["gold"]
    // becomes ["classic", "gold"]; anything that is no list becomes ["classic"].
    if (record[keys::variants_unlocked].is_array()) {
        Json forms = string_list(record[keys::variants_unlocked]);
        if (std::find(forms.begin(), forms.end(), Json("classic")) == forms.end()) {
            forms.insert(forms.begin(), "classic");
        }
        record[keys::variants_unlocked] = std::move(forms);
    } else {
        record[keys::variants_unlocked] = Json::array({"classic"});
    }
    record[keys::bond] = std::clamp<std::int64_t>(trunc_int(record[keys::bond], 0), 0, 10);
    for (const char* counter : {keys::care_score, keys::feeds, keys::plays, keys::baths, keys::pets, keys::sleeps}) {
        record[counter] = rule_n(record[counter]);
    }
    record[keys::nickname] = _clean_name(text_form(record[keys::nickname]));
    record[keys::accessory] = text_form(record[keys::accessory]);
    return record;
}

std::string SaveManager::_clean_name(std::string_view value) { return name_text::clean(value); }

std::string SaveManager::serialize(const Json& document) { return write_sorted_json(document); }

// Returns true only when the save is already known to last. False can therefore also mean that the
// storage has yet to answer, see `_await_lasting`; a real failure sets `last_save_failed_`.
bool SaveManager::save_now() {
    // Before a load there is no document, and writing one would put an empty save over the
    // player's.
    if (data_.is_null() || data_.empty()) {
        return false;
    }
    // A test run may write only to a file whose name starts with "vlr_test", which keeps it off
    // the player's save.
    if (_is_test() && !path_.filename().string().starts_with("vlr_test")) {
        return false;
    }
    if (saving_blocked_) {
        last_save_failed_ = true;
        return false;
    }
    // Cleared before the work starts; `_save_failed` sets it again, including when the storage
    // reports a failure later on.
    dirty_ = false;
    save_wait_ = 0.0;
    data_[keys::version] = Balance::SAVE_VERSION;
    data_[keys::last_timestamp] = platform_.clock.unix_time();

    const std::optional<std::string> text = _save_text();
    if (!text) {
        return _save_failed();
    }
    if (backup_text_) {
        // A failed backup does not stop the save: the save on disk is still whole.
        _keep_backup(*backup_text_);
    }
    // A save that is a link to the save that loaded is written where the link points, so
    // the link keeps working; a link to anything else is replaced, its target left alone.
    fs::path target;
    // Nothing has been written to the save's place yet, so giving up here leaves the old save as
    // it was.
    if (const int error = platform_.files.resolve_links(path_, target)) {
        platform_.log.error("Could not follow the save's link: " + error_text(error));
        return _save_failed();
    }
    // Set only when the main save itself loaded. After a recovery or a fresh start, `path_` is
    // written directly.
    if (!write_through_link_) {
        target = path_;
    }
    // The new save is whole on the disk before the one it replaces is moved anywhere.
    if (!_write_temporary(target, *text)) {
        return _save_failed();
    }
    // Does not go through `_save_failed`: saving is now blocked for the session, so a retry would
    // be pointless, and the player has had a message of its own.
    if (!_move_aside_pending()) {
        return false;
    }
    if (!_put_in_place(target)) {
        return _save_failed();
    }
    return _await_lasting();
}

// The counter goes up before the request because the answer may come inside the call; then the
// result is known at once and returned. Otherwise `_lasted` settles it later and this returns
// false for now.
bool SaveManager::_await_lasting() {
    ++saves_waiting_;
    // The answer can arrive after this object is gone; the weak pointer tells the callback not to
    // touch it then.
    const std::weak_ptr<char> alive = alive_;
    platform_.files.when_lasting([this, alive](int error) {
        if (!alive.expired()) {
            _lasted(error);
        }
    });
    return saves_waiting_ == 0 && !last_save_failed_;
}

// With two saves waiting, a failure of the first is only logged, as the second holds newer data.
// If the second succeeds all is well; if it fails too, no save is left waiting and `_save_failed`
// takes over.
void SaveManager::_lasted(int error) {
    --saves_waiting_;
    if (error != 0) {
        platform_.log.error("Could not make the save last: " + error_text(error));
        // A later save still waiting holds the whole document: its answer decides.
        if (saves_waiting_ == 0) {
            _save_failed();
        }
        return;
    }
    last_save_failed_ = false;
}

// Builds the text to write, with the set-apart creatures among the others. They are put into
// `data_` only for the time of writing and the copy in `known` is put back afterwards, so play
// never sees them. Returns nothing when no usable text results.
std::optional<std::string> SaveManager::_save_text() {
    std::optional<Json> known;
    Json& creatures = data_[keys::creatures];
    if (!unknown_creatures_.empty() && creatures.is_object()) {
        known = creatures;
        std::unordered_set<std::string> present;
        for (const auto& [creature_id, record] : creatures.items()) {
            present.insert(creature_id);
        }
        auto& entries = static_cast<Json::object_t::Container&>(creatures.get_ref<Json::object_t&>());
        // Where both hold the same id, the creature in play wins and no key is written twice.
        for (const auto& [creature_id, record] : unknown_creatures_.items()) {
            if (!present.contains(creature_id)) {
                entries.emplace_back(creature_id, record);
            }
        }
    }
    std::string text = serialize(data_);
    // Compact text is the second try for a document that has outgrown the limit in the usual
    // layout.
    if (text.size() > kMaxFileBytes) {
        text = write_sorted_json(data_, JsonLayout::compact);
    }
    // Must happen before the returns below, or a refused save would leave the unknown creatures in
    // play.
    if (known) {
        creatures = std::move(*known);
    }
    if (text.empty()) {
        platform_.log.error("Save stringify failed");
        return std::nullopt;
    }
    // Loading refuses files over the same limit, so such a save would replace a good one and then
    // be turned down at the next start.
    if (text.size() > kMaxFileBytes) {
        platform_.log.error("Save too large to read back: " + std::to_string(text.size()) + " bytes");
        return std::nullopt;
    }
    return text;
}

// Keeps the text that was loaded as the newest backup. `backup_text_` is cleared on success, so
// later saves of the session do not push older generations out; after a failure it stays and the
// next save tries again.
void SaveManager::_keep_backup(const std::string& text) {
    const fs::path newest = _sibling(kBackupGenerations[0]);
    const FileRead current = platform_.files.read_file(newest, kMaxFileBytes);
    if (current.status == FileRead::Status::failed) {
        platform_.log.error("Could not read " + newest.filename().string() + ": " + error_text(current.error));
    }
    // The newest backup already holds this text; moving the generations down would lose the oldest
    // for a mere duplicate.
    if (current.status == FileRead::Status::ok && current.text == text) {
        backup_text_.reset();
        return;
    }
    // The older generations move down first, the oldest falling off; a step that fails
    // stops the backup, so no generation is ever written over.
    if (current.status != FileRead::Status::missing) {
        // Runs from the oldest end, so each target has been vacated first. With three generations,
        // the second moves to the third place, then the first to the second. A gap in the row
        // gives ENOENT and is passed over.
        for (std::size_t i = std::size(kBackupGenerations) - 1; i >= 1; --i) {
            const int error = platform_.files.rename_file(_sibling(kBackupGenerations[i - 1]),
                                                          _sibling(kBackupGenerations[i]));
            if (error != 0 && error != ENOENT) {
                platform_.log.error("Could not keep the older backup " + std::string(kBackupGenerations[i - 1]) + ": " +
                                    error_text(error));
                return;
            }
        }
    }
    if (_write_atomically(newest, text)) {
        backup_text_.reset();
    }
}

// Returns false so that callers can return its result directly. The player is told once per run of
// failures: the flag stays set until `_lasted` reports a success.
bool SaveManager::_save_failed() {
    // Still dirty, so the autosave tries again on its schedule.
    dirty_ = true;
    save_wait_ = 0.0;
    if (!last_save_failed_) {
        services_.game.toast(std::string(kSaveFailedToast));
    }
    last_save_failed_ = true;
    return false;
}

// Carries out the move `_copy_aside` put off. It waits for the new save to be whole on disk, so
// the only copy of an unloadable save is not moved with nothing to take its place. Returns false
// when the file cannot be moved, as the rename that follows would overwrite it.
bool SaveManager::_move_aside_pending() {
    if (move_aside_to_.empty()) {
        return true;
    }
    // The new save waits whole in its temporary file; a later start finds it there.
    const int error = platform_.files.rename_file(path_, move_aside_to_);
    // A file that is gone needs no moving, so ENOENT counts as done.
    if (error == 0 || error == ENOENT) {
        if (error == 0) {
            if (const int sync_error = platform_.files.sync_directory(path_.has_parent_path() ? path_.parent_path()
                                                                                              : fs::path("."))) {
                platform_.log.error("Could not make the move aside durable: " + error_text(sync_error));
            }
        }
        move_aside_to_.clear();
        return true;
    }
    platform_.log.error("Could not move the unloadable save aside: " + error_text(error));
    // Holds until the next `load_game`, so no later save can overwrite the file that had to stay.
    saving_blocked_ = true;
    last_save_failed_ = true;
    services_.game.toast("The old save could not be moved aside, so nothing will be saved this session.");
    return false;
}

bool SaveManager::_write_atomically(const fs::path& target, const std::string& text) {
    return _write_temporary(target, text) && _put_in_place(target);
}

// Creates the synced file beside the target, in the same directory, so `_put_in_place` can swap it
// in with a plain rename.
bool SaveManager::_write_temporary(const fs::path& target, const std::string& text) {
    fs::path temporary = target;
    temporary += ".tmp";
    // A stale temporary file, or a link planted in its name, is removed, never written
    // through; a directory standing there is moved aside.
    int error = platform_.files.remove_file(temporary);
    // Systems answer with either code when asked to unlink a directory. Several names are tried
    // because a rename cannot replace a directory that still has contents.
    if (error == EISDIR || error == EPERM) {
        for (const char* suffix : {".old", ".old2", ".old3"}) {
            fs::path aside = temporary;
            aside += suffix;
            error = platform_.files.rename_file(temporary, aside);
            if (error == 0) {
                break;
            }
        }
    }
    if (error != 0) {
        platform_.log.error("Could not write temp save: the old " + temporary.filename().string() +
                            " could not be removed: " + error_text(error));
        return false;
    }
    if (const int create_error = platform_.files.create_file(temporary, text, Durability::synced)) {
        platform_.log.error("Could not write temp save " + temporary.filename().string() + ": " +
                            error_text(create_error));
        return false;
    }
    return true;
}

// Expects the file from `_write_temporary`. The rename swaps old for new in one step, so a reader
// finds one or the other whole; syncing the directory then makes the new name itself last through
// a crash.
bool SaveManager::_put_in_place(const fs::path& target) {
    fs::path temporary = target;
    temporary += ".tmp";
    const std::string name = target.filename().string();
    if (const int error = platform_.files.rename_file(temporary, target)) {
        platform_.log.error("Could not replace " + name + ": " + error_text(error));
        return false;
    }
    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (const int error = platform_.files.sync_directory(directory)) {
        platform_.log.error("Could not make the new " + name + " durable: " + error_text(error));
        return false;
    }
    return true;
}

// The result of an urgent save is not passed on; if it fails, `_save_failed` leaves the document
// dirty for `autosave`.
void SaveManager::mark_dirty(bool urgent) {
    dirty_ = true;
    if (urgent) {
        save_now();
    }
}

// Expected once per frame. Time adds up only while something is unsaved, so the wait runs from the
// first change after a save, and further changes do not extend it.
void SaveManager::autosave(double frame_seconds) {
    if (_is_test() || !dirty_) {
        return;
    }
    save_wait_ += frame_seconds;
    if (save_wait_ >= kAutosaveSeconds) {
        save_now();
    }
}

// Saves even when nothing is dirty, because `save_now` also refreshes `last_timestamp`.
void SaveManager::lifecycle_save() {
    if (_is_test() || data_.is_null() || data_.empty()) {
        return;
    }
    save_now();
}

void SaveManager::wipe() {
    data_ = fresh_data();
    // Without this, `_save_text` would write the set-apart creatures into the new game.
    unknown_creatures_ = Json::object();
    save_now();
}

// Keeps an unusable save under another name. With its text in hand a copy is written at once and
// the original stays until a save replaces it; without a text, or when the copy fails, the
// original is marked to be moved by `_move_aside_pending`.
void SaveManager::_copy_aside(std::string_view target_name, const std::string* text) {
    const fs::path target = _sibling(target_name);
    if (text != nullptr && _write_atomically(target, *text)) {
        // Made to last now, as on a disk. Should the storage refuse, nothing is lost: it
        // still holds the save this copies.
        platform_.files.when_lasting([](int) {});
        return;
    }
    move_aside_to_ = target;
}

}  // namespace velloran
