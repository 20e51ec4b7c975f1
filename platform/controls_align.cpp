// Size constraints and the layout of aligned children.

#include "platform/controls.h"

#include <algorithm>
#include <vector>

namespace vcl {

// ===================================================================================
// TSizeConstraints
// ===================================================================================

void TSizeConstraints::SetMinWidth(int value) {
    SetLimit(minWidth_, maxWidth_, true, value);
}

void TSizeConstraints::SetMinHeight(int value) {
    SetLimit(minHeight_, maxHeight_, true, value);
}

void TSizeConstraints::SetMaxWidth(int value) {
    SetLimit(minWidth_, maxWidth_, false, value);
}

void TSizeConstraints::SetMaxHeight(int value) {
    SetLimit(minHeight_, maxHeight_, false, value);
}

void TSizeConstraints::SetLimit(int& minimum, int& maximum, bool settingMinimum, int value) {
    value = std::max(value, 0);
    int& limit = settingMinimum ? minimum : maximum;
    if (value == limit) return;
    limit = value;
    // The other limit of the pair gives way.
    if (maximum > 0 && minimum > maximum) {
        if (settingMinimum)
            maximum = minimum;
        else
            minimum = maximum;
    }
    Changed();
}

namespace {

int Limit(int value, int minimum, int maximum) {
    if (maximum > 0 && value > maximum) value = maximum;
    if (minimum > 0 && value < minimum) value = minimum;
    return value;
}

} // namespace

TSize TSizeConstraints::Constrain(int width, int height) const {
    return {Limit(width, minWidth_, maxWidth_), Limit(height, minHeight_, maxHeight_)};
}

void TSizeConstraints::AssignFrom(const TSizeConstraints& source) {
    minWidth_ = source.minWidth_;
    minHeight_ = source.minHeight_;
    maxWidth_ = source.maxWidth_;
    maxHeight_ = source.maxHeight_;
    Changed();
}

// ===================================================================================
// TWinControl: aligned children
// ===================================================================================

namespace {

// Whether a control placed at c1 goes before one at c2 among the controls of one
// alignment (the platform's rule: strictly earlier for top and left, at the same place
// or nearer the edge for bottom and right).
bool GoesBefore(const TControl& c1, const TControl& c2, TAlign align) {
    switch (align) {
    case alTop:
        return c1.Top() < c2.Top();
    case alBottom:
        return c1.Top() + c1.Height() >= c2.Top() + c2.Height();
    case alLeft:
        return c1.Left() < c2.Left();
    case alRight:
        return c1.Left() + c1.Width() >= c2.Left() + c2.Width();
    default:
        return false;
    }
}

// Places control at its edge of the free rectangle and takes the space it occupies.
void Position(TControl& control, TAlign align, TRect& free) {
    int left = free.Left;
    int top = free.Top;
    int width = free.Right - free.Left;
    int height = free.Bottom - free.Top;
    if (width < 0 || align == alLeft || align == alRight) width = control.Width();
    if (height < 0 || align == alTop || align == alBottom) height = control.Height();
    switch (align) {
    case alTop:
        free.Top += height;
        break;
    case alBottom:
        free.Bottom -= height;
        top = free.Bottom;
        break;
    case alLeft:
        free.Left += width;
        break;
    case alRight:
        free.Right -= width;
        left = free.Right;
        break;
    default:
        break;
    }
    control.SetBounds(left, top, width, height);
    // Constraints may have kept the control from the size it was given: the free
    // space follows the size it has.
    const int lessWidth = width - control.Width();
    const int lessHeight = height - control.Height();
    switch (align) {
    case alTop:
        free.Top -= lessHeight;
        break;
    case alBottom:
        free.Bottom += lessHeight;
        break;
    case alLeft:
        free.Left -= lessWidth;
        break;
    case alRight:
        free.Right += lessWidth;
        break;
    case alClient:
        free.Right += lessWidth;
        free.Bottom += lessHeight;
        break;
    default:
        break;
    }
}

} // namespace

TRect TWinControl::AlignRect() const {
    TRect rect = ClientRect();
    AdjustClientRect(rect);
    return rect;
}

void TWinControl::AdjustClientRect(TRect&) const {}

void TWinControl::Realign() {
    AlignControls(nullptr);
}

void TWinControl::EnableAlign() {
    if (alignDisabled_ == 0) return;
    if (--alignDisabled_ == 0 && alignRequested_) Realign();
}

void TWinControl::Loaded() {
    TControl::Loaded();
    Realign();
}

void TWinControl::AlignControls(TControl* first) {
    if (aligning_ || IsDestroying()) return;
    if (alignDisabled_ > 0 || IsLoading()) {
        alignRequested_ = true;
        return;
    }
    alignRequested_ = false;
    aligning_ = true;
    try {
        TRect free = AlignRect();
        std::vector<TControl*> order;
        for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
            // Insertion in the order of Controls, the control that asked first: the
            // platform's order, ties included.
            order.clear();
            if (first != nullptr && first->Align() == align && first->Visible() &&
                first->Parent() == this)
                order.push_back(first);
            for (TControl* control : controls_) {
                if (control == first || control->Align() != align || !control->Visible()) continue;
                auto at = order.begin();
                while (at != order.end() && !GoesBefore(*control, **at, align))
                    ++at;
                order.insert(at, control);
            }
            // A copy of the list: SetBounds runs the components' own code.
            for (TControl* control : order)
                if (control->Parent() == this) Position(*control, align, free);
        }
    } catch (...) {
        aligning_ = false;
        throw;
    }
    aligning_ = false;
}

} // namespace vcl
