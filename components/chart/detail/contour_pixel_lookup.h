#pragma once
// The pixel of a world value on one axis of the contour plot, without the extended
// precision arithmetic of the axis map for every value: the fast renderer converts
// millions of dot positions per pass, while only the few hundred pixels of the bitmap
// matter.
//
// For a linear axis the rounded pixel is a monotone function of the value (the map is
// a product and a sum, each rounded monotonically, and rounding to an integer keeps the
// order). So the exact map is described completely, inside a window of pixels, by the
// smallest value that reaches each pixel; those thresholds are found once with the exact
// map itself, and a value is then placed by an estimate in double that the thresholds
// correct. The results are those of ContourAxis::Pixel, not an approximation.
//
// Without the table (few values to place, a logarithmic axis, a map that puts every
// value on one pixel, thresholds beyond the double range) values go through the exact
// map, on a linear axis in an inline form of the same arithmetic.
//
// Internal to the chart library.

#include "components/chart/detail/contour_rules.h"
#include "platform/rtl_math.h"

#include <vector>

namespace kvt::detail {

// axis.Pixel(value), always, without the library calls of the axis map's rounding. On a
// linear axis the product and sum in extended precision are those of the map, and the
// rounding with halves to even is done by adding and removing 2^63, which leaves the
// nearest integer in the default rounding mode; values the shortcut does not cover
// (NaN, beyond 2^62) and logarithmic axes go through the map's own conversion.
inline int ExactAxisPixel(const ContourAxis& axis, double value) {
    if (axis.map.Logarithmic()) return axis.Pixel(value);
    const long double x = axis.map.Scale() * value + axis.map.Offset();
    constexpr long double kTwo63 = 9223372036854775808.0L;
    constexpr long double kReach = kTwo63 / 2;
    if (!(x < kReach && x > -kReach)) return axis.Pixel(value);
    const long double r = x >= 0 ? (x + kTwo63) - kTwo63 : (x - kTwo63) + kTwo63;
    constexpr long double kLimit = vcl::kPixelCoordLimit;
    if (r >= kLimit) return vcl::kPixelCoordLimit;
    if (r <= -kLimit) return -vcl::kPixelCoordLimit;
    return static_cast<int>(static_cast<double>(r));
}

class PixelLookup {
public:
    // The window lo..hi (control pixels, lo <= hi) in which results must be exact.
    // Building the table costs a few exact conversions per pixel of the window, so a
    // caller with few values to place passes tabulate = false and gets the exact map.
    PixelLookup(const ContourAxis& axis, int lo, int hi, bool tabulate = true);

    // axis.Pixel(value) whenever that lies in lo..hi; otherwise a pixel outside lo..hi
    // (lo - 1 or hi + 1 where the table is used, the exact pixel where it is not).
    int Pixel(double value) const {
        if (exact_) return ExactPixel(value);
        const double u = flip_ ? -value : value;
        if (u != u) return axis_.Pixel(value); // NaN
        const double r = u * scale_ + offset_;
        int p;
        if (!(r >= lo_ - 1.0))
            p = lo_ - 1;
        else if (!(r <= hi_ + 1.0))
            p = hi_ + 1;
        else
            p = lo_ - 1 + static_cast<int>(r - (lo_ - 1.0) + 0.5);
        // Thresholds[p - lo] is the smallest u that reaches pixel p.
        const double* t = thresholds_.data() - lo_;
        while (p >= lo_ && u < t[p])
            --p;
        while (p <= hi_ && u >= t[p + 1])
            ++p;
        return p;
    }

    // Whether the table is in use (false: every value goes through the exact map).
    bool Tabulated() const { return !exact_; }

    // axis.Pixel(value), always (see ExactAxisPixel).
    int ExactPixel(double value) const { return ExactAxisPixel(axis_, value); }

private:
    ContourAxis axis_;
    int lo_;
    int hi_;
    bool exact_ = true;
    // Values are negated on an axis whose pixels fall as values rise, so that the table
    // always rises.
    bool flip_ = false;
    double scale_ = 0.0;
    double offset_ = 0.0;
    std::vector<double> thresholds_; // pixels lo .. hi + 1
};

} // namespace kvt::detail
