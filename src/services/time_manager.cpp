/*
 * Turns elapsed time into changes of the creatures' needs in the save document. While the game
 * runs, frame time gathers in an accumulator and is spent in one-second steps; after an absence,
 * apply_offline or catch_up passes the missed seconds to _settle_away, which spends them in steps
 * of up to a minute. Either way the rates are resolved first and _step_all then pairs creature and
 * rate by position. Nothing is simulated before the save is marked as onboarded.
 */
#include "services/time_manager.h"

#include <algorithm>
#include <cmath>

#include "services/save_keys.h"
#include "services/services.h"
#include "utilities/balance.h"

namespace velloran {

namespace {

// Below this the clock is taken to have been set back on purpose, not merely drifted.
constexpr double kClockBackTolerance = -120.0;
// Shorter absences are not worth a catch-up (or a welcome-back note).
constexpr double kMinAwaySeconds = 45.0;
// An absence of at least this many seconds, one hour, adds kReturnHappiness to every creature's
// happiness on return.
constexpr double kLongAbsence = 3600.0;
constexpr double kReturnHappiness = 8.0;
// The live tick reads the wall clock once a second; less than this back is jitter.
constexpr double kWallClockSlack = 1.0;

}  // namespace

TimeManager::TimeManager(Services& services, PlatformContext& platform) : services_(services), platform_(platform) {}

void TimeManager::process(double frame_seconds) {
    if (!services_.game.is_sim_enabled()) {
        return;
    }
    if (!get_bool(services_.save.data(), keys::onboarded)) {
        return;
    }
    accumulator_ += frame_seconds;
    // The negated test also returns on NaN, which must not reach the cast to int below.
    if (!(accumulator_ >= 1.0)) {
        return;
    }
    // Caps the work of one frame; what is left stays gathered for the next ones. With 5.4 seconds
    // gathered, three steps run and 2.4 remain.
    const int steps = static_cast<int>(std::min(std::floor(accumulator_), static_cast<double>(kMaxStepsPerFrame)));
    accumulator_ -= steps;
    _watch_wall_clock();
    if (!field(services_.save.data(), keys::creatures).is_object()) {
        return;
    }
    _resolve_rates();
    for (int i = 0; i < steps; ++i) {
        _step_all(1.0, false);
    }
    services_.save.mark_dirty(false);
}

void TimeManager::_watch_wall_clock() {
    const double now = platform_.clock.unix_time();
    // The initial -infinity keeps the first reading from counting as a step back. After a reading
    // of 1000.0, 999.5 passes as jitter, while 998.0 clamps the cooldowns.
    if (now < last_wall_time_ - kWallClockSlack) {
        services_.creatures.clamp_cooldowns();
    }
    last_wall_time_ = now;
}

void TimeManager::_resolve_rates() {
    rates_.clear();
    const Json& creatures = field(services_.save.data(), keys::creatures);
    if (!creatures.is_object()) {
        return;
    }
    for (const auto& [id, instance] : creatures.items()) {
        // Adds an entry even for a damaged record that _step_all will skip, so that positions in
        // rates_ and in the record stay aligned.
        rates_.push_back(services_.creatures.need_rates(instance));
    }
}

void TimeManager::_step_all(double seconds, bool offline) {
    // By position, looked up afresh each time: a step may note events whose effects touch
    // the document, and nothing here may hold on to a moved record.
    for (std::size_t i = 0;; ++i) {
        Json& doc = services_.save.data();
        const auto creatures = doc.is_object() ? doc.find(keys::creatures) : doc.end();
        if (creatures == doc.end() || !creatures->is_object()) {
            return;
        }
        auto& records = creatures->get_ref<Json::object_t&>();
        if (i >= records.size()) {
            return;
        }
        // A step may have added or removed a creature; refreshing on a changed count keeps
        // rates_[i] within range.
        if (records.size() != rates_.size()) {
            _resolve_rates();
        }
        Json& instance = (records.begin() + static_cast<std::ptrdiff_t>(i))->second;
        if (instance.is_object()) {
            services_.creatures.apply_elapsed(instance, seconds, offline, rates_[i]);
        }
    }
}

void TimeManager::apply_offline() {
    Json& doc = services_.save.data();
    if (!get_bool(doc, keys::onboarded)) {
        return;
    }
    const double now = platform_.clock.unix_time();
    // A missing timestamp reads as now, which gives a delta of zero and no catch-up.
    const double last = get_num(doc, keys::last_timestamp, now);
    const double delta = now - last;
    // A delta of -300 lands here, while -60 counts as drift and ends at the next check. Storing
    // the present time replaces the stamp that lies in the future, so later absences are measured
    // from the corrected clock.
    if (delta < kClockBackTolerance) {
        doc[keys::clock_warning] = true;
        doc[keys::last_timestamp] = now;
        services_.creatures.clamp_cooldowns();
        services_.save.mark_dirty(false);
        return;
    }
    if (!(delta >= kMinAwaySeconds)) {
        return;
    }
    _settle_away(delta, now);
}

// Unlike apply_offline, this takes the duration from the caller, does not look at the stored
// timestamp, and also requires the simulation to be enabled.
void TimeManager::catch_up(double away_seconds) {
    if (!services_.game.is_sim_enabled() || !get_bool(services_.save.data(), keys::onboarded)) {
        return;
    }
    if (!(away_seconds >= kMinAwaySeconds)) {
        return;
    }
    _settle_away(away_seconds, platform_.clock.unix_time());
}

void TimeManager::_settle_away(double delta, double now) {
    Json& doc = services_.save.data();
    const double simulated = std::min(delta, Balance::OFFLINE_CAP_SECONDS);
    applying_offline_ = true;
    if (field(doc, keys::creatures).is_object()) {
        _resolve_rates();
        // The last step takes the remainder: 150 seconds run as 60, 60 and 30.
        for (double left = simulated; left > 0.0;) {
            const double step = std::min(kOfflineStepSeconds, left);
            _step_all(step, true);
            left -= step;
        }
    }
    Json& after = services_.save.data();
    // Tests the real absence, not the capped one. The bonus comes after the simulation and stops
    // at 100, so 97 becomes 100.
    if (delta >= kLongAbsence && field(after, keys::creatures).is_object()) {
        for (auto& [id, instance] : after[keys::creatures].items()) {
            if (instance.is_object()) {
                instance[keys::happiness] = std::clamp(get_num(instance, keys::happiness) + kReturnHappiness, 0.0,
                                                       100.0);
            }
        }
    }
    applying_offline_ = false;
    // The report keeps the full absence beside the simulated part; up to one second over the cap
    // is not reported as capped.
    after[keys::offline_report] = Json{{keys::away_seconds, delta},
                                       {keys::simulated_seconds, simulated},
                                       {keys::capped, delta > Balance::OFFLINE_CAP_SECONDS + 1.0}};
    // Moves the stamp forward so that the next start does not settle the same absence again.
    after[keys::last_timestamp] = now;
    services_.save.mark_dirty(false);
}

}  // namespace velloran
