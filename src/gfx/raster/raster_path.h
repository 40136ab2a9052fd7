#pragma once
// The one switch over the raster code: which way the Cairo canvas draws its shapes.

#include <cstdint>
#include <optional>
#include <string_view>

namespace velloran::tk {

enum class RasterPath : std::uint8_t {
    // Shapes, see-through fills and text go through the raster code, with the wide (AVX2)
    // loops where the machine has them.
    fast,
    // The same, on the portable loops only, so they are exercised on machines with AVX2.
    portable,
    // Every shape, fill and text line is drawn by Cairo itself: the reference picture.
    cairo,
};

// "fast", "portable" or "cairo"; nothing for anything else.
std::optional<RasterPath> parse_raster_path(std::string_view name);

// The path named by VELLORAN_RASTER in the environment, else the one the build chose
// (the VELLORAN_RASTER CMake option), else fast. Read once.
RasterPath raster_path_from_environment();

}  // namespace velloran::tk
