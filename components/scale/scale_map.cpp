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
    const bool log = axis.logarithmic;
    // A scale's start pixel is 0, whichever way it runs.
    const long double floor = AxisMap::FloorPixelOf(axis.rangeLow, axis.rangeHigh, 0, axis.width);
    collapsedValue_ = axis.rangeLow;
    if (axis.rangeLow == axis.rangeHigh || !std::isfinite(axis.rangeLow) ||
        !std::isfinite(axis.rangeHigh)) {
        map_ = AxisMap(map_.Scale(), map_.Offset(), log, floor);
        return;
    }
    if (n <= 0) {
        map_ = AxisMap::Collapsed((vertical ? axis.height : axis.width) / 2.0, log, floor);
        return;
    }
    // Horizontal axes run from RangeLow at the left margin to the right; vertical axes
    // from RangeHigh at the top margin downwards.
    const long double first = vertical ? axis.marginTop : axis.marginLeft;
    const auto map = AxisMap::Through(first, first + static_cast<long double>(n),
                                      vertical ? axis.rangeHigh : axis.rangeLow,
                                      vertical ? axis.rangeLow : axis.rangeHigh, log, floor);
    map_ = map ? AxisMap(static_cast<double>(map->Scale()), static_cast<double>(map->Offset()), log,
                         floor)
               : AxisMap(map_.Scale(), map_.Offset(), log, floor);
}

} // namespace kvt
