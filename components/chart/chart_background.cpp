// TBakGndImg and what the chart draws behind its data: the background picture (plain,
// stretched or tiled) or the highlighted area.

#include "components/chart/KVT_rchart.h"

#include "platform/rtl_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace kvt {

namespace {

// The highlighted area's edges are kept within +-this many pixels.
constexpr int kAreaCoordClamp = 30000;

// The file-name part of a path: the text after the last path delimiter or drive
// separator. Names stored on other systems ("C:\pics\pic.bmp") are cut the same way.
std::string FileNamePart(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The operands are 64-bit so that the sum is formed without int overflow and only then brought
// into the pixel range. Callers widen a product or difference before passing it in.
int PixelSum(std::int64_t a, std::int64_t b) {
    return vcl::PixelCoordClamped(a + b);
}

} // namespace

// ===================================================================================
// TBakGndImg
// ===================================================================================

void TBakGndImg::SetName(const std::string& value) {
    name_ = includePath_ ? value : FileNamePart(value);
    ++nameRevision_;
    Changed();
}

void TBakGndImg::SetIncludePath(bool value) {
    includePath_ = value;
    if (!value) {
        std::string cut = FileNamePart(name_);
        if (cut != name_) ++nameRevision_;
        name_ = std::move(cut);
    }
    Changed();
}

void TBakGndImg::SetFillMode(TBkgFill value) {
    fillMode_ = value;
    Changed();
}

void TBakGndImg::SetAreaMode(TBGAreaMode value) {
    areaMode_ = value;
    Changed();
}

void TBakGndImg::SetAreaColor(TColor value) {
    areaColor_ = value;
    Changed();
}

// The four edges are world coordinates, converted to pixels on the active layer at each draw. NaN
// is accepted and means that the edge does not exist.
void TBakGndImg::SetAreaLeft(double value) {
    areaLeft_ = value;
    Changed();
}

void TBakGndImg::SetAreaRight(double value) {
    areaRight_ = value;
    Changed();
}

void TBakGndImg::SetAreaTop(double value) {
    areaTop_ = value;
    Changed();
}

void TBakGndImg::SetAreaBottom(double value) {
    areaBottom_ = value;
    Changed();
}

void TBakGndImg::AssignFrom(const TBakGndImg& source) {
    if (name_ != source.name_) ++nameRevision_;
    name_ = source.name_;
    includePath_ = source.includePath_;
    fillMode_ = source.fillMode_;
    areaMode_ = source.areaMode_;
    areaColor_ = source.areaColor_;
    areaLeft_ = source.areaLeft_;
    areaRight_ = source.areaRight_;
    areaTop_ = source.areaTop_;
    areaBottom_ = source.areaBottom_;
}

// ===================================================================================
// The chart's background picture and area
// ===================================================================================

const vcl::TBitmap* TCustomRChart::BackgroundPicture() {
    TBakGndImg& image = *backgroundImage_;
    if (image.Name().empty()) return nullptr;
    // Decoding can take long (a large picture), so it happens once for each new Name.
    if (backgroundRevision_ == image.NameRevision()) return backgroundBitmap_.get();
    bool loaded = true;
    try {
        backgroundBitmap_->LoadFromFile(image.Name());
    } catch (const std::exception&) {
        loaded = false;
    }
    if (loaded && !backgroundBitmap_->Empty()) {
        backgroundRevision_ = image.NameRevision();
        return backgroundBitmap_.get();
    }
    backgroundRevision_.reset();
    // The change notification reaches the chart as any other, but the paint that asked
    // shows the plain background already: no second paint from inside this one.
    PaintBatch quiet(*this, PaintBatch::kQuiet);
    image.SetName("");
    quiet.Finish();
    return nullptr;
}

bool TCustomRChart::DrawBackgroundPicture(vcl::TCanvas* canvas, int left, int top, int width,
                                          int height) {
    if (backgroundImage_->Name().empty()) return false;
    const vcl::TBitmap* decoded = BackgroundPicture();
    if (decoded == nullptr) {
        DrawPlainBackground(canvas, left, top, width, height);
        return true;
    }
    const vcl::TBitmap& picture = *decoded;
    const int right = PixelSum(left, width);
    const int bottom = PixelSum(top, height);
    switch (backgroundImage_->FillMode()) {
    case bfSimple:
        DrawPlainBackground(canvas, left, top, width, height);
        canvas->Draw(left, top, picture);
        break;
    case bfTile: {
        const int pw = picture.Width(), ph = picture.Height();
        const int nx = (width - 1) / pw + 1;
        const int ny = (height - 1) / ph + 1;
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                canvas->Draw(PixelSum(left, std::int64_t{i} * pw),
                             PixelSum(top, std::int64_t{j} * ph), picture);
        break;
    }
    default: // bfStretch
        canvas->StretchDraw({left, top, right, bottom}, picture);
        break;
    }
    return true;
}

// Converts the four world edges to pixels once, then builds each mode from these and the sides of
// the target rectangle. Pen and brush share one colour, so the outlines do not show against the
// filling.
void TCustomRChart::DrawBackgroundArea(vcl::TCanvas* canvas, int left, int top, int width,
                                       int height) {
    const TBakGndImg& area = *backgroundImage_;
    if (area.AreaMode() == bamNone) return;
    canvas->Brush()->SetColor(area.AreaColor());
    canvas->Pen()->SetColor(area.AreaColor());
    // Canvas positions of the area's edges; none for a NaN edge.
    const int layer = activeLayer_;
    // Only the coordinate of the requested axis matters; the other is passed as 1.0 and its pixel
    // is ignored. The clamp comes before the shift from the chart's margins to the target's
    // origin: with marginLeft_ 50 and left 0, pixel 120 becomes 70.
    auto edge = [&](double x, double y, bool horizontal) -> std::optional<int> {
        const double v = horizontal ? x : y;
        if (std::isnan(v)) return std::nullopt;
        int px = 0, py = 0;
        WorldToPixel(layer, horizontal ? v : 1.0, horizontal ? 1.0 : v, px, py);
        const int p = std::clamp(horizontal ? px : py, -kAreaCoordClamp, kAreaCoordClamp);
        return horizontal ? PixelSum(p, std::int64_t{left} - marginLeft_)
                          : PixelSum(p, std::int64_t{top} - marginTop_);
    };
    const std::optional<int> xa = edge(area.AreaLeft(), 0, true);
    const std::optional<int> ya = edge(0, area.AreaTop(), false);
    const std::optional<int> xb = edge(area.AreaRight(), 0, true);
    const std::optional<int> yb = edge(0, area.AreaBottom(), false);
    const std::optional<int> l = left, t = top;
    const std::optional<int> r = PixelSum(left, width);
    const std::optional<int> b = PixelSum(top, height);
    auto fill = [&](std::optional<int> x0, std::optional<int> y0, std::optional<int> x1,
                    std::optional<int> y1) {
        // One missing edge drops just the rectangles that use it. With a NaN top, bamRectInv still
        // paints its bottom, left and right strips.
        if (x0 && y0 && x1 && y1) canvas->Rectangle(*x0, *y0, *x1, *y1);
    };
    switch (area.AreaMode()) {
    case bamLeft:
        fill(l, t, xa, b);
        break;
    case bamRight:
        fill(xb, t, r, b);
        break;
    case bamTop:
        fill(l, t, r, ya);
        break;
    case bamBottom:
        fill(l, yb, r, b);
        break;
    case bamVStripe:
        fill(xa, t, xb, b);
        break;
    case bamHStripe:
        fill(l, ya, r, yb);
        break;
    case bamRect:
        fill(xa, ya, xb, yb);
        break;
    case bamRectInv:
        // The outside of the rectangle is made of four strips running the full width or height.
        // They overlap in the corners, which is harmless because the colour is the same.
        fill(l, t, r, ya);
        fill(l, yb, r, b);
        fill(l, t, xa, b);
        fill(xb, t, r, b);
        break;
    case bamVStripeInv:
        fill(l, t, xa, b);
        fill(xb, t, r, b);
        break;
    case bamHStripeInv:
        fill(l, t, r, ya);
        fill(l, yb, r, b);
        break;
    default:
        break;
    }
}

} // namespace kvt
