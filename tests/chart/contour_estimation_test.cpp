// The contour plot's estimation pass as a whole: the column event beside the per-pivot
// one, the pass on several threads, changes made while it runs (from a message handler,
// a progress handler or a nested rendering), the mask pass's shift with margins at the
// ends of the int range.

#include "components/chart/KVT_contourplot.h"
#include "platform/host.h"
#include "tests/chart/small_contour_plot.h"
#include "tests/support/host_support.h"
#include "tests/support/pixel_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace kvt;
using test_support::Px;

// The small plot (an 81 x 81 data area, 10 pixels a unit), z = x.
struct Plot {
    Plot(int nx, int ny) {
        plot = std::make_unique<TContourPlot>(nullptr);
        test_support::SetSmallPlotGeometry(*plot);
        plot->SetNumPivotsX(nx);
        plot->SetNumPivotsY(ny);
        plot->SetOnEstimateZVal(
            [this](vcl::TObject*, double x, double y, int i, int j, double& z, std::uint8_t& m) {
                z = x;
                if (onPivot) onPivot(x, y, i, j, m);
            });
        plot->HandleNeeded();
    }
    std::unique_ptr<TContourPlot> plot;
    std::function<void(double, double, int, int, std::uint8_t&)> onPivot;
};

// ===================================================================================
// Changes while the pass runs
// ===================================================================================

// A handler that moves the range and renders the plot into a bitmap of its own in the
// middle of a pass (a print or a copy): the nested pass estimates the new range and
// finds the data clean, but the outer pass, which works on the range it started with,
// must not then count its older data as clean.
TEST(ContourPassChanges, RangeChangedByAHandlerIsEstimatedAfterANestedRendering) {
    vcl::TNullHost& host = test_support::FreshNullHost();
    Plot p(200, 10);
    int messages = 0;
    vcl::TBitmap copy(81, 81);
    host.SetOnProcessMessages([&] {
        if (++messages != 5) return;
        p.plot->SetRange(1, 1, 5, 5);
        p.plot->RenderData(&copy, 0, 0, false, 0);
    });
    p.plot->Recalculate();
    EXPECT_EQ(p.plot->ScaleX()->RangeLow(), 1);
    EXPECT_EQ(p.plot->ZMatrix()->Elem(1, 1), 1.0) << "z of the new range";
    EXPECT_EQ(p.plot->ZMatrix()->Elem(200, 1), 5.0);
    EXPECT_FALSE(p.plot->DataDirty());
}

// The same for a handler that marks the data dirty through the chart's own flag.
TEST(ContourPassChanges, DataMarkedDirtyByAHandlerLeadsToAFreshPass) {
    test_support::FreshNullHost();
    Plot p(50, 10);
    int estimates = 0;
    double shift = 0;
    p.plot->SetOnEstimateZVal(
        [&](vcl::TObject*, double x, double, int, int, double& z, std::uint8_t&) {
            ++estimates;
            z = x + shift;
        });
    bool fired = false;
    p.plot->SetOnProgress([&](vcl::TObject*, int percent) {
        if (percent == 75 && !fired) {
            fired = true;
            shift = 100;
            p.plot->SetDataDirty(true);
        }
    });
    p.plot->Recalculate();
    EXPECT_EQ(estimates, 2 * 50 * 10) << "a second pass after the first";
    EXPECT_EQ(p.plot->ZMatrix()->Elem(1, 1), 100.0);
    EXPECT_FALSE(p.plot->DataDirty());
}

// ===================================================================================
// The mask pass's shift
// ===================================================================================

// Margins near INT_MIN set from a message handler during the pass: the shift from
// control to bitmap pixels (left - MarginLeft) and every pixel plus that shift stay in
// 64 bits. The rectangles then lie far outside the bitmap and nothing of them is drawn;
// the margins come back before the next pass, which draws the mask as always.
TEST(ContourPassChanges, MarginsNearIntMinDuringThePassShiftNoMaskOutOfRange) {
    vcl::TNullHost& host = test_support::FreshNullHost();
    Plot p(5, 5);
    p.onPivot = [](double, double, int i, int j, std::uint8_t& m) {
        if (i == 3 && j == 3) m = 3;
        if (i == 4 && j == 2) m = 255;
    };
    int messages = 0;
    host.SetOnProcessMessages([&] {
        if (++messages != 3) return;
        p.plot->SetMarginLeft(INT_MIN + 7);
        p.plot->SetMarginTop(INT_MIN + 3);
    });
    // The mask pass's first report (85 + ..., after the cells' 70 .. 85) comes after
    // its rectangles are placed.
    bool restored = false, cells = false;
    int last = 0;
    p.plot->SetOnProgress([&](vcl::TObject*, int percent) {
        if (percent < last) cells = true;
        if (cells && percent > 85 && !restored) {
            restored = true;
            p.plot->SetMarginLeft(10);
            p.plot->SetMarginTop(10);
        }
        last = percent;
    });
    p.plot->Recalculate();
    EXPECT_TRUE(restored);
    EXPECT_FALSE(p.plot->DataDirty());
    // Pivot (3, 3) at bitmap (40, 40), its rectangle 30 .. 50 in maroon.
    EXPECT_EQ(p.plot->DataBitmap()->ScanLine(40)[40], Px(vcl::clMaroon));
}

// ===================================================================================
// The column event
// ===================================================================================

// A function with a bit of everything: smooth values, NaN, an infinity, masks of each
// kind, set from the pivot's position alone.
void SampleAt(double x, double y, int i, int j, double& z, std::uint8_t& mask) {
    z = 3 * std::sin(0.9 * x) * std::cos(0.7 * y);
    if (i == 3 && j == 4) z = std::numeric_limits<double>::quiet_NaN();
    if (i == 7 && j == 2) z = std::numeric_limits<double>::infinity();
    if ((i * 7 + j * 3) % 41 == 0) mask = static_cast<std::uint8_t>(2 + (i + j) % 5);
    if ((i + j * 5) % 53 == 0) mask = 255;
    if ((i * 3 + j) % 67 == 0) mask = 1;
}

// What a pass leaves: the data area's pixels, the progress reports, z and the masks.
struct PassOutcome {
    std::vector<std::uint32_t> pixels;
    std::vector<int> progress;
    std::vector<double> z;
    std::vector<std::uint8_t> mask;
    bool operator==(const PassOutcome& o) const {
        // NaN compares by its bits.
        return pixels == o.pixels && progress == o.progress && mask == o.mask &&
               z.size() == o.z.size() &&
               std::equal(z.begin(), z.end(), o.z.begin(), [](double a, double b) {
                   return a == b || (std::isnan(a) && std::isnan(b));
               });
    }
};

PassOutcome Outcome(TContourPlot& plot, const std::vector<int>& progress) {
    PassOutcome o;
    const vcl::TBitmap& b = *plot.DataBitmap();
    for (int y = 0; y < b.Height(); ++y)
        o.pixels.insert(o.pixels.end(), b.ScanLine(y), b.ScanLine(y) + b.Width());
    o.progress = progress;
    const TMatrix& z = *plot.ZMatrix();
    o.z.assign(z.CellData(), z.CellData() + z.NrOfColumns() * z.NrOfRows());
    const TByteMatrix& m = *plot.MaskMatrix();
    o.mask.assign(m.CellData(), m.CellData() + m.NrOfColumns() * m.NrOfRows());
    return o;
}

// A 300 x 200 plot in a given mode with the progress recorded.
struct BigPlot {
    BigPlot(TContourPlotMode mode, int nx, int ny) {
        plot = std::make_unique<TContourPlot>(nullptr);
        plot->SetBounds(0, 0, 300, 200);
        plot->SetRange(-4, -3, 5, 4);
        plot->SetIsoLow(-3);
        plot->SetIsoHigh(3);
        plot->SetIsoDist(0.25);
        plot->SetPlotMode(mode);
        plot->SetNumPivotsX(nx);
        plot->SetNumPivotsY(ny);
        plot->SetOnProgress([this](vcl::TObject*, int percent) { progress.push_back(percent); });
        plot->HandleNeeded();
    }
    PassOutcome Render() {
        progress.clear();
        plot->Recalculate();
        EXPECT_FALSE(plot->DataDirty());
        return Outcome(*plot, progress);
    }
    std::unique_ptr<TContourPlot> plot;
    std::vector<int> progress;
};

void PerPivot(TContourPlot& plot) {
    plot.SetOnEstimateZVal([](vcl::TObject*, double x, double y, int i, int j, double& z,
                              std::uint8_t& mask) { SampleAt(x, y, i, j, z, mask); });
}
void PerColumn(TContourPlot& plot) {
    plot.SetOnEstimateZColumn([](vcl::TObject*, double x, int i, const double* ys, int rows,
                                 double* z, std::uint8_t* mask) {
        for (int j = 1; j <= rows; ++j)
            SampleAt(x, ys[j - 1], i, j, z[j - 1], mask[j - 1]);
    });
}

// The column event gives the pass what the per-pivot event gives it, in every mode and
// on grids whose progress step is 1 and more: the same x and y, z and masks, pixels
// and progress. Run twice, so that the masks set by the first pass come back in.
TEST(ContourColumnEvent, SameDataPixelsAndProgressAsThePerPivotEvent) {
    for (int mode = cpmDots; mode <= cpmColorSurfNoIpTransp; ++mode) {
        for (int nx : {37, 250}) {
            BigPlot a(static_cast<TContourPlotMode>(mode), nx, 31);
            BigPlot b(static_cast<TContourPlotMode>(mode), nx, 31);
            PerPivot(*a.plot);
            PerColumn(*b.plot);
            for (int round = 0; round < 2; ++round)
                EXPECT_TRUE(a.Render() == b.Render())
                    << "mode " << mode << ", " << nx << " columns, pass " << round + 1;
        }
    }
}

TEST(ContourColumnEvent, ArgumentsComeInAsThePerPivotOnesAndReplaceThem) {
    Plot p(4, 3);
    int pivotCalls = 0;
    p.plot->SetOnEstimateZVal(
        [&](vcl::TObject*, double, double, int, int, double&, std::uint8_t&) { ++pivotCalls; });
    std::vector<int> columns;
    std::vector<std::vector<double>> seenZ, seenY;
    std::vector<std::vector<int>> seenMask;
    p.plot->SetOnEstimateZColumn([&](vcl::TObject* sender, double x, int i, const double* ys,
                                     int rows, double* z, std::uint8_t* mask) {
        EXPECT_EQ(sender, p.plot.get());
        EXPECT_EQ(x, 8.0 * (i - 1) / 3);
        columns.push_back(i);
        seenZ.emplace_back(z, z + rows);
        seenY.emplace_back(ys, ys + rows);
        seenMask.emplace_back(mask, mask + rows);
        for (int j = 0; j < rows; ++j) {
            z[j] = 99; // not seen by the next pass: z comes in as 0.0 again
            mask[j] = static_cast<std::uint8_t>(10 * i + j);
        }
    });
    p.plot->Recalculate();
    p.plot->Recalculate();
    EXPECT_EQ(pivotCalls, 0);
    EXPECT_EQ(columns, (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4}));
    for (std::size_t c = 0; c < columns.size(); ++c) {
        EXPECT_EQ(seenZ[c], std::vector<double>(3, 0.0));
        EXPECT_EQ(seenY[c], (std::vector<double>{0, 4, 8}));
        const int i = columns[c];
        // The first pass finds the masks of a fresh grid, the second those it left.
        const std::vector<int> want =
            c < 4 ? std::vector<int>(3, 0) : std::vector<int>{10 * i, 10 * i + 1, 10 * i + 2};
        EXPECT_EQ(seenMask[c], want) << c;
    }
    EXPECT_EQ(p.plot->ZMatrix()->Elem(2, 3), 99.0);
    EXPECT_EQ(p.plot->MaskMatrix()->Elem(2, 3), 22);
    // Disabled: neither event, z 0.0, the masks kept.
    p.plot->SetEnabled(false);
    p.plot->Recalculate();
    EXPECT_EQ(columns.size(), 8u);
    EXPECT_EQ(p.plot->ZMatrix()->Elem(2, 3), 0.0);
    EXPECT_EQ(p.plot->MaskMatrix()->Elem(2, 3), 22);
}

// A matrix with a change handler is written through its checked setter: the handler
// sees every cell of the pass, with either event.
TEST(ContourColumnEvent, WatchedMatricesHearEveryCell) {
    for (int threads : {1, 3}) {
        Plot p(5, 4);
        PerColumn(*p.plot);
        p.plot->SetEstimationThreads(threads);
        int changes = 0;
        p.plot->ZMatrix()->SetOnChange([&](vcl::TObject*) { ++changes; });
        p.plot->Recalculate();
        EXPECT_EQ(changes, 5 * 4) << threads;
        EXPECT_EQ(p.plot->ZMatrix()->Elem(5, 4), 3 * std::sin(0.9 * 8) * std::cos(0.7 * 8));
    }
}

// ===================================================================================
// Several threads
// ===================================================================================

TEST(ContourThreads, SettingIsLimitedAndCopied) {
    TContourPlot a(nullptr), b(nullptr);
    EXPECT_EQ(a.EstimationThreads(), 1);
    a.SetEstimationThreads(-3);
    EXPECT_EQ(a.EstimationThreads(), 0);
    a.SetEstimationThreads(100000);
    EXPECT_EQ(a.EstimationThreads(), TContourPlot::kMaxEstimationThreads);
    a.SetEstimationThreads(8);
    b.Assign(&a);
    EXPECT_EQ(b.EstimationThreads(), 8);
}

// 1, 2 and 8 threads and every core: the same pixels, progress, z and masks in every
// mode, also when a message handler changes the grid in the middle of the pass (the
// change waits for the end of the pass, which is then run again).
TEST(ContourThreads, EveryThreadCountGivesThePicturesAndEventsOfOne) {
    for (int mode = cpmDots; mode <= cpmColorSurfNoIpTransp; ++mode) {
        for (bool regrid : {false, true}) {
            std::vector<PassOutcome> outcomes;
            std::vector<int> calls;
            for (int threads : {1, 2, 8, 0}) {
                vcl::TNullHost& host = test_support::FreshNullHost();
                BigPlot p(static_cast<TContourPlotMode>(mode), 401, 120);
                std::atomic<int> columnCalls{0};
                p.plot->SetOnEstimateZColumn([&](vcl::TObject*, double x, int i, const double* ys,
                                                 int rows, double* z, std::uint8_t* mask) {
                    ++columnCalls;
                    for (int j = 1; j <= rows; ++j)
                        SampleAt(x, ys[j - 1], i, j, z[j - 1], mask[j - 1]);
                });
                p.plot->SetEstimationThreads(threads);
                int messages = 0;
                host.SetOnProcessMessages([&] {
                    if (regrid && ++messages == 30) p.plot->SetNumPivotsX(333);
                });
                outcomes.push_back(p.Render());
                calls.push_back(columnCalls);
                EXPECT_EQ(host.ExceptionCount(), 0);
            }
            for (std::size_t k = 1; k < outcomes.size(); ++k) {
                EXPECT_TRUE(outcomes[k] == outcomes[0])
                    << "mode " << mode << (regrid ? ", grid changed" : "") << ", run " << k;
                EXPECT_EQ(calls[k], calls[0]);
            }
            EXPECT_EQ(calls[0], regrid ? 401 + 333 : 401);
        }
    }
}

// Every column is estimated exactly once, by any of the threads, and the progress
// comes in column order on the thread of the plot, each report after the columns
// before it are done.
TEST(ContourThreads, ProgressInColumnOrderAfterTheColumnsBeforeIt) {
    BigPlot p(cpmColorSurface, 1000, 50);
    p.plot->SetEstimationThreads(8);
    std::mutex mutex;
    std::vector<int> done(1001, 0);
    std::set<std::thread::id> callers;
    p.plot->SetOnEstimateZColumn(
        [&](vcl::TObject*, double, int i, const double*, int rows, double* z, std::uint8_t*) {
            for (int j = 0; j < rows; ++j)
                z[j] = i;
            std::lock_guard<std::mutex> lock(mutex);
            ++done[i];
            callers.insert(std::this_thread::get_id());
        });
    const std::thread::id plotThread = std::this_thread::get_id();
    bool ordered = true;
    p.plot->SetOnProgress([&](vcl::TObject*, int percent) {
        EXPECT_EQ(std::this_thread::get_id(), plotThread);
        p.progress.push_back(percent);
        if (p.progress.size() > 100) return; // the cell and mask passes
        const int column = 10 * static_cast<int>(p.progress.size());
        std::lock_guard<std::mutex> lock(mutex);
        for (int i = 1; i < column; ++i)
            if (done[i] != 1) ordered = false;
    });
    p.plot->Recalculate();
    EXPECT_TRUE(ordered);
    for (int i = 1; i <= 1000; ++i)
        ASSERT_EQ(done[i], 1) << i;
    // 100 reports of the estimation (column 10 k gives k), 99 of the cells, 100 of the
    // masks.
    ASSERT_EQ(p.progress.size(), 299u);
    for (int k = 1; k <= 100; ++k)
        EXPECT_EQ(p.progress[k - 1], k);
    EXPECT_EQ(p.plot->ZMatrix()->Elem(777, 3), 777.0);
    EXPECT_GE(callers.size(), 1u);
}

// A handler that throws on a worker thread ends the pass as it ends a pass on one
// thread: the exception reaches the application, the progress stops at the same report,
// the data stays dirty, and the next paint runs the pass again.
TEST(ContourThreads, ExceptionOnAWorkerEndsThePassAsOnOneThread) {
    std::vector<std::vector<int>> progress;
    for (int threads : {1, 2, 8}) {
        vcl::TNullHost& host = test_support::FreshNullHost();
        BigPlot p(cpmColorSurface, 600, 40);
        p.plot->SetEstimationThreads(threads);
        std::atomic<bool> fail{true};
        p.plot->SetOnEstimateZColumn(
            [&](vcl::TObject*, double, int i, const double*, int rows, double* z, std::uint8_t*) {
                if (fail && (i == 333 || i == 500))
                    throw std::runtime_error("column " + std::to_string(i));
                for (int j = 0; j < rows; ++j)
                    z[j] = 1;
            });
        p.plot->Recalculate();
        progress.push_back(p.progress);
        EXPECT_TRUE(p.plot->DataDirty()) << threads;
        EXPECT_FALSE(p.plot->PassRunning());
        ASSERT_EQ(host.ExceptionCount(), 1) << threads;
        EXPECT_EQ(host.ExceptionMessages()[0], "column 333") << threads;
        fail = false;
        p.plot->Paint();
        EXPECT_FALSE(p.plot->DataDirty()) << threads;
        EXPECT_EQ(p.plot->ZMatrix()->Elem(600, 40), 1.0);
    }
    EXPECT_EQ(progress[1], progress[0]);
    EXPECT_EQ(progress[2], progress[0]);
    // Reports up to column 330 (every sixth column), none after the failing one.
    ASSERT_FALSE(progress[0].empty());
    EXPECT_EQ(progress[0].size(), 55u);
}

} // namespace
