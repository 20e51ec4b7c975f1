// The chart's element lists: appending with the layer and text-index checks, the text
// tables, the order and filters of the replay with its events, and elements drawn
// through a chart's own layer mapping, monochrome and at an offset origin.

#include "components/chart/KVT_rchart.h"
#include "components/chart/chart_elements.h"
#include "platform/printers.h"
#include "tests/chart/element_items.h"
#include "tests/platform/canvas_test_support.h"
#include "tests/support/pixel_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace kvt;
using canvas_test::PixelMap;
using test_support::Px;
using Map = std::vector<std::string>;

// 200 x 150 with margins 50, 20, 20, 40: the data area is 131 x 91 pixels, columns
// 50..180 and rows 20..110. Layer 1 spans 0..130 by 0..90, one world unit per pixel,
// so world (x, y) is data pixel (x, 90 - y).
std::unique_ptr<TCustomRChart> MakeChart() {
    auto chart = std::make_unique<TCustomRChart>(nullptr);
    chart->HandleNeeded();
    // The right and bottom margins are taken off the size: 200 - 20 = 180 and 150 - 40 = 110 are
    // the last column and row of the data area. Columns 50 to 180 are 131 pixels but 130 steps,
    // which is why a range of 0 to 130 gives one unit per pixel.
    chart->SetBounds(0, 0, 200, 150);
    chart->SetMarginLeft(50);
    chart->SetMarginRight(20);
    chart->SetMarginTop(20);
    chart->SetMarginBottom(40);
    // Layer 0 sets all layers, so an element moved to another layer still maps in the same way.
    chart->SetLayerRange(0, 0, 0, 130, 90);
    return chart;
}

using element_test::Item;

// ===================================================================================
// Appending
// ===================================================================================

TEST(ChartElementList, AppendReturnsTheIndexAndKeepsACopy) {
    auto chart = MakeChart();
    TrcChartItem item = Item(cikLine, 1, 2, 3, 4);
    EXPECT_EQ(chart->AddDataItem(item), 0);
    item.X1 = 9;
    EXPECT_EQ(chart->AddDataItem(item), 1);
    EXPECT_EQ(chart->AddAnnotation(item), 0);
    ASSERT_EQ(chart->DataItemCount(), 2);
    EXPECT_EQ(chart->DataItems()[0].X1, 1);
    EXPECT_EQ(chart->DataItems()[1].X1, 9);
    EXPECT_EQ(chart->AnnotationCount(), 1);
    chart->SetDataItemCount(1);
    EXPECT_EQ(chart->DataItemCount(), 1);
    chart->SetDataItemCount(5); // cannot grow
    // Like the larger count, a negative one is ignored and not taken as 0.
    chart->SetDataItemCount(-1);
    EXPECT_EQ(chart->DataItemCount(), 1);
    chart->SetAnnotationCount(0);
    EXPECT_EQ(chart->AnnotationCount(), 0);
}

TEST(ChartElementList, ElementsOutsideTheDataModelAreRefusedWithAMessage) {
    struct Case {
        std::uint8_t kind;
        // For the two text kinds PenWidth holds the index into the text table instead of a width,
        // so 0 to 50 is its range there. For a line it is a plain width, and 99 passes.
        int layer, penWidth;
        const char* message; // nullptr: accepted
    } const cases[] = {
        {cikLine, 0, 1, "Element layer 0 is out of range (1..16)"},
        {cikLine, 17, 1, "Element layer 17 is out of range (1..16)"},
        {cikLine, 16, 99, nullptr}, // pen width of a line: no text index
        {cikText, 1, 51, "Element text index 51 is out of range (0..50)"},
        {cikTextOffset, 1, -1, "Element text index -1 is out of range (0..50)"},
        {cikText, 1, 50, nullptr},
        {cikTextOffset, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        for (const bool annotation : {false, true}) {
            auto chart = MakeChart();
            TrcChartItem item = Item(c.kind, 1, 1);
            item.Layer = c.layer;
            item.PenWidth = c.penWidth;
            auto add = [&] {
                return annotation ? chart->AddAnnotation(item) : chart->AddDataItem(item);
            };
            const int count = annotation ? chart->AnnotationCount() : chart->DataItemCount();
            if (c.message == nullptr) {
                EXPECT_EQ(add(), 0);
                continue;
            }
            try {
                add();
                ADD_FAILURE() << c.message;
            } catch (const EKVTRChartError& e) {
                EXPECT_STREQ(e.what(), c.message);
            }
            // A refused element must leave the list as it was, so the check has to come before the
            // append.
            EXPECT_EQ(annotation ? chart->AnnotationCount() : chart->DataItemCount(), count);
        }
    }
}

TEST(ChartElementList, TextTablesHoldEntriesOneToFifty) {
    auto chart = MakeChart();
    chart->SetDataText(1, "first");
    chart->SetDataText(50, "last");
    // Writes to entries outside 1 to 50 are dropped without an error and reads there give an empty
    // text, while an element with text index 51 is refused with an exception.
    chart->SetDataText(0, "nowhere");
    chart->SetDataText(51, "nowhere");
    chart->SetAnnotationText(2, "note");
    EXPECT_EQ(chart->DataText(1), "first");
    EXPECT_EQ(chart->DataText(50), "last");
    EXPECT_EQ(chart->DataText(0), "");
    EXPECT_EQ(chart->DataText(51), "");
    // DataTexts gives the table itself and counts from 0, whereas DataText counts from 1: entry 1
    // is element 0.
    EXPECT_EQ(chart->DataTexts()[0], "first");
    EXPECT_EQ(chart->AnnotationText(2), "note");
    EXPECT_EQ(chart->DataText(2), "");
}

// ===================================================================================
// Replay order, filters and events
// ===================================================================================

struct OrderCase {
    bool dataOnTop, annotationsVisible, textOnTop;
    std::vector<std::tuple<bool, int>> expected; // (annotation, index)
};

class ChartElementOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(ChartElementOrder, ListsReplayInTheirOrder) {
    const OrderCase& c = GetParam();
    auto chart = MakeChart();
    chart->AddDataItem(Item(cikLine, 1, 1, 2, 2));
    chart->AddDataItem(Item(cikText, 5, 5));
    // Annotations: a text, a rectangle, a text with offset, a line.
    chart->AddAnnotation(Item(cikText, 5, 5));
    chart->AddAnnotation(Item(cikRectangle, 1, 1, 9, 9));
    chart->AddAnnotation(Item(cikTextOffset, 5, 5));
    chart->AddAnnotation(Item(cikLine, 1, 1, 2, 2));
    chart->SetDataOnTop(c.dataOnTop);
    chart->SetAnnotationsVisible(c.annotationsVisible);
    chart->SetTextOnTop(c.textOnTop);
    std::vector<std::tuple<bool, int>> seen;
    // The handler is set after all elements and flags, so a repaint caused by one of those setters
    // would add nothing to the list; what follows is the record of one Paint.
    chart->SetOnBeforeRenderChartItem(
        [&](TObject* sender, TrcChartItem&, int index, bool isAnnotation) {
            EXPECT_EQ(sender, chart.get());
            seen.emplace_back(isAnnotation, index);
        });
    chart->Paint();
    EXPECT_EQ(seen, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, ChartElementOrder,
    testing::Values(OrderCase{false,
                              true,
                              true,
                              {{false, 0}, {false, 1}, {true, 1}, {true, 3}, {true, 0}, {true, 2}}},
                    OrderCase{false,
                              true,
                              false,
                              {{false, 0}, {false, 1}, {true, 0}, {true, 1}, {true, 2}, {true, 3}}},
                    OrderCase{true,
                              true,
                              true,
                              {{true, 1}, {true, 3}, {true, 0}, {true, 2}, {false, 0}, {false, 1}}},
                    OrderCase{true, false, true, {{false, 0}, {false, 1}}},
                    OrderCase{false, false, false, {{false, 0}, {false, 1}}}),
    [](const testing::TestParamInfo<OrderCase>& info) {
        const OrderCase& c = info.param;
        return std::string(c.dataOnTop ? "DataOnTop" : "DataBelow") +
               (c.annotationsVisible ? "AnnotationsShown" : "AnnotationsHidden") +
               (c.textOnTop ? "TextOnTop" : "TextInOrder");
    });

TEST(ChartElementFilters, HiddenClassesAndLayersAreSkippedWithoutTheEvent) {
    auto chart = MakeChart();
    TrcChartItem a = Item(cikLine, 1, 1, 2, 2), b = a, c = a, d = a;
    b.ItemClass = 7;
    c.Layer = 3;
    d.ItemClass = 7;
    chart->AddDataItem(a);
    chart->AddDataItem(b);
    chart->AddDataItem(c);
    chart->AddAnnotation(d);
    chart->SetDataClassVisible(7, false);
    chart->SetLayerVisible(3, false);
    std::vector<std::tuple<bool, int>> seen;
    chart->SetOnBeforeRenderChartItem([&](TObject*, TrcChartItem&, int index, bool annotation) {
        seen.emplace_back(annotation, index);
    });
    chart->Paint();
    // Class 7 is hidden in the data list only.
    EXPECT_EQ(seen, (std::vector<std::tuple<bool, int>>{{false, 0}, {true, 0}}));
}

TEST(ChartElementEvents, HandlersChangeThisDrawingOnly) {
    auto chart = MakeChart();
    // World y grows upward, so 80 and 70 become rows 90 - 80 = 10 and 90 - 70 = 20; the pixel (15,
    // 15) read below is inside the fill.
    TrcChartItem rect = Item(cikRectangle, 10, 80, 20, 70);
    rect.FillColor = vcl::clRed;
    chart->AddDataItem(rect);
    TrcChartItem text = Item(cikText, 60, 45);
    SetItemText(text, "old");
    text.Param1 = 10;
    chart->AddAnnotation(text);
    std::vector<std::string> texts;
    // The handler gets a changeable item, yet the change reaches just this drawing: the pixel
    // turns lime while the stored FillColor is still red.
    chart->SetOnBeforeRenderChartItem(
        [](TObject*, TrcChartItem& item, int, bool) { item.FillColor = vcl::clLime; });
    // The text arrives by reference too, and emptying it suppresses the output. The single entry
    // expected below also shows that the rectangle raises no text event.
    chart->SetOnBeforeRenderText([&](TObject* sender, std::string& s, int index, bool annotation) {
        EXPECT_EQ(sender, chart.get());
        EXPECT_EQ(index, 0);
        EXPECT_TRUE(annotation);
        texts.push_back(s);
        s = "";
    });
    chart->Paint();
    const vcl::TBitmap& data = *chart->DataBitmap();
    EXPECT_EQ(data.ScanLine(15)[15], Px(vcl::clLime));
    EXPECT_EQ(chart->DataItems()[0].FillColor, vcl::clRed);
    EXPECT_EQ(texts, std::vector<std::string>{"old"});
    // The replaced (empty) text left the data area white around (60, 45).
    EXPECT_EQ(test_support::InkBox(data, {40, 30, 90, 60}, Px(vcl::clWhite)).Width(), 0);
}

TEST(ChartElementEvents, TextAnnotationsStoredFirstStillEndUpOnTop) {
    for (const bool textOnTop : {true, false}) {
        auto chart = MakeChart();
        TrcChartItem text = Item(cikText, 60, 45);
        SetItemText(text, "WWW");
        text.Param1 = 14;
        text.PenColor = vcl::clBlue;
        chart->AddAnnotation(text);
        // The rectangle covers columns 30 to 100 and rows 90 - 70 = 20 to 90 - 20 = 70, and so the
        // text at (60, 45). Stored second, it hides the text when the stored order decides.
        TrcChartItem rect = Item(cikRectangle, 30, 70, 100, 20);
        rect.FillColor = vcl::clYellow;
        chart->AddAnnotation(rect);
        chart->SetTextOnTop(textOnTop);
        chart->Paint();
        const auto blue =
            test_support::PixelsOf(*chart->DataBitmap(), {30, 20, 101, 71}, Px(vcl::clBlue));
        EXPECT_EQ(blue.empty(), !textOnTop) << textOnTop;
    }
}

// ===================================================================================
// Through the chart's mapping
// ===================================================================================

TEST(ChartElementMapping, WorldAndPixelCornersLandOnTheSamePixels) {
    // World (10, 80) .. (20, 70) is data pixel (10, 10) .. (20, 20): Rectangle(10, 10,
    // 21, 21) on layer 2 with the same ranges, and with the second corner in pixels.
    for (const std::uint8_t mode : {icmWorld, icmWorldPixel}) {
        auto chart = MakeChart();
        TrcChartItem rect = Item(cikRectangle, 10, 80, 20, mode == icmWorld ? 70 : 20);
        rect.Layer = 2;
        rect.CoordMode = mode;
        rect.FillColor = vcl::clRed;
        chart->AddDataItem(rect);
        chart->Paint();
        const vcl::TBitmap& data = *chart->DataBitmap();
        // The searched area starts at 1 and ends before 130 and 90, which keeps the data area's
        // frame out of the box. Box edges are exclusive, so 21 stands for a last pixel at 20.
        EXPECT_EQ(test_support::InkBox(data, {1, 1, 130, 90}, Px(vcl::clWhite)),
                  (vcl::TRect{10, 10, 21, 21}))
            << int(mode);
        EXPECT_EQ(data.ScanLine(10)[10], Px(vcl::clBlack));
        EXPECT_EQ(data.ScanLine(15)[15], Px(vcl::clRed));
    }
}

TEST(ChartElementMapping, EveryCoordinateModeReadsEachAxisAsItSays) {
    // The rectangle of data pixels (10, 10) .. (20, 20), world (10, 80) .. (20, 70) on
    // layer 1, written in each mode: pixel values where the mode reads pixels.
    struct Case {
        std::uint8_t mode;
        // Since world x equals the data column here, the x values are the same in all modes; the y
        // values tell them apart, 80 and 70 in world units against rows 10 and 20.
        double x1, y1, x2, y2;
    } const cases[] = {
        {icmWorld, 10, 80, 20, 70},        {icmPixel, 10, 10, 20, 20},
        {icmWorldPixel, 10, 80, 20, 20},   {icmPixelWorld, 10, 10, 20, 70},
        {icmXPixelYWorld, 10, 80, 20, 70}, {icmXWorldYPixel, 10, 10, 20, 20},
    };
    for (const Case& c : cases) {
        auto chart = MakeChart();
        chart->SetLayerRange(1, 0, 0, 130, 90);
        TrcChartItem rect = Item(cikRectangle, c.x1, c.y1, c.x2, c.y2);
        rect.CoordMode = c.mode;
        rect.FillColor = vcl::clRed;
        chart->AddDataItem(rect);
        // A line in the same mode: the diagonal from (10, 10) to (20, 20), end left out.
        TrcChartItem line = Item(cikLine, c.x1, c.y1, c.x2, c.y2);
        line.CoordMode = c.mode;
        line.PenColor = vcl::clBlue;
        // Added after the rectangle, the line is drawn over its outline. Its end point is left
        // out, so (19, 19) is blue and (20, 20) keeps the black of the rectangle's corner.
        chart->AddDataItem(line);
        chart->Paint();
        const vcl::TBitmap& data = *chart->DataBitmap();
        EXPECT_EQ(test_support::InkBox(data, {1, 1, 130, 90}, Px(vcl::clWhite)),
                  (vcl::TRect{10, 10, 21, 21}))
            << int(c.mode);
        EXPECT_EQ(data.ScanLine(10)[10], Px(vcl::clBlue)) << int(c.mode);
        EXPECT_EQ(data.ScanLine(19)[19], Px(vcl::clBlue)) << int(c.mode);
        EXPECT_EQ(data.ScanLine(20)[20], Px(vcl::clBlack)) << int(c.mode);
    }
}

TEST(ChartElementMapping, MonochromeRenderingAtAnOffsetOrigin) {
    auto chart = MakeChart();
    TrcChartItem rect = Item(cikRectangle, 10, 80, 20, 70);
    rect.PenColor = vcl::clRed;
    rect.FillColor = vcl::clLime;
    chart->AddDataItem(rect);
    vcl::TBitmap page(300, 200);
    page.Canvas()->Brush()->SetColor(vcl::clWhite);
    page.Canvas()->FillRect({0, 0, 300, 200});
    // The data area's corner is placed at (100, 50) of the page, so data pixel (10, 10) lands at
    // (110, 60). In monochrome the red pen becomes black and the lime fill silver.
    chart->RenderData(&page, 100, 50, true, 0);
    EXPECT_EQ(test_support::InkBox(page, {101, 51, 230, 140}, Px(vcl::clWhite)),
              (vcl::TRect{110, 60, 121, 71}));
    EXPECT_EQ(page.ScanLine(60)[110], Px(vcl::clBlack));
    EXPECT_EQ(page.ScanLine(65)[115], Px(vcl::clSilver));
}

TEST(ChartElementMapping, ThinningSkipsASecondMarkerOfTheSameKindNearby) {
    for (const bool thinning : {false, true}) {
        auto chart = MakeChart();
        // Dots at data pixels (10, 10), (11, 10) and (40, 10).
        TrcChartItem a = Item(cikMarker, 10, 80), b = Item(cikMarker, 11, 80),
                     far = Item(cikMarker, 40, 80);
        // The red pen makes the two later dots recognisable beside the black first one, and it
        // does not exempt b from thinning: a marker in another colour still counts as the same
        // kind.
        b.PenColor = far.PenColor = vcl::clRed;
        chart->AddDataItem(a);
        chart->AddDataItem(b);
        chart->AddDataItem(far);
        chart->SetMarkerThinning(thinning);
        chart->Paint();
        const vcl::TBitmap& data = *chart->DataBitmap();
        EXPECT_EQ(data.ScanLine(10)[10], Px(vcl::clBlack));
        // The second dot is one pixel from the first, within the start radius of 1, and is
        // skipped, so its pixel stays white; the third is 30 columns away and remains.
        EXPECT_EQ(data.ScanLine(10)[11], Px(thinning ? vcl::clWhite : vcl::clRed)) << thinning;
        EXPECT_EQ(data.ScanLine(10)[40], Px(vcl::clRed));
    }
}

TEST(ChartElementMapping, InfiniteAndNaNWorldPointsOnALogarithmicAxis) {
    auto chart = MakeChart();
    // Three decades across 130 pixels put the common start x = 10 at about column 43. Red at
    // column 1 therefore needs a line drawn to the left, and red at column 129 one drawn to the
    // right.
    chart->SetLayerRange(1, 1, 0, 1000, 90);
    chart->ScaleX()->SetLogarithmic(true);
    // NaN is left out; +infinity lies far right, 0 and -infinity at the control's edge.
    const double xs[] = {std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity(), 0.0,
                         -std::numeric_limits<double>::infinity()};
    for (const double x : xs) {
        TrcChartItem line = Item(cikLine, 10, 45, x, 45);
        line.PenColor = vcl::clRed;
        chart->AddDataItem(line);
    }
    chart->Paint();
    const vcl::TBitmap& data = *chart->DataBitmap();
    int px = 0, py = 0;
    chart->WorldToPixel(1, 10, 45, px, py);
    // WorldToPixel answers in control pixels; the data bitmap starts at the top margin, so 20
    // comes off the row.
    const int row = py - 20;
    EXPECT_EQ(data.ScanLine(row)[1], Px(vcl::clRed));
    EXPECT_EQ(data.ScanLine(row)[129], Px(vcl::clRed));
}

TEST(ChartElementMapping, TextsKeepTheirPointSizeOnThePrinter) {
    // 10 points: 13 pixels on a screen bitmap (96 per inch), 83 on a 600 dpi printer.
    auto chart = MakeChart();
    TrcChartItem text = Item(cikText, 60, 45);
    SetItemText(text, "Ab");
    text.Param1 = 10;
    chart->AddDataItem(text);
    vcl::TBitmap screen(300, 200);
    chart->RenderDataOnCanvas(screen.Canvas(), 0, 0, false, 0);
    // The height is 10 * 96 / 72 = 13.3, rounded to 13; the minus sign is the platform's
    // convention for character height without the internal leading.
    EXPECT_EQ(screen.Canvas()->Font()->Height(), -13);

    vcl::TPrinter* printer = vcl::Printer();
    printer->SetResolution(600);
    printer->SetPageSize(600, 400);
    printer->BeginDoc();
    chart->RenderDataOnCanvas(printer->Canvas(), 100, 100, true, 0);
    // Here 10 * 600 / 72 = 83.3, so the point size has to be converted with the resolution of the
    // canvas drawn on and not with the screen's.
    EXPECT_EQ(printer->Canvas()->Font()->Height(), -83);
    EXPECT_EQ(printer->Canvas()->Font()->Size(), 10);
    const auto ink = test_support::InkBox(*printer->Page(), {101, 101, 230, 190}, 0xFFFFFF);
    EXPECT_GT(ink.Height(), 40); // the glyphs are printer-sized
    printer->EndDoc();
}

TEST(ChartElementMapping, OffsetTextLandsWhereItsRoundedPixelPositionSays) {
    // World (30, 45) is control pixel (80, 65); shifted by (5.5, -3) and rounded (halves
    // to even): (86, 62), data pixel (36, 42), where a text in pixel coordinates goes.
    auto render = [](const TrcChartItem& text) {
        // Each call renders in a new chart, so the pictures being compared differ in nothing but
        // the text element.
        auto chart = MakeChart();
        chart->AddDataItem(text);
        chart->Paint();
        return PixelMap(*chart->DataBitmap(), 0xFFFFFF);
    };
    // The last two arguments are a shift in pixels and not a second point, with y counted
    // downward: -3 moves the text up from row 65 to 62.
    TrcChartItem offset = Item(cikTextOffset, 30, 45, 5.5, -3);
    TrcChartItem pixel = Item(cikText, 36, 42);
    pixel.CoordMode = icmPixel;
    for (TrcChartItem* t : {&offset, &pixel}) {
        SetItemText(*t, "Offset");
        t->Param1 = 9;
        t->Param2 = 1; // opaque
        t->FillColor = vcl::clYellow;
    }
    const Map expected = render(pixel);
    EXPECT_EQ(render(offset), expected);
    // The opaque line has its yellow box; the text one pixel to the left is another one.
    TrcChartItem shifted = pixel;
    shifted.X1 = 35;
    // A shift of one pixel already gives another picture, which shows that the comparison is fine
    // enough to catch a rounding error.
    EXPECT_NE(render(shifted), expected);
    // Two blank pictures would be equal as well; counting the yellow box pixels makes sure that a
    // text was drawn.
    int yellow = 0;
    for (const std::string& row : expected)
        yellow += static_cast<int>(std::count(row.begin(), row.end(), 'Y'));
    EXPECT_GT(yellow, 0);
}

} // namespace
