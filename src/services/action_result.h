#pragma once
// What every player operation returns: success, the player-facing message, and the
// extra facts some operations add.

#include <string>

namespace velloran {

struct ActionResult {
    bool ok = false;
    std::string message;
    bool evolved = false;   // a stage rose (care actions, infusions, mini-game rewards)
    std::string react;      // the figure's reaction: "feed", "pet", "play", "bath", "sleep" or ""

    static ActionResult success(std::string text) { return ActionResult{true, std::move(text), false, ""}; }
    static ActionResult refusal(std::string text) { return ActionResult{false, std::move(text), false, ""}; }
};

}  // namespace velloran
