// The contour plot's part of the chart's paint pipeline: its data content (RenderData
// around the rendering stages of detail/contour_render.h), and Paint, which runs the
// pipeline inside the pass's re-entrancy rules.

#include "components/chart/KVT_contourplot.h"

#include "components/chart/detail/contour_render.h"
#include "components/chart/detail/contour_workers.h"
#include "platform/forms.h"

#include <cstdint>
#include <exception>

namespace kvt {

namespace {

// Counts a pass in and out, also when a handler throws.
class PassScope {
public:
    explicit PassScope(int& depth) : depth_(depth) { ++depth_; }
    ~PassScope() { --depth_; }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    int& depth_;
};

} // namespace

void TContourPlot::Paint() {
    if (PassRunning()) {
        // Asked for by a handler during the pass: painted once the pass is done.
        repaintPending_ = true;
        return;
    }
    if (!CanPaint()) return;
    try {
        PaintPipeline();
        FinishPass();
    } catch (...) {
        // As an exception of a paint message reaches the message loop: the application
        // shows it. The data stays dirty, so the next paint tries again.
        vcl::Application()->HandleException(this, std::current_exception());
    }
}

void TContourPlot::PaintAfresh() {
    renderKeptGrid_ = !DataDirty();
    SetDataDirty(true);
    Paint();
    renderKeptGrid_ = false;
}

void TContourPlot::RenderDataContent(vcl::TBitmap* bitmap) {
    RenderData(bitmap, 0, 0, false, 0);
}

void TContourPlot::RenderData(vcl::TBitmap* bitmap, int left, int top, bool monochrome, int) {
    if (!zMatrix_) return;
    vcl::TCanvas* canvas = bitmap->Canvas();
    if (DataDirty()) {
        PassScope scope(passDepth_);
        FireBeforeRenderData(canvas, left, top);
        // The pass works on the ranges it starts with; whatever marks the data dirty
        // after this point (a handler that moves them, a nested rendering) leaves it
        // dirty for a fresh pass.
        const std::uint64_t generation = DataGeneration();
        // A kept grid keeps the ranges it was sampled on (those of the layer while the
        // data stayed clean).
        const bool keptGrid = renderKeptGrid_;
        renderKeptGrid_ = false;
        if (!keptGrid) {
            gridXLow_ = ScaleX()->RangeLow();
            gridXHigh_ = ScaleX()->RangeHigh();
            gridYLow_ = ScaleY()->RangeLow();
            gridYHigh_ = ScaleY()->RangeHigh();
        }
        const double xLow = gridXLow_, xHigh = gridXHigh_;
        const double yLow = gridYLow_, yHigh = gridYHigh_;
        if (!keptGrid) EstimateGrid(xLow, xHigh, yLow, yHigh);
        const bool complete = RenderSurface(bitmap, left, top, xLow, xHigh, yLow, yHigh);
        if (complete) DrawElementsAndLabels(canvas, left, top, monochrome, true);
        if (OnDataRendered()) OnDataRendered()(this, canvas, MarginTop(), MarginLeft());
        if (complete && DataGeneration() == generation) {
            SetDataDirty(false);
        } else {
            // Also when a nested rendering has meanwhile found the data clean: this
            // pass's data is older than the change.
            SetDataDirty(true);
            repaintPending_ = true;
        }
    } else if (OnDataRendered()) {
        OnDataRendered()(this, canvas, MarginTop(), MarginLeft());
    }
    DrawDataFrame(canvas, left, top);
}

detail::ContourGrid TContourPlot::GridAt(double xLow, double xHigh, double yLow,
                                         double yHigh) const {
    detail::ContourGrid g;
    const int nx = numPivotsX_, ny = numPivotsY_;
    const TMatrix* z = zMatrix_.get();
    const TByteMatrix* mask = maskMatrix_.get();
    if (z == nullptr || mask == nullptr || z->NrOfColumns() != nx || z->NrOfRows() != ny ||
        mask->NrOfColumns() != nx || mask->NrOfRows() != ny)
        return g;
    g.nx = nx;
    g.ny = ny;
    g.z = z->CellData();
    g.mask = mask->CellData();
    g.xLow = xLow;
    g.yLow = yLow;
    g.dx = (xHigh - xLow) / (nx - 1);
    g.dy = (yHigh - yLow) / (ny - 1);
    return g;
}

bool TContourPlot::RenderSurface(vcl::TBitmap* bitmap, int left, int top, double xLow, double xHigh,
                                 double yLow, double yHigh) {
    const int nx = numPivotsX_, ny = numPivotsY_;
    const TMatrix* z = zMatrix_.get();
    const TByteMatrix* mask = maskMatrix_.get();
    detail::ContourScene scene;
    detail::ContourGrid& g = scene.grid;
    g = GridAt(xLow, xHigh, yLow, yHigh);
    if (g.nx == 0) return false; // changed by foreign code: drawn on the next pass
    // The layer-1 maps, as WorldToPixel applies them.
    scene.xAxis = {LayerMapX(1)};
    scene.yAxis = {LayerMapY(1)};
    std::vector<TColor> colors(static_cast<std::size_t>(colorArray_->Size()));
    for (int k = 1; k <= colorArray_->Size(); ++k)
        colors[k - 1] = colorArray_->Color(k);
    scene.colors = detail::ContourColors(std::move(colors), isoLow_, isoHigh_);
    scene.mode = plotMode_;
    scene.threads = detail::ResolveThreads(estimationThreads_);
    scene.isoDist = isoDist_;
    scene.maskColors.resize(255);
    for (int m = 1; m <= 255; ++m)
        scene.maskColors[m - 1] = maskColors_->Color(m);

    const long long shiftX = static_cast<long long>(left) - MarginLeft();
    const long long shiftY = static_cast<long long>(top) - MarginTop();
    const std::uint32_t* row0 = bitmap->Height() > 0 ? bitmap->ScanLine(0) : nullptr;
    const int bw = bitmap->Width(), bh = bitmap->Height();
    // A report runs the application's handler, which may change anything; the stage
    // goes on only while the cells and the bitmap it writes are the ones it started
    // with.
    const detail::ContourProgress progress = [&](int percent) {
        if (onProgress_) onProgress_(this, percent);
        return zMatrix_.get() == z && maskMatrix_.get() == mask && z->CellData() == g.z &&
               mask->CellData() == g.mask && z->NrOfColumns() == nx && z->NrOfRows() == ny &&
               mask->NrOfColumns() == nx && mask->NrOfRows() == ny && bitmap->Width() == bw &&
               bitmap->Height() == bh && (bh == 0 || bitmap->ScanLine(0) == row0);
    };
    // The cells and masks are written into the pixel rows directly; a recording of the
    // canvas keeps what they wrote.
    const bool rendered =
        detail::RenderCellsFast(scene, detail::TargetOf(*bitmap, shiftX, shiftY), progress) &&
        detail::RenderMasksFast(scene, *bitmap, shiftX, shiftY, progress);
    bitmap->Canvas()->PixelsChanged({0, 0, bitmap->Width(), bitmap->Height()});
    if (rendered) DrawContourLineStage(scene, *bitmap, left, top);
    return rendered;
}

} // namespace kvt
