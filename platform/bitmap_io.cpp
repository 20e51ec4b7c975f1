// TBitmap::LoadFromFile and TBitmap::SaveToFile: reading a picture file, recognising its
// format, refusing oversized pictures, and handing the bytes to the format's reader;
// writing PNG.

#include "platform/graphics.h"
#include "platform/sysutils.h"

#include "platform/detail/picture_codecs.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

namespace {

using Bytes = detail::PictureBytes;

std::string Quoted(const std::string& fileName) {
    return "\"" + fileName + "\"";
}

// The text in what must continue the sentence after the file name, as "is empty" does. Being
// noreturn, it lets callers go on without a fallback path.
[[noreturn]] void Invalid(const std::string& fileName, const std::string& what) {
    throw EInvalidGraphic("Picture file " + Quoted(fileName) + " " + what);
}

Bytes ReadWholeFile(const std::string& fileName) {
    std::error_code ec;
    // With the error code overload a failed query does not throw but counts as "not a directory",
    // so a missing file gets its message from the open below.
    if (std::filesystem::is_directory(fileName, ec))
        throw EInvalidGraphic("Cannot open picture file " + Quoted(fileName) +
                              ": it is a directory");
    // Cleared so that a value left by an earlier call is not reported as the reason.
    errno = 0;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        const std::string reason = errno != 0 ? std::strerror(errno) : "cannot be read";
        throw EInvalidGraphic("Cannot open picture file " + Quoted(fileName) + ": " + reason);
    }
    Bytes data;
    char buffer[1 << 16];
    // A short last block makes read fail although it delivered bytes, hence the gcount test. A
    // file of 70000 bytes gives 65536, then 4464 with a failed read, then 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        data.insert(data.end(), buffer, buffer + in.gcount());
    // Reaching the end sets only eofbit and failbit, so bad() singles out real read errors.
    if (in.bad()) throw EInvalidGraphic("Cannot read picture file " + Quoted(fileName));
    return data;
}

enum class Format {
    Unknown,
    Bmp,
    Png,
    Jpeg,
    Gif
};

// Goes by the leading bytes alone, never by the file's extension. The size test comes first so
// that a file shorter than a signature is not read past its end.
Format FormatOf(const Bytes& d) {
    auto starts = [&](std::initializer_list<unsigned char> magic) {
        if (d.size() < magic.size()) return false;
        return std::equal(magic.begin(), magic.end(), d.begin());
    };
    if (starts({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return Format::Png;
    if (starts({0xFF, 0xD8, 0xFF})) return Format::Jpeg;
    if (starts({'G', 'I', 'F', '8', '7', 'a'}) || starts({'G', 'I', 'F', '8', '9', 'a'}))
        return Format::Gif;
    if (starts({'B', 'M'})) return Format::Bmp;
    return Format::Unknown;
}

const char* FormatName(Format f) {
    switch (f) {
    case Format::Bmp:
        return "BMP";
    case Format::Png:
        return "PNG";
    case Format::Jpeg:
        return "JPEG";
    case Format::Gif:
        return "GIF";
    case Format::Unknown:
        break;
    }
    return "picture";
}

// Shared by all bitmaps and atomic, so it can be changed while another thread loads. Relaxed order
// is enough because no other data is published through it.
std::atomic<std::int64_t> maxPicturePixels{TBitmap::DefaultMaxPicturePixels};

// Each reader gets the accept callback, which refuses a size by throwing. LoadFromFile turns
// Unknown away beforehand, so the final throw only covers a caller that does not.
detail::DecodedPicture Decode(Format format, const Bytes& data,
                              const detail::AcceptPictureSize& accept) {
    switch (format) {
    case Format::Bmp:
        return detail::ReadBmp(data, accept);
    case Format::Png:
        return detail::ReadPng(data, accept);
    case Format::Jpeg:
        return detail::ReadJpeg(data, accept);
    case Format::Gif:
        return detail::ReadGif(data, accept);
    case Format::Unknown:
        break;
    }
    throw detail::PictureFormatError("unknown format");
}

} // namespace

std::int64_t TBitmap::MaxPicturePixels() {
    return maxPicturePixels.load(std::memory_order_relaxed);
}

void TBitmap::SetMaxPicturePixels(std::int64_t value) {
    // Zero and negative values become 1, and nothing above MaxPixels is kept, so a loaded picture
    // has no higher ceiling than SetSize allows.
    maxPicturePixels.store(std::clamp<std::int64_t>(value, 1, MaxPixels),
                           std::memory_order_relaxed);
}

void TBitmap::LoadFromFile(const std::string& fileName) {
    const Bytes data = ReadWholeFile(fileName);
    if (data.empty()) Invalid(fileName, "is empty");
    const Format format = FormatOf(data);
    if (format == Format::Unknown) Invalid(fileName, "is not a BMP, PNG, JPEG or GIF picture");
    const std::string kind = std::string(FormatName(format)) + " picture";

    // Called by the reader once the header is read, before it allocates the pixels.
    const std::int64_t limit = MaxPicturePixels();
    // Each side is checked before the product: (2^31 - 1) squared still fits in 64 bits, whereas
    // unchecked sides could overflow. The limit was read once, so the test and the message quote
    // the same number even if the setting changes meanwhile.
    const auto accept = [&](std::int64_t width, std::int64_t height) {
        if (width > INT32_MAX || height > INT32_MAX || width * height > limit)
            Invalid(fileName, "is too large (" + std::to_string(width) + " x " +
                                  std::to_string(height) + " pixels, more than " +
                                  std::to_string(limit) + ")");
    };
    // Decoding goes into a local picture. Any exception up to here leaves the bitmap's own pixels
    // and size unchanged.
    detail::DecodedPicture picture;
    try {
        picture = Decode(format, data, accept);
    } catch (const detail::PictureTruncatedError&) {
        Invalid(fileName, "is a truncated " + kind);
    } catch (const detail::PictureFormatError& e) {
        Invalid(fileName, "is not a valid " + kind + " (" + e.what() + ")");
    } catch (const std::bad_alloc&) {
        throw EOutOfResources("Not enough memory to load the picture file " + Quoted(fileName));
    }
    // The members change only now, all three together, since ScanLine computes its row offsets
    // from width_.
    pixels_ = std::move(picture.pixels);
    width_ = picture.width;
    height_ = picture.height;
}

void TBitmap::SaveToFile(const std::string& fileName) const {
    if (Empty())
        throw EInOutError("Cannot write an empty bitmap to " + Quoted(fileName) +
                          ": a PNG file needs at least one pixel");
    Bytes png;
    try {
        // The whole PNG is built in memory before the file is opened, because opening truncates
        // it; a failed encoding therefore leaves an existing file as it was.
        png = detail::WritePng(width_, height_, pixels_.data());
    } catch (const std::exception& e) {
        throw EInOutError("Cannot encode the bitmap as PNG for " + Quoted(fileName) + ": " +
                          e.what());
    }
    errno = 0;
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(png.data()),
                  static_cast<std::streamsize>(png.size()));
    // Buffered bytes may reach the disk only on close, which sets failbit when that fails. Closing
    // before the test below lets a late error such as a full disk be reported, which the
    // destructor would swallow.
    if (out) out.close();
    if (!out) {
        const std::string reason = errno != 0 ? std::strerror(errno) : "write failed";
        throw EInOutError("Cannot write picture file " + Quoted(fileName) + ": " + reason);
    }
}

} // namespace vcl
