// JPEG reading through libjpeg.
//
// libjpeg reports errors through error_exit, which must not return; ours leaves by
// longjmp. As with libpng, every call into libjpeg happens in a small function of plain
// locals that calls setjmp itself; the pixel memory belongs to the caller.

#include "platform/detail/picture_codecs.h"

#include <cstdio> // jpeglib.h needs FILE
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>

namespace vcl::detail {

namespace {

struct JpegErrors {
    jpeg_error_mgr manager; // first, so that cinfo->err points at the whole struct
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    bool endsEarly = false; // the data ran out before the picture did
};

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings mostly concern damage the decoder works around, as other viewers do. Data
// that runs out is the exception, at the end of the file or at a marker within a scan:
// libjpeg would make up the rest of the picture, however large its header says it is
// (a few kilobytes declaring 64 million pixels would decode as that many grey ones).
void OnJpegMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    const int code = cinfo->err->msg_code;
    if (code != JWRN_JPEG_EOF && code != JWRN_HIT_MARKER) return;
    reinterpret_cast<JpegErrors*>(cinfo->err)->endsEarly = true;
    OnJpegError(cinfo);
}

// A progressive file may repeat scans over the whole picture as often as it likes, each
// costing as much decoding as the picture has pixels, so a small file can keep the
// decoder busy for minutes. Ordinary encoders write about ten; libjpeg-turbo's own
// tools stop at this many.
constexpr int kMaxScans = 500;

void OnJpegProgress(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number <= kMaxScans) return;
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxScans);
    std::longjmp(errors->jump, 1);
}

// True when the file holds a scan followed by the end-of-image marker.
bool JpegComplete(const PictureBytes& d) {
    std::size_t lastScan = 0;
    for (std::size_t i = 2; i + 1 < d.size(); ++i)
        if (d[i] == 0xFF && d[i + 1] == 0xDA) lastScan = i;
    if (lastScan == 0) return false;
    for (std::size_t i = lastScan + 2; i + 1 < d.size(); ++i)
        if (d[i] == 0xFF && d[i + 1] == 0xD9) return true;
    return false;
}

// The structures of one decompression, destroyed with it.
struct JpegReader {
    jpeg_decompress_struct cinfo{};
    JpegErrors errors{};
    jpeg_progress_mgr progress{};
    JpegReader() {
        cinfo.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = OnJpegError;
        errors.manager.emit_message = OnJpegMessage;
        progress.progress_monitor = OnJpegProgress;
    }
    ~JpegReader() { jpeg_destroy_decompress(&cinfo); }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;
};

bool IsCmyk(J_COLOR_SPACE space) {
    return space == JCS_CMYK || space == JCS_YCCK;
}

bool GuardedReadHeader(jpeg_decompress_struct* cinfo, std::jmp_buf* jump,
                       jpeg_progress_mgr* progress, const unsigned char* data, unsigned long size) {
    if (setjmp(*jump)) return false;
    jpeg_create_decompress(cinfo); // keeps err, clears everything else
    cinfo->progress = progress;
    jpeg_mem_src(cinfo, data, size);
    jpeg_read_header(cinfo, TRUE);
    // Four bytes per pixel in either case; CMYK is turned into RGB by the caller.
    cinfo->out_color_space = IsCmyk(cinfo->jpeg_color_space) ? JCS_CMYK : JCS_EXT_RGBX;
    return true;
}

bool GuardedStart(jpeg_decompress_struct* cinfo, std::jmp_buf* jump) {
    if (setjmp(*jump)) return false;
    jpeg_start_decompress(cinfo);
    if (cinfo->output_width != cinfo->image_width || cinfo->output_height != cinfo->image_height ||
        cinfo->output_components != 4)
        ERREXIT(cinfo, JERR_NOTIMPL);
    return true;
}

bool GuardedReadRow(jpeg_decompress_struct* cinfo, std::jmp_buf* jump, JSAMPROW row) {
    if (setjmp(*jump)) return false;
    jpeg_read_scanlines(cinfo, &row, 1);
    return true;
}

bool GuardedFinish(jpeg_decompress_struct* cinfo, std::jmp_buf* jump) {
    if (setjmp(*jump)) return false;
    jpeg_finish_decompress(cinfo);
    return true;
}

// Ink on paper: more of any ink, less light. Adobe's files store the inks inverted.
std::uint32_t CmykToPixel(const unsigned char* cmyk, bool inverted) {
    auto light = [&](int channel) {
        const unsigned ink = inverted ? cmyk[channel] : 255u - cmyk[channel];
        const unsigned key = inverted ? cmyk[3] : 255u - cmyk[3];
        return (ink * key + 127) / 255;
    };
    return (light(0) << 16) | (light(1) << 8) | light(2);
}

} // namespace

DecodedPicture ReadJpeg(const PictureBytes& file, const AcceptPictureSize& accept) {
    if (!JpegComplete(file)) throw PictureTruncatedError();
    JpegReader reader;
    if (!GuardedReadHeader(&reader.cinfo, &reader.errors.jump, &reader.progress, file.data(),
                           file.size()))
        throw PictureFormatError(reader.errors.message);
    accept(reader.cinfo.image_width, reader.cinfo.image_height);

    const int width = static_cast<int>(reader.cinfo.image_width);
    const int height = static_cast<int>(reader.cinfo.image_height);
    auto failed = [&] {
        if (reader.errors.endsEarly) throw PictureTruncatedError();
        throw PictureFormatError(reader.errors.message);
    };
    if (!GuardedStart(&reader.cinfo, &reader.errors.jump)) failed();

    // Each row is decoded into a buffer of its own and converted while it is appended,
    // so the picture's memory is written once, and only as far as the data goes: a
    // file whose data ends early fails before it has touched the rest.
    const bool cmyk = reader.cinfo.out_color_space == JCS_CMYK;
    const bool inverted = reader.cinfo.saw_Adobe_marker;
    DecodedPicture picture{width, height, {}};
    picture.pixels.reserve(std::size_t(width) * std::size_t(height));
    std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        if (!GuardedReadRow(&reader.cinfo, &reader.errors.jump,
                            reinterpret_cast<JSAMPROW>(row.data())))
            failed();
        for (const std::uint32_t& p : row) {
            const auto* b = reinterpret_cast<const unsigned char*>(&p);
            picture.pixels.push_back(cmyk ? CmykToPixel(b, inverted)
                                          : (std::uint32_t{b[0]} << 16) |
                                                (std::uint32_t{b[1]} << 8) | b[2]);
        }
    }
    if (!GuardedFinish(&reader.cinfo, &reader.errors.jump)) failed();
    return picture;
}

} // namespace vcl::detail
