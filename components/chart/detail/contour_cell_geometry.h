#pragma once
// The geometry of the contour plot's cells in pixels, one axis at a time: where every
// cell column (row) and its subdivisions lie, and where every pivot's rectangle lies,
// as the rules place them (exact WorldToPixel of the edges). The fast cell passes build
// on it, and so can other stages that follow the cells (contour lines, vector output):
// the spans depend on one axis only, so a pass computes nx + ny of them, not nx * ny.
//
// Internal to the chart library.

#include "components/chart/detail/contour_render.h"

#include <array>
#include <vector>

namespace kvt::detail {

// The pixel spans of one column (or row) of cells: the whole cell and its subdivisions
// (kCellSubdivisions at most, fewer for cells narrower than that in pixels).
struct CellSpans {
    PixelSpan whole;
    int parts = 1;
    std::array<PixelSpan, kCellSubdivisions> sub{};
    // One part and the same span either way: the cell is one rectangle in its first
    // colour whether or not its corners agree.
    bool Simple() const { return parts == 1; }
};

// The axis of the grid a list of spans runs along: columns (x) or rows (y).
enum class GridAxis {
    X,
    Y
};

// Cells 1 .. n - 1 along the axis (index k - 1), cell k from pivot k to pivot k + 1, in
// control pixels; along y a span runs from the upper row to the lower (RowsOf).
std::vector<CellSpans> CellSpansAlong(const ContourScene& s, GridAxis axis);

// The rectangles of pivots 1 .. n along the axis, from half a step before the pivot to
// half a step after it, limited to the bitmap's columns (rows) as the pivot rule limits
// them; sub[0] is the whole span.
std::vector<CellSpans> PivotSpansAlong(const ContourScene& s, const SurfaceTarget& t,
                                       GridAxis axis);

} // namespace kvt::detail
