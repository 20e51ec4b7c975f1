// Text output and measuring of TCanvas: the platform's TextOut, TextRect, TextWidth,
// TextHeight and TextExtent on top of the font engine and the clipping layer.

#include "platform/canvas_recorder.h"
#include "platform/detail/font_engine.h"
#include "platform/detail/raster_fill.h"
#include "platform/detail/raster_surface.h"
#include "platform/graphics.h"
#include "platform/rtl_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace vcl {

namespace {

std::shared_ptr<text::SizedFont> SizedFontOf(TFont& font) {
    const TFontStyles style = font.Style();
    return text::AcquireFont({font.Name(), font.Height(), style.Contains(fsBold),
                              style.Contains(fsItalic), font.Orientation()});
}

// Maps text space (u along the base line, v down across it, both relative to the
// reference point) to device pixels for the font's orientation. Quarter turns stay in
// integers so that turned text is exact; other angles round each glyph origin.
class TextFrame {
public:
    TextFrame(int x, int y, int orientation) : x_(x), y_(y) {
        if (orientation % 900 == 0) {
            const int q = orientation / 900;
            ic_ = q == 0 ? 1 : (q == 2 ? -1 : 0);
            is_ = q == 1 ? 1 : (q == 3 ? -1 : 0);
            exact_ = true;
        } else {
            const double a = orientation * std::numbers::pi / 1800.0;
            c_ = std::cos(a);
            s_ = std::sin(a);
        }
    }

    bool Exact() const { return exact_; }

    // Device position of a text-space point, in pixel coordinates (not rounded).
    void Map(double u, double v, double& dx, double& dy) const {
        if (exact_) {
            dx = x_ + u * ic_ + v * is_;
            dy = y_ - u * is_ + v * ic_;
        } else {
            dx = x_ + u * c_ + v * s_;
            dy = y_ - u * s_ + v * c_;
        }
    }

    // Device pixel of a whole-pixel text-space point.
    void MapPoint(std::int64_t u, std::int64_t v, std::int64_t& dx, std::int64_t& dy) const {
        if (exact_) {
            dx = x_ + u * ic_ + v * is_;
            dy = y_ - u * is_ + v * ic_;
        } else {
            double fx, fy;
            Map(static_cast<double>(u), static_cast<double>(v), fx, fy);
            dx = static_cast<std::int64_t>(std::floor(fx + 0.5));
            dy = static_cast<std::int64_t>(std::floor(fy + 0.5));
        }
    }

private:
    std::int64_t x_, y_;
    bool exact_ = false;
    int ic_ = 1, is_ = 0;
    double c_ = 1, s_ = 0;
};

// Fills the text-space rectangle [u0, u1) x [v0, v1).
void FillTextRect(raster::RasterSurface& surface, const TextFrame& frame, std::int64_t u0,
                  std::int64_t v0, std::int64_t u1, std::int64_t v1, std::uint32_t pixel) {
    if (u0 >= u1 || v0 >= v1) return;
    if (frame.Exact()) {
        std::int64_t ax, ay, bx, by;
        frame.MapPoint(u0, v0, ax, ay);
        frame.MapPoint(u1, v1, bx, by);
        surface.FillRect(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by),
                         pixel, pmCopy);
        return;
    }
    // A turned rectangle is filled as a polygon with sub-pixel vertices.
    constexpr int shift = 8;
    std::array<raster::FixedPoint, 4> corners;
    const std::array<std::int64_t, 4> us{u0, u1, u1, u0};
    const std::array<std::int64_t, 4> vs{v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        double dx, dy;
        frame.Map(static_cast<double>(us[i]), static_cast<double>(vs[i]), dx, dy);
        corners[i] = {std::llround(std::ldexp(dx, shift)), std::llround(std::ldexp(dy, shift))};
    }
    raster::Coverage coverage(surface);
    coverage.AddPolygon(corners, shift);
    coverage.Paint(surface, pixel, pmCopy);
}

struct TextColors {
    bool opaque;
    std::uint32_t background;
    std::uint32_t foreground;
};

// Draws a decoded text with its reference point (chosen by the alignment flags) at
// (x, y): the cell background when opaque, the glyphs, then underline and strike-out.
// With a run, also describes the layout there (left empty when nothing is drawn).
void DrawText(raster::RasterSurface& surface, text::SizedFont& font, unsigned align,
              TFontStyles style, int x, int y, const std::u32string& chars,
              const TextColors& colors, TTextRun* run = nullptr) {
    if (chars.empty()) return;
    const text::FontMetrics& m = font.Metrics();
    const std::int64_t width = font.TextWidth(chars);

    std::int64_t refU = 0; // where the reference point lies in the cell
    if ((align & TA_CENTER) == TA_CENTER)
        refU = width / 2;
    else if (align & TA_RIGHT)
        refU = width;
    std::int64_t refV = 0;
    if ((align & TA_BASELINE) == TA_BASELINE)
        refV = m.Ascent;
    else if (align & TA_BOTTOM)
        refV = m.Height;

    const TextFrame frame(x, y, font.Orientation());
    const std::int64_t cellU0 = -refU, cellV0 = -refV;
    const std::int64_t baseV = cellV0 + m.Ascent;

    // Nothing to do when the cell, widened by what glyphs may reach beyond it, lies
    // outside the clip: this keeps far-away text cheap.
    const std::int64_t reach = 2 * static_cast<std::int64_t>(m.PixelsPerEm) + 2;
    const TRect clip = surface.Clip();
    {
        double minX = std::numeric_limits<double>::infinity(), maxX = -minX;
        double minY = minX, maxY = -minX;
        const std::array<std::int64_t, 2> us{cellU0 - reach, cellU0 + width + reach};
        const std::array<std::int64_t, 2> vs{cellV0 - reach, cellV0 + m.Height + reach};
        for (auto u : us)
            for (auto v : vs) {
                double dx, dy;
                frame.Map(static_cast<double>(u), static_cast<double>(v), dx, dy);
                minX = std::min(minX, dx);
                maxX = std::max(maxX, dx);
                minY = std::min(minY, dy);
                maxY = std::max(maxY, dy);
            }
        if (maxX < clip.Left || minX > clip.Right || maxY < clip.Top || minY > clip.Bottom) return;
    }
    if (run) {
        const text::FaceLocation face = font.FaceFile();
        run->x = x;
        run->y = y;
        run->orientation = font.Orientation();
        run->chars = chars;
        run->baselineV = static_cast<int>(baseV);
        run->cell = {static_cast<int>(cellU0), static_cast<int>(cellV0),
                     static_cast<int>(cellU0 + width), static_cast<int>(cellV0 + m.Height)};
        run->opaque = colors.opaque;
        run->background = PixelToColor(colors.background);
        run->color = PixelToColor(colors.foreground);
        run->family = font.FamilyName();
        run->facePath = face.Path;
        run->faceIndex = face.Index;
        run->pixelsPerEm = m.PixelsPerEm;
        run->bold = style.Contains(fsBold);
        run->italic = style.Contains(fsItalic);
        run->glyphU.reserve(chars.size());
        std::int64_t u = cellU0;
        for (char32_t cp : chars) {
            run->glyphU.push_back(static_cast<int>(u));
            u += font.Advance(cp);
        }
        auto strokeRect = [&](int position, int size) {
            const int top = static_cast<int>(baseV - position - size / 2);
            return TRect{run->cell.Left, top, run->cell.Right, top + size};
        };
        if (style.Contains(fsUnderline))
            run->underline = strokeRect(m.UnderlinePosition, m.UnderlineSize);
        if (style.Contains(fsStrikeOut))
            run->strikeout = strokeRect(m.StrikeoutPosition, m.StrikeoutSize);
    }

    if (colors.opaque)
        FillTextRect(surface, frame, cellU0, cellV0, cellU0 + width, cellV0 + m.Height,
                     colors.background);

    std::int64_t penU = cellU0;
    for (char32_t cp : chars) {
        const text::Glyph& glyph = font.GlyphFor(cp);
        std::int64_t ox, oy;
        frame.MapPoint(penU, baseV, ox, oy);
        penU += glyph.Advance;
        if (ox + reach < clip.Left || ox - reach >= clip.Right || oy + reach < clip.Top ||
            oy - reach >= clip.Bottom)
            continue;
        for (const text::GlyphSpan& span : glyph.Spans)
            surface.HSpan(ox + span.X0, ox + span.X1, oy + span.Y, colors.foreground, pmCopy);
    }

    auto stroke = [&](int position, int size) {
        const std::int64_t top = baseV - position - size / 2;
        FillTextRect(surface, frame, cellU0, top, cellU0 + width, top + size, colors.foreground);
    };
    if (style.Contains(fsUnderline)) stroke(m.UnderlinePosition, m.UnderlineSize);
    if (style.Contains(fsStrikeOut)) stroke(m.StrikeoutPosition, m.StrikeoutSize);
}

TextColors ColorsOf(TBrush& brush, TFont& font) {
    return {brush.Style() == bsSolid, raster::PixelOf(brush.Color()),
            raster::PixelOf(font.Color())};
}

} // namespace

void TCanvas::TextOut(int x, int y, const std::string& text) {
    const auto font = SizedFontOf(font_);
    const std::u32string chars = text::DecodeText(text);
    raster::RasterSurface surface(target_);
    const bool recording = Recording();
    if (recording) BeforeRecordedOp();
    TCanvasOp op;
    op.kind = cokText;
    DrawText(surface, *font, textAlign_, font_.Style(), x, y, chars, ColorsOf(brush_, font_),
             recording ? &op.text : nullptr);
    if (recording && !op.text.chars.empty()) RecordOp(op);
    penPos_ = {IntClamped(std::int64_t{x} + font->TextWidth(chars)), y};
}

void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text) {
    raster::RasterSurface surface(target_);
    surface.IntersectClip(r);
    const bool recording = Recording();
    if (recording) BeforeRecordedOp();
    TextColors colors = ColorsOf(brush_, font_);
    if (colors.opaque) {
        surface.FillRect(r.Left, r.Top, r.Right, r.Bottom, colors.background, pmCopy);
        // The rectangle already holds the background the cell would get.
        colors.opaque = false;
        if (recording) {
            TCanvasOp fill;
            fill.kind = cokFillRect;
            fill.rect = r;
            RecordOp(fill, &r);
        }
    }
    const auto font = SizedFontOf(font_);
    TCanvasOp op;
    op.kind = cokText;
    DrawText(surface, *font, textAlign_, font_.Style(), x, y, text::DecodeText(text), colors,
             recording ? &op.text : nullptr);
    if (recording && !op.text.chars.empty()) RecordOp(op, &r);
}

int TCanvas::TextWidth(const std::string& text) {
    return TextExtent(text).cx;
}

int TCanvas::TextHeight(const std::string& text) {
    return TextExtent(text).cy;
}

TSize TCanvas::TextExtent(const std::string& text) {
    const auto font = SizedFontOf(font_);
    return {font->TextWidth(text::DecodeText(text)), font->Metrics().Height};
}

} // namespace vcl
