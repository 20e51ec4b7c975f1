/*
 * Keeps one page bitmap for the printer's whole life, so that the address of its canvas can
 * identify printer output. Opening, turning and closing a document resize that bitmap, and
 * printing_ tells whether a document is open.
 */
#include "platform/printers.h"

#include <algorithm>

namespace vcl {

TPrinter::TPrinter() : page_(std::make_unique<TBitmap>()) {
    ApplyResolution();
}

TPrinter::~TPrinter() = default;

TCanvas* TPrinter::Canvas() {
    return page_->Canvas();
}

const TCanvas* TPrinter::Canvas() const {
    return page_->Canvas();
}

void TPrinter::SetResolution(int value) {
    // Values out of range move to the nearer limit: 50 becomes 72 and 5000 becomes 2400.
    resolution_ = std::clamp(value, MinResolution, MaxResolution);
    ApplyResolution();
}

void TPrinter::ApplyResolution() {
    TCanvas* canvas = page_->Canvas();
    canvas->SetPixelsPerInch(resolution_);
    canvas->Font()->SetPixelsPerInch(resolution_);
}

void TPrinter::SetPageSize(int width, int height) {
    pageWidth_ = std::clamp(width, 1, MaxPageSide);
    pageHeight_ = std::clamp(height, 1, MaxPageSide);
}

void TPrinter::BeginDoc() {
    // Resizing from empty makes every pixel white; a restarted document must not keep
    // the old drawing, so the page is emptied first.
    page_->SetSize(0, 0);
    // Cleared before the allocation, so that an exception from it leaves the printer idle.
    printing_ = false;
    page_->SetSize(pageWidth_, pageHeight_);
    printing_ = true;
}

void TPrinter::NewPage() {
    if (!printing_) return;
    page_->SetSize(0, 0);
    page_->SetSize(pageWidth_, pageHeight_);
}

void TPrinter::EndDoc() {
    if (!printing_) return;
    page_->SetSize(0, 0);
    printing_ = false;
}

TPrinter* Printer() {
    static TPrinter printer;
    return &printer;
}

bool IsPrinterCanvas(const TCanvas* canvas) {
    return canvas != nullptr && canvas == Printer()->Canvas();
}

} // namespace vcl
