// Loading picture files into a TBitmap and saving it as PNG. The fixtures in
// tests/data/images come from make_images.py beside them.

#include "platform/graphics.h"
#include "platform/sysutils.h"
#include "tests/support/test_names.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vcl::TBitmap;

// Both roots come from macros that the build must define. Fixtures are read from kImages, and
// files made at run time go under kOutput, so a run leaves the fixtures as they were.
const fs::path kImages = fs::path(KVT_TEST_DATA) / "images";
const fs::path kOutput = fs::path(KVT_TEST_OUTPUT) / "bitmap_io";

// Flattens the picture row by row from the top, so pixel x,y lands at index y * Width + x. Going
// through ScanLine for each row avoids assuming that rows are adjacent in memory. Values are
// copied whole, so comparing two results also compares the top byte of each pixel.
std::vector<std::uint32_t> PixelsOf(const TBitmap& b) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < b.Height(); ++y)
        pixels.insert(pixels.end(), b.ScanLine(y), b.ScanLine(y) + b.Width());
    return pixels;
}

// A path that cannot be opened gives an empty vector rather than an error, which is why callers
// assert that the result is not empty before looping over it.
std::vector<char> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any earlier file of the same name, so a shorter version leaves no old bytes at its end.
// The stream closes when the function returns, so the caller can load the returned path at once.
fs::path WriteBytes(const std::string& name, const std::vector<char>& bytes) {
    fs::create_directories(kOutput);
    const fs::path path = kOutput / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// A bitmap with a recognisable state, to show that a failed load leaves it alone.
void Mark(TBitmap& b) {
    b.SetSize(2, 3);
    // Pixels count up from 0xABCD00 at 0,0 to 0xABCD05 at 1,2, so a single overwritten or moved
    // pixel shows in a comparison.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            b.ScanLine(y)[x] = 0x00ABCD00u + static_cast<std::uint32_t>(y * 2 + x);
}

// The 3 x 2 picture of rgb.bmp, rgb.png and rgb.gif, as bitmap pixels ($00RRGGBB).
const std::vector<std::uint32_t> kRgbPixels = {0xFF0000, 0x00FF00, 0x0000FF,
                                               0xFFFFFF, 0x000000, 0x123456};

// The parameter is a file name under kImages. Every fixture in this suite must hold the same
// picture, kRgbPixels.
class LosslessPicture : public testing::TestWithParam<const char*> {};

TEST_P(LosslessPicture, LoadsExactPixelsInBitmapOrder) {
    // Starts at 7 x 7 so that the load has to replace an existing size, not just fill an empty
    // bitmap.
    TBitmap b(7, 7);
    b.LoadFromFile((kImages / GetParam()).string());
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
    // The order matters as much as the colours: rows left bottom-up would begin with 0xFFFFFF, and
    // swapped red and blue would turn the last pixel from 0x123456 into 0x563412.
    EXPECT_EQ(PixelsOf(b), kRgbPixels);
}

INSTANTIATE_TEST_SUITE_P(Formats, LosslessPicture,
                         testing::Values("rgb.bmp", "rgb-os2.bmp", "rgb.png", "rgb.gif",
                                         "rgb-4bit.bmp", "rgb-8bit.bmp", "rgb-topdown.bmp",
                                         "rgb-32bit.bmp", "rgb-32bit-fields.bmp",
                                         "rgb-interlaced.png"),
                         test_support::PrintedParamName());

// One fixture with its expected size and pixels. The pixels are listed top row first and must
// number width * height; name becomes part of the test name, so it must be unique and hold only
// characters GoogleTest accepts.
struct PictureCase {
    const char* name;
    const char* fixture;
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

class PictureVariant : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureVariant, LoadsThePixelsItsBytesDescribe) {
    const PictureCase& c = GetParam();
    TBitmap b;
    b.LoadFromFile((kImages / c.fixture).string());
    EXPECT_EQ(b.Width(), c.width);
    EXPECT_EQ(b.Height(), c.height);
    EXPECT_EQ(PixelsOf(b), c.pixels);
}

constexpr std::uint32_t kBack = 0x654321; // the screen colour of placed.gif

// A five-row interlaced GIF stores its rows in the order 0, 4, 2, 1, 3, while the list for
// interlaced.gif runs from top to bottom. Its five rows all differ, so a row put in the wrong
// place fails. In the 4 x 3 list for placed.gif, indices 5, 6 and 9 are the pixels 1,1, 2,1 and
// 1,2.
INSTANTIATE_TEST_SUITE_P(
    Files, PictureVariant,
    testing::Values(
        // 5-6-5 bits widened by repeating their bits: 0x12 0x34 0x56 keep 00010, 001101,
        // 01010, which become 0x10, 0x34, 0x52.
        PictureCase{"Bmp565",
                    "rgb-565.bmp",
                    3,
                    2,
                    {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x103452}},
        PictureCase{"PngGrey1Bit",
                    "grey-1bit.png",
                    3,
                    2,
                    {0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0xFFFFFF}},
        PictureCase{"PngGreyAlpha", "grey-alpha.png", 2, 1, {0x404040, 0xC0C0C0}},
        PictureCase{"PngPaletteWithTransparency",
                    "palette-trns.png",
                    3,
                    2,
                    {0xFF0000, 0x00FF00, 0x0000FF, 0x0000FF, 0x00FF00, 0xFF0000}},
        PictureCase{"Png16BitKeepsHighBytes", "rgb-16bit.png", 2, 1, {0x12AB00, 0xFF0080}},
        PictureCase{"GifInterlacedRowsInPlace",
                    "interlaced.gif",
                    2,
                    5,
                    {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                     0xFFFFFF, 0x000000}},
        // The screen colour fills what the image leaves uncovered or transparent.
        PictureCase{"GifImagePlacedOnItsScreen",
                    "placed.gif",
                    4,
                    3,
                    {kBack, kBack, kBack, kBack, kBack, 0xFF0000, 0x00FF00, kBack, kBack, 0x0000FF,
                     kBack, kBack}}),
    [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

// The whole 8 x 8 picture is expected to be this one colour, so a single value stands for all 64
// pixels.
struct JpegCase {
    const char* fixture;
    std::uint32_t colour;
};

class JpegPicture : public testing::TestWithParam<JpegCase> {};

TEST_P(JpegPicture, DecodesCloseToItsColour) {
    const JpegCase& c = GetParam();
    TBitmap b;
    b.LoadFromFile((kImages / c.fixture).string());
    ASSERT_EQ(b.Width(), 8);
    ASSERT_EQ(b.Height(), 8);
    // JPEG is lossy: the colour survives within a few steps per channel.
    for (std::uint32_t p : PixelsOf(b)) {
        // The shifts pick red, green and blue in turn. For solid.jpg, 0xFF8000, a green value from
        // 125 to 131 passes.
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>((p >> shift) & 0xFF),
                        static_cast<int>((c.colour >> shift) & 0xFF), 3)
                << std::hex << p << " in " << c.fixture;
        // The tolerance does not extend to the unused top byte, which must be exactly zero.
        EXPECT_EQ(p >> 24, 0u);
    }
}

// cmyk.jpg stores Adobe's inverted inks 255, 127, 0, 255: no cyan, half magenta, full
// yellow, no black.
INSTANTIATE_TEST_SUITE_P(Files, JpegPicture,
                         testing::Values(JpegCase{"solid.jpg", 0xFF8000},
                                         JpegCase{"grey.jpg", 0x808080},
                                         JpegCase{"cmyk.jpg", 0xFF7F00},
                                         JpegCase{"progressive.jpg", 0x919191},
                                         JpegCase{"scans-500.jpg", 0x919191}),
                         [](const testing::TestParamInfo<JpegCase>& info) {
                             return test_support::TestNameOf(info.param.fixture);
                         });

// A GIF whose string table grows and whose codes widen from 9 to 12 bits, as real
// files' do: the check of the codes and giflib must agree on every code.
TEST(BitmapLoad, GifWithGrowingCodesLoadsEveryPixel) {
    TBitmap b;
    b.LoadFromFile((kImages / "gradient.gif").string());
    ASSERT_EQ(b.Width(), 64);
    ASSERT_EQ(b.Height(), 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::uint32_t i = static_cast<std::uint32_t>(x * 7 + y * 13) % 256;
            // Red rises with i, green falls and blue runs three times as fast. At x 10, y 20, i is
            // 330 % 256 = 74, so the pixel is 74, 181, 222, or 0x4AB5DE. ASSERT_EQ stops at the
            // first mismatch instead of reporting up to 4096 of them.
            const std::uint32_t expected = (i << 16) | ((255 - i) << 8) | ((3 * i) % 256);
            ASSERT_EQ(b.ScanLine(y)[x], expected) << x << ", " << y;
        }
}

// The comparison covers all 32 bits, so an alpha value carried into the top byte would fail as
// surely as a changed colour.
TEST(BitmapLoad, AlphaIsDroppedAndTheColourKept) {
    TBitmap b;
    b.LoadFromFile((kImages / "rgba.png").string());
    EXPECT_EQ(PixelsOf(b), (std::vector<std::uint32_t>{0x0A141E, 0xC86432}));
}

// A file that must be refused. messagePart is matched as a substring, so it can stop short of
// wording that depends on the decoder or on the current limit.
struct BadFile {
    const char* name;
    const char* fixture; // file in tests/data/images, or nullptr for a path that is absent
    const char* messagePart;
};

class BadPicture : public testing::TestWithParam<BadFile> {};

TEST_P(BadPicture, RaisesInvalidGraphicNamingTheFileAndKeepsTheBitmap) {
    const BadFile& c = GetParam();
    // The message must quote the path exactly as it was passed in, so the same string serves for
    // the load and for the search below. A fixture of "." names the images directory itself.
    const std::string path =
        c.fixture ? (kImages / c.fixture).string() : (kImages / "no-such-file.png").string();
    TBitmap b;
    Mark(b);
    const std::vector<std::uint32_t> before = PixelsOf(b);
    try {
        b.LoadFromFile(path);
        // FAIL returns from the test, so the checks below run only after the expected exception.
        // An exception of another type is not caught here and fails the test in GoogleTest.
        FAIL() << "no exception for " << c.name;
    } catch (const vcl::EInvalidGraphic& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
    }
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.Height(), 3);
    EXPECT_EQ(PixelsOf(b), before);
}

// The size cases rely on the default limit of 8192 * 8192 = 67108864 pixels; 8199 x 16506, for
// example, is 135332694. A top-down BMP stores its height as a negative number, and the magnitude
// 2147483648 does not fit a signed 32-bit int, so tall-topdown.bmp also checks that the sign is
// removed in a wider type. The two huge GIFs check the screen size and the image size separately.
INSTANTIATE_TEST_SUITE_P(
    Files, BadPicture,
    testing::Values(BadFile{"Missing", nullptr, "Cannot open"}, BadFile{"Directory", ".", "Cannot"},
                    BadFile{"Empty", "empty.png", "is empty"},
                    BadFile{"Garbage", "garbage.bin", "not a BMP, PNG, JPEG or GIF"},
                    BadFile{"Truncated", "truncated.png", "truncated PNG"},
                    BadFile{"CorruptData", "corrupt.png", "not a valid PNG"},
                    BadFile{"TooLarge", "huge.png", "too large (17000 x 17000"},
                    // More than 256 Huffman codes in one table, which a decoder must not
                    // store.
                    BadFile{"HuffmanTableOverflow", "bad-huffman.jpg",
                            "not a valid JPEG picture (Bogus Huffman table"},
                    // Each scan of a progressive file costs a pass over the picture.
                    BadFile{"JpegTooManyScans", "scans-501.jpg",
                            "not a valid JPEG picture (more than 500 scans)"},
                    // Small files declaring huge pictures are refused before decoding.
                    BadFile{"HugeJpeg", "huge.jpg", "too large (62741 x 3183 pixels"},
                    BadFile{"HugeGifScreen", "huge.gif", "too large (8199 x 16506 pixels"},
                    BadFile{"HugeGifImage", "huge-image.gif", "too large (8199 x 16506 pixels"},
                    BadFile{"PngHugeRows", "wide.png", "too large (2147483647 x 1 pixels"},
                    BadFile{"PngChecksum", "bad-crc.png", "not a valid PNG picture (IDAT"},
                    BadFile{"PngDeflate", "bad-deflate.png", "not a valid PNG picture"},
                    BadFile{"GifCodeSize", "code-size.gif",
                            "not a valid GIF picture (LZW code size 12 is out of range"},
                    BadFile{"GifCodePastTable", "lzw-past-table.gif", "not a valid GIF picture"},
                    BadFile{"BmpHugeHeight", "tall.bmp", "too large (3 x 2147483647 pixels"},
                    BadFile{"BmpHugeTopDownHeight", "tall-topdown.bmp",
                            "too large (3 x 2147483648 pixels"},
                    BadFile{"BmpNegativeWidth", "negative-width.bmp", "not a valid BMP picture"}),
    [](const testing::TestParamInfo<BadFile>& info) { return info.param.name; });

// A 24-bit BMP with the 12-byte OS/2 header, width x height pixels, followed by `rows`
// rows of pixels: row r (bottom-up) is blue r & 0xFF, green r >> 8, red 0x80.
std::vector<char> CoreHeaderBmp(int width, int height, int rows) {
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    std::vector<char> b(14 + 12);
    auto put16 = [&](std::size_t at, unsigned v) {
        b[at] = static_cast<char>(v & 0xFF);
        b[at + 1] = static_cast<char>(v >> 8);
    };
    b[0] = 'B';
    b[1] = 'M';
    put16(10, 26); // the pixels follow the header
    put16(14, 12); // header size
    put16(18, static_cast<unsigned>(width));
    put16(20, static_cast<unsigned>(height));
    put16(22, 1);  // planes
    put16(24, 24); // bits per pixel
    for (int r = 0; r < rows; ++r) {
        std::vector<char> row(static_cast<std::size_t>(rowBytes), 0);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<char>(r & 0xFF);
            row[3 * x + 1] = static_cast<char>(r >> 8);
            row[3 * x + 2] = static_cast<char>(0x80);
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// The OS/2 header's sides are unsigned: 65534 rows are 65534 rows, not -2 (two rows
// top-down).
TEST(BitmapLoad, CoreHeaderHeightAbove32767IsUnsigned) {
    TBitmap b;
    b.LoadFromFile(WriteBytes("core-tall.bmp", CoreHeaderBmp(3, 65534, 65534)).string());
    ASSERT_EQ(b.Width(), 3);
    ASSERT_EQ(b.Height(), 65534);
    EXPECT_EQ(b.ScanLine(65533)[0], 0x800000u); // the first row stored is the bottom one
    EXPECT_EQ(b.ScanLine(0)[2], 0x80FFFDu);     // row 65533 from the bottom
    // Two rows of data are not the 65534 the header declares.
    Mark(b);
    EXPECT_THROW(
        b.LoadFromFile(WriteBytes("core-tall-cut.bmp", CoreHeaderBmp(3, 65534, 2)).string()),
        vcl::EInvalidGraphic);
    EXPECT_EQ(b.Width(), 2);
}

// Only regular files are read: a device or a FIFO would never end (or, for a FIFO
// without a writer, never open).
TEST(BitmapLoad, NonRegularFilesAreRefusedWithoutReadingThem) {
    fs::create_directories(kOutput);
    const fs::path fifo = kOutput / "picture.fifo";
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    for (const std::string& path : {std::string("/dev/zero"), fifo.string()}) {
        TBitmap b;
        Mark(b);
        try {
            b.LoadFromFile(path);
            ADD_FAILURE() << "no exception for " << path;
        } catch (const vcl::EInvalidGraphic& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Cannot open picture file \"" + path + "\": it is not a regular file");
        }
        EXPECT_EQ(b.Width(), 2) << path;
    }
    fs::remove(fifo);
}

// A 3 x 2 BMP of 24 bits whose pixels start `pixelsAt` bytes into the file.
std::vector<char> BmpWithPixelsAt(std::uint32_t pixelsAt) {
    std::vector<char> b(pixelsAt, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(10, pixelsAt);
    put32(14, 40); // header size
    put32(18, 3);
    put32(22, 2);
    put32(26, 1 | (24 << 16)); // planes, bits per pixel
    const std::vector<char> rows(2 * 12, static_cast<char>(0x40));
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// What a picture's header declares bounds how much of its file is read: the headers and
// metadata allowance plus what its pixels can need. Pixels that start a megabyte in are
// found; pixels beyond the allowance are not, and the file is not read that far.
TEST(BitmapLoad, ReadingStopsWhereAPictureOfTheDeclaredSizeMustHaveEnded) {
    TBitmap b;
    b.LoadFromFile(WriteBytes("far-pixels.bmp", BmpWithPixelsAt(1 << 20)).string());
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.ScanLine(1)[2], 0x404040u);
    const std::uint32_t beyond = (16u << 20) + 1000;
    const fs::path path = WriteBytes("too-far-pixels.bmp", BmpWithPixelsAt(beyond));
    Mark(b);
    try {
        b.LoadFromFile(path.string());
        ADD_FAILURE() << "no exception";
    } catch (const vcl::EInvalidGraphic& e) {
        EXPECT_NE(std::string(e.what()).find("is not a valid BMP picture (its picture does not "
                                             "end within 16777240 bytes)"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(b.Width(), 2);
}

// A JPEG whose frame header declares more rows and columns than its scan holds: the
// scan data ends at the end-of-image marker, where the decoder would make up every
// pixel still missing (a few kilobytes declaring 53639 x 1196 pixels decoded as 64
// million grey ones). It is refused as truncated.
TEST(BitmapLoad, JpegWhoseScanEndsBeforeItsPictureIsRefused) {
    std::vector<char> bytes = ReadBytes(kImages / "solid.jpg");
    std::size_t at = 2;
    while (at + 9 < bytes.size() && static_cast<unsigned char>(bytes[at + 1]) != 0xC0)
        at += 2 + (static_cast<unsigned char>(bytes[at + 2]) << 8 |
                   static_cast<unsigned char>(bytes[at + 3]));
    ASSERT_LT(at + 9, bytes.size()) << "no baseline frame header";
    bytes[at + 5] = 0; // height 200, width 300 instead of 8 x 8
    bytes[at + 6] = static_cast<char>(200);
    bytes[at + 7] = 1;
    bytes[at + 8] = 44;
    TBitmap b;
    Mark(b);
    try {
        b.LoadFromFile(WriteBytes("short-scan.jpg", bytes).string());
        ADD_FAILURE() << "loaded as " << b.Width() << " x " << b.Height();
    } catch (const vcl::EInvalidGraphic& e) {
        EXPECT_NE(std::string(e.what()).find("is a truncated JPEG picture"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(b.Width(), 2);
}

// Every cut-off prefix of every good fixture is refused, whatever byte it ends on.
TEST(BitmapLoad, EveryTruncationOfEveryFormatIsRefused) {
    for (const char* name : {"rgb.bmp", "rgb-os2.bmp", "rgb.png", "rgb.gif", "solid.jpg",
                             "rgb-4bit.bmp", "rgb-32bit-fields.bmp", "rgb-565.bmp", "grey-1bit.png",
                             "palette-trns.png", "rgb-16bit.png", "rgb-interlaced.png", "grey.jpg",
                             "cmyk.jpg", "progressive.jpg", "interlaced.gif", "placed.gif"}) {
        const std::vector<char> full = ReadBytes(kImages / name);
        ASSERT_FALSE(full.empty()) << name;
        // Length 0 is left to the Empty case above, and the full length is left out because that
        // file is good. The last round drops just one byte, and that must be refused too.
        for (std::size_t length = 1; length < full.size(); ++length) {
            const fs::path cut = WriteBytes(std::string("cut-") + name,
                                            std::vector<char>(full.begin(), full.begin() + length));
            TBitmap b;
            Mark(b);
            EXPECT_THROW(b.LoadFromFile(cut.string()), vcl::EInvalidGraphic)
                << name << " cut to " << length << " bytes";
            EXPECT_EQ(b.Width(), 2) << name << " cut to " << length;
        }
    }
}

// Restores the picture size limit at the end of a test that changes it.
class PictureLimit {
public:
    // The limit is static, so it applies to every TBitmap in the process. The destructor sets the
    // default rather than the earlier value, so an object nested inside another would cancel the
    // outer limit when it ends.
    explicit PictureLimit(std::int64_t pixels) { TBitmap::SetMaxPicturePixels(pixels); }
    ~PictureLimit() { TBitmap::SetMaxPicturePixels(TBitmap::DefaultMaxPicturePixels); }
    // A copy would reset the limit when destroyed, while the original was still meant to hold it.
    PictureLimit(const PictureLimit&) = delete;
    PictureLimit& operator=(const PictureLimit&) = delete;
};

TEST(PictureSizeLimit, StartsAt8192By8192AndIsClampedToTheBitmapLimit) {
    // Holds only if every test that ran earlier in the process put the limit back, which is the
    // job of PictureLimit.
    EXPECT_EQ(TBitmap::MaxPicturePixels(), std::int64_t{8192} * 8192);
    // Values below 1 are raised to 1 and values above MaxPixels are lowered to it, so even
    // INT64_MAX is accepted without an error.
    const struct {
        std::int64_t set;
        std::int64_t expected;
    } cases[] = {{6, 6},
                 {1, 1},
                 {0, 1},
                 {-5, 1},
                 {TBitmap::MaxPixels, TBitmap::MaxPixels},
                 {TBitmap::MaxPixels + 1, TBitmap::MaxPixels},
                 {INT64_MAX, TBitmap::MaxPixels}};
    for (const auto& c : cases) {
        PictureLimit limit(c.set);
        EXPECT_EQ(TBitmap::MaxPicturePixels(), c.expected) << c.set;
    }
    EXPECT_EQ(TBitmap::MaxPicturePixels(), TBitmap::DefaultMaxPicturePixels);
}

// The 3 x 2 fixtures of every format load at a limit of 6 pixels and not at 5.
TEST(PictureSizeLimit, APictureOfExactlyTheLimitLoadsAndOneMoreIsRefused) {
    for (const char* name : {"rgb.bmp", "rgb.png", "rgb.gif"}) {
        const std::string path = (kImages / name).string();
        {
            // The inner block ends this object before the next limit is set. If it lived longer,
            // its destructor would overwrite the limit of 5 with the default.
            PictureLimit limit(6);
            TBitmap b;
            b.LoadFromFile(path);
            EXPECT_EQ(PixelsOf(b), kRgbPixels) << name;
        }
        PictureLimit limit(5);
        TBitmap b;
        Mark(b);
        try {
            b.LoadFromFile(path);
            ADD_FAILURE() << "no exception for " << name;
        } catch (const vcl::EInvalidGraphic& e) {
            // The message reports both the declared size and the limit in force, so 3 x 2 = 6
            // pixels is shown against 5.
            EXPECT_NE(std::string(e.what()).find("too large (3 x 2 pixels, more than 5)"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_EQ(b.Width(), 2) << name;
    }
    // The JPEG fixture is 8 x 8.
    PictureLimit limit(63);
    TBitmap b;
    EXPECT_THROW(b.LoadFromFile((kImages / "solid.jpg").string()), vcl::EInvalidGraphic);
    // Sets the limit directly while the guard is still alive; its destructor restores the default
    // all the same. The picture has exactly 8 * 8 = 64 pixels, and b is reused to show that a
    // refused load does not prevent a later one.
    TBitmap::SetMaxPicturePixels(64);
    b.LoadFromFile((kImages / "solid.jpg").string());
    EXPECT_EQ(b.Width(), 8);
}

// Damaged copies of every fixture (seeded random bytes overwritten) either load or raise
// EInvalidGraphic; run under the sanitizers this shows that no header or data value
// makes a reader touch memory it must not.
TEST(BitmapLoad, DamagedFilesLoadOrRaiseInvalidGraphic) {
    PictureLimit limit(1 << 16); // damaged sizes stay small enough to decode quickly
    // The standard fixes the output of mt19937 for a given seed, so each run damages the same
    // bytes. One generator serves all files, so adding, removing or reordering names changes the
    // damage done to those that follow.
    std::mt19937 random(20261222);
    for (const char* name :
         {"rgb.bmp", "rgb-os2.bmp", "rgb-4bit.bmp", "rgb-32bit-fields.bmp", "rgb-565.bmp",
          "rgb.png", "rgb-interlaced.png", "palette-trns.png", "rgb-16bit.png", "solid.jpg",
          "grey.jpg", "cmyk.jpg", "progressive.jpg", "rgb.gif", "interlaced.gif", "placed.gif",
          "gradient.gif"}) {
        const std::vector<char> original = ReadBytes(kImages / name);
        ASSERT_FALSE(original.empty()) << name;
        for (int round = 0; round < 300; ++round) {
            // Each round starts from the good bytes, so damage does not pile up over the 300
            // rounds.
            std::vector<char> damaged = original;
            // One to four writes. A position can repeat and a new byte can equal the old one, so a
            // round may leave the file loadable or even unchanged; that is why a successful load
            // is also accepted.
            const int changes = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < changes; ++i)
                damaged[random() % damaged.size()] = static_cast<char>(random() & 0xFF);
            const fs::path path = WriteBytes(std::string("damaged-") + name, damaged);
            TBitmap b;
            try {
                b.LoadFromFile(path.string());
                EXPECT_GT(b.Width(), 0) << name << " round " << round;
            } catch (const vcl::EInvalidGraphic&) {
            } catch (const std::exception& e) {
                // Any other standard exception is a failure, but a non-fatal one, so the remaining
                // rounds still run. The name and round number identify the damaged copy, whose
                // file is overwritten by the next round.
                ADD_FAILURE() << name << " round " << round << ": " << e.what();
            }
        }
    }
}

TEST(BitmapSave, PngRoundTripKeepsEveryPixel) {
    TBitmap b(5, 3);
    // Gives every pixel its own value with three differing channels, apart from the black first
    // one: the second is 0x0D1A27 and the last, 14 steps on, is 0xB76E22. Lost rows, shifted
    // pixels or swapped channels would all show.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            b.ScanLine(y)[x] = static_cast<std::uint32_t>(0x010203 * (y * 5 + x) * 13) & 0xFFFFFFu;
    // SaveToFile reports an error when the directory is absent, and this test may be run alone, so
    // it cannot count on another one having created it.
    fs::create_directories(kOutput);
    const std::string path = (kOutput / "round-trip.png").string();
    b.SaveToFile(path);
    TBitmap loaded;
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.Width(), 5);
    EXPECT_EQ(loaded.Height(), 3);
    EXPECT_EQ(PixelsOf(loaded), PixelsOf(b));
}

TEST(BitmapSave, TheUnusedTopByteIsNotWritten) {
    TBitmap b(1, 1);
    b.ScanLine(0)[0] = 0xAA123456u;
    fs::create_directories(kOutput);
    const std::string path = (kOutput / "top-byte.png").string();
    b.SaveToFile(path);
    TBitmap loaded;
    loaded.LoadFromFile(path);
    // The braces make a vector holding this one value; with parentheses the number would be taken
    // as an element count.
    EXPECT_EQ(PixelsOf(loaded), std::vector<std::uint32_t>{0x123456u});
}

TEST(BitmapSave, UnwritablePathRaisesInOutError) {
    TBitmap b(2, 2);
    // Nothing here creates no-such-dir, so the file cannot be opened for writing whether or not
    // kOutput exists.
    const std::string path = (kOutput / "no-such-dir" / "x.png").string();
    try {
        b.SaveToFile(path);
        FAIL() << "no exception";
    } catch (const vcl::EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST(BitmapSave, EmptyBitmapRaisesInOutError) {
    TBitmap b;
    // A missing directory raises EInOutError as well, so it is created first to leave the empty
    // bitmap as the cause. PNG does not allow a width or height of zero.
    fs::create_directories(kOutput);
    EXPECT_THROW(b.SaveToFile((kOutput / "empty.png").string()), vcl::EInOutError);
}

} // namespace
