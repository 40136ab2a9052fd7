#pragma once
// The player's page: level and lifetime statistics, the switches, every achievement with
// its progress, and starting over on a new desk.

#include <functional>
#include <string>
#include <vector>

#include "toolkit/containers.h"
#include "ui/screen.h"

namespace velloran::ui {

class ProfileScreen : public Screen {
public:
    // One switch of the switch block: its caption before ": On"/": Off", how to read it
    // and how to set it.
    struct Switch {
        std::string caption;
        std::function<bool()> read;
        std::function<void(bool)> write;
    };

    explicit ProfileScreen(Services& services);

    std::vector<Switch> switches();

    std::string_view kind() const override { return "ProfileScreen"; }

protected:
    void refresh() override;

private:
    void add_switches(tk::Widget& column);
    void add_achievements(tk::Widget& column);
    void confirm_erase();

    tk::VBox* column_ = nullptr;
};

}  // namespace velloran::ui
