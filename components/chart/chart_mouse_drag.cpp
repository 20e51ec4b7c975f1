// The drags of the chart's mouse handling: pans (free, horizontal, vertical, snapped to
// a grid), the zoom drag, dragging a crosshair or a text label, and recording the mouse
// trace. Every range change goes through ApplyLayerRange, so minimum ranges and joint
// layers hold; non-finite ends are refused there.

#include "components/chart/KVT_rchart.h"

#include "platform/rtl_math.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace kvt {

namespace {

// A start value that no squared pixel distance reaches, so the first candidate wins.
constexpr double kNoDistance = 1.7e308;

// The lower range end of a grid pan: truncated to a multiple of the step toward zero,
// then shifted by the offset. A step that is not positive (NaN included) snaps nothing.
long double SnapToGrid(long double v, double step, double offset) {
    if (!(step > 0)) return v;
    return std::trunc(v / step) * step + offset;
}

long double Squared(long double v) {
    return v * v;
}

} // namespace

// ===================================================================================
// Start of a drag
// ===================================================================================

void TCustomRChart::RecordDragStart(int x, int y) {
    for (int i = 0; i < kChartLayers; ++i) {
        LayerDragStart& s = mouseState_.dragStart[i];
        s.x = x;
        s.y = y;
        s.xLow = layers_[i].propsX->RangeLow();
        s.xHigh = layers_[i].propsX->RangeHigh();
        s.yLow = layers_[i].propsY->RangeLow();
        s.yHigh = layers_[i].propsY->RangeHigh();
    }
}

// ===================================================================================
// Pan and zoom drag
// ===================================================================================

void TCustomRChart::PanStep(int x, int y) {
    const long double dw = std::int64_t{DataRight()} - marginLeft_;
    const long double dh = std::int64_t{DataBottom()} - marginTop_;
    // Pixel differences in extended precision: the start may lie anywhere.
    const long double xw = x, yw = y;
    PaintBatch batch(*this);
    for (int layer = 1; layer <= kChartLayers; ++layer) {
        if (!MouseLayers(layer)) continue;
        const LayerDragStart& s = mouseState_.dragStart[layer - 1];
        const TScaleProps& px = *layers_[layer - 1].propsX;
        const TScaleProps& py = *layers_[layer - 1].propsY;
        const long double curXLow = px.RangeLow(), curXHigh = px.RangeHigh();
        const long double curYLow = py.RangeLow(), curYHigh = py.RangeHigh();
        // The world distance the mouse moved, measured with the current range; the new
        // range is the start range shifted by it (multiplied on a logarithmic axis).
        long double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
        long double dx = 0, dy = 0;
        if (px.Logarithmic()) {
            const long double f = std::exp(std::log(curXHigh / curXLow) * (s.x - xw) / dw);
            xLow = s.xLow * f;
            xHigh = s.xHigh * f;
        } else {
            dx = (curXHigh - curXLow) * (xw - s.x) / dw;
            xLow = s.xLow - dx;
            xHigh = s.xHigh - dx;
        }
        if (py.Logarithmic()) {
            const long double g = std::exp(std::log(curYHigh / curYLow) * (yw - s.y) / dh);
            yLow = s.yLow * g;
            yHigh = s.yHigh * g;
        } else {
            dy = (curYHigh - curYLow) * (yw - s.y) / dh;
            yLow = s.yLow + dy;
            yHigh = s.yHigh + dy;
        }
        switch (mouseAction_) {
        case maPanHoriz:
            yLow = curYLow;
            yHigh = curYHigh;
            break;
        case maPanVert:
            xLow = curXLow;
            xHigh = curXHigh;
            break;
        case maPanGrid:
            // Snapped lower ends; the widths stay those at the start of the drag.
            if (px.Logarithmic() || py.Logarithmic()) continue;
            xLow = SnapToGrid(s.xLow - dx, panGridDx_, panGridOffsX_);
            yLow = SnapToGrid(s.yLow + dy, panGridDy_, panGridOffsY_);
            xHigh = s.xHigh - (s.xLow - xLow);
            yHigh = s.yHigh - (s.yLow - yLow);
            break;
        default:
            break;
        }
        ApplyLayerRange(layer, xLow, yLow, xHigh, yHigh);
    }
    batch.Finish();
    if (onZoomPan_) onZoomPan_(this);
}

void TCustomRChart::ZoomDragStep(int x, int y) {
    PaintBatch batch(*this);
    for (int layer = 1; layer <= kChartLayers; ++layer) {
        if (!MouseLayers(layer)) continue;
        const LayerDragStart& s = mouseState_.dragStart[layer - 1];
        // Factors against the whole control: right and up shrink the ranges (zoom in).
        const long double fx = 1.0L - (static_cast<long double>(x) - s.x) / Width();
        const long double fy =
            isometric_ ? fx : 1.0L + (static_cast<long double>(y) - s.y) / Height();
        const long double xMid = (static_cast<long double>(s.xHigh) + s.xLow) / 2;
        const long double yMid = (static_cast<long double>(s.yHigh) + s.yLow) / 2;
        const long double xHalf = (static_cast<long double>(s.xHigh) - s.xLow) * fx / 2;
        const long double yHalf = (static_cast<long double>(s.yHigh) - s.yLow) * fy / 2;
        ApplyLayerRange(layer, xMid - xHalf, yMid - yHalf, xMid + xHalf, yMid + yHalf);
    }
    batch.Finish();
    if (onZoomPan_) onZoomPan_(this);
}

// ===================================================================================
// Crosshairs and text labels
// ===================================================================================

void TCustomRChart::DragCrossHair(vcl::TShiftState shift, int x, int y) {
    if (!shift.Contains(vcl::ssLeft)) {
        mouseState_.dragging = false;
        return;
    }
    if (!InsideDataArea(x, y)) return;
    if (mouseState_.dragging) {
        const int which = mouseState_.selectedCrossHair;
        TCrossHair* crossHair = CrossHairs(which);
        double wx = 0.0, wy = 0.0;
        PixelToWorld(crossHair->Layer(), x, y, wx, wy);
        crossHair->SetPosX(wx);
        crossHair->SetPosY(wy);
        Paint();
        if (onCrossHairMove_) onCrossHairMove_(this, which);
        return;
    }
    // The nearest line: a vertical line counts by its x distance, a horizontal one by
    // its y distance, a cross or a box by the nearer of both.
    int selected = 1;
    long double best = kNoDistance;
    for (int k = 1; k <= kChartCrossHairs; ++k) {
        const TCrossHair& c = *CrossHairs(k);
        int px = 0, py = 0;
        WorldToPixel(c.Layer(), c.PosX(), c.PosY(), px, py);
        const TCrossHMode mode = c.Mode();
        const bool vertical =
            mode == chVert || mode == chBoth || mode == chCrossBox || mode == chBox;
        const bool horizontal =
            mode == chHoriz || mode == chBoth || mode == chCrossBox || mode == chBox;
        if (vertical && Squared(static_cast<long double>(px) - x) < best) {
            best = Squared(static_cast<long double>(px) - x);
            selected = k;
        }
        if (horizontal && Squared(static_cast<long double>(py) - y) < best) {
            best = Squared(static_cast<long double>(py) - y);
            selected = k;
        }
    }
    mouseState_.selectedCrossHair = selected;
    const TCrossHair& c = *CrossHairs(selected);
    int px = 0, py = 0;
    WorldToPixel(c.Layer(), c.PosX(), c.PosY(), px, py);
    bool allowMove = true;
    // A crosshair far outside gives a pixel near the int limits: the offsets are formed in
    // 64 bits and limited to the int range.
    if (onBeforeCrossHairMove_)
        onBeforeCrossHairMove_(this, selected, vcl::IntClamped(std::int64_t{x} - px),
                               vcl::IntClamped(std::int64_t{y} - py), allowMove);
    if (allowMove) {
        RecordDragStart(x, y);
        mouseState_.dragging = true;
    }
}

void TCustomRChart::DragTextLabel(vcl::TShiftState shift, int x, int y) {
    if (!shift.Contains(vcl::ssLeft)) {
        mouseState_.dragging = false;
        return;
    }
    if (mouseState_.dragging) {
        const int which = mouseState_.selectedTextLabel;
        TTextLabel* label = TextLabels(which);
        double wx = 0.0, wy = 0.0;
        PixelToWorld(label->Layer(), x, y, wx, wy);
        const TTxtLblAttachMode attach = label->AttachToData();
        const bool worldX = attach == tlamXOnly || attach == tlamBoth;
        const bool worldY = attach == tlamYOnly || attach == tlamBoth;
        label->SetPosX(worldX ? wx : x);
        label->SetPosY(worldY ? wy : y);
        Paint();
        if (onTextLabelMove_) onTextLabelMove_(this, which);
        return;
    }
    RecordDragStart(x, y);
    // The nearest shown label, however far away; the label with the lower number wins
    // a tie. A label whose position is not finite is not drawn and cannot be picked.
    int selected = 1;
    long double best = kNoDistance;
    for (int k = 1; k <= kChartTextLabels; ++k) {
        const TTextLabel& label = *TextLabels(k);
        if (label.Mode() == tlOff || !label.Visible()) continue;
        if (!std::isfinite(label.PosX()) || !std::isfinite(label.PosY())) continue;
        const TTxtLblAttachMode attach = label.AttachToData();
        const bool worldX = attach == tlamXOnly || attach == tlamBoth;
        const bool worldY = attach == tlamYOnly || attach == tlamBoth;
        int wx = 0, wy = 0;
        if (worldX || worldY) WorldToPixel(label.Layer(), label.PosX(), label.PosY(), wx, wy);
        const long double px = worldX ? wx : vcl::RoundToIntClamped(label.PosX());
        const long double py = worldY ? wy : vcl::RoundToIntClamped(label.PosY());
        const long double distance = Squared(px - x) + Squared(py - y);
        if (distance < best) {
            best = distance;
            selected = k;
        }
    }
    mouseState_.selectedTextLabel = selected;
    mouseState_.dragging = true;
}

// ===================================================================================
// Mouse trace
// ===================================================================================

void TCustomRChart::RecordMouseTrace(int x, int y) {
    const vcl::TPoint p = ClampedToDataArea(x, y);
    TMouseTraceRec point;
    PixelToWorld(activeLayer_, p.X, p.Y, point.X, point.Y);
    point.Color = mouseTraceColor_;
    point.Flags = mouseTraceInvert_ ? kTraceInvertLine : 0;
    const bool connect = !mouseTrace_.empty() && !(mouseTrace_.back().Flags & kTraceNoLineToNext);
    int fromX = 0, fromY = 0;
    if (connect)
        WorldToPixel(activeLayer_, mouseTrace_.back().X, mouseTrace_.back().Y, fromX, fromY);
    if (!AddMouseTrace(point) || !connect) return;
    vcl::TCanvas* canvas = Canvas();
    canvas->Pen()->SetColor(mouseTraceColor_);
    canvas->Pen()->SetMode(mouseTraceInvert_ ? vcl::pmXor : vcl::pmCopy);
    canvas->MoveTo(fromX, fromY);
    canvas->LineTo(p.X, p.Y);
    canvas->Pen()->SetMode(vcl::pmCopy);
    HandOver();
}

} // namespace kvt
