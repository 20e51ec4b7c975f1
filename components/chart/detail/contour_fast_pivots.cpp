// The fast pivot rectangles (cpmColorSurfNoIp, cpmColorSurfNoIpTransp): every pivot's
// rectangle painted in order, or every pixel resolved to the last rectangle covering it.

#include "components/chart/detail/contour_fast_parts.h"

namespace kvt::detail::fast {

namespace {

bool PaintPivots(const ContourScene& s, const SurfaceTarget& t, const ContourProgress& progress) {
    const ContourGrid& g = s.grid;
    const std::vector<CellSpans> cols = PivotSpansAlong(s, t, GridAxis::X);
    const std::vector<CellSpans> rows = PivotSpansAlong(s, t, GridAxis::Y);
    const int step = ProgressStep(g.nx);
    const FastColorIndex colorIndex(s.colors);
    for (int i = 1; i <= g.nx; ++i) {
        if (!Report(progress, i, g.nx, step)) return false;
        for (int j = 1; j <= g.ny; ++j) {
            if (!Rendered(g.Mask(i, j))) continue;
            const int k = colorIndex(g.Z(i, j));
            if (!PivotDrawn(s, k)) continue;
            FillSpans(t, cols[i - 1].whole, rows[j - 1].whole, s.colors.Pixel(k));
        }
    }
    return true;
}

bool LastWriterPivots(const ContourScene& s, const SurfaceTarget& t,
                      const ContourProgress& progress) {
    const ContourGrid& g = s.grid;
    const CandidateLists xs =
        BuildCandidates(PivotSpansAlong(s, t, GridAxis::X), t.shiftX, t.width);
    const CandidateLists ys =
        BuildCandidates(PivotSpansAlong(s, t, GridAxis::Y), t.shiftY, t.height);
    SpreadProgress spread(progress, g.nx, g.nx);
    const FastColorIndex colorIndex(s.colors);
    if (!KeepTables(g, t)) {
        auto resolve = [&](const Candidate& cx, const Candidate& cy, std::uint32_t& out) {
            if (!Rendered(g.Mask(cx.cell, cy.cell))) return false;
            const int k = colorIndex(g.Z(cx.cell, cy.cell));
            if (!PivotDrawn(s, k)) return false;
            out = s.colors.Pixel(k);
            return true;
        };
        return ResolvePixels(t, xs, ys, spread, s.threads, resolve);
    }
    // For the pivot rows of a band, the rectangle of every pivot (row-major): its pixel,
    // or skipped.
    const int nx = g.nx;
    struct Tables {
        int base = 1;
        std::vector<std::uint32_t> pivots;
    };
    auto build = [&](Tables& tb, int lo, int hi) {
        tb.base = lo;
        std::vector<std::uint32_t>& pivots = tb.pivots;
        pivots.resize(static_cast<std::size_t>(hi - lo + 1) * nx);
        for (int j = lo; j <= hi; ++j)
            for (int i = 1; i <= nx; ++i) {
                const int k = Rendered(g.Mask(i, j)) ? colorIndex(g.Z(i, j)) : kNoColor;
                pivots[static_cast<std::size_t>(j - lo) * nx + (i - 1)] =
                    PivotDrawn(s, k) ? s.colors.Pixel(k) : kSkipped;
            }
    };
    auto resolve = [&](const Tables& tb, const Candidate& cx, const Candidate& cy,
                       std::uint32_t& out) {
        const std::uint32_t pixel =
            tb.pivots[static_cast<std::size_t>(cy.cell - tb.base) * nx + (cx.cell - 1)];
        if (pixel == kSkipped) return false;
        out = pixel;
        return true;
    };
    return ResolveRowBands<Tables>(t, xs, ys, spread, s.threads, build, resolve);
}

} // namespace

bool Pivots(const ContourScene& s, const SurfaceTarget& t, const ContourProgress& progress,
            bool lastWriter) {
    return lastWriter ? LastWriterPivots(s, t, progress) : PaintPivots(s, t, progress);
}

} // namespace kvt::detail::fast
