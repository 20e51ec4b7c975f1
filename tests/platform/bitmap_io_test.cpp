// Loading picture files into a TBitmap and saving it as PNG. The fixtures in
// tests/data/images come from make_images.py beside them.

#include "platform/graphics.h"
#include "platform/sysutils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vcl::TBitmap;

const fs::path kImages = fs::path(KVT_TEST_DATA) / "images";
const fs::path kOutput = fs::path(KVT_TEST_OUTPUT) / "bitmap_io";

std::vector<std::uint32_t> PixelsOf(const TBitmap& b) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < b.Height(); ++y)
        pixels.insert(pixels.end(), b.ScanLine(y), b.ScanLine(y) + b.Width());
    return pixels;
}

std::vector<char> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            b.ScanLine(y)[x] = 0x00ABCD00u + static_cast<std::uint32_t>(y * 2 + x);
}

// The 3 x 2 picture of rgb.bmp, rgb.png and rgb.gif, as bitmap pixels ($00RRGGBB).
const std::vector<std::uint32_t> kRgbPixels = {0xFF0000, 0x00FF00, 0x0000FF,
                                               0xFFFFFF, 0x000000, 0x123456};

class LosslessPicture : public testing::TestWithParam<const char*> {};

TEST_P(LosslessPicture, LoadsExactPixelsInBitmapOrder) {
    TBitmap b(7, 7);
    b.LoadFromFile((kImages / GetParam()).string());
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
    EXPECT_EQ(PixelsOf(b), kRgbPixels);
}

INSTANTIATE_TEST_SUITE_P(Formats, LosslessPicture,
                         testing::Values("rgb.bmp", "rgb-os2.bmp", "rgb.png", "rgb.gif"));

TEST(BitmapLoad, JpegDecodesCloseToItsColour) {
    TBitmap b;
    b.LoadFromFile((kImages / "solid.jpg").string());
    ASSERT_EQ(b.Width(), 8);
    ASSERT_EQ(b.Height(), 8);
    // JPEG is lossy: the colour survives within a few steps per channel.
    for (std::uint32_t p : PixelsOf(b)) {
        EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0xFF, 3);
        EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0x80, 3);
        EXPECT_NEAR(static_cast<int>(p & 0xFF), 0x00, 3);
        EXPECT_EQ(p >> 24, 0u);
    }
}

TEST(BitmapLoad, AlphaIsDroppedAndTheColourKept) {
    TBitmap b;
    b.LoadFromFile((kImages / "rgba.png").string());
    EXPECT_EQ(PixelsOf(b), (std::vector<std::uint32_t>{0x0A141E, 0xC86432}));
}

struct BadFile {
    const char* name;
    const char* fixture; // file in tests/data/images, or nullptr for a path that is absent
    const char* messagePart;
};

class BadPicture : public testing::TestWithParam<BadFile> {};

TEST_P(BadPicture, RaisesInvalidGraphicNamingTheFileAndKeepsTheBitmap) {
    const BadFile& c = GetParam();
    const std::string path =
        c.fixture ? (kImages / c.fixture).string() : (kImages / "no-such-file.png").string();
    TBitmap b;
    Mark(b);
    const std::vector<std::uint32_t> before = PixelsOf(b);
    try {
        b.LoadFromFile(path);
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

INSTANTIATE_TEST_SUITE_P(
    Files, BadPicture,
    testing::Values(BadFile{"Missing", nullptr, "Cannot open"}, BadFile{"Directory", ".", "Cannot"},
                    BadFile{"Empty", "empty.png", "is empty"},
                    BadFile{"Garbage", "garbage.bin", "not a BMP, PNG, JPEG or GIF"},
                    BadFile{"Truncated", "truncated.png", "truncated PNG"},
                    BadFile{"CorruptData", "corrupt.png", "not a valid PNG"},
                    BadFile{"TooLarge", "huge.png", "too large (17000 x 17000"}),
    [](const testing::TestParamInfo<BadFile>& info) { return info.param.name; });

// Every cut-off prefix of every good fixture is refused, whatever byte it ends on.
TEST(BitmapLoad, EveryTruncationOfEveryFormatIsRefused) {
    for (const char* name : {"rgb.bmp", "rgb-os2.bmp", "rgb.png", "rgb.gif", "solid.jpg"}) {
        const std::vector<char> full = ReadBytes(kImages / name);
        ASSERT_FALSE(full.empty()) << name;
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

TEST(BitmapSave, PngRoundTripKeepsEveryPixel) {
    TBitmap b(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            b.ScanLine(y)[x] = static_cast<std::uint32_t>(0x010203 * (y * 5 + x) * 13) & 0xFFFFFFu;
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
    EXPECT_EQ(PixelsOf(loaded), std::vector<std::uint32_t>{0x123456u});
}

TEST(BitmapSave, UnwritablePathRaisesInOutError) {
    TBitmap b(2, 2);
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
    fs::create_directories(kOutput);
    EXPECT_THROW(b.SaveToFile((kOutput / "empty.png").string()), vcl::EInOutError);
}

} // namespace
