#pragma once
// The Qt host: shows the controls of the platform layer in Qt widgets.
//
// Contents
//   1. TQtHost
//   2. Fonts
//
// Every visible control on a form gets a widget of its own, a child of its parent's
// widget at the control's bounds; a form's widget is a top-level window whose client
// area is the form's client area. A widget's paint event only copies the control's
// surface to the screen and never calls Paint, so a Paint may process messages (a long
// recomputation does) without repainting itself recursively. Deferred repaints
// (Invalidate) run once the messages waiting now are handled, parents before their
// children. Tab and Shift+Tab follow Qt's focus chain, which the host keeps in the
// form's Tab order (TabOrder per parent, Tab stops only). Mouse input reaches the
// control's mouse messages; a resize of the window by
// the user reaches the form through SetClientSize, and the form lays out its aligned
// children, as it does headless.
//
// The host needs a QApplication. Give it to the forms it shows (TForm::SetHost) and to
// the application for messages, exceptions, the cursor and timers (TApplication::SetHost,
// or a TApplicationHostScope), and keep it alive while they use it.

#include "platform/host.h"

#include <QCursor>
#include <QFont>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vcl {

class TForm;

// ===================================================================================
// 1. TQtHost
// ===================================================================================

class TQtHost : public THost {
public:
    // How an exception that reached the application is shown: edDialog opens a
    // non-modal message box (the program goes on); edQuiet only writes the message to
    // standard error. Both keep the message in ExceptionMessages.
    enum TExceptionDisplay : std::uint8_t {
        edDialog,
        edQuiet
    };

    TQtHost();
    ~TQtHost() override;

    // The widget that shows control, created on demand for a control that lies on a form
    // (directly or through its parents); nullptr for any other control (one without a
    // form, an embedded one).
    QWidget* Widget(TControl* control);
    // The control a widget of this host shows; nullptr for any other widget.
    TControl* ControlOf(const QWidget* widget) const;

    TExceptionDisplay ExceptionDisplay() const { return exceptionDisplay_; }
    void SetExceptionDisplay(TExceptionDisplay value) { exceptionDisplay_ = value; }
    const std::vector<std::string>& ExceptionMessages() const { return exceptionMessages_; }

    // Runs the deferred repaints now (once each, parents before their children);
    // returns how many ran. The host runs them by itself from the event loop, but never
    // while ProcessMessages is running (then this returns 0 and they stay pending).
    int RunPendingRepaints();
    bool RepaintPending(const TControl* control) const { return pending_.count(control) != 0; }

    // The cursor shown for a cursor index: a registered one of the screen's table, a
    // standard one, or the arrow for an unknown index.
    QCursor CursorFor(TCursor cursor) const;
    // The application-wide cursor last set (crDefault when none).
    TCursor ApplicationCursor() const { return appCursor_; }

    // --- THost --------------------------------------------------------------------------
    void ProcessMessages() override;
    void HandleException(TObject* sender, std::exception_ptr error) override;
    void SetCursor(TCursor cursor, HCURSOR custom) override;
    // A cursor image ":/cursors/NAME.png" of the program's resources, its hot spot in the
    // image's "hotspot" text ("x,y"; the centre when absent).
    HCURSOR LoadCursorResource(const std::string& name) override;
    void ControlCursorChanged(TControl* control) override;
    bool StartTimer(TTimer* timer, int intervalMs) override;
    void StopTimer(TTimer* timer) override;
    HWND CreateWindowHandle(TWinControl* control) override;
    void DestroyWindowHandle(TWinControl* control, HWND handle) override;
    void InvalidateControl(TControl* control) override;
    void PresentControl(TControl* control) override;
    void ControlChanged(TControl* control) override;
    void ControlDestroyed(TControl* control) override;
    void ControlWithdrawn(TControl* control) override;
    // A real QMenu at the point, non-modal; the item picked gets its Click. One menu is
    // shown at a time: a new one closes the old one, and so does destroying the menu.
    void ShowPopupMenu(TPopupMenu* menu, TControl* control, int x, int y) override;
    // Gives the control's widget the keyboard focus.
    void FocusControl(TWinControl* control) override;
    TPoint MousePosition(const TControl* control) override;

    // The menu shown now (nullptr when none is open).
    QMenu* ActivePopupMenu() const { return activeMenu_; }
    void ClosePopupMenu();

private:
    friend class TSurfaceWidget;
    class TMenuWatcher;
    // The form a control lies on, or nullptr.
    static TForm* FormOf(TControl* control);
    void Sync(TControl* control);
    void RestackChildren(TWinControl* parent);
    // Orders the focus chain of the form's window as the form's Tab order
    // (TForm::TabOrderList): its Tab stops follow each other in that order.
    void OrderFocusChain(TForm* form);
    void ShowChildren(TControl* control);
    void DropWidget(TControl* control);
    void UserResized(TControl* control, int width, int height);
    void UserMoved(TControl* control, int left, int top);
    // The keyboard focus came to or left a control's widget: its form's ActiveControl
    // follows.
    void FocusArrived(TControl* control);
    void FocusLeft(TControl* control);

    std::map<const TControl*, QPointer<QWidget>> widgets_;
    std::set<TControl*, std::less<>> pending_;
    std::set<const TControl*> repainting_;
    QTimer repaintTimer_;
    std::map<const TTimer*, QTimer*> timers_;
    std::map<HCURSOR, QCursor> cursors_;
    std::map<std::string, HCURSOR> cursorNames_;
    HCURSOR nextCursor_ = 1;
    TCursor appCursor_ = crDefault;
    bool overrideCursor_ = false;
    TExceptionDisplay exceptionDisplay_ = edDialog;
    std::vector<std::string> exceptionMessages_;
    int syncing_ = 0;
    int processingMessages_ = 0;
    int focusing_ = 0;
    QPointer<QMenu> activeMenu_;
    TPopupMenu* shownMenu_ = nullptr;
    std::unique_ptr<TMenuWatcher> menuWatcher_;
};

// ===================================================================================
// 2. Fonts
// ===================================================================================

// Maps the platform's sans families ("MS Sans Serif" and its relatives) to Liberation
// Sans for Qt's own widgets, as the canvas does, so that captions keep the platform's
// metrics. Call once after the QApplication exists.
void InstallFontSubstitutions();

// The Qt font of a platform font: family, pixel height (a negative Height is the
// character height, a positive one the cell height, as on the platform) and style.
QFont QtFont(const TFont* font);

} // namespace vcl
