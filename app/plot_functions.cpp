#include "app/plot_functions.h"

#include <cfloat>
#include <cmath>

namespace demo {

namespace {

// The factors of "Sin/Cos Pattern", (10 * sin(0.85 * x)) * cos(0.8 * y): the product
// is formed in this order in both ways of evaluating it.
long double SinCosFactorX(long double x) {
    return 10.0L * std::sin(0.85L * x);
}
long double SinCosFactorY(long double y) {
    return std::cos(0.8L * y);
}

long double Evaluate(int item, long double x, long double y) {
    switch (item) {
    case pfSaddle:
        return x * y;
    case pfGaussianPeak:
        return 10.0L * std::exp(-0.1L * (x * x + y * y));
    case pfSinCos:
        return SinCosFactorX(x) * SinCosFactorY(y);
    default: {
        const long double dx = x - 2.0L;
        // The factor (y - 4) is not squared: the exponent grows positive below y = 4.
        return x * y - 5.0L * std::exp(-0.01L * dx * dx * (y - 4.0L));
    }
    }
}

void StoreAsDouble(long double value, double& z) {
    if (std::isnan(value)) {
        z = static_cast<double>(value);
    } else if (value > DBL_MAX) {
        z = DBL_MAX;
    } else if (value < -DBL_MAX) {
        z = -DBL_MAX;
    } else {
        z = static_cast<double>(value);
    }
}

// Rows beyond this are not kept (a pass has at most 1001).
constexpr int kMaxKeptRows = 10000;

} // namespace

// ===================================================================================
// 1. One value
// ===================================================================================

void EvaluatePlotFunction(int item, double x, double y, double& z) {
    if (item < pfSaddle || item > pfSaddleGauss) return;
    StoreAsDouble(Evaluate(item, x, y), z);
}

// ===================================================================================
// 2. TPlotFunctionGrid
// ===================================================================================

void TPlotFunctionGrid::Evaluate(int item, double x, double y, int pivy, double& z) {
    if (item != pfSinCos) {
        EvaluatePlotFunction(item, x, y, z);
        return;
    }
    // Kept factors are matched by their exact argument; NaN never matches and is
    // computed every time.
    if (!columnKept_ || !(columnX_ == x)) {
        columnFactor_ = SinCosFactorX(x);
        columnX_ = x;
        columnKept_ = true;
    }
    long double rowFactor;
    if (pivy >= 1 && pivy <= kMaxKeptRows) {
        if (rows_.size() < static_cast<std::size_t>(pivy)) rows_.resize(pivy);
        RowFactor& row = rows_[pivy - 1];
        if (!row.kept || !(row.y == y)) {
            row.factor = SinCosFactorY(y);
            row.y = y;
            row.kept = true;
        }
        rowFactor = row.factor;
    } else {
        rowFactor = SinCosFactorY(y);
    }
    StoreAsDouble(columnFactor_ * rowFactor, z);
}

// ===================================================================================
// 3. EvaluatePlotFunctionColumn
// ===================================================================================

void EvaluatePlotFunctionColumn(int item, double x, const double* ys, int rows, double* z) {
    if (item != pfSinCos) {
        for (int j = 0; j < rows; ++j)
            EvaluatePlotFunction(item, x, ys[j], z[j]);
        return;
    }
    // One list per thread, so that columns evaluated at once share nothing. A kept factor
    // is matched by its exact y; NaN never matches and is computed every time.
    struct RowFactors {
        std::vector<double> ys;
        std::vector<long double> factors;
    };
    thread_local RowFactors kept;
    const auto count = static_cast<std::size_t>(rows < 0 ? 0 : rows);
    if (kept.ys.size() < count) {
        // New rows start with a NaN y, which matches nothing.
        kept.ys.resize(count, std::nan(""));
        kept.factors.resize(count);
    }
    const long double columnFactor = SinCosFactorX(x);
    for (std::size_t j = 0; j < count; ++j) {
        if (!(kept.ys[j] == ys[j])) {
            kept.factors[j] = SinCosFactorY(ys[j]);
            kept.ys[j] = ys[j];
        }
        StoreAsDouble(columnFactor * kept.factors[j], z[j]);
    }
}

} // namespace demo
