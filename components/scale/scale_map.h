#pragma once
// The value/pixel map of one scale axis.
//
// A scale places its values along one pixel axis (x on horizontal scales, y on vertical
// ones) with pixel = value * PixPerUnit + PixOffset, or with the natural logarithm of the
// value on logarithmic scales. UpdateTransform reads the scale properties the mapping
// depends on (a ScaleAxis) into an AxisMap (axis_map.h) with double coefficients, which
// then maps on its own; the same map serves the scale control, the chart's internal
// scales and the colour legend.

#include "components/base/KVT_kvtbase.h"
#include "components/scale/axis_map.h"

namespace kvt {

// sctYL and sctYR lay their values out along y, sctXB and sctXT along x.
constexpr bool IsVerticalScale(TScaleType scaleType) {
    return scaleType == sctYL || scaleType == sctYR;
}

// The scale properties that the mapping depends on. Sizes and margins are in pixels.
struct ScaleAxis {
    double rangeLow = 0.0;    // value at the start of the scale
    double rangeHigh = 100.0; // value at the end; below rangeLow for a reversed scale
    bool logarithmic = false;
    TScaleType scaleType = sctXB;
    int width = 0;  // the control's width
    int height = 0; // the control's height
    int marginLeft = 0;
    int marginRight = 0;
    int marginTop = 0;
    int marginBottom = 0;
};

class ScaleMap {
public:
    // Start values of a new scale: the identity map.
    static constexpr double kStartPixPerUnit = 1.0;
    static constexpr double kStartPixOffset = 0.0;
    // Values at or below this threshold have no logarithm on a logarithmic scale; they
    // map to the start pixel 0 (or to the control's width on a reversed scale).
    static constexpr double kLogFloor = AxisMap::kLogFloor;

    ScaleMap() = default;
    // A linear map with these coefficients.
    ScaleMap(double pixPerUnit, double pixOffset) : map_(pixPerUnit, pixOffset) {}

    double PixPerUnit() const { return static_cast<double>(map_.Scale()); }
    double PixOffset() const { return static_cast<double>(map_.Offset()); }

    // Takes the mapping from the axis: whether it is logarithmic, where values without a
    // logarithm go (pixel 0, or the control's width on a reversed scale), the value of a
    // collapsed map (rangeLow), and the coefficients. The coefficients are left unchanged
    // when the range ends are equal, when a logarithmic axis has a range end that is not
    // positive, when a range end is NaN or infinite, and when the range is so narrow that
    // the coefficients would leave the double range (such ranges have no map). An axis
    // too small for its margins maps every value to the middle of the control
    // (PixPerUnit 0). The caller skips this while the control is being loaded from a
    // stored description, and calls it after every change of the axis.
    void UpdateTransform(const ScaleAxis& axis);

    // The pixel of a value along the axis, in the control's coordinates: limited to
    // +-AxisMap::kWorldPixelLimit, then rounded with halves to even; NaN maps to pixel 0.
    // Callers form sums and differences of such pixels in 64 bits.
    int ValueToPixel(double value) const { return map_.WorldPixel(value); }

    // The value at a pixel (the inverse of ValueToPixel). A map that has collapsed to a
    // point (PixPerUnit 0) has no inverse; it gives the axis's rangeLow.
    double PixelToValue(int pixel) const { return map_.Value(pixel, collapsedValue_); }

    const AxisMap& Map() const { return map_; }

    friend bool operator==(const ScaleMap&, const ScaleMap&) = default;

private:
    // Coefficients that are doubles, held in the extended fields of the shared map.
    AxisMap map_{kStartPixPerUnit, kStartPixOffset};
    double collapsedValue_ = 0.0;
};

} // namespace kvt
