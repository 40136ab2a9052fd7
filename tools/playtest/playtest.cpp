// Plays the game through its services, day after day on a simulated clock, the way a
// typical player would in about ten minutes a day, and reports how the collection, the
// currencies and the level move. Used to tune the data files.
//
//   velloran_playtest [--days N] [--seeds S1,S2,...] [--data DIR]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/deferred_calls.h"
#include "platform/error_log.h"
#include "platform/haptics.h"
#include "platform/platform_context.h"
#include "platform/random.h"
#include "services/services.h"
#include "utilities/balance.h"

namespace {

using namespace velloran;

// A clock that only moves when told to; the local date is the UTC date of its time.
class SimClock final : public Clock {
public:
    // The date and the ticks both derive from this one number, so moving it moves them together,
    // whatever the time zone of the machine.
    double now = 0.0;
    double unix_time() const override { return now; }
    LocalDate local_date() const override {
        const auto seconds = static_cast<std::time_t>(now);
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        return LocalDate{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_wday};
    }
    std::int64_t ticks_msec() const override { return static_cast<std::int64_t>(now * 1000.0); }
};

class CountingLog final : public ErrorLog {
public:
    std::vector<std::string> lines;
    void error(std::string_view message) override { lines.emplace_back(message); }
};

// Coins, gems and opened items are amounts for the one day. Level, owned, wishes and stage are
// readings taken after the day's play.
struct DayRecord {
    std::int64_t coins_earned = 0;
    std::int64_t gems_earned = 0;
    std::int64_t level = 1;
    std::int64_t owned = 0;
    std::int64_t affordable_wishes = 0;  // unowned shop items within reach of the level
    std::int64_t opened = 0;             // shop items within reach for the first time today
    std::int64_t starter_stage = 0;
};

// stage_names and stage_days run in parallel by stage index. A complete_day of 0 means the
// collection was not completed within the run.
struct SeedReport {
    std::uint64_t seed = 0;
    int complete_day = 0;
    std::vector<DayRecord> days;
    std::vector<std::string> stuck;
    std::vector<std::string> bought;
    std::int64_t pulls = 0;
    std::int64_t unlocks = 0;
    std::vector<std::string> stage_names;  // the starter's, in order
    std::vector<int> stage_days;           // the day the starter reached each stage, 0 if never
};

// One simulated player with its own devices, clock and game services. play() runs the days,
// restart() stands for closing and reopening the game, and live() is the way time passes within a
// session. What has to outlast a restart, such as the purchases and the items already seen in
// reach, is kept here and not in the services.
class Player {
public:
    // The game draws from random_ and the player's decisions from choices_, so an extra draw on
    // one side does not shift the other. Seed 1 gives choices_ the seed 1 * 7919 + 17 = 7936.
    Player(std::uint64_t seed, const std::filesystem::path& resources, const std::filesystem::path& user_dir)
        : random_(seed),
          choices_(seed * 7919 + 17),
          platform_{clock_, random_, log_, audio_, haptics_, deferred_, AppPaths{resources, user_dir}, {}} {
        clock_.now = Clock::date_noon_to_unix(2027, 1, 4) - 3.0 * 3600.0;  // a Monday, 9 in the morning
        restart();
    }

    // Chooses a starter, then for each day reopens the game, plays it and turns the state of the
    // save into a DayRecord. An empty catalog or a refused starter ends the run early with one
    // stuck entry and no days.
    SeedReport play(int days) {
        SeedReport report;
        const std::vector<std::string> starters = services_->creatures.ids();
        if (starters.empty()) {
            report.stuck.push_back("day 1: the creature catalog is empty");
            return report;
        }
        const std::string starter = starters[static_cast<std::size_t>(choices_.randi_mod(3))];
        if (!services_->game.choose_starter(starter).ok) {
            report.stuck.push_back("day 1: the starter choice was refused");
            return report;
        }
        // The save's stats are running totals, so each day's earnings are the difference from the
        // total before. With totals of 500 after day 1 and 820 after day 2, day 2 records 320 and
        // the next day subtracts 820.
        std::int64_t coins_before = 0;
        std::int64_t gems_before = 0;
        report.stage_names = services_->creatures.stage_names(services_->creatures.get_def(starter));
        report.stage_days.assign(report.stage_names.size(), 0);
        report.stage_days[0] = 1;
        int last_growth_day = 1;
        std::int64_t last_owned = 1;
        for (int day = 1; day <= days; ++day) {
            // A session with both crawls lasts 360 + 135 + 80 + 60 = 635 seconds, so the clock
            // jumps 86400 - 635 = 85765 and each day begins at 9 again. The jump needs the old
            // session_seconds_, so it has to come before the reset to zero below.
            if (day > 1) {
                // Closed overnight: the next session starts a day after this one began.
                clock_.now += 24.0 * 3600.0 - session_seconds_;
                restart();
            }
            session_seconds_ = 0.0;
            play_one_day(day, report);
            const Json& doc = services_->save.data();
            DayRecord record;
            record.coins_earned = get_int(field(doc, "stats"), "coins_earned") - coins_before;
            record.gems_earned = get_int(field(doc, "stats"), "gems_earned") - gems_before;
            coins_before += record.coins_earned;
            gems_before += record.gems_earned;
            record.level = services_->game.player_level();
            record.owned = services_->creatures.collection_count();
            record.affordable_wishes = wishes_within_level();
            record.opened = opened_today_;
            if (const Json* instance = services_->creatures.get_instance(starter)) {
                record.starter_stage = get_int(*instance, "stage");
                // Fills in each stage up to the current one that has no day yet. A starter that
                // goes from stage 1 to stage 3 within day 9 gets day 9 for both 2 and 3, and
                // stages dated earlier keep their day.
                for (std::int64_t stage = 1;
                     stage <= record.starter_stage && stage < static_cast<std::int64_t>(report.stage_days.size());
                     ++stage) {
                    if (report.stage_days[static_cast<std::size_t>(stage)] == 0) {
                        report.stage_days[static_cast<std::size_t>(stage)] = day;
                    }
                }
            }
            report.days.push_back(record);
            // Growth is noted before the drought test, so a creature gained today restarts the
            // count of days.
            if (record.owned > last_owned) {
                last_owned = record.owned;
                last_growth_day = day;
            }
            if (report.complete_day == 0 && record.owned == static_cast<std::int64_t>(starters.size())) {
                report.complete_day = day;
            }
            // Testing for exactly 20 reports a drought once. With the last new creature on day 12,
            // day 32 adds the entry and day 33 does not. A complete collection is no drought.
            if (report.complete_day == 0 && day - last_growth_day == 20) {
                report.stuck.push_back("day " + std::to_string(day) + ": no new creature for 20 days");
            }
        }
        report.pulls = get_int(field(services_->save.data(), "stats"), "pulls");
        report.unlocks = unlocks_;
        report.bought = bought_;
        // The care problems follow the droughts, so the stuck list as a whole is not in day order.
        for (const auto& problem : problems_) {
            report.stuck.push_back(problem);
        }
        return report;
    }

private:
    // The old services are destroyed before the new ones are built, so two sets never work on the
    // same user directory at once. References taken from services_ before this call are invalid
    // after it. Calls deferred during construction run before play goes on.
    void restart() {
        services_.reset();
        services_ = std::make_unique<Services>(platform_);
        deferred_.run();
    }

    // Live time passing while the player is in the game.
    void live(double seconds) {
        // Time passes in steps of one second, with the clock moved before the frame so both agree
        // on the time. Pass whole seconds: a fraction would add a full step to the clock but only
        // the fraction to session_seconds_, and the daily start would drift.
        for (double t = 0.0; t < seconds; t += 1.0) {
            clock_.now += 1.0;
            services_->process_frame(1.0);
            deferred_.run();
        }
        session_seconds_ += seconds;
    }

    void note_problem(int day, const std::string& what) {
        // Keeps the first 12 problems of a run, so a shortage repeated at each care round cannot
        // flood the report.
        if (problems_.size() < 12) {
            problems_.push_back("day " + std::to_string(day) + ": " + what);
        }
    }

    // Tends the active creature in a fixed order: wake, cure, feed, pet, play, wash, and back to
    // sleep if tired. Waking comes first so the rest is done with an awake creature. A nap begun
    // at the end lasts until the next call, through the live time or the night between.
    void care(int day) {
        CreatureManager& creatures = services_->creatures;
        EconomyManager& economy = services_->economy;
        Json* active = creatures.active_instance();
        if (active == nullptr) {
            note_problem(day, "no active creature");
            return;
        }
        if (get_bool(*active, "sleeping")) {
            creatures.toggle_sleep();
        }
        if (get_bool(*active, "sick")) {
            // The purchase is tried only when no medicine is in stock, because && stops at the
            // first false operand.
            if (!economy.has_item("medicine") && !economy.buy("medicine").ok) {
                note_problem(day, "sick with no medicine and no coins for it");
            }
            creatures.give_medicine();
        }
        std::string food;
        // The first food in this order that is in stock is used, so berries are touched only when
        // the kibble is gone.
        for (const char* id : {"kibble", "berry", "soda", "golden_chip"}) {
            if (economy.count_item(id) > 0) {
                food = id;
                break;
            }
        }
        if (food.empty()) {
            if (economy.buy("kibble", 3).ok) {
                food = "kibble";
            } else {
                note_problem(day, "hungry, no snacks and no coins for kibble");
            }
        }
        // Hunger counts downwards: 100 is full, and feeding starts below 80. A missing value reads
        // as 100 and so leads to no meal.
        if (!food.empty() && get_num(*active, "hunger", 100.0) < 80.0) {
            creatures.feed(food);
        }
        creatures.pet();
        std::string toy;
        // The first owned toy in this order is used. With none owned the name stays empty and
        // play_with is still called.
        for (const char* id : {"puzzle", "marble", "clicker"}) {
            if (economy.owns_permanent("toy", id)) {
                toy = id;
                break;
            }
        }
        creatures.play_with(toy);
        // Two limits apply: below 85 the creature is washed, and below 70 soap is used as well if
        // there is some. At 75 it is washed without soap. The choice is made before the bath, from
        // the cleanliness at that moment.
        const bool soap = economy.has_item("soap") && get_num(*active, "cleanliness", 100.0) < 70.0;
        if (get_num(*active, "cleanliness", 100.0) < 85.0) {
            creatures.bathe(soap);
        }
        if (get_num(*active, "energy", 100.0) < 25.0) {
            creatures.toggle_sleep();
        }
    }

    // Plays one crawl as up to three different events with a random choice at each, and adds up
    // what the choices give. The result has each key even when its sum is zero.
    Json crawl_loot() {
        const Json& events = services_->game.exploration_events();
        std::vector<std::size_t> order(events.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        // Shuffling the indices and taking the first ones keeps an event from occurring twice in a
        // crawl. With two events in the catalog there are two stops.
        choices_.shuffle(order);
        Json loot{{"coins", 0}, {"gems", 0}, {"dust", 0}, {"tokens", 0}, {"happiness", 0}, {"items", Json::object()}};
        for (std::size_t stop = 0; stop < std::min<std::size_t>(3, order.size()); ++stop) {
            const Json& choices = field(events[order[stop]], "choices");
            // An event without choices still uses up its stop, so such a crawl brings less loot.
            if (!choices.is_array() || choices.empty()) {
                continue;
            }
            const Json& choice =
                choices[static_cast<std::size_t>(choices_.randi_mod(static_cast<std::int64_t>(choices.size())))];
            for (const char* key : {"coins", "gems", "dust", "tokens", "happiness"}) {
                loot[key] = get_int(loot, key) + get_int(choice, key);
            }
            // On a const Json, operator[] needs the key to exist, and this test makes sure of
            // that.
            if (field(choice, "items").is_object()) {
                for (const auto& [item, count] : choice["items"].items()) {
                    // Counts of the same item add up across stops: 1 berry and then 2 berries make
                    // 3.
                    loot["items"][item] = get_int(loot["items"], item) + trunc_int(count);
                }
            }
        }
        return loot;
    }

    // First counts what has come within reach, then buys at most one lasting item and tops up the
    // kibble. Both scans use the coins and level read at the start, so the count must come before
    // the purchase for owned items to be told apart correctly.
    void shop(int day) {
        EconomyManager& economy = services_->economy;
        const std::int64_t coins = get_int(services_->save.data(), "coins");
        const std::int64_t level = services_->game.player_level();
        // What comes within reach (its level open, its price in the purse) for the first time.
        opened_today_ = 0;
        for (const char* kind : {"toy", "decor", "theme", "accessory", "food"}) {
            for (const Json& entry : economy.entries(kind)) {
                const std::string id = get_text(entry, "id");
                const std::int64_t cost = get_int(entry, "cost");
                // The insert stands last because it changes the set: an item is remembered only
                // once its price, level and ownership have all passed. An item of 200 coins at
                // level 3 counts on the first visit with both, and not again after the purse has
                // dropped and refilled.
                if (cost > 0 && cost <= coins && get_int(entry, "level", 1) <= level &&
                    !economy.owns_permanent(kind, id) && ever_in_reach_.insert(id).second) {
                    ++opened_today_;
                }
            }
        }
        // Keep enough for snacks; then buy the cheapest thing not yet owned.
        std::string best;
        std::int64_t best_cost = 0;
        for (const char* kind : {"toy", "decor", "theme", "accessory"}) {
            for (const Json& entry : economy.entries(kind)) {
                const std::string id = get_text(entry, "id");
                const std::int64_t cost = get_int(entry, "cost");
                // With 200 coins a price of 140 still passes, as 140 + 60 = 200, while 141 is
                // skipped.
                if (economy.owns_permanent(kind, id) || get_int(entry, "level", 1) > level || cost + 60 > coins) {
                    continue;
                }
                // The strict comparison keeps the earlier item when two cost the same, so ties
                // follow the order of the kinds and then of the entries.
                if (best.empty() || cost < best_cost) {
                    best = id;
                    best_cost = cost;
                }
            }
        }
        if (!best.empty() && economy.buy(best).ok) {
            bought_.push_back("d" + std::to_string(day) + " " + best);
        }
        // With 2 left, three more are bought; with 3, none.
        if (economy.count_item("kibble") < 3) {
            economy.buy("kibble", 3);
        }
    }

    // Price plays no part here, only level and ownership, so this can be high on a day when
    // nothing new is in reach. It is called after the day's play and leaves out what was bought
    // that day.
    std::int64_t wishes_within_level() {
        EconomyManager& economy = services_->economy;
        const std::int64_t level = services_->game.player_level();
        std::int64_t wishes = 0;
        for (const char* kind : {"toy", "decor", "theme", "accessory"}) {
            for (const Json& entry : economy.entries(kind)) {
                if (!economy.owns_permanent(kind, get_text(entry, "id")) && get_int(entry, "level", 1) <= level) {
                    ++wishes;
                }
            }
        }
        return wishes;
    }

    // Earning comes first and spending last: the daily claim, care, mini-games, crawls and
    // challenge, then pulls, token unlocks and the shop. Care between stretches of live time lets
    // the creature's needs change in between. The final minute counts towards the session too.
    void play_one_day(int day, SeedReport&) {
        GameManager& game = services_->game;
        game.claim_daily();
        for (int round = 0; round < 3; ++round) {
            care(day);
            live(120.0);
        }
        // Three mini-games at ordinary scores.
        for (int play = 0; play < 3; ++play) {
            // The plays go rush, sort, rush. Scores fall between 35 and 65 percent of the maximum:
            // 14 to 26 of 40 for rush, and 4 to 8 of 12 for sort after rounding.
            const bool rush = play % 2 == 0;
            const std::int64_t max_score = rush ? 40 : 12;
            const auto score = static_cast<std::int64_t>(
                std::lround(static_cast<double>(max_score) * choices_.randf_range(0.35, 0.65)));
            game.register_minigame(rush ? "rush" : "sort", score, max_score);
            live(45.0);
        }
        for (int crawl = 0; crawl < 2 && game.explores_left() > 0; ++crawl) {
            game.finish_explore(crawl_loot());
            live(40.0);
        }
        game.claim_challenge();
        GachaManager& gacha = services_->gacha;
        // Multi-pulls go first, and single pulls then use what is left, until fewer gems remain
        // than one pull costs. The gems are read from the save again before each pull, so the
        // loops depend on a pull lowering that number.
        while (get_int(services_->save.data(), "gems") >= Balance::GACHA_MULTI_COST) {
            gacha.try_pulls(Balance::GACHA_MULTI_COUNT);
        }
        while (get_int(services_->save.data(), "gems") >= Balance::GACHA_COST) {
            gacha.try_pulls(1);
        }
        CreatureManager& creatures = services_->creatures;
        for (const std::string& id : creatures.locked_ids()) {
            // The cost depends on rarity, and the unlock is attempted only when the tokens cover
            // it. It counts only if the game accepts it.
            if (services_->economy.token_count(id) >= Balance::token_cost(creatures.rarity_of(id)) &&
                creatures.unlock_with_tokens(id).ok) {
                ++unlocks_;
            }
        }
        shop(day);
        care(day);
        live(60.0);
    }

    // The order of these members matters. C++ builds them from top to bottom and destroys them in
    // reverse, so the devices exist before platform_ is made from them, and services_ goes before
    // the things it runs on.
    SimClock clock_;
    SeededRandom random_;
    SeededRandom choices_;
    CountingLog log_;
    SilentAudioDevice audio_;
    NoHaptics haptics_;
    DeferredCalls deferred_;
    PlatformContext platform_;
    std::unique_ptr<Services> services_;
    double session_seconds_ = 0.0;
    std::vector<std::string> problems_;
    std::vector<std::string> bought_;
    std::int64_t unlocks_ = 0;
    // Covers the whole run, while opened_today_ is cleared at each visit to the shop.
    std::set<std::string> ever_in_reach_;
    std::int64_t opened_today_ = 0;
};

// Averages a member over zero-based days from `from` up to but not including `to`. Days 8 to 30
// are therefore 7 and 30, which is 23 days. In a run of 10 days that range shrinks to three days,
// and a range starting at 30 gives 0.
double average(const std::vector<DayRecord>& days, std::size_t from, std::size_t to, std::int64_t DayRecord::*member) {
    to = std::min(to, days.size());
    if (from >= to) {
        return 0.0;
    }
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        sum += static_cast<double>(days[i].*member);
    }
    return sum / static_cast<double>(to - from);
}

// Days count from 1 here, and 0 means the run was too short to reach that day.
std::int64_t level_on(const std::vector<DayRecord>& days, std::size_t day) {
    return day <= days.size() ? days[day - 1].level : 0;
}

}  // namespace

int main(int argc, char** argv) {
    int days = 90;
    std::vector<std::uint64_t> seeds = {1, 2, 3, 4, 5};
    std::filesystem::path resources = VELLORAN_SOURCE_DIR;
    // Options are read in pairs of name and value. A last argument without a partner is ignored,
    // and so is a pair with an unknown name.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--days") {
            // Text that is not a number becomes 0 in atoi and then 1 here, so at least one day is
            // played.
            days = std::max(1, std::atoi(argv[i + 1]));
        } else if (arg == "--data") {
            resources = argv[i + 1];
        } else if (arg == "--seeds") {
            seeds.clear();
            std::stringstream list(argv[i + 1]);
            for (std::string item; std::getline(list, item, ',');) {
                seeds.push_back(std::strtoull(item.c_str(), nullptr, 10));
            }
        }
    }

    int worst = 0;
    int best = 0;
    int never = 0;
    int with_unlock = 0;
    int quiet_shop_days = 0;
    for (const std::uint64_t seed : seeds) {
        const auto user_dir = std::filesystem::temp_directory_path() / ("velloran-playtest-" + std::to_string(seed));
        // Clears what an interrupted run may have left, since an old save would give this seed a
        // different start.
        std::filesystem::remove_all(user_dir);
        std::filesystem::create_directories(user_dir);
        Player player(seed, resources, user_dir);
        const SeedReport report = player.play(days);
        std::filesystem::remove_all(user_dir);

        std::printf("seed %llu: collection complete on day %s (%lld pulls, %lld token unlocks)\n",
                    static_cast<unsigned long long>(seed),
                    report.complete_day ? std::to_string(report.complete_day).c_str() : "never",
                    static_cast<long long>(report.pulls), static_cast<long long>(report.unlocks));
        std::printf(
            "  coins/day: %.0f (days 1-7), %.0f (8-30), %.0f (31-%d); gems/day: %.0f, %.0f, %.0f\n",
            average(report.days, 0, 7, &DayRecord::coins_earned), average(report.days, 7, 30, &DayRecord::coins_earned),
            average(report.days, 30, report.days.size(), &DayRecord::coins_earned), days,
            average(report.days, 0, 7, &DayRecord::gems_earned), average(report.days, 7, 30, &DayRecord::gems_earned),
            average(report.days, 30, report.days.size(), &DayRecord::gems_earned));
        std::printf("  level on day 7: %lld, day 30: %lld, day 60: %lld\n",
                    static_cast<long long>(level_on(report.days, 7)), static_cast<long long>(level_on(report.days, 30)),
                    static_cast<long long>(level_on(report.days, 60)));
        std::string owned;
        // Indices 0, 5, 10 and so on are days 1, 6 and 11, up to day 56.
        for (std::size_t d = 0; d < report.days.size() && d < 60; d += 5) {
            owned += std::to_string(report.days[d].owned) + " ";
        }
        std::printf("  owned every 5 days: %s\n", owned.c_str());
        std::string wishes;
        for (std::size_t d = 0; d < report.days.size() && d < 14; ++d) {
            wishes += std::to_string(report.days[d].affordable_wishes) + " ";
        }
        std::printf("  shop items open and not owned, days 1-14: %s\n", wishes.c_str());
        std::string opened;
        for (std::size_t d = 0; d < report.days.size() && d < 14; ++d) {
            opened += std::to_string(report.days[d].opened) + " ";
            // Adds up over all seeds: with five seeds and runs of at least 14 days it can reach
            // 70.
            quiet_shop_days += report.days[d].opened == 0 ? 1 : 0;
        }
        std::printf("  shop items newly in reach, days 1-14: %s\n", opened.c_str());
        std::string levels;
        for (std::size_t d = 0; d < report.days.size() && d < 14; ++d) {
            levels += std::to_string(report.days[d].level) + " ";
        }
        std::printf("  level, days 1-14: %s\n", levels.c_str());
        std::string stages;
        for (std::size_t stage = 0; stage < report.stage_names.size(); ++stage) {
            stages += report.stage_names[stage] + " " +
                      (report.stage_days[stage] ? "day " + std::to_string(report.stage_days[stage])
                                                : std::string("never")) +
                      (stage + 1 < report.stage_names.size() ? ", " : "");
        }
        std::printf("  starter growth: %s\n", stages.c_str());
        std::printf("  table: %llu | %s | %lld | %s\n", static_cast<unsigned long long>(seed),
                    report.complete_day ? std::to_string(report.complete_day).c_str() : "never",
                    static_cast<long long>(report.unlocks), stages.c_str());
        std::string bought;
        for (std::size_t b = 0; b < report.bought.size() && b < 12; ++b) {
            bought += report.bought[b] + ", ";
        }
        std::printf("  first purchases: %s\n", bought.c_str());
        std::printf("  stuck: %s\n", report.stuck.empty() ? "never" : "");
        for (const auto& problem : report.stuck) {
            std::printf("    %s\n", problem.c_str());
        }
        // Only seeds that completed enter the range. best uses 0 for "none yet", so the first
        // completed seed sets it directly. If no seed completes, both ends print as 0.
        if (report.complete_day != 0) {
            worst = std::max(worst, report.complete_day);
            best = best == 0 ? report.complete_day : std::min(best, report.complete_day);
        } else {
            ++never;
        }
        with_unlock += report.unlocks > 0 ? 1 : 0;
    }
    std::printf(
        "all seeds: complete between day %d and day %d, %d never; a token unlock in %d of %zu; "
        "%d of the first 14 days opened nothing in the shop\n",
        best, worst, never, with_unlock, seeds.size(), quiet_shop_days);
    return 0;
}
