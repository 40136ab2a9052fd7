#pragma once
// The item catalog, inventory, currencies, tokens and purchases.
//
// Item entries are JSON records as shipped in data/items.json.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform_context.h"
#include "services/action_result.h"
#include "utilities/json_rules.h"

namespace velloran {

class Services;

// The room as it is furnished now.
struct RoomLook {
    std::string theme = "desk_night";
    std::vector<std::string> placed_decor;  // in the order placed, so later ones lie on top
};

// How one catalog item stands for the player right now, as a shop row shows it.
struct ItemStanding {
    std::string id;
    std::string kind;
    std::string name;  // the id when the entry has none
    std::string desc;
    std::int64_t cost = 0;
    std::int64_t level = 1;
    bool locked = false;      // the player level is below `level`
    bool consumable = false;  // food, medicine and soap are counted in the bag
    std::int64_t stock = 0;   // consumables: the count in the bag
    bool owned = false;       // permanent items
    // The current theme, a placed decor piece, the accessory the active Zeradod wears.
    bool in_use = false;
};

class EconomyManager {
public:
    EconomyManager(Services& services, PlatformContext& platform);

    // The catalog entry; an empty record when the id is absent.
    const Json& get_entry(const std::string& item_id) const;
    // The entries of one kind, in catalog order (a list of records).
    Json entries(const std::string& kind) const;
    std::int64_t count_item(const std::string& item_id) const;
    bool has_item(const std::string& item_id, std::int64_t quantity = 1) const;
    // Changes the count (the quantity may be negative), floor 0.
    void add_item(const std::string& item_id, std::int64_t quantity);
    bool consume(const std::string& item_id, std::int64_t quantity = 1);
    void add_coins(std::int64_t amount);
    void add_gems(std::int64_t amount);
    bool spend_coins(std::int64_t amount);
    bool spend_gems(std::int64_t amount);
    // The purse as the top bar shows it.
    std::int64_t coins() const;
    std::int64_t gems() const;
    void add_dust(std::int64_t amount);
    std::int64_t dust() const;
    bool owns_permanent(const std::string& kind, const std::string& item_id) const;
    // A shop purchase, or the use action of an owned permanent item.
    ActionResult buy(const std::string& item_id, std::int64_t quantity = 1);
    void grant_tokens(const std::string& creature_id, std::int64_t amount);
    std::int64_t token_count(const std::string& creature_id) const;
    bool spend_tokens(const std::string& creature_id, std::int64_t amount);

    // Counted in the bag rather than owned once.
    static bool is_consumable(std::string_view kind);
    // The entries of the kinds in the order given, each kind in catalog order, as they stand.
    std::vector<ItemStanding> shelf(const std::vector<std::string_view>& kinds) const;
    // The room's theme and its decor in the order placed, as the room draws them.
    RoomLook room() const;
    // The names of the items that level opens in the shop, in catalog order.
    std::vector<std::string> names_opening_at(std::int64_t level) const;

private:
    // Fills the catalog from data/items.json; a file that is missing or not an object leaves it empty.
    void _load_catalog();
    // A file's text parsed as JSON; nothing when it cannot be opened or parsed.
    std::optional<Json> _read_json(const std::filesystem::path& path) const;
    // Adds to a counter of the save document's `stats`.
    void _stat_add(const std::string& key, std::int64_t amount);
    // The stored list under a save key; an empty list when missing or not a list.
    const Json& _list(const std::string& key) const;
    // Theme, decor and accessory use actions for an item already owned.
    ActionResult _use_owned(const Json& entry);

    Services& services_;
    PlatformContext& platform_;
    // Item id to entry; an ordered object keeps the position of an id's first occurrence.
    Json catalog_ = Json::object();
    const Json empty_entry_ = Json::object();
    const Json empty_list_ = Json::array();
};

}  // namespace velloran
