#pragma once
// Forms, the application object and the screen: top-level windows; message
// processing, exception handling and the cursor table, all served by the current host
// (platform/host.h).
//
// Contents
//   1. TForm
//   2. TApplication
//   3. TScreen

#include "platform/controls.h"
#include "platform/host.h"

#include <exception>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vcl {

// ===================================================================================
// 1. TForm
// ===================================================================================

// A top-level window. Width and Height are its outer size, frame and caption bar
// included; its children lie in the client area, which is FrameWidth narrower and
// FrameHeight lower (so that a 750 x 600 window has a client area of 732 x 555, as on
// the platform). Headless and in a window the layout is the same: the host sizes the
// form through SetBounds or SetClientSize and the form lays out its aligned children.
class TForm : public TWinControl {
public:
    // The frame of the platform's sizeable window with a caption bar: 9 pixels at the
    // left, right and bottom, 36 at the top (borders and caption bar).
    static constexpr int FrameWidth = 18;
    static constexpr int FrameHeight = 45;

    // Hidden until shown, colour clBtnFace, no caption, size 0 x 0 (frame included,
    // so the client area starts empty).
    explicit TForm(TComponent* owner);

    // The title of the window; default empty. A change tells the host.
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& value);

    // The host that shows the form and every control on it (Host()); nullptr, the start
    // value, is the default null host. A change takes the form's controls from the old
    // host to the new one. The caller keeps ownership; a host destroyed while it serves
    // the form is forgotten (the form falls back to the null host).
    void SetHost(THost* host) { SetTopLevelHost(host); }

    // Called each time the form goes from hidden to visible, after the host has been
    // told.
    const TNotifyEvent& OnShow() const { return onShow_; }
    void SetOnShow(TNotifyEvent handler) { onShow_ = std::move(handler); }

    // Makes the form visible (OnShow when it was hidden) or hides it.
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    void SetVisible(bool value) override;

    // Fills the client area with Color.
    void Paint() override;

    // --- focus --------------------------------------------------------------------------
    // The control that has the keyboard focus on this form; nullptr at first, and once
    // it has been destroyed, has left the form or can no longer take the focus. Setting it is
    // SetFocus of the control (nullptr: no control has the focus; OnExit of the old one); a control
    // of another form, or one that cannot take the focus, raises EInvalidOperation "Cannot focus a
    // disabled or invisible window".
    TWinControl* ActiveControl() const;
    void SetActiveControl(TWinControl* control);
    // The windowed controls of the form in Tab order: each container's children in
    // their TabOrder, each followed by its own children.
    std::vector<TWinControl*> TabOrderList() const;
    // The next (goForward) or previous control after current in TabOrderList, wrapping
    // around, that can take the focus and, with checkTabStop, has TabStop, and with
    // checkParent, has current's parent; nullptr when there is none. current may be
    // nullptr (then the search starts at an end).
    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                 bool checkParent = false) const;
    // Focuses FindNextControl's answer, if any.
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);

protected:
    // Raises OnShow.
    virtual void DoShow();
    void Notification(TComponent* component, TOperation operation) override;

private:
    static void AddTabOrder(const TWinControl* container, std::vector<TWinControl*>& list);

    std::string caption_;
    TNotifyEvent onShow_;
    TWinControl* activeControl_ = nullptr;
};

// The form control lies on (itself for a form), or nullptr.
TForm* GetParentForm(const TControl* control);

// ===================================================================================
// 2. TApplication
// ===================================================================================

class TApplication : public TObject {
public:
    // Lets the host handle the window messages waiting now (input, timer ticks,
    // deferred repaints) and returns without waiting for more.
    void ProcessMessages();

    // Hands the exception being handled to the host; call it inside a catch block. Out
    // of a catch block it does nothing.
    void HandleException(TObject* sender);
    // Hands error to the host (a null error is ignored).
    void HandleException(TObject* sender, std::exception_ptr error);

    // Runs action and hands any exception it raises to HandleException, as a message
    // loop does with everything it dispatches. Returns whether action finished normally.
    bool Protect(TObject* sender, const std::function<void()>& action);

    // The host of the application-wide services: message processing, exceptions, the
    // screen's cursor and the timers; the default null host until one is set (nullptr
    // selects it again). The caller keeps ownership and keeps host alive while it is
    // set. Controls do not use it: they reach their form's host.
    THost* Host() const;
    void SetHost(THost* host) { host_ = host; }

private:
    friend class TApplicationHostScope;
    THost* host_ = nullptr;
};

// Makes host the application's host for the lifetime of the scope, then restores the
// previous one (a program's main, a test).
class TApplicationHostScope {
public:
    explicit TApplicationHostScope(THost* host);
    ~TApplicationHostScope();
    TApplicationHostScope(const TApplicationHostScope&) = delete;
    TApplicationHostScope& operator=(const TApplicationHostScope&) = delete;

private:
    THost* previous_;
};

// ===================================================================================
// 3. TScreen
// ===================================================================================

// The screen: its resolution and the cursor table.
//
// Cursor indices 0 and below are the platform's standard cursors (crDefault,
// crArrow, ...; see platform/controls.h); an application registers its own cursors,
// loaded with LoadCursorResource, at positive indices (the charts use 1 to 4).
class TScreen : public TObject {
public:
    // Pixels per logical inch of the screen; 96.
    int PixelsPerInch() const { return 96; }

    // The application-wide cursor, shown over every control while it is not
    // crDefault; default crDefault. Setting another value passes the cursor and its
    // registered handle (0 for standard and unregistered ones) to the host; an
    // unchanged value does nothing.
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor value);

    // The handle registered at index, or 0: standard cursors have no handle unless one
    // is registered in their place, and neither has an unused index.
    HCURSOR Cursors(int index) const;
    // Registers handle at index (replacing any earlier one, also a standard cursor's);
    // handle 0 removes the registration. When index is the current cursor the host
    // shows the new one at once.
    void SetCursors(int index, HCURSOR handle);
    // Whether index names a standard cursor or a registered one.
    bool HasCursor(int index) const;

private:
    TCursor cursor_ = crDefault;
    std::map<int, HCURSOR> cursors_;
};

// A cursor from the program's resources by name, through the current host; 0 when it
// has none of that name.
HCURSOR LoadCursorResource(const std::string& name);

// The application object and the screen, created on first use.
TApplication* Application();
TScreen* Screen();

} // namespace vcl
