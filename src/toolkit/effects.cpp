/*
 * Runs short-lived particles and floating texts in two fixed pools, where a life of zero marks a
 * free slot. burst() and float_text() fill the next slot of a ring and switch animation on,
 * process() ages the slots and frees the expired ones, and draw_self() derives fade and movement
 * from age divided by life. paint_bounds() runs the same drawing against a probe canvas, so the
 * repainted area follows what is drawn. Disabling the layer empties both pools.
 */
#include "toolkit/effects.h"

#include <algorithm>
#include <cmath>

#include "gfx/bounds_canvas.h"
#include "gfx/canvas.h"
#include "toolkit/widget_tree.h"

namespace velloran::tk {

EffectsLayer::EffectsLayer() {
    set_pointer_filter(PointerFilter::ignore);
    for (FloatingText& text : texts_) {
        text.text.reserve(16);
    }
}

// The low 24 bits divided by 2^24 give a value from 0 up to, but not including, 1. The seed must
// never be zero, or xorshift would return zero forever.
double EffectsLayer::_next_unit() {
    // xorshift32: plenty for scattering sparks.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<double>(seed_ & 0xffffff) / static_cast<double>(0x1000000);
}

void EffectsLayer::burst(const Burst& burst) {
    if (!enabled_ || burst.life <= 0.0) {
        return;
    }
    set_animating(true);
    const int count = std::clamp(burst.count, 0, static_cast<int>(kMaxParticles));
    for (int i = 0; i < count; ++i) {
        // The ring hands out slots in start order without looking for a free one, so a full pool
        // loses its earliest-started particle first. Starting at slot 250, ten particles take 250
        // to 255 and then 0 to 3.
        Particle& p = particles_[next_particle_];
        next_particle_ = (next_particle_ + 1) % kMaxParticles;
        // Centring the random unit on zero puts half of `spread` on each side of the direction.
        // Below, life varies from 75 to 100 % and size from 70 to 130 %, so a size of 6 gives 4.2
        // to 7.8.
        const double angle = burst.direction + (_next_unit() - 0.5) * burst.spread;
        const double speed = burst.speed * (0.5 + 0.5 * _next_unit());
        p.position = burst.origin;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.age = 0.0;
        p.life = burst.life * (0.75 + 0.25 * _next_unit());
        p.size = burst.size * (0.7 + 0.6 * _next_unit());
        p.gravity = burst.gravity;
        p.spin = (_next_unit() - 0.5) * 6.0;
        p.color = burst.color;
        p.shape = burst.shape;
    }
}

void EffectsLayer::float_text(std::string_view text, Vec2 at, Color color, double size, double seconds, double rise) {
    if (!enabled_ || seconds <= 0.0 || text.empty()) {
        return;
    }
    set_animating(true);
    FloatingText& slot = texts_[next_text_];
    next_text_ = (next_text_ + 1) % kMaxTexts;
    slot.text.assign(text);
    slot.start = at;
    slot.age = 0.0;
    slot.life = seconds;
    slot.rise = rise;
    slot.size = size;
    slot.color = color;
}

void EffectsLayer::clear() {
    for (Particle& p : particles_) p.life = 0.0;
    for (FloatingText& t : texts_) t.life = 0.0;
    set_animating(false);
}

Rect EffectsLayer::paint_bounds() const {
    // The layer covers a whole screen; only where its particles and texts are repaints.
    if (!is_active()) return {};
    BoundsCanvas probe;
    // draw_self() is not const because it may create text layouts, hence the cast. An unbounded
    // probe falls back to the widget's own bounds.
    const_cast<EffectsLayer*>(this)->draw_self(probe);
    return probe.is_unbounded() ? Widget::paint_bounds() : probe.bounds().grown(0.5);
}

void EffectsLayer::set_enabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled_) clear();
}

void EffectsLayer::set_allowed(std::function<bool()> allowed) {
    allowed_ = std::move(allowed);
    // Asking at once settles the state before the next frame. A null callback leaves the current
    // state as it is.
    if (allowed_) set_enabled(allowed_());
}

std::size_t EffectsLayer::particle_count() const {
    return static_cast<std::size_t>(
        std::count_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.life > 0.0; }));
}

std::size_t EffectsLayer::particle_count(ParticleShape shape) const {
    return static_cast<std::size_t>(std::count_if(
        particles_.begin(), particles_.end(), [shape](const Particle& p) { return p.life > 0.0 && p.shape == shape; }));
}

// Copies come in slot order, so once the ring has wrapped a newer text can precede an older one.
std::vector<std::string> EffectsLayer::running_texts() const {
    std::vector<std::string> texts;
    for (const FloatingText& t : texts_)
        if (t.life > 0.0) texts.push_back(t.text);
    return texts;
}

std::size_t EffectsLayer::text_count() const {
    return static_cast<std::size_t>(
        std::count_if(texts_.begin(), texts_.end(), [](const FloatingText& t) { return t.life > 0.0; }));
}

void EffectsLayer::process(double dt) {
    if (allowed_ && allowed_() != enabled_) set_enabled(!enabled_);
    // Repainted every frame while anything flies (and once more where it last was).
    set_animating(is_active());
    // The animating flag was set before this ageing step, so an effect that expires now keeps it
    // on until the next frame finds the pools empty.
    for (Particle& p : particles_) {
        if (p.life <= 0.0) continue;
        p.age += dt;
        if (p.age >= p.life) {
            p.life = 0.0;
            continue;
        }
        p.velocity.y += p.gravity * dt;
        // A little drag so bursts slow down and hang before they fade.
        const double drag = std::exp(-2.2 * dt);
        // The exponential makes drag independent of the frame rate: two half steps multiply to the
        // same factor as one whole step. At 1/60 s the factor is about 0.964.
        p.velocity = p.velocity * drag;
        p.position = p.position + p.velocity * dt;
    }
    for (FloatingText& t : texts_) {
        if (t.life <= 0.0) continue;
        t.age += dt;
        if (t.age >= t.life) t.life = 0.0;
    }
}

TextLayout* EffectsLayer::_shaped(FloatingText& text) {
    if (tree() == nullptr) return nullptr;
    const TextContext* context = &tree()->text_context();
    if (context != text_context_) {
        // A new tree: every slot shapes again with its fonts.
        for (FloatingText& slot : texts_) slot.layout.reset();
        text_context_ = context;
    }
    if (!text.layout) {
        text.layout = std::make_unique<TextLayout>(*context);
        text.layout->set_font_weight(FontWeight::bold);
    }
    // Text and size are passed on at each call because float_text() refills a slot without
    // touching its layout.
    text.layout->set_text(text.text);
    text.layout->set_font_size(text.size);
    return text.layout.get();
}

// `fade` scales both opacity and radius, but the radius never shrinks below 60 % of the size.
void EffectsLayer::_draw_particle(Canvas& canvas, const Particle& p, double fade) {
    const Color color = p.color.with_alpha(p.color.a * fade);
    const double r = p.size * (0.6 + 0.4 * fade);
    const Vec2 c = p.position;
    switch (p.shape) {
        case ParticleShape::dot:
            canvas.fill_circle(c, r, color);
            break;
        case ParticleShape::spark: {
            // A four-pointed star, turning as it flies.
            std::array<Vec2, 8> star{};
            const double turn = p.spin * p.age;
            for (std::size_t i = 0; i < star.size(); ++i) {
                const double angle = turn + static_cast<double>(i) * std::numbers::pi / 4.0;
                // Even corners are points and odd ones notches, 45 degrees apart: r = 10 gives
                // reaches of 16 and 4.5.
                const double reach = i % 2 == 0 ? r * 1.6 : r * 0.45;
                star[i] = {c.x + std::cos(angle) * reach, c.y + std::sin(angle) * reach};
            }
            canvas.fill_polygon(star, color);
            break;
        }
        case ParticleShape::heart: {
            canvas.fill_circle({c.x - r * 0.5, c.y - r * 0.2}, r * 0.58, color);
            canvas.fill_circle({c.x + r * 0.5, c.y - r * 0.2}, r * 0.58, color);
            const std::array<Vec2, 3> tip{{{c.x - r * 1.05, c.y}, {c.x + r * 1.05, c.y}, {c.x, c.y + r * 1.15}}};
            canvas.fill_polygon(tip, color);
            break;
        }
        case ParticleShape::bubble:
            canvas.arc(c, r, 0.0, 2.0 * std::numbers::pi, 18, std::max(1.5, r * 0.22), color);
            canvas.fill_circle({c.x - r * 0.35, c.y - r * 0.35}, r * 0.2, color);
            break;
        case ParticleShape::crumb: {
            const double turn = p.spin * p.age;
            std::array<Vec2, 4> square{};
            for (std::size_t i = 0; i < square.size(); ++i) {
                const double angle = turn + static_cast<double>(i) * std::numbers::pi / 2.0;
                square[i] = {c.x + std::cos(angle) * r * 0.8, c.y + std::sin(angle) * r * 0.8};
            }
            canvas.fill_polygon(square, color);
            break;
        }
        case ParticleShape::note:
            canvas.fill_circle({c.x - r * 0.3, c.y + r * 0.6}, r * 0.55, color);
            canvas.line({c.x + r * 0.2, c.y + r * 0.6}, {c.x + r * 0.2, c.y - r * 1.1}, std::max(1.5, r * 0.22), color);
            canvas.line({c.x + r * 0.2, c.y - r * 1.1}, {c.x + r * 0.9, c.y - r * 0.6}, std::max(1.5, r * 0.22), color);
            break;
    }
}

void EffectsLayer::draw_self(Canvas& canvas) {
    for (const Particle& p : particles_) {
        if (p.life <= 0.0) continue;
        // Skipping free slots also keeps this division away from zero. Squaring t holds the fade
        // back early: at half life the opacity factor is still 0.75.
        const double t = p.age / p.life;
        _draw_particle(canvas, p, 1.0 - t * t);
    }
    for (FloatingText& text : texts_) {
        if (text.life <= 0.0) continue;
        const double t = text.age / text.life;
        // Fully visible for the first third, then fading while it keeps rising.
        const double fade = t < 0.35 ? 1.0 : std::max(0.0, 1.0 - (t - 0.35) / 0.65);
        // The rise is fast at first and slows towards the end. At half life `eased` is 0.75, so a
        // rise of 48 has already covered 36 units.
        const double eased = 1.0 - (1.0 - t) * (1.0 - t);
        const Vec2 at{text.start.x, text.start.y - text.rise * eased - text.size * 0.6};
        const Color color = text.color.with_alpha(text.color.a * fade);
        if (TextLayout* layout = _shaped(text)) {
            // The shaped width is used to centre the text on `at`. Without a tree there is no
            // layout, and canvas.text() does the centring.
            canvas.text_layout(*layout, {at.x - layout->size().w * 0.5, at.y}, color);
        } else {
            canvas.text(text.text, at, text.size, color, TextAlign::center, FontWeight::bold);
        }
    }
}

}  // namespace velloran::tk
