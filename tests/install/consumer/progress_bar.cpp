// Paints a full progress bar with its colour gradient, linked with kvt::indicators
// alone: the bar needs the colour tables, not the scale and legend.
// Exits with 1 when the middle of the bar shows the background instead of the gradient.

#include "components/indicators/KVT_ProgBar.h"

#include <cstdint>
#include <cstdio>

int main() {
    kvt::TProgBar bar(nullptr);
    bar.SetBounds(0, 0, 100, 20);
    bar.SetShowColorGradient(true);
    bar.SetValue(100);
    bar.Paint();
    const std::uint32_t middle = bar.Surface()->Row(10)[50];
    if (middle == vcl::ColorToPixel(bar.ColorBackGnd())) {
        std::printf("the middle of the bar shows the background, %06X\n", middle);
        return 1;
    }
    return 0;
}
