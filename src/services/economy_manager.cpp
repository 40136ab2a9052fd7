// The item catalog and every holding: inventory, coins, gems, Spark Dust and tokens.
// Purchases and the use actions live in economy_manager_shop.cpp.
#include "services/economy_manager.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/files.h"
#include "services/json_file.h"
#include "services/save_keys.h"
#include "services/services.h"

namespace velloran {

namespace {

// Groups load in this order, which sets the catalog order and lets a later group override an id
// used in an earlier one.
constexpr std::array<const char*, 5> kCatalogGroups = {"consumables", "toys", "decor", "themes", "accessories"};

// Null marks a kind that has no ownership list; owns_permanent then answers false.
const char* permanent_list_key(const std::string& kind) {
    if (kind == "toy") {
        return keys::owned_toys;
    }
    if (kind == "decor") {
        return keys::owned_decor;
    }
    if (kind == "theme") {
        return keys::owned_themes;
    }
    if (kind == "accessory") {
        return keys::owned_accessories;
    }
    return nullptr;
}

}  // namespace

EconomyManager::EconomyManager(Services& services, PlatformContext& platform)
    : services_(services), platform_(platform) {
    _load_catalog();
}

// ---- Catalog ----

std::optional<Json> EconomyManager::_read_json(const std::filesystem::path& path) const {
    return read_json_file(platform_.files, path);
}

// The catalog becomes an empty object first, so a failed load leaves lookups working and finding
// nothing. A group that is absent or not an array is skipped without an error.
void EconomyManager::_load_catalog() {
    catalog_ = Json::object();
    auto parsed = _read_json(platform_.paths.resource_dir / "data" / "items.json");
    if (!parsed || !parsed->is_object()) {
        platform_.log.error("items.json failed to load");
        return;
    }
    RecordBuilder catalog;
    for (const char* group : kCatalogGroups) {
        const auto list = parsed->find(group);
        if (list == parsed->end() || !list->is_array()) {
            continue;
        }
        for (Json& entry : *list) {
            if (entry.is_object()) {
                // A repeated id keeps its first position and takes the later entry.
                const std::string id = text_form(field(entry, "id"));
                // The id was copied out beforehand because the move empties the entry.
                catalog.set(id, std::move(entry));
            }
        }
    }
    catalog_ = catalog.take();
}

// An unknown id yields a shared empty entry, not a failure. The reference points into the catalog,
// so it should not be kept across a reload.
const Json& EconomyManager::get_entry(const std::string& item_id) const {
    const auto found = catalog_.find(item_id);
    return found == catalog_.end() ? empty_entry_ : *found;
}

// Matches the "kind" inside each entry, not the group it was listed under, and returns copies in
// catalog order.
Json EconomyManager::entries(const std::string& kind) const {
    Json result = Json::array();
    for (const Json& entry : catalog_) {
        if (get_text(entry, "kind") == kind) {
            result.push_back(entry);
        }
    }
    return result;
}

// ---- Inventory ----

std::int64_t EconomyManager::count_item(const std::string& item_id) const {
    return trunc_int(field(field(services_.save.data(), keys::inventory), item_id), 0);
}

bool EconomyManager::has_item(const std::string& item_id, std::int64_t quantity) const {
    return count_item(item_id) >= quantity;
}

// A negative quantity removes items. The count stops at 0, and a count of 0 erases the key:
// holding 3 and adding -5 leaves no entry. Reading it afterwards gives 0 again.
void EconomyManager::add_item(const std::string& item_id, std::int64_t quantity) {
    if (quantity == 0) {
        return;
    }
    Json& inventory = record_at(services_.save.data(), keys::inventory);
    const std::int64_t count = std::max<std::int64_t>(
        0, saturating_add(trunc_int(field(inventory, item_id), 0), quantity));
    if (count == 0) {
        inventory.erase(item_id);
    } else {
        inventory[item_id] = count;
    }
}

// Checks first, because add_item would quietly stop at 0. With 2 held and 3 asked for, it returns
// false and nothing changes.
bool EconomyManager::consume(const std::string& item_id, std::int64_t quantity) {
    if (!has_item(item_id, quantity)) {
        return false;
    }
    add_item(item_id, -quantity);
    return true;
}

// Dust is an ordinary inventory item under a fixed id, so it follows the same rules, including
// losing its entry at 0.
void EconomyManager::add_dust(std::int64_t amount) { add_item("spark_dust", amount); }

std::int64_t EconomyManager::dust() const { return count_item("spark_dust"); }

// Drops any fraction, so a stored 12.9 reads as 12.
std::int64_t EconomyManager::coins() const { return truncate_to_int(get_num(services_.save.data(), keys::coins, 0.0)); }

std::int64_t EconomyManager::gems() const { return truncate_to_int(get_num(services_.save.data(), keys::gems, 0.0)); }

RoomLook EconomyManager::room() const {
    const Json& doc = services_.save.data();
    // The fallback theme applies when the document names none. Placed ids that are not strings are
    // left out, and the result is a copy that later edits to the document do not reach.
    RoomLook look{get_text(doc, keys::theme, "desk_night"), {}};
    const Json& placed = field(doc, keys::placed_decor);
    if (placed.is_array()) {
        for (const Json& id : placed) {
            if (id.is_string()) look.placed_decor.push_back(id.get<std::string>());
        }
    }
    return look;
}

// ---- Currencies ----

void EconomyManager::_stat_add(const std::string& key, std::int64_t amount) {
    // These totals record what was earned, not what is held. The callers here pass positive
    // amounts only, so spending never lowers them.
    Json& stats = record_at(services_.save.data(), keys::stats);
    stats[key] = saturating_add(get_int(stats, key, 0), amount);
}

// A negative amount lowers the balance but stops at 0: 10 coins and -25 leave 0. Only gains reach
// the earned total and the game's note.
void EconomyManager::add_coins(std::int64_t amount) {
    if (amount == 0) {
        return;
    }
    Json& doc = services_.save.data();
    doc[keys::coins] = std::max<std::int64_t>(0, saturating_add(get_int(doc, keys::coins, 0), amount));
    if (amount > 0) {
        _stat_add(keys::coins_earned, amount);
        services_.game.note("coins", amount);
    }
}

// Follows the same rules as add_coins: the balance stops at 0, and losses are neither totalled nor
// noted.
void EconomyManager::add_gems(std::int64_t amount) {
    if (amount == 0) {
        return;
    }
    Json& doc = services_.save.data();
    doc[keys::gems] = std::max<std::int64_t>(0, saturating_add(get_int(doc, keys::gems, 0), amount));
    if (amount > 0) {
        _stat_add(keys::gems_earned, amount);
        services_.game.note("gems", amount);
    }
}

// Refuses where add_coins would stop at 0. With 30 coins, asking for 50 changes nothing and
// returns false, while asking for 30 succeeds and leaves 0.
bool EconomyManager::spend_coins(std::int64_t amount) {
    Json& doc = services_.save.data();
    const std::int64_t coins = get_int(doc, keys::coins, 0);
    if (coins < amount) {
        return false;
    }
    doc[keys::coins] = saturating_add(coins, -amount);
    return true;
}

bool EconomyManager::spend_gems(std::int64_t amount) {
    Json& doc = services_.save.data();
    const std::int64_t gems = get_int(doc, keys::gems, 0);
    if (gems < amount) {
        return false;
    }
    doc[keys::gems] = saturating_add(gems, -amount);
    return true;
}

// ---- Permanent items ----

const Json& EconomyManager::_list(const std::string& key) const {
    // Anything but an array is answered with a shared empty list, so callers can loop without
    // checking.
    const Json& list = field(services_.save.data(), key);
    return list.is_array() ? list : empty_list_;
}

bool EconomyManager::owns_permanent(const std::string& kind, const std::string& item_id) const {
    const char* key = permanent_list_key(kind);
    if (key == nullptr) {
        return false;
    }
    const Json& list = _list(key);
    return std::any_of(list.begin(), list.end(), [&item_id](const Json& owned) {
        // The type test comes first because get would throw on an entry that is not a string.
        return owned.is_string() && owned.get<std::string>() == item_id;
    });
}

// ---- Tokens ----

void EconomyManager::grant_tokens(const std::string& creature_id, std::int64_t amount) {
    // Unlike add_item, a grant cannot take tokens away; zero and negative amounts are ignored.
    if (amount <= 0) {
        return;
    }
    const std::int64_t count = token_count(creature_id);
    record_at(services_.save.data(), keys::tokens)[creature_id] = saturating_add(count, amount);
}

std::int64_t EconomyManager::token_count(const std::string& creature_id) const {
    return trunc_int(field(field(services_.save.data(), keys::tokens), creature_id), 0);
}

bool EconomyManager::spend_tokens(const std::string& creature_id, std::int64_t amount) {
    const std::int64_t count = token_count(creature_id);
    if (count < amount) {
        return false;
    }
    Json& tokens = record_at(services_.save.data(), keys::tokens);
    const std::int64_t left = saturating_add(count, -amount);
    // Spending the last token removes the creature's entry. With 5 held and 5 spent the key is
    // gone, and token_count then reads 0.
    if (left <= 0) {
        tokens.erase(creature_id);
    } else {
        tokens[creature_id] = left;
    }
    return true;
}

}  // namespace velloran
