#include "services/save_manager.h"

#include <algorithm>
#include <vector>

#include "services/creature_record.h"
#include "services/services.h"
#include "utilities/balance.h"
#include "utilities/json_writer.h"

namespace velloran {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kWarnUnopenable = "The save could not be opened. A new desk was prepared.";
constexpr std::string_view kWarnUnreadable =
    "The save file was unreadable. It was backed up and a new game was started.";
constexpr std::string_view kWarnNewer =
    "This save is from a newer version. It was kept aside and a new game was started.";

bool is_blank_or_control(unsigned char c) { return c <= 32; }

std::string_view trim_controls(std::string_view text) {
    while (!text.empty() && is_blank_or_control(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank_or_control(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// Splits UTF-8 text into characters; a malformed byte counts as one character.
std::vector<std::string_view> utf8_characters(std::string_view text) {
    std::vector<std::string_view> characters;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = lead <= 0xEF ? 3 : 1;
        } else if (lead >= 0xC2) {
            length = 2;
        }
        bool well_formed = i + length <= text.size();
        for (std::size_t k = 1; well_formed && k < length; ++k) {
            well_formed = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (!well_formed) {
            length = 1;
        }
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

bool is_name_character(std::string_view character) {
    if (character.size() != 1) {
        return false;
    }
    const char c = character[0];
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == '-' ||
           c == '\'';
}

Json timestamp_or_now(const Json& stored, double now) { return stored.is_number() ? Json(num(stored)) : Json(now); }

}  // namespace

SaveManager::SaveManager(Services& services, PlatformContext& platform)
    : services_(services), platform_(platform), path_(platform.paths.user_dir / kSaveFile) {}

bool SaveManager::is_test() const { return Balance::is_test(platform_.args); }

Json SaveManager::_fresh_stats() {
    Json stats = Json::object();
    for (const char* counter : {"pulls", "duplicates", "minigames", "explorations", "feeds", "pets", "baths", "plays",
                                "sleeps", "purchases", "coins_earned", "gems_earned", "dailies_claimed"}) {
        stats[counter] = 0;
    }
    return stats;
}

Json SaveManager::fresh_data() const {
    const double now = platform_.clock.unix_time();
    Json doc = Json::object();
    doc["version"] = Balance::SAVE_VERSION;
    doc["created_at"] = now;
    doc["last_timestamp"] = now;
    doc["onboarded"] = false;
    doc["active_creature_id"] = "";
    doc["coins"] = 0;
    doc["gems"] = 0;
    doc["player_xp"] = 0;
    doc["creatures"] = Json::object();
    doc["inventory"] = Json::object();
    doc["tokens"] = Json::object();
    doc["owned_toys"] = Json::array();
    doc["owned_decor"] = Json::array();
    doc["placed_decor"] = Json::array();
    doc["owned_themes"] = Json::array({"desk_night"});
    doc["theme"] = "desk_night";
    doc["owned_accessories"] = Json::array();
    doc["achievements"] = Json::object();
    doc["gacha_history"] = Json::array();
    doc["pity_epic"] = 0;
    doc["pity_legend"] = 0;
    doc["dupe_streak"] = 0;
    doc["stats"] = _fresh_stats();
    doc["daily"] = Json{{"streak", 0}, {"last_claim", ""}, {"cycle_index", 0}};
    doc["challenge"] = Json{{"date", ""}, {"id", ""}, {"progress", 0}, {"claimed", false}};
    doc["explore"] = Json{{"date", ""}, {"count", 0}};
    doc["minigames"] = Json{{"date", ""}, {"count", 0}};
    doc["settings"] = Json{{"music", true}, {"sfx", true}};
    doc["tutorial_step"] = 0;
    doc["offline_report"] = Json::object();
    doc["clock_warning"] = false;
    doc["pending_evolutions"] = Json::array();
    doc["load_warning"] = "";
    return doc;
}

bool SaveManager::load_game() {
    load_warning_.clear();
    std::error_code ec;
    if (!fs::exists(path_, ec)) {
        data_ = fresh_data();
        return false;
    }
    const auto text = read_text_file(path_);
    if (!text) {
        data_ = fresh_data();
        load_warning_ = kWarnUnopenable;
        return false;
    }
    const Json parsed = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        _copy_aside(kCorruptCopy);
        data_ = fresh_data();
        load_warning_ = kWarnUnreadable;
        return false;
    }
    if (get_int(parsed, "version", 0) > Balance::SAVE_VERSION) {
        _copy_aside(kNewerCopy);
        data_ = fresh_data();
        load_warning_ = kWarnNewer;
        return false;
    }
    data_ = _sanitize(parsed);
    return true;
}

Json SaveManager::_sanitize(const Json& parsed) const {
    const double now = platform_.clock.unix_time();
    Json doc = fresh_data();
    const auto stored = [&parsed](std::string_view key) -> const Json& { return field(parsed, key); };

    doc["created_at"] = timestamp_or_now(stored("created_at"), now);
    doc["last_timestamp"] = timestamp_or_now(stored("last_timestamp"), now);
    doc["onboarded"] = bool_form(stored("onboarded"), false);
    doc["active_creature_id"] = text_form(stored("active_creature_id"));
    for (const char* counter : {"coins", "gems", "player_xp", "pity_epic", "pity_legend", "dupe_streak"}) {
        doc[counter] = rule_n(stored(counter));
    }
    doc["inventory"] = int_dict(stored("inventory"));
    doc["tokens"] = int_dict(stored("tokens"));
    for (const char* list : {"owned_toys", "owned_decor", "placed_decor", "owned_accessories"}) {
        doc[list] = string_list(stored(list));
    }
    Json themes = parsed.contains("owned_themes") ? string_list(stored("owned_themes")) : Json::array({"desk_night"});
    if (std::find(themes.begin(), themes.end(), Json("desk_night")) == themes.end()) {
        themes.push_back("desk_night");
    }
    doc["owned_themes"] = std::move(themes);
    doc["theme"] = parsed.contains("theme") ? text_form(stored("theme")) : std::string("desk_night");
    doc["achievements"] = achievements(stored("achievements"));
    doc["gacha_history"] = history(stored("gacha_history"));
    for (const char* record : {"stats", "daily", "challenge", "explore", "minigames"}) {
        doc[record] = merge_dict(doc[record], stored(record));
    }
    Json settings = merge_dict(doc["settings"], stored("settings"));
    settings["music"] = bool_form(settings["music"], true);
    settings["sfx"] = bool_form(settings["sfx"], true);
    doc["settings"] = std::move(settings);
    doc["tutorial_step"] = std::clamp<std::int64_t>(trunc_int(stored("tutorial_step"), 0), 0, 8);
    doc["offline_report"] = stored("offline_report").is_object() ? stored("offline_report") : Json::object();
    doc["clock_warning"] = bool_form(stored("clock_warning"), false);
    doc["pending_evolutions"] = history(stored("pending_evolutions"));

    // Creatures the catalog does not know are dropped; without a catalog, all stay.
    const auto known = services_.creatures.ids();
    Json creatures = Json::object();
    const Json& stored_creatures = stored("creatures");
    if (stored_creatures.is_object()) {
        for (const auto& [creature_id, record] : stored_creatures.items()) {
            if (!known.empty() && std::find(known.begin(), known.end(), creature_id) == known.end()) {
                continue;
            }
            creatures[creature_id] = _sanitize_creature(creature_id, record);
        }
    }
    doc["creatures"] = std::move(creatures);

    if (doc["onboarded"].get<bool>() && doc["creatures"].empty()) {
        doc["onboarded"] = false;
        doc["active_creature_id"] = "";
    }
    const std::string active = doc["active_creature_id"].get<std::string>();
    if (!active.empty() && !doc["creatures"].contains(active)) {
        doc["active_creature_id"] = doc["creatures"].empty() ? std::string() : doc["creatures"].begin().key();
    }
    doc["version"] = Balance::SAVE_VERSION;
    return doc;
}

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
    record["id"] = creature_id;
    record["stage_xp"] = std::max(0.0, num(record["stage_xp"]));
    record["stage"] = std::clamp<std::int64_t>(trunc_int(record["stage"], 0), 0, 8);
    for (const char* need : {"hunger", "happiness", "energy", "cleanliness", "health"}) {
        record[need] = need_value(record[need]);
    }
    record["sleeping"] = bool_form(record["sleeping"], false);
    record["sick"] = bool_form(record["sick"], false);
    record["variant"] = text_form(record["variant"]);
    if (record["variants_unlocked"].is_array()) {
        Json forms = string_list(record["variants_unlocked"]);
        if (std::find(forms.begin(), forms.end(), Json("classic")) == forms.end()) {
            forms.insert(forms.begin(), "classic");
        }
        record["variants_unlocked"] = std::move(forms);
    } else {
        record["variants_unlocked"] = Json::array({"classic"});
    }
    record["bond"] = std::clamp<std::int64_t>(trunc_int(record["bond"], 0), 0, 10);
    for (const char* counter : {"care_score", "feeds", "plays", "baths", "pets", "sleeps"}) {
        record[counter] = rule_n(record[counter]);
    }
    record["nickname"] = _clean_name(text_form(record["nickname"]));
    record["accessory"] = text_form(record["accessory"]);
    return record;
}

std::string SaveManager::_clean_name(std::string_view value) {
    const auto characters = utf8_characters(trim_controls(value));
    const std::size_t kept = std::min<std::size_t>(characters.size(), 14);
    std::string name;
    for (std::size_t i = 0; i < kept; ++i) {
        if (is_name_character(characters[i])) {
            name += characters[i];
        }
    }
    return std::string(trim_controls(name));
}

std::string SaveManager::serialize(const Json& document) { return write_sorted_json(document); }

bool SaveManager::save_now() {
    if (data_.is_null() || data_.empty()) {
        return false;
    }
    if (is_test() && !path_.filename().string().starts_with("vlr_test")) {
        return false;
    }
    dirty_ = false;
    save_wait_ = 0.0;
    data_["version"] = Balance::SAVE_VERSION;
    data_["last_timestamp"] = platform_.clock.unix_time();

    const std::string text = serialize(data_);
    if (text.empty()) {
        platform_.log.error("Save stringify failed");
        return false;
    }
    // Write the whole text to a temporary file and make it durable, then move it over the
    // save in one atomic rename: a crash at any point leaves either the old or the new save.
    fs::path temporary = path_;
    temporary += ".tmp";
    if (!write_text_file(temporary, text, Durability::synced)) {
        platform_.log.error("Could not write temp save");
        return false;
    }
    const fs::path directory = path_.has_parent_path() ? path_.parent_path() : fs::path(".");
    const auto dir = DirectoryHandle::open(directory);
    if (!dir) {
        return false;
    }
    if (!replace_file(temporary, path_)) {
        return false;
    }
    dir->sync();
    return true;
}

void SaveManager::mark_dirty(bool urgent) {
    dirty_ = true;
    if (urgent) {
        save_now();
    }
}

void SaveManager::autosave(double frame_seconds) {
    if (is_test() || !dirty_) {
        return;
    }
    save_wait_ += frame_seconds;
    if (save_wait_ >= kAutosaveSeconds) {
        save_now();
    }
}

void SaveManager::lifecycle_save() {
    if (is_test() || data_.is_null() || data_.empty()) {
        return;
    }
    save_now();
}

void SaveManager::wipe() {
    data_ = fresh_data();
    save_now();
}

void SaveManager::_copy_aside(std::string_view target_name) const {
    const auto text = read_text_file(path_);
    if (!text) {
        return;
    }
    const fs::path directory = path_.has_parent_path() ? path_.parent_path() : fs::path(".");
    write_text_file(directory / target_name, *text, Durability::synced);
}

}  // namespace velloran
