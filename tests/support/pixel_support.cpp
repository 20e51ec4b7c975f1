/*
 * Reads bitmaps pixel by pixel through ScanLine and returns the matching positions as sets or
 * bounding boxes. ReferenceTextBox builds on the others: TextSize gives the bitmap size and InkBox
 * finds the text drawn on it.
 */
#include "tests/support/pixel_support.h"

#include <algorithm>
#include <climits>

namespace test_support {

std::uint32_t Px(vcl::TColor color) {
    return vcl::ColorToPixel(vcl::ColorToRGB(color));
}

PixelSet InkPixels(const vcl::TBitmap& bitmap, std::uint32_t background) {
    PixelSet ink;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (bitmap.ScanLine(y)[x] != background) ink.insert({x, y});
    return ink;
}

PixelSet PixelsOf(const vcl::TBitmap& bitmap, const vcl::TRect& window, std::uint32_t value) {
    PixelSet set;
    // The window is clipped to the bitmap, so it may reach beyond the edges.
    for (int y = std::max(window.Top, 0); y < std::min(window.Bottom, bitmap.Height()); ++y)
        for (int x = std::max(window.Left, 0); x < std::min(window.Right, bitmap.Width()); ++x)
            if (bitmap.ScanLine(y)[x] == value) set.insert({x, y});
    return set;
}

vcl::TRect InkBox(const vcl::TBitmap& bitmap, const vcl::TRect& window, std::uint32_t background) {
    // Starts inside out, so the first ink pixel sets all four sides. Right and Bottom are
    // exclusive: a lone pixel (3, 4) gives {3, 4, 4, 5}.
    vcl::TRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = std::max(window.Top, 0); y < std::min(window.Bottom, bitmap.Height()); ++y)
        for (int x = std::max(window.Left, 0); x < std::min(window.Right, bitmap.Width()); ++x)
            if (bitmap.ScanLine(y)[x] != background) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    // Left is unchanged only when no pixel differed.
    if (box.Left == INT_MAX) return {};
    return box;
}

vcl::TRect ReferenceTextBox(const vcl::TFont& font, int x, int y, const std::string& text) {
    // Drawn 100 pixels in from every side, so text above or left of (x, y) shows too.
    constexpr int kPad = 100;
    vcl::TFont probe;
    probe.Assign(&font);
    const vcl::TSize size = TextSize(font, text);
    vcl::TBitmap ref(size.cx + 2 * kPad, size.cy + 2 * kPad);
    vcl::TCanvas* c = ref.Canvas();
    c->Brush()->SetColor(vcl::clWhite);
    c->FillRect({0, 0, ref.Width(), ref.Height()});
    probe.SetColor(vcl::clBlack);
    c->Font()->Assign(&probe);
    c->TextOut(kPad, kPad, text);
    vcl::TRect box = InkBox(ref, {0, 0, ref.Width(), ref.Height()}, Px(vcl::clWhite));
    if (box == vcl::TRect{}) return box;
    // Moves the box from (kPad, kPad) to (x, y): with x = 10, ink at column 102 ends up at 12.
    return {box.Left - kPad + x, box.Top - kPad + y, box.Right - kPad + x, box.Bottom - kPad + y};
}

vcl::TSize TextSize(const vcl::TFont& font, const std::string& text) {
    // Nothing is drawn, so one pixel is enough for measuring.
    vcl::TBitmap b(1, 1);
    b.Canvas()->Font()->Assign(&font);
    return b.Canvas()->TextExtent(text);
}

PixelSet LinePixels(int x0, int y0, int x1, int y1) {
    PixelSet set;
    // Steps of -1, 0 or 1. Both coordinates must reach the end together; equal end points give an
    // empty set.
    const int dx = (x1 > x0) - (x1 < x0);
    const int dy = (y1 > y0) - (y1 < y0);
    for (int x = x0, y = y0; x != x1 || y != y1; x += dx, y += dy)
        set.insert({x, y});
    return set;
}

} // namespace test_support
