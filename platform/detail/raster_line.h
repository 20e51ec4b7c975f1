#pragma once
// One-pixel ("cosmetic") lines with the platform's pixel rule and dash patterns.
// Internal to the platform layer.

#include "platform/detail/raster_surface.h"

#include <cstdint>

namespace vcl::raster {

// A 1-pixel pen as the rasterizer sees it: the pen pixel, the style, the raster
// operation, and the pixel of the gaps of a broken style (or none: transparent gaps).
struct CosmeticPen {
    std::uint32_t pixel = 0;
    TPenStyle style = psSolid;
    TPenMode mode = pmCopy;
    bool opaqueGaps = false;
    std::uint32_t gapPixel = 0;
};

// The rasterizer's pen for `pen` (width 0 or 1): a solid brush fills the gaps of broken
// styles with its colour, a clear brush leaves them.
CosmeticPen CosmeticPenOf(const TPen& pen, const TBrush& brush);

// Whether position n (0-based, counted in pixels drawn) of the style's pattern is "on".
bool PatternOn(TPenStyle style, std::int64_t n);

// Draws the line from (x0, y0) to (x1, y1), leaving out the end point: max(|dx|, |dy|)
// pixels, one per step along the longer axis (x when |dx| = |dy|), the other
// coordinate rounded to the nearest integer with exact halves going to the smaller
// value. `patternPos` is the pattern position of the first pixel; it is advanced by the
// number of pixels of the line, so a polyline continues its pattern across vertices.
// Only the part inside the clip is walked, so far-away end points cost nothing.
void DrawCosmeticLine(RasterSurface& surface, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                      std::int64_t y1, const CosmeticPen& pen, std::int64_t& patternPos);

} // namespace vcl::raster
