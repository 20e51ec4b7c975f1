#include "app/plot_functions.h"

#include <cfloat>
#include <cmath>

namespace demo {

namespace {

long double Evaluate(int item, long double x, long double y) {
    switch (item) {
    case pfSaddle:
        return x * y;
    case pfGaussianPeak:
        return 10.0L * std::exp(-0.1L * (x * x + y * y));
    case pfSinCos:
        return 10.0L * std::sin(0.85L * x) * std::cos(0.8L * y);
    default: {
        const long double dx = x - 2.0L;
        // The factor (y - 4) is not squared: the exponent grows positive below y = 4.
        return x * y - 5.0L * std::exp(-0.01L * dx * dx * (y - 4.0L));
    }
    }
}

} // namespace

void EvaluatePlotFunction(int item, double x, double y, double& z) {
    if (item < pfSaddle || item > pfSaddleGauss) return;
    const long double value = Evaluate(item, x, y);
    if (std::isnan(value)) {
        z = value;
    } else if (value > DBL_MAX) {
        z = DBL_MAX;
    } else if (value < -DBL_MAX) {
        z = -DBL_MAX;
    } else {
        z = static_cast<double>(value);
    }
}

} // namespace demo
