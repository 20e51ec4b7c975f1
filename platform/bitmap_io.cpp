// TBitmap::LoadFromFile and TBitmap::SaveToFile: picture files through stb_image (BMP,
// PNG, JPEG, GIF) and stb_image_write (PNG).

#include "platform/graphics.h"
#include "platform/sysutils.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

namespace {

using Bytes = std::vector<unsigned char>;

std::string Quoted(const std::string& fileName) {
    return "\"" + fileName + "\"";
}

[[noreturn]] void Invalid(const std::string& fileName, const std::string& what) {
    throw EInvalidGraphic("Picture file " + Quoted(fileName) + " " + what);
}

Bytes ReadWholeFile(const std::string& fileName) {
    std::error_code ec;
    if (std::filesystem::is_directory(fileName, ec))
        throw EInvalidGraphic("Cannot open picture file " + Quoted(fileName) +
                              ": it is a directory");
    errno = 0;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        const std::string reason = errno != 0 ? std::strerror(errno) : "cannot be read";
        throw EInvalidGraphic("Cannot open picture file " + Quoted(fileName) + ": " + reason);
    }
    Bytes data;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        data.insert(data.end(), buffer, buffer + in.gcount());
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

std::uint32_t Le16(const Bytes& d, std::size_t at) {
    return d[at] | (std::uint32_t{d[at + 1]} << 8);
}
std::uint32_t Le32(const Bytes& d, std::size_t at) {
    return Le16(d, at) | (Le16(d, at + 2) << 16);
}
std::uint32_t Be32(const Bytes& d, std::size_t at) {
    return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) |
           (std::uint32_t{d[at + 2]} << 8) | d[at + 3];
}

// The decoder fills missing data of a cut-off file with zeros instead of failing, so
// every format's structure is checked up to the end of the first picture first.

bool PngComplete(const Bytes& d) {
    std::size_t at = 8;
    while (at + 12 <= d.size()) {
        const std::uint64_t length = Be32(d, at);
        const bool end = std::memcmp(&d[at + 4], "IEND", 4) == 0;
        at += 12 + length;
        if (at > d.size()) return false;
        if (end) return true;
    }
    return false;
}

bool JpegComplete(const Bytes& d) {
    // The picture data of the last scan runs up to the end-of-image marker.
    std::size_t lastScan = 0;
    for (std::size_t i = 2; i + 1 < d.size(); ++i)
        if (d[i] == 0xFF && d[i + 1] == 0xDA) lastScan = i;
    if (lastScan == 0) return false;
    for (std::size_t i = lastScan + 2; i + 1 < d.size(); ++i)
        if (d[i] == 0xFF && d[i + 1] == 0xD9) return true;
    return false;
}

// Walks the blocks of a GIF file up to its trailer.
bool GifComplete(const Bytes& d) {
    if (d.size() < 13) return false;
    std::size_t at = 13;
    auto colourTable = [&](unsigned flags) {
        if (flags & 0x80) at += 3u * (2u << (flags & 0x07));
    };
    colourTable(d[10]);
    auto skipSubBlocks = [&]() {
        while (at < d.size()) {
            const unsigned size = d[at++];
            if (size == 0) return true;
            at += size;
        }
        return false;
    };
    while (at < d.size()) {
        const unsigned char block = d[at++];
        if (block == 0x3B) return true;
        if (block == 0x21) { // extension: label, then data sub-blocks
            if (++at > d.size() || !skipSubBlocks()) return false;
        } else if (block == 0x2C) { // image descriptor, colour table, LZW code size, data
            if (at + 9 > d.size()) return false;
            const unsigned flags = d[at + 8];
            at += 9;
            colourTable(flags);
            if (++at > d.size() || !skipSubBlocks()) return false;
        } else {
            return false;
        }
    }
    return false;
}

bool BmpComplete(const Bytes& d) {
    if (d.size() < 30) return false;
    const std::uint32_t headerSize = Le32(d, 14);
    if (headerSize < 12) return false;
    const bool core = headerSize == 12; // the old OS/2 header with 16-bit fields
    if (!core && d.size() < 34) return false;
    const std::int64_t offset = Le32(d, 10);
    const auto width =
        core ? static_cast<std::int32_t>(Le16(d, 18)) : static_cast<std::int32_t>(Le32(d, 18));
    const auto height = core ? static_cast<std::int32_t>(static_cast<std::int16_t>(Le16(d, 20)))
                             : static_cast<std::int32_t>(Le32(d, 22));
    const std::uint32_t bits = core ? Le16(d, 24) : Le16(d, 28);
    const std::uint32_t compression = core ? 0 : Le32(d, 30);
    // Uncompressed rows (also with bit fields) have a known size, padded to 4 bytes;
    // run-length coded data is checked by the decoder.
    if (compression != 0 && compression != 3) return true;
    const std::int64_t w = width < 0 ? -std::int64_t{width} : width;
    const std::int64_t h = height < 0 ? -std::int64_t{height} : height;
    const std::int64_t rowBytes = (w * bits + 31) / 32 * 4;
    const auto size = static_cast<std::int64_t>(d.size());
    if (offset > size) return false;
    return h == 0 || rowBytes <= (size - offset) / h;
}

bool Complete(Format f, const Bytes& d) {
    switch (f) {
    case Format::Png:
        return PngComplete(d);
    case Format::Jpeg:
        return JpegComplete(d);
    case Format::Gif:
        return GifComplete(d);
    case Format::Bmp:
        return BmpComplete(d);
    case Format::Unknown:
        break;
    }
    return false;
}

struct StbFree {
    void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

void AppendToBytes(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

void TBitmap::LoadFromFile(const std::string& fileName) {
    const Bytes data = ReadWholeFile(fileName);
    if (data.empty()) Invalid(fileName, "is empty");
    const Format format = FormatOf(data);
    if (format == Format::Unknown) Invalid(fileName, "is not a BMP, PNG, JPEG or GIF picture");
    const std::string kind = std::string(FormatName(format)) + " picture";
    if (data.size() > static_cast<std::size_t>(INT32_MAX)) Invalid(fileName, "is too large");
    const int length = static_cast<int>(data.size());
    if (!Complete(format, data)) Invalid(fileName, "is a truncated " + kind);

    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data.data(), length, &width, &height, &channels))
        Invalid(fileName, "is not a valid " + kind + " (" + stbi_failure_reason() + ")");
    // Refuse oversized pictures before the decoder allocates memory for them.
    if (width <= 0 || height <= 0) Invalid(fileName, "has no pixels");
    if (std::int64_t{width} * height > MaxPixels)
        Invalid(fileName, "is too large (" + std::to_string(width) + " x " +
                              std::to_string(height) + " pixels)");

    const std::unique_ptr<stbi_uc, StbFree> rgba(
        stbi_load_from_memory(data.data(), length, &width, &height, &channels, 4));
    if (!rgba) Invalid(fileName, "is not a valid " + kind + " (" + stbi_failure_reason() + ")");

    // Resizing is the only step that can fail from here on, and it leaves the bitmap as
    // it was when it does. The alpha channel is dropped: a bitmap has no transparency.
    SetSize(width, height);
    const stbi_uc* src = rgba.get();
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = ScanLine(y);
        for (int x = 0; x < width; ++x, src += 4)
            row[x] = (std::uint32_t{src[0]} << 16) | (std::uint32_t{src[1]} << 8) | src[2];
    }
}

void TBitmap::SaveToFile(const std::string& fileName) const {
    if (Empty())
        throw EInOutError("Cannot write an empty bitmap to " + Quoted(fileName) +
                          ": a PNG file needs at least one pixel");
    Bytes rgb;
    rgb.reserve(static_cast<std::size_t>(width_) * height_ * 3);
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* row = ScanLine(y);
        for (int x = 0; x < width_; ++x) {
            rgb.push_back(static_cast<unsigned char>(row[x] >> 16));
            rgb.push_back(static_cast<unsigned char>(row[x] >> 8));
            rgb.push_back(static_cast<unsigned char>(row[x]));
        }
    }
    Bytes png;
    if (!stbi_write_png_to_func(AppendToBytes, &png, width_, height_, 3, rgb.data(), width_ * 3))
        throw EInOutError("Cannot encode the bitmap as PNG for " + Quoted(fileName));
    errno = 0;
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(png.data()),
                  static_cast<std::streamsize>(png.size()));
    if (out) out.close();
    if (!out) {
        const std::string reason = errno != 0 ? std::strerror(errno) : "write failed";
        throw EInOutError("Cannot write picture file " + Quoted(fileName) + ": " + reason);
    }
}

} // namespace vcl
