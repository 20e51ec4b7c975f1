// Shows a contour plot of z = x * y and its colour legend in a window of their own
// through the Qt host.
//   qt-embed              opens the window
//   qt-embed FILE.png     saves a picture of the window instead (no display needed)
#include "components/chart/KVT_contourplot.h"
#include "components/colors/KVT_ColorScale.h"
#include "platform/forms.h"
#include "platform/qt/qt_host.h"

#include <QApplication>
#include <QWidget>

#include <cstdint>

int main(int argc, char** argv) {
    const bool picture = argc > 1;
    if (picture) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vcl::InstallFontSubstitutions();
    vcl::TQtHost host;                         // shows the controls of its forms in Qt widgets
    vcl::TApplicationHostScope useHost(&host); // messages, exceptions, cursor, timers

    // The form owns the controls created with it as their owner; the host shows it.
    vcl::TForm form(nullptr);
    form.SetHost(&host);
    form.SetCaption("Contour plot in a Qt window");
    form.SetClientSize(500, 300);
    auto* legend = new kvt::TColorScale(&form);
    legend->SetParent(&form);
    legend->SetWidth(100);
    legend->SetAlign(vcl::alRight);
    legend->SetOrientation(kvt::csoVertical);
    legend->SetMarginRight(40); // room for the scale's labels
    auto* plot = new kvt::TContourPlot(&form);
    plot->SetParent(&form);
    plot->SetAlign(vcl::alClient); // the rest of the window, resized with it
    plot->SetCaption("z = x * y");
    plot->SetRange(-2, -2, 2, 2);
    plot->SetPivotResolution(100);
    plot->SetOnEstimateZVal(
        [](vcl::TObject*, double x, double y, int, int, double& z, std::uint8_t&) { z = x * y; });
    plot->SetAttachedColorScale(legend); // follows the colour and iso changes below
    plot->ColorArray()->BuildColorMap(10, kvt::ColorMapRainbow);
    plot->SetIsoLow(-4);
    plot->SetIsoHigh(4);
    form.Show();

    if (!picture) return app.exec();
    for (int i = 0; i < 10; ++i) { // let the deferred repaints run
        QCoreApplication::processEvents();
        host.RunPendingRepaints();
    }
    return host.Widget(&form)->grab().save(argv[1], "PNG") ? 0 : 1;
}
