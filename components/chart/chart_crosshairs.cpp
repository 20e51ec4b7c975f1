// The chart's four crosshairs: access and drawing, the last step before the chart
// bitmap goes to the screen.

#include "components/chart/KVT_rchart.h"

#include "platform/rtl_math.h"

#include <algorithm>
#include <cmath>

namespace kvt {

TCrossHair* TCustomRChart::CrossHairs(int index) {
    return crossHairs_[index < 1 || index > kChartCrossHairs ? 0 : index - 1].get();
}

const TCrossHair* TCustomRChart::CrossHairs(int index) const {
    return crossHairs_[index < 1 || index > kChartCrossHairs ? 0 : index - 1].get();
}

// Assigns to crosshair 1 and leaves the others alone. A null value changes nothing and causes no
// repaint.
void TCustomRChart::SetCrossHair(const TCrossHair* value) {
    if (value == nullptr) return;
    crossHairs_[0]->Assign(value);
    RepaintRule();
}

// left and top give the control pixel that lies at the bitmap's origin, so they are subtracted
// from the coordinates drawn. With every crosshair off, the canvas is not touched.
void TCustomRChart::DrawCrossHairs(int left, int top, vcl::TBitmap* bitmap) {
    if (std::all_of(crossHairs_.begin(), crossHairs_.end(),
                    [](const auto& c) { return c->Mode() == chOff; }))
        return;
    vcl::TCanvas* canvas = bitmap->Canvas();
    vcl::TPen* pen = canvas->Pen();
    vcl::TBrush* brush = canvas->Brush();
    const TColor savedColor = pen->Color();
    const int savedWidth = pen->Width();
    const vcl::TPenStyle savedStyle = pen->Style();
    const vcl::TBrushStyle savedBrush = brush->Style();

    const std::int64_t dataLeft = marginLeft_;
    const std::int64_t dataTop = marginTop_;
    const std::int64_t dataRight = DataRight();
    const std::int64_t dataBottom = DataBottom();
    // Control pixel (x, y) to the bitmap.
    auto bx = [&](std::int64_t x) { return vcl::PixelCoordClamped(x - left); };
    auto by = [&](std::int64_t y) { return vcl::PixelCoordClamped(y - top); };

    // Crosshair 1 is drawn last, on top of the others.
    for (int k = kChartCrossHairs; k >= 1; --k) {
        const TCrossHair& c = *crossHairs_[k - 1];
        const TCrossHMode mode = c.Mode();
        if (mode == chOff) continue;
        // A position that is not a number is nowhere: nothing is drawn for it.
        if (std::isnan(c.PosX()) || std::isnan(c.PosY())) continue;
        int xp = 0, yp = 0;
        WorldToPixel(c.Layer(), c.PosX(), c.PosY(), xp, yp);
        // Half the line width keeps a thick line off the edges of the data area. With width 3 and
        // dataLeft 40, hw is 1 and xp must be at least 42.
        const std::int64_t hw = c.LineWid() / 2;
        const bool insideX = dataLeft + hw < xp && xp < dataRight - hw;
        const bool insideY = dataTop + hw < yp && yp < dataBottom - hw;

        pen->SetColor(c.Color());
        pen->SetWidth(c.LineWid());
        pen->SetStyle(c.LineType());
        brush->SetColor(chartColor_);

        if ((mode == chHoriz || mode == chBoth) && insideY) {
            // LineTo leaves out its end pixel, so the line covers dataLeft + hw + 1 to dataRight -
            // hw - 1, the same columns that insideX accepts.
            canvas->MoveTo(bx(dataLeft + hw + 1), by(yp));
            canvas->LineTo(bx(dataRight - hw), by(yp));
        }
        if ((mode == chVert || mode == chBoth) && insideX) {
            canvas->MoveTo(bx(xp), by(dataTop + hw + 1));
            canvas->LineTo(bx(xp), by(dataBottom - hw));
        }
        if (mode == chCrossBox && insideX && insideY) {
            // The end pixel is excluded, so -13 and +14 give arms of 13 pixels on both sides of
            // the centre.
            canvas->MoveTo(bx(xp - 13), by(yp));
            canvas->LineTo(bx(xp + 14), by(yp));
            canvas->MoveTo(bx(xp), by(yp - 13));
            canvas->LineTo(bx(xp), by(yp + 14));
            // A clear brush keeps the crossing lines visible inside the boxes. The white outline
            // spans 7 by 7 pixels and the black one inside it 5 by 5.
            brush->SetStyle(vcl::bsClear);
            pen->SetStyle(vcl::psSolid);
            pen->SetColor(vcl::clWhite);
            canvas->Rectangle(bx(xp - 3), by(yp - 3), bx(xp + 4), by(yp + 4));
            pen->SetColor(vcl::clBlack);
            canvas->Rectangle(bx(xp - 2), by(yp - 2), bx(xp + 3), by(yp + 3));
        }
        if (mode == chBox && insideX && insideY) {
            brush->SetStyle(vcl::bsClear);
            canvas->Rectangle(bx(xp - 4), by(yp - 4), bx(xp + 5), by(yp + 5));
        }
    }
    // The canvas belongs to the bitmap and not to this method, so the pen is handed back with the
    // values read at the start.
    pen->SetColor(savedColor);
    pen->SetWidth(savedWidth);
    pen->SetStyle(savedStyle);
    brush->SetStyle(savedBrush);
}

} // namespace kvt
