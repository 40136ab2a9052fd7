#pragma once
// The Night Desk Crawl: up to three stops on the desk after dark, a choice at each, and
// what was found read back at the end. A few crawls a day; leaving early keeps nothing
// unless the player cashes out.

#include "ui/desk_crawl.h"
#include "ui/screen.h"
#include "ui/ui_kit.h"

namespace velloran {
class Services;
}

namespace velloran::ui {

class DeskCrawlScreen : public Screen {
public:
    explicit DeskCrawlScreen(Services& services);

    const DeskCrawl& crawl() const { return crawl_; }

    // Back does what "Leave" does, so a crawl's finds are never dropped unasked.
    bool handle_back() override;

    std::string_view kind() const override { return "DeskCrawlScreen"; }

private:
    // Clears the page and shows the stop on show, or the summary after the last one.
    void _show_stop();
    void _show_summary(tk::Widget& page);
    void _choose(std::size_t index);
    void _leave();
    void _cash_out();

    DeskCrawl crawl_;
    tk::VBox* page_ = nullptr;
};

}  // namespace velloran::ui
