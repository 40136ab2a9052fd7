#pragma once
// The drawn Zeradod: one widget per creature shown, redrawn every frame from primitives.
//
// Sections: properties, actions (react, place), resolution of stage/form/mood, per-frame
// motion, palette; the shared face and body shapes live in creature_visual_shapes.cpp and
// the ten species in species_small.cpp and species_large.cpp.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "figures/figure_parts.h"
#include "gfx/baseline_text.h"
#include "gfx/color.h"
#include "services/creature_manager.h"
#include "toolkit/drawing_widget.h"
#include "utilities/json_rules.h"

namespace velloran {

class Services;

// The five colours one frame of a figure is drawn with, by role.
struct Palette {
    tk::Color body;
    tk::Color belly;
    tk::Color accent;
    tk::Color detail;
    tk::Color outline;
};

// "#rrggbb" (the hash optional) as an opaque colour; nothing for any other text.
std::optional<tk::Color> parse_hex_color(std::string_view text);
// a + (b - a) * w on red, green, blue and alpha.
tk::Color mix(tk::Color a, tk::Color b, double w);

// The colour `accessory` is drawn in on a figure of `palette`: its own colour, darkened (or,
// on a dark figure, lightened) step by step until it stands out at least 3:1 from both the
// body and the accent, so a worn accessory never melts into the one wearing it.
tk::Color accessory_color(std::string_view accessory, const Palette& palette);
// The five accessories, in the order the shop lists them.
inline constexpr std::string_view kAccessoryIds[] = {"bow", "round_glasses", "scarf", "mini_headset", "pixel_crown"};

// A 300 x 300 figure that bobs, blinks, reacts to care and grows with its stage.
class CreatureVisual : public tk::DrawingWidget {
public:
    // Half the side of the square drawing box.
    static constexpr double DRAW_EXTENT = 150.0;
    // How long a reaction squashes the figure.
    static constexpr double REACT_SECONDS = 0.7;
    // Frames a second of the idle motion when nothing else moves: the bobs and sways move
    // about a pixel a frame at this rate, which looks as smooth as 60 for a third of the
    // drawing (measured: 30 a second cost the idle home screen more than it may).
    static constexpr double IDLE_FPS = 20.0;
    // Frames a second of the idle motion of a small figure among many (the album's cards):
    // at their size it still moves about a pixel a frame.
    static constexpr double SMALL_IDLE_FPS = 10.0;

    explicit CreatureVisual(Services& services);

    // What any figure may cover at a sprite scale of 1, about its anchor: every species,
    // stage and form, its idle motion (sleep's "z" included) and its reactions. Rooms and
    // cards size their figures by it so none is ever cut.
    static constexpr tk::Rect envelope() { return {-98.0, -150.0, 196.0, 264.0}; }

    // --- Properties set by the screen that shows the figure ---------------------------
    void set_creature_id(std::string id) { creature_id_ = std::move(id); }
    const std::string& creature_id() const { return creature_id_; }
    void set_silhouette(bool silhouette) { silhouette_ = silhouette; }
    bool silhouette() const { return silhouette_; }
    void set_use_live(bool use_live) { use_live_ = use_live; }
    bool use_live() const { return use_live_; }
    void set_preview_stage(int stage) { preview_stage_ = stage; }
    int preview_stage() const { return preview_stage_; }
    void set_preview_variant(std::string form) { preview_variant_ = std::move(form); }
    const std::string& preview_variant() const { return preview_variant_; }
    void set_mood_override(std::string mood) { mood_override_ = std::move(mood); }
    const std::string& mood_override() const { return mood_override_; }
    void set_sprite_scale(double scale) { sprite_scale_ = scale; }
    // The light rims behind dark outlines and Byte Bunny's ear roots, which keep a figure
    // readable against a dark room; on unless switched off.
    void set_contrast_aids(bool on) { contrast_aids_ = on; }
    bool contrast_aids() const { return contrast_aids_; }
    double sprite_scale() const { return sprite_scale_; }
    // Frames a second of the idle motion when nothing else moves (IDLE_FPS unless set).
    void set_idle_fps(double fps);
    double idle_fps() const { return idle_fps_; }
    // Stands still, not asking for frames, while the window does not have the focus.
    void set_rests_unfocused(bool rests) { rests_unfocused_ = rests; }
    bool rests_unfocused() const { return rests_unfocused_; }
    // Draws the parts that do not change between frames from pictures the canvas keeps
    // (on unless switched off); a reaction is always drawn whole.
    void set_kept_pictures(bool kept) { kept_pictures_ = kept; }
    bool kept_pictures() const { return kept_pictures_; }

    tk::Vec2 anchor_pos() const { return anchor_pos_; }
    bool follow_anchor() const { return follow_anchor_; }
    double anim() const { return anim_; }
    // The clock the figure's bobbing, swaying and turning parts follow: held at 0 while
    // motion is reduced, so the figure stands still; blinks keep the real clock.
    double motion_t() const { return still_ ? 0.0 : anim_; }
    bool is_still() const { return still_; }
    const std::string& react_kind() const { return react_kind_; }
    double react_time() const { return react_time_; }

    // --- Actions ------------------------------------------------------------------------
    // Starts (or restarts) a 0.7 s reaction: "feed", "pet", "play", "bath", "sleep".
    void react(std::string kind);
    // From now on the figure keeps its centre at `point` in its parent (plus idle motion).
    void place(tk::Vec2 point);

    // Draws `accessory` as a figure of `palette` wears it, origin at the figure's centre.
    static void draw_accessory(tk::Canvas& canvas, std::string_view accessory, const Palette& palette);

    // --- What a frame shows ---------------------------------------------------------------
    int resolved_stage();
    std::string resolved_form();
    std::string resolved_mood();
    Palette palette();
    // Offset of the idle motion at the current clock, in the parent's units.
    tk::Vec2 idle_offset() const;
    tk::Vec2 reaction_scale() const;
    // Stage, screen, reaction and form scales together, as the widget takes them.
    tk::Vec2 figure_scale();
    // Draws the figure whole with the origin at its centre, unscaled (the widget's own draw
    // wraps this in the box and its scale).
    void draw_figure(tk::Canvas& canvas);

    std::string_view kind() const override { return "CreatureVisual"; }

protected:
    void process(double dt) override;
    void draw(tk::Canvas& canvas) override;
    void apply_draw_transform(tk::Canvas& canvas) override;

private:
    // Everything a species routine is given for one frame.
    struct Look {
        Palette palette;
        std::string mood;
        std::string form;
        // What the figure wears ("" for nothing).
        std::string accessory;
        int stage = 0;
    };
    using Routine = void (CreatureVisual::*)(FigureParts&, const Look&) const;

    static Routine _routine_for(std::string_view id);
    Palette _palette_for(const std::string& form, const std::string& mood) const;
    // The owned creature's look as stored; nothing for a preview or a creature not owned.
    std::optional<FigureState> _live_state() const;
    int _stage_of(const std::optional<FigureState>& live) const;
    std::string _form_of(const std::optional<FigureState>& live) const;
    std::string _mood_of(const std::optional<FigureState>& live) const;
    tk::Vec2 _box_origin() const;
    Look _look();
    // Whether the figure stands on the screen as it did when last drawn: the same scale and
    // fraction of a pixel. Only then are its pictures worth making: a figure scrolled or
    // scaled by parts of a pixel every frame would make new ones every frame.
    bool _settled(const tk::Affine& transform);
    // Everything that decides the still parts' pixels.
    tk::SharedLook _shared_look(const Look& look) const;
    void _draw_parts(FigureParts& parts, const Look& look);

    // Shared shapes.
    void _ball(tk::Canvas& c, const Look& look, tk::Vec2 center, double r, tk::Color fill) const;
    // The face: its still ground (eye rings and whites, mouth, blush), then the pupils or
    // closed lids, which look around and blink.
    void _face(FigureParts& parts, const Look& look, tk::Vec2 origin, double spacing, double r) const;
    void _face_ground(tk::Canvas& c, const Look& look, tk::Vec2 origin, double spacing, double r) const;
    void _pupils(tk::Canvas& c, const Look& look, tk::Vec2 origin, double spacing, double r) const;
    void _pupil(tk::Canvas& c, const Look& look, tk::Vec2 center, double r) const;
    void _ear(tk::Canvas& c, const Look& look, tk::Vec2 base, double angle, double length, double width) const;
    void _gear(tk::Canvas& c, tk::Vec2 center, double radius, tk::Color fill, tk::Color hub) const;
    void _tentacle(tk::Canvas& c, tk::Vec2 origin, double phase, tk::Color color) const;
    void _fallback(FigureParts& parts, const Look& look) const;

    // A thin light rim behind a dark outline, so the figure stands out from a dark room.
    // Each species draws its rims first, behind everything else; silhouettes have none.
    static constexpr double RIM = 2.5;
    tk::Color _rim_color(const Look& look) const;
    void _rim_ball(tk::Canvas& c, const Look& look, tk::Vec2 center, double r) const;
    void _rim_line(tk::Canvas& c, const Look& look, tk::Vec2 from, tk::Vec2 to, double width) const;
    void _rim_polygon(tk::Canvas& c, const Look& look, std::span<const tk::Vec2> points) const;
    // Byte Bunny's ear blade with its root reaching down into the head, and their rim.
    void _ear_root(tk::Canvas& c, const Look& look, tk::Vec2 base, double angle, double width) const;
    void _ear_rim(tk::Canvas& c, const Look& look, tk::Vec2 base, double angle, double length, double width) const;

    // Overlays and the accessory, drawn after the species.
    void _headband(tk::Canvas& c, const Look& look) const;
    void _sparkles(tk::Canvas& c) const;
    void _specks(tk::Canvas& c) const;
    void _zzz(tk::Canvas& c, const Look& look);

    // The ten species.
    void _pipbit(FigureParts& parts, const Look& look) const;
    void _nibble(FigureParts& parts, const Look& look) const;
    void _glitchkit(FigureParts& parts, const Look& look) const;
    void _bytebunny(FigureParts& parts, const Look& look) const;
    void _sprocket(FigureParts& parts, const Look& look) const;
    void _luma(FigureParts& parts, const Look& look) const;
    void _volt(FigureParts& parts, const Look& look) const;
    void _mossbyte(FigureParts& parts, const Look& look) const;
    void _nyxloop(FigureParts& parts, const Look& look) const;
    void _aetheron(FigureParts& parts, const Look& look) const;

    Services& services_;
    std::string creature_id_ = "pipbit";
    bool silhouette_ = false;
    bool use_live_ = true;
    int preview_stage_ = 0;
    std::string preview_variant_ = "classic";
    std::string mood_override_;
    double sprite_scale_ = 1.0;
    bool contrast_aids_ = true;
    double idle_fps_ = IDLE_FPS;
    bool rests_unfocused_ = false;
    bool kept_pictures_ = true;
    struct Placement {
        double scale_x = 0.0;
        double scale_y = 0.0;
        double fraction_x = -1.0;
        double fraction_y = -1.0;
        friend bool operator==(const Placement&, const Placement&) = default;
    };
    Placement placement_;
    tk::Vec2 anchor_pos_;
    bool follow_anchor_ = false;
    double anim_ = 0.0;
    // Motion reduced, as of the last frame.
    bool still_ = false;
    std::string react_kind_;
    double react_time_ = 0.0;
    tk::BaselineText z_text_{"z", 22.0};
};

}  // namespace velloran
