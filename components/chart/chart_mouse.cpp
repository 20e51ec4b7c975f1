// Mouse messages of the chart: the re-entry guard of the move message, double-click
// swallowing, the dispatch of a move to the gesture of MouseAction, the bands (zoom
// windows, rubber band, selection rectangle) and the cursor. The drags themselves live
// in chart_mouse_drag.cpp.

#include "components/chart/KVT_rchart.h"

#include "platform/forms.h"
#include "platform/rtl_math.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace kvt {

namespace {

// Screen cursor numbers under which the chart registers its cursors at construction.
constexpr vcl::TCursor kCursorHand = 1;
constexpr vcl::TCursor kCursorZoomWindow = 2;
constexpr vcl::TCursor kCursorZoomDrag = 3;
constexpr vcl::TCursor kCursorZoomWindowPos = 4;

bool IsBandMode(TMouseActMode mode) {
    return mode == maRubberBand || mode == maZoomWind || mode == maZoomWindPos ||
           mode == maSelectRect;
}

bool IsPanMode(TMouseActMode mode) {
    return mode == maPan || mode == maPanHoriz || mode == maPanVert || mode == maPanGrid;
}

// Clears a flag when the scope ends, also when a handler throws, so that one failed
// message does not block every later one.
class FlagScope {
public:
    // The flag is set without looking at its old value, so the caller has to test it before
    // creating the guard.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    // A copy would clear the flag when it is destroyed, while the original scope is still running.
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

} // namespace

// ===================================================================================
// Data area
// ===================================================================================

bool TCustomRChart::InsideDataArea(int x, int y) const {
    // All four edges count as inside.
    return x >= marginLeft_ && x <= DataRight() && y >= marginTop_ && y <= DataBottom();
}

vcl::TPoint TCustomRChart::ClampedToDataArea(int x, int y) const {
    // An area without room collapses onto its left (top) edge.
    const int right = std::max(marginLeft_, DataRight());
    const int bottom = std::max(marginTop_, DataBottom());
    // std::clamp requires that the lower bound does not exceed the upper one; the two maxima above
    // ensure this even when the margins leave no room.
    return {std::clamp(x, marginLeft_, right), std::clamp(y, marginTop_, bottom)};
}

// ===================================================================================
// Messages
// ===================================================================================

void TCustomRChart::DblClick() {
    // The flag is consumed by the next MouseDown or MouseUp, whichever comes first, and that
    // message is then dropped before it reaches a gesture or the inherited handler.
    mouseState_.doubleClicked = true;
    vcl::TCustomControl::DblClick();
}

void TCustomRChart::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    if (mouseState_.doubleClicked) {
        mouseState_.doubleClicked = false;
        return;
    }
    vcl::TCustomControl::MouseDown(button, shift, x, y);
    if (IsBandMode(mouseAction_) && !mouseState_.banding && button == vcl::mbLeft &&
        InsideDataArea(x, y)) {
        // Start and end coincide until MoveBand moves the end, so a click without movement is
        // dropped by FinishBand as a band without extent.
        mouseState_.banding = true;
        mouseState_.bandStart = {x, y};
        mouseState_.bandEnd = {x, y};
    }
}

void TCustomRChart::WMMouseMove(vcl::TShiftState shift, int x, int y) {
    // A move that arrives while another is still being handled, for instance because a handler
    // processes messages, is dropped rather than queued.
    if (mouseState_.moveInProgress) return;
    FlagScope guard(mouseState_.moveInProgress);
    vcl::TCustomControl::WMMouseMove(shift, x, y);
    if (!onMouseMoveInChart_) return;
    double wx = 0.0, wy = 0.0;
    // The world position belongs to the active layer. It is passed on outside the data area too;
    // the handler's second argument tells the two cases apart.
    PixelToWorld(activeLayer_, x, y, wx, wy);
    onMouseMoveInChart_(this, InsideDataArea(x, y), shift, wx, wy);
}

void TCustomRChart::MouseMove(vcl::TShiftState shift, int x, int y) {
    vcl::TCustomControl::MouseMove(shift, x, y);
    const bool left = shift.Contains(vcl::ssLeft);
    if (IsPanMode(mouseAction_) || mouseAction_ == maZoomDrag) {
        // The first move with the button held only anchors the drag.
        if (!left) {
            // A move without the left button ends the drag, so the next move with the button held
            // records fresh start ranges instead of continuing from old ones.
            mouseState_.dragging = false;
        } else if (!mouseState_.dragging) {
            RecordDragStart(x, y);
            mouseState_.dragging = true;
        } else if (InsideDataArea(x, y)) {
            if (mouseAction_ == maZoomDrag)
                ZoomDragStep(x, y);
            else
                PanStep(x, y);
        }
    } else if (IsBandMode(mouseAction_)) {
        if (mouseState_.banding) MoveBand(x, y);
    } else if (mouseAction_ == maDragCrossH) {
        DragCrossHair(shift, x, y);
    } else if (mouseAction_ == maDragLabel) {
        DragTextLabel(shift, x, y);
    } else if (mouseAction_ == maDrawMTrace) {
        if (!mouseState_.banding && left) RecordMouseTrace(x, y);
    }
    UpdateMouseCursor(x, y);
}

void TCustomRChart::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    if (mouseState_.doubleClicked) {
        mouseState_.doubleClicked = false;
        return;
    }
    // Marks the end of a stroke: RecordMouseTrace and DrawMouseTrace draw no line from a point
    // with this flag, so the next stroke starts detached.
    if (mouseAction_ == maDrawMTrace && !mouseTrace_.empty())
        mouseTrace_.back().Flags |= kTraceNoLineToNext;
    if (IsBandMode(mouseAction_) && mouseState_.banding) FinishBand(button);
    vcl::TCustomControl::MouseUp(button, shift, x, y);
}

// ===================================================================================
// Bands
// ===================================================================================

void TCustomRChart::DrawBandShape(vcl::TPoint end) {
    vcl::TCanvas* canvas = Canvas();
    canvas->Pen()->SetColor(vcl::clWhite);
    canvas->Pen()->SetMode(vcl::pmXor);
    canvas->Brush()->SetStyle(vcl::bsClear);
    const vcl::TPoint start = mouseState_.bandStart;
    if (mouseAction_ == maRubberBand) {
        canvas->MoveTo(start.X, start.Y);
        canvas->LineTo(end.X, end.Y);
    } else {
        canvas->Rectangle(start.X, start.Y, end.X, end.Y);
    }
    canvas->Pen()->SetMode(vcl::pmCopy);
    canvas->Brush()->SetStyle(vcl::bsSolid);
    HandOver();
}

void TCustomRChart::MoveBand(int x, int y) {
    const vcl::TPoint start = mouseState_.bandStart;
    // Only x is limited first, because the isometric square below derives y from the limited x.
    x = ClampedToDataArea(x, y).X;
    if (isometric_ && (mouseAction_ == maZoomWind || mouseAction_ == maZoomWindPos)) {
        // A square in pixels, on the side of the start the mouse points to.
        const std::int64_t dx = std::int64_t{x} - start.X;
        const std::int64_t dy = std::int64_t{y} - start.Y;
        // The sign of dx * dy picks the diagonal. From (100, 100) with the mouse at (140, 70), dx
        // is 40 and dy is -30; the product is negative, so y becomes 100 - 40 = 60. With the mouse
        // at (140, 130) it becomes 140.
        y = vcl::IntClamped(dx * dy >= 1 ? start.Y + dx : start.Y - dx);
    }
    const vcl::TPoint end = ClampedToDataArea(x, y);
    // The old band drawn once more disappears; both are inverting outlines.
    DrawBandShape(mouseState_.bandEnd);
    DrawBandShape(end);
    mouseState_.bandEnd = end;
}

void TCustomRChart::FinishBand(vcl::TMouseButton button) {
    mouseState_.banding = false;
    if (button != vcl::mbLeft) {
        if (button == vcl::mbRight) DrawBandShape(mouseState_.bandEnd);
        return;
    }
    const vcl::TPoint start = mouseState_.bandStart;
    const vcl::TPoint end = mouseState_.bandEnd;
    if (start.X == end.X || start.Y == end.Y) return;
    PaintBatch batch(*this);
    for (int layer = 1; layer <= kChartLayers; ++layer) {
        if (!MouseLayers(layer)) continue;
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
        PixelToWorld(layer, start.X, start.Y, x1, y1);
        PixelToWorld(layer, end.X, end.Y, x2, y2);
        if (mouseAction_ == maZoomWindPos || mouseAction_ == maSelectRect) {
            // The corners in the order of the axis, whichever way the band was dragged.
            const TScaleProps& px = *ScalePropsX(layer);
            const TScaleProps& py = *ScalePropsY(layer);
            if ((x2 < x1) == (px.RangeLow() <= px.RangeHigh())) std::swap(x1, x2);
            if ((y2 < y1) == (py.RangeLow() <= py.RangeHigh())) std::swap(y1, y2);
        }
        if (mouseAction_ == maRubberBand) {
            if (onRubberBand_) onRubberBand_(this, layer, x1, y1, x2, y2);
        } else if (mouseAction_ == maSelectRect) {
            if (onSelectRect_) onSelectRect_(this, layer, x1, y1, x2, y2);
        } else {
            ApplyLayerRange(layer, x1, y1, x2, y2);
        }
    }
    if (onZoomPan_) onZoomPan_(this);
    batch.Finish();
}

// ===================================================================================
// Cursor
// ===================================================================================

void TCustomRChart::UpdateMouseCursor(int x, int y) const {
    vcl::TScreen* screen = vcl::Screen();
    // The cursor is set for the whole screen, so it must go back to the default when the mouse is
    // no longer over the data area.
    if (mouseCursorFixed_ || !InsideDataArea(x, y)) {
        screen->SetCursor(vcl::crDefault);
        return;
    }
    switch (mouseAction_) {
    case maNone:
        screen->SetCursor(vcl::crCross);
        break;
    case maPan:
    case maPanHoriz:
    case maPanVert:
    case maPanGrid:
        screen->SetCursor(kCursorHand);
        break;
    case maZoomWind:
        screen->SetCursor(kCursorZoomWindow);
        break;
    case maZoomWindPos:
        screen->SetCursor(kCursorZoomWindowPos);
        break;
    case maZoomDrag:
        screen->SetCursor(kCursorZoomDrag);
        break;
    case maRubberBand:
    case maDragCrossH:
    case maDragLabel:
    case maSelectRect:
        screen->SetCursor(vcl::crDefault);
        break;
    default: // the other modes leave the cursor as it is
        break;
    }
}

} // namespace kvt
