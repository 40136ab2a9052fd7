/*
 * Sizes and positions child widgets for the box, grid, flow and margin containers, and lets a
 * panel draw its background and report its opaque areas. Each container works in two steps:
 * compute_min_size reports the space its visible children need for a given width, and
 * layout_children then hands each child a rectangle through place_child. Widths are settled before
 * heights, because a child's height is asked for at the width it will get. Both steps share one
 * helper per container, so measuring and placing follow the same rules. Setters store a value and
 * queue a layout instead of moving children themselves.
 */
#include "toolkit/containers.h"

#include <algorithm>
#include <cmath>

#include "gfx/canvas.h"

namespace velloran::tk {

// Works in whole units so slot edges stay on whole units when the minimums are whole. With
// minimums 10, 20, 30, the first and third expanding and 71.5 available, 11.5 is left: each
// expander gets 5, the first also takes the odd unit, the last takes the 0.5, giving 16, 20, 35.5.
// `expands` must have an entry for each minimum.
std::vector<double> distribute_sizes(const std::vector<double>& minimums, const std::vector<bool>& expands,
                                     double available) {
    std::vector<double> out(minimums.begin(), minimums.end());
    double used = 0.0;
    for (double m : minimums) used += m;
    const double leftover = available - used;
    const auto expanders = static_cast<double>(std::count(expands.begin(), expands.end(), true));
    // Slots never shrink below their minimums, so the result can add up to more than `available`.
    // This return also keeps the division by `expanders` below from seeing zero.
    if (leftover <= 0.0 || expanders == 0.0) return out;

    const double whole = std::floor(leftover);
    const double share = std::floor(whole / expanders);
    double remainder = whole - share * expanders;
    std::size_t last = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!expands[i]) continue;
        out[i] += share;
        if (remainder > 0.0) {
            out[i] += 1.0;
            remainder -= 1.0;
        }
        // Remembers the latest expander so the fraction lands there; at least one exists because
        // of the early return above.
        last = i;
    }
    out[last] += leftover - whole;
    return out;
}

namespace {

// Gaps lie only between items: three items have two gaps, and zero or one item has none. The check
// also keeps count - 1 from wrapping around at zero.
double spacing_total(std::size_t count, double spacing) {
    return count > 1 ? spacing * static_cast<double>(count - 1) : 0.0;
}

// Content larger than its space starts at 0 whatever the alignment, so the overflow goes past the
// end and the first child stays in view. Centering rounds to a whole unit: 7 free gives an offset
// of 4.
double align_offset(BoxAlign align, double free_space) {
    if (free_space <= 0.0) return 0.0;
    switch (align) {
        case BoxAlign::start:
            return 0.0;
        case BoxAlign::center:
            return std::round(free_space * 0.5);
        case BoxAlign::end:
            return free_space;
    }
    return 0.0;
}

}  // namespace

// --- BoxContainer -----------------------------------------------------------------------

BoxContainer::BoxContainer(Orientation orientation) : orientation_(orientation) {}

void BoxContainer::set_spacing(double spacing) {
    if (spacing == spacing_) return;
    spacing_ = spacing;
    queue_layout();
}

void BoxContainer::set_alignment(BoxAlign alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    queue_layout();
}

// Keeps child order, since callers match this list by index with their width, minimum and expand
// lists. The pointers are borrowed from children().
std::vector<Widget*> BoxContainer::_visible_children() const {
    std::vector<Widget*> out;
    out.reserve(children().size());
    for (const auto& c : children())
        if (c->is_visible()) out.push_back(c.get());
    return out;
}

// The width each child will be laid out at when the box is `width` wide.
std::vector<double> BoxContainer::_child_widths(const std::vector<Widget*>& kids, double width) {
    std::vector<double> mins;
    mins.reserve(kids.size());
    for (Widget* c : kids) mins.push_back(c->minimum_size().w);
    // An unbounded width has no leftover to share and nothing to fill, so each child is measured
    // at its own minimum.
    if (!std::isfinite(width)) return mins;
    if (orientation_ == Orientation::horizontal) {
        std::vector<bool> expands;
        for (Widget* c : kids) expands.push_back(c->is_h_expand());
        return distribute_sizes(mins, expands, width - spacing_total(kids.size(), spacing_));
    }
    // In a vertical box, a filling child takes the full width even if its minimum is larger; the
    // others keep their minimum, cut to the box.
    for (std::size_t i = 0; i < kids.size(); ++i)
        mins[i] = kids[i]->h_sizing() == Sizing::fill ? width : std::min(mins[i], width);
    return mins;
}

Size BoxContainer::compute_min_size(double width) {
    const std::vector<Widget*> kids = _visible_children();
    const std::vector<double> widths = _child_widths(kids, width);
    Size out;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        // The reported width adds up or compares plain minimums, not widths[i], which may already
        // include a share of `width`. Only the height depends on the width passed in.
        const double min_w = kids[i]->minimum_size().w;
        const double h = kids[i]->minimum_size(widths[i]).h;
        if (orientation_ == Orientation::vertical) {
            out.w = std::max(out.w, min_w);
            out.h += h;
        } else {
            out.w += min_w;
            out.h = std::max(out.h, h);
        }
    }
    const double gaps = spacing_total(kids.size(), spacing_);
    (orientation_ == Orientation::vertical ? out.h : out.w) += gaps;
    return out;
}

void BoxContainer::layout_children() {
    const std::vector<Widget*> kids = _visible_children();
    if (kids.empty()) return;
    const Rect area = local_rect();
    const double gaps = spacing_total(kids.size(), spacing_);
    std::vector<bool> expands(kids.size(), false);
    bool any_expand = false;
    std::vector<double> sizes;

    if (orientation_ == Orientation::vertical) {
        const std::vector<double> widths = _child_widths(kids, area.w);
        std::vector<double> mins;
        for (std::size_t i = 0; i < kids.size(); ++i) {
            mins.push_back(kids[i]->minimum_size(widths[i]).h);
            expands[i] = kids[i]->is_v_expand();
            any_expand = any_expand || expands[i];
        }
        sizes = distribute_sizes(mins, expands, area.h - gaps);
        double used = gaps;
        for (double s : sizes) used += s;
        // An expanding child already absorbs the free space, so alignment matters only when none
        // expands.
        double y = any_expand ? 0.0 : align_offset(alignment_, area.h - used);
        for (std::size_t i = 0; i < kids.size(); ++i) {
            place_child(*kids[i], {0.0, y, area.w, sizes[i]});
            y += sizes[i] + spacing_;
        }
    } else {
        // These widths already had the gaps subtracted before sharing, so `gaps` is added to
        // `used` only to find the space left for alignment.
        sizes = _child_widths(kids, area.w);
        double used = gaps;
        for (std::size_t i = 0; i < kids.size(); ++i) {
            any_expand = any_expand || kids[i]->is_h_expand();
            used += sizes[i];
        }
        double x = any_expand ? 0.0 : align_offset(alignment_, area.w - used);
        for (std::size_t i = 0; i < kids.size(); ++i) {
            place_child(*kids[i], {x, 0.0, sizes[i], area.h});
            x += sizes[i] + spacing_;
        }
    }
}

// --- Grid -------------------------------------------------------------------------------

Grid::Grid(int columns) : columns_(std::max(1, columns)) {}

void Grid::set_columns(int columns) {
    // Clamped before the comparison, so asking for 0 on a one-column grid counts as no change. At
    // least one column is required by the divisions and remainders by `cols` in _plan.
    columns = std::max(1, columns);
    if (columns == columns_) return;
    columns_ = columns;
    queue_layout();
}

void Grid::set_h_spacing(double spacing) {
    h_spacing_ = spacing;
    queue_layout();
}

void Grid::set_v_spacing(double spacing) {
    v_spacing_ = spacing;
    queue_layout();
}

// Fills cells row by row: cell i sits in column i % cols and row i / cols. Column widths must be
// final before the second loop, which measures row heights at them. Row heights stay at their
// minimums here; layout_children shares out spare height.
Grid::Plan Grid::_plan(double width) {
    Plan p;
    for (const auto& c : children())
        if (c->is_visible()) p.cells.push_back(c.get());
    const auto cols = static_cast<std::size_t>(columns_);
    // With fewer cells than columns, the unused columns get neither width nor spacing.
    const std::size_t used_cols = std::min(cols, p.cells.size());
    // Rounds up so a partly filled last row counts: 5 cells in 2 columns make 3 rows, and no cells
    // make 0.
    const std::size_t rows = (p.cells.size() + cols - 1) / cols;

    std::vector<double> col_min(used_cols, 0.0);
    std::vector<bool> col_expand(used_cols, false);
    for (std::size_t i = 0; i < p.cells.size(); ++i) {
        const std::size_t c = i % cols;
        col_min[c] = std::max(col_min[c], p.cells[i]->minimum_size().w);
        col_expand[c] = col_expand[c] || p.cells[i]->is_h_expand();
    }
    p.col_widths = std::isfinite(width)
                       ? distribute_sizes(col_min, col_expand, width - spacing_total(used_cols, h_spacing_))
                       : col_min;
    p.row_heights.assign(rows, 0.0);
    p.row_expand.assign(rows, false);
    for (std::size_t i = 0; i < p.cells.size(); ++i) {
        Widget* cell = p.cells[i];
        const double col_w = p.col_widths[i % cols];
        const double w = cell->h_sizing() == Sizing::fill ? col_w : std::min(cell->minimum_size().w, col_w);
        const std::size_t r = i / cols;
        p.row_heights[r] = std::max(p.row_heights[r], cell->minimum_size(w).h);
        p.row_expand[r] = p.row_expand[r] || cell->is_v_expand();
    }
    return p;
}

Size Grid::compute_min_size(double width) {
    const Plan p = _plan(width);
    Size out;
    // Column minimums are computed again because p.col_widths may have been stretched to fill
    // `width`, which would make the grid report the offered width as its need.
    std::vector<double> col_min(p.col_widths.size(), 0.0);
    const auto cols = static_cast<std::size_t>(columns_);
    for (std::size_t i = 0; i < p.cells.size(); ++i)
        col_min[i % cols] = std::max(col_min[i % cols], p.cells[i]->minimum_size().w);
    for (double w : col_min) out.w += w;
    out.w += spacing_total(col_min.size(), h_spacing_);
    for (double h : p.row_heights) out.h += h;
    out.h += spacing_total(p.row_heights.size(), v_spacing_);
    return out;
}

void Grid::layout_children() {
    const Plan p = _plan(rect().w);
    if (p.cells.empty()) return;
    const std::size_t rows = p.row_heights.size();
    const std::vector<double> heights = distribute_sizes(p.row_heights, p.row_expand,
                                                         rect().h - spacing_total(rows, v_spacing_));
    const auto cols = static_cast<std::size_t>(columns_);
    double y = 0.0;
    for (std::size_t r = 0; r < rows; ++r) {
        double x = 0.0;
        for (std::size_t c = 0; c < cols; ++c) {
            const std::size_t i = r * cols + c;
            // The last row may have fewer cells than columns.
            if (i >= p.cells.size()) break;
            place_child(*p.cells[i], {x, y, p.col_widths[c], heights[r]});
            x += p.col_widths[c] + h_spacing_;
        }
        y += heights[r] + v_spacing_;
    }
}

// --- FlowRow ----------------------------------------------------------------------------

void FlowRow::set_h_spacing(double spacing) {
    h_spacing_ = spacing;
    queue_layout();
}

void FlowRow::set_v_spacing(double spacing) {
    v_spacing_ = spacing;
    queue_layout();
}

void FlowRow::set_alignment(BoxAlign alignment) {
    alignment_ = alignment;
    queue_layout();
}

// Breaks lines greedily. At width 100 with spacing 10, children of 40, 40 and 30 give a first line
// of 90, and the third starts a new line because 90 + 10 + 30 exceeds 100. With an infinite width
// that test never succeeds, so everything stays on one line.
std::vector<FlowRow::Line> FlowRow::_lines(double width) {
    std::vector<Line> out;
    for (const auto& c : children()) {
        if (!c->is_visible()) continue;
        // A child wider than the row is cut to the row width, and its height is then measured at
        // that narrower width.
        const double w = std::isfinite(width) ? std::min(c->minimum_size().w, width) : c->minimum_size().w;
        if (out.empty() || (!out.back().items.empty() && out.back().width + h_spacing_ + w > width)) out.emplace_back();
        Line& line = out.back();
        if (!line.items.empty()) line.width += h_spacing_;
        line.items.push_back(c.get());
        line.widths.push_back(w);
        line.width += w;
        line.height = std::max(line.height, c->minimum_size(w).h);
    }
    return out;
}

Size FlowRow::compute_min_size(double width) {
    Size out;
    // The widest single child is the least width needed, since the rest can wrap; the height comes
    // from the lines that form at `width`.
    for (const auto& c : children())
        if (c->is_visible()) out.w = std::max(out.w, c->minimum_size().w);
    const std::vector<Line> ls = _lines(width);
    for (const Line& l : ls) out.h += l.height;
    out.h += spacing_total(ls.size(), v_spacing_);
    return out;
}

void FlowRow::layout_children() {
    double y = 0.0;
    for (const Line& l : _lines(rect().w)) {
        // Each line is aligned by itself; l.width includes the gaps between its items but none
        // after the last.
        double x = align_offset(alignment_, rect().w - l.width);
        for (std::size_t i = 0; i < l.items.size(); ++i) {
            place_child(*l.items[i], {x, y, l.widths[i], l.height});
            x += l.widths[i] + h_spacing_;
        }
        y += l.height + v_spacing_;
    }
}

// --- MarginContainer and Panel ----------------------------------------------------------

MarginContainer::MarginContainer(Insets margins) : margins_(margins) {}

void MarginContainer::set_margins(Insets margins) {
    if (margins == margins_) return;
    margins_ = margins;
    queue_layout();
}

Size MarginContainer::compute_min_size(double width) {
    const Insets in = content_insets();
    // Margins wider than the offered width leave 0 rather than a negative width, and an unbounded
    // width passes through unchanged.
    const double inner = std::isfinite(width) ? std::max(0.0, width - in.horizontal()) : width;
    Size out;
    for (const auto& c : children()) {
        if (!c->is_visible()) continue;
        const double child_w = c->h_sizing() == Sizing::fill ? inner : std::min(inner, c->minimum_size().w);
        // Children share the same inner rectangle, so the largest one decides the size instead of
        // their sum.
        out.w = std::max(out.w, c->minimum_size().w);
        out.h = std::max(out.h, c->minimum_size(child_w).h);
    }
    return {out.w + in.horizontal(), out.h + in.vertical()};
}

void MarginContainer::layout_children() {
    // content_insets() is virtual, so the same placement serves Panel with its style's margin.
    const Rect inner = content_insets().shrink(local_rect());
    for (const auto& c : children())
        if (c->is_visible()) place_child(*c, inner);
}

Panel::Panel() { set_pointer_filter(PointerFilter::stop); }

void Panel::set_style(const StyleBox& style) {
    // An unset style differs from any value, so the first override is stored even if it equals the
    // theme's style.
    if (style_ == style) return;
    style_ = style;
    invalidate();
    // A new style can change the content margin, so children need placing again as well as the
    // background repainting.
    queue_layout();
}

void Panel::clear_style() {
    if (!style_) return;
    style_.reset();
    invalidate();
    queue_layout();
}

// Resolved on each call rather than stored, so drawing, insets and opaque areas all follow the
// same current style.
StyleBox Panel::style() const { return style_ ? *style_ : theme_value(&Theme::panel_style, defaults::kPanelStyle); }

void Panel::draw_self(Canvas& canvas) { draw_style_box(canvas, style(), local_rect()); }

std::optional<Rect> Panel::opaque_core() const {
    if (is_opaque()) return local_rect();
    return style_box_core(style(), local_rect());
}

// Makes the same choice as opaque_core: a widget marked opaque covers its whole rectangle,
// otherwise the style box decides. Appends to `parts` and leaves existing entries alone.
void Panel::add_opaque_parts(std::vector<Rect>& parts) const {
    if (is_opaque()) {
        parts.push_back(local_rect());
    } else {
        add_style_box_parts(style(), local_rect(), parts);
    }
}

}  // namespace velloran::tk
