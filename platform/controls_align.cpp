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
        // Then the anchored controls keep their distances to the client area's edges.
        const std::vector<TControl*> anchored = controls_;
        for (TControl* control : anchored) {
            if (control->Parent() != this || control->Align() != alNone) continue;
            if (control->Anchors() == TAnchors{akLeft, akTop}) continue;
            if (control->anchorParentSize_ == TPoint{0, 0}) continue;
            const TRect bounds = control->AnchoredBounds(ClientWidth(), ClientHeight());
            control->anchoring_ = true;
            try {
                control->SetBounds(bounds.Left, bounds.Top, bounds.Right - bounds.Left,
                                   bounds.Bottom - bounds.Top);
            } catch (...) {
                control->anchoring_ = false;
                throw;
            }
            control->anchoring_ = false;
        }
    } catch (...) {
        aligning_ = false;
        throw;
    }
    aligning_ = false;
}

// ===================================================================================
// TControl: anchors
// ===================================================================================

void TControl::SetAnchors(TAnchors value) {
    if (value == anchors_) return;
    anchors_ = value;
    UpdateAnchorRules();
}

void TControl::Loaded() {
    TComponent::Loaded();
    UpdateAnchorRules();
}

void TControl::UpdateAnchorRules() {
    if (IsLoading() || parent_ == nullptr || parent_->IsLoading()) return;
    // Per axis the value that stays: the extent (both edges), the near edge (far edge
    // only) or the centre (neither); the parent's size tells how far it has moved.
    const auto rule = [](bool nearEdge, bool farEdge, int position, int extent) {
        if (farEdge) return nearEdge ? extent : position;
        return position + extent / 2;
    };
    anchorRules_ = {rule(anchors_.Contains(akLeft), anchors_.Contains(akRight), left_, width_),
                    rule(anchors_.Contains(akTop), anchors_.Contains(akBottom), top_, height_)};
    anchorParentSize_ = {parent_->ClientWidth(), parent_->ClientHeight()};
}

TRect TControl::AnchoredBounds(int parentWidth, int parentHeight) const {
    // One axis: the new position and extent for a parent extent of `now` that was
    // `then` when the rules were taken.
    const auto place = [](bool nearEdge, bool farEdge, int ruleValue, int then, int now,
                          int& position, int& extent) {
        const long long grown = static_cast<long long>(now) - then;
        if (farEdge && nearEdge) {
            extent = static_cast<int>(std::clamp<long long>(ruleValue + grown, 0, MaxControlSize));
        } else if (farEdge) {
            position = static_cast<int>(
                std::clamp<long long>(ruleValue + grown, -MaxControlCoord, MaxControlCoord));
        } else if (!nearEdge && then > 0) {
            // The centre keeps its share of the parent's extent.
            const long long centre = static_cast<long long>(ruleValue) * now / then;
            position = static_cast<int>(
                std::clamp<long long>(centre - extent / 2, -MaxControlCoord, MaxControlCoord));
        }
    };
    int left = left_, top = top_, width = width_, height = height_;
    place(anchors_.Contains(akLeft), anchors_.Contains(akRight), anchorRules_.X,
          anchorParentSize_.X, parentWidth, left, width);
    place(anchors_.Contains(akTop), anchors_.Contains(akBottom), anchorRules_.Y,
          anchorParentSize_.Y, parentHeight, top, height);
    return {left, top, left + width, top + height};
}

} // namespace vcl
