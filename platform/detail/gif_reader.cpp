// GIF reading through giflib's record interface, which decodes one image line by line
// instead of every frame of the file at once. Every giflib call's result is checked.

#include "platform/detail/picture_codecs.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace vcl::detail {

namespace {

// Where the first image's compressed data lies, found by walking the file's blocks.
struct GifLayout {
    bool complete = false; // every block up to the trailer is within the file
    bool hasImage = false;
    unsigned codeSize = 0;      // the LZW minimum code size of the first image
    PictureBytes firstImageLzw; // its data sub-blocks joined
};

GifLayout WalkBlocks(const PictureBytes& d) {
    GifLayout layout;
    if (d.size() < 13) return layout;
    std::size_t at = 13;
    auto colourTable = [&](unsigned flags) {
        if (flags & 0x80) at += 3u * (2u << (flags & 0x07));
    };
    colourTable(d[10]);
    auto skipSubBlocks = [&](PictureBytes* keep) {
        while (at < d.size()) {
            const unsigned size = d[at++];
            if (size == 0) return true;
            if (keep && size <= d.size() - at)
                keep->insert(keep->end(), d.begin() + at, d.begin() + at + size);
            at += size;
        }
        return false;
    };
    while (at < d.size()) {
        const unsigned char block = d[at++];
        if (block == 0x3B) {
            layout.complete = true;
            return layout;
        }
        if (block == 0x21) { // extension: label, then data sub-blocks
            if (++at > d.size() || !skipSubBlocks(nullptr)) return layout;
        } else if (block == 0x2C) { // image descriptor, colour table, LZW code size, data
            if (at + 9 > d.size()) return layout;
            const unsigned flags = d[at + 8];
            at += 9;
            colourTable(flags);
            if (at >= d.size()) return layout;
            const bool first = !layout.hasImage;
            if (first) layout.codeSize = d[at];
            layout.hasImage = true;
            ++at;
            if (!skipSubBlocks(first ? &layout.firstImageLzw : nullptr)) return layout;
        } else {
            return layout;
        }
    }
    return layout;
}

// giflib decodes a code that names a string not yet in the table into made-up pixels
// instead of failing, so the codes that make up the image's pixels are checked first:
// each must be a pixel value, the clear or end code, or at most the next free entry
// (which a code may name only when there is a previous string to extend).
bool LzwCodesValid(const GifLayout& layout, std::int64_t pixelCount) {
    constexpr unsigned kMaxCodes = 4096; // 12-bit codes
    if (layout.codeSize > 8) return false;
    const unsigned clear = 1u << layout.codeSize;
    const unsigned end = clear + 1;
    std::vector<std::uint32_t> length(kMaxCodes, 1); // of the string each code stands for
    unsigned next = clear + 2;
    unsigned bits = layout.codeSize + 1;
    int previous = -1;
    std::uint64_t acc = 0;
    unsigned held = 0;
    std::size_t at = 0;
    std::int64_t pixels = 0;
    while (pixels < pixelCount) {
        while (held < bits && at < layout.firstImageLzw.size()) {
            acc |= std::uint64_t{layout.firstImageLzw[at++]} << held;
            held += 8;
        }
        if (held < bits) return true; // the data runs out: giflib reports that itself
        const auto code = static_cast<unsigned>(acc & ((1u << bits) - 1));
        acc >>= bits;
        held -= bits;
        if (code == clear) {
            next = clear + 2;
            bits = layout.codeSize + 1;
            previous = -1;
            continue;
        }
        if (code == end) return true;
        if (code > next || (code == next && previous < 0)) return false;
        if (previous >= 0 && next < kMaxCodes) {
            length[next] = length[static_cast<unsigned>(previous)] + 1;
            ++next;
        }
        // Codes widen once the next entry needs another bit, checked after every code as
        // giflib does (with the smallest code sizes this happens after the first one).
        if (next >= (1u << bits) && bits < 12) ++bits;
        pixels += code < clear ? 1 : length[code];
        previous = static_cast<int>(code);
    }
    return true;
}

struct GifInput {
    const PictureBytes* file = nullptr;
    std::size_t at = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
    auto* input = static_cast<GifInput*>(gif->UserData);
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(std::max(length, 0)),
                                                    input->file->size() - input->at);
    std::memcpy(out, input->file->data() + input->at, count);
    input->at += count;
    return static_cast<int>(count);
}

struct GifClose {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifClose>;

[[noreturn]] void Fail(int error) {
    const char* reason = GifErrorString(error);
    throw PictureFormatError(reason ? reason : "damaged picture data");
}

void Check(GifFileType* gif, int result) {
    if (result == GIF_ERROR) Fail(gif->Error);
}

// The palette index of transparent pixels from a graphic control extension, or -1.
int ReadExtension(GifFileType* gif) {
    int code = 0;
    GifByteType* block = nullptr;
    Check(gif, DGifGetExtension(gif, &code, &block));
    int transparent = -1;
    if (code == GRAPHICS_EXT_FUNC_CODE && block) {
        GraphicsControlBlock control{};
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
            transparent = control.TransparentColor;
    }
    while (block)
        Check(gif, DGifGetExtensionNext(gif, &block));
    return transparent;
}

std::uint32_t PixelOf(const GifColorType& c) {
    return (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
}

// The rows of an interlaced image arrive in four passes: every 8th row from row 0, every
// 8th from row 4, every 4th from row 2, every 2nd from row 1.
std::vector<int> RowOrder(int height, bool interlaced) {
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            order.push_back(y);
        return order;
    }
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < height; y += kStep[pass])
            order.push_back(y);
    return order;
}

} // namespace

DecodedPicture ReadGif(const PictureBytes& file, const AcceptPictureSize& accept) {
    const GifLayout layout = WalkBlocks(file);
    if (!layout.complete) throw PictureTruncatedError();
    GifInput input{&file, 0};
    int error = 0;
    const GifHandle gif(DGifOpen(&input, ReadFromMemory, &error));
    if (!gif) Fail(error);
    if (gif->SWidth <= 0 || gif->SHeight <= 0)
        throw PictureFormatError("declares " + std::to_string(gif->SWidth) + " x " +
                                 std::to_string(gif->SHeight) + " pixels");
    accept(gif->SWidth, gif->SHeight);
    if (!layout.hasImage) throw PictureFormatError("it holds no image");
    // giflib refuses these too, but without saying why.
    if (layout.codeSize > 8)
        throw PictureFormatError("LZW code size " + std::to_string(layout.codeSize) +
                                 " is out of range (at most 8)");

    // Records before the first image: extensions only.
    int transparent = -1;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        Check(gif.get(), DGifGetRecordType(gif.get(), &record));
        if (record == IMAGE_DESC_RECORD_TYPE) break;
        if (record == TERMINATE_RECORD_TYPE) throw PictureFormatError("it holds no image");
        if (record != EXTENSION_RECORD_TYPE) throw PictureFormatError("unknown record");
        transparent = ReadExtension(gif.get());
    }
    Check(gif.get(), DGifGetImageDesc(gif.get()));
    const GifImageDesc& image = gif->Image;
    const ColorMapObject* colours = image.ColorMap ? image.ColorMap : gif->SColorMap;
    if (!colours) throw PictureFormatError("it has no colour table");
    // The image is decoded in full even where it lies off the screen.
    if (image.Width < 0 || image.Height < 0) throw PictureFormatError("bad image size");
    if (image.Width > 0 && image.Height > 0) accept(image.Width, image.Height);
    if (!LzwCodesValid(layout, std::int64_t{image.Width} * image.Height))
        throw PictureFormatError("a code of the image data is not in the string table");

    const ColorMapObject* screenColours = gif->SColorMap;
    const std::uint32_t background =
        screenColours && gif->SBackGroundColor < screenColours->ColorCount
            ? PixelOf(screenColours->Colors[gif->SBackGroundColor])
            : 0;
    const int width = gif->SWidth;
    const int height = gif->SHeight;
    DecodedPicture picture{
        width, height,
        std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height), background)};
    if (image.Width == 0 || image.Height == 0) return picture;

    std::vector<GifPixelType> line(static_cast<std::size_t>(image.Width));
    for (const int row : RowOrder(image.Height, image.Interlace)) {
        Check(gif.get(), DGifGetLine(gif.get(), line.data(), image.Width));
        const std::int64_t y = std::int64_t{image.Top} + row;
        if (y >= height) continue;
        std::uint32_t* out = picture.pixels.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < image.Width; ++x) {
            const std::int64_t screenX = std::int64_t{image.Left} + x;
            if (screenX >= width) break;
            const int index = line[static_cast<std::size_t>(x)];
            if (index == transparent) continue;
            // Indices past the colour table's end show black.
            out[screenX] = index < colours->ColorCount ? PixelOf(colours->Colors[index]) : 0;
        }
    }
    return picture;
}

} // namespace vcl::detail
