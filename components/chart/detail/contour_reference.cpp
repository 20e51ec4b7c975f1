// The reference renderer: the cell pass and the mask pass written as the rules read,
// cell by cell and pixel by pixel. Kept to check the fast path against.

#include "components/chart/detail/contour_render.h"

#include "platform/graphics.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace kvt::detail {

namespace {

// A bitmap coordinate of a mask rectangle brought to -1 .. size: what lies beyond the
// bitmap is clipped by the canvas, and a corner moved along its side keeps the pixels
// that the rectangle (or the single pixel) covers.
int OnCanvas(long long p, int size) {
    return static_cast<int>(std::clamp<long long>(p, -1, size));
}

// Every pixel of the rectangle, one at a time.
void PutSpans(const SurfaceTarget& t, PixelSpan columns, PixelSpan rows, std::uint32_t pixel) {
    // The 64-bit counters let the loop end even when a span's hi is the largest int. An empty span
    // (hi < lo) writes nothing, and Put drops each pixel that lies off the bitmap.
    for (long long py = rows.lo; py <= rows.hi; ++py)
        for (long long px = columns.lo; px <= columns.hi; ++px)
            t.Put(static_cast<int>(px), static_cast<int>(py), pixel);
}

// Reads the four corners of cell (i, j), so i must stay below nx and j below ny. Infinities were
// already bounded by SurfaceZ, which leaves NaN as the one value that stops a cell.
bool CellHasNaN(const ContourGrid& g, int i, int j) {
    return std::isnan(g.Z(i, j)) || std::isnan(g.Z(i + 1, j)) || std::isnan(g.Z(i, j + 1)) ||
           std::isnan(g.Z(i + 1, j + 1));
}

void CellSurface(const ContourScene& s, const SurfaceTarget& t, int i, int j) {
    const ContourGrid& g = s.grid;
    const ContourColors& c = s.colors;
    const double z00 = g.Z(i, j), z10 = g.Z(i + 1, j), z01 = g.Z(i, j + 1), z11 = g.Z(i + 1, j + 1);
    const int k00 = c.Index(z00);
    const TColor c00 = c.Color(k00);
    const int px0 = s.xAxis.Pixel(g.X(i));
    const int py0 = s.yAxis.Pixel(g.Y(j));
    // The far edge is low edge plus spacing, not X(i + 1): the two can round differently and land
    // on another pixel.
    const int px1 = s.xAxis.Pixel(g.X(i) + g.dx);
    const int py1 = s.yAxis.Pixel(g.Y(j) + g.dy);
    // Colours are compared, not indices, so corners with indices 2 and 4 of equal colour fill the
    // whole cell even if entry 3 differs; the interior is not sampled.
    if (c00 == c.Color(c.Index(z10)) && c00 == c.Color(c.Index(z01)) &&
        c00 == c.Color(c.Index(z11))) {
        PutSpans(t, ColumnsOf(px0, px1), RowsOf(py0, py1), c.Pixel(k00));
        return;
    }
    // One part per pixel up to five: edges 3 pixels apart give 3 parts, 40 give 5, and 0 still
    // gives 1, so the divisions below never see zero.
    const int na = SubdivisionParts(std::abs(px0 - px1));
    const int nb = SubdivisionParts(std::abs(py0 - py1));
    for (int a = 0; a < na; ++a) {
        const double xa = SubdivisionEdge(g.X(i), g.dx, a, na);
        for (int b = 0; b < nb; ++b) {
            const double yb = SubdivisionEdge(g.Y(j), g.dy, b, nb);
            // Each part takes the value at its low corner: with z00 = 0, z10 = 10, na = 5, a = 4
            // and b = 0 it is 8, so z10 itself is not reached.
            const int k = c.Index(SubdivisionZ(z00, z10, z01, z11, a, na, b, nb));
            const int qx0 = s.xAxis.Pixel(xa);
            const int qy0 = s.yAxis.Pixel(yb);
            // Spans include both ends, so neighbouring parts share a border column or row and the
            // later one wins. The loop order is therefore part of the result.
            const int qx1 = s.xAxis.Pixel(xa + g.dx / na);
            const int qy1 = s.yAxis.Pixel(yb + g.dy / nb);
            PutSpans(t, ColumnsOf(qx0, qx1), RowsOf(qy0, qy1), c.Pixel(k));
        }
    }
}

void CellDots(const ContourScene& s, const SurfaceTarget& t, int i, int j) {
    const ContourGrid& g = s.grid;
    const IsoLevels levels(s.colors.IsoLow(), s.colors.IsoHigh(), s.isoDist);
    const double z00 = g.Z(i, j), z10 = g.Z(i + 1, j), z01 = g.Z(i, j + 1), z11 = g.Z(i + 1, j + 1);
    auto dotPixel = [&](double level) {
        return s.mode == cpmMonoDots ? s.colors.Pixel(1)
                                     : s.colors.Pixel(DotColorIndex(s.colors, level));
    };
    const int n = kCellSubdivisions;
    for (int a = 0; a < n; ++a) {
        const double zA = z00 + a * (z10 - z00) / n;
        const double zB = z01 + a * (z11 - z01) / n;
        const double xa = SubdivisionEdge(g.X(i), g.dx, a, n);
        for (int k = 1; k <= levels.count; ++k) {
            const double level = levels.Level(k);
            // The strict comparisons skip a level equal to either end and also ensure zA != zB for
            // the division. With zA = 1, zB = 3 and level 1.5, the dot sits a quarter of dy above
            // Y(j).
            if (std::min(zA, zB) < level && level < std::max(zA, zB)) {
                const double y = (level - zA) / (zB - zA) * g.dy + g.Y(j);
                t.Put(s.xAxis.Pixel(xa), s.yAxis.Pixel(y), dotPixel(level));
            }
        }
    }
    for (int b = 0; b <= n; ++b) {
        const double zL = z00 + b * (z01 - z00) / n;
        const double zR = z10 + b * (z11 - z10) / n;
        const double yb = SubdivisionEdge(g.Y(j), g.dy, b, n);
        for (int k = 1; k <= levels.count; ++k) {
            const double level = levels.Level(k);
            if (std::min(zL, zR) < level && level < std::max(zL, zR)) {
                const double x = (level - zL) / (zR - zL) * g.dx + g.X(i);
                t.Put(s.xAxis.Pixel(x), s.yAxis.Pixel(yb), dotPixel(level));
            }
        }
    }
}

void PivotRectangle(const ContourScene& s, const SurfaceTarget& t, int i, int j) {
    const ContourGrid& g = s.grid;
    const double z = g.Z(i, j);
    const int k = s.colors.Index(z);
    if (k == kNoColor) return;
    if (k == 0 && s.mode == cpmColorSurfNoIpTransp) return;
    int u = s.xAxis.Pixel(g.X(i) - g.dx / 2);
    int v = s.yAxis.Pixel(g.Y(j) - g.dy / 2);
    int w = s.xAxis.Pixel(g.X(i) + g.dx / 2);
    int a = s.yAxis.Pixel(g.Y(j) + g.dy / 2);
    // Clipped to the bitmap's columns and rows in control pixels.
    const auto [left, right] = t.Columns();
    const auto [top, bottom] = t.Rows();
    u = std::clamp(u, left, right);
    w = std::clamp(w, left, right);
    v = std::clamp(v, top, bottom);
    a = std::clamp(a, top, bottom);
    PutSpans(t, ColumnsOf(u, w), RowsOf(v, a), s.colors.Pixel(k));
}

} // namespace

int ProgressPercent(int base, int i, int nx) {
    // For column 100 of 200 the share is 7.5, which rounds to the even 8, so base 70 reports 78.
    return base + ProgressShare(i, nx, 15);
}

bool HasMaskRectangles(const ContourGrid& grid) {
    const std::size_t n = static_cast<std::size_t>(grid.nx) * static_cast<std::size_t>(grid.ny);
    // A byte is 2 or more exactly when a bit above its lowest is set: the bytes are
    // tested eight at a time, in blocks that end the scan early once one is found.
    constexpr std::uint64_t kAboveOne = 0xFEFEFEFEFEFEFEFEull;
    constexpr std::size_t kBlock = 4096;
    std::size_t k = 0;
    for (; k + kBlock <= n; k += kBlock) {
        std::uint64_t any = 0;
        for (std::size_t b = 0; b < kBlock; b += 8) {
            std::uint64_t word;
            // memcpy reads the word without alignment demands, and since the test constant repeats
            // the same byte, byte order does not matter.
            std::memcpy(&word, grid.mask + k + b, 8);
            any |= word;
        }
        if (any & kAboveOne) return true;
    }
    // The remaining bytes, fewer than one block, are tested singly.
    for (; k < n; ++k)
        if (grid.mask[k] >= 2) return true;
    return false;
}

bool RenderCellsReference(const ContourScene& s, const SurfaceTarget& t,
                          const ContourProgress& progress) {
    const ContourGrid& g = s.grid;
    const bool pivots = s.mode == cpmColorSurfNoIp || s.mode == cpmColorSurfNoIpTransp;
    const int ni = pivots ? g.nx : g.nx - 1;
    const int nj = pivots ? g.ny : g.ny - 1;
    const int step = ProgressStep(g.nx);
    // An undrawable grid or target still runs the column loop, so progress is reported and can
    // stop the pass as usual.
    const bool draw = t.Writable() && g.Drawable();
    for (int i = 1; i <= ni; ++i) {
        if (i % step == 0 && progress && !progress(ProgressPercent(70, i, g.nx))) return false;
        if (!draw) continue;
        for (int j = 1; j <= nj; ++j) {
            const std::uint8_t m = g.Mask(i, j);
            // Only the pivot at the cell's low corner decides. Value 255 is drawn here because the
            // mask pass later inverts it; 1..254 leave the cell out.
            if (m != 0 && m != 255) continue;
            if (pivots) {
                PivotRectangle(s, t, i, j);
                continue;
            }
            if (CellHasNaN(g, i, j)) continue;
            if (s.mode == cpmColorSurface)
                CellSurface(s, t, i, j);
            else
                CellDots(s, t, i, j);
        }
    }
    return true;
}

bool RenderMasksReference(const ContourScene& s, vcl::TBitmap& bitmap, long long shiftX,
                          long long shiftY, const ContourProgress& progress) {
    using namespace vcl;
    const ContourGrid& g = s.grid;
    const int w = bitmap.Width(), h = bitmap.Height();
    auto layer = [&](TColor fill) {
        auto b = std::make_unique<TBitmap>(w, h);
        TCanvas* c = b->Canvas();
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetMode(pmCopy);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(fill);
        c->FillRect(TRect{0, 0, w, h});
        return b;
    };
    auto colour = layer(clBlack);
    auto inversion = layer(clBlack);
    auto maskLayer = layer(clWhite);
    auto fill = [](TBitmap& b, TColor color, int x0, int y0, int x1, int y1) {
        TCanvas* c = b.Canvas();
        if (x0 == x1 && y0 == y1) {
            c->SetPixel(x0, y0, color);
            return;
        }
        c->Brush()->SetColor(color);
        c->Pen()->SetColor(color);
        c->Rectangle(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1,
                     std::max(y0, y1) + 1);
    };
    const int step = ProgressStep(g.nx);
    const bool draw = g.Drawable();
    for (int i = 1; i <= g.nx; ++i) {
        if (i % step == 0 && progress && !progress(ProgressPercent(85, i, g.nx))) return false;
        if (!draw) continue;
        for (int j = 1; j <= g.ny; ++j) {
            const std::uint8_t m = g.Mask(i, j);
            if (m < 2) continue;
            // In bitmap pixels, brought to -1 .. size first: the sum of a pixel and the
            // shift may leave the int range, and the canvas clips to the bitmap anyway.
            const int u = OnCanvas(s.xAxis.Pixel(g.X(i) - g.dx / 2) + shiftX, w);
            const int v = OnCanvas(s.yAxis.Pixel(g.Y(j) - g.dy / 2) + shiftY, h);
            const int wx = OnCanvas(s.xAxis.Pixel(g.X(i) + g.dx / 2) + shiftX, w);
            const int a = OnCanvas(s.yAxis.Pixel(g.Y(j) + g.dy / 2) + shiftY, h);
            if (m == 255) {
                fill(*inversion, clWhite, u, v, wx, a);
            } else {
                fill(*maskLayer, clBlack, u, v, wx, a);
                fill(*colour, s.maskColors[m - 1], u, v, wx, a);
            }
        }
    }
    TCanvas* dst = bitmap.Canvas();
    dst->SetCopyMode(cmSrcAnd);
    dst->Draw(0, 0, *maskLayer);
    dst->SetCopyMode(cmSrcPaint);
    dst->Draw(0, 0, *colour);
    dst->SetCopyMode(cmSrcInvert);
    dst->Draw(0, 0, *inversion);
    dst->SetCopyMode(cmSrcCopy);
    return true;
}

} // namespace kvt::detail
