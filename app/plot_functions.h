#pragma once
// The functions of two variables that the demo plots, chosen by the "Function" radio
// group. They are evaluated in extended precision and the result is stored as a double.

namespace demo {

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

} // namespace demo
