#pragma once
// The picture a vector writer writes: shapes, texts and images in paint order, each with
// the offset and clip it has on the page; and the recorder that builds it from the
// drawing calls of a paint. Internal to the vector export.
//
// Contents
//   1. Scene
//   2. SceneRecorder
//
// Coordinates are the bitmap's pixel coordinates: pixel (x, y) covers the square from
// (x, y) to (x + 1, y + 1), so a 1-pixel line of the bitmap becomes a 1-unit wide line
// through the pixel centres.

#include "platform/canvas_recorder.h"
#include "platform/graphics.h"
#include "platform/vector/vector_export.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vcl::vector {

// ===================================================================================
// 1. Scene
// ===================================================================================

// One piece of a path. An arc runs counter-clockwise on the screen (y down) around
// (cx, cy) with radii rx, ry, from angle a0 to angle a1 <= a0 (radians, measured from
// the +x axis towards +y), joined to the current point by a line.
struct PathSegment {
    enum Kind : std::uint8_t {
        Move,
        Line,
        Arc,
        Close
    };
    Kind kind = Move;
    double x = 0, y = 0;
    double cx = 0, cy = 0, rx = 0, ry = 0, a0 = 0, a1 = 0;
};

struct Shape {
    std::vector<PathSegment> path;
    bool fill = false;
    TColor fillColor = clBlack;
    bool evenOdd = false;
    bool stroke = false;
    TColor strokeColor = clBlack;
    double strokeWidth = 1;
    bool roundEnds = false; // round caps and joins; otherwise butt caps, mitred joins
    // Only axis-parallel edges on whole or half units: a writer may draw it without
    // anti-aliasing.
    bool crisp = false;
};

// Pixels ($00RRGGBB) of rect, row by row.
struct Image {
    TRect rect;
    std::shared_ptr<const std::vector<std::uint32_t>> pixels;
};

struct Item {
    enum Kind : std::uint8_t {
        ikShape,
        ikText,
        ikImage
    };
    Kind kind = ikShape;
    TPoint offset; // added to the item's coordinates on the page
    TRect clip;    // on the page
    Shape shape;   // ikShape
    TTextRun text; // ikText
    Image image;   // ikImage
};

struct Scene {
    int width = 0;
    int height = 0;
    std::vector<Item> items;
};

// The shapes that draw a recorded call of a vector kind (lines, polylines, polygons,
// rectangles, ellipses, arcs, pixels and rectangle fills in copy mode) as the canvas
// draws it.
std::vector<Shape> ShapesOf(const TCanvasOp& op);

// ===================================================================================
// 2. SceneRecorder
// ===================================================================================

// Keeps, for every bitmap drawn into while it records, the items that draw the
// bitmap's pixels. A bitmap seen for the first time starts as an image of what it
// holds, dropped once opaque calls have painted over all of it; a call that covers the
// whole bitmap with opaque paint starts it afresh. A blit
// in copy mode from a bitmap with a record, unscaled, takes over the source's items
// (moved and clipped to the destination); any other blit, and calls in raster modes
// other than copy, become an image of the pixels they leave.
class SceneRecorder : public TCanvasRecorder {
public:
    void BeforeDrawing(const TCanvas& canvas) override;
    void Drew(const TCanvas& canvas, const TCanvasOp& op) override;

    // The items of bitmap (an image of its pixels when nothing was recorded for it),
    // moved by offset and clipped to clip (on the page), appended to scene.
    void AppendBitmap(const TBitmap& bitmap, TPoint offset, const TRect& clip, Scene& scene) const;

private:
    struct Record {
        int width = 0;
        int height = 0;
        const std::uint32_t* row0 = nullptr; // tells a new bitmap at the same address
        std::vector<Item> items;
        // While items[0] is the image of what the bitmap held at first: which of its
        // pixels opaque calls have painted over since, and how many are left. The image
        // goes once none is left.
        bool hasBase = false;
        std::vector<std::uint8_t> covered;
        std::int64_t uncovered = 0;
    };
    const Record* Fresh(const TBitmap* bitmap) const;
    Record& Begin(const TBitmap* bitmap);
    void Append(Record& record, const TCanvasOp& op);
    static void Cover(Record& record, const TCanvasOp& op);

    std::unordered_map<const TBitmap*, Record> records_;
};

// The scene of a control and everything inside it, as ExportVector writes it.
Scene RecordScene(TControl& control, const TVectorExportOptions& options);

// An image of the pixels of rect (clipped to the bitmap), or one with no pixels.
Image ImageOf(const TBitmap& bitmap, const TRect& rect);

bool IsEmpty(const TRect& r);

} // namespace vcl::vector
