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
//
// This file chooses between the algorithms (contour_fast_surface.cpp, _pivots.cpp,
// _dots.cpp; the masks in contour_fast_masks.cpp) and holds the candidate lists of the
// last-writer passes (contour_fast_parts.h).

#include "components/chart/detail/contour_fast_parts.h"

#include <cfenv>
#include <limits>

namespace kvt::detail {

namespace fast {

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

} // namespace fast

namespace {

// Whether resolving pixels beats painting cells: when the cells are many for the pixels.
bool PreferLastWriter(long long cells, const SurfaceTarget& t) {
    return cells * 4 > static_cast<long long>(t.width) * t.height;
}

// Progress of a pass that draws nothing.
bool ProgressOnly(const ContourScene& s, const ContourProgress& progress, int columns) {
    const int step = ProgressStep(s.grid.nx);
    for (int i = 1; i <= columns; ++i)
        if (!fast::Report(progress, i, s.grid.nx, step)) return false;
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
    if (s.mode == cpmDots || s.mode == cpmMonoDots) return fast::Dots(s, t, progress);
    const long long cells = static_cast<long long>(columns) * (pivots ? g.ny : g.ny - 1);
    const bool lastWriter = strategy == SurfaceStrategy::LastWriter ||
                            (strategy == SurfaceStrategy::Automatic && PreferLastWriter(cells, t));
    if (pivots) return fast::Pivots(s, t, progress, lastWriter);
    return fast::Surface(s, t, progress, lastWriter);
}

} // namespace kvt::detail
