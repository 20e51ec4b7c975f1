#pragma once
// Helpers of the canvas pixel tests: small bitmaps with a fill colour and a character
// map of their pixels in the notation of the GDI oracle's --ascii output, so expected
// maps can be taken from the oracle as they stand.

#include "platform/graphics.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace canvas_test {

// A bitmap whose every pixel is the raw 32-bit value `fill` ($00RRGGBB, top byte too).
inline std::unique_ptr<vcl::TBitmap> MakeBitmap(int width, int height, std::uint32_t fill) {
    auto bitmap = std::make_unique<vcl::TBitmap>(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = bitmap->ScanLine(y);
        for (int x = 0; x < width; ++x)
            row[x] = fill;
    }
    return bitmap;
}

// Rows of characters: '.' for the background pixel, the oracle's fixed letters for
// black, white, red, green, blue, yellow, cyan, magenta, 808080 and c0c0c0, the letters
// of `extra` for other colours, and '?' for anything else. The top byte is ignored.
inline std::vector<std::string> PixelMap(const vcl::TBitmap& bitmap, std::uint32_t background,
                                         const std::map<std::uint32_t, char>& extra = {}) {
    std::map<std::uint32_t, char> letters = {
        {0x000000, '#'}, {0xFFFFFF, 'W'}, {0xFF0000, 'R'}, {0x00FF00, 'G'}, {0x0000FF, 'B'},
        {0xFFFF00, 'Y'}, {0x00FFFF, 'C'}, {0xFF00FF, 'M'}, {0x808080, 'a'}, {0xC0C0C0, 's'}};
    for (const auto& [rgb, c] : extra)
        letters[rgb] = c;
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::string row;
        const std::uint32_t* line = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            const std::uint32_t v = line[x] & 0x00FFFFFFu;
            if (v == (background & 0x00FFFFFFu)) {
                row += '.';
                continue;
            }
            const auto it = letters.find(v);
            row += it == letters.end() ? '?' : it->second;
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace canvas_test
