// The chart's painting pipeline: the outer area (background, shadow, caption, scales)
// into ChartBitmap, the data area into DataBitmap, the copy of one into the other,
// the crosshairs and the presentation on the control's canvas; and the appearance
// properties the pipeline reads.

#include "components/chart/KVT_rchart.h"

#include "components/base/printer_font.h"
#include "platform/rtl_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace kvt {

namespace {

// CaptionTrim keeps 0 (no trimming) and otherwise lies in this range.
constexpr int kMinCaptionTrim = 5;
constexpr int kMaxCaptionTrim = 100;
// The mark of a trimmed caption.
constexpr const char* kEllipsis = "...";

// The number of characters (code points) of a UTF-8 text.
std::size_t CharCount(const std::string& text) {
    // UTF-8 continuation bytes have the bit pattern 10xxxxxx; counting the other bytes counts each
    // character once. A two-byte letter therefore adds 1.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The first n characters of a UTF-8 text (never half a character).
std::string FirstChars(const std::string& text, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t seen = 0; pos < text.size(); ++pos) {
        if ((static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) {
            // Stops at the lead byte of character n + 1, so the continuation bytes of character n
            // are still taken. For n = 2 and a text of a one-byte, a two-byte and a one-byte
            // character, the result has 3 bytes. A larger n than the text has characters returns
            // all of it.
            if (seen == n) break;
            ++seen;
        }
    }
    return text.substr(0, pos);
}

} // namespace

// ===================================================================================
// Appearance properties
// ===================================================================================

void TCustomRChart::SetChartColor(TColor value) {
    chartColor_ = value;
    // The setters here do not compare with the old value, so assigning the same value again calls
    // RepaintRule as well.
    RepaintRule();
}

void TCustomRChart::SetChartFrameColor(TColor value) {
    chartFrameColor_ = value;
    RepaintRule();
}

void TCustomRChart::SetWindColor(TColor value) {
    windColor_ = value;
    RepaintRule();
}

void TCustomRChart::SetShadowStyle(TShadowStyle value) {
    shadowStyle_ = value;
    RepaintRule();
}

void TCustomRChart::SetShadowColor(TColor value) {
    shadowColor_ = value;
    RepaintRule();
}

void TCustomRChart::SetShadowBakColor(TColor value) {
    shadowBakColor_ = value;
    RepaintRule();
}

void TCustomRChart::SetCaption(const std::string& value) {
    caption_ = value;
    RepaintRule();
}

void TCustomRChart::SetCaptionPosX(int value) {
    captionPosX_ = value;
    RepaintRule();
}

void TCustomRChart::SetCaptionPosY(int value) {
    captionPosY_ = value;
    RepaintRule();
}

void TCustomRChart::SetCaptionAlignment(vcl::TAlignment value) {
    captionAlignment_ = value;
    RepaintRule();
}

void TCustomRChart::SetCaptionAnchorHoriz(TCaptionAnchorHoriz value) {
    captionAnchorHoriz_ = value;
    RepaintRule();
}

void TCustomRChart::SetCaptionAnchorVert(TCaptionAnchorVert value) {
    captionAnchorVert_ = value;
    RepaintRule();
}

void TCustomRChart::SetCaptionTrim(int value) {
    // A value of 3 becomes 5, 150 becomes 100 and a negative value becomes 5; only an exact 0
    // turns trimming off.
    captionTrim_ = value == 0 ? 0 : std::clamp(value, kMinCaptionTrim, kMaxCaptionTrim);
    RepaintRule();
}

void TCustomRChart::SetTextFont(const vcl::TFont* value) {
    // The settings are copied into the chart's own font object; the caller keeps its font, and
    // null changes nothing.
    if (value != nullptr) textFont_->Assign(value);
}

vcl::TFontStyles TCustomRChart::TextFontStyle() const {
    return textFont_->Style();
}

void TCustomRChart::SetTextFontStyle(vcl::TFontStyles value) {
    textFont_->SetStyle(value);
}

void TCustomRChart::SetTextAlignment(vcl::TAlignment value) {
    textAlignment_ = value;
    RepaintRule();
}

void TCustomRChart::SetClassDefault(std::uint8_t value) {
    // The value 255 leaves the current default as it is.
    if (value != 255) classDefault_ = value;
}

void TCustomRChart::SetActiveLayer(int value) {
    // The clamp matters because the active layer is passed on as a layer number for pixel and
    // world conversions.
    activeLayer_ = std::clamp(value, 1, kChartLayers);
    RepaintRule();
}

bool TCustomRChart::LayerVisible(int layer) const {
    // An invalid layer number counts as hidden, so DrawTextLabels skips a label assigned to such a
    // layer.
    return layer >= 1 && layer <= kChartLayers && layers_[layer - 1].visible;
}

void TCustomRChart::SetLayerVisible(int layer, bool value) {
    if (layer < 1 || layer > kChartLayers) return;
    layers_[layer - 1].visible = value;
    RepaintRule();
}

bool TCustomRChart::MouseLayers(int layer) const {
    // Decides which layers the bands, pans and zoom drags change; an invalid number counts as not
    // selected.
    return layer >= 1 && layer <= kChartLayers && layers_[layer - 1].mouseLayer;
}

void TCustomRChart::SetMouseLayers(int layer, bool value) {
    if (layer >= 1 && layer <= kChartLayers) layers_[layer - 1].mouseLayer = value;
}

bool TCustomRChart::AddMouseTrace(const TMouseTraceRec& point) {
    // A full trace refuses new points and keeps the old ones. RecordMouseTrace looks at the result
    // and then draws no line either, so the screen matches the stored trace.
    if (MouseTraceCount() >= kMouseTraceCapacity) return false;
    mouseTrace_.push_back(point);
    return true;
}

void TCustomRChart::SuppressPaint(bool value) {
    // Only a real change from suppressed to not suppressed paints. This lets callers nest: each
    // saves the old state, passes true and passes the saved state back, and only the outermost one
    // triggers the repaint.
    if (value == paintSuppressed_) return;
    paintSuppressed_ = value;
    if (!value) Paint();
}

TCustomRChart::PaintBatch::PaintBatch(TCustomRChart& chart, Kind kind)
    : chart_(chart), kind_(kind), saved_(chart.paintSuppressed_) {
    if (kind_ == kQuiet)
        chart_.paintSuppressed_ = true;
    else
        chart_.SuppressPaint(true);
}

TCustomRChart::PaintBatch::~PaintBatch() {
    if (finished_) return;
    if (kind_ == kThroughSuppressPaint && !saved_) chart_.dataDirty_ = true;
    chart_.paintSuppressed_ = saved_;
}

void TCustomRChart::PaintBatch::Finish() {
    finished_ = true;
    if (kind_ == kQuiet)
        chart_.paintSuppressed_ = saved_;
    else
        chart_.SuppressPaint(saved_);
}

// ===================================================================================
// Pipeline
// ===================================================================================

bool TCustomRChart::CanPaint() const {
    return (Visible() || IsDesigning()) && !IsLoading() && !paintSuppressed_;
}

void TCustomRChart::Paint() {
    if (CanPaint()) PaintPipeline();
}

void TCustomRChart::PaintPipeline() {
    const bool renew = !KeepsDataArea();
    vcl::TBitmap* data = dataBitmap_.get();
    if (renew) ResizeDataBitmap();
    // The surround leaves out what DataBitmap covers, which is copied over it.
    DrawSurroundImpl(chartBitmap_->Canvas(), true);
    if (renew) DrawDataBackground(data->Canvas(), 0, 0, data->Width(), data->Height());
    RenderDataContent(data);
    chartBitmap_->Canvas()->Draw(marginLeft_, marginTop_, *data);
    PresentChart(0, 0, Canvas(), chartBitmap_.get());
    HandOver();
}

void TCustomRChart::RenderDataContent(vcl::TBitmap* bitmap) {
    RenderData(bitmap, 0, 0, false, 0);
    DrawMouseTrace(0, 0, bitmap);
}

void TCustomRChart::DrawSurround(vcl::TCanvas* canvas) {
    // Here nothing is copied over the data area afterwards, so the whole rectangle is filled.
    DrawSurroundImpl(canvas, false);
}

vcl::TRect TCustomRChart::DataBitmapRect() const {
    const std::int64_t left = std::max(marginLeft_, 0);
    const std::int64_t top = std::max(marginTop_, 0);
    const std::int64_t right =
        std::min<std::int64_t>(std::int64_t{marginLeft_} + dataBitmap_->Width(), Width());
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{marginTop_} + dataBitmap_->Height(), Height());
    if (left >= right || top >= bottom) return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
            static_cast<int>(bottom)};
}

void TCustomRChart::DrawSurroundImpl(vcl::TCanvas* canvas, bool keepDataArea) {
    chartBitmap_->SetSize(Width(), Height());
    const int bw = chartBitmap_->Width();
    const int bh = chartBitmap_->Height();
    const int sw = shadowWidth_;
    vcl::TPen* pen = canvas->Pen();
    vcl::TBrush* brush = canvas->Brush();
    pen->SetStyle(vcl::psSolid);
    pen->SetMode(vcl::pmCopy);
    pen->SetColor(windColor_);
    brush->SetStyle(vcl::bsSolid);
    brush->SetColor(windColor_);
    const vcl::TRect data = keepDataArea ? DataBitmapRect() : vcl::TRect{};
    if (data.Width() <= 0 || data.Height() <= 0) {
        canvas->Rectangle(0, 0, Width(), Height());
    } else {
        // The pen has the brush colour: the four bands around the data area are the
        // same pixels as the whole rectangle there.
        canvas->FillRect({0, 0, Width(), data.Top});
        canvas->FillRect({0, data.Bottom, Width(), Height()});
        canvas->FillRect({0, data.Top, data.Left, data.Bottom});
        canvas->FillRect({data.Right, data.Top, Width(), data.Bottom});
    }

    if (sw > 0) {
        brush->SetColor(shadowBakColor_);
        pen->SetColor(shadowBakColor_);
        canvas->Rectangle(bw - sw, 0, bw, sw);
        canvas->Rectangle(0, bh - sw, sw, bh);
        brush->SetColor(shadowColor_);
        int start = 0;
        if (shadowStyle_ == ssFlying) {
            pen->SetColor(shadowColor_);
            start = sw - 1;
        } else if (shadowStyle_ == ssBox) {
            pen->SetColor(vcl::clBlack);
        }
        const std::array<vcl::TPoint, 4> bottom = {
            {{start, bh - sw}, {sw - 1, bh - 1}, {bw - 1, bh - 1}, {bw - sw, bh - sw}}};
        const std::array<vcl::TPoint, 4> right = {
            {{bw - sw, bh - sw}, {bw - 1, bh - 1}, {bw - 1, sw - 1}, {bw - sw, start}}};
        canvas->Polygon(bottom);
        canvas->Polygon(right);
        pen->SetColor(vcl::clBlack);
        pen->SetStyle(vcl::psSolid);
        const int w = Width(), h = Height();
        const std::array<vcl::TPoint, 5> outline = {
            {{0, 0}, {w - sw, 0}, {w - sw, h - sw}, {0, h - sw}, {0, 0}}};
        canvas->Polyline(outline);
    }

    pen->SetColor(chartFrameColor_);
    brush->SetStyle(vcl::bsClear);
    canvas->Font()->Assign(Font());
    KeepPointSizeOnPrinter(canvas, Font()->Size());
    DrawCaption(canvas);

    // A paint never raises: an axis whose range has no logarithm (only reachable by
    // copying axis properties without their checks) keeps its last mapping.
    try {
        UpdateTransforms();
    } catch (const EKVTRChartError&) {
    }
    // Every change of an axis re-synchronises its scale at once; a scale that is and
    // stays hidden paints nothing, so it is not synchronised again here.
    for (Layer& l : layers_) {
        if (!l.propsX->Visible() && !l.scaleX->Visible()) continue;
        SyncScale(l.scaleX, l.propsX.get());
        l.scaleX->PaintNow();
    }
    for (Layer& l : layers_) {
        if (!l.propsY->Visible() && !l.scaleY->Visible()) continue;
        SyncScale(l.scaleY, l.propsY.get());
        l.scaleY->PaintNow();
    }
    if (onScalesRendered_) onScalesRendered_(this, canvas, 0, 0);
}

void TCustomRChart::DrawCaption(vcl::TCanvas* canvas) {
    const int w = Width(), h = Height();
    const int ml = marginLeft_, mr = marginRight_, mt = marginTop_, mb = marginBottom_;
    const int sw = shadowWidth_;
    std::string text = caption_;
    int tw = canvas->TextWidth(text);
    if (captionTrim_ != 0) {
        // The room is the width between the margins, less the shadow, and CaptionTrim is a
        // percentage of it. With a bitmap width of 400, margins of 50 and 20 and no shadow, the
        // room is 330; a trim of 50 allows 165 pixels.
        const std::int64_t room = std::int64_t{chartBitmap_->Width()} - sw - ml - mr;
        const std::int64_t most = vcl::Round(room * 0.01L * captionTrim_);
        // An empty caption has nothing to trim (and no width to share out).
        if (tw > most && tw > 0) {
            // Keep the share of the characters that fits, less two for the ellipsis.
            const std::int64_t keep =
                vcl::Round(static_cast<long double>(CharCount(text)) * most / tw) - 2;
            // For 40 characters measuring 330 pixels with 165 allowed, 40 * 165 / 330 = 20, less
            // two leaves 18 characters and the ellipsis. This is an estimate from the average
            // character width. When nothing is left to keep, only the ellipsis is shown.
            text = (keep > 0 ? FirstChars(text, static_cast<std::size_t>(keep)) : std::string()) +
                   kEllipsis;
        }
        // Measured again because the alignment below needs the width of the text that is really
        // drawn.
        tw = canvas->TextWidth(text);
    }
    // The caption position is an offset from the anchor point, not an absolute place.
    std::int64_t x = captionPosX_;
    switch (captionAnchorHoriz_) {
    case cahControlLeft:
        break;
    case cahChartLeft:
        x += ml;
        break;
    case cahChartCenter:
        // With a width of 400, margins of 50 and 20 and no shadow, the anchor is 50 + 330 / 2 =
        // 215.
        x += ml + (std::int64_t{w} - ml - mr - sw) / 2;
        break;
    case cahChartRight:
        x += std::int64_t{w} - mr - sw;
        break;
    case cahControlRight:
        x += w;
        break;
    }
    std::int64_t y = captionPosY_;
    switch (captionAnchorVert_) {
    case cavControlTop:
        break;
    case cavChartTop:
        y += mt;
        break;
    case cavChartCenter:
        y += mt + (std::int64_t{h} - mt - mb - sw) / 2;
        break;
    case cavChartBottom:
        // The shadow width is not subtracted here, unlike on the right.
        y += std::int64_t{h} - mb;
        break;
    case cavControlBottom:
        y += h;
        break;
    }
    // The alignment decides which part of the text sits on the anchor: its right end, its middle
    // or, unchanged, its left end. Vertically y is the top of the text in every case.
    if (captionAlignment_ == vcl::taRightJustify)
        x -= tw;
    else if (captionAlignment_ == vcl::taCenter)
        x -= tw / 2;
    canvas->SetTextAlign(vcl::TA_LEFT | vcl::TA_TOP);
    canvas->TextOut(vcl::RoundToIntClamped(x), vcl::RoundToIntClamped(y), text);
}

void TCustomRChart::DrawPlainBackground(vcl::TCanvas* canvas, int left, int top, int width,
                                        int height) {
    canvas->Brush()->SetStyle(vcl::bsSolid);
    canvas->Brush()->SetColor(chartColor_);
    canvas->Pen()->SetColor(chartFrameColor_);
    canvas->Rectangle(left, top, left + width, top + height);
}

void TCustomRChart::DrawDataBackground(vcl::TCanvas* canvas, int left, int top, int width,
                                       int height) {
    canvas->Pen()->SetStyle(vcl::psSolid);
    canvas->Pen()->SetMode(vcl::pmCopy);
    canvas->Brush()->SetColor(chartColor_);
    RecordItemBrushColor(chartColor_);
    canvas->Pen()->SetColor(chartFrameColor_);
    // A result of true ends the background here. Otherwise the plain rectangle comes before the
    // background area, since it fills the whole rectangle and would cover it.
    if (DrawBackgroundPicture(canvas, left, top, width, height)) return;
    DrawPlainBackground(canvas, left, top, width, height);
    DrawBackgroundArea(canvas, left, top, width, height);
}

void TCustomRChart::RenderData(vcl::TBitmap* bitmap, int left, int top, bool monochrome,
                               int skipGrid) {
    RenderDataOnCanvas(bitmap->Canvas(), left, top, monochrome, skipGrid);
}

void TCustomRChart::RenderDataOnCanvas(vcl::TCanvas* canvas, int left, int top, bool monochrome,
                                       int skipGrid) {
    if (markerThinning_) PrepareMarkerThinning();
    FireBeforeRenderData(canvas, left, top);
    if (gridStyle_ != 0 && skipGrid == 0) DrawGrid(canvas, left, top);
    ResetItemRenderer(canvas, left, top);
    RenderElementLists(canvas, left, top, monochrome);
    canvas->Pen()->SetWidth(1);
    DrawTextLabels(canvas, left, top);
    if (onDataRendered_) {
        const vcl::TPoint origin = CanvasOrigin(left, top);
        onDataRendered_(this, canvas, origin.Y, origin.X);
    }
    DrawDataFrame(canvas, left, top);
}

vcl::TPoint TCustomRChart::CanvasOrigin(int left, int top) const {
    return {vcl::PixelCoordClamped(std::int64_t{marginLeft_} - left),
            vcl::PixelCoordClamped(std::int64_t{marginTop_} - top)};
}

void TCustomRChart::FireBeforeRenderData(vcl::TCanvas* canvas, int left, int top) {
    if (!onBeforeRenderData_) return;
    const vcl::TPoint origin = CanvasOrigin(left, top);
    const TColor brushColor = canvas->Brush()->Color();
    const TColor penColor = canvas->Pen()->Color();
    onBeforeRenderData_(this, canvas, origin.Y, origin.X);
    canvas->Brush()->SetColor(brushColor);
    canvas->Pen()->SetColor(penColor);
}

void TCustomRChart::DrawDataFrame(vcl::TCanvas* canvas, int left, int top) {
    canvas->Pen()->SetColor(chartFrameColor_);
    canvas->Pen()->SetStyle(vcl::psSolid);
    // The data area's last column and row, in 64 bits and clamped: an origin near the
    // ends of the int range must not overflow.
    const int r =
        vcl::PixelCoordClamped(std::int64_t{left} + std::int64_t{DataRight()} - marginLeft_);
    const int b =
        vcl::PixelCoordClamped(std::int64_t{top} + std::int64_t{DataBottom()} - marginTop_);
    const std::array<vcl::TPoint, 5> frame = {
        {{left, top}, {r, top}, {r, b}, {left, b}, {left, top}}};
    canvas->Polyline(frame);
}

void TCustomRChart::DrawElementsAndLabels(vcl::TCanvas* canvas, int left, int top, bool monochrome,
                                          bool plotLabels) {
    // The same element and label steps as in RenderDataOnCanvas, but without the grid, the
    // handlers and the frame. The renderer is reset to this canvas and origin before the lists are
    // drawn.
    if (markerThinning_) PrepareMarkerThinning();
    ResetItemRenderer(canvas, left, top);
    RenderElementLists(canvas, left, top, monochrome);
    canvas->Pen()->SetWidth(1);
    DrawTextLabels(canvas, left, top, plotLabels);
}

void TCustomRChart::DrawMouseTrace(int left, int top, vcl::TBitmap* bitmap) {
    if (mouseTrace_.empty()) return;
    vcl::TCanvas* canvas = bitmap->Canvas();
    vcl::TPen* pen = canvas->Pen();
    // The loop changes the pen, so its settings are saved here and put back at the end.
    const TColor savedColor = pen->Color();
    const int savedWidth = pen->Width();
    const vcl::TPenStyle savedStyle = pen->Style();
    const vcl::TBrushStyle savedBrush = canvas->Brush()->Style();
    const std::int64_t dx = std::int64_t{left} - marginLeft_;
    const std::int64_t dy = std::int64_t{top} - marginTop_;
    // Line k joins point k - 1 to point k, so a trace with a single point draws nothing. The
    // earlier point decides whether there is a line; the later one gives the colour and the
    // inversion, as when RecordMouseTrace draws it live.
    for (std::size_t k = 1; k < mouseTrace_.size(); ++k) {
        const TMouseTraceRec& from = mouseTrace_[k - 1];
        const TMouseTraceRec& to = mouseTrace_[k];
        if (from.Flags & kTraceNoLineToNext) continue;
        // A point that is not a finite number has no place: its lines are left out.
        if (!std::isfinite(from.X) || !std::isfinite(from.Y) || !std::isfinite(to.X) ||
            !std::isfinite(to.Y))
            continue;
        pen->SetColor(to.Color);
        pen->SetMode(to.Flags & kTraceInvertLine ? vcl::pmXor : vcl::pmCopy);
        int x0, y0, x1, y1;
        // The trace stores world coordinates without a layer, so it is placed with the layer that
        // is active now.
        WorldToPixel(activeLayer_, from.X, from.Y, x0, y0);
        WorldToPixel(activeLayer_, to.X, to.Y, x1, y1);
        canvas->MoveTo(vcl::PixelCoordClamped(std::int64_t{x0} + dx),
                       vcl::PixelCoordClamped(std::int64_t{y0} + dy));
        canvas->LineTo(vcl::PixelCoordClamped(std::int64_t{x1} + dx),
                       vcl::PixelCoordClamped(std::int64_t{y1} + dy));
        // Back to copy mode after each line, so that inversion cannot leak into later drawing.
        pen->SetMode(vcl::pmCopy);
    }
    pen->SetColor(savedColor);
    pen->SetWidth(savedWidth);
    pen->SetStyle(savedStyle);
    canvas->Brush()->SetStyle(savedBrush);
}

void TCustomRChart::PresentChart(int left, int top, vcl::TCanvas* canvas, vcl::TBitmap* bitmap) {
    // The crosshairs are drawn into the bitmap before it is copied, so chart and crosshairs reach
    // the canvas in one step. They remain in the bitmap afterwards.
    DrawCrossHairs(left, top, bitmap);
    canvas->Draw(left, top, *bitmap);
}

} // namespace kvt
