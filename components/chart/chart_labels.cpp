// The chart's 30 text labels: access and drawing at the end of the data rendering.

#include "components/chart/KVT_rchart.h"

#include "components/base/printer_font.h"
#include "platform/rtl_math.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kvt {

namespace {

// The lines of a caption; line feeds separate them.
std::vector<std::string> SplitLines(const std::string& text) {
    // The result holds at least one entry: an empty text gives one empty line, and a trailing line
    // feed adds an empty last line.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        lines.push_back(
            text.substr(start, lf == std::string::npos ? std::string::npos : lf - start));
        if (lf == std::string::npos) break;
        start = lf + 1;
    }
    return lines;
}

} // namespace

TTextLabel* TCustomRChart::TextLabels(int index) {
    return textLabels_[index < 1 || index > kChartTextLabels ? 0 : index - 1].get();
}

const TTextLabel* TCustomRChart::TextLabels(int index) const {
    return textLabels_[index < 1 || index > kChartTextLabels ? 0 : index - 1].get();
}

// The arguments left and top say where the corner of the data area lies on this canvas.
// RenderDataOnCanvas leaves plotLabels at its default, while DrawElementsAndLabels passes it
// through.
void TCustomRChart::DrawTextLabels(vcl::TCanvas* canvas, int left, int top, bool plotLabels) {
    vcl::TPen* pen = canvas->Pen();
    vcl::TBrush* brush = canvas->Brush();
    pen->SetWidth(1);
    // With a left margin of 50 and left = 0, dx is -50, so control pixel 80 lands at 30 on the
    // data bitmap. The 64-bit sums cannot overflow before they are clamped.
    const std::int64_t dx = std::int64_t{left} - marginLeft_;
    const std::int64_t dy = std::int64_t{top} - marginTop_;
    // Control pixel (x, y) to the canvas.
    auto cx = [&](std::int64_t x) { return vcl::PixelCoordClamped(x + dx); };
    auto cy = [&](std::int64_t y) { return vcl::PixelCoordClamped(y + dy); };

    // Label 1 is drawn last, on top of the others.
    for (int k = kChartTextLabels; k >= 1; --k) {
        const TTextLabel& label = *textLabels_[k - 1];
        if (label.Mode() == tlOff || !label.Visible() || !LayerVisible(label.Layer())) continue;
        const TTxtLblAttachMode attach = label.AttachToData();
        const bool worldX = attach == tlamXOnly || attach == tlamBoth;
        const bool worldY = attach == tlamYOnly || attach == tlamBoth;
        // A position that is not a finite number cannot be placed: the label is skipped.
        if (!std::isfinite(label.PosX()) || !std::isfinite(label.PosY())) continue;
        // An attached coordinate is a world value and goes through WorldToPixel; a free one is
        // already a control pixel. Both values are computed together, and the one for an
        // unattached axis is ignored.
        int wx = 0, wy = 0;
        if (worldX || worldY)
            WorldToPixel(plotLabels ? 1 : label.Layer(), label.PosX(), label.PosY(), wx, wy);
        std::int64_t x = worldX ? wx : vcl::RoundToIntClamped(label.PosX());
        std::int64_t y = worldY ? wy : vcl::RoundToIntClamped(label.PosY());

        // The font has to be set before the text is measured below, because the widths and heights
        // come from the canvas font.
        canvas->Font()->Assign(label.Font());
        KeepPointSizeOnPrinter(canvas, label.Font()->Size());
        pen->SetColor(label.ColorBorder());
        pen->SetStyle(vcl::psSolid);
        brush->SetColor(label.ColorBkg());
        brush->SetStyle(label.Transparent() ? vcl::bsClear : vcl::bsSolid);
        RecordItemBrushColor(label.ColorBkg());

        const std::string& caption = label.Caption();
        const std::vector<std::string> lines = SplitLines(caption);
        const std::int64_t n = static_cast<std::int64_t>(lines.size());
        // The block is as wide as its widest line; if every line measures 0, the width of the
        // whole caption is used.
        std::int64_t mw = 0;
        for (const std::string& line : lines)
            mw = std::max<std::int64_t>(mw, canvas->TextWidth(line));
        if (mw == 0) mw = canvas->TextWidth(caption);
        // Serves as the height of one line; the whole block is h * n high.
        const std::int64_t h = canvas->TextHeight(caption);

        // The contour plot moves a label by one line, not by its whole text.
        const std::int64_t shift = plotLabels ? h : h * n;
        // From here on y is the bottom edge of the text. With h = 12, three lines and a position
        // of 100, vaTop gives y = 136, so the text fills 100 to 136.
        if (label.VerticalAlignment() == vaTop)
            y += shift;
        else if (label.VerticalAlignment() == vaCenter)
            y += shift / 2;
        // Likewise x becomes the left edge of the block, whatever the alignment.
        if (label.Alignment() == vcl::taRightJustify)
            x -= mw;
        else if (label.Alignment() == vcl::taCenter)
            x -= mw / 2;

        const std::int64_t boxTop = y - h * n - 2;
        auto box = [&](std::int64_t ox, std::int64_t oy) {
            canvas->Rectangle(cx(x - 4 + ox), cy(boxTop + oy), cx(x + mw + 4 + ox), cy(y + 2 + oy));
        };
        switch (label.Mode()) {
        case tlsimple:
            if (!label.Transparent()) {
                // The pen takes the background colour so that the filled box shows no border.
                pen->SetColor(label.ColorBkg());
                box(0, 0);
            }
            break;
        case tlBox:
            box(0, 0);
            break;
        case tlUnderline:
            if (!label.Transparent()) {
                pen->SetColor(label.ColorBkg());
                box(0, 0);
            }
            pen->SetColor(label.ColorBorder());
            canvas->MoveTo(cx(x), cy(y));
            canvas->LineTo(cx(x + mw), cy(y));
            break;
        case tlShadow:
            pen->SetColor(label.ColorShadow());
            brush->SetColor(label.ColorShadow());
            // The shadow goes first, because the box drawn after it must cover the part they
            // share.
            box(label.ShadowDx(), label.ShadowDy());
            pen->SetColor(label.ColorBorder());
            brush->SetColor(label.ColorBkg());
            box(0, 0);
            break;
        case tlOff:
            break;
        }

        if (n == 1) {
            canvas->TextOut(cx(x), cy(y - h), caption);
        } else {
            for (std::int64_t i = 0; i < n; ++i) {
                const std::string& line = lines[static_cast<std::size_t>(i)];
                const std::int64_t w = canvas->TextWidth(line);
                // Shorter lines are aligned inside the block: in a block 60 wide, a line of 40
                // starts at 20 when right-justified and at 10 when centred.
                std::int64_t d = 0;
                if (label.Alignment() == vcl::taRightJustify)
                    d = mw - w;
                else if (label.Alignment() == vcl::taCenter)
                    d = (mw - w) / 2;
                // Lines are placed upwards from the bottom edge: with y = 136, h = 12 and three
                // lines, the tops are 100, 112 and 124.
                canvas->TextOut(cx(x + d), cy(y - h * (n - i)), line);
            }
        }
    }
}

} // namespace kvt
