#pragma once
// How a contour plot renders its pivot grid.

#include <cstdint>

namespace kvt {

enum TContourPlotMode : std::uint8_t {
    cpmDots,                // dots along the iso levels, coloured by level
    cpmMonoDots,            // the same dots in the first colour of the colour array
    cpmColorSurface,        // cells filled with interpolated colours (the default)
    cpmColorSurfNoIp,       // one flat rectangle around every pivot
    cpmColorSurfNoIpTransp, // the same, pivots at or below IsoLow left transparent
};

} // namespace kvt
