#include "components/base/printer_font.h"

#include "platform/forms.h"
#include "platform/printers.h"

namespace kvt {

void KeepPointSizeOnPrinter(vcl::TCanvas* canvas, int points) {
    if (!vcl::IsPrinterCanvas(canvas)) return;
    // The height follows the resolution that is current when the size is set, so the
    // printer's resolution goes first.
    vcl::TFont* font = canvas->Font();
    font->SetPixelsPerInch(vcl::Screen()->PixelsPerInch());
    font->SetPixelsPerInch(vcl::Printer()->PixelsPerInchY());
    font->SetSize(points);
}

} // namespace kvt
