// Placeholder bodies: the item, currency and purchase rules replace these.
#include "services/economy_manager.h"

#include "services/services.h"

namespace velloran {

EconomyManager::EconomyManager(Services& services, PlatformContext& platform)
    : services_(services), platform_(platform) {}

const Json& EconomyManager::get_entry(const std::string&) const {
    static const Json empty = Json::object();
    return empty;
}
Json EconomyManager::entries(const std::string&) const { return Json::array(); }
std::int64_t EconomyManager::count_item(const std::string&) const { return 0; }
bool EconomyManager::has_item(const std::string&, std::int64_t) const { return false; }
void EconomyManager::add_item(const std::string&, std::int64_t) {}
bool EconomyManager::consume(const std::string&, std::int64_t) { return false; }
void EconomyManager::add_coins(std::int64_t) {}
void EconomyManager::add_gems(std::int64_t) {}
bool EconomyManager::spend_coins(std::int64_t) { return false; }
bool EconomyManager::spend_gems(std::int64_t) { return false; }
void EconomyManager::add_dust(std::int64_t) {}
std::int64_t EconomyManager::dust() const { return 0; }
bool EconomyManager::owns_permanent(const std::string&, const std::string&) const { return false; }
ActionResult EconomyManager::buy(const std::string&, std::int64_t) { return {}; }
void EconomyManager::grant_tokens(const std::string&, std::int64_t) {}
std::int64_t EconomyManager::token_count(const std::string&) const { return 0; }
bool EconomyManager::spend_tokens(const std::string&, std::int64_t) { return false; }

}  // namespace velloran
