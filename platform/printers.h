#pragma once
// The printer: a page bitmap with a canvas of its own at the printer's resolution.
//
// Code that must draw differently on paper (font point sizes, marker shapes) recognises
// printer output with IsPrinterCanvas(canvas), which compares the canvas it draws on
// with Printer()->Canvas(). There is
// no print spooler behind it: a document is drawn into the page bitmap, which a caller
// can read or save between BeginDoc and EndDoc.

#include "platform/graphics.h"

#include <memory>

namespace vcl {

class TPrinter : public TObject {
public:
    // Resolution limits of SetResolution, in pixels per logical inch.
    static constexpr int MinResolution = 72;
    static constexpr int MaxResolution = 2400;
    // Page size limit of SetPageSize, in pixels per side.
    static constexpr int MaxPageSide = 16384;

    // --- construction -------------------------------------------------------------------
    TPrinter();
    ~TPrinter() override;

    // --- properties ---------------------------------------------------------------------
    // The canvas of the page. The pointer stays the same for the printer's whole life,
    // whether or not a document is open; outside a document its page is empty (0 x 0),
    // so drawing there changes nothing.
    TCanvas* Canvas();
    const TCanvas* Canvas() const;
    // The page bitmap (empty outside a document).
    TBitmap* Page() { return page_.get(); }
    const TBitmap* Page() const { return page_.get(); }

    // Pixels per logical inch, the same horizontally and vertically; default 600. The
    // canvas reports it as DeviceCaps(LOGPIXELSY) and PixelsPerInch, and the canvas
    // font's PixelsPerInch is set to it. Values are clamped to
    // [MinResolution, MaxResolution].
    int Resolution() const { return resolution_; }
    void SetResolution(int value);
    // The vertical resolution (LOGPIXELSY of the printer), equal to Resolution().
    int PixelsPerInchY() const { return resolution_; }

    // Page size in device pixels; default 4960 x 7016 (A4 at 600 pixels per inch).
    // Each side is clamped to [1, MaxPageSide]. A change takes effect with the next
    // BeginDoc.
    int PageWidth() const { return pageWidth_; }
    int PageHeight() const { return pageHeight_; }
    void SetPageSize(int width, int height);

    bool Printing() const { return printing_; }

    // --- operations ---------------------------------------------------------------------
    // Opens a document: allocates a white page of PageWidth x PageHeight. Raises
    // EOutOfResources when the page cannot be allocated (the printer stays idle). A
    // BeginDoc while printing starts over with a fresh white page.
    void BeginDoc();
    // Starts the next page: the page is cleared to white. Ignored when not printing.
    void NewPage();
    // Closes the document and releases the page. Ignored when not printing.
    void EndDoc();
    // Same as EndDoc: nothing was sent anywhere, so there is nothing to cancel.
    void Abort() { EndDoc(); }

private:
    void ApplyResolution();

    std::unique_ptr<TBitmap> page_;
    int resolution_ = 600;
    int pageWidth_ = 4960;
    int pageHeight_ = 7016;
    bool printing_ = false;
};

// The application's printer, created on first use and alive until the program ends.
TPrinter* Printer();

// Whether canvas is the canvas of the application's printer, so that what is drawn
// goes to paper. A null canvas is not.
bool IsPrinterCanvas(const TCanvas* canvas);

} // namespace vcl
