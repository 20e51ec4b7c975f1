#pragma once
// Vector export: any control, or a form with everything on it, written as an SVG or a PDF
// file that shows what the control's bitmap shows.
//
// Contents
//   1. Formats and options
//   2. Export
//
// The control is painted afresh (TControl::PaintAfresh) while its drawing calls are
// recorded (platform/canvas_recorder.h), and the calls are replayed into the file in
// their order: lines, polylines, polygons, rectangles, ellipses and arcs become paths
// with the pen's width, style and colour and the brush's fill; texts become text of the
// same font, size, weight, style and rotation, each glyph where the bitmap has it;
// bitmaps drawn onto the control become lossless images, clipped as on the screen.
// Geometry is in the control's pixels: one pixel is one unit of the file (a point of
// the PDF page), and a 1-pixel line of the bitmap is a 1-unit line. Calls that combine
// with what lies under them (pen modes other than copy, such as XOR crosshairs and
// rubber bands; blits that AND, OR or XOR, such as transparent labels) have no vector
// form: the file shows the pixels they left on the bitmap, as an image of their area.
// Pixels a control writes straight into its bitmap (the contour surface) are images too.
//
// This is a library of its own (kvt::vector, with cairo for PDF) so that programs that
// only render bitmaps do not need cairo.

#include "platform/controls.h"
#include "platform/graphics.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vcl {

// ===================================================================================
// 1. Formats and options
// ===================================================================================

enum TVectorFormat : std::uint8_t {
    vfSvg,
    vfPdf,
};

// The format a file name asks for by its extension (".svg", ".pdf", in any case), or
// none.
std::optional<TVectorFormat> VectorFormatOf(const std::string& fileName);

// A picture of something a control shows that it does not paint itself (a native widget
// of the host lying on it): the pixels, and where they lie in the control's client area.
struct TPlacedPicture {
    TRect bounds;
    std::shared_ptr<const TBitmap> picture;
};

// Asked, after each control is painted, for the pictures that lie on it in front of its
// own paint (in the order they are painted); the default is none.
using TForeignPictures = std::function<std::vector<TPlacedPicture>(TControl& control)>;

struct TVectorExportOptions {
    TForeignPictures foreignPictures;
};

// ===================================================================================
// 2. Export
// ===================================================================================

// Writes control and the visible controls inside it (each at its place, in the order
// they are painted: a parent before its children, children in the order of Controls) as
// a page of the control's client size. The file is written to a temporary file beside
// it and renamed, so that a file that cannot be written raises EInOutError ("Cannot
// write FILE: reason") and leaves no partial file (an existing file stays as it was).
void ExportVector(TControl& control, const std::string& fileName, TVectorFormat format,
                  const TVectorExportOptions& options = {});
void SaveToSvg(TControl& control, const std::string& fileName,
               const TVectorExportOptions& options = {});
void SaveToPdf(TControl& control, const std::string& fileName,
               const TVectorExportOptions& options = {});

// The file's bytes, without writing it (what ExportVector writes).
std::string VectorPicture(TControl& control, TVectorFormat format,
                          const TVectorExportOptions& options = {});

} // namespace vcl
