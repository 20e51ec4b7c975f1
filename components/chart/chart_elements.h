#pragma once
// Drawing elements of a chart: the names of the element kinds and coordinate modes of
// TrcChartItem, what each kind draws, and a helper for the inline text.
//
// A chart keeps two element lists, the data elements and the annotations, each with a
// table of 50 long texts. Every data rendering replays them: data first and the
// annotations over them (DataOnTop reverses this), annotations only while
// AnnotationsVisible, and with TextOnTop the text annotations after all other
// annotations. An element is drawn only when its layer is visible and the class filter
// of its list lets its ItemClass through.
//
// Building a list: fill a TrcChartItem and append it with TCustomRChart::AddDataItem or
// AddAnnotation (KVT_rchart.h), which check Layer (1..16) and, for the text kinds, the
// text index; long texts go into the list's table with SetDataText / SetAnnotationText.
//
//   TrcChartItem m;
//   m.Kind = cikMarker;
//   m.X1 = 2.5; m.Y1 = -1.0;          // world coordinates of layer m.Layer (1)
//   m.Param3 = 8;                     // filled square of 5 pixels
//   m.PenColor = vcl::clRed;
//   chart->AddDataItem(m);
//
// Coordinates. Pixel coordinates count from the data area's top-left pixel and are
// rounded to whole pixels (halves to even); world coordinates go through the
// world/pixel mapping of the element's layer. Every position is kept within +-30000
// pixels, so a point far outside still gives a line in the right direction (the
// relative kinds, which add to the pen position, within +-vcl::kPixelCoordLimit). An
// element with a NaN among the coordinates it reads is not drawn (a NaN polyline point
// is left out of its polyline); infinities are positions far outside.
//
// Colours. PenColor draws lines, outlines and texts; FillColor fills shapes (brush
// clear when Hollow) and is the background of opaque texts. A monochrome rendering
// (printing) uses black for PenColor, silver ($C0C0C0) for the fills and white for text
// backgrounds; FrameDark and FrameLight stay.
//
// Kinds (point 1 = X1, Y1; point 2 = X2, Y2; "CoordMode" = honours TItemCoordMode, else
// world coordinates):
//   cikMarker          marker Param3 (0..255, the base unit's DrawMarker) at point 1;
//                      CoordMode 0 world, anything else pixel. Only inside the data area
//                      (world: inside the layer's ranges). Param1 is the point size of
//                      character markers (52..255) on the printer.
//   cikLine            line from point 1 to point 2; CoordMode.
//   cikPolylinePoint   the next point of a polyline at point 1; CoordMode. Consecutive
//                      points of one pen are drawn together; the first joins the current
//                      pen position (cikMoveTo sets it).
//   cikRectangle       rectangle with corners point 1 and point 2, both corner pixels
//                      included; CoordMode.
//   cikFrame3D         rectangle filled with FillColor and edged by FrameStyle
//                      (fsLowered, fsRaised, fsEmbossed, fsEngraved) in FrameDark and
//                      FrameLight; CoordMode.
//   cikBar3D           front rectangle point 1 .. point 2 with a top and a side face of
//                      depth Param2 pixels at angle Param1 degrees.
//   cikText            text at point 1; CoordMode. PenWidth 0: the inline Text, 1..50:
//                      that entry of the list's text table. Param1 point size, low byte
//                      of Param2 non-zero: opaque background, Param3 0 left, 1 right,
//                      2 centred on the point; lines split at line feeds, the first
//                      centred vertically on the point. Font name and style: TextFont.
//   cikMoveTo          sets the pen position to point 1; CoordMode.
//   cikEllipse         ellipse centred at point 1 with radii X2, Y2 (world units).
//   cikMoveRel         moves the pen by (X1, Y1) pixels.
//   cikLineRel         polyline point (X1, Y1) pixels from the canvas pen position.
//   cikArrow           line from point 1 to point 2 with a head of arm length Param1
//                      pixels at point 2 (none when Param1 < 1); CoordMode; hollow head
//                      when Hollow.
//   cikDoubleArrow     as cikArrow with heads at both ends.
//   cikTextOffset      text at world point 1 shifted by (X2, Y2) pixels; as cikText.
//   cikBox             rectangle centred at point 1, half width Param1 and half height
//                      Param2 pixels.
//   cikErrorBars       marker Param3 at point 1 with error bars from value - |X2| to
//                      value + |Y2|: vertical (y errors), or horizontal when Param1 != 0;
//                      drawn when the bars reach into the layer's ranges.
//   cikShiftedLine     line from point 1 to point 2, both shifted by (Param1, Param2)
//                      pixels.
//   cikArc             elliptic arc centred at point 1 with radii X2, Y2 (world units),
//                      counter-clockwise from Param1 / 1e8 to Param2 / 1e8 radians.
//   cikSegment         line from point 1 to point 1 + (X2, Y2) pixels, joined into the
//                      pending polyline when it starts where the polyline ends.
//   cikVerticalLine    vertical line across the data area at x = X1; CoordMode 0, 2
//                      world, 1, 3 pixel.
//   cikHorizontalLine  horizontal line across the data area at y = Y1; as above.
// Kinds 0, 10, 11 and above 23 draw nothing. PenWidth is the pen width of every kind
// but the text kinds. Lines use PenStyle (and FillColor in the gaps of broken lines).

#include "components/chart/KVT_rchart.h"

#include <cstdint>
#include <string_view>

namespace kvt {

// TrcChartItem::Kind.
enum TChartItemKind : std::uint8_t {
    cikNone = 0,
    cikMarker = 1,
    cikLine = 2,
    cikPolylinePoint = 3,
    cikRectangle = 4,
    cikFrame3D = 5,
    cikBar3D = 6,
    cikText = 7,
    cikMoveTo = 8,
    cikEllipse = 9,
    cikMoveRel = 12,
    cikLineRel = 13,
    cikArrow = 14,
    cikDoubleArrow = 15,
    cikTextOffset = 16,
    cikBox = 17,
    cikErrorBars = 18,
    cikShiftedLine = 19,
    cikArc = 20,
    cikSegment = 21,
    cikVerticalLine = 22,
    cikHorizontalLine = 23,
};

// TrcChartItem::CoordMode: how point 1 and point 2 are read.
enum TItemCoordMode : std::uint8_t {
    icmWorld = 0,        // both world
    icmPixel = 1,        // both pixel
    icmWorldPixel = 2,   // point 1 world, point 2 pixel
    icmPixelWorld = 3,   // point 1 pixel, point 2 world
    icmXPixelYWorld = 4, // x pixel, y world (both points)
    icmXWorldYPixel = 5, // x world, y pixel (both points)
};

// Whether a kind draws text (and reads PenWidth as its text index).
constexpr bool IsTextItemKind(int kind) {
    return kind == cikText || kind == cikTextOffset;
}

// Stores text as the element's inline text and selects it (PenWidth 0). Raises EKVTRChartError
// "Element text is longer than 17 characters" for a longer text (bytes of its UTF-8 form), leaving
// the element as it was: such texts belong into the list's text table.
void SetItemText(TrcChartItem& item, std::string_view text);

} // namespace kvt
