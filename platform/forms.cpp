#include "platform/forms.h"

#include <algorithm>

namespace vcl {

// --- form ----------------------------------------------------------------------------

TForm::TForm(TComponent* owner) : TWinControl(owner) {
    TWinControl::SetVisible(false);
    SetNonClientSize(FrameWidth, FrameHeight);
    SetBounds(0, 0, FrameWidth, FrameHeight);
}

void TForm::SetCaption(const std::string& value) {
    if (value == caption_) return;
    caption_ = value;
    TellHostChanged();
}

void TForm::SetVisible(bool value) {
    // Read before the base call, which changes the visibility; afterwards a form just shown would
    // look as if it had been visible already.
    const bool showing = value && !Visible();
    TWinControl::SetVisible(value);
    if (showing) DoShow();
}

void TForm::DoShow() {
    if (onShow_) onShow_(this);
}

void TForm::Paint() {
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    HandOver();
}

TForm* GetParentForm(const TControl* control) {
    while (control != nullptr && control->Parent() != nullptr)
        control = control->Parent();
    return dynamic_cast<TForm*>(const_cast<TControl*>(control));
}

// --- focus ---------------------------------------------------------------------------

TWinControl* TForm::ActiveControl() const {
    // A control that has left the form, or that can no longer take the focus (hidden,
    // disabled, or inside a hidden or disabled container), no longer has it.
    return activeControl_ != nullptr && ContainsControl(activeControl_) &&
                   activeControl_->CanFocus()
               ? activeControl_
               : nullptr;
}

void TForm::SetActiveControl(TWinControl* control) {
    TWinControl* old = ActiveControl();
    if (control == old) {
        if (control != nullptr) control->TellHostFocused();
        return;
    }
    if (control != nullptr &&
        (GetParentForm(control) != this || control == this || !control->CanFocus()))
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    if (activeControl_ != nullptr) RemoveFreeNotification(activeControl_);
    activeControl_ = control;
    if (control != nullptr) FreeNotification(control);
    if (old != nullptr) old->DoExit();
    // An OnExit handler may have moved the focus on already.
    if (control != nullptr && activeControl_ == control) {
        control->DoEnter();
        control->TellHostFocused();
    }
}

void TForm::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove && component == activeControl_) activeControl_ = nullptr;
    TWinControl::Notification(component, operation);
}

void TForm::AddTabOrder(const TWinControl* container, std::vector<TWinControl*>& list) {
    for (TWinControl* child : container->tabList_) {
        list.push_back(child);
        AddTabOrder(child, list);
    }
}

std::vector<TWinControl*> TForm::TabOrderList() const {
    std::vector<TWinControl*> list;
    AddTabOrder(this, list);
    return list;
}

TWinControl* TForm::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                    bool checkParent) const {
    const std::vector<TWinControl*> list = TabOrderList();
    const int count = static_cast<int>(list.size());
    if (count == 0) return nullptr;
    const auto at = std::find(list.begin(), list.end(), current);
    int start =
        at == list.end() ? (goForward ? count - 1 : 0) : static_cast<int>(at - list.begin());
    for (int step = 1; step <= count; ++step) {
        const int index = ((start + (goForward ? step : -step)) % count + count) % count;
        TWinControl* candidate = list[static_cast<std::size_t>(index)];
        if (candidate == current) continue;
        if (checkTabStop && !candidate->TabStop()) continue;
        if (checkParent && current != nullptr && candidate->Parent() != current->Parent()) continue;
        if (candidate->CanFocus()) return candidate;
    }
    return nullptr;
}

void TForm::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop)) next->SetFocus();
}

// --- application ---------------------------------------------------------------------

THost* TApplication::Host() const {
    return host_ != nullptr ? host_ : DefaultNullHost();
}

TApplicationHostScope::TApplicationHostScope(THost* host) : previous_(Application()->host_) {
    Application()->SetHost(host);
}

TApplicationHostScope::~TApplicationHostScope() {
    Application()->SetHost(previous_);
}

void TApplication::ProcessMessages() {
    Host()->ProcessMessages();
}

void TApplication::HandleException(TObject* sender) {
    // Outside a catch block current_exception returns null, which the other overload ignores.
    HandleException(sender, std::current_exception());
}

void TApplication::HandleException(TObject* sender, std::exception_ptr error) {
    if (error) Host()->HandleException(sender, error);
}

bool TApplication::Protect(TObject* sender, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (...) {
        // Must stay inside the catch block, where the exception is still current. An exception
        // thrown by the host's own handler would leave Protect.
        HandleException(sender);
        return false;
    }
}

// --- screen --------------------------------------------------------------------------

void TScreen::SetCursor(TCursor value) {
    if (value == cursor_) return;
    cursor_ = value;
    Application()->Host()->SetCursor(cursor_, Cursors(cursor_));
}

HCURSOR TScreen::Cursors(int index) const {
    const auto it = cursors_.find(index);
    return it == cursors_.end() ? 0 : it->second;
}

void TScreen::SetCursors(int index, HCURSOR handle) {
    if (handle == 0)
        cursors_.erase(index);
    else
        cursors_[index] = handle;
    if (index == cursor_) Application()->Host()->SetCursor(cursor_, Cursors(cursor_));
}

bool TScreen::HasCursor(int index) const {
    return IsStandardCursor(index) || cursors_.count(index) != 0;
}

HCURSOR LoadCursorResource(const std::string& name) {
    return Application()->Host()->LoadCursorResource(name);
}

TApplication* Application() {
    // Built on the first call and owned by this function; callers must not delete it.
    static TApplication application;
    return &application;
}

TScreen* Screen() {
    static TScreen screen;
    return &screen;
}

} // namespace vcl
