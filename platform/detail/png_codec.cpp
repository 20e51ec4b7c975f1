// PNG reading and writing through libpng.
//
// libpng reports errors by longjmp from its error callback. The jump may only cross
// frames without C++ objects that need destroying, so every call into libpng happens in
// a small function of plain locals that calls setjmp itself (the "Guarded" functions
// below); C++ objects (the file, the pixel memory, the row pointers) live in the
// callers, which allocate them before the guarded step and free them after it.

#include "platform/detail/picture_codecs.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

namespace vcl::detail {

namespace {

// What the callbacks of one libpng session share: the bytes read from or written to,
// and the first error message.
struct PngSession {
    const PictureBytes* input = nullptr;
    std::size_t readAt = 0;
    PictureBytes* output = nullptr;
    char message[200] = {};
};

PngSession& SessionOf(png_structp png) {
    return *static_cast<PngSession*>(png_get_error_ptr(png));
}

void OnPngError(png_structp png, png_const_charp message) {
    PngSession& session = SessionOf(png);
    std::strncpy(session.message, message ? message : "libpng error", sizeof session.message - 1);
    png_longjmp(png, 1);
}

// Warnings are about ancillary data libpng has already skipped.
void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep data, size_t length) {
    PngSession& session = SessionOf(png);
    const PictureBytes& input = *session.input;
    if (length > input.size() - session.readAt) png_error(png, "the file ends early");
    std::memcpy(data, input.data() + session.readAt, length);
    session.readAt += length;
}

bool Append(PictureBytes& out, png_bytep data, size_t length) noexcept {
    try {
        out.insert(out.end(), data, data + length);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void WriteToMemory(png_structp png, png_bytep data, size_t length) {
    if (!Append(*SessionOf(png).output, data, length)) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

// True when the chunks run up to IEND within the file.
bool PngComplete(const PictureBytes& d) {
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

// The structures of one libpng read, destroyed with it.
struct PngReader {
    PngSession session;
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngReader() {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, OnPngError, OnPngWarning);
        if (png) info = png_create_info_struct(png);
    }
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
};

// Reads the chunks up to the picture data.
bool GuardedReadInfo(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, nullptr, ReadFromMemory);
    // The caller's own limit on the pixel count applies instead of libpng's per side.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    return true;
}

// Sets up the conversion to 4 bytes per pixel (R, G, B, then alpha or filler). This
// allocates libpng's row buffers, so it comes after the size check.
bool GuardedSetUpRows(png_structp png, png_infop info, png_uint_32 width) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t{width} * 4)
        png_error(png, "unexpected row layout after conversion");
    return true;
}

bool GuardedReadImage(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, info); // checks the remaining chunks, with their CRCs, up to IEND
    return true;
}

struct PngWriter {
    PngSession session;
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngWriter() {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &session, OnPngError, OnPngWarning);
        if (png) info = png_create_info_struct(png);
    }
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
};

bool GuardedWrite(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height,
                  png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, nullptr, WriteToMemory, FlushNothing);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

} // namespace

DecodedPicture ReadPng(const PictureBytes& file, const AcceptPictureSize& accept) {
    if (!PngComplete(file)) throw PictureTruncatedError();
    PngReader reader;
    if (!reader.info) throw PictureFormatError("out of memory");
    reader.session.input = &file;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!GuardedReadInfo(reader.png, reader.info, &width, &height))
        throw PictureFormatError(reader.session.message);
    accept(width, height);
    if (!GuardedSetUpRows(reader.png, reader.info, width))
        throw PictureFormatError(reader.session.message);

    DecodedPicture picture{static_cast<int>(width), static_cast<int>(height),
                           std::vector<std::uint32_t>(std::size_t{width} * height)};
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(picture.pixels.data() + std::size_t{y} * width);
    if (!GuardedReadImage(reader.png, reader.info, rows.data()))
        throw PictureFormatError(reader.session.message);

    // Each pixel holds the bytes R, G, B, A: repack in place as $00RRGGBB.
    for (std::uint32_t& p : picture.pixels) {
        const auto* b = reinterpret_cast<const unsigned char*>(&p);
        p = (std::uint32_t{b[0]} << 16) | (std::uint32_t{b[1]} << 8) | b[2];
    }
    return picture;
}

PictureBytes WritePng(int width, int height, const std::uint32_t* pixels) {
    std::vector<unsigned char> rgb(std::size_t(width) * std::size_t(height) * 3);
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        unsigned char* row = rgb.data() + std::size_t(y) * std::size_t(width) * 3;
        rows[y] = row;
        const std::uint32_t* src = pixels + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<unsigned char>(src[x] >> 16);
            row[3 * x + 1] = static_cast<unsigned char>(src[x] >> 8);
            row[3 * x + 2] = static_cast<unsigned char>(src[x]);
        }
    }
    PictureBytes png;
    PngWriter writer;
    if (!writer.info) throw std::runtime_error("out of memory");
    writer.session.output = &png;
    if (!GuardedWrite(writer.png, writer.info, static_cast<png_uint_32>(width),
                      static_cast<png_uint_32>(height), rows.data()))
        throw std::runtime_error(writer.session.message);
    return png;
}

} // namespace vcl::detail
