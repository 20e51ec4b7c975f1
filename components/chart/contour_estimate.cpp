// The estimation pass of the contour plot: the driver that runs the z events over blocks
// of columns (OnEstimateZVal once per pivot or OnEstimateZColumn once per column, on
// this thread or, for the column event, on worker threads), reports progress and
// processes messages between blocks, and the policy for changes made while it runs.

#include "components/chart/KVT_contourplot.h"

#include "components/chart/detail/contour_render.h"
#include "components/chart/detail/contour_workers.h"
#include "platform/forms.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

namespace kvt {

namespace {

// A handler may run the pass again from inside a progress report; beyond this many
// follow-up passes in one Paint the rest is left to a later repaint, so that a handler
// that keeps asking for one cannot hold the program in a loop.
constexpr int kMaxFollowUpPasses = 8;

// The columns of a pass come in blocks that end where progress is reported: block 0
// holds columns 1 .. step - 1 (none when step is 1), block k >= 1 columns k * step ..
// (k + 1) * step - 1 (or NX), and the report of column k * step comes before block k.
// Messages are processed only there, between blocks.
struct ColumnBlocks {
    ColumnBlocks(int columns, int step) : nx(columns), step(step) {}
    int Count() const { return nx / step + 1; }
    int First(int k) const { return std::max(1, k * step); }
    int Last(int k) const { return std::min(nx, (k + 1) * step - 1); }
    int nx;
    int step;
};

} // namespace

void TContourPlot::EstimateGrid(double xLow, double xHigh, double yLow, double yHigh) {
    const int ny = numPivotsY_;
    // The y of every row, as the pivot formula gives it, once per pass instead of once
    // per pivot.
    std::vector<double> rowY(static_cast<std::size_t>(ny));
    for (int j = 1; j <= ny; ++j)
        rowY[j - 1] = (yHigh - yLow) * (j - 1) / (ny - 1) + yLow;
    const int threads = detail::ResolveThreads(estimationThreads_);
    if (threads > 1 && onEstimateZColumn_ && Enabled())
        EstimateParallel(xLow, xHigh, rowY, threads);
    else
        EstimateSerial(xLow, xHigh, rowY);
}

void TContourPlot::EstimateSerial(double xLow, double xHigh, const std::vector<double>& rowY) {
    const int nx = numPivotsX_, ny = numPivotsY_;
    const ColumnBlocks blocks(nx, detail::ProgressStep(nx));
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
    // The same after every call, and that the cells are where they were: the tests
    // combined without branches, for the pass over a million pivots.
    auto unchanged = [&] {
        return ((z->CellData() == zCells) & (mask->CellData() == maskCells) &
                (z->NrOfColumns() == nx) & (z->NrOfRows() == ny) & (mask->NrOfColumns() == nx) &
                (mask->NrOfRows() == ny) & !z->OnChange() & !mask->OnChange()) != 0;
    };
    // One column for the column event where the matrices are not written directly.
    std::vector<double> zColumn;
    std::vector<std::uint8_t> maskColumn;

    auto pivotColumn = [&](int i, double x) {
        const bool ask = onEstimateZVal_ && Enabled();
        for (int j = 1; j <= ny; ++j) {
            const double y = rowY[j - 1];
            const std::size_t cell = static_cast<std::size_t>(i - 1) * ny + (j - 1);
            double value = 0.0;
            std::uint8_t m = direct ? maskCells[cell] : mask->Elem(i, j);
            if (ask) {
                onEstimateZVal_(this, x, y, i, j, value, m);
                if (direct && !unchanged()) direct = false;
            }
            if (direct) {
                zCells[cell] = value;
                maskCells[cell] = m;
            } else {
                z->SetElem(i, j, value);
                mask->SetElem(i, j, m);
            }
        }
    };
    auto wholeColumn = [&](int i, double x) {
        const std::size_t first = static_cast<std::size_t>(i - 1) * ny;
        if (direct) {
            std::fill(zCells + first, zCells + first + ny, 0.0);
            onEstimateZColumn_(this, x, i, rowY.data(), ny, zCells + first, maskCells + first);
            if (!unchanged()) direct = false;
            return;
        }
        zColumn.assign(static_cast<std::size_t>(ny), 0.0);
        maskColumn.resize(static_cast<std::size_t>(ny));
        for (int j = 1; j <= ny; ++j)
            maskColumn[j - 1] = mask->Elem(i, j);
        onEstimateZColumn_(this, x, i, rowY.data(), ny, zColumn.data(), maskColumn.data());
        for (int j = 1; j <= ny; ++j) {
            z->SetElem(i, j, zColumn[j - 1]);
            mask->SetElem(i, j, maskColumn[j - 1]);
        }
    };

    for (int k = 0; k < blocks.Count(); ++k) {
        const int first = blocks.First(k);
        if (k > 0) {
            if (onProgress_) onProgress_(this, detail::ProgressShare(first, nx, 100));
            vcl::Application()->ProcessMessages();
            // Whatever the messages did, the matrices are the plot's own objects still
            // (grid changes wait for the end of the pass), but their cells may have
            // moved.
            zCells = z->CellData();
            maskCells = mask->CellData();
            direct = storage();
        }
        for (int i = first; i <= blocks.Last(k); ++i) {
            const double x = (xHigh - xLow) * (i - 1) / (nx - 1) + xLow;
            if (onEstimateZColumn_ && Enabled())
                wholeColumn(i, x);
            else
                pivotColumn(i, x);
        }
    }
}

void TContourPlot::EstimateParallel(double xLow, double xHigh, const std::vector<double>& rowY,
                                    int threads) {
    const int nx = numPivotsX_, ny = numPivotsY_;
    const ColumnBlocks blocks(nx, detail::ProgressStep(nx));
    const int count = blocks.Count();
    const std::size_t cells = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
    // The pass's own buffers: message handlers run on this thread while the workers
    // fill them, and may do anything to the matrices meanwhile. The masks come in as
    // the matrix holds them when the pass starts. z goes into one of a few slots, each
    // held from the moment a thread starts a block until this thread has copied the
    // block into the matrix, so that a pass holds only the blocks in flight.
    std::vector<std::uint8_t> masks(cells);
    if (maskMatrix_->NrOfColumns() == nx && maskMatrix_->NrOfRows() == ny) {
        std::copy(maskMatrix_->CellData(), maskMatrix_->CellData() + cells, masks.begin());
    } else {
        for (int i = 1; i <= nx; ++i)
            for (int j = 1; j <= ny; ++j)
                masks[static_cast<std::size_t>(i - 1) * ny + j - 1] = maskMatrix_->Elem(i, j);
    }
    const int slotCount = std::min(count, 2 * threads);
    std::vector<std::vector<double>> slots(
        static_cast<std::size_t>(slotCount),
        std::vector<double>(static_cast<std::size_t>(blocks.step) * ny));
    std::vector<int> freeSlots(static_cast<std::size_t>(slotCount));
    for (int n = 0; n < slotCount; ++n)
        freeSlots[n] = n;
    std::vector<int> slotOf(static_cast<std::size_t>(count), -1);
    // The handler as it is now: a message handler may assign another one meanwhile.
    const TEstimateZColumnEvent handler = onEstimateZColumn_;

    // Blocks are claimed in order; a claimed block is finished (or has failed) before
    // its thread claims another. After a failure no new block is started.
    std::atomic<int> nextBlock{0};
    std::atomic<bool> failed{false};
    std::mutex mutex;
    std::condition_variable finishedOne;
    std::condition_variable slotFreed;
    std::vector<char> finished(static_cast<std::size_t>(count), 0);
    std::vector<std::exception_ptr> errors(static_cast<std::size_t>(count));

    auto runBlock = [&](int k, int slot) {
        std::exception_ptr error;
        try {
            const int first = blocks.First(k);
            double* zs = slots[slot].data();
            std::fill(zs, zs + static_cast<std::size_t>(blocks.step) * ny, 0.0);
            for (int i = first; i <= blocks.Last(k); ++i) {
                const double x = (xHigh - xLow) * (i - 1) / (nx - 1) + xLow;
                const std::size_t column = static_cast<std::size_t>(i - first) * ny;
                const std::size_t cell = static_cast<std::size_t>(i - 1) * ny;
                handler(this, x, i, rowY.data(), ny, zs + column, masks.data() + cell);
            }
        } catch (...) {
            error = std::current_exception();
            failed = true;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            finished[k] = 1;
            errors[k] = error;
        }
        finishedOne.notify_all();
        if (error) slotFreed.notify_all();
    };
    // Takes a free slot and the next block, and runs it; false when no block is left
    // or the pass failed. A worker waits for a slot; this thread (which frees them)
    // only takes one that is free. Blocks are claimed in order, so the slots are held
    // by the lowest blocks not yet copied, and the block this thread waits for either
    // holds one or finds one free.
    auto claim = [&](bool wait) {
        int slot;
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (wait) slotFreed.wait(lock, [&] { return !freeSlots.empty() || failed; });
            if (failed || freeSlots.empty()) return false;
            slot = freeSlots.back();
            freeSlots.pop_back();
        }
        const int k = nextBlock.fetch_add(1);
        if (k >= count) {
            std::lock_guard<std::mutex> lock(mutex);
            freeSlots.push_back(slot);
            slotFreed.notify_all();
            return false;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            slotOf[k] = slot;
        }
        runBlock(k, slot);
        return true;
    };

    detail::WorkerTeam team(threads - 1, [&](int) {
        while (claim(true)) {
        }
    });
    // This thread reports block after block in column order, each once the blocks
    // before it are finished, and helps with the work while it waits. The first failed
    // block (in column order) ends the pass with its exception, after the team is back.
    auto awaitBlock = [&](int k) {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                if (finished[k]) {
                    if (errors[k]) {
                        const std::exception_ptr error = errors[k];
                        failed = true;
                        lock.unlock();
                        slotFreed.notify_all();
                        team.Join();
                        std::rethrow_exception(error);
                    }
                    return;
                }
            }
            if (!claim(false)) {
                std::unique_lock<std::mutex> lock(mutex);
                finishedOne.wait(lock, [&] { return finished[k] != 0; });
            }
        }
    };
    // A finished block into the matrices, where they are still the pass's grid (grid
    // changes wait for the end of the pass; foreign code that resized them gets its
    // cells kept, and the surface stage then leaves the data dirty).
    auto commit = [&](int k) {
        int slot;
        {
            std::lock_guard<std::mutex> lock(mutex);
            slot = slotOf[k];
        }
        const double* zs = slots[slot].data();
        TMatrix* z = zMatrix_.get();
        TByteMatrix* mask = maskMatrix_.get();
        const int first = blocks.First(k), last = blocks.Last(k);
        const std::size_t offset = static_cast<std::size_t>(first - 1) * ny;
        const std::size_t size = static_cast<std::size_t>(std::max(0, last - first + 1)) * ny;
        const bool passGrid = z->NrOfColumns() == nx && z->NrOfRows() == ny &&
                              mask->NrOfColumns() == nx && mask->NrOfRows() == ny;
        if (passGrid && !z->OnChange() && !mask->OnChange()) {
            std::copy(zs, zs + size, z->CellData() + offset);
            std::copy(masks.begin() + offset, masks.begin() + offset + size,
                      mask->CellData() + offset);
        } else if (passGrid) {
            for (int i = first; i <= last; ++i)
                for (int j = 1; j <= ny; ++j) {
                    const std::size_t column = static_cast<std::size_t>(i - first) * ny;
                    z->SetElem(i, j, zs[column + j - 1]);
                    mask->SetElem(i, j, masks[static_cast<std::size_t>(i - 1) * ny + j - 1]);
                }
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            freeSlots.push_back(slot);
        }
        slotFreed.notify_all();
    };
    for (int k = 0; k < count; ++k) {
        if (k > 0) {
            awaitBlock(k - 1);
            commit(k - 1);
            if (onProgress_) onProgress_(this, detail::ProgressShare(blocks.First(k), nx, 100));
            vcl::Application()->ProcessMessages();
        }
    }
    awaitBlock(count - 1);
    commit(count - 1);
    team.Join();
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
