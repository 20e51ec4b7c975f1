// TContourPlot: construction and defaults, the properties and their setters, the
// pivot grid, the legend, Assign.

#include "components/chart/KVT_contourplot.h"

#include "components/chart/detail/contour_lines.h"

#include "platform/rtl_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kvt {

namespace {

// The six keys of the mask colours' base map: black, blue, green, red, yellow, white.
constexpr std::array<TColor, 6> kMaskColorKeys = {0x000000, 0xFF0000, 0x008000,
                                                  0x0000FF, 0x00FFFF, 0xFFFFFF};
// One entry for each nonzero value of a mask byte; RenderSurface reads entries 1 to 255 by mask
// value, so the two counts must stay equal.
constexpr int kMaskColorCount = 255;

// The iso range end beyond `end` (above it or below it) when the range would be empty:
// end + 1 (end - 1), or the next double where the step of 1 is lost to rounding
// (|end| >= 2^53). Infinite at the ends of the double range; see KeepIsoEndsDistinct.
double IsoEndBeyond(double end, bool above) {
    const double step = above ? end + 1 : end - 1;
    if (step != end) return step;
    return std::nextafter(end, above ? std::numeric_limits<double>::infinity()
                                     : -std::numeric_limits<double>::infinity());
}

// Makes low < high by moving `moved` (the end that was not written) beyond `kept`; at
// the ends of the double range, where nothing lies beyond, the written end steps back.
void KeepIsoEndsDistinct(double& kept, double& moved, bool movedAbove) {
    moved = IsoEndBeyond(kept, movedAbove);
    if (std::isfinite(moved)) return;
    moved = kept;
    kept = std::nextafter(kept, movedAbove ? -std::numeric_limits<double>::infinity()
                                           : std::numeric_limits<double>::infinity());
}

// The initial pivot count of a side of the data area, guarded for controls too small
// to have two pivots.
int InitialPivots(int pixels) {
    // Integer division gives one pivot per five pixels, so 403 pixels ask for 80 before clamping.
    // Margins wider than the control make the count negative, and the clamp lifts it to
    // kMinPivots.
    return std::clamp(pixels / 5, TContourPlot::kMinPivots, TContourPlot::kMaxPivots);
}

} // namespace

// ===================================================================================
// Construction
// ===================================================================================

TContourPlot::TContourPlot(vcl::TComponent* owner) : TCustomRChart(owner) {
    maskColors_ = std::make_unique<TColorArray>(nullptr);
    zMatrix_ = std::make_unique<TMatrix>(nullptr);
    maskMatrix_ = std::make_unique<TByteMatrix>(nullptr);
    colorArray_ = std::make_unique<TColorArray>(nullptr);
    contourLinePen_ = std::make_unique<vcl::TPen>();
    SetDefaults();
}

TContourPlot::~TContourPlot() {
    // The scale is not owned. It must forget this plot here, or it would later notify a destroyed
    // object.
    if (attachedColorScale_ != nullptr) attachedColorScale_->RemoveFreeNotification(this);
}

void TContourPlot::SetDefaults() {
    TCustomRChart::SetDefaults();
    ApplyPlotDefaults();
}

void TContourPlot::ApplyPlotDefaults() {
    onEstimateZVal_ = nullptr;
    onEstimateZColumn_ = nullptr;
    SetOnBeforeRenderChartItem(nullptr);
    SetOnDataRendered(nullptr);
    onProgress_ = nullptr;
    contourLinePen_ = std::make_unique<vcl::TPen>();
    showContourLines_ = false;
    contourLineColorMode_ = clcPen;
    contourLineLevels_.clear();
    contourLabels_ = false;
    contourLabelDecPlaces_ = -2;
    InstallHandlers();
    numPivotsX_ = InitialPivots(Width() - MarginLeft() - MarginRight());
    numPivotsY_ = InitialPivots(Height() - MarginTop() - MarginBottom());
    SetDataDirty(true);
    SetAttachedColorScale(nullptr);
    vcl::TCustomControl::SetEnabled(true);
    RecreateGrid();
    BuildMaskColors();
    SetIsometric(false);
    plotMode_ = cpmColorSurface;
    isoLow_ = -1.0;
    isoHigh_ = 1.0;
    isoDist_ = 0.1;
    SetPanGridDx(1);
    SetPanGridDy(1);
    SetPanGridOffsX(0);
    SetPanGridOffsY(0);
    // Straight into the axis properties' setters, as a stored form would; painting is
    // still suppressed here.
    ScaleY()->SetRangeHigh(5.2);
    ScaleY()->SetRangeLow(-5.2);
    ScaleX()->SetRangeHigh(5.2);
    ScaleX()->SetRangeLow(-5.2);
    gridXLow_ = ScaleX()->RangeLow();
    gridXHigh_ = ScaleX()->RangeHigh();
    gridYLow_ = ScaleY()->RangeLow();
    gridYHigh_ = ScaleY()->RangeHigh();
    for (int layer = 2; layer <= kChartLayers; ++layer) {
        ScalePropsX(layer)->SetVisible(false);
        ScalePropsY(layer)->SetVisible(false);
    }
    ScaleX()->SetVisible(true);
    ScaleY()->SetVisible(true);
}

void TContourPlot::InstallHandlers() {
    for (int k = 1; k <= kChartTextLabels; ++k)
        TextLabels(k)->SetOnChange([this](TObject*) {
            MarkDataDirty();
            Paint();
        });
    SetOnZoomPan(DirtyMarker{this});
    SetOnResize(DirtyMarker{this});
    colorArray_->SetOnChange([this](TObject*) { ColorArrayChanged(); });
    contourLinePen_->SetOnChange([this](TObject*) { ContourLinesChanged(); });
}

void TContourPlot::BuildMaskColors() {
    maskColors_->SetSize(kMaskColorCount);
    maskColors_->BuildColorMap(0, kMaskColorKeys);
    // Overwrites entries 2 to 17 of the map with the sixteen basic colours: mask value 2 shows
    // BasicColors[0] and 17 shows BasicColors[15]. Entry 1 and those from 18 up keep the map's
    // colours.
    for (int k = 0; k < 16; ++k)
        maskColors_->SetColor(k + 2, BasicColors[k]);
}

// ===================================================================================
// Grid
// ===================================================================================

void TContourPlot::RecreateGrid() {
    // The z matrix is replaced by a new object, so pointers to the old one dangle; EstimateGrid
    // holds such a pointer, hence the deferral in ChangeGrid. The handler is attached after
    // sizing, so the sizing cannot call it. The mask matrix is kept and cleared.
    auto fresh = std::make_unique<TMatrix>(nullptr);
    fresh->SetSize(numPivotsX_, numPivotsY_);
    fresh->SetOnChange(zMatrix_->OnChange());
    fresh->SetName(zMatrix_->Name());
    zMatrix_ = std::move(fresh);
    maskMatrix_->SetSize(numPivotsX_, numPivotsY_);
    maskMatrix_->Fill(0);
}

void TContourPlot::ChangeGrid(int nx, int ny) {
    if (PassRunning()) {
        // The running pass keeps its grid; the new one follows when it ends.
        gridChangePending_ = true;
        // A later request overwrites an earlier one. FinishPass applies the last pair once, after
        // the pass has let go of the matrices.
        pendingPivotsX_ = nx;
        pendingPivotsY_ = ny;
        MarkDataDirty();
        repaintPending_ = true;
        return;
    }
    numPivotsX_ = nx;
    numPivotsY_ = ny;
    RecreateGrid();
    MarkDataDirty();
    Paint();
}

void TContourPlot::SetNumPivotsX(int value) {
    // The other axis comes from the pending pair if there is one. With an 80 by 60 grid, setting X
    // to 100 and then Y to 50 during a pass gives 100 by 50; reading the current counts would lose
    // the 100.
    ChangeGrid(std::clamp(value, kMinPivots, kMaxPivots),
               gridChangePending_ ? pendingPivotsY_ : numPivotsY_);
}

void TContourPlot::SetNumPivotsY(int value) {
    ChangeGrid(gridChangePending_ ? pendingPivotsX_ : numPivotsX_,
               std::clamp(value, kMinPivots, kMaxPivots));
}

// Not an exact inverse of the setter: a resolution of 500 gives 101 pivots on the longer side and
// reads back as 505.
int TContourPlot::PivotResolution() const {
    return 5 * std::max(numPivotsX_, numPivotsY_);
}

void TContourPlot::SetPivotResolution(int value) {
    const int v = std::clamp(value, kMinResolution, kMaxResolution);
    const int a = Width() - MarginLeft() - MarginRight();
    const int b = Height() - MarginTop() - MarginBottom();
    auto shorter = [&](int shortSide, int longSide) {
        // round((V / 5) * short / long) + 1; a side without pixels gives the minimum.
        if (longSide <= 0) return kMinPivots;
        // For a resolution of 500 and a data area of 200 by 400 pixels, this is 100 * 200 / 400 =
        // 50, so the shorter side gets 51 pivots and the longer one 101. A negative short side
        // ends at kMinPivots.
        const long double n = static_cast<long double>(v) / 5 * shortSide / longSide;
        return static_cast<int>(std::clamp<std::int64_t>(vcl::Round(n) + 1, kMinPivots, 1001));
    };
    if (a < b)
        ChangeGrid(shorter(a, b), v / 5 + 1);
    else
        ChangeGrid(v / 5 + 1, shorter(b, a));
}

// ===================================================================================
// Properties
// ===================================================================================

void TContourPlot::MarkDataDirty() {
    SetDataDirty(true);
}

void TContourPlot::SetPlotMode(TContourPlotMode value) {
    if (value == plotMode_) return;
    plotMode_ = value;
    MarkDataDirty();
    Paint();
}

void TContourPlot::SetIsoLow(double value) {
    if (!std::isfinite(value) || value == isoLow_) return;
    isoLow_ = value;
    if (!(isoHigh_ > isoLow_)) KeepIsoEndsDistinct(isoLow_, isoHigh_, true);
    MarkDataDirty();
    SyncColorScale();
    Paint();
}

void TContourPlot::SetIsoHigh(double value) {
    if (!std::isfinite(value) || value == isoHigh_) return;
    isoHigh_ = value;
    if (!(isoLow_ < isoHigh_)) KeepIsoEndsDistinct(isoHigh_, isoLow_, false);
    MarkDataDirty();
    SyncColorScale();
    Paint();
}

void TContourPlot::SetIsoDist(double value) {
    // NaN compares unequal to itself; it is stored once and then kept.
    if (value == isoDist_ || (std::isnan(value) && std::isnan(isoDist_))) return;
    isoDist_ = value;
    MarkDataDirty();
    Paint();
}

void TContourPlot::SetEstimationThreads(int value) {
    estimationThreads_ = std::clamp(value, 0, kMaxEstimationThreads);
}

void TContourPlot::SetEnabled(bool value) {
    if (value == Enabled()) return;
    vcl::TCustomControl::SetEnabled(value);
    // The data is not marked dirty, so clean data is redrawn as it is. The state matters at the
    // next pass, where a disabled plot skips OnEstimateZVal and stores zeros.
    Paint();
}

void TContourPlot::SetAttachedColorScale(TColorScale* value) {
    if (value == attachedColorScale_) return;
    if (attachedColorScale_ != nullptr) attachedColorScale_->RemoveFreeNotification(this);
    attachedColorScale_ = value;
    if (value != nullptr) value->FreeNotification(this);
}

void TContourPlot::Notification(vcl::TComponent* component, vcl::TOperation operation) {
    TCustomRChart::Notification(component, operation);
    // The scale is going away; clearing the pointer keeps SyncColorScale and the destructor from
    // using it.
    if (operation == vcl::opRemove && component == attachedColorScale_)
        attachedColorScale_ = nullptr;
}

void TContourPlot::SetMarginLeft(int value) {
    if (value == MarginLeft()) return;
    // Marked before the inherited setter runs, so that a repaint from inside it would already see
    // dirty data. The margin setters below and the shadow width follow the same order.
    MarkDataDirty();
    TCustomRChart::SetMarginLeft(value);
}

void TContourPlot::SetMarginRight(int value) {
    if (value == MarginRight()) return;
    MarkDataDirty();
    TCustomRChart::SetMarginRight(value);
}

void TContourPlot::SetMarginTop(int value) {
    if (value == MarginTop()) return;
    MarkDataDirty();
    TCustomRChart::SetMarginTop(value);
}

void TContourPlot::SetMarginBottom(int value) {
    if (value == MarginBottom()) return;
    MarkDataDirty();
    TCustomRChart::SetMarginBottom(value);
}

void TContourPlot::SetShadowWidth(int value) {
    if (value == ShadowWidth()) return;
    MarkDataDirty();
    TCustomRChart::SetShadowWidth(value);
}

void TContourPlot::SetChartColor(TColor value) {
    if (value == ChartColor()) return;
    MarkDataDirty();
    // The chart's setter stores and applies its repaint rule; the plot paints anyway.
    const bool rule = RepaintOnChange();
    // The rule is off only for the inherited call and is restored before Paint, so handlers run by
    // the paint see the caller's setting.
    SetRepaintOnChange(false);
    TCustomRChart::SetChartColor(value);
    SetRepaintOnChange(rule);
    Paint();
}

void TContourPlot::SetChartFrameColor(TColor value) {
    if (value == ChartFrameColor()) return;
    MarkDataDirty();
    const bool rule = RepaintOnChange();
    SetRepaintOnChange(false);
    TCustomRChart::SetChartFrameColor(value);
    SetRepaintOnChange(rule);
    Paint();
}

// ===================================================================================
// Operations
// ===================================================================================

void TContourPlot::Recalculate() {
    // The way to have OnEstimateZVal asked again when only the handler's own inputs have changed.
    // Called from a handler during a pass, it leads to a follow-up pass.
    MarkDataDirty();
    Paint();
}

void TContourPlot::SetRange(long double xLow, long double yLow, long double xHigh,
                            long double yHigh) {
    // There is no test for an unchanged range, so each call makes the data dirty. Note the
    // argument order: both lows first, then both highs.
    MarkDataDirty();
    SetLayerRange(1, xLow, yLow, xHigh, yHigh);
}

// Goes one way, from the plot to the scale. Callers run it before Paint, so handlers called while
// painting find the scale up to date.
void TContourPlot::SyncColorScale() {
    if (attachedColorScale_ == nullptr) return;
    attachedColorScale_->ColorArray()->CopyColors(colorArray_.get(), 1, colorArray_->Size(), 1);
    attachedColorScale_->SetRanges(isoLow_, isoHigh_);
}

void TContourPlot::ColorArrayChanged() {
    SyncColorScale();
    MarkDataDirty();
    Paint();
}

void TContourPlot::SuppressPaint(bool value) {
    if (value == PaintSuppressed()) return;
    // Lifting the suppression forces a full pass, since paints asked for meanwhile were dropped.
    // The flag is set before the inherited call in case that paints.
    if (!value) MarkDataDirty();
    TCustomRChart::SuppressPaint(value);
}

// ===================================================================================
// Copying
// ===================================================================================

void TContourPlot::Assign(const vcl::TPersistent* source) {
    const auto* src = dynamic_cast<const TContourPlot*>(source);
    if (src == nullptr || src == this) {
        if (src == nullptr) TCustomRChart::Assign(source);
        return;
    }
    plotMode_ = src->plotMode_;
    // Matrix copies keep this plot's change handlers (Assign of a matrix copies the
    // source's handler, which belongs to the other plot).
    const vcl::TNotifyEvent zChange = zMatrix_->OnChange();
    const vcl::TNotifyEvent maskChange = maskMatrix_->OnChange();
    zMatrix_->Assign(src->zMatrix_.get());
    maskMatrix_->Assign(src->maskMatrix_.get());
    zMatrix_->SetOnChange(zChange);
    maskMatrix_->SetOnChange(maskChange);
    colorArray_->Assign(src->colorArray_.get());
    numPivotsX_ = src->numPivotsX_;
    numPivotsY_ = src->numPivotsY_;
    gridChangePending_ = false;
    isoLow_ = src->isoLow_;
    isoHigh_ = src->isoHigh_;
    isoDist_ = src->isoDist_;
    // During a pass the copied data is the pass's to replace: dirty, for a fresh pass.
    SetDataDirty(src->DataDirty() || PassRunning());
    onEstimateZVal_ = src->onEstimateZVal_;
    onEstimateZColumn_ = src->onEstimateZColumn_;
    estimationThreads_ = src->estimationThreads_;
    onProgress_ = src->onProgress_;
    maskColors_->Assign(src->maskColors_.get());
    showContourLines_ = src->showContourLines_;
    {
        // Values only: the pen keeps this plot's change handler.
        const vcl::TNotifyEvent penChange = contourLinePen_->OnChange();
        contourLinePen_->SetOnChange(nullptr);
        contourLinePen_->Assign(src->contourLinePen_.get());
        contourLinePen_->SetOnChange(penChange);
    }
    contourLineColorMode_ = src->contourLineColorMode_;
    contourLineLevels_ = src->contourLineLevels_;
    contourLabels_ = src->contourLabels_;
    contourLabelDecPlaces_ = src->contourLabelDecPlaces_;
    gridXLow_ = src->gridXLow_;
    gridXHigh_ = src->gridXHigh_;
    gridYLow_ = src->gridYLow_;
    gridYHigh_ = src->gridYHigh_;
    const bool dirty = DataDirty();
    TCustomRChart::Assign(source);
    // The chart copied the other plot's handlers of its own events; those of the plot
    // itself must mark this plot dirty, not the other one.
    auto rebind = [&](auto get, auto set) {
        const auto& h = (this->*get)();
        if (const DirtyMarker* m = h.template target<DirtyMarker>(); m != nullptr && m->plot == src)
            (this->*set)(DirtyMarker{this});
    };
    rebind(&TContourPlot::OnZoomPan, &TContourPlot::SetOnZoomPan);
    rebind(&TContourPlot::OnResize, &TContourPlot::SetOnResize);
    SetDataDirty(dirty || DataDirty());
    Paint();
}

void TContourPlot::AssignTo(vcl::TPersistent* dest) const {
    if (auto* d = dynamic_cast<TContourPlot*>(dest)) {
        d->Assign(this);
        return;
    }
    TCustomRChart::AssignTo(dest);
}

} // namespace kvt
