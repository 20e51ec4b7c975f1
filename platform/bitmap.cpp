/*
 * Keeps a bitmap's pixels in one row-major vector with no padding between rows, so row y starts at
 * y * width_. SetSize and Assign replace the vector together with both dimensions, and ScanLine
 * depends on the three agreeing. Row pointers from ScanLine go stale once either of them replaces
 * the pixels.
 */
#include "platform/graphics.h"
#include "platform/sysutils.h"

#include <algorithm>
#include <new>

namespace vcl {

namespace {
constexpr std::uint32_t kWhitePixel = 0x00FFFFFF;
}

TBitmap::TBitmap() : canvas_(std::make_unique<TCanvas>(this)) {}

TBitmap::TBitmap(int width, int height) : TBitmap() {
    SetSize(width, height);
}

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) return;
    // Multiplied in 64 bits: 65536 x 65536 would overflow an int before the limit is tested.
    const std::int64_t count = std::int64_t{width} * height;
    if (count > MaxPixels)
        throw EOutOfResources("Cannot create a bitmap of " + std::to_string(width) + " x " +
                              std::to_string(height) + " pixels");
    // The new buffer is filled before any member changes, so a failed allocation leaves the old
    // picture intact.
    std::vector<std::uint32_t> pixels;
    try {
        pixels.assign(static_cast<std::size_t>(count), kWhitePixel);
    } catch (const std::bad_alloc&) {
        throw EOutOfResources("Not enough memory for a bitmap of " + std::to_string(width) + " x " +
                              std::to_string(height) + " pixels");
    }
    const int keepWidth = std::min(width, width_);
    const int keepHeight = std::min(height, height_);
    // Rows are copied singly because their offsets move with the width: from 2 x 2 to 3 x 3, row 1
    // goes from index 2 to index 3, and the added column and row stay white.
    for (int y = 0; y < keepHeight; ++y) {
        const auto* from = pixels_.data() + static_cast<std::size_t>(y) * width_;
        std::copy(from, from + keepWidth, pixels.data() + static_cast<std::size_t>(y) * width);
    }
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
}

std::uint32_t* TBitmap::ScanLine(int y) {
    if (y < 0 || y >= height_ || width_ == 0) return nullptr;
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
}

const std::uint32_t* TBitmap::ScanLine(int y) const {
    if (y < 0 || y >= height_ || width_ == 0) return nullptr;
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
}

void TBitmap::Assign(const TPersistent* source) {
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(source)) {
        if (bitmap == this) return;
        pixels_ = bitmap->pixels_;
        width_ = bitmap->width_;
        height_ = bitmap->height_;
        return;
    }
    TPersistent::Assign(source);
}

} // namespace vcl
