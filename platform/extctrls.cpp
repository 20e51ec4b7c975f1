#include "platform/extctrls.h"

#include <algorithm>
#include <array>

namespace vcl {

TRect Frame3D(TCanvas* canvas, TRect rect, TColor topColor, TColor bottomColor, int width) {
    TPen* pen = canvas->Pen();
    pen->SetWidth(1);
    pen->SetStyle(psSolid);
    // Lines leave out their end points: the last column and row are drawn from
    // one pixel inside.
    --rect.Right;
    --rect.Bottom;
    for (int i = 0; i < width; ++i) {
        pen->SetColor(topColor);
        // This stroke stops one pixel short of the top-right corner, where the second one starts.
        // The second ends at Left - 1 so that it also recolours the bottom-left pixel.
        const std::array<TPoint, 3> topLeft = {
            TPoint{rect.Left, rect.Bottom}, {rect.Left, rect.Top}, {rect.Right, rect.Top}};
        canvas->Polyline(topLeft);
        pen->SetColor(bottomColor);
        const std::array<TPoint, 3> bottomRight = {
            TPoint{rect.Right, rect.Top}, {rect.Right, rect.Bottom}, {rect.Left - 1, rect.Bottom}};
        canvas->Polyline(bottomRight);
        rect = {rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
    }
    // Back to exclusive edges: for 0, 0, 10, 10 and width 1, Right goes 10, 9, 8, 9, giving 1, 1,
    // 9, 9. Width 0 returns rect unchanged.
    ++rect.Right;
    ++rect.Bottom;
    return rect;
}

TPanel::TPanel(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 185, 41);
}

void TPanel::SetBevelOuter(TBevelCut value) {
    if (value == bevelOuter_) return;
    bevelOuter_ = value;
    FrameChanged();
}

void TPanel::SetBevelInner(TBevelCut value) {
    if (value == bevelInner_) return;
    bevelInner_ = value;
    FrameChanged();
}

void TPanel::SetBevelWidth(int value) {
    value = std::max(value, 1);
    if (value == bevelWidth_) return;
    bevelWidth_ = value;
    FrameChanged();
}

void TPanel::SetBorderWidth(int value) {
    value = std::max(value, 0);
    if (value == borderWidth_) return;
    borderWidth_ = value;
    FrameChanged();
}

void TPanel::SetCaption(const std::string& value) {
    if (value == caption_) return;
    caption_ = value;
    Invalidate();
}

void TPanel::FrameChanged() {
    Realign();
    Invalidate();
}

void TPanel::AdjustClientRect(TRect& rect) const {
    // Two bevels of width 2 and a border of 3 inset each side by 7.
    int inset = borderWidth_;
    if (bevelOuter_ != bvNone) inset += bevelWidth_;
    if (bevelInner_ != bvNone) inset += bevelWidth_;
    rect = {rect.Left + inset, rect.Top + inset, rect.Right - inset, rect.Bottom - inset};
}

namespace {

TRect DrawBevel(TCanvas* canvas, const TRect& rect, TBevelCut bevel, int width) {
    if (bevel == bvNone) return rect;
    const bool raised = bevel == bvRaised;
    return Frame3D(canvas, rect, raised ? clBtnHighlight : clBtnShadow,
                   raised ? clBtnShadow : clBtnHighlight, width);
}

} // namespace

void TPanel::Paint() {
    TCanvas* canvas = Canvas();
    TRect rect = ClientRect();
    rect = DrawBevel(canvas, rect, bevelOuter_, bevelWidth_);
    rect = Frame3D(canvas, rect, Color(), Color(), borderWidth_);
    rect = DrawBevel(canvas, rect, bevelInner_, bevelWidth_);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(rect);
    if (!caption_.empty()) {
        canvas->Brush()->SetStyle(bsClear);
        canvas->Font()->Assign(Font());
        const TSize extent = canvas->TextExtent(caption_);
        canvas->TextOut((rect.Left + rect.Right - extent.cx) / 2,
                        (rect.Top + rect.Bottom - extent.cy) / 2, caption_);
    }
    HandOver();
}

} // namespace vcl
