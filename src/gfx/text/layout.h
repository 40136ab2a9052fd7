#pragma once
// Text shaped with HarfBuzz and set into lines: wrapped at a width on the break
// opportunities of Unicode's line breaking (a word longer than the line is cut between
// characters, with no hyphen), or kept to one line that ends in "…" when it is too long;
// lines aligned, measured by the faces they use, with the caret positions a text field
// needs. Positions are in the units the text's size is given in, kept to 1/1024 of one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gfx/text/font_set.h"

namespace velloran::gfx::text {

enum class Align : std::uint8_t { left, center, right };

struct LayoutRequest {
    std::string_view text;
    double size = 16.0;
    Weight weight = Weight::regular;
    // Lines are wrapped at this width; negative means unbounded (one line per paragraph).
    double width = -1.0;
    // One line whatever the newlines, cut with an ellipsis at `width`, never wrapped.
    bool ellipsis = false;
    Align align = Align::left;
};

struct PlacedGlyph {
    std::uint32_t id = 0;
    std::uint16_t face = 0;  // within the chain of the layout's weight
    double x = 0.0;          // from the line's left edge
    double y = 0.0;          // from the line's baseline, downwards
};

struct Line {
    std::size_t start = 0;  // bytes of the text the line shows
    std::size_t end = 0;
    std::size_t first_glyph = 0;
    std::size_t glyph_count = 0;
    double x = 0.0;  // left edge, after alignment
    double top = 0.0;
    double width = 0.0;
    double ascent = 0.0;
    double descent = 0.0;
    double baseline() const { return top + ascent; }
    double height() const { return ascent + descent; }
};

struct InkBox {
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;
    bool empty() const { return w <= 0.0 || h <= 0.0; }
};

class Layout {
public:
    Layout() = default;
    Layout(const FontSet& fonts, const LayoutRequest& request);

    const std::vector<Line>& lines() const { return lines_; }
    const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
    double size() const { return size_; }
    Weight weight() const { return weight_; }
    // The logical extent: the widest line, and the lines' heights added up.
    double width() const { return width_; }
    double height() const { return height_; }
    bool is_ellipsized() const { return ellipsized_; }
    // Where the caret before byte `index` stands (nearest grapheme boundary at or before it).
    double x_of(std::size_t index) const;
    // The grapheme boundary on the first line nearest to x.
    std::size_t index_at(double x) const;
    // What the glyphs cover, from their outlines (empty for empty text).
    InkBox ink(const FontSet& fonts) const;
    InkBox line_ink(const FontSet& fonts, std::size_t line) const;
    // Glyphs no face of the chain had (drawn as the first face's empty box).
    std::size_t missing_glyphs() const { return missing_; }

private:
    struct Stop {
        std::size_t index;
        double x;
    };

    std::vector<Line> lines_;
    std::vector<PlacedGlyph> glyphs_;
    // Per line, the caret positions at its grapheme boundaries, start to end.
    std::vector<std::vector<Stop>> stops_;
    double size_ = 0.0;
    Weight weight_ = Weight::regular;
    double width_ = 0.0;
    double height_ = 0.0;
    bool ellipsized_ = false;
    std::size_t missing_ = 0;
};

}  // namespace velloran::gfx::text
