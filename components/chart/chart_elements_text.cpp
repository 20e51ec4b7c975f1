// Texts of the element renderer: the text kinds, one line or several lines aligned to
// the widest, on a clear or an opaque background.

#include "components/chart/detail/chart_item_context.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kvt::detail {

using namespace items;
using vcl::TPoint;

// Draws one text element at the pixel point p, on a clear background or one filled with the text
// back colour. The font is set up first because the later measuring depends on it. The text is
// then chosen, offered to the beforeText hook and split at line feeds, and the widest line fixes
// the left edge. A single line goes out at once, while several lines are placed one by one within
// that width.
void ChartItemRenderer::DrawText(const Context& c, TPoint p) {
    vcl::TCanvas* canvas = c.Canvas();
    const TrcChartItem& item = c.item;
    vcl::TFont* font = canvas->Font();
    if (c.pen != fontColor) {
        fontColor = c.pen;
        font->SetColor(c.pen);
    }
    if (c.target.textFont != nullptr) {
        font->SetName(c.target.textFont->Name());
        font->SetStyle(c.target.textFont->Style());
    }
    font->SetSize(item.Param1);
    if (c.target.printerPointSize) c.target.printerPointSize(canvas, item.Param1);
    UseBrushColor(canvas, c.textBack);
    const bool opaque = (item.Param2 & 0xFF) != 0;
    canvas->Brush()->SetStyle(opaque ? vcl::bsSolid : vcl::bsClear);

    // PenWidth selects the source: below 1 the item's own characters up to the first NUL, from 1
    // to kLongTexts the entry PenWidth - 1 of c.texts, and above that an empty text.
    std::string text;
    if (item.PenWidth < 1)
        text.assign(item.Text.data(), std::find(item.Text.begin(), item.Text.end(), '\0'));
    else if (item.PenWidth <= kLongTexts)
        text = c.texts[static_cast<std::size_t>(item.PenWidth - 1)];
    if (c.target.beforeText) c.target.beforeText(text, c.index, c.isAnnotation);

    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t lf = text.find('\n', start);
        lines.push_back(text.substr(start, lf == std::string::npos ? lf : lf - start));
        if (lf == std::string::npos) break;
        start = lf + 1;
    }
    const int lineHeight = canvas->TextHeight(text) + 1;
    std::vector<int> widths;
    int widest = 0;
    for (const std::string& line : lines) {
        widths.push_back(canvas->TextWidth(line));
        widest = std::max(widest, widths.back());
    }
    if (widest == 0) widest = canvas->TextWidth(text);
    int x = p.X;
    // Only the first line is centred on p.Y; further lines run downwards from it.
    const int y = PixelSum(p.Y, -std::int64_t{lineHeight / 2});
    // Param3 1 ends the text at p.X and 2 centres it there: a widest line of 100 pixels moves x
    // left by 100 or 50.
    if (item.Param3 == 1)
        x = PixelSum(x, -std::int64_t{widest});
    else if (item.Param3 == 2)
        x = PixelSum(x, -std::int64_t{widest / 2});
    if (lines.size() == 1) {
        canvas->TextOut(x, y, text);
        return;
    }
    const auto n = static_cast<std::int64_t>(lines.size());
    if (opaque) {
        penColor = c.textBack;
        canvas->Pen()->SetColor(c.textBack);
        canvas->Rectangle(PixelSum(x, -4), PixelSum(y, -2), PixelSum(x, std::int64_t{widest} + 4),
                          PixelSum(y, n * lineHeight + 2));
    }
    for (std::size_t k = 0; k < lines.size(); ++k) {
        int d = 0;
        if (item.Param3 == 1)
            d = widest - widths[k];
        else if (item.Param3 == 2)
            d = (widest - widths[k]) / 2;
        canvas->TextOut(PixelSum(x, d), PixelSum(y, static_cast<std::int64_t>(k) * lineHeight),
                        lines[k]);
    }
}

} // namespace kvt::detail
