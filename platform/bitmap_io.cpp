// TBitmap::LoadFromFile and TBitmap::SaveToFile: reading a picture file (a regular file
// only; its head first, then no more than a picture of the size it declares can need),
// recognising its format, refusing oversized pictures, and handing the bytes to the
// format's reader; writing PNG.

#include "platform/graphics.h"
#include "platform/sysutils.h"

#include "platform/detail/picture_codecs.h"
#include "platform/detail/picture_header.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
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

// An open picture file: regular files only, so that a name pointing at a device
// (/dev/zero), a FIFO or a socket can neither hang the open nor feed bytes for ever.
class PictureFile {
public:
    explicit PictureFile(const std::string& fileName) : name_(fileName) {
        // Without O_NONBLOCK opening a FIFO would wait for a writer; on a regular file
        // the flag changes nothing.
        fd_ = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) CannotOpen(std::strerror(errno));
        struct stat info {};
        if (::fstat(fd_, &info) != 0) CannotOpen(std::strerror(errno));
        if (S_ISDIR(info.st_mode)) CannotOpen("it is a directory");
        if (!S_ISREG(info.st_mode)) CannotOpen("it is not a regular file");
        size_ = info.st_size;
    }
    ~PictureFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    // Appends bytes to `data` until it holds `upTo` bytes or the file ends.
    void ReadInto(Bytes& data, std::int64_t upTo) {
        const auto want = static_cast<std::size_t>(std::max<std::int64_t>(upTo, 0));
        if (data.size() >= want) return;
        // The size fstat reported is a hint only: the file may change while it is read.
        data.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(
            size_, static_cast<std::int64_t>(data.size()), static_cast<std::int64_t>(want))));
        unsigned char buffer[1 << 16];
        while (data.size() < want) {
            const std::size_t chunk = std::min(sizeof buffer, want - data.size());
            const ssize_t got = ::read(fd_, buffer, chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0)
                throw EInvalidGraphic("Cannot read picture file " + Quoted(name_) + ": " +
                                      std::strerror(errno));
            if (got == 0) break;
            data.insert(data.end(), buffer, buffer + got);
        }
    }

private:
    [[noreturn]] void CannotOpen(const std::string& reason) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        throw EInvalidGraphic("Cannot open picture file " + Quoted(name_) + ": " + reason);
    }

    std::string name_;
    int fd_ = -1;
    std::int64_t size_ = 0;
};

// Shared by all bitmaps and atomic, so it can be changed while another thread loads. Relaxed order
// is enough because no other data is published through it.
std::atomic<std::int64_t> maxPicturePixels{TBitmap::DefaultMaxPicturePixels};

detail::DecodedPicture Decode(detail::PictureFormat format, const Bytes& data,
                              const detail::AcceptPictureSize& accept) {
    switch (format) {
    case detail::PictureFormat::Bmp:
        return detail::ReadBmp(data, accept);
    case detail::PictureFormat::Png:
        return detail::ReadPng(data, accept);
    case detail::PictureFormat::Jpeg:
        return detail::ReadJpeg(data, accept);
    case detail::PictureFormat::Gif:
        return detail::ReadGif(data, accept);
    case detail::PictureFormat::Unknown:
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
    PictureFile file(fileName);
    // The head first: what it declares bounds how much of the file is read.
    Bytes data;
    file.ReadInto(data, static_cast<std::int64_t>(detail::kPictureHeadBytes));
    if (data.empty()) Invalid(fileName, "is empty");
    const detail::PictureHead head = detail::ReadPictureHead(data);
    if (head.format == detail::PictureFormat::Unknown)
        Invalid(fileName, "is not a BMP, PNG, JPEG or GIF picture");
    const std::string kind = std::string(detail::PictureFormatName(head.format)) + " picture";

    // Called with the declared size before the rest of the file is read, and by the
    // reader once its header is read, before it allocates the pixels.
    const std::int64_t limit = MaxPicturePixels();
    const auto accept = [&](std::int64_t width, std::int64_t height) {
        if (width > INT32_MAX || height > INT32_MAX || width * height > limit)
            Invalid(fileName, "is too large (" + std::to_string(width) + " x " +
                                  std::to_string(height) + " pixels, more than " +
                                  std::to_string(limit) + ")");
    };
    if (head.size) accept(head.size->width, head.size->height);
    // One byte beyond the bound shows that the file goes on past it.
    const std::int64_t bound =
        detail::MaxPictureFileBytes(head.format, detail::PixelsToRead(head, limit));
    file.ReadInto(data, bound + 1);
    const bool cut = static_cast<std::int64_t>(data.size()) > bound;
    if (cut) data.resize(static_cast<std::size_t>(bound));

    detail::DecodedPicture picture;
    try {
        picture = Decode(head.format, data, accept);
    } catch (const detail::PictureTruncatedError&) {
        if (cut)
            Invalid(fileName, "is not a valid " + kind + " (its picture does not end within " +
                                  std::to_string(bound) + " bytes)");
        Invalid(fileName, "is a truncated " + kind);
    } catch (const detail::PictureFormatError& e) {
        Invalid(fileName, "is not a valid " + kind + " (" + e.what() + ")");
    } catch (const std::bad_alloc&) {
        throw EOutOfResources("Not enough memory to load the picture file " + Quoted(fileName));
    }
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
