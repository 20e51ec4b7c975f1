#include "components/base/KVT_mathfunc.h"

#include "platform/sysutils.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using kvt::CalcTickStep;
using kvt::FloorInt;
using kvt::Log10Checked;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// --- Log10Checked ------------------------------------------------------------------

TEST(Log10Checked, ExactPowersOfTen) {
    EXPECT_EQ(Log10Checked(1.0), 0.0);
    EXPECT_EQ(Log10Checked(1000.0), 3.0);
    EXPECT_EQ(Log10Checked(0.001), -3.0);
    EXPECT_EQ(Log10Checked(1e300), 300.0);
    EXPECT_NEAR(Log10Checked(2.0), 0.30102999566398120, 1e-16);
}

TEST(Log10Checked, RejectsNonPositiveAndNaN) {
    for (double x : {0.0, -0.0, -1.0, -Inf, NaN}) {
        try {
            Log10Checked(x);
            ADD_FAILURE() << "no exception for " << x;
        } catch (const vcl::EMathError& e) {
            EXPECT_EQ(e.Message(), "logarithm: invalid argument");
        }
    }
}

TEST(Log10Checked, ExtremePositiveArguments) {
    EXPECT_EQ(Log10Checked(Inf), Inf);
    EXPECT_NEAR(Log10Checked(std::numeric_limits<double>::denorm_min()), -323.3062153431158, 1e-12);
    EXPECT_NEAR(Log10Checked(DBL_MAX), 308.25471555991675, 1e-12);
}

// --- FloorInt ------------------------------------------------------------------------

struct FloorCase {
    double x;
    int expected;
};

TEST(FloorInt, TableIncludingTiesAndLimits) {
    const std::vector<FloorCase> cases = {
        {2.5, 2},
        {-2.5, -3},
        {0.5, 0},
        {-0.5, -1},
        {1.5, 1},
        {3.0, 3},
        {-3.0, -3},
        {2.9999999, 2},
        {-0.0, 0},
        {1e-300, 0},
        {-1e-300, -1},
        {2147483646.5, 2147483646},
        {2147483647.0, INT_MAX},
        {2147483647.9, INT_MAX},
        {-2147483648.0, INT_MIN},
        {-2147483647.5, INT_MIN},
        // Outside the int range the result saturates.
        {1e10, INT_MAX},
        {-1e10, INT_MIN},
        {-2147483648.5, INT_MIN},
        {DBL_MAX, INT_MAX},
        {-DBL_MAX, INT_MIN},
        {Inf, INT_MAX},
        {-Inf, INT_MIN},
        {NaN, 0},
    };
    for (const FloorCase& c : cases)
        EXPECT_EQ(FloorInt(c.x), c.expected) << "x = " << c.x;
}

// --- CalcTickStep ----------------------------------------------------------------------

struct StepCase {
    int minTicks;
    long double low;
    long double high;
    long double firstTick;
    long double step;
    int subDivisions;
};

void ExpectStep(const StepCase& c) {
    long double first = -12345.0L;
    long double step = -12345.0L;
    std::uint16_t sub = 999;
    CalcTickStep(c.minTicks, c.low, c.high, first, step, sub);
    const long double tolerance = 1e-15L * std::fabs(c.step);
    EXPECT_NEAR(static_cast<double>(step), static_cast<double>(c.step),
                static_cast<double>(tolerance))
        << c.minTicks << ": " << static_cast<double>(c.low) << " .. "
        << static_cast<double>(c.high);
    EXPECT_NEAR(static_cast<double>(first), static_cast<double>(c.firstTick),
                static_cast<double>(tolerance) + 1e-300)
        << c.minTicks << ": " << static_cast<double>(c.low) << " .. "
        << static_cast<double>(c.high);
    EXPECT_EQ(sub, c.subDivisions) << c.minTicks << ": " << static_cast<double>(c.low) << " .. "
                                   << static_cast<double>(c.high);
}

TEST(CalcTickStep, DocumentedExamples) {
    const std::vector<StepCase> cases = {
        {3, -5.2L, 5.2L, -4, 2, 4},
        {3, -5.2L, 20, -5, 5, 5},
        {3, 0, 100, 0, 20, 4},
        {10, 0, 1, 0, 0.1L, 5},
        {3, 100, 0, 100, -20, 4},
        {0, 0.5L, 3.5L, 1, 1, 5},
        {0, 0, 1000, 0, 1, 1},
        // The single unit tick 1 lies beyond the range end.
        {0, 0.2L, 0.5L, 1, 1, 5},
        {0, 10, 0, 10, -1, 5},
        {0, 0, 10.5L, 0, 1, 1},
        {3, 5, 5, 5, 0, 1},
    };
    for (const StepCase& c : cases)
        ExpectStep(c);
}

TEST(CalcTickStep, FirstTickLiesAtMostAThousandthOfAStepBeforeLow) {
    const std::vector<StepCase> cases = {
        {0, 0.0009L, 5, 0, 1, 5},    // 0 lies 0.0009 steps before low: kept
        {0, 0.0011L, 5, 1, 1, 5},    // 0.0011 steps before low: the next multiple
        {0, -0.0009L, -5, 0, -1, 5}, // reversed: "before" is above low
        {0, -0.0011L, -5, -1, -1, 5},
        {3, 0.019L, 100, 0, 20, 4}, // the slack scales with the step: 0.02
        {3, 0.021L, 100, 20, 20, 4},
        {3, -39.99L, 60, -40, 20, 4}, // negative low, truncation toward zero
        {3, -39.9L, 60, -20, 20, 4},
        {3, 39.99L, -60, 40, -20, 4}, // reversed with a positive low
        {3, 39.9L, -60, 20, -20, 4},
    };
    for (const StepCase& c : cases)
        ExpectStep(c);
}

TEST(CalcTickStep, MantissaThresholds) {
    // Q = |High - Low| / MinTicks: 2 or 5 times a power of ten takes the next smaller
    // mantissa; a power of ten gives itself.
    const std::vector<StepCase> cases = {
        {2, 0, 40, 0, 10, 5},          // Q = 20
        {2, 0, 100, 0, 20, 4},         // Q = 50
        {2, 0, 20, 0, 10, 5},          // Q = 10
        {10, 0, 1, 0, 0.1L, 5},        // Q = 0.1
        {2, 0, 41, 0, 20, 4},          // Q = 20.5
        {2, 0, 101, 0, 50, 5},         // Q = 50.5
        {2, 0, 19.9L, 0, 5, 5},        // Q = 9.95
        {4, 0, 0.003L, 0, 0.0005L, 5}, // Q = 0.00075
        {2, 0, 2e-6L, 0, 1e-6L, 5},    // Q = 1e-6
    };
    for (const StepCase& c : cases)
        ExpectStep(c);
}

TEST(CalcTickStep, NonFiniteEndsGiveNoTicks) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    const std::vector<StepCase> cases = {
        {3, nan, 1, 0, 0, 1},
        {3, 1, nan, 1, 0, 1},
        {3, nan, nan, 0, 0, 1},
        {3, -inf, 1, 0, 0, 1},
        {3, 1, inf, 1, 0, 1},
        {0, -inf, inf, 0, 0, 1},
        {3, inf, inf, 0, 0, 1},
        // The width overflows.
        {3, -LDBL_MAX, LDBL_MAX, -LDBL_MAX, 0, 1},
        // The width is so small that the step underflows.
        {3, 0, std::numeric_limits<long double>::denorm_min(), 0, 0, 1},
    };
    for (const StepCase& c : cases) {
        long double first = -1, step = -1;
        std::uint16_t sub = 0;
        CalcTickStep(c.minTicks, c.low, c.high, first, step, sub);
        EXPECT_EQ(step, 0.0L);
        EXPECT_EQ(sub, 1);
        EXPECT_EQ(first, c.firstTick);
    }
}

TEST(CalcTickStep, MinTicksOutsideTheirRange) {
    // Negative counts as 0 (unit step), above the maximum as the maximum.
    ExpectStep({-5, 0, 3, 0, 1, 5});
    ExpectStep({INT_MIN, 0, 3, 0, 1, 5});
    ExpectStep({1000, 0, 1, 0, 0.1L, 5});
    ExpectStep({INT_MAX, 0, 1, 0, 0.1L, 5});
}

TEST(CalcTickStep, UnitStepOnlyUpToTheBound) {
    ExpectStep({0, 0, kvt::MaxUnitSteps, 0, 1, 1});
    // One unit more would mean over 100000 ticks: the round step of ten ticks instead.
    ExpectStep({0, 0, 1e6L, 0, 1e5L, 5});
    ExpectStep({0, 1e300L, -1e300L, 1e300L, -1e299L, 5}); // Q = 2e299
}

// Checks what a tick walk relies on: a step of the form +-{1, 2, 5} x 10^k in the
// direction of the range, a first tick at most a few steps from the start, and a
// bounded number of steps over the range.
void ExpectWalkable(int minTicks, long double low, long double high) {
    long double first = 0, step = 0;
    std::uint16_t sub = 0;
    CalcTickStep(minTicks, low, high, first, step, sub);
    const std::string where = std::to_string(minTicks) + ": " + std::to_string((double)low) +
                              " .. " + std::to_string((double)high);
    ASSERT_TRUE(std::isfinite(step)) << where;
    ASSERT_TRUE(std::isfinite(first)) << where;
    ASSERT_TRUE(sub == 1 || sub == 4 || sub == 5) << where;
    if (step == 0) return;
    EXPECT_EQ(step > 0, high > low) << where;
    const long double exponent = std::floor(std::log10(std::fabs(step)));
    const long double mantissa = std::fabs(step) / std::pow(10.0L, exponent);
    const bool round = std::fabs(mantissa - 1) < 1e-9L || std::fabs(mantissa - 2) < 1e-9L ||
                       std::fabs(mantissa - 5) < 1e-9L;
    EXPECT_TRUE(round) << where << " step " << (double)step;
    const long double stepsToFirst = std::fabs(first - low) / std::fabs(step);
    EXPECT_LE(stepsToFirst, 3.0L) << where;
    const long double stepsOverRange = std::fabs(high - first) / std::fabs(step);
    EXPECT_LE(stepsOverRange, kvt::MaxUnitSteps + 2) << where;
    if (minTicks > 0) {
        EXPECT_LE(stepsOverRange, 3.0L * kvt::MaxMinTicks) << where;
    }
}

TEST(CalcTickStep, ExtremeRangesStayWalkable) {
    const std::vector<std::pair<long double, long double>> ranges = {
        {0, 1},
        {-1e-300L, 1e-300L},
        {1e-320L, 2e-320L},
        {-1e300L, 1e300L},
        {1e300L, -1e300L},
        {-DBL_MAX, DBL_MAX},
        {1e30L, std::nextafter(1e30L, 2e30L)},
        {1e18L, 1e18L + 1},
        {-7.25L, -7.2499999L},
        {123456789.0L, 123456789.5L},
        {5, -5},
        {1e-4900L, 1e-4899L},
        {-LDBL_MAX / 4, LDBL_MAX / 4},
    };
    for (const auto& [low, high] : ranges)
        for (int minTicks : {0, 2, 3, 5, 10})
            ExpectWalkable(minTicks, low, high);
}

TEST(CalcTickStep, FirstTickBelowResolutionOfTheEnds) {
    // The step is far below one unit in the last place of the range ends, so adding it
    // changes nothing; the result is still defined and near low.
    const long double low = 1e30L;
    const long double high = std::nextafter(low, 2e30L);
    long double first = 0, step = 0;
    std::uint16_t sub = 0;
    CalcTickStep(10, low, high, first, step, sub);
    EXPECT_GT(step, 0.0L);
    EXPECT_LT(step, high - low);
    EXPECT_LE(std::fabs(first - low), 3 * (high - low));
}

TEST(Exchange, SwapsInPlace) {
    int i1 = 1, i2 = -7;
    kvt::ExchangeInts(i1, i2);
    EXPECT_EQ(i1, -7);
    EXPECT_EQ(i2, 1);
    double d1 = 1.5, d2 = NaN;
    kvt::ExchangeDoubles(d1, d2);
    EXPECT_TRUE(std::isnan(d1));
    EXPECT_EQ(d2, 1.5);
    long double e1 = 1.0L + 1e-18L, e2 = -3.0L;
    kvt::ExchangeExtendeds(e1, e2);
    EXPECT_EQ(e1, -3.0L);
    EXPECT_EQ(e2, 1.0L + 1e-18L);
}

} // namespace
