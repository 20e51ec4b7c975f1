// The Qt host on the offscreen platform with plain controls of the platform layer:
// mouse delivery, resizing, repaint order and re-entrancy, and a progress bar that
// shows its new values while a long paint processes messages; the font size a platform
// font gives a Qt widget and the scroll bar's OnChange; the wheel, keys, focus,
// tooltips and popup menus from real Qt events; the radio group's keyboard.

#include "components/indicators/KVT_ProgBar.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_host.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QThread>
#include <QToolTip>
#include <QWheelEvent>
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
    // An entry reads like "down 1 SR 10,20": the button's number, the letters from Shift(), then
    // the position in the probe's own pixels. A move has no button number, and a double click logs
    // its name alone.
    std::vector<std::string> log;
    // Runs at the end of each Paint() when set, so a test can act while the probe is still
    // painting. A paint nested inside the hook runs the hook again, so the hook itself has to stop
    // any recursion.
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
    // The arrow keys come to the control, as to a chart.
    int DialogCode() const override { return DLGC_WANTARROWS; }
};

} // namespace

class QtHostTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TQtHost> host;
    std::unique_ptr<TApplicationHostScope> scope;
    std::unique_ptr<TComponent> owner;
    TForm* form = nullptr;
    TPanel* panel = nullptr;
    TProbe* probe = nullptr;

    // Events can ask for repaints and repaints can post events, so both run in turn until a round
    // has no repaint to do. The limit of 20 rounds ends the loop for a control that asks for a new
    // repaint in every paint.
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
        scope = std::make_unique<TApplicationHostScope>(host.get());
        owner = std::make_unique<TComponent>(nullptr);
        form = new TForm(owner.get());
        form->SetHost(host.get());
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
        // The owner goes first, taking the controls with it while the host is still installed and
        // alive. The scope was given a plain pointer to the host, so the host goes last.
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
        // On a release Qt's buttons() no longer holds the released button, so the shift state is
        // empty and the expected text has two spaces after the 0.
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
        // The widget starts 50 rows down the form, so a logged 10,20 proves a position relative to
        // the probe; relative to the form it would be 10,70.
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
        // The mask drops the alpha byte that pixel() returns. The point 395,295 lies outside the
        // old 300 x 200 client area, so yellow there must come from a paint after the resize.
        QCOMPARE(shown.pixel(395, 295) & 0xFFFFFF, 0xFFFF00u);
    }

    void repaintsRunParentsFirstAndOnce() {
        auto* child = new TProbe(owner.get());
        child->SetName("child");
        child->SetParent(probe);
        child->SetBounds(5, 5, 20, 20);
        Settle();
        paintLog.clear();
        // Three requests for two controls, with the child's first: its second request must merge
        // with the first, and the parent must still be painted before it.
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
            // Only the outermost paint asks again. If paints did nest, deepest would reach 2 and
            // the test would fail instead of recursing without end.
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
        // The depth is back at 0 after each paint, so with the hook still set every later paint
        // would ask for another, and Settle() would give up with a repaint still pending.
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
        // Notes the bar's value at each paint event of its widget. Returning false passes the
        // event on, so the bar is still painted.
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
            // Copied while the probe's paint is still running, so a paint of the bar that comes
            // only afterwards cannot count.
            shownWhilePainting = shown;
            painting = false;
        };
        probe->Repaint();
        barWidget->removeEventFilter(&recorder);
        // The hook sets ten values, 10 to 100, but several may share one paint, so five paints are
        // enough. The last one must show 100.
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
        // Leaves a repaint waiting for a control that is about to go; the last check of this test
        // expects the host to have dropped it.
        probe->Invalidate();
        delete probe;
        probe = nullptr;
        // The link from widget to control is gone at once, while the widget itself waits for its
        // deferred deletion. Sending those events by hand carries it out, and the QPointer turns
        // null.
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

    // --- wheel, keys, focus, hints, menus -------------------------------------------

    void wheelReachesTheControlWithDeltaShiftAndPosition() {
        std::vector<std::string> log;
        probe->SetOnMouseWheel([&](TObject*, TShiftState shift, int delta, TPoint at, bool&) {
            log.push_back(std::to_string(delta) + " " + std::to_string(at.X) + "," +
                          std::to_string(at.Y) + (shift.Contains(ssCtrl) ? " C" : ""));
        });
        int ups = 0;
        probe->SetOnMouseWheelUp([&](TObject*, TShiftState, TPoint, bool& handled) {
            ++ups;
            handled = true;
        });
        QWidget* widget = host->Widget(probe);
        const QPointF at(15, 25);
        QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
        QCOMPARE(log, (std::vector<std::string>{"120 15,25 C"}));
        QCOMPARE(ups, 1);
    }

    void unhandledWheelOverAChildReachesItsParentControl() {
        auto* child = new TProbe(owner.get());
        child->SetParent(panel);
        child->SetBounds(10, 5, 40, 30);
        Settle();
        TPoint seen{-1, -1};
        panel->SetOnMouseWheel([&](TObject*, TShiftState, int, TPoint at, bool& handled) {
            seen = at;
            handled = true;
        });
        QWidget* widget = host->Widget(child);
        QVERIFY(widget != nullptr);
        const QPointF at(3, 4);
        QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
        QCOMPARE(seen, (TPoint{13, 9}));
    }

    void keysReachTheFocusedControlAsVirtualKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("logged");
        QTest::newRow("right arrow") << int(Qt::Key_Right) << 0 << "down 39|up 39";
        QTest::newRow("home with shift")
            << int(Qt::Key_Home) << int(Qt::ShiftModifier) << "down 16 S|down 36 S|up 36 S|up 16";
        QTest::newRow("letter a") << int(Qt::Key_A) << 0 << "down 65|press a|up 65";
        QTest::newRow("plus") << int(Qt::Key_Plus) << 0 << "down 187|press +|up 187";
        QTest::newRow("keypad minus")
            << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << "down 109|press -|up 109";
        QTest::newRow("F5") << int(Qt::Key_F5) << 0 << "down 116|up 116";
    }
    void keysReachTheFocusedControlAsVirtualKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, logged);
        QStringList log;
        probe->SetOnKeyDown([&](TObject*, TKeyCode& code, TShiftState shift) {
            log << QString("down %1%2").arg(code).arg(shift.Contains(ssShift) ? " S" : "");
        });
        probe->SetOnKeyUp([&](TObject*, TKeyCode& code, TShiftState shift) {
            log << QString("up %1%2").arg(code).arg(shift.Contains(ssShift) ? " S" : "");
        });
        probe->SetOnKeyPress([&](TObject*, char& c) { log << QString("press %1").arg(c); });
        probe->SetTabStop(true);
        probe->SetFocus();
        QWidget* widget = host->Widget(probe);
        QVERIFY(widget->hasFocus() || QApplication::focusWidget() == widget ||
                widget->focusPolicy() == Qt::StrongFocus);
        QTest::keyClick(widget, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(log.join('|'), logged);
    }

    void focusFollowsQtAndThePlatformBothWays() {
        auto* other = new TProbe(owner.get());
        other->SetParent(panel);
        other->SetBounds(0, 0, 40, 40);
        other->SetTabStop(true);
        probe->SetTabStop(true);
        Settle();
        QWidget* probeWidget = host->Widget(probe);
        QWidget* otherWidget = host->Widget(other);
        QCOMPARE(probeWidget->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(host->Widget(panel)->focusPolicy(), Qt::NoFocus);
        host->Widget(form)->activateWindow();
        // The platform moves the focus: Qt follows.
        other->SetFocus();
        QCOMPARE(QApplication::focusWidget(), otherWidget);
        // Qt moves it (a click): the form's ActiveControl follows, with OnExit and OnEnter.
        QStringList log;
        other->SetOnExit([&](TObject*) { log << "exit other"; });
        probe->SetOnEnter([&](TObject*) { log << "enter probe"; });
        probeWidget->setFocus(Qt::MouseFocusReason);
        QCOMPARE(form->ActiveControl(), probe);
        QCOMPARE(log.join('|'), QString("exit other|enter probe"));
        // A control that stops being a Tab stop takes no focus from Qt any more.
        probe->SetTabStop(false);
        QCOMPARE(probeWidget->focusPolicy(), Qt::NoFocus);
    }

    // Tab and Shift+Tab, as Qt delivers them, visit the Tab stops in the form's Tab
    // order (TabOrder per parent, depth first), the order SelectNext goes headless.
    QString TabSequence(TWinControl* start, int steps, bool forward = true) {
        start->SetFocus();
        QStringList names;
        for (int i = 0; i < steps; ++i) {
            TWinControl* current = form->ActiveControl();
            TWinControl* expected = form->FindNextControl(current, forward, true);
            QWidget* focused = QApplication::focusWidget();
            if (focused == nullptr) return "no focus widget";
            QTest::keyClick(focused, forward ? Qt::Key_Tab : Qt::Key_Backtab);
            TWinControl* now = form->ActiveControl();
            if (now != expected) return "not as SelectNext after " + names.join(' ');
            if (QApplication::focusWidget() != host->Widget(now)) return "Qt focus elsewhere";
            names << QString::fromStdString(now->Name());
        }
        return names.join(' ');
    }

    void tabFollowsTheTabOrderNotTheCreationOrder() {
        std::vector<TProbe*> probes;
        for (const char* name : {"a", "b", "c"}) {
            auto* p = new TProbe(owner.get());
            p->SetName(name);
            p->SetParent(panel);
            p->SetBounds(static_cast<int>(probes.size()) * 50, 0, 40, 40);
            p->SetTabStop(true);
            probes.push_back(p);
        }
        TProbe* a = probes[0];
        TProbe* b = probes[1];
        TProbe* c = probes[2];
        // a, c, b: no rotation of the creation order a, b, c.
        c->SetTabOrder(1);
        QCOMPARE(b->TabOrder(), 2);
        Settle();
        host->Widget(form)->activateWindow();
        QCOMPARE(TabSequence(a, 4), QString("c b a c"));
        QCOMPARE(TabSequence(a, 3, false), QString("b c a"));
        // A new TabOrder is a new sequence: b, a, c.
        b->SetTabOrder(0);
        QCOMPARE(TabSequence(b, 3), QString("a c b"));
        // A control that stops being a Tab stop drops out, and comes back in its place.
        c->SetTabStop(false);
        QCOMPARE(TabSequence(b, 2), QString("a b"));
        c->SetTabStop(true);
        QCOMPARE(TabSequence(b, 3), QString("a c b"));
        // A new parent: the control follows its new parent's Tab stops (the probe, on
        // the form after the panel).
        probe->SetTabStop(true);
        a->SetParent(form);
        QCOMPARE(TabSequence(b, 4), QString("c probe a b"));
        a->SetTabOrder(0);
        QCOMPARE(TabSequence(a, 4), QString("b c probe a"));
    }

    void hintIsTheWidgetsTooltip() {
        QWidget* widget = host->Widget(probe);
        probe->SetHint("Probe|A control of the test");
        QCOMPARE(widget->toolTip(), QString());
        form->SetShowHint(true);
        QCOMPARE(widget->toolTip(), QString("Probe"));
        // Qt shows it when the mouse rests on the widget.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(widget, &help);
        QTRY_COMPARE(QToolTip::text(), QString("Probe"));
        QToolTip::hideText();
        probe->SetShowHint(false);
        QCOMPARE(widget->toolTip(), QString());
    }

    void rightClickShowsARealMenuWhosePickClicksTheItem() {
        auto* menu = new TPopupMenu(owner.get());
        menu->SetName("probeMenu");
        int saves = 0;
        menu->Add("Save", [&](TObject*) { ++saves; });
        menu->AddSeparator();
        TMenuItem* grid = menu->Add("Grid");
        grid->SetChecked(true);
        menu->Add("Off")->SetEnabled(false);
        menu->Add("Hidden")->SetVisible(false);
        probe->SetPopupMenu(menu);
        QWidget* widget = host->Widget(probe);
        QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier, QPoint(20, 30));
        QMenu* shown = host->ActivePopupMenu();
        QVERIFY(shown != nullptr);
        QTRY_VERIFY(shown->isVisible());
        QCOMPARE(shown->pos(), widget->mapToGlobal(QPoint(20, 30)));
        const QList<QAction*> actions = shown->actions();
        QCOMPARE(actions.size(), 4);
        QCOMPARE(actions[0]->text(), QString("Save"));
        QVERIFY(actions[1]->isSeparator());
        QVERIFY(actions[2]->isChecked());
        QVERIFY(!actions[3]->isEnabled());
        actions[0]->trigger();
        QCOMPARE(saves, 1);
        // A new menu closes the old one; destroying the menu closes it.
        shown->hide();
        QTRY_COMPARE(host->ActivePopupMenu(), nullptr);
        probe->ContextPopupMessage(5, 5);
        QPointer<QMenu> second = host->ActivePopupMenu();
        QVERIFY(second);
        QAction* save = second->actions()[0];
        delete menu;
        QCOMPARE(host->ActivePopupMenu(), nullptr);
        save->trigger(); // the window is on its way out: the pick does nothing
        QCOMPARE(saves, 1);
        QVERIFY(probe->PopupMenu() == nullptr);
    }

    void menuKeyShowsTheMenuAtTheMouse() {
        auto* menu = new TPopupMenu(owner.get());
        menu->Add("Only");
        probe->SetPopupMenu(menu);
        probe->SetTabStop(true);
        probe->SetFocus();
        QWidget* widget = host->Widget(probe);
        QCursor::setPos(widget->mapToGlobal(QPoint(33, 44)));
        QCOMPARE(host->MousePosition(probe), (TPoint{33, 44}));
        QTest::keyClick(widget, Qt::Key_Menu);
        QVERIFY(host->ActivePopupMenu() != nullptr);
        QCOMPARE(host->ActivePopupMenu()->pos(), widget->mapToGlobal(QPoint(33, 44)));
    }

    void formPositionPlacesTheWindow() {
        form->SetBounds(368, 221, form->Width(), form->Height());
        QCOMPARE(host->Widget(form)->pos(), QPoint(368, 221));
        // The user moving the window moves the form.
        host->Widget(form)->move(100, 120);
        QCoreApplication::processEvents();
        QCOMPARE(form->Left(), 100);
        QCOMPARE(form->Top(), 120);
    }

    void radioGroupIsOneTabStopWhoseArrowsSelect() {
        auto* group = new TQtRadioGroup(host.get(), panel, "group");
        group->SetBounds(0, 0, 200, 50);
        group->SetItems({"a", "b", "c"});
        group->SetItemIndex(1);
        int clicks = 0;
        group->SetOnClick([&](TObject*) { ++clicks; });
        const auto tabStops = [&] {
            int n = 0;
            for (int i = 0; i < group->ItemCount(); ++i)
                if (group->Button(i)->focusPolicy() & Qt::TabFocus) ++n;
            return n;
        };
        QCOMPARE(tabStops(), 1);
        QVERIFY(group->Button(1)->focusPolicy() & Qt::TabFocus);
        group->Button(1)->setFocus();
        QTest::keyClick(group->Button(1), Qt::Key_Down);
        QCOMPARE(group->ItemIndex(), 2);
        QCOMPARE(clicks, 1);
        QVERIFY(group->Button(2)->focusPolicy() & Qt::TabFocus);
        QCOMPARE(tabStops(), 1);
        // Around the end, and back.
        QTest::keyClick(group->Button(2), Qt::Key_Right);
        QCOMPARE(group->ItemIndex(), 0);
        QTest::keyClick(group->Button(0), Qt::Key_Up);
        QCOMPARE(group->ItemIndex(), 2);
        QCOMPARE(clicks, 3);
    }

    void radioGroupCaptionLiesInTheFrameLine() {
        auto* group = new TQtRadioGroup(host.get(), panel, "framed");
        group->SetBounds(0, 0, 150, 48);
        group->SetCaption("Caption");
        group->SetItems({"x", "y"});
        const QImage image = group->grab().toImage();
        const int top = QFontMetrics(group->font()).height() / 2 - 1;
        // The etched line: shadow, then highlight below it, left of the caption and
        // right of it; the caption's own row is the group's colour between.
        QCOMPARE(image.pixel(3, top) & 0xFFFFFF, 0xA0A0A0u);
        QCOMPARE(image.pixel(3, top + 1) & 0xFFFFFF, 0xFFFFFFu);
        QCOMPARE(image.pixel(140, top) & 0xFFFFFF, 0xA0A0A0u);
        QCOMPARE(image.pixel(0, 30) & 0xFFFFFF, 0xA0A0A0u);
        QVERIFY(group->Button(0)->geometry().top() > top + 1);
    }
};

// Supplies a main() that creates the application object and runs the private slots. The .moc file
// is included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(QtHostTest)
#include "qt_host_test.moc"
