#pragma once
// Pixel helpers of the component tests: the device pixel of a colour, the pixels of a
// bitmap that differ from a background, their bounding box, and the ink box of a text
// drawn with a given font, for comparing rendered controls with expected pixels.

#include "platform/graphics.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace test_support {

// A set of (x, y) pixel positions.
using PixelSet = std::set<std::pair<int, int>>;

// The 32-bit pixel value a colour (system colours too) is drawn with.
std::uint32_t Px(vcl::TColor color);

// Every pixel of the bitmap that differs from the background.
PixelSet InkPixels(const vcl::TBitmap& bitmap, std::uint32_t background);

// The pixels of the bitmap inside window that have exactly this value.
PixelSet PixelsOf(const vcl::TBitmap& bitmap, const vcl::TRect& window, std::uint32_t value);

// The bounding box of the pixels inside window that differ from the background; an
// empty rectangle when there are none.
vcl::TRect InkBox(const vcl::TBitmap& bitmap, const vcl::TRect& window, std::uint32_t background);

// The ink box of text written with its top-left corner at (x, y) in the given font on a
// blank background: where a control's text must appear when it places it at (x, y).
vcl::TRect ReferenceTextBox(const vcl::TFont& font, int x, int y, const std::string& text);

// The text extent of text in the given font.
vcl::TSize TextSize(const vcl::TFont& font, const std::string& text);

// The pixels of a horizontal or vertical run from (x0, y0) towards (x1, y1), end point
// left out (the platform's line rule).
PixelSet LinePixels(int x0, int y0, int x1, int y1);

} // namespace test_support
