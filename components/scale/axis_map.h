#pragma once
// The world/pixel map of one axis: pixel = Scale * v + Offset, v being the value on a
// linear axis and its natural logarithm on a logarithmic one.
//
// The one piece of mapping arithmetic of the library, a value that carries everything
// its mapping needs: the coefficients, whether the axis is logarithmic, and the pixel
// that values without a logarithm go to. The scale control keeps its map with double
// coefficients (scale_map.h), the chart's layers keep theirs in extended precision and
// hand them to the contour plot; all build a map with Through (or Collapsed) and map
// with Pixel and Value, never telling the map again what kind of axis it is.

#include <optional>

namespace kvt {

class AxisMap {
public:
    // Values at or below this threshold have no logarithm on a logarithmic axis; they
    // go to the map's FloorPixel.
    static constexpr double kLogFloor = 1e-100;
    // Bound of WorldPixel: the int range without its lowest value, symmetric about 0.
    static constexpr int kWorldPixelLimit = 2147483647;

    // The identity map of a linear axis.
    AxisMap() = default;
    AxisMap(long double scale, long double offset, bool logarithmic = false,
            long double floorPixel = 0)
        : scale_(scale), offset_(offset), floorPixel_(floorPixel), logarithmic_(logarithmic) {}

    // The map that puts startValue at startPixel and endValue at endPixel (their
    // logarithms on a logarithmic axis), values without a logarithm at floorPixel. There
    // is none (nullopt) when the ends are equal, NaN or infinite, when a logarithmic axis
    // has an end that is not positive, and when the coefficients would leave the double
    // range (a range too narrow to map).
    static std::optional<AxisMap> Through(long double startPixel, long double endPixel,
                                          double startValue, double endValue, bool logarithmic,
                                          long double floorPixel);
    // The map of an axis without room: every value that has a place lies on pixel.
    static AxisMap Collapsed(long double pixel, bool logarithmic, long double floorPixel) {
        return AxisMap(0.0L, pixel, logarithmic, floorPixel);
    }
    // The floor rule of every axis: values without a logarithm go to the control's edge
    // at the low end of the range, lowEdge (the edge on RangeLow's side) when
    // rangeHigh >= rangeLow and highEdge when the range is reversed.
    static long double FloorPixelOf(double rangeLow, double rangeHigh, long double lowEdge,
                                    long double highEdge) {
        return rangeHigh >= rangeLow ? lowEdge : highEdge;
    }

    long double Scale() const { return scale_; }
    long double Offset() const { return offset_; }
    bool Logarithmic() const { return logarithmic_; }
    long double FloorPixel() const { return floorPixel_; }
    bool IsCollapsed() const { return scale_ == 0.0L; }

    // The pixel of a value, not rounded. On a logarithmic axis a value at or below
    // kLogFloor (NaN among them) has no logarithm and gives FloorPixel.
    long double Pixel(double value) const;
    // Pixel rounded with halves to even and limited to +-vcl::kPixelCoordLimit (NaN gives
    // pixel 0), so that sums of a few coordinates still fit an int: the contour
    // renderer's pixel, which equals WorldPixel within that limit.
    int RoundedPixel(double value) const;
    // Pixel limited to +-kWorldPixelLimit before it is rounded with halves to even (NaN
    // gives pixel 0): the chart's world-to-pixel result and the scale's ValueToPixel,
    // whose users form their sums and differences in 64 bits.
    int WorldPixel(double value) const;
    // The value at a pixel (the inverse of Pixel); results beyond the double range become
    // infinities. A collapsed map has no inverse and gives fallback.
    double Value(long double pixel, double fallback) const;

    friend bool operator==(const AxisMap&, const AxisMap&) = default;

private:
    long double scale_ = 1.0L;
    long double offset_ = 0.0L;
    long double floorPixel_ = 0.0L;
    bool logarithmic_ = false;
};

} // namespace kvt
