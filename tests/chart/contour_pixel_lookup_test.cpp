// The pixel lookup of the contour plot's fast renderer against the axis map it stands
// for: on linear axes of every direction and steepness, with offsets of whole and half
// pixels (so that values fall on rounding ties), on a logarithmic axis and a collapsed
// one, every value inside the window gets the map's own pixel and every value outside
// it a pixel outside the window.

#include "components/chart/detail/contour_pixel_lookup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

using namespace kvt;
using namespace kvt::detail;

ContourAxis Axis(long double scale, long double offset, bool log = false) {
    ContourAxis a;
    a.map = AxisMap(scale, offset, log);
    return a;
}

TEST(ContourPixelLookup, GivesTheMapsPixelsInsideItsWindow) {
    const struct {
        const char* what;
        ContourAxis axis;
        int lo, hi;
        double vlo, vhi;
        bool tabulated;
    } cases[] = {
        {"demo x axis",
         *[] {
             static ContourAxis a;
             a.map = *AxisMap::Through(40, 565, -5.2, 20, false, 0);
             return &a;
         }(),
         40, 564, -7, 22, true},
        {"demo y axis (pixels fall as values rise)",
         *[] {
             static ContourAxis a;
             a.map = *AxisMap::Through(357, 25, -5.2, 5.2, false, 386);
             return &a;
         }(),
         25, 356, -6, 6, true},
        {"ties: half-pixel offset", Axis(1.0L, 0.5L), 0, 40, -3, 43, true},
        {"ties: quarter pixels", Axis(0.25L, 0.0L), -10, 10, -50, 50, true},
        {"steep: a value step of 1e-9 per pixel", Axis(1e9L, -3e9L), 0, 30, 2.999999995, 3.00000004,
         true},
        {"shallow: 1e6 per pixel", Axis(1e-6L, 5.0L), 0, 20, -1e7, 3e7, true},
        {"negative window", Axis(-3.7L, -100.2L), -200, -50, -40, 30, true},
        {"logarithmic (exact map)", Axis(100.0L, 0.0L, true), 0, 300, 1e-3, 50, false},
        {"collapsed (exact map)", Axis(0.0L, 12.0L), 0, 30, -5, 5, false},
        {"thresholds beyond the double range (exact map)", Axis(1e-307L, 0.0L), 0, 30, -1.7e308,
         1.7e308, false},
        {"thresholds near the end of the double range", Axis(1e-307L, 0.0L), 0, 12, -1.7e308,
         1.7e308, true},
    };
    std::mt19937 rng(515);
    for (const auto& c : cases) {
        const PixelLookup lookup(c.axis, c.lo, c.hi);
        EXPECT_EQ(lookup.Tabulated(), c.tabulated) << c.what;
        std::uniform_real_distribution<double> value(c.vlo, c.vhi);
        for (int n = 0; n < 20000; ++n) {
            double v = value(rng);
            // Every fourth value sits on a pixel boundary or next to it.
            if (n % 4 == 0 && !c.axis.map.Logarithmic() && c.axis.map.Scale() != 0) {
                const long double p = std::round(static_cast<long double>(value(rng) - c.vlo) /
                                                 (c.vhi - c.vlo) * (c.hi - c.lo + 4)) +
                                      c.lo - 2 - 0.5L;
                v = static_cast<double>((p - c.axis.map.Offset()) / c.axis.map.Scale());
                v = std::nextafter(v, n % 8 == 0 ? -INFINITY : INFINITY);
            }
            const int want = c.axis.Pixel(v);
            const int got = lookup.Pixel(v);
            ASSERT_EQ(lookup.ExactPixel(v), want) << c.what << ", value " << v;
            if (want >= c.lo && want <= c.hi)
                ASSERT_EQ(got, want) << c.what << ", value " << v;
            else
                ASSERT_TRUE(got < c.lo || got > c.hi) << c.what << ", value " << v << ": " << got;
        }
    }
}

// Values the inline conversion leaves to the map: NaN, infinities, values far beyond
// the pixel range.
TEST(ContourPixelLookup, ExactPixelOfExtremeValues) {
    const ContourAxis axis = Axis(2.0L, 1.0L);
    const PixelLookup lookup(axis, 0, 10);
    for (double v :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), 1e300, -1e300, 4.0e8, -4.0e8, 5.0e8, 1e18, -2.5,
          2.25, 0.25, -0.75}) {
        EXPECT_EQ(lookup.ExactPixel(v), axis.Pixel(v)) << v;
        const int got = lookup.Pixel(v);
        const int want = axis.Pixel(v);
        if (want >= 0 && want <= 10)
            EXPECT_EQ(got, want) << v;
        else
            EXPECT_TRUE(got < 0 || got > 10) << v << ": " << got;
    }
}

} // namespace
