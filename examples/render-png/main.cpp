// Renders a contour plot of z = x * y with its colour legend into a PNG file, and the
// same picture into an SVG file beside it, without a window system.
//   render-png [FILE]      (default contour.png; the SVG file gets the extension .svg)
#include "components/chart/KVT_contourplot.h"
#include "components/colors/KVT_ColorScale.h"
#include "platform/forms.h"
#include "platform/vector/vector_export.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) try {
    const std::string file = argc > 1 ? argv[1] : "contour.png";

    // Components created without an owner belong to the caller; the null host (the
    // default) stands in for a window system.
    kvt::TContourPlot plot(nullptr);
    plot.SetBounds(0, 0, 400, 300);
    plot.SetCaption("z = x * y");
    plot.SetRange(-2, -2, 2, 2);  // x and y from -2 to 2 (layer 1)
    plot.SetPivotResolution(100); // 21 x 16 pivots on this data area
    plot.SetOnEstimateZVal(
        [](vcl::TObject*, double x, double y, int, int, double& z, std::uint8_t&) { z = x * y; });

    kvt::TColorScale legend(nullptr);
    legend.SetBounds(0, 0, 100, 300);
    legend.SetOrientation(kvt::csoVertical);
    legend.SetMarginRight(40);           // room for the scale's labels
    plot.SetAttachedColorScale(&legend); // follows the colour and iso changes below
    plot.ColorArray()->BuildColorMap(10, kvt::ColorMapRainbow); // 11 flat bands
    plot.SetIsoLow(-4);                                         // z of the first colour
    plot.SetIsoHigh(4);                                         // z of the last colour

    plot.HandleNeeded(); // a chart paints once its window exists
    plot.Paint();        // asks OnEstimateZVal for every pivot, then renders
    vcl::TBitmap picture(500, 300);
    picture.Canvas()->Draw(0, 0, *plot.Surface());
    picture.Canvas()->Draw(400, 0, *legend.Surface());
    picture.SaveToFile(file);
    std::printf("wrote %s\n", file.c_str());

    // The same picture in vectors: a page (a form) with both controls at their places.
    vcl::TForm page(nullptr);
    page.SetClientSize(500, 300);
    plot.SetParent(&page);
    legend.SetParent(&page);
    legend.SetLeft(400);
    const std::string svg = file.substr(0, file.rfind('.')) + ".svg";
    vcl::SaveToSvg(page, svg); // texts stay text, the surface is a lossless image
    std::printf("wrote %s\n", svg.c_str());
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "render-png: %s\n", e.what());
    return 1;
}
