#pragma once
// The player's page: level and lifetime statistics, the switches, every achievement with
// its progress, and starting over on a new desk.

#include <functional>
#include <string>
#include <vector>

#include "toolkit/containers.h"
#include "toolkit/label.h"
#include "ui/screen.h"
#include "ui/ui_kit.h"

namespace velloran::ui {

class ProfileScreen : public Screen {
public:
    // One switch of the switch block: its caption before ": On" or ": Off" (or its own
    // words for the two positions), how to read it and how to set it. A new switch is one
    // more entry of `switches`.
    struct Switch {
        std::string caption;
        std::function<bool()> read;
        std::function<void(bool)> write;
        std::string on_text = "On";
        std::string off_text = "Off";
    };

    explicit ProfileScreen(Services& services);

    std::vector<Switch> switches();

    std::string_view kind() const override { return "ProfileScreen"; }

protected:
    void refresh() override;

private:
    struct SwitchButton {
        Switch entry;
        KitButton* button = nullptr;
    };
    struct AchievementRow {
        tk::Label* line = nullptr;
        tk::Label* desc = nullptr;
    };

    void _build_switches(tk::Widget& column);
    void _build_achievements(tk::Widget& column);
    void _confirm_erase();

    tk::Label* level_ = nullptr;
    tk::Label* xp_ = nullptr;
    tk::Label* collection_ = nullptr;
    tk::Label* activity_ = nullptr;
    std::vector<SwitchButton> switch_buttons_;
    std::vector<AchievementRow> achievement_rows_;
};

}  // namespace velloran::ui
