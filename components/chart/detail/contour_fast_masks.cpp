// The fast mask pass: the combination of the three mask layers (AND, OR, XOR) computed
// directly into the data bitmap, and only when some mask byte is 2 or more.

#include "components/chart/detail/contour_cell_geometry.h"
#include "components/chart/detail/contour_pixel_lookup.h"
#include "components/chart/detail/contour_render.h"

#include "platform/graphics.h"

#include <algorithm>
#include <vector>

namespace kvt::detail {

bool RenderMasksFast(const ContourScene& s, vcl::TBitmap& bitmap, long long shiftX,
                     long long shiftY, const ContourProgress& progress) {
    if (!FastPassUsable()) return RenderMasksReference(s, bitmap, shiftX, shiftY, progress);
    const ContourGrid& g = s.grid;
    const int step = ProgressStep(g.nx);
    auto report = [&](int i) {
        return !(i % step == 0 && progress && !progress(ProgressPercent(85, i, g.nx)));
    };
    const int w = bitmap.Width(), h = bitmap.Height();
    if (!g.Drawable() || w < 1 || h < 1 || !HasMaskRectangles(g)) {
        for (int i = 1; i <= g.nx; ++i)
            if (!report(i)) return false;
        return true;
    }
    // The three layers of the combination: AND with the mask layer (white, masked
    // rectangles black), OR with the colour layer (black, rectangles in their mask
    // colour), XOR with the inversion layer (black, 255-rectangles white).
    constexpr std::uint32_t kWhite = 0x00FFFFFF;
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<std::uint32_t> andLayer(n, kWhite), orLayer(n, 0), xorLayer(n, 0);
    // Rectangles in bitmap pixels, 64 bits wide: a pixel plus the shift may leave the
    // int range.
    struct Span {
        long long lo, hi;
    };
    auto fill = [&](std::vector<std::uint32_t>& layer, std::uint32_t pixel, Span c, Span r) {
        const long long l = std::max(std::min(c.lo, c.hi), 0LL);
        const long long rt = std::min<long long>(std::max(c.lo, c.hi), w - 1);
        const long long tp = std::max(std::min(r.lo, r.hi), 0LL);
        const long long b = std::min<long long>(std::max(r.lo, r.hi), h - 1);
        if (rt < l) return;
        for (long long y = tp; y <= b; ++y)
            std::fill(layer.begin() + static_cast<std::ptrdiff_t>(y * w + l),
                      layer.begin() + static_cast<std::ptrdiff_t>(y * w + rt + 1), pixel);
    };
    std::vector<Span> cols(static_cast<std::size_t>(g.nx)), rows(static_cast<std::size_t>(g.ny));
    for (int i = 1; i <= g.nx; ++i)
        cols[i - 1] = {ExactAxisPixel(s.xAxis, g.X(i) - g.dx / 2) + shiftX,
                       ExactAxisPixel(s.xAxis, g.X(i) + g.dx / 2) + shiftX};
    for (int j = 1; j <= g.ny; ++j)
        rows[j - 1] = {ExactAxisPixel(s.yAxis, g.Y(j) - g.dy / 2) + shiftY,
                       ExactAxisPixel(s.yAxis, g.Y(j) + g.dy / 2) + shiftY};
    for (int i = 1; i <= g.nx; ++i) {
        if (!report(i)) return false;
        for (int j = 1; j <= g.ny; ++j) {
            const std::uint8_t m = g.Mask(i, j);
            if (m < 2) continue;
            const Span c = cols[i - 1], r = rows[j - 1];
            if (m == 255) {
                fill(xorLayer, kWhite, c, r);
            } else {
                fill(andLayer, 0, c, r);
                fill(orLayer, vcl::ColorToPixel(vcl::ColorToRGB(s.maskColors[m - 1])), c, r);
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = bitmap.ScanLine(y);
        const std::size_t o = static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x)
            row[x] = ((row[x] & andLayer[o + x]) | orLayer[o + x]) ^ xorLayer[o + x];
    }
    return true;
}

} // namespace kvt::detail
