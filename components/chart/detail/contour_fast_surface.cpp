// The fast colour surface: cells painted in the rules' order with their spans computed
// once, or, where cells are small, every pixel resolved to the last part of a cell that
// covers it, from row-major tables of the cells built per band of pixel rows.

#include "components/chart/detail/contour_fast_parts.h"

namespace kvt::detail::fast {

// ===================================================================================
// Painter: every cell in order, with the spans computed once
// ===================================================================================

namespace {

bool PaintSurface(const ContourScene& s, const SurfaceTarget& t, const ContourProgress& progress) {
    const ContourGrid& g = s.grid;
    const ContourColors& c = s.colors;
    const std::vector<CellSpans> cols = CellSpansAlong(s, GridAxis::X);
    const std::vector<CellSpans> rows = CellSpansAlong(s, GridAxis::Y);
    const int step = ProgressStep(g.nx);
    const FastColorIndex colorIndex(c);
    std::vector<int> left(static_cast<std::size_t>(g.ny)), right(left.size());
    for (int j = 1; j <= g.ny; ++j)
        right[j - 1] = colorIndex(g.Z(1, j));
    for (int i = 1; i < g.nx; ++i) {
        if (!Report(progress, i, g.nx, step)) return false;
        left.swap(right);
        for (int j = 1; j <= g.ny; ++j)
            right[j - 1] = colorIndex(g.Z(i + 1, j));
        const CellSpans& cx = cols[i - 1];
        for (int j = 1; j < g.ny; ++j) {
            if (!Rendered(g.Mask(i, j))) continue;
            const int k00 = left[j - 1], k10 = right[j - 1], k01 = left[j], k11 = right[j];
            if (k00 == kNoColor || k10 == kNoColor || k01 == kNoColor || k11 == kNoColor) continue;
            const CellSpans& cy = rows[j - 1];
            const TColor c00 = c.Color(k00);
            if (c00 == c.Color(k10) && c00 == c.Color(k01) && c00 == c.Color(k11)) {
                FillSpans(t, cx.whole, cy.whole, c.Pixel(k00));
                continue;
            }
            const double z00 = g.Z(i, j), z10 = g.Z(i + 1, j), z01 = g.Z(i, j + 1),
                         z11 = g.Z(i + 1, j + 1);
            for (int a = 0; a < cx.parts; ++a)
                for (int b = 0; b < cy.parts; ++b) {
                    const int k = colorIndex(z00, z10, z01, z11, a, cx.parts, b, cy.parts);
                    FillSpans(t, cx.sub[a], cy.sub[b], c.Pixel(k));
                }
        }
    }
    return true;
}

// ===================================================================================
// Last writer
// ===================================================================================

bool LastWriterSurface(const ContourScene& s, const SurfaceTarget& t,
                       const ContourProgress& progress) {
    const ContourGrid& g = s.grid;
    const ContourColors& c = s.colors;
    const CandidateLists xs = BuildCandidates(CellSpansAlong(s, GridAxis::X), t.shiftX, t.width);
    const CandidateLists ys = BuildCandidates(CellSpansAlong(s, GridAxis::Y), t.shiftY, t.height);
    SpreadProgress spread(progress, g.nx - 1, g.nx);
    const FastColorIndex colorIndex(c);
    if (!KeepTables(g, t)) {
        // Many pivots per pixel: only the cells that decide a pixel are looked at, each
        // when it is met.
        auto resolve = [&](const Candidate& cx, const Candidate& cy, std::uint32_t& out) {
            const int i = cx.cell, j = cy.cell;
            if (!Rendered(g.Mask(i, j))) return false;
            const double z00 = g.Z(i, j), z10 = g.Z(i + 1, j), z01 = g.Z(i, j + 1),
                         z11 = g.Z(i + 1, j + 1);
            if (cx.simple && cy.simple) {
                // One rectangle in the first corner's colour: only that index is needed,
                // once no corner is NaN.
                if (std::isnan(z00) || std::isnan(z10) || std::isnan(z01) || std::isnan(z11))
                    return false;
                out = c.Pixel(colorIndex(z00));
                return true;
            }
            const int k00 = colorIndex(z00), k10 = colorIndex(z10), k01 = colorIndex(z01),
                      k11 = colorIndex(z11);
            if (k00 == kNoColor || k10 == kNoColor || k01 == kNoColor || k11 == kNoColor)
                return false;
            const TColor c00 = c.Color(k00);
            if (c00 == c.Color(k10) && c00 == c.Color(k01) && c00 == c.Color(k11)) {
                if (!(cx.inWhole && cy.inWhole)) return false;
                out = c.Pixel(k00);
                return true;
            }
            if (cx.lastPart < 0 || cy.lastPart < 0) return false;
            out = c.Pixel(
                colorIndex(z00, z10, z01, z11, cx.lastPart, cx.parts, cy.lastPart, cy.parts));
            return true;
        };
        return ResolvePixels(t, xs, ys, spread, s.threads, resolve);
    }
    // For the pivot rows of a band: every pivot's scaled value and colour, and whether it
    // is shown, NaN, and small enough for estimates (row-major, as the pixel rows read
    // them); then what every cell writes: skipped, one colour, or colours interpolated
    // from its corners, estimated from the scaled values where all four are small.
    constexpr std::uint8_t kShown = 1, kNaN = 2, kSmall = 4;
    const int nx = g.nx, cellsX = g.nx - 1;
    struct Tables {
        int base = 1; // the first cell row of the band's tables
        std::vector<double> scaled;
        std::vector<TColor> colors;
        std::vector<std::uint8_t> flags;
        std::vector<std::uint32_t> cells;
    };
    auto build = [&](Tables& tb, int lo, int hi) {
        tb.base = lo;
        std::vector<double>& scaled = tb.scaled;
        std::vector<TColor>& colors = tb.colors;
        std::vector<std::uint8_t>& flags = tb.flags;
        std::vector<std::uint32_t>& cells = tb.cells;
        const int pivotRows = hi - lo + 2;
        const std::size_t n = static_cast<std::size_t>(pivotRows) * nx;
        scaled.resize(n);
        colors.resize(n);
        flags.resize(n);
        cells.resize(static_cast<std::size_t>(hi - lo + 1) * cellsX);
        for (int j = lo; j <= hi + 1; ++j)
            for (int i = 1; i <= nx; ++i) {
                const std::size_t at = static_cast<std::size_t>(j - lo) * nx + (i - 1);
                const double z = g.Z(i, j);
                const int k = colorIndex(z);
                scaled[at] = colorIndex.Scaled(z);
                colors[at] = k == kNoColor ? TColor{} : c.Color(k);
                flags[at] = static_cast<std::uint8_t>(
                    (Rendered(g.Mask(i, j)) ? kShown : 0) | (k == kNoColor ? kNaN : 0) |
                    (colorIndex.Estimable(std::fabs(z)) ? kSmall : 0));
            }
        for (int j = lo; j <= hi; ++j)
            for (int i = 1; i < nx; ++i) {
                const std::size_t at = static_cast<std::size_t>(j - lo) * nx + (i - 1);
                const std::uint8_t f00 = flags[at], f10 = flags[at + 1], f01 = flags[at + nx],
                                   f11 = flags[at + nx + 1];
                std::uint32_t& cell = cells[static_cast<std::size_t>(j - lo) * cellsX + (i - 1)];
                if (!(f00 & kShown) || ((f00 | f10 | f01 | f11) & kNaN)) {
                    cell = kSkipped;
                    continue;
                }
                const TColor c00 = colors[at];
                std::uint32_t kind = kUniform;
                if (!(c00 == colors[at + 1] && c00 == colors[at + nx] &&
                      c00 == colors[at + nx + 1]))
                    kind = (f00 & f10 & f01 & f11 & kSmall) ? kVaried : kVariedExact;
                cell = kind | vcl::ColorToPixel(c00);
            }
    };
    auto resolve = [&](const Tables& tb, const Candidate& cx, const Candidate& cy,
                       std::uint32_t& out) {
        const int i = cx.cell, j = cy.cell;
        const std::uint32_t cell =
            tb.cells[static_cast<std::size_t>(j - tb.base) * cellsX + (i - 1)];
        if (cell == kSkipped) return false;
        if (cx.simple && cy.simple) {
            out = cell & kPixelBits;
            return true;
        }
        const std::uint32_t kind = cell & ~kPixelBits;
        if (kind == kUniform) {
            if (!(cx.inWhole && cy.inWhole)) return false;
            out = cell & kPixelBits;
            return true;
        }
        if (cx.lastPart < 0 || cy.lastPart < 0) return false;
        if (kind == kVaried) {
            const double* f0 =
                tb.scaled.data() + static_cast<std::size_t>(j - tb.base) * nx + (i - 1);
            const double* f1 = f0 + nx;
            const double fA = f0[0] + cx.weight * (f0[1] - f0[0]);
            const double fB = f1[0] + cx.weight * (f1[1] - f1[0]);
            const int k = colorIndex.FromEstimate(fA + cy.weight * (fB - fA));
            if (k != FastColorIndex::kUndecided) {
                out = c.Pixel(k);
                return true;
            }
        }
        out =
            c.Pixel(c.Index(SubdivisionZ(g.Z(i, j), g.Z(i + 1, j), g.Z(i, j + 1), g.Z(i + 1, j + 1),
                                         cx.lastPart, cx.parts, cy.lastPart, cy.parts)));
        return true;
    };
    return ResolveRowBands<Tables>(t, xs, ys, spread, s.threads, build, resolve);
}

} // namespace

bool Surface(const ContourScene& s, const SurfaceTarget& t, const ContourProgress& progress,
             bool lastWriter) {
    return lastWriter ? LastWriterSurface(s, t, progress) : PaintSurface(s, t, progress);
}

} // namespace kvt::detail::fast
