#include "ui/screens.h"

#include <array>

#include "services/services.h"
#include "ui/activities_screen.h"
#include "ui/home_screen.h"
#include "ui/onboarding_screen.h"
#include "ui/profile_screen.h"
#include "ui/shop_screen.h"
#include "ui/ui_kit.h"

namespace velloran::ui {

namespace {

struct ScreenEntry {
    std::string_view name;
    std::string_view title;
    bool immersive;
};

constexpr std::array<ScreenEntry, 10> kScreens = {{
    {"onboard", "Welcome", true},
    {"home", "Home", false},
    {"collection", "Collection", false},
    {"gacha", "Gacha", false},
    {"shop", "Shop", false},
    {"activities", "Activities", false},
    {"profile", "Profile", false},
    {"tap", "Button Rush", true},
    {"sort", "Snack Match", true},
    {"explore", "Night Desk Crawl", true},
}};

const ScreenEntry* find_screen(std::string_view name) {
    for (const auto& entry : kScreens) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// Stands in for a screen that is not built yet: its title and its name.
std::unique_ptr<tk::Widget> placeholder_screen(const ScreenEntry& entry) {
    auto screen = UIKit::vbox(12.0);
    screen->set_name("screen:" + std::string(entry.name));
    screen->add_child(UIKit::label(std::string(entry.title), 28.0, UIKit::GOLD));
    screen->add_child(UIKit::label("This room is still being built.", 20.0, UIKit::MUTED));
    return screen;
}

}  // namespace

bool is_immersive(std::string_view screen_name) {
    const ScreenEntry* entry = find_screen(screen_name);
    return entry != nullptr && entry->immersive;
}

bool is_known_screen(std::string_view screen_name) { return find_screen(screen_name) != nullptr; }

std::unique_ptr<tk::Widget> build_screen(std::string_view screen_name, Services& services) {
    const ScreenEntry* entry = find_screen(screen_name);
    if (entry == nullptr || entry->name == "home") {
        return std::make_unique<HomeScreen>(services);
    }
    if (entry->name == "onboard") {
        return std::make_unique<OnboardingScreen>(services);
    }
    std::unique_ptr<Screen> screen;
    if (entry->name == "shop") {
        screen = std::make_unique<ShopScreen>(services);
    } else if (entry->name == "activities") {
        screen = std::make_unique<ActivitiesScreen>(services);
    } else if (entry->name == "profile") {
        screen = std::make_unique<ProfileScreen>(services);
    }
    if (screen) {
        screen->refresh();
        return screen;
    }
    return placeholder_screen(*entry);
}

}  // namespace velloran::ui
