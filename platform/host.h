#pragma once
// The host: what the window system provides to the platform layer.
//
// The controls, the application object, the screen and the timers never talk to a
// window system directly; they call a host. A form is shown by the host it is given
// (TForm::SetHost), and every control on it reaches that host through its parents
// (TControl::Host); a control on no form reaches the default null host. The
// application-wide services (message processing, exceptions, the cursor, the timers)
// go to the application's host (TApplication::SetHost), the default null host unless
// one is set. The Qt host shows surfaces in widgets; the null host has no window system
// at all and records what it is asked to do, so that tests and headless rendering can
// run and check it.
//
// Everything runs on the GUI thread; a host calls back into the library (Paint,
// mouse messages, timer ticks) only on that thread and never from inside another
// callback of the same control, except through ProcessMessages.
//
// Pictures. Each control's surface (TControl::Surface) is a complete, opaque picture
// of the control. A host shows every visible, non-embedded control's surface at the
// control's bounds over its parent's picture, children in the order of their parent's
// Controls list (later ones on top). A host must not blend, key out or fill any part of
// a surface, and must not paint a background of its own behind a control: transparency
// is the library's business. A transparent control fills its surface with what lies
// behind it (TControl::PaintParentBackground: its parent's picture, or its parent's
// Color where there is none) before it draws itself, and the library repaints it when
// that background changes. A control without a parent that paints nothing shows its
// surface as it is (white at first).
//
// Per-control records. A host may keep whatever it likes per control (pending
// repaints, widgets, counters) but must drop all of it in ControlDestroyed and the
// pending repaints in ControlWithdrawn. A control has one host at a time; when it comes
// to another one (its form changes, or its form's host) the old host is told
// ControlWithdrawn first, and its destruction reaches the host it has then, so a host
// never holds a pointer to a control it can still be asked to paint. A host destroyed
// before the forms it serves is forgotten by them: they fall back to the null host.

#include "platform/controls.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vcl {

class TTimer;
class TPopupMenu;

// An opaque cursor handle of the host; 0 means none.
using HCURSOR = std::intptr_t;

// The message text of an exception: Exception and std::exception give what(), anything
// else "Unknown exception". A null pointer gives an empty text.
std::string ExceptionMessage(std::exception_ptr error);

class THost {
public:
    THost() = default;
    // The forms this host serves forget it (and the windows it made for them).
    virtual ~THost();
    THost(const THost&) = delete;
    THost& operator=(const THost&) = delete;

    // --- messages -----------------------------------------------------------------------
    // Handles the window messages waiting now (input, timer ticks, deferred repaints)
    // and returns; never waits for new ones.
    virtual void ProcessMessages() = 0;
    // Shows or records an exception that reached the application (error is never
    // null). May rethrow it.
    virtual void HandleException(TObject* sender, std::exception_ptr error) = 0;

    // --- cursors ------------------------------------------------------------------------
    // The application-wide cursor: custom is the registered handle of cursor, or 0 for
    // a standard cursor (shown by its index) and for an unknown index (shown as the
    // default cursor).
    virtual void SetCursor(TCursor cursor, HCURSOR custom) = 0;
    // A cursor from the program's resources by name; 0 when there is no such resource.
    virtual HCURSOR LoadCursorResource(const std::string& name) = 0;
    // A control's own Cursor changed.
    virtual void ControlCursorChanged(TControl* control) = 0;

    // --- timers -------------------------------------------------------------------------
    // Starts (or restarts) delivering timer->Tick() every intervalMs milliseconds
    // (intervalMs > 0). Returns false when no timer is available.
    virtual bool StartTimer(TTimer* timer, int intervalMs) = 0;
    // Stops the ticks of timer; a timer that is not running is ignored.
    virtual void StopTimer(TTimer* timer) = 0;

    // --- windows and surfaces -----------------------------------------------------------
    // Creates the window of control; 0 when that is not possible.
    virtual HWND CreateWindowHandle(TWinControl* control) = 0;
    virtual void DestroyWindowHandle(TWinControl* control, HWND handle) = 0;
    // Schedules a repaint of control: later, on the GUI thread, the host calls
    // control->Repaint(). Several requests before that repaint once.
    virtual void InvalidateControl(TControl* control) = 0;
    // The hand-over at the end of a paint (TControl::HandOver): the surface of control
    // holds a new picture. Show it once the host can (a Qt host calls QWidget::update,
    // which shows it when the messages are next handled); hand-overs that arrive before
    // then are coalesced, and only the last picture is shown (the direct Paint calls of
    // the components' setters can hand over many pictures in one message). Must not
    // call back into the control; to read the pixels, a host uses Surface() or
    // Canvas(), neither of which calls this.
    virtual void PresentControl(TControl* control) = 0;
    // Bounds, visibility, enabled state, parent, hint, Tab stop or caption (of a form) of
    // control changed.
    virtual void ControlChanged(TControl* control) = 0;
    // control is being destroyed: forget every reference to it (pending repaints,
    // widgets). Its window has been destroyed already; the timers it owns stop
    // themselves when they are destroyed, just after this call. It may be a control
    // this host does not know, which it ignores then. Called on the current host and
    // on every other existing host the control has told about itself.
    virtual void ControlDestroyed(TControl* control) = 0;
    // control no longer shows through this host (it has become embedded): drop its
    // pending repaints and hide what shows it; it may come back through any later call.
    virtual void ControlWithdrawn(TControl* control) = 0;

    // --- input -------------------------------------------------------------------------
    // These have defaults, so a host without menus or a keyboard needs none of them.
    // Shows menu for control with its top-left corner at (x, y) of the control's client
    // area; the host calls TMenuItem::Click on the item the user picks. Default: nothing.
    virtual void ShowPopupMenu(TPopupMenu* menu, TControl* control, int x, int y);
    // control has become its form's active control: the host moves the keyboard focus
    // there. Default: nothing.
    virtual void FocusControl(TWinControl* control);
    // Where the mouse is, in control's client pixels (outside the control too).
    // Default (0, 0).
    virtual TPoint MousePosition(const TControl* control);

private:
    friend class TControl;
    // The top-level controls (forms) whose trees this host shows (TControl's
    // SetTopLevelHost keeps it).
    std::set<TControl*> served_;
};

// No window system: nothing is shown and no message ever arrives by itself. Every
// request is recorded, and tests drive what a window system would do: fire timer
// ticks, run the deferred repaints, read the cursor, collect handled exceptions.
class TNullHost : public THost {
public:
    enum TExceptionMode : std::uint8_t {
        emKeep,    // keep the message (default)
        emRethrow, // rethrow the exception to the caller of HandleException
    };

    // Forgets everything recorded and returns every setting to its start value, as a
    // new null host has them (the default null host at the start of a test).
    void Clear() { r_ = Records{}; }

    // --- messages -----------------------------------------------------------------------
    // Counts the call, shows the pictures handed over so far (ShowCount) and runs the
    // handler set with SetOnProcessMessages (which can play the part of user input
    // arriving in the middle of a long operation).
    void ProcessMessages() override;
    int ProcessMessagesCount() const { return r_.processMessagesCount_; }
    void SetOnProcessMessages(std::function<void()> handler) {
        r_.onProcessMessages_ = std::move(handler);
    }

    // --- exceptions ---------------------------------------------------------------------
    void HandleException(TObject* sender, std::exception_ptr error) override;
    TExceptionMode ExceptionMode() const { return r_.exceptionMode_; }
    void SetExceptionMode(TExceptionMode value) { r_.exceptionMode_ = value; }
    // Messages of the exceptions kept, oldest first.
    const std::vector<std::string>& ExceptionMessages() const { return r_.exceptionMessages_; }
    int ExceptionCount() const { return static_cast<int>(r_.exceptionMessages_.size()); }
    // The sender of the last exception kept (nullptr when none).
    TObject* LastExceptionSender() const { return r_.lastExceptionSender_; }
    void ClearExceptions();

    // --- cursors ------------------------------------------------------------------------
    void SetCursor(TCursor cursor, HCURSOR custom) override;
    // Gives every resource name its own handle (the same one on every call): there are
    // no resources to check, but code that registers named cursors runs as usual. An
    // empty name gives 0.
    HCURSOR LoadCursorResource(const std::string& name) override;
    void ControlCursorChanged(TControl*) override {}
    TCursor Cursor() const { return r_.cursor_; }             // crDefault at first
    HCURSOR CursorHandle() const { return r_.cursorHandle_; } // 0 at first
    int SetCursorCount() const { return r_.setCursorCount_; }
    // The resource names asked for, in order (repeats included).
    const std::vector<std::string>& LoadedCursorNames() const { return r_.loadedCursorNames_; }

    // --- timers -------------------------------------------------------------------------
    bool StartTimer(TTimer* timer, int intervalMs) override;
    void StopTimer(TTimer* timer) override;
    // While false, StartTimer fails (a system out of timers). Default true.
    void SetTimersAvailable(bool value) { r_.timersAvailable_ = value; }
    bool TimerRunning(const TTimer* timer) const { return r_.timers_.count(timer) != 0; }
    // The interval of a running timer, 0 for one that is not running.
    int TimerInterval(const TTimer* timer) const;
    int RunningTimerCount() const { return static_cast<int>(r_.timers_.size()); }
    // Delivers one tick to timer if it is running; returns whether it was.
    bool FireTimer(TTimer* timer);
    // Delivers one tick to every timer running now (a timer stopped by an earlier tick
    // of the same round is skipped); returns the number of ticks delivered.
    int FireAllTimers();

    // --- windows and surfaces -----------------------------------------------------------
    // Hands out handles 1, 2, 3, ...; while SetWindowsAvailable(false) it refuses.
    HWND CreateWindowHandle(TWinControl* control) override;
    void DestroyWindowHandle(TWinControl* control, HWND handle) override;
    void SetWindowsAvailable(bool value) { r_.windowsAvailable_ = value; }
    int WindowCount() const { return static_cast<int>(r_.windows_.size()); }

    void InvalidateControl(TControl* control) override;
    bool RepaintPending(const TControl* control) const { return r_.pending_.count(control) != 0; }
    int PendingRepaintCount() const { return static_cast<int>(r_.pending_.size()); }
    // Repaints every control invalidated so far (once each, parents before their
    // children), as a window system would at its next paint; returns how many were
    // repainted. A control invalidated during this round waits for the next call,
    // unless it is still waiting in this one. An exception from a Paint leaves the rest
    // of the round pending and propagates. Then the pictures handed over are shown.
    int RunPendingRepaints();

    // Hand-overs are counted as they arrive (PresentCount) and wait to be shown: the
    // next ProcessMessages or RunPendingRepaints shows each waiting picture once
    // (ShowCount), as a window system shows a window's last picture when the messages
    // are handled, however many were painted before.
    void PresentControl(TControl* control) override;
    int PresentCount(const TControl* control) const;
    int ShowCount(const TControl* control) const;
    bool PictureWaiting(const TControl* control) const { return r_.waiting_.count(control) != 0; }
    void ControlChanged(TControl* control) override { ++r_.changeCounts_[control]; }
    int ChangeCount(const TControl* control) const;
    void ControlDestroyed(TControl* control) override;
    // Drops the pending repaint of control; the counters stay.
    void ControlWithdrawn(TControl* control) override;

    // --- input --------------------------------------------------------------------------
    // Records the menu shown (tests pick an item with TMenuItem::Click).
    void ShowPopupMenu(TPopupMenu* menu, TControl* control, int x, int y) override;
    int PopupCount() const { return r_.popupCount_; }
    TPopupMenu* LastPopupMenu() const { return r_.lastPopupMenu_; }
    TControl* LastPopupControl() const { return r_.lastPopupControl_; }
    TPoint LastPopupPoint() const { return r_.lastPopupPoint_; }
    // Records the control that got the keyboard focus.
    void FocusControl(TWinControl* control) override;
    TWinControl* LastFocusedControl() const { return r_.lastFocused_; }
    int FocusCount() const { return r_.focusCount_; }
    // The mouse position set with SetMousePosition, the same for every control
    // ((0, 0) at first).
    TPoint MousePosition(const TControl* control) override;
    void SetMousePosition(int x, int y) { r_.mousePosition_ = {x, y}; }

private:
    // Everything recorded and set, in one value so that Clear can start afresh.
    struct Records {
        int processMessagesCount_ = 0;
        std::function<void()> onProcessMessages_;

        TExceptionMode exceptionMode_ = emKeep;
        std::vector<std::string> exceptionMessages_;
        TObject* lastExceptionSender_ = nullptr;

        TCursor cursor_ = crDefault;
        HCURSOR cursorHandle_ = 0;
        int setCursorCount_ = 0;
        std::vector<std::string> loadedCursorNames_;
        std::map<std::string, HCURSOR> cursorResources_;

        bool timersAvailable_ = true;
        std::map<const TTimer*, int> timers_;

        bool windowsAvailable_ = true;
        HWND nextHandle_ = 1;
        std::map<const TWinControl*, HWND> windows_;
        std::set<TControl*, std::less<>> pending_;
        std::set<TControl*, std::less<>>* repaintRound_ = nullptr;
        std::map<const TControl*, int> presentCounts_;
        std::map<const TControl*, int> showCounts_;
        std::set<const TControl*> waiting_;
        std::map<const TControl*, int> changeCounts_;

        int popupCount_ = 0;
        TPopupMenu* lastPopupMenu_ = nullptr;
        TControl* lastPopupControl_ = nullptr;
        TPoint lastPopupPoint_{0, 0};
        TWinControl* lastFocused_ = nullptr;
        int focusCount_ = 0;
        TPoint mousePosition_{0, 0};
    };
    Records r_;
    // Shows the pictures waiting.
    void ShowWaitingPictures();
};

// The null host of every control on no form, of forms without a host of their own and
// of the application while it has none.
TNullHost* DefaultNullHost();

} // namespace vcl
