#pragma once
// The band a wide pen paints along an ellipse outline or an elliptic arc, as a mask over
// the clip. The band is the canvas's own wide polyline through the outline points (round
// joins at every vertex); only the parts of the outline that can change a pixel of the
// clip are traced: parts too far from it are skipped, and one outline point whose dot
// covers the whole clip ends the work. So the work is bounded by the clip, not by the pen
// or the box, with one exception: where the outline runs along the edge of the pen's
// reach around the clip for a long way (a circle about as wide as the pen, centred on
// the bitmap or far from it), every point of that stretch may decide pixels and is
// traced. The pieces nearest the clip are painted first, and a chunk of traced points
// that cannot reach a pixel still uncovered is not painted, so that only the points
// near undecided pixels cost a paint; a long curve is planned in coarse pieces, each
// planned in detail only while it can still reach an uncovered pixel, so that once the
// first pieces cover the clip the rest of the curve costs nothing.
// Internal to the platform layer.
//
// Contents: the stroke (CurveStroke), how its outline is traced (TBandTracing), the mask
// (WideCurveBand).

#include "platform/detail/raster_ellipse.h"
#include "platform/detail/raster_surface.h"
#include "platform/graphics.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vcl::raster {

// An outline or an arc of the ellipse in `box` (ordered, at least 1 x 1), stroked with a
// solid pen of `width` (> 1) pixels.
struct CurveStroke {
    EllipseBox box;
    bool arc = false;
    std::int64_t x3 = 0, y3 = 0, x4 = 0, y4 = 0; // the radials of an arc
    int width = 2;
};

// btBounded traces only the pieces of the outline that can reach the clip without
// covering it whole, and stops once the clip is covered; btWholeReach traces every
// outline point within a pen's reach of the clip, the straightforward way (kept as the
// reference the bounded way is checked against).
enum TBandTracing {
    btBounded,
    btWholeReach
};

class WideCurveBand {
public:
    WideCurveBand(const RasterSurface& surface, const CurveStroke& stroke,
                  TBandTracing tracing = btBounded);

    bool Covers(std::int64_t x, std::int64_t y) const;
    // Writes every covered pixel once through the pen mode.
    void Paint(RasterSurface& surface, std::uint32_t pixel, TPenMode mode) const;
    // Writes the pixels of a row span that the band does not cover (the brush under the
    // band).
    void PaintUncovered(RasterSurface& surface, const RowSpan& span, std::uint32_t pixel,
                        TPenMode mode) const;

private:
    PathRuns Trace(std::span<const PixelWindow> windows) const;
    // Paints the runs into the mask; false once the mask covers its whole area.
    bool Add(const PathRuns& path, bool chunked);
    bool Full() const;
    // Whether outline points within `box` can change a pixel the mask does not cover
    // yet (false only when none of them can).
    bool CanChange(const PixelWindow& box);
    void FindUncovered();
    void TraceBounded();

    CurveStroke stroke_;
    TRect area_; // the part of the clip the band can reach
    TBitmap mask_;
    // For each mask row, the columns [first, last] between which its pixels that the
    // mask does not cover yet lie (first > last: none); rebuilt when stale.
    struct RowGap {
        int first, last;
    };
    std::vector<RowGap> uncovered_;
    bool uncoveredStale_ = true;
};

} // namespace vcl::raster
