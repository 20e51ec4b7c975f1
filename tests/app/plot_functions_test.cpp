#include "app/plot_functions.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

struct FunctionCase {
    int item;
    double x, y;
    double z; // expected
};

// Values worked out by hand from the four formulas.
const FunctionCase kCases[] = {
    {0, 3, -2, -6},
    {0, -5.2, 5.2, -27.04},
    {1, 0, 0, 10},
    {1, 3, 4, 10 * std::exp(-2.5)},
    {2, 0, 0, 0},
    {2, M_PI / 1.7, 0, 10},             // sin(pi/2) * cos(0)
    {2, M_PI / 1.7, M_PI / 0.8, -10},   // cos(pi) = -1
    {3, 2, 4, 8 - 5},                   // the exponent is 0 on both lines
    {3, 12, 3, 36 - 5 * std::exp(1.0)}, // (x-2)^2 = 100, (y-4) = -1: exponent +1, not squared
    {3, 12, 5, 60 - 5 * std::exp(-1.0)},
};

class PlotFunctionTest : public testing::TestWithParam<FunctionCase> {};

TEST_P(PlotFunctionTest, GivesTheFormulasValue) {
    const FunctionCase& c = GetParam();
    double z = 123;
    demo::EvaluatePlotFunction(c.item, c.x, c.y, z);
    EXPECT_NEAR(z, c.z, 1e-12 * std::max(1.0, std::abs(c.z)));
}

INSTANTIATE_TEST_SUITE_P(FourFunctions, PlotFunctionTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FunctionCase>& info) {
                             return "Item" + std::to_string(info.param.item) + "Case" +
                                    std::to_string(info.index);
                         });

TEST(PlotFunction, ItemOutsideTheListLeavesZAlone) {
    for (int item : {-1, 4, 100}) {
        double z = 42.5;
        demo::EvaluatePlotFunction(item, 1, 2, z);
        EXPECT_EQ(z, 42.5) << item;
    }
}

TEST(PlotFunction, SaddleGaussFarFromTheOriginStaysFinite) {
    // (x - 2)^2 * (4 - y) far above 70 000: the exponential leaves the range of a double
    // (and, further out, of extended precision); the value is clamped, not infinite.
    const struct { double x, y; } points[] = {{300, -5}, {3000, -100}, {1e6, -1e6}};
    for (const auto& p : points) {
        double z = 0;
        demo::EvaluatePlotFunction(3, p.x, p.y, z);
        EXPECT_TRUE(std::isfinite(z)) << p.x << ", " << p.y;
        EXPECT_EQ(z, -DBL_MAX) << p.x << ", " << p.y;
    }
}

} // namespace
