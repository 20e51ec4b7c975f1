#pragma once
// Helpers of the colour scale legend tests: small legends whose bar pixels are easy to
// predict, and a counter of their paints.

#include "components/colors/KVT_ColorScale.h"

#include <memory>

namespace color_scale_test {

using namespace kvt;

// Four colours that the oracle's character maps name with their own letters: green,
// blue, yellow and cyan (as TColor values, red in the low byte).
inline constexpr TColor kGreen = 0x00FF00;
inline constexpr TColor kBlue = 0xFF0000;
inline constexpr TColor kYellow = 0x00FFFF;
inline constexpr TColor kCyan = 0xFFFF00;

// A legend of the given size whose colour array holds the four colours above, spread
// over -5..5 on a scale of -10..10.
inline std::unique_ptr<TColorScale> FourColorLegend(TColScaleOrientation orientation, int width,
                                                    int height, int top, int bottom, int left,
                                                    int right) {
    auto legend = std::make_unique<TColorScale>(nullptr);
    legend->SetBounds(0, 0, width, height);
    legend->SetOrientation(orientation);
    // Margins one at a time, each limited by the others: shrink before growing.
    legend->SetMarginTop(0);
    legend->SetMarginBottom(0);
    legend->SetMarginLeft(0);
    legend->SetMarginRight(0);
    legend->SetMarginTop(top);
    legend->SetMarginBottom(bottom);
    legend->SetMarginLeft(left);
    legend->SetMarginRight(right);
    TColorArray* colors = legend->ColorArray();
    colors->SetSize(4);
    colors->SetColor(1, kGreen);
    colors->SetColor(2, kBlue);
    colors->SetColor(3, kYellow);
    colors->SetColor(4, kCyan);
    legend->SetColorLow(-5);
    legend->SetColorHigh(5);
    return legend;
}

// The vertical and horizontal legends of the oracle pictures.
inline std::unique_ptr<TColorScale> SmallVertical() {
    return FourColorLegend(csoVertical, 30, 24, 4, 4, 4, 14);
}
inline std::unique_ptr<TColorScale> SmallHorizontal() {
    return FourColorLegend(csoHorizontal, 30, 20, 3, 8, 4, 4);
}

// Counts the paints of a legend through OnDataRendered, which every paint raises.
struct PaintCounter {
    int paints = 0;
    void Attach(TColorScale& legend) {
        legend.SetOnDataRendered([this](vcl::TObject*, vcl::TCanvas*) { ++paints; });
    }
};

} // namespace color_scale_test
