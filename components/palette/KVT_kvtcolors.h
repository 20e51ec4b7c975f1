#pragma once
// Colour arrays and colour maps.
//
// TColorArray is a non-visual component holding a 1-based list of colours; the contour
// plot maps z values to its entries, the colour scale legend shows them. Its entries are
// filled from the key-colour tables below by BuildColorMap, either as a continuous blend
// or as flat bands.

#include "components/base/KVT_kvtbase.h"
#include "platform/classes.h"
#include "platform/graphics.h"
#include "platform/notifying.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace kvt {

// ===================================================================================
// Key-colour tables
// ===================================================================================

// Keys of the "Geo 1" map.
inline constexpr std::array<TColor, 11> ColorMapGeo1 = {0xDED2BD, 0x639F63, 0x89BA88, 0xA7CFAD,
                                                        0xC5E5D2, 0xCBF1F5, 0x96CEEA, 0x6CAED8,
                                                        0x3586BD, 0x426594, 0xF0FAFC};

// Keys of the "Geo 2" map.
inline constexpr std::array<TColor, 11> ColorMapGeo2 = {0xDFAE7F, 0xDEB68C, 0xE3BE9B, 0xE2C9AD,
                                                        0xDCCCBB, 0x90BBAC, 0x99C9C6, 0xA4D7DA,
                                                        0xA1C8DA, 0x9AB6C5, 0x96ACC8};

// Keys of the "Rainbow" and "Spectrum" maps and the map of every new TColorArray: dark
// purple through blue, cyan, green, yellow and orange to red and dark red.
inline constexpr std::array<TColor, 11> ColorMapRainbow = {0x400020, 0x800060, 0xEF1200, 0xF56E00,
                                                           0xFFF400, 0x00FF18, 0x00F6FF, 0x00C1FF,
                                                           0x0013FF, 0x00008D, 0x000040};

// The sixteen basic colours, black to white (the contour plot's mask colours).
inline constexpr std::array<TColor, 16> BasicColors = {
    vcl::clBlack, vcl::clMaroon,  vcl::clGreen,  vcl::clOlive, vcl::clNavy, vcl::clPurple,
    vcl::clTeal,  vcl::clGray,    vcl::clSilver, vcl::clRed,   vcl::clLime, vcl::clYellow,
    vcl::clBlue,  vcl::clFuchsia, vcl::clAqua,   vcl::clWhite};

// The colour frac of the way from c1 to c2, per channel truncated toward zero. frac is
// clamped to 0..1 (NaN counts as 0); the high bytes of c1 and c2 are ignored and the
// result's is 0.
TColor BlendColors(TColor c1, TColor c2, double frac);

// ===================================================================================
// TColorArray
// ===================================================================================

class EKVTColArrayError : public EKVTError {
public:
    using EKVTError::EKVTError;
};

class TColorArray : public vcl::TNotifying<TColorArray, vcl::TComponent> {
public:
    // Entries of a new array.
    static constexpr int kDefaultSize = 1000;
    // The largest list an array holds: one entry for every 24-bit colour. Larger sizes
    // are treated as an allocation that cannot succeed.
    static constexpr int kMaxSize = 1 << 24;

    // ---- construction -------------------------------------------------------------
    // 1000 entries holding the continuous rainbow map. Raises EKVTColArrayError
    // ("Component "<Name>": not enough memory on heap") when the list cannot be
    // allocated.
    explicit TColorArray(vcl::TComponent* owner);

    // ---- properties ---------------------------------------------------------------
    // Number of entries, >= 1 (default 1000). Setting N <= 0 or the current size does
    // nothing; otherwise the first entries are kept, new ones are black and OnChange
    // fires; the map is not rebuilt. A list that cannot be allocated raises
    // EKVTColArrayError ("Component "<Name>": not enough memory") and leaves the array
    // as it was.
    int Size() const { return static_cast<int>(colors_.size()); }
    void SetSize(int value);

    // Entry index, counted from 1. Reads clamp the index into 1..Size; writes outside
    // 1..Size are ignored and raise no OnChange.
    TColor Color(int index) const;
    void SetColor(int index, TColor value);

    // ---- events -------------------------------------------------------------------
    // OnChange (TNotifying) is raised after the entries or the size changed (not by
    // Assign).

    // ---- operations ---------------------------------------------------------------
    // Fills every entry from the key colours and raises OnChange once. numSteps <= 0
    // blends continuously from just after the first key to the last key; numSteps > 0
    // gives numSteps + 1 flat bands of evenly spaced blend levels (exactly the keys when
    // numSteps is the number of keys - 1 and divides Size). An empty key list changes
    // nothing.
    void BuildColorMap(int numSteps, std::span<const TColor> keyColors);

    // Copies the entries first..last of src (clamped to src's entries, swapped when
    // last < first) to the entries from destStart on, skipping positions outside this
    // array, and raises OnChange. A null src does nothing. Copying an array onto an
    // overlapping part of itself copies the entries as they were before the copy.
    void CopyColors(const TColorArray* src, int first, int last, int destStart);

protected:
    // ---- overrides ----------------------------------------------------------------
    // Assign from another TColorArray copies its size and entries, without OnChange;
    // the own handler stays. Anything else raises the platform's assignment error.
    void AssignFrom(const TColorArray& source) override;

private:
    // Resizes the list, keeping the entries that fit; raises EKVTColArrayError with
    // the message ending in suffix when it cannot.
    void ResizeList(int size, const char* suffix);

    std::vector<TColor> colors_;
};

} // namespace kvt
