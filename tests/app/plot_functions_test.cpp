#include "app/plot_functions.h"
#include "components/chart/KVT_contourplot.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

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

// The grid evaluator gives bit for bit the z of the single evaluation, over passes as
// the plot makes them (columns of rows at one x each) and over calls that break that
// pattern. Each pass is (columns, rows, x range, y range).
struct GridPass {
    int nx, ny;
    double xLow, xHigh, yLow, yHigh;
};

TEST(PlotFunctionGrid, GivesExactlyTheSingleValues) {
    const GridPass passes[] = {
        {13, 9, -5.2, 20, -5.2, 5.2},    // the start-up grid
        {13, 9, -5.3, 19.9, -5.1, 5.3},  // panned: every row has a new y
        {401, 254, -5.2, 20, -5.2, 5.2}, // "2000"
        {3, 2, -5, 5, -5, 5},            // fewer rows than kept
        {21, 14, 1e6, 1e6 + 1, -1e-300, 1e-300},
    };
    for (int item : {0, 1, 2, 3}) {
        demo::TPlotFunctionGrid grid;
        for (const GridPass& p : passes) {
            for (int i = 1; i <= p.nx; ++i) {
                const double x = (p.xHigh - p.xLow) * (i - 1) / (p.nx - 1) + p.xLow;
                for (int j = 1; j <= p.ny; ++j) {
                    const double y = (p.yHigh - p.yLow) * (j - 1) / (p.ny - 1) + p.yLow;
                    double expected = 0, z = 0;
                    demo::EvaluatePlotFunction(item, x, y, expected);
                    grid.Evaluate(item, x, y, j, z);
                    ASSERT_EQ(std::memcmp(&z, &expected, sizeof z), 0)
                        << "item " << item << " at " << x << ", " << y << ": " << z
                        << " instead of " << expected;
                }
            }
        }
    }
}

TEST(PlotFunctionGrid, CallsOutsideThePatternAreComputedAsTheyCome) {
    // (x, y, pivy): a row index that cannot be kept, one row asked with two y values,
    // the same x in two places, NaN and infinite arguments, an item outside the list.
    const struct {
        int item;
        double x, y;
        int pivy;
    } calls[] = {
        {2, 1.5, 2.5, 0},      {2, 1.5, 2.5, -7}, {2, 1.5, 2.5, 20000}, {2, 1.5, 2.5, 3},
        {2, 1.5, -2.5, 3},     {2, 2.5, -2.5, 3}, {2, 1.5, -2.5, 3},    {2, NAN, 1.0, 1},
        {2, NAN, 1.0, 1},      {2, 1.0, NAN, 1},  {2, 1.0, 2.0, 1},     {2, INFINITY, 1, 2},
        {2, 3.0, INFINITY, 2}, {2, 3.0, 2.0, 2},  {0, 3.0, 2.0, 2},     {9, 3.0, 2.0, 2},
        {2, 3.0, 2.0, 2},
    };
    demo::TPlotFunctionGrid grid;
    for (const auto& c : calls) {
        double expected = -1.25, z = -1.25;
        demo::EvaluatePlotFunction(c.item, c.x, c.y, expected);
        grid.Evaluate(c.item, c.x, c.y, c.pivy, z);
        EXPECT_EQ(std::memcmp(&z, &expected, sizeof z), 0)
            << c.item << " " << c.x << ", " << c.y << " row " << c.pivy;
    }
}

// The column evaluator gives exactly the z of the single evaluation, for every row it is
// handed, including y values it cannot keep (NaN), infinite arguments, rows that change
// between calls and an item outside the list.
TEST(PlotFunctionColumn, GivesExactlyTheSingleValues) {
    const double ys[] = {-5.2, 0.0, -0.0, 1e-300, 2.5, NAN, INFINITY, -INFINITY, 4.0, 1e6};
    constexpr int kRows = static_cast<int>(std::size(ys));
    const double xs[] = {-5.2, 0.0, 2.0, 12.0, 3000.0, NAN, INFINITY, 2.0};
    for (int item : {-1, 0, 1, 2, 3, 4}) {
        for (double x : xs) {
            // Fewer rows first, then all, then the same rows again (kept factors reused).
            for (int rows : {3, kRows, kRows}) {
                double z[kRows], expected[kRows];
                for (int j = 0; j < kRows; ++j)
                    z[j] = expected[j] = -1.25;
                demo::EvaluatePlotFunctionColumn(item, x, ys, rows, z);
                for (int j = 0; j < rows; ++j)
                    demo::EvaluatePlotFunction(item, x, ys[j], expected[j]);
                EXPECT_EQ(std::memcmp(z, expected, sizeof z), 0)
                    << "item " << item << " at x " << x << ", " << rows << " rows";
            }
        }
    }
}

// The demo's plot estimated through the per-pivot handler (the grid evaluator) and through
// the column handler, on one and on several threads, gives bit for bit the same z matrix,
// for each function over a series of grids and ranges (a pan, a zoom, a grid change), as
// one plot sees them one after the other.
struct PlotPass {
    int nx, ny;
    double xLow, yLow, xHigh, yHigh;
};

const PlotPass kPlotPasses[] = {
    {13, 9, -5.2, -5.2, 20, 5.2},              // the start-up grid
    {13, 9, -5.152, -5.2, 20.048, 5.2},        // panned one pixel to the right
    {13, 9, -5.2, -5.2, 20, 5.2},              // and back
    {401, 254, -5.2, -5.2, 20, 5.2},           // "2000"
    {401, 254, -5.1520913, -5.3, 20.048, 5.1}, // panned both ways
    {101, 64, 0.5, -1.25, 1.75, 0.125},        // zoomed in
    {1000, 1000, -300, -1e3, 300, 1e3},        // the largest grid, far from the origin
    {2, 2, 1e-300, -1e-300, 2e-300, 1e-300},   // the smallest grid
    {7, 1000, 2, 3.999, 2.001, 4.001},         // about the line where Saddle+Gauss turns
};

std::unique_ptr<kvt::TContourPlot> DemoPlot() {
    auto plot = std::make_unique<kvt::TContourPlot>(nullptr);
    plot->SetBounds(0, 0, 200, 150);
    plot->HandleNeeded();
    return plot;
}

void Estimate(kvt::TContourPlot& plot, const PlotPass& pass) {
    plot.SetNumPivotsX(pass.nx);
    plot.SetNumPivotsY(pass.ny);
    plot.SetRange(pass.xLow, pass.yLow, pass.xHigh, pass.yHigh);
    plot.Recalculate();
}

std::vector<double> Cells(const kvt::TContourPlot& plot) {
    const kvt::TMatrix& z = *plot.ZMatrix();
    return std::vector<double>(z.CellData(), z.CellData() + std::size_t{1} * plot.NumPivotsX() *
                                                                plot.NumPivotsY());
}

TEST(PlotFunctionColumn, PlotMatrixIsThatOfThePerPivotHandler) {
    for (int item : {0, 1, 2, 3}) {
        auto perPivot = DemoPlot();
        demo::TPlotFunctionGrid grid;
        perPivot->SetOnEstimateZVal([&](vcl::TObject*, double x, double y, int, int pivy, double& z,
                                        std::uint8_t&) { grid.Evaluate(item, x, y, pivy, z); });
        std::unique_ptr<kvt::TContourPlot> perColumn[2] = {DemoPlot(), DemoPlot()};
        perColumn[1]->SetEstimationThreads(4);
        for (auto& plot : perColumn)
            plot->SetOnEstimateZColumn(
                [item](vcl::TObject*, double x, int, const double* ys, int rows, double* z,
                       std::uint8_t*) { demo::EvaluatePlotFunctionColumn(item, x, ys, rows, z); });
        for (const PlotPass& pass : kPlotPasses) {
            Estimate(*perPivot, pass);
            const std::vector<double> expected = Cells(*perPivot);
            for (int threads = 0; threads < 2; ++threads) {
                Estimate(*perColumn[threads], pass);
                const std::vector<double> z = Cells(*perColumn[threads]);
                ASSERT_EQ(z.size(), expected.size());
                EXPECT_EQ(std::memcmp(z.data(), expected.data(), z.size() * sizeof(double)), 0)
                    << "item " << item << ", " << pass.nx << " x " << pass.ny << " from "
                    << pass.xLow << ", " << pass.yLow << (threads ? ", 4 threads" : "");
            }
        }
    }
}

} // namespace
