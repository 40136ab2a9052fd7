#pragma once
// Short-lived flourishes drawn over a screen: bursts of small particles and numbers that
// float up and fade. Pools are fixed, so a running effect allocates nothing per frame.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "gfx/color.h"
#include "gfx/text_layout.h"
#include "toolkit/widget.h"

namespace velloran::tk {

enum class ParticleShape : std::uint8_t { dot, spark, heart, bubble, crumb, note };

// One burst: `count` particles leave `origin` (in the layer's own coordinates) within
// `spread` radians around `direction` (0 along +x, -pi/2 straight up).
struct Burst {
    Vec2 origin;
    Color color;
    int count = 12;
    ParticleShape shape = ParticleShape::dot;
    double speed = 160.0;  // units per second at the start; each particle gets 50..100 %
    double life = 0.7;     // seconds
    double size = 6.0;
    double gravity = 0.0;  // units per second squared, downwards
    double direction = -std::numbers::pi / 2.0;
    double spread = 2.0 * std::numbers::pi;
};

class EffectsLayer : public Widget {
public:
    static constexpr std::size_t kMaxParticles = 256;
    static constexpr std::size_t kMaxTexts = 16;
    static constexpr double kTextSeconds = 0.8;

    EffectsLayer();

    // Starts a burst; when the pool is full the oldest particles make room.
    void burst(const Burst& burst);
    // A text centred on `at` that rises `rise` units and fades out over `seconds`.
    void float_text(std::string_view text, Vec2 at, Color color, double size = 26.0, double seconds = kTextSeconds,
                    double rise = 48.0);
    // Drops everything running.
    void clear();
    // A disabled layer starts nothing (reduced motion).
    void set_enabled(bool enabled);
    bool is_enabled() const { return enabled_; }
    // Asked at every frame: the layer is enabled while it answers true (for example while
    // the player has not asked for reduced motion). Null stops asking.
    void set_allowed(std::function<bool()> allowed);

    bool is_active() const { return particle_count() > 0 || text_count() > 0; }
    std::size_t particle_count() const;
    // Running particles of one shape.
    std::size_t particle_count(ParticleShape shape) const;
    std::size_t text_count() const;
    // The texts floating now, oldest slot first.
    std::vector<std::string> running_texts() const;

    Rect paint_bounds() const override;
    std::string_view kind() const override { return "EffectsLayer"; }

protected:
    void process(double dt) override;
    void draw_self(Canvas& canvas) override;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        double age = 0.0;
        double life = 0.0;  // 0 when the slot is free
        double size = 0.0;
        double gravity = 0.0;
        double spin = 0.0;
        Color color;
        ParticleShape shape = ParticleShape::dot;
    };
    struct FloatingText {
        std::string text;
        // Shaped once when the text starts, so a running number costs no shaping and no
        // allocation per frame.
        std::unique_ptr<TextLayout> layout;
        Vec2 start;
        double age = 0.0;
        double life = 0.0;  // 0 when the slot is free
        double rise = 0.0;
        double size = 0.0;
        Color color;
    };

    // A small generator of its own keeps bursts varied without a platform dependency.
    double _next_unit();
    static void _draw_particle(Canvas& canvas, const Particle& particle, double fade);
    // The slot's layout holding its text, made on first use inside a tree; null outside one.
    TextLayout* _shaped(FloatingText& text);

    std::array<Particle, kMaxParticles> particles_{};
    std::array<FloatingText, kMaxTexts> texts_{};
    std::size_t next_particle_ = 0;
    std::size_t next_text_ = 0;
    std::uint32_t seed_ = 0x9e3779b9u;
    bool enabled_ = true;
    std::function<bool()> allowed_;
    const TextContext* text_context_ = nullptr;
};

}  // namespace velloran::tk
