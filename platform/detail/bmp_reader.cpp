// The BMP reader: every field is checked against the file's length before it is used,
// so that no header value can make the reader touch memory outside the file.

#include "platform/detail/picture_codecs.h"

#include <array>
#include <bit>

namespace vcl::detail {

namespace {

constexpr std::uint32_t kRgb = 0;       // uncompressed
constexpr std::uint32_t kBitFields = 3; // uncompressed with channel masks

// One colour channel of a 16- or 32-bit pixel, given by its mask, widened to 0..255 by
// repeating its bits (5 bits 10101 become 10101101), so that the full channel is 255.
class Channel {
public:
    Channel() = default;
    explicit Channel(std::uint32_t mask)
        : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0),
          bits_(mask ? static_cast<int>(std::bit_width(mask >> std::countr_zero(mask))) : 0) {}

    std::uint32_t Of(std::uint32_t pixel) const {
        if (bits_ == 0) return 0;
        const std::uint32_t v = (pixel & mask_) >> shift_;
        if (bits_ >= 8) return (v >> (bits_ - 8)) & 0xFF;
        std::uint32_t wide = v << (8 - bits_);
        for (int filled = bits_; filled < 8; filled *= 2)
            wide |= wide >> filled;
        return wide & 0xFF;
    }

private:
    std::uint32_t mask_ = 0;
    int shift_ = 0;
    int bits_ = 0; // up to the mask's highest bit, so a mask with gaps counts its gaps
};

struct BmpHeader {
    std::int64_t width = 0;
    std::int64_t height = 0; // negative for top-down rows (Windows headers only)
    std::uint32_t bits = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t paletteCount = 0;
    std::size_t paletteAt = 0;
    std::size_t paletteEntry = 4; // bytes per entry: 3 in the OS/2 header
    std::size_t pixelsAt = 0;
    Channel red, green, blue;
};

BmpHeader ReadHeader(const PictureBytes& d) {
    if (d.size() < 14 + 4) throw PictureTruncatedError();
    BmpHeader h;
    h.pixelsAt = Le32(d, 10);
    const std::uint32_t headerSize = Le32(d, 14);
    const bool core = headerSize == 12; // the old OS/2 header with 16-bit fields
    if (!core && headerSize < 40)
        throw PictureFormatError("unknown header size " + std::to_string(headerSize));
    if (d.size() < 14 + std::size_t{core ? 12u : 40u}) throw PictureTruncatedError();
    if (core) {
        // Both sides are unsigned 16-bit fields: rows are always stored bottom-up.
        h.width = Le16(d, 18);
        h.height = Le16(d, 20);
        h.bits = Le16(d, 24);
        h.paletteEntry = 3;
    } else {
        h.width = static_cast<std::int32_t>(Le32(d, 18));
        h.height = static_cast<std::int32_t>(Le32(d, 22));
        h.bits = Le16(d, 28);
        h.compression = Le32(d, 30);
        h.paletteCount = Le32(d, 46);
    }
    h.paletteAt = 14 + std::size_t{headerSize};
    if (h.width <= 0 || h.height == 0)
        throw PictureFormatError("declares " + std::to_string(h.width) + " x " +
                                 std::to_string(h.height) + " pixels");

    const bool paletted = h.bits == 1 || h.bits == 4 || h.bits == 8;
    if (!paletted && h.bits != 16 && h.bits != 24 && h.bits != 32)
        throw PictureFormatError(std::to_string(h.bits) + " bits per pixel");
    if (h.compression == kBitFields && (h.bits == 16 || h.bits == 32)) {
        // The masks follow a 40-byte header and are part of the larger headers.
        const std::size_t at = 14 + 40;
        if (d.size() < at + 12) throw PictureTruncatedError();
        h.red = Channel(Le32(d, at));
        h.green = Channel(Le32(d, at + 4));
        h.blue = Channel(Le32(d, at + 8));
        if (headerSize == 40) h.paletteAt += 12;
    } else if (h.compression != kRgb) {
        throw PictureFormatError("compression " + std::to_string(h.compression) +
                                 " is not supported");
    } else if (h.bits == 16) {
        h.red = Channel(0x7C00);
        h.green = Channel(0x03E0);
        h.blue = Channel(0x001F);
    } else if (h.bits == 32) {
        h.red = Channel(0x00FF0000);
        h.green = Channel(0x0000FF00);
        h.blue = Channel(0x000000FF);
    }
    if (paletted) {
        const std::uint32_t full = 1u << h.bits;
        if (h.paletteCount == 0 || h.paletteCount > full) h.paletteCount = full;
        if (h.paletteAt > d.size() || (d.size() - h.paletteAt) / h.paletteEntry < h.paletteCount)
            throw PictureTruncatedError();
    } else {
        h.paletteCount = 0;
    }
    return h;
}

} // namespace

DecodedPicture ReadBmp(const PictureBytes& d, const AcceptPictureSize& accept) {
    const BmpHeader h = ReadHeader(d);
    const std::int64_t rows = h.height < 0 ? -h.height : h.height;
    accept(h.width, rows);
    const int width = static_cast<int>(h.width);
    const int height = static_cast<int>(rows);

    const std::size_t rowBytes = (static_cast<std::size_t>(width) * h.bits + 31) / 32 * 4;
    if (h.pixelsAt > d.size() || (d.size() - h.pixelsAt) / rowBytes < std::size_t(height))
        throw PictureTruncatedError();

    // Palette indices past the palette's end show black.
    std::array<std::uint32_t, 256> palette{};
    for (std::uint32_t i = 0; i < h.paletteCount; ++i) {
        const std::size_t at = h.paletteAt + i * h.paletteEntry;
        palette[i] = (std::uint32_t{d[at + 2]} << 16) | (std::uint32_t{d[at + 1]} << 8) | d[at];
    }

    DecodedPicture picture{width, height,
                           std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height))};
    for (int row = 0; row < height; ++row) {
        const unsigned char* src = d.data() + h.pixelsAt + std::size_t(row) * rowBytes;
        const int y = h.height < 0 ? row : height - 1 - row;
        std::uint32_t* out = picture.pixels.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) {
            switch (h.bits) {
            case 1:
            case 4:
            case 8: {
                const std::size_t bit = std::size_t(x) * h.bits;
                const unsigned shift = 8 - h.bits - bit % 8; // leftmost pixel in the high bits
                out[x] = palette[(src[bit / 8] >> shift) & ((1u << h.bits) - 1)];
                break;
            }
            case 24: {
                const unsigned char* p = src + std::size_t(x) * 3;
                out[x] = (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
                break;
            }
            default: { // 16 or 32 bits through the channel masks
                const std::size_t at = std::size_t(x) * (h.bits / 8);
                std::uint32_t v = src[at] | (std::uint32_t{src[at + 1]} << 8);
                if (h.bits == 32)
                    v |= (std::uint32_t{src[at + 2]} << 16) | (std::uint32_t{src[at + 3]} << 24);
                out[x] = (h.red.Of(v) << 16) | (h.green.Of(v) << 8) | h.blue.Of(v);
                break;
            }
            }
        }
    }
    return picture;
}

} // namespace vcl::detail
