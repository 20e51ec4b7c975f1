#include "components/scale/scale_map.h"

#include "platform/rtl_math.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace kvt {

namespace {

// Whether an extended value survives the conversion to double as a finite number.
bool FitsDouble(long double v) {
    return std::fabs(v) <= static_cast<long double>(std::numeric_limits<double>::max());
}

// The conversion to double for results that may lie beyond its range: those become
// infinities, explicitly, instead of an out-of-range conversion.
double SaturateToDouble(long double v) {
    if (std::isnan(v) || FitsDouble(v)) return static_cast<double>(v);
    return v > 0 ? std::numeric_limits<double>::infinity()
                 : -std::numeric_limits<double>::infinity();
}

} // namespace

void ScaleMap::UpdateTransform(const ScaleAxis& axis) {
    const long double low = axis.rangeLow;
    const long double high = axis.rangeHigh;
    if (low == high || !std::isfinite(low) || !std::isfinite(high)) return;
    const bool vertical = IsVerticalScale(axis.scaleType);

    // 64-bit so that extreme margins cannot overflow; the usable length in pixels.
    const std::int64_t n = vertical
                               ? std::int64_t{axis.height} - axis.marginTop - axis.marginBottom - 1
                               : std::int64_t{axis.width} - axis.marginLeft - axis.marginRight - 1;
    if (n <= 0) {
        pixPerUnit_ = 0.0;
        pixOffset_ = (vertical ? axis.height : axis.width) / 2.0;
        return;
    }

    long double start = low; // the value at the first pixel of the axis
    long double end = high;
    if (axis.logarithmic) {
        if (!(low > 0 && high > 0)) return;
        start = std::log(low);
        end = std::log(high);
    }
    // Horizontal axes run from RangeLow at the left margin to the right; vertical axes
    // from RangeHigh at the top margin downwards.
    if (vertical) std::swap(start, end);
    const long double first = vertical ? axis.marginTop : axis.marginLeft;
    const long double ppu = static_cast<long double>(n) / (end - start);
    const long double offset = first - start * ppu;
    // A range so narrow that the coefficients leave the double range has no map.
    if (!FitsDouble(ppu) || !FitsDouble(offset)) return;
    pixPerUnit_ = static_cast<double>(ppu);
    pixOffset_ = static_cast<double>(offset);
}

int ScaleMap::ValueToPixel(const ScaleAxis& axis, double value) const {
    long double q;
    if (!axis.logarithmic) {
        q = static_cast<long double>(pixPerUnit_) * value + pixOffset_;
    } else if (value > kLogFloor) {
        q = std::log(static_cast<long double>(value)) * pixPerUnit_ + pixOffset_;
    } else {
        q = axis.rangeHigh >= axis.rangeLow ? 0 : axis.width;
    }
    return vcl::RoundToIntClamped(q);
}

double ScaleMap::PixelToValue(const ScaleAxis& axis, int pixel) const {
    if (pixPerUnit_ == 0.0) return axis.rangeLow;
    const long double u = (static_cast<long double>(pixel) - pixOffset_) / pixPerUnit_;
    return SaturateToDouble(axis.logarithmic ? std::exp(u) : u);
}

} // namespace kvt
