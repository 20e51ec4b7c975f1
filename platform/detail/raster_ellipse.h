#pragma once
// Geometry of ellipses and elliptic arcs as the platform rasterizes them: the outline
// points of a box, the pixel rows of its interior and the points of an arc between two
// radials. Pure integer geometry with no pixel buffer, so the canvas decides how the
// points are painted (pen style, width and mode). Internal to the platform layer.
//
// Boxes are pixel boxes: columns left .. right-1 and rows top .. bottom-1 (the right
// and bottom edges are outside), already put in order and at least 1 x 1.

#include <cstdint>
#include <span>
#include <vector>

namespace vcl::raster {

struct EllipseBox {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;
    std::int64_t Width() const { return right - left; }
    std::int64_t Height() const { return bottom - top; }
};

struct PathPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
    friend bool operator==(const PathPoint&, const PathPoint&) = default;
};

// Columns [x0, x1) of row y.
struct RowSpan {
    std::int64_t y = 0;
    std::int64_t x0 = 0;
    std::int64_t x1 = 0;
    friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

// Rows and columns of interest: geometry outside it may be left out. Coordinates of the
// window are inclusive-exclusive like a TRect.
struct PixelWindow {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;
    bool Contains(std::int64_t x, std::int64_t y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
};

// A path to be stroked as a polyline (every vertex drawn except the last one), cut to
// the part inside a window: each run is a piece of consecutive vertices that lie in the
// window, followed by the vertex where the path leaves it (or ends), which closes the
// run and is not drawn itself. `runStart` is the position of each run's first vertex
// along the whole path, which is where a dash pattern stands there. Consecutive
// vertices of a path are 8-connected neighbours and not equal, except in a path that
// stays on one pixel: it is the single run {p, p}.
struct PathRuns {
    std::vector<std::vector<PathPoint>> runs;
    std::vector<std::int64_t> runStart;
};

// Boxes up to this width + height are traced from the start of the outline, so that
// dash patterns and arc ends fall exactly where the platform puts them. Larger ones are
// only traced where they cross the window (placing the trace near the window from the
// ideal curve); there a dash pattern restarts where the outline enters the window, and
// an arc holds the outline points whose direction from the centre lies counter-
// clockwise from the start radial and before the end radial.
constexpr std::int64_t kFullWalkLimit = std::int64_t{1} << 21;

// The closed outline of the ellipse inscribed in `box`: it starts at the middle of the
// right edge and runs counter-clockwise on screen through every outline pixel once, then
// returns to its first vertex.
PathRuns EllipseOutline(const EllipseBox& box, const PixelWindow& window,
                        std::int64_t fullWalkLimit = kFullWalkLimit);
// The same cut to the union of several windows (which may overlap): a run goes on while
// its vertices lie in any of them.
PathRuns EllipseOutline(const EllipseBox& box, std::span<const PixelWindow> windows,
                        std::int64_t fullWalkLimit = kFullWalkLimit);

// The arc of the same outline from the radial through (x3, y3) counter-clockwise to the
// radial through (x4, y4). When both radials meet the outline at the same point, the arc
// is the whole outline but for its last pixel.
PathRuns EllipseArc(const EllipseBox& box, std::int64_t x3, std::int64_t y3, std::int64_t x4,
                    std::int64_t y4, const PixelWindow& window,
                    std::int64_t fullWalkLimit = kFullWalkLimit);
PathRuns EllipseArc(const EllipseBox& box, std::int64_t x3, std::int64_t y3, std::int64_t x4,
                    std::int64_t y4, std::span<const PixelWindow> windows,
                    std::int64_t fullWalkLimit = kFullWalkLimit);

// Whether EllipseArc with these radials strokes the whole outline: both radials meet it
// at the same point.
bool ArcIsWholeOutline(const EllipseBox& box, std::int64_t x3, std::int64_t y3, std::int64_t x4,
                       std::int64_t y4, std::int64_t fullWalkLimit = kFullWalkLimit);

// The interior of the ellipse in `box` row by row, within `window` (clipped to it): every
// pixel between the leftmost and the rightmost outline pixel of a row, the outline
// included. Rows that the outline does not reach stay empty.
std::vector<RowSpan> EllipseInterior(const EllipseBox& box, const PixelWindow& window,
                                     std::int64_t fullWalkLimit = kFullWalkLimit);

} // namespace vcl::raster
