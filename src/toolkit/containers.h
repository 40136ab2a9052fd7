#pragma once

#include <optional>
#include <vector>

#include "toolkit/widget.h"

namespace velloran::tk {

enum class Orientation : std::uint8_t { horizontal, vertical };
// Where children go along the main axis when none of them expands.
enum class BoxAlign : std::uint8_t { start, center, end };

// Splits `available` among slots: each gets its minimum, then whole units of what is left
// go to expanding slots in equal shares with the remainder handed out one unit at a time
// from the first; any fraction of a unit goes to the last expanding slot.
std::vector<double> distribute_sizes(const std::vector<double>& minimums, const std::vector<bool>& expands,
                                     double available);

// Lays children out in a line (vertical or horizontal) with spacing between them.
class BoxContainer : public Widget {
public:
    explicit BoxContainer(Orientation orientation);

    void set_spacing(double spacing);
    double spacing() const { return spacing_; }
    void set_alignment(BoxAlign alignment);
    BoxAlign alignment() const { return alignment_; }
    Orientation orientation() const { return orientation_; }

    std::string_view kind() const override { return orientation_ == Orientation::vertical ? "VBox" : "HBox"; }

protected:
    Size compute_min_size(double width) override;
    void layout_children() override;

private:
    std::vector<Widget*> _visible_children() const;
    std::vector<double> _child_widths(const std::vector<Widget*>& kids, double width);

    Orientation orientation_;
    double spacing_ = 0.0;
    BoxAlign alignment_ = BoxAlign::start;
};

// Children stacked top to bottom.
class VBox : public BoxContainer {
public:
    VBox() : BoxContainer(Orientation::vertical) {}
};

// Children placed left to right.
class HBox : public BoxContainer {
public:
    HBox() : BoxContainer(Orientation::horizontal) {}
};

// Children in rows of a fixed column count; a column (row) expands if any of its cells does.
class Grid : public Widget {
public:
    explicit Grid(int columns = 2);

    void set_columns(int columns);
    int columns() const { return columns_; }
    void set_h_spacing(double spacing);
    double h_spacing() const { return h_spacing_; }
    void set_v_spacing(double spacing);
    double v_spacing() const { return v_spacing_; }

    std::string_view kind() const override { return "Grid"; }

protected:
    Size compute_min_size(double width) override;
    void layout_children() override;

private:
    struct Plan {
        std::vector<Widget*> cells;
        std::vector<double> col_widths;
        std::vector<double> row_heights;
        std::vector<bool> row_expand;
    };
    Plan _plan(double width);

    int columns_;
    double h_spacing_ = 0.0;
    double v_spacing_ = 0.0;
};

// Children left to right at their minimum widths, wrapping onto new lines as needed.
class FlowRow : public Widget {
public:
    FlowRow() = default;

    void set_h_spacing(double spacing);
    double h_spacing() const { return h_spacing_; }
    void set_v_spacing(double spacing);
    double v_spacing() const { return v_spacing_; }
    // Horizontal placement of each line.
    void set_alignment(BoxAlign alignment);
    BoxAlign alignment() const { return alignment_; }

    std::string_view kind() const override { return "FlowRow"; }

protected:
    Size compute_min_size(double width) override;
    void layout_children() override;

private:
    struct Line {
        std::vector<Widget*> items;
        std::vector<double> widths;
        double width = 0.0;
        double height = 0.0;
    };
    std::vector<Line> _lines(double width);

    double h_spacing_ = 0.0;
    double v_spacing_ = 0.0;
    BoxAlign alignment_ = BoxAlign::start;
};

// Insets every child by fixed margins.
class MarginContainer : public Widget {
public:
    explicit MarginContainer(Insets margins = {});

    void set_margins(Insets margins);
    const Insets& margins() const { return margins_; }

    std::string_view kind() const override { return "MarginContainer"; }

protected:
    Size compute_min_size(double width) override;
    void layout_children() override;
    // The inset children are placed in; Panel uses its style's content margin.
    virtual Insets content_insets() const { return margins_; }

private:
    Insets margins_;
};

// Draws a style box behind its children, which fill the box minus its content margin.
// Stops pointer input by default so taps do not fall through a card or dialog.
class Panel : public MarginContainer {
public:
    Panel();

    // Overrides the theme's panel style for this panel.
    void set_style(const StyleBox& style);
    void clear_style();
    StyleBox style() const;

    std::string_view kind() const override { return "Panel"; }
    std::optional<Rect> opaque_core() const override;
    void add_opaque_parts(std::vector<Rect>& parts) const override;

protected:
    void draw_self(Canvas& canvas) override;
    Insets content_insets() const override { return style().content_margin; }

private:
    std::optional<StyleBox> style_;
};

}  // namespace velloran::tk
