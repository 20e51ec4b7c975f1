// The progress bar: bar length and gradient entries by the bar's rules, the colour
// table, setter rules, pixels of small bars against the GDI oracle, the value text's
// placement, the background picture and the auto-increment timer on a controllable
// clock.

#include "components/indicators/KVT_ProgBar.h"

#include "components/base/KVT_numformat.h"
#include "platform/forms.h"
#include "platform/host.h"
#include "platform/timers.h"
#include "tests/support/host_support.h"
#include "tests/support/pixel_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kvt;
using test_support::Px;
using vcl::TBitmap;
using vcl::TColor;

// NaN and the infinities reach ProgBarLength through the BarLength table, where a NaN value or
// limit must give an empty bar and an infinite value a full or empty one.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Drops the high byte of the 32-bit pixel so that only 0xRRGGBB is compared. Expected TColor
// values go through Px first, because a TColor holds red in its low byte. The row is indexed
// directly, so x and y must lie on the bitmap.
std::uint32_t At(TProgBar& bar, int x, int y) {
    return bar.Surface()->ScanLine(y)[x] & 0x00FFFFFFu;
}

// A bar without value text on the default null host.
std::unique_ptr<TProgBar> MakeBar(int width, int height) {
    // The bar gets no owner, so the unique_ptr alone deletes it. The text is switched off because
    // its glyphs would cover pixels that the tests check; tests about the text switch it on
    // themselves.
    auto bar = std::make_unique<TProgBar>(nullptr);
    bar->SetTextVisible(false);
    bar->SetBounds(0, 0, width, height);
    return bar;
}

// ===================================================================================
// Bar length and gradient entries
// ===================================================================================

struct LengthCase {
    // Used as the suffix of the generated test name, so it has to be unique in its table and made
    // of letters, digits or underscores, as GoogleTest demands. The other case tables below follow
    // the same rule.
    const char* name;
    int innerLength;
    // min may be greater than max, which reverses the range, or equal to it, which must give an
    // empty bar for whatever value.
    double value, min, max;
    int expected;
};

class BarLength : public testing::TestWithParam<LengthCase> {};

TEST_P(BarLength, IsRoundedAndBoundedToTheInnerArea) {
    const LengthCase& c = GetParam();
    EXPECT_EQ(ProgBarLength(c.innerLength, c.value, c.min, c.max), c.expected);
}

// ReversedRange: (25 - 100) / (0 - 100) = 0.75 and 292 x 0.75 = 219. In
// HugeRangeIsNotLostInDoubles max - min is 2e308, which overflows a double to infinity, yet the
// value equals max and the bar must be full. Limits that are infinite themselves give 0 instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarLength,
    testing::Values(
        // 300 x 28 with margins 4: 292 x 0.5 = 146 columns.
        LengthCase{"HalfOfTheDemoBar", 292, 50, 0, 100, 146},
        LengthCase{"Empty", 292, 0, 0, 100, 0}, LengthCase{"Full", 292, 100, 0, 100, 292},
        // Ties go to the even neighbour: 1.5 -> 2, 2.5 -> 2.
        LengthCase{"TieUp", 3, 50, 0, 100, 2}, LengthCase{"TieDown", 5, 50, 0, 100, 2},
        LengthCase{"ReversedRange", 292, 25, 100, 0, 219},
        LengthCase{"FarBeyondMax", 292, 1e300, 0, 100, 292},
        LengthCase{"FarBelowMin", 292, -1e300, 0, 100, 0},
        LengthCase{"MaxEqualsMinIsEmpty", 292, 50, 7, 7, 0},
        LengthCase{"MaxEqualsMinValueBeyond", 292, 1e9, 7, 7, 0},
        LengthCase{"NaNValue", 292, kNaN, 0, 100, 0}, LengthCase{"NaNMax", 292, 50, 0, kNaN, 0},
        LengthCase{"InfiniteValue", 292, kInf, 0, 100, 292},
        LengthCase{"MinusInfiniteValue", 292, -kInf, 0, 100, 0},
        LengthCase{"InfiniteRange", 292, 50, -kInf, kInf, 0},
        LengthCase{"HugeRangeIsNotLostInDoubles", 292, 1e308, -1e308, 1e308, 292},
        LengthCase{"NoInnerArea", 0, 50, 0, 100, 0},
        LengthCase{"NegativeInnerArea", -5, 50, 0, 100, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct IndexCase {
    const char* name;
    TColorMapping mapping;
    // i is the cell, counted from 0 at the fixed end of the bar, n the number of cells in the bar
    // and innerLength the cells there would be in a full bar. n is at least 1 and i less than n in
    // the cases below.
    int i, n, innerLength;
    int expected;
};

class GradientIndex : public testing::TestWithParam<IndexCase> {};

TEST_P(GradientIndex, FollowsTheMappingRule) {
    const IndexCase& c = GetParam();
    // Stretch depends on i and n, Cover on i and innerLength, and Move on all three. That is why
    // the table repeats the same i with other lengths, such as Cover's cell 145 with n = 146 and n
    // = 292, both giving 508.
    EXPECT_EQ(ProgBarColorIndex(c.mapping, c.i, c.n, c.innerLength), c.expected);
}

// Traces: StretchLast is 1023 x 145 / 146 = 1015.99, so 1016. The Move results fit 1023 (L - n + i
// + 1) / L: MoveFirst is 1023 x 147 / 292 = 515.03, so 515, and MoveFirstOfFullBar is 1023 / 292 =
// 3.50, just above the tie, so 4.
INSTANTIATE_TEST_SUITE_P(Cases, GradientIndex,
                         testing::Values(
                             // Stretch: first cell entry 0, last rnd(1023 (n - 1) / n).
                             IndexCase{"StretchFirst", cgmStretch, 0, 146, 292, 0},
                             IndexCase{"StretchLast", cgmStretch, 145, 146, 292, 1016},
                             IndexCase{"StretchSingleCell", cgmStretch, 0, 1, 292, 0},
                             // Cover: rnd(1023 i / L) whatever the length.
                             IndexCase{"CoverHalfBar", cgmCover, 145, 146, 292, 508},
                             IndexCase{"CoverFullBar", cgmCover, 145, 292, 292, 508},
                             IndexCase{"CoverLastOfFull", cgmCover, 291, 292, 292, 1019},
                             // 1023 * 1 / 2 = 511.5 goes to the even 512.
                             IndexCase{"CoverTie", cgmCover, 1, 2, 2, 512},
                             // Move: the tip always has 1023.
                             IndexCase{"MoveTip", cgmMove, 145, 146, 292, 1023},
                             IndexCase{"MoveTipOfShortBar", cgmMove, 2, 3, 292, 1023},
                             IndexCase{"MoveFirst", cgmMove, 0, 146, 292, 515},
                             IndexCase{"MoveFirstOfFullBar", cgmMove, 0, 292, 292, 4},
                             IndexCase{"MoveFirstOfSingleCell", cgmMove, 0, 1, 292, 1023}),
                         [](const auto& info) { return std::string(info.param.name); });

// ===================================================================================
// Colour table
// ===================================================================================

TEST(ProgBarColorTable, NewBarBlendsBlueIntoRed) {
    TProgBar bar(nullptr);
    // A TColor is 0xBBGGRR, so 0xFF0000 is blue and 0x0000FF red.
    EXPECT_EQ(bar.ColorMin(), TColor{0xFF0000});
    EXPECT_EQ(bar.ColorMax(), TColor{0x0000FF});
    // Channel = Trunc((k2 - k1) * i / 1023 + k1).
    EXPECT_EQ(bar.TableColor(1), TColor{0xFE0000});
    // Blue falls to 255 - 127.37 = 127.63 and red rises to 127.37. Truncation makes both 127, so
    // the two channels need not add up to 255; rounding would give 128 for blue.
    EXPECT_EQ(bar.TableColor(511), TColor{0x7F007F});
    EXPECT_EQ(bar.TableColor(1022), TColor{0x0000FE});
    // Reads outside the table clamp.
    EXPECT_EQ(bar.TableColor(-5), bar.ColorMin());
    // The upper clamp ends at the last entry, which holds ColorMax exactly and not a blend.
    EXPECT_EQ(bar.TableColor(5000), bar.ColorMax());
}

TEST(ProgBarColorTable, ColorMinEqualToColorMaxMakesEveryEntryThatColour) {
    TProgBar bar(nullptr);
    // After this call alone the table still blends into red. Only the second setter makes both
    // ends equal, so the loop also shows that entries left by the first blend are overwritten.
    bar.SetColorMin(0x123456);
    bar.SetColorMax(0x123456);
    for (int i = 0; i < kProgBarColorCount; ++i)
        ASSERT_EQ(bar.TableColor(i), TColor{0x123456}) << "entry " << i;
}

TEST(ProgBarColorTable, WritingAnEndRecomputesTheBlends) {
    TProgBar bar(nullptr);
    bar.SetColorMin(0x000000);
    bar.SetColorMax(0xFFFFFF);
    // Entries 0 and 1023 are the end colours themselves, so together with the middle entry they
    // show that writing either end refreshed the whole range.
    EXPECT_EQ(bar.TableColor(0), TColor{0x000000});
    EXPECT_EQ(bar.TableColor(512), TColor{0x7F7F7F}); // Trunc(255 * 512 / 1023) = 127
    EXPECT_EQ(bar.TableColor(1023), TColor{0xFFFFFF});
    // The high byte of a colour is not part of the blend.
    bar.SetColorMax(static_cast<TColor>(0x02FFFFFF));
    EXPECT_EQ(bar.TableColor(512), TColor{0x7F7F7F});
}

// ===================================================================================
// Properties
// ===================================================================================

TEST(ProgBarProperties, StartValues) {
    // Other tests lean on these numbers. ProgBarRepaint writes several of them again as equal
    // values, the timer tests count from Value 10 in steps of 1, and pixel tests take the size,
    // the margins and the colour 0xC0C0C0 from here.
    TProgBar bar(nullptr);
    EXPECT_EQ(bar.Width(), 300);
    EXPECT_EQ(bar.Height(), 28);
    EXPECT_FALSE(bar.AutoInc());
    EXPECT_EQ(bar.AutoIncStep(), 1.0);
    EXPECT_EQ(bar.BackGroundImg(), "");
    EXPECT_EQ(bar.ColorBackGnd(), TColor{0xC0C0C0});
    EXPECT_EQ(bar.ColorMapMode(), cgmStretch);
    EXPECT_EQ(bar.ColorGrid(), TColor{0x000000});
    EXPECT_EQ(bar.ColorMargin(), TColor{0xC0C0C0});
    EXPECT_EQ(bar.ColorScheme(), csBWG);
    EXPECT_EQ(bar.FrameStyleOuter(), fsRaised);
    EXPECT_EQ(bar.FrameStyleInner(), fsLowered);
    EXPECT_EQ(bar.GridDist(), 0);
    EXPECT_EQ(bar.MarginBottom(), 4);
    EXPECT_EQ(bar.MarginLeft(), 4);
    EXPECT_EQ(bar.MarginRight(), 4);
    EXPECT_EQ(bar.MarginTop(), 4);
    EXPECT_EQ(bar.Max(), 100.0);
    EXPECT_EQ(bar.Min(), 0.0);
    EXPECT_EQ(bar.Value(), 10.0);
    EXPECT_EQ(bar.Direction(), dirRightward);
    EXPECT_EQ(bar.RepeatInterval(), 700);
    EXPECT_EQ(bar.StartInterval(), 1500);
    EXPECT_FALSE(bar.ShowColorGradient());
    EXPECT_EQ(bar.TextAlignment(), vcl::taCenter);
    EXPECT_EQ(bar.TextAngle(), 0);
    EXPECT_EQ(bar.TextDecPlaces(), 0);
    EXPECT_EQ(bar.TextPosX(), 14);
    EXPECT_EQ(bar.TextPosY(), 14);
    EXPECT_TRUE(bar.TextVisible());
    EXPECT_EQ(bar.FrameDarkColor(), TColor{0x000000});
    EXPECT_EQ(bar.FrameShadowColor(), TColor{0x808080});
    EXPECT_EQ(bar.FrameHighlightColor(), TColor{0xFFFFFF});
    // The picture has a size of its own although BackGroundImg is empty. The name decides whether
    // the picture is drawn, not whether there is one.
    EXPECT_EQ(bar.BackGroundPicture().Width(), 10);
    EXPECT_EQ(bar.BackGroundPicture().Height(), 10);
    EXPECT_TRUE(bar.InStartPhase());
}

struct LimitCase {
    const char* name;
    // std::function also takes a pointer to a member function and calls it on its first argument.
    // The table can therefore name setters and getters directly, without a lambda for each.
    std::function<void(TProgBar&, int)> set;
    std::function<int(const TProgBar&)> get;
    int written, stored;
};

class ProgBarLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(ProgBarLimits, StoreTheLimitedValue) {
    TProgBar bar(nullptr); // 300 x 28
    // written goes in unchecked and stored is what the getter must give back; a setter corrects an
    // out-of-range number silently and does not throw.
    GetParam().set(bar, GetParam().written);
    EXPECT_EQ(GetParam().get(bar), GetParam().stored);
}

// Limits are clamps, not wraps: an angle of 400 becomes 360 and not 40. The text position may
// equal the width or height itself, so 301 becomes 300 on a bar 300 wide. INT_MIN and INT_MAX
// check that the comparison itself cannot overflow, and margins are stored as written, negative
// ones too.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgBarLimits,
    testing::Values(
        LimitCase{"StartInterval3", &TProgBar::SetStartInterval, &TProgBar::StartInterval, 3, 10},
        LimitCase{"StartIntervalNegative", &TProgBar::SetStartInterval, &TProgBar::StartInterval,
                  INT_MIN, 10},
        LimitCase{"RepeatInterval9", &TProgBar::SetRepeatInterval, &TProgBar::RepeatInterval, 9,
                  10},
        LimitCase{"RepeatInterval11", &TProgBar::SetRepeatInterval, &TProgBar::RepeatInterval, 11,
                  11},
        LimitCase{"TextDecPlacesMinus5", &TProgBar::SetTextDecPlaces, &TProgBar::TextDecPlaces, -5,
                  -2},
        LimitCase{"TextDecPlaces11", &TProgBar::SetTextDecPlaces, &TProgBar::TextDecPlaces, 11, 10},
        LimitCase{"TextAngle400", &TProgBar::SetTextAngle, &TProgBar::TextAngle, 400, 360},
        LimitCase{"TextAngleMinus1", &TProgBar::SetTextAngle, &TProgBar::TextAngle, -1, 0},
        LimitCase{"TextPosXMinus1", &TProgBar::SetTextPosX, &TProgBar::TextPosX, -1, 0},
        LimitCase{"TextPosXBeyondWidth", &TProgBar::SetTextPosX, &TProgBar::TextPosX, 301, 300},
        LimitCase{"TextPosYBeyondHeight", &TProgBar::SetTextPosY, &TProgBar::TextPosY, INT_MAX, 28},
        LimitCase{"MarginsHaveNoLimits", &TProgBar::SetMarginLeft, &TProgBar::MarginLeft, -7, -7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgBarProperties, AutoIncStepIgnoresZero) {
    TProgBar bar(nullptr);
    // Zero keeps the old step, here the start value 1, and raises nothing. A negative step is
    // accepted and makes the bar count down.
    bar.SetAutoIncStep(0);
    EXPECT_EQ(bar.AutoIncStep(), 1.0);
    bar.SetAutoIncStep(-2.5);
    EXPECT_EQ(bar.AutoIncStep(), -2.5);
}

TEST(ProgBarProperties, ColorSchemeSetsShadowAndHighlight) {
    TProgBar bar(nullptr);
    // Going to csSystem and back shows that each scheme writes both colours. Checking csBWG alone
    // would prove little, since a new bar already has its colours.
    bar.SetColorScheme(csSystem);
    EXPECT_EQ(bar.FrameShadowColor(), vcl::clBtnShadow);
    EXPECT_EQ(bar.FrameHighlightColor(), vcl::clBtnHighlight);
    bar.SetColorScheme(csBWG);
    EXPECT_EQ(bar.FrameShadowColor(), TColor{0x808080});
    EXPECT_EQ(bar.FrameHighlightColor(), TColor{0xFFFFFF});
}

// Which setters repaint: the "if changed" ones only for a new value, the others always.
struct RepaintCase {
    const char* name;
    std::function<void(TProgBar&)> write; // writes the value the bar already has
    bool repaints;
};

class ProgBarRepaint : public testing::TestWithParam<RepaintCase> {};

TEST_P(ProgBarRepaint, OnAnEqualValue) {
    vcl::TNullHost& host = test_support::FreshNullHost();
    TProgBar bar(nullptr);
    const int before = host.PresentCount(&bar);
    GetParam().write(bar);
    EXPECT_EQ(host.PresentCount(&bar) > before, GetParam().repaints);
}

// The written numbers must stay equal to the start values checked in StartValues. If a default
// changes there and not here, a write becomes a new value and a case that expects no repaint
// fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgBarRepaint,
    testing::Values(
        RepaintCase{"Value", [](TProgBar& b) { b.SetValue(10); }, false},
        RepaintCase{"Min", [](TProgBar& b) { b.SetMin(0); }, false},
        RepaintCase{"Max", [](TProgBar& b) { b.SetMax(100); }, false},
        RepaintCase{"ColorBackGnd", [](TProgBar& b) { b.SetColorBackGnd(0xC0C0C0); }, false},
        RepaintCase{"MarginLeft", [](TProgBar& b) { b.SetMarginLeft(4); }, false},
        RepaintCase{"GridDist", [](TProgBar& b) { b.SetGridDist(0); }, false},
        RepaintCase{"Direction", [](TProgBar& b) { b.SetDirection(dirRightward); }, false},
        RepaintCase{"ColorMin", [](TProgBar& b) { b.SetColorMin(0xFF0000); }, true},
        RepaintCase{"ColorMax", [](TProgBar& b) { b.SetColorMax(0x0000FF); }, true},
        RepaintCase{"TextAngle", [](TProgBar& b) { b.SetTextAngle(0); }, true},
        RepaintCase{"TextVisible", [](TProgBar& b) { b.SetTextVisible(true); }, true},
        RepaintCase{"BackGroundImg", [](TProgBar& b) { b.SetBackGroundImg(""); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgBarProperties, NewValuesRepaint) {
    vcl::TNullHost& host = test_support::FreshNullHost();
    TProgBar bar(nullptr);
    int count = host.PresentCount(&bar);
    for (const auto& write : std::vector<std::function<void()>>{
             [&] { bar.SetValue(11); }, [&] { bar.SetMax(90); }, [&] { bar.SetMin(1); },
             [&] { bar.SetDirection(dirUpward); }, [&] { bar.SetGridDist(3); },
             [&] { bar.SetShowColorGradient(true); }, [&] { bar.SetColorMapMode(cgmMove); },
             [&] { bar.SetFrameStyleInner(fsNone); }, [&] { bar.SetColorScheme(csSystem); }}) {
        write();
        EXPECT_GT(host.PresentCount(&bar), count);
        count = host.PresentCount(&bar);
    }
}

TEST(ProgBarProperties, InvisibleBarDoesNotPaint) {
    vcl::TNullHost& host = test_support::FreshNullHost();
    TProgBar bar(nullptr);
    bar.SetVisible(false);
    const int before = host.PresentCount(&bar);
    bar.SetValue(50);
    EXPECT_EQ(host.PresentCount(&bar), before);
}

TEST(ProgBarProperties, DesignedBarPaintsAlsoWhenInvisible) {
    vcl::TNullHost& host = test_support::FreshNullHost();
    vcl::TComponent form(nullptr);
    form.SetDesigning(true);
    auto* bar = new TProgBar(&form);
    bar->SetVisible(false);
    const int before = host.PresentCount(bar);
    bar->SetValue(50);
    EXPECT_GT(host.PresentCount(bar), before);
}

TEST(ProgBarProperties, ResizingRepaintsAtTheNewSize) {
    TProgBar bar(nullptr);
    // The raised outer frame would otherwise colour the corner pixel that is checked below.
    bar.SetFrameStyleOuter(fsNone);
    bar.SetColorMargin(0x00FF00);
    bar.SetBounds(0, 0, 320, 40);
    // The bottom right pixel of the new size. It lies outside the old 300 x 28 surface, so it can
    // only be read if the surface grew and was painted again.
    EXPECT_EQ(At(bar, 319, 39), Px(0x00FF00));
}

TEST(ProgBarProperties, AssignCopiesTheLookAndTheValueButNotTheTimer) {
    TProgBar src(nullptr);
    // Every property written on src differs from its start value, so one that Assign leaves out
    // shows up as the default in dst. The four margins also differ from each other, which reveals
    // a mix-up between sides.
    src.SetValue(42);
    src.SetMin(-5);
    src.SetMax(77);
    src.SetColorMin(0x010203);
    src.SetColorMax(0x040506);
    src.SetDirection(dirDownward);
    src.SetShowColorGradient(true);
    src.SetColorMapMode(cgmCover);
    src.SetGridDist(5);
    src.SetColorGrid(0x112233);
    src.SetMarginLeft(1);
    src.SetMarginRight(2);
    src.SetMarginTop(3);
    src.SetMarginBottom(5);
    src.SetColorScheme(csSystem);
    src.SetFrameStyleOuter(fsEmbossed);
    src.SetFrameStyleInner(fsSimple);
    src.SetColorBackGnd(0x445566);
    src.SetColorMargin(0x778899);
    src.SetTextPosX(20);
    src.SetTextPosY(3);
    src.SetTextDecPlaces(3);
    src.SetTextAngle(90);
    src.SetTextAlignment(vcl::taRightJustify);
    src.SetTextVisible(false);
    src.SetBackGroundImg(KVT_TEST_DATA "/images/rgb.bmp");
    int shown = 0;
    // The text is already invisible here. The count is expected to be exactly 1 after the direct
    // call further down, so neither the setters nor Assign may have called the handler.
    src.SetOnShowValue([&](vcl::TObject*, std::string&) { ++shown; });
    src.SetAutoIncStep(3);
    src.SetStartInterval(100);
    src.SetRepeatInterval(200);

    TProgBar dst(nullptr);
    dst.Assign(&src);
    EXPECT_EQ(dst.Value(), 42);
    EXPECT_EQ(dst.Min(), -5);
    EXPECT_EQ(dst.Max(), 77);
    // Entries 0 and 1023 are the ends, the other three are blends. Copying only the two end
    // colours without the blends between them would fail at 1, 500 or 1022.
    for (int i : {0, 1, 500, 1022, 1023})
        EXPECT_EQ(dst.TableColor(i), src.TableColor(i)) << i;
    EXPECT_EQ(dst.Direction(), dirDownward);
    EXPECT_TRUE(dst.ShowColorGradient());
    EXPECT_EQ(dst.ColorMapMode(), cgmCover);
    EXPECT_EQ(dst.GridDist(), 5);
    EXPECT_EQ(dst.ColorGrid(), TColor{0x112233});
    EXPECT_EQ(dst.MarginLeft(), 1);
    EXPECT_EQ(dst.MarginRight(), 2);
    EXPECT_EQ(dst.MarginTop(), 3);
    EXPECT_EQ(dst.MarginBottom(), 5);
    EXPECT_EQ(dst.ColorScheme(), csSystem);
    // The shadow and highlight colours follow from the scheme, so they must arrive in dst along
    // with it.
    EXPECT_EQ(dst.FrameShadowColor(), vcl::clBtnShadow);
    EXPECT_EQ(dst.FrameHighlightColor(), vcl::clBtnHighlight);
    EXPECT_EQ(dst.FrameStyleOuter(), fsEmbossed);
    EXPECT_EQ(dst.FrameStyleInner(), fsSimple);
    EXPECT_EQ(dst.ColorBackGnd(), TColor{0x445566});
    EXPECT_EQ(dst.ColorMargin(), TColor{0x778899});
    EXPECT_EQ(dst.TextPosX(), 20);
    EXPECT_EQ(dst.TextPosY(), 3);
    EXPECT_EQ(dst.TextDecPlaces(), 3);
    EXPECT_EQ(dst.TextAngle(), 90);
    EXPECT_EQ(dst.TextAlignment(), vcl::taRightJustify);
    EXPECT_FALSE(dst.TextVisible());
    EXPECT_EQ(dst.BackGroundImg(), src.BackGroundImg());
    // Guards the next check, which reads column 2 of row 1, the last pixel of the 3 x 2 picture.
    ASSERT_EQ(dst.BackGroundPicture().Width(), 3);
    EXPECT_EQ(dst.BackGroundPicture().ScanLine(1)[2], src.BackGroundPicture().ScanLine(1)[2]);
    // Stops the test before an empty handler would be called.
    ASSERT_TRUE(dst.OnShowValue());
    std::string text;
    // Calls the copied handler directly, without painting; it still refers to the local counter
    // shown, so the copy must not be used beyond this test.
    dst.OnShowValue()(&dst, text);
    EXPECT_EQ(shown, 1);
    // The timer's settings stay.
    EXPECT_EQ(dst.AutoIncStep(), 1.0);
    EXPECT_EQ(dst.StartInterval(), 1500);
    EXPECT_EQ(dst.RepeatInterval(), 700);

    vcl::TBitmap notABar;
    // Both directions are refused: a bar cannot take over a bitmap, nor a bitmap a bar.
    EXPECT_THROW(dst.Assign(&notABar), vcl::EConvertError);
    EXPECT_THROW(notABar.Assign(&src), vcl::EConvertError);
}

// ===================================================================================
// Pixels against the GDI oracle
// ===================================================================================

struct OracleBar {
    std::string name;
    // Bar settings as raw text. They are converted only in the test, so a missing or unreadable
    // setting fails that one case and not the loading.
    std::map<std::string, std::string> props;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xRRGGBB, row by row
};

// Reads a line-based format: "case" with a name and key=value words opens a bar, "size" gives
// width and height, and other lines hold hexadecimal pixels. Size and pixel lines go to the bar
// opened last, so a case line must come before them. Lines starting with # and blank lines are
// skipped, and a file that cannot be opened gives an empty list.
std::vector<OracleBar> LoadOracleBars() {
    std::ifstream in(KVT_TEST_DATA "/progbar/bars.txt");
    std::vector<OracleBar> bars;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        // On a blank line nothing is read and word stays empty, which the last branch below tests
        // before it looks at word[0].
        words >> word;
        if (word == "case") {
            OracleBar bar;
            words >> bar.name;
            while (words >> word) {
                // Splits at the first equals sign: "ml=4" is stored as key ml with value 4.
                const auto eq = word.find('=');
                bar.props[word.substr(0, eq)] = word.substr(eq + 1);
            }
            bars.push_back(bar);
        } else if (word == "size") {
            words >> bars.back().width >> bars.back().height;
        } else if (!word.empty() && word[0] != '#') {
            // The first word of the line has already been read and is itself a pixel, so it is
            // stored before the next one is fetched.
            do
                bars.back().pixels.push_back(
                    static_cast<std::uint32_t>(std::stoul(word, nullptr, 16)));
            while (words >> word);
        }
    }
    return bars;
}

TFrameStyle FrameStyleNamed(const std::string& name) {
    static const std::map<std::string, TFrameStyle> styles = {
        {"none", fsNone},     {"simple", fsSimple},     {"lowered", fsLowered},
        {"raised", fsRaised}, {"embossed", fsEmbossed}, {"engraved", fsEngraved}};
    // An unknown name throws std::out_of_range, which fails the case instead of painting with some
    // default frame.
    return styles.at(name);
}

class ProgBarOracle : public testing::TestWithParam<OracleBar> {};

TEST_P(ProgBarOracle, PaintsThePixelsOfTheReference) {
    const OracleBar& c = GetParam();
    // The comparison loop indexes pixels by y * width + x, so a reference with too few or too many
    // pixels must stop the test here.
    ASSERT_EQ(c.pixels.size(), static_cast<size_t>(c.width * c.height));
    // at() throws on a missing key, so each recorded case has to spell out each setting read below
    // and cannot silently fall back on a default of the bar.
    auto p = [&](const char* key) { return c.props.at(key); };
    // stoi reads base 10 here, so the colours in the case lines are decimal TColor numbers, unlike
    // the pixels, which are hexadecimal 0xRRGGBB.
    auto i = [&](const char* key) { return std::stoi(p(key)); };
    auto bar = MakeBar(c.width, c.height);
    bar->SetMarginLeft(i("ml"));
    bar->SetMarginRight(i("mr"));
    bar->SetMarginTop(i("mt"));
    bar->SetMarginBottom(i("mb"));
    const std::map<std::string, TDirection> dirs = {
        {"right", dirRightward}, {"left", dirLeftward}, {"up", dirUpward}, {"down", dirDownward}};
    bar->SetDirection(dirs.at(p("dir")));
    bar->SetMin(std::stod(p("min")));
    bar->SetMax(std::stod(p("max")));
    bar->SetValue(std::stod(p("value")));
    // The match is exact: only the word True, with a capital, switches the gradient on.
    bar->SetShowColorGradient(p("gradient") == "True");
    const std::map<std::string, TColorMapping> mappings = {
        {"cover", cgmCover}, {"stretch", cgmStretch}, {"move", cgmMove}};
    bar->SetColorMapMode(mappings.at(p("mapping")));
    bar->SetGridDist(i("grid"));
    bar->SetColorGrid(i("gridcolor"));
    bar->SetFrameStyleOuter(FrameStyleNamed(p("outer")));
    bar->SetFrameStyleInner(FrameStyleNamed(p("inner")));
    bar->SetColorMin(i("cmin"));
    bar->SetColorMax(i("cmax"));
    bar->SetColorBackGnd(i("back"));
    bar->SetColorMargin(i("margin"));

    // Counts each differing pixel but reports only the first ten, so a bar that is wrong
    // throughout does not flood the log. The check after the loops gives the total.
    int mismatches = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const std::uint32_t expected = c.pixels[static_cast<size_t>(y * c.width + x)];
            if (At(*bar, x, y) != expected && ++mismatches <= 10)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << At(*bar, x, y)
                              << " instead of " << expected;
        }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Recorded, ProgBarOracle, testing::ValuesIn(LoadOracleBars()),
                         [](const auto& info) { return info.param.name; });

// ===================================================================================
// Bars by the numbers
// ===================================================================================

TEST(ProgBarPaint, HalfBarOfTheDefaultSizeCoversColumns4To149) {
    auto bar = MakeBar(300, 28);
    // Frames off, so that the pixels right beside the bar show plain colours and the bar's edges
    // can be checked to the column.
    bar->SetFrameStyleInner(fsNone);
    bar->SetFrameStyleOuter(fsNone);
    bar->SetColorMax(0x00FF00); // not shown without the gradient
    bar->SetValue(50);
    const std::uint32_t blue = Px(0xFF0000);
    // Margin and background start with the same colour, so this one constant serves both for
    // column 3, which is margin, and for column 150, which is the unfilled inner area.
    const std::uint32_t back = Px(0xC0C0C0);
    // Rows 4 to 23 are the 28 - 4 - 4 = 20 inner rows. Column 4 is the first of the 146 filled
    // ones and 4 + 146 - 1 = 149 the last.
    for (int y = 4; y < 24; ++y) {
        EXPECT_EQ(At(*bar, 3, y), back);
        EXPECT_EQ(At(*bar, 4, y), blue);
        EXPECT_EQ(At(*bar, 149, y), blue);
        EXPECT_EQ(At(*bar, 150, y), back);
    }
    // Rows 3 and 24 lie just outside the inner area, at a column where the bar is filled between
    // them.
    EXPECT_EQ(At(*bar, 100, 3), back);
    EXPECT_EQ(At(*bar, 100, 24), back);
}

// Where each direction's gradient puts entry k(i) of the first and last cell.
struct DirectionCase {
    const char* name;
    TDirection direction;
    // Pixels of cell 0 at the fixed end and of cell n - 1 at the tip, both on the middle line of
    // the bar.
    int firstX, firstY, lastX, lastY;
};

class ProgBarGradientDirection : public testing::TestWithParam<DirectionCase> {};

TEST_P(ProgBarGradientDirection, RunsFromTheFixedEnd) {
    // 40 x 40, margins 5: L = 30, Value 50 -> n = 15. Stretch: first cell entry 0, last
    // entry rnd(1023 * 14 / 15) = 955.
    auto bar = MakeBar(40, 40);
    bar->SetFrameStyleInner(fsNone);
    bar->SetFrameStyleOuter(fsNone);
    bar->SetMarginLeft(5);
    bar->SetMarginRight(5);
    bar->SetMarginTop(5);
    bar->SetMarginBottom(5);
    bar->SetColorMin(0x000000);
    // Black to white gives a grey that only gets lighter along the table, so a gradient running
    // from the wrong end shows dark and light exchanged.
    bar->SetColorMax(0xFFFFFF);
    bar->SetShowColorGradient(true);
    bar->SetDirection(GetParam().direction);
    bar->SetValue(50);
    const DirectionCase& c = GetParam();
    EXPECT_EQ(At(*bar, c.firstX, c.firstY), Px(bar->TableColor(0)));
    EXPECT_EQ(At(*bar, c.lastX, c.lastY), Px(bar->TableColor(955)));
    EXPECT_EQ(bar->TableColor(955), TColor{0xEEEEEE}); // Trunc(255 * 955 / 1023) = 238
}

// The inner area covers 5 to 34 on both axes because the bar is square. Rightward and Downward
// fill 5 to 19; Leftward and Upward start at 40 - 5 - 1 = 34 and end 14 cells further at 20.
INSTANTIATE_TEST_SUITE_P(Cases, ProgBarGradientDirection,
                         testing::Values(DirectionCase{"Rightward", dirRightward, 5, 20, 19, 20},
                                         DirectionCase{"Leftward", dirLeftward, 34, 20, 20, 20},
                                         DirectionCase{"Upward", dirUpward, 20, 34, 20, 20},
                                         DirectionCase{"Downward", dirDownward, 20, 5, 20, 19}),
                         [](const auto& info) { return std::string(info.param.name); });

// A straightforward gradient: every cell of the bar drawn as a line, also those off the
// bitmap, which the bar skips.
void DrawEveryCell(vcl::TCanvas* c, const TProgBar& bar, int n, int left, int right, int top,
                   int bottom) {
    // The length is that of the whole inner area, including what lies off the bitmap, because
    // Cover and Move place a cell's colour by it.
    const int length = right - left;
    for (int i = 0; i < n; ++i) {
        c->Pen()->SetColor(bar.TableColor(ProgBarColorIndex(bar.ColorMapMode(), i, n, length)));
        c->MoveTo(left + i, top);
        // LineTo leaves out its end point, as in GDI, so the line covers rows top to bottom - 1
        // and bottom is exclusive, like right.
        c->LineTo(left + i, bottom);
    }
}

TEST(ProgBarPaint, GradientFarOutsideTheBitmapMatchesDrawingEveryCell) {
    // Margins reaching far beyond the bitmap: the bar draws only the cells on it.
    auto bar = MakeBar(30, 12);
    bar->SetFrameStyleInner(fsNone);
    bar->SetFrameStyleOuter(fsNone);
    bar->SetColorMin(0x000000);
    bar->SetColorMax(0xFFFFFF);
    bar->SetColorMapMode(cgmCover);
    bar->SetShowColorGradient(true);
    bar->SetMarginLeft(-5000);
    bar->SetMarginRight(-3000);
    bar->SetMarginTop(2);
    bar->SetMarginBottom(2);
    bar->SetValue(60);
    // A negative margin moves the inner edge outwards: the right edge is the width minus the
    // margin, 30 + 3000 = 3030.
    const int left = -5000, right = 30 + 3000;
    const int n = ProgBarLength(right - left, 60, 0, 100);

    TBitmap ref(30, 12);
    vcl::TCanvas* c = ref.Canvas();
    // Pen and brush both take the start colour of margin and background, so the outline that
    // Rectangle draws does not stand out from its filling.
    c->Pen()->SetColor(0xC0C0C0);
    c->Brush()->SetColor(0xC0C0C0);
    c->Rectangle(0, 0, 30, 12);
    c->Rectangle(left, 2, right, 10);
    c->FillRect({left, 2, right, 10});
    DrawEveryCell(c, *bar, n, left, right, 2, 10);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(At(*bar, x, y), ref.ScanLine(y)[x] & 0xFFFFFF) << x << ", " << y;
}

// An inner length of 268 435 473 pixels with the bitmap in its middle: only the cells on
// the bitmap are walked, and each has the entry of its place in the whole bar.
TEST(ProgBarPaint, GradientOfAnInnerLengthFarBeyondTheBitmapShowsItsCellsOnTheBitmap) {
    constexpr int kBefore = 134217728; // cells before the bitmap
    constexpr int kAfter = 134217720;  // and after it
    for (TColorMapping mapping : {cgmCover, cgmStretch, cgmMove}) {
        for (TDirection direction : {dirRightward, dirUpward}) {
            const bool horizontal = direction == dirRightward;
            auto bar = MakeBar(horizontal ? 25 : 12, horizontal ? 12 : 25);
            bar->SetFrameStyleInner(fsNone);
            bar->SetFrameStyleOuter(fsNone);
            bar->SetColorMin(0x000000);
            bar->SetColorMax(0xFFFFFF);
            bar->SetColorMapMode(mapping);
            bar->SetShowColorGradient(true);
            bar->SetDirection(direction);
            bar->SetMarginLeft(horizontal ? -kBefore : 2);
            bar->SetMarginRight(horizontal ? -kAfter : 2);
            bar->SetMarginTop(horizontal ? 2 : -kAfter);
            bar->SetMarginBottom(horizontal ? 2 : -kBefore);
            bar->SetValue(100);
            const int length = 25 + kBefore + kAfter;
            ASSERT_EQ(length, 268435473);
            for (int k = 0; k < 25; ++k) {
                // Cell i lies at column k (rightward) or row 24 - k (upward).
                const int i = kBefore + k;
                const std::uint32_t expected =
                    Px(bar->TableColor(ProgBarColorIndex(mapping, i, length, length)));
                const int x = horizontal ? k : 6;
                const int y = horizontal ? 6 : 24 - k;
                EXPECT_EQ(At(*bar, x, y), expected) << "mapping " << int(mapping) << ", direction "
                                                    << int(direction) << ", cell " << i;
            }
        }
    }
}

TEST(ProgBarPaint, ExtremeMarginsAndGridDistancesPaintWithoutOverflow) {
    auto bar = MakeBar(20, 10);
    bar->SetShowColorGradient(true);
    // The largest distance makes any sum of a grid position and the distance overflow an int if it
    // is not computed in a wider type.
    bar->SetGridDist(INT_MAX);
    // Far beyond Max, so the bar is as long as the inner area allows whatever the margins are.
    bar->SetValue(1e300);
    // Pairs at the ends of the int range, where width minus margin does not fit into an int. The
    // low number goes to left and bottom and the high one to right and top, so both axes meet both
    // signs.
    const std::vector<std::pair<int, int>> margins = {
        {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MIN}, {-1, 1}, {0, 0}, {1000, -5}};
    for (const auto& [low, high] : margins) {
        bar->SetMarginLeft(low);
        bar->SetMarginRight(high);
        bar->SetMarginTop(high);
        bar->SetMarginBottom(low);
        // Each direction differs from the one before, also from the start direction and from the
        // last of the previous round, so each call is a new value and paints. The loop checks no
        // pixels; it only demands that painting comes to an end without failing.
        for (TDirection d : {dirUpward, dirDownward, dirLeftward, dirRightward})
            bar->SetDirection(d);
    }
    // A grid line every 2 pixels over a bar reaching far out: only those on the bitmap.
    bar->SetMarginLeft(-1000000);
    bar->SetMarginRight(0);
    bar->SetMarginTop(0);
    bar->SetMarginBottom(0);
    bar->SetFrameStyleInner(fsNone);
    bar->SetFrameStyleOuter(fsNone);
    bar->SetDirection(dirRightward);
    bar->SetColorGrid(0x00FF00);
    // Set last, once margins, frames and direction are in place, so the checked picture has the
    // line spacing of 2 and not the huge distance from above.
    bar->SetGridDist(2);
    // x = -1000000 + 2k: the even columns.
    EXPECT_EQ(At(*bar, 0, 5), Px(0x00FF00));
    EXPECT_NE(At(*bar, 1, 5), Px(0x00FF00));
    // 18 is the last even column of the bar, which is 20 wide, so lines reach the far end of the
    // bitmap too.
    EXPECT_EQ(At(*bar, 18, 5), Px(0x00FF00));
}

// A grid needs a distance above 1: GridDist 1 (a line on every pixel) draws none.
TEST(ProgBarPaint, GridDistanceOneDrawsNoGrid) {
    for (const int dist : {0, 1, 2}) {
        auto bar = MakeBar(20, 10);
        bar->SetFrameStyleInner(fsNone);
        bar->SetFrameStyleOuter(fsNone);
        bar->SetMarginLeft(0);
        bar->SetMarginRight(0);
        bar->SetMarginTop(0);
        bar->SetMarginBottom(0);
        bar->SetValue(100); // the whole bar: the grid runs over the filled length
        bar->SetColorGrid(0x00FF00);
        bar->SetGridDist(dist);
        int gridPixels = 0;
        for (int x = 0; x < 20; ++x)
            gridPixels += At(*bar, x, 5) == Px(0x00FF00);
        EXPECT_EQ(gridPixels, dist == 2 ? 10 : 0) << dist;
    }
}

// ===================================================================================
// Value text
// ===================================================================================

TEST(ProgBarText, DecimalPlacesAndExponentialForms) {
    TProgBar bar(nullptr);
    // The value lies far beyond Max. That shortens nothing in the text, which shows the value
    // itself and not the part the bar can display.
    bar.SetValue(12345.678);
    // The negative settings map crosswise to the last argument but one of FormatFixedWidth: -1
    // passes -2 and -2 passes -1.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "12346"},
        {2, "12345.68"},
        // -1: two exponent digits, -2: four.
        {-1, FormatFixedWidth(1, -2, 12345.678)},
        {-2, FormatFixedWidth(1, -1, 12345.678)},
    };
    for (const auto& [places, text] : cases) {
        bar.SetTextDecPlaces(places);
        EXPECT_EQ(bar.ValueText(), text) << places;
    }
    bar.SetTextDecPlaces(-1);
    // The table above takes its exponent forms from FormatFixedWidth itself. These literal checks
    // pin the number of exponent digits down independently: 12345.678 is 1.2E+04, written with 04
    // or 0004.
    EXPECT_NE(bar.ValueText().find("E+04"), std::string::npos) << bar.ValueText();
    bar.SetTextDecPlaces(-2);
    EXPECT_NE(bar.ValueText().find("E+0004"), std::string::npos) << bar.ValueText();
}

// The ink of text drawn with the bar's font, angle and colour at (x, y) on the bar's
// picture without text.
std::vector<std::uint32_t> ExpectedWithText(TProgBar& bar, int x, int y, const std::string& text) {
    // Hiding the text repaints the bar, so the surface copied next holds everything but the text.
    // The function leaves the text visible, also for a bar that came in with it hidden, and
    // callers rely on that when they read the surface afterwards.
    bar.SetTextVisible(false);
    TBitmap ref;
    ref.Assign(bar.Surface());
    vcl::TCanvas* c = ref.Canvas();
    c->Font()->Assign(bar.Font());
    // Font orientation is counted in tenths of a degree, so an angle of 90 becomes 900.
    c->Font()->SetOrientation(bar.TextAngle() * 10);
    // A clear brush draws the glyphs only. With a filled one, a box behind the text would
    // overwrite the bar in the reference.
    c->Brush()->SetStyle(vcl::bsClear);
    c->TextOut(x, y, text);
    bar.SetTextVisible(true);
    std::vector<std::uint32_t> pixels;
    for (int row = 0; row < ref.Height(); ++row)
        pixels.insert(pixels.end(), ref.ScanLine(row), ref.ScanLine(row) + ref.Width());
    return pixels;
}

// Same row order and the same unmasked 32-bit pixels as ExpectedWithText, so the two vectors can
// be compared directly.
std::vector<std::uint32_t> SurfacePixels(TProgBar& bar) {
    std::vector<std::uint32_t> pixels;
    for (int row = 0; row < bar.Height(); ++row)
        pixels.insert(pixels.end(), bar.Surface()->ScanLine(row),
                      bar.Surface()->ScanLine(row) + bar.Width());
    return pixels;
}

struct TextPlacementCase {
    const char* name;
    vcl::TAlignment alignment;
    int angle;
    // Offset of the text's top-left corner from (TextPosX, TextPosY) in units of
    // w2 = width div 2 and h2 = height div 2.
    int w2Factor, h2FactorX, w2FactorY, h2FactorY;
};

class ProgBarTextPlacement : public testing::TestWithParam<TextPlacementCase> {};

TEST_P(ProgBarTextPlacement, PutsTheCentreLinePointAtTheTextPosition) {
    const TextPlacementCase& c = GetParam();
    auto bar = MakeBar(120, 80);
    bar->SetValue(42);
    bar->SetTextPosX(60);
    bar->SetTextPosY(40);
    bar->SetTextAlignment(c.alignment);
    bar->SetTextAngle(c.angle);
    // Only used to measure the text with the bar's font. Nothing is drawn on it, so one pixel is
    // enough.
    TBitmap probe(1, 1);
    probe.Canvas()->Font()->Assign(bar->Font());
    // The halves are whole numbers, rounded down before the factor is applied. For right alignment
    // an odd width of 13 gives 2 x 6 = 12 and not 13.
    const int w2 = probe.Canvas()->TextWidth("42") / 2;
    const int h2 = probe.Canvas()->TextHeight("42") / 2;
    const int x = 60 + c.w2Factor * w2 + c.h2FactorX * h2;
    const int y = 40 + c.w2FactorY * w2 + c.h2FactorY * h2;
    // Has to run before SurfacePixels is called, because it is this call that switches the text of
    // the bar on.
    const auto expected = ExpectedWithText(*bar, x, y, "42");
    EXPECT_EQ(SurfacePixels(*bar), expected);
    // The text was drawn at all: it differs from the picture without it.
    bar->SetTextVisible(false);
    // Without this check a bar and a reference that both drew nothing would pass as equal.
    EXPECT_NE(SurfacePixels(*bar), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgBarTextPlacement,
                         testing::Values(
                             // angle 0: dx = -k w2, dy = -h2 (k = 0, 1, 2 for left, centre, right).
                             TextPlacementCase{"Left0", vcl::taLeftJustify, 0, 0, 0, 0, -1},
                             TextPlacementCase{"Centre0", vcl::taCenter, 0, -1, 0, 0, -1},
                             TextPlacementCase{"Right0", vcl::taRightJustify, 0, -2, 0, 0, -1},
                             // angle 90: dx = -h2, dy = k w2.
                             TextPlacementCase{"Left90", vcl::taLeftJustify, 90, 0, -1, 0, 0},
                             TextPlacementCase{"Centre90", vcl::taCenter, 90, 0, -1, 1, 0},
                             TextPlacementCase{"Right90", vcl::taRightJustify, 90, 0, -1, 2, 0},
                             // angle 180: dx = k w2, dy = h2.
                             TextPlacementCase{"Centre180", vcl::taCenter, 180, 1, 0, 0, 1},
                             // angle 270: dx = h2, dy = -k w2.
                             TextPlacementCase{"Right270", vcl::taRightJustify, 270, 0, 1, -2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgBarText, OnShowValueChangesTheDrawnText) {
    auto bar = MakeBar(120, 40);
    bar->SetValue(42);
    bar->SetTextPosX(60);
    bar->SetTextPosY(20);
    // MakeBar hides the text, and the handler is asked only for a text that is drawn, so it must
    // be visible before the alignment change below.
    bar->SetTextVisible(true);
    std::string seen;
    bar->SetOnShowValue([&](vcl::TObject* sender, std::string& text) {
        EXPECT_EQ(sender, bar.get());
        seen = text;
        // The handler gets the formatted value by reference, and what it leaves there is what the
        // bar draws.
        text = "42 %";
    });
    // Left is new, since a bar starts centred, so this repaints and runs the handler. That is what
    // fills seen for the next check.
    bar->SetTextAlignment(vcl::taLeftJustify);
    EXPECT_EQ(seen, "42");
    TBitmap probe(1, 1);
    probe.Canvas()->Font()->Assign(bar->Font());
    // Height is measured on the replaced text, since placement must follow what is drawn. Left
    // alignment at angle 0 needs no width: the offset is 0 across and -h2 down.
    const int h2 = probe.Canvas()->TextHeight("42 %") / 2;
    const auto expected = ExpectedWithText(*bar, 60, 20 - h2, "42 %");
    EXPECT_EQ(SurfacePixels(*bar), expected);
}

// ===================================================================================
// Background picture
// ===================================================================================

TEST(ProgBarPicture, IsStretchedIntoTheInnerArea) {
    // rgb.bmp is 3 x 2: red, green, blue over white, black, $123456. Stretched into
    // 6 x 4 inner pixels, each picture pixel covers 2 x 2.
    auto bar = MakeBar(12, 10);
    bar->SetFrameStyleInner(fsNone);
    bar->SetFrameStyleOuter(fsNone);
    bar->SetMarginLeft(3);
    bar->SetMarginRight(3);
    bar->SetMarginTop(3);
    bar->SetMarginBottom(3);
    // An empty bar leaves the whole inner area to the picture.
    bar->SetValue(0);
    bar->SetBackGroundImg(KVT_TEST_DATA "/images/rgb.bmp");
    EXPECT_EQ(bar->BackGroundImg(), KVT_TEST_DATA "/images/rgb.bmp");
    // Raw 0xRRGGBB values, not passed through Px, since they are pixels of the picture and not
    // TColor values. Pixel (6, 4) is inner pixel (3, 1), which falls in picture column 1 and row
    // 0, the green one; (8, 6) is inner (5, 3), so column 2 and row 1.
    EXPECT_EQ(At(*bar, 3, 3), 0xFF0000u);
    EXPECT_EQ(At(*bar, 6, 4), 0x00FF00u);
    EXPECT_EQ(At(*bar, 8, 3), 0x0000FFu);
    EXPECT_EQ(At(*bar, 3, 6), 0xFFFFFFu);
    EXPECT_EQ(At(*bar, 8, 6), 0x123456u);
    EXPECT_EQ(At(*bar, 2, 3), Px(0xC0C0C0)); // the margin
    // An empty name stops drawing the picture but keeps it.
    bar->SetBackGroundImg("");
    EXPECT_EQ(bar->BackGroundImg(), "");
    // The width of 3 belongs to the loaded picture; a reset to the start picture would give 10.
    EXPECT_EQ(bar->BackGroundPicture().Width(), 3);
    EXPECT_EQ(At(*bar, 3, 3), Px(0xC0C0C0));
}

TEST(ProgBarPicture, FileThatCannotBeLoadedIsIgnored) {
    vcl::TNullHost& host = test_support::FreshNullHost();
    auto bar = MakeBar(12, 10);
    bar->SetBackGroundImg(KVT_TEST_DATA "/images/rgb.bmp");
    for (const char* bad : {"/images/garbage.bin", "/images/truncated.png", "/images/empty.png",
                            "/images/huge.png", "/images/no-such-file.png"}) {
        const int before = host.PresentCount(bar.get());
        bar->SetBackGroundImg(std::string(KVT_TEST_DATA) + bad);
        EXPECT_EQ(bar->BackGroundImg(), KVT_TEST_DATA "/images/rgb.bmp") << bad;
        EXPECT_EQ(bar->BackGroundPicture().Width(), 3) << bad;
        EXPECT_GT(host.PresentCount(bar.get()), before) << bad; // repainted all the same
    }
    EXPECT_EQ(host.ExceptionCount(), 0);
}

// ===================================================================================
// Timer on a controllable clock
// ===================================================================================

// A null host with a clock: a started timer ticks every time its interval has passed
// since it was (re)started or last ticked.
class ClockHost : public vcl::TNullHost {
public:
    bool StartTimer(vcl::TTimer* timer, int intervalMs) override {
        // The base class decides whether a timer can be had at all, and a refused start must not
        // put the timer on the clock.
        if (!vcl::TNullHost::StartTimer(timer, intervalMs)) return false;
        // Starting a running timer again overwrites its entry, so the full interval is waited from
        // now on.
        since_[timer] = now_;
        return true;
    }
    void StopTimer(vcl::TTimer* timer) override {
        vcl::TNullHost::StopTimer(timer);
        // Removing the entry is what keeps Advance from ticking a stopped timer, or one whose bar
        // is gone.
        since_.erase(timer);
    }
    // Moves the clock on by ms milliseconds, one at a time, ticking due timers.
    void Advance(int ms) {
        // Single steps let a timer that changes its interval during a tick come due at the exact
        // millisecond within the same call, as with 1500 followed by 700.
        for (int step = 0; step < ms; ++step) {
            ++now_;
            // Due timers are collected first because a tick may start or stop timers, which
            // changes the map while it would still be walked through.
            std::vector<vcl::TTimer*> due;
            for (const auto& [timer, since] : since_)
                if (now_ - since >= TimerInterval(timer)) due.push_back(timer);
            for (vcl::TTimer* timer : due) {
                // A timer ticked earlier in this round may have stopped this one. Its pointer may
                // no longer be valid then, so it is only looked up and not used.
                if (since_.count(timer) == 0) continue;
                // Set before the tick: if the tick stops its own timer, the entry stays erased,
                // while writing it afterwards would bring the timer back.
                since_[timer] = now_;
                FireTimer(timer);
            }
        }
    }
    long now() const { return now_; }

private:
    long now_ = 0;
    std::map<vcl::TTimer*, long> since_;
};

TEST(ProgBarTimer, FirstIncrementAfterStartIntervalThenEveryRepeatInterval) {
    ClockHost host;
    vcl::TApplicationHostScope scope(&host);
    TProgBar bar(nullptr);
    bar.SetValue(95);
    std::vector<long> ticks;
    bar.SetOnAutoInc([&](vcl::TObject* sender) {
        EXPECT_EQ(sender, &bar);
        ticks.push_back(host.now());
    });
    bar.SetAutoInc(true);
    EXPECT_TRUE(bar.InStartPhase());
    EXPECT_EQ(host.TimerInterval(bar.AutoIncTimer()), 1500);
    host.Advance(1499);
    EXPECT_EQ(bar.Value(), 95);
    host.Advance(1);
    EXPECT_EQ(bar.Value(), 96);
    EXPECT_FALSE(bar.InStartPhase());
    EXPECT_EQ(host.TimerInterval(bar.AutoIncTimer()), 700);
    host.Advance(700 * 10);
    // Value keeps growing past Max.
    EXPECT_EQ(bar.Value(), 106);
    EXPECT_EQ(ticks, (std::vector<long>{1500, 2200, 2900, 3600, 4300, 5000, 5700, 6400, 7100, 7800,
                                        8500}));
    bar.SetAutoInc(false);
    EXPECT_FALSE(host.TimerRunning(bar.AutoIncTimer()));
    host.Advance(5000);
    EXPECT_EQ(bar.Value(), 106);
}

TEST(ProgBarTimer, TickAddsTheStepAndRepaints) {
    ClockHost host;
    vcl::TApplicationHostScope scope(&host); // the timers
    vcl::TForm form(nullptr);
    form.SetHost(&host); // the pictures
    TProgBar bar(nullptr);
    bar.SetParent(&form);
    bar.SetAutoIncStep(-0.25);
    bar.SetStartInterval(10);
    bar.SetAutoInc(true);
    const int before = host.PresentCount(&bar);
    host.Advance(10);
    EXPECT_EQ(bar.Value(), 9.75);
    EXPECT_GT(host.PresentCount(&bar), before);
}

TEST(ProgBarTimer, IntervalAndHandlerChangesRestartTheTimerInTheirPhase) {
    ClockHost host;
    vcl::TApplicationHostScope scope(&host);
    TProgBar bar(nullptr);
    // Without AutoInc nothing runs.
    bar.SetRepeatInterval(300);
    bar.SetStartInterval(400);
    EXPECT_FALSE(host.TimerRunning(bar.AutoIncTimer()));

    bar.SetAutoInc(true);
    host.Advance(200);
    bar.SetRepeatInterval(100); // restarts in the repeat phase
    EXPECT_FALSE(bar.InStartPhase());
    EXPECT_EQ(host.TimerInterval(bar.AutoIncTimer()), 100);
    host.Advance(99);
    EXPECT_EQ(bar.Value(), 10);
    host.Advance(1);
    EXPECT_EQ(bar.Value(), 11);

    bar.SetStartInterval(50); // back to the start phase
    EXPECT_TRUE(bar.InStartPhase());
    host.Advance(50);
    EXPECT_EQ(bar.Value(), 12);
    EXPECT_EQ(host.TimerInterval(bar.AutoIncTimer()), 100);

    host.Advance(60);
    bar.SetOnAutoInc([](vcl::TObject*) {}); // restarts the repeat interval
    host.Advance(99);
    EXPECT_EQ(bar.Value(), 12);
    host.Advance(1);
    EXPECT_EQ(bar.Value(), 13);
}

TEST(ProgBarTimer, DesignModeStartsNothing) {
    ClockHost host;
    vcl::TApplicationHostScope scope(&host);
    vcl::TComponent form(nullptr);
    form.SetDesigning(true);
    auto* bar = new TProgBar(&form);
    EXPECT_TRUE(bar->IsDesigning());
    bar->SetAutoInc(true);
    bar->SetStartInterval(20);
    bar->SetRepeatInterval(20);
    bar->SetOnAutoInc([](vcl::TObject*) {});
    EXPECT_TRUE(bar->AutoInc());
    EXPECT_EQ(host.RunningTimerCount(), 0);
}

TEST(ProgBarTimer, NoTimerAvailableRaisesTheBarsError) {
    ClockHost host;
    vcl::TApplicationHostScope scope(&host);
    host.SetTimersAvailable(false);
    TProgBar bar(nullptr);
    bar.SetName("ProgBar1");
    try {
        bar.SetAutoInc(true);
        FAIL() << "no exception";
    } catch (const EKVTProgBar& e) {
        EXPECT_STREQ(e.what(), "Component \"ProgBar1\": no timer available");
    }
    EXPECT_TRUE(bar.AutoInc());
    EXPECT_THROW(bar.SetRepeatInterval(100), EKVTProgBar);
    EXPECT_THROW(bar.SetStartInterval(100), EKVTProgBar);
    EXPECT_THROW(bar.SetOnAutoInc([](vcl::TObject*) {}), EKVTProgBar);
    // Once timers are there again, the bar runs.
    host.SetTimersAvailable(true);
    bar.SetStartInterval(20);
    host.Advance(20);
    EXPECT_EQ(bar.Value(), 11);
}

TEST(ProgBarTimer, FailureOnPhaseSwitchGoesToTheApplicationsHandler) {
    ClockHost host;
    vcl::TApplicationHostScope scope(&host);
    TProgBar bar(nullptr);
    bar.SetName("ProgBar1");
    bar.SetStartInterval(20);
    bar.SetAutoInc(true);
    host.SetTimersAvailable(false);
    host.Advance(20); // the tick cannot start the repeat phase
    ASSERT_EQ(host.ExceptionCount(), 1);
    EXPECT_EQ(host.ExceptionMessages()[0], "Component \"ProgBar1\": no timer available");
    EXPECT_EQ(bar.Value(), 10); // the tick stopped there
    EXPECT_EQ(host.RunningTimerCount(), 0);
}

TEST(ProgBarTimer, HandlerExceptionDoesNotLeaveTheTick) {
    ClockHost host;
    vcl::TApplicationHostScope scope(&host);
    TProgBar bar(nullptr);
    bar.SetStartInterval(20);
    bar.SetRepeatInterval(20);
    bar.SetOnAutoInc([](vcl::TObject*) { throw std::runtime_error("handler failed"); });
    bar.SetAutoInc(true);
    host.Advance(60);
    EXPECT_EQ(bar.Value(), 13);
    EXPECT_EQ(host.ExceptionCount(), 3);
    EXPECT_EQ(host.ExceptionMessages()[0], "handler failed");
}

TEST(ProgBarTimer, DestroyingTheBarEndsTheTimer) {
    ClockHost host;
    vcl::TApplicationHostScope scope(&host);
    {
        TProgBar bar(nullptr);
        bar.SetAutoInc(true);
        EXPECT_EQ(host.RunningTimerCount(), 1);
    }
    EXPECT_EQ(host.RunningTimerCount(), 0);
    host.Advance(5000);
}

// ===================================================================================
// Picture of the demo's bar
// ===================================================================================

TEST(ProgBarPicture, DemoBarsSavedForViewing) {
    for (bool gradient : {false, true}) {
        // Created directly and not through MakeBar, because the saved picture should show the
        // value text.
        auto bar = std::make_unique<TProgBar>(nullptr);
        bar->SetBounds(0, 0, 249, 29);
        bar->SetShowColorGradient(gradient);
        bar->SetGridDist(gradient ? 10 : 0);
        // 249 div 2 = 124, the middle of the bar; the text does not follow the width by itself, as
        // the position is an absolute one.
        bar->SetTextPosX(124);
        bar->SetValue(63);
        const std::string path =
            std::string(KVT_TEST_OUTPUT) + "/progbar-" + (gradient ? "gradient" : "plain") + ".png";
        bar->Surface()->SaveToFile(path);
        // Reading the file back checks the save without a stored reference: PNG loses no colour,
        // so each pixel must match the surface.
        TBitmap back;
        back.LoadFromFile(path);
        // The loops below read 249 pixels per row, so a picture of another width must stop the
        // test first.
        ASSERT_EQ(back.Width(), 249);
        for (int y = 0; y < 29; ++y)
            for (int x = 0; x < 249; ++x)
                ASSERT_EQ(back.ScanLine(y)[x] & 0xFFFFFF, At(*bar, x, y));
    }
}

} // namespace
