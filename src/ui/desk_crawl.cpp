/*
 * Keeps the rules of a short crawl through a few event stops, with no drawing. The constructor
 * deals the deck, and step_ marks the current stop until it passes the last one, which is the
 * summary. choose() reads the choices from the stop's record, adds the gains to the loot, stores
 * the note and advances; settle() closes the crawl to further choices.
 */
#include "ui/desk_crawl.h"

#include <limits>

#include "platform/random.h"

namespace velloran::ui {

namespace {

constexpr const char* kLootKeys[] = {"coins", "gems", "dust", "tokens", "happiness"};

// Shipped numbers may be anything a file held; the running total saturates.
std::int64_t add_saturating(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // Overflow needs two numbers of the same sign, so the sign of b picks the limit: the maximum
    // plus 1 stays the maximum.
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

Json empty_loot() {
    Json loot = Json::object();
    // Every key exists from the start, so choose() can add to it directly.
    for (const char* key : kLootKeys) {
        loot[key] = 0;
    }
    loot["items"] = Json::object();
    return loot;
}

}  // namespace

DeskCrawl::DeskCrawl(const Json& events, Random& random) : loot_(empty_loot()) {
    if (events.is_array()) {
        for (const Json& event : events) {
            // An event that is not a record has nothing to show; it is never dealt.
            if (event.is_object()) {
                deck_.push_back(event);
            }
        }
    }
    // Shuffled before the cut, so any event may be dealt: of five, three stay; of two, both. With
    // none the crawl starts at its summary.
    random.shuffle(deck_);
    if (deck_.size() > kMaxStops) {
        deck_.resize(kMaxStops);
    }
}

std::vector<CrawlChoice> DeskCrawl::choices_of(const Json& event) {
    std::vector<CrawlChoice> choices;
    const Json& listed = field(event, "choices");
    if (!listed.is_array()) {
        return choices;
    }
    for (const Json& record : listed) {
        if (!record.is_object()) {
            // Skipped entries take no index: a record, a number and a record give choices 0 and 1.
            continue;
        }
        CrawlChoice choice;
        choice.label = get_text(record, "label", "Continue");
        choice.note = get_text(record, "note", "You move on.");
        for (const char* key : kLootKeys) {
            choice.gains[key] = get_int(record, key);
        }
        Json items = Json::object();
        const Json& listed_items = field(record, "items");
        if (listed_items.is_object()) {
            for (const auto& [item, quantity] : listed_items.items()) {
                items[item] = trunc_int(quantity);
            }
        }
        choice.gains["items"] = std::move(items);
        choices.push_back(std::move(choice));
    }
    return choices;
}

// The summary check must come first, as step_ is then past the end of the deck.
std::string DeskCrawl::stop_text() const { return at_summary() ? std::string() : get_text(deck_[step_], "text"); }

std::string DeskCrawl::stop_prop() const { return at_summary() ? std::string() : get_text(deck_[step_], "prop"); }

std::vector<CrawlChoice> DeskCrawl::stop_choices() const {
    return at_summary() ? std::vector<CrawlChoice>{} : choices_of(deck_[step_]);
}

bool DeskCrawl::choose(std::size_t index) {
    if (finished_ || at_summary()) {
        return false;
    }
    // Read by the same function as stop_choices(), so the index means the same choice. A refused
    // call changes nothing.
    const std::vector<CrawlChoice> choices = choices_of(deck_[step_]);
    if (index >= choices.size()) {
        return false;
    }
    const CrawlChoice& choice = choices[index];
    for (const char* key : kLootKeys) {
        loot_[key] = add_saturating(trunc_int(loot_[key]), trunc_int(choice.gains[key]));
    }
    Json& items = loot_["items"];
    for (const auto& [item, quantity] : choice.gains["items"].items()) {
        // An item not yet in the loot counts from 0; holding 2 and gaining 3 gives 5.
        items[item] = add_saturating(trunc_int(items.value(item, Json(0))), trunc_int(quantity));
    }
    notes_.push_back(choice.note);
    ++step_;
    return true;
}

bool DeskCrawl::settle() {
    if (finished_) {
        return false;
    }
    // Only the first call returns true, so a caller that pays on true pays once. The summary need
    // not be reached.
    finished_ = true;
    return true;
}

}  // namespace velloran::ui
