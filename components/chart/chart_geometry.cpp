// Geometry of the chart: the data area, the world/pixel transforms of the 16 layers,
// the range rules (widening, isometric aspect, joint layers, minimum range) and the
// placement of the internal scales along the data area.

#include "components/chart/KVT_rchart.h"

#include "platform/rtl_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kvt {

namespace {

// A range narrower than this share of MinRange is not stored.
constexpr long double kMinRangeShare = 0.99L;
// Factor by which an empty logarithmic range is widened at each end.
constexpr long double kLogWidening = 1.1L;

// Thrown by UpdateTransforms when either end of a logarithmic axis is zero or below.
constexpr const char* kLogAxisMessage = "Logarithmic axis must not be negative.";

// The slot of a layer number; a layer outside 1..16 is layer 1.
int LayerSlot(int layer) {
    return layer < 1 || layer > kChartLayers ? 0 : layer - 1;
}

// A range end as it will be stored: a double, or nothing when it is NaN or infinite
// (also after the conversion from extended precision).
bool StorableEnd(long double v, double& out) {
    // The result is written before it is tested, so after a return of false it can hold NaN or an
    // infinity and must not be used.
    out = static_cast<double>(v);
    return std::isfinite(out);
}

} // namespace

// ===================================================================================
// Data area
// ===================================================================================

int TCustomRChart::LayerIndex(int layer) {
    // Out-of-range numbers go to the nearest layer, so 0 gives index 0 and 20 gives index 15. The
    // accessors below differ: they send every out-of-range number to layer 1.
    return std::clamp(layer, 1, kChartLayers) - 1;
}

// Last pixel column of the data area, counted from the control's left edge. A width of 400 with a
// right margin of 20 and a shadow of 5 gives 375. The 64-bit sum keeps extreme margins from
// overflowing.
int TCustomRChart::DataRight() const {
    return vcl::IntClamped(std::int64_t{Width()} - marginRight_ - shadowWidth_);
}

int TCustomRChart::DataBottom() const {
    return vcl::IntClamped(std::int64_t{Height()} - marginBottom_ - shadowWidth_);
}

// Both edge columns belong to the area, hence the + 1: columns 30 to 375 make 346 pixels. Margins
// that cross give 0, never a negative width.
int TCustomRChart::DataWidth() const {
    return vcl::IntClamped(std::max<std::int64_t>(0, std::int64_t{DataRight()} - marginLeft_ + 1));
}

int TCustomRChart::DataHeight() const {
    return vcl::IntClamped(std::max<std::int64_t>(0, std::int64_t{DataBottom()} - marginTop_ + 1));
}

void TCustomRChart::ResizeDataBitmap() {
    // The data area can never exceed the control, whose size the platform limits.
    dataBitmap_->SetSize(std::min(DataWidth(), Width() + 1), std::min(DataHeight(), Height() + 1));
}

// ===================================================================================
// Layers and transforms
// ===================================================================================

TScalePropsHoriz* TCustomRChart::ScalePropsX(int layer) {
    return layers_[LayerSlot(layer)].propsX.get();
}

const TScalePropsHoriz* TCustomRChart::ScalePropsX(int layer) const {
    return layers_[LayerSlot(layer)].propsX.get();
}

TScalePropsVert* TCustomRChart::ScalePropsY(int layer) {
    return layers_[LayerSlot(layer)].propsY.get();
}

const TScalePropsVert* TCustomRChart::ScalePropsY(int layer) const {
    return layers_[LayerSlot(layer)].propsY.get();
}

TScale* TCustomRChart::InternalScaleX(int layer) {
    return layers_[LayerSlot(layer)].scaleX;
}

const TScale* TCustomRChart::InternalScaleX(int layer) const {
    return layers_[LayerSlot(layer)].scaleX;
}

TScale* TCustomRChart::InternalScaleY(int layer) {
    return layers_[LayerSlot(layer)].scaleY;
}

const TScale* TCustomRChart::InternalScaleY(int layer) const {
    return layers_[LayerSlot(layer)].scaleY;
}

// Changes layer 1 only and ignores null. At run time this method starts no repaint itself.
void TCustomRChart::SetScaleX(const TScalePropsHoriz* value) {
    if (value == nullptr) return;
    layers_[0].propsX->Assign(value);
    if (IsDesigning()) Paint();
}

void TCustomRChart::SetScaleY(const TScalePropsVert* value) {
    if (value == nullptr) return;
    layers_[0].propsY->Assign(value);
    if (IsDesigning()) Paint();
}

// The reference leads into the chart's own layer, so what it shows changes with the next
// UpdateTransforms; copy the map to keep an earlier state.
const AxisMap& TCustomRChart::LayerMapX(int layer) const {
    if (layer < 1 || layer > kChartLayers) layer = 1;
    return layers_[layer - 1].mapX;
}

const AxisMap& TCustomRChart::LayerMapY(int layer) const {
    if (layer < 1 || layer > kChartLayers) layer = 1;
    return layers_[layer - 1].mapY;
}

void TCustomRChart::UpdateTransforms() {
    if (IsLoading()) return;
    const long double left = marginLeft_;
    const long double right = DataRight();
    const long double top = marginTop_;
    const long double bottom = DataBottom();
    const bool xRoom = right - left > 0;
    const bool yRoom = bottom - top > 0;
    for (Layer& layer : layers_) {
        if (layer.propsX == nullptr || layer.propsY == nullptr) continue;
        for (int axis = 0; axis < 2; ++axis) {
            const TScaleProps& p = axis == 0 ? static_cast<const TScaleProps&>(*layer.propsX)
                                             : static_cast<const TScaleProps&>(*layer.propsY);
            AxisMap& map = axis == 0 ? layer.mapX : layer.mapY;
            const bool room = axis == 0 ? xRoom : yRoom;
            const bool log = p.Logarithmic();
            // Values without a logarithm go to the control's edge on RangeLow's side: the
            // left edge of an ascending x axis, the bottom of an ascending y axis.
            const long double floor =
                axis == 0 ? AxisMap::FloorPixelOf(p.RangeLow(), p.RangeHigh(), 0, Width())
                          : AxisMap::FloorPixelOf(p.RangeLow(), p.RangeHigh(), Height(), 0);
            if (!room) {
                map = AxisMap::Collapsed((axis == 0 ? Width() : Height()) / 2.0L, log, floor);
                continue;
            }
            if (log && !(p.RangeLow() > 0 && p.RangeHigh() > 0))
                throw EKVTRChartError(kLogAxisMessage);
            // Low on the left (bottom) edge of the data area, High on the right (top).
            const auto m =
                axis == 0 ? AxisMap::Through(left, right, p.RangeLow(), p.RangeHigh(), log, floor)
                          : AxisMap::Through(bottom, top, p.RangeLow(), p.RangeHigh(), log, floor);
            // Ranges that have no map (equal or non-finite ends) keep the previous
            // coefficients.
            map = m ? *m : AxisMap(map.Scale(), map.Offset(), log, floor);
        }
    }
}

void TCustomRChart::WorldToPixel(int layer, double x, double y, int& px, int& py) const {
    const Layer& l = layers_[LayerIndex(layer)];
    px = l.mapX.WorldPixel(x);
    py = l.mapY.WorldPixel(y);
}

void TCustomRChart::PixelToWorld(int layer, int px, int py, double& x, double& y) const {
    const Layer& l = layers_[LayerIndex(layer)];
    x = l.mapX.Value(px, l.propsX->RangeLow());
    y = l.mapY.Value(py, l.propsY->RangeLow());
}

// ===================================================================================
// Ranges
// ===================================================================================

void TCustomRChart::SetLayerRange(int layer, long double xLow, long double yLow, long double xHigh,
                                  long double yHigh) {
    // Layer 0 addresses all layers, and other numbers outside 1 to kChartLayers are ignored.
    if (layer < 0 || layer > kChartLayers) return;
    const int first = layer == 0 ? 1 : layer;
    const int last = layer == 0 ? kChartLayers : layer;
    for (int l = first; l <= last; ++l) {
        const Layer& lyr = layers_[l - 1];
        long double xl = xLow, xh = xHigh, yl = yLow, yh = yHigh;
        // An empty range is widened around its value.
        if (xl == xh) {
            // A logarithmic axis widens by a factor, so that a positive value stays positive: 10
            // becomes about 9.09 to 11. A linear axis widens by half of MinRange at each end: 5
            // with a MinRange of 2 becomes 4 to 6.
            if (lyr.propsX->Logarithmic()) {
                xl /= kLogWidening;
                xh *= kLogWidening;
            } else {
                xl -= lyr.propsX->MinRange() / 2.0L;
                xh += lyr.propsX->MinRange() / 2.0L;
            }
        }
        if (yl == yh) {
            if (lyr.propsY->Logarithmic()) {
                yl /= kLogWidening;
                yh *= kLogWidening;
            } else {
                yl -= lyr.propsY->MinRange() / 2.0L;
                yh += lyr.propsY->MinRange() / 2.0L;
            }
        }
        // Equal world units per pixel: the y range follows the x range about its middle.
        if (isometric_ && DataWidth() > 0 && aspectX_ != 0) {
            // The given y ends only supply the middle here. With x from 0 to 10, an area of 200 x
            // 100 pixels and equal aspects, half is 10 * 100 / 200 / 2 = 2.5, so a y middle of 3
            // gives 0.5 to 5.5.
            const long double mid = (yh + yl) / 2.0L;
            const long double half =
                (xh - xl) * DataHeight() / DataWidth() * aspectY_ / aspectX_ / 2.0L;
            yh = mid + half;
            yl = mid - half;
        }
        ApplyLayerRange(l, xl, yl, xh, yh);
    }
    // Painting waits until every addressed layer has its range, so setting all layers asks for one
    // paint here.
    if ((repaintOnChange_ || IsDesigning()) && !IsLoading()) Paint();
}

void TCustomRChart::ApplyLayerRange(int layer, long double xLow, long double yLow,
                                    long double xHigh, long double yHigh) {
    if (layer < 1 || layer > kChartLayers) return;
    PaintBatch batch(*this);
    const TJointLayers& joints = *jointLayers_;
    const Layer& own = layers_[layer - 1];
    // An axis controlled by another layer keeps its range.
    if (joints.XControlledBy(layer) != layer) {
        xLow = own.propsX->RangeLow();
        xHigh = own.propsX->RangeHigh();
    }
    if (joints.YControlledBy(layer) != layer) {
        yLow = own.propsY->RangeLow();
        yHigh = own.propsY->RangeHigh();
    }
    StoreLayerRange(layer, xLow, yLow, xHigh, yHigh);
    // The layers that follow this one take their ranges from their controllers. One
    // pass suffices: a controlling layer is never controlled itself.
    for (int m = 1; m <= kChartLayers; ++m) {
        if (m == layer) continue;
        const int cx = joints.XControlledBy(m);
        const int cy = joints.YControlledBy(m);
        if (cx != layer && cy != layer) continue;
        const Layer& xSource = layers_[LayerIndex(cx)];
        const Layer& ySource = layers_[LayerIndex(cy)];
        StoreLayerRange(m, xSource.propsX->RangeLow(), ySource.propsY->RangeLow(),
                        xSource.propsX->RangeHigh(), ySource.propsY->RangeHigh());
    }
    batch.Finish();
}

void TCustomRChart::StoreLayerRange(int layer, long double xLow, long double yLow,
                                    long double xHigh, long double yHigh) {
    if (layer < 1 || layer > kChartLayers) return;
    Layer& l = layers_[layer - 1];
    for (int axis = 0; axis < 2; ++axis) {
        TScaleProps& p =
            axis == 0 ? static_cast<TScaleProps&>(*l.propsX) : static_cast<TScaleProps&>(*l.propsY);
        double low = 0.0, high = 0.0;
        // Non-finite ends never reach the transforms: that axis keeps its range.
        if (!StorableEnd(axis == 0 ? xLow : yLow, low) ||
            !StorableEnd(axis == 0 ? xHigh : yHigh, high))
            continue;
        const long double minWidth = kMinRangeShare * p.MinRange();
        if (std::fabs(static_cast<long double>(high) - low) < minWidth) continue;
        if (p.Logarithmic()) {
            // Each end is kept on its own when it has no logarithm. The kept end may lie
            // on or next to the new other end: such a pair is not stored either.
            if (!(low >= AxisMap::kLogFloor)) low = p.RangeLow();
            if (!(high >= AxisMap::kLogFloor)) high = p.RangeHigh();
            if (std::fabs(static_cast<long double>(high) - low) < minWidth) continue;
        }
        p.StoreRange(low, high);
    }
    SyncScale(l.scaleX, l.propsX.get());
    SyncScale(l.scaleY, l.propsY.get());
    UpdateTransforms();
}

// Fits the y range to the current x range, keeping the y middle. The layer number is not checked
// and must lie in 1 to kChartLayers. An empty data width or a zero aspectX_ would divide by zero,
// so the ranges then stay as they are.
void TCustomRChart::ApplyIsometricY(int layer) {
    const int dataW = DataWidth();
    if (dataW <= 0 || aspectX_ == 0) return;
    Layer& l = layers_[layer - 1];
    const long double xLow = l.propsX->RangeLow();
    const long double xHigh = l.propsX->RangeHigh();
    const long double mid =
        (static_cast<long double>(l.propsY->RangeHigh()) + l.propsY->RangeLow()) / 2.0L;
    const long double half = (xHigh - xLow) * DataHeight() / dataW * aspectY_ / aspectX_ / 2.0L;
    double high = 0.0, low = 0.0;
    // Both ends are tested before either is set, so a value that overflows cannot leave the range
    // half changed.
    if (!StorableEnd(mid + half, high) || !StorableEnd(mid - half, low)) return;
    l.propsY->SetRangeHigh(high);
    l.propsY->SetRangeLow(low);
}

// ===================================================================================
// Internal scales
// ===================================================================================

void TCustomRChart::SyncScale(TScale* scale, const TScaleProps* props) {
    // Copies the settings of a layer into its internal scale. A property added to the props
    // reaches the scale through this method only if it gets its own line here.
    if (scale == nullptr || props == nullptr) return;
    const TScaleType type = props->ScaleType();
    scale->SetScaleType(type);
    // The base line lies ScalePos pixels beyond the data area's edge.
    const std::int64_t pos = props->ScalePos();
    // Each type sets only the margin that fixes its base line; PlaceScaleAlongData sets the two
    // margins along the axis.
    switch (type) {
    case sctXB:
        // With a height of 300, a top margin of 20 and ScalePos 0 this gives 279, which leaves
        // rows 0 to 20 above the margin: the base line meets the top row of the data area.
        scale->SetMarginBottom(vcl::IntClamped(pos + Height() - marginTop_ - 1));
        break;
    case sctXT:
        // At ScalePos 0 this equals DataBottom(), just as the left margin of the sctYL case equals
        // DataRight().
        scale->SetMarginTop(vcl::IntClamped(pos + Height() - marginBottom_ - shadowWidth_));
        break;
    case sctYL:
        scale->SetMarginLeft(vcl::IntClamped(pos + Width() - marginRight_ - shadowWidth_));
        break;
    case sctYR:
        scale->SetMarginRight(vcl::IntClamped(pos + Width() - marginLeft_ - 1));
        break;
    }
    scale->SetRangeLow(props->RangeLow());
    scale->SetRangeHigh(props->RangeHigh());
    scale->SetVisible(props->Visible());
    scale->SetCaption(props->Caption());
    scale->SetCaptionPosX(props->CaptionPosX());
    scale->SetCaptionPosY(props->CaptionPosY());
    scale->SetCaptionAlignment(props->CaptionAlignment());
    scale->SetCaptionAnchor(props->CaptionAnchor());
    scale->SetColorScale(props->ColorScale());
    scale->SetDecPlaces(props->DecPlaces());
    scale->SetLogarithmic(props->Logarithmic());
    scale->SetLabelType(props->LabelType());
    scale->SetShortTicks(props->ShortTicks());
    scale->SetMinTicks(props->MinTicks());
    scale->SetScaleInscript(props->ScaleInscript());
    scale->SetUserTickText(props->UserTickText());
    scale->SetFont(props->Font());
    scale->Font()->SetColor(props->Font()->Color());
    // The date format is copied field by field into the object the scale already has, so a new
    // TDTLabel field needs a line here as well.
    const TDTLabel& from = *props->DateFormat();
    TDTLabel& to = *scale->DateFormat();
    to.SetTimeFormat(from.TimeFormat());
    to.SetDateSeparator(from.DateSeparator());
    to.SetTimeSeparator(from.TimeSeparator());
    to.SetYearLength(from.YearLength());
    to.SetMonthName(from.MonthName());
    to.SetDateForTime(from.DateForTime());
    to.SetDateOrder(from.DateOrder());
}

void TCustomRChart::PlaceScaleAlongData(TScale* scale, bool xAxis) {
    if (scale == nullptr) return;
    if (xAxis) {
        scale->SetMarginLeft(marginLeft_);
        // The - 1 makes the scale end on the last data column. A width of 400, a margin of 20 and
        // a shadow of 5 give 24, leaving columns 0 to 375, and 375 is DataRight().
        scale->SetMarginRight(vcl::IntClamped(std::int64_t{marginRight_} + shadowWidth_ - 1));
    } else {
        scale->SetMarginTop(marginTop_);
        scale->SetMarginBottom(vcl::IntClamped(std::int64_t{marginBottom_} + shadowWidth_ - 1));
    }
}

void TCustomRChart::SyncAllScales() {
    if (defaultsRunning_) return;
    PaintBatch batch(*this);
    for (Layer& l : layers_)
        SyncScale(l.scaleX, l.propsX.get());
    for (Layer& l : layers_)
        SyncScale(l.scaleY, l.propsY.get());
    for (int layer = 1; layer <= kChartLayers; ++layer) {
        const Layer& l = layers_[layer - 1];
        ApplyLayerRange(layer, l.propsX->RangeLow(), l.propsY->RangeLow(), l.propsX->RangeHigh(),
                        l.propsY->RangeHigh());
    }
    // Lifting the suppression paints; a chart that stays suppressed does not.
    batch.Finish();
}

// ===================================================================================
// Margins, shadow, isometric aspect, bounds
// ===================================================================================

void TCustomRChart::DataAreaChanged(bool isometricY) {
    // The order matters: the isometric y range is set before SyncScale copies it to the scale, and
    // the maps are rebuilt once all ranges are final, before any repaint.
    ResizeDataBitmap();
    for (int layer = 1; layer <= kChartLayers; ++layer) {
        if (isometricY && isometric_) ApplyIsometricY(layer);
        Layer& l = layers_[layer - 1];
        SyncScale(l.scaleX, l.propsX.get());
        SyncScale(l.scaleY, l.propsY.get());
        PlaceScaleAlongData(l.scaleX, true);
        PlaceScaleAlongData(l.scaleY, false);
    }
    UpdateTransforms();
    RepaintRule();
}

// The margin is a reference to the chart's own field and must be written first, because
// DataAreaChanged reads the fields. A margin too large for the control gives an empty data area
// and collapsed maps.
void TCustomRChart::ChangeMargin(int& margin, int value) {
    margin = value;
    DataAreaChanged(true);
}

void TCustomRChart::SetMarginLeft(int value) {
    ChangeMargin(marginLeft_, value);
}
void TCustomRChart::SetMarginRight(int value) {
    ChangeMargin(marginRight_, value);
}
void TCustomRChart::SetMarginTop(int value) {
    ChangeMargin(marginTop_, value);
}
void TCustomRChart::SetMarginBottom(int value) {
    ChangeMargin(marginBottom_, value);
}

void TCustomRChart::SetShadowWidth(int value) {
    // Values outside 0 to 32 are brought to the nearest limit, so 50 becomes 32.
    shadowWidth_ = std::clamp(value, 0, 32);
    // The shadow keeps the ranges as they are, also on isometric charts.
    DataAreaChanged(false);
}

void TCustomRChart::SetIsometric(bool value) {
    isometric_ = value;
    // Switching off leaves the y ranges as last fitted, so there is nothing to redraw.
    if (!value) return;
    for (int layer = 1; layer <= kChartLayers; ++layer)
        ApplyIsometricY(layer);
    RepaintRule();
}

void TCustomRChart::SetBounds(int left, int top, int width, int height) {
    // The previous state comes back by plain assignment, without a repaint.
    PaintBatch batch(*this, PaintBatch::kQuiet);
    // The data area keeps at least 81 x 21 pixels.
    height = vcl::IntClamped(std::max<std::int64_t>(height, std::int64_t{marginTop_} +
                                                                marginBottom_ + shadowWidth_ + 20));
    width = vcl::IntClamped(std::max<std::int64_t>(width, std::int64_t{marginLeft_} + marginRight_ +
                                                              shadowWidth_ + 80));
    vcl::TCustomControl::SetBounds(left, top, width, height);
    for (int layer = 1; layer <= kChartLayers; ++layer) {
        Layer& l = layers_[layer - 1];
        if (isometric_ && l.propsX && l.propsY) ApplyIsometricY(layer);
        for (TScale* s : {l.scaleX, l.scaleY}) {
            if (s == nullptr) continue;
            const bool xAxis = s == l.scaleX;
            SyncScale(s, xAxis ? static_cast<const TScaleProps*>(l.propsX.get()) : l.propsY.get());
            s->SetBounds(s->Left(), s->Top(), Width(), Height());
            PlaceScaleAlongData(s, xAxis);
        }
    }
    vcl::TCustomControl::SetBounds(left, top, width, height);
    UpdateTransforms();
    batch.Finish();
}

} // namespace kvt
