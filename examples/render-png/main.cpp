// Renders a chart and its colour legend into a PNG file, without a window system.
//   render-png [FILE]      (default chart.png)
#include "components/chart/KVT_rchart.h"
#include "components/colors/KVT_ColorScale.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) try {
    const std::string file = argc > 1 ? argv[1] : "chart.png";

    // Components without an owner belong to the caller; the null host (the default)
    // stands in for a window system.
    kvt::TCustomRChart chart(nullptr);
    chart.HandleNeeded(); // a chart paints once its window exists
    chart.SetBounds(0, 0, 400, 300);
    chart.SetLayerRange(1, -10, -10, 10, 10); // layer 1: x and y from -10 to 10
    chart.SetCaption("z = x");

    kvt::TColorScale legend(nullptr);
    legend.SetBounds(0, 0, 100, 300);
    legend.SetOrientation(kvt::csoVertical);
    legend.ColorArray()->BuildColorMap(10, kvt::ColorMapRainbow); // 11 flat bands
    legend.SetRanges(-10, 10);                                    // the legend's scale
    legend.SetColorLow(-5);                                       // the colours span -5 .. 5
    legend.SetColorHigh(5);

    chart.Paint();
    legend.Paint();
    vcl::TBitmap picture(500, 300);
    picture.Canvas()->Draw(0, 0, *chart.Surface());
    picture.Canvas()->Draw(400, 0, *legend.Surface());
    picture.SaveToFile(file);
    std::printf("wrote %s\n", file.c_str());
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "render-png: %s\n", e.what());
    return 1;
}
