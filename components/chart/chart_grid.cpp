// The grid of the base data rendering: positions along each axis of the active layer
// (fixed distances, logarithmic decades and mantissas, or the ticks of the layer's
// internal scale) and the dots or lines drawn through them.

#include "components/chart/KVT_rchart.h"

#include "platform/rtl_math.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kvt {

namespace {

// At most this many lines per direction (pixels in all for the dot style), so that a
// tiny distance cannot hang the paint.
constexpr int kMaxGridLines = 1000;
// A decimal logarithm this close to an integer is taken as that integer.
constexpr long double kDecadeSnap = 1e-14L;

// Logarithmic grid distances with a meaning of their own.
constexpr double kDecades = -1;
constexpr double kSteps125 = -2;
constexpr double kMantissas = -3;

// Decimal exponent and rounded mantissa of a positive value.
void ExponentMantissa(long double p, long double& e, long double& m) {
    long double lg = std::log10(p);
    const long double nearest = std::round(lg);
    if (std::fabs(lg - nearest) < kDecadeSnap) lg = nearest;
    e = std::floor(lg);
    m = std::round(std::pow(10.0L, lg - e));
}

// The grid positions along one axis, ascending from the first one at or after the
// low end, in world units.
class GridWalk {
public:
    GridWalk(double dist, double low, double high, bool logarithmic, const TScale& scale)
        : d_(dist), low_(low), high_(high), log_(logarithmic), scale_(scale) {}

    long double First() {
        k_ = 1;
        if (d_ > 0 || (d_ != 0 && !log_)) return std::ceil(low_ / d_) * d_;
        if (d_ == 0) return scale_.NumTicks() > 0 ? scale_.TickPos(1) : low_;
        long double e = 0, m = 0;
        if (d_ == kDecades) return std::pow(10.0L, std::ceil(std::log10(low_)));
        if (d_ == kSteps125) {
            ExponentMantissa(low_, e, m);
            const long double unit = std::pow(10.0L, e);
            if (m <= 2) return unit * 2;
            if (m <= 5) return unit * 5;
            return unit * 10;
        }
        if (d_ == kMantissas) {
            ExponentMantissa(low_, e, m);
            return std::pow(10.0L, e) * m;
        }
        return low_;
    }

    long double Next(long double p) {
        ++k_;
        if (d_ != 0 && (!log_ || d_ > 0)) return p + std::fabs(d_);
        if (d_ == 0) return k_ <= scale_.NumTicks() ? scale_.TickPos(k_) : high_;
        if (d_ == kDecades) return p * 10;
        long double e = 0, m = 0;
        if (!(p > 0)) return high_;
        ExponentMantissa(p, e, m);
        const long double unit = std::pow(10.0L, e);
        if (d_ == kSteps125) return unit * (m < 2 ? 2 : m < 5 ? 5 : 10);
        return unit * (m + 1);
    }

    // Every position below the high end, at most kMaxGridLines of them.
    std::vector<double> Positions() {
        std::vector<double> out;
        for (long double p = First(); p < high_ && static_cast<int>(out.size()) < kMaxGridLines;
             p = Next(p))
            out.push_back(static_cast<double>(p));
        return out;
    }

private:
    double d_;
    double low_;
    double high_;
    bool log_;
    const TScale& scale_;
    int k_ = 1;
};

} // namespace

void TCustomRChart::DrawGrid(vcl::TCanvas* canvas, int left, int top) {
    const int layer = activeLayer_;
    const TScalePropsHoriz& xp = *ScalePropsX(layer);
    const TScalePropsVert& yp = *ScalePropsY(layer);
    double xLow = xp.RangeLow(), xHigh = xp.RangeHigh();
    double yLow = yp.RangeLow(), yHigh = yp.RangeHigh();
    if (xLow > xHigh) std::swap(xLow, xHigh);
    if (yLow > yHigh) std::swap(yLow, yHigh);

    canvas->Brush()->SetColor(chartColor_);
    RecordItemBrushColor(chartColor_);
    canvas->Pen()->SetColor(gridColor_);

    const std::int64_t dx = std::int64_t{left} - marginLeft_;
    const std::int64_t dy = std::int64_t{top} - marginTop_;
    auto point = [&](double x, double y) {
        int px = 0, py = 0;
        WorldToPixel(layer, x, y, px, py);
        return vcl::TPoint{vcl::PixelCoordClamped(std::int64_t{px} + dx),
                           vcl::PixelCoordClamped(std::int64_t{py} + dy)};
    };
    const std::vector<double> xs =
        GridWalk(gridDistX_, xLow, xHigh, xp.Logarithmic(), *InternalScaleX(layer)).Positions();
    const std::vector<double> ys =
        GridWalk(gridDistY_, yLow, yHigh, yp.Logarithmic(), *InternalScaleY(layer)).Positions();

    auto verticalLines = [&] {
        for (double x : xs) {
            const vcl::TPoint a = point(x, yLow), b = point(x, yHigh);
            canvas->MoveTo(a.X, a.Y);
            canvas->LineTo(b.X, b.Y);
        }
    };
    auto horizontalLines = [&] {
        for (double y : ys) {
            const vcl::TPoint a = point(xLow, y), b = point(xHigh, y);
            canvas->MoveTo(a.X, a.Y);
            canvas->LineTo(b.X, b.Y);
        }
    };
    const bool dotted = gridStyle_ >= 5;
    if (dotted) canvas->Pen()->SetStyle(vcl::psDot);
    switch (gridStyle_) {
    case 1: {
        int dots = 0;
        for (double x : xs)
            for (double y : ys) {
                if (dots++ >= kMaxGridLines) break;
                const vcl::TPoint p = point(x, y);
                canvas->SetPixel(p.X, p.Y, gridColor_);
            }
        break;
    }
    case 2:
    case 6:
        verticalLines();
        break;
    case 3:
    case 5:
        horizontalLines();
        break;
    case 4:
    case 7:
        verticalLines();
        horizontalLines();
        break;
    default:
        break;
    }
    if (dotted) canvas->Pen()->SetStyle(vcl::psSolid);
}

void TCustomRChart::SetGridStyle(std::uint8_t value) {
    if (value > 7) return;
    gridStyle_ = value;
    RepaintRule();
}

void TCustomRChart::SetGridColor(TColor value) {
    gridColor_ = value;
    RepaintRule();
}

void TCustomRChart::SetGridDistX(double value) {
    if (!std::isfinite(value)) return;
    gridDistX_ = value;
    RepaintRule();
}

void TCustomRChart::SetGridDistY(double value) {
    if (!std::isfinite(value)) return;
    gridDistY_ = value;
    RepaintRule();
}

} // namespace kvt
