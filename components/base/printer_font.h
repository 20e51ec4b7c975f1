#pragma once
// Text on the printer keeps its point size.
//
// A font's height is held in device pixels of the resolution its PixelsPerInch names.
// Drawing code that may be handed the printer's canvas applies the size in points at
// the printer's resolution, so that a caption or label of 8 points is 8 points on
// paper and not 8 screen points' worth of printer pixels.

#include "platform/graphics.h"

namespace kvt {

// On the printer's canvas: its font gets the size `points` at the printer's vertical
// resolution. Any other canvas (and a null one) is left as it is.
void KeepPointSizeOnPrinter(vcl::TCanvas* canvas, int points);

} // namespace kvt
