/*
 * Makes the styled widgets that screens are put together from. Functions that return a unique_ptr
 * leave it to the caller to add the widget, while popups, headers, cards and figure areas are
 * added to a given parent and come back as references. Pointer filters tie the pieces together:
 * plain containers pass input on so that a drag can reach the scroll area around them, and a popup
 * stops it. A popup's buttons act through its PopupLayer and hold only weak pointers to it, since
 * it can be freed while their callbacks still exist.
 */
#include "ui/ui_kit.h"

#include <algorithm>
#include <cmath>

#include "figures/creature_visual.h"
#include "services/audio_manager.h"
#include "gfx/canvas.h"
#include "toolkit/render.h"
#include "toolkit/text_field.h"

namespace velloran::ui {

namespace {

// Widgets that handle presses or drags themselves. allow_drag_scroll() leaves these and everything
// inside them as they are.
bool is_interactive(const tk::Widget& widget) {
    return dynamic_cast<const tk::Button*>(&widget) != nullptr ||
           dynamic_cast<const tk::TextField*>(&widget) != nullptr || widget.takes_drags() ||
           dynamic_cast<const tk::ScrollArea*>(&widget) != nullptr;
}

}  // namespace

// on_pressed is taken up by the click sound, so screens set on_action instead. It is read at each
// press and can therefore be assigned after construction. The audio manager is held by reference
// and must outlive the button.
KitButton::KitButton(AudioManager& audio, std::string text) : tk::Button(std::move(text)) {
    on_pressed = [this, &audio] {
        audio.play("ui");
        if (on_action) {
            on_action();
        }
    };
}

Color UIKit::rarity_color(std::string_view rarity) {
    if (rarity == "common") return COMMON;
    if (rarity == "uncommon") return MINT;
    if (rarity == "rare") return BLUE;
    if (rarity == "epic") return EPIC;
    if (rarity == "legendary") return GOLD;
    return TEXT;
}

std::shared_ptr<const tk::Theme> UIKit::theme() {
    auto theme = std::make_shared<tk::Theme>();
    theme->label_font_size = 20.0;
    theme->label_color = TEXT;
    theme->button_font_size = 20.0;
    theme->button_text_color = TEXT;
    theme->button_disabled_text_color = DISABLED_TEXT;
    theme->field_font_size = 20.0;
    theme->field_text_color = TEXT;
    theme->field_placeholder_color = MUTED;
    theme->field_caret_color = MINT;
    theme->field_background = FIELD_BG;
    theme->field_corner_radius = 12.0;
    theme->field_content_margin = tk::Insets{10, 10, 10, 10};
    // panel() sets the same values directly, so a change to the panel look has to be made in both
    // places.
    theme->panel_style = tk::StyleBox{PANEL, 22.0, 0.0, TRANSPARENT, tk::Insets{14, 14, 14, 14}};
    return theme;
}

// A fill with zero alpha means none was given, and a darkened accent is used. Text colour and font
// size are overwritten too, so a caller that wants others must set them after this call, and again
// after every restyle.
void UIKit::style_button(tk::Button& button, Color accent, Color fill) {
    const Color normal_fill = fill.a > 0.0 ? fill : accent.darkened(0.45);
    const auto box = [](Color box_fill, Color border) {
        return tk::StyleBox{box_fill, 18.0, 3.0, border, tk::Insets{8, 8, 8, 8}};
    };
    tk::ButtonStyles styles;
    styles.normal = box(normal_fill, accent);
    styles.hover = box(normal_fill.lightened(0.12), accent);
    styles.pressed = box(accent.darkened(0.2), accent);
    styles.disabled = box(DISABLED_FILL, DISABLED_BORDER);
    button.set_styles(styles);
    button.set_text_color(TEXT);
    button.set_disabled_text_color(DISABLED_TEXT);
    button.set_font_size(20.0);
}

std::unique_ptr<KitButton> UIKit::button(AudioManager& audio, std::string text, Color accent) {
    auto button = std::make_unique<KitButton>(audio, std::move(text));
    button->set_text_overflow(tk::TextOverflow::ellipsis);
    button->set_min_size({0.0, 60.0});
    style_button(*button, accent);
    return button;
}

// Keeps a label inside a horizontal row on one line, cut with an ellipsis, instead of wrapping in
// a narrow space. The second check ends the work once the rule is in place, so a resize that
// follows from these settings changes nothing more. The minimum width drops to 0 so the row can
// squeeze the label, while its minimum height is kept.
void UIKit::apply_one_line_rule(tk::Label& label) {
    if (!label.parent_is<tk::HBox>()) {
        return;
    }
    if (label.wrap() == tk::TextWrap::none && label.overflow() == tk::TextOverflow::ellipsis) {
        return;
    }
    label.set_wrap(tk::TextWrap::none);
    label.set_overflow(tk::TextOverflow::ellipsis);
    label.set_min_size({0.0, label.min_size().h});
}

std::unique_ptr<tk::Label> UIKit::label(std::string text, double size, Color color) {
    auto label = std::make_unique<tk::Label>(std::move(text));
    label->set_wrap(tk::TextWrap::word);
    label->set_h_expand(true);
    label->set_font_size(size);
    label->set_color(color);
    // A new label has no parent yet, so whether it sits in a row can be asked only later, when it
    // is given a size.
    label->on_resized = [](tk::Widget& self) { apply_one_line_rule(static_cast<tk::Label&>(self)); };
    return label;
}

std::unique_ptr<tk::Panel> UIKit::panel() {
    auto panel = std::make_unique<tk::Panel>();
    panel->set_style(tk::StyleBox{PANEL, 22.0, 0.0, TRANSPARENT, tk::Insets{14, 14, 14, 14}});
    // Passing input on keeps a panel inside a scroll area from stopping drag scrolling.
    panel->set_pointer_filter(tk::PointerFilter::pass);
    return panel;
}

void MeterBar::set_warning(bool warning) {
    if (warning == warning_) return;
    warning_ = warning;
    // Works on a copy of the current style, so the colour and corner radius given in meter()
    // survive. The inset of 3 keeps the fill clear of the 2 wide outline.
    tk::StyleBox back = background_style();
    back.border_width = warning ? 2.0 : 0.0;
    back.border_color = warning ? UIKit::WARNING_MARK : UIKit::TRANSPARENT;
    back.content_margin = warning ? tk::Insets{3, 3, 3, 3} : tk::Insets{};
    set_background_style(back);
    invalidate();
}

void MeterBar::draw_self(tk::Canvas& canvas) {
    tk::ProgressBar::draw_self(canvas);
    if (!warning_) return;
    // The mark: a light disc with a dark "!" at the bar's right end, inside its outline.
    const tk::Rect area = local_rect();
    // For a bar 16 high the radius is 7 and the centre lies 8 from the right end, which leaves 1
    // free around the disc. The stroke is then 2.1. The lower limits keep the mark visible on very
    // thin bars.
    const double r = std::max(2.0, area.h / 2.0 - 1.0);
    const tk::Vec2 centre{area.x + area.w - r - 1.0, area.y + area.h / 2.0};
    canvas.fill_circle(centre, r, UIKit::WARNING_MARK);
    const double stroke = std::max(1.5, r * 0.3);
    canvas.line({centre.x, centre.y - r * 0.6}, {centre.x, centre.y + r * 0.1}, stroke, UIKit::INK);
    canvas.fill_circle({centre.x, centre.y + r * 0.45}, stroke * 0.6, UIKit::INK);
}

// The caption and bar pointers lead into the box. They stay good when the box is moved into a
// parent, because only its ownership changes hands.
Meter UIKit::meter(std::string caption, Color color) {
    Meter meter;
    meter.box = std::make_unique<tk::VBox>();
    meter.box->set_spacing(2.0);
    meter.box->set_h_expand(true);
    meter.box->set_pointer_filter(tk::PointerFilter::pass);
    meter.caption = &meter.box->add_child(label(std::move(caption), 15.0, MUTED));
    auto& bar = meter.box->add<MeterBar>();
    bar.set_range(0.0, 100.0);
    bar.set_min_size({0.0, 16.0});
    bar.set_background_style(tk::StyleBox{FIELD_BG, 8.0, 0.0, TRANSPARENT, {}});
    bar.set_fill_style(tk::StyleBox{color, 8.0, 0.0, TRANSPARENT, {}});
    meter.bar = &bar;
    meter.color = color;
    return meter;
}

std::unique_ptr<tk::ScrollArea> UIKit::scroll() {
    auto area = std::make_unique<tk::ScrollArea>();
    area->set_h_expand(true);
    area->set_v_expand(true);
    area->set_clip_children(true);
    tk::ScrollBarStyle bar;
    bar.min_width = 28.0;
    bar.grabber = LILAC;
    bar.grabber_hover = LILAC;
    bar.grabber_pressed = MINT;
    bar.grabber_radius = 10.0;
    bar.grabber_margin = tk::Insets{8, 10, 8, 10};
    bar.track = tk::StyleBox{Color::hex(0xffffff, 0.1), 10.0, 0.0, TRANSPARENT, tk::Insets{6, 0, 6, 0}};
    area->set_bar_style(bar);
    // The callback needs a plain pointer because the unique_ptr is handed to the caller. The area
    // owns the callback, so the pointer lasts as long as it is needed.
    tk::ScrollArea* self = area.get();
    area->on_child_added = [self](tk::Widget& child) {
        allow_drag_scroll(child);
        self->set_scroll(0.0);
    };
    return area;
}

// Opens a whole subtree to drag scrolling, now and later: children already there are visited at
// once, and a hook treats those added afterwards in the same way. A list filled long after it was
// put in the scroll area is therefore covered as well.
void UIKit::allow_drag_scroll(tk::Widget& widget) {
    if (is_interactive(widget)) {
        return;
    }
    widget.set_pointer_filter(tk::PointerFilter::pass);
    // A hook that is already set is kept, so such a widget has to see to its later children
    // itself.
    if (!widget.on_child_added) {
        widget.on_child_added = [](tk::Widget& child) { allow_drag_scroll(child); };
    }
    for (std::size_t i = 0; i < widget.child_count(); ++i) {
        allow_drag_scroll(widget.child(i));
    }
}

std::unique_ptr<tk::VBox> UIKit::vbox(double spacing) {
    auto box = std::make_unique<tk::VBox>();
    box->set_spacing(spacing);
    box->set_h_expand(true);
    box->set_pointer_filter(tk::PointerFilter::pass);
    return box;
}

void UIKit::fill(tk::Widget& widget) {
    widget.set_anchor(tk::Anchor::full_rect, tk::Insets{});
    widget.set_h_expand(true);
    widget.set_v_expand(true);
}

void PopupLayer::close() {
    // Hidden at once, because queue_free() may leave the layer in place for a while and
    // top_popup() must no longer find it. Outside a tree the layer is taken from its parent
    // directly. That can destroy it, so nothing may use the object after this call.
    set_visible(false);
    if (tree() != nullptr) {
        queue_free();
    } else if (tk::Widget* host = parent()) {
        host->remove_child(*this);
    }
}

void PopupLayer::press_button() {
    if (button_action_) {
        // A copy: the action may free this popup.
        const auto action = button_action_;
        action();
    }
}

// Pressing the button comes before closing when both are allowed. With neither allowed, the popup
// stays open.
void PopupLayer::back() {
    if (back_presses_button_ && button_action_) {
        press_button();
    } else if (closes_on_back_) {
        close();
    }
}

PopupLayer* UIKit::top_popup(tk::Widget& root) {
    PopupLayer* top = nullptr;
    tk::for_each_visible(root, [&](tk::Widget& widget, const tk::Rect&) {
        if (auto* layer = dynamic_cast<PopupLayer*>(&widget)) {
            // The last popup visited wins, which relies on the walk reaching upper widgets after
            // lower ones. Hidden ones are not visited.
            top = layer;
        }
    });
    return top;
}

PopupLayer& UIKit::popup(AudioManager& audio, tk::Widget& host, const std::string& title, const std::string& body,
                         const std::string& ok_text, std::function<void()> on_ok) {
    return build_popup(audio, host, title, body, ok_text, std::move(on_ok), MINT, "");
}

PopupLayer& UIKit::danger_confirm(AudioManager& audio, tk::Widget& host, const std::string& title,
                                  const std::string& body, const std::string& confirm_text,
                                  std::function<void()> on_confirm, const std::string& cancel_text) {
    return build_popup(audio, host, title, body, confirm_text, std::move(on_confirm), DANGER, cancel_text);
}

// Covers the host with a dim layer and centres a card on it between two expanding spacers. An
// empty cancel text means no second button. The host owns the layer, and the returned reference is
// good only until the popup is closed.
PopupLayer& UIKit::build_popup(AudioManager& audio, tk::Widget& host, const std::string& title, const std::string& body,
                               const std::string& ok_text, std::function<void()> on_ok, Color ok_accent,
                               const std::string& cancel_text) {
    auto dim = std::make_unique<PopupLayer>();
    dim->set_title(title);
    dim->set_style(tk::StyleBox{Color{0.0, 0.0, 0.0, 0.62}, 0.0, 0.0, TRANSPARENT, {}});
    dim->set_pointer_filter(tk::PointerFilter::stop);  // nothing beneath it can be pressed
    dim->set_name("popup");
    fill(*dim);

    auto& frame = dim->add<tk::MarginContainer>(tk::Insets{22, 28, 22, 28});
    // The frame, column and spacers ignore input, so a press beside the card falls through to the
    // dim layer and stops there.
    frame.set_pointer_filter(tk::PointerFilter::ignore);
    auto& column = frame.add<tk::VBox>();
    column.set_pointer_filter(tk::PointerFilter::ignore);
    auto& top_spacer = column.add<tk::Widget>();
    top_spacer.set_v_expand(true);
    top_spacer.set_pointer_filter(tk::PointerFilter::ignore);

    auto& card = column.add_child(panel());
    // panel() passes input on by default; the card has to stop it instead.
    card.set_pointer_filter(tk::PointerFilter::stop);
    auto& content = card.add_child(vbox(12.0));
    content.add_child(label(title, 28.0, GOLD));
    content.add_child(label(body, 20.0, TEXT));
    auto& ok = content.add_child(button(audio, ok_text, ok_accent));
    KitButton* cancel = cancel_text.empty() ? nullptr : &content.add_child(button(audio, cancel_text, LILAC));

    auto& bottom_spacer = column.add<tk::Widget>();
    bottom_spacer.set_v_expand(true);
    bottom_spacer.set_pointer_filter(tk::PointerFilter::ignore);

    PopupLayer& layer = host.add_child(std::move(dim));
    // The popup is closed before the action runs, so the action is free to leave the screen or
    // open another popup. The action still runs if the layer is already gone.
    layer.set_button_action([weak_layer = layer.weak_as<PopupLayer>(), on_ok = std::move(on_ok)] {
        if (PopupLayer* alive = weak_layer.get()) {
            alive->close();
        }
        if (on_ok) {
            on_ok();
        }
    });
    // Goes through press_button(), so the button and a back action that presses it do the same
    // thing.
    ok.on_action = [weak_layer = layer.weak_as<PopupLayer>()] {
        if (PopupLayer* alive = weak_layer.get()) {
            alive->press_button();
        }
    };
    if (cancel != nullptr) {
        // Cancelling only closes the layer; on_ok is not run.
        cancel->on_action = [weak_layer = layer.weak_as<PopupLayer>()] {
            if (PopupLayer* alive = weak_layer.get()) {
                alive->close();
            }
        };
    }
    return layer;
}

// ---- Pieces several screens share ----

tk::HBox& UIKit::game_header(tk::Widget& parent, AudioManager& audio, std::function<void()> on_back) {
    auto& header = parent.add<tk::HBox>();
    header.set_spacing(12.0);
    auto& back = header.add_child(button(audio, "Back", LILAC));
    back.set_min_size({140.0, 60.0});
    back.on_action = std::move(on_back);
    // The caller adds its own labels after the back button. Those made with label() are held to
    // one line here, because their parent is an HBox.
    return header;
}

tk::VBox& UIKit::card(tk::Widget& parent, const std::string& heading, std::string name) {
    auto card = panel();
    card->set_name(std::move(name));
    card->set_h_expand(true);
    auto content = vbox(8.0);
    content->add_child(label(heading, 22.0, GOLD));
    // The reference is taken before the pointer is moved away. It stays good because the column
    // itself doesn't move, and callers add their content to it below the heading.
    tk::VBox& column = *content;
    card->add_child(std::move(content));
    parent.add_child(std::move(card));
    return column;
}

// A second call during a shake starts it over with the new values.
void MotionBox::shake(double seconds, double amplitude) {
    shake_total_ = seconds;
    shake_left_ = seconds;
    amplitude_ = amplitude;
}

void MotionBox::swell(double seconds, double scale) {
    swell_total_ = seconds;
    swell_left_ = seconds;
    scale_ = scale;
}

void MotionBox::process(double dt) {
    shake_left_ = std::max(0.0, shake_left_ - dt);
    swell_left_ = std::max(0.0, swell_left_ - dt);
}

// Changes only the drawing; the layout rectangle stays as it is. The checks on the totals also
// rule out a division by zero.
void MotionBox::apply_draw_transform(tk::Canvas& canvas) {
    constexpr double kPi = 3.14159265358979323846;
    if (shake_left_ > 0.0 && shake_total_ > 0.0) {
        // Four swings that die away, ending where the widget rests.
        const double left = shake_left_ / shake_total_;
        // The phase runs from 0 to 8 pi while the factor left falls from 1 to 0. The first peak
        // comes after 1/16 of the time, at 15/16 of the amplitude.
        canvas.translate({amplitude_ * left * std::sin((1.0 - left) * 8.0 * kPi), 0.0});
    }
    if (swell_left_ > 0.0 && swell_total_ > 0.0) {
        // Half a sine wave: with a scale of 1.2 the size goes from 1 to 1.2 at half time and back
        // to 1.
        const double grow = 1.0 + (scale_ - 1.0) * std::sin(swell_left_ / swell_total_ * kPi);
        canvas.scale_about({grow, grow}, {rect().w * pivot_.x, rect().h * pivot_.y});
    }
}

// Scales the figure's envelope to the height less a margin of 4 at top and bottom, then finds the
// anchor that centres it. If the envelope were 200 high and began at -180, a height of 108 would
// give a scale of 0.5, a spare of 8 and an anchor at 4 + 90 = 94. The floor of 0.05 keeps the
// scale positive for tiny heights, and max_scale must not be below it.
UIKit::FigureArea UIKit::fitted_figure_area(double height, double max_scale) {
    constexpr double kMargin = 4.0;
    const tk::Rect envelope = CreatureVisual::envelope();
    const double scale = std::clamp((height - 2 * kMargin) / envelope.h, 0.05, max_scale);
    const double spare = height - envelope.h * scale;
    return {height, scale, 0.5 * spare - envelope.y * scale};
}

CreatureVisual& UIKit::figure_area(tk::Widget& parent, Services& services, const FigureArea& area) {
    auto& box = parent.add<tk::Widget>();
    box.set_min_size({area.width, area.height});
    // Without a width of its own the area takes what the parent gives.
    box.set_h_expand(area.width <= 0.0);
    box.set_pointer_filter(tk::PointerFilter::pass);
    auto& figure = box.add<CreatureVisual>(services);
    figure.set_sprite_scale(area.scale);
    figure.set_pointer_filter(tk::PointerFilter::ignore);
    const double anchor_y = area.anchor_y;
    // Centres the figure again whenever the box changes width. Holding it by reference works
    // because the box owns it.
    box.on_resized = [&figure, anchor_y](tk::Widget& self) { figure.place({self.rect().w / 2.0, anchor_y}); };
    // Gives a first position before any resize. An area without a width starts at x = 0 until the
    // layout sizes it.
    figure.place({area.width / 2.0, anchor_y});
    return figure;
}

}  // namespace velloran::ui
