// The contour plot demo: opens the window, or replays the actions of the command line
// offscreen and saves a picture of the window (see --help).

#include "app/command_line.h"
#include "app/form1.h"
#include "app/window_export.h"
#include "platform/sysutils.h"

#include <QApplication>
#include <QStyleFactory>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    demo::TDemoOptions options;
    try {
        options = demo::ParseDemoOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const demo::EDemoUsage& error) {
        std::fprintf(stderr, "contourplot-demo: %s\n", error.what());
        return 2;
    }
    if (options.help) {
        std::fputs(demo::DemoUsage().c_str(), stdout);
        return 0;
    }
    // A picture needs no display.
    if (options.Offscreen() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setApplicationDisplayName(QStringLiteral("Application of TContourPlot"));
    vcl::InstallFontSubstitutions();
    Q_INIT_RESOURCE(demo_resources);

    vcl::TQtHost host;
    if (options.Offscreen()) host.SetExceptionDisplay(vcl::TQtHost::edQuiet);
    vcl::TScopedHost scope(&host);
    int status = 0;
    {
        auto owner = std::make_unique<vcl::TComponent>(nullptr);
        auto* form = new demo::TForm1(owner.get(), &host);
        form->ShowPainted();
        try {
            for (const demo::TDemoAction& action : options.actions)
                form->Replay(action);
        } catch (const demo::EDemoUsage& error) {
            std::fprintf(stderr, "contourplot-demo: %s\n", error.what());
            return 2;
        }
        if (options.Offscreen()) form->Settle();
        auto exportTo = [&](vcl::TControl& control, const std::string& file) {
            try {
                demo::ExportControl(control, &host, file);
            } catch (const vcl::EInOutError& error) {
                std::fprintf(stderr, "contourplot-demo: %s\n", error.what());
                status = 1;
            }
        };
        if (options.exportPlot) exportTo(*form->CP1, *options.exportPlot);
        if (options.exportWindow) exportTo(*form, *options.exportWindow);
        if (options.screenshot) {
            if (!form->Window()->grab().save(QString::fromStdString(*options.screenshot), "PNG")) {
                std::fprintf(stderr, "contourplot-demo: cannot write '%s'\n",
                             options.screenshot->c_str());
                status = 1;
            }
        }
        if (!options.Offscreen()) status = QApplication::exec();
        owner.reset();
    }
    return status;
}
