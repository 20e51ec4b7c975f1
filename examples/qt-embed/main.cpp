// Shows a chart and its colour legend in a window of their own through the Qt host.
//   qt-embed              opens the window
//   qt-embed FILE.png     saves a picture of the window instead (no display needed)
#include "components/chart/KVT_rchart.h"
#include "components/colors/KVT_ColorScale.h"
#include "platform/forms.h"
#include "platform/qt/qt_host.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    const bool picture = argc > 1;
    if (picture) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vcl::InstallFontSubstitutions();
    vcl::TQtHost host; // shows the controls of every form in Qt widgets
    vcl::TScopedHost useHost(&host);

    // The form owns the controls created with it as their owner.
    vcl::TForm form(nullptr);
    form.SetCaption("Chart in a Qt window");
    form.SetClientSize(500, 300);
    auto* legend = new kvt::TColorScale(&form);
    legend->SetParent(&form);
    legend->SetWidth(100);
    legend->SetAlign(vcl::alRight);
    legend->SetOrientation(kvt::csoVertical);
    legend->ColorArray()->BuildColorMap(10, kvt::ColorMapRainbow);
    legend->SetRanges(-10, 10);
    legend->SetColorLow(-5);
    legend->SetColorHigh(5);
    auto* chart = new kvt::TCustomRChart(&form);
    chart->SetParent(&form);
    chart->SetAlign(vcl::alClient); // the rest of the window, resized with it
    chart->SetLayerRange(1, -10, -10, 10, 10);
    chart->SetCaption("z = x");
    form.Show();

    if (!picture) return app.exec();
    for (int i = 0; i < 10; ++i) { // let the deferred repaints run
        QCoreApplication::processEvents();
        host.RunPendingRepaints();
    }
    return host.Widget(&form)->grab().save(argv[1], "PNG") ? 0 : 1;
}
