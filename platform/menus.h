#pragma once
// Menus: the items of a context menu and the popup menu that a control shows on a
// right click or the menu key (TControl::PopupMenu).
//
// Contents
//   1. TMenuItem
//   2. TPopupMenu
//
// A menu is a component like any other; the host shows it (THost::ShowPopupMenu: a
// real menu in a window system, a record of the request in the null host) and calls
// Click on the item the user picks.

#include "platform/classes.h"
#include "platform/controls.h"

#include <string>
#include <vector>

namespace vcl {

// ===================================================================================
// 1. TMenuItem
// ===================================================================================

// One entry of a menu, owned by its menu. A caption of "-" makes it a separator line.
class TMenuItem : public TComponent {
public:
    using TComponent::TComponent;

    // --- properties -----------------------------------------------------------------
    const std::string& Caption() const { return caption_; } // default empty
    void SetCaption(const std::string& value) { caption_ = value; }
    bool IsLine() const { return caption_ == "-"; }
    bool Checked() const { return checked_; } // default false; shown with a check mark
    void SetChecked(bool value) { checked_ = value; }
    bool Enabled() const { return enabled_; } // default true; a disabled item is greyed
    void SetEnabled(bool value) { enabled_ = value; }
    bool Visible() const { return visible_; } // default true
    void SetVisible(bool value) { visible_ = value; }

    // --- events ---------------------------------------------------------------------
    const TNotifyEvent& OnClick() const { return onClick_; }
    void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }

    // --- operations -----------------------------------------------------------------
    // What picking the item does: OnClick, with the item as sender. Nothing for a
    // disabled, invisible or separator item.
    virtual void Click();

private:
    std::string caption_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    TNotifyEvent onClick_;
};

// ===================================================================================
// 2. TPopupMenu
// ===================================================================================

// A context menu: a list of items shown at a point of a control.
class TPopupMenu : public TComponent {
public:
    using TComponent::TComponent;

    // --- items ----------------------------------------------------------------------
    int Count() const { return static_cast<int>(items_.size()); }
    // The item at 0-based index, nullptr outside 0..Count()-1.
    TMenuItem* Items(int index) const;
    // A new item at the end (owned by the menu), or a separator for caption "-".
    TMenuItem* Add(const std::string& caption, TNotifyEvent onClick = {});
    TMenuItem* AddSeparator() { return Add("-"); }
    // A new item inserted before index (clamped into 0..Count()).
    TMenuItem* Insert(int index, const std::string& caption, TNotifyEvent onClick = {});
    // The first item with this caption, or nullptr.
    TMenuItem* Find(const std::string& caption) const;
    // The index of item, or -1.
    int IndexOf(const TMenuItem* item) const;

    // --- properties -----------------------------------------------------------------
    // The control the menu was last shown for (nullptr before); cleared when that
    // control is destroyed.
    TControl* PopupComponent() const { return popupComponent_; }
    // Whether a control shows the menu by itself on a right click or the menu key;
    // default true.
    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool value) { autoPopup_ = value; }

    // --- events ---------------------------------------------------------------------
    // Raised just before the menu shows, with the menu as sender: the place to check,
    // enable or add items for the situation at hand.
    const TNotifyEvent& OnPopup() const { return onPopup_; }
    void SetOnPopup(TNotifyEvent handler) { onPopup_ = std::move(handler); }

    // --- operations -----------------------------------------------------------------
    // Shows the menu for control at (x, y) of its client area: PopupComponent, then
    // OnPopup, then the host shows it. A null control is ignored.
    void Popup(TControl* control, int x, int y);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    std::vector<TMenuItem*> items_;
    TControl* popupComponent_ = nullptr;
    bool autoPopup_ = true;
    TNotifyEvent onPopup_;
};

} // namespace vcl
