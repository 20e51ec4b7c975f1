// The chart's painting pipeline: outer area, shadow, caption, scales, data area and
// frame, grid, mouse trace, events and when painting happens at all.

#include "components/chart/KVT_rchart.h"
#include "components/chart/chart_elements.h"
#include "components/palette/KVT_kvtcolors.h"
#include "platform/rtl_math.h"
#include "tests/support/pixel_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace kvt;
using test_support::InkBox;
using test_support::PixelSet;
using test_support::PixelsOf;
using test_support::Px;
using test_support::ReferenceTextBox;
using vcl::TBitmap;
using vcl::TRect;

// A chart with its window, the given size and margins, and no visible scales unless
// asked for, so that every pixel outside the data area is predictable.
std::unique_ptr<TCustomRChart> PlainChart(int w, int h, int ml, int mr, int mt, int mb,
                                          bool scales = false) {
    auto chart = std::make_unique<TCustomRChart>(nullptr);
    chart->HandleNeeded();
    chart->SetMarginLeft(ml);
    chart->SetMarginRight(mr);
    chart->SetMarginTop(mt);
    chart->SetMarginBottom(mb);
    chart->SetBounds(0, 0, w, h);
    chart->ScaleX()->SetVisible(scales);
    chart->ScaleY()->SetVisible(scales);
    chart->SetLayerRange(1, 0, 0, 10, 10);
    return chart;
}

// Every pixel of a rectangle's one-pixel outline, corners included.
PixelSet Outline(int left, int top, int right, int bottom) {
    PixelSet set;
    for (int x = left; x <= right; ++x) {
        set.insert({x, top});
        set.insert({x, bottom});
    }
    for (int y = top; y <= bottom; ++y) {
        set.insert({left, y});
        set.insert({right, y});
    }
    return set;
}

TEST(ChartPaintTest, DataAreaIsChartColourInsideAFrameOnTheWindColour) {
    auto chart = PlainChart(200, 120, 50, 20, 20, 40);
    chart->SetChartColor(0x00FFFF);
    chart->SetWindColor(0x804020);
    chart->Paint();
    const TBitmap& s = *chart->Surface();
    // Data area: columns 50..180, rows 20..80; its border in the frame colour.
    EXPECT_EQ(PixelsOf(s, {0, 0, 200, 120}, Px(vcl::clBlack)), Outline(50, 20, 180, 80));
    EXPECT_EQ(PixelsOf(s, {0, 0, 200, 120}, Px(0x00FFFF)).size(), 129u * 59u);
    EXPECT_EQ(PixelsOf(s, {0, 0, 200, 120}, Px(0x804020)).size(), 200u * 120u - 131u * 61u);
    EXPECT_EQ(chart->DataBitmap()->ScanLine(0)[0], Px(vcl::clBlack));
    EXPECT_EQ(chart->DataBitmap()->ScanLine(1)[1], Px(0x00FFFF));
}

TEST(ChartPaintTest, PaintLeavingOutTheDataAreaGivesTheSamePixelsAsTheWholeSurround) {
    // The caption, the scales and a handler all draw into the data area before the
    // data bitmap covers it.
    auto chart = PlainChart(300, 200, 50, 20, 20, 40, true);
    chart->SetShadowWidth(5);
    chart->SetCaption("inside the data area");
    chart->SetCaptionAnchorVert(cavChartCenter);
    chart->ScaleX()->SetScalePos(-30);
    chart->CrossHair()->SetMode(chBoth);
    chart->CrossHair()->SetPosX(5);
    chart->CrossHair()->SetPosY(5);
    auto handler = [](vcl::TObject*, vcl::TCanvas* c, int, int) {
        c->Brush()->SetColor(vcl::clRed);
        c->FillRect({40, 60, 120, 120});
    };
    chart->SetOnScalesRendered(handler);
    // Whatever the chart bitmap held before must not show through anywhere.
    chart->ChartBitmap()->Canvas()->Brush()->SetColor(vcl::clFuchsia);
    chart->ChartBitmap()->Canvas()->FillRect({0, 0, 300, 200});
    chart->Paint();
    TBitmap fast;
    fast.Assign(chart->Surface());
    // The straightforward pipeline: the whole surround, then the same data and crosshairs.
    TBitmap* cb = chart->ChartBitmap();
    chart->DrawSurround(cb->Canvas());
    cb->Canvas()->Draw(chart->MarginLeft(), chart->MarginTop(), *chart->DataBitmap());
    chart->DrawCrossHairs(0, 0, cb);
    ASSERT_EQ(fast.Width(), cb->Width());
    for (int y = 0; y < cb->Height(); ++y)
        ASSERT_TRUE(std::equal(fast.ScanLine(y), fast.ScanLine(y) + fast.Width(), cb->ScanLine(y)))
            << "row " << y;
}

TEST(ChartPaintTest, ShadowStyles) {
    struct Case {
        const char* name;
        int width;
        TShadowStyle style;
        int x, y;
        vcl::TColor expected;
    } const cases[] = {
        {"corner square top right", 4, ssFlying, 199, 0, vcl::clBtnFace},
        {"corner square bottom left", 4, ssFlying, 0, 119, vcl::clBtnFace},
        {"flying bottom strip", 4, ssFlying, 100, 119, vcl::clGrayText},
        {"flying right strip", 4, ssFlying, 199, 60, vcl::clGrayText},
        {"box bottom edge is the black pen", 4, ssBox, 100, 119, vcl::clBlack},
        {"box strip inside", 4, ssBox, 100, 118, vcl::clGrayText},
        {"outline top", 4, ssFlying, 100, 0, vcl::clBlack},
        {"outline right at W - SW", 4, ssFlying, 196, 60, vcl::clBlack},
        {"outline bottom at H - SW", 4, ssFlying, 100, 116, vcl::clBlack},
        {"no shadow, no outline", 0, ssFlying, 100, 0, vcl::clBtnFace},
        {"no shadow, no outline at the right", 0, ssBox, 199, 60, vcl::clBtnFace},
    };
    for (const Case& c : cases) {
        auto chart = PlainChart(200, 120, 50, 20, 20, 40);
        chart->SetShadowWidth(c.width);
        chart->SetShadowStyle(c.style);
        chart->Paint();
        EXPECT_EQ(chart->Surface()->ScanLine(c.y)[c.x], Px(c.expected)) << c.name;
    }
}

// The ends of the shadow strips beside the corner squares, SW = 4 on 200 x 120: a
// flying strip starts SW - 1 pixels in, square against its corner square; a box strip
// starts at the corner and runs in diagonally, outlined in black. 'F' corner square
// (button face), 'G' strip, '#' black.
TEST(ChartPaintTest, ShadowStripsEndBesideTheCornerSquares) {
    struct Case {
        TShadowStyle style;
        std::vector<std::string> bottomLeft; // x 0..5, y 117..119
        std::vector<std::string> topRight;   // x 196..199, y 0..5
    } const cases[] = {
        {ssFlying,
         {"FFFGGG", "FFFGGG", "FFFGGG"},
         {"#FFF", "#FFF", "#FFF", "#GGG", "#GGG", "#GGG"}},
        {ssBox, {"F#GGGG", "FF#GGG", "FFF###"}, {"#FFF", "##FF", "#G#F", "#GG#", "#GG#", "#GG#"}},
    };
    auto map = [](const TBitmap& b, int x0, int y0, int x1, int y1) {
        std::vector<std::string> rows;
        for (int y = y0; y <= y1; ++y) {
            std::string row;
            for (int x = x0; x <= x1; ++x) {
                const std::uint32_t p = b.ScanLine(y)[x];
                row += p == Px(vcl::clBtnFace)    ? 'F'
                       : p == Px(vcl::clGrayText) ? 'G'
                       : p == Px(vcl::clBlack)    ? '#'
                                                  : '?';
            }
            rows.push_back(row);
        }
        return rows;
    };
    for (const Case& c : cases) {
        auto chart = PlainChart(200, 120, 50, 20, 20, 40);
        chart->SetShadowWidth(4);
        chart->SetShadowStyle(c.style);
        chart->Paint();
        EXPECT_EQ(map(*chart->Surface(), 0, 117, 5, 119), c.bottomLeft) << c.style;
        EXPECT_EQ(map(*chart->Surface(), 196, 0, 199, 5), c.topRight) << c.style;
    }
}

TEST(ChartPaintTest, OnePixelBoxShadowTurnsTheWholeBorderBlack) {
    auto chart = PlainChart(200, 120, 50, 20, 20, 40);
    chart->SetShadowWidth(1);
    chart->SetShadowStyle(ssBox);
    chart->Paint();
    const PixelSet black = PixelsOf(*chart->Surface(), {0, 0, 200, 120}, Px(vcl::clBlack));
    for (const auto& p : Outline(0, 0, 199, 119))
        EXPECT_TRUE(black.count(p)) << p.first << "," << p.second;
}

TEST(ChartPaintTest, ShadowWidthIsLimitedAndTakesRoomFromTheDataArea) {
    auto chart = PlainChart(200, 120, 50, 20, 20, 40);
    for (auto [set, stored] : {std::pair{-3, 0}, {40, 32}, {7, 7}}) {
        chart->SetShadowWidth(set);
        EXPECT_EQ(chart->ShadowWidth(), stored);
    }
    EXPECT_EQ(chart->DataWidth(), 200 - 50 - 20 - 7 + 1);
    EXPECT_EQ(chart->DataHeight(), 120 - 20 - 40 - 7 + 1);
}

// The surround alone (DrawSurround on the chart bitmap): the caption stays visible
// wherever its anchor puts it.
TRect CaptionBox(TCustomRChart& chart) {
    chart.DrawSurround(chart.ChartBitmap()->Canvas());
    return InkBox(*chart.ChartBitmap(), {0, 0, chart.Width(), chart.Height()}, Px(vcl::clBtnFace));
}

TEST(ChartPaintTest, CaptionAnchorsAndAlignment) {
    const std::string text = "Caption";
    // W 300, H 200, margins 50, 20, 20, 40, shadow 6 (strips in the wind colour; its
    // black outline at x = 294 and y = 194 stays clear of the captions).
    struct Case {
        TCaptionAnchorHoriz h;
        TCaptionAnchorVert v;
        vcl::TAlignment align;
        int posX, posY;
        int x, y; // the anchor
    } const cases[] = {
        {cahControlLeft, cavControlTop, vcl::taLeftJustify, 3, 4, 3, 4},
        {cahChartLeft, cavChartTop, vcl::taLeftJustify, 3, 4, 3 + 50, 4 + 20},
        {cahChartCenter, cavChartCenter, vcl::taCenter, 3, 4, 3 + 50 + (300 - 50 - 20 - 6) / 2,
         4 + 20 + (200 - 20 - 40 - 6) / 2},
        // The bottom anchor does not subtract the shadow, the right one does.
        {cahChartRight, cavChartBottom, vcl::taRightJustify, 3, 4, 3 + 300 - 20 - 6, 4 + 200 - 40},
        {cahControlRight, cavControlBottom, vcl::taRightJustify, -10, -30, 300 - 10, 200 - 30},
    };
    for (const Case& c : cases) {
        auto chart = PlainChart(300, 200, 50, 20, 20, 40);
        chart->SetShadowWidth(6);
        chart->SetShadowBakColor(vcl::clBtnFace);
        chart->SetShadowColor(vcl::clBtnFace);
        chart->SetCaption(text);
        chart->SetCaptionPosX(c.posX);
        chart->SetCaptionPosY(c.posY);
        chart->SetCaptionAnchorHoriz(c.h);
        chart->SetCaptionAnchorVert(c.v);
        chart->SetCaptionAlignment(c.align);
        const int tw = test_support::TextSize(*chart->Font(), text).cx;
        const int left = c.align == vcl::taLeftJustify ? c.x
                         : c.align == vcl::taCenter    ? c.x - tw / 2
                                                       : c.x - tw;
        const TRect expected = ReferenceTextBox(*chart->Font(), left, c.y, text);
        chart->DrawSurround(chart->ChartBitmap()->Canvas());
        EXPECT_EQ(InkBox(*chart->ChartBitmap(), {1, 1, 294, 194}, Px(vcl::clBtnFace)), expected)
            << c.h << "/" << c.v;
    }
}

TEST(ChartPaintTest, CaptionTrimmingKeepsAShareOfTheCharactersAndAnEllipsis) {
    const std::string caption = "A rather long caption for a small chart";
    struct Case {
        int trim;
        bool trimmed;
    } const cases[] = {{0, false}, {100, false}, {50, true}, {5, true}};
    for (const Case& c : cases) {
        auto chart = PlainChart(300, 200, 50, 20, 20, 40);
        chart->SetCaption(caption);
        chart->SetCaptionAnchorHoriz(cahControlLeft);
        chart->SetCaptionAnchorVert(cavControlTop);
        chart->SetCaptionAlignment(vcl::taLeftJustify);
        chart->SetCaptionPosX(2);
        chart->SetCaptionPosY(2);
        chart->SetCaptionTrim(c.trim);
        const vcl::TFont& font = *chart->Font();
        std::string expectedText = caption;
        const int tw = test_support::TextSize(font, caption).cx;
        const int most = static_cast<int>(vcl::Round((300 - 50 - 20) * 0.01L * c.trim));
        if (c.trimmed) {
            ASSERT_GT(tw, most);
            const long long keep =
                vcl::Round(static_cast<long double>(caption.size()) * most / tw) - 2;
            expectedText = (keep > 0 ? caption.substr(0, keep) : "") + "...";
            EXPECT_LE(test_support::TextSize(font, expectedText).cx, most + 10);
        } else if (c.trim != 0) {
            ASSERT_LE(tw, most);
        }
        const TRect expected = ReferenceTextBox(font, 2, 2, expectedText);
        EXPECT_EQ(CaptionBox(*chart), expected) << c.trim;
    }
}

// Trimming shared the width out over the characters: an empty caption on a chart whose
// margins leave no room divided 0 by 0 and the paint raised EMathError.
TEST(ChartPaintTest, EmptyCaptionOnAChartWithoutRoomForItPaints) {
    for (int trim : {100, 5}) {
        auto chart = PlainChart(200, 120, 50, 20, 20, 40);
        chart->SetCaptionTrim(trim);
        chart->SetMarginLeft(150);
        chart->SetMarginRight(100);
        EXPECT_NO_THROW(chart->Paint());
        chart->SetCaption("x");
        EXPECT_NO_THROW(chart->Paint());
    }
}

TEST(ChartPaintTest, CaptionTrimSetterLimits) {
    auto chart = PlainChart(300, 200, 50, 20, 20, 40);
    for (auto [set, stored] : {std::pair{3, 5}, {250, 100}, {-7, 5}, {0, 0}, {1, 5}, {42, 42}}) {
        chart->SetCaptionTrim(set);
        EXPECT_EQ(chart->CaptionTrim(), stored) << set;
    }
}

TEST(ChartPaintTest, LayerOneAxisBaseLineLiesScalePosBelowTheDataArea) {
    auto chart = PlainChart(300, 200, 50, 20, 20, 40, true);
    chart->ScaleY()->SetVisible(false);
    chart->ScaleX()->SetScalePos(6);
    chart->ScaleX()->SetLabelType(ftNoFigs);
    chart->ScaleX()->SetShortTicks(false);
    chart->Paint();
    // Base line row: H - MB - SW + ScalePos = 166, columns ML .. W - MR - SW.
    const PixelSet row = PixelsOf(*chart->Surface(), {0, 166, 300, 167}, Px(vcl::clBlack));
    EXPECT_EQ(row.size(), 231u);
    EXPECT_TRUE(row.count({50, 166}));
    EXPECT_TRUE(row.count({280, 166}));
    // Nothing of the axis above its base line outside the data area.
    EXPECT_TRUE(PixelsOf(*chart->Surface(), {0, 161, 300, 166}, Px(vcl::clBlack)).empty());
}

TEST(ChartPaintTest, SuppressPaintPaintsOnlyWhenLifted) {
    auto chart = PlainChart(200, 120, 50, 20, 20, 40);
    int paints = 0;
    chart->SetOnScalesRendered([&](vcl::TObject*, vcl::TCanvas*, int, int) { ++paints; });
    chart->SuppressPaint(false); // not suppressed: nothing happens
    EXPECT_EQ(paints, 0);
    chart->SuppressPaint(true);
    chart->SetWindColor(vcl::clRed);
    chart->SetCaption("x");
    EXPECT_EQ(paints, 0);
    chart->SuppressPaint(false);
    EXPECT_EQ(paints, 1);
}

TEST(ChartPaintTest, InvisibleChartPaintsOnlyInDesignMode) {
    auto chart = PlainChart(200, 120, 50, 20, 20, 40);
    int paints = 0;
    chart->SetOnScalesRendered([&](vcl::TObject*, vcl::TCanvas*, int, int) { ++paints; });
    chart->SetVisible(false);
    paints = 0;
    chart->Paint();
    EXPECT_EQ(paints, 0);
    chart->SetDesigning(true);
    chart->Paint();
    EXPECT_EQ(paints, 1);
}

TEST(ChartPaintTest, ANewChartDoesNotPaintBeforeItsWindowExists) {
    TCustomRChart chart(nullptr);
    int paints = 0;
    chart.SetOnScalesRendered([&](vcl::TObject*, vcl::TCanvas*, int, int) { ++paints; });
    chart.SetShadowColor(vcl::clRed);
    chart.Paint();
    EXPECT_EQ(paints, 0);
    EXPECT_TRUE(chart.PaintSuppressed());
}

TEST(ChartPaintTest, RenderEventsGetTheCanvasOriginInControlPixels) {
    auto chart = PlainChart(200, 120, 50, 20, 20, 40);
    std::vector<std::string> calls;
    auto record = [&](const char* name) {
        return [&calls, name](vcl::TObject* sender, vcl::TCanvas*, int top, int left) {
            calls.push_back(std::string(name) + " " + std::to_string(top) + " " +
                            std::to_string(left) + (sender ? "" : " no sender"));
        };
    };
    chart->SetOnScalesRendered(record("scales"));
    chart->SetOnBeforeRenderData(record("before"));
    chart->SetOnDataRendered(record("data"));
    chart->Paint();
    EXPECT_EQ(calls, (std::vector<std::string>{"scales 0 0", "before 20 50", "data 20 50"}));
    calls.clear();
    TBitmap other(400, 300);
    chart->RenderData(&other, 7, 9, false, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"before 11 43", "data 11 43"}));
}

// Columns (x) of the data bitmap's row y that carry the grid colour.
std::set<int> GridColumns(const TBitmap& b, int y, vcl::TColor color) {
    std::set<int> xs;
    for (const auto& [x, yy] : PixelsOf(b, {0, y, b.Width(), y + 1}, Px(color)))
        xs.insert(x);
    return xs;
}

std::set<int> GridRows(const TBitmap& b, int x, vcl::TColor color) {
    std::set<int> ys;
    for (const auto& [xx, y] : PixelsOf(b, {x, 0, x + 1, b.Height()}, Px(color)))
        ys.insert(y);
    return ys;
}

TEST(ChartPaintTest, GridStylesAndDistances) {
    // Data area 101 x 101 pixels (columns 0..100 of the data bitmap), x and y 0..10:
    // ten pixels per unit.
    const vcl::TColor grid = 0x00FF00;
    auto chart = PlainChart(170, 160, 50, 20, 20, 40);
    chart->SetGridColor(grid);
    chart->SetGridDistX(2.5);
    chart->SetGridDistY(4);
    chart->SetGridStyle(2);
    const TBitmap& d = *chart->DataBitmap();
    ASSERT_EQ(d.Width(), 101);
    // Vertical lines at 0 (under the frame), 2.5, 5, 7.5.
    EXPECT_EQ(GridColumns(d, 50, grid), (std::set<int>{25, 50, 75}));
    EXPECT_TRUE(GridRows(d, 50, grid).size() >= 99u);
    chart->SetGridStyle(3); // horizontal at y = 0, 4, 8: rows 100 (frame), 60, 20
    EXPECT_EQ(GridRows(d, 33, grid), (std::set<int>{20, 60}));
    EXPECT_TRUE(GridColumns(d, 33, grid).empty());
    chart->SetGridStyle(1); // dots at the crossings only
    EXPECT_EQ(PixelsOf(d, {1, 1, 100, 100}, Px(grid)).size(), 3u * 2u);
    EXPECT_EQ(d.ScanLine(60)[50], Px(grid));
    chart->SetGridStyle(7); // both, dotted: some pixels of each line are left out
    const std::set<int> rows = GridRows(d, 50, grid);
    EXPECT_GT(rows.size(), 20u);
    EXPECT_LT(rows.size(), 99u);
    chart->SetGridStyle(8); // refused
    EXPECT_EQ(chart->GridStyle(), 7);

    // 4: both sets solid; 5: horizontal lines dotted; 6: vertical lines dotted. A line
    // is a row or column with more than 20 grid pixels inside the frame; a solid one
    // has all 99 of them, a dotted one about half.
    const struct {
        int style;
        bool vertical, horizontal, dotted;
    } styles[] = {{4, true, true, false}, {5, false, true, true}, {6, true, false, true}};
    for (const auto& c : styles) {
        chart->SetGridStyle(c.style);
        std::map<int, int> rows, columns;
        for (const auto& [x, y] : PixelsOf(d, {1, 1, 100, 100}, Px(grid))) {
            ++columns[x];
            ++rows[y];
        }
        std::set<int> lineRows, lineColumns;
        std::set<int> lengths;
        for (const auto& [y, n] : rows)
            if (n > 20) lineRows.insert(y), lengths.insert(n);
        for (const auto& [x, n] : columns)
            if (n > 20) lineColumns.insert(x), lengths.insert(n);
        EXPECT_EQ(lineRows, c.horizontal ? (std::set<int>{20, 60}) : std::set<int>{}) << c.style;
        EXPECT_EQ(lineColumns, c.vertical ? (std::set<int>{25, 50, 75}) : std::set<int>{})
            << c.style;
        for (int n : lengths) {
            if (c.dotted)
                EXPECT_LT(n, 70) << c.style;
            else
                EXPECT_GE(n, 99) << c.style;
        }
        EXPECT_EQ(chart->DataBitmap()->Canvas()->Pen()->Style(), vcl::psSolid) << c.style;
    }
}

TEST(ChartPaintTest, LogarithmicGridDistances) {
    const vcl::TColor grid = 0x00FF00;
    auto chart = PlainChart(170, 160, 50, 20, 20, 40);
    chart->SetLayerRange(1, 1, 0, 1000, 10); // three decades over 100 pixels
    chart->ScaleX()->SetLogarithmic(true);
    chart->SetGridColor(grid);
    chart->SetGridStyle(2);
    struct Case {
        double dist;
        std::set<int> columns;
    } const cases[] = {
        {-1, {33, 67}},                         // 10, 100 (1 lies under the frame)
        {-2, {10, 23, 33, 43, 57, 67, 77, 90}}, // 2, 5, 10, 20, 50, 100, 200, 500
    };
    for (const Case& c : cases) {
        chart->SetGridDistX(c.dist);
        EXPECT_EQ(GridColumns(*chart->DataBitmap(), 50, grid), c.columns) << c.dist;
    }
    // 1-2-5 steps from a low end of 1.6 (mantissa 2 after rounding) start at 2.
    chart->SetLayerRange(1, 1.6, 0, 1000, 10);
    chart->SetGridDistX(-2);
    EXPECT_EQ(GridColumns(*chart->DataBitmap(), 50, grid),
              (std::set<int>{3, 18, 28, 39, 53, 64, 75, 89}));
    chart->SetLayerRange(1, 1, 0, 1000, 10);
    chart->SetGridDistX(-3); // mantissas 1..9 of each decade: 8 lines per decade and 1 at 10, 100
    EXPECT_EQ(GridColumns(*chart->DataBitmap(), 50, grid).size(), 3u * 8u + 2u);
}

TEST(ChartPaintTest, TinyGridDistanceIsCappedAt1000Lines) {
    auto chart = PlainChart(170, 160, 50, 20, 20, 40);
    chart->SetGridColor(0x00FF00);
    chart->SetGridDistX(1e-9);
    chart->SetGridStyle(2);
    int rendered = 0;
    chart->SetOnDataRendered([&](vcl::TObject*, vcl::TCanvas*, int, int) { ++rendered; });
    chart->Paint(); // returns: at most 1000 lines are walked
    EXPECT_EQ(rendered, 1);
    chart->SetGridDistX(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(chart->GridDistX(), 1e-9);
}

TEST(ChartPaintTest, MouseTracePointsThatAreNotFiniteDrawNoLines) {
    auto chart = PlainChart(170, 160, 50, 20, 20, 40);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    chart->AddMouseTrace({1, 1, 0, vcl::clRed});
    chart->AddMouseTrace({nan, 5, 0, vcl::clRed});
    chart->AddMouseTrace({3, 3, 0, vcl::clRed});
    chart->AddMouseTrace({3, inf, 0, vcl::clRed});
    chart->AddMouseTrace({5, 1, 0, vcl::clRed});
    chart->AddMouseTrace({8, 1, 0, vcl::clRed}); // the one finite segment
    chart->Paint();
    EXPECT_EQ(PixelsOf(*chart->DataBitmap(), {0, 0, 101, 101}, Px(vcl::clRed)),
              test_support::LinePixels(50, 90, 80, 90));
}

TEST(ChartPaintTest, MouseTraceLinesWithGapsAndInversion) {
    auto chart = PlainChart(170, 160, 50, 20, 20, 40);
    // Ten pixels per unit; data bitmap pixel (10 x, 100 - 10 y).
    ASSERT_TRUE(chart->AddMouseTrace({1, 5, 0, vcl::clRed}));
    ASSERT_TRUE(chart->AddMouseTrace({4, 5, kTraceNoLineToNext, vcl::clRed}));
    ASSERT_TRUE(chart->AddMouseTrace({4, 2, 0, vcl::clRed})); // no line to it
    ASSERT_TRUE(chart->AddMouseTrace({6, 2, kTraceInvertLine, vcl::clWhite}));
    chart->Paint();
    const TBitmap& d = *chart->DataBitmap();
    EXPECT_EQ(PixelsOf(d, {0, 0, 101, 101}, Px(vcl::clRed)),
              test_support::LinePixels(10, 50, 40, 50));
    // The inverting white line over the white data area turns black: (40, 80)..(59, 80).
    EXPECT_EQ(PixelsOf(d, {1, 1, 100, 100}, Px(vcl::clBlack)),
              test_support::LinePixels(40, 80, 60, 80));
    chart->ClearMouseTrace();
    for (int i = 0; i < kMouseTraceCapacity; ++i)
        chart->AddMouseTrace({0, 0, 0, 0});
    EXPECT_FALSE(chart->AddMouseTrace({0, 0, 0, 0}));
    EXPECT_EQ(chart->MouseTraceCount(), kMouseTraceCapacity);
}

TEST(ChartPaintTest, WorldPointsFarOutsideDrawAtTheEdgesWithoutOverflow) {
    // World points near the pixel limits reach every user of the mapping: elements,
    // mouse trace, crosshairs, text labels and the grid.
    auto chart = PlainChart(170, 160, 50, 20, 20, 40);
    const double far = 1e300;
    TrcChartItem line;
    line.Kind = cikLine;
    line.X1 = 5;
    line.Y1 = 5;
    line.X2 = far;
    line.Y2 = 5;
    line.PenColor = vcl::clRed;
    chart->AddDataItem(line);
    chart->AddMouseTrace({5, 5, 0, vcl::clBlue});
    chart->AddMouseTrace({5, -far, 0, vcl::clBlue});
    chart->CrossHairs(1)->SetMode(chCrossBox);
    chart->CrossHairs(1)->SetPosX(-far);
    chart->CrossHairs(1)->SetPosY(far);
    TTextLabel& label = *chart->TextLabels(1);
    label.SetAttachToData(tlamBoth);
    label.SetCaption("far");
    label.SetPosX(far);
    label.SetPosY(-far);
    label.SetMode(tlBox);
    chart->SetGridDistX(far);
    chart->SetGridStyle(2);
    chart->Paint();
    const TBitmap& d = *chart->DataBitmap();
    // From (50, 50) to the right edge and to the bottom edge (the trace drawn last).
    EXPECT_EQ(PixelsOf(d, {1, 1, 100, 100}, Px(vcl::clRed)),
              test_support::LinePixels(51, 50, 100, 50));
    EXPECT_EQ(PixelsOf(d, {1, 1, 100, 100}, Px(vcl::clBlue)),
              test_support::LinePixels(50, 50, 50, 100));
}

} // namespace

namespace {

// Each layer's scales lie ScalePos pixels beyond their edge of the data area: odd
// layers below and left of it, even ones above and right (layers 2 to 4 are put below
// and left by the layout preset).
TEST(ChartPaintTest, ScalesOfEachLayerLieAtTheirEdgeOfTheDataArea) {
    // Data area columns 200..450, rows 100..350.
    struct Case {
        int layer;
        bool x;
        int pos;  // ScalePos
        int line; // the base line's row (x) or column (y)
    } const cases[] = {
        {1, true, 5, 355},    // below: DataBottom + pos
        {1, false, 5, 195},   // left: ML - pos
        {6, true, 60, 40},    // above: MT - pos
        {6, false, 100, 550}, // right: DataRight + pos
        {7, true, 90, 440},   {7, false, 150, 50},
    };
    for (const Case& c : cases) {
        auto chart = PlainChart(600, 500, 200, 150, 100, 150);
        TScaleProps& p = c.x ? static_cast<TScaleProps&>(*chart->ScalePropsX(c.layer))
                             : static_cast<TScaleProps&>(*chart->ScalePropsY(c.layer));
        chart->SetLayerRange(c.layer, 0, 0, 10, 10);
        p.SetScalePos(c.pos);
        p.SetLabelType(ftNoFigs);
        p.SetVisible(true);
        chart->Paint();
        const std::uint32_t colour = Px(BasicColors[c.layer - 1]);
        const TRect along =
            c.x ? TRect{0, c.line, 600, c.line + 1} : TRect{c.line, 0, c.line + 1, 500};
        const PixelSet line = PixelsOf(*chart->Surface(), along, colour);
        const PixelSet expected = c.x ? test_support::LinePixels(200, c.line, 451, c.line)
                                      : test_support::LinePixels(c.line, 100, c.line, 351);
        EXPECT_EQ(line, expected) << "layer " << c.layer << (c.x ? " x" : " y");
    }
}

} // namespace
