#include "gfx/text/layout.h"

#include "gfx/text/line_breaks.h"

#include <hb.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace velloran::gfx::text {

namespace {

constexpr double kQuantum = 1024.0;

double quantized(double v) { return std::round(v * kQuantum) / kQuantum; }

// The code point at `at` and its length in bytes; a malformed byte reads as U+FFFD.
char32_t decode(std::string_view s, std::size_t at, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(at);
    length = 1;
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t c = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2;
        c = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        c = b0 & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        if (at + i >= s.size() || (byte(at + i) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    length = static_cast<std::size_t>(extra) + 1;
    return c;
}

// Characters that belong to the one before: combining marks, joiners, variation selectors,
// skin tones. (A grapheme is a character and these.)
bool joins_previous(char32_t c) {
    if (c < 0x300) return false;
    if (c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0100 && c <= 0xE01EF))
        return true;
    const hb_unicode_general_category_t category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

bool is_white(char32_t c) {
    return c == ' ' || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x205F || c == 0x3000;
}

struct ShapedGlyph {
    std::uint32_t id;
    std::uint16_t face;
    std::uint32_t cluster;  // byte of the text the glyph's cluster starts at
    double advance;
    double dx;
    double dy;
};

// A grapheme: what the caret steps over and what a long word is cut between.
struct Unit {
    std::size_t start;
    std::size_t end;
    double width;
    bool white;
    bool break_after;
};

// Shapes byte ranges of one text in one weight and size, a run per face of the chain.
class Shaper {
public:
    Shaper(const FontSet& fonts, Weight weight, double size, std::string_view text)
        : fonts_(fonts), weight_(weight), size_(size), text_(text), buffer_(hb_buffer_create()) {}
    ~Shaper() {
        hb_buffer_destroy(buffer_);
        for (hb_font_t* font : sized_) hb_font_destroy(font);
    }
    Shaper(const Shaper&) = delete;
    Shaper& operator=(const Shaper&) = delete;

    std::vector<ShapedGlyph> shape(std::size_t from, std::size_t to) {
        std::vector<ShapedGlyph> glyphs;
        if (fonts_.size(weight_) == 0) return glyphs;
        std::size_t run_start = from;
        std::size_t run_face = std::numeric_limits<std::size_t>::max();
        bool after_joiner = false;
        for (std::size_t at = from; at < to;) {
            std::size_t length = 1;
            const char32_t c = decode(text_, at, length);
            const bool joined = at > from && (after_joiner || joins_previous(c));
            const std::size_t face = joined ? run_face : fonts_.face_for(weight_, c);
            after_joiner = c == 0x200D;
            if (face != run_face && at > from) {
                shape_run(run_start, at, run_face, glyphs);
                run_start = at;
            }
            run_face = face;
            at += length;
        }
        if (to > run_start) shape_run(run_start, to, run_face, glyphs);
        return glyphs;
    }

private:
    void shape_run(std::size_t from, std::size_t to, std::size_t face_index, std::vector<ShapedGlyph>& out) {
        hb_buffer_clear_contents(buffer_);
        hb_buffer_add_utf8(buffer_, text_.data(), static_cast<int>(text_.size()), static_cast<unsigned>(from),
                           static_cast<int>(to - from));
        hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buffer_);
        hb_shape(sized(face_index), buffer_, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, nullptr);
        for (unsigned i = 0; i < count; ++i) {
            out.push_back({infos[i].codepoint, static_cast<std::uint16_t>(face_index), infos[i].cluster,
                           positions[i].x_advance / kQuantum, positions[i].x_offset / kQuantum,
                           -positions[i].y_offset / kQuantum});
        }
    }

    // The face at this size, in 1/1024 of a unit: each advance and each kerning value is
    // rounded to that on its own, so sums come out alike wherever the text is measured.
    hb_font_t* sized(std::size_t face_index) {
        if (sized_.size() <= face_index) sized_.resize(face_index + 1, nullptr);
        if (sized_[face_index] == nullptr) {
            hb_font_t* font = hb_font_create(hb_font_get_face(fonts_.face(weight_, face_index).shaper));
            const int scale = static_cast<int>(std::lround(size_ * kQuantum));
            hb_font_set_scale(font, scale, scale);
            sized_[face_index] = font;
        }
        return sized_[face_index];
    }

    const FontSet& fonts_;
    Weight weight_;
    double size_;
    std::string_view text_;
    hb_buffer_t* buffer_;
    std::vector<hb_font_t*> sized_;
};

// The graphemes of [from, to) with the widths of the glyphs shaped for it (a cluster's
// advance shared evenly by the graphemes it covers, as in a ligature), and where a line may
// end after each (`breaks` per byte of the text, from the line breaking rules).
std::vector<Unit> units_of(std::string_view text, std::size_t from, std::size_t to,
                           const std::vector<ShapedGlyph>& glyphs, const std::vector<BreakMark>& breaks) {
    std::vector<Unit> units;
    bool after_joiner = false;
    for (std::size_t at = from; at < to;) {
        std::size_t length = 1;
        const char32_t c = decode(text, at, length);
        if (units.empty() || !(after_joiner || joins_previous(c)))
            units.push_back({at, at + length, 0.0, is_white(c), false});
        else units.back().end = at + length;
        after_joiner = c == 0x200D;
        at += length;
    }
    for (Unit& unit : units) {
        const BreakMark b = breaks[unit.end - 1];
        unit.break_after = b == BreakMark::allow || b == BreakMark::must;
    }
    std::size_t u = 0;
    for (std::size_t g = 0; g < glyphs.size();) {
        const std::uint32_t cluster = glyphs[g].cluster;
        double advance = 0.0;
        std::size_t next = g;
        for (; next < glyphs.size() && glyphs[next].cluster == cluster; ++next) advance += glyphs[next].advance;
        const std::size_t cluster_end = next < glyphs.size() ? glyphs[next].cluster : to;
        while (u + 1 < units.size() && units[u + 1].start <= cluster) ++u;
        std::size_t last = u;
        while (last + 1 < units.size() && units[last + 1].start < cluster_end) ++last;
        if (!units.empty()) {
            const double share = advance / static_cast<double>(last - u + 1);
            for (std::size_t i = u; i <= last; ++i) units[i].width += share;
        }
        g = next;
    }
    return units;
}

// Where the line starting at unit `first` ends (a unit index): greedily as many units as fit,
// ending at the last break opportunity; a word that fills a line alone is cut between
// graphemes. Spaces at a line's end hang past the width. Units from `limit` on are left for
// later lines (a line that came out too wide once shaped on its own tries again shorter).
std::size_t line_end(const std::vector<Unit>& units, std::size_t first, double width, std::size_t limit) {
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    double x = 0.0;
    std::size_t candidate = kNone;
    std::size_t u = first;
    for (; u < limit; ++u) {
        if (u > first && units[u - 1].break_after) candidate = u;
        if (u > first && !units[u].white && x + units[u].width > width + 1e-9) break;
        x += units[u].width;
    }
    if (u == units.size()) return u;
    if (u == limit && units[u - 1].break_after) return u;
    return candidate != kNone ? candidate : u;
}

}  // namespace

Layout::Layout(const FontSet& fonts, const LayoutRequest& request) : size_(request.size), weight_(request.weight) {
    // Control characters have no glyphs: tabs (and newlines on one line) show as spaces.
    std::string shown(request.text);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 && (c != '\n' || request.ellipsis)) c = ' ';
    const bool bounded = request.width >= 0.0;
    const double width = bounded ? std::floor(request.width * kQuantum) / kQuantum : 0.0;
    const bool wrap = bounded && !request.ellipsis;

    std::vector<BreakMark> breaks(shown.size() + 1, BreakMark::none);
    Shaper shaper(fonts, weight_, size_, shown);
    const bool no_faces = fonts.size(weight_) == 0;

    // Adds one line of glyphs covering [from, to), the last `hanging` unit's space zeroed.
    const auto add_line = [&](std::size_t from, std::size_t to, std::vector<ShapedGlyph> shaped,
                              std::vector<Unit> units, bool hang) {
        if (hang && !units.empty() && units.back().white) {
            for (ShapedGlyph& g : shaped)
                if (g.cluster >= units.back().start) g.advance = 0.0;
            units.back().width = 0.0;
        }
        Line line;
        line.start = from;
        line.end = to;
        line.first_glyph = glyphs_.size();
        double pen = 0.0;
        double ascent = 0.0;
        double descent = 0.0;
        const auto measure = [&](std::size_t face_index) {
            const Face& face = fonts.face(weight_, face_index);
            const double k = size_ / face.units_per_em;
            ascent = std::max(ascent, quantized(face.ascender * k));
            descent = std::max(descent, quantized(face.descender * k));
        };
        if (!no_faces && shaped.empty()) measure(0);
        for (const ShapedGlyph& g : shaped) {
            glyphs_.push_back({g.id, g.face, pen + g.dx, g.dy});
            if (g.id == 0) ++missing_;
            pen += g.advance;
            measure(g.face);
        }
        line.glyph_count = glyphs_.size() - line.first_glyph;
        line.width = pen;
        line.ascent = ascent;
        line.descent = descent;
        std::vector<Stop> stops{{from, 0.0}};
        double x = 0.0;
        for (const Unit& unit : units) {
            x += unit.width;
            stops.push_back({unit.end, x});
        }
        lines_.push_back(line);
        stops_.push_back(std::move(stops));
    };

    std::size_t paragraph = 0;
    while (true) {
        const std::size_t end = request.ellipsis ? shown.size() : std::min(shown.find('\n', paragraph), shown.size());
        if (end > paragraph)
            line_breaks(std::string_view(shown).substr(paragraph, end - paragraph), breaks.data() + paragraph);
        std::vector<ShapedGlyph> shaped = shaper.shape(paragraph, end);
        std::vector<Unit> units = units_of(shown, paragraph, end, shaped, breaks);
        double total = 0.0;
        for (const ShapedGlyph& g : shaped) total += g.advance;

        if (request.ellipsis && bounded && total > width + 1e-9) {
            const bool has_ellipsis = fonts.size(weight_) > 0 &&
                                      fonts.has_glyph(weight_, fonts.face_for(weight_, U'\u2026'), U'\u2026');
            const std::string mark = has_ellipsis ? "\u2026" : "...";
            Shaper mark_shaper(fonts, weight_, size_, mark);
            std::vector<ShapedGlyph> tail = mark_shaper.shape(0, mark.size());
            double tail_width = 0.0;
            for (const ShapedGlyph& g : tail) tail_width += g.advance;
            std::size_t kept = 0;
            double kept_width = 0.0;
            while (kept < units.size() && kept_width + units[kept].width + tail_width <= width + 1e-9)
                kept_width += units[kept++].width;
            // The kept letters keep the glyphs they were measured with, unless the cut splits
            // a cluster (a ligature): then they are shaped again, and may give up more letters.
            std::vector<ShapedGlyph> line;
            std::size_t cut = paragraph;
            while (true) {
                cut = kept > 0 ? units[kept - 1].end : paragraph;
                const auto end_glyph = std::partition_point(shaped.begin(), shaped.end(),
                                                            [cut](const ShapedGlyph& g) { return g.cluster < cut; });
                if (end_glyph == shaped.end() || end_glyph->cluster == cut) {
                    line.assign(shaped.begin(), end_glyph);
                    break;
                }
                line = shaper.shape(paragraph, cut);
                double reshaped = tail_width;
                for (const ShapedGlyph& g : line) reshaped += g.advance;
                if (reshaped <= width + 1e-9 || kept == 0) break;
                --kept;
            }
            std::vector<Unit> line_units(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(kept));
            double line_width = 0.0;
            for (ShapedGlyph g : tail) {
                g.cluster = static_cast<std::uint32_t>(cut);
                line.push_back(g);
            }
            for (const ShapedGlyph& g : line) line_width += g.advance;
            // The mark takes up the room the cut left, so a cut line fills its width and
            // keeps its place whatever the alignment.
            if (!line.empty() && line_width < width) line.back().advance += width - line_width;
            add_line(paragraph, cut, std::move(line), std::move(line_units), false);
            ellipsized_ = true;
        } else if (!wrap || total <= width + 1e-9) {
            add_line(paragraph, end, std::move(shaped), std::move(units), false);
        } else {
            // A line break ends kerning and ligatures: a line cut inside a word is shaped on
            // its own. Between spaces the paragraph's glyphs already are the line's (a space
            // at the end hangs with no width, so its kerning is lost anyway).
            for (std::size_t first = 0, last = 0; first < units.size(); first = last) {
                last = line_end(units, first, width, units.size());
                std::vector<ShapedGlyph> line;
                std::vector<Unit> line_units;
                while (true) {
                    const std::size_t from = units[first].start;
                    const std::size_t to = units[last - 1].end;
                    const bool clean_start = first == 0 || units[first - 1].white;
                    const bool clean_end = last == units.size() || units[last - 1].white;
                    if (clean_start && clean_end) {
                        const auto at = [&](std::size_t byte) {
                            return std::partition_point(shaped.begin(), shaped.end(),
                                                        [byte](const ShapedGlyph& g) { return g.cluster < byte; });
                        };
                        line.assign(at(from), at(to));
                        line_units.assign(units.begin() + static_cast<std::ptrdiff_t>(first),
                                          units.begin() + static_cast<std::ptrdiff_t>(last));
                        break;
                    }
                    line = shaper.shape(from, to);
                    line_units = units_of(shown, from, to, line, breaks);
                    double shaped_width = 0.0;
                    for (const Unit& unit : line_units) shaped_width += unit.width;
                    const bool hangs = last < units.size() && units[last - 1].white;
                    if (hangs) shaped_width -= line_units.back().width;
                    if (shaped_width <= width + 1e-9 || last - first <= (hangs ? 2u : 1u)) break;
                    last = line_end(units, first, width, last - 1);
                }
                add_line(units[first].start, units[last - 1].end, std::move(line), std::move(line_units),
                         last < units.size());
            }
        }
        if (end >= shown.size()) break;
        paragraph = end + 1;
    }

    double top = 0.0;
    for (const Line& line : lines_) width_ = std::max(width_, line.width);
    const double room = bounded ? width : width_;
    const double share = request.align == Align::center ? 0.5 : request.align == Align::right ? 1.0 : 0.0;
    for (Line& line : lines_) {
        line.top = top;
        top += line.height();
        line.x = std::floor((room - line.width) * share * kQuantum) / kQuantum;
    }
    height_ = top;
}

double Layout::x_of(std::size_t index) const {
    if (lines_.empty()) return 0.0;
    std::size_t which = lines_.size() - 1;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (index < lines_[i].end ||
            (index == lines_[i].end && (i + 1 == lines_.size() || index < lines_[i + 1].start))) {
            which = i;
            break;
        }
    }
    const std::vector<Stop>& stops = stops_[which];
    double x = stops.front().x;
    for (const Stop& stop : stops) {
        if (stop.index > index) break;
        x = stop.x;
    }
    return lines_[which].x + x;
}

std::size_t Layout::index_at(double x) const {
    if (lines_.empty()) return 0;
    const std::vector<Stop>& stops = stops_.front();
    x -= lines_.front().x;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (x < stops[i].x) return x < (stops[i - 1].x + stops[i].x) * 0.5 ? stops[i - 1].index : stops[i].index;
    }
    return stops.back().index;
}

InkBox Layout::line_ink(const FontSet& fonts, std::size_t index) const {
    const Line& line = lines_[index];
    double x0 = std::numeric_limits<double>::max();
    double y0 = x0;
    double x1 = std::numeric_limits<double>::lowest();
    double y1 = x1;
    for (std::size_t i = line.first_glyph; i < line.first_glyph + line.glyph_count; ++i) {
        const PlacedGlyph& g = glyphs_[i];
        const Face& face = fonts.face(weight_, g.face);
        hb_glyph_extents_t e{};
        if (!hb_font_get_glyph_extents(face.shaper, g.id, &e) || e.width == 0 || e.height == 0) continue;
        const double k = size_ / face.units_per_em;
        const double left = line.x + g.x + e.x_bearing * k;
        const double top = line.baseline() + g.y - e.y_bearing * k;
        x0 = std::min(x0, left);
        x1 = std::max(x1, left + e.width * k);
        y0 = std::min(y0, top);
        y1 = std::max(y1, top - e.height * k);
    }
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

InkBox Layout::ink(const FontSet& fonts) const {
    InkBox all;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const InkBox b = line_ink(fonts, i);
        if (b.empty()) continue;
        if (all.empty()) {
            all = b;
            continue;
        }
        const double x1 = std::max(all.x + all.w, b.x + b.w);
        const double y1 = std::max(all.y + all.h, b.y + b.h);
        all.x = std::min(all.x, b.x);
        all.y = std::min(all.y, b.y);
        all.w = x1 - all.x;
        all.h = y1 - all.y;
    }
    return all;
}

}  // namespace velloran::gfx::text
