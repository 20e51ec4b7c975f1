/*
 * Places a scale's caption by finding the anchor along the axis, shifting it left by the text
 * width as the alignment asks, and limiting the result to the pixel range.
 */
#include "components/scale/scale_caption.h"

#include "platform/rtl_math.h"

#include <algorithm>

namespace kvt {

namespace {

// Position of the anchor along the axis between the two margins (start, middle, end).
std::int64_t AnchorAlongAxis(TScaleUnitAnchor anchor, std::int64_t extent, std::int64_t marginStart,
                             std::int64_t marginEnd) {
    switch (anchor) {
    case uaSclCenter:
        // Unequal margins move the middle: extent 200 with margins 30 and 10 gives 30 + 160 / 2 =
        // 110.
        return marginStart + (extent - marginStart - marginEnd) / 2;
    case uaSclBotRgt:
        return extent - marginEnd;
    case uaSclTopLft:
    default:
        return marginStart;
    }
}

} // namespace

vcl::TPoint ScaleCaptionOrigin(const TScaleCaptionGeometry& g, TScaleUnitAnchor anchor,
                               vcl::TAlignment alignment, int posX, int posY, int textWidth) {
    std::int64_t x = 0;
    std::int64_t y = 0;
    if (g.vertical) {
        x = std::int64_t{posX} + g.baseLine;
        y = std::int64_t{posY} + AnchorAlongAxis(anchor, g.height, g.marginTop, g.marginBottom);
    } else {
        y = std::int64_t{posY} + g.baseLine;
        x = std::int64_t{posX} + AnchorAlongAxis(anchor, g.width, g.marginLeft, g.marginRight);
    }
    // Alignment moves only x, on vertical scales too, so y stays the caption's top edge. A centred
    // text 25 wide starts 12 pixels left of the anchor.
    if (alignment == vcl::taRightJustify)
        x -= textWidth;
    else if (alignment == vcl::taCenter)
        x -= textWidth / 2;
    return {vcl::PixelCoordClamped(x), vcl::PixelCoordClamped(y)};
}

} // namespace kvt
