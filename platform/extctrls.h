#pragma once
// Panels: plain containers with a bevelled frame and an optional centred caption, used
// to group and align the controls of a window.

#include "platform/controls.h"

#include <cstdint>
#include <string>

namespace vcl {

// The look of one bevel of a panel.
enum TBevelCut : std::uint8_t {
    bvNone,    // no bevel
    bvLowered, // shadow at the top and left, highlight at the bottom and right
    bvRaised,  // highlight at the top and left, shadow at the bottom and right
};

// A container that paints its Color inside its bevels. From the outside in: the outer
// bevel (BevelWidth pixels, unless bvNone), BorderWidth pixels of Color, the inner
// bevel (BevelWidth pixels, unless bvNone), then the inside in Color with the Caption
// centred on it in the panel's font. Aligned children share what lies inside the
// bevels and the border. A change of a bevel, the border or the caption invalidates
// the panel; a change of the bevels or the border also lays out its aligned children.
class TPanel : public TCustomControl {
public:
    // 185 x 41 pixels, outer bevel raised, no inner bevel, bevel width 1, no border,
    // colour clBtnFace, no caption.
    explicit TPanel(TComponent* owner);

    TBevelCut BevelOuter() const { return bevelOuter_; } // bvRaised
    void SetBevelOuter(TBevelCut value);
    TBevelCut BevelInner() const { return bevelInner_; } // bvNone
    void SetBevelInner(TBevelCut value);
    // Width of each bevel, at least 1; default 1.
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int value);
    // Width of the border between the bevels, at least 0; default 0.
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int value);
    const std::string& Caption() const { return caption_; } // empty
    void SetCaption(const std::string& value);

    void Paint() override;

protected:
    void AdjustClientRect(TRect& rect) const override;

private:
    void FrameChanged();

    TBevelCut bevelOuter_ = bvRaised;
    TBevelCut bevelInner_ = bvNone;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    std::string caption_;
};

// Draws width nested one-pixel frames just inside rect, each with its top and left
// edges in topColor and its bottom and right edges in bottomColor (the bottom-left and
// top-right corner pixels belong to the bottom and right edges), and returns what lies
// inside them.
TRect Frame3D(TCanvas* canvas, TRect rect, TColor topColor, TColor bottomColor, int width);

} // namespace vcl
