// The demo window on the offscreen platform: start-up to the first painted window, and
// one pan step of the plot from the new range to the picture on screen.

#include "app/form1.h"

#include <QApplication>
#include <QStyleFactory>

#include <benchmark/benchmark.h>

#include <memory>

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

// Building the window from its description, showing it and painting every control and
// the window itself once (grab renders the widgets as the screen would).
void BM_StartupToFirstPaintedWindow(benchmark::State& state) {
    App();
    vcl::TQtHost host;
    vcl::TScopedHost scope(&host);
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
// widget shows the new surface.
void BM_PanStepToPresentedPicture(benchmark::State& state) {
    App();
    vcl::TQtHost host;
    vcl::TScopedHost scope(&host);
    auto owner = std::make_unique<vcl::TComponent>(nullptr);
    auto* form = new demo::TForm1(owner.get(), &host);
    form->ShowPainted();
    QWidget* plot = host.Widget(form->CP1);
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

} // namespace
