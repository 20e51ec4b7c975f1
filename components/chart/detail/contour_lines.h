#pragma once
// Tracing of contour lines over the pivot grid: marching squares with linear
// interpolation along the cell edges, the segments of every level joined into
// polylines (components/chart/contour_lines.h states the rules the lines follow).
//
// The tracer reads only the grid the estimation pass filled; it never asks for z again.
// All levels are traced in one sweep over the grid: every pivot is placed between two
// neighbouring levels once, so a cell that no level crosses costs a few comparisons
// whatever the number of levels.
//
// Internal to the chart library.

#include "components/chart/contour_lines.h"
#include "components/chart/detail/contour_render.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kvt::detail {

// The most line segments one tracing produces. Data that crosses the levels more often
// (noise under thousands of levels) keeps the lower levels whose segments fit and
// leaves the higher ones without lines, so that the work and the memory stay bounded.
inline constexpr std::size_t kMaxContourSegments = std::size_t{1} << 22;

// Whether the mask byte of a pivot hides it from the lines (the cell pass leaves such
// pivots out too): every value but 0 (rendered) and 255 (rendered and inverted).
inline bool MaskHidesPivot(std::uint8_t mask) {
    return mask != 0 && mask != 255;
}

// A line segment in one cell, from the cell edge it enters through to the one it leaves
// through (edges numbered after their first pivot, horizontal even, vertical odd).
struct ContourSegment {
    std::uint64_t from;
    std::uint64_t to;
    TContourPoint toPoint; // the vertex on the exit edge (that of the entry edge is the
                           // exit vertex of the segment before)
};

// A cell that at least one level crosses: its lower-left pivot and its band range.
struct ContourCrossedCell {
    int i;
    int j;
    std::int32_t lo;
    std::int32_t hi;
};

// Working memory of a tracing, as big as the grid; kept between tracings, it spares
// their allocation (the joining tables are left clear after each).
struct ContourLineScratch {
    std::vector<std::int32_t> bands;                   // per pivot
    std::vector<ContourCrossedCell> cells;             // the crossed cells
    std::vector<std::vector<ContourSegment>> segments; // per level
    std::vector<char> used;                            // per segment of a level: joined
    std::vector<TContourPoint> points;                 // the line being joined
    std::vector<std::uint32_t> entering; // per cell edge: the segment that enters there
    std::vector<char> leaving;           // per cell edge: whether a segment leaves there
    bool tablesClear = false;            // entering and leaving hold no entries
};

// The lines of every level, in the order of `levels` (a level may appear twice; a level
// that is NaN or infinite has no lines). Nothing for a grid that is not Drawable.
// Without scratch the tracing allocates its own.
std::vector<TContourLevelLines> TraceContourLines(const ContourGrid& grid,
                                                  std::span<const double> levels,
                                                  ContourLineScratch* scratch = nullptr);

} // namespace kvt::detail
