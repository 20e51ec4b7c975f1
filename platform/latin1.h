#pragma once
// 8-bit character codes in UTF-8 texts.
//
// Texts are UTF-8 throughout; an 8-bit character of the system (a degree sign $B0, a
// marker character, a date separator) is the Latin-1 character of that code and must
// be written as its UTF-8 sequence. A raw byte of 128 or more would be read by the text
// decoder only by the fallback for invalid sequences, and wrongly where the next byte
// happens to continue it.

#include <cstdint>
#include <string>

namespace vcl {

// The UTF-8 text of the Latin-1 character code: one byte below 128, two bytes above.
inline std::string Latin1Char(std::uint8_t code) {
    if (code < 0x80) return std::string(1, static_cast<char>(code));
    return {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
}

// The same for an 8-bit character held in a char.
inline std::string Latin1Char(char code) {
    return Latin1Char(static_cast<std::uint8_t>(code));
}

} // namespace vcl
