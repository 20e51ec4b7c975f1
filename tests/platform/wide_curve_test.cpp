// The band of a wide pen along ellipses and arcs: the bounded tracing (only the pieces
// of the outline that can reach the clip, a covering point filling it at once) against
// the straightforward tracing of every outline point within the pen's reach, and the
// outline geometry cut to a set of windows against the same cut to one window.

#include "platform/detail/raster_ellipse.h"
#include "platform/detail/wide_curve.h"
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace vcl::raster;

// --- the outline cut to several windows -----------------------------------------------

// Seeded random numbers of the tests: uniform integers in [lo, hi].
struct Random {
    std::mt19937_64 rng;
    std::int64_t operator()(std::int64_t lo, std::int64_t hi) {
        return lo + static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(hi - lo + 1));
    }
};

// A box and a window of up to `side` x `side` pixels on its outline at a random angle:
// a box small enough to walk, or (when `huge`) one beyond the full-walk limit.
struct OutlineSpot {
    EllipseBox box;
    PixelWindow window;
    std::string Where() const {
        std::ostringstream out;
        out << "box " << box.Width() << " x " << box.Height() << " window " << window.left << ","
            << window.top << "," << window.right << "," << window.bottom;
        return out.str();
    }
};

OutlineSpot SpotOnOutline(Random& uniform, bool huge, std::int64_t minSide, std::int64_t side) {
    const std::int64_t w = huge ? uniform(1 << 21, std::int64_t{1} << 32) : uniform(minSide, 3000);
    const std::int64_t h = huge ? uniform(3, std::int64_t{1} << 32) : uniform(minSide, 3000);
    OutlineSpot spot;
    spot.box = {-5, 3, -5 + w, 3 + h};
    const double angle = static_cast<double>(uniform(0, 6283)) / 1000.0;
    const auto px = static_cast<std::int64_t>(-5 + (w - 1) / 2.0 * (1 + std::cos(angle)));
    const auto py = static_cast<std::int64_t>(3 + (h - 1) / 2.0 * (1 + std::sin(angle)));
    const std::int64_t ww = uniform(std::min<std::int64_t>(4, side), side);
    const std::int64_t wh = uniform(std::min<std::int64_t>(4, side), side);
    spot.window = {px - ww / 2, py - wh / 2, px - ww / 2 + ww, py - wh / 2 + wh};
    return spot;
}

// A window on the outline split into a grid of cells that overlap by a few pixels (or
// just touch): their union is the window, so the runs must be exactly those of the
// window itself, dash positions included. Boxes small enough to walk and huge ones that
// are sought, outlines and arcs.
TEST(CurveWindows, CellsOfAWindowGiveTheRunsOfTheWindow) {
    Random uniform{std::mt19937_64(7122026)};
    for (int i = 0; i < 300; ++i) {
        const OutlineSpot spot = SpotOnOutline(uniform, i % 3 == 0, 1, 60);
        const auto& [box, window] = spot;
        const std::int64_t ww = window.right - window.left, wh = window.bottom - window.top;
        std::vector<PixelWindow> cells;
        const std::int64_t columns = uniform(1, 4);
        const std::int64_t rows = uniform(1, 4);
        for (std::int64_t c = 0; c < columns; ++c)
            for (std::int64_t r = 0; r < rows; ++r) {
                const std::int64_t overlap = uniform(0, 3);
                PixelWindow cell{window.left + ww * c / columns - overlap,
                                 window.top + wh * r / rows - overlap,
                                 window.left + ww * (c + 1) / columns + overlap,
                                 window.top + wh * (r + 1) / rows + overlap};
                cell.left = std::max(cell.left, window.left);
                cell.top = std::max(cell.top, window.top);
                cell.right = std::min(cell.right, window.right);
                cell.bottom = std::min(cell.bottom, window.bottom);
                cells.push_back(cell);
            }
        std::shuffle(cells.begin(), cells.end(), uniform.rng);
        std::ostringstream where;
        where << spot.Where() << " in " << columns << " x " << rows << " cells";
        const PathRuns outline = EllipseOutline(box, window);
        const PathRuns outlineInCells = EllipseOutline(box, cells);
        EXPECT_EQ(outlineInCells.runs, outline.runs) << where.str();
        EXPECT_EQ(outlineInCells.runStart, outline.runStart) << where.str();
        const std::int64_t x3 = uniform(-5, -5 + box.Width()), y3 = uniform(3, 3 + box.Height());
        const std::int64_t x4 = uniform(-5, -5 + box.Width()), y4 = uniform(3, 3 + box.Height());
        const PathRuns arc = EllipseArc(box, x3, y3, x4, y4, window);
        const PathRuns arcInCells = EllipseArc(box, x3, y3, x4, y4, cells);
        EXPECT_EQ(arcInCells.runs, arc.runs) << where.str() << " arc";
        EXPECT_EQ(arcInCells.runStart, arc.runStart) << where.str() << " arc";
    }
}

bool InAny(const std::vector<PixelWindow>& windows, PathPoint p) {
    return std::any_of(windows.begin(), windows.end(),
                       [&](const PixelWindow& w) { return w.Contains(p.x, p.y); });
}

// The runs a path cut to `window` gives when it is cut further to windows inside it:
// each piece of consecutive vertices in one of them, with the vertex that follows it.
std::vector<std::vector<PathPoint>> CutRuns(const PathRuns& path,
                                            const std::vector<PixelWindow>& windows) {
    std::vector<std::vector<PathPoint>> out;
    for (const auto& run : path.runs) {
        std::size_t i = 0;
        while (i < run.size()) {
            if (!InAny(windows, run[i])) {
                ++i;
                continue;
            }
            std::vector<PathPoint> piece{run[i]};
            std::size_t j = i + 1;
            for (; j < run.size(); ++j) {
                piece.push_back(run[j]);
                if (!InAny(windows, run[j])) break;
            }
            if (piece.size() >= 2) out.push_back(piece);
            i = j + 1;
        }
    }
    return out;
}

// Windows apart from each other, overlapping or touching, anywhere inside a window on
// the outline: the runs are the window's runs cut to them. In walked boxes the dash
// positions are those of the whole outline, so they must agree too.
TEST(CurveWindows, ScatteredWindowsCutTheRunsOfTheirCover) {
    Random uniform{std::mt19937_64(22122026)};
    for (int i = 0; i < 300; ++i) {
        const bool huge = i % 2 == 0;
        const OutlineSpot spot = SpotOnOutline(uniform, huge, 3, 80);
        const auto& [box, window] = spot;
        const std::int64_t ww = window.right - window.left, wh = window.bottom - window.top;
        std::vector<PixelWindow> cells;
        for (std::int64_t n = uniform(1, 6); n > 0; --n) {
            const std::int64_t left = window.left + uniform(0, ww - 1);
            const std::int64_t top = window.top + uniform(0, wh - 1);
            cells.push_back({left, top, left + uniform(1, window.right - left),
                             top + uniform(1, window.bottom - top)});
        }
        std::ostringstream where;
        where << spot.Where();
        const PathRuns outline = EllipseOutline(box, window);
        const PathRuns outlineInCells = EllipseOutline(box, cells);
        EXPECT_EQ(outlineInCells.runs, CutRuns(outline, cells)) << where.str();
        const std::int64_t x3 = uniform(-5, -5 + box.Width()), y3 = uniform(3, 3 + box.Height());
        const std::int64_t x4 = uniform(-5, -5 + box.Width()), y4 = uniform(3, 3 + box.Height());
        const PathRuns arc = EllipseArc(box, x3, y3, x4, y4, window);
        const PathRuns arcInCells = EllipseArc(box, x3, y3, x4, y4, cells);
        EXPECT_EQ(arcInCells.runs, CutRuns(arc, cells)) << where.str() << " arc";
        if (!huge && !arcInCells.runs.empty()) {
            // The dash position of each cut run's first vertex, from the covering run.
            std::vector<std::int64_t> starts;
            for (std::size_t r = 0; r < arc.runs.size(); ++r)
                for (std::size_t k = 0; k < arc.runs[r].size(); ++k) {
                    const PathPoint p = arc.runs[r][k];
                    const bool prevIn = k > 0 && InAny(cells, arc.runs[r][k - 1]);
                    if (InAny(cells, p) && !prevIn && k + 1 < arc.runs[r].size())
                        starts.push_back(arc.runStart[r] + static_cast<std::int64_t>(k));
                }
            EXPECT_EQ(arcInCells.runStart, starts) << where.str() << " arc";
        }
    }
}

// --- bounded against straightforward tracing ------------------------------------------

// The covered pixels of a band as rows of '#' and '.', over the bitmap and a border of
// two pixels around it (which must stay empty).
std::vector<std::string> BandMap(const WideCurveBand& band, int width, int height) {
    std::vector<std::string> rows;
    for (int y = -2; y < height + 2; ++y) {
        std::string row;
        for (int x = -2; x < width + 2; ++x)
            row += band.Covers(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

struct RandomStroke {
    CurveStroke stroke;
    int width = 0, height = 0; // of the bitmap
};

// A stroke whose outline passes at a random distance within the pen's reach of a small
// bitmap: boxes from tiny to far beyond the full-walk limit, pens from 2 pixels to wider
// than the traced dot (4096), arcs with radials at random, equal or through the centre,
// and circles around the bitmap whose band's inner edge falls on it.
RandomStroke MakeStroke(std::mt19937_64& rng, int i) {
    auto uniform = [&](std::int64_t lo, std::int64_t hi) {
        return lo + static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(hi - lo + 1));
    };
    auto logUniform = [&](double lo, double hi) {
        const double t = static_cast<double>(rng() % 1000000) / 1000000.0;
        return static_cast<std::int64_t>(
            std::exp(std::log(lo) + t * (std::log(hi) - std::log(lo))));
    };
    RandomStroke r;
    r.width = static_cast<int>(uniform(1, 40));
    r.height = static_cast<int>(uniform(1, 30));
    CurveStroke& s = r.stroke;
    s.width = static_cast<int>(i % 10 == 9 ? uniform(4097, 7000) : logUniform(2, 3000));
    const std::int64_t cx = r.width / 2;
    const std::int64_t cy = r.height / 2;
    if (i % 7 == 6) {
        // A circle (or nearly one) around the bitmap, its band's inner edge near it.
        const std::int64_t d = std::max<std::int64_t>(3, s.width + uniform(-12, 12));
        const std::int64_t e = d + uniform(-2, 2);
        s.box = {cx - d / 2 + uniform(-3, 3), cy - e / 2 + uniform(-3, 3), 0, 0};
        s.box.right = s.box.left + d;
        s.box.bottom = s.box.top + std::max<std::int64_t>(3, e);
    } else {
        const int kind = static_cast<int>(uniform(0, 3));
        auto side = [&] {
            switch (kind) {
            case 0:
                return uniform(1, 60);
            case 1:
                return logUniform(60, 20000);
            case 2:
                return logUniform(20000, 1 << 20);
            default:
                return logUniform(1 << 21, 4e9);
            }
        };
        const std::int64_t w = side();
        const std::int64_t h = i % 5 == 0 ? uniform(3, 8) : side(); // some needles
        // A point of the ideal curve, moved to a random spot within the pen's reach.
        const double angle = static_cast<double>(uniform(0, 62831)) / 10000.0;
        const double rx = static_cast<double>(w - 1) / 2;
        const double ry = static_cast<double>(h - 1) / 2;
        const double reach = s.width / 2.0 + 40;
        const double towards = static_cast<double>(uniform(0, 62831)) / 10000.0;
        const double distance = reach * static_cast<double>(uniform(0, 1000)) / 1000.0;
        const double px = static_cast<double>(cx) + distance * std::cos(towards);
        const double py = static_cast<double>(cy) + distance * std::sin(towards);
        s.box.left = static_cast<std::int64_t>(std::floor(px - rx - rx * std::cos(angle)));
        s.box.top = static_cast<std::int64_t>(std::floor(py - ry + ry * std::sin(angle)));
        s.box.right = s.box.left + w;
        s.box.bottom = s.box.top + h;
    }
    if (i % 2 == 1) {
        s.arc = true;
        const std::int64_t mx = s.box.left + s.box.Width() / 2;
        const std::int64_t my = s.box.top + s.box.Height() / 2;
        const std::int64_t spread = std::max<std::int64_t>(4, s.box.Width() + s.box.Height());
        s.x3 = mx + uniform(-spread, spread);
        s.y3 = my + uniform(-spread, spread);
        s.x4 = mx + uniform(-spread, spread);
        s.y4 = my + uniform(-spread, spread);
        if (i % 11 == 3) {
            s.x4 = s.x3; // equal radials: the whole outline
            s.y4 = s.y3;
        }
        if (i % 13 == 5) {
            s.x3 = mx; // a radial through the centre
            s.y3 = my;
        }
    }
    return r;
}

TEST(WideCurveBand, BoundedTracingMatchesTheStraightforwardOne) {
    std::mt19937_64 rng(20261222);
    int partial = 0, full = 0, empty = 0;
    constexpr int kCases = 400;
    for (int i = 0; i < kCases; ++i) {
        const RandomStroke r = MakeStroke(rng, i);
        vcl::TBitmap bitmap(r.width, r.height);
        const RasterSurface surface(&bitmap);
        const CurveStroke& s = r.stroke;
        const WideCurveBand bounded(surface, s, btBounded);
        const WideCurveBand reference(surface, s, btWholeReach);
        const auto expected = BandMap(reference, r.width, r.height);
        EXPECT_EQ(BandMap(bounded, r.width, r.height), expected)
            << "case " << i << ": " << r.width << " x " << r.height << " bitmap, pen " << s.width
            << ", box " << s.box.left << "," << s.box.top << "," << s.box.right << ","
            << s.box.bottom << (s.arc ? ", arc " : "") << (s.arc ? std::to_string(s.x3) : "")
            << (s.arc ? "," + std::to_string(s.y3) + "," + std::to_string(s.x4) + "," +
                            std::to_string(s.y4)
                      : "");
        std::int64_t covered = 0;
        for (const std::string& row : expected)
            covered += std::count(row.begin(), row.end(), '#');
        if (covered == 0)
            ++empty;
        else if (covered == static_cast<std::int64_t>(r.width) * r.height)
            ++full;
        else
            ++partial;
    }
    // The cases must exercise all three outcomes, partly covered bitmaps most of all,
    // or the comparison shows little.
    EXPECT_GE(partial, kCases / 4);
    EXPECT_GE(full, kCases / 20);
    EXPECT_GE(empty, kCases / 50);
}

// Pens far wider than the bitmap around curves long enough to be planned in detail piece
// by piece (quarters longer than one coarse piece, more than about 2^20 outline points
// within reach): circles and arcs centred near the bitmap with a pen about as wide as the circle
// (the band's inner edge runs through the bitmap all the way round, and the first pieces
// traced from a few sides cover most of it), and circles whose near side runs along the
// edge of the pen's reach.
TEST(WideCurveBand, HugePensAroundASmallBitmapMatchTheStraightforwardTracing) {
    std::mt19937_64 rng(20270105);
    auto uniform = [&](std::int64_t lo, std::int64_t hi) {
        return lo + static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(hi - lo + 1));
    };
    int partial = 0;
    constexpr int kCases = 6;
    for (int i = 0; i < kCases; ++i) {
        const int width = static_cast<int>(uniform(1, 40));
        const int height = static_cast<int>(uniform(1, 12));
        CurveStroke s;
        s.width = static_cast<int>(uniform(270000, 300000));
        const std::int64_t cx = width / 2 + uniform(-20, 20);
        const std::int64_t cy = height / 2 + uniform(-20, 20);
        // Around the bitmap, or with its near side 0 to 12 pixels beyond the reach.
        const std::int64_t away = i % 4 == 3 ? uniform(20000, 200000) : 0;
        const std::int64_t d =
            i % 4 == 3 ? s.width + 2 * (away + uniform(-4, 12)) : s.width + uniform(-40, 40);
        const std::int64_t e = d + uniform(-3, 3);
        s.box = {cx + away - d / 2, cy - e / 2, cx + away - d / 2 + d, cy - e / 2 + e};
        if (i % 2 == 1) {
            s.arc = true;
            s.x3 = cx + uniform(-d, d);
            s.y3 = cy + uniform(-d, d);
            s.x4 = cx + uniform(-d, d);
            s.y4 = cy + uniform(-d, d);
        }
        vcl::TBitmap bitmap(width, height);
        const RasterSurface surface(&bitmap);
        const WideCurveBand bounded(surface, s, btBounded);
        const WideCurveBand reference(surface, s, btWholeReach);
        const auto expected = BandMap(reference, width, height);
        EXPECT_EQ(BandMap(bounded, width, height), expected)
            << "case " << i << ": " << width << " x " << height << " bitmap, pen " << s.width
            << ", box " << s.box.left << "," << s.box.top << "," << s.box.right << ","
            << s.box.bottom;
        std::int64_t covered = 0;
        for (const std::string& row : expected)
            covered += std::count(row.begin(), row.end(), '#');
        if (covered > 0 && covered < static_cast<std::int64_t>(width) * height) ++partial;
    }
    // Bitmaps the band's edge crosses show the pixels that decide.
    EXPECT_GE(partial, kCases / 4);
}

} // namespace
