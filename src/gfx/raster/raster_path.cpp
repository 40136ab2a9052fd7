/*
 * Maps a name to a drawing path and settles the process's path on the first call.
 */
#include "gfx/raster/raster_path.h"

#include <cstdlib>

#ifndef VELLORAN_RASTER_DEFAULT
#define VELLORAN_RASTER_DEFAULT "fast"
#endif

namespace velloran::tk {

std::optional<RasterPath> parse_raster_path(std::string_view name) {
    if (name == "fast") return RasterPath::fast;
    if (name == "portable") return RasterPath::portable;
    if (name == "cairo") return RasterPath::cairo;
    return std::nullopt;
}

RasterPath raster_path_from_environment() {
    static const RasterPath path = [] {
        const char* named = std::getenv("VELLORAN_RASTER");
        if (named != nullptr) {
            // An unknown name counts as none: the match is exact, so "Fast" falls through to the
            // build's default.
            if (const auto chosen = parse_raster_path(named)) return *chosen;
        }
        return parse_raster_path(VELLORAN_RASTER_DEFAULT).value_or(RasterPath::fast);
    }();
    return path;
}

}  // namespace velloran::tk
