// The colour scale legend's properties: start values, which setters compare before
// repainting, the two range pairs, SetRanges, margins and their hand-over to the scale,
// MinTicks, orientation and copying.

#include "tests/colors/color_scale_support.h"

#include "components/colors/KVT_ColorScale.h"
#include "platform/host.h"
#include "platform/sysutils.h"
#include "tests/support/const_access.h"
#include "tests/support/host_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace {

using namespace kvt;
using namespace color_scale_test;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// ===================================================================================
// Construction
// ===================================================================================

TEST(LegendProperties, StartValues) {
    TColorScale legend(nullptr);
    EXPECT_EQ(legend.Width(), 300);
    EXPECT_EQ(legend.Height(), 75);
    EXPECT_EQ(legend.Caption(), "");
    EXPECT_EQ(legend.CaptionColor(), vcl::clBlack);
    EXPECT_EQ(legend.CaptionPosX(), 10);
    EXPECT_EQ(legend.CaptionPosY(), 10);
    EXPECT_EQ(legend.CaptionSize(), 12);
    EXPECT_EQ(legend.CaptionStyle(), vcl::TFontStyles{vcl::fsBold});
    EXPECT_EQ(legend.ColorSclBkgd(), TColor{0xC0C0C0});
    EXPECT_EQ(legend.ColorOfScale(), vcl::clBlack);
    EXPECT_EQ(legend.ColorScheme(), csBWG);
    EXPECT_EQ(legend.FrameStyle(), fsLowered);
    EXPECT_EQ(legend.ScaleRangeHigh(), 10);
    EXPECT_EQ(legend.ScaleRangeLow(), -10);
    EXPECT_EQ(legend.ShownRangeHigh(), 10);
    EXPECT_EQ(legend.ShownRangeLow(), -10);
    EXPECT_FALSE(legend.ExtendColors());
    EXPECT_TRUE(legend.FramedColorScale());
    EXPECT_EQ(legend.ColorHigh(), 10);
    EXPECT_EQ(legend.ColorLow(), -10);
    EXPECT_EQ(legend.MarginTop(), 8);
    EXPECT_EQ(legend.MarginBottom(), 22);
    EXPECT_EQ(legend.MarginLeft(), 16);
    EXPECT_EQ(legend.MarginRight(), 16);
    EXPECT_EQ(legend.MinTicks(), 3);
    EXPECT_EQ(legend.MouseAction(), maNone);
    EXPECT_EQ(legend.Orientation(), csoHorizontal);
    const TCrossHair* ch = legend.CrossHair();
    EXPECT_EQ(ch->PosX(), 0);
    EXPECT_EQ(ch->PosY(), 0);
    EXPECT_EQ(ch->Color(), vcl::clRed);
    EXPECT_EQ(ch->Mode(), chBoth);
    EXPECT_EQ(ch->LineType(), vcl::psDot);
    EXPECT_EQ(ch->LineWid(), 1);
    EXPECT_EQ(ch->Layer(), 0);
    EXPECT_EQ(legend.ColorArray()->Size(), 1000);
    EXPECT_EQ(legend.ColorArray()->Color(1), TColor{0x400020});
    EXPECT_EQ(legend.ColorArray()->Color(1000), TColor{0x000040});
    EXPECT_EQ(legend.ColorArray()->Owner(), nullptr);
}

TEST(LegendProperties, AConstLegendHandsOutItsCrosshairAndColoursReadOnly) {
    TColorScale legend(nullptr);
    using test_support::ExpectReadOnlyThroughConst;
    ExpectReadOnlyThroughConst(legend, [](auto& l) { return l.CrossHair(); });
    ExpectReadOnlyThroughConst(legend, [](auto& l) { return l.ColorArray(); });
}

// The embedded scale is arranged by the constructor: a new legend that is never placed
// again has its axis along the bar (from MarginLeft to Width - MarginRight - 1) and not at
// the scale's own 20-pixel margins.
TEST(LegendProperties, NewLegendHasItsAxisAlongTheBar) {
    TColorScale legend(nullptr);
    EXPECT_EQ(legend.ValueToPixel(-10), 16);
    EXPECT_EQ(legend.ValueToPixel(10), 300 - 16 - 1);
    legend.Paint();
    // The scale's base line lies on the bar frame's bottom row, y = 75 - 22, and not
    // across the bar at the scale's own top margin.
    EXPECT_EQ(legend.Surface()->ScanLine(53)[100] & 0xFFFFFFu, 0u);
    EXPECT_NE(legend.Surface()->ScanLine(20)[100] & 0xFFFFFFu, 0u);
}

// The legend paints its scale into its own bitmap on every repaint, copying its font
// into it first, and places it on every SetBounds: none of that reaches the host, which
// shows no window of the scale's. Only the legend itself is presented.
TEST(LegendProperties, EmbeddedScaleCausesNoHostTraffic) {
    vcl::TNullHost& host = test_support::FreshNullHost();
    TColorScale legend(nullptr);
    auto* scale = dynamic_cast<vcl::TControl*>(legend.FindComponent("ColorScale"));
    ASSERT_NE(scale, nullptr);
    const int changesBefore = host.ChangeCount(scale);
    const int presentsBefore = host.PresentCount(scale);
    const int legendPresentsBefore = host.PresentCount(&legend);
    for (int step = 0; step < 8; ++step) {
        legend.Font()->SetHeight(-11 - step % 3);
        legend.SetBounds(step, 0, 200 + step, 100);
        legend.SetOrientation(step % 2 == 0 ? csoVertical : csoHorizontal);
        legend.SetMarginRight(30 + step);
        legend.SetRanges(-step, step);
        legend.SetMinTicks(2 + step);
        legend.Paint();
    }
    host.RunPendingRepaints();
    EXPECT_EQ(host.ChangeCount(scale) - changesBefore, 0);
    EXPECT_EQ(host.PresentCount(scale) - presentsBefore, 0);
    EXPECT_FALSE(host.RepaintPending(scale));
    EXPECT_EQ(host.PendingRepaintCount(), 0);
    EXPECT_FALSE(scale->SurfaceAllocated()); // it drew into the legend's bitmap only
    EXPECT_GT(host.PresentCount(&legend), legendPresentsBefore);
}

// A resized legend asks for a repaint, as a window system would after a resize, so its
// grown surface does not keep blank rows; moving it alone does not.
TEST(LegendProperties, ResizeAsksTheHostForARepaint) {
    vcl::TNullHost& host = test_support::FreshNullHost();
    TColorScale legend(nullptr);
    legend.SetBounds(0, 0, 120, 40);
    host.RunPendingRepaints();
    PaintCounter counter;
    counter.Attach(legend);
    legend.SetBounds(10, 10, 120, 40);
    EXPECT_FALSE(host.RepaintPending(&legend));
    legend.SetBounds(10, 10, 120, 90);
    EXPECT_EQ(counter.paints, 0); // no immediate paint
    ASSERT_TRUE(host.RepaintPending(&legend));
    host.RunPendingRepaints();
    EXPECT_EQ(counter.paints, 1);
    // The grown rows carry the frame: the bottom row is the lowered frame's highlight.
    EXPECT_EQ(legend.Surface()->ScanLine(89)[60] & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(legend.Surface()->ScanLine(88)[60] & 0xFFFFFFu, 0xC0C0C0u);
}

// ===================================================================================
// Setters: compare or always repaint
// ===================================================================================

struct SetterCase {
    const char* name;
    std::function<void(TColorScale&)> sameValue; // writes the current value
    std::function<void(TColorScale&)> newValue;
    int paintsForSame; // 0 for the setters that compare, 1 for those that always repaint
};

TEST(LegendProperties, SettersCompareOrAlwaysRepaint) {
    const SetterCase cases[] = {
        {"Caption", [](TColorScale& l) { l.SetCaption(""); },
         [](TColorScale& l) { l.SetCaption("z"); }, 0},
        {"CaptionColor", [](TColorScale& l) { l.SetCaptionColor(vcl::clBlack); },
         [](TColorScale& l) { l.SetCaptionColor(vcl::clRed); }, 0},
        {"CaptionPosX", [](TColorScale& l) { l.SetCaptionPosX(10); },
         [](TColorScale& l) { l.SetCaptionPosX(11); }, 0},
        {"CaptionPosY", [](TColorScale& l) { l.SetCaptionPosY(10); },
         [](TColorScale& l) { l.SetCaptionPosY(11); }, 0},
        {"CaptionSize", [](TColorScale& l) { l.SetCaptionSize(12); },
         [](TColorScale& l) { l.SetCaptionSize(8); }, 0},
        {"CaptionStyle", [](TColorScale& l) { l.SetCaptionStyle({vcl::fsBold}); },
         [](TColorScale& l) { l.SetCaptionStyle({}); }, 0},
        {"ColorSclBkgd", [](TColorScale& l) { l.SetColorSclBkgd(0xC0C0C0); },
         [](TColorScale& l) { l.SetColorSclBkgd(vcl::clWhite); }, 0},
        {"ColorOfScale", [](TColorScale& l) { l.SetColorOfScale(vcl::clBlack); },
         [](TColorScale& l) { l.SetColorOfScale(vcl::clNavy); }, 0},
        {"ColorScheme", [](TColorScale& l) { l.SetColorScheme(csBWG); },
         [](TColorScale& l) { l.SetColorScheme(csSystem); }, 0},
        {"FrameStyle", [](TColorScale& l) { l.SetFrameStyle(fsLowered); },
         [](TColorScale& l) { l.SetFrameStyle(fsRaised); }, 0},
        {"ExtendColors", [](TColorScale& l) { l.SetExtendColors(false); },
         [](TColorScale& l) { l.SetExtendColors(true); }, 0},
        {"FramedColorScale", [](TColorScale& l) { l.SetFramedColorScale(true); },
         [](TColorScale& l) { l.SetFramedColorScale(false); }, 0},
        {"Orientation", [](TColorScale& l) { l.SetOrientation(csoHorizontal); },
         [](TColorScale& l) { l.SetOrientation(csoVertical); }, 0},
        {"MarginTop", [](TColorScale& l) { l.SetMarginTop(8); },
         [](TColorScale& l) { l.SetMarginTop(9); }, 0},
        {"MarginBottom", [](TColorScale& l) { l.SetMarginBottom(22); },
         [](TColorScale& l) { l.SetMarginBottom(21); }, 0},
        {"MarginLeft", [](TColorScale& l) { l.SetMarginLeft(16); },
         [](TColorScale& l) { l.SetMarginLeft(15); }, 0},
        {"MarginRight", [](TColorScale& l) { l.SetMarginRight(16); },
         [](TColorScale& l) { l.SetMarginRight(15); }, 0},
        {"MinTicks", [](TColorScale& l) { l.SetMinTicks(3); },
         [](TColorScale& l) { l.SetMinTicks(4); }, 0},
        {"ScaleRangeHigh", [](TColorScale& l) { l.SetScaleRangeHigh(10); },
         [](TColorScale& l) { l.SetScaleRangeHigh(11); }, 1},
        {"ScaleRangeLow", [](TColorScale& l) { l.SetScaleRangeLow(-10); },
         [](TColorScale& l) { l.SetScaleRangeLow(-11); }, 1},
        {"ColorHigh", [](TColorScale& l) { l.SetColorHigh(10); },
         [](TColorScale& l) { l.SetColorHigh(11); }, 1},
        {"ColorLow", [](TColorScale& l) { l.SetColorLow(-10); },
         [](TColorScale& l) { l.SetColorLow(-11); }, 1},
        {"CrossHair", [](TColorScale& l) { l.SetCrossHair(l.CrossHair()); },
         [](TColorScale& l) { l.CrossHair()->SetPosX(1); }, 1},
    };
    for (const SetterCase& c : cases) {
        TColorScale legend(nullptr);
        PaintCounter counter;
        counter.Attach(legend);
        c.sameValue(legend);
        EXPECT_EQ(counter.paints, c.paintsForSame) << c.name;
        c.newValue(legend);
        EXPECT_EQ(counter.paints, c.paintsForSame + 1) << c.name;
    }
}

TEST(LegendProperties, MouseActionIsAPlainStore) {
    TColorScale legend(nullptr);
    PaintCounter counter;
    counter.Attach(legend);
    legend.SetMouseAction(maZoomPanColors);
    EXPECT_EQ(legend.MouseAction(), maZoomPanColors);
    EXPECT_EQ(counter.paints, 0);
}

TEST(LegendProperties, ColorArrayAndCrosshairChangesRepaint) {
    TColorScale legend(nullptr);
    PaintCounter counter;
    counter.Attach(legend);
    legend.ColorArray()->SetColor(1, vcl::clWhite);
    EXPECT_EQ(counter.paints, 1);
    TColorArray other(nullptr);
    legend.ColorArray()->CopyColors(&other, 1, other.Size(), 1);
    EXPECT_EQ(counter.paints, 2);
    TCrossHair given;
    given.SetColor(vcl::clLime);
    legend.SetCrossHair(&given);
    EXPECT_EQ(legend.CrossHair()->Color(), vcl::clLime);
    EXPECT_EQ(counter.paints, 3);
    legend.SetCrossHair(nullptr);
    EXPECT_EQ(counter.paints, 3);
    // The own change handler stays after the copy.
    legend.CrossHair()->SetMode(chOff);
    EXPECT_EQ(counter.paints, 4);
}

// ===================================================================================
// Ranges
// ===================================================================================

struct ColorRangeCase {
    bool writeHigh; // ColorHigh, else ColorLow
    double value;
    double low, high; // the colour range afterwards (from -10..10)
};

TEST(LegendRanges, ColorEndsPullTheOtherEndAlong) {
    const ColorRangeCase cases[] = {
        {false, 20, 20, 20},   // ColorLow above ColorHigh raises ColorHigh
        {true, -20, -20, -20}, // ColorHigh below ColorLow lowers ColorLow
        {false, -30, -30, 10},
        {true, 30, -10, 30},
        {false, 10, 10, 10},
        {true, -10, -10, -10},
        // Stored like any value: NaN compares with nothing, so the other end stays.
        {false, kNaN, kNaN, 10},
        {true, kNaN, -10, kNaN},
        {true, kInf, -10, kInf},
        {false, -kInf, -kInf, 10},
        {false, kInf, kInf, kInf},
        {true, -kInf, -kInf, -kInf},
    };
    for (const ColorRangeCase& c : cases) {
        TColorScale legend(nullptr);
        if (c.writeHigh)
            legend.SetColorHigh(c.value);
        else
            legend.SetColorLow(c.value);
        EXPECT_THAT(legend.ColorLow(), testing::NanSensitiveDoubleEq(c.low))
            << c.writeHigh << " " << c.value;
        EXPECT_THAT(legend.ColorHigh(), testing::NanSensitiveDoubleEq(c.high))
            << c.writeHigh << " " << c.value;
        // The scale range is another pair.
        EXPECT_EQ(legend.ScaleRangeLow(), -10);
        EXPECT_EQ(legend.ScaleRangeHigh(), 10);
    }
}

TEST(LegendRanges, ScaleEndsAreTakenBackFromTheScale) {
    TColorScale legend(nullptr);
    // Equal to the other end: the scale moves its other end to the value + 1, the
    // legend's other property keeps its value.
    legend.SetScaleRangeLow(10);
    EXPECT_EQ(legend.ScaleRangeLow(), 10);
    EXPECT_EQ(legend.ScaleRangeHigh(), 10);
    EXPECT_EQ(legend.ShownRangeLow(), 10);
    EXPECT_EQ(legend.ShownRangeHigh(), 11);
    // NaN and infinities are stored by the scale and taken back.
    legend.SetScaleRangeHigh(kNaN);
    EXPECT_TRUE(std::isnan(legend.ScaleRangeHigh()));
    EXPECT_TRUE(std::isnan(legend.ShownRangeHigh()));
    legend.SetScaleRangeLow(-kInf);
    EXPECT_EQ(legend.ScaleRangeLow(), -kInf);
    EXPECT_EQ(legend.ShownRangeLow(), -kInf);
    legend.SetScaleRangeHigh(-kInf); // equal ends: the scale's low end moves away
    EXPECT_EQ(legend.ScaleRangeHigh(), -kInf);
    EXPECT_EQ(legend.ShownRangeLow(), -std::numeric_limits<double>::max());
    // The colour range is untouched.
    EXPECT_EQ(legend.ColorLow(), -10);
    EXPECT_EQ(legend.ColorHigh(), 10);
}

struct SetRangesCase {
    double low, high;         // the call
    double wantLow, wantHigh; // both pairs afterwards
};

TEST(LegendRanges, SetRangesSetsBothPairsAndWidensAnEmptyRange) {
    const SetRangesCase cases[] = {
        {5, 5, 4, 6},         {-3, 7, -3, 7},
        {10, 20, 10, 20},     // the new low equals the old high on the way
        {-20, -10, -20, -10}, // the new high equals the old low on the way
        {0, 0, -1, 1},        {1e-9, 2e-9, 1e-9, 2e-9},
        {10, -10, 10, -10}, // kept inverted: the scale runs backwards, colours with it
        {kNaN, 5, kNaN, 5}, // stored as given
        {-5, kInf, -5, kInf}, {-kInf, kInf, -kInf, kInf},
    };
    for (const SetRangesCase& c : cases) {
        TColorScale legend(nullptr);
        PaintCounter counter;
        counter.Attach(legend);
        legend.SetRanges(c.low, c.high);
        const std::string what = std::to_string(c.low) + ", " + std::to_string(c.high);
        using testing::NanSensitiveDoubleEq;
        EXPECT_THAT(legend.ScaleRangeLow(), NanSensitiveDoubleEq(c.wantLow)) << what;
        EXPECT_THAT(legend.ScaleRangeHigh(), NanSensitiveDoubleEq(c.wantHigh)) << what;
        EXPECT_THAT(legend.ShownRangeLow(), NanSensitiveDoubleEq(c.wantLow)) << what;
        EXPECT_THAT(legend.ShownRangeHigh(), NanSensitiveDoubleEq(c.wantHigh)) << what;
        EXPECT_THAT(legend.ColorLow(), NanSensitiveDoubleEq(c.wantLow)) << what;
        EXPECT_THAT(legend.ColorHigh(), NanSensitiveDoubleEq(c.wantHigh)) << what;
        EXPECT_EQ(counter.paints, 1) << what;
    }
}

// ===================================================================================
// Margins and MinTicks
// ===================================================================================

struct MarginCase {
    const char* which; // "top", "bottom", "left" or "right"
    int value;
    int stored;
};

void SetMargin(TColorScale& legend, const std::string& which, int value) {
    if (which == "top") legend.SetMarginTop(value);
    if (which == "bottom") legend.SetMarginBottom(value);
    if (which == "left") legend.SetMarginLeft(value);
    if (which == "right") legend.SetMarginRight(value);
}

int Margin(const TColorScale& legend, const std::string& which) {
    if (which == "top") return legend.MarginTop();
    if (which == "bottom") return legend.MarginBottom();
    if (which == "left") return legend.MarginLeft();
    return legend.MarginRight();
}

// On a legend 148 x 256 with margins top 8, bottom 32, left 16, right 16: limited from
// above by the size less the opposite margin less 1, not from below.
TEST(LegendMargins, LimitedFromAboveOnly) {
    const MarginCase cases[] = {
        {"top", 500, 223},   {"top", 223, 223},         {"top", 224, 223},
        {"top", -40, -40},   {"top", INT_MIN, INT_MIN}, {"bottom", 500, 247},
        {"bottom", 0, 0},    {"left", 500, 131},        {"left", -1, -1},
        {"right", 500, 131}, {"right", 131, 131},       {"right", INT_MAX, 131},
    };
    for (const MarginCase& c : cases) {
        TColorScale legend(nullptr);
        legend.SetBounds(0, 0, 148, 256);
        legend.SetMarginBottom(32);
        SetMargin(legend, c.which, c.value);
        EXPECT_EQ(Margin(legend, c.which), c.stored) << c.which << " " << c.value;
    }
    // Against an extreme opposite margin the limit does not overflow.
    TColorScale legend(nullptr);
    legend.SetMarginBottom(INT_MIN);
    legend.SetMarginTop(INT_MAX);
    EXPECT_EQ(legend.MarginTop(), INT_MAX);
    legend.SetMarginLeft(INT_MIN);
    legend.SetMarginRight(5);
    EXPECT_EQ(legend.MarginRight(), 5);
}

// The bar's axis runs inside the margins in both orientations, after every margin
// change and after a change of size or orientation: the scale range ends map to the
// first and the last pixel of the bar.
TEST(LegendMargins, ScaleFollowsTheMarginsSizeAndOrientation) {
    struct Step {
        const char* what;
        std::function<void(TColorScale&)> change;
    };
    const Step steps[] = {
        {"start", [](TColorScale&) {}},
        {"top", [](TColorScale& l) { l.SetMarginTop(30); }},
        {"bottom", [](TColorScale& l) { l.SetMarginBottom(12); }},
        {"left", [](TColorScale& l) { l.SetMarginLeft(40); }},
        {"right", [](TColorScale& l) { l.SetMarginRight(25); }},
        {"size", [](TColorScale& l) { l.SetBounds(5, 5, 200, 150); }},
        {"range", [](TColorScale& l) { l.SetRanges(-1, 3); }},
    };
    for (const TColScaleOrientation orientation : {csoHorizontal, csoVertical}) {
        TColorScale legend(nullptr);
        legend.SetBounds(0, 0, 160, 120);
        legend.SetOrientation(orientation);
        for (const Step& s : steps) {
            s.change(legend);
            const bool vertical = orientation == csoVertical;
            const int first = vertical ? legend.MarginTop() : legend.MarginLeft();
            const int last = vertical ? legend.Height() - legend.MarginBottom() - 1
                                      : legend.Width() - legend.MarginRight() - 1;
            const double atFirst = vertical ? legend.ShownRangeHigh() : legend.ShownRangeLow();
            const double atLast = vertical ? legend.ShownRangeLow() : legend.ShownRangeHigh();
            EXPECT_EQ(legend.ValueToPixel(atFirst), first) << s.what << " " << vertical;
            EXPECT_EQ(legend.ValueToPixel(atLast), last) << s.what << " " << vertical;
        }
    }
}

TEST(LegendMargins, MinTicksIsKeptInTheScale) {
    const std::pair<int, int> cases[] = {{1, 2}, {50, 10}, {0, 2}, {-4, 2}, {7, 7}, {10, 10}};
    for (const auto& [value, stored] : cases) {
        TColorScale legend(nullptr);
        legend.SetMinTicks(value);
        EXPECT_EQ(legend.MinTicks(), stored) << value;
    }
}

// ===================================================================================
// Copying
// ===================================================================================

TEST(LegendCopy, AssignCopiesValuesHandlersScaleAndColours) {
    TColorScale src(nullptr);
    src.SetBounds(0, 0, 160, 200);
    src.SetOrientation(csoVertical);
    src.SetCaption("z");
    src.SetCaptionColor(vcl::clMaroon);
    src.SetCaptionPosX(3);
    src.SetCaptionPosY(4);
    src.SetCaptionSize(9);
    src.SetCaptionStyle({vcl::fsItalic});
    src.SetColorSclBkgd(vcl::clWhite);
    src.SetColorOfScale(vcl::clNavy);
    src.SetColorScheme(csSystem);
    src.SetFrameStyle(fsRaised);
    src.SetExtendColors(true);
    src.SetFramedColorScale(false);
    src.SetMarginTop(11);
    src.SetMarginBottom(12);
    src.SetMarginLeft(13);
    src.SetMarginRight(60);
    src.SetMinTicks(6);
    src.SetMouseAction(maDragCrossH);
    src.SetRanges(-2, 8);
    src.SetColorLow(0);
    src.CrossHair()->SetPosY(1.5);
    src.CrossHair()->SetColor(vcl::clLime);
    src.ColorArray()->SetSize(7);
    src.ColorArray()->SetColor(3, vcl::clTeal);
    int srcRendered = 0;
    int moves = 0;
    int zooms = 0;
    int inScale = 0;
    src.SetOnDataRendered([&](vcl::TObject*, vcl::TCanvas*) { ++srcRendered; });
    src.SetOnCrossHairMove([&](vcl::TObject*) { ++moves; });
    src.SetOnZoomPan([&](vcl::TObject*) { ++zooms; });
    src.SetOnMouseMoveInScale([&](vcl::TObject*, bool, vcl::TShiftState, double) { ++inScale; });

    TColorScale dst(nullptr);
    dst.SetBounds(0, 0, 160, 200);
    srcRendered = 0;
    dst.Assign(&src);
    EXPECT_EQ(srcRendered, 1); // the copied handler, raised by the copy's repaint
    EXPECT_EQ(dst.Caption(), "z");
    EXPECT_EQ(dst.CaptionColor(), vcl::clMaroon);
    EXPECT_EQ(dst.CaptionPosX(), 3);
    EXPECT_EQ(dst.CaptionPosY(), 4);
    EXPECT_EQ(dst.CaptionSize(), 9);
    EXPECT_EQ(dst.CaptionStyle(), vcl::TFontStyles{vcl::fsItalic});
    EXPECT_EQ(dst.ColorSclBkgd(), vcl::clWhite);
    EXPECT_EQ(dst.ColorOfScale(), vcl::clNavy);
    EXPECT_EQ(dst.ColorScheme(), csSystem);
    EXPECT_EQ(dst.FrameStyle(), fsRaised);
    EXPECT_TRUE(dst.ExtendColors());
    EXPECT_FALSE(dst.FramedColorScale());
    EXPECT_EQ(dst.MarginTop(), 11);
    EXPECT_EQ(dst.MarginBottom(), 12);
    EXPECT_EQ(dst.MarginLeft(), 13);
    EXPECT_EQ(dst.MarginRight(), 60);
    EXPECT_EQ(dst.MinTicks(), 6);
    EXPECT_EQ(dst.MouseAction(), maDragCrossH);
    EXPECT_EQ(dst.Orientation(), csoVertical);
    EXPECT_EQ(dst.ScaleRangeLow(), -2);
    EXPECT_EQ(dst.ScaleRangeHigh(), 8);
    EXPECT_EQ(dst.ShownRangeLow(), -2);
    EXPECT_EQ(dst.ShownRangeHigh(), 8);
    EXPECT_EQ(dst.ColorLow(), 0);
    EXPECT_EQ(dst.ColorHigh(), 8);
    EXPECT_EQ(dst.CrossHair()->PosY(), 1.5);
    EXPECT_EQ(dst.CrossHair()->Color(), vcl::clLime);
    EXPECT_EQ(dst.ColorArray()->Size(), 7);
    EXPECT_EQ(dst.ColorArray()->Color(3), vcl::clTeal);
    EXPECT_EQ(dst.ValueToPixel(8), 11);
    EXPECT_EQ(dst.ValueToPixel(-2), 200 - 12 - 1);

    // The copied event handlers.
    dst.SetMouseAction(maZoomPanColors);
    dst.MouseMoveMessage({}, 20, 20);
    dst.MouseButtonUp(vcl::mbLeft, {}, 20, 20);
    EXPECT_EQ(inScale, 1);
    EXPECT_EQ(zooms, 1);
    // The crosshair and the colour array keep notifying their own legend.
    PaintCounter dstPaints;
    dstPaints.Attach(dst);
    dst.CrossHair()->SetPosY(2);
    dst.ColorArray()->SetColor(1, vcl::clRed);
    EXPECT_EQ(dstPaints.paints, 2);
    EXPECT_EQ(srcRendered, 1);
    EXPECT_EQ(moves, 0);
}

// The copied scale was arranged for the source legend; the copy arranges it again for
// its own size, so its axis runs along its own bar.
TEST(LegendCopy, AssignFromALegendOfAnotherSizeArrangesTheScaleForItsOwnSize) {
    for (const TColScaleOrientation orientation : {csoHorizontal, csoVertical}) {
        TColorScale src(nullptr);
        src.SetBounds(0, 0, 300, 300);
        src.SetOrientation(orientation);
        TColorScale dst(nullptr);
        dst.SetBounds(0, 0, 120, 90);
        dst.Assign(&src);
        if (orientation == csoVertical) {
            EXPECT_EQ(dst.ValueToPixel(10), dst.MarginTop());
            EXPECT_EQ(dst.ValueToPixel(-10), 90 - dst.MarginBottom() - 1);
        } else {
            EXPECT_EQ(dst.ValueToPixel(-10), dst.MarginLeft());
            EXPECT_EQ(dst.ValueToPixel(10), 120 - dst.MarginRight() - 1);
        }
        // The scale's base line is the bar frame's edge.
        dst.Paint();
        const int x = orientation == csoVertical ? 120 - dst.MarginRight() : 60;
        const int y = orientation == csoVertical ? 45 : 90 - dst.MarginBottom();
        EXPECT_EQ(dst.Surface()->ScanLine(y)[x] & 0xFFFFFFu, 0u) << orientation;
    }
}

TEST(LegendCopy, OtherSourcesRaiseTheAssignmentError) {
    TColorScale legend(nullptr);
    TColorArray array(nullptr);
    try {
        legend.Assign(&array);
        FAIL() << "no error";
    } catch (const vcl::EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot assign a TColorArray to a TColorScale");
    }
    EXPECT_THROW(array.Assign(&legend), vcl::EConvertError);
    // AssignTo another legend copies.
    TColorScale other(nullptr);
    legend.SetCaption("copied");
    other.Assign(&legend);
    EXPECT_EQ(other.Caption(), "copied");
}

} // namespace
