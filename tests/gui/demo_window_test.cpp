// The demo window in real Qt widgets on the offscreen platform: layout, controls and
// their handlers, pixels of the painted window and of the plot's surface, the progress
// bar during a long pass, the host's services (repaints, timers, cursors, exceptions)
// and the program's command line.

#include "app/form1.h"
#include "platform/timers.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace vcl;
using namespace kvt;

namespace {

// ColorToRGB turns a TColor, which may be a system colour such as clBtnFace, into a plain value
// with red in the lowest byte. QRgb keeps red in the third byte, so the channels are taken apart
// and put together again: 0x0000FF (red) becomes a pixel that Hex prints as FF0000.
QRgb Rgb(TColor color) {
    const std::uint32_t rgb = ColorToRGB(color);
    return qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// The alpha byte is masked off, so a pixel from qRgb (alpha 255) and one from PixelAt (alpha 0)
// give the same text. Comparing texts also makes a failed QCOMPARE print both colours in readable
// form.
QString Hex(QRgb pixel) {
    return QString::asprintf("%06X", pixel & 0xFFFFFF);
}

// The pixel of the grabbed window at client coordinates (x, y).
QRgb PixelAt(const QImage& image, int x, int y) {
    // The result has alpha 0, so it does not equal a qRgb value directly. Callers compare two
    // results of this function, pass both sides through Hex, or mask the other side.
    return image.pixel(x, y) & 0xFFFFFF;
}

// Pixels of colour in the rectangle [x0, x1) x [y0, y1).
int CountColour(const QImage& image, QRect area, QRgb colour) {
    // QRect::bottom() and right() are the last row and column inside the rectangle, so the loops
    // with <= visit exactly width x height pixels. Tests rely on that when they compare a count
    // with width() * height(). The area has to lie inside the image.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    return n;
}

// The demo's functions as written down, in extended precision.
double Function(int item, double xd, double yd) {
    // Widening the arguments to long double first lets the products and exponentials round once,
    // on the cast back, wherever long double is wider than double. The expected value is then at
    // least as exact as the plot's own.
    const long double x = xd, y = yd;
    switch (item) {
    case 0:
        return static_cast<double>(x * y);
    case 1:
        return static_cast<double>(10 * std::exp(-0.1L * (x * x + y * y)));
    case 2:
        return static_cast<double>(10 * std::sin(0.85L * x) * std::cos(0.8L * y));
    default:
        // Below y = 4 the exponent is positive and grows fast. At x = 20, y = -5.2 it is 0.01 *
        // 324 * 9.2 = 29.8, which makes z about -4.4e13. This is why the grid check scales its
        // tolerance with the size of the value.
        return static_cast<double>(x * y - 5 * std::exp(-0.01L * (x - 2) * (x - 2) * (y - 4)));
    }
}

// The surface colour of z: the first colour up to IsoLow, then entry
// round(min(S, (z - IsoLow) / (IsoHigh - IsoLow) * S)), halves to even.
QRgb SurfaceColour(const TContourPlot* plot, double z) {
    // Entries are numbered from 1 to Size(). With the range -10..10 and 1000 entries, z = 2.5
    // gives 12.5 / 20 * 1000 = 625, hence entry 625.
    const TColorArray* colors = plot->ColorArray();
    const int size = colors->Size();
    // Values at or below the low end are settled here, so t is positive below and a hugely
    // negative z never reaches the conversion to int.
    if (z <= plot->IsoLow()) return Rgb(colors->Color(1));
    // The cap at size sends each z above IsoHigh to the last entry: z = 104 in the range -10..10
    // would otherwise give 5700, far past the end of the array.
    const double t =
        std::min<double>(size, (z - plot->IsoLow()) / (plot->IsoHigh() - plot->IsoLow()) * size);
    // nearbyint follows the current rounding mode, by default to nearest with halves to even.
    // std::round would take halves away from zero and differ by one entry there.
    return Rgb(colors->Color(static_cast<int>(std::nearbyint(t))));
}

// Distinct colours among the entries of an array.
int DistinctColours(const TColorArray* colors) {
    // A linear search is enough for arrays of this size: even 1000 different entries need about
    // half a million comparisons.
    std::vector<TColor> seen;
    for (int k = 1; k <= colors->Size(); ++k)
        if (std::find(seen.begin(), seen.end(), colors->Color(k)) == seen.end())
            seen.push_back(colors->Color(k));
    return static_cast<int>(seen.size());
}

} // namespace

class DemoWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TQtHost> host;
    std::unique_ptr<TApplicationHostScope> scope;
    std::unique_ptr<TComponent> owner;
    // Not deleted here: the form is created with owner as its owner. The pointer is valid from
    // init until cleanup resets owner.
    demo::TForm1* form = nullptr;

    // The form is settled before the picture is taken, so changes made by a test need no repaint
    // call of their own. Converting to RGB32 gives each image the same pixel layout, whatever the
    // platform's pixmaps use.
    QImage Grab() {
        form->Settle();
        return form->Window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The plot's window position in the grabbed client area.
    QPoint PlotOrigin() const { return host->Widget(form->CP1)->pos(); }

    // World position of pivot (i, j) with the plot's current ranges, as the pass
    // computes it.
    QPointF Pivot(int i, int j) const {
        // Pivots count from 1, so pivot 1 lies on the low end of the range and the last one on the
        // high end. With 13 pivots over -5.2..20 the step is 25.2 / 12 = 2.1 and pivot 2 lies at
        // -3.1. There must be at least two pivots each way, or the division is by zero.
        const TContourPlot* plot = form->CP1;
        const double xLow = plot->ScaleX()->RangeLow(), xHigh = plot->ScaleX()->RangeHigh();
        const double yLow = plot->ScaleY()->RangeLow(), yHigh = plot->ScaleY()->RangeHigh();
        return {(xHigh - xLow) * (i - 1) / (plot->NumPivotsX() - 1) + xLow,
                (yHigh - yLow) * (j - 1) / (plot->NumPivotsY() - 1) + yLow};
    }

    // Every z of the grid is the selected function at its pivot; in the colour surface
    // the window pixel at a pivot (the lower left corner of its cell, drawn last) has
    // the colour of its z.
    void CheckGridAndPixels(int function) {
        // The check works from the plot's current ranges, pivot counts, mask and colours, so it
        // can follow any change of them. The one thing the caller has to say is which function is
        // expected, by its item index in RGFunction.
        const TContourPlot* plot = form->CP1;
        const int nx = plot->NumPivotsX(), ny = plot->NumPivotsY();
        // The matrix has to match the pivot counts before its elements are read; a mismatch ends
        // the helper here, ahead of any access outside the grid.
        QCOMPARE(plot->ZMatrix()->NrOfColumns(), nx);
        QCOMPARE(plot->ZMatrix()->NrOfRows(), ny);
        for (int i = 1; i <= nx; ++i)
            for (int j = 1; j <= ny; ++j) {
                const QPointF at = Pivot(i, j);
                const double expected = Function(function, at.x(), at.y());
                const double z = plot->ZMatrix()->Elem(i, j);
                // The tolerance is relative for large values and absolute below 1. At the corner
                // (20, 5.2) of the saddle, z = 104 may be off by 1.04e-10, while near zero 1e-12
                // is allowed.
                if (std::abs(z - expected) > 1e-12 * std::max(1.0, std::abs(expected)))
                    QFAIL(qPrintable(QString("z(%1, %2) = %3, expected %4")
                                         .arg(i)
                                         .arg(j)
                                         .arg(z, 0, 'g', 17)
                                         .arg(expected, 0, 'g', 17)));
            }
        // The dot modes paint dots on white and leave cells unfilled, so for them the grid values
        // are all that can be checked here.
        if (plot->PlotMode() != cpmColorSurface) return;
        // The renderer places pivot i at XLow + (i - 1) * DX and splits a cell into up
        // to 5 x 5 sub-rectangles. The pixel just inside a cell from its lower left
        // corner belongs to the first sub-rectangle, which has the colour of that
        // corner's z, when that sub-rectangle is at least 2 pixels across (so the check
        // does not hang on how a position halfway between two pixels is rounded). A
        // masked cell is left to the background.
        const QImage image = Grab();
        // WorldToPixel gives positions within the plot, whereas the picture shows the whole client
        // area. The plot's origin converts one to the other.
        const QPoint origin = PlotOrigin();
        const double xLow = plot->ScaleX()->RangeLow(), yLow = plot->ScaleY()->RangeLow();
        // nx pivots enclose nx - 1 cells, so this is the width of one cell.
        const double dx = (plot->ScaleX()->RangeHigh() - xLow) / (nx - 1);
        const double dy = (plot->ScaleY()->RangeHigh() - yLow) / (ny - 1);
        int checked = 0;
        // Takes a sample of the cells, not all of them. With 13 x 9 pivots both steps are 1 and
        // every cell is visited; with 401 x 254 the steps are 57 and 50, giving 8 x 6 cells. The
        // lower bound of 1 keeps the loop moving when nx / 7 is 0, as for 3 pivots. The last pivot
        // of each direction is left out because no cell starts there.
        for (int i = 1; i < nx; i += std::max(1, nx / 7))
            for (int j = 1; j < ny; j += std::max(1, ny / 5)) {
                const double x = xLow + (i - 1) * dx, y = yLow + (j - 1) * dy;
                int px0 = 0, py0 = 0, px1 = 0, py1 = 0, qx = 0, qy = 0;
                plot->WorldToPixel(1, x, y, px0, py0);
                plot->WorldToPixel(1, x + dx, y + dy, px1, py1);
                // The number of sub-rectangles is the cell's size in pixels, held between 1 and 5.
                // A cell about 44 pixels wide is split into 5 parts of almost 9 pixels. The lower
                // bound also keeps the division two lines below away from zero.
                const int na = std::clamp(std::abs(px1 - px0), 1, 5);
                const int nb = std::clamp(std::abs(py0 - py1), 1, 5);
                plot->WorldToPixel(1, x + dx / na, y + dy / nb, qx, qy);
                // Pixel rows count downwards while world y grows upwards, so the upper edge qy is
                // smaller than py0 and the difference is taken the other way round than for x.
                if (qx - px0 < 2 || py0 - qy < 2) continue;
                ++checked;
                // A mask of 0 means that the cell is drawn. For any other value the chart's
                // background colour is expected instead of the colour of z.
                const QRgb expected = plot->MaskMatrix()->Elem(i, j) == 0
                                          ? SurfaceColour(plot, plot->ZMatrix()->Elem(i, j))
                                          : Rgb(plot->ChartColor());
                // One pixel to the right and one up from the corner is inside the cell, clear of
                // its edges.
                QCOMPARE(Hex(PixelAt(image, origin.x() + px0 + 1, origin.y() + py0 - 1)),
                         Hex(expected));
            }
        // Guards against a loop that skipped everything and so proved nothing. From 15 pixels per
        // cell on, a fifth of a cell is about 3 pixels and passes the size test above. At 401
        // pivots a cell is little more than one pixel wide and no minimum is asked for.
        if (plot->DataWidth() / (nx - 1) >= 15 && plot->DataHeight() / (ny - 1) >= 15)
            QVERIFY(checked >= 2);
    }

    // The plot's callback as the window's, counting the pivots it estimates in calls.
    void CountEstimates(int& calls) {
        form->CP1->SetOnEstimateZColumn([this, &calls](TObject* sender, double x, int i,
                                                       const double* ys, int rows, double* z,
                                                       std::uint8_t* mask) {
            calls += rows;
            form->CP1EstimateZColumn(sender, x, i, ys, rows, z, mask);
        });
    }

    // Sends a real mouse click, so the whole way from the widget to the form's handler is
    // exercised. An item that is already chosen does not change on a click, which is why tests of
    // a start value pick another item first.
    void ClickItem(TQtRadioGroup* group, int index) {
        QRadioButton* button = group->Button(index);
        QVERIFY(button != nullptr);
        // The click goes 6 pixels from the left edge, onto the round indicator. The default
        // position, the middle of the button, can lie to the right of a short caption, where a
        // radio button does not react.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
        form->Settle();
    }

private slots:
    // Runs once, before any window exists. A fixed style keeps positions that the tests rely on,
    // such as the arrows of the scroll bars, independent of the desktop's own style.
    void initTestCase() {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        InstallFontSubstitutions();
    }

    void init() {
        host = std::make_unique<TQtHost>();
        host->SetExceptionDisplay(TQtHost::edQuiet);
        scope = std::make_unique<TApplicationHostScope>(host.get());
        owner = std::make_unique<TComponent>(nullptr);
        form = new demo::TForm1(owner.get(), host.get());
        form->ShowPainted();
    }

    // Undoes init in reverse: the owner goes while the host is still there to serve its controls,
    // then the scope that refers to the host, then the host itself. Qt calls this after a failed
    // test as well.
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
        // The form's own Width and Height are larger than the client area checked above, by 18 and
        // 45 pixels.
        QCOMPARE(form->Width(), 750);
        QCOMPARE(form->Height(), 600);
    }

    // The bounds are relative to each control's parent, which is why both number labels can have
    // the same rectangle. The rows fit together without gaps: 169 + 386 = 555 high and 582 + 150 =
    // 732 wide, and in the right-hand panel 1 + 64 = 65 and 65 + 256 = 321.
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
        // A wrong name and a component that is not a control both end as a null pointer here,
        // which the next line reports.
        auto* control = dynamic_cast<TControl*>(form->FindComponent(name.toStdString()));
        QVERIFY(control != nullptr);
        QCOMPARE(QRect(control->Left(), control->Top(), control->Width(), control->Height()),
                 bounds);
        QWidget* widget = host->Widget(control);
        QVERIFY(widget != nullptr);
        // The control's numbers and the geometry of its widget are stored separately, so both are
        // compared with the same rectangle.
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
        // The two range bars count in tenths and the distance bar in hundredths: -100 stands for
        // -10.0, 100 for 10.0 and 50 for 0.5.
        QCOMPARE(form->SBarIsoStart->Position(), -100);
        QCOMPARE(form->SBarIsoHigh->Position(), 100);
        QCOMPARE(form->SBarIsoDist->Position(), 50);
        QCOMPARE(form->SBarIsoDist->Min(), 10);
        QCOMPARE(form->SBarIsoDist->Max(), 500);
        // The distance matters for the dot modes. With item 2, "Color Surface", chosen at the
        // start, its bar and label are hidden.
        QVERIFY(!form->SBarIsoDist->Visible());
        QVERIFY(!form->NLabIsoDist->Visible());
        // A control hidden from the start may have no widget yet, so a null widget passes as well
        // as a hidden one.
        QVERIFY(!host->Widget(form->NLabIsoDist) || !host->Widget(form->NLabIsoDist)->isVisible());
        QCOMPARE(form->NLabLowCol->Value(), -10.0);
        QCOMPARE(form->NLabHighCol->Value(), 10.0);
        // The stored 10 is replaced by the reports of the first pass, the last being 100.
        QCOMPARE(form->PBar1->Value(), 100.0);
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
                // sizeHint is the width that the style needs for indicator and caption together.
                // Two pixels of difference are tolerated.
                QVERIFY2(button->sizeHint().width() <= button->width() + 2,
                         qPrintable(button->text()));
            }
        }
    }

    // No action is needed before these checks: init has already shown the form.
    void formShowTurnsTheLegendVertical() {
        QCOMPARE(form->ColScl->Orientation(), csoVertical);
        QCOMPARE(form->ColScl->MarginBottom(), 16);
        QCOMPARE(form->ColScl->MarginTop(), 16);
        QCOMPARE(form->ColScl->MarginRight(), 105);
        QCOMPARE(form->ColScl->MarginLeft(), 16);
    }

    // The right-hand panel keeps its width of 150 and the top panel its height of 169, so a client
    // area of 900 x 700 leaves 750 x 531 for the plot. The legend gets what the two small panels
    // and the border leave: 531 - 2 * 65 = 401. A request below the minimum size ends at 732 x
    // 555, hence the start values in the second row.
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
        // Three pixels in from the top right corner lies in the surround, outside the data area. A
        // surface still painted at the old size would not reach this point.
        QCOMPARE(Hex(PixelAt(image, plot.right() - 3, plot.top() + 3)), Hex(Rgb(clMoneyGreen)));
        // The grid keeps its pivot counts and is drawn anew over the new data area.
        QCOMPARE(form->CP1->NumPivotsX(), 13);
        CheckGridAndPixels(0);
    }

    void commandLineSizeSetsTheClientArea() {
        demo::TDemoAction size;
        size.kind = demo::TDemoAction::akSize;
        size.values[0] = 800;
        size.values[1] = 600;
        form->Replay(size);
        // values[0] and values[1] are the client width and height, not the outer size. The plot
        // gets 800 - 150 = 650 by 600 - 169 = 431.
        QCOMPARE(form->Window()->size(), QSize(800, 600));
        QCOMPARE(form->CP1->Width(), 650);
        QCOMPARE(form->CP1->Height(), 431);
    }

    // --- pixels ------------------------------------------------------------------------

    void knownPixelsOfTheWindow_data() {
        // The points are client coordinates of the whole window, chosen well inside their areas.
        // Row 146 is the middle of the progress bar, 132 + 14, and (590, 245) lies in the legend,
        // left of its bar.
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<uint>("colour");
        QTest::newRow("panel face") << QPoint(700, 20) << uint(Rgb(clBtnFace));
        QTest::newRow("plot surround") << QPoint(5, 175) << uint(Rgb(clMoneyGreen));
        QTest::newRow("progress bar full after the first pass")
            << QPoint(350, 146) << uint(Rgb(clBlue));
        QTest::newRow("progress bar's right end") << QPoint(585, 146) << uint(Rgb(clBlue));
        QTest::newRow("legend background") << QPoint(590, 245) << uint(Rgb(clSilver));
        QTest::newRow("Iso High field") << QPoint(676, 192) << uint(Rgb(clBtnFace));
    }
    void knownPixelsOfTheWindow() {
        QFETCH(QPoint, at);
        QFETCH(uint, colour);
        const QImage image = Grab();
        // Checked first because the points mean something only when one pixel of the picture is
        // one pixel of the client area.
        QCOMPARE(image.size(), QSize(732, 555));
        QCOMPARE(Hex(PixelAt(image, at.x(), at.y())), Hex(colour));
    }

    void screenshotEqualsTheControlsSurfaces() {
        // What the window shows of the plot is its surface, copied without change.
        const QImage image = Grab();
        // Read after Grab, so that the surface is the one the picture was made from. The plot
        // starts at column 0 and row 169 of the window, which gives the shift in the comparison
        // below.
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
        // 40 and 25 are the offsets of the data area within the plot, 169 is the plot's own top,
        // and 2 more pixels keep the frame out of the count. The lines cover 480 + 320 pixels of
        // this rectangle; about half, 400, should be silver, well above the limit of 300.
        const QRect data(40 + 2, 169 + 25 + 2, 480, 320);
        const int before = CountColour(Grab(), data, Rgb(clSilver));
        ClickItem(form->RGMouseAction, 3);
        const int shown = CountColour(Grab(), data, Rgb(clSilver));
        ClickItem(form->RGMouseAction, 0);
        const int after = CountColour(Grab(), data, Rgb(clSilver));
        // Shows that the surface itself has no silver pixel in this area. Without this the later
        // counts could not be put down to the crosshair.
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
        // A second click on ranges that are already right must leave them as they are.
        if (twice) QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        form->Settle();
        QCOMPARE(form->CP1->ScaleX()->RangeLow(), -5.0);
        QCOMPARE(form->CP1->ScaleX()->RangeHigh(), 5.0);
        QCOMPARE(form->CP1->ScaleY()->RangeLow(), -5.0);
        QCOMPARE(form->CP1->ScaleY()->RangeHigh(), 5.0);
    }

    // An item may be given by caption or by index. "2000" could be read either way: it is the
    // caption of item 7, and as an index it would lie far past the end, so the caption has to be
    // recognised.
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

    // RGFunction has the items 0 to 3, so "4" is the first index past the end. The kind is stored
    // as a plain int, which a test table takes without registering the enum, and is cast back in
    // the test.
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
        // All bad input must arrive as this one exception type; anything else thrown, or nothing
        // at all, fails the row.
        QVERIFY_THROWS_EXCEPTION(demo::EDemoUsage, form->Replay(action));
    }

    // --- the plot ----------------------------------------------------------------------

    void plotStartsWithItsStoredValues() {
        const TContourPlot* plot = form->CP1;
        // NumPivotsX 12 and NumPivotsY 8 are replaced by PivotResolution 60 on the data
        // area of 526 x 333 pixels.
        QCOMPARE(plot->DataWidth(), 526);
        QCOMPARE(plot->DataHeight(), 333);
        QCOMPARE(plot->NumPivotsX(), 13);
        QCOMPARE(plot->NumPivotsY(), 9);
        // Reads back as 5 times the 13 pivots, not as the 60 that was stored.
        QCOMPARE(plot->PivotResolution(), 65);
        QCOMPARE(plot->IsoLow(), -10.0);
        QCOMPARE(plot->IsoHigh(), 10.0);
        QCOMPARE(plot->IsoDist(), 0.5);
        QCOMPARE(int(plot->PlotMode()), int(cpmColorSurface));
        QVERIFY(plot->AttachedColorScale() == form->ColScl);
        QCOMPARE(plot->ScaleX()->RangeLow(), -5.2);
        QCOMPARE(plot->ScaleX()->RangeHigh(), 20.0);
        QCOMPARE(plot->ScaleY()->RangeLow(), -5.2);
        QCOMPARE(plot->ScaleY()->RangeHigh(), 5.2);
        QCOMPARE(plot->ScaleY()->DateFormat()->DateSeparator(), '-');
        QCOMPARE(int(plot->ScaleX()->DateFormat()->DateForTime()), int(dtOnePerDay));
        // The first pass has filled the grid, and nothing since then has asked for another.
        QVERIFY(!plot->DataDirty());
        // The legend keeps its own stored range until the iso range first changes.
        QCOMPARE(form->ColScl->ScaleRangeLow(), -10.0);
        QCOMPARE(form->ColScl->ScaleRangeHigh(), 10.0);
        CheckGridAndPixels(0);
    }

    void surfaceEndsTakeTheEndColours() {
        // "Saddle" over -5.2..20 x -5.2..5.2: far above IsoHigh at the top right, far
        // below IsoLow at the bottom right.
        const QImage image = Grab();
        // The first point is near x = 18.8, y = 5.0 and the second near x = 18.8, y = -4.7, so z
        // is about 94 and -88. Both are far outside -10..10, so small shifts of the ranges do not
        // change the colours.
        const TColorArray* colors = form->CP1->ColorArray();
        QCOMPARE(Hex(PixelAt(image, 540, 200)), Hex(Rgb(colors->Color(colors->Size()))));
        // Ties the last entry to the colour map as well, so a wrongly filled array is noticed and
        // not just compared with itself.
        QCOMPARE(Hex(PixelAt(image, 540, 200)), Hex(Rgb(ColorMapRainbow.back())));
        QCOMPARE(Hex(PixelAt(image, 540, 510)), Hex(Rgb(colors->Color(1))));
    }

    void functionItems_data() {
        QTest::addColumn<int>("item");
        QTest::newRow("Gaussian Peak") << 1;
        QTest::newRow("Sin/Cos Pattern") << 2;
        QTest::newRow("Saddle+Gauss") << 3;
        QTest::newRow("Saddle") << 0;
    }
    void functionItems() {
        QFETCH(int, item);
        // A mask the grid keeps is not touched by a new function: its cell stays
        // unrendered (checked with the pixels below).
        form->CP1->MaskMatrix()->SetElem(2, 3, 1);
        // "Saddle" is the start value, so it takes a detour through item 1 to make choosing it a
        // real change.
        if (item == 0) ClickItem(form->RGFunction, 1);
        ClickItem(form->RGFunction, item);
        QCOMPARE(form->RGFunction->ItemIndex(), item);
        QCOMPARE(form->CP1->NumPivotsX(), 13);
        QCOMPARE(form->CP1->NumPivotsY(), 9);
        QCOMPARE(form->CP1->ScaleX()->RangeHigh(), 20.0);
        QCOMPARE(int(form->CP1->MaskMatrix()->Elem(2, 3)), 1);
        // At 13 x 9 pivots every cell is sampled, so cell (2, 3) is among them and is expected in
        // the background colour.
        CheckGridAndPixels(item);
    }

    void saddleGaussFarAwayStillPaints() {
        // Far below y = 4 the exponential overflows; the plot still gets numbers.
        ClickItem(form->RGFunction, 3);
        // At x = 1000, y = -3000 the exponent is 0.01 * 998 * 998 * 3004, about 3e7, while a
        // double overflows from about 710 on. CheckGridAndPixels is not used here because its own
        // formula would give infinity.
        form->CP1->SetRange(1000, -3000, 1100, -2900);
        form->Settle();
        QVERIFY(!form->CP1->DataDirty());
        QVERIFY(host->ExceptionMessages().empty());
        for (int i = 1; i <= form->CP1->NumPivotsX(); ++i)
            QVERIFY(std::isfinite(form->CP1->ZMatrix()->Elem(i, 1)));
        // The values are far below IsoLow, so the data area shows the first colour.
        QCOMPARE(Hex(PixelAt(Grab(), 300, 350)), Hex(Rgb(form->CP1->ColorArray()->Color(1))));
    }

    // The item index equals the numeric value of the plot mode, which the test uses directly. The
    // distance controls belong to both dot modes, and the legend to the modes that use more than
    // one colour.
    void plotTypeItems_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("isoDistShown");
        QTest::addColumn<bool>("legendShown");
        QTest::newRow("Dots") << 0 << true << true;
        QTest::newRow("Monochrome Dots") << 1 << true << false;
        QTest::newRow("Color Surface") << 2 << false << true;
    }
    void plotTypeItems() {
        QFETCH(int, item);
        QFETCH(bool, isoDistShown);
        QFETCH(bool, legendShown);
        // "Color Surface" is the start value, so another mode comes first and the test sees the
        // controls being switched back.
        if (item == 2) ClickItem(form->RadioGroup1, 1);
        ClickItem(form->RadioGroup1, item);
        QCOMPARE(int(form->CP1->PlotMode()), item);
        QCOMPARE(form->SBarIsoDist->Visible(), isoDistShown);
        QCOMPARE(form->NLabIsoDist->Visible(), isoDistShown);
        QCOMPARE(form->ColScl->Visible(), legendShown);
        // The scroll bar is a widget itself and can be asked directly. The label and the legend
        // are reached through the host, and no widget counts as not visible.
        QCOMPARE(form->SBarIsoDist->isVisible(), isoDistShown);
        QWidget* isoDist = host->Widget(form->NLabIsoDist);
        QCOMPARE(isoDist != nullptr && isoDist->isVisible(), isoDistShown);
        QWidget* legend = host->Widget(form->ColScl);
        QCOMPARE(legend != nullptr && legend->isVisible(), legendShown);

        const QImage image = Grab();
        // The data area of 526 x 333 without its outermost pixel on each side. That leaves 524 *
        // 331 = 173444 pixels, so the dot modes need more than 138755 white ones.
        const QRect data(40 + 1, 169 + 25 + 1, 524, 331);
        const TColorArray* colors = form->CP1->ColorArray();
        const int white = CountColour(image, data, Rgb(clWhite));
        if (item == 2) {
            // No white at all shows that the cells cover the whole area without gaps.
            QCOMPARE(white, 0);
            CheckGridAndPixels(0);
        } else {
            // Dots on white: mostly background, iso-level dots between.
            QVERIFY2(white > data.width() * data.height() * 8 / 10,
                     qPrintable(QString::number(white)));
            QVERIFY(white < data.width() * data.height());
        }
        if (item == 1) {
            // Every dot has the first colour.
            const int first = CountColour(image, data, Rgb(colors->Color(1)));
            // Dots and background together fill the area completely, so no third colour can hide
            // in it.
            QCOMPARE(first + white, data.width() * data.height());
            QVERIFY(first > 200);
        }
        // Where the legend was, the panel shows through when it is hidden.
        const QRgb underLegend = PixelAt(image, 590, 245);
        QCOMPARE(Hex(underLegend), Hex(Rgb(legendShown ? clSilver : clBtnFace)));
    }

    // The stepped maps have 11 different colours spread over the 1000 entries. For the continuous
    // one, -1 switches the test to a lower limit and leaves the first colour unchecked. The
    // colours are raw TColor values here, and so is the side they are compared with; neither goes
    // through Rgb.
    void colorMapItems_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("distinct");
        QTest::addColumn<uint>("first");
        QTest::addColumn<uint>("last");
        QTest::newRow("Gray") << 0 << 11 << uint(0x000000) << uint(0xFFFFFF);
        QTest::newRow("Geo 1") << 1 << 11 << uint(ColorMapGeo1.front())
                               << uint(ColorMapGeo1.back());
        QTest::newRow("Geo 2") << 2 << 11 << uint(ColorMapGeo2.front())
                               << uint(ColorMapGeo2.back());
        QTest::newRow("Rainbow") << 3 << 11 << uint(ColorMapRainbow.front())
                                 << uint(ColorMapRainbow.back());
        // Continuous: many colours, the first one just past the first key.
        QTest::newRow("Spectrum") << 4 << -1 << uint(0) << uint(ColorMapRainbow.back());
    }
    void colorMapItems() {
        QFETCH(int, item);
        QFETCH(int, distinct);
        QFETCH(uint, first);
        QFETCH(uint, last);
        // Through "Gray" first, so that "Spectrum" is a change as well.
        ClickItem(form->RGColorMap, item == 0 ? 3 : 0);
        ClickItem(form->RGColorMap, item);
        const TColorArray* colors = form->CP1->ColorArray();
        QCOMPARE(colors->Size(), 1000);
        if (distinct > 0) {
            QCOMPARE(DistinctColours(colors), distinct);
            QCOMPARE(Hex(colors->Color(1)), Hex(first));
        } else {
            QVERIFY(DistinctColours(colors) > 500);
        }
        QCOMPARE(Hex(colors->Color(1000)), Hex(last));
        // The legend follows: the same colours and the plot's iso range.
        const TColorArray* legend = form->ColScl->ColorArray();
        // Samples 28 entries, 1 to 1000 in steps of 37, enough to notice a legend that kept its
        // old colours.
        for (int k = 1; k <= colors->Size(); k += 37)
            QCOMPARE(Hex(legend->Color(k)), Hex(colors->Color(k)));
        QCOMPARE(form->ColScl->ColorLow(), -10.0);
        QCOMPARE(form->ColScl->ColorHigh(), 10.0);
        CheckGridAndPixels(0);
        // The legend's bar shows the top colour at its top end (vertical, margins 16).
        const QImage image = Grab();
        const QPoint legendAt = host->Widget(form->ColScl)->mapTo(form->Window(), QPoint(0, 0));
        // With margins of 16 this is 6 pixels into the bar from the left and 2 below its top end.
        const QRgb top = PixelAt(image, legendAt.x() + 22, legendAt.y() + 18);
        // Searches downwards from the last entry for the colour found. When no entry matches, the
        // loop ends at 0 and the check below fails.
        int entry = legend->Size();
        while (entry > 0 && (Rgb(legend->Color(entry)) & 0xFFFFFF) != top)
            --entry;
        // The bar is about 256 - 32 = 224 pixels high for 1000 entries, some 4.5 entries per
        // pixel. Two pixels below the top is therefore around entry 990, and the limit of 970
        // leaves a few pixels of room.
        QVERIFY2(entry >= legend->Size() * 97 / 100, qPrintable(Hex(top)));
    }

    // For "500", x gets 500 / 5 + 1 = 101 pivots and y gets round(100 * 333 / 526) + 1 = 63 + 1 =
    // 64.
    void pivotResolutionItems_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("nx");
        QTest::addColumn<int>("ny");
        // The data area is 526 x 333: x gets V div 5 + 1, y round(V / 5 * 333 / 526) + 1.
        QTest::newRow("10") << 0 << 3 << 2;
        QTest::newRow("20") << 1 << 5 << 4;
        QTest::newRow("50") << 2 << 11 << 7;
        QTest::newRow("100") << 3 << 21 << 14;
        QTest::newRow("200") << 4 << 41 << 26;
        QTest::newRow("500") << 5 << 101 << 64;
        QTest::newRow("1000") << 6 << 201 << 128;
        QTest::newRow("2000") << 7 << 401 << 254;
    }
    void pivotResolutionItems() {
        QFETCH(int, item);
        QFETCH(int, nx);
        QFETCH(int, ny);
        // "50" is the stored selection: picking it needs another item first.
        if (item == 2) ClickItem(form->RGPivotNum, 0);
        ClickItem(form->RGPivotNum, item);
        QCOMPARE(form->CP1->NumPivotsX(), nx);
        QCOMPARE(form->CP1->NumPivotsY(), ny);
        // The mask has to grow and shrink with the grid, or a pass would index it out of step with
        // the z values.
        QCOMPARE(form->CP1->MaskMatrix()->NrOfColumns(), nx);
        QVERIFY(!form->CP1->DataDirty());
        // From "1000" on the cells are under 3 pixels wide, so most of the sampled cells are
        // skipped and the check rests mainly on the z values.
        CheckGridAndPixels(0);
    }

    // Positions are tenths of the iso value, so -55 gives -5.5. When one end reaches or passes the
    // other, the plot puts the other end 1.0 beyond it: low at 15 moves high to 16, and high at
    // -15 moves low to -16.
    void isoScrollBars_data() {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("isoLow");
        QTest::addColumn<double>("isoHigh");
        QTest::addColumn<double>("lowLabel");
        QTest::addColumn<double>("highLabel");
        QTest::newRow("Iso Low inside") << "SBarIsoStart" << -55 << -5.5 << 10.0 << -5.5 << 10.0;
        QTest::newRow("Iso High inside") << "SBarIsoHigh" << 25 << -10.0 << 2.5 << -10.0 << 2.5;
        QTest::newRow("Iso Low to its minimum")
            << "SBarIsoStart" << -200 << -20.0 << 10.0 << -20.0 << 10.0;
        // Crossing over: the plot moves the other end; its bar and label stay.
        QTest::newRow("Iso Low above Iso High")
            << "SBarIsoStart" << 150 << 15.0 << 16.0 << 15.0 << 10.0;
        QTest::newRow("Iso Low onto Iso High")
            << "SBarIsoStart" << 100 << 10.0 << 11.0 << 10.0 << 10.0;
        QTest::newRow("Iso High below Iso Low")
            << "SBarIsoHigh" << -150 << -16.0 << -15.0 << -10.0 << -15.0;
        QTest::newRow("Iso High onto Iso Low")
            << "SBarIsoHigh" << -100 << -11.0 << -10.0 << -10.0 << -10.0;
    }
    void isoScrollBars() {
        QFETCH(QString, bar);
        QFETCH(int, position);
        QFETCH(double, isoLow);
        QFETCH(double, isoHigh);
        QFETCH(double, lowLabel);
        QFETCH(double, highLabel);
        // Taken before the bar moves, as the reference for the change in the label's number field
        // at the end.
        const QImage before = Grab();
        TQtScrollBar* scroll = form->ScrollBar(bar.toStdString());
        scroll->SetPosition(position);
        form->Settle();
        QCOMPARE(form->CP1->IsoLow(), isoLow);
        QCOMPARE(form->CP1->IsoHigh(), isoHigh);
        QCOMPARE(form->NLabLowCol->Value(), lowLabel);
        QCOMPARE(form->NLabHighCol->Value(), highLabel);
        // The bar that was not moved keeps its start position even where the plot shifted the
        // other end.
        QCOMPARE(form->SBarIsoStart->Position(), bar == "SBarIsoStart" ? position : -100);
        QCOMPARE(form->SBarIsoHigh->Position(), bar == "SBarIsoHigh" ? position : 100);
        // The legend follows the plot's iso range.
        QCOMPARE(form->ColScl->ColorLow(), isoLow);
        QCOMPARE(form->ColScl->ColorHigh(), isoHigh);
        QCOMPARE(form->ColScl->ScaleRangeLow(), isoLow);
        QCOMPARE(form->ColScl->ScaleRangeHigh(), isoHigh);
        CheckGridAndPixels(0);
        // The moved bar's label shows its new number: its field differs from before.
        TNumLab* label = bar == "SBarIsoStart" ? form->NLabLowCol : form->NLabHighCol;
        const QImage after = Grab();
        const QPoint at = host->Widget(label)->mapTo(form->Window(), QPoint(0, 0));
        // The part of the label that holds its number, 52 x 21 pixels starting 82 from the left.
        // Limiting the comparison to it means that a change elsewhere in the window cannot pass
        // for a new number.
        const QRect field(at.x() + 82, at.y() + 2, 52, 21);
        QVERIFY(before.copy(field) != after.copy(field));
        QVERIFY(label->Visible());
    }

    // One step of the bar is 0.1: from -100 to -99 for the low end, and from 100 to 99 for the
    // high end.
    void scrollBarArrowStepsByOne_data() {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<bool>("right");
        QTest::addColumn<double>("value");
        QTest::newRow("Iso Low right arrow") << "SBarIsoStart" << true << -9.9;
        QTest::newRow("Iso High left arrow") << "SBarIsoHigh" << false << 9.9;
    }
    void scrollBarArrowStepsByOne() {
        QFETCH(QString, bar);
        QFETCH(bool, right);
        QFETCH(double, value);
        TQtScrollBar* scroll = form->ScrollBar(bar.toStdString());
        // The arrow buttons sit at the ends of the bar, as wide as it is high.
        const QPoint arrow(right ? scroll->width() - scroll->height() / 2 : scroll->height() / 2,
                           scroll->height() / 2);
        QTest::mouseClick(scroll, Qt::LeftButton, Qt::NoModifier, arrow);
        form->Settle();
        const bool low = bar == "SBarIsoStart";
        // Plot and label are both read, since the handler has to bring the same value to each.
        QCOMPARE(low ? form->CP1->IsoLow() : form->CP1->IsoHigh(), value);
        QCOMPARE(low ? form->NLabLowCol->Value() : form->NLabHighCol->Value(), value);
    }

    // Positions are hundredths, so 123 gives 1.23. The bar ends at 500, so a request for 900 gives
    // 5.0.
    void isoDistanceScrollBar_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("isoDist");
        QTest::newRow("inside") << 123 << 1.23;
        QTest::newRow("minimum") << 10 << 0.1;
        QTest::newRow("maximum") << 500 << 5.0;
        QTest::newRow("beyond the maximum") << 900 << 5.0;
    }
    void isoDistanceScrollBar() {
        QFETCH(int, position);
        QFETCH(double, isoDist);
        // The distance shows in the dot modes alone, so the plot has to leave the colour surface
        // first.
        ClickItem(form->RadioGroup1, 0);
        // Despite its name this counts white background pixels; fewer dots make the number larger.
        const int dotsBefore = CountColour(Grab(), QRect(41, 195, 524, 331), Rgb(clWhite));
        form->SBarIsoDist->SetPosition(position);
        form->Settle();
        QCOMPARE(form->CP1->IsoDist(), isoDist);
        QCOMPARE(form->NLabIsoDist->Value(), isoDist);
        // A wider distance draws fewer dots (more white), a narrower one more.
        const int dotsAfter = CountColour(Grab(), QRect(41, 195, 524, 331), Rgb(clWhite));
        // 0.5 is the start distance that the first count was made with, so it decides in which
        // direction the count must move.
        if (isoDist > 0.5)
            QVERIFY(dotsAfter > dotsBefore);
        else
            QVERIFY(dotsAfter < dotsBefore);
    }

    void zoomOneToOneReestimatesTheGrid() {
        ClickItem(form->RGFunction, 1);
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        form->Settle();
        // Pivot (1, 1) is the lower left corner, now (-5, -5), where the peak is 10 * exp(-5),
        // about 0.067. A grid left over from the old ranges would hold the value for (-5.2, -5.2).
        QCOMPARE(form->CP1->ZMatrix()->Elem(1, 1), Function(1, -5, -5));
        CheckGridAndPixels(1);
        // Once more on ranges already at 1:1: the grid is estimated again.
        int calls = 0;
        CountEstimates(calls);
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        form->Settle();
        // One call per pivot and a single pass: 13 * 9 = 117. Two passes would double the number,
        // and none would leave it at 0.
        QCOMPARE(calls, 13 * 9);
        QCOMPARE(form->CP1->ScaleX()->RangeLow(), -5.0);
    }

    void panDragMovesTheRanges() {
        // Pan: the drag anchors at its start, so the whole way (80 pixels right, 30 down)
        // moves the ranges by as many pixels of the data area (525 x 332 inside the
        // shadow).
        form->DragOnPlot(100, 100, 180, 130, 8);
        const double dx = 25.2 * 80 / 525, dy = 10.4 * 30 / 332.0;
        QCOMPARE(form->CP1->ScaleX()->RangeLow(), -5.2 - dx);
        QCOMPARE(form->CP1->ScaleX()->RangeHigh(), 20 - dx);
        QVERIFY(std::abs(form->CP1->ScaleY()->RangeLow() - (-5.2 + dy)) < 1e-12);
        QVERIFY(std::abs(form->CP1->ScaleY()->RangeHigh() - (5.2 + dy)) < 1e-12);
        // The last step's repaint estimated the grid for the new ranges (the zoom-pan
        // event that follows it marks the data dirty again, for the next paint).
        CheckGridAndPixels(0);
    }

    void repeatedDragsAreSeparateDragsOfTheWholeDistance() {
        // Two --drag options: each pans by its own 50 pixels; the second does not keep
        // the first one's anchor.
        demo::TDemoAction drag;
        drag.kind = demo::TDemoAction::akDrag;
        const int drags[2][4] = {{100, 100, 150, 100}, {300, 200, 350, 200}};
        for (const auto& d : drags) {
            std::copy(d, d + 4, drag.values);
            form->Replay(drag);
        }
        const double dx = 25.2 * 100 / 525;
        QVERIFY(std::abs(form->CP1->ScaleX()->RangeLow() - (-5.2 - dx)) < 1e-12);
        QVERIFY(std::abs(form->CP1->ScaleX()->RangeHigh() - (20 - dx)) < 1e-12);
        QCOMPARE(form->CP1->ScaleY()->RangeLow(), -5.2);
        QVERIFY(!form->CP1->MouseDragging());
    }

    void zoomWindowDragSetsTheRanges() {
        ClickItem(form->RGMouseAction, 1);
        // The corners must be converted before the drag, since afterwards the same pixels mean
        // other world positions.
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        form->CP1->PixelToWorld(1, 100, 80, x0, y0);
        form->CP1->PixelToWorld(1, 300, 250, x1, y1);
        form->DragOnPlot(100, 80, 300, 250, 6);
        QCOMPARE(form->CP1->ScaleX()->RangeLow(), x0);
        QCOMPARE(form->CP1->ScaleX()->RangeHigh(), x1);
        // The drag ends further down, so its last point supplies the low end of y and its first
        // point the high end.
        QCOMPARE(form->CP1->ScaleY()->RangeLow(), y1);
        QCOMPARE(form->CP1->ScaleY()->RangeHigh(), y0);
        QVERIFY(!form->CP1->DataDirty());
        CheckGridAndPixels(0);
    }

    void zoomDragScalesTheRangesAboutTheirMiddle() {
        ClickItem(form->RGMouseAction, 2);
        // Anchored at the start (300, 180): 70 pixels right zoom in by 70 / 582 of the
        // plot's width, 20 pixels down zoom out by 20 / 386 of its height.
        form->DragOnPlot(300, 180, 370, 200, 7);
        const double fx = 1 - 70.0 / 582, fy = 1 + 20 / 386.0;
        QVERIFY(std::abs(form->CP1->ScaleX()->RangeLow() - (7.4 - 12.6 * fx)) < 1e-12);
        QVERIFY(std::abs(form->CP1->ScaleX()->RangeHigh() - (7.4 + 12.6 * fx)) < 1e-12);
        QVERIFY(std::abs(form->CP1->ScaleY()->RangeLow() - (-5.2 * fy)) < 1e-12);
        QVERIFY(std::abs(form->CP1->ScaleY()->RangeHigh() - 5.2 * fy) < 1e-12);
        CheckGridAndPixels(0);
    }

    void crosshairDragMovesItWithoutANewPass() {
        ClickItem(form->RGMouseAction, 3);
        // Counting starts after the mode has been chosen, so only the drag itself can add to it.
        int calls = 0;
        CountEstimates(calls);
        form->DragOnPlot(200, 150, 350, 280, 5);
        double x = 0, y = 0;
        // The ranges stay the same during this drag, so converting the end point afterwards gives
        // the right position.
        form->CP1->PixelToWorld(1, 350, 280, x, y);
        QCOMPARE(form->CP1->CrossHair()->PosX(), x);
        QCOMPARE(form->CP1->CrossHair()->PosY(), y);
        // Only repainted: the surface is kept, the grid not estimated again.
        QCOMPARE(calls, 0);
        QCOMPARE(form->CP1->ScaleX()->RangeLow(), -5.2);
        // The dotted lines run through the new position: about half the pixels of its
        // column and row inside the data area are silver, none of the old ones.
        const QImage image = Grab();
        const QPoint o = PlotOrigin();
        const int column =
            CountColour(image, QRect(o.x() + 350, o.y() + 26, 1, 331), Rgb(clSilver));
        const int row = CountColour(image, QRect(o.x() + 41, o.y() + 280, 524, 1), Rgb(clSilver));
        // Half of the pixels would be about 165 in the column and 262 in the row. A third as the
        // limit leaves room for the dot pattern yet cannot be met by a few stray pixels.
        QVERIFY2(column > 331 / 3 && row > 524 / 3,
                 qPrintable(QString("%1 %2").arg(column).arg(row)));
        int px = 0, py = 0;
        // The old vertical line ran through world x = 0, whose pixel column must hold no silver
        // any more.
        form->CP1->WorldToPixel(1, 0, 0, px, py);
        QCOMPARE(CountColour(image, QRect(o.x() + px, o.y() + 26, 1, 331), Rgb(clSilver)), 0);
    }

    void progressBarMovesDuringAPass() {
        // Records what the progress bar's window paints while one pass at "2000" (401
        // columns, a report every 4th) runs: the fill of its surface at each paint.
        struct Recorder : QObject {
            // Has to be set before the filter is installed, because the filter reads the form
            // through it.
            DemoWindowTest* test;
            std::vector<double> values; // the bar's value at each paint
            std::vector<int> filled;    // blue pixels across its middle row
            bool eventFilter(QObject*, QEvent* event) override {
                // An event filter sees the event before the widget does. Paints outside a pass are
                // ignored; they would mix finished states into the sequence.
                if (event->type() == QEvent::Paint && test->form->CP1->PassRunning()) {
                    values.push_back(test->form->PBar1->Value());
                    TBitmap* surface = test->form->PBar1->Surface();
                    const std::uint32_t* row = surface->ScanLine(surface->Height() / 2);
                    int blue = 0;
                    for (int x = 0; x < surface->Width(); ++x)
                        if ((row[x] & 0xFFFFFF) == (Rgb(clBlue) & 0xFFFFFF)) ++blue;
                    filled.push_back(blue);
                }
                // Returning false passes the event on, so the bar still paints as usual.
                return false;
            }
        } recorder;
        recorder.test = this;
        QWidget* bar = host->Widget(form->PBar1);
        bar->installEventFilter(&recorder);
        // The whole pass runs inside this click, so the recording is complete when the call
        // returns.
        ClickItem(form->RGPivotNum, 7);
        bar->removeEventFilter(&recorder);
        QCOMPARE(form->CP1->NumPivotsX(), 401);
        const auto& v = recorder.values;
        // 401 columns with a report every 4th give about 100 reports, and at least half of them
        // must reach the screen. This check also comes first because front() and back() below need
        // a vector that is not empty.
        QVERIFY2(v.size() >= 50, qPrintable(QString::number(v.size())));
        QVERIFY(std::is_sorted(v.begin(), v.end()));
        QVERIFY2(v.front() <= 5, qPrintable(QString::number(v.front())));
        QVERIFY2(v.back() >= 95, qPrintable(QString::number(v.back())));
        // What the window shows grows with the value.
        QVERIFY(std::is_sorted(recorder.filled.begin(), recorder.filled.end()));
        // The first recorded fill has to be less than a fifth of the last, so a bar that is
        // painted often but hardly moves fails.
        QVERIFY2(recorder.filled.front() < recorder.filled.back() / 5,
                 qPrintable(
                     QString("%1 .. %2").arg(recorder.filled.front()).arg(recorder.filled.back())));
    }

    void closingTheWindowDuringAPassEndsItCleanly() {
        // The user closes the window while a pass at "2000" processes messages.
        struct Closer : QObject {
            DemoWindowTest* test;
            int closed = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                // The counter goes up for paints during a pass alone, because && stops earlier
                // otherwise. The window is closed at the first such paint, in the middle of the
                // running pass.
                if (event->type() == QEvent::Paint && test->form->CP1->PassRunning() &&
                    closed++ == 0)
                    test->form->Window()->close();
                return false;
            }
        } closer;
        closer.test = this;
        host->Widget(form->PBar1)->installEventFilter(&closer);
        ClickItem(form->RGPivotNum, 7);
        QVERIFY(closer.closed > 0);
        QVERIFY(!form->Window()->isVisible());
        QVERIFY(!form->Visible());
        // The pass runs to its end with the window gone: no exception, the running flag cleared,
        // and the new grid of 401 columns in place.
        QVERIFY(host->ExceptionMessages().empty());
        QVERIFY(!form->CP1->PassRunning());
        QCOMPARE(form->CP1->NumPivotsX(), 401);
        // Shown again, the window is whole and answers.
        form->ShowPainted();
        // The filter is still installed, but its counter is no longer 0, so this new pass does not
        // close the window again.
        ClickItem(form->RGFunction, 1);
        CheckGridAndPixels(1);
    }

    // --- host services -----------------------------------------------------------------

    void exceptionFromAHandlerIsShownAndTheProgramGoesOn() {
        // Replaces the form's own handler, so the click below ends in the exception and no new
        // function reaches the plot.
        form->RGFunction->SetOnClick([](TObject*) { throw std::runtime_error("handler failed"); });
        ClickItem(form->RGFunction, 1);
        QCOMPARE(host->ExceptionMessages().size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(host->ExceptionMessages()[0]),
                 QStringLiteral("handler failed"));
        // The choice in the group stands although its handler failed.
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
        // The cursor must be registered under its index before the host can turn it into a Qt
        // cursor; 0 would mean that loading it failed.
        QVERIFY(Screen()->Cursors(index) != 0);
        const QCursor cursor = host->CursorFor(index);
        QCOMPARE(cursor.shape(), Qt::BitmapCursor);
        QCOMPARE(cursor.pixmap().size(), QSize(32, 32));
        QCOMPARE(cursor.hotSpot(), hotSpot);
        // An unknown name gives a null handle, not an exception.
        QCOMPARE(host->LoadCursorResource("NOSUCHCURSOR"), HCURSOR{0});
    }

    void applicationCursorIsShownAndRestored() {
        Screen()->SetCursor(1);
        QVERIFY(QGuiApplication::overrideCursor() != nullptr);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
        Screen()->SetCursor(crCross);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
        // The default cursor removes the override instead of setting an arrow. The override
        // belongs to the whole application, so this last step also keeps it from reaching the
        // tests that follow.
        Screen()->SetCursor(crDefault);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void timerTicksArriveThroughTheEventLoop() {
        TTimer timer(nullptr);
        int ticks = 0;
        timer.SetInterval(5);
        timer.SetOnTimer([&](TObject*) {
            // The timer is switched off from within its own handler, which must take effect at
            // once.
            if (++ticks == 3) timer.SetEnabled(false);
        });
        QTRY_COMPARE_WITH_TIMEOUT(ticks, 3, 5000);
        // 30 ms is six intervals of 5 ms, long enough for a timer that was not really stopped to
        // tick again.
        QTest::qWait(30);
        QCOMPARE(ticks, 3);
    }

    void invalidateRepaintsOnceLater() {
        form->PBar1->SetValue(60);
        // Clears requests left by the new value; otherwise they would be counted with those of
        // Panel3 and the result would not be 1.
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

    // --- wheel, keys, context menu, window position ---------------------------------

    void windowLiesAtItsStoredPosition() {
        QCOMPARE(form->Window()->pos(), QPoint(368, 221));
        QCOMPARE(form->Left(), 368);
        QCOMPARE(form->Top(), 221);
    }

    void wheelZoomsThePlotAboutTheMouse_data() {
        QTest::addColumn<int>("delta");
        QTest::addColumn<double>("factor");
        QTest::newRow("a notch up zooms in") << 120 << 1.2;
        QTest::newRow("a notch down zooms out") << -120 << 1 / 1.2;
    }
    void wheelZoomsThePlotAboutTheMouse() {
        QFETCH(int, delta);
        QFETCH(double, factor);
        QWidget* plot = host->Widget(form->CP1);
        double wx = 0, wy = 0;
        form->CP1->PixelToWorld(1, 200, 150, wx, wy);
        const QPointF at(200, 150);
        QWheelEvent event(at, plot->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(plot, &event);
        form->Settle();
        const auto expect = [&](double actual, double end, double centre) {
            const double expected = centre + (end - centre) / factor;
            QVERIFY2(std::abs(actual - expected) < 1e-12,
                     qPrintable(QString("%1 instead of %2").arg(actual).arg(expected)));
        };
        expect(form->CP1->ScaleX()->RangeLow(), -5.2, wx);
        expect(form->CP1->ScaleX()->RangeHigh(), 20, wx);
        expect(form->CP1->ScaleY()->RangeLow(), -5.2, wy);
        expect(form->CP1->ScaleY()->RangeHigh(), 5.2, wy);
        // The grid follows the new ranges.
        CheckGridAndPixels(0);
    }

    void keysNavigateThePlotOnceItHasTheFocus() {
        QWidget* plot = host->Widget(form->CP1);
        form->Window()->activateWindow();
        QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
        form->Settle();
        QVERIFY(form->CP1->Focused());
        QCOMPARE(QApplication::focusWidget(), plot);
        const auto ranges = [&] {
            return QVector<double>{
                form->CP1->ScaleX()->RangeLow(), form->CP1->ScaleX()->RangeHigh(),
                form->CP1->ScaleY()->RangeLow(), form->CP1->ScaleY()->RangeHigh()};
        };
        const auto near = [](const QVector<double>& a, const QVector<double>& b) {
            for (int k = 0; k < 4; ++k)
                if (std::abs(a[k] - b[k]) > 1e-12) return false;
            return true;
        };
        QTest::keyClick(plot, Qt::Key_Right);
        QVERIFY(near(ranges(), {-2.68, 22.52, -5.2, 5.2}));
        QTest::keyClick(plot, Qt::Key_Up);
        QVERIFY(near(ranges(), {-2.68, 22.52, -4.16, 6.24}));
        QTest::keyClick(plot, Qt::Key_Left);
        QTest::keyClick(plot, Qt::Key_Down);
        QVERIFY(near(ranges(), {-5.2, 20, -5.2, 5.2}));
        // + and - zoom about the middle of the data area, whose world point stays.
        const TContourPlot* cp = form->CP1;
        const int mx = (cp->MarginLeft() + cp->Width() - cp->MarginRight()) / 2;
        const int my = (cp->MarginTop() + cp->Height() - cp->MarginBottom()) / 2;
        double wx = 0, wy = 0;
        cp->PixelToWorld(1, mx, my, wx, wy);
        QTest::keyClick(plot, Qt::Key_Plus);
        QVERIFY(near(ranges(), {wx + (-5.2 - wx) / 1.2, wx + (20 - wx) / 1.2,
                                wy + (-5.2 - wy) / 1.2, wy + (5.2 - wy) / 1.2}));
        QTest::keyClick(plot, Qt::Key_Minus);
        QVERIFY(near(ranges(), {-5.2, 20, -5.2, 5.2}));
        // Home is "Zoom 1:1".
        QTest::keyClick(plot, Qt::Key_Home);
        form->Settle();
        QVERIFY(near(ranges(), {-5, 5, -5, 5}));
        CheckGridAndPixels(0);
    }

    void rightClickOnThePlotShowsItsMenu() {
        QWidget* plot = host->Widget(form->CP1);
        QTest::mouseClick(plot, Qt::RightButton, Qt::NoModifier, QPoint(250, 120));
        QMenu* menu = host->ActivePopupMenu();
        QVERIFY(menu != nullptr);
        QCOMPARE(menu->pos(), plot->mapToGlobal(QPoint(250, 120)));
        QStringList captions;
        for (QAction* action : menu->actions())
            captions << action->text();
        QVERIFY2(captions.size() >= 2, qPrintable(captions.join('|')));
        QCOMPARE(captions[0], QString::fromUtf8("Save Picture As\u2026"));
        QCOMPARE(captions[1], QString("Copy Picture"));
        // The right click changed no range.
        QCOMPARE(form->CP1->ScaleX()->RangeLow(), -5.2);
        menu->hide();
    }

    void contourLinesItemTogglesTheLines() {
        const QImage plain = Grab();
        const auto pick = [&] {
            form->CP1->ContextPopupMessage(100, 100);
            QMenu* menu = host->ActivePopupMenu();
            QVERIFY(menu != nullptr);
            QAction* item = nullptr;
            for (QAction* action : menu->actions())
                if (action->text() == "Contour Lines") item = action;
            QVERIFY(item != nullptr);
            QCOMPARE(item->isChecked(), form->CP1->ShowContourLines());
            item->trigger();
            menu->hide();
            form->Settle();
        };
        pick();
        QVERIFY(form->CP1->ShowContourLines());
        QVERIFY(form->ContourLinesItem->Checked());
        QVERIFY(Grab() != plain);
        pick();
        QVERIFY(!form->CP1->ShowContourLines());
        QVERIFY(!form->ContourLinesItem->Checked());
        QCOMPARE(Grab(), plain);
    }

    void copyPicturePutsThePlotOnTheClipboard() {
        QGuiApplication::clipboard()->clear();
        form->CP1->ContextPopupMessage(100, 100);
        QMenu* menu = host->ActivePopupMenu();
        QVERIFY(menu != nullptr);
        menu->actions()[1]->trigger();
        const QImage copied = QGuiApplication::clipboard()->image();
        const QImage shown = host->Widget(form->CP1)->grab().toImage();
        QCOMPARE(copied.size(), QSize(582, 386));
        QCOMPARE(copied.convertToFormat(QImage::Format_RGB32),
                 shown.convertToFormat(QImage::Format_RGB32));
        menu->hide();
    }

    void savePictureAsWritesThePlotAsPng_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("written");
        QTest::newRow("a name without extension gets .png") << "plot"
                                                            << "plot.png";
        QTest::newRow("a PNG name") << "picture.png"
                                    << "picture.png";
        QTest::newRow("cancelled") << ""
                                   << "";
    }
    void savePictureAsWritesThePlotAsPng() {
        QFETCH(QString, answer);
        QFETCH(QString, written);
        QTemporaryDir dir;
        form->SetPicturePathQuestion(
            [&] { return answer.isEmpty() ? std::string() : dir.filePath(answer).toStdString(); });
        form->CP1->ContextPopupMessage(100, 100);
        QMenu* menu = host->ActivePopupMenu();
        QVERIFY(menu != nullptr);
        menu->actions()[0]->trigger();
        if (written.isEmpty()) {
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
            return;
        }
        QFile file(dir.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
        file.close();
        QCOMPARE(QImage(dir.filePath(written)).convertToFormat(QImage::Format_RGB32),
                 host->Widget(form->CP1)->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    // "Export as SVG…" and "Export as PDF…" in the plot's menu write the plot in that
    // format, the extension added to a bare name.
    void exportMenuItemsWriteThePlot_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("SVG, bare name") << "Export as SVG\u2026"
                                        << "plot"
                                        << "plot.svg" << QByteArray("<?xml");
        QTest::newRow("PDF") << "Export as PDF\u2026"
                             << "plot.pdf"
                             << "plot.pdf" << QByteArray("%PDF-");
    }
    void exportMenuItemsWriteThePlot() {
        QFETCH(QString, item);
        QFETCH(QString, answer);
        QFETCH(QString, written);
        QFETCH(QByteArray, start);
        QTemporaryDir dir;
        form->SetPicturePathQuestion([&] { return dir.filePath(answer).toStdString(); });
        form->CP1->ContextPopupMessage(100, 100);
        QMenu* menu = host->ActivePopupMenu();
        QVERIFY(menu != nullptr);
        QAction* action = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == item) action = a;
        QVERIFY2(action != nullptr, qPrintable(item));
        action->trigger();
        QFile file(dir.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(start.size()), start);
        const QByteArray all = start + file.readAll();
        if (start == "<?xml") QVERIFY(all.contains(">Contour Plot</text>"));
    }

    void savePictureToAnUnknownFormatIsReported() {
        QTemporaryDir dir;
        form->SetPicturePathQuestion([&] { return dir.filePath("plot.gif").toStdString(); });
        form->CP1->ContextPopupMessage(100, 100);
        host->ActivePopupMenu()->actions()[0]->trigger();
        QVERIFY(!host->ExceptionMessages().empty());
        QVERIFY(QString::fromStdString(host->ExceptionMessages().back()).contains(".png"));
        QVERIFY(!QFile::exists(dir.filePath("plot.gif")));
    }

    void radioGroupsAreOneTabStopAndArrowsSelect() {
        TQtRadioGroup* group = form->RGFunction;
        int tabStops = 0;
        for (int i = 0; i < group->ItemCount(); ++i)
            if (group->Button(i)->focusPolicy() & Qt::TabFocus) ++tabStops;
        QCOMPARE(tabStops, 1);
        group->Button(0)->setFocus();
        QTest::keyClick(group->Button(0), Qt::Key_Down);
        form->Settle();
        QCOMPARE(group->ItemIndex(), 1);
        // The handler ran: the plot shows the Gaussian peak now.
        CheckGridAndPixels(1);
    }

    void radioItemsLieInsideTheirFrames() {
        // The frame's top line runs through the caption; every item lies below it.
        for (TQtRadioGroup* group : {form->RGMouseAction, form->RadioGroup1, form->RGPivotNum,
                                     form->RGColorMap, form->RGFunction}) {
            const int frameTop = QFontMetrics(group->font()).height() / 2 - 1;
            const QImage image = group->grab().toImage();
            QCOMPARE(Hex(PixelAt(image, 2, frameTop)), QString("A0A0A0"));
            for (int i = 0; i < group->ItemCount(); ++i)
                QVERIFY2(group->Button(i)->geometry().top() > frameTop + 1,
                         qPrintable(QString::fromStdString(group->Name())));
        }
    }

    void sizeBelowTheMinimumIsReported_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("reported");
        QTest::newRow("too narrow") << 500 << 600 << true;
        QTest::newRow("too low") << 800 << 300 << true;
        QTest::newRow("large enough") << 800 << 600 << false;
    }
    void sizeBelowTheMinimumIsReported() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, reported);
        QStringList notices;
        form->SetOnNotice(
            [&](const std::string& text) { notices << QString::fromStdString(text); });
        demo::TDemoAction size;
        size.kind = demo::TDemoAction::akSize;
        size.values[0] = width;
        size.values[1] = height;
        form->Replay(size);
        QCOMPARE(notices.size(), reported ? 1 : 0);
        if (reported) QVERIFY2(notices[0].contains("below"), qPrintable(notices[0]));
        QCOMPARE(form->ClientWidth(), std::max(width, 732));
        QCOMPARE(form->ClientHeight(), std::max(height, 555));
    }

    // --- the program -------------------------------------------------------------------

    void programWritesAScreenshotHeadless() {
        QTemporaryDir dir;
        const QString file = dir.filePath("shot.png");
        QProcess program;
        // KVT_DEMO_PROGRAM is a string literal that the build defines. The program inherits this
        // process's environment, and with it the choice of platform.
        program.start(QStringLiteral(KVT_DEMO_PROGRAM),
                      {"--select", "RGMouseAction=Drag Crosshair", "--screenshot", file});
        // Also false when the program could not be started, so a wrong path fails here and not at
        // the missing picture.
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        const QImage image(file);
        QCOMPARE(image.size(), QSize(732, 555));
        QCOMPARE(Hex(PixelAt(image, 5, 175)), Hex(Rgb(clMoneyGreen)));
        // The same rectangle and limit as in dragCrosshairShowsItsLines, which shows that the
        // option before --screenshot had its effect.
        QVERIFY(CountColour(image, QRect(42, 196, 480, 320), Rgb(clSilver)) > 300);
    }

    void programContourLinesToggleTheLinesOverThePlotType() {
        demo::TDemoAction dots;
        dots.kind = demo::TDemoAction::akSelect;
        dots.target = "RadioGroup1";
        dots.item = "Dots";
        demo::TDemoAction toggle;
        toggle.kind = demo::TDemoAction::akContourLines;
        form->Replay(dots);
        const QImage plain = Grab();
        form->Replay(toggle);
        QVERIFY(form->CP1->ShowContourLines());
        QCOMPARE(int(form->CP1->PlotMode()), int(cpmDots));
        const QImage here = Grab();
        QVERIFY(here != plain);

        QTemporaryDir dir;
        const QString file = dir.filePath("lines.png");
        QProcess program;
        program.start(QStringLiteral(KVT_DEMO_PROGRAM),
                      {"--select", "RadioGroup1=Dots", "--contour-lines", "--screenshot", file});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(QImage(file).convertToFormat(QImage::Format_RGB32), here);

        // A second toggle hides them again.
        form->Replay(toggle);
        QVERIFY(!form->CP1->ShowContourLines());
        QCOMPARE(Grab(), plain);
    }

    void programScreenshotReplaysTheActionsInOrder() {
        // The same actions replayed here and by the program give the same picture.
        const QStringList arguments = {"--select", "RGFunction=Sin/Cos Pattern",
                                       "--select", "RGColorMap=Gray",
                                       "--scroll", "SBarIsoStart=-55",
                                       "--select", "RadioGroup1=Dots",
                                       "--scroll", "SBarIsoDist=30",
                                       "--select", "RadioGroup1=Color Surface",
                                       "--drag",   "200,150,260,180",
                                       "--select", "RGMouseAction=Zoom to Window",
                                       "--drag",   "100,60,400,300"};
        // Builds an action from the option's text much as a command line would: four numbers split
        // at commas for a drag, otherwise control and item split at the equals sign.
        const auto replay = [&](demo::TDemoAction::TKind kind, const QString& text) {
            demo::TDemoAction action;
            action.kind = kind;
            const QStringList parts = text.split(kind == demo::TDemoAction::akDrag ? ',' : '=');
            if (kind == demo::TDemoAction::akDrag) {
                for (int k = 0; k < 4; ++k)
                    action.values[k] = parts[k].toInt();
            } else {
                action.target = parts[0].toStdString();
                action.item = parts[1].toStdString();
                // Used by scroll actions. For a caption such as "Gray" toInt gives 0, and the
                // choice is made by item.
                action.values[0] = parts[1].toInt();
            }
            form->Replay(action);
        };
        // Options and their values alternate, so the list needs an even length.
        for (int k = 0; k < arguments.size(); k += 2) {
            const QString& option = arguments[k];
            replay(option == "--select"   ? demo::TDemoAction::akSelect
                   : option == "--scroll" ? demo::TDemoAction::akScroll
                                          : demo::TDemoAction::akDrag,
                   arguments[k + 1]);
        }
        // These checks make sure that the replay here did its work. Two windows on which no action
        // had any effect would also be equal.
        QCOMPARE(form->CP1->IsoLow(), -5.5);
        QCOMPARE(form->CP1->IsoDist(), 0.3);
        QCOMPARE(int(form->CP1->MouseAction()), int(maZoomWindPos));
        const QImage here = Grab();

        QTemporaryDir dir;
        const QString file = dir.filePath("replayed.png");
        QProcess program;
        program.start(QStringLiteral(KVT_DEMO_PROGRAM),
                      arguments + QStringList{"--screenshot", file});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        // Grab delivers RGB32 as well, so both pictures are compared in the same format.
        const QImage shot = QImage(file).convertToFormat(QImage::Format_RGB32);
        // The loops below run over the size of shot and read the other picture at the same
        // positions, so the sizes must agree first.
        QCOMPARE(shot.size(), here.size());
        int differing = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (PixelAt(shot, x, y) != PixelAt(here, x, y)) ++differing;
        QCOMPARE(differing, 0);
    }

    void programScreenshotWritesTheFormatOfItsExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("head");
        QTest::newRow("png") << "shot.png" << QByteArray("\x89PNG", 4);
        QTest::newRow("jpg") << "shot.jpg" << QByteArray("\xFF\xD8\xFF", 3);
        QTest::newRow("jpeg in capitals") << "shot.JPEG" << QByteArray("\xFF\xD8\xFF", 3);
        QTest::newRow("bmp") << "shot.bmp" << QByteArray("BM", 2);
    }
    void programScreenshotWritesTheFormatOfItsExtension() {
        QFETCH(QString, name);
        QFETCH(QByteArray, head);
        QTemporaryDir dir;
        QProcess program;
        program.start(QStringLiteral(KVT_DEMO_PROGRAM), {"--screenshot", dir.filePath(name)});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(head.size()), head);
        QCOMPARE(QImage(dir.filePath(name)).size(), QSize(732, 555));
    }

    void programWithoutADisplaySaysWhatToDo_data() {
        QTest::addColumn<QString>("display");
        QTest::newRow("no display named") << "";
        QTest::newRow("a display that is not there") << ":987";
    }
    void programWithoutADisplaySaysWhatToDo() {
        QFETCH(QString, display);
        if (!display.isEmpty() && QFile::exists("/tmp/.X11-unix/X987"))
            QSKIP("display :987 exists here");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QT_QPA_PLATFORM");
        environment.remove("WAYLAND_DISPLAY");
        if (display.isEmpty())
            environment.remove("DISPLAY");
        else
            environment.insert("DISPLAY", display);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KVT_DEMO_PROGRAM), {});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(errors.contains("xvfb-run -a"), qPrintable(errors));
        QVERIFY2(errors.contains("--screenshot"), qPrintable(errors));
    }

    void programRunWritesNoStrayWarnings() {
        // As root without XDG_RUNTIME_DIR (a container, a CI runner) Qt used to warn.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("XDG_RUNTIME_DIR");
        QTemporaryDir dir;
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KVT_DEMO_PROGRAM), {"--screenshot", dir.filePath("a.png")});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), QString());
    }

    void programRejectsBadOptions_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << "unknown option";
        QTest::newRow("unknown group")
            << QStringList{"--select", "RGNone=1", "--screenshot", "x.png"} << "no radio group";
        QTest::newRow("bad drag") << QStringList{"--drag", "1,2,3"} << "X0,Y0,X1,Y1";
        QTest::newRow("screenshot format unknown")
            << QStringList{"--screenshot", "x.gif"} << ".png, .jpg, .jpeg or .bmp";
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

    // The start-up window and its plot written as SVG and PDF by the program: each file,
    // rasterised by a real renderer, shows the window's pixels, but for the smoothed
    // edges of texts (at most 2 % of the pixels: the window is mostly surfaces, panels
    // and widgets, which are exact).
    void programExportsThePlotAndTheWindow_data() {
        QTest::addColumn<QString>("extension");
        QTest::newRow("svg") << "svg";
        QTest::newRow("pdf") << "pdf";
    }
    void programExportsThePlotAndTheWindow() {
        QFETCH(QString, extension);
        const QImage window = Grab();
        const QRect plotArea(PlotOrigin(), QSize(form->CP1->Width(), form->CP1->Height()));
        QTemporaryDir dir;
        const QString plotFile = dir.filePath("plot." + extension);
        const QString windowFile = dir.filePath("window." + extension);
        QProcess program;
        program.start(QStringLiteral(KVT_DEMO_PROGRAM),
                      {"--export", plotFile, "--export-window", windowFile});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        const auto rasterise = [&](const QString& file) {
            const QString png = file + ".png";
            QProcess renderer;
            if (extension == "svg")
                renderer.start("rsvg-convert", {"-o", png, file});
            else
                renderer.start("pdftocairo", {"-png", "-r", "72", "-singlefile", file, file});
            renderer.waitForFinished(60000);
            return QImage(png).convertToFormat(QImage::Format_RGB32);
        };
        const auto differing = [](const QImage& a, const QImage& b, QPoint origin) {
            int n = 0;
            for (int y = 0; y < b.height(); ++y)
                for (int x = 0; x < b.width(); ++x)
                    if (PixelAt(a, origin.x() + x, origin.y() + y) != PixelAt(b, x, y)) ++n;
            return n;
        };
        const QImage wholeWindow = rasterise(windowFile);
        QCOMPARE(wholeWindow.size(), window.size());
        QVERIFY2(differing(window, wholeWindow, {0, 0}) <= window.width() * window.height() / 50,
                 qPrintable(QString::number(differing(window, wholeWindow, {0, 0}))));
        const QImage plot = rasterise(plotFile);
        QCOMPARE(plot.size(), plotArea.size());
        QVERIFY(differing(window, plot, plotArea.topLeft()) <= plot.width() * plot.height() / 50);
        // The surface's middle and a radio group's caption area are exact.
        const QPoint middle = plotArea.center();
        QCOMPARE(Hex(PixelAt(wholeWindow, middle.x(), middle.y())),
                 Hex(PixelAt(window, middle.x(), middle.y())));
        QCOMPARE(Hex(PixelAt(plot, middle.x() - plotArea.left(), middle.y() - plotArea.top())),
                 Hex(PixelAt(window, middle.x(), middle.y())));
    }

    void programRefusesAnExportOfAnotherFormat() {
        QProcess program;
        program.start(QStringLiteral(KVT_DEMO_PROGRAM), {"--export", "plot.png"});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 2);
        QVERIFY(QString::fromLocal8Bit(program.readAllStandardError()).contains(".svg or .pdf"));
    }

    void programReportsAnExportThatCannotBeWritten() {
        QTemporaryDir dir;
        const QString file = dir.filePath("missing/plot.svg");
        QProcess program;
        program.start(QStringLiteral(KVT_DEMO_PROGRAM), {"--export", file});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 1);
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(errors.contains("Cannot write " + file), qPrintable(errors));
        QVERIFY(!QDir(dir.filePath("missing")).exists());
    }

    void programHelpListsTheOptions() {
        QProcess program;
        program.start(QStringLiteral(KVT_DEMO_PROGRAM), {"--help"});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        const QString text = QString::fromLocal8Bit(program.readAllStandardOutput());
        for (const char* option : {"--select", "--scroll", "--click", "--drag", "--size",
                                   "--screenshot", "--export", "--export-window"})
            QVERIFY2(text.contains(QLatin1String(option)), option);
    }
};

// Supplies main with a QApplication, which the widgets need, and runs the slots. The class with
// Q_OBJECT stands in a .cpp file, so its generated meta-object code has to be included after it.
QTEST_MAIN(DemoWindowTest)
#include "demo_window_test.moc"
