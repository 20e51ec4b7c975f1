#pragma once
// The functions of two variables that the demo plots, chosen by the "Function" radio
// group. They are evaluated in extended precision and the result is stored as a double.
//
// Contents
//   1. TPlotFunction, EvaluatePlotFunction: one value
//   2. TPlotFunctionGrid: the values of a pivot grid, pivot by pivot
//   3. EvaluatePlotFunctionColumn: the values of one column of pivots

#include <vector>

namespace demo {

// ===================================================================================
// 1. One value
// ===================================================================================

enum TPlotFunction : int {
    pfSaddle = 0,       // x * y
    pfGaussianPeak = 1, // 10 * exp(-0.1 * (x^2 + y^2))
    pfSinCos = 2,       // 10 * sin(0.85 * x) * cos(0.8 * y)
    pfSaddleGauss = 3,  // x * y - 5 * exp(-0.01 * (x - 2)^2 * (y - 4))
};

// Sets z to the function numbered item at (x, y); for an item outside 0..3 z stays as
// it is. A value beyond the range of a double (the exponential of "Saddle+Gauss" far
// from the origin) is clamped to the largest finite double of its sign, so that the plot
// still gets a number it can colour.
void EvaluatePlotFunction(int item, double x, double y, double& z);

// ===================================================================================
// 2. TPlotFunctionGrid
// ===================================================================================

// Gives exactly the z of EvaluatePlotFunction, for the calls of an estimation pass: a
// column of pivots at one x, row pivy at the same y in every column. "Sin/Cos Pattern"
// is a product of a factor of x and one of y, each an extended-precision sine or cosine
// (about 20 times the cost of the other functions); the evaluator keeps the factor of
// the current column and that of every row, and computes a factor again only when its
// x or its row's y is not the one it was kept for. The other functions are evaluated
// as they are.
class TPlotFunctionGrid {
public:
    // pivy is the row of (x, y) in its grid; any value is accepted, a row outside
    // 1..10000 is computed without keeping its factor.
    void Evaluate(int item, double x, double y, int pivy, double& z);

private:
    struct RowFactor {
        bool kept = false;
        double y = 0.0;
        long double factor = 0.0L;
    };
    bool columnKept_ = false;
    double columnX_ = 0.0;
    long double columnFactor_ = 0.0L;
    std::vector<RowFactor> rows_;
};

// ===================================================================================
// 3. EvaluatePlotFunctionColumn
// ===================================================================================

// Sets z[0..rows - 1] to exactly the values EvaluatePlotFunction gives at (x, ys[j]);
// for an item outside 0..3 they stay as they are. For "Sin/Cos Pattern" the factor of x
// is computed once, and each calling thread keeps the factor of every row, computing one
// again only when the row's y is not the one it was kept for (the rows of a pass are the
// same in every column). Safe to call from several threads at once.
void EvaluatePlotFunctionColumn(int item, double x, const double* ys, int rows, double* z);

} // namespace demo
