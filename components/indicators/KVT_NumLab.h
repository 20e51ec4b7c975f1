#pragma once
// The numeric label: one number in a framed field, with an optional text to its left
// and another to its right, in one of fifteen display formats (numlab_text.h).
//
// Contents
//   1. Event type
//   2. TNumLab
//
// Geometry, with W x H the control's size, LS = LeftSpace and LW = LabelWidth: the left
// text zone is x = 0 .. LS, the number field LS .. LS + LW (its frame on the pixels
// LS + 1 .. LS + LW by 0 .. H - 2), the right text zone LS + LW .. W. The number is
// clipped to LS + 3 .. LS + LW - 2 by 2 .. H - 4.

#include "components/base/KVT_kvtbase.h"
#include "components/indicators/numlab_text.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/notifying.h"

#include <functional>
#include <string>

namespace kvt {

// ===================================================================================
// 1. Event type
// ===================================================================================

// Lets the application change the final text of the number before it is drawn.
using TBeforeDisplayEvent = std::function<void(vcl::TObject* sender, std::string& text)>;

// ===================================================================================
// 2. TNumLab
// ===================================================================================

class TNumLab : public vcl::TOwnClassAssign<TNumLab, vcl::TGraphicControl> {
public:
    // --- construction -------------------------------------------------------------------
    // A new label is 160 x 28 pixels with the start values below.
    explicit TNumLab(vcl::TComponent* owner);

    // --- properties (published order) -------------------------------------------------
    // Unless a comment says otherwise, a setter stores a changed value and repaints; an
    // equal value does nothing.
    vcl::TAlignment Alignment() const { return alignment_; } // taCenter: the number
    void SetAlignment(vcl::TAlignment value);
    TColor ColorLabBakG() const { return colorLabBakG_; } // clBtnFace: the number field
    void SetColorLabBakG(TColor value);
    TColor ColorLabText() const { return colorLabText_; } // $000000: the number
    void SetColorLabText(TColor value);
    TColor ColorOutBakG() const { return colorOutBakG_; } // clBtnFace: the rest
    void SetColorOutBakG(TColor value);
    TColor ColorOutText() const { return colorOutText_; } // $000000: left and right texts
    void SetColorOutText(TColor value);
    // csBWG; also sets the shadow and highlight colours. The frame is drawn in fixed
    // colours whatever the scheme.
    TColorScheme ColorScheme() const { return colorScheme_; }
    void SetColorScheme(TColorScheme value);
    bool Comma() const { return format_.comma; } // false: "," as the decimal separator
    void SetComma(bool value);
    TDisplay DisplayType() const { return format_.displayType; } // dtFixP
    void SetDisplayType(TDisplay value);
    const std::string& DTFormat() const { return format_.dtFormat; } // "mmm-dd, yyyy"
    void SetDTFormat(const std::string& value);
    bool Empty() const { return empty_; } // false: the number field stays empty
    void SetEmpty(bool value);
    bool ForcePlusSign() const { return format_.forcePlusSign; } // false
    void SetForcePlusSign(bool value);
    TFrameStyle FrameStyle() const { return frameStyle_; } // fsLowered: the field's frame
    void SetFrameStyle(TFrameStyle value);
    int LabelWidth() const { return labelWidth_; } // 80 pixels
    void SetLabelWidth(int value);
    // 35 pixels; a negative value is ignored, one above Width is lowered to Width.
    int LeftSpace() const { return leftSpace_; }
    void SetLeftSpace(int value);
    const std::string& LeftText() const { return leftText_; } // empty
    void SetLeftText(const std::string& value);
    vcl::TAlignment LeftTextAlignment() const { return leftTextAlignment_; } // taRightJustify
    void SetLeftTextAlignment(vcl::TAlignment value);
    // "*********": shown when the number does not fit or cannot be shown.
    const std::string& OverflowIndicator() const { return format_.overflowIndicator; }
    void SetOverflowIndicator(const std::string& value);
    // 2; a negative value is ignored, values above 15 store 15.
    int Precision() const { return format_.precision; }
    void SetPrecision(int value);
    const std::string& RightText() const { return rightText_; } // empty
    void SetRightText(const std::string& value);
    vcl::TAlignment RightTextAlignment() const { return rightTextAlignment_; } // taLeftJustify
    void SetRightTextAlignment(vcl::TAlignment value);
    const std::string& StateText() const { return format_.stateText; } // "undefined"
    void SetStateText(const std::string& value);
    // false. A transparent label shows what lies behind it except under its texts and
    // its number field; true has the label repainted later (after its parent), false
    // repaints at once.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    double Value() const { return value_; } // 0
    void SetValue(double value);
    // true; stored in the control, which then repaints at once whatever the value.
    void SetEnabled(bool value) override;

    // --- events -------------------------------------------------------------------------
    const TBeforeDisplayEvent& OnBeforeDisplay() const { return onBeforeDisplay_; }
    void SetOnBeforeDisplay(TBeforeDisplayEvent handler) { onBeforeDisplay_ = std::move(handler); }

    // --- state besides the properties ------------------------------------------------
    TColor ShadowColor() const { return shadowColor_; }       // from ColorScheme
    TColor HighlightColor() const { return highlightColor_; } // from ColorScheme
    TColor DarkColor() const { return darkColor_; }           // always $000000
    // The number text as it is drawn: by the display format, changed by
    // OnBeforeDisplay, and the overflow indicator when it is wider than LabelWidth - 6
    // pixels in the label's font (dtState's text is clipped instead). Empty when Empty
    // is set.
    std::string DisplayText();

    // --- overrides ----------------------------------------------------------------------
    // Assign from another label copies every property but Comma, ForcePlusSign,
    // DTFormat, Enabled and OnBeforeDisplay, with the three frame colours, and
    // repaints; anything else raises the assignment error.
    void Paint() override;
    // Moves and sizes the label, then repaints it.
    void SetBounds(int left, int top, int width, int height) override;

protected:
    void AssignFrom(const TNumLab& source) override;

private:
    // The text by the display format and OnBeforeDisplay, and its width in the canvas's
    // font.
    std::string NumberText(vcl::TCanvas* canvas, int& width);
    void DrawSideText(vcl::TCanvas* canvas, int x, int y, const std::string& text);

    vcl::TAlignment alignment_ = vcl::taCenter;
    TColor colorLabBakG_ = vcl::clBtnFace;
    TColor colorLabText_ = vcl::clBlack;
    TColor colorOutBakG_ = vcl::clBtnFace;
    TColor colorOutText_ = vcl::clBlack;
    TColorScheme colorScheme_ = csBWG;
    TNumLabFormat format_;
    bool empty_ = false;
    TFrameStyle frameStyle_ = fsLowered;
    int labelWidth_ = 80;
    int leftSpace_ = 35;
    std::string leftText_;
    vcl::TAlignment leftTextAlignment_ = vcl::taRightJustify;
    std::string rightText_;
    vcl::TAlignment rightTextAlignment_ = vcl::taLeftJustify;
    bool transparent_ = false;
    double value_ = 0.0;
    TBeforeDisplayEvent onBeforeDisplay_;

    TColor shadowColor_;
    TColor highlightColor_;
    TColor darkColor_ = vcl::clBlack;
};

} // namespace kvt
