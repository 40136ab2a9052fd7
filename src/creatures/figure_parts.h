#pragma once
// Where the shapes of one frame of a figure go. A species draws its parts in order, each
// run of them marked still (the same every frame while the figure's look stays: body,
// outline, rim) or moving (eyes, swaying and turning parts). Drawn whole, every shape goes
// straight onto the canvas. Drawn from pictures, each still run comes from a picture the
// canvas keeps for that look, laid where the run begins, and only the moving shapes are
// drawn anew.

#include <functional>
#include <memory>

#include "gfx/canvas.h"

namespace velloran {

class FigureParts {
public:
    // Every shape onto `canvas`, in order.
    explicit FigureParts(tk::Canvas& canvas);
    // The moving shapes onto `canvas`, each still run from its picture under `look` (its
    // last value is left for the run's number). `redraw` draws the whole frame again into
    // the parts it is given; it runs when a run's picture must be made.
    FigureParts(tk::Canvas& canvas, const tk::SharedLook& look, std::function<void(FigureParts&)> redraw);
    ~FigureParts();
    FigureParts(const FigureParts&) = delete;
    FigureParts& operator=(const FigureParts&) = delete;

    // The canvas for still shapes, from here until moving() is called. `pose` tells apart
    // the few fixed shapes a run may take (a body that jumps between two places); the first
    // call of a run decides it.
    tk::Canvas& still(int pose = 0);
    // The canvas for moving shapes, from here until still() is called.
    tk::Canvas& moving();

private:
    enum class Mode { whole, pictures, one_run };
    // Only the still run numbered `run`, onto `canvas`.
    FigureParts(tk::Canvas& canvas, int run);

    Mode mode_;
    tk::Canvas& canvas_;
    tk::SharedLook look_{};
    std::function<void(FigureParts&)> redraw_;
    // The run drawn by a one-run pass.
    int wanted_run_ = -1;
    // The still run the shapes go to now; -1 before the first.
    int run_ = -1;
    bool in_still_ = false;
    std::unique_ptr<tk::Canvas> discard_;
};

}  // namespace velloran
