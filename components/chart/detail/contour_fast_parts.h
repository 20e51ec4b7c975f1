#pragma once
// What the fast cell passes share (contour_fast_*.cpp, one file per algorithm): the
// colour index from estimates, the progress of the cell pass, and the last-writer
// machinery that resolves each pixel to the last write of the rules' order that covers
// it (candidate lists per pixel column and row, walked by pixel columns or by bands of
// pixel rows, on one thread or several), and the entry points of the algorithms, which
// RenderCellsFast (contour_fast.cpp) chooses between.
//
// Internal to the fast passes.

#include "components/chart/detail/contour_cell_geometry.h"
#include "components/chart/detail/contour_render.h"
#include "components/chart/detail/contour_workers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace kvt::detail::fast {

// ===================================================================================
// Entry points, one per algorithm
// ===================================================================================

// Surface (contour_fast_surface.cpp) and pivot rectangles (contour_fast_pivots.cpp):
// cell by cell in the rules' order (the painter) or pixel by pixel (the last writer).
bool Surface(const ContourScene& s, const SurfaceTarget& t, const ContourProgress& progress,
             bool lastWriter);
bool Pivots(const ContourScene& s, const SurfaceTarget& t, const ContourProgress& progress,
            bool lastWriter);
// Dots of both dot modes (contour_fast_dots.cpp).
bool Dots(const ContourScene& s, const SurfaceTarget& t, const ContourProgress& progress);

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
                    const double r = NearestEven(t);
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
                const double r = NearestEven(t);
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
            const double r = NearestEven(t);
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

inline bool Rendered(std::uint8_t mask) {
    return mask == 0 || mask == 255;
}

// Whether a pivot rectangle is drawn for index k.
inline bool PivotDrawn(const ContourScene& s, int k) {
    return k != kNoColor && !(k == 0 && s.mode == cpmColorSurfNoIpTransp);
}

// Progress of column i of the cell pass; false stops.
inline bool Report(const ContourProgress& progress, int i, int nx, int step) {
    return !(i % step == 0 && progress && !progress(ProgressPercent(70, i, nx)));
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

// The candidates of every pixel of one axis (0 .. extent - 1 in bitmap pixels, bitmap =
// control + shift) from the spans of the cell columns (rows) along it.
CandidateLists BuildCandidates(const std::vector<CellSpans>& spans, long long shift, int extent);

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
inline constexpr std::uint32_t kPixelBits = 0x00FFFFFFu;
inline constexpr std::uint32_t kSkipped = 0xFF000000u; // not written: masked, NaN or transparent
inline constexpr std::uint32_t kUniform = 0x01000000u; // one colour, the first corner's
inline constexpr std::uint32_t kVaried = 0x02000000u;  // corners of different colours
inline constexpr std::uint32_t kVariedExact = 0x03000000u; // the same, by the exact rule only

// Whether every pivot is worth a table entry: when pivots are fewer than a few per pixel.
inline bool KeepTables(const ContourGrid& g, const SurfaceTarget& t) {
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

} // namespace kvt::detail::fast
