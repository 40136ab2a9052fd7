// Shop purchases, and the use actions of permanent items already owned.
#include <algorithm>
#include <cstdio>
#include <limits>

#include "services/economy_manager.h"
#include "services/services.h"

namespace velloran {

namespace {

bool is_consumable(const std::string& kind) { return kind == "food" || kind == "medicine" || kind == "soap"; }

bool is_permanent(const std::string& kind) {
    return kind == "toy" || kind == "decor" || kind == "theme" || kind == "accessory";
}

bool list_has(const Json& list, const std::string& item_id) {
    return std::any_of(list.begin(), list.end(),
                       [&item_id](const Json& value) { return value.is_string() && value.get<std::string>() == item_id; });
}

// A price from the data file times a quantity of at most 9 must not wrap around.
std::int64_t saturating_mul(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        return (a < 0) == (b < 0) ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return product;
}

}  // namespace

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
    quantity = std::clamp<std::int64_t>(quantity, 1, 9);
    const std::string kind = get_text(entry, "kind");
    if (is_permanent(kind)) {
        quantity = 1;
        if (owns_permanent(kind, item_id)) {
            return _use_owned(entry);
        }
    }
    const std::int64_t total = saturating_mul(get_int(entry, "cost", 0), quantity);
    if (get_int(services_.save.data(), "coins", 0) < total) {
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
        list_at(doc, "owned_toys").push_back(item_id);
    } else if (kind == "decor") {
        list_at(doc, "owned_decor").push_back(item_id);
        Json& placed = list_at(doc, "placed_decor");
        if (!list_has(placed, item_id)) {
            placed.push_back(item_id);
        }
    } else if (kind == "theme") {
        Json& themes = list_at(doc, "owned_themes");
        if (!list_has(themes, item_id)) {
            themes.push_back(item_id);
        }
        doc["theme"] = item_id;
    } else {
        list_at(doc, "owned_accessories").push_back(item_id);
        if (Json* active = services_.creatures.active_instance()) {
            (*active)["accessory"] = item_id;
        }
    }

    services_.audio.play("reward");
    services_.game.note("purchase", 1);

    std::string label = get_text(entry, "name", item_id);
    if (quantity > 1) {
        label += " x" + std::to_string(quantity);
    }
    return ActionResult::success("Got " + label + ".");
}

ActionResult EconomyManager::_use_owned(const Json& entry) {
    const std::string item_id = get_text(entry, "id");
    const std::string name = get_text(entry, "name");
    const std::string kind = get_text(entry, "kind");
    Json& doc = services_.save.data();
    ActionResult result;
    if (kind == "theme") {
        doc["theme"] = item_id;
        result = ActionResult::success("Theme set to " + name + ".");
    } else if (kind == "decor") {
        Json& placed = list_at(doc, "placed_decor");
        if (list_has(placed, item_id)) {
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
        if (get_text(*active, "accessory") == item_id) {
            (*active)["accessory"] = "";
            result = ActionResult::success("Took off " + name + ".");
        } else {
            (*active)["accessory"] = item_id;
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
