/*
 * Checks the printer object that the whole program shares: its canvas, its resolution and the life
 * of a page. BeginDoc opens a document with a white page, NewPage replaces it with a blank one and
 * EndDoc releases it, while the canvas stays the same object throughout. Settings outlast a test,
 * so the fixture puts them back.
 */
#include "platform/printers.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

using namespace vcl;

// The printer is one for the whole program: every test leaves it idle, at 600 pixels
// per inch and with a small page.
class PrinterTest : public ::testing::Test {
protected:
    PrinterTest() { Printer()->SetPageSize(40, 30); }
    ~PrinterTest() override {
        // Also runs after tests that opened no document or have closed theirs, so it relies on
        // EndDoc being harmless when idle.
        Printer()->EndDoc();
        Printer()->SetResolution(600);
        Printer()->SetPageSize(40, 30);
    }
};

TEST_F(PrinterTest, CanvasIsRecognisedByComparingWithThePrintersCanvas) {
    TCanvas* printerCanvas = Printer()->Canvas();
    ASSERT_NE(printerCanvas, nullptr);
    EXPECT_EQ(Printer(), Printer());
    Printer()->BeginDoc();
    EXPECT_EQ(Printer()->Canvas(), printerCanvas); // stable over documents
    Printer()->EndDoc();
    EXPECT_EQ(Printer()->Canvas(), printerCanvas);

    TBitmap screenBitmap(4, 4);
    EXPECT_NE(screenBitmap.Canvas(), printerCanvas);
}

TEST_F(PrinterTest, IsPrinterCanvasKnowsOnlyThePrintersCanvas) {
    TBitmap screenBitmap(4, 4);
    TBitmap pageSizedBitmap(40, 30); // the same size as the page is not enough
    Printer()->BeginDoc();
    EXPECT_TRUE(IsPrinterCanvas(Printer()->Canvas()));
    EXPECT_FALSE(IsPrinterCanvas(screenBitmap.Canvas()));
    EXPECT_FALSE(IsPrinterCanvas(pageSizedBitmap.Canvas()));
    EXPECT_FALSE(IsPrinterCanvas(nullptr));
    Printer()->EndDoc();
    EXPECT_TRUE(IsPrinterCanvas(Printer()->Canvas())); // also between documents
}

TEST_F(PrinterTest, AConstPrinterHandsOutItsCanvasAndPageReadOnly) {
    const TPrinter& printer = *Printer();
    // These are settled at compile time: through a const printer both pointers lead to const
    // objects, so drawing there does not compile. The comparisons below add that they are the same
    // objects.
    static_assert(std::is_same_v<decltype(printer.Canvas()), const TCanvas*>);
    static_assert(std::is_same_v<decltype(printer.Page()), const TBitmap*>);
    static_assert(std::is_same_v<decltype(Printer()->Canvas()), TCanvas*>);
    EXPECT_EQ(printer.Canvas(), Printer()->Canvas());
    EXPECT_EQ(printer.Page(), Printer()->Page());
}

TEST_F(PrinterTest, CanvasReportsThePrinterResolution) {
    TCanvas* canvas = Printer()->Canvas();
    EXPECT_EQ(Printer()->PixelsPerInchY(), 600);
    EXPECT_EQ(canvas->DeviceCaps(LOGPIXELSY), 600);
    EXPECT_EQ(canvas->PixelsPerInch(), 600);
    // The font has to follow the printer too, since its size in pixels depends on the resolution.
    EXPECT_EQ(canvas->Font()->PixelsPerInch(), 600);

    TBitmap screenBitmap(4, 4);
    EXPECT_EQ(screenBitmap.Canvas()->DeviceCaps(LOGPIXELSY), 96);
}

TEST_F(PrinterTest, ResolutionIsClampedAndFollowedByTheCanvas) {
    struct Case {
        int value;
        int expected;
    } cases[] = {{300, 300},
                 {0, TPrinter::MinResolution},
                 {-600, TPrinter::MinResolution},
                 {1000000, TPrinter::MaxResolution},
                 {1200, 1200}};
    // The canvas is asked after every change, so a resolution it had stored earlier would show up.
    // Zero and negative values end at the lower limit.
    for (const Case& c : cases) {
        Printer()->SetResolution(c.value);
        EXPECT_EQ(Printer()->Resolution(), c.expected) << c.value;
        EXPECT_EQ(Printer()->Canvas()->DeviceCaps(LOGPIXELSY), c.expected) << c.value;
    }
}

TEST_F(PrinterTest, DocumentDrawsIntoAWhitePageThatEndDocReleases) {
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_TRUE(Printer()->Page()->Empty());
    Printer()->Canvas()->SetPixel(1, 1, clRed); // outside a document: nowhere to draw

    Printer()->BeginDoc();
    EXPECT_TRUE(Printer()->Printing());
    ASSERT_EQ(Printer()->Page()->Width(), 40);
    ASSERT_EQ(Printer()->Page()->Height(), 30);
    // White also proves that the red pixel set before BeginDoc was not kept for the new page.
    EXPECT_EQ(Printer()->Canvas()->Pixel(1, 1), clWhite);
    Printer()->Canvas()->SetPixel(1, 1, clRed);
    EXPECT_EQ(Printer()->Canvas()->Pixel(1, 1), clRed);

    Printer()->NewPage();
    EXPECT_EQ(Printer()->Canvas()->Pixel(1, 1), clWhite);

    Printer()->Canvas()->SetPixel(2, 2, clBlue);
    // Called while a document is open: the blue pixel at (2, 2) must be gone afterwards.
    Printer()->BeginDoc(); // starts over
    EXPECT_EQ(Printer()->Canvas()->Pixel(2, 2), clWhite);

    Printer()->EndDoc();
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_TRUE(Printer()->Page()->Empty());
    Printer()->NewPage(); // ignored when idle
    EXPECT_TRUE(Printer()->Page()->Empty());
}

TEST_F(PrinterTest, PageSizeIsClamped) {
    Printer()->SetPageSize(-5, 0);
    EXPECT_EQ(Printer()->PageWidth(), 1);
    EXPECT_EQ(Printer()->PageHeight(), 1);
    // Each side is limited on its own: 1 << 30 is cut to the maximum while the height of 20 stays.
    Printer()->SetPageSize(1 << 30, 20);
    EXPECT_EQ(Printer()->PageWidth(), TPrinter::MaxPageSide);
    EXPECT_EQ(Printer()->PageHeight(), 20);
}

} // namespace
