// The pixel rules of the contour plot where a wrong boundary is easy to miss: the
// pixel of a world value far outside, the subdivision of narrow cells, a z value
// exactly on a colour tie, an iso range that holds less than one level distance, pivots
// exactly on a level, and dots over values so wide that a scan line crosses every level
// there is. Each drawn case is drawn by the reference renderer and the fast one, with
// the pixels worked out by hand.

#include "components/chart/detail/contour_render.h"

#include "platform/graphics.h"
#include "platform/rtl_math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace kvt;
using namespace kvt::detail;

// A scene of nx x ny pivots over world 0 .. 8 both ways on an 81 x 81 bitmap, 10 pixels
// a unit: world (x, y) is pixel (10 x, 80 - 10 y). Colour entry k (k = 1 .. size) is
// Entry(k).
struct SmallScene {
    SmallScene(int nx, int ny, TContourPlotMode mode, double isoLow, double isoHigh, int size,
               double isoDist = 0.1) {
        ContourGrid& g = scene.grid;
        g.nx = nx;
        g.ny = ny;
        g.dx = 8.0 / (nx - 1);
        g.dy = 8.0 / (ny - 1);
        z.assign(static_cast<std::size_t>(nx) * ny, 0.0);
        mask.assign(z.size(), 0);
        g.z = z.data();
        g.mask = mask.data();
        scene.xAxis.map = *AxisMap::Through(0, 80, 0, 8, false, 0);
        scene.yAxis.map = *AxisMap::Through(80, 0, 0, 8, false, 80);
        std::vector<TColor> colors;
        for (int k = 1; k <= size; ++k)
            colors.push_back(Entry(k));
        scene.colors = ContourColors(std::move(colors), isoLow, isoHigh);
        scene.mode = mode;
        scene.isoDist = isoDist;
        scene.maskColors.assign(255, 0);
    }
    static TColor Entry(int k) { return static_cast<TColor>(0x010203 * k); }
    static std::uint32_t Pixel(int k) { return vcl::ColorToPixel(Entry(k)); }
    void Set(int i, int j, double value) { z[scene.grid.Index(i, j)] = value; }

    // The pixels that differ from the background, drawn by each renderer.
    using Picture = std::map<std::pair<int, int>, std::uint32_t>;
    Picture Draw(bool fast) const {
        vcl::TBitmap bitmap(81, 81);
        for (int y = 0; y < 81; ++y)
            std::fill(bitmap.ScanLine(y), bitmap.ScanLine(y) + 81, kBackground);
        const ContourProgress progress = [](int) { return true; };
        const SurfaceTarget t = TargetOf(bitmap, 0, 0);
        if (fast)
            RenderCellsFast(scene, t, progress);
        else
            RenderCellsReference(scene, t, progress);
        Picture out;
        for (int y = 0; y < 81; ++y)
            for (int x = 0; x < 81; ++x)
                if (bitmap.ScanLine(y)[x] != kBackground) out[{x, y}] = bitmap.ScanLine(y)[x];
        return out;
    }
    static constexpr std::uint32_t kBackground = 0x00FEFDFC;

    std::vector<double> z;
    std::vector<std::uint8_t> mask;
    ContourScene scene;
};

TEST(ContourWorldToPixel, IsTheChartsMapWithinThePixelLimitAndThatLimitBeyond) {
    const double inf = std::numeric_limits<double>::infinity();
    // x of the demo's geometry (columns 40 .. 565 for -5.2 .. 20), linear and
    // logarithmic, and a map whose pixels reach the limits at ordinary values.
    const AxisMap maps[] = {*AxisMap::Through(40, 565, -5.2, 20, false, 0),
                            *AxisMap::Through(40, 565, 1e-3, 1e6, true, 0), AxisMap(1e6L, 0.5L)};
    const double values[] = {-5.2,   0.0,    7.4,    20.0,         1e-3,    999.5, 1000.5,
                             1500.0, 2147.0, 2148.0, -1000.5,      -2148.0, 1e9,   1e300,
                             -1e300, inf,    -inf,   std::nan(""), 1e-100,  5e-324};
    constexpr int kLimit = vcl::kPixelCoordLimit;
    for (const AxisMap& map : maps)
        for (const double v : values) {
            const int world = map.WorldPixel(v); // the chart's WorldToPixel
            EXPECT_EQ(ContourAxis{map}.Pixel(v), std::clamp(world, -kLimit, kLimit))
                << v << " on the map " << static_cast<double>(map.Scale());
        }
}

// The subdivision of a cell: as many parts as the cell is pixels wide, from 1 to 5.
TEST(ContourSubdivision, NarrowCellsGetOnePartPerPixel) {
    const int want[] = {1, 1, 2, 3, 4, 5, 5, 5};
    for (int pixels = 0; pixels <= 7; ++pixels)
        EXPECT_EQ(SubdivisionParts(pixels), want[pixels]) << pixels << " pixels";
    EXPECT_EQ(SubdivisionParts(1000000), 5);
}

// Cells 1 to 4 pixels wide are drawn with 1 to 4 parts: on a 2 x 2 grid whose single
// cell is p pixels wide (world 0 .. 0.1 p), z rising along x gives one colour per part,
// part a starting at pixel a (the later part wins the shared border pixel).
TEST(ContourSubdivision, NarrowCellsShowOneColourPerPart) {
    for (int pixels = 1; pixels <= 4; ++pixels) {
        for (bool fast : {false, true}) {
            SmallScene s(2, 2, cpmColorSurface, 0, 1, 100);
            s.scene.grid.dx = 0.1 * pixels;
            // z = 0 on the left, 1 on the right: part a of p has z = a / p, index
            // round(100 a / p).
            s.Set(2, 1, 1.0);
            s.Set(2, 2, 1.0);
            const SmallScene::Picture got = s.Draw(fast);
            for (int x = 0; x <= pixels; ++x) {
                const int a = std::min(x, pixels - 1);
                const int k = (100 * a + pixels / 2) / pixels; // no ties for p <= 4
                ASSERT_TRUE(got.count({x, 40})) << pixels << " pixels, x " << x;
                EXPECT_EQ(got.at({x, 40}), SmallScene::Pixel(std::max(k, 1)))
                    << pixels << " pixels, x " << x << (fast ? ", fast" : ", reference");
            }
            EXPECT_FALSE(got.count({pixels + 1, 40})) << pixels;
        }
    }
}

// IsoLow 0, IsoHigh 3, 10 colours: z = 1.35 gives (1.35 - 0) / 3 * 10, which is 4.5 in
// double, and rounds to the even 4, whereas 1.35 * (10 / 3) would give 5.
TEST(ContourColourTie, SurfacePartExactlyOnATieTakesTheEvenIndex) {
    const ContourColors colors(std::vector<TColor>(10, 0), 0, 3);
    EXPECT_EQ(colors.Index(1.35), 4);
    for (TContourPlotMode mode : {cpmColorSurface, cpmColorSurfNoIp}) {
        for (bool fast : {false, true}) {
            // A flat grid at the tie, and one cell whose part a = 1 of 5 lies on it:
            // z = 6.75 a / 5 along x gives 1.35 at a = 1 (pixels 16 .. 31).
            SmallScene flat(3, 3, mode, 0, 3, 10);
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j)
                    flat.Set(i, j, 1.35);
            const SmallScene::Picture all = flat.Draw(fast);
            ASSERT_FALSE(all.empty());
            for (const auto& [at, pixel] : all)
                ASSERT_EQ(pixel, SmallScene::Pixel(4))
                    << "mode " << mode << " at " << at.first << ", " << at.second;
            if (mode != cpmColorSurface) continue;
            SmallScene part(2, 2, mode, 0, 3, 10);
            part.Set(2, 1, 6.75);
            part.Set(2, 2, 6.75);
            const SmallScene::Picture got = part.Draw(fast);
            for (int x = 17; x < 32; ++x)
                EXPECT_EQ(got.at({x, 40}), SmallScene::Pixel(4)) << x;
            EXPECT_EQ(got.at({40, 40}), SmallScene::Pixel(9)) << "part 2: z = 2.7";
        }
    }
}

// The level count is round((IsoHigh - IsoLow) / IsoDist) with halves to even: a range
// between half a distance and one distance still holds the level IsoLow.
TEST(ContourIsoLevels, CountRoundsTheRatioOfRangeAndDistance) {
    const struct {
        double low, high, dist;
        int count;
    } cases[] = {
        {0, 0.5, 1, 0}, {0, 0.51, 1, 1}, {0, 0.7, 1, 1},      {0, 0.99, 1, 1},
        {0, 1, 1, 1},   {0, 1.5, 1, 2},  {0, 2.5, 1, 2},      {-10, 10, 0.5, 40},
        {0, 1, 0, 0},   {0, 1, -1, 0},   {0, 1, 1e-9, 65535},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsoLevels(c.low, c.high, c.dist).count, c.count)
            << c.low << " .. " << c.high << " every " << c.dist;
}

TEST(ContourIsoLevels, OneLevelWhenTheRangeHoldsLessThanOneDistance) {
    // Iso 2 .. 2.7 every 1: one level, 2. z = x on 3 x 3 pivots (cells 40 pixels wide):
    // the horizontal lines of the left cells (z 0 .. 4) cross 2 at x = 2, pixel 20; the
    // vertical lines have equal ends.
    for (TContourPlotMode mode : {cpmDots, cpmMonoDots}) {
        for (bool fast : {false, true}) {
            SmallScene s(3, 3, mode, 2, 2.7, 10, 1.0);
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j)
                    s.Set(i, j, 4.0 * (i - 1));
            const SmallScene::Picture got = s.Draw(fast);
            SmallScene::Picture want;
            // Rows of the lines b = 0 .. 5 of both cell rows (y = 0.8 b and 4 + 0.8 b).
            for (int y : {80, 72, 64, 56, 48, 40, 32, 24, 16, 8, 0})
                want[{20, y}] = SmallScene::Pixel(1); // level 2: round(0 * 10 / 0.7) -> 1
            EXPECT_EQ(got, want) << "mode " << mode << (fast ? ", fast" : ", reference");
        }
    }
}

// Levels equal to the value at a pivot are not drawn on the lines that end there: with
// z = 2 (i - 1) on pivots 0, 4, 8 (z 0, 2, 4) and levels every 1 from 0, the
// horizontal lines cross only the levels 1 and 3 (at x = 2 and x = 6), never 0, 2 or 4.
TEST(ContourIsoLevels, PivotsExactlyOnALevelDrawNoDotThere) {
    for (bool fast : {false, true}) {
        SmallScene s(3, 3, cpmDots, 0, 5, 5, 1.0);
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                s.Set(i, j, 2.0 * (i - 1));
        const SmallScene::Picture got = s.Draw(fast);
        SmallScene::Picture want;
        for (int y : {80, 72, 64, 56, 48, 40, 32, 24, 16, 8, 0}) {
            want[{20, y}] = SmallScene::Pixel(1); // level 1: round(1 * 5 / 5)
            want[{60, y}] = SmallScene::Pixel(3); // level 3
        }
        EXPECT_EQ(got, want) << (fast ? "fast" : "reference");
    }
}

// Values near the ends of the double range with a distance that gives more levels than
// the count holds: every scan line crosses thousands of levels, most of them on the same
// pixel. The fast pass draws the same dots as the reference.
TEST(ContourWideRangeDots, SameDotsAsTheReference) {
    std::mt19937 rng(16001);
    auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng); };
    for (int n = 0; n < 12; ++n) {
        const TContourPlotMode mode = n % 2 ? cpmMonoDots : cpmDots;
        const int nx = 2 + n % 5, ny = 2 + (n * 3) % 5;
        const double top = n % 3 == 0 ? 1e307 : 1e300;
        const double dist = top / uni(3e4, 1e9);
        SmallScene s(nx, ny, mode, -top, top, n % 4 == 0 ? 7 : 1000, dist);
        if (n % 4 == 3) {
            s.scene.yAxis.map = *AxisMap::Through(80, 0, 0.5, 8, true, 0);
            s.scene.grid.yLow = 0.5;
            s.scene.grid.dy = 7.5 / (ny - 1);
        }
        // The levels drawn span -top .. -top + 65535 dist: odd cases alternate between
        // the ends of the range, even ones lie in and around the levels.
        const double reach = kMaxIsoLevels * dist * 1.2;
        for (int i = 1; i <= nx; ++i)
            for (int j = 1; j <= ny; ++j)
                s.Set(i, j, n % 2 ? ((i + j) % 2 ? top : -top) : -top + uni(0, 1) * reach);
        const SmallScene::Picture want = s.Draw(false);
        EXPECT_FALSE(want.empty()) << n;
        EXPECT_EQ(s.Draw(true), want) << "case " << n;
    }
}

} // namespace
