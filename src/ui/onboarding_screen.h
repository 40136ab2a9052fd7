#pragma once
// The first thing a new player sees: two pages of introduction, then all ten Dazudovi to
// look at and one to take home for free. There is no way back to an earlier page.

#include <string>

#include "ui/screen.h"

namespace velloran {
class Services;
}

namespace velloran::ui {

class OnboardingScreen : public Screen {
public:
    explicit OnboardingScreen(Services& services);

    int page() const { return page_; }

    std::string_view kind() const override { return "OnboardingScreen"; }

private:
    // Clears the screen and builds the current page from the top.
    void _build_page();
    void _build_intro(tk::Widget& column);
    void _build_care(tk::Widget& column);
    void _build_picker(tk::Widget& column);
    void _show_info(const std::string& creature_id);
    void _confirm(const std::string& creature_id);
    void _go_to_page(int page);

    int page_ = 0;
    tk::Widget* column_ = nullptr;
};

}  // namespace velloran::ui
