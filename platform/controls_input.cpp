// Input beyond the mouse buttons: the wheel, the context menu, hints, keys and the
// focus, as the platform delivers them to its controls.

#include "platform/controls.h"

#include "platform/forms.h"
#include "platform/host.h"
#include "platform/menus.h"

#include <algorithm>
#include <cstdlib>

namespace vcl {

namespace {

// A single wheel message turns at most this far: a wild delta from outside cannot keep
// the notch loop busy.
constexpr int kMaxWheelDelta = 100 * WHEEL_DELTA;

bool IsArrowKey(TKeyCode key) {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

} // namespace

// ===================================================================================
// TControl: the wheel
// ===================================================================================

bool TControl::MouseWheelMessage(TShiftState shift, int wheelDelta, int x, int y) {
    if (!ReceivesInput()) return false;
    wheelDelta = std::clamp(wheelDelta, -kMaxWheelDelta, kMaxWheelDelta);
    if (DoMouseWheel(shift, wheelDelta, {x, y})) return true;
    // Left and Top are the control's place in the parent's client area.
    if (parent_ != nullptr)
        return parent_->MouseWheelMessage(shift, wheelDelta, x + left_, y + top_);
    return false;
}

bool TControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
    bool handled = false;
    if (onMouseWheel_) onMouseWheel_(this, shift, wheelDelta, mousePos, handled);
    if (handled) return true;
    // Parts of a notch add up until they make a whole one.
    wheelAccumulator_ += wheelDelta;
    while (std::abs(wheelAccumulator_) >= WHEEL_DELTA) {
        if (wheelAccumulator_ < 0) {
            wheelAccumulator_ += WHEEL_DELTA;
            handled = DoMouseWheelDown(shift, mousePos) || handled;
        } else {
            wheelAccumulator_ -= WHEEL_DELTA;
            handled = DoMouseWheelUp(shift, mousePos) || handled;
        }
    }
    return handled;
}

bool TControl::DoMouseWheelUp(TShiftState shift, TPoint mousePos) {
    bool handled = false;
    if (onMouseWheelUp_) onMouseWheelUp_(this, shift, mousePos, handled);
    return handled;
}

bool TControl::DoMouseWheelDown(TShiftState shift, TPoint mousePos) {
    bool handled = false;
    if (onMouseWheelDown_) onMouseWheelDown_(this, shift, mousePos, handled);
    return handled;
}

// ===================================================================================
// TControl: the context menu
// ===================================================================================

void TControl::SetPopupMenu(TPopupMenu* value) {
    if (value == popupMenu_) return;
    if (popupMenu_ != nullptr) popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = value;
    if (popupMenu_ != nullptr) popupMenu_->FreeNotification(this);
}

void TControl::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove && component == popupMenu_) popupMenu_ = nullptr;
    TComponent::Notification(component, operation);
}

bool TControl::ContextPopupMessage(int x, int y) {
    if (!ReceivesInput()) return false;
    bool handled = false;
    DoContextPopup({x, y}, handled);
    if (handled) return true;
    if (popupMenu_ != nullptr && popupMenu_->AutoPopup()) {
        popupMenu_->Popup(this, x, y);
        return true;
    }
    if (parent_ != nullptr) return parent_->ContextPopupMessage(x + left_, y + top_);
    return false;
}

void TControl::DoContextPopup(TPoint mousePos, bool& handled) {
    if (onContextPopup_) onContextPopup_(this, mousePos, handled);
}

// ===================================================================================
// TControl: hints
// ===================================================================================

void TControl::SetHint(const std::string& value) {
    if (value == hint_) return;
    hint_ = value;
    TellHostChanged();
}

std::string TControl::ShortHint() const {
    return hint_.substr(0, hint_.find('|'));
}

void TControl::SetShowHint(bool value) {
    parentShowHint_ = false;
    if (value == showHint_) return;
    showHint_ = value;
    TellHostChanged();
    // Children that follow this control take the new value.
    if (auto* container = dynamic_cast<TWinControl*>(this))
        for (int i = 0; i < container->ControlCount(); ++i)
            container->Controls(i)->AdoptParentShowHint();
}

void TControl::SetParentShowHint(bool value) {
    if (value == parentShowHint_) return;
    parentShowHint_ = value;
    AdoptParentShowHint();
}

void TControl::AdoptParentShowHint() {
    if (!parentShowHint_ || parent_ == nullptr) return;
    SetShowHint(parent_->ShowHint());
    parentShowHint_ = true;
}

// ===================================================================================
// TWinControl: focus and Tab order
// ===================================================================================

void TWinControl::SetTabStop(bool value) {
    if (value == tabStop_) return;
    tabStop_ = value;
    TellHostChanged();
}

int TWinControl::TabOrder() const {
    if (parent_ == nullptr) return -1;
    const auto& list = parent_->tabList_;
    const auto at = std::find(list.begin(), list.end(), this);
    return at == list.end() ? -1 : static_cast<int>(at - list.begin());
}

void TWinControl::SetTabOrder(int value) {
    if (parent_ == nullptr) return;
    auto& list = parent_->tabList_;
    const int old = TabOrder();
    std::erase(list, this);
    value = std::clamp(value, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + value, this);
    // A host with a focus chain of its own orders it anew.
    if (value != old) TellHostChanged();
}

bool TWinControl::CanFocus() const {
    if (GetParentForm(this) == nullptr) return false;
    for (const TControl* c = this; c != nullptr; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() const {
    const TForm* form = GetParentForm(this);
    return form != nullptr && form != this && form->ActiveControl() == this;
}

void TWinControl::SetFocus() {
    TForm* form = GetParentForm(this);
    if (form == nullptr || !CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    if (form == this)
        TellHostFocused();
    else
        form->SetActiveControl(this);
}

void TWinControl::TellHostFocused() {
    if (THost* host = HostToTell()) host->FocusControl(this);
}

void TWinControl::DoEnter() {
    if (onEnter_) onEnter_(this);
}

void TWinControl::DoExit() {
    if (onExit_) onExit_(this);
}

// ===================================================================================
// TWinControl: keys
// ===================================================================================

void TWinControl::KeyDownMessage(TKeyCode key, TShiftState shift) {
    if (!ReceivesInput()) return;
    // The form's keyboard navigation takes the keys the control does not ask for.
    const int wanted = DialogCode();
    TForm* form = GetParentForm(this);
    if (form != nullptr && form != this && !shift.Contains(ssAlt)) {
        if (key == VK_TAB && !shift.Contains(ssCtrl) &&
            (wanted & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) == 0) {
            form->SelectNext(this, !shift.Contains(ssShift), true);
            return;
        }
        if (IsArrowKey(key) && (wanted & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) == 0) {
            // Arrows move among the controls of the same parent, Tab stop or not.
            if (TWinControl* next =
                    form->FindNextControl(this, key == VK_RIGHT || key == VK_DOWN, false, true))
                next->SetFocus();
            return;
        }
    }
    KeyDown(key, shift);
    const bool menuKey = key == VK_APPS || (key == VK_F10 && shift.Contains(ssShift));
    if (menuKey && ReceivesInput()) {
        THost* host = HostToTell();
        const TPoint at = host != nullptr ? host->MousePosition(this) : TPoint{0, 0};
        ContextPopupMessage(at.X, at.Y);
    }
}

void TWinControl::KeyUpMessage(TKeyCode key, TShiftState shift) {
    if (!ReceivesInput()) return;
    KeyUp(key, shift);
}

void TWinControl::KeyPressMessage(char key) {
    if (!ReceivesInput()) return;
    KeyPress(key);
}

void TWinControl::KeyDown(TKeyCode& key, TShiftState shift) {
    if (onKeyDown_) onKeyDown_(this, key, shift);
}

void TWinControl::KeyUp(TKeyCode& key, TShiftState shift) {
    if (onKeyUp_) onKeyUp_(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
    if (onKeyPress_) onKeyPress_(this, key);
}

} // namespace vcl
