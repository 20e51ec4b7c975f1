#include "components/chart/detail/contour_pixel_lookup.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kvt::detail {

namespace {

// Doubles in their order as integers: the key of a double rises with the double (both
// zeros get key 0), so that a bisection over keys visits every double in between.
std::int64_t KeyOf(double v) {
    const auto bits = std::bit_cast<std::int64_t>(v);
    return bits >= 0 ? bits : -(bits & std::numeric_limits<std::int64_t>::max());
}
double FromKey(std::int64_t key) {
    return key >= 0 ? std::bit_cast<double>(key)
                    : std::bit_cast<double>(static_cast<std::int64_t>(
                          static_cast<std::uint64_t>(-key) | (std::uint64_t{1} << 63)));
}

// hi - lo for keys lo <= hi, which may exceed the int64 range.
std::uint64_t Distance(std::int64_t lo, std::int64_t hi) {
    return static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
}

} // namespace

PixelLookup::PixelLookup(const ContourAxis& axis, int lo, int hi, bool tabulate)
    : axis_(axis), lo_(lo), hi_(hi) {
    const long double s = axis.map.Scale();
    const long double o = axis.map.Offset();
    if (!tabulate || axis.map.Logarithmic() || s == 0.0L || lo > hi || !std::isfinite(s) ||
        !std::isfinite(o))
        return;
    flip_ = s < 0;
    // Whether u reaches pixel p (the pixel of u rises with u).
    auto reaches = [&](std::int64_t key, int p) {
        const double u = FromKey(key);
        return ExactPixel(flip_ ? -u : u) >= p;
    };
    const std::int64_t minKey = KeyOf(-std::numeric_limits<double>::max());
    const std::int64_t maxKey = KeyOf(std::numeric_limits<double>::max());
    constexpr std::uint64_t kMaxStep = std::uint64_t{1} << 62;
    thresholds_.resize(static_cast<std::size_t>(hi - lo) + 2);
    for (int p = lo; p <= hi + 1; ++p) {
        // Start where the unrounded pixel is p - 0.5, then bracket the threshold between
        // a key that does not reach p and one that does, widening the step each time
        // (near zero one pixel can span many doubles), and bisect.
        const long double v = (static_cast<long double>(p) - 0.5L - o) / s;
        const double guess = static_cast<double>(flip_ ? -v : v);
        if (!std::isfinite(guess)) return;
        std::int64_t below = KeyOf(guess), above = below;
        if (reaches(above, p)) {
            for (std::uint64_t step = 1;; step *= 2) {
                below = Distance(minKey, above) > step ? above - static_cast<std::int64_t>(step)
                                                       : minKey;
                if (!reaches(below, p)) break;
                if (below == minKey || step > kMaxStep) return; // beyond the double range
                above = below;
            }
        } else {
            for (std::uint64_t step = 1;; step *= 2) {
                above = Distance(below, maxKey) > step ? below + static_cast<std::int64_t>(step)
                                                       : maxKey;
                if (reaches(above, p)) break;
                if (above == maxKey || step > kMaxStep) return; // beyond the double range
                below = above;
            }
        }
        while (above - below > 1) {
            const std::int64_t mid = below + (above - below) / 2;
            if (reaches(mid, p))
                above = mid;
            else
                below = mid;
        }
        thresholds_[static_cast<std::size_t>(p - lo)] = FromKey(above);
    }
    scale_ = static_cast<double>(flip_ ? -s : s);
    offset_ = static_cast<double>(o);
    exact_ = false;
}

} // namespace kvt::detail
