#pragma once
// The drawing state of a chart's element renderer, kept between the elements of one
// data rendering and reset at its start: the canvas properties the renderer last set
// (changed only when an element needs another value), the pen position, the pending
// polyline and the marker-thinning map.

#include "components/base/KVT_kvtbase.h"
#include "platform/graphics.h"

#include <vector>

namespace kvt::detail {

struct ChartItemRenderer {
    // A pending polyline is drawn when it holds this many points.
    static constexpr int kPolylineChunk = 200;

    TColor penColor = vcl::clBlack;
    TColor brushColor = vcl::clWhite;
    TColor fontColor = vcl::clBlack;
    vcl::TPenStyle penStyle = vcl::psSolid;
    int penWidth = 1;
    vcl::TPoint penPos{};
    std::vector<vcl::TPoint> polyline;
    // Marker thinning: (W + 2R) x (H + 2R) cells, -1 where no marker was drawn.
    std::vector<int> thinMap;
    int thinMapWidth = 0;
};

} // namespace kvt::detail
