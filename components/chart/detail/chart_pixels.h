#pragma once
// Integer sums of the chart's geometry. Margins, sizes and mapped pixels are ints of
// any value; their sums are formed in 64 bits and limited before they become an int,
// so no combination of extreme settings overflows.

#include "platform/rtl_math.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kvt::detail {

// A sum of margins and sizes, limited to the int range.
inline int ClampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// A pixel coordinate, limited to +-vcl::kPixelCoordLimit like every mapped pixel.
inline int PixelSum(std::int64_t a, std::int64_t b = 0) {
    return static_cast<int>(
        std::clamp<std::int64_t>(a + b, -vcl::kPixelCoordLimit, vcl::kPixelCoordLimit));
}

} // namespace kvt::detail
