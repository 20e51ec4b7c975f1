// What a picture file's head declares, and how much of the file is read because of it.

#include "platform/detail/picture_header.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace vcl::detail;

PictureBytes Fixture(const char* name) {
    std::ifstream in(fs::path(KVT_TEST_DATA) / "images" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct HeadCase {
    const char* fixture;
    PictureFormat format;
    std::int64_t width, height; // 0: no size stated
};

class PictureHeadOf : public testing::TestWithParam<HeadCase> {};

TEST_P(PictureHeadOf, FixtureStatesItsFormatAndSize) {
    const HeadCase& c = GetParam();
    const PictureHead head = ReadPictureHead(Fixture(c.fixture));
    EXPECT_EQ(head.format, c.format);
    ASSERT_EQ(head.size.has_value(), c.width > 0);
    if (head.size) {
        EXPECT_EQ(head.size->width, c.width);
        EXPECT_EQ(head.size->height, c.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PictureHeadOf,
                         testing::Values(HeadCase{"rgb.bmp", PictureFormat::Bmp, 3, 2},
                                         HeadCase{"rgb-os2.bmp", PictureFormat::Bmp, 3, 2},
                                         HeadCase{"rgb-topdown.bmp", PictureFormat::Bmp, 3, 2},
                                         HeadCase{"tall-topdown.bmp", PictureFormat::Bmp, 3,
                                                  2147483648},
                                         HeadCase{"negative-width.bmp", PictureFormat::Bmp, 0, 0},
                                         HeadCase{"rgb.png", PictureFormat::Png, 3, 2},
                                         HeadCase{"wide.png", PictureFormat::Png, 2147483647, 1},
                                         HeadCase{"solid.jpg", PictureFormat::Jpeg, 8, 8},
                                         HeadCase{"progressive.jpg", PictureFormat::Jpeg, 8, 8},
                                         HeadCase{"huge.jpg", PictureFormat::Jpeg, 62741, 3183},
                                         HeadCase{"placed.gif", PictureFormat::Gif, 4, 3},
                                         HeadCase{"garbage.bin", PictureFormat::Unknown, 0, 0},
                                         HeadCase{"empty.png", PictureFormat::Unknown, 0, 0}),
                         [](const testing::TestParamInfo<HeadCase>& info) {
                             std::string name = info.param.fixture;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(PictureReadBound, DeclaredPixelsBoundTheReadingUpToTheLimit) {
    const std::int64_t limit = std::int64_t{8192} * 8192;
    PictureHead head{PictureFormat::Png, PictureSize{3, 2}};
    EXPECT_EQ(PixelsToRead(head, limit), 6);
    EXPECT_EQ(MaxPictureFileBytes(PictureFormat::Png, 6), kPictureMetadataBytes + 6 * 16);
    // Sides whose product overflows 64 bits count as the limit.
    head.size = PictureSize{4294967295, 4294967295};
    EXPECT_EQ(PixelsToRead(head, limit), limit);
    head.size = PictureSize{100000, 100000};
    EXPECT_EQ(PixelsToRead(head, limit), limit);
    // No size stated, or a GIF (whose image may outgrow its screen): the limit.
    head.size.reset();
    EXPECT_EQ(PixelsToRead(head, limit), limit);
    head = {PictureFormat::Gif, PictureSize{3, 2}};
    EXPECT_EQ(PixelsToRead(head, limit), limit);
}

} // namespace
