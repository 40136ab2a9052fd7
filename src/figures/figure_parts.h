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

// How a still run's picture is laid: in its own place, or joined to the next still run's
// picture (for a run that none of the moving shapes between the two ever overlaps).
enum class StillJoin { own, with_next };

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
    // call of a run decides it, and whether the run joins the next one.
    tk::Canvas& still(int pose = 0, StillJoin join = StillJoin::own);
    // The canvas for moving shapes, from here until still() is called.
    tk::Canvas& moving();

private:
    enum class Mode { whole, pictures, one_run };
    // Only the still runs of the picture numbered `picture`, onto `canvas`.
    FigureParts(tk::Canvas& canvas, int picture);
    // Lays the picture of the runs that end here.
    void lay(int pose);

    Mode mode_;
    tk::Canvas& canvas_;
    tk::SharedLook look_{};
    std::function<void(FigureParts&)> redraw_;
    // The picture drawn by a one-run pass.
    int wanted_picture_ = -1;
    // The picture the still shapes go to now; -1 before the first.
    int picture_ = -1;
    bool in_still_ = false;
    // The present run joins the next one.
    bool joins_next_ = false;
    int pose_ = 0;
    std::unique_ptr<tk::Canvas> discard_;
};

}  // namespace velloran
