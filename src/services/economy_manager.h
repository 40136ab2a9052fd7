#pragma once
// The item catalog, inventory, currencies, tokens and purchases.
//
// Item entries are JSON records as shipped in data/items.json.

#include <cstdint>
#include <string>

#include "platform/platform_context.h"
#include "services/action_result.h"
#include "utilities/json_rules.h"

namespace velloran {

class Services;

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
    void add_dust(std::int64_t amount);
    std::int64_t dust() const;
    bool owns_permanent(const std::string& kind, const std::string& item_id) const;
    // A shop purchase, or the use action of an owned permanent item.
    ActionResult buy(const std::string& item_id, std::int64_t quantity = 1);
    void grant_tokens(const std::string& creature_id, std::int64_t amount);
    std::int64_t token_count(const std::string& creature_id) const;
    bool spend_tokens(const std::string& creature_id, std::int64_t amount);

private:
    Services& services_;
    PlatformContext& platform_;
    Json catalog_ = Json::array();
};

}  // namespace velloran
