// Shop purchases, and the use actions of permanent items already owned.
#include <algorithm>
#include <cstdio>
#include <limits>

#include "services/economy_manager.h"
#include "services/save_keys.h"
#include "services/services.h"

namespace velloran {

namespace {

// A kind named neither here nor in is_consumable is refused by buy. The last branch of buy stores
// whatever permanent kind is left as an accessory, so a kind added here needs its own branch
// there.
bool is_permanent(const std::string& kind) {
    return kind == "toy" || kind == "decor" || kind == "theme" || kind == "accessory";
}

// Values that are not strings are passed over before their text is asked for, so a stray number or
// null in a saved list never matches.
bool list_has(const Json& list, const std::string& item_id) {
    return std::any_of(list.begin(), list.end(), [&item_id](const Json& value) {
        return value.is_string() && value.get<std::string>() == item_id;
    });
}

// A price from the data file times a quantity of at most 9 must not wrap around.
std::int64_t saturating_mul(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    // The builtin returns true when the exact product does not fit. Neither factor can be zero
    // then, so comparing the signs tells which end of the range to use: a cost near the 64-bit
    // maximum times 9 becomes the maximum, not a negative price.
    if (__builtin_mul_overflow(a, b, &product)) {
        return (a < 0) == (b < 0) ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return product;
}

}  // namespace

bool EconomyManager::is_consumable(std::string_view kind) {
    return kind == "food" || kind == "medicine" || kind == "soap";
}

// Scans the whole catalog once per kind, which is what puts the rows in the caller's order of
// kinds.
std::vector<ItemStanding> EconomyManager::shelf(const std::vector<std::string_view>& kinds) const {
    const Json& doc = services_.save.data();
    const std::int64_t player_level = services_.game.player_level();
    const std::string theme = get_text(doc, keys::theme);
    const Json* active = services_.creatures.active_instance();
    const std::string worn = active != nullptr ? get_text(*active, keys::accessory) : std::string();

    std::vector<ItemStanding> rows;
    for (const std::string_view kind : kinds) {
        for (const Json& entry : catalog_) {
            if (get_text(entry, "kind") != kind) {
                continue;
            }
            ItemStanding row;
            row.id = get_text(entry, "id");
            row.kind = std::string(kind);
            row.name = field(entry, "name").is_null() ? row.id : get_text(entry, "name");
            row.desc = get_text(entry, "desc");
            row.cost = get_int(entry, "cost", 0);
            // An entry without a level counts as level 1, so it is locked for nobody.
            row.level = get_int(entry, "level", 1);
            row.locked = player_level < row.level;
            row.consumable = is_consumable(kind);
            if (row.consumable) {
                row.stock = count_item(row.id);
            } else {
                row.owned = owns_permanent(row.kind, row.id);
                if (kind == "theme") {
                    row.in_use = row.id == theme;
                } else if (kind == "decor") {
                    row.in_use = list_has(_list(keys::placed_decor), row.id);
                } else if (kind == "accessory") {
                    // With no active creature worn is empty, and the null test keeps an entry
                    // without an id from matching it.
                    row.in_use = active != nullptr && row.id == worn;
                }
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::vector<std::string> EconomyManager::names_opening_at(std::int64_t level) const {
    // In the order the shop's tabs show them.
    std::vector<std::string> names;
    for (const std::string_view kind : {"food", "medicine", "soap", "toy", "decor", "theme", "accessory"}) {
        for (const Json& entry : catalog_) {
            // The level must match exactly. add_player_xp asks from the level after the old one,
            // so entries without a level, which count as 1, are not announced there.
            if (get_text(entry, "kind") == kind && get_int(entry, "level", 1) == level) {
                names.push_back(field(entry, "name").is_null() ? get_text(entry, "id") : get_text(entry, "name"));
            }
        }
    }
    return names;
}

// Every refusal is returned before anything is spent or stored. The order of the checks matters:
// the level test also covers items already owned, and ownership is tested before the price, so
// using an owned item costs nothing.
ActionResult EconomyManager::buy(const std::string& item_id, std::int64_t quantity) {
    const auto found = catalog_.find(item_id);
    if (found == catalog_.end()) {
        return ActionResult::refusal("That item isn't in the shop.");
    }
    const Json& entry = *found;
    const std::int64_t level = get_int(entry, "level", 1);
    if (services_.game.player_level() < level) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "Reach level %lld to unlock this.", static_cast<long long>(level));
        return ActionResult::refusal(buffer);
    }
    // A request for 0 or less buys one, and a request for 50 buys nine.
    quantity = std::clamp<std::int64_t>(quantity, 1, 9);
    const std::string kind = get_text(entry, "kind");
    if (is_permanent(kind)) {
        // Permanent items are owned once, so asking for five toys is charged as one.
        quantity = 1;
        if (owns_permanent(kind, item_id)) {
            return _use_owned(entry);
        }
    }
    // A cost of 30 at quantity 3 gives 90, and a purse of exactly 90 is enough.
    const std::int64_t total = saturating_mul(get_int(entry, "cost", 0), quantity);
    if (get_int(services_.save.data(), keys::coins, 0) < total) {
        return ActionResult::refusal("Not enough coins.");
    }
    if (!is_consumable(kind) && !is_permanent(kind)) {
        return ActionResult::refusal("The shop cannot sell that.");
    }
    if (total > 0) {
        spend_coins(total);
    }

    Json& doc = services_.save.data();
    if (is_consumable(kind)) {
        add_item(item_id, quantity);
    } else if (kind == "toy") {
        list_at(doc, keys::owned_toys).push_back(item_id);
    } else if (kind == "decor") {
        list_at(doc, keys::owned_decor).push_back(item_id);
        // New decor goes straight into the room; the test keeps a piece already in the placed list
        // from being listed twice.
        Json& placed = list_at(doc, keys::placed_decor);
        if (!list_has(placed, item_id)) {
            placed.push_back(item_id);
        }
    } else if (kind == "theme") {
        Json& themes = list_at(doc, keys::owned_themes);
        if (!list_has(themes, item_id)) {
            themes.push_back(item_id);
        }
        doc[keys::theme] = item_id;
    } else {
        list_at(doc, keys::owned_accessories).push_back(item_id);
        // With no active creature the accessory is just stored as owned, and can be put on later
        // through _use_owned.
        if (Json* active = services_.creatures.active_instance()) {
            (*active)[keys::accessory] = item_id;
        }
    }

    services_.audio.play("reward");
    // note ends in state_changed and a dirty save once its queue drains, so this path does neither
    // itself, unlike _use_owned.
    services_.game.note("purchase", 1);

    std::string label = get_text(entry, "name", item_id);
    if (quantity > 1) {
        label += " x" + std::to_string(quantity);
    }
    return ActionResult::success("Got " + label + ".");
}

// Reached from buy for an item the player already has. No event is noted here, so state_changed
// and mark_dirty are called directly at the end; the two refusals return before that because they
// changed nothing.
ActionResult EconomyManager::_use_owned(const Json& entry) {
    const std::string item_id = get_text(entry, "id");
    const std::string name = get_text(entry, "name");
    const std::string kind = get_text(entry, "kind");
    Json& doc = services_.save.data();
    ActionResult result;
    if (kind == "theme") {
        doc[keys::theme] = item_id;
        result = ActionResult::success("Theme set to " + name + ".");
    } else if (kind == "decor") {
        Json& placed = list_at(doc, keys::placed_decor);
        if (list_has(placed, item_id)) {
            // Removes every match, so an id stored twice is gone after one use. Placing it again
            // appends it, which puts it on top.
            placed.erase(std::remove_if(placed.begin(), placed.end(),
                                        [&item_id](const Json& value) {
                                            return value.is_string() && value.get<std::string>() == item_id;
                                        }),
                         placed.end());
            result = ActionResult::success("Stored " + name + ".");
        } else {
            placed.push_back(item_id);
            result = ActionResult::success("Placed " + name + ".");
        }
    } else if (kind == "accessory") {
        Json* active = services_.creatures.active_instance();
        if (active == nullptr) {
            return ActionResult::refusal("Choose an active Zeradod first.");
        }
        if (get_text(*active, keys::accessory) == item_id) {
            (*active)[keys::accessory] = "";
            result = ActionResult::success("Took off " + name + ".");
        } else {
            (*active)[keys::accessory] = item_id;
            result = ActionResult::success("Equipped " + name + ".");
        }
    } else {
        return ActionResult::refusal("You already own that.");
    }
    services_.game.state_changed.emit();
    services_.save.mark_dirty(true);
    return result;
}

}  // namespace velloran
