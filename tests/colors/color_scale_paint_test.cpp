// Painting of the colour scale legend: the bar, its extensions and frame, the crosshair
// and the control's frame against pictures drawn by the GDI oracle; the one-pixel band,
// inverted ranges, the caption and the rendered event; extreme margins; the pictures of
// the demo's legend saved as PNG files.

#include "tests/colors/color_scale_support.h"

#include "components/colors/KVT_ColorScale.h"
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <limits>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace kvt;
using namespace color_scale_test;
namespace fs = std::filesystem;

const fs::path kLegendDir = fs::path(KVT_TEST_DATA) / "legend";

std::uint32_t Px(TColor color) {
    return vcl::ColorToPixel(vcl::ColorToRGB(color));
}

std::uint32_t PixelAt(TColorScale& legend, int x, int y) {
    return legend.Surface()->ScanLine(y)[x] & 0x00FFFFFFu;
}

// The pixels of the oracle's --text output: "size W H", then one line of rrggbb values
// per row.
std::vector<std::vector<std::uint32_t>> ReadOracleText(const fs::path& path) {
    std::ifstream in(path);
    std::string word;
    int width = 0;
    int height = 0;
    in >> word >> width >> height;
    std::vector<std::vector<std::uint32_t>> rows(height, std::vector<std::uint32_t>(width));
    for (auto& row : rows)
        for (auto& pixel : row) {
            in >> word;
            pixel = static_cast<std::uint32_t>(std::stoul(word, nullptr, 16));
        }
    return rows;
}

// ===================================================================================
// Bar, extensions, bar frame, crosshair and control frame against the oracle
// ===================================================================================

struct OracleCase {
    const char* name;     // the script and output in tests/data/legend
    bool vertical;        // which small legend
    bool extendColors;    // ExtendColors
    vcl::TRect scaleArea; // where the scale's ticks and labels go: not compared
};

class LegendOracleTest : public testing::TestWithParam<OracleCase> {};

// The scripts draw the legend's steps with the expected band rows and columns worked out
// by hand from the colour index rule; the tick labels are text, whose glyphs cannot
// match, so the area of the scale's ticks and labels is left out.
TEST_P(LegendOracleTest, MatchesTheOraclePicture) {
    const OracleCase& c = GetParam();
    auto legend = c.vertical ? SmallVertical() : SmallHorizontal();
    legend->SetExtendColors(c.extendColors);
    legend->Paint();
    const auto expected = ReadOracleText(kLegendDir / (std::string(c.name) + ".out"));
    ASSERT_EQ(static_cast<int>(expected.size()), legend->Height());
    ASSERT_EQ(static_cast<int>(expected[0].size()), legend->Width());
    int compared = 0;
    for (int y = 0; y < legend->Height(); ++y)
        for (int x = 0; x < legend->Width(); ++x) {
            const vcl::TRect& s = c.scaleArea;
            if (x >= s.Left && x < s.Right && y >= s.Top && y < s.Bottom) continue;
            ++compared;
            EXPECT_EQ(PixelAt(*legend, x, y), expected[y][x]) << c.name << " at " << x << ", " << y;
        }
    EXPECT_GT(compared, legend->Width() * legend->Height() / 2);
    // The scale stands beside the bar with its ticks pointing away from it: the long
    // tick of the end at the bar's first pixel runs from the axis into the margin
    // (right of column 16 on the vertical legend, down from row 12 on the horizontal one,
    // as far as the control's frame; the axis pixel itself is the bar frame's).
    for (int k = 1; k < 6; ++k) {
        const int x = c.vertical ? 16 + k : 4;
        const int y = c.vertical ? 4 : 12 + k;
        EXPECT_EQ(PixelAt(*legend, x, y), 0u) << c.name << " tick at " << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Legend, LegendOracleTest,
    testing::Values(OracleCase{"legend-vertical", true, false, {17, 2, 28, 22}},
                    OracleCase{"legend-vertical-extended", true, true, {17, 2, 28, 22}},
                    OracleCase{"legend-horizontal", false, false, {2, 13, 28, 18}},
                    OracleCase{"legend-horizontal-extended", false, true, {2, 13, 28, 18}}),
    [](const testing::TestParamInfo<OracleCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

// ===================================================================================
// Degenerate and inverted ranges
// ===================================================================================

// The colour at the middle of the bar's cross direction for each position along it.
std::vector<std::uint32_t> AlongBar(TColorScale& legend) {
    std::vector<std::uint32_t> out;
    if (legend.Orientation() == csoVertical) {
        const int x = legend.MarginLeft() + 2;
        for (int y = legend.MarginTop() + 1; y < legend.Height() - legend.MarginBottom() - 1; ++y)
            out.push_back(PixelAt(legend, x, y));
    } else {
        const int y = legend.MarginTop() + 2;
        for (int x = legend.MarginLeft() + 1; x < legend.Width() - legend.MarginRight() - 1; ++x)
            out.push_back(PixelAt(legend, x, y));
    }
    return out;
}

int Count(const std::vector<std::uint32_t>& pixels, std::uint32_t value) {
    int n = 0;
    for (std::uint32_t p : pixels)
        n += p == value;
    return n;
}

TEST(LegendPaint, BothColourEndsOnOnePixelDrawTheMiddleColour) {
    for (const bool vertical : {true, false}) {
        auto legend = vertical ? SmallVertical() : SmallHorizontal();
        legend->CrossHair()->SetMode(chOff);
        legend->SetColorHigh(1);
        legend->SetColorLow(1); // both 1: one pixel, colour 4 div 2 = 2
        const auto bar = AlongBar(*legend);
        EXPECT_EQ(Count(bar, Px(kBlue)), 1) << vertical;
        EXPECT_EQ(Count(bar, Px(0xC0C0C0)), static_cast<int>(bar.size()) - 1) << vertical;
        // The same when both ends lie beyond the bar and clamp to its last pixel (shown
        // without the bar's frame, which covers that pixel).
        legend->SetFramedColorScale(false);
        legend->SetColorLow(40);
        const int end =
            vertical ? legend->MarginTop() : legend->Width() - legend->MarginRight() - 1;
        const int across = vertical ? legend->MarginLeft() + 2 : legend->MarginTop() + 2;
        EXPECT_EQ(vertical ? PixelAt(*legend, across, end) : PixelAt(*legend, end, across),
                  Px(kBlue))
            << vertical;
        EXPECT_EQ(Count(AlongBar(*legend), Px(kBlue)), 0) << vertical;
    }
}

// A scale shown from high to low puts ColorHigh before ColorLow along the bar: the band
// is empty, and only the extensions are painted.
TEST(LegendPaint, ReversedScaleLeavesTheBandEmptyButPaintsTheExtensions) {
    for (const bool vertical : {true, false}) {
        auto legend = vertical ? SmallVertical() : SmallHorizontal();
        legend->CrossHair()->SetMode(chOff);
        legend->SetScaleRangeLow(10);
        legend->SetScaleRangeHigh(-10);
        ASSERT_EQ(legend->ShownRangeLow(), 10);
        ASSERT_EQ(legend->ShownRangeHigh(), -10);
        auto bar = AlongBar(*legend);
        EXPECT_EQ(Count(bar, Px(0xC0C0C0)), static_cast<int>(bar.size())) << vertical;

        legend->SetExtendColors(true);
        bar = AlongBar(*legend);
        EXPECT_EQ(Count(bar, Px(0xC0C0C0)), 0) << vertical;
        EXPECT_EQ(Count(bar, Px(kBlue)) + Count(bar, Px(kYellow)), 0) << vertical;
        EXPECT_GT(Count(bar, Px(kGreen)), 0) << vertical;
        EXPECT_GT(Count(bar, Px(kCyan)), 0) << vertical;
    }
}

// Stored NaN and infinite ends: a NaN colour end spreads no colours (the bar keeps the
// background), an infinite one lies beyond the bar's end.
TEST(LegendPaint, NonFiniteColourEndsLeaveTheBandEmptyOrReachTheBarsEnd) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const bool vertical : {true, false}) {
        auto legend = vertical ? SmallVertical() : SmallHorizontal();
        legend->CrossHair()->SetMode(chOff);
        legend->SetColorLow(nan);
        auto bar = AlongBar(*legend);
        EXPECT_EQ(Count(bar, Px(0xC0C0C0)), static_cast<int>(bar.size())) << vertical;
        legend->SetExtendColors(true);
        bar = AlongBar(*legend);
        EXPECT_EQ(Count(bar, Px(0xC0C0C0)), static_cast<int>(bar.size())) << vertical;
        // -inf .. 5: the band starts before the bar, so its first pixels are near the
        // last colours of a band about a billion pixels long: all of it colour 4.
        legend->SetExtendColors(false);
        legend->SetColorLow(-inf);
        bar = AlongBar(*legend);
        EXPECT_EQ(Count(bar, Px(kCyan)) + Count(bar, Px(0xC0C0C0)), static_cast<int>(bar.size()))
            << vertical;
        EXPECT_GT(Count(bar, Px(kCyan)), 0) << vertical;
        EXPECT_GT(Count(bar, Px(0xC0C0C0)), 0) << vertical; // beyond 5
    }
}

// Every combination of NaN and infinite range ends, crosshair positions and options
// paints and ends, and a crosshair or colour drag over such a legend does too.
TEST(LegendPaint, NonFiniteRangesAndPositionsPaintAndDragSafely) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {nan, inf, -inf, 0, 1e308};
    for (const bool vertical : {true, false})
        for (double a : values)
            for (double b : values) {
                auto legend = vertical ? SmallVertical() : SmallHorizontal();
                legend->SetExtendColors(true);
                legend->SetRanges(a, b);
                legend->SetColorLow(b);
                legend->SetColorHigh(a);
                legend->CrossHair()->SetPosX(a);
                legend->CrossHair()->SetPosY(b);
                legend->SetScaleRangeLow(b);
                legend->SetMouseAction(maDragCrossH);
                legend->MouseMoveMessage({vcl::ssLeft}, 10, 10);
                legend->MouseMoveMessage({vcl::ssLeft}, 12, 12);
                legend->SetMouseAction(maZoomPanColors);
                legend->MouseButtonDown(vcl::mbLeft, {}, 10, 10);
                legend->MouseMoveMessage({vcl::ssLeft}, 14, 14);
                legend->MouseButtonUp(vcl::mbLeft, {}, 14, 14);
                EXPECT_EQ(legend->Surface()->Width(), legend->Width());
            }
}

// ===================================================================================
// Crosshair, caption, rendered event, visibility
// ===================================================================================

TEST(LegendPaint, CrosshairLineFollowsItsOptions) {
    auto legend = SmallHorizontal();
    legend->SetColorSclBkgd(vcl::clWhite);
    legend->SetColorLow(20); // no band: the crosshair on the background
    const std::uint32_t red = Px(vcl::clRed);
    // PosX 0 maps to column 14.5, rounded to 14; the dotted line runs down rows 4..11.
    std::string column;
    for (int y = 3; y <= 12; ++y)
        column += PixelAt(*legend, 14, y) == red ? 'R' : '.';
    EXPECT_EQ(column, ".RRR...RR.");

    // A solid three-pixel line at 5 (column 19.75, rounded to 20) from row 3 + 1 + 1 to
    // row 20 - 8 - 1: the wide pen keeps both ends and rounds them (oracle: the centre
    // column one row longer at each end, over the bar's frame at row 12).
    legend->CrossHair()->SetLineType(vcl::psSolid);
    legend->CrossHair()->SetLineWid(3);
    legend->CrossHair()->SetPosX(5);
    const std::pair<int, const char*> wide[] = {
        {18, ".........."}, {19, "..RRRRRRR."}, {20, ".RRRRRRRRR"},
        {21, "..RRRRRRR."}, {22, ".........."},
    };
    for (const auto& [x, expected] : wide) {
        std::string rows;
        for (int y = 3; y <= 12; ++y)
            rows += PixelAt(*legend, x, y) == red ? 'R' : '.';
        EXPECT_EQ(rows, expected) << x;
    }

    legend->CrossHair()->SetMode(chOff);
    for (int y = 3; y <= 12; ++y)
        EXPECT_NE(PixelAt(*legend, 20, y), red) << y;
}

TEST(LegendPaint, CaptionIsWrittenWithItsOwnSizeStyleAndColour) {
    auto legend = std::make_unique<TColorScale>(nullptr);
    legend->SetBounds(0, 0, 120, 60);
    legend->SetMarginTop(40); // limited to 60 - 22 - 1: the bar out of the caption's way
    ASSERT_EQ(legend->MarginTop(), 37);
    legend->SetCaption("Wg");
    legend->SetCaptionColor(vcl::clBlue);
    legend->SetCaptionPosX(20);
    legend->SetCaptionPosY(5);
    legend->SetCaptionSize(10);
    legend->SetCaptionStyle({});

    vcl::TBitmap reference(120, 60);
    vcl::TCanvas* c = reference.Canvas();
    c->Brush()->SetColor(0xC0C0C0);
    c->FillRect({0, 0, 120, 60});
    c->Font()->Assign(legend->Font());
    c->Font()->SetSize(10);
    c->Font()->SetColor(vcl::clBlue);
    c->Brush()->SetStyle(vcl::bsClear);
    c->TextOut(20, 5, "Wg");
    int ink = 0;
    for (int y = 2; y < 37; ++y)
        for (int x = 2; x < 118; ++x) {
            const std::uint32_t want = reference.ScanLine(y)[x] & 0x00FFFFFFu;
            EXPECT_EQ(PixelAt(*legend, x, y), want) << x << ", " << y;
            ink += want != Px(0xC0C0C0);
        }
    EXPECT_GT(ink, 20);
}

// OnDataRendered gets the off-screen canvas after the caption and before the crosshair
// and the frame, which are drawn over what the handler drew.
TEST(LegendPaint, RenderedEventDrawsBetweenCaptionAndCrosshair) {
    auto legend = SmallHorizontal();
    vcl::TCanvas* seen = nullptr;
    legend->SetOnDataRendered([&](vcl::TObject* sender, vcl::TCanvas* canvas) {
        EXPECT_EQ(sender, legend.get());
        seen = canvas;
        canvas->Brush()->SetColor(vcl::clFuchsia);
        canvas->FillRect({0, 0, 30, 20});
    });
    legend->Paint();
    ASSERT_NE(seen, nullptr);
    EXPECT_NE(seen, legend->Canvas());
    EXPECT_EQ(PixelAt(*legend, 10, 10), Px(vcl::clFuchsia)); // over the bar
    EXPECT_EQ(PixelAt(*legend, 14, 4), Px(vcl::clRed));      // crosshair over the handler
    EXPECT_EQ(PixelAt(*legend, 0, 0), Px(0x808080));         // frame over the handler
}

TEST(LegendPaint, InvisibleLegendPaintsNothingUnlessDesigning) {
    auto legend = SmallHorizontal();
    legend->SetVisible(false);
    legend->Canvas()->Brush()->SetColor(vcl::clFuchsia);
    legend->Canvas()->FillRect({0, 0, 30, 20});
    legend->SetColorSclBkgd(vcl::clWhite);
    legend->Paint();
    EXPECT_EQ(PixelAt(*legend, 2, 2), Px(vcl::clFuchsia));
    legend->SetDesigning(true);
    legend->Paint();
    EXPECT_EQ(PixelAt(*legend, 2, 2), Px(vcl::clWhite));
}

// ===================================================================================
// Bad geometry
// ===================================================================================

// Margins have no lower limit and sizes may be below the margins: painting stays within
// the bitmap and ends (the loops skip lines that would fall outside it).
TEST(LegendPaint, ExtremeMarginsAndTinySizesPaintWithinTheBitmap) {
    struct Case {
        int width, height, top, bottom, left, right;
    };
    const Case cases[] = {
        {30, 20, INT_MIN, INT_MIN, INT_MIN, INT_MIN},
        {30, 20, -1000000000, 5, -1000000000, 5},
        {30, 20, 5, -1000000000, 5, -1000000000},
        {3, 2, 8, 22, 16, 16},
        {0, 0, 8, 22, 16, 16},
        {1, 1, 0, 0, 0, 0},
    };
    for (const bool vertical : {true, false})
        for (const Case& c : cases) {
            auto legend = std::make_unique<TColorScale>(nullptr);
            legend->SetOrientation(vertical ? csoVertical : csoHorizontal);
            legend->SetBounds(0, 0, c.width, c.height);
            legend->SetExtendColors(true);
            legend->SetMarginTop(c.top);
            legend->SetMarginBottom(c.bottom);
            legend->SetMarginLeft(c.left);
            legend->SetMarginRight(c.right);
            legend->CrossHair()->SetLineWid(INT_MAX);
            legend->Paint();
            EXPECT_EQ(legend->Surface()->Width(), c.width);
            if (c.width >= 30) {
                // The bar covers the whole control inside the frame.
                EXPECT_NE(PixelAt(*legend, 10, 10), Px(0xC0C0C0)) << c.top << " " << vertical;
            }
        }
}

// ===================================================================================
// Pictures
// ===================================================================================

// The demo's legend (148 x 256, turned vertical with margins 16/16/16/105 when the
// window is shown) and a default horizontal one, written as PNG files to look at and
// read back pixel for pixel.
TEST(LegendPaint, DemoLegendPictures) {
    fs::create_directories(KVT_TEST_OUTPUT);
    auto vertical = std::make_unique<TColorScale>(nullptr);
    vertical->SetBounds(1, 65, 148, 256);
    vertical->Font()->SetName("MS Sans Serif");
    vertical->Font()->SetHeight(-13);
    vertical->SetFrameStyle(fsNone);
    vertical->SetExtendColors(true);
    vertical->SetMarginTop(220);
    vertical->SetMarginBottom(32);
    vertical->SetMarginLeft(8);
    vertical->SetMarginRight(8);
    vertical->SetOrientation(csoVertical);
    vertical->SetMarginBottom(16);
    vertical->SetMarginTop(16);
    vertical->SetMarginRight(105);
    vertical->SetMarginLeft(16);

    auto horizontal = std::make_unique<TColorScale>(nullptr);
    horizontal->SetCaption("z");
    horizontal->CrossHair()->SetPosX(2.5);

    for (auto* legend : {vertical.get(), horizontal.get()}) {
        const std::string file = std::string(KVT_TEST_OUTPUT) + "/legend_" +
                                 (legend == vertical.get() ? "vertical" : "horizontal") + ".png";
        legend->Surface()->SaveToFile(file);
        vcl::TBitmap back;
        back.LoadFromFile(file);
        ASSERT_EQ(back.Width(), legend->Width());
        ASSERT_EQ(back.Height(), legend->Height());
        for (int y = 0; y < back.Height(); ++y)
            for (int x = 0; x < back.Width(); ++x)
                ASSERT_EQ(back.ScanLine(y)[x] & 0x00FFFFFFu, PixelAt(*legend, x, y)) << file;
    }
    // The axis on the bar's right edge (column 148 - 105), the left margin in the
    // background colour, the crosshair at 0 on row 127.5, rounded to 128, from column
    // 0 + 16 + 1 on.
    EXPECT_EQ(PixelAt(*vertical, 43, 100), Px(vcl::clBlack));
    EXPECT_EQ(PixelAt(*vertical, 15, 100), Px(0xC0C0C0));
    EXPECT_EQ(PixelAt(*vertical, 17, 128), Px(vcl::clRed));
    EXPECT_NE(PixelAt(*vertical, 16, 128), Px(vcl::clRed));
}

} // namespace
