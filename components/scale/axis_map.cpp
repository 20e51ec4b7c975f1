#include "components/scale/axis_map.h"

#include "platform/rtl_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvt {

namespace {

// Whether an extended value survives the conversion to double as a finite number.
bool FitsDouble(long double v) {
    return std::fabs(v) <= static_cast<long double>(std::numeric_limits<double>::max());
}

// The conversion to double for results that may lie beyond its range: those become
// infinities, explicitly, instead of an out-of-range conversion.
double SaturateToDouble(long double v) {
    // NaN fails FitsDouble, so without its own test it would come out as minus infinity.
    if (std::isnan(v) || FitsDouble(v)) return static_cast<double>(v);
    return v > 0 ? std::numeric_limits<double>::infinity()
                 : -std::numeric_limits<double>::infinity();
}

} // namespace

std::optional<AxisMap> AxisMap::Through(long double startPixel, long double endPixel,
                                        double startValue, double endValue, bool logarithmic,
                                        long double floorPixel) {
    if (startValue == endValue || !std::isfinite(startValue) || !std::isfinite(endValue))
        return std::nullopt;
    long double start = startValue;
    long double end = endValue;
    if (logarithmic) {
        if (!(startValue > 0 && endValue > 0)) return std::nullopt;
        start = std::log(start);
        end = std::log(end);
    }
    const long double scale = (endPixel - startPixel) / (end - start);
    const long double offset = startPixel - start * scale;
    if (!FitsDouble(scale) || !FitsDouble(offset)) return std::nullopt;
    return AxisMap(scale, offset, logarithmic, floorPixel);
}

long double AxisMap::Pixel(double value) const {
    if (!logarithmic_) return scale_ * value + offset_;
    if (!(value > kLogFloor)) return floorPixel_;
    return std::log(static_cast<long double>(value)) * scale_ + offset_;
}

int AxisMap::RoundedPixel(double value) const {
    return vcl::RoundToIntClamped(Pixel(value));
}

int AxisMap::WorldPixel(double value) const {
    const long double p = Pixel(value);
    if (std::isnan(p)) return 0;
    constexpr long double kLimit = kWorldPixelLimit;
    // Within the limit the rounded value stays in it too (the limit is an integer).
    return static_cast<int>(vcl::Round(std::clamp(p, -kLimit, kLimit)));
}

double AxisMap::Value(long double pixel, double fallback) const {
    if (IsCollapsed()) return fallback;
    const long double u = (pixel - offset_) / scale_;
    return SaturateToDouble(logarithmic_ ? std::exp(u) : u);
}

} // namespace kvt
