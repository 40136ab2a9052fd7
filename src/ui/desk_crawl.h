#pragma once
// The rules of one Night Desk Crawl without any drawing: the stops dealt from the
// exploration events, the choices made, the loot and notes they add, and the settling.

#include <cstdint>
#include <string>
#include <vector>

#include "utilities/json_rules.h"

namespace velloran {
class Random;
}

namespace velloran::ui {

// One button of a stop, read from a choice record with its defaults filled in.
struct CrawlChoice {
    std::string label;
    std::string note;
    Json gains = Json::object();  // coins, gems, dust, tokens, happiness as integers; items
};

class DeskCrawl {
public:
    static constexpr std::size_t kMaxStops = 3;

    // Deals up to three different stops from a shuffled copy of the events.
    DeskCrawl(const Json& events, Random& random);

    // The choices of an event record, in order; entries that are not records are left out.
    static std::vector<CrawlChoice> choices_of(const Json& event);

    std::size_t stop_count() const { return deck_.size(); }
    // Choices made so far, which is also the stop on show.
    std::size_t step() const { return step_; }
    bool at_summary() const { return step_ >= deck_.size(); }
    // The text of the stop on show ("" at the summary).
    std::string stop_text() const;
    // What the stop on show is drawn with ("" at the summary or when it names none).
    std::string stop_prop() const;
    // The choices of the stop on show (none at the summary).
    std::vector<CrawlChoice> stop_choices() const;
    // Adds the choice's loot and note and moves on; false when ignored (settled, at the
    // summary, or no such choice).
    bool choose(std::size_t index);

    // True the first time only: from then on the crawl is settled and nothing counts.
    bool settle();
    bool finished() const { return finished_; }

    // A reward record: coins, gems, dust, tokens, happiness and items.
    const Json& loot() const { return loot_; }
    const std::vector<std::string>& notes() const { return notes_; }

private:
    std::vector<Json> deck_;
    std::size_t step_ = 0;
    Json loot_;
    std::vector<std::string> notes_;
    bool finished_ = false;
};

}  // namespace velloran::ui
