#include "components/palette/KVT_kvtcolors.h"

#include "platform/rtl_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <utility>

namespace kvt {

namespace {

constexpr const char* kCreateFailure = "not enough memory on heap";
constexpr const char* kResizeFailure = "not enough memory";

int Channel(TColor c, int shift) {
    return (static_cast<std::uint32_t>(c) >> shift) & 0xFF;
}

} // namespace

TColor BlendColors(TColor c1, TColor c2, double frac) {
    // Written so that NaN falls to 0.
    const double f = frac > 0.0 ? std::min(frac, 1.0) : 0.0;
    std::uint32_t result = 0;
    for (int shift : {0, 8, 16}) {
        const int a = Channel(c1, shift);
        const int b = Channel(c2, shift);
        // In double precision: 255 x 0.6 (the double just below 0.6) rounds to 153
        // exactly and so truncates to 153, not 152.
        const double v = (b - a) * f + a;
        result |= static_cast<std::uint32_t>(std::trunc(v)) << shift;
    }
    return static_cast<TColor>(result);
}

TColorArray::TColorArray(vcl::TComponent* owner) : TNotifying(owner) {
    ResizeList(kDefaultSize, kCreateFailure);
    BuildColorMap(0, ColorMapRainbow);
}

void TColorArray::ResizeList(int size, const char* suffix) {
    const auto fail = [&] { throw EKVTColArrayError("Component \"" + Name() + "\": " + suffix); };
    if (size > kMaxSize) fail();
    try {
        colors_.resize(static_cast<std::size_t>(size), vcl::clBlack);
    } catch (const std::bad_alloc&) {
        fail();
    } catch (const std::length_error&) {
        fail();
    }
}

void TColorArray::SetSize(int value) {
    if (value <= 0 || value == Size()) return;
    ResizeList(value, kResizeFailure);
    Changed();
}

TColor TColorArray::Color(int index) const {
    if (colors_.empty()) return vcl::clBlack;
    index = std::clamp(index, 1, Size());
    return colors_[static_cast<std::size_t>(index - 1)];
}

void TColorArray::SetColor(int index, TColor value) {
    if (index < 1 || index > Size()) return;
    colors_[static_cast<std::size_t>(index - 1)] = value;
    Changed();
}

void TColorArray::BuildColorMap(int numSteps, std::span<const TColor> keyColors) {
    if (keyColors.empty() || colors_.empty()) return;
    const std::int64_t last = static_cast<std::int64_t>(keyColors.size()) - 1; // H
    const std::int64_t size = Size();                                          // S
    for (std::int64_t i = 1; i <= size; ++i) {
        // The position of entry i on the key scale 0..S; with bands, the position of
        // the band's level, both roundings halves to even (hence the 50, 99, 101, ...
        // band lengths).
        std::int64_t c = i;
        if (numSteps > 0) {
            const long double band = vcl::Round(static_cast<long double>(i) / size * numSteps);
            c = vcl::Round(band * (static_cast<long double>(size) / numSteps));
        }
        // The key interval: an integer product, then the truncating division. More keys
        // than entries could point before the first key; such entries take key 0.
        const std::int64_t k =
            std::clamp<std::int64_t>((c - 1) * last / size, 0, std::max<std::int64_t>(last - 1, 0));
        const long double f = static_cast<long double>(last) * c / size - k;
        const TColor second = keyColors[static_cast<std::size_t>(std::min(k + 1, last))];
        colors_[static_cast<std::size_t>(i - 1)] =
            BlendColors(keyColors[static_cast<std::size_t>(k)], second, static_cast<double>(f));
    }
    Changed();
}

void TColorArray::CopyColors(const TColorArray* src, int first, int last, int destStart) {
    if (src == nullptr) return;
    if (!src->colors_.empty()) {
        first = std::clamp(first, 1, src->Size());
        last = std::clamp(last, 1, src->Size());
        if (last < first) std::swap(first, last);
        // The source range as it is now, so that an overlapping copy within one array
        // reads no entry it has already overwritten.
        const std::vector<TColor> source(src->colors_.begin() + (first - 1),
                                         src->colors_.begin() + last);
        for (int k = first; k <= last; ++k) {
            const std::int64_t p = std::int64_t{k} - first + destStart;
            if (p >= 1 && p <= Size())
                colors_[static_cast<std::size_t>(p - 1)] =
                    source[static_cast<std::size_t>(k - first)];
        }
    }
    Changed();
}

void TColorArray::AssignFrom(const TColorArray& source) {
    try {
        std::vector<TColor> copy = source.colors_;
        colors_.swap(copy);
    } catch (const std::bad_alloc&) {
        throw EKVTColArrayError("Component \"" + Name() + "\": " + kResizeFailure);
    }
}

} // namespace kvt
