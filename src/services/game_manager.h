#pragma once
// Runs the game's flow: startup, navigation, toasts, the player level, and the event pump
// that applies each game event in order and announces the result once.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform_context.h"
#include "services/action_result.h"
#include "utilities/json_rules.h"
#include "utilities/signal.h"

namespace velloran {

class Services;

// Random tokens handed out together: how many went to whom, in order of first pick, and the
// Spark Dust made of those that found nobody missing.
struct TokenGifts {
    std::vector<std::pair<std::string, std::int64_t>> to;  // creature id, tokens
    std::int64_t dust = 0;
    std::string text;  // "+2 Luma tokens, +1 Volt token" or "16 Spark Dust"
};

// The player level curve at the current xp.
struct LevelState {
    std::int64_t level = 1;
    std::int64_t into = 0;   // xp gathered into the current level
    std::int64_t need = 50;  // xp the current level takes
    std::int64_t xp = 0;
};

// Today's daily challenge as the player sees it.
struct ChallengeStatus {
    bool defined = false;  // the stored id names a challenge of the data
    std::string desc;      // empty when the definition has none
    std::int64_t progress = 0;
    std::int64_t goal = 1;
    bool claimed = false;
    bool claimable = false;  // not claimed yet and the goal reached
};

// A stage a Zeradod reached, as its notice shows it once.
struct EvolutionNotice {
    std::string id;
    std::string stage;    // the stage's name
    std::string variant;  // the form; empty when the stored notice gave it as nothing
    bool variant_given = false;
};

// The time away the home screen tells of once.
struct OfflineReport {
    double away_seconds = 0.0;
    bool capped = false;         // longer than the catch-up simulates
    bool clock_warning = false;  // the clock went back since the last visit
};

// One achievement of the data with the player's progress toward it.
struct AchievementProgress {
    std::string id;
    std::string name;
    std::string desc;
    std::int64_t progress = 0;  // never above the goal
    std::int64_t goal = 1;
    bool done = false;
};

// Something the player earned, shown as a banner of its own: an achievement with its reward,
// or a new level with what it opened in the shop.
struct Moment {
    std::string kicker;  // what happened: "Achievement unlocked", "Level up"
    std::string title;   // "Regular Customer", "Level 3"
    std::string detail;  // "+40 coins, +1 gem"; may be empty
    // The banner's line: "Regular Customer · +40 coins, +1 gem".
    std::string text() const { return detail.empty() ? title : title + " \u00b7 " + detail; }
    friend bool operator==(const Moment&, const Moment&) = default;
};

class GameManager {
public:
    static constexpr std::int64_t kMaxLevel = 40;

    GameManager(Services& services, PlatformContext& platform);

    Signal<std::string> screen_changed;
    Signal<std::string> toast_requested;
    Signal<Moment> moment_requested;
    Signal<> state_changed;
    // Each event as the pump applies it, after its effects; lets tools and tests follow the drain.
    Signal<std::string, std::int64_t> note_applied;

    // The startup sequence; the other services must exist and be set up.
    void startup();

    void go(const std::string& target);
    void toast(const std::string& message);
    // A banner for something earned; queued like a toast while nobody listens.
    void announce(Moment moment);
    LevelState level_state() const;
    std::int64_t player_level() const;
    void add_player_xp(std::int64_t amount);
    // The event pump: applies the event and every event it causes, in order.
    void note(const std::string& event_name, std::int64_t amount = 1);
    void advance_tutorial();
    // A shipped data file, parsed; nothing when missing or not JSON.
    std::optional<Json> read_json(const std::filesystem::path& relative_path) const;
    // The tip the home screen shows next; past the last one there is none.
    std::int64_t tutorial_step() const;
    // A starter was chosen: the game is past onboarding.
    bool is_onboarded() const;

    // Progression: events, achievements, the daily challenge and rewards.
    // The day everything daily is keyed by, as "%04d-%02d-%02d": the local date, or the
    // latest day already seen when the clock (or the time zone) went back before it.
    std::string today_string() const;
    // One random token: to a Zeradod not owned yet by the rarity weights, or Spark Dust when
    // none is missing. The id it went to; empty for the dust.
    std::string give_random_token();
    TokenGifts give_random_tokens(std::int64_t count);
    // Grants a reward record (coins, gems, dust, items, tokens, happiness); the summary text.
    std::string grant_reward(const Json& reward);
    // The same grant, each part of the summary on its own ("40 coins", "1 gem"); none for a
    // quiet win.
    std::vector<std::string> grant_reward_parts(const Json& reward);
    void ensure_challenge();
    // The first challenge definition with that id; an empty record when none.
    const Json& get_challenge(const std::string& challenge_id) const;
    ActionResult claim_challenge();
    // Makes sure today's challenge is stored, then reads it with its definition.
    ChallengeStatus challenge_status();
    // Every achievement definition that is a record, in list order.
    std::vector<AchievementProgress> achievement_progress() const;
    // A lifetime counter of the save document's `stats`; 0 when missing.
    std::int64_t stat(std::string_view counter) const;
    // Today's boost of granted gems: above 1 on weekends.
    double weekend_multiplier() const;

    // The daily gift and the activity limits.
    bool has_unclaimed_daily() const;
    ActionResult claim_daily();
    ActionResult register_minigame(const std::string& kind, std::int64_t score, std::int64_t max_score);
    std::int64_t explores_left() const;
    ActionResult finish_explore(const Json& reward);
    // A date key ("2027-01-15") as the Unix time of its noon, UTC; 0 when it is not one.
    std::int64_t date_unix(const std::string& date_key) const;
    // The stored gift streak, as it stands before today's claim.
    std::int64_t daily_streak() const;
    // The reward today's claim would give (the streak restarts after a missed day); null when
    // there is none to show.
    Json daily_gift_preview() const;
    // Mini-games finished today; a count stored on another day is none of today's.
    std::int64_t minigame_plays_today() const;

    // New game and reset.
    ActionResult choose_starter(const std::string& creature_id);
    void reset_game();

    // Notices for the home screen, each handed out once.
    Json consume_evolutions();
    Json consume_offline_report();
    // A report of time away waits to be shown.
    bool has_offline_report() const;
    // The same two notices as the screens read them.
    std::vector<EvolutionNotice> take_evolutions();
    OfflineReport take_offline_report();

    const std::string& screen() const { return screen_; }
    bool is_test_mode() const { return test_mode_; }
    bool is_sim_enabled() const { return sim_enabled_; }
    // Toasts asked for before anybody listened; the shell takes them once.
    std::vector<std::string> take_toast_queue() { return std::exchange(toast_queue_, {}); }
    const std::vector<std::string>& toast_queue() const { return toast_queue_; }
    std::vector<Moment> take_moment_queue() { return std::exchange(moment_queue_, {}); }
    const std::vector<Moment>& moment_queue() const { return moment_queue_; }

    // Progression data read at start.
    const Json& daily_rewards() const { return daily_rewards_; }
    const Json& challenge_list() const { return challenge_list_; }
    const Json& achievement_defs() const { return achievement_defs_; }
    const Json& exploration_events() const { return exploration_events_; }

private:
    // Startup hooks and the per-event effects, filled by the progression rules.
    void _load_progression();
    void _roll_daily_counters();
    void _apply_note(const std::string& event_name, std::int64_t amount);

    // Progression bookkeeping.
    void _add_stat(const std::string& event_name, std::int64_t amount);
    // The stored state of an achievement, created with progress 0 when missing.
    Json& _achievement_state(const std::string& achievement_id);
    std::string _grant_random_token();
    // Tokens kept for Dazudovi already owned can never unlock anything: they are handed out
    // again as random tokens, once, at load.
    void _rehome_spare_tokens();
    // The latest valid day stored in the daily records; empty when none.
    std::string _latest_day() const;
    // The counters live in the save document, so even a const query may roll them over.
    void _roll_counters_for_today() const;
    // The streak today's claim reaches: one more after a claim yesterday, otherwise 1.
    std::int64_t _next_streak() const;
    // Where in the reward list a streak lands; the list must not be empty.
    std::int64_t _gift_index(std::int64_t streak) const;
    // Stored counts may be anything a file held; sums saturate instead of overflowing.
    static std::int64_t _sum(std::int64_t a, std::int64_t b);

    Services& services_;
    PlatformContext& platform_;
    bool sim_enabled_ = true;
    bool test_mode_ = false;
    std::string screen_ = "onboard";
    std::vector<std::string> toast_queue_;
    std::vector<Moment> moment_queue_;
    Json daily_rewards_ = Json::array();
    Json challenge_list_ = Json::array();
    Json achievement_defs_ = Json::array();
    Json exploration_events_ = Json::array();
    const Json empty_record_ = Json::object();
    std::deque<std::pair<std::string, std::int64_t>> note_queue_;
    bool pumping_ = false;
};

}  // namespace velloran
