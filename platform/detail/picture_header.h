// What the first bytes of a picture file say before any reader sees it: the format, the
// size the file declares, and how many bytes a file of that format and size can need at
// most. TBitmap::LoadFromFile reads a file's head first and then no more than that, so
// that neither an endless file nor a huge one is read whole.
//
// Contents
//   1. Format and declared size
//   2. How much of a file is read

#pragma once

#include "platform/detail/picture_codecs.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vcl::detail {

// ===================================================================================
// 1. Format and declared size
// ===================================================================================

enum class PictureFormat {
    Unknown,
    Bmp,
    Png,
    Jpeg,
    Gif
};

// The size a file declares, both sides at least 1 (either possibly beyond int).
struct PictureSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

struct PictureHead {
    PictureFormat format = PictureFormat::Unknown;
    // The picture's size as its header states it: the BMP and PNG headers, a JPEG's
    // frame header when it lies within the head, a GIF's logical screen. Empty when the
    // head does not state it (too short, malformed); the reader then decides.
    std::optional<PictureSize> size;
};

// The head is enough when it holds kPictureHeadBytes bytes or the whole file.
inline constexpr std::size_t kPictureHeadBytes = std::size_t{64} << 10;

PictureHead ReadPictureHead(const PictureBytes& head);

// "BMP", "PNG", "JPEG", "GIF" or "picture".
const char* PictureFormatName(PictureFormat format);

// ===================================================================================
// 2. How much of a file is read
// ===================================================================================

// Headers, palettes, colour profiles, comments, thumbnails and other chunks a picture
// file may carry besides its pixels.
inline constexpr std::int64_t kPictureMetadataBytes = std::int64_t{16} << 20;

// The most bytes a file of `format` can need for a picture of `pixels` pixels: the
// metadata allowance plus each format's worst case per pixel (uncompressed BMP rows of
// 32 bits; PNG's 16-bit RGBA with filter bytes, stored deflate blocks and small chunks;
// JPEG's longest Huffman codes with stuffed bytes over many scans; GIF's 12-bit codes
// with sub-block counts). A file longer than this holds something other than its
// picture past that point.
std::int64_t MaxPictureFileBytes(PictureFormat format, std::int64_t pixels);

// The pixel count that bounds the reading of a file with this head when pictures of
// up to limitPixels pixels are accepted: the declared size where it bounds what the
// reader decodes, the limit where it does not (a GIF's images may be larger than its
// screen and its later frames are read as well) or where the head states no size.
std::int64_t PixelsToRead(const PictureHead& head, std::int64_t limitPixels);

} // namespace vcl::detail
