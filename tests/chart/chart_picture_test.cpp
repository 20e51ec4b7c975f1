// A whole headless chart saved as a picture: scales, caption, crosshairs and labels
// where they belong, and the file read back pixel for pixel.

#include "components/chart/KVT_rchart.h"
#include "components/chart/chart_elements.h"
#include "tests/chart/element_items.h"
#include "tests/support/pixel_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace kvt;
using test_support::Px;

TEST(ChartPicture, DemoSizedChartWithScalesCaptionCrosshairsAndLabels) {
    auto chart = std::make_unique<TCustomRChart>(nullptr);
    chart->HandleNeeded();
    chart->SetBounds(0, 0, 582, 386);
    chart->SetMarginLeft(40);
    chart->SetMarginRight(16);
    chart->SetMarginTop(25);
    chart->SetMarginBottom(28);
    chart->SetShadowWidth(4);
    chart->SetLayerRange(1, -5.2, -3, 20, 7);
    chart->ScaleX()->SetCaption("x [mm]");
    chart->ScaleY()->SetCaption("y [V]");
    chart->SetCaption("Headless chart");
    chart->CrossHair()->SetPosX(5);
    chart->CrossHair()->SetPosY(2);
    chart->CrossHair()->SetMode(chBoth);
    chart->CrossHairs(2)->SetPosX(12);
    chart->CrossHairs(2)->SetPosY(-1);
    chart->CrossHairs(2)->SetMode(chCrossBox);
    chart->CrossHairs(2)->SetLayer(1);
    chart->BackGroundImg()->SetAreaMode(bamVStripe);
    chart->BackGroundImg()->SetAreaLeft(14);
    chart->BackGroundImg()->SetAreaRight(17);
    // A sine as a polyline, markers on it, a filled rectangle and an arrow with a text.
    element_test::AddSineWithMarkersAndBox(*chart, 10);
    TrcChartItem a;
    a.Kind = cikArrow;
    a.X1 = 10;
    a.Y1 = 5.5;
    a.X2 = 6.4;
    a.Y2 = 2 + 4 * std::sin(3.2);
    a.Param1 = 8;
    a.PenColor = vcl::clGreen;
    a.FillColor = vcl::clGreen;
    chart->AddAnnotation(a);
    TrcChartItem t;
    t.Kind = cikText;
    t.X1 = 10.2;
    t.Y1 = 5.5;
    t.Param1 = 9;
    SetItemText(t, "falling");
    chart->AddAnnotation(t);
    TTextLabel& label = *chart->TextLabels(1);
    label.SetCaption("two lines\nof text");
    label.SetPosX(0);
    label.SetPosY(5);
    label.SetMode(tlShadow);
    label.SetVisible(true);
    chart->SetGridStyle(7);
    chart->SetGridColor(0x808080);
    chart->Paint();

    const vcl::TBitmap& picture = *chart->Surface();
    // The data area is white inside its frame, the outer area button face.
    EXPECT_EQ(picture.ScanLine(200)[300], Px(vcl::clWhite));
    EXPECT_EQ(picture.ScanLine(5)[5], Px(vcl::clBtnFace));
    EXPECT_EQ(picture.ScanLine(25)[100], Px(vcl::clBlack)); // top frame row
    const std::string file = std::string(KVT_TEST_OUTPUT) + "/chart_demo.png";
    picture.SaveToFile(file);
    vcl::TBitmap reloaded;
    reloaded.LoadFromFile(file);
    ASSERT_EQ(reloaded.Width(), 582);
    ASSERT_EQ(reloaded.Height(), 386);
    for (int y = 0; y < picture.Height(); ++y)
        ASSERT_TRUE(std::equal(picture.ScanLine(y), picture.ScanLine(y) + picture.Width(),
                               reloaded.ScanLine(y)))
            << "row " << y;
}

} // namespace
