// The Qt host on the offscreen platform with plain controls of the platform layer:
// mouse delivery, resizing, repaint order and re-entrancy, and a progress bar that
// shows its new values while a long paint processes messages; the font size a platform
// font gives a Qt widget and the scroll bar's OnChange.

#include "components/indicators/KVT_ProgBar.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_host.h"

#include <QApplication>
#include <QMouseEvent>
#include <QThread>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// Paints of every probe, in order.
std::vector<std::string> paintLog;

// Records its mouse messages and paints, and fills itself with its colour.
class TProbe : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    std::vector<std::string> log;
    std::function<void()> duringPaint;
    int paints = 0;

    void Paint() override {
        ++paints;
        paintLog.push_back(Name());
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
        if (duringPaint) duringPaint();
        HandOver();
    }

protected:
    static std::string Shift(TShiftState shift) {
        std::string s;
        if (shift.Contains(ssShift)) s += "S";
        if (shift.Contains(ssCtrl)) s += "C";
        if (shift.Contains(ssLeft)) s += "L";
        if (shift.Contains(ssRight)) s += "R";
        if (shift.Contains(ssDouble)) s += "D";
        return s;
    }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        log.push_back("down " + std::to_string(button) + " " + Shift(shift) + " " +
                      std::to_string(x) + "," + std::to_string(y));
    }
    void MouseMove(TShiftState shift, int x, int y) override {
        log.push_back("move " + Shift(shift) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
        log.push_back("up " + std::to_string(button) + " " + Shift(shift) + " " +
                      std::to_string(x) + "," + std::to_string(y));
    }
    void DblClick() override { log.push_back("dblclick"); }
};

} // namespace

class QtHostTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TQtHost> host;
    std::unique_ptr<TScopedHost> scope;
    std::unique_ptr<TComponent> owner;
    TForm* form = nullptr;
    TPanel* panel = nullptr;
    TProbe* probe = nullptr;

    void Settle() {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            if (host->RunPendingRepaints() == 0) break;
        }
    }

private slots:
    void init() {
        host = std::make_unique<TQtHost>();
        host->SetExceptionDisplay(TQtHost::edQuiet);
        scope = std::make_unique<TScopedHost>(host.get());
        owner = std::make_unique<TComponent>(nullptr);
        form = new TForm(owner.get());
        form->SetBounds(0, 0, 318, 245); // client 300 x 200
        form->Constraints()->SetMinWidth(218);
        form->Constraints()->SetMinHeight(145);
        panel = new TPanel(owner.get());
        panel->SetName("panel");
        panel->SetParent(form);
        panel->SetBounds(0, 0, 300, 50);
        panel->SetAlign(alTop);
        probe = new TProbe(owner.get());
        probe->SetName("probe");
        probe->SetParent(form);
        probe->SetAlign(alClient);
        probe->SetColor(clYellow);
        form->Show();
        Settle();
    }

    void cleanup() {
        owner.reset();
        scope.reset();
        host.reset();
    }

    void mouseMessagesReachTheControlAtItsOwnPixels_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("logged");
        QTest::newRow("left press") << int(QEvent::MouseButtonPress) << int(Qt::LeftButton)
                                    << int(Qt::LeftButton) << 0 << "down 0 L 10,20";
        QTest::newRow("right press with shift")
            << int(QEvent::MouseButtonPress) << int(Qt::RightButton) << int(Qt::RightButton)
            << int(Qt::ShiftModifier) << "down 1 SR 10,20";
        QTest::newRow("move holding left")
            << int(QEvent::MouseMove) << int(Qt::NoButton) << int(Qt::LeftButton)
            << int(Qt::ControlModifier) << "move CL 10,20";
        QTest::newRow("left release") << int(QEvent::MouseButtonRelease) << int(Qt::LeftButton)
                                      << int(Qt::NoButton) << 0 << "up 0  10,20";
    }
    void mouseMessagesReachTheControlAtItsOwnPixels() {
        QFETCH(int, type);
        QFETCH(int, button);
        QFETCH(int, buttons);
        QFETCH(int, modifiers);
        QFETCH(QString, logged);
        QWidget* widget = host->Widget(probe);
        QVERIFY(widget != nullptr);
        QCOMPARE(widget->geometry(), QRect(0, 50, 300, 150));
        if (type == QEvent::MouseButtonRelease) {
            // A release follows a press of the same button.
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 20),
                              widget->mapToGlobal(QPointF(10, 20)), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(widget, &press);
        }
        probe->log.clear();
        QMouseEvent event(static_cast<QEvent::Type>(type), QPointF(10, 20),
                          widget->mapToGlobal(QPointF(10, 20)),
                          static_cast<Qt::MouseButton>(button), Qt::MouseButtons(buttons),
                          Qt::KeyboardModifiers(modifiers));
        QApplication::sendEvent(widget, &event);
        QCOMPARE(probe->log.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(probe->log[0]), logged);
    }

    void doubleClickReachesDblClick() {
        QWidget* widget = host->Widget(probe);
        probe->log.clear();
        QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
        const auto& log = probe->log;
        QVERIFY(std::find(log.begin(), log.end(), "dblclick") != log.end());
    }

    void userResizeLaysTheFormOutAsHeadless() {
        host->Widget(form)->resize(400, 300);
        Settle();
        QCOMPARE(form->ClientWidth(), 400);
        QCOMPARE(form->ClientHeight(), 300);
        QCOMPARE(probe->Width(), 400);
        QCOMPARE(probe->Height(), 250);
        QCOMPARE(host->Widget(probe)->geometry(), QRect(0, 50, 400, 250));
        // Repainted at the new size.
        const QImage shown = host->Widget(form)->grab().toImage();
        QCOMPARE(shown.pixel(395, 295) & 0xFFFFFF, 0xFFFF00u);
    }

    void repaintsRunParentsFirstAndOnce() {
        auto* child = new TProbe(owner.get());
        child->SetName("child");
        child->SetParent(probe);
        child->SetBounds(5, 5, 20, 20);
        Settle();
        paintLog.clear();
        child->Invalidate();
        probe->Invalidate();
        child->Invalidate();
        QCOMPARE(host->RunPendingRepaints(), 2);
        QCOMPARE(paintLog, (std::vector<std::string>{"probe", "child"}));
        QCOMPARE(host->RunPendingRepaints(), 0);
    }

    void aControlInvalidatedDuringItsPaintIsNotRepaintedInsideIt() {
        int depth = 0;
        int deepest = 0;
        probe->duringPaint = [&] {
            ++depth;
            deepest = std::max(deepest, depth);
            if (depth == 1) {
                probe->Invalidate();
                // The zero-time repaint timer comes due in here.
                for (int k = 0; k < 5; ++k) {
                    QThread::msleep(2);
                    Application()->ProcessMessages();
                }
            }
            --depth;
        };
        probe->Repaint();
        QCOMPARE(deepest, 1);
        // The request waits and runs once the paint is over.
        QVERIFY(host->RepaintPending(probe));
        probe->duringPaint = nullptr;
        Settle();
        QVERIFY(!host->RepaintPending(probe));
    }

    void progressBarShowsItsValuesDuringALongPaint() {
        // A bar on the panel; the probe's paint moves it in ten steps and processes
        // messages after each, as a long recomputation does.
        auto* bar = new kvt::TProgBar(owner.get());
        bar->SetParent(panel);
        bar->SetBounds(10, 10, 200, 30);
        bar->SetMax(100);
        Settle();
        QWidget* barWidget = host->Widget(bar);
        QVERIFY(barWidget != nullptr);
        std::vector<double> shown;
        struct Recorder : QObject {
            kvt::TProgBar* bar;
            std::vector<double>* shown;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint) shown->push_back(bar->Value());
                return false;
            }
        } recorder;
        recorder.bar = bar;
        recorder.shown = &shown;
        barWidget->installEventFilter(&recorder);
        bool painting = false;
        std::vector<double> shownWhilePainting;
        probe->duringPaint = [&] {
            painting = true;
            for (int step = 1; step <= 10; ++step) {
                bar->SetValue(step * 10);
                Application()->ProcessMessages();
            }
            shownWhilePainting = shown;
            painting = false;
        };
        probe->Repaint();
        barWidget->removeEventFilter(&recorder);
        QVERIFY2(shownWhilePainting.size() >= 5,
                 qPrintable(QString::number(shownWhilePainting.size())));
        QVERIFY(std::is_sorted(shownWhilePainting.begin(), shownWhilePainting.end()));
        QVERIFY(shownWhilePainting.front() < shownWhilePainting.back());
        QCOMPARE(shownWhilePainting.back(), 100.0);
        QVERIFY(!painting);
    }

    void destroyedControlLosesItsWidget() {
        QPointer<QWidget> widget = host->Widget(probe);
        QVERIFY(widget);
        probe->Invalidate();
        delete probe;
        probe = nullptr;
        QVERIFY(host->ControlOf(widget) == nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!widget);
        QCOMPARE(host->RunPendingRepaints(), 0);
    }

    // A positive height is the cell height, about 1.15 em, rounded to the nearest pixel;
    // a negative one is the em size itself.
    void fontHeightGivesThePixelSize_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("cell 16") << 16 << 14;
        QTest::newRow("cell 13") << 13 << 11;
        QTest::newRow("cell 1") << 1 << 1;
        QTest::newRow("em 16") << -16 << 16;
        QTest::newRow("em 13") << -13 << 13;
    }

    void fontHeightGivesThePixelSize() {
        QFETCH(int, height);
        QFETCH(int, pixelSize);
        TFont font;
        font.SetHeight(height);
        QCOMPARE(QtFont(&font).pixelSize(), pixelSize);
    }

    void scrollBarRaisesOnChangeOnlyWhenThePositionMoves() {
        auto* bar = new TQtScrollBar(host.get(), panel, "bar");
        int changes = 0;
        bar->SetOnChange([&](TObject* sender) {
            QCOMPARE(sender, static_cast<TObject*>(bar));
            ++changes;
        });
        bar->SetParams(50, 10, 500);
        QCOMPARE(changes, 1);
        // A new range that keeps the position.
        bar->SetParams(50, -200, 200);
        QCOMPARE(changes, 1);
        QCOMPARE(bar->Min(), -200);
        QCOMPARE(bar->Max(), 200);
        bar->SetParams(50, -200, 200);
        QCOMPARE(changes, 1);
        // A range that moves the position raises it once.
        bar->SetParams(50, 100, 300);
        QCOMPARE(changes, 2);
        QCOMPARE(bar->Position(), 100);
        bar->SetPosition(120);
        QCOMPARE(changes, 3);
    }

    void hiddenControlHidesItsWidget() {
        probe->SetVisible(false);
        QVERIFY(!host->Widget(probe)->isVisible());
        probe->SetVisible(true);
        QVERIFY(host->Widget(probe)->isVisible());
    }
};

QTEST_MAIN(QtHostTest)
#include "qt_host_test.moc"
