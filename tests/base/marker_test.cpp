#include "components/base/KVT_kvtbase.h"

#include "platform/graphics.h"
#include "platform/printers.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using kvt::DrawMarker;
using vcl::TColor;

constexpr int Size = 17; // bitmap side of the expected maps
constexpr int Centre = 8;
constexpr TColor PenColor = vcl::clRed;
constexpr TColor BrushColor = vcl::clLime;

// One expected map per case, drawn with the GDI oracle by
// tests/data/markers/make_markers.py: '.' is the background (white; black for the XOR
// pen), 'R' the pen colour.
using TMap = std::vector<std::string>;

struct TMarkerTables {
    std::map<int, TMap> screen;
    std::map<int, TMap> printer;
    std::map<int, TMap> xorPen; // the screen shapes with an XOR pen on black
};

const TMarkerTables& OracleMaps() {
    static const TMarkerTables tables = [] {
        TMarkerTables t;
        std::ifstream in(std::string(KVT_TEST_DATA) + "/markers/markers.txt");
        std::string kind;
        int number = 0;
        while (in >> kind >> number) {
            TMap map(Size);
            for (std::string& row : map)
                in >> row;
            (kind == "printer" ? t.printer : kind == "xor" ? t.xorPen : t.screen)[number] = map;
        }
        return t;
    }();
    return tables;
}

TMap MapOf(vcl::TBitmap& bmp, TColor background = vcl::clWhite) {
    TMap map;
    for (int y = 0; y < bmp.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bmp.Width(); ++x) {
            const TColor c = bmp.Canvas()->Pixel(x, y);
            row += c == background ? '.' : (c == PenColor ? 'R' : '?');
        }
        map.push_back(row);
    }
    return map;
}

std::string Show(const TMap& map) {
    std::string s = "\n";
    for (const std::string& row : map)
        s += row + "\n";
    return s;
}

void PrepareCanvas(vcl::TCanvas* canvas, vcl::TBrushStyle brushStyle) {
    canvas->Pen()->SetColor(PenColor);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(vcl::psSolid);
    canvas->Brush()->SetColor(BrushColor);
    canvas->Brush()->SetStyle(brushStyle);
}

TMap DrawOnScreen(int kind, vcl::TBrushStyle brushStyle = vcl::bsSolid) {
    vcl::TBitmap bmp(Size, Size);
    PrepareCanvas(bmp.Canvas(), brushStyle);
    DrawMarker(bmp.Canvas(), static_cast<std::uint8_t>(kind), Centre, Centre);
    return MapOf(bmp);
}

// Draws with the pen in XOR mode on black, where black XOR red is red: a pixel drawn
// twice turns black again.
TMap DrawOnScreenWithXorPen(int kind) {
    vcl::TBitmap bmp(Size, Size);
    vcl::TCanvas* canvas = bmp.Canvas();
    canvas->Brush()->SetColor(vcl::clBlack);
    canvas->FillRect({0, 0, Size, Size});
    PrepareCanvas(canvas, vcl::bsSolid);
    canvas->Pen()->SetMode(vcl::pmXor);
    DrawMarker(canvas, static_cast<std::uint8_t>(kind), Centre, Centre);
    return MapOf(bmp, vcl::clBlack);
}

// Draws on a small page of the application's printer.
TMap DrawOnPrinter(int kind) {
    vcl::TPrinter* printer = vcl::Printer();
    printer->SetPageSize(Size, Size);
    printer->BeginDoc();
    PrepareCanvas(printer->Canvas(), vcl::bsSolid);
    DrawMarker(printer->Canvas(), static_cast<std::uint8_t>(kind), Centre, Centre);
    TMap map = MapOf(*printer->Page());
    printer->EndDoc();
    return map;
}

// The seven pattern bytes of the screen forms: byte r is the row dy = r - 3, bit b the
// column dx = 3 - b.
const std::map<int, std::array<std::uint8_t, 7>>& Patterns() {
    static const std::map<int, std::array<std::uint8_t, 7>> patterns = {
        {1, {0x00, 0x00, 0x08, 0x1C, 0x08, 0x00, 0x00}},
        {2, {0x00, 0x08, 0x08, 0x3E, 0x08, 0x08, 0x00}},
        {3, {0x08, 0x08, 0x08, 0x7F, 0x08, 0x08, 0x08}},
        {4, {0x00, 0x00, 0x14, 0x08, 0x14, 0x00, 0x00}},
        {5, {0x00, 0x22, 0x14, 0x08, 0x14, 0x22, 0x00}},
        {6, {0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41}},
        {18, {0x55, 0x2A, 0x55, 0x2A, 0x55, 0x2A, 0x55}},
    };
    return patterns;
}

TMap MapFromPattern(const std::array<std::uint8_t, 7>& bytes) {
    TMap map(Size, std::string(Size, '.'));
    for (int r = 0; r < 7; ++r)
        for (int b = 0; b < 7; ++b)
            if ((bytes[static_cast<std::size_t>(r)] >> b) & 1)
                map[static_cast<std::size_t>(Centre + r - 3)]
                   [static_cast<std::size_t>(Centre + 3 - b)] = 'R';
    return map;
}

TEST(DrawMarker, OracleTablesAreComplete) {
    // Every shape kind 0..51 is either in the oracle table or drawn from its pattern.
    for (int kind = 0; kind <= 51; ++kind)
        EXPECT_TRUE(OracleMaps().screen.count(kind) + Patterns().count(kind) == 1) << kind;
    EXPECT_EQ(OracleMaps().printer.size(), 8u);
}

TEST(DrawMarker, ShapesMatchTheOracle) {
    for (const auto& [kind, expected] : OracleMaps().screen) {
        EXPECT_EQ(Show(DrawOnScreen(kind)), Show(expected)) << "kind " << kind;
        // A clear brush before the call changes nothing: filled shapes take the pen
        // colour as a solid brush, hollow ones clear it themselves.
        EXPECT_EQ(Show(DrawOnScreen(kind, vcl::bsClear)), Show(expected))
            << "kind " << kind << " with a clear brush";
    }
}

// With the copy pen a stroke drawn one pixel too far, or twice, can hide inside the
// shape; with the XOR pen every pixel counts once (kind 38's middle stroke from (0, -2)
// to (0, 2) crosses the top bar, whose pixel turns black, and stops above the bottom
// bar).
TEST(DrawMarker, ShapesWithAnXorPenMatchTheOracle) {
    ASSERT_EQ(OracleMaps().xorPen.size(), OracleMaps().screen.size());
    for (const auto& [kind, expected] : OracleMaps().xorPen)
        EXPECT_EQ(Show(DrawOnScreenWithXorPen(kind)), Show(expected)) << "kind " << kind;
}

TEST(DrawMarker, PatternKindsOnScreen) {
    for (const auto& [kind, bytes] : Patterns())
        EXPECT_EQ(Show(DrawOnScreen(kind)), Show(MapFromPattern(bytes))) << "kind " << kind;
}

TEST(DrawMarker, ThickCrossOnScreenIsNotThePrinterForm) {
    EXPECT_NE(Show(DrawOnScreen(25)), Show(OracleMaps().printer.at(25)));
}

TEST(DrawMarker, PrinterVariantsMatchTheOracle) {
    for (const auto& [kind, expected] : OracleMaps().printer)
        EXPECT_EQ(Show(DrawOnPrinter(kind)), Show(expected)) << "printer kind " << kind;
}

TEST(DrawMarker, OtherShapesDrawTheSameOnThePrinter) {
    for (const auto& [kind, expected] : OracleMaps().screen) {
        if (OracleMaps().printer.count(kind)) continue;
        EXPECT_EQ(Show(DrawOnPrinter(kind)), Show(expected)) << "kind " << kind;
    }
}

TEST(DrawMarker, BrushAfterShapes) {
    const std::vector<int> hollow = {16, 17, 27, 31, 32, 33, 35, 39, 40, 42, 44, 46, 48, 49};
    const std::vector<int> filled = {7, 8, 9, 14, 15, 24, 26, 28, 29, 30, 34, 36, 41, 43, 45, 47};
    const TColor before = 0x123456;
    for (int kind : hollow) {
        for (vcl::TBrushStyle style : {vcl::bsSolid, vcl::bsClear}) {
            vcl::TBitmap bmp(Size, Size);
            PrepareCanvas(bmp.Canvas(), vcl::bsSolid);
            bmp.Canvas()->Brush()->SetColor(before);
            bmp.Canvas()->Brush()->SetStyle(style);
            DrawMarker(bmp.Canvas(), static_cast<std::uint8_t>(kind), Centre, Centre);
            EXPECT_EQ(bmp.Canvas()->Brush()->Style(), vcl::bsSolid) << "kind " << kind;
            EXPECT_EQ(bmp.Canvas()->Brush()->Color(), before) << "kind " << kind;
        }
    }
    for (int kind : filled) {
        vcl::TBitmap bmp(Size, Size);
        PrepareCanvas(bmp.Canvas(), vcl::bsSolid);
        bmp.Canvas()->Brush()->SetColor(before);
        DrawMarker(bmp.Canvas(), static_cast<std::uint8_t>(kind), Centre, Centre);
        EXPECT_EQ(bmp.Canvas()->Brush()->Color(), before) << "kind " << kind;
        EXPECT_EQ(bmp.Canvas()->Brush()->Style(), vcl::bsSolid) << "kind " << kind;
    }
    // After the star and the broken square the brush is solid, in its colour from before.
    for (int kind : {50, 51}) {
        vcl::TBitmap bmp(Size, Size);
        PrepareCanvas(bmp.Canvas(), vcl::bsSolid);
        bmp.Canvas()->Brush()->SetColor(before);
        bmp.Canvas()->Brush()->SetStyle(vcl::bsClear);
        DrawMarker(bmp.Canvas(), static_cast<std::uint8_t>(kind), Centre, Centre);
        EXPECT_EQ(bmp.Canvas()->Brush()->Style(), vcl::bsSolid) << "kind " << kind;
        EXPECT_EQ(bmp.Canvas()->Brush()->Color(), before) << "kind " << kind;
    }
}

TEST(DrawMarker, MarkersAreClippedAtTheBitmapEdges) {
    // Markers centred on and beyond the edges of a small bitmap, and far outside it.
    const std::vector<std::pair<int, int>> centres = {
        {0, 0}, {4, 4}, {-3, 2}, {2, 8}, {INT_MIN, INT_MAX}, {INT_MAX, 0}, {2, INT_MIN}};
    for (int kind = 0; kind <= 255; ++kind) {
        vcl::TBitmap bmp(5, 5);
        PrepareCanvas(bmp.Canvas(), vcl::bsSolid);
        for (const auto& [x, y] : centres)
            DrawMarker(bmp.Canvas(), static_cast<std::uint8_t>(kind), x, y);
        vcl::TBitmap none(5, 5);
        PrepareCanvas(none.Canvas(), vcl::bsSolid);
        DrawMarker(none.Canvas(), static_cast<std::uint8_t>(kind), INT_MAX, INT_MIN);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(none.Canvas()->Pixel(x, y), vcl::clWhite) << kind;
    }
    vcl::TBitmap empty;
    DrawMarker(empty.Canvas(), 24, 0, 0);
    DrawMarker(empty.Canvas(), 65, 0, 0);
    DrawMarker(nullptr, 24, 0, 0);
}

// --- character kinds -----------------------------------------------------------------

constexpr int TextSize = 40;
constexpr TColor TextPen = vcl::clBlue;

struct TTextPicture {
    std::vector<TColor> pixels;
    int inked = 0; // pixels that differ from the white background
};

TTextPicture Capture(vcl::TBitmap& bmp) {
    TTextPicture p;
    for (int y = 0; y < TextSize; ++y)
        for (int x = 0; x < TextSize; ++x) {
            p.pixels.push_back(bmp.Canvas()->Pixel(x, y));
            if (p.pixels.back() != vcl::clWhite) ++p.inked;
        }
    return p;
}

void PrepareText(vcl::TCanvas* canvas) {
    canvas->Pen()->SetColor(TextPen);
    canvas->Font()->SetName("Liberation Sans");
    canvas->Font()->SetHeight(-16);
    canvas->Font()->SetColor(vcl::clBlack);
    canvas->Brush()->SetColor(vcl::clYellow);
    canvas->Brush()->SetStyle(vcl::bsSolid);
}

// The character drawn directly: pen colour, clear brush, centred by its extent.
TTextPicture DirectText(const std::string& text, int x, int y) {
    vcl::TBitmap bmp(TextSize, TextSize);
    vcl::TCanvas* c = bmp.Canvas();
    PrepareText(c);
    c->Font()->SetColor(TextPen);
    c->Brush()->SetStyle(vcl::bsClear);
    const int w = c->TextWidth(text);
    const int h = c->TextHeight(text);
    c->TextOut(x - w / 2, y - h / 2, text);
    return Capture(bmp);
}

TEST(DrawMarker, CharacterKindsDrawTheirCharacter) {
    struct Case {
        int kind;
        std::string text;
    };
    const std::vector<Case> cases = {{200, "0"},        {209, "9"},        {65, "A"},
                                     {52, "4"},         {203, "3"},        {126, "~"},
                                     {233, "\xC3\xA9"}, {255, "\xC3\xBF"}, {199, "\xC3\x87"},
                                     {210, "\xC3\x92"}, {176, "\xC2\xB0"}};
    for (const Case& k : cases) {
        vcl::TBitmap bmp(TextSize, TextSize);
        PrepareText(bmp.Canvas());
        DrawMarker(bmp.Canvas(), static_cast<std::uint8_t>(k.kind), 20, 21);
        const TTextPicture marker = Capture(bmp);
        const TTextPicture direct = DirectText(k.text, 20, 21);
        EXPECT_GT(direct.inked, 0) << "kind " << k.kind;
        EXPECT_EQ(marker.pixels, direct.pixels) << "kind " << k.kind;
        // The font colour and the clear brush stay set; the brush colour is not touched.
        EXPECT_EQ(bmp.Canvas()->Font()->Color(), TextPen);
        EXPECT_EQ(bmp.Canvas()->Brush()->Style(), vcl::bsClear);
    }
}

TEST(DrawMarker, DigitKindsAreNotTheirLatin1Characters) {
    // Kind 200 is "0", not the Latin-1 character 200 ("È").
    vcl::TBitmap bmp(TextSize, TextSize);
    PrepareText(bmp.Canvas());
    DrawMarker(bmp.Canvas(), 200, 20, 20);
    EXPECT_NE(Capture(bmp).pixels, DirectText("\xC3\x88", 20, 20).pixels);
}

} // namespace
