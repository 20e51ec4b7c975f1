// Tracing of contour lines over pivot grids of analytic functions: where the vertices
// lie, how the pieces are joined, saddles, breaks at NaN and hidden pivots, infinities.

#include "components/chart/detail/contour_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace kvt;
using kvt::detail::TraceContourLines;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Vertices computed from exact pivot positions: only rounding of the interpolation.
constexpr double kRoundoff = 1e-12;

// A grid of nx x ny pivots over [x0, x1] x [y0, y1] holding f, no mask.
struct TestGrid {
    TestGrid(int nx, int ny, double x0, double x1, double y0, double y1,
             const std::function<double(double, double)>& f)
        : z(static_cast<std::size_t>(nx) * ny), mask(z.size(), 0) {
        grid.nx = nx;
        grid.ny = ny;
        grid.xLow = x0;
        grid.yLow = y0;
        grid.dx = (x1 - x0) / (nx - 1);
        grid.dy = (y1 - y0) / (ny - 1);
        for (int i = 1; i <= nx; ++i)
            for (int j = 1; j <= ny; ++j)
                z[grid.Index(i, j)] = f(grid.X(i), grid.Y(j));
        Bind();
    }
    void Bind() {
        grid.z = z.data();
        grid.mask = mask.data();
    }
    double& Z(int i, int j) { return z[grid.Index(i, j)]; }
    std::uint8_t& Mask(int i, int j) { return mask[grid.Index(i, j)]; }
    std::vector<TContourLevelLines> Trace(std::vector<double> levels) {
        Bind();
        return TraceContourLines(grid, levels);
    }

    std::vector<double> z;
    std::vector<std::uint8_t> mask;
    detail::ContourGrid grid;
};

// Twice the signed area of a closed polyline: positive when it runs counter-clockwise.
double SignedArea(const TContourPolyline& line) {
    double a = 0;
    for (std::size_t n = 1; n < line.Points.size(); ++n)
        a += line.Points[n - 1].X * line.Points[n].Y - line.Points[n].X * line.Points[n - 1].Y;
    return a;
}

// ---- z = x^2 + y^2: one closed loop per level on the circle of radius sqrt(level) -----

TEST(ContourLines, ParaboloidGivesOneClosedLoopPerLevelOnItsCircle) {
    // dx = dy = 0.1. Along an edge the interpolated z exceeds the true one by
    // (x - x0)(x1 - x) <= dx^2 / 4, so a vertex lies where the true z is between
    // level - dx^2 / 4 and level.
    TestGrid g(41, 41, -2, 2, -2, 2, [](double x, double y) { return x * x + y * y; });
    const double slack = 0.1 * 0.1 / 4;
    const std::vector<double> levels = {0.05, 0.5, 1.0, 2.0, 3.5};
    const std::vector<TContourLevelLines> traced = g.Trace(levels);
    ASSERT_EQ(traced.size(), levels.size());
    for (std::size_t k = 0; k < levels.size(); ++k) {
        SCOPED_TRACE("level " + std::to_string(levels[k]));
        EXPECT_EQ(traced[k].Level, levels[k]);
        ASSERT_EQ(traced[k].Lines.size(), 1u);
        const TContourPolyline& loop = traced[k].Lines[0];
        EXPECT_TRUE(loop.Closed);
        ASSERT_GE(loop.Points.size(), 5u);
        EXPECT_EQ(loop.Points.front(), loop.Points.back());
        for (const TContourPoint& p : loop.Points) {
            const double r2 = p.X * p.X + p.Y * p.Y;
            EXPECT_LE(r2, levels[k] + kRoundoff) << p.X << ", " << p.Y;
            EXPECT_GE(r2, levels[k] - slack - kRoundoff) << p.X << ", " << p.Y;
        }
        // Higher z lies outside, on the left of the line: the loop runs clockwise.
        EXPECT_LT(SignedArea(loop), 0);
    }
}

// ---- z = x: straight vertical lines at the exact x of each level --------------------

TEST(ContourLines, PlaneGivesVerticalLinesAtTheLevelsX) {
    TestGrid g(11, 6, 0, 10, 0, 5, [](double x, double) { return x; });
    const std::vector<double> levels = {0.25, 3.0, 7.5, 9.99};
    const std::vector<TContourLevelLines> traced = g.Trace(levels);
    for (std::size_t k = 0; k < levels.size(); ++k) {
        SCOPED_TRACE("level " + std::to_string(levels[k]));
        ASSERT_EQ(traced[k].Lines.size(), 1u);
        const TContourPolyline& line = traced[k].Lines[0];
        EXPECT_FALSE(line.Closed);
        // One vertex on every horizontal cell edge the line crosses, top to bottom
        // (z grows to the right, which lies on the left of a line running down).
        ASSERT_EQ(line.Points.size(), 6u);
        for (std::size_t n = 0; n < line.Points.size(); ++n) {
            EXPECT_NEAR(line.Points[n].X, levels[k], kRoundoff);
            EXPECT_DOUBLE_EQ(line.Points[n].Y, 5.0 - static_cast<double>(n));
        }
    }
}

TEST(ContourLines, LevelsOutsideTheDataGiveNoLines) {
    TestGrid g(11, 6, 0, 10, 0, 5, [](double x, double) { return x; });
    // Below the smallest z, at it (every pivot lies at or above the level), above the
    // largest; NaN and infinite levels.
    for (double level : {-1.0, 0.0, 10.5, 1e300, kNaN, kInf, -kInf}) {
        SCOPED_TRACE(level);
        const std::vector<TContourLevelLines> traced = g.Trace({level});
        ASSERT_EQ(traced.size(), 1u);
        EXPECT_TRUE(traced[0].Lines.empty());
    }
    // A flat grid has no lines at its own value either.
    TestGrid flat(5, 5, 0, 1, 0, 1, [](double, double) { return 2.0; });
    EXPECT_TRUE(flat.Trace({2.0})[0].Lines.empty());
}

// ---- saddles ------------------------------------------------------------------------

// Which corner of the unit cell a line cuts off: the corner nearest to its middle.
std::string CutCorner(const TContourPolyline& line) {
    const TContourPoint a = line.Points.front(), b = line.Points.back();
    const double mx = (a.X + b.X) / 2, my = (a.Y + b.Y) / 2;
    return std::string(my < 0.5 ? "bottom" : "top") + (mx < 0.5 ? "-left" : "-right");
}

struct SaddleCase {
    double z00, z10, z01, z11; // lower left, lower right, upper left, upper right
    double level;
    std::vector<std::string> cut; // corners cut off, in the order of the lines
};

TEST(ContourLines, SaddleCellTakesTheBranchOfItsCornerMean) {
    const SaddleCase cases[] = {
        // Mean 0.5 at or above the level: the high diagonal is joined, the low corners
        // are cut off.
        {1, 0, 0, 1, 0.4, {"bottom-right", "top-left"}},
        {1, 0, 0, 1, 0.5, {"bottom-right", "top-left"}},
        // Mean below the level: the high corners are cut off.
        {1, 0, 0, 1, 0.6, {"bottom-left", "top-right"}},
        // The other diagonal high.
        {0, 1, 1, 0, 0.4, {"bottom-left", "top-right"}},
        {0, 1, 1, 0, 0.6, {"bottom-right", "top-left"}},
        // A large corner moves the mean to its side of the level.
        {0, 1, 1, 4, 0.9, {"bottom-left"}}, // no saddle: one corner low
        {0, 1, 1, -3, 0.5, {"bottom-right", "top-left"}},
        {4, 0, 0, 1, 0.9, {"bottom-right", "top-left"}},
    };
    for (const SaddleCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.z00 << " " << c.z10 << " " << c.z01 << " " << c.z11 << " at " << c.level);
        TestGrid g(2, 2, 0, 1, 0, 1, [](double, double) { return 0.0; });
        g.Z(1, 1) = c.z00;
        g.Z(2, 1) = c.z10;
        g.Z(1, 2) = c.z01;
        g.Z(2, 2) = c.z11;
        const std::vector<TContourLevelLines> traced = g.Trace({c.level});
        std::vector<std::string> cut;
        for (const TContourPolyline& line : traced[0].Lines) {
            EXPECT_FALSE(line.Closed);
            EXPECT_EQ(line.Points.size(), 2u);
            cut.push_back(CutCorner(line));
        }
        std::sort(cut.begin(), cut.end());
        EXPECT_EQ(cut, c.cut);
    }
}

// ---- breaks ----------------------------------------------------------------------------

struct BreakCase {
    const char* name;
    double z;          // value of the pivot at x = 4, y = 5
    std::uint8_t mask; // its mask byte
    std::size_t lines; // lines of level 4.5
};

TEST(ContourLines, NaNOrHiddenPivotSplitsALine) {
    const BreakCase cases[] = {
        {"plain", 4, 0, 1},   {"NaN", kNaN, 0, 2},        {"left out", 4, 1, 2},
        {"covered", 4, 3, 2}, {"covered 254", 4, 254, 2}, {"inverted", 4, 255, 1},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestGrid g(11, 11, 0, 10, 0, 10, [](double x, double) { return x; });
        g.Z(5, 6) = c.z;
        g.Mask(5, 6) = c.mask;
        const std::vector<TContourLevelLines> traced = g.Trace({4.5});
        ASSERT_EQ(traced[0].Lines.size(), c.lines);
        if (c.lines != 2) continue;
        // The line runs down from the top; the cells beside the pivot hold none of it.
        const TContourPolyline& upper = traced[0].Lines[1];
        const TContourPolyline& lower = traced[0].Lines[0];
        EXPECT_DOUBLE_EQ(upper.Points.front().Y, 10);
        EXPECT_DOUBLE_EQ(upper.Points.back().Y, 6);
        EXPECT_DOUBLE_EQ(lower.Points.front().Y, 4);
        EXPECT_DOUBLE_EQ(lower.Points.back().Y, 0);
        for (const TContourPolyline* line : {&upper, &lower}) {
            EXPECT_FALSE(line->Closed);
            for (const TContourPoint& p : line->Points)
                EXPECT_NEAR(p.X, 4.5, kRoundoff);
        }
    }
}

// ---- infinities -------------------------------------------------------------------------

TEST(ContourLines, InfiniteZLiesBeyondEveryLevel) {
    // One infinite pivot among zeros: every level on its side of 0 circles it, with the
    // vertices at the finite neighbours (the crossing moves to the finite end).
    for (double infinity : {kInf, -kInf}) {
        SCOPED_TRACE(infinity);
        TestGrid g(5, 5, 0, 4, 0, 4, [](double, double) { return 0.0; });
        g.Z(3, 3) = infinity;
        const double sign = infinity > 0 ? 1 : -1;
        const std::vector<TContourLevelLines> traced =
            g.Trace({sign * 1.0, sign * 1e300, std::numeric_limits<double>::max() * sign});
        for (const TContourLevelLines& level : traced) {
            ASSERT_EQ(level.Lines.size(), 1u) << level.Level;
            const TContourPolyline& loop = level.Lines[0];
            EXPECT_TRUE(loop.Closed);
            EXPECT_EQ(loop.Points.size(), 5u);
            for (const TContourPoint& p : loop.Points) {
                EXPECT_NEAR(std::fabs(p.X - 2) + std::fabs(p.Y - 2), 1, 1e-9) << p.X << ", " << p.Y;
                EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
            }
        }
        // Levels on the other side of 0 see a flat grid.
        EXPECT_TRUE(g.Trace({-sign})[0].Lines.empty());
    }
}

// ---- joining and order ------------------------------------------------------------------

TEST(ContourLines, LinesAreJoinedAcrossCellsInAStableOrder) {
    // z = sin x * sin y over two periods: a level near the peaks gives one loop around
    // each maximum.
    const double pi = std::acos(-1.0);
    TestGrid g(81, 81, 0, 4 * pi, 0, 4 * pi,
               [](double x, double y) { return std::sin(x) * std::sin(y); });
    const std::vector<TContourLevelLines> traced = g.Trace({0.5, 0.5});
    // sin x sin y = 1 at eight places of the square: (1/2 or 5/2) pi twice, (3/2 or
    // 7/2) pi twice.
    ASSERT_EQ(traced[0].Lines.size(), 8u);
    // Ordered by their first vertex: column after column, so by x, then y.
    double lastX = -1;
    for (const TContourPolyline& loop : traced[0].Lines) {
        EXPECT_TRUE(loop.Closed);
        double meanX = 0;
        for (const TContourPoint& p : loop.Points)
            meanX += p.X / loop.Points.size();
        EXPECT_GE(meanX, lastX - 1e-9);
        lastX = meanX;
    }
    // A level asked for twice gets the same lines twice; asking in another order or
    // alone changes nothing.
    ASSERT_EQ(traced[1].Lines.size(), traced[0].Lines.size());
    const std::vector<TContourLevelLines> alone = g.Trace({-0.3, 0.5});
    ASSERT_EQ(alone[1].Lines.size(), traced[0].Lines.size());
    for (std::size_t n = 0; n < traced[0].Lines.size(); ++n) {
        EXPECT_EQ(traced[1].Lines[n].Points, traced[0].Lines[n].Points);
        EXPECT_EQ(alone[1].Lines[n].Points, traced[0].Lines[n].Points);
    }
    // Level -0.3 circles the eight minima.
    EXPECT_EQ(alone[0].Lines.size(), 8u);
}

TEST(ContourLines, ScratchKeptBetweenTracingsGivesTheLinesOfAFreshTracing) {
    // One scratch through grids of changing sizes, breaks and level lists (one grid
    // far larger than the others): every line equals that of a tracing with memory of
    // its own, vertex for vertex.
    std::mt19937 random(18);
    std::uniform_real_distribution<double> unit(0, 1);
    detail::ContourLineScratch scratch;
    for (int round = 0; round < 40; ++round) {
        const int nx = 2 + static_cast<int>(random() % (round == 7 ? 700 : 40));
        const int ny = 2 + static_cast<int>(random() % (round == 7 ? 700 : 40));
        const double wave = 1 + 6 * unit(random);
        TestGrid g(nx, ny, 0, 1, 0, 1, [&](double x, double y) {
            return std::sin(wave * x) * std::cos(wave * y) + 0.3 * unit(random);
        });
        for (std::size_t p = 0; p < g.z.size(); ++p) {
            const double r = unit(random);
            if (r < 0.02)
                g.z[p] = kNaN;
            else if (r < 0.03)
                g.z[p] = kInf;
            else if (r < 0.05)
                g.mask[p] = static_cast<std::uint8_t>(1 + random() % 255);
        }
        std::vector<double> levels(1 + random() % 12);
        for (double& level : levels)
            level = -1.2 + 2.4 * unit(random);
        if (levels.size() > 2) levels[1] = levels[0];
        g.Bind();
        const std::vector<TContourLevelLines> kept = TraceContourLines(g.grid, levels, &scratch);
        const std::vector<TContourLevelLines> fresh = TraceContourLines(g.grid, levels);
        ASSERT_EQ(kept.size(), fresh.size());
        for (std::size_t k = 0; k < fresh.size(); ++k) {
            EXPECT_EQ(kept[k].Level, fresh[k].Level);
            ASSERT_EQ(kept[k].Lines.size(), fresh[k].Lines.size()) << "round " << round;
            for (std::size_t n = 0; n < fresh[k].Lines.size(); ++n) {
                EXPECT_EQ(kept[k].Lines[n].Closed, fresh[k].Lines[n].Closed);
                EXPECT_EQ(kept[k].Lines[n].Points, fresh[k].Lines[n].Points);
            }
        }
    }
}

TEST(ContourLines, GridThatCannotBeDrawnGivesNoLines) {
    TestGrid g(5, 5, 0, 4, 0, 4, [](double x, double) { return x; });
    g.grid.dx = kInf;
    const std::vector<TContourLevelLines> traced = g.Trace({1.5});
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_TRUE(traced[0].Lines.empty());
}

} // namespace
