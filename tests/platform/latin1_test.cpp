#include "platform/latin1.h"

#include "platform/detail/font_engine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Latin1Char, WritesTheCodeAsUtf8) {
    struct Case {
        int code;
        std::string utf8;
    };
    const Case cases[] = {
        {0x41, "A"},        {0x7F, "\x7F"},     {0x80, "\xC2\x80"}, {0xB0, "\xC2\xB0"},
        {0xBF, "\xC2\xBF"}, {0xC0, "\xC3\x80"}, {0xFF, "\xC3\xBF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vcl::Latin1Char(static_cast<std::uint8_t>(c.code)), c.utf8) << c.code;
        EXPECT_EQ(vcl::Latin1Char(static_cast<char>(c.code)), c.utf8) << c.code;
    }
    EXPECT_EQ(vcl::Latin1Char(std::uint8_t{0}), std::string(1, '\0'));
}

TEST(Latin1Char, TheTextDecoderReadsEveryCodeAsThatCharacter) {
    // Also next to a byte that would continue a raw lead byte: "\xC3" followed by the
    // raw "\xA9" would read as one character, U+00E9.
    for (int code = 1; code < 256; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        EXPECT_EQ(vcl::text::DecodeText(vcl::Latin1Char(c)), std::u32string(1, char32_t(code)))
            << code;
        EXPECT_EQ(vcl::text::DecodeText(vcl::Latin1Char(c) + vcl::Latin1Char(std::uint8_t{0xA9})),
                  (std::u32string{char32_t(code), U'\u00A9'}))
            << code;
    }
}

} // namespace
