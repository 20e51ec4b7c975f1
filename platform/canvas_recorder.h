#pragma once
// Recording of canvas drawing: an observer that a canvas tells of every drawing call it
// makes, in order, with the pen, brush, font, clip and raster operation of the call. The
// drawing still happens on the bitmap; a recorder only watches, so that a vector writer
// can replay the calls and still read the exact pixels where a call has no vector form.
//
// Contents
//   1. Recorded calls (TCanvasOp and its parts)
//   2. TCanvasRecorder
//   3. TRecordingScope
//
// A canvas reports to the recorder attached to it (TCanvas::SetRecorder) and, while a
// TRecordingScope is alive on the calling thread, to that scope's recorder: a paint
// draws into bitmaps of its own making (off-screen and temporary ones) that nobody could
// attach a recorder to beforehand.

#include "platform/graphics.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vcl {

// ===================================================================================
// 1. Recorded calls
// ===================================================================================

enum TCanvasOpKind : std::uint8_t {
    cokLine,      // LineTo: points[0] (the pen position) to points[1]
    cokPolyline,  // points
    cokPolygon,   // points, closed
    cokRectangle, // rect as given (Rectangle)
    cokEllipse,   // rect as given
    cokArc,       // rect, from the radial through points[0] to the one through points[1]
    cokPixel,     // SetPixel: points[0] in color
    cokFillRect,  // rect in the brush colour, copy mode
    cokFrameRect, // rect's one-pixel border in the brush colour, copy mode
    cokText,      // TextOut or TextRect: text
    cokBlit,      // Draw, StretchDraw, CopyRect: rect from source's sourceRect, copyMode
    cokPixels,    // pixels of rect written directly into the bitmap (PixelsChanged)
};

// The pen and brush of a call, colours resolved to RGB.
struct TPenState {
    TColor color = clBlack;
    int width = 1;
    TPenStyle style = psSolid;
    TPenMode mode = pmCopy;
};

struct TBrushState {
    TColor color = clWhite;
    TBrushStyle style = bsSolid;
};

// A text as the canvas laid it out. Text space has u along the base line and v down
// across it, both in pixels from the reference point (x, y); the font's orientation
// turns text space onto the device. Every glyph starts at its own u (whole pixels, the
// advances of the bitmap's font), so a writer places each glyph where the bitmap has it.
struct TTextRun {
    int x = 0;
    int y = 0;
    int orientation = 0;     // tenths of a degree, counter-clockwise, 0..3599
    std::u32string chars;    // the decoded characters
    std::vector<int> glyphU; // u of each character's origin on the base line
    int baselineV = 0;       // v of the base line
    TRect cell;              // the text cell in text space (its background when opaque)
    bool opaque = false;     // the cell is filled with background
    TColor background = clWhite;
    TColor color = clBlack;
    // The font actually drawn with: its family and face file, em size in pixels.
    std::string family;
    std::string facePath;
    int faceIndex = 0;
    int pixelsPerEm = 0;
    bool bold = false;
    bool italic = false;
    // Underline and strike-out strokes, in text space (empty when not drawn).
    TRect underline;
    TRect strikeout;
};

// One drawing call. target is the bitmap drawn into; clip is what the call may change
// (the bitmap's area, or less for TextRect).
struct TCanvasOp {
    TCanvasOpKind kind = cokLine;
    const TBitmap* target = nullptr;
    TRect clip;
    TPenState pen;
    TBrushState brush;
    std::vector<TPoint> points;
    TRect rect;
    TColor color = clBlack; // SetPixel
    TTextRun text;
    // Blits: the source bitmap (its pixels as they are during the call) and the part of
    // it drawn, with the raster operation.
    const TBitmap* source = nullptr;
    TRect sourceRect;
    TCopyMode copyMode = cmSrcCopy;
};

// ===================================================================================
// 2. TCanvasRecorder
// ===================================================================================

// Told of every call of the canvases it watches: BeforeDrawing just before the call
// changes any pixel of canvas.Target() (so that the recorder can keep what was there),
// Drew right after, with the call's description. Calls that draw nothing may still be
// reported. A recorder must not draw on the canvas that reports to it.
class TCanvasRecorder {
public:
    virtual ~TCanvasRecorder() = default;
    virtual void BeforeDrawing(const TCanvas& canvas) = 0;
    virtual void Drew(const TCanvas& canvas, const TCanvasOp& op) = 0;
};

// ===================================================================================
// 3. TRecordingScope
// ===================================================================================

// While alive, every canvas used on this thread also reports to recorder (besides any
// recorder attached to it). Scopes nest: the innermost one holds until it ends.
class TRecordingScope {
public:
    explicit TRecordingScope(TCanvasRecorder* recorder);
    ~TRecordingScope();
    TRecordingScope(const TRecordingScope&) = delete;
    TRecordingScope& operator=(const TRecordingScope&) = delete;

    // The recorder of the innermost scope of this thread, or nullptr.
    static TCanvasRecorder* Current();

private:
    TCanvasRecorder* previous_;
};

} // namespace vcl
