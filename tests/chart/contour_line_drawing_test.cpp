// Contour lines on pixels: the canvas draws them by its line rules from their rounded
// points, labels stay apart and inside the data area with the line broken under them,
// and the plot adds exactly its lines to the picture it draws without them.

#include "components/chart/KVT_contourplot.h"
#include "components/chart/detail/contour_labels.h"
#include "components/chart/detail/contour_line_drawing.h"
#include "components/chart/detail/contour_lines.h"
#include "tests/support/pixel_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace kvt;
using test_support::Px;

// ---- lines on a small bitmap ------------------------------------------------------

struct PenCase {
    const char* name;
    int width;
    vcl::TPenStyle style;
    vcl::TPenMode mode;
};

class ContourLinePixels : public ::testing::TestWithParam<PenCase> {};

// z = x^2 + y^2 on 9 x 9 pivots over [-2, 2]^2, mapped to a 48 x 44 bitmap with 10
// pixels per unit and y upwards.
TEST_P(ContourLinePixels, HitThePixelsOfPolylinesThroughTheRoundedPoints) {
    const PenCase& pen = GetParam();
    std::vector<double> z(81);
    std::vector<std::uint8_t> mask(81, 0);
    detail::ContourGrid g;
    g.nx = g.ny = 9;
    g.xLow = g.yLow = -2;
    g.dx = g.dy = 0.5;
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 9; ++j)
            z[g.Index(i, j)] = g.X(i) * g.X(i) + g.Y(j) * g.Y(j);
    g.z = z.data();
    g.mask = mask.data();
    const std::vector<double> levels = {0.3, 1.1, 2.5, 3.7};
    const std::vector<TContourLevelLines> lines = detail::TraceContourLines(g, levels);
    const detail::ContourAxis xAxis{AxisMap(10.0L, 23.4L)};
    const detail::ContourAxis yAxis{AxisMap(-10.0L, 21.6L)};

    vcl::TPen style;
    style.SetColor(0x3366CC);
    style.SetWidth(pen.width);
    style.SetStyle(pen.style);
    style.SetMode(pen.mode);
    vcl::TBitmap drawn(48, 44), expected(48, 44);
    for (vcl::TBitmap* b : {&drawn, &expected}) {
        b->Canvas()->Brush()->SetColor(0xF0F0F0);
        b->Canvas()->FillRect({0, 0, 48, 44});
    }
    detail::ContourLineStyle lineStyle;
    lineStyle.pen = &style;
    detail::DrawContourLines(*drawn.Canvas(), lines, xAxis, yAxis, 0, 0, lineStyle);

    // Every vertex rounded, none left out, one Polyline per line.
    expected.Canvas()->Pen()->Assign(&style);
    for (const TContourLevelLines& level : lines)
        for (const TContourPolyline& line : level.Lines) {
            std::vector<vcl::TPoint> points;
            for (const TContourPoint& p : line.Points)
                points.push_back({static_cast<int>(std::nearbyint(10 * p.X + 23.4)),
                                  static_cast<int>(std::nearbyint(-10 * p.Y + 21.6))});
            expected.Canvas()->Polyline(points);
        }
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 48; ++x)
            ASSERT_EQ(drawn.ScanLine(y)[x], expected.ScanLine(y)[x]) << "pixel " << x << ", " << y;
    EXPECT_GT(test_support::InkPixels(drawn, Px(0xF0F0F0)).size(), 40u);
}

INSTANTIATE_TEST_SUITE_P(Pens, ContourLinePixels,
                         ::testing::Values(PenCase{"Solid", 1, vcl::psSolid, vcl::pmCopy},
                                           PenCase{"Dash", 1, vcl::psDash, vcl::pmCopy},
                                           PenCase{"Dot", 1, vcl::psDot, vcl::pmCopy},
                                           PenCase{"Wide", 3, vcl::psSolid, vcl::pmCopy},
                                           PenCase{"Xor", 1, vcl::psSolid, vcl::pmXor}),
                         [](const ::testing::TestParamInfo<PenCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ContourLinePixels, VerticalLineOfAPlaneLeavesOutItsEndPoint) {
    // z = x over [0, 4] x [0, 5]: level 1.5 at pixel column 15, running down from row 5
    // (y = 5) to row 30 (y = 0), which the line rule leaves out.
    std::vector<double> z(5 * 6);
    std::vector<std::uint8_t> mask(z.size(), 0);
    detail::ContourGrid g;
    g.nx = 5;
    g.ny = 6;
    g.dx = g.dy = 1;
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 6; ++j)
            z[g.Index(i, j)] = g.X(i);
    g.z = z.data();
    g.mask = mask.data();
    const std::vector<TContourLevelLines> lines = detail::TraceContourLines(g, {{1.5}});
    vcl::TBitmap b(40, 40);
    b.Canvas()->Brush()->SetColor(vcl::clWhite);
    b.Canvas()->FillRect({0, 0, 40, 40});
    const vcl::TPen pen;
    detail::ContourLineStyle style;
    style.pen = &pen;
    detail::DrawContourLines(*b.Canvas(), lines, {AxisMap(10.0L, 0.0L)}, {AxisMap(-5.0L, 30.0L)}, 0,
                             0, style);
    EXPECT_EQ(test_support::InkPixels(b, Px(vcl::clWhite)),
              test_support::LinePixels(15, 5, 15, 30));
}

// ---- pixels of the vertices ----------------------------------------------------------

TEST(ContourLinePixels, FastRoundingGivesTheAxisPixelOfEveryValue) {
    // Seeded random axes and values, and values whose pixel is exactly halfway between
    // two (scale 2, offset 0.5 at whole numbers), which the fast rounding must leave to
    // the axis.
    std::mt19937_64 random(20270105);
    std::uniform_real_distribution<double> scale(-2000, 2000), offset(-5000, 5000), value(-50, 50);
    struct AxisCase {
        detail::ContourAxis axis;
        std::vector<double> values;
    };
    std::vector<AxisCase> cases;
    for (int a = 0; a < 200; ++a) {
        AxisCase c{{AxisMap(scale(random), offset(random))}, {}};
        for (int n = 0; n < 500; ++n)
            c.values.push_back(value(random));
        cases.push_back(std::move(c));
    }
    AxisCase ties{{AxisMap(2.0L, 0.5L)}, {}};
    for (int n = -20; n <= 20; ++n)
        ties.values.push_back(n);
    cases.push_back(ties);
    // Beyond the fast range, logarithmic, NaN and infinite values.
    cases.push_back({{AxisMap(1e12L, 0.0L)}, {1.0, -3.5, 1e300}});
    cases.push_back({{AxisMap(100.0L, 7.0L, true, -3)}, {0.5, 1.0, 1e-200, 1e3}});
    cases.push_back(
        {{AxisMap(10.0L, 0.0L)},
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}});
    for (const AxisCase& c : cases) {
        const detail::LinePixelRounder rounder(c.axis);
        for (double v : c.values)
            ASSERT_EQ(rounder(v), c.axis.Pixel(v))
                << "value " << v << " scale " << static_cast<double>(c.axis.map.Scale())
                << " offset " << static_cast<double>(c.axis.map.Offset());
    }
}

// ---- labels -----------------------------------------------------------------------

TEST(ContourLabels, BreakPolylineCutsWhereTheLineMeetsEachBox) {
    struct Case {
        const char* name;
        std::vector<vcl::TPoint> line;
        std::vector<vcl::TRect> boxes;
        std::vector<std::vector<vcl::TPoint>> pieces;
    };
    const Case cases[] = {
        {"no box", {{0, 0}, {10, 0}, {10, 10}}, {}, {{{0, 0}, {10, 0}, {10, 10}}}},
        {"box across one segment",
         {{0, 5}, {40, 5}},
         {{10, 0, 20, 10}},
         {{{0, 5}, {10, 5}}, {{20, 5}, {40, 5}}}},
        {"two boxes on a bent line",
         {{0, 5}, {40, 5}, {40, 45}},
         {{10, 0, 20, 10}, {35, 20, 45, 30}},
         {{{0, 5}, {10, 5}}, {{20, 5}, {40, 5}, {40, 20}}, {{40, 30}, {40, 45}}}},
        {"line starting inside a box", {{5, 5}, {30, 5}}, {{0, 0, 10, 10}}, {{{10, 5}, {30, 5}}}},
        {"line inside a box", {{2, 2}, {8, 8}}, {{0, 0, 10, 10}}, {}},
        {"box beside the line", {{0, 5}, {40, 5}}, {{10, 7, 20, 10}}, {{{0, 5}, {40, 5}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detail::BreakPolyline(c.line, c.boxes), c.pieces);
    }
}

TEST(ContourLabels, PlacedInsideTheAreaApartAndOnlyOnLongerLines) {
    // Horizontal lines 12 pixels apart across a 300-pixel area, and a short one.
    std::vector<std::vector<detail::PixelLine>> lines(4);
    for (int k = 0; k < 3; ++k)
        lines[k].push_back({{-50, 20 + 12 * k}, {350, 20 + 12 * k}});
    lines[3].push_back({{100, 150}, {130, 150}});
    const std::vector<vcl::TSize> sizes(4, vcl::TSize{24, 13});
    const vcl::TRect area = {0, 0, 300, 200};
    const std::vector<detail::ContourLabelBox> boxes =
        detail::PlaceContourLabels(lines, sizes, area);
    ASSERT_FALSE(boxes.empty());
    bool onLevel[4] = {};
    for (std::size_t a = 0; a < boxes.size(); ++a) {
        const vcl::TRect& r = boxes[a].box;
        onLevel[boxes[a].level] = true;
        EXPECT_EQ(r.Width(), 24 + 2 * detail::kLabelGap);
        EXPECT_EQ(r.Height(), 13);
        EXPECT_TRUE(r.Left > 0 && r.Top > 0 && r.Right < 299 && r.Bottom < 199);
        for (std::size_t b = 0; b < a; ++b) {
            const vcl::TRect& s = boxes[b].box;
            EXPECT_TRUE(r.Right < s.Left || s.Right < r.Left || r.Bottom < s.Top ||
                        s.Bottom < r.Top)
                << "boxes " << a << " and " << b << " touch";
        }
    }
    EXPECT_TRUE(onLevel[0]);
    // The neighbouring lines run closer than a box is high: their labels move aside.
    EXPECT_TRUE(onLevel[1]);
    // 30 pixels are shorter than three boxes.
    EXPECT_FALSE(onLevel[3]);
    // The same lines give the same labels.
    const std::vector<detail::ContourLabelBox> again =
        detail::PlaceContourLabels(lines, sizes, area);
    ASSERT_EQ(again.size(), boxes.size());
    for (std::size_t a = 0; a < boxes.size(); ++a)
        EXPECT_EQ(again[a].box, boxes[a].box);
}

// ---- the plot ---------------------------------------------------------------------

// A 240 x 180 plot of z = x^2 + y^2 over [-2, 2]^2, iso levels 0.5 .. 3.5 every 0.5.
struct CountingPlot {
    CountingPlot() : plot(std::make_unique<TContourPlot>(nullptr)) {
        plot->SetBounds(0, 0, 240, 180);
        plot->SetIsoLow(0);
        plot->SetIsoHigh(4);
        plot->SetIsoDist(0.5);
        plot->SetOnEstimateZVal(
            [this](vcl::TObject*, double x, double y, int, int, double& z, std::uint8_t&) {
                ++calls;
                z = x * x + y * y;
            });
        plot->SetRange(-2, -2, 2, 2);
        plot->SetPivotResolution(100);
        plot->HandleNeeded();
        plot->Paint();
    }
    std::vector<std::uint32_t> Picture() const {
        const vcl::TBitmap& s = *plot->Surface();
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < s.Height(); ++y)
            pixels.insert(pixels.end(), s.ScanLine(y), s.ScanLine(y) + s.Width());
        return pixels;
    }
    std::unique_ptr<TContourPlot> plot;
    int calls = 0;
};

struct PlotLineCase {
    const char* name;
    TContourLineColorMode colorMode;
    int width;
};

class ContourLinePlot : public ::testing::TestWithParam<PlotLineCase> {};

TEST_P(ContourLinePlot, AddsExactlyItsLinesOverTheSurface) {
    const PlotLineCase& c = GetParam();
    CountingPlot p;
    const std::vector<std::uint32_t> surface = p.Picture();
    p.plot->ContourLinePen()->SetColor(0x204080);
    p.plot->ContourLinePen()->SetWidth(c.width);
    p.plot->SetContourLineColorMode(c.colorMode);
    // Settings of lines not shown change nothing.
    EXPECT_EQ(p.Picture(), surface);
    p.plot->SetShowContourLines(true);
    const std::vector<std::uint32_t> withLines = p.Picture();
    EXPECT_NE(withLines, surface);

    // The lines handed out are those drawn, and asking for them calls no handler.
    const int calls = p.calls;
    const std::vector<TContourLevelLines> lines = p.plot->AllContourLines();
    EXPECT_EQ(p.calls, calls);
    ASSERT_EQ(lines.size(), 8u); // 0, 0.5, ... 3.5 (level 0 has none)
    EXPECT_TRUE(lines[0].Lines.empty());
    for (std::size_t k = 1; k < lines.size(); ++k) {
        EXPECT_DOUBLE_EQ(lines[k].Level, 0.5 * k);
        ASSERT_EQ(lines[k].Lines.size(), 1u);
        EXPECT_TRUE(lines[k].Lines[0].Closed);
        EXPECT_EQ(p.plot->ContourLines(lines[k].Level)[0].Points, lines[k].Lines[0].Points);
    }

    // The same lines drawn with the canvas onto the picture without them.
    vcl::TBitmap expected(240, 180);
    for (int y = 0; y < 180; ++y)
        std::copy(surface.begin() + y * 240, surface.begin() + (y + 1) * 240, expected.ScanLine(y));
    vcl::TCanvas* canvas = expected.Canvas();
    canvas->Pen()->SetWidth(c.width);
    for (const TContourLevelLines& level : lines) {
        const int k =
            static_cast<int>(std::nearbyint(level.Level * p.plot->ColorArray()->Size() / 4.0));
        canvas->Pen()->SetColor(
            c.colorMode == clcPen ? 0x204080 : p.plot->ColorArray()->Color(std::clamp(k, 1, 1000)));
        for (const TContourPolyline& line : level.Lines) {
            std::vector<vcl::TPoint> points;
            for (const TContourPoint& v : line.Points) {
                vcl::TPoint q;
                p.plot->WorldToPixel(1, v.X, v.Y, q.X, q.Y);
                points.push_back(q);
            }
            canvas->Polyline(points);
        }
    }
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 240; ++x)
            ASSERT_EQ(withLines[y * 240 + x], expected.ScanLine(y)[x]) << x << ", " << y;

    // Off again: the picture without lines.
    p.plot->SetShowContourLines(false);
    EXPECT_EQ(p.Picture(), surface);
}

INSTANTIATE_TEST_SUITE_P(Looks, ContourLinePlot,
                         ::testing::Values(PlotLineCase{"PenColour", clcPen, 1},
                                           PlotLineCase{"LevelColour", clcLevelColor, 1},
                                           PlotLineCase{"WidePen", clcPen, 2}),
                         [](const ::testing::TestParamInfo<PlotLineCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ContourLinePlot, OwnLevelsReplaceTheIsoLevels) {
    CountingPlot p;
    EXPECT_EQ(p.plot->ContourLevels().size(), 8u);
    p.plot->SetContourLineLevels({2.25, 1.0});
    EXPECT_EQ(p.plot->ContourLevels(), (std::vector<double>{2.25, 1.0}));
    const std::vector<TContourLevelLines> lines = p.plot->AllContourLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Level, 2.25);
    ASSERT_EQ(lines[0].Lines.size(), 1u);
    // The circle of radius 1.5, within the interpolation error of 0.04 pivot spacing.
    for (const TContourPoint& v : lines[0].Lines[0].Points)
        EXPECT_NEAR(std::hypot(v.X, v.Y), 1.5, 0.01);
}

TEST(ContourLinePlot, LabelsBreakTheirLineAndStayInsideTheFrame) {
    CountingPlot p;
    p.plot->SetContourLineLevels({1.0, 3.0});
    p.plot->SetShowContourLines(true);
    const std::vector<std::uint32_t> lines = p.Picture();
    p.plot->SetContourLabels(true);
    const std::vector<std::uint32_t> labelled = p.Picture();
    EXPECT_NE(labelled, lines);
    // Only pixels inside the data area, off its frame, change.
    const int left = p.plot->MarginLeft(), top = p.plot->MarginTop();
    const int right = left + p.plot->DataWidth() - 1, bottom = top + p.plot->DataHeight() - 1;
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 240; ++x)
            if (labelled[y * 240 + x] != lines[y * 240 + x]) {
                EXPECT_TRUE(x > left && x < right && y > top && y < bottom) << x << ", " << y;
            }
    // Both levels are written ("1.0" and "3.0" with one decimal of the iso range 0..4).
    EXPECT_EQ(p.plot->ContourLabelDecPlaces(), -2);
    p.plot->SetContourLabelDecPlaces(-7);
    EXPECT_EQ(p.plot->ContourLabelDecPlaces(), -2);
}

} // namespace
