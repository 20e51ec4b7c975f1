#include "platform/controls.h"

#include "platform/host.h"

#include <algorithm>

namespace vcl {

// ===================================================================================
// TControl
// ===================================================================================

TControl::TControl(TComponent* owner)
    : TComponent(owner), constraints_(std::make_unique<TSizeConstraints>()) {
    font_.SetOnChange([this](TObject*) { FontValuesChanged(); });
    // New limits apply to the current size.
    constraints_->SetOnChange([this](TObject*) { SetBounds(left_, top_, width_, height_); });
}

TControl::~TControl() {
    // The host that showed the control, found before the control leaves its parent.
    THost* host = Host();
    if (parent_) {
        TWinControl* parent = parent_;
        auto& siblings = parent->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        std::erase(parent->tabList_, this);
        parent_ = nullptr;
        if (align_ != alNone && !parent->IsDestroying()) {
            // The siblings take the space that is free now. A destructor cannot report
            // a failure: should the layout fail, the siblings keep their bounds.
            try {
                parent->Realign();
            } catch (...) {
            }
        }
    }
    if (topLevelHost_ != nullptr) topLevelHost_->served_.erase(this);
    // Also when the control never told the host anything (it may have kept the control
    // as an exception's sender, say).
    host->ControlDestroyed(this);
}

THost* TControl::Host() const {
    const TControl* top = this;
    while (top->parent_ != nullptr)
        top = top->parent_;
    return top->topLevelHost_ != nullptr ? top->topLevelHost_ : DefaultNullHost();
}

THost* TControl::HostToTell() const {
    return embedded_ ? nullptr : Host();
}

void TControl::TellHostChanged() {
    if (THost* host = HostToTell()) host->ControlChanged(this);
}

void TControl::SetTopLevelHost(THost* host) {
    if (host == topLevelHost_) return;
    THost* const before = Host();
    if (topLevelHost_ != nullptr) topLevelHost_->served_.erase(this);
    topLevelHost_ = host;
    if (topLevelHost_ != nullptr) topLevelHost_->served_.insert(this);
    if (Host() == before) return;
    LeaveHost(before);
    TellHostChanged();
}

void TControl::LeaveHost(THost* host) {
    if (auto* container = dynamic_cast<TWinControl*>(this)) {
        for (TControl* child : container->controls_)
            child->LeaveHost(host);
        if (container->handleHost_ == host) container->DestroyHandle();
    }
    host->ControlWithdrawn(this);
}

void TControl::ForgetHost(const THost* host) {
    if (auto* container = dynamic_cast<TWinControl*>(this)) {
        for (TControl* child : container->controls_)
            child->ForgetHost(host);
        if (container->handleHost_ == host) {
            container->handle_ = 0;
            container->handleHost_ = nullptr;
        }
    }
    if (topLevelHost_ == host) topLevelHost_ = nullptr;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    left = std::clamp(left, -MaxControlCoord, MaxControlCoord);
    top = std::clamp(top, -MaxControlCoord, MaxControlCoord);
    const TSize limited = constraints_->Constrain(std::clamp(width, 0, MaxControlSize),
                                                  std::clamp(height, 0, MaxControlSize));
    width = std::min(limited.cx, MaxControlSize);
    height = std::min(limited.cy, MaxControlSize);
    if (left == left_ && top == top_ && width == width_ && height == height_) return;

    const bool resized = width != width_ || height != height_;
    // The surface is resized first: if that fails, nothing has changed yet.
    if (resized && surface_)
        surface_->SetSize(std::max(0, width - nonClientWidth_),
                          std::max(0, height - nonClientHeight_));
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (!anchoring_) UpdateAnchorRules();
    TellHostChanged();
    if (resized) {
        if (auto* container = dynamic_cast<TWinControl*>(this)) container->Realign();
        Resize();
    }
    RequestAlign();
}

void TControl::SetClientSize(int width, int height) {
    // The frame is added to reach outer bounds: a client area of 200 x 100 with a non-client size
    // of 4 x 6 asks for 204 x 106. Limits and constraints may still alter the result.
    SetBounds(left_, top_, width + nonClientWidth_, height + nonClientHeight_);
}

// The outer bounds stay as they are; the client area absorbs the change, so the surface and the
// children's layout must follow.
void TControl::SetNonClientSize(int width, int height) {
    width = std::clamp(width, 0, MaxControlSize);
    height = std::clamp(height, 0, MaxControlSize);
    if (width == nonClientWidth_ && height == nonClientHeight_) return;
    nonClientWidth_ = width;
    nonClientHeight_ = height;
    if (surface_) surface_->SetSize(ClientWidth(), ClientHeight());
    if (auto* container = dynamic_cast<TWinControl*>(this)) container->Realign();
}

void TControl::SetAlign(TAlign value) {
    if (value == align_) return;
    const TAlign old = align_;
    align_ = value;
    const auto isEdge = [](TAlign a) { return a != alNone && a != alClient; };
    const auto isHorizontalEdge = [](TAlign a) { return a == alTop || a == alBottom; };
    // Moving between a horizontal and a vertical edge swaps the sides: a 200 x 30 control at the
    // top asks for 30 x 200 at the left. During loading the size is left alone.
    if (!IsLoading() && isEdge(old) && isEdge(value) &&
        isHorizontalEdge(old) != isHorizontalEdge(value))
        SetBounds(left_, top_, height_, width_);
    // Not RequestAlign, which ignores alNone: a control that has just given up its alignment frees
    // space the siblings need to take.
    if (parent_ != nullptr) parent_->AlignControls(this);
}

void TControl::SetConstraints(const TSizeConstraints* value) {
    if (value != nullptr) constraints_->Assign(value);
}

void TControl::RequestAlign() {
    if (align_ != alNone && parent_ != nullptr) parent_->AlignControls(this);
}

void TControl::SetVisible(bool value) {
    if (value == visible_) return;
    visible_ = value;
    // A press that began before hiding must not turn into a click when the button is released
    // later.
    if (!visible_) leftPressed_ = false;
    TellHostChanged();
    RequestAlign();
}

void TControl::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    if (!enabled_) leftPressed_ = false;
    TellHostChanged();
}

void TControl::SetColor(TColor value) {
    if (value == color_) return;
    color_ = value;
    Invalidate();
    InvalidateTransparentChildren();
}

void TControl::SetEmbedded(bool value) {
    if (value == embedded_) return;
    embedded_ = value;
    if (embedded_)
        Host()->ControlWithdrawn(this);
    else
        TellHostChanged();
}

void TControl::SetParent(TWinControl* value) {
    if (value == parent_) return;
    if (value != nullptr) {
        const auto* self = dynamic_cast<const TWinControl*>(this);
        if (value == this || (self != nullptr && self->ContainsControl(value)))
            throw EInvalidOperation(
                "A control cannot have itself or one of its children as its parent");
    }
    TWinControl* old = parent_;
    THost* const before = Host();
    auto* windowed = dynamic_cast<TWinControl*>(this);
    if (old) {
        auto& siblings = old->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        std::erase(old->tabList_, windowed);
    }
    parent_ = value;
    if (parent_) {
        parent_->controls_.push_back(this);
        if (windowed != nullptr) parent_->tabList_.push_back(windowed);
    }
    // Another form may show the control now.
    if (Host() != before) LeaveHost(before);
    AdoptParentFont();
    AdoptParentShowHint();
    UpdateAnchorRules();
    TellHostChanged();
    // The space this control took in its old parent is free again.
    if (old != nullptr && align_ != alNone) old->Realign();
    RequestAlign();
}

void TControl::SetCursor(TCursor value) {
    if (value == cursor_) return;
    cursor_ = value;
    if (THost* host = HostToTell()) host->ControlCursorChanged(this);
}

void TControl::SetFont(const TFont* value) {
    if (value != nullptr && value != &font_) font_.Assign(value);
}

// Switching off keeps the current font values; switching on copies the parent's at once, if there
// is a parent.
void TControl::SetParentFont(bool value) {
    if (value == parentFont_) return;
    parentFont_ = value;
    if (parentFont_) AdoptParentFont();
}

void TControl::AdoptParentFont() {
    if (!parentFont_ || parent_ == nullptr) return;
    // Tells FontValuesChanged that this change comes from the parent, so that it leaves
    // parentFont_ set.
    adoptingParentFont_ = true;
    try {
        font_.Assign(parent_->Font());
    } catch (...) {
        // Left set, the flag would make a later change of the control's own font look like an
        // inherited one.
        adoptingParentFont_ = false;
        throw;
    }
    adoptingParentFont_ = false;
}

void TControl::FontValuesChanged() {
    // A font of its own: the control stops following its parent.
    if (!adoptingParentFont_) parentFont_ = false;
    if (auto* container = dynamic_cast<TWinControl*>(this)) {
        // A copy: a child's handler may move controls around.
        const std::vector<TControl*> children = container->controls_;
        // Each child that follows its parent copies the font, and its own change callback carries
        // it on to the next level. Children removed meanwhile are skipped by the lookup.
        for (TControl* child : children)
            if (std::find(container->controls_.begin(), container->controls_.end(), child) !=
                container->controls_.end())
                child->AdoptParentFont();
    }
    FontChanged();
}

// Created on first use at the client size; from then on SetBounds and SetNonClientSize keep its
// size in step.
TBitmap* TControl::Surface() {
    if (!surface_) surface_ = std::make_unique<TBitmap>(ClientWidth(), ClientHeight());
    return surface_.get();
}

TCanvas* TControl::Canvas() {
    return Surface()->Canvas();
}

void TControl::Invalidate() {
    if (THost* host = HostToTell()) host->InvalidateControl(this);
}

void TControl::Repaint() {
    Paint();
}

void TControl::HandOver() {
    if (THost* host = HostToTell()) host->PresentControl(this);
    InvalidateTransparentChildren();
}

// Only direct children that have called PaintParentBackground are reached; their pictures contain
// a copy of this control's colour or surface.
void TControl::InvalidateTransparentChildren() {
    const auto* container = dynamic_cast<const TWinControl*>(this);
    if (container == nullptr) return;
    for (TControl* child : container->controls_)
        if (child->showsParent_) child->Invalidate();
}

void TControl::PaintParentBackground() {
    showsParent_ = true;
    TBitmap* surface = Surface();
    const TColor behind = parent_ ? parent_->Color() : color_;
    const std::uint32_t fill = ColorToPixel(ColorToRGB(behind));
    const int width = surface->Width();
    const int height = surface->Height();
    for (int y = 0; y < height; ++y)
        std::fill_n(surface->ScanLine(y), width, fill);
    // Surface() of the parent would allocate one: only a picture that exists is copied.
    if (parent_ != nullptr && parent_->SurfaceAllocated()) {
        const TBitmap* picture = parent_->surface_.get();
        // The part of the control that lies on the parent's picture, in the
        // control's coordinates.
        const int x0 = std::max(0, -left_);
        const int x1 = std::min(width, picture->Width() - left_);
        const int y0 = std::max(0, -top_);
        const int y1 = std::min(height, picture->Height() - top_);
        for (int y = y0; y < y1; ++y)
            if (x1 > x0)
                std::copy_n(picture->ScanLine(top_ + y) + left_ + x0, x1 - x0,
                            surface->ScanLine(y) + x0);
    }
    surface->Canvas()->PixelsChanged({0, 0, width, height});
}

void TControl::MouseButtonDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (!ReceivesInput()) return;
    shift.Include(ButtonShiftFlag(button));
    if (button == mbLeft) leftPressed_ = true;
    MouseDown(button, shift, x, y);
}

// DblClick runs before MouseDown, whose shift state carries ssDouble as well as the button.
void TControl::MouseButtonDoubleClick(TMouseButton button, TShiftState shift, int x, int y) {
    if (!ReceivesInput()) return;
    shift.Include(ButtonShiftFlag(button));
    shift.Include(ssDouble);
    // The release that ends a double click is no click of its own.
    if (button == mbLeft) {
        leftPressed_ = false;
        DblClick();
    }
    MouseDown(button, shift, x, y);
}

void TControl::MouseButtonUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (!ReceivesInput()) return;
    shift.Exclude(ButtonShiftFlag(button));
    if (button == mbLeft && leftPressed_) {
        leftPressed_ = false;
        if (x >= 0 && y >= 0 && x < ClientWidth() && y < ClientHeight()) Click();
    }
    MouseUp(button, shift, x, y);
    // The platform asks for the context menu after the right button's release.
    if (button == mbRight) ContextPopupMessage(x, y);
}

void TControl::MouseMoveMessage(TShiftState shift, int x, int y) {
    if (!ReceivesInput()) return;
    WMMouseMove(shift, x, y);
}

void TControl::WMMouseMove(TShiftState shift, int x, int y) {
    MouseMove(shift, x, y);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (onMouseDown_) onMouseDown_(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (onMouseMove_) onMouseMove_(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (onMouseUp_) onMouseUp_(this, button, shift, x, y);
}

void TControl::Click() {
    if (onClick_) onClick_(this);
}

void TControl::DblClick() {
    if (onDblClick_) onDblClick_(this);
}

void TControl::Resize() {
    if (onResize_) onResize_(this);
}

void TControl::FontChanged() {
    Invalidate();
}

// ===================================================================================
// TWinControl
// ===================================================================================

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    // Children belong to their owners; they only lose their place here, and the host
    // that showed them through this control.
    THost* host = Host();
    const std::vector<TControl*> children = std::move(controls_);
    controls_.clear();
    tabList_.clear();
    for (TControl* child : children) {
        child->parent_ = nullptr;
        if (child->Host() != host) child->LeaveHost(host);
    }
    DestroyHandle();
}

HWND TWinControl::Handle() {
    HandleNeeded();
    return handle_;
}

void TWinControl::HandleNeeded() {
    if (HandleAllocated()) return;
    CreateWnd();
    // A host that returns 0 leaves the control without a handle, so Handle() either yields a valid
    // value or throws.
    if (!HandleAllocated()) throw EOutOfResources("Error creating window handle");
}

void TWinControl::CreateWnd() {
    if (HandleAllocated()) return;
    THost* host = Host();
    handle_ = host->CreateWindowHandle(this);
    // The creating host is remembered, because Host() may name another one by the time the handle
    // is destroyed.
    handleHost_ = handle_ != 0 ? host : nullptr;
}

void TWinControl::DestroyHandle() {
    if (!HandleAllocated()) return;
    handleHost_->DestroyWindowHandle(this, handle_);
    handle_ = 0;
    handleHost_ = nullptr;
}

TControl* TWinControl::Controls(int index) const {
    if (index < 0 || index >= ControlCount()) return nullptr;
    return controls_[static_cast<std::size_t>(index)];
}

// Climbs from the control towards the root, so grandchildren count too, but a control does not
// contain itself. SetParent therefore tests that case separately.
bool TWinControl::ContainsControl(const TControl* control) const {
    if (control == nullptr) return false;
    for (const TControl* p = control->Parent(); p != nullptr; p = p->Parent())
        if (p == this) return true;
    return false;
}

} // namespace vcl
