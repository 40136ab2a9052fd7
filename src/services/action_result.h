#pragma once
// What every player operation returns: success, the player-facing message, and the
// extra facts some operations add.

#include <cstdint>
#include <string>
#include <vector>

#include "services/pull_result.h"
#include "utilities/json_rules.h"

namespace velloran {

struct ActionResult {
    bool ok = false;
    std::string message;
    bool evolved = false;             // a stage rose (care actions, infusions, mini-game rewards)
    std::string react;                // the figure's reaction: "feed", "pet", "play", "bath", "sleep" or ""
    std::int64_t day = 0;             // claim_daily: 1-based position in the reward list
    Json reward = Json::object();     // register_minigame: the reward granted
    std::int64_t plays_today = 0;     // register_minigame
    std::vector<PullResult> results;  // try_pulls, in pull order
    std::int64_t cost = 0;            // try_pulls: gems spent

    static ActionResult success(std::string text) {
        ActionResult result;
        result.ok = true;
        result.message = std::move(text);
        return result;
    }
    static ActionResult refusal(std::string text) {
        ActionResult result;
        result.message = std::move(text);
        return result;
    }
};

}  // namespace velloran
