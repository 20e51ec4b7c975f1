#include "platform/qt/qt_host.h"

#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/timers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace vcl {

// ===================================================================================
// The widget of one control
// ===================================================================================

class TSurfaceWidget : public QWidget {
public:
    TSurfaceWidget(TQtHost* host, TControl* control, QWidget* parent)
        : QWidget(parent), host_(host), control_(control) {
        // The surface is a complete, opaque picture: Qt paints nothing behind it.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        // Without tracking, Qt reports moves only while a button is held down.
        setMouseTracking(true);
        setObjectName(QString::fromStdString(control->Name()));
    }

    TControl* Control() const { return control_; }
    // The control no longer shows here (it has been destroyed or withdrawn): the widget
    // waits for its deletion and passes nothing on.
    void Detach() { control_ = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        TBitmap* surface = control_ != nullptr ? control_->Surface() : nullptr;
        if (surface == nullptr || surface->Empty()) {
            painter.fillRect(rect(), Qt::white);
            return;
        }
        const QImage image(reinterpret_cast<const uchar*>(surface->ScanLine(0)), surface->Width(),
                           surface->Height(), surface->Width() * 4, QImage::Format_RGB32);
        painter.drawImage(0, 0, image);
    }

    void resizeEvent(QResizeEvent*) override {
        if (parentWidget() == nullptr && control_ != nullptr)
            host_->UserResized(control_, width(), height());
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (control_ == nullptr) return;
        Deliver(event, [&](TMouseButton button, TShiftState shift, int x, int y) {
            control_->MouseButtonDown(button, shift, x, y);
        });
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (control_ == nullptr) return;
        Deliver(event, [&](TMouseButton button, TShiftState shift, int x, int y) {
            control_->MouseButtonDoubleClick(button, shift, x, y);
        });
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (control_ == nullptr) return;
        Deliver(event, [&](TMouseButton button, TShiftState shift, int x, int y) {
            control_->MouseButtonUp(button, shift, x, y);
        });
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (control_ == nullptr) return;
        const TShiftState shift = ShiftOf(event->modifiers(), event->buttons(), false);
        const QPoint at = event->position().toPoint();
        Application()->Protect(control_,
                               [&] { control_->MouseMoveMessage(shift, at.x(), at.y()); });
    }

    void moveEvent(QMoveEvent*) override {
        if (parentWidget() == nullptr && control_ != nullptr)
            host_->UserMoved(control_, pos().x(), pos().y());
    }

    void wheelEvent(QWheelEvent* event) override {
        if (control_ == nullptr) return;
        const TShiftState shift = ShiftOf(event->modifiers(), event->buttons(), false);
        const QPoint at = event->position().toPoint();
        const int delta = event->angleDelta().y();
        event->accept();
        if (delta == 0) return;
        // The platform passes a turn nobody handles on to the parent control itself.
        Application()->Protect(control_,
                               [&] { control_->MouseWheelMessage(shift, delta, at.x(), at.y()); });
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (control_ == nullptr) return;
        auto* windowed = dynamic_cast<TWinControl*>(control_);
        if (windowed == nullptr) return QWidget::keyPressEvent(event);
        event->accept();
        const TShiftState shift = ShiftOf(event->modifiers(), Qt::NoButton, false);
        const TKeyCode key = VirtualKeyOf(event);
        const QString text = event->text();
        Application()->Protect(control_, [&] {
            if (key != 0) windowed->KeyDownMessage(key, shift);
            // A typed character follows its key, as the platform's character message.
            if (text.size() == 1 && text[0].unicode() < 256 && text[0].unicode() != 0)
                windowed->KeyPressMessage(static_cast<char>(text[0].unicode()));
        });
    }

    void keyReleaseEvent(QKeyEvent* event) override {
        if (control_ == nullptr) return;
        auto* windowed = dynamic_cast<TWinControl*>(control_);
        if (windowed == nullptr) return QWidget::keyReleaseEvent(event);
        event->accept();
        // A held key repeats its press only, as on the platform.
        if (event->isAutoRepeat()) return;
        const TShiftState shift = ShiftOf(event->modifiers(), Qt::NoButton, false);
        const TKeyCode key = VirtualKeyOf(event);
        if (key != 0) Application()->Protect(control_, [&] { windowed->KeyUpMessage(key, shift); });
    }

    void contextMenuEvent(QContextMenuEvent* event) override {
        // The platform asks for the menu itself: on the right button's release and on
        // the menu key.
        event->accept();
    }

    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        if (control_ != nullptr) host_->FocusArrived(control_);
    }

    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        if (control_ != nullptr) host_->FocusLeft(control_);
    }

    void closeEvent(QCloseEvent* event) override {
        if (control_ == nullptr) return;
        // The window goes away with the form; closing only hides it, as the form's
        // owner decides when it is destroyed.
        if (auto* form = dynamic_cast<TForm*>(control_)) form->Hide();
        event->accept();
    }

private:
    static TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons,
                               bool doubleClick) {
        TShiftState shift;
        if (modifiers & Qt::ShiftModifier) shift.Include(ssShift);
        if (modifiers & Qt::AltModifier) shift.Include(ssAlt);
        if (modifiers & Qt::ControlModifier) shift.Include(ssCtrl);
        if (buttons & Qt::LeftButton) shift.Include(ssLeft);
        if (buttons & Qt::RightButton) shift.Include(ssRight);
        if (buttons & Qt::MiddleButton) shift.Include(ssMiddle);
        if (doubleClick) shift.Include(ssDouble);
        return shift;
    }

    // The platform's virtual key of a Qt key; 0 for a key it has none for.
    static TKeyCode VirtualKeyOf(const QKeyEvent* event) {
        const int key = event->key();
        const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return static_cast<TKeyCode>('A' + key - Qt::Key_A);
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return static_cast<TKeyCode>((keypad ? VK_NUMPAD0 : '0') + key - Qt::Key_0);
        if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
            return static_cast<TKeyCode>(VK_F1 + key - Qt::Key_F1);
        switch (key) {
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
            return VK_MENU;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        case Qt::Key_Menu:
            return VK_APPS;
        case Qt::Key_Plus:
            return keypad ? VK_ADD : VK_OEM_PLUS;
        case Qt::Key_Equal:
            return VK_OEM_PLUS;
        case Qt::Key_Minus:
            return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
        case Qt::Key_Asterisk:
            return VK_MULTIPLY;
        case Qt::Key_Slash:
            return keypad ? VK_DIVIDE : 0;
        case Qt::Key_Comma:
            return VK_OEM_COMMA;
        case Qt::Key_Period:
            return keypad ? VK_DECIMAL : VK_OEM_PERIOD;
        default:
            return 0;
        }
    }

    // Translates the button, the held keys and the position, then calls message inside Protect, so
    // that an exception of a handler does not unwind through Qt. Buttons other than left, right
    // and middle are dropped. A double click with the left button and Ctrl arrives as mbLeft with
    // ssCtrl, ssLeft and ssDouble.
    template <typename Message>
    void Deliver(QMouseEvent* event, Message message) {
        TMouseButton button;
        switch (event->button()) {
        case Qt::LeftButton:
            button = mbLeft;
            break;
        case Qt::RightButton:
            button = mbRight;
            break;
        case Qt::MiddleButton:
            button = mbMiddle;
            break;
        default:
            return;
        }
        const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
        // A press or a double click names its own button among the held ones; a
        // release no longer holds it.
        Qt::MouseButtons held = event->buttons();
        if (event->type() != QEvent::MouseButtonRelease) held |= event->button();
        const TShiftState shift = ShiftOf(event->modifiers(), held, doubleClick);
        const QPoint at = event->position().toPoint();
        Application()->Protect(control_, [&] { message(button, shift, at.x(), at.y()); });
    }

    TQtHost* host_;
    TControl* control_;
};

// ===================================================================================
// 1. TQtHost
// ===================================================================================

TQtHost::TQtHost() {
    // A single shot at interval 0 fires when control is back in the event loop, so the
    // invalidations made until then share one round.
    repaintTimer_.setSingleShot(true);
    repaintTimer_.setInterval(0);
    QObject::connect(&repaintTimer_, &QTimer::timeout,
                     [this] { Application()->Protect(nullptr, [this] { RunPendingRepaints(); }); });
}

TQtHost::~TQtHost() {
    for (auto& [timer, qtimer] : timers_)
        delete qtimer;
    // Top-level widgets are ours; child widgets go with them.
    for (auto& [control, widget] : widgets_)
        if (widget && widget->parentWidget() == nullptr) delete widget.data();
    if (overrideCursor_) QGuiApplication::restoreOverrideCursor();
    ClosePopupMenu();
}

// Walks up to the topmost parent and returns it if it is a form. An embedded control anywhere on
// the way, or a topmost control of another kind, gives null, and such a control gets no widget.
TForm* TQtHost::FormOf(TControl* control) {
    while (control != nullptr) {
        if (control->Embedded()) return nullptr;
        if (control->Parent() == nullptr) return dynamic_cast<TForm*>(control);
        control = control->Parent();
    }
    return nullptr;
}

QWidget* TQtHost::Widget(TControl* control) {
    if (control == nullptr) return nullptr;
    if (auto found = widgets_.find(control); found != widgets_.end() && found->second)
        return found->second;
    if (FormOf(control) == nullptr) return nullptr;
    QWidget* parent = control->Parent() ? Widget(control->Parent()) : nullptr;
    auto* widget = new TSurfaceWidget(this, control, parent);
    widgets_[control] = widget;
    // A control with a widget has its window.
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) windowed->HandleNeeded();
    if (parent == nullptr) {
        widget->setAttribute(Qt::WA_QuitOnClose);
    }
    widget->setCursor(CursorFor(control->Cursor()));
    Sync(control);
    if (control->Parent()) RestackChildren(control->Parent());
    OrderFocusChain(FormOf(control));
    // A window that appears gets a paint message.
    InvalidateControl(control);
    return widget;
}

TControl* TQtHost::ControlOf(const QWidget* widget) const {
    for (const auto& [control, shown] : widgets_)
        if (shown == widget) return const_cast<TControl*>(control);
    return nullptr;
}

void TQtHost::Sync(TControl* control) {
    QWidget* widget = widgets_[control];
    if (widget == nullptr) return;
    ++syncing_;
    if (widget->parentWidget() == nullptr) {
        auto* form = static_cast<TForm*>(control);
        widget->setWindowTitle(QString::fromStdString(form->Caption()));
        const TSizeConstraints* limits = form->Constraints();
        const int frameW = form->Width() - form->ClientWidth();
        const int frameH = form->Height() - form->ClientHeight();
        widget->setMinimumSize(std::max(0, limits->MinWidth() - frameW),
                               std::max(0, limits->MinHeight() - frameH));
        if (widget->size() != QSize(form->ClientWidth(), form->ClientHeight()))
            widget->resize(form->ClientWidth(), form->ClientHeight());
        // Left and Top place the window's frame on the screen, as move() does.
        if (widget->pos() != QPoint(form->Left(), form->Top()))
            widget->move(form->Left(), form->Top());
    } else {
        widget->setGeometry(control->Left(), control->Top(), control->Width(), control->Height());
    }
    widget->setToolTip(control->HintShown() ? QString::fromStdString(control->ShortHint())
                                            : QString());
    // A Tab stop takes the focus by Tab and by a click.
    const auto* windowed = dynamic_cast<const TWinControl*>(control);
    const bool tabStop = windowed != nullptr && windowed->TabStop() && control->Parent() != nullptr;
    widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
    widget->setEnabled(control->Enabled());
    widget->setVisible(control->Visible());
    --syncing_;
}

void TQtHost::RestackChildren(TWinControl* parent) {
    // Raising the children in index order leaves the last one on top, so the stacking follows
    // Controls.
    for (int i = 0; i < parent->ControlCount(); ++i) {
        auto found = widgets_.find(parent->Controls(i));
        if (found != widgets_.end() && found->second) found->second->raise();
    }
}

void TQtHost::OrderFocusChain(TForm* form) {
    if (form == nullptr) return;
    // Qt's Tab goes along the window's focus chain (creation order by default);
    // setTabOrder(a, b) moves b right after a, so chaining the Tab stops in the form's
    // order makes Tab visit them as SelectNext does. Widgets of no control keep their
    // places between them.
    QWidget* previous = nullptr;
    for (TWinControl* control : form->TabOrderList()) {
        if (!control->TabStop()) continue;
        auto found = widgets_.find(control);
        if (found == widgets_.end() || !found->second) continue;
        if (previous != nullptr) QWidget::setTabOrder(previous, found->second);
        previous = found->second;
    }
}

void TQtHost::UserMoved(TControl* control, int left, int top) {
    if (syncing_ != 0) return;
    if (control->Left() == left && control->Top() == top) return;
    ++syncing_;
    Application()->Protect(
        control, [&] { control->SetBounds(left, top, control->Width(), control->Height()); });
    --syncing_;
}

void TQtHost::UserResized(TControl* control, int width, int height) {
    if (syncing_ != 0) return;
    // An event that merely confirms the size the control already has is not a resize by the user.
    if (control->ClientWidth() == width && control->ClientHeight() == height) return;
    Application()->Protect(control, [&] { control->SetClientSize(width, height); });
    // A resized window is painted again.
    InvalidateControl(control);
}

int TQtHost::RunPendingRepaints() {
    // Nothing is lost here: pending_ keeps its controls, and ProcessMessages starts the timer
    // again when it ends.
    if (processingMessages_ != 0) return 0;
    // Parents before their children: a child's transparent picture shows its parent's.
    std::vector<TControl*> round(pending_.begin(), pending_.end());
    const auto depth = [](const TControl* c) {
        int d = 0;
        for (; c->Parent() != nullptr; c = c->Parent())
            ++d;
        return d;
    };
    // A form has depth 0, a panel on it 1, a button on the panel 2. The parent chains are read
    // before the first Repaint, while the controls in the copy still exist; after that, a pointer
    // is used only if pending_ still holds it.
    std::stable_sort(round.begin(), round.end(),
                     [&](TControl* a, TControl* b) { return depth(a) < depth(b); });
    int repainted = 0;
    for (TControl* control : round) {
        if (pending_.count(control) == 0) continue; // destroyed or withdrawn meanwhile
        // A control that is painting now (and processes messages while it does) gets
        // its repaint once it is done, never inside its own Paint.
        if (repainting_.count(control) != 0) continue;
        // Taken out before the call, so that an invalidation made during Repaint queues the
        // control for another round instead of being erased afterwards.
        pending_.erase(control);
        repainting_.insert(control);
        try {
            control->Repaint();
        } catch (...) {
            // A mark left behind would make later rounds skip this control.
            repainting_.erase(control);
            throw;
        }
        repainting_.erase(control);
        ++repainted;
    }
    // Picks up the controls skipped because they are painting and those queued during the round.
    if (!pending_.empty()) repaintTimer_.start();
    return repainted;
}

// A loaded cursor that Screen lists under this number comes first, then the matching Qt shape.
// crDefault and unknown numbers give the arrow.
QCursor TQtHost::CursorFor(TCursor cursor) const {
    if (HCURSOR handle = Screen()->Cursors(cursor); handle != 0) {
        if (auto found = cursors_.find(handle); found != cursors_.end()) return found->second;
    }
    switch (cursor) {
    case crNone:
        return QCursor(Qt::BlankCursor);
    case crCross:
        return QCursor(Qt::CrossCursor);
    case crIBeam:
        return QCursor(Qt::IBeamCursor);
    case crSizeNESW:
        // Qt names the diagonals after slashes: BDiag runs from lower left to upper right, FDiag
        // from upper left to lower right.
        return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS:
        return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE:
        return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE:
        return QCursor(Qt::SizeHorCursor);
    case crUpArrow:
        return QCursor(Qt::UpArrowCursor);
    case crHourGlass:
    case crSQLWait:
        return QCursor(Qt::WaitCursor);
    case crDrag:
    case crMultiDrag:
        return QCursor(Qt::DragCopyCursor);
    case crNoDrop:
    case crNo:
        return QCursor(Qt::ForbiddenCursor);
    case crHSplit:
        return QCursor(Qt::SplitHCursor);
    case crVSplit:
        return QCursor(Qt::SplitVCursor);
    case crAppStart:
        return QCursor(Qt::BusyCursor);
    case crHelp:
        return QCursor(Qt::WhatsThisCursor);
    case crHandPoint:
        return QCursor(Qt::PointingHandCursor);
    case crSizeAll:
        return QCursor(Qt::SizeAllCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

// --- messages ------------------------------------------------------------------------

void TQtHost::ProcessMessages() {
    // Called from inside a Paint (the estimation pass reports progress this way): the
    // screen shows the surfaces presented so far, input is handled, but the deferred
    // repaints wait, since the control that is painting may be among them.
    ++processingMessages_;
    try {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } catch (...) {
        // The counter has to come down on this way out too, or RunPendingRepaints would return 0
        // from then on.
        --processingMessages_;
        throw;
    }
    --processingMessages_;
    // A timer that fired during the processing is spent, and its round was refused, so the waiting
    // controls need a new start.
    if (!pending_.empty() && !repaintTimer_.isActive()) repaintTimer_.start();
}

void TQtHost::HandleException(TObject* sender, std::exception_ptr error) {
    (void)sender;
    // The message is recorded and printed in every display mode; the dialog comes on top of that.
    const std::string message = ExceptionMessage(error);
    exceptionMessages_.push_back(message);
    std::fprintf(stderr, "%s\n", message.c_str());
    if (exceptionDisplay_ != edDialog) return;
    // Non-modal: the message stays up while the program goes on.
    auto* box = new QMessageBox(QMessageBox::Critical, QApplication::applicationDisplayName(),
                                QString::fromStdString(message), QMessageBox::Ok);
    // open returns at once, so the box must outlive this method; Qt deletes it when it is closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// --- cursors -------------------------------------------------------------------------

void TQtHost::SetCursor(TCursor cursor, HCURSOR custom) {
    appCursor_ = cursor;
    if (cursor == crDefault) {
        if (overrideCursor_) QGuiApplication::restoreOverrideCursor();
        overrideCursor_ = false;
        return;
    }
    QCursor shown = CursorFor(cursor);
    // A loaded custom cursor wins over the number; a handle of 0 or an unknown one leaves the
    // choice of CursorFor.
    if (auto found = cursors_.find(custom); custom != 0 && found != cursors_.end())
        shown = found->second;
    // Qt keeps override cursors on a stack. Changing the top entry while one is set keeps the host
    // at one entry, so a single restore brings the widgets' own cursors back.
    if (overrideCursor_)
        QGuiApplication::changeOverrideCursor(shown);
    else
        QGuiApplication::setOverrideCursor(shown);
    overrideCursor_ = true;
}

HCURSOR TQtHost::LoadCursorResource(const std::string& name) {
    if (name.empty()) return 0;
    // The same name gives the same handle again. Failures are not remembered, so a name that gave
    // 0 is looked up anew.
    if (auto found = cursorNames_.find(name); found != cursorNames_.end()) return found->second;
    const QImage image(QStringLiteral(":/cursors/%1.png").arg(QString::fromStdString(name)));
    if (image.isNull()) return 0;
    int hotX = image.width() / 2;
    int hotY = image.height() / 2;
    // The hot spot is the middle of the image unless its text entry holds two parts: "3,5" puts it
    // at x 3, y 5.
    const QStringList spot = image.text(QStringLiteral("hotspot")).split(',');
    if (spot.size() == 2) {
        hotX = spot[0].toInt();
        hotY = spot[1].toInt();
    }
    const HCURSOR handle = nextCursor_++;
    cursors_.emplace(handle, QCursor(QPixmap::fromImage(image), hotX, hotY));
    cursorNames_.emplace(name, handle);
    return handle;
}

void TQtHost::ControlCursorChanged(TControl* control) {
    if (auto found = widgets_.find(control); found != widgets_.end() && found->second)
        found->second->setCursor(CursorFor(control->Cursor()));
}

// --- timers --------------------------------------------------------------------------

bool TQtHost::StartTimer(TTimer* timer, int intervalMs) {
    // A reference into the map: a timer not seen before gets a null entry, which the assignment
    // below fills. A known one keeps its QTimer and connection and just restarts with the new
    // interval.
    QTimer*& qtimer = timers_[timer];
    if (qtimer == nullptr) {
        qtimer = new QTimer;
        // The lambda holds a bare pointer, so StopTimer must run before the TTimer is destroyed.
        QObject::connect(qtimer, &QTimer::timeout, [timer] { timer->Tick(); });
    }
    qtimer->start(intervalMs);
    return true;
}

void TQtHost::StopTimer(TTimer* timer) {
    auto found = timers_.find(timer);
    if (found == timers_.end()) return;
    // The tick being delivered may be the one that stops the timer.
    found->second->stop();
    found->second->deleteLater();
    // Erased at once, so that a StartTimer from the same tick creates a new QTimer instead of
    // starting the one about to be deleted.
    timers_.erase(found);
}

// --- windows and surfaces ------------------------------------------------------------

HWND TQtHost::CreateWindowHandle(TWinControl* control) {
    // Widgets come and go with visibility; the handle only tells the control it has a
    // window. The address of the control is unique while it exists.
    return reinterpret_cast<HWND>(control);
}

// The handle is only the control's address, so there is nothing to release; the widget goes
// through DropWidget.
void TQtHost::DestroyWindowHandle(TWinControl*, HWND) {}

void TQtHost::InvalidateControl(TControl* control) {
    // Creates the widget if it is missing; a control on no form is ignored.
    if (Widget(control) == nullptr) return;
    pending_.insert(control);
    if (!repaintTimer_.isActive()) repaintTimer_.start();
}

void TQtHost::PresentControl(TControl* control) {
    // update only schedules a paint event, which reads the surface when it comes.
    if (auto found = widgets_.find(control); found != widgets_.end() && found->second)
        found->second->update();
}

void TQtHost::ControlChanged(TControl* control) {
    if (FormOf(control) == nullptr) {
        DropWidget(control);
        return;
    }
    auto found = widgets_.find(control);
    const bool known = found != widgets_.end() && found->second;
    if (!known) {
        // A control appears on screen once it and its form are visible, its visible
        // children with it.
        if (control->Visible() && FormOf(control)->Visible()) {
            Widget(control);
            ShowChildren(control);
        }
        return;
    }
    QWidget* widget = found->second;
    QWidget* parent = control->Parent() ? Widget(control->Parent()) : nullptr;
    if (widget->parentWidget() != parent) {
        // A new parent: the widget moves to the parent's window.
        DropWidget(control);
        Widget(control);
        return;
    }
    const bool wasVisible = widget->isVisible();
    const QSize oldSize = widget->size();
    Sync(control);
    if (control->Parent()) RestackChildren(control->Parent());
    OrderFocusChain(FormOf(control));
    // The children of a container that is shown for the first time appear with it.
    if (control->Visible()) ShowChildren(control);
    // The window system repaints a window that appears or changes its size.
    if (control->Visible() && (!wasVisible || widget->size() != oldSize))
        InvalidateControl(control);
}

void TQtHost::ShowChildren(TControl* control) {
    auto* container = dynamic_cast<TWinControl*>(control);
    if (container == nullptr) return;
    for (int i = 0; i < container->ControlCount(); ++i) {
        TControl* child = container->Controls(i);
        // A hidden child is skipped together with everything that lies on it.
        if (!child->Visible()) continue;
        Widget(child);
        ShowChildren(child);
    }
}

void TQtHost::DropWidget(TControl* control) {
    pending_.erase(control);
    auto found = widgets_.find(control);
    if (found == widgets_.end()) return;
    QPointer<QWidget> widget = found->second;
    widgets_.erase(found);
    if (widget) {
        // Hidden first (which moves the focus away), then cut off from the controls.
        widget->hide();
        if (auto* shown = dynamic_cast<TSurfaceWidget*>(widget.data())) shown->Detach();
        // (TSurfaceWidget has no meta-object of its own, so findChildren cannot tell it
        // from the standard controls' widgets.)
        for (QWidget* child : widget->findChildren<QWidget*>())
            if (auto* shown = dynamic_cast<TSurfaceWidget*>(child)) shown->Detach();
        // Child widgets of other controls lose their widget with it.
        for (auto it = widgets_.begin(); it != widgets_.end();) {
            if (it->second && widget->isAncestorOf(it->second)) {
                pending_.erase(const_cast<TControl*>(it->first));
                it = widgets_.erase(it);
            } else {
                ++it;
            }
        }
        widget->deleteLater();
    }
}

void TQtHost::ControlDestroyed(TControl* control) {
    DropWidget(control);
    // A control created later could get the same address and would be taken for one that is still
    // painting.
    repainting_.erase(control);
}

void TQtHost::ControlWithdrawn(TControl* control) {
    // The control lives on, so a repaint in progress keeps its mark until RunPendingRepaints
    // removes it.
    DropWidget(control);
}

// --- input ---------------------------------------------------------------------------

// Watches the menu being shown: when that menu is destroyed, its window closes.
class TQtHost::TMenuWatcher : public TComponent {
public:
    explicit TMenuWatcher(TQtHost* host) : TComponent(nullptr), host_(host) {}

protected:
    void Notification(TComponent* component, TOperation operation) override {
        if (operation == opRemove && component == host_->shownMenu_) {
            // The menu is on its way out and unlinks itself: it is only forgotten.
            host_->shownMenu_ = nullptr;
            host_->ClosePopupMenu();
        }
        TComponent::Notification(component, operation);
    }

private:
    TQtHost* host_;
};

void TQtHost::ClosePopupMenu() {
    if (shownMenu_ != nullptr && menuWatcher_)
        shownMenu_->RemoveFreeNotification(menuWatcher_.get());
    shownMenu_ = nullptr;
    if (activeMenu_) {
        QMenu* menu = activeMenu_;
        activeMenu_.clear();
        menu->hide();
        menu->deleteLater();
    }
}

void TQtHost::ShowPopupMenu(TPopupMenu* menu, TControl* control, int x, int y) {
    QWidget* widget = Widget(control);
    if (widget == nullptr) return;
    ClosePopupMenu();
    if (!menuWatcher_) menuWatcher_ = std::make_unique<TMenuWatcher>(this);
    shownMenu_ = menu;
    menu->FreeNotification(menuWatcher_.get());
    auto* shown = new QMenu(widget);
    shown->setObjectName(QString::fromStdString(menu->Name()));
    shown->setFont(QtFont(control->Font()));
    for (int i = 0; i < menu->Count(); ++i) {
        TMenuItem* item = menu->Items(i);
        if (!item->Visible()) continue;
        if (item->IsLine()) {
            shown->addSeparator();
            continue;
        }
        QAction* action = shown->addAction(QString::fromStdString(item->Caption()));
        action->setCheckable(item->Checked());
        action->setChecked(item->Checked());
        action->setEnabled(item->Enabled());
        // The item may be gone by the time it is picked: it is looked up again.
        QObject::connect(action, &QAction::triggered, [this, menu, item] {
            if (shownMenu_ != menu || menu->IndexOf(item) < 0) return;
            Application()->Protect(item, [item] { item->Click(); });
        });
    }
    QObject::connect(shown, &QMenu::aboutToHide, [this, shown] {
        // The picked action's signal comes before the menu closes; the window goes
        // once the event loop runs again.
        if (activeMenu_ == shown) {
            activeMenu_.clear();
            shown->deleteLater();
        }
    });
    activeMenu_ = shown;
    shown->popup(widget->mapToGlobal(QPoint(x, y)));
}

void TQtHost::FocusControl(TWinControl* control) {
    if (focusing_ != 0) return;
    QWidget* widget = Widget(control);
    if (widget == nullptr || widget->hasFocus()) return;
    ++focusing_;
    widget->setFocus(Qt::OtherFocusReason);
    --focusing_;
}

TPoint TQtHost::MousePosition(const TControl* control) {
    QWidget* widget = Widget(const_cast<TControl*>(control));
    if (widget == nullptr) return {0, 0};
    const QPoint at = widget->mapFromGlobal(QCursor::pos());
    return {at.x(), at.y()};
}

void TQtHost::FocusArrived(TControl* control) {
    auto* windowed = dynamic_cast<TWinControl*>(control);
    TForm* form = FormOf(control);
    if (windowed == nullptr || form == nullptr || form == control || focusing_ != 0) return;
    if (!windowed->CanFocus()) return;
    ++focusing_;
    Application()->Protect(control, [&] { form->SetActiveControl(windowed); });
    --focusing_;
}

void TQtHost::FocusLeft(TControl* control) {
    TForm* form = FormOf(control);
    if (form == nullptr || focusing_ != 0) return;
    // The focus went to a widget that shows no control of the form (a standard
    // control, another window): no control of the form has it now.
    QWidget* now = QApplication::focusWidget();
    TControl* next = now != nullptr ? ControlOf(now) : nullptr;
    if (next != nullptr && FormOf(next) == form) return;
    if (form->ActiveControl() != control) return;
    ++focusing_;
    Application()->Protect(control, [&] { form->SetActiveControl(nullptr); });
    --focusing_;
}

// ===================================================================================
// 2. Fonts
// ===================================================================================

void InstallFontSubstitutions() {
    for (const char* family : {"MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "Arial",
                               "Helvetica", "Tahoma", "Microsoft Sans Serif"})
        QFont::insertSubstitution(QString::fromLatin1(family), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

QFont QtFont(const TFont* font) {
    QFont result(QString::fromStdString(font->Name()));
    // A negative height is the character height (the em size); a positive one is the
    // cell height, ascent plus descent, which is about 1.15 em for the sans fonts.
    const int height = font->Height();
    // Adding 57, half of 115, rounds to the nearest pixel: a height of 16 gives 1657 / 115 = 14,
    // and -13 gives 13. A height of 0 ends at 1, since Qt needs a pixel size above zero.
    result.setPixelSize(std::max(1, height < 0 ? -height : (height * 100 + 57) / 115));
    const TFontStyles style = font->Style();
    result.setBold(style.Contains(fsBold));
    result.setItalic(style.Contains(fsItalic));
    result.setUnderline(style.Contains(fsUnderline));
    result.setStrikeOut(style.Contains(fsStrikeOut));
    result.setStyleStrategy(QFont::NoSubpixelAntialias);
    return result;
}

} // namespace vcl
