// Wheel zoom of the chart: WheelZoomFactor's notches and ZoomAbout, about the world
// point under the mouse, on linear and logarithmic axes, with MinRange and joint layers.

#include "chart_mouse_fixture.h"

#include <cmath>
#include <limits>

namespace kvt::mouse_test {
namespace {

constexpr int kNotch = vcl::WHEEL_DELTA;

struct WheelChart {
    std::unique_ptr<TCustomRChart> chart = MakeMouseChart();
    int zoomPans = 0;
    WheelChart() {
        chart->SetOnZoomPan([this](vcl::TObject*) { ++zoomPans; });
    }
    bool Wheel(int delta, int x, int y) { return chart->MouseWheelMessage({}, delta, x, y); }
};

TEST(ChartWheelZoom, FactorSetterKeepsOnlyUsableFactors) {
    struct Case {
        double value, stored;
    };
    const Case cases[] = {{1.2, 1.2},
                          {0.5, 0.5},
                          {1.0, 0.0},
                          {0.0, 0.0},
                          {-2.0, 0.0},
                          {std::numeric_limits<double>::quiet_NaN(), 0.0},
                          {std::numeric_limits<double>::infinity(), 0.0}};
    WheelChart w;
    EXPECT_EQ(w.chart->WheelZoomFactor(), 0.0) << "off at the start";
    for (const Case& c : cases) {
        w.chart->SetWheelZoomFactor(c.value);
        EXPECT_EQ(w.chart->WheelZoomFactor(), c.stored) << c.value;
    }
}

TEST(ChartWheelZoom, OffAtTheStartTheWheelChangesNothingAndIsNotHandled) {
    WheelChart w;
    EXPECT_FALSE(w.Wheel(kNotch, 150, 160));
    ExpectRanges(*w.chart, 1, {0, 380, 0, 240});
    EXPECT_EQ(w.zoomPans, 0);
}

TEST(ChartWheelZoom, NotchZoomsAboutTheWorldPointUnderTheMouse) {
    // Pixel (150, 160) is world (100, 100): each end's distance to it is halved (a
    // notch up) or doubled (a notch down).
    struct Case {
        const char* name;
        int delta;
        Ranges expected;
        int zoomPans;
    };
    const Case cases[] = {
        {"one notch up", kNotch, {50, 240, 50, 170}, 1},
        {"one notch down", -kNotch, {-100, 660, -100, 380}, 1},
        {"two notches up in one message", 2 * kNotch, {75, 170, 75, 135}, 2},
        {"half a notch", kNotch / 2, {0, 380, 0, 240}, 0},
    };
    for (const Case& c : cases) {
        WheelChart w;
        w.chart->SetWheelZoomFactor(2.0);
        EXPECT_EQ(w.Wheel(c.delta, 150, 160), c.zoomPans > 0) << c.name;
        ExpectRanges(*w.chart, 1, c.expected);
        EXPECT_EQ(w.zoomPans, c.zoomPans) << c.name;
    }
}

TEST(ChartWheelZoom, MouseOutsideTheDataAreaZoomsAboutTheNearestDataPixel) {
    WheelChart w;
    w.chart->SetWheelZoomFactor(2.0);
    // (10, 5) lies left of and above the data area: its corner (50, 20) is world (0, 240).
    w.Wheel(kNotch, 10, 5);
    ExpectRanges(*w.chart, 1, {0, 190, 120, 240});
}

TEST(ChartWheelZoom, LogarithmicAxisZoomsTheLogarithmsAndKeepsThePointUnderTheMouse) {
    WheelChart w;
    w.chart->SetLayerRange(1, 1, 0, 1000, 240);
    w.chart->ScalePropsX(1)->SetLogarithmic(true);
    w.chart->SetWheelZoomFactor(2.0);
    double wx = 0, wy = 0;
    w.chart->PixelToWorld(1, 200, 160, wx, wy);
    w.Wheel(kNotch, 200, 160);
    // Halved distances of the logarithms: the geometric means of the point and each end.
    const Ranges r = RangesOf(*w.chart, 1);
    EXPECT_NEAR(r.xLow, std::sqrt(wx * 1), 1e-9 * wx);
    EXPECT_NEAR(r.xHigh, std::sqrt(wx * 1000), 1e-9 * wx);
    EXPECT_NEAR(r.yLow, wy / 2, 1e-9);
    int px = 0, py = 0;
    w.chart->WorldToPixel(1, wx, wy, px, py);
    EXPECT_EQ(px, 200);
    EXPECT_EQ(py, 160);
}

TEST(ChartWheelZoom, MinRangeRefusesAnAxisThatWouldGetTooNarrow) {
    WheelChart w;
    w.chart->ScalePropsX(1)->SetMinRange(100);
    w.chart->SetWheelZoomFactor(4.0);
    // x would become 95 wide (below 0.99 * 100): it keeps its range; y zooms to 60.
    w.Wheel(kNotch, 150, 160);
    ExpectRanges(*w.chart, 1, {0, 380, 75, 135});
    EXPECT_EQ(w.zoomPans, 1);
}

TEST(ChartWheelZoom, JointLayersFollowTheirControllerAndMouseLayersZoomAboutTheirOwnPoint) {
    WheelChart w;
    w.chart->SetLayerRange(2, 1000, 1000, 2000, 2000);
    w.chart->SetLayerRange(3, -1, -1, 1, 1);
    w.chart->JointLayers()->SetXControlledBy(2, 1);
    w.chart->SetMouseLayers(3, true);
    w.chart->SetWheelZoomFactor(2.0);
    w.Wheel(kNotch, 150, 160);
    ExpectRanges(*w.chart, 1, {50, 240, 50, 170});
    // Layer 2 takes layer 1's x range and keeps its own y range (it is no mouse layer).
    ExpectRanges(*w.chart, 2, {50, 240, 1000, 2000});
    // Layer 3: pixel (150, 160) is world (-1 + 100 * 2 / 380, -1 + 100 * 2 / 240).
    const double cx = -1 + 200.0 / 380, cy = -1 + 200.0 / 240;
    ExpectRanges(*w.chart, 3,
                 {cx + (-1 - cx) / 2, cx + (1 - cx) / 2, cy + (-1 - cy) / 2, cy + (1 - cy) / 2});
    EXPECT_EQ(w.zoomPans, 1) << "one OnZoomPan a notch, whatever the layers";
}

TEST(ChartWheelZoom, NotchHandlersOfTheApplicationComeFirst) {
    WheelChart w;
    w.chart->SetWheelZoomFactor(2.0);
    w.chart->SetOnMouseWheelUp(
        [](vcl::TObject*, vcl::TShiftState, vcl::TPoint, bool& handled) { handled = true; });
    EXPECT_TRUE(w.Wheel(kNotch, 150, 160));
    ExpectRanges(*w.chart, 1, {0, 380, 0, 240});
    // An unhandled notch up through the handler still zooms.
    w.chart->SetOnMouseWheelUp([](vcl::TObject*, vcl::TShiftState, vcl::TPoint, bool&) {});
    w.Wheel(kNotch, 150, 160);
    ExpectRanges(*w.chart, 1, {50, 240, 50, 170});
}

TEST(ChartWheelZoom, ZoomAboutIgnoresUnusableFactors) {
    WheelChart w;
    for (double factor : {0.0, -1.0, 1.0, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()})
        w.chart->ZoomAbout(150, 160, factor);
    ExpectRanges(*w.chart, 1, {0, 380, 0, 240});
    EXPECT_EQ(w.zoomPans, 0);
    w.chart->ZoomAbout(240, 140, 0.5); // world (190, 120), the middle: zoom out
    ExpectRanges(*w.chart, 1, {-190, 570, -120, 360});
    EXPECT_EQ(w.zoomPans, 1);
}

} // namespace
} // namespace kvt::mouse_test
