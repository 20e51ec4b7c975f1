// The drawing routines of the base unit: 3D frames and markers.

#include "components/base/KVT_kvtbase.h"

#include "platform/latin1.h"
#include "platform/printers.h"
#include "platform/rtl_math.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>

namespace kvt {

// ===================================================================================
// Frames
// ===================================================================================

namespace {

// Coordinates are pulled into the range where a few pixels of offset cannot overflow
// an int. That range lies far outside any bitmap, so no visible pixel moves.
int SafeCoord(int value) {
    return std::clamp(value, -vcl::kPixelCoordLimit, vcl::kPixelCoordLimit);
}

// The four edge colours of a bevel two pixels wide: the outer ring lies on the rectangle's own
// edge, the inner ring one pixel inside it. Draw3DFrame fills this by position, so changing the
// order of the fields recolours the frames without a compile error.
struct TBevelColors {
    TColor outerTopLeft;
    TColor outerBottomRight;
    TColor innerTopLeft;
    TColor innerBottomRight;
};

// Draws each ring in two passes, each an L-shaped run of two lines. A line leaves out its end
// pixel on screen, so every run aims one pixel beyond the last one it should paint. The
// coordinates are inclusive and must already be clamped, because right + 1 and left - 1 are
// computed here.
void DrawBevel(vcl::TCanvas* canvas, int left, int top, int right, int bottom,
               const TBevelColors& c) {
    vcl::TPen* pen = canvas->Pen();
    // Each ring's top-left pass runs one pixel past the corner so that the top-right
    // pixel belongs to it; the bottom-right pass likewise takes the bottom-left pixel.
    pen->SetColor(c.outerTopLeft);
    // This pass also paints the bottom-left pixel, which the bottom-right pass then paints over.
    // Swapping the passes would change the colour of that corner.
    canvas->MoveTo(left, bottom);
    canvas->LineTo(left, top);
    canvas->LineTo(right + 1, top);

    // Starting at top + 1 leaves the top-right pixel in the colour of the first pass.
    canvas->MoveTo(right, top + 1);
    pen->SetColor(c.outerBottomRight);
    canvas->LineTo(right, bottom);
    canvas->LineTo(left - 1, bottom);

    pen->SetColor(c.innerTopLeft);
    canvas->MoveTo(left + 1, bottom - 1);
    canvas->LineTo(left + 1, top + 1);
    // The inner ring's last column is right - 1, so its run ends at right. With left = 0 and right
    // = 10 this line paints columns 1 to 9.
    canvas->LineTo(right, top + 1);

    canvas->MoveTo(right - 1, top + 2);
    pen->SetColor(c.innerBottomRight);
    canvas->LineTo(right - 1, bottom - 1);
    canvas->LineTo(left, bottom - 1);
}

} // namespace

// The style only decides which colours go to which edge: lineColor is used by fsSimple alone,
// lightColor and darkColor by the lowered and raised styles alone. A null canvas, fsNone or an
// unknown style draws nothing. The pen keeps the last colour set here, so a caller that needs its
// old colour must save it.
void Draw3DFrame(vcl::TCanvas* canvas, TFrameStyle frameStyle, int left, int top, int right,
                 int bottom, TColor highlightColor, TColor lightColor, TColor shadowColor,
                 TColor darkColor, TColor lineColor) {
    if (canvas == nullptr) return;
    left = SafeCoord(left);
    top = SafeCoord(top);
    right = SafeCoord(right);
    bottom = SafeCoord(bottom);
    switch (frameStyle) {
    case fsSimple:
        canvas->Pen()->SetColor(lineColor);
        // The run returns to its starting corner, which the first line has already painted, so the
        // end pixel left out by the last line makes no gap.
        canvas->MoveTo(left, top);
        canvas->LineTo(left, bottom);
        canvas->LineTo(right, bottom);
        canvas->LineTo(right, top);
        canvas->LineTo(left, top);
        break;
    case fsLowered:
        DrawBevel(canvas, left, top, right, bottom,
                  {shadowColor, highlightColor, darkColor, lightColor});
        break;
    case fsRaised:
        DrawBevel(canvas, left, top, right, bottom,
                  {highlightColor, darkColor, lightColor, shadowColor});
        break;
    // Embossed and engraved use only highlight and shadow, and the inner ring swaps the two
    // colours of the outer one. That makes the border look like a ridge or a groove instead of a
    // step.
    case fsEmbossed:
        DrawBevel(canvas, left, top, right, bottom,
                  {highlightColor, shadowColor, shadowColor, highlightColor});
        break;
    case fsEngraved:
        DrawBevel(canvas, left, top, right, bottom,
                  {shadowColor, highlightColor, highlightColor, shadowColor});
        break;
    case fsNone:
    default:
        break;
    }
}

// ===================================================================================
// Markers
// ===================================================================================

namespace {

using vcl::TPoint;

// Kinds below this value are shapes, from here on they are character codes. The codes of "0" to
// "3" are 48 to 51 and so fall among the shapes, which leaves the digit kinds below as the way to
// draw those digits.
constexpr int FirstCharacterKind = 52;
// Kinds 200..209 stand for the digits "0".."9".
constexpr int FirstDigitKind = 200;
constexpr int LastDigitKind = 209;
// The value is 200 - 48 = 152, so kind 203 becomes 51, the code of "3".
constexpr int DigitKindOffset = FirstDigitKind - '0';

using TPattern = std::array<std::uint8_t, 7>;
// Polygon copies no more corners than this and drops the rest, so a shape with five corners needs
// a larger value here first.
constexpr std::size_t MaxPolygonCorners = 4;

// Draws marker shapes relative to the centre (x, y).
class TMarkerPainter {
public:
    // The painter borrows the canvas and must not outlive it. The centre has to be clamped
    // beforehand, since every method adds its offsets to it unchecked.
    TMarkerPainter(vcl::TCanvas* canvas, int x, int y) : canvas_(canvas), x_(x), y_(y) {}

    // Seven rows (dy = -3..3); bit b of a row is the column dx = 3 - b.
    void Pattern(const TPattern& rows) {
        // Only set bits are painted, so the background stays visible between them. Bit 7 of a row
        // is never looked at.
        const TColor color = canvas_->Pen()->Color();
        for (int r = 0; r < 7; ++r)
            for (int b = 0; b < 7; ++b)
                if ((rows[static_cast<std::size_t>(r)] >> b) & 1)
                    canvas_->SetPixel(x_ + 3 - b, y_ + r - 3, color);
    }

    void Pixel(int dx, int dy) { canvas_->SetPixel(x_ + dx, y_ + dy, canvas_->Pen()->Color()); }

    // A connected run of lines through the given points.
    void Lines(std::initializer_list<TPoint> points) {
        // The first point only moves the pen, so a list with a single point draws nothing.
        bool first = true;
        for (const TPoint& p : points) {
            if (first)
                canvas_->MoveTo(x_ + p.X, y_ + p.Y);
            else
                canvas_->LineTo(x_ + p.X, y_ + p.Y);
            first = false;
        }
    }

    void Line(int dx1, int dy1, int dx2, int dy2) { Lines({{dx1, dy1}, {dx2, dy2}}); }

    // The right and bottom ends lie one past the last pixel, so -1 to 2 covers the three pixels
    // -1, 0 and 1.
    void FilledRectangle(int x1, int y1, int x2, int y2) {
        Filled();
        canvas_->Rectangle(x_ + x1, y_ + y1, x_ + x2, y_ + y2);
    }
    void HollowRectangle(int x1, int y1, int x2, int y2) {
        // A clear brush lets the background show through the inside. Afterwards the style is set
        // to solid, whatever it was before, so that later filled shapes are not left hollow.
        canvas_->Brush()->SetStyle(vcl::bsClear);
        canvas_->Rectangle(x_ + x1, y_ + y1, x_ + x2, y_ + y2);
        canvas_->Brush()->SetStyle(vcl::bsSolid);
    }
    void FilledEllipse(int x1, int y1, int x2, int y2) {
        Filled();
        canvas_->Ellipse(x_ + x1, y_ + y1, x_ + x2, y_ + y2);
    }
    void HollowEllipse(int x1, int y1, int x2, int y2) {
        canvas_->Brush()->SetStyle(vcl::bsClear);
        canvas_->Ellipse(x_ + x1, y_ + y1, x_ + x2, y_ + y2);
        canvas_->Brush()->SetStyle(vcl::bsSolid);
    }
    void FilledPolygon(std::initializer_list<TPoint> points) {
        Filled();
        Polygon(points);
    }
    void HollowPolygon(std::initializer_list<TPoint> points) {
        canvas_->Brush()->SetStyle(vcl::bsClear);
        Polygon(points);
        canvas_->Brush()->SetStyle(vcl::bsSolid);
    }

private:
    // Fill and outline both take the pen colour; the brush style stays as it is.
    void Filled() { canvas_->Brush()->SetColor(canvas_->Pen()->Color()); }

    // Marker polygons have three or four corners; a fixed buffer avoids an allocation
    // per marker.
    void Polygon(std::initializer_list<TPoint> points) {
        std::array<TPoint, MaxPolygonCorners> absolute;
        std::size_t n = 0;
        for (const TPoint& p : points) {
            if (n == absolute.size()) break;
            absolute[n++] = {x_ + p.X, y_ + p.Y};
        }
        // Only the corners copied are passed on; for a triangle the unused fourth slot must stay
        // out of the outline.
        canvas_->Polygon(std::span<const TPoint>(absolute.data(), n));
    }

    vcl::TCanvas* canvas_;
    int x_;
    int y_;
};

// The plus signs of kinds 1..3: a pattern on screen, two lines of half length a on the
// printer, whose pixels are much smaller.
void DrawPlus(TMarkerPainter& p, bool printer, int a, const TPattern& pattern) {
    if (printer) {
        // The half length a is one more than the reach of the matching screen pattern: kind 1
        // passes 2, while its pattern extends one pixel from the centre.
        p.Line(-a, 0, a, 0);
        p.Line(0, -a, 0, a);
    } else {
        p.Pattern(pattern);
    }
}

// The diagonal crosses of kinds 4..6, as DrawPlus.
void DrawDiagonalCross(TMarkerPainter& p, bool printer, int a, const TPattern& pattern) {
    if (printer) {
        p.Line(-a, -a, a, a);
        p.Line(-a, a, a, -a);
    } else {
        p.Pattern(pattern);
    }
}

// Offsets are relative to the centre, with y growing downwards. Lines leave out their end pixel on
// screen, so Line(-3, 0, 4, 0) paints the seven pixels -3 to 3. Shapes may change the brush
// colour, which DrawMarker puts back.
void DrawShape(vcl::TCanvas* canvas, int kind, int x, int y) {
    TMarkerPainter p(canvas, x, y);
    switch (kind) {
    case 0:
        p.Pixel(0, 0);
        break;
    case 1:
        // Row 0x1C has bits 2, 3 and 4 set, which are the columns 1, 0 and -1; the rows 0x08 above
        // and below add the centre column, giving a plus three pixels wide.
        DrawPlus(p, vcl::IsPrinterCanvas(canvas), 2, {0x00, 0x00, 0x08, 0x1C, 0x08, 0x00, 0x00});
        break;
    case 2:
        DrawPlus(p, vcl::IsPrinterCanvas(canvas), 3, {0x00, 0x08, 0x08, 0x3E, 0x08, 0x08, 0x00});
        break;
    case 3:
        DrawPlus(p, vcl::IsPrinterCanvas(canvas), 4, {0x08, 0x08, 0x08, 0x7F, 0x08, 0x08, 0x08});
        break;
    case 4:
        DrawDiagonalCross(p, vcl::IsPrinterCanvas(canvas), 2,
                          {0x00, 0x00, 0x14, 0x08, 0x14, 0x00, 0x00});
        break;
    case 5:
        DrawDiagonalCross(p, vcl::IsPrinterCanvas(canvas), 3,
                          {0x00, 0x22, 0x14, 0x08, 0x14, 0x22, 0x00});
        break;
    case 6:
        DrawDiagonalCross(p, vcl::IsPrinterCanvas(canvas), 4,
                          {0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41});
        break;
    case 7:
        p.FilledRectangle(-1, -1, 2, 2);
        break;
    case 8:
        p.FilledRectangle(-2, -2, 3, 3);
        break;
    case 9:
        p.FilledRectangle(-3, -3, 4, 4);
        break;
    case 10:
        // Returning to the first point closes the outline, and each corner skipped as an end is
        // painted as the start of the next line.
        p.Lines({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}});
        break;
    case 11:
        p.Lines({{-2, -2}, {-2, 2}, {2, 2}, {2, -2}, {-2, -2}});
        break;
    case 12:
        p.Lines({{-3, -3}, {-3, 3}, {3, 3}, {3, -3}, {-3, -3}});
        break;
    case 13:
        p.Lines({{-3, 0}, {0, 3}, {3, 0}, {0, -3}, {-3, 0}});
        p.Pixel(0, 0);
        break;
    case 14:
        p.FilledPolygon({{-2, 0}, {0, 2}, {2, 0}, {0, -2}});
        break;
    case 15:
        p.FilledPolygon({{-3, 0}, {0, 3}, {3, 0}, {0, -3}});
        break;
    case 16:
        p.HollowEllipse(-2, -2, 3, 3);
        break;
    case 17:
        p.HollowEllipse(-3, -3, 4, 4);
        break;
    case 18:
        if (vcl::IsPrinterCanvas(canvas)) {
            // A zero-length line marks a dot in the width of the printer's pen.
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (((dx + dy) & 1) == 0) p.Line(dx, dy, dx, dy);
        } else {
            // 0x55 paints the columns -3, -1, 1 and 3 in the odd rows, 0x2A the columns -2, 0 and
            // 2 in the even ones. These are the same 25 dots that the printer loop picks by dx +
            // dy being even.
            p.Pattern({0x55, 0x2A, 0x55, 0x2A, 0x55, 0x2A, 0x55});
        }
        break;
    case 19:
        p.Lines({{-3, 0}, {0, 3}, {3, 0}, {0, -3}, {-3, 0}});
        break;
    case 20:
        // Both arms start at the centre, so the tip lies on the marked point and the arms open
        // downwards; kinds 22 and 23 open upwards.
        p.Line(0, 0, -3, 3);
        p.Line(0, 0, 3, 3);
        break;
    case 21:
        p.Line(0, 0, -4, 4);
        p.Line(0, 0, 4, 4);
        break;
    case 22:
        p.Line(0, 0, -3, -3);
        p.Line(0, 0, 3, -3);
        break;
    case 23:
        p.Line(0, 0, -4, -4);
        p.Line(0, 0, 4, -4);
        break;
    case 24:
        p.FilledEllipse(-3, -3, 4, 4);
        break;
    case 25:
        if (vcl::IsPrinterCanvas(canvas)) {
            // The printer draws the end points that the screen leaves out, so each line
            // stops one unit earlier there.
            p.Line(-3, -3, 3, 3);
            p.Line(-3, -2, 2, 3);
            p.Line(-2, -3, 3, 2);
            p.Line(-3, 3, 3, -3);
            p.Line(-3, 2, 2, -3);
            p.Line(-2, 3, 3, -2);
        } else {
            // Each diagonal is three parallel lines, which thickens the cross. The end (4, 4) is
            // not painted, so the last pixel is (3, 3), as on the printer.
            p.Line(-3, -3, 4, 4);
            p.Line(-3, -2, 3, 4);
            p.Line(-2, -3, 4, 3);
            p.Line(-3, 3, 4, -4);
            p.Line(-3, 2, 3, -4);
            p.Line(-2, 3, 4, -3);
        }
        break;
    case 26:
        p.FilledEllipse(-2, -2, 3, 3);
        break;
    case 27:
        p.HollowEllipse(-2, -2, 2, 2);
        break;
    case 28:
        p.FilledEllipse(-2, -2, 2, 2);
        break;
    case 29:
        // The flat edge runs through the centre and the tip lies below it, unlike kinds 33 and 34,
        // whose triangle surrounds the centre.
        p.FilledPolygon({{-2, 0}, {0, 2}, {2, 0}});
        break;
    case 30:
        p.FilledPolygon({{-3, 0}, {0, 3}, {3, 0}});
        break;
    case 31:
        p.HollowPolygon({{-2, 0}, {0, 2}, {2, 0}});
        break;
    case 32:
        p.HollowPolygon({{-3, 0}, {0, 3}, {3, 0}});
        break;
    case 33:
        p.HollowPolygon({{-4, -3}, {0, 4}, {4, -3}});
        break;
    case 34:
        p.FilledPolygon({{-4, -3}, {0, 4}, {4, -3}});
        break;
    case 35:
        p.HollowPolygon({{-4, 3}, {0, -4}, {4, 3}});
        break;
    case 36:
        p.FilledPolygon({{-4, 3}, {0, -4}, {4, 3}});
        break;
    case 37:
        p.Line(-3, 0, 4, 0);
        // The stem rises from the middle of the base line, so the marked point is its foot.
        p.Line(0, 0, 0, -8);
        break;
    case 38:
        p.Line(-3, -2, 4, -2);
        p.Line(-3, 2, 4, 2);
        // The stem's end pixel is skipped on screen, but the lower bar has already painted it.
        p.Line(0, -2, 0, 2);
        break;
    case 39:
        p.HollowEllipse(-3, -3, 4, 4);
        p.Line(-3, 0, 4, 0);
        p.Line(0, -3, 0, 4);
        break;
    case 40:
        p.HollowPolygon({{3, -2}, {-2, 0}, {3, 2}});
        break;
    case 41:
        p.FilledPolygon({{3, -2}, {-2, 0}, {3, 2}});
        break;
    case 42:
        p.HollowPolygon({{4, -3}, {-3, 0}, {4, 3}});
        break;
    case 43:
        p.FilledPolygon({{4, -3}, {-3, 0}, {4, 3}});
        break;
    case 44:
        p.HollowPolygon({{-3, -2}, {2, 0}, {-3, 2}});
        break;
    case 45:
        p.FilledPolygon({{-3, -2}, {2, 0}, {-3, 2}});
        break;
    case 46:
        p.HollowPolygon({{-4, -3}, {3, 0}, {-4, 3}});
        break;
    case 47:
        p.FilledPolygon({{-4, -3}, {3, 0}, {-4, 3}});
        break;
    case 48:
        p.HollowRectangle(-3, -3, 4, 4);
        p.Line(-3, 0, 4, 0);
        p.Line(0, -3, 0, 4);
        break;
    case 49:
        p.HollowRectangle(-2, -2, 3, 3);
        // The lines reach from -4 to 4 and so stick out two pixels beyond the square, which spans
        // -2 to 2.
        p.Line(-4, 0, 5, 0);
        p.Line(0, -4, 0, 5);
        break;
    case 50:
        canvas->Brush()->SetStyle(vcl::bsSolid);
        p.Line(-4, 0, 5, 0);
        p.Line(0, -4, 0, 5);
        p.Line(-3, -3, 4, 4);
        p.Line(-3, 3, 4, -4);
        break;
    case 51:
        canvas->Brush()->SetStyle(vcl::bsSolid);
        p.Line(-4, 0, 5, 0);
        p.Line(0, -4, 0, 5);
        // Each of these four strokes is three pixels long and crosses one arm of the plus at
        // distance 3 from the centre.
        p.Line(-1, -3, 2, -3);
        p.Line(-1, 3, 2, 3);
        p.Line(-3, -1, -3, 2);
        p.Line(3, -1, 3, 2);
        break;
    default:
        break;
    }
}

// Expects a kind from FirstCharacterKind up to 255, so the cast to a byte loses nothing. The font
// stays in the pen colour and the brush stays clear after the call.
void DrawCharacter(vcl::TCanvas* canvas, int kind, int x, int y) {
    if (kind >= FirstDigitKind && kind <= LastDigitKind) kind -= DigitKindOffset;
    const std::string text = vcl::Latin1Char(static_cast<std::uint8_t>(kind));
    canvas->Font()->SetColor(canvas->Pen()->Color());
    canvas->Brush()->SetStyle(vcl::bsClear);
    const int w = canvas->TextWidth(text);
    const int h = canvas->TextHeight(text);
    // Half the text size is taken off so that the character is centred on the point. The result is
    // clamped again because the subtraction can leave the range that x and y were clamped to.
    canvas->TextOut(SafeCoord(x - w / 2), SafeCoord(y - h / 2), text);
}

} // namespace

// The pen colour decides the colour of every marker, so the caller sets it first. A null canvas
// draws nothing.
void DrawMarker(vcl::TCanvas* canvas, std::uint8_t kind, int x, int y) {
    if (canvas == nullptr) return;
    x = SafeCoord(x);
    y = SafeCoord(y);
    if (kind >= FirstCharacterKind) {
        DrawCharacter(canvas, kind, x, y);
        return;
    }
    // Filled shapes set the brush to the pen colour, so the old colour has to be read before
    // DrawShape runs.
    const TColor savedBrushColor = canvas->Brush()->Color();
    DrawShape(canvas, kind, x, y);
    canvas->Brush()->SetColor(savedBrushColor);
}

} // namespace kvt
