#include "platform/detail/picture_header.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace vcl::detail {

namespace {

bool StartsWith(const PictureBytes& d, std::initializer_list<unsigned char> magic) {
    return d.size() >= magic.size() && std::equal(magic.begin(), magic.end(), d.begin());
}

PictureFormat FormatOf(const PictureBytes& d) {
    if (StartsWith(d, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return PictureFormat::Png;
    if (StartsWith(d, {0xFF, 0xD8, 0xFF})) return PictureFormat::Jpeg;
    if (StartsWith(d, {'G', 'I', 'F', '8', '7', 'a'}) ||
        StartsWith(d, {'G', 'I', 'F', '8', '9', 'a'}))
        return PictureFormat::Gif;
    if (StartsWith(d, {'B', 'M'})) return PictureFormat::Bmp;
    return PictureFormat::Unknown;
}

std::optional<PictureSize> Sized(std::int64_t width, std::int64_t height) {
    if (width < 1 || height < 1) return std::nullopt;
    return PictureSize{width, height};
}

std::optional<PictureSize> BmpSize(const PictureBytes& d) {
    if (d.size() < 18) return std::nullopt;
    const std::uint32_t headerSize = Le32(d, 14);
    if (headerSize == 12 && d.size() >= 22) return Sized(Le16(d, 18), Le16(d, 20));
    if (headerSize < 40 || d.size() < 26) return std::nullopt;
    const std::int64_t height = static_cast<std::int32_t>(Le32(d, 22)); // < 0: top-down
    return Sized(static_cast<std::int32_t>(Le32(d, 18)), height < 0 ? -height : height);
}

std::optional<PictureSize> PngSize(const PictureBytes& d) {
    if (d.size() < 24 || std::memcmp(&d[12], "IHDR", 4) != 0) return std::nullopt;
    return Sized(Be32(d, 16), Be32(d, 20));
}

// The frame header (SOF0 ... SOF15 but DHT, JPG and DAC) found by walking the segments
// from the start; none before the first scan, or none within the head, states nothing.
std::optional<PictureSize> JpegSize(const PictureBytes& d) {
    std::size_t at = 2;
    while (at + 4 <= d.size()) {
        if (d[at] != 0xFF) return std::nullopt;
        const unsigned marker = d[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) { // no length
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return std::nullopt; // scan or end first
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > d.size()) return std::nullopt;
            return Sized(Be16(d, at + 7), Be16(d, at + 5));
        }
        at += 2 + Be16(d, at + 2);
    }
    return std::nullopt;
}

std::optional<PictureSize> GifSize(const PictureBytes& d) {
    if (d.size() < 10) return std::nullopt;
    return Sized(Le16(d, 6), Le16(d, 8));
}

// Worst-case bytes per pixel by format (see MaxPictureFileBytes).
constexpr std::int64_t kBmpBytesPerPixel = 4;
constexpr std::int64_t kPngBytesPerPixel = 16;
constexpr std::int64_t kJpegBytesPerPixel = 32;
constexpr std::int64_t kGifBytesPerPixel = 2;

} // namespace

PictureHead ReadPictureHead(const PictureBytes& head) {
    PictureHead result;
    result.format = FormatOf(head);
    switch (result.format) {
    case PictureFormat::Bmp:
        result.size = BmpSize(head);
        break;
    case PictureFormat::Png:
        result.size = PngSize(head);
        break;
    case PictureFormat::Jpeg:
        result.size = JpegSize(head);
        break;
    case PictureFormat::Gif:
        result.size = GifSize(head);
        break;
    case PictureFormat::Unknown:
        break;
    }
    return result;
}

const char* PictureFormatName(PictureFormat format) {
    switch (format) {
    case PictureFormat::Bmp:
        return "BMP";
    case PictureFormat::Png:
        return "PNG";
    case PictureFormat::Jpeg:
        return "JPEG";
    case PictureFormat::Gif:
        return "GIF";
    case PictureFormat::Unknown:
        break;
    }
    return "picture";
}

std::int64_t MaxPictureFileBytes(PictureFormat format, std::int64_t pixels) {
    std::int64_t perPixel = kJpegBytesPerPixel;
    switch (format) {
    case PictureFormat::Bmp:
        perPixel = kBmpBytesPerPixel;
        break;
    case PictureFormat::Png:
        perPixel = kPngBytesPerPixel;
        break;
    case PictureFormat::Gif:
        perPixel = kGifBytesPerPixel;
        break;
    case PictureFormat::Jpeg:
    case PictureFormat::Unknown:
        break;
    }
    // Pixel counts are at most TBitmap::MaxPixels (2^28), far from overflowing.
    return kPictureMetadataBytes + std::max<std::int64_t>(pixels, 0) * perPixel;
}

std::int64_t PixelsToRead(const PictureHead& head, std::int64_t limitPixels) {
    if (!head.size || head.format == PictureFormat::Gif) return limitPixels;
    const auto [width, height] = *head.size;
    // Beyond the limit on either side the product could overflow; below it, it cannot.
    if (width > limitPixels || height > limitPixels) return limitPixels;
    return std::min(width * height, limitPixels);
}

} // namespace vcl::detail
