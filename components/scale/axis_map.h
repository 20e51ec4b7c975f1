#pragma once
// The world/pixel map of one axis: pixel = Scale * v + Offset, v being the value on a
// linear axis and its natural logarithm on a logarithmic one.
//
// The one piece of mapping arithmetic of the library. The scale control keeps its map
// with double coefficients (scale_map.h), the chart's layers keep theirs in extended
// precision; both build the coefficients with Through and map with Pixel and Value.

#include <optional>

namespace kvt {

class AxisMap {
public:
    // Values at or below this threshold have no logarithm on a logarithmic axis; the
    // owner of the map says where they go (see Pixel).
    static constexpr double kLogFloor = 1e-100;
    // Bound of WorldPixel: the int range without its lowest value, symmetric about 0.
    static constexpr int kWorldPixelLimit = 2147483647;

    AxisMap() = default;
    AxisMap(long double scale, long double offset) : scale_(scale), offset_(offset) {}

    // The map that puts startValue at startPixel and endValue at endPixel (their
    // logarithms on a logarithmic axis). There is none (nullopt) when the ends are equal,
    // NaN or infinite, when a logarithmic axis has an end that is not positive, and when
    // the coefficients would leave the double range (a range too narrow to map).
    static std::optional<AxisMap> Through(long double startPixel, long double endPixel,
                                          double startValue, double endValue, bool logarithmic);
    // The map of an axis without room: every value lies on one pixel.
    static AxisMap Collapsed(long double pixel) { return AxisMap(0.0L, pixel); }

    long double Scale() const { return scale_; }
    long double Offset() const { return offset_; }
    bool IsCollapsed() const { return scale_ == 0.0L; }

    // The pixel of a value, not rounded. On a logarithmic axis a value at or below
    // kLogFloor (NaN among them) has no logarithm and gives floorPixel.
    long double Pixel(double value, bool logarithmic, long double floorPixel) const;
    // Pixel rounded with halves to even and limited to +-vcl::kPixelCoordLimit (NaN gives
    // pixel 0), so that sums of a few coordinates still fit an int.
    int RoundedPixel(double value, bool logarithmic, long double floorPixel) const;
    // Pixel limited to +-kWorldPixelLimit before it is rounded with halves to even (NaN
    // gives pixel 0): the chart's world-to-pixel result, whose users form their sums and
    // differences in 64 bits.
    int WorldPixel(double value, bool logarithmic, long double floorPixel) const;
    // The value at a pixel (the inverse of Pixel); results beyond the double range become
    // infinities. A collapsed map has no inverse and gives fallback.
    double Value(long double pixel, bool logarithmic, double fallback) const;

    friend bool operator==(const AxisMap&, const AxisMap&) = default;

private:
    long double scale_ = 1.0L;
    long double offset_ = 0.0L;
};

} // namespace kvt
