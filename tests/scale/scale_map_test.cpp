#include "components/scale/scale_map.h"

#include "platform/rtl_math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace kvt {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A new scale: 400 x 400 pixels, margins 20, range 0 to 100.
ScaleAxis DefaultAxis(TScaleType type = sctXB) {
    return ScaleAxis{.rangeLow = 0.0,
                     .rangeHigh = 100.0,
                     .logarithmic = false,
                     .scaleType = type,
                     .width = 400,
                     .height = 400,
                     .marginLeft = 20,
                     .marginRight = 20,
                     .marginTop = 20,
                     .marginBottom = 20};
}

// Starts from the identity map, so an axis that UpdateTransform rejects would yield that identity
// and no error.
ScaleMap MapOf(const ScaleAxis& axis) {
    ScaleMap map;
    map.UpdateTransform(axis);
    return map;
}

struct PixelCase {
    const char* name;
    ScaleAxis axis;
    double value;
    int pixel;
};

// Works on a copy, so the caller's axis stays as it is. The logarithmic flag is overwritten too:
// leaving out the last argument makes the axis linear.
ScaleAxis With(ScaleAxis axis, double low, double high, bool logarithmic = false) {
    axis.rangeLow = low;
    axis.rangeHigh = high;
    axis.logarithmic = logarithmic;
    return axis;
}

TEST(ScaleMapTest, RangeEndsLieOnTheMarginsOfEveryOrientation) {
    const PixelCase cases[] = {
        {"horizontal low at left margin", DefaultAxis(), 0.0, 20},
        {"horizontal high one pixel inside right margin", DefaultAxis(), 100.0, 379},
        {"horizontal inside", DefaultAxis(), 10.0, 56}, // 20 + 35.9
        {"vertical high at top margin", DefaultAxis(sctYL), 100.0, 20},
        {"vertical low at bottom", DefaultAxis(sctYR), 0.0, 379},
        {"reversed horizontal starts with 100", With(DefaultAxis(), 100, 0), 100.0, 20},
        {"reversed horizontal ends with 0", With(DefaultAxis(), 100, 0), 0.0, 379},
        {"reversed vertical has 0 at the top", With(DefaultAxis(sctYL), 100, 0), 0.0, 20},
        {"log horizontal 1", With(DefaultAxis(), 1, 1000, true), 1.0, 20},
        {"log horizontal 10", With(DefaultAxis(), 1, 1000, true), 10.0, 140}, // 139.67
        {"log horizontal 1000", With(DefaultAxis(), 1, 1000, true), 1000.0, 379},
        {"log vertical 1000 at top", With(DefaultAxis(sctYL), 1, 1000, true), 1000.0, 20},
        {"log vertical 1 at bottom", With(DefaultAxis(sctYL), 1, 1000, true), 1.0, 379},
        {"log value 0 maps to pixel 0", With(DefaultAxis(), 1, 1000, true), 0.0, 0},
        {"log value 1e-100 maps to pixel 0", With(DefaultAxis(), 1, 1000, true), 1e-100, 0},
        {"reversed log value 0 maps to the width", With(DefaultAxis(), 1000, 1, true), 0.0, 400},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MapOf(c.axis).ValueToPixel(c.value), c.pixel);
    }
}

TEST(ScaleMapTest, CoefficientsOfTheDefaultScale) {
    const ScaleMap map = MapOf(DefaultAxis());
    EXPECT_DOUBLE_EQ(map.PixPerUnit(), 3.59); // 359 pixels for 100 units
    EXPECT_DOUBLE_EQ(map.PixOffset(), 20.0);
    // Pixels grow downwards, so the vertical factor is negative and counts up from the bottom: 100
    // gives 379 - 359 = 20.
    const ScaleMap vertical = MapOf(DefaultAxis(sctYL));
    EXPECT_DOUBLE_EQ(vertical.PixPerUnit(), -3.59);
    EXPECT_DOUBLE_EQ(vertical.PixOffset(), 379.0);
}

TEST(ScaleMapTest, StartValuesAreTheIdentityMap) {
    const ScaleMap map;
    EXPECT_EQ(map.PixPerUnit(), 1.0);
    EXPECT_EQ(map.PixOffset(), 0.0);
}

TEST(ScaleMapTest, PixelsRoundHalvesToEven) {
    const ScaleMap map(1.0, 0.5);
    EXPECT_EQ(map.ValueToPixel(0.0), 0);
    EXPECT_EQ(map.ValueToPixel(1.0), 2);
    EXPECT_EQ(map.ValueToPixel(-1.0), 0);  // -0.5
    EXPECT_EQ(map.ValueToPixel(-2.0), -2); // -1.5
}

TEST(ScaleMapTest, ControlTooSmallForItsMarginsMapsEverythingToItsMiddle) {
    ScaleAxis axis = DefaultAxis();
    axis.width = 41; // n = 41 - 40 - 1 = 0
    ScaleMap map = MapOf(axis);
    EXPECT_EQ(map.PixPerUnit(), 0.0);
    EXPECT_EQ(map.PixOffset(), 20.5);
    EXPECT_EQ(map.ValueToPixel(0.0), 20); // 20.5, ties to even
    EXPECT_EQ(map.ValueToPixel(1e9), 20);

    ScaleAxis vertical = DefaultAxis(sctYL);
    vertical.height = 10;
    EXPECT_EQ(MapOf(vertical).PixOffset(), 5.0);
    // A collapsed map has no inverse: the range start stands for every pixel.
    EXPECT_EQ(map.PixelToValue(20), 0.0);
}

TEST(ScaleMapTest, ExtremeMarginsDoNotOverflow) {
    ScaleAxis axis = DefaultAxis();
    // The two margins together don't fit in an int, so they must not be summed as one. The span is
    // far below 0 and the map collapses to 400 / 2.
    axis.marginLeft = INT_MAX;
    axis.marginRight = INT_MAX;
    const ScaleMap map = MapOf(axis);
    EXPECT_EQ(map.PixPerUnit(), 0.0);
    EXPECT_EQ(map.PixOffset(), 200.0);
}

TEST(ScaleMapTest, CoefficientsAreKeptWhereTheRangeHasNone) {
    const ScaleMap previous(2.0, 7.0);
    const ScaleAxis cases[] = {
        With(DefaultAxis(), 5, 5),          With(DefaultAxis(), 0, 100, true),
        With(DefaultAxis(), -1, 100, true), With(DefaultAxis(), kNaN, 100),
        With(DefaultAxis(), 0, kInf),       With(DefaultAxis(), -kInf, kInf),
    };
    for (const ScaleAxis& axis : cases) {
        SCOPED_TRACE(testing::Message() << axis.rangeLow << " .. " << axis.rangeHigh);
        ScaleMap map = previous;
        map.UpdateTransform(axis);
        EXPECT_EQ(map.PixPerUnit(), previous.PixPerUnit());
        EXPECT_EQ(map.PixOffset(), previous.PixOffset());
        // The kind of axis follows it all the same.
        EXPECT_EQ(map.Map().Logarithmic(), axis.logarithmic);
    }
}

// The map carries what its mapping needs: after UpdateTransform it maps without being
// told the axis again, values without a logarithm going to pixel 0, or to the width on a
// reversed scale.
TEST(ScaleMapTest, MapCarriesItsKindAndFloor) {
    const struct Case {
        ScaleAxis axis;
        bool logarithmic;
        long double floor;
    } cases[] = {
        {DefaultAxis(), false, 0},
        {With(DefaultAxis(), 1, 1000, true), true, 0},
        {With(DefaultAxis(), 1000, 1, true), true, 400},
        {With(DefaultAxis(sctYL), 1000, 1, true), true, 400},
    };
    for (const Case& c : cases) {
        const ScaleMap scaleMap = MapOf(c.axis);
        const AxisMap& map = scaleMap.Map();
        EXPECT_EQ(map.Logarithmic(), c.logarithmic);
        EXPECT_EQ(map.FloorPixel(), c.floor);
    }
}

TEST(AxisMapTest, FloorIsTheEdgeAtTheLowEndOfTheRange) {
    EXPECT_EQ(AxisMap::FloorPixelOf(1, 10, 0, 500), 0);
    EXPECT_EQ(AxisMap::FloorPixelOf(10, 1, 0, 500), 500);
    EXPECT_EQ(AxisMap::FloorPixelOf(5, 5, 300, 20), 300); // equal ends: not reversed
    EXPECT_EQ(AxisMap::FloorPixelOf(kNaN, 1, 300, 20), 20);

    const auto log = AxisMap::Through(40, 565, 1, 1000, true, 582);
    ASSERT_TRUE(log.has_value());
    EXPECT_TRUE(log->Logarithmic());
    EXPECT_EQ(log->RoundedPixel(0.0), 582);
    EXPECT_EQ(log->RoundedPixel(1e-100), 582);
    EXPECT_EQ(log->RoundedPixel(1.0), 40);
    EXPECT_EQ(log->RoundedPixel(1000.0), 565);
    EXPECT_NEAR(log->Value(565, -1), 1000.0, 1e-9);
    const AxisMap collapsed = AxisMap::Collapsed(7, true, 3);
    EXPECT_EQ(collapsed.RoundedPixel(kNaN), 3);
    EXPECT_EQ(collapsed.RoundedPixel(5.0), 7);
    EXPECT_EQ(collapsed.Value(7, 2.5), 2.5);
}

TEST(ScaleMapTest, BadValuesGiveDefinedPixels) {
    const ScaleAxis axis = DefaultAxis();
    const ScaleMap map = MapOf(axis);
    EXPECT_EQ(map.ValueToPixel(kNaN), 0);
    EXPECT_EQ(map.ValueToPixel(kInf), AxisMap::kWorldPixelLimit);
    EXPECT_EQ(map.ValueToPixel(-kInf), -AxisMap::kWorldPixelLimit);
    EXPECT_EQ(map.ValueToPixel(1e300), AxisMap::kWorldPixelLimit);
    EXPECT_EQ(map.ValueToPixel(-1e300), -AxisMap::kWorldPixelLimit);

    const ScaleAxis logAxis = With(DefaultAxis(), 1, 1000, true);
    const ScaleMap logMap = MapOf(logAxis);
    EXPECT_EQ(logMap.ValueToPixel(kNaN), 0);
    EXPECT_EQ(logMap.ValueToPixel(kInf), AxisMap::kWorldPixelLimit);
    EXPECT_EQ(logMap.ValueToPixel(-5.0), 0);
}

TEST(ScaleMapTest, RangeAtTheLimitsOfDoubleMapsFinitely) {
    const double big = std::numeric_limits<double>::max();
    const ScaleAxis axis = With(DefaultAxis(), -big, big);
    const ScaleMap map = MapOf(axis);
    EXPECT_TRUE(std::isfinite(map.PixPerUnit()));
    EXPECT_GT(map.PixPerUnit(), 0.0);
    EXPECT_EQ(map.ValueToPixel(-big), 20);
    EXPECT_EQ(map.ValueToPixel(big), 379);
    EXPECT_EQ(map.ValueToPixel(0.0), 200);
}

TEST(ScaleMapTest, PixelToValueInvertsTheMap) {
    const ScaleAxis axes[] = {DefaultAxis(), DefaultAxis(sctYL), With(DefaultAxis(), 100, -5),
                              With(DefaultAxis(sctYR), 0.01, 100, true)};
    for (const ScaleAxis& axis : axes) {
        const ScaleMap map = MapOf(axis);
        EXPECT_NEAR(map.PixelToValue(map.ValueToPixel(axis.rangeLow)), axis.rangeLow,
                    1e-9 * std::fabs(axis.rangeLow) + 1e-12);
        EXPECT_NEAR(map.PixelToValue(map.ValueToPixel(axis.rangeHigh)), axis.rangeHigh,
                    1e-9 * std::fabs(axis.rangeHigh));
    }
    const ScaleAxis axis = DefaultAxis();
    EXPECT_DOUBLE_EQ(MapOf(axis).PixelToValue(200), 180.0 / 3.59);
    const ScaleAxis logAxis = With(DefaultAxis(), 1, 1000, true);
    EXPECT_NEAR(MapOf(logAxis).PixelToValue(20), 1.0, 1e-12);
}

} // namespace
} // namespace kvt
