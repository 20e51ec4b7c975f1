#include "platform/detail/font_engine.h"

#include "platform/graphics.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <tuple>
#include <unordered_map>

#if defined(__SANITIZE_ADDRESS__)
// fontconfig loses a few hundred bytes once, while it parses its configuration files;
// the leak checker of sanitizer builds is told so rather than failing every program that
// draws text.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

namespace vcl::text {

namespace {

// Larger em sizes are drawn at this size: a glyph image of a few thousand pixels is the
// most a chart label can use, and it keeps the glyph rasteriser's memory bounded.
constexpr int MaxPixelsPerEm = 2048;
// The cell height the platform gives a font whose height is 0.
constexpr int DefaultCellHeight = 16;
// Cache limits: beyond them a cache starts afresh rather than growing without bound.
constexpr std::size_t MaxSizedFonts = 64;
// Counted per sized font, and only for code points from 256 up; the lower ones have a fixed table.
constexpr std::size_t MaxExtraGlyphs = 4096;
constexpr char DefaultSansFamily[] = "Liberation Sans";
constexpr char DefaultSerifFamily[] = "Liberation Serif";
constexpr char DefaultMonoFamily[] = "Liberation Mono";

std::string Lower(std::string_view s) {
    std::string r(s);
    // Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined
    // for negative values, which bytes from 0x80 up would be where char is signed.
    for (char& c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

bool Contains(const std::string& haystack, std::string_view needle) {
    return haystack.find(needle) != std::string::npos;
}

// ---------------------------------------------------------------------------------
// UTF-8
// ---------------------------------------------------------------------------------

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when the bytes do not
// form a valid, shortest-form sequence of a scalar value.
std::size_t DecodeSequence(std::string_view text, std::size_t i, char32_t& cp) {
    // The caller guarantees i < text.size(). On a return of 0, cp may be unset or half built and
    // must not be used.
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t length;
    // The smallest code point that needs this length. It exposes overlong forms: C0 80 decodes to
    // 0, which is below 0x80, and is refused.
    char32_t minimum;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    // Subtracting keeps the test free of overflow, and it must come before the loop, which reads
    // up to length - 1 bytes past i.
    if (text.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if (!IsContinuation(b)) return 0;
        // Each continuation byte adds six low bits. E2 82 AC starts as 0x2, becomes 0x82 and ends
        // as 0x20AC, the euro sign.
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

// ---------------------------------------------------------------------------------
// FreeType objects shared by the sized fonts
// ---------------------------------------------------------------------------------

struct Library {
    FT_Library handle = nullptr;
    Library() {
        // A failed start leaves the handle null, which OpenFace checks, so text then falls back to
        // synthetic metrics instead of failing.
        if (FT_Init_FreeType(&handle) != 0) handle = nullptr;
    }
    ~Library() {
        if (handle) FT_Done_FreeType(handle);
    }
    // A copy would release the same FreeType handle twice.
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

struct Face {
    std::shared_ptr<Library> library; // outlives the face
    FT_Face handle = nullptr;
    std::string family;
    std::string path;
    int index = 0;
    // The destructor body runs before the members are released, so the face is closed while its
    // reference still keeps the library alive.
    ~Face() {
        if (handle) FT_Done_Face(handle);
    }
};

// The font units of the platform's metrics for a face, taken from the OS/2 and hhea
// tables of a TrueType/OpenType face (or the face's own values for other formats).
struct DesignMetrics {
    int unitsPerEm = 2048;
    int winAscent = 0;
    // A magnitude, positive below the baseline, unlike hheaDescent, which is negative there.
    // Formulas that mix the two must flip one sign.
    int winDescent = 0;
    int hheaAscent = 0;
    int hheaDescent = 0;
    int lineGap = 0;
    int avgCharWidth = 0;
    int bboxWidth = 0;
    int underlinePosition = -150;
    int underlineThickness = 100;
    int strikeoutPosition = 500;
    int strikeoutSize = 100;
};

DesignMetrics ReadDesignMetrics(FT_Face face) {
    DesignMetrics d;
    // The em size is a divisor in ComputeMetrics, so zero must not get through.
    d.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    d.hheaAscent = face->ascender;
    d.hheaDescent = face->descender;
    // The descender is negative, so the subtraction gives the full extent. With height 2355,
    // ascender 1854 and descender -434 the extent is 2288 and the gap 67.
    d.lineGap = std::max(0, face->height - (face->ascender - face->descender));
    d.bboxWidth = static_cast<int>(face->bbox.xMax - face->bbox.xMin);
    if (face->underline_thickness > 0) {
        d.underlinePosition = face->underline_position;
        d.underlineThickness = face->underline_thickness;
    }
    // A quarter of the em above the baseline stands in until the OS/2 table supplies a usable
    // strikeout below.
    d.strikeoutPosition = d.unitsPerEm / 4;
    d.strikeoutSize = std::max(1, d.underlineThickness);
    if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
        d.hheaAscent = hhea->Ascender;
        d.hheaDescent = hhea->Descender;
        d.lineGap = hhea->Line_Gap;
    }
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF.
    if (os2 && os2->version != 0xFFFF) {
        d.winAscent = os2->usWinAscent;
        // Some fonts store a negative descent in the unsigned field; the platform reads
        // it as its magnitude.
        d.winDescent = (os2->usWinDescent & 0x8000)
                           ? -static_cast<int>(static_cast<std::int16_t>(os2->usWinDescent))
                           : os2->usWinDescent;
        d.avgCharWidth = os2->xAvgCharWidth;
        if (os2->yStrikeoutSize > 0) {
            d.strikeoutPosition = os2->yStrikeoutPosition;
            d.strikeoutSize = os2->yStrikeoutSize;
        }
    }
    // Without usable Windows values the cell comes from the hhea or face values, with the
    // descent's sign flipped to make it a magnitude.
    if (d.winAscent + d.winDescent == 0) {
        d.winAscent = d.hheaAscent;
        d.winDescent = -d.hheaDescent;
    }
    // The last resort splits the em 4 to 1, so 1000 units give 800 and 200. It also guarantees a
    // positive sum, by which PixelsPerEmFor divides.
    if (d.winAscent + d.winDescent <= 0) {
        d.winAscent = d.unitsPerEm * 4 / 5;
        d.winDescent = d.unitsPerEm - d.winAscent;
    }
    return d;
}

// The em size in pixels the platform selects for a requested height: a negative height
// is the em size, a positive one the cell height winAscent + winDescent.
int PixelsPerEmFor(const DesignMetrics& d, int height) {
    // 64 bits wide so that negating the smallest int does not overflow.
    std::int64_t ppem;
    // Must precede the sign test, since 0 would otherwise be taken as an em size of 0 and be
    // clamped to one pixel.
    if (height == 0) height = DefaultCellHeight;
    if (height > 0)
        ppem = MulDiv(d.unitsPerEm, height, d.winAscent + d.winDescent);
    else
        ppem = -static_cast<std::int64_t>(height);
    // For a 2048-unit em with a 2288-unit cell, height 16 gives 2048 * 16 / 2288, about 14 pixels
    // per em, while height -16 gives 16. The lower bound keeps tiny requests from reaching zero.
    return static_cast<int>(std::clamp<std::int64_t>(ppem, 1, MaxPixelsPerEm));
}

FontMetrics ComputeMetrics(const DesignMetrics& d, int ppem) {
    // Font units are scaled with a 16.16 factor rounded as the platform does it.
    const FT_Fixed emScale = MulDiv(ppem, 1 << 16, d.unitsPerEm);
    // FT_MulFix multiplies by the 16.16 factor and rounds. At 14 pixels per em and 2048 units the
    // factor is 448, so 1854 units become 13 pixels and 434 become 3.
    auto scale = [emScale](int units) { return static_cast<int>(FT_MulFix(units, emScale)); };
    FontMetrics m;
    m.PixelsPerEm = ppem;
    m.Ascent = scale(d.winAscent);
    m.Descent = scale(d.winDescent);
    // Added from the rounded parts rather than scaled on its own, so that Ascent + Descent equals
    // Height exactly.
    m.Height = m.Ascent + m.Descent;
    // The part of the cell that exceeds the em; it turns negative when the cell is smaller than
    // the em.
    m.InternalLeading = scale(d.winAscent + d.winDescent - d.unitsPerEm);
    m.ExternalLeading = std::max(
        0, scale(d.lineGap - ((d.winAscent + d.winDescent) - (d.hheaAscent - d.hheaDescent))));
    m.AveCharWidth = scale(d.avgCharWidth);
    m.MaxCharWidth = scale(d.bboxWidth);
    m.UnderlinePosition = scale(d.underlinePosition);
    // At least one pixel, so that the line does not vanish at small sizes; the strikeout below
    // follows the same rule.
    m.UnderlineSize = std::max(1, scale(d.underlineThickness));
    m.StrikeoutPosition = scale(d.strikeoutPosition);
    m.StrikeoutSize = std::max(1, scale(d.strikeoutSize));
    return m;
}

// Metrics for the case that no font file can be loaded at all: a plausible cell, so
// that layouts stay sensible.
FontMetrics SyntheticMetrics(int height) {
    // The em stays at the default 2048 units. Giving the hhea fields the same extent as the cell,
    // with no line gap, makes the external leading 0.
    DesignMetrics d;
    d.winAscent = 1854;
    d.winDescent = 434;
    d.hheaAscent = d.winAscent;
    d.hheaDescent = -d.winDescent;
    d.avgCharWidth = 1024;
    d.bboxWidth = 2048;
    return ComputeMetrics(d, PixelsPerEmFor(d, height));
}

// ---------------------------------------------------------------------------------
// Glyph images
// ---------------------------------------------------------------------------------

// A monochrome image with its top-left pixel at (left, top) relative to the glyph
// origin, y down.
struct InkImage {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> ink; // width * rows, 0 or 1
};

InkImage ImageFromSlot(FT_GlyphSlot slot) {
    InkImage img;
    const FT_Bitmap& bm = slot->bitmap;
    img.left = slot->bitmap_left;
    // FreeType measures bitmap_top upwards from the baseline, whereas InkImage counts y downwards.
    img.top = -slot->bitmap_top;
    img.width = static_cast<int>(bm.width);
    img.rows = static_cast<int>(bm.rows);
    img.ink.assign(static_cast<std::size_t>(img.width) * img.rows, 0);
    for (int r = 0; r < img.rows; ++r) {
        // Rows lie pitch bytes apart, which padding can make more than the width needs. The offset
        // is computed as a signed value because pitch is signed.
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
        for (int c = 0; c < img.width; ++c) {
            bool on = false;
            // Monochrome bitmaps pack eight pixels to a byte, leftmost in the high bit: column 10
            // is byte 1, mask 0x20. Grey bitmaps are cut at half coverage, and other pixel modes
            // yield no ink.
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                on = (row[c >> 3] & (0x80 >> (c & 7))) != 0;
            else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                on = row[c] >= 128;
            img.ink[static_cast<std::size_t>(r) * img.width + c] = on ? 1 : 0;
        }
    }
    return img;
}

// Turns an image by a multiple of 90 degrees counter-clockwise about the glyph origin.
// Pixel squares map onto pixel squares, so the turned glyph is exact.
InkImage TurnImage(const InkImage& src, int quarterTurns) {
    // Past this point quarterTurns is expected to be 1, 2 or 3, and the image has at least one
    // pixel, which the corner search relies on.
    if (quarterTurns == 0 || src.ink.empty()) return src;
    // A text-space vector (u, v) (v down) appears on the device as
    // (u cos + v sin, -u sin + v cos) for a counter-clockwise angle.
    const int c = quarterTurns == 2 ? -1 : (quarterTurns == 0 ? 1 : 0);
    const int s = quarterTurns == 1 ? 1 : (quarterTurns == 3 ? -1 : 0);
    InkImage dst;
    // An odd number of quarter turns exchanges width and height.
    const bool swap = (quarterTurns % 2) != 0;
    dst.width = swap ? src.rows : src.width;
    dst.rows = swap ? src.width : src.rows;
    dst.ink.assign(src.ink.size(), 0);
    // Map the centre of every source pixel, in doubled coordinates to stay integral.
    auto mapX = [&](int u2, int v2) { return u2 * c + v2 * s; };
    auto mapY = [&](int u2, int v2) { return -u2 * s + v2 * c; };
    int minX = std::numeric_limits<int>::max(), minY = std::numeric_limits<int>::max();
    for (int corner = 0; corner < 4; ++corner) {
        // Corner pixels are taken by their doubled centres: with left 0 and width 3 the outermost
        // centres are 1 and 5. A turn maps corners to corners, so the minimum over these four is
        // the turned image's top-left pixel.
        const int u2 = 2 * src.left + ((corner & 1) ? 2 * src.width - 1 : 1);
        const int v2 = 2 * src.top + ((corner & 2) ? 2 * src.rows - 1 : 1);
        minX = std::min(minX, mapX(u2, v2));
        minY = std::min(minY, mapY(u2, v2));
    }
    // Doubled pixel centres are odd, so these divisions are exact.
    dst.left = (minX - 1) / 2;
    dst.top = (minY - 1) / 2;
    for (int r = 0; r < src.rows; ++r) {
        for (int col = 0; col < src.width; ++col) {
            if (!src.ink[static_cast<std::size_t>(r) * src.width + col]) continue;
            const int u2 = 2 * (src.left + col) + 1;
            const int v2 = 2 * (src.top + r) + 1;
            // Two pixels side by side at left 0, top -1, turned once, have centres that map to x
            // -1 and y -1 and -3. The result has left -1 and top -2, and the left pixel lands in
            // the lower row.
            const int x = (mapX(u2, v2) - minX) / 2;
            const int y = (mapY(u2, v2) - minY) / 2;
            dst.ink[static_cast<std::size_t>(y) * dst.width + x] = 1;
        }
    }
    return dst;
}

// Turns each run of ink within a row into one span whose right end is exclusive, ordered from top
// to bottom and left to right. At left -1 the row 0 1 1 0 1 gives 0 to 2 and 3 to 4.
std::vector<GlyphSpan> SpansOf(const InkImage& img) {
    std::vector<GlyphSpan> spans;
    constexpr int lo = std::numeric_limits<std::int16_t>::min();
    constexpr int hi = std::numeric_limits<std::int16_t>::max();
    for (int r = 0; r < img.rows; ++r) {
        const int y = img.top + r;
        // Spans hold 16-bit coordinates; a row outside that range is dropped, since narrowing it
        // would draw it somewhere else.
        if (y < lo || y > hi) continue;
        const std::uint8_t* row = img.ink.data() + static_cast<std::size_t>(r) * img.width;
        int c = 0;
        while (c < img.width) {
            while (c < img.width && !row[c])
                ++c;
            const int start = c;
            while (c < img.width && row[c])
                ++c;
            if (c > start) {
                const int x0 = img.left + start, x1 = img.left + c;
                // A run that does not fit is dropped whole. The scan has already moved c past it,
                // so continuing cannot loop forever.
                if (x0 < lo || x1 > hi) continue;
                spans.push_back({static_cast<std::int16_t>(y), static_cast<std::int16_t>(x0),
                                 static_cast<std::int16_t>(x1)});
            }
        }
    }
    return spans;
}

int NormaliseOrientation(int tenths) {
    // The remainder keeps the sign of its operand, so -900 stays -900 here and becomes 2700 below,
    // while 3600 becomes 0.
    int o = tenths % 3600;
    return o < 0 ? o + 3600 : o;
}

} // namespace

// ---------------------------------------------------------------------------------
// DecodeText
// ---------------------------------------------------------------------------------

std::u32string DecodeText(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so this capacity is enough for the whole result.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp;
        const std::size_t n = DecodeSequence(text, i, cp);
        if (n == 0) {
            // A byte that starts no valid sequence stands for the code point of the same value, as
            // in Latin-1: a lone E9 becomes U+00E9. Only that one byte is consumed, so decoding
            // resumes at the very next one.
            out.push_back(static_cast<unsigned char>(text[i]));
            ++i;
        } else {
            out.push_back(cp);
            i += n;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------
// SizedFont
// ---------------------------------------------------------------------------------

struct SizedFont::Impl {
    std::shared_ptr<Face> face; // null when no face could be loaded
    // Owned here, but it belongs to the shared face, which may carry sizes of other sized fonts as
    // well.
    FT_Size size = nullptr;
    bool emboldenInk = false; // bold requested from a face without a bold design
    bool obliqueInk = false;  // italic requested from an upright face
    int quarterTurns = 0;     // orientation as whole quarter turns, or -1
    double angle = 0;         // orientation in radians
    int fallbackAdvance = 0;  // the advance of every glyph when there is no face
    std::array<Glyph, 256> latin1;
    std::array<bool, 256> latin1Loaded{};
    std::unordered_map<char32_t, Glyph> others;

    // Runs before the face member is released. The order matters because closing a face also
    // discards its sizes, after which this handle would dangle.
    ~Impl() {
        if (size) FT_Done_Size(size);
    }

    Glyph Load(char32_t cp);
    void LoadInk(FT_UInt index, Glyph& glyph);
};

Glyph SizedFont::Impl::Load(char32_t cp) {
    Glyph glyph;
    if (!face) {
        // Without a face a space is half as wide as other characters but at least one pixel. No
        // spans are set, so nothing is drawn.
        glyph.Advance = (cp == U' ') ? std::max(1, fallbackAdvance / 2) : fallbackAdvance;
        return glyph;
    }
    FT_Face f = face->handle;
    // Another sized font may have used this face last, so its size has to be made current before
    // each load.
    FT_Activate_Size(size);
    FT_Set_Transform(f, nullptr, nullptr);
    // Characters the face lacks get index 0, its missing-glyph shape, which is then measured and
    // drawn like others.
    const FT_UInt index = FT_Get_Char_Index(f, cp);
    // Advances come from the default hinted load: that is what the platform's text
    // extent adds up, pixel for pixel.
    if (FT_Load_Glyph(f, index, FT_LOAD_DEFAULT) == 0) {
        // Emboldening widens the slot's advance too, so it has to happen before the advance is
        // read.
        if (emboldenInk) FT_GlyphSlot_Embolden(f->glyph);
        // Advances are in 1/64 pixel, and adding 32 rounds to the nearest whole: 480, or 7.5
        // pixels, becomes 512 >> 6 = 8. The value must be stored now, because LoadInk loads the
        // slot anew.
        glyph.Advance = static_cast<int>((f->glyph->metrics.horiAdvance + 32) >> 6);
    }
    LoadInk(index, glyph);
    return glyph;
}

void SizedFont::Impl::LoadInk(FT_UInt index, Glyph& glyph) {
    FT_Face f = face->handle;
    FT_Int32 flags = FT_LOAD_TARGET_MONO;
    // Only angles that are not whole quarter turns use a matrix. Quarter turns are rendered
    // upright and turned as pixels afterwards, which keeps the hinted shape.
    if (quarterTurns < 0) {
        // Outlines turn with the transform; embedded bitmaps would not.
        flags |= FT_LOAD_NO_BITMAP;
        FT_Matrix m;
        // Matrix entries are 16.16 fixed point with y up, so this is a counter-clockwise turn. For
        // 30 degrees xx and yy are 56756, xy is -32768 and yx is 32768.
        m.xx = static_cast<FT_Fixed>(std::lround(std::cos(angle) * 65536.0));
        m.xy = static_cast<FT_Fixed>(std::lround(-std::sin(angle) * 65536.0));
        m.yx = -m.xy;
        m.yy = m.xx;
        FT_Set_Transform(f, &m, nullptr);
    }
    const bool loaded = FT_Load_Glyph(f, index, flags) == 0;
    if (loaded) {
        // The synthetic styles reshape outlines; an embedded bitmap is drawn as the font supplies
        // it.
        if (f->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (obliqueInk) FT_GlyphSlot_Oblique(f->glyph);
            if (emboldenInk) FT_GlyphSlot_Embolden(f->glyph);
        }
        // If loading or rendering fails the spans stay empty, but the advance set by Load remains,
        // so the layout still leaves room.
        if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_MONO) == 0) {
            const InkImage img = ImageFromSlot(f->glyph);
            glyph.Spans = SpansOf(quarterTurns > 0 ? TurnImage(img, quarterTurns) : img);
        }
    }
    // The transform is a property of the shared face, so it is removed on success and failure
    // alike, or it would turn the glyphs of the next user.
    FT_Set_Transform(f, nullptr, nullptr);
}

SizedFont::SizedFont(std::unique_ptr<Impl> impl, const FontMetrics& metrics, std::string family,
                     int orientation)
    : impl_(std::move(impl)), metrics_(metrics), family_(std::move(family)),
      orientation_(orientation) {}

// Defaulted here, where Impl is a complete type, as the unique_ptr needs in order to delete it.
SizedFont::~SizedFont() = default;

FaceLocation SizedFont::FaceFile() const {
    if (!impl_->face) return {};
    return {impl_->face->path, impl_->face->index, family_};
}

const Glyph& SizedFont::GlyphFor(char32_t codePoint) {
    Impl& d = *impl_;
    // References to these glyphs stay good for the life of the font, as the table is not cleared.
    if (codePoint < 256) {
        if (!d.latin1Loaded[codePoint]) {
            d.latin1[codePoint] = d.Load(codePoint);
            d.latin1Loaded[codePoint] = true;
        }
        return d.latin1[codePoint];
    }
    auto it = d.others.find(codePoint);
    if (it != d.others.end()) return it->second;
    // Clearing invalidates references returned earlier for code points from 256 up. A caller must
    // not hold such a reference across a further GlyphFor call.
    if (d.others.size() >= MaxExtraGlyphs) d.others.clear();
    return d.others.emplace(codePoint, d.Load(codePoint)).first->second;
}

int SizedFont::TextWidth(std::u32string_view text) {
    std::int64_t sum = 0;
    for (char32_t cp : text) {
        sum += Advance(cp);
        // The sum is 64 bits wide and saturates at the largest int, so an enormous text reports a
        // huge width rather than a negative one.
        if (sum >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    }
    return static_cast<int>(sum);
}

// ---------------------------------------------------------------------------------
// The per-thread engine: fontconfig look-ups, open faces, sized fonts
// ---------------------------------------------------------------------------------

class FontEngine {
public:
    static FontEngine& Instance() {
        // One engine per thread lets the caches and faces work without locks, so a font should be
        // used on the thread that obtained it. A font may outlive the engine, because it holds its
        // face and, through that, the library.
        thread_local FontEngine engine;
        return engine;
    }

    FaceLocation Locate(const std::string& family, bool bold, bool italic);
    std::string Substitute(const std::string& name);
    std::shared_ptr<SizedFont> Acquire(const FontRequest& request);
    std::shared_ptr<SizedFont> Open(const FaceLocation& location, const FontRequest& request);

private:
    FontEngine() : library_(std::make_shared<Library>()) {}

    std::shared_ptr<Face> OpenFace(const FaceLocation& location);
    std::shared_ptr<Face> DefaultFace(bool bold, bool italic);

    std::shared_ptr<Library> library_;
    // Keyed by lower-cased family, bold and italic. Failed searches are stored too, with an empty
    // Path.
    std::map<std::tuple<std::string, bool, bool>, FaceLocation> located_;
    std::map<std::string, std::string> substitutes_;
    std::map<std::pair<std::string, int>, std::shared_ptr<Face>> faces_;
    // Files that failed to open or are not scalable, remembered so that they are not tried again.
    std::set<std::pair<std::string, int>> unloadable_;
    struct RequestKey {
        std::string name;
        int height, orientation;
        bool bold, italic;
        // Supplies the ordering std::map needs, comparing the members in the order they are
        // declared.
        auto operator<=>(const RequestKey&) const = default;
    };
    std::map<RequestKey, std::shared_ptr<SizedFont>> sized_;
};

FaceLocation FontEngine::Locate(const std::string& family, bool bold, bool italic) {
    const auto key = std::make_tuple(Lower(family), bold, italic);
    if (auto it = located_.find(key); it != located_.end()) return it->second;

    FaceLocation result;
    FcPattern* pattern = FcPatternCreate();
    if (pattern) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // fontconfig expects both substitutions to be applied to a pattern before it is matched;
        // they add the configured aliases and the default values.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult res;
        FcPattern* match = FcFontMatch(nullptr, pattern, &res);
        if (match) {
            // fontconfig always answers with some font; it counts only when one of
            // its family names is the one asked for.
            const std::string wanted = Lower(family);
            FcChar8* name = nullptr;
            bool same = false;
            std::string matchedFamily;
            for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
                // A font may list several family names, so all are compared, ignoring ASCII case.
                // If a search for Arial is answered with Liberation Sans, none is equal and the
                // result stays empty.
                if (Lower(reinterpret_cast<const char*>(name)) == wanted) {
                    same = true;
                    matchedFamily = reinterpret_cast<const char*>(name);
                }
            }
            FcChar8* file = nullptr;
            int index = 0;
            if (same && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                // The index selects a face within a collection file and stays 0 if the pattern has
                // none.
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                // The strings belong to the match, so the result has to be filled before the
                // pattern is destroyed.
                result = {reinterpret_cast<const char*>(file), index, matchedFamily};
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    // Misses are kept as well, so a font installed later goes unnoticed by this thread's engine if
    // its name was already looked up.
    located_.emplace(key, result);
    return result;
}

std::string FontEngine::Substitute(const std::string& name) {
    const std::string key = Lower(name);
    if (auto it = substitutes_.find(key); it != substitutes_.end()) return it->second;

    std::string family;
    // An installed family wins over the name rules below. An empty name skips the search and ends
    // at the default sans family.
    if (const FaceLocation installed = name.empty() ? FaceLocation{} : Locate(name, false, false);
        !installed.Path.empty()) {
        family = installed.Family; // fontconfig's spelling of the name
    } else if (key == "times new roman" || key == "times" || key == "ms serif" || key == "serif" ||
               (Contains(key, "serif") && !Contains(key, "sans"))) {
        // Names containing both serif and sans are kept out of this branch, so "MS Sans Serif"
        // goes on to the sans default.
        family = DefaultSerifFamily;
    } else if (key == "courier new" || key == "courier" || key == "monospace" ||
               Contains(key, "mono") || Contains(key, "courier")) {
        // Tested after the serif rule: "DejaVu Sans Mono" gets here because it contains sans, but
        // a name with serif and mono and no sans has already become serif.
        family = DefaultMonoFamily;
    } else {
        // "MS Sans Serif", "Arial", "Helvetica", "Tahoma" and any other family.
        family = DefaultSansFamily;
    }
    substitutes_.emplace(key, family);
    return family;
}

std::shared_ptr<Face> FontEngine::OpenFace(const FaceLocation& location) {
    if (location.Path.empty() || !library_->handle) return nullptr;
    const auto key = std::make_pair(location.Path, location.Index);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    if (unloadable_.count(key)) return nullptr;
    FT_Face handle = nullptr;
    if (FT_New_Face(library_->handle, location.Path.c_str(), location.Index, &handle) != 0 ||
        !handle || !FT_IS_SCALABLE(handle)) {
        if (handle) FT_Done_Face(handle);
        unloadable_.insert(key);
        return nullptr;
    }
    FT_Select_Charmap(handle, FT_ENCODING_UNICODE);
    auto face = std::make_shared<Face>();
    face->library = library_;
    face->handle = handle;
    face->family =
        location.Family.empty() && handle->family_name ? handle->family_name : location.Family;
    face->path = location.Path;
    face->index = location.Index;
    faces_.emplace(key, face);
    return face;
}

std::shared_ptr<Face> FontEngine::DefaultFace(bool bold, bool italic) {
    if (auto face = OpenFace(Locate(DefaultSansFamily, bold, italic))) return face;
    // A missing bold or italic file falls back to the regular one; Open then sees that the style
    // flags are absent and synthesises the style.
    if (auto face = OpenFace(Locate(DefaultSansFamily, false, false))) return face;
    // Without Liberation Sans take whatever sans face fontconfig prefers.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    std::shared_ptr<Face> face;
    if (pattern) {
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult res;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &res)) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                // The family is left empty on purpose, so that OpenFace takes the name stored in
                // the file.
                face = OpenFace({reinterpret_cast<const char*>(file), index, {}});
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    return face;
}

std::shared_ptr<SizedFont> FontEngine::Open(const FaceLocation& location,
                                            const FontRequest& request) {
    std::shared_ptr<Face> face = OpenFace(location);
    if (!face) face = DefaultFace(request.Bold, request.Italic);

    auto impl = std::make_unique<SizedFont::Impl>();
    const int orientation = NormaliseOrientation(request.Orientation);
    // 2700 tenths of a degree become 3 quarter turns; 450 is no multiple of 900 and gives -1,
    // which sends LoadInk to the matrix.
    impl->quarterTurns = orientation % 900 == 0 ? orientation / 900 : -1;
    impl->angle = orientation * std::numbers::pi / 1800.0;
    FontMetrics metrics;
    std::string family;
    if (face) {
        const DesignMetrics design = ReadDesignMetrics(face->handle);
        metrics = ComputeMetrics(design, PixelsPerEmFor(design, request.Height));
        FT_Size size = nullptr;
        // The order is fixed: FT_Set_Pixel_Sizes changes the face's active size, so the new one
        // must be activated first, or another font's size would be altered. A width of 0 means the
        // same as the height.
        if (FT_New_Size(face->handle, &size) == 0 && FT_Activate_Size(size) == 0 &&
            FT_Set_Pixel_Sizes(face->handle, 0, static_cast<FT_UInt>(metrics.PixelsPerEm)) == 0) {
            // The face is stored only after all three calls succeed, so a null impl->face below
            // covers both a missing face and a failed size.
            impl->face = face;
            impl->size = size;
            family = face->family;
            const FT_Long styles = face->handle->style_flags;
            // A style is synthesised only if the face does not already have it, otherwise bold
            // would be thickened twice.
            impl->emboldenInk = request.Bold && !(styles & FT_STYLE_FLAG_BOLD);
            impl->obliqueInk = request.Italic && !(styles & FT_STYLE_FLAG_ITALIC);
        } else if (size) {
            // The size has not been handed to impl yet, so its destructor would not release it.
            FT_Done_Size(size);
        }
    }
    if (!impl->face) {
        metrics = SyntheticMetrics(request.Height);
        // For height 16 the em is 14 pixels and the average width 1024 * 14 / 2048 = 7, so
        // characters advance by 7 and a space by 3.
        impl->fallbackAdvance = std::max(1, metrics.AveCharWidth);
    }
    return std::shared_ptr<SizedFont>(
        new SizedFont(std::move(impl), metrics, std::move(family), orientation));
}

std::shared_ptr<SizedFont> FontEngine::Acquire(const FontRequest& request) {
    // The orientation is normalised first, so -900 and 2700 share one entry. The name is used as
    // given, so spellings that differ in case get separate entries.
    RequestKey key{request.Name, request.Height, NormaliseOrientation(request.Orientation),
                   request.Bold, request.Italic};
    if (auto it = sized_.find(key); it != sized_.end()) return it->second;
    const std::string family = Substitute(request.Name);
    auto font = Open(Locate(family, request.Bold, request.Italic), request);
    // Clearing drops only the cache's own references; fonts still held by callers live on, but a
    // later equal request builds a second object.
    if (sized_.size() >= MaxSizedFonts) sized_.clear();
    sized_.emplace(std::move(key), font);
    return font;
}

std::string SubstituteFamily(const std::string& name) {
    return FontEngine::Instance().Substitute(name);
}

FaceLocation LocateFace(const std::string& family, bool bold, bool italic) {
    return FontEngine::Instance().Locate(family, bold, italic);
}

std::shared_ptr<SizedFont> AcquireFont(const FontRequest& request) {
    return FontEngine::Instance().Acquire(request);
}

// Skips the cache of sized fonts: each call builds a new one with an empty glyph store, though the
// underlying face is still shared. An unusable location yields the default face rather than null.
std::shared_ptr<SizedFont> OpenFont(const FaceLocation& face, const FontRequest& request) {
    return FontEngine::Instance().Open(face, request);
}

} // namespace vcl::text
