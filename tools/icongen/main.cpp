// Writes the app icon as velloran-<size>.png for every size a desktop asks for, and as
// velloran.svg, into the directory given on the command line. With --web, the icons a
// phone asks of a web app instead: the framed icon at 192 and 512, the full-bleed one
// phones cut to their own shape at 192 and 512, and Apple's 180 touch icon (opaque).
//
// usage: velloran_icongen [--web] OUTPUT_DIR RESOURCE_DIR (the directory holding data/)

#include <cairo-svg.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

#include "app/headless_platform.h"
#include "app_icon.h"
#include "services/services.h"

namespace {

constexpr int kSizes[] = {16, 32, 48, 64, 128, 256, 512};

constexpr int kWebSizes[] = {192, 512};
constexpr int kAppleTouchSize = 180;

using Painter = void (*)(cairo_t*, velloran::Services&, double);

bool write_png(velloran::Services& services, int size, const std::filesystem::path& path,
               Painter paint = velloran::draw_app_icon) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    paint(cr, services, size);
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

bool write_svg(velloran::Services& services, const std::filesystem::path& path) {
    cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), velloran::kIconGrid, velloran::kIconGrid);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    velloran::draw_app_icon(cr, services, velloran::kIconGrid);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

bool write_web_icons(velloran::Services& services, const std::filesystem::path& out) {
    bool ok = true;
    for (const int size : kWebSizes) {
        const std::string name = std::to_string(size) + ".png";
        ok = write_png(services, size, out / ("velloran-" + name)) && ok;
        ok = write_png(services, size, out / ("velloran-maskable-" + name), velloran::draw_full_bleed_icon) && ok;
    }
    return write_png(services, kAppleTouchSize, out / "apple-touch-icon.png", velloran::draw_full_bleed_icon) && ok;
}

}  // namespace

int main(int argc, char** argv) {
    const bool web = argc == 4 && std::string(argv[1]) == "--web";
    if (web) {
        ++argv;
        --argc;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s [--web] OUTPUT_DIR RESOURCE_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", out.c_str(), error.message().c_str());
        return 1;
    }
    // The figure takes its colours from the creature catalog; the game it reads them through
    // runs in test mode on a scratch directory, so no save is touched.
    const std::filesystem::path scratch = out / ".icongen-user";
    std::filesystem::create_directories(scratch, error);
    int code = 0;
    {
        velloran::HeadlessPlatform platform({argv[2], scratch}, {"--test"});
        velloran::Services services(platform.context);
        platform.deferred.run();
        if (web) {
            code = write_web_icons(services, out) ? 0 : 1;
        }
        for (const int size : web ? std::span<const int>() : std::span<const int>(kSizes)) {
            const auto path = out / ("velloran-" + std::to_string(size) + ".png");
            if (!write_png(services, size, path)) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                code = 1;
            }
        }
        if (!web && !write_svg(services, out / "velloran.svg")) {
            std::fprintf(stderr, "cannot write %s\n", (out / "velloran.svg").c_str());
            code = 1;
        }
    }
    std::filesystem::remove_all(scratch, error);
    return code;
}
