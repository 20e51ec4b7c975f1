#pragma once
// Controls: components with a place on the screen that paint themselves.
//
// Contents
//   1. Cursors, mouse buttons, shift state, dialog codes, keys and the wheel
//   2. Alignment, anchors and size constraints
//   3. TControl: bounds, visibility, painting surface, mouse and wheel, anchors, hints,
//      popup menu
//   4. TWinControl (with the layout of aligned children, focus and keys), TCustomControl,
//      TGraphicControl
//
// Every control paints into a surface bitmap of its own size through Canvas(); the
// host (platform/host.h) shows that surface on the screen and feeds mouse input back
// through the message entry points of TControl. Without a window system the null host
// shows nothing, and tests read the surface directly.

#include "platform/classes.h"
#include "platform/flag_set.h"
#include "platform/graphics.h"
#include "platform/notifying.h"
#include "platform/sysutils.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace vcl {

// ===================================================================================
// 1. Cursors, mouse buttons, shift state, dialog codes, keys and the wheel
// ===================================================================================

// An index into the screen's cursor table (platform/forms.h). Zero and the negative
// values below are the platform's standard cursors; applications register their own
// at positive indices.
using TCursor = int;

constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

// True for crDefault and the negative standard cursors above (-5 is not one).
constexpr bool IsStandardCursor(TCursor cursor) {
    return cursor == crDefault || (cursor <= crNone && cursor >= crSizeAll && cursor != -5);
}

enum TMouseButton : std::uint8_t {
    mbLeft,
    mbRight,
    mbMiddle,
};

enum TShiftStateFlag : std::uint8_t {
    ssShift,
    ssAlt,
    ssCtrl,
    ssLeft,
    ssRight,
    ssMiddle,
    ssDouble,
};

// The set of modifier keys and mouse buttons held during a mouse message.
using TShiftState = TFlagSet<TShiftStateFlag>;

// The shift flag that says a button is held.
constexpr TShiftStateFlag ButtonShiftFlag(TMouseButton button) {
    return button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle;
}

// Answer bits of the dialog-code query (TControl::DialogCode): the keys a control
// wants to receive instead of leaving them to the window's keyboard navigation.
constexpr int DLGC_WANTARROWS = 0x0001;
constexpr int DLGC_WANTTAB = 0x0002;
constexpr int DLGC_WANTALLKEYS = 0x0004;
constexpr int DLGC_WANTCHARS = 0x0080;

// An operation that is not allowed in the control's current situation (for example
// making a control its own parent).
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;

// The wheel turns in notches of WHEEL_DELTA; a positive delta turns it away from the
// user ("up"). A fine-grained wheel reports parts of a notch, which add up.
constexpr int WHEEL_DELTA = 120;

// The general wheel event: delta in units of WHEEL_DELTA a notch, the mouse position in
// the control's client pixels; a handler that sets handled keeps the notch events
// (OnMouseWheelUp / OnMouseWheelDown) and the parent from seeing the turn.
using TMouseWheelEvent = std::function<void(TObject* sender, TShiftState shift, int wheelDelta,
                                            TPoint mousePos, bool& handled)>;
// One notch up or down, raised when the general event left the turn unhandled.
using TMouseWheelUpDownEvent =
    std::function<void(TObject* sender, TShiftState shift, TPoint mousePos, bool& handled)>;

// The platform's virtual key codes: letters and digits are their upper-case ASCII
// codes ('A' = 0x41, '0' = 0x30); the others are named here.
using TKeyCode = std::uint16_t;
constexpr TKeyCode VK_BACK = 0x08;
constexpr TKeyCode VK_TAB = 0x09;
constexpr TKeyCode VK_RETURN = 0x0D;
constexpr TKeyCode VK_SHIFT = 0x10;
constexpr TKeyCode VK_CONTROL = 0x11;
constexpr TKeyCode VK_MENU = 0x12; // Alt
constexpr TKeyCode VK_ESCAPE = 0x1B;
constexpr TKeyCode VK_SPACE = 0x20;
constexpr TKeyCode VK_PRIOR = 0x21; // Page Up
constexpr TKeyCode VK_NEXT = 0x22;  // Page Down
constexpr TKeyCode VK_END = 0x23;
constexpr TKeyCode VK_HOME = 0x24;
constexpr TKeyCode VK_LEFT = 0x25;
constexpr TKeyCode VK_UP = 0x26;
constexpr TKeyCode VK_RIGHT = 0x27;
constexpr TKeyCode VK_DOWN = 0x28;
constexpr TKeyCode VK_INSERT = 0x2D;
constexpr TKeyCode VK_DELETE = 0x2E;
constexpr TKeyCode VK_APPS = 0x5D; // the menu key
constexpr TKeyCode VK_NUMPAD0 = 0x60;
constexpr TKeyCode VK_MULTIPLY = 0x6A;
constexpr TKeyCode VK_ADD = 0x6B;
constexpr TKeyCode VK_SUBTRACT = 0x6D;
constexpr TKeyCode VK_DECIMAL = 0x6E;
constexpr TKeyCode VK_DIVIDE = 0x6F;
constexpr TKeyCode VK_F1 = 0x70; // VK_F1 + n - 1 is function key n (1..24)
constexpr TKeyCode VK_F10 = 0x79;
constexpr TKeyCode VK_OEM_PLUS = 0xBB; // the "=" / "+" key of the main block
constexpr TKeyCode VK_OEM_COMMA = 0xBC;
constexpr TKeyCode VK_OEM_MINUS = 0xBD;
constexpr TKeyCode VK_OEM_PERIOD = 0xBE;

// A key pressed or released; a handler that sets key to 0 consumes it.
using TKeyEvent = std::function<void(TObject* sender, TKeyCode& key, TShiftState shift)>;
// A character typed (Latin-1); a handler that sets key to '\0' consumes it.
using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;
// A context menu is asked for at mousePos (client pixels); a handler that sets handled
// keeps the PopupMenu from showing.
using TContextPopupEvent = std::function<void(TObject* sender, TPoint mousePos, bool& handled)>;

// ===================================================================================
// 2. Alignment, anchors and size constraints
// ===================================================================================

// Where a control lies in its parent: alNone keeps its own bounds; the others make it
// fill the top, bottom, left or right edge of the space its parent leaves over, or
// (alClient) all of that space. See TWinControl::Realign for the layout.
enum TAlign : std::uint8_t {
    alNone,
    alTop,
    alBottom,
    alLeft,
    alRight,
    alClient,
};

// The edges of a control that keep their distance to the same edges of the parent's
// client area when the parent is resized. A control anchored at both edges of an axis
// stretches; one anchored at neither keeps its centre at the same share of the
// parent's extent (the platform's rule). Anchors act only on alNone controls.
enum TAnchorKind : std::uint8_t {
    akLeft,
    akTop,
    akRight,
    akBottom,
};
using TAnchors = TFlagSet<TAnchorKind>;

// Limits of a control's Width and Height; 0 means no limit. SetBounds keeps the size
// within them. Negative values are taken as 0. Setting a maximum below the minimum
// lowers the minimum to it, setting a minimum above the maximum raises the maximum, so
// a minimum never exceeds a set maximum. Every change of a value notifies OnChange;
// Assign copies the four values and notifies once.
class TSizeConstraints : public TNotifying<TSizeConstraints> {
public:
    int MinWidth() const { return minWidth_; }
    void SetMinWidth(int value);
    int MinHeight() const { return minHeight_; }
    void SetMinHeight(int value);
    int MaxWidth() const { return maxWidth_; }
    void SetMaxWidth(int value);
    int MaxHeight() const { return maxHeight_; }
    void SetMaxHeight(int value);

    // width and height within the limits.
    TSize Constrain(int width, int height) const;

protected:
    void AssignFrom(const TSizeConstraints& source) override;

private:
    // Sets the minimum or the maximum of one pair of limits.
    void SetLimit(int& minimum, int& maximum, bool settingMinimum, int value);

    int minWidth_ = 0;
    int minHeight_ = 0;
    int maxWidth_ = 0;
    int maxHeight_ = 0;
};

// ===================================================================================
// 3. TControl
// ===================================================================================

class TWinControl;
class THost;
class TPopupMenu;

// The base of every visible component. Left and Top are relative to the parent's
// client area, in pixels; Width and Height are the size of the control. The client
// area is the control less its non-client frame (a form's borders and caption bar,
// none for other controls); the surface has the client area's size, and children lie
// in it.
//
// Painting: Paint draws the whole control into Canvas(), the canvas of the surface
// bitmap, and ends with one HandOver, which gives the new picture to the host. Drawing
// into Canvas() tells nobody anything, so a paint can be composed, read back or drawn
// into another canvas without reaching the screen; only HandOver does. Components call
// Paint directly whenever they change; Invalidate asks the host to call it later
// instead; Repaint is Paint at once. The surface is allocated on first use of Canvas()
// or Surface(), so a control that only ever draws into other canvases (an embedded
// helper) holds no pixels.
//
// Every surface is an opaque picture: a host shows it as it is, over its parent's. A
// transparent control therefore starts its Paint with PaintParentBackground, which fills
// the surface with what lies behind the control; from then on the control is also
// repainted whenever that background changes (its parent presents a new picture or
// changes its Color).
//
// Host presence: a control is shown by the host of the form it lies on (TForm::SetHost),
// reached through its parents (Host); a control on no form reaches the default null
// host. It tells that host of every change it must show. When the control (with the
// controls in it) comes to another host, because it moves to another form, its form's
// host changes or its parent goes away, it leaves the old host first (pending repaints,
// windows), so that no host ever holds a control it no longer hears from. An embedded
// control (SetEmbedded) is painted by its owner into another canvas and never talks to
// a host at all.
//
// Mouse input arrives through the message entry points (MouseButtonDown, ...), which a
// host calls in the platform's order and which the control answers with the
// protected virtuals MouseDown, MouseMove, MouseUp, Click and DblClick. The virtuals'
// defaults raise the matching On... events; overrides call them as "the platform's
// handling". A control that is disabled or invisible receives no mouse input.
class TControl : public TComponent {
public:
    // Bounds limits: Width and Height are clamped to [0, MaxControlSize], Left and Top
    // to [-MaxControlCoord, MaxControlCoord]. 8192 x 8192 pixels is 256 MB of surface,
    // the most a single control may ask for.
    static constexpr int MaxControlSize = 8192;
    static constexpr int MaxControlCoord = 32767;

    // --- construction ---------------------------------------------------------------
    explicit TControl(TComponent* owner);
    ~TControl() override;

    // --- properties -----------------------------------------------------------------
    int Left() const { return left_; }     // default 0
    int Top() const { return top_; }       // default 0
    int Width() const { return width_; }   // default 0
    int Height() const { return height_; } // default 0
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
    TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }
    int ClientWidth() const { return std::max(0, width_ - nonClientWidth_); }
    int ClientHeight() const { return std::max(0, height_ - nonClientHeight_); }
    // Sizes the control so that its client area gets the given size (the frame added).
    void SetClientWidth(int value) { SetClientSize(value, ClientHeight()); }
    void SetClientHeight(int value) { SetClientSize(ClientWidth(), value); }
    void SetClientSize(int width, int height);

    // Where the control lies in its parent; default alNone. A change lays out the
    // parent's aligned children; a change between a top/bottom and a left/right
    // alignment swaps the control's width and height first, as on the platform.
    TAlign Align() const { return align_; }
    virtual void SetAlign(TAlign value);
    // Limits of the size (all 0 at first: none). A change of them applies them to the
    // current size at once. SetConstraints copies the values (null is ignored).
    TSizeConstraints* Constraints() { return constraints_.get(); }
    const TSizeConstraints* Constraints() const { return constraints_.get(); }
    void SetConstraints(const TSizeConstraints* value);

    // The setters of Visible, Enabled, Color, Font and Cursor are virtual: components
    // that give these properties rules of their own override them and call the
    // platform's version for the part the platform keeps.
    bool Visible() const { return visible_; } // default true
    virtual void SetVisible(bool value);
    bool Enabled() const { return enabled_; } // default true
    virtual void SetEnabled(bool value);

    // What the control shows behind its children and, for a transparent control
    // without a parent, behind itself; default clBtnFace. A change invalidates the
    // control and the transparent controls in it; an unchanged value does nothing.
    TColor Color() const { return color_; }
    virtual void SetColor(TColor value);

    // Whether the control is painted by its owner into another canvas and has no
    // presence in the host; default false. An embedded control never calls the host:
    // changes of its bounds, visibility, font or cursor, Invalidate, Repaint and
    // HandOver reach no host (Invalidate does nothing). Only an explicit request for
    // a window (TWinControl::HandleNeeded) still goes to the host; an owner that
    // embeds a control never makes one. Becoming embedded withdraws the control from
    // its host (pending repaints included); ceasing to be embedded tells the host of
    // the control again.
    bool Embedded() const { return embedded_; }
    virtual void SetEmbedded(bool value);

    // The container the control lies in, or nullptr. A parent does not own its
    // children: destroying it detaches them. Setting a parent that is this control or
    // lies inside it raises EInvalidOperation "A control cannot have itself or one of
    // its children as its parent" and changes nothing.
    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* value);

    // The host that shows the control: the host of the top-level control it lies in
    // (a form's, TForm::SetHost), or the default null host (DefaultNullHost) for a
    // control on no form or on a form without one. Never nullptr.
    THost* Host() const;

    // The cursor shown while the mouse is over the control; default crDefault.
    TCursor Cursor() const { return cursor_; }
    virtual void SetCursor(TCursor value);

    // The control's font; a change of it invalidates the control. SetFont copies the
    // values of value (a null value is ignored).
    TFont* Font() { return &font_; }
    const TFont* Font() const { return &font_; }
    virtual void SetFont(const TFont* value);
    // Whether the control uses its parent's font; default true. While it is set, the
    // font follows the parent's font (on getting a parent and on every change of the
    // parent's font); changing the control's own font clears it. Setting it to true
    // copies the parent's font at once.
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool value);

    // The surface bitmap, Width x Height pixels, and its canvas. Neither tells the host
    // anything (HandOver does), so a host reads the pixels through either.
    TBitmap* Surface();
    TCanvas* Canvas();
    bool SurfaceAllocated() const { return surface_ != nullptr; }

    // --- events ---------------------------------------------------------------------
    const TNotifyEvent& OnResize() const { return onResize_; }
    void SetOnResize(TNotifyEvent handler) { onResize_ = std::move(handler); }
    const TNotifyEvent& OnClick() const { return onClick_; }
    void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }
    const TNotifyEvent& OnDblClick() const { return onDblClick_; }
    void SetOnDblClick(TNotifyEvent handler) { onDblClick_ = std::move(handler); }
    const TMouseEvent& OnMouseDown() const { return onMouseDown_; }
    void SetOnMouseDown(TMouseEvent handler) { onMouseDown_ = std::move(handler); }
    const TMouseMoveEvent& OnMouseMove() const { return onMouseMove_; }
    void SetOnMouseMove(TMouseMoveEvent handler) { onMouseMove_ = std::move(handler); }
    const TMouseEvent& OnMouseUp() const { return onMouseUp_; }
    void SetOnMouseUp(TMouseEvent handler) { onMouseUp_ = std::move(handler); }
    // None at first. A turn of the wheel raises OnMouseWheel with its whole delta;
    // unless that handles it, OnMouseWheelUp or OnMouseWheelDown follows once for each
    // whole notch (parts of a notch add up), and a turn nobody handles goes to the parent.
    const TMouseWheelEvent& OnMouseWheel() const { return onMouseWheel_; }
    void SetOnMouseWheel(TMouseWheelEvent handler) { onMouseWheel_ = std::move(handler); }
    const TMouseWheelUpDownEvent& OnMouseWheelUp() const { return onMouseWheelUp_; }
    void SetOnMouseWheelUp(TMouseWheelUpDownEvent handler) { onMouseWheelUp_ = std::move(handler); }
    const TMouseWheelUpDownEvent& OnMouseWheelDown() const { return onMouseWheelDown_; }
    void SetOnMouseWheelDown(TMouseWheelUpDownEvent handler) {
        onMouseWheelDown_ = std::move(handler);
    }
    // None at first. Raised before the PopupMenu shows; a handler that sets handled
    // shows its own instead (or none).
    const TContextPopupEvent& OnContextPopup() const { return onContextPopup_; }
    void SetOnContextPopup(TContextPopupEvent handler) { onContextPopup_ = std::move(handler); }

    // --- anchors, hints, context menu ------------------------------------------------
    // The edges kept at their distance to the parent's edges; default [akLeft, akTop]
    // (the control stays where it is). The distances are taken from the bounds the
    // control has when the anchors are set, when it gets a parent, when it is moved
    // other than by its parent's layout, and when it has been loaded; the parent's
    // layout applies them after its aligned children (platform/controls_align.cpp).
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors value);

    // The text of the control's tooltip; default empty. "Short|Long" shows the part
    // before the first '|' (ShortHint); the whole text is there for a status line. A
    // change tells the host.
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& value);
    std::string ShortHint() const;
    // Whether the tooltip is shown; default false. Setting it clears ParentShowHint.
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool value);
    // Whether ShowHint follows the parent's ShowHint; default true. While it is set,
    // the control takes the parent's value on getting a parent and on every change of
    // it; setting it to true takes the parent's value at once.
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool value);
    // Whether the host shows a tooltip over the control now: ShowHint with a
    // non-empty ShortHint.
    bool HintShown() const { return showHint_ && !ShortHint().empty(); }

    // The menu shown on a right click or the menu key; default none. The control does
    // not own it; a menu that is destroyed is cleared here first.
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* value);

    // --- operations -----------------------------------------------------------------
    // Moves and sizes the control (values clamped as stated above, then kept within
    // Constraints). When the size changes, the surface is resized (keeping the
    // overlapping pixels, new ones white), the control's own aligned children are laid
    // out again and Resize runs; the host is told of any change, and an aligned
    // control's parent lays out its aligned children again. Unchanged bounds do
    // nothing. If the surface cannot be allocated the old bounds stay and
    // EOutOfResources is raised.
    virtual void SetBounds(int left, int top, int width, int height);

    // Draws the control into Canvas() and ends with HandOver. The default draws nothing
    // and hands the surface over as it is. A paint that returns early (an invisible or
    // suppressed control) draws nothing and hands nothing over.
    virtual void Paint() { HandOver(); }
    // Paints as Paint does, but renders every picture afresh rather than reusing one
    // kept from an earlier paint, so that a recording of the canvases
    // (platform/canvas_recorder.h) sees all of the drawing. The default calls Paint.
    virtual void PaintAfresh() { Paint(); }
    // Asks the host to repaint the control later (Paint, which hands the picture over).
    void Invalidate();
    // Paints now.
    void Repaint();

    // --- messages (called by the host) -------------------------------------------------
    // shift holds the modifier keys and the buttons held; the entry points make sure it
    // includes the button just pressed and leaves out the button just released.
    void MouseButtonDown(TMouseButton button, TShiftState shift, int x, int y);
    // The second press of a double click: DblClick for the left button, then
    // MouseDown with ssDouble added (the platform's order).
    void MouseButtonDoubleClick(TMouseButton button, TShiftState shift, int x, int y);
    // Release: Click when the left button was pressed on this control and is released
    // inside it, then MouseUp.
    void MouseButtonUp(TMouseButton button, TShiftState shift, int x, int y);
    // A mouse move: WMMouseMove, which calls MouseMove.
    void MouseMoveMessage(TShiftState shift, int x, int y);
    // A turn of the wheel over the control, (x, y) in its client pixels: DoMouseWheel.
    // A turn the control leaves unhandled goes on to its parent (the position in the
    // parent's pixels), as on the platform. Returns whether some control handled it.
    bool MouseWheelMessage(TShiftState shift, int wheelDelta, int x, int y);
    // A context menu is asked for at (x, y) of the client area (a right-button release,
    // the menu key): DoContextPopup; unless handled, the PopupMenu is shown there. A
    // control without a PopupMenu passes the request on to its parent. Returns whether
    // a menu was shown or the request handled.
    bool ContextPopupMessage(int x, int y);

    // The dialog-code query: which keys the control wants (DLGC_* bits). Default 0.
    virtual int DialogCode() const { return 0; }

protected:
    // --- overridable handling ---------------------------------------------------------
    // The raw mouse-move message. The default calls MouseMove; controls that must act
    // around the platform's handling (a re-entry guard, say) override it and call the
    // default.
    virtual void WMMouseMove(TShiftState shift, int x, int y);
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();
    virtual void DblClick();
    // The platform's wheel handling: OnMouseWheel; unless that handled the turn, the
    // delta adds up and each whole notch calls DoMouseWheelUp or DoMouseWheelDown.
    // Returns whether the turn was handled. Overrides that act on the wheel themselves
    // (a chart's zoom) override the notch virtuals and call the default first.
    virtual bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);
    // One notch; the defaults raise OnMouseWheelUp / OnMouseWheelDown.
    virtual bool DoMouseWheelUp(TShiftState shift, TPoint mousePos);
    virtual bool DoMouseWheelDown(TShiftState shift, TPoint mousePos);
    // Raises OnContextPopup.
    virtual void DoContextPopup(TPoint mousePos, bool& handled);
    // Clears the PopupMenu when that menu is destroyed, then the default.
    void Notification(TComponent* component, TOperation operation) override;
    // After a change of the size; raises OnResize.
    virtual void Resize();
    // After a change of the font; the default invalidates the control.
    virtual void FontChanged();

    // Fills the whole surface with what lies behind the control, as the first step of
    // a transparent control's Paint: the parent's pixels under the control where the
    // parent's surface holds a picture, the parent's Color where it does not (no
    // surface yet, or outside the parent); without a parent the control's own Color.
    // Only the control's parent is looked at: siblings below it do not show through.
    // Marks the control as transparent: it is invalidated from then on whenever its
    // parent presents a new picture or changes its Color.
    void PaintParentBackground();

    // Tells the host that something it shows of the control has changed
    // (THost::ControlChanged); nothing for an embedded control.
    void TellHostChanged();
    // Makes host (nullptr: none) the host that this control, when it is a top-level
    // one, serves itself and the controls in it through; the form's SetHost. The tree
    // leaves its old host first, and the new one is told of the control. The caller
    // keeps ownership of host; a host that is destroyed first is forgotten.
    void SetTopLevelHost(THost* host);

    // The last step of every paint, and of any drawing into Canvas() outside Paint:
    // gives the surface's new picture to the host (THost::PresentControl), which shows
    // it once it can, and repaints the transparent children that show it through.
    // Nothing reaches a host from an embedded control.
    void HandOver();

    // The size of the non-client frame (a form's borders and caption bar): the client
    // area is that much narrower and lower than the control. Default 0 x 0.
    void SetNonClientSize(int width, int height);
    int NonClientWidth() const { return nonClientWidth_; }
    int NonClientHeight() const { return nonClientHeight_; }

    // Takes the anchor distances once the stored bounds are in place.
    void Loaded() override;

private:
    friend class TWinControl;
    friend class TPopupMenu;
    bool ReceivesInput() const { return visible_ && enabled_; }
    void FontValuesChanged();
    void AdoptParentFont();
    // Host(), or nullptr for an embedded control, which tells no host anything.
    THost* HostToTell() const;
    void InvalidateTransparentChildren();
    // The control and every control in it leave host (which no longer shows them):
    // their pending repaints are withdrawn and the windows it made destroyed.
    void LeaveHost(THost* host);
    // host is being destroyed: the controls of this tree forget it (the windows it made,
    // and this control's top-level host).
    void ForgetHost(const THost* host);
    friend class THost;
    // An aligned control's parent lays out its aligned children (this one first
    // among equals).
    void RequestAlign();
    // Takes the anchor distances from the current bounds and the parent's client size.
    void UpdateAnchorRules();
    // The bounds the anchors give for a parent client area of the given size.
    TRect AnchoredBounds(int parentWidth, int parentHeight) const;
    void AdoptParentShowHint();

    // Anchor rules: per axis the width (both edges anchored), the left/top (far edge
    // only) or the centre (neither), and the parent's client size they were taken
    // from (0 x 0: no rules yet).
    TAnchors anchors_{akLeft, akTop};
    TPoint anchorRules_{0, 0};
    TPoint anchorParentSize_{0, 0};
    bool anchoring_ = false; // the parent's layout is moving the control
    std::string hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    TPopupMenu* popupMenu_ = nullptr;
    int wheelAccumulator_ = 0;

    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool leftPressed_ = false;
    bool parentFont_ = true;
    bool adoptingParentFont_ = false;
    bool embedded_ = false;
    bool showsParent_ = false; // PaintParentBackground has been used
    TColor color_ = clBtnFace;
    TAlign align_ = alNone;
    int nonClientWidth_ = 0;
    int nonClientHeight_ = 0;
    TCursor cursor_ = crDefault;
    TWinControl* parent_ = nullptr;
    TFont font_;
    std::unique_ptr<TBitmap> surface_;
    std::unique_ptr<TSizeConstraints> constraints_;
    // The host of a top-level control's tree (SetTopLevelHost); nullptr: the null host.
    THost* topLevelHost_ = nullptr;

    TNotifyEvent onResize_;
    TNotifyEvent onClick_;
    TNotifyEvent onDblClick_;
    TMouseEvent onMouseDown_;
    TMouseMoveEvent onMouseMove_;
    TMouseEvent onMouseUp_;
    TMouseWheelEvent onMouseWheel_;
    TMouseWheelUpDownEvent onMouseWheelUp_;
    TMouseWheelUpDownEvent onMouseWheelDown_;
    TContextPopupEvent onContextPopup_;
};

// ===================================================================================
// 4. TWinControl, TCustomControl, TGraphicControl
// ===================================================================================

// An opaque window handle of the host; 0 means none.
using HWND = std::intptr_t;

// A control with a window of its own, which can contain other controls. The window
// is created on demand (HandleNeeded, Handle) through CreateWnd, which asks the host.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    // The window handle, created first if needed; 0 when the host could not create
    // one (HandleNeeded has raised then).
    HWND Handle();
    bool HandleAllocated() const { return handle_ != 0; }
    // Creates the window unless it exists. Raises EOutOfResources "Error creating
    // window handle" when the host refuses.
    void HandleNeeded();

    // The controls whose parent this is, in the order they were given it.
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const; // nullptr outside 0..ControlCount()-1
    // Whether control lies in this one, directly or further down (not this one itself).
    bool ContainsControl(const TControl* control) const;

    // --- layout of the aligned children ----------------------------------------------
    // Lays out the visible aligned children in the align rectangle (the client area
    // less what AdjustClientRect takes), as the platform does: first the top-aligned
    // ones from the top edge down, in the order of their Top; then the bottom-aligned
    // ones from the bottom edge up, the one with the lowest bottom edge first; then
    // the left-aligned ones from the left edge in the order of their Left; then the
    // right-aligned ones from the right edge, the one with the rightmost right edge
    // first; then the client-aligned ones fill what is left (each of them all of it).
    // Equal positions keep the order of Controls for top and left, and the reverse
    // order for bottom and right (the later control lies nearer the edge); a control
    // whose change asked for the layout goes first among equals. Each control keeps
    // its extent across the edge (a top-aligned one its Height) and gets the free
    // extent along it; where that is negative it keeps its own. A control that its
    // Constraints keep from the size it was given takes the space it really has.
    // Invisible controls take no space and are not moved; alNone ones are not moved.
    // Nothing happens while this control is loading (Loaded lays out) or while
    // DisableAlign is in force (the last EnableAlign lays out what was asked for).
    // Layout requests that arise from the layout itself are not repeated.
    void Realign();
    void DisableAlign() { ++alignDisabled_; }
    void EnableAlign();
    // The rectangle the aligned children share.
    TRect AlignRect() const;

    // --- focus and keys ----------------------------------------------------------------
    // Whether Tab stops at the control; default false.
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool value); // a change tells the host
    // The control's place among its parent's windowed children in the Tab order, from
    // 0; -1 without a parent. A new child comes last. Setting it (clamped into the
    // list) moves the control there and tells the host; without a parent it is ignored.
    int TabOrder() const;
    void SetTabOrder(int value);
    // Whether the control can take the focus: it lies on a form, and it and all its
    // parents are visible and enabled.
    bool CanFocus() const;
    // Whether the control is its form's active control.
    bool Focused() const;
    // Makes the control its form's active control (platform/forms.h): OnExit of the one
    // that had the focus, OnEnter of this one, and the host moves the keyboard focus.
    // Raises EInvalidOperation "Cannot focus a disabled or invisible window" when the
    // control cannot take it.
    void SetFocus();

    // None at first. OnEnter when the control becomes its form's active control,
    // OnExit when it stops being it.
    const TNotifyEvent& OnEnter() const { return onEnter_; }
    void SetOnEnter(TNotifyEvent handler) { onEnter_ = std::move(handler); }
    const TNotifyEvent& OnExit() const { return onExit_; }
    void SetOnExit(TNotifyEvent handler) { onExit_ = std::move(handler); }
    // None at first. The keys of the focused control, as KeyDownMessage and the other
    // key messages below deliver them (keys the form's navigation takes never arrive).
    const TKeyEvent& OnKeyDown() const { return onKeyDown_; }
    void SetOnKeyDown(TKeyEvent handler) { onKeyDown_ = std::move(handler); }
    const TKeyEvent& OnKeyUp() const { return onKeyUp_; }
    void SetOnKeyUp(TKeyEvent handler) { onKeyUp_ = std::move(handler); }
    const TKeyPressEvent& OnKeyPress() const { return onKeyPress_; }
    void SetOnKeyPress(TKeyPressEvent handler) { onKeyPress_ = std::move(handler); }

    // Key messages of the focused control (called by the host). KeyDownMessage first
    // offers Tab and the arrow keys to the form's keyboard navigation unless DialogCode
    // asks for them (Tab and Shift+Tab move the focus to the next or previous Tab stop,
    // arrows to the next or previous control that can take the focus); every other key
    // reaches KeyDown. The menu key (and Shift+F10) that KeyDown leaves unconsumed asks
    // for the context menu at the mouse position the host reports. A disabled or
    // invisible control receives nothing.
    void KeyDownMessage(TKeyCode key, TShiftState shift);
    void KeyUpMessage(TKeyCode key, TShiftState shift);
    void KeyPressMessage(char key);

protected:
    // Creates the window through the host. Overrides call the default first and then
    // do what needs the window.
    virtual void CreateWnd();
    // Shrinks the client rectangle to what the aligned children may use (a panel's
    // bevels and border). The default leaves it.
    virtual void AdjustClientRect(TRect& rect) const;
    // Lays out the aligned children after the stored properties have been applied.
    void Loaded() override;
    // The platform's key handling: the defaults raise OnKeyDown, OnKeyUp, OnKeyPress.
    virtual void KeyDown(TKeyCode& key, TShiftState shift);
    virtual void KeyUp(TKeyCode& key, TShiftState shift);
    virtual void KeyPress(char& key);
    // The focus arrives or leaves: OnEnter, OnExit.
    virtual void DoEnter();
    virtual void DoExit();

private:
    friend class TControl;
    void DestroyHandle();
    // The host moves the keyboard focus here (called by the form).
    void TellHostFocused();
    // Realign with first as the control that asked for it (nullptr: none).
    void AlignControls(TControl* first);

    int alignDisabled_ = 0;
    bool alignRequested_ = false; // asked for while disabled
    bool aligning_ = false;
    HWND handle_ = 0;
    THost* handleHost_ = nullptr; // the host that created the window, which destroys it
    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_; // the windowed children in Tab order
    bool tabStop_ = false;
    TNotifyEvent onEnter_;
    TNotifyEvent onExit_;
    TKeyEvent onKeyDown_;
    TKeyEvent onKeyUp_;
    TKeyPressEvent onKeyPress_;
    friend class TForm;
};

// A windowed control that paints itself (the base of charts and scales).
class TCustomControl : public TWinControl {
public:
    using TWinControl::TWinControl;
};

// A control without a window of its own (the base of labels and progress bars); it
// paints into its own surface like any other control.
class TGraphicControl : public TControl {
public:
    using TControl::TControl;
};

} // namespace vcl
