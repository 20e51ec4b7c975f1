// The fast cell and mask passes against the reference renderer that follows the rules
// step by step: the same pixels and the same progress values on seeded random grids,
// ranges, colour maps and masks, in every plot mode and with both surface methods.

#include "components/chart/detail/contour_render.h"

#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace kvt;
using namespace kvt::detail;

struct RandomCase {
    std::vector<double> z;
    std::vector<std::uint8_t> mask;
    ContourScene scene;
    int width = 0;
    int height = 0;
    int shiftX = 0;
    int shiftY = 0;
    std::string text; // what the case is, for failure messages
};

ContourAxis MapThrough(int p0, int p1, double v0, double v1, bool log) {
    ContourAxis a;
    a.map = *AxisMap::Through(p0, p1, v0, v1, log, 0);
    return a;
}

RandomCase MakeCase(std::mt19937& rng, TContourPlotMode mode) {
    auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng); };
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng); };
    RandomCase c;
    c.width = pick(2, 70);
    c.height = pick(2, 50);
    // Data area offsets as the plot passes them (bitmap = control - margin + origin).
    c.shiftX = pick(-3, 3) - 10;
    c.shiftY = pick(-3, 3) - 8;
    ContourGrid& g = c.scene.grid;
    // Grids from a few large cells to many cells per pixel.
    const int density = pick(0, 3);
    // (The dot modes' reference walks every level on every scan line: smaller grids.)
    const bool dots = mode == cpmDots || mode == cpmMonoDots;
    const int maxPivots = density == 0   ? 6
                          : density == 1 ? 30
                          : density == 2 ? 120
                          : dots         ? 160
                                         : 300;
    g.nx = pick(2, maxPivots);
    g.ny = pick(2, maxPivots);
    const bool logX = pick(0, 5) == 0;
    const bool logY = pick(0, 5) == 0;
    double x0 = logX ? uni(0.1, 5) : uni(-10, 10);
    double x1 = logX ? x0 * uni(1.5, 100) : x0 + uni(0.1, 30);
    double y0 = logY ? uni(0.1, 5) : uni(-10, 10);
    double y1 = logY ? y0 * uni(1.5, 100) : y0 + uni(0.1, 30);
    if (pick(0, 7) == 0) std::swap(x0, x1); // reversed ranges draw mirrored or nothing
    if (pick(0, 7) == 0) std::swap(y0, y1);
    g.xLow = x0;
    g.yLow = y0;
    g.dx = (x1 - x0) / (g.nx - 1);
    g.dy = (y1 - y0) / (g.ny - 1);
    // The data area spans control pixels -shift .. -shift + size - 1; let the axes
    // overshoot it now and then so that clipping is exercised.
    const int overshoot = pick(0, 3) == 0 ? pick(1, 6) : 0;
    c.scene.xAxis =
        MapThrough(-c.shiftX - overshoot, -c.shiftX + c.width - 1 + overshoot, x0, x1, logX);
    c.scene.yAxis = MapThrough(-c.shiftY + c.height - 1, -c.shiftY, y0, y1, logY);
    // z: smooth, stepped (exact level and colour boundaries), or noise; a few NaN and
    // infinite values.
    const int shape = pick(0, 2);
    const double fx = uni(0.1, 2), fy = uni(0.1, 2), amp = uni(0.5, 30);
    c.z.resize(static_cast<std::size_t>(g.nx) * g.ny);
    c.mask.assign(c.z.size(), 0);
    const bool masks = pick(0, 2) == 0;
    for (int i = 1; i <= g.nx; ++i)
        for (int j = 1; j <= g.ny; ++j) {
            const double x = g.X(i), y = g.Y(j);
            double z = shape == 0   ? amp * std::sin(fx * x) * std::cos(fy * y)
                       : shape == 1 ? std::round(amp * std::sin(fx * x + fy * y)) * 0.5
                                    : uni(-amp, amp);
            const int special = pick(0, 200);
            if (special == 0) z = std::numeric_limits<double>::quiet_NaN();
            if (special == 1) z = std::numeric_limits<double>::infinity();
            if (special == 2) z = -std::numeric_limits<double>::infinity();
            if (special == 3) z = 1e300;
            c.z[g.Index(i, j)] = z;
            if (masks) {
                const int m = pick(0, 30);
                c.mask[g.Index(i, j)] = m == 0 ? 1 : m == 1 ? 255 : m == 2 ? pick(2, 254) : 0;
            }
        }
    g.z = c.z.data();
    g.mask = c.mask.data();
    // Colour maps: continuous, flat bands (equal colours for different indices), tiny.
    const int size = pick(0, 2) == 0 ? pick(1, 12) : 1000;
    std::vector<TColor> colors(static_cast<std::size_t>(size));
    const int bands = pick(1, 4);
    for (int k = 0; k < size; ++k) {
        const int band = k * bands / size;
        colors[k] =
            static_cast<TColor>((band * 0x3F1F7u + (bands > 2 ? 0 : k) * 0x10203u) & 0xFFFFFFu);
    }
    double isoLow = uni(-amp, amp / 2), isoHigh = isoLow + uni(0.01, 2 * amp);
    if (pick(0, 9) == 0) std::swap(isoLow, isoHigh); // reversed, as Assign may leave it
    c.scene.colors = ContourColors(colors, isoLow, isoHigh);
    c.scene.mode = mode;
    // A tiny distance (more levels than the 16-bit count holds) only on small grids: the
    // reference walks every level on every scan line.
    int distKind = pick(0, 9);
    if (distKind == 2 && g.nx * g.ny > 24) distKind = 3;
    c.scene.isoDist = distKind == 0   ? 0.0
                      : distKind == 1 ? -0.5
                      : distKind == 2 ? (isoHigh - isoLow) / 70000
                                      : std::fabs(isoHigh - isoLow) / pick(1, 40);
    c.scene.maskColors.resize(255);
    for (int m = 1; m <= 255; ++m)
        c.scene.maskColors[m - 1] = static_cast<TColor>((m * 0x2A3B1Fu) & 0xFFFFFFu);
    c.text = "mode " + std::to_string(mode) + ", " + std::to_string(g.nx) + " x " +
             std::to_string(g.ny) + " pivots on " + std::to_string(c.width) + " x " +
             std::to_string(c.height) + (logX ? ", log x" : "") + (logY ? ", log y" : "") +
             ", colours " + std::to_string(size) + ", iso dist " + std::to_string(c.scene.isoDist);
    return c;
}

struct Outcome {
    std::vector<std::uint32_t> pixels;
    std::vector<int> progress;
};

template <typename Cells, typename Masks>
Outcome Render(const RandomCase& c, Cells&& cells, Masks&& masks) {
    vcl::TBitmap bitmap(c.width, c.height);
    // A recognisable background, with a non-zero top byte in some pixels so that the
    // combination of the mask layers is seen on all 32 bits.
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            bitmap.ScanLine(y)[x] = 0x00A0B0C0u + static_cast<std::uint32_t>(x * 7 + y * 13);
    Outcome out;
    auto progress = [&](int p) {
        out.progress.push_back(p);
        return true;
    };
    cells(TargetOf(bitmap, c.shiftX, c.shiftY), progress);
    masks(bitmap, progress);
    for (int y = 0; y < c.height; ++y)
        out.pixels.insert(out.pixels.end(), bitmap.ScanLine(y), bitmap.ScanLine(y) + c.width);
    return out;
}

std::string FirstDifference(const RandomCase& c, const Outcome& want, const Outcome& got) {
    for (std::size_t k = 0; k < want.pixels.size(); ++k)
        if (want.pixels[k] != got.pixels[k])
            return "pixel (" + std::to_string(k % c.width) + ", " + std::to_string(k / c.width) +
                   "): reference " + std::to_string(want.pixels[k]) + ", fast " +
                   std::to_string(got.pixels[k]);
    return "";
}

class FastPathMatchesReference : public ::testing::TestWithParam<TContourPlotMode> {};

TEST_P(FastPathMatchesReference, OnSeededRandomGrids) {
    std::mt19937 rng(20261222u + GetParam());
    for (int n = 0; n < 400; ++n) {
        const RandomCase c = MakeCase(rng, GetParam());
        const Outcome want = Render(
            c,
            [&](const SurfaceTarget& t, const ContourProgress& p) {
                RenderCellsReference(c.scene, t, p);
            },
            [&](vcl::TBitmap& b, const ContourProgress& p) {
                RenderMasksReference(c.scene, b, c.shiftX, c.shiftY, p);
            });
        // Every method, and the last-writer passes also with their pixels shared out to
        // threads.
        const struct {
            SurfaceStrategy strategy;
            int threads;
        } runs[] = {{SurfaceStrategy::Automatic, 1},
                    {SurfaceStrategy::Painter, 1},
                    {SurfaceStrategy::LastWriter, 1},
                    {SurfaceStrategy::LastWriter, 4}};
        for (const auto& run : runs) {
            ContourScene scene = c.scene;
            scene.threads = run.threads;
            const Outcome got = Render(
                c,
                [&](const SurfaceTarget& t, const ContourProgress& p) {
                    RenderCellsFast(scene, t, p, run.strategy);
                },
                [&](vcl::TBitmap& b, const ContourProgress& p) {
                    RenderMasksFast(scene, b, c.shiftX, c.shiftY, p);
                });
            ASSERT_EQ(want.progress, got.progress) << "case " << n << ": " << c.text;
            ASSERT_TRUE(want.pixels == got.pixels)
                << "case " << n << " (strategy " << static_cast<int>(run.strategy) << ", "
                << run.threads << " threads): " << c.text << ": " << FirstDifference(c, want, got);
        }
    }
}

// The test name of a plot mode.
std::string PlotModeName(const ::testing::TestParamInfo<TContourPlotMode>& info) {
    // In the order of the enumeration.
    constexpr const char* kModeNames[] = {"Dots", "MonoDots", "ColorSurface", "ColorSurfNoIp",
                                          "ColorSurfNoIpTransp"};
    return kModeNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(EveryPlotMode, FastPathMatchesReference,
                         ::testing::Values(cpmDots, cpmMonoDots, cpmColorSurface, cpmColorSurfNoIp,
                                           cpmColorSurfNoIpTransp),
                         PlotModeName);

// A progress callback that says stop ends both passes at once, in both renderers.
TEST(ContourPasses, StopWhenProgressSaysSo) {
    std::mt19937 rng(7);
    RandomCase c = MakeCase(rng, cpmColorSurface);
    vcl::TBitmap bitmap(c.width, c.height);
    int calls = 0;
    auto stopAtOnce = [&](int) {
        ++calls;
        return false;
    };
    const SurfaceTarget t = TargetOf(bitmap, c.shiftX, c.shiftY);
    EXPECT_FALSE(RenderCellsReference(c.scene, t, stopAtOnce));
    EXPECT_FALSE(RenderCellsFast(c.scene, t, stopAtOnce));
    EXPECT_FALSE(RenderMasksReference(c.scene, bitmap, c.shiftX, c.shiftY, stopAtOnce));
    EXPECT_FALSE(RenderMasksFast(c.scene, bitmap, c.shiftX, c.shiftY, stopAtOnce));
    EXPECT_EQ(calls, 4);
}

} // namespace

namespace {

// The colour table of the renderer once held a stray black entry in front of the
// colours, so that every index read the entry below its own (both renderers alike).
TEST(ContourColorRule, IndexReadsItsOwnEntry) {
    const ContourColors colors({0x000011, 0x000022, 0x000033, 0x000044}, 0.0, 4.0);
    const struct {
        double z;
        int index;
        TColor color;
    } cases[] = {
        {-1.0, 0, 0x000011},  {0.0, 0, 0x000011},      {0.4, 0, 0x000011}, {0.5, 0, 0x000011},
        {1.5, 2, 0x000022},   {2.5, 2, 0x000022},      {2.6, 3, 0x000033}, {4.0, 4, 0x000044},
        {1e308, 4, 0x000044}, {INFINITY, 4, 0x000044},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(colors.Index(c.z), c.index) << c.z;
        EXPECT_EQ(colors.Color(colors.Index(c.z)), c.color) << c.z;
        EXPECT_EQ(colors.Pixel(colors.Index(c.z)), vcl::ColorToPixel(c.color)) << c.z;
    }
    EXPECT_EQ(colors.Index(NAN), kNoColor);
}

} // namespace

namespace {

// The mask pass runs only for bytes of 2 or more, wherever they are in the grid: in the
// blocks scanned eight bytes at a time or in the bytes after the last whole block.
TEST(ContourMaskScan, FindsAnyByteOfTwoOrMore) {
    const struct {
        int nx, ny;
        long long at; // index of the one non-zero byte, -1 for none
        std::uint8_t value;
        bool found;
    } cases[] = {
        {64, 64, -1, 0, false},
        {64, 64, 0, 2, true},
        {64, 64, 4095, 255, true},
        {64, 64, 2048, 1, false},
        {1000, 1000, 999999, 2, true},
        {1000, 1000, 409600, 3, true},
        {1000, 1000, 500000, 1, false},
        {4097, 1, 4096, 254, true},
        {4097, 1, 4095, 128, true},
        {3, 5, 14, 2, true},
        {3, 5, 7, 1, false},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> mask(static_cast<std::size_t>(c.nx) * c.ny, 0);
        if (c.at >= 0) mask[static_cast<std::size_t>(c.at)] = c.value;
        ContourGrid g;
        g.nx = c.nx;
        g.ny = c.ny;
        g.mask = mask.data();
        EXPECT_EQ(HasMaskRectangles(g), c.found)
            << c.nx << " x " << c.ny << ", byte " << c.at << " = " << int{c.value};
    }
}

} // namespace

namespace {

// The fast passes round by adding and removing powers of two, which holds only when
// rounding to nearest; under another rounding mode they must still give the pixels of
// the reference (by running it).
TEST(ContourPasses, SamePixelsUnderAnotherRoundingMode) {
    std::mt19937 rng(4242);
    for (int n = 0; n < 40; ++n) {
        const TContourPlotMode mode = static_cast<TContourPlotMode>(n % 5);
        const RandomCase c = MakeCase(rng, mode);
        const int saved = std::fegetround();
        ASSERT_EQ(std::fesetround(FE_DOWNWARD), 0);
        EXPECT_FALSE(FastPassUsable());
        const Outcome want = Render(
            c,
            [&](const SurfaceTarget& t, const ContourProgress& p) {
                RenderCellsReference(c.scene, t, p);
            },
            [&](vcl::TBitmap& b, const ContourProgress& p) {
                RenderMasksReference(c.scene, b, c.shiftX, c.shiftY, p);
            });
        const Outcome got = Render(
            c,
            [&](const SurfaceTarget& t, const ContourProgress& p) {
                RenderCellsFast(c.scene, t, p);
            },
            [&](vcl::TBitmap& b, const ContourProgress& p) {
                RenderMasksFast(c.scene, b, c.shiftX, c.shiftY, p);
            });
        std::fesetround(saved);
        ASSERT_TRUE(want.pixels == got.pixels) << "case " << n << ": " << c.text;
        ASSERT_EQ(want.progress, got.progress) << "case " << n;
    }
    EXPECT_TRUE(FastPassUsable());
}

} // namespace
