#include "components/scale/scale_map.h"

#include <cmath>
#include <cstdint>

namespace kvt {

void ScaleMap::UpdateTransform(const ScaleAxis& axis) {
    const bool vertical = IsVerticalScale(axis.scaleType);

    // 64-bit so that extreme margins cannot overflow; the usable length in pixels.
    const std::int64_t n = vertical
                               ? std::int64_t{axis.height} - axis.marginTop - axis.marginBottom - 1
                               : std::int64_t{axis.width} - axis.marginLeft - axis.marginRight - 1;
    if (axis.rangeLow == axis.rangeHigh || !std::isfinite(axis.rangeLow) ||
        !std::isfinite(axis.rangeHigh))
        return;
    if (n <= 0) {
        map_ = AxisMap::Collapsed((vertical ? axis.height : axis.width) / 2.0);
        return;
    }
    // Horizontal axes run from RangeLow at the left margin to the right; vertical axes
    // from RangeHigh at the top margin downwards.
    const long double first = vertical ? axis.marginTop : axis.marginLeft;
    const auto map = AxisMap::Through(first, first + static_cast<long double>(n),
                                      vertical ? axis.rangeHigh : axis.rangeLow,
                                      vertical ? axis.rangeLow : axis.rangeHigh, axis.logarithmic);
    if (!map) return;
    map_ = AxisMap(static_cast<double>(map->Scale()), static_cast<double>(map->Offset()));
}

int ScaleMap::ValueToPixel(const ScaleAxis& axis, double value) const {
    return map_.RoundedPixel(value, axis.logarithmic,
                             axis.rangeHigh >= axis.rangeLow ? 0 : axis.width);
}

double ScaleMap::PixelToValue(const ScaleAxis& axis, int pixel) const {
    return map_.Value(pixel, axis.logarithmic, axis.rangeLow);
}

} // namespace kvt
