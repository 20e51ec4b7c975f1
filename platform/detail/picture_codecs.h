// Readers of the picture formats TBitmap::LoadFromFile accepts and the PNG writer of
// TBitmap::SaveToFile. Every reader works on the whole file in memory, treats its bytes
// as untrusted, and reports the size the file declares before it allocates any pixel
// memory, so that the caller can refuse oversized pictures.
//
// Contents
//   1. Bytes, results and errors
//   2. Readers (BMP, PNG, JPEG, GIF)
//   3. PNG writer

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vcl::detail {

// ===================================================================================
// 1. Bytes, results and errors
// ===================================================================================

using PictureBytes = std::vector<unsigned char>;

// Unsigned fields of a file, little-endian (BMP, GIF) or big-endian (PNG, JPEG), at
// byte `at`; the caller checks that the field lies within the bytes.
inline std::uint32_t Le16(const PictureBytes& d, std::size_t at) {
    return d[at] | (std::uint32_t{d[at + 1]} << 8);
}
inline std::uint32_t Le32(const PictureBytes& d, std::size_t at) {
    return Le16(d, at) | (Le16(d, at + 2) << 16);
}
inline std::uint32_t Be16(const PictureBytes& d, std::size_t at) {
    return (std::uint32_t{d[at]} << 8) | d[at + 1];
}
inline std::uint32_t Be32(const PictureBytes& d, std::size_t at) {
    return (Be16(d, at) << 16) | Be16(d, at + 2);
}

// A decoded picture: Width x Height pixels $00RRGGBB, rows top-down. Alpha is dropped.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Called by a reader with the size the file declares (both at least 1, either possibly
// beyond int), before the pixel memory is allocated. It throws to refuse the picture;
// when it returns, both sides fit in an int.
using AcceptPictureSize = std::function<void(std::int64_t width, std::int64_t height)>;

// A file that is not a readable picture of its format. What() is the reason, worded to
// follow "is not a valid PNG picture (...)".
class PictureFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that ends before its first picture does. Readers check the structure up to
// that point first, because some decoders would fill the missing part with made-up
// pixels instead of failing.
class PictureTruncatedError : public PictureFormatError {
public:
    PictureTruncatedError() : PictureFormatError("the file ends early") {}
};

// ===================================================================================
// 2. Readers
// ===================================================================================

// Uncompressed BMP (also with bit fields) of 1, 4, 8, 16, 24 or 32 bits per pixel, with
// the Windows headers or the old 12-byte OS/2 header; bottom-up or top-down rows.
DecodedPicture ReadBmp(const PictureBytes& file, const AcceptPictureSize& accept);

// PNG of any colour type and depth, interlaced or not; 16-bit samples keep their high
// byte. Gamma and colour profile chunks are ignored. CRC and zlib errors fail.
DecodedPicture ReadPng(const PictureBytes& file, const AcceptPictureSize& accept);

// Baseline and progressive JPEG in grey, YCbCr, RGB, CMYK or YCCK.
DecodedPicture ReadJpeg(const PictureBytes& file, const AcceptPictureSize& accept);

// The first image of a GIF file, placed on its logical screen. Screen pixels that the
// image does not cover and its transparent pixels take the screen's background colour
// (black without a global colour table).
DecodedPicture ReadGif(const PictureBytes& file, const AcceptPictureSize& accept);

// ===================================================================================
// 3. PNG writer
// ===================================================================================

// Encodes width x height pixels ($00RRGGBB, rows top-down, the top byte ignored) as an
// 8-bit RGB PNG file. Throws std::runtime_error when libpng fails.
PictureBytes WritePng(int width, int height, const std::uint32_t* pixels);

} // namespace vcl::detail
