#pragma once
// The caption of a scale: where its anchor lies along the scale and where the caption's
// top-left corner goes for a given alignment. Shared by the scale control and the
// chart's axis property objects, which store the same anchor type.

#include "platform/graphics.h"

#include <cstdint>

namespace kvt {

// The point along the scale the caption is anchored to: the start of the scale (top or
// left margin), the middle between the margins, or its end (bottom or right margin).
enum TScaleUnitAnchor : std::uint8_t {
    uaSclTopLft,
    uaSclCenter,
    uaSclBotRgt,
};

// What the caption placement needs to know about the scale, in pixels of the scale
// control; baseLine is the coordinate of the base line across the axis (offset
// included).
struct TScaleCaptionGeometry {
    bool vertical = false;
    int width = 0;
    int height = 0;
    int marginLeft = 0;
    int marginRight = 0;
    int marginTop = 0;
    int marginBottom = 0;
    int baseLine = 0;
};

// Top-left corner of a caption textWidth pixels wide. On a vertical scale the anchor is
// x = posX + baseLine and y = posY + the anchor's margin position; on a horizontal one
// y = posY + baseLine and x = posX + the anchor's margin position. taLeftJustify puts
// the caption's left edge on the anchor, taRightJustify its right edge, taCenter its
// middle. The sums are formed in 64 bits and limited to +-vcl::kPixelCoordLimit, so
// extreme offsets give far-away (clipped) text rather than an overflow.
vcl::TPoint ScaleCaptionOrigin(const TScaleCaptionGeometry& geometry, TScaleUnitAnchor anchor,
                               vcl::TAlignment alignment, int posX, int posY, int textWidth);

} // namespace kvt
