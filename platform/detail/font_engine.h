#pragma once
// The font engine of the canvas: turns a font request (family name, height, style,
// orientation) into a FreeType face found through fontconfig, with the metrics the
// platform's text functions report and monochrome glyph images ready to blit.
// Internal to the platform layer.
//
// Families that are not installed fall back to a metric-compatible font: the platform's
// sans families ("MS Sans Serif", "Arial", "Helvetica", "Tahoma", ...) and unknown
// families to Liberation Sans, "Times New Roman" to Liberation Serif and "Courier New"
// to Liberation Mono. Metrics follow the platform's TrueType rules: a negative height is
// the em size in pixels, a positive one the cell height (ascent + descent); ascent and
// descent are the font's Windows ascent and descent scaled to that em size.
//
// Resolved faces, sized fonts and their glyphs are cached per thread, so repeated text
// output does no font look-up and no rasterising.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vcl::text {

// Decodes UTF-8 into code points. A byte that does not start a valid UTF-8 sequence
// (a stray continuation byte, a truncated, overlong or surrogate sequence) stands for
// the Latin-1 character of the same code, so 8-bit texts such as "\xB0" keep working.
std::u32string DecodeText(std::string_view text);

struct FontRequest {
    std::string Name;
    int Height = -11; // < 0: em height in pixels, > 0: cell height, 0: the default cell
    bool Bold = false;
    bool Italic = false;
    int Orientation = 0; // base line angle in tenths of a degree, counter-clockwise
    friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

// The text metrics of a sized font, in pixels. Height = Ascent + Descent.
struct FontMetrics {
    int Height = 0;
    int Ascent = 0;
    int Descent = 0;
    int InternalLeading = 0;
    int ExternalLeading = 0;
    int AveCharWidth = 0;
    int MaxCharWidth = 0;
    int PixelsPerEm = 0;
    // Centre lines of the underline and strike-out strokes, in pixels above the base
    // line (an underline lies below it, so its position is negative), and their widths.
    int UnderlinePosition = 0;
    int UnderlineSize = 1;
    int StrikeoutPosition = 0;
    int StrikeoutSize = 1;
};

// One horizontal run of ink pixels of a glyph image: pixels X0..X1-1 of row Y, relative
// to the glyph origin (the point on the base line where the glyph starts), y down.
struct GlyphSpan {
    std::int16_t Y;
    std::int16_t X0;
    std::int16_t X1;
};

struct Glyph {
    int Advance = 0;              // along the base line, in whole pixels
    std::vector<GlyphSpan> Spans; // the ink, already turned by the font's orientation
};

// The location of a font file: a path and the face index inside it.
struct FaceLocation {
    std::string Path;
    int Index = 0;
    std::string Family;
    friend bool operator==(const FaceLocation&, const FaceLocation&) = default;
};

class SizedFont {
public:
    ~SizedFont();
    SizedFont(const SizedFont&) = delete;
    SizedFont& operator=(const SizedFont&) = delete;

    const FontMetrics& Metrics() const { return metrics_; }
    // The family of the face actually used; empty when no font file could be loaded at
    // all, in which case glyphs have advances but no ink.
    const std::string& FamilyName() const { return family_; }
    // The orientation in tenths of a degree, normalised to 0..3599.
    int Orientation() const { return orientation_; }
    // The face file drawn from; an empty Path when there is none.
    FaceLocation FaceFile() const;

    // The glyph of a code point (the font's missing-glyph shape when it has none). The
    // reference stays valid until the next call of GlyphFor.
    const Glyph& GlyphFor(char32_t codePoint);
    // The advance of a code point in whole pixels.
    int Advance(char32_t codePoint) { return GlyphFor(codePoint).Advance; }
    // The sum of the advances of a text (no kerning), saturated at the int range.
    int TextWidth(std::u32string_view text);

private:
    friend class FontEngine;
    struct Impl;
    SizedFont(std::unique_ptr<Impl> impl, const FontMetrics& metrics, std::string family,
              int orientation);

    std::unique_ptr<Impl> impl_;
    FontMetrics metrics_;
    std::string family_;
    int orientation_;
};

// The family a requested name is drawn with: the installed family of that name (as
// fontconfig spells it), otherwise its metric-compatible substitute.
std::string SubstituteFamily(const std::string& name);

// The face file fontconfig finds for a family and style; an empty Path when there is
// none.
FaceLocation LocateFace(const std::string& family, bool bold, bool italic);

// The sized font for a request, from this thread's cache.
std::shared_ptr<SizedFont> AcquireFont(const FontRequest& request);

// A sized font from a given face file, bypassing the family look-up. A file that cannot
// be loaded falls back to the default sans face, so this never fails.
std::shared_ptr<SizedFont> OpenFont(const FaceLocation& face, const FontRequest& request);

} // namespace vcl::text
