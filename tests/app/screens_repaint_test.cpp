// Every screen of the game, played a little as a player would (frames pass, buttons are
// pressed, the page is dragged), keeps a picture painted only where things changed that
// equals the picture painted whole: no screen leaves stale pixels behind.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "screen_harness.h"
#include "toolkit/button.h"
#include "gfx/cairo_canvas.h"
#include "gfx/raster/raster_path.h"
#include "toolkit/frame_painter.h"
#include "toolkit/render.h"
#include "ui/screens.h"

namespace velloran {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr double kScale = 0.75;
constexpr tk::Color kScreensBackground = tk::Color::hex(0x000000);
// An antialiased edge cut by a repaint's clip may be shaded a few steps apart; anything
// left unpainted differs by far more.
constexpr int kScreensEdgeShades = 6;
// The fast path's edges against Cairo's finest drawing. Shapes keep within 36 shades (the
// primitives' own test); a small label's glyph edges laid on from its picture come up to 57
// shades from Pango's drawing of them at this scale.
constexpr int kFastPathShades = 64;

struct Kept {
    Kept() : pixels(static_cast<std::size_t>(kWidth) * kHeight * 4, 0xa5) {
        painter.attach(pixels.data(), kWidth, kHeight, kWidth * 4, tk::PixelFormat::xrgb32, kScale);
    }
    std::vector<unsigned char> pixels;
    tk::FramePainter painter;
};

// The tree painted whole. With `covers`, as the tree draws itself, leaving out what opaque
// boxes drawn later hide; without, every widget drawn in full.
std::vector<unsigned char> whole_picture(tk::WidgetTree& tree, bool covers,
                                         tk::RasterPath path = tk::raster_path_from_environment()) {
    std::vector<unsigned char> whole(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
    cairo_surface_t* s = cairo_image_surface_create_for_data(whole.data(), CAIRO_FORMAT_RGB24, kWidth, kHeight,
                                                             kWidth * 4);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, kScale, kScale);
    {
        tk::CairoCanvas canvas(cr, path);
        canvas.clear(kScreensBackground);
        if (covers) tree.draw(canvas);
        else tree.root().draw_tree(canvas);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return whole;
}

// The largest difference of one channel between the kept picture and the whole one, and
// how many pixels differ by more than a shade. What the covers leave out must change no
// pixel of the whole picture.
std::pair<int, int> difference(tk::WidgetTree& tree, const Kept& kept) {
    const std::vector<unsigned char> whole = whole_picture(tree, true);
    const std::vector<unsigned char> everything = whole_picture(tree, false);
    int unequal = 0;
    for (std::size_t i = 0; i < whole.size(); i += 4)
        if (!std::equal(whole.begin() + i, whole.begin() + i + 3, everything.begin() + i)) ++unequal;
    EXPECT_EQ(unequal, 0) << "pixels that leaving out covered drawing changed";
    int largest = 0;
    int pixels = 0;
    for (std::size_t i = 0; i < whole.size(); i += 4) {
        int d = 0;
        for (std::size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(whole[i + c] - kept.pixels[i + c]));
        largest = std::max(largest, d);
        if (d > 1) ++pixels;
    }
    return {largest, pixels};
}

// Texts of the visible buttons on the screen itself (not the navigation bar).
std::vector<std::string> screen_buttons(testing::ScreenHarness& h) {
    std::vector<std::string> texts;
    tk::Widget& nav = h.shell().nav_bar();
    tk::for_each_visible(h.tree.root(), [&](tk::Widget& w, const tk::Rect& global) {
        if (w.describe().kind != "Button" || w.describe().text.empty() || nav.is_ancestor_of(w)) return;
        if (global.bottom() > h.tree.viewport_size().h || global.y < 0) return;
        texts.push_back(w.describe().text);
    });
    return texts;
}

class ScreenRepaint : public ::testing::TestWithParam<std::string> {};

TEST_P(ScreenRepaint, PlayingTheScreenKeepsAPictureEqualToTheWholeOne) {
    testing::ScreenHarness h;
    h.doc()["coins"] = 500;
    h.doc()["gems"] = 300;
    Kept kept;
    const auto check = [&](const std::string& what) {
        kept.painter.paint(h.tree, kScreensBackground);
        const auto [largest, pixels] = difference(h.tree, kept);
        EXPECT_LE(largest, kScreensEdgeShades)
            << GetParam() << ", after " << what << " (" << pixels << " pixels differ)";
        EXPECT_LE(pixels, kWidth * kHeight / 2000) << GetParam() << ", after " << what;
    };
    h.show(GetParam());
    check("showing it");
    for (int i = 0; i < 4; ++i) {
        h.step(0.1);
        check("a tenth of a second");
    }
    // A few of its buttons, one after another (a button may lead elsewhere: that is a
    // screen change, which must come out right as well).
    const std::vector<std::string> buttons = screen_buttons(h);
    for (std::size_t i = 0; i < buttons.size() && i < 4; ++i) {
        if (!h.press(buttons[i])) continue;
        check("pressing " + buttons[i]);
        for (int j = 0; j < 3; ++j) {
            h.step(0.15);
            check("a moment after pressing " + buttons[i]);
        }
    }
    const tk::Size view = h.tree.viewport_size();
    h.driver.drag({view.w * 0.3, view.h * 0.75}, {view.w * 0.3, view.h * 0.4});
    h.step(0.1);
    check("a drag up the page");
    h.step(2.0, 3);
    check("a few seconds later");
}

// The screen drawn by the fast path and by Cairo alone differs only along antialiased edges,
// by a few shades (see the primitives' own tolerance test): a misplaced shape, a lost
// clip or a wrong colour would show in far more pixels or by far more.
TEST_P(ScreenRepaint, TheFastPathDrawsTheScreenAsCairoDoes) {
    testing::ScreenHarness h;
    h.doc()["coins"] = 500;
    h.doc()["gems"] = 300;
    h.show(GetParam());
    h.step(0.5, 2);
    const std::vector<unsigned char> fast = whole_picture(h.tree, true, tk::RasterPath::fast);
    const std::vector<unsigned char> cairo = whole_picture(h.tree, true, tk::RasterPath::cairo);
    int largest = 0;
    int pixels = 0;
    for (std::size_t i = 0; i < fast.size(); i += 4) {
        int d = 0;
        for (std::size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(fast[i + c] - cairo[i + c]));
        largest = std::max(largest, d);
        if (d > 2) ++pixels;
    }
    EXPECT_LE(largest, kFastPathShades) << GetParam();
    EXPECT_LE(pixels, kWidth * kHeight / 100) << GetParam();
}

std::vector<std::string> screen_names() {
    std::vector<std::string> names;
    for (const auto& entry : ui::screen_table()) names.emplace_back(entry.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreenRepaint, ::testing::ValuesIn(screen_names()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

}  // namespace
}  // namespace velloran
