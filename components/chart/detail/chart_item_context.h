#pragma once
// Inside the element renderer: what one element's drawing reads (the Context of
// ChartItemRenderer) and the pixel arithmetic its kinds share. Only the renderer's own
// sources include this.

#include "components/chart/detail/chart_item_renderer.h"

#include "platform/rtl_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace kvt::detail {

namespace items {

// A sum of pixel coordinates and offsets, limited like every mapped pixel.
inline int PixelSum(std::int64_t a, std::int64_t b) {
    return vcl::PixelCoordClamped(a + b);
}

inline int ClampCoord(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, -ChartItemRenderer::kCoordClamp,
                                                     ChartItemRenderer::kCoordClamp));
}

inline bool Between(double v, double a, double b) {
    return (a <= v && v <= b) || (b <= v && v <= a);
}

// Whether the interval lo .. hi reaches into the range a .. b (either order).
inline bool Overlaps(double lo, double hi, double a, double b) {
    return lo <= std::max(a, b) && hi >= std::min(a, b);
}

// Whether one axis (x or y) of point 1 (first) or point 2 is read in world coordinates.
inline bool IsWorld(std::uint8_t mode, bool first, bool xAxis) {
    switch (mode) {
    case icmPixel:
        return false;
    case icmWorldPixel:
        return first;
    case icmPixelWorld:
        return !first;
    case icmXPixelYWorld:
        return !xAxis;
    case icmXWorldYPixel:
        return xAxis;
    default:
        return true; // icmWorld and values without a meaning
    }
}

inline bool XIsWorld(std::uint8_t mode, bool first) {
    return IsWorld(mode, first, true);
}

inline bool YIsWorld(std::uint8_t mode, bool first) {
    return IsWorld(mode, first, false);
}

inline vcl::TRect Corners(vcl::TPoint a, vcl::TPoint b) {
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

} // namespace items

// Everything one element's drawing reads.
struct ChartItemRenderer::Context {
    const ElementTarget& target;
    const ElementSpace& space;
    const TrcChartItem& item;
    int index;
    bool isAnnotation;
    const TLongTextArray& texts;
    TColor pen;       // PC
    TColor textBack;  // TB
    TColor shapeFill; // SF

    vcl::TCanvas* Canvas() const { return target.canvas; }

    // A point of the element in canvas pixels, or none when a coordinate is NaN.
    std::optional<vcl::TPoint> Point(double x, double y, bool xWorld, bool yWorld) const {
        if (std::isnan(x) || std::isnan(y)) return std::nullopt;
        int px = 0, py = 0;
        if (xWorld || yWorld)
            space.WorldToPixel(item.Layer, xWorld ? x : 1.0, yWorld ? y : 1.0, px, py);
        const std::int64_t cx = xWorld ? std::int64_t{px} - space.MarginLeft() + target.left
                                       : std::int64_t{vcl::RoundToIntClamped(x)} + target.left;
        const std::int64_t cy = yWorld ? std::int64_t{py} - space.MarginTop() + target.top
                                       : std::int64_t{vcl::RoundToIntClamped(y)} + target.top;
        return vcl::TPoint{items::ClampCoord(cx), items::ClampCoord(cy)};
    }
    std::optional<vcl::TPoint> World(double x, double y) const { return Point(x, y, true, true); }
    // Point 1 and point 2 as CoordMode reads them.
    std::optional<vcl::TPoint> First() const {
        return Point(item.X1, item.Y1, items::XIsWorld(item.CoordMode, true),
                     items::YIsWorld(item.CoordMode, true));
    }
    std::optional<vcl::TPoint> Second() const {
        return Point(item.X2, item.Y2, items::XIsWorld(item.CoordMode, false),
                     items::YIsWorld(item.CoordMode, false));
    }
};

} // namespace kvt::detail
