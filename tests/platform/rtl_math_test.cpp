/*
 * Checks the platform's conversions from long double and int64 to integers, mostly through tables
 * of inputs and expected results that a loop feeds to each function. Two policies are pinned down:
 * the plain conversions raise EMathError when no int64 result exists, while the clamped ones never
 * fail and pull the value to the nearest limit, with NaN giving 0. Several rows rely on a long
 * double with a 64-bit significand and an extended exponent range.
 */
#include "platform/rtl_math.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "platform/sysutils.h"

namespace {

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kInf = std::numeric_limits<long double>::infinity();

struct IntCase {
    long double x;
    std::int64_t expected;
};

TEST(RtlMathTest, RoundGoesToNearestWithHalvesToEven) {
    // An exact half goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Near the int64
    // limit, 9223372036854775806.5 needs all 64 significand bits; held in a 53-bit double it would
    // become 2^63, which is out of range.
    const IntCase cases[] = {
        {0.5L, 0},
        {1.5L, 2},
        {2.5L, 2},
        {3.5L, 4},
        {-0.5L, 0},
        {-1.5L, -2},
        {-2.5L, -2},
        {2.4999999999L, 2},
        {2.5000000001L, 3},
        {-2.7L, -3},
        {0.0L, 0},
        {-0.0L, 0},
        // The largest magnitudes an int64 holds.
        {9223372036854775807.0L, std::numeric_limits<std::int64_t>::max()},
        {9223372036854775806.5L, 9223372036854775806LL},
        {-9223372036854775808.0L, std::numeric_limits<std::int64_t>::min()},
        {4503599627370497.5L, 4503599627370498LL},
    };
    for (const IntCase& c : cases)
        EXPECT_EQ(vcl::Round(c.x), c.expected) << "x = " << c.x;
}

TEST(RtlMathTest, RoundIgnoresTheFloatingPointRoundingMode) {
    // The rounding mode is state of the whole thread, so it is put back before the expectations
    // run and cannot leak into them or later tests. Under FE_UPWARD a mode-dependent conversion
    // would turn 2.5 into 3 and -3.5 into -3.
    const int saved = std::fegetround();
    std::fesetround(FE_UPWARD);
    const std::int64_t up = vcl::Round(2.5L);
    const std::int64_t down = vcl::Round(-3.5L);
    std::fesetround(FE_DOWNWARD);
    const std::int64_t third = vcl::Round(0.5L);
    std::fesetround(saved);
    EXPECT_EQ(up, 2);
    EXPECT_EQ(down, -4);
    EXPECT_EQ(third, 0);
}

TEST(RtlMathTest, TruncFloorCeil) {
    EXPECT_EQ(vcl::Trunc(-2.7L), -2);
    EXPECT_EQ(vcl::Trunc(2.7L), 2);
    EXPECT_EQ(vcl::Floor(-2.5L), -3);
    EXPECT_EQ(vcl::Floor(-2.0L), -2);
    EXPECT_EQ(vcl::Floor(2.5L), 2);
    EXPECT_EQ(vcl::Ceil(-2.5L), -2);
    EXPECT_EQ(vcl::Ceil(2.0001L), 3);
    EXPECT_EQ(vcl::Ceil(2.0L), 2);
    // 3e9 exceeds a 32-bit int, so this also needs a 64-bit result.
    EXPECT_EQ(vcl::Trunc(3e9L), 3000000000LL);
}

TEST(RtlMathTest, IntAndFracKeepTheSign) {
    EXPECT_EQ(vcl::Int(-2.7L), -2.0L);
    EXPECT_EQ(vcl::Int(2.7L), 2.0L);
    // 2.7 has no exact binary form, so the fraction is compared with a tolerance, while the
    // integer part above must match exactly.
    EXPECT_NEAR(static_cast<double>(vcl::Frac(-2.7L)), -0.7, 1e-15);
    EXPECT_NEAR(static_cast<double>(vcl::Frac(2.7L)), 0.7, 1e-15);
    EXPECT_EQ(vcl::Frac(5.0L), 0.0L);
    EXPECT_TRUE(std::isnan(vcl::Frac(kInf)));
    EXPECT_TRUE(std::isnan(vcl::Int(kNaN)));
    EXPECT_EQ(vcl::Int(-kInf), -kInf);
}

TEST(RtlMathTest, ConversionsWithoutAnIntegerResultRaiseMathError) {
    // 9223372036854775808 is 2^63, one past the int64 maximum; its negative is still valid and
    // appears in the rounding table.
    const long double bad[] = {kNaN, kInf, -kInf, 9223372036854775808.0L, -1e19L, 1e4000L};
    for (long double x : bad) {
        EXPECT_THROW(vcl::Round(x), vcl::EMathError) << x;
        EXPECT_THROW(vcl::Trunc(x), vcl::EMathError) << x;
        EXPECT_THROW(vcl::Floor(x), vcl::EMathError) << x;
        EXPECT_THROW(vcl::Ceil(x), vcl::EMathError) << x;
    }
    // The loop above already requires the throw for NaN, so only the message is checked here.
    try {
        vcl::Round(kNaN);
    } catch (const vcl::EMathError& e) {
        EXPECT_EQ(e.Message(), "Invalid floating point operation");
    }
}

struct ClampCase {
    long double x;
    int rounded;
    int truncated;
};

TEST(RtlMathTest, ClampedPixelConversions) {
    constexpr int kLimit = vcl::kPixelCoordLimit;
    // Rounding and truncation differ at 3.5 (4 and 3) yet agree once clamped: 1000000000.7 gives
    // kLimit both ways.
    const ClampCase cases[] = {
        {2.5L, 2, 2},
        {3.5L, 4, 3},
        {-2.5L, -2, -2},
        {-2.7L, -3, -2},
        {0.4999L, 0, 0},
        {kNaN, 0, 0},
        {-kNaN, 0, 0},
        {kInf, kLimit, kLimit},
        {-kInf, -kLimit, -kLimit},
        {1e300L, kLimit, kLimit},
        {-1e4000L, -kLimit, -kLimit},
        {999999999.4L, 999999999, 999999999},
        {1000000000.7L, kLimit, kLimit},
        {-3e9L, -kLimit, -kLimit},
        {std::numeric_limits<long double>::denorm_min(), 0, 0},
    };
    for (const ClampCase& c : cases) {
        EXPECT_EQ(vcl::RoundToIntClamped(c.x), c.rounded) << "x = " << c.x;
        EXPECT_EQ(vcl::TruncToIntClamped(c.x), c.truncated) << "x = " << c.x;
    }
}

struct IntegerClampCase {
    std::int64_t v;
    int pixel;   // PixelCoordClamped
    int integer; // IntClamped
};

TEST(RtlMathTest, ClampedIntegerConversions) {
    constexpr int kLimit = vcl::kPixelCoordLimit;
    // Held as int64 so that kIntMax + 1 and kIntMin - 1 below don't overflow. Between the two
    // limits the functions part: kLimit + 1 becomes kLimit as a pixel but stays unchanged as an
    // int.
    constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
    constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
    const IntegerClampCase cases[] = {
        {0, 0, 0},
        {-7, -7, -7},
        {kLimit, kLimit, kLimit},
        {std::int64_t{kLimit} + 1, kLimit, kLimit + 1},
        {-std::int64_t{kLimit} - 1, -kLimit, -kLimit - 1},
        {kIntMax, kLimit, static_cast<int>(kIntMax)},
        {kIntMax + 1, kLimit, static_cast<int>(kIntMax)},
        {kIntMin - 1, -kLimit, static_cast<int>(kIntMin)},
        {std::numeric_limits<std::int64_t>::max(), kLimit, static_cast<int>(kIntMax)},
        {std::numeric_limits<std::int64_t>::min(), -kLimit, static_cast<int>(kIntMin)},
    };
    for (const IntegerClampCase& c : cases) {
        EXPECT_EQ(vcl::PixelCoordClamped(c.v), c.pixel) << c.v;
        EXPECT_EQ(vcl::IntClamped(c.v), c.integer) << c.v;
    }
}

} // namespace
