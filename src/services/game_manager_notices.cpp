// The notices the home screen shows once: evolutions and the welcome back after time away.
#include "services/game_manager.h"
#include "services/save_keys.h"
#include "services/services.h"

namespace velloran {

// Copies the pending list out before clearing it, so each notice is handed over once and a second
// call gets an empty list. A stored value that is not a list is cleared too, but returned as
// empty.
Json GameManager::consume_evolutions() {
    Json& doc = services_.save.data();
    Json taken = field(doc, keys::pending_evolutions);
    doc[keys::pending_evolutions] = Json::array();
    if (!taken.is_array() || taken.empty()) {
        return Json::array();
    }
    services_.save.mark_dirty(false);
    return taken;
}

std::vector<EvolutionNotice> GameManager::take_evolutions() {
    std::vector<EvolutionNotice> notices;
    for (const Json& notice : consume_evolutions()) {
        if (!notice.is_object()) {
            continue;
        }
        // The last value tells a null variant from one stored as empty text, which look alike once
        // read as text.
        notices.push_back({get_text(notice, keys::id), get_text(notice, keys::stage), get_text(notice, keys::variant),
                           !field(notice, keys::variant).is_null()});
    }
    return notices;
}

OfflineReport GameManager::take_offline_report() {
    const Json report = consume_offline_report();
    return {get_num(report, keys::away_seconds, 0.0), get_bool(report, keys::capped, false),
            get_bool(report, keys::clock_warning, false)};
}

// Only looks, so the report stays for consume_offline_report(). A clock warning alone does not
// count here.
bool GameManager::has_offline_report() const {
    return get_num(field(services_.save.data(), keys::offline_report), keys::away_seconds, 0.0) > 0.0;
}

Json GameManager::consume_offline_report() {
    Json& doc = services_.save.data();
    Json report = field(doc, keys::offline_report);
    // The warning is stored beside the report, not in it. It is read before both are cleared, then
    // added to the returned copy.
    const bool clock_warning = get_bool(doc, keys::clock_warning, false);
    doc[keys::offline_report] = Json::object();
    doc[keys::clock_warning] = false;
    if (!report.is_object()) {
        report = Json::object();
    }
    report[keys::clock_warning] = clock_warning;
    if (get_num(report, keys::away_seconds, 0.0) > 0.0 || clock_warning) {
        services_.save.mark_dirty(false);
    }
    return report;
}

}  // namespace velloran
