// The fast dot modes (cpmDots, cpmMonoDots): the rules' order of dots walked backwards,
// each pixel written once by its last dot, dots placed through exact pixel tables.

#include "components/chart/detail/contour_fast_parts.h"
#include "components/chart/detail/contour_pixel_lookup.h"

namespace kvt::detail::fast {

namespace {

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
    // The highest level strictly between lo and hi, 0 for none: the last dot of the line
    // in the forward order.
    int LastCrossing(double lo, double hi) const {
        if (!(lo < hi)) return 0;
        const int k = LastBelow(hi);
        return k >= 1 && levels_.Level(k) > lo ? k : 0;
    }

    // One scan line of a cell, for both directions. Along a horizontal line x varies
    // and the line lies on a pixel row; along a vertical line y varies and it lies on a
    // pixel column. Its values at its two ends are those of the cell's two edges that
    // it joins, `part` subdivisions from their start: z = s + part * (e - s) / n on
    // each edge, the estimates in level units likewise with the weight part / n.
    struct ScanLine {
        bool vertical;
        int part;
        double s0, e0, s1, e1;     // z of the edges' starts and ends
        double fs0, fe0, fs1, fe1; // the same in level units
        int across;                // the pixel row (column) the line lies on
        int dot;                   // the one pixel its dots share along it, or kSpread
        PixelSpan reach;           // the pixels its dots can reach along it
        double start, extent;      // where it starts along its axis and how far it runs
        const PixelLookup* pixels; // the pixel table along its axis
    };

    // Whether the line has an open pixel among those its dots can reach; a long reach
    // is not checked.
    bool OpenAlong(const ScanLine& l) const {
        if (l.dot != kSpread) return OpenAt(l, l.dot);
        if (l.reach.hi - l.reach.lo >= kCheckedReach) return true;
        for (int p = l.reach.lo; p <= l.reach.hi; ++p)
            if (OpenAt(l, p)) return true;
        return false;
    }
    bool OpenAt(const ScanLine& l, int along) const {
        return l.vertical ? Open(l.across, along) : Open(along, l.across);
    }
    void WriteAt(const ScanLine& l, int along, std::uint32_t pixel) {
        if (l.vertical)
            Write(l.across, along, pixel);
        else
            Write(along, l.across, pixel);
    }

    // The dots of one line. A line whose pixels are all decided is passed over; with
    // estimates in level units a line is then tested without the exact arithmetic:
    // most lines hold no level, and a line whose dots share one pixel needs only its
    // highest level; the exact values are computed for the others, as the rules
    // compute them.
    void Line(const ScanLine& l, bool estimable) {
        if (!OpenAlong(l)) return;
        if (estimable) {
            const double w = kLineWeight[l.part];
            const double f0 = l.fs0 + w * (l.fe0 - l.fs0);
            const double f1 = l.fs1 + w * (l.fe1 - l.fs1);
            const double flo = std::min(f0, f1), fhi = std::max(f0, f1);
            if (NoLevelBetween(flo, fhi)) return;
            if (l.dot != kSpread) {
                const int k = EstimatedLastCrossing(flo, fhi);
                if (k > 0) WriteAt(l, l.dot, DotPixel(k));
                if (k >= 0) return;
            }
        }
        constexpr int n = kCellSubdivisions;
        const double z0 = l.s0 + l.part * (l.e0 - l.s0) / n;
        const double z1 = l.s1 + l.part * (l.e1 - l.s1) / n;
        const double lo = std::min(z0, z1), hi = std::max(z0, z1);
        if (l.dot != kSpread) {
            if (const int k = LastCrossing(lo, hi)) WriteAt(l, l.dot, DotPixel(k));
            return;
        }
        DotsDown(
            lo, hi,
            [&](double level) {
                return l.pixels->Pixel((level - z0) / (z1 - z0) * l.extent + l.start);
            },
            [&](int k, int along) { WriteAt(l, along, DotPixel(k)); });
    }

    // The scan lines of one cell, backwards: the horizontal lines b = 5 .. 0 from the
    // top (each joining the left edge to the right one), then the vertical lines
    // a = 4 .. 0 from the right (the bottom edge to the top one).
    void Cell(int i, int j, const CellValues& c, bool estimable) {
        const int n = kCellSubdivisions;
        const double z00 = c.z[0], z10 = c.z[1], z01 = c.z[2], z11 = c.z[3];
        ScanLine h{false,
                   0,
                   z00,
                   z01,
                   z10,
                   z11,
                   c.f[0],
                   c.f[2],
                   c.f[1],
                   c.f[3],
                   0,
                   columnDotX_[i - 1],
                   columnSpan_[i - 1],
                   g_.X(i),
                   g_.dx,
                   &xPixels_};
        for (int b = n; b >= 0; --b) {
            h.part = b;
            h.across = rowY_[(j - 1) * (n + 1) + b];
            Line(h, estimable);
        }
        ScanLine v{true,
                   0,
                   z00,
                   z10,
                   z01,
                   z11,
                   c.f[0],
                   c.f[1],
                   c.f[2],
                   c.f[3],
                   0,
                   rowDotY_[j - 1],
                   rowSpan_[j - 1],
                   g_.Y(j),
                   g_.dy,
                   &yPixels_};
        for (int a = n - 1; a >= 0; --a) {
            v.part = a;
            v.across = colX_[(i - 1) * n + a];
            Line(v, estimable);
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

} // namespace

bool Dots(const ContourScene& s, const SurfaceTarget& t, const ContourProgress& progress) {
    return DotPass(s, t).Run(progress);
}

} // namespace kvt::detail::fast
