#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/color.h"
#include "gfx/pixel_target.h"
#include "toolkit/damage.h"

namespace velloran::tk {

class WidgetTree;

// Paints a widget tree into pixels someone else owns (a window's framebuffer, an image)
// and keeps them between frames, so each paint() redraws only what was damaged and says
// which rectangles to present. Nothing changed: nothing painted, nothing to present.
class FramePainter {
public:
    FramePainter();
    ~FramePainter();
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;

    // Paints into these pixels from now on (`scale` pixels per layout unit); the next
    // paint() paints everything. False when the pixels cannot be drawn on.
    bool attach(unsigned char* pixels, int width, int height, int stride, PixelFormat format, double scale);
    // Lets go of the pixels (before their owner frees them).
    void detach();
    bool is_attached() const { return target_.is_attached(); }
    // Everything again at the next paint (the picture was lost or not shown).
    void repaint_all() { fresh_ = true; }

    std::vector<PixelRect> paint(WidgetTree& tree, Color background);

    int width() const { return width_; }
    int height() const { return height_; }
    double scale() const { return scale_; }

private:
    PixelTarget target_;
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1.0;
    bool fresh_ = true;
};

}  // namespace velloran::tk
