#pragma once
// Graphics objects: colours, pens, brushes, fonts, bitmaps and the canvas that draws
// into a bitmap with the platform's pixel rules.
//
// Contents
//   1. Colours and geometry types
//   2. Pen, brush and font
//   3. Bitmap
//   4. Canvas

#include "platform/classes.h"
#include "platform/flag_set.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vcl {

// ===================================================================================
// 1. Colours and geometry types
// ===================================================================================

// $00BBGGRR for an RGB colour (red in the low byte). A negative value names a system
// colour: its low byte is the system colour index.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor SystemColor(int index) {
    return static_cast<TColor>(0x80000000u | static_cast<std::uint32_t>(index));
}
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);

// The RGB value of a colour: a system colour is looked up in the classic system
// palette, any other value is returned unchanged.
TColor ColorToRGB(TColor color);

// Conversion between TColor ($00BBGGRR) and a bitmap pixel (memory order blue, green,
// red, 0, which is the 32-bit value $00RRGGBB).
constexpr std::uint32_t ColorToPixel(TColor rgb) {
    const auto c = static_cast<std::uint32_t>(rgb);
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr TColor PixelToColor(std::uint32_t pixel) {
    return static_cast<TColor>(((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) |
                               ((pixel >> 16) & 0xFFu));
}

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

// Left and Top inside, Right and Bottom just outside.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int left, int top, int right, int bottom) {
    return {left, top, right, bottom};
}
// The part two rectangles share; an empty one (Right = Left or Bottom = Top, at the
// larger Left and Top) when they do not meet.
TRect IntersectRect(const TRect& a, const TRect& b);
inline TPoint Point(int x, int y) {
    return {x, y};
}

// ===================================================================================
// 2. Pen, brush and font
// ===================================================================================

enum TPenStyle : std::uint8_t {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame,
};

// Raster operation of pen strokes and brush interiors (D = destination, P = pen).
enum TPenMode : std::uint8_t {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor,
};

enum TBrushStyle : std::uint8_t {
    bsSolid,
    bsClear,
};

enum TFontStyle : std::uint8_t {
    fsBold,
    fsItalic,
    fsUnderline,
    fsStrikeOut,
};

// A set of font styles.
using TFontStyles = TFlagSet<TFontStyle>;

enum TAlignment : std::uint8_t {
    taLeftJustify,
    taRightJustify,
    taCenter,
};

// Base of pen, brush and font: OnChange is raised after every change of a value.
class TGraphicsObject : public TPersistent {
public:
    const TNotifyEvent& OnChange() const { return onChange_; }
    void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

protected:
    void Changed();

private:
    TNotifyEvent onChange_;
};

class TPen : public TGraphicsObject {
public:
    TColor Color() const { return color_; } // default clBlack
    void SetColor(TColor value);
    int Width() const { return width_; } // default 1; 0 draws as 1
    void SetWidth(int value);
    TPenStyle Style() const { return style_; } // default psSolid
    void SetStyle(TPenStyle value);
    TPenMode Mode() const { return mode_; } // default pmCopy
    void SetMode(TPenMode value);

    void Assign(const TPersistent* source) override;

private:
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
};

class TBrush : public TGraphicsObject {
public:
    TColor Color() const { return color_; } // default clWhite
    // Setting a colour while the style is bsClear makes the brush solid again.
    void SetColor(TColor value);
    TBrushStyle Style() const { return style_; } // default bsSolid
    void SetStyle(TBrushStyle value);

    void Assign(const TPersistent* source) override;

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

// Height < 0 is the character (em) height in pixels, Height > 0 the cell height with
// internal leading. Size is in points: Height = -MulDiv(Size, PixelsPerInch, 72).
// Orientation is the angle of the text base line in tenths of a degree,
// counter-clockwise.
class TFont : public TGraphicsObject {
public:
    TFont();

    const std::string& Name() const { return name_; } // default "MS Sans Serif"
    void SetName(const std::string& value);
    int Height() const { return height_; } // default -11 (8 points at 96 ppi)
    void SetHeight(int value);
    int Size() const;
    void SetSize(int value);
    int PixelsPerInch() const { return pixelsPerInch_; } // default 96
    void SetPixelsPerInch(int value);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles value);
    TColor Color() const { return color_; } // default clWindowText
    void SetColor(TColor value);
    int Orientation() const { return orientation_; } // default 0
    void SetOrientation(int value);

    void Assign(const TPersistent* source) override;

private:
    std::string name_ = "MS Sans Serif";
    int height_ = -11;
    int pixelsPerInch_ = 96;
    TFontStyles style_;
    TColor color_ = clWindowText;
    int orientation_ = 0;
};

// MulDiv of the platform: a * b / c with a 64-bit intermediate, rounded to the nearest
// integer with halves away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

// ===================================================================================
// 3. Bitmap
// ===================================================================================

class TCanvas;
class TCanvasRecorder;
struct TCanvasOp;

// A 32 bits per pixel bitmap. A pixel is stored as the four bytes blue, green, red, 0
// (the value $00RRGGBB, see ColorToPixel); rows are top-down and contiguous. As on the
// platform, drawing in copy mode writes a zero top byte, while pen modes and blits work
// on all 32 bits (XOR keeps the top byte, NOT and NOT-XOR invert it). A new
// bitmap is empty (0 x 0). Negative sizes become 0; a size whose buffer cannot be
// allocated (more than MaxPixels pixels) raises EOutOfResources and leaves the bitmap
// unchanged.
class TBitmap : public TPersistent {
public:
    static constexpr std::int64_t MaxPixels = std::int64_t{1} << 28;

    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetWidth(int value) { SetSize(value, height_); }
    void SetHeight(int value) { SetSize(width_, value); }
    // Keeps the pixels of the overlapping area; new pixels are white.
    void SetSize(int width, int height);
    bool Empty() const { return width_ == 0 || height_ == 0; }

    // Row y (0-based, top-down) of Width() pixels; nullptr for y outside 0..Height()-1.
    std::uint32_t* ScanLine(int y);
    const std::uint32_t* ScanLine(int y) const;
    // Row y without the range check, for hot loops that keep 0 <= y < Height() themselves
    // (anything else is undefined). The rows follow each other without gaps: Row(y + 1) is
    // Row(y) + Width(), so Row(0) with a stride of Width() pixels reaches every pixel.
    std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const std::uint32_t* Row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * width_;
    }

    TCanvas* Canvas() { return canvas_.get(); }

    // Loads a BMP, PNG, JPEG or GIF file (of a GIF, the first image on its screen). A
    // missing, unreadable or malformed file, anything but a regular file (a directory,
    // a device, a FIFO), or one declaring more pixels than MaxPicturePixels(), raises
    // EInvalidGraphic and leaves the bitmap unchanged; the size is checked before the
    // rest of the file is read and before any pixel memory is allocated. No more of a
    // file is read than a picture of its declared size can need (16 MiB of metadata
    // and the format's worst case per pixel); a JPEG whose data ends before its picture
    // does is refused as truncated, not filled up. Running out of memory while decoding
    // raises EOutOfResources, also leaving the bitmap unchanged.
    void LoadFromFile(const std::string& fileName);
    // The largest picture LoadFromFile accepts, as width x height: at the start
    // DefaultMaxPicturePixels, 8192 x 8192 = 64 Mi pixels (256 MiB as a bitmap).
    // SetMaxPicturePixels clamps its value to 1..MaxPixels; the limit holds for every
    // bitmap of the program.
    static constexpr std::int64_t DefaultMaxPicturePixels = std::int64_t{8192} * 8192;
    static std::int64_t MaxPicturePixels();
    static void SetMaxPicturePixels(std::int64_t value);
    // Writes the bitmap as a PNG file; raises EInOutError when the file cannot be written.
    void SaveToFile(const std::string& fileName) const;

    // Copies the size and the pixels of another bitmap.
    void Assign(const TPersistent* source) override;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::unique_ptr<TCanvas> canvas_;
};

// ===================================================================================
// 4. Canvas
// ===================================================================================

// Raster operation codes of Draw, StretchDraw and CopyRect.
using TCopyMode = std::uint32_t;
constexpr TCopyMode cmSrcCopy = 0x00CC0020;
constexpr TCopyMode cmSrcAnd = 0x008800C6;
constexpr TCopyMode cmSrcPaint = 0x00EE0086;
constexpr TCopyMode cmSrcInvert = 0x00660046;
constexpr TCopyMode cmNotSrcCopy = 0x00330008;
constexpr TCopyMode cmBlackness = 0x00000042;
constexpr TCopyMode cmWhiteness = 0x00FF0062;
constexpr TCopyMode cmDstInvert = 0x00550009;

// Text alignment flags of SetTextAlign: horizontal and vertical reference point.
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_RIGHT = 2;
constexpr unsigned TA_CENTER = 6;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_BOTTOM = 8;
constexpr unsigned TA_BASELINE = 24;

// Device capability indices of DeviceCaps.
enum TDeviceCap : std::uint8_t {
    ASPECTX,
    ASPECTY,
    LOGPIXELSY,
};

// Draws into a bitmap with the platform's pixel rules: a line leaves out its end point,
// rectangles and ellipses leave out their right and bottom edges, cosmetic pens have
// fixed dash patterns (running on across the vertices of one Polyline, Polygon or
// Rectangle and starting afresh with every LineTo), wide pens are solid with round ends
// and joins. A rectangle without a pen loses its right column and bottom row. A solid
// brush fills the gaps of broken lines and the text background with the brush colour,
// a clear brush leaves them. Every operation is clipped to the bitmap: coordinates far
// outside draw nothing there and never write outside the buffer. A canvas never throws.
class TCanvas : public TPersistent {
public:
    explicit TCanvas(TBitmap* target);
    ~TCanvas() override;

    TBitmap* Target() const { return target_; }
    TPen* Pen() { return &pen_; }
    TBrush* Brush() { return &brush_; }
    TFont* Font() { return &font_; }
    TCopyMode CopyMode() const { return copyMode_; }
    void SetCopyMode(TCopyMode value) { copyMode_ = value; }
    TPoint PenPos() const { return penPos_; }
    void SetPenPos(TPoint value) { penPos_ = value; }

    // --- lines and shapes (pen mode applies to strokes and brush interiors) ---------
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polyline(std::span<const TPoint> points);
    void Polygon(std::span<const TPoint> points);
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int left, int top, int right, int bottom);
    // Counter-clockwise from the radial through (x3, y3) to the radial through (x4, y4).
    void Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);

    // --- pixels and plain fills ---------------------------------------------------------
    TColor Pixel(int x, int y) const; // clNone outside the bitmap
    // Goes through the pen mode, as the reference platform's SetPixel does.
    void SetPixel(int x, int y, TColor color);
    // Brush colour over [Left, Right) x [Top, Bottom) in copy mode, whatever the pen
    // mode; nothing with a clear brush. A reversed side covers smaller + 1 .. larger.
    void FillRect(const TRect& r);
    void FrameRect(const TRect& r); // one-pixel border in the brush colour, copy mode

    // --- text -------------------------------------------------------------------------
    void TextOut(int x, int y, const std::string& text);
    // Fills r (unless the brush is clear) and draws text at (x, y) clipped to r.
    void TextRect(const TRect& r, int x, int y, const std::string& text);
    int TextWidth(const std::string& text);
    int TextHeight(const std::string& text);
    TSize TextExtent(const std::string& text);
    unsigned TextAlign() const { return textAlign_; }
    void SetTextAlign(unsigned flags) { textAlign_ = flags; }

    // --- bitmaps (CopyMode applies) -------------------------------------------------
    void Draw(int x, int y, const TBitmap& bitmap);
    void StretchDraw(const TRect& dest, const TBitmap& bitmap);
    void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);

    // --- device ------------------------------------------------------------------------
    int DeviceCaps(TDeviceCap index) const;
    int PixelsPerInch() const { return pixelsPerInch_; } // 96 on screen bitmaps
    void SetPixelsPerInch(int value);

    // --- recording (platform/canvas_recorder.h) ---------------------------------------
    // The recorder told of every drawing call of this canvas; default nullptr (none).
    TCanvasRecorder* Recorder() const { return recorder_; }
    void SetRecorder(TCanvasRecorder* value) { recorder_ = value; }
    // Code that writes pixels of the target directly (through ScanLine) calls this
    // afterwards with the area it wrote, so that a recording keeps those pixels. Does
    // nothing while no recorder listens.
    void PixelsChanged(const TRect& r);

private:
    // Whether a recorder listens (the attached one or the thread's TRecordingScope).
    bool Recording() const;
    // Tell the recorders before a recorded call draws, and after it with its
    // description (target, clip, pen and brush are filled in here).
    void BeforeRecordedOp();
    void RecordOp(TCanvasOp& op, const TRect* clip = nullptr);
    // Draw, StretchDraw and CopyRect: sourceRect of source onto dest through CopyMode.
    void Blit(const TRect& dest, const TBitmap& source, const TRect& sourceRect);

    TCanvasRecorder* recorder_ = nullptr;
    TBitmap* target_;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    TCopyMode copyMode_ = cmSrcCopy;
    TPoint penPos_;
    unsigned textAlign_ = TA_LEFT | TA_TOP;
    int pixelsPerInch_ = 96;
};

} // namespace vcl
