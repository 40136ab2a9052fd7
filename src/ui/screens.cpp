/*
 * Holds the table of screens and answers questions about it by name: which entry to show, whether
 * it is immersive, where back leads, and how to build it. Lookups go through find_screen, and each
 * caller decides what an unknown name means; for showing and building, that is the home screen.
 */
#include "ui/screens.h"

#include <array>
#include <string>

#include "services/services.h"
#include "ui/activities_screen.h"
#include "ui/button_rush_screen.h"
#include "ui/collection_screen.h"
#include "ui/desk_crawl_screen.h"
#include "ui/gacha_screen.h"
#include "ui/home_screen.h"
#include "ui/onboarding_screen.h"
#include "ui/profile_screen.h"
#include "ui/shop_screen.h"
#include "ui/snack_match_screen.h"
#include "ui/ui_kit.h"

namespace velloran::ui {

namespace {

// Gives each screen type a plain function with the same signature, so the constexpr table can
// store its address.
template <class T>
std::unique_ptr<Screen> make(Services& services) {
    return std::make_unique<T>(services);
}

// Stands in for a screen that is not built yet: its title and a note.
class PlaceholderScreen final : public Screen {
public:
    // Used by build_screen for an entry whose factory is null. Its texts are fixed, so it follows
    // no state.
    PlaceholderScreen(Services& services, const ScreenEntry& entry)
        : Screen(services, {Follows::nothing, RefusalSound::none}) {
        auto& column = add_child(UIKit::vbox(12.0));
        UIKit::fill(column);
        column.add_child(UIKit::label(std::string(entry.title), 28.0, UIKit::GOLD));
        column.add_child(UIKit::label("This room is still being built.", 20.0, UIKit::MUTED));
    }
    std::string_view kind() const override { return "PlaceholderScreen"; }
};

// name, title, immersive, navigation caption, gift mark, back target, factory
constexpr std::array<ScreenEntry, 10> kScreens = {{
    {"onboard", "Welcome", true, "", false, "", &make<OnboardingScreen>},
    {"home", "Home", false, "Home", false, "", &make<HomeScreen>},
    {"collection", "Collection", false, "Collect", false, "home", &make<CollectionScreen>},
    {"gacha", "Gacha", false, "Gacha", false, "home", &make<GachaScreen>},
    {"shop", "Shop", false, "Shop", false, "home", &make<ShopScreen>},
    {"activities", "Activities", false, "Play", true, "home", &make<ActivitiesScreen>},
    {"profile", "Profile", false, "You", false, "home", &make<ProfileScreen>},
    {"tap", "Button Rush", true, "", false, "activities", &make<ButtonRushScreen>},
    {"sort", "Snack Match", true, "", false, "activities", &make<SnackMatchScreen>},
    {"explore", "Night Desk Crawl", true, "", false, "activities", &make<DeskCrawlScreen>},
}};

// Position of "home" in kScreens; it must change if rows are moved or inserted above that one.
constexpr std::size_t kFallback = 1;

}  // namespace

std::span<const ScreenEntry> screen_table() { return kScreens; }

// Returns null for an unknown name. The pointer leads into the static table, so it stays valid for
// the whole run.
const ScreenEntry* find_screen(std::string_view name) {
    for (const auto& entry : kScreens) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

const ScreenEntry& fallback_screen() { return kScreens[kFallback]; }

const ScreenEntry& shown_screen(std::string_view name) {
    const ScreenEntry* entry = find_screen(name);
    return entry != nullptr ? *entry : fallback_screen();
}

// An unknown name counts as not immersive, which agrees with the home entry shown in its place.
bool is_immersive(std::string_view screen_name) {
    const ScreenEntry* entry = find_screen(screen_name);
    return entry != nullptr && entry->immersive;
}

bool is_known_screen(std::string_view screen_name) { return find_screen(screen_name) != nullptr; }

// "tap" gives "activities" and an unknown name gives "home", while "onboard" and "home" give an
// empty string: they have no back target.
std::string_view back_target(std::string_view screen_name) {
    const ScreenEntry* entry = find_screen(screen_name);
    return entry != nullptr ? entry->back_target : fallback_screen().name;
}

std::unique_ptr<Screen> build_screen(std::string_view screen_name, Services& services) {
    const ScreenEntry& entry = shown_screen(screen_name);
    std::unique_ptr<Screen> screen = entry.factory != nullptr ? entry.factory(services)
                                                              : std::make_unique<PlaceholderScreen>(services, entry);
    // Uses the entry's name, not the one asked for: an unknown name yields a widget called
    // "screen:home".
    screen->set_screen_name(entry.name);
    // Must follow construction, since refresh() is virtual and works on widgets the derived
    // constructor creates. A new screen starts out stale, so this fills it in before it is handed
    // over.
    screen->refresh_if_stale();
    return screen;
}

}  // namespace velloran::ui
