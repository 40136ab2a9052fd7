#include "figures/creature_visual.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "services/services.h"
#include "gfx/canvas.h"
#include "toolkit/widget_tree.h"
#include "gfx/double_bits.h"

namespace velloran {

using tk::Color;
using tk::Vec2;

namespace {

// A missing Zeradod reads as its shape: a muted violet body ringed in a light line, which
// stands out from the album's dark cards.
constexpr Color kSilhouetteInk = Color::hex(0x3e3466);
constexpr Color kSilhouetteRing = Color::hex(0xb8aee0);
constexpr Color kOutline = Color::hex(0x1a1034);

int hex_digit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// The first number of a figure's picture looks.
constexpr std::int64_t kFigureLook = 0x46696775;

std::int64_t text_key(std::string_view text) { return static_cast<std::int64_t>(std::hash<std::string_view>{}(text)); }

double stage_scale(int stage) {
    if (stage <= 0) return 0.72;
    if (stage == 1) return 0.88;
    return 1.0;
}

}  // namespace

std::optional<Color> parse_hex_color(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    std::uint32_t rgb = 0;
    for (char ch : text) {
        const int d = hex_digit(ch);
        if (d < 0) return std::nullopt;
        rgb = rgb * 16 + static_cast<std::uint32_t>(d);
    }
    return Color::hex(rgb);
}

Color mix(Color a, Color b, double w) {
    return {a.r + (b.r - a.r) * w, a.g + (b.g - a.g) * w, a.b + (b.b - a.b) * w, a.a + (b.a - a.a) * w};
}

CreatureVisual::CreatureVisual(Services& services) : services_(services) {
    const tk::Size box{2 * DRAW_EXTENT, 2 * DRAW_EXTENT};
    set_min_size(box);
    set_size(box);
    // Keeps its size in containers: it sits at the start corner of the space it is given.
    set_h_sizing(tk::Sizing::start);
    set_v_sizing(tk::Sizing::start);
    set_pointer_filter(tk::PointerFilter::ignore);
    set_pivot({DRAW_EXTENT, DRAW_EXTENT});
    set_draw_scale({stage_scale(0), stage_scale(0)});
    // Always moving: the idle bob, the blink, the reactions. The body fills a part of its
    // box only, so each frame repaints what it really covers.
    set_animating(true, IDLE_FPS);
    set_measured_bounds(true);
}

// --- Actions -------------------------------------------------------------------------------

void CreatureVisual::react(std::string kind) {
    react_kind_ = std::move(kind);
    react_time_ = REACT_SECONDS;
    set_animating(true);
}

void CreatureVisual::set_idle_fps(double fps) {
    idle_fps_ = fps;
    if (react_time_ <= 0.0 && is_animating()) set_animating(true, idle_fps_);
}

void CreatureVisual::place(Vec2 point) {
    anchor_pos_ = point;
    follow_anchor_ = true;
    // The layout keeps the box at its rest place; idle motion moves it from there each frame.
    set_position(point - Vec2{DRAW_EXTENT, DRAW_EXTENT});
}

// --- Resolution ----------------------------------------------------------------------------

std::optional<FigureState> CreatureVisual::_live_state() const {
    return use_live_ ? services_.creatures.figure_state(creature_id_) : std::nullopt;
}

int CreatureVisual::resolved_stage() { return _stage_of(_live_state()); }

std::string CreatureVisual::resolved_form() { return _form_of(_live_state()); }

std::string CreatureVisual::resolved_mood() { return _mood_of(_live_state()); }

int CreatureVisual::_stage_of(const std::optional<FigureState>& live) const {
    if (!live) return preview_stage_;
    constexpr auto lo = static_cast<std::int64_t>(std::numeric_limits<int>::min());
    constexpr auto hi = static_cast<std::int64_t>(std::numeric_limits<int>::max());
    return static_cast<int>(std::clamp(live->stage, lo, hi));
}

std::string CreatureVisual::_form_of(const std::optional<FigureState>& live) const {
    return live ? live->variant : preview_variant_;
}

std::string CreatureVisual::_mood_of(const std::optional<FigureState>& live) const {
    if (!mood_override_.empty()) return mood_override_;
    if (!use_live_) return "happy";
    return live ? live->mood : "idle";
}

Palette CreatureVisual::palette() { return _palette_for(resolved_form(), resolved_mood()); }

Palette CreatureVisual::_palette_for(const std::string& form, const std::string& mood) const {
    if (silhouette_) return {kSilhouetteInk, kSilhouetteInk, kSilhouetteInk, kSilhouetteInk, kSilhouetteRing};
    const Json& colors = field(services_.creatures.get_def(creature_id_), "colors");
    // A missing key takes the default; so does a text that is not a colour.
    const auto read = [&](std::string_view key, std::uint32_t fallback) {
        const Json& value = field(colors, key);
        if (value.is_null()) return Color::hex(fallback);
        return parse_hex_color(text_form(value)).value_or(Color::hex(fallback));
    };
    Palette p{read("body", 0x8cf0c0), read("belly", 0xffffff), read("accent", 0xff7ab2), read("detail", 0x241848),
              kOutline};
    if (form == "gleaming") {
        p.body = mix(p.body, Color::hex(0xffffff), 0.28);
        p.accent = mix(p.accent, Color::hex(0xfff1a8), 0.4);
    } else if (form == "cozy") {
        p.body = mix(p.body, Color::hex(0xffb089), 0.3);
        p.belly = mix(p.belly, Color::hex(0xffe3c4), 0.35);
    } else if (form == "sporty") {
        p.body = mix(p.body, Color::hex(0x9fd8ff), 0.22);
        p.accent = Color::hex(0xff5d73);
    }
    if (mood == "sick") {
        p.body = mix(p.body, Color::hex(0xaeb5a4), 0.55);
        p.belly = mix(p.belly, Color::hex(0xd9ddcf), 0.45);
        p.accent = mix(p.accent, Color::hex(0xc5cbb8), 0.4);
    }
    return p;
}

// --- Motion --------------------------------------------------------------------------------

Vec2 CreatureVisual::idle_offset() const {
    const double t = motion_t();
    const std::string& id = creature_id_;
    if (id == "pipbit") return {0, std::sin(3.3 * t) * 7};
    if (id == "nibble") return {0, std::sin(2.1 * t) * 3};
    if (id == "glitchkit") return {std::abs(std::sin(17 * t)) > 0.93 ? 7.0 : 0.0, std::sin(5.2 * t) * 4};
    if (id == "bytebunny") return {std::sin(4.4 * t) * 4, -std::abs(std::sin(4.4 * t)) * 10};
    if (id == "sprocket") return {0, std::sin(1.3 * t) * 2};
    if (id == "luma") return {0, std::sin(1.5 * t) * 9};
    if (id == "volt") return {std::sin(9 * t) * 2, std::sin(6.2 * t) * 5};
    if (id == "mossbyte") return {0, std::sin(1.15 * t) * 3};
    if (id == "nyxloop") return {0, std::sin(1.05 * t) * 3};
    if (id == "aetheron") return {std::sin(0.8 * t) * 5, std::sin(1.8 * t) * 7};
    return {0, std::sin(2 * t) * 4};
}

Vec2 CreatureVisual::reaction_scale() const {
    if (react_time_ <= 0.0) return {1, 1};
    const double k = 1.0 - react_time_ / REACT_SECONDS;
    const double p = std::sin(k * std::numbers::pi);
    if (react_kind_ == "feed") return {1 + 0.08 * p, 1 - 0.1 * p};
    if (react_kind_ == "pet") return {1 - 0.05 * p, 1 + 0.09 * p};
    if (react_kind_ == "play") return {1 + 0.1 * p, 1 + 0.06 * p};
    if (react_kind_ == "bath") return {1 + 0.03 * std::sin(18 * k), 1};
    if (react_kind_ == "sleep") return {1.08, 0.9};
    return {1, 1};
}

Vec2 CreatureVisual::figure_scale() {
    // One read of the creature's record: each read looks it up in the save again.
    const std::optional<FigureState> live = _live_state();
    const double base = stage_scale(_stage_of(live)) * sprite_scale_;
    const Vec2 reaction = reaction_scale();
    Vec2 scale{base * reaction.x, base * reaction.y};
    const std::string form = _form_of(live);
    if (form == "cozy") {
        scale.x *= 1.04;
        scale.y *= 1.08;
    } else if (form == "sporty") {
        scale.x *= 1.06;
        scale.y *= 0.96;
    }
    return scale;
}

Vec2 CreatureVisual::_box_origin() const {
    Vec2 idle = idle_offset();
    // The figure bobs by whole pixels of the screen, so the pictures of its still parts
    // land on the same fraction of a pixel wherever it stands.
    const double pixels = tree() != nullptr ? tree()->pixel_scale() : 0.0;
    if (pixels > 0.0) idle = {std::round(idle.x * pixels) / pixels, std::round(idle.y * pixels) / pixels};
    return anchor_pos_ + idle - Vec2{DRAW_EXTENT, DRAW_EXTENT};
}

void CreatureVisual::process(double dt) {
    // Nobody watches an album in a window that is away: its figures hold still.
    if (rests_unfocused_ && react_time_ <= 0.0 && tree() != nullptr && !tree()->window_focused()) {
        set_animating(false);
        return;
    }
    anim_ += dt;
    still_ = services_.motion.reduced();
    if (react_time_ > 0.0) react_time_ = std::max(0.0, react_time_ - dt);
    // A squash is quick: it gets every frame, the bob alone does not.
    if (react_time_ > 0.0) set_animating(true);
    else set_animating(true, idle_fps_);
    set_draw_scale(figure_scale());
    // Moving the box by hand spares the whole screen a layout pass every frame.
    if (follow_anchor_) move_child_rect(*this, _box_origin());
}

void CreatureVisual::apply_draw_transform(tk::Canvas& canvas) {
    // A layout pass after the move puts the box back at its rest place; draw where it belongs.
    if (follow_anchor_) {
        const Vec2 drift = _box_origin() - rect().position();
        if (drift.x != 0.0 || drift.y != 0.0) canvas.translate(drift);
    }
    DrawingWidget::apply_draw_transform(canvas);
}

// --- Drawing -------------------------------------------------------------------------------

CreatureVisual::Routine CreatureVisual::_routine_for(std::string_view id) {
    struct Entry {
        std::string_view id;
        Routine routine;
    };
    static constexpr Entry kRoutines[] = {
        {"pipbit", &CreatureVisual::_pipbit},       {"nibble", &CreatureVisual::_nibble},
        {"glitchkit", &CreatureVisual::_glitchkit}, {"bytebunny", &CreatureVisual::_bytebunny},
        {"sprocket", &CreatureVisual::_sprocket},   {"luma", &CreatureVisual::_luma},
        {"volt", &CreatureVisual::_volt},           {"mossbyte", &CreatureVisual::_mossbyte},
        {"nyxloop", &CreatureVisual::_nyxloop},     {"aetheron", &CreatureVisual::_aetheron},
    };
    for (const Entry& e : kRoutines)
        if (e.id == id) return e.routine;
    return &CreatureVisual::_fallback;
}

void CreatureVisual::draw(tk::Canvas& canvas) {
    tk::CanvasScope scope(canvas);
    canvas.translate({DRAW_EXTENT, DRAW_EXTENT});
    const Look look = _look();
    // A reaction rescales the figure every frame: no picture would be shown twice.
    if (kept_pictures_ && react_time_ <= 0.0 && canvas.keeps_pictures() && _settled(canvas.transform())) {
        FigureParts parts(canvas, _shared_look(look), [this, &look](FigureParts& run) { _draw_parts(run, look); });
        _draw_parts(parts, look);
    } else {
        FigureParts parts(canvas);
        _draw_parts(parts, look);
    }
}

void CreatureVisual::draw_figure(tk::Canvas& canvas) {
    FigureParts parts(canvas);
    _draw_parts(parts, _look());
}

bool CreatureVisual::_settled(const tk::Affine& m) {
    const double pixels = tree() != nullptr ? tree()->pixel_scale() : 0.0;
    if (pixels <= 0.0) return false;
    const auto fraction = [pixels](double v) {
        const double p = v * pixels;
        return std::round((p - std::floor(p)) * 256.0);
    };
    const Placement now{m.xx, m.yy, fraction(m.x0), fraction(m.y0)};
    const bool settled = now == placement_;
    placement_ = now;
    return settled;
}

CreatureVisual::Look CreatureVisual::_look() {
    const std::optional<FigureState> live = _live_state();
    Look look;
    look.stage = _stage_of(live);
    look.form = _form_of(live);
    look.mood = _mood_of(live);
    look.palette = _palette_for(look.form, look.mood);
    if (live && !silhouette_) look.accessory = live->accessory;
    return look;
}

tk::SharedLook CreatureVisual::_shared_look(const Look& look) const {
    std::uint64_t colors = 1469598103934665603ull;
    for (const Color& c :
         {look.palette.body, look.palette.belly, look.palette.accent, look.palette.detail, look.palette.outline}) {
        for (const double v : {c.r, c.g, c.b, c.a}) colors = (colors ^ double_bits(v)) * 1099511628211ull;
    }
    const std::int64_t flags = (silhouette_ ? 1 : 0) | (contrast_aids_ ? 2 : 0);
    return {kFigureLook,
            text_key(creature_id_),
            text_key(look.form),
            text_key(look.mood),
            text_key(look.accessory),
            look.stage,
            flags,
            static_cast<std::int64_t>(colors),
            0};
}

void CreatureVisual::_draw_parts(FigureParts& parts, const Look& look) {
    (this->*_routine_for(creature_id_))(parts, look);
    if (silhouette_) return;
    // Still overlays, then moving ones, then the accessory on top: none of the moving ones
    // reaches the specks or the headband.
    if (look.form == "sporty") _headband(parts.still(), look);
    if (look.mood == "dirty") _specks(parts.still());
    if (look.form == "gleaming") _sparkles(parts.moving());
    if (look.mood == "sleep") _zzz(parts.moving(), look);
    if (!look.accessory.empty()) draw_accessory(parts.still(), look.accessory, look.palette);
}

}  // namespace velloran
