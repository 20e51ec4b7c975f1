// The numeric label control: setter rules, copying, the displayed text, and the
// placement and colours of its frame, texts and number, opaque, disabled, empty and
// transparent.

#include "components/indicators/KVT_NumLab.h"

#include "platform/host.h"
#include "tests/support/host_support.h"
#include "tests/support/pixel_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace kvt;
using test_support::Px;
using vcl::TBitmap;
using vcl::TColor;
using vcl::TRect;

// The mask drops the top byte, leaving 0xRRGGBB. A TColor has its bytes the other way round
// (0x0000FF is red), so expected colours are either written as RGB numbers or converted with Px().
std::uint32_t At(TNumLab& label, int x, int y) {
    return label.Surface()->ScanLine(y)[x] & 0x00FFFFFFu;
}

// The bounding box of the pixels of window whose colour is `ink`; empty when none.
TRect ColourBox(const TBitmap& bitmap, const TRect& window, std::uint32_t ink) {
    const test_support::PixelSet pixels = test_support::PixelsOf(bitmap, window, ink);
    // Without this return a window free of the colour would give the inverted start box below,
    // which would not equal the TRect{} that the tests compare with.
    if (pixels.empty()) return {};
    // The edges start inverted so that the first pixel sets all four. Right and Bottom are
    // exclusive: a single pixel at (33, 2) gives {33, 2, 34, 3}.
    TRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const auto& [x, y] : pixels) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
    }
    return box;
}

// Where text written at (x, y) in the label's font puts its ink, clipped to clip.
TRect ReferenceInk(TNumLab& label, int x, int y, const std::string& text, const TRect& clip) {
    // As large as the label, so that positions and clip rectangles mean the same in both bitmaps
    // and the two ink boxes can be compared directly.
    TBitmap ref(label.Width(), label.Height());
    vcl::TCanvas* c = ref.Canvas();
    c->Brush()->SetColor(vcl::clWhite);
    c->FillRect({0, 0, ref.Width(), ref.Height()});
    // The font is assigned before its colour is set, because Assign brings the label's font colour
    // with it and the search below finds only pure black.
    c->Font()->Assign(label.Font());
    c->Font()->SetColor(vcl::clBlack);
    c->TextRect(clip, x, y, text);
    return ColourBox(ref, clip, 0x000000);
}

vcl::TSize TextSize(TNumLab& label, const std::string& text) {
    return test_support::TextSize(*label.Font(), text);
}

// The vertical position of every text: (H - height of "(8g]}ÜÄ§") div 2.
int TextTop(TNumLab& label) {
    // The sample is measured instead of the shown text, so the left text, the right text and the
    // number share one top row whatever letters they hold. The escapes are the UTF-8 bytes of ÜÄ§.
    // With a height of 24 and a sample 15 high the top is 9 / 2 = 4.
    return (label.Height() - TextSize(label, "(8g]}\xC3\x9C\xC3\x84\xC2\xA7").cy) / 2;
}

// A label whose zones are easy to tell apart: white outside, yellow number field.
std::unique_ptr<TNumLab> MakeLabel() {
    auto label = std::make_unique<TNumLab>(nullptr);
    // With a left space of 30 and a label width of 60 the frame covers columns 31 to 90 and rows 0
    // to 22. It is two pixels thick, which leaves {33, 2, 89, 21} for the number; that rectangle
    // and the colours set here return throughout the pixel tests.
    label->SetBounds(0, 0, 140, 24);
    label->SetLeftSpace(30);
    label->SetLabelWidth(60);
    label->SetColorOutBakG(vcl::clWhite);
    label->SetColorLabBakG(vcl::clYellow);
    return label;
}

// ===================================================================================
// Properties
// ===================================================================================

TEST(NumLabProperties, StartValues) {
    // The equal-write cases further down repeat several of these values, so a changed start value
    // has to be changed there as well.
    TNumLab label(nullptr);
    EXPECT_EQ(label.Width(), 160);
    EXPECT_EQ(label.Height(), 28);
    EXPECT_EQ(label.Alignment(), vcl::taCenter);
    EXPECT_EQ(label.ColorLabBakG(), vcl::clBtnFace);
    EXPECT_EQ(label.ColorLabText(), TColor{0x000000});
    EXPECT_EQ(label.ColorOutBakG(), vcl::clBtnFace);
    EXPECT_EQ(label.ColorOutText(), TColor{0x000000});
    EXPECT_EQ(label.ColorScheme(), csBWG);
    EXPECT_FALSE(label.Comma());
    EXPECT_EQ(label.DisplayType(), dtFixP);
    EXPECT_EQ(label.DTFormat(), "mmm-dd, yyyy");
    EXPECT_FALSE(label.Empty());
    EXPECT_TRUE(label.Enabled());
    EXPECT_FALSE(label.ForcePlusSign());
    EXPECT_EQ(label.FrameStyle(), fsLowered);
    EXPECT_EQ(label.LabelWidth(), 80);
    EXPECT_EQ(label.LeftSpace(), 35);
    EXPECT_EQ(label.LeftText(), "");
    EXPECT_EQ(label.LeftTextAlignment(), vcl::taRightJustify);
    EXPECT_EQ(label.OverflowIndicator(), "*********");
    EXPECT_EQ(label.Precision(), 2);
    EXPECT_EQ(label.RightText(), "");
    EXPECT_EQ(label.RightTextAlignment(), vcl::taLeftJustify);
    EXPECT_EQ(label.StateText(), "undefined");
    EXPECT_FALSE(label.Transparent());
    EXPECT_EQ(label.Value(), 0.0);
    EXPECT_EQ(label.ShadowColor(), TColor{0x808080});
    EXPECT_EQ(label.HighlightColor(), TColor{0xFFFFFF});
    EXPECT_EQ(label.DarkColor(), TColor{0x000000});
    EXPECT_EQ(label.DisplayText(), "0.00");
}

// Too large a value is cut to the limit, while a negative one is ignored and keeps what was there:
// after 20 becomes 15, writing -1 leaves 15 and not 0. The left space is limited by the control's
// width, here the initial 160. Zero is accepted by both.
TEST(NumLabProperties, PrecisionAndLeftSpaceLimits) {
    TNumLab label(nullptr);
    label.SetPrecision(20);
    EXPECT_EQ(label.Precision(), 15);
    label.SetPrecision(-1);
    EXPECT_EQ(label.Precision(), 15);
    label.SetPrecision(0);
    EXPECT_EQ(label.Precision(), 0);
    label.SetLeftSpace(500);
    EXPECT_EQ(label.LeftSpace(), 160);
    label.SetLeftSpace(-3);
    EXPECT_EQ(label.LeftSpace(), 160);
    label.SetLeftSpace(0);
    EXPECT_EQ(label.LeftSpace(), 0);
}

TEST(NumLabProperties, ColorSchemeSetsShadowAndHighlight) {
    TNumLab label(nullptr);
    label.SetColorScheme(csSystem);
    EXPECT_EQ(label.ShadowColor(), vcl::clBtnShadow);
    EXPECT_EQ(label.HighlightColor(), vcl::clBtnHighlight);
}

// Setters that compare do nothing for the value the label already has.
struct EqualWriteCase {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters, digits or underscores.
    const char* name;
    // Writes what a newly built label already holds, or a value that its setter ignores.
    std::function<void(TNumLab&)> write;
};

class NumLabEqualWrite : public testing::TestWithParam<EqualWriteCase> {};

TEST_P(NumLabEqualWrite, DoesNotRepaint) {
    vcl::TNullHost& host = test_support::FreshNullHost();
    TNumLab label(nullptr);
    label.Paint();
    const int before = host.PresentCount(&label);
    GetParam().write(label);
    EXPECT_EQ(host.PresentCount(&label), before);
}

// The two negative cases belong here because those setters drop negative values, so the write
// leaves nothing to repaint.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumLabEqualWrite,
    testing::Values(EqualWriteCase{"Alignment", [](TNumLab& l) { l.SetAlignment(vcl::taCenter); }},
                    EqualWriteCase{"ColorLabBakG",
                                   [](TNumLab& l) { l.SetColorLabBakG(vcl::clBtnFace); }},
                    EqualWriteCase{"Comma", [](TNumLab& l) { l.SetComma(false); }},
                    EqualWriteCase{"DisplayType", [](TNumLab& l) { l.SetDisplayType(dtFixP); }},
                    EqualWriteCase{"DTFormat", [](TNumLab& l) { l.SetDTFormat("mmm-dd, yyyy"); }},
                    EqualWriteCase{"LabelWidth", [](TNumLab& l) { l.SetLabelWidth(80); }},
                    EqualWriteCase{"LeftSpace", [](TNumLab& l) { l.SetLeftSpace(35); }},
                    EqualWriteCase{"NegativeLeftSpace", [](TNumLab& l) { l.SetLeftSpace(-1); }},
                    EqualWriteCase{"Precision", [](TNumLab& l) { l.SetPrecision(2); }},
                    EqualWriteCase{"NegativePrecision", [](TNumLab& l) { l.SetPrecision(-1); }},
                    EqualWriteCase{"StateText", [](TNumLab& l) { l.SetStateText("undefined"); }},
                    EqualWriteCase{"Transparent", [](TNumLab& l) { l.SetTransparent(false); }},
                    EqualWriteCase{"Value", [](TNumLab& l) { l.SetValue(0); }},
                    EqualWriteCase{"ColorScheme", [](TNumLab& l) { l.SetColorScheme(csBWG); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NumLabProperties, ChangedValuesRepaintAtOnce) {
    vcl::TNullHost& host = test_support::FreshNullHost();
    TNumLab label(nullptr);
    int count = host.PresentCount(&label);
    for (const auto& write : std::vector<std::function<void()>>{
             [&] { label.SetValue(1); }, [&] { label.SetPrecision(3); },
             [&] { label.SetLeftText("a"); }, [&] { label.SetRightText("b"); },
             [&] { label.SetEmpty(true); }, [&] { label.SetFrameStyle(fsRaised); },
             [&] { label.SetColorScheme(csSystem); }, [&] { label.SetOverflowIndicator("#"); },
             [&] { label.SetForcePlusSign(true); }, [&] { label.SetDTFormat("yy"); },
             [&] { label.SetComma(true); }, [&] { label.SetDisplayType(dtHex); }}) {
        write();
        EXPECT_GT(host.PresentCount(&label), count);
        count = host.PresentCount(&label);
    }
    EXPECT_EQ(host.PendingRepaintCount(), 0);
}

TEST(NumLabProperties, BecomingTransparentRepaintsLaterAndEnabledAtOnce) {
    vcl::TNullHost& host = test_support::FreshNullHost();
    TNumLab label(nullptr);
    label.Paint();
    const int before = host.PresentCount(&label);
    label.SetTransparent(true);
    EXPECT_TRUE(host.RepaintPending(&label));
    EXPECT_EQ(host.PresentCount(&label), before);
    host.RunPendingRepaints();
    EXPECT_GT(host.PresentCount(&label), before);
    // Opaque again: at once.
    const int beforeOpaque = host.PresentCount(&label);
    label.SetTransparent(false);
    EXPECT_GT(host.PresentCount(&label), beforeOpaque);
    EXPECT_FALSE(host.RepaintPending(&label));

    // Enabled refreshes on every write, also an unchanged one.
    const int beforeEnabled = host.PresentCount(&label);
    label.SetEnabled(true);
    EXPECT_GT(host.PresentCount(&label), beforeEnabled);
    label.SetEnabled(false);
    EXPECT_FALSE(label.Enabled());
}

TEST(NumLabProperties, PaintsOnlyWhenVisibleOrDesigned) {
    vcl::TNullHost& host = test_support::FreshNullHost();
    vcl::TComponent form(nullptr);
    auto* label = new TNumLab(&form);
    label->SetVisible(false);
    int before = host.PresentCount(label);
    label->SetValue(5);
    EXPECT_EQ(host.PresentCount(label), before);
    form.SetDesigning(true);
    label->SetValue(6);
    EXPECT_GT(host.PresentCount(label), before);
}

TEST(NumLabProperties, ResizingRepaintsAtTheNewSize) {
    TNumLab label(nullptr);
    label.SetColorOutBakG(vcl::clRed);
    label.SetBounds(0, 0, 200, 30);
    // The last pixel of the new 200 x 30 surface lies outside the original 160 x 28, so it is red
    // only if the surface has grown and been painted again.
    EXPECT_EQ(At(label, 199, 29), Px(vcl::clRed));
}

TEST(NumLabProperties, AssignCopiesAllButTheFormattingOptionsAndTheHandler) {
    // Each property of the source gets a value other than its start value, so a property that
    // Assign leaves out shows up in the copy. The four colours also differ from one another, which
    // reveals a mix-up between them.
    TNumLab src(nullptr);
    src.SetLeftSpace(12);
    src.SetEmpty(true);
    src.SetLabelWidth(44);
    src.SetPrecision(5);
    src.SetLeftText("L");
    src.SetRightText("R");
    src.SetFrameStyle(fsEngraved);
    src.SetAlignment(vcl::taLeftJustify);
    src.SetRightTextAlignment(vcl::taCenter);
    src.SetLeftTextAlignment(vcl::taCenter);
    src.SetOverflowIndicator("!");
    src.SetValue(3.5);
    src.SetStateText("busy");
    src.SetTransparent(true);
    src.SetColorLabBakG(0x010101);
    src.SetColorLabText(0x020202);
    src.SetColorOutBakG(0x030303);
    src.SetColorOutText(0x040404);
    src.SetColorScheme(csSystem);
    src.SetDisplayType(dtExp);
    src.SetComma(true);
    src.SetForcePlusSign(true);
    src.SetDTFormat("yyyy");
    src.SetEnabled(false);
    src.SetOnBeforeDisplay([](vcl::TObject*, std::string&) {});

    TNumLab dst(nullptr);
    dst.Assign(&src);
    EXPECT_EQ(dst.LeftSpace(), 12);
    EXPECT_TRUE(dst.Empty());
    EXPECT_EQ(dst.LabelWidth(), 44);
    EXPECT_EQ(dst.Precision(), 5);
    EXPECT_EQ(dst.LeftText(), "L");
    EXPECT_EQ(dst.RightText(), "R");
    EXPECT_EQ(dst.FrameStyle(), fsEngraved);
    EXPECT_EQ(dst.Alignment(), vcl::taLeftJustify);
    EXPECT_EQ(dst.RightTextAlignment(), vcl::taCenter);
    EXPECT_EQ(dst.LeftTextAlignment(), vcl::taCenter);
    EXPECT_EQ(dst.OverflowIndicator(), "!");
    EXPECT_EQ(dst.Value(), 3.5);
    EXPECT_EQ(dst.StateText(), "busy");
    EXPECT_TRUE(dst.Transparent());
    EXPECT_EQ(dst.ColorLabBakG(), TColor{0x010101});
    EXPECT_EQ(dst.ColorLabText(), TColor{0x020202});
    EXPECT_EQ(dst.ColorOutBakG(), TColor{0x030303});
    EXPECT_EQ(dst.ColorOutText(), TColor{0x040404});
    EXPECT_EQ(dst.ColorScheme(), csSystem);
    // Shadow and highlight were not set by hand on the source; they follow from the csSystem
    // scheme and have to arrive along with it.
    EXPECT_EQ(dst.ShadowColor(), vcl::clBtnShadow);
    EXPECT_EQ(dst.HighlightColor(), vcl::clBtnHighlight);
    EXPECT_EQ(dst.DisplayType(), dtExp);
    // Not copied:
    EXPECT_FALSE(dst.Comma());
    EXPECT_FALSE(dst.ForcePlusSign());
    EXPECT_EQ(dst.DTFormat(), "mmm-dd, yyyy");
    // The source is disabled, but the copy stays enabled: Enabled is left out of the copy as well.
    EXPECT_TRUE(dst.Enabled());
    EXPECT_FALSE(dst.OnBeforeDisplay());

    TBitmap other;
    // Neither direction has a conversion between a label and a bitmap, so both end in
    // EConvertError.
    EXPECT_THROW(dst.Assign(&other), vcl::EConvertError);
    EXPECT_THROW(other.Assign(&src), vcl::EConvertError);
}

// ===================================================================================
// Displayed text
// ===================================================================================

TEST(NumLabDisplayText, BeforeDisplayHandlerHasTheLastWordUnlessTheTextIsTooWide) {
    TNumLab label(nullptr);
    label.SetValue(3.14159);
    std::string seen;
    // The handler receives the formatted text by reference, and what it leaves there is shown.
    // Here it gets "3.14", the value at the default precision of 2, and puts "pi = " in front.
    label.SetOnBeforeDisplay([&](vcl::TObject* sender, std::string& text) {
        EXPECT_EQ(sender, &label);
        seen = text;
        text = "pi = " + text;
    });
    EXPECT_EQ(label.DisplayText(), "pi = 3.14");
    EXPECT_EQ(seen, "3.14");
    // The width is checked after the handler has run: 200 letters W do not fit the field, so the
    // indicator replaces the handler's text.
    label.SetOnBeforeDisplay([](vcl::TObject*, std::string& text) { text.assign(200, 'W'); });
    EXPECT_EQ(label.DisplayText(), "*********");
    // The state text is clipped, never replaced.
    label.SetDisplayType(dtState);
    // The same handler is still installed and rewrites the state text as well, but in this display
    // type its 200 letters stay.
    EXPECT_EQ(label.DisplayText(), std::string(200, 'W'));
    // Empty outranks both the display type and the handler, which would otherwise supply its 200
    // letters again.
    label.SetEmpty(true);
    EXPECT_EQ(label.DisplayText(), "");
}

TEST(NumLabDisplayText, TooWideForTheFieldShowsTheOverflowIndicator) {
    TNumLab label(nullptr); // field 80 pixels: a text may be 74 wide
    label.SetValue(1e17);
    EXPECT_GT(TextSize(label, "100000000000000000.00").cx, 74);
    EXPECT_EQ(label.DisplayText(), "*********");
    label.SetLabelWidth(1000);
    EXPECT_EQ(label.DisplayText(), "100000000000000000.00");
    // A text exactly LabelWidth - 6 pixels wide still fits; one pixel more does not.
    const int wide = TextSize(label, "100000000000000000.00").cx;
    label.SetLabelWidth(wide + 6);
    EXPECT_EQ(label.DisplayText(), "100000000000000000.00");
    label.SetLabelWidth(wide + 5);
    EXPECT_EQ(label.DisplayText(), "*********");
    // Widths at their limits.
    for (int width : {INT_MIN, -6, 0, 6, INT_MAX}) {
        label.SetLabelWidth(width);
        label.SetValue(label.Value() + 1);
        EXPECT_FALSE(label.DisplayText().empty()) << width;
    }
}

// ===================================================================================
// Pixels
// ===================================================================================

TEST(NumLabPaint, FrameOfTheNumberFieldInTheFixedColours) {
    // fsLowered on LS + 1 .. LS + LW by 0 .. H - 2: outer ring shadow (top, left) and
    // highlight (bottom, right), inner ring dark and light.
    auto label = MakeLabel();        // LS 30, LW 60, 140 x 24
    label->SetColorScheme(csSystem); // no effect on the frame
    label->SetValue(1);
    // Columns 31 and 90 and rows 0 and 22 are the outer ring; columns 32 and 89 and rows 1 and 21
    // are the inner one. The probed points lie away from the corners, where two sides meet.
    EXPECT_EQ(At(*label, 31, 10), 0x808080u);
    EXPECT_EQ(At(*label, 60, 0), 0x808080u);
    EXPECT_EQ(At(*label, 90, 10), 0xFFFFFFu);
    EXPECT_EQ(At(*label, 60, 22), 0xFFFFFFu);
    EXPECT_EQ(At(*label, 32, 10), 0x000000u);
    EXPECT_EQ(At(*label, 60, 1), 0x000000u);
    EXPECT_EQ(At(*label, 89, 10), 0xC0C0C0u);
    EXPECT_EQ(At(*label, 60, 21), 0xC0C0C0u);
    // Outside the frame: the outer background, below it too.
    EXPECT_EQ(At(*label, 30, 10), Px(vcl::clWhite));
    EXPECT_EQ(At(*label, 91, 10), Px(vcl::clWhite));
    EXPECT_EQ(At(*label, 60, 23), Px(vcl::clWhite));
    // The number field is filled where the number's clip rectangle lies.
    EXPECT_EQ(At(*label, 33, 2), Px(vcl::clYellow));
    // Together with (33, 2) this is the opposite corner of the clip rectangle {33, 2, 89, 21},
    // whose right and bottom edges are exclusive. The centred "1.00" leaves both corners free.
    EXPECT_EQ(At(*label, 88, 20), Px(vcl::clYellow));
}

// Shared by two suites that read x differently: the first places the number in its field, the
// second the right text beside it. The left text's position is worked out in the test itself.
struct PlacementCase {
    const char* name;
    vcl::TAlignment alignment;
    // x of the text from LS, LW, the control's width W and the text width w
    std::function<int(int ls, int lw, int W, int w)> x;
};

class NumLabNumberPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(NumLabNumberPlacement, PutsTheNumberWhereItsAlignmentSays) {
    auto label = MakeLabel();
    label->SetValue(-12.5);
    label->SetAlignment(GetParam().alignment);
    const int w = TextSize(*label, "-12.50").cx;
    const int x = GetParam().x(30, 60, 140, w);
    const TRect clip{33, 2, 89, 21};
    const TRect expected = ReferenceInk(*label, x, TextTop(*label), "-12.50", clip);
    // An empty reference box would match a label that drew nothing, so the comparison counts only
    // if the reference has ink.
    ASSERT_GT(expected.Width(), 0);
    EXPECT_EQ(ColourBox(*label->Surface(), clip, 0x000000), expected);
}

// For a text 40 wide the left edge is 30 + 4 = 34, 30 + 60 - 40 - 2 = 48 or 30 + 20 / 2 + 2 = 42.
// The extra pixels differ by alignment, so the right case is not a mirror image of the left one.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumLabNumberPlacement,
    testing::Values(
        PlacementCase{"Left", vcl::taLeftJustify, [](int ls, int, int, int) { return ls + 4; }},
        PlacementCase{"Right", vcl::taRightJustify,
                      [](int ls, int lw, int, int w) { return ls + lw - w - 2; }},
        PlacementCase{"Centre", vcl::taCenter,
                      [](int ls, int lw, int, int w) { return ls + (lw - w) / 2 + 2; }}),
    [](const auto& info) { return std::string(info.param.name); });

class NumLabSideTextPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(NumLabSideTextPlacement, LeftAndRightTextsFollowTheirAlignments) {
    auto label = MakeLabel();
    // Without number and frame, the red side texts are the only ink in the two zones, so their
    // boxes can be compared as they are.
    label->SetEmpty(true);
    label->SetFrameStyle(fsNone);
    label->SetColorOutText(vcl::clRed);
    label->SetLeftText("Lo");
    label->SetLeftTextAlignment(GetParam().alignment);
    label->SetRightText("m/s");
    label->SetRightTextAlignment(GetParam().alignment);
    const int y = TextTop(*label);
    const int wl = TextSize(*label, "Lo").cx;
    const int wr = TextSize(*label, "m/s").cx;
    // For "Lo" 12 wide in the 30 columns before the field, the three alignments give 7, 30 - 12 -
    // 5 = 13 and (30 - 12) / 2 = 9.
    int xl = 0;
    switch (GetParam().alignment) {
    case vcl::taLeftJustify:
        xl = 7;
        break;
    case vcl::taRightJustify:
        xl = 30 - wl - 5;
        break;
    case vcl::taCenter:
        xl = (30 - wl) / 2;
        break;
    }
    const int xr = GetParam().x(30, 60, 140, wr);
    const TRect left{0, 0, 30, 24};
    const TRect right{90, 0, 140, 24};
    EXPECT_EQ(ColourBox(*label->Surface(), left, 0xFF0000),
              ReferenceInk(*label, xl, y, "Lo", left));
    EXPECT_EQ(ColourBox(*label->Surface(), right, 0xFF0000),
              ReferenceInk(*label, xr, y, "m/s", right));
}

// For a text 24 wide the right text starts at 30 + 60 + 7 = 97, at 140 - 24 - 6 = 110, or centred
// at (140 - 90 - 24) / 2 + 90 + 1 = 104.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumLabSideTextPlacement,
    testing::Values(PlacementCase{"Left", vcl::taLeftJustify,
                                  [](int ls, int lw, int, int) { return ls + lw + 7; }},
                    PlacementCase{"Right", vcl::taRightJustify,
                                  [](int, int, int W, int w) { return W - w - 6; }},
                    PlacementCase{"Centre", vcl::taCenter,
                                  [](int ls, int lw, int W, int w) {
                                      return (W - ls - lw - w) / 2 + ls + lw + 1;
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NumLabPaint, OverflowIndicatorIsPlacedWithTheWidthOfTheTextItReplaces) {
    auto label = MakeLabel();
    label->SetValue(123456789012.0); // "123456789012.00" is wider than 54 pixels
    const int w = TextSize(*label, "123456789012.00").cx;
    ASSERT_GT(w, 54);
    const TRect clip{33, 2, 89, 21};
    for (vcl::TAlignment a : {vcl::taLeftJustify, vcl::taCenter, vcl::taRightJustify}) {
        label->SetAlignment(a);
        // The position uses the width of the number, not of the asterisks. With w = 100 the
        // centred text starts at 30 - 20 + 2 = 12 and the right-aligned one at -12, both left of
        // the field, so the clip cuts off the start of the indicator. The reference is drawn with
        // the same clip.
        const int x = a == vcl::taLeftJustify ? 34
                      : a == vcl::taCenter    ? 30 + (60 - w) / 2 + 2
                                              : 30 + 60 - w - 2;
        EXPECT_EQ(ColourBox(*label->Surface(), clip, 0x000000),
                  ReferenceInk(*label, x, TextTop(*label), "*********", clip))
            << a;
    }
}

TEST(NumLabPaint, StateTextIsClippedToTheField) {
    auto label = MakeLabel();
    label->SetDisplayType(dtState);
    // Left alignment starts the text at column 34, so the part that does not fit runs out on the
    // right, where the checks look.
    label->SetAlignment(vcl::taLeftJustify);
    label->SetStateText("a very long state text that cannot fit");
    // Rows 2..20 hold the text (the frame's inner ring is black only in row 1 and
    // column 32); the clip rectangle ends before column 89.
    const TRect inside = ColourBox(*label->Surface(), {33, 2, 89, 21}, 0x000000);
    EXPECT_GT(inside.Width(), 40);
    EXPECT_LE(inside.Right, 89);
    // The frame's right side cannot disturb this check: in these rows its columns 89 and 90 are
    // light gray and white, not black.
    EXPECT_EQ(ColourBox(*label->Surface(), {89, 2, 140, 21}, 0x000000), TRect{});
}

TEST(NumLabPaint, EmptyLabelDrawsFrameAndTextsButNoNumberAndNoFill) {
    auto label = MakeLabel();
    label->SetLeftText("x");
    label->SetValue(88);
    label->SetEmpty(true);
    const TRect field{33, 2, 89, 21};
    EXPECT_EQ(ColourBox(*label->Surface(), field, 0x000000), TRect{});
    EXPECT_EQ(ColourBox(*label->Surface(), field, Px(vcl::clYellow)), TRect{});
    // The middle of the field has the outer background, not the yellow that a label with a number
    // gets there.
    EXPECT_EQ(At(*label, 60, 10), Px(vcl::clWhite));
    EXPECT_EQ(At(*label, 31, 10), 0x808080u); // the frame
    EXPECT_NE(ColourBox(*label->Surface(), {0, 0, 30, 24}, 0x000000), TRect{});
}

TEST(NumLabPaint, DisabledLabelEngravesItsTextsAndGreysTheNumberWithoutFilling) {
    auto label = MakeLabel();
    label->SetLeftText("Lo");
    label->SetLeftTextAlignment(vcl::taLeftJustify);
    label->SetValue(5);
    label->SetEnabled(false);
    const int y = TextTop(*label);
    const TRect left{0, 0, 30, 24};
    // Gray text at (7, y) over a white copy at (8, y + 1), no opaque text cells.
    EXPECT_EQ(ColourBox(*label->Surface(), left, 0x808080), ReferenceInk(*label, 7, y, "Lo", left));
    TRect white = ReferenceInk(*label, 8, y + 1, "Lo", left);
    EXPECT_NE(ColourBox(*label->Surface(), left, 0xFFFFFF), TRect{});
    // The outer background is white here, so only the gray ink tells: the white copy's
    // pixels that the gray text does not cover stay white.
    EXPECT_EQ(At(*label, white.Right - 1, white.Bottom - 1), 0xFFFFFFu);
    // The number in the button-shadow colour, the field left unfilled.
    const TRect field{33, 2, 89, 21};
    EXPECT_EQ(ColourBox(*label->Surface(), field, Px(vcl::clYellow)), TRect{});
    const int w = TextSize(*label, "5.00").cx;
    // A disabled number keeps its place: this is the centred formula of the enabled label, and
    // only the colour differs.
    EXPECT_EQ(ColourBox(*label->Surface(), field, Px(vcl::clBtnShadow)),
              ReferenceInk(*label, 30 + (60 - w) / 2 + 2, y, "5.00", field));
    // The black inner ring lies in column 32 and row 1, just outside this rectangle, so black
    // found here would have to come from the number.
    EXPECT_EQ(ColourBox(*label->Surface(), field, 0x000000), TRect{});
}

// A parent whose surface holds a pattern of distinct pixels.
class TPatterned : public vcl::TWinControl {
public:
    using vcl::TWinControl::TWinControl;
    static std::uint32_t PatternPixel(int x, int y) {
        return static_cast<std::uint32_t>(0x400000 + 0x010000 * (x % 64) + 0x000100 * y + 0x40);
    }
    void Paint() override {
        TBitmap* s = Canvas()->Target();
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                s->ScanLine(y)[x] = PatternPixel(x, y);
        HandOver();
    }
};

TEST(NumLabPaint, TransparentLabelShowsItsParentOutsideTextsAndField) {
    vcl::TNullHost& host = test_support::FreshNullHost();
    TPatterned parent(nullptr);
    parent.SetBounds(0, 0, 200, 40);
    parent.Paint();
    auto label = MakeLabel();
    label->SetParent(&parent);
    label->SetBounds(10, 5, 140, 24);
    label->SetColorLabBakG(0x00FF00); // lime field
    label->SetValue(7);
    label->SetRightText("unit");
    label->SetTransparent(true);
    host.RunPendingRepaints();

    const std::uint32_t lime = Px(0x00FF00);
    // Background: the parent's pixel under the label.
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{0, 0}, {5, 20}, {139, 23}, {60, 23}})
        EXPECT_EQ(At(*label, x, y), TPatterned::PatternPixel(x + 10, y + 5)) << x << ", " << y;
    // The number field keeps its colour; the black number and texts stay black.
    EXPECT_EQ(At(*label, 34, 3), lime);
    EXPECT_EQ(At(*label, 87, 19), lime);
    EXPECT_NE(ColourBox(*label->Surface(), {33, 2, 89, 21}, 0x000000), TRect{});
    EXPECT_NE(ColourBox(*label->Surface(), {90, 0, 140, 24}, 0x000000), TRect{});
    // The frame's white lines let the parent through, its black ring stays black.
    EXPECT_EQ(At(*label, 90, 10), TPatterned::PatternPixel(100, 15));
    EXPECT_EQ(At(*label, 32, 10), 0x000000u);
    label->Surface()->SaveToFile(std::string(KVT_TEST_OUTPUT) + "/numlab-transparent.png");

    // A coloured number: the field is first painted white, so the AND keeps both the
    // field colour and the number's colour.
    label->SetColorLabText(0x0000FF); // red
    EXPECT_EQ(At(*label, 34, 3), lime);
    EXPECT_NE(ColourBox(*label->Surface(), {33, 2, 89, 21}, 0xFF0000), TRect{});
    // Opaque again: the outer background comes back.
    label->SetTransparent(false);
    EXPECT_EQ(At(*label, 0, 0), Px(vcl::clWhite));
}

// The loops check no pixels; they pass if every paint returns. They combine surfaces of no or
// hardly any size with label widths at both ends of int, where sums such as left space plus label
// width no longer fit.
TEST(NumLabPaint, DegenerateGeometryPaintsSafely) {
    TNumLab label(nullptr);
    label.SetLeftText("left");
    label.SetRightText("right");
    for (const auto& [w, h] :
         std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {5, 300}, {3000, 2}}) {
        label.SetBounds(0, 0, w, h);
        for (int lw : {INT_MIN, -50, 0, 3, INT_MAX}) {
            label.SetLabelWidth(lw);
            // The left space equals the control's width, the largest value its setter accepts, so
            // the field begins at the right edge and nothing is left for the right text.
            label.SetLeftSpace(w);
            for (vcl::TAlignment a : {vcl::taLeftJustify, vcl::taCenter, vcl::taRightJustify}) {
                label.SetAlignment(a);
                label.SetLeftTextAlignment(a);
                label.SetRightTextAlignment(a);
            }
        }
    }
    label.SetOverflowIndicator(std::string(5000, '#'));
    // The loop ends with a label width of INT_MAX, so it is the infinite value and not a narrow
    // field that brings up the indicator. The indicator is returned whole, all 5000 characters,
    // without being measured against the field.
    label.SetValue(std::numeric_limits<double>::infinity());
    EXPECT_EQ(label.DisplayText(), std::string(5000, '#'));
}

TEST(NumLabPaint, DemoLabelSavedForViewing) {
    TNumLab label(nullptr);
    label.SetBounds(0, 0, 137, 25);
    label.SetLeftText("Iso");
    label.SetRightText("z");
    label.SetValue(-1.25);
    const std::string path = std::string(KVT_TEST_OUTPUT) + "/numlab.png";
    label.Surface()->SaveToFile(path);
    TBitmap back;
    back.LoadFromFile(path);
    // The sizes are asserted first because the loop below reads rows and columns of the loaded
    // bitmap by the label's numbers.
    ASSERT_EQ(back.Width(), 137);
    ASSERT_EQ(back.Height(), 25);
    // The saved image must match the label's surface in all 137 x 25 pixels. ASSERT stops at the
    // first difference instead of reporting up to 3425 of them.
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 137; ++x)
            ASSERT_EQ(back.ScanLine(y)[x] & 0xFFFFFF, At(label, x, y));
    // Changed only after the comparison, which needs the label's surface as it was when the first
    // image was saved.
    label.SetEnabled(false);
    label.Surface()->SaveToFile(std::string(KVT_TEST_OUTPUT) + "/numlab-disabled.png");
}

} // namespace
