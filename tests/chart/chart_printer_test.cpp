// Texts drawn on the printer's canvas keep their point size: the caption and the text
// labels get the size of their font at the printer's resolution.

#include "components/chart/KVT_rchart.h"
#include "platform/printers.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace kvt;

TEST(ChartPrinterTest, CaptionAndLabelFontsKeepTheirPointSizeOnThePrinter) {
    auto chart = std::make_unique<TCustomRChart>(nullptr);
    chart->HandleNeeded();
    chart->SetCaption("printed");
    chart->Font()->SetSize(10);
    TTextLabel& label = *chart->TextLabels(1);
    label.Font()->SetSize(14);
    label.SetCaption("label");
    label.SetMode(tlBox);
    label.SetVisible(true);

    vcl::TPrinter& printer = *vcl::Printer();
    printer.SetResolution(600);
    printer.BeginDoc();
    vcl::TCanvas* paper = printer.Canvas();
    chart->DrawSurround(paper);
    EXPECT_EQ(paper->Font()->Height(), -10 * 600 / 72);
    EXPECT_EQ(paper->Font()->Size(), 10);
    chart->RenderDataOnCanvas(paper, 100, 100, true, 0);
    EXPECT_EQ(paper->Font()->Height(), -14 * 600 / 72 - 1); // MulDiv rounds 116.67 to 117
    EXPECT_EQ(paper->Font()->Size(), 14);
    printer.EndDoc();

    // On a screen bitmap the fonts stay as they are.
    vcl::TBitmap screen(300, 200);
    chart->DrawSurround(screen.Canvas());
    EXPECT_EQ(screen.Canvas()->Font()->Height(), chart->Font()->Height());
}

} // namespace
