#pragma once
// The shell's background: the deep violet fill, the mint strip and the 48 stars. Drawn once
// per pixel size into an image and reused, since it never changes.

#include <array>

#include "app/app_shell.h"
#include "toolkit/drawing_widget.h"

using cairo_surface_t = struct _cairo_surface;

namespace velloran {

class StarField : public tk::DrawingWidget {
public:
    explicit StarField(const std::array<Star, 48>& stars);
    ~StarField() override;

    // Draws the background directly (a whole frame, and canvases that are not images).
    void paint(tk::Canvas& canvas, tk::Size size) const;
    int cache_builds() const { return cache_builds_; }
    // Frees the kept picture; the next draw makes it again.
    void drop_cache();

    std::string_view kind() const override { return "StarField"; }

protected:
    void draw(tk::Canvas& canvas) override;

private:
    const std::array<Star, 48>& stars_;
    cairo_surface_t* cache_ = nullptr;
    int cache_width_ = 0;
    int cache_height_ = 0;
    int cache_builds_ = 0;
};

}  // namespace velloran
