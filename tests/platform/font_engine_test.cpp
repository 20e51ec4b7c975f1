/*
 * Tests the font engine from face lookup to glyph pixels. AcquireFont turns a request (family,
 * height, bold, italic, orientation) into a sized font, DecodeText turns bytes into the code
 * points that TextWidth measures, and GlyphFor gives an image as horizontal spans. Metrics and
 * widths are compared with recorded oracle numbers, so they depend on the Liberation fonts being
 * the ones in use. Other tests cover family substitution, synthesised styles, fallback from
 * unloadable files, turned glyphs and the decoding of malformed UTF-8.
 */
#include "platform/detail/font_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <set>
#include <string>
#include <utility>

namespace {

using vcl::text::AcquireFont;
using vcl::text::DecodeText;
using vcl::text::FontRequest;

// The oracle widths belong to exactly this text of 22 characters, so changing it invalidates each
// sampleWidth and the literal 118 used further down. The Liberation Mono rows show the link: at
// height -11 the advance is 7 and the width 22 * 7 = 154.
constexpr char Sample[] = "Hello World 0123456789";

// --- metrics against the GDI oracle (Wine with the same Liberation fonts) -------------

struct MetricsCase {
    const char* family;
    // As in GDI, a negative height asks for a character height and a positive one for a cell
    // height, so in Liberation Sans -24 gives a 27-pixel cell and 24 one of 23. Height 0 picks a
    // default size, whose row equals that of 16.
    int height;
    bool bold;
    bool italic;
    // In each row tmHeight is ascent + descent, for example 12 = 10 + 2. The internal leading is
    // part of that height, the external leading is not.
    int tmHeight, ascent, descent, internalLeading, externalLeading, aveCharWidth, maxCharWidth;
    int sampleWidth; // textextent of Sample
};

// Each row is the oracle's `textmetrics` and `textextent` for `font FAMILY HEIGHT`.
const MetricsCase OracleMetrics[] = {
    {"Liberation Sans", -8, false, false, 9, 7, 2, 1, 0, 5, 10, 83},
    {"Liberation Sans", -11, false, false, 12, 10, 2, 1, 0, 6, 14, 118},
    {"Liberation Sans", -13, false, false, 15, 12, 3, 2, 0, 8, 16, 140},
    {"Liberation Sans", -16, false, false, 17, 14, 3, 2, 1, 9, 20, 178},
    {"Liberation Sans", -20, false, false, 22, 18, 4, 2, 1, 12, 25, 218},
    {"Liberation Sans", -24, false, false, 27, 22, 5, 3, 1, 14, 30, 259},
    {"Liberation Sans", -37, false, false, 41, 33, 8, 4, 1, 22, 46, 412},
    {"Liberation Sans", 11, false, false, 11, 9, 2, 1, 0, 6, 13, 115},
    {"Liberation Sans", 13, false, false, 14, 11, 3, 1, 0, 7, 15, 137},
    {"Liberation Sans", 16, false, false, 16, 13, 3, 2, 0, 8, 18, 157},
    {"Liberation Sans", 20, false, false, 20, 16, 4, 2, 1, 11, 23, 198},
    {"Liberation Sans", 24, false, false, 23, 19, 4, 2, 1, 12, 26, 237},
    {"Liberation Sans", 0, false, false, 16, 13, 3, 2, 0, 8, 18, 157},
    {"Liberation Sans", -11, true, false, 12, 10, 2, 1, 0, 7, 14, 124},
    {"Liberation Sans", -13, true, false, 15, 12, 3, 2, 0, 8, 16, 147},
    {"Liberation Sans", 16, true, false, 16, 13, 3, 2, 0, 9, 17, 163},
    {"Liberation Sans", -11, false, true, 12, 10, 2, 1, 0, 6, 15, 118},
    {"Liberation Sans", 16, false, true, 16, 13, 3, 2, 0, 8, 19, 157},
    {"Liberation Sans", -13, true, true, 15, 12, 3, 2, 0, 8, 17, 147},
    {"Liberation Serif", -8, false, false, 9, 7, 2, 1, 0, 5, 9, 83},
    {"Liberation Serif", -11, false, false, 12, 10, 2, 1, 0, 6, 13, 120},
    {"Liberation Serif", -13, false, false, 15, 12, 3, 1, 1, 7, 15, 140},
    {"Liberation Serif", -16, false, false, 17, 14, 3, 2, 1, 9, 19, 163},
    {"Liberation Serif", -20, false, false, 22, 18, 4, 2, 1, 11, 24, 207},
    {"Liberation Serif", -24, false, false, 26, 21, 5, 3, 1, 14, 28, 248},
    {"Liberation Serif", -37, false, false, 41, 33, 8, 4, 2, 21, 44, 385},
    {"Liberation Serif", 11, false, false, 11, 9, 2, 1, 0, 6, 12, 103},
    {"Liberation Serif", 13, false, false, 14, 11, 3, 1, 1, 7, 14, 122},
    {"Liberation Serif", 16, false, false, 15, 12, 3, 2, 1, 8, 17, 145},
    {"Liberation Serif", 20, false, false, 20, 16, 4, 2, 1, 10, 21, 186},
    {"Liberation Serif", 24, false, false, 25, 20, 5, 2, 1, 12, 26, 227},
    {"Liberation Mono", -8, false, false, 9, 7, 2, 1, 0, 5, 5, 110},
    {"Liberation Mono", -11, false, false, 12, 9, 3, 1, 0, 7, 7, 154},
    {"Liberation Mono", -13, false, false, 15, 11, 4, 2, 0, 8, 8, 176},
    {"Liberation Mono", -16, false, false, 18, 13, 5, 2, 0, 10, 10, 220},
    {"Liberation Mono", -20, false, false, 23, 17, 6, 3, 0, 12, 13, 264},
    {"Liberation Mono", -24, false, false, 27, 20, 7, 3, 0, 14, 15, 308},
    {"Liberation Mono", -37, false, false, 42, 31, 11, 5, 0, 22, 23, 484},
    {"Liberation Mono", 11, false, false, 11, 8, 3, 1, 0, 6, 6, 132},
    {"Liberation Mono", 13, false, false, 12, 9, 3, 1, 0, 7, 7, 154},
    {"Liberation Mono", 16, false, false, 16, 12, 4, 2, 0, 8, 9, 176},
    {"Liberation Mono", 20, false, false, 20, 15, 5, 2, 0, 11, 11, 242},
    {"Liberation Mono", 24, false, false, 23, 17, 6, 3, 0, 13, 13, 286},
};

TEST(FontEngineMetrics, MatchTheOracleForLiberationFonts) {
    for (const MetricsCase& c : OracleMetrics) {
        SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.height) +
                     (c.bold ? " bold" : "") + (c.italic ? " italic" : ""));
        auto font = AcquireFont({c.family, c.height, c.bold, c.italic, 0});
        const auto& m = font->Metrics();
        // If another face was substituted, this failure explains the wrong numbers that follow it.
        EXPECT_EQ(font->FamilyName(), c.family);
        EXPECT_EQ(m.Height, c.tmHeight);
        EXPECT_EQ(m.Ascent, c.ascent);
        EXPECT_EQ(m.Descent, c.descent);
        EXPECT_EQ(m.InternalLeading, c.internalLeading);
        EXPECT_EQ(m.ExternalLeading, c.externalLeading);
        EXPECT_EQ(m.AveCharWidth, c.aveCharWidth);
        EXPECT_EQ(m.MaxCharWidth, c.maxCharWidth);
        // The width depends on how each advance is rounded to pixels, so it can differ even where
        // the metrics above agree.
        EXPECT_EQ(font->TextWidth(DecodeText(Sample)), c.sampleWidth);
    }
}

TEST(FontEngineMetrics, WidthsOfNonAsciiTextsMatchTheOracle) {
    struct Case {
        int height;
        const char* text;
        int width;
    };
    // The degree sign is two bytes but one character, so "25°C" must measure as four characters.
    // The literal is split before the C because a hex escape takes in as many hex digits as follow
    // it, and C is one.
    const Case cases[] = {
        {-11,
         "25\xC2\xB0"
         "C",
         24},
        {-13,
         "25\xC2\xB0"
         "C",
         28},
        {-11, "\xC3\x84\xC3\x96\xC3\x9C \xC3\xA4\xC3\xB6\xC3\xBC \xC3\x9F", 55},
        {-11, "-1.5E+03", 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto font = AcquireFont({"Liberation Sans", c.height, false, false, 0});
        EXPECT_EQ(font->TextWidth(DecodeText(c.text)), c.width);
    }
}

TEST(FontEngineMetrics, OrientationDoesNotChangeMetricsOrAdvances) {
    auto upright = AcquireFont({"Liberation Sans", -13, false, false, 0});
    // Orientations are in tenths of a degree: three quarter turns, an oblique angle, a negative
    // one, and one that goes 30 degrees past a full turn.
    for (int orientation : {900, 1800, 2700, 450, -900, 3600 + 300}) {
        SCOPED_TRACE(orientation);
        auto turned = AcquireFont({"Liberation Sans", -13, false, false, orientation});
        EXPECT_EQ(turned->Metrics().Height, upright->Metrics().Height);
        EXPECT_EQ(turned->TextWidth(DecodeText(Sample)), upright->TextWidth(DecodeText(Sample)));
    }
    // A negative angle is reported as the same direction within one turn: -900 + 3600 = 2700.
    EXPECT_EQ(AcquireFont({"Liberation Sans", -13, false, false, -900})->Orientation(), 2700);
}

TEST(FontEngineMetrics, ExtremeHeightsGiveBoundedFonts) {
    // INT_MIN has no positive counterpart in int, so code that simply negates a negative height
    // would overflow on it.
    for (int height : {INT_MIN, -100000, -1, 1, 100000, INT_MAX}) {
        SCOPED_TRACE(height);
        auto font = AcquireFont({"Liberation Sans", height, false, false, 0});
        const auto& m = font->Metrics();
        EXPECT_GE(m.PixelsPerEm, 1);
        // The em size is held between 1 and 2048 pixels, whatever height is asked for, which
        // bounds the size of the glyph images.
        EXPECT_LE(m.PixelsPerEm, 2048);
        EXPECT_EQ(m.Height, m.Ascent + m.Descent);
        EXPECT_GE(m.Descent, 0);
        // Even the smallest font must move the pen forward, or successive characters would land on
        // the same spot.
        EXPECT_GE(font->Advance(U'W'), 1);
    }
    // The oracle: height -1 and +1 both give a one-pixel cell.
    EXPECT_EQ(AcquireFont({"Liberation Sans", -1, false, false, 0})->Metrics().Height, 1);
    EXPECT_EQ(AcquireFont({"Liberation Sans", 1, false, false, 0})->Metrics().Height, 1);
}

// --- family substitution ----------------------------------------------------------------

TEST(FontEngineFamilies, MissingFamiliesFallBackToMetricCompatibleFonts) {
    // The rows cover names that differ only in case, known aliases, and unknown or empty names,
    // which end at Liberation Sans. Serif and fixed-width names keep their own kind of face.
    const std::pair<const char*, const char*> cases[] = {
        {"MS Sans Serif", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"},
        {"Arial", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"Tahoma", "Liberation Sans"},
        {"No Such Family 42", "Liberation Sans"},
        {"", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Liberation Mono", "Liberation Mono"},
        {"liberation serif", "Liberation Serif"},
    };
    for (const auto& [name, family] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(vcl::text::SubstituteFamily(name), family);
        // The whole path through AcquireFont must land on the same family as the name lookup
        // alone.
        EXPECT_EQ(AcquireFont({name, -11, false, false, 0})->FamilyName(), family);
    }
}

TEST(FontEngineFamilies, InstalledFamiliesAreUsedAsTheyAre) {
    // LocateFace reports a family it cannot find by an empty Path. The test depends on what the
    // machine has installed, so it is skipped in that case instead of failing.
    if (vcl::text::LocateFace("DejaVu Sans", false, false).Path.empty())
        GTEST_SKIP() << "DejaVu Sans is not installed";
    EXPECT_EQ(vcl::text::SubstituteFamily("DejaVu Sans"), "DejaVu Sans");
    // Height -11 matters here: 118 below is the oracle's width of Sample in Liberation Sans at
    // that height.
    auto dejavu = AcquireFont({"DejaVu Sans", -11, false, false, 0});
    EXPECT_EQ(dejavu->FamilyName(), "DejaVu Sans");
    // DejaVu Sans is wider than Liberation Sans.
    EXPECT_GT(dejavu->TextWidth(DecodeText(Sample)), 118);
}

TEST(FontEngineFamilies, StylesAFamilyLacksAreSynthesised) {
    // This family has an upright regular face only.
    const char* family = "DejaVu Math TeX Gyre";
    const auto face = vcl::text::LocateFace(family, true, true);
    if (face.Path.empty()) GTEST_SKIP() << family << " is not installed";
    // The bold italic request must give the very face of the plain one. If the family had real
    // styled faces, the checks below would say nothing about synthesis, so the test stops here.
    ASSERT_EQ(face, vcl::text::LocateFace(family, false, false));
    // Spans are half-open, so X1 - X0 is the number of pixels in a span.
    auto inkOf = [](vcl::text::SizedFont& font) {
        int pixels = 0;
        for (char32_t cp : U"HIH")
            for (const auto& s : font.GlyphFor(cp).Spans)
                pixels += s.X1 - s.X0;
        return pixels;
    };
    auto regular = AcquireFont({family, -24, false, false, 0});
    auto bold = AcquireFont({family, -24, true, false, 0});
    auto italic = AcquireFont({family, -24, false, true, 0});
    // The margin of 20 pixels keeps a difference of a few edge pixels from passing as bold.
    EXPECT_GT(inkOf(*bold), inkOf(*regular) + 20);
    // A slanted 'I' reaches further right at its top than at its bottom.
    auto topAndBottomRight = [](const vcl::text::Glyph& g) {
        // Y grows downwards, so the smallest Y is the top row. The extreme start values make the
        // first span set both ends, and the strict comparisons keep the first span met in a row. A
        // glyph without spans gives 0 for both edges.
        std::pair<int, int> top{INT_MAX, 0}, bottom{INT_MIN, 0};
        for (const auto& s : g.Spans) {
            if (s.Y < top.first) top = {s.Y, s.X1};
            if (s.Y > bottom.first) bottom = {s.Y, s.X1};
        }
        return std::make_pair(top.second, bottom.second);
    };
    const auto [uprightTop, uprightBottom] = topAndBottomRight(regular->GlyphFor(U'I'));
    const auto [slantedTop, slantedBottom] = topAndBottomRight(italic->GlyphFor(U'I'));
    EXPECT_EQ(uprightTop, uprightBottom);
    // The stem's right edge must lean by at least 3 pixels, more than rounding at the edges would
    // give.
    EXPECT_GT(slantedTop - slantedBottom, 2);
}

TEST(FontEngineFamilies, MsSansSerifMeasuresLikeLiberationSans) {
    // The platform's bitmap font gives TextHeight 13 at height -11 and 16 at -13; the
    // substitute is a scalable font with its own (oracle-confirmed) cell heights.
    for (int height : {-11, -13}) {
        SCOPED_TRACE(height);
        auto ms = AcquireFont({"MS Sans Serif", height, false, false, 0});
        auto liberation = AcquireFont({"Liberation Sans", height, false, false, 0});
        EXPECT_EQ(ms->Metrics().Height, liberation->Metrics().Height);
        EXPECT_EQ(ms->TextWidth(DecodeText("Hello")), liberation->TextWidth(DecodeText("Hello")));
    }
    // The loop would also pass if both names led to the same wrong font, so the numbers themselves
    // are pinned as well.
    EXPECT_EQ(AcquireFont({"MS Sans Serif", -11, false, false, 0})->Metrics().Height, 12);
    EXPECT_EQ(AcquireFont({"MS Sans Serif", -13, false, false, 0})->Metrics().Height, 15);
    EXPECT_EQ(AcquireFont({"MS Sans Serif", -11, false, false, 0})->TextWidth(DecodeText("Hello")),
              24);
    EXPECT_EQ(AcquireFont({"MS Sans Serif", -13, false, false, 0})->TextWidth(DecodeText("Hello")),
              29);
}

TEST(FontEngineFamilies, BoldAndItalicSelectTheirOwnFaces) {
    const auto regular = vcl::text::LocateFace("Liberation Sans", false, false);
    const auto bold = vcl::text::LocateFace("Liberation Sans", true, false);
    const auto italic = vcl::text::LocateFace("Liberation Sans", false, true);
    const auto boldItalic = vcl::text::LocateFace("Liberation Sans", true, true);
    EXPECT_NE(regular.Path.find("LiberationSans-Regular"), std::string::npos) << regular.Path;
    // The dot after Bold matters: without it the BoldItalic file name would match too.
    EXPECT_NE(bold.Path.find("LiberationSans-Bold."), std::string::npos) << bold.Path;
    EXPECT_NE(italic.Path.find("LiberationSans-Italic"), std::string::npos) << italic.Path;
    EXPECT_NE(boldItalic.Path.find("LiberationSans-BoldItalic"), std::string::npos)
        << boldItalic.Path;
    // LocateFace does not substitute: an unknown family gives an empty Path here, while
    // SubstituteFamily turns the same name into Liberation Sans.
    EXPECT_TRUE(vcl::text::LocateFace("No Such Family 42", false, false).Path.empty());
}

TEST(FontEngineFamilies, UnloadableFontFileFallsBackToTheDefaultFace) {
    const std::string garbage = std::string(KVT_TEST_OUTPUT) + "/not-a-font.ttf";
    {
        // The inner scope closes the stream, so the bytes are on disk before OpenFont reads the
        // file.
        std::ofstream out(garbage, std::ios::binary);
        out << "this is not a TrueType file";
    }
    const FontRequest request{"Broken", -11, false, false, 0};
    auto reference = AcquireFont({"Liberation Sans", -11, false, false, 0});
    // Three ways to fail: a file that exists but holds no font, a path that does not exist, and an
    // empty path. Each must still give a usable font at the requested size, not a null or an empty
    // one.
    for (const std::string& path : {garbage, std::string("/nonexistent/font.ttf"), std::string()}) {
        SCOPED_TRACE(path);
        auto font = vcl::text::OpenFont({path, 0, "Broken"}, request);
        EXPECT_EQ(font->FamilyName(), "Liberation Sans");
        EXPECT_EQ(font->Metrics().Height, reference->Metrics().Height);
        EXPECT_EQ(font->TextWidth(DecodeText(Sample)), 118);
        // Metrics and widths alone would not show that the fallback face can also deliver images.
        EXPECT_FALSE(font->GlyphFor(U'H').Spans.empty());
    }
}

// --- glyph images -------------------------------------------------------------------------

using PixelSet = std::set<std::pair<int, int>>;

// Expands the half-open spans into single pixels, relative to the glyph's origin on the base line.
// As a set, the result does not depend on the order of the spans or on how a row is cut into them,
// so images whose rows and columns have changed places can be compared.
PixelSet InkOf(const vcl::text::Glyph& glyph) {
    PixelSet pixels;
    for (const auto& s : glyph.Spans)
        for (int x = s.X0; x < s.X1; ++x)
            pixels.insert({x, s.Y});
    return pixels;
}

TEST(FontEngineGlyphs, QuarterTurnsTurnTheUprightImageExactly) {
    auto upright = AcquireFont({"Liberation Sans", -24, false, false, 0});
    for (int quarter : {1, 2, 3}) {
        auto turned = AcquireFont({"Liberation Sans", -24, false, false, quarter * 900});
        for (char32_t cp : {U'A', U'g', U'7', U'\u00B0'}) {
            SCOPED_TRACE(testing::Message() << "quarter " << quarter << " char " << int(cp));
            PixelSet expected;
            // The pixel square (x, y) turned counter-clockwise about the origin.
            for (auto [x, y] : InkOf(upright->GlyphFor(cp))) {
                // A pixel is named by its upper left corner, and after a turn another corner takes
                // that place, hence the -1 terms. The pixel (2, -5) goes to (-5, -3) after one
                // quarter, to (-3, 4) after two and to (4, 2) after three. Without the -1 the
                // expected image would be one pixel off.
                if (quarter == 1) expected.insert({y, -x - 1});
                if (quarter == 2) expected.insert({-x - 1, -y - 1});
                if (quarter == 3) expected.insert({-y - 1, x});
            }
            // Two empty images would compare equal, so the upright glyph must have ink for the
            // next check to mean anything.
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(InkOf(turned->GlyphFor(cp)), expected);
        }
    }
}

TEST(FontEngineGlyphs, UprightInkSitsOnTheBaseLine) {
    auto font = AcquireFont({"Liberation Sans", -20, false, false, 0});
    const auto& m = font->Metrics();
    for (char32_t cp : {U'H', U'x', U'g', U'|'}) {
        SCOPED_TRACE(int(cp));
        const PixelSet ink = InkOf(font->GlyphFor(cp));
        // With no ink the loop below would check nothing and pass.
        ASSERT_FALSE(ink.empty());
        for (auto [x, y] : ink) {
            // Row 0 is the first row below the base line, so the cell covers the rows -Ascent to
            // Descent - 1.
            EXPECT_GE(y, -m.Ascent);
            EXPECT_LT(y, m.Descent);
            // Ink may overhang the cell sideways: one pixel to the left of the origin, and on the
            // right up to x = advance + 1, two pixels past the cell's last column.
            EXPECT_GE(x, -1);
            EXPECT_LE(x, font->Advance(cp) + 1);
        }
    }
    // 'H' stands on the base line, 'g' reaches below it.
    auto lowestRow = [&](char32_t cp) {
        int lowest = INT_MIN;
        for (auto [x, y] : InkOf(font->GlyphFor(cp)))
            lowest = std::max(lowest, y);
        return lowest;
    };
    // Row -1 lies directly on the base line, so a result of 0 would mean that the letter sits one
    // pixel too low.
    EXPECT_EQ(lowestRow(U'H'), -1);
    EXPECT_GT(lowestRow(U'g'), 0);
}

TEST(FontEngineGlyphs, SpaceHasAnAdvanceAndNoInk) {
    auto font = AcquireFont({"Liberation Sans", -11, false, false, 0});
    // Missing ink alone would also fit a glyph that failed to load, so the advance is checked with
    // it.
    EXPECT_GT(font->Advance(U' '), 0);
    EXPECT_TRUE(font->GlyphFor(U' ').Spans.empty());
}

// --- UTF-8 with Latin-1 fallback ---------------------------------------------------------

TEST(DecodeText, DecodesUtf8AndReadsInvalidBytesAsLatin1) {
    // A sequence that is not valid UTF-8 is read byte by byte, each byte becoming the code point
    // of the same value, so no input is dropped or rejected. The bytes E2 82 lack their third byte
    // and give U+00E2 and U+0082. C0 AF would be an overlong '/', ED A0 80 the surrogate U+D800
    // and F4 90 80 80 the value U+110000; they have the shape of sequences but stand for nothing
    // valid, so checking the continuation bytes alone is not enough.
    const std::pair<std::string, std::u32string> cases[] = {
        {"", U""},
        {"Ab 1", U"Ab 1"},
        {"\xC2\xB0", U"\u00B0"},
        {"\xB0", U"\u00B0"},
        {"25\xB0"
         "C",
         U"25\u00B0C"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xE2\x82", U"\u00E2\u0082"},                     // truncated
        {"\xC0\xAF", U"\u00C0\u00AF"},                     // overlong
        {"\xED\xA0\x80", U"\u00ED\u00A0\u0080"},           // surrogate
        {"\xF4\x90\x80\x80", U"\u00F4\u0090\u0080\u0080"}, // beyond U+10FFFF
        {"\x80x\xFF", U"\u0080x\u00FF"},                   // stray bytes
        {"\xC3"
         "A",
         U"\u00C3A"}, // lead byte without continuation
    };
    for (const auto& [in, expected] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(DecodeText(in), expected);
    }
}

} // namespace
