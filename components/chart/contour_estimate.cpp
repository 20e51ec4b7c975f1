// The estimation pass of the contour plot: one OnEstimateZVal call per pivot, progress
// reports with message processing, and the policy for changes made while it runs.

#include "components/chart/KVT_contourplot.h"

#include "components/chart/detail/contour_rules.h"
#include "platform/forms.h"

#include <algorithm>
#include <vector>

namespace kvt {

namespace {

// A handler may run the pass again from inside a progress report; beyond this many
// follow-up passes in one Paint the rest is left to a later repaint, so that a handler
// that keeps asking for one cannot hold the program in a loop.
constexpr int kMaxFollowUpPasses = 8;

} // namespace

void TContourPlot::EstimateGrid(double xLow, double xHigh, double yLow, double yHigh) {
    const int nx = numPivotsX_, ny = numPivotsY_;
    const int step = std::max(1, nx / 100);
    TMatrix* z = zMatrix_.get();
    TByteMatrix* mask = maskMatrix_.get();
    // Writes go straight into the cells while nobody listens to the matrices and the
    // matrices keep their storage; a handler that resizes or watches them is served
    // through the checked accessors.
    auto storage = [&] {
        return z->NrOfColumns() == nx && z->NrOfRows() == ny && mask->NrOfColumns() == nx &&
               mask->NrOfRows() == ny && !z->OnChange() && !mask->OnChange();
    };
    double* zCells = z->CellData();
    std::uint8_t* maskCells = mask->CellData();
    bool direct = storage();
    // The y of every row, as the pivot formula gives it, once per pass instead of once
    // per pivot.
    std::vector<double> rowY(static_cast<std::size_t>(ny));
    for (int j = 1; j <= ny; ++j)
        rowY[j - 1] = (yHigh - yLow) * (j - 1) / (ny - 1) + yLow;
    for (int i = 1; i <= nx; ++i) {
        if (i % step == 0) {
            if (onProgress_) onProgress_(this, detail::ProgressShare(i, nx, 100));
            vcl::Application()->ProcessMessages();
            // Whatever the messages did, the matrices are the plot's own objects still
            // (grid changes wait for the end of the pass), but their cells may have
            // moved.
            zCells = z->CellData();
            maskCells = mask->CellData();
            direct = storage();
        }
        const double x = (xHigh - xLow) * (i - 1) / (nx - 1) + xLow;
        const bool ask = onEstimateZVal_ && Enabled();
        for (int j = 1; j <= ny; ++j) {
            const double y = rowY[j - 1];
            const std::size_t cell = static_cast<std::size_t>(i - 1) * ny + (j - 1);
            double value = 0.0;
            std::uint8_t m = direct ? maskCells[cell] : mask->Elem(i, j);
            if (ask) {
                onEstimateZVal_(this, x, y, i, j, value, m);
                if (direct &&
                    (z->CellData() != zCells || mask->CellData() != maskCells || !storage()))
                    direct = false;
            }
            if (direct) {
                zCells[cell] = value;
                maskCells[cell] = m;
            } else {
                z->SetElem(i, j, value);
                mask->SetElem(i, j, m);
            }
        }
    }
}

void TContourPlot::FinishPass() {
    for (int round = 0; round < kMaxFollowUpPasses; ++round) {
        if (gridChangePending_) {
            gridChangePending_ = false;
            numPivotsX_ = pendingPivotsX_;
            numPivotsY_ = pendingPivotsY_;
            RecreateGrid();
            SetDataDirty(true);
            repaintPending_ = true;
        }
        if (!repaintPending_) return;
        repaintPending_ = false;
        if ((!Visible() && !IsDesigning()) || IsLoading() || PaintSuppressed()) return;
        PaintPipeline();
    }
    // Still asked for: the host repaints later.
    if (repaintPending_ || gridChangePending_) Invalidate();
}

} // namespace kvt
