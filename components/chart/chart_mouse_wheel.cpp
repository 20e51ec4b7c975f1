// Zooming about a point: the wheel notches of WheelZoomFactor and ZoomAbout. Every
// range change goes through ApplyLayerRange, so minimum ranges and joint layers hold.

#include "components/chart/KVT_rchart.h"

#include <cmath>

namespace kvt {

namespace {

// The range end `end` after a zoom by factor about `centre`: its distance to the
// centre divided by the factor, in logarithms on a logarithmic axis. An axis whose
// centre cannot be used (not finite, not positive on a logarithmic axis) keeps its end.
long double ZoomedEnd(long double end, long double centre, long double factor, bool logarithmic) {
    if (!std::isfinite(centre)) return end;
    if (!logarithmic) return centre + (end - centre) / factor;
    if (!(centre > 0) || !(end > 0)) return end;
    return std::exp(std::log(centre) + (std::log(end) - std::log(centre)) / factor);
}

} // namespace

void TCustomRChart::SetWheelZoomFactor(double value) {
    wheelZoomFactor_ = std::isfinite(value) && value > 0 && value != 1 ? value : 0.0;
}

void TCustomRChart::ZoomAbout(int x, int y, double factor) {
    if (!std::isfinite(factor) || !(factor > 0) || factor == 1) return;
    const vcl::TPoint at = ClampedToDataArea(x, y);
    const bool saved = paintSuppressed_;
    SuppressPaint(true);
    for (int layer = 1; layer <= kChartLayers; ++layer) {
        if (!MouseLayers(layer)) continue;
        const TScaleProps& px = *ScalePropsX(layer);
        const TScaleProps& py = *ScalePropsY(layer);
        double wx = 0.0, wy = 0.0;
        PixelToWorld(layer, at.X, at.Y, wx, wy);
        ApplyLayerRange(layer, ZoomedEnd(px.RangeLow(), wx, factor, px.Logarithmic()),
                        ZoomedEnd(py.RangeLow(), wy, factor, py.Logarithmic()),
                        ZoomedEnd(px.RangeHigh(), wx, factor, px.Logarithmic()),
                        ZoomedEnd(py.RangeHigh(), wy, factor, py.Logarithmic()));
    }
    SuppressPaint(saved);
    if (onZoomPan_) onZoomPan_(this);
}

bool TCustomRChart::DoMouseWheelUp(vcl::TShiftState shift, vcl::TPoint mousePos) {
    if (TCustomControl::DoMouseWheelUp(shift, mousePos)) return true;
    if (wheelZoomFactor_ == 0) return false;
    ZoomAbout(mousePos.X, mousePos.Y, wheelZoomFactor_);
    return true;
}

bool TCustomRChart::DoMouseWheelDown(vcl::TShiftState shift, vcl::TPoint mousePos) {
    if (TCustomControl::DoMouseWheelDown(shift, mousePos)) return true;
    if (wheelZoomFactor_ == 0) return false;
    ZoomAbout(mousePos.X, mousePos.Y, 1 / wheelZoomFactor_);
    return true;
}

} // namespace kvt
