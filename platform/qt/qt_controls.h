#pragma once
// Thin wrappers of real Qt widgets for the standard controls of a form: radio group,
// horizontal scroll bar and flat speed button. Each lies on a panel (or form) of the
// platform layer, inside that control's widget, at bounds relative to it; it uses the
// font of that control and raises its events with itself as the sender.
//
// Contents
//   1. TQtRadioGroup
//   2. TQtScrollBar
//   3. TQtSpeedButton

#include "platform/classes.h"
#include "platform/qt/qt_host.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

#include <string>
#include <vector>

namespace vcl {

// The common part: a name, the place on the parent control, visibility. A wrapper is
// a child of its parent's widget and is destroyed with it.
class TQtControl : public TObject {
public:
    TQtControl(const std::string& name, QWidget* widget) : name_(name), widget_(widget) {
        widget->setObjectName(QString::fromStdString(name));
    }
    const std::string& Name() const { return name_; }
    QWidget* QtWidget() const { return widget_; }

    void SetBounds(int left, int top, int width, int height) {
        widget_->setGeometry(left, top, width, height);
    }
    bool Visible() const { return !widget_->isHidden(); }
    void SetVisible(bool value) { widget_->setVisible(value); }

private:
    std::string name_;
    QWidget* widget_;
};

// ===================================================================================
// 1. TQtRadioGroup
// ===================================================================================

// A framed group of radio buttons with a caption. The items fill the inside of the
// frame in Columns columns, top to bottom and then left to right, each item the same
// share of the width and height, as on the platform. The group is one Tab stop, its
// selected item; the arrow keys select the next or previous item (around the ends).
class TQtRadioGroup : public QGroupBox, public TQtControl {
public:
    TQtRadioGroup(TQtHost* host, TControl* parent, const std::string& name);

    void SetCaption(const std::string& value);
    // Replaces the items; none is selected afterwards.
    void SetItems(const std::vector<std::string>& items);
    int ItemCount() const { return static_cast<int>(buttons_.size()); }
    std::string Item(int index) const;
    // At least 1; default 1.
    int Columns() const { return columns_; }
    void SetColumns(int value);

    // The selected item, -1 for none. Setting it selects the item without raising
    // OnClick (a stored value); an index outside the items selects none.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int value);
    // Selects item as the user does with a click: OnClick follows when the selection
    // changes. Exceptions of the handler go to the application.
    void ClickItem(int index);
    // The index of the item with this caption, or -1.
    int IndexOfItem(const std::string& caption) const;

    const TNotifyEvent& OnClick() const { return onClick_; }
    void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }

    QRadioButton* Button(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The platform's frame: the caption in the frame's top line.
    void paintEvent(QPaintEvent* event) override;
    // The arrow keys over an item select the next or previous one.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ArrangeButtons();
    // Only the selected item (the first while none is) stops Tab.
    void UpdateTabStop();

    std::vector<QRadioButton*> buttons_;
    int columns_ = 1;
    int itemIndex_ = -1;
    bool updating_ = false;
    TNotifyEvent onClick_;
};

// ===================================================================================
// 2. TQtScrollBar
// ===================================================================================

// A horizontal scroll bar. Every change of Position, by the user or by SetPosition,
// raises OnChange.
class TQtScrollBar : public QScrollBar, public TQtControl {
public:
    TQtScrollBar(TQtHost* host, TControl* parent, const std::string& name);

    // Min 0, Max 100, Position 0, PageSize 0 at first. SetParams keeps Position inside
    // Min..Max.
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    int Position() const { return value(); }
    void SetParams(int position, int min, int max);
    void SetPosition(int value) { setValue(value); }
    int PageSize() const { return pageStep_; }
    // Also the step of a click beside the thumb (at least 1 there).
    void SetPageSize(int value);

    const TNotifyEvent& OnChange() const { return onChange_; }
    void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

private:
    int pageStep_ = 0;
    TNotifyEvent onChange_;
};

// ===================================================================================
// 3. TQtSpeedButton
// ===================================================================================

// A flat push button that raises OnClick when clicked.
class TQtSpeedButton : public QToolButton, public TQtControl {
public:
    TQtSpeedButton(TQtHost* host, TControl* parent, const std::string& name);

    void SetCaption(const std::string& value) { setText(QString::fromStdString(value)); }
    bool Flat() const { return autoRaise(); } // true
    void SetFlat(bool value) { setAutoRaise(value); }

    const TNotifyEvent& OnClick() const { return onClick_; }
    void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }

private:
    TNotifyEvent onClick_;
};

} // namespace vcl
