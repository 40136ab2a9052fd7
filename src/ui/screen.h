#pragma once
// The base every screen is built on: it names the screen's widget, follows the game's
// state with one refresh per frame at most, and shows a player action's result.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/action_result.h"
#include "toolkit/widget.h"
#include "utilities/signal.h"

namespace velloran {
class Services;
}

namespace velloran::ui {

// Whether the screen follows `state_changed` (the mini-games and onboarding do not).
enum class Follows : std::uint8_t { state, nothing };
// Whether a refused action plays "error" on this screen.
enum class RefusalSound : std::uint8_t { error, none };
// Where a result's message goes.
enum class ResultDisplay : std::uint8_t { toast, popup };

// The coins and gems a screen asks the top bar to show instead of the stored ones.
struct TopBarFigures {
    std::int64_t coins = 0;
    std::int64_t gems = 0;
};

struct ScreenSetup {
    Follows follows = Follows::state;
    RefusalSound refusal_sound = RefusalSound::error;
};

class Screen : public tk::Widget {
public:
    explicit Screen(Services& services, ScreenSetup setup = {});
    ~Screen() override;

    // The screen table's name for this screen; the table names every screen it builds,
    // and the widget becomes "screen:NAME".
    const std::string& screen_name() const { return screen_name_; }
    void set_screen_name(std::string_view name);
    // Runs refresh() now when a change waits for it. The screen table calls it once right
    // after building; later changes run it at the end of the frame they happened in.
    void refresh_if_stale();
    bool is_stale() const { return stale_; }

    // The back action when no popup is open: true when the screen dealt with it itself,
    // false to leave it to the screen table's back target.
    virtual bool handle_back() { return false; }
    // What a message banner must never cover, in window coordinates (the home screen's
    // speech bubble and the creature's face).
    virtual std::vector<tk::Rect> keep_clear_rects() const { return {}; }
    // Figures the top bar shows while the screen holds them back (the gacha until its first
    // card is seen); nothing to show the stored ones.
    virtual std::optional<TopBarFigures> held_top_bar() const { return std::nullopt; }
    // Set by the shell: the screen calls it when what it holds back changes.
    std::function<void()> on_top_bar_changed;

    std::string_view kind() const override { return "Screen"; }

protected:
    // Fills in what depends on the game's state. Never called by the screen itself.
    virtual void refresh() {}
    // Asks for one refresh at the end of this frame, however often it is asked.
    void mark_stale();
    // The message as a toast, or in a popup titled `popup_title`; "error" on a refusal
    // where this screen plays it.
    void show_result(const ActionResult& result, ResultDisplay display, const std::string& popup_title = "");
    // Plays "error" for a refusal on screens that do.
    void sound_refusal(const ActionResult& result);

    Services& services_;

private:
    std::string screen_name_;
    ScreenSetup setup_;
    bool stale_ = true;
    bool refresh_queued_ = false;
    Connection state_connection_;
};

}  // namespace velloran::ui
