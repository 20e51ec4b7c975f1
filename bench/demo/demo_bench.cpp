// The demo window on the offscreen platform: start-up to the first painted window, and
// a pan drag on the contour plot, from one mouse move to the picture on screen, at
// PivotResolution 500 (101 x 64 pivots) and 2000 (401 x 254), with the function alone
// on the same pivots beside it, so that a frame splits into the function's share and
// the plot's (estimation loop, surface, scales, presentation), and each frame also with
// the per-pivot callback in place of the window's column callback; and the vector export
// of the plot and of the window.

#include "app/form1.h"
#include "app/plot_functions.h"
#include "app/window_export.h"
#include "platform/vector/vector_export.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleFactory>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

QApplication* App() {
    static int argc = 1;
    static char name[] = "bench-demo";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* created = new QApplication(argc, argv);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        vcl::InstallFontSubstitutions();
        return created;
    }();
    return app;
}

// The demo window on a host of its own, built from its description (and shown, when
// asked: shown means every control painted once).
struct DemoWindow {
    explicit DemoWindow(bool show) {
        App();
        form = new demo::TForm1(owner.get(), &host);
        if (show) form->ShowPainted();
    }
    vcl::TQtHost host;
    vcl::TApplicationHostScope scope{&host};
    std::unique_ptr<vcl::TComponent> owner = std::make_unique<vcl::TComponent>(nullptr);
    demo::TForm1* form = nullptr;
};

// Building the window from its description, showing it and painting every control and
// the window itself once (grab renders the widgets as the screen would).
void BM_StartupToFirstPaintedWindow(benchmark::State& state) {
    App();
    vcl::TQtHost host;
    vcl::TApplicationHostScope scope(&host);
    for (auto _ : state) {
        auto owner = std::make_unique<vcl::TComponent>(nullptr);
        auto* form = new demo::TForm1(owner.get(), &host);
        form->ShowPainted();
        QImage shown = form->Window()->grab().toImage();
        benchmark::DoNotOptimize(shown.constBits());
        state.PauseTiming();
        owner.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstPaintedWindow)->Unit(benchmark::kMillisecond);

// One pan step: the plot's layer-1 ranges move by one pixel, the plot repaints and its
// widget shows the new surface (the start-up grid, 13 x 9 pivots).
void BM_PanStepToPresentedPicture(benchmark::State& state) {
    DemoWindow window(true);
    demo::TForm1* form = window.form;
    QWidget* plot = window.host.Widget(form->CP1);
    const double step = 25.2 / 526;
    int i = 0;
    for (auto _ : state) {
        const double dx = (i++ % 2 == 0) ? step : -step;
        kvt::TScalePropsHoriz* x = form->CP1->ScaleX();
        kvt::TScalePropsVert* y = form->CP1->ScaleY();
        form->CP1->SetLayerRange(1, x->RangeLow() + dx, y->RangeLow(), x->RangeHigh() + dx,
                                 y->RangeHigh());
        form->CP1->Repaint();
        plot->repaint();
    }
}
BENCHMARK(BM_PanStepToPresentedPicture)->Unit(benchmark::kMillisecond);

// The items of "Pivot Resolution" and "Function" a case picks.
int PivotItem(benchmark::State& state) {
    return state.range(0) == 500 ? 5 : 7;
}
int FunctionItem(benchmark::State& state) {
    return static_cast<int>(state.range(1));
}

void SendMouse(QWidget* widget, QEvent::Type type, int x, int y, Qt::MouseButton button,
               Qt::MouseButtons held) {
    const QPointF at(x, y);
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// One frame of a pan drag: a mouse move with the left button held on the plot's widget
// (the plot pans, estimates its grid for the new ranges and renders it, reporting its
// progress to the bar and processing messages as it goes), then the widget's repaint
// that puts the new picture on screen. The moves go one pixel right and back. With
// "column" 0 the plot calls a per-pivot callback giving the same values (the grid
// evaluator) instead of the window's column callback; with 2 the window's column
// callback runs on EstimationThreads 4 (the window itself estimates on one thread).
void BM_PanDragFrame(benchmark::State& state) {
    DemoWindow window(true);
    demo::TForm1* form = window.form;
    form->RGPivotNum->ClickItem(PivotItem(state));
    form->RGFunction->ClickItem(FunctionItem(state));
    demo::TPlotFunctionGrid grid;
    if (state.range(2) == 0) {
        const int item = FunctionItem(state);
        form->CP1->SetOnEstimateZColumn(nullptr);
        form->CP1->SetOnEstimateZVal(
            [&grid, item](vcl::TObject*, double x, double y, int, int pivy, double& z,
                          std::uint8_t&) { grid.Evaluate(item, x, y, pivy, z); });
        form->CP1->Recalculate();
    } else if (state.range(2) == 2) {
        form->CP1->SetEstimationThreads(4);
    }
    form->Settle();
    QWidget* plot = window.host.Widget(form->CP1);
    SendMouse(plot, QEvent::MouseButtonPress, 300, 200, Qt::LeftButton, Qt::LeftButton);
    // The first move with the button held anchors the drag.
    SendMouse(plot, QEvent::MouseMove, 300, 200, Qt::NoButton, Qt::LeftButton);
    int i = 0;
    for (auto _ : state) {
        SendMouse(plot, QEvent::MouseMove, 300 + (++i % 2), 200, Qt::NoButton, Qt::LeftButton);
        plot->repaint();
    }
    SendMouse(plot, QEvent::MouseButtonRelease, 300, 200, Qt::LeftButton, Qt::NoButton);
    const double pivots = static_cast<double>(form->CP1->NumPivotsX()) * form->CP1->NumPivotsY();
    state.counters["pivots"] = pivots;
    state.counters["pivots/s"] =
        benchmark::Counter(pivots, benchmark::Counter::kIsIterationInvariantRate);
}

// The plotted function alone on the pivots of the same grid and ranges, called as the
// window's column callback calls it (kept 2), as a per-pivot callback would (the grid
// evaluator, with the factors kept per column and row: kept 1) or, for comparison,
// evaluated afresh at every pivot (kept 0): the function's share of a frame.
void BM_FunctionOnPanGrid(benchmark::State& state) {
    DemoWindow window(false);
    demo::TForm1* form = window.form;
    form->CP1->SetPivotResolution(static_cast<int>(state.range(0)));
    const int nx = form->CP1->NumPivotsX(), ny = form->CP1->NumPivotsY();
    const int item = FunctionItem(state);
    const int kept = static_cast<int>(state.range(2));
    demo::TPlotFunctionGrid grid;
    std::vector<double> ys(ny), column(ny);
    // Two x ranges one pixel apart, as the frames of the pan drag alternate.
    const double xStep = 25.2 / 525;
    const double yLow = -5.2, yHigh = 5.2;
    int frame = 0;
    for (auto _ : state) {
        const double xLow = -5.2 + (frame % 2) * xStep, xHigh = 20 + (frame % 2) * xStep;
        ++frame;
        double sum = 0;
        for (int i = 1; i <= nx; ++i) {
            const double x = (xHigh - xLow) * (i - 1) / (nx - 1) + xLow;
            if (kept == 2) {
                for (int j = 1; j <= ny; ++j)
                    ys[j - 1] = (yHigh - yLow) * (j - 1) / (ny - 1) + yLow;
                std::fill(column.begin(), column.end(), 0.0);
                demo::EvaluatePlotFunctionColumn(item, x, ys.data(), ny, column.data());
                for (double z : column)
                    sum += z;
                continue;
            }
            for (int j = 1; j <= ny; ++j) {
                const double y = (yHigh - yLow) * (j - 1) / (ny - 1) + yLow;
                double z = 0.0;
                if (kept == 1)
                    grid.Evaluate(item, x, y, j, z);
                else
                    demo::EvaluatePlotFunction(item, x, y, z);
                sum += z;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    const double pivots = static_cast<double>(nx) * ny;
    state.counters["pivots"] = pivots;
    state.counters["ns/eval"] = benchmark::Counter(
        pivots, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Resolution 500 or 2000; each function ("Saddle" is the one selected at start); the
// window's column callback (1), a per-pivot one (0) or the column callback on four
// threads (2), one after the other.
void FrameCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"resolution", "function", "column"});
    for (int resolution : {500, 2000})
        for (int function : {0, 1, 2, 3})
            for (int column : {0, 1, 2})
                b->Args({resolution, function, column});
    b->Unit(benchmark::kMillisecond);
}
// Every function alone, as the column callback evaluates it (kept 2), as the per-pivot
// one does (kept 1) and afresh (kept 0).
void FunctionCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"resolution", "function", "kept"});
    for (int resolution : {500, 2000})
        for (int function : {0, 1, 2, 3})
            for (int kept : {2, 1, 0})
                b->Args({resolution, function, kept});
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_PanDragFrame)->Apply(FrameCases);
BENCHMARK(BM_FunctionOnPanGrid)->Apply(FunctionCases);

} // namespace

// Vector export of the demo's plot and of its whole window (the start-up state, the
// plot at PivotResolution 50 or 2000). The plot alone: its paint afresh (the kept grid
// drawn again with every drawing call, what an export starts with), and the exports to SVG and
// PDF, each of which includes that paint; what an export costs beyond its paint is the
// difference. Each reports the size of the file it makes.
enum ExportKind : int {
    ekPaintOnly,
    ekSvg,
    ekPdf
};

void BM_PlotExport(benchmark::State& state) {
    DemoWindow window(true);
    demo::TForm1* form = window.form;
    form->RGPivotNum->ClickItem(state.range(0) == 50 ? 2 : 7);
    form->Settle();
    const auto kind = static_cast<ExportKind>(state.range(1));
    std::size_t bytes = 0;
    for (auto _ : state) {
        if (kind == ekPaintOnly) {
            form->CP1->PaintAfresh();
        } else {
            const std::string file =
                vcl::VectorPicture(*form->CP1, kind == ekSvg ? vcl::vfSvg : vcl::vfPdf);
            bytes = file.size();
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PlotExport)
    ->ArgNames({"resolution", "kind"})
    ->ArgsProduct({{50, 2000}, {ekPaintOnly, ekSvg, ekPdf}})
    ->Unit(benchmark::kMillisecond);

// The whole start-up window as the demo's --export-window writes it: every control
// painted afresh and recorded, the Qt widgets grabbed as pictures.
void BM_WindowExport(benchmark::State& state) {
    DemoWindow window(true);
    demo::TForm1* form = window.form;
    form->Settle();
    const vcl::TVectorExportOptions options = demo::QtWidgetPictures(&window.host);
    const auto format = state.range(0) == ekSvg ? vcl::vfSvg : vcl::vfPdf;
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = vcl::VectorPicture(*form, format, options).size();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WindowExport)
    ->ArgNames({"format"})
    ->Arg(ekSvg)
    ->Arg(ekPdf)
    ->Unit(benchmark::kMillisecond);
