#include "platform/menus.h"

#include "platform/host.h"

#include <algorithm>

namespace vcl {

// ===================================================================================
// 1. TMenuItem
// ===================================================================================

void TMenuItem::Click() {
    if (!enabled_ || !visible_ || IsLine()) return;
    if (onClick_) onClick_(this);
}

// ===================================================================================
// 2. TPopupMenu
// ===================================================================================

TMenuItem* TPopupMenu::Items(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return items_[static_cast<std::size_t>(index)];
}

TMenuItem* TPopupMenu::Add(const std::string& caption, TNotifyEvent onClick) {
    return Insert(Count(), caption, std::move(onClick));
}

TMenuItem* TPopupMenu::Insert(int index, const std::string& caption, TNotifyEvent onClick) {
    auto* item = new TMenuItem(this);
    item->SetCaption(caption);
    item->SetOnClick(std::move(onClick));
    items_.insert(items_.begin() + std::clamp(index, 0, Count()), item);
    return item;
}

TMenuItem* TPopupMenu::Find(const std::string& caption) const {
    for (TMenuItem* item : items_)
        if (item->Caption() == caption) return item;
    return nullptr;
}

int TPopupMenu::IndexOf(const TMenuItem* item) const {
    const auto at = std::find(items_.begin(), items_.end(), item);
    return at == items_.end() ? -1 : static_cast<int>(at - items_.begin());
}

void TPopupMenu::Popup(TControl* control, int x, int y) {
    if (control == nullptr) return;
    if (popupComponent_ != control) {
        if (popupComponent_ != nullptr) popupComponent_->RemoveFreeNotification(this);
        popupComponent_ = control;
        control->FreeNotification(this);
    }
    if (onPopup_) onPopup_(this);
    // The host the control shows through; an embedded control has none to show it.
    if (THost* host = control->HostToTell()) host->ShowPopupMenu(this, control, x, y);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove) {
        if (component == popupComponent_) popupComponent_ = nullptr;
        std::erase(items_, component);
    }
    TComponent::Notification(component, operation);
}

} // namespace vcl
