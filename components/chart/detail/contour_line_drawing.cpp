// Contour lines onto the canvas: pixel polylines, labels, the breaks under them.

#include "components/chart/detail/contour_line_drawing.h"

#include "components/chart/detail/contour_render.h"
#include "platform/rtl_math.h"

#include <algorithm>
#include <cmath>

namespace kvt::detail {

namespace {

// Pixels beyond this magnitude are left to ContourAxis::Pixel, which limits them.
constexpr double kFastPixelLimit = 1e8;

// Adding and subtracting 1.5 * 2^52 rounds a double of magnitude below 2^51 to the
// nearest integer (halves to even) in the default rounding mode: the sum has no bits
// below the unit. Unlike std::nearbyint it needs no call into the maths library.
constexpr double kRoundingShift = 0x1.8p52;

double RoundedToNearest(double value) {
    return (value + kRoundingShift) - kRoundingShift;
}

// Keeps the canvas's drawing state across the stage.
class CanvasStateScope {
public:
    explicit CanvasStateScope(vcl::TCanvas& canvas)
        : canvas_(canvas), textAlign_(canvas.TextAlign()) {
        pen_.Assign(canvas.Pen());
        brush_.Assign(canvas.Brush());
        font_.Assign(canvas.Font());
    }
    ~CanvasStateScope() {
        canvas_.Pen()->Assign(&pen_);
        canvas_.Brush()->Assign(&brush_);
        canvas_.Font()->Assign(&font_);
        canvas_.SetTextAlign(textAlign_);
    }
    CanvasStateScope(const CanvasStateScope&) = delete;
    CanvasStateScope& operator=(const CanvasStateScope&) = delete;

private:
    vcl::TCanvas& canvas_;
    vcl::TPen pen_;
    vcl::TBrush brush_;
    vcl::TFont font_;
    unsigned textAlign_;
};

} // namespace

LinePixelRounder::LinePixelRounder(const ContourAxis& axis)
    : axis_(axis), fast_(!axis.map.Logarithmic() && FastPassUsable()),
      scale_(static_cast<double>(axis.map.Scale())),
      offset_(static_cast<double>(axis.map.Offset())) {}

int LinePixelRounder::operator()(double value) const {
    if (fast_) {
        // Against the extended product and sum, the double one errs by the rounding of
        // the two coefficients to double and of its own two operations: less than
        // 2^-51 of |scale * value| + |offset|; twice that keeps the pixel exact.
        const double p = scale_ * value + offset_;
        const double bound = (std::fabs(scale_ * value) + std::fabs(offset_)) * 0x1p-50;
        const double nearest = RoundedToNearest(p); // exact below kFastPixelLimit
        if (std::fabs(p) < kFastPixelLimit && std::fabs(std::fabs(p - nearest) - 0.5) > bound)
            return static_cast<int>(nearest);
    }
    return axis_.Pixel(value);
}

PixelLine PixelPolyline(const TContourPolyline& line, const LinePixelRounder& x,
                        const LinePixelRounder& y, std::int64_t shiftX, std::int64_t shiftY) {
    PixelLine pixels;
    PixelPolylineInto(line, x, y, shiftX, shiftY, pixels);
    return pixels;
}

void PixelPolylineInto(const TContourPolyline& line, const LinePixelRounder& x,
                       const LinePixelRounder& y, std::int64_t shiftX, std::int64_t shiftY,
                       PixelLine& pixels) {
    pixels.clear();
    pixels.reserve(line.Points.size());
    for (const TContourPoint& p : line.Points) {
        const vcl::TPoint q = {vcl::PixelCoordClamped(std::int64_t{x(p.X)} + shiftX),
                               vcl::PixelCoordClamped(std::int64_t{y(p.Y)} + shiftY)};
        if (pixels.empty() || !(pixels.back() == q)) pixels.push_back(q);
    }
}

void DrawContourLines(vcl::TCanvas& canvas, std::span<const TContourLevelLines> levels,
                      const ContourAxis& xAxis, const ContourAxis& yAxis, std::int64_t shiftX,
                      std::int64_t shiftY, const ContourLineStyle& style) {
    CanvasStateScope keep(canvas);
    if (style.pen != nullptr) canvas.Pen()->Assign(style.pen);
    const TColor penColor = canvas.Pen()->Color();
    auto colorOf = [&](std::size_t level) {
        return level < style.levelColors.size() ? style.levelColors[level] : penColor;
    };

    const LinePixelRounder x(xAxis), y(yAxis);
    if (style.labels.empty()) {
        // Without labels each line is drawn as soon as it is rounded, through one buffer.
        PixelLine pixels;
        for (std::size_t k = 0; k < levels.size(); ++k) {
            canvas.Pen()->SetColor(colorOf(k));
            for (const TContourPolyline& line : levels[k].Lines) {
                PixelPolylineInto(line, x, y, shiftX, shiftY, pixels);
                canvas.Polyline(pixels);
            }
        }
        return;
    }

    std::vector<std::vector<PixelLine>> pixels(levels.size());
    for (std::size_t k = 0; k < levels.size(); ++k)
        for (const TContourPolyline& line : levels[k].Lines)
            pixels[k].push_back(PixelPolyline(line, x, y, shiftX, shiftY));

    if (style.font != nullptr) canvas.Font()->Assign(style.font);
    std::vector<vcl::TSize> sizes(levels.size());
    for (std::size_t k = 0; k < levels.size() && k < style.labels.size(); ++k)
        if (!style.labels[k].empty() && !pixels[k].empty())
            sizes[k] = canvas.TextExtent(style.labels[k]);
    const std::vector<ContourLabelBox> boxes = PlaceContourLabels(pixels, sizes, style.labelArea);

    // Boxes come level after level and line after line: those of one line are a run.
    auto box = boxes.begin();
    for (std::size_t k = 0; k < levels.size(); ++k) {
        canvas.Pen()->SetColor(colorOf(k));
        for (std::size_t n = 0; n < pixels[k].size(); ++n) {
            std::vector<vcl::TRect> cuts;
            for (; box != boxes.end() && box->level == k && box->line == n; ++box)
                cuts.push_back(box->box);
            if (cuts.empty()) {
                canvas.Polyline(pixels[k][n]);
                continue;
            }
            for (const PixelLine& piece : BreakPolyline(pixels[k][n], cuts))
                canvas.Polyline(piece);
        }
    }

    canvas.Brush()->SetStyle(vcl::bsClear);
    canvas.SetTextAlign(vcl::TA_LEFT | vcl::TA_TOP);
    for (const ContourLabelBox& label : boxes) {
        canvas.Font()->SetColor(colorOf(label.level));
        const std::string& text = style.labels[label.level];
        const int textW = label.box.Width() - 2 * kLabelGap;
        canvas.TextOut(label.box.Left + (label.box.Width() - textW) / 2, label.box.Top, text);
    }
}

} // namespace kvt::detail
