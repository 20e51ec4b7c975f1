#include "components/indicators/KVT_NumLab.h"

#include "platform/rtl_math.h"

#include <algorithm>

namespace kvt {

namespace {

constexpr int kNewLabelWidth = 160;
constexpr int kNewLabelHeight = 28;

// The text whose height sets the vertical position of every text: "(8g]}ÜÄ§", the
// highest and deepest characters of the font (Latin-1 $28 $38 $67 $5D $7D $DC $C4 $A7).
const char* const kHeightProbe = "(8g]}\xC3\x9C\xC3\x84\xC2\xA7";

// The frame of the number field: highlight, light, shadow, dark and line colours.
constexpr TColor kFrameHighlight = 0xFFFFFF;
constexpr TColor kFrameLight = 0xC0C0C0;
constexpr TColor kFrameShadow = 0x808080;
constexpr TColor kFrameDark = 0x000000;

// Disabled texts: an engraved look from a white copy one pixel down and right under
// the gray text.
constexpr TColor kEngravedLight = 0xFFFFFF;
constexpr TColor kEngravedText = 0x808080;

// Widths beyond this count as this when painting: far beyond any bitmap, small enough
// that sums of a few of them cannot overflow.
constexpr int kGeometryLimit = 1 << 28;

int Limited(int v) {
    return std::clamp(v, -kGeometryLimit, kGeometryLimit);
}

} // namespace

// ===================================================================================
// Construction
// ===================================================================================

TNumLab::TNumLab(vcl::TComponent* owner)
    : TOwnClassAssign(owner), shadowColor_(SchemeShadowColor(csBWG)),
      highlightColor_(SchemeHighlightColor(csBWG)) {
    vcl::TGraphicControl::SetBounds(Left(), Top(), kNewLabelWidth, kNewLabelHeight);
}

// ===================================================================================
// Properties
// ===================================================================================

namespace {

// Stores a changed value and reports whether it changed.
template <class T>
bool Store(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}

} // namespace

void TNumLab::SetAlignment(vcl::TAlignment value) {
    if (Store(alignment_, value)) Paint();
}

void TNumLab::SetColorLabBakG(TColor value) {
    if (Store(colorLabBakG_, value)) Paint();
}

void TNumLab::SetColorLabText(TColor value) {
    if (Store(colorLabText_, value)) Paint();
}

void TNumLab::SetColorOutBakG(TColor value) {
    if (Store(colorOutBakG_, value)) Paint();
}

void TNumLab::SetColorOutText(TColor value) {
    if (Store(colorOutText_, value)) Paint();
}

void TNumLab::SetColorScheme(TColorScheme value) {
    if (!Store(colorScheme_, value)) return;
    shadowColor_ = SchemeShadowColor(value);
    highlightColor_ = SchemeHighlightColor(value);
    Paint();
}

void TNumLab::SetComma(bool value) {
    if (Store(format_.comma, value)) Paint();
}

void TNumLab::SetDisplayType(TDisplay value) {
    if (Store(format_.displayType, value)) Paint();
}

void TNumLab::SetDTFormat(const std::string& value) {
    if (Store(format_.dtFormat, value)) Paint();
}

void TNumLab::SetEmpty(bool value) {
    if (Store(empty_, value)) Paint();
}

void TNumLab::SetForcePlusSign(bool value) {
    if (Store(format_.forcePlusSign, value)) Paint();
}

void TNumLab::SetFrameStyle(TFrameStyle value) {
    if (Store(frameStyle_, value)) Paint();
}

void TNumLab::SetLabelWidth(int value) {
    if (Store(labelWidth_, value)) Paint();
}

void TNumLab::SetLeftSpace(int value) {
    if (value == leftSpace_ || value < 0) return;
    leftSpace_ = std::min(value, Width());
    Paint();
}

void TNumLab::SetLeftText(const std::string& value) {
    if (Store(leftText_, value)) Paint();
}

void TNumLab::SetLeftTextAlignment(vcl::TAlignment value) {
    if (Store(leftTextAlignment_, value)) Paint();
}

void TNumLab::SetOverflowIndicator(const std::string& value) {
    if (Store(format_.overflowIndicator, value)) Paint();
}

void TNumLab::SetPrecision(int value) {
    if (value == format_.precision || value < 0) return;
    format_.precision = std::min(value, kMaxNumLabPrecision);
    Paint();
}

void TNumLab::SetRightText(const std::string& value) {
    if (Store(rightText_, value)) Paint();
}

void TNumLab::SetRightTextAlignment(vcl::TAlignment value) {
    if (Store(rightTextAlignment_, value)) Paint();
}

void TNumLab::SetStateText(const std::string& value) {
    if (Store(format_.stateText, value)) Paint();
}

void TNumLab::SetTransparent(bool value) {
    if (!Store(transparent_, value)) return;
    // Becoming transparent needs the parent's picture behind the label, which may be
    // older than this call: the label is repainted in the host's next round, after
    // its parent.
    if (value)
        Invalidate();
    else
        Paint();
}

void TNumLab::SetValue(double value) {
    // NaN is never equal to itself: every NaN write repaints, which is harmless.
    if (Store(value_, value)) Paint();
}

void TNumLab::SetEnabled(bool value) {
    vcl::TGraphicControl::SetEnabled(value);
    Repaint();
}

// ===================================================================================
// Overrides
// ===================================================================================

void TNumLab::SetBounds(int left, int top, int width, int height) {
    vcl::TGraphicControl::SetBounds(left, top, width, height);
    Paint();
}

void TNumLab::AssignFrom(const TNumLab& source) {
    leftSpace_ = source.leftSpace_;
    empty_ = source.empty_;
    labelWidth_ = source.labelWidth_;
    format_.precision = source.format_.precision;
    leftText_ = source.leftText_;
    rightText_ = source.rightText_;
    frameStyle_ = source.frameStyle_;
    alignment_ = source.alignment_;
    rightTextAlignment_ = source.rightTextAlignment_;
    leftTextAlignment_ = source.leftTextAlignment_;
    format_.overflowIndicator = source.format_.overflowIndicator;
    value_ = source.value_;
    format_.stateText = source.format_.stateText;
    transparent_ = source.transparent_;
    colorLabBakG_ = source.colorLabBakG_;
    colorLabText_ = source.colorLabText_;
    colorOutBakG_ = source.colorOutBakG_;
    colorOutText_ = source.colorOutText_;
    shadowColor_ = source.shadowColor_;
    highlightColor_ = source.highlightColor_;
    darkColor_ = source.darkColor_;
    colorScheme_ = source.colorScheme_;
    format_.displayType = source.format_.displayType;
    Paint();
}

// ===================================================================================
// Painting
// ===================================================================================

std::string TNumLab::NumberText(vcl::TCanvas* canvas, int& width) {
    std::string text = FormatNumLabValue(format_, value_);
    if (onBeforeDisplay_) onBeforeDisplay_(this, text);
    width = canvas->TextWidth(text);
    if (width > Limited(labelWidth_) - 6 && format_.displayType != dtState)
        text = format_.overflowIndicator; // the width stays the measured one
    return text;
}

std::string TNumLab::DisplayText() {
    if (empty_) return {};
    vcl::TBitmap probe(1, 1);
    probe.Canvas()->Font()->Assign(Font());
    int width = 0;
    return NumberText(probe.Canvas(), width);
}

void TNumLab::DrawSideText(vcl::TCanvas* canvas, int x, int y, const std::string& text) {
    vcl::TFont* font = canvas->Font();
    if (Enabled()) {
        font->SetColor(colorOutText_);
        canvas->TextOut(x, y, text);
        return;
    }
    font->SetColor(kEngravedLight);
    canvas->TextOut(x + 1, y + 1, text);
    font->SetColor(kEngravedText);
    canvas->TextOut(x, y, text);
}

void TNumLab::Paint() {
    if (!Visible() && !IsDesigning()) return;
    const int w = Width();
    const int h = Height();
    const int ls = Limited(leftSpace_);
    const int lw = Limited(labelWidth_);

    vcl::TBitmap bitmap(w, h);
    vcl::TCanvas* canvas = bitmap.Canvas();
    canvas->Font()->Assign(Font());
    vcl::TPen* pen = canvas->Pen();
    vcl::TBrush* brush = canvas->Brush();
    const int y = (h - canvas->TextHeight(kHeightProbe)) / 2;

    // White where the label is transparent: the AND combination below keeps the
    // parent's pixels there.
    const TColor background = transparent_ ? vcl::clWhite : colorOutBakG_;
    pen->SetColor(background);
    brush->SetColor(background);
    canvas->Rectangle(0, 0, w, h);
    if (!Enabled()) brush->SetStyle(vcl::bsClear);

    const int leftWidth = Limited(canvas->TextWidth(leftText_));
    int x = 0;
    switch (leftTextAlignment_) {
    case vcl::taLeftJustify:
        x = 7;
        break;
    case vcl::taRightJustify:
        x = ls - leftWidth - 5;
        break;
    case vcl::taCenter:
        x = (ls - leftWidth) / 2;
        break;
    }
    DrawSideText(canvas, x, y, leftText_);

    const int rightWidth = Limited(canvas->TextWidth(rightText_));
    switch (rightTextAlignment_) {
    case vcl::taLeftJustify:
        x = ls + lw + 7;
        break;
    case vcl::taRightJustify:
        x = w - rightWidth - 6;
        break;
    case vcl::taCenter:
        x = (w - ls - lw - rightWidth) / 2 + ls + lw + 1;
        break;
    }
    DrawSideText(canvas, x, y, rightText_);

    // A colour makes the brush solid again; a disabled label keeps it clear, so that
    // its number field is not filled.
    brush->SetColor(colorLabBakG_);
    if (!Enabled()) brush->SetStyle(vcl::bsClear);
    pen->SetWidth(1);
    pen->SetStyle(vcl::psSolid);
    Draw3DFrame(canvas, frameStyle_, ls + 1, 0, ls + lw, h - 2, kFrameHighlight, kFrameLight,
                kFrameShadow, kFrameDark, kFrameDark);

    if (!empty_) {
        int width = 0;
        const std::string text = NumberText(canvas, width);
        width = Limited(width);
        canvas->Font()->SetColor(Enabled() ? colorLabText_ : vcl::clBtnShadow);
        switch (alignment_) {
        case vcl::taLeftJustify:
            x = ls + 4;
            break;
        case vcl::taRightJustify:
            x = ls + lw - width - 2;
            break;
        case vcl::taCenter:
            x = ls + (lw - width) / 2 + 2;
            break;
        }
        canvas->TextRect({ls + 3, 2, ls + lw - 1, h - 3}, x, y, text);
    }

    vcl::TCanvas* target = Canvas();
    if (!transparent_) {
        target->Draw(0, 0, bitmap);
        HandOver();
        return;
    }
    PaintParentBackground();
    // The number field: its background under the AND of a black number, white (so the
    // number's own colour shows) under any other.
    const TColor field = colorLabText_ == vcl::clBlack ? colorLabBakG_ : vcl::clWhite;
    target->Pen()->SetColor(field);
    target->Brush()->SetColor(field);
    target->Rectangle(ls + 2, 2, ls + lw, h - 2);
    const vcl::TCopyMode mode = target->CopyMode();
    target->SetCopyMode(vcl::cmSrcAnd);
    target->Draw(0, 0, bitmap);
    target->SetCopyMode(mode);
    HandOver();
}

} // namespace kvt
