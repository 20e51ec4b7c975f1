#include "platform/qt/qt_controls.h"

#include "platform/forms.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace vcl {

namespace {

// The parent's widget and font for a wrapper.
QWidget* ParentWidget(TQtHost* host, TControl* parent) {
    // The host answers null when the parent does not lead up to a form. The exception then leaves
    // before the Qt base is constructed, so no half-built widget remains.
    QWidget* widget = host->Widget(parent);
    if (widget == nullptr)
        throw EInvalidOperation("A standard control needs a parent that lies on a form");
    return widget;
}

void Protected(TObject* sender, const TNotifyEvent& handler) {
    if (handler) Application()->Protect(sender, [&] { handler(sender); });
}

} // namespace

// ===================================================================================
// 1. TQtRadioGroup
// ===================================================================================

TQtRadioGroup::TQtRadioGroup(TQtHost* host, TControl* parent, const std::string& name)
    : QGroupBox(ParentWidget(host, parent)), TQtControl(name, this) {
    setFont(QtFont(parent->Font()));
    show();
}

void TQtRadioGroup::SetCaption(const std::string& value) {
    setTitle(QString::fromStdString(value));
}

void TQtRadioGroup::SetItems(const std::vector<std::string>& items) {
    for (QRadioButton* button : buttons_)
        delete button;
    buttons_.clear();
    itemIndex_ = -1;
    for (const std::string& item : items) {
        auto* button = new QRadioButton(QString::fromStdString(item), this);
        const int index = static_cast<int>(buttons_.size());
        button->setObjectName(QString::fromStdString(Name() + "." + item));
        // Buttons are exclusive through ItemIndex, not through Qt's auto-exclusivity,
        // so that SetItemIndex(-1) can clear the selection.
        button->setAutoExclusive(false);
        QObject::connect(button, &QRadioButton::clicked, [this, index] { ClickItem(index); });
        button->installEventFilter(this);
        button->show();
        buttons_.push_back(button);
    }
    ArrangeButtons();
    UpdateTabStop();
}

std::string TQtRadioGroup::Item(int index) const {
    QRadioButton* button = Button(index);
    return button ? button->text().toStdString() : std::string();
}

void TQtRadioGroup::SetColumns(int value) {
    value = std::clamp(value, 1, 16);
    if (value == columns_) return;
    columns_ = value;
    ArrangeButtons();
}

void TQtRadioGroup::SetItemIndex(int value) {
    if (value < 0 || value >= ItemCount()) value = -1;
    itemIndex_ = value;
    updating_ = true;
    for (int i = 0; i < ItemCount(); ++i)
        buttons_[i]->setChecked(i == value);
    updating_ = false;
    UpdateTabStop();
}

void TQtRadioGroup::UpdateTabStop() {
    // The group is one Tab stop: its selected item, or the first while none is.
    const int stop = std::max(itemIndex_, 0);
    for (int i = 0; i < ItemCount(); ++i)
        buttons_[i]->setFocusPolicy(i == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TQtRadioGroup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QGroupBox::eventFilter(watched, event);
    const int from =
        static_cast<int>(std::find(buttons_.begin(), buttons_.end(), watched) - buttons_.begin());
    if (from >= ItemCount()) return QGroupBox::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    int step = 0;
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        step = 1;
        break;
    default:
        return QGroupBox::eventFilter(watched, event);
    }
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return QGroupBox::eventFilter(watched, event);
    // The arrows select the next enabled item of the group, around the ends, as the
    // platform's dialog keys do; the focus follows the selection.
    const int count = ItemCount();
    for (int k = 1; k < count; ++k) {
        const int index = ((from + step * k) % count + count) % count;
        if (!buttons_[index]->isEnabled()) continue;
        buttons_[index]->setFocus(Qt::TabFocusReason);
        ClickItem(index);
        break;
    }
    return true;
}

void TQtRadioGroup::paintEvent(QPaintEvent*) {
    // The platform's group: an etched frame whose top line runs through the middle of
    // the caption, the caption on the group's colour from x = 8.
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int textHeight = metrics.height();
    const int top = textHeight / 2 - 1;
    const QColor highlight(QRgb(0xFFFFFF));
    const QColor shadow(QRgb(0xA0A0A0));
    painter.setPen(highlight);
    painter.drawRect(QRect(1, top + 1, width() - 2, height() - top - 2));
    painter.setPen(shadow);
    painter.drawRect(QRect(0, top, width() - 2, height() - top - 2));
    if (title().isEmpty()) return;
    const QRect text(8, 0, metrics.horizontalAdvance(title()), textHeight);
    painter.fillRect(text, palette().color(QPalette::Window));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title());
}

void TQtRadioGroup::ClickItem(int index) {
    if (updating_ || index < 0 || index >= ItemCount()) return;
    const bool changed = index != itemIndex_;
    // Qt has already toggled the button, and without auto-exclusivity a second click on the
    // selected item unchecks it. Setting the index again, even an unchanged one, puts the check
    // mark back.
    SetItemIndex(index);
    if (changed) Protected(this, onClick_);
}

int TQtRadioGroup::IndexOfItem(const std::string& caption) const {
    for (int i = 0; i < ItemCount(); ++i)
        if (Item(i) == caption) return i;
    return -1;
}

QRadioButton* TQtRadioGroup::Button(int index) const {
    return index >= 0 && index < ItemCount() ? buttons_[index] : nullptr;
}

void TQtRadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    ArrangeButtons();
}

void TQtRadioGroup::ArrangeButtons() {
    // Without items perColumn would be 0 and the divisions below would fail.
    if (buttons_.empty()) return;
    // The caption takes the height of one line at the top; the rest is shared evenly
    // among the rows, the leftover pixels split above and below.
    const int textHeight = QFontMetrics(font()).height();
    const int count = ItemCount();
    // Rounded up: 5 items in 2 columns give 3 per column, so items 0 to 2 fill the first column
    // and 3 and 4 the second.
    const int perColumn = (count + columns_ - 1) / columns_;
    const int buttonWidth = (width() - 10) / columns_;
    const int inside = height() - textHeight - 5;
    // At a height of 100 with text of 15, inside is 80; three rows get 26 pixels each, and half of
    // the 2 left over makes the top margin 17.
    const int buttonHeight = std::max(1, inside / perColumn);
    const int topMargin = textHeight + 1 + (inside % perColumn) / 2;
    for (int i = 0; i < count; ++i)
        buttons_[i]->setGeometry((i / perColumn) * buttonWidth + 8,
                                 (i % perColumn) * buttonHeight + topMargin, buttonWidth,
                                 buttonHeight);
}

// ===================================================================================
// 2. TQtScrollBar
// ===================================================================================

TQtScrollBar::TQtScrollBar(TQtHost* host, TControl* parent, const std::string& name)
    : QScrollBar(Qt::Horizontal, ParentWidget(host, parent)), TQtControl(name, this) {
    setRange(0, 100);
    setPageStep(1);
    setSingleStep(1);
    QObject::connect(this, &QScrollBar::valueChanged, [this](int) { Protected(this, onChange_); });
    show();
}

void TQtScrollBar::SetParams(int position, int min, int max) {
    // A maximum below the minimum collapses the range: position 5 with limits 10 and 0 ends at 10.
    if (max < min) max = min;
    // One OnChange at most, after range and position are both in place.
    const int old = value();
    // setRange can move the value on its own. Shrinking 0..100 at 80 to 0..50 would otherwise
    // report 50 before the new position is set.
    blockSignals(true);
    setRange(min, max);
    setValue(std::clamp(position, min, max));
    blockSignals(false);
    if (value() != old) Protected(this, onChange_);
}

void TQtScrollBar::SetPageSize(int value) {
    pageStep_ = std::max(0, value);
    setPageStep(std::max(1, pageStep_));
}

// ===================================================================================
// 3. TQtSpeedButton
// ===================================================================================

TQtSpeedButton::TQtSpeedButton(TQtHost* host, TControl* parent, const std::string& name)
    : QToolButton(ParentWidget(host, parent)), TQtControl(name, this) {
    setFont(QtFont(parent->Font()));
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    QObject::connect(this, &QToolButton::clicked, [this] { Protected(this, onClick_); });
    show();
}

} // namespace vcl
