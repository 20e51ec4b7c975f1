// The demo window in real Qt widgets on the offscreen platform: layout, controls and
// their handlers, pixels of the painted window, the host's services (repaints, timers,
// cursors, exceptions) and the program's command line.

#include "app/form1.h"
#include "platform/timers.h"

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace vcl;
using namespace kvt;

namespace {

QRgb Rgb(TColor color) {
    const std::uint32_t rgb = ColorToRGB(color);
    return qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QString Hex(QRgb pixel) {
    return QString::asprintf("%06X", pixel & 0xFFFFFF);
}

// The pixel of the grabbed window at client coordinates (x, y).
QRgb PixelAt(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

// Pixels of colour in the rectangle [x0, x1) x [y0, y1).
int CountColour(const QImage& image, QRect area, QRgb colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    return n;
}

} // namespace

class DemoWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TQtHost> host;
    std::unique_ptr<TScopedHost> scope;
    std::unique_ptr<TComponent> owner;
    demo::TForm1* form = nullptr;

    QImage Grab() {
        form->Settle();
        return form->Window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    void ClickItem(TQtRadioGroup* group, int index) {
        QRadioButton* button = group->Button(index);
        QVERIFY(button != nullptr);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
        form->Settle();
    }

private slots:
    void initTestCase() {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        InstallFontSubstitutions();
    }

    void init() {
        host = std::make_unique<TQtHost>();
        host->SetExceptionDisplay(TQtHost::edQuiet);
        scope = std::make_unique<TScopedHost>(host.get());
        owner = std::make_unique<TComponent>(nullptr);
        form = new demo::TForm1(owner.get(), host.get());
        form->ShowPainted();
    }

    void cleanup() {
        owner.reset();
        scope.reset();
        host.reset();
    }

    // --- layout ----------------------------------------------------------------------

    void windowOpensWithStoredClientArea() {
        QWidget* window = form->Window();
        QCOMPARE(window->windowTitle(), QStringLiteral("Application of TContourPlot"));
        QCOMPARE(window->size(), QSize(732, 555));
        QCOMPARE(window->minimumSize(), QSize(732, 555));
        QVERIFY(window->isVisible());
        QCOMPARE(form->Width(), 750);
        QCOMPARE(form->Height(), 600);
    }

    void controlsLieWhereStoredAndTheirWidgetsMatch_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("bounds");
        QTest::newRow("Panel1") << "Panel1" << QRect(0, 0, 732, 169);
        QTest::newRow("CP1") << "CP1" << QRect(0, 169, 582, 386);
        QTest::newRow("Panel2") << "Panel2" << QRect(582, 169, 150, 386);
        QTest::newRow("Panel3") << "Panel3" << QRect(1, 1, 148, 64);
        QTest::newRow("ColScl") << "ColScl" << QRect(1, 65, 148, 256);
        QTest::newRow("Panel4") << "Panel4" << QRect(1, 321, 148, 64);
        QTest::newRow("PBar1") << "PBar1" << QRect(344, 132, 249, 29);
        QTest::newRow("NLabHighCol") << "NLabHighCol" << QRect(8, 8, 137, 25);
        QTest::newRow("NLabLowCol") << "NLabLowCol" << QRect(8, 8, 137, 25);
    }
    void controlsLieWhereStoredAndTheirWidgetsMatch() {
        QFETCH(QString, name);
        QFETCH(QRect, bounds);
        auto* control = dynamic_cast<TControl*>(form->FindComponent(name.toStdString()));
        QVERIFY(control != nullptr);
        QCOMPARE(QRect(control->Left(), control->Top(), control->Width(), control->Height()),
                 bounds);
        QWidget* widget = host->Widget(control);
        QVERIFY(widget != nullptr);
        QCOMPARE(widget->geometry(), bounds);
        QVERIFY(widget->isVisible());
    }

    void startValuesOfThePanel() {
        QCOMPARE(form->RGMouseAction->ItemIndex(), 0);
        QCOMPARE(form->RadioGroup1->ItemIndex(), 2);
        QCOMPARE(form->RGPivotNum->ItemIndex(), 2);
        QCOMPARE(form->RGPivotNum->Columns(), 3);
        QCOMPARE(form->RGColorMap->ItemIndex(), 4);
        QCOMPARE(form->RGFunction->ItemIndex(), 0);
        QVERIFY(form->RGPivotNum->Button(2)->isChecked());
        QCOMPARE(form->SBarIsoStart->Position(), -100);
        QCOMPARE(form->SBarIsoHigh->Position(), 100);
        QCOMPARE(form->SBarIsoDist->Position(), 50);
        QCOMPARE(form->SBarIsoDist->Min(), 10);
        QCOMPARE(form->SBarIsoDist->Max(), 500);
        QVERIFY(!form->SBarIsoDist->Visible());
        QVERIFY(!form->NLabIsoDist->Visible());
        QVERIFY(!host->Widget(form->NLabIsoDist) || !host->Widget(form->NLabIsoDist)->isVisible());
        QCOMPARE(form->NLabLowCol->Value(), -10.0);
        QCOMPARE(form->NLabHighCol->Value(), 10.0);
        QCOMPARE(form->PBar1->Value(), 10.0);
        QCOMPARE(form->CP1->MouseAction(), maPan);
        QCOMPARE(form->CP1->CrossHair()->Mode(), chOff);
    }

    void radioItemsFitTheirGroups() {
        // Every item lies inside its group's frame and shows its whole caption.
        for (TQtRadioGroup* group : {form->RGMouseAction, form->RadioGroup1, form->RGPivotNum,
                                     form->RGColorMap, form->RGFunction}) {
            for (int i = 0; i < group->ItemCount(); ++i) {
                QRadioButton* button = group->Button(i);
                QVERIFY2(group->rect().contains(button->geometry()), qPrintable(button->text()));
                QVERIFY2(button->sizeHint().width() <= button->width() + 2,
                         qPrintable(button->text()));
            }
        }
    }

    void formShowTurnsTheLegendVertical() {
        QCOMPARE(form->ColScl->Orientation(), csoVertical);
        QCOMPARE(form->ColScl->MarginBottom(), 16);
        QCOMPARE(form->ColScl->MarginTop(), 16);
        QCOMPARE(form->ColScl->MarginRight(), 105);
        QCOMPARE(form->ColScl->MarginLeft(), 16);
    }

    void resizingTheWindowResizesThePlot_data() {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QRect>("plot");
        QTest::addColumn<QRect>("legend");
        QTest::newRow("larger") << QSize(900, 700) << QRect(0, 169, 750, 531)
                                << QRect(1, 65, 148, 401);
        QTest::newRow("below the minimum")
            << QSize(600, 400) << QRect(0, 169, 582, 386) << QRect(1, 65, 148, 256);
    }
    void resizingTheWindowResizesThePlot() {
        QFETCH(QSize, client);
        QFETCH(QRect, plot);
        QFETCH(QRect, legend);
        form->Window()->resize(client);
        form->Settle();
        TControl* cp1 = form->CP1;
        QCOMPARE(QRect(cp1->Left(), cp1->Top(), cp1->Width(), cp1->Height()), plot);
        TControl* colScl = form->ColScl;
        QCOMPARE(QRect(colScl->Left(), colScl->Top(), colScl->Width(), colScl->Height()), legend);
        QCOMPARE(host->Widget(cp1)->geometry(), plot);
        // The plot's new surround reaches its new right edge: wind colour there.
        const QImage image = Grab();
        QCOMPARE(Hex(PixelAt(image, plot.right() - 3, plot.top() + 3)), Hex(Rgb(clMoneyGreen)));
    }

    void commandLineSizeSetsTheClientArea() {
        demo::TDemoAction size;
        size.kind = demo::TDemoAction::akSize;
        size.values[0] = 800;
        size.values[1] = 600;
        form->Replay(size);
        QCOMPARE(form->Window()->size(), QSize(800, 600));
        QCOMPARE(form->CP1->Width(), 650);
        QCOMPARE(form->CP1->Height(), 431);
    }

    // --- pixels ------------------------------------------------------------------------

    void knownPixelsOfTheWindow_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<uint>("colour");
        QTest::newRow("panel face") << QPoint(700, 20) << uint(Rgb(clBtnFace));
        QTest::newRow("plot surround") << QPoint(5, 175) << uint(Rgb(clMoneyGreen));
        QTest::newRow("plot data area") << QPoint(300, 350) << uint(Rgb(clWhite));
        QTest::newRow("progress bar at 10 %") << QPoint(350, 146) << uint(Rgb(clBlue));
        QTest::newRow("progress bar beyond") << QPoint(500, 146) << uint(Rgb(clSilver));
        QTest::newRow("legend background") << QPoint(590, 245) << uint(Rgb(clSilver));
        QTest::newRow("Iso High field") << QPoint(676, 192) << uint(Rgb(clBtnFace));
    }
    void knownPixelsOfTheWindow() {
        QFETCH(QPoint, at);
        QFETCH(uint, colour);
        const QImage image = Grab();
        QCOMPARE(image.size(), QSize(732, 555));
        QCOMPARE(Hex(PixelAt(image, at.x(), at.y())), Hex(colour));
    }

    void screenshotEqualsTheControlsSurfaces() {
        // What the window shows of the plot is its surface, copied without change.
        const QImage image = Grab();
        TBitmap* surface = form->CP1->Surface();
        int differing = 0;
        for (int y = 0; y < surface->Height(); ++y)
            for (int x = 0; x < surface->Width(); ++x)
                if ((surface->ScanLine(y)[x] & 0xFFFFFF) != PixelAt(image, x, y + 169)) ++differing;
        QCOMPARE(differing, 0);
    }

    // --- handlers ----------------------------------------------------------------------

    void mouseActionItems_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("crossHair");
        QTest::newRow("Zoom to Window") << 1 << int(maZoomWindPos) << int(chOff);
        QTest::newRow("Zoom by Dragging") << 2 << int(maZoomDrag) << int(chOff);
        QTest::newRow("Drag Crosshair") << 3 << int(maDragCrossH) << int(chBoth);
        QTest::newRow("Pan") << 0 << int(maPan) << int(chOff);
    }
    void mouseActionItems() {
        QFETCH(int, item);
        QFETCH(int, action);
        QFETCH(int, crossHair);
        // From "Drag Crosshair" (crosshair shown) the next choice hides it again.
        ClickItem(form->RGMouseAction, 3);
        ClickItem(form->RGMouseAction, item);
        QCOMPARE(form->RGMouseAction->ItemIndex(), item);
        QCOMPARE(int(form->CP1->MouseAction()), action);
        QCOMPARE(int(form->CP1->CrossHair()->Mode()), crossHair);
    }

    void dragCrosshairShowsItsLines() {
        const QRect data(40 + 2, 169 + 25 + 2, 480, 320);
        const int before = CountColour(Grab(), data, Rgb(clSilver));
        ClickItem(form->RGMouseAction, 3);
        const int shown = CountColour(Grab(), data, Rgb(clSilver));
        ClickItem(form->RGMouseAction, 0);
        const int after = CountColour(Grab(), data, Rgb(clSilver));
        QCOMPARE(before, 0);
        // Two dotted lines across the data area: about half of their pixels are silver.
        QVERIFY2(shown > 300, qPrintable(QString::number(shown)));
        QCOMPARE(after, 0);
    }

    void zoomOneToOneSetsTheRanges_data() {
        QTest::addColumn<bool>("twice");
        QTest::newRow("from the stored ranges") << false;
        QTest::newRow("already at 1:1") << true;
    }
    void zoomOneToOneSetsTheRanges() {
        QFETCH(bool, twice);
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        if (twice) QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        form->Settle();
        QCOMPARE(form->CP1->ScaleX()->RangeLow(), -5.0);
        QCOMPARE(form->CP1->ScaleX()->RangeHigh(), 5.0);
        QCOMPARE(form->CP1->ScaleY()->RangeLow(), -5.0);
        QCOMPARE(form->CP1->ScaleY()->RangeHigh(), 5.0);
    }

    void selectReplaysAClickByCaptionOrIndex_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("index");
        QTest::newRow("caption") << "RGMouseAction"
                                 << "Drag Crosshair" << 3;
        QTest::newRow("index") << "RGMouseAction"
                               << "2" << 2;
        QTest::newRow("pivots by caption") << "RGPivotNum"
                                           << "2000" << 7;
    }
    void selectReplaysAClickByCaptionOrIndex() {
        QFETCH(QString, group);
        QFETCH(QString, item);
        QFETCH(int, index);
        demo::TDemoAction select;
        select.kind = demo::TDemoAction::akSelect;
        select.target = group.toStdString();
        select.item = item.toStdString();
        form->Replay(select);
        QCOMPARE(form->RadioGroup(select.target)->ItemIndex(), index);
    }

    void replayRejectsUnknownControlsAndItems_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("item");
        QTest::newRow("no such group") << int(demo::TDemoAction::akSelect) << "RGNothing"
                                       << "0";
        QTest::newRow("item past the end") << int(demo::TDemoAction::akSelect) << "RGFunction"
                                           << "4";
        QTest::newRow("unknown caption") << int(demo::TDemoAction::akSelect) << "RGFunction"
                                         << "Cosine";
        QTest::newRow("no such bar") << int(demo::TDemoAction::akScroll) << "SBarNothing"
                                     << "";
        QTest::newRow("no such button") << int(demo::TDemoAction::akClick) << "SpeedButton2"
                                        << "";
    }
    void replayRejectsUnknownControlsAndItems() {
        QFETCH(int, kind);
        QFETCH(QString, target);
        QFETCH(QString, item);
        demo::TDemoAction action;
        action.kind = static_cast<demo::TDemoAction::TKind>(kind);
        action.target = target.toStdString();
        action.item = item.toStdString();
        QVERIFY_THROWS_EXCEPTION(demo::EDemoUsage, form->Replay(action));
    }

    // --- host services -----------------------------------------------------------------

    void exceptionFromAHandlerIsShownAndTheProgramGoesOn() {
        form->RGFunction->SetOnClick([](TObject*) { throw std::runtime_error("handler failed"); });
        ClickItem(form->RGFunction, 1);
        QCOMPARE(host->ExceptionMessages().size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(host->ExceptionMessages()[0]),
                 QStringLiteral("handler failed"));
        QCOMPARE(form->RGFunction->ItemIndex(), 1);
        // Still working: another control answers.
        ClickItem(form->RGMouseAction, 2);
        QCOMPARE(form->CP1->MouseAction(), maZoomDrag);
    }

    void cursorsComeFromTheProgramsResources_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QPoint>("hotSpot");
        QTest::newRow("1 hand") << 1 << QPoint(16, 16);
        QTest::newRow("2 zoom window") << 2 << QPoint(12, 12);
        QTest::newRow("3 zoom drag") << 3 << QPoint(12, 12);
        QTest::newRow("4 zoom by position") << 4 << QPoint(12, 12);
    }
    void cursorsComeFromTheProgramsResources() {
        QFETCH(int, index);
        QFETCH(QPoint, hotSpot);
        QVERIFY(Screen()->Cursors(index) != 0);
        const QCursor cursor = host->CursorFor(index);
        QCOMPARE(cursor.shape(), Qt::BitmapCursor);
        QCOMPARE(cursor.pixmap().size(), QSize(32, 32));
        QCOMPARE(cursor.hotSpot(), hotSpot);
        QCOMPARE(host->LoadCursorResource("NOSUCHCURSOR"), HCURSOR{0});
    }

    void applicationCursorIsShownAndRestored() {
        Screen()->SetCursor(1);
        QVERIFY(QGuiApplication::overrideCursor() != nullptr);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
        Screen()->SetCursor(crCross);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
        Screen()->SetCursor(crDefault);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void timerTicksArriveThroughTheEventLoop() {
        TTimer timer(nullptr);
        int ticks = 0;
        timer.SetInterval(5);
        timer.SetOnTimer([&](TObject*) {
            if (++ticks == 3) timer.SetEnabled(false);
        });
        QTRY_COMPARE_WITH_TIMEOUT(ticks, 3, 5000);
        QTest::qWait(30);
        QCOMPARE(ticks, 3);
    }

    void invalidateRepaintsOnceLater() {
        form->PBar1->SetValue(60);
        form->Settle();
        // Two requests before the repaint run give one repaint.
        form->Panel3->Invalidate();
        form->Panel3->Invalidate();
        QVERIFY(host->RepaintPending(form->Panel3));
        QCOMPARE(host->RunPendingRepaints(), 1);
        QVERIFY(!host->RepaintPending(form->Panel3));
        // The bar's new value is on screen: 60 % of its inside is blue.
        QCOMPARE(Hex(PixelAt(Grab(), 344 + 4 + 140, 146)), Hex(Rgb(clBlue)));
    }

    // --- the program -------------------------------------------------------------------

    void programWritesAScreenshotHeadless() {
        QTemporaryDir dir;
        const QString file = dir.filePath("shot.png");
        QProcess program;
        program.start(QStringLiteral(KVT_DEMO_PROGRAM),
                      {"--select", "RGMouseAction=Drag Crosshair", "--screenshot", file});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        const QImage image(file);
        QCOMPARE(image.size(), QSize(732, 555));
        QCOMPARE(Hex(PixelAt(image, 5, 175)), Hex(Rgb(clMoneyGreen)));
        QVERIFY(CountColour(image, QRect(42, 196, 480, 320), Rgb(clSilver)) > 300);
    }

    void programRejectsBadOptions_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << "unknown option";
        QTest::newRow("unknown group")
            << QStringList{"--select", "RGNone=1", "--screenshot", "x.png"} << "no radio group";
        QTest::newRow("bad drag") << QStringList{"--drag", "1,2,3"} << "X0,Y0,X1,Y1";
    }
    void programRejectsBadOptions() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QProcess program;
        program.start(QStringLiteral(KVT_DEMO_PROGRAM), arguments);
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 2);
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(errors.contains(message), qPrintable(errors));
    }

    void programHelpListsTheOptions() {
        QProcess program;
        program.start(QStringLiteral(KVT_DEMO_PROGRAM), {"--help"});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        const QString text = QString::fromLocal8Bit(program.readAllStandardOutput());
        for (const char* option :
             {"--select", "--scroll", "--click", "--drag", "--size", "--screenshot"})
            QVERIFY2(text.contains(QLatin1String(option)), option);
    }
};

QTEST_MAIN(DemoWindowTest)
#include "demo_window_test.moc"
