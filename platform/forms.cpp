/*
 * Connects forms, the application object and the screen to the current host. A form turns a change
 * from hidden to visible into one OnShow call; the application passes caught exceptions on to the
 * host; the screen keeps a table of cursor handles and tells the host when the one in use changes.
 */
#include "platform/forms.h"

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
}

// --- application ---------------------------------------------------------------------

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
    Host()->SetCursor(cursor_, Cursors(cursor_));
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
    // Comes after the table update so that the lookup finds the new handle, or 0 after a removal.
    if (index == cursor_) Host()->SetCursor(cursor_, Cursors(cursor_));
}

bool TScreen::HasCursor(int index) const {
    return IsStandardCursor(index) || cursors_.count(index) != 0;
}

HCURSOR LoadCursorResource(const std::string& name) {
    return Host()->LoadCursorResource(name);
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
