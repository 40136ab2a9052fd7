// What the collection album and the creature details read, and the one infusion they offer.
#include "services/services.h"
#include "services/save_keys.h"
#include "utilities/balance.h"

namespace velloran {

// Gathers what the album and the details page show from three sources: the catalog definition, the
// stored instance and the economy's tokens and dust. album() builds a card per catalog id through
// album_card, and details() starts from the same card, so both show the same values.
// infuse_dust_into is the one function here that changes anything; it selects the creature and
// hands over to infuse_dust.
std::vector<AlbumCard> CreatureManager::album() const {
    std::vector<AlbumCard> cards;
    for (const std::string& id : ids()) {
        cards.push_back(album_card(id));
    }
    return cards;
}

AlbumCard CreatureManager::album_card(const std::string& creature_id) const {
    const Json& definition = get_def(creature_id);
    AlbumCard card;
    card.id = creature_id;
    card.name = get_text(definition, "name", creature_id);
    card.rarity = rarity_of(creature_id);
    card.owned = is_owned(creature_id);
    card.active = card.owned && active_id() == creature_id;
    if (card.owned) {
        const Json* instance = _instance(creature_id);
        // An owned creature whose stored value is not a record gets the empty one and so the label
        // "Unknown".
        card.stage_label = stage_label(instance != nullptr ? *instance : empty_record_);
    }
    card.tokens = services_.economy.token_count(creature_id);
    card.token_cost = Balance::token_cost(card.rarity);
    return card;
}

CreatureDetails CreatureManager::details(const std::string& creature_id) const {
    const Json& definition = get_def(creature_id);
    CreatureDetails details;
    details.card = album_card(creature_id);
    details.personality = get_text(definition, "personality");
    details.bio = get_text(definition, "bio");
    details.growth_notes = get_text(definition, "growth_notes");
    details.summary = get_text(definition, "summary");
    details.dust = services_.economy.dust();
    // Reaching the cost exactly is enough: 10 tokens for a cost of 10 qualify.
    details.can_unlock = !details.card.owned && details.card.tokens >= details.card.token_cost;
    const Json* instance = _instance(creature_id);
    // Both tests are needed, since ownership looks at the key alone and the record behind it may
    // be unusable; the fields then keep their defaults.
    if (details.card.owned && instance != nullptr) {
        details.bond = get_int(*instance, keys::bond, 0);
        details.variant = get_text(*instance, keys::variant, "classic");
        details.growth = growth_progress(*instance);
        details.nickname = get_text(*instance, keys::nickname);
        const Json& forms = field(*instance, keys::variants_unlocked);
        if (forms.is_array()) {
            for (const Json& form : forms) {
                if (form.is_string()) {
                    details.variants_unlocked.push_back(form.get<std::string>());
                }
            }
        }
    }
    return details;
}

ActionResult CreatureManager::infuse_dust_into(const std::string& creature_id) {
    // Tested before the switch below, although infuse_dust tests it again, so that a refusal
    // leaves the active creature as it was.
    if (const Json* instance = get_instance(creature_id); instance != nullptr && growth_progress(*instance).done) {
        return _no(std::string(kFullyGrownForDust));
    }
    if (active_id() != creature_id) {
        set_active(creature_id);
    }
    return infuse_dust();
}

}  // namespace velloran
