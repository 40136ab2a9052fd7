/*
 * Plays a crawl as a single scrolling page that is thrown away and rebuilt after each accepted
 * choice. The crawl object holds the progress, notes and loot, while this screen only shows its
 * current step and passes choices back by index. Rewards are paid in two places, on reaching the
 * summary and on cashing out early, and both ask the crawl to settle first so that the loot is
 * handed over once. Leaving partway asks for confirmation before it cashes out.
 */
#include "ui/desk_crawl_screen.h"

#include <string>

#include "services/services.h"
#include "ui/desk_crawl_prop.h"

namespace velloran::ui {

DeskCrawlScreen::DeskCrawlScreen(Services& services)
    : Screen(services, {Follows::nothing, RefusalSound::none}),
      crawl_(services.game.exploration_events(), services.platform.random) {
    auto& scroll = add_child(UIKit::scroll());
    UIKit::fill(scroll);
    page_ = &scroll.add_child(UIKit::vbox(14.0));
    // With no explores left the page stays empty behind the popup, and no stop is ever shown.
    if (services_.game.explores_left() <= 0) {
        UIKit::popup(services_.audio, *this, "All quiet",
                     "You already explored enough today. The desk will open again tomorrow.", "Back",
                     [this] { services_.game.go("activities"); })
            .set_back_presses_button(true);
        return;
    }
    _show_stop();
}

void DeskCrawlScreen::_show_stop() {
    page_->free_children();
    AudioManager& audio = services_.audio;
    auto& leave_button = page_->add_child(UIKit::button(audio, "Leave", UIKit::LILAC));
    leave_button.set_h_sizing(tk::Sizing::start);
    leave_button.set_min_size({180.0, 60.0});
    leave_button.on_action = [this] { _leave(); };
    // The check comes after the Leave button is added, so the summary has that button too.
    if (crawl_.at_summary()) {
        _show_summary(*page_);
        return;
    }
    page_->add_child(UIKit::label("Night Desk Crawl", 30.0, UIKit::GOLD));
    // step() counts from zero, hence the + 1: the first stop reads "Stop 1".
    page_->add_child(
        UIKit::label("Stop " + std::to_string(crawl_.step() + 1) + " of " + std::to_string(crawl_.stop_count()), 18.0,
                     UIKit::MUTED));
    auto& card = page_->add_child(UIKit::panel());
    auto& stop = card.add_child(UIKit::vbox(12.0));
    stop.add<DeskCrawlProp>(crawl_.stop_prop()).set_name("stop_prop");
    stop.add_child(UIKit::label(crawl_.stop_text(), 24.0, UIKit::TEXT));
    const std::vector<CrawlChoice> choices = crawl_.stop_choices();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        auto& button = page_->add_child(UIKit::button(audio, choices[i].label, i == 0 ? UIKit::GOLD : UIKit::LILAC));
        button.set_min_size({0.0, 72.0});
        // The index is captured by value because the handler runs long after the loop has ended.
        // It must follow the order of stop_choices(), since choose() receives it unchanged.
        button.on_action = [this, i] { _choose(i); };
    }
}

void DeskCrawlScreen::_show_summary(tk::Widget& page) {
    // settle() has to come before the payout: when it returns false the loot is not handed over
    // again and only a short line is shown.
    if (!crawl_.settle()) {
        page.add_child(UIKit::label("Already wrapped up.", 20.0, UIKit::TEXT));
        return;
    }
    // The payout happens while the summary is being built, not when "Home" is pressed, so leaving
    // by another way loses nothing.
    const ActionResult result = services_.game.finish_explore(crawl_.loot());
    page.add_child(UIKit::label("Back at the desk", 30.0, UIKit::GOLD));
    if (!crawl_.notes().empty()) {
        auto& card = page.add_child(UIKit::panel());
        auto& lines = card.add_child(UIKit::vbox(10.0));
        for (const std::string& note : crawl_.notes()) {
            lines.add_child(UIKit::label(note, 20.0, UIKit::TEXT));
        }
    }
    auto& message = page.add_child(UIKit::label(result.message, 22.0, UIKit::TEXT));
    message.set_name("crawl_result");
    auto& home = page.add_child(UIKit::button(services_.audio, "Home", UIKit::GOLD));
    home.on_action = [this] { services_.game.go("home"); };
}

void DeskCrawlScreen::_choose(std::size_t index) {
    // A choice the crawl turns down leaves the page as it is.
    if (crawl_.choose(index)) {
        _show_stop();
    }
}

void DeskCrawlScreen::_leave() {
    // At the first stop or after the end there is nothing to confirm, so the screen closes without
    // asking.
    if (crawl_.finished() || crawl_.step() == 0) {
        services_.game.go("activities");
        return;
    }
    // Back on this popup closes it and the crawl goes on.
    UIKit::popup(services_.audio, *this, "Head home?", "You'll keep what this crawl already found.", "Keep rewards",
                 [this] { _cash_out(); });
}

bool DeskCrawlScreen::handle_back() {
    _leave();
    // Back counts as handled even when it has only opened the popup.
    return true;
}

void DeskCrawlScreen::_cash_out() {
    // If the crawl was settled already, the payout is skipped but the player still leaves.
    if (crawl_.settle()) {
        services_.game.finish_explore(crawl_.loot());
    }
    services_.game.go("activities");
}

}  // namespace velloran::ui
