// The fast cell pass. It computes the same pixels as the reference renderer through the
// same rules (contour_rules.h) but does each piece of work once:
//   - the pixel positions of the cell edges and subdivision lines depend only on the
//     column (x) or only on the row (y), so they are computed once per pass;
//   - the colour index of a pivot is computed once, not once per cell that uses it;
//   - where cells are small, each pixel is resolved to the last write that touches it
//     instead of being written by every cell that covers it (LastWriter);
//   - the dot modes skip every cell whose z range holds no iso level, walk the cells
//     backwards so that each pixel is written once, by its last dot, and place dots
//     through exact pixel tables (contour_pixel_lookup.h);
//   - where the rules divide, estimates made with multiplications decide whenever they
//     are clearly on one side of a rounding boundary, and the exact rule decides the
//     rest.

#include "components/chart/detail/contour_render.h"
#include "components/chart/detail/contour_workers.h"

#include "components/chart/detail/contour_pixel_lookup.h"

#include <array>
#include <cfenv>
#include <cstdlib>
#include <limits>

namespace kvt::detail {

namespace {

// ===================================================================================
// Edge pixels of one axis
// ===================================================================================

// The pixel spans of one column (or row) of cells: the whole cell and its subdivisions.
struct CellSpans {
    PixelSpan whole;
    int parts = 1;
    std::array<PixelSpan, kCellSubdivisions> sub{};
    // One part and the same span either way: the cell is one rectangle in its first
    // colour whether or not its corners agree.
    bool Simple() const { return parts == 1; }
};

// Columns i = 1..nx - 1 (index i - 1) of the cell modes.
std::vector<CellSpans> ColumnSpans(const ContourScene& s) {
    const ContourGrid& g = s.grid;
    std::vector<CellSpans> out(static_cast<std::size_t>(g.nx - 1));
    for (int i = 1; i < g.nx; ++i) {
        CellSpans& c = out[i - 1];
        const int x0 = ExactAxisPixel(s.xAxis, g.X(i));
        const int x1 = ExactAxisPixel(s.xAxis, g.X(i) + g.dx);
        c.whole = ColumnsOf(x0, x1);
        c.parts = SubdivisionParts(std::abs(x0 - x1));
        for (int a = 0; a < c.parts; ++a) {
            const double xa = SubdivisionEdge(g.X(i), g.dx, a, c.parts);
            c.sub[a] = ColumnsOf(ExactAxisPixel(s.xAxis, xa),
                                 ExactAxisPixel(s.xAxis, xa + g.dx / c.parts));
        }
    }
    return out;
}

std::vector<CellSpans> RowSpans(const ContourScene& s) {
    const ContourGrid& g = s.grid;
    std::vector<CellSpans> out(static_cast<std::size_t>(g.ny - 1));
    for (int j = 1; j < g.ny; ++j) {
        CellSpans& c = out[j - 1];
        const int y0 = ExactAxisPixel(s.yAxis, g.Y(j));
        const int y1 = ExactAxisPixel(s.yAxis, g.Y(j) + g.dy);
        c.whole = RowsOf(y0, y1);
        c.parts = SubdivisionParts(std::abs(y0 - y1));
        for (int b = 0; b < c.parts; ++b) {
            const double yb = SubdivisionEdge(g.Y(j), g.dy, b, c.parts);
            c.sub[b] =
                RowsOf(ExactAxisPixel(s.yAxis, yb), ExactAxisPixel(s.yAxis, yb + g.dy / c.parts));
        }
    }
    return out;
}

// Pivot rectangles: the span of every column (or row) of pivots, clipped to the bitmap
// as the pivot rule clips it.
std::vector<CellSpans> PivotColumnSpans(const ContourScene& s, const SurfaceTarget& t) {
    const ContourGrid& g = s.grid;
    const auto [lo, hi] = t.Columns();
    std::vector<CellSpans> out(static_cast<std::size_t>(g.nx));
    for (int i = 1; i <= g.nx; ++i) {
        const int u = std::clamp(ExactAxisPixel(s.xAxis, g.X(i) - g.dx / 2), lo, hi);
        const int w = std::clamp(ExactAxisPixel(s.xAxis, g.X(i) + g.dx / 2), lo, hi);
        out[i - 1].whole = ColumnsOf(u, w);
        out[i - 1].sub[0] = out[i - 1].whole;
    }
    return out;
}

std::vector<CellSpans> PivotRowSpans(const ContourScene& s, const SurfaceTarget& t) {
    const ContourGrid& g = s.grid;
    const auto [lo, hi] = t.Rows();
    std::vector<CellSpans> out(static_cast<std::size_t>(g.ny));
    for (int j = 1; j <= g.ny; ++j) {
        const int v = std::clamp(ExactAxisPixel(s.yAxis, g.Y(j) - g.dy / 2), lo, hi);
        const int a = std::clamp(ExactAxisPixel(s.yAxis, g.Y(j) + g.dy / 2), lo, hi);
        out[j - 1].whole = RowsOf(v, a);
        out[j - 1].sub[0] = out[j - 1].whole;
    }
    return out;
}

// ===================================================================================
// Colour indices of the pivots
// ===================================================================================

// The colour index of a z value or of a subdivision value, from estimates made with
// multiplications where the rules divide. The estimate of t = (z - IsoLow) / (IsoHigh - IsoLow) * S
// is within a tiny bound of the exact t while the values stay small against the colour scale
// (kReach), so wherever it lies clearly inside 0..S and clearly away from a rounding tie, it rounds
// to the same index; everywhere else the exact rule decides.
class FastColorIndex {
public:
    explicit FastColorIndex(const ContourColors& c)
        : c_(c), low_(c.IsoLow()), scale_(c.Size() / (c.IsoHigh() - c.IsoLow())), size_(c.Size()) {
        usable_ = std::isfinite(scale_) && scale_ > 0;
    }

    // c.Index(SubdivisionZ(z00, z10, z01, z11, a, na, b, nb)).
    int operator()(double z00, double z10, double z01, double z11, int a, int na, int b,
                   int nb) const {
        if (usable_) {
            const double m = std::max(
                {std::fabs(z00), std::fabs(z10), std::fabs(z01), std::fabs(z11), std::fabs(low_)});
            if (m * scale_ < kReach) {
                const double zA = z00 + a * (z10 - z00) * kInverse[na];
                const double zB = z01 + a * (z11 - z01) * kInverse[na];
                const double t = (zA + b * (zB - zA) * kInverse[nb] - low_) * scale_;
                if (t > kMargin && t < size_ - kMargin) {
                    constexpr double kTwo52 = 4503599627370496.0;
                    const double r = (t + kTwo52) - kTwo52;
                    if (std::fabs(t - r) < 0.5 - kMargin) return static_cast<int>(r);
                }
            }
        }
        return c_.Index(SubdivisionZ(z00, z10, z01, z11, a, na, b, nb));
    }
    // c.Index(z).
    int operator()(double z) const {
        if (usable_ && std::max(std::fabs(z), std::fabs(low_)) * scale_ < kReach) {
            const double t = (z - low_) * scale_;
            if (t > kMargin && t < size_ - kMargin) {
                constexpr double kTwo52 = 4503599627370496.0;
                const double r = (t + kTwo52) - kTwo52;
                if (std::fabs(t - r) < 0.5 - kMargin) return static_cast<int>(r);
            }
        }
        return c_.Index(z);
    }

    // The same estimate in colour steps, for a pass that keeps the scaled value
    // Scaled(z) of every pivot and interpolates those: whether the values of a cell
    // (the largest magnitude of its corners) may be estimated so, ...
    bool Estimable(double largestMagnitude) const {
        return usable_ && std::max(largestMagnitude, std::fabs(low_)) * scale_ < kReach;
    }
    double Scaled(double z) const { return (z - low_) * scale_; }
    // ... and the index of an estimate t made of such values, or kUndecided when the
    // exact rule must decide. Scaled values of estimable corners lie below 2^25 steps,
    // so each of the few roundings of the interpolation errs by less than 2^-27 steps,
    // and the whole estimate stays as far inside the margin as the one above.
    static constexpr int kUndecided = kNoColor + 1;
    int FromEstimate(double t) const {
        if (t > kMargin && t < size_ - kMargin) {
            constexpr double kTwo52 = 4503599627370496.0;
            const double r = (t + kTwo52) - kTwo52;
            if (std::fabs(t - r) < 0.5 - kMargin) return static_cast<int>(r);
        }
        return kUndecided;
    }

private:
    // Values below 2^24 colour steps keep the estimate within 1e-6 steps of the exact
    // quotient (a few dozen units of rounding of 2^-52 relative each); the margin is
    // ten times that.
    static constexpr double kReach = 16777216.0;
    static constexpr double kMargin = 1e-5;
    static constexpr double kInverse[kCellSubdivisions + 1] = {0.0, 1.0, 0.5, 1.0 / 3.0, 0.25, 0.2};

    const ContourColors& c_;
    double low_;
    double scale_;
    int size_;
    bool usable_ = false;
};

bool Rendered(std::uint8_t mask) {
    return mask == 0 || mask == 255;
}

// Whether a pivot rectangle is drawn for index k.
bool PivotDrawn(const ContourScene& s, int k) {
    return k != kNoColor && !(k == 0 && s.mode == cpmColorSurfNoIpTransp);
}

// Progress of column i of the cell pass; false stops.
bool Report(const ContourProgress& progress, int i, int nx, int step) {
    return !(i % step == 0 && progress && !progress(ProgressPercent(70, i, nx)));
}

// ===================================================================================
// Painter: every cell in order, with the spans computed once
// ===================================================================================

bool PaintSurface(const ContourScene& s, const SurfaceTarget& t, const ContourProgress& progress) {
    const ContourGrid& g = s.grid;
    const ContourColors& c = s.colors;
    const std::vector<CellSpans> cols = ColumnSpans(s);
    const std::vector<CellSpans> rows = RowSpans(s);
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

bool PaintPivots(const ContourScene& s, const SurfaceTarget& t, const ContourProgress& progress) {
    const ContourGrid& g = s.grid;
    const std::vector<CellSpans> cols = PivotColumnSpans(s, t);
    const std::vector<CellSpans> rows = PivotRowSpans(s, t);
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

// ===================================================================================
// LastWriter: each pixel takes the colour of the last write that covers it
// ===================================================================================

// The pass writes cells in the order (i, j) and, inside a subdivided cell, its parts in
// the order (a, b); the last of these writes to cover a pixel decides it. Since the
// columns a write covers depend only on (i, a) and its rows only on (j, b), every pixel
// column gets the list of cell columns that may cover it, last first, with whether it
// lies in the whole-cell span and the last part covering it; pixel rows likewise. A
// pixel then walks both lists until it meets a rendered cell that covers it: usually the
// first entry of each.

struct Candidate {
    int cell = 0; // column i (row j), 1-based
    bool inWhole = false;
    std::int8_t lastPart = -1; // last subdivision covering the pixel, -1 for none
    std::int8_t parts = 1;     // subdivisions of the cell column (row)
    bool simple = false;
    double weight = 0.0; // lastPart / parts, the place of that part in the cell
};

// Per pixel (0 .. extent - 1 in bitmap coordinates) its candidates, last cell first.
struct CandidateLists {
    std::vector<std::uint32_t> start; // extent + 1 offsets into entries
    std::vector<Candidate> entries;
    const Candidate* Begin(int p) const { return entries.data() + start[p]; }
    const Candidate* End(int p) const { return entries.data() + start[p + 1]; }
};

CandidateLists BuildCandidates(const std::vector<CellSpans>& spans, long long shift, int extent) {
    CandidateLists out;
    out.start.assign(static_cast<std::size_t>(extent) + 1, 0);
    // Pixel range a column may touch, clipped to the bitmap.
    auto range = [&](const CellSpans& c, long long& lo, long long& hi) {
        lo = c.whole.lo;
        hi = c.whole.hi;
        if (c.whole.hi < c.whole.lo) {
            lo = std::numeric_limits<int>::max();
            hi = std::numeric_limits<int>::min();
        }
        for (int a = 0; a < c.parts; ++a)
            if (c.sub[a].lo <= c.sub[a].hi) {
                lo = std::min<long long>(lo, c.sub[a].lo);
                hi = std::max<long long>(hi, c.sub[a].hi);
            }
        lo = std::max<long long>(lo + shift, 0);
        hi = std::min<long long>(hi + shift, extent - 1);
    };
    auto visit = [&](auto&& emit) {
        for (int n = static_cast<int>(spans.size()); n >= 1; --n) {
            const CellSpans& c = spans[n - 1];
            long long lo, hi;
            range(c, lo, hi);
            for (long long b = lo; b <= hi; ++b) {
                const int p = static_cast<int>(b - shift);
                Candidate e;
                e.cell = n;
                e.inWhole = c.whole.Contains(p);
                for (int a = c.parts - 1; a >= 0; --a)
                    if (c.sub[a].Contains(p)) {
                        e.lastPart = static_cast<std::int8_t>(a);
                        break;
                    }
                e.parts = static_cast<std::int8_t>(c.parts);
                e.simple = c.Simple();
                e.weight = e.lastPart >= 0 ? static_cast<double>(e.lastPart) / c.parts : 0.0;
                if (e.inWhole || e.lastPart >= 0) emit(static_cast<int>(b), e);
            }
        }
    };
    visit([&](int b, const Candidate&) { ++out.start[b + 1]; });
    for (int p = 0; p < extent; ++p)
        out.start[p + 1] += out.start[p];
    out.entries.resize(out.start[extent]);
    std::vector<std::uint32_t> fill(out.start.begin(), out.start.end() - 1);
    visit([&](int b, const Candidate& e) { out.entries[fill[b]++] = e; });
    return out;
}

// The progress values of the columns, spread over the rows of the pixel loop.
class SpreadProgress {
public:
    SpreadProgress(const ContourProgress& progress, int columns, int nx)
        : progress_(progress), columns_(columns), nx_(nx), step_(ProgressStep(nx)) {}
    // After `done` of `total` units of work: report the columns reached so far.
    bool Advance(long long done, long long total) {
        const long long upTo = total > 0 ? columns_ * done / total : columns_;
        for (; next_ <= upTo; ++next_)
            if (!Report(progress_, next_, nx_, step_)) return false;
        return true;
    }

private:
    const ContourProgress& progress_;
    int columns_;
    int nx_;
    int step_;
    int next_ = 1;
};

// Pixel columns outside, rows inside: the candidates of a pixel column are the same
// cells for all its rows, so the walk reads the grid down one column of pivots (stored
// column after column) instead of jumping a whole column of the grid per pixel. On
// several threads the columns go in chunks, and the progress of the pass is reported
// once all are done (the same values in the same order; the cell pass processes no
// messages, and no handler may run while workers write the bitmap).
template <typename Resolve>
bool ResolvePixels(const SurfaceTarget& t, const CandidateLists& xs, const CandidateLists& ys,
                   SpreadProgress& spread, int threads, Resolve&& resolve) {
    auto column = [&](int bx) {
        const Candidate* c0 = xs.Begin(bx);
        const Candidate* c1 = xs.End(bx);
        if (c0 == c1) return;
        std::uint32_t* pixels = t.Row(0) + bx;
        for (int by = 0; by < t.height; ++by) {
            const Candidate* r0 = ys.Begin(by);
            const Candidate* r1 = ys.End(by);
            for (const Candidate* c = c0; c != c1; ++c)
                for (const Candidate* r = r0; r != r1; ++r)
                    if (resolve(*c, *r, pixels[t.stride * by])) goto next_pixel;
        next_pixel:;
        }
    };
    constexpr int kChunkColumns = 16;
    const int chunks = (t.width + kChunkColumns - 1) / kChunkColumns;
    if (threads > 1 && chunks > 1) {
        ParallelFor(chunks, threads, [&](int k, int) {
            const int end = std::min(t.width, (k + 1) * kChunkColumns);
            for (int bx = k * kChunkColumns; bx < end; ++bx)
                column(bx);
        });
        return spread.Advance(t.width, t.width);
    }
    for (int bx = 0; bx < t.width; ++bx) {
        if (!spread.Advance(bx, t.width)) return false;
        column(bx);
    }
    return spread.Advance(t.width, t.width);
}

// Tables of what each cell (pivot) writes, row-major, when the grid is small enough for
// every pivot to be looked at: the pixel loop then reads the cells of a pixel row side by
// side and writes the bitmap row by row, instead of gathering every pixel from the
// column-major grid and writing the bitmap down its columns. The pixel rows go in bands,
// and a band's tables hold only the rows of cells its pixels can take, so the tables stay
// small and in the cache and a pass allocates little. The kind of an entry is in its top
// byte (bitmap pixels use only the low 24 bits).
constexpr std::uint32_t kPixelBits = 0x00FFFFFFu;
constexpr std::uint32_t kSkipped = 0xFF000000u;     // not written: masked, NaN or transparent
constexpr std::uint32_t kUniform = 0x01000000u;     // one colour, the first corner's
constexpr std::uint32_t kVaried = 0x02000000u;      // corners of different colours
constexpr std::uint32_t kVariedExact = 0x03000000u; // the same, by the exact rule only

// Whether every pivot is worth a table entry: when pivots are fewer than a few per pixel.
bool KeepTables(const ContourGrid& g, const SurfaceTarget& t) {
    return static_cast<long long>(g.nx) * g.ny <= 2LL * t.width * t.height;
}

// Pixel rows outside, columns inside; per pixel the candidates in the order of the
// column-major walk (last cell column first, in it the last cell row first). Before each
// band of pixel rows, build(tables, lo, hi) makes the tables of the cell rows lo..hi
// that the band's candidates name, and resolve(tables, ...) reads them. On several
// threads the bands are shared out, each thread with tables of its own, and progress
// comes at the end as in ResolvePixels.
template <typename Tables, typename Build, typename Resolve>
bool ResolveRowBands(const SurfaceTarget& t, const CandidateLists& xs, const CandidateLists& ys,
                     SpreadProgress& spread, int threads, Build&& build, Resolve&& resolve) {
    constexpr int kBandRows = 32;
    const int bands = (t.height + kBandRows - 1) / kBandRows;
    auto band = [&](int k, Tables& tables, bool report) {
        const int first = k * kBandRows;
        const int end = std::min(t.height, first + kBandRows);
        int lo = std::numeric_limits<int>::max(), hi = std::numeric_limits<int>::min();
        for (const Candidate* r = ys.Begin(first); r != ys.End(end - 1); ++r) {
            lo = std::min(lo, r->cell);
            hi = std::max(hi, r->cell);
        }
        if (lo <= hi) build(tables, lo, hi);
        for (int by = first; by < end; ++by) {
            if (report && !spread.Advance(by, t.height)) return false;
            const Candidate* r0 = ys.Begin(by);
            const Candidate* r1 = ys.End(by);
            if (r0 == r1) continue;
            std::uint32_t* row = t.Row(by);
            for (int bx = 0; bx < t.width; ++bx) {
                const Candidate* c1 = xs.End(bx);
                for (const Candidate* c = xs.Begin(bx); c != c1; ++c)
                    for (const Candidate* r = r0; r != r1; ++r)
                        if (resolve(tables, *c, *r, row[bx])) goto next_pixel;
            next_pixel:;
            }
        }
        return true;
    };
    if (threads > 1 && bands > 1) {
        std::vector<Tables> scratch(static_cast<std::size_t>(std::min(threads, bands)));
        ParallelFor(bands, threads, [&](int k, int worker) { band(k, scratch[worker], false); });
        return spread.Advance(t.height, t.height);
    }
    Tables tables;
    for (int k = 0; k < bands; ++k)
        if (!band(k, tables, true)) return false;
    return spread.Advance(t.height, t.height);
}

bool LastWriterSurface(const ContourScene& s, const SurfaceTarget& t,
                       const ContourProgress& progress) {
    const ContourGrid& g = s.grid;
    const ContourColors& c = s.colors;
    const CandidateLists xs = BuildCandidates(ColumnSpans(s), t.shiftX, t.width);
    const CandidateLists ys = BuildCandidates(RowSpans(s), t.shiftY, t.height);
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

bool LastWriterPivots(const ContourScene& s, const SurfaceTarget& t,
                      const ContourProgress& progress) {
    const ContourGrid& g = s.grid;
    const CandidateLists xs = BuildCandidates(PivotColumnSpans(s, t), t.shiftX, t.width);
    const CandidateLists ys = BuildCandidates(PivotRowSpans(s, t), t.shiftY, t.height);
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

// ===================================================================================
// Dots
// ===================================================================================

// The rules draw cell after cell (columns i, in each the rows j), in a cell its
// vertical scan lines a = 0..4 and then its horizontal lines b = 0..5, on each line the
// dots from the lowest level up; a later dot on a pixel replaces an earlier one. This
// pass walks that order backwards and writes a pixel only when it meets it first (the
// last write of the forward order), keeping which pixels are decided.
//
// Every dot of a scan line lies between the pixels of the line's two ends: the crossing
// is the line's start plus a fraction in 0..1 of the cell's extent, and rounding keeps
// that order. So a line whose reachable pixels are all decided already needs no
// arithmetic at all, and on a line whose ends share a pixel (cells under a pixel tall
// or wide) only its highest level crossed is seen. Other dots are placed through the
// pixel tables of the axes.
class DotPass {
public:
    DotPass(const ContourScene& s, const SurfaceTarget& t)
        : s_(s), t_(t), g_(s.grid), levels_(s.colors.IsoLow(), s.colors.IsoHigh(), s.isoDist),
          xPixels_(s.xAxis, t.Columns().lo, t.Columns().hi, Tabulate(s.grid, t)),
          yPixels_(s.yAxis, t.Rows().lo, t.Rows().hi, Tabulate(s.grid, t)) {
        if (s.mode == cpmDots) {
            levelPixels_.resize(static_cast<std::size_t>(levels_.count) + 1);
            for (int k = 1; k <= levels_.count; ++k)
                levelPixels_[k] = s.colors.Pixel(DotColorIndex(s.colors, levels_.Level(k)));
        }
        monoPixel_ = s.colors.Pixel(1);
        inverseDist_ = 1.0 / levels_.dist;
        const int n = kCellSubdivisions;
        colX_.resize(static_cast<std::size_t>(g_.nx - 1) * n);
        columnDotX_.resize(static_cast<std::size_t>(g_.nx - 1));
        columnSpan_.resize(columnDotX_.size());
        for (int i = 1; i < g_.nx; ++i) {
            for (int a = 0; a < n; ++a)
                colX_[(i - 1) * n + a] =
                    ExactAxisPixel(s.xAxis, SubdivisionEdge(g_.X(i), g_.dx, a, n));
            const int x0 = ExactAxisPixel(s.xAxis, g_.X(i)),
                      x1 = ExactAxisPixel(s.xAxis, g_.X(i) + g_.dx);
            columnDotX_[i - 1] = x0 == x1 ? x0 : kSpread;
            columnSpan_[i - 1] = {std::min(x0, x1), std::max(x0, x1)};
        }
        rowY_.resize(static_cast<std::size_t>(g_.ny - 1) * (n + 1));
        rowDotY_.resize(static_cast<std::size_t>(g_.ny - 1));
        rowSpan_.resize(rowDotY_.size());
        for (int j = 1; j < g_.ny; ++j) {
            for (int b = 0; b <= n; ++b)
                rowY_[(j - 1) * (n + 1) + b] =
                    ExactAxisPixel(s.yAxis, SubdivisionEdge(g_.Y(j), g_.dy, b, n));
            const int y0 = ExactAxisPixel(s.yAxis, g_.Y(j)),
                      y1 = ExactAxisPixel(s.yAxis, g_.Y(j) + g_.dy);
            rowDotY_[j - 1] = y0 == y1 ? y0 : kSpread;
            rowSpan_[j - 1] = {std::min(y0, y1), std::max(y0, y1)};
        }
        decided_.assign(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height), 0);
    }

    bool Run(const ContourProgress& progress) {
        SpreadProgress spread(progress, g_.nx - 1, g_.nx);
        if (levels_.count == 0) return spread.Advance(1, 1);
        Column left(g_.ny), right(g_.ny);
        Load(g_.nx, right);
        for (int i = g_.nx - 1; i >= 1; --i) {
            if (!spread.Advance(g_.nx - 1 - i, g_.nx - 1)) return false;
            Load(i, left);
            for (int j = g_.ny - 1; j >= 1; --j) {
                // The level bands of the corners: none strictly inside when the corners
                // all lie in one band (or beyond the levels).
                const int bandLo = std::min(
                    {left.bandLo[j - 1], right.bandLo[j - 1], left.bandLo[j], right.bandLo[j]});
                const int bandHi = std::max(
                    {left.bandHi[j - 1], right.bandHi[j - 1], left.bandHi[j], right.bandHi[j]});
                if (bandHi < 0 || bandLo > levels_.count - 1 || bandLo == bandHi) continue;
                if (!Rendered(g_.Mask(i, j))) continue;
                const CellValues c{{left.z[j - 1], right.z[j - 1], left.z[j], right.z[j]},
                                   {left.f[j - 1], right.f[j - 1], left.f[j], right.f[j]}};
                if (std::isnan(c.z[0]) || std::isnan(c.z[1]) || std::isnan(c.z[2]) ||
                    std::isnan(c.z[3]))
                    continue;
                // A flat cell: every scan line has equal ends, so no level lies strictly
                // between them.
                if (c.z[0] == c.z[1] && c.z[0] == c.z[2] && c.z[0] == c.z[3]) continue;
                Cell(i, j, c, bandLo != kNoBand);
            }
            std::swap(left, right);
        }
        return spread.Advance(1, 1);
    }

private:
    // A margin in level units that covers the rounding of the interpolated line values,
    // of the level positions and of the level estimates (made with the inverse of the
    // distance), valid while magnitudes stay below kExactRatio level distances (the
    // rounding error is then below 1e-6 levels).
    static constexpr double kMargin = 0.01;
    static constexpr double kExactRatio = 1e9;
    // A column (row) of cells whose lines spread their dots over more than one pixel.
    static constexpr int kSpread = std::numeric_limits<int>::min();
    // Lines that can reach at most this many pixels are first checked for a pixel still
    // open; on longer ones the check would cost more than it saves.
    static constexpr int kCheckedReach = 4;

    // Building the tables costs about as much as placing a few thousand dots without
    // them, which any grid beyond a handful of cells draws.
    static bool Tabulate(const ContourGrid& g, const SurfaceTarget&) {
        return static_cast<long long>(g.nx) * g.ny >= kTabulatedPivots;
    }
    static constexpr long long kTabulatedPivots = 64;

    // Corner values of a cell, z and in level units (position k - 1 for level k):
    // [0] low x low y, [1] high x low y, [2] low x high y, [3] high x high y.
    struct CellValues {
        double z[4];
        double f[4];
    };

    // One column of pivots: z, its estimate in level units f, and the band of level
    // positions that f - kMargin and f + kMargin fall in (floor of each). A pivot
    // without a usable estimate (NaN, or too large for the level distance) gets the
    // widest band, kNoBand .. kNoBandHi, so that its cells are never passed over on it.
    struct Column {
        explicit Column(int n)
            : z(static_cast<std::size_t>(n)), f(z.size()), bandLo(z.size()), bandHi(z.size()) {}
        std::vector<double> z, f;
        std::vector<int> bandLo, bandHi;
    };
    static constexpr int kNoBand = std::numeric_limits<int>::min();
    static constexpr int kNoBandHi = std::numeric_limits<int>::max();

    void Load(int i, Column& c) const {
        for (int j = 1; j <= g_.ny; ++j) {
            const double z = g_.Z(i, j);
            const double f = (z - levels_.low) * inverseDist_;
            c.z[j - 1] = z;
            c.f[j - 1] = f;
            const bool usable = !std::isnan(z) && Estimable(z);
            c.bandLo[j - 1] = usable ? static_cast<int>(FloorOf(f - kMargin)) : kNoBand;
            c.bandHi[j - 1] = usable ? static_cast<int>(FloorOf(f + kMargin)) : kNoBandHi;
        }
    }

    // floor(v) for the estimates in level units (|v| below kExactRatio): the library
    // call that std::floor is on the baseline instruction set costs more than the test
    // it serves.
    static double FloorOf(double v) {
        const double t = static_cast<double>(static_cast<long long>(v));
        return t > v ? t - 1 : t;
    }
    // The weights a / n of the subdivision lines, for the estimates.
    static constexpr double kLineWeight[kCellSubdivisions + 1] = {0.0, 0.2, 0.4, 0.6, 0.8, 1.0};

    // Whether no level (integer position 0..count - 1) can lie strictly between values
    // that estimates in level units place in flo..fhi: the estimates may be off by far
    // less than kMargin, and the values of a scan line never leave the range of its
    // cell's corners by more than rounding.
    bool NoLevelBetween(double flo, double fhi) const {
        const double lo = flo - kMargin, hi = fhi + kMargin;
        if (hi < 0 || lo > levels_.count - 1) return true;
        return FloorOf(lo) == FloorOf(hi);
    }

    // The highest level strictly between values estimated at flo < fhi level units, 0
    // for none, when the estimates decide it: -1 when either lies within kMargin of a
    // level's position, where only the exact values can tell.
    int EstimatedLastCrossing(double flo, double fhi) const {
        const double top = FloorOf(fhi);
        if (fhi - top < kMargin || top + 1 - fhi < kMargin) return -1;
        const double bottom = FloorOf(flo);
        if (flo - bottom < kMargin || bottom + 1 - flo < kMargin) return -1;
        const double p = std::min(top, static_cast<double>(levels_.count - 1));
        if (p < 0 || !(p > flo)) return 0;
        return static_cast<int>(p) + 1;
    }

    std::uint32_t DotPixel(int k) const {
        return s_.mode == cpmMonoDots ? monoPixel_ : levelPixels_[k];
    }

    // Whether an estimate of the level at v, made with the inverse of the distance, is
    // good to far better than one level.
    bool Estimable(double v) const {
        return (std::fabs(levels_.low) + std::fabs(v)) * inverseDist_ < kExactRatio;
    }

    // The highest level below v (0 for none). The levels never fall as k rises, so the
    // exact comparisons decide; an estimate only says where to start, and without one a
    // binary search finds the place, so that a tiny distance costs 16 steps instead of
    // a walk over 65535 levels.
    int LastBelow(double v) const {
        if (Estimable(v)) {
            const double f = (v - levels_.low) * inverseDist_;
            if (f < -1) return 0;
            int k = f + 2 < levels_.count ? static_cast<int>(f) + 2 : levels_.count;
            while (k >= 1 && !(levels_.Level(k) < v))
                --k;
            return k;
        }
        int lo = 1, hi = levels_.count + 1; // the first level not below v
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (!(levels_.Level(mid) < v))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo - 1;
    }

    // The lowest level above v (count + 1 for none), by bisection: the levels never fall
    // as k rises, and with a tiny distance many of them may be equal.
    int FirstAbove(double v) const {
        int lo = 1, hi = levels_.count + 1;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (levels_.Level(mid) > v)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }

    // The dots of the levels strictly between lo and hi, from the highest down (the
    // forward order backwards), one per pixel: pixelOf(level) is the pixel of a level on
    // the line, and emit(k, pixel) writes the dot of level k. Along a line the pixel
    // moves monotonically with the level, so the levels that share a pixel follow one
    // another, and of these only the highest is seen (the lower ones would meet a pixel
    // this line has decided). After a dot whose next level lands on the same pixel, the
    // last level on that pixel is found by bisection: the work of a line is bounded by
    // the pixels it reaches, not by its levels.
    template <typename PixelOf, typename Emit>
    void DotsDown(double lo, double hi, PixelOf&& pixelOf, Emit&& emit) const {
        if (!(lo < hi)) return;
        int k = LastBelow(hi);
        if (k < 1 || !(levels_.Level(k) > lo)) return;
        const int first = FirstAbove(lo);
        int p = pixelOf(levels_.Level(k));
        for (;;) {
            emit(k, p);
            if (k == first) return;
            const int q = pixelOf(levels_.Level(k - 1));
            if (q != p) {
                --k;
                p = q;
                continue;
            }
            // The lowest level still on pixel p: levels first..k - 1, k - 1 on it.
            int a = first, b = k - 1;
            while (a < b) {
                const int mid = a + (b - a) / 2;
                if (pixelOf(levels_.Level(mid)) == p)
                    b = mid;
                else
                    a = mid + 1;
            }
            if (a == first) return;
            k = a - 1;
            p = pixelOf(levels_.Level(k));
        }
    }

    // Bitmap pixel of control pixel (px, py), or -1 outside the bitmap.
    long long Slot(int px, int py) const {
        const long long x = static_cast<long long>(px) + t_.shiftX;
        const long long y = static_cast<long long>(py) + t_.shiftY;
        if (x < 0 || y < 0 || x >= t_.width || y >= t_.height) return -1;
        return y * t_.width + x;
    }
    // Whether control pixel (px, py) can still be written: inside and not decided.
    bool Open(int px, int py) const {
        const long long k = Slot(px, py);
        return k >= 0 && !decided_[static_cast<std::size_t>(k)];
    }
    // The first write (backwards) of a pixel decides it; later ones are earlier dots.
    void Write(int px, int py, std::uint32_t pixel) {
        const long long x = static_cast<long long>(px) + t_.shiftX;
        const long long y = static_cast<long long>(py) + t_.shiftY;
        if (x < 0 || y < 0 || x >= t_.width || y >= t_.height) return;
        std::uint8_t& decided = decided_[static_cast<std::size_t>(y * t_.width + x)];
        if (decided) return;
        decided = 1;
        t_.Row(static_cast<int>(y))[x] = pixel;
    }
    // Whether a vertical line at column px (a horizontal line at row py) has an open
    // pixel among the rows (columns) its dots can reach; a long reach is not checked.
    bool OpenInColumn(int px, PixelSpan rows) const {
        if (rows.hi - rows.lo >= kCheckedReach) return true;
        for (int py = rows.lo; py <= rows.hi; ++py)
            if (Open(px, py)) return true;
        return false;
    }
    bool OpenInRow(int py, PixelSpan columns) const {
        if (columns.hi - columns.lo >= kCheckedReach) return true;
        for (int px = columns.lo; px <= columns.hi; ++px)
            if (Open(px, py)) return true;
        return false;
    }

    // The highest level strictly between lo and hi, 0 for none: the last dot of the line
    // in the forward order.
    int LastCrossing(double lo, double hi) const {
        if (!(lo < hi)) return 0;
        const int k = LastBelow(hi);
        return k >= 1 && levels_.Level(k) > lo ? k : 0;
    }

    // The scan lines of one cell, backwards: the horizontal lines from the top, then the
    // vertical lines from the right. A line whose pixels are all decided is passed over;
    // with estimates in level units a line is then tested without the exact
    // arithmetic: most lines hold no level, and a line whose dots share one pixel needs
    // only its highest level; the exact values are computed for the others, as the
    // rules compute them.
    void Cell(int i, int j, const CellValues& c, bool estimable) {
        const int n = kCellSubdivisions;
        const double z00 = c.z[0], z10 = c.z[1], z01 = c.z[2], z11 = c.z[3];
        const double xi = g_.X(i), yj = g_.Y(j);
        const int dotX = columnDotX_[i - 1];
        const PixelSpan columns = columnSpan_[i - 1];
        for (int b = n; b >= 0; --b) {
            const int py = rowY_[(j - 1) * (n + 1) + b];
            if (dotX != kSpread ? !Open(dotX, py) : !OpenInRow(py, columns)) continue;
            if (estimable) {
                const double w = kLineWeight[b];
                const double fL = c.f[0] + w * (c.f[2] - c.f[0]);
                const double fR = c.f[1] + w * (c.f[3] - c.f[1]);
                const double flo = std::min(fL, fR), fhi = std::max(fL, fR);
                if (NoLevelBetween(flo, fhi)) continue;
                if (dotX != kSpread) {
                    const int k = EstimatedLastCrossing(flo, fhi);
                    if (k > 0) Write(dotX, py, DotPixel(k));
                    if (k >= 0) continue;
                }
            }
            const double zL = z00 + b * (z01 - z00) / n;
            const double zR = z10 + b * (z11 - z10) / n;
            const double lo = std::min(zL, zR), hi = std::max(zL, zR);
            if (dotX != kSpread) {
                if (const int k = LastCrossing(lo, hi)) Write(dotX, py, DotPixel(k));
                continue;
            }
            DotsDown(
                lo, hi,
                [&](double level) { return xPixels_.Pixel((level - zL) / (zR - zL) * g_.dx + xi); },
                [&](int k, int px) { Write(px, py, DotPixel(k)); });
        }
        const int dotY = rowDotY_[j - 1];
        const PixelSpan rows = rowSpan_[j - 1];
        for (int a = n - 1; a >= 0; --a) {
            const int px = colX_[(i - 1) * n + a];
            if (dotY != kSpread ? !Open(px, dotY) : !OpenInColumn(px, rows)) continue;
            if (estimable) {
                const double w = kLineWeight[a];
                const double fA = c.f[0] + w * (c.f[1] - c.f[0]);
                const double fB = c.f[2] + w * (c.f[3] - c.f[2]);
                const double flo = std::min(fA, fB), fhi = std::max(fA, fB);
                if (NoLevelBetween(flo, fhi)) continue;
                if (dotY != kSpread) {
                    const int k = EstimatedLastCrossing(flo, fhi);
                    if (k > 0) Write(px, dotY, DotPixel(k));
                    if (k >= 0) continue;
                }
            }
            const double zA = z00 + a * (z10 - z00) / n;
            const double zB = z01 + a * (z11 - z01) / n;
            const double lo = std::min(zA, zB), hi = std::max(zA, zB);
            if (dotY != kSpread) {
                if (const int k = LastCrossing(lo, hi)) Write(px, dotY, DotPixel(k));
                continue;
            }
            DotsDown(
                lo, hi,
                [&](double level) { return yPixels_.Pixel((level - zA) / (zB - zA) * g_.dy + yj); },
                [&](int k, int py) { Write(px, py, DotPixel(k)); });
        }
    }

    const ContourScene& s_;
    const SurfaceTarget& t_;
    const ContourGrid& g_;
    IsoLevels levels_;
    PixelLookup xPixels_;
    PixelLookup yPixels_;
    std::vector<std::uint32_t> levelPixels_;
    std::uint32_t monoPixel_ = 0;
    double inverseDist_ = 0.0;
    std::vector<int> colX_;
    std::vector<int> rowY_;
    // The one pixel of the dots of a column's horizontal lines (a row's vertical lines),
    // or kSpread.
    std::vector<int> columnDotX_;
    std::vector<int> rowDotY_;
    // The pixels the dots of a column's horizontal lines (a row's vertical lines) can
    // reach, in control pixels.
    std::vector<PixelSpan> columnSpan_;
    std::vector<PixelSpan> rowSpan_;
    // One byte per bitmap pixel: set once the pixel's last dot is written.
    std::vector<std::uint8_t> decided_;
};

// Whether resolving pixels beats painting cells: when the cells are many for the pixels.
bool PreferLastWriter(long long cells, const SurfaceTarget& t) {
    return cells * 4 > static_cast<long long>(t.width) * t.height;
}

// Progress of a pass that draws nothing.
bool ProgressOnly(const ContourScene& s, const ContourProgress& progress, int columns) {
    const int step = ProgressStep(s.grid.nx);
    for (int i = 1; i <= columns; ++i)
        if (!Report(progress, i, s.grid.nx, step)) return false;
    return true;
}

} // namespace

bool FastPassUsable() {
    // The shortcuts are written for the x87 extended format (a 64-bit significand);
    // a long double of another width (plain double, or quadruple precision) keeps the
    // reference passes.
    if constexpr (std::numeric_limits<long double>::digits != 64) return false;
    if (std::fegetround() != FE_TONEAREST) return false;
    // 1 + 2^-63 is exact with the full 64-bit significand and rounds to 1 with the
    // precision control set lower; volatile keeps the compiler from deciding it
    // beforehand.
    volatile long double one = 1.0L;
    volatile long double below = 0x1p-63L;
    return one + below != one;
}

bool RenderCellsFast(const ContourScene& s, const SurfaceTarget& t, const ContourProgress& progress,
                     SurfaceStrategy strategy) {
    if (!FastPassUsable()) return RenderCellsReference(s, t, progress);
    const ContourGrid& g = s.grid;
    const bool pivots = s.mode == cpmColorSurfNoIp || s.mode == cpmColorSurfNoIpTransp;
    const int columns = pivots ? g.nx : g.nx - 1;
    if (!t.Writable() || !g.Drawable()) return ProgressOnly(s, progress, columns);
    if (s.mode == cpmDots || s.mode == cpmMonoDots) return DotPass(s, t).Run(progress);
    const long long cells = static_cast<long long>(columns) * (pivots ? g.ny : g.ny - 1);
    const bool lastWriter = strategy == SurfaceStrategy::LastWriter ||
                            (strategy == SurfaceStrategy::Automatic && PreferLastWriter(cells, t));
    if (pivots) return lastWriter ? LastWriterPivots(s, t, progress) : PaintPivots(s, t, progress);
    return lastWriter ? LastWriterSurface(s, t, progress) : PaintSurface(s, t, progress);
}

bool RenderMasksFast(const ContourScene& s, vcl::TBitmap& bitmap, long long shiftX,
                     long long shiftY, const ContourProgress& progress) {
    if (!FastPassUsable()) return RenderMasksReference(s, bitmap, shiftX, shiftY, progress);
    const ContourGrid& g = s.grid;
    const int step = ProgressStep(g.nx);
    auto report = [&](int i) {
        return !(i % step == 0 && progress && !progress(ProgressPercent(85, i, g.nx)));
    };
    const int w = bitmap.Width(), h = bitmap.Height();
    if (!g.Drawable() || w < 1 || h < 1 || !HasMaskRectangles(g)) {
        for (int i = 1; i <= g.nx; ++i)
            if (!report(i)) return false;
        return true;
    }
    // The three layers of the combination: AND with the mask layer (white, masked
    // rectangles black), OR with the colour layer (black, rectangles in their mask
    // colour), XOR with the inversion layer (black, 255-rectangles white).
    constexpr std::uint32_t kWhite = 0x00FFFFFF;
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<std::uint32_t> andLayer(n, kWhite), orLayer(n, 0), xorLayer(n, 0);
    // Rectangles in bitmap pixels, 64 bits wide: a pixel plus the shift may leave the
    // int range.
    struct Span {
        long long lo, hi;
    };
    auto fill = [&](std::vector<std::uint32_t>& layer, std::uint32_t pixel, Span c, Span r) {
        const long long l = std::max(std::min(c.lo, c.hi), 0LL);
        const long long rt = std::min<long long>(std::max(c.lo, c.hi), w - 1);
        const long long tp = std::max(std::min(r.lo, r.hi), 0LL);
        const long long b = std::min<long long>(std::max(r.lo, r.hi), h - 1);
        if (rt < l) return;
        for (long long y = tp; y <= b; ++y)
            std::fill(layer.begin() + static_cast<std::ptrdiff_t>(y * w + l),
                      layer.begin() + static_cast<std::ptrdiff_t>(y * w + rt + 1), pixel);
    };
    std::vector<Span> cols(static_cast<std::size_t>(g.nx)), rows(static_cast<std::size_t>(g.ny));
    for (int i = 1; i <= g.nx; ++i)
        cols[i - 1] = {ExactAxisPixel(s.xAxis, g.X(i) - g.dx / 2) + shiftX,
                       ExactAxisPixel(s.xAxis, g.X(i) + g.dx / 2) + shiftX};
    for (int j = 1; j <= g.ny; ++j)
        rows[j - 1] = {ExactAxisPixel(s.yAxis, g.Y(j) - g.dy / 2) + shiftY,
                       ExactAxisPixel(s.yAxis, g.Y(j) + g.dy / 2) + shiftY};
    for (int i = 1; i <= g.nx; ++i) {
        if (!report(i)) return false;
        for (int j = 1; j <= g.ny; ++j) {
            const std::uint8_t m = g.Mask(i, j);
            if (m < 2) continue;
            const Span c = cols[i - 1], r = rows[j - 1];
            if (m == 255) {
                fill(xorLayer, kWhite, c, r);
            } else {
                fill(andLayer, 0, c, r);
                fill(orLayer, vcl::ColorToPixel(vcl::ColorToRGB(s.maskColors[m - 1])), c, r);
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = bitmap.ScanLine(y);
        const std::size_t o = static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x)
            row[x] = ((row[x] & andLayer[o + x]) | orLayer[o + x]) ^ xorLayer[o + x];
    }
    return true;
}

} // namespace kvt::detail
