#pragma once
// TFlagSet: a small set of the values of an enumeration whose values count from 0
// (shift state, font styles, component state).

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace vcl {

// A set over Enum, whose values must lie in 0..31. Sets compare equal when they hold
// the same values.
template <class Enum>
class TFlagSet {
    static_assert(std::is_enum_v<Enum>, "TFlagSet holds the values of an enumeration");

public:
    constexpr TFlagSet() = default;
    constexpr TFlagSet(std::initializer_list<Enum> values) {
        for (Enum v : values)
            bits_ |= Bit(v);
    }

    constexpr bool Contains(Enum v) const { return (bits_ & Bit(v)) != 0; }
    constexpr void Include(Enum v) { bits_ |= Bit(v); }
    constexpr void Exclude(Enum v) { bits_ &= ~Bit(v); }
    constexpr bool Empty() const { return bits_ == 0; }
    friend constexpr bool operator==(TFlagSet, TFlagSet) = default;

private:
    // A value outside 0..31 has no bit: it is never contained, and including it does
    // nothing.
    static constexpr std::uint32_t Bit(Enum v) {
        const auto index = static_cast<std::uint32_t>(v);
        return index < 32 ? std::uint32_t{1} << index : 0;
    }

    std::uint32_t bits_ = 0;
};

} // namespace vcl
