// The chart's text labels: boxes, text placement of one and several lines, modes,
// hidden layers and positions that cannot be placed.

#include "components/chart/KVT_contourplot.h"
#include "components/chart/KVT_rchart.h"
#include "tests/support/pixel_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace {

using namespace kvt;
using test_support::InkBox;
using test_support::PixelSet;
using test_support::PixelsOf;
using test_support::Px;
using test_support::ReferenceTextBox;
using test_support::TextSize;
using vcl::TRect;

// Data area at control columns 20..280 and rows 10..190, x and y 0..10.
std::unique_ptr<TCustomRChart> LabelChart() {
    // Layer 0 sets the range of all layers at once, so a label moved to layer 3 still has a known
    // mapping. The axes are hidden so that only labels can put ink on the white data area, which
    // the searches for non-white pixels count on.
    auto chart = std::make_unique<TCustomRChart>(nullptr);
    chart->HandleNeeded();
    chart->SetMarginLeft(20);
    chart->SetMarginTop(10);
    chart->SetMarginRight(20);
    chart->SetMarginBottom(10);
    chart->SetBounds(0, 0, 300, 200);
    chart->ScaleX()->SetVisible(false);
    chart->ScaleY()->SetVisible(false);
    chart->SetLayerRange(0, 0, 0, 10, 10);
    return chart;
}

// Places the label in control pixels: without tlamNone the positions would be read as world
// values. The label belongs to the chart, so the returned reference is good only while the chart
// lives.
TTextLabel& PixelLabel(TCustomRChart& chart, int index, const std::string& caption, double x,
                       double y, TTxtLblMode mode) {
    TTextLabel& l = *chart.TextLabels(index);
    l.SetAttachToData(tlamNone);
    l.SetCaption(caption);
    l.SetPosX(x);
    l.SetPosY(y);
    l.SetMode(mode);
    l.SetVisible(true);
    return l;
}

// The corners are inserted twice, which the set absorbs. With exclusive edges the last row and
// column are bottom - 1 and right - 1: (0, 0, 3, 3) gives 8 pixels, the 3 x 3 square without its
// centre. The rectangle must not be empty, or the loops could add pixels outside it.
PixelSet RectOutline(int left, int top, int right, int bottom) { // right, bottom exclusive
    PixelSet s;
    for (int x = left; x < right; ++x) {
        s.insert({x, top});
        s.insert({x, bottom - 1});
    }
    for (int y = top; y < bottom; ++y) {
        s.insert({left, y});
        s.insert({right - 1, y});
    }
    return s;
}

TEST(ChartLabelTest, LabelsAtTheirStartValuesDrawNothing) {
    auto chart = LabelChart();
    chart->Paint();
    // The searched rectangle leaves out the edge columns 20 and 280 and the edge rows 10 and 190,
    // so 280 - 21 = 259 columns by 190 - 11 = 179 rows must be white.
    EXPECT_EQ(PixelsOf(*chart->Surface(), {21, 11, 280, 190}, Px(vcl::clWhite)).size(),
              259u * 179u);
}

TEST(ChartLabelTest, BoxLabelPlacesTextAboveItsAnchorInsideABorder) {
    auto chart = LabelChart();
    // Paint is not called after this: the checks read the surface right after the setters, so a
    // label change has to reach the surface without it.
    TTextLabel& l = PixelLabel(*chart, 1, "A", 100, 50, tlBox);
    l.SetAlignment(vcl::taLeftJustify);
    l.SetColorBkg(vcl::clYellow);
    const vcl::TFont& font = *l.Font();
    // Sizes are measured with the label's own font, since text metrics differ between machines.
    // With a height of 13 the box would cover rows 35 to 51 and the text rows 37 to 49.
    const int h = TextSize(font, "A").cy;
    const int w = TextSize(font, "A").cx;
    const vcl::TBitmap& s = *chart->Surface();
    // Box (96, 48 - H) .. (104 + width, 52), right and bottom edges exclusive.
    for (const auto& p : RectOutline(96, 48 - h, 104 + w, 52))
        EXPECT_EQ(s.ScanLine(p.second)[p.first], Px(vcl::clBlack)) << p.first << "," << p.second;
    // Column 97 lies between the border at 96 and the text starting at 100, and row 50 is just
    // under the text, so this pixel shows the plain fill. Row 52 is the first row outside the box.
    EXPECT_EQ(s.ScanLine(50)[97], Px(vcl::clYellow));
    EXPECT_EQ(s.ScanLine(52)[97], Px(vcl::clWhite));
    // The text's top-left corner at (100, 50 - H).
    EXPECT_EQ(InkBox(s, {97, 49 - h, 103 + w, 51}, Px(vcl::clYellow)),
              ReferenceTextBox(font, 100, 50 - h, "A"));
}

TEST(ChartLabelTest, VerticalAlignmentMovesTheBlockAboveOrAroundTheAnchor) {
    // Two lines: the box top lies 2 pixels above the block's top.
    struct Case {
        TVerticalAlignment align;
        int blockLines; // how many line heights the block's top lies above the anchor
    } const cases[] = {{vaBottom, 2}, {vaCenter, 1}, {vaTop, 0}};
    for (const Case& c : cases) {
        auto chart = LabelChart();
        TTextLabel& l = PixelLabel(*chart, 2, "one\ntwo", 150, 100, tlBox);
        l.SetVerticalAlignment(c.align);
        // The height measured for the whole caption serves as that of one line, as the box is
        // expected to be 2 * lh + 4 rows high. With lh = 13 it spans rows 72 to 102 for vaBottom,
        // 85 to 115 for vaCenter and 98 to 128 for vaTop, the end excluded.
        const int lh = TextSize(*l.Font(), "one\ntwo").cy;
        const TRect box = InkBox(*chart->Surface(), {21, 11, 280, 190}, Px(vcl::clWhite));
        EXPECT_EQ(box.Top, 100 - c.blockLines * lh - 2) << c.align;
        EXPECT_EQ(box.Bottom, 100 - c.blockLines * lh + 2 * lh + 2) << c.align;
    }
}

// The contour plot moves a block of several lines by one line height only, for vaTop
// and for vaCenter (half of it), where the chart moves it by the whole block.
TEST(ChartLabelTest, ContourPlotMovesASeveralLineBlockByOneLine) {
    struct Case {
        TVerticalAlignment align;
        int shiftHalves; // the downward shift of the block, in half line heights
    } const cases[] = {{vaBottom, 0}, {vaCenter, 1}, {vaTop, 2}};
    for (const Case& c : cases) {
        TContourPlot plot(nullptr);
        plot.HandleNeeded();
        plot.SetMarginLeft(20);
        plot.SetMarginTop(10);
        plot.SetMarginRight(20);
        plot.SetMarginBottom(10);
        plot.SetShadowWidth(0);
        plot.SetBounds(0, 0, 300, 200);
        plot.ScaleX()->SetVisible(false);
        plot.ScaleY()->SetVisible(false);
        plot.SetOnEstimateZVal(
            [](TObject*, double, double, int, int, double& z, std::uint8_t&) { z = 0; });
        TTextLabel& l = PixelLabel(plot, 2, "one\ntwo", 150, 100, tlBox);
        l.SetVerticalAlignment(c.align);
        plot.Paint();
        const int lh = TextSize(*l.Font(), "one\ntwo").cy;
        const vcl::TBitmap& s = *plot.Surface();
        const std::uint32_t surface = s.ScanLine(180)[30]; // one colour: z is constant
        const TRect box = InkBox(s, {21, 11, 280, 190}, surface);
        const int top = 100 + c.shiftHalves * lh / 2 - 2 * lh - 2;
        EXPECT_EQ(box.Top, top) << c.align;
        EXPECT_EQ(box.Bottom, top + 2 * lh + 4) << c.align;
    }
}

TEST(ChartLabelTest, SeveralLinesAreAlignedToTheWidestOne) {
    const std::string lines[] = {"a", "wide middle line", "mid"};
    const std::string caption = lines[0] + "\n" + lines[1] + "\n" + lines[2];
    for (vcl::TAlignment align : {vcl::taLeftJustify, vcl::taRightJustify, vcl::taCenter}) {
        auto chart = LabelChart();
        TTextLabel& l = PixelLabel(*chart, 1, caption, 150, 150, tlsimple);
        l.SetAlignment(align);
        // With neither background nor border, the text is the only ink, so each line can be
        // located by its non-white pixels.
        l.SetTransparent(true);
        const vcl::TFont& font = *l.Font();
        const int lh = TextSize(font, caption).cy;
        const int mw = TextSize(font, lines[1]).cx;
        const int x = align == vcl::taLeftJustify ? 150
                      : align == vcl::taCenter    ? 150 - mw / 2
                                                  : 150 - mw;
        for (int i = 0; i < 3; ++i) {
            const int w = TextSize(font, lines[i]).cx;
            const int d = align == vcl::taLeftJustify ? 0
                          : align == vcl::taCenter    ? (mw - w) / 2
                                                      : mw - w;
            // The block ends at the anchor: with lh = 13 the tops are 111, 124 and 137. The search
            // below covers one line's rows, so its neighbours cannot widen the box found.
            const int top = 150 - lh * (3 - i);
            const TRect expected = ReferenceTextBox(font, x + d, top, lines[i]);
            EXPECT_EQ(
                InkBox(*chart->Surface(), {x - 2, top, x + mw + 2, top + lh}, Px(vcl::clWhite)),
                expected)
                << align << " line " << i;
        }
    }
}

TEST(ChartLabelTest, ModesDrawTheirBoxesLinesAndShadows) {
    struct Case {
        const char* name;
        TTxtLblMode mode;
        bool transparent;
        bool border, fill, underline, shadow;
    } const cases[] = {
        {"simple", tlsimple, false, false, true, false, false},
        {"simple transparent: text only", tlsimple, true, false, false, false, false},
        {"box", tlBox, false, true, true, false, false},
        {"box transparent keeps its border", tlBox, true, true, false, false, false},
        {"underline", tlUnderline, false, false, true, true, false},
        {"shadow", tlShadow, false, true, true, false, true},
    };
    for (const Case& c : cases) {
        auto chart = LabelChart();
        TTextLabel& l = PixelLabel(*chart, 1, "Mm", 100, 100, c.mode);
        l.SetAlignment(vcl::taLeftJustify);
        // Each part gets its own colour so that single pixels can tell them apart; border and
        // underline share blue and are told apart by their rows.
        l.SetColorBkg(vcl::clYellow);
        l.SetColorBorder(vcl::clBlue);
        l.SetColorShadow(vcl::clLime);
        l.SetTransparent(c.transparent);
        const vcl::TBitmap& s = *chart->Surface();
        const int h = TextSize(*l.Font(), "Mm").cy;
        const int w = TextSize(*l.Font(), "Mm").cx;
        // Box (96, 98 - H) .. (104 + W, 102); the shadow box 3 right and down.
        const bool borderDrawn =
            s.ScanLine(101)[97] == Px(vcl::clBlue) && s.ScanLine(98 - h)[100] == Px(vcl::clBlue);
        EXPECT_EQ(borderDrawn, c.border) << c.name;
        EXPECT_EQ(s.ScanLine(99)[98] == Px(vcl::clYellow), c.fill) << c.name;
        // The box's own border lies on rows 98 - h and 101, so a full text width of blue on row
        // 100 can come only from the underline.
        const PixelSet underline = PixelsOf(s, {100, 100, 100 + w, 101}, Px(vcl::clBlue));
        EXPECT_EQ(underline.size() == static_cast<size_t>(w), c.underline) << c.name;
        // The shadow box runs from (99, 101 - h) to (107 + w, 105), ends excluded. Column 105 + w
        // is right of the box, whose last column is 103 + w, so the box cannot cover this pixel.
        EXPECT_EQ(s.ScanLine(104)[105 + w] == Px(vcl::clLime), c.shadow) << c.name;
        EXPECT_EQ(s.ScanLine(102)[101] == Px(vcl::clLime), c.shadow) << c.name; // under the box
        // Text is always drawn.
        EXPECT_FALSE(PixelsOf(s, {100, 100 - h, 100 + w, 100}, Px(vcl::clBlack)).empty()) << c.name;
    }
}

TEST(ChartLabelTest, HiddenLayersAndUnplaceablePositionsDrawNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        TTxtLblAttachMode attach;
        double x, y;
        bool hideLayer;
    } const cases[] = {
        {"layer 3 hidden", tlamBoth, 5, 5, true},
        {"NaN world", tlamBoth, nan, 5, false},
        {"infinite pixel", tlamNone, 100, inf, false},
        {"NaN pixel", tlamXOnly, 5, nan, false},
    };
    for (const Case& c : cases) {
        auto chart = LabelChart();
        TTextLabel& l = PixelLabel(*chart, 1, "hidden", c.x, c.y, tlBox);
        l.SetAttachToData(c.attach);
        l.SetLayer(3);
        // Layer 3 stays visible in the other rows, so there only the position can keep the label
        // off. An empty TRect means that no ink was found.
        chart->SetLayerVisible(3, !c.hideLayer);
        EXPECT_EQ(InkBox(*chart->Surface(), {21, 11, 280, 190}, Px(vcl::clWhite)), TRect{})
            << c.name;
    }
}

TEST(ChartLabelTest, WorldAttachedLabelFollowsItsLayer) {
    auto chart = LabelChart();
    // On this layer 50 is the middle, column 150 and row 100. Through a layer of 0..10 it would
    // land on column 1320, far outside the chart.
    chart->SetLayerRange(4, 0, 0, 100, 100);
    // The attach mode is left alone, so the test also relies on a new label being placed by world
    // values on both axes.
    TTextLabel& l = *chart->TextLabels(1);
    l.SetLayer(4);
    l.SetCaption("W");
    l.SetAlignment(vcl::taLeftJustify);
    l.SetMode(tlBox);
    l.SetPosX(50);
    l.SetPosY(50);
    l.SetVisible(true);
    int px = 0, py = 0;
    chart->WorldToPixel(4, 50, 50, px, py);
    const int h = TextSize(*l.Font(), "W").cy;
    EXPECT_EQ(InkBox(*chart->Surface(), {21, 11, 280, 190}, Px(vcl::clWhite)).Left, px - 4);
    EXPECT_EQ(InkBox(*chart->Surface(), {21, 11, 280, 190}, Px(vcl::clWhite)).Top, py - h - 2);
}

} // namespace
