#pragma once
// The shell's background: the deep violet fill, the mint strip and the 48 stars. Drawn once
// per pixel size into an image and reused, since it never changes.

#include <array>

#include "app/app_shell.h"
#include "toolkit/drawing_widget.h"

namespace velloran {

class StarField : public tk::DrawingWidget {
public:
    explicit StarField(const std::array<Star, 48>& stars);

    // Draws the background directly (a whole frame, and canvases that are not images).
    void paint(tk::Canvas& canvas, tk::Size size) const;
    int cache_builds() const { return cache_builds_; }

    std::string_view kind() const override { return "StarField"; }

protected:
    void draw(tk::Canvas& canvas) override;

private:
    const std::array<Star, 48>& stars_;
    tk::PictureOwner picture_owner_;
    int cache_builds_ = 0;
};

}  // namespace velloran
