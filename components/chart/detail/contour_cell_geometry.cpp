// The cell and pivot spans of one axis, written once for both axes.

#include "components/chart/detail/contour_cell_geometry.h"

#include "components/chart/detail/contour_pixel_lookup.h"

#include <algorithm>
#include <cstdlib>

namespace kvt::detail {

namespace {

// One axis of the grid: its map, the position of pivot 1, the step, the pivot count,
// and how two pixels make a span along it.
struct AxisOfGrid {
    const ContourAxis& map;
    double low;
    double step;
    int count;
    PixelSpan (*span)(int, int);
    double Position(int k) const { return low + (k - 1) * step; }
};

AxisOfGrid Along(const ContourScene& s, GridAxis axis) {
    const ContourGrid& g = s.grid;
    if (axis == GridAxis::X) return {s.xAxis, g.xLow, g.dx, g.nx, ColumnsOf};
    return {s.yAxis, g.yLow, g.dy, g.ny, RowsOf};
}

} // namespace

std::vector<CellSpans> CellSpansAlong(const ContourScene& s, GridAxis axis) {
    const AxisOfGrid a = Along(s, axis);
    std::vector<CellSpans> out(static_cast<std::size_t>(a.count - 1));
    for (int k = 1; k < a.count; ++k) {
        CellSpans& c = out[k - 1];
        const double p = a.Position(k);
        const int p0 = ExactAxisPixel(a.map, p);
        const int p1 = ExactAxisPixel(a.map, p + a.step);
        c.whole = a.span(p0, p1);
        c.parts = SubdivisionParts(std::abs(p0 - p1));
        for (int part = 0; part < c.parts; ++part) {
            const double e = SubdivisionEdge(p, a.step, part, c.parts);
            c.sub[part] =
                a.span(ExactAxisPixel(a.map, e), ExactAxisPixel(a.map, e + a.step / c.parts));
        }
    }
    return out;
}

std::vector<CellSpans> PivotSpansAlong(const ContourScene& s, const SurfaceTarget& t,
                                       GridAxis axis) {
    const AxisOfGrid a = Along(s, axis);
    const auto [lo, hi] = axis == GridAxis::X ? t.Columns() : t.Rows();
    std::vector<CellSpans> out(static_cast<std::size_t>(a.count));
    for (int k = 1; k <= a.count; ++k) {
        const double p = a.Position(k);
        const int u = std::clamp(ExactAxisPixel(a.map, p - a.step / 2), lo, hi);
        const int w = std::clamp(ExactAxisPixel(a.map, p + a.step / 2), lo, hi);
        out[k - 1].whole = a.span(u, w);
        out[k - 1].sub[0] = out[k - 1].whole;
    }
    return out;
}

} // namespace kvt::detail
