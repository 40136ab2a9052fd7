/*
 * Builds the home view once as a widget tree and then keeps it current along two paths. refresh()
 * rewrites the name, stage line, food chips and tip, while process() moves the meter bars and
 * follows the sleep state. Care actions run through _care(), which reads the needs before and
 * after the action, hands the result to the bubble and turns the difference into bursts and
 * floating numbers. The meter arrays share the index of kMeters, and the button and cooldown
 * vectors share the order in which _build() adds the buttons. _build() has to run before anything
 * else, since the other methods use the widget pointers it fills in.
 */
#include "ui/home_screen.h"

#include <algorithm>
#include <cstdio>

#include "figures/creature_visual.h"
#include "habitat/habitat_view.h"
#include "services/services.h"
#include "toolkit/scroll_area.h"
#include "ui/item_icons.h"
#include "utilities/balance.h"
#include "utilities/text.h"

namespace velloran::ui {

namespace {

// The pointer to member lets one loop read any of the needs, so no code has to name hunger or
// energy when it updates a bar.
struct MeterRow {
    double Needs::*need;
    const char* caption;
    Color color;
};
// A row's position here is its index in meters_, meter_shown_, bar_ease_ and the result of
// _caption_numbers(). The last two are fixed at five entries while the loops run to
// kMeters.size(), so a new row means widening them too.
constexpr std::array<MeterRow, 5> kMeters = {{
    {&Needs::hunger, "Hunger", UIKit::GOLD},
    {&Needs::happiness, "Joy", UIKit::PINK},
    {&Needs::energy, "Energy", UIKit::LILAC},
    {&Needs::cleanliness, "Clean", UIKit::MINT},
    {&Needs::health, "Health", UIKit::DANGER},
}};

// The first food in stock wins. With no kibble, two berries and a soda, "Feed" gives a berry; the
// golden chip goes only when the other three have run out.
constexpr std::array<const char*, 4> kFeedOrder = {"kibble", "berry", "soda", "golden_chip"};
// The food row lists soda before berry; "Feed" tries berry first.
constexpr std::array<const char*, 4> kFoodRowOrder = {"kibble", "soda", "berry", "golden_chip"};
// Same first-match rule as the food, but tested by ownership instead of by count.
constexpr std::array<const char*, 3> kToyOrder = {"puzzle", "marble", "clicker"};

constexpr const char* kFirstLine = "Tap your Zeradod to say hello.";
constexpr const char* kNoSnacks = "No snacks. Visit the shop.";

// The pattern must hold one %s followed by one %lld. The cast is there because int64_t is not long
// long on every platform, and a mismatch in a variadic call is undefined. Results over 255 bytes
// are cut by snprintf.
std::string format_int(const char* pattern, const std::string& text, std::int64_t value) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, text.c_str(), static_cast<long long>(value));
    return buffer;
}

// The room and the scrolling panel below it, or beside it in a wide window. Below, the room
// takes all the height the panel's content leaves (never less than its least height), so a
// tall phone shows a big room rather than an empty band under the buttons.
class HomeFrame : public tk::Widget {
public:
    // Borrowed pointers that _build() sets once the widgets exist. The content sits inside the
    // panel and is kept apart so that its full height can be measured, however short the panel
    // itself is.
    tk::Widget* room = nullptr;
    tk::Widget* panel = nullptr;
    tk::Widget* content = nullptr;

    std::string_view kind() const override { return "HomeFrame"; }

protected:
    void layout_children() override {
        // A layout may be asked for while _build() is still adding children, before the pointers
        // are set; it then leaves the children where they are.
        if (room == nullptr || panel == nullptr || content == nullptr) return;
        constexpr double kGap = 8.0;
        const double w = rect().w;
        const double h = rect().h;
        // A 1000 by 600 frame passes, as 1000 is more than 690. The room gets floor(992 / 2) =
        // 496, and the panel starts at 504 with the remaining 496, so rounding never leaves a
        // strip unused.
        if (w > h * HomeScreen::kSideBySide) {
            const double room_w = std::floor((w - kGap) * 0.5);
            set_child_rect(*room, {0.0, 0.0, room_w, h});
            set_child_rect(*panel, {room_w + kGap, 0.0, w - room_w - kGap, h});
            return;
        }
        // At a height of 900 with content needing 400, the room gets 492 and the panel exactly
        // 400. At 600 that would leave the room 192, so it keeps 340 and the panel scrolls in the
        // remaining 252. In a frame lower than 340 the room takes the whole height and the panel
        // shrinks to zero, not below.
        const double wanted = content->minimum_size(w).h;
        const double least = std::min(HomeScreen::kRoomHeight, h);
        const double room_h = std::max(least, std::floor(h - wanted - kGap));
        set_child_rect(*room, {0.0, 0.0, w, room_h});
        set_child_rect(*panel, {0.0, room_h + kGap, w, std::max(0.0, h - room_h - kGap)});
    }
};

}  // namespace

// The array is built on the first call and lives until the program ends, so the returned reference
// stays valid. The tutorial step is the index into it.
const std::array<std::string, 3>& HomeScreen::tips() {
    static const std::array<std::string, 3> kTips = {
        "Feed your Zeradod when the hunger bar dips. Bit Kibble is already in your bag.",
        "Pet, play, and bathe them. Sleep refills energy. They never disappear if you take a break.",
        "Activities earn coins and gems. Gems pull new Dazudovi. The first friend was free.",
    };
    return kTips;
}

// _welcome_back() adds its popups to this screen, and later children cover earlier ones, so the
// tree has to be complete first.
HomeScreen::HomeScreen(Services& services) : Screen(services) {
    _build();
    _welcome_back();
}

HomeScreen::~HomeScreen() = default;

// The order of the add calls is the stacking order, so moving one changes what covers what. The
// raw pointers kept in members refer to widgets held by the tree.
void HomeScreen::_build() {
    AudioManager& audio = services_.audio;
    auto& column = add<HomeFrame>();
    frame_ = &column;
    UIKit::fill(column);
    column.set_pointer_filter(tk::PointerFilter::pass);

    // The room: habitat, figure, tap zone and speech bubble, back to front.
    room_ = &column.add<tk::Widget>();
    room_->set_name("room");
    // In a very small room the bubble stays at least 160 wide and the tap zone keeps its 180
    // square, so both can reach past the edge.
    room_->set_clip_children(true);
    // The figure, bubble and tap zone have computed positions, not ones that follow the room, so
    // they must be placed again whenever its size changes.
    room_->on_resized = [this](tk::Widget&) { _layout_room(); };
    auto& habitat = room_->add<HabitatView>(services_);
    UIKit::fill(habitat);
    // A sleeping room dims a little; the figure stays bright in front of it.
    room_dim_ = &room_->add<tk::Panel>();
    room_dim_->set_name("room_dim");
    room_dim_->set_style(tk::StyleBox::filled(Color{0.02, 0.01, 0.08, 0.32}));
    room_dim_->set_pointer_filter(tk::PointerFilter::ignore);
    room_dim_->set_visible(false);
    UIKit::fill(*room_dim_);
    figure_ = &room_->add<CreatureVisual>(services_);
    figure_->set_use_live(true);

    tap_zone_ = &room_->add<tk::Button>();
    tap_zone_->set_name("tap_zone");
    UIKit::style_button(*tap_zone_, UIKit::TRANSPARENT, UIKit::TRANSPARENT);
    tap_zone_->set_opacity(0.01);
    tap_zone_->set_size({kTapZone, kTapZone});
    // Not a kit button: petting by touch plays no "ui" sound.
    tap_zone_->on_pressed = [this] { _care(CareBurst::hearts, [this] { return services_.creatures.pet(); }); };

    bubble_ = &room_->add_child(UIKit::panel());
    bubble_->set_name("speech_bubble");
    bubble_->set_position({8.0, 8.0});
    bubble_->set_min_size({200.0, 0.0});
    bubble_->set_size({200.0, 0.0});
    bubble_label_ = &bubble_->add_child(UIKit::label(kFirstLine));

    // Everything below the room scrolls.
    auto& scroll = column.add_child(UIKit::scroll());
    scroll_ = &scroll;
    auto& body = scroll.add_child(UIKit::vbox(12.0));
    column.room = room_;
    column.panel = &scroll;
    column.content = &body;
    panel_content_ = &body;

    auto& name_row = body.add<tk::HBox>();
    name_row.set_spacing(8.0);
    name_label_ = &name_row.add_child(UIKit::label("Zeradod", 26.0, UIKit::GOLD));
    stage_label_ = &name_row.add_child(UIKit::label("Baby", 16.0, UIKit::MUTED));
    // The stage line keeps its own width beside the name, which takes the spare.
    stage_label_->set_wrap(tk::TextWrap::none);
    stage_label_->set_overflow(tk::TextOverflow::ellipsis);
    stage_label_->set_h_expand(false);
    stage_label_->set_min_size({300.0, 0.0});
    stage_label_->set_h_align(tk::TextAlign::right);
    stage_label_->set_v_align(tk::VAlign::center);

    auto& meters = body.add<tk::Grid>(2);
    meters.set_h_spacing(12.0);
    meters.set_v_spacing(8.0);
    for (const MeterRow& row : kMeters) {
        Meter meter = UIKit::meter(row.caption, row.color);
        // The box moves into the grid first. What remains in the Meter, including its access to
        // the bar and caption, is then stored in kMeters order.
        meters.add_child(std::move(meter.box));
        meters_.push_back(std::move(meter));
    }

    auto& food = body.add<tk::FlowRow>();
    food.set_name("food_row");
    food.set_h_spacing(8.0);
    food.set_v_spacing(8.0);
    food_row_ = &food;

    auto& actions = body.add<tk::Grid>(3);
    actions.set_h_spacing(8.0);
    actions.set_v_spacing(8.0);
    CreatureManager& creatures = services_.creatures;
    // Appends to both vectors on every call, with a null line where there is no cooldown, so one
    // index finds a button and its line. The order of the calls below fixes those indexes, and
    // _update_sleep_look() relies on Sleep being number 4.
    const auto action = [&](const char* caption, Color accent, const char* cooldown, std::function<void()> run) {
        auto& button = actions.add_child(UIKit::button(audio, caption, accent));
        button.set_h_expand(true);
        button.on_action = std::move(run);
        action_buttons_.push_back(&button);
        CooldownLine* line = nullptr;
        if (cooldown != nullptr) {
            // The cooldown key is kept as a bare pointer, which works because the calls below pass
            // string literals.
            line = &button.add<CooldownLine>([&creatures, cooldown] { return creatures.cooldown_left(cooldown); },
                                             accent);
        }
        cooldown_lines_.push_back(line);
    };
    // The food is chosen at the press, not when the button is built, so it follows the current
    // stock.
    action("Feed", UIKit::GOLD, "cd_feed", [this] { _feed(feed_choice()); });
    // The inner lambdas capture by reference; that holds because _care() calls them before it
    // returns and does not store them.
    action("Pet", UIKit::PINK, "cd_pet",
           [this, &creatures] { _care(CareBurst::hearts, [&] { return creatures.pet(); }); });
    action("Play", UIKit::BLUE, "cd_play",
           [this, &creatures] { _care(CareBurst::notes, [&] { return creatures.play_with(toy_choice()); }); });
    action("Bath", UIKit::MINT, "cd_bath",
           [this, &creatures] { _care(CareBurst::bubbles, [&] { return creatures.bathe(bath_uses_soap()); }); });
    action("Sleep", UIKit::LILAC, nullptr,
           [this, &creatures] { _care(CareBurst::none, [&] { return creatures.toggle_sleep(); }); });
    action("Potion", UIKit::DANGER, "cd_med", [this, &creatures] {
        const ActionResult result = _care(CareBurst::sparkles, [&] { return creatures.give_medicine(); });
        // Wanted but none in the bag: the shop opens on its snacks, where potions are.
        if (!result.ok && creatures.needs_medicine() && !services_.economy.has_item("medicine")) {
            // The bubble belongs to this screen, so the refusal is repeated as a toast. Going to
            // the shop comes last, and nothing here uses the screen after it.
            services_.game.toast(result.message);
            services_.game.go("shop");
        }
    });

    auto& tips = body.add_child(UIKit::panel());
    tips.set_name("tips");
    tips_panel_ = &tips;
    auto& tip_box = tips.add_child(UIKit::vbox(10.0));
    tip_label_ = &tip_box.add_child(UIKit::label(""));
    auto& got_it = tip_box.add_child(UIKit::button(audio, "Got it", UIKit::GOLD));
    got_it.on_action = [this] { services_.game.advance_tutorial(); };

    // Over the room and the meters alike; popups, added later, cover it.
    for (tk::EffectsLayer** layer : {&effects_, &numbers_}) {
        *layer = &add<tk::EffectsLayer>();
        UIKit::fill(**layer);
        (*layer)->set_allowed([&motion = services_.motion] { return !motion.reduced(); });
    }
    effects_->set_name("effects");
    numbers_->set_name("numbers");
}

// An empty string means nothing is in stock, and _feed() turns it into a refusal.
std::string HomeScreen::feed_choice() const {
    for (const char* food : kFeedOrder) {
        if (services_.economy.count_item(food) > 0) {
            return food;
        }
    }
    return "";
}

// An empty string is handed on to play_with(), which decides what playing without a toy means;
// there is no check on this side as there is for food.
std::string HomeScreen::toy_choice() const {
    for (const char* toy : kToyOrder) {
        if (services_.economy.owns_permanent("toy", toy)) {
            return toy;
        }
    }
    return "";
}

bool HomeScreen::bath_uses_soap() { return services_.creatures.bath_uses_soap(); }

// Serves both the "Feed" button and the food chips. With no food the refusal goes straight to
// _handle(), so the bubble and the refusal sound work as usual, but no action runs and the needs
// are not read.
void HomeScreen::_feed(const std::string& food) {
    if (food.empty()) {
        _handle(ActionResult::refusal(kNoSnacks));
        return;
    }
    _care(CareBurst::crumbs, [&] { return services_.creatures.feed(food); });
}

std::array<std::int64_t, 5> HomeScreen::_caption_numbers() {
    std::array<std::int64_t, 5> numbers{};
    const std::optional<Needs> needs = services_.creatures.active_needs();
    for (std::size_t i = 0; i < kMeters.size(); ++i) {
        // Cut to whole numbers just as the captions are, so a floating number equals the step the
        // player sees. A need going from 40.7 to 50.2 reads 40 and then 50, giving +10 although
        // the real change is 9.5. Without an active creature the entries are zero and no change
        // shows.
        numbers[i] = needs ? truncate_to_int((*needs).*kMeters[i].need) : 0;
    }
    return numbers;
}

ActionResult HomeScreen::_care(CareBurst burst, const std::function<ActionResult()>& action) {
    // Has to be read before the action runs, or the difference in _show_feedback() would be zero.
    const std::array<std::int64_t, 5> before = _caption_numbers();
    const ActionResult result = action();
    // Set even after a refusal. It only tells the next _update_meters() to ease a changed value;
    // if nothing changed, it has no effect on the bars.
    cared_ = true;
    _handle(result);
    if (result.ok) {
        _show_feedback(burst, before);
    }
    // Runs after _handle(), so when the creature has just become too weak to wake, that hint
    // replaces the action's own message in the bubble.
    _update_sleep_look();
    return result;
}

void HomeScreen::_update_sleep_look() {
    const bool asleep = services_.creatures.active_is_asleep();
    const bool weak = services_.creatures.too_weak_to_wake();
    // Called from process() as well as after care actions, so it leaves early when nothing
    // changed. The known flag makes the first call write the look whatever the shown fields start
    // with.
    if (sleep_look_known_ && asleep == shown_asleep_ && weak == shown_weak_) {
        return;
    }
    sleep_look_known_ = true;
    // Being too weak takes precedence over being asleep in the caption.
    action_buttons_.at(4)->set_text(weak ? "Too weak to wake" : asleep ? "Wake" : "Sleep");
    room_dim_->set_visible(asleep);
    // shown_weak_ still holds the previous state here, so the hint is written only at the moment
    // weakness begins. Later messages in the bubble are then left alone.
    if (weak && !shown_weak_) {
        bubble_label_->set_text(std::string(CreatureManager::kTooWeakToWake));
    }
    shown_asleep_ = asleep;
    shown_weak_ = weak;
}

std::vector<tk::Rect> HomeScreen::keep_clear_rects() const {
    std::vector<tk::Rect> rects;
    if (bubble_->is_visible()) {
        rects.push_back(bubble_->global_rect());
    }
    // The tap zone sits over the creature's head and body.
    rects.push_back(tap_zone_->global_rect().intersected(room_->global_rect()));
    return rects;
}

void HomeScreen::_show_feedback(CareBurst burst, const std::array<std::int64_t, 5>& before) {
    if (services_.motion.reduced()) {
        return;
    }
    // From the figure, wherever its room sits on the screen: hearts, notes and sparkles from
    // the head, crumbs from the mouth, bubbles from the whole body.
    const double scale = figure_->figure_scale().y;
    // The anchor is relative to the room, so the room's global position is added before converting
    // to the layer's own coordinates.
    const tk::Vec2 centre = effects_->to_local(room_->global_rect().position() + figure_->anchor_pos());
    // Y grows downwards: crumbs start 10 below the anchor, bubbles 10 above it, the others 40
    // above. The offset is multiplied by the figure's scale, so at 1.45 the 40 becomes 58.
    const double lift = burst == CareBurst::crumbs ? 10.0 : burst == CareBurst::bubbles ? -10.0 : -40.0;
    if (burst != CareBurst::none) {
        // The burst's size stops shrinking at 0.6 while its offset keeps following the figure, so
        // a tiny figure still gets a visible burst at the right spot.
        effects_->burst(care_burst(burst, centre + tk::Vec2{0.0, lift * scale}, std::max(0.6, scale)));
    }
    // Reached for CareBurst::none too, so an action without a burst can still show numbers.
    const std::array<std::int64_t, 5> after = _caption_numbers();
    const tk::Rect visible = scroll_->global_rect();
    for (std::size_t i = 0; i < kMeters.size(); ++i) {
        const std::int64_t change = after[i] - before[i];
        if (change == 0) {
            continue;
        }
        tk::Label& caption = *meters_[i].caption;
        const tk::Rect place = caption.global_rect();
        // A caption scrolled out of sight gets no number.
        if (place.y + place.h <= visible.y || place.y >= visible.y + visible.h) {
            continue;
        }
        // U+2212, the minus sign, as wide as the plus.
        const std::string text = (change > 0 ? "+" : "\u2212") + std::to_string(change > 0 ? change : -change);
        // Just right of the caption's text, starting level with it.
        const double text_w = caption.natural_size().w;
        const tk::Vec2 at = numbers_->to_local({place.x + text_w + 26.0, place.y + place.h + 4.0});
        numbers_->float_text(text, at, kMeters[i].color, 22.0, tk::EffectsLayer::kTextSeconds, 30.0);
    }
}

void HomeScreen::_handle(const ActionResult& result) {
    bubble_label_->set_text(result.message);
    if (!result.react.empty()) {
        figure_->react(result.react);
    }
    // A care action can make the creature evolve. _welcome_back() then shows the waiting evolution
    // notices without the screen being built again.
    if (result.evolved) {
        _welcome_back();
    }
    sound_refusal(result);
}

void HomeScreen::refresh() {
    CreatureManager& creatures = services_.creatures;
    const std::optional<CreatureStatus> active = creatures.active_status();
    // Without an active creature only the name changes; the rest keeps what it last showed.
    if (!active) {
        name_label_->set_text("No Zeradod");
        return;
    }
    const std::string& id = active->id;
    figure_->set_creature_id(id);
    figure_->set_use_live(true);
    name_label_->set_text(creatures.display_name(id));

    const GrowthProgress& growth = active->growth;
    // With the label "Baby", bond 12 and 30 of 100 growth the line reads "Baby  ·  Bond 12  ·
    // 30/100 xp".
    std::string stage = format_int("%s  ·  Bond %lld", active->stage_label, active->bond);
    if (growth.done) {
        stage += "  ·  Grown";
    } else {
        stage += "  ·  " + std::to_string(growth.current) + "/" + std::to_string(growth.need) + " xp";
    }
    stage_label_->set_text(stage);

    // The chips are made anew on each refresh, so counts, order and sold-out foods need no
    // separate updating.
    food_row_->free_children();
    EconomyManager& economy = services_.economy;
    for (const char* food : kFoodRowOrder) {
        const std::int64_t count = economy.count_item(food);
        if (count <= 0) {
            continue;
        }
        const Json& entry = economy.get_entry(food);
        // An entry without a text name falls back to the item's id, so the chip still has a label.
        const std::string name = field(entry, "name").is_string() ? get_text(entry, "name") : std::string(food);
        auto chip = UIKit::button(services_.audio, format_int("%s %lld", name, count), UIKit::GOLD);
        // A chip shows its whole label: snacks are few and their names short.
        chip->set_text_overflow(tk::TextOverflow::visible);
        chip->set_min_size({0.0, 44.0});
        // The height must match the chip's minimum of 44, as the picture is centred by it: (44 -
        // 34) / 2 puts it 5 from the top.
        give_picture(*chip, food, 34.0, 44.0);
        chip->on_action = [this, id = std::string(food)] { _feed(id); };
        food_row_->add_child(std::move(chip));
    }

    const std::int64_t step = services_.game.tutorial_step();
    // A negative step or one past the last tip hides the panel. This test also guards the index
    // below, where the step is cast to an unsigned type.
    const bool show_tip = step >= 0 && step < static_cast<std::int64_t>(tips().size());
    tips_panel_->set_visible(show_tip);
    if (show_tip) {
        tip_label_->set_text(tips()[static_cast<std::size_t>(step)]);
    }
    // The tips and the food row come and go: the room takes up what they leave. Only a
    // change of the panel's height lays the frame out again.
    const double wanted = panel_content_->minimum_size(frame_->rect().w).h;
    // panel_wanted_ starts at -1, which no height equals, so the first refresh always queues a
    // layout.
    if (wanted != panel_wanted_) {
        panel_wanted_ = wanted;
        frame_->queue_layout();
    }
    _layout_room();
}

void HomeScreen::_update_meters(double dt) {
    const std::optional<Needs> needs = services_.creatures.active_needs();
    if (!needs) {
        return;
    }
    // New slots start at -1, so even a need of 0 differs from what is shown and gets its caption
    // written. On later calls the size already fits and nothing is reset.
    meter_shown_.resize(kMeters.size(), -1);
    const bool still = services_.motion.reduced();
    for (std::size_t i = 0; i < kMeters.size(); ++i) {
        const double value = (*needs).*kMeters[i].need;
        const Meter& meter = meters_[i];
        BarEase& ease = bar_ease_[i];
        // On the first reading, or with reduced motion, the ease counts as finished and the bar
        // stands on the value at once.
        if (!ease.started || still) {
            ease = {value, value, kMeterEaseSeconds, true};
        } else if (value != ease.to && cared_) {
            // Starts from where the bar is now, not from the old target, so a second action in the
            // middle of an ease causes no jump.
            ease.from = meter.bar->value();
            ease.to = value;
            ease.elapsed = 0.0;
        } else if (value != ease.to) {
            // The needs' slow drift is shown as it is (an ease would ask for frames at the
            // full rate every tick); an ease under way just heads for the new value.
            ease.to = value;
            if (ease.elapsed >= kMeterEaseSeconds) {
                ease.from = value;
            }
        } else {
            // Time advances only while the target stands still, so the frame that starts an ease
            // draws its starting point.
            ease.elapsed += dt;
        }
        const double k = std::min(1.0, ease.elapsed / kMeterEaseSeconds);
        // Ease out: quick at first, settling on the value.
        const double eased = 1.0 - (1.0 - k) * (1.0 - k);
        meter.bar->set_value(ease.from + (ease.to - ease.from) * eased);
        // Judged by the real value and not the eased one, so the colour and warning change at once
        // while the bar is still moving.
        meter.set_fill_color(value < Balance::NEED_WARNING ? UIKit::DANGER : meter.color);
        meter.set_warning(value < Balance::NEED_WARNING);
        const std::int64_t shown = truncate_to_int(value);
        if (shown != meter_shown_[i]) {
            meter_shown_[i] = shown;
            meter.caption->set_text(format_int("%s %lld", kMeters[i].caption, shown));
        }
    }
    // The flag covers a single update. A change first seen after this one is treated as drift.
    cared_ = false;
}

void HomeScreen::_layout_room() {
    const double width = room_->rect().w;
    const double height = room_->rect().h;
    // As big as the room allows below the bubble's band, standing on the floor: the
    // envelope holds every figure at any moment, so none is ever cut.
    const tk::Rect envelope = CreatureVisual::envelope();
    // If the envelope were 200 wide and 250 high, a room of 400 by 340 would allow (340 - 64 - 10)
    // / 250 = 1.064 by height and 1.9 by width, so 1.064 is used. A room too low for the bubble's
    // band gives a negative fit, which the clamp raises to 0.1.
    const double fit = std::min((height - kBubbleBand - kFigureMargin) / envelope.h,
                                (width - 2 * kFigureMargin) / envelope.w);
    const double scale = std::clamp(fit, 0.1, kMaxFigureScale);
    // When the scale is capped, the spare height is split evenly above and below the figure. With
    // that same envelope in a room 600 high, 536 - 362.5 leaves a gap of 86.75; in a tight room
    // the margin of 10 applies.
    const double floor_gap = std::max(kFigureMargin, 0.5 * (height - kBubbleBand - envelope.h * scale));
    // The envelope is measured from the anchor, so subtracting its scaled bottom puts its lowest
    // edge floor_gap above the room's lower edge.
    const tk::Vec2 anchor{0.5 * width, height - floor_gap - envelope.bottom() * scale};
    figure_->set_sprite_scale(scale);
    figure_->place(anchor);
    const double bubble_width = std::clamp(width - 24.0, 160.0, 420.0);
    bubble_->set_min_size({bubble_width, 0.0});
    bubble_->set_size({bubble_width, 0.0});
    bubble_->set_position({8.0, 8.0});
    // Centres the 180 wide zone on the anchor and lets it reach from 120 above to 60 below. These
    // offsets do not follow the figure's scale.
    tap_zone_->set_position({anchor.x - 90.0, anchor.y - 120.0});
}

void HomeScreen::process(double dt) {
    _update_meters(dt);
    _update_sleep_look();
    if (first_frame_) {
        first_frame_ = false;
        call_deferred([this] { _layout_room(); });
    }
}

// Runs at construction and again from _handle() after an evolution. The offline report leads to at
// most one popup, followed by one for each evolution notice.
void HomeScreen::_welcome_back() {
    AudioManager& audio = services_.audio;
    const OfflineReport report = services_.game.take_offline_report();
    const double away = report.away_seconds;
    const bool capped = report.capped;
    const bool clock_warning = report.clock_warning;
    if (away >= 60.0) {
        // Reassurance only when it is true: any Zeradod with a red meter or a need at its
        // floor is named, with what would help.
        // The one in the room first, then the rest of the party.
        std::string care;
        const std::string active = services_.creatures.active_id();
        // The active id is placed first and skipped in the loop, so its note leads and does not
        // appear twice.
        std::vector<std::string> party{active};
        for (const std::string& id : services_.creatures.owned_ids()) {
            if (id != active) {
                party.push_back(id);
            }
        }
        for (const std::string& id : party) {
            if (const std::string note = services_.creatures.care_note(id); !note.empty()) {
                care += " " + note;
            }
        }
        char body[256];
        // Only this fixed sentence goes through the buffer; 5400 seconds away reads "about 1.5
        // hours". The care notes are appended to the string afterwards, so their length cannot cut
        // the text.
        std::snprintf(body, sizeof body,
                      care.empty() ? "Welcome back. Your Dazudovi rested for about %.1f hours and stayed safe."
                                   : "Welcome back. Your Dazudovi rested for about %.1f hours.",
                      away / 3600.0);
        std::string text = body;
        text += care;
        if (capped) {
            text += care.empty() ? " A long break only changes them a little, so nobody is in trouble."
                                 : " A long break only changes them a little.";
        }
        if (clock_warning) {
            text += " The clock jumped backward, so that time was ignored.";
        }
        UIKit::popup(audio, *this, "The desk kept watch", text, "I'm here");
    } else if (clock_warning) {
        UIKit::popup(audio, *this, "Confused clock", "Time moved backward, so the desk ignored it.", "OK");
    }
    for (const EvolutionNotice& notice : services_.game.take_evolutions()) {
        // A notice that carries no variant is shown as the classic form.
        const std::string form = notice.variant_given ? notice.variant : std::string("classic");
        const std::string body = services_.creatures.display_name(notice.id) + " is now " + with_article(notice.stage) +
                                 ".\nForm: " + capitalized(form) + ".";
        UIKit::popup(audio, *this, "They grew", body, "Wonderful");
    }
}

}  // namespace velloran::ui
