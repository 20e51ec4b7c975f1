// The contour plot demo: opens the window, or replays the actions of the command line
// offscreen and saves a picture of the window (see --help).

#include "app/command_line.h"
#include "app/form1.h"
#include "app/picture_file.h"
#include "app/window_export.h"
#include "platform/sysutils.h"

#include <QApplication>
#include <QStyleFactory>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kNoWindowAdvice =
    "Run it on a desktop, or through a virtual display: xvfb-run -a contourplot-demo,\n"
    "or save a picture of the window without one: contourplot-demo --screenshot window.png\n";

// The private runtime directory of this run (empty when none was made).
std::string runtimeDirectory;

// Qt's platform plugin gives up (no display to connect to) with a fatal message and an
// abort: the user gets the advice and status 1 instead. Qt's warnings before it (which
// say what failed) pass through.
void ReportNoWindow(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        return;
    }
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr,
                 "contourplot-demo: the window cannot open: no display could be reached "
                 "(DISPLAY=%s).\n%s",
                 display.constData(), kNoWindowAdvice);
    std::fflush(stderr);
    if (!runtimeDirectory.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtimeDirectory, ignored);
    }
    std::_Exit(1);
}

// Qt keeps its runtime files in XDG_RUNTIME_DIR and warns when it is not set (as for
// root on many systems): a private directory of this run serves then, removed at exit.
class TRuntimeDirectory {
public:
    TRuntimeDirectory() {
        if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
        const std::filesystem::path base = qEnvironmentVariableIsEmpty("TMPDIR")
                                               ? std::filesystem::path("/tmp")
                                               : std::filesystem::path(qgetenv("TMPDIR").data());
        std::string pattern = (base / "contourplot-demo-XXXXXX").string();
        // mkdtemp makes a new directory only its owner may enter (mode 0700).
        if (mkdtemp(pattern.data()) == nullptr) return;
        runtimeDirectory = pattern;
        qputenv("XDG_RUNTIME_DIR", runtimeDirectory.c_str());
    }
    ~TRuntimeDirectory() {
        if (runtimeDirectory.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(runtimeDirectory, ignored);
        runtimeDirectory.clear();
    }
    TRuntimeDirectory(const TRuntimeDirectory&) = delete;
    TRuntimeDirectory& operator=(const TRuntimeDirectory&) = delete;
};

} // namespace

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
    // A window does; without one named anywhere, say so at once.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "contourplot-demo: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), "
                     "so the window cannot open.\n%s",
                     kNoWindowAdvice);
        return 1;
    }
    TRuntimeDirectory runtime;

    const QtMessageHandler previousHandler = qInstallMessageHandler(ReportNoWindow);
    QApplication app(argc, argv);
    qInstallMessageHandler(previousHandler);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setApplicationDisplayName(QStringLiteral("Application of TContourPlot"));
    vcl::InstallFontSubstitutions();
    Q_INIT_RESOURCE(demo_resources);

    vcl::TQtHost host;
    if (options.Offscreen()) host.SetExceptionDisplay(vcl::TQtHost::edQuiet);
    vcl::TApplicationHostScope scope(&host);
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
            const std::string format = demo::PictureFormatOf(*options.screenshot).value_or("PNG");
            if (!form->Window()->grab().save(QString::fromStdString(*options.screenshot),
                                             format.c_str())) {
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
